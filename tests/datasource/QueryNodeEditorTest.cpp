// The query node editor in the designer over the sample workspace: its
// captions, saving with a name (taken names asked again, cancelling keeps
// the editor), a failed save, discarding, the find builder's text and the
// completion of the connection's names.
#include "NodeEditorTestSupport.h"

#include "ChartsParameterTree.h"
#include "libolm.h"
#include "SearchBar2Frame.h"
#include "SearchComboBox.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

#include <QAtomicInteger>
#include <QListWidget>
#include <QMenu>
#include <QMutex>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QCheckBox>
#include <QPushButton>
#include <QLabel>
#include <QTreeWidget>

using namespace nodeeditortest;

namespace {

// Records the row count of the data source's result each time the core
// library has run it.
class EndOperationObserver : public QObject {
    Q_OBJECT
public:
    // The preview test registers this method with the notification center by its name as a string,
    // so a rename here must be made there too. Q_INVOKABLE puts the method in the class's
    // meta-object, which is where a lookup by name finds it.
    Q_INVOKABLE void OnChartsDataSourceEndOperation(QObject *, const QString &, void *, void *ccUserInfo, void *)
    {
        // The user info is read as the address of a dataset handle, not as the handle itself.
        // Missing info and a null handle both end here, so a run without a result leaves the last
        // recorded columns and row count as they were.
        void *dataset = ccUserInfo ? *static_cast<void **>(ccUserInfo) : nullptr;
        if (!dataset)
            return;
        // Held until the row count is stored, so a reader that takes the same lock sees columns
        // and rows of one and the same result, never the names of one run with the count of
        // another.
        QMutexLocker locker(&lock);
        const qint32 count = kor::obtainNumberOfColumns(CoreFacade->FCCHandle, dataset);
        columns.clear();
        for (qint32 i = 0; i < count; ++i) {
            // The name is fetched in two calls: with a null buffer for its length, then into a
            // buffer of that size. A negative length becomes an empty name, which is still
            // appended, so the list keeps one entry per column of the result.
            const qint64 length = kor::obtainFieldDisplayNameAtIndex(CoreFacade->FCCHandle, dataset, i, nullptr);
            QByteArray name(qMax<qint64>(length, 0), '\0');
            if (length > 0)
                kor::obtainFieldDisplayNameAtIndex(CoreFacade->FCCHandle, dataset, i, name.data());
            columns.append(QString::fromUtf8(name));
        }
        rows = kor::obtainNumberOfRows(CoreFacade->FCCHandle, dataset);
        ++runs;
    }
    // Guards columns and rows; the test takes it for each look while it waits and again for its
    // last check.
    QMutex lock;
    QStringList columns;
    // Stays -1 until a result has been recorded, so a check for more than 0 rows cannot pass on
    // the starting value.
    qint32 rows = -1;
    QAtomicInteger<int> runs = 0;
};

} // namespace

// Adds two helpers to the shared node editor fixture: one gives the editor real keyboard focus for
// the tests that send keys, the other reads the completion list as plain strings. Tests that only
// call the form's methods do without the first.
class QueryNodeEditorTest : public NodeEditorTest {
protected:
    // The designer shown and active, the editor clicked into and focused:
    // its editing window, which takes the keys.
    QWidget *focusedEditor(TChartsDataSourceQueryForm *view)
    {
        // Qt gives keyboard focus only within the active window, so the designer is shown and
        // activated before anything is clicked. Each step that fails returns null, which the
        // callers turn into a failed assertion instead of sending keys to nowhere.
        designer->show();
        QApplication::setActiveWindow(designer);
        if (!waitUntil([&] { return view->isVisible(); }))
            return nullptr;
        QWidget *editor = view->FEEMemo->EditingWindow();
        if (!editor)
            return nullptr;
        QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        // Focus is asked for on the memo, but the wait below checks for its editing window: that
        // is the widget which must end up with the focus, since the tests send their keys straight
        // to it.
        view->FEEMemo->setFocus();
        if (!waitUntil([&] { return QApplication::focusWidget() == editor; }))
            return nullptr;
        return editor;
    }
    // The names the completion list of the editor shows, in order.
    static QStringList completionRows(TQueryNodeEditorMemo *memo)
    {
        QStringList names;
        // Reads the rows the box holds at this moment, whether or not it is showing; callers that
        // need an open list also ask IsAutoCompleteWindowShowing. The entries hold UTF-8 bytes,
        // hence the decoding.
        TEEAutoCompleteBox *box = memo->AutoCompleteBox();
        for (int row = 0; row < box->Count(); ++row)
            names.append(QString::fromUtf8(box->EntryAt(row).displayString));
        return names;
    }
};

