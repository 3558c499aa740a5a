// A double click on an item of a tree where the tree shows it, as a user
// makes it: a click, then the second press as the double click, and its
// release. The tree scrolls to the item first, opening its parents.
#pragma once

#include <QRect>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace treeclicks {

inline void DoubleClickItem(QTreeWidgetItem *item)
{
    ASSERT_NE(item, nullptr);
    QTreeWidget *tree = item->treeWidget();
    ASSERT_NE(tree, nullptr);
    tree->scrollToItem(item);
    const QRect shown = tree->visualItemRect(item);
    ASSERT_TRUE(tree->isVisible() && shown.isValid()) << item->text(0).toStdString() << " is not shown";
    const QPoint at = shown.center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace treeclicks
