// The query builder window's WHERE, HAVING and LIMIT tabs over a real engine:
// condition rows, their operators, AND/OR and NOT, the menu, the between and
// list popups, the refusal of typed texts that are not one expression, the
// LIMIT values, and the SQL that comes out, run on SQLite, MariaDB and
// PostgreSQL.
#include "ListsFixture.h"
#include "QBBetweenConditionFrame.h"
#include "QBFieldSelectionTreeFrame.h"
#include "QBMemoEditFrame.h"
#include "QBSQLLimitFrame.h"
#include "QBTextEditFrame.h"
#include "ServerRows.h"
#include "ServerTestSupport.h"
#include "libwyseRoutines.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QMenu>

#include <unistd.h>

using namespace wysetest;

namespace {

// Works the condition lists of the WHERE and HAVING tabs and the LIMIT pane through their click
// handlers and popups, then compares labels, selection and the engine's SQL. The helpers look a
// row up by its current display index at the moment of use, since an edit can shift or replace
// rows; brackets and the trailing [+] placeholder count as rows too. A value is set in two steps:
// a click handler opens the popup, then a commit fills it, presses OK and waits for it to close.
// Two tests also run the built SQL on databases, and a separate parameterized test checks typed
// expressions without a window.
class ConditionsTest : public ListsTest {
protected:
    TQBNestedListConditionRow *conditionRow(TQBNestedList *list, int index)
    {
        // The cast gives null for a row of another class. Callers use the result without a check,
        // so the index must be that of a condition.
        return dynamic_cast<TQBNestedListConditionRow *>(row(list, index));
    }
    TQBNestedListConditionDataNode *node(TQBNestedList *list, int index)
    {
        return dynamic_cast<TQBNestedListConditionDataNode *>(row(list, index)->DataNode());
    }
    static QColor colorOf(QWidget *label) { return label->palette().color(QPalette::WindowText); }

    void setLeft(TQBSQLWhereNestedList *list, int index, const char *text)
    {
        // This has to come first: it opens the popup that commitCustom looks for and fills.
        list->LeftValueClick(row(list, index), conditionRow(list, index)->LeftValueLabel());
        commitCustom(list, QString::fromLatin1(text));
    }
    void setRight(TQBSQLWhereNestedList *list, int index, const char *text)
    {
        list->RightValueClick(row(list, index), conditionRow(list, index)->RightValueLabel());
        commitCustom(list, QString::fromLatin1(text));
    }
    template <class Frame> Frame *popupFrame(TQBNestedList *list)
    {
        // Null means either that no popup is open or that it hosts another editor, so a caller's
        // ASSERT_NE checks both at once.
        return list->Popup() ? qobject_cast<Frame *>(list->Popup()->PopupFrame()) : nullptr;
    }
    void confirm(TQBNestedList *list)
    {
        list->Popup()->btOK()->click();
        // The list may still report its popup just after click() returns, so the wait keeps the
        // next step from running into it. A failed ASSERT leaves this helper but not the test that
        // called it.
        ASSERT_TRUE(waitFor([&] { return !list->IsShowingPopup(); }));
    }

