// Charts over PostgreSQL and MariaDB: the same small table loaded into
// SQLite and into each server, and the same charts over it (sums by month,
// distinct counts, medians, running totals and differences, fixed and
// date ranges, filters whose values hold a quote, a column named with
// spaces and capitals, extracts, grand-total sorts, display filters) give
// the same table on every system. The server's statement is prepared there
// and its values are bound, never written into the text.
#include "SqlDialectTestSupport.h"

#include <QTemporaryDir>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace {

using namespace sqldialect_test;
using namespace korlib::charts;
using namespace libkorInterface;

// Loads one small table into SQLite and into each server found, then turns a list of chart cases
// into query specs and compares the results row by row and cell by cell. One test asks the engine
// for the server's statement and runs it through a prepared client call, while the other two let
// the engine reach the server itself. The hook pointers are null until SetUpTestSuite has loaded
// the library, so helpers that call through them must not run earlier, for instance from a static
// initialiser.
const KorSqlDialectTestHooks *serverHooks = nullptr;
const KorChartDataTestHooks *charts = nullptr;

// These names must match the columns in both variants of createSql and in the SQLite table,
// capitals and space included, because source() hands the same list to the engine for each system.
const std::vector<std::string> columns = {"id", "region", "Unit Price", "d", "amount", "qty"};

// Each column except id has one NULL, so grouping, aggregates and filters all meet missing values.
// Prices and amounts are multiples of 0.5, which a binary double holds exactly, so a sum does not
// depend on the order a system adds the rows in. Changing a row changes the expected answer on
// both sides at once, since SQLite gets this same text.
const char *rowsSql = " VALUES"
                      " (1, 'North', 2.5, '2023-01-15 10:20:30', 10.0, 1),"
                      " (2, 'North', 4.0, '2023-02-03 08:00:00', 20.5, 2),"
                      " (3, 'South', 2.5, '2023-02-20 23:59:59', 5.0, 3),"
                      " (4, 'South', NULL, '2023-04-01 00:00:00', NULL, 4),"
                      " (5, NULL, 1.0, '2023-05-05 12:30:00', 7.5, 5),"
                      " (6, 'O''Brien', 3.0, '2023-07-14 06:45:10', 30.0, NULL),"
                      " (7, 'North', 2.5, '2024-01-02 10:11:12', 12.0, 7),"
                      " (8, 'East', 10.0, NULL, 3.0, 8),"
                      " (9, 'South', 2.5, '2024-03-31 18:00:00', 8.0, 9),"
                      " (10, 'North', 1.5, '2024-06-30 09:00:00', 15.0, 10),"
                      " (11, 'O''Brien', 4.0, '2024-08-01 00:00:00', -2.5, 1),"
                      " (12, 'South', 2.0, '2023-12-31 23:00:00', 20.5, 2)";

// The process id keeps test processes that share a server apart. It stays the same for the whole
// run, so set-up, the chart sources and the final drop agree on the name. The name is all lower
// case, so PostgreSQL, which folds unquoted names to lower case, finds the same table whether or
// not a statement quotes it.
std::string tableName() { return "a3_sales_" + std::to_string(getpid()); }

// Returns two statements in one text, so the client that runs it must accept several at a time.
// The integer type of qty matters: it is what makes PostgreSQL answer an average as an exact
// decimal, which the test on decimals needs.
std::string createSql(ServerKind kind)
{
    const std::string table = tableName();
    // MariaDB quotes a name with backticks, because by default it reads double quotes as a string.
    // PostgreSQL takes the double quotes, and without them would fold Unit Price to lower case.
    if (kind == ServerKind::MariaDb)
        return "CREATE TABLE " + table + " (id INTEGER, region VARCHAR(40), `Unit Price` DOUBLE, d DATETIME, "
               "amount DOUBLE, qty INTEGER); INSERT INTO " + table + rowsSql + ";";
    return "CREATE TABLE " + table + " (id INTEGER, region VARCHAR(40), \"Unit Price\" DOUBLE PRECISION, "
           "d TIMESTAMP, amount DOUBLE PRECISION, qty INTEGER); INSERT INTO " + table + rowsSql + ";";
}

// The field carries the src. prefix while the shown name is the bare column. A second use of the
// same column under another name, such as the Week series below, is therefore written out in full
// instead of going through here.
ChartDimension dim(const std::string &column, ChartAggregate aggregate = ChartAggregate::None,
                   std::optional<ChartRange> range = std::nullopt, bool dateField = false)
{
    return {"src." + column, column, aggregate, dateField, std::move(range)};
}

