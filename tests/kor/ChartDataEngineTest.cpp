// The chart data engine inside libkor: charts over a small sales table
// give the rows of the equivalent hand-written SQL (every aggregate, date
// bucket and extract, fixed and custom ranges, display filters, running
// totals and differences, grand-total sorts), NULLs group and aggregate as
// SQL does, an empty source gives an empty table and a failing one its error.
#include "../../libs/kor/charts/ChartDataTestHook.h"
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"

#include "KorInterface.h"
#include "RuntimeLibrary.h"
#include "libkor.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace korlib::charts;
using namespace libkorInterface;
using sqldialect_test::show;
using sqldialect_test::SqliteFile;

// Compares two cells by value, not by stored type: an integer 4 equals a real 4.0, so an engine
// column may be typed differently from the hand-written one. A NULL or a text is not a number for
// the lambda and falls through to the variant's own comparison, where NULL equals NULL and a
// number never equals a text.
bool same(const ChartValue &a, const ChartValue &b)
{
    // Each return uses the comma operator: it stores the number in out, then yields true. When
    // neither type matches, out keeps its old value, so x and y may be read only after both calls
    // gave true.
    const auto number = [](const ChartValue &v, double &out) {
        if (const auto *i = std::get_if<std::int64_t>(&v))
            return out = double(*i), true;
        if (const auto *d = std::get_if<double>(&v))
            return out = *d, true;
        return false;
    };
    double x = 0, y = 0;
    // The tolerance is absolute, meant for rounding in small sums and averages. Doubles near 1e14
    // lie more than 0.01 apart, so for values that large the check amounts to exact equality.
    if (number(a, x) && number(b, y))
        return std::abs(x - y) < 1e-9;
    return a == b;
}

// Compares two tables cell by cell in their given order. Row order is thus part of what is tested,
// and each hand-written statement needs an ORDER BY that settles ties, or SQLite may return
// equal-ranked rows in another order.
bool same(const std::vector<std::vector<ChartValue>> &a, const std::vector<std::vector<ChartValue>> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t r = 0; r < a.size(); ++r) {
        if (a[r].size() != b[r].size())
            return false;
        for (std::size_t c = 0; c < a[r].size(); ++c) {
            if (!same(a[r][c], b[r][c]))
                return false;
        }
    }
    return true;
}

// The two names matter: data filters and orderByField use the field name with its src. prefix,
// while display filters and sorts use the bare column name given second. Tests that need
// valueOrder or orderByField set them on the finished dimension.
ChartDimension dim(const std::string &column, ChartAggregate aggregate = ChartAggregate::None,
                   std::optional<ChartRange> range = std::nullopt, bool dateField = false)
{
    return {"src." + column, column, aggregate, dateField, std::move(range)};
}

// The name is the measure's title in the result, and the handle by which sorts and display filters
// find it. Two measures over one column, such as Sum and Running, therefore need different names.
ChartMeasure measure(const std::string &column, ChartAggregate aggregate, const std::string &name,
                     ChartValueOperation op = ChartValueOperation::None)
{
    return {"src." + column, name, aggregate, op};
}

// The two range helpers fill the same three members: whether the range is custom, the bin width,
// and the stops. A fixed range leaves the stops empty, and a custom one leaves the width at 0.
ChartRange fixed(double width) { return {false, width, {}}; }
ChartRange custom(std::vector<double> stops) { return {true, 0, std::move(stops)}; }

// Function table inside libkor, looked up again after LoadLibkor for each suite. It is null until
// SetUpTestSuite has run, so nothing evaluated while the tests are being registered may call
// through it.
const KorChartDataTestHooks *chartHooks = nullptr;

// One condition of a filter list.
struct Condition {
    std::int32_t criteria;
    std::string field;
    std::string value;
    // Left unset, the filter's field type is not written at all and stays as the library created
    // it. The ranged-field tests set it to say whether the value is a number or a date.
    std::optional<std::int32_t> fieldType = std::nullopt;
};

// Fixture for tests that put a query spec straight to the engine. The library, the temporary
// folder and the sales table are shared by a suite and only read by its tests; the context and the
// filter lists belong to one test.
class ChartDataEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The library has to be loaded before dlsym can search its handle. If the symbol is not
        // found, the table stays null here and SetUp fails each test with a readable message.
        LoadLibkor();
        auto function = reinterpret_cast<KorChartDataTestHooksFunction>(dlsym(LibkorHandle(), KOR_CHART_DATA_TEST_SYMBOL));
        chartHooks = function ? function() : nullptr;
        folder = new QTemporaryDir;
        path = folder->filePath("sales.db").toStdString();
        SqliteFile db(path);
        // The rows are chosen for their edges: row 4 has no amount, row 5 no region, row 6 no qty
        // and row 8 no date. Row 11 is negative, rows 4 and 11 fall on midnight of a month's first
        // day, and row 12 is in the last hour of 2023. The amounts by region sum to North 57.5,
        // South 33.5, East 33, NULL 7.5 and West -2.5; changing a row changes the numbers many
        // tests rest on.
        ASSERT_TRUE(db.exec(
            "CREATE TABLE sales (id INTEGER, region TEXT, product TEXT, d TEXT, amount REAL, qty INTEGER);"
            "INSERT INTO sales VALUES"
            " (1, 'North', 'A', '2023-01-15 10:20:30', 10.0, 1),"
            " (2, 'North', 'B', '2023-02-03 08:00:00', 20.5, 2),"
            " (3, 'South', 'A', '2023-02-20 23:59:59', 5.0, 3),"
            " (4, 'South', 'B', '2023-04-01 00:00:00', NULL, 4),"
            " (5, NULL, 'A', '2023-05-05 12:30:00', 7.5, 5),"
            " (6, 'East', 'C', '2023-07-14 06:45:10', 30.0, NULL),"
            " (7, 'North', 'C', '2024-01-02 10:11:12', 12.0, 7),"
            " (8, 'East', 'A', NULL, 3.0, 8),"
            " (9, 'South', 'A', '2024-03-31 18:00:00', 8.0, 9),"
            " (10, 'North', 'A', '2024-06-30 09:00:00', 15.0, 10),"
            " (11, 'West', 'B', '2024-08-01 00:00:00', -2.5, 1),"
            " (12, 'South', 'C', '2023-12-31 23:00:00', 20.5, 2);"));
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the folder together with sales.db, so nothing may
        // read the path after this.
        delete folder;
        UnloadLibkor();
    }

    void SetUp() override
    {
        ASSERT_NE(chartHooks, nullptr) << "libkor does not export the chart data hooks";
        context = kor::contextCreate(KorInterfaceVersion);
    }
    void TearDown() override
    {
        // The lists are freed through the context they were made in, so they must go before the
        // context is destroyed.
        for (void *list : lists)
            kor::freeFilterSortInstance(context, list);
        kor::contextDestroy(context);
    }

    // Builds a filter list in the library's own object model and returns the raw pointer a spec
    // carries. The fixture keeps the list until TearDown, so a test may run the same spec several
    // times and must not free the list itself.
    void *filterList(const std::vector<Condition> &conditions)
    {
        void *list = kor::createInstanceForLoadingExistingFilterSort(context, Filters);
        lists.push_back(list);
        for (const Condition &c : conditions) {
            // Write access is taken twice for each condition: first on the list, to insert an
            // empty filter, then on that filter, to fill it in. The access to the list is ended
            // before the one to the filter begins.
            void *scope = kor::beginReadWriteAccess(context, list);
            void *filter = kor::objectInsertNewObject(context, scope, FiltersPropertyFilters, Filter, -1);
            kor::endAccess(context, scope);
            scope = kor::beginReadWriteAccess(context, filter);
            kor::objectWriteInt(scope, FilterPropertyCriteria, c.criteria, -1);
            kor::objectWriteString(scope, FilterPropertyFieldName, c.field.c_str(), -1);
            kor::objectWriteString(scope, FilterPropertyValue1, c.value.c_str(), -1);
            if (c.fieldType)
                kor::objectWriteInt(scope, FilterPropertyFieldType, *c.fieldType, -1);
            kor::endAccess(context, scope);
        }
        return list;
    }

    // Runs one spec to its end and returns the filled result; the hook takes the spec and the
    // result by address and the call is synchronous. The source is a query rather than a table
    // name, so a test can narrow the rows with a WHERE.
    static ChartResult run(const ChartQuerySpec &spec, const std::string &source = "SELECT * FROM sales")
    {
        ChartResult result;
        chartHooks->run(&spec, path.c_str(), source.c_str(), &result);
        return result;
    }

    // The reference rows come from the same database file through a connection of their own, so
    // they share nothing with the engine but the data.
    static std::vector<std::vector<ChartValue>> expected(const std::string &sql)
    {
        return SqliteFile(path).typedRows(sql);
    }

    // Puts the spec and the hand-written statement to the same table and demands the same rows in
    // the same order. A failed ASSERT here leaves only this helper, and the calling test goes on
    // with its next step. On a mismatch both tables and the engine's SQL are printed.
    void expectSame(const ChartQuerySpec &spec, const std::string &sql)
    {
        const ChartResult result = run(spec);
        ASSERT_TRUE(result.ok) << result.error << "\n" << result.sql;
        const auto want = expected(sql);
        EXPECT_TRUE(same(result.rows, want)) << "engine:\n"
                                             << show(result.rows) << "hand-written:\n"
                                             << show(want) << result.sql;
    }

    static inline QTemporaryDir *folder = nullptr;
    static inline std::string path;
    void *context = nullptr;
    std::vector<void *> lists;
};

