/*
 * Lays out a whole label from scratch, for 0 at construction and later for a number that write()
 * cannot reach by counting up.
 */
#include "compiler/line_label.h"

namespace rezed {

namespace {

constexpr std::size_t kMaxDigits = 20; // 2^64 - 1

} // namespace

static_assert(LineLabel::kMaxHead + kMaxDigits + 2 <= LineLabel::kRoom);

LineLabel::LineLabel(std::string_view head, std::size_t width)
    : head_length_(head.size() < kMaxHead ? head.size() : kMaxHead),
      width_(width < kMaxDigits ? width : kMaxDigits) {
    std::memcpy(text_, head.data(), head_length_);
    // count_up() edits text_ in place, finding the last digit from length_, so a finished label
    // must exist before the first write().
    format(0);
}

void LineLabel::format(std::uint64_t line_number) {
    char digits[kMaxDigits];
    char* first = digits + kMaxDigits;
    std::uint64_t rest = line_number;
    do {
        *--first = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    const auto count = static_cast<std::size_t>(digits + kMaxDigits - first);
    char* out = text_ + head_length_;
    // With width 3, 7 gets two blanks in front, while 1000 gets none and makes the label one
    // column longer.
    for (std::size_t pad = count; pad < width_; ++pad) {
        *out++ = ' ';
    }
    std::memcpy(out, first, count);
    std::memcpy(out + count, kTail.data(), kTail.size());
    length_ = static_cast<std::size_t>(out + count + kTail.size() - text_);
    number_ = line_number;
}

} // namespace rezed
