// The text dumps as EPROM programmers take them, against references worked out by hand, against
// an independent decoder of the whole program memory, and the checksums programmers show.
#include "image/binary_image.h"
#include "image/image_sums.h"
#include "image/intel_hex_writer.h"
#include "image/s_record_writer.h"
#include "tests/support/run_process.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rezed {
namespace {

// Twenty bytes: 0x00 to 0x0F, then DE AD BE EF; with 16-byte records, one full and one short.
std::vector<std::uint8_t> small_memory() {
    std::vector<std::uint8_t> memory;
    for (std::uint8_t i = 0; i < 16; ++i) {
        memory.push_back(i);
    }
    for (std::uint8_t byte : {0xDE, 0xAD, 0xBE, 0xEF}) {
        memory.push_back(byte);
    }
    return memory;
}

TEST(IntelHexWriter, WritesEveryRecordWithItsChecksum) {
    const std::string expected =
        // length 10, address 0000, type 00, data 00..0F; sum 0x10 + 0x78 = 0x88, 0x100 - 0x88 = 78
        ":10000000000102030405060708090A0B0C0D0E0F78\n"
        // length 04, address 0010, type 00, DE AD BE EF; sum 0x04 + 0x10 + 0x338 = 0x34C -> B4
        ":04001000DEADBEEFB4\n"
        // the end-of-file record: length 00, address 0000, type 01; sum 0x01 -> FF
        ":00000001FF\n";
    EXPECT_EQ(intel_hex_text(small_memory(), {.data_bytes = 16, .crlf = false}), expected);
}

TEST(IntelHexWriter, EndsLinesInCrLfWhenAsked) {
    EXPECT_EQ(intel_hex_text(std::vector<std::uint8_t>{0xA5}, {.data_bytes = 32, .crlf = true}),
              // length 01, address 0000, type 00, A5; sum 0xA6 -> 5A
              ":01000000A55A\r\n"
              ":00000001FF\r\n");
}

TEST(SRecordWriter, WritesHeaderDataCountAndEndWithTheirChecksums) {
    const std::string expected =
        // S0: count 09 (address 2 + "QX1ABC" 6 + checksum 1), address 0000, 51 58 31 41 42 43;
        // sum 0x09 + 0x1A0 = 0x1A9, ones' complement of A9 = 56
        "S0090000515831414243" "56\n"
        // S1: count 13 (2 + 16 + 1), address 0000, 00..0F; sum 0x13 + 0x78 = 0x8B -> 74
        "S1130000000102030405060708090A0B0C0D0E0F74\n"
        // S1: count 07, address 0010, DE AD BE EF; sum 0x07 + 0x10 + 0x338 = 0x34F -> B0
        "S1070010DEADBEEFB0\n"
        // S5: count 03, the two data records as its address; sum 0x05 -> FA
        "S5030002FA\n"
        // S9: count 03, start address 0000; sum 0x03 -> FC
        "S9030000FC\n";
    EXPECT_EQ(s_record_text(small_memory(), "QX1ABC", {.data_bytes = 16, .crlf = false}), expected);
}

// An image in which no two records are alike.
std::unique_ptr<BinaryImage> varied_image() {
    auto image = std::make_unique<BinaryImage>();
    for (std::size_t i = 0; i < image->size(); ++i) {
        (*image)[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8) + (i >> 13));
    }
    return image;
}

TEST(IntelHexWriter, CoversTheWholeImageInRecordsOfTheChosenSize) {
    const auto image = varied_image();
    for (std::size_t bytes : {16u, 32u}) {
        const std::string text = intel_hex_text(*image, {.data_bytes = bytes, .crlf = false});
        // 65,536 / bytes data records, each ':' + 8 digits of head + 2 per byte + 2 + LF, and the
        // end-of-file record.
        const std::size_t records = 65536 / bytes;
        EXPECT_EQ(text.size(), records * (1 + 8 + 2 * bytes + 2 + 1) + 12) << bytes;
        EXPECT_EQ(text.substr(text.size() - 12), ":00000001FF\n");
        // The last data record starts at 0x10000 - bytes.
        const std::size_t last = text.size() - 12 - (1 + 8 + 2 * bytes + 2 + 1);
        EXPECT_EQ(text.substr(last, 9), bytes == 16 ? ":10FFF000" : ":20FFE000");
        EXPECT_EQ(text.find_first_of("abcdef"), std::string::npos);
    }
}

// srec_cat decodes each file back into the 65,536 bytes, independently of our readers.
std::string decoded_by_srec_cat(const ScratchDir& dir, const std::string& text,
                                const char* format) {
    EXPECT_TRUE(dir.write_file("dump.txt", text));
    const ProcessResult run = run_process({REZED_SREC_CAT, dir.file("dump.txt"), format, "-o",
                                           dir.file("dump.bin"), "-Binary"});
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    return dir.read_file("dump.bin").value_or("");
}

TEST(EpromTextFormats, DecodeToTheSameImageWithAnotherTool) {
    const auto image = varied_image();
    const std::string expected(image->begin(), image->end());
    const ScratchDir dir;
    for (const RecordLayout layout : {RecordLayout{16, false}, RecordLayout{32, true}}) {
        EXPECT_EQ(decoded_by_srec_cat(dir, intel_hex_text(*image, layout), "-Intel"), expected);
        EXPECT_EQ(decoded_by_srec_cat(dir, s_record_text(*image, "QX1ABC", layout), "-Motorola"),
                  expected);
    }
}

TEST(ImageSums, SumAndCrcAsProgrammersShowThem) {
    const std::string check = "123456789";
    // The CRC-32/ISO-HDLC check value.
    EXPECT_EQ(crc32_of(std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size())),
              0xCBF43926u);
    auto image = std::make_unique<BinaryImage>();
    image->fill(0xFF);
    (*image)[0x1234] = 0x01;
    const ImageSums sums = image_sums(*image);
    // 65,535 x 0xFF + 0x01 = 16,711,426 = 0x00FEFF02.
    EXPECT_EQ(sums.sum32, 0x00FEFF02u);
    EXPECT_EQ(sums.sum16, 0xFF02u);
    EXPECT_EQ(sums.crc32, crc32_of(*image));
    EXPECT_EQ(image_sums_text({0x1234, 0x00561234, 0x89ABCDEF}),
              "Checksums: sum 0x1234 (16-bit), 0x00561234 (32-bit), CRC-32 0x89ABCDEF");
}

} // namespace
} // namespace rezed
