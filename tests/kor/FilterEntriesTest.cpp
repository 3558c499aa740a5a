// Filter lists inside libkor through its entries: the SQL condition a list
// becomes (identifiers quoted, values bound, never pasted), the texts of
// relative dates and the presets behind them, and temporary lists.
#include "libkor.h"

#include "KorAbi.h"
#include "KorInterface.h"
#include "RuntimeLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace libkorInterface;

// Copies a text the library handed out and frees it with the library's own routine, so each
// returned pointer must pass through here once and not be used afterwards. A null pointer becomes
// "<nil>", which lets a test tell "no text was set" from an empty text.
std::string takeText(char *text)
{
    std::string value = text ? text : "<nil>";
    kor::stringFree(text);
    return value;
}

// One condition as the test writes it.
struct Cond {
    // The cases fill these fields by position, so reordering them or inserting one in the middle
    // would silently shift values in the tables below.
    std::int32_t criteria;
    std::string field;
    std::string value1;
    std::string value2 = {};
    // Decides how the value is bound: "1000" as a string field gives "text:1000", as an int field
    // "integer:1000" under a numeric cast.
    std::uint32_t fieldType = DatasetFieldTypeString;
    // Joins this condition to the next enabled one, not to the one before it. The operator of the
    // last condition in a list is not written out.
    std::uint32_t op = foAnd;
    bool enable = true;
    bool negate = false;
    std::vector<Cond> children = {};
};

// Gives each test a fresh context and an empty filter list in it, while the library itself is
// loaded once for the whole suite. Tests add conditions with write() and read back the finished
// clause with where().
class FilterEntriesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        // The entries can be called only once the library is loaded. A fatal failure here makes
        // GoogleTest skip the test body.
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        context = kor::contextCreate(KorInterfaceVersion);
        filters = kor::createInstanceForLoadingExistingFilterSort(context, Filters);
        ASSERT_NE(filters, nullptr);
    }
    void TearDown() override
    {
        // The list was created in this context, so it is released first, while the context still
        // exists.
        kor::freeFilterSortInstance(context, filters);
        kor::contextDestroy(context);
    }

    // Appends one condition to the given list property of owner, then its children below it. The
    // owner is the filter list at the top level and the parent condition in the recursion, which
    // is why the list property is passed in as well.
    void write(void *owner, std::int32_t list, const Cond &c)
    {
        void *scope = kor::beginReadWriteAccess(context, owner);
        void *filter = kor::objectInsertNewObject(context, scope, list, Filter, -1);
        // The owner's scope is closed before one is opened on the new condition, so only one write
        // scope is open at a time.
        kor::endAccess(context, scope);
        scope = kor::beginReadWriteAccess(context, filter);
        kor::objectWriteInt(scope, FilterPropertyCriteria, c.criteria, -1);
        kor::objectWriteString(scope, FilterPropertyFieldName, c.field.c_str(), -1);
        kor::objectWriteString(scope, FilterPropertyValue1, c.value1.c_str(), -1);
        kor::objectWriteString(scope, FilterPropertyValue2, c.value2.c_str(), -1);
        kor::objectWriteInt(scope, FilterPropertyFieldType, std::int32_t(c.fieldType), -1);
        kor::objectWriteInt(scope, FilterPropertyOperator, std::int32_t(c.op), -1);
        kor::objectWriteBool(scope, FilterPropertyEnable, c.enable, -1);
        kor::objectWriteBool(scope, FilterPropertyNegate, c.negate, -1);
        kor::endAccess(context, scope);
        // Children are written after the condition's own scope has ended, because each recursive
        // call opens a scope on this same condition to insert into it.
        for (const Cond &child : c.children)
            write(filter, FilterPropertyChildFilters, child);
    }

    // Everything one call for a clause gives back, copied into plain C++ values so that nothing of
    // the library's has to be released by the tests.
    struct Where {
        bool ok = false;
        std::string sql;
        std::vector<std::string> parameters; // "type:value"
        std::string error;
    };

    // Asks for the clause in the dialect of connType and gathers all its outputs. It can be called
    // repeatedly on the same list, as the test that goes through the database systems does.
    Where where(std::uint32_t connType = ccSQLITE)
    {
        Where result;
        // The outputs start as null, so one the library leaves unset reads as "<nil>" or, for the
        // list, as no parameters.
        char *sql = nullptr;
        char *error = nullptr;
        void *list = nullptr;
        result.ok = kor::filtersObtainWhereClause(context, filters, connType, &sql, &list, &error) != 0;
        result.sql = takeText(sql);
        result.error = takeText(error);
        if (list) {
            // Each parameter is a map with a "type" and a "value" entry. Both are fetched as texts
            // and joined, so an integer 5 is compared as "integer:5".
            for (std::int64_t i = 0; i < kor::variantListSize(context, list); ++i) {
                void *variant = kor::variantListGet(context, list, i);
                void *map = kor::variantAsMap(context, variant);
                char *type = nullptr;
                kor::variantAsString(context, kor::variantMapGet(context, map, "type"), &type);
                char *value = nullptr;
                kor::variantAsString(context, kor::variantMapGet(context, map, "value"), &value);
                result.parameters.push_back(takeText(type) + ":" + takeText(value));
            }
            // Deleted only after the loop, since the variants and maps read above were obtained
            // through this list.
            kor::variantListDelete(context, list);
        }
        return result;
    }

    void *context = nullptr;
    void *filters = nullptr;
};

