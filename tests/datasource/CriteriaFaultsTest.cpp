// The designer's criteria editors against the real core library, charts
// library and diagram library with the sample workspace, as the user
// meets them: a condition on a field of a table that the user removes from
// the diagram says that its field is gone and the header's Filter button that
// the filter has errors, until Edit > Undo brings the table back; and an edit
// of the sort list taken back with Edit > Undo shows in the sort editor.
#include "ChartsDataSourceDesignForm.h"

#include "HeaderApplySupport.h"
#include "JoinDiagramTestSupport.h"

#include "CMObject.h"
#include "ChartsInfoStatus.h"
#include "ChartsWorkspaceDesignForm.h"
#include "DataSourceCriteria.h"
#include "DataSourceDesignActions.h"
#include "DataSourcePreview.h"
#include "FieldNestedListRow.h"
#include "FilterNestedList.h"
#include "FilterNestedListFrame.h"
#include "FilterNestedListRow.h"
#include "JoinTree.h"
#include "Localization.h"
#include "NotificationBar.h"
#include "SortEditorFrame.h"
#include "SortList.h"
#include "WorkspaceActions.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace libkorInterface;

namespace {

using designertest::waitUntil;

class CriteriaFaultsTest : public jointreetest::JoinDiagramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openSalesOrdersDesigner());
        form->SetOwnerWorkspaceWindow(workspace);
        criteria = form->Criteria();
        panel = form->Preview()->InfoStatusPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(waitUntil([&] { return editorsEnabled(); }));
    }

    bool editorsEnabled() const
    {
        return criteria->FilterFrame()->isEnabled() && criteria->SortFrame()->isEnabled() &&
               criteria->ProjectionFrame()->isEnabled();
    }

    // Appends an item of type to the list, fills it, and has the editors
    // take it up and save it as after an edit, which the header's Apply
    // then applies.
    void addItem(void *list, TCMObjectType type, const std::function<void(TCMObject &)> &fill)
    {
        {
            TCMObject owner;
            owner.FCCHandle = list;
            TCMAccessBracket bracket(owner, TCMAccessBracket::ReadWrite);
            void *handle = owner.insertNewObject(0, type, -1);
            ASSERT_NE(handle, nullptr);
            TCMObject item;
            item.FCCHandle = handle;
            TCMAccessBracket itemBracket(item, TCMAccessBracket::ReadWrite);
            fill(item);
        }
        if (type == Filter) {
            criteria->RefreshFilterFrame(false, false);
            criteria->FilterFrame()->OnFilterFrameChanged(criteria->FilterFrame());
        } else {
            criteria->RefreshSortFrame(false);
            criteria->SortFrame()->OnSortFrameChanged(criteria->SortFrame());
        }
        ASSERT_NO_FATAL_FAILURE(applyWithTheHeader());
    }

    // The header's Apply, pressed once it is offered.
    void applyWithTheHeader()
    {
        ASSERT_NO_FATAL_FAILURE(datasourcetest::PressHeaderApply(form));
        ASSERT_TRUE(waitUntil([&] { return editorsEnabled(); }));
    }

    TDataSourceCriteria::TCriteriaHandles lists() const
    {
        return TDataSourceCriteria::ObtainCriteriaHandles(form->DataSourceHandle());
    }

    TFilterNestedListRow *firstFilterRow() const
    {
        const auto &shown = criteria->FilterFrame()->FilterNestedList()->DisplayRows();
        return shown.isEmpty() ? nullptr : dynamic_cast<TFilterNestedListRow *>(shown.first());
    }
    TFieldNestedListRow *firstSortRow() const
    {
        const auto &shown = criteria->SortFrame()->SortNestedList()->DisplayRows();
        return shown.isEmpty() ? nullptr : dynamic_cast<TFieldNestedListRow *>(shown.first());
    }

    // Edit > Undo of the designer, once the workspace window has an edit to
    // take back.
    void undo()
    {
        QAction *theirs = workspace->WorkspaceActions()->Action(QStringLiteral("acUndo"));
        ASSERT_TRUE(waitUntil([&] { return theirs->isEnabled(); }));
        form->ActionMainMenuBarEnterMenuLoop();
        QAction *ours = form->Actions()->Action("acUndo");
        ASSERT_TRUE(ours->isEnabled());
        ours->trigger();
    }

    TDataSourceCriteria *criteria = nullptr;
    TChartsInfoStatusPanel *panel = nullptr;
};

