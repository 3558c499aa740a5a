// The values of the object list's columns for the objects of an opened
// workspace: they come from the object model and the cells show them for
// the kinds that have them.
#include "WorkspaceWindowFixture.h"

#include "CMChartsChart.h"
#include "WorkspaceObjectList.h"

namespace {

// Opens the sample workspace in a window and compares, object by object, the text of the list's
// cells with the fields held by the object itself. Charts and parameters must show matching text,
// data sources must leave the chart and type columns blank, and other kinds are passed over. The
// totals at the end stop the loop from passing on a list that holds no chart or no parameter.
class WorkspaceObjectValuesTest : public WorkspaceWindowFixture {};

TEST_F(WorkspaceObjectValuesTest, SampleObjectsShowTheirChartTypeAndParameterValues)
{
    TChartsWorkspaceDesignForm *window = keep(OpenWorkspaceStartupScreen(nullptr));
    window->OpenWorkspaceFile(QString(), nullptr, true);
    ASSERT_TRUE(waitUntil([&] { return !window->PreparingWorkspace() && !window->IsStartScreenShown(); }));
    TWorkspaceObjectListFrame *list = window->ObjectListFrame();
    // Waited for separately, since the loop reads the list just once and an empty list would run
    // none of the checks inside it.
    ASSERT_TRUE(waitUntil([&] { return !list->Objects().empty(); }));

    int charts = 0, parameters = 0;
    for (const auto &object : list->Objects()) {
        SCOPED_TRACE(object->Name.toStdString());
        switch (object->Kind) {
        case TChartsObjectKind::Chart:
            ++charts;
            EXPECT_FALSE(object->ChartTypeDisplayName.isEmpty());
            // The stored name must also agree with the one derived from the chart type, so a stale
            // or mismatched name fails even when the cell repeats it faithfully.
            EXPECT_EQ(object->ChartTypeDisplayName, ObtainChartTypeDisplayName(object->ChartType));
            EXPECT_EQ(ColumnCellText(*object, lcChartType), object->ChartTypeDisplayName);
            EXPECT_EQ(ColumnCellText(*object, lcUsing), object->UsingText);
            EXPECT_EQ(ColumnCellText(*object, lcUsedBy), object->UsedByText);
            break;
        case TChartsObjectKind::Parameter:
            ++parameters;
            EXPECT_FALSE(object->AllowedValueTypeStr.isEmpty());
            EXPECT_EQ(ColumnCellText(*object, lcDataType), object->DataTypeStr);
            EXPECT_EQ(ColumnCellText(*object, lcAllowedValueType), object->AllowedValueTypeStr);
            EXPECT_EQ(ColumnCellText(*object, lcCurrentValue), object->DisplayCurrentValue);
            break;
        case TChartsObjectKind::DataSource:
            EXPECT_TRUE(ColumnCellText(*object, lcChartType).isEmpty());
            EXPECT_TRUE(ColumnCellText(*object, lcUsing).isEmpty());
            EXPECT_TRUE(ColumnCellText(*object, lcDataType).isEmpty());
            break;
        default:
            break;
        }
    }
    EXPECT_GT(charts, 0);
    EXPECT_GT(parameters, 0);
}

} // namespace
