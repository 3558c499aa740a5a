// The query builder window's FROM tab over a real engine: the rows of
// tables, joins and subqueries, the join-type and join-source popups, the
// USING text, dissolving joins, deleting several rows, subquery layers, and
// the refusal of join keywords and typed sources that would reach beyond
// their place in the statement.
#include "ListsFixture.h"
#include "QBBreadcrumbFrame.h"
#include "QBJoinConditionFrame.h"
#include "QBJoinSourceSelectionFrame.h"
#include "QBMemoEditFrame.h"
#include "QBSQLFromNestedList.h"
#include "ServerRows.h"
#include "ServerTestSupport.h"
#include "libwyseRoutines.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <unistd.h>

using namespace wysetest;

namespace {

// Counts calls of countingRelations. It is a global because that callback is a plain function that
// can capture nothing, so a test that reads it sets it to zero just before the action it measures.
int relationRequests = 0;

// Takes the place of the engine's relation provider: it notes the call, ignores its arguments and
// answers with a newly created list to which it adds no relation. A test can thus see that an auto
// join was asked for without a condition being suggested.
void *countingRelations(void *, void *, void *)
{
    ++relationRequests;
    return wyse::qb_createRelationList();
}

// The helpers build on each other: rowAs and popupFrame turn what the list shows into a typed
// pointer or null, the open helpers click a row and return the popup's frame, and confirm closes
// it. Rows are looked up by index at the moment of use; after an edit the tests fetch them again
// instead of keeping an old pointer.
class FromTest : public ListsTest {
protected:
    TQBSQLFromNestedList *fromList()
    {
        // The cast is unchecked: the FROM frame's nested list has to be of this class, or the
        // behaviour is undefined rather than a null result.
        return static_cast<TQBSQLFromNestedList *>(form->FromFrame()->QBNestedList());
    }
    // Null when the row is of another class, so comparing the result with null is also the tests'
    // check of what kind of row stands at an index.
    template <class Row> Row *rowAs(int index) { return dynamic_cast<Row *>(row(fromList(), index)); }
    template <class Frame> Frame *popupFrame()
    {
        TQBSQLFromNestedList *list = fromList();
        // Null both when the list has no popup and when its popup holds a different frame, so a
        // non-null result also proves that the expected popup came up.
        return list->Popup() ? qobject_cast<Frame *>(list->Popup()->PopupFrame()) : nullptr;
    }
    // The join-type popup of the second row (the first join), by a click on
    // its join word; nil for none.
    TQBJoinTypeListFrame *openJoinTypes()
    {
        // A join row stands between the source before it and the source it brings in. Row 0 is
        // therefore the first source and row 1 the first join; with a single source row 1 is no
        // join row and the result is null.
        auto *joinRow = rowAs<TQBNestedListJoinRow>(1);
        if (!joinRow)
            return nullptr;
        fromList()->JoinValueClick(joinRow, joinRow->JoinValueLabel());
        return popupFrame<TQBJoinTypeListFrame>();
    }
    void confirm()
    {
        fromList()->Popup()->btOK()->click();
        // The popup need not be gone when click() returns, hence the wait. As in the other void
        // helpers, a failed ASSERT leaves only the helper; the calling test carries on with its
        // next line.
        ASSERT_TRUE(waitFor([&] { return !fromList()->IsShowingPopup(); }));
    }
    // The tree item of a table in the source popup.
    QTreeWidgetItem *tableItem(TQBSourceSelectionFrame *frame, const QString &name)
    {
        // Looks at exactly two levels, the top items and their children, and compares the first
        // column with case. The first match wins; a table whose schema has not been loaded is not
        // found, so tests that pick from the tree call loadCatalogue first.
        QTreeWidget *tree = frame->TreeFrame()->Tree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
                if (tree->topLevelItem(i)->child(j)->text(0) == name)
                    return tree->topLevelItem(i)->child(j);
        return nullptr;
    }
    // Loads the catalogue's schema "main" into the engine, as the object
    // tree does when it opens.
    void loadCatalogue()
    {
        // The children arrive after the request, one level at a time: the root's children have to
        // be there before a schema can be asked for its own.
        wyse::qb_setCurrentSchema(engine, "main");
        void *root = wyse::qb_getRootIdentifierCandidate(engine, nullptr);
        ASSERT_NE(root, nullptr);
        RequestIdentifierCandidateChildren(engine, root, false);
        // Declared outside the lambda because the value filled in by its last call is used after
        // the wait, to reach the schema.
        TQBIdentifierCandidateInfo info{};
        ASSERT_TRUE(waitFor([&] {
            wyse::qb_getIdentifierCandidateInfo(root, &info);
            return wyse::qb_getComponentVectorCount(info.children) > 0;
        }));
        // The first child of the root is taken to be "main"; its name is not compared.
        void *schema = wyse::qb_getComponentVectorItem(info.children, 0);
        RequestIdentifierCandidateChildren(engine, schema, false);
        ASSERT_TRUE(waitFor([&] {
            TQBIdentifierCandidateInfo main{};
            wyse::qb_getIdentifierCandidateInfo(schema, &main);
            // Waits for exactly two children. A fixture with a third table in this schema would
            // let the wait run out, so this number has to follow the fixture.
            return wyse::qb_getComponentVectorCount(main.children) == 2;
        }));
    }
    // Selects by the type stored in the row's data node, not by the row's position, since the rows
    // offered differ between databases. If no row has the type the selection stays as it was and
    // nothing fails here; the caller's later checks have to show it.
    static void selectJoinType(TQBJoinSourceSelectionFrame *frame, quint8 joinType)
    {
        TQBJoinTypeNestedList *types = frame->JoinTypeListFrame()->JoinTypeList();
        for (TNestedListRow *r : types->DisplayRows())
            if (auto *node = dynamic_cast<TQBNestedListJoinTypeDataNode *>(r->DataNode());
                node && node->JoinType() == joinType)
                types->SelectRow(r);
    }
    // The join-source popup that "+" on a source row opens; nil for none.
    TQBJoinSourceSelectionFrame *openJoinSource(int index)
    {
        auto *source = dynamic_cast<TQBNestedListConditionRowBase *>(row(fromList(), index));
        if (!source)
            return nullptr;
        fromList()->AddSourceClick(source, source->AddImage());
        return popupFrame<TQBJoinSourceSelectionFrame>();
    }
    // "+" on a row, then the join type and the table of the join-source popup.
    void addJoined(int index, quint8 joinType, const char *table)
    {
        // The popup is opened first because the join type and the tree item both live in its
        // frame. Both must be chosen before confirm, as OK with one of them absent would not close
        // the popup.
        TQBJoinSourceSelectionFrame *frame = openJoinSource(index);
        ASSERT_NE(frame, nullptr);
        selectJoinType(frame, joinType);
        QTreeWidgetItem *item = tableItem(frame->SourceSelectionFrame(), QString::fromLatin1(table));
        ASSERT_NE(item, nullptr);
        frame->SourceSelectionFrame()->TreeFrame()->Tree()->setCurrentItem(item);
        confirm();
    }
};

// ---- Join types -----------------------------------------------------------------------------------------------

TEST_F(FromTest, TheJoinTypesOfferedFollowTheDatabase)
{
    struct Case {
        qint32 databaseType;
        bool comma;
        QList<quint8> offered;
    };
    // The lists are compared in order, so they state the sequence of the rows as well as their
    // set. The 0 at the end of each is the custom row.
    const QList<Case> cases = {
        {1, true, {2, 3, 4, 5, 1, 0}},    // MySQL: no FULL OUTER JOIN
        {6, true, {2, 3, 4, 5, 1, 0}},    // MariaDB
        {2, true, {2, 3, 4, 5, 6, 1, 0}}, // PostgreSQL
        {2, false, {2, 3, 4, 5, 6, 0}},   // no comma row where commas are not supported
    };
    for (const Case &c : cases) {
        // A new list for each case, so that no row or selection of the case before can carry over.
        TQBJoinTypeNestedList list(nullptr);
        list.SetDatabaseType(c.databaseType);
        list.SetSupportJoinTypeComma(c.comma);
        list.PrepareShow(JoinTypeINNER_JOIN, QString());
        QList<quint8> shown;
        for (TNestedListRow *r : list.DisplayRows()) {
            // The custom row has a data node class of its own and is recorded as JoinTypeUNDEF. A
            // row of neither class would be passed over and not show in the comparison.
            if (auto *node = dynamic_cast<TQBNestedListJoinTypeDataNode *>(r->DataNode()))
                shown << node->JoinType();
            else if (dynamic_cast<TQBNestedListCustomJoinTypeDataNode *>(r->DataNode()))
                shown << JoinTypeUNDEF;
        }
        EXPECT_EQ(shown, c.offered) << c.databaseType << " comma " << c.comma;
        // The type given to PrepareShow must come back as the selected one, whichever rows the
        // database and the comma setting leave.
        EXPECT_EQ(list.ObtainJoinType(), JoinTypeINNER_JOIN);
    }
}

// Every row of the join-type list shows its kind's picture, the comma, the
// cross join and the custom row's included.
TEST_F(FromTest, EveryJoinTypeRowShowsItsPicture)
{
    TQBJoinTypeNestedList list(form);
    list.SetDatabaseType(2);
    list.SetSupportJoinTypeComma(true);
    list.PrepareShow(JoinTypeINNER_JOIN, QString());
    // Six join types and the custom row, as in the PostgreSQL case with commas above. Without this
    // count an empty or shortened list would pass the loop unnoticed.
    ASSERT_EQ(list.DisplayRows().size(), 7);
    for (TNestedListRow *r : list.DisplayRows()) {
        const QList<QLabel *> labels = r->findChildren<QLabel *>();
        // A row may hold several labels, text ones among them; one label with a picture is enough.
        const bool picture = std::any_of(labels.begin(), labels.end(),
                                         [](const QLabel *label) { return !label->pixmap().isNull(); });
        // Used only to name the failing row in the message.
        QString name;
        if (auto *node = dynamic_cast<TQBNestedListJoinTypeDataNode *>(r->DataNode()))
            name = node->JoinTypeName();
        else
            name = QStringLiteral("Custom");
        EXPECT_TRUE(picture) << name.toStdString();
    }
}

TEST_F(FromTest, AnUndefinedJoinTypeWithATextSelectsCustomAndWithoutOneIsInError)
{
    TQBJoinTypeNestedList list(nullptr);
    list.PrepareShow(JoinTypeUNDEF, QStringLiteral("NATURAL JOIN"));
    ASSERT_EQ(list.SelectionCount(), 1);
    // The count is asserted first because first() must not be called on an empty list; value()
    // then gives null instead of failing if the index is out of range.
    auto *custom = dynamic_cast<TQBNestedListCustomJoinTypeRow *>(list.DisplayRows().value(list.SelectedRowIndexes().first()));
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->CustomJoinStringEdit()->text(), QStringLiteral("NATURAL JOIN"));
    // The custom row reports the undefined type, so the type alone does not tell a custom join
    // from none. The text read next makes the difference.
    EXPECT_EQ(list.ObtainJoinType(), JoinTypeUNDEF);
    EXPECT_EQ(list.ObtainCustomJoinString(), QStringLiteral("NATURAL JOIN"));

