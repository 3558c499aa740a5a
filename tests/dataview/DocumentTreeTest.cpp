// The editable document tree over libkor's tree of one row: the pool of
// row panels, selection, editing rules, Tab walking, the editing commands,
// find and replace, and saving.
#include "DataEditFrameFixture.h"

#include "DeadCommandJudge.h"
#include "ExEditor.h"
#include "SearchBar2Frame.h"
#include "SearchBar2HandlerForMemoAndTreeView.h"
#include "SearchComboBox.h"
#include "TreeViewEditor.h"
#include "TreeViewVirtualNestedListFrame.h"
#include "TreeViewVirtualNestedListRow.h"

#include <QApplication>
#include <QClipboard>
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QPushButton>
#include <QImage>
#include <QPointer>
#include <QTableView>
#include <QTimeEdit>
#include <QCalendarWidget>
#include <QToolButton>
#include <QContextMenuEvent>
#include <QTimer>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// Shows one row of a result as an editable tree and keeps the three things a test works with: the
// result, the core library's tree of its row 0, and the view over that tree. Many tests look at
// both sides, the nodes of the list and the core tree behind their NodeHandle, because an edit has
// to reach both.
class DocumentTreeTest : public DataEditFrameTest {
protected:
    // The view goes first because its nodes hold handles into the core tree, which is freed next.
    // The base fixture is torn down last. A test that never called show has null in both members,
    // and that is fine here.
    void TearDown() override
    {
        delete view;
        view = nullptr;
        if (tree)
            CoreFacade->freeDatasetTree(tree);
        tree = nullptr;
        DataEditFrameTest::TearDown();
    }

    // Shows row 0 of a MongoDB-like result with the given columns and cells.
    TTreeViewVirtualNestedList *show(const std::vector<KorFixtureColumn> &columns, const std::vector<const char *> &cells,
                                     bool readOnly = false, int height = 400)
    {
        // The result is kept in a member because tests save the tree back into it and read it
        // again. Calling show twice in one test would lose the first tree and view, since nothing
        // is released here.
        dataset = resultSet(ccMONGODB, columns, cells);
        tree = CoreFacade->constructDatasetTreeFromRow(dataset, 0);
        view = new TTreeViewVirtualNestedListFrame(nullptr);
        view->resize(600, height);
        view->show();
        view->PrepareShow(nullptr, tree, 0, drsUnchange, readOnly);
        // PrepareShow is given the tree and the row number but not the result, so the list gets
        // that handle separately.
        view->List()->DatasetHandle = dataset;
        return view->List();
    }
    // The root then has two children: index 0 is _id and index 1 is the document under test. That
    // is why the tests start from child(list->Root(), 1).
    TTreeViewVirtualNestedList *showDocument(const char *json, bool readOnly = false, int height = 400)
    {
        return show({{"_id", DatasetFieldTypeString, 24, 1}, {"doc", DatasetFieldTypeString, 100000, 1}},
                    {"65a000000000000000000001", json}, readOnly, height);
    }
    // The cast is not checked: it relies on the list's nodes being of the tree view's own class.
    // The index must exist, so tests check the child count first where it may vary.
    static TTreeViewVirtualNestedListDataNode *child(TVirtualNestedListDataNode *node, int index)
    {
        return static_cast<TTreeViewVirtualNestedListDataNode *>(node->GetChildNodeAtIndex(index));
    }

    void *dataset = nullptr;
    // Owned by the fixture and freed in TearDown, not by the view.
    void *tree = nullptr;
    TTreeViewVirtualNestedListFrame *view = nullptr;
};

TEST_F(DocumentTreeTest, OnlyTheVisibleBandHasPanelsAndScrollingReusesThem)
{
    // Builds "[0,1,2,...,9999]"; the comma goes before each number except the first.
    std::string json = "[";
    for (int i = 0; i < 10000; ++i)
        json += (i ? "," : "") + std::to_string(i);
    json += "]";
    auto *list = showDocument(json.c_str(), false, 300);
    auto *doc = child(list->Root(), 1);
    ASSERT_EQ(doc->ChildNodesCount(), 10000);
    // A collapsed document has no rows for its children, so the 10000 lines come into being here.
    list->ExpandDataNode(doc, false);
    ASSERT_GT(list->RowInfos().size(), 10000);
    // Panels may exist up to 100 scaled pixels above and below the viewport. The count is bounded
    // by that band divided by a row height of 18, plus one row cut off at either end. Unscaled and
    // with a viewport 300 high, that is 500 / 18 = 27, plus 2, so at most 29 panels for more than
    // 10000 lines.
    auto checkBand = [&] {
        const int pos = list->verticalScrollBar()->value();
        const int band = list->viewport()->height() + 2 * list->Scale(100);
        for (auto *row : list->DisplayRows()) {
            EXPECT_GE(row->RowInfo->Bottom(), pos - list->Scale(100));
            EXPECT_LE(row->RowInfo->Top(), pos + list->viewport()->height() + list->Scale(100));
        }
        EXPECT_LE(list->DisplayRows().size(), band / list->Scale(18) + 2);
        // Each row must know its own position in the list. A sample of every 997th row is enough
        // and keeps the check quick.
        for (int i = 0; i < list->RowInfos().size(); i += 997)
            EXPECT_EQ(list->RowInfos()[i]->RowIndex, i);
    };
    checkBand();
    // A band away from the top holds the most lines; from then on scrolling
    // rebinds the same panels.
    list->UpdateDisplayRows(true, 5000);
    checkBand();
    // The pool counts the panels on show together with those kept for reuse, as scrolling moves
    // panels between the two.
    const int pool = list->DisplayRows().size() + list->CachedRowCount();
    // The jumps go far down, back to the top, to the very end and to the middle. Targets beyond
    // the scroll range are cut to its maximum.
    for (int target : {120000, 3, list->verticalScrollBar()->maximum(), 60000}) {
        list->UpdateDisplayRows(true, std::min(target, list->verticalScrollBar()->maximum()));
        checkBand();
    }
    // One panel more than before is allowed; growth with each jump would mean that scrolling
    // creates panels instead of binding old ones again.
    EXPECT_LE(list->DisplayRows().size() + list->CachedRowCount(), pool + 1);
}

