// Editing a join of a data source's join tree as the join editor does: a
// new join filled with a kind and conditions that name fields as the pick
// lists do, put in the place of the old one. Two tables made by the test
// that no key links, so that their join starts without conditions; the
// rows of each edit against the same join written by hand.
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"
#include "StringListTarget.h"

#include <array>

using namespace chartstest;

namespace {

// Property indexes of a join, passed to list, readString and objectInsertNewObject. A wrong index
// would address another property of the join, not fail to compile.
constexpr qint32 EditJoinConditions = 4, JoinLeftObject = 1, JoinRightObject = 2;
// Each side of a condition has three texts: a table and a field when it names a column, or a
// custom text when it holds a value. The operator sits between the two sides.
constexpr qint32 JoinConditionLeftTable = 0, JoinConditionLeftField = 1, JoinConditionLeftCustom = 2,
                 JoinConditionOperator = 3, JoinConditionRightTable = 4, JoinConditionRightField = 5,
                 JoinConditionRightCustom = 6;
constexpr qint32 DataSourceRefreshError = 12;

// Left field, operator, right field, as a grid row of the editor holds them.
using Row = std::array<std::string, 3>;

// No table declares a key, so nothing can fill a join's conditions by itself. Author 3 has no book
// and book 13 refers to a missing author 9, so on author_id = author_ref the kinds differ: inner
// gives 3 rows, left 4, right 4 and full 5.
const char *const LibrarySql = "CREATE TABLE authors (author_id INTEGER, region TEXT, name TEXT);"
                               "CREATE TABLE books (book_id INTEGER, author_ref INTEGER, region TEXT, title TEXT);"
                               "CREATE TABLE reviews (review_id INTEGER, book_ref INTEGER, stars INTEGER);"
                               "INSERT INTO authors VALUES (1, 'north', 'Ada'), (2, 'south', 'Bo'), (3, 'north', 'Cy');"
                               "INSERT INTO books VALUES (10, 1, 'north', 'A1'), (11, 1, 'south', 'A2'),"
                               "  (12, 2, 'south', 'B1'), (13, 9, 'east', 'Orphan');"
                               "INSERT INTO reviews VALUES (100, 10, 5), (101, 12, 3);";

} // namespace

