// Undo and Redo of a data source's applied filter, pressed in the workspace
// window while the data source's designer is its tab: the designer shows the
// rows each step gives back, its status bar's record position with them.
#include "WorkspaceWindowDesignerFixture.h"

#include "../datasource/HeaderApplySupport.h"
#include "CMObject.h"
#include "ChartsDataSourceDesignForm.h"
#include "DataEditFrame.h"
#include "DataSourceCriteria.h"
#include "DataSourcePreview.h"
#include "DataSourceStatusBar.h"
#include "FilterNestedListFrame.h"
#include "WorkspaceObjectOperations.h"
#include "WorkspaceObjectSource.h"
#include "WorkspaceObjectList.h"
#include "ZelmoraRkSmartTabs.h"
#include "PasswordPrompt.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

namespace {

using designertest::waitUntil;
using namespace libkorInterface;

class DataSourceUndoRedoTest : public designertest::WorkspaceWindowDesignerTest {
protected:
    // The designer of "Sales Orders" as a tab of the workspace window, with
    // its first rows shown.
    TChartsDataSourceDesignForm *openSalesOrders()
    {
        TCoreWorkspaceObjectSource source(workspace->FormServiceHandle(), workspace->ChartsHandle());
        for (void *dataSource : source.DataSources())
            if (facade.chartsWorkspaceFormObtainDataSourceName(service, dataSource) == QStringLiteral("Sales Orders"))
                workspace->ObjectOperations()->Design(TChartsObjectKind::DataSource, dataSource);
        TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
        auto *designer = dynamic_cast<TChartsDataSourceDesignForm *>(tabs->TabDesigner(tabs->ActiveTab()));
        if (!designer || !waitUntil([&] { return !designer->IsPreparing() && settled(designer); }))
            return nullptr;
        return designer;
    }
    static bool settled(TChartsDataSourceDesignForm *designer)
    {
        return designer->Preview()->Dataset() && designer->Preview()->LoadingPanel()->isHidden() &&
               designer->isEnabled();
    }
    qint32 shownRows(TChartsDataSourceDesignForm *designer)
    {
        void *dataset = designer->Preview()->Dataset();
        return dataset ? facade.obtainNumberOfRows(dataset) : -1;
    }
    // The filter editor's condition "ship country is Germany", saved as the
    // editor saves it: it waits for Apply.
    static void addGermanyCondition(TChartsDataSourceDesignForm *designer)
    {
        TCMObject list;
        list.FCCHandle = TDataSourceCriteria::ObtainCriteriaHandles(designer->DataSourceHandle()).filters;
        {
            TCMAccessBracket bracket(list, TCMAccessBracket::ReadWrite);
            TCMObject filter;
            filter.FCCHandle = list.insertNewObject(0, Filter, -1);
            ASSERT_NE(filter.FCCHandle, nullptr);
            TCMAccessBracket itemBracket(filter, TCMAccessBracket::ReadWrite);
            filter.SetStringProp(FilterPropertyFieldName, QStringLiteral("orders.ship_country"));
            filter.SetIntProp(FilterPropertyCriteria, FilterCriteriaIs);
            filter.SetIntProp(FilterPropertyValueType, fvtString);
            filter.SetBoolProp(FilterPropertyEnable, true);
            filter.SetStringProp(FilterPropertyValue1, QStringLiteral("Germany"));
        }
        TDataSourceCriteria *criteria = designer->Criteria();
        criteria->RefreshFilterFrame(false, false);
        criteria->FilterFrame()->OnFilterFrameChanged(criteria->FilterFrame());
    }
    // "Sales Orders" open with its German orders applied through the
    // header: all rows shown before the Apply, german after it (fewer).
    void applyGermanOrders(TChartsDataSourceDesignForm *&designer, qint32 &all, qint32 &german)
    {
        designer = openSalesOrders();
        ASSERT_NE(designer, nullptr);
        all = shownRows(designer);
        addGermanyCondition(designer);
        ASSERT_NO_FATAL_FAILURE(datasourcetest::PressHeaderApply(designer));
        ASSERT_TRUE(waitUntil([&] { return settled(designer); }));
        german = shownRows(designer);
        ASSERT_LT(german, all);
    }
    // The designer's tab's right-click menu, its Duplicate clicked once the
    // menu shows; copy is the duplicate, open in a tab of its own.
    void duplicateThroughTabMenu(TChartsDataSourceDesignForm *designer, void *&copy)
    {
        TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
        const int tabsBefore = tabs->TabCount();
        ASSERT_TRUE(chooseFromTabMenu(tabs->IndexOfObjectTab(designer->DataSourceHandle()), "acDuplicateTab"));
        copy = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (int i = 1; i < tabs->TabCount(); ++i)
                if (tabs->TabObjectHandle(i) != designer->DataSourceHandle())
                    copy = tabs->TabObjectHandle(i);
            return copy && tabs->TabCount() == tabsBefore + 1 && !IsCriticalThreadOpen(workspace);
        }));
    }
    // "Sales Orders" renamed "Orders Renamed" in the object list, its
    // designer the tab shown again once the window takes input.
    void renameSalesOrders(TChartsDataSourceDesignForm *&designer)
    {
        designer = openSalesOrders();
        ASSERT_NE(designer, nullptr);
        void *dataSource = designer->DataSourceHandle();
        ASSERT_NO_FATAL_FAILURE(renameInObjectList(dataSource, QStringLiteral("Orders Renamed")));
        ASSERT_TRUE(waitUntil(
            [&] { return tabNameOf(designer) == QStringLiteral("Orders Renamed") && !IsCriticalThreadOpen(workspace); }));
        TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
        tabs->SetActiveTab(tabs->IndexOfObjectTab(dataSource));
        ASSERT_TRUE(waitUntil([&] { return settled(designer) && workspace->menuBar()->isEnabled(); }));
    }
    QString tabNameOf(TChartsDataSourceDesignForm *designer)
    {
        TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
        return tabs->TabCaption(tabs->IndexOfObjectTab(designer->DataSourceHandle()));
    }
};

} // namespace

