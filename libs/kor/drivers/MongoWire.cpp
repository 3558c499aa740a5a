#include "MongoWire.h"

#include "MongoReplyCheck.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

// The client library's own way of connecting to a host (TCP, then TLS with
// its handshake when the connection asks for it, then a read buffer); the
// library exports it though no public header declares it.
extern "C" mongoc_stream_t *mongoc_client_default_stream_initiator(const mongoc_uri_t *uri,
                                                                   const mongoc_host_list_t *host, void *client,
                                                                   bson_error_t *error);

namespace korlib::drivers {

namespace {

namespace reply = mongoreply;
using Clock = std::chrono::steady_clock;

// The stream type the library sees; any value not among its own.
constexpr int GuardedStreamType = 0x5A4D;
// How often a wait for a reply looks at the cancel flag.
constexpr int CancelStepMs = 50;
constexpr std::size_t LargeReplyBytes = 1 << 20;
// A reply is read in pieces of at most this.
constexpr std::size_t ReadStepBytes = 1 << 20;
// The library's buffered stream (its type number), which its own way of
// connecting puts over the socket or the TLS above it.
constexpr int LibraryBufferedStream = 3;

mongoc_stream_t *readerOf(mongoc_stream_t *inner)
{
    if (inner && inner->type == LibraryBufferedStream)
        if (mongoc_stream_t *below = mongoc_stream_get_base_stream(inner))
            return below;
    return inner;
}

std::int32_t int32Of(const std::uint8_t *at)
{
    return std::int32_t(std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
                        std::uint32_t(at[3]) << 24);
}

// Reads replies whole from the library's own stream (TLS and buffering
// below it) and serves the library only those that pass the check.
class ReplyGate {
public:
    ReplyGate(mongoc_stream_t *inner, MongoWireState &state) : m_inner(inner), m_reader(readerOf(inner)), m_state(state)
    {
    }
    ~ReplyGate() { mongoc_stream_destroy(m_inner); }

    mongoc_stream_t *inner() const { return m_inner; }
    bool broken() const { return m_broken; }
    // The library gave up on the stream: its own stream is failed rather
    // than just destroyed.
    void fail()
    {
        mongoc_stream_failed(m_inner);
        m_inner = nullptr;
    }

    ssize_t read(mongoc_iovec_t *iov, std::size_t count, std::size_t minBytes, std::int32_t timeoutMs)
    {
        std::size_t wanted = 0;
        for (std::size_t i = 0; i < count; ++i)
            wanted += iov[i].iov_len;
        if (wanted == 0)
            return 0;
        minBytes = std::clamp<std::size_t>(minBytes, 1, wanted);
        std::size_t given = 0, slot = 0, offset = 0;
        while (given < wanted) {
            if (m_served == m_frame.size()) {
                if (given >= minBytes || !nextFrame(timeoutMs))
                    break;
            }
            while (slot < count && offset == iov[slot].iov_len) {
                ++slot;
                offset = 0;
            }
            const std::size_t bytes = std::min(iov[slot].iov_len - offset, m_frame.size() - m_served);
            std::memcpy(static_cast<char *>(iov[slot].iov_base) + offset, m_frame.data() + m_served, bytes);
            offset += bytes;
            m_served += bytes;
            given += bytes;
        }
        // A large reply's memory is let go once the library has it.
        if (m_served == m_frame.size() && m_frame.capacity() > LargeReplyBytes) {
            std::vector<std::uint8_t>().swap(m_frame);
            m_served = 0;
        }
        if (given < minBytes) {
            errno = m_timedOut ? ETIMEDOUT : ECONNRESET;
            return -1;
        }
        return ssize_t(given);
    }

