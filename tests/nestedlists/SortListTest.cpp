/*
 * Checks the sort list widget on its own: its rows and menus, the choice of field for a new item,
 * moving, renaming, warnings, the clipboard, and loading from and saving to a core list. Tests
 * edit through the list's methods or by simulated clicks on its rows, then read the nodes under
 * RootNode(), the displayed rows or the core list. The helpers that build and describe core lists
 * bypass the widget, so a fault in its loading cannot be hidden by a matching one in its saving.
 * The fixture counts change events in changedEvents, which a test sets to zero when its own setup
 * should not count.
 */
#include "FilterTestSupport.h"
#include "SortList.h"
#include "SortRows.h"

#include "CMSorts.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>

using namespace filtertest;

namespace {


class SortListTest : public FilterTest {
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        list = new TSortNestedList;
        list->resize(400, 300);
        // The callback is in place before the first load, so a load that raised an event would
        // upset the exact count of 2 that a later test expects after two adds.
        list->OnNestedListChanged = [this](QObject *) { ++changedEvents; };
        list->LoadListData();
    }
    void TearDown() override
    {
        delete list;
        FilterTest::TearDown();
    }

    // Builds a core list holding the given items in their order and returns its handle, ready to
    // be assigned to SortHandle. The list stays open for writing during the whole loop, while each
    // sort has a bracket of its own that closes at the end of its pass.
    void *NewSortList(const std::vector<STSortItem> &items)
    {
        void *handle = NewList(Sorts);
        TCMSorts sorts;
        sorts.FCCHandle = handle;
        TCMAccessBracket bracket(sorts, TCMAccessBracket::ReadWrite);
        for (const STSortItem &item : items) {
            TCMSort sort;
            // An index of -1 appends, which keeps the core list in the order of the vector.
            sort.FCCHandle = sorts.insertSort(-1);
            TCMAccessBracket itemBracket(sort, TCMAccessBracket::ReadWrite);
            sort.setFieldName(item.FieldName);
            sort.SetSortType(item.SortType);
            sort.setEnable(item.Enable);
            sort.setSubInfo(item.SubInfo);
        }
        return handle;
    }

    // Turns each sort of a core list into one line: field name, sort type as a number, enable
    // flag, sub info. An ascending, enabled item on name with "s1" reads "name 1 e1 s1"; an empty
    // sub info leaves a trailing space, as in "age 2 e0 ", and the expected texts must include it.
    static QStringList DescribeSorts(void *handle)
    {
        TCMSorts sorts;
        sorts.FCCHandle = handle;
        TCMAccessBracket bracket(sorts, TCMAccessBracket::Read);
        QStringList all;
        for (quint32 i = 0; i < sorts.SortsCount(); ++i) {
            TCMSort sort;
            sort.FCCHandle = sorts.GetSort(qint32(i));
            TCMAccessBracket itemBracket(sort, TCMAccessBracket::Read);
            all.append(QStringLiteral("%1 %2 e%3 %4")
                           .arg(sort.FieldName())
                           .arg(int(sort.GetSortType()))
                           .arg(int(sort.Enable()))
                           .arg(sort.SubInfo()));
        }
        return all;
    }

    // Separators become "-", so a comparison covers the grouping of the menu as well as its
    // entries.
    QStringList MenuTexts()
    {
        QStringList texts;
        for (QAction *action : list->RightClickMenu()->actions())
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }

    // Reads the nodes and not the row labels, so the add row of an empty list does not appear and
    // an item without a field gives an empty name.
    QStringList Names()
    {
        QStringList names;
        for (int i = 0; i < list->RootNode()->ChildNodesCount(); ++i)
            names.append(static_cast<TSortNestedListDataNode *>(list->RootNode()->GetChildNodeAtIndex(i))->FieldName);
        return names;
    }

