// The start screen's context menu and the commands it runs on the listed
// objects. Commands that change data make one core-library call on a
// worker thread; the list changes only when the core library reports the
// changed list through the hub, so a failed call leaves it as it was.
#include "StartScreenFrame.h"

#include "AskDeleteDialog.h"
#include "CCZelmora.h"
#include "CMCloud.h"
#include "CMFile.h"
#include "CMProject.h"
#include "HubObjectKinds.h"
#include "KorInterface.h"
#include "Localization.h"
#include "MessageDialog.h"
#include "MessageDialogs.h"
#include "URIShareDialog.h"
#include "DialogServices.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace {

// Reports a state only when all objects share it: two in conflict and one pending give None.
TStartPopupSync syncOf(const TCMBaseList &objects)
{
    // Without this an empty list would leave both flags true and be reported as AllConflict.
    if (objects.isEmpty())
        return TStartPopupSync::None;
    bool conflict = true, pending = true;
    for (TCMBase *object : objects) {
        conflict = conflict && object->FCloudSyncStatus_Cache == libkorInterface::CloudSyncStatusConflict;
        pending = pending && object->FCloudSyncStatus_Cache == libkorInterface::CloudSyncStatusPending;
    }
    return conflict ? TStartPopupSync::AllConflict : pending ? TStartPopupSync::AllPending : TStartPopupSync::None;
}

} // namespace

// Gathers what BuildStartScreenPopup needs, so the menu's layout depends on this snapshot and not
// on the widgets. No view base means the recents list, and a base that is neither a cloud nor a
// group is taken as a project.
TStartPopupSituation TStartupScreenFrame::PopupSituation() const
{
    TStartPopupSituation s;
    TCMBase *base = GetCurrentViewBase();
    if (!base)
        s.base = TStartPopupBase::Recents;
    else if (dynamic_cast<TCMCloud *>(base))
        s.base = TStartPopupBase::Cloud;
    else if (IsVirtualGroupObject(base))
        s.base = TStartPopupBase::VirtualGroup;
    else
        s.base = TStartPopupBase::Project;
    TCMBaseList selected;
    ObtainSelectedObjects(selected);
    // The kind of selection, the share link and the captions follow the first object, while
    // selectedCount and the sync state cover the whole selection.
    TCMBase *object = selected.isEmpty() ? nullptr : selected.first();
    s.selectedCount = int(selected.size());
    if (!object)
        s.selection = TStartPopupSelection::None;
    else if (dynamic_cast<TCMProject *>(object) && s.base == TStartPopupBase::Cloud)
        s.selection = TStartPopupSelection::Project;
    else if (IsVirtualGroupObject(object))
        s.selection = TStartPopupSelection::VirtualGroup;
    else
        s.selection = TStartPopupSelection::Other;
    s.supportNewObject = FSupportNewObject;
    s.newObjectCaption = FNewObjectItem.caption;
    s.designObjectCaption = FDesignObjectCaption;
    s.deleteObjectCaption = FDeleteObjectCaption;
    s.mainViewVisible = plMainView->isVisibleTo(this);
    s.supportsShareLink = object && CoreFacade && CoreFacade->isSupportZelmoraURI(object->FCCHandle);
    if (auto *project = dynamic_cast<TCMProject *>(object))
        s.sharedByOthers = project->FCloudProjectIsSharedByOthers_Cache;
    s.inVirtualGroup = object && object->VirtualGroupHandle_Cache();
    // Pasting needs a project or group in view and nothing selected; the clipboard is asked last,
    // only when those conditions hold.
    s.canPaste = s.base != TStartPopupBase::Recents && s.base != TStartPopupBase::Cloud && !object &&
                 CanPasteFromClipboard();
    // For anything but a cloud file the sync state and upload caption keep their defaults. The
    // state covers all selected objects, but the caption's wording follows the first.
    if (auto *file = dynamic_cast<TCMFile *>(object); file && file->IsCloudFile()) {
        s.sync = syncOf(selected);
        s.uploadCaption = IsHubChartsWorkspace(object) ? Localization::rsStartUploadPendingWorkspace
                          : IsHubObjectOfType(object, libkorInterface::ModelWorkspaceFile)
                              ? Localization::rsStartUploadPendingModel
                              : Localization::rsStartUploadNow;
    }
    return s;
}

