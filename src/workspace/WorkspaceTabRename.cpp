/*
 * Renames an object in a loop across two threads: the prompt runs on the caller's thread, the
 * setter on a worker, and a refusal queues RenameChartsObjectForTab again with the typed text.
 * CoreSetObjectName makes a setter that picks the core call by the object's kind.
 */
#include "WorkspaceTabRename.h"

#include "CCZelmora.h"
#include "MessageDialogs.h"
#include "ZelmoraThreadCenter.h"
#include "Localization.h"

#include <QPointer>
#include <QWidget>

TTabRename::TSetName CoreSetObjectName(void *formService)
{
    return [formService](TChartsObjectKind kind, void *handle, const QString &name) {
        TCCZelmora *core = CoreFacade;
        if (!core)
            return false;
        switch (kind) {
        case TChartsObjectKind::DataSource:
            return core->chartsWorkspaceFormSetDataSourceName(formService, handle, name);
        case TChartsObjectKind::Chart:
            return core->chartsWorkspaceFormSetChartName(formService, handle, name);
        case TChartsObjectKind::Dashboard:
            return core->chartsWorkspaceFormSetDashboardName(formService, handle, name);
        default:
            return false;
        }
    };
}

void RenameChartsObjectForTab(QWidget *window, TTabRename rename, const QString &name)
{
    if (!window || !rename.Handle || !ThreadCenter)
        return;
    // Stored in rename itself, so the copy carried through the worker brings the same prompt to
    // each retry.
    if (!rename.Prompt)
        rename.Prompt = [](QString &value) {
            return InputText(Localization::rsConnEdRenameProfile, Localization::rsName, value) == 1;
        };
    QString typed = name;
    if (!rename.Prompt(typed))
        return;
    QPointer<QWidget> alive = window;
    ThreadCenter->StartThread([alive, rename, typed] {
        const bool taken = rename.SetName ? rename.SetName(rename.Kind, rename.Handle, typed) : false;
        if (taken || !ThreadCenter)
            return;
        // Refused: ask again on the main thread, from what the user typed.
        ThreadCenter->Queue([alive, rename, typed] {
            // The guarded pointer ends the loop once the window is gone, before another prompt can
            // open.
            if (alive)
                RenameChartsObjectForTab(alive, rename, typed);
        });
    });
}
