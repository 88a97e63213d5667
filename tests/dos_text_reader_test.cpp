#include "platform/dos_text_reader.h"
#include "platform/dos_text_reader_line_feeds.h"
#include "platform/file_calls.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace rezed {
namespace {

// Every line the reader gives, up to its NUL.
std::vector<std::string> read_all_lines(DosTextReader& reader) {
    std::vector<std::string> lines;
    while (const char* line = reader.next_line()) {
        lines.emplace_back(line);
    }
    return lines;
}

struct TextCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

const std::string k297(297, 'x');
const std::string k103(103, 'x');

// Lines of every length from 0 to 130 characters, so that the line feed stands at every place
// of the 64 bytes searched at once and lines span one, two and three of them, with bytes next
// to the line feed that differ from it in one bit.
TextCase every_short_length() {
    TextCase c{"every length up to 130", "", {}};
    for (std::size_t length = 0; length <= 130; ++length) {
        std::string line;
        for (std::size_t i = 0; i < length; ++i) {
            line += "\x8a\x0b\x08\x0e\xff"[i % 5];
        }
        c.text += line + "\n";
        c.lines.push_back(line + "\n");
    }
    return c;
}

const TextCase kTextCases[] = {
    every_short_length(),
    {"line feeds", "MYCALL QX1ABC\nEND\n", {"MYCALL QX1ABC\n", "END\n"}},
    {"CR LF", "MYCALL QX1ABC\r\nEND\r\n", {"MYCALL QX1ABC\n", "END\n"}},
    {"CR anywhere", "\rSP\rEED 8\r\r\n", {"SPEED 8\n"}},
    {"empty lines", "\n\r\n\n", {"\n", "\n", "\n"}},
    {"last line without LF", "SPEED 8\nEND", {"SPEED 8\n", "END"}},
    {"Ctrl-Z inside a line",
     "SPEED 8\nEN\x1A"
     "D\nMORE\n",
     {"SPEED 8\n", "EN"}},
    {"Ctrl-Z at a line start",
     "SPEED 8\n\x1A"
     "END\n",
     {"SPEED 8\n"}},
    {"empty file", "", {}},
    {"only CRs", "\r\r\r\r", {}},
    {"only Ctrl-Z", "\x1A\n", {}},
    {"400 characters", std::string(400, 'x') + "\n", {k297, k103 + "\n"}},
    {"297 characters", k297 + "\n", {k297, "\n"}},
    {"296 characters", std::string(296, 'x') + "\n", {std::string(296, 'x') + "\n"}},
    {"CRs do not count", std::string(297, '\r') + k297 + "\r\n", {k297, "\n"}},
    // A UTF-8 byte-order mark at the very start is no part of the first line; anywhere else it
    // is three bytes of its line.
    {"byte-order mark", "\xEF\xBB\xBFMYCALL qx7abc 0 7\nEND\n", {"MYCALL qx7abc 0 7\n", "END\n"}},
    {"byte-order mark alone", "\xEF\xBB\xBF", {}},
    {"byte-order mark twice", "\xEF\xBB\xBF\xEF\xBB\xBF\n", {"\xEF\xBB\xBF\n"}},
    {"byte-order mark on line 2", "END\n\xEF\xBB\xBF\n", {"END\n", "\xEF\xBB\xBF\n"}},
    {"part of a mark",
     "\xEF\xBB"
     "END\n",
     {"\xEF\xBB"
      "END\n"}},
    {"a mark behind a CR", "\r\xEF\xBB\xBF\n", {"\xEF\xBB\xBF\n"}},
};

TEST(DosTextReader, ReadsTextInMemory) {
    for (const TextCase& c : kTextCases) {
        DosTextReader reader = DosTextReader::from_text(c.text);
        EXPECT_EQ(read_all_lines(reader), c.lines) << c.name;
    }
}

// Only the file's very start may lose a byte-order mark: the same bytes at the start of the
// second block belong to their line.
TEST(DosTextReader, AByteOrderMarkAtABlockStartPastTheFirstStays) {
    ScratchDir dir;
    std::string text;
    while (text.size() < DosTextReader::kBlockSize) {
        text += std::string(63, 'x') + "\n";
    }
    ASSERT_EQ(text.size(), DosTextReader::kBlockSize);
    text += "\xEF\xBB\xBF"
            "END\n";
    for (const bool from_file : {true, false}) {
        ASSERT_TRUE(dir.write_file("NODE.PAR", text));
        std::optional<DosTextReader> reader =
            from_file ? DosTextReader::open(dir.file("NODE.PAR")) : DosTextReader::from_text(text);
        ASSERT_TRUE(reader.has_value());
        const std::vector<std::string> lines = read_all_lines(*reader);
        ASSERT_EQ(lines.size(), 1025u) << from_file;
        EXPECT_EQ(lines.back(), "\xEF\xBB\xBF"
                                "END\n")
            << from_file;
    }
}

TEST(DosTextReader, ReadsFiles) {
    ScratchDir dir;
    for (const TextCase& c : kTextCases) {
        ASSERT_TRUE(dir.write_file("NODE.PAR", c.text));
        std::optional<DosTextReader> reader = DosTextReader::open(dir.file("NODE.PAR"));
        ASSERT_TRUE(reader.has_value()) << c.name;
        EXPECT_EQ(read_all_lines(*reader), c.lines) << c.name;
    }
}

// Every line of text, read once from a file in dir and once from memory: both must agree with
// what a test expects.
std::array<std::vector<std::string>, 2> lines_from_file_and_memory(ScratchDir& dir,
                                                                   const std::string& text) {
    EXPECT_TRUE(dir.write_file("BIG.PAR", text));
    std::optional<DosTextReader> file = DosTextReader::open(dir.file("BIG.PAR"));
    EXPECT_TRUE(file.has_value());
    DosTextReader memory = DosTextReader::from_text(text);
    return {file ? read_all_lines(*file) : std::vector<std::string>{}, read_all_lines(memory)};
}

// Appends lines of at most 64 bytes until `text` holds `size` bytes.
void fill_until(std::string& text, std::size_t size) {
    while (text.size() < size) {
        const std::size_t length = std::min<std::size_t>(64, size - text.size());
        text += std::string(length - 1, 'f') + '\n';
    }
}

// What the reader must give for lines shorter than the line buffer: the text up to its first
// Ctrl-Z, without CRs, cut after each LF.
std::vector<std::string> short_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text.substr(0, text.find('\x1A'))) {
        if (c != '\r') {
            line += c;
        }
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

TEST(DosTextReader, LinesCrossBlockBoundaries) {
    constexpr std::size_t kBlock = DosTextReader::kBlockSize;
    std::string text;
    fill_until(text, kBlock - 4);
    text += "STRADDLE\r\n"; // "STRA" ends the first block
    fill_until(text, 2 * kBlock - 6);
    text += "SPLIT\r\n"; // the CR ends the second block, the LF starts the third
    text += "LAST\x1A"
            "IGNORED\n";
    ASSERT_EQ(text.substr(kBlock - 4, 4), "STRA");
    ASSERT_EQ(text.substr(2 * kBlock - 1, 2), "\r\n");

    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("BIG.PAR", text));
    std::optional<DosTextReader> reader = DosTextReader::open(dir.file("BIG.PAR"));
    ASSERT_TRUE(reader.has_value());
    const std::vector<std::string> lines = read_all_lines(*reader);
    EXPECT_EQ(lines, short_lines(text));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "LAST");
    EXPECT_EQ(lines[lines.size() - 2], "SPLIT\n");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "STRADDLE\n"), lines.end());
}

