// Posting a result store's cached updates to SQLite: row by row with bound
// values, a refused row stays pending with its error while the others go
// in, and nothing is lost when the whole post cannot be committed.
#include "DriverTestSupport.h"

#include "drivers/DriverRegistry.h"

#include <gtest/gtest.h>

using namespace korlib::drivers;
using namespace korlib::resultset;
using namespace libkorInterface;
using namespace kordrivers_test;

namespace {

// The connection is declared after the folder and so is destroyed before it: the database is
// closed by the time its folder goes.
class Posting : public ::testing::Test {
protected:
    // An ASSERT leaves only the function it stands in. That is why the tests wrap this call in
    // ASSERT_NO_FATAL_FAILURE: a schema that failed would otherwise let the test run on without a
    // connection.
    void open(const std::string &schema)
    {
        path = folder.file("post.db");
        ASSERT_NO_FATAL_FAILURE(execSql(path, schema));
        ConnectionSettings settings;
        settings.connType = ccSQLITE;
        settings.database = path;
        Status status;
        connection = DriverRegistry::open(settings, status);
        ASSERT_TRUE(connection) << status.message;
    }
    // An ASSERT cannot be used in a function that returns a value, so a failure is noted here and
    // the store may come back null. The caller has to check it before use.
    std::unique_ptr<ResultStore> table(const std::string &name)
    {
        QueryResult result = connection->openTable({ObjectKind::Table, "main", name, {}});
        EXPECT_TRUE(result.status.ok) << result.status.message;
        return std::move(result.store);
    }
    // The inner query has to name its one column r. It is read by the file's path and not through
    // the connection under test, so it shows what was committed. A NULL in a joined text makes the
    // whole text NULL, and group_concat leaves such a row out; a column that may be NULL therefore
    // needs an ifnull.
    std::string rows(const std::string &sql)
    {
        return queryText(path, "SELECT group_concat(r, '|') FROM (" + sql + ")");
    }

    TempFolder folder;
    std::string path;
    std::unique_ptr<DriverConnection> connection;
};

} // namespace

TEST_F(Posting, ARefusedRowStaysPendingAndTheOthersAreApplied)
{
    ASSERT_NO_FATAL_FAILURE(open(R"(
        CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE,
                            qty INTEGER CHECK (qty >= 0), note TEXT DEFAULT 'fresh');
        INSERT INTO items VALUES (1, 'apple', 3, 'a'), (2, 'pear', 4, 'b'), (3, 'plum', 5, 'c'), (4, 'fig', 6, 'd');)"));
    auto store = table("items");
    ASSERT_TRUE(store);
    // Columns: ZELMORA_ROWID, id, name, qty, note.
    ASSERT_TRUE(store->updateCell(0, 2, CellView::ofText("green apple")));
    ASSERT_TRUE(store->updateCell(1, 3, CellView::ofInteger(-1))); // breaks the CHECK
    ASSERT_TRUE(store->updateCell(2, 3, CellView::ofText("50")));  // text, made a number by the column
    ASSERT_TRUE(store->deleteRow(3));
    // The new row gets no id, so SQLite gives it the largest one plus 1. That is 3 + 1 = 4 only if
    // the delete of row 4 went in before the insert; the other way round it would be 5.
    const std::int32_t added = store->appendEmptyRow();
    ASSERT_TRUE(store->updateCell(added, 2, CellView::ofText("kiwi")));

    const PostReport report = connection->postChanges(*store);
    // Applied are two updates, the delete and the insert. The fifth change, the negative qty, is
    // the one failure, and its row number is the position in the store, not the id.
    EXPECT_EQ(report.applied, 4u);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].row, 1);
    EXPECT_EQ(report.failures[0].message, "CHECK constraint failed: qty >= 0");

    // In the database: the refused row as it was, the others applied; the
    // new row took the id the deleted one had left free.
    EXPECT_EQ(rows("SELECT id || ',' || name || ',' || ifnull(qty, '-') || ',' || note AS r FROM items ORDER BY id"),
              "1,green apple,3,a|2,pear,4,b|3,plum,50,c|4,kiwi,-,fresh");
    // The new qty was bound as text, and the INTEGER column turned it into a number on storing.
    EXPECT_EQ(queryText(path, "SELECT typeof(qty) FROM items WHERE id = 3"), "integer");

    // In the store: the deleted row left, the refused one still pending
    // with its error, the inserted one read back with its id and default.
    ASSERT_EQ(store->rowCount(), 4);
    // Index 3 was the deleted row before the post and is the inserted one now: rows behind a
    // deleted one move up, so positions noted before a post may not hold after it.
    EXPECT_EQ(store->rowStatus(0), drsUnchange);
    EXPECT_EQ(store->rowStatus(1), drsUpdate);
    EXPECT_EQ(store->rowError(1), "CHECK constraint failed: qty >= 0");
    // The refused value stays in the cell, so it can be corrected rather than typed again.
    EXPECT_EQ(store->cell(1, 3).integer, -1);
    EXPECT_EQ(store->rowStatus(2), drsUnchange);
    // The type is that of the stored value and no longer the text that was entered, because an
    // applied row is read back from the table.
    EXPECT_EQ(store->valueType(2, 3), ValueType::Int64);
    EXPECT_EQ(store->rowStatus(3), drsUnchange);
    EXPECT_EQ(store->cell(3, 0).integer, 4);
    EXPECT_EQ(store->cell(3, 1).integer, 4);
    EXPECT_EQ(store->text(3, 4, TextForm::Display), "fresh");

    // Put right and posted again, nothing is left pending.
    ASSERT_TRUE(store->updateCell(1, 3, CellView::ofInteger(7)));
    // Only the corrected row is still pending, so this post applies 1 change and does not send the
    // four earlier ones again.
    const PostReport again = connection->postChanges(*store);
    EXPECT_TRUE(again.ok());
    EXPECT_EQ(again.applied, 1u);
    EXPECT_FALSE(store->changed());
    EXPECT_EQ(queryText(path, "SELECT qty FROM items WHERE id = 2"), "7");
}

