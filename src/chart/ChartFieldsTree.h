// The nodes of the chart designer's fields tree: a group node per run of
// fields of one table (or "Custom Fields" for fields without a table) and a
// node per field, in the order the core library lists them.
#pragma once

#include <QList>
#include <QString>
#include <QTreeWidgetItem>

class QTreeWidget;
class TZelmoraCollectionFrame;

struct TChartsFieldNode {
    QString Name;
    qint32 ImageIndex = -1;
    QString TableName;
    // Not empty exactly for a real field.
    QString FieldUUID;
    quint32 FieldType = 0;
    void *FieldPtr = nullptr;
    // The dataset type of the field's table; it picks a group's picture.
    qint32 DatasetType = 0;
    // "table.column" for a column, the field's name for a custom field; the
    // identity by which a chart field names it.
    QString FieldFullDisplayName;
    QString FieldIdentifier;
};

// The node of a data-source field: a column of a table keeps its name,
// table and dataset type as properties; a custom field has no table, and
// its name and identity come through the core library's field routines.
TChartsFieldNode ReadChartsFieldNode(void *formService, void *dataSource, void *handle);

class TChartsFieldTreeItem : public QTreeWidgetItem {
public:
    explicit TChartsFieldTreeItem(const TChartsFieldNode &node);
    TChartsFieldNode Node;
};

// The field node of an item; nil for any other item.
const TChartsFieldNode *FieldNodeOf(const QTreeWidgetItem *item);

// The picture a node shows: a field's by its type, any other node its own
// (-1 for none).
qint32 FieldNodeImageIndex(const TChartsFieldNode &node);
// The picture of a group by the dataset type of the field that opens it.
qint32 GroupImageIndex(qint32 datasetType);
inline constexpr qint32 CustomFieldsGroupImage = 548;
inline constexpr qint32 FieldNodeImage = 173;

// Empties the tree and lays the fields out: a new group node, expanded, at
// each change of table name; fields before any group sit at the root.
void FillFieldTree(QTreeWidget *tree, const QList<TChartsFieldNode> &fields);
// Whether a node's own name holds the filter text, regardless of case; an
// empty filter matches every node, a node without a field node none.
bool FieldNodeMatchesFilter(const QTreeWidgetItem *item, const QString &filter);
// Shows the nodes that match the filter and the groups of matching fields.
void ApplyFieldTreeTextFilter(QTreeWidget *tree, const QString &filter);
// Empties the tree and shows the one loading node.
void ShowLoadingNode(QTreeWidget *tree);


// Dragging a field node of tree runs an outside drag of wells, carrying the
// node's field pointer: dropped into a well, the field is inserted there.
void EnableFieldTreeDrag(QTreeWidget *tree, TZelmoraCollectionFrame *wells);