// A second gate beside the item's own enabled flag: addPopupItems enables an action only when both
// agree. A command that is not listed here shows disabled, so a new one must be added here as well
// as in runPopupCommand.
bool TStartupScreenFrame::popupCommandAvailable(TStartPopupCommand command) const
{
    using C = TStartPopupCommand;
    switch (command) {
    case C::Open:
    case C::NewObject:
    case C::Share:
    case C::OpenContainingFolder:
    case C::ClearAllRecents:
    case C::RemoveFromRecents:
    case C::Copy:
    case C::Paste:
    case C::Refresh:
    case C::NewGroup:
    case C::MoveTo:
    case C::MoveToGroup:
    case C::ExcludeFromGroup:
    case C::Rename:
    case C::None:
        return true;
    case C::NewProject:
        return dynamic_cast<TCMCloud *>(GetCurrentViewBase()) != nullptr;
    case C::ManageMembers:
        return selectedCloudProject() != nullptr;
    case C::QuitProject: {
        // Quitting is offered only for a project that others share with the user.
        TCMProject *project = selectedCloudProject();
        return project && project->FCloudProjectIsSharedByOthers_Cache;
    }
    case C::Delete:
        // A cloud's selected projects are deleted as any other objects:
        // the core library deletes a project through its cloud.
        return true;
    case C::ResolveConflict:
    case C::UploadNow:
        return SelectionCloudSignedIn();
    default:
        // Commands whose dialogs or cloud calls this screen does not offer
        // yet show disabled.
        return false;
    }
}

void TStartupScreenFrame::PopupMainPopup(QMenu *menu)
{
    // Old actions go first, so the menu stays empty when there is neither a list nor a visible
    // intro view.
    menu->clear();
    if (!GetCurrentListControl() && !plIntroView->isVisibleTo(this))
        return;
    TStartPopupItems items = BuildStartScreenPopup(PopupSituation());
    // "Move To" lists the groups of the current project.
    if (TStartPopupItem *manage = const_cast<TStartPopupItem *>(FindStartPopupItem(items, TStartPopupCommand::MoveTo))) {
        // Stays empty without a list callback or a current project, and then the submenu is
        // disabled below.
        QList<TStartPopupGroup> groups;
        if (FObtainObjectListCallback && GetCurrentProject())
            if (std::unique_ptr<TCMBaseList> list = FObtainObjectListCallback(GetCurrentProject(), {}))
                for (TCMBase *object : std::as_const(*list))
                    if (IsVirtualGroupObject(object))
                        groups.append({StartScreenDisplayName(object), object->FCCHandle});
        TCMBaseList selected;
        ObtainSelectedObjects(selected);
        // The second argument is the group that the first selected object is in now, or null with
        // no selection.
        manage->items = MoveToGroupItems(groups, selected.isEmpty() ? nullptr : selected.first()->VirtualGroupHandle_Cache());
        manage->enabled = !manage->items.isEmpty();
    }
    addPopupItems(menu, items);
}

// Builds the menu recursively: a "-" caption becomes a separator, None and MoveTo become submenus,
// and the other commands become actions. Submenus use only the item's own enabled flag.
void TStartupScreenFrame::addPopupItems(QMenu *menu, const TStartPopupItems &items)
{
    for (const TStartPopupItem &item : items) {
        if (item.caption == QLatin1String("-")) {
            menu->addSeparator();
        } else if (item.command == TStartPopupCommand::None || item.command == TStartPopupCommand::MoveTo) {
            QMenu *sub = menu->addMenu(item.caption);
            sub->setEnabled(item.enabled);
            addPopupItems(sub, item.items);
        } else {
            QAction *action = menu->addAction(item.caption);
            action->setEnabled(item.enabled && popupCommandAvailable(item.command));
            // The item is captured by value because the list it comes from is local to
            // PopupMainPopup, while the action can be triggered later.
            connect(action, &QAction::triggered, this, [this, item] { runPopupCommand(item); });
        }
    }
}

