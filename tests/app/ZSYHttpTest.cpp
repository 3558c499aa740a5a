// The program's HTTP client against a loopback server.
#include "HttpStandIn.h"
#include "RuntimeLibrary.h"
#include "ZSYHttp.h"
#include "cURL.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class ZSYHttpTest : public ::testing::Test {
protected:
    // Runs once for the whole suite and loads libcurl unless it is loaded already. The check in
    // SetUp then stops each test if that did not work.
    static void SetUpTestSuite()
    {
        if (LibcurlLoadStatus() != zplatform::LoadStatusLoaded)
            LoadLibcurl();
    }
    void SetUp() override { ASSERT_EQ(LibcurlLoadStatus(), zplatform::LoadStatusLoaded); }

    static QByteArray urlOf(const HttpStandIn &server, const char *path)
    {
        return server.base().toUtf8() + path;
    }
};

QByteArray receivedText(TZSYHttp &http) { return http.ReceiveStream().data(); }

TEST_F(ZSYHttpTest, ANotFoundAnswerIsPerformedWithTheStatusAsErrorAndTheBodyKept)
{
    HttpStandIn server([](const StandInRequest &) { return StandInResponse{404, "no such page"}; });
    TZSYHttp http;
    http.HTTPMethod = "GET";
    http.URL = urlOf(server, "/missing");
    ASSERT_TRUE(http.Init());
    // Perform reports whether the transfer went through, not whether the server was content. The
    // 404 arrives through ErrorNo, and the body stays readable.
    EXPECT_TRUE(http.Perform());
    EXPECT_EQ(http.ErrorNo(), 404);
    EXPECT_EQ(receivedText(http), "no such page");
}

TEST_F(ZSYHttpTest, AGetSendsAnEmptyUserAgentAndNoContentType)
{
    HttpStandIn server([](const StandInRequest &) { return StandInResponse{200, "fine"}; });
    TZSYHttp http;
    http.HTTPMethod = "GET";
    // Set on purpose although a GET has no body. The check at the end expects that the header is
    // not sent.
    http.ContentType = "text/plain";
    http.URL = urlOf(server, "/terms");
    ASSERT_TRUE(http.Init());
    ASSERT_TRUE(http.Perform());
    EXPECT_EQ(http.ErrorNo(), 0);
    EXPECT_EQ(receivedText(http), "fine");
    // Has to be fatal, because first() may not be called on an empty list.
    ASSERT_EQ(server.requests().size(), 1);
    const StandInRequest request = server.requests().first();
    EXPECT_EQ(request.method, "GET");
    // The header must be present with an empty value. Looking at the value alone could not tell
    // that from a header that was never sent, so the loop matches the name as well.
    bool userAgentSent = false;
    for (const auto &header : request.headers)
        userAgentSent |= header.first.compare("User-Agent", Qt::CaseInsensitive) == 0 && header.second.isEmpty();
    EXPECT_TRUE(userAgentSent);
    EXPECT_TRUE(request.header("Content-Type").isEmpty());
    EXPECT_EQ(request.header("Cache-Control"), "no-cache, no-store, must-revalidate");
}

TEST_F(ZSYHttpTest, APostSendsItsContentTypeAndBody)
{
    HttpStandIn server([](const StandInRequest &) { return StandInResponse{200, "{}"}; });
    TZSYHttp http;
    http.HTTPMethod = "POST";
    http.ContentType = "application/json";
    http.UserAgent = "Zelmora";
    http.HTTPBody = R"({"a":1})";
    http.URL = urlOf(server, "/post");
    ASSERT_TRUE(http.Init());
    ASSERT_TRUE(http.Perform());
    ASSERT_EQ(server.requests().size(), 1);
    const StandInRequest request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("User-Agent"), "Zelmora");
    EXPECT_EQ(request.body, R"({"a":1})");
}

TEST_F(ZSYHttpTest, StopEndsARunningTransferWithACurlErrorNumber)
{
    // The last value holds the answer back for ten seconds, so the transfer is still waiting when
    // the stop comes.
    HttpStandIn server([](const StandInRequest &) { return StandInResponse{200, "late", 10000}; });
    TZSYHttp http;
    http.URL = urlOf(server, "/slow");
    ASSERT_TRUE(http.Init());
    // Perform blocks this thread, so the stop has to come from another one. The 300 ms give the
    // transfer time to start.
    std::thread stopper([&http] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        http.Stop();
    });
    const auto started = std::chrono::steady_clock::now();
    const bool performed = http.Perform();
    // Joined before any check, since destroying a std::thread that is still joinable ends the
    // program.
    stopper.join();
    EXPECT_FALSE(performed);
    // Errors of the transfer are reported as 500 plus the curl code, which keeps them apart from
    // HTTP statuses such as 404.
    EXPECT_GT(http.ErrorNo(), 500);
    EXPECT_LT(http.ErrorNo(), 600);
    EXPECT_TRUE(http.ErrorMsg().startsWith("curl_easy_perform: "));
    // Well before the answer's ten seconds: the stop ended the transfer.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
}