    // A join without type and text is marked with reason 7.
    parse("SELECT * FROM t INNER JOIN u ON t.a = u.x");
    // Goes straight to the list, past the popup and its checks, to reach a join with neither type
    // nor text. The row's error must also show in the state of the whole list.
    fromList()->UpdateRowJoinValue(row(fromList(), 1), JoinTypeUNDEF, QString());
    auto *join = dynamic_cast<TQBNestedListJoinDataNode *>(row(fromList(), 1)->DataNode());
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->InvalidReason(), 7);
    EXPECT_EQ(fromList()->State(), nlsError);
}

TEST_F(FromTest, ACustomJoinKeywordOutsideTheDatabasesKeywordsIsRefused)
{
    // The first two start with a real join keyword and carry on with other text, which must not
    // pass. The third shows that case and repeated blanks do not matter. The rest depend on the
    // database: FULL JOIN is taken for type 2 and refused for type 1, which takes STRAIGHT_JOIN.
    const struct {
        qint32 databaseType;
        const char *text;
        bool taken;
    } cases[] = {
        {2, "JOIN x; DELETE", false}, {2, "LEFT JOIN t -- ", false}, {2, "left   outer join", true},
        {2, "FULL JOIN", true},       {1, "FULL JOIN", false},       {1, "STRAIGHT_JOIN", true},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_EQ(CheckCustomJoinKeyword(c.databaseType, QString::fromLatin1(c.text), error), c.taken) << c.text;
        // The error text is filled exactly when the keyword is refused, so a caller can show it
        // without further checks.
        EXPECT_EQ(error.isEmpty(), c.taken) << c.text;
    }

    // Through the join-type popup the query stays as it was and the popup open.
    parse("SELECT * FROM t INNER JOIN u ON t.a = u.x");
    const QString before = sql();
    QStringList shown;
    // The hook collects the message and answers OK in place of a modal dialog, which would hold up
    // the test until somebody closed it.
    zplatform::SetMessageDialogHook([&shown](zplatform::MessageType, const QString &text, unsigned) {
        shown << text;
        return int(zplatform::mrOk);
    });
    TQBJoinTypeListFrame *frame = openJoinTypes();
    ASSERT_NE(frame, nullptr);
    TQBJoinTypeNestedList *list = frame->JoinTypeList();
    // The custom row is the last of the list.
    auto *custom = dynamic_cast<TQBNestedListCustomJoinTypeRow *>(list->DisplayRows().last());
    ASSERT_NE(custom, nullptr);
    list->SelectRow(custom);
    custom->CustomJoinStringEdit()->setText(QString());
    // The text is typed key by key, so it goes through the edit's own key handling as a user's
    // input does; setText only empties the edit beforehand.
    QTest::keyClicks(custom->CustomJoinStringEdit(), QStringLiteral("JOIN x; DELETE"));
    fromList()->Popup()->btOK()->click();
    // One message for one click on OK. The refusal happens before anything reaches the statement,
    // which is why the SQL is compared with the copy taken earlier.
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(fromList()->IsShowingPopup());
    EXPECT_EQ(sql(), before);
    fromList()->Popup()->btCancel()->click();
    // The hook holds a reference to the local list of messages and is removed before that list
    // goes out of scope.
    zplatform::SetMessageDialogHook({});
}

