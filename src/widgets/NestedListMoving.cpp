// The nested list's moves and deletes of the selected nodes, shared by the
// filter, sort and projection lists; a descendant takes part through
// CanMoveNode, MoveNodeBefore, MoveNodeAfter and NodeDeleting.
#include "NestedList.h"

#include <algorithm>

namespace {

// The data nodes of the selected rows that pass keep, without the root and
// without repeats, in selection order.
template <class Keep>
QList<TNestedListDataNode *> selectedNodes(const QList<TNestedListRow *> &rows, const QList<int> &indexes, Keep keep)
{
    QList<TNestedListDataNode *> nodes;
    for (int index : indexes) {
        if (index < 0 || index >= rows.size() || !keep(rows[index]))
            continue;
        TNestedListDataNode *node = rows[index]->DataNode();
        if (node && !node->IsRootNode() && !nodes.contains(node))
            nodes.append(node);
    }
    return nodes;
}

} // namespace

bool TNestedList::CanMoveNode(TNestedListDataNode *) const { return true; }

void TNestedList::MoveNodeBefore(TNestedListDataNode *Node, TNestedListDataNode *Target)
{
    Target->ParentNode()->InsertChildNodeAtIndex(Node, Target->NodeIndex());
}

void TNestedList::MoveNodeAfter(TNestedListDataNode *Node, TNestedListDataNode *Target)
{
    Target->ParentNode()->InsertChildNodeAtIndex(Node, Target->NodeIndex() + 1);
}

void TNestedList::NodeDeleting(TNestedListDataNode *, TNestedListDataNode *, bool) {}

void TNestedList::MoveSelectedNodes(bool Up)
{
    if (FSelectedRowIndexes.isEmpty())
        return;
    QList<TNestedListDataNode *> nodes =
        selectedNodes(FDisplayRows, FSelectedRowIndexes, [](const TNestedListRow *) { return true; });
    // In the tree's depth-first order, each node before its own children.
    QList<TNestedListDataNode *> order;
    RootNode()->ObtainAllChildNodes(order);
    std::stable_sort(nodes.begin(), nodes.end(),
                     [&order](auto *a, auto *b) { return order.indexOf(a) < order.indexOf(b); });
    for (TNestedListDataNode *node : std::as_const(nodes))
        if (!CanMoveNode(node))
            return;
    QList<TNestedListDataNode *> moving;
    for (TNestedListDataNode *node : std::as_const(nodes)) {
        const bool insideAnother = std::any_of(nodes.begin(), nodes.end(), [node](const TNestedListDataNode *other) {
            return other != node && node->IsUnderNode(other);
        });
        if (!insideAnother)
            moving.append(node);
    }
    STNestedListSelection saved = ObtainSelection();
    if (!Up)
        std::reverse(moving.begin(), moving.end());
    for (TNestedListDataNode *node : std::as_const(moving)) {
        TNestedListDataNode *parent = node->ParentNode();
        const int index = node->NodeIndex();
        const bool atEdge = Up ? index == 0 : index == parent->ChildNodesCount() - 1;
        if (!atEdge) {
            TNestedListDataNode *sibling = parent->GetChildNodeAtIndex(Up ? index - 1 : index + 1);
            // A selected neighbour that could not move keeps this one behind it.
            if (moving.contains(sibling))
                continue;
            parent->RemoveChildNode(node);
            if (Up)
                MoveNodeBefore(node, sibling);
            else
                MoveNodeAfter(node, sibling);
            continue;
        }
        if (parent->IsRootNode())
            continue;
        // A group's first or last child leaves the group.
        TNestedListDataNode *grandParent = parent->ParentNode();
        parent->RemoveChildNode(node);
        grandParent->InsertChildNodeAtIndex(node, Up ? parent->NodeIndex() : parent->NodeIndex() + 1);
    }
    FSelectedRowIndexes.clear();
    FAnchorRowIndex = -1;
    FMouseDownRowIndex = -1;
    DrawFromDataNode(nullptr);
    RestoreSelection(saved);
    if (!FSelectedRowIndexes.isEmpty()) {
        const int edge = Up ? *std::min_element(FSelectedRowIndexes.begin(), FSelectedRowIndexes.end())
                            : *std::max_element(FSelectedRowIndexes.begin(), FSelectedRowIndexes.end());
        if (edge >= 0 && edge < FDisplayRows.size())
            ScrollRowIntoView(FDisplayRows[edge]);
    }
    NotifyNestedListChanged();
}

void TNestedList::DeleteSelectedNodes(bool WithChildren)
{
    if (FSelectedRowIndexes.isEmpty())
        return;
    const int mouseDown = FMouseDownRowIndex;
    QList<TNestedListDataNode *> nodes =
        selectedNodes(FDisplayRows, FSelectedRowIndexes, [](const TNestedListRow *row) { return row->CanDeleteRow(); });
    if (nodes.isEmpty())
        return;
    // Shallower first; equal levels keep the selection order.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](auto *a, auto *b) { return a->CurrentLevel() < b->CurrentLevel(); });

    // Rebuild from the first affected top-level node; when that node goes
    // itself, from the one before it (or everything).
    TNestedListDataNode *first = nullptr;
    for (TNestedListDataNode *node : std::as_const(nodes)) {
        TNestedListDataNode *top = node->ObtainParentNodeUnderRoot();
        if (top && (!first || top->NodeIndex() < first->NodeIndex()))
            first = top;
    }
    TNestedListDataNode *rebuildFrom = first;
    if (first && nodes.contains(first))
        rebuildFrom = first->NodeIndex() == 0 ? RootNode() : RootNode()->GetChildNodeAtIndex(first->NodeIndex() - 1);

    // Deepest first, so a node inside a deleted group goes before its group.
    for (qsizetype i = nodes.size() - 1; i >= 0; --i) {
        TNestedListDataNode *node = nodes[i];
        TNestedListDataNode *parent = node->ParentNode();
        if (!WithChildren)
            node->ShiftChildNodesToParent();
        NodeDeleting(parent, node, WithChildren);
        parent->RemoveChildNode(node);
        delete node;
    }
    FSelectedRowIndexes.clear();
    FAnchorRowIndex = -1;
    FMouseDownRowIndex = -1;
    DrawFromDataNode(rebuildFrom == RootNode() ? nullptr : rebuildFrom);
    if (!FDisplayRows.isEmpty())
        SelectRow(mouseDown >= 0 && mouseDown < FDisplayRows.size() ? FDisplayRows[mouseDown] : FDisplayRows.last());
    else
        UpdateRowSelection();
    NotifyNestedListChanged();
}
