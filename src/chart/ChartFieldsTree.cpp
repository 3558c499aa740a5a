/*
 * Turns chart fields into tree nodes, fills a tree widget with them, filters them by text and lets
 * them be dragged into the wells. ReadChartsFieldNode builds a node from a core handle, and
 * FillFieldTree wraps such nodes in items and groups them by table. Each item holds its own copy
 * of its node, which the filter and the drag read back through FieldNodeOf. A node with an empty
 * FieldUUID, such as a group or the loading node, shows its own picture and cannot be dragged.
 */
#include "ChartFieldsTree.h"

#include "Localization.h"

#include "CCZelmora.h"
#include "CMObject.h"
#include "DropSourceZelmora.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "KorInterface.h"
#include "ZelmoraCollectionFrame.h"
#include "ZelmoraRoutines_Charts.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

TChartsFieldTreeItem::TChartsFieldTreeItem(const TChartsFieldNode &node)
    : QTreeWidgetItem(QTreeWidgetItem::UserType), Node(node)
{
    setText(0, node.Name);
}

qint32 FieldNodeImageIndex(const TChartsFieldNode &node)
{
    // For a field the type decides, so the FieldNodeImage that ReadChartsFieldNode stores shows
    // only while the identifier is empty.
    return node.FieldUUID.isEmpty() ? node.ImageIndex : ObtainChartsFieldTypeImageIndex(node.FieldType);
}

namespace {

// The node's picture from the tree's image list; the loading node has none.
void setNodeIcon(QTreeWidget *tree, TChartsFieldTreeItem *item)
{
    const qint32 index = FieldNodeImageIndex(item->Node);
    if (index < 0)
        return;
    if (TVirtualImageList *images = ObtainImageList(il16x16, tree))
        item->setIcon(0, images->GetIcon(index));
}

} // namespace

const TChartsFieldNode *FieldNodeOf(const QTreeWidgetItem *item)
{
    // The cast gives null for a null item too, so the result of itemAt over empty space can be
    // passed straight in. The returned pointer points into the item and dies with it, for instance
    // when the tree is cleared.
    const auto *field = dynamic_cast<const TChartsFieldTreeItem *>(item);
    return field ? &field->Node : nullptr;
}

TChartsFieldNode ReadChartsFieldNode(void *formService, void *dataSource, void *handle)
{
    TChartsFieldNode node;
    node.ImageIndex = FieldNodeImage;
    node.FieldPtr = handle;
    TCCZelmora *core = CoreFacade;
    // Without a handle or the core, the node keeps an empty FieldUUID and so does not count as a
    // real field.
    if (!handle || !core)
        return node;
    node.FieldFullDisplayName = core->chartsWorkspaceFormObtainChartFieldFullDisplayName(formService, dataSource, handle);
    node.FieldIdentifier = core->chartsWorkspaceFormObtainChartFieldIdentifier(formService, dataSource, handle);
    node.FieldUUID = node.FieldIdentifier;
    TCMObject field;
    field.FCCHandle = handle;
    TCMAccessBracket bracket(field, TCMAccessBracket::Read);
    if (field.GetObjectType() == libkorInterface::ChartsChartField) {
        node.Name = field.GetStringProp(0);
        node.TableName = field.GetStringProp(2);
        node.FieldType = ObtainListedFieldType(field);
        node.DatasetType = field.GetEnumProp(7);
    } else {
        // TableName stays empty here, which is what makes FillFieldTree treat the field as a
        // custom one.
        node.Name = node.FieldFullDisplayName;
        node.FieldType = ObtainListedFieldType(field);
    }
    return node;
}

qint32 GroupImageIndex(qint32 datasetType)
{
    switch (datasetType) {
    case 1: // table
    case 5: // file
        return 455;
    case 2: // view
        return 503;
    case 3: // materialized view
        return 268;
    case 4: // query
        return 406;
    case 6: // aggregation pipeline
        return 1;
    default:
        return 0;
    }
}

void FillFieldTree(QTreeWidget *tree, const QList<TChartsFieldNode> &fields)
{
    tree->setUpdatesEnabled(false);
    tree->clear();
    QString currentTable;
    QTreeWidgetItem *group = nullptr;
    for (const TChartsFieldNode &field : fields) {
        // Only neighbouring fields share a group, so the input order matters. Tables "", A, A, "",
        // A give one field at the root, group A with two, a custom group with one, then a second
        // group A. The first field stays at the root because currentTable also starts empty.
        if (field.TableName != currentTable) {
            currentTable = field.TableName;
            TChartsFieldNode groupNode;
            if (currentTable.isEmpty()) {
                groupNode.Name = Localization::rsCFCustomFields;
                groupNode.ImageIndex = CustomFieldsGroupImage;
            } else {
                groupNode.Name = currentTable;
                groupNode.ImageIndex = GroupImageIndex(field.DatasetType);
            }
            auto *groupItem = new TChartsFieldTreeItem(groupNode);
            setNodeIcon(tree, groupItem);
            group = groupItem;
            tree->addTopLevelItem(group);
            // Expanding works only once the item belongs to a tree, so this must follow
            // addTopLevelItem.
            group->setExpanded(true);
        }
        auto *item = new TChartsFieldTreeItem(field);
        setNodeIcon(tree, item);
        if (group)
            group->addChild(item);
        else
            tree->addTopLevelItem(item);
    }
    tree->setUpdatesEnabled(true);
}

