// The AI options' calls (models, connection test) and the cloud's calls
// against loopback servers that answer too much, nothing, or not as the API
// does.
#include "KorInterface.h"
#include "ScriptedHttpServer.h"
#include "aicenter/AIAssistantCenter.h"
#include "cloud/CloudHttp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

using namespace korlib;
using namespace libkorInterface;

namespace {

using Clock = std::chrono::steady_clock;
using Connection = ScriptedHttpServer::Connection;

// The script captures status and body by copy, so it stays valid after the arguments are gone. The
// head declares the body's size, which tells the client where the answer ends.
ScriptedHttpServer::Script answering(int status, const std::string &body)
{
    return [=](Connection &connection) {
        connection.send(ScriptedHttpServer::head(status, "application/json", body.size()) + body);
    };
}

// A body that never ends, sent as fast as the client takes it (at most
// 100 MB).
void endless(Connection &connection)
{
    // Blanks after the opening bracket are legal JSON, so the body is never malformed, only
    // unfinished; what stops the reader has to be its size limit.
    const std::string block(64 * 1024, ' ');
    if (!connection.send(ScriptedHttpServer::head(200, "application/json") + "{\"data\":["))
        return;
    // 1600 blocks of 64 KB make the 100 MB. The loop ends sooner when send fails, as it does once
    // the client has closed the connection.
    int blocks = 0;
    while (blocks < 1600 && connection.send(block))
        ++blocks;
}

// Counted on the steady clock, so a change of the system time during a test cannot bend the
// result.
long long millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

} // namespace

TEST(BoundedCallsTest, TheConnectionTestSucceedsOnlyForAnAnswerOfTheAPIsShape)
{
    const std::string chat = R"({"id":"c1","choices":[{"index":0,"message":{"role":"assistant","content":"Hi"}}]})";
    const std::string messages = R"({"type":"message","content":[{"type":"text","text":"Hi"}]})";
    // Each failing case expects this same text, whether the body is no JSON at all or JSON of
    // another shape.
    const std::string notChat = "The server answered, but not as a chat API does: check the API host.";
    struct Case {
        const char *what;
        int provider;
        std::string body;
        aicenter::TestResult result;
    };
    // Every case is answered with status 200, so the body alone decides. A null content still
    // succeeds: a reply cut off by its length limit has the right shape, and no text is needed to
    // prove the host. Anthropic's message passes or fails by the provider that is asked for.
    const Case cases[] = {
        {"a chat completion", AIAssistantProviderOpenAI_Compatible, chat, aicenter::TestSuccess},
        {"a chat completion cut short", AIAssistantProviderOpenAI_Compatible,
         R"({"choices":[{"index":0,"message":{"content":null},"finish_reason":"length"}]})", aicenter::TestSuccess},
        {"Anthropic's message", AIAssistantProviderAnthropic, messages, aicenter::TestSuccess},
        {"Anthropic's message from a chat-completions host", AIAssistantProviderOpenAI_Compatible, messages,
         aicenter::TestError},
        {"a web page", AIAssistantProviderOpenAI_Compatible, "<html>Welcome to the hotel network</html>",
         aicenter::TestError},
        {"an empty object", AIAssistantProviderOpenAI_Compatible, "{}", aicenter::TestError},
        {"choices that are no list", AIAssistantProviderOpenAI_Compatible, R"({"choices":"none"})",
         aicenter::TestError},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedHttpServer server(answering(200, c.body));
        const std::atomic<bool> cancel{false};
        std::string error;
        EXPECT_EQ(aicenter::testModelConnection(c.provider, server.base(), "sk-loopback", "gpt-4o",
                                                aicenter::NetworkSettings(), cancel, error),
                  c.result);
        // A success must also leave the error empty, so a message beside a good result fails the
        // test too.
        EXPECT_EQ(error, c.result == aicenter::TestSuccess ? std::string() : notChat);
    }
}

TEST(BoundedCallsTest, AnEndlessListOfModelsIsRefusedAtItsCap)
{
    ScriptedHttpServer server(endless);
    const Clock::time_point start = Clock::now();
    const aicenter::ModelList list = aicenter::obtainModels(AIAssistantProviderOpenAI_Compatible, server.base(),
                                                            "sk-loopback", aicenter::NetworkSettings());
    EXPECT_FALSE(list.ok);
    // The part after the colon is the text the cloud call gives for its own cap in the test below;
    // the words before it belong to the list of models.
    EXPECT_EQ(list.error, "The list of models could not be read: The answer is larger than 8 MB.");
    // An endless answer read without its cap would not end at all.
    EXPECT_LT(millisecondsSince(start), 10000);
}

TEST(BoundedCallsTest, ACloudCallEndsAtItsCapItsStallLimitOrItsCancel)
{
    std::atomic<bool> cancel{false};
    struct Case {
        const char *what;
        ScriptedHttpServer::Script script;
        bool cancelled;
        std::string error;
        long long withinMs;
    };
    // Each bound is the limit under test plus a margin a busy machine cannot
    // use up, far under the 30 s the silent scripts wait; a cancel that went
    // unseen ends at the stall limit with the stall's message instead.
    constexpr long long Margin = 8000;
    // The silent scripts would hold the connection for 30 s, while the longest bound is 2000 +
    // 8000 = 10000 ms, so a call that merely waited for the server to give up would fail.
    const Case cases[] = {
        {"an endless answer", endless, false, "The answer is larger than 8 MB.", Margin},
        {"a server that says nothing", [](Connection &c) { c.waitForClose(30000); }, false,
         "Nothing came from the server for 2 seconds.", 2000 + Margin},
        {"a cancel while the server says nothing", [](Connection &c) { c.waitForClose(30000); }, true,
         "The request was cancelled.", 300 + Margin},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedHttpServer server(c.script);
        cloud::CloudEndpoint endpoint;
        endpoint.baseURL = server.base();
        // Two seconds keep the stall case short, yet leave the cancel at 300 ms well ahead of the
        // stall limit.
        endpoint.stallSeconds = 2;
        // The flag is shared by all cases, so it is cleared before each call; one left set would
        // cancel the next.
        cancel.store(false);
        std::thread canceller;
        if (c.cancelled)
            canceller = std::thread([&cancel] {
                // The delay lets the call get under way first, so the cancel meets a request that
                // is already waiting.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                cancel.store(true);
            });
        const Clock::time_point start = Clock::now();
        const cloud::CloudReply reply = cloud::cloudCall(endpoint, "GET", "/user", nullptr, &cancel);
        const long long took = millisecondsSince(start);
        // The time is taken before this join, so it covers the call alone. The join itself cannot
        // be left out: destroying a thread that is still joinable ends the program.
        if (canceller.joinable())
            canceller.join();
        // This holds for the endless answer too, although its head with status 200 did arrive: a
        // body cut at the cap does not count as an answer.
        EXPECT_FALSE(reply.answered);
        EXPECT_EQ(reply.error, c.error);
        EXPECT_LT(took, c.withinMs);
    }
}
