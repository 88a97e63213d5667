#include "compiler/diagnostic_buffer.h"

#include "platform/console.h"

#include <cstring>

namespace rezed {

// A stream with a full buffer writes the same bytes at the same points whether it gets them
// one diagnostic or one piece at a time, as long as no piece is as large as its buffer: the
// console's writes, and what they put between other output, stay where they were.
static_assert(DiagnosticBuffer::kCapacity < kConsoleBufferSize);

void DiagnosticBuffer::flush() {
    if (used_ > 0 && stream_ != nullptr) {
        std::fwrite(buffer_, 1, used_, stream_);
    }
    used_ = 0;
}

void DiagnosticBuffer::detach() {
    flush();
    stream_ = nullptr;
}

void DiagnosticBuffer::append(std::string_view text) {
    while (text.size() > kCapacity - used_) {
        const std::size_t part = kCapacity - used_;
        std::memcpy(buffer_ + used_, text.data(), part);
        used_ = kCapacity;
        text.remove_prefix(part);
        flush();
    }
    std::memcpy(buffer_ + used_, text.data(), text.size());
    used_ += text.size();
}

} // namespace rezed
