/*
 * Runs one JSON request against a cloud instance and turns the outcome into a CloudReply.
 * cloudCall checks the address with isSafeBase, fills the request from the endpoint, and hands an
 * answer that arrived to readCloudReply. A refused address, a failed transfer and a cancelled one
 * leave answered false, while an error status from the server leaves it true. The base64 pair lets
 * file content travel inside JSON strings.
 */
#include "CloudHttp.h"


#include <cstdlib>
#include <cstring>
#include <mutex>

namespace korlib::cloud {

namespace {

std::string hostOf(std::string_view url)
{
    const std::size_t scheme = url.find("://");
    std::string_view rest = scheme == std::string_view::npos ? url : url.substr(scheme + 3);
    rest = rest.substr(0, rest.find('/'));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos)
        rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {
        const std::size_t close = rest.find(']');
        return std::string(rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }
    return std::string(rest.substr(0, rest.find(':')));
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

bool isSafeBase(std::string_view baseURL)
{
    if (startsWith(baseURL, "https://"))
        return !hostOf(baseURL).empty();
    if (!startsWith(baseURL, "http://"))
        return false;
    const std::string host = hostOf(baseURL);
    return host == "127.0.0.1" || host == "::1" || host == "localhost";
}

CloudReply cloudCall(const CloudEndpoint &endpoint, const char *method, const std::string &path,
                     const json::Value *body, const std::atomic<bool> *cancel)
{
    CloudReply reply;
    if (!isSafeBase(endpoint.baseURL)) {
        reply.error = "The cloud's address must start with https://.";
        return reply;
    }
    aicenter::HttpRequestSpec request;
    request.method = method;
    // path is joined as it stands: it must begin with a slash and be fit for a URL already.
    request.url = endpoint.baseURL + "/api/v1" + path;
    request.headers = {"Accept: application/json", "Content-Type: application/json"};
    if (!endpoint.token.empty())
        request.headers.push_back("Authorization: Bearer " + endpoint.token);
    if (body)
        request.body = json::write(*body);
    else if (request.method == "POST")
        request.body = "{}";
    request.timeoutSeconds = endpoint.timeoutSeconds;
    request.stallSeconds = endpoint.stallSeconds;
    request.maxBodyBytes = endpoint.maxAnswerBytes;
    request.verifyPeer = endpoint.verifyCertificate;
    const aicenter::HttpResult result = aicenter::performHttpRequest(request, endpoint.network, cancel);
    if (!result.transferred) {
        reply.error = result.cancelled ? "The request was cancelled." : result.error;
        return reply;
    }
    return readCloudReply(result.status, result.body);
}

CloudReply readCloudReply(long status, const std::string &body)
{
    CloudReply reply;
    reply.answered = true;
    reply.status = status;
    // A body that does not parse leaves reply.body as it was made, and a 2xx status still counts
    // as ok(), so callers must expect members to be absent.
    if (std::optional<json::Value> parsed = json::parse(body))
        reply.body = std::move(*parsed);
    if (!reply.ok()) {
        reply.error = textMember(reply.body, "error");
        if (reply.error.empty())
            reply.error = "The cloud answered with status " + std::to_string(status) + ".";
    }
    return reply;
}

json::Value numberValue(long long n) { return json::Value::number(std::to_string(n)); }

namespace {
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string toBase64(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned n = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        out += Alphabet[n >> 18];
        out += Alphabet[(n >> 12) & 63];
        out += Alphabet[(n >> 6) & 63];
        out += Alphabet[n & 63];
    }
    // One or two bytes are left over. The single byte 0x4D gives the indexes 19 and 16, then two
    // pads: TQ==.
    if (i < bytes.size()) {
        unsigned n = (unsigned char)bytes[i] << 16;
        if (i + 1 < bytes.size())
            n |= (unsigned char)bytes[i + 1] << 8;
        out += Alphabet[n >> 18];
        out += Alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? Alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string fromBase64(std::string_view text)
{
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        // strchr also finds the terminating zero, which would count as index 64, so a zero
        // character is sorted out first. The pad '=' is not in Alphabet and is skipped like a line
        // break.
        const char *at = c ? std::strchr(Alphabet, c) : nullptr;
        if (!at)
            continue;
        buffer = buffer << 6 | unsigned(at - Alphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

} // namespace korlib::cloud
