// The join tree of the data-source designer against the real core library,
// charts library and diagram library with the sample workspace: tables
// dropped on the diagram, the joins the core library makes for them, the
// diagram menu, removing and adding back, the live/archive mode, and
// nothing added while a query editor is open.
#include "ChartsDataSourceDesignForm.h"

#include "../common/DesignerSampleFixture.h"

#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "CMObject.h"
#include "CONotificationCenter.h"
#include "ChartsWorkspaceDesignForm.h"
#include "DataSourceDesignActions.h"
#include "DataSourcePreview.h"
#include "DataSourcePreviewStatusPanel.h"
#include "JoinDiagram.h"
#include "JoinTree.h"
#include "MessageDialog.h"
#include "NodeEditorHost.h"
#include "VFView.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libmeru.h"
#include "libtarn.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace libkorInterface;

namespace {

using designertest::waitUntil;

TEST(JoinTreeMenu, EntriesFollowTheObjectAndTheNodeKind)
{
    using S = TJoinTreeMenuState;
    S none;
    S removeAllOnly;
    removeAllOnly.Popup = removeAllOnly.RemoveAll = true;
    S join;
    join.Popup = join.RemoveJoin = join.RemoveAll = true;
    S node;
    node.Popup = node.RemoveNode = node.RemoveAll = node.N2 = node.Rename = node.N3 = node.Reveal = true;
    S editable = node;
    editable.EditNode = editable.N1 = true;
    const auto T = ChartsDataSourceJoinTreeNode;
    const struct {
        const char *what;
        bool hasObject;
        TCMObjectType type;
        TCMChartsDataSourceJoinTreeNodeType nodeType;
        TCCConnType conn;
        quint32 count;
        S expected;
    } cases[] = {
        {"empty space, empty tree", false, TCMObjectType(0), ChartsDataSourceJoinTreeNodeTypeUnknown, ccUnknown, 0, none},
        {"empty space, one node", false, TCMObjectType(0), ChartsDataSourceJoinTreeNodeTypeUnknown, ccUnknown, 1,
         removeAllOnly},
        {"join", true, ChartsDataSourceJoin, ChartsDataSourceJoinTreeNodeTypeUnknown, ccSQLITE, 2, join},
        {"another object", true, Table_SQLITE, ChartsDataSourceJoinTreeNodeTypeUnknown, ccSQLITE, 2, none},
        {"query node", true, T, ChartsDataSourceJoinTreeNodeTypeQuery, ccMYSQL, 0, editable},
        {"pipeline node", true, T, ChartsDataSourceJoinTreeNodeTypeAggregationPipeline, ccMONGODB, 0, editable},
        {"MySQL table", true, T, ChartsDataSourceJoinTreeNodeTypeTable, ccMYSQL, 0, node},
        {"MongoDB collection", true, T, ChartsDataSourceJoinTreeNodeTypeTable, ccMONGODB, 0, editable},
        {"MongoDB view", true, T, ChartsDataSourceJoinTreeNodeTypeView, ccMONGODB, 0, editable},
        {"SQLite view", true, T, ChartsDataSourceJoinTreeNodeTypeView, ccSQLITE, 0, node},
        {"materialized view, even of MongoDB", true, T, ChartsDataSourceJoinTreeNodeTypeMView, ccMONGODB, 0, node},
        {"root", true, T, ChartsDataSourceJoinTreeNodeTypeRoot, ccMONGODB, 0, node},
        {"file", true, T, ChartsDataSourceJoinTreeNodeTypeFile, ccSQLITE, 0, node},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JoinTreeMenuFor(c.hasObject, c.type, c.nodeType, c.conn, c.count), c.expected) << c.what;
}

// The core library's numbers for the objects of a join tree, as the tests
// read them back.
namespace prop {
constexpr qint32 Nodes = 45, NodeJoin = 3, NodeDisplayName = 11, NodeId = 13, NodeParent = 22;
constexpr qint32 JoinType = 3, JoinConditions = 4;
constexpr qint32 LeftTable = 0, LeftField = 1, Operator = 3, RightTable = 4, RightField = 5;
} // namespace prop

struct TReadNode {
    void *Handle = nullptr;
    void *Join = nullptr;
    QString Name;
    QString Parent; // the parent's name, empty for the base node
    qint32 JoinType = 0;
    QStringList Conditions; // "left.field = right.field"
};

QList<TReadNode> readTree(void *dataSource)
{
    QList<TReadNode> nodes;
    TCMObject source;
    source.FCCHandle = dataSource;
    TCMAccessBracket bracket(source, TCMAccessBracket::Read);
    QHash<QString, QString> names; // id -> name
    QList<QString> parents;
    for (qint32 i = 0; i < source.readListCount(prop::Nodes); ++i) {
        TCMObject node;
        node.FCCHandle = source.readObject(prop::Nodes, i);
        TCMAccessBracket nodeBracket(node, TCMAccessBracket::Read);
        TReadNode read;
        read.Handle = node.FCCHandle;
        read.Name = node.GetStringProp(prop::NodeDisplayName);
        names.insert(node.GetStringProp(prop::NodeId), read.Name);
        parents.append(node.GetStringProp(prop::NodeParent));
        if (!parents.last().isEmpty()) {
            read.Join = node.GetObjectProp(prop::NodeJoin);
            TCMObject join;
            join.FCCHandle = read.Join;
            TCMAccessBracket joinBracket(join, TCMAccessBracket::Read);
            read.JoinType = join.GetEnumProp(prop::JoinType);
            for (qint32 c = 0; c < join.readListCount(prop::JoinConditions); ++c) {
                TCMObject condition;
                condition.FCCHandle = join.readObject(prop::JoinConditions, c);
                TCMAccessBracket conditionBracket(condition, TCMAccessBracket::Read);
                read.Conditions.append(condition.GetStringProp(prop::LeftTable) + QLatin1Char('.') +
                                       condition.GetStringProp(prop::LeftField) + QLatin1Char(' ') +
                                       condition.GetStringProp(prop::Operator) + QLatin1Char(' ') +
                                       condition.GetStringProp(prop::RightTable) + QLatin1Char('.') +
                                       condition.GetStringProp(prop::RightField));
            }
        }
        nodes.append(read);
    }
    for (qsizetype i = 0; i < nodes.size(); ++i)
        nodes[i].Parent = names.value(parents.at(i));
    return nodes;
}

class JoinTreeTest : public designertest::SampleWorkspaceTest {
protected:
    static void SetUpTestSuite() { designertest::loadChartLibraries(); }
    static void TearDownTestSuite() { designertest::unloadChartLibraries(); }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startCore({.settingsFolder = true, .objectFetcher = true}));
        ASSERT_NO_FATAL_FAILURE(openSampleWorkspace());
        dataSource = dataSourceNamed(QStringLiteral("Sales Orders"));
        ASSERT_NE(dataSource, nullptr);