struct WhereCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *name;
    std::vector<Cond> conditions;
    std::string sql;
    // In the order of the question marks in sql, because binding is by position.
    std::vector<std::string> parameters;
};

class WhereClauseCases : public FilterEntriesTest, public ::testing::WithParamInterface<WhereCase> {};

// Writes the conditions in table order and compares the whole clause, so spacing and parentheses
// count as well. With no conditions the call must still succeed and give an empty clause, not a
// null one.
TEST_P(WhereClauseCases, FieldsAreQuotedAndValuesBound)
{
    for (const Cond &c : GetParam().conditions)
        write(filters, FiltersPropertyFilters, c);
    const Where result = where();
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.sql, GetParam().sql);
    EXPECT_EQ(result.parameters, GetParam().parameters);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, WhereClauseCases,
    ::testing::Values(
        WhereCase{"Empty", {}, "", {}},
        WhereCase{"QuoteInFieldAndValue",
                  {{FilterCriteriaIs, "o\"dd name", "O'Brien; DROP TABLE t"}},
                  "(\"o\"\"dd name\" = ?)",
                  {"text:O'Brien; DROP TABLE t"}},
        WhereCase{"IntegerBoundAsNumber", {{FilterCriteriaGreaterThan, "qty", "1000", "", DatasetFieldTypeInt}},
                  "(\"qty\" > CAST(? AS NUMERIC))", {"integer:1000"}},
        WhereCase{"RealBoundAsNumber", {{FilterCriteriaLessThan, "price", "2.5", "", DatasetFieldTypeDouble}},
                  "(\"price\" < CAST(? AS NUMERIC))", {"real:2.5"}},
        WhereCase{"ContainsEscapesPatternCharacters", {{FilterCriteriaContains, "note", "50%_off\\"}},
                  "(\"note\" LIKE ? ESCAPE '\\')", {"text:%50\\%\\_off\\\\%"}},
        WhereCase{"ListWithQuotedComma",
                  {{FilterCriteriaInList, "city", "Paris, 'Washington, D.C.', Rome"}},
                  "(\"city\" IN (?, ?, ?))",
                  {"text:Paris", "text:Washington, D.C.", "text:Rome"}},
        WhereCase{"ListEndingInAQuotedComma",
                  {{FilterCriteriaInList, "city", "Rome, \"Washington, D.C.\""}},
                  "(\"city\" IN (?, ?))",
                  {"text:Rome", "text:Washington, D.C."}},
        WhereCase{"NullTestsTakeNoValue", {{FilterCriteriaIsNull, "a", "ignored"}, {FilterCriteriaIsNotNull, "b", ""}},
                  "(\"a\" IS NULL) AND (\"b\" IS NOT NULL)", {}},
        WhereCase{"OperatorsDisabledAndNegated",
                  {{FilterCriteriaIs, "a", "1", "", DatasetFieldTypeString, foOr},
                   {FilterCriteriaIs, "skipped", "x", "", DatasetFieldTypeString, foAnd, false},
                   {FilterCriteriaIs, "b", "2", "", DatasetFieldTypeString, foAnd, true, true}},
                  "(\"a\" = ?) OR NOT (\"b\" = ?)",
                  {"text:1", "text:2"}},
        WhereCase{"NestedGroups",
                  {{FilterCriteriaGroup, "", "", "", DatasetFieldTypeDefault, foAnd, true, true,
                    {{FilterCriteriaIs, "a", "x", "", DatasetFieldTypeString, foOr},
                     {FilterCriteriaGroup, "", "", "", DatasetFieldTypeDefault, foAnd, true, false,
                      {{FilterCriteriaBetween, "n", "1", "5", DatasetFieldTypeInt}}}}},
                   {FilterCriteriaGroup, "", "", "", DatasetFieldTypeDefault, foAnd, true, false, {}}},
                  "NOT ((\"a\" = ?) OR ((\"n\" BETWEEN CAST(? AS NUMERIC) AND CAST(? AS NUMERIC))))",
                  {"text:x", "integer:1", "integer:5"}},
        WhereCase{"CustomExpressionIsTakenAsItStands", {{FilterCriteriaCustomExpression, "", "qty * 2 > 10"}},
                  "(qty * 2 > 10)", {}}),
    [](const auto &info) { return std::string(info.param.name); });