// What stands right at the end of the first 64 KiB block, and just after it: read from the file
// and from memory, which comes in blocks of the same size.
TEST(DosTextReader, EveryRuleHoldsAtTheBlockBoundary) {
    constexpr std::size_t kBlock = DosTextReader::kBlockSize;
    const std::string p297(297, 'p');
    struct Case {
        const char* name;
        std::size_t filled; // whole filler lines of up to 64 bytes, then...
        std::string tail;   // ...this, whose first byte stands at offset `filled`
        std::vector<std::string> last_lines;
    };
    const Case cases[] = {
        {"Ctrl-Z as the first byte of the second block",
         kBlock,
         "\x1A"
         "AFTER\n",
         {}},
        {"Ctrl-Z as the last byte of the first block",
         kBlock - 1,
         "\x1A"
         "AFTER\n",
         {}},
        {"a line feed as the last byte of the block",
         kBlock - 5,
         "ENDS\nNEXT\n",
         {"ENDS\n", "NEXT\n"}},
        {"a line feed as the first byte of the next block",
         kBlock - 4,
         "ENDS\nNEXT\n",
         {"ENDS\n", "NEXT\n"}},
        {"a carriage return as the first byte of the next block",
         kBlock - 4,
         "ENDS\r\nNEXT\n",
         {"ENDS\n", "NEXT\n"}},
        {"a carriage return as the last byte of the block",
         kBlock - 5,
         "ENDS\r\nNEXT\n",
         {"ENDS\n", "NEXT\n"}},
        {"a 297-character piece that ends with the block",
         kBlock - 297,
         p297 + "REST\n",
         {p297, "REST\n"}},
        {"a 297-character piece across the boundary",
         kBlock - 100,
         p297 + "REST\n",
         {p297, "REST\n"}},
        {"a 297-character piece whose line feed starts the next block",
         kBlock - 297,
         p297 + "\n",
         {p297, "\n"}},
        {"a 297-character line and its line feed well inside the block",
         64,
         p297 + "\nNEXT\n",
         {p297, "\n", "NEXT\n"}},
        {"a whole block of carriage returns inside a line",
         kBlock - 3,
         "ABC" + std::string(kBlock, '\r') + "DEF\n",
         {"ABCDEF\n"}},
        {"a dropped carriage return inside a piece at the boundary",
         kBlock - 150,
         std::string(149, 'c') + "\r" + std::string(148, 'd') + "\n",
         {std::string(149, 'c') + std::string(148, 'd'), "\n"}},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        std::string text;
        fill_until(text, c.filled);
        const std::vector<std::string> filler = short_lines(text);
        ASSERT_EQ(text.size(), c.filled);
        text += c.tail;
        for (const std::vector<std::string>& lines : lines_from_file_and_memory(dir, text)) {
            ASSERT_GE(lines.size(), c.last_lines.size()) << c.name;
            EXPECT_TRUE(std::equal(c.last_lines.begin(), c.last_lines.end(),
                                   lines.end() - static_cast<std::ptrdiff_t>(c.last_lines.size())))
                << c.name;
            EXPECT_EQ(lines.size(), filler.size() + c.last_lines.size()) << c.name;
            EXPECT_TRUE(std::equal(filler.begin(), filler.end(), lines.begin())) << c.name;
        }
    }
}

