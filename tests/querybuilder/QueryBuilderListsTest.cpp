// The query builder window's SELECT, GROUP BY and ORDER BY lists over a real
// engine: rows, their popups and the SQL that comes out.
#include "QBColumnSelectionFrame.h"
#include "QBFieldSelectionTreeFrame.h"
#include "QBNestedListRows.h"
#include "QBPopupForm.h"
#include "QBSQLGroupByNestedList.h"
#include "QBSQLOrderByNestedList.h"
#include "QBSQLSelectNestedList.h"
#include "QBEngineEvents.h"
#include "QueryBuilderForm.h"
#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"
#include "SettingsStore.h"
#include "ServerRows.h"
#include "ServerTestSupport.h"
#include "ListsFixture.h"
#include "WyseTestSupport.h"
#include "libolm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

using namespace wysetest;

namespace {

// Rows a, b, c and d have indexes 0 to 3, so selecting 3 and 1 takes out d and b. Afterwards the
// selection lands on the lowest deleted index, 1, which now holds c.
TEST_F(ListsTest, DeletingRowsThreeAndOneRemovesBothAndSelectsRowOne)
{
    parse("SELECT a, b, c, d FROM t");
    TQBNestedList *list = selectList();
    // Each clause list ends in a placeholder row that takes new items, so four columns make five
    // rows.
    ASSERT_EQ(list->DisplayRows().size(), 5);
    // The rows are passed in descending order on purpose: the result must not depend on the order
    // of selection. Were row 1 removed first without adjusting the other index, d would slide to 2
    // and index 3 would point at the placeholder.
    list->SelectRows({row(list, 3), row(list, 1)});
    list->DeleteSelectedRows();
    EXPECT_EQ(sql(), QStringLiteral("SELECT a, c FROM t"));
    EXPECT_EQ(list->SelectedRowIndexes(), QList<int>{1});
    // Nothing selected: nothing happens.
    list->SelectRows({});
    list->DeleteSelectedRows();
    EXPECT_EQ(sql(), QStringLiteral("SELECT a, c FROM t"));
}

// The keys a clause list answers, typed into it after a click on a row:
// the arrows, Home and End move the selection, Ctrl+A takes every row and
// Delete removes the selected items. Any other key, Space among them,
// leaves the list and its selection as they were.
TEST_F(ListsTest, AClauseListAnswersTheKeysTypedIntoIt)
{
    using Key = std::pair<Qt::Key, Qt::KeyboardModifiers>;
    struct Case {
        const char *what;
        // The page is both the tab index to open and the key for choosing the list: 0 is SELECT, 3
        // is GROUP BY and 5 is ORDER BY.
        int page;
        int clicked;
        QList<Key> keys;
        // For keys that only move the selection this is the starting statement again, which proves
        // that they edit nothing.
        const char *after; // the statement afterwards
        QList<int> selected; // the selected rows afterwards (empty: not looked at)
    };
    const char *select = "SELECT a, b, c FROM t";
    const char *grouped = "SELECT a, b FROM t GROUP BY a, b ORDER BY a, b";
    // The row indexes count the placeholder, so End in a three-column SELECT list lands on 3 and
    // Ctrl+A gives 0 to 3. Shift+Down twice from row 0 keeps that row as the anchor and gives 0, 1
    // and 2.
    const QList<Case> cases = {
        {"Down selects the next row", 0, 0, {{Qt::Key_Down, {}}}, select, {1}},
        {"Up selects the row above", 0, 1, {{Qt::Key_Up, {}}}, select, {0}},
        {"Home selects the first row", 0, 2, {{Qt::Key_Home, {}}}, select, {0}},
        {"End selects the last row", 0, 0, {{Qt::Key_End, {}}}, select, {3}},
        {"Shift+Down extends the selection from the clicked row", 0, 0,
         {{Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Down, Qt::ShiftModifier}}, select, {0, 1, 2}},
        {"Up on the first row stays there", 0, 0, {{Qt::Key_Up, {}}}, select, {0}},
        {"Ctrl+A selects every row", 0, 1, {{Qt::Key_A, Qt::ControlModifier}}, select, {0, 1, 2, 3}},
        {"A without Ctrl does nothing", 0, 1, {{Qt::Key_A, {}}}, select, {1}},
        {"Ctrl+Alt+A does nothing", 0, 1, {{Qt::Key_A, Qt::ControlModifier | Qt::AltModifier}}, select, {1}},
        {"Space does nothing", 0, 1, {{Qt::Key_Space, {}}}, select, {1}},
        {"Delete removes the selected column", 0, 1, {{Qt::Key_Delete, {}}}, "SELECT a, c FROM t", {}},
        {"Down then Delete removes the next column", 0, 0, {{Qt::Key_Down, {}}, {Qt::Key_Delete, {}}},
         "SELECT a, c FROM t", {}},
        {"Delete in GROUP BY", 3, 1, {{Qt::Key_Delete, {}}}, "SELECT a, b FROM t GROUP BY a ORDER BY a, b", {}},
        {"Delete in ORDER BY", 5, 0, {{Qt::Key_Delete, {}}}, "SELECT a, b FROM t GROUP BY a, b ORDER BY b", {}},
        {"Space in ORDER BY does nothing", 5, 0, {{Qt::Key_Space, {}}}, grouped, {0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const char *before = c.page == 0 ? select : grouped;
        // Every case parses its own starting statement, so a Delete in one case cannot change the
        // rows that the next one clicks.
        parse(before);
        ASSERT_EQ(sql(), QString::fromLatin1(before));
        openTab(c.page);
        // What the parse set going has come before the user clicks.
        QApplication::processEvents();
        TQBNestedList *list = c.page == 0 ? selectList() : c.page == 3 ? groupByList() : orderByList();
        clickRow(list, c.clicked);
        // The keys act relative to the clicked row, so the case is meaningless unless the click
        // selected exactly that row.
        ASSERT_EQ(list->SelectedRowIndexes(), QList<int>{c.clicked});
        for (const Key &key : c.keys)
            typeKey(key.first, key.second);
        QApplication::processEvents();
        EXPECT_EQ(sql(), QString::fromLatin1(c.after));
        if (!c.selected.isEmpty()) {
            // The indexes are sorted in a copy because the order in which a multiple selection is
            // reported is not part of what is checked.
            QList<int> selected = list->SelectedRowIndexes();
            std::sort(selected.begin(), selected.end());
            EXPECT_EQ(selected, c.selected);
        }
    }
}

// The target of MoveRow is an insertion position counted before the row is taken out, while the
// return value is the row's index after the move, or -1 when the move is refused.
TEST_F(ListsTest, MoveRowTakesTheItemCountAndRefusesBeyondIt)
{
    parse("SELECT a, b, c FROM t");
    TQBNestedList *list = selectList();
    // The count comes from the engine's layout and not from the widget, since it is the engine's
    // range that MoveRow has to respect.
    const int count = wyse::qb_getLayoutItemCount(list->LayoutHandle());
    ASSERT_EQ(count, 4); // three columns and the placeholder
    // Position 5 is one past the largest accepted position, 4. The refusal has to leave the
    // statement as it was, which the next check confirms.
    EXPECT_EQ(list->MoveRow(0, count + 1), -1);
    EXPECT_EQ(sql(), QStringLiteral("SELECT a, b, c FROM t"));
    // Moving a to position 4 asks for a place behind the placeholder, but the placeholder stays
    // last. The columns become b, c, a and the returned index is 2, not 3.
    EXPECT_EQ(list->MoveRow(0, count), 2);
    EXPECT_EQ(sql(), QStringLiteral("SELECT b, c, a FROM t"));
    // Row 2 is now a, moved there by the previous step. It swaps with c and ends at index 1.
    EXPECT_EQ(list->MoveRowUp(2), 1);
    EXPECT_EQ(sql(), QStringLiteral("SELECT b, a, c FROM t"));
}

// The plus image on a row appends a column at the end of the list; it does not insert one next to
// the row that was clicked.
TEST_F(ListsTest, PlusOnTheFirstOfTenColumnsAppendsAndSelectsTheNewRow)
{
    parse("SELECT a, b, c, a, b, c, a, b, c, a FROM t");
    TQBNestedList *list = selectList();
    // Ten columns and the placeholder. The new column therefore takes index 10, and the
    // placeholder moves on to 11.
    ASSERT_EQ(list->DisplayRows().size(), 11);
    click(static_cast<TQBNestedListFieldRow *>(row(list, 0))->AddImage());
    ASSERT_TRUE(list->IsShowingPopup());
    commitCustom(list, QStringLiteral("42"));
    EXPECT_EQ(sql(), QStringLiteral("SELECT a, b, c, a, b, c, a, b, c, a, 42 FROM t"));
    EXPECT_EQ(list->SelectedRowIndexes(), QList<int>{10});
}

// The popup replaces only the expression of the column. The alias belongs to the column itself and
// has to survive, so a AS total becomes b + 1 AS total.
TEST_F(ListsTest, ReplacingAColumnKeepsItsAlias)
{
    parse("SELECT a AS total FROM t");
    TQBNestedList *list = selectList();
    click(static_cast<TQBNestedListFieldRow *>(row(list, 0))->FieldValueLabel());
    commitCustom(list, QStringLiteral("b + 1"));
    EXPECT_EQ(sql(), QStringLiteral("SELECT b + 1 AS total FROM t"));
}

TEST_F(ListsTest, AConfirmedPopupWithNothingChosenChangesNothing)
{
    parse("SELECT a FROM t");
    TQBNestedList *list = selectList();
    // With one column in the list, row 1 is the placeholder, and its plus image opens an empty
    // popup for a new column.
    click(static_cast<TQBNestedListDummyRow *>(row(list, 1))->AddImage());
    ASSERT_TRUE(list->IsShowingPopup());
    list->Popup()->btOK()->click();
    // The popup may still be closing when the click returns, so its end is waited for before the
    // statement is read.
    ASSERT_TRUE(waitFor([&] { return !list->IsShowingPopup(); }));
    EXPECT_EQ(sql(), QStringLiteral("SELECT a FROM t"));
}

// Each click on the direction label moves one step through default, ASC, DESC and back to default.
// The default is written without any word, so the third click restores the original text.
TEST_F(ListsTest, OrderDirectionCyclesAndSurvivesReplacement)
{
    parse("SELECT a FROM t ORDER BY a");
    form->PageControl()->setCurrentIndex(5);
    TQBNestedList *list = orderByList();
    const char *expected[] = {"SELECT a FROM t ORDER BY a ASC", "SELECT a FROM t ORDER BY a DESC",
                              "SELECT a FROM t ORDER BY a"};
    for (const char *text : expected) {
        click(static_cast<TQBNestedListFieldRow *>(row(list, 0))->OrderValueLabel());
        EXPECT_EQ(sql(), QString::fromLatin1(text));
    }
    // The loop ended on the default direction, so two more clicks step through ASC and arrive at
    // DESC, the state that the replacement below has to keep.
    click(static_cast<TQBNestedListFieldRow *>(row(list, 0))->OrderValueLabel());
    click(static_cast<TQBNestedListFieldRow *>(row(list, 0))->OrderValueLabel());
    EXPECT_EQ(static_cast<TQBNestedListFieldRow *>(row(list, 0))->OrderValueLabel()->text(),
              QStringLiteral("Descending"));
    click(static_cast<TQBNestedListFieldRow *>(row(list, 0))->FieldValueLabel());
    // Replacing a with b changes the expression of the item only, and its DESC stays.
    commitCustom(list, QStringLiteral("b"));
    EXPECT_EQ(sql(), QStringLiteral("SELECT a FROM t ORDER BY b DESC"));
    // A new item starts with the default direction.
    click(static_cast<TQBNestedListAnyExpressionRow *>(row(list, 0))->AddImage());
    commitCustom(list, QStringLiteral("c"));
    EXPECT_EQ(sql(), QStringLiteral("SELECT a FROM t ORDER BY b DESC, c"));
}

// An ORDER BY item picked as a column alias of the SELECT list shows the
// alias and is written as the alias, also for a plain field.
TEST_F(ListsTest, AnOrderByItemPickedAsAnAliasShowsAndWritesTheAlias)
{
    // In the first case the ORDER BY item is the very field that is replaced by an alias for
    // another column; in the second the alias names an aggregate, which has no plain field to fall
    // back on.
    struct Case {
        const char *sql, *alias, *expected;
    } const cases[] = {
        {"SELECT t.a AS x, t.b FROM t ORDER BY t.b", "x", "SELECT t.a AS x, t.b FROM t ORDER BY x"},
        {"SELECT t.a, COUNT(t.b) AS n FROM t GROUP BY t.a ORDER BY t.a", "n",
         "SELECT t.a, COUNT(t.b) AS n FROM t GROUP BY t.a ORDER BY n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        parse(c.sql);
        form->PageControl()->setCurrentIndex(5);
        TQBNestedList *list = orderByList();
        click(static_cast<TQBNestedListFieldRow *>(row(list, 0))->FieldValueLabel());
        TQBColumnSelectionFrame *frame = columnPopup(list);
        ASSERT_NE(frame, nullptr);
        QTreeWidgetItem *aliasItem = nullptr;
        // The walk stops at the first match. Requiring a parent skips the top-level nodes, so a
        // table that happened to carry the alias as its name would not be picked by mistake.
        for (QTreeWidgetItemIterator it(frame->FieldTree()->Tree()); *it && !aliasItem; ++it)
            if ((*it)->parent() && (*it)->text(0) == QLatin1String(c.alias))
                aliasItem = *it;
        ASSERT_NE(aliasItem, nullptr);
        frame->FieldTree()->Tree()->setCurrentItem(aliasItem);
        list->Popup()->btOK()->click();
        ASSERT_TRUE(waitFor([&] { return !list->IsShowingPopup(); }));
        EXPECT_EQ(sql(), QString::fromLatin1(c.expected));
        // The label is checked as well as the SQL, because the row has to show x and not the
        // expression behind it.
        EXPECT_EQ(static_cast<TQBNestedListFieldRow *>(row(list, 0))->FieldValueLabel()->text(),
                  QString::fromLatin1(c.alias));
    }
}

// A typed column of the SELECT, GROUP BY and ORDER BY lists is checked as a
// typed condition is: a text that is not one expression is refused, the
// popup stays open and the statement is unchanged; one expression goes in.
TEST_F(ListsTest, ATypedColumnThatIsNotOneExpressionIsRefusedInEveryColumnList)
{
    QStringList shown;
    // The hook records the text of each message and answers OK at once. Without it a refusal would
    // open a modal dialog, and the test would wait for a user.
    zplatform::SetMessageDialogHook([&shown](zplatform::MessageType, const QString &text, unsigned) {
        shown << text;
        return int(zplatform::mrOk);
    });
    struct Case {
        const char *name;
        // A page of -1 leaves the current tab alone; the other values are tab indexes.
        int page;
        std::function<TQBNestedList *()> list;
        const char *accepted;
    } const cases[] = {
        {"SELECT", -1, [&] { return selectList(); }, "SELECT a + 1 FROM t GROUP BY a ORDER BY a"},
        {"GROUP BY", 3, [&] { return groupByList(); }, "SELECT a FROM t GROUP BY a + 1 ORDER BY a"},
        {"ORDER BY", 5, [&] { return orderByList(); }, "SELECT a FROM t GROUP BY a ORDER BY a + 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        parse("SELECT a FROM t GROUP BY a ORDER BY a");
        if (c.page >= 0)
            form->PageControl()->setCurrentIndex(c.page);
        TQBNestedList *list = c.list();
        // The statement is taken as the engine writes it before the edit, so the later comparison
        // finds any change at all, not just a difference from the parsed literal.
        const QString before = sql();
        // Messages from the previous clause are dropped so that the count of one below belongs to
        // this refusal alone.
        shown.clear();
        click(static_cast<TQBNestedListFieldRow *>(row(list, 0))->FieldValueLabel());
        TQBColumnSelectionFrame *frame = columnPopup(list);
        ASSERT_NE(frame, nullptr);
        frame->PageControl()->setCurrentIndex(cspCustom);
        // Put between brackets this text would read (a + 1) UNION SELECT (b), which is well
        // formed. It therefore catches a check that only wraps the typed text and parses the
        // result, instead of demanding that the text itself be one expression.
        frame->CustomMemo()->setPlainText(QStringLiteral("a + 1) UNION SELECT (b"));
        list->Popup()->btOK()->click();
        EXPECT_EQ(shown.size(), 1);
        EXPECT_TRUE(list->IsShowingPopup()) << "the popup stays open on the refused text";
        EXPECT_EQ(sql(), before);
        // The correction is typed into the same open popup, which shows that a refusal leaves it
        // usable: the second OK closes it and writes a + 1 into the clause.
        frame->CustomMemo()->setPlainText(QStringLiteral("a + 1"));
        list->Popup()->btOK()->click();
        ASSERT_TRUE(waitFor([&] { return !list->IsShowingPopup(); }));
        EXPECT_EQ(sql(), QString::fromLatin1(c.accepted));
    }
    zplatform::SetMessageDialogHook({});
}

TEST_F(ListsTest, GroupByWithCountBuiltInThePopups)
{
    parse("SELECT a FROM t");
    TQBNestedList *select = selectList();
    click(static_cast<TQBNestedListDummyRow *>(row(select, 1))->AddImage());
    TQBColumnSelectionFrame *frame = columnPopup(select);
    ASSERT_NE(frame, nullptr);
    // The all-fields node with COUNT.
    QTreeWidget *tree = frame->FieldTree()->Tree();
    ASSERT_GT(tree->topLevelItemCount(), 0);
    // The first top-level node stands for all fields. Together with the COUNT aggregate chosen
    // below it produces COUNT(*).
    tree->setCurrentItem(tree->topLevelItem(0));
    EXPECT_EQ(frame->FieldTree()->ObtainCurrentText(), QStringLiteral("All fields (*)"));
    frame->AggregateBox()->setCurrentText(QStringLiteral("COUNT"));
    select->Popup()->btOK()->click();
    ASSERT_TRUE(waitFor([&] { return !select->IsShowingPopup(); }));

    form->PageControl()->setCurrentIndex(3);
    TQBNestedList *groupBy = groupByList();
    // The statement has no GROUP BY yet, so the list consists of the placeholder alone and it sits
    // at row 0.
    click(static_cast<TQBNestedListDummyRow *>(row(groupBy, 0))->AddImage());
    commitCustom(groupBy, QStringLiteral("a"));
    EXPECT_EQ(sql(), QStringLiteral("SELECT a, COUNT(*) FROM t GROUP BY a"));
}

// The grouping built in the popups runs on a PostgreSQL server and gives the
// grouped rows.
TEST_F(ListsTest, AGroupByWithCountBuiltInThePopupsRunsOnPostgreSQL)
{
    kordrivers_test::TestServer server;
    ZELMORA_REQUIRE_SERVER("PG", server);
    PGconn *connection = pgConnect(server);
    ASSERT_EQ(PQstatus(connection), CONNECTION_OK) << PQerrorMessage(connection);
    // The process id in the schema name keeps test runs that use the same server at the same time
    // from meeting each other's table.
    const std::string schema = "qb_lists_" + std::to_string(getpid());
    Rows rows;
    std::string error;
    // The order matters: the search path has to point at the new schema before the table is
    // created, so that the unqualified t here and in the built query both resolve to it.
    for (const std::string &sql : {"CREATE SCHEMA " + schema, "SET search_path TO " + schema,
                                   std::string("CREATE TABLE t (a VARCHAR(10), b INTEGER)"),
                                   std::string("INSERT INTO t VALUES ('x', 1), ('y', 2), ('x', 3), ('z', 4), ('x', 5)")})
        ASSERT_TRUE(pgRows(connection, sql, rows, error)) << error;

    // The dialect is set before the parse, so that the statement is read and later written under
    // PostgreSQL's rules.
    wyse::qb_setDatabaseType(engine, QBDatabasePostgreSQL, 150000);
    parse("SELECT a FROM t");
    TQBNestedList *select = selectList();
    click(static_cast<TQBNestedListDummyRow *>(row(select, 1))->AddImage());
    TQBColumnSelectionFrame *frame = columnPopup(select);
    ASSERT_NE(frame, nullptr);
    QTreeWidget *tree = frame->FieldTree()->Tree();
    tree->setCurrentItem(tree->topLevelItem(0)); // all fields
    frame->AggregateBox()->setCurrentText(QStringLiteral("COUNT"));
    select->Popup()->btOK()->click();
    ASSERT_TRUE(waitFor([&] { return !select->IsShowingPopup(); }));
    form->PageControl()->setCurrentIndex(3);
    click(static_cast<TQBNestedListDummyRow *>(row(groupByList(), 0))->AddImage());
    commitCustom(groupByList(), QStringLiteral("a"));
    form->PageControl()->setCurrentIndex(5);
    // The ORDER BY is needed for the comparison below: without it the server may return the groups
    // in any order.
    click(static_cast<TQBNestedListDummyRow *>(row(orderByList(), 0))->AddImage());
    commitCustom(orderByList(), QStringLiteral("a"));

    // The engine's own text goes to the server unchanged, so that what runs is exactly what the
    // builder wrote.
    const std::string built = wyse::qb_obtainQuery(engine);
    ASSERT_TRUE(pgRows(connection, built, rows, error)) << error << "\n" << built;
    // The value x occurs in three inserted rows, with b being 1, 3 and 5, while y and z occur once
    // each. The counts arrive as text, hence the strings.
    EXPECT_EQ(rows, (Rows{{"x", "3"}, {"y", "1"}, {"z", "1"}})) << built;
    // CASCADE takes the table away together with its schema, so nothing else has to be dropped.
    pgRows(connection, "DROP SCHEMA " + schema + " CASCADE", rows, error);
    PQfinish(connection);
}

// Insert needs some selected row to tell where the new item goes, and the placeholder is enough
// for that. Remove needs at least one real column in the selection.
TEST_F(ListsTest, TheMenuOffersInsertAndRemoveByTheSelection)
{
    parse("SELECT a, b FROM t");
    TQBNestedList *list = selectList();
    struct Case {
        QList<int> selected;
        bool insert, remove;
    };
    // Rows 0 and 1 are a and b, and row 2 is the placeholder. Row 2 alone enables Insert only,
    // while rows 0 and 2 together enable both actions because a can be removed.
    const Case cases[] = {{{}, false, false}, {{2}, true, false}, {{1}, true, true}, {{0, 2}, true, true}};
    for (const Case &c : cases) {
        QList<TNestedListRow *> rows;
        for (int index : c.selected)
            rows << list->DisplayRows().at(index);
        list->SelectRows(rows);
        // The menu is opened again after every change of selection, so that the enabled states
        // read below belong to the current rows.
        list->RightClickMenuPopup();
        const QList<QAction *> actions = list->RightClickMenu()->actions();
        ASSERT_EQ(actions.size(), 2);
        EXPECT_EQ(actions[0]->text(), QStringLiteral("Insert"));
        EXPECT_EQ(actions[0]->isEnabled(), c.insert);
        EXPECT_EQ(actions[1]->text(), QStringLiteral("Remove"));
        EXPECT_EQ(actions[1]->isEnabled(), c.remove);
    }
    // "Insert" with the second row selected puts the new column second and
    // selects it.
    list->SelectRows({list->DisplayRows().at(1)});
    list->RightClickMenuPopup();
    list->RightClickMenu()->actions()[0]->trigger();
    // Triggering Insert opens the popup, and this fills it in. The new column takes index 1, the
    // place of the selected row, and pushes b to index 2.
    commitCustom(list, QStringLiteral("9"));
    EXPECT_EQ(sql(), QStringLiteral("SELECT a, 9, b FROM t"));
    EXPECT_EQ(list->SelectedRowIndexes(), QList<int>{1});
}

// A bare t.* can have no alias in SQL, so its row hides the alias label. Once the wildcard stands
// inside COUNT it is an ordinary expression, and the label is shown. A fully qualified name is
// displayed with all its parts.
TEST_F(ListsTest, FieldRowTexts)
{
    struct Case {
        const char *sql;
        const char *text;
        bool aliasShown;
    };
    const Case cases[] = {
        {"SELECT t.* FROM tab t", "t.*", false},
        {"SELECT COUNT(t.*) FROM tab t", "COUNT(t.*)", true},
        {"SELECT main.tab.a FROM main.tab", "main.tab.a", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        parse(c.sql);
        auto *field = dynamic_cast<TQBNestedListFieldRow *>(row(selectList(), 0));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->FieldValueLabel()->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(field->AliasValueLabel()->isVisible(), c.aliasShown);
    }
}

// A field whose source is a subquery without an alias has no name to put before the dot, so the
// row shows a marker in that place. The column is built through the engine's interface because the
// parsed SQL does not select such a field.
TEST_F(ListsTest, AFieldOfASubqueryWithoutAliasSaysSo)
{
    parse("SELECT 1 FROM (SELECT 1 AS x)");
    TQBFromExpressionInfo from{};
    wyse::qb_getFromExpressionInfo(wyse::qb_getFromExpression(engine), &from);
    // The first item of the FROM root is the subquery itself. Its kind is checked before use
    // because the handle is untyped.
    void *subquery = wyse::qb_getComponentVectorItem(from.root, 0);
    ASSERT_EQ(wyse::qb_getComponentType(subquery), QBKindSubquerySource);
    void *column = wyse::qb_createFieldColumn();
    TQBSQLFieldColumnComponent record{};
    // The record is filled from the new column first and only then changed, so that the members
    // not set below go back with the values the engine gave them.
    wyse::qb_getFieldColumnInfo(column, &record);
    // The field is tied to its source by handle and not by name, which is what makes a nameless
    // source possible here.
    record.parentRef = subquery;
    record.fieldName = "x";
    record.definedAlias = "";
    record.aggregateFunc = "";
    wyse::qb_setFieldColumnInfo(column, &record);
    auto *list = static_cast<TQBSQLSelectNestedList *>(selectList());
    // The parsed constant 1 keeps row 0, and the added column is appended as row 1.
    list->CommitAddColumn(column);
    auto *field = dynamic_cast<TQBNestedListFieldRow *>(row(list, 1));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->FieldValueLabel()->text(), QStringLiteral("<Missing alias - Subquery>.x"));
}

// Two uses of t without aliases cannot be told apart in a column name, so the tree lists t once.
// With the aliases a and b both uses can be addressed, and each gets its own node.
TEST_F(ListsTest, TheFieldTreeShowsATableUsedTwiceWithoutAliasOnce)
{
    struct Case {
        const char *sql;
        QStringList objects;
    };
    const Case cases[] = {
        {"SELECT 1 FROM t, t", {QStringLiteral("t")}},
        {"SELECT 1 FROM t a, t b", {QStringLiteral("a"), QStringLiteral("b")}},
    };
    // The root candidates are requested and the queue is flushed once up front; all cases share
    // the engine that holds them.
    wyse::qb_refreshRootCandidates(engine, 1);
    wyse::qb_flushRequests(engine);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        parse(c.sql);
        auto *frame = new TQBColumnSelectionFrame(nullptr, engine);
        frame->SetShowAggregate(true);
        QStringList objects;
        // Each attempt prepares the frame again and reads the tree from scratch, because
        // candidates may arrive after the first one. Clearing the list keeps names from an earlier
        // attempt from piling up.
        const auto readObjects = [&] {
            frame->PrepareShow();
            objects.clear();
            QTreeWidget *tree = frame->FieldTree()->Tree();
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                objects << tree->topLevelItem(i)->text(0);
            return objects == c.objects;
        };
        EXPECT_TRUE(waitFor(readObjects)) << objects.join(QLatin1Char(',')).toStdString();
        // The frame was created without a parent, so nothing else deletes it.
        delete frame;
    }
}

// Each kind of node of the field tree shows its picture; typing in the tree
// types into its filter.
TEST_F(ListsTest, TheFieldTreeShowsEachNodesPictureAndTypingFiltersIt)
{
    wyse::qb_refreshRootCandidates(engine, 1);
    wyse::qb_flushRequests(engine);
    parse("SELECT 1 FROM t a, u");
    // Inside the window, whose picture lists the tree takes.
    auto *frame = new TQBColumnSelectionFrame(form, engine);
    // The wildcard option adds the node for all fields ahead of the two sources, which gives the
    // three top-level nodes awaited below: all fields, a and u.
    frame->SetShowWildcard(true);
    QTreeWidget *tree = frame->FieldTree()->Tree();
    // The wait also asks for children under the third node, because a field node is needed for the
    // last picture and fields may be loaded later than their table.
    ASSERT_TRUE(waitFor([&] {
        frame->PrepareShow();
        return tree->topLevelItemCount() == 3 && tree->topLevelItem(2)->childCount() > 0;
    }));
    // QIcon has no equality operator, so icons are rendered at 16 by 16 and compared as images. A
    // null icon gives a null image.
    const auto picture = [frame](const QIcon &icon) {
        return icon.isNull() ? QImage() : icon.pixmap(16, 16).toImage();
    };
    // The expected picture is loaded through the same frame as the tree's, so both come from the
    // same image list.
    const auto expected = [&](int index) {
        QIcon icon;
        TImageLoadFunctions::LoadImageFromImageList(il16x16, frame, &icon, index, false);
        return picture(icon);
    };
    struct Case {
        const char *node;
        QTreeWidgetItem *item;
        int image;
    };
    // The item pointers are gathered only after the wait has ended, since preparing the frame
    // again could replace the nodes they point to.
    const Case cases[] = {
        {"all fields", tree->topLevelItem(0), 15},
        {"a table with an alias", tree->topLevelItem(1), 7},
        {"a table", tree->topLevelItem(2), 455},
        {"a field", tree->topLevelItem(2)->child(0), 173},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.node);
        ASSERT_NE(c.item, nullptr);
        EXPECT_FALSE(c.item->icon(0).isNull());
        EXPECT_EQ(picture(c.item->icon(0)), expected(c.image));
    }

    frame->resize(300, 360);
    frame->show();
    // The key has to arrive at the tree itself; the filter edit then shows the character although
    // it was never given the focus.
    tree->setFocus();
    QTest::keyClick(tree, 'x');
    EXPECT_EQ(frame->FieldTree()->FilterEdit()->text(), QStringLiteral("x"));
    delete frame;
}

// Hands the engine's ends of candidate updates to a field tree, as a clause
// list does for its open popup.
class ForwardingPane : public TQBBaseFrame {
public:
    using TQBBaseFrame::TQBBaseFrame;
    // The pane has no content of its own to prepare; it only passes notifications on.
    void PrepareShow() override {}
    void HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle) override
    {
        if (target)
            target->HandleIdentifierCandidateChildrenUpdateEnded(IdentifierHandle);
    }
    // Not owned. While it is null the notifications are dropped, so it has to be reset before the
    // frame it points to goes away.
    TQBColumnSelectionFrame *target = nullptr;
};

TEST_F(ListsTest, LateFieldsFillTheirNodeAndSelectTheEditedColumn)
{
    // This test runs on an engine of its own instead of the fixture's, so that it starts with no
    // candidates loaded and its notifications reach the pane below.
    TQBEngineEvents host(nullptr);
    void *own = host.EngineHandle();
    ForwardingPane pane(nullptr, own);
    // The host reports to the frames in this list. With the pane as its only entry, each
    // notification passes from the host through the pane to the popup frame.
    host.FQBFrames = {&pane};
    wyse::qb_setDatabaseType(own, QBDatabaseSQLite, 0);
    wyse::qb_setIdentifierCandidateProvider(own, &host, 0, fakeProvider);
    wyse::qb_parseQuery(own, nullptr, "SELECT b FROM t", nullptr);
    // The handle of the column b is fetched from the engine: first the expression for the SELECT
    // columns, then its first item.
    TQBSQLSelectColumnExpressionInfo select{};
    wyse::qb_getSelectColumnExpressionInfo(wyse::qb_getSelectColumnExpression(own), &select);
    void *column = wyse::qb_getComponentVectorItem(select.columns, 0);

    // Nothing is loaded yet: the table and its fields arrive after the
    // popup was prepared, and the edited column is selected once they are
    // there.
    TQBColumnSelectionFrame frame(nullptr, own);
    pane.target = &frame;
    // The column to edit is named before the frame is prepared, because its field does not exist
    // in the tree yet and has to be selected on arrival.
    frame.SetDefaultComponentHandle(column);
    frame.PrepareShow();
    EXPECT_TRUE(waitFor([&] { return frame.FieldTree()->ObtainCurrentText() == QStringLiteral("b"); }));
    QTreeWidget *tree = frame.FieldTree()->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 3);
    // Picking c changes the edited column itself.
    tree->setCurrentItem(tree->topLevelItem(0)->child(2));
    // Getting the same handle back shows that the column was edited in place and no second one was
    // created.
    EXPECT_EQ(frame.ObtainComponent(), column);
    // Quotes and line breaks are stripped, so that only the content counts. The field picked from
    // the tree is written with its table, t.c, although the original b had none.
    EXPECT_EQ(QString::fromUtf8(wyse::qb_obtainQuery(own)).simplified().remove(QLatin1Char('"')),
              QStringLiteral("SELECT t.c FROM t"));
    // The frame is declared last and so destroyed first; the pane must not keep pointing at it.
    pane.target = nullptr;
}

// Types 8 and 0 leave just the blank entry that stands for no aggregate, while 4 and 13 offer the
// five functions after it.
TEST_F(ListsTest, TheAggregateBoxIsEmptyOnlyForUnknownSystems)
{
    struct Case {
        std::int32_t type;
        QStringList items;
    };
    const QStringList all = {QString(), QStringLiteral("SUM"), QStringLiteral("MAX"), QStringLiteral("MIN"),
                             QStringLiteral("AVG"), QStringLiteral("COUNT")};
    const Case cases[] = {{8, {QString()}}, {0, {QString()}}, {4, all}, {13, all}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // The type is set before the frame is constructed: the box is read below without preparing
        // the frame, so it is filled during construction.
        wyse::qb_setDatabaseType(engine, c.type, 0);
        TQBColumnSelectionFrame frame(nullptr, engine);
        QStringList items;
        for (int i = 0; i < frame.AggregateBox()->count(); ++i)
            items << frame.AggregateBox()->itemText(i);
        EXPECT_EQ(items, c.items);
    }
}

TEST_F(ListsTest, DistinctIsReadAfterTheParseAndTouchesOnlyItsWord)
{
    // A completion reported before any statement was parsed has to leave the box unchecked.
    form->HandleParseQueryComplete(true, 0, 0);
    EXPECT_FALSE(form->ckDistinct()->isChecked());
    parse("SELECT DISTINCT a FROM t");
    EXPECT_TRUE(form->ckDistinct()->isChecked());
    // Clicking the box edits the parsed statement directly: DISTINCT goes away and comes back
    // while the column list stays as it is.
    form->ckDistinct()->click();
    EXPECT_EQ(sql(), QStringLiteral("SELECT a FROM t"));
    form->ckDistinct()->click();
    EXPECT_EQ(sql(), QStringLiteral("SELECT DISTINCT a FROM t"));
}

// The name x does not occur in FROM, so x.a cannot be resolved. The list is marked as an error,
// but the user may still choose to build.
TEST_F(ListsTest, BuildingWithAnInvalidClauseAsksAndCancelKeepsTheWindow)
{
    parse("SELECT x.a FROM t");
    // The SELECT tab carries the error mark.
    EXPECT_EQ(selectList()->State(), nlsError);
    EXPECT_FALSE(form->PageControl()->tabIcon(0).isNull());
    // The result starts from a known value, so what is read after each answer was set by that
    // answer. Cancel runs first because it must leave mrNone, whereas Yes replaces it with mrOk.
    form->SetModalResult(mrNone);
    struct Answer {
        QString text;
        QString button;
        int result;
    };
    for (const Answer &answer : {Answer{{}, QStringLiteral("Cancel"), mrNone}, Answer{{}, QStringLiteral("Yes"), mrOk}}) {
        QString asked;
        // The question box is modal and btBuildClick does not return until it is answered. The
        // timer is therefore started beforehand, and it fires within the box's own event loop to
        // read the text and press the button.
        QTimer::singleShot(50, [&] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            for (QLabel *label : box->findChildren<QLabel *>())
                if (label->text().contains(QStringLiteral("issues")))
                    asked = label->text();
            for (QPushButton *button : box->findChildren<QPushButton *>())
                if (button->isVisible() && button->text() == answer.button)
                    button->click();
        });
        form->btBuildClick();
        EXPECT_EQ(asked, QStringLiteral(
                             "Some possible issues are detected in the SQL. Are you sure you want to build anyway?"));
        EXPECT_EQ(form->ModalResult(), answer.result);
    }
}