TEST_F(DocumentTreeTest, SelectionFollowsShiftCtrlAndRightClicks)
{
    auto *list = show({{"a", DatasetFieldTypeString, 10, 1},
                       {"b", DatasetFieldTypeString, 10, 1},
                       {"c", DatasetFieldTypeString, 10, 1},
                       {"d", DatasetFieldTypeString, 10, 1},
                       {"e", DatasetFieldTypeString, 10, 1}},
                      {"1", "2", "3", "4", "5"});
    // The steps build on each other: each one starts from the selection the step before it left
    // behind, so their order matters.
    struct Step {
        int row;
        Qt::MouseButton button;
        Qt::KeyboardModifiers shift;
        QList<int> selected;
        const char *why;
    };
    const Step steps[] = {
        {1, Qt::LeftButton, Qt::NoModifier, {1}, "a plain click selects one row"},
        {3, Qt::LeftButton, Qt::ShiftModifier, {1, 2, 3}, "Shift extends from the anchor"},
        {2, Qt::RightButton, Qt::NoModifier, {1, 2, 3}, "a right click inside the selection keeps it"},
        {0, Qt::LeftButton, Qt::ControlModifier, {1, 2, 3, 0}, "Ctrl adds a row"},
        {2, Qt::LeftButton, Qt::ControlModifier, {1, 3, 0}, "Ctrl on a selected row drops it"},
        {4, Qt::RightButton, Qt::NoModifier, {4}, "a right click outside selects only that row"},
    };
    // A press on the row as it shows in the list, as the user makes it.
    const auto press = [&](int row, Qt::MouseButton button, Qt::KeyboardModifiers shift) {
        // A row outside the visible band has no panel, and the answer is null. A failing ASSERT
        // leaves this lambda but not the test.
        TVirtualNestedListRow *shown = list->ObtainDisplayRow(list->RowAt(row));
        ASSERT_NE(shown, nullptr) << "row " << row << " is not shown";
        QTest::mouseClick(shown, button, shift);
    };
    for (const Step &s : steps) {
        press(s.row, s.button, s.shift);
        // Both lists are sorted first, so the order in which rows were added to the selection does
        // not count.
        QList<int> got = list->SelectedRowIndexes();
        std::sort(got.begin(), got.end());
        QList<int> want = s.selected;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << s.why;
    }
    // Deleting the current row makes the row now at its place current.
    press(2, Qt::LeftButton, Qt::NoModifier);
    // Rows 0 to 4 are a to e. Deleting c at row 2 moves d up to that row, and d becomes both the
    // current and the selected one.
    ASSERT_TRUE(list->DeleteSelectedDataNodes());
    EXPECT_EQ(list->MouseDownRowIndex(), 2);
    EXPECT_EQ(list->SelectedRowIndexes(), QList<int>{2});
    EXPECT_EQ(list->RowAt(2)->Node()->Key(), "d");
    // The core tree has lost the field too: five children became four.
    EXPECT_EQ(CoreFacade->obtainChildNodesCountFromDatasetNode(tree), 4);
}

TEST_F(DocumentTreeTest, EditingRulesOfKeysAndValues)
{
    // The first three names differ by case or by a leading blank, to show that just the exact name
    // "_id" at the top level is locked.
    auto *list = show({{"_id", DatasetFieldTypeString, 24, 1},
                       {"_ID", DatasetFieldTypeString, 10, 1},
                       {" _id", DatasetFieldTypeString, 10, 1},
                       {"doc", DatasetFieldTypeString, 100, 1}},
                      {"x1", "x2", "x3", R"({"_id":5,"arr":[1,true,null,{"q":1}],"n":null})"});
    // A node has a row only while its parents are expanded, and the cases below reach down into
    // the array, so the whole tree is opened first.
    list->ExpandDataNode(nullptr, true);
    auto *root = list->Root();
    auto *doc = child(root, 3);
    auto *arr = child(doc, 1);
    struct Case {
        TTreeViewVirtualNestedListDataNode *node;
        bool key, value, deletable;
        const char *why;
    } cases[] = {
        {child(root, 0), false, false, false, "the document's own _id"},
        {child(root, 1), true, true, true, "_ID is not the identifier"},
        {child(root, 2), true, true, true, "a leading blank is not the identifier"},
        {child(doc, 0), true, true, true, "_id one level deeper"},
        {child(arr, 0), false, true, true, "array elements keep their index as key"},
        {child(arr, 1), false, true, true, "a Boolean value is typed in place"},
        {child(arr, 2), false, false, true, "Null is not typed in place"},
        {child(arr, 3), false, false, true, "a Document is not typed in place"},
    };
    for (const Case &c : cases) {
        auto *row = list->DataRowOf(c.node);
        ASSERT_NE(row, nullptr) << c.why;
        EXPECT_EQ(row->CanEditKey(), c.key) << c.why;
        EXPECT_EQ(row->CanEditValue(), c.value) << c.why;
        EXPECT_EQ(row->CanDeleteRow(), c.deletable) << c.why;
    }
    // The editable types, the rest stays out of the in-place editor.
    for (int type = 0; type < int(TCMDatasetValueTypeCount); ++type) {
        // The loop runs through the type values below the count, so the listed ones must be
        // accepted and the rest refused.
        const bool editable = QList<int>{0, 1, 2, 7, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 26}.contains(type);
        EXPECT_EQ(IsValueTypeEditable(TCMDatasetValueType(type)), editable) << type;
    }
    // What a selection of several rows allows.
    list->SelectRowInfos({list->DataRowOf(child(root, 1)), list->DataRowOf(doc)});
    EXPECT_FALSE(list->CanUpdateSelectedNodes()) << "a container among several values";
    EXPECT_TRUE(list->CanDeleteSelectedNodes());
    // A selection is judged as a whole: the second row could be changed and deleted alone, but
    // with the locked _id beside it neither is allowed.
    list->SelectRowInfos({list->DataRowOf(child(root, 0)), list->DataRowOf(child(root, 1))});
    EXPECT_FALSE(list->CanUpdateSelectedNodes()) << "the existing _id among them";
    EXPECT_FALSE(list->CanDeleteSelectedNodes());
    // SetNull must not change the part of the selection that would be editable either: the _ID
    // field keeps its String type.
    list->SetNull();
    EXPECT_EQ(child(root, 1)->ValueType(), DatasetValueTypeString) << "nothing changes";
    // A key added by the user named "_id" is editable as any other.
    auto *added = new TTreeViewVirtualNestedListDataNode;
    // The lock belongs to the _id that came with the document, not to the name: this node gets the
    // same key and stays editable.
    root->AddChildNode(added);
    added->SetKey(QStringLiteral("_id"));
    EXPECT_TRUE(added->CanEditKey());
}

