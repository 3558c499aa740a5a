/*
 * Carries out the commands on the listed objects, from selection, key or tab to the core library.
 * A changing command copies handles, names and the FCore callback it needs into a lambda and
 * passes it to background(), which runs it on a worker with the form service. These lambdas do not
 * capture the operations object, so a running one does not depend on its members. Opening stays on
 * the calling thread: Design() looks for a designer already open and only then has
 * CreateDesignForm() make one. Callbacks left unset turn their step into a no-op.
 */
#include "WorkspaceObjectOperations.h"

#include "CCZelmora.h"
#include "Localization.h"
#include "MessageDialog.h"
#include "PasswordPrompt.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceObjectList.h"
#include "ZelmoraThreadCenter.h"

#include <exception>

// The lambdas read CoreFacade when they are called, not when this table is built. The table can
// therefore be made before the facade exists, and a call made while it is null does nothing or
// returns a neutral value.
TWorkspaceOperationsCore TWorkspaceOperationsCore::Facade()
{
    TWorkspaceOperationsCore core;
    core.DeleteObjects = [](void *fs, const QList<void *> &objects, const QList<void *> &open) {
        if (TCCZelmora *facade = CoreFacade)
            facade->chartsWorkspaceFormDeleteChartsObjects(fs, objects, open);
    };
    core.DuplicateObjects = [](void *fs, const QList<void *> &objects) {
        if (TCCZelmora *facade = CoreFacade)
            facade->chartsWorkspaceFormDuplicateChartsObjects(fs, objects);
    };
    core.Duplicate = [](void *fs, TChartsObjectKind kind, void *handle, bool openAfter) {
        TCCZelmora *facade = CoreFacade;
        if (!facade)
            return;
        switch (kind) {
        case TChartsObjectKind::DataSource:
            facade->chartsWorkspaceFormDuplicateDataSource(fs, handle, openAfter);
            break;
        case TChartsObjectKind::Chart:
            facade->chartsWorkspaceFormDuplicateChart(fs, handle, openAfter);
            break;
        case TChartsObjectKind::Dashboard:
            facade->chartsWorkspaceFormDuplicateDashboard(fs, handle, openAfter);
            break;
        // The parameter call has no argument for openAfter, so the flag has no effect for this
        // kind.
        case TChartsObjectKind::Parameter:
            facade->chartsWorkspaceFormDuplicateParameter(fs, handle);
            break;
        case TChartsObjectKind::Unknown:
            break;
        }
    };
    core.Rename = [](void *fs, TChartsObjectKind kind, void *handle, const QString &name) {
        TCCZelmora *facade = CoreFacade;
        if (!facade)
            return;
        switch (kind) {
        case TChartsObjectKind::DataSource:
            facade->chartsWorkspaceFormSetDataSourceName(fs, handle, name);
            break;
        case TChartsObjectKind::Chart:
            facade->chartsWorkspaceFormSetChartName(fs, handle, name);
            break;
        case TChartsObjectKind::Dashboard:
            facade->chartsWorkspaceFormSetDashboardName(fs, handle, name);
            break;
        case TChartsObjectKind::Parameter:
            facade->chartsWorkspaceFormSetParameterName(fs, handle, name);
            break;
        case TChartsObjectKind::Unknown:
            break;
        }
    };
    core.RefreshAll = [](void *fs) {
        if (TCCZelmora *facade = CoreFacade)
            facade->chartsWorkspaceFormRefreshData(fs, nullptr);
    };
    core.CompatibleState = [](void *fs, void *handle) {
        TCCZelmora *facade = CoreFacade;
        // Without a facade the state is 0, which CreateDesignForm() lets through, because it stops
        // only at 2.
        return facade ? qint32(facade->chartsWorkspaceFormObtainForwardCompatibleState(fs, handle)) : 0;
    };
    core.IncompatibleMessage = [](void *fs, void *handle) {
        TCCZelmora *facade = CoreFacade;
        return facade ? facade->chartsWorkspaceFormObtainIncompatibleObjectErrorMessage(fs, handle) : QString();
    };
    return core;
}

TWorkspaceObjectOperations::TWorkspaceObjectOperations(TWorkspaceObjectListFrame *list,
                                                       TWorkspaceDesignerTabs *tabs, QWidget *window,
                                                       TWorkspaceOperationsCore core)
    : FList(list), FTabs(tabs), FWindow(window), FCore(std::move(core))
{
}

