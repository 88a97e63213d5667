#include "image/config_block.h"
#include "image/master_images.h"

#include "tests/support/compile_fixture.h"
#include "tests/support/expected_block.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

namespace rezed {
namespace {

using Bytes = test::BlockBytes;

TEST(InitMasterImages, WritesTheDefaultsAndNothingElse) {
    test::CompileFixture fixture("QX1ABC.PAR");
    const MasterImages& images = fixture.images();
    const Bytes normal = test::default_block(NormalImage, 0, std::string_view("QX1ABC\0", 7));
    const Bytes solo = test::default_block(SoloImage, 1, std::string_view("QX1ABC\0", 7));
    EXPECT_EQ(0, std::memcmp(images.normal.data(), normal.data(), normal.size()));
    EXPECT_EQ(0, std::memcmp(images.solo.data(), solo.data(), solo.size()));
    // Past the block, both images are exactly as supplied.
    EXPECT_TRUE(
        std::equal(images.normal.begin() + 300, images.normal.end(), NormalImage.begin() + 300));
    EXPECT_TRUE(std::equal(images.solo.begin() + 300, images.solo.end(), SoloImage.begin() + 300));
    for (std::uint8_t entry : images.channel_mode_table) {
        EXPECT_EQ(entry, 0xFF); // no card program chosen yet
    }
}

TEST(InitMasterImages, StartsWithTheNormalBlockCurrent) {
    test::CompileFixture fixture;
    EXPECT_EQ(fixture.block().bytes().data(), fixture.images().normal.data());
    EXPECT_FALSE(solo_image_current(fixture.state()));
    // Identity, not contents: a Solo block copied into the Normal image is still Normal.
    fixture.images().normal = fixture.images().solo;
    EXPECT_FALSE(is_solo_block(fixture.images(), fixture.block()));
    EXPECT_TRUE(is_solo_block(fixture.images(), config_block_of(fixture.images().solo)));
}

TEST(InitMasterImages, TakesTheDefaultCallFromTheFileName) {
    const std::pair<const char*, const char*> cases[] = {
        {"QX1ABC-3.PAR", "QX1ABC\x33"},
        {"NODE.PAR", "NODE  \0"},
        {"C:\\NODE\\QX1ABC.PAR", "C     \0"},
    };
    for (const auto& [name, call] : cases) {
        test::CompileFixture fixture(name);
        EXPECT_EQ(0, std::memcmp(fixture.block_bytes(), call, 7)) << name;
    }
}

// Whatever compiling wrote into the blocks and the mode table, putting them back leaves the
// images exactly as a fresh start under the new name does, the SoloImage's compress byte
// included.
TEST(InitMasterImages, PuttingTheBlocksBackGivesAFreshStart) {
    test::CompileFixture fixture("QX1OLD.PAR");
    MasterImages& images = fixture.images();
    std::fill_n(images.solo.begin(), 300, 0x5A);
    std::fill_n(images.normal.begin(), 300, 0xA5);
    images.channel_mode_table.fill(kCardTerminal);
    const ConfigBlock current = reinit_master_images(images, "QX1NEW.PAR");
    const auto fresh = std::make_unique<MasterImages>();
    init_master_images(*fresh, "QX1NEW.PAR");
    EXPECT_EQ(images.solo, fresh->solo);
    EXPECT_EQ(images.normal, fresh->normal);
    EXPECT_EQ(images.channel_mode_table, fresh->channel_mode_table);
    EXPECT_EQ(current.bytes().data(), images.normal.data());
}

TEST(ConfigBlockView, StoresEachWordInTheMastersByteOrder) {
    Bytes bytes{};
    const ConfigBlock block(bytes);
    block.set_sysop_number(0x0102);
    block.set_io_bits(0x8001);
    block.set_channel_flags(1, 0x5002);
    block.set_channel_baud(1, 0x0480);
    EXPECT_EQ(bytes[10], 0x01); // sysop_number high byte first
    EXPECT_EQ(bytes[11], 0x02);
    EXPECT_EQ(bytes[12], 0x80); // io_bits high byte first
    EXPECT_EQ(bytes[13], 0x01);
    EXPECT_EQ(bytes[58], 0x02); // channel_flags[1] low byte first
    EXPECT_EQ(bytes[59], 0x50);
    EXPECT_EQ(bytes[90], 0x04); // channel_baud[1] high byte first
    EXPECT_EQ(bytes[91], 0x80);
    block.link(19).set_route(0x83);
    block.link(19).set_link_param(0x86);
    EXPECT_EQ(bytes[120 + 9 * 19 + 7], 0x83); // route of the last row
    EXPECT_EQ(bytes[299], 0x86);              // its link_param ends the block
}

} // namespace
} // namespace rezed