// Each test gets its own library.db, reached two ways: through the workspace by the connection in
// server, and directly by handRows. A test edits a join with edit, reads the result back with
// conditions, and compares libraryRows with handRows for the same join written as SQL.
class JoinEditTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // set-up would go on with a half-made fixture.
        if (HasFatalFailure())
            return;
        path = documents.filePath(QStringLiteral("library.db")).toStdString();
        // The tables must be in the file before the connection's catalogue is listed, which
        // happens at the first libraryTable call.
        sqldialect_test::SqliteFile file(path);
        ASSERT_TRUE(file.exec(LibrarySql));
        server = newConnection(ccSQLITE, "library");
        ASSERT_NE(server, nullptr);
        writeString(readObject(server, ServerSettings), SettingsDatabaseFile, path);
    }

    // The tables of the fixture's connection, listed from its catalogue.
    void *libraryTable(const std::string &name)
    {
        // The catalogue is fetched once per test and the table objects are reused by every data
        // source the test makes. An empty list counts as not fetched, so a failed listing is tried
        // again at the next call.
        if (libraryTables.empty()) {
            // Posts are dropped before the fetch starts, so that the wait below is met by this
            // fetch and not by an earlier one.
            forgetPosts();
            EXPECT_TRUE(fetcher.fetchServerChildren(server));
            EXPECT_TRUE(waitForPost("ServerObjectListFetched", server));
            void *schema = named(list(server, ServerSchemas), "main");
            EXPECT_NE(schema, nullptr);
            libraryTables = fetchedTables(schema, SchemaTables);
        }
        return named(libraryTables, name);
    }
    // A data source over the tables, each added as a dropped table is.
    void *libraryDataSource(void *service, const std::vector<std::string> &tableNames)
    {
        void *dataSource = nullptr;
        void *diagram = nullptr;
        // The counter gives each data source of a test its own title: Library 1, then Library 2.
        // The checks are EXPECT because googletest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(
            service, QStringLiteral("Library %1").arg(++made), {server}, dataSource, diagram));
        for (const std::string &table : tableNames)
            EXPECT_TRUE(facade.chartsWorkspaceFormAddJoinTreeNode(service, dataSource, libraryTable(table), nullptr))
                << table;
        // Every row, not the first page of them; the refresh this starts is
        // over before the test asks for rows of its own.
        forgetPosts();
        EXPECT_TRUE(facade.chartsWorkspaceFormDataSourcePreviewUpdateUseLimit(service, dataSource, false, 1000));
        // Waiting here keeps the end of this run from being taken for the end of one the test
        // starts later.
        EXPECT_TRUE(waitForPost("ChartsDataSourceEndOperation", dataSource));
        return dataSource;
    }
    // Nodes follow the order in which the tables were added: with authors and books, node 0 is
    // authors and node 1 is books. An index past the end throws instead of reading outside the
    // list.
    void *node(void *dataSource, int index) { return list(dataSource, DataSourceNodes).at(std::size_t(index)); }
    // The join that ties the node to the tables before it, so tests of two tables use index 1.
    // Look it up again after each edit, undo or redo, since those put another join in its place.
    void *joinOf(void *dataSource, int index) { return readObject(node(dataSource, index), NodeJoin); }

    // What the editor's OK does: a new join of the kind with one condition
    // per row, only field names and operators written, in the old one's
    // place.
    bool edit(void *service, void *dataSource, int index, TCMChartsDataSourceJoinType kind,
              const std::vector<Row> &rows)
    {
        // The new join stands apart from the tree while it is filled; the tree changes only if the
        // update at the end accepts it.
        void *join = facade.chartsWorkspaceFormObtainNewJoin();
        EXPECT_NE(join, nullptr);
        writeInt(join, JoinType, std::int32_t(kind));
        for (const Row &row : rows) {
            // The insertion needs an open access to the join, and each access is ended before the
            // texts of the new condition are written.
            void *accessor = facade.beginReadWriteAccess(join);
            void *condition =
                kor::objectInsertNewObject(facade.FCCHandle, accessor, EditJoinConditions, ChartsDataSourceJoinCondition, -1);
            facade.endAccess(accessor);
            // The full text of a side goes into its field, whether it is "authors.author_id",
            // "region" or a quoted value. The table and custom texts stay unwritten: the update
            // sorts the text into them, and conditions reads the outcome.
            writeString(condition, JoinConditionLeftField, row[0]);
            writeString(condition, JoinConditionOperator, row[1]);
            writeString(condition, JoinConditionRightField, row[2]);
        }
        // The old join is passed to say which one to replace. The result is false when the update
        // refuses the new join, and the reason is then among the errors.
        return facade.chartsWorkspaceFormUpdateJoinTreeNodeJoin(service, dataSource, joinOf(dataSource, index), join);
    }
    // The join's conditions as the tree keeps them; a value side as
    // "[value]".
    std::vector<std::string> conditions(void *dataSource, int index)
    {
        std::vector<std::string> read;
        // Table "authors" with field "author_id" reads as "authors.author_id", and a lone custom
        // text 'south' as "['south']". If a side holds both, both are shown, as in
        // "books.region['south']", so a leftover name beside a value fails the comparison.
        const auto side = [this](void *condition, qint32 table, qint32 field, qint32 custom) {
            const std::string value = readString(condition, custom);
            const std::string named = readString(condition, table) + "." + readString(condition, field);
            return value.empty() ? named : named == "." ? "[" + value + "]" : named + "[" + value + "]";
        };
        for (void *condition : list(joinOf(dataSource, index), EditJoinConditions))
            read.push_back(side(condition, JoinConditionLeftTable, JoinConditionLeftField, JoinConditionLeftCustom) +
                           " " + readString(condition, JoinConditionOperator) + " " +
                           side(condition, JoinConditionRightTable, JoinConditionRightField, JoinConditionRightCustom));
        return read;
    }
    // SQL promises no row order without ORDER BY, so both this and handRows sort before the rows
    // are compared. A refresh without a dataset fails the test here and gives no rows.
    Rows libraryRows(void *service, void *dataSource)
    {
        void *dataset = refreshed(service, dataSource);
        EXPECT_NE(dataset, nullptr) << errorsText();
        return dataset ? sorted(rows(dataset)) : Rows();
    }
    // The rows of sql run on the fixture itself.
    Rows handRows(const std::string &sql)
    {
        // The message is read by the check before it is freed, so the order of these lines
        // matters.
        char *error = nullptr;
        void *dataset = fixtures().openSqliteQuery(path.c_str(), sql.c_str(), &error);
        EXPECT_NE(dataset, nullptr) << (error ? error : "");
        kor::stringFree(error);
        if (!dataset)
            return {};
        // The rows are taken out of the dataset before it is freed.
        Rows result = sorted(rows(dataset));
        fixtures().freeResultSet(dataset);
        return result;
    }

    // The one database file that both the connection and handRows open, so both sides of a
    // comparison see the same data.
    std::string path;
    void *server = nullptr;
    // Filled by the first libraryTable call and kept until the test ends.
    std::vector<void *> libraryTables;
    // The number of data sources made so far, used only for their titles.
    int made = 0;
};

