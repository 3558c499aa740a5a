// The end of a browser hand-off on this computer: a listener on 127.0.0.1 at
// a port the system picks, which takes exactly one request, the redirect of
// an identity provider's page back to the program, and answers it with a
// short page before it closes.
//
// Nothing but the loopback address is ever bound, the request is read under
// a size cap and a deadline, and any request that is not the redirect ends
// the hand-off (the listener does not wait for a second one).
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
    // The most a redirect request may hold, and how long its sender may take
    // to hand it over once connected.
    static constexpr std::size_t MaxRequestBytes = 16 * 1024;
    static constexpr std::chrono::seconds RequestDeadline{5};

    struct Outcome {
        enum Kind {
            Code,      // the provider sent a code; code and state are set
            Refused,   // the provider sent an error; error is its reason code
            TimedOut,  // nothing came in time
            Cancelled, // the cancel flag was set
            Unreadable // a request came that was no redirect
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

    // Waits for the one request up to timeout (cancel is looked at several
    // times a second), answers it and closes the listener.
    Outcome waitForRedirect(std::chrono::milliseconds timeout, const std::atomic<bool> *cancel);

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
