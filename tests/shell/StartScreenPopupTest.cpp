/*
 * Pins down the start screen's context menu as text. BuildStartScreenPopup() turns a situation,
 * which is plain data, into a list of items, and shape() flattens that list into one string, so a
 * single comparison covers captions, order, separators, submenus and the disabled state. The
 * second test does the same for the groups a workspace can be moved to, and also checks a handle
 * and a command, which the string leaves out.
 */
#include "StartScreenPopup.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The menu as one line: captions in order, "!" before a disabled item, a
// submenu in brackets.
QString shape(const TStartPopupItems &items)
{
    QStringList parts;
    for (const TStartPopupItem &item : items) {
        QString text = (item.enabled ? QString() : QStringLiteral("!")) + item.caption;
        // Move To is bracketed even when it is empty, so the expected text reads "Move To[]" and
        // shows a submenu without groups.
        if (!item.items.isEmpty() || item.command == TStartPopupCommand::MoveTo)
            text += QStringLiteral("[") + shape(item.items) + QStringLiteral("]");
        parts << text;
    }
    return parts.join(QStringLiteral(", "));
}

TStartPopupSituation situation(TStartPopupBase base, TStartPopupSelection selection, int count)
{
    // Fields not set here keep their defaults; a case changes the ones it is about through with().
    TStartPopupSituation s;
    s.base = base;
    s.selection = selection;
    s.selectedCount = count;
    s.supportNewObject = true;
    s.newObjectCaption = QStringLiteral("New Workspace");
    s.designObjectCaption = QStringLiteral("Design Workspace");
    s.deleteObjectCaption = QStringLiteral("Delete Workspace");
    return s;
}

using B = TStartPopupBase;
using S = TStartPopupSelection;

} // namespace

TEST(StartScreenPopup, EachSituationGetsItsItemsInOrder)
{
    struct Case {
        const char *name;
        TStartPopupSituation situation;
        const char *expected;
    };
    // Takes the situation by value, so a change made for one case cannot reach another.
    auto with = [](TStartPopupSituation s, auto change) {
        change(s);
        return s;
    };
    const Case cases[] = {
        {"A: a recent workspace", situation(B::Recents, S::Other, 1),
         "Design Workspace, New Workspace, -, Open Containing Folder..., -, Remove from Recents, Clear All Recents"},
        {"A: two recents that can be shared",
         with(situation(B::Recents, S::Other, 2), [](auto &s) { s.supportsShareLink = true; }),
         "Design Workspace, New Workspace, -, !Share..., -, !Open Containing Folder..., -, Remove from Recents, "
         "Clear All Recents"},
        {"A: pending cloud workspaces",
         with(situation(B::Recents, S::Other, 2),
              [](auto &s) {
                  // The sync state puts its own item and a separator ahead of the usual ones, with
                  // the caption taken from uploadCaption.
                  s.sync = TStartPopupSync::AllPending;
                  s.uploadCaption = "Upload Pending Workspace";
              }),
         "Upload Pending Workspace, -, Design Workspace, New Workspace, -, !Open Containing Folder..., -, "
         "Remove from Recents, Clear All Recents"},
        {"B: recents with nothing selected", situation(B::Recents, S::None, 0), "New Workspace, -, Clear All Recents"},
        {"B: the introduction page",
         with(situation(B::Recents, S::None, 0), [](auto &s) { s.mainViewVisible = false; }), "New Workspace"},
        {"B: without a new item",
         with(situation(B::Recents, S::None, 0), [](auto &s) { s.supportNewObject = false; }), "Clear All Recents"},
        {"C: a project", situation(B::Cloud, S::Project, 1),
         "New Project, Delete Project, Rename, -, Manage Members..., -, Refresh"},
        {"C: a project shared by others",
         with(situation(B::Cloud, S::Project, 1), [](auto &s) { s.sharedByOthers = true; }),
         "New Project, Delete Project, Rename, -, Manage Members..., Quit Project..., -, Refresh"},
        {"D: a cloud with nothing selected", situation(B::Cloud, S::None, 0), "New Project, -, Refresh"},
        {"E: a group in a project", situation(B::Project, S::VirtualGroup, 1),
         "New Group, Delete Group, Rename, -, Open Containing Folder..., -, Refresh"},
        {"F: a workspace in a project", situation(B::Project, S::Other, 1),
         "Design Workspace, New Workspace, Delete Workspace, -, "
         "Manage Group[New Group, Move To[], !Exclude From Group], Copy, Rename, -, Open Containing Folder..., -, "
         "Refresh"},
        {"F: two workspaces in a group, one in conflict each",
         with(situation(B::VirtualGroup, S::Other, 2),
              [](auto &s) {
                  // Compared with the single workspace in a project above, New Group is now
                  // disabled and Exclude From Group enabled. Rename is disabled for two
                  // workspaces, while Open Containing Folder stays enabled, unlike for two
                  // recents.
                  s.inVirtualGroup = true;
                  s.supportsShareLink = true;
                  s.sync = TStartPopupSync::AllConflict;
              }),
         "Resolve Conflict, -, Design Workspace, New Workspace, Delete Workspace, -, "
         "Manage Group[!New Group, Move To[], Exclude From Group], Copy, !Rename, !Share..., -, "
         "Open Containing Folder..., -, Refresh"},
        {"G: a project with nothing selected", situation(B::Project, S::None, 0),
         "New Workspace, -, New Group, !Paste, -, Open Containing Folder..., -, Refresh"},
        {"G: a group with something to paste",
         with(situation(B::VirtualGroup, S::None, 0),
              [](auto &s) {
                  // canPaste enables Paste, which the case above shows disabled. Without a new
                  // item the separator that follows it goes too, so this menu does not begin with
                  // one.
                  s.canPaste = true;
                  s.supportNewObject = false;
              }),
         "!New Group, Paste, -, Open Containing Folder..., -, Refresh"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shape(BuildStartScreenPopup(c.situation)), QString::fromLatin1(c.expected)) << c.name;
}

TEST(StartScreenPopup, MoveToListsGroupsInNaturalOrderWithTheOwnOneDisabled)
{
    // Only the addresses matter here: they serve as the groups' handles.
    int a, b, c, d;
    const TStartPopupItems items =
        MoveToGroupItems({{"Sales 10", &a}, {"Sales 2", &b}, {"R&D", &c}, {"-", &d}}, &b);
    // Natural order puts "Sales 2" before "Sales 10", where a plain text comparison would put 10
    // first. An ampersand is doubled so that a Qt menu shows it instead of taking it as a shortcut
    // mark, and a group called "-" becomes "&-", which keeps it apart from a separator.
    EXPECT_EQ(shape(items), "&-, R&&D, !Sales 2, Sales 10");
    EXPECT_EQ(items.at(2).handle, &b);
    EXPECT_EQ(items.at(3).command, TStartPopupCommand::MoveToGroup);
    // Outside any group every group may be chosen.
    EXPECT_EQ(shape(MoveToGroupItems({{"Sales 2", &b}}, nullptr)), "Sales 2");
    EXPECT_TRUE(MoveToGroupItems({}, nullptr).isEmpty());
}
