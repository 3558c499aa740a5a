// The chat's reader of server-sent events: the data of each event, however
// the stream is cut, in time linear in the stream.
#include "aicenter/EventStream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using korlib::aicenter::EventStream;

namespace {

std::vector<std::string> read(const std::vector<std::string> &pieces)
{
    EventStream stream;
    std::vector<std::string> payloads;
    const EventStream::DataHandler take = [&](const std::string &payload) { payloads.push_back(payload); };
    for (const std::string &piece : pieces)
        stream.feed(piece, take);
    stream.finish(take);
    return payloads;
}

} // namespace

TEST(EventStreamTest, EachDataLineIsHandedOnWhereverTheStreamIsCut)
{
    struct Case {
        const char *what;
        std::vector<std::string> pieces;
        std::vector<std::string> payloads;
    };
    const Case cases[] = {
        {"two events in one piece", {"data: {\"a\":1}\n\ndata: [DONE]\n\n"}, {"{\"a\":1}", "[DONE]"}},
        {"an event cut into single bytes", {"d", "a", "t", "a", ":", " ", "x", "y", "\n", "\n"}, {"xy"}},
        {"a line end alone in a piece", {"data: one", "\n", "data: two\n"}, {"one", "two"}},
        {"carriage returns before the line ends", {"data: one\r\n\r\ndata:two\r\n"}, {"one", "two"}},
        {"other fields and comments", {"event: delta\nid: 7\n: keep-alive\ndata: x\n\n"}, {"x"}},
        {"a last line without its end", {"data: one\ndata: tw", "o"}, {"one", "two"}},
        {"nothing but blanks after the field", {"data:   \n"}, {""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read(c.pieces), c.payloads);
    }
}

TEST(EventStreamTest, ALongLineInTinyPiecesCostsItsLengthNotItsSquare)
{
    // Sixteen megabytes in pieces of 64 bytes: searching the whole gathered
    // line again for every piece would look at some 2 TB, minutes of work;
    // read once, it is a few hundredths of a second. The bound lies far
    // from both.
    const std::string line = "data: " + std::string(16 * 1024 * 1024, 'x');
    EventStream stream;
    std::size_t handed = 0;
    const EventStream::DataHandler take = [&](const std::string &payload) { handed = payload.size(); };
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t at = 0; at < line.size(); at += 64)
        stream.feed(std::string_view(line).substr(at, 64), take);
    stream.feed("\n", take);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(handed, line.size() - 6);
}
