/*
 * Turns a description of what is shown and selected into a list of menu items, without touching a
 * widget. BuildStartScreenPopup picks a branch by the target and then by the selection, and adds
 * the items in display order through a small builder that also holds the groups of items shared by
 * several branches. Items that do not apply are either left out or added disabled. The groups to
 * move to are made separately by MoveToGroupItems, and FindStartPopupItem looks a command up in a
 * finished list, submenus included.
 */
#include "StartScreenPopup.h"

#include "Localization.h"
#include "ZelmoraRoutines_Strings.h"

#include <algorithm>

namespace {

using C = TStartPopupCommand;

// Keeps a reference to the situation, which must outlive the builder. The reference returned by
// add() points into the list and holds only until the next item is added.
class TBuilder {
public:
    explicit TBuilder(const TStartPopupSituation &s) : s(s) {}

    TStartPopupItem &add(const QString &caption, C command, bool enabled = true)
    {
        items.append({caption, command, enabled, nullptr, {}});
        return items.last();
    }
    void separator() { add(QStringLiteral("-"), C::None); }
    QString dots(const QString &text) const { return text + QStringLiteral("..."); }

    void syncItems()
    {
        // These items stand at the top and bring their own separator, so a selection without a
        // common state starts with no stray line.
        if (s.sync == TStartPopupSync::AllConflict) {
            add(Localization::rsStartResolveConflict, C::ResolveConflict);
            separator();
        } else if (s.sync == TStartPopupSync::AllPending) {
            add(s.uploadCaption, C::UploadNow);
            separator();
        }
    }
    void newItem()
    {
        if (s.supportNewObject)
            add(s.newObjectCaption, C::NewObject);
    }
    void share()
    {
        // Without support the item is missing altogether; with several objects selected it is
        // there but disabled.
        if (s.supportsShareLink)
            add(dots(Localization::rsStartShare), C::Share, s.selectedCount == 1);
    }
    void folderAndRefresh()
    {
        separator();
        add(dots(Localization::rsStartOpenContainingFolder), C::OpenContainingFolder);
        separator();
        add(Localization::rsStartRefresh, C::Refresh);
    }

    const TStartPopupSituation &s;
    TStartPopupItems items;
};

} // namespace

TStartPopupItems BuildStartScreenPopup(const TStartPopupSituation &s)
{
    TBuilder b(s);
    const bool one = s.selectedCount == 1;
    const bool selected = s.selection != TStartPopupSelection::None;
    const bool inGroup = s.base == TStartPopupBase::VirtualGroup;
    switch (s.base) {
    case TStartPopupBase::Recents:
        if (selected) { // A
            b.syncItems();
            b.add(s.designObjectCaption, C::Open);
            b.newItem();
            // The check is repeated here although share() makes it too, because the separator must
            // not appear without the item.
            if (s.supportsShareLink) {
                b.separator();
                b.share();
            }
            b.separator();
            b.add(b.dots(Localization::rsStartOpenContainingFolder), C::OpenContainingFolder, one);
            b.separator();
            b.add(Localization::rsStartRemoveFromRecents, C::RemoveFromRecents);
            b.add(Localization::rsStartClearAllRecents, C::ClearAllRecents);
        } else { // B
            b.newItem();
            if (s.mainViewVisible) {
                // The separator is needed only if newItem() added something above it.
                if (!b.items.isEmpty())
                    b.separator();
                b.add(Localization::rsStartClearAllRecents, C::ClearAllRecents);
            }
        }
        break;
    case TStartPopupBase::Cloud:
        b.add(Localization::rsStartNewProject, C::NewProject);
        if (selected) { // C
            b.add(Localization::rsStartDeleteProject, C::Delete);
            b.add(Localization::rsStartRename, C::Rename);
            b.separator();
            b.add(b.dots(Localization::rsStartManageMembers), C::ManageMembers);
            if (s.sharedByOthers)
                b.add(b.dots(Localization::rsStartQuitProject), C::QuitProject);
        } // else D
        b.separator();
        b.add(Localization::rsStartRefresh, C::Refresh);
        break;
    case TStartPopupBase::Project:
    case TStartPopupBase::VirtualGroup:
        // A selected group also counts as selected, so it has to be tested before the general
        // branch.
        if (s.selection == TStartPopupSelection::VirtualGroup) { // E
            b.add(Localization::rsStartNewGroup, C::NewGroup);
            b.add(Localization::rsStartDeleteGroup, C::Delete);
            b.add(Localization::rsStartRename, C::Rename);
            b.folderAndRefresh();
        } else if (selected) { // F
            b.syncItems();
            b.add(s.designObjectCaption, C::Open);
            b.newItem();
            b.add(s.deleteObjectCaption, C::Delete);
            b.separator();
            // The submenu is filled before the next add(), which may move the items and leave this
            // reference dangling.
            TStartPopupItem &manage = b.add(Localization::rsStartManageGroup, C::None);
            // New Group is disabled while a group is shown, and Exclude is enabled only for an
            // object that is in one.
            manage.items = {{Localization::rsStartNewGroup, C::NewGroup, !inGroup, nullptr, {}},
                            {Localization::rsStartMoveTo, C::MoveTo, true, nullptr, {}},
                            {Localization::rsStartExcludeFromGroup, C::ExcludeFromGroup, s.inVirtualGroup, nullptr, {}}};
            b.add(Localization::rsStartCopy, C::Copy);
            b.add(Localization::rsStartRename, C::Rename, one);
            b.share();
            b.folderAndRefresh();
        } else { // G
            if (s.supportNewObject) {
                b.newItem();
                b.separator();
            }
            b.add(Localization::rsStartNewGroup, C::NewGroup, !inGroup);
            b.add(Localization::rsStartPaste, C::Paste, s.canPaste);
            b.folderAndRefresh();
        }
        break;
    }
    return b.items;
}

TStartPopupItems MoveToGroupItems(QList<TStartPopupGroup> groups, void *ownGroup)
{
    // The list is a copy, so sorting leaves the caller's order alone. Natural order puts "Group 2"
    // before "Group 10".
    std::stable_sort(groups.begin(), groups.end(), [](const TStartPopupGroup &a, const TStartPopupGroup &b) {
        return NaturalCompareStr(a.name, b.name) < 0;
    });
    TStartPopupItems items;
    // With no own group every entry is enabled; otherwise just the entry with the same handle is
    // disabled.
    for (const TStartPopupGroup &group : std::as_const(groups))
        items.append({EscapeMenuCaption(group.name), TStartPopupCommand::MoveToGroup,
                      !ownGroup || ownGroup != group.handle, group.handle, {}});
    return items;
}

const TStartPopupItem *FindStartPopupItem(const TStartPopupItems &items, TStartPopupCommand command)
{
    for (const TStartPopupItem &item : items) {
        // An item is tested before its submenu. The result points into the given list and is valid
        // only while that list lives unchanged. Searching for None finds the first separator or
        // submenu header.
        if (item.command == command)
            return &item;
        if (const TStartPopupItem *found = FindStartPopupItem(item.items, command))
            return found;
    }
    return nullptr;
}
