// The layout that the compiler relies on in each of the four node programs, and the
// checks the build runs on a program file before it carries it. The checks return
// findings instead of stopping, so the embedding step, the tests and an image inspector
// can all drive them.
#pragma once

#include "platform/byte_order.h"
#include "payload/payload_set.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rezed {

enum class PayloadKind { master_image, card_program };

// One of the four programs: its name (of the array and of the file), size and kind.
struct PayloadShape {
    PayloadId id;
    std::string_view name;
    std::size_t size;
    PayloadKind kind;
    std::size_t config_area_size; // 0 for card programs
};

// The four programs, in PayloadId order.
inline constexpr std::array<PayloadShape, kPayloadCount> kPayloadShapes = {{
    {PayloadId::solo_image, "SoloImage", kMasterImageSize, PayloadKind::master_image,
     kSoloConfigAreaSize},
    {PayloadId::normal_image, "NormalImage", kMasterImageSize, PayloadKind::master_image,
     kNormalConfigAreaSize},
    {PayloadId::ax25_card_program, "Ax25CardProgram", kAx25CardProgramSize,
     PayloadKind::card_program, 0},
    {PayloadId::terminal_card_program, "TerminalCardProgram", kTerminalCardProgramSize,
     PayloadKind::card_program, 0},
}};

static_assert([] {
    for (std::size_t i = 0; i < kPayloadShapes.size(); ++i) {
        if (static_cast<std::size_t>(kPayloadShapes[i].id) != i) {
            return false;
        }
    }
    return true;
}(), "kPayloadShapes is indexed by PayloadId");

// Ending of each program file's name, behind the program's name.
inline constexpr std::string_view kPayloadFileSuffix = ".bin";

// Text that every shipped stand-in carries in its program bytes, and no real program.
inline constexpr std::string_view kStandInMarker = "STAND-IN PROGRAM, NOT FOR A REAL NODE";

// The shape of the program with this id.
const PayloadShape& payload_shape(PayloadId id);

// The name of the program with this id, as a C string for tables of texts.
constexpr const char* payload_name(PayloadId id) {
    // Every name in kPayloadShapes is a whole string literal, so it ends in a NUL.
    return kPayloadShapes[static_cast<std::size_t>(id)].name.data();
}

// The shape of the program with this name, or nullptr when no program has it.
const PayloadShape* find_payload_shape(std::string_view name);

// True when bytes contain kStandInMarker.
bool carries_stand_in_marker(std::span<const std::uint8_t> bytes);

// One load record of a card program; offsets from the record's first byte, words high byte
// first. A length of 0 is the terminator, which is only the length word.
inline constexpr std::size_t kRecordLengthOffset = 0;  // N, the number of data bytes
inline constexpr std::size_t kRecordAddressOffset = 2; // load address on the channel card
inline constexpr std::size_t kRecordDataOffset = 4;    // the N data bytes, then the sum
inline constexpr std::size_t kRecordSumSize = 2;       // 16-bit sum of the data bytes
inline constexpr std::size_t kRecordTerminatorSize = 2;

// Read access to a load record; valid only where the whole record lies in the program.
struct LoadRecordView {
    const std::uint8_t* record;

    std::uint16_t data_size() const { return load_be16(record + kRecordLengthOffset); }
    std::uint16_t load_address() const { return load_be16(record + kRecordAddressOffset); }
    std::span<const std::uint8_t> data() const { return {record + kRecordDataOffset, data_size()}; }
    std::uint16_t stored_sum() const { return load_be16(record + kRecordDataOffset + data_size()); }
    std::size_t record_size() const { return kRecordDataOffset + data_size() + kRecordSumSize; }
};

// The 16-bit sum, modulo 65,536, that a load record stores behind these data bytes.
std::uint16_t load_record_sum(std::span<const std::uint8_t> data);

enum class PayloadFault {
    wrong_size,             // the file is not the program's size
    config_area_not_erased, // a byte of the configuration area is not 0xFF
    config_area_too_long,   // the byte right behind the configuration area is 0xFF
    io_window_not_erased,   // a byte of the I/O window is not 0xFF
    record_past_end,        // a load record reaches beyond the end of the program
    record_bad_sum,         // a load record's stored sum is not the sum of its data
    no_terminator,          // the records reach the end without the zero word
    terminator_before_end,  // the zero word comes before the end of the program
};

// One fault in a program: where it lies, what is there and what the layout asks for.
struct PayloadFinding {
    PayloadFault fault;
    std::size_t offset;   // of the byte or record at fault (0 for wrong_size)
    std::size_t found;    // what is there: size, byte value, data length, sum or bytes left
    std::size_t expected; // what the layout allows there: size, byte value, sum, room, or 0

    bool operator==(const PayloadFinding&) const = default;
};

// The faults of a master image: configuration area and I/O window.
std::vector<PayloadFinding>
check_master_image(std::span<const std::uint8_t, kMasterImageSize> image,
                   std::size_t config_area_size);

// The first fault in a chain of load records that must end with its terminator exactly at
// the end of program, or none.
std::optional<PayloadFinding> check_card_chain(std::span<const std::uint8_t> program);

// The faults of a program file's bytes: its size first, then the layout of its kind.
std::vector<PayloadFinding> check_payload(const PayloadShape& shape,
                                          std::span<const std::uint8_t> bytes);

// One line of text that says what is wrong, for the build's error message.
std::string describe_finding(const PayloadFinding& finding);

} // namespace rezed
