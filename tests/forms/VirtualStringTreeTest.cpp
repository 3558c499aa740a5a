// The program's tree control: highlight boxes of search text, the filter
// button that shows hidden children, the band above the first node, the
// messages of an empty tree, first-level expand buttons, lazy children and
// AllowFocus.
#include "ThemeColors.h"
#include "VirtualStringTree.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Tests the highlight calculation on its own first, as a function from text, cell and search text
// to rectangles, and then a live tree with one parent and three children. The tree tests send
// mouse events straight to the viewport, change the tree's settings and read its state back. What
// is only painted is checked by grabbing the viewport and looking at single pixels. Positions and
// pixels depend on a finished layout, so pending events are processed after the tree is shown and
// after changes that move rows.
struct HighlightCase {
    const char *name;
    bool caseSensitive;
    bool firstOnly;
    // Counts from 1, unlike the starts below, and 0 selects nothing. Position 5 therefore marks
    // the occurrence whose 0-based start is 4.
    int selectedPos;
    QList<int> starts;   // 0-based starts of the highlighted occurrences
    // Runs parallel to the starts and must have the same length, because one index reads both.
    QList<bool> selected;
};

TEST(HighlightTextBoxes, OccurrencesOfAbInXAbyab)
{
    const QFont font;
    const QFontMetrics metrics(font);
    const QString text = QStringLiteral("xAbyab");
    const QRect cell(10, 5, 300, 20);
    const HighlightCase cases[] = {
        {"case-insensitive", false, false, 0, {1, 4}, {false, false}},
        {"first occurrence only", false, true, 0, {1}, {false}},
        {"case-sensitive", true, false, 0, {4}, {false}},
        {"selected position 5", false, false, 5, {1, 4}, {false, true}},
    };
    for (const HighlightCase &c : cases) {
        const QList<THighlightBox> boxes = HighlightTextBoxes(metrics, text, cell, Qt::AlignLeft | Qt::AlignVCenter,
                                                              true, QStringLiteral("ab"), c.caseSensitive,
                                                              c.firstOnly, c.selectedPos);
        // Has to stop the test on a mismatch, since the loop below uses the box index on the
        // expected lists too.
        ASSERT_EQ(boxes.size(), c.starts.size()) << c.name;
        for (int i = 0; i < boxes.size(); ++i) {
            // A box begins where the text before it ends: the occurrence at 4 starts at the cell's
            // left edge, 10, plus the width of "xAby".
            const int left = cell.left() + metrics.horizontalAdvance(text.left(c.starts[i]));
            const int width = metrics.horizontalAdvance(text.mid(c.starts[i], 2));
            EXPECT_EQ(boxes[i].Rect.left(), left) << c.name;
            EXPECT_EQ(boxes[i].Rect.width(), width) << c.name;
            EXPECT_EQ(boxes[i].Selected, c.selected[i]) << c.name;
        }
    }
}

TEST(HighlightTextBoxes, ClampedToTheVisibleTextAndOnlyLatinLettersFold)
{
    const QFont font;
    const QFontMetrics metrics(font);
    const QString text = QStringLiteral("abcdefghij abcdefghij");
    // Just wide enough for eight letters, so the first "ghij", starting at index 6, is cut by the
    // cell's edge and the second, at 17, lies wholly beyond it.
    const QRect narrow(0, 0, metrics.horizontalAdvance(QStringLiteral("abcdefgh")), 20);
    const QList<THighlightBox> boxes = HighlightTextBoxes(metrics, text, narrow, Qt::AlignLeft, true,
                                                          QStringLiteral("ghij"), false, false, 0);
    for (const THighlightBox &box : boxes)
        EXPECT_LE(box.Rect.right(), narrow.right()) << "a box never reaches past the ellipsis";

    // "é" and "É" are different letters to the comparison.
    EXPECT_TRUE(HighlightTextBoxes(metrics, QStringLiteral("CAFÉ"), QRect(0, 0, 200, 20), Qt::AlignLeft, false,
                                   QStringLiteral("café"), false, false, 0)
                    .isEmpty());
    // The counterpart to the accented word: the same call with plain letters does find its match,
    // so the empty result above comes from the "é" alone.
    EXPECT_EQ(HighlightTextBoxes(metrics, QStringLiteral("CAFE"), QRect(0, 0, 200, 20), Qt::AlignLeft, false,
                                 QStringLiteral("cafe"), false, false, 0)
                  .size(),
              1);
}

class TreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree = new TVirtualStringTree;
        tree->setHeaderHidden(true);
        tree->resize(300, 200);
        parent = new QTreeWidgetItem(tree, {QStringLiteral("orders")});
        for (const char *name : {"id", "customer", "total"})
            new QTreeWidgetItem(parent, {QString::fromLatin1(name)});
        tree->show();
        // Lets the tree finish its layout, so the item rectangles the tests ask for are valid.
        QApplication::processEvents();
    }
    void TearDown() override { delete tree; }
    // Plays a whole click at a point in viewport coordinates. The move comes first so that the
    // tree knows which node is under the mouse before the button goes down.
    void press(const QPoint &at)
    {
        QMouseEvent move(QEvent::MouseMove, at, tree->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
        QMouseEvent down(QEvent::MouseButtonPress, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &down);
        // The held buttons are given as they are after the event, hence none on release although
        // the left button caused it.
        QMouseEvent up(QEvent::MouseButtonRelease, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &up);
    }

    TVirtualStringTree *tree = nullptr;
    // Owned by the tree, so it goes when the tree is deleted. A test that deletes it earlier must
    // set it to null.
    QTreeWidgetItem *parent = nullptr;
};

TEST_F(TreeTest, TheFilterButtonRevealsHiddenChildrenAndExpandsTheNode)
{
    tree->ShowFilterButton = true;
    parent->child(0)->setHidden(true);
    parent->child(2)->setHidden(true);
    // The mark is separate from the hidden flags of the children and is set by hand here, as no
    // filter is at work in this test.
    TVirtualStringTree::SetHasInvisibleChildren(parent, true);
    QTreeWidgetItem *clicked = nullptr;
    tree->OnFilterButtonClick = [&](TVirtualStringTree *, QTreeWidgetItem *node) { clicked = node; };

    // A press elsewhere on the row does not reveal.
    const QRect row = tree->visualItemRect(parent);
    press(QPoint(row.left() + 30, row.center().y()));
    EXPECT_TRUE(parent->child(0)->isHidden());

    // Aims 4 pixels inside the strip at the right end of the row, which is ScaleValue(30) wide. In
    // a viewport 300 wide with a strip of 30 that is x = 274.
    const QPoint button(tree->viewport()->width() - tree->ScaleValue(30) + 4, row.center().y());
    press(button);
    EXPECT_EQ(clicked, parent);
    for (int i = 0; i < parent->childCount(); ++i)
        EXPECT_FALSE(parent->child(i)->isHidden()) << i;
    EXPECT_TRUE(parent->isExpanded());
    EXPECT_FALSE(TVirtualStringTree::HasInvisibleChildren(parent));
    EXPECT_TRUE(tree->FilterButtonRect(parent).isEmpty()) << "the button is gone";
}

