// A data source's designer in the workspace window over the real core
// library and the sample workspace: an edit of the filter that waits for the
// header's Apply is the newest change, so Ctrl+Z typed in the designer takes
// it back first and Ctrl+Y gives it back, still waiting; only then does
// Ctrl+Z take back the filter applied before it.
#include "WorkspaceWindowDesignerFixture.h"

#include "../datasource/HeaderApplySupport.h"

#include "CMObject.h"
#include "ChartsDataSourceDesignForm.h"
#include "ChartsInfoStatus.h"
#include "ChartsWorkspaceDesignForm.h"
#include "DataSourceCriteria.h"
#include "DataSourcePreview.h"
#include "FilterNestedList.h"
#include "FilterNestedListFrame.h"
#include "FilterNestedListRow.h"
#include "PasswordPrompt.h"
#include "ProjectionEditorFrame.h"
#include "SortEditorFrame.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceObjectOperations.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace libkorInterface;

namespace {

using designertest::waitUntil;

class DataSourceWaitingEditUndoTest : public designertest::WorkspaceWindowDesignerTest {
protected:
    TFilterNestedListRow *firstRow() const
    {
        const auto &shown = criteria->FilterFrame()->FilterNestedList()->DisplayRows();
        return shown.isEmpty() ? nullptr : dynamic_cast<TFilterNestedListRow *>(shown.first());
    }
    bool editorsEnabled() const
    {
        return criteria->FilterFrame()->isEnabled() && criteria->SortFrame()->isEnabled() &&
               criteria->ProjectionFrame()->isEnabled();
    }
    qint64 shownRows()
    {
        void *dataset = form->Preview()->Dataset();
        return dataset ? facade.obtainNumberOfRows(dataset) : -1;
    }
    // The designer at rest: the editors take input, the rows are read and
    // the header shows that edits wait, or that none does.
    bool settledWith(bool pending)
    {
        TChartsInfoStatusPanel *panel = form->Preview()->InfoStatusPanel();
        void *filters = TDataSourceCriteria::ObtainCriteriaHandles(form->DataSourceHandle()).filters;
        return editorsEnabled() && form->Preview()->LoadingPanel()->isHidden() &&
               facade.chartsWorkspaceFormHasSQLCriteriaPendingChanges(service, form->DataSourceHandle(), filters) ==
                   pending &&
               panel->IsPendingShown() == pending &&
               panel->ApplyButton()->isVisibleTo(panel) == pending &&
               criteria->FilterFrame()->PendingChanges() == pending;
    }
    // A key typed where the user's focus is inside the designer, once the
    // window has ended the undo or redo before it.
    void type(Qt::Key key)
    {
        ASSERT_TRUE(
            waitUntil([&] { return !IsCriticalThreadOpen(workspace) && workspace->menuBar()->isEnabled(); }));
        workspace->activateWindow();
        QApplication::processEvents();
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused && form->isAncestorOf(focused) ? focused : static_cast<QWidget *>(form), key,
                        Qt::ControlModifier);
    }

    // The designer of "Sales Orders" with the condition "ship country is
    // Germany" applied and then unticked in the filter editor, waiting.
    void openWithWaitingEdit()
    {
        dataSource = dataSourceNamed(QStringLiteral("Sales Orders"));
        ASSERT_NE(dataSource, nullptr);
        TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
        tabs->CloseAllDesignerTabs();
        workspace->ObjectOperations()->Design(TChartsObjectKind::DataSource, dataSource);
        form = dynamic_cast<TChartsDataSourceDesignForm *>(tabs->TabDesigner(tabs->ActiveTab()));
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(waitUntil([&] { return !form->IsPreparing(); }));
        criteria = form->Criteria();
        ASSERT_TRUE(waitUntil([&] { return settledWith(false); }));
        unfiltered = shownRows();
        ASSERT_TRUE(criteria->FilterFrame()->IsEmpty());

        // The condition "ship country is Germany", as the editor saves a new
        // one, applied with the header's Apply.
        {
            TCMObject owner;
            owner.FCCHandle = TDataSourceCriteria::ObtainCriteriaHandles(dataSource).filters;
            TCMAccessBracket bracket(owner, TCMAccessBracket::ReadWrite);
            TCMObject filter;
            filter.FCCHandle = owner.insertNewObject(0, Filter, -1);
            ASSERT_NE(filter.FCCHandle, nullptr);
            TCMAccessBracket itemBracket(filter, TCMAccessBracket::ReadWrite);
            filter.SetStringProp(FilterPropertyFieldName, QStringLiteral("orders.ship_country"));
            filter.SetIntProp(FilterPropertyCriteria, FilterCriteriaIs);
            filter.SetIntProp(FilterPropertyValueType, fvtString);
            filter.SetBoolProp(FilterPropertyEnable, true);
            filter.SetStringProp(FilterPropertyValue1, QStringLiteral("Germany"));
        }
        criteria->RefreshFilterFrame(false, false);
        criteria->FilterFrame()->OnFilterFrameChanged(criteria->FilterFrame());
        ASSERT_NO_FATAL_FAILURE(datasourcetest::PressHeaderApply(form));
        ASSERT_TRUE(waitUntil([&] { return settledWith(false) && !criteria->FilterFrame()->IsEmpty(); }));
        german = shownRows();
        ASSERT_LT(german, unfiltered);

        // Unticked with the mouse in the filter editor: the edit waits.
        form->Preview()->InfoStatusPanel()->ToggleFilterButton()->click();
        ASSERT_TRUE(criteria->FilterFrame()->isVisible());
        TFilterNestedListRow *row = firstRow();
        row->EnableCheckBox()->show();
        QTest::mouseClick(row->EnableCheckBox(), Qt::LeftButton);
        if (criteria->FilterFrame()->ApplyButton()->isEnabled())
            QTest::mouseClick(criteria->FilterFrame()->ApplyButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return settledWith(true); }));
        ASSERT_FALSE(firstRow()->EnableCheckBox()->isChecked());
    }
    // What the filter editor shows, once the designer is at rest: the
    // condition (or none), its tick, whether it waits, and the rows.
    bool shows(bool condition, bool ticked, bool pending, qint64 rows)
    {
        return waitUntil([&] {
            TFilterNestedListRow *first = condition ? firstRow() : nullptr;
            return !IsCriticalThreadOpen(workspace) && settledWith(pending) &&
                   criteria->FilterFrame()->IsEmpty() != condition &&
                   (!first || first->EnableCheckBox()->isChecked() == ticked) && shownRows() == rows;
        });
    }
    // The data source renamed in the object list, then its designer's tab
    // shown again.
    void renameInList(const QString &name)
    {
        ASSERT_NO_FATAL_FAILURE(renameInObjectList(dataSource, name));
        TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
        tabs->SetActiveTab(tabs->IndexOfObjectTab(dataSource));
        ASSERT_TRUE(waitUntil([&] { return form->isVisible() && settledWith(true); }));
    }
    QString nameNow() { return facade.chartsWorkspaceFormObtainDataSourceName(service, dataSource); }

    void *dataSource = nullptr;
    qint64 unfiltered = -1;
    qint64 german = -1;
    TChartsDataSourceDesignForm *form = nullptr;
    TDataSourceCriteria *criteria = nullptr;
};

