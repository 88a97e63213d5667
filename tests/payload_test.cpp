// The node programs the build carries: the shipped stand-ins have the layout the compiler
// relies on, the checks that guard the build find each kind of damage, and the arrays in
// the program are the files the build chose.

#include "payload/payload_set.h"
#include "payload/payload_checks.h"
#include "tests/support/carried_programs.h"
#include "tests/support/run_process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace rezed {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The program file of id in directory.
Bytes read_program(const std::string& directory, PayloadId id) {
    const PayloadShape& shape = payload_shape(id);
    const std::string path =
        directory + "/" + std::string(shape.name) + std::string(kPayloadFileSuffix);
    const std::string text = test::read_file_text(path).value_or("");
    return Bytes(text.begin(), text.end());
}

Bytes read_shipped(PayloadId id) {
    return read_program(std::string(REZED_SOURCE_DIR) + "/payload", id);
}

// The carried arrays, in PayloadId order.
const std::span<const std::uint8_t> kCarried[] = {SoloImage, NormalImage, Ax25CardProgram,
                                                  TerminalCardProgram};

} // namespace

// Findings show as the build's message when an expectation fails.
void PrintTo(const PayloadFinding& finding, std::ostream* os) {
    *os << describe_finding(finding);
}

namespace {

bool all_erased(const Bytes& bytes, std::size_t begin, std::size_t end) {
    return std::all_of(bytes.begin() + begin, bytes.begin() + end,
                       [](std::uint8_t b) { return b == 0xFF; });
}

// --- the shipped stand-ins ---------------------------------------------------------------

TEST(ShippedStandIns, PassTheBuildChecksAndCarryTheMarker) {
    for (const PayloadShape& shape : kPayloadShapes) {
        SCOPED_TRACE(shape.name);
        const Bytes bytes = read_shipped(shape.id);
        ASSERT_EQ(bytes.size(), shape.size);
        EXPECT_EQ(check_payload(shape, bytes), std::vector<PayloadFinding>{});
        EXPECT_TRUE(carries_stand_in_marker(bytes));
    }
}

TEST(ShippedStandIns, MastersHaveTheLayoutTheCompilerReliesOn) {
    struct Case {
        PayloadId id;
        std::size_t config_area;
    };
    for (const Case& c : {Case{PayloadId::solo_image, 502}, Case{PayloadId::normal_image, 296}}) {
        SCOPED_TRACE(payload_shape(c.id).name);
        const Bytes image = read_shipped(c.id);
        ASSERT_EQ(image.size(), 32768u);
        EXPECT_TRUE(all_erased(image, 0, c.config_area));
        EXPECT_TRUE(all_erased(image, 0x7E00, 0x7F00)); // I/O window
        // Program bytes are never 0x00 or 0xFF, so a test sees every byte the compiler writes,
        // among them the Normal entry code at 296 to 299 that lies under the block.
        const auto is_program_byte = [](std::uint8_t b) { return b != 0x00 && b != 0xFF; };
        EXPECT_TRUE(
            std::all_of(image.begin() + c.config_area, image.begin() + 0x7E00, is_program_byte));
        EXPECT_TRUE(std::all_of(image.begin() + 0x7F00, image.begin() + 0x7FFC, is_program_byte));
        // The marker lies in the program, not where the compiler writes or the master skips.
        const auto marker =
            std::search(image.begin(), image.end(), kStandInMarker.begin(), kStandInMarker.end());
        ASSERT_NE(marker, image.end());
        const auto at = static_cast<std::size_t>(marker - image.begin());
        EXPECT_GE(at, c.config_area);
        EXPECT_LE(at + kStandInMarker.size(), 0x7E00u);
    }
}

TEST(ShippedStandIns, CardProgramsAreTwoRecordsAndTheTerminator) {
    struct Header {
        std::size_t offset;
        std::array<std::uint8_t, 4> bytes;
    };
    struct Case {
        PayloadId id;
        std::array<Header, 2> records;
        std::size_t terminator;
    };
    const Case cases[] = {
        {PayloadId::ax25_card_program,
         {{
             {0, {0x3A, 0x32, 0xC3, 0xCE}},     // 14,898 data bytes at 0xC3CE
             {14904, {0x01, 0x00, 0xFF, 0x00}}, // 4 + 14,898 + 2 on: 256 bytes at 0xFF00
         }},
         15166}, // 14,904 + 4 + 256 + 2, the last two of 15,168 bytes
        {PayloadId::terminal_card_program,
         {{
             {0, {0x3C, 0xF6, 0xC1, 0x0A}},     // 15,606 data bytes at 0xC10A
             {15612, {0x01, 0x00, 0xFF, 0x00}}, // 4 + 15,606 + 2 on: 256 bytes at 0xFF00
         }},
         15874}, // 15,612 + 4 + 256 + 2, the last two of 15,876 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(payload_shape(c.id).name);
        const Bytes program = read_shipped(c.id);
        ASSERT_EQ(program.size(), c.terminator + 2);
        for (const Header& h : c.records) {
            EXPECT_TRUE(std::equal(h.bytes.begin(), h.bytes.end(), program.begin() + h.offset))
                << "record at " << h.offset;
        }
        EXPECT_EQ(program[c.terminator], 0x00);
        EXPECT_EQ(program[c.terminator + 1], 0x00);
    }
}

// --- the checks on damaged copies --------------------------------------------------------

struct Damage {
    const char* what;
    PayloadId id;
    void (*apply)(Bytes&);
};

struct DamageCase {
    Damage damage;
    PayloadFinding finding;
};

std::vector<PayloadFinding> check_damaged(const Damage& damage) {
    Bytes bytes = read_shipped(damage.id);
    damage.apply(bytes);
    return check_payload(payload_shape(damage.id), bytes);
}

// Program bytes of the stand-ins are never 0x00, so writing 0x00 there always changes them.
TEST(PayloadChecks, EachDamageGivesItsOneFinding) {
    using F = PayloadFault;
    const DamageCase cases[] = {
        {{"one byte short", PayloadId::normal_image, [](Bytes& b) { b.pop_back(); }},
         {F::wrong_size, 0, 32767, 32768}},
        {{"one byte long", PayloadId::terminal_card_program, [](Bytes& b) { b.push_back(0); }},
         {F::wrong_size, 0, 15877, 15876}},
        {{"first config byte", PayloadId::normal_image, [](Bytes& b) { b[0] = 0xFE; }},
         {F::config_area_not_erased, 0, 0xFE, 0xFF}},
        {{"last Normal config byte", PayloadId::normal_image, [](Bytes& b) { b[295] = 0x00; }},
         {F::config_area_not_erased, 295, 0x00, 0xFF}},
        {{"last Solo config byte", PayloadId::solo_image, [](Bytes& b) { b[501] = 0x7F; }},
         {F::config_area_not_erased, 501, 0x7F, 0xFF}},
        {{"Normal entry erased", PayloadId::normal_image, [](Bytes& b) { b[296] = 0xFF; }},
         {F::config_area_too_long, 296, 0xFF, 0}},
        {{"Solo entry erased", PayloadId::solo_image, [](Bytes& b) { b[502] = 0xFF; }},
         {F::config_area_too_long, 502, 0xFF, 0}},
        {{"I/O window first", PayloadId::solo_image, [](Bytes& b) { b[0x7E00] = 0x00; }},
         {F::io_window_not_erased, 0x7E00, 0x00, 0xFF}},
        {{"I/O window last", PayloadId::normal_image, [](Bytes& b) { b[0x7EFF] = 0x12; }},
         {F::io_window_not_erased, 0x7EFF, 0x12, 0xFF}},
        {{"program data byte", PayloadId::ax25_card_program, [](Bytes& b) { b[100] = 0x00; }},
         {F::record_bad_sum, 0, 0, 0}}, // sums are not known here; only fault and offset count
        {{"page data byte", PayloadId::terminal_card_program, [](Bytes& b) { b[15700] = 0x00; }},
         {F::record_bad_sum, 15612, 0, 0}},
        {{"program length 0x3C32", PayloadId::ax25_card_program, [](Bytes& b) { b[0] = 0x3C; }},
         {F::record_past_end, 0, 0x3C32, 15168}},
        {{"page length 0", PayloadId::ax25_card_program, [](Bytes& b) { b[14904] = 0x00; }},
         {F::terminator_before_end, 14904, 15168 - 14906, 0}},
        {{"terminator 0x0001", PayloadId::ax25_card_program, [](Bytes& b) { b[15167] = 0x01; }},
         {F::record_past_end, 15166, 1, 2}},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.damage.what);
        const auto findings = check_damaged(c.damage);
        ASSERT_EQ(findings.size(), 1u);
        EXPECT_EQ(findings[0].fault, c.finding.fault);
        EXPECT_EQ(findings[0].offset, c.finding.offset);
        if (c.finding.fault != PayloadFault::record_bad_sum) {
            EXPECT_EQ(findings[0], c.finding);
        }
    }
}

