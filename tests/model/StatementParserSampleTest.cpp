// The statement parser of code completion over the real sample database:
// what it offers after FROM and after an alias, as the editor asks for it
// (parse, then the suggestions at the caret), and which scripts hold CREATE
// statements in each dialect.
#include "CCStatementParser.h"
#include "KorStatementParser.h"
#include "ModelTestSupport.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

namespace {

using namespace modeltest;

// The fixture opens the sample project, fetches its schemas and tables into the model, and creates
// an SQLite parser that the tests drive against that schema. Suggestions take two steps: a parse
// gives a shared result, and the suggestion call reads that result at a caret offset. Further
// tests give an earlier result back to the parser after an edit, and stop a long parse from a
// second thread. The last one needs only the dialect and the text to find CREATE statements.
class StatementParserSampleTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_TRUE(documents.isValid());
        fetcher.FCCHandle = facade.FCCHandle;
        ASSERT_TRUE(facade.setDocumentsFolder(documents.path()));
        constexpr qint32 ContextLocalProject = 3;
        constexpr qint32 ProjectConnections = 10;
        constexpr qint32 ServerSchemas = 42;
        facade.startCollectingIdentifiers();
        void *project = First(facade.getZelmoraContext(), ContextLocalProject, -1);
        void *server = First(project, ProjectConnections, 0);
        ASSERT_NE(server, nullptr);
        // Each level is fetched before its first child is read: the schemas of the server before
        // schema 0 is taken, then the tables under that schema.
        ASSERT_TRUE(fetcher.fetchSchemasComplete(server, FetchScopeAtContainer));
        schema = First(server, ServerSchemas, 0);
        ASSERT_TRUE(fetcher.fetchTablesComplete(schema, FetchScopeUnderContainer));
        facade.idCacheFetchCacheObjectIdentifiers(facade.idCacheObtainFetchHolder(schema, false), false);
        parser = zp2Create(ccSQLITE);
        ASSERT_NE(parser, nullptr);
    }
    void TearDown() override
    {
        zp2Delete(parser);
        ModelTest::TearDown();
    }

    // Reads one child object inside Direct and carries it out through the captured variable, which
    // stays null if nothing is read.
    void *First(void *handle, qint32 property, qint32 index)
    {
        void *found = nullptr;
        Direct(handle, [&](void *a) { found = kor::objectReadObject(a, property, index); });
        return found;
    }

    // The names offered at the end of text.
    std::vector<std::string> Offered(const std::string &text, qint64 caret = -1)
    {
        // Length and caret are byte offsets into the UTF-8 text, not counts of characters. A
        // negative caret stands for the end of the text.
        const qint64 length = qint64(text.size());
        const TSharedParseResult result = zp2ParseQuery(parser, text.c_str(), length, schema, 0, nullptr);
        void *list = zp2AutoCompleteSuggestionList(parser, text.c_str(), length, caret < 0 ? length : caret, schema,
                                                   result.GetRawObjectWithCaution(), true);
        std::vector<std::string> names;
        // The names are copied into strings before the list is freed, so the returned vector does
        // not point into it. A null list gives no names.
        if (const auto *suggestions = static_cast<const KorSuggestionList *>(list))
            for (int i = 0; i < suggestions->count; ++i)
                names.emplace_back(suggestions->items[i].name);
        zp2FreeSuggestionList(list);
        // Sorting makes the result independent of the order of the suggestions, so a test can
        // compare it with an alphabetical list.
        std::sort(names.begin(), names.end());
        return names;
    }

    QTemporaryDir documents;
    TCCZelmoraFetchObjects fetcher;
    void *schema = nullptr;
    void *parser = nullptr;
};

TEST_F(StatementParserSampleTest, AfterFromTheSampleTablesAndViewsAreOffered)
{
    const std::vector<std::string> names = Offered("SELECT * FROM ");
    for (const char *table : {"customers", "products", "orders", "order_lines", "order_totals"})
        EXPECT_NE(std::find(names.begin(), names.end(), table), names.end()) << table;
    // A column of orders must not appear where a table name is expected.
    EXPECT_EQ(std::find(names.begin(), names.end(), "order_date"), names.end());
}

TEST_F(StatementParserSampleTest, AfterAnAliasItsTableColumnsAreOffered)
{
    const std::string text = "SELECT o. FROM orders o JOIN customers c ON c.customer_id = o.customer_id";
    // The caret is at offset 9, just behind the dot, while the alias o is declared only later in
    // the text. The whole text is parsed, so the alias can still be resolved.
    const std::vector<std::string> names = Offered(text, qint64(std::string("SELECT o.").size()));
    const std::vector<std::string> columns = {"customer_id", "order_date", "order_id", "ship_city",
                                              "ship_country", "ship_date", "status"};
    // The comparison is exact: a column of the joined customers table, or one offered twice, would
    // fail it.
    EXPECT_EQ(names, columns);
}