    // Changes the list's field list in place; items already in the list keep their field names.
    void SetFields(const QStringList &names)
    {
        list->FieldList().Clear();
        for (const QString &name : names)
            list->FieldList().AddObject(name, 0);
    }

    void SelectOnly(int rowIndex) { list->SelectRow(list->DisplayRows()[rowIndex]); }

    TSortNestedList *list = nullptr;
    int changedEvents = 0;
};

} // namespace

TEST_F(SortListTest, ANewListShowsTheAddRowAndAShortMenu)
{
    ASSERT_EQ(list->DisplayRows().size(), 1);
    EXPECT_EQ(list->SortRow(0)->RowType(), srtRowAdd);
    EXPECT_EQ(list->SortRow(0)->RowTypeValue(), 1);
    // A null position means no row was hit, which gives the short menu without Insert, Delete,
    // moving or copying.
    list->RightClickMenuPopup(list->RightClickMenu(), nullptr);
    EXPECT_EQ(MenuTexts(), QStringList({"Add", "Clear All", "-", "Paste"}));
}

TEST_F(SortListTest, TheMenuOfAnItemRowOffersEditingMovingAndCopying)
{
    SetFields({"a", "b"});
    list->AddNewSortNode(-1);
    // The centre of the first row is passed as the popup position, so the menu is built for an
    // item row.
    const QPoint onRow = list->DisplayRows()[0]->geometry().center();
    list->RightClickMenuPopup(list->RightClickMenu(), &onRow);
    EXPECT_EQ(MenuTexts(), QStringList({"Add", "Insert", "Delete", "Clear All", "-", "Move Up\tCtrl+Up",
                                        "Move Down\tCtrl+Down", "-", "Enable All", "Disable All", "-", "Copy",
                                        "Copy All Sorts", "Paste"}));
}

TEST_F(SortListTest, ANewItemTakesTheFirstFieldNotYetSorted)
{
    struct Case {
        const char *name;
        std::vector<STSortItem> existing;
        QString expected;
    };
    // Traced for the fields A, B, C: with A sorted the next free one is B. With all three sorted
    // the choice falls back to the first, A, and this also shows that "b" counts as B, since
    // otherwise B would still be free. A disabled item does not use up its field, so A is offered
    // again.
    const Case cases[] = {
        {"a sorted", {{"A", cstAscending, true, {}}}, "B"},
        {"all sorted", {{"A", cstAscending, true, {}}, {"b", cstAscending, true, {}}, {"C", cstAscending, true, {}}},
         "A"},
        {"disabled does not count", {{"A", cstAscending, false, {}}}, "A"},
    };
    for (const Case &c : cases) {
        // The cases share one list, so the items of the previous case have to go first.
        list->RemoveAllSortItems();
        SetFields({"A", "B", "C"});
        for (const STSortItem &item : c.existing)
            list->AddSortItem(item, false);
        list->AddNewSortNode(-1);
        EXPECT_EQ(Names().last(), c.expected) << c.name;
    }
}

TEST_F(SortListTest, AnItemWithoutFieldsShowsAQuestionMarkAndTheAddPictureMovesToTheLastRow)
{
    list->AddNewSortNode(-1);
    // The first item takes the place of the add row, so there is still one row and not two.
    ASSERT_EQ(list->DisplayRows().size(), 1);
    EXPECT_EQ(list->SortRow(0)->FieldNameLabel()->text(), QStringLiteral("<?>"));
    EXPECT_EQ(list->SortRow(0)->SortTypeLabel()->text(), QStringLiteral("ASC"));
    EXPECT_FALSE(list->SortRow(0)->AddImage()->isHidden());
    list->AddNewSortNode(-1);
    // The add picture belongs to the last row only; a second item takes it away from the first.
    EXPECT_TRUE(list->SortRow(0)->AddImage()->isHidden());
    EXPECT_FALSE(list->SortRow(1)->AddImage()->isHidden());
    EXPECT_TRUE(list->NestedListChanged());
    EXPECT_EQ(changedEvents, 2);
}

