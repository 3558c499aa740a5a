/*
 * Builds and sends the HTTP requests that list an AI provider's models and test a chat with one of
 * them, and turns the answers into a list, a result or an error text. A host as typed goes through
 * apiBase, which yields the scheme, host and path prefix; the endpoint functions append the call's
 * own path to that. The provider number picks the prefix, the authentication header and the chat
 * path, so these have to agree with one another. The functions share no state: all they need comes
 * in as arguments, and failures come back as texts beside the result.
 */
#include "AIAssistantCenter.h"

#include "KorInterface.h"
#include "forms/FormJson.h"

#include <algorithm>
#include <cctype>

namespace korlib::aicenter {

namespace json = korlib::forms::json;
using namespace libkorInterface;

namespace {

// The length is checked first because std::equal reads as many characters of text as the prefix
// has.
bool startsWithNoCase(const std::string &text, const char *prefix)
{
    const std::string p(prefix);
    return text.size() >= p.size() && std::equal(p.begin(), p.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

bool runsLocally(int provider) { return provider == AIAssistantProviderOllama || provider == AIAssistantProviderLMStudio; }

// The path every call of the provider starts with, when the host names none.
const char *defaultPrefix(int provider)
{
    // Providers without a case of their own, Anthropic and the two local ones among them, get /v1.
    switch (provider) {
    case AIAssistantProviderGoogle:
        return "/v1beta/openai";
    case AIAssistantProviderAlibaba:
        return "/compatible-mode/v1";
    case AIAssistantProviderByteDance:
        return "/api/v3";
    default:
        return "/v1";
    }
}

// The result brings its own quotes and escapes, so a model name holding a quote cannot break the
// request body it is joined into.
std::string jsonString(const std::string &text)
{
    return json::write(json::Value::string(text));
}

} // namespace

// An empty key adds no authentication header at all, which lets servers that ask for no key be
// called.
std::vector<std::string> requestHeaders(int provider, const std::string &key)
{
    std::vector<std::string> headers = {"Content-Type: application/json", "Accept: application/json"};
    if (provider == AIAssistantProviderAnthropic) {
        headers.push_back("anthropic-version: 2023-06-01");
        if (!key.empty())
            headers.push_back("x-api-key: " + key);
    } else if (!key.empty()) {
        headers.push_back("Authorization: Bearer " + key);
    }
    return headers;
}

std::string apiBase(int provider, const std::string &host)
{
    std::string base = host;
    while (!base.empty() && std::isspace(static_cast<unsigned char>(base.back())))
        base.pop_back();
    base.erase(0, base.find_first_not_of(" \t"));
    if (base.empty())
        return std::string();
    if (!startsWithNoCase(base, "http://") && !startsWithNoCase(base, "https://"))
        base = (runsLocally(provider) ? "http://" : "https://") + base;
    // Trailing slashes go before the search for a path; otherwise "myhost/" would count as having
    // a path and lose the default prefix.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    // A host given with a path of its own keeps it as the prefix.
    const size_t schemeEnd = base.find("://") + 3;
    // The search starts behind the scheme, whose own two slashes would otherwise be taken for a
    // path.
    if (base.find('/', schemeEnd) == std::string::npos)
        base += defaultPrefix(provider);
    return base;
}

std::string chatEndpoint(int provider, const std::string &host)
{
    const std::string base = apiBase(provider, host);
    if (base.empty())
        return std::string();
    return base + (provider == AIAssistantProviderAnthropic ? "/messages" : "/chat/completions");
}

// Accepts every https URL, but plain http only when the host is this machine: localhost, ::1 or a
// full 127.x.x.x address.
bool endpointMayCarryQuestions(const std::string &url)
{
    if (startsWithNoCase(url, "https://"))
        return true;
    if (!startsWithNoCase(url, "http://"))
        return false;
    // The authority ends at the first slash, question mark or hash; with none of them the count is
    // huge and substr takes the rest.
    std::string authority = url.substr(7, url.find_first_of("/?#", 7) - 7);
    if (const size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    std::string host;
    // An IPv6 host stands in brackets because it contains colons itself; cutting it at the first
    // colon, as below, would spoil it.
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos)
            return false;
        host = authority.substr(1, close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (host == "localhost" || host == "::1")
        return true;
    // 127.0.0.0/8, written as four decimal parts.
    if (host.rfind("127.", 0) != 0)
        return false;
    int parts = 0;
    size_t start = 0;
    while (start <= host.size()) {
        const size_t dot = host.find('.', start);
        const std::string part = host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // The checks for empty, length and digits come before std::stoi, which would throw on a
        // text without digits or on a number too large.
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(part) > 255)
            return false;
        ++parts;
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return parts == 4;
}

std::string modelsEndpoint(int provider, const std::string &host)
{
    const std::string base = apiBase(provider, host);
    return base.empty() ? std::string() : base + "/models";
}

// Takes both shapes of error: a plain text under "error", or an object there with a "message".
// Empty means that neither was found.
std::string errorMessageOf(const json::Value &value)
{
    const json::Value *error = value.member("error");
    if (error && error->type == json::Value::Type::String)
        return error->text;
    if (error && error->type == json::Value::Type::Object)
        if (const json::Value *message = error->member("message"); message && !message->text.empty())
            return message->text;
    return std::string();
}

// Prefers the server's own words, from "error" and then from a top-level "message"; failing both,
// it gives the status and at most 300 bytes of the body.
std::string serverErrorText(long status, const std::string &body)
{
    if (const auto value = json::parse(body)) {
        if (std::string error = errorMessageOf(*value); !error.empty())
            return error;
        if (const json::Value *message = value->member("message"); message && !message->text.empty())
            return message->text;
    }
    std::string text = "The server answered with HTTP status " + std::to_string(status) + ".";
    if (!body.empty())
        text += " " + body.substr(0, 300);
    return text;
}

ModelList obtainModels(int provider, const std::string &host, const std::string &key, const NetworkSettings &network)
{
    ModelList list;
    const std::string url = modelsEndpoint(provider, host);
    if (url.empty()) {
        list.error = "API Host cannot be empty.";
        return list;
    }
    HttpRequestSpec request;
    request.url = url;
    request.headers = requestHeaders(provider, key);
    request.timeoutSeconds = 30;
    request.stallSeconds = 20;
    // Gateways that serve hundreds of models describe each at length.
    request.maxBodyBytes = 8u * 1024 * 1024;
    const HttpResult answer = performHttpRequest(request, network);
    if (!answer.transferred) {
        list.error = "The list of models could not be read: " + answer.error;
        return list;
    }
    // Only 2xx counts as success; a redirect status that arrives here is reported as an error too.
    if (answer.status < 200 || answer.status >= 300) {
        list.error = serverErrorText(answer.status, answer.body);
        return list;
    }
    return readModelList(answer.body);
}

ModelList readModelList(const std::string &body)
{
    ModelList list;
    const auto value = json::parse(body);
    const json::Value *data = value ? value->member("data") : nullptr;
    // "models" is tried only when "data" is absent; a "data" that is not an array is an error.
    if (!data && value)
        data = value->member("models");
    if (!data || data->type != json::Value::Type::Array) {
        list.error = "The server's answer holds no list of models.";
        return list;
    }
    for (const json::Value &item : data->items) {
        const json::Value *id = item.member("id");
        if (!id)
            id = item.member("name");
        // Entries without a usable name are skipped, so an array that yields none still ends as ok
        // with an empty list.
        if (id && id->type == json::Value::Type::String && !id->text.empty())
            list.models.push_back(id->text);
    }
    list.ok = true;
    return list;
}

namespace {

// Whether a successful answer to the test request is a chat answer of the
// provider's API: a list of choices (chat completions) or a list of content
// blocks (Anthropic's messages). A login page or a proxy's own page that
// answers 200 is not.
bool isChatAnswer(int provider, const std::string &body)
{
    const auto value = json::parse(body);
    if (!value || value->type != json::Value::Type::Object)
        return false;
    const json::Value *list = value->member(provider == AIAssistantProviderAnthropic ? "content" : "choices");
    return list && list->type == json::Value::Type::Array;
}

} // namespace

// On TestCancelled and TestSuccess error is left as it was; only TestError sets it.
TestResult testModelConnection(int provider, const std::string &host, const std::string &key,
                               const std::string &model, const NetworkSettings &network,
                               const std::atomic<bool> &cancel, std::string &error)
{
    const std::string url = chatEndpoint(provider, host);
    if (url.empty()) {
        error = "API Host cannot be empty.";
        return TestError;
    }
    HttpRequestSpec request;
    request.method = "POST";
    request.url = url;
    request.headers = requestHeaders(provider, key);
    request.body = "{\"model\":" + jsonString(model) +
                   ",\"max_tokens\":16,\"messages\":[{\"role\":\"user\",\"content\":\"Hello\"}]}";
    request.stallSeconds = 60;
    // Sixteen tokens of answer.
    request.maxBodyBytes = 1024 * 1024;
    const HttpResult answer = performHttpRequest(request, network, &cancel);
    // The flag is read again after the call, so a cancel that arrives just as the transfer ends
    // still wins over the answer or its error.
    if (answer.cancelled || cancel.load())
        return TestCancelled;
    if (!answer.transferred) {
        error = "The test request failed: " + answer.error;
        return TestError;
    }
    if (answer.status < 200 || answer.status >= 300) {
        error = serverErrorText(answer.status, answer.body);
        return TestError;
    }
    if (!isChatAnswer(provider, answer.body)) {
        error = "The server answered, but not as a chat API does: check the API host.";
        return TestError;
    }
    return TestSuccess;
}

} // namespace korlib::aicenter