TEST_F(QueryNodeEditorTest, CaptionsFollowTheStateOfANewQuery)
{
    openDesigner();
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr);

    // The path is checked only at its two ends, the connection in front and the schema with the
    // placeholder name behind, so the test does not depend on what stands between them.
    EXPECT_TRUE(view->laQueryPath->text().startsWith(QStringLiteral("Zelmora Sample")));
    EXPECT_TRUE(view->laQueryPath->text().endsWith(QStringLiteral("main / Untitled"))) << view->laQueryPath->text().toStdString();
    // A SQL connection offers the query builder only.
    EXPECT_FALSE(view->btQB->isHidden());
    EXPECT_TRUE(view->btFindBuilder->isHidden());
    EXPECT_EQ(view->btQB->text(), QStringLiteral("Query Builder"));
    // New and empty: nothing to save, "Cancel".
    EXPECT_TRUE(view->btApply->isHidden());
    EXPECT_EQ(view->btCancel->text(), QStringLiteral("Cancel"));
    // Opening a blank query is not yet an embedded edit.
    EXPECT_FALSE(isEditingEmbeddedForm());

    // The first edit changes both buttons at once: the save button appears, and leaving now means
    // discarding something, so "Cancel" turns into "Discard".
    edit(view, QStringLiteral("SELECT order_id FROM orders"));
    EXPECT_FALSE(view->btApply->isHidden());
    EXPECT_EQ(view->btApply->text(), QStringLiteral("Save Query"));
    EXPECT_EQ(view->btCancel->text(), QStringLiteral("Discard"));
}

// The Query Builder button works only when the builder can: a reason against
// it (its engine did not load) or no builder window leaves it disabled with
// the reason as its hint.
TEST_F(QueryNodeEditorTest, TheQueryBuilderButtonIsEnabledOnlyWhenTheBuilderCanWork)
{
    struct Case {
        QString reason;
        bool window;
        bool enabled;
        QString hint;
    };
    // One row for each way the button can turn out: a reason given although a window exists, no
    // reason but no window, and neither obstacle. The first row shows that a reason wins over an
    // available window.
    const Case cases[] = {
        {QStringLiteral("The engine is missing."), true, false, QStringLiteral("The engine is missing.")},
        {QString(), false, false, QStringLiteral("The query builder window is not available in this version.")},
        {QString(), true, true, QString()},
    };
    openDesigner();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hint.toStdString());
        int shown = 0;
        // Both hooks are set before the editor is opened, because the button's state is checked
        // right after opening. The window hook is cleared first, so a row without a window does
        // not inherit the one from the row before.
        QueryNodeBuilderHooks().QueryBuilderUnavailableReason = [&c] { return c.reason; };
        QueryNodeBuilderHooks().ShowQueryBuilder = nullptr;
        if (c.window)
            QueryNodeBuilderHooks().ShowQueryBuilder = [&shown](TEEMemo *, void *) { ++shown; };
        TChartsDataSourceQueryForm *view = openNewQuery();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->btQB->isEnabled(), c.enabled);
        EXPECT_EQ(view->btQB->toolTip(), c.hint);
        // Triggers the action rather than the button, so the check covers the action's other ways
        // in as well. The counter starts at 0 for each row and must stay there when the builder
        // cannot work.
        view->acQB->trigger();
        EXPECT_EQ(shown, c.enabled ? 1 : 0);
        // Nothing was typed, so this closes the editor without a question and the next row starts
        // with a new one.
        view->btCancelClick();
        settleEditor(50);
    }
}

TEST_F(QueryNodeEditorTest, AnExistingQueryShowsItsNameAndText)
{
    openDesigner(QStringLiteral("Monthly Sales"));
    void *node = nodeAt(dataSource, 0);
    ASSERT_NE(node, nullptr);
    host->EditQueryNode(node);
    // The stored text arrives some time after the editor opens, so the view is used only once it
    // exists and has stopped loading. Reading the text or the buttons earlier could catch the
    // state before the load.
    ASSERT_TRUE(waitUntil([&] { return host->QueryView() && !host->QueryView()->IsLoading(); }));
    TChartsDataSourceQueryForm *view = host->QueryView();

    EXPECT_TRUE(view->laQueryPath->text().endsWith(QStringLiteral(" / Monthly Sales Query")));
    EXPECT_EQ(view->QueryText(), QStringLiteral("SELECT month, orders, revenue FROM monthly_sales ORDER BY month"));
    // Loading the text is no edit.
    EXPECT_TRUE(view->btApply->isHidden());
    // An unedited stored query says "Back", where an unedited new one says "Cancel".
    EXPECT_EQ(view->btCancel->text(), QStringLiteral("Back"));
    EXPECT_FALSE(view->HasUnsavedChanges());
}

