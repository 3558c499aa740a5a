// The tree filter bar: parents of matches stay visible and open, the user's
// expansion comes back when the filter goes, a longer text walks only what
// is still visible, Escape clears and then hides, and a node shown only
// with its parent needs its parent kept by someone else.
#include "VTFilterFrame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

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
        frame->OnTextFilterQueryVisible = [this](TVTFilterFrame *, QTreeWidgetItem *node, QString &upper) {
            asked.insert(node);
            if (node->text(0) == QStringLiteral("Apple") && onlyWithParent)
                return tvfVisibleIfParentVisible;
            return FilterTextUpper(node->text(0)).contains(upper) ? tvfVisible : tvfNotVisible;
        };
        frame->show();
    }
    QTreeWidgetItem *node(const QString &name) const
    {
        const QList<QTreeWidgetItem *> found = frame->VTree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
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
    void type(const QString &text) { frame->beTextFilter->setText(text); }
    void escape()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(frame->beTextFilter, &press);
    }

    std::unique_ptr<TVTFilterFrame> frame;
    QSet<QTreeWidgetItem *> asked;
    bool onlyWithParent = false;
};

TEST_F(VTFilterFrameTest, ParentsOfMatchesStayOpenAndTheUsersExpansionComesBack)
{
    node(QStringLiteral("Gamma"))->setExpanded(true);
    frame->ShowTextFilter();
    type(QStringLiteral("cherry"));
    EXPECT_EQ(shown(), (QStringList{"Beta", "Cherry"}));
    EXPECT_TRUE(node(QStringLiteral("Beta"))->isExpanded());
    EXPECT_EQ(frame->VTree->HighlightedText(), QStringLiteral("cherry"));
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
    type(QStringLiteral("a"));
    const QStringList afterA = shown();
    QSet<QTreeWidgetItem *> visibleAfterA;
    for (QTreeWidgetItemIterator it(frame->VTree); *it; ++it)
        if (!(*it)->isHidden())
            visibleAfterA.insert(*it);
    EXPECT_EQ(asked.size(), 6) << "the first text walks every leaf; a parent of a match needs no answer";

    asked.clear();
    type(QStringLiteral("ab"));
    EXPECT_FALSE(asked.isEmpty());
    for (QTreeWidgetItem *walked : std::as_const(asked))
        EXPECT_TRUE(visibleAfterA.contains(walked)) << walked->text(0).toStdString();
    EXPECT_EQ(shown(), (QStringList{"Beta", "Abba"}));

    asked.clear();
    type(QStringLiteral("e"));
    EXPECT_TRUE(asked.contains(node(QStringLiteral("Cherry")))) << "a text that does not contain the last walks all";
    EXPECT_EQ(shown(), (QStringList{"Alpha", "Apple", "Berry", "Beta", "Cherry", "Gamma", "Date"}));
}

TEST_F(VTFilterFrameTest, EscapeClearsFirstAndHidesTheBarSecond)
{
    frame->SetUseToggleFilter(true);
    frame->OnToggleFilterQueryVisible = [](TVTFilterFrame *, QTreeWidgetItem *) { return tvfVisible; };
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
    type(QStringLiteral("berry"));
    EXPECT_EQ(shown(), (QStringList{"Alpha", "Apple", "Berry"})) << "Berry keeps Alpha";
    type(QStringLiteral("cherry"));
    EXPECT_TRUE(node(QStringLiteral("Alpha"))->isHidden()) << "Apple alone does not keep its parent";
    EXPECT_EQ(shown(), (QStringList{"Beta", "Cherry"}));
}

TEST_F(VTFilterFrameTest, TypingInTheTreeOpensTheBarButItsOwnKeysDoNot)
{
    for (const char *own : {" ", "+", "-", "*", "/"}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(own));
        QApplication::sendEvent(frame->VTree, &press);
        EXPECT_FALSE(frame->FilterBarShown()) << own;
    }
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
    QApplication::sendEvent(frame->VTree, &letter);
    EXPECT_TRUE(frame->FilterBarShown());
    EXPECT_EQ(frame->beTextFilter->text(), QStringLiteral("g"));
    EXPECT_EQ(shown(), (QStringList{"Gamma", "Fig"}));
}

TEST_F(VTFilterFrameTest, WithoutATextPredicateTypingChangesNoNode)
{
    frame->OnTextFilterQueryVisible = nullptr;
    frame->ShowTextFilter();
    type(QStringLiteral("zzz"));
    EXPECT_EQ(shown(), (QStringList{"Alpha", "Beta", "Gamma"}));
}

TEST_F(VTFilterFrameTest, TheTreesScrollBarNoticesReachTheHost)
{
    QList<std::pair<int, bool>> notices;
    frame->SetOnShowScrollbar([&notices](TVTFilterFrame *, int bar, bool show) { notices.append({bar, show}); });
    frame->resize(300, 40);
    for (int i = 0; i < 40; ++i)
        new QTreeWidgetItem(frame->VTree, {QStringLiteral("Row %1").arg(i)});
    // The view lays its scroll bars out in posted steps.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(notices.contains(std::pair<int, bool>{1, true})) << "the vertical bar showed";
    notices.clear();
    frame->VTree->clear();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(notices.contains(std::pair<int, bool>{1, false})) << "and hid again";
}

} // namespace