TEST(PayloadChecks, BytesTheCompilerDoesNotRelyOnMayBeAnything) {
    const Damage cases[] = {
        {"Normal entry code under the block", PayloadId::normal_image,
         [](Bytes& b) { b[296] = b[299] = 0x00; }},
        {"Solo entry code after its first byte", PayloadId::solo_image,
         [](Bytes& b) { b[503] = 0xFF; }},
        {"last byte before the I/O window", PayloadId::normal_image,
         [](Bytes& b) { b[0x7DFF] = 0xFF; }},
        {"first byte after the I/O window", PayloadId::solo_image,
         [](Bytes& b) { b[0x7F00] = 0xFF; }},
        {"vector table, checksum slot, reset vector", PayloadId::normal_image,
         [](Bytes& b) { std::fill(b.begin() + 0x7FF0, b.end(), 0xFF); }},
        {"card load address", PayloadId::ax25_card_program, [](Bytes& b) { b[2] = 0x00; }},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        EXPECT_EQ(check_damaged(d), std::vector<PayloadFinding>{});
    }
}

TEST(PayloadChecks, MasterFaultsInSeveralPlacesAreAllFound) {
    Bytes image = read_shipped(PayloadId::normal_image);
    image[10] = 0x00;
    image[0x7E80] = 0x00;
    const auto findings = check_payload(payload_shape(PayloadId::normal_image), image);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].fault, PayloadFault::config_area_not_erased);
    EXPECT_EQ(findings[1].fault, PayloadFault::io_window_not_erased);
}

