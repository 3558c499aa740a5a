// The AI chat's exchange against loopback servers that misbehave: each
// hostile answer ends within its time, with the answer or with a message
// that says what happened.
#include "LoopbackListener.h"
#include "ScriptedHttpServer.h"
#include "aicenter/ChatExchange.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

using namespace korlib::aicenter;
using namespace libkorInterface;

namespace {

using Clock = std::chrono::steady_clock;
using Connection = ScriptedHttpServer::Connection;

const char EventStreamType[] = "text/event-stream";

// One event with a piece of the answer, closed by its blank line. The text goes into the JSON
// unescaped, so it must hold no quotes, backslashes or line ends.
std::string event(const std::string &text)
{
    return "data: {\"choices\":[{\"index\":0,\"delta\":{\"content\":\"" + text + "\"}}]}\n\n";
}

// The whole of an answer with a declared length.
ScriptedHttpServer::Script answering(int status, const std::string &type, const std::string &body)
{
    return [=](Connection &connection) { connection.send(ScriptedHttpServer::head(status, type, body.size()) + body); };
}

// An answer whose end is the end of the connection.
ScriptedHttpServer::Script streaming(const std::string &body)
{
    return [=](Connection &connection) { connection.send(ScriptedHttpServer::head(200, EventStreamType) + body); };
}

// What one exchange left behind: the pieces of text joined in order, the message that exchangeChat
// returned (empty for a success) and the time it took.
struct Outcome {
    std::string answer;
    std::string failure;
    long long milliseconds = 0;
};

// Runs one exchange with an endpoint filled in by hand and a cancel that is never set, so only the
// server's script and the limits can end it. Pieces are gathered as they come, so text that
// arrived before a failure stays in the answer.
Outcome exchangeWith(const ScriptedHttpServer &server, const ChatLimits &limits)
{
    ChatEndpoint endpoint;
    endpoint.found = true;
    endpoint.provider = AIAssistantProviderOpenAI_Compatible;
    endpoint.host = server.base();
    endpoint.key = "sk-loopback";
    endpoint.model = "gpt-4o";
    const std::atomic<bool> cancel{false};
    Outcome outcome;
    const Clock::time_point start = Clock::now();
    outcome.failure = exchangeChat(endpoint, {{AIAssistantChatMessageTypeRequest, "hello"}}, NetworkSettings(),
                                   cancel, [&](const std::string &piece) { outcome.answer += piece; }, limits);
    outcome.milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    return outcome;
}

// Sets the two time limits and leaves the others at their defaults, the answer's size among them.
ChatLimits quick(long stallSeconds, long totalSeconds)
{
    ChatLimits limits;
    limits.stallSeconds = stallSeconds;
    limits.totalSeconds = totalSeconds;
    return limits;
}

} // namespace

