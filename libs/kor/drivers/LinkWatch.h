// A watch over the TCP link of a client library whose own limits bound each
// wait for the server, not a whole call, nor how much it reads for one row.
// FreeTDS, say, waits its timeout afresh for every read, so a server that
// sends a byte a second holds a call for ever; and it reads a row whole,
// however long its values, before it hands it over. While a call runs, the
// watch cuts the link (shuts its socket down) once the call's deadline has
// passed, once the call was stopped and did not end within a grace, or
// once the server has sent more for one row than a row may hold. The call
// in the library then fails at once, and the connection is lost with it.
//
// A library that hands out its socket (libpq, the MariaDB client, hiredis)
// gives it to adopt(). For one that does not, the watch tells the socket
// from the others of the process by being new since snapshot() and, where
// the port is known, by going to it. Opens that are watched so take turns
// (openLock()), so that two of them never make their sockets at the same
// time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace korlib::drivers {

// A gate in the data path that counts a row's bytes itself, and holds back
// what would pass the count: a watch that has one leaves the count to it.
class RowGate {
public:
    virtual ~RowGate() = default;
    // A call starts: no more than rowBytes come between two marks (0: no
    // count).
    virtual void arm(std::uint64_t rowBytes) = 0;
    // A row has been read whole.
    virtual void markRow() = 0;
    // The call ended; true when a row that did not end was cut.
    virtual bool disarm() = 0;
};

class LinkWatch {
public:
    using Clock = std::chrono::steady_clock;
    // Why the watch cut the link during the last call.
    enum class Cut { None, Deadline, Stopped, RowTooLong };

    // port: the server's, to tell the link's socket from others; 0 where it
    // is not known.
    explicit LinkWatch(int port);
    ~LinkWatch();
    LinkWatch(const LinkWatch &) = delete;
    LinkWatch &operator=(const LinkWatch &) = delete;

    // The lock watched opens take in turn, from snapshot() until found().
    static std::mutex &openLock();
    // Notes the sockets there are: the link is one made after.
    void snapshot();
    // Finds the link's socket once the library has connected; false when it
    // cannot be told apart (nothing can be cut then but the call stopped).
    bool find();
    // Takes fd, which the library made and names, for the link's socket.
    void adopt(int fd);
    // Leaves the count of a row's bytes to gate, which outlives the watch.
    void countAt(RowGate *gate) { m_gate = gate; }

    // A call starts: the link is cut at deadline (Clock::time_point::max()
    // for none), or when more than rowBytes arrive between two marks (0:
    // no count).
    void begin(Clock::time_point deadline, std::uint64_t rowBytes);
    // A row has been read whole: the count for the next starts here.
    void markRow();
    // The call was asked to stop: it is cut unless it ends within grace.
    void stopWithin(std::chrono::milliseconds grace);
    // The call ended; answers why the link was cut during it, if it was.
    Cut end();

    // The time a library is given past its own limit before the watch cuts.
    static constexpr std::chrono::milliseconds Grace{1000};

private:
    void watch();
    bool locate();
    std::uint64_t received() const;
    void cut(Cut why);

    const int m_port;
    RowGate *m_gate = nullptr;
    std::set<unsigned long> m_before; // socket inodes made before the link
    int m_fd = -1;
    unsigned long m_inode = 0;

    std::mutex m_lock; // guards what follows
    std::condition_variable m_changed;
    bool m_running = false, m_quit = false;
    Clock::time_point m_deadline = Clock::time_point::max();
    Clock::time_point m_stopAt = Clock::time_point::max();
    std::uint64_t m_rowBytes = 0, m_rowStart = 0;
    Cut m_cut = Cut::None;
    std::thread m_thread;
};

// One call under a connection's watch (none: nothing is watched): begun
// here, ended by end() or at the latest when it goes.
class WatchedCall {
public:
    // timeoutMs: the call's limit, 0 for none; the link is cut a grace
    // after it. rowBytes as for LinkWatch::begin(); tooLong says why a
    // row that brought more was cut.
    WatchedCall(LinkWatch *watch, std::uint32_t timeoutMs, std::uint64_t rowBytes, const char *tooLong = nullptr);
    ~WatchedCall() { end(); }
    WatchedCall(const WatchedCall &) = delete;
    WatchedCall &operator=(const WatchedCall &) = delete;
    void markRow();
    // Why the link was cut during the call, said for the user; nullopt
    // when it was not.
    std::optional<std::string> end();

private:
    LinkWatch *m_watch;
    std::uint32_t m_timeoutMs;
    const char *m_tooLong;
    bool m_ended = false;
    std::optional<std::string> m_cut;
};

} // namespace korlib::drivers
