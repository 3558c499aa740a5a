// One HTTP request through libcurl with the network settings of the program:
// proxy (HTTP or SOCKS5, with user and password) and certificate checking,
// which stays on whatever the settings say. A request can be ended from
// another thread through its cancel flag.
//
// Every request is bounded: a connect timeout, a stall limit (no byte in
// either direction for that long ends it), a timeout for the whole exchange
// and a cap on the answer's body, so that a silent, dripping or endless
// server never holds a caller or its memory.
//
// Any thread. Failures come back in the result, never as exceptions.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korlib::aicenter {

struct NetworkSettings {
    bool useProxy = false;
    int proxyType = 0; // 0 HTTP, 1 SOCKS5
    std::string proxyHost;
    unsigned proxyPort = 0;
    std::string proxyUser;
    std::string proxyPassword;
    // A CA bundle added to the system's; never a switch that turns checking off.
    std::string caBundle;
};

struct HttpResult {
    bool transferred = false; // the server answered
    bool cancelled = false;
    bool tooLarge = false;
    bool stalled = false; // nothing came for the stall limit
    long status = 0; // 0 when no headers came
    std::string body;
    std::string error; // what went wrong before an answer came
};

inline constexpr std::size_t DefaultMaxBodyBytes = 8u * 1024 * 1024;

struct HttpRequestSpec {
    std::string method = "GET";
    std::string url;
    std::vector<std::string> headers;
    std::string body;
    long connectTimeoutSeconds = 15;
    // No byte sent or received for this long ends the transfer with stalled
    // (0 for no such limit).
    long stallSeconds = 60;
    long timeoutSeconds = 60;
    // Called with each piece of the body as it arrives (a streamed answer);
    // the body is gathered in the result as well.
    std::function<void(std::string_view)> onData;
    // A body larger than this ends the transfer with tooLarge; a declared
    // length above it is refused before the body comes.
    std::size_t maxBodyBytes = DefaultMaxBodyBytes;
    // False only where the user turned the check off for one server (an
    // on-prem cloud with its own certificate); the caller warns about it.
    bool verifyPeer = true;
};

// A byte count as people read it: "16 MB", "64 KB", "300 bytes".
std::string byteSizeText(std::size_t bytes);

// The proxy settings of a context's options object (none for an unknown
// context).
NetworkSettings networkSettingsOf(const void *context);

HttpResult performHttpRequest(const HttpRequestSpec &request, const NetworkSettings &network,
                              const std::atomic<bool> *cancel = nullptr);

} // namespace korlib::aicenter