TEST_F(QueryNodeEditorTest, ATakenNameIsAskedAgainUntilAFreeOneIsGiven)
{
    openDesigner();
    // Asked before the editor opens, while the data source is still unchanged, so it can be
    // compared with the name the first prompt suggests.
    const QString proposed = facade.chartsWorkspaceFormObtainAvailableJoinTreeNodeDisplayName(
        service, dataSource, libkorInterface::ChartsDataSourceJoinTreeNodeTypeQuery);
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr);
    edit(view, QStringLiteral("SELECT order_id FROM orders"));

    // Answers are lined up before the save and used in order, one per prompt: the taken name
    // first, then a free one. The editor closes only after the second.
    answerWith(mrOk, QStringLiteral("orders")); // a table of the data source has it
    answerWith(mrOk, QStringLiteral("Shipped Orders"));
    view->ApplyChanges();
    ASSERT_TRUE(waitUntil([&] { return !host->isQueryEditorOpen(); }));

    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[0].title, QStringLiteral("Query Name"));
    EXPECT_EQ(dialogs[0].message, QStringLiteral("Enter query name"));
    EXPECT_EQ(dialogs[0].input, proposed);
    EXPECT_EQ(dialogs[0].ok, QStringLiteral("Save"));
    EXPECT_EQ(dialogs[1].input, QStringLiteral("orders")); // the typed name comes back, without a message
    EXPECT_TRUE(nodeNames(dataSource).contains(QStringLiteral("Shipped Orders")));
    // The suggested name was typed over in both prompts, so no node may have been created under it
    // along the way.
    EXPECT_FALSE(nodeNames(dataSource).contains(proposed));
}

TEST_F(QueryNodeEditorTest, CancellingTheNameKeepsTheEditorAndItsText)
{
    openDesigner();
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr);
    // Taken before the attempt, so the comparison at the end shows that the cancelled save left no
    // node behind.
    const QStringList before = nodeNames(dataSource);
    edit(view, QStringLiteral("SELECT order_id FROM orders"));

    answerWith(mrCancel);
    view->ApplyChanges();
    settleEditor();

    // Compares the pointer, so an editor that was closed and opened again would fail even if it
    // showed the same text.
    EXPECT_EQ(host->QueryView(), view);
    EXPECT_EQ(view->QueryText(), QStringLiteral("SELECT order_id FROM orders"));
    EXPECT_TRUE(view->HasUnsavedChanges());
    EXPECT_FALSE(view->btApply->isHidden());
    EXPECT_EQ(nodeNames(dataSource), before);
    // The core library hears that the embedded edit ended without closing.
    EXPECT_TRUE(waitUntil([&] { return !isEditingEmbeddedForm(); }));
}

TEST_F(QueryNodeEditorTest, AFailedSaveLeavesTheEditorOpenAndEnabled)
{
    openDesigner();
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr);
    const QStringList before = nodeNames(dataSource);
    // The name given below is not the obstacle here; the statement is, since it reads from a table
    // that does not exist. That takes the test past the prompt and into the save itself.
    edit(view, QStringLiteral("SELECT nothing FROM no_such_table"));

    answerWith(mrOk, QStringLiteral("Broken"));
    view->ApplyChanges();
    // A failed save never closes the editor, so the end of the saving state is what to wait for;
    // waiting for the editor to close would only time out.
    ASSERT_TRUE(waitUntil([&] { return !view->IsSaving(); }));
    settleEditor();

    EXPECT_EQ(host->QueryView(), view);
    EXPECT_EQ(view->QueryText(), QStringLiteral("SELECT nothing FROM no_such_table"));
    // The memo and the save button must be usable after the failure, so the user can correct the
    // statement and try again.
    EXPECT_TRUE(view->FEEMemo->isEnabled());
    EXPECT_TRUE(view->btApply->isEnabled());
    EXPECT_TRUE(view->HasUnsavedChanges());
    EXPECT_EQ(nodeNames(dataSource), before);
}

TEST_F(QueryNodeEditorTest, ASavedQueryNodePreviewsItsRows)
{
    // Starts from a data source added empty, so the column awaited below can come only from the
    // query saved here.
    openDesigner(addEmptyDataSource());
    EndOperationObserver observer;
    // Registered before the save, so the run that follows it cannot be missed, and for this data
    // source alone.
    NotificationCenter->addObserver(&observer, &observer, QStringLiteral("OnChartsDataSourceEndOperation"),
                                    QStringLiteral("ChartsDataSourceEndOperation"), dataSource, nullptr);
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr);
    // The alias gives the result column a name that the orders table itself does not supply, which
    // makes it easy to recognise below.
    edit(view, QStringLiteral("SELECT order_id AS shipped_id FROM orders WHERE ship_date IS NOT NULL"));

    answerWith(mrOk, QStringLiteral("Shipped"));
    view->ApplyChanges();
    ASSERT_TRUE(waitUntil([&] { return !host->isQueryEditorOpen(); }));
    // Result columns are named after node and column: node "Shipped" with alias shipped_id gives
    // "Shipped.shipped_id". Waiting for that name rather than for any result skips runs made
    // before the node existed. The lock is taken anew for each look, so the observer can record in
    // between.
    ASSERT_TRUE(waitUntil([&] {
        QMutexLocker locker(&observer.lock);
        return observer.columns.contains(QStringLiteral("Shipped.shipped_id"));
    }));
    // The observer lives on this function's stack and must be taken off the notification center
    // before it goes out of scope.
    NotificationCenter->removeAllObserver(&observer);
    QMutexLocker locker(&observer.lock);
    EXPECT_GT(observer.rows, 0);
}

