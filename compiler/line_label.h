// The label that begins every diagnostic of one line: a head, the line number and ": ".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace rezed {

// The label of the line last reported, kept so that the next line's is counted up from it: a
// file with a diagnostic on every line then needs no division for its line numbers.
class LineLabel {
  public:
    // Bytes that write() may use at its out, more than the longest label.
    static constexpr std::size_t kRoom = 32;
    // The longest head: kRoom holds it, the 20 digits of 2^64 - 1 and ": ".
    static constexpr std::size_t kMaxHead = 10;

    // Labels of head (cut to kMaxHead bytes), the number right-aligned in at least width
    // columns (blanks before; at most 20) and ": ".
    LineLabel(std::string_view head, std::size_t width);

    // Writes the label of line_number at out, which has kRoom bytes of room; gives its length.
    std::size_t write(char* out, std::uint64_t line_number) {
        const bool next = line_number > number_ && line_number - number_ == 1;
        if (line_number != number_ && !(next && count_up())) {
            format(line_number);
        }
        std::memcpy(out, text_, kRoom);
        return length_;
    }

  private:
    // Raises the label's number by one where it keeps its columns or grows into a blank; false
    // where it would need one more.
    bool count_up() {
        char* digit = text_ + length_ - kTail.size() - 1;
        while (*digit == '9') {
            *digit-- = '0';
        }
        if (digit < text_ + head_length_) {
            return false;
        }
        *digit = *digit == ' ' ? '1' : static_cast<char>(*digit + 1);
        ++number_;
        return true;
    }
    // Writes the label anew; rare where lines follow each other, so kept out of write().
    [[gnu::cold]] void format(std::uint64_t line_number);

    static constexpr std::string_view kTail = ": ";

    std::size_t head_length_;
    std::size_t width_;
    std::uint64_t number_ = 0;
    std::size_t length_ = 0;
    char text_[kRoom] = {};
};

} // namespace rezed