// Each Ctrl+Z and Ctrl+Y brings other rows; the record position beside the
// total names the rows shown, never those of the step before.
TEST_F(DataSourceUndoRedoTest, TheRecordPositionFollowsTheRowsOfEachUndoAndRedo)
{
    TChartsDataSourceDesignForm *designer = nullptr;
    qint32 all = 0, german = 0;
    ASSERT_NO_FATAL_FAILURE(applyGermanOrders(designer, all, german));
    QLabel *position = designer->StatusBarPanels()->Panel(1);
    const auto names = [&](qint32 rows) {
        return position->text().contains(QStringLiteral(" of %1 ").arg(rows));
    };
    ASSERT_TRUE(waitUntil([&] { return names(german); })) << position->text().toStdString();

    const struct {
        int key;
        qint32 rows;
    } steps[] = {{Qt::Key_Z, all}, {Qt::Key_Y, german}, {Qt::Key_Z, all}};
    for (const auto &step : steps) {
        QTest::keyClick(workspace, Qt::Key(step.key), Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return shownRows(designer) == step.rows && settled(designer); }))
            << shownRows(designer);
        waitUntil([] { return false; }, 300);
        EXPECT_TRUE(names(step.rows)) << position->text().toStdString() << " beside "
                                      << designer->StatusBarPanels()->Panel(2)->text().toStdString();
    }
}