TEST_F(Posting, ValuesTravelAsBoundParametersIntoHostileNames)
{
    ASSERT_NO_FATAL_FAILURE(open(R"(
        CREATE TABLE "Tab ""1""; DROP TABLE keep; --" ("Schlüssel 'k'" TEXT PRIMARY KEY, "Wert;" BLOB, "Text""" TEXT);
        CREATE TABLE keep (x);
        INSERT INTO "Tab ""1""; DROP TABLE keep; --" VALUES ('ä', NULL, NULL);)"));
    // This is the table's real name, with the doubled quotes of the SQL undone. The store is
    // opened by it, so quoting it for a statement is left to the driver.
    const std::string name = "Tab \"1\"; DROP TABLE keep; --";
    auto store = table(name);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->editable());
    // The length is given because the value begins with a zero byte, where a plain C string would
    // end. The five bytes 00 27 22 3B FF are what the hex() check below reads back.
    const std::string blob("\0'\";\xFF", 5);
    const std::string text = "'); DELETE FROM keep; --";
    ASSERT_TRUE(store->updateCell(0, 2, CellView::ofBlob(blob)));
    ASSERT_TRUE(store->updateCell(0, 3, CellView::ofText(text)));
    const std::int32_t added = store->appendEmptyRow();
    ASSERT_TRUE(store->updateCell(added, 1, CellView::ofText("ö\"'")));
    // An empty text is a value of its own and must not turn into NULL, so typeof() is later
    // expected to say "text" for it.
    ASSERT_TRUE(store->updateCell(added, 3, CellView::ofText("")));

    const PostReport report = connection->postChanges(*store);
    ASSERT_TRUE(report.ok()) << report.failures[0].message;
    // For use inside SQL the name is quoted again by hand, with each inner quote doubled.
    const std::string table = "\"Tab \"\"1\"\"; DROP TABLE keep; --\"";
    EXPECT_EQ(queryText(path, "SELECT hex(\"Wert;\") FROM " + table + " WHERE \"Schlüssel 'k'\" = 'ä'"), "0027223BFF");
    EXPECT_EQ(queryText(path, "SELECT \"Text\"\"\" FROM " + table + " WHERE \"Schlüssel 'k'\" = 'ä'"), text);
    EXPECT_EQ(queryText(path, "SELECT typeof(\"Text\"\"\") FROM " + table + " WHERE \"Schlüssel 'k'\" = ?1", "ö\"'"),
              "text");
    EXPECT_EQ(queryText(path, "SELECT count(*) FROM keep"), "0");
    // The second table still exists, so the DROP inside the name and the values was treated as
    // text.
    EXPECT_EQ(queryText(path, "SELECT count(*) FROM sqlite_schema WHERE name = 'keep'"), "1");
    EXPECT_EQ(store->rawData(0, 2), blob);
}

