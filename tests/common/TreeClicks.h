// Clicks on the items of a tree as a user makes them. A double click on an
// item where the tree shows it: a click, then the second press as the double
// click, and its release. The tree scrolls to the item first, opening its
// parents. Like a user, a click waits while the tree is greyed out (a
// designer disables its source tree while its preview reads, and a click
// then does nothing).
#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QRect>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace treeclicks {

// Until the tree takes clicks again; false when it stays disabled.
inline bool WaitUntilEnabled(QTreeWidget *tree)
{
    return QTest::qWaitFor([tree] { return tree->isEnabled(); }, 20000);
}

inline void DoubleClickItem(QTreeWidgetItem *item)
{
    ASSERT_NE(item, nullptr);
    QTreeWidget *tree = item->treeWidget();
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(WaitUntilEnabled(tree)) << "the tree stays disabled";
    tree->scrollToItem(item);
    const QRect shown = tree->visualItemRect(item);
    ASSERT_TRUE(tree->isVisible() && shown.isValid()) << item->text(0).toStdString() << " is not shown";
    const QPoint at = shown.center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// A right click at a point of a control, as the mouse gives it to the
// control under the pointer: the menu request only, the menu it opens is
// the caller's.
inline void SendRightClick(QWidget *control, const QPoint &at)
{
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &click);
    QApplication::processEvents();
}

// Closes the menus a click opened, innermost first.
inline void CloseMenus()
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

// A right click on an item (on the tree's empty space when item is null),
// as the mouse gives it to the tree's viewport; the menu it opens is closed
// again, so that its entries keep the state it gave them.
inline void RightClickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    ASSERT_TRUE(WaitUntilEnabled(tree)) << "the tree stays disabled";
    if (item)
        tree->scrollToItem(item);
    SendRightClick(tree->viewport(),
                   item ? tree->visualItemRect(item).center() : QPoint(5, tree->viewport()->height() - 5));
    CloseMenus();
}

} // namespace treeclicks
