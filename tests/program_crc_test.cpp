// The check value of the program's own file, the place of its stamp, and the
// stamping tool that the build runs on every linked executable.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "driver/program_check.h"
#include "driver/program_crc.h"
#include "driver/program_stamp.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_texts.h"

namespace rezed {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes read_bytes(const std::filesystem::path& path) {
    return bytes_of(test::read_file_text(path.string()).value_or(""));
}

void write_bytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A file in a scratch directory of the test's own, removed with it.
class TestFile {
  public:
    std::filesystem::path path() const { return dir_.file("program"); }

  private:
    ScratchDir dir_;
};

bool have_command(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(ProgramCrc, TableEntriesStartFromAllOnes) {
    const CrcTable table = build_crc_table();
    EXPECT_EQ(table[0], 0x0F87);
    EXPECT_EQ(table[1], 0x1E0E);
    EXPECT_EQ(table[2], 0x2C95);
    EXPECT_EQ(table[255], 0x00FF);
}

TEST(ProgramCrc, CoveredBytesAreFollowedByTheEndOfFileByte) {
    // Nothing covered: only the trailing 0xFF, which is table entry 255.
    EXPECT_EQ(program_crc({}), 0x00FF);
    EXPECT_EQ(program_crc(bytes_of("abc")), 0x5674);
}

TEST(ProgramCrc, LongFilesGiveTheValueOfTheByteByByteScan) {
    // Values worked out by hand-written scans of the same bytes, one byte at a time: lengths
    // below, at and across the blocks that the check takes at once.
    Bytes counting;
    for (int round = 0; round < 4; ++round) {
        for (int b = 0; b < 256; ++b) {
            counting.push_back(static_cast<std::uint8_t>(b));
        }
    }
    counting.push_back('x');
    EXPECT_EQ(program_crc(bytes_of("123456789")), 0xC236);
    EXPECT_EQ(program_crc(bytes_of("KIVO/Koravel node")), 0x76B5);
    EXPECT_EQ(program_crc(counting), 0xDEF3); // 0x00 to 0xFF four times, then 'x'

    // Every length and offset gives what crc_fold gives byte by byte.
    const CrcTable table = build_crc_table();
    std::uint16_t running = 0;
    for (std::size_t length = 0; length <= 40; ++length) {
        const std::span<const std::uint8_t> covered(counting.data() + 200, length);
        EXPECT_EQ(program_crc(covered), crc_fold(table, running, 0xFF)) << "length " << length;
        running = crc_fold(table, running, counting[200 + length]);
    }
}

// The fold as described, one byte at a time, with a table of its own: the check takes most of a
// file many bytes at a time, and must give exactly this.
std::uint16_t byte_by_byte(std::span<const std::uint8_t> covered) {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned r = 0xFFFF;
        unsigned v = i;
        for (int bit = 0; bit < 8; ++bit) {
            r = ((v ^ r) & 1) ? (r >> 1) ^ 0x8408 : r >> 1;
            v >>= 1;
        }
        table[i] = static_cast<std::uint16_t>(r);
    }
    unsigned value = 0;
    for (const std::uint8_t byte : covered) {
        value = ((value << 8) ^ table[(value >> 8) ^ byte]) & 0xFFFF;
    }
    return static_cast<std::uint16_t>(((value << 8) ^ table[(value >> 8) ^ 0xFF]) & 0xFFFF);
}

TEST(ProgramCrc, EveryLengthGivesTheValueOfTheDescribedFold) {
    // Bytes that vary in both nibbles and repeat nowhere near a block's length.
    Bytes bytes(70000);
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 23);
    }
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length <= 300; ++length) {
        lengths.push_back(length);
    }
    for (const std::size_t around : {1024u, 4096u, 65536u, 69999u}) {
        for (std::size_t length = around - 17; length <= around + 1 && length <= bytes.size();
             ++length) {
            lengths.push_back(length);
        }
    }
    for (const std::size_t offset : {0u, 1u, 7u}) {
        for (const std::size_t length : lengths) {
            if (offset + length > bytes.size()) {
                continue;
            }
            const std::span<const std::uint8_t> covered(bytes.data() + offset, length);
            ASSERT_EQ(program_crc(covered), byte_by_byte(covered))
                << "offset " << offset << ", length " << length;
        }
    }
    const Bytes all_ones(1000, 0xFF);
    const Bytes zeros(1000, 0x00);
    EXPECT_EQ(program_crc(all_ones), byte_by_byte(all_ones));
    EXPECT_EQ(program_crc(zeros), byte_by_byte(zeros));
}