TEST(CardChain, WalksRecordsUpToTheTerminator) {
    const Bytes two_records = {
        0x00, 0x02, // 2 data bytes
        0x12, 0x34, // at 0x1234
        0x80, 0x81, // data
        0x01, 0x01, // sum 0x80 + 0x81
        0x00, 0x01, // 1 data byte
        0xFF, 0x00, // at 0xFF00
        0x7F,       // data
        0x00, 0x7F, // sum
        0x00, 0x00, // terminator
    };
    EXPECT_EQ(check_card_chain(two_records), std::nullopt);
    EXPECT_EQ(check_card_chain(Bytes{0x00, 0x00}), std::nullopt); // no records at all
}

TEST(CardChain, SumIsTakenModulo65536) {
    Bytes record = {0x01, 0x02, 0x00, 0x00};               // 258 data bytes at 0x0000
    record.insert(record.end(), 258, 0xFF);                // 258 * 255 = 65,790
    record.insert(record.end(), {0x00, 0xFE, 0x00, 0x00}); // sum 65,790 - 65,536; terminator
    EXPECT_EQ(check_card_chain(record), std::nullopt);
}

TEST(CardChain, EndWithoutTerminatorIsFound) {
    const Bytes one_record = {
        0x00, 0x01, // 1 data byte
        0x12, 0x34, // at 0x1234
        0x05,       // data
        0x00, 0x05, // sum
    };
    EXPECT_EQ(check_card_chain(one_record), (PayloadFinding{PayloadFault::no_terminator, 7, 0, 2}));
    Bytes half_terminator = one_record;
    half_terminator.push_back(0x00);
    EXPECT_EQ(check_card_chain(half_terminator),
              (PayloadFinding{PayloadFault::no_terminator, 7, 1, 2}));
    EXPECT_EQ(check_card_chain(Bytes{}), (PayloadFinding{PayloadFault::no_terminator, 0, 0, 2}));
}