ChartMeasure measure(const std::string &column, ChartAggregate aggregate, const std::string &name,
                     ChartValueOperation op = ChartValueOperation::None)
{
    return {"src." + column, name, aggregate, op};
}

// Turns a date text into the number a custom range stores. A text that cannot be read fails the
// running test but still returns a value, so the chart goes on being built.
double stop(const char *isoText)
{
    double value = 0;
    EXPECT_TRUE(charts->stopFromIsoText(isoText, &value)) << isoText;
    return value;
}

// One filter line, kept as plain data because the real filter object needs a context, which exists
// only while a test runs. filterList() makes the object from it.
struct Condition {
    std::int32_t criteria;
    std::string field;
    std::string value;
};

// The spec is a function so that each use gets a fresh copy. specOf() then puts filter pointers
// into that copy, and those die with the test's context, so they must not be kept in the shared
// list.
struct ChartCase {
    const char *name;
    std::function<ChartQuerySpec()> spec;
    std::vector<Condition> dataFilters;
    std::vector<Condition> displayFilters;
};

// The list is built at the first call, inside a test body, and is then shared by the tests for
// both servers. A new case needs at least one row on SQLite, or the first test reports it as
// failed.
const std::vector<ChartCase> &chartCases()
{
    static const std::vector<ChartCase> cases = {
        {"SumByMonth",
         [] {
             ChartQuerySpec s;
             // February 2023 joins rows 2 and 3 into 20.5 + 5.0 = 25.5, while April 2023 has only
             // row 4, whose amount is NULL, so its sum is NULL and not zero.
             s.dimensions = {dim("d", ChartAggregate::Month)};
             s.measures = {measure("amount", ChartAggregate::Sum, "Sum")};
             return s;
         }},
        {"CountDistinctByYearAndWeek",
         [] {
             ChartQuerySpec s;
             s.dimensions = {dim("d", ChartAggregate::Year)};
             s.series = {{"src.d", "Week", ChartAggregate::Week, false, std::nullopt}};
             s.measures = {measure("region", ChartAggregate::CountDistinct, "Regions")};
             return s;
         }},
        {"MedianAverageMinMaxByRegion",
         [] {
             ChartQuerySpec s;
             s.dimensions = {dim("region")};
             // The region groups have both odd and even counts of amounts. South has 5, 8 and 20.5
             // beside a NULL, so its median is 8, while North has 10, 12, 15 and 20.5, so the
             // median lies between two values, at 13.5.
             s.measures = {measure("amount", ChartAggregate::Median, "Median"),
                           measure("amount", ChartAggregate::Average, "Average"),
                           measure("qty", ChartAggregate::Min, "Least"), measure("qty", ChartAggregate::Count, "Count")};
             return s;
         }},
        {"RunningTotalAndDifferenceByQuarter",
         [] {
             ChartQuerySpec s;
             s.dimensions = {dim("d", ChartAggregate::Quarter)};
             // Row 6 is the only one in the third quarter of 2023 and its qty is NULL, so the
             // running total and the differences have to cross an empty sum in the middle of the
             // series.
             s.measures = {measure("qty", ChartAggregate::Sum, "Running", ChartValueOperation::Cumulative),
                           measure("qty", ChartAggregate::Sum, "Change", ChartValueOperation::Subtract),
                           measure("qty", ChartAggregate::Sum, "Both", ChartValueOperation::SubtractAndCumulative)};
             return s;
         }},
        {"FixedBinsOfAmount",
         [] {
             ChartQuerySpec s;
             // The amounts include 10.0 and 30.0, which are exact multiples of the 10 given here,
             // a negative one, -2.5, and a NULL, so edges, rounding below zero and missing values
             // are all met.
             s.dimensions = {dim("amount", ChartAggregate::None, ChartRange{false, 10, {}})};
             s.measures = {measure("id", ChartAggregate::Count, "Count")};
             return s;
         }},
        {"CustomDateRange",
         [] {
             ChartQuerySpec s;
             // The first stop is the exact moment of row 4. The last argument marks the field as a
             // date, and the test passes that mark on to rangeLabel so that the bin's label is
             // written from dates.
             s.dimensions = {dim("d", ChartAggregate::None,
                                 ChartRange{true, 0, {stop("2023-04-01"), stop("2024-01-01 12:00:00")}}, true)};
             s.measures = {measure("amount", ChartAggregate::Sum, "Sum")};
             return s;
         }},
        {"ExtractsOfTheDate",
         [] {
             ChartQuerySpec s;
             // The three keys all come from the same column, one as dimension and two as series.
             // Row 8 has no date, so each extract of it is NULL.
             s.dimensions = {dim("d", ChartAggregate::ExtractWeek)};
             s.series = {{"src.d", "Weekday", ChartAggregate::ExtractDaysOfTheWeek, false, std::nullopt},
                         {"src.d", "Hour", ChartAggregate::ExtractHour, false, std::nullopt}};
             s.measures = {measure("id", ChartAggregate::Max, "Max")};
             return s;
         }},
        {"FilterValueWithAQuote",
         [] {
             ChartQuerySpec s;
             s.dimensions = {dim("region")};
             s.measures = {measure("amount", ChartAggregate::Sum, "Sum")};
             return s;
         },
         {{FilterCriteriaInList, "src.region", "North, \"O'Brien\""}}},
        {"ContainsAQuoteAndAWildcard",
         [] {
             // The region holds a capital B while the filter below looks for a small one, so the
             // match must ignore case to find O'Brien. A percent sign taken as a wildcard would
             // match any region, and the second filter would then drop the row that the first one
             // found.
             ChartQuerySpec s;
             s.dimensions = {dim("region")};
             s.measures = {measure("qty", ChartAggregate::Sum, "Sum")};
             return s;
         },
         {{FilterCriteriaContains, "src.region", "'b"}, {FilterCriteriaDoesNotContain, "src.region", "%"}}},
        {"ColumnNamedWithSpacesAndCapitals",
         [] {
             ChartQuerySpec s;
             // Row 10 costs exactly 1.5 and is left out by the strict comparison below, as are the
             // price of 1.0 and the NULL. Price 2.5 keeps rows 1, 3, 7 and 9, which gives a total
             // of 10.
             s.dimensions = {dim("Unit Price")};
             s.measures = {measure("Unit Price", ChartAggregate::Sum, "Total Price"),
                           measure("region", ChartAggregate::Count, "Rows")};
             return s;
         },
         {{FilterCriteriaGreaterThan, "src.Unit Price", "1.5"}}},
        {"GrandTotalSortAndDisplayFilter",
         [] {
             ChartQuerySpec s;
             s.dimensions = {dim("region")};
             s.measures = {measure("amount", ChartAggregate::Sum, "Sum")};
             // The region totals are North 57.5, South 33.5, O'Brien 27.5, the missing region 7.5
             // and East 3. The display filter below names the measure's own caption, not a src.
             // field, because it tests the finished sum: East falls under 5 and goes.
             s.sorts = {{ChartSortCategory::RowGrandTotal, "", false}};
             return s;
         },
         {},
         {{FilterCriteriaGreaterThanOrEqual, "Sum", "5"}}},
    };
    return cases;
}

