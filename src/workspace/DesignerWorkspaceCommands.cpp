/*
 * Connects a designer with the workspace window it belongs to, even while it sits in a window of
 * its own. WorkspaceWindowOf does the search and the other functions build on it: commands are
 * looked up by name among that window's actions, then triggered or mirrored, and ending a design
 * takes the window's form service when the caller passes none.
 */
#include "DesignerWorkspaceCommands.h"

#include "ChartsWorkspaceDesignForm.h"
#include "DockableBaseForm.h"
#include "WorkspaceActions.h"
#include "WorkspaceDesignerTabs.h"

#include "CCZelmora.h"
#include "ZelmoraThreadCenter.h"

#include <QAction>
#include <QApplication>

namespace {

// Null when the designer has no workspace window or that window has no actions.
QAction *workspaceCommand(const QWidget *designer, const QString &name)
{
    TChartsWorkspaceDesignForm *owner = WorkspaceWindowOf(designer);
    return owner && owner->WorkspaceActions() ? owner->WorkspaceActions()->Action(name) : nullptr;
}

// The workspace window that is widget or holds it.
TChartsWorkspaceDesignForm *workspaceWindowAtOrAbove(QWidget *widget)
{
    for (; widget; widget = widget->parentWidget())
        if (auto *window = qobject_cast<TChartsWorkspaceDesignForm *>(widget))
            return window;
    return nullptr;
}

} // namespace

TChartsWorkspaceDesignForm *WorkspaceWindowOf(const QWidget *designer)
{
    if (!designer)
        return nullptr;
    if (auto *window = workspaceWindowAtOrAbove(designer->parentWidget()))
        return window;
    // In focus mode a designer is in a window of its own: its workspace
    // window is the one it was taken from.
    for (const QWidget *widget = designer; widget; widget = widget->parentWidget())
        if (const auto *form = dynamic_cast<const TDockableBaseForm *>(widget); form && form->IsFocusMode()) {
            if (auto *window = workspaceWindowAtOrAbove(form->FocusModeInfo().TryAndGetOriginalTopForm()))
                return window;
            // Only the nearest form in focus mode is asked; if it leads to no workspace window,
            // the search goes on among the torn-off designers.
            break;
        }
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<TChartsWorkspaceDesignForm *>(widget);
        if (window && window->DesignerTabs() && window->DesignerTabs()->TornOffDesignerOfWindow(designer->window()))
            return window;
    }
    return nullptr;
}

bool RunWorkspaceWindowCommand(const QWidget *designer, const QString &name, const QVariant &data)
{
    QAction *target = workspaceCommand(designer, name);
    if (!target)
        return false;
    // An invalid data leaves what the action already carries; a valid one stays on it after the
    // trigger.
    if (data.isValid())
        target->setData(data);
    target->trigger();
    // True means the action was found, even if it was disabled and so did nothing.
    return true;
}

void FollowWorkspaceWindowCommands(const QWidget *designer, const QList<QAction *> &actions)
{
    // The state is copied once, so this has to be called again after the window's actions change.
    // An action with no counterpart of the same object name keeps its own state.
    for (QAction *ours : actions) {
        if (QAction *theirs = ours ? workspaceCommand(designer, ours->objectName()) : nullptr) {
            ours->setVisible(theirs->isVisible());
            ours->setEnabled(theirs->isEnabled());
        }
    }
}

void EndObjectDesign(QWidget *designer, void *formService, void *object)
{
    // The form service of the workspace window that holds the designer.
    if (!formService)
        if (TChartsWorkspaceDesignForm *window = WorkspaceWindowOf(designer))
            formService = window->FormServiceHandle();
    if (!formService || !object || !ThreadCenter || !CoreFacade) {
        if (designer)
            designer->close();
        return;
    }
    // The job holds copies of the two handles and not the designer, which may be gone by then; the
    // handles must stay valid until it has run.
    ThreadCenter->StartThread(
        [formService, object] { CoreFacade->chartsWorkspaceFormCloseObjectDesign(formService, object); });
}