TEST(CardChain, BadSumReportsStoredAndComputed) {
    const Bytes chain = {
        0x00, 0x02, // 2 data bytes
        0x00, 0x10, // at 0x0010
        0x01, 0x02, // data, sum 0x0003
        0x00, 0x04, // stored sum
        0x00, 0x00, // terminator
    };
    EXPECT_EQ(check_card_chain(chain), (PayloadFinding{PayloadFault::record_bad_sum, 0, 4, 3}));
}

TEST(PayloadChecks, DescriptionsNameThePlace) {
    const PayloadFinding sum{PayloadFault::record_bad_sum, 0x3A38, 0x1234, 0x1235};
    EXPECT_EQ(describe_finding(sum),
              "load record at offset 0x3A38 has sum 0x1234, its data add up to 0x1235");
    const PayloadFinding area{PayloadFault::config_area_too_long, 0x128, 0xFF, 0};
    EXPECT_EQ(describe_finding(area), "configuration area longer than 296 bytes: byte 0x0128, "
                                      "where the master's main entry begins, is 0xFF");
}

// --- the arrays the program carries ------------------------------------------------------

// Each carried program is the file the build chose: the shipped stand-in, marked and said to be
// one, or the operator's program from the payload directory, unmarked.
TEST(EmbeddedPayloads, AreTheFilesTheBuildChose) {
    for (const PayloadShape& shape : kPayloadShapes) {
        SCOPED_TRACE(shape.name);
        const std::span<const std::uint8_t> carried = kCarried[static_cast<std::size_t>(shape.id)];
        ASSERT_EQ(carried.size(), shape.size);
        const bool stand_in = test::carried_as_stand_in(shape.name);
        EXPECT_EQ(payload_is_stand_in(shape.id), stand_in);
        EXPECT_EQ(carries_stand_in_marker(carried), stand_in);
        const Bytes chosen =
            stand_in ? read_shipped(shape.id) : read_program(REZED_TEST_PAYLOAD_DIR, shape.id);
        EXPECT_TRUE(std::equal(carried.begin(), carried.end(), chosen.begin(), chosen.end()));
    }
}

// The build embeds each node program through a generated source; a program that fails its check
// must not leave the source of an earlier, good build, which the build would then carry on.
TEST(EmbedPayload, AFailedCheckLeavesNoGeneratedSourceBehind) {
    ScratchDir dir;
    const std::string shipped = std::string(REZED_SOURCE_DIR) + "/payload/NormalImage.bin";
    const ProcessResult good = run_process(
        {REZED_EMBED_PAYLOAD_EXE, "NormalImage", shipped, dir.file("normal_image.cpp")});
    ASSERT_EQ(good.exit_status, 0) << good.stderr_text;
    ASSERT_TRUE(dir.read_file("normal_image.cpp"));
    ASSERT_TRUE(dir.write_file("SHORT.bin", std::string(100, '\xFF')));
    const ProcessResult bad = run_process(
        {REZED_EMBED_PAYLOAD_EXE, "NormalImage", dir.file("SHORT.bin"), dir.file("normal_image.cpp")});
    EXPECT_EQ(bad.exit_status, 1);
    EXPECT_NE(bad.stderr_text.find("the build cannot carry this file as the NormalImage"),
              std::string::npos)
        << bad.stderr_text;
    EXPECT_EQ(dir.list(), std::vector<std::string>{"SHORT.bin"});
}

} // namespace
} // namespace rezed