TEST_F(ZSYHttpTest, ASilentOrOversizedAnswerEndsTheTransferWithItsErrorNumber)
{
    const QByteArray kilobyte(1024, 'x');
    struct Case {
        const char *what;
        StandInResponse response;
        qint32 errorNo;
    };
    // With a cap of 1536 bytes the second answer declares 2048 and is refused for its length. The
    // third arrives in pieces of 1024: the first fits, the second would bring the total to 2048,
    // and the transfer ends as a write error.
    const Case cases[] = {
        {"nothing for ten seconds", StandInResponse{200, "late", 10000}, 500 + CURLE_OPERATION_TIMEDOUT},
        {"a declared length past the cap", StandInResponse{200, kilobyte + kilobyte}, 500 + CURLE_FILESIZE_EXCEEDED},
        {"a stream past the cap", StandInResponse{200, QByteArray(), 0, {kilobyte, kilobyte, kilobyte}},
         500 + CURLE_WRITE_ERROR},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new server for each case, answering with that row's response. The captured reference
        // stays valid because the server ends with the loop pass.
        HttpStandIn server([&c](const StandInRequest &) { return c.response; });
        TZSYHttp http;
        http.URL = urlOf(server, "/terms");
        http.StallSeconds = 1;
        http.MaxReceiveBytes = 1536;
        ASSERT_TRUE(http.Init());
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(http.Perform());
        EXPECT_EQ(http.ErrorNo(), c.errorNo) << http.ErrorMsg().toStdString();
        // Even when the data arrives in pieces, what is kept may not exceed the cap.
        EXPECT_LE(http.ReceiveStream().size(), 1536);
        // Well before the silent answer's ten seconds: the one-second stall
        // limit, or the cap, ended it.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
    }
}

// Sending without the proxy the user asked for would bypass it: a request
// whose options fail is never sent.
TEST_F(ZSYHttpTest, AnOptionThatFailsStopsTheRequestBeforeItIsSent)
{
    HttpStandIn server([](const StandInRequest &) { return StandInResponse{200, "{}"}; });
    TZSYHttp http;
    http.URL = urlOf(server, "/direct");
    http.Use_Proxy = true;
    http.Proxy_host = "127.0.0.1";
    // Ports end at 65535, so curl rejects the value when the option is set.
    http.Proxy_port = 70000; // no such port
    // Init still succeeds with the bad port. The failure shows in Perform, so a caller has to
    // check both.
    ASSERT_TRUE(http.Init());
    EXPECT_FALSE(http.Perform());
    EXPECT_EQ(http.ErrorNo(), 500 + CURLE_BAD_FUNCTION_ARGUMENT);
    EXPECT_TRUE(http.ErrorMsg().startsWith("CURLOPT_PROXYPORT: "));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ZSYHttpTest, ARefusedConnectionGivesTheTransfersErrorNumber)
{
    quint16 closedPort = 0;
    {
        // Lives just long enough to be given a port. Once the block ends nothing listens there,
        // and the connection below is refused.
        HttpStandIn gone([](const StandInRequest &) { return StandInResponse{}; });
        closedPort = gone.port();
    }
    TZSYHttp http;
    http.URL = QByteArray("http://127.0.0.1:") + QByteArray::number(closedPort) + "/";
    ASSERT_TRUE(http.Init());
    EXPECT_FALSE(http.Perform());
    EXPECT_EQ(http.ErrorNo(), 500 + CURLE_COULDNT_CONNECT);
}

TEST_F(ZSYHttpTest, OneObjectServesSeveralRequestsInTurn)
{
    // Echoes the requested path, so a body left over from the first request would show up in the
    // second.
    HttpStandIn server([](const StandInRequest &r) { return StandInResponse{200, r.target}; });
    TZSYHttp http;
    for (const char *path : {"/first", "/second"}) {
        http.URL = urlOf(server, path);
        ASSERT_TRUE(http.Init());
        ASSERT_TRUE(http.Perform());
        EXPECT_EQ(receivedText(http), path);
        // Ends one request before the next Init on the same object.
        http.CleanUp();
    }
}

