// Profiling in the designer while the user takes a table out of the data
// source: the preview's new columns never show the title diagrams or the
// column statistics of columns it no longer has.
#include "ChartsDataSourceDesignForm.h"
#include "JoinDiagramTestSupport.h"
#include "DataEditFrame.h"
#include "DataSourcePreview.h"
#include "DataSourceProfiling.h"
#include "ZDPControls.h"
#include "ZelmoraGrid.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using designertest::waitUntil;

class ProfilingAfterTableRemovalTest : public jointreetest::JoinDiagramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openSalesOrdersDesigner());
        form->SetOwnerWorkspaceWindow(workspace);
    }
    QStringList gridNames() const
    {
        QStringList names;
        TZelmoraGrid *grid = form->Preview()->DataEditFrame()->NGrid;
        for (int i = 0; i < grid->ColumnCount(); ++i)
            names << grid->Column(i)->FieldName;
        return names;
    }
    // The shown title diagram of a column; nil when none shows.
    TZDPDiagramControl *shownDiagram(const QString &name) const
    {
        TZDPDiagramControl *control = form->Preview()->DataEditFrame()->HeaderDiagramControl(name);
        return control && control->isVisible() ? control : nullptr;
    }
};

} // namespace

TEST_F(ProfilingAfterTableRemovalTest, TheRemovedTablesColumnsLoseTheirDiagramsAndStatistics)
{
    TDataSourceProfiling *profiling = form->Profiling();
    TDataEditFrame *viewer = form->Preview()->DataEditFrame();
    ASSERT_TRUE(waitUntil([&] { return form->Preview()->Dataset() && !gridNames().isEmpty(); }));
    profiling->ToggleButton()->click();
    profiling->StartButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        return profiling->DataProfilingMode() && viewer->DataProfiling() && !viewer->IsShowingFetchingOverlay() &&
               viewer->HeaderDiagramControl(gridNames().first());
    }));
    if (!viewer->IsShowingDataProfilerBottom())
        profiling->btToggleStatisticClick();
    ASSERT_TRUE(viewer->IsShowingDataProfilerBottom());
    const QStringList before = gridNames();
    int customers = -1;
    for (int i = 0; i < before.size() && customers < 0; ++i)
        if (before[i].startsWith(QStringLiteral("customers.")))
            customers = i;
    ASSERT_GE(customers, 0) << before.join(',').toStdString();
    viewer->NGrid->SetCol(customers + viewer->NGrid->IndicatorOffset());
    viewer->ShowDataStatForCurrentColumn();
    waitUntil([&] { return shownDiagram(before[customers]) != nullptr; });
    ASSERT_NE(shownDiagram(before[customers]), nullptr);
    ASSERT_TRUE(viewer->DataStatControl() && viewer->DataStatControl()->isVisible());

    // The user removes the customers table (the base node's child).
    rightClick(nodeAt(1, 0));
    const int changes = treeChanges;
    form->JoinTree()->acRemoveNode->trigger();
    ASSERT_TRUE(waitForChanges(changes, 1));
    ASSERT_TRUE(waitUntil([&] {
        const QStringList now = gridNames();
        return !now.isEmpty() && !now.join(',').contains(QStringLiteral("customers.")) &&
               form->Preview()->LoadingPanel()->isHidden();
    }));
    const QStringList after = gridNames();
    for (const QString &name : before)
        if (!after.contains(name))
            EXPECT_EQ(shownDiagram(name), nullptr) << name.toStdString();
    // A diagram that shows stands in its own column's title.
    TZelmoraGrid *grid = viewer->NGrid;
    for (int i = 0; i < after.size(); ++i)
        if (TZDPDiagramControl *diagram = shownDiagram(after[i])) {
            const QRect title = grid->CellRect(i + grid->IndicatorOffset(), 0);
            EXPECT_EQ(diagram->x(), title.left()) << after[i].toStdString();
            EXPECT_EQ(diagram->width(), title.width()) << after[i].toStdString();
        }
    // The statistics show for every column the profiling saw under that
    // name, wherever the column stands now: the user walks the columns.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(grid->Col(), grid->TitleOffset()).center());
    QTest::keyClick(grid, Qt::Key_Home);
    for (int i = 0; i < after.size(); ++i) {
        const int current = grid->Col() - grid->IndicatorOffset();
        ASSERT_TRUE(current >= 0 && current < after.size());
        EXPECT_EQ(viewer->DataStatControl() && viewer->DataStatControl()->isVisible(), before.contains(after[current]))
            << after[current].toStdString();
        QTest::keyClick(grid, Qt::Key_Right);
    }
}
