// The tree filter bar: parents of matches stay visible and open, the user's
// expansion comes back when the filter goes, a longer text walks only what
// is still visible, Escape clears and then hides, and a node shown only
// with its parent needs its parent kept by someone else.
#include "VTFilterFrame.h"

#include "ImageCollections.h"
#include "ZelmoraOptions.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test starts from a fresh frame whose tree has three parents with two leaves each, drives it
// through typed text, key and mouse events or its setters, and then reads back node visibility,
// geometry or pictures. The predicate installed during set-up notes every node it is asked about,
// so a test can check the walk as well as its outcome. Typing filters only once a predicate is in
// place, and the plain text tests open the bar before they type. Two picture tests build their own
// frames, because the theme has to be set before the frame is constructed.
class VTFilterFrameTest : public ::testing::Test {
protected:
    // Alpha (Apple, Berry), Beta (Abba, Cherry), Gamma (Date, Fig)
    void SetUp() override
    {
        frame = std::make_unique<TVTFilterFrame>();
        frame->resize(300, 400);
        const QList<std::pair<QString, QStringList>> tree{
            {"Alpha", {"Apple", "Berry"}}, {"Beta", {"Abba", "Cherry"}}, {"Gamma", {"Date", "Fig"}}};
        for (const auto &[name, children] : tree) {
            auto *parent = new QTreeWidgetItem(frame->VTree, {name});
            for (const QString &child : children)
                new QTreeWidgetItem(parent, {child});
        }
        // Only the node's text is folded here, so the typed text must arrive folded the same way:
        // "cherry" finds "Cherry" because both sides are upper case by the time contains() runs.
        frame->OnTextFilterQueryVisible = [this](TVTFilterFrame *, QTreeWidgetItem *node, QString &upper) {
            asked.insert(node);
            // This answer comes before the text is looked at, so with the switch on Apple gives it
            // for any text, even one that Apple itself contains.
            if (node->text(0) == QStringLiteral("Apple") && onlyWithParent)
                return tvfVisibleIfParentVisible;
            return FilterTextUpper(node->text(0)).contains(upper) ? tvfVisible : tvfNotVisible;
        };
        frame->show();
    }
    // Finds hidden and collapsed nodes too, because it searches the model and not the view. The
    // match is exact and case-sensitive, and an unknown name gives null, which most callers
    // dereference at once, so pass only names the tree holds.
    QTreeWidgetItem *node(const QString &name) const
    {
        const QList<QTreeWidgetItem *> found = frame->VTree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Lists in tree order what could be seen by scrolling alone: a node counts when neither it nor
    // an ancestor is hidden and every ancestor is expanded. A collapsed Gamma therefore adds
    // "Gamma" but neither Date nor Fig.
    QStringList shown() const
    {
        QStringList names;
        for (QTreeWidgetItemIterator it(frame->VTree); *it; ++it) {
            bool reachable = !(*it)->isHidden();
            for (QTreeWidgetItem *up = (*it)->parent(); up && reachable; up = up->parent())
                reachable = !up->isHidden() && up->isExpanded();
            if (reachable)
                names << (*it)->text(0);
        }
        return names;
    }
    // Replaces the whole text in one change, so "cherry" filters once and not once per letter.
    // That makes the previous text the one the next call is compared with.
    void type(const QString &text) { frame->beTextFilter->setText(text); }
    void escape()
    {
        // The event goes straight to the edit box and is handled before sendEvent returns, so
        // neither keyboard focus nor an event loop is needed.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(frame->beTextFilter, &press);
    }

    std::unique_ptr<TVTFilterFrame> frame;
    // Being a set, it counts a node once however often it is asked. Tests clear it between two
    // texts to see what the second one walked.
    QSet<QTreeWidgetItem *> asked;
    bool onlyWithParent = false;
};

TEST_F(VTFilterFrameTest, ParentsOfMatchesStayOpenAndTheUsersExpansionComesBack)
{
    // Gamma has no match for "cherry" and gets hidden while expanded, whereas Beta starts
    // collapsed and is opened by the filter. The two cover both directions of restoring the
    // expansion.
    node(QStringLiteral("Gamma"))->setExpanded(true);
    frame->ShowTextFilter();
    type(QStringLiteral("cherry"));
    EXPECT_EQ(shown(), (QStringList{"Beta", "Cherry"}));
    EXPECT_TRUE(node(QStringLiteral("Beta"))->isExpanded());
    EXPECT_EQ(frame->VTree->HighlightedText(), QStringLiteral("cherry"));
    // Abba is hidden while its parent is shown, which is what the mark on Beta stands for. It has
    // to go again once the filter is cleared.
    EXPECT_TRUE(TVirtualStringTree::HasInvisibleChildren(node(QStringLiteral("Beta"))));

    escape();
    EXPECT_EQ(frame->beTextFilter->text(), QString());
    EXPECT_EQ(shown(), (QStringList{"Alpha", "Beta", "Gamma", "Date", "Fig"}));
    EXPECT_FALSE(node(QStringLiteral("Beta"))->isExpanded()) << "opened only for the filter";
    EXPECT_TRUE(node(QStringLiteral("Gamma"))->isExpanded()) << "the user's expansion";
    EXPECT_FALSE(TVirtualStringTree::HasInvisibleChildren(node(QStringLiteral("Beta"))));
    EXPECT_EQ(frame->VTree->HighlightedText(), QString());
}

TEST_F(VTFilterFrameTest, ALongerTextWalksOnlyWhatIsStillVisible)
{
    frame->ShowTextFilter();
    // The leaves Apple, Abba and Date contain an "a", one under each parent. Every parent is thus
    // kept by a child, and the predicate sees the six leaves only.
    type(QStringLiteral("a"));
    const QStringList afterA = shown();
    QSet<QTreeWidgetItem *> visibleAfterA;
    // Reads the hidden flag alone and ignores expansion, since the limit on the next walk is what
    // the filter left unhidden, not what is on the screen.
    for (QTreeWidgetItemIterator it(frame->VTree); *it; ++it)
        if (!(*it)->isHidden())
            visibleAfterA.insert(*it);
    EXPECT_EQ(asked.size(), 6) << "the first text walks every leaf; a parent of a match needs no answer";

    asked.clear();
    // "ab" contains "a", so a node that failed the shorter text cannot pass the longer one and may
    // be skipped.
    type(QStringLiteral("ab"));
    // Without this check the loop below would also pass if the second text had walked nothing.
    EXPECT_FALSE(asked.isEmpty());
    for (QTreeWidgetItem *walked : std::as_const(asked))
        EXPECT_TRUE(visibleAfterA.contains(walked)) << walked->text(0).toStdString();
    EXPECT_EQ(shown(), (QStringList{"Beta", "Abba"}));

    asked.clear();
    // Cherry has been hidden since "a" but matches "e", so it can come back only if the walk
    // covers hidden nodes again. Gamma has no "e" of its own and is kept by Date.
    type(QStringLiteral("e"));
    EXPECT_TRUE(asked.contains(node(QStringLiteral("Cherry")))) << "a text that does not contain the last walks all";
    EXPECT_EQ(shown(), (QStringList{"Alpha", "Apple", "Berry", "Beta", "Cherry", "Gamma", "Date"}));
}

TEST_F(VTFilterFrameTest, EscapeClearsFirstAndHidesTheBarSecond)
{
    frame->SetUseToggleFilter(true);
    // This predicate accepts every node, so the toggle filter can be on without hiding anything,
    // and what the test sees comes from the bar and its Escape handling.
    frame->OnToggleFilterQueryVisible = [](TVTFilterFrame *, QTreeWidgetItem *) { return tvfVisible; };
    // Collects each report in order. The final list of true and then false also proves that the
    // first Escape reported nothing.
    QList<bool> reported;
    frame->OnToggleFilterChange = [&reported](bool active) { reported << active; };
    frame->ImToggleFilterClick();
    ASSERT_TRUE(frame->ToggleFilterActive());
    ASSERT_TRUE(frame->FilterBarShown());
    type(QStringLiteral("fig"));
    escape();
    EXPECT_TRUE(frame->FilterBarShown()) << "the first Escape only clears";
    EXPECT_TRUE(frame->ToggleFilterActive());
    escape();
    EXPECT_FALSE(frame->FilterBarShown());
    EXPECT_FALSE(frame->ToggleFilterActive());
    EXPECT_EQ(reported, (QList<bool>{true, false}));
}

TEST_F(VTFilterFrameTest, ANodeShownOnlyWithItsParentNeedsTheParentKeptBySomeoneElse)
{
    onlyWithParent = true;
    frame->ShowTextFilter();
    // Apple stands before Berry, so when Apple is asked it is not yet known whether Alpha stays.
    // The answer has to be settled after the siblings have been asked.
    type(QStringLiteral("berry"));
    EXPECT_EQ(shown(), (QStringList{"Alpha", "Apple", "Berry"})) << "Berry keeps Alpha";
    // This text does not contain "berry", so the whole tree is walked anew. Under Alpha only Apple
    // gives a favourable answer, and that one depends on the parent instead of keeping it.
    type(QStringLiteral("cherry"));
    EXPECT_TRUE(node(QStringLiteral("Alpha"))->isHidden()) << "Apple alone does not keep its parent";
    EXPECT_EQ(shown(), (QStringList{"Beta", "Cherry"}));
}

TEST_F(VTFilterFrameTest, TypingInTheTreeOpensTheBarButItsOwnKeysDoNot)
{
    // The key code is 0, so only the text of the event can tell these presses apart. Checking
    // inside the loop shows that not one of the five opens the bar.
    for (const char *own : {" ", "+", "-", "*", "/"}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(own));
        QApplication::sendEvent(frame->VTree, &press);
        EXPECT_FALSE(frame->FilterBarShown()) << own;
    }
    // The letter that opens the bar must also land in the box, otherwise the first typed character
    // would be lost. "g" matches Gamma itself and Fig, and Gamma is opened to show Fig.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
    QApplication::sendEvent(frame->VTree, &letter);
    EXPECT_TRUE(frame->FilterBarShown());
    EXPECT_EQ(frame->beTextFilter->text(), QStringLiteral("g"));
    EXPECT_EQ(shown(), (QStringList{"Gamma", "Fig"}));
}

