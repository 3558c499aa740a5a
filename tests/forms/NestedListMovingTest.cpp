// Moving and deleting the selected nodes of a nested list: groups are left
// at their edges, a node moves with a selected ancestor, one refusal
// refuses the whole move, and a delete keeps or drops the children.
#include "NestedList.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class TNamedNode : public TNestedListDataNode
{
public:
    explicit TNamedNode(QString AName) : Name(std::move(AName)) {}
    QString Name;
};

class TMovingRow : public TNestedListRow
{
public:
    using TNestedListRow::TNestedListRow;
    bool deletable = true;
    bool GetCanDeleteRow() const override { return deletable; }
    void UpdateUIControls() override {}
};

// One row per node, and a closing row after a group's children.
class TMovingList : public TNestedList
{
public:
    using TNestedList::TNestedList;
    QStringList refused;    // names CanMoveNode refuses
    QStringList undeletable; // names whose rows cannot be deleted
    QStringList deleting;    // NodeDeleting calls: "parent/node/with"
    int changes = 0;

    TNestedListDataNode *CreateRootNode() override { return new TNamedNode(QStringLiteral("root")); }
    void DrawDataNode(TNestedListDataNode *DataNode) override
    {
        addRow(DataNode);
        for (int i = 0; i < DataNode->ChildNodesCount(); ++i)
            DrawDataNode(DataNode->GetChildNodeAtIndex(i));
        if (DataNode->ChildNodesCount() > 0)
            addRow(DataNode);
    }
    void DrawExtraRows() override {}
    bool CanMoveNode(TNestedListDataNode *DataNode) const override { return !refused.contains(name(DataNode)); }
    void NodeDeleting(TNestedListDataNode *ParentNode, TNestedListDataNode *Node, bool WithChildren) override
    {
        deleting << name(ParentNode) + QLatin1Char('/') + name(Node) + (WithChildren ? "/with" : "/without");
    }
    void NotifyNestedListChanged() override
    {
        ++changes;
        TNestedList::NotifyNestedListChanged();
    }

    static QString name(const TNestedListDataNode *node) { return static_cast<const TNamedNode *>(node)->Name; }

    // The tree as text: "A(A1 A2) B".
    QString Shape(const TNestedListDataNode *node = nullptr)
    {
        if (!node)
            node = RootNode();
        QStringList parts;
        for (int i = 0; i < node->ChildNodesCount(); ++i) {
            const TNestedListDataNode *child = node->GetChildNodeAtIndex(i);
            parts << name(child) + (child->ChildNodesCount() ? QLatin1Char('(') + Shape(child) + QLatin1Char(')')
                                                              : QString());
        }
        return parts.join(QLatin1Char(' '));
    }
    // The first row of the node named so.
    int RowOf(const QString &nodeName) const
    {
        for (int i = 0; i < DisplayRows().size(); ++i)
            if (name(DisplayRows()[i]->DataNode()) == nodeName)
                return i;
        return -1;
    }
    QStringList SelectedNames() const
    {
        QStringList names;
        for (int index : SelectedRowIndexes())
            names << name(DisplayRows()[index]->DataNode());
        names.removeDuplicates();
        names.sort();
        return names;
    }

private:
    void addRow(TNestedListDataNode *node)
    {
        auto *row = new TMovingRow(this);
        row->SetNestedList(this);
        row->SetDataNode(node);
        row->deletable = !undeletable.contains(name(node));
        row->resize(100, 20);
        FDisplayRows.append(row);
    }
};

class NestedListMovingTest : public ::testing::Test {
protected:
    // root: A(A1 A2) B C
    void SetUp() override
    {
        list = std::make_unique<TMovingList>();
        list->resize(200, 400);
        auto *a = new TNamedNode(QStringLiteral("A"));
        list->RootNode()->AddChildNode(a);
        a->AddChildNode(new TNamedNode(QStringLiteral("A1")));
        a->AddChildNode(new TNamedNode(QStringLiteral("A2")));
        list->RootNode()->AddChildNode(new TNamedNode(QStringLiteral("B")));
        list->RootNode()->AddChildNode(new TNamedNode(QStringLiteral("C")));
        list->DrawFromDataNode(nullptr);
    }

