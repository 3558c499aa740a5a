// The window-level commands of a designer tab that only run the workspace
// window's command of the same name (Save, Undo, Help, Next Window ...),
// and the state those commands take from the workspace window when the
// designer's own menu opens. A designer outside a workspace window runs
// nothing and keeps its state.
//
// Main thread only.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class QAction;
class QWidget;
class TChartsWorkspaceDesignForm;

// The workspace window that holds the designer (its nearest such parent),
// or, for a designer torn off into a window of its own, the workspace window
// it was torn off from.
TChartsWorkspaceDesignForm *WorkspaceWindowOf(const QWidget *designer);
// Runs the workspace window's command of that name, handing it data (the
// window a Window-menu entry stands for); false when there is none.
bool RunWorkspaceWindowCommand(const QWidget *designer, const QString &name, const QVariant &data = {});
// Each action takes the visible and enabled state of the workspace window's
// command named as the action's object name.
void FollowWorkspaceWindowCommands(const QWidget *designer, const QList<QAction *> &actions);

// Hide: the designer closes as its tab's close does. The core library ends
// the design of the object, and the window holding the designer lets it go;
// without the core library (or a form service) the designer closes alone.
void EndObjectDesign(QWidget *designer, void *formService, void *object);
