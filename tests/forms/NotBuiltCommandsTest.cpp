// A command marked as not built stays disabled through everything a window
// does to its actions: its own updates, showing and hiding, exclusive
// groups and the enable/disable bookmark of background work.
#include "NotBuiltCommands.h"

#include "BaseForm.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(NotBuiltCommands, StayDisabledWhateverTheWindowAsksOfThem)
{
    // Each request runs twice in a round, first on the marked action and then on an ordinary one.
    // All three leave an ordinary action enabled, so one closing check fits every row.
    const struct {
        const char *what;
        std::function<void(QAction *)> ask;
    } cases[] = {
        {"enabled by an update", [](QAction *a) { a->setEnabled(true); }},
        {"hidden and shown again", [](QAction *a) {
             // Qt ties an action's enabled state to its visibility, so showing it again is a
             // second way to become enabled without a call to setEnabled.
             a->setVisible(false);
             a->setVisible(true);
         }},
        {"disabled and enabled", [](QAction *a) {
             a->setDisabled(true);
             a->setDisabled(false);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QMenu menu;
        QAction *plain = menu.addAction(QStringLiteral("Plain"));
        QAction *action = menu.addAction(QStringLiteral("About..."));
        // The action is asked about before and after marking, and its neighbour in the same menu
        // after it, so the mark has to belong to the one action and not to the menu.
        EXPECT_FALSE(IsCommandNotBuilt(action));
        MarkCommandNotBuilt(action);
        EXPECT_TRUE(IsCommandNotBuilt(action));
        EXPECT_FALSE(IsCommandNotBuilt(plain));
        c.ask(action);
        EXPECT_FALSE(action->isEnabled());
        // The others keep their own state.
        c.ask(plain);
        EXPECT_TRUE(plain->isEnabled());
    }
}

TEST(NotBuiltCommands, AnActionOfAnExclusiveGroupKeepsItsGroupAndStaysDisabled)
{
    QObject owner;
    auto *group = new QActionGroup(&owner);
    auto *first = new QAction(QStringLiteral("First"), &owner);
    auto *second = new QAction(QStringLiteral("Second"), &owner);
    // A QActionGroup is exclusive unless told otherwise, so two checkable actions are enough for
    // the exclusive case.
    for (QAction *action : {first, second}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    MarkCommandNotBuilt(second);
    // Marking must not take the action out of its group, or the choice between the two would no
    // longer be exclusive.
    EXPECT_EQ(second->actionGroup(), group);
    second->setEnabled(true);
    // Enabling a group is handed on to its actions, so the marked one is asked twice here:
    // directly and through the group.
    group->setEnabled(true);
    EXPECT_FALSE(second->isEnabled());
    EXPECT_TRUE(first->isEnabled());
}

TEST(NotBuiltCommands, TheBookmarkOfBackgroundWorkGivesBackDisabled)
{
    TBaseForm *form = TBaseForm::Create<TBaseForm>();
    auto *action = new QAction(QStringLiteral("Options..."), form);
    auto *other = new QAction(QStringLiteral("Copy"), form);
    // The mark is set before DisableUI, so the action is already disabled when the form records
    // what to restore. EnableUI then gives back enabled for the other action and disabled for this
    // one.
    MarkCommandNotBuilt(action);
    form->DisableUI();
    EXPECT_FALSE(other->isEnabled());
    form->EnableUI();
    EXPECT_TRUE(other->isEnabled());
    EXPECT_FALSE(action->isEnabled());
    form->Free();
}

TEST(NotBuiltCommands, AForwardedCommandNamesTheCommandItRuns)
{
    QAction help(QStringLiteral("Help"));
    QAction own(QStringLiteral("Own"));
    MarkForwardedCommand(&help, QStringLiteral("acHelp"));
    EXPECT_EQ(ForwardedCommandTarget(&help), QStringLiteral("acHelp"));
    // An action that was never marked and a null pointer both answer with an empty string, so a
    // caller can test the result without checking the action first.
    EXPECT_TRUE(ForwardedCommandTarget(&own).isEmpty());
    EXPECT_TRUE(ForwardedCommandTarget(nullptr).isEmpty());
}

} // namespace
