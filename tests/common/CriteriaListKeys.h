// The keys the filter, sort and projection lists answer, typed as a user
// types them into the window that holds the list. The list itself takes no
// key: its window previews each key and passes the ones the list answers on
// to the list whose view is active. So each case clicks an item's row with
// the mouse (which selects it and gives the list the focus), then types its
// keys into whatever has the focus, and reads what became of the items.
// A key the window fails to pass on (or passes on as a code the list does
// not know) leaves the items and the selection as they were.
#pragma once

#include "FieldNestedList.h"
#include "FilterItem.h"
#include "FilterNestedList.h"
#include "FilterNestedListRow.h"
#include "NestedList.h"

#include <QApplication>
#include <QClipboard>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace criteriakeys {

// One list inside a running window.
struct ListUnderTest {
    TNestedList *List = nullptr;
    // Makes the list hold three enabled items a, b and c, and nothing else.
    std::function<void()> Reset;
    // The items in order, each name followed by "!" when it is disabled:
    // "a b! c".
    std::function<QString()> Items;
    // The row that shows the item at a position, or nil.
    std::function<TNestedListRow *(int)> RowOfItem;
    // Waits until the window has done what an edit sets going (a window
    // that saves each edit and reloads the list from what it saved); nil
    // when an edit sets nothing going.
    std::function<void()> Settle;
};

using Key = std::pair<Qt::Key, Qt::KeyboardModifiers>;

struct KeyCase {
    const char *What;
    int Clicked; // the item whose row the user clicks first
    QList<Key> Keys;
    const char *Items; // what the items are afterwards
    QList<int> Selected; // the items whose rows are selected afterwards (empty: not looked at)
};

// The keys every one of the three lists answers, by one table.
inline const QList<KeyCase> &SharedCases()
{
    static const QList<KeyCase> cases = {
        {"Space disables the selected item", 1, {{Qt::Key_Space, Qt::NoModifier}}, "a b! c", {1}},
        {"Space twice enables it again", 1, {{Qt::Key_Space, Qt::NoModifier}, {Qt::Key_Space, Qt::NoModifier}}, "a b c",
         {1}},
        {"Delete removes the selected item", 1, {{Qt::Key_Delete, Qt::NoModifier}}, "a c", {}},
        {"Ctrl+Down moves the item down", 0, {{Qt::Key_Down, Qt::ControlModifier}}, "b a c", {1}},
        {"Ctrl+Up moves the item up", 2, {{Qt::Key_Up, Qt::ControlModifier}}, "a c b", {1}},
        {"Down selects the next row", 0, {{Qt::Key_Down, Qt::NoModifier}}, "a b c", {1}},
        {"Up selects the row above", 1, {{Qt::Key_Up, Qt::NoModifier}}, "a b c", {0}},
        {"End selects the last row", 0, {{Qt::Key_End, Qt::NoModifier}}, "a b c", {2}},
        {"Home selects the first row", 2, {{Qt::Key_Home, Qt::NoModifier}}, "a b c", {0}},
        {"Ctrl+A selects every row", 0, {{Qt::Key_A, Qt::ControlModifier}}, "a b c", {0, 1, 2}},
        {"Ctrl+A then Space disables every item", 0, {{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Space, Qt::NoModifier}},
         "a! b! c!", {0, 1, 2}},
        {"A without Ctrl does nothing", 1, {{Qt::Key_A, Qt::NoModifier}}, "a b c", {1}},
        {"Ctrl+C, Delete, Ctrl+V puts the copied item back at the end", 1,
         {{Qt::Key_C, Qt::ControlModifier}, {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_V, Qt::ControlModifier}},
         "a c b", {2}},
    };
    return cases;
}

// The letter an item is told by: its field's place among the three names
// the items were made of.
inline QString Letter(const QStringList &names, const QString &field)
{
    const qsizetype at = names.indexOf(field);
    return at < 0 ? field : QString(QChar(char16_t(u'a' + at)));
}

// A sort or projection list whose items name the fields in names (three,
// told as a, b and c; where the window checks its items against its
// source, fields the source has). They are added as the list's own "Add"
// adds them, each taking the first field no item uses yet; the window's
// field list is put back afterwards.
inline ListUnderTest FieldListUnderTest(TFieldNestedList *list, const QStringList &names = {"a", "b", "c"})
{
    ListUnderTest under;
    under.List = list;
    under.Reset = [list, names] {
        list->ClearAllFields();
        const TFilterStringList offered = list->FieldList();
        list->FieldList().Clear();
        for (const QString &name : names)
            list->FieldList().AddObject(name, 0);
        for (int i = 0; i < 3; ++i)
            list->AddNewFieldNode(-1);
        list->FieldList() = offered;
    };
    under.Items = [list, names] {
        QStringList items;
        for (int i = 0; i < list->RootNode()->ChildNodesCount(); ++i) {
            const auto *node = static_cast<const TFieldNestedListDataNode *>(list->RootNode()->GetChildNodeAtIndex(i));
            items << Letter(names, node->FieldName) + (node->Enable ? QString() : QStringLiteral("!"));
        }
        return items.join(QLatin1Char(' '));
    };
    under.RowOfItem = [list](int item) -> TNestedListRow * {
        const TNestedListDataNode *node = list->RootNode()->GetChildNodeAtIndex(item);
        for (TNestedListRow *row : list->DisplayRows())
            if (node && row->DataNode() == node)
                return row;
        return nullptr;
    };
    return under;
}