TEST_F(ZSYHttpTest, FormFieldsArriveAsAMultipartPost)
{
    HttpStandIn server([](const StandInRequest &) { return StandInResponse{200, "{}"}; });
    TZSYHttp http;
    http.HTTPMethod = "POST";
    http.URL = urlOf(server, "/form");
    ASSERT_TRUE(http.Init());
    // Called after Init and before Perform, the order in which a form is built up.
    ASSERT_TRUE(http.AddFormContent("field", "value one"));
    ASSERT_TRUE(http.Perform());
    const StandInRequest request = server.requests().value(0);
    // Only the start is compared, because the header goes on with a boundary that separates the
    // parts.
    EXPECT_TRUE(request.header("Content-Type").startsWith("multipart/form-data"));
    EXPECT_TRUE(request.body.contains("name=\"field\""));
    EXPECT_TRUE(request.body.contains("value one"));
}

// Blocks are read from a received body; the stand-in serves the bytes.
struct BlockCase {
    const char *name;
    QByteArray data;
    // Whether the read should succeed. On failure the length must come back as 0.
    bool ok;
    qint64 length;
    qint32 errorNo;
};

// Runs every block case on the same fixture, so libcurl is loaded for these tests too.
class ZSYHttpBlockTest : public ZSYHttpTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(ZSYHttpBlockTest, ABlockIsReadByItsLengthAndNeverBeyondTheData)
{
    const BlockCase &c = GetParam();
    HttpStandIn server([&c](const StandInRequest &) { return StandInResponse{200, c.data}; });
    TZSYHttp http;
    http.URL = urlOf(server, "/block");
    ASSERT_TRUE(http.Init());
    ASSERT_TRUE(http.Perform());
    // Neither start value is a valid result, so the checks below notice if ReadBlockPChar leaves
    // one of them untouched on failure.
    char *p = reinterpret_cast<char *>(1);
    qint64 length = -1;
    EXPECT_EQ(http.ReadBlockPChar(p, length), c.ok);
    EXPECT_EQ(length, c.ok ? c.length : 0);
    EXPECT_EQ(http.ErrorNo(), c.errorNo);
    if (c.ok && c.length > 0) {
        ASSERT_NE(p, nullptr);
        // The buffer has one byte more than the block, holding a terminator, so the text can also
        // be used as a C string.
        EXPECT_EQ(p[c.length], '\0');
    } else {
        // Null stands for a failed read and for an empty block alike. The return value is what
        // tells them apart.
        EXPECT_EQ(p, nullptr);
    }
    // The caller owns the buffer and frees it with delete[], which does nothing for null.
    delete[] p;
}

// A block starts with one length byte: 3 is followed by "abc". 0xFE announces a four-byte length
// with the high byte first, so 00 00 01 00 means 256, and 0xFF marks an empty block. A length of 9
// with three bytes left, or a long length cut off after two of its bytes, fails with 703. The
// explicit array sizes are needed because a null byte would otherwise end the literal.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ZSYHttpBlockTest,
    ::testing::Values(BlockCase{"ShortLength", QByteArray("\x03" "abc", 4), true, 3, 0},
                      BlockCase{"LongLength", QByteArray("\xFE\x00\x00\x01\x00", 5) + QByteArray(256, 'x'), true, 256, 0},
                      BlockCase{"EmptyMark", QByteArray("\xFF", 1), true, 0, 0},
                      BlockCase{"LengthBeyondTheData", QByteArray("\x09" "abc", 4), false, 0, 703},
                      BlockCase{"LongLengthCutShort", QByteArray("\xFE\x00\x00", 3), false, 0, 703}),
    [](const ::testing::TestParamInfo<BlockCase> &info) { return std::string(info.param.name); });

TEST_F(ZSYHttpTest, ReadBlockStrReadsConsecutiveBlocks)
{
    // Two blocks in a row: a length of 2 with "ab", then a length of 0. The size 4 keeps the
    // closing null byte as data.
    HttpStandIn server([](const StandInRequest &) { return StandInResponse{200, QByteArray("\x02" "ab" "\x00", 4)}; });
    TZSYHttp http;
    http.URL = urlOf(server, "/blocks");
    ASSERT_TRUE(http.Init());
    ASSERT_TRUE(http.Perform());
    QByteArray first, second;
    ASSERT_TRUE(http.ReadBlockStr(first));
    // Continues where the first read stopped. A length of zero is a successful read of an empty
    // text, unlike the third read, which finds no data left.
    ASSERT_TRUE(http.ReadBlockStr(second));
    EXPECT_EQ(first, "ab");
    EXPECT_TRUE(second.isEmpty());
    QByteArray third;
    EXPECT_FALSE(http.ReadBlockStr(third));
    EXPECT_EQ(http.ErrorNo(), 703);
}

} // namespace
