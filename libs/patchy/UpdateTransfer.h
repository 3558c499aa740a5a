// The updater's network transfers over libcurl: the feed's answer into
// memory (capped), and the package into a file with its progress.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace patchy_internal {

struct TransferSettings {
    bool useProxy = false;
    bool socks5 = false;
    std::string proxyHost;
    std::int32_t proxyPort = 0;
    bool verifyCA = true;
};

enum class TransferOutcome {
    Done,            // the server answered (see httpStatus)
    StartFailed,     // the network library could not start a request
    ConnectFailed,   // no connection to the server or proxy
    TransferFailed,  // the connection broke, timed out or the answer was too big
    FileFailed,      // the target file could not be written
};

struct TransferResult {
    TransferOutcome outcome = TransferOutcome::StartFailed;
    long httpStatus = 0;
    std::string body; // GetText only
};

// A GET of address into memory; an answer above maxBytes fails.
TransferResult GetText(const std::string &address, const TransferSettings &settings, std::size_t maxBytes);
// A GET of address into the file at path (replaced); progress runs from 0 to
// 1 while the size is known.
TransferResult GetFile(const std::string &address, const TransferSettings &settings, const std::string &path,
                       std::atomic<double> &progress, std::uint64_t maxBytes);

} // namespace patchy_internal
