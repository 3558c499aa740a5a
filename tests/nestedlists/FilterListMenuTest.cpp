// The filter list's right-click menu by clicked row, selection, mode and
// database, and its clipboard: copying a group with some of its rows gives
// one filter, pasting adds after the filters there, foreign text adds
// nothing, and Ctrl+C and Ctrl+V do the same.
#include "BaseForm.h"
#include "FilterTestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace filtertest {
namespace {

// The fixture keeps one filter list on a form and can add others to it, so that filters can be
// copied from one list and pasted into another. Load fills a list from core filters, Row finds a
// displayed row to click or select, Menu returns the captions of the opened menu, and Saved writes
// a list back and describes the result. The lists share the application's clipboard, so each paste
// depends on what was put there last.
constexpr quint16 VK_C = 0x43;
constexpr quint16 VK_V = 0x56;

class FilterMenuTest : public FilterTest {
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        host.resize(700, 400);
        list = new TFilterNestedList(&host);
        list->resize(700, 400);
    }
    TFilterNestedList *make()
    {
        auto *other = new TFilterNestedList(&host);
        other->resize(700, 400);
        return other;
    }
    // The mode and the handle are set first, because LoadListData builds the rows from them.
    void Load(TFilterNestedList *target, const std::vector<Spec> &specs, TFilterMode mode = fmNormalFilter)
    {
        target->FilterMode = mode;
        target->CMFiltersHandle = NewFilterList(specs);
        target->LoadListData();
    }
    // Returns the first displayed row of the type, or null. With an empty field any row of that
    // type will do, and its node is not looked at.
    TNestedListRow *Row(TFilterNestedList *target, TFilterRowType type, const QString &field = {}) const
    {
        for (TNestedListRow *row : target->DisplayRows()) {
            auto *filterRow = static_cast<TFilterNestedListRow *>(row);
            if (filterRow->RowType() == type && (field.isEmpty() || filterRow->FilterNode()->FieldName == field))
                return row;
        }
        return nullptr;
    }
    // Opens the menu over row (nil: below the rows) and reads its captions.
    QStringList Menu(TNestedListRow *row)
    {
        // The point lives here until the popup call is over, since the call gets only a pointer to
        // it. Without a row that pointer is null.
        std::optional<QPoint> point;
        if (row)
            point = row->geometry().center();
        list->RightClickMenuPopup(list->RightClickMenu(), point ? &*point : nullptr);
        QStringList texts;
        for (QAction *action : list->RightClickMenu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
    QStringList Saved(TFilterNestedList *target)
    {
        // The list is marked as changed before it is saved. The description is then read from the
        // core filters, so it shows what was really written and not what the rows display.
        target->NotifyNestedListChanged();
        target->SaveListData();
        return DescribeList(target->CMFiltersHandle);
    }

    TBaseForm host;
    TFilterNestedList *list = nullptr; // owned by host
};

// A group and a top-level condition after it: two filters at the top level, but three conditions
// in all.
const std::vector<Spec> GroupAndCondition = {
    Group({Cond("a", FilterCriteria::Equal, "1"), Cond("b", FilterCriteria::Equal, "2")}),
    Cond("c", FilterCriteria::Equal, "3")};

} // namespace

TEST_F(FilterMenuTest, MenuFollowsTheClickedRowSelectionModeAndDatabase)
{
    struct Case {
        const char *name;
        TFilterMode mode;
        TCCConnType connType;
        TFilterRowType clicked; // frtRootAdd: below the rows
        QStringList texts;
    };
    const QStringList tail = {"-", "Enable All", "Disable All", "-"};
    // The captions differ by case: the MongoDB condition has no Toggle Negator, and the display
    // filter's condition has no entries to add, insert, group or move. Copy appears only when a
    // row was clicked, while Copy All Filters and Paste are in each case.
    const Case cases[] = {
        {"below the rows", fmNormalFilter, ccSQLITE, frtRootAdd,
         QStringList{"Add", "Clear"} + tail + QStringList{"Copy All Filters", "Paste"}},
        {"a closing bracket", fmNormalFilter, ccSQLITE, frtCloseBracket,
         QStringList{"Add", "Delete Bracket", "Delete Bracket and Conditions", "Clear", "-", "Group with Bracket",
                     "Toggle Negator"} +
             tail + QStringList{"Copy", "Copy All Filters", "Paste"}},
        {"a condition of MongoDB", fmNormalFilter, ccMONGODB, frtExpression,
         QStringList{"Add", "Insert", "Delete", "Clear", "-", "Group with Bracket", "-", "Move Up\tCtrl+Up",
                     "Move Down\tCtrl+Down"} +
             tail + QStringList{"Copy", "Copy All Filters", "Paste"}},
        {"a top-level condition of a display filter", fmChartsDisplayFilter, ccSQLITE, frtExpression,
         QStringList{"Delete", "Clear", "-", "Toggle Negator"} + tail +
             QStringList{"Copy", "Copy All Filters", "Paste"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        list->ConnType = c.connType;
        Load(list, c.mode == fmChartsDisplayFilter ? std::vector<Spec>{Cond("c", FilterCriteria::Equal, "3")}
                                                   : GroupAndCondition,
             c.mode);
        // The field c picks the top-level condition; without it the first expression row would be
        // a, inside the group.
        TNestedListRow *row = c.clicked == frtRootAdd ? nullptr : Row(list, c.clicked, c.clicked == frtExpression ? "c" : "");
        if (c.clicked != frtRootAdd)
            ASSERT_NE(row, nullptr);
        // The row is selected before the menu opens, since the menu follows the selection as well
        // as the clicked row.
        if (row)
            list->SelectRow(row);
        EXPECT_EQ(Menu(row), c.texts);
    }
}

TEST_F(FilterMenuTest, CopyingAGroupWithTwoOfItsRowsGivesOneFilter)
{
    Load(list, GroupAndCondition);
    // The bracket row already stands for the whole group. Its two conditions are selected as well
    // and must not be copied a second time on their own.
    list->SelectRows({Row(list, frtOpenBracket), Row(list, frtExpression, "a"), Row(list, frtExpression, "b")});
    list->CopySelectedFilters();
    const QString copied = QGuiApplication::clipboard()->text();
    ASSERT_FALSE(copied.isEmpty());

    TFilterNestedList *chart = make();
    Load(chart, {Cond("z", FilterCriteria::Equal, "9")});
    chart->PasteFilters();
    const QStringList got = Saved(chart);
    // The filter z and one group make 2; conditions copied twice would make 4.
    ASSERT_EQ(got.size(), 2) << got.join('\n').toStdString();
    EXPECT_TRUE(got[0].startsWith("z ")) << "the filters there stay first";
    EXPECT_TRUE(got[1].contains("(a ") && got[1].contains("; b ")) << got[1].toStdString();
    EXPECT_EQ(chart->SelectedRowIndexes(), QList<int>{int(chart->DisplayRows().size()) - 1})
        << "the last row is selected";

    // This replaces the copied filters on the clipboard, so the next paste meets text that is no
    // filter.
    QGuiApplication::clipboard()->setText("just some text");
    TFilterNestedList *other = make();
    Load(other, {Cond("z", FilterCriteria::Equal, "9")});
    other->PasteFilters();
    EXPECT_FALSE(other->NestedListChanged()) << "foreign text pastes nothing";
    EXPECT_EQ(other->FilterRootNode()->ChildNodesCount(), 1);
}

TEST_F(FilterMenuTest, CtrlCAndCtrlVCopyAndPasteAllTheWay)
{
    Load(list, GroupAndCondition);
    list->SelectRow(Row(list, frtExpression, "c"));
    quint16 key = VK_C;
    list->HandleKeyDown(list, key, ssCtrl);
    // The selection moves into the group before the paste. The copy must still land at the end of
    // the top level, not beside a.
    list->SelectRow(Row(list, frtExpression, "a"));
    key = VK_V;
    list->HandleKeyDown(list, key, ssCtrl);
    const QStringList got = Saved(list);
    // The group, c and the pasted c make 3.
    ASSERT_EQ(got.size(), 3) << got.join('\n').toStdString();
    EXPECT_EQ(got[2], got[1]) << "the copied condition comes again at the end";

    // Copies all three filters whatever is selected. Pasted into an empty list, they must give the
    // same descriptions in the same order.
    list->CopyAllFilters();
    TFilterNestedList *empty = make();
    Load(empty, {});
    empty->PasteFilters();
    EXPECT_EQ(Saved(empty), got);
}

} // namespace filtertest
