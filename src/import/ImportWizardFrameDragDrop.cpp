// Dragging on the data-mapping tree: a target is moved within its group,
// merged into another group of the same file or separated into a group of
// its own; a group is moved among the groups. What a drop would do is
// decided by the drag rules; libkor carries it out and the tree is built
// again.
#include "ImportWizardFrame.h"

#include "CCZelmora.h"
#include "ImportSettingDragRules.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QTreeWidget>

using namespace libkorInterface;
using namespace korimport;

namespace {


// Gives null for a missing item or one without data. The pointer is good until the tree is next
// built, so it must not be kept across a refresh.
const TVTDataMappingItemNodeObject *objectOf(const QTreeWidgetItem *item)
{
    return item ? reinterpret_cast<const TVTDataMappingItemNodeObject *>(item->data(0, ImportWizardHandleRole).value<qint64>())
                : nullptr;
}

} // namespace

// Describes the tree as plain values, so the drag rules can decide without touching items or
// libkor. Groups and targets keep their tree order, which makes a TSettingTreePlace index fit both
// the shape and the tree.
TSettingTreeShape TImportWizardFrame::SettingTreeShape() const
{
    TSettingTreeShape shape;
    for (int g = 0; g < vtObjects->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *top = vtObjects->topLevelItem(g);
        TSettingTreeShape::Group group;
        group.path = objectOf(top) ? objectOf(top)->FilePath : QString();
        group.expanded = top->isExpanded();
        for (int t = 0; t < top->childCount(); ++t) {
            TCMImportTableMapping mapping;
            mapping.FCCHandle = objectOf(top->child(t)) ? objectOf(top->child(t))->TableMappingHandle : nullptr;
            TCMAccessBracket bracket(mapping, TCMAccessBracket::Read);
            // Read from libkor on each call, because the node objects do not hold the group ID.
            group.targetGroupIDs.append(mapping.readInt(TableMappingProp::GroupID, -1));
        }
        shape.groups.append(group);
    }
    return shape;
}

// A top item gives its index and -1, a target both indexes: the second target of the first group
// is {0, 1}. No item gives the default place. The casts are there because Qt's index lookups take
// non-const pointers; nothing is changed.
TSettingTreePlace TImportWizardFrame::SettingTreePlaceOf(const QTreeWidgetItem *item) const
{
    if (!item)
        return {};
    if (!item->parent())
        return {vtObjects->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item)), -1};
    return {vtObjects->indexOfTopLevelItem(item->parent()), item->parent()->indexOfChild(const_cast<QTreeWidgetItem *>(item))};
}

// The reverse of SettingTreePlaceOf: a negative target means the group itself, and an index past
// the end gives null.
QTreeWidgetItem *TImportWizardFrame::SettingTreeItemAt(const TSettingTreePlace &place) const
{
    QTreeWidgetItem *top = place.group >= 0 ? vtObjects->topLevelItem(place.group) : nullptr;
    return top && place.target >= 0 ? top->child(place.target) : top;
}

// The whole tree is walked and the last match wins, which matters for a source handle shared by
// several items. Without a match the selection stays.
void TImportWizardFrame::SelectDataMappingNodeByHandle(void *handle)
{
    QTreeWidgetItem *found = nullptr;
    for (QTreeWidgetItemIterator it(vtObjects); *it; ++it)
        if (objectOf(*it) && objectOf(*it)->handle == handle)
            found = *it;
    if (found)
        vtObjects->setCurrentItem(found);
}

// The order counts: the settings are saved while the current node is still known, and it is then
// reset so that the load remembers nothing. The load therefore picks the first target, and the
// wanted handle is selected afterwards.
void TImportWizardFrame::RefreshDataMappingTree(void *selectHandle)
{
    SaveDataMappingSetting();
    FSettingTreeCurrentNode = nullptr;
    LoadDataMappingTree();
    SelectDataMappingNodeByHandle(selectHandle);
}