TEST(ChatExchangeTest, HostileAnswersEndInTimeWithTheAnswerOrAMessage)
{
    const std::string stalled = "The AI server sent nothing for 2 seconds, so the request was stopped.";
    const std::string tooLarge = "The AI server's answer grew past 8 MB, so the request was stopped.";
    const std::string noText = "The AI answered with no text.";
    const std::string failedPrefix = "The request to the AI server failed: ";
    constexpr long long HundredMB = 100ll * 1024 * 1024;
    // Each answer must end well before its script would end it (30 s, or a
    // hundred megabytes); the bound is the limit under test plus a margin
    // that a busy machine cannot use up.
    constexpr long long Margin = 8000;
    // What the server got out before the exchange cut the answer: the
    // answer limit plus what the sockets buffer, nowhere near the whole.
    std::atomic<long long> sentBeforeTheCut{0};
    struct Case {
        const char *what;
        ScriptedHttpServer::Script script;
        ChatLimits limits;
        const char *answer; // nullptr: whatever arrived before the end
        std::string failure;
        // Set where the message goes on in words the test does not fix; then only its beginning is
        // compared.
        bool failureIsPrefix;
        long long withinMs;
    };
    // The cases with an empty failure are successes. The last two of them send no [DONE], so the
    // end of the connection is enough to complete an answer, and a final line without its line end
    // still counts.
    const Case cases[] = {
        {"silent after its headers",
         [](Connection &c) {
             // The head alone is no answer: the silence after it has to trip the stall limit of 2
             // s, long before the total of 30 s.
             c.send(ScriptedHttpServer::head(200, EventStreamType));
             c.waitForClose(30000);
         },
         quick(2, 30), "", stalled, false, 2000 + Margin},
        {"silent before its headers", [](Connection &c) { c.waitForClose(30000); }, quick(2, 30), "", stalled,
         false, 2000 + Margin},
        {"dripping one byte a second",
         [](Connection &c) {
             // The event is 60 bytes long, so it would take about a minute. A byte each second
             // keeps the 2 s stall limit from tripping, which leaves the total of 4 s to end it.
             // By then not even the field name and its blank are through, hence the empty answer.
             c.send(ScriptedHttpServer::head(200, EventStreamType));
             for (char byte : event("slow"))
                 if (!c.send(std::string(1, byte)) || !c.wait(1000))
                     return;
         },
         quick(2, 4), "", failedPrefix, true, 4000 + Margin},
        {"a hundred megabytes of events",
         [&sentBeforeTheCut](Connection &c) {
             // Made of whole events, so the stream is well formed at every block: 1056 bytes each,
             // 63 of them to pass 64 KB. Only the size can be held against it.
             std::string block;
             while (block.size() < 64 * 1024)
                 block += event(std::string(1000, 'x'));
             if (!c.send(ScriptedHttpServer::head(200, EventStreamType)))
                 return;
             long long sent = 0;
             // Only blocks that send accepted are counted. The loop normally ends with a failed
             // send, when the exchange has closed the connection.
             while (sent < HundredMB && c.send(block))
                 sent += block.size();
             sentBeforeTheCut = sent;
         },
         ChatLimits(), nullptr, tooLarge, false, Margin},
        {"a declared hundred megabytes",
         [](Connection &c) {
             // A hundred megabytes are declared but none are sent, so the refusal must come from
             // the declared length; counting received bytes would never reach the limit.
             c.send(ScriptedHttpServer::head(200, "application/json", HundredMB));
             c.waitForClose(30000);
         },
         ChatLimits(), "", tooLarge, false, Margin},
        {"a success of another API's shape", answering(200, "application/json", R"({"object":"list","data":[]})"),
         ChatLimits(), "", noText, false, Margin},
        {"a success that is a web page",
         answering(200, "text/html", "<html><body>Sign in to the network</body></html>"), ChatLimits(), "",
         "The server's answer could not be read.", false, Margin},
        {"a stream of events without text",
         streaming("data: {\"choices\":[{\"index\":0,\"delta\":{\"role\":\"assistant\"}}]}\n\n" + event("") +
                   "data: [DONE]\n\n"),
         ChatLimits(), "", noText, false, Margin},
        {"an error event after some text",
         streaming(event("Hel") + "data: {\"error\":{\"message\":\"The model is overloaded.\"}}\n\n"), ChatLimits(),
         "Hel", "The model is overloaded.", false, Margin},
        {"one event split across many chunks",
         [](Connection &c) {
             // 81 bytes at 2 ms apart take well under a second, so no limit comes near. The reader
             // must join the pieces across reads to find the text.
             c.send(ScriptedHttpServer::head(200, EventStreamType));
             for (char byte : event("Hello there") + "data: [DONE]\n\n")
                 if (!c.send(std::string(1, byte)) || !c.wait(2))
                     return;
         },
         ChatLimits(), "Hello there", "", false, Margin},
        {"lines with carriage returns", streaming("data: {\"choices\":[{\"delta\":{\"content\":\"Hi\"}}]}\r\n\r\n"),
         ChatLimits(), "Hi", "", false, Margin},
        {"a last line without its end", streaming(event("Hi") + "data: {\"choices\":[{\"delta\":{\"content\":\"!\"}}]}"),
         ChatLimits(), "Hi!", "", false, Margin},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedHttpServer server(c.script);
        const Outcome outcome = exchangeWith(server, c.limits);
        if (c.failureIsPrefix) {
            // substr of a shorter message just gives that message, so a failure that is too short
            // or empty fails the comparison without throwing.
            EXPECT_EQ(outcome.failure.substr(0, c.failure.size()), c.failure) << outcome.failure;
        } else {
            EXPECT_EQ(outcome.failure, c.failure);
        }
        if (c.answer) {
            EXPECT_EQ(outcome.answer, c.answer);
        }
        EXPECT_LT(outcome.milliseconds, c.withinMs);
    }
    // The hundred megabytes were cut near the answer limit, not read whole.
    EXPECT_GT(sentBeforeTheCut.load(), 0);
    // With the limit of 8 MB the bound is 32 MB, leaving 24 MB for what the sockets hold, still
    // less than a third of the whole.
    EXPECT_LT(sentBeforeTheCut.load(), (long long)ChatLimits().maxAnswerBytes + 24ll * 1024 * 1024);
}

TEST(ChatExchangeTest, AnUnreachableServerIsNamedInTheProgramsWordsThenTheLibrarys)
{
    // A port where nothing listens.
    const int port = zelmora_test::refusingLoopbackPort();
    // Zero means that no such port was found; going on would test some other failure.
    ASSERT_NE(port, 0);
    ChatEndpoint endpoint;
    endpoint.found = true;
    endpoint.provider = AIAssistantProviderOpenAI_Compatible;
    endpoint.host = "http://127.0.0.1:" + std::to_string(port);
    const std::atomic<bool> cancel{false};
    const std::string failure =
        exchangeChat(endpoint, {{AIAssistantChatMessageTypeRequest, "hello"}}, NetworkSettings(), cancel,
                     [](const std::string &) {});
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with the prefix.
    EXPECT_EQ(failure.rfind("The request to the AI server failed: ", 0), 0u) << failure;
    EXPECT_NE(failure.find("port " + std::to_string(port)), std::string::npos) << failure;
    // These are libcurl's own words for a refused connection, so a library that words them
    // otherwise fails here without any change in the exchange.
    EXPECT_NE(failure.find("Couldn't connect to server"), std::string::npos) << failure;
}