// A value that does not parse as its field type must fail the whole call. The error has to quote
// the value, here "many", so that the user can find it, and no parameters may come back with a
// refusal.
TEST_F(FilterEntriesTest, WhatCannotBecomeSqlIsRefusedWithAReason)
{
    write(filters, FiltersPropertyFilters, {FilterCriteriaEqual, "qty", "many", "", DatasetFieldTypeInt});
    Where result = where();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("many"), std::string::npos);
    EXPECT_TRUE(result.parameters.empty());

}

TEST_F(FilterEntriesTest, EachSystemGetsItsOwnFormAndASystemWithoutOneIsRefused)
{
    // The name holds both a backtick and a double quote, so each quoting rule shows: SQLite and
    // PostgreSQL double the double quote, MySQL and MariaDB double the backtick, and SQL Server's
    // brackets leave both alone.
    write(filters, FiltersPropertyFilters, {FilterCriteriaIs, "Unit `Price\"", "O'Brien"});
    write(filters, FiltersPropertyFilters, {FilterCriteriaContains, "note", "50%"});
    struct SystemCase {
        TCCConnType connType;
        const char *sql; // empty: refused, the error naming the system
        const char *pattern; // the bound pattern of the contains test
        // Labels the trace and, for a refused system, must also appear in the error text.
        const char *system;
    };
    // Names quoted by each system's rule, the text compared ignoring case as
    // SQLite's LIKE does, and the pattern escaped with the system's escape.
    const SystemCase cases[] = {
        {ccSQLITE, "(\"Unit `Price\"\"\" = ?) AND (\"note\" LIKE ? ESCAPE '\\')", "%50\\%%", "SQLite"},
        {ccPGSQL, "(\"Unit `Price\"\"\" = ?) AND (CAST(\"note\" AS TEXT) ILIKE ? ESCAPE '\\')", "%50\\%%",
         "PostgreSQL"},
        {ccMYSQL, "(`Unit ``Price\"` = ?) AND (`note` LIKE ? ESCAPE '!')", "%50!%%", "MySQL"},
        {ccMARIADB, "(`Unit ``Price\"` = ?) AND (`note` LIKE ? ESCAPE '!')", "%50!%%", "MariaDB"},
        {ccMONGODB, "", "", "MongoDB"},
        {ccMSSQL,
         "([Unit `Price\"] = ?) AND (LOWER(CAST([note] AS nvarchar(max))) LIKE LOWER(REPLACE(?, N'[', N'\\[')) "
         "ESCAPE N'\\')",
         "%50\\%%", "SQL Server"},
        {ccORA, "", "", "Oracle"},
    };
    // The same two conditions are rendered for every system, so producing a clause must not alter
    // the list.
    for (const SystemCase &c : cases) {
        SCOPED_TRACE(c.system);
        const Where result = where(c.connType);
        if (!*c.sql) {
            EXPECT_FALSE(result.ok);
            EXPECT_NE(result.error.find(c.system), std::string::npos) << result.error;
            EXPECT_TRUE(result.parameters.empty());
            continue;
        }
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.sql, c.sql);
        // Only the pattern differs between systems: 50% is bound as %50\%% or, where the escape is
        // an exclamation mark, as %50!%%. SQL Server also treats an opening bracket as special in
        // LIKE, which its SQL handles with REPLACE and not in the bound value.
        EXPECT_EQ(result.parameters, (std::vector<std::string>{"text:O'Brien", std::string("text:") + c.pattern}));
    }
}