// The join-type popup walks its list with the arrows and Home and End
// from the moment it opens, before the list itself is clicked.
TEST_F(FromTest, TheJoinTypePopupsKeysWalkItsList)
{
    parse("SELECT * FROM t INNER JOIN u ON t.a = u.x");
    TQBJoinTypeListFrame *frame = openJoinTypes();
    ASSERT_NE(frame, nullptr);
    TQBJoinTypeNestedList *list = frame->JoinTypeList();
    // Three rows at least, so that the two Down steps can reach index 2.
    ASSERT_GE(list->DisplayRows().size(), 3);
    list->SelectRow(list->DisplayRows().first());
    const int last = int(list->DisplayRows().size()) - 1;
    // Each step starts where the one before ended: from row 0 down to 1 and 2, up to 1, then to
    // the last row and back to 0.
    const struct {
        Qt::Key key;
        int selected;
    } steps[] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_End, last}, {Qt::Key_Home, 0}};
    for (const auto &step : steps) {
        // The key is sent to the popup itself and not to the list inside it, which shows that the
        // popup hands it on.
        QTest::keyClick(fromList()->Popup(), step.key);
        EXPECT_EQ(list->SelectedRowIndexes(), QList<int>{step.selected}) << "after key " << step.key;
    }
    fromList()->Popup()->btCancel()->click();
}