struct Case {
    const char *name;
    // A function rather than a finished spec, because googletest collects the parameters before
    // any SetUpTestSuite has run. The custom date stops call chartHooks, which is still null at
    // that point; building the spec inside the test body avoids that.
    std::function<ChartQuerySpec()> spec;
    std::string sql;
};

// Medians, firsts and lasts written the long way, one group at a time.
// A median is a value with at most half the others below it and at most
// half above it (the mean of the two such values when the count is even).
const std::string medianSql =
    "SELECT region, (SELECT AVG(DISTINCT a.amount) FROM sales a WHERE a.region IS s.region AND a.amount IS NOT NULL "
    "AND (SELECT COUNT(*) FROM sales b WHERE b.region IS s.region AND b.amount < a.amount) * 2 <= (SELECT "
    "COUNT(amount) FROM sales c WHERE c.region IS s.region) AND (SELECT COUNT(*) FROM sales b WHERE b.region IS "
    "s.region AND b.amount > a.amount) * 2 <= (SELECT COUNT(amount) FROM sales c WHERE c.region IS s.region)) FROM "
    "sales s GROUP BY region ORDER BY region";
// Ids rise in the order the rows were inserted, so ordering by id stands for the source's row
// order. IS instead of = lets the NULL region match itself. For South the answer is 5 and 20.5;
// the NULL amount of row 4 is passed over.
const std::string firstLastSql =
    "SELECT region, (SELECT amount FROM sales s2 WHERE s2.region IS s.region AND amount IS NOT NULL ORDER BY id "
    "LIMIT 1), (SELECT amount FROM sales s2 WHERE s2.region IS s.region AND amount IS NOT NULL ORDER BY id DESC "
    "LIMIT 1) FROM sales s GROUP BY region ORDER BY region";

// The common base of many specs: one ungrouped region dimension and the given measures, with no
// sorts or filters. The regions then come out in ascending order with NULL first, as SQLite sorts
// them.
ChartQuerySpec byRegion(std::vector<ChartMeasure> measures)
{
    ChartQuerySpec spec;
    spec.dimensions = {dim("region")};
    spec.measures = std::move(measures);
    return spec;
}

// Counting id, which is never NULL, counts the rows in each bucket. The row without a date or an
// amount shows up as a NULL bucket instead of vanishing.
ChartQuerySpec countBy(ChartDimension d)
{
    ChartQuerySpec spec;
    spec.dimensions = {std::move(d)};
    spec.measures = {measure("id", ChartAggregate::Count, "Count")};
    return spec;
}

// The rows of a hand-written bucket expression and COUNT(id), in its order.
std::string countSql(const std::string &expression)
{
    // SQLite puts the NULL bucket first. The date buckets are texts of year, month, day and time
    // with leading zeros, so their text order is also their order in time, and a NULL date makes
    // the whole concatenation NULL.
    return "SELECT " + expression + " AS b, COUNT(id) FROM sales GROUP BY b ORDER BY b";
}