TEST_F(Posting, RowsAreFoundByThePostedPrimaryKey)
{
    ASSERT_NO_FATAL_FAILURE(open(R"(
        CREATE TABLE lines (order_id INTEGER, line INTEGER, qty INTEGER, PRIMARY KEY (order_id, line)) WITHOUT ROWID;
        INSERT INTO lines VALUES (1, 1, 10), (1, 2, 20), (2, 1, 30);)"));
    // The table has no rowid and the store comes from a query, so the key columns in the result
    // are what identifies a row. They are columns 1 and 2 here, since the query turns the table's
    // order around.
    QueryResult result = connection->run("SELECT qty, line, order_id FROM lines ORDER BY order_id, line");
    ASSERT_TRUE(result.status.ok);
    // The result owns the store, so this reference is good only as long as the result is kept.
    ResultStore &store = *result.store;
    // Moving a row to another key and changing its value at once.
    ASSERT_TRUE(store.updateCell(1, 1, CellView::ofInteger(5)));
    ASSERT_TRUE(store.updateCell(1, 0, CellView::ofInteger(21)));
    ASSERT_TRUE(store.deleteRow(2));
    const std::int32_t added = store.appendEmptyRow();
    ASSERT_TRUE(store.updateCell(added, 2, CellView::ofInteger(3)));
    ASSERT_TRUE(store.updateCell(added, 1, CellView::ofInteger(1)));
    ASSERT_TRUE(store.updateCell(added, 0, CellView::ofText("40"))); // the column makes it 40

    const PostReport report = connection->postChanges(store);
    ASSERT_TRUE(report.ok()) << report.failures[0].message;
    EXPECT_EQ(rows("SELECT order_id || '/' || line || '=' || qty AS r FROM lines ORDER BY order_id, line"),
              "1/1=10|1/5=21|3/1=40");
    // Row 2 is the inserted one, which moved up when the deleted row left. Its qty was entered as
    // the text "40".
    EXPECT_EQ(store.valueType(2, 0), ValueType::Int64); // read back from the table
    EXPECT_FALSE(store.changed());
}

TEST_F(Posting, AnUpdateOfARowThatIsGoneIsReported)
{
    ASSERT_NO_FATAL_FAILURE(open("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT); INSERT INTO t VALUES (1, 'x');"));
    auto store = table("t");
    ASSERT_TRUE(store);
    // The row is deleted behind the store's back, which goes on showing it as it was loaded.
    ASSERT_NO_FATAL_FAILURE(execSql(path, "DELETE FROM t;")); // someone else was quicker
    ASSERT_TRUE(store->updateCell(0, 2, CellView::ofText("y")));
    // For SQLite an UPDATE that matches no row is not an error, so the driver has to notice this
    // itself and report it as a failure.
    const PostReport report = connection->postChanges(*store);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].message,
              "The row was not found in the table; it may have been changed or deleted meanwhile.");
    EXPECT_EQ(store->rowStatus(0), drsUpdate);
}

TEST_F(Posting, NothingIsLostWhenThePostCannotBeCommitted)
{
    // A deferred foreign key is only checked when the post commits: every
    // row then stays pending, and the database keeps what it had.
    ASSERT_NO_FATAL_FAILURE(open(R"(
        CREATE TABLE parent (id INTEGER PRIMARY KEY);
        CREATE TABLE child (id INTEGER PRIMARY KEY, parent_id INTEGER
                            REFERENCES parent (id) DEFERRABLE INITIALLY DEFERRED, v TEXT);
        INSERT INTO parent VALUES (1); INSERT INTO child VALUES (1, 1, 'a'), (2, 1, 'b');)"));
    // SQLite checks foreign keys only where this is switched on, and the setting belongs to one
    // connection. It therefore has to be made on the connection that posts.
    ASSERT_TRUE(connection->run("PRAGMA foreign_keys = ON").status.ok);
    auto store = table("child");
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->updateCell(0, 3, CellView::ofText("changed")));
    ASSERT_TRUE(store->updateCell(1, 2, CellView::ofInteger(99))); // no such parent

    const PostReport report = connection->postChanges(*store);
    // Both updates passed as statements, and the first one was valid, but the failed commit undid
    // them together. So nothing counts as applied and each row carries the same message.
    EXPECT_EQ(report.applied, 0u);
    ASSERT_EQ(report.failures.size(), 2u);
    EXPECT_EQ(report.failures[0].message, "FOREIGN KEY constraint failed");
    EXPECT_EQ(store->rowStatus(0), drsUpdate);
    EXPECT_EQ(store->rowStatus(1), drsUpdate);
    EXPECT_EQ(store->text(0, 3, TextForm::Display), "changed");
    // The texts are id, parent_id and v run together: "11a" is id 1, parent 1, value a.
    EXPECT_EQ(rows("SELECT id || parent_id || v AS r FROM child ORDER BY id"), "11a|21b");

    // Dropping the bad change lets the rest through.
    store->cancelCell(1, 2);
    // With parent 99 gone from the second row, the post commits, and the change of the first row,
    // still pending from the failed post, goes in.
    EXPECT_TRUE(connection->postChanges(*store).ok());
    EXPECT_EQ(rows("SELECT id || parent_id || v AS r FROM child ORDER BY id"), "11changed|21b");
}

TEST_F(Posting, AReadOnlyConnectionKeepsEveryRowPending)
{
    ASSERT_NO_FATAL_FAILURE(open("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT); INSERT INTO t VALUES (1, 'x');"));
    ConnectionSettings settings;
    settings.connType = ccSQLITE;
    settings.database = path;
    settings.readOnly = true;
    Status status;
    auto readOnly = DriverRegistry::open(settings, status);
    ASSERT_TRUE(readOnly) << status.message;
    QueryResult result = readOnly->openTable({ObjectKind::Table, "main", "t", {}});
    ASSERT_TRUE(result.status.ok);
    // The store accepts the edit although the connection cannot write. The refusal comes with the
    // post, as SQLite's own message for the row.
    ASSERT_TRUE(result.store->updateCell(0, 2, CellView::ofText("y")));
    const PostReport report = readOnly->postChanges(*result.store);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].message, "attempt to write a readonly database");
    EXPECT_EQ(result.store->rowStatus(0), drsUpdate);
    EXPECT_EQ(queryText(path, "SELECT v FROM t"), "x");
}