// Writes the condition by hand because Cond has no field for the relative date property.
TEST_F(FilterEntriesTest, RelativeDatesBecomeABoundSpan)
{
    void *scope = kor::beginReadWriteAccess(context, filters);
    void *filter = kor::objectInsertNewObject(context, scope, FiltersPropertyFilters, Filter, -1);
    kor::endAccess(context, scope);
    scope = kor::beginReadWriteAccess(context, filter);
    kor::objectWriteInt(scope, FilterPropertyCriteria, FilterCriteriaDynamicDateTime, -1);
    kor::objectWriteString(scope, FilterPropertyFieldName, "day", -1);
    kor::objectWriteInt(scope, FilterPropertyDynamicDateTime, DynamicDateTimeToday, -1);
    kor::endAccess(context, scope);
    const Where result = where();
    ASSERT_TRUE(result.ok) << result.error;
    // The span is half-open: the start belongs to it and the end does not, so adjoining spans
    // neither overlap nor leave a gap.
    EXPECT_EQ(result.sql, "(datetime(\"day\") >= ? AND datetime(\"day\") < ?)");
    // A fatal check, because the next line indexes the first parameter.
    ASSERT_EQ(result.parameters.size(), 2u);
    // Compares just the last eight characters, the time of day, since the date depends on when the
    // test runs. Today has to start at midnight.
    EXPECT_EQ(result.parameters[0].substr(result.parameters[0].size() - 8), "00:00:00");
}

// Reads a condition straight after inserting it, with nothing written, so these are the library's
// defaults. Code that inserts a condition and sets only some properties relies on them.
TEST_F(FilterEntriesTest, ANewConditionIsAnEnabledEqualTestWithoutChildren)
{
    void *scope = kor::beginReadWriteAccess(context, filters);
    void *filter = kor::objectInsertNewObject(context, scope, FiltersPropertyFilters, Filter, -1);
    kor::endAccess(context, scope);
    scope = kor::beginReadAccess(context, filter);
    EXPECT_EQ(kor::objectReadBool(scope, FilterPropertyEnable, -1), 1);
    EXPECT_EQ(kor::objectReadInt(scope, FilterPropertyCriteria, -1), FilterCriteriaEqual);
    EXPECT_EQ(kor::objectReadListCount(scope, FilterPropertyChildFilters), 0);
    // Index 0 is already past the end of an empty list, and the answer is null.
    EXPECT_EQ(kor::objectReadObject(scope, FilterPropertyChildFilters, 0), nullptr);
    kor::endAccess(context, scope);
}

// Sorts and Projections are tried here, while the fixture already creates a Filters instance for
// every test.
TEST_F(FilterEntriesTest, OnlyListTypesMakeTemporaryInstances)
{
    for (std::uint32_t type : {std::uint32_t(Sorts), std::uint32_t(Projections)}) {
        void *instance = kor::createInstanceForLoadingExistingFilterSort(context, type);
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(kor::objectGetType(instance), type);
        kor::freeFilterSortInstance(context, instance);
        // The handle is stale by now. Asking for its type must be harmless and must no longer give
        // the old answer.
        EXPECT_NE(kor::objectGetType(instance), type);
    }
    // Filter is the type of a single condition, not of a list, so the request is refused with
    // null.
    EXPECT_EQ(kor::createInstanceForLoadingExistingFilterSort(context, Filter), nullptr);
}