// A last block shorter than the others leaves bytes of the one before behind its end, line feeds
// among them: none of them may end a line. The filler has its line feeds at offset 63 of every
// 64 bytes, so a tail of each length puts the end next to one.
TEST(DosTextReader, BytesBehindTheEndOfAShortLastBlockAreNotRead) {
    constexpr std::size_t kBlock = DosTextReader::kBlockSize;
    ScratchDir dir;
    for (const std::size_t tail_length : {1, 62, 63, 64, 65, 127, 128, 200}) {
        std::string text;
        fill_until(text, kBlock);
        const std::string tail(tail_length, 't');
        text += tail;
        for (const std::vector<std::string>& lines : lines_from_file_and_memory(dir, text)) {
            EXPECT_EQ(lines.size(), kBlock / 64 + 1) << tail_length;
            EXPECT_EQ(lines.back(), tail) << tail_length;
        }
    }
}

// Where the carriage returns stand decides how far the rest of the block moves when they are
// dropped: at its start, in a run, glued to a Ctrl-Z, and in front of a line that the block cuts.
TEST(DosTextReader, CarriageReturnsDroppedAcrossABlock) {
    constexpr std::size_t kBlock = DosTextReader::kBlockSize;
    std::string text = "\r\rFIRST\r\n";
    std::string expected = "FIRST\n";
    while (text.size() < kBlock - 40) {
        const std::string line = "LINE " + std::to_string(text.size());
        text += line + std::string(text.size() % 5, '\r') + "\n";
        expected += line + "\n";
    }
    text += std::string(30, '\r') + "CUT" + std::string(20, 'c') + "\r\n";
    expected += "CUT" + std::string(20, 'c') + "\n";
    text += "LAST\r\x1A\r\nGONE\n";
    expected += "LAST";
    DosTextReader reader = DosTextReader::from_text(text);
    std::string read;
    for (const std::string& line : read_all_lines(reader)) {
        read += line;
    }
    EXPECT_EQ(read, expected);
}

