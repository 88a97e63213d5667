// Writes the four stand-in node programs into a directory (normally payload/). They carry
// the layout the compiler relies on, so that the compiler can be built and tested without
// the real programs, but no code: a node loaded with them would not run. Run by hand when
// the stand-ins have to change, then commit the files; the output is the same every run.
//
//   make_stand_in_payloads <directory>

#include "payload/payload_checks.h"
#include "payload/payload_set.h"
#include "platform/byte_order.h"
#include "platform/file_image.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using rezed::PayloadShape;
using Bytes = std::vector<std::uint8_t>;

// Places in a master image that the compiler does not check but a real image would fill.
constexpr std::size_t kVectorTableOffset = 0x7FF0; // six vectors up to the checksum slot
constexpr std::size_t kVectorCount = 6;
constexpr std::size_t kChecksumOffset = 0x7FFC;
constexpr std::size_t kResetVectorOffset = 0x7FFE;
constexpr std::uint16_t kFirstHandlerAddress = 0xFD10; // handlers 16 bytes apart
constexpr std::uint16_t kResetAddress = 0xFD80;
constexpr std::size_t kMasterMarkerOffset = 0x0400; // in the program of both variants

// Card programs: the program ends just below the card's I/O page at 0xFE00, and the page at
// 0xFF00 (the card's vectors) is a record of its own.
constexpr std::uint16_t kCardProgramEnd = 0xFE00;
constexpr std::uint16_t kTopPageAddress = 0xFF00;
constexpr std::size_t kTopPageSize = 256;
constexpr std::size_t kCardMarkerOffset = 16; // into the first record's data

// Program bytes from a fixed seed, never 0x00 or 0xFF: a test that finds 0x00 or 0xFF in
// the program knows the compiler wrote it.
class ProgramBytes {
  public:
    explicit ProgramBytes(std::uint32_t seed) : state_(seed) {}
    std::uint8_t next() {
        state_ ^= state_ << 13; // xorshift32
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<std::uint8_t>(1 + state_ % 254);
    }
    void fill(Bytes& bytes, std::size_t begin, std::size_t end) {
        std::generate(bytes.begin() + begin, bytes.begin() + end, [this] { return next(); });
    }

  private:
    std::uint32_t state_;
};

void put_marker(Bytes& bytes, std::size_t at) {
    std::copy(rezed::kStandInMarker.begin(), rezed::kStandInMarker.end(), bytes.begin() + at);
}

Bytes make_master_image(const PayloadShape& shape, ProgramBytes& program) {
    Bytes image(shape.size, rezed::kErasedByte); // configuration area and I/O window stay erased
    program.fill(image, shape.config_area_size, rezed::kIoWindowOffset);
    program.fill(image, rezed::kIoWindowOffset + rezed::kIoWindowSize, kVectorTableOffset);
    put_marker(image, kMasterMarkerOffset);
    for (std::size_t i = 0; i < kVectorCount; ++i) {
        rezed::store_be16(&image[kVectorTableOffset + 2 * i],
                          static_cast<std::uint16_t>(kFirstHandlerAddress + 16 * i));
    }
    // The compiler replaces the checksum; the placeholder only has to be recognisable.
    rezed::store_be16(&image[kChecksumOffset], 0x0000);
    rezed::store_be16(&image[kResetVectorOffset], kResetAddress);
    return image;
}

void append_record(Bytes& out, std::uint16_t load_address, const Bytes& data) {
    std::uint8_t header[rezed::kRecordDataOffset];
    rezed::store_be16(header + rezed::kRecordLengthOffset, static_cast<std::uint16_t>(data.size()));
    rezed::store_be16(header + rezed::kRecordAddressOffset, load_address);
    std::uint8_t sum[rezed::kRecordSumSize];
    rezed::store_be16(sum, rezed::load_record_sum(data));
    out.insert(out.end(), std::begin(header), std::end(header));
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), std::begin(sum), std::end(sum));
}

// Two records and the terminator; the first record takes whatever room the size leaves.
Bytes make_card_program(const PayloadShape& shape, ProgramBytes& program) {
    constexpr std::size_t kRecordFrame = rezed::kRecordDataOffset + rezed::kRecordSumSize;
    const std::size_t program_size =
        shape.size - 2 * kRecordFrame - kTopPageSize - rezed::kRecordTerminatorSize;
    Bytes code(program_size);
    program.fill(code, 0, code.size());
    put_marker(code, kCardMarkerOffset);
    Bytes top_page(kTopPageSize);
    program.fill(top_page, 0, top_page.size());

    Bytes out;
    append_record(out, static_cast<std::uint16_t>(kCardProgramEnd - program_size), code);
    append_record(out, kTopPageAddress, top_page);
    out.insert(out.end(), rezed::kRecordTerminatorSize, 0x00);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_stand_in_payloads <directory>\n");
        return 1;
    }
    for (const PayloadShape& shape : rezed::kPayloadShapes) {
        ProgramBytes program(0x5EED0001u + static_cast<std::uint32_t>(shape.id));
        const Bytes bytes = shape.kind == rezed::PayloadKind::master_image
                                ? make_master_image(shape, program)
                                : make_card_program(shape, program);
        const std::string path = std::string(argv[1]) + "/" + std::string(shape.name) +
                                 std::string(rezed::kPayloadFileSuffix);
        // A stand-in that the build would refuse must not be written in the first place.
        const auto findings = rezed::check_payload(shape, bytes);
        if (!findings.empty()) {
            std::fprintf(stderr, "%s: error: %s\n", path.c_str(),
                         rezed::describe_finding(findings.front()).c_str());
            return 1;
        }
        if (!rezed::write_whole_file(path.c_str(), bytes)) {
            std::fprintf(stderr, "%s: error: cannot write the file\n", path.c_str());
            return 1;
        }
        std::printf("wrote %s (%zu bytes)\n", path.c_str(), bytes.size());
    }
    return 0;
}
