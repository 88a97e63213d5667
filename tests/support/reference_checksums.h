// The checksums of an image worked out here, apart from the code under test: the byte sum and the
// CRC-32/ISO-HDLC taken bit by bit, and the line rezed and rezed-inspect show them in.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace rezed::test {

// CRC-32/ISO-HDLC bit by bit: reflected polynomial 0xEDB88320, initial value and final XOR
// 0xFFFFFFFF; 0xCBF43926 for "123456789".
inline std::uint32_t reference_crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
    }
    return ~crc;
}

// "Checksums: sum 0x1234 (16-bit), 0x00561234 (32-bit), CRC-32 0x89ABCDEF" for image.
inline std::string reference_checksums_line(const std::string& image) {
    std::uint32_t sum = 0;
    for (char c : image) {
        sum += static_cast<unsigned char>(c);
    }
    char line[96];
    std::snprintf(line, sizeof line, "Checksums: sum 0x%04X (16-bit), 0x%08X (32-bit), CRC-32 0x%08X",
                  sum & 0xFFFF, sum, reference_crc32(image));
    return line;
}

} // namespace rezed::test
