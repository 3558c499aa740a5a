// The designer of a data source whose tables are read through a connection
// the project no longer has, opened from the workspace as the user opens
// it: the first read fails and the error overlay says so, and the source
// tree beside it is where the user mends the source.
#include "WorkspaceWindowDesignerFixture.h"

#include "../common/TreeClicks.h"
#include "CMHolder.h"
#include "CMServer.h"
#include "ChartsDataSourceDesignForm.h"
#include "ChartsInfoStatus.h"
#include "ChartsSelectConnectionDialog.h"
#include "DataSourceCriteria.h"
#include "DataSourcePreview.h"
#include "DataSourceDesignActions.h"
#include "FilterNestedListFrame.h"
#include "KorFacadeTest.h"
#include "OverlayDialog.h"
#include "ZelmoraColorButton.h"
#include "WDialogForm.h"
#include "WorkspaceActions.h"
#include "WorkspaceObjectOperations.h"
#include "WorkspaceObjectSource.h"
#include "ZelmoraComboBox.h"
#include "ZelmoraComboBoxPopup.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QPainter>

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
    // The tree is given back once the failed read has ended.
    ASSERT_TRUE(waitUntil([&] { return tree->isEnabled(); }));
    tree->scrollToItem(connection);
    const QPoint global = tree->viewport()->mapToGlobal(tree->visualItemRect(connection).center());
    QWidget *met = designer->childAt(designer->mapFromGlobal(global));
    ASSERT_EQ(met, tree->viewport()) << (met ? met->objectName().toStdString() : "nothing");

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

// At every open the overlay shows the centre as it stands once the design
// has loaded (its bars and panes where they are), never as it stood when the
// overlay first came up.
TEST_F(LostConnectionDesignerTest, EveryOpenShowsTheCentreAsItStandsBeneathTheOverlay)
{
    for (int open = 1; open <= 3; ++open) {
        TChartsDataSourceDesignForm *designer = openWithLostSample();
        ASSERT_NE(designer, nullptr) << "open " << open;
        waitUntil([] { return false; }, 300);
        TOverlayDialogPanel *overlay = designer->OverlayDialog();
        const QRect area(overlay->mapTo(designer, QPoint(0, 0)), overlay->size());
        QImage shown = designer->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(area);
        // What the overlay shows over the centre as it stands now.
        overlay->Invalidate();
        overlay->UpdatePicture();
        QImage now = overlay->PaintCache().convertToFormat(QImage::Format_RGB32);
        QPainter(&shown).fillRect(overlay->Box()->geometry(), Qt::black);
        QPainter(&now).fillRect(overlay->Box()->geometry(), Qt::black);
        EXPECT_EQ(shown, now) << "open " << open;
        workspace->DesignerTabs()->CloseAllDesignerTabs();
        threads->WaitThreadsTerminate();
        QApplication::processEvents();
    }
}

// The header strip lies under the overlay with the design: while the read's
// error stands its commands wait, Ctrl+R and the View menu's Refresh Data
// too, and the overlay's Retry is the way on.
TEST_F(LostConnectionDesignerTest, TheHeaderCommandsWaitWhileTheErrorOverlayStands)
{
    TChartsDataSourceDesignForm *designer = openWithLostSample();
    ASSERT_NE(designer, nullptr);
    TChartsInfoStatusPanel *header = designer->Preview()->InfoStatusPanel();
    QWidget *refresh = header->RefreshButton();
    ASSERT_TRUE(refresh->isVisible());
    EXPECT_FALSE(refresh->isEnabled());
    const auto viewRefresh = [&] {
        for (QAction *entry : designer->ObtainViewActionClients())
            if (entry == designer->Actions()->Action("acRefreshData"))
                return entry->isEnabled();
        return false;
    };
    EXPECT_FALSE(viewRefresh());
    const int shown = designer->Preview()->ShownResultCount();
    designer->SourceTree()->setFocus();
    QTest::keyClick(designer->SourceTree(), Qt::Key_R, Qt::ControlModifier);
    waitUntil([] { return false; }, 500);
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
    EXPECT_EQ(designer->Preview()->ShownResultCount(), shown) << "Ctrl+R read the rows again";
    EXPECT_TRUE(designer->IsShowingOverlayDialog());

}