// The type menu opens on a field with Space, as the user opens it, and
// each of its entries, run by the dead-command judge, changes the field's
// type: none is offered without acting on the field it was opened for.
TEST_F(DocumentTreeTest, EveryEntryOfTheTypeMenuOpenedWithSpaceRetypesTheField)
{
    auto *list = showDocument(R"({"v":"7"})");
    list->ExpandDataNode(nullptr, true);
    auto *field = child(child(list->Root(), 1), 0);
    ASSERT_EQ(field->Key(), QStringLiteral("v"));
    QMenu *menu = list->TypeMenu();
    // The click makes the field current and Space opens the menu for it. The popup is closed again
    // because the judge runs the entries of the menu object itself; opening it was needed to
    // prepare the menu for this field.
    const auto open = [&] {
        QTest::mouseClick(list->ObtainDisplayRow(list->DataRowOf(field)), Qt::LeftButton);
        QTest::keyClick(list, Qt::Key_Space);
        QApplication::processEvents();
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    };
    open();
    // An entry counts as acting when the text made of the field's type and value differs after it
    // ran. Restore opens the menu on the field again, so that further entries find the same
    // starting point.
    const deadcommands::CommandFindings findings = deadcommands::judgeCommands(
        menu, {},
        {.RunCommands = true,
         .RunUnnamedEntries = true,
         .Seams = [field] { return field->ValueTypeString() + QLatin1Char('|') + field->Value(); },
         .Restore = open});
    EXPECT_TRUE(findings.Dead.isEmpty()) << findings.Dead.join(QStringLiteral("\n")).toStdString();
    // An entry the judge could not run is listed apart from the dead ones, so both lists must be
    // empty before the count below means anything.
    EXPECT_TRUE(findings.NotRun.isEmpty()) << findings.NotRun.join(QStringLiteral("\n")).toStdString();
    // The fixed count makes the test fail when the menu gains or loses an entry.
    EXPECT_EQ(findings.Acting.size(), 21) << findings.Acting.join(QStringLiteral("\n")).toStdString();
}

TEST_F(DocumentTreeTest, PathsOfKeysHoldingDotsDoNotCollide)
{
    // Joining keys with plain dots would give "a.b" for both fields: the one whose key is "a.b"
    // and the b inside a. The paths must differ, and each must lead back to its own node.
    auto *list = showDocument(R"({"a.b":1,"a":{"b":2}})");
    auto *doc = child(list->Root(), 1);
    EXPECT_NE(child(doc, 0)->NodePath(), child(child(doc, 1), 0)->NodePath());
    list->SelectDataRowByNodePath(child(doc, 0)->NodePath());
    EXPECT_EQ(list->SelectedDataNode(), child(doc, 0));
    list->SelectDataRowByNodePath(child(child(doc, 1), 0)->NodePath());
    EXPECT_EQ(list->SelectedDataNode(), child(child(doc, 1), 0));
}

TEST_F(DocumentTreeTest, TabWalksCellsAddsAFieldAndRemovesAnUntouchedOne)
{
    auto *list = show({{"name", DatasetFieldTypeString, 10, 1}, {"doc", DatasetFieldTypeString, 100, 1}},
                      {"x", R"({})"});
    auto *doc = child(list->Root(), 1);
    // The document has no fields yet, but it has to be expanded for Tab to step into it.
    list->ExpandDataNode(doc, false);
    // Shift+Tab from the first key of the document does nothing.
    list->BeginEdit(list->RowAt(0), tpKey);
    list->TabBackward();
    EXPECT_EQ(list->EditingRowInfo(), list->RowAt(0));
    EXPECT_EQ(list->EditingRowPosition(), tpKey);
    // Tab from the value of the empty, expanded container adds its first field.
    list->EndEdit();
    // A Document has no value that can be typed in place, so a single Tab leads from its key
    // straight to the new field.
    list->BeginEdit(list->DataRowOf(doc), tpKey);
    list->TabForward();
    ASSERT_EQ(doc->ChildNodesCount(), 1);
    auto *field = child(doc, 0);
    EXPECT_EQ(list->EditingRowInfo(), list->DataRowOf(field));
    EXPECT_EQ(list->EditingRowPosition(), tpKey);
    // Setting the memo's text takes the place of typing. The checks on NodeHandle further down
    // show that both texts reached the core tree.
    list->Editor()->Memo()->setPlainText(QStringLiteral("name"));
    list->TabForward();
    EXPECT_EQ(list->EditingRowPosition(), tpValue);
    list->Editor()->Memo()->setPlainText(QStringLiteral("Ann"));
    list->TabForward(); // past the last value: a second field
    ASSERT_EQ(doc->ChildNodesCount(), 2);
    EXPECT_EQ(CoreFacade->obtainKeyFromDatasetNode(field->NodeHandle), "name");
    EXPECT_EQ(CoreFacade->obtainDisplayValueFromDatasetNode(field->NodeHandle), "Ann");
    // Tabbing through the new field untouched removes it again; as the
    // document is the row's last field, a value is added one level up.
    list->TabForward();
    // The first Tab went from the new field's key to its value, and this one leaves the field. As
    // both were left empty, the field goes from the list and from the core tree alike.
    list->TabForward();
    EXPECT_EQ(doc->ChildNodesCount(), 1);
    EXPECT_EQ(CoreFacade->obtainChildNodesCountFromDatasetNode(doc->NodeHandle), 1);
    // The row had name and doc; the third child is the value added after them, and the editor is
    // now on it.
    ASSERT_EQ(list->Root()->ChildNodesCount(), 3);
    EXPECT_EQ(list->EditingRowInfo(), list->DataRowOf(child(list->Root(), 2)));
}

