// The designer of a data source whose tables are read through a connection
// the project no longer has, opened from the workspace as the user opens
// it: the first read fails and the error overlay says so, and the source
// tree beside it is where the user mends the source.
#include "WorkspaceWindowDesignerFixture.h"

#include "../common/TreeClicks.h"
#include "CMServer.h"
#include "ChartsDataSourceDesignForm.h"
#include "ChartsSelectConnectionDialog.h"
#include "DataSourceDesignActions.h"
#include "KorFacadeTest.h"
#include "WDialogForm.h"
#include "WorkspaceObjectOperations.h"
#include "WorkspaceObjectSource.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

namespace {

using designertest::waitUntil;

class LostConnectionDesignerTest : public designertest::WorkspaceWindowDesignerTest {
protected:
    // "Sales Orders" designed from the workspace once the project's sample
    // connection, which its tables are read through, went by another name;
    // nil unless the read failed with the overlay and the tree was filled.
    TChartsDataSourceDesignForm *openWithLostSample()
    {
        constexpr qint32 ContextLocalProject = 3, ProjectConnections = 10, ServerName = 0, ServerDisplayName = 2;
        ztest::KorTreeAccess tree{facade};
        void *project = tree.readObject(facade.getZelmoraContext(), ContextLocalProject);
        for (void *connection : tree.list(project, ProjectConnections))
            if (tree.readString(connection, ServerName) == "Zelmora Sample") {
                tree.writeString(connection, ServerName, "Sample Renamed");
                tree.writeString(connection, ServerDisplayName, "Sample Renamed");
                if (TCMBase *wrapper = ObtainCMBaseByHandle(connection, true)) {
                    TCMAccessBracket bracket(*wrapper, TCMAccessBracket::Read);
                    wrapper->fetchProperties();
                }
            }
        TCoreWorkspaceObjectSource source(workspace->FormServiceHandle(), workspace->ChartsHandle());
        void *salesOrders = nullptr;
        for (void *dataSource : source.DataSources())
            if (facade.chartsWorkspaceFormObtainDataSourceName(service, dataSource) == QStringLiteral("Sales Orders"))
                salesOrders = dataSource;
        if (!salesOrders)
            return nullptr;
        workspace->ObjectOperations()->Design(TChartsObjectKind::DataSource, salesOrders);
        TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
        auto *designer = dynamic_cast<TChartsDataSourceDesignForm *>(tabs->TabDesigner(tabs->ActiveTab()));
        if (!designer || !waitUntil([&] {
                return !designer->IsPreparing() && designer->IsShowingOverlayDialog() && lostConnection(designer);
            }))
            return nullptr;
        threads->WaitThreadsTerminate();
        QApplication::processEvents();
        return designer;
    }
    static TSourceTreeNode *lostConnection(TChartsDataSourceDesignForm *designer)
    {
        TSourceTreeNode *section = designer->DanglingSectionNode();
        return section && section->childCount() == 1 ? static_cast<TSourceTreeNode *>(section->child(0)) : nullptr;
    }
};

} // namespace

// Over the not-found connection the mouse meets the tree: its hint shows,
// its menu opens with the commands that mend the source, and Select Another
// Connection opens its dialog.
TEST_F(LostConnectionDesignerTest, WhileTheReadFailsTheNotFoundConnectionIsReachedWithTheMouse)
{
    TChartsDataSourceDesignForm *designer = openWithLostSample();
    ASSERT_NE(designer, nullptr);
    TSourceTreeNode *connection = lostConnection(designer);
    QTreeWidget *tree = designer->SourceTree();
    tree->scrollToItem(connection);
    const QPoint global = tree->viewport()->mapToGlobal(tree->visualItemRect(connection).center());
    QWidget *met = designer->childAt(designer->mapFromGlobal(global));
    ASSERT_EQ(met, tree->viewport()) << (met ? met->objectName().toStdString() : "nothing");
    ASSERT_TRUE(tree->isEnabled());

    QToolTip::hideText();
    QApplication::processEvents();
    QHelpEvent rest(QEvent::ToolTip, met->mapFromGlobal(global), global);
    QCoreApplication::sendEvent(met, &rest);
    EXPECT_TRUE(QToolTip::isVisible());
    // Lost within the session, the connection is known by its name alone.
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Zelmora Sample"));
    QToolTip::hideText();

    treeclicks::SendRightClick(met, met->mapFromGlobal(global));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (const char *name : {"acSelectAnotherConnection", "acRecreateConnectionInWorkspace"}) {
        QAction *entry = designer->Actions()->Action(name);
        EXPECT_TRUE(entry->isVisible() && entry->isEnabled()) << name;
    }
    QAction *select = designer->Actions()->Action("acSelectAnotherConnection");
    bool shown = false;
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
        if (auto *question = qobject_cast<TWDialogForm *>(QApplication::activeModalWidget())) {
            QTest::mouseClick(question->btOK, Qt::LeftButton);
            return;
        }
        if (auto *dialog = qobject_cast<TChartsSelectConnectionDialog *>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->reject();
        }
    });
    watcher.start();
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(select).center());
    EXPECT_TRUE(waitUntil([&] { return shown; }));
    watcher.stop();
    treeclicks::CloseMenus();
}

// Beside the overlay the tree and the properties show what they hold once
// the design has loaded, not what they held when the error came (nothing).
TEST_F(LostConnectionDesignerTest, TheTreeAndPropertiesBesideTheErrorOverlayShowWhatTheyHold)
{
    TChartsDataSourceDesignForm *designer = openWithLostSample();
    ASSERT_NE(designer, nullptr);
    const QImage window = designer->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (QWidget *pane : {static_cast<QWidget *>(designer->SourceTree()),
                          designer->findChild<QWidget *>(QStringLiteral("plRight"))}) {
        ASSERT_NE(pane, nullptr);
        const QRect area(pane->mapTo(designer, QPoint(0, 0)), pane->size());
        EXPECT_EQ(window.copy(area), pane->grab().toImage().convertToFormat(QImage::Format_RGB32))
            << pane->objectName().toStdString();
    }
}