TEST_F(DataSourceWaitingEditUndoTest, CtrlZTakesBackTheWaitingFilterEditBeforeTheAppliedOne)
{
    ASSERT_NO_FATAL_FAILURE(openWithWaitingEdit());
    // Ctrl+Z: the waiting edit goes, the applied condition is shown ticked
    // and nothing waits.
    ASSERT_NO_FATAL_FAILURE(type(Qt::Key_Z));
    EXPECT_TRUE(shows(true, true, false, german)) << "the waiting edit is taken back first";
    // Ctrl+Y: the edit is back, and it waits again.
    ASSERT_NO_FATAL_FAILURE(type(Qt::Key_Y));
    EXPECT_TRUE(shows(true, false, true, german)) << "the edit comes back waiting";
    // Ctrl+Z twice: the edit, then the applied condition.
    ASSERT_NO_FATAL_FAILURE(type(Qt::Key_Z));
    ASSERT_TRUE(shows(true, true, false, german));
    ASSERT_NO_FATAL_FAILURE(type(Qt::Key_Z));
    EXPECT_TRUE(shows(false, false, false, unfiltered)) << "the applied condition is taken back";
}

// A rename between the edit and its Apply: each Ctrl+Z takes back one step,
// and the rename's never gives back the edit that the Apply's took back.
TEST_F(DataSourceWaitingEditUndoTest, CtrlZOverARenameBringsBackNoEditTakenBack)
{
    ASSERT_NO_FATAL_FAILURE(openWithWaitingEdit());
    ASSERT_NO_FATAL_FAILURE(renameInList(QStringLiteral("Orders Renamed")));
    ASSERT_NO_FATAL_FAILURE(datasourcetest::PressHeaderApply(form));
    ASSERT_TRUE(shows(true, false, false, unfiltered));

    ASSERT_NO_FATAL_FAILURE(type(Qt::Key_Z));
    EXPECT_TRUE(shows(true, true, false, german)) << "the Apply is taken back with its edit";
    ASSERT_NO_FATAL_FAILURE(type(Qt::Key_Z));
    EXPECT_TRUE(waitUntil([&] { return nameNow() == QStringLiteral("Sales Orders"); }));
    EXPECT_TRUE(shows(true, true, false, german)) << "the rename's undo brought the taken-back edit back";
    ASSERT_NO_FATAL_FAILURE(type(Qt::Key_Z));
    EXPECT_TRUE(shows(false, false, false, unfiltered)) << "the first Apply is taken back";
}

// A discarded edit stays discarded when the rename made while it waited is
// taken back.
TEST_F(DataSourceWaitingEditUndoTest, CtrlZOverARenameKeepsADiscardedEditDiscarded)
{
    ASSERT_NO_FATAL_FAILURE(openWithWaitingEdit());
    ASSERT_NO_FATAL_FAILURE(renameInList(QStringLiteral("Orders Renamed")));
    TChartsInfoStatusPanel *panel = form->Preview()->InfoStatusPanel();
    ASSERT_TRUE(waitUntil([&] { return panel->DiscardButton()->isVisibleTo(panel); }));
    QTest::mouseClick(panel->DiscardButton(), Qt::LeftButton);
    ASSERT_TRUE(shows(true, true, false, german));

    ASSERT_NO_FATAL_FAILURE(type(Qt::Key_Z));
    EXPECT_TRUE(waitUntil([&] { return nameNow() == QStringLiteral("Sales Orders"); }));
    EXPECT_TRUE(shows(true, true, false, german)) << "the discarded edit came back waiting";
}

} // namespace