// ---- Rows -----------------------------------------------------------------------------------------------------

TEST_F(FromTest, AJoinsConditionLabelShowsTheWholeConditionAndNoneForCrossAndComma)
{
    // A null text means that only the label's visibility is checked.
    const struct {
        const char *sql;
        bool conditionShown;
        const char *text;
    } cases[] = {
        {"SELECT * FROM t CROSS JOIN u", false, nullptr},
        {"SELECT * FROM t, u", false, nullptr},
        {"SELECT * FROM t INNER JOIN u ON t.a = u.x", true, "[t.a = u.x]"},
        // Every link of a chained condition shows, joined as written.
        {"SELECT * FROM t INNER JOIN u ON t.a = u.x AND t.b > 2", true, "[t.a = u.x AND t.b > 2]"},
        {"SELECT * FROM t LEFT JOIN u ON t.a = u.x OR NOT (t.b > 2 AND u.y = 1)", true,
         "[t.a = u.x OR NOT (t.b > 2 AND u.y = 1)]"},
        {"SELECT * FROM t INNER JOIN u USING (a, b)", true, "[USING: a, b]"},
    };
    for (const auto &c : cases) {
        parse(c.sql);
        auto *joinRow = rowAs<TQBNestedListJoinRow>(1);
        ASSERT_NE(joinRow, nullptr) << c.sql;
        // isVisibleTo asks whether the label would show if the row did, so the answer does not
        // depend on the window or tab being visible.
        EXPECT_EQ(joinRow->JoinConditionValueLabel()->isVisibleTo(joinRow), c.conditionShown) << c.sql;
        if (c.text) {
            // Double quotes are dropped before comparing, so the test does not depend on whether
            // the names in the condition are quoted.
            EXPECT_EQ(joinRow->JoinConditionValueLabel()->text().remove(QLatin1Char('"')), QString::fromLatin1(c.text))
                << c.sql;
        }
    }
}