// A saved query opened again shows the same place as when it was written:
// its connection and schema, then its name.
TEST_F(QueryNodeEditorTest, AReopenedQueryKeepsTheSchemaItWasWrittenOnInItsPath)
{
    openDesigner(addEmptyDataSource());
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr);
    // Kept from the unsaved editor as the reference for the reopened one, so the connection's part
    // of the path need not be spelled out here.
    const QString written = view->laQueryPath->text();
    ASSERT_TRUE(written.endsWith(QStringLiteral(" / main / Untitled"))) << written.toStdString();
    edit(view, QStringLiteral("SELECT order_id FROM orders"));
    answerWith(mrOk, QStringLiteral("Answer"));
    // Saves through a real click on the button, not through ApplyChanges as the tests above do.
    QTest::mouseClick(view->btApply, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !host->isQueryEditorOpen(); }));

    void *node = nodeAt(dataSource, 0);
    ASSERT_NE(node, nullptr);
    host->EditQueryNode(node);
    ASSERT_TRUE(waitUntil([&] { return host->QueryView() && !host->QueryView()->IsLoading(); }));
    // Swaps only the last part of the remembered path: the 8 characters of "Untitled" are cut off
    // and "Answer" is put in their place, so " / main / Untitled" becomes " / main / Answer" and
    // everything before must match exactly.
    EXPECT_EQ(host->QueryView()->laQueryPath->text(),
              written.left(written.size() - int(qstrlen("Untitled"))) + QStringLiteral("Answer"));
    // The path is only text; this checks that the editor is also tied to the same schema handle
    // the query was written on.
    EXPECT_EQ(host->QueryView()->HolderHandle(), schema->Data.CCSchema);
}

TEST_F(QueryNodeEditorTest, SavingAnExistingNodeUpdatesItsText)
{
    openDesigner(QStringLiteral("Monthly Sales"));
    void *node = nodeAt(dataSource, 0);
    host->EditQueryNode(node);
    ASSERT_TRUE(waitUntil([&] { return host->QueryView() && !host->QueryView()->IsLoading(); }));
    TChartsDataSourceQueryForm *view = host->QueryView();
    edit(view, QStringLiteral("SELECT month, revenue FROM monthly_sales"));

    view->ApplyChanges(); // an existing node keeps its name: no prompt
    ASSERT_TRUE(waitUntil([&] { return !host->isQueryEditorOpen(); }));
    EXPECT_TRUE(dialogs.isEmpty());
    void *holder = nullptr;
    QString name;
    QString sql;
    // Asks the core library for the node after the editor has closed, so the name and text
    // compared are the stored ones and not what the editor held.
    ASSERT_TRUE(facade.chartsWorkspaceFormObtainJoinTreeNodeInfo(service, dataSource, node, holder, name, sql));
    EXPECT_EQ(name, QStringLiteral("Monthly Sales Query"));
    EXPECT_EQ(sql, QStringLiteral("SELECT month, revenue FROM monthly_sales"));
}

TEST_F(QueryNodeEditorTest, CancelAsksOnlyWhenTheTextWasEdited)
{
    openDesigner();
    // Unedited: closes without a question.
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr);
    // Clicks the real button; closing is immediate here, so the next line checks without waiting.
    view->btCancel->click();
    EXPECT_FALSE(host->isQueryEditorOpen());
    EXPECT_TRUE(dialogs.isEmpty());

    // Edited: asks; refusing keeps the editor.
    view = openNewQuery();
    ASSERT_NE(view, nullptr);
    edit(view, QStringLiteral("SELECT 1"));
    answerWith(mrCancel);
    view->btCancel->click();
    // The list of dialogs grows through the whole test: it was empty after the unedited close, so
    // exactly one entry means that only the edited text raised a question.
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].title, QStringLiteral("Confirm Discard"));
    EXPECT_EQ(dialogs[0].message, QStringLiteral("Are you sure to discard the changes?"));
    EXPECT_EQ(dialogs[0].ok, QStringLiteral("Discard"));
    EXPECT_EQ(host->QueryView(), view);

    answerWith(mrOk);
    view->btCancel->click();
    EXPECT_FALSE(host->isQueryEditorOpen());
    // The editor is gone at once, but the core library may hear of the ended edit a little later,
    // hence the wait.
    EXPECT_TRUE(waitUntil([&] { return !isEditingEmbeddedForm(); }));
}

TEST_F(QueryNodeEditorTest, TheFindBuilderWorksOnTheSelectionElseTheWholeText)
{
    openDesigner();
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr);
    QString handed;
    bool assignable = true;
    QueryNodeBuilderHooks().ShowFindBuilder = [&](void *, const QString &script,
                                                  const std::function<void(const QString &)> &load) {
        handed = script;
        if (assignable)
            load(QStringLiteral("{b: 2}"));
        return assignable;
    };
    view->SetQueryText(QStringLiteral("db.c.find({a: 1})"));
    // In "db.c.find({a: 1})" the opening brace is character 10 and the closing parenthesis
    // character 16. The end is exclusive, so the range 10 to 16 is exactly "{a: 1}", and the
    // result lands between the parentheses.
    view->FEEMemo->SetSelectionStart(0, 10);
    view->FEEMemo->SetSelectionEnd(0, 16);
    view->btFindBuilderClick();
    EXPECT_EQ(handed, QStringLiteral("{a: 1}"));
    EXPECT_EQ(view->QueryText(), QStringLiteral("db.c.find({b: 2})"));

    // Equal start and end make an empty selection. The builder then gets the whole text, and its
    // answer replaces the whole text too, leaving just "{b: 2}".
    view->FEEMemo->SetSelectionStart(0, 0);
    view->FEEMemo->SetSelectionEnd(0, 0);
    view->btFindBuilderClick();
    EXPECT_EQ(handed, QStringLiteral("db.c.find({b: 2})"));
    EXPECT_EQ(view->QueryText(), QStringLiteral("{b: 2}"));

    // A script the builder cannot take changes nothing.
    assignable = false;
    // The hook now returns false without calling load, so the text of the previous step must still
    // be there.
    view->btFindBuilderClick();
    EXPECT_EQ(view->QueryText(), QStringLiteral("{b: 2}"));
}