// One join is edited four times in a row, so each kind also replaces the one before it. Inner
// gives 3 rows, left adds Cy without a book, right adds the orphan book without an author, and
// full adds both for 5.
TEST_F(JoinEditTest, AnEmptyJoinFilledWithEachKindGivesTheRowsOfThatJoin)
{
    void *service = newService();
    void *dataSource = libraryDataSource(service, {"authors", "books"});
    // If the join started with conditions, the test would no longer show that an empty one can be
    // filled.
    ASSERT_TRUE(conditions(dataSource, 1).empty()) << "no key links the two tables";

    const struct {
        TCMChartsDataSourceJoinType kind;
        const char *join;
    } cases[] = {{ChartsDataSourceJoinTypeInner, "JOIN"},
                 {ChartsDataSourceJoinTypeLeft, "LEFT JOIN"},
                 {ChartsDataSourceJoinTypeRight, "RIGHT JOIN"},
                 {ChartsDataSourceJoinTypeFull, "FULL JOIN"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.join);
        ASSERT_TRUE(edit(service, dataSource, 1, c.kind, {{"authors.author_id", "=", "books.author_ref"}}))
            << errorsText();
        EXPECT_EQ(readInt(joinOf(dataSource, 1), JoinType), std::int32_t(c.kind));
        EXPECT_EQ(conditions(dataSource, 1), std::vector<std::string>{"authors.author_id = books.author_ref"});
        const Rows expected = handRows(std::string("SELECT a.*, b.* FROM authors a ") + c.join +
                                       " books b ON a.author_id = b.author_ref");
        // Two empty results would compare equal, so a hand query that gives nothing must stop the
        // test first.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(libraryRows(service, dataSource), expected);
    }
    // The join still joins the same two tables.
    EXPECT_EQ(readString(joinOf(dataSource, 1), JoinLeftObject), "authors");
    // The edit wrote only the kind and the conditions into the new join, so the two table names
    // must have been filled in when it was put into the tree.
    EXPECT_EQ(readString(joinOf(dataSource, 1), JoinRightObject), "books");
}

// Two tables joined without a condition never give every pairing of their
// rows: whatever the kind of the join, the preview says which join needs a
// condition, until one is set.
TEST_F(JoinEditTest, AJoinWithoutAConditionAsksForOneInsteadOfPairingEveryRow)
{
    const std::string needed = R"(The join of "authors" and "books" needs a condition)";
    void *service = newService();
    void *dataSource = libraryDataSource(service, {"authors", "books"});
    ASSERT_TRUE(conditions(dataSource, 1).empty()) << "no key links the two tables";
    // This first refresh tests the join as the drop of the second table made it, before any edit.
    EXPECT_EQ(refreshed(service, dataSource), nullptr);
    EXPECT_NE(readString(dataSource, DataSourceRefreshError).find(needed), std::string::npos)
        << readString(dataSource, DataSourceRefreshError);

    // An edit without rows is accepted for each kind; it is the refresh that refuses to run. Full
    // pairing would give 3 x 4 = 12 rows.
    for (TCMChartsDataSourceJoinType kind : {ChartsDataSourceJoinTypeNone, ChartsDataSourceJoinTypeInner,
                                             ChartsDataSourceJoinTypeLeft, ChartsDataSourceJoinTypeRight,
                                             ChartsDataSourceJoinTypeFull}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(edit(service, dataSource, 1, kind, {})) << errorsText();
        EXPECT_EQ(refreshed(service, dataSource), nullptr);
        EXPECT_NE(readString(dataSource, DataSourceRefreshError).find(needed), std::string::npos)
            << readString(dataSource, DataSourceRefreshError);
    }

    // The same join works once it has a condition: 4 rows, with Cy beside empty book columns. The
    // last check of the test shows that the earlier message is cleared by the refresh that
    // succeeds.
    ASSERT_TRUE(edit(service, dataSource, 1, ChartsDataSourceJoinTypeLeft, {{"authors.author_id", "=", "books.author_ref"}}))
        << errorsText();
    EXPECT_EQ(libraryRows(service, dataSource),
              handRows("SELECT a.*, b.* FROM authors a LEFT JOIN books b ON a.author_id = b.author_ref"));
    EXPECT_EQ(readString(dataSource, DataSourceRefreshError), "");
}