    ssize_t write(mongoc_iovec_t *iov, std::size_t count, std::int32_t timeoutMs)
    {
        if (m_broken) {
            errno = ECONNRESET;
            return -1;
        }
        const ssize_t written = mongoc_stream_writev(m_inner, iov, count, m_state.bounded(timeoutMs));
        m_sentAt = Clock::now();
        // What kind of reply the request just sent asks for: an OpMsg is
        // answered by one, anything else (the first handshake's OpQuery) by
        // an OpReply.
        std::size_t left = written > 0 ? std::size_t(written) : 0;
        for (std::size_t i = 0; i < count && left > 0; ++i) {
            const auto *bytes = static_cast<const std::uint8_t *>(iov[i].iov_base);
            const std::size_t length = std::min(iov[i].iov_len, left);
            left -= length;
            for (std::size_t at = 0; at < length;) {
                if (m_requestLeft > 0) {
                    const std::size_t skip = std::min<std::uint64_t>(m_requestLeft, length - at);
                    m_requestLeft -= skip;
                    at += skip;
                    continue;
                }
                m_requestHeader[m_requestHeaderBytes++] = bytes[at++];
                if (m_requestHeaderBytes == reply::HeaderBytes) {
                    m_requestHeaderBytes = 0;
                    const std::int64_t frame = int32Of(m_requestHeader);
                    m_requestLeft = frame > std::int64_t(reply::HeaderBytes) ? std::uint64_t(frame) - reply::HeaderBytes : 0;
                    m_expected = int32Of(m_requestHeader + 12) == reply::OpMsg ? reply::OpMsg : reply::OpReply;
                }
            }
        }
        return written;
    }

    bool timedOut() const { return m_timedOut || (!m_broken && mongoc_stream_timed_out(m_inner)); }

private:
    enum class Got { Whole, Closed, TimedOut, Cancelled };

    // Reads the next reply whole and checks it; false (the stream then
    // broken) when none came in time, the wait was cancelled or the reply
    // was refused. The whole reply must come within the one limit, counted
    // from the request: the library's own applies to each of its reads,
    // which a server sending a byte at a time would renew for ever.
    bool nextFrame(std::int32_t timeoutMs)
    {
        if (m_broken)
            return false;
        if (m_frame.capacity() > LargeReplyBytes)
            std::vector<std::uint8_t>().swap(m_frame);
        m_frame.clear();
        m_served = 0;
        // A read without a wait follows the library's own poll, in a
        // handshake, which may take the connect timeout.
        const int limitMs = timeoutMs > 0 ? timeoutMs : timeoutMs == 0 ? m_state.connectTimeoutMs : m_state.socketTimeoutMs;
        const Clock::time_point now = Clock::now();
        Clock::time_point deadline = std::min(now, m_sentAt) + std::chrono::milliseconds(limitMs);
        if (m_state.closing)
            deadline = std::min(deadline, now + std::chrono::milliseconds(m_state.bounded(-1)));
        std::uint8_t header[reply::HeaderBytes];
        std::size_t got = 0;
        if (const Got how = readBy(header, sizeof header, deadline, got); how != Got::Whole)
            return missed(how, got, limitMs);
        const std::int64_t length = int32Of(header);
        if (length > std::int64_t(reply::MaxReplyBytes)) {
            m_state.tooLarge = true;
            return refuse();
        }
        if (!reply::plausibleLength(length) || int32Of(header + 12) != m_expected)
            return refuse();
        // Room for the whole, though only what arrives is filled in.
        m_frame.reserve(std::size_t(length));
        m_frame.assign(header, header + sizeof header);
        while (m_frame.size() < std::size_t(length)) {
            const std::size_t at = m_frame.size();
            m_frame.resize(at + std::min<std::size_t>(std::size_t(length) - at, ReadStepBytes));
            if (const Got how = readBy(m_frame.data() + at, m_frame.size() - at, deadline, got); how != Got::Whole)
                return missed(how, at + got, limitMs);
        }
        if (!reply::soundReply(m_frame.data(), m_frame.size(), m_expected))
            return refuse();
        return true;
    }