TEST_F(FromTest, PlusOnATableRowAddsAnInnerJoinedSourceAndSelectsIt)
{
    // The popup's source tree offers the table u only once its schema has been loaded.
    loadCatalogue();
    parse("SELECT * FROM t");
    TQBSQLFromNestedList *list = fromList();
    TQBJoinSourceSelectionFrame *frame = openJoinSource(0);
    ASSERT_NE(frame, nullptr);
    // The popup starts with a join type already chosen but no source, so what is lacking at first
    // is the source.
    EXPECT_EQ(frame->ObtainJoinType(), JoinTypeINNER_JOIN);
    EXPECT_FALSE(frame->SourceSelected());
    // A click with only the join type chosen keeps the popup open.
    frame->HandleClick(frame);
    EXPECT_TRUE(list->IsShowingPopup());
    QTreeWidgetItem *item = tableItem(frame->SourceSelectionFrame(), QStringLiteral("u"));
    ASSERT_NE(item, nullptr);
    frame->SourceSelectionFrame()->TreeFrame()->Tree()->setCurrentItem(item);
    // Now the other half is taken away: a source is chosen, but the join type is cleared.
    frame->JoinTypeListFrame()->JoinTypeList()->SelectRows({});
    frame->HandleClick(frame);
    EXPECT_TRUE(list->IsShowingPopup()) << "no join type chosen";
    // The first row is the inner join. With both halves chosen the same HandleClick that left the
    // popup open twice now closes it.
    frame->JoinTypeListFrame()->JoinTypeList()->SelectRow(frame->JoinTypeListFrame()->JoinTypeList()->DisplayRows().first());
    frame->HandleClick(frame);
    ASSERT_TRUE(waitFor([&] { return !list->IsShowingPopup(); }));
    // The name carries its schema because the source comes from the catalogue, unlike the t that
    // was parsed without one.
    EXPECT_TRUE(sql().contains(QStringLiteral("INNER JOIN main.u"))) << sql().toStdString();
    ASSERT_NE(rowAs<TQBNestedListJoinRow>(1), nullptr);
    ASSERT_NE(rowAs<TQBNestedListObjectRow>(2), nullptr);
    // Row 0 is t, row 1 the new join and row 2 the new source, which takes the selection.
    EXPECT_EQ(list->SelectedRowIndexes(), QList<int>{2});
}

TEST_F(FromTest, ALeftJoinAsksForTheAutoJoinAndCommaAndCrossDoNot)
{
    loadCatalogue();
    wyse::qb_setRelationProvider(engine, form, countingRelations);
    const struct {
        quint8 joinType;
        bool asked;
    } cases[] = {{JoinTypeLEFT_JOIN, true}, {JoinTypeCOMMA_SEPERATED, false}, {JoinTypeCROSS_JOIN, false}};
    for (const auto &c : cases) {
        // Parsed anew for each case, so that there is one source and the added join is always row
        // 1.
        parse("SELECT * FROM t");
        // Reset after the parse, so that only requests made while adding the source are counted.
        relationRequests = 0;
        addJoined(0, c.joinType, "u");
        // Only whether the provider was asked matters, not how often.
        EXPECT_EQ(relationRequests > 0, c.asked) << int(c.joinType);
        auto *join = dynamic_cast<TQBNestedListJoinDataNode *>(row(fromList(), 1)->DataNode());
        ASSERT_NE(join, nullptr);
        EXPECT_EQ(join->JoinType(), c.joinType) << "the join row shows the chosen type at once";
    }
}

TEST_F(FromTest, DeleteOnAJoinRowDissolvesTheJoinAndKeepsTheSource)
{
    parse("SELECT * FROM t INNER JOIN u ON t.a = u.x");
    TQBSQLFromNestedList *list = fromList();
    // The click and the key below go to the widgets themselves, so the FROM tab is brought forward
    // first.
    openTab(1);
    clickRow(list, 1);
    typeKey(Qt::Key_Delete);
    // The join falls back to a comma and its condition goes with it; u stays in the statement. The
    // node is checked as well, because the row and the text could disagree.
    EXPECT_EQ(sql(), QStringLiteral("SELECT * FROM t, u"));
    auto *join = dynamic_cast<TQBNestedListJoinDataNode *>(row(list, 1)->DataNode());
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->JoinType(), JoinTypeCOMMA_SEPERATED);
    EXPECT_EQ(join->JoinConditionComponentHandle(), nullptr);
}

TEST_F(FromTest, DeletingSeveralSelectedRowsRemovesEachOfThem)
{
    parse("SELECT * FROM t, u, t AS t2");
    TQBSQLFromNestedList *list = fromList();
    // Rows: t, join, u, join, t2, placeholder.
    openTab(1);
    clickRow(list, 2);
    clickRow(list, 4, Qt::ControlModifier);
    ASSERT_EQ(list->SelectedRowIndexes(), QList<int>({2, 4}));
    typeKey(Qt::Key_Delete);
    // Rows 2 and 4 are u and t2, and each takes its join along. Once u and its join are gone, t2
    // has moved from row 4 to row 2, so deleting by the old indexes would miss it.
    EXPECT_EQ(sql(), QStringLiteral("SELECT * FROM t"));
    // The first source going leaves the next one without a join.
    parse("SELECT * FROM t, u, t AS t2");
    clickRow(list, 0);
    clickRow(list, 2, Qt::ControlModifier);
    ASSERT_EQ(list->SelectedRowIndexes(), QList<int>({0, 2}));
    typeKey(Qt::Key_Delete);
    EXPECT_EQ(sql(), QStringLiteral("SELECT * FROM t AS t2"));
}

