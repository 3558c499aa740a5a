// The parser thread and the identifier fetch of the auto-complete editor,
// over the real editor library and a parser of the test's own.
#include "BaseForm.h"
#include "EEAutoCompleteMemo.h"
#include "FetchIdentifiersThread.h"
#include "ParserThread.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"
#include "OlmLibraryFixture.h"
#include "libolm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMutex>
#include <QSemaphore>

#include <gtest/gtest.h>

#include <atomic>

using namespace libkorInterface;

namespace {

bool waitUntil(const std::function<bool()> &done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class ParserThreadTest : public OlmLibraryFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(LibolmLoadStatus(), 3);
        saved = ThreadCenter;
        ThreadCenter = &threads;
        host.resize(400, 300);
        memo = new TEEAutoCompleteMemo(bsNone);
        memo->InitEditor(&host);
        memo->SetUseAutoComplete(true);
        memo->SetText(QByteArray("SELECT 1 FROM t"));

        ops.Create = [this](TCCConnType) {
            ++created;
            return static_cast<void *>(new int(0));
        };
        ops.Delete = [](void *context) { delete static_cast<int *>(context); };
        ops.ParseQuery = [this](void *, const char *, qint64, void *, qint64 incrParsePos,
                                const TSharedParseResult &) {
            QMutexLocker locker(&parsesLock);
            parses.append(incrParsePos);
            return TSharedObject<void *>::CreateAsInterface(new int(1), [](void *raw) { delete static_cast<int *>(raw); });
        };
        ops.SuggestionList = [](void *, const char *, qint64, qint64, void *, void *, bool) {
            return static_cast<void *>(nullptr);
        };
        ops.ScriptVariables = [this](const QByteArray &) {
            ++analysed;
            return QList<QByteArray>{"a"};
        };
    }

    void TearDown() override
    {
        if (thread)
            thread->Stop();
        threads.WaitThreadsTerminate();
        ThreadCenter = saved;
        ZelmoraOptions.SyntaxHighlightingSize = savedSize;
    }

    void start(TCCConnType connType)
    {
        thread = new TParserThread(memo, ops);
        thread->SetParserConnType(connType);
        thread->SetParserCurrentTargetRef(&target);
        thread->ReparseFromStart();
        threads.StartThread(thread);
    }

    TZelmoraThreadCenter threads;
    TZelmoraThreadCenter *saved = nullptr;
    QWidget host;
    TEEAutoCompleteMemo *memo = nullptr;
    TParserOps ops;
    TParserThread *thread = nullptr;
    int target = 0;
    std::atomic<int> created{0};
    std::atomic<int> analysed{0};
    QMutex parsesLock;
    QList<qint64> parses;
    qint64 lastParse()
    {
        QMutexLocker locker(&parsesLock);
        return parses.isEmpty() ? -2 : parses.last();
    }
    qint64 firstParse()
    {
        QMutexLocker locker(&parsesLock);
        return parses.isEmpty() ? -2 : parses.first();
    }
    qint32 savedSize = ZelmoraOptions.SyntaxHighlightingSize;
};

TEST_F(ParserThreadTest, TheSameConnectionTypeKeepsItsContextAndANewTargetParsesFromTheStart)
{
    start(ccSQLITE);
    ASSERT_TRUE(waitUntil([&] { return thread->PassesParsed() >= 1; }));
    EXPECT_EQ(firstParse(), 0);
    thread->SetParserConnType(ccSQLITE);
    memo->InsertText(7, QByteArray("2"));
    ASSERT_TRUE(thread->WaitForUpdatedParseResult(3000));
    EXPECT_EQ(lastParse(), 7); // only what changed
    EXPECT_EQ(created.load(), 1);

    int other = 0;
    thread->SetParserCurrentTargetRef(&other);
    thread->ReparseFromStart();
    // The pass under way when the target changed parses nothing; the next
    // one, whoever takes its snapshot, parses from the start.
    thread->WaitForUpdatedParseResult(3000);
    EXPECT_TRUE(waitUntil([&] { return lastParse() == 0; }, 20000));

    thread->SetParserConnType(ccPGSQL);
    ASSERT_TRUE(waitUntil([&] { return created.load() == 2; }));
}