    // Reads bytes into into by deadline, in steps that look at the cancel
    // flag; got says how many came.
    Got readBy(std::uint8_t *into, std::size_t bytes, Clock::time_point deadline, std::size_t &got)
    {
        got = 0;
        while (got < bytes) {
            if (m_state.cancelled && *m_state.cancelled)
                return Got::Cancelled;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return Got::TimedOut;
            // At least one byte, whatever is there up to bytes: nothing
            // read is lost when the step runs out.
            const ssize_t read = mongoc_stream_read(m_reader, into + got, bytes - got, 1,
                                                    std::int32_t(std::min<long long>(left, CancelStepMs)));
            if (read > 0)
                got += std::size_t(read);
            else if (!(read < 0 && stepRanOut()))
                return Got::Closed;
        }
        return Got::Whole;
    }

    // Whether the read that just failed only ran out of its step: the
    // socket names that as a wait that would block, TLS as a timeout.
    bool stepRanOut() const
    {
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == ETIMEDOUT || errno == EINTR ||
               mongoc_stream_timed_out(m_reader);
    }

    // A reply that did not come whole: a link closed before it began ends
    // in the library's own words, one closed inside it is refused.
    bool missed(Got how, std::size_t got, int limitMs)
    {
        switch (how) {
        case Got::Cancelled: return breakOff();
        case Got::TimedOut:
            m_timedOut = true;
            m_state.timedOutAfterMs = limitMs;
            m_state.failedCall = true;
            return breakOff();
        case Got::Closed:
        case Got::Whole: break;
        }
        return got == 0 ? breakOff() : refuse();
    }

    bool breakOff()
    {
        m_broken = true;
        m_frame.clear();
        m_served = 0;
        return false;
    }

    // A reply that began but is cut short, too long, of the wrong kind or
    // unsound: the library never sees it.
    bool refuse()
    {
        m_state.refused = true;
        m_state.failedCall = true;
        m_timedOut = false;
        return breakOff();
    }