TEST_F(DocumentTreeTest, EscapePutsBackTheOpeningTextAndChangesNothing)
{
    auto *list = showDocument(R"({"k":"old"})");
    auto *doc = child(list->Root(), 1);
    list->ExpandDataNode(doc, false);
    auto *row = list->DataRowOf(child(doc, 0));
    list->BeginEdit(row, tpValue);
    // Inserted text replaces a selection, so getting "new" and not a mixture with "old" shows that
    // the editor opens with its text selected.
    list->Editor()->Memo()->insertPlainText(QStringLiteral("new"));
    // The core tree holds the new text while the edit is still going on. Escape therefore cannot
    // just close the editor; it has to write the old text back.
    EXPECT_EQ(CoreFacade->obtainDisplayValueFromDatasetNode(child(doc, 0)->NodeHandle), "new");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(list->Editor()->Memo(), &escape);
    EXPECT_EQ(list->EditingRowInfo(), nullptr);
    EXPECT_EQ(child(doc, 0)->Value(), "old");
    EXPECT_EQ(CoreFacade->obtainDisplayValueFromDatasetNode(child(doc, 0)->NodeHandle), "old");
    // Going back to the opening text must also leave no sign of a change, or an untouched document
    // would be saved.
    EXPECT_FALSE(list->NestedListChanged());
    EXPECT_FALSE(child(doc, 0)->ValueModified);
}

TEST_F(DocumentTreeTest, SetNullOnADocumentAsksAndNoKeepsItsFields)
{
    auto *list = showDocument(R"({"a":1,"b":2})");
    auto *doc = child(list->Root(), 1);
    list->SetCurrentRowInfo(list->DataRowOf(doc));
    QStringList asked;
    bool yes = false;
    // The answer is read from yes through a reference, so the same callback refuses the first time
    // and agrees the second. It adds two texts per question, so a size of 2 means the user was
    // asked once.
    list->OnConfirm = [&](const QString &caption, const QString &message) {
        asked << caption << message;
        return yes;
    };
    list->SetNull();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], "Change Type");
    EXPECT_TRUE(asked[1].startsWith("Change from Document type"));
    // After a No, the nodes, the core tree and the changed flag must all be as before.
    EXPECT_EQ(doc->ChildNodesCount(), 2);
    EXPECT_EQ(CoreFacade->obtainChildNodesCountFromDatasetNode(doc->NodeHandle), 2);
    EXPECT_FALSE(list->NestedListChanged());
    yes = true;
    list->SetNull();
    EXPECT_EQ(doc->ChildNodesCount(), 0);
    EXPECT_EQ(doc->ValueType(), DatasetValueTypeNull);
    EXPECT_EQ(CoreFacade->obtainValueTypeFromDatasetNode(doc->NodeHandle), DatasetValueTypeNull);
    EXPECT_TRUE(list->NestedListChanged());
}

TEST_F(DocumentTreeTest, CopyJoinsSelectedValuesAndWritesContainersAsShellText)
{
    auto *list = showDocument(R"({"a":"x","b":2,"c":true,"d":{"e":1}})");
    auto *doc = child(list->Root(), 1);
    list->ExpandDataNode(doc, false);
    QList<TVirtualNestedListRowInfo *> rows;
    for (int i = 0; i < 3; ++i)
        rows << list->DataRowOf(child(doc, i));
    list->SelectRowInfos(rows);
    list->Copy();
    // The values are joined with a carriage return and line feed, with no line break after the
    // last one.
    EXPECT_EQ(QApplication::clipboard()->text(), "x\r\n2\r\ntrue");
    // The document d is copied alone now, and the clipboard must hold exactly the shell text the
    // core library writes for that node.
    list->SetCurrentRowInfo(list->DataRowOf(child(doc, 3)));
    list->Copy();
    EXPECT_EQ(QApplication::clipboard()->text(),
              CoreFacade->obtainDatasetNodeShellString(dataset, child(doc, 3)->NodeHandle));
    EXPECT_TRUE(QApplication::clipboard()->text().contains("e"));
}

TEST_F(DocumentTreeTest, ReplaceAllSkipsTheIdentifierAndCancelRestoresTheOthers)
{
    auto *list = show({{"_id", DatasetFieldTypeString, 24, 1},
                       {"id_code", DatasetFieldTypeString, 10, 1},
                       {"v", DatasetFieldTypeString, 100, 1}},
                      {"abc", "p", R"({"w":"idle"})"});
    STTreeViewReplaceResultInfo result;
    list->ReplaceText(QStringLiteral("id"), QStringLiteral("ID"), true, false, false, true, result);
    // Two keys contain "id": _id and id_code. The identifier is counted as a match but keeps its
    // name, hence 2 matched and 1 replaced. The value "idle" is not counted because this run
    // leaves values out.
    EXPECT_EQ(result.MatchedCount, 2);
    EXPECT_EQ(result.ReplacedCount, 1);
    EXPECT_EQ(child(list->Root(), 0)->Key(), "_id");
    EXPECT_EQ(child(list->Root(), 1)->Key(), "ID_code");
    // Values too: the nested value is found inside its collapsed document.
    list->ReplaceDone(false);
    list->ReplaceText(QStringLiteral("id"), QStringLiteral("--"), true, true, false, true, result);
    auto *w = child(child(list->Root(), 2), 0);
    // The match is replaced inside the text, not the text as a whole: "idle" becomes "--le".
    EXPECT_EQ(w->Value(), "--le");
    EXPECT_TRUE(child(list->Root(), 2)->Expanded());
    // An edit after the replace-all survives its cancel; the rest goes back.
    w->SetValue(QStringLiteral("mine"));
    // This takes the value out of what the cancel restores; without it the cancel would undo the
    // user's own edit along with the replacement.
    list->ClearReplacedPosition(w, tpValue);
    list->ReplaceDone(true);
    EXPECT_EQ(w->Value(), "mine");
    // The first replace-all was closed with ReplaceDone(false), which made it final, so the cancel
    // of the second run goes back to "ID_code" and not to "id_code".
    EXPECT_EQ(child(list->Root(), 1)->Key(), "ID_code");
    EXPECT_EQ(CoreFacade->obtainDisplayValueFromDatasetNode(w->NodeHandle), "mine");
}