// A line selected from its end back to its start (Shift+Home) goes to the
// find builder alone, and the builder's result takes its place alone.
TEST_F(QueryNodeEditorTest, TheFindBuilderReplacesOnlyALineSelectedBackwards)
{
    openDesigner();
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr);
    QString handed;
    QueryNodeBuilderHooks().ShowFindBuilder = [&](void *, const QString &script,
                                                  const std::function<void(const QString &)> &load) {
        handed = script;
        load(QStringLiteral("db.getCollection(\"customers\").find({})"));
        return true;
    };
    const QString first = QStringLiteral("db.getCollection(\"orders\").find({ \"city\" : \"Oslo\" })");
    // Two lines are needed: with a single one, replacing the selection and replacing the whole
    // text would give the same result.
    view->SetQueryText(first + QStringLiteral("\ndb.customers.find({})"));
    QWidget *editor = focusedEditor(view);
    ASSERT_NE(editor, nullptr);
    // Ctrl+End puts the caret at the end of the second line and Shift+Home selects back to that
    // line's start. The selection therefore starts at its higher position and ends at its lower
    // one.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Home, Qt::ShiftModifier);
    // Checks the condition the test depends on: with a forward selection the steps below would
    // pass without trying the backward case.
    ASSERT_GT(view->FEEMemo->GetSelectionStart(0), view->FEEMemo->GetSelectionEnd(0)) << "the selection runs backwards";

    view->btFindBuilder->click();
    EXPECT_EQ(handed, QStringLiteral("db.customers.find({})"));
    // The first line and the line break must be untouched; mixing up start and end would damage
    // them or leave part of the second line.
    EXPECT_EQ(view->QueryText(), first + QStringLiteral("\ndb.getCollection(\"customers\").find({})"));
}

// F3 finds the next match of the find box's text, from the editor and from
// the find box itself.
TEST_F(QueryNodeEditorTest, F3FindsTheNextMatchFromTheEditorAndFromTheFindBox)
{
    openDesigner();
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr);
    // "month" begins at 7, 26 and 40 in this text; the single "m" at 18 is no match. These are the
    // positions the checks below rely on.
    edit(view, QStringLiteral("SELECT month FROM m WHERE month > 1 AND month < 9"));
    QWidget *editor = focusedEditor(view);
    ASSERT_NE(editor, nullptr);
    // The search runs from the caret, so it is put at the start to make the match at 7 the first
    // one found.
    view->FEEMemo->SetCurrentPosition(0);
    QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
    TSearchBar2Frame *bar = view->FSearchBarFrame;
    ASSERT_TRUE(bar->isVisible());
    QLineEdit *box = bar->cbFind->lineEdit();
    QTest::keyClicks(box, QStringLiteral("month"));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(view->FEEMemo->GetSelectionStart(0), 7);

    // The key goes to the find box, which keeps the focus, yet the selection must move in the
    // editor: from 7 to 26.
    QTest::keyClick(box, Qt::Key_F3);
    EXPECT_EQ(view->FEEMemo->GetSelectionStart(0), 26) << "F3 in the find box";

    view->FEEMemo->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == editor; }));
    // Home returns the caret to the start of the line. Without it F3 would go on from the match at
    // 26 and find the one at 40 instead of 7.
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_F3);
    EXPECT_EQ(view->FEEMemo->GetSelectionStart(0), 7) << "F3 in the editor";
    QTest::keyClick(editor, Qt::Key_F3);
    EXPECT_EQ(view->FEEMemo->GetSelectionStart(0), 26);
    EXPECT_EQ(view->QueryText(), QStringLiteral("SELECT month FROM m WHERE month > 1 AND month < 9")) << "no key typed";
}