// A value of the engine against a cell a client printed.
bool sameValue(const ChartValue &value, const Cell &cell)
{
    // NULL equals only NULL: an empty text or a zero from the client does not match it.
    if (std::holds_alternative<std::monostate>(value))
        return !cell;
    if (!cell)
        return false;
    if (const auto *text = std::get_if<std::string>(&value))
        return *text == *cell;
    // Whole numbers and doubles are compared alike as doubles, so a count printed as 3 and one
    // printed as 3.0 both match.
    const double expected = std::holds_alternative<double>(value) ? std::get<double>(value)
                                                                   : double(std::get<std::int64_t>(value));
    char *end = nullptr;
    const double actual = std::strtod(cell->c_str(), &end);
    // The whole cell must be a number. The check for an empty cell is needed because strtod reads
    // nothing there, returns 0 and leaves the end at the terminator, which would pass for a zero.
    // The tolerance grows with the value but never falls below 1e-9, so 25.5 may be off by
    // 2.55e-8.
    return !cell->empty() && !*end && std::abs(expected - actual) <= 1e-9 * std::max(1.0, std::abs(expected));
}

struct ServerCase {
    const char *name;
    const char *kind; // of the ZELMORA_TEST_<kind>_* variables
    ServerKind server;
    std::uint32_t connType;
};

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores. The second text is also the key of loadErrors.
const ServerCase servers[] = {{"PostgreSQL", "PG", ServerKind::Postgres, ccPGSQL},
                              {"MariaDB", "MARIADB", ServerKind::MariaDb, ccMARIADB}};

