#include "compiler/line_label.h"

namespace rezed {

namespace {

// The line number stands right-aligned in at least three columns after "Line".
constexpr std::size_t kLineNumberWidth = 3;

} // namespace

void LineLabel::format(std::uint64_t line_number) {
    static_assert(kHead.size() + kMaxDecimalDigits + kTail.size() <= kRoom);
    std::memcpy(text_, kHead.data(), kHead.size());
    char* end = write_decimal(text_ + kHead.size(), line_number, kLineNumberWidth);
    std::memcpy(end, kTail.data(), kTail.size());
    length_ = static_cast<std::size_t>(end + kTail.size() - text_);
    number_ = line_number;
}

} // namespace rezed
