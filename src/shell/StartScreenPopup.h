// The items of the start screen's context menu, worked out from what the
// menu is opened on: the target shown (recents, a cloud, a project or one
// of its groups), the kind and state of the selected object and the number
// of selected items. Kept free of widgets, so that every case can be checked
// as a table; the frame turns the items into a menu and runs the commands.
// Main thread only.
#pragma once

#include <QList>
#include <QString>

#include <functional>

enum class TStartPopupCommand {
    None, // separators and submenu headers
    Open,
    NewObject,
    Share,
    OpenContainingFolder,
    ClearAllRecents,
    RemoveFromRecents,
    NewProject,
    Delete,
    Rename,
    ManageMembers,
    QuitProject,
    Refresh,
    NewGroup,
    MoveTo,       // submenu of the project's groups
    MoveToGroup,  // one group of that submenu
    ExcludeFromGroup,
    Copy,
    Paste,
    ResolveConflict,
    UploadNow,
};

struct TStartPopupItem {
    QString caption; // "-" for a separator
    TStartPopupCommand command = TStartPopupCommand::None;
    bool enabled = true;
    void *handle = nullptr; // the group of a MoveToGroup item
    QList<TStartPopupItem> items;
};
using TStartPopupItems = QList<TStartPopupItem>;

// Where the menu is opened.
enum class TStartPopupBase { Recents, Cloud, Project, VirtualGroup };
// What is selected (the first selected item).
enum class TStartPopupSelection { None, Project, VirtualGroup, Other };
// The cloud state shared by all selected cloud files.
enum class TStartPopupSync { None, AllConflict, AllPending };

struct TStartPopupSituation {
    TStartPopupBase base = TStartPopupBase::Recents;
    TStartPopupSelection selection = TStartPopupSelection::None;
    int selectedCount = 0;
    bool supportNewObject = false;
    QString newObjectCaption;
    QString designObjectCaption;
    QString deleteObjectCaption;
    bool mainViewVisible = true;       // the list, not the introduction page
    bool supportsShareLink = false;    // of the selected object
    bool sharedByOthers = false;       // the selected project
    bool inVirtualGroup = false;       // the selected object
    bool canPaste = false;
    TStartPopupSync sync = TStartPopupSync::None;
    QString uploadCaption;             // for TStartPopupSync::AllPending
};

TStartPopupItems BuildStartScreenPopup(const TStartPopupSituation &situation);

// One group of a project for the "Move To" submenu.
struct TStartPopupGroup {
    QString name;
    void *handle = nullptr;
};
// The submenu's items: the groups in natural order of their names, made safe
// for a menu; the group the object is in already is disabled.
TStartPopupItems MoveToGroupItems(QList<TStartPopupGroup> groups, void *ownGroup);

// Searches the items and their submenus depth first.
const TStartPopupItem *FindStartPopupItem(const TStartPopupItems &items, TStartPopupCommand command);