TEST(ProgramCrc, EveryChangedByteChangesTheValue) {
    Bytes covered(1024);
    for (std::size_t i = 0; i < covered.size(); ++i) {
        covered[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    const std::uint16_t intact = program_crc(covered);
    for (std::uint8_t flip : {0x01, 0x80, 0xFF}) {
        for (std::size_t at = 0; at < covered.size(); ++at) {
            covered[at] ^= flip;
            EXPECT_NE(program_crc(covered), intact) << "flip " << int(flip) << " at " << at;
            covered[at] ^= flip;
        }
    }
}

TEST(ProgramStamp, TrailerHoldsTheValueLowByteFirst) {
    const Bytes image = {'a', 'b', 'c', 0x74, 0x56}; // "abc", then 0x5674 low byte first
    const auto stamped = split_stamped_image(image);
    ASSERT_TRUE(stamped);
    EXPECT_EQ(Bytes(stamped->covered.begin(), stamped->covered.end()), bytes_of("abc"));
    EXPECT_EQ(stamped->expected, 0x5674);
    EXPECT_TRUE(stamp_matches(image));
}

TEST(ProgramStamp, MatchesOnlyTheValueOfTheCoveredBytes) {
    struct Case {
        const char* name;
        Bytes image;
        bool matches;
    };
    const Case cases[] = {
        {"stamp bytes alone cover only the end-of-file byte", {0xFF, 0x00}, true},
        {"stamp high byte first", {'a', 'b', 'c', 0x56, 0x74}, false},
        {"stamp zero", {'a', 'b', 'c', 0x00, 0x00}, false},
        {"covered byte changed", {'a', 'b', 'd', 0x74, 0x56}, false},
        {"one byte, too short for a stamp", {0xFF}, false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stamp_matches(c.image), c.matches) << c.name;
    }
    EXPECT_FALSE(split_stamped_image(Bytes{0xFF}));
}

TEST(ProgramStamp, AddStampAppendsTheValueOfTheWholeImage) {
    Bytes image = bytes_of("abc");
    add_stamp(image);
    EXPECT_EQ(image, (Bytes{'a', 'b', 'c', 0x74, 0x56}));

    Bytes empty;
    add_stamp(empty);
    EXPECT_EQ(empty, (Bytes{0xFF, 0x00})); // 0x00FF low byte first
}

TEST(StampFile, StampsOnceAndLeavesAStampedFileAlone) {
    const TestFile file;
    write_bytes(file.path(), bytes_of("abc"));

    EXPECT_EQ(stamp_file(file.path().c_str()), StampOutcome::stamped);
    const Bytes once = read_bytes(file.path());
    EXPECT_EQ(once, (Bytes{'a', 'b', 'c', 0x74, 0x56}));

    EXPECT_EQ(stamp_file(file.path().c_str()), StampOutcome::already_stamped);
    EXPECT_EQ(read_bytes(file.path()), once);
}

TEST(StampFile, MissingFileIsReportedAndNotCreated) {
    const TestFile file;
    EXPECT_EQ(stamp_file(file.path().c_str()), StampOutcome::not_read);
    EXPECT_FALSE(std::filesystem::exists(file.path()));
}

TEST(StampFile, StampedExecutableStillLoadsAndPassesItsCheck) {
    // This test program is a real linked executable of the same kind as rezed.
    const TestFile file;
    std::filesystem::copy_file("/proc/self/exe", file.path());
    const Bytes unstamped = read_bytes(file.path());
    ASSERT_FALSE(stamp_matches(unstamped));

    ASSERT_EQ(stamp_file(file.path().c_str()), StampOutcome::stamped);
    std::FILE* program = std::fopen(file.path().c_str(), "rb");
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(check_program_image(program, "copy", stderr), ProgramCheck::passed);
    std::fclose(program);

    // Built by appending: g++ 12 warns falsely (-Wrestrict) about "'" + a temporary string.
    std::string quoted = "'";
    quoted += file.path().string();
    quoted += "'";
    if (have_command("readelf")) {
        EXPECT_EQ(std::system(("readelf -h " + quoted + " >/dev/null").c_str()), 0);
    }
    if (have_command("ldd")) {
        // ldd answers "not a dynamic executable" when the loader would refuse the file.
        EXPECT_EQ(std::system(("ldd " + quoted + " >/dev/null").c_str()), 0);
    }
}

} // namespace
} // namespace rezed
