// The reader of a Redis server's replies, fed what a sound server sends
// and what a hostile one might: it keeps the lines a reply holds, refuses a
// declared size past the caps before it keeps anything, and comes to the
// same end whether the bytes come at once or one at a time.
#include "drivers/RedisReplyReader.h"
#include "drivers/ResultBounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korlib::drivers::CutValueMark;
using korlib::drivers::MaxRowBytes;
using korlib::drivers::MaxValueBytes;
using korlib::drivers::RedisReplyReader;
using State = RedisReplyReader::State;

namespace {

// Lines and Error both expect State::Done and differ in isError(); TooLarge and Unreadable both
// expect State::Failed and differ in tooLarge() and the failure text; Unfinished expects
// State::More.
enum class Ends { Lines, Error, TooLarge, Unreadable, Unfinished };

struct Case {
    const char *what;
    std::string bytes;
    Ends ends;
    std::vector<std::string> lines; // Lines: the lines; Error: its text
    // Zero keeps all the lines in these cases. With 2, an array of four still ends Done and is
    // consumed whole, but only "a" and "b" are kept.
    std::uint64_t maxLines = 0;
};

std::string repeated(const std::string &part, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

// Feeds bytes in pieces of step (0: all at once) while the reader wants more.
State feedIn(RedisReplyReader &reader, const std::string &bytes, std::size_t step, std::size_t &consumed)
{
    consumed = 0;
    State state = State::More;
    for (std::size_t at = 0; at < bytes.size() && state == State::More;) {
        // The last piece is shortened to what remains: with step 7, the five bytes of "+OK\r\n" go
        // in as one piece of 5.
        const std::size_t size = step ? std::min(step, bytes.size() - at) : bytes.size() - at;
        std::size_t used = 0;
        state = reader.feed(bytes.data() + at, size, used);
        // The sum takes what the reader used, while the position moves by the whole piece. Bytes
        // left unread are not offered again, so a reader that skips some leaves consumed short of
        // the reply's size.
        consumed += used;
        at += size;
    }
    return state;
}

} // namespace

TEST(RedisReplyReader, KeepsWhatASoundReplyHoldsAndRefusesWhatAHostileOneDeclares)
{
    // A nil reply gives one empty line, an empty array none. An element takes at least three
    // bytes, as in "+\r\n", so MaxRowBytes / 3 + 1 of them cannot fit in MaxRowBytes. The NUL case
    // passes its length because a plain literal would end at the NUL.
    const Case cases[] = {
        {"a status", "+OK\r\n", Ends::Lines, {"OK"}},
        {"an error", "-ERR unknown command\r\n", Ends::Error, {"ERR unknown command"}},
        {"a number", ":-42\r\n", Ends::Lines, {"-42"}},
        {"a text", "$5\r\nhello\r\n", Ends::Lines, {"hello"}},
        {"an empty text", "$0\r\n\r\n", Ends::Lines, {""}},
        {"a text holding line ends", "$4\r\n\r\n\r\n\r\n", Ends::Lines, {"\r\n\r\n"}},
        {"nil", "$-1\r\n", Ends::Lines, {""}},
        {"a nil array", "*-1\r\n", Ends::Lines, {""}},
        {"an empty array", "*0\r\n", Ends::Lines, {}},
        {"nested arrays, flattened", "*3\r\n$1\r\na\r\n:2\r\n*2\r\n+c\r\n*0\r\n", Ends::Lines, {"a", "2", "c"}},
        {"an error inside an array is left out", "*2\r\n-ERR x\r\n+ok\r\n", Ends::Lines, {"ok"}},
        {"a lone CR inside a status", "+a\rb\r\n", Ends::Lines, {"a\rb"}},
        {"lines past the limit dropped", "*4\r\n+a\r\n+b\r\n+c\r\n+d\r\n", Ends::Lines, {"a", "b"}, 2},
        {"arrays nested 16 deep", repeated("*1\r\n", 16) + ":1\r\n", Ends::Lines, {"1"}},
        {"half a reply", "*3\r\n$1\r\na\r\n", Ends::Unfinished, {}},
        {"a length below nil", "$-2\r\n", Ends::Unreadable, {}},
        {"a length that is no number", "$12a\r\n", Ends::Unreadable, {}},
        {"a count that is no number", "*\r\n", Ends::Unreadable, {}},
        {"a number that is none", ":12x\r\n", Ends::Unreadable, {}},
        {"a number past 64 bits", ":99999999999999999999\r\n", Ends::Unreadable, {}},
        {"a length line without end", "$" + std::string(40, '1'), Ends::Unreadable, {}},
        {"a text longer than it said", "$3\r\nabcd\r\n", Ends::Unreadable, {}},
        {"an unknown kind", "?x\r\n", Ends::Unreadable, {}},
        {"a NUL for a kind", std::string("\0\r\n", 3), Ends::Unreadable, {}},
        {"arrays nested 17 deep", repeated("*1\r\n", 17) + ":1\r\n", Ends::Unreadable, {}},
        {"a text of 500 MB declared", "$500000000\r\nvvvv", Ends::TooLarge, {}},
        {"a text one byte past a reply's cap", "$" + std::to_string(MaxRowBytes + 1) + "\r\n", Ends::TooLarge, {}},
        {"an array of two billion declared", "*2000000000\r\n$1\r\nx\r\n", Ends::TooLarge, {}},
        {"an array more than a reply could bring", "*" + std::to_string(MaxRowBytes / 3 + 1) + "\r\n",
         Ends::TooLarge, {}},
    };
    for (const Case &c : cases) {
        // Step 1 parts every CR from its LF; step 7 puts the breaks at other places, inside
        // lengths and texts alike.
        for (const std::size_t step : {std::size_t(0), std::size_t(1), std::size_t(7)}) {
            SCOPED_TRACE(std::string(c.what) + ", fed " + (step ? std::to_string(step) + " at a time" : "at once"));
            // A reader carries its state from feed to feed, so each way of feeding starts with a
            // new one.
            RedisReplyReader reader(c.maxLines);
            std::size_t consumed = 0;
            const State state = feedIn(reader, c.bytes, step, consumed);
            switch (c.ends) {
            case Ends::Lines:
            case Ends::Error:
                ASSERT_EQ(state, State::Done) << reader.failure();
                // Done must come exactly with the reply's last byte, however the pieces fell.
                EXPECT_EQ(consumed, c.bytes.size());
                EXPECT_EQ(reader.isError(), c.ends == Ends::Error);
                // An error's text is read through lines() too, without its leading '-'.
                EXPECT_EQ(reader.lines(), c.lines);
                break;
            case Ends::TooLarge:
            case Ends::Unreadable:
                ASSERT_EQ(state, State::Failed);
                EXPECT_EQ(reader.tooLarge(), c.ends == Ends::TooLarge) << reader.failure();
                EXPECT_NE(reader.failure().find(c.ends == Ends::TooLarge ? "larger than 32 MB" : "cannot be read"),
                          std::string::npos)
                    << reader.failure();
                // This holds even where an element follows the refused header in the same feed, as
                // "x" does after the array of two billion.
                EXPECT_TRUE(reader.lines().empty());
                break;
            // Lines are not checked here, since the element "a" has already arrived whole.
            case Ends::Unfinished: EXPECT_EQ(state, State::More); break;
            }
        }
    }
}

TEST(RedisReplyReader, BytesAfterTheReplyAreLeftForTheNext)
{
    const std::string bytes = "+OK\r\n:7\r\n";
    RedisReplyReader first;
    std::size_t used = 0;
    ASSERT_EQ(first.feed(bytes.data(), bytes.size(), used), State::Done);
    // "+OK\r\n" is 5 of the 9 bytes, which leaves the 4 of ":7\r\n".
    EXPECT_EQ(used, 5u);
    RedisReplyReader second;
    // The offset and the size are computed from the old value of used before feed writes the new
    // one through its reference: 5 and 9 - 5 = 4.
    ASSERT_EQ(second.feed(bytes.data() + used, bytes.size() - used, used), State::Done);
    EXPECT_EQ(second.lines(), std::vector<std::string>{"7"});
}

// A value past the cap is kept cut, with the mark; a reply that never ends
// (a status line, or elements of an array) is refused at the cap, having
// kept no more than a value's worth.
TEST(RedisReplyReader, AValuePastTheCapIsCutAndAReplyWithoutEndStopsAtTheCap)
{
    const std::string mark = CutValueMark;
    {
        const std::size_t length = MaxValueBytes + 100;
        const std::string bytes =
            "*2\r\n$" + std::to_string(length) + "\r\n" + std::string(length, 'x') + "\r\n$5\r\nshort\r\n";
        RedisReplyReader reader;
        std::size_t consumed = 0;
        ASSERT_EQ(feedIn(reader, bytes, 65536, consumed), State::Done) << reader.failure();
        // The second element proves that the reader still passed over the 100 bytes it dropped and
        // found where the long value ends.
        ASSERT_EQ(reader.lines().size(), 2u);
        const std::string &value = reader.lines()[0];
        // The mark comes on top of the cap and does not take the place of kept bytes.
        EXPECT_EQ(value.size(), MaxValueBytes + mark.size());
        EXPECT_EQ(value.substr(value.size() - mark.size()), mark);
        EXPECT_EQ(reader.lines()[1], "short");
    }
    // The start is fed once, then the chunk again and again until the reader stops.
    struct Endless {
        const char *what;
        std::string start, chunk;
    };
    // The array's chunk is 9362 elements of 7 bytes, 65534 in all, so it always ends between
    // elements. The last case declares a value of exactly MaxRowBytes, which only the header bytes
    // before it carry past the cap.
    const Endless endless[] = {
        {"a status line", "+", std::string(65536, 'O')},
        {"elements of an array", "*10000000\r\n", repeated("$1\r\nx\r\n", 9362)},
        {"a value as long as a reply may be", "*2\r\n$" + std::to_string(MaxRowBytes) + "\r\n", std::string(65536, 'v')},
    };
    for (const Endless &e : endless) {
        SCOPED_TRACE(e.what);
        RedisReplyReader reader;
        std::size_t used = 0;
        State state = reader.feed(e.start.data(), e.start.size(), used);
        std::uint64_t fed = e.start.size();
        // The bound of twice the cap ends the loop for a reader that never refuses, so the test
        // fails below instead of hanging.
        while (state == State::More && fed < 2 * std::uint64_t(MaxRowBytes)) {
            state = reader.feed(e.chunk.data(), e.chunk.size(), used);
            fed += e.chunk.size();
        }
        ASSERT_EQ(state, State::Failed);
        EXPECT_TRUE(reader.tooLarge()) << reader.failure();
        // The loop may offer one more chunk when just under the cap, hence the allowance of one
        // chunk.
        EXPECT_LE(fed, std::uint64_t(MaxRowBytes) + e.chunk.size());
    }
}
