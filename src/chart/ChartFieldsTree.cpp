#include "ChartFieldsTree.h"

#include <QTreeWidget>

TChartsFieldTreeItem::TChartsFieldTreeItem(const TChartsFieldNode &node)
    : QTreeWidgetItem(QTreeWidgetItem::UserType), Node(node)
{
    setText(0, node.Name);
}

const TChartsFieldNode *FieldNodeOf(const QTreeWidgetItem *item)
{
    const auto *field = dynamic_cast<const TChartsFieldTreeItem *>(item);
    return field ? &field->Node : nullptr;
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
        if (field.TableName != currentTable) {
            currentTable = field.TableName;
            TChartsFieldNode groupNode;
            if (currentTable.isEmpty()) {
                groupNode.Name = QStringLiteral("Custom Fields");
                groupNode.ImageIndex = CustomFieldsGroupImage;
            } else {
                groupNode.Name = currentTable;
                groupNode.ImageIndex = GroupImageIndex(field.DatasetType);
            }
            group = new TChartsFieldTreeItem(groupNode);
            tree->addTopLevelItem(group);
            group->setExpanded(true);
        }
        auto *item = new TChartsFieldTreeItem(field);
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
    loading.Name = QStringLiteral("Loading") + QStringLiteral("...");
    tree->addTopLevelItem(new TChartsFieldTreeItem(loading));
}