// The operators come from the list the editor offers, not from the test, so each one offered is
// also run.
TEST_F(JoinEditTest, EveryOfferedOperatorComparesAsInSql)
{
    StringObjectList offered;
    ASSERT_TRUE(
        facade.obtainMiscList(nullptr, MiscChartsDataSourceJoinConditionCompareOperator, nullptr, true, false, &offered));
    QStringList operators;
    for (qsizetype i = 0; i < offered.Count(); ++i)
        operators << offered.Strings(i);
    // The order is checked too. A new operator fails here until it is added, and the loop below
    // then covers it.
    EXPECT_EQ(operators, (QStringList{"=", "<>", "<", "<=", ">", ">="}));

    void *service = newService();
    void *dataSource = libraryDataSource(service, {"authors", "books"});
    // Each operator picks a different number of the 12 pairs: = gives 3, <> 9, < 4, <= 7, > 5 and
    // >= 8, so a mix-up of two operators shows in the rows.
    for (const QString &op : operators) {
        SCOPED_TRACE(op.toStdString());
        ASSERT_TRUE(edit(service, dataSource, 1, ChartsDataSourceJoinTypeInner,
                         {{"authors.author_id", op.toStdString(), "books.author_ref"}}))
            << errorsText();
        EXPECT_EQ(libraryRows(service, dataSource),
                  handRows("SELECT a.*, b.* FROM authors a JOIN books b ON a.author_id " + op.toStdString() +
                           " b.author_ref"));
    }
}

// An edit carries the full list of conditions, so a condition is removed by leaving it out of the
// new join. Nothing of the old join's list may be merged in.
TEST_F(JoinEditTest, ARemovedConditionLeavesTheRowsOfTheOthers)
{
    void *service = newService();
    void *dataSource = libraryDataSource(service, {"authors", "books"});
    // Both conditions together give 2 rows, books 10 and 12: book 11 has the right author but
    // another region. Without the region condition book 11 comes back and there are 3.
    ASSERT_TRUE(edit(service, dataSource, 1, ChartsDataSourceJoinTypeInner,
                     {{"authors.author_id", "=", "books.author_ref"}, {"authors.region", "=", "books.region"}}));
    EXPECT_EQ(libraryRows(service, dataSource),
              handRows("SELECT a.*, b.* FROM authors a JOIN books b ON a.author_id = b.author_ref "
                       "AND a.region = b.region"));

    // The editor wrote the rows that are left.
    ASSERT_TRUE(edit(service, dataSource, 1, ChartsDataSourceJoinTypeInner,
                     {{"authors.author_id", "=", "books.author_ref"}}));
    EXPECT_EQ(conditions(dataSource, 1), std::vector<std::string>{"authors.author_id = books.author_ref"});
    EXPECT_EQ(libraryRows(service, dataSource),
              handRows("SELECT a.*, b.* FROM authors a JOIN books b ON a.author_id = b.author_ref"));
}

