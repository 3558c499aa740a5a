// Whether a window offers dead commands: every action it offers, in its
// menu bars, tool bars, context menus and own action lists, either runs a
// handler or is disabled. A command whose feature is not built yet is
// disabled and marked so; those are listed apart. A designer's command that
// runs the workspace window's command of the same name is live only while
// that one is.
#pragma once

#include "NotBuiltCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <functional>
#include <iostream>

namespace deadcommands {

// QObject::receivers is for an object's own class; a pointer to the member
// reaches it on any object.
struct SignalProbe : QObject {
    static int Receivers(const QObject *object, const char *signal)
    {
        return object ? (object->*(&SignalProbe::receivers))(signal) : 0;
    }
};

// The framework connects an action's triggered signal to each menu, menu
// bar and tool button that shows it, and to its group: those run nothing
// of the program's.
inline int frameworkReceivers(const QAction *action)
{
    int count = action->actionGroup() ? 1 : 0;
    for (const QObject *owner : action->associatedObjects())
        if (qobject_cast<const QMenu *>(owner) || qobject_cast<const QMenuBar *>(owner) ||
            qobject_cast<const QToolButton *>(owner))
            ++count;
    return count;
}

// Whether choosing the action runs something of the program's: a handler
// of its own triggered signal, or one of a menu or group that acts on
// whichever of its entries was chosen.
inline bool runsSomething(const QAction *action)
{
    if (SignalProbe::Receivers(action, SIGNAL(triggered(bool))) > frameworkReceivers(action))
        return true;
    if (SignalProbe::Receivers(action->actionGroup(), SIGNAL(triggered(QAction *))) > 0)
        return true;
    for (const QObject *owner : action->associatedObjects())
        if (auto *menu = qobject_cast<const QMenu *>(owner);
            menu && SignalProbe::Receivers(menu, SIGNAL(triggered(QAction *))) > 0)
            return true;
    return false;
}

inline QString describe(const QAction *action)
{
    QString caption = action->text();
    caption.remove(QLatin1Char('&'));
    // An unnamed action is known by the class of what holds it.
    const QObject *holder = action->parent();
    const QString name = !action->objectName().isEmpty() ? action->objectName()
                         : holder ? QStringLiteral("(unnamed, of %1 %2)")
                                        .arg(QLatin1String(holder->metaObject()->className()), holder->objectName())
                                  : QStringLiteral("(unnamed)");
    return QStringLiteral("%1 \"%2\"").arg(name, caption);
}

// Every action the window offers: its own, its children, and every entry of
// its menu bars, tool bars and menus, submenus included. The menu bars'
// menus are opened first (as a user opens them), since some are filled
// only then.
inline QList<QAction *> offeredActions(QWidget *window)
{
    QList<QAction *> found;
    QSet<QAction *> seen;
    QSet<QMenu *> walkedMenus;
    std::function<void(QAction *)> take;
    std::function<void(QMenu *)> walkMenu = [&](QMenu *menu) {
        if (!menu || walkedMenus.contains(menu))
            return;
        walkedMenus.insert(menu);
        for (QAction *action : menu->actions())
            take(action);
    };
    take = [&](QAction *action) {
        if (!action || seen.contains(action))
            return;
        seen.insert(action);
        found << action;
        walkMenu(action->menu<QMenu *>());
    };
    for (QMenuBar *bar : window->findChildren<QMenuBar *>()) {
        if (!bar->actions().isEmpty())
            emit bar->hovered(bar->actions().first());
        std::function<void(QMenu *)> open = [&](QMenu *menu) {
            emit menu->aboutToShow();
            for (QAction *action : menu->actions())
                if (QMenu *sub = action->menu<QMenu *>())
                    open(sub);
        };
        for (QAction *action : bar->actions())
            if (QMenu *menu = action->menu<QMenu *>())
                open(menu);
    }
    for (QAction *action : window->actions())
        take(action);
    for (QAction *action : window->findChildren<QAction *>())
        take(action);
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        for (QAction *action : bar->actions())
            take(action);
    for (QToolBar *bar : window->findChildren<QToolBar *>())
        for (QAction *action : bar->actions())
            take(action);
    for (QMenu *menu : window->findChildren<QMenu *>())
        walkMenu(menu);
    return found;
}

struct CommandFindings {
    QStringList Dead;
    QStringList NotBuilt;
};

// The window's offered commands judged: dead ones (enabled, running
// nothing, or running a workspace command that is not live) and those
// disabled as not built yet. host answers the workspace window's command of
// a name.
inline CommandFindings judgeCommands(QWidget *window, const std::function<QAction *(const QString &)> &host)
{
    CommandFindings findings;
    const std::function<bool(const QAction *)> live = [&](const QAction *action) {
        if (IsCommandNotBuilt(action) || !runsSomething(action))
            return false;
        const QString target = ForwardedCommandTarget(action);
        if (target.isEmpty())
            return true;
        const QAction *theirs = host ? host(target) : nullptr;
        return theirs && theirs != action && live(theirs);
    };
    for (QAction *action : offeredActions(window)) {
        // The framework's own actions (a line edit's clear button) are not
        // the program's commands.
        if (action->isSeparator() || action->menu() || action->objectName().startsWith(QLatin1String("_q_")))
            continue;
        // Nor is a tool bar's own show-or-hide action, nor the place a tool
        // bar keeps for a control it holds (the control acts itself).
        if (auto *bar = qobject_cast<QToolBar *>(action->parent()); bar && bar->toggleViewAction() == action)
            continue;
        if (qobject_cast<QWidgetAction *>(action))
            continue;
        if (IsCommandNotBuilt(action)) {
            findings.NotBuilt << describe(action);
            if (action->isEnabled())
                findings.Dead << describe(action) + QStringLiteral(" (marked not built but enabled)");
            continue;
        }
        if (action->isEnabled() && !live(action))
            findings.Dead << describe(action);
    }
    findings.NotBuilt.removeDuplicates();
    findings.Dead.removeDuplicates();
    return findings;
}

inline void report(const char *window, const CommandFindings &findings)
{
    std::cout << "[ not built ] " << window << ": " << findings.NotBuilt.size() << " command(s)\n";
    for (const QString &entry : findings.NotBuilt)
        std::cout << "    " << entry.toStdString() << '\n';
}

} // namespace deadcommands