class ChartDataServerTest : public ::testing::TestWithParam<ServerCase> {
protected:
    // Runs once for both servers, as they are parameters of one suite. The library is loaded first
    // because the hooks come from it. A failure here is stored and not asserted, so that SetUp can
    // report it in the tests it concerns.
    static void SetUpTestSuite()
    {
        LoadLibkor();
        serverHooks = dialectHooks();
        charts = chartHooks();
        folder = new QTemporaryDir;
        path = folder->filePath("sales.db").toStdString();
        SqliteFile sqlite(path);
        sqliteLoaded = sqlite.run("CREATE TABLE " + tableName() +
                                  " (id INTEGER, region TEXT, \"Unit Price\" REAL, d TEXT, amount REAL, qty INTEGER)")
                           .ok &&
                       sqlite.run("INSERT INTO " + tableName() + rowsSql).ok;
        for (const ServerCase &server : servers) {
            if (const auto found = kordrivers_test::testServer(server.kind)) {
                // Removes a table that an earlier process with the same id may have left behind,
                // since otherwise the create would fail.
                runClient(server.server, *found, "DROP TABLE IF EXISTS " + tableName());
                const Answer created = runClient(server.server, *found, createSql(server.server));
                loadErrors[server.kind] = created.ok ? std::string() : created.error;
            }
        }
    }
    static void TearDownTestSuite()
    {
        for (const ServerCase &server : servers) {
            if (const auto found = kordrivers_test::testServer(server.kind))
                runClient(server.server, *found, "DROP TABLE IF EXISTS " + tableName());
        }
        delete folder;
        UnloadLibkor();
    }

    // The order matters: the server is required before its load error is read, and the context is
    // made last, so an early return leaves nothing to destroy.
    void SetUp() override
    {
        ASSERT_NE(serverHooks, nullptr) << "libkor does not export the dialect hooks";
        ASSERT_NE(charts, nullptr) << "libkor does not export the chart data hooks";
        ASSERT_TRUE(sqliteLoaded);
        ZELMORA_REQUIRE_SERVER(GetParam().kind, server);
        ASSERT_EQ(loadErrors[GetParam().kind], "") << "the fixture could not be loaded";
        context = kor::contextCreate(KorInterfaceVersion);
    }
    // GoogleTest calls this even when SetUp stopped early, so the context may still be null. The
    // filter lists go first, because freeing them needs the living context.
    void TearDown() override
    {
        for (void *list : lists)
            kor::freeFilterSortInstance(context, list);
        if (context)
            kor::contextDestroy(context);
    }

    // Returns null for no conditions, which stands for no filter in the spec. Otherwise the list
    // stays owned by the fixture, and the spec only borrows the pointer until TearDown.
    void *filterList(const std::vector<Condition> &conditions)
    {
        if (conditions.empty())
            return nullptr;
        void *list = kor::createInstanceForLoadingExistingFilterSort(context, Filters);
        lists.push_back(list);
        for (const Condition &c : conditions) {
            void *scope = kor::beginReadWriteAccess(context, list);
            void *filter = kor::objectInsertNewObject(context, scope, FiltersPropertyFilters, Filter, -1);
            // The scope on the list is closed before one is opened on the new filter, so that no
            // two write scopes are open at once. Each begin needs its own end.
            kor::endAccess(context, scope);
            scope = kor::beginReadWriteAccess(context, filter);
            kor::objectWriteInt(scope, FilterPropertyCriteria, c.criteria, -1);
            kor::objectWriteString(scope, FilterPropertyFieldName, c.field.c_str(), -1);
            kor::objectWriteString(scope, FilterPropertyValue1, c.value.c_str(), -1);
            kor::endAccess(context, scope);
        }
        return list;
    }

    // Fills in both the SQLite path and the server's login whatever the type is, so connType alone
    // tells the two sources of a test apart.
    KorSqlDialectTestSource source(std::uint32_t connType) const
    {
        KorSqlDialectTestSource out;
        out.connType = connType;
        out.table = tableName();
        out.columns = columns;
        out.path = path;
        out.host = server.host;
        out.port = server.port;
        out.user = server.user;
        out.password = server.password;
        out.database = server.database;
        return out;
    }

