/*
 * Cuts a byte stream into JSON contents by their Content-Length. feed appends to buffer_, and next
 * works from start_ through up to three stages: the search after a bad header, the wait for an
 * announced content, and the reading of a header block. searching_ and content_length_ carry the
 * stage from one call to the next, so a frame may arrive in pieces of any size. After a feed, next
 * is to be called until it gives nullopt, since one feed can complete several frames.
 */
#include "lsp/message_framing.h"

#include "platform/ascii.h"

#include <limits>

namespace rezed::lsp {

namespace {

constexpr std::string_view kContentLength = "content-length";

// Whether text begins with the lower-case word, in any case.
bool starts_with_word(std::string_view text, std::string_view lower_word) {
    if (text.size() < lower_word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < lower_word.size(); ++i) {
        if (to_lower_ascii(text[i]) != lower_word[i]) {
            return false;
        }
    }
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Decimal digits only; nullopt for anything else or a value past max.
std::optional<std::size_t> length_value(std::string_view text, std::size_t max) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::size_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const std::size_t digit = static_cast<std::size_t>(c - '0');
        // Tested before the multiplication, so value neither overflows nor passes max. With max
        // 16777216 and the text 16777217, value is 1677721 at the last digit 7 and (16777216 - 7)
        // / 10 is 1677720, so the result is max + 1, which take_header reports as too_long and not
        // as bad_header.
        if (value > (max - digit) / 10) {
            return max + 1; // past the limit, whatever follows
        }
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

void FrameReader::feed(std::string_view bytes) {
    // What was taken is dropped once it is the larger part, so the buffer stays near one frame.
    if (start_ > 0 && start_ >= buffer_.size() - start_) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    buffer_.append(bytes);
}

bool FrameReader::resynchronise() {
    const std::string_view held = std::string_view(buffer_).substr(start_);
    for (std::size_t at = 0; at < held.size(); ++at) {
        if (to_lower_ascii(held[at]) != kContentLength.front()) {
            continue;
        }
        std::size_t colon = at + kContentLength.size();
        while (colon < held.size() && (held[colon] == ' ' || held[colon] == '\t')) {
            ++colon;
        }
        // Of "xxConte" start_ moves to the C and searching_ stays set; the next call tests the
        // bytes again from there.
        if (colon >= held.size()) {
            start_ += at; // too few bytes to tell: kept for the next feed
            return false;
        }
        if (starts_with_word(held.substr(at), kContentLength) && held[colon] == ':') {
            start_ += at;
            searching_ = false;
            return true;
        }
    }
    start_ = buffer_.size();
    return false;
}

std::optional<Frame> FrameReader::take_header(std::size_t end) {
    std::string_view block = std::string_view(buffer_).substr(start_, end - start_);
    std::optional<std::size_t> length;
    while (!block.empty()) {
        const std::size_t line_end = block.find('\n');
        const std::string_view line = block.substr(0, line_end);
        block = line_end == std::string_view::npos ? "" : block.substr(line_end + 1);
        if (trimmed(line).empty()) {
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            return Frame{Frame::Kind::bad_header, "a header line without a colon"};
        }
        const std::string_view name = trimmed(line.substr(0, colon));
        if (name.size() != kContentLength.size() || !starts_with_word(name, kContentLength)) {
            continue; // Content-Type and any other field: the content is UTF-8 JSON whatever it says
        }
        const std::optional<std::size_t> value =
            length_value(trimmed(line.substr(colon + 1)), kMaxContentLength);
        // The same length given twice passes; two lengths that differ would leave the end of the
        // content undecided.
        if (!value || (length && *length != *value)) {
            return Frame{Frame::Kind::bad_header, "Content-Length is not one decimal number"};
        }
        length = value;
    }
    if (!length) {
        return Frame{Frame::Kind::bad_header, "a header without Content-Length"};
    }
    if (*length > kMaxContentLength) {
        return Frame{Frame::Kind::too_long, "Content-Length is past 16 MiB"};
    }
    content_length_ = length;
    return std::nullopt;
}

std::optional<Frame> FrameReader::next() {
    for (;;) {
        if (searching_ && !resynchronise()) {
            return std::nullopt;
        }
        if (content_length_) {
            if (buffer_.size() - start_ < *content_length_) {
                return std::nullopt;
            }
            Frame frame{Frame::Kind::message, buffer_.substr(start_, *content_length_)};
            start_ += *content_length_;
            content_length_.reset();
            return frame;
        }
        const std::string_view held = std::string_view(buffer_).substr(start_);
        // The empty line that ends the header: CR LF as the protocol has it, or a bare LF.
        std::size_t end = held.find("\n\r\n");
        // end is the LF of the last header line, blank the bytes from it to the content. In
        // "Content-Length: 2", CR LF, CR LF, "{}" that LF is byte 18, so the content starts at 18
        // + 3 = 21.
        std::size_t blank = 3;
        if (const std::size_t bare = held.find("\n\n"); bare < end) {
            end = bare;
            blank = 2;
        }
        if (end == std::string_view::npos || end >= kMaxHeaderLength) {
            if (held.size() < kMaxHeaderLength) {
                return std::nullopt;
            }
            start_ += std::min(held.size(), kMaxHeaderLength);
            searching_ = true;
            return Frame{Frame::Kind::bad_header, "a header block past 64 KiB"};
        }
        // take_header reads from start_, so start_ moves only afterwards. It moves for a bad
        // header too, and the search then begins behind that header.
        std::optional<Frame> problem = take_header(start_ + end + 1);
        start_ += end + blank;
        if (problem) {
            searching_ = true;
            return problem;
        }
    }
}

} // namespace rezed::lsp