// The table behind the parameterized test: each entry pairs a spec with a statement written
// independently of the engine. Names become parts of test names, so they must be unique and use
// only letters, digits and underscores.
const std::vector<Case> &cases()
{
    using A = ChartAggregate;
    // Some expected expressions need a second look. The week moves a date forward to Sunday,
    // staying if it is one, then back six days: Sunday 2023-12-31 gives Monday 2023-12-25. The
    // quarter number is (month + 2) / 3 in integers, so July gives 9 / 3 = 3. Bins are closed
    // below and open above, so 10 falls in [10, 20) and -2.5 in [-10, 0), not in [0, 10).
    static const std::vector<Case> all = {
        {"EveryPlainAggregate",
         [] {
             // Amount and product are mixed on purpose: South has four rows but one NULL amount,
             // so its Count is 3 and its Average divides by 3.
             return byRegion({measure("amount", A::Sum, "Sum"), measure("amount", A::Average, "Average"),
                              measure("amount", A::Count, "Count"), measure("product", A::CountDistinct, "Distinct"),
                              measure("amount", A::Min, "Min"), measure("amount", A::Max, "Max")});
         },
         "SELECT region, SUM(amount), AVG(amount), COUNT(amount), COUNT(DISTINCT product), MIN(amount), MAX(amount) "
         "FROM sales GROUP BY region ORDER BY region"},
        {"Median", [] { return byRegion({measure("amount", A::Median, "Median")}); }, medianSql},
        {"FirstAndLastSkipNulls",
         [] { return byRegion({measure("amount", A::First, "First"), measure("amount", A::Last, "Last")}); },
         firstLastSql},
        {"NoDimensionIsOneRow",
         [] {
             ChartQuerySpec spec;
             // The eleven quantities that are not NULL sort to 1, 1, 2, 2, 3, 4, 5, 7, 8, 9, 10,
             // and the sixth, 4, is the median. That is the constant 4.0 in the expected
             // statement.
             spec.measures = {measure("amount", A::Sum, "Sum"), measure("qty", A::Median, "Median")};
             return spec;
         },
         "SELECT SUM(amount), 4.0 FROM sales"},
        {"Year", [] { return countBy(dim("d", A::Year)); }, countSql("substr(d, 1, 4) || '-01-01'")},
        {"Quarter", [] { return countBy(dim("d", A::Quarter)); },
         countSql("substr(d, 1, 5) || CASE WHEN substr(d, 6, 2) <= '03' THEN '01' WHEN substr(d, 6, 2) <= '06' THEN "
                  "'04' WHEN substr(d, 6, 2) <= '09' THEN '07' ELSE '10' END || '-01'")},
        {"Month", [] { return countBy(dim("d", A::Month)); }, countSql("substr(d, 1, 7) || '-01'")},
        {"WeekStartsOnMonday", [] { return countBy(dim("d", A::Week)); }, countSql("date(d, 'weekday 0', '-6 days')")},
        {"Day", [] { return countBy(dim("d", A::Day)); }, countSql("substr(d, 1, 10)")},
        {"Hour", [] { return countBy(dim("d", A::Hour)); }, countSql("substr(d, 1, 13) || ':00:00'")},
        {"Minute", [] { return countBy(dim("d", A::Minute)); }, countSql("substr(d, 1, 16) || ':00'")},
        {"Second", [] { return countBy(dim("d", A::Second)); }, countSql("substr(d, 1, 19)")},
        {"ExtractYear", [] { return countBy(dim("d", A::ExtractYear)); }, countSql("CAST(substr(d, 1, 4) AS INTEGER)")},
        {"ExtractQuarter", [] { return countBy(dim("d", A::ExtractQuarter)); },
         countSql("(CAST(substr(d, 6, 2) AS INTEGER) + 2) / 3")},
        {"ExtractMonth", [] { return countBy(dim("d", A::ExtractMonth)); }, countSql("CAST(substr(d, 6, 2) AS INTEGER)")},
        {"ExtractWeek", [] { return countBy(dim("d", A::ExtractWeek)); }, countSql("CAST(strftime('%W', d) AS INTEGER)")},
        {"ExtractDaysOfTheWeek", [] { return countBy(dim("d", A::ExtractDaysOfTheWeek)); },
         countSql("CAST(strftime('%w', d) AS INTEGER)")},
        {"ExtractDay", [] { return countBy(dim("d", A::ExtractDay)); }, countSql("CAST(substr(d, 9, 2) AS INTEGER)")},
        {"ExtractHour", [] { return countBy(dim("d", A::ExtractHour)); }, countSql("CAST(substr(d, 12, 2) AS INTEGER)")},
        {"ExtractMinute", [] { return countBy(dim("d", A::ExtractMinute)); },
         countSql("CAST(substr(d, 15, 2) AS INTEGER)")},
        {"ExtractSecond", [] { return countBy(dim("d", A::ExtractSecond)); },
         countSql("CAST(substr(d, 18, 2) AS INTEGER)")},
        {"FixedBinsFloorNegativeValues", [] { return countBy(dim("amount", A::None, fixed(10))); },
         "SELECT CASE WHEN amount IS NULL THEN NULL WHEN amount < 0 THEN '[-10, 0)' WHEN amount < 10 THEN '[0, 10)' "
         "WHEN amount < 20 THEN '[10, 20)' WHEN amount < 30 THEN '[20, 30)' ELSE '[30, 40)' END AS b, COUNT(id) FROM "
         "sales GROUP BY b ORDER BY MIN(amount)"},
        {"FractionalBinWidth", [] { return countBy(dim("qty", A::None, fixed(2.5))); },
         "SELECT CASE WHEN qty IS NULL THEN NULL WHEN qty < 2.5 THEN '[0, 2.5)' WHEN qty < 5 THEN '[2.5, 5)' WHEN "
         "qty < 7.5 THEN '[5, 7.5)' WHEN qty < 10 THEN '[7.5, 10)' ELSE '[10, 12.5)' END AS b, COUNT(id) FROM sales "
         "GROUP BY b ORDER BY MIN(qty)"},
        {"CustomStops", [] { return countBy(dim("amount", A::None, custom({10, 5, 20}))); },
         "SELECT CASE WHEN amount IS NULL THEN NULL WHEN amount < 5 THEN '<5' WHEN amount < 10 THEN '[5, 10)' WHEN "
         "amount < 20 THEN '[10, 20)' ELSE '>=20' END AS b, COUNT(id) FROM sales GROUP BY b ORDER BY MIN(amount)"},
        {"CustomDateStopsOfMonths",
         [] {
             // The stops are day numbers as doubles, made from a year and a month number, here the
             // first of March 2023 and the first of January 2024. Row 12, an hour before the
             // second stop, must still fall in the middle range.
             double mar2023 = 0, jan2024 = 0;
             chartHooks->stopFromTimeRecord(std::uint32_t(A::Month), 2023, 3, &mar2023);
             chartHooks->stopFromTimeRecord(std::uint32_t(A::Month), 2024, 1, &jan2024);
             return countBy(dim("d", A::Month, custom({mar2023, jan2024}), true));
         },
         "SELECT CASE WHEN d IS NULL THEN NULL WHEN d < '2023-03' THEN '<2023-03-01' WHEN d < '2024-01' THEN "
         "'[2023-03-01, 2024-01-01)' ELSE '>=2024-01-01' END AS b, COUNT(id) FROM sales GROUP BY b ORDER BY MIN(d)"},
        {"RunningTotalAlongTheAxis",
         [] {
             // The total runs along the years and starts again for each region. The NULL year
             // sorts first, so it counts towards the later ones: East has 3 without a date and 30
             // in 2023, which gives 3 and then 33.
             ChartQuerySpec spec;
             spec.dimensions = {dim("d", A::ExtractYear)};
             spec.series = {dim("region")};
             spec.measures = {measure("amount", A::Sum, "Running", ChartValueOperation::Cumulative)};
             return spec;
         },
         "WITH g AS (SELECT CAST(substr(d, 1, 4) AS INTEGER) AS y, region, SUM(amount) AS s FROM sales GROUP BY y, "
         "region) SELECT y, region, (SELECT SUM(s) FROM g g2 WHERE g2.region IS g.region AND (g2.y <= g.y OR g2.y "
         "IS NULL)) FROM g ORDER BY y, region"},
        {"DifferenceFromPrevious",
         [] {
             // The previous group is the previous month that has rows, not the previous calendar
             // month, so April 2023 is compared with February. April's sum is NULL, which makes
             // its own change and that of May NULL; the cumulated change skips both. It runs NULL,
             // 7, 22.5, 22.5, 22.5 and then 45 in July, after 30 - 7.5.
             ChartQuerySpec spec;
             spec.dimensions = {dim("d", A::Month)};
             spec.measures = {measure("amount", A::Sum, "Sum"),
                              measure("amount", A::Sum, "Change", ChartValueOperation::Subtract),
                              measure("amount", A::Sum, "Since first", ChartValueOperation::SubtractAndCumulative)};
             return spec;
         },
         "WITH g AS (SELECT substr(d, 1, 7) || '-01' AS m, SUM(amount) AS s FROM sales GROUP BY m), l AS (SELECT m, "
         "s, s - LAG(s) OVER (ORDER BY m) AS c FROM g) SELECT m, s, c, SUM(c) OVER (ORDER BY m) FROM l ORDER BY m"},
        {"RowGrandTotalDescending",
         [] {
             // Rows are ordered by the total of their whole region over all products: North 57.5,
             // South 33.5, East 33, NULL 7.5, West -2.5. Within a region the products stay in
             // ascending order.
             ChartQuerySpec spec;
             spec.dimensions = {dim("region")};
             spec.series = {dim("product")};
             spec.measures = {measure("amount", A::Sum, "Sum")};
             spec.sorts = {{ChartSortCategory::RowGrandTotal, "Sum", false}};
             return spec;
         },
         "SELECT region, product, SUM(amount) FROM sales s GROUP BY region, product ORDER BY (SELECT SUM(amount) FROM "
         "sales s2 WHERE s2.region IS s.region) DESC, region, product"},
        {"ColumnGrandTotalAscending",
         [] {
             // Here the total belongs to the series value: B has 18, A has 48.5 and C has 62.5.
             // Ascending order therefore puts all rows of B first, whatever their region, and the
             // region orders the rows inside one product.
             ChartQuerySpec spec;
             spec.dimensions = {dim("region")};
             spec.series = {dim("product")};
             spec.measures = {measure("amount", A::Sum, "Sum")};
             spec.sorts = {{ChartSortCategory::ColumnGrandTotal, "", true}};
             return spec;
         },
         "SELECT region, product, SUM(amount) FROM sales s GROUP BY region, product ORDER BY (SELECT SUM(amount) FROM "
         "sales s2 WHERE s2.product IS s.product), region, product"},
        {"GroupValueOfTheOuterDimension",
         [] {
             // The outer groups are ordered by their own sum over all inner groups: A 36, C 9, B
             // 7. The inner regions keep their ascending order, as the sort names only the
             // product.
             ChartQuerySpec spec;
             spec.dimensions = {dim("product"), dim("region")};
             spec.measures = {measure("qty", A::Sum, "Qty")};
             spec.sorts = {{ChartSortCategory::GroupValue, "product", false}};
             return spec;
         },
         "SELECT product, region, SUM(qty) FROM sales s GROUP BY product, region ORDER BY (SELECT SUM(qty) FROM sales "
         "s2 WHERE s2.product IS s.product) DESC, product, region"},
        {"SortByValueThenTheDimension",
         [] {
             // North and South both count 4, and the NULL region and West both count 1, so the
             // descending sort alone would leave the order open. The dimension breaks the ties:
             // North before South, NULL before West.
             ChartQuerySpec spec = byRegion({measure("id", A::Count, "Count")});
             spec.sorts = {{ChartSortCategory::Default, "Count", false}};
             return spec;
         },
         "SELECT region, COUNT(id) AS c FROM sales GROUP BY region ORDER BY c DESC, region"},
        {"TreemapIsNeverSorted",
         [] {
             // The spec asks for a descending sort by Sum, yet the expected rows are in plain
             // region order. For this chart type the engine has to leave the sort out.
             ChartQuerySpec spec = byRegion({measure("amount", A::Sum, "Sum")});
             spec.chartType = ChartTypeTreemap;
             spec.sorts = {{ChartSortCategory::Default, "Sum", false}};
             return spec;
         },
         "SELECT region, SUM(amount) FROM sales GROUP BY region ORDER BY region"},
    };
    return all;
}

} // namespace

// Adds the parameter to the engine fixture. As a suite of its own it goes through SetUpTestSuite
// and TearDownTestSuite separately from the plain engine tests, with a new folder and table.
class ChartAgainstHandWrittenSql : public ChartDataEngineTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ChartAgainstHandWrittenSql, GivesTheSameRows) { expectSame(GetParam().spec(), GetParam().sql); }

// The generator replaces the default numeric suffix with the entry's name, so a single case can be
// picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Charts, ChartAgainstHandWrittenSql, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST_F(ChartDataEngineTest, DisplayFilterComparesAggregatesAsNumbers)
{
    ChartQuerySpec spec = byRegion({measure("amount", ChartAggregate::Sum, "Sum")});
    // The filter value is a text, and the NULL region's sum of 7.5 shows the difference: as texts
    // \"7.5\" would come after \"20\" and pass, as numbers it does not. North, South and East
    // remain.
    spec.displayFilters = filterList({{FilterCriteriaGreaterThanOrEqual, "Sum", "20"}});
    expectSame(spec, "SELECT region, SUM(amount) FROM sales GROUP BY region HAVING SUM(amount) >= 20 ORDER BY region");
}

