/*
 * Connects the generic field list to a projection list held in the core library. ReadNodes() turns
 * core items into nodes, and ClearCoreList() and AppendNodes() are the two halves of writing them
 * back. STProjectionItem carries the three values in either direction. On the display side,
 * DrawDataNode() builds one row for a node, while DrawExtraRows() adds the footer row to a list
 * that has no rows.
 */
#include "ProjectionList.h"

#include "CMProjections.h"
#include "Localization.h"
#include "ProjectionRows.h"

using namespace libkorInterface;

namespace {

// The cast is unchecked. It holds because the root, the nodes read from the core and those made by
// NewFieldNode() are all created as TProjectionNestedListDataNode.
TProjectionNestedListDataNode *asNode(TNestedListDataNode *node)
{
    return static_cast<TProjectionNestedListDataNode *>(node);
}

} // namespace

void TProjectionNestedListDataNode::LoadFromProjectionItem(const STProjectionItem &ProjectionItem)
{
    Enable = ProjectionItem.Enable;
    FieldName = ProjectionItem.FieldName;
    IsCustom = ProjectionItem.IsCustom;
}

// The braces fill STProjectionItem by position, so their order has to follow the order of its
// members.
STProjectionItem TProjectionNestedListDataNode::SaveAsProjectionItem() const { return {Enable, FieldName, IsCustom}; }

// Asking for the root here, rather than in a base constructor, lets a virtual call to
// CreateRootNode() reach this class's override.
TProjectionNestedList::TProjectionNestedList(QWidget *AOwner) : TFieldNestedList(AOwner, Projections) { RootNode(); }

TProjectionNestedList::~TProjectionNestedList() = default;

TNestedListDataNode *TProjectionNestedList::CreateRootNode() { return new TProjectionNestedListDataNode; }

void TProjectionNestedList::DrawDataNode(TNestedListDataNode *DataNode)
{
    auto *row = new TProjectionNestedListDataRow(this);
    // The list is set before SetUpFont(), which takes the keyword colour from it.
    row->SetNestedList(this);
    row->SetDataNode(DataNode);
    row->SetBackgroundColor(BackgroundColor());
    row->SetUpFont();
    FDisplayRows.append(row);
}

void TProjectionNestedList::DrawExtraRows()
{
    // Counts the rows already drawn, so this has to run after the data nodes have had their rows.
    if (!FDisplayRows.isEmpty())
        return;
    auto *row = new TProjectionNestedListFooterRow(this);
    row->SetNestedList(this);
    // The footer is bound to the root so that it can tell from the child count whether to show its
    // hint.
    row->SetDataNode(RootNode());
    row->SetBackgroundColor(BackgroundColor());
    row->SetUpFont();
    FDisplayRows.append(row);
}

TProjectionNestedListDataRow *TProjectionNestedList::DataRow(int Index) const
{
    if (Index < 0 || Index >= FDisplayRows.size())
        return nullptr;
    // The cast yields null for the footer row, so in an empty list DataRow(0) is null although a
    // row is displayed there.
    return dynamic_cast<TProjectionNestedListDataRow *>(FDisplayRows[Index]);
}

QString TProjectionNestedList::CopyAllCaption() const { return Localization::rsListCopyAllProjections; }

// ---- The core projection list

QList<TFieldNestedListDataNode *> TProjectionNestedList::ReadNodes(void *Handle) const
{
    // The nodes are created with new and get no parent here, so they pass to the caller. A null
    // handle gives an empty list.
    QList<TFieldNestedListDataNode *> nodes;
    if (!Handle)
        return nodes;
    TCMProjections projections;
    projections.FCCHandle = Handle;
    TCMAccessBracket bracket(projections, TCMAccessBracket::Read);
    const quint32 count = projections.ProjectionsCount();
    for (quint32 i = 0; i < count; ++i) {
        TCMProjection projection;
        projection.FCCHandle = projections.GetProjection(qint32(i));
        // This bracket lasts for one pass of the loop, inside the one held on the whole list.
        TCMAccessBracket itemBracket(projection, TCMAccessBracket::Read);
        auto *node = new TProjectionNestedListDataNode;
        node->LoadFromProjectionItem({projection.Enable(), projection.FieldName(), projection.IsCustom()});
        nodes.append(node);
    }
    return nodes;
}

void TProjectionNestedList::AppendNodes(void *Handle, const QList<TFieldNestedListDataNode *> &Nodes) const
{
    TCMProjections projections;
    projections.FCCHandle = Handle;
    TCMAccessBracket bracket(projections, TCMAccessBracket::ReadWrite);
    // Taken once, before anything is inserted, because each insertion raises the count. With 3
    // items present, two new nodes are filled in at indexes 3 and 4.
    const qint32 first = qint32(projections.ProjectionsCount());
    for (int i = 0; i < Nodes.size(); ++i) {
        const STProjectionItem item = asNode(Nodes[i])->SaveAsProjectionItem();
        projections.insertProjection(-1);
        TCMProjection projection;
        projection.FCCHandle = projections.GetProjection(first + i);
        TCMAccessBracket itemBracket(projection, TCMAccessBracket::ReadWrite);
        projection.setEnable(item.Enable);
        projection.setFieldName(item.FieldName);
        projection.setIsCustom(item.IsCustom);
    }
}

void TProjectionNestedList::ClearCoreList(void *Handle) const
{
    // Empties only the core list; the nodes being edited stay as they are.
    TCMProjections projections;
    projections.FCCHandle = Handle;
    TCMAccessBracket bracket(projections, TCMAccessBracket::ReadWrite);
    projections.removeAllProjection();
}