// Only the stored form is checked here. A name with its table is taken as written, whichever side
// it is on; a bare name is looked for in its own side's table first and then in the other.
TEST_F(JoinEditTest, FieldsAreFoundByFullNameOrOnTheirOwnSide)
{
    void *service = newService();
    void *dataSource = libraryDataSource(service, {"authors", "books"});
    // Both tables have a region column, so the bare name resolves to authors on the left and to
    // books on the right. The column author_ref exists only in books and author_id only in
    // authors, so those two cross over. An empty operator is stored as "=".
    const struct {
        const char *what;
        Row written;
        std::string stored;
    } cases[] = {
        {"full names", {"authors.author_id", "=", "books.author_ref"}, "authors.author_id = books.author_ref"},
        {"full names the other way round", {"books.author_ref", "<>", "authors.author_id"},
         "books.author_ref <> authors.author_id"},
        {"a column alone is its side's", {"region", "=", "region"}, "authors.region = books.region"},
        {"else the other side's", {"author_ref", "=", "author_id"}, "books.author_ref = authors.author_id"},
        {"no operator compares equal", {"authors.author_id", "", "books.author_ref"},
         "authors.author_id = books.author_ref"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(edit(service, dataSource, 1, ChartsDataSourceJoinTypeLeft, {c.written})) << errorsText();
        EXPECT_EQ(conditions(dataSource, 1), std::vector<std::string>{c.stored});
    }
}

TEST_F(JoinEditTest, ARefusedEditSaysWhyAndChangesNothing)
{
    void *service = newService();
    // reviews hangs from authors beside books: books is not joined before it.
    void *dataSource = libraryDataSource(service, {"authors", "books", "reviews"});
    // Gives node 1 a known condition and the inner kind, so that a refused edit has something it
    // could wrongly overwrite.
    ASSERT_TRUE(edit(service, dataSource, 1, ChartsDataSourceJoinTypeInner,
                     {{"authors.author_id", "=", "books.author_ref"}}));
    settle(service);
    // Node 1 is the join of books and node 2 that of reviews. In the last case both fields exist,
    // yet the edit is refused because books is not among the tables joined before reviews. Each
    // refused text fails for one reason, named by a part of its message.
    const struct {
        const char *what;
        int node;
        Row written;
        const char *reason;
    } cases[] = {
        {"a side without a field", 1, {"authors.author_id", "=", ""}, "needs a field on both sides"},
        {"an unknown field", 1, {"authors.author_id", "=", "books.isbn"}, "is not a field of the tables"},
        {"an operator that is not offered", 1, {"authors.author_id", "LIKE", "books.author_ref"}, "cannot compare"},
        {"text made to look like SQL", 1, {"authors.author_id", "=", "1 OR 1=1"}, "is not a field of the tables"},
        {"text whose quote is not closed", 1, {"authors.author_id", "=", "'north"}, "is not a field of the tables"},
        {"a lone quote inside quoted text", 1, {"authors.region", "=", "'a' OR 'b'"}, "is not a field of the tables"},
        {"a number with an exponent", 1, {"authors.author_id", "=", "1e3"}, "is not a field of the tables"},
        {"two values", 1, {"2", "=", "'south'"}, "compares two values"},
        {"a table not joined before", 2, {"books.book_id", "=", "reviews.book_ref"}, "is not joined before it"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> before = conditions(dataSource, c.node);
        // Kind and conditions are both kept for comparison, because an update that failed halfway
        // could have changed one of them.
        const std::int32_t kindBefore = readInt(joinOf(dataSource, c.node), JoinType);
        // Dropping earlier errors lets the check below demand exactly one, so a refusal reported
        // twice fails as well.
        forgetErrors();
        // The right kind differs from the inner one set on node 1, so a kind written before the
        // refusal would be noticed there.
        EXPECT_FALSE(edit(service, dataSource, c.node, ChartsDataSourceJoinTypeRight, {c.written}));
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find(c.reason), std::string::npos) << errors()[0];
        EXPECT_EQ(conditions(dataSource, c.node), before);
        EXPECT_EQ(readInt(joinOf(dataSource, c.node), JoinType), kindBefore);
    }
}

// A side that is a number or quoted text compares with that value, bound:
// whatever the text holds, it never becomes part of the statement.
TEST_F(JoinEditTest, AValueOnEitherSideComparesWithThatValue)
{
    void *service = newService();
    void *dataSource = libraryDataSource(service, {"authors", "books"});
    // This condition comes first in every edit, so each case adds a value condition to an ordinary
    // one, and a mix of both is tested.
    const Row matched{"authors.author_id", "=", "books.author_ref"};
    // The stored text keeps the quotes, doubled quotes and sign as typed: '+1.5' comes back as
    // [+1.5], though it compares as 1.5. The sql column holds the same condition for the
    // hand-written join.
    const struct {
        const char *what;
        Row written;
        std::string stored;
        std::string sql;
    } cases[] = {
        {"quoted text", {"books.region", "=", "'south'"}, "books.region = ['south']", "b.region = 'south'"},
        {"a whole number", {"authors.author_id", "<", "2"}, "authors.author_id < [2]", "a.author_id < 2"},
        {"a signed decimal", {"authors.author_id", ">", "+1.5"}, "authors.author_id > [+1.5]", "a.author_id > 1.5"},
        {"a negative number", {"authors.author_id", ">", "-1"}, "authors.author_id > [-1]", "a.author_id > -1"},
        {"the value on the left", {"'north'", "<>", "books.region"}, "['north'] <> books.region",
         "'north' <> b.region"},
        {"a doubled quote", {"books.title", "<>", "'O''Brien'"}, "books.title <> ['O''Brien']",
         "b.title <> 'O''Brien'"},
        {"quoted text made to look like SQL", {"books.region", "=", "'x'' OR ''1''=''1'"},
         "books.region = ['x'' OR ''1''=''1']", "b.region = 'x'' OR ''1''=''1'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A left join shows that the value belongs to the join condition and is no filter on the
        // result. With books.region = 'south' the inner join gives 2 rows and the left join 3, as
        // Cy stays without a book; a WHERE would drop Cy. The quoted text with OR inside matches
        // no region: 0 rows for inner, all 3 authors for left.
        for (const TCMChartsDataSourceJoinType kind : {ChartsDataSourceJoinTypeInner, ChartsDataSourceJoinTypeLeft}) {
            ASSERT_TRUE(edit(service, dataSource, 1, kind, {matched, c.written})) << errorsText();
            EXPECT_EQ(conditions(dataSource, 1),
                      (std::vector<std::string>{"authors.author_id = books.author_ref", c.stored}));
            EXPECT_EQ(libraryRows(service, dataSource),
                      handRows(std::string("SELECT a.*, b.* FROM authors a ") +
                               (kind == ChartsDataSourceJoinTypeLeft ? "LEFT JOIN" : "JOIN") +
                               " books b ON a.author_id = b.author_ref AND " + c.sql))
                << readString(dataSource, DataSourceRefreshError);
        }
    }
}

// A custom condition that is no value, as a file made elsewhere may hold
// one, stops the preview with a message; its text is never run.
TEST_F(JoinEditTest, ACustomConditionThatIsNoValueIsRefusedWhenRun)
{
    void *service = newService();
    void *dataSource = libraryDataSource(service, {"authors", "books"});
    ASSERT_TRUE(edit(service, dataSource, 1, ChartsDataSourceJoinTypeInner,
                     {{"authors.author_id", "=", "books.author_ref"}}));
    // The text is written straight into the stored condition, since edit would refuse it before it
    // reached the tree. This leaves the check made at refresh as the one under test.
    void *condition = list(joinOf(dataSource, 1), EditJoinConditions).at(0);
    // Table and field are emptied so that the right side consists of the custom text alone.
    writeString(condition, JoinConditionRightTable, "");
    writeString(condition, JoinConditionRightField, "");
    writeString(condition, JoinConditionRightCustom, "b.author_ref OR 1=1");
    EXPECT_EQ(refreshed(service, dataSource), nullptr);
    EXPECT_NE(readString(dataSource, DataSourceRefreshError).find("\"b.author_ref OR 1=1\", which is no value"),
              std::string::npos)
        << readString(dataSource, DataSourceRefreshError);
}

TEST_F(JoinEditTest, TheEditIsUndoneRedoneSavedAndReadBack)
{
    const QString file = documents.filePath(QStringLiteral("library.zbi"));
    // A file with only its format header opens as an empty workspace and gives the save below a
    // place to write to.
    writeFile(file, R"({"format": "Zelmora BI workspace", "formatVersion": 1})");
    void *service = newService();
    ASSERT_TRUE(openFile(service, file));
    void *dataSource = libraryDataSource(service, {"authors", "books"});
    // The kind that the drop of the second table gave the join; undo must bring back this one.
    const std::int32_t kindBefore = readInt(joinOf(dataSource, 1), JoinType);
    ASSERT_TRUE(edit(service, dataSource, 1, ChartsDataSourceJoinTypeInner,
                     {{"authors.author_id", "=", "books.author_ref"}, {"books.region", "=", "'south'"}}));
    const std::vector<std::string> edited{"authors.author_id = books.author_ref", "books.region = ['south']"};

    // One undo takes back the whole edit, the kind and both conditions together, and one redo
    // restores them all.
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_EQ(readInt(joinOf(dataSource, 1), JoinType), kindBefore);
    EXPECT_TRUE(conditions(dataSource, 1).empty());
    ASSERT_TRUE(facade.chartsWorkspaceFormRedo(service));
    EXPECT_EQ(readInt(joinOf(dataSource, 1), JoinType), std::int32_t(ChartsDataSourceJoinTypeInner));
    EXPECT_EQ(conditions(dataSource, 1), edited);

    // A result of 0 means the save succeeded. The redo comes before it, so the file holds the
    // edited join.
    ASSERT_EQ(facade.designFormSave(service, false), 0);
    // A second service reads the file on its own, so what it shows comes from the file and not
    // from the first service's objects.
    void *reopened = newService();
    ASSERT_TRUE(openFile(reopened, file));
    void *again = facade.chartsWorkspaceFormObtainDataSource(reopened, 0, false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(readInt(joinOf(again, 1), JoinType), std::int32_t(ChartsDataSourceJoinTypeInner));
    EXPECT_EQ(conditions(again, 1), edited);
    // The value must still work after the reading, not only look the same: the rows are books 11
    // and 12 with their authors.
    EXPECT_EQ(libraryRows(reopened, again),
              handRows("SELECT a.*, b.* FROM authors a JOIN books b ON a.author_id = b.author_ref "
                       "AND b.region = 'south'"));
}

TEST_F(JoinEditTest, OpeningTheDesignReadsTheRowsForTheDesignerThatJustSubscribed)
{
    void *service = newService();
    void *dataSource = libraryDataSource(service, {"authors"});
    forgetPosts();
    // What ran when the data source was made posted before the designer
    // listened: opening the design must read the rows again.
    ASSERT_TRUE(facade.chartsWorkspaceFormOpenDataSourceDesign(service, dataSource));
    ASSERT_TRUE(waitForPost("ChartsDataSourceEndOperation", dataSource));
    void *dataset = nullptr;
    // The loop has no break, so the last matching post wins if there were several. The dataset is
    // the first item the post carries.
    for (const Posted &post : posts()) {
        if (post.name == "ChartsDataSourceEndOperation" && post.subject == dataSource)
            dataset = infoAt<void *>(post, 0);
    }
    ASSERT_NE(dataset, nullptr);
    EXPECT_EQ(sorted(rows(dataset)), handRows("SELECT * FROM authors"));
}

TEST_F(JoinEditTest, AnOpenDesignShowsTheRowsOfTheNewJoinAtOnce)
{
    void *service = newService();
    void *dataSource = libraryDataSource(service, {"authors", "books"});
    // Opening reads the rows once; that run is over before the edit.
    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormOpenDataSourceDesign(service, dataSource));
    ASSERT_TRUE(waitForPost("ChartsDataSourceEndOperation", dataSource));
    // Without this the wait after the edit could be met by the run that opening the design
    // started. No refresh is asked for: the edit alone must cause the next one.
    forgetPosts();
    ASSERT_TRUE(edit(service, dataSource, 1, ChartsDataSourceJoinTypeInner,
                     {{"authors.author_id", "=", "books.author_ref"}}));
    ASSERT_TRUE(waitForPost("ChartsDataSourceEndOperation", dataSource));
    void *dataset = nullptr;
    for (const Posted &post : posts()) {
        if (post.name == "ChartsDataSourceEndOperation" && post.subject == dataSource)
            dataset = infoAt<void *>(post, 0);
    }
    ASSERT_NE(dataset, nullptr);
    EXPECT_EQ(sorted(rows(dataset)),
              handRows("SELECT a.*, b.* FROM authors a JOIN books b ON a.author_id = b.author_ref"));
}

// The first table is the whole data source: a designer that shows the data
// source shows its rows as soon as it is dropped, without a refresh asked.
TEST_F(JoinEditTest, AnOpenDesignShowsTheRowsOfItsFirstTableAtOnce)
{
    void *service = newService();
    // A data source without tables still ends its operation with a post, which both
    // libraryDataSource and the opening below wait for.
    void *dataSource = libraryDataSource(service, {});
    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormOpenDataSourceDesign(service, dataSource));
    ASSERT_TRUE(waitForPost("ChartsDataSourceEndOperation", dataSource));
    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeNode(service, dataSource, libraryTable("authors"), nullptr));
    ASSERT_TRUE(waitForPost("ChartsDataSourceEndOperation", dataSource));
    void *dataset = nullptr;
    for (const Posted &post : posts()) {
        if (post.name == "ChartsDataSourceEndOperation" && post.subject == dataSource)
            dataset = infoAt<void *>(post, 0);
    }
    // The post for the empty data source was dropped before the table was added, so this dataset
    // comes from the run that followed the drop.
    ASSERT_NE(dataset, nullptr) << errorsText();
    EXPECT_EQ(sorted(rows(dataset)), handRows("SELECT * FROM authors"));
}