void TStartupScreenFrame::runPopupCommand(const TStartPopupItem &item)
{
    using C = TStartPopupCommand;
    switch (item.command) {
    case C::Open: OpenSelectedObject(); break;
    case C::NewObject:
        if (FNewObjectItem.action)
            FNewObjectItem.action();
        break;
    case C::Share: {
        TCMBaseList selected;
        ObtainSelectedObjects(selected);
        // The share dialog takes one object, so several selected objects do nothing here.
        if (selected.size() == 1)
            ShowURIShareDialog(FParentForm ? FParentForm.data() : window(), selected.first());
        break;
    }
    case C::OpenContainingFolder: openContainingFolderMenuExecute(); break;
    case C::ClearAllRecents: clearAllRecentsMenuExecute(); break;
    case C::RemoveFromRecents: removeFromRecentsMenuExecute(); break;
    case C::Delete: deleteObject(); break;
    case C::Copy: copyMenuExecute(); break;
    case C::Paste: pasteMenuExecute(); break;
    case C::Refresh: RefreshCurrentHolder(); break;
    case C::NewGroup: newVirtualGroup(); break;
    // The only command that takes data from its menu item: the handle names the target group, and
    // the objects come from the current selection.
    case C::MoveToGroup: AddObjectToVirtualGroup(selectedHandles(), item.handle); break;
    case C::ExcludeFromGroup: RemoveObjectFromVirtualGroup(selectedHandles()); break;
    case C::Rename: renameMenuExecute(); break;
    case C::NewProject: newProjectExecute(); break;
    case C::ManageMembers:
        // Asks for the project again at the click and does nothing when there is none.
        if (TCMProject *project = selectedCloudProject())
            manageMembersExecute(project, false);
        break;
    case C::QuitProject: quitProjectMenuExecute(); break;
    case C::ResolveConflict: resolveConflictMenuExecute(); break;
    case C::UploadNow: uploadNow(); break;
    default: break;
    }
}

namespace {

// The core library's handles of the objects that have one.
QList<void *> handlesOf(const TCMBaseList &objects)
{
    QList<void *> handles;
    for (TCMBase *object : objects)
        if (object->FCCHandle)
            handles.append(object->FCCHandle);
    return handles;
}

} // namespace

// Gives the workers core handles instead of list objects, which may be refreshed away while a call
// runs.
QList<void *> TStartupScreenFrame::selectedHandles() const
{
    TCMBaseList selected;
    ObtainSelectedObjects(selected);
    return handlesOf(selected);
}

// The common path of the data-changing commands: work runs on a worker thread and must not touch
// widgets, then the outcome is queued back for the screen. A false result shows the failure text;
// a true one calls succeeded if it was given. It returns before the work is done, so work must
// capture what it needs by value.
void TStartupScreenFrame::runCoreCommand(std::function<bool()> work, const QString &failure,
                                         std::function<void()> succeeded)
{
    // Without the services no work is started, so the user gets the failure text at once and
    // succeeded is not called.
    if (!ThreadCenter || !CoreFacade) {
        zplatform::MessageDlg(failure, zplatform::MessageType::Error, zplatform::ButtonOK);
        return;
    }
    // Set only after the check above, so that each override has its matching restore in the queued
    // part.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPointer<TStartupScreenFrame> alive = this;
    ThreadCenter->StartThread([alive, work = std::move(work), failure, succeeded = std::move(succeeded)] {
        const bool done = work();
        ThreadCenter->Queue([alive, done, failure, succeeded] {
            // Restored before the alive test: the cursor belongs to the whole application and must
            // come back even when the screen is gone.
            QApplication::restoreOverrideCursor();
            if (alive && !done)
                zplatform::MessageDlg(failure, zplatform::MessageType::Error, zplatform::ButtonOK);
            else if (alive && succeeded)
                succeeded();
        });
    });
}

