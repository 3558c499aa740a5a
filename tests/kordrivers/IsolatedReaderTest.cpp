// The child process that reads a file through an outside library: what the
// child reads arrives whole, and a child that crashes, hangs, or sends more
// than it may ends with a message while the program goes on.
#include "importer/IsolatedReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <thread>

#include <signal.h>
#include <unistd.h>

namespace {

using namespace korlib::importer;

// A message without values and one whose first value is null both give an empty text, so callers
// can search the result without a check of their own.
std::string firstTextOf(const IsolatedMessage &message)
{
    return message.values.empty() || !message.values.front() ? std::string() : *message.values.front();
}

// The time limit and the other limits are set through free functions and outlast a test. TearDown
// runs even after a failed ASSERT, so the short limits of one test do not reach the next.
class IsolatedReaderTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        setIsolatedReaderTimeLimit(0);
        setIsolatedReaderLimits({});
    }
};

TEST_F(IsolatedReaderTest, RowsReadInTheChildArriveWithTheirNullsAndEmptyTexts)
{
    std::string error;
    auto child = IsolatedChild::start(
        [](IsolatedSender &sender) {
            sender.send(isolated::Columns, Row{std::string("id"), std::string("name")});
            // A null and an empty text must stay apart on the way through the pipe, so the rows
            // hold one of each.
            sender.send(isolated::RowValues, Row{std::string("1"), std::nullopt});
            // The length is given because a text built from the bare literal would end at the zero
            // byte, after "a".
            sender.send(isolated::RowValues, Row{std::string(), std::string("a\0b", 3)});
            sender.sendText(isolated::End, {});
        },
        100, error);
    ASSERT_TRUE(child) << error;
    IsolatedMessage message;
    // Messages come in the order they were sent, and the same object is filled anew by each call.
    ASSERT_TRUE(child->receive(message, error)) << error;
    EXPECT_EQ(message.kind, isolated::Columns);
    ASSERT_TRUE(child->receive(message, error)) << error;
    EXPECT_EQ(message.values, (Row{std::string("1"), std::nullopt}));
    ASSERT_TRUE(child->receive(message, error)) << error;
    EXPECT_EQ(message.values, (Row{std::string(), std::string("a\0b", 3)}));
    ASSERT_TRUE(child->receive(message, error)) << error;
    EXPECT_EQ(message.kind, isolated::End);
}

