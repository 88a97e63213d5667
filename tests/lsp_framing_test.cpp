// The byte stream between editor and server cut into messages, and the stream found again
// after a header it cannot take.

#include "lsp/message_framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rezed::lsp {
namespace {

// Every frame the reader gives for bytes fed in pieces of at most step bytes, as "KIND:content".
std::vector<std::string> frames_of(const std::string& bytes, std::size_t step) {
    FrameReader reader;
    std::vector<std::string> frames;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        reader.feed(std::string_view(bytes).substr(at, step));
        while (std::optional<Frame> frame = reader.next()) {
            const char* kind = frame->kind == Frame::Kind::message      ? "message"
                               : frame->kind == Frame::Kind::bad_header ? "bad header"
                                                                        : "too long";
            frames.push_back(std::string(kind) + ":" + frame->content);
        }
    }
    return frames;
}

struct StreamCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> frames;
};

TEST(LspFraming, CutsEveryStreamIntoItsFramesWhateverThePiecesItArrivesIn) {
    const std::vector<StreamCase> cases = {
        {"two messages", "Content-Length: 2\r\n\r\n{}Content-Length: 4\r\n\r\nnull",
         {"message:{}", "message:null"}},
        {"Content-Type and any case", "content-type: application/vscode-jsonrpc; charset=utf-8\r\n"
                                      "CONTENT-LENGTH:3\r\n\r\n[1]",
         {"message:[1]"}},
        {"bare line feeds", "Content-Length: 2\n\n{}", {"message:{}"}},
        {"an empty content", "Content-Length: 0\r\n\r\nContent-Length: 1\r\n\r\n1",
         {"message:", "message:1"}},
        {"no Content-Length, then the stream again",
         "Content-Type: x\r\n\r\n{\"a\":1}Content-Length: 2\r\n\r\n{}",
         {"bad header:a header without Content-Length", "message:{}"}},
        {"the words of a header inside the message dropped",
         "Content-Type: x\r\n\r\n{\"text\":\"Content-Length is\"}Content-Length: 2\r\n\r\n{}",
         {"bad header:a header without Content-Length", "message:{}"}},
        {"a length that is no number", "Content-Length: 1e3\r\n\r\nxyz\r\nContent-Length: 2\r\n\r\n{}",
         {"bad header:Content-Length is not one decimal number", "message:{}"}},
        {"two lengths that differ", "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}\r\n"
                                    "Content-Length: 2\r\n\r\n[]",
         {"bad header:Content-Length is not one decimal number", "message:[]"}},
        {"a line without colon", "Content-Length 2\r\n\r\n{}\nContent-Length: 2\r\n\r\n[]",
         {"bad header:a header line without a colon", "message:[]"}},
        {"one byte past 16 MiB", "Content-Length: 16777217\r\n\r\n{}\r\nContent-Length: 2\r\n\r\n[]",
         {"too long:Content-Length is past 16 MiB", "message:[]"}},
        {"a length past any number",
         "Content-Length: 99999999999999999999999999\r\n\r\nContent-Length: 2\r\n\r\n[]",
         {"too long:Content-Length is past 16 MiB", "message:[]"}},
    };
    for (const StreamCase& c : cases) {
        for (const std::size_t step : {c.bytes.size(), std::size_t{1}, std::size_t{7}}) {
            EXPECT_EQ(frames_of(c.bytes, step), c.frames) << c.name << ", pieces of " << step;
        }
    }
}

TEST(LspFraming, TakesExactly16MiBAndWaitsForTheWholeContent) {
    const std::string content(FrameReader::kMaxContentLength, ' ');
    FrameReader reader;
    reader.feed("Content-Length: 16777216\r\n\r\n");
    reader.feed(std::string_view(content).substr(1));
    EXPECT_FALSE(reader.next()) << "one byte is still missing";
    reader.feed(" ");
    const std::optional<Frame> frame = reader.next();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->kind, Frame::Kind::message);
    EXPECT_EQ(frame->content.size(), content.size());
}

TEST(LspFraming, AHeaderThatNeverEndsIsRefusedOnceItPasses64KiB) {
    FrameReader reader;
    reader.feed(std::string(FrameReader::kMaxHeaderLength - 1, 'x'));
    EXPECT_FALSE(reader.next()) << "the header may still end";
    reader.feed("xx\nContent-Length: 2\r\n\r\n{}");
    const std::optional<Frame> refused = reader.next();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind, Frame::Kind::bad_header);
    const std::optional<Frame> next = reader.next();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->content, "{}");
}

} // namespace
} // namespace rezed::lsp