    // Each call makes new filter lists that live until TearDown, so a spec must not be used after
    // its test.
    ChartQuerySpec specOf(const ChartCase &c)
    {
        ChartQuerySpec spec = c.spec();
        spec.dataFilters = filterList(c.dataFilters);
        spec.displayFilters = filterList(c.displayFilters);
        return spec;
    }

    // Shared by the whole suite and set in SetUpTestSuite. The folder is a pointer so that it can
    // be deleted, and the database file with it, at the end of the suite and not at program exit.
    static inline QTemporaryDir *folder = nullptr;
    static inline std::string path;
    static inline bool sqliteLoaded = false;
    static inline std::map<std::string, std::string> loadErrors;
    kordrivers_test::TestServer server;
    void *context = nullptr;
    std::vector<void *> lists;
};

TEST_P(ChartDataServerTest, EveryChartGivesTheTableItGivesOnSqlite)
{
    const KorSqlDialectTestSource sqliteSource = source(ccSQLITE);
    const KorSqlDialectTestSource serverSource = source(GetParam().connType);
    for (const ChartCase &c : chartCases()) {
        const ChartQuerySpec spec = specOf(c);
        ChartResult expected;
        serverHooks->run(&spec, &sqliteSource, &expected);
        // An empty answer counts as a failure, because two empty tables would compare equal and
        // prove nothing. The loop goes on, so one broken chart does not hide the others.
        if (!expected.ok || expected.rows.empty()) {
            ADD_FAILURE() << c.name << " on SQLite: " << (expected.ok ? "no rows" : expected.error);
            continue;
        }
        std::string sql, error;
        std::vector<ChartValue> parameters;
        if (!serverHooks->chartStatement(&spec, &serverSource, &sql, &parameters, &error)) {
            ADD_FAILURE() << c.name << ": " << error;
            continue;
        }
        EXPECT_EQ(sql.find("O'Brien"), std::string::npos) << c.name << ": a value is written into the statement";
        // The name is wrapped in a string_view to compare its characters, as two plain char
        // pointers would be compared by address.
        if (GetParam().connType == ccPGSQL && std::string_view(c.name) == "SumByMonth") {
            // The month's text is made once per group, not once per row.
            EXPECT_NE(sql.find("GROUP BY date_trunc('month'"), std::string::npos) << sql;
        }
        const Answer answer = runPrepared(GetParam().server, server, sql, parameters);
        if (!answer.ok) {
            ADD_FAILURE() << c.name << ": " << answer.error << "\n" << sql;
            continue;
        }
        // A range's bin comes back as its number, which the engine shows as
        // its text; columns after the chart's own (sort keys) are not shown.
        std::vector<const ChartDimension *> keys;
        // The result's columns begin with the dimensions and then the series, so the index of a
        // key here is also its column. The pointers refer into spec, which lives until the end of
        // this round.
        for (const ChartDimension &d : spec.dimensions)
            keys.push_back(&d);
        for (const ChartDimension &d : spec.series)
            keys.push_back(&d);
        // Rows are compared by position, so a different order fails as surely as a different
        // value. Both loops stop at the first mismatch, which also keeps a short row from being
        // read past its end.
        bool same = answer.rows.size() == expected.rows.size();
        for (std::size_t r = 0; same && r < answer.rows.size(); ++r) {
            same = answer.rows[r].size() >= expected.rows[r].size();
            for (std::size_t k = 0; same && k < expected.rows[r].size(); ++k) {
                Cell cell = answer.rows[r][k];
                // Measures lie beyond the keys and are left alone. A NULL bin has no number to
                // turn into a label, so it stays NULL and must meet a NULL from SQLite.
                if (k < keys.size() && keys[k]->range && cell) {
                    std::string label;
                    serverHooks->rangeLabel(&*keys[k]->range, keys[k]->dateField, std::atoll(cell->c_str()), &label);
                    cell = label;
                }
                same = sameValue(expected.rows[r][k], cell);
            }
        }
        std::string shown;
        for (const auto &row : answer.rows) {
            for (const Cell &cell : row)
                shown += (cell ? "'" + *cell + "'" : std::string("NULL")) + " ";
            shown += "\n";
        }
        EXPECT_TRUE(same) << c.name << " on " << GetParam().name << ":\n"
                          << shown << "on SQLite:\n"
                          << show(expected.rows) << sql;
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, ChartDataServerTest, ::testing::ValuesIn(servers),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// The chart engine's own road to a server: its driver. The drivers do not
// bind a statement's values yet (QueryOptions::parameters), so the charts
// whose statements carry values run only through the prepared statements
// above for now.
// An aggregate a server answers as an exact decimal (PostgreSQL's average
// and sum of integers, MariaDB's) is a number of the chart, as SQLite's
// answer is: a table chart places it from the right on every system.
TEST_P(ChartDataServerTest, ExactDecimalAnswersAreNumbersAsOnSqlite)
{
    const KorSqlDialectTestSource sqliteSource = source(ccSQLITE);
    const KorSqlDialectTestSource serverSource = source(GetParam().connType);
    ChartQuerySpec spec;
    spec.dimensions = {dim("region")};
    spec.measures = {measure("qty", ChartAggregate::Average, "Average"), measure("qty", ChartAggregate::Sum, "Sum"),
                     measure("id", ChartAggregate::Sum, "Ids")};
    ChartResult expected, actual;
    serverHooks->run(&spec, &sqliteSource, &expected);
    serverHooks->run(&spec, &serverSource, &actual);
    ASSERT_TRUE(expected.ok) << expected.error;
    ASSERT_TRUE(actual.ok) << actual.error << "\n" << actual.sql;
    ASSERT_EQ(actual.rows.size(), expected.rows.size());
    for (std::size_t r = 0; r < actual.rows.size(); ++r) {
        // Starts at 1 because column 0 is the region. The std::get in the message cannot throw,
        // since GoogleTest evaluates the message only when the check has failed, which is when the
        // value is a string.
        for (std::size_t k = 1; k < actual.rows[r].size(); ++k) {
            const ChartValue &value = actual.rows[r][k];
            EXPECT_FALSE(std::holds_alternative<std::string>(value))
                << GetParam().name << " row " << r << " column " << k << ": " << std::get<std::string>(value);
        }
    }
    std::size_t textKeys = 0;
    for (const auto &row : actual.rows) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(row[0]) || std::holds_alternative<std::string>(row[0]))
            << "a text key stays text";
        textKeys += std::holds_alternative<std::string>(row[0]) ? 1 : 0;
    }
    // Keeps the loop above from passing on NULL keys alone. The four named regions should each
    // count here, while the row without a region does not.
    EXPECT_GT(textKeys, 0u);
}