// The reading rules a byte at a time: CRs dropped, a Ctrl-Z ends the file, a line ends after its
// line feed or its 297th character. Each line is cut at its first NUL, as a caller sees it.
std::vector<std::string> dos_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text.substr(0, text.find('\x1A'))) {
        if (c == '\r') {
            continue;
        }
        line += c;
        if (c == '\n' || line.size() == DosTextReader::kLineCapacity) {
            lines.push_back(line.substr(0, line.find('\0')));
            line.clear();
        }
    }
    if (!line.empty()) {
        lines.push_back(line.substr(0, line.find('\0')));
    }
    return lines;
}

// Texts of several blocks whose lines, long and short, carry CRs, CR LF ends and NULs at random
// places, so that every kind of line end meets every place of a block and of its chunks; one
// with a Ctrl-Z in its third block.
TEST(DosTextReader, ReadsTextsOfManyBlocksByTheRules) {
    std::mt19937 random(14);
    for (const int carriage_return_percent : {0, 3, 50}) {
        for (const bool ctrl_z : {false, true}) {
            std::string text;
            while (text.size() < 3 * DosTextReader::kBlockSize + 1000) {
                const std::size_t length = random() % 8 == 0 ? random() % 700 : random() % 40;
                for (std::size_t i = 0; i < length; ++i) {
                    const unsigned pick = random() % 100;
                    char byte = static_cast<char>('A' + pick % 26);
                    if (pick < static_cast<unsigned>(carriage_return_percent)) {
                        byte = '\r';
                    } else if (pick == 99) {
                        byte = '\0';
                    }
                    text += byte;
                }
                text += random() % 2 == 0 ? "\n" : "\r\n";
            }
            if (ctrl_z) {
                text[2 * DosTextReader::kBlockSize + 12345] = '\x1A';
            }
            DosTextReader reader = DosTextReader::from_text(text);
            EXPECT_EQ(read_all_lines(reader), dos_lines(text))
                << carriage_return_percent << "% CRs, Ctrl-Z " << ctrl_z;
        }
    }
}

// The line feeds of 64 bytes, found at once and a byte at a time: every byte value at every
// place, among bytes that differ from a line feed in one bit.
TEST(DosTextReader, LineFeedsFoundAtEveryPlaceOfAChunk) {
    for (std::size_t at = 0; at < kLineFeedChunkSize; ++at) {
        for (int value = 0; value < 256; ++value) {
            char chunk[kLineFeedChunkSize];
            for (std::size_t i = 0; i < kLineFeedChunkSize; ++i) {
                chunk[i] = static_cast<char>(kLineFeed ^ (1 << (i % 8)));
            }
            chunk[at] = static_cast<char>(value);
            const std::uint64_t expected = value == kLineFeed ? std::uint64_t{1} << at : 0;
            ASSERT_EQ(line_feeds(chunk), expected) << at << " " << value;
            ASSERT_EQ(line_feeds_bytewise(chunk), expected) << at << " " << value;
        }
    }
    char all[kLineFeedChunkSize];
    std::memset(all, kLineFeed, sizeof all);
    EXPECT_EQ(line_feeds(all), ~std::uint64_t{0});
    EXPECT_EQ(line_feeds_bytewise(all), ~std::uint64_t{0});
}