TEST_F(StatementParserSampleTest, AnEditAfterAClosedStatementKeepsItsPlacesRight)
{
    // The second pass reads again from the change on; the first statement is
    // taken from the first pass.
    const std::string before = "SELECT 1 FROM customers;\nSELECT  FROM orders o";
    const TSharedParseResult first =
        zp2ParseQuery(parser, before.c_str(), qint64(before.size()), schema, 0, nullptr);
    std::string after = before;
    // The first statement has only one space after SELECT, so the search finds the second one, at
    // offset 25. Adding 7 gives 32, between its two spaces, and the insertion there yields "SELECT
    // o. FROM orders o".
    const std::size_t at = before.find("SELECT  ") + 7;
    after.insert(at, "o.");
    // The offset of the first changed byte goes in together with the earlier result, which was
    // made from the same text up to that offset.
    const TSharedParseResult second =
        zp2ParseQuery(parser, after.c_str(), qint64(after.size()), schema, qint64(at), first);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second == first);
    // The caret is two bytes past the insertion point, at offset 34, right behind "o.".
    void *list = zp2AutoCompleteSuggestionList(parser, after.c_str(), qint64(after.size()), qint64(at + 2), schema,
                                               second.GetRawObjectWithCaution(), true);
    ASSERT_NE(list, nullptr);
    const auto *suggestions = static_cast<const KorSuggestionList *>(list);
    std::vector<std::string> names;
    for (int i = 0; i < suggestions->count; ++i)
        names.emplace_back(suggestions->items[i].name);
    zp2FreeSuggestionList(list);
    EXPECT_NE(std::find(names.begin(), names.end(), "ship_city"), names.end());
    // Only orders belongs to the statement at the caret. A column from outside it would mean that
    // the caret was placed in the closed first statement.
    EXPECT_EQ(std::find(names.begin(), names.end(), "company_name"), names.end());
}

// An abort stops the parse that is running: it answers no new result, and
// the next parse is not affected. An abort with no parse running does nothing.
TEST_F(StatementParserSampleTest, AnAbortStopsTheRunningParseAndOnlyThatOne)
{
    // This abort comes before any parse. It must not stay pending, or the small parse below would
    // give no result.
    zp2AbortParseQuery(parser, true);
    const std::string small = "SELECT * FROM customers;";
    EXPECT_TRUE(zp2ParseQuery(parser, small.c_str(), qint64(small.size()), schema, 0, nullptr));

    // 20000 lines of 55 bytes make about 1.1 MB of text. The first, undisturbed parse of it gives
    // the time that the aborted one must beat.
    std::string large;
    for (int i = 0; i < 20000; ++i)
        large += "SELECT c.name, c.city FROM customers c WHERE c.id = 1;\n";
    QElapsedTimer whole;
    whole.start();
    ASSERT_TRUE(zp2ParseQuery(parser, large.c_str(), qint64(large.size()), schema, 0, nullptr));
    // The aborts below come about every 5 ms, so a parse of more than 100 ms leaves room for
    // several of them.
    ASSERT_GT(whole.elapsed(), 100) << "the text parses too fast to be stopped in its course";

    TSharedParseResult aborted;
    std::atomic<bool> ended{false};
    QElapsedTimer stopping;
    stopping.start();
    // Between this line and the join there must be no ASSERT: its early return would destroy a
    // joinable std::thread, which ends the whole program.
    std::thread worker([&] {
        aborted = zp2ParseQuery(parser, large.c_str(), qint64(large.size()), schema, 0, nullptr);
        // Set after the result is stored, so the loop below goes on aborting until the parse has
        // returned.
        ended = true;
    });
    // On a loaded machine the parse may begin later than any fixed pause:
    // the abort is given again until the parse has ended.
    while (!ended) {
        zp2AbortParseQuery(parser, true);
        QThread::msleep(5);
    }
    // The result is a plain variable written by the worker, so it may be read only after the join.
    worker.join();
    EXPECT_FALSE(aborted) << "an aborted parse answers no result";
    EXPECT_LT(stopping.elapsed(), whole.elapsed());
    // The loop may give its last abort just after the parse has returned. The same parser must
    // still answer the next parse.
    EXPECT_TRUE(zp2ParseQuery(parser, small.c_str(), qint64(small.size()), schema, 0, nullptr));
}

TEST_F(StatementParserSampleTest, CreateStatementsAreFoundInEachDialect)
{
    struct Case {
        TCCConnType connType;
        const char *text;
        bool holdsCreate;
    };
    // The word CREATE counts only as a statement's keyword, not inside a string, a comment, a
    // dollar-quoted text or a longer word such as created. A statement after another one, after a
    // comment or in parentheses counts too. MongoDB and the unknown type answer false even for a
    // plain CREATE TABLE.
    const Case cases[] = {
        {ccSQLITE, "create table t (a int)", true},
        {ccSQLITE, "INSERT INTO t VALUES (1);\n  CREATE INDEX i ON t (a);", true},
        {ccSQLITE, "SELECT 'CREATE TABLE x' FROM t", false},
        {ccSQLITE, "-- CREATE TABLE x\nSELECT 1", false},
        {ccSQLITE, "SELECT created FROM t", false},
        {ccPGSQL, "/* setup */ CREATE SCHEMA s;", true},
        {ccPGSQL, "SELECT $$CREATE TABLE x$$", false},
        {ccPGSQL, "DROP TABLE t; (CREATE TABLE u (a int))", true},
        {ccMARIADB, "INSERT INTO t VALUES (\"CREATE\")", false},
        {ccMARIADB, "# note\nCREATE TABLE `t` (a int)", true},
        {ccMONGODB, "CREATE TABLE t (a int)", false},
        {ccUnknown, "CREATE TABLE t (a int)", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zp2ContainCreateSQL(c.connType, QString::fromUtf8(c.text)), c.holdsCreate) << c.text;
}

} // namespace