        form = new TChartsDataSourceDesignForm();
        form->resize(1200, 800);
        form->show();
        form->PrepareShow(nullptr, nullptr, dataSource, service, workspace->ChartsHandle());
        ASSERT_TRUE(waitUntil([&] { return !form->IsPreparing() && sampleServer(); }));
        form->JoinTree()->SetPopupEnabled(false);
        // Counts the tree changes the designer has taken in (the diagram is
        // redrawn by then).
        const auto shown = form->JoinTree()->OnJoinTreeChanged;
        form->JoinTree()->OnJoinTreeChanged = [this, shown](bool hasNodes) {
            ++treeChanges;
            if (shown)
                shown(hasNodes);
        };
        ASSERT_NE(form->JoinDiagram()->View(), nullptr) << "the diagram view is placed";
        ASSERT_NE(form->JoinDiagram()->DiagramHandle(), nullptr) << "the data source has a diagram";
        schema = openSchema();
        ASSERT_NE(schema, nullptr);
        // Every case starts from an empty tree.
        ASSERT_TRUE(clearTree());
    }
    void TearDown() override
    {
        delete form.data();
        if (threads)
            threads->WaitThreadsTerminate();
        stopCore();
    }

    TSourceTreeNode *sampleServer()
    {
        for (TSourceTreeNode *section :
             {form->ProjectSectionNode(), form->DanglingSectionNode(), form->WorkspaceSectionNode()}) {
            if (!section)
                continue;
            for (int i = 0; i < section->childCount(); ++i) {
                auto *node = static_cast<TSourceTreeNode *>(section->child(i));
                if (node->Data.Name == QStringLiteral("Zelmora Sample"))
                    return node;
            }
        }
        return nullptr;
    }
    TSourceTreeNode *openSchema()
    {
        TSourceTreeNode *server = sampleServer();
        form->SourceTree()->setCurrentItem(server);
        form->SourceTreeDoubleClicked(server);
        if (!waitUntil([&] { return server->Data.FetchedChild && !form->IsNodeAnimating(server); }))
            return nullptr;
        TSourceTreeNode *found = TChartsDataSourceDesignForm::FindChildNodeByNameAndType(server, "main", itSchema);
        if (!found)
            return nullptr;
        form->ExpandTreeNode(found);
        if (!waitUntil([&] { return found->Data.FetchedChild && !form->IsNodeAnimating(found); }))
            return nullptr;
        return found;
    }
    TSourceTreeNode *table(const char *name)
    {
        return TChartsDataSourceDesignForm::FindChildNodeByNameAndType(schema, QString::fromLatin1(name), itTable);
    }
    quint32 nodeCount() { return facade.chartsWorkspaceFormObtainJoinTreeNodeCount(service, dataSource); }
    // Waits until the designer has taken in count more tree changes than
    // before.
    bool waitForChanges(int before, int count) { return waitUntil([&] { return treeChanges >= before + count; }); }
    bool clearTree()
    {
        const int before = treeChanges;
        facade.chartsWorkspaceFormClearJoinTree(service, dataSource);
        return nodeCount() == 0 && waitForChanges(before, 1);
    }

    // Drags tables onto the diagram view and drops them there; whether the
    // view accepted the drag.
    bool drop(const QList<const char *> &names)
    {
        QList<void *> handles;
        for (const char *name : names) {
            TSourceTreeNode *node = table(name);
            EXPECT_NE(node, nullptr) << name;
            if (node)
                handles.append(node->Data.CCObject);
        }
        const std::unique_ptr<QMimeData> data(NewSourceObjectsMimeData(handles));
        TVFView *view = form->JoinDiagram()->View();
        const QPointF at(40, 40);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &dropped);
        return dropped.isAccepted();
    }
    bool dropAndWait(const QList<const char *> &names)
    {
        const quint32 expected = nodeCount() + quint32(names.size());
        const int before = treeChanges;
        return drop(names) && waitForChanges(before, int(names.size())) && nodeCount() == expected;
    }

    // A right click on the diagram at a point of the diagram; what the
    // menu would show.
    TJoinTreeMenuState rightClick(QPoint diagramPoint)
    {
        TVFView *view = form->JoinDiagram()->View();
        TVFControlPoint at{{}, diagramPoint.x(), diagramPoint.y()};
        TVFControlPoint control{};
        if (meru::vf_controlDiagramSpaceToControlSpacePoint)
            meru::vf_controlDiagramSpaceToControlSpacePoint(view->VFControlHandle(), &at, &control);
        const QPointF local(control.x, control.y);
        QMouseEvent press(QEvent::MouseButtonPress, local, view->mapToGlobal(local), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, view->mapToGlobal(local), Qt::RightButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &release);
        // The view hands the click on once the library's call has returned.
        QApplication::processEvents();
        return form->JoinTree()->MenuState();
    }
    // The diagram lays the base node out at the left and each child one
    // column to the right, rows depth-first.
    static QPoint nodeAt(int depth, int row) { return QPoint(30 + depth * 270 + 90, 30 + row * 72 + 24); }
    static QPoint joinAt(int depth, int row) { return QPoint(30 + depth * 270 - 45, 30 + row * 72 + 24); }

    QPointer<TChartsDataSourceDesignForm> form;
    TSourceTreeNode *schema = nullptr;
    int treeChanges = 0;
    void *dataSource = nullptr;
};