// The search box shows the search picture at its left, in the theme's
// variant while empty and marked while it holds text.
TEST_F(VTFilterFrameTest, TheSearchBoxShowsTheSearchPictureOfTheThemeAndMarksATypedText)
{
    // The theme is shared by the whole program, so the value found here is kept for the last line
    // to put back.
    const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    const struct {
        TZelmoraTheme theme;
        int empty;
    } cases[] = {{themeWindows, 708}, {themeDark, 717}};
    // Icons have no comparison of their own, so both sides are rendered at 16 pixels and compared
    // as images.
    const auto picture = [](int index) { return CollectionIcon(ImageCollection16x16(), index).pixmap(16).toImage(); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.empty);
        ZelmoraOptions.ZelmoraTheme = c.theme;
        // Replacing the frame destroys the one from set-up together with its tree and predicate.
        // The new frame is built after the theme was set and gets a single node.
        frame = std::make_unique<TVTFilterFrame>();
        frame->resize(300, 400);
        new QTreeWidgetItem(frame->VTree, {QStringLiteral("Gamma")});
        frame->show();
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
        QApplication::sendEvent(frame->VTree, &letter);
        ASSERT_TRUE(frame->FilterBarShown());
        QLineEdit *box = frame->beTextFilter;
        QToolButton *left = nullptr;
        // The edit box holds its pictures as tool buttons, and they are told apart by place: the
        // search picture is the visible one whose centre lies in the left half.
        for (QToolButton *button : box->findChildren<QToolButton *>())
            if (button->isVisible() && button->geometry().center().x() < box->width() / 2)
                left = button;
        ASSERT_NE(left, nullptr);
        // The picture for a filled box is 709 in both themes. Only the one for an empty box
        // differs between them.
        EXPECT_EQ(left->icon().pixmap(16).toImage(), picture(709));
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text(), QString());
        // Two null images compare equal, so a missing picture would let the next check pass
        // without proving anything.
        ASSERT_FALSE(picture(c.empty).isNull());
        EXPECT_EQ(left->icon().pixmap(16).toImage(), picture(c.empty));
    }
    ZelmoraOptions.ZelmoraTheme = saved;
}

