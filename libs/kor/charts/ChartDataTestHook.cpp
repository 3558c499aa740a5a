/*
 * Puts the chart engine behind a table of plain function pointers, so a program that can only look
 * up a symbol can still drive it. The two query hooks first ask the database which columns the
 * given SQL yields, turn them into fields of a single query node, and then run the spec over that
 * node. The other hooks pass their arguments on and report a missing value as false. No state is
 * kept between calls.
 */
#include "ChartDataTestHook.h"

#include "ChartDataEngine.h"
#include "ChartSpecOfChart.h"
#include "KorInterface.h"
#include "ZAbi.h"
#include "resultset/ResultStore.h"
#include "sqldialect/SqlDialect.h"
#include "workspace/DataSourceSql.h"
#include "workspace/SqliteQuery.h"

#include <functional>

namespace {

using namespace korlib;

// The name is also the prefix of the field names, so a spec has to refer to "src.<column>".
workspace::NodeModel queryNode(const char *sourceSql)
{
    workspace::NodeModel node;
    node.id = "src";
    node.name = "src";
    node.nodeType = libkorInterface::ChartsDataSourceJoinTreeNodeTypeQuery;
    node.sql = sourceSql ? sourceSql : "";
    return node;
}

// A column "amount" becomes the field "src.amount", with its chart type derived from the type the
// database declares.
void addField(workspace::NodeModel &node, const std::string &column, const std::string &declaredType)
{
    node.fields.push_back({column, node.name + "." + column, {}, workspace::chartsFieldTypeOf(declaredType)});
}

// Clears the result before the work starts, so a reused one keeps no old rows and an early return
// leaves ok false. A standard exception becomes the result's error instead of leaving through the
// function table.
void runGuarded(charts::ChartResult *result, const std::function<void()> &work)
{
    *result = {};
    try {
        work();
    } catch (const std::exception &e) {
        result->ok = false;
        result->error = e.what();
    }
}

void run(const charts::ChartQuerySpec *spec, const char *path, const char *sourceSql, charts::ChartResult *result)
{
    if (!spec || !result)
        return;
    runGuarded(result, [&] {
        charts::ChartSource source;
        source.databasePath = path ? path : "";
        workspace::NodeModel node = queryNode(sourceSql);
        std::string error;
        std::vector<workspace::ColumnInfo> columns;
        const std::optional<workspace::SqlFragment> statement = workspace::nodeColumnsStatement(node, error);
        workspace::SqliteQuery database;
        // The order matters: each step needs the one before it, and the first failure stops the
        // chain with its message in error.
        if (!statement || !database.open(source.databasePath, error) ||
            !database.describe(*statement, columns, error)) {
            result->error = error;
            return;
        }
        for (const workspace::ColumnInfo &column : columns)
            addField(node, column.name, column.declaredType);
        // The node is moved only after its fields are added, since the engine gets the model as it
        // stands here.
        source.model.nodes.push_back(std::move(node));
        *result = charts::runChartQuery(*spec, source);
    });
}

void runOnServer(const charts::ChartQuerySpec *spec, std::uint32_t connType, const char *host, int port,
                 const char *user, const char *password, const char *database, const char *sourceSql,
                 charts::ChartResult *result)
{
    if (!spec || !result)
        return;
    runGuarded(result, [&] {
        charts::ChartSource source;
        source.server.connType = libkorInterface::TCCConnType(connType);
        source.server.host = host ? host : "";
        source.server.port = port;
        source.server.user = user ? user : "";
        source.server.password = password ? password : "";
        source.server.database = database ? database : "";
        const sql::SqlDialect *dialect = sql::dialectFor(connType);
        if (!dialect) {
            result->error = "no SQL dialect for this system";
            return;
        }
        workspace::NodeModel node = queryNode(sourceSql);
        std::string error;
        std::optional<workspace::SqlFragment> statement = workspace::nodeColumnsStatement(node, error, *dialect);
        if (statement)
            statement->text(" LIMIT 0"); // the columns, not the rows
        // The qualified call is the workspace's function, not this hook of the same name. Without
        // a statement the server is not contacted.
        const std::unique_ptr<resultset::ResultStore> columns =
            statement ? workspace::runOnServer(source.server, *statement, error) : nullptr;
        if (!columns) {
            result->error = error;
            return;
        }
        for (int column = 0; column < columns->columnCount(); ++column)
            addField(node, columns->column(column).name, columns->column(column).declaredType);
        source.model.nodes.push_back(std::move(node));
        *result = charts::runChartQuery(*spec, source);
    });
}

bool stopFromIsoText(const char *text, double *stop)
{
    // A null text counts as empty, and stop is written only when there is a value.
    const std::optional<double> value = charts::rangeStopFromIsoText(text ? text : "");
    if (value && stop)
        *stop = *value;
    return value.has_value();
}

bool stopFromTimeRecord(std::uint32_t aggregate, int year, int part, double *stop)
{
    // Quarter with year 2024 and part 2 gives the stop for 1 April 2024.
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

// The entries are positional and must follow the member order of KorChartDataTestHooks.
const KorChartDataTestHooks hooks = {&run, &stopFromIsoText, &stopFromTimeRecord, &chartData, &runOnServer};

} // namespace

// The name must match KOR_CHART_DATA_TEST_SYMBOL letter for letter, because dlsym finds it by that
// text.
ZABI_EXPORT const KorChartDataTestHooks *zelmora_kor_chart_data_for_tests_only() { return &hooks; }
