// The child process that reads a file through an outside library: what the
// child reads arrives whole, and a child that crashes, hangs, or sends more
// than it may ends with a message while the program goes on.
#include "importer/IsolatedReader.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace {

using namespace korlib::importer;

class IsolatedReaderTest : public ::testing::Test {
protected:
    void TearDown() override { setIsolatedReaderTimeLimit(0); }
};

TEST_F(IsolatedReaderTest, RowsReadInTheChildArriveWithTheirNullsAndEmptyTexts)
{
    std::string error;
    auto child = IsolatedChild::start(
        [](IsolatedSender &sender) {
            sender.send(isolated::Columns, Row{std::string("id"), std::string("name")});
            sender.send(isolated::RowValues, Row{std::string("1"), std::nullopt});
            sender.send(isolated::RowValues, Row{std::string(), std::string("a\0b", 3)});
            sender.sendText(isolated::End, {});
        },
        100, error);
    ASSERT_TRUE(child) << error;
    IsolatedMessage message;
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
    const Case cases[] = {
        {"a crash", [](IsolatedSender &) { std::raise(SIGSEGV); }, 10, "stopped on signal 11"},
        {"a hang", [](IsolatedSender &) { std::this_thread::sleep_for(std::chrono::seconds(30)); }, 10,
         "sent nothing for"},
        {"an end without a word", [](IsolatedSender &) {}, 10, "ended before it had read the file"},
        {"more rows than the file holds",
         [](IsolatedSender &sender) {
             for (int row = 0; row < 1000; ++row)
                 if (!sender.send(isolated::RowValues, Row{std::string("x")}))
                     return;
         },
         10, "more rows than the file can hold"},
        {"a row wider than any table", [](IsolatedSender &sender) { sender.send(isolated::RowValues, Row(70000)); },
         10, "values, more than"},
    };
    setIsolatedReaderTimeLimit(300);
    for (const Case &c : cases) {
        std::string error;
        auto child = IsolatedChild::start(c.body, c.rowLimit, error);
        ASSERT_TRUE(child) << c.what << ": " << error;
        IsolatedMessage message;
        bool received = true;
        for (int read = 0; read < 2000 && received; ++read)
            received = child->receive(message, error);
        EXPECT_FALSE(received) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST_F(IsolatedReaderTest, ATableReadInAChildKeepsItsCountColumnsRowsAndFailure)
{
    class Table : public RowSource {
    public:
        Table() { m_columns = {"a", "b"}; }
        bool next(Row &row) override
        {
            if (m_next == 2) {
                m_failure = "record 3 is damaged";
                return false;
            }
            row = {std::to_string(m_next++), std::nullopt};
            return true;
        }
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

} // namespace