TEST_F(FromTest, AnOnJoinBecomesAUsingJoinFromTheMenuAndTakesOnlyColumnNames)
{
    parse("SELECT * FROM t INNER JOIN u ON t.a = u.x");
    TQBSQLFromNestedList *list = fromList();
    list->SelectRow(row(list, 1));
    list->RightClickMenuPopup();
    // Stays null if the menu of a join with an ON condition does not offer the entry.
    QAction *convert = nullptr;
    for (QAction *action : list->RightClickMenu()->actions())
        if (action->text() == QStringLiteral("Clear and Convert to USING Clause"))
            convert = action;
    ASSERT_NE(convert, nullptr);
    convert->trigger();
    // Fetched after the conversion, which may have replaced the row.
    auto *joinRow = rowAs<TQBNestedListJoinRow>(1);
    ASSERT_NE(joinRow, nullptr);
    QStringList shown;
    zplatform::SetMessageDialogHook([&shown](zplatform::MessageType, const QString &text, unsigned) {
        shown << text;
        return int(zplatform::mrOk);
    });
    list->JoinConditionValueClick(joinRow, joinRow->JoinConditionValueLabel());
    auto *memo = popupFrame<TQBMemoEditFrame>();
    ASSERT_NE(memo, nullptr);
    // The text would close the bracket of USING and begin a second statement. It must be refused
    // with one message.
    memo->Memo()->setPlainText(QStringLiteral("a); DROP TABLE t; --"));
    list->Popup()->btOK()->click();
    EXPECT_EQ(shown.size(), 1);
    // The same memo is used again, which works only because the refusal left the popup open.
    memo->Memo()->setPlainText(QStringLiteral("a"));
    confirm();
    zplatform::SetMessageDialogHook({});
    EXPECT_EQ(sql(), QStringLiteral("SELECT * FROM t INNER JOIN u USING (a)"));
    EXPECT_EQ(rowAs<TQBNestedListJoinRow>(1)->JoinConditionValueLabel()->text(), QStringLiteral("[USING: a]"));
}

// ---- Typed sources and subqueries -----------------------------------------------------------------------------

TEST_F(FromTest, ATypedSourceIsASubqueryAnExpressionOrRefused)
{
    loadCatalogue();
    parse("SELECT * FROM t");
    // The frame stands alone here, with the engine but no popup or list, so its checks are tried
    // directly.
    TQBSourceSelectionFrame frame(nullptr, engine);
    frame.PrepareShow();
    // Page 1 takes typed text, page 0 shows the tree of identifiers; the page in front decides
    // which of them is read.
    frame.PageControl()->setCurrentIndex(1);
    // The kind is 0 for the refused texts and is never compared, as the loop skips them. A plain
    // name with a comment is refused as well, not only a second statement.
    const struct {
        const char *text;
        qint32 kind;
        bool taken;
    } cases[] = {
        {"SELECT a FROM t", QBKindSubquerySource, true},
        {"now()", QBKindAnyExpressionSource, true},
        {"now(); DELETE FROM t", 0, false},
        {"t /* x */", 0, false},
    };
    for (const auto &c : cases) {
        frame.CustomMemo()->setPlainText(QString::fromLatin1(c.text));
        QString error;
        EXPECT_EQ(frame.CheckInput(error), c.taken) << c.text;
        if (!c.taken)
            continue;
        void *component = frame.ObtainComponent();
        ASSERT_NE(component, nullptr) << c.text;
        EXPECT_EQ(wyse::qb_getComponentType(component), c.kind) << c.text;
        // The component obtained was not put into any statement, so the test has to free it.
        wyse::qb_freeComponent(component);
    }
    // A schema chosen on the identifier page gives nothing.
    frame.PageControl()->setCurrentIndex(0);
    frame.PrepareShow();
    QTreeWidget *tree = frame.TreeFrame()->Tree();
    ASSERT_GT(tree->topLevelItemCount(), 0);
    tree->topLevelItem(0)->setSelected(true);
    EXPECT_EQ(frame.ObtainComponent(), nullptr);
}

