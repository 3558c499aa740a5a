// The update feed's answer to a check, read as a release. The feed answers
// GET with a JSON object:
//   {"major": 3, "minor": 0, "revision": 9, "message": "...",
//    "package": "<address, absolute or relative to the feed>",
//    "signature": "<base64 of the package's signature>"}
// Any bytes give a release or the reason they are none. Any thread.
#pragma once

#include <cstdint>
#include <string>

namespace patchy_internal {

// What a check found: the package it may fetch and that package's
// signature.
struct Release {
    std::string packageAddress;
    std::string signature;
};

// The feed's answer as a release; false (with the reason in message) when it
// is not one.
bool readRelease(const std::string &feedAddress, const std::string &body, std::int32_t &major,
                 std::int32_t &minor, std::int32_t &revision, std::string &message, Release &release);

} // namespace patchy_internal