// Escape in the editor is the cancel button: an unedited query closes, an
// edited one asks first; Escape that closes the completion list does not.
TEST_F(QueryNodeEditorTest, EscapeInTheEditorPressesTheCancelButton)
{
    openDesigner();
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr);
    QWidget *editor = focusedEditor(view);
    ASSERT_NE(editor, nullptr);
    // Nothing was typed, so a single Escape closes the editor and no dialog may appear.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(host->isQueryEditorOpen());
    EXPECT_TRUE(dialogs.isEmpty());

    view = openNewQuery();
    ASSERT_NE(view, nullptr);
    editor = focusedEditor(view);
    ASSERT_NE(editor, nullptr);
    // Typed as keys rather than set through the form, so the text counts as the user's own edit.
    // The wait after it lets the core library learn of the edit before Escape asks about it.
    QTest::keyClicks(editor, QStringLiteral("select 7"));
    ASSERT_TRUE(waitUntil([&] { return isEditingEmbeddedForm(); }));
    answerWith(mrCancel);
    QTest::keyClick(editor, Qt::Key_Escape);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].message, QStringLiteral("Are you sure to discard the changes?"));
    EXPECT_EQ(host->QueryView(), view);
    EXPECT_EQ(view->QueryText(), QStringLiteral("select 7"));

    answerWith(mrOk);
    QTest::keyClick(editor, Qt::Key_Escape);
    // Counts the dialogs of the whole test: one refused and one accepted. Only the accepted one
    // closes the editor.
    EXPECT_EQ(dialogs.size(), 2);
    EXPECT_FALSE(host->isQueryEditorOpen());
}

// A right-click in the editor shows the editing commands and nothing else.
TEST_F(QueryNodeEditorTest, TheEditorsContextMenuHoldsTheEditingCommandsAlone)
{
    openDesigner();
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr);
    edit(view, QStringLiteral("SELECT 1"));
    QWidget *editor = focusedEditor(view);
    ASSERT_NE(editor, nullptr);
    view->FEEMemo->SelectAll();
    // The right button's press as the window gives it: a context-menu
    // event to the control under the pointer.
    QWidget *under = editor->childAt(QPoint(40, 10));
    // The event goes to the innermost control at that point, as a real click would; where no child
    // lies there, the editor itself takes it.
    if (!under)
        under = editor;
    // The point is given in the editor's coordinates and has to be converted to those of the
    // control that receives the event.
    const QPoint point = under->mapFrom(editor, QPoint(40, 10));
    QContextMenuEvent click(QContextMenuEvent::Mouse, point, under->mapToGlobal(point));
    QCoreApplication::sendEvent(under, &click);
    QMenu *menu = view->PopupRightClick;
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    QStringList entries;
    // Hidden entries are left out because the user does not see them. Separators are written as
    // "-", so the grouping is compared along with the order.
    for (QAction *entry : menu->actions())
        if (entry->isVisible())
            entries << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    menu->close();
    // Compares the whole list, so an added, missing or moved command fails. The parentheses around
    // the list are needed: the preprocessor would otherwise take its commas as separators between
    // macro arguments.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("-"),
                                    QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Paste"),
                                    QStringLiteral("-"), QStringLiteral("Select All")}));
}

TEST_F(QueryNodeEditorTest, CompletionOffersTheConnectionsTablesAfterFromAndTheColumnsAfterAnAlias)
{
    openDesigner();
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr);
    TQueryNodeEditorMemo *memo = view->FEEMemo;
    // The names of tables and columns are fetched by a thread of their own. Completion is tried
    // only once the editor has a holder to look in and that thread is gone.
    ASSERT_TRUE(waitUntil([&] { return memo->ScopeHolderHandle() != nullptr && !memo->FetchIdentifiersThread(); }));
    const auto rows = [&] { return completionRows(memo); };
    // Sets text and caret, then starts completion again on each look until the list shows table
    // names and no keywords. The result is false when that does not happen in time, so callers
    // must assert it.
    const auto complete = [&](const QString &text, qint64 caret) {
        view->SetQueryText(text);
        memo->SetCurrentPosition(caret);
        // Ctrl+Space; until the parser's first pass the keyword lists
        // alone answer.
        return waitUntil([&] {
            olm::eeStartAutoComplete(memo->EEHandle());
            return memo->IsAutoCompleteWindowShowing() && rows().contains(QStringLiteral("orders")) &&
                   !rows().contains(QStringLiteral("SELECT"));
        });
    };

    // Position 13 is the end of "SELECT  FROM ": 6 letters, 2 spaces, 4 letters and 1 space. The
    // caret stands where a table name belongs.
    ASSERT_TRUE(complete(QStringLiteral("SELECT  FROM "), 13));
    EXPECT_TRUE(rows().contains(QStringLiteral("customers")));
    EXPECT_FALSE(rows().contains(QStringLiteral("order_id"))); // only tables after FROM
    EXPECT_FALSE(memo->AutoCompleteBoxComment()->isHidden());
    EXPECT_FALSE(memo->AutoCompleteBoxComment()->Comment().isEmpty());
    // Enter inserts the selected table.
    const QString first = rows().front();
    // The first row was read before this key, because Enter closes the list. The expected text
    // relies on that first row being the selected one.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(memo->EditingWindow(), &enter);
    EXPECT_EQ(view->QueryText(), QStringLiteral("SELECT  FROM ") + first);
    EXPECT_FALSE(memo->IsAutoCompleteWindowShowing());

    // "alias." offers that table's columns.
    view->SetQueryText(QStringLiteral("SELECT o. FROM orders o"));
    // Position 9 is right behind the dot of "o.", while the alias itself is declared only at the
    // end of the text, after the caret. The helper above does not fit here, since it waits for
    // table names and this list must hold columns instead.
    memo->SetCurrentPosition(9);
    ASSERT_TRUE(waitUntil([&] {
        olm::eeStartAutoComplete(memo->EEHandle());
        return memo->IsAutoCompleteWindowShowing() && rows().contains(QStringLiteral("order_id")) &&
               !rows().contains(QStringLiteral("customers"));
    }));
    EXPECT_FALSE(rows().contains(QStringLiteral("SELECT")));
}

