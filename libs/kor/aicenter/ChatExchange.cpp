/*
 * Runs one chat exchange from request to outcome. The endpoint is checked before anything is sent,
 * then the history becomes a JSON body whose shape depends on the provider. While the transfer
 * runs, its bytes go through an event parser, and the text of each event goes straight to
 * appendPiece. When the transfer is over, the result is judged in a fixed order: cancellation,
 * transport failure, HTTP status, then an answer that held no events. Text already handed to
 * appendPiece is not taken back when a failure is returned later.
 */
#include "ChatExchange.h"

#include "AIAssistantCenter.h"
#include "EventStream.h"
#include "forms/FormJson.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace korlib::aicenter {

namespace json = korlib::forms::json;
using namespace libkorInterface;

namespace {

const char NotAllowed[] = "The AI assistant is not allowed on this computer.";
const char NoConfiguration[] = "No AI configuration is set up for this chat. Add one in the options.";


// The body of a streamed chat request over the conversation so far.
std::string requestBody(const ChatEndpoint &endpoint, const ChatHistory &history)
{
    // Anthropic takes the instructions as a top-level "system" member, the others as a first
    // message with the role "system". Each request uses just one of the two places, and neither
    // when the instructions are empty.
    const bool anthropic = endpoint.provider == AIAssistantProviderAnthropic;
    json::Value messages = json::Value::array();
    if (!anthropic && !endpoint.instructions.empty()) {
        json::Value system = json::Value::object();
        system.add("role", json::Value::string("system"));
        system.add("content", json::Value::string(endpoint.instructions));
        messages.push(std::move(system));
    }
    // Entries of other types, such as an error kept in the session, are left out, so the model
    // sees only questions and answers.
    for (const auto &[type, text] : history) {
        if (type != AIAssistantChatMessageTypeRequest && type != AIAssistantChatMessageTypeResponse)
            continue;
        json::Value item = json::Value::object();
        item.add("role", json::Value::string(type == AIAssistantChatMessageTypeRequest ? "user" : "assistant"));
        item.add("content", json::Value::string(text));
        messages.push(std::move(item));
    }
    json::Value body = json::Value::object();
    body.add("model", json::Value::string(endpoint.model));
    if (anthropic && !endpoint.instructions.empty())
        body.add("system", json::Value::string(endpoint.instructions));
    body.add("messages", std::move(messages));
    body.add("stream", json::Value::of(true));
    if (endpoint.maxTokens > 0)
        body.add("max_tokens", json::Value::number(std::to_string(endpoint.maxTokens)));
    if (endpoint.useTemperature) {
        // A stream starts with the global locale, which may write 0.7 as "0,7" and break the JSON.
        // The classic locale keeps the decimal point.
        std::ostringstream literal;
        literal.imbue(std::locale::classic());
        literal << endpoint.temperature;
        body.add("temperature", json::Value::number(literal.str()));
    }
    return json::write(body);
}

// The text of a streamed piece (chat-completions delta or a content block
// delta) or of a whole answer.
std::string pieceText(const json::Value &value)
{
    // Once a non-empty "choices" array is found, the other formats are not tried.
    // {"choices":[{"delta":{"content":"Hi"}}]} gives "Hi", while a delta that carries only a role
    // gives an empty text. The whole answer has "message" in place of "delta".
    if (const json::Value *choices = value.member("choices");
        choices && choices->type == json::Value::Type::Array && !choices->items.empty()) {
        const json::Value &first = choices->items.front();
        for (const char *part : {"delta", "message"})
            if (const json::Value *holder = first.member(part))
                if (const json::Value *content = holder->member("content");
                    content && content->type == json::Value::Type::String)
                    return content->text;
        return std::string();
    }
    if (const json::Value *delta = value.member("delta"))
        if (const json::Value *text = delta->member("text"); text && text->type == json::Value::Type::String)
            return text->text;
    // A whole answer in content blocks: the texts are joined in order with nothing between them.
    if (const json::Value *content = value.member("content");
        content && content->type == json::Value::Type::Array) {
        std::string text;
        for (const json::Value &block : content->items)
            text += json::textMember(block, "text");
        return text;
    }
    return std::string();
}

// What a finished transfer that did not bring a whole answer means to the
// user.
std::string transferFailure(const HttpResult &result, const ChatLimits &limits)
{
    // The specific causes come first, since they have a message of their own with the limit in it;
    // result.error serves for the rest.
    if (result.stalled)
        return "The AI server sent nothing for " + std::to_string(limits.stallSeconds) +
               " seconds, so the request was stopped.";
    if (result.tooLarge)
        return "The AI server's answer grew past " + byteSizeText(limits.maxAnswerBytes) +
               ", so the request was stopped.";
    return "The request to the AI server failed: " + result.error;
}

} // namespace