// Returns true for the drag events it has dealt with. FSettingDrop carries the decision from the
// last move to the drop.
bool TImportWizardFrame::SettingTreeDragEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // Only an item of this tree is dragged here, never files.
        const QList<QTreeWidgetItem *> selected = vtObjects->selectedItems();
        // Cleared first, so a decision made over an earlier item does not outlive a move that
        // fails the test below.
        FSettingDrop = {};
        if (drag->source() == vtObjects && selected.size() == 1) {
            // Null over the empty area, which reaches the rules as the default place.
            QTreeWidgetItem *hovered = vtObjects->itemAt(drag->position().toPoint());
            FSettingDrop = DecideSettingDrop(SettingTreeShape(), SettingTreePlaceOf(selected.first()),
                                             SettingTreePlaceOf(hovered));
        }
        if (FSettingDrop.accepted) {
            drag->setDropAction(Qt::MoveAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QList<QTreeWidgetItem *> selected = vtObjects->selectedItems();
        // Carries out what the last move decided instead of deciding again, so the result matches
        // what the drag showed.
        if (drop->source() == vtObjects && selected.size() == 1 && FSettingDrop.accepted)
            ApplySettingDrop(FSettingDrop, SettingTreePlaceOf(selected.first()));
        // Cleared only after the call, which holds a reference to this very member.
        FSettingDrop = {};
        // The tree is built again from libkor; it never moves its own items.
        drop->setDropAction(Qt::IgnoreAction);
        drop->accept();
        return true;
    }
    case QEvent::DragLeave:
        FSettingDrop = {};
        return true;
    default: return false;
    }
}

// Turns a decision into one libkor call, then rebuilds the tree. Places are resolved to mapping
// handles first, as they fit only the tree as it stands before the change.
void TImportWizardFrame::ApplySettingDrop(const TSettingDrop &drop, const TSettingTreePlace &dragged)
{
    const auto *draggedObject = objectOf(SettingTreeItemAt(dragged));
    if (!draggedObject || !drop.accepted)
        return;
    // Copied because the refresh destroys the node object. It is the mapping for a target and the
    // source for a group, and finds the dragged item again.
    void *const handle = draggedObject->handle;
    const auto mappingAt = [this](const TSettingTreePlace &place) -> void * {
        const auto *object = objectOf(SettingTreeItemAt(place));
        return object ? object->TableMappingHandle : nullptr;
    };
    // Names a group by its first or last target, since libkor is given table mappings, not tree
    // positions.
    const auto groupEnd = [this, &mappingAt](int group, bool last) -> void * {
        QTreeWidgetItem *top = vtObjects->topLevelItem(group);
        if (!top || top->childCount() == 0)
            return nullptr;
        return mappingAt({group, last ? top->childCount() - 1 : 0});
    };
    bool preview = false;
    // Tested before the type, so a merge wins whatever kind of drop is reported.
    if (drop.mergeGroup >= 0) {
        CoreFacade->importFormMergeTableMapping(FCSFormHandle, draggedObject->TableMappingHandle,
                                                groupEnd(drop.mergeGroup, false));
        preview = true;
    } else if (drop.type == childTochild) {
        CoreFacade->importFormMoveTableMapping(FCSFormHandle, draggedObject->TableMappingHandle,
                                               mappingAt(drop.lineAt), drop.under);
    } else if (drop.type == childToNull) {
        CoreFacade->importFormExtractTableMapping(FCSFormHandle, draggedObject->TableMappingHandle);
        preview = true;
    } else if (drop.type == parentToChild || drop.type == parentToParent || drop.type == parentToNull) {
        // The group goes after the last target of the group it is dropped
        // below, or before the first of the one it is dropped above.
        CoreFacade->importFormMoveTableMappingGroup(FCSFormHandle, groupEnd(dragged.group, false),
                                                    groupEnd(drop.lineAt.group, drop.under), drop.under);
    } else {
        // An unknown kind of drop changes nothing, so the tree is not rebuilt either.
        return;
    }
    RefreshDataMappingTree(handle);
    // Merging and separating ask for a new result preview; mere moves do not. UpdateResultPreview
    // itself does nothing unless a target is the current node.
    if (preview)
        UpdateResultPreview();
}
