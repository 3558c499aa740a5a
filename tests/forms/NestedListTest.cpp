#include "NestedList.h"

#include "ZelmoraOptions.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A list whose nodes each show one row; a node with children shows a
// closing row (row type 1) after its children's rows. An extra row closes
// the list.
class TTestRow : public TNestedListRow
{
public:
    using TNestedListRow::TNestedListRow;
    int updates = 0;
    void UpdateUIControls() override { ++updates; }
};

class TTestList : public TNestedList
{
public:
    using TNestedList::TNestedList;
    int drawnNodes = 0;

    TNestedListDataNode *CreateRootNode() override { return new TNestedListDataNode; }
    void DrawDataNode(TNestedListDataNode *DataNode) override
    {
        ++drawnNodes;
        addRow(DataNode, 0);
        for (int i = 0; i < DataNode->ChildNodesCount(); ++i)
            DrawDataNode(DataNode->GetChildNodeAtIndex(i));
        if (DataNode->ChildNodesCount() > 0)
            addRow(DataNode, 1);
    }
    void DrawExtraRows() override { addRow(nullptr, 2); }

    TTestRow *row(int i) const { return static_cast<TTestRow *>(DisplayRows().at(i)); }

private:
    void addRow(TNestedListDataNode *node, int type)
    {
        auto *r = new TTestRow(this);
        r->SetNestedList(this);
        r->SetDataNode(node);
        r->SetRowTypeValue(type);
        r->resize(100, 30);
        FDisplayRows.append(r);
    }
};

TEST(NestedListDataNode, ChildOperationsKeepIndexesInStep)
{
    TNestedListDataNode root;
    auto *a = new TNestedListDataNode;
    auto *b = new TNestedListDataNode;
    auto *c = new TNestedListDataNode;
    root.AddChildNode(a);
    root.AddChildNode(c);
    root.InsertChildNodeAtIndex(b, 1);
    EXPECT_EQ(b->NodeIndex(), 1);
    EXPECT_EQ(c->NodeIndex(), 2);

    auto *a1 = new TNestedListDataNode;
    auto *a2 = new TNestedListDataNode;
    a->AddChildNode(a1);
    a->AddChildNode(a2);
    auto *a1x = new TNestedListDataNode;
    a1->AddChildNode(a1x);
    EXPECT_EQ(a1x->CurrentLevel(), 3);
    EXPECT_EQ(a1x->RootNode(), &root);
    EXPECT_EQ(a1x->ObtainParentNodeUnderRoot(), a);
    EXPECT_EQ(a->ObtainParentNodeUnderRoot(), a);
    EXPECT_EQ(root.ObtainParentNodeUnderRoot(), nullptr);
    EXPECT_TRUE(a1x->IsUnderNode(a));
    EXPECT_FALSE(a->IsUnderNode(a));

    QList<TNestedListDataNode *> all;
    root.ObtainAllChildNodes(all);
    EXPECT_EQ(all, (QList<TNestedListDataNode *>{a, a1, a1x, a2, b, c}));

    a->ShiftChildNodesToParent(); // a1 and a2 take a's place, before it
    QList<TNestedListDataNode *> top;
    for (int i = 0; i < root.ChildNodesCount(); ++i) {
        top << root.GetChildNodeAtIndex(i);
        EXPECT_EQ(root.GetChildNodeAtIndex(i)->NodeIndex(), i);
    }
    EXPECT_EQ(top, (QList<TNestedListDataNode *>{a1, a2, a, b, c}));
    EXPECT_EQ(a->ChildNodesCount(), 0);

    root.RemoveChildNode(a1);
    EXPECT_EQ(a1->ParentNode(), &root) << "a removed child keeps its parent";
    EXPECT_EQ(a2->NodeIndex(), 0);
    EXPECT_EQ(root.GetChildNodeAtIndex(9), nullptr);
    delete a1;
}

class NestedListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = std::make_unique<TTestList>();
        list->resize(200, 400);
        for (int i = 0; i < 4; ++i)
            list->RootNode()->AddChildNode(new TNestedListDataNode);
        list->DrawFromDataNode(nullptr); // rows 0-3 the nodes, row 4 the extra row
        list->OnSelectionChange = [this](QObject *) { ++selectionEvents; };
    }

    QList<int> selected() const { return list->SelectedRowIndexes(); }
    // A press on the row with the mouse, as the user makes it; ssDouble
    // stands for the second press of a double click.
    void click(int row, TMouseButton button = mbLeft, TShiftState shift = 0)
    {
        const Qt::MouseButton pressed = button == mbRight ? Qt::RightButton : Qt::LeftButton;
        Qt::KeyboardModifiers modifiers;
        if (shift & ssShift)
            modifiers |= Qt::ShiftModifier;
        if (shift & ssCtrl)
            modifiers |= Qt::ControlModifier;
        if (shift & ssDouble)
            QTest::mouseDClick(list->row(row), pressed, modifiers);
        else
            QTest::mouseClick(list->row(row), pressed, modifiers);
    }
    void key(quint16 code, TShiftState shift = 0)
    {
        quint16 k = code;
        list->HandleKeyDown(list.get(), k, shift);
        EXPECT_EQ(k, code) << "the key is left as it is";
    }

    std::unique_ptr<TTestList> list;
    int selectionEvents = 0;
};

TEST_F(NestedListTest, MouseSelectionTable)
{
    struct Step {
        int row;
        TMouseButton button;
        TShiftState shift;
        QList<int> selected;
        int anchor;
        int mouseDown;
    };
    struct Case {
        const char *what;
        QList<Step> steps;
    };
    const Case cases[] = {
        {"left click on a row of a multi-selection selects it alone",
         {{1, mbLeft, 0, {1}, 1, 1}, {3, mbLeft, ssShift, {1, 2, 3}, 1, 3}, {2, mbLeft, 0, {2}, 2, 2}}},
        {"right click inside a multi-selection keeps it",
         {{1, mbLeft, 0, {1}, 1, 1}, {3, mbLeft, ssShift, {1, 2, 3}, 1, 3}, {2, mbRight, 0, {1, 2, 3}, 2, 2}}},
        {"right click outside the selection selects that row",
         {{1, mbLeft, 0, {1}, 1, 1}, {4, mbRight, 0, {4}, 4, 4}}},
        {"Shift without an anchor selects only the row and anchors it",
         {{2, mbLeft, ssShift, {2}, 2, 2}, {0, mbLeft, ssShift, {0, 1, 2}, 2, 0}}},
        {"Ctrl toggles and moves the anchor",
         {{1, mbLeft, 0, {1}, 1, 1}, {3, mbLeft, ssCtrl, {1, 3}, 3, 3}, {1, mbLeft, ssCtrl, {3}, 1, 1}}},
        {"Ctrl+Shift adds the range to the selection",
         {{0, mbLeft, 0, {0}, 0, 0}, {2, mbLeft, ssCtrl, {0, 2}, 2, 2}, {4, mbLeft, ssCtrl | ssShift, {0, 2, 3, 4}, 4, 4}}},
        {"double clicks change nothing",
         {{1, mbLeft, 0, {1}, 1, 1}, {3, mbLeft, ssDouble, {1}, 1, 1}, {3, mbLeft, ssDouble | ssCtrl, {1}, 1, 1}}},
    };
    for (const Case &c : cases) {
        SetUp();
        for (const Step &s : c.steps) {
            click(s.row, s.button, s.shift);
            EXPECT_EQ(selected(), s.selected) << c.what << ", row " << s.row;
            EXPECT_EQ(list->AnchorRowIndex(), s.anchor) << c.what << ", row " << s.row;
            EXPECT_EQ(list->MouseDownRowIndex(), s.mouseDown) << c.what << ", row " << s.row;
        }
        for (int i = 0; i < list->DisplayRows().size(); ++i)
            EXPECT_EQ(list->row(i)->Selected(), selected().contains(i)) << c.what << ", painted state of row " << i;
    }
}