TEST_F(ChartDataEngineTest, DisplayFilterOnARangedFieldKeepsTheRangesWhoseSmallestValueMeetsIt)
{
    // A range is judged by the smallest value it holds, as a range of the
    // axis starts there; its number or its label never meets the filter.
    double mar2023 = 0, jan2024 = 0;
    chartHooks->stopFromTimeRecord(std::uint32_t(ChartAggregate::Month), 2023, 3, &mar2023);
    chartHooks->stopFromTimeRecord(std::uint32_t(ChartAggregate::Month), 2024, 1, &jan2024);
    // The bin labels as a hand-written expression. It follows the width of 10 used below and
    // covers just the range of the sample amounts, so a larger or smaller amount in the table
    // would need another branch.
    const std::string amountBins = "CASE WHEN amount IS NULL THEN NULL WHEN amount < 0 THEN '[-10, 0)' WHEN amount < "
                                   "10 THEN '[0, 10)' WHEN amount < 20 THEN '[10, 20)' WHEN amount < 30 THEN '[20, "
                                   "30)' ELSE '[30, 40)' END";
    // The fixed bins keep three groups: their smallest values -2.5, 3 and 10 are at most 10, while
    // 20.5 and 30 are not. With the stops 5 and 20 the middle range drops out although it holds
    // 7.5 and 15, because its smallest value is exactly 5 and the filter asks for more. The date
    // filter keeps only the first range, as the second one's earliest date is 2023-04-01. NULL
    // groups fail each comparison.
    const struct {
        const char *name;
        ChartDimension d;
        Condition condition;
        std::string sql;
    } cases[] = {
        {"fixed bins of a number", dim("amount", ChartAggregate::None, fixed(10)),
         {FilterCriteriaLessThanOrEqual, "amount", "10", DatasetFieldTypeDouble},
         "SELECT " + amountBins + " AS b, COUNT(id) FROM sales GROUP BY b HAVING MIN(amount) <= 10 ORDER BY MIN(amount)"},
        {"custom stops of a number", dim("amount", ChartAggregate::None, custom({5, 20})),
         {FilterCriteriaGreaterThan, "amount", "5", DatasetFieldTypeDouble},
         "SELECT CASE WHEN amount IS NULL THEN NULL WHEN amount < 5 THEN '<5' WHEN amount < 20 THEN '[5, 20)' ELSE "
         "'>=20' END AS b, COUNT(id) FROM sales GROUP BY b HAVING MIN(amount) > 5 ORDER BY MIN(amount)"},
        {"custom stops of a date", dim("d", ChartAggregate::None, custom({mar2023, jan2024}), true),
         {FilterCriteriaLessThanOrEqual, "d", "2023-03-01", DatasetFieldTypeDate},
         "SELECT CASE WHEN d IS NULL THEN NULL WHEN d < '2023-03' THEN '<2023-03-01' WHEN d < '2024-01' THEN "
         "'[2023-03-01, 2024-01-01)' ELSE '>=2024-01-01' END AS b, COUNT(id) FROM sales GROUP BY b HAVING MIN(d) <= "
         "'2023-03-01' ORDER BY MIN(d)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The spec is built twice from the same dimension, once with the filter and once without.
        // The second run shows that the filter removed something; without it, an ignored filter
        // and a wrong expected statement could agree.
        ChartQuerySpec spec = countBy(c.d);
        spec.displayFilters = filterList({c.condition});
        expectSame(spec, c.sql);
        // The filter keeps fewer ranges than the chart has.
        EXPECT_LT(run(spec).rows.size(), run(countBy(c.d)).rows.size());
    }
}

TEST_F(ChartDataEngineTest, ACustomValueOrderPutsItsGroupsFirstInThatOrder)
{
    // The order of a custom sort order field; a value no row has (and one
    // that would be SQL if it were pasted in) changes nothing.
    for (const bool flat : {true, false}) {
        // The value order has to hold in both forms of statement the engine builds: the single
        // SELECT of a plain sum, and the one with window functions that a running total needs.
        ChartQuerySpec spec = byRegion({measure("amount", ChartAggregate::Sum, "Sum",
                                                flat ? ChartValueOperation::None
                                                     : ChartValueOperation::Cumulative)});
        spec.dimensions[0].valueOrder = {"South", "x' OR 1=1 --", "North"};
        const ChartResult result = run(spec);
        ASSERT_TRUE(result.ok) << result.error << "\n" << result.sql;
        std::vector<std::string> regions;
        // Only the first column is collected, since the order is what counts. The listed South and
        // North lead, and the remaining regions follow in the usual order: NULL, East, West. The
        // unknown text adds no group of its own.
        for (const auto &row : result.rows)
            regions.push_back(std::holds_alternative<std::string>(row[0]) ? std::get<std::string>(row[0])
                                                                           : std::string("<null>"));
        EXPECT_EQ(regions, (std::vector<std::string>{"South", "North", "<null>", "East", "West"}))
            << (flat ? "one select" : "with windows") << "\n" << result.sql;
    }
}

TEST_F(ChartDataEngineTest, AReferenceFieldOrdersTheGroupsByItsSmallestValue)
{
    ChartQuerySpec spec = byRegion({measure("amount", ChartAggregate::Sum, "Sum")});
    // The smallest ids are North 1, South 3, NULL 5, East 6 and West 11. That order differs from
    // the ascending one, which would start with NULL, so a dropped reference field would be
    // noticed.
    spec.dimensions[0].orderByField = "src.id";
    expectSame(spec, "SELECT region, SUM(amount) FROM sales GROUP BY region ORDER BY MIN(id), region");
}

TEST_F(ChartDataEngineTest, RunningTotalCountsOnlyTheGroupsTheDisplayFilterKeeps)
{
    ChartQuerySpec spec = byRegion({measure("amount", ChartAggregate::Sum, "Sum"),
                                    measure("amount", ChartAggregate::Sum, "Running", ChartValueOperation::Cumulative)});
    // North's 57.5 is filtered out before the totals are formed: the running values are 7.5, 40.5,
    // 74 and 71.5 for NULL, East, South and West. If the filter came after the window, South would
    // show 131.5, with North still counted in.
    spec.displayFilters = filterList({{FilterCriteriaLessThan, "Sum", "40"}});
    expectSame(spec, "WITH g AS (SELECT region, SUM(amount) AS s FROM sales GROUP BY region HAVING s < 40) SELECT "
                     "region, s, SUM(s) OVER (ORDER BY region) FROM g ORDER BY region");
}

TEST_F(ChartDataEngineTest, DataFilterBindsParametersAsValues)
{
    ChartQuerySpec spec = byRegion({measure("amount", ChartAggregate::Sum, "Sum")});
    // The list is split at the comma into a literal and a parameter, and both conditions must hold
    // for a row. The parameter values are texts, so $Least has to act as the number 4 against the
    // amounts.
    spec.dataFilters = filterList({{FilterCriteriaInList, "src.region", "North, $Region"},
                                   {FilterCriteriaGreaterThan, "src.amount", "$Least"}});
    // A value that would break out of a quoted text must stay a value.
    spec.parameters = {{"$Region", "East' OR 1=1 --"}, {"$Least", "4"}};
    expectSame(spec, "SELECT region, SUM(amount) FROM sales WHERE region IN ('North') AND amount > 4 GROUP BY region "
                     "ORDER BY region");
    // The same filter list is used again with another value, so the parameters are looked up at
    // each run and not fixed when the list is built. East then gives 30, as its 3.0 does not pass
    // the amount condition.
    spec.parameters[0].value = "East";
    expectSame(spec, "SELECT region, SUM(amount) FROM sales WHERE region IN ('North', 'East') AND amount > 4 GROUP BY "
                     "region ORDER BY region");
}

TEST_F(ChartDataEngineTest, FilterOnANameTheChartDoesNotHaveIsAnError)
{
    ChartQuerySpec spec = byRegion({measure("amount", ChartAggregate::Sum, "Sum")});
    // The chart's names are region and Sum. An unknown name must fail and be quoted in the
    // message; skipping the condition would quietly show unfiltered data.
    spec.displayFilters = filterList({{FilterCriteriaEqual, "Total", "1"}});
    const ChartResult result = run(spec);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("\"Total\""), std::string::npos) << result.error;
}

TEST_F(ChartDataEngineTest, NullsGroupFirstAndAggregatesSkipThem)
{
    ChartQuerySpec spec = byRegion({measure("amount", ChartAggregate::Sum, "Sum"),
                                    measure("amount", ChartAggregate::Count, "Count")});
    spec.series = {dim("d", ChartAggregate::ExtractYear)};
    // The three rows each miss something else: row 4 the amount, row 5 the region and row 8 the
    // date. Each forms its own group, so one run covers a NULL key, a NULL series value and a NULL
    // measure.
    const ChartResult result = run(spec, "SELECT * FROM sales WHERE id IN (4, 5, 8)");
    ASSERT_TRUE(result.ok) << result.error;
    const std::vector<std::vector<ChartValue>> want = {
        {std::monostate{}, std::int64_t(2023), 7.5, std::int64_t(1)},
        {std::string("East"), std::monostate{}, 3.0, std::int64_t(1)},
        // A group whose values are all NULL: SUM is NULL, COUNT 0.
        {std::string("South"), std::int64_t(2023), std::monostate{}, std::int64_t(0)},
    };
    EXPECT_TRUE(same(result.rows, want)) << show(result.rows);
    // The columns come in the order dimensions, series, measures: region, year, Sum, Count. Index
    // 1 is therefore the series and index 3 the second measure.
    ASSERT_EQ(result.columns.size(), 4u);
    EXPECT_EQ(result.columns[1].role, ChartColumnRole::Series);
    EXPECT_EQ(result.columns[3].role, ChartColumnRole::Measure);
}

TEST_F(ChartDataEngineTest, EmptySourceGivesAnEmptyTable)
{
    ChartQuerySpec grouped = byRegion({measure("amount", ChartAggregate::Median, "Median")});
    // The chart without dimensions is the delicate one. Plain SQL returns one row with a NULL sum
    // when an aggregate without GROUP BY sees no rows, but the engine has to return none. The
    // columns are still described, so a caller can show an empty table with its headings.
    ChartQuerySpec single;
    single.measures = {measure("amount", ChartAggregate::Sum, "Sum")};
    for (const ChartQuerySpec &spec : {grouped, single}) {
        const ChartResult result = run(spec, "SELECT * FROM sales WHERE 0");
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_TRUE(result.rows.empty()) << show(result.rows);
        EXPECT_FALSE(result.columns.empty());
    }
}

