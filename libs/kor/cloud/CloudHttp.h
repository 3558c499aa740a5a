// One request of the cloud protocol (CloudProtocol.md beside this file):
// a JSON body out, a JSON answer back, through libcurl with the options'
// proxy and CA bundle and with the certificate checked (an on-prem server
// may turn that off for itself).
//
// An instance address that is neither https nor a loopback host is refused
// before anything is sent: passwords and tokens travel in these requests.
//
// A call is bounded like every request of the program (HttpRequest.h): a
// server that goes silent ends it at the stall limit, and an answer larger
// than the endpoint's cap is refused.
//
// Any thread; blocks until the answer. Failures come back in the reply.
#pragma once

#include "aicenter/HttpRequest.h"
#include "forms/FormJson.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace korlib::cloud {

namespace json = korlib::forms::json;

// The most an answer may hold; an answer that carries a workspace file's
// content (base64) may hold more.
inline constexpr std::size_t MaxAnswerBytes = 8u * 1024 * 1024;
inline constexpr std::size_t MaxFileAnswerBytes = 384u * 1024 * 1024;

struct CloudEndpoint {
    std::string baseURL; // scheme://host[:port], no trailing slash
    std::string token;   // empty before sign-in
    aicenter::NetworkSettings network;
    // An on-prem server's own choice; the public cloud is always checked.
    bool verifyCertificate = true;
    long timeoutSeconds = 60;
    long stallSeconds = 30;
    std::size_t maxAnswerBytes = MaxAnswerBytes;
};

struct CloudReply {
    bool answered = false; // the server answered at all
    long status = 0;
    json::Value body;
    // What went wrong, fit to show: the server's "error" text, or the
    // transport's.
    std::string error;

    bool ok() const { return answered && status >= 200 && status < 300; }
};

// Whether credentials may be sent to baseURL: https, or plain http to a
// loopback host.
bool isSafeBase(std::string_view baseURL);

// Setting cancel (from another thread) ends the transfer at once.
CloudReply cloudCall(const CloudEndpoint &endpoint, const char *method, const std::string &path,
                     const json::Value *body = nullptr, const std::atomic<bool> *cancel = nullptr);
// The reply of an answer that arrived with status and body.
CloudReply readCloudReply(long status, const std::string &body);

using json::boolMember;
using json::numberMember;
using json::textMember;
// A JSON number value of n.
json::Value numberValue(long long n);

std::string toBase64(std::string_view bytes);
// nullopt-free: bytes that are not base64 are skipped.
std::string fromBase64(std::string_view text);

} // namespace korlib::cloud