TEST_F(JoinTreeTest, ASecondTableJoinsOnTheForeignKeysThatLinkItElseEmpty)
{
    const struct {
        const char *first;
        const char *second;
        qint32 joinType;
        QStringList conditions;
    } cases[] = {
        // The new table refers to the base node.
        {"orders", "customers", ChartsDataSourceJoinTypeInner, {"orders.customer_id = customers.customer_id"}},
        // The base node refers to the new table.
        {"customers", "orders", ChartsDataSourceJoinTypeInner, {"customers.customer_id = orders.customer_id"}},
        {"products", "order_lines", ChartsDataSourceJoinTypeInner, {"products.product_id = order_lines.product_id"}},
        // No key links them: the join is there, without conditions.
        {"customers", "products", ChartsDataSourceJoinTypeLeft, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, then %2").arg(c.first, c.second).toStdString());
        ASSERT_TRUE(dropAndWait({c.first, c.second}));
        const QList<TReadNode> nodes = readTree(dataSource);
        ASSERT_EQ(nodes.size(), 2);
        EXPECT_EQ(nodes[0].Name, QString::fromLatin1(c.first));
        EXPECT_TRUE(nodes[0].Parent.isEmpty()) << "the first table is the base node";
        EXPECT_EQ(nodes[1].Name, QString::fromLatin1(c.second));
        EXPECT_EQ(nodes[1].Parent, QString::fromLatin1(c.first));
        EXPECT_EQ(nodes[1].JoinType, c.joinType);
        EXPECT_EQ(nodes[1].Conditions, c.conditions);
        ASSERT_TRUE(clearTree());
    }
}

TEST_F(JoinTreeTest, AThirdTableJoinsTheNodeItsKeyNames)
{
    // order_lines refers to both orders and products: it joins the first
    // node of the tree that one of its keys names.
    ASSERT_TRUE(dropAndWait({"orders", "products"}));
    ASSERT_TRUE(dropAndWait({"order_lines"}));
    const QList<TReadNode> nodes = readTree(dataSource);
    ASSERT_EQ(nodes.size(), 3);
    EXPECT_EQ(nodes[2].Parent, QStringLiteral("orders"));
    EXPECT_EQ(nodes[2].Conditions, QStringList{QStringLiteral("orders.order_id = order_lines.order_id")});
}

TEST_F(JoinTreeTest, TheDiagramMenuFollowsWhatWasRightClicked)
{
    EXPECT_FALSE(rightClick(nodeAt(0, 0)).Popup) << "an empty tree has no menu";
    ASSERT_TRUE(dropAndWait({"orders", "customers"}));
    const QList<TReadNode> nodes = readTree(dataSource);
    ASSERT_EQ(nodes.size(), 2);

    // A table of an SQLite connection cannot be edited.
    const TJoinTreeMenuState onNode = rightClick(nodeAt(1, 0));
    EXPECT_EQ(form->JoinTree()->RightClickedDiagramObject(), nodes[1].Handle);
    EXPECT_EQ(form->JoinTree()->CurrentNodeDisplayName(), QStringLiteral("customers"));
    EXPECT_TRUE(onNode.Popup && onNode.RemoveNode && onNode.RemoveAll && onNode.Rename && onNode.Reveal);
    EXPECT_FALSE(onNode.EditNode || onNode.RemoveJoin);
    EXPECT_FALSE(form->JoinTree()->acEditNode->isVisible());
    EXPECT_TRUE(form->JoinTree()->acRemoveNode->isVisible());

    const TJoinTreeMenuState onJoin = rightClick(joinAt(1, 0));
    EXPECT_EQ(form->JoinTree()->RightClickedDiagramObject(), nodes[1].Join);
    EXPECT_TRUE(onJoin.RemoveJoin && onJoin.RemoveAll);
    EXPECT_FALSE(onJoin.RemoveNode || onJoin.Rename || onJoin.EditNode);
    EXPECT_TRUE(form->JoinTree()->CurrentNodeDisplayName().isEmpty());

    const TJoinTreeMenuState onSpace = rightClick(nodeAt(0, 4));
    EXPECT_EQ(form->JoinTree()->RightClickedDiagramObject(), nullptr);
    EXPECT_TRUE(onSpace.Popup && onSpace.RemoveAll);
    EXPECT_FALSE(onSpace.RemoveNode || onSpace.RemoveJoin || onSpace.Rename);
}

TEST_F(JoinTreeTest, RemovedNodesAndJoinsComeBackWhenAddedAgain)
{
    ASSERT_TRUE(dropAndWait({"orders", "customers"}));

    // Remove the join: the node stays, joined without conditions.
    rightClick(joinAt(1, 0));
    int before = treeChanges;
    form->JoinTree()->acRemoveJoin->trigger();
    ASSERT_TRUE(waitForChanges(before, 1));
    EXPECT_EQ(nodeCount(), 2u);
    EXPECT_TRUE(readTree(dataSource).value(1).Conditions.isEmpty());
    EXPECT_EQ(readTree(dataSource).value(1).JoinType, qint32(ChartsDataSourceJoinTypeNone));

    // Remove the node: the diagram no longer shows it.
    rightClick(nodeAt(1, 0));
    before = treeChanges;
    form->JoinTree()->acRemoveNode->trigger();
    ASSERT_TRUE(waitForChanges(before, 1));
    EXPECT_EQ(nodeCount(), 1u);
    EXPECT_FALSE(rightClick(nodeAt(1, 0)).RemoveNode);

    // Added again, it joins on its key once more and is shown again.
    ASSERT_TRUE(dropAndWait({"customers"}));
    EXPECT_TRUE(rightClick(nodeAt(1, 0)).RemoveNode);
    const QList<TReadNode> nodes = readTree(dataSource);
    ASSERT_EQ(nodes.size(), 2);
    EXPECT_EQ(nodes[1].Conditions, QStringList{QStringLiteral("orders.customer_id = customers.customer_id")});

    // Remove All empties the tree, and the refresh button follows.
    rightClick(nodeAt(0, 4));
    before = treeChanges;
    form->JoinTree()->acRemoveAll->trigger();
    ASSERT_TRUE(waitForChanges(before, 1));
    EXPECT_EQ(nodeCount(), 0u);
    EXPECT_FALSE(rightClick(nodeAt(0, 4)).Popup);
    if (TChartsInfoStatusPanel *panel = form->Preview() ? form->Preview()->InfoStatusPanel() : nullptr) {
        EXPECT_FALSE(panel->RefreshButton()->isEnabled());
    }
}

TEST_F(JoinTreeTest, NothingIsAddedWhileAQueryEditorIsOpen)
{
    form->NodeEditorHost()->AddQueryInDiagram(&schema->Data);
    ASSERT_TRUE(waitUntil([&] { return form->NodeEditorHost()->isQueryEditorOpen(); }));

    EXPECT_FALSE(drop({"orders"})) << "the diagram refuses the drag";
    form->AddTreeItemToDiagram(&table("orders")->Data);
    form->SourceTree()->setCurrentItem(table("customers"));
    form->Actions()->Action("acAddToDataSourceDiagram")->trigger();
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
    EXPECT_EQ(nodeCount(), 0u);
}

TEST_F(JoinTreeTest, TheModeStripSwitchesBetweenLiveAndArchive)
{
    const auto archived = [&] {
        TCMObject source;
        source.FCCHandle = dataSource;
        TCMAccessBracket bracket(source, TCMAccessBracket::Read);
        return source.GetBoolProp(6);
    };
    TDataSourceModeStrip *strip = form->JoinDiagram()->ModeStrip();
    QAction *refresh = form->Actions()->Action("acRefreshData");
    strip->ArchiveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return archived() && refresh->text() == QStringLiteral("Refresh Archived Data"); }));
    EXPECT_TRUE(strip->ArchiveButton()->isChecked());
    if (TChartsInfoStatusPanel *panel = form->Preview() ? form->Preview()->InfoStatusPanel() : nullptr) {
        EXPECT_EQ(panel->ApplyButton()->text(), QStringLiteral("Apply and Refresh Archived Data"));
    }

    strip->LiveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !archived() && refresh->text() == QStringLiteral("Refresh Data"); }));
    EXPECT_TRUE(strip->LiveButton()->isChecked());
    if (TChartsInfoStatusPanel *panel = form->Preview() ? form->Preview()->InfoStatusPanel() : nullptr) {
        EXPECT_EQ(panel->ApplyButton()->text(), QStringLiteral("Apply and Refresh Data"));
    }
}

} // namespace