// A table dropped beside the first one: the designer's preview follows the
// new join at once, and with no key to join on it says that the join needs
// a condition instead of going on showing the first table's rows.
TEST_F(JoinEditTest, AnOpenDesignFollowsASecondTableAtOnceAndAsksForItsCondition)
{
    void *service = newService();
    void *dataSource = libraryDataSource(service, {"authors"});
    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormOpenDataSourceDesign(service, dataSource));
    ASSERT_TRUE(waitForPost("ChartsDataSourceEndOperation", dataSource));
    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeNode(service, dataSource, libraryTable("books"), nullptr));
    ASSERT_TRUE(waitForPost("ChartsDataSourceEndOperation", dataSource)) << "the preview follows the join";
    // The expected dataset is null, so the variable starts at a value that is not null and is
    // never dereferenced. It turns null only if a matching post was found and carried no rows.
    void *dataset = reinterpret_cast<void *>(1);
    for (const Posted &post : posts()) {
        if (post.name == "ChartsDataSourceEndOperation" && post.subject == dataSource)
            dataset = infoAt<void *>(post, 0);
    }
    EXPECT_EQ(dataset, nullptr) << "no rows of the first table alone";
    EXPECT_NE(readString(dataSource, DataSourceRefreshError).find(R"(The join of "authors" and "books" needs a condition)"),
              std::string::npos)
        << readString(dataSource, DataSourceRefreshError);
}

