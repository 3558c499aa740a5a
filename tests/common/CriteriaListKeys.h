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

} // namespace criteriakeys