// A stored query names only its connection: its editor offers what the
// connection holds, on the user's own Ctrl+Space.
TEST_F(QueryNodeEditorTest, CtrlSpaceInAStoredQueryOffersTheTablesOfItsConnection)
{
    openDesigner(QStringLiteral("Monthly Sales"));
    host->EditQueryNode(nodeAt(dataSource, 0));
    ASSERT_TRUE(waitUntil([&] { return host->QueryView() && !host->QueryView()->IsLoading(); }));
    TChartsDataSourceQueryForm *view = host->QueryView();
    TQueryNodeEditorMemo *memo = view->FEEMemo;
    // The editor was given no schema by the test, so the holder must come from the stored node;
    // completion has nothing to offer before it is set and its names are fetched.
    ASSERT_TRUE(waitUntil([&] { return memo->ScopeHolderHandle() != nullptr && !memo->FetchIdentifiersThread(); }));
    const auto rows = [&] { return completionRows(memo); };
    const QString typed = QStringLiteral("SELECT * FROM mon");
    view->SetQueryText(typed);
    memo->SetCurrentPosition(typed.size());
    // Sends the key again on each look, since an early press may come before the names are ready
    // to be offered. The message prints the rows last shown if the table never turns up.
    ASSERT_TRUE(waitUntil([&] {
        QKeyEvent ctrlSpace(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(memo->EditingWindow(), &ctrlSpace);
        return memo->IsAutoCompleteWindowShowing() && rows().contains(QStringLiteral("monthly_sales"));
    })) << rows().join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(rows().contains(QStringLiteral("SELECT")));

    // Enter replaces the typed part with the selected name.
    const QString first = rows().front();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(memo->EditingWindow(), &enter);
    // "mon" must be gone and the chosen name must stand in its place. The exact comparison also
    // shows that none of the Ctrl+Space presses typed a space into the text.
    EXPECT_EQ(view->QueryText(), QStringLiteral("SELECT * FROM ") + first);
    EXPECT_FALSE(memo->IsAutoCompleteWindowShowing());
}

TEST_F(QueryNodeEditorTest, TheWorkspaceParametersAreListedFilteredInsertedAndCompleted)
{
    openDesigner();
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr);
    QTreeWidget *tree = view->FParameterTree->VTree();
    // Lists the rows the user can see: the filter is expected to hide rows, not remove them, so
    // hidden ones are skipped.
    const auto listed = [&] {
        QStringList names;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (!tree->topLevelItem(i)->isHidden())
                names.append(tree->topLevelItem(i)->text(0));
        return names;
    };
    ASSERT_TRUE(waitUntil([&] { return listed() == QStringList{QStringLiteral("Year")}; }));
    EXPECT_FALSE(view->FParameterTree->isHidden());
    // The placeholder text is asked of the core library and not written out here; the completion
    // keyword and the inserted text below must both equal it.
    const QString identifier = facade.chartsWorkspaceFormObtainParameterIdentifier(service, QStringLiteral("Year"));
    EXPECT_EQ(view->FEEMemo->AutoCompleteKeywords(TQueryNodeEditorMemo::ParameterKeywordList),
              QStringList{identifier});

    // The search box filters by name in any letter case.
    view->FParameterTree->TextFilter()->setText(QStringLiteral("ea"));
    // "ea" stands inside "Year", so a part of the name is enough and need not be its beginning.
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Year")});
    view->FParameterTree->TextFilter()->setText(QStringLiteral("month"));
    EXPECT_TRUE(listed().isEmpty());
    // Clears the filter so that the row is visible again for the double-click below.
    view->FParameterTree->TextFilter()->clear();

    // A double-click on the row puts the placeholder at the caret.
    view->SetQueryText(QStringLiteral("SELECT  AS y"));
    // Position 7 lies between the two spaces after SELECT, so the inserted placeholder has one
    // space on each side and the result needs no further spacing.
    view->FEEMemo->SetCurrentPosition(7);
    QTreeWidgetItem *row = tree->topLevelItem(0);
    row->setSelected(true);
    // Emits the tree's signal directly instead of sending mouse events, so the row's place on the
    // screen does not matter.
    emit tree->itemDoubleClicked(row, 0);
    EXPECT_EQ(view->QueryText(), QStringLiteral("SELECT ") + identifier + QStringLiteral(" AS y"));
}

#include "QueryNodeEditorTest.moc"