void TStartupScreenFrame::OpenSelectedObject()
{
    TCMBaseList selected;
    ObtainSelectedObjects(selected);
    if (selected.isEmpty())
        return;
    // The press that follows a double click starts no drag.
    FDragPoint = QPoint(-2, -2);
    // With several objects selected only the first is opened. Projects and groups are entered
    // within this screen; other objects go to the callback, if one is set.
    TCMBase *object = selected.first();
    if (dynamic_cast<TCMProject *>(object) || IsVirtualGroupObject(object))
        NavigateToObject(object);
    else if (FOpenObjectCallback)
        FOpenObjectCallback(object);
}

void TStartupScreenFrame::RefreshCurrentHolder()
{
    TCMBase *base = GetCurrentViewBase();
    if (!FCurrentViewTarget || !FFetchObjectCallback || !base)
        return;
    // A group is fetched with the project that holds it.
    FFetchObjectCallback(IsVirtualGroupObject(base) ? GetCurrentProject() : base);
}

void TStartupScreenFrame::newVirtualGroup()
{
    // Groups are made only while a project itself is in view; with a cloud, a group or the recents
    // in view nothing happens.
    auto *project = dynamic_cast<TCMProject *>(GetCurrentViewBase());
    if (!project || !project->FCCHandle)
        return;
    void *handle = project->FCCHandle;
    // A shared box for the new handle: the worker writes it, and the success step reads it after
    // the work has finished. It must be shared, since this method has returned by then.
    auto group = std::make_shared<void *>(nullptr);
    runCoreCommand([handle, group] {
        *group = CoreFacade->addVirtualGroup(handle, libkorInterface::VirtualGroupChartsWorkspace);
        // A null handle is the failure signal, so the success step runs only with a real group.
        return *group != nullptr;
    }, Localization::rsStartGroupNotCreated, [this, group] {
        // The user names the new group at once, or once the list shows it.
        if (GetCurrentListControl() && !startCaptionEdit(*group))
            FCMBaseHandleToBeRename_Main = *group;
    });
}

// A missing group or an empty selection makes no call and shows no message.
void TStartupScreenFrame::AddObjectToVirtualGroup(const QList<void *> &handles, void *group)
{
    if (!group || handles.isEmpty())
        return;
    runCoreCommand([handles, group] { return CoreFacade->addObjectToVirtualGroup(handles, group); },
                   Localization::rsStartNotMovedToGroup);
}

void TStartupScreenFrame::RemoveObjectFromVirtualGroup(const QList<void *> &handles)
{
    if (handles.isEmpty())
        return;
    runCoreCommand([handles] { return CoreFacade->removeObjectFromVirtualGroup(handles); },
                   Localization::rsStartNotExcludedFromGroup);
}

void TStartupScreenFrame::clearAllRecentsMenuExecute()
{
    runCoreCommand([] {
        CoreFacade->removeAllRecents();
        // The work reports success whatever the call did, so a call that was made is not followed
        // by a failure message.
        return true;
    }, QString());
}

void TStartupScreenFrame::removeFromRecentsMenuExecute()
{
    // A view base means that something other than the recents is listed, so there is nothing to
    // remove from.
    if (GetCurrentViewBase())
        return;
    const QList<void *> handles = selectedHandles();
    if (handles.isEmpty())
        return;
    runCoreCommand([handles] {
        bool removed = true;
        // The call stands before the "&&" so that it runs for each handle. If the second of three
        // fails, the third is still removed and the result is false, which shows the message once.
        for (void *handle : handles)
            removed = CoreFacade->removeRecent(handle) && removed;
        return removed;
    }, Localization::rsStartNotRemovedFromRecents);
}