// The clear button shows its own pictures, in the theme's variant: plain,
// hot under the mouse and pressed while held down.
TEST_F(VTFilterFrameTest, TheClearButtonShowsItsPlainHotAndPressedPicturesOfTheTheme)
{
    const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    const struct {
        TZelmoraTheme theme;
        int plain, hot, pressed;
    } cases[] = {{themeWindows, 711, 715, 713}, {themeDark, 712, 716, 714}};
    const auto picture = [](int index) { return CollectionIcon(ImageCollection16x16(), index).pixmap(16).toImage(); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.plain);
        ZelmoraOptions.ZelmoraTheme = c.theme;
        frame = std::make_unique<TVTFilterFrame>();
        frame->resize(300, 400);
        new QTreeWidgetItem(frame->VTree, {QStringLiteral("Gamma")});
        frame->show();
        // The hover checks below rely on real enter and leave handling, which needs the window to
        // be on the screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
        QApplication::sendEvent(frame->VTree, &letter);
        ASSERT_TRUE(frame->FilterBarShown());
        QLineEdit *box = frame->beTextFilter;
        QToolButton *right = nullptr;
        for (QToolButton *button : box->findChildren<QToolButton *>())
            if (button->isVisible() && button->geometry().center().x() > box->width() / 2)
                right = button;
        ASSERT_NE(right, nullptr);
        ASSERT_FALSE(picture(c.plain).isNull());
        // Asks the button for its icon anew on each call, because the icon is expected to change
        // between the checks. A copy taken once would keep showing the first picture.
        const auto shows = [right](QIcon::Mode mode) { return right->icon().pixmap(16, mode).toImage(); };
        EXPECT_EQ(shows(QIcon::Normal), picture(c.plain));
        QTest::mouseMove(right, right->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([right] { return right->underMouse(); }));
        EXPECT_EQ(shows(QIcon::Normal), picture(c.hot));
        // A press without a release keeps the button down, so the pressed picture can be read
        // before the click takes effect.
        QTest::mousePress(right, Qt::LeftButton, Qt::NoModifier, right->rect().center());
        EXPECT_EQ(shows(QIcon::Normal), picture(c.pressed));
        // A style may draw a button under the mouse in the Active mode, so the pressed picture has
        // to be there in that mode as well as in the Normal one.
        EXPECT_EQ(shows(QIcon::Active), picture(c.pressed));
        QTest::mouseRelease(right, Qt::LeftButton, Qt::NoModifier, right->rect().center());
        EXPECT_EQ(box->text(), QString());
        QTest::mouseMove(frame->VTree, QPoint(5, 5));
        ASSERT_TRUE(QTest::qWaitFor([right] { return !right->underMouse(); }));
        EXPECT_EQ(shows(QIcon::Normal), picture(c.plain));
    }
    ZelmoraOptions.ZelmoraTheme = saved;
}