TEST_F(ChartDataEngineTest, FailingSourceGivesItsErrorAndNoRows)
{
    const ChartQuerySpec spec = byRegion({measure("amount", ChartAggregate::Sum, "Sum")});
    // The result is filled by a successful run first and then passed to the failing one. This
    // shows that old rows are cleared on failure, which a new result, as the run helper makes it,
    // could not show.
    ChartResult result = run(spec);
    ASSERT_TRUE(result.ok);
    chartHooks->run(&spec, path.c_str(), "SELECT * FROM no_such_table", &result);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("no_such_table"), std::string::npos) << result.error;
    EXPECT_TRUE(result.rows.empty());
    // A field the source does not have fails the same way.
    const ChartResult missing = run(countBy(dim("colour")));
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("src.colour"), std::string::npos) << missing.error;
}

TEST_F(ChartDataEngineTest, RangesNeedAPositiveWidthOrTwoUniqueStops)
{
    // The last entry holds two stops but only one distinct value, so the check has to count the
    // stops after duplicates are removed. All four specs must end in an error text, not in a chart
    // without ranges.
    for (const ChartRange &range : {fixed(0), fixed(-1), custom({5}), custom({5, 5})}) {
        const ChartResult result = run(countBy(dim("amount", ChartAggregate::None, range)));
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.empty());
    }
}

TEST_F(ChartDataEngineTest, DateStopsFromTextsAndTimeRecordsAgree)
{
    double fromText = 0, fromRecord = 0;
    ASSERT_TRUE(chartHooks->stopFromIsoText("2024-07-01", &fromText));
    // Quarter 3 of 2024 begins on the first of July, the same day as the text above. Both ways
    // must give the same double, or a row at the boundary would change sides depending on how the
    // stop was entered.
    ASSERT_TRUE(chartHooks->stopFromTimeRecord(std::uint32_t(ChartAggregate::Quarter), 2024, 3, &fromRecord));
    EXPECT_DOUBLE_EQ(fromText, fromRecord);
    EXPECT_DOUBLE_EQ(fromText, 2460492.5); // SQLite's julianday('2024-07-01')
    // Julian days begin at noon, so midnight has the fraction .5 and twelve hours more give the
    // whole number 2460493.
    ASSERT_TRUE(chartHooks->stopFromIsoText("2024-07-01T12:00:00", &fromText));
    EXPECT_DOUBLE_EQ(fromText, 2460493.0);
    for (const char *bad : {"", "01/07/2024", "2024-13-01", "2024-07-01 25:00"})
        EXPECT_FALSE(chartHooks->stopFromIsoText(bad, &fromText)) << bad;
    // Month 13 is out of range. The Day call is refused although its number 1 looks valid: the
    // kind itself is not accepted as a time record here.
    EXPECT_FALSE(chartHooks->stopFromTimeRecord(std::uint32_t(ChartAggregate::Month), 2024, 13, &fromRecord));
    EXPECT_FALSE(chartHooks->stopFromTimeRecord(std::uint32_t(ChartAggregate::Day), 2024, 1, &fromRecord));
}

// ---- Charts of a workspace: the stored chart as the engine's question

namespace {

constexpr const char *LinesSql = "SELECT l.quantity, l.unit_price, o.ship_country, o.status "
                                 "FROM order_lines l JOIN orders o ON o.order_id = l.order_id";

// Fixture for charts stored in a workspace: the tests change the workspace through the facade, a
// fetch runs on the data thread, its end is posted, and the finished data is read back through the
// hooks. Expected rows come from the same sample database.
class WorkspaceChartDataTest : public chartstest::ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        chartstest::ChartsWorkspaceTest::SetUp();
        auto function =
            reinterpret_cast<KorChartDataTestHooksFunction>(dlsym(LibkorHandle(), KOR_CHART_DATA_TEST_SYMBOL));
        hooks = function ? function() : nullptr;
        ASSERT_NE(hooks, nullptr);
        // The observer is registered before any chart exists, so no post of a finished fetch can
        // be missed. waitForPost and posts see what it has received.
        kor::notificationCenterAddObserver(center, this, this, "On", "ChartsChartDataFetched", nullptr, nullptr);
        service = newService();
        dataSource = queryDataSource(service, QStringLiteral("Lines"), QString::fromLatin1(LinesSql));
        ASSERT_NE(dataSource, nullptr);
        void *diagram = nullptr;
        ASSERT_TRUE(facade.chartsWorkspaceFormAddChart(service, QStringLiteral("Chart"), dataSource, chart, diagram));
        // A bar chart: ship countries along the axis, quantities as the value.
        ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.ship_country"), 0, 0));
        // The two numbers address a place in the chart: 0, 0 is the first field of the axis and 1,
        // 0 the first value field. Later calls use the same pair to change the aggregate, filter
        // or sort.
        ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field("Q.quantity"), 1, 0));
    }
    // Looks a field up in the fixture's own data source. Charts over another source must call
    // dataSourceField with that source instead.
    void *field(const QString &fullName) { return dataSourceField(service, dataSource, fullName); }
    // A new workspace with a chart of the ship countries, its design not
    // open: the workspace and the chart (nil when it could not be made).
    std::pair<void *, void *> workspaceWithAChart()
    {
        void *made = newService();
        void *source = queryDataSource(made, QStringLiteral("Lines"), QString::fromLatin1(LinesSql));
        void *madeChart = nullptr;
        void *diagram = nullptr;
        if (!source || !facade.chartsWorkspaceFormAddChart(made, QStringLiteral("Chart"), source, madeChart, diagram) ||
            !facade.chartsWorkspaceFormCopyAndInsertMetricChartField(
                made, madeChart, dataSourceField(made, source, QStringLiteral("Q.ship_country")), 0, 0))
            return {made, nullptr};
        return {made, madeChart};
    }
    // The chart's data after the fetch that change starts.
    ChartResult fetched(const std::function<void()> &change)
    {
        // Earlier posts are dropped before the change is made. Otherwise the wait below could be
        // satisfied by an older fetch of the same chart, and the data read would be from before
        // the change.
        forgetPosts();
        change();
        // The checks are EXPECT because ASSERT needs a function returning void. A timeout is
        // reported, yet the function still returns a result, so callers check its size before
        // indexing into rows. An ASSERT inside the change lambda likewise leaves only the lambda.
        EXPECT_TRUE(waitForPost("ChartsChartDataFetched", chart));
        ChartResult result;
        EXPECT_TRUE(hooks->chartData(chart, &result));
        EXPECT_TRUE(result.ok) << result.error;
        return result;
    }
    std::vector<std::vector<ChartValue>> handWritten(const std::string &sql)
    {
        SqliteFile db(samplePath().toStdString());
        return db.typedRows(sql);
    }

    const KorChartDataTestHooks *hooks = nullptr;
    void *service = nullptr;
    void *dataSource = nullptr;
    // The chart that fetched waits for and reads. A test working on another chart assigns it here
    // first; the objects belong to their workspace and are not freed by this fixture.
    void *chart = nullptr;
};

struct AggregateCase {
    ChartAggregate aggregate;
    const char *column; // the aggregate's name in the result
    const char *sql;
};

} // namespace

TEST_F(WorkspaceChartDataTest, OpenedChartGivesTheRowsOfTheHandWrittenGroupBy)
{
    const std::string from = " FROM order_lines l JOIN orders o ON o.order_id = l.order_id "
                             "GROUP BY o.ship_country ORDER BY o.ship_country";
    const AggregateCase cases[] = {
        {ChartAggregate::Sum, "Sum(Q.quantity)", "SUM(l.quantity)"},
        {ChartAggregate::Average, "Average(Q.quantity)", "AVG(l.quantity)"},
        {ChartAggregate::Count, "Count(Q.quantity)", "COUNT(l.quantity)"},
        {ChartAggregate::CountDistinct, "Count Distinct(Q.quantity)", "COUNT(DISTINCT l.quantity)"},
        {ChartAggregate::Min, "Min(Q.quantity)", "MIN(l.quantity)"},
        {ChartAggregate::Max, "Max(Q.quantity)", "MAX(l.quantity)"},
    };
    // Opening the design starts the first fetch. Its result stays in use for the first case if the
    // update below finds nothing to change.
    ChartResult result = fetched([&] { ASSERT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(service, chart)); });
    for (const AggregateCase &c : cases) {
        SCOPED_TRACE(c.column);
        // The first case may be the field's default aggregate: then the
        // update changes nothing and the data fetched on opening stands.
        forgetPosts();
        // The update returns whether it changed anything, and only then is there a fetch to wait
        // for. Waiting without this check would run into the timeout. The cast relies on both
        // enums numbering the aggregates alike.
        if (facade.chartsWorkspaceFormUpdateMetricChartFieldAggregateType(service, chart, 1, 0,
                                                                          TCMChartsAggregateType(c.aggregate))) {
            EXPECT_TRUE(waitForPost("ChartsChartDataFetched", chart));
            EXPECT_TRUE(hooks->chartData(chart, &result));
        }
        ASSERT_EQ(result.columns.size(), 2u);
        EXPECT_EQ(result.columns[0].name, "Q.ship_country");
        EXPECT_EQ(result.columns[1].name, c.column);
        const auto expected = handWritten(std::string("SELECT o.ship_country, ") + c.sql + from);
        // Guards against an empty success: with no rows in the sample tables, the comparison below
        // would pass without testing anything.
        EXPECT_FALSE(expected.empty());
        EXPECT_TRUE(same(result.rows, expected)) << show(result.rows) << "\nexpected\n" << show(expected);
    }
}