// Read a few rows a page, each Ctrl+Z and Ctrl+Y shows the first page of the
// rows it brings, as an Apply does, from whatever page was shown before it:
// never a page beyond the rows, with nothing in the grid.
TEST_F(DataSourceUndoRedoTest, EachUndoAndRedoShowsTheFirstPageOfTheRowsItBrings)
{
    TChartsDataSourceDesignForm *designer = nullptr;
    qint32 all = 0, german = 0;
    ASSERT_NO_FATAL_FAILURE(applyGermanOrders(designer, all, german));
    ASSERT_GE(german, 4);

    // Two pages of German orders; more of all of them (the first read gave
    // a full first page of them).
    TDataSourcePreview *preview = designer->Preview();
    const qint32 perPage = (german + 1) / 2;
    preview->DataEditFrame()->Limit = perPage;
    preview->SetPagingLimit();
    ASSERT_TRUE(waitUntil([&] { return shownRows(designer) == perPage && settled(designer); }));
    QToolButton *toLastPage = preview->DataEditFrame()->btLastPage;
    QLabel *position = designer->StatusBarPanels()->Panel(1);

    for (const int key : {Qt::Key_Z, Qt::Key_Y, Qt::Key_Z}) {
        SCOPED_TRACE(key == Qt::Key_Z ? "Ctrl+Z" : "Ctrl+Y");
        ASSERT_TRUE(toLastPage->isVisible() && toLastPage->isEnabled());
        const int shown = preview->ShownResultCount();
        QTest::mouseClick(toLastPage, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] {
            return preview->ShownResultCount() > shown && preview->ObtainPagingPage() > 1 && settled(designer);
        }));

        QTest::keyClick(workspace, Qt::Key(key), Qt::ControlModifier);
        EXPECT_TRUE(waitUntil(
            [&] { return preview->ObtainPagingPage() == 1 && shownRows(designer) == perPage && settled(designer); },
            8000))
            << "page " << preview->ObtainPagingPage() << ", " << shownRows(designer) << " rows";
        // The record panel follows once the workspace window takes input
        // again after the step.
        EXPECT_TRUE(waitUntil(
            [&] { return position->text().trimmed().endsWith(QStringLiteral(" of %1 in page 1").arg(perPage)); }, 8000))
            << position->text().toStdString();
    }
}

// Ctrl+Z of a duplicate takes the copy away, and its designer's tab with it,
// as deleting the copy does; Ctrl+Y gives the copy back.
TEST_F(DataSourceUndoRedoTest, CtrlZOfADuplicateClosesTheCopysTab)
{
    TChartsDataSourceDesignForm *designer = openSalesOrders();
    ASSERT_NE(designer, nullptr);
    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    const int tabsBefore = tabs->TabCount();
    void *copy = nullptr;
    ASSERT_NO_FATAL_FAILURE(duplicateThroughTabMenu(designer, copy));
    ASSERT_EQ(tabs->TabCount(), tabsBefore + 1);

    QTest::keyClick(workspace, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return tabs->IndexOfObjectTab(copy) < 0 && !IsCriticalThreadOpen(workspace); }))
        << "the copy's tab is still open";
    EXPECT_EQ(tabs->TabCount(), tabsBefore);
    EXPECT_EQ(workspace->ObjectListFrame()->FindObject(copy), nullptr);

    ASSERT_TRUE(waitUntil([&] { return workspace->menuBar()->isEnabled(); }));
    QTest::keyClick(workspace, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return workspace->ObjectListFrame()->FindObject(copy) != nullptr; }))
        << "the copy is not listed again";
}