TEST_F(TreeTest, ANodeThatGoesFromUnderTheMouseIsNoLongerHot)
{
    parent->setExpanded(true);
    QApplication::processEvents();
    const auto hover = [this](QTreeWidgetItem *node) {
        const QPoint at = tree->visualItemRect(node).center();
        QMouseEvent move(QEvent::MouseMove, at, tree->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
    };
    const struct {
        const char *name;
        std::function<void()> remove;
    } cases[] = {
        {"the hot node deleted", [&] { delete parent->child(1); }},
        {"its parent deleted", [&] { delete parent; parent = nullptr; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!parent) {
            parent = new QTreeWidgetItem(tree, {QStringLiteral("orders")});
            for (const char *name : {"id", "customer"})
                new QTreeWidgetItem(parent, {QString::fromLatin1(name)});
            parent->setExpanded(true);
            QApplication::processEvents();
        }
        hover(parent->child(1));
        // Makes sure the node really was hot, otherwise the null check after the removal would
        // prove nothing.
        ASSERT_EQ(tree->HotNode(), parent->child(1));
        c.remove();
        EXPECT_EQ(tree->HotNode(), nullptr);
        // The next move finds the node now under the mouse, not the freed one.
        hover(tree->topLevelItem(0));
        // Once the parent is deleted the tree is empty and topLevelItem(0) is null, so in that
        // case the expected hot node is null as well.
        EXPECT_EQ(tree->HotNode(), tree->topLevelItem(0));
    }
}

TEST_F(TreeTest, TopSpaceMovesTheFirstNodeDown)
{
    // Measured in the tree's coordinates, because the viewport itself moves down with the band and
    // a position inside it would not show the shift.
    const int before = tree->viewport()->mapTo(tree, tree->visualItemRect(parent).topLeft()).y();
    tree->SetTopSpace(25);
    QApplication::processEvents();
    const int after = tree->viewport()->mapTo(tree, tree->visualItemRect(parent).topLeft()).y();
    EXPECT_EQ(after - before, 25);
    tree->SetTopSpace(0);
    QApplication::processEvents();
    EXPECT_EQ(tree->viewport()->mapTo(tree, tree->visualItemRect(parent).topLeft()).y(), before);
}

TEST_F(TreeTest, MessagesForAnEmptyTreeAndForNothingVisible)
{
    tree->EmptyListMessage = QStringLiteral("No items");
    tree->SetNoNodeVisibleMessage(QStringLiteral("Nothing matches"));
    EXPECT_EQ(tree->ShownMessage(), QString());
    // Hiding the only top-level node leaves nothing to see although the tree still holds nodes,
    // which is a different state from being empty.
    parent->setHidden(true);
    EXPECT_EQ(tree->ShownMessage(), QStringLiteral("Nothing matches"));
    // Both messages are still set at this point, so this also shows that the one for an empty tree
    // wins.
    tree->clear();
    EXPECT_EQ(tree->ShownMessage(), QStringLiteral("No items"));
}

TEST_F(TreeTest, FirstLevelExpandButtonsLazyChildrenAndAllowFocus)
{
    tree->HideExpandButtonForFirstLevelNodeWithoutSiblings = true;
    EXPECT_FALSE(tree->HasExpandButton(parent));
    // The first option applies only to a lone first-level node, so adding a sibling brings the
    // button back. The option set next hides it regardless of siblings.
    auto *second = new QTreeWidgetItem(tree, {QStringLiteral("lines")});
    EXPECT_TRUE(tree->HasExpandButton(parent));
    tree->HideExpandButtonForFirstLevelNode = true;
    EXPECT_FALSE(tree->HasExpandButton(parent));
    // This child has no children of its own, yet the answer is true: the two options reach the
    // first level only.
    EXPECT_TRUE(tree->HasExpandButton(parent->child(0)));

    // Marks the node as expandable while it has no items yet. Expanding it is what calls the
    // loader, which must add the children itself.
    TVirtualStringTree::SetHasChildren(second, true);
    int loads = 0;
    tree->GetChildItems = [&](QTreeWidgetItem *node) {
        ++loads;
        new QTreeWidgetItem(node, {QStringLiteral("qty")});
    };
    second->setExpanded(true);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(second->childCount(), 1);
    second->setExpanded(false);
    second->setExpanded(true);
    EXPECT_EQ(loads, 1) << "children load once";

    EXPECT_TRUE(tree->CanFocus());
    tree->SetAllowFocus(false);
    EXPECT_FALSE(tree->CanFocus());
    tree->setFocus();
    EXPECT_FALSE(tree->hasFocus());
}

TEST_F(TreeTest, HighlightBoxesArePaintedBehindTheText)
{
    // The search text is upper case and the node reads "orders", so a box appears only if the
    // comparison ignores case.
    tree->SetHighlightedText(QStringLiteral("ORD"));
    const QRect row = tree->visualItemRect(parent);
    const QImage picture = tree->viewport()->grab().toImage();
    bool yellow = false;
    // Looks for the exact box colour anywhere along the middle of the row, as single pixels there
    // may be covered by letters.
    for (int x = row.left(); x < row.right() && !yellow; ++x)
        yellow = QColorToColor(picture.pixelColor(x, row.center().y())) == TColor(0x00FFFF); // yellow
    EXPECT_TRUE(yellow);
    tree->SetDarkTheme(true);
    const QImage dark = tree->viewport()->grab().toImage();
    bool darkBox = false;
    for (int x = row.left(); x < row.right() && !darkBox; ++x)
        darkBox = QColorToColor(dark.pixelColor(x, row.top() + 2)) == TColor(0x009999);
    EXPECT_TRUE(darkBox);
}

// In the dark theme a selected row's band is its cells: the indent before
// them keeps the tree's background, whatever the style does with a selection.
TEST_F(TreeTest, TheDarkSelectionLeavesTheIndentPlain)
{
    tree->SetDarkTheme(true);
    tree->expandAll();
    QTreeWidgetItem *child = parent->child(0);
    tree->setCurrentItem(child);
    QApplication::processEvents();
    const QRect cell = tree->visualItemRect(child);
    // Ensures that the loop below has pixels to look at: with a left edge of 5 it visits x = 1 to
    // 3.
    ASSERT_GT(cell.left(), 4);
    const QImage picture = tree->viewport()->grab().toImage();
    // Both colours are read after the dark theme was set, so they are the ones in use when the
    // picture was taken.
    const QColor background = tree->viewport()->palette().color(tree->viewport()->backgroundRole());
    const QColor highlight = tree->palette().color(QPalette::Highlight);
    for (int x = 1; x < cell.left() - 1; ++x) {
        const QColor seen = picture.pixelColor(x, cell.center().y());
        EXPECT_NE(seen.rgb(), highlight.rgb()) << "x " << x;
    }
    EXPECT_EQ(picture.pixelColor(1, cell.center().y()).rgb(), background.rgb());
}

} // namespace
