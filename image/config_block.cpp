/*
 * Resets a block in place, through its view, to the state the parameter lines start from.
 */
#include "image/config_block.h"

#include "image/config_limits.h"

namespace rezed {

void init_config_block(ConfigBlock block, const char* parameter_file_name) {
    // Reading stops at the dot: "node1.par" stores NODE1, one blank and SSID byte 0.
    parse_call(parameter_file_name, block.mycall());
    block.set_ssid_low(0);
    block.set_ssid_high(kMaxSsid);
    block.mail_call()[0] = 0;
    block.set_io_bits(0);
    block.set_infobox_timeout(0);
    block.set_master_speed(0);
    block.set_compress(0);
    for (std::size_t ch = 0; ch < kChannelCount; ++ch) {
        block.set_channel_txd(ch, kDefaultTxDelay);
        block.set_channel_flags(ch, kChannelUndefined);
        block.set_channel_baud(ch, 0);
    }
    for (std::size_t row = 0; row < kLinkRowCount; ++row) {
        // This zero alone makes is_free() true; the row's other bytes stay as supplied.
        block.link(row).call()[0] = 0;
    }
}

} // namespace rezed