TEST_F(FromTest, SubquerySQLThatDoesNotParseBecomesABracketedExpressionWithTheSameAlias)
{
    parse("SELECT * FROM (SELECT a FROM t) AS s");
    TQBSQLFromNestedList *list = fromList();
    ASSERT_NE(rowAs<TQBNestedListSubqueryRow>(0), nullptr);
    list->UpdateRowSubquerySQL(row(list, 0), QStringLiteral("SELECT b FROM t"));
    ASSERT_NE(rowAs<TQBNestedListSubqueryRow>(0), nullptr);
    // Blanks are removed because the layout of the rebuilt subquery is not the point here; its new
    // text and the kept alias are.
    EXPECT_EQ(sql().remove(QLatin1Char(' ')), QStringLiteral("SELECT*FROM(SELECTbFROMt)ASs"));
    list->UpdateRowSubquerySQL(row(list, 0), QStringLiteral("not sql at all"));
    // The row changes its class with the kind of source, so it is looked up again. The brackets
    // are part of the stored expression.
    ASSERT_NE(rowAs<TQBNestedListAnyExpressionRow>(0), nullptr);
    auto *node = dynamic_cast<TQBNestedListAnyExpressionDataNode *>(row(list, 0)->DataNode());
    EXPECT_EQ(node->Expression(), QStringLiteral("(not sql at all)"));
    EXPECT_EQ(node->Alias(), QStringLiteral("s"));
}

TEST_F(FromTest, UnnamedSubqueryLayersAreNumberedByDepth)
{
    parse("SELECT * FROM t");
    TQBSQLFromNestedList *list = fromList();
    // Each pass enters the subquery it has inserted, so the second one is put into the first one's
    // layer and the depth grows by one.
    for (int depth = 1; depth <= 2; ++depth) {
        void *source = CreateSubquerySourceFromSQL(engine, QStringLiteral("SELECT 1 AS one"), false);
        ASSERT_NE(source, nullptr);
        // The last row is the placeholder. The source is handed to the list, so the test does not
        // free it.
        list->InsertSourceAfterRow(source, int(list->DisplayRows().size()) - 1);
        // Searched for instead of computed, since the number of rows around the new one differs
        // between the two layers. The last subquery row found is used.
        int index = -1;
        for (int i = 0; i < list->DisplayRows().size(); ++i)
            if (dynamic_cast<TQBNestedListSubqueryRow *>(row(list, i)))
                index = i;
        ASSERT_GE(index, 0);
        list->EnterSubquery(row(list, index));
        ASSERT_EQ(wyse::qb_getLayerDepth(engine), depth);
        EXPECT_EQ(TakeEngineString(wyse::qb_getLayerName(engine, depth)),
                  QStringLiteral("(Subquery Layer %1)").arg(depth));
    }
}

// A subquery typed as SQL in the join-source popup becomes a subquery row
// with its alias; its layer is entered and left through the breadcrumb, and
// the statement built runs on PostgreSQL.
TEST_F(FromTest, ATypedSubqueryIsEnteredAndLeftAndTheBuiltStatementRunsOnPostgreSQL)
{
    kordrivers_test::TestServer server;
    ZELMORA_REQUIRE_SERVER("PG", server);
    PGconn *connection = pgConnect(server);
    ASSERT_EQ(PQstatus(connection), CONNECTION_OK) << PQerrorMessage(connection);
    // The process id keeps test runs that share a server out of each other's schema.
    const std::string schema = "qb_from_" + std::to_string(getpid());
    Rows rows;
    std::string error;
    // The two plain texts are wrapped in std::string because a braced list in a range-for needs
    // elements of one type. The search path holds for this connection, so the unqualified t of the
    // built statement is found in the new schema.
    for (const std::string &statement :
         {"CREATE SCHEMA " + schema, "SET search_path TO " + schema, std::string("CREATE TABLE t (a INTEGER)"),
          std::string("INSERT INTO t VALUES (1), (2)")})
        ASSERT_TRUE(pgRows(connection, statement, rows, error)) << error;

    // Set before the parse, so that the statement is read and built by the rules of the database
    // it will run on.
    wyse::qb_setDatabaseType(engine, QBDatabasePostgreSQL, 150000);
    parse("SELECT * FROM t");
    TQBSQLFromNestedList *list = fromList();
    TQBJoinSourceSelectionFrame *frame = openJoinSource(0);
    ASSERT_NE(frame, nullptr);
    selectJoinType(frame, JoinTypeCROSS_JOIN);
    frame->SourceSelectionFrame()->PageControl()->setCurrentIndex(1);
    frame->SourceSelectionFrame()->CustomMemo()->setPlainText(QStringLiteral("SELECT a AS b FROM t"));
    confirm();
    ASSERT_NE(rowAs<TQBNestedListSubqueryRow>(2), nullptr);
    EXPECT_TRUE(list->IsNewSubquery(list->RowComponent(row(list, 2))));
    // The alias also names the layer: the second breadcrumb shows it further down.
    list->UpdateRowAlias(row(list, 2), QStringLiteral("s"));
    EXPECT_EQ(dynamic_cast<TQBNestedListSubqueryDataNode *>(row(list, 2)->DataNode())->Alias(), QStringLiteral("s"));

    list->EnterSubquery(row(list, 2));
    ASSERT_EQ(wyse::qb_getLayerDepth(engine), 1);
    ASSERT_NE(rowAs<TQBNestedListObjectRow>(0), nullptr) << "the FROM tab shows the subquery's own FROM";
    auto *breadcrumb = form->findChild<TQBBreadcrumbFrame *>();
    ASSERT_NE(breadcrumb, nullptr);
    // One breadcrumb for the outer statement and one for the subquery.
    ASSERT_EQ(breadcrumb->BreadcrumbCount(), 2);
    EXPECT_EQ(breadcrumb->Breadcrumb(1)->text(), QStringLiteral("s"));
    breadcrumb->Breadcrumb(0)->click();
    ASSERT_TRUE(waitFor([&] { return wyse::qb_getLayerDepth(engine) == 0; }));
    ASSERT_NE(rowAs<TQBNestedListSubqueryRow>(2), nullptr) << "both layers are kept";

    const std::string built = wyse::qb_obtainQuery(engine);
    rows.clear();
    ASSERT_TRUE(pgRows(connection, built, rows, error)) << error << "\n" << built;
    // t holds two rows and the subquery gives two, so the cross join has 2 × 2 = 4.
    EXPECT_EQ(rows.size(), 4u) << built;
    // The schema goes together with the table in it, hence CASCADE.
    pgRows(connection, "DROP SCHEMA " + schema + " CASCADE", rows, error);
    PQfinish(connection);
}