// Ctrl+Z of a rename gives the old name back on the designer's tab and in
// the object list, and Ctrl+Y the new one.
TEST_F(DataSourceUndoRedoTest, CtrlZOfARenameNamesTheTabAndTheListAgain)
{
    TChartsDataSourceDesignForm *designer = openSalesOrders();
    ASSERT_NE(designer, nullptr);
    void *dataSource = designer->DataSourceHandle();
    ASSERT_NO_FATAL_FAILURE(renameInObjectList(dataSource, QStringLiteral("Orders Renamed")));
    TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
    tabs->SetActiveTab(tabs->IndexOfObjectTab(dataSource));
    const auto namedEverywhere = [&](const QString &name) {
        return waitUntil([&] {
            const TChartsListObject *listed = workspace->ObjectListFrame()->FindObject(dataSource);
            return tabs->TabCaption(tabs->IndexOfObjectTab(dataSource)) == name && listed && listed->Name == name &&
                   !IsCriticalThreadOpen(workspace);
        });
    };
    ASSERT_TRUE(namedEverywhere(QStringLiteral("Orders Renamed")));

    QTest::keyClick(workspace, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(namedEverywhere(QStringLiteral("Sales Orders")))
        << "the tab shows " << tabs->TabCaption(tabs->IndexOfObjectTab(dataSource)).toStdString();
    ASSERT_TRUE(waitUntil([&] { return workspace->menuBar()->isEnabled(); }));
    QTest::keyClick(workspace, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(namedEverywhere(QStringLiteral("Orders Renamed")));
}

// Once Ctrl+Z of a duplicate has ended, the object list's kind buttons (All,
// Data Source, Chart, Dashboard, Parameter) take input again and are drawn
// so, not in the greyed colour of the time the window was busy.
TEST_F(DataSourceUndoRedoTest, TheListsKindButtonsAreDrawnLiveAfterCtrlZOfADuplicate)
{
    TChartsDataSourceDesignForm *designer = openSalesOrders();
    ASSERT_NE(designer, nullptr);
    void *copy = nullptr;
    ASSERT_NO_FATAL_FAILURE(duplicateThroughTabMenu(designer, copy));
    TWorkspaceObjectListFrame *list = workspace->ObjectListFrame();
    const QColor live = list->palette().color(QPalette::Active, QPalette::WindowText);
    const QColor greyed = list->palette().color(QPalette::Disabled, QPalette::WindowText);
    ASSERT_NE(live, greyed);

    QTest::keyClick(workspace, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] {
        return list->FindObject(copy) == nullptr && !IsCriticalThreadOpen(workspace) && list->isEnabled();
    }));
    waitUntil([] { return false; }, 500);
    for (const TFilterButton kind : {TFilterButton::All, TFilterButton::DataSource, TFilterButton::Chart,
                                     TFilterButton::Dashboard, TFilterButton::Parameter}) {
        QToolButton *button = list->FilterButton(kind);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled());
        EXPECT_NE(button->palette().color(QPalette::Active, QPalette::ButtonText), greyed) << button->text().toStdString();
    }
}

// Records per page typed and entered in the preview's page settings: the
// box's text is in force, so Ctrl+Z pressed there undoes the workspace's
// last step (the Apply of the filter), as it does anywhere in the designer.
TEST_F(DataSourceUndoRedoTest, CtrlZInTheRecordsPerPageBoxUndoesTheLastStep)
{
    TChartsDataSourceDesignForm *designer = nullptr;
    qint32 all = 0, german = 0;
    ASSERT_NO_FATAL_FAILURE(applyGermanOrders(designer, all, german));
    TDataEditFrame *viewer = designer->Preview()->DataEditFrame();
    QTest::mouseClick(viewer->btPageSetting, Qt::LeftButton);
    QLineEdit *box = viewer->edNoOfRows;
    ASSERT_TRUE(waitUntil([&] { return box->isVisible() && QApplication::focusWidget() == box; }));
    const qint32 perPage = (german + 1) / 2;
    box->selectAll();
    QTest::keyClicks(box, QString::number(perPage));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shownRows(designer) == perPage && settled(designer); }));
    // "Total Records: n", the count of all rows the filter lets through.
    QLabel *total = designer->StatusBarPanels()->Panel(2);
    const auto totalRecords = [&] { return total->text().section(QLatin1Char(':'), -1).trimmed().toInt(); };
    ASSERT_TRUE(waitUntil([&] { return totalRecords() == german; })) << total->text().toStdString();
    box->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == box; }));

    // Without the German filter there are more rows than a page shows.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return totalRecords() >= all && settled(designer); }, 8000))
        << total->text().toStdString();
    EXPECT_EQ(box->text(), QString::number(perPage));
}