// A column of decimals kept as their texts, as the import keeps decimals
// wider than a double in SQLite, is a number field: its sum, average, least
// and greatest are those of the numbers, not of the texts ("9" would be
// greater than "10" and "-1.5" less than "-2").
TEST_F(WorkspaceChartDataTest, DecimalsKeptAsTheirTextsAggregateAsNumbers)
{
    {
        // The inner block ends the writing connection before the data source is made over the new
        // table. Region A tells numbers from texts: as numbers its least and greatest are -2 and
        // 10 and its sum is 15.5. B adds a NULL, and C values far apart in size.
        SqliteFile db(samplePath().toStdString());
        ASSERT_TRUE(db.exec("CREATE TABLE wide_amounts (region TEXT, amount DECIMAL_TEXT(38,10));"
                            "INSERT INTO wide_amounts VALUES ('A', '9'), ('A', '10'), ('A', '-2'), ('A', '-1.5'),"
                            " ('B', '99999999999999.9999'), ('B', '-0.0001'), ('B', NULL),"
                            " ('C', '-9999999999999999999999999999.9999999999'), ('C', '0.0000000001')"));
    }
    void *wide = queryDataSource(service, QStringLiteral("Wide"),
                                 QStringLiteral("SELECT region, amount FROM wide_amounts"));
    ASSERT_NE(wide, nullptr);
    void *wideChart = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddChart(service, QStringLiteral("Wide chart"), wide, wideChart, diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(
        service, wideChart, dataSourceField(service, wide, QStringLiteral("Q.region")), 0, 0));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(
        service, wideChart, dataSourceField(service, wide, QStringLiteral("Q.amount")), 1, 0));
    const AggregateCase cases[] = {
        {ChartAggregate::Sum, "Sum(Q.amount)", "SUM(CAST(amount AS REAL))"},
        {ChartAggregate::Average, "Average(Q.amount)", "AVG(CAST(amount AS REAL))"},
        {ChartAggregate::Min, "Min(Q.amount)", "MIN(CAST(amount AS REAL))"},
        {ChartAggregate::Max, "Max(Q.amount)", "MAX(CAST(amount AS REAL))"},
    };
    // fetched waits for and reads the member chart, so it is pointed at the new chart before the
    // first call. Without this the wait would be for the fixture's own chart, whose design is not
    // open.
    chart = wideChart;
    // A number field's aggregate is its sum to begin with.
    ChartResult result = fetched([&] { ASSERT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(service, wideChart)); });
    for (const AggregateCase &c : cases) {
        SCOPED_TRACE(c.column);
        // Sum is already set, so updating to it would start no fetch and the wait would time out.
        // That case uses the data from opening; each of the others causes one fetch.
        if (c.aggregate != ChartAggregate::Sum)
            result = fetched([&] {
                EXPECT_TRUE(facade.chartsWorkspaceFormUpdateMetricChartFieldAggregateType(
                    service, wideChart, 1, 0, TCMChartsAggregateType(c.aggregate)));
            });
        ASSERT_EQ(result.columns.size(), 2u);
        EXPECT_EQ(result.columns[1].name, c.column);
        const auto expected = handWritten(std::string("SELECT region, ") + c.sql +
                                          " FROM wide_amounts GROUP BY region ORDER BY region");
        ASSERT_EQ(expected.size(), 3u);
        EXPECT_TRUE(same(result.rows, expected)) << show(result.rows) << "\nexpected\n" << show(expected);
    }
}

// Grouped by such a column, a chart's groups are its numbers: they come in
// the order of the numbers, and its data filter, a sort by the group and a
// display filter on it compare them as numbers.
TEST_F(WorkspaceChartDataTest, DecimalsKeptAsTheirTextsGroupFilterAndRangeAsNumbers)
{
    // The number under which readObject finds a chart's data filter list.
    constexpr qint32 ChartDataFilters = 11;
    {
        SqliteFile db(samplePath().toStdString());
        // Each key has a single row, so the group's value, the sum of id, names the row it came
        // from. By number the keys run -10, -2, 9, 10, 100, which is ids 5, 3, 1, 2, 4; sorted as
        // texts they would give 5, 3, 2, 4, 1.
        ASSERT_TRUE(db.exec("CREATE TABLE wide_keys (id INTEGER, amount DECIMAL_TEXT(38,20));"
                            "INSERT INTO wide_keys VALUES (1, '9.00000000000000001'), (2, '10.00000000000000001'),"
                            " (3, '-2.00000000000000001'), (4, '100.00000000000000001'), (5, '-10.00000000000000001')"));
    }
    void *wide = queryDataSource(service, QStringLiteral("Wide"), QStringLiteral("SELECT id, amount FROM wide_keys"));
    ASSERT_NE(wide, nullptr);
    void *diagram = nullptr;
    chart = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddChart(service, QStringLiteral("Wide keys"), wide, chart, diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(
        service, chart, dataSourceField(service, wide, QStringLiteral("Q.amount")), 0, 0));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(
        service, chart, dataSourceField(service, wide, QStringLiteral("Q.id")), 1, 0));
    // Reduces a result to the ids in its last column. A cell that is not a number gives -1, which
    // no row has, so it shows up as a mismatch and does not shift the list.
    const auto ids = [](const ChartResult &result) {
        std::vector<double> out;
        for (const auto &row : result.rows) {
            double id = -1;
            if (const auto *i = std::get_if<std::int64_t>(&row.back()))
                id = double(*i);
            else if (const auto *d = std::get_if<double>(&row.back()))
                id = *d;
            out.push_back(id);
        }
        return out;
    };
    ChartResult result = fetched([&] { ASSERT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(service, chart)); });
    EXPECT_EQ(ids(result), (std::vector<double>{5, 3, 1, 2, 4})) << show(result.rows);

    // A data filter on the field, as the designer writes it, then applied.
    void *filter = nullptr;
    {
        // The new filter is inserted under the list's write access, which is ended before the
        // filter's own properties are written one by one. Nothing is fetched until the changes are
        // applied.
        void *accessor = facade.beginReadWriteAccess(readObject(chart, ChartDataFilters));
        filter = kor::objectInsertNewObject(facade.FCCHandle, accessor, 0, Filter, 0);
        facade.endAccess(accessor);
    }
    ASSERT_NE(filter, nullptr);
    writeString(filter, FilterPropertyFieldName, "Q.amount");
    writeInt(filter, FilterPropertyCriteria, FilterCriteriaGreaterThan);
    writeInt(filter, FilterPropertyFieldType, DatasetFieldTypeDouble);
    writeInt(filter, FilterPropertyValueType, fvtNumber);
    writeBool(filter, FilterPropertyEnable, true);
    // Compared as texts, \"10...\" and \"100...\" come before \"5.0\" and only the key 9 would
    // remain. As numbers 9, 10 and 100 pass, which is ids 1, 2 and 4 in ascending order.
    writeString(filter, FilterPropertyValue1, "5.0");
    result = fetched([&] { ASSERT_TRUE(facade.chartsWorkspaceFormApplyChanges(service, chart)); });
    EXPECT_EQ(ids(result), (std::vector<double>{1, 2, 4})) << show(result.rows);
    // Sorted descending by the group's own values.
    result = fetched([&] {
        // The steps build on each other: the data filter stays, so the sort sees only the three
        // groups it left and reverses them.
        facade.chartsWorkspaceFormQuickSortMetricChartField(service, chart, 0, 0, false, ChartsSortCategoryDefault);
    });
    EXPECT_EQ(ids(result), (std::vector<double>{4, 2, 1})) << show(result.rows);
    // A display filter on the group: at most 50.
    result = fetched([&] {
        // The key 100 drops out, and 10 and 9 keep the descending order of the step before. As a
        // text, \"9...\" would be greater than \"50\" and be lost.
        facade.chartsWorkspaceFormQuickFilterMetricChartField(service, chart, 0, 0, 4, QStringLiteral("50"));
    });
    EXPECT_EQ(ids(result), (std::vector<double>{2, 1})) << show(result.rows);
}

