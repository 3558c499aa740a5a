// The data sources' natural order and the grouping of the fields tree by
// runs of table names.
#include "ChartFieldsTree.h"
#include "ChartsChartDesign.h"
#include "KorInterface.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Builds small lists of data sources and fields in memory, hands them to the sorting and
// tree-filling functions, and compares what comes out. Handles are small integers cast to
// pointers; the tests only compare them and never dereference them. Tree tests make their nodes
// with field(), fill a QTreeWidget, which needs a running QApplication, and then check either the
// one-line text from outline() or the node that FieldNodeOf() finds behind an item.
void *handle(int n) { return reinterpret_cast<void *>(quintptr(n)); }

TEST(DataSourceOrder, NamesSortNaturallyWithoutRegardToCaseAndEqualNamesKeepTheirOrder)
{
    // The two "a9" entries differ only in their handles, 3 and 5, so a sort that swapped equal
    // names would show up in the handle list though not in the texts.
    QList<TDataSourceItem> items{
        {QStringLiteral("a10"), handle(1)}, {QStringLiteral("B1"), handle(2)},  {QStringLiteral("a9"), handle(3)},
        {QStringLiteral("Sales"), handle(4)}, {QStringLiteral("a9"), handle(5)},
    };
    SortDataSourceItems(items);
    QStringList texts;
    QList<void *> handles;
    for (const TDataSourceItem &item : items) {
        texts << item.Text;
        handles << item.Handle;
    }
    EXPECT_EQ(texts, (QStringList{"a9", "a9", "a10", "B1", "Sales"}));
    EXPECT_EQ(handles, (QList<void *>{handle(3), handle(5), handle(1), handle(2), handle(4)}));
}

// The id is derived from the name, so "total" gets "total-id". It is never empty, which lets the
// tests tell a real field from a group node.
TChartsFieldNode field(const char *name, const char *table, qint32 datasetType = 1)
{
    TChartsFieldNode node;
    node.Name = QString::fromLatin1(name);
    node.TableName = QString::fromLatin1(table);
    node.FieldUUID = node.Name + QStringLiteral("-id");
    node.ImageIndex = FieldNodeImage;
    node.DatasetType = datasetType;
    return node;
}

// "name(child, child)" for each top-level node, with "+" on expanded ones.
QString outline(const QTreeWidget &tree)
{
    QStringList parts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = tree.topLevelItem(i);
        QString text = item->text(0);
        // Only nodes with children get brackets, so a group without children would read like a
        // plain field here.
        if (item->childCount() > 0) {
            QStringList children;
            for (int c = 0; c < item->childCount(); ++c)
                children << item->child(c)->text(0);
            text += (item->isExpanded() ? QStringLiteral("+(") : QStringLiteral("(")) + children.join(", ") + ")";
        }
        parts << text;
    }
    return parts.join(QStringLiteral("; "));
}

TEST(FieldsTree, FieldsAreGroupedByRunsOfTableNamesInListOrder)
{
    QTreeWidget tree;
    // "shops" interrupts the "orders" fields, so "qty" opens a second "orders" group instead of
    // joining the first. Of the fields without a table, "lead" comes before any group and stays at
    // the top level, while the trailing "margin" and "ratio" go under "Custom Fields".
    FillFieldTree(&tree, {field("lead", ""), field("id", "orders"), field("total", "orders"),
                          field("name", "shops", 2), field("qty", "orders"), field("margin", ""),
                          field("ratio", "")});
    EXPECT_EQ(outline(tree), QStringLiteral("lead; orders+(id, total); shops+(name); orders+(qty); "
                                            "Custom Fields+(margin, ratio)"));

    struct Case {
        int topLevel;
        qint32 image;
        bool realField;
    };
    for (const Case c : {Case{0, FieldNodeImage, true}, Case{1, 455, false}, Case{2, 503, false},
                         Case{4, CustomFieldsGroupImage, false}}) {
        SCOPED_TRACE(c.topLevel);
        const TChartsFieldNode *node = FieldNodeOf(tree.topLevelItem(c.topLevel));
        // Stops the test before the null node would be dereferenced below.
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->ImageIndex, c.image);
        EXPECT_EQ(!node->FieldUUID.isEmpty(), c.realField);
    }
    EXPECT_EQ(FieldNodeOf(tree.topLevelItem(1)->child(1))->FieldUUID, QStringLiteral("total-id"));
}

TEST(FieldsTree, GroupPicturesFollowTheDatasetType)
{
    const std::pair<qint32, qint32> cases[] = {{1, 455}, {2, 503}, {3, 268}, {4, 406}, {5, 455},
                                               {6, 1},   {0, 0},   {9, 0}};
    for (const auto &[datasetType, image] : cases)
        EXPECT_EQ(GroupImageIndex(datasetType), image) << datasetType;
}

TEST(FieldsTree, TheLoadingNodeReplacesTheTreeAndAnEmptyListLeavesItEmpty)
{
    QTreeWidget tree;
    // Filled first, so that a count of one after ShowLoadingNode() proves the "orders" group is
    // gone.
    FillFieldTree(&tree, {field("id", "orders")});
    ShowLoadingNode(&tree);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("Loading..."));
    EXPECT_EQ(FieldNodeOf(tree.topLevelItem(0))->ImageIndex, -1);
    // An empty list must still clear the tree, or the loading node would remain.
    FillFieldTree(&tree, {});
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

// A field shows the picture of its type, a group its own, the loading node
// none; the tree draws them.
TEST(FieldsTree, NodesShowTheirTypesPictureAndTheLoadingNodeNone)
{
    using namespace libkorInterface;
    struct Case {
        quint32 type;
        qint32 image;
    };
    const Case cases[] = {{ChartsFieldTypeInt, 153},       {ChartsFieldTypeDouble, 153},
                          {ChartsFieldTypeBit, 153},       {ChartsFieldTypeIntervalDayToSecond, 153},
                          {ChartsFieldTypeDate, 151},      {ChartsFieldTypeDateTimeWithTimeZone, 151},
                          {ChartsFieldTypeString, 155},    {ChartsFieldTypeJson, 155},
                          {ChartsFieldTypeDefault, 155}};
    QList<TChartsFieldNode> fields;
    for (const Case &c : cases) {
        // Every field has the same table name, so all land in one group and child i matches
        // cases[i]. They also share one ImageIndex, so the differing pictures can only come from
        // FieldType.
        fields << field("f", "orders");
        fields.last().FieldType = c.type;
    }
    QTreeWidget tree;
    FillFieldTree(&tree, fields);
    QTreeWidgetItem *group = tree.topLevelItem(0);
    // Also keeps the index into cases within bounds in the loop below.
    ASSERT_EQ(group->childCount(), int(std::size(cases)));
    EXPECT_EQ(FieldNodeImageIndex(*FieldNodeOf(group)), 455);
    for (int i = 0; i < group->childCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(FieldNodeImageIndex(*FieldNodeOf(group->child(i))), cases[i].image);
    }
    ShowLoadingNode(&tree);
    EXPECT_EQ(FieldNodeImageIndex(*FieldNodeOf(tree.topLevelItem(0))), -1);
    EXPECT_TRUE(tree.topLevelItem(0)->icon(0).isNull());
}

} // namespace