TEST_F(ListsTest, TheLimitTabFollowsTheDialect)
{
    // The tab is looked up through its page widget, so the check holds wherever the tab stands in
    // the row.
    EXPECT_FALSE(form->PageControl()->isTabVisible(form->PageControl()->indexOf(form->LimitTab())))
        << "no connection: the engine's type 0 has no LIMIT";
}

// Sizes are stored twice, in pixels and in milli-points. The test saves one form's layout, changes
// a single milli-point value in the settings, and loads the result into a second form.
TEST_F(ListsTest, TheLayoutIsSavedAndRestoredWithItsMilliPointTwins)
{
    const QString key = QStringLiteral("Software\\ZelmoraTests\\QueryBuilderLayout");
    form->SetParentFormRegKey(key);
    form->LayoutCache = TQueryBuilderLayout{false, 40, 30, 1000, 700, QStringLiteral("{}"), 260, 180, true, 220, false};
    form->SaveReg();
    {
        // The fallbacks are chosen to differ from the expected values, so a missing entry fails
        // the check: 0 for the widths, and 1 for the preview flag, which should be 0.
        zplatform::SettingsKey saved;
        ASSERT_TRUE(saved.openReadOnly(zplatform::SettingsRoot::CurrentUser, key + QStringLiteral("\\QueryBuilder")));
        EXPECT_EQ(saved.readDWord(QStringLiteral("width")).value_or(0), 1000u);
        EXPECT_EQ(saved.readDWord(QStringLiteral("widthMilliPt")).value_or(0), quint32(form->PixelToMilliPt(1000)));
        EXPECT_EQ(saved.readDWord(QStringLiteral("previewVisible")).value_or(1), 0u);
    }
    // The milli-point value wins over the pixels.
    {
        zplatform::SettingsKey edit;
        ASSERT_TRUE(edit.open(zplatform::SettingsRoot::CurrentUser, key + QStringLiteral("\\QueryBuilder"), false));
        // Only the milli-point entry is overwritten and its pixel twin keeps the saved number.
        // Reading 200 back therefore proves which of the two was used.
        edit.writeDWord(QStringLiteral("objectTreeWidthMilliPt"), quint32(form->PixelToMilliPt(200)));
    }
    TQueryBuilderForm *next = TBaseForm::Create<TQueryBuilderForm>(nullptr);
    next->SetParentFormRegKey(key);
    next->LoadReg();
    EXPECT_EQ(next->LayoutCache.w, 1000);
    EXPECT_EQ(next->LayoutCache.h, 700);
    EXPECT_EQ(next->LayoutCache.diagramHeight, 260);
    EXPECT_EQ(next->LayoutCache.objectTreeWidth, 200);
    EXPECT_FALSE(next->LayoutCache.previewVisible);
    // The window has not been shown yet, so isVisible would be false for every panel. isHidden
    // tells whether the panel was hidden explicitly, as previewVisible being false requires.
    EXPECT_TRUE(next->PanelRight()->isHidden());
    EXPECT_EQ(next->LayoutCache.diagramLayout, QStringLiteral("{}"));
    // Shown, the panes take the kept sizes.
    next->show();
    EXPECT_EQ(next->PanelDiagram()->height(), 260);
    EXPECT_EQ(next->PanelLeft()->width(), 200);
    delete next;
}