    // Clicks on the rows, the first plainly and the others with Ctrl held.
    void select(const QStringList &names)
    {
        for (int i = 0; i < names.size(); ++i)
            QTest::mouseClick(list->DisplayRows()[list->RowOf(names[i])], Qt::LeftButton,
                              i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    }

    std::unique_ptr<TMovingList> list;
};

TEST_F(NestedListMovingTest, MovesFollowTheGroupRules)
{
    struct Case {
        const char *name;
        QStringList selected;
        bool up;
        QStringList refused;
        const char *shape;
        int changes;
    };
    const Case cases[] = {
        {"a group's first child moved up leaves it, before it", {"A1"}, true, {}, "A1 A(A2) B C", 1},
        {"a group's last child moved down leaves it, after it", {"A2"}, false, {}, "A(A1) A2 B C", 1},
        {"the first top-level node stays but a change is reported", {"A"}, true, {}, "A(A1 A2) B C", 1},
        {"a node moves with its selected ancestor", {"A", "A1"}, false, {}, "B A(A1 A2) C", 1},
        {"adjacent siblings keep their order", {"B", "C"}, true, {}, "B C A(A1 A2)", 1},
        {"a second sibling stays behind a first that cannot move", {"A", "B"}, true, {}, "A(A1 A2) B C", 1},
        {"one refusal refuses the whole move", {"B", "C"}, true, {"C"}, "A(A1 A2) B C", 0},
        {"a group moves with its children", {"A"}, false, {}, "B A(A1 A2) C", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        list->refused = c.refused;
        select(c.selected);
        list->changes = 0;
        list->MoveSelectedNodes(c.up);
        EXPECT_EQ(list->Shape(), QString::fromLatin1(c.shape));
        EXPECT_EQ(list->changes, c.changes);
        QStringList expected = c.selected;
        expected.sort();
        EXPECT_EQ(list->SelectedNames(), expected) << "the selection stays on the same nodes";
    }
}

TEST_F(NestedListMovingTest, DeletingWithoutChildrenPutsThemInTheGroupsPlace)
{
    select({"A"});
    list->DeleteSelectedNodes(false);
    EXPECT_EQ(list->Shape(), QStringLiteral("A1 A2 B C"));
    EXPECT_EQ(list->deleting, QStringList{QStringLiteral("root/A/without")});
    EXPECT_EQ(list->changes, 1);
}

TEST_F(NestedListMovingTest, DeletingWithChildrenDeletesDeepestFirstAndSelectsTheRowAtTheOldPlace)
{
    select({"A2", "A"});
    const int mouseDown = list->MouseDownRowIndex();
    list->DeleteSelectedNodes(true);
    EXPECT_EQ(list->Shape(), QStringLiteral("B C"));
    EXPECT_EQ(list->deleting, (QStringList{QStringLiteral("A/A2/with"), QStringLiteral("root/A/with")}));
    // The mouse went down last on A's row (0); that index is now B's row.
    EXPECT_EQ(mouseDown, 0);
    EXPECT_EQ(list->SelectedNames(), QStringList{QStringLiteral("B")});
}

TEST_F(NestedListMovingTest, AfterDeletingTheLastRowsTheLastRowIsSelected)
{
    select({"C"});
    list->DeleteSelectedNodes(true);
    EXPECT_EQ(list->Shape(), QStringLiteral("A(A1 A2) B"));
    EXPECT_EQ(list->SelectedNames(), QStringList{QStringLiteral("B")});
}

TEST_F(NestedListMovingTest, RowsThatCannotBeDeletedAreLeftOut)
{
    list->undeletable = {QStringLiteral("B")};
    list->DrawFromDataNode(nullptr);
    select({"B", "C"});
    list->DeleteSelectedNodes(true);
    EXPECT_EQ(list->Shape(), QStringLiteral("A(A1 A2) B"));

    select({"B"});
    list->changes = 0;
    list->DeleteSelectedNodes(true);
    EXPECT_EQ(list->Shape(), QStringLiteral("A(A1 A2) B"));
    EXPECT_EQ(list->changes, 0) << "nothing deletable: no change reported";
}

} // namespace