// A data source joins its tables in one statement on one connection: a
// table of another connection is refused with the reason, and the tree and
// its rows stay as they were.
TEST_F(JoinEditTest, ATableOfAnotherConnectionIsRefusedAndTheTreeKeepsWorking)
{
    const std::string otherPath = documents.filePath(QStringLiteral("other.db")).toStdString();
    {
        // The inner block ends the life of this file object before a connection is made to the
        // same database.
        sqldialect_test::SqliteFile file(otherPath);
        ASSERT_TRUE(file.exec("CREATE TABLE sales (author_id INTEGER, amount INTEGER);"
                              "INSERT INTO sales VALUES (1, 5);"));
    }
    void *other = newConnection(ccSQLITE, "other");
    ASSERT_NE(other, nullptr);
    writeString(readObject(other, ServerSettings), SettingsDatabaseFile, otherPath);
    forgetPosts();
    // The listing is done by hand here because libraryTable looks only at the fixture's own
    // connection.
    ASSERT_TRUE(fetcher.fetchServerChildren(other));
    ASSERT_TRUE(waitForPost("ServerObjectListFetched", other));
    void *sales = named(fetchedTables(named(list(other, ServerSchemas), "main"), SchemaTables), "sales");
    ASSERT_NE(sales, nullptr);

    void *service = newService();
    void *dataSource = libraryDataSource(service, {"authors"});
    forgetErrors();
    EXPECT_FALSE(facade.chartsWorkspaceFormAddJoinTreeNode(service, dataSource, sales, nullptr));
    // The refused table must not leave a node behind; the refresh at the end shows that the single
    // table still gives its rows.
    EXPECT_EQ(list(dataSource, DataSourceNodes).size(), 1u);
    EXPECT_NE(errorsText().find(R"("sales" cannot be added to the data source)"), std::string::npos) << errorsText();
    EXPECT_NE(errorsText().find("must come from one connection"), std::string::npos) << errorsText();
    EXPECT_EQ(libraryRows(service, dataSource), handRows("SELECT * FROM authors"));
}

