/*
 * Fills one constant table of function pointers with which a test program picks a dialect, builds
 * or runs a chart query, labels a range and compiles a formula. A test source is first turned into
 * the engine's own one-table model, then handed to the same builders whichever system is asked
 * for. Statements and formulas are built with "?" marks and get the system's placeholders as the
 * last step. Exceptions thrown while a statement, query or formula is worked on are caught and
 * handed back as error text.
 */
#include "SqlDialectTestHook.h"

#include "KorInterface.h"
#include "ZAbi.h"
#include "charts/ChartDataEngine.h"
#include "workspace/Formula.h"

#include <exception>

namespace {

using namespace korlib;

// The node's name is fixed, so a column "price" becomes the field "src.price", the name a chart
// spec has to use. The server part keeps its defaults for SQLite, where the path alone says what
// to read.
charts::ChartSource sourceOf(const KorSqlDialectTestSource &source)
{
    charts::ChartSource out;
    workspace::NodeModel node;
    node.id = "src";
    node.name = "src";
    node.nodeType = libkorInterface::ChartsDataSourceJoinTreeNodeTypeTable;
    node.object = source.table;
    for (const std::string &column : source.columns)
        node.fields.push_back({column, node.name + "." + column, {}, 0});
    out.model.nodes.push_back(std::move(node));
    out.databasePath = source.path;
    if (source.connType != libkorInterface::ccSQLITE) {
        out.server.connType = libkorInterface::TCCConnType(source.connType);
        out.server.host = source.host;
        out.server.port = source.port;
        out.server.user = source.user;
        out.server.password = source.password;
        out.server.database = source.database;
    }
    return out;
}

const sql::SqlDialect *dialect(std::uint32_t connType) { return sql::dialectFor(connType); }

bool chartStatement(const charts::ChartQuerySpec *spec, const KorSqlDialectTestSource *source, std::string *text,
                    std::vector<charts::ChartValue> *parameters, std::string *error)
{
    // A null source gives a null system, so the one test below covers both.
    const sql::SqlDialect *system = source ? sql::dialectFor(source->connType) : nullptr;
    if (!spec || !system) {
        if (error)
            *error = "No statement can be built for this source.";
        return false;
    }
    try {
        // The model belongs to a temporary that ends with this statement; the result must not
        // point into it.
        const charts::ChartStatement statement = charts::buildChartStatement(*spec, sourceOf(*source).model, *system);
        if (!statement.ok) {
            if (error)
                *error = statement.error;
            return false;
        }
        if (text)
            *text = system->numberedPlaceholders(statement.statement.sql);
        if (parameters)
            parameters->assign(statement.statement.parameters.begin(), statement.statement.parameters.end());
        return true;
    } catch (const std::exception &e) {
        if (error)
            *error = e.what();
        return false;
    }
}

// The result is emptied before the query, so rows of an earlier call cannot pass for this one's.
void run(const charts::ChartQuerySpec *spec, const KorSqlDialectTestSource *source, charts::ChartResult *result)
{
    if (!spec || !source || !result)
        return;
    *result = {};
    try {
        *result = charts::runChartQuery(*spec, sourceOf(*source));
    } catch (const std::exception &e) {
        result->ok = false;
        result->error = e.what();
    }
}

void rangeLabel(const charts::ChartRange *range, bool dateField, std::int64_t bin, std::string *label)
{
    if (range && label)
        *label = charts::rangeLabel(*range, dateField, bin);
}

bool formula(std::uint32_t connType, const std::string *text, std::string *sql,
             std::vector<charts::ChartValue> *parameters, std::string *error)
{
    // An unknown connType or a null text leaves why empty, which later selects the general
    // message. The resolver accepts whatever name it is given, so a misspelt column is not
    // reported here.
    const sql::SqlDialect *system = sql::dialectFor(connType);
    std::string why;
    std::optional<workspace::SqlFragment> expression;
    if (system && text) {
        const workspace::FieldResolver column = [system](const std::string &name, std::string &) {
            return std::optional(workspace::SqlFragment().text(system->quoteIdentifier(name)));
        };
        try {
            expression = workspace::compileFormula(*text, column, why, *system);
        } catch (const std::exception &e) {
            why = e.what();
        }
    }
    if (!expression) {
        if (error)
            *error = why.empty() ? std::string("No expression can be built.") : why;
        return false;
    }
    if (sql)
        *sql = system->numberedPlaceholders(expression->sql);
    if (parameters)
        parameters->assign(expression->parameters.begin(), expression->parameters.end());
    return true;
}

// The initializers go by position and must keep the order of the struct's fields.
const KorSqlDialectTestHooks hooks = {&dialect, &chartStatement, &run, &rangeLabel, &formula};

} // namespace

ZABI_EXPORT const KorSqlDialectTestHooks *zelmora_kor_sql_dialect_for_tests_only() { return &hooks; }
