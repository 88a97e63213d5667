// An output that is no file to replace: the character device of an EPROM
// programmer, a named pipe, /dev/null or standard output. Such a target cannot
// be written beside and renamed, and has nothing to lose, so it is written in
// place with one checked write loop.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace rezed {

class StreamOutput {
  public:
    // Opens the character device or FIFO called name in the open directory for writing (a FIFO
    // waits for its reader); nullopt when it cannot be opened or is no such stream.
    static std::optional<StreamOutput> open(int directory, const std::string& name);
    // A descriptor the program was started with (standard output, or one that /dev/fd/N names),
    // which the run writes but never closes.
    static StreamOutput inherited(int fd);

    StreamOutput(StreamOutput&& other) noexcept;
    StreamOutput& operator=(StreamOutput&&) = delete;
    StreamOutput(const StreamOutput&) = delete;
    StreamOutput& operator=(const StreamOutput&) = delete;
    ~StreamOutput();

    // Writes all of bytes; false when any of them could not be written.
    bool write(std::span<const std::uint8_t> bytes);
    // Ends the output (closes what open opened); false when any write or the close failed.
    bool commit();

  private:
    StreamOutput(int fd, bool owned);

    int fd_;
    bool owned_;
    bool failed_ = false;
};

} // namespace rezed