TEST_F(DocumentTreeTest, FindWrapsAndNeverMatchesArrayIndexes)
{
    // Three places could match "1": the value 10, the index 1 of the element 20, and the key "x1".
    // The index is made by the list and is not text of the document, so the second hit has to be
    // "x1".
    auto *list = show({{"doc", DatasetFieldTypeString, 100, 1}}, {R"({"t":[10,20],"x1":"y"})"});
    auto *doc = child(list->Root(), 0);
    ASSERT_TRUE(list->FindText(QStringLiteral("1"), true, true, true, true, false, false));
    // The found row is read only after FindText answered true; after a failed search it is null,
    // as the end of the test checks.
    auto *found = static_cast<TTreeViewVirtualNestedListRowInfo *>(list->CurrentFoundRowInfo());
    EXPECT_EQ(found->Node()->Value(), "10");
    EXPECT_EQ(list->CurrentFoundRowPosition(), tpValue);
    ASSERT_TRUE(list->FindText(QStringLiteral("1"), true, false, true, true, false, false));
    found = static_cast<TTreeViewVirtualNestedListRowInfo *>(list->CurrentFoundRowInfo());
    EXPECT_EQ(found->Node(), child(doc, 1));
    EXPECT_EQ(list->CurrentFoundRowPosition(), tpKey);
    // The panel marks the matching cell, not the other one.
    auto *panel = static_cast<TTreeViewVirtualNestedListRow *>(list->ObtainDisplayRow(found));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->KeyCell()->MarkColor, list->palette().color(QPalette::Active, QPalette::Highlight));
    // An invalid colour means the cell is not marked.
    EXPECT_FALSE(panel->ValueCell()->MarkColor.isValid());
    ASSERT_TRUE(list->FindText(QStringLiteral("1"), true, false, true, true, false, false));
    found = static_cast<TTreeViewVirtualNestedListRowInfo *>(list->CurrentFoundRowInfo());
    EXPECT_EQ(found->Node()->Value(), "10") << "the search wraps";
    EXPECT_FALSE(list->FindText(QStringLiteral("nowhere"), true, false, true, true, false, false));
    // A search without a hit also clears the row found before, so no stale mark or position is
    // left.
    EXPECT_EQ(list->CurrentFoundRowInfo(), nullptr);
}

TEST_F(DocumentTreeTest, SavingWithoutAHandlerKeepsTheChanges)
{
    auto *list = showDocument(R"({"k":1})");
    EXPECT_TRUE(list->SaveListData()) << "nothing changed, nothing to save";
    child(child(list->Root(), 1), 0)->SetValue(QStringLiteral("2"));
    // The value was changed on the node directly, so the list has to be told before it counts as
    // changed and asks its handler to save.
    list->DoTreeViewChange();
    list->TreeViewOnSave = nullptr;
    // With no one to take the data the save must fail and keep the changed flag; answering true
    // here would lose the edit.
    EXPECT_FALSE(list->SaveListData());
    EXPECT_TRUE(list->NestedListChanged());
    int calls = 0;
    // Counts its calls and always answers true, since the counter is at least 1 by then.
    list->TreeViewOnSave = [&](QObject *, int, void *&) { return ++calls > 0; };
    EXPECT_TRUE(list->SaveListData());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(list->NestedListChanged());
}

// A top-level name that another field of the document holds is refused on
// saving: the node shows the field's stored name again, not the refused
// one.
TEST_F(DocumentTreeTest, ARefusedRenameShowsTheStoredNameAgain)
{
    auto *list = showDocument(R"({"k":1})");
    // Saves the way a host does: the core library writes the tree into the row and, when it
    // refuses a field, gives back the node at fault through errorNode.
    list->TreeViewOnSave = [&](QObject *, int row, void *&errorNode) {
        return CoreFacade->saveDatasetTreeToRow(dataset, row, tree, errorNode);
    };
    TTreeViewVirtualNestedListDataNode *doc = child(list->Root(), 1);
    ASSERT_EQ(doc->Key(), QStringLiteral("doc"));
    // Field 0 of the same row is already called _id, so this rename clashes with it.
    doc->SetKey(QStringLiteral("_id"));
    list->DoTreeViewChange();
    EXPECT_FALSE(list->SaveListData());
    EXPECT_EQ(doc->Key(), QStringLiteral("doc"));
    EXPECT_EQ(CoreFacade->obtainKeyFromDatasetNode(doc->NodeHandle), QStringLiteral("doc"));
    // The refused save leaves the list marked as changed.
    EXPECT_TRUE(list->NestedListChanged());
}

// A top-level field typed into a document that no document of the result
// has yet is saved into it: the result gains the field, and the document's
// tree read again shows it.
TEST_F(DocumentTreeTest, ANewTopLevelFieldIsSavedIntoTheDocument)
{
    auto *list = showDocument(R"({"k":1})");
    list->TreeViewOnSave = [&](QObject *, int row, void *&errorNode) {
        return CoreFacade->saveDatasetTreeToRow(dataset, row, tree, errorNode);
    };
    const int fields = list->Root()->ChildNodesCount();
    // With the index -1 the field is added at the end, so it is found at index fields below.
    // Inserting opens the editor, which is closed before key and value are set on the node.
    list->InsertChildDataNode(list->Root(), -1, false);
    list->EndEdit();
    ASSERT_EQ(list->Root()->ChildNodesCount(), fields + 1);
    TTreeViewVirtualNestedListDataNode *added = child(list->Root(), fields);
    added->SetKey(QStringLiteral("tier"));
    added->SetValue(QStringLiteral("gold"));
    list->DoTreeViewChange();
    ASSERT_TRUE(list->SaveListData());
    EXPECT_FALSE(list->NestedListChanged());

    // A second tree, read from the row itself, shows what was really saved. It belongs to the
    // test, not to the fixture, and is freed at the end.
    void *again = CoreFacade->constructDatasetTreeFromRow(dataset, 0);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(CoreFacade->obtainChildNodesCountFromDatasetNode(again), fields + 1);
    void *field = CoreFacade->obtainChildNodeFromDatasetNode(again, fields);
    EXPECT_EQ(CoreFacade->obtainKeyFromDatasetNode(field), QStringLiteral("tier"));
    EXPECT_EQ(CoreFacade->obtainDisplayValueFromDatasetNode(field), QStringLiteral("gold"));
    CoreFacade->freeDatasetTree(again);
}

