#include "ChartDataTestHook.h"

#include "ChartDataEngine.h"
#include "ChartSpecOfChart.h"
#include "KorInterface.h"
#include "ZAbi.h"
#include "workspace/SqliteQuery.h"

namespace {

using namespace korlib;

void run(const charts::ChartQuerySpec *spec, const char *path, const char *sourceSql, charts::ChartResult *result)
{
    if (!spec || !result)
        return;
    *result = {};
    try {
        charts::ChartSource source;
        source.databasePath = path ? path : "";
        workspace::NodeModel node;
        node.id = "src";
        node.name = "src";
        node.nodeType = libkorInterface::ChartsDataSourceJoinTreeNodeTypeQuery;
        node.sql = sourceSql ? sourceSql : "";
        std::string error;
        std::vector<workspace::ColumnInfo> columns;
        const std::optional<workspace::SqlFragment> statement = workspace::nodeColumnsStatement(node, error);
        workspace::SqliteQuery database;
        if (!statement || !database.open(source.databasePath, error) ||
            !database.describe(*statement, columns, error)) {
            result->error = error;
            return;
        }
        for (const workspace::ColumnInfo &column : columns)
            node.fields.push_back({column.name, node.name + "." + column.name, {},
                                   workspace::chartsFieldTypeOf(column.declaredType)});
        source.model.nodes.push_back(std::move(node));
        *result = charts::runChartQuery(*spec, source);
    } catch (const std::exception &e) {
        result->ok = false;
        result->error = e.what();
    }
}

bool stopFromIsoText(const char *text, double *stop)
{
    const std::optional<double> value = charts::rangeStopFromIsoText(text ? text : "");
    if (value && stop)
        *stop = *value;
    return value.has_value();
}

bool stopFromTimeRecord(std::uint32_t aggregate, int year, int part, double *stop)
{
    const std::optional<double> value =
        charts::rangeStopFromTimeRecord(charts::ChartAggregate(aggregate), year, part);
    if (value && stop)
        *stop = *value;
    return value.has_value();
}

bool chartData(const void *chart, charts::ChartResult *result)
{
    const std::optional<charts::ChartResult> data = charts::chartData(chart);
    if (data && result)
        *result = *data;
    return data.has_value();
}

const KorChartDataTestHooks hooks = {&run, &stopFromIsoText, &stopFromTimeRecord, &chartData};

} // namespace

ZABI_EXPORT const KorChartDataTestHooks *zelmora_kor_chart_data_for_tests_only() { return &hooks; }