std::string exchangeChat(const ChatEndpoint &endpoint, const ChatHistory &history, const NetworkSettings &network,
                         const std::atomic<bool> &cancel,
                         const std::function<void(const std::string &)> &appendPiece, const ChatLimits &limits)
{
    // These checks stand before the request is built, so the key and the conversation are put into
    // it only for an address that passed.
    if (!endpoint.allowed)
        return NotAllowed;
    if (!endpoint.found)
        return NoConfiguration;
    const std::string url = chatEndpoint(endpoint.provider, endpoint.host);
    if (url.empty())
        return "API Host cannot be empty.";
    if (!endpointMayCarryQuestions(url))
        return "Questions are sent only to https addresses, or over http to this computer.";

    HttpRequestSpec request;
    request.method = "POST";
    request.url = url;
    request.headers = requestHeaders(endpoint.provider, endpoint.key);
    // The reply may be an event stream or plain JSON, and both are handled below. The header from
    // requestHeaders is removed first so that the request does not carry two Accept lines.
    std::erase_if(request.headers, [](const std::string &header) { return header.rfind("Accept:", 0) == 0; });
    request.headers.push_back("Accept: text/event-stream, application/json");
    request.body = requestBody(endpoint, history);
    request.connectTimeoutSeconds = limits.connectSeconds;
    request.stallSeconds = limits.stallSeconds;
    request.timeoutSeconds = limits.totalSeconds;
    request.maxBodyBytes = limits.maxAnswerBytes;

    EventStream events;
    bool streamEnded = false;
    bool gotText = false;
    std::string streamError; // an error the server sent as an event
    // Events after "[DONE]" are ignored, and a payload that is not JSON is skipped without ending
    // the stream. The first error is kept, because a later event must not replace it with its own
    // or with an empty text.
    const EventStream::DataHandler takeEvent = [&](const std::string &payload) {
        if (streamEnded)
            return;
        if (payload == "[DONE]") {
            streamEnded = true;
            return;
        }
        const auto value = json::parse(payload);
        if (!value)
            return;
        if (streamError.empty())
            streamError = errorMessageOf(*value);
        const std::string text = pieceText(*value);
        if (!text.empty()) {
            gotText = true;
            appendPiece(text);
        }
    };
    request.onData = [&](std::string_view bytes) { events.feed(bytes, takeEvent); };
    const HttpResult result = performHttpRequest(request, network, &cancel);
    // A cancelled request keeps what arrived; no error is added.
    if (result.cancelled || cancel.load())
        return std::string();
    if (!result.transferred)
        return transferFailure(result, limits);
    if (result.status < 200 || result.status >= 300)
        return serverErrorText(result.status, result.body);
    // This has to run before sawEvent is asked, as it can still pass on an event left over at the
    // end of the data.
    events.finish(takeEvent);
    if (!events.sawEvent()) {
        // The endpoint answered in one piece.
        const auto value = json::parse(result.body);
        if (!value)
            return "The server's answer could not be read.";
        streamError = errorMessageOf(*value);
        const std::string text = pieceText(*value);
        if (!text.empty()) {
            gotText = true;
            appendPiece(text);
        }
    }
    // An error sent in the middle of a stream makes the exchange fail even if text came before it.
    if (!streamError.empty())
        return streamError;
    // Covers a stream that ended normally but held only events without text, such as a role delta
    // followed by "[DONE]".
    if (!gotText)
        return "The AI answered with no text.";
    return std::string();
}

} // namespace korlib::aicenter