// The View menu's Filter, Sort and Projection lie under the overlay with the
// editors they show: off while it stands, so a click on Filter shows no
// editor and checks no header button; on again once the overlay goes.
TEST_F(LostConnectionDesignerTest, TheViewMenusCriteriaTogglesWaitWhileTheOverlayStands)
{
    TChartsDataSourceDesignForm *designer = openWithLostSample();
    ASSERT_NE(designer, nullptr);
    QWidget *editors = designer->Criteria()->FilterPanel();
    QToolButton *filterButton = designer->Preview()->InfoStatusPanel()->ToggleFilterButton();
    QMenuBar *bar = workspace->menuBar();
    QMenu *view = workspace->WorkspaceActions()->ViewMenu();
    // Opens the View menu with a click on the menu bar and clicks its Filter
    // entry; the entries' enabled states as the menu showed them.
    const auto clickFilterInTheViewMenu = [&] {
        QStringList enabled;
        // The window takes no click while it is busy with the failed read or
        // the overlay's close, which a busy machine ends later.
        EXPECT_TRUE(waitUntil([&] { return bar->isEnabled(); })) << "the window stays busy";
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(view->menuAction()).center());
        EXPECT_TRUE(waitUntil([&] { return view->isVisible(); }));
        QAction *filter = nullptr;
        for (QAction *entry : view->actions()) {
            const QString name = entry->objectName();
            if (name == QLatin1String("acToggleFilter"))
                filter = entry;
            if (name.startsWith(QLatin1String("acToggle")) && entry->isEnabled())
                enabled << name;
        }
        EXPECT_NE(filter, nullptr);
        if (filter)
            QTest::mouseClick(view, Qt::LeftButton, {}, view->actionGeometry(filter).center());
        view->close();
        QApplication::processEvents();
        enabled.sort();
        return enabled;
    };

    EXPECT_EQ(clickFilterInTheViewMenu(), QStringList());
    EXPECT_TRUE(editors->isHidden());
    EXPECT_FALSE(filterButton->isChecked());
    EXPECT_TRUE(designer->IsShowingOverlayDialog());

    designer->CloseOverlayDialog();
    EXPECT_EQ(clickFilterInTheViewMenu(),
              (QStringList{"acToggleFilter", "acToggleProjection", "acToggleSort"}));
    EXPECT_TRUE(editors->isVisible());
    EXPECT_TRUE(designer->Criteria()->FilterFrame()->isVisible());
    EXPECT_TRUE(filterButton->isChecked());
}

// Another connection chosen for the lost one reads the rows through it at
// once: the overlay naming the lost connection goes without a Retry, and
// the header's commands are there again.
TEST_F(LostConnectionDesignerTest, SelectAnotherConnectionReadsTheRowsThroughTheChosenOne)
{
    TChartsDataSourceDesignForm *designer = openWithLostSample();
    ASSERT_NE(designer, nullptr);
    // The project's connections as the program's hub lists them.
    constexpr qint32 ContextLocalProject = 3, ProjectConnections = 10;
    ztest::KorTreeAccess tree{facade};
    void *project = tree.readObject(facade.getZelmoraContext(), ContextLocalProject);
    if (auto *local = dynamic_cast<TCMHolder *>(ObtainCMBaseByHandle(project, true))) {
        QList<void *> &listed = local->ChildList().LockList();
        for (void *connection : tree.list(project, ProjectConnections))
            if (!listed.contains(connection))
                listed.append(connection);
        local->ChildList().UnlockList();
    }
    QTreeWidget *sourceTree = designer->SourceTree();
    treeclicks::RightClickItem(sourceTree, lostConnection(designer));
    QString chosen;
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
        if (auto *question = qobject_cast<TWDialogForm *>(QApplication::activeModalWidget())) {
            QTest::mouseClick(question->btOK, Qt::LeftButton);
            return;
        }
        auto *dialog = qobject_cast<TChartsSelectConnectionDialog *>(QApplication::activeModalWidget());
        if (!dialog || !chosen.isNull())
            return;
        chosen = QStringLiteral("");
        dialog->cbConn->setFocus();
        QTest::keyClick(dialog->cbConn, Qt::Key_F4);
        TZelmoraComboBoxPopup *popup = dialog->cbConn->CustomPopup();
        if (popup && waitUntil([&] { return popup->IsOpen(); })) {
            QTreeWidget *list = popup->Frame()->VTree;
            const QList<QTreeWidgetItem *> rows =
                list->findItems(QStringLiteral("Sample Renamed"), Qt::MatchExactly | Qt::MatchRecursive);
            if (rows.size() == 1) {
                // A click in the first moments after opening is not taken.
                QTest::qWait(400);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(rows.first()).center());
            }
        }
        chosen = dialog->cbConn->currentText();
        QTest::mouseClick(dialog->btOK, Qt::LeftButton);
    });
    watcher.start();
    designer->Actions()->Action("acSelectAnotherConnection")->trigger();
    watcher.stop();
    ASSERT_EQ(chosen, QStringLiteral("Sample Renamed"));
    EXPECT_TRUE(waitUntil([&] {
        return !designer->IsShowingOverlayDialog() && designer->Preview()->Dataset() &&
               designer->Preview()->LoadingPanel()->isHidden();
    })) << designer->OverlayDialog()->Message().toStdString();
    EXPECT_TRUE(designer->Preview()->InfoStatusPanel()->RefreshButton()->isEnabled());
    designer->ObtainViewActionClients();
    EXPECT_TRUE(designer->Actions()->Action("acRefreshData")->isEnabled());
}