TEST_F(ParserThreadTest, APausedThreadParsesNothingUntilResumed)
{
    start(ccSQLITE);
    ASSERT_TRUE(waitUntil([&] { return thread->PassesParsed() >= 1; }));
    thread->SetPause(true);
    waitUntil([] { return false; }, 1200); // a pass under way ends
    const int passes = thread->PassesParsed();
    waitUntil([] { return false; }, 2200);
    EXPECT_EQ(thread->PassesParsed(), passes);
    thread->SetPause(false);
    EXPECT_TRUE(waitUntil([&] { return thread->PassesParsed() > passes; }, 900)); // woken at once
}

TEST_F(ParserThreadTest, ATextAboveTheSizeLimitGivesNoResult)
{
    ZelmoraOptions.SyntaxHighlightingSize = 0;
    start(ccSQLITE);
    // The first pass comes after the thread's start-up wait; a busy machine
    // can stretch that well past its usual second.
    ASSERT_TRUE(thread->WaitForUpdatedParseResult(10000));
    EXPECT_FALSE(thread->IsResultValid());
    EXPECT_EQ(thread->PassesParsed(), 0);
    EXPECT_EQ(thread->ObtainParserResult(3, false), nullptr);
}

TEST_F(ParserThreadTest, MongoDbVariablesAreRecomputedOnlyWhenTheScriptChanges)
{
    memo->SetText(QByteArray("var a = 1"));
    start(ccMONGODB);
    ASSERT_TRUE(waitUntil([&] { return thread->VariableListsInstalled() == 1; }));
    memo->InsertText(0, QByteArray("x"));
    memo->ReplaceText(0, 1, QByteArray());
    waitUntil([] { return false; }, 2500); // two passes over the same bytes
    EXPECT_EQ(thread->VariableListsInstalled(), 1);
    EXPECT_EQ(analysed.load(), 1);
    memo->InsertText(0, QByteArray("var b = 2;\n"));
    EXPECT_TRUE(waitUntil([&] { return thread->VariableListsInstalled() == 2; }));
    EXPECT_EQ(created.load(), 0); // MongoDB has no statement parser
}

TEST_F(ParserThreadTest, ADotInChangedTextWaitsLongerEachTimeForAFreshParse)
{
    std::atomic<int> asked{0};
    std::atomic<bool> askedWithFetch{false};
    ops.SuggestionList = [&](void *, const char *, qint64, qint64, void *, void *, bool needsFetch) {
        ++asked;
        askedWithFetch = needsFetch;
        return static_cast<void *>(nullptr);
    };
    memo->ScopeConnType = [](void *) { return ccSQLITE; };
    memo->SetScopeHolderHandle(&target);
    memo->StartParserThread(ops);
    thread = memo->ParserThread();
    ASSERT_NE(thread, nullptr);
    memo->SetParserConnType(ccSQLITE);
    memo->SetParserCurrentTargetRef(&target);
    ASSERT_TRUE(waitUntil([&] { return thread->PassesParsed() >= 1; }));
    // From here the test's own clock answers the waits.
    memo->PauseParserThread();
    struct Case {
        QList<bool> answers; // of the waits, in turn
        QList<int> waits;
        bool asked;
    };
    const Case cases[] = {
        {{true}, {300}, true},
        {{false, true}, {300, 700}, true},
        {{false, false, true}, {300, 700, 2000}, true},
        {{false, false, false}, {300, 700, 2000}, false},
    };
    for (const Case &c : cases) {
        QList<int> waits;
        memo->WaitForUpdatedParseResult = [&](int ms) {
            waits.append(ms);
            return c.answers.value(waits.size() - 1, false);
        };
        asked = 0;
        askedWithFetch = false;
        memo->SetText(QByteArray("SELECT o FROM orders o"));
        memo->SetCurrentPosition(8);
        QKeyEvent dot(QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, QStringLiteral("."));
        QCoreApplication::sendEvent(memo->EditingWindow(), &dot);
        EXPECT_EQ(waits, c.waits);
        EXPECT_EQ(asked.load(), c.asked ? 1 : 0);
        EXPECT_EQ(askedWithFetch.load(), c.asked);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(memo->EditingWindow(), &escape);
    }
    // Anything but a dot asks at once, without a fetch.
    QList<int> waits;
    memo->WaitForUpdatedParseResult = [&](int ms) {
        waits.append(ms);
        return true;
    };
    asked = 0;
    memo->SetText(QByteArray("SELECT o"));
    memo->SetCurrentPosition(8);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier);
    QCoreApplication::sendEvent(memo->EditingWindow(), &space);
    EXPECT_TRUE(waits.isEmpty());
    EXPECT_EQ(asked.load(), 1);
    EXPECT_FALSE(askedWithFetch.load());
    // The editor stops its own thread, which the thread centre then frees.
    delete memo;
    memo = nullptr;
    thread = nullptr;
}

