#include "driver/banner.h"

#include <cstdio>
#include <string>

namespace rezed {

namespace {

// Code page 437 double-line box characters: the banner is drawn in them, and
// the console turns them into their UTF-8 forms on a terminal.
constexpr char kTopLeft = '\xC9';
constexpr char kTopRight = '\xBB';
constexpr char kBottomLeft = '\xC8';
constexpr char kBottomRight = '\xBC';
constexpr char kHorizontal = '\xCD';
constexpr char kVertical = '\xBA';
constexpr std::size_t kInnerWidth = 75;

struct BannerRow {
    std::size_t indent;
    const char* text;
};

// The six rows inside the frame; the title is formatted with the version.
constexpr BannerRow kRows[] = {
    {12, "KIVO/Koravel V%-6.6s"}, {0, ""}, {6, ""}, {6, ""}, {6, ""}, {0, ""},
};

void append_frame_line(std::string& out, char left, char right) {
    out += left;
    out.append(kInnerWidth, kHorizontal);
    out += right;
    out += '\n';
}

void append_row(std::string& out, const BannerRow& row) {
    char text[kInnerWidth + 1];
    std::snprintf(text, sizeof text, row.text, kVersionText);
    std::string inner(row.indent, ' ');
    inner += text;
    inner.resize(kInnerWidth, ' ');
    out += kVertical;
    out += inner;
    out += kVertical;
    out += '\n';
}

} // namespace

void print_banner(Console& console) {
    std::string banner = "\n";
    append_frame_line(banner, kTopLeft, kTopRight);
    for (const BannerRow& row : kRows) {
        append_row(banner, row);
    }
    append_frame_line(banner, kBottomLeft, kBottomRight);
    banner += '\n';
    console_write_cp437(console, banner);
}

} // namespace rezed
