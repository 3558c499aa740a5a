// The operations on the objects of the workspace window's list: open them
// in designer tabs, rename, delete, copy and paste inside the window,
// duplicate and refresh the data of every data source, and the keys of the
// object views.
//
// Every change is made by the core library on a thread-centre thread with
// values taken on the main thread; the window learns the outcome from the
// notifications, which refresh the list and close tabs. Copy and paste never
// touch the system clipboard.
#pragma once

#include "WorkspaceObjectColumns.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class IWorkspaceDesigner;
class TWorkspaceDesignerTabs;
class TWorkspaceObjectListFrame;

// The core library's side of the operations; by default the facade's. Each
// runs on a thread-centre thread.
struct TWorkspaceOperationsCore {
    std::function<void(void *formService, const QList<void *> &objects, const QList<void *> &openObjects)>
        DeleteObjects;
    std::function<void(void *formService, const QList<void *> &objects)> DuplicateObjects;
    std::function<void(void *formService, TChartsObjectKind kind, void *handle, bool openAfter)> Duplicate;
    std::function<void(void *formService, TChartsObjectKind kind, void *handle, const QString &name)> Rename;
    std::function<void(void *formService)> RefreshAll;
    // Main thread: the forward-compatible state and its message.
    std::function<qint32(void *formService, void *handle)> CompatibleState;
    std::function<QString(void *formService, void *handle)> IncompatibleMessage;
    static TWorkspaceOperationsCore Facade();
};

class TWorkspaceObjectOperations {
public:
    TWorkspaceObjectOperations(TWorkspaceObjectListFrame *list, TWorkspaceDesignerTabs *tabs, QWidget *window,
                               TWorkspaceOperationsCore core = TWorkspaceOperationsCore::Facade());

    std::function<void *()> FormService;
    // Makes and prepares the designer of an object; may throw, with the
    // message to show.
    std::function<IWorkspaceDesigner *(TChartsObjectKind kind, void *handle)> PrepareDesigner;
    std::function<void(void *parameter)> EditParameter;
    // Puts the focus into the search box.
    std::function<void()> FocusSearch;

    void OpenSelectedObject();
    // Activates the object's tab, brings the tear-off window holding its
    // designer to the front, or makes, prepares and docks its designer.
    void Design(TChartsObjectKind kind, void *handle);
    // nil for a fully incompatible object (after its message) and for a
    // designer whose preparation failed (after the failure's message).
    IWorkspaceDesigner *CreateDesignForm(TChartsObjectKind kind, void *handle);
    void RenameSelectedObject();
    // A caption edited in a view.
    void ObjectRenamed(TChartsListObject *object, const QString &newName);
    void DeleteObjects();
    // The delete command of a tab: that object alone, asking nothing.
    void DeleteObject(void *handle);
    void CopyObjects();
    void PasteObjects();
    const QList<void *> &CopiedObjects() const { return FCopiedObjects; }
    // From a tab (openAfter: the copy opens) or from the list's selection.
    void DuplicateObject(TChartsObjectKind kind, void *handle, bool openAfter);
    void DuplicateSelectedObject();
    void RefreshAllDataSource();
    // The keys of both views; the key is never consumed.
    void ViewKeyDown(int key, Qt::KeyboardModifiers modifiers, bool editing);

private:
    void background(std::function<void(void *formService)> work);

    TWorkspaceObjectListFrame *FList;
    TWorkspaceDesignerTabs *FTabs;
    QPointer<QWidget> FWindow;
    TWorkspaceOperationsCore FCore;
    QList<void *> FCopiedObjects;
};
