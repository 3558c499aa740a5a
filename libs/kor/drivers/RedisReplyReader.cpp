#include "RedisReplyReader.h"

#include "ResultBounds.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace korlib::drivers {

namespace {

// A number's line ("-1", "123") is never longer than this.
constexpr std::size_t MaxNumberLine = 32;
// Kept a little past the cap, so that the cut can back off to the start of
// a UTF-8 character and still find the cap exceeded.
constexpr std::size_t KeptValueBytes = MaxValueBytes + 4;
// The fewest bytes an element of an array takes on the wire ("+\r\n").
constexpr std::uint64_t SmallestElement = 3;
// What a kept line costs beside its text: the string itself and the slack
// of the list that holds it.
constexpr std::uint64_t LineCost = 2 * sizeof(std::string);

bool numberOf(const std::string &text, std::int64_t &value)
{
    if (text.empty() || text.size() > MaxNumberLine)
        return false;
    const char *begin = text.data();
    const char *end = begin + text.size();
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() && stop == end;
}

} // namespace

bool RedisReplyReader::fail(const std::string &why)
{
    m_state = State::Failed;
    m_failure = "Redis: the server's reply cannot be read (" + why + "); the connection was closed.";
    m_lines.clear();
    return false;
}

bool RedisReplyReader::refuseSize()
{
    m_state = State::Failed;
    m_tooLarge = true;
    m_failure = TooLargeMessage;
    m_lines.clear();
    return false;
}

bool RedisReplyReader::keep(std::string &&text)
{
    if (m_maxLines && m_seenLines >= m_maxLines) {
        ++m_seenLines;
        return true;
    }
    ++m_seenLines;
    m_held += text.size() + LineCost;
    if (m_held > MaxRowBytes)
        return refuseSize();
    m_lines.push_back(std::move(text));
    return true;
}

// An item ended: the arrays it closes end with it, and the reply once the
// outermost one has.
bool RedisReplyReader::endItem()
{
    while (!m_open.empty()) {
        if (--m_open.back() > 0)
            break;
        m_open.pop_back();
    }
    m_step = Step::Type;
    if (m_open.empty())
        m_state = State::Done;
    return true;
}

bool RedisReplyReader::lineEnded()
{
    switch (m_type) {
    case '+':
    case '-': {
        if (m_type == '-' && !m_open.empty()) {
            // An error in an array (one command of a transaction, say) is
            // not a line of the reply.
            m_line.clear();
            return endItem();
        }
        cutValue(m_line);
        m_isError = m_type == '-';
        std::string text;
        text.swap(m_line);
        return keep(std::move(text)) && endItem();
    }
    case ':': {
        std::int64_t value = 0;
        if (!numberOf(m_line, value))
            return fail("a number that is none");
        return keep(std::to_string(value)) && endItem();
    }
    case '$': {
        std::int64_t length = 0;
        if (!numberOf(m_line, length) || length < -1)
            return fail("a length that is none");
        if (length == -1)
            return keep(std::string()) && endItem();
        // One value cannot be longer than a whole reply may be.
        if (std::uint64_t(length) > MaxRowBytes)
            return refuseSize();
        m_payloadLeft = length;
        m_value.clear();
        m_value.reserve(std::min<std::size_t>(std::size_t(length), KeptValueBytes));
        m_step = length > 0 ? Step::Payload : Step::PayloadEnd;
        m_payloadEndSeen = 0;
        return true;
    }
    case '*': {
        std::int64_t count = 0;
        if (!numberOf(m_line, count) || count < -1)
            return fail("a count that is none");
        if (count == -1)
            return keep(std::string()) && endItem();
        if (count == 0)
            return endItem();
        if (std::uint64_t(count) > (MaxRowBytes - std::min<std::uint64_t>(m_wire, MaxRowBytes)) / SmallestElement)
            return refuseSize();
        if (int(m_open.size()) >= MaxDepth)
            return fail("arrays nested deeper than " + std::to_string(MaxDepth));
        m_open.push_back(count);
        m_step = Step::Type;
        return true;
    }
    default: return fail("an unknown kind of reply");
    }
}

RedisReplyReader::State RedisReplyReader::feed(const char *data, std::size_t size, std::size_t &used)
{
    used = 0;
    std::size_t at = 0;
    while (m_state == State::More && at < size) {
        switch (m_step) {
        case Step::Type:
            m_type = data[at++];
            if (!std::strchr("+-:$*", m_type) || m_type == 0) {
                fail("an unknown kind of reply");
                break;
            }
            m_line.clear();
            m_lineCut = false;
            m_sawReturn = false;
            m_step = Step::Line;
            break;
        case Step::Line: {
            const bool simple = m_type == '+' || m_type == '-';
            const std::size_t cap = simple ? KeptValueBytes : MaxNumberLine;
            bool ended = false;
            while (at < size && !ended) {
                if (m_sawReturn) {
                    m_sawReturn = false;
                    if (data[at] == '\n') {
                        ++at;
                        ended = true;
                        break;
                    }
                    // A lone CR is part of the line.
                    if (m_line.size() < cap)
                        m_line += '\r';
                    else
                        m_lineCut = true;
                }
                const char *from = data + at;
                const void *found = std::memchr(from, '\r', size - at);
                const std::size_t span = found ? std::size_t(static_cast<const char *>(found) - from) : size - at;
                const std::size_t room = cap - std::min(cap, m_line.size());
                m_line.append(from, std::min(span, room));
                if (span > room)
                    m_lineCut = true;
                at += span;
                if (found) {
                    ++at;
                    m_sawReturn = true;
                }
            }
            if (m_lineCut && !simple) {
                fail("a length line without end");
                break;
            }
            if (ended)
                lineEnded();
            break;
        }
        case Step::Payload: {
            const std::size_t take = std::size_t(std::min<std::uint64_t>(std::uint64_t(m_payloadLeft), size - at));
            const std::size_t room = KeptValueBytes - std::min(KeptValueBytes, m_value.size());
            m_value.append(data + at, std::min(take, room));
            at += take;
            m_payloadLeft -= std::int64_t(take);
            if (m_payloadLeft == 0) {
                m_step = Step::PayloadEnd;
                m_payloadEndSeen = 0;
            }
            break;
        }
        case Step::PayloadEnd: {
            const char expected = m_payloadEndSeen == 0 ? '\r' : '\n';
            if (data[at++] != expected) {
                fail("a value longer than it said");
                break;
            }
            if (++m_payloadEndSeen < 2)
                break;
            cutValue(m_value);
            std::string value;
            value.swap(m_value);
            if (keep(std::move(value)))
                endItem();
            break;
        }
        }
        // Counted as it is read, so that a reply without end stops at the cap.
        if (m_state == State::More && m_wire + at > MaxRowBytes)
            refuseSize();
    }
    m_wire += at;
    used = at;
    return m_state;
}

} // namespace korlib::drivers