// A filter list of plain conditions (field = 1) on the fields in names.
inline ListUnderTest FilterListUnderTest(TFilterNestedList *list, const QStringList &names = {"a", "b", "c"})
{
    ListUnderTest under;
    under.List = list;
    under.Reset = [list, names] {
        list->ClearAllFilters();
        for (const QString &name : names) {
            TFilterItem condition(name, libkorInterface::DatasetFieldTypeString,
                                  FilterCriteria::Equal, QStringLiteral("1"), libkorInterface::fvtString);
            list->AddFilterItem(&condition);
        }
    };
    under.Items = [list, names] {
        QStringList items;
        TFilterNestedListDataNode *root = list->FilterRootNode();
        for (int i = 0; i < root->ChildNodesCount(); ++i) {
            const auto *node = static_cast<const TFilterNestedListDataNode *>(root->GetChildNodeAtIndex(i));
            items << Letter(names, node->FieldName) + (node->Enable() ? QString() : QStringLiteral("!"));
        }
        return items.join(QLatin1Char(' '));
    };
    under.RowOfItem = [list](int item) -> TNestedListRow * {
        const TNestedListDataNode *node = list->FilterRootNode()->GetChildNodeAtIndex(item);
        for (TNestedListRow *row : list->DisplayRows())
            if (node && row->DataNode() == node &&
                static_cast<TFilterNestedListRow *>(row)->RowType() == frtExpression)
                return row;
        return nullptr;
    };
    return under;
}

// A spot of the row that no control of it covers: a press there is a press
// on the row itself.
inline std::optional<QPoint> BareSpotOf(QWidget *row)
{
    const int y = row->height() / 2;
    for (int x = row->width() - 2; x > 0; --x)
        if (!row->childAt(QPoint(x, y)))
            return QPoint(x, y);
    return std::nullopt;
}

inline void TypeIntoFocus(const Key &key)
{
    QWidget *focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "nothing has the focus to type into";
    QTest::keyClick(focused, key.first, key.second);
}

// Runs each case on the list: Reset, a click on the case's row, its keys.
inline void ExpectKeysAct(const ListUnderTest &list, const QList<KeyCase> &cases)
{
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.What);
        list.Reset();
        if (list.Settle)
            list.Settle();
        ASSERT_EQ(list.Items(), QStringLiteral("a b c"));
        QApplication::clipboard()->clear();
        TNestedListRow *row = list.RowOfItem(c.Clicked);
        ASSERT_NE(row, nullptr);
        const std::optional<QPoint> spot = BareSpotOf(row);
        ASSERT_TRUE(spot.has_value());
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, *spot);
        ASSERT_EQ(list.List->SelectedRowIndexes(), QList<int>{int(list.List->DisplayRows().indexOf(row))});
        ASSERT_TRUE(list.List->hasFocus()) << "the click gives the list the focus";
        for (const Key &key : c.Keys) {
            EXPECT_TRUE(list.List->hasFocus())
                << "the list keeps the focus; it is on "
                << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
            TypeIntoFocus(key);
            if (list.Settle)
                list.Settle();
        }
        QApplication::processEvents();
        EXPECT_EQ(list.Items(), QString::fromLatin1(c.Items));
        QList<int> expected;
        for (int item : c.Selected)
            expected << int(list.List->DisplayRows().indexOf(list.RowOfItem(item)));
        QList<int> selected = list.List->SelectedRowIndexes();
        std::sort(selected.begin(), selected.end());
        if (!c.Selected.isEmpty())
            EXPECT_EQ(selected, expected);
    }
}

// ---- A filter list with a group

