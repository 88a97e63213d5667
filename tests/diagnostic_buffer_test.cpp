/*
 * Checks how DiagnosticBuffer gathers text and passes it to a stdio stream. PieceStream stands in
 * for the stream and keeps the size and order of each write, so the tests can tell when bytes were
 * handed on as well as which ones. Text enters through append, or through room followed by take,
 * and the checks before a flush show what an overfull buffer had to pass on by itself. Detaching
 * ends the link to the stream.
 */
#include "compiler/diagnostic_buffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace rezed {
namespace {

constexpr std::size_t kCapacity = DiagnosticBuffer::kCapacity;

// An unbuffered stream that keeps every piece handed to it, as it came.
class PieceStream {
  public:
    // The stream is unbuffered so that stdio neither joins nor delays writes, which would hide the
    // sizes under test. The object's own address is the cookie, so it must stay where it is; a
    // copy would also close the same stream twice.
    PieceStream() {
        cookie_io_functions_t calls{};
        calls.write = [](void* self, const char* data, std::size_t size) -> ssize_t {
            static_cast<PieceStream*>(self)->pieces.emplace_back(data, size);
            return static_cast<ssize_t>(size);
        };
        stream = fopencookie(this, "w", calls);
        std::setvbuf(stream, nullptr, _IONBF, 0);
    }
    ~PieceStream() { std::fclose(stream); }
    PieceStream(const PieceStream&) = delete;
    PieceStream& operator=(const PieceStream&) = delete;

    std::string all() const {
        std::string text;
        for (const std::string& piece : pieces) {
            text += piece;
        }
        return text;
    }
    std::vector<std::size_t> sizes() const {
        std::vector<std::size_t> sizes;
        for (const std::string& piece : pieces) {
            sizes.push_back(piece.size());
        }
        return sizes;
    }

    std::FILE* stream;
    std::vector<std::string> pieces;
};

// Text whose every byte tells where it stood.
std::string numbered_text(std::size_t size, char first = 'a') {
    // The pattern repeats after 23 bytes: starting from 'a', byte 22 is 'w' and byte 23 is 'a'
    // again.
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; ++i) {
        text[i] = static_cast<char>(first + i % 23);
    }
    return text;
}

// The stream gets whole buffers, in order, and only once the next byte does not fit; nothing
// is handed on in a piece larger than the buffer, however long the text.
TEST(DiagnosticBuffer, HandsOnWholeBuffersOnlyWhenTheNextByteDoesNotFit) {
    struct Case {
        const char* what;
        std::vector<std::size_t> appends;
        std::vector<std::size_t> handed_before_flush;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one short text", {20}, {}},
        {"texts that fill the buffer exactly", {kCapacity - 20, 20}, {}},
        {"one byte past a full buffer", {kCapacity - 20, 20, 1}, {kCapacity}},
        {"a text across the end of the buffer", {kCapacity - 20, 30}, {kCapacity}},
        {"one text of exactly the buffer", {kCapacity}, {}},
        {"a text longer than three buffers",
         {10, 3 * kCapacity + 5},
         {kCapacity, kCapacity, kCapacity}},
    };
    for (const Case& c : cases) {
        PieceStream out;
        DiagnosticBuffer buffer(out.stream);
        std::string expected;
        for (const std::size_t size : c.appends) {
            // The starting letter follows the total so far, from 'a' to 'e'; after 23 bytes it
            // would be 'd', as 23 % 5 is 3.
            const std::string text =
                numbered_text(size, static_cast<char>('a' + expected.size() % 5));
            buffer.append(text);
            expected += text;
        }
        // Must be read before the flush, which hands on the remainder too. In the last case 3 *
        // kCapacity + 15 bytes went in, so three full pieces are out and 15 bytes are still held.
        EXPECT_EQ(out.sizes(), c.handed_before_flush) << c.what;
        buffer.flush();
        EXPECT_EQ(out.all(), expected) << c.what;
        for (const std::size_t size : out.sizes()) {
            EXPECT_LE(size, kCapacity) << c.what;
        }
        buffer.flush();
        EXPECT_EQ(out.all(), expected) << c.what << ": a second flush hands on nothing more";
    }
}

TEST(DiagnosticBuffer, RoomThatDoesNotFitHandsOnWhatIsHeldFirst) {
    PieceStream out;
    DiagnosticBuffer buffer(out.stream);
    const std::string held = numbered_text(kCapacity - 8);
    buffer.append(held);
    char* at = buffer.room(8); // fits exactly
    std::memcpy(at, "12345678", 8);
    buffer.take(at + 8);
    EXPECT_TRUE(out.pieces.empty());
    // The buffer is full now, so asking for 9 bytes empties it first. The pointer has to be taken
    // anew from this call, and take then gets the end of what was really written.
    at = buffer.room(9);
    EXPECT_EQ(out.all(), held + "12345678");
    std::memcpy(at, "abc", 3);
    buffer.take(at + 3); // less than the room asked for
    buffer.flush();
    EXPECT_EQ(out.all(), held + "12345678abc");
}

TEST(DiagnosticBuffer, DetachHandsOnWhatIsHeldAndDropsTheRest) {
    PieceStream out;
    DiagnosticBuffer buffer(out.stream);
    buffer.append("\nLine   1: syntax error");
    buffer.detach();
    EXPECT_EQ(out.all(), "\nLine   1: syntax error");
    EXPECT_EQ(buffer.stream(), nullptr);
    // Twice the capacity makes the buffer overflow with no stream behind it, so both the overflow
    // and the flush after it must drop the text.
    buffer.append(numbered_text(2 * kCapacity));
    buffer.flush();
    EXPECT_EQ(out.all(), "\nLine   1: syntax error");
}

} // namespace
} // namespace rezed