// ---- Dragging rows ---------------------------------------------------------------------------------------------

// Drops row `from` on the upper or lower half of row `to` of the SELECT list
// of "SELECT a, b, c FROM t" (rows a, b, c and the placeholder).
struct RowDrop {
    // Both are row indexes before the move, so 3 as a target means the placeholder.
    int from, to;
    bool lowerHalf;
    const char *expected;
    int selected; // -1: the rows were not rebuilt
};

TEST_F(ListsTest, DroppingARowOnAnotherMovesItThroughTheEngine)
{
    // The half of the target row decides between inserting before and after it. Dropping a on the
    // upper half of the placeholder puts it behind c, at index 2. Dropping b on the lower half of
    // a asks for the place b already has, so nothing is moved.
    const RowDrop cases[] = {
        {0, 1, true, "SELECT b, a, c FROM t", 1},
        {2, 0, false, "SELECT c, a, b FROM t", 0},
        {0, 3, false, "SELECT b, c, a FROM t", 2},
        {1, 0, true, "SELECT a, b, c FROM t", -1}, // its own position
        {1, 1, false, "SELECT a, b, c FROM t", -1}, // on itself
    };
    for (const RowDrop &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " onto " << c.to << (c.lowerHalf ? " lower" : " upper"));
        parse("SELECT a, b, c FROM t");
        TQBNestedList *list = selectList();
        ASSERT_EQ(list->DisplayRows().size(), 4);
        TQBNestedListRow *target = row(list, c.to);
        // The first row widget is remembered before the drop. Finding the same widget there
        // afterwards shows that the list kept its rows instead of building new ones.
        TNestedListRow *first = list->DisplayRows().first();
        // The position is relative to the target row: 1 lies just inside its top edge, and the
        // height less 2 just inside its bottom edge.
        const int y = c.lowerHalf ? target->height() - 2 : 1;
        list->RowDragDrop(target, row(list, c.from), y);
        EXPECT_EQ(sql(), QString::fromLatin1(c.expected));
        if (c.selected < 0)
            EXPECT_EQ(list->DisplayRows().first(), first);
        else
            EXPECT_EQ(list->SelectedRowIndexes(), QList<int>{c.selected});
    }
}

