// Dumps read back as programmers and other tools write them: the same image whatever their
// conventions, and each kind of damage a finding that names its line.
#include "image/dump_format.h"
#include "image/dump_reader.h"
#include "image/intel_hex_writer.h"
#include "image/s_record_writer.h"
#include "tests/support/test_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rezed {
namespace {

std::unique_ptr<BinaryImage> image_of(std::uint8_t (*byte)(std::size_t)) {
    auto image = std::make_unique<BinaryImage>();
    for (std::size_t i = 0; i < image->size(); ++i) {
        (*image)[i] = byte(i);
    }
    return image;
}

std::unique_ptr<BinaryImage> varied_image() {
    return image_of([](std::size_t i) { return static_cast<std::uint8_t>(i * 13 + (i >> 9)); });
}

std::unique_ptr<BinaryImage> erased_image() {
    return image_of([](std::size_t) { return std::uint8_t{0xFF}; });
}

// A finding as one line: "line 3: expected ..., found ...".
std::string finding_text(const CheckFinding& f) {
    return f.region + ": expected " + f.expected + ", found " + f.found;
}

std::vector<std::string> with_status(const std::vector<CheckFinding>& findings,
                                     CheckStatus status) {
    std::vector<std::string> lines;
    for (const CheckFinding& f : findings) {
        if (f.status == status) {
            lines.push_back(finding_text(f));
        }
    }
    return lines;
}

struct Read {
    std::unique_ptr<BinaryImage> image = std::make_unique<BinaryImage>();
    std::vector<CheckFinding> findings;
};

Read read(const std::string& text, DumpFormat format,
          std::optional<std::uint8_t> fill = std::nullopt) {
    Read result;
    result.image->fill(0x00); // what no record gives shows as 0
    result.findings = read_text_dump(text, format, fill, *result.image);
    return result;
}

TEST(DumpReader, ReadsBackWhatTheWritersWrite) {
    const auto image = varied_image();
    for (const RecordLayout layout : {RecordLayout{16, false}, RecordLayout{32, true}}) {
        const Read hex = read(intel_hex_text(*image, layout), DumpFormat::intel_hex);
        EXPECT_TRUE(*hex.image == *image);
        const std::size_t records = 65536 / layout.data_bytes;
        EXPECT_EQ(with_status(hex.findings, CheckStatus::passed),
                  std::vector<std::string>{
                      "Intel HEX dump: expected data records covering 0x0000-0xFFFF once, found " +
                      std::to_string(records) + " data records on lines 1-" +
                      std::to_string(records + 1)});
        const Read s19 = read(s_record_text(*image, "QX1ABC", layout), DumpFormat::s_records);
        EXPECT_TRUE(*s19.image == *image);
        EXPECT_EQ(s19.findings.size(), 1u);
        EXPECT_EQ(s19.findings[0].status, CheckStatus::passed);
    }
}

// Lines of text, without their line ends.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

using test::joined;

constexpr const char* k32Erased = "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF";

// The erased image with 32-byte records, as our writers give it: Intel HEX on lines 1 to 2049
// (the end-of-file record last), S-records with S0 on line 1, data on 2 to 2049, S5 and S9.
std::vector<std::string> erased_hex() {
    return lines_of(intel_hex_text(*erased_image(), {32, false}));
}
std::vector<std::string> erased_s19() {
    return lines_of(s_record_text(*erased_image(), "QX1ABC", {32, false}));
}

struct Convention {
    const char* label;
    DumpFormat format;
    std::function<std::string()> text;
};

TEST(DumpReader, TakesOtherToolsConventionsForTheSameImage) {
    const Convention cases[] = {
        {"lower-case digits", DumpFormat::intel_hex,
         [] {
             std::string text = joined(erased_hex());
             for (char& c : text) {
                 c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
             }
             return text;
         }},
        {"CR LF line ends, a blank line, trailing blanks and a Ctrl-Z", DumpFormat::intel_hex,
         [] { return "\r\n" + joined(erased_hex(), "  \r\n") + "\x1A" "garbage"; }},
        // Type 04, base 0: 02 + 00 + 00 + 04 + 00 + 00 = 06, checksum FA. Type 02, base 0: FC.
        // Type 03 and 05 start addresses: 04 + 03 = 07 -> F9; 04 + 05 = 09 -> F7.
        {"extended and start address records", DumpFormat::intel_hex,
         [] {
             std::vector<std::string> lines = erased_hex();
             lines.insert(lines.begin(), ":020000040000FA");
             lines.insert(lines.begin() + 100, ":020000020000FC");
             lines.insert(lines.end() - 1, ":0400000300000000F9");
             lines.insert(lines.end() - 1, ":0400000500000000F7");
             return joined(lines);
         }},
        // The record of 0x8000 (line 1025) given as offset 0 behind a segment base of 0x0800 x 16
        // (02 + 02 + 08 = 0x0C -> F4), with the checksum 00 of a record at 0000; then base 0.
        {"a segment base inside the image", DumpFormat::intel_hex,
         [] {
             std::vector<std::string> lines = erased_hex();
             lines[1024] = ":020000020800F4";
             lines.insert(lines.begin() + 1025, std::string(":20000000") + k32Erased + "00");
             lines.insert(lines.begin() + 1026, ":020000020000FC");
             return joined(lines);
         }},
        {"no S9 and no S5", DumpFormat::s_records,
         [] {
             std::vector<std::string> lines = erased_s19();
             lines.resize(lines.size() - 2);
             return joined(lines);
         }},
        // The record of 0x0000 as S2 (count 24, 24-bit address: 0x24 + 0x1FE0 = 0x2004 -> FB)
        // and as S3 (count 25, 32-bit: 0x2005 -> FA) in place of the S1 (0x2003 -> FC).
        {"S2 and S3 records, an S8 end", DumpFormat::s_records,
         [] {
             std::vector<std::string> lines = erased_s19();
             lines[1] = std::string("S224000000") + k32Erased + "FB";
             lines[2] = std::string("S32500000020") + k32Erased + "DA"; // + 0x20: FA - 20 = DA
             lines.back() = "S804000000FB";                             // 04 -> FB
             return joined(lines, "\r\n");
         }},
    };
    const auto erased = erased_image();
    for (const Convention& c : cases) {
        SCOPED_TRACE(c.label);
        const Read result = read(c.text(), c.format);
        EXPECT_TRUE(with_status(result.findings, CheckStatus::failed).empty())
            << joined(with_status(result.findings, CheckStatus::failed));
        EXPECT_TRUE(*result.image == *erased);
    }
}

struct Malformed {
    const char* label;
    DumpFormat format;
    std::function<void(std::vector<std::string>&)> damage;
    std::vector<std::string> failed; // every failing finding, in order
};

TEST(DumpReader, EachKindOfDamageIsAFindingWithItsLine) {
    const std::string record_0020 = std::string(":20002000") + k32Erased + "E0";
    const Malformed cases[] = {
        {"a record checksum", DumpFormat::intel_hex,
         [](auto& lines) { lines[2].back() = '1'; }, // line 3, 0x0040: 0x2040 -> C0
         {"line 3: expected record checksum 0xC0, found 0xC1",
          "gap at 0x0040-0x005F: expected data for every address, found 32 bytes without data"}},
        {"a character that is no hex digit", DumpFormat::intel_hex,
         [](auto& lines) { lines[0][10] = 'G'; },
         {"line 1: expected hex digits, found 'G' in column 11",
          "gap at 0x0000-0x001F: expected data for every address, found 32 bytes without data"}},
        {"an odd number of digits", DumpFormat::intel_hex,
         [](auto& lines) { lines[0].pop_back(); },
         {"line 1: expected hex digits in pairs, found 73 digits",
          "gap at 0x0000-0x001F: expected data for every address, found 32 bytes without data"}},
        {"a line that is no record", DumpFormat::intel_hex,
         [](auto& lines) { lines[4] = "FF"; },
         {"line 5: expected an Intel HEX record starting with ':', found another line",
          "gap at 0x0080-0x009F: expected data for every address, found 32 bytes without data"}},
        {"a length that is not the record's", DumpFormat::intel_hex,
         [](auto& lines) { lines[0][2] = '1'; }, // 0x21 bytes said, 0x20 given
         {"line 1: expected 33 data bytes, as the length says, found 32",
          "gap at 0x0000-0x001F: expected data for every address, found 32 bytes without data"}},
        {"a record type no tool writes", DumpFormat::intel_hex,
         [](auto& lines) { lines.insert(lines.begin(), ":00000006FA"); }, // 06 -> FA
         {"line 1: expected record type 00 to 05, found type 06"}},
        {"a repeated record", DumpFormat::intel_hex,
         [&](auto& lines) { lines.insert(lines.begin() + 5, record_0020); },
         {"line 6: expected each address given once, found 0x0020-0x003F, given on line 2 "
          "already"}},
        {"overlapping records", DumpFormat::intel_hex,
         // 16 bytes at 0x0030: 0x10 + 0x30 + 0xFF0 = 0x1030 -> D0
         [](auto& lines) { lines.insert(lines.begin() + 3, ":10003000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFD0"); },
         {"line 4: expected each address given once, found 0x0030-0x003F, given on line 2 "
          "already"}},
        // 16 bytes at 0x003F: 0x10 + 0x3F + 0xFF0 = 0x103F -> C1; its first byte is line 2's last.
        {"records that share one byte", DumpFormat::intel_hex,
         [](auto& lines) {
             lines.insert(lines.begin() + 2, ":10003F00FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFC1");
         },
         {"line 3: expected each address given once, found 0x003F-0x004E, given on line 2 "
          "already"}},
        // One byte at 0x003F first (0x01 + 0x3F + 0xFF = 0x13F -> C1): the record of 0x0020, on
        // line 3 now, ends on it.
        {"a record that ends where an earlier one starts", DumpFormat::intel_hex,
         [](auto& lines) { lines.insert(lines.begin(), ":01003F00FFC1"); },
         {"line 3: expected each address given once, found 0x003F-0x003F, given on line 1 "
          "already",
          "gap at 0x0020-0x003E: expected data for every address, found 31 bytes without data"}},
        // The last record one byte short: 0x1F + 0xFF + 0xE0 + 31 x 0xFF = 0x20DF -> 21.
        {"a gap of the last byte", DumpFormat::intel_hex,
         [](auto& lines) {
             lines[lines.size() - 2] = ":1FFFE000" + std::string(62, 'F') + "21"; // 31 x FF
         },
         {"gap at 0xFFFF-0xFFFF: expected data for every address, found 1 byte without data"}},
        {"an address past 0xFFFF", DumpFormat::intel_hex,
         // base 0x10000: 02 + 04 + 01 = 07 -> F9; then the record of 0x0000 lies at 0x10000
         [](auto& lines) {
             lines.insert(lines.end() - 1, ":020000040001F9");
             lines.insert(lines.end() - 1, lines[0]);
         },
         {"line 2050: expected addresses 0x0000 to 0xFFFF, found 0x10000-0x1001F"}},
        // The last record moved up one byte, so that it ends one past 0xFFFF:
        // 0x20 + 0xFF + 0xE1 + 32 x 0xFF = 0x21E0 -> 20.
        {"a record that ends one past 0xFFFF", DumpFormat::intel_hex,
         [](auto& lines) { lines[lines.size() - 2] = ":20FFE100" + std::string(64, 'F') + "20"; },
         {"line 2048: expected addresses 0x0000 to 0xFFFF, found 0xFFE1-0x10000",
          "gap at 0xFFE0-0xFFFF: expected data for every address, found 32 bytes without data"}},
        // The record of 0x0020 starting a byte later, 31 bytes long:
        // 0x1F + 0x21 + 31 x 0xFF = 0x1F21 -> DF.
        {"a gap of one byte between records", DumpFormat::intel_hex,
         [](auto& lines) { lines[1] = ":1F002100" + std::string(62, 'F') + "DF"; },
         {"gap at 0x0020-0x0020: expected data for every address, found 1 byte without data"}},
        {"a second end-of-file record", DumpFormat::intel_hex,
         [](auto& lines) { lines.push_back(":00000001FF"); },
         {"line 2050: expected nothing after the end record, found a line after the end record "
          "of line 2049"}},
        {"a gap", DumpFormat::intel_hex,
         [](auto& lines) { lines.erase(lines.begin() + 1); },
         {"gap at 0x0020-0x003F: expected data for every address, found 32 bytes without data"}},
        {"no end-of-file record", DumpFormat::intel_hex,
         [](auto& lines) { lines.pop_back(); },
         {"line 2049: expected an end-of-file record, found the end of the file"}},
        {"data after the end-of-file record", DumpFormat::intel_hex,
         [&](auto& lines) {
             lines.erase(lines.begin() + 1);
             lines.push_back(record_0020);
         },
         {"line 2049: expected nothing after the end record, found a line after the end record "
          "of line 2048",
          "gap at 0x0020-0x003F: expected data for every address, found 32 bytes without data"}},
        {"an end-of-file record with data", DumpFormat::intel_hex,
         [](auto& lines) { lines.back() = ":01000001FFFF"; }, // 01 + 01 + FF = 0x101 -> FF
         {"line 2049: expected 0 data bytes in a type 01 record, found 1",
          "line 2050: expected an end-of-file record, found the end of the file"}},
        {"an S-record checksum", DumpFormat::s_records,
         [](auto& lines) { lines[1].back() = 'D'; },
         {"line 2: expected record checksum 0xFC, found 0xFD",
          "gap at 0x0000-0x001F: expected data for every address, found 32 bytes without data"}},
        {"a wrong S5 count", DumpFormat::s_records,
         [](auto& lines) { lines[lines.size() - 2] = "S50307FFF6"; }, // 03 + 07 + FF = 0x109
         {"line 2050: expected a record count of 2048, found 2047"}},
        // The count as S6, its 24-bit address 0x0007FF: 04 + 07 + FF = 0x10A -> F5.
        {"a wrong S6 count", DumpFormat::s_records,
         [](auto& lines) { lines[lines.size() - 2] = "S6040007FFF5"; },
         {"line 2050: expected a record count of 2048, found 2047"}},
        {"an S4 record", DumpFormat::s_records,
         [](auto& lines) { lines[0] = "S4030000FC"; },
         {"line 1: expected record type S0 to S3 or S5 to S9, found S4"}},
        {"an S-record count that is not the record's", DumpFormat::s_records,
         [](auto& lines) { lines[1][3] = '4'; }, // 0x24 said, 0x23 bytes follow
         {"line 2: expected 36 bytes after the count, found 35",
          "gap at 0x0000-0x001F: expected data for every address, found 32 bytes without data"}},
        // A count one short, with the checksum made to fit it: 0x22 + 0x1FE0 = 0x2002 -> FD.
        {"an S-record longer than its count", DumpFormat::s_records,
         [](auto& lines) { lines[1] = "S1220000" + std::string(64, 'F') + "FD"; },
         {"line 2: expected 34 bytes after the count, found 35",
          "gap at 0x0000-0x001F: expected data for every address, found 32 bytes without data"}},
        {"an S-record too short for its address", DumpFormat::s_records,
         [](auto& lines) { lines[1] = "S30100"; },
         {"line 2: expected at least 6 bytes in an S3 record, found 2",
          "gap at 0x0000-0x001F: expected data for every address, found 32 bytes without data"}},
        {"a line that is no S-record", DumpFormat::s_records,
         [](auto& lines) { lines[0] = "QX1ABC"; },
         {"line 1: expected an S-record starting with S0 to S9, found another line"}},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> lines = c.format == DumpFormat::intel_hex ? erased_hex() : erased_s19();
        c.damage(lines);
        const Read result = read(joined(lines), c.format);
        EXPECT_EQ(with_status(result.findings, CheckStatus::failed), c.failed);
        EXPECT_TRUE(with_status(result.findings, CheckStatus::passed).empty());
    }
}

TEST(DumpReader, FillsGapsAsAnErasedEpromWhenAsked) {
    std::vector<std::string> lines = erased_hex();
    // Leave out 0x0000-0x001F and 0xFFE0-0xFFFF; make 0x0020 0x12 (0x2020 + 0x12 - 0xFF ...).
    lines.erase(lines.end() - 2);
    lines.erase(lines.begin());
    const Read filled = read(joined(lines), DumpFormat::intel_hex, std::uint8_t{0xFF});
    EXPECT_EQ(with_status(filled.findings, CheckStatus::failed), std::vector<std::string>{});
    EXPECT_EQ(with_status(filled.findings, CheckStatus::noted),
              (std::vector<std::string>{
                  "gap at 0x0000-0x001F: expected data for every address, found 32 bytes without "
                  "data, filled with 0xFF",
                  "gap at 0xFFE0-0xFFFF: expected data for every address, found 32 bytes without "
                  "data, filled with 0xFF"}));
    EXPECT_TRUE(*filled.image == *erased_image());
}

TEST(DumpReader, ListsAHundredFaultsAndCountsTheRest) {
    const Read result = read(std::string(150, '\n') + joined(std::vector<std::string>(150, ":zz")),
                             DumpFormat::intel_hex);
    const std::vector<std::string> failed = with_status(result.findings, CheckStatus::failed);
    ASSERT_EQ(failed.size(), 101u);
    EXPECT_EQ(failed[0], "line 151: expected hex digits, found 'z' in column 2");
    // 150 bad lines, no end-of-file record, one gap: 152 faults, 52 of them counted.
    EXPECT_EQ(failed[100], "further lines: expected no more faults, found 52 more");
}

TEST(DumpFormat, RecognisesADumpByItsContent) {
    const auto bytes = [](const std::string& s) {
        return std::vector<std::uint8_t>(s.begin(), s.end());
    };
    struct Case {
        std::string start;
        std::uintmax_t size;
        DumpFormat otherwise;
        DumpFormat expected;
    } cases[] = {
        {":10000000", 65536, DumpFormat::parameter_file, DumpFormat::binary}, // the size decides
        {"\r\n \t:1000", 100, DumpFormat::binary, DumpFormat::intel_hex},
        {"S00F0000", 100, DumpFormat::binary, DumpFormat::s_records},
        {"\ns113", 100, DumpFormat::binary, DumpFormat::s_records},
        {"SPEED 8\n", 100, DumpFormat::parameter_file, DumpFormat::parameter_file},
        {"SPEED 8\n", 100, DumpFormat::binary, DumpFormat::binary},
        {":speed", 100, DumpFormat::parameter_file, DumpFormat::parameter_file},
        {"S9", 2, DumpFormat::parameter_file, DumpFormat::parameter_file},
        {"", 0, DumpFormat::binary, DumpFormat::binary},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recognise_dump(bytes(c.start), c.size, c.otherwise), c.expected) << c.start;
    }
}

} // namespace
} // namespace rezed
