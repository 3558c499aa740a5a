/*
 * Turns the core's relation records into tree items and puts each object's handle on its item,
 * where sorting and the trees' users read it back. A fill either walks the records level by level
 * or first gathers the distinct objects into one list; both ways make and sort their items with
 * the same helpers. Names, order and icons come in as functions, so the filling itself does not
 * ask the core. The rest builds the tree widgets and their pages, and sends a design command to
 * the handler for the object's type.
 */
#include "WorkspaceRelationTrees.h"

#include "InfoPageControlFrame.h"
#include "Localization.h"
#include "VirtualStringTree.h"
#include "WindowlessPictures.h"
#include "ZelmoraRoutines_LibKor.h"

#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QTreeWidget>

#include <algorithm>

using libkorInterface::STChartsObjectRelationNode;

namespace {

// makeItem stores the handle under this role and RelationTreeItemObject reads it there; the two
// must stay in step.
constexpr int RelationObjectRole = Qt::UserRole + 1;

// A record has a list for each direction; the pointer is null where it has none, so callers test
// it before going deeper.
const QList<STChartsObjectRelationNode> *childrenOf(const STChartsObjectRelationNode &node,
                                                    TChartsRelationDirection side)
{
    return side == TChartsRelationDirection::Using ? node.usingList : node.usedByList;
}

// Every lookup may be left empty: the item then has no text or no icon, but it still carries its
// handle. The item belongs to the caller until a tree or a parent item takes it.
QTreeWidgetItem *makeItem(void *handle, const TRelationTreeLookups &lookups)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, lookups.DisplayName ? lookups.DisplayName(handle) : QString());
    item->setData(0, RelationObjectRole, QVariant::fromValue(handle));
    if (lookups.Icon)
        item->setIcon(0, lookups.Icon(handle));
    return item;
}

// The sort is stable, so objects that compare equal keep the order of the records; without Compare
// the whole list keeps it.
void sortItems(QList<QTreeWidgetItem *> &items, const TRelationTreeLookups &lookups)
{
    if (!lookups.Compare)
        return;
    std::stable_sort(items.begin(), items.end(), [&lookups](QTreeWidgetItem *left, QTreeWidgetItem *right) {
        return lookups.Compare(RelationTreeItemObject(left), RelationTreeItemObject(right)) < 0;
    });
}

// Every object of the records and of their children, each once, in the
// order first met.
void collectDistinct(const QList<STChartsObjectRelationNode> &entries, TChartsRelationDirection side,
                     QSet<void *> &added, QList<void *> &objects)
{
    for (const STChartsObjectRelationNode &entry : entries) {
        if (!added.contains(entry.cmObject)) {
            added.insert(entry.cmObject);
            objects.append(entry.cmObject);
        }
        // The children are visited even if the object itself was met before, as this record may
        // lead to objects the earlier one did not. The set filters the result and does not stop
        // the descent, which ends where a record has no children.
        if (const QList<STChartsObjectRelationNode> *children = childrenOf(entry, side))
            collectDistinct(*children, side, added, objects);
    }
}

// Builds the items depth first and sorts each level on its own, so a child is ordered among its
// siblings only. For A over B and C over B this gives four items, with B below both, where
// collectDistinct gives A, B and C.
QList<QTreeWidgetItem *> nestedItems(const QList<STChartsObjectRelationNode> &entries, TChartsRelationDirection side,
                                     const TRelationTreeLookups &lookups)
{
    QList<QTreeWidgetItem *> items;
    for (const STChartsObjectRelationNode &entry : entries) {
        QTreeWidgetItem *item = makeItem(entry.cmObject, lookups);
        if (const QList<STChartsObjectRelationNode> *children = childrenOf(entry, side)) {
            QList<QTreeWidgetItem *> below = nestedItems(*children, side, lookups);
            // The parent item takes ownership of its children here.
            item->addChildren(below);
        }
        // Set for each item from its real child count, so a leaf shows no expander.
        item->setChildIndicatorPolicy(item->childCount() ? QTreeWidgetItem::ShowIndicator
                                                         : QTreeWidgetItem::DontShowIndicator);
        items.append(item);
    }
    sortItems(items, lookups);
    return items;
}

} // namespace

// The icon function keeps both pointers as they are, so the form service and the image source must
// stay alive as long as these lookups are used.
TRelationTreeLookups TRelationTreeLookups::Core(void *formService, QWidget *imageSource)
{
    TRelationTreeLookups lookups;
    lookups.DisplayName = [](void *handle) { return ObtainObjectDisplayName(handle); };
    lookups.Compare = [](void *left, void *right) { return CompareChartsRelationObjects(left, right); };
    lookups.Icon = [formService, imageSource](void *handle) {
        return ImageListIcon16(imageSource, ObtainChartsObjectImageIndex(handle, formService));
    };
    return lookups;
}