// The NUL behind a line stands on the first byte of the next one until the next line is taken;
// the CRs dropped inside a line leave the lines behind it whole.
TEST(DosTextReader, EachLineComesWholeAfterTheOneBefore) {
    DosTextReader reader = DosTextReader::from_text("AB\rC\rD\nEF\nG");
    EXPECT_STREQ(reader.next_line(), "ABCD\n");
    EXPECT_STREQ(reader.next_line(), "EF\n");
    EXPECT_STREQ(reader.next_line(), "G");
    EXPECT_EQ(reader.next_line(), nullptr);
    EXPECT_EQ(reader.next_line(), nullptr);
}

TEST(DosTextReader, NulBytesAreStoredLikeOtherCharacters) {
    const std::string text("AB\0CD\nE\n", 8);
    DosTextReader reader = DosTextReader::from_text(text);
    const char* line = reader.next_line();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string(line, 6), std::string("AB\0CD\n", 6));
    EXPECT_EQ(line[6], '\0'); // terminator
    line = reader.next_line();
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, "E\n");
}

TEST(DosTextReader, MissingFilesAndDirectoriesCannotBeOpened) {
    ScratchDir dir;
    ASSERT_TRUE(dir.make_dir("NODE.PAR"));
    EXPECT_FALSE(DosTextReader::open(dir.file("NODE.PAR")).has_value());
    EXPECT_FALSE(DosTextReader::open(dir.file("MISSING.PAR")).has_value());
}

TEST(DosTextReader, ReadErrorEndsReading) {
    // Reading this process's memory at address 0 fails with EIO.
    std::optional<DosTextReader> reader = DosTextReader::open("/proc/self/mem");
    if (!reader) {
        GTEST_SKIP() << "/proc/self/mem cannot be opened here";
    }
    EXPECT_EQ(reader->next_line(), nullptr);
    EXPECT_EQ(reader->next_line(), nullptr);
}

// The first read gives a whole line and half of the next, the second fails: the half line was
// never all there, so it is dropped rather than compiled as the file's last line.
int reads_so_far = 0;
ssize_t read_then_fail(int, void* buffer, std::size_t) {
    if (reads_so_far++ > 0) {
        errno = EIO;
        return -1;
    }
    std::memcpy(buffer, "SPEED 8\nMYC", 11);
    return 11;
}

TEST(DosTextReader, ALineCutShortByAReadErrorIsDropped) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.PAR", "any"));
    std::optional<DosTextReader> reader = DosTextReader::open(dir.file("NODE.PAR"));
    ASSERT_TRUE(reader.has_value());
    FileCalls failing = system_file_calls();
    failing.read = read_then_fail;
    reads_so_far = 0;
    const FileCalls& before = use_file_calls(failing);
    const std::vector<std::string> lines = read_all_lines(*reader);
    use_file_calls(before);
    EXPECT_EQ(lines, (std::vector<std::string>{"SPEED 8\n"}));
}

TEST(DosTextReader, MovedReaderGoesOnAndCloseIsFinal) {
    ScratchDir dir;
    ASSERT_TRUE(dir.write_file("NODE.PAR", "ONE\nTWO\nTHREE\n"));
    std::optional<DosTextReader> first = DosTextReader::open(dir.file("NODE.PAR"));
    ASSERT_TRUE(first.has_value());
    ASSERT_STREQ(first->next_line(), "ONE\n");

    DosTextReader second = std::move(*first);
    first.reset(); // must not close the file the second reader now owns
    EXPECT_STREQ(second.next_line(), "TWO\n");

    second.close();
    second.close();
    EXPECT_EQ(second.next_line(), nullptr);
}

} // namespace
} // namespace rezed