// ---- The identifier fetch

class FetchIdentifiersTest : public ParserThreadTest {
protected:
    void SetUp() override
    {
        ParserThreadTest::SetUp();
        formID = FormIDRegistry().Register();
        memo->ScopeConnType = [](void *) { return ccSQLITE; };
        memo->SetStaticKeywordListVisibility(1, false);
        memo->FetchObtainIdentifiers = [this](void *scope, void *callback, void *preparator) {
            ++fetches;
            gate.acquire();
            const char *name = scope == &scopeA ? "a_table" : "b_table";
            reinterpret_cast<OlmIdentifierFn>(callback)(preparator, 2, name, "main");
        };
    }
    void TearDown() override
    {
        gate.release(10);
        FormIDRegistry().Remove(formID);
        ParserThreadTest::TearDown();
    }

    QStringList offered()
    {
        memo->SetText(QByteArray("_t"));
        memo->SetCurrentPosition(2);
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier);
        QCoreApplication::sendEvent(memo->EditingWindow(), &space);
        QStringList names;
        for (int row = 0; row < memo->AutoCompleteBox()->Count(); ++row)
            names.append(QString::fromUtf8(memo->AutoCompleteBox()->EntryAt(row).displayString));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(memo->EditingWindow(), &escape);
        return names;
    }

    quint32 formID = 0;
    int scopeA = 0, scopeB = 0;
    QSemaphore gate;
    std::atomic<int> fetches{0};
};

TEST_F(FetchIdentifiersTest, TheSameScopeIsFetchedOnceAndAnotherScopeDropsTheFirstResult)
{
    QList<bool> completed;
    memo->FetchIdentifiers_Async_FormID(&scopeA, [&](bool done) { completed.append(done); }, formID);
    TFetchIdentifiersThread *first = memo->FetchIdentifiersThread();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(waitUntil([&] { return fetches.load() == 1; }));
    memo->FetchIdentifiers_Async_FormID(&scopeA, [&](bool done) { completed.append(done); }, formID);
    EXPECT_EQ(memo->FetchIdentifiersThread(), first); // the running fetch serves it

    memo->FetchIdentifiers_Async_FormID(&scopeB, [&](bool done) { completed.append(done); }, formID);
    EXPECT_NE(memo->FetchIdentifiersThread(), first);
    gate.release(2);
    ASSERT_TRUE(waitUntil([&] { return completed.size() == 2; }));
    EXPECT_EQ(fetches.load(), 2);
    EXPECT_EQ(completed.count(false), 1); // the dropped fetch
    EXPECT_EQ(completed.count(true), 1);
    EXPECT_EQ(memo->ScopeHolderHandle(), &scopeB);
    EXPECT_EQ(memo->FetchIdentifiersThread(), nullptr);
    EXPECT_EQ(offered(), QStringList{QStringLiteral("b_table")});
}

} // namespace