// Runs work on a worker thread with the form service, which is asked for here, on the caller's
// thread. Without a form service or a thread centre the work is dropped silently, before the
// window is marked, so no mark has to be undone on that path.
void TWorkspaceObjectOperations::background(std::function<void(void *formService)> work)
{
    void *formService = FormService ? FormService() : nullptr;
    if (!formService || !ThreadCenter)
        return;
    // The work holds the form service: the window is marked critical until
    // it ends, so that an undo chosen meanwhile waits its turn instead of
    // running beside it, and the window does not close under it.
    QObject *window = FWindow.data();
    // The mark is set before the thread starts. A short work may end before StartThread returns,
    // and its release would otherwise come ahead of the mark it belongs to.
    BeginCriticalThreadOpen(window);
    try {
        ThreadCenter->StartThread([work, formService, window] {
            // Released however the work ends.
            struct Release {
                QObject *window;
                ~Release() { EndCriticalThreadOpen(window); }
            } release{window};
            work(formService);
        });
    } catch (...) {
        // A thread that failed to start never built its Release object, so the mark is taken back
        // here before the exception goes on to the caller.
        EndCriticalThreadOpen(window);
        throw;
    }
}

void TWorkspaceObjectOperations::OpenSelectedObject()
{
    // Several selected objects open nothing, so Enter on a multiple selection has no effect.
    if (FList->SelectedCount() != 1)
        return;
    TChartsListObject *object = FList->GetSelectedObject();
    if (!object)
        return;
    switch (object->Kind) {
    case TChartsObjectKind::DataSource:
    case TChartsObjectKind::Chart:
    case TChartsObjectKind::Dashboard:
        Design(object->Kind, object->Handle);
        break;
    case TChartsObjectKind::Parameter:
        if (EditParameter)
            EditParameter(object->Handle);
        break;
    case TChartsObjectKind::Unknown:
        // An unknown object has no designer; the message was stored in the object when the list
        // fetched it.
        zplatform::MessageDlg(object->IncompatibleError, zplatform::MessageType::Error, zplatform::ButtonOK);
        break;
    }
}

void TWorkspaceObjectOperations::Design(TChartsObjectKind kind, void *handle)
{
    if (!handle)
        return;
    // A docked designer is looked for first. Opening the same object twice thus activates the
    // existing tab and makes no second one.
    const int index = FTabs->IndexOfObjectTab(handle);
    if (index >= 0) {
        FTabs->SetActiveTab(index);
        return;
    }
    // A second designer of the object would edit it beside the first.
    if (FTabs->BringTornOffDesignerToFront(handle))
        return;
    // A null designer adds no tab; where there was a failure to report, CreateDesignForm() has
    // already shown it.
    if (IWorkspaceDesigner *designer = CreateDesignForm(kind, handle))
        FTabs->DockFormAsTab(designer);
}

IWorkspaceDesigner *TWorkspaceObjectOperations::CreateDesignForm(TChartsObjectKind kind, void *handle)
{
    if (!handle || !PrepareDesigner)
        return nullptr;
    void *formService = FormService ? FormService() : nullptr;
    // Tested before PrepareDesigner, so that no designer is built for an object that cannot be
    // edited. Only state 2 stops here; any other value goes on to the preparation.
    if (FCore.CompatibleState && FCore.CompatibleState(formService, handle) == 2) {
        zplatform::MessageDlg(FCore.IncompatibleMessage ? FCore.IncompatibleMessage(formService, handle) : QString(),
                              zplatform::MessageType::Error, zplatform::ButtonOK);
        return nullptr;
    }
    // The designer frees what it made before its preparation raised.
    QString failure;
    try {
        return PrepareDesigner(kind, handle);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = Localization::rsUnknownError;
    }
    // Reached only after an exception, since success returns inside the try. The text was copied
    // out first, so the handler is finished before the dialog opens.
    zplatform::MessageDlg(failure, zplatform::MessageType::Error, zplatform::ButtonOK);
    return nullptr;
}

// Only starts the edit in the view; the finished caption reaches the core library through
// ObjectRenamed().
void TWorkspaceObjectOperations::RenameSelectedObject() { FList->RenameSelectedObject(); }

void TWorkspaceObjectOperations::ObjectRenamed(TChartsListObject *object, const QString &newName)
{
    if (!object || object->Kind == TChartsObjectKind::Unknown)
        return;
    // Kind and handle are copied because the list owns the object and may destroy it in a refill
    // while the worker is still running.
    const TChartsObjectKind kind = object->Kind;
    void *handle = object->Handle;
    auto rename = FCore.Rename;
    QPointer<QWidget> window = FWindow;
    TWorkspaceObjectListFrame *list = FList;
    background([rename, kind, handle, newName, window, list](void *fs) {
        if (rename)
            rename(fs, kind, handle, newName);
        // Selecting works on widgets, so it is queued instead of being done on the worker. The
        // window pointer is tested when the queued step runs, because the window may have gone by
        // then, and the raw list pointer is used only if it has not.
        ThreadCenter->Queue([window, list, handle] {
            if (window)
                list->SelectObjectByHandle(handle);
        });
    });
}