TEST_F(VTFilterFrameTest, WithoutATextPredicateTypingChangesNoNode)
{
    frame->OnTextFilterQueryVisible = nullptr;
    frame->ShowTextFilter();
    // No node contains "zzz", so a filter falling back on a plain text match would have hidden the
    // whole tree.
    type(QStringLiteral("zzz"));
    EXPECT_EQ(shown(), (QStringList{"Alpha", "Beta", "Gamma"}));
}

TEST_F(VTFilterFrameTest, TheTreesScrollBarNoticesReachTheHost)
{
    QList<std::pair<int, bool>> notices;
    frame->SetOnShowScrollbar([&notices](TVTFilterFrame *, int bar, bool show) { notices.append({bar, show}); });
    // Forty rows cannot fit in a frame 40 pixels high, so the vertical bar has to appear whatever
    // the font.
    frame->resize(300, 40);
    for (int i = 0; i < 40; ++i)
        new QTreeWidgetItem(frame->VTree, {QStringLiteral("Row %1").arg(i)});
    // The view lays its scroll bars out in posted steps.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(notices.contains(std::pair<int, bool>{1, true})) << "the vertical bar showed";
    // Drops what was noted while the bar appeared, so the hide notice found below must come from
    // emptying the tree.
    notices.clear();
    frame->VTree->clear();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(notices.contains(std::pair<int, bool>{1, false})) << "and hid again";
}

