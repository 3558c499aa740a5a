// The start screen as the workspace window hosts it: BI workspaces listed
// from the core library's object tree, with the window's captions, columns,
// comparisons and introduction steps.
#pragma once

#include "StartScreenFrame.h"

class TChartsWorkspaceDesignForm;

// Where the start screen's lists come from. Today it reads the object
// tree's wrapper lists itself; it is the one place to switch to the hub's
// list providers.
class TStartScreenObjectSource {
public:
    virtual ~TStartScreenObjectSource() = default;
    // The application context; nil before the core library is up.
    virtual TCMContext *Context();
    // For the context its clouds, for a cloud its projects, for a project
    // its folders and workspaces, for a folder its workspaces; nil for any
    // other holder.
    virtual std::unique_ptr<TCMBaseList> ObjectList(TCMBase *holder, const TCMBaseFilter &filter);
    virtual std::unique_ptr<TCMBaseList> RecentList(const TCMBaseFilter &filter);
    virtual int ObjectCount(TCMBase *project);
    // Starts loading a cloud's projects or a project's workspaces.
    virtual void Fetch(TCMBase *holder);
};

// The sort columns of the workspace lists (the column tags).
enum TWorkspaceSortColumn : int {
    WorkspaceColumnName = 1,
    WorkspaceColumnPath = 2,
    WorkspaceColumnCreated = 3,
    WorkspaceColumnModified = 4,
    WorkspaceColumnCreatedUser = 5,
    WorkspaceColumnModifiedUser = 6,
};

// The workspace window's columns for the recent list (with the path) and a
// project's list.
void InitWorkspaceColumns(TListColumns &columns, bool showPath, bool showUsers);
// One row of a workspace list: the object's name, its picture (a folder's
// by its synchronisation state) and, for a workspace, the texts of the
// columns above.
void InitWorkspaceListItem(TListItemData &item, TCMBase *object, bool showPath, bool showUsers);
// The hub's comparison of the list's objects by a column, negated when
// descending; empty for an unknown column.
TCMBaseCompareFunc WorkspaceSortCompare(int tag, bool descending);

// What the start screen asks its workspace window to open: a file the user
// still chooses ("Open..."), a listed workspace, or the sample workspace.
enum class TWorkspaceEntry { ChooseFile, Object, Sample };
// The one road from the start screen to the window's opening of a
// workspace; the object is given for TWorkspaceEntry::Object only.
void OpenWorkspaceEntry(TChartsWorkspaceDesignForm *window, TWorkspaceEntry entry, TCMBase *object = nullptr);

// Configures a new start screen for the window and prepares it. The source
// becomes the frame's.
TStartupScreenFrame *CreateWorkspaceStartScreen(TChartsWorkspaceDesignForm *window,
                                                std::shared_ptr<TStartScreenObjectSource> source);
// Lets the frame follow the hub's object-list changes and status-bar
// updates for as long as the window lives (no hub: nothing).
void RegisterStartScreenWithHub(QObject *window, TStartupScreenFrame *frame);

// Makes every new workspace window embed the start screen.
void RegisterWorkspaceStartScreen();
