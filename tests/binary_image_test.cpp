// The master's checksum and the layout of the 64 KB program memory.
#include "image/binary_image.h"
#include "image/image_checksum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rezed {
namespace {

TEST(ImageChecksum, SumsEveryByteButTheIoWindowTheSlotAndTheResetVector) {
    auto image = std::make_unique<MasterImage>();
    image->fill(0);
    (*image)[0x0000] = 0x12; // first configuration byte: counted
    (*image)[0x7DFF] = 0x34; // last byte below the I/O window: counted
    (*image)[0x7E00] = 0xFF; // I/O window: left out
    (*image)[0x7EFF] = 0xFF; // I/O window: left out
    (*image)[0x7F00] = 0x01; // first byte above the window: counted
    (*image)[0x7FFB] = 0x02; // last vector byte before the slot: counted
    (*image)[0x7FFC] = 0xAA; // old checksum: replaced, not counted
    (*image)[0x7FFD] = 0xBB;
    (*image)[0x7FFE] = 0x55; // reset vector: left out
    (*image)[0x7FFF] = 0x55;
    compute_image_checksum(*image);
    EXPECT_EQ((*image)[0x7FFC], 0x00); // 0x12 + 0x34 + 0x01 + 0x02 = 0x0049, high byte first
    EXPECT_EQ((*image)[0x7FFD], 0x49);
    EXPECT_EQ((*image)[0x7FFE], 0x55); // the reset vector stays
}

TEST(ImageChecksum, WrapsModulo65536) {
    auto image = std::make_unique<MasterImage>();
    image->fill(0xFF);
    compute_image_checksum(*image);
    // 255 x (0x7E00 + 0xFC summed bytes) = 8,289,540 = 126 x 65,536 + 0x7D04.
    EXPECT_EQ((*image)[0x7FFC], 0x7D);
    EXPECT_EQ((*image)[0x7FFD], 0x04);
}

// The sum is taken eight bytes a step: images of varied bytes, each byte of a word and each end
// of both summed ranges different, against the sum taken one byte at a time.
TEST(ImageChecksum, EqualsTheSumTakenByteByByte) {
    const auto plain_sum = [](const MasterImage& image) {
        unsigned sum = 0;
        for (std::size_t i = 0; i < 0x7FFC; ++i) {
            sum += i >= 0x7E00 && i < 0x7F00 ? 0 : image[i];
        }
        return static_cast<std::uint16_t>(sum);
    };
    const std::vector<std::uint8_t (*)(std::size_t)> patterns = {
        [](std::size_t i) { return static_cast<std::uint8_t>(i * 7 + (i >> 8)); },
        [](std::size_t i) { return static_cast<std::uint8_t>(i % 8 == 7 ? 0xFF : i % 8); },
        [](std::size_t i) { return static_cast<std::uint8_t>((i * 2654435761u) >> 13); },
    };
    auto image = std::make_unique<MasterImage>();
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        for (std::size_t i = 0; i < image->size(); ++i) {
            (*image)[i] = patterns[p](i);
        }
        EXPECT_EQ(master_image_sum(*image), plain_sum(*image)) << "pattern " << p;
    }
}

// The region every text names for a byte of the program memory, at the first and last byte of
// each: 15,168 bytes of Ax25CardProgram, 15,876 of TerminalCardProgram, the fill up to the
// 16-byte mode table below 0x8000, then the master.
TEST(BinaryImage, NamesTheRegionOfEveryByte) {
    const std::pair<std::size_t, std::string> bytes[] = {
        {0x0000, "Ax25CardProgram"},
        {0x3B3F, "Ax25CardProgram"},
        {0x3B40, "TerminalCardProgram"},
        {0x7943, "TerminalCardProgram"},
        {0x7944, "fill"},
        {0x7FEF, "fill"},
        {0x7FF0, "ChannelModeTable"},
        {0x7FFF, "ChannelModeTable"},
        {0x8000, "master program"},
        {0xFFFF, "master program"},
    };
    for (const auto& [offset, name] : bytes) {
        EXPECT_EQ(region_holding(offset).name, name) << offset;
    }
}

TEST(BinaryImage, LaysOutCardProgramsFillModeTableAndMaster) {
    auto master = std::make_unique<MasterImage>();
    for (std::size_t i = 0; i < master->size(); ++i) {
        (*master)[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8)); // no two pages alike
    }
    const ChannelModeTable table = {0xFF, 1,    0,    0xFF, 1, 0xFF, 0xFF, 0xFF,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 1};
    auto out = std::make_unique<BinaryImage>();
    out->fill(0x00); // anything the assembly leaves out shows as 0
    assemble_binary_image(*master, table, *out);

    for (std::size_t i = 0; i < 15168; ++i) { // Ax25CardProgram from 0, complemented
        ASSERT_EQ((*out)[i], 0xFF ^ Ax25CardProgram[i]) << "offset " << i;
    }
    for (std::size_t i = 0; i < 15876; ++i) { // TerminalCardProgram from 0x3B40, complemented
        ASSERT_EQ((*out)[0x3B40 + i], 0xFF ^ TerminalCardProgram[i]) << "offset " << i;
    }
    for (std::size_t i = 0x7944; i < 0x7FF0; ++i) { // fill
        ASSERT_EQ((*out)[i], 0xFF) << "offset " << i;
    }
    EXPECT_TRUE(std::equal(table.begin(), table.end(), out->begin() + 0x7FF0));
    EXPECT_TRUE(std::equal(master->begin(), master->end(), out->begin() + 0x8000));
}

// The run writes the image as it is handed out: the lower half in small pieces from one buffer,
// the master from its own memory, and nothing more once a write has failed.
TEST(BinaryImage, IsHandedOutInSmallPiecesThenTheMasterItself) {
    auto master = std::make_unique<MasterImage>();
    master->fill(0x5A);
    ChannelModeTable table;
    table.fill(kCardNotSet);
    std::vector<std::span<const std::uint8_t>> pieces;
    ASSERT_TRUE(put_binary_image(*master, table, [&](std::span<const std::uint8_t> piece) {
        pieces.push_back(piece);
        return true;
    }));
    ASSERT_EQ(pieces.size(), 9u); // 32 KiB in eight pieces of 4 KiB, then the master
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].size(), 4096u) << "piece " << i;
    }
    EXPECT_EQ(pieces.back().data(), master->data());
    EXPECT_EQ(pieces.back().size(), master->size());

    for (const std::size_t failing : {0u, 3u, 8u}) {
        std::size_t calls = 0;
        EXPECT_FALSE(put_binary_image(
            *master, table, [&](std::span<const std::uint8_t>) { return calls++ != failing; }))
            << "failing piece " << failing;
        EXPECT_EQ(calls, failing + 1) << "failing piece " << failing;
    }
}

} // namespace
} // namespace rezed