TEST_F(CriteriaFaultsTest, AConditionOnARemovedTablesFieldShowsItsWarningAndTheFilterButtonItsErrorsUntilUndo)
{
    ASSERT_NO_FATAL_FAILURE(addItem(lists().filters, Filter, [](TCMObject &filter) {
        filter.SetStringProp(FilterPropertyFieldName, QStringLiteral("customers.city"));
        filter.SetIntProp(FilterPropertyCriteria, FilterCriteriaIs);
        filter.SetIntProp(FilterPropertyValueType, fvtString);
        filter.SetBoolProp(FilterPropertyEnable, true);
        filter.SetStringProp(FilterPropertyValue1, QStringLiteral("Berlin"));
    }));
    panel->ToggleFilterButton()->click();
    ASSERT_TRUE(criteria->FilterFrame()->isVisible());
    ASSERT_NE(firstFilterRow(), nullptr);
    const auto warned = [&] {
        TFilterNestedListRow *row = firstFilterRow();
        return row && row->WarningImage()->isVisibleTo(row);
    };
    EXPECT_FALSE(warned()) << "the sample's customers have cities";
    EXPECT_NE(panel->ToggleFilterButton()->toolTip(), Localization::rsChartStripFilterHasErrors);

    // The user removes the customers table (the base node's child) from the
    // diagram.
    rightClick(nodeAt(1, 0));
    const int before = treeChanges;
    form->JoinTree()->acRemoveNode->trigger();
    ASSERT_TRUE(waitForChanges(before, 1));
    ASSERT_TRUE(waitUntil([&] { return warned(); })) << "the condition shows its warning";
    EXPECT_EQ(firstFilterRow()->WarningImage()->toolTip(),
              QStringLiteral("The filter names \"customers.city\", which is not a field of the data source."));
    EXPECT_TRUE(waitUntil([&] {
        return panel->ToggleFilterButton()->toolTip() == Localization::rsChartStripFilterHasErrors;
    })) << panel->ToggleFilterButton()->toolTip().toStdString();
    EXPECT_FALSE(criteria->FilterIsValid());
    EXPECT_TRUE(criteria->SortIsValid()) << "the sort names no field of the table";

    // Undo brings the table back, and with it the field.
    ASSERT_NO_FATAL_FAILURE(undo());
    EXPECT_TRUE(waitUntil([&] { return !warned() && criteria->FilterIsValid(); }));
    EXPECT_TRUE(waitUntil([&] {
        return panel->ToggleFilterButton()->toolTip() != Localization::rsChartStripFilterHasErrors;
    }));
    // The rows are read again: the error of the run without the table goes.
    EXPECT_TRUE(waitUntil([&] {
        return form->Preview()->Dataset() != nullptr && !form->IsPreviewMessageShown() &&
               form->Preview()->LoadingPanel()->isHidden();
    })) << form->PreviewMessageBar()->Message().toStdString();
}

// A designer opened on a data source whose filter names a field that is
// gone shows the condition's warning from the start.
TEST_F(CriteriaFaultsTest, ADesignerOpenedOnAFilterWithAFieldThatIsGoneShowsTheWarningAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(addItem(lists().filters, Filter, [](TCMObject &filter) {
        filter.SetStringProp(FilterPropertyFieldName, QStringLiteral("customers.city"));
        filter.SetIntProp(FilterPropertyCriteria, FilterCriteriaIs);
        filter.SetIntProp(FilterPropertyValueType, fvtString);
        filter.SetBoolProp(FilterPropertyEnable, true);
        filter.SetStringProp(FilterPropertyValue1, QStringLiteral("Berlin"));
    }));
    rightClick(nodeAt(1, 0));
    const int before = treeChanges;
    form->JoinTree()->acRemoveNode->trigger();
    ASSERT_TRUE(waitForChanges(before, 1));
    ASSERT_TRUE(waitUntil([&] { return !criteria->FilterIsValid() && editorsEnabled(); }));

    // Closed and opened again.
    void *designed = dataSource;
    delete form.data();
    ASSERT_NO_FATAL_FAILURE(openDesigner(designed));
    criteria = form->Criteria();
    panel = form->Preview()->InfoStatusPanel();
    panel->ToggleFilterButton()->click();
    EXPECT_TRUE(waitUntil([&] {
        TFilterNestedListRow *row = firstFilterRow();
        return row && row->WarningImage()->isVisibleTo(row) && editorsEnabled() &&
               form->Preview()->LoadingPanel()->isHidden();
    })) << "the condition shows its warning";
    EXPECT_EQ(panel->ToggleFilterButton()->toolTip(), Localization::rsChartStripFilterHasErrors);
}

TEST_F(CriteriaFaultsTest, AnEditOfTheSortListTakenBackWithUndoShowsInTheSortEditor)
{
    ASSERT_NO_FATAL_FAILURE(addItem(lists().sorts, Sort, [](TCMObject &sort) {
        sort.SetStringProp(SortPropertyFieldName, QStringLiteral("orders.order_id"));
        sort.SetIntProp(SortPropertySortType, cstDescending);
        sort.SetBoolProp(SortPropertyEnable, true);
    }));
    panel->ToggleSortButton()->click();
    ASSERT_TRUE(criteria->SortFrame()->isVisible());
    TFieldNestedListRow *row = firstSortRow();
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->EnableCheckBox()->isChecked());

    // Unticked with the mouse and applied with the header's Apply: the rows
    // are shown anew.
    row->EnableCheckBox()->show();
    QTest::mouseClick(row->EnableCheckBox(), Qt::LeftButton);
    ASSERT_FALSE(firstSortRow()->EnableCheckBox()->isChecked());
    ASSERT_NO_FATAL_FAILURE(applyWithTheHeader());
    ASSERT_FALSE(firstSortRow()->EnableCheckBox()->isChecked());

    ASSERT_NO_FATAL_FAILURE(undo());
    EXPECT_TRUE(waitUntil([&] {
        TFieldNestedListRow *again = firstSortRow();
        return again && again->EnableCheckBox()->isChecked() && editorsEnabled();
    })) << "the sort editor shows the sort ticked again";
    // The rows follow the list as it is again: sorted by the order, last
    // first.
    EXPECT_TRUE(waitUntil([&] {
        void *dataset = form->Preview()->Dataset();
        return dataset && form->Preview()->LoadingPanel()->isHidden() &&
               facade.obtainDisplayData(dataset, 0, 0) == QStringLiteral("1060");
    })) << "the preview is sorted again";
}

} // namespace
