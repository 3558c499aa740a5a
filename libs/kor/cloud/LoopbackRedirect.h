// The end of a browser hand-off on this computer: a listener on 127.0.0.1 at
// a port the system picks, which waits for the redirect of an identity
// provider's page back to the program, answers it with a short page and
// closes.
//
// Nothing but the loopback address is ever bound. The listener keeps
// listening until a request carries the sign-in's state or the wait ends:
// any other request (a stray one from another program, a browser's early
// connection, a redirect of another sign-in) gets an error page and is let
// go. Each peer is read under a size cap and a deadline of its own, and
// several at once, so that a slow one holds up neither the redirect nor a
// cancel.
//
// One thread uses a listener; waitForRedirect blocks. Failures come back in
// the outcome, with a text fit to show.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace korlib::cloud {

class LoopbackRedirect {
public:
    // The path the redirect address names.
    static constexpr char CallbackPath[] = "/callback";
    // The most a redirect request may hold, and how long each sender may
    // take to hand it over once connected.
    static constexpr std::size_t MaxRequestBytes = 16 * 1024;
    static constexpr std::chrono::seconds RequestDeadline{5};

    struct Outcome {
        enum Kind {
            Code,      // the provider sent a code; code and state are set
            Refused,   // the provider sent an error; error is its reason code
            TimedOut,  // no redirect of this sign-in came in time
            Cancelled, // the cancel flag was set
            Unreadable // (readTarget) a request that is no redirect
        };
        Kind kind = Unreadable;
        std::string code, state, error;
    };

    LoopbackRedirect() = default;
    ~LoopbackRedirect();
    LoopbackRedirect(const LoopbackRedirect &) = delete;
    LoopbackRedirect &operator=(const LoopbackRedirect &) = delete;

    // Binds 127.0.0.1 at a free port; false with the reason in error.
    bool listen(std::string &error);
    std::uint16_t port() const { return m_port; }
    // http://127.0.0.1:<port>/callback
    std::string redirectURI() const;

    // Waits up to timeout for the redirect whose state is state (cancel is
    // looked at many times a second), answers it and closes the listener:
    // Code, Refused, TimedOut or Cancelled.
    Outcome waitForRedirect(std::chrono::milliseconds timeout, const std::atomic<bool> *cancel,
                            const std::string &state);

    // Reads the target of a request line ("/callback?code=..&state=.."):
    // the outcome of a redirect, or Unreadable. Percent escapes and '+' are
    // decoded; the first of repeated names counts.
    static Outcome readTarget(const std::string &target);

private:
    void close();

    int m_socket = -1;
    std::uint16_t m_port = 0;
};

} // namespace korlib::cloud
