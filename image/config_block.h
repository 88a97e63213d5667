// The configuration block: the 300 bytes at the start of a master image that
// the master copies into its working memory at a cold start. One view type
// names every field; the offsets below are the master's, so they never move.
#pragma once

#include "image/call_field.h"
#include "image/config_fields.h"
#include "platform/byte_order.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace rezed {

namespace link_offset {
inline constexpr std::size_t call = 0;
inline constexpr std::size_t route = 7;
inline constexpr std::size_t link_param = 8;
} // namespace link_offset

// A route with this bit set names a link row (via that station), not a port.
inline constexpr std::uint8_t kRouteViaRow = 0x80;
// channel_flags bit 15: the channel is not defined.
inline constexpr std::uint16_t kChannelUndefined = 0x8000;

// One row of the link table, in place.
class LinkEntry {
  public:
    explicit LinkEntry(std::span<std::uint8_t, kLinkEntrySize> bytes) : bytes_(bytes) {}
    // The neighbour's call; a first byte 0 marks a free row.
    CallFieldRef call() const { return bytes_.subspan<link_offset::call, kCallFieldSize>(); }
    // Whether nothing was entered in this row yet.
    bool is_free() const { return bytes_[link_offset::call] == 0; }
    // Port 0 to 15, or kRouteViaRow + the row of the via station.
    std::uint8_t route() const { return bytes_[link_offset::route]; }
    void set_route(std::uint8_t v) const { bytes_[link_offset::route] = v; }
    // Code of the link-parameter character; 0 for none.
    std::uint8_t link_param() const { return bytes_[link_offset::link_param]; }
    void set_link_param(std::uint8_t v) const { bytes_[link_offset::link_param] = v; }

  private:
    std::span<std::uint8_t, kLinkEntrySize> bytes_;
};

// The configuration block of one master image, in place.
class ConfigBlock {
  public:
    explicit ConfigBlock(std::span<std::uint8_t, kConfigBlockSize> bytes) : bytes_(bytes) {}

    // The 300 bytes themselves; two views are the same block when these agree.
    std::span<std::uint8_t, kConfigBlockSize> bytes() const { return bytes_; }

    CallFieldRef mycall() const { return call_at(config_offset::mycall); }
    std::uint8_t ssid_low() const { return bytes_[config_offset::ssid_low]; }
    void set_ssid_low(std::uint8_t v) const { bytes_[config_offset::ssid_low] = v; }
    std::uint8_t ssid_high() const { return bytes_[config_offset::ssid_high]; }
    void set_ssid_high(std::uint8_t v) const { bytes_[config_offset::ssid_high] = v; }
    std::uint16_t sysop_number() const { return load16(FieldId::sysop_number, 0); }
    void set_sysop_number(std::uint16_t v) const { store16(FieldId::sysop_number, 0, v); }
    std::uint16_t io_bits() const { return load16(FieldId::io_bits, 0); }
    void set_io_bits(std::uint16_t v) const { store16(FieldId::io_bits, 0, v); }
    std::uint8_t compress() const { return bytes_[config_offset::compress]; }
    void set_compress(std::uint8_t v) const { bytes_[config_offset::compress] = v; }
    std::uint8_t infobox_timeout() const { return bytes_[config_offset::infobox_timeout]; }
    void set_infobox_timeout(std::uint8_t v) const { bytes_[config_offset::infobox_timeout] = v; }
    // Master clock in MHz / 4 (1 to 4); 0 = undefined.
    std::uint8_t master_speed() const { return bytes_[config_offset::master_speed]; }
    void set_master_speed(std::uint8_t v) const { bytes_[config_offset::master_speed] = v; }
    CallFieldRef mail_call() const { return call_at(config_offset::mail_call); }

    std::uint8_t channel_ssid(std::size_t ch) const {
        return bytes_[config_offset::channel_ssid + ch];
    }
    void set_channel_ssid(std::size_t ch, std::uint8_t v) const {
        bytes_[config_offset::channel_ssid + ch] = v;
    }
    std::uint8_t channel_txd(std::size_t ch) const {
        return bytes_[config_offset::channel_txd + ch];
    }
    void set_channel_txd(std::size_t ch, std::uint8_t v) const {
        bytes_[config_offset::channel_txd + ch] = v;
    }
    std::uint16_t channel_flags(std::size_t ch) const { return load16(FieldId::channel_flags, ch); }
    void set_channel_flags(std::size_t ch, std::uint16_t v) const {
        store16(FieldId::channel_flags, ch, v);
    }
    // Baud rate in hundreds (3 to 1152); 0 = channel not defined.
    std::uint16_t channel_baud(std::size_t ch) const { return load16(FieldId::channel_baud, ch); }
    void set_channel_baud(std::size_t ch, std::uint16_t v) const {
        store16(FieldId::channel_baud, ch, v);
    }

    LinkEntry link(std::size_t row) const {
        return LinkEntry(
            bytes_.subspan(config_offset::links + kLinkEntrySize * row).first<kLinkEntrySize>());
    }

  private:
    std::uint8_t* at(std::size_t offset) const { return bytes_.data() + offset; }
    // Value i of a 16-bit field, in the byte order its row gives.
    std::uint16_t load16(FieldId id, std::size_t i) const {
        const ConfigField& field = config_field(id);
        const std::uint8_t* p = at(field.offset + field.width * i);
        return field.order == FieldOrder::low_first ? load_le16(p) : load_be16(p);
    }
    void store16(FieldId id, std::size_t i, std::uint16_t v) const {
        const ConfigField& field = config_field(id);
        std::uint8_t* p = at(field.offset + field.width * i);
        field.order == FieldOrder::low_first ? store_le16(p, v) : store_be16(p, v);
    }
    CallFieldRef call_at(std::size_t offset) const {
        return bytes_.subspan(offset).first<kCallFieldSize>();
    }

    std::span<std::uint8_t, kConfigBlockSize> bytes_;
};

// Writes the defaults that every block gets before the first line; the call
// comes from the parameter file's name. Bytes it does not name keep the
// supplied image's contents.
void init_config_block(ConfigBlock block, const char* parameter_file_name);

} // namespace rezed