// The bar floating over the tree: the tree keeps a band of the bar's height
// free where the bar lies, the bar stops at a shown vertical scroll bar, and
// the custom buttons keep their place on the screen either way.
TEST_F(VTFilterFrameTest, AFloatingBarLiesOverTheTreesBandAndItsButtonsKeepTheirPlace)
{
    // One layout pass can post another, so a single round of events may stop halfway. Geometry is
    // read only after several rounds.
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    };
    int clicks = 0, downs = 0;
    // The handlers go by position: the first runs on a click and the fourth on a mouse press,
    // while empty ones are simply left out.
    frame->AddCustomButton(QStringLiteral("star"), QStringLiteral("OBJECT_UNSTARRED"), QStringLiteral("Show Starred"),
                           {[&clicks] { ++clicks; }, {}, {}, [&downs](QMouseEvent *) { ++downs; }, {}});
    frame->AddCustomButton(QStringLiteral("star"), QStringLiteral("OBJECT_UNSTARRED"), QStringLiteral("again"), {});
    frame->CustomButtonPanelPadding = 4;
    frame->SetShowTextFilterOnTree(true);
    frame->SetShowTextFilterOnTop(true);
    frame->SetAlwaysShowTextFilter(true);
    settle();
    TVirtualStringTree *tree = frame->VTree;
    const QRect bar = frame->plFilterControl->geometry();
    EXPECT_EQ(bar.top(), tree->geometry().top()) << "over the tree's top";
    EXPECT_EQ(bar.width(), tree->width()) << "no scroll bar: the bar spans the tree";
    EXPECT_EQ(tree->TopSpace(), bar.height()) << "the first node starts below the bar";
    // The viewport's rectangle is relative to the tree, so the tree's own top is added before
    // comparing it with the bar, which is placed in the frame.
    EXPECT_GE(tree->viewport()->geometry().top() + tree->geometry().top(), bar.bottom());
    EXPECT_EQ(tree->BottomSpace(), 0);

    QLabel *star = frame->CustomButton(QStringLiteral("star"));
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->toolTip(), QStringLiteral("Show Starred")) << "a second add of the id is ignored";
    EXPECT_FALSE(star->pixmap().isNull());
    // Taken while no scroll bar is shown, as the reference for the check after the bar has become
    // narrower.
    const QRect before = frame->ObtainCustomButtonRect(QStringLiteral("star"));
    EXPECT_EQ(before.size(), QSize(17, 17));
    EXPECT_TRUE(frame->ObtainCustomButtonRect(QStringLiteral("none")).isEmpty());

    for (int i = 0; i < 60; ++i)
        new QTreeWidgetItem(tree, {QStringLiteral("Row %1").arg(i)});
    settle();
    ASSERT_TRUE(tree->verticalScrollBar()->isVisible());
    const int scrollBar = frame->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
    EXPECT_EQ(frame->plFilterControl->width(), tree->width() - scrollBar) << "it stops at the scroll bar";
    EXPECT_EQ(frame->ObtainCustomButtonRect(QStringLiteral("star")), before) << "the button did not move";

    QTest::mouseClick(star, Qt::LeftButton);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks, 1);
    // The second press of a double click comes as a double click and its
    // release: one more click, not two.
    const QPointF at(star->rect().center());
    // Two clicks are expected by now: one from the plain click above and one from the release that
    // follows this event. Counting the double click as well would give three.
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, star->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(star, &twice);
    QTest::mouseRelease(star, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);

    frame->ModifyCustomButton(QStringLiteral("star"), QStringLiteral("OBJECT_STAR_SELECTED"), QStringLiteral("On"));
    EXPECT_EQ(star->toolTip(), QStringLiteral("On"));

    // Moved below, the band moves with it; not floating, the tree keeps none.
    frame->SetShowTextFilterOnTop(false);
    settle();
    EXPECT_EQ(tree->TopSpace(), 0);
    EXPECT_EQ(tree->BottomSpace(), frame->plFilterControl->height());
    EXPECT_EQ(frame->plFilterControl->geometry().bottom(), tree->geometry().bottom());
    EXPECT_LT(tree->viewport()->geometry().bottom() + tree->geometry().top(), frame->plFilterControl->geometry().top())
        << "the rows end above the bar";
    frame->SetShowTextFilterOnTree(false);
    settle();
    EXPECT_EQ(tree->TopSpace(), 0);
    EXPECT_EQ(tree->BottomSpace(), 0);
    EXPECT_GT(frame->plFilterControl->geometry().top(), tree->geometry().bottom()) << "a row of its own below";
}

} // namespace

