// The workspace window's commands: keyboard preview, tool bar per tab and
// the menus rebuilt on entry.
#include "WorkspaceActions.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(WorkspaceActionsTest, KeyboardPreviewRunsEnabledCommandsOnly)
{
    QWidget window;
    TWorkspaceActions actions(&window);
    QStringList ran;
    for (const QString &name : actions.ActionNames())
        QObject::connect(actions.Action(name), &QAction::triggered, [&ran, name] { ran << name; });

    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool startScreen;
        const char *command; // nil: nothing runs
    };
    const Case cases[] = {
        {Qt::Key_W, Qt::ControlModifier, true, nullptr},
        {Qt::Key_W, Qt::ControlModifier, false, "acCloseActiveTab"},
        {Qt::Key_F4, Qt::ControlModifier, false, "acCloseActiveTab"},
        {Qt::Key_W, Qt::ControlModifier | Qt::AltModifier, false, nullptr},
        {Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier, false, "acCloseAllTabs"},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, false, "acSaveAs"},
        {Qt::Key_S, Qt::ControlModifier, false, "acSave"},
        {Qt::Key_Z, Qt::ControlModifier, false, "acUndo"},
        {Qt::Key_Y, Qt::ControlModifier, false, "acRedo"},
        {Qt::Key_P, Qt::ControlModifier, false, "acPrint"},
        {Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier, false, nullptr},
    };
    for (const Case &c : cases) {
        ran.clear();
        const bool handled = actions.FormKeyDown(c.key, c.modifiers, c.startScreen);
        EXPECT_EQ(handled, c.command != nullptr) << c.key;
        EXPECT_EQ(ran, c.command ? QStringList{QString::fromLatin1(c.command)} : QStringList()) << c.key;
    }

    // Undo and redo disabled by the undo counts do not run.
    actions.Action(QStringLiteral("acUndo"))->setEnabled(false);
    ran.clear();
    EXPECT_FALSE(actions.FormKeyDown(Qt::Key_Z, Qt::ControlModifier, false));
    EXPECT_TRUE(ran.isEmpty());
}

TEST(WorkspaceActionsTest, ToolBarTakesTheDesignerActionsAfterASeparator)
{
    QWidget window;
    TWorkspaceActions actions(&window);
    QToolBar toolBar;
    QAction designerAction(QStringLiteral("Zoom"));
    actions.UpdateActionToolBar(&toolBar, {&designerAction});
    EXPECT_EQ(toolBar.actions().size(), 10);
    EXPECT_TRUE(toolBar.actions().at(8)->isSeparator());
    EXPECT_EQ(toolBar.actions().last(), &designerAction);

    // Back on a tab without actions: no trailing separator.
    actions.UpdateActionToolBar(&toolBar, {});
    EXPECT_EQ(toolBar.actions().size(), 8);
    EXPECT_EQ(toolBar.actions().last(), actions.Action(QStringLiteral("acSwitchTheme")));
}

TEST(WorkspaceActionsTest, MenusFollowTheWindowOnEntry)
{
    QWidget window;
    TWorkspaceActions actions(&window);
    QMenuBar menuBar;
    actions.BuildMenuBar(&menuBar);

    actions.RebuildMenus({});
    QStringList entries;
    for (QAction *entry : actions.RecentMenu()->actions())
        entries << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    EXPECT_EQ(entries, (QStringList{QStringLiteral("No Recent Workspaces"), QStringLiteral("-"),
                                    QStringLiteral("Clear History")}));
    EXPECT_FALSE(actions.Action(QStringLiteral("acClearAllRecents"))->isEnabled());
    EXPECT_FALSE(actions.Action(QStringLiteral("acSave"))->isEnabled());
    EXPECT_FALSE(actions.Action(QStringLiteral("acPaste"))->isEnabled());
    EXPECT_FALSE(actions.Action(QStringLiteral("acSaveToZelmora"))->isVisible());

    TWorkspaceActions::TMenuState open;
    open.WorkspaceOpen = true;
    open.HasCopiedObjects = true;
    open.Recents = {QStringLiteral("Sales"), QStringLiteral("Stock")};
    actions.RebuildMenus(open);
    EXPECT_EQ(actions.RecentMenu()->actions().first()->text(), QStringLiteral("1. Sales"));
    EXPECT_EQ(actions.RecentMenu()->actions().size(), 4);
    EXPECT_TRUE(actions.Action(QStringLiteral("acClearAllRecents"))->isEnabled());
    EXPECT_TRUE(actions.Action(QStringLiteral("acSave"))->isEnabled());
    EXPECT_TRUE(actions.Action(QStringLiteral("acPaste"))->isEnabled());
}

} // namespace
