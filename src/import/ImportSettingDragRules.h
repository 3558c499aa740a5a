// What a drag on the data-mapping tree would do. The tree has groups at
// the top (each the table mappings of one run of a source file) and the
// target tables below them; a target moves within its group, merges into
// another group of the same file or leaves its group for one of its own,
// and a group moves among the groups. Pure; any thread.
#pragma once

#include "ImportTreeNodes.h"

#include <QList>
#include <QString>

struct TSettingTreeShape {
    struct Group {
        QString path;
        // The group ID of each target, in tree order.
        QList<qint32> targetGroupIDs;
        bool expanded = true;
    };
    QList<Group> groups;
};

// An item of the tree: group -1 is the empty space below the last item,
// target -1 the group item itself.
struct TSettingTreePlace {
    int group = -1;
    int target = -1;
    bool operator==(const TSettingTreePlace &) const = default;
    bool isGroup() const { return group >= 0 && target < 0; }
    bool isTarget() const { return group >= 0 && target >= 0; }
};

struct TSettingDrop {
    TSettingDragDropType type = noDragDrop;
    // A drop is taken here.
    bool accepted = false;
    // The insertion line: drawn next to lineAt, after it when under.
    bool drawLine = false;
    TSettingTreePlace lineAt;
    bool under = false;
    // The group a merge goes into; -1 when the drop is no merge.
    int mergeGroup = -1;
};

TSettingDrop DecideSettingDrop(const TSettingTreeShape &tree, const TSettingTreePlace &dragged,
                               const TSettingTreePlace &hovered);
