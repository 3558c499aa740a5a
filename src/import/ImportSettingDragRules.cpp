#include "ImportSettingDragRules.h"

namespace {

// The item below which a drop into the empty space goes: the last group,
// or its last target when it is expanded.
TSettingTreePlace lastItem(const TSettingTreeShape &tree)
{
    const int last = int(tree.groups.size()) - 1;
    const TSettingTreeShape::Group &group = tree.groups.at(last);
    if (group.expanded && !group.targetGroupIDs.isEmpty())
        return {last, int(group.targetGroupIDs.size()) - 1};
    return {last, -1};
}

} // namespace

TSettingDrop DecideSettingDrop(const TSettingTreeShape &tree, const TSettingTreePlace &dragged,
                               const TSettingTreePlace &hovered)
{
    TSettingDrop drop;
    if (dragged.group < 0 || dragged.group >= tree.groups.size() || tree.groups.isEmpty())
        return drop;
    const TSettingTreeShape::Group &from = tree.groups.at(dragged.group);
    if (hovered.group >= tree.groups.size())
        return drop;

    if (hovered.group < 0) {
        // Below the last item: a target leaves a group that keeps others; a
        // group other than the last moves to the end.
        if (dragged.isTarget() && from.targetGroupIDs.size() > 1) {
            drop.type = childToNull;
        } else if (dragged.isGroup() && dragged.group != tree.groups.size() - 1) {
            drop.type = parentToNull;
        } else {
            return drop;
        }
        drop.accepted = drop.drawLine = drop.under = true;
        drop.lineAt = lastItem(tree);
        return drop;
    }

    const TSettingTreeShape::Group &onto = tree.groups.at(hovered.group);
    if (dragged.isTarget()) {
        const bool samePath = onto.path == from.path;
        if (hovered.isTarget()) {
            drop.type = childTochild;
            if (hovered == dragged)
                return {};
            const qint32 draggedID = from.targetGroupIDs.value(dragged.target);
            const qint32 hoveredID = onto.targetGroupIDs.value(hovered.target);
            if (hovered.group == dragged.group && hoveredID == draggedID) {
                // Reordering within the group.
                drop.accepted = drop.drawLine = true;
                drop.lineAt = hovered;
                drop.under = hovered.target > dragged.target;
                return drop;
            }
        } else {
            drop.type = childToParent;
            // Its own group is where it is already.
            if (hovered.group == dragged.group)
                return {};
        }
        // Into another group of the same file: a merge. Another file takes
        // nothing.
        if (samePath) {
            drop.accepted = true;
            drop.mergeGroup = hovered.group;
        }
        return drop;
    }

    // A group: onto one of its own targets nothing; before or after another
    // group otherwise.
    if (hovered.group == dragged.group) {
        if (hovered.isGroup())
            drop.type = parentToParent;
        return drop;
    }
    drop.type = hovered.isTarget() ? parentToChild : parentToParent;
    drop.accepted = drop.drawLine = true;
    drop.under = hovered.group > dragged.group;
    if (drop.under && onto.expanded && !onto.targetGroupIDs.isEmpty())
        drop.lineAt = {hovered.group, int(onto.targetGroupIDs.size()) - 1};
    else
        drop.lineAt = {hovered.group, -1};
    return drop;
}