// Ctrl+F in the SQL editor opens the search bar with its options menu
// (Highlight All, Incremental Search, Match Case, Regular Expression,
// Whole Word), Enter finds in the editor, the searches are kept as recent
// ones, and Replace All tells how many it replaced.
TEST_F(QueryNodeEditorTest, TheEditorsSearchBarOffersItsOptionsRecentSearchesAndReplaceAll)
{
    openDesigner();
    TChartsDataSourceQueryForm *view = openNewQuery();
    ASSERT_NE(view, nullptr);
    // The positions used below: "cat" at 7 and 27, "Cat" at 34 inside the quotes, and "pets" at
    // 16.
    edit(view, QStringLiteral("SELECT cat FROM pets WHERE cat = 'Cat'"));
    designer->show();
    QApplication::setActiveWindow(designer);
    ASSERT_TRUE(waitUntil([&] { return view->isVisible(); })) << "the query window shows in the designer";
    QWidget *editor = view->FEEMemo->EditingWindow();
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    view->FEEMemo->setFocus();
    // Any focused widget will do here, as the key below is sent to whichever has the focus; the
    // message names the windows involved in case none gets it.
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != nullptr; }))
        << "window " << view->window()->metaObject()->className() << " active "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
    view->FEEMemo->SetCurrentPosition(0);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    TSearchBar2Frame *bar = view->FSearchBarFrame;
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible()) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    for (QAction *item : {bar->miHighlightAll, bar->miIncrementalSearch, bar->miMatchCase, bar->miRegex,
                          bar->miWholeWord})
        EXPECT_TRUE(item->isVisible()) << item->text().toStdString();
    // These two entries belong to searching data and columns, which have no meaning in a text
    // editor, so they must not be offered.
    EXPECT_FALSE(bar->miFindData->isVisible());
    EXPECT_FALSE(bar->miFindColumn->isVisible());

    struct Step {
        const char *name;
        const char *text;
        QAction *option; // checked for this step, unchecked after
        qint64 start;    // selection start of the match, -1 for none
    } const steps[] = {
        {"the first match", "cat", nullptr, 7},
        {"Enter again finds the next", "cat", nullptr, 27},
        {"Match Case finds only the capital", "Cat", bar->miMatchCase, 34},
        {"Whole Word skips a part of a word", "pet", bar->miWholeWord, -1},
        {"a regular expression", "p.ts", bar->miRegex, 16},
    };
    // The steps build on each other: each search goes on from the match the one before selected,
    // so their order matters. The second finds 27 only because the first stopped at 7, and the
    // last finds 16 although the selection stood at 34, so the search has to start over from the
    // top.
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        if (step.option)
            step.option->setChecked(true);
        QLineEdit *box = bar->cbFind->lineEdit();
        // Selecting the old text makes the typed keys replace it instead of adding to it.
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(step.text));
        QTest::keyClick(box, Qt::Key_Return);
        if (step.start >= 0) {
            EXPECT_EQ(view->FEEMemo->GetSelectionStart(0), step.start);
            EXPECT_TRUE(bar->laWarning->text().isEmpty());
        } else {
            // A step without a match checks only the warning; "pet" occurs solely as part of
            // "pets", which Whole Word must refuse.
            EXPECT_EQ(bar->laWarning->text(), QStringLiteral("Phrase not found"));
        }
        if (step.option)
            step.option->setChecked(false);
    }

    // Closed and opened again, the box offers the searches made.
    QTest::keyClick(bar->cbFind->lineEdit(), Qt::Key_Escape);
    // Escape pressed in the find box closes the search bar alone; the query editor stays open and
    // is used again below.
    EXPECT_FALSE(bar->isVisible());
    view->FEEMemo->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar->isVisible());
    auto *recent = qobject_cast<TSearchComboBox *>(bar->cbFind);
    ASSERT_NE(recent, nullptr) << "the find box keeps recent searches";
    // findText gives -1 for a text that is not in the list, so these two lines check that a plain
    // search and a regular expression were both remembered.
    EXPECT_NE(recent->findText(QStringLiteral("cat")), -1);
    EXPECT_NE(recent->findText(QStringLiteral("p.ts")), -1);

    // Replace All in the editor, with the count.
    QTest::mouseClick(bar->ckReplace, Qt::LeftButton);
    // The replacement box appears only after the click on the replace option, and it must be
    // visible before keys are sent to it.
    ASSERT_TRUE(bar->edReplace->isVisible());
    bar->cbFind->lineEdit()->selectAll();
    QTest::keyClicks(bar->cbFind->lineEdit(), QStringLiteral("cat"));
    QTest::keyClicks(bar->edReplace, QStringLiteral("dog"));
    QTest::mouseClick(bar->btReplaceAll, Qt::LeftButton);
    // All three places count, "cat" at 7 and 27 and "Cat" at 34, because Match Case was unchecked
    // after its step; had it stayed on, the count would be 2 and the quoted word would remain.
    EXPECT_EQ(bar->laMessage->text(), QStringLiteral("Replaced 3;"));
    EXPECT_EQ(view->QueryText(), QStringLiteral("SELECT dog FROM pets WHERE dog = 'dog'"));
}
