// The tree control forgets the node under the mouse when that node goes.
#include "VirtualStringTree.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

void hover(TVirtualStringTree &tree, QTreeWidgetItem *node)
{
    const QPoint at = tree.visualItemRect(node).center();
    QMouseEvent move(QEvent::MouseMove, at, tree.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &move);
}

} // namespace

TEST(VirtualStringTree, TheHoveredNodeIsForgottenWhenItIsRemovedOrTheTreeCleared)
{
    TVirtualStringTree tree;
    tree.resize(300, 200);
    tree.show();
    const std::function<void(TVirtualStringTree &, QTreeWidgetItem *)> removals[] = {
        [](TVirtualStringTree &, QTreeWidgetItem *node) { delete node; },
        [](TVirtualStringTree &owner, QTreeWidgetItem *) { owner.clear(); },
    };
    for (const auto &remove : removals) {
        auto *node = new QTreeWidgetItem(&tree, {QStringLiteral("a")});
        new QTreeWidgetItem(&tree, {QStringLiteral("b")});
        hover(tree, node);
        ASSERT_EQ(tree.HotNode(), node);
        remove(tree, node);
        EXPECT_EQ(tree.HotNode(), nullptr);
        tree.clear();
    }
}
