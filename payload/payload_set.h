// The four node programs that every binary image carries. They are fixed data,
// built into the executable from the files of payload/ (or of the directory
// given with -DREZED_PAYLOAD_DIR); the build checks their layout first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace rezed {

inline constexpr std::size_t kMasterImageSize = 32768;
inline constexpr std::size_t kAx25CardProgramSize = 15168;
inline constexpr std::size_t kTerminalCardProgramSize = 15876;

// What an erased EPROM reads: the supplied configuration area, the I/O window and the fill
// of the image are all this byte.
inline constexpr std::uint8_t kErasedByte = 0xFF;

// Run of 0xFF at the start of each master image that the configuration fills.
inline constexpr std::size_t kSoloConfigAreaSize = 502;
inline constexpr std::size_t kNormalConfigAreaSize = 296;

// Where each master image holds its I/O window: the processor sees its peripheral
// registers there, so the supplied bytes are 0xFF and play no part in the checksum.
inline constexpr std::size_t kIoWindowOffset = 0x7E00;
inline constexpr std::size_t kIoWindowSize = 0x100;

// Master program, solomaster variant, as supplied.
extern const std::array<std::uint8_t, kMasterImageSize> SoloImage;
// Master program, default variant, as supplied.
extern const std::array<std::uint8_t, kMasterImageSize> NormalImage;
// Channel-card program for AX.25 link-level channels (card program number 0).
extern const std::array<std::uint8_t, kAx25CardProgramSize> Ax25CardProgram;
// Channel-card program for TNC-emulation channels (card program number 1).
extern const std::array<std::uint8_t, kTerminalCardProgramSize> TerminalCardProgram;

enum class PayloadId { solo_image, normal_image, ax25_card_program, terminal_card_program };
inline constexpr std::size_t kPayloadCount = 4;

// True when the build carries the shipped stand-in for this program, not the real one.
bool payload_is_stand_in(PayloadId id);

} // namespace rezed