// The conditions of a filter list in tree order by field name, each group
// in parentheses and "!" after what is disabled: "c1 (c2 c3!) c4".
inline QString FilterTree(const TFilterNestedListDataNode *node)
{
    QStringList parts;
    for (int i = 0; i < node->ChildNodesCount(); ++i) {
        const TFilterNestedListDataNode *child = node->ChildAt(i);
        QString part = child->FilterCriteria == FilterCriteria::Group
                           ? QLatin1Char('(') + FilterTree(child) + QLatin1Char(')')
                           : child->FieldName;
        if (!child->Enable())
            part += QLatin1Char('!');
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

// The row of a condition by its field name, or with "(" the row that opens
// the first group; nil for none.
inline TNestedListRow *FilterRowOf(TFilterNestedList *list, const QString &name)
{
    for (TNestedListRow *row : list->DisplayRows()) {
        auto *filterRow = static_cast<TFilterNestedListRow *>(row);
        if (name == QLatin1String("(") ? filterRow->RowType() == frtOpenBracket
                                       : filterRow->RowType() == frtExpression &&
                                             filterRow->FilterNode()->FieldName == name)
            return row;
    }
    return nullptr;
}

inline void ClickRow(TNestedListRow *row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    ASSERT_NE(row, nullptr);
    const std::optional<QPoint> spot = BareSpotOf(row);
    ASSERT_TRUE(spot.has_value());
    QTest::mouseClick(row, Qt::LeftButton, modifiers, *spot);
}

// Makes the list hold "c1 (c2 c3) c4": four conditions, the middle two put
// in a group by the list's own grouping.
inline void MakeGroupedFilter(TFilterNestedList *list)
{
    list->ClearAllFilters();
    for (const char *name : {"c1", "c2", "c3", "c4"}) {
        TFilterItem condition(QString::fromLatin1(name), libkorInterface::DatasetFieldTypeString,
                              FilterCriteria::Equal, QStringLiteral("1"), libkorInterface::fvtString);
        list->AddFilterItem(&condition);
    }
    list->SelectRows({FilterRowOf(list, QStringLiteral("c2")), FilterRowOf(list, QStringLiteral("c3"))});
    list->GroupSelectedWithBracket();
}

struct GroupKeyCase {
    const char *What;
    QStringList Clicked; // the rows clicked, the first plainly, the others with Ctrl held
    QList<Key> Keys;
    const char *Tree; // the tree afterwards
    const char *Selected; // the condition selected afterwards, nil: not looked at
    bool GroupDisabledFirst = false; // the group is switched off with Space before the clicks
};

// Runs each case on "c1 (c2 c3) c4": the clicks, then the keys typed into
// whatever has the focus.
inline void ExpectGroupKeysAct(TFilterNestedList *list, const QList<GroupKeyCase> &cases)
{
    for (const GroupKeyCase &c : cases) {
        SCOPED_TRACE(c.What);
        MakeGroupedFilter(list);
        ASSERT_EQ(FilterTree(list->FilterRootNode()), QStringLiteral("c1 (c2 c3) c4"));
        if (c.GroupDisabledFirst) {
            ClickRow(FilterRowOf(list, QStringLiteral("(")));
            TypeIntoFocus({Qt::Key_Space, Qt::NoModifier});
            ASSERT_EQ(FilterTree(list->FilterRootNode()), QStringLiteral("c1 (c2! c3!)! c4"));
        }
        for (qsizetype i = 0; i < c.Clicked.size(); ++i) {
            ClickRow(FilterRowOf(list, c.Clicked[i]), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        ASSERT_TRUE(list->hasFocus()) << "the click gives the list the focus";
        for (const Key &key : c.Keys)
            TypeIntoFocus(key);
        QApplication::processEvents();
        EXPECT_EQ(FilterTree(list->FilterRootNode()), QString::fromLatin1(c.Tree));
        if (c.Selected) {
            const QList<int> selected = list->SelectedRowIndexes();
            ASSERT_EQ(selected.size(), 1);
            auto *row = static_cast<TFilterNestedListRow *>(list->DisplayRows().at(selected.first()));
            EXPECT_EQ(row->RowType(), frtExpression);
            EXPECT_EQ(row->FilterNode()->FieldName, QString::fromLatin1(c.Selected));
        }
    }
}

// The group cases every filter list answers alike, whatever its mode; how
// Ctrl+Up and Ctrl+Down cross a group is the mode's own.
inline const QList<GroupKeyCase> &SharedGroupCases()
{
    static const QList<GroupKeyCase> cases = {
        {"Ctrl+Up on the first condition leaves it first", {"c1"}, {{Qt::Key_Up, Qt::ControlModifier}},
         "c1 (c2 c3) c4", "c1"},
        {"Up without Ctrl moves only the selection", {"c4"}, {{Qt::Key_Up, Qt::NoModifier}}, "c1 (c2 c3) c4",
         nullptr},
        {"Space on the group and a condition in it disables the group with all of it", {"(", "c2"},
         {{Qt::Key_Space, Qt::NoModifier}}, "c1 (c2! c3!)! c4", nullptr},
        {"Space twice on them enables it all again", {"(", "c2"},
         {{Qt::Key_Space, Qt::NoModifier}, {Qt::Key_Space, Qt::NoModifier}}, "c1 (c2 c3) c4", nullptr},
        {"Delete on the group's row removes the group with its conditions", {"("},
         {{Qt::Key_Delete, Qt::NoModifier}}, "c1 c4", nullptr},
    };
    return cases;
}

} // namespace criteriakeys