TEST_F(NestedListTest, MultiSelectOffMakesModifiersPlainClicks)
{
    list->SetAllowMultiSelect(false);
    click(1);
    click(3, mbLeft, ssCtrl);
    EXPECT_EQ(selected(), QList<int>{3});
    click(0, mbLeft, ssShift);
    EXPECT_EQ(selected(), QList<int>{0});
}

TEST_F(NestedListTest, KeyboardMovesLikeTheMouse)
{
    key(0x26); // Up without a mouse-down row
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_EQ(selectionEvents, 0);

    key(0x24); // Home
    EXPECT_EQ(selected(), QList<int>{0});
    key(0x26); // Up on the first row
    EXPECT_EQ(selected(), QList<int>{0});
    key(0x28, ssShift); // Shift+Down extends from the anchor
    key(0x28, ssShift);
    EXPECT_EQ(selected(), (QList<int>{0, 1, 2}));
    key(0x28, ssCtrl); // Ctrl is dropped: a plain move
    EXPECT_EQ(selected(), QList<int>{3});
    key(0x23); // End
    EXPECT_EQ(selected(), QList<int>{4});
    key(0x28); // Down on the last row
    EXPECT_EQ(selected(), QList<int>{4});

    const int before = selectionEvents;
    key(65, ssCtrl | ssAlt);
    EXPECT_EQ(selected(), QList<int>{4}) << "Ctrl+Alt+A does nothing";
    EXPECT_EQ(selectionEvents, before);
    key(65, ssCtrl);
    EXPECT_EQ(selected(), (QList<int>{0, 1, 2, 3, 4})) << "the extra row too";
    EXPECT_EQ(selectionEvents, before + 1);
}

TEST_F(NestedListTest, EmptyListWithNoRowsIgnoresKeys)
{
    TTestList empty;
    quint16 k = 0x24;
    empty.HandleKeyDown(&empty, k, 0); // not drawn yet: no rows
    EXPECT_TRUE(empty.SelectedRowIndexes().isEmpty());
    empty.DrawFromDataNode(nullptr);
    EXPECT_TRUE(empty.IsEmpty()) << "the extra row does not count";
    EXPECT_EQ(empty.DisplayRows().size(), 1);
}