    mongoc_stream_t *m_inner;
    // What replies are read from: the library's own buffer is passed by,
    // since it loses what it read when a read runs out of time.
    mongoc_stream_t *m_reader;
    MongoWireState &m_state;
    Clock::time_point m_sentAt = Clock::time_point::max(); // when the last request went
    std::vector<std::uint8_t> m_frame; // the checked reply being served
    std::size_t m_served = 0;
    std::int32_t m_expected = reply::OpReply;
    std::uint8_t m_requestHeader[reply::HeaderBytes] = {};
    std::size_t m_requestHeaderBytes = 0;
    std::uint64_t m_requestLeft = 0;
    bool m_broken = false;
    bool m_timedOut = false;
};

// The stream the library holds: its table of functions, then the gate.
struct GuardedStream {
    mongoc_stream_t stream;
    ReplyGate *gate;
};

ReplyGate &gateOf(mongoc_stream_t *stream) { return *reinterpret_cast<GuardedStream *>(stream)->gate; }

void destroyStream(mongoc_stream_t *stream)
{
    delete &gateOf(stream);
    delete reinterpret_cast<GuardedStream *>(stream);
}

mongoc_stream_t *guardedStream(mongoc_stream_t *inner, MongoWireState &state)
{
    auto *guarded = new GuardedStream{};
    guarded->gate = new ReplyGate(inner, state);
    mongoc_stream_t &s = guarded->stream;
    s.type = GuardedStreamType;
    s.destroy = destroyStream;
    s.failed = [](mongoc_stream_t *stream) {
        gateOf(stream).fail();
        destroyStream(stream);
    };
    s.close = [](mongoc_stream_t *stream) { return mongoc_stream_close(gateOf(stream).inner()); };
    s.flush = [](mongoc_stream_t *stream) { return mongoc_stream_flush(gateOf(stream).inner()); };
    s.writev = [](mongoc_stream_t *stream, mongoc_iovec_t *iov, size_t count, int32_t timeoutMs) {
        return gateOf(stream).write(iov, count, timeoutMs);
    };
    s.readv = [](mongoc_stream_t *stream, mongoc_iovec_t *iov, size_t count, size_t minBytes, int32_t timeoutMs) {
        return gateOf(stream).read(iov, count, minBytes, timeoutMs);
    };
    s.setsockopt = [](mongoc_stream_t *stream, int level, int name, void *value, mongoc_socklen_t length) {
        return mongoc_stream_setsockopt(gateOf(stream).inner(), level, name, value, length);
    };
    // Polls reach the socket at the bottom through this.
    s.get_base_stream = [](mongoc_stream_t *stream) { return gateOf(stream).inner(); };
    s.check_closed = [](mongoc_stream_t *stream) {
        return gateOf(stream).broken() || mongoc_stream_check_closed(gateOf(stream).inner());
    };
    s.timed_out = [](mongoc_stream_t *stream) { return gateOf(stream).timedOut(); };
    s.should_retry = [](mongoc_stream_t *stream) {
        return !gateOf(stream).broken() && mongoc_stream_should_retry(gateOf(stream).inner());
    };
    return &s;
}

mongoc_stream_t *initiate(const mongoc_uri_t *uri, const mongoc_host_list_t *host, void *context, bson_error_t *error)
{
    auto &state = *static_cast<MongoWireState *>(context);
    mongoc_stream_t *inner = nullptr;
    if (state.cancelled && *state.cancelled)
        bson_set_error(error, MONGOC_ERROR_STREAM, MONGOC_ERROR_STREAM_CONNECT, "the operation was cancelled");
    else if (state.failedCall && state.connected)
        // The call's link went bad: the library's retry on a new one would
        // wait for the same server all over again.
        bson_set_error(error, MONGOC_ERROR_STREAM, MONGOC_ERROR_STREAM_CONNECT, "the call already failed");
    else
        inner = mongoc_client_default_stream_initiator(uri, host, state.client, error); // with its TLS
    if (inner) {
        state.connected = true;
        return guardedStream(inner, state);
    }
    // The first connection's failure is told in the library's own words.
    // A later one is made while the library handles the loss of the last
    // (a server that went away), where a failure reported here makes it
    // wait for good on a lock of its own; a socket that never connected
    // fails there one step later, as a refused connection.
    if (!state.connected)
        return nullptr;
    mongoc_socket_t *unconnected = mongoc_socket_new(AF_INET, SOCK_STREAM, 0);
    return unconnected ? mongoc_stream_socket_new(unconnected) : nullptr;
}

std::int64_t steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

} // namespace

void MongoWireState::beginClose()
{
    closeByMs = steadyMs() + closeGraceMs;
    closing = true;
}

void MongoWireState::beginCall()
{
    refused = false;
    tooLarge = false;
    timedOutAfterMs = 0;
    failedCall = false;
}

std::int32_t MongoWireState::bounded(std::int32_t timeoutMs) const
{
    if (!closing)
        return timeoutMs;
    const std::int32_t left = std::int32_t(std::clamp<std::int64_t>(closeByMs - steadyMs(), 0, INT32_MAX));
    return timeoutMs < 0 ? left : std::min(timeoutMs, left);
}

mongoc_client_t *guardedClient(const mongoc_uri_t *uri, MongoWireState &state, bson_error_t &error)
{
    mongoc_client_t *client = mongoc_client_new_from_uri_with_error(uri, &error);
    if (!client)
        return nullptr;
    state.client = client;
    state.socketTimeoutMs = mongoc_uri_get_option_as_int32(uri, MONGOC_URI_SOCKETTIMEOUTMS, state.socketTimeoutMs);
    if (state.socketTimeoutMs <= 0)
        state.socketTimeoutMs = 30000;
    const std::int32_t connectMs = mongoc_uri_get_option_as_int32(uri, MONGOC_URI_CONNECTTIMEOUTMS, 10000);
    state.connectTimeoutMs = connectMs > 0 ? connectMs : 10000;
    state.closeGraceMs = std::clamp(state.connectTimeoutMs, 1, 1000);
    mongoc_client_set_stream_initiator(client, initiate, &state);
    return client;
}

} // namespace korlib::drivers
