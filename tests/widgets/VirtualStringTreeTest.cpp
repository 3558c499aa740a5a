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

// A node's grey trailing text follows its own text and a space; a node
// without one draws nothing there, and a text cut by the cell's end drops it.
TEST(VirtualStringTree, ASecondaryTextFollowsTheNameInGrey)
{
    TVirtualStringTree tree;
    tree.setHeaderHidden(true);
    tree.setRootIsDecorated(false);
    tree.resize(400, 100);
    auto *plain = new QTreeWidgetItem(&tree, {QStringLiteral("sales")});
    auto *profiled = new QTreeWidgetItem(&tree, {QStringLiteral("sales")});
    profiled->setData(0, SecondaryTextRole, QStringLiteral("- nightly"));
    tree.show();
    const QImage shot = tree.viewport()->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const QColor grey = ColorToQColor(clBtnShadow);
    // Pixels of the grey text right of the name, in a row's band.
    const auto greyRightOfName = [&](QTreeWidgetItem *node) {
        const QRect row = tree.visualItemRect(node);
        const int from = row.left() + tree.fontMetrics().horizontalAdvance(QStringLiteral("sales ")) + 2;
        int count = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = from; x < row.right(); ++x) {
                const QColor c = shot.pixelColor(QPoint(int(x * ratio), int(y * ratio)));
                count += std::abs(c.red() - grey.red()) < 24 && std::abs(c.green() - grey.green()) < 24 &&
                         std::abs(c.blue() - grey.blue()) < 24;
            }
        return count;
    };
    EXPECT_GT(greyRightOfName(profiled), 10);
    EXPECT_EQ(greyRightOfName(plain), 0);
}