TEST_F(DocumentTreeTest, AValueWrittenBackIsReadWithinItsSize)
{
    auto *list = showDocument(R"({"k":"a"})");
    auto *doc = child(list->Root(), 1);
    list->ExpandDataNode(doc, false);
    list->SetCurrentRowInfo(list->DataRowOf(child(doc, 0)));
    // Four bytes without a closing zero, of which two are handed over. Reading up to a terminator
    // would run past the array, so the length given has to decide, and the value is "ab".
    const char bytes[] = {'a', 'b', 'c', 'd'};
    list->SetBackTreeViewValueData(bytes, 2);
    EXPECT_EQ(child(doc, 0)->Value(), "ab");
    EXPECT_TRUE(child(doc, 0)->ValueModified);
}

TEST_F(DocumentTreeTest, TheSearchBarReplacesAllPendingUntilCancelled)
{
    auto *list = show({{"_id", DatasetFieldTypeString, 24, 1},
                       {"id_code", DatasetFieldTypeString, 10, 1},
                       {"v", DatasetFieldTypeString, 100, 1}},
                      {"abc", "p", "q"});
    // The bar is declared before the handler that points to it, so it is destroyed after the
    // handler.
    TSearchBar2Frame bar;
    TSearchBar2HandlerForMemoAndTreeView handler(&bar);
    handler.TreeViewFrame = view;
    bar.UpdateSearchBarHandler(&handler);
    EXPECT_TRUE(handler.AllowReplace());
    // Keys only: "Find Value" off, "Find Field" on.
    bar.miFindData->setChecked(false);
    bar.miFindColumn->setChecked(true);
    handler.ShowReplace();
    bar.cbFind->setEditText(QStringLiteral("id"));
    bar.edReplace->setText(QStringLiteral("ID"));
    handler.Replace(true);
    // Both _id and id_code match, but the identifier cannot be renamed: two matches, one
    // replacement.
    EXPECT_EQ(bar.laMessage->text(), "Matched 2, Replaced 1");
    EXPECT_TRUE(handler.ReplaceAllMode());
    EXPECT_EQ(child(list->Root(), 1)->Key(), "ID_code");
    // Until now the replacement was pending; the cancel gives id_code its old key back and ends
    // the replace-all mode.
    handler.Cancel(true);
    EXPECT_FALSE(handler.ReplaceAllMode());
    EXPECT_EQ(child(list->Root(), 1)->Key(), "id_code");
    EXPECT_EQ(child(list->Root(), 0)->Key(), "_id");

    // With neither check mark both keys and values are searched.
    bar.miFindData->setChecked(false);
    bar.miFindColumn->setChecked(false);
    // The letter "q" stands just in the value of v and in no key, so a hit on a value proves that
    // values are searched with "Find Value" switched off.
    bar.cbFind->setEditText(QStringLiteral("q"));
    handler.SearchNext();
    EXPECT_EQ(list->CurrentFoundRowPosition(), tpValue);
}

// The bar lives in a narrow window under the tree: Replace All with its
// count, then a narrower window; the bar never grows past its window.
TEST_F(DocumentTreeTest, TheSearchBarStaysInsideANarrowWindow)
{
    show({{"_id", DatasetFieldTypeString, 24, 1}, {"city", DatasetFieldTypeString, 10, 1}},
         {"65a000000000000000000001", "Oslo"});
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    // The host becomes the view's parent and would delete it with its other children. The view
    // still belongs to the fixture, so it is taken out again at the end of the test.
    view->setParent(&host);
    layout->addWidget(view, 1);
    auto *bar = new TSearchBar2Frame(&host);
    layout->addWidget(bar);
    // The handler is destroyed before the host, which owns the bar the handler points to.
    TSearchBar2HandlerForMemoAndTreeView handler(bar);
    handler.TreeViewFrame = view;
    bar->UpdateSearchBarHandler(&handler);
    host.resize(800, 300);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    handler.ShowFind();
    QTest::mouseClick(bar->ckReplace, Qt::LeftButton);
    ASSERT_TRUE(handler.ShowingReplace());
    bar->cbFind->setEditText(QStringLiteral("Oslo"));
    bar->edReplace->setText(QStringLiteral("Lima"));
    // Replace All is pressed as a button here, so it has to be enabled first; searching for the
    // text is what the test does before checking that.
    handler.SearchNext();
    ASSERT_TRUE(bar->btReplaceAll->isEnabled());
    bar->btReplaceAll->click();
    ASSERT_EQ(bar->laMessage->text(), QStringLiteral("Matched 1, Replaced 1"));
    QTest::qWait(20);
    EXPECT_TRUE(bar->laMessage->isVisible());
    EXPECT_GE(bar->laMessage->width(), bar->laMessage->sizeHint().width()) << "a wide window shows the whole count";
    // A window with a layout cannot be made smaller than its contents allow. If the count or the
    // buttons asked for more than 240 pixels, the host would stay wider than the width set, and
    // the first check would fail.
    for (int width : {800, 300, 240}) {
        host.resize(width, 300);
        QTest::qWait(20);
        EXPECT_EQ(host.width(), width) << "the bar pushed its window wider";
        EXPECT_LE(bar->width(), host.width()) << width;
    }
    // Without this the host and TearDown would both delete the view.
    view->setParent(nullptr);
}

// The add picture of a closing line stands where the keys of the lines it
// closes begin; a changed line is tinted across the whole row, not only in
// its key and value cells.
TEST_F(DocumentTreeTest, AClosingLinesAddPictureStandsAtItsChildrensKeysAndAChangedLineIsTintedWhole)
{
    auto *list = show({{"doc", DatasetFieldTypeString, 100, 1}}, {R"({"a":1})"});
    auto *doc = child(list->Root(), 0);
    list->ExpandDataNode(doc, false);
    QApplication::processEvents();
    // An expanded document has two rows for one node: the opening line with its key and a closing
    // line after its children. ObtainRowInfo picks the closing one.
    auto *closing = list->ObtainRowInfo(doc, TTreeViewVirtualNestedListRowInfo::ClosingRow);
    ASSERT_NE(closing, nullptr);
    auto *closingRow = static_cast<TTreeViewVirtualNestedListRow *>(list->ObtainDisplayRow(closing));
    auto *childRow = static_cast<TTreeViewVirtualNestedListRow *>(list->ObtainDisplayRow(list->DataRowOf(child(doc, 0))));
    ASSERT_NE(closingRow, nullptr);
    ASSERT_NE(childRow, nullptr);
    ASSERT_TRUE(closingRow->AddButton()->isVisible());
    EXPECT_EQ(closingRow->AddButton()->x(), childRow->KeyCell()->x());

    // Two pixels from the left edge and halfway down, a point left of the key cell, where just the
    // row's own background shows.
    const QPoint margin(2, childRow->height() / 2);
    const QColor plain = childRow->grab().toImage().pixelColor(margin);
    // The flag is set directly on the node, so the panel is told by hand to work out its
    // background again.
    child(doc, 0)->ValueModified = true;
    childRow->UpdateRowBackground();
    QApplication::processEvents();
    EXPECT_NE(childRow->grab().toImage().pixelColor(margin), plain)
        << "the row left of the cells keeps its plain colour";
}

