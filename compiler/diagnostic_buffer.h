// The compiler's own buffer in front of the stream that its diagnostics go to.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace rezed {

// Holds diagnostics and hands them to the stream in pieces of at most kCapacity bytes. A file
// can report a diagnostic on every one of millions of lines: one stream call for each was most
// of the time of such a run. Whoever writes to the same stream by another way flushes first.
class DiagnosticBuffer {
  public:
    // Bytes held before they go to the stream; also the largest piece handed to it at once.
    static constexpr std::size_t kCapacity = 8 * 1024;

    // A buffer in front of stream (nullptr: everything is dropped).
    explicit DiagnosticBuffer(std::FILE* stream) : stream_(stream) {}
    DiagnosticBuffer(const DiagnosticBuffer&) = delete;
    DiagnosticBuffer& operator=(const DiagnosticBuffer&) = delete;

    // The stream the diagnostics go to.
    std::FILE* stream() const { return stream_; }

    // Where size bytes (at most kCapacity) can be written at the end of what is held; what is
    // held goes to the stream first when they would not fit. take() then keeps them.
    char* room(std::size_t size) {
        if (kCapacity - used_ < size) {
            flush();
        }
        return buffer_ + used_;
    }
    // Keeps what was written into room() up to end.
    void take(const char* end) { used_ = static_cast<std::size_t>(end - buffer_); }

    // Appends text of any length, handing on every buffer it fills.
    void append(std::string_view text);

    // Hands everything held to the stream.
    [[gnu::cold]] void flush();
    // Hands everything held to the stream and drops whatever comes later: the stream is closed.
    void detach();

  private:
    std::FILE* stream_;
    std::size_t used_ = 0;
    char buffer_[kCapacity];
};

} // namespace rezed