// Filtering scrolls the selected node up to a gap below the top, the smaller of a fifth of the
// tree's height and a scaled 100. A node already above that line stays where it is.
TEST_F(VTFilterFrameTest, FilteringBringsTheSelectionToWithinAFifthOfTheTreeFromTheTop)
{
    frame->VTree->clear();
    // The names run from c00 to c59 and all contain the "c" typed later, so the filter hides
    // nothing and any movement comes from scrolling.
    for (int i = 0; i < 60; ++i)
        new QTreeWidgetItem(frame->VTree, {QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0'))});
    frame->resize(300, 260);
    frame->ShowTextFilter();
    QApplication::processEvents();
    const int rowHeight = frame->VTree->visualItemRect(frame->VTree->topLevelItem(0)).height();
    ASSERT_GT(rowHeight, 0);
    const int gap = qMin(frame->VTree->height() / 5, frame->VTree->ScaleValue(100));
    // The last case starts one row below the top and must lie inside the gap, so the gap has to be
    // clearly larger than a row.
    ASSERT_GT(gap, 2 * rowHeight) << "the tree must be tall enough for the gap to show";

    const struct {
        int selected;
        int rowsFromTopBefore; // where the user left it
        bool movesToTheGap;
    } cases[] = {{20, 6, true}, {30, 8, true}, {1, 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.selected);
        // Emptying the box makes the "c" typed below a real change in each round.
        frame->beTextFilter->clear();
        QTreeWidgetItem *target = frame->VTree->topLevelItem(c.selected);
        frame->VTree->setCurrentItem(target);
        // Puts the row that many places above the target at the top: for node 20 and 6 rows that
        // is node 14, which leaves the target six rows down.
        frame->VTree->scrollToItem(frame->VTree->topLevelItem(c.selected - c.rowsFromTopBefore),
                                   QAbstractItemView::PositionAtTop);
        const int topBefore = frame->VTree->visualItemRect(target).top();
        ASSERT_GT(topBefore, c.movesToTheGap ? gap : 0);

        QTest::keyClicks(frame->beTextFilter, QStringLiteral("c"));
        const int top = frame->VTree->visualItemRect(target).top();
        if (c.movesToTheGap) {
            EXPECT_LE(top, gap);
            // Rows scroll in whole steps, so the target can stop up to a row short of the gap.
            // With a gap of 50 and rows of 18 it ends at 36, between 32 and 50.
            EXPECT_GT(top, gap - rowHeight);
        } else {
            EXPECT_EQ(top, topBefore);
        }
    }
}
