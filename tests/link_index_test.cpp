#include "compiler/link_index.h"

#include "image/master_images.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rezed {
namespace {

CallField call_of(const std::string& six) {
    CallField call{};
    for (std::size_t i = 0; i < kCallCharacters; ++i) {
        call[i] = static_cast<std::uint8_t>(i < six.size() ? six[i] : ' ');
    }
    return call;
}

std::uint64_t key(const std::string& six) {
    return LinkIndex::key_of(call_of(six));
}

TEST(LinkIndex, FindsTheRowsOfACallAndTheFreeRows) {
    auto images = std::make_unique<MasterImages>();
    const ConfigBlock block = init_master_images(*images, "QX1ABC.PAR");
    LinkIndex index;
    index.follow(block);
    EXPECT_EQ(index.free_rows(19), 0x7FFFFu);
    index.enter(0, key("QX2ABC"));
    index.enter(3, key("QX2ABC"));
    index.enter(1, key("QX3DEF"));
    EXPECT_EQ(index.rows_with(key("QX2ABC"), 20), 0b1001u);
    EXPECT_EQ(index.rows_with(key("QX2ABC"), 3), 0b0001u); // rows 0 to 2 only
    EXPECT_EQ(index.rows_with(key("QX3DEF"), 20), 0b0010u);
    EXPECT_EQ(index.rows_with(key("QX9ZZZ"), 20), 0u);
    EXPECT_EQ(index.free_rows(5), 0b10100u);

    // A row written with another call no longer holds the old one; calls come and go without
    // end, and the index still answers.
    for (int i = 0; i < 200; ++i) {
        index.enter(3, key("QX" + std::to_string(1000 + i)));
    }
    EXPECT_EQ(index.rows_with(key("QX2ABC"), 20), 0b0001u);
    EXPECT_EQ(index.rows_with(key("QX1199"), 20), 0b1000u);
    EXPECT_EQ(index.rows_with(key("QX1198"), 20), 0u);
    EXPECT_EQ(index.rows_with(key("QX3DEF"), 20), 0b0010u);
}

// The index reads the table of the block it is given: rows written before it followed it count.
TEST(LinkIndex, FollowsTheBlockItIsGiven) {
    auto images = std::make_unique<MasterImages>();
    const ConfigBlock normal = init_master_images(*images, "QX1ABC.PAR");
    const ConfigBlock solo = config_block_of(images->solo);
    copy_call(solo.link(2).call(), call_of("QX4GHI"));
    solo.link(2).call()[kCallSsidByte] = 0x33; // the SSID is no part of the key
    LinkIndex index;
    index.follow(normal);
    index.enter(0, key("QX2ABC"));
    index.follow(solo);
    EXPECT_EQ(index.rows_with(key("QX2ABC"), 20), 0u);
    EXPECT_EQ(index.rows_with(key("QX4GHI"), 20), 0b100u);
    EXPECT_EQ(index.free_rows(4), 0b1011u);
}

// Three calls whose search begins at the index's last slot, so that the second and third are
// found only after the search has wrapped round to the first slots, and a fourth whose own slot
// is the first, which the wrapped search has taken; a fifth of the last slot is in no row. The
// calls are looked for under the index's own hash, so the case holds whatever the hash.
TEST(LinkIndex, FindsCallsThatShareASlot) {
    std::vector<std::string> last_slot;
    std::string first_slot;
    for (char a = 'A'; a <= 'Z' && (last_slot.size() < 4 || first_slot.empty()); ++a) {
        for (char b = 'A'; b <= 'Z'; ++b) {
            for (char c = 'A'; c <= 'Z'; ++c) {
                const std::string call = std::string("QX1") + a + b + c;
                const std::size_t home = LinkIndex::home_slot(key(call));
                if (home == LinkIndex::kSlots - 1 && last_slot.size() < 4) {
                    last_slot.push_back(call);
                } else if (home == 0 && first_slot.empty()) {
                    first_slot = call;
                }
            }
        }
    }
    ASSERT_EQ(last_slot.size(), 4u);
    ASSERT_FALSE(first_slot.empty());
    auto images = std::make_unique<MasterImages>();
    LinkIndex index;
    index.follow(init_master_images(*images, "QX1ABC.PAR"));
    const std::string calls[] = {last_slot[0], last_slot[1], last_slot[2], first_slot};
    for (std::size_t row = 0; row < std::size(calls); ++row) {
        index.enter(row, key(calls[row]));
    }
    for (std::size_t row = 0; row < std::size(calls); ++row) {
        EXPECT_EQ(index.rows_with(key(calls[row]), 20), std::uint32_t{1} << row) << calls[row];
    }
    EXPECT_EQ(index.rows_with(key(last_slot[3]), 20), 0u); // the same slot, in no row
}

} // namespace
} // namespace rezed