TEST_F(ListsTest, TheUpAndDownButtonsKeepTheMovedRowSelected)
{
    parse("SELECT a, b, c FROM t");
    TQBNestedList *list = selectList();
    list->SelectRow(row(list, 2));
    form->SelectFrame()->MoveUpCurrentRow();
    EXPECT_EQ(sql(), QStringLiteral("SELECT a, c, b FROM t"));
    EXPECT_EQ(list->SelectedRowIndexes(), QList<int>{1});
    // No row is selected again between the two moves. The second one brings c back only because
    // the selection followed it from index 2 to index 1.
    form->SelectFrame()->MoveDownCurrentRow();
    EXPECT_EQ(sql(), QStringLiteral("SELECT a, b, c FROM t"));
    EXPECT_EQ(list->SelectedRowIndexes(), QList<int>{2});
}

TEST_F(ListsTest, DroppingOnEmptyListAreaMovesToTheTopOrTheEnd)
{
    const struct {
        // The limit lies between 9 and 10: up to 9 the row goes to the top, and from 10 on to the
        // end. As c is already the last column, the drops at 10 and 11 leave the statement
        // unchanged.
        int y;
        const char *expected;
    } cases[] = {{9, "SELECT c, a, b FROM t"}, {10, "SELECT a, b, c FROM t"}, {11, "SELECT a, b, c FROM t"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.y);
        parse("SELECT a, b, c FROM t");
        selectList()->ContentPanelDragDrop(row(selectList(), 2), c.y);
        EXPECT_EQ(sql(), QString::fromLatin1(c.expected));
    }
    // Below the rows the first row goes to the end.
    parse("SELECT a, b, c FROM t");
    // Moving the first row makes the drop to the end visible, which the cases with c could not
    // show.
    selectList()->ContentPanelDragDrop(row(selectList(), 0), 500);
    EXPECT_EQ(sql(), QStringLiteral("SELECT b, c, a FROM t"));
}