// Digits typed in a paging box and not yet entered are the box's own: the
// first Ctrl+Z takes them back, the next one the workspace's last step.
TEST_F(DataSourceUndoRedoTest, CtrlZInAPagingBoxTakesBackItsTypingBeforeTheLastStep)
{
    TChartsDataSourceDesignForm *designer = nullptr;
    ASSERT_NO_FATAL_FAILURE(renameSalesOrders(designer));
    const auto tabName = [&] { return tabNameOf(designer); };
    TDataEditFrame *viewer = designer->Preview()->DataEditFrame();
    QTest::mouseClick(viewer->btPageSetting, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return viewer->edNoOfRows->isVisible(); }));
    // On a display of its own (no window manager) the window takes the
    // keyboard only when asked to.
    viewer->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer->window()));

    for (QLineEdit *box : {viewer->edNoOfRows, viewer->edNoOfPages}) {
        SCOPED_TRACE(box == viewer->edNoOfRows ? "records per page" : "page");
        ASSERT_TRUE(box->isVisible());
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == box; }));
        const QString entered = box->text();
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, QStringLiteral("7"));
        ASSERT_EQ(box->text(), entered + QStringLiteral("7"));

        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box->text(), entered);
        waitUntil([] { return false; }, 300);
        EXPECT_EQ(tabName(), QStringLiteral("Orders Renamed"));
        // Ctrl+Y gives the typing back, and Ctrl+Z takes it again.
        QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(box->text(), entered + QStringLiteral("7"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box->text(), entered);
        waitUntil([] { return false; }, 300);
        EXPECT_EQ(tabName(), QStringLiteral("Orders Renamed"));
    }

    QLineEdit *box = viewer->edNoOfPages;
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return tabName() == QStringLiteral("Sales Orders"); }))
        << tabName().toStdString();
}

// The page size the user entered is the user's way of reading the rows:
// Ctrl+Z and Ctrl+Y of a rename keep it, and the page shown with it.
TEST_F(DataSourceUndoRedoTest, UndoAndRedoOfARenameKeepTheRecordsPerPageAndThePage)
{
    TChartsDataSourceDesignForm *designer = nullptr;
    ASSERT_NO_FATAL_FAILURE(renameSalesOrders(designer));
    const auto tabName = [&] { return tabNameOf(designer); };
    const qint32 all = shownRows(designer);
    ASSERT_GE(all, 6);

    TDataSourcePreview *preview = designer->Preview();
    TDataEditFrame *viewer = preview->DataEditFrame();
    QTest::mouseClick(viewer->btPageSetting, Qt::LeftButton);
    QLineEdit *rows = viewer->edNoOfRows;
    ASSERT_TRUE(waitUntil([&] { return rows->isVisible() && QApplication::focusWidget() == rows; }));
    rows->selectAll();
    QTest::keyClicks(rows, QStringLiteral("3"));
    QTest::keyClick(rows, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shownRows(designer) == 3 && settled(designer); }));
    QLineEdit *page = viewer->edNoOfPages;
    QTest::mouseClick(page, Qt::LeftButton);
    page->selectAll();
    QTest::keyClicks(page, QStringLiteral("2"));
    QTest::keyClick(page, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return preview->ObtainPagingPage() == 2 && settled(designer); }));

    const struct {
        int key;
        const char *name;
    } steps[] = {{Qt::Key_Z, "Sales Orders"}, {Qt::Key_Y, "Orders Renamed"}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(waitUntil([&] { return workspace->menuBar()->isEnabled(); }));
        QTest::keyClick(workspace, Qt::Key(step.key), Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] {
            return tabName() == QString::fromLatin1(step.name) && !IsCriticalThreadOpen(workspace) && settled(designer);
        }));
        waitUntil([] { return false; }, 500);
        EXPECT_EQ(preview->ObtainPagingLimit(), 3);
        EXPECT_EQ(rows->text(), QStringLiteral("3"));
        EXPECT_EQ(preview->ObtainPagingPage(), 2);
        EXPECT_EQ(shownRows(designer), 3);
    }
}