TEST_F(WorkspaceChartDataTest, QuickFilterAndSortAreTheHavingAndOrderOfTheData)
{
    ASSERT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(service, chart));
    ASSERT_TRUE(waitForPost("ChartsChartDataFetched", chart));
    // The field object is taken once, before the changes, and asked for its filter and sort state
    // after them and again after the undos.
    void *quantity = facade.chartsWorkspaceFormObtainMetricChartField(service, chart, 1, 0);

    // The data of this step is not needed, but its fetch is waited for. Otherwise the wait of the
    // sort could be ended by the filter's post and read data that is not sorted yet.
    fetched([&] {
        facade.chartsWorkspaceFormQuickFilterMetricChartField(service, chart, 1, 0, 6, QStringLiteral("100"));
    });
    EXPECT_TRUE(facade.chartsWorkspaceFormObtainMetricChartFieldIsFiltered(service, chart, quantity));
    const ChartResult result = fetched([&] {
        facade.chartsWorkspaceFormQuickSortMetricChartField(service, chart, 1, 0, false, ChartsSortCategoryDefault);
    });
    TCMTableColumnSortType sortType = cstDefault;
    EXPECT_TRUE(facade.chartsWorkspaceFormObtainMetricChartFieldSortType(service, chart, quantity, sortType));
    EXPECT_EQ(sortType, cstDescending);
    const auto expected = handWritten("SELECT o.ship_country, SUM(l.quantity) AS s FROM order_lines l JOIN orders o "
                                      "ON o.order_id = l.order_id GROUP BY o.ship_country HAVING s >= 100 "
                                      "ORDER BY s DESC, o.ship_country");
    EXPECT_TRUE(same(result.rows, expected)) << show(result.rows) << "\nexpected\n" << show(expected);

    // Each is one step: undone, the chart is neither filtered nor sorted.
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service));
    EXPECT_FALSE(facade.chartsWorkspaceFormObtainMetricChartFieldIsFiltered(service, chart, quantity));
    EXPECT_FALSE(facade.chartsWorkspaceFormObtainMetricChartFieldSortType(service, chart, quantity, sortType));
}

TEST_F(WorkspaceChartDataTest, ChartCriteriaWaitAsPendingChangesAndTheirStepsRefetch)
{
    constexpr qint32 ChartDataFilters = 11;
    // The unfiltered data serves as the reference: its row count must come back after the undo,
    // and its first country is the filter value. More than one row is required, or the filter
    // would have nothing to remove.
    const ChartResult all = fetched([&] { ASSERT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(service, chart)); });
    ASSERT_GT(all.rows.size(), 1u);
    const std::string country = std::get<std::string>(all.rows[0][0]);
    void *filters = readObject(chart, ChartDataFilters);
    ASSERT_NE(filters, nullptr);
    // The designer edits the list in place; nothing is fetched until it is applied.
    auto addFilter = [&] {
        ASSERT_NE(appendCondition(filters, "Q.ship_country", FilterCriteriaIs, country), nullptr);
    };
    addFilter();
    EXPECT_TRUE(facade.chartsWorkspaceFormHasPendingChangesToApply(service, chart));
    EXPECT_TRUE(facade.chartsWorkspaceFormHasPendingChangesToDiscard(service, chart));
    // Discarding returns the list to its last applied state, which is empty here. The same list
    // pointer is used again for the next addFilter, so discarding must change the list in place
    // and not replace it.
    EXPECT_TRUE(facade.chartsWorkspaceFormDiscardPendingChanges(service, chart));
    EXPECT_FALSE(facade.chartsWorkspaceFormHasPendingChangesToApply(service, chart));
    EXPECT_TRUE(list(filters, FiltersPropertyFilters).empty());

    addFilter();
    ChartResult result = fetched([&] { ASSERT_TRUE(facade.chartsWorkspaceFormApplyChanges(service, chart)); });
    EXPECT_FALSE(facade.chartsWorkspaceFormHasPendingChangesToApply(service, chart));
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0][0], ChartValue(country));

    // Undo and redo of an applied criterion change what the chart shows, so each has to start a
    // fetch by itself; without one, fetched would report a timeout.
    result = fetched([&] { ASSERT_TRUE(facade.chartsWorkspaceFormUndo(service)); });
    EXPECT_EQ(result.rows.size(), all.rows.size());
    result = fetched([&] { ASSERT_TRUE(facade.chartsWorkspaceFormRedo(service)); });
    EXPECT_EQ(result.rows.size(), 1u);
}

TEST_F(WorkspaceChartDataTest, AppliedCriteriaOfASavedWorkspaceReopenWithoutPendingChanges)
{
    constexpr qint32 ChartDataFilters = 11;
    const QString path = documents.filePath(QStringLiteral("criteria.zbi"));
    // A minimal workspace file is written and opened first, so the later save has a file to write
    // to.
    writeFile(path, R"({"format": "Zelmora BI workspace", "formatVersion": 1})");
    void *saving = newService();
    ASSERT_TRUE(openFile(saving, path));
    void *lines = queryDataSource(saving, QStringLiteral("Lines"), QString::fromLatin1(LinesSql));
    ASSERT_NE(lines, nullptr);
    void *saved = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddChart(saving, QStringLiteral("Chart"), lines, saved, diagram));
    void *filters = readObject(saved, ChartDataFilters);
    ASSERT_NE(filters, nullptr);
    void *accessor = facade.beginReadWriteAccess(filters);
    void *filter = kor::objectInsertNewObject(facade.FCCHandle, accessor, 0, Filter, 0);
    facade.endAccess(accessor);
    ASSERT_NE(filter, nullptr);
    writeString(filter, FilterPropertyFieldName, "Q.ship_country");
    writeInt(filter, FilterPropertyCriteria, FilterCriteriaIs);
    writeInt(filter, FilterPropertyValueType, fvtString);
    writeBool(filter, FilterPropertyEnable, true);
    writeString(filter, FilterPropertyValue1, "Germany");
    ASSERT_TRUE(facade.chartsWorkspaceFormApplyChanges(saving, saved));
    // Applying must clear the pending state before the save. What is tested after reopening is the
    // file's content, not an edit that was still waiting.
    ASSERT_FALSE(facade.chartsWorkspaceFormHasPendingChangesToApply(saving, saved));
    ASSERT_EQ(facade.designFormSave(saving, false), 0);

    // The file holds the applied list: reopened, nothing waits to be applied.
    void *reopened = newService();
    // The file is read by a second service, so the chart found there comes from the saved text and
    // not from objects still in memory.
    ASSERT_TRUE(openFile(reopened, path));
    void *again = facade.chartsWorkspaceFormObtainChart(reopened, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(list(readObject(again, ChartDataFilters), FiltersPropertyFilters).size(), 1u);
    EXPECT_FALSE(facade.chartsWorkspaceFormHasPendingChangesToApply(reopened, again));
    EXPECT_FALSE(facade.chartsWorkspaceFormHasPendingChangesToDiscard(reopened, again));
    // An edit after opening still waits, and discarding it goes back to the file's list.
    writeBool(list(readObject(again, ChartDataFilters), FiltersPropertyFilters).front(), FilterPropertyEnable, false);
    // The edit only switches the filter off, so the list still has one entry. The size check after
    // the discard shows that the entry was kept; that the edit itself was taken back is seen from
    // the pending state being false again.
    EXPECT_TRUE(facade.chartsWorkspaceFormHasPendingChangesToApply(reopened, again));
    ASSERT_TRUE(facade.chartsWorkspaceFormDiscardPendingChanges(reopened, again));
    EXPECT_EQ(list(readObject(again, ChartDataFilters), FiltersPropertyFilters).size(), 1u);
    EXPECT_FALSE(facade.chartsWorkspaceFormHasPendingChangesToApply(reopened, again));
}

// An edit of the data source's own filter waits like the chart's: the chart
// and the data source's rows read the filter as last applied, also when they
// are fetched again, until the data source's edits are applied. The waiting
// edit makes the workspace one to save before it closes.
TEST_F(WorkspaceChartDataTest, AChartFollowsItsDataSourcesFilterOnceTheEditIsApplied)
{
    // The number under which readObject finds a data source's own filter list; a chart's list has
    // another one.
    constexpr qint32 DataSourceFilters = 3;
    const ChartResult all = fetched([&] { ASSERT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(service, chart)); });
    ASSERT_GT(all.rows.size(), 1u);
    const std::string country = std::get<std::string>(all.rows[0][0]);
    ASSERT_NE(appendCondition(readObject(dataSource, DataSourceFilters), "Q.ship_country", FilterCriteriaIs, country),
              nullptr);
    // Saving the filters records the edit but does not apply it, as the check after it shows: the
    // data source still has changes waiting.
    facade.chartsWorkspaceFormDataSourceSaveFilters(service, dataSource);
    EXPECT_TRUE(facade.chartsWorkspaceFormHasPendingChangesToApply(service, dataSource));
    bool needSave = false, canClose = false;
    facade.chartsWorkspaceFormPrepareClose(service, needSave, canClose);
    EXPECT_TRUE(needSave) << "closing without saving would lose the waiting edit";

    // The refresh really runs a new fetch, and its row count must equal the unfiltered one. This
    // rules out that the chart only looks unchanged because nothing was read again.
    ChartResult result = fetched([&] { ASSERT_TRUE(facade.chartsWorkspaceFormRefreshData(service, chart)); });
    EXPECT_EQ(result.rows.size(), all.rows.size()) << "the chart reads the filter as applied";

    // The changes are applied to the data source, yet the wait is for the chart: applying has to
    // refetch the open charts built on that source.
    result = fetched([&] { ASSERT_TRUE(facade.chartsWorkspaceFormApplyChanges(service, dataSource)); });
    EXPECT_FALSE(facade.chartsWorkspaceFormHasPendingChangesToApply(service, dataSource));
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0][0], ChartValue(country));
}