    // WHERE (a = 1 OR b BETWEEN 2 AND 5) AND NOT c IN (1, 2, 3), made with
    // the rows and popups.
    void buildCondition()
    {
        parse("SELECT * FROM t");
        form->PageControl()->setCurrentIndex(2);
        TQBSQLWhereNestedList *list = whereList();
        // Without a WHERE clause the list holds a single row, the [+] placeholder, which the next
        // call clicks at index 0.
        ASSERT_EQ(list->DisplayRows().size(), 1);
        list->AddBracketClick(row(list, 0));                 // ( [+] ) [+]
        list->AddConditionClick(row(list, 1));               // ( = ) [+]
        setLeft(list, 1, "a");
        setRight(list, 1, "1");
        list->AddConditionClick(row(list, 1));               // ( a = 1, = ) [+]
        // The operator between two conditions is worked from the first of them, so row 1 is
        // clicked to change how row 2 is joined.
        list->LogicalOperatorClick(row(list, 1));            // AND becomes OR
        // The operator is set before the right value is clicked because it decides which popup
        // opens: two edits for BETWEEN, a memo for a value list.
        list->UpdateRowCompareOperator(row(list, 2), CompareOpBetween);
        setLeft(list, 2, "b");
        list->RightValueClick(row(list, 2), conditionRow(list, 2)->RightValueLabel());
        auto *between = popupFrame<TQBBetweenConditionFrame>(list);
        ASSERT_NE(between, nullptr);
        between->BeginEdit()->setText(QStringLiteral("2"));
        between->EndEdit()->setText(QStringLiteral("5"));
        confirm(list);
        // The rows are now "(" at 0, the two conditions at 1 and 2, ")" at 3 and the placeholder
        // at 4. Adding from the closing bracket puts the new condition outside the group, at index
        // 4.
        list->AddConditionClick(row(list, 3));               // after ")"
        setLeft(list, 4, "c");
        list->UpdateRowCompareOperator(row(list, 4), CompareOpInList);
        list->RightValueClick(row(list, 4), conditionRow(list, 4)->RightValueLabel());
        auto *memo = popupFrame<TQBMemoEditFrame>(list);
        ASSERT_NE(memo, nullptr);
        memo->Memo()->setPlainText(QStringLiteral("1, 2, 3"));
        confirm(list);
        list->NegatorClick(row(list, 4));
    }
};

// Written without identifier quotes and with single blanks, the form to which the fixture's sql()
// reduces the engine's text.
const char *const BuiltCondition = "SELECT * FROM t WHERE (a = 1 OR b BETWEEN 2 AND 5) AND NOT c IN (1, 2, 3)";

TEST_F(ConditionsTest, ABracketedConditionWithBetweenAndANegatedListIsBuiltWithTheRowsAndPopups)
{
    buildCondition();
    EXPECT_EQ(sql(), QString::fromLatin1(BuiltCondition));
    TQBSQLWhereNestedList *list = whereList();
    // Opening bracket, two conditions, closing bracket, the condition on c, and the placeholder.
    ASSERT_EQ(list->DisplayRows().size(), 6);
    EXPECT_EQ(conditionRow(list, 2)->RightValueLabel()->text(), QStringLiteral("2 AND 5"));
    EXPECT_EQ(conditionRow(list, 4)->RightValueLabel()->text(), QStringLiteral("1, 2, 3"));
    EXPECT_FALSE(conditionRow(list, 4)->NegatorLabel()->isHidden());
    EXPECT_EQ(conditionRow(list, 1)->LogicalOperatorLabel()->text(), QStringLiteral("or"));
    EXPECT_TRUE(conditionRow(list, 4)->LogicalOperatorLabel()->isHidden()) << "the last condition";
    // The bounds come back as expression columns.
    void *range = node(list, 2)->RightValueComponentHandle();
    TQBSQLExpressionComponent expression{};
    wyse::qb_getExpressionInfo(range, &expression);
    // The right side of BETWEEN is one expression holding two elements, the bounds 2 and 5; the
    // AND shown in the label is not counted as an element.
    ASSERT_EQ(wyse::qb_getComponentVectorCount(expression.elements), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(wyse::qb_getComponentType(wyse::qb_getComponentVectorItem(expression.elements, i)),
                  QBKindAnyExpressionColumn);
}

// The built statement selects the same rows on SQLite and MariaDB.
TEST_F(ConditionsTest, TheBuiltConditionSelectsTheSameRowsOnSQLiteAndMariaDB)
{
    buildCondition();
    const std::string built = wyse::qb_obtainQuery(engine);
    const char *const fixture[] = {
        "CREATE TABLE t (a INTEGER, b INTEGER, c INTEGER)",
        "INSERT INTO t VALUES (1, 9, 1), (1, 9, 7), (0, 3, 2), (0, 4, 8), (0, 9, 9), (0, 6, 4)",
    };
    // Of the six rows, (1, 9, 1) and (0, 3, 2) pass the bracket but have c in the list, while (0,
    // 9, 9) and (0, 6, 4) fail both sides of the OR. The first row also proves the bracket:
    // without it AND would bind tighter than OR, and a = 1 alone would let that row through.
    const Rows expected{{"1", "9", "7"}, {"0", "4", "8"}};
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    Rows rows;
    std::string error;
    for (const char *statement : fixture)
        ASSERT_TRUE(sqliteRows(db, statement, rows, error)) << error;
    rows.clear();
    // SQL promises no row order without ORDER BY, so one is appended; a DESC puts the row with a =
    // 1 first, as in the expected list.
    ASSERT_TRUE(sqliteRows(db, built + " ORDER BY a DESC, b", rows, error)) << error << "\n" << built;
    EXPECT_EQ(rows, expected) << built;
    sqlite3_close(db);

    // The server is asked for after the SQLite half, so that half has already been checked when
    // there is none to use.
    kordrivers_test::TestServer server;
    ZELMORA_REQUIRE_SERVER("MARIADB", server);
    // The same statement is written out again after the change of database type, so what runs
    // below is the text for MariaDB and not the one SQLite was given.
    wyse::qb_setDatabaseType(engine, QBDatabaseMariaDB, 100600);
    const std::string mariaBuilt = wyse::qb_obtainQuery(engine);
    MYSQL *connection = mariaConnect(server);
    ASSERT_EQ(mysql_errno(connection), 0u) << mysql_error(connection);
    // A run that stopped early can leave its table on the server, and CREATE TABLE would then
    // fail.
    ASSERT_TRUE(mariaRows(connection, "DROP TABLE IF EXISTS t", rows, error)) << error;
    for (const char *statement : fixture)
        ASSERT_TRUE(mariaRows(connection, statement, rows, error)) << error;
    rows.clear();
    ASSERT_TRUE(mariaRows(connection, mariaBuilt + " ORDER BY a DESC, b", rows, error)) << error << "\n" << mariaBuilt;
    EXPECT_EQ(rows, expected) << mariaBuilt;
    mariaRows(connection, "DROP TABLE t", rows, error);
    mysql_close(connection);
}

TEST_F(ConditionsTest, AHavingCountBuiltInTheHavingTabRunsOnPostgreSQL)
{
    kordrivers_test::TestServer server;
    ZELMORA_REQUIRE_SERVER("PG", server);
    PGconn *connection = pgConnect(server);
    ASSERT_EQ(PQstatus(connection), CONNECTION_OK) << PQerrorMessage(connection);
    // The process id keeps the schemas of two test processes running at the same time on one
    // machine apart.
    const std::string schema = "qb_having_" + std::to_string(getpid());
    Rows rows;
    std::string error;
    // The built statement names t without a schema. SET search_path makes that name resolve to the
    // new schema, but just for this connection, so the statement must run on the same one.
    for (const std::string &statement :
         {"CREATE SCHEMA " + schema, "SET search_path TO " + schema, std::string("CREATE TABLE t (a VARCHAR(10))"),
          std::string("INSERT INTO t VALUES ('x'), ('y'), ('x'), ('z'), ('z'), ('x')")})
        ASSERT_TRUE(pgRows(connection, statement, rows, error)) << error;

    wyse::qb_setDatabaseType(engine, QBDatabasePostgreSQL, 150000);
    parse("SELECT a, COUNT(*) FROM t GROUP BY a ORDER BY a");
    form->PageControl()->setCurrentIndex(4);
    TQBSQLWhereNestedList *list = havingList();
    // The statement has no HAVING yet, so row 0 is the placeholder; after the click index 0 is the
    // new condition.
    list->AddConditionClick(row(list, 0));
    list->LeftValueClick(row(list, 0), conditionRow(list, 0)->LeftValueLabel());
    auto *frame = columnPopup(list);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->ShowAggregate()) << "HAVING offers the aggregates";
    // findText gives -1 for a missing entry, and the comparison with 0 also demands that COUNT is
    // not the first entry of the box.
    EXPECT_GT(frame->AggregateBox()->findText(QStringLiteral("COUNT")), 0);
    frame->PageControl()->setCurrentIndex(cspCustom);
    frame->CustomMemo()->setPlainText(QStringLiteral("COUNT(*)"));
    confirm(list);
    list->UpdateRowCompareOperator(row(list, 0), CompareOpGreater);
    setRight(list, 0, "1");
    EXPECT_EQ(sql(), QStringLiteral("SELECT a, COUNT(*) FROM t GROUP BY a HAVING COUNT(*) > 1 ORDER BY a"));

    rows.clear();
    const std::string built = wyse::qb_obtainQuery(engine);
    ASSERT_TRUE(pgRows(connection, built, rows, error)) << error << "\n" << built;
    // The table holds x three times, z twice and y once. COUNT(*) > 1 drops y, and ORDER BY a puts
    // x before z.
    EXPECT_EQ(rows, (Rows{{"x", "3"}, {"z", "2"}})) << built;
    pgRows(connection, "DROP SCHEMA " + schema + " CASCADE", rows, error);
    PQfinish(connection);
}

TEST_F(ConditionsTest, RowsShowTheirParts)
{
    parse("SELECT * FROM t WHERE a IS NULL AND b = 1");
    form->PageControl()->setCurrentIndex(2);
    TQBSQLWhereNestedList *list = whereList();
    EXPECT_TRUE(conditionRow(list, 0)->RightValueLabel()->isHidden()) << "is null takes no right value";
    EXPECT_EQ(conditionRow(list, 0)->LogicalOperatorLabel()->text(), QStringLiteral("and"));
    EXPECT_FALSE(conditionRow(list, 1)->RightValueLabel()->isHidden());
    // A custom condition shows its expression and a grey "[Custom]".
    list->SelectRows({row(list, 0)});
    // The new condition goes in before the selected row, so it becomes row 0 and "a IS NULL" moves
    // down to row 1.
    list->InsertCustomAction();
    setLeft(list, 0, "a + b > 2");
    // A custom condition is the bare expression in the engine, with no compare condition around
    // it, which is why the row has no right value to show.
    EXPECT_EQ(wyse::qb_getComponentType(node(list, 0)->ComponentHandle()), QBKindExpression);
    EXPECT_EQ(conditionRow(list, 0)->LeftValueLabel()->text(), QStringLiteral("a + b > 2"));
    EXPECT_EQ(conditionRow(list, 0)->CompareOperatorLabel()->text(), QStringLiteral("[Custom]"));
    EXPECT_EQ(colorOf(conditionRow(list, 0)->CompareOperatorLabel()), QColor(0xA0, 0xA0, 0xA4));
    EXPECT_TRUE(conditionRow(list, 0)->RightValueLabel()->isHidden());
    EXPECT_EQ(sql(), QStringLiteral("SELECT * FROM t WHERE a + b > 2 AND a IS NULL AND b = 1"));
}

TEST_F(ConditionsTest, ANewConditionIsNotMarkedInvalidUntilARefresh)
{
    parse("SELECT * FROM t WHERE a = 1");
    TQBSQLWhereNestedList *list = whereList();
    // The plus adds a condition whose values are still empty. Its colour and the list's state have
    // to be read before ForceRefreshState, which is what marks it as an error.
    list->AddConditionClick(row(list, 0));
    ASSERT_NE(node(list, 1), nullptr);
    EXPECT_NE(colorOf(conditionRow(list, 1)->LeftValueLabel()), QColor(0xF4, 0x43, 0x36));
    EXPECT_EQ(list->State(), nlsNormal);
    list->ForceRefreshState();
    EXPECT_EQ(colorOf(conditionRow(list, 1)->LeftValueLabel()), QColor(0xF4, 0x43, 0x36));
    EXPECT_EQ(list->State(), nlsError);
}

TEST_F(ConditionsTest, OperatorsTurnACustomConditionIntoACompareConditionAndBack)
{
    parse("SELECT * FROM t WHERE a = 1");
    TQBSQLWhereNestedList *list = whereList();
    list->SelectRows({row(list, 0)});
    list->InsertCustomAction();
    setLeft(list, 0, "a + 1");
    // The handle is kept to show that the later operator changes reuse this very expression and do
    // not build a copy of it.
    void *expression = node(list, 0)->ComponentHandle();
    // Choosing a real operator wraps the expression in a compare condition: "a + 1" becomes the
    // left value of a BETWEEN whose right value is not filled in yet.
    list->UpdateRowCompareOperator(row(list, 0), CompareOpBetween);
    void *condition = node(list, 0)->ComponentHandle();
    ASSERT_EQ(wyse::qb_getComponentType(condition), QBKindCompareCondition);
    EXPECT_EQ(node(list, 0)->LeftValueComponentHandle(), expression) << "the expression is the left value";
    EXPECT_EQ(node(list, 0)->CompareOperator(), CompareOpBetween);
    // The same operator again: nothing reaches the engine, the rows stay.
    TNestedListRow *before = row(list, 0);
    list->UpdateRowCompareOperator(row(list, 0), CompareOpBetween);
    EXPECT_EQ(row(list, 0), before);
    // Going back to custom unwraps it: the node holds the first expression again, and the BETWEEN
    // leaves nothing behind in the SQL.
    list->UpdateRowCompareOperator(row(list, 0), CompareOpCustom);
    EXPECT_EQ(node(list, 0)->ComponentHandle(), expression);
    EXPECT_EQ(sql(), QStringLiteral("SELECT * FROM t WHERE a + 1 AND a = 1"));
    // Custom on a custom condition does nothing.
    before = row(list, 0);
    list->UpdateRowCompareOperator(row(list, 0), CompareOpCustom);
    EXPECT_EQ(row(list, 0), before);
}

TEST_F(ConditionsTest, AndOrChangesTheFollowingRelation)
{
    // The rows are "(" at 0, a = 1 at 1, ")" at 2 and b = 2 at 3, followed by the placeholder.
    parse("SELECT * FROM t WHERE (a = 1) AND b = 2");
    TQBSQLWhereNestedList *list = whereList();
    // On a closing bracket it changes the condition after the bracket.
    list->LogicalOperatorClick(row(list, 2));
    EXPECT_EQ(sql(), QStringLiteral("SELECT * FROM t WHERE (a = 1) OR b = 2"));
    list->LogicalOperatorClick(row(list, 2));
    EXPECT_EQ(sql(), QStringLiteral("SELECT * FROM t WHERE (a = 1) AND b = 2"));
    // On the last row it does nothing.
    TNestedListRow *last = row(list, 3);
    list->LogicalOperatorClick(last);
    EXPECT_EQ(row(list, 3), last);
    EXPECT_EQ(sql(), QStringLiteral("SELECT * FROM t WHERE (a = 1) AND b = 2"));
    // NOT on an opening bracket negates the group; twice restores it.
    list->NegatorClick(row(list, 0));
    EXPECT_EQ(sql(), QStringLiteral("SELECT * FROM t WHERE NOT (a = 1) AND b = 2"));
    list->NegatorClick(row(list, 0));
    EXPECT_EQ(sql(), QStringLiteral("SELECT * FROM t WHERE (a = 1) AND b = 2"));
}

TEST_F(ConditionsTest, InsertAndPlusPlaceTheNewConditionAndSelectIt)
{
    parse("SELECT * FROM t WHERE a = 1 AND b = 2 AND c = 3");
    TQBSQLWhereNestedList *list = whereList();
    list->SelectRows({row(list, 1)});
    // Insert places the new condition before the selected row. It takes index 1 and b = 2 moves to
    // 2, which makes five rows with the placeholder.
    list->InsertAction();
    ASSERT_EQ(list->DisplayRows().size(), 5);
    EXPECT_EQ(node(list, 1)->CompareOperator(), CompareOpEqual);
    EXPECT_TRUE(node(list, 1)->LeftValueString().isEmpty());
    EXPECT_EQ(list->SelectedRowIndexes(), QList<int>{1});
    // The plus places the new condition after the clicked row: from b = 2 at index 2 it goes to
    // index 3. In both cases the selection moves to the new row.
    list->AddConditionClick(row(list, 2));
    EXPECT_TRUE(node(list, 3)->LeftValueString().isEmpty());
    EXPECT_EQ(list->SelectedRowIndexes(), QList<int>{3});
}

TEST_F(ConditionsTest, GroupingRowsTwoToFourKeepsTheSameConditionsSelected)
{
    parse("SELECT * FROM t WHERE a = 1 AND b = 2 AND c = 3 AND a = 4 AND b = 5");
    TQBSQLWhereNestedList *list = whereList();
    // Indexes 2 to 4 are c = 3, a = 4 and b = 5; display indexes count from 0.
    list->SelectRows({row(list, 2), row(list, 3), row(list, 4)});
    list->RightClickMenuPopup();
    QStringList captions;
    // A separator is recorded as "-", so the comparison covers the grouping of the entries as well
    // as their order.
    for (QAction *action : list->RightClickMenu()->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(captions, (QStringList{"Toggle Negator", "-", "Insert", "Insert Custom", "Insert Bracket", "Remove", "-",
                                     "Group with Bracket", "Ungroup"}));
    list->GroupAction();
    EXPECT_EQ(sql(), QStringLiteral("SELECT * FROM t WHERE a = 1 AND b = 2 AND (c = 3 AND a = 4 AND b = 5)"));
    // The opening bracket takes index 2 and pushes the three conditions to 3, 4 and 5. The
    // selection follows the conditions, not the old indexes.
    EXPECT_EQ(list->SelectedRowIndexes(), (QList<int>{3, 4, 5}));
    // Ungrouping is given the whole group, from its opening bracket at 2 to its closing one at 6.
    // With both brackets gone the conditions are back at 2 to 4, still selected.
    list->SelectRows({row(list, 2), row(list, 3), row(list, 4), row(list, 5), row(list, 6)});
    list->UngroupAction();
    EXPECT_EQ(sql(), QStringLiteral("SELECT * FROM t WHERE a = 1 AND b = 2 AND c = 3 AND a = 4 AND b = 5"));
    EXPECT_EQ(list->SelectedRowIndexes(), (QList<int>{2, 3, 4}));
}

TEST_F(ConditionsTest, TheMenuWithNothingOrThePlaceholderSelected)
{
    parse("SELECT * FROM t WHERE a = 1");
    TQBSQLWhereNestedList *list = whereList();
    list->SelectRows({});
    list->RightClickMenuPopup();
    QList<QAction *> actions = list->RightClickMenu()->actions();
    // The nine entries of the menu for conditions, less Toggle Negator and the separator after it.
    ASSERT_EQ(actions.size(), 7);
    for (QAction *action : actions)
        EXPECT_FALSE(action->isEnabled() && !action->isSeparator()) << action->text().toStdString();
    list->SelectRows({row(list, 1)});
    // The menu depends on the selection, so it is brought up again after the change and its
    // actions are fetched anew.
    list->RightClickMenuPopup();
    actions = list->RightClickMenu()->actions();
    ASSERT_EQ(actions.size(), 7) << "no Toggle Negator on the placeholder";
    EXPECT_TRUE(actions[0]->isEnabled());
    // Without the negator the entries start at Insert, Insert Custom and Insert Bracket, which
    // puts Remove at index 3.
    EXPECT_FALSE(actions[3]->isEnabled()) << "Remove";
}

TEST_F(ConditionsTest, TheBetweenPopupIsFilledWithTheBounds)
{
    parse("SELECT * FROM t WHERE b BETWEEN 2 AND 5");
    TQBSQLWhereNestedList *list = whereList();
    list->RightValueClick(row(list, 0), conditionRow(list, 0)->RightValueLabel());
    auto *between = popupFrame<TQBBetweenConditionFrame>(list);
    ASSERT_NE(between, nullptr);
    EXPECT_EQ(between->BeginEdit()->text(), QStringLiteral("2"));
    EXPECT_EQ(between->EndEdit()->text(), QStringLiteral("5"));
    // The lower bound is left as the popup filled it in, so the 2 in the result shows that an
    // untouched edit is written back unchanged.
    between->EndEdit()->setText(QStringLiteral("7"));
    confirm(list);
    EXPECT_EQ(sql(), QStringLiteral("SELECT * FROM t WHERE b BETWEEN 2 AND 7"));
}

TEST_F(ConditionsTest, TheListPopupShowsTheValuesAndTakesNewOnes)
{
    parse("SELECT * FROM t WHERE c NOT IN (1, 2)");
    TQBSQLWhereNestedList *list = whereList();
    list->RightValueClick(row(list, 0), conditionRow(list, 0)->RightValueLabel());
    auto *memo = popupFrame<TQBMemoEditFrame>(list);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Memo()->toPlainText(), QStringLiteral("1, 2"));
    EXPECT_EQ(memo->RemarkLabel()->text(), QStringLiteral("Example: Item1, Item2, ..."));
    // The text is taken as SQL, so a string value carries its own quotes and may stand beside
    // numbers.
    memo->Memo()->setPlainText(QStringLiteral("4, 'x', 6"));
    confirm(list);
    EXPECT_EQ(sql(), QStringLiteral("SELECT * FROM t WHERE c NOT IN (4, 'x', 6)"));
}

// One typed text and whether CheckTypedExpression should accept it.
struct TypedCase {
    const char *text;
    bool accepted;
};

// Calls the check directly on a bare SQLite engine, so a failure here points at the check itself
// and not at the popups that use it.
class TypedExpressionTest : public CallbacksTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedExpressionTest, OnlyOneExpressionWithoutStatementEndOrCommentIsTaken)
{
    void *engine = wyse::qb_createEngine(nullptr);
    wyse::qb_setDatabaseType(engine, QBDatabaseSQLite, 0);
    QString error;
    const bool accepted = CheckTypedExpression(engine, QString::fromUtf8(GetParam().text), error);
    EXPECT_EQ(accepted, GetParam().accepted) << GetParam().text;
    // The error text and the verdict must agree: empty when the text is accepted, filled when it
    // is refused.
    EXPECT_EQ(error.isEmpty(), accepted);
    wyse::qb_freeEngine(engine);
}