TEST_P(ChartDataServerTest, ChartsRunThroughTheServersDriver)
{
    const KorSqlDialectTestSource sqliteSource = source(ccSQLITE);
    const KorSqlDialectTestSource serverSource = source(GetParam().connType);
    for (const ChartCase &c : chartCases()) {
        const ChartQuerySpec spec = specOf(c);
        // The statement is made here only to learn whether it carries values; the run below makes
        // its own.
        std::string sql, error;
        std::vector<ChartValue> parameters;
        ASSERT_TRUE(serverHooks->chartStatement(&spec, &serverSource, &sql, &parameters, &error)) << error;
        if (!parameters.empty())
            continue;
        ChartResult expected, actual;
        serverHooks->run(&spec, &sqliteSource, &expected);
        serverHooks->run(&spec, &serverSource, &actual);
        ASSERT_TRUE(expected.ok) << c.name << ": " << expected.error;
        if (!actual.ok) {
            ADD_FAILURE() << c.name << ": " << actual.error << "\n" << actual.sql;
            continue;
        }
        // Both sides are finished results of the engine, so the widths must be equal and range
        // bins need no labelling, unlike in the prepared test.
        bool same = actual.rows.size() == expected.rows.size();
        for (std::size_t r = 0; same && r < actual.rows.size(); ++r) {
            same = actual.rows[r].size() == expected.rows[r].size();
            for (std::size_t k = 0; same && k < actual.rows[r].size(); ++k) {
                const ChartValue &value = actual.rows[r][k];
                // Turns the driver's value back into a client cell so that sameValue() can judge
                // it with the same tolerance. Text is passed as it is, and only numbers go through
                // literalOf.
                const Cell cell = std::holds_alternative<std::monostate>(value) ? Cell()
                                  : std::holds_alternative<std::string>(value)
                                      ? Cell(std::get<std::string>(value))
                                      : Cell(literalOf(value, GetParam().server));
                same = sameValue(expected.rows[r][k], cell);
            }
        }
        EXPECT_TRUE(same) << c.name << " on " << GetParam().name << ":\n"
                          << show(actual.rows) << "on SQLite:\n"
                          << show(expected.rows) << actual.sql;
    }
}

} // namespace