TEST_F(ListsTest, RowsDoNotMoveBetweenClausesAndThePlaceholderIsNoSource)
{
    parse("SELECT a, b FROM t GROUP BY a, b");
    TQBNestedList *select = selectList();
    TQBNestedListRow *groupRow = row(groupByList(), 1);
    EXPECT_FALSE(select->AcceptsDragSource(groupRow));
    // A refused hover also leaves no drop mark on the row, as the next check confirms.
    EXPECT_FALSE(select->RowDragOver(row(select, 0), groupRow, 1, false));
    EXPECT_EQ(row(select, 0)->DragOverPosition(), dopNone);
    // The drop handlers are called directly, without a hover before them, so they have to refuse
    // the foreign row on their own.
    select->RowDragDrop(row(select, 0), groupRow, 1);
    select->ContentPanelDragDrop(groupRow, 0);
    EXPECT_EQ(sql(), QStringLiteral("SELECT a, b FROM t GROUP BY a, b"));
    EXPECT_FALSE(select->AcceptsDragSource(row(select, 2))); // the placeholder
    EXPECT_FALSE(row(select, 2)->AllowDrag());
}

// The whole gesture is sent as mouse events to the field label, where a real press would land. The
// label normally opens the popup on a click, so the drag has to suppress that.
TEST_F(ListsTest, DraggingARowWithTheMouseMarksTheTargetAndDropsWithoutClicking)
{
    parse("SELECT a, b, c FROM t");
    TQBNestedList *list = selectList();
    auto *source = static_cast<TQBNestedListFieldRow *>(row(list, 0));
    TQBNestedListRow *target = row(list, 1);
    QWidget *label = source->FieldValueLabel();
    // Every event goes to the label even while the pointer is over another row, because Qt keeps
    // sending moves to the widget that took the press. The local position is worked out from the
    // global one and may lie outside the label.
    const auto send = [](QWidget *w, QEvent::Type type, const QPoint &global, Qt::MouseButton button,
                         Qt::MouseButtons buttons) {
        QMouseEvent event(type, w->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    const QPoint start = label->mapToGlobal(QPoint(3, label->height() / 2));
    const QPoint lower = target->mapToGlobal(QPoint(40, target->height() - 3));
    QCursor::setPos(start);
    send(label, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // A move names no button of its own and reports the left one as held. The point lies 3 pixels
    // above the lower edge of row b, so the mark appears on its lower half.
    send(label, QEvent::MouseMove, lower, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(list->IsDragging());
    EXPECT_EQ(target->DragOverPosition(), dopLower);
    const QPoint upper = target->mapToGlobal(QPoint(40, 2));
    send(label, QEvent::MouseMove, upper, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(target->DragOverPosition(), dopUpper);
    // The pointer returns to the lower half before the release, since the last mark decides the
    // drop: a goes behind b and ends at index 1.
    send(label, QEvent::MouseMove, lower, Qt::NoButton, Qt::LeftButton);
    send(label, QEvent::MouseButtonRelease, lower, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(list->IsDragging());
    EXPECT_EQ(target->DragOverPosition(), dopNone);
    ASSERT_TRUE(waitFor([&] { return sql() == QStringLiteral("SELECT b, a, c FROM t"); }));
    EXPECT_EQ(list->SelectedRowIndexes(), QList<int>{1});
    // The press and release on the field label made no click: no popup opened.
    EXPECT_FALSE(list->IsShowingPopup());
}

TEST_F(ListsTest, TheWheelScrollsTheListByTheWheelLines)
{
    QStringList columns;
    // Forty columns are far taller than the 120 pixels given to the list below, so there is
    // something to scroll.
    for (int i = 0; i < 40; ++i)
        columns << QStringLiteral("c%1").arg(i);
    form->ParseQuery(QStringLiteral("SELECT %1 FROM t").arg(columns.join(QStringLiteral(", "))));
    TQBNestedList *list = selectList();
    list->resize(list->width(), 120);
    QApplication::processEvents();
    QScrollBar *bar = list->verticalScrollBar();
    // There has to be room for more than three notches. Otherwise the bar could stop at its
    // maximum and the exact values below would not show the step size.
    ASSERT_GT(bar->maximum(), 3 * bar->singleStep() * QApplication::wheelScrollLines());
    const int step = bar->singleStep() * QApplication::wheelScrollLines();
    // A delta of 120 is one notch of a usual wheel, and a negative one scrolls down. The pixel
    // delta is left empty, so the distance has to come from the notch and the system's line count.
    const auto wheel = [&](QWidget *target, int delta) {
        QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    wheel(list->viewport(), -120);
    EXPECT_EQ(bar->value(), step);
    // The wheel also works over the frame around the list, and it moves the same scroll bar.
    wheel(form->SelectFrame(), -120);
    EXPECT_EQ(bar->value(), 2 * step);
    wheel(list->viewport(), 120);
    EXPECT_EQ(bar->value(), step);
    wheel(list->viewport(), 0); // a sideways wheel does not scroll
    EXPECT_EQ(bar->value(), step);
}

TEST_F(ListsTest, TheDeleteButtonSitsAtTheRowEndAndMatchesTheSelection)
{
    parse("SELECT a, b FROM t");
    TQBNestedList *list = selectList();
    auto *field = static_cast<TQBNestedListFieldRow *>(row(list, 0));
    // The delete panel appears while the mouse is over the row, so an enter event stands in for
    // the pointer.
    QEnterEvent enter(QPointF(5, 5), field->mapToGlobal(QPointF(5, 5)), field->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(field, &enter);
    TQBNestedListRowDeletePanel *panel = field->DeletePanel();
    ASSERT_TRUE(panel->isVisible());
    // QRect::right() is the last pixel inside the rectangle, so a panel flush with the end of the
    // row has it at the width less 1.
    EXPECT_EQ(panel->geometry().right(), field->width() - 1);
    EXPECT_FALSE(panel->DeleteImage()->pixmap().isNull());
    // Over a selected row the panel shows the row's highlight, over another
    // the row's own colour.
    for (bool selected : {true, false}) {
        SCOPED_TRACE(selected);
        list->SelectRows(selected ? QList<TNestedListRow *>{field} : QList<TNestedListRow *>{});
        // Grabbing the row draws its children too, so one image holds both the panel and the row.
        // A pixel just inside the panel's corner is compared with one at the row's left edge.
        const QImage image = field->grab().toImage();
        const QPoint inPanel = panel->geometry().topLeft() + QPoint(1, 1);
        EXPECT_EQ(image.pixelColor(inPanel), image.pixelColor(QPoint(2, 1)));
    }
    // The last pass of the loop cleared the selection, so this click also shows that the button
    // deletes its own row and not the selected ones.
    click(panel->DeleteImage());
    EXPECT_EQ(sql(), QStringLiteral("SELECT b FROM t"));
}

TEST_F(ListsTest, UnderTheDarkThemeTheListsAndTheirTextTurnDark)
{
    // Theme and dark mode are global to the process. Both are saved here and put back at the end,
    // so that the other tests see the values they started with.
    const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
    const bool savedDark = AppDarkMode();
    ZelmoraOptions.ZelmoraTheme = themeDark;
    SetAppDarkMode(true);
    // A second form is created after the switch, since the fixture's form already existed under
    // the earlier theme.
    auto *dark = TBaseForm::Create<TQueryBuilderForm>(nullptr);
    dark->PrepareBuilder();
    wyse::qb_setDatabaseType(dark->QBEngineHandle(), QBDatabaseSQLite, 0);
    dark->ParseQuery(QStringLiteral("SELECT a FROM t ORDER BY a"));
    TQBNestedList *list = dark->OrderByFrame()->QBNestedList();
    // The three colour channels are equal, so the comparison does not depend on the order in which
    // a colour value stores them.
    const QColor background = ColorToQColor(0x282828);
    EXPECT_EQ(list->ContentPanel()->palette().color(QPalette::Window), background);
    EXPECT_EQ(dark->OrderByFrame()->palette().color(QPalette::Window), background);
    auto *field = static_cast<TQBNestedListFieldRow *>(list->DisplayRows().first());
    EXPECT_EQ(field->BackgroundColor(), 0x282828u);
    EXPECT_EQ(field->FieldValueLabel()->palette().color(QPalette::WindowText), ColorToQColor(0xF0F0F0));
    delete dark;
    SetAppDarkMode(savedDark);
    ZelmoraOptions.ZelmoraTheme = savedTheme;
}

// ---- Popup window ---------------------------------------------------------------------------------------------

class RefusingFrame : public TQBPopupFrame {
public:
    using TQBPopupFrame::TQBPopupFrame;
    // Tests change this while the popup is open to allow or forbid closing; the popup learns of it
    // through GetCanClose.
    bool canClose = true;
    bool GetCanClose() const override { return canClose; }
};

// Opens a popup around a frame that can refuse to close, and counts its two callbacks: one for a
// committed choice and one for the end of the popup in either way.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new RefusingFrame(nullptr);
        popup = TBaseForm::Create<TQBPopupForm>(nullptr);
        popup->SetPopupFrame(frame);
        popup->OnOKClick = [this](QObject *) { ++committed; };
        popup->OnFinish = [this](QObject *) { ++finished; };
        popup->PrepareShow();
        popup->Popup(10, 10);
    }
    // The guard turns null if the popup has already deleted itself, and deleting null does
    // nothing. A popup that is still alive is deleted here.
    void TearDown() override { delete guard.data(); }

    RefusingFrame *frame = nullptr;
    TQBPopupForm *popup = nullptr;
    // Each test sets this in its first line. Left unset, it would be null and TearDown would not
    // delete a popup that stayed open.
    QPointer<TQBPopupForm> guard;
    int committed = 0;
    int finished = 0;
};

TEST_F(PopupTest, LosingTheFocusCommits)
{
    guard = popup;
    // The popup closes itself when it loses the activation; no button was
    // pressed, so the modal result is none.
    popup->close();
    EXPECT_EQ(committed, 1);
    EXPECT_EQ(finished, 1);
}

// Escape is the way out that discards the choice: the popup reports its end but no commit, unlike
// closing by loss of focus.
TEST_F(PopupTest, EscapeCancels)
{
    guard = popup;
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(committed, 0);
    EXPECT_EQ(finished, 1);
    popup->SetAllowCancel(false);
}

TEST_F(PopupTest, AFrameThatMayNotCloseKeepsThePopupOpen)
{
    guard = popup;
    // While the frame refuses, neither closing the window nor pressing Return gets through, and no
    // callback runs. As soon as it agrees, the same key commits once.
    frame->canClose = false;
    popup->close();
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(committed, 0);
    EXPECT_EQ(finished, 0);
    frame->canClose = true;
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(committed, 1);
}

TEST_F(PopupTest, WithoutTheBottomPanelThePopupShrinksByItsHeight)
{
    guard = popup;
    const int full = popup->height();
    popup->SetShowBottomPanel(false);
    // The height is worked out while preparing, so the change of the panel setting is followed by
    // another PrepareShow both times.
    popup->PrepareShow();
    EXPECT_EQ(popup->height(), full - popup->PanelBottom()->height());
    popup->SetShowBottomPanel(true);
    popup->PrepareShow();
    EXPECT_EQ(popup->height(), full);
}

// ---- Dialect tables -------------------------------------------------------------------------------------------

TEST(QueryBuilderDialect, LimitSupportByTypeAndVersion)
{
    struct Case {
        qint32 type, version;
        bool supported;
    };
    // Type 5 comes with versions on two scales, and both have to work. One limit cannot serve
    // them: 10999999 is refused although it is larger than the accepted 110000. Type 3 starts at
    // 120100, types 1 and 4 need no known version, and type 5 with version 0 counts as
    // unsupported.
    const Case cases[] = {
        {3, 120099, false}, {3, 120100, true}, {5, 10999999, false}, {5, 11000000, true},
        {8, 0, false},      {0, 0, false},     {1, 0, true},         {4, 0, true},
        // SQL Server as its connection reports it: 10.50, 2012, 2022.
        {5, 105000, false}, {5, 110000, true}, {5, 160000, true},    {5, 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QBLimitSupported(c.type, c.version), c.supported) << c.type << " " << c.version;
}

TEST(QueryBuilderDialect, DatabaseKindOfAConnection)
{
    struct Case {
        quint32 connType;
        qint32 version, provider;
        bool mysqlCatalog;
        qint32 type, builtVersion;
    };
    // Only provider 13 together with the MySQL catalog turns connection type 2 into engine type 1,
    // and then the reported 150000 is replaced by 50700. With either condition missing, type and
    // version pass through. Connection type 7 becomes engine type 0 but keeps its version.
    const Case cases[] = {
        {2, 150000, 13, true, 1, 50700},  // openGauss in MySQL compatibility
        {2, 150000, 13, false, 2, 150000}, // the same without it
        {2, 150000, 0, true, 2, 150000},  // plain PostgreSQL
        {4, 3045000, 0, false, 4, 3045000},
        {7, 100, 0, false, 0, 100}, // a system the engine does not number
    };
    for (const Case &c : cases) {
        const TQBDatabaseKind kind = QBDatabaseKindOf(c.connType, c.version, c.provider, c.mysqlCatalog);
        EXPECT_EQ(kind.Type, c.type) << c.connType;
        EXPECT_EQ(kind.Version, c.builtVersion) << c.connType;
    }
}

TEST(QueryBuilderDialect, DefaultWindowSizeAt96And144Dpi)
{
    struct Case {
        QSize monitor;
        double scale;
        int width, height, side, clause;
    };
    // The choice follows the monitor's size divided by the scale. 2880 by 1800 at 1.5 counts as
    // 1920 by 1200 and gets the largest window, while 1920 by 1200 at 1.5 counts as 1280 by 800
    // and gets the smallest. The returned sizes are not multiplied by the scale.
    const Case cases[] = {
        {{1920, 1200}, 1.0, 1680, 1050, 300, 450},
        {{1680, 1050}, 1.0, 1280, 800, 250, 350},
        {{1600, 900}, 1.0, 960, 600, 200, 250},
        {{2880, 1800}, 1.5, 1680, 1050, 300, 450},
        {{1920, 1200}, 1.5, 960, 600, 200, 250},
    };
    for (const Case &c : cases) {
        const TQBDefaultSize size = QBDefaultSizeFor(c.monitor, c.scale);
        EXPECT_EQ(size.Width, c.width) << c.monitor.width() << "@" << c.scale;
        EXPECT_EQ(size.Height, c.height);
        EXPECT_EQ(size.SidePanel, c.side);
        EXPECT_EQ(size.ClauseArea, c.clause);
    }
}

} // namespace