// Empty text counts as accepted. A semicolon or "--" inside a string literal is plain text and
// passes, while outside one it ends the statement or starts a comment. "1) OR (1=1" has as many
// closing as opening brackets, yet its first one closes a bracket the text never opened, so
// counting them would not be enough. FROM and UNION are refused because they carry on a statement
// beyond the expression.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedExpressionTest,
    ::testing::Values(TypedCase{"", true}, TypedCase{"a + 1", true}, TypedCase{"a = 1 OR b = 2", true},
                      TypedCase{"(SELECT MAX(a) FROM t)", true}, TypedCase{"name = 'a;b -- c'", true},
                      TypedCase{"1=1; DROP TABLE t", false}, TypedCase{"a = 1 -- rest", false},
                      TypedCase{"a /* note */ = 1", false}, TypedCase{"1) OR (1=1", false},
                      TypedCase{"a = 1 FROM u", false}, TypedCase{"a = 1 UNION SELECT b FROM u", false},
                      TypedCase{"a = 1)", false}));

TEST_F(ConditionsTest, ATypedConditionThatIsNotOneExpressionIsRefusedAndNothingChanges)
{
    parse("SELECT * FROM t WHERE a = 1");
    TQBSQLWhereNestedList *list = whereList();
    const QString before = sql();
    QStringList shown;
    // The hook stands in for the message box: it records the text and answers OK, so no modal
    // dialog waits for a user.
    zplatform::SetMessageDialogHook([&shown](zplatform::MessageType, const QString &text, unsigned) {
        shown << text;
        return int(zplatform::mrOk);
    });
    list->LeftValueClick(row(list, 0), conditionRow(list, 0)->LeftValueLabel());
    TQBColumnSelectionFrame *frame = columnPopup(list);
    ASSERT_NE(frame, nullptr);
    frame->PageControl()->setCurrentIndex(cspCustom);
    frame->CustomMemo()->setPlainText(QStringLiteral("1=1; DROP TABLE t"));
    // OK is clicked directly here because commitCustom would wait for the popup to close, and a
    // refused text keeps it open.
    list->Popup()->btOK()->click();
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(list->IsShowingPopup()) << "the popup stays open on the refused text";
    EXPECT_EQ(sql(), before);
    // The same in the list popup of a value list.
    list->Popup()->btCancel()->click();
    ASSERT_TRUE(waitFor([&] { return !list->IsShowingPopup(); }));
    list->UpdateRowCompareOperator(row(list, 0), CompareOpInList);
    // The change of operator has itself altered the SQL, so a new text to compare with is taken
    // before the second refusal.
    const QString inList = sql();
    list->RightValueClick(row(list, 0), conditionRow(list, 0)->RightValueLabel());
    auto *memo = popupFrame<TQBMemoEditFrame>(list);
    ASSERT_NE(memo, nullptr);
    // The typed bracket would close the value list's own one and let the rest follow as a
    // statement.
    memo->Memo()->setPlainText(QStringLiteral("1); DROP TABLE t; --"));
    list->Popup()->btOK()->click();
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(sql(), inList);
    list->Popup()->btCancel()->click();
    // The hook refers to the local list of shown texts, so it is removed before that list goes out
    // of scope.
    zplatform::SetMessageDialogHook({});
}