TEST_F(IsolatedReaderTest, AChildThatFailsEndsWithAMessageAndTheProgramGoesOn)
{
    struct Case {
        const char *what;
        std::function<void(IsolatedSender &)> body;
        std::uint64_t rowLimit;
        const char *message;
    };
    // Each body fails in one way only. The wide row, for one, is a single row and so well within
    // the limit of 10, which leaves its 70000 values as the only reason to refuse it.
    const Case cases[] = {
        {"a crash", [](IsolatedSender &) { std::raise(SIGSEGV); }, 10, "stopped on signal 11"},
        {"a hang", [](IsolatedSender &) { std::this_thread::sleep_for(std::chrono::seconds(30)); }, 10,
         "sent nothing for"},
        {"an end without a word", [](IsolatedSender &) {}, 10, "ended before it had read the file"},
        {"more rows than the file holds",
         [](IsolatedSender &sender) {
             // A thousand rows against a limit of 10. The loop stops as soon as send reports
             // failure, so the child does not go on once nobody takes its rows.
             for (int row = 0; row < 1000; ++row)
                 if (!sender.send(isolated::RowValues, Row{std::string("x")}))
                     return;
         },
         10, "more rows than the file can hold"},
        {"a row wider than any table", [](IsolatedSender &sender) { sender.send(isolated::RowValues, Row(70000)); },
         10, "values, more than"},
    };
    // In milliseconds: the hanging child would sleep for 30 seconds, so its case ends by this
    // limit and not by the child's own end.
    setIsolatedReaderTimeLimit(300);
    for (const Case &c : cases) {
        std::string error;
        auto child = IsolatedChild::start(c.body, c.rowLimit, error);
        ASSERT_TRUE(child) << c.what << ": " << error;
        IsolatedMessage message;
        bool received = true;
        // The count only keeps a broken reader from looping for ever; it lies above the 1000 rows
        // that the longest body could send.
        for (int read = 0; read < 2000 && received; ++read)
            received = child->receive(message, error);
        EXPECT_FALSE(received) << c.what;
        // Every case ends in a failed receive, so only the text tells whether the read stopped for
        // the expected reason.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

// A reader that sends a row every step, count times, then ends.
std::function<void(IsolatedSender &)> dripping(int count, std::chrono::milliseconds step)
{
    // Both values are captured by copy, since the returned function runs after this call has
    // ended.
    return [count, step](IsolatedSender &sender) {
        for (int row = 0; row < count; ++row) {
            std::this_thread::sleep_for(step);
            if (!sender.send(isolated::RowValues, Row{std::string("x")}))
                return;
        }
        sender.sendText(isolated::End, {});
    };
}

TEST_F(IsolatedReaderTest, AReadPastItsWholeBudgetOrItsTableAndMemoryLimitsEndsWithAMessage)
{
    IsolatedReaderLimits limits;
    // The dripping reader needs 100 times 50 ms, about 5 s, so a budget of 1 s cuts it although no
    // single wait comes near the 500 ms limit.
    limits.wholeReadMs = 1000;
    // With nothing added per megabyte, the budget is the same 1 s whatever the size of the file.
    limits.wholeReadPerMegabyteMs = 0;
    limits.tableBytes = 1 << 20;
    limits.childMemoryBytes = 256 << 20;
    setIsolatedReaderLimits(limits);
    // Each row comes well within the time a read may take.
    setIsolatedReaderTimeLimit(500);
    struct Case {
        const char *what;
        std::function<void(IsolatedSender &)> body;
        const char *message;
    };
    // The memory case is left out under the address and thread sanitizers, which reserve far more
    // address space than 256 MB for themselves.
    const Case cases[] = {
        {"a reader that drips rows", dripping(100, std::chrono::milliseconds(50)), "took too long over the whole file"},
        {"more than a table may hold",
         [](IsolatedSender &sender) {
             // Twenty rows of 100 KB come to about 2 MB. Ten still fit in 1 MB by their text alone
             // (1024000 of 1048576 bytes); the eleventh does not.
             for (int row = 0; row < 20; ++row)
                 if (!sender.send(isolated::RowValues, Row{std::string(100 * 1024, 'x')}))
                     return;
             sender.sendText(isolated::End, {});
         },
         "more than 1 MB for one table"},
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        {"more memory than the child may take",
         [](IsolatedSender &sender) {
             // Never touched: only the address space is asked for. Kept in a
             // volatile so that an optimised build cannot leave the unused
             // allocation out.
             char *volatile block = new char[std::size_t(1) << 30];
             // Reached only when the 1 GB was granted, four times what the child may take. The row
             // and the End that follow then carry no such message, and the case fails.
             sender.send(isolated::RowValues, Row{std::string(1, block ? 'x' : 'y')});
             delete[] block;
             sender.sendText(isolated::End, {});
         },
         "needed more than 256 MB of memory"},
#endif
    };
    for (const Case &c : cases) {
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        auto child = IsolatedChild::start(c.body, 1000, error);
        ASSERT_TRUE(child) << c.what << ": " << error;
        IsolatedMessage message;
        bool received = true;
        // A limit can show as a failed receive or as an Error message from the child, so the loop
        // stops at either, and at End.
        for (int read = 0; read < 2000 && received && message.kind != isolated::End && message.kind != isolated::Error;
             ++read)
            received = child->receive(message, error);
        // After a failed receive the reason is in error; otherwise it is the text of the last
        // message.
        const std::string reason = received ? firstTextOf(message) : error;
        EXPECT_NE(reason.find(c.message), std::string::npos) << c.what << ": " << reason;
        // Less than the 5 s the dripping reader takes to finish, so a read that merely waited for
        // its end would fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << c.what;
    }
}

TEST_F(IsolatedReaderTest, TheWholeReadsBudgetGrowsWithTheFilesSize)
{
    IsolatedReaderLimits limits;
    // The file of 2 MB gets 500 + 2 * 1000 = 2500 ms, while one of 100 bytes stays at about 500
    // ms. The same 1200 ms of rows is therefore cut for one and whole for the other.
    limits.wholeReadMs = 500;
    limits.wholeReadPerMegabyteMs = 1000;
    setIsolatedReaderLimits(limits);
    // Its rows do not depend on the file, so only the file's size can make the two cases differ.
    class Dripping : public RowSource {
    public:
        Dripping() { m_columns = {"a"}; }
        bool next(Row &row) override
        {
            if (m_next == 12)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            row = {std::to_string(m_next++)};
            return true;
        }

    private:
        int m_next = 0;
    };
    const auto fileOf = [](const std::string &path, std::size_t bytes) {
        // The stream is a temporary and closes at the end of this statement, so the file has its
        // full size before the path is handed on.
        std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
        return path;
    };
    const std::string dir = ::testing::TempDir();
    struct Case {
        const char *what;
        std::string path;
        bool whole;
    };
    // 1.2 s of rows: past the budget of a small file, within that of a
    // file of 2 MB.
    const Case cases[] = {
        {"small file", fileOf(dir + "/isolated-small.bin", 100), false},
        {"file of 2 MB", fileOf(dir + "/isolated-large.bin", 2 << 20), true},
    };
    for (const Case &c : cases) {
        std::string error;
        auto rows = openIsolatedTable(c.path, [](std::string &) { return std::make_unique<Dripping>(); }, error);
        ASSERT_TRUE(rows) << c.what << ": " << error;
        Row row;
        int count = 0;
        while (rows->next(row))
            ++count;
        // A cut read must show in both ways: fewer than 12 rows and a failure text. A whole one
        // has all 12 and no text.
        EXPECT_EQ(count == 12, c.whole) << c.what << ": " << count << " rows, " << rows->failure();
        EXPECT_EQ(rows->failure().empty(), c.whole) << c.what << ": " << rows->failure();
    }
}

TEST_F(IsolatedReaderTest, ATableReadInAChildKeepsItsCountColumnsRowsAndFailure)
{
    class Table : public RowSource {
    public:
        Table() { m_columns = {"a", "b"}; }
        bool next(Row &row) override
        {
            // Two rows come out, then false together with a failure text, which is what sets a
            // damaged table apart from one that has simply ended.
            if (m_next == 2) {
                m_failure = "record 3 is damaged";
                return false;
            }
            row = {std::to_string(m_next++), std::nullopt};
            return true;
        }
        // More than the two rows that next gives, so the test sees that the count is passed on as
        // the source states it, not taken from the rows read.
        std::optional<std::uint64_t> rowCount() const override { return 5; }

    private:
        int m_next = 0;
    };
    std::string error;
    auto rows = openIsolatedTable(
        "/nonexistent", [](std::string &) { return std::make_unique<Table>(); }, error);
    ASSERT_TRUE(rows) << error;
    EXPECT_EQ(rows->columns(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rows->rowCount(), 5u);
    Row row;
    ASSERT_TRUE(rows->next(row));
    EXPECT_EQ(row, (Row{std::string("0"), std::nullopt}));
    ASSERT_TRUE(rows->next(row));
    EXPECT_FALSE(rows->next(row));
    EXPECT_EQ(rows->failure(), "record 3 is damaged");

    // A factory that gives no source has its reason handed to the caller through error, and no
    // table is returned.
    auto refused = openIsolatedTable(
        "/nonexistent",
        [](std::string &why) -> std::unique_ptr<RowSource> {
            why = "not a table";
            return nullptr;
        },
        error);
    EXPECT_FALSE(refused);
    EXPECT_EQ(error, "not a table");
}

// A reader that starts a grandchild holding the pipe (in a session of its
// own or not) and then crashes, ends or hangs: the read ends when the reader
// does, with the reader's own reason, and no grandchild outlives it.
TEST_F(IsolatedReaderTest, AReadEndsWithItsReaderAndTakesAllItStartedWithIt)
{
    enum class Then { Crash, End, Hang };
    struct Case {
        const char *what;
        bool ownSession;
        Then then;
        const char *message;
    };
    const Case cases[] = {
        {"a crash leaving a grandchild", false, Then::Crash, "stopped on signal 11"},
        {"a crash leaving a grandchild of a session of its own", true, Then::Crash, "stopped on signal 11"},
        {"an end leaving a grandchild of a session of its own", true, Then::End, "ended before it had read the file"},
        {"a hang beside a grandchild of a session of its own", true, Then::Hang, "sent nothing for"},
    };
    // Well past the time a reader takes to end: a read that waited for the
    // grandchild would end with the time limit's message instead.
    setIsolatedReaderTimeLimit(3000);
    for (const Case &c : cases) {
        std::string error;
        auto child = IsolatedChild::start(
            [&c](IsolatedSender &sender) {
                // The grandchild inherits the open pipe, so the pipe does not reach its end when
                // the reader alone is gone.
                const pid_t grandchild = ::fork();
                if (grandchild == 0) {
                    // A session of its own also means a process group of its own, so a signal to
                    // the reader's group would not reach this grandchild.
                    if (c.ownSession)
                        ::setsid();
                    for (;;)
                        ::pause();
                }
                // Sent before the reader crashes, ends or hangs, because the test needs the number
                // to look for the grandchild afterwards.
                sender.sendText(isolated::Names, std::to_string(grandchild));
                if (c.then == Then::Crash)
                    std::raise(SIGSEGV);
                if (c.then == Then::Hang)
                    std::this_thread::sleep_for(std::chrono::seconds(60));
            },
            10, error);
        ASSERT_TRUE(child) << c.what << ": " << error;
        IsolatedMessage message;
        ASSERT_TRUE(child->receive(message, error)) << c.what << ": " << error;
        const pid_t grandchild = pid_t(std::stol(firstTextOf(message)));
        // A failed fork would have sent -1. Neither that nor 0 may reach kill below, where they
        // stand for many processes at once.
        ASSERT_GT(grandchild, 0) << c.what;
        EXPECT_FALSE(child->receive(message, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // The child object goes first, so the check below covers all that ending the read is meant
        // to clear away.
        child.reset();
        // Signal 0 is not delivered; it only asks whether the process exists. One that has ended
        // but was not yet waited for still counts as existing.
        const bool alive = ::kill(grandchild, 0) == 0;
        EXPECT_FALSE(alive) << c.what << ": the grandchild lives on";
        // Only after a failed check, so that the test itself leaves no process behind.
        if (alive)
            ::kill(grandchild, SIGKILL);
    }
}

} // namespace