TEST_F(DocumentTreeTest, KeysOnAClosingRowAndInAReadOnlyList)
{
    auto *list = show({{"doc", DatasetFieldTypeString, 100, 1}}, {R"({"a":1})"});
    auto *doc = child(list->Root(), 0);
    list->ExpandDataNode(doc, false);
    auto *closing = list->ObtainRowInfo(doc, TTreeViewVirtualNestedListRowInfo::ClosingRow);
    ASSERT_NE(closing, nullptr);
    // Typed into the list, as a user types them.
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers shift = Qt::NoModifier) { QTest::keyClick(list, key, shift); };
    list->SetCurrentRowInfo(closing);
    press(Qt::Key_F2);
    EXPECT_EQ(doc->ChildNodesCount(), 1) << "F2 on a closing row adds nothing";
    press(Qt::Key_Return);
    ASSERT_EQ(doc->ChildNodesCount(), 2) << "Enter on a closing row adds a value";
    EXPECT_EQ(list->EditingRowInfo(), list->DataRowOf(child(doc, 1)));
    EXPECT_EQ(list->EditingRowPosition(), tpKey);
    // The editor has to be closed, or the following keys would be meant for it and not for the
    // list. The new value stays although nothing was typed, which is why two children are counted
    // further down.
    list->EndEdit();
    // Left on a value goes to its container; Left on the container collapses it.
    list->SetCurrentRowInfo(list->DataRowOf(child(doc, 0)));
    press(Qt::Key_Left);
    // The first Left moves from the value to its container without closing it; the second one, now
    // on the container, collapses it.
    EXPECT_EQ(list->MouseDownRowIndex(), list->DataRowOf(doc)->RowIndex);
    press(Qt::Key_Left);
    EXPECT_FALSE(doc->Expanded());
    press(Qt::Key_Right);
    EXPECT_TRUE(doc->Expanded());

    // Read-only: the editing keys do nothing, moving still works.
    list->SetReadOnly(true);
    list->LoadListData();
    // Loading the list again builds new nodes, so the old doc pointer must not be used any longer.
    doc = child(list->Root(), 0);
    list->SetCurrentRowInfo(list->DataRowOf(doc));
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_F2, Qt::Key_Delete})
        press(key);
    EXPECT_EQ(list->EditingRowInfo(), nullptr);
    // The two children are the original field and the one added with Enter above: Tab and Enter
    // added none, and Delete removed nothing.
    EXPECT_EQ(doc->ChildNodesCount(), 2);
    EXPECT_EQ(list->Root()->ChildNodesCount(), 1);
    press(Qt::Key_Down);
    EXPECT_EQ(list->MouseDownRowIndex(), 1);
}

TEST_F(DocumentTreeTest, TheApplicationsKeyOpensTheMenuOfTheCurrentRowOnce)
{
    auto *list = showDocument(R"({"a":1,"b":"x"})");
    QApplication::setActiveWindow(view);
    list->setFocus();
    // Child 1 of the root is the doc column itself, not the field b inside it; the document is
    // collapsed, so its fields have no rows.
    auto *b = list->DataRowOf(child(list->Root(), 1));
    ASSERT_NE(b, nullptr);
    list->SetCurrentRowInfo(b);
    QWidget *panel = list->ObtainDisplayRow(b);
    ASSERT_NE(panel, nullptr);
    struct Shown {
        QPoint at;
        QStringList items;
    };
    QList<Shown> shown;
    // Each menu that opens is noted and closed.
    QTimer watcher;
    watcher.setInterval(5);
    // An open menu may run an event loop of its own and hold up the lines below until it closes.
    // The timer also fires inside such a loop, so the menu is noted and closed from there.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            Shown one{menu->pos(), {}};
            for (QAction *action : menu->actions())
                if (!action->isSeparator())
                    one.items << action->text();
            shown << one;
            menu->close();
        }
    });
    watcher.start();
    // On X11 the key comes as a request for a context menu in the middle of
    // the list, followed by the key itself.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, list->rect().center(),
                              list->mapToGlobal(list->rect().center()));
    QApplication::sendEvent(list, &request);
    QTest::keyClick(list, Qt::Key_Menu);
    // Leaves time for a second menu to appear, so that the count of 1 really shows that the
    // request and the key together open a single menu.
    QTest::qWait(50);
    ASSERT_EQ(shown.size(), 1);
    // The menu stands at a fixed offset inside the current row's panel and not in the middle of
    // the list, where the request pointed.
    EXPECT_EQ(shown[0].at, panel->mapToGlobal(QPoint(list->Scale(100), list->Scale(5))));
    EXPECT_TRUE(shown[0].items.contains(QStringLiteral("Insert Value"))) << shown[0].items.join(", ").toStdString();
    EXPECT_TRUE(shown[0].items.contains(QStringLiteral("Delete Value")));
    // A right click still opens the menu of the row under the pointer.
    shown.clear();
    const QPoint onA = list->ObtainDisplayRow(list->DataRowOf(child(list->Root(), 0)))->geometry().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, onA, list->viewport()->mapToGlobal(onA));
    // A mouse request goes to the viewport, whose coordinates onA is in, and this time the menu
    // opens exactly at that point.
    QApplication::sendEvent(list->viewport(), &click);
    QTest::qWait(50);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].at, list->viewport()->mapToGlobal(onA));
    EXPECT_TRUE(shown[0].items.contains(QStringLiteral("Insert Value")));
}