TEST_F(ConditionsTest, TheLimitPaneStoresOffsetAndCountAndClearsThemWhenEmpty)
{
    parse("SELECT * FROM t");
    TQBSQLLimitFrame *limit = form->LimitFrame();
    EXPECT_EQ(limit->OffsetValueLabel()->text(), QStringLiteral("<Specify to skip N records>"));
    EXPECT_EQ(limit->LimitValueLabel()->text(), QStringLiteral("<Specify to get at most N records>"));
    // Edits one value the way a user does: a click on its label opens the popup, the prefilled
    // text is checked, the new text goes in and OK closes it.
    const auto edit = [&](QLabel *label, const QString &text) {
        limit->ValueLabelClick(label);
        TQBPopupForm *popup = nullptr;
        // A popup from an earlier edit may still be a hidden child of the label, so the visible
        // one is picked.
        for (auto *candidate : label->findChildren<TQBPopupForm *>())
            if (candidate->isVisible())
                popup = candidate;
        ASSERT_NE(popup, nullptr);
        auto *frame = qobject_cast<TQBTextEditFrame *>(popup->PopupFrame());
        ASSERT_NE(frame, nullptr);
        // toInt() gives 0 for the prompt text and for "0" alike, hence the separate test for "0".
        // A number is expected in the edit as it stands; for the prompt the edit must be empty.
        EXPECT_EQ(frame->Edit()->text(), label->text().toInt() || label->text() == QLatin1String("0")
                                             ? label->text()
                                             : QString());
        frame->Edit()->setText(text);
        // Closing may hide the popup or destroy it. The QPointer lets the wait below accept either
        // without touching a deleted object.
        QPointer<TQBPopupForm> guard = popup;
        popup->btOK()->click();
        ASSERT_TRUE(waitFor([&] { return guard.isNull() || !guard->isVisible(); }));
    };
    edit(limit->LimitValueLabel(), QStringLiteral("10"));
    edit(limit->OffsetValueLabel(), QStringLiteral("5"));
    EXPECT_EQ(sql(), QStringLiteral("SELECT * FROM t LIMIT 10 OFFSET 5"));
    EXPECT_EQ(limit->LimitValueLabel()->text(), QStringLiteral("10"));
    // Empty text clears just the value it was typed for: the offset goes and LIMIT 10 stays.
    edit(limit->OffsetValueLabel(), QString());
    EXPECT_EQ(sql(), QStringLiteral("SELECT * FROM t LIMIT 10"));
    edit(limit->LimitValueLabel(), QString());
    TQBSQLLimitInfo info{};
    wyse::qb_getLimitInfo(wyse::qb_getLimitComponent(engine), &info);
    // The engine reports a cleared value as -1, and with both cleared the statement has no LIMIT
    // clause left.
    EXPECT_EQ(info.limit, -1);
    EXPECT_EQ(info.offset, -1);
    EXPECT_EQ(sql(), QStringLiteral("SELECT * FROM t"));
}

} // namespace
