// The dashboard and parameter members of the facade where the marshalling is
// the point, against stand-in entries: the chart list's two vectors read in
// parallel (or not at all), flags read from their lowest byte, nil handles
// kept or left out as each list says, and nil versus empty lists.
#include "LibkorTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace libkorInterface;

namespace {

struct ChartListAnswer {
    std::vector<void *> charts;
    std::vector<std::int32_t> flags;
};
ChartListAnswer answer;
STChartsDashboardChartListFilterInfo seenFilter{};
std::string seenDataSource;
std::string seenText = "<not called>";
int anchor[3];

void chartList(void *, void *, void *, const void *filterInfo, void *charts, void *flags)
{
    seenFilter = *static_cast<const STChartsDashboardChartListFilterInfo *>(filterInfo);
    seenDataSource = seenFilter.dataSourceName ? seenFilter.dataSourceName : "<nil>";
    for (void *chart : answer.charts)
        kor::handleVectorAdd(charts, chart);
    for (std::int32_t flag : answer.flags)
        kor::integerVectorAdd(flags, flag);
}

void noChartTypes(void *, void *, void *, void *) {}

void parametersWithNil(void *, void *, ZBool, ZBool, void **parameters)
{
    *parameters = kor::handleVectorCreate();
    kor::handleVectorAdd(*parameters, &anchor[0]);
    kor::handleVectorAdd(*parameters, nullptr);
    kor::handleVectorAdd(*parameters, &anchor[1]);
}
void noParameters(void *, void *, ZBool, ZBool, void **parameters) { *parameters = nullptr; }

void identifierOf(void *, void *, const char *name, char **identifier)
{
    seenText = name ? name : "<nil>";
    *identifier = nullptr;
}

class ChartsFacadeDashboardsTest : public LibkorFacadeTest {};

} // namespace

TEST_F(ChartsFacadeDashboardsTest, ChartListReadsBothVectorsInParallelOrNotAtAll)
{
    EntrySwap swap(kor::chartsWorkspaceFormObtainDashboardChartList, &chartList);
    const struct {
        const char *what;
        ChartListAnswer given;
        std::vector<std::pair<void *, bool>> expected;
    } cases[] = {
        {"flags read from their lowest byte", {{&anchor[0], &anchor[1], &anchor[2]}, {1, 256, 257}},
         {{&anchor[0], true}, {&anchor[1], false}, {&anchor[2], true}}},
        {"a nil chart is kept", {{&anchor[0], nullptr}, {0, 1}}, {{&anchor[0], false}, {nullptr, true}}},
        {"three charts and two flags give nothing", {{&anchor[0], &anchor[1], &anchor[2]}, {1, 0}}, {}},
        {"nothing at all", {{}, {}}, {}},
    };
    for (const auto &c : cases) {
        answer = c.given;
        const QList<STChartListResult> rows = facade.chartsWorkspaceFormObtainDashboardChartList(
            &anchor[0], &anchor[1], {ChartsDashboardChartKindUnused, 0, "Orders", 4, ChartsDashboardSortTypeByName});
        std::vector<std::pair<void *, bool>> got;
        for (const STChartListResult &row : rows) {
            EXPECT_TRUE(row.chartName.isEmpty()) << c.what;
            got.emplace_back(row.cmChartPtr, row.used);
        }
        EXPECT_EQ(got, c.expected) << c.what;
    }
    // The filter reaches the entry field by field.
    EXPECT_EQ(seenFilter.chartKind, ChartsDashboardChartKindUnused);
    EXPECT_EQ(seenFilter.isAllDataSource, 0);
    EXPECT_EQ(seenDataSource, "Orders");
    EXPECT_EQ(seenFilter.chartType, 4);
    EXPECT_EQ(seenFilter.sortType, ChartsDashboardSortTypeByName);
}

TEST_F(ChartsFacadeDashboardsTest, UsedChartTypesOfADashboardWithoutChartsIsAnEmptyList)
{
    EntrySwap swap(kor::chartsWorkspaceFormObtainUsedChartType, &noChartTypes);
    EXPECT_TRUE(facade.chartsWorkspaceFormObtainUsedChartType(&anchor[0], &anchor[1]).isEmpty());
}

TEST_F(ChartsFacadeDashboardsTest, ParametersLeaveNilHandlesOutAndAreNilWithoutAVector)
{
    {
        EntrySwap swap(kor::chartsWorkspaceFormObtainParameters, &parametersWithNil);
        const auto list = facade.chartsWorkspaceFormObtainParameters(&anchor[0], true, false);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(*list, (QList<void *>{&anchor[0], &anchor[1]}));
    }
    EntrySwap swap(kor::chartsWorkspaceFormObtainParameters, &noParameters);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainParameters(&anchor[0], true, false), nullptr);
}

TEST_F(ChartsFacadeDashboardsTest, IdentifierOfAnEmptyNamePassesAZeroByte)
{
    EntrySwap swap(kor::chartsWorkspaceFormObtainParameterIdentifier, &identifierOf);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainParameterIdentifier(&anchor[0], QString()), QString());
    EXPECT_EQ(seenText, "");
}
