// One request of the cloud protocol (CloudProtocol.md beside this file):
// a JSON body out, a JSON answer back, through libcurl with the options'
// proxy and CA bundle and with the certificate checked (an on-prem server
// may turn that off for itself).
//
// An instance address that is neither https nor a loopback host is refused
// before anything is sent: passwords and tokens travel in these requests.
//
// Any thread; blocks until the answer. Failures come back in the reply.
#pragma once

#include "aicenter/HttpRequest.h"
#include "forms/FormJson.h"

#include <string>
#include <string_view>

namespace korlib::cloud {

namespace json = korlib::forms::json;

struct CloudEndpoint {
    std::string baseURL; // scheme://host[:port], no trailing slash
    std::string token;   // empty before sign-in
    aicenter::NetworkSettings network;
    // An on-prem server's own choice; the public cloud is always checked.
    bool verifyCertificate = true;
    long timeoutSeconds = 60;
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

CloudReply cloudCall(const CloudEndpoint &endpoint, const char *method, const std::string &path,
                     const json::Value *body = nullptr);

using json::boolMember;
using json::numberMember;
using json::textMember;
// A JSON number value of n.
json::Value numberValue(long long n);

std::string toBase64(std::string_view bytes);
// nullopt-free: bytes that are not base64 are skipped.
std::string fromBase64(std::string_view text);

} // namespace korlib::cloud