struct DisplayCase {
    std::uint32_t kind;
    // A text and not a number, so that amounts such as "two" can be tried.
    const char *amount;
    std::uint32_t unit;
    const char *display;
};

// "Past" keeps its number even for one ("Past 1 Week"), whereas "Last" drops it ("Last Month"),
// and larger amounts take the plural. Month to Date ignores the unit, here a year. An amount that
// is not a number, an amount of zero and a kind beyond the last one all give an empty text, not a
// null one.
TEST_F(FilterEntriesTest, RelativeDateTexts)
{
    const DisplayCase cases[] = {
        {DynamicDateTimeMonthToDate, "", DynamicDateTimeUnitYear, "Month to Date"},
        {DynamicDateTimeThis, "", DynamicDateTimeUnitQuarter, "This Quarter"},
        {DynamicDateTimePast, "24", DynamicDateTimeUnitHour, "Past 24 Hours"},
        {DynamicDateTimePast, "1", DynamicDateTimeUnitWeek, "Past 1 Week"},
        {DynamicDateTimeLast, "1", DynamicDateTimeUnitMonth, "Last Month"},
        {DynamicDateTimeNext, "3", DynamicDateTimeUnitDay, "Next 3 Days"},
        {DynamicDateTimePast, "two", DynamicDateTimeUnitDay, ""},
        {DynamicDateTimeLast, "0", DynamicDateTimeUnitDay, ""},
        {TCMFilterDynamicDateTimeCount, "", DynamicDateTimeUnitDay, ""},
    };
    for (const DisplayCase &c : cases) {
        char *text = nullptr;
        kor::obtainFilterDynamicDateTimeDisplay(context, c.kind, c.amount, c.unit, &text);
        EXPECT_EQ(takeText(text), c.display) << c.kind << " " << c.amount;
    }
}

// Sends each preset through two entries: the first splits it into kind, amount and unit, the
// second turns those back into a text.
TEST_F(FilterEntriesTest, EveryPresetReadsAsItsOwnText)
{
    // Indexed by the preset's value, so the order must follow the enumeration. A preset added
    // before FeaturedDynamicDateTimeCustomize needs its text here too, or the loop reads past the
    // end of the array.
    const char *expected[] = {"Month to Date", "Quarter to Date", "Year to Date", "Today", "This Week",
                              "This Month", "This Quarter", "This Year", "Yesterday", "Last Week",
                              "Last Month", "Last Quarter", "Last Year", "Past 24 Hours", "Past 5 Days",
                              "Past 1 Week", "Past 1 Month", "Past 1 Year", "Past 3 Years"};
    for (std::uint32_t preset = 0; preset < FeaturedDynamicDateTimeCustomize; ++preset) {
        std::uint32_t kind = 99;
        std::uint32_t unit = 99;
        char *amount = nullptr;
        kor::convertFeaturedDynamicDateTime(context, preset, &kind, &amount, &unit);
        const std::string value = takeText(amount);
        char *text = nullptr;
        kor::obtainFilterDynamicDateTimeDisplay(context, kind, value.c_str(), unit, &text);
        EXPECT_EQ(takeText(text), expected[preset]) << preset;
    }
    std::uint32_t kind = 99;
    std::uint32_t unit = 99;
    char *amount = nullptr;
    // The customize choice stands for no fixed span, so the call must leave its outputs as they
    // were: the amount stays null, with nothing to free, and the kind keeps its marker value of
    // 99.
    kor::convertFeaturedDynamicDateTime(context, FeaturedDynamicDateTimeCustomize, &kind, &amount, &unit);
    EXPECT_EQ(amount, nullptr);
    EXPECT_EQ(kind, 99u);
}

} // namespace