TEST_F(WorkspaceChartDataTest, RefreshOfTheChartOrOfEverythingRefetchesAnOpenChart)
{
    ASSERT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(service, chart));
    ASSERT_TRUE(waitForPost("ChartsChartDataFetched", chart));
    // A null object asks for a refresh of the whole workspace. The cast is needed because the
    // braced list must have a single element type, and a bare nullptr has its own.
    for (void *object : {chart, static_cast<void *>(nullptr)}) {
        SCOPED_TRACE(object ? "the chart" : "everything");
        forgetPosts();
        ASSERT_TRUE(facade.chartsWorkspaceFormRefreshData(service, object));
        EXPECT_TRUE(waitForPost("ChartsChartDataFetched", chart));
    }
}
// Fetches still queued or running when their workspace closes read the
// workspace's objects to their end: the workspace goes after them.
TEST_F(WorkspaceChartDataTest, AWorkspaceClosedWhileItsChartsAreFetchedGoesAfterTheFetches)
{
    // The outcome depends on where the data thread stands when the workspace goes, so the sequence
    // is repeated to meet different moments. Each round queues the opening fetch and three
    // refreshes and closes at once without waiting.
    for (int round = 0; round < 20; ++round) {
        const auto [closing, closingChart] = workspaceWithAChart();
        ASSERT_NE(closingChart, nullptr);
        ASSERT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(closing, closingChart));
        for (int refresh = 0; refresh < 3; ++refresh)
            facade.chartsWorkspaceFormRefreshData(closing, closingChart);
        facade.closeFormService(closing);
        facade.deleteFormService(closing);
        // The closing service was the last one made, so it is the last entry of the list. It must
        // be taken out because the list may not keep a deleted service.
        services.pop_back();
    }
    // The data thread runs its work in order: this fetch comes after all of the above.
    const ChartResult result = fetched([&] { facade.chartsWorkspaceFormOpenChartDesign(service, chart); });
    EXPECT_FALSE(result.rows.empty());
}

// A fetch that comes to its turn after the program deleted its workspace
// neither runs into the workspace's diagrams nor posts for its chart: there
// is no window left to tell.
TEST_F(WorkspaceChartDataTest, AFetchOfAWorkspaceDeletedBeforeItsTurnPostsNothing)
{
    const auto [closing, closingChart] = workspaceWithAChart();
    ASSERT_NE(closingChart, nullptr);
    // A chart over a long count keeps the data thread busy while the
    // workspace goes; the closing chart's fetch waits behind it.
    void *counting = queryDataSource(
        service, QStringLiteral("Count"),
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
                       "SELECT i % 3 AS k, i FROM n"));
    ASSERT_NE(counting, nullptr);
    void *slowChart = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddChart(service, QStringLiteral("Count"), counting, slowChart, diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(
        service, slowChart, dataSourceField(service, counting, QStringLiteral("Q.k")), 0, 0));
    ASSERT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(
        service, slowChart, dataSourceField(service, counting, QStringLiteral("Q.i")), 1, 0));
    // Posts are dropped once, before the three charts are opened, and not between them. The order
    // of opening is the order of the fetches: the slow chart, the closing one, then the fixture's
    // own.
    forgetPosts();
    ASSERT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(service, slowChart));
    ASSERT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(closing, closingChart));
    // The data thread runs its work in order: this chart's fetch comes after the closing chart's.
    ASSERT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(service, chart));
    facade.closeFormService(closing);
    facade.deleteFormService(closing);
    services.pop_back();

    ASSERT_TRUE(waitForPost("ChartsChartDataFetched", slowChart));
    // Once the last chart's post has arrived, the closing chart's turn has passed as well. Only
    // then does the absence of its post mean something; looked for earlier, it could simply not
    // have come yet.
    ASSERT_TRUE(waitForPost("ChartsChartDataFetched", chart));
    // The deleted chart's address is only compared with the posts' subjects and never read
    // through.
    for (const chartstest::Posted &post : posts())
        EXPECT_FALSE(post.name == "ChartsChartDataFetched" && post.subject == closingChart);
}

// The SELECTs of a statement, counted by the word.
int selectsIn(const std::string &sql)
{
    // The search resumes one character after each hit, so nested SELECTs are found too. It matches
    // capitals anywhere in the text, so the sources used with it must write the word in capitals,
    // and a filter value containing it would be counted.
    int count = 0;
    for (std::size_t at = sql.find("SELECT"); at != std::string::npos; at = sql.find("SELECT", at + 1))
        ++count;
    return count;
}

// A chart that only groups and aggregates is one SELECT over its source's
// query, which SQLite runs as one scan of the table: no step of it is a
// materialized or co-routine subquery.
TEST_F(ChartDataEngineTest, APlainChartRunsAsOneScanOfItsTable)
{
    // Reuses the Case type for its name and spec. The statement is left empty, as the plan is
    // examined here and not the rows, and the names may contain spaces because they do not become
    // test names.
    const Case cases[] = {
        {"sum by month",
         [] {
             ChartQuerySpec spec = byRegion({measure("amount", ChartAggregate::Sum, "Sum")});
             spec.dimensions = {dim("d", ChartAggregate::Month, std::nullopt, true)};
             return spec;
         },
         {}},
        {"two keys, distinct count, sorted by the value",
         [] {
             ChartQuerySpec spec = byRegion({measure("product", ChartAggregate::CountDistinct, "Products")});
             spec.series = {dim("d", ChartAggregate::ExtractYear)};
             spec.sorts = {{ChartSortCategory::Default, "Products", false}};
             return spec;
         },
         {}},
        {"no key",
         [] {
             ChartQuerySpec spec;
             spec.measures = {measure("amount", ChartAggregate::Average, "Average")};
             return spec;
         },
         {}},
    };
    for (const Case &c : cases) {
        const ChartResult result = run(c.spec());
        ASSERT_TRUE(result.ok) << c.name << ": " << result.error;
        // SQLite describes the plan with one row per step and the readable text in the last
        // column. The engine's own statement is explained, so the check covers what really runs.
        const auto plan = expected("EXPLAIN QUERY PLAN " + result.sql);
        int scans = 0;
        for (const auto &step : plan) {
            const std::string detail = std::get<std::string>(step.back());
            EXPECT_EQ(detail.find("CO-ROUTINE"), std::string::npos) << c.name << ": " << detail << "\n" << result.sql;
            EXPECT_EQ(detail.find("MATERIALIZE"), std::string::npos) << c.name << ": " << detail << "\n" << result.sql;
            // Adds 1 when the step's text begins with SCAN. Other steps, such as the temporary
            // tree for a grouping or sort, are allowed and not counted.
            scans += detail.rfind("SCAN", 0) == 0;
        }
        EXPECT_EQ(scans, 1) << c.name << "\n" << show(plan) << result.sql;
        EXPECT_EQ(selectsIn(result.sql), 2) << c.name << ": the source's SELECT and the chart's\n" << result.sql;
    }
    // With a data filter as well: it becomes the scan's WHERE.
    ChartQuerySpec filtered = byRegion({measure("amount", ChartAggregate::Sum, "Sum")});
    filtered.dataFilters = filterList({{FilterCriteriaGreaterThan, "src.amount", "4"}});
    const ChartResult result = run(filtered);
    ASSERT_TRUE(result.ok) << result.error;
    // Here the plan is searched as one text, since it is enough that neither word appears
    // anywhere. The count of two SELECTs shows that the filter did not add a level around the
    // source.
    const std::string plan = show(expected("EXPLAIN QUERY PLAN " + result.sql));
    EXPECT_EQ(plan.find("CO-ROUTINE"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("MATERIALIZE"), std::string::npos) << plan;
    EXPECT_EQ(selectsIn(result.sql), 2) << result.sql;
}

// A data filter that names the fields as the data source's rows do (a
// custom expression), or a field that is not in the data source, reads the
// rows through their own statement: the filter keeps working, and the
// missing field fails as it always did.
TEST_F(ChartDataEngineTest, ADataFilterTheTablesCannotTakeReadsTheRowsStatement)
{
    ChartQuerySpec custom = byRegion({measure("amount", ChartAggregate::Sum, "Sum")});
    // The expression uses \"src.amount\" as one quoted column name, which exists in the rows as
    // the data source gives them but not in the sales table. It can therefore be evaluated only
    // outside a statement that renames the columns.
    custom.dataFilters = filterList({{FilterCriteriaCustomExpression, "", "\"src.amount\" > 4"}});
    expectSame(custom, "SELECT region, SUM(amount) FROM sales WHERE amount > 4 GROUP BY region ORDER BY region");
    // The rows alone would not tell which way was taken. More than two SELECTs show that the rows'
    // statement was put in between.
    EXPECT_GT(selectsIn(run(custom).sql), 2);

    ChartQuerySpec missing = byRegion({measure("amount", ChartAggregate::Sum, "Sum")});
    // The table has no price column, so the condition cannot be met by either way of reading. It
    // must end as an error and not be dropped.
    missing.dataFilters = filterList({{FilterCriteriaGreaterThan, "src.price", "4"}});
    const ChartResult result = run(missing);
    EXPECT_FALSE(result.ok) << result.sql;
}