TEST_F(NestedListTest, RebuildStartsAtTheChangedTopLevelNode)
{
    TNestedListDataNode *third = list->RootNode()->GetChildNodeAtIndex(2);
    auto *child = new TNestedListDataNode;
    third->AddChildNode(child);
    auto *grandChild = new TNestedListDataNode;
    child->AddChildNode(grandChild);
    TTestRow *kept = list->row(1);
    TTestRow *replaced = list->row(2);
    const int keptUpdates = kept->updates;

    list->drawnNodes = 0;
    list->DrawFromDataNode(grandChild);
    EXPECT_EQ(list->drawnNodes, 2 + 2) << "the third and fourth nodes, with the children under the third";
    EXPECT_EQ(list->row(1), kept);
    EXPECT_EQ(kept->updates, keptUpdates) << "rows above stay as they are";
    EXPECT_NE(list->row(2), replaced);
    EXPECT_EQ(replaced->parentWidget(), nullptr) << "taken off, kept until the next rebuild";
    // node rows 0-2, child, grandchild, closing rows of child and third, node 3, extra
    ASSERT_EQ(list->DisplayRows().size(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(list->row(i)->RowIndex(), i);
        EXPECT_EQ(list->row(i)->y(), 10 + 30 * i);
    }
    EXPECT_EQ(list->ContentHeight(), 10 + 9 * 30 + 10);
    EXPECT_EQ(list->FindRowAtPoint(QPoint(5, 10 + 30 * 4 + 29)), list->row(4));
    EXPECT_EQ(list->FindRowAtPoint(QPoint(5, 5)), nullptr);
    EXPECT_EQ(list->FindRowAtPoint(QPoint(5, 10 + 30 * 9)), nullptr);

    list->drawnNodes = 0;
    list->DrawFromDataNode(nullptr);
    EXPECT_EQ(list->drawnNodes, 6) << "nil rebuilds every row";
}

TEST_F(NestedListTest, SavedSelectionFollowsNodesAcrossRebuilds)
{
    click(1);
    click(3, mbLeft, ssShift);
    STNestedListSelection saved = list->ObtainSelection();
    EXPECT_EQ(saved.Rows.size(), 3);

    // A new first node moves every row down by one.
    auto *front = new TNestedListDataNode;
    list->RootNode()->InsertChildNodeAtIndex(front, 0);
    list->DrawFromDataNode(nullptr);
    TNestedListDataNode *removed = list->row(3)->DataNode(); // the old row 2
    TNestedList::RemovePairsWithKey(saved.Rows, removed);
    list->RestoreSelection(saved);
    EXPECT_EQ(selected(), (QList<int>{2, 4}));
    EXPECT_EQ(list->AnchorRowIndex(), 2);
    EXPECT_EQ(list->MouseDownRowIndex(), 4);
    EXPECT_TRUE(saved.Rows.isEmpty());
}

TEST_F(NestedListTest, ChangedFlagAndThemeColours)
{
    int changes = 0;
    list->OnNestedListChanged = [&](QObject *) { ++changes; };
    EXPECT_FALSE(list->NestedListChanged());
    list->NotifyNestedListChanged();
    EXPECT_TRUE(list->NestedListChanged());
    EXPECT_EQ(changes, 1);

    const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    ZelmoraOptions.ZelmoraTheme = themeWindows;
    list->ApplyTheme();
    EXPECT_FALSE(list->DarkTheme());
    EXPECT_EQ(list->BackgroundColor(), clWindow);
    EXPECT_EQ(list->FontColor(), clWindowText);
    EXPECT_EQ(list->DisableColor(), 0xC0C0C0u);

    ZelmoraOptions.ZelmoraTheme = themeDark;
    list->ApplyTheme();
    EXPECT_TRUE(list->DarkTheme());
    EXPECT_EQ(list->BackgroundColor(), 0x282828u);
    EXPECT_EQ(list->FontColor(), 0xF0F0F0u);
    EXPECT_EQ(list->DisableColor(), 0x808080u);
    ZelmoraOptions.ZelmoraTheme = saved;
}

TEST_F(NestedListTest, ScrollBarOnlyWhenTheContentIsTaller)
{
    list->show(); // a hidden widget gets its resize events only when shown
    EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(list->ContentPanel()->width(), 200);
    list->resize(200, 100);
    EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_LT(list->ContentPanel()->width(), 200);
    EXPECT_EQ(list->row(0)->width(), list->ContentPanel()->width());
    EXPECT_EQ(list->ContentPanel()->height(), list->ContentHeight());
}

// Under the light theme a clicked row shows as selected, and stays marked
// when the focus moves on, in another colour than while the list has the
// focus, so that a user still sees which rows a menu or a button beside the
// list will act on.
TEST(NestedListPainting, SelectionStaysVisibleWithoutTheFocus)
{
    const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    ZelmoraOptions.ZelmoraTheme = themeWindows;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *list = new TTestList(&window);
    auto *other = new QLineEdit(&window);
    layout->addWidget(list);
    layout->addWidget(other);
    for (int i = 0; i < 2; ++i)
        list->RootNode()->AddChildNode(new TNestedListDataNode);
    list->DrawFromDataNode(nullptr);
    window.resize(300, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    auto centre = [](QWidget *row) { return row->grab().toImage().pixel(row->width() / 2, row->height() / 2); };
    QTest::mouseClick(list->row(0), Qt::LeftButton, {}, QPoint(50, 15));
    ASSERT_EQ(list->SelectedRowIndexes(), QList<int>{0});
    ASSERT_TRUE(list->Active());
    const QRgb plain = centre(list->row(1));
    const QRgb focused = centre(list->row(0));
    EXPECT_NE(focused, plain);

    other->setFocus(Qt::TabFocusReason);
    ASSERT_FALSE(list->Active());
    const QRgb unfocused = centre(list->row(0));
    EXPECT_NE(unfocused, plain) << "the selection is still shown";
    EXPECT_NE(unfocused, focused) << "in the colour of a list without the focus";
    ZelmoraOptions.ZelmoraTheme = saved;
}

} // namespace
