// The start screen's cloud commands: resolving the conflicts and uploading
// the pending changes of the selected objects, and the activity log's
// upload links. Each data-changing command is one core-library call on a
// worker thread; results that touch the screen come back only while it is
// alive. Without a signed-in cloud the commands show disabled.
#include "StartScreenFrame.h"

#include "CCZelmora.h"
#include "CMCloud.h"
#include "CloudMessage.h"
#include "KorInterface.h"
#include "Localization.h"
#include "ResolveConflictDialog.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"

#include <QPointer>

namespace {

// Goes by the cached sync state and skips objects without a core handle, so the result can be
// shorter than the selection. The callers treat an empty list as nothing to do.
QList<void *> HandlesInState(const TCMBaseList &objects, libkorInterface::TCMCloudSyncStatus state)
{
    QList<void *> handles;
    for (TCMBase *object : objects)
        if (object->FCCHandle && object->FCloudSyncStatus_Cache == state)
            handles.append(object->FCCHandle);
    return handles;
}

} // namespace

// The first selected object speaks for the whole selection. An object for which no cloud is found
// counts as not signed in. popupCommandAvailable uses the answer to enable the conflict and upload
// commands.
bool TStartupScreenFrame::SelectionCloudSignedIn() const
{
    TCMBaseList selected;
    ObtainSelectedObjects(selected);
    if (selected.isEmpty())
        return false;
    auto *cloud = dynamic_cast<TCMCloud *>(ObtainCMBaseByHandle(selected.first()->CCCloud(), false));
    return cloud && CloudAccountIsSignedIn(cloud->FCloudInstanceUUID_Cache);
}

// Passes on only the objects in conflict; the rest of a mixed selection is ignored.
void TStartupScreenFrame::resolveConflictMenuExecute()
{
    TCMBaseList selected;
    ObtainSelectedObjects(selected);
    const QList<void *> handles = HandlesInState(selected, libkorInterface::CloudSyncStatusConflict);
    if (handles.isEmpty())
        return;
    // Falls back to the window that holds this frame when there is no parent form.
    auto *dialog = TBaseForm::Create<TResolveConflictDialogForm>(FParentForm ? FParentForm.data() : window());
    dialog->Position = TBaseForm::poScreenCenter;
    dialog->PrepareShow(handles);
    dialog->ShowModal();
    dialog->Free();
}

void TStartupScreenFrame::uploadNow()
{
    TCMBaseList selected;
    ObtainSelectedObjects(selected);
    const QList<void *> handles = HandlesInState(selected, libkorInterface::CloudSyncStatusPending);
    if (handles.isEmpty())
        return;
    // The handles are captured by value because the worker uses them after this method has
    // returned.
    runCoreCommand([handles] { return CoreFacade->zelmoraSyncConflictUploadMultiple(handles, nullptr); },
                   Localization::rsStartUploadFailed);
}

// Uploads and then refetches the cloud's properties on the worker, so that UpdateInformationPane
// runs after the refetch. The tests at the top make the call do nothing when the cloud or one of
// the services is missing.
void TStartupScreenFrame::UploadPendingFiles(TCMCloud *cloud)
{
    if (!cloud || !ThreadCenter || !CoreFacade)
        return;
    // The frame may be destroyed during the upload. The worker only carries this pointer along; it
    // is tested in the synchronized part before the frame is used.
    QPointer<TStartupScreenFrame> alive = this;
    ThreadCenter->StartThread([alive, cloud] {
        bool warning = false;
        CoreFacade->zelmoraSyncUploadPending(cloud->FCCHandle, warning, nullptr);
        RefetchObjectProperties(cloud);
        ThreadCenter->Synchronize([alive, cloud, warning] {
            if (!alive)
                return;
            alive->UpdateInformationPane();
            // Some files could not go up: the user sees which.
            if (warning)
                alive->ShowLastUploadResult(cloud);
        });
    });
}

namespace {

// The core library opens what an activity names; the frame waits for nothing.
using JumpOpen = bool (TCCZelmora::*)(const QString &, const QString &, const QString &);
// The member pointer selects which core call runs, so both kinds of activity share the same checks
// and thread start. The call's result is dropped, so a failure shows no message from here.
void jumpOpenInBackground(JumpOpen open, const QString &cloudInstanceUUID, const QString &projectUUID,
                          const QString &objectUUID)
{
    if (!ThreadCenter || !CoreFacade)
        return;
    ThreadCenter->StartThread([open, cloudInstanceUUID, projectUUID, objectUUID] {
        (CoreFacade->*open)(cloudInstanceUUID, projectUUID, objectUUID);
    });
}

} // namespace

void TStartupScreenFrame::ActivityOpenChartsWorkspace(const QString &cloudInstanceUUID, const QString &projectUUID,
                                                      const QString &workspaceUUID)
{
    jumpOpenInBackground(&TCCZelmora::zelmoraSyncJumpOpenChartsWorkspace, cloudInstanceUUID, projectUUID,
                         workspaceUUID);
}

void TStartupScreenFrame::ActivityOpenModel(const QString &cloudInstanceUUID, const QString &projectUUID,
                                            const QString &modelUUID)
{
    jumpOpenInBackground(&TCCZelmora::zelmoraSyncJumpOpenModel, cloudInstanceUUID, projectUUID, modelUUID);
}

// Blocks until the user closes the window, then frees it. UploadPendingFiles calls it when the
// upload ended with a warning.
void TStartupScreenFrame::ShowLastUploadResult(TCMCloud *cloud)
{
    if (!cloud)
        return;
    auto *window = TBaseForm::Create<TCloudMessageForm>(this);
    window->PrepareShowPendingResult(cloud);
    window->ShowModal();
    window->Free();
}

// Like ShowLastUploadResult, but the window is prepared with the cloud's conflicts.
void TStartupScreenFrame::ShowConflictDetails(TCMCloud *cloud)
{
    if (!cloud)
        return;
    auto *window = TBaseForm::Create<TCloudMessageForm>(this);
    window->PrepareShowConflictDetails(cloud);
    window->ShowModal();
    window->Free();
}