void TStartupScreenFrame::deleteObject()
{
    // Needs a view target and a list that may be changed; this check holds for whatever way the
    // command was started.
    if (!FCurrentViewTarget || currentListReadOnly())
        return;
    TCMBaseList selected;
    ObtainSelectedObjects(selected);
    if (selected.isEmpty())
        return;
    // The deleter calls Free, so the dialog is released on each way out, including a cancelled
    // question.
    const std::unique_ptr<TAskDeleteDialogForm, void (*)(TAskDeleteDialogForm *)> dialog(
        TBaseForm::Create<TAskDeleteDialogForm>(), [](TAskDeleteDialogForm *form) { form->Free(); });
    // The type, the objects and the confirmation mode are set before PrepareShow.
    dialog->SetAskDeleteType(adtDeleteObject);
    dialog->SetCMBaseList(selected);
    dialog->SetUseSafeConfirm(ZelmoraOptions.UseSafeConfirmDialogInMainWindow);
    dialog->PrepareShow();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        dialog->move(screen->availableGeometry().center() - dialog->rect().center());
    // What is deleted is what the question named: the selection may change
    // while it is open, and the objects themselves may be refreshed away.
    const QList<void *> handles = handlesOf(selected);
    // Anything but OK cancels. Objects without a core handle are not in the list, so a selection
    // made only of those deletes nothing.
    if (ExecModalDialog(*dialog) != mrOk || handles.isEmpty())
        return;
    // The choices are copied out here because the dialog is freed when this method returns, while
    // the worker may still be running.
    const bool cascade = dialog->IsDropCascade();
    const libkorInterface::TCMForeignKeyChecksType keyChecks = dialog->FKeyChecks();
    runCoreCommand([handles, cascade, keyChecks] {
        // The address is that of the lambda's own copy of the list, which lives as long as the
        // call.
        return CoreFacade->deleteMultipleObjects(&handles, cascade, keyChecks, false);
    }, Localization::rsStartNotDeleted);
}

void TStartupScreenFrame::openContainingFolderMenuExecute()
{
    TCMBaseList selected;
    ObtainSelectedObjects(selected);
    // With nothing selected the command shows the current project's folder.
    TCMBase *object = selected.isEmpty() ? GetCurrentProject() : selected.first();
    if (!object)
        return;
    // Only a folder that exists is handed to the desktop, as a file URL:
    // a path read from the data is never run.
    QString folder;
    if (auto *file = dynamic_cast<TCMFile *>(object); file && QFileInfo(file->FPath_Cache).isFile()) {
        // Shows the folder that holds the file. A file missing from disk leaves the folder empty
        // and ends in the message below.
        folder = QFileInfo(file->FPath_Cache).absolutePath();
    } else if (auto *project = dynamic_cast<TCMProject *>(object); project && !project->FPath_Cache.isEmpty()) {
        // A project that holds nothing yet may have no folder on disk; it
        // is made, so that the desktop has one to show.
        folder = project->FPath_Cache;
        QDir().mkpath(folder);
    }
    // Also catches a project folder that mkpath could not make, as its result is not looked at
    // above.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        zplatform::MessageDlg(Localization::rsStartContainingFolderMissing, zplatform::MessageType::Error,
                              zplatform::ButtonOK);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void TStartupScreenFrame::renameMenuExecute()
{
    QAbstractItemView *view = GetCurrentListControl();
    // Editing always starts in column 0 of the current row, whichever column is current. Without a
    // current row nothing happens.
    if (view && view->currentIndex().isValid())
        view->edit(view->model()->index(view->currentIndex().row(), 0));
}

// Returns true when a rename was started, not when it succeeded: the core call runs later on the
// worker, and a failure shows its message then. The object's cached name is not changed here.
bool TStartupScreenFrame::ListViewEdited(TCMBase *object, const QString &newName)
{
    // The same name (letter case counts) makes no call.
    if (!object || newName == object->FName_Cache)
        return false;
    // Read here so that the worker needs only the handle and not the object. A null handle makes
    // the work return false, which shows the failure message.
    void *handle = object->FCCHandle;
    runCoreCommand([handle, newName] { return handle && CoreFacade->renameObject(handle, newName); },
                   Localization::rsStartNotRenamed);
    return true;
}