TEST_F(SortListTest, InsertOnTheThirdRowPutsTheNewItemThirdAndSelectsIt)
{
    SetFields({"a", "b", "c", "d"});
    for (int i = 0; i < 3; ++i)
        list->AddNewSortNode(-1);
    // Index 2 inserts before the present third item. The fields a, b and c are taken, so the new
    // item gets d and the order becomes a, b, d, c.
    list->AddNewSortNode(2);
    EXPECT_EQ(Names(), QStringList({"a", "b", "d", "c"}));
    EXPECT_EQ(list->SelectedRowIndexes(), QList<int>({2}));
}

TEST_F(SortListTest, SortedFieldsIgnoreCaseAndTheFirstEnabledItemWins)
{
    // A field without a sort reports cstDefault, so that value also stands for "not sorted".
    EXPECT_EQ(list->ObtainFieldSortType(QStringLiteral("Name")), cstDefault);
    list->AddSortItem({"Name", cstDescending, true, {}}, false);
    list->AddSortItem({"name", cstAscending, true, {}}, false);
    list->AddSortItem({"Age", cstAscending, false, {}}, false);
    EXPECT_FALSE(list->IsFieldSorted(QStringLiteral("name"))); // not collected yet
    // Lookups read a collected set, not the live items, so adding items has no effect on them
    // until this call.
    list->CollectSortedFields();
    EXPECT_TRUE(list->IsFieldSorted(QStringLiteral("name")));
    // Name descending comes before name ascending and both match NAME, so the first decides. The
    // disabled Age item is left out of the set altogether.
    EXPECT_EQ(list->ObtainFieldSortType(QStringLiteral("NAME")), cstDescending);
    EXPECT_FALSE(list->IsFieldSorted(QStringLiteral("Age")));
}

TEST_F(SortListTest, LoadingEditingAndSavingGoThroughTheCoreList)
{
    void *handle = NewSortList({{"name", cstAscending, true, "s1"}, {"age", cstDescending, false, {}}});
    list->SortHandle = handle;
    list->LoadListData();
    EXPECT_FALSE(list->NestedListChanged());
    EXPECT_EQ(Names(), QStringList({"name", "age"}));

    list->SaveListData(); // unchanged: nothing written
    EXPECT_EQ(DescribeSorts(handle), QStringList({"name 1 e1 s1", "age 2 e0 "}));

    list->show();
    QWidget *order = list->SortRow(0)->SortTypeLabel();
    // One click on the order label turns ascending into descending, so the type goes from 1 to 2
    // in the saved text.
    QTest::mouseClick(order, Qt::LeftButton, {}, QPoint(2, order->height() / 2));
    // The second item was loaded disabled, so this click enables it: e0 becomes e1.
    QTest::mouseClick(list->SortRow(1)->EnableCheckBox(), Qt::LeftButton);
    EXPECT_TRUE(list->NestedListChanged());
    list->SaveListData();
    EXPECT_FALSE(list->NestedListChanged());
    // The sub info "s1" is not shown or edited here, yet it must survive the round trip from load
    // to save.
    EXPECT_EQ(DescribeSorts(handle), QStringList({"name 2 e1 s1", "age 2 e1 "}));
}

TEST_F(SortListTest, LoadingFromNoHandleEmptiesTheList)
{
    list->AddSortItem({"a", cstAscending, true, {}}, false);
    list->SortHandle = nullptr;
    // Loading from a null handle is a valid way to reset: the item is dropped, the add row returns
    // and is selected, and the list counts as unchanged.
    list->LoadListData();
    ASSERT_EQ(list->DisplayRows().size(), 1);
    EXPECT_EQ(list->SortRow(0)->RowType(), srtRowAdd);
    EXPECT_EQ(list->SelectedRowIndexes(), QList<int>({0}));
    EXPECT_FALSE(list->NestedListChanged());
}

