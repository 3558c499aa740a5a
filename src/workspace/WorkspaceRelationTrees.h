// The Using and Used By trees of the workspace window's information pane,
// filled from the relation records the core library's relation graph gives
// for the selected object.
//
// Flattened, a tree is one level of distinct objects: an object reached
// along several paths shows once. Nested, every path shows, so an object
// may appear more than once. Each level is in the relation order: data
// sources, charts, dashboards, each by the natural order of their names.
// Main thread only.
#pragma once

#include "ZelmoraRoutines_Charts.h"
#include "libkorInterface.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <functional>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TInfoPage;
class TInfoPageControlFrame;

// How a tree names, orders and pictures the objects of its nodes.
struct TRelationTreeLookups {
    std::function<QString(void *handle)> DisplayName;
    std::function<int(void *left, void *right)> Compare;
    std::function<QIcon(void *handle)> Icon;
    // The core library's names, order and the 16-pixel object icons.
    static TRelationTreeLookups Core(void *formService, QWidget *imageSource);
};

// Clears the tree and adds the entries of one side, flattened or nested.
void FillRelationTree(QTreeWidget *tree, const QList<libkorInterface::STChartsObjectRelationNode> &entries,
                      TChartsRelationDirection side, bool flatten, const TRelationTreeLookups &lookups);
// The core handle a node of a relation tree carries; nil for none.
void *RelationTreeItemObject(const QTreeWidgetItem *item);

// The design command the trees' popup offers for an object of that type:
// "Design Data Source", "Design Chart" or "Design Dashboard"; empty for any
// other type.
QString RelationDesignCaption(libkorInterface::TCMObjectType type);

// Calls the design event that fits the object's kind: a data source's,
// a chart's or a dashboard's; nothing for nil, another kind or an event
// left empty.
void DesignRelationObject(void *object, const std::function<void(void *)> &dataSource,
                          const std::function<void(void *)> &chart, const std::function<void(void *)> &dashboard);

// A relation tree as the information panes show it: no header, no frame,
// whole rows selected; a right click selects the row under it and opens
// popup there.
QTreeWidget *CreateRelationTree(QWidget *parent, const char *name, QMenu *popup);

// The "Using" and "Used By" pages of an information pane, holding the two
// trees.
struct TRelationPages {
    TInfoPage *Using = nullptr;
    TInfoPage *UsedBy = nullptr;
};
TRelationPages AddRelationPages(TInfoPageControlFrame *pane, QTreeWidget *usingTree, QTreeWidget *usedByTree);
// The "Used By" page alone, for a pane without a Using page.
TInfoPage *AddUsedByPage(TInfoPageControlFrame *pane, QTreeWidget *usedByTree);
// The designers' look of a relation page's own text ("No Used By
// available."): grey, 10 points.
void StyleRelationPageMessage(TInfoPage *page);