void FillRelationTree(QTreeWidget *tree, const QList<STChartsObjectRelationNode> &entries,
                      TChartsRelationDirection side, bool flatten, const TRelationTreeLookups &lookups)
{
    // Repainting is off from the clearing to the last item, so the tree is not drawn half filled;
    // the call at the end must be reached to turn it on again.
    tree->setUpdatesEnabled(false);
    // Deletes the old items, so an item pointer kept from before the fill is no longer valid.
    tree->clear();
    QList<QTreeWidgetItem *> top;
    if (flatten) {
        QSet<void *> added;
        QList<void *> objects;
        collectDistinct(entries, side, added, objects);
        for (void *object : std::as_const(objects))
            top.append(makeItem(object, lookups));
        sortItems(top, lookups);
    } else {
        top = nestedItems(entries, side, lookups);
    }
    tree->addTopLevelItems(top);
    // A flattened tree has no children to open, so it gives up the room for the expanders.
    tree->setRootIsDecorated(!flatten);
    tree->setUpdatesEnabled(true);
}

void *RelationTreeItemObject(const QTreeWidgetItem *item)
{
    // An item without a stored handle gives null as well, because an empty variant converts to a
    // null pointer.
    return item ? item->data(0, RelationObjectRole).value<void *>() : nullptr;
}

QString RelationDesignCaption(libkorInterface::TCMObjectType type)
{
    switch (type) {
    case libkorInterface::ChartsDataSource:
        return Localization::rsDesignDataSource;
    case libkorInterface::ChartsChart:
        return Localization::rsDesignChart;
    case libkorInterface::ChartsDashboard:
        return Localization::rsDesignDashboard;
    default:
        return {};
    }
}

void DesignRelationObject(void *object, const std::function<void(void *)> &dataSource,
                          const std::function<void(void *)> &chart, const std::function<void(void *)> &dashboard)
{
    if (!object)
        return;
    // Points to the caller's function instead of copying it; one left empty is found by the test
    // before the call.
    const std::function<void(void *)> *event = nullptr;
    switch (ObtainObjectTypeOfHandle(object)) {
    case libkorInterface::ChartsDataSource:
        event = &dataSource;
        break;
    case libkorInterface::ChartsChart:
        event = &chart;
        break;
    case libkorInterface::ChartsDashboard:
        event = &dashboard;
        break;
    default:
        return;
    }
    if (*event)
        (*event)(object);
}

// Builds the tree with the popup tied to its context menu signal. The popup is not owned by the
// tree and has to live as long as the tree does.
QTreeWidget *CreateRelationTree(QWidget *parent, const char *name, QMenu *popup)
{
    // The program's tree control: it follows the theme like every tree.
    auto *tree = new TVirtualStringTree(parent);
    tree->setObjectName(QString::fromLatin1(name));
    tree->setHeaderHidden(true);
    tree->setFrameShape(QFrame::NoFrame);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as a tree this signal gives the position in the viewport's
    // coordinates, which is what itemAt takes and why the viewport maps it to the screen.
    QObject::connect(tree, &QWidget::customContextMenuRequested, tree, [tree, popup](const QPoint &at) {
        // A right click on empty space keeps the current item, and the popup still opens.
        if (QTreeWidgetItem *item = tree->itemAt(at))
            tree->setCurrentItem(item);
        if (popup)
            popup->popup(tree->viewport()->mapToGlobal(at));
    });
    return tree;
}

TRelationPages AddRelationPages(TInfoPageControlFrame *pane, QTreeWidget *usingTree, QTreeWidget *usedByTree)
{
    // Using is added before Used By.
    TRelationPages pages;
    pages.Using = pane->addPage(usingTree, Localization::rsUsing, QStringLiteral("INFO_USING"),
                                QStringLiteral("INFO_USING_SELECTED"), true, true);
    pages.UsedBy = AddUsedByPage(pane, usedByTree);
    return pages;
}

TInfoPage *AddUsedByPage(TInfoPageControlFrame *pane, QTreeWidget *usedByTree)
{
    return pane->addPage(usedByTree, Localization::rsUsedBy, QStringLiteral("INFO_USEDBY"),
                         QStringLiteral("INFO_USEDBY_SELECTED"), true, true);
}

void StyleRelationPageMessage(TInfoPage *page)
{
    // Font and palette are changed as copies and set back, so the family, the weight and the other
    // colours stay as they were.
    QFont font = page->MessageLabel()->font();
    font.setPointSize(10);
    page->MessageLabel()->setFont(font);
    QPalette palette = page->MessageLabel()->palette();
    palette.setColor(QPalette::WindowText, QColor(0xAC, 0xAC, 0xAC));
    page->MessageLabel()->setPalette(palette);
}
