// One reply of a Redis server read as it comes off the link, holding no
// more than the caps allow (ResultBounds.h) whatever the server declares:
// a bulk string longer than a whole reply may be, or an array with more
// elements than could arrive within one, is refused as soon as its length
// is read, before anything of it is kept; a value past MaxValueBytes is
// kept cut with the mark, the rest of it read and dropped; a reply past
// MaxRowBytes on the wire, or one whose kept lines would hold more, is
// refused. Arrays nest at most MaxDepth deep. Each byte is looked at once.
//
// What is kept is what the driver shows: every line of the reply in order
// (a text, a number, an empty line for nil; nested arrays flattened; an
// error inside an array left out), or the text of an error reply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korlib::drivers {

class RedisReplyReader {
public:
    enum class State { More, Done, Failed };
    static constexpr int MaxDepth = 16;
    static constexpr const char *TooLargeMessage =
        "The reply is larger than 32 MB, more than can be kept; the read was stopped and the connection closed.";

    // Lines past maxLines (0: no limit) are read and dropped.
    explicit RedisReplyReader(std::uint64_t maxLines = 0) : m_maxLines(maxLines) {}

    // Reads on from data[0, size). Done: used says how many of the bytes
    // belonged to the reply (the rest came after it). Failed: the reply
    // cannot be kept, see failure(); nothing more may be fed.
    State feed(const char *data, std::size_t size, std::size_t &used);
    State state() const { return m_state; }

    // Once Done: the reply's lines, or its error text as the one line.
    std::vector<std::string> &lines() { return m_lines; }
    bool isError() const { return m_isError; }
    // Once Failed: why, said for the user; tooLarge() when past the caps.
    const std::string &failure() const { return m_failure; }
    bool tooLarge() const { return m_tooLarge; }

private:
    enum class Step { Type, Line, Payload, PayloadEnd };
    bool lineEnded();
    bool endItem();
    bool keep(std::string &&text);
    bool fail(const std::string &why);
    bool refuseSize();

    const std::uint64_t m_maxLines;
    State m_state = State::More;
    Step m_step = Step::Type;
    char m_type = 0;
    std::string m_line;    // the header or simple line being read, at most its cap
    bool m_lineCut = false; // a line past its cap
    bool m_sawReturn = false;
    std::int64_t m_payloadLeft = 0;
    std::size_t m_payloadEndSeen = 0;
    std::string m_value; // the bulk string being read, at most a little past MaxValueBytes
    std::vector<std::int64_t> m_open; // elements still to come in each open array, outermost first
    std::uint64_t m_wire = 0;         // bytes of the reply so far
    std::uint64_t m_held = 0;         // what the kept lines hold, near enough
    std::uint64_t m_seenLines = 0;
    std::vector<std::string> m_lines;
    bool m_isError = false;
    bool m_tooLarge = false;
    std::string m_failure;
};

} // namespace korlib::drivers