TEST_F(FromTest, TheOnConditionIsEditedAsAConditionListInItsPopup)
{
    parse("SELECT * FROM t INNER JOIN u ON t.a = u.x WHERE t.b = 1");
    TQBSQLFromNestedList *list = fromList();
    auto *joinRow = rowAs<TQBNestedListJoinRow>(1);
    ASSERT_NE(joinRow, nullptr);
    list->JoinConditionValueClick(joinRow, joinRow->JoinConditionValueLabel());
    auto *frame = popupFrame<TQBJoinConditionFrame>();
    ASSERT_NE(frame, nullptr);
    TQBJoinConditionNestedList *conditions = frame->JoinConditionList();
    ASSERT_EQ(conditions->DisplayRows().size(), 2) << "the condition and the placeholder";
    // The negation reaches the statement at once, before OK is pressed; the join row's label is
    // read after the popup has closed.
    conditions->NegatorClick(conditions->DisplayRows().at(0));
    EXPECT_EQ(sql(), QStringLiteral("SELECT * FROM t INNER JOIN u ON NOT t.a = u.x WHERE t.b = 1"));
    confirm();
    EXPECT_EQ(rowAs<TQBNestedListJoinRow>(1)->JoinConditionValueLabel()->text().remove(QLatin1Char('"')),
              QStringLiteral("[NOT t.a = u.x]"));
    // Still its one condition and the placeholder, so the edit in the popup did not touch the
    // other condition list.
    EXPECT_EQ(whereList()->DisplayRows().size(), 2) << "the WHERE clause is left alone";
}

TEST_F(FromTest, AJoinRefersToTheSourcesUpToTheOneItBringsInAndIsDrawnBetweenItsNeighbours)
{
    parse("SELECT * FROM t INNER JOIN u ON t.a = u.x CROSS JOIN t AS t2");
    TQBSQLFromNestedList *list = fromList();
    // Rows: t, join, u, join, t2, placeholder.
    void *t = list->RowComponent(row(list, 0));
    void *u = list->RowComponent(row(list, 2));
    void *t2 = list->RowComponent(row(list, 4));
    // The vector belongs to the caller and is freed here once its entries are copied. The
    // components it listed are not freed, and only their addresses are compared.
    const auto related = [&](int index) {
        void *vector = wyse::qb_getRelatedSourceComponents(list->LayoutHandle(), index);
        QList<void *> items;
        for (qint32 i = 0; i < wyse::qb_getComponentVectorCount(vector); ++i)
            items << wyse::qb_getComponentVectorItem(vector, i);
        wyse::qb_freeComponentVector(vector);
        return items;
    };
    EXPECT_EQ(related(1), (QList<void *>{t, u}));
    // The second join sees every source before it and the one it brings in. t and t2 name the same
    // table but are two components.
    EXPECT_EQ(related(3), (QList<void *>{t, u, t2}));
    EXPECT_TRUE(related(0).isEmpty()) << "a source row is no join";

    void *left = nullptr;
    void *right = nullptr;
    // For drawing only the direct neighbours count: the second join runs from u to t2, although it
    // may refer to t as well.
    wyse::qb_findJoinDisplayInfo(engine, list->RowComponent(row(list, 3)), &left, &right, nullptr);
    EXPECT_EQ(left, u);
    EXPECT_EQ(right, t2);
}

} // namespace