TEST_F(SortListTest, AddSortItemCanReplaceEverything)
{
    for (const char *name : {"a", "b", "c"})
        list->AddSortItem({name, cstAscending, true, {}}, false);
    // The last argument decides: false adds after the existing items, true removes them first, so
    // only z is left.
    list->AddSortItem({"z", cstDescending, true, {}}, true);
    EXPECT_EQ(Names(), QStringList({"z"}));
}

TEST_F(SortListTest, CtrlUpAndDownMoveTheSelectionButNotPastTheEnds)
{
    for (const char *name : {"a", "b", "c"})
        list->AddSortItem({name, cstAscending, true, {}}, false);
    SelectOnly(0);
    // The first row cannot go higher, so the call leaves the order alone and does not wrap the
    // item to the end.
    list->MoveUpNodes();
    EXPECT_EQ(Names(), QStringList({"a", "b", "c"}));
    list->MoveDownNodes();
    EXPECT_EQ(Names(), QStringList({"b", "a", "c"}));
    // The selection follows the moved item from index 0 to 1, so repeated moves carry the same
    // item along.
    EXPECT_EQ(list->SelectedRowIndexes(), QList<int>({1}));
    SelectOnly(2);
    list->MoveDownNodes();
    EXPECT_EQ(Names(), QStringList({"b", "a", "c"}));
}

TEST_F(SortListTest, FieldRenamesFollowTheDictionaryAndMongoSortsTheFieldList)
{
    for (auto conn : {ccMONGODB, ccMYSQL}) {
        list->RemoveAllSortItems();
        list->ConnType = conn;
        SetFields({"zeta", "alpha", "mid"});
        list->AddSortItem({"zeta", cstAscending, true, {}}, false);
        // The rename reaches both the items and the field list. For MongoDB the field list is then
        // sorted to alpha, beta, mid; for MySQL beta keeps the place zeta had, in front of alpha.
        list->UpdateFieldNames({{"zeta", "beta"}});
        EXPECT_EQ(Names(), QStringList({"beta"}));
        const QStringList expected = conn == ccMONGODB ? QStringList({"alpha", "beta", "mid"})
                                                       : QStringList({"beta", "alpha", "mid"});
        EXPECT_EQ(list->FieldList().Names, expected);
    }
}

TEST_F(SortListTest, WarningsShowOnEnabledItemsOnlyAndDoNotMarkTheList)
{
    list->AddSortItem({"a", cstAscending, true, {}}, false);
    list->AddSortItem({"b", cstAscending, false, {}}, false);
    list->SaveListData();
    // The state is remembered and compared, not assumed, because the test is only about the
    // warnings leaving it untouched.
    const bool before = list->NestedListChanged();
    // The three lists run in parallel: field name, warning text and a flag for each field.
    list->UpdateFieldWarnings({"a", "b"}, {"gone", "gone too"}, {true, true});
    EXPECT_EQ(list->NestedListChanged(), before);
    EXPECT_FALSE(list->SortRow(0)->WarningImage()->isHidden());
    EXPECT_EQ(list->SortRow(0)->WarningImage()->toolTip(), QStringLiteral("gone"));
    // The disabled item gets no picture although its flag is true; its name is drawn in the
    // disabled colour instead.
    EXPECT_TRUE(list->SortRow(1)->WarningImage()->isHidden());
    EXPECT_EQ(ControlFontColor(list->SortRow(1)->FieldNameLabel()), list->DisableColor());
    // Lists of different lengths are ignored.
    list->UpdateFieldWarnings({"a"}, {}, {false});
    // The picture from the earlier call is still there, so the call with mismatched lists had no
    // effect on this row.
    EXPECT_FALSE(list->SortRow(0)->WarningImage()->isHidden());
}