void ShowLoadingNode(QTreeWidget *tree)
{
    tree->clear();
    TChartsFieldNode loading;
    loading.Name = Localization::rsDSDLoading + QStringLiteral("...");
    tree->addTopLevelItem(new TChartsFieldTreeItem(loading));
}

namespace {

// Watches the viewport, because that is where a scroll area's mouse events arrive. The tree is its
// parent and deletes it. FPressAt holds the left press that may become a drag; (-1, -1) means
// there is none.
class TFieldTreeDragStarter : public QObject {
public:
    TFieldTreeDragStarter(QTreeWidget *tree, TZelmoraCollectionFrame *wells)
        : QObject(tree), FTree(tree), FWells(wells), FSource(new TCustomDropSource(this))
    {
        FSource->Dragtypes = dtSet(dtCopy);
        tree->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            FPressAt = mouse->button() == Qt::LeftButton ? mouse->position().toPoint() : QPoint(-1, -1);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            FPressAt = QPoint(-1, -1);
        } else if (event->type() == QEvent::MouseMove && FPressAt.x() >= 0) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The distance is the sum of both axes: with a start distance of 10, a move by (6, 3)
            // is still a click and (6, 4) starts the drag.
            if ((mouse->position().toPoint() - FPressAt).manhattanLength() < QApplication::startDragDistance())
                return false;
            // Only a real field starts a drag; it carries every selected
            // field, in the tree's order, and shows the last of them.
            const TChartsFieldNode *pressed = FieldNodeOf(FTree->itemAt(FPressAt));
            // Cleared before the drag runs, so one press leads to at most one attempt, even when
            // the pressed node turns out not to be a field.
            FPressAt = QPoint(-1, -1);
            if (!isField(pressed) || !FWells)
                return false;
            QList<TDragObject> items;
            const TChartsFieldNode *last = nullptr;
            for (QTreeWidgetItemIterator it(FTree, QTreeWidgetItemIterator::Selected); *it; ++it) {
                const TChartsFieldNode *node = FieldNodeOf(*it);
                // A selection may include group nodes; they are skipped, as they have no field
                // pointer to carry.
                if (!isField(node))
                    continue;
                items << TDragObject::FromPointer(node->FieldPtr);
                last = node;
            }
            if (!last)
                return false;
            FSource->Items = items;
            // The frame must know of the drag before Execute starts it. The guarded pointer below
            // turns null if the frame is destroyed meanwhile.
            FWells->BeginDrag(last->FieldPtr, last->Name);
            QPointer<TZelmoraCollectionFrame> wells(FWells);
            FSource->Execute();
            FSource->Items.clear();
            // A drop ends the frame's drag itself; a cancelled drag is ended here.
            if (wells && !wells->DragCollectionItemInfos().isEmpty())
                wells->EndDrag();
            return true;
        }
        return false;
    }

private:
    static bool isField(const TChartsFieldNode *node)
    {
        return node && node->FieldPtr && !node->FieldUUID.isEmpty();
    }

    QTreeWidget *FTree;
    QPointer<TZelmoraCollectionFrame> FWells;
    TCustomDropSource *FSource;
    QPoint FPressAt{-1, -1};
};

} // namespace

void EnableFieldTreeDrag(QTreeWidget *tree, TZelmoraCollectionFrame *wells) { new TFieldTreeDragStarter(tree, wells); }

bool FieldNodeMatchesFilter(const QTreeWidgetItem *item, const QString &filter)
{
    if (filter.isEmpty())
        return true;
    const TChartsFieldNode *node = FieldNodeOf(item);
    // An item without a field node matches only the empty filter, which has already returned
    // above.
    return node && node->Name.contains(filter, Qt::CaseInsensitive);
}

void ApplyFieldTreeTextFilter(QTreeWidget *tree, const QString &filter)
{
    // Each node is judged by its own name; a group whose own name does not
    // match stays shown while one of its fields does, so that the field can
    // be reached.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = tree->topLevelItem(i);
        bool childShown = false;
        for (int c = 0; c < top->childCount(); ++c) {
            const bool shown = FieldNodeMatchesFilter(top->child(c), filter);
            // Set both ways on each pass, so a shorter or empty filter brings hidden nodes back.
            // With "pri", a group Orders holding Price and Date shows Price only; with "ord" the
            // group shows but both fields are hidden.
            top->child(c)->setHidden(!shown);
            childShown = childShown || shown;
        }
        top->setHidden(!childShown && !FieldNodeMatchesFilter(top, filter));
    }
}
