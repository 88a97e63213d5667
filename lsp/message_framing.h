// The byte stream between an editor and rezed-lsp cut into messages: a header
// block with Content-Length, an empty line, then that many bytes of JSON.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rezed::lsp {

// One step of the stream: a message's content, or a header that could not be taken.
struct Frame {
    enum class Kind { message, bad_header, too_long };
    Kind kind;
    std::string content; // message: the JSON text; otherwise what was wrong
};

// Cuts the bytes fed in into frames. After a bad header or a length past the limit it drops
// bytes up to the next "Content-Length:", where a client's next message begins, so that the
// stream is found again (at worst after one more bad frame, where a dropped message's text
// held those words).
class FrameReader {
  public:
    // The longest content taken; a longer one is refused and skipped.
    static constexpr std::size_t kMaxContentLength = 16 * 1024 * 1024;
    // The longest header block; a longer one is a bad header.
    static constexpr std::size_t kMaxHeaderLength = 64 * 1024;

    // Keeps bytes for the frames they complete.
    void feed(std::string_view bytes);
    // The next complete frame, or nullopt until more bytes are fed.
    std::optional<Frame> next();

  private:
    // Drops bytes up to the next "Content-Length:"; false until one is held.
    bool resynchronise();
    // Parses the header block [0, end); the content length or the problem.
    std::optional<Frame> take_header(std::size_t end);

    std::string buffer_;
    std::size_t start_ = 0;                    // first byte of buffer_ not yet taken
    std::optional<std::size_t> content_length_; // set once a header block is taken
    bool searching_ = false;                   // dropping bytes after a bad header
};

} // namespace rezed::lsp