void TWorkspaceObjectOperations::DeleteObjects()
{
    QList<void *> objects;
    // Unknown objects are left out, so a mixed selection deletes just the known ones and a
    // selection of unknown objects alone starts no thread.
    for (TChartsListObject *object : FList->GetSelectedObjects())
        if (object->Kind != TChartsObjectKind::Unknown)
            objects << object->Handle;
    if (objects.isEmpty())
        return;
    QList<void *> open;
    // Tab 0 is the object list itself, so the search starts at 1: with three tabs, tabs 1 and 2
    // are asked. Tabs without an object handle are skipped.
    for (int i = 1; i < FTabs->TabCount(); ++i)
        if (void *handle = FTabs->TabObjectHandle(i))
            open << handle;
    auto remove = FCore.DeleteObjects;
    background([remove, objects, open](void *fs) {
        if (remove)
            remove(fs, objects, open);
    });
}

// Remembers handles, not contents: a later paste duplicates the objects as they are at that time.
void TWorkspaceObjectOperations::CopyObjects()
{
    QList<void *> copied;
    for (TChartsListObject *object : FList->GetSelectedObjects())
        if (object->Kind != TChartsObjectKind::Unknown)
            copied << object->Handle;
    // A selection with nothing to copy keeps the earlier copy instead of emptying it.
    if (!copied.isEmpty())
        FCopiedObjects = copied;
}

void TWorkspaceObjectOperations::PasteObjects()
{
    if (FCopiedObjects.isEmpty())
        return;
    // The worker gets its own list, so a copy command given meanwhile does not change what is
    // being pasted. FCopiedObjects is kept, and the same objects can be pasted again.
    const QList<void *> objects = FCopiedObjects;
    auto duplicate = FCore.DuplicateObjects;
    background([duplicate, objects](void *fs) {
        if (duplicate)
            duplicate(fs, objects);
    });
}

void TWorkspaceObjectOperations::DeleteObject(void *handle)
{
    if (!handle)
        return;
    auto remove = FCore.DeleteObjects;
    background([remove, handle](void *fs) {
        // The handle is passed as an open object too, because the command comes from the object's
        // own tab.
        if (remove)
            remove(fs, {handle}, {handle});
    });
}

void TWorkspaceObjectOperations::DuplicateObject(TChartsObjectKind kind, void *handle, bool openAfter)
{
    if (!handle || kind == TChartsObjectKind::Unknown)
        return;
    auto duplicate = FCore.Duplicate;
    background([duplicate, kind, handle, openAfter](void *fs) {
        if (duplicate)
            duplicate(fs, kind, handle, openAfter);
    });
}

void TWorkspaceObjectOperations::DuplicateSelectedObject()
{
    // GetSelectedObject() yields one object, so a multiple selection is refused here rather than
    // duplicated in part.
    if (FList->IsMultiSelected())
        return;
    if (TChartsListObject *object = FList->GetSelectedObject())
        DuplicateObject(object->Kind, object->Handle, false);
}

void TWorkspaceObjectOperations::RefreshAllDataSource()
{
    auto refresh = FCore.RefreshAll;
    background([refresh](void *fs) {
        if (refresh)
            refresh(fs);
    });
}

void TWorkspaceObjectOperations::ViewKeyDown(int key, Qt::KeyboardModifiers modifiers, bool editing)
{
    // Windows reports AltGr as Ctrl+Alt. Excluding Alt keeps characters typed with AltGr from
    // being taken for shortcuts.
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier);
    // These keys act on selected objects. While a caption is being edited, Enter, Delete and
    // Ctrl+C belong to the editor and are ignored here.
    if (FList->SelectedCount() > 0) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !editing)
            OpenSelectedObject();
        else if (key == Qt::Key_Delete && !editing)
            DeleteObjects();
        else if (ctrl && key == Qt::Key_C && !editing)
            CopyObjects();
        else if (ctrl && key == Qt::Key_D && !editing)
            OpenSelectedObject();
        else if (key == Qt::Key_F2)
            RenameSelectedObject();
    }
    // These keys need no selection, so pasting works in an empty list. Ctrl+F has no editing test
    // and reaches the search box even during a caption edit.
    if (ctrl && key == Qt::Key_A && !editing)
        FList->SelectAll();
    else if (ctrl && key == Qt::Key_F && FocusSearch)
        FocusSearch();
    else if (ctrl && key == Qt::Key_V && !editing)
        PasteObjects();
}
