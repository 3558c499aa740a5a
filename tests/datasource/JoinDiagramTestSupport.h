// What the join-tree tests share: the real core library, charts library and
// diagram library with the sample workspace open, a data-source designer on
// one of its data sources, the source tree opened down to a schema, tables
// dropped on the diagram, mouse clicks on the diagram's boxes and join tags,
// and the join tree read back from the core library.
#pragma once

#include "ChartsDataSourceDesignForm.h"

#include "DataSourceDesignerFixture.h"
#include "../common/DesignerInput.h"

#include "CMObject.h"
#include "JoinDiagram.h"
#include "JoinTree.h"
#include "VFView.h"
#include "libmeru.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHash>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace jointreetest {

using designertest::waitUntil;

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

inline QList<TReadNode> readTree(void *dataSource)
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

class JoinDiagramTest : public designertest::SampleWorkspaceTest {
protected:
    static void SetUpTestSuite() { designertest::loadChartLibraries(); }
    static void TearDownTestSuite() { designertest::unloadChartLibraries(); }

    void TearDown() override
    {
        delete form.data();
        if (threads)
            threads->WaitThreadsTerminate();
        stopCore();
    }

    // The sample workspace's "Sales Orders" in a shown designer, on a core
    // with settings and an object fetcher.
    void openSalesOrdersDesigner()
    {
        ASSERT_NO_FATAL_FAILURE(startCore({.settingsFolder = true, .objectFetcher = true}));
        ASSERT_NO_FATAL_FAILURE(openSampleWorkspace());
        ASSERT_NO_FATAL_FAILURE(openDesigner(dataSourceNamed(QStringLiteral("Sales Orders"))));
    }

    // A shown designer on the data source whose design is open and whose
    // diagram is placed.
    void openDesigner(void *designed)
    {
        dataSource = designed;
        ASSERT_NE(dataSource, nullptr);
        form = new TChartsDataSourceDesignForm();
        form->resize(1200, 800);
        form->show();
        form->PrepareShow(nullptr, nullptr, dataSource, service, workspace->ChartsHandle());
        ASSERT_TRUE(waitUntil([&] { return !form->IsPreparing(); }));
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
    }

    // The connection of that name in the source tree, once listed.
    TSourceTreeNode *serverNode(const QString &name)
    {
        TSourceTreeNode *found = nullptr;
        waitUntil([&] {
            for (TSourceTreeNode *section :
                 {form->ProjectSectionNode(), form->DanglingSectionNode(), form->WorkspaceSectionNode()}) {
                for (int i = 0; section && i < section->childCount(); ++i) {
                    auto *node = static_cast<TSourceTreeNode *>(section->child(i));
                    if (node->Data.Name == name)
                        found = node;
                }
            }
            return found != nullptr;
        });
        return found;
    }
    // Opens the connection and its "main" schema in the source tree.
    TSourceTreeNode *openSchema(TSourceTreeNode *server) { return datasourcetest::OpenMainSchema(form, server); }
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
        return designerinput::DropSourceObjects(form->JoinDiagram()->View(), handles, QPointF(40, 40));
    }
    bool dropAndWait(const QList<const char *> &names)
    {
        const quint32 expected = nodeCount() + quint32(names.size());
        const int before = treeChanges;
        return drop(names) && waitForChanges(before, int(names.size())) && nodeCount() == expected;
    }

    // A press and a release of a button at a point of the diagram, as the
    // mouse gives them to the view.
    void click(QPoint diagramPoint, Qt::MouseButton button)
    {
        designerinput::ClickDiagram(form->JoinDiagram()->View(), diagramPoint, button);
    }
    // A right click on the diagram at a point of the diagram; what the
    // menu would show.
    TJoinTreeMenuState rightClick(QPoint diagramPoint)
    {
        click(diagramPoint, Qt::RightButton);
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

} // namespace jointreetest