TEST_F(DocumentTreeTest, TheDateEditorOfAValueOpensOnItsDateAndTime)
{
    TTreeViewEditor editor(nullptr);
    editor.resize(300, 24);
    editor.show();
    // The last argument makes this a date editor, whose button opens the calendar form.
    editor.PrepareShow(QStringLiteral("2021-03-04 05:06:07"), editor.font(), true);
    auto *button = editor.findChild<QToolButton *>();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    // The form is a child of the editor although it opens as a window, so it can be found from
    // there once the button was clicked.
    auto *form = editor.findChild<TExEditorForm *>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->FMonthCalendar->selectedDate(), QDate(2021, 3, 4));
    EXPECT_EQ(form->FMonthCalendar->yearShown(), 2021);
    EXPECT_EQ(form->FMonthCalendar->monthShown(), 3);
    EXPECT_EQ(form->FDateTimePicker->time(), QTime(5, 6, 7));
    // OK writes back the value it opened on.
    QTest::mouseClick(form->btOK, Qt::LeftButton);
    // Just the start is compared, because the text written back may go on with milliseconds.
    EXPECT_TRUE(editor.Memo()->toPlainText().startsWith(QStringLiteral("2021-03-04 05:06:07")))
        << editor.Memo()->toPlainText().toStdString();
}

// Enter confirms the date editor wherever its focus is, also in the
// calendar, whose days take the arrow keys.
TEST_F(DocumentTreeTest, EnterInTheCalendarConfirmsTheDateEditor)
{
    TTreeViewEditor editor(nullptr);
    editor.resize(300, 24);
    editor.show();
    editor.PrepareShow(QStringLiteral("2021-03-04 05:06:07"), editor.font(), true);
    auto *button = editor.findChild<QToolButton *>();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    // Confirming may delete the form, and the last check still has to ask about it; the QPointer
    // is null in that case instead of dangling.
    QPointer<TExEditorForm> form = editor.findChild<TExEditorForm *>();
    ASSERT_NE(form, nullptr);
    // QCalendarWidget shows its days in an inner table view, which has the keyboard focus while a
    // day is chosen. The keys are sent there, so Return has to confirm from inside the calendar.
    auto *days = form->FMonthCalendar->findChild<QTableView *>();
    ASSERT_NE(days, nullptr);
    // One step right from 4 March is 5 March; the time of day must come through unchanged.
    QTest::keyClick(days, Qt::Key_Right);
    ASSERT_EQ(form->FMonthCalendar->selectedDate(), QDate(2021, 3, 5));
    QTest::keyClick(days, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(editor.Memo()->toPlainText().startsWith(QStringLiteral("2021-03-05 05:06:07")))
        << editor.Memo()->toPlainText().toStdString();
    EXPECT_TRUE(!form || !form->isVisible()) << "the editor stayed open";
}

// The user's road inside the tree: a click on the value, a click on its
// "..." button, a day picked in the calendar and OK. The popup is a window
// of its own; taking the focus there must not end the edit it writes into.
TEST_F(DocumentTreeTest, ADayPickedInTheDatePopupOfAValueBecomesItsModifiedValue)
{
    // The column is declared as a date and time, so the node gets the DateTime type that the date
    // button depends on.
    auto *list = show({{"_id", DatasetFieldTypeString, 24, 1}, {"when", DatasetFieldTypeDateTime, 0, 1}},
                      {"65a000000000000000000001", "2021-03-04 05:06:07"});
    QApplication::setActiveWindow(view);
    auto *when = child(list->Root(), 1);
    ASSERT_EQ(when->ValueType(), DatasetValueTypeDateTime);
    auto *panel = static_cast<TTreeViewVirtualNestedListRow *>(list->ObtainDisplayRow(list->DataRowOf(when)));
    ASSERT_NE(panel, nullptr);
    // A single click on the value's label starts the edit.
    QTest::mouseClick(panel->ValueLabel(), Qt::LeftButton);
    ASSERT_EQ(list->EditingRowInfo(), list->DataRowOf(when));
    auto *editor = list->findChild<TTreeViewEditor *>();
    ASSERT_NE(editor, nullptr);
    auto *dots = editor->findChild<QToolButton *>();
    ASSERT_TRUE(dots && dots->isVisible());
    QTest::mouseClick(dots, Qt::LeftButton);
    auto *form = editor->findChild<TExEditorForm *>();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QTest::qWait(50); // the window system moves the activation to the popup
    EXPECT_EQ(list->EditingRowInfo(), list->DataRowOf(when)) << "opening the popup ended the edit";

    // The 15th of the month shown: no day of the months around it has that number.
    auto *days = form->FMonthCalendar->findChild<QTableView *>();
    ASSERT_NE(days, nullptr);
    QModelIndex fifteenth;
    for (int r = 0; r < days->model()->rowCount() && !fifteenth.isValid(); ++r)
        for (int c = 0; c < days->model()->columnCount(); ++c)
            if (days->model()->index(r, c).data().toString() == QLatin1String("15"))
                fifteenth = days->model()->index(r, c);
    ASSERT_TRUE(fifteenth.isValid());
    // Item views take mouse clicks on their viewport, and visualRect answers in the viewport's
    // coordinates.
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(fifteenth).center());
    ASSERT_EQ(form->FMonthCalendar->selectedDate(), QDate(2021, 3, 15));
    QTest::mouseClick(form->btOK, Qt::LeftButton);
    QTest::qWait(50);

    // OK writes the text through the editor into the node, with the picked day, the old time and
    // milliseconds added.
    EXPECT_EQ(when->Value(), QStringLiteral("2021-03-15 05:06:07.000"));
    EXPECT_TRUE(editor->Modified);
    // Enter in the editor ends the edit: the value is marked as changed.
    if (list->EditingRowInfo())
        QTest::keyClick(editor->Memo(), Qt::Key_Return);
    // Whichever way the edit came to its end, by OK or by the Enter above, no row may be in edit
    // now, and the picked date must have survived it.
    EXPECT_EQ(list->EditingRowInfo(), nullptr);
    EXPECT_TRUE(when->ValueModified);
    EXPECT_TRUE(list->NestedListChanged());
    EXPECT_EQ(when->Value(), QStringLiteral("2021-03-15 05:06:07.000"));
    // The first 19 characters are the date and time down to the second, so the comparison does not
    // depend on how the core library writes fractions.
    EXPECT_EQ(CoreFacade->obtainDisplayValueFromDatasetNode(when->NodeHandle).left(19), "2021-03-15 05:06:07");
}

} // namespace