// Removing the first table of two leaves the other one as the whole data
// source, and an open design shows its rows at once; removing a table that
// is joined to another takes only that table.
TEST_F(JoinEditTest, RemovingOneOfTwoTablesLeavesTheOtherAsTheDataSource)
{
    // Node 0 is the table the other was joined to, so its removal makes books the first and only
    // table. Removing node 1 is the plain case, where authors just loses its join.
    const struct {
        int removed;
        const char *left;
    } cases[] = {{0, "books"}, {1, "authors"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.left);
        // Each case starts from its own service and a whole tree of two tables, as the removal
        // changes the data source.
        void *service = newService();
        void *dataSource = libraryDataSource(service, {"authors", "books"});
        forgetPosts();
        ASSERT_TRUE(facade.chartsWorkspaceFormOpenDataSourceDesign(service, dataSource));
        ASSERT_TRUE(waitForPost("ChartsDataSourceEndOperation", dataSource));
        forgetPosts();
        ASSERT_TRUE(facade.chartsWorkspaceFormRemoveJoinTreeNode(service, dataSource, node(dataSource, c.removed)));
        ASSERT_EQ(list(dataSource, DataSourceNodes).size(), 1u);
        ASSERT_TRUE(waitForPost("ChartsDataSourceEndOperation", dataSource)) << "the preview follows the removal";
        void *dataset = nullptr;
        for (const Posted &post : posts()) {
            if (post.name == "ChartsDataSourceEndOperation" && post.subject == dataSource)
                dataset = infoAt<void *>(post, 0);
        }
        ASSERT_NE(dataset, nullptr) << readString(dataSource, DataSourceRefreshError);
        EXPECT_EQ(sorted(rows(dataset)), handRows(std::string("SELECT * FROM ") + c.left));
        // The join had no condition, so the run before the removal failed with a message. It must
        // be gone once the remaining table has been read.
        EXPECT_EQ(readString(dataSource, DataSourceRefreshError), "");
    }
}