TEST_F(SortListTest, RowEditsMarkTheListOnlyWhenSomethingChanges)
{
    list->AddSortItem({"a", cstDefault, true, {}}, false);
    list->SaveListData();
    // Loading from null drops the first item, so the one added next is at row 0.
    list->LoadListDataWithHandle(nullptr);
    list->AddSortItem({"a", cstDefault, true, {}}, false);
    // Adding the item was only preparation, so the count restarts here and covers the row edits
    // alone.
    changedEvents = 0;
    TSortNestedListRow *row = list->SortRow(0);
    EXPECT_EQ(row->SortTypeLabel()->text(), QStringLiteral("<?>"));
    // The item has the default type, shown as "<?>", and a click on its label raises no event.
    // Entering the name it already has raises none either.
    row->SortTypeLabelClick();
    row->CustomFieldNameEdited(nullptr, QStringLiteral("a"));
    EXPECT_EQ(changedEvents, 0);
    // The text need not name a known field: the expression is stored as typed and raises exactly
    // one event.
    row->CustomFieldNameEdited(nullptr, QStringLiteral("a + 1"));
    EXPECT_EQ(Names(), QStringList({"a + 1"}));
    EXPECT_EQ(changedEvents, 1);
}

TEST_F(SortListTest, ADoubleClickOnTheCheckBoxFlipsTwice)
{
    list->AddSortItem({"a", cstAscending, true, {}}, false);
    list->show();
    TSortNestedListRow *row = list->SortRow(0);
    ASSERT_TRUE(row->EnableCheckBox()->isVisible());
    // A double click: a press, then the second press as the double click.
    QTest::mouseClick(row->EnableCheckBox(), Qt::LeftButton);
    QTest::mouseDClick(row->EnableCheckBox(), Qt::LeftButton);
    auto *node = static_cast<TSortNestedListDataNode *>(list->RootNode()->GetChildNodeAtIndex(0));
    // The item starts enabled, so two flips bring it back to enabled; a single flip would leave it
    // disabled.
    EXPECT_TRUE(node->Enable);
    EXPECT_TRUE(row->EnableCheckBox()->StopToggleOnce());
    // The list counts as changed even though the value ended where it began.
    EXPECT_TRUE(list->NestedListChanged());
}

TEST_F(SortListTest, CopiedItemsPasteBackAfterTheOnesThere)
{
    void *handle = NewSortList({{"name", cstAscending, true, "s1"}, {"age", cstDescending, false, {}}});
    list->SortHandle = handle;
    list->LoadListData();
    // Only the second item, age, is selected, so only that one may reach the clipboard.
    SelectOnly(1);
    list->CopySelectedSorts();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_FALSE(copied.isEmpty());

    list->PasteSorts();
    EXPECT_EQ(Names(), QStringList({"name", "age", "age"}));
    EXPECT_TRUE(list->NestedListChanged());
    // The pasted item goes to the end and becomes the selection, at index 2 after name and age.
    EXPECT_EQ(list->SelectedRowIndexes(), QList<int>({2}));
    list->SaveListData();
    // The copy keeps its descending type and its disabled state, so a paste carries more than the
    // field name.
    EXPECT_EQ(DescribeSorts(handle), QStringList({"name 1 e1 s1", "age 2 e0 ", "age 2 e0 "}));

    // Copy All then paste doubles the list; any other clipboard text is
    // ignored and leaves the list as it was.
    list->CopyAllSorts();
    list->PasteSorts();
    // Three items copied and pasted give six, with the copied block in its original order after
    // the old one.
    EXPECT_EQ(Names(), QStringList({"name", "age", "age", "name", "age", "age"}));
    const int eventsBefore = changedEvents;
    // The text looks like a sort to a reader but is not in the form the list copies, so the paste
    // must neither add an item nor raise an event.
    QGuiApplication::clipboard()->setText(QStringLiteral("name ASC"));
    list->PasteSorts();
    EXPECT_EQ(Names(), QStringList({"name", "age", "age", "name", "age", "age"}));
    EXPECT_EQ(changedEvents, eventsBefore);
}
