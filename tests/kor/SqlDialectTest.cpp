// The SQL dialects of data sources and charts: every expression a dialect
// makes gives the same answer on its own system - SQLite always, PostgreSQL
// and MariaDB when the test servers are there - and names, marks and
// literals are written by each system's rule.
#include "SqlDialectTestSupport.h"

#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

namespace {

using namespace sqldialect_test;
using namespace libkorInterface;
using korlib::sql::DatePart;
using korlib::sql::DatePeriod;
using korlib::sql::SqlDialect;
using korlib::sql::SqlType;

// Fetched anew by each suite after LoadLibkor, since it points into the loaded library; it is
// valid only until that suite's UnloadLibkor.
const KorSqlDialectTestHooks *hooks = nullptr;

// One run of the suite. The name ends up in the test's name, so it may hold letters, digits and
// underscores alone; connType picks both the dialect and the way evaluate runs the SQL.
struct SystemCase {
    const char *name;
    std::uint32_t connType;
};

const SystemCase systems[] = {{"SQLite", ccSQLITE}, {"PostgreSQL", ccPGSQL}, {"MariaDB", ccMARIADB}};

// Two cells agree when they are equal as text or as numbers.
bool sameCell(const Cell &a, const Cell &b)
{
    // NULL agrees with NULL alone, so a system that answers an empty text where NULL is expected
    // fails.
    if (!a || !b)
        return !a && !b;
    // Equal text settles words and dates; the way through numbers is for different spellings of
    // one value, such as "3" and "3.0000".
    if (*a == *b)
        return true;
    char *endA = nullptr, *endB = nullptr;
    // strtod stops at the first character it cannot read, and the end pointers show whether the
    // whole cell was a number. "2023-05-17" stops at the first "-", so dates have to match as
    // text.
    const double x = std::strtod(a->c_str(), &endA), y = std::strtod(b->c_str(), &endB);
    // An empty cell also leaves its end pointer at the terminator, so emptiness is ruled out on
    // its own. The tolerance grows with the value: 1e-9 up to 1, and about 0.0024 for a Julian day
    // such as 2440588.
    return !a->empty() && !b->empty() && !*endA && !*endB && std::abs(x - y) <= 1e-9 * std::max(1.0, std::abs(x));
}

// Texts are shown in quotes, so an answer of the word NULL can be told from a real NULL in the
// failure message.
std::string show(const Rows &rows)
{
    std::string out;
    for (const auto &row : rows) {
        for (const Cell &cell : row)
            out += (cell ? "'" + *cell + "'" : std::string("NULL")) + " ";
        out += "\n";
    }
    return out;
}

// Each test of this fixture runs once per entry of systems. The folder and the SQLite file are
// shared by the suite, while dialect and server are set again for every test.
class SqlDialectTest : public ::testing::TestWithParam<SystemCase> {
protected:
    static void SetUpTestSuite()
    {
        // The library has to be loaded first, because dialectHooks looks its symbol up in the
        // library's handle.
        LoadLibkor();
        hooks = dialectHooks();
        folder = new QTemporaryDir;
        // This is just the path; the file itself comes into being when a SqliteFile first opens
        // it.
        path = folder->filePath("dialect.db").toStdString();
    }
    static void TearDownTestSuite()
    {
        // Deleting the object also removes the folder from the disk, with the database in it.
        delete folder;
        UnloadLibkor();
    }

    void SetUp() override
    {
        // A fatal check, since the next line and the test bodies call through hooks without
        // looking again.
        ASSERT_NE(hooks, nullptr) << "libkor does not export the dialect hooks";
        dialect = hooks->dialect(GetParam().connType);
        ASSERT_NE(dialect, nullptr);
        // SQLite runs in process and needs no server, so for it server keeps its default value.
        if (GetParam().connType == ccPGSQL)
            ZELMORA_REQUIRE_SERVER("PG", server);
        else if (GetParam().connType == ccMARIADB)
            ZELMORA_REQUIRE_SERVER("MARIADB", server);
    }

    // Runs SQL whose values are already written into the text. Formulas with bound values go
    // through runPrepared instead.
    Answer evaluate(const std::string &sql)
    {
        switch (GetParam().connType) {
        case ccPGSQL: return runClient(ServerKind::Postgres, server, sql);
        case ccMARIADB: return runClient(ServerKind::MariaDb, server, sql);
        // The file is opened and closed for every query, so nothing held by a session, such as a
        // temporary table, passes from one expression to the next.
        default: return SqliteFile(path).run(sql);
        }
    }

    static inline QTemporaryDir *folder = nullptr;
    static inline std::string path;
    const SqlDialect *dialect = nullptr;
    kordrivers_test::TestServer server;
};

// A query over one dialect and the rows every system must answer.
struct ExpressionCase {
    // The query function returns a whole statement, not a bare expression, and an empty string
    // means that the dialect has nothing to test here. The expected rows are compared with
    // sameCell, so "3" also accepts "3.0".
    const char *name;
    std::function<std::string(const SqlDialect &)> query;
    Rows expected;
};

// Quotes the text by the dialect's own rule, so the cases can hold quotes and still be written
// once for all systems.
std::string lit(const SqlDialect &d, const char *text) { return d.stringLiteral(text); }
std::string select(const std::string &expression) { return "SELECT " + expression; }
// Turns a condition into 1 or 0, because the systems print booleans differently: psql shows t and
// f. A condition that is NULL takes the ELSE branch and reads as 0.
std::string truth(const std::string &condition) { return "SELECT CASE WHEN " + condition + " THEN 1 ELSE 0 END"; }
// NULL, 1 and 2 in no order, as "v" of "t".
const char *threeValues = "(SELECT 2 AS v UNION ALL SELECT NULL UNION ALL SELECT 1) AS t";

Rows one(const char *value) { return {{Cell(value)}}; }
// Expected rows for a query of one column: one row per cell, in order, which is what the sorting
// cases check.
Rows column(std::vector<Cell> cells)
{
    Rows rows;
    for (Cell &cell : cells)
        rows.push_back({std::move(cell)});
    return rows;
}

// 17 May 2023 is a Wednesday, and month, day, hour, minute and second all have different values,
// so a dialect that mixes up two parts gives a wrong number.
const char *wednesday = "2023-05-17 10:20:30";

const std::vector<ExpressionCase> &expressionCases()
{
    // Weeks start on Monday: Wednesday the 17th and Sunday the 21st both fall into the bucket of
    // 2023-05-15. Week numbers count from the year's first Monday, and days before it are week 0.
    // In 2023 that Monday is 2 January, the year's day 2; 15 May is day 135, so (135 - 2) / 7 = 19
    // weeks later, which makes week 20. Julian days begin at noon, hence the .5 for the midnight
    // of 2000-01-01.
    static const std::vector<ExpressionCase> cases = {
        {"YearBucket", [](auto &d) { return select(d.dateBucket(DatePeriod::Year, lit(d, wednesday))); }, one("2023-01-01")},
        {"QuarterBucket", [](auto &d) { return select(d.dateBucket(DatePeriod::Quarter, lit(d, wednesday))); },
         one("2023-04-01")},
        {"MonthBucket", [](auto &d) { return select(d.dateBucket(DatePeriod::Month, lit(d, wednesday))); },
         one("2023-05-01")},
        {"WeekBucketStartsOnMonday",
         [](auto &d) { return select(d.dateBucket(DatePeriod::Week, lit(d, wednesday))); }, one("2023-05-15")},
        {"WeekBucketOfASunday",
         [](auto &d) { return select(d.dateBucket(DatePeriod::Week, lit(d, "2023-05-21 23:00:00"))); },
         one("2023-05-15")},
        {"DayBucket", [](auto &d) { return select(d.dateBucket(DatePeriod::Day, lit(d, wednesday))); }, one("2023-05-17")},
        {"HourBucket", [](auto &d) { return select(d.dateBucket(DatePeriod::Hour, lit(d, wednesday))); },
         one("2023-05-17 10:00:00")},
        {"MinuteBucket", [](auto &d) { return select(d.dateBucket(DatePeriod::Minute, lit(d, wednesday))); },
         one("2023-05-17 10:20:00")},
        {"SecondBucket", [](auto &d) { return select(d.dateBucket(DatePeriod::Second, lit(d, wednesday))); },
         one("2023-05-17 10:20:30")},
        {"BucketOfNullIsNull", [](auto &d) { return select(d.dateBucket(DatePeriod::Quarter, "NULL")); },
         {{Cell()}}},
        {"YearPart", [](auto &d) { return select(d.datePart(DatePart::Year, lit(d, wednesday))); }, one("2023")},
        {"QuarterPart", [](auto &d) { return select(d.datePart(DatePart::Quarter, lit(d, wednesday))); }, one("2")},
        {"MonthPart", [](auto &d) { return select(d.datePart(DatePart::Month, lit(d, wednesday))); }, one("5")},
        {"WeekPartCountsFromTheFirstMonday",
         [](auto &d) { return select(d.datePart(DatePart::Week, lit(d, wednesday))); }, one("20")},
        {"DaysBeforeTheFirstMondayAreWeekZero",
         [](auto &d) { return select(d.datePart(DatePart::Week, lit(d, "2023-01-01"))); }, one("0")},
        {"AYearStartingOnMondayStartsWithWeekOne",
         [](auto &d) { return select(d.datePart(DatePart::Week, lit(d, "2024-01-01"))); }, one("1")},
        {"SundayIsDayZero", [](auto &d) { return select(d.datePart(DatePart::DayOfWeek, lit(d, "2023-05-21"))); },
         one("0")},
        {"WednesdayIsDayThree", [](auto &d) { return select(d.datePart(DatePart::DayOfWeek, lit(d, wednesday))); },
         one("3")},
        {"DayPart", [](auto &d) { return select(d.datePart(DatePart::Day, lit(d, wednesday))); }, one("17")},
        {"HourPart", [](auto &d) { return select(d.datePart(DatePart::Hour, lit(d, wednesday))); }, one("10")},
        {"MinutePart", [](auto &d) { return select(d.datePart(DatePart::Minute, lit(d, wednesday))); }, one("20")},
        {"SecondPart", [](auto &d) { return select(d.datePart(DatePart::Second, lit(d, wednesday))); }, one("30")},
        {"JulianDayOfNoonAfterTheEpoch",
         [](auto &d) { return select(d.dateNumber(lit(d, "1970-01-01 12:00:00"))); }, one("2440588")},
        {"JulianDayOfADate", [](auto &d) { return select(d.dateNumber(lit(d, "2000-01-01"))); }, one("2451544.5")},
        {"DateTimeComparesWithInvariantText",
         [](auto &d) {
             // A bare date has to count as its midnight. Compared as plain text, "2023-05-17" is
             // shorter and sorts before "2023-05-17 00:00:00", so the first half would be false
             // without dateTimeValue; the second half sets the upper bound of one second.
             return truth(d.dateTimeValue(lit(d, "2023-05-17")) + " >= " + lit(d, "2023-05-17 00:00:00") + " AND " +
                          d.dateTimeValue(lit(d, "2023-05-17")) + " < " + lit(d, "2023-05-17 00:00:01"));
         },
         one("1")},
        {"FloorOfANegativeFraction", [](auto &d) { return select(d.floorOf(d.realValue("-5") + " / 2.0")); }, one("-3")},
        {"FloorOfAPositiveFraction", [](auto &d) { return select(d.floorOf(d.realValue("5") + " / 2.0")); }, one("2")},
        {"FloorOfAWholeNegative", [](auto &d) { return select(d.floorOf(d.realValue("-6") + " / 2.0")); }, one("-3")},
        {"IntegerDivisionRoundsTowardsZero", [](auto &d) { return select(d.integerDivision("7", "2")); }, one("3")},
        {"Concatenation", [](auto &d) { return select(d.concat({lit(d, "a"), lit(d, "'"), lit(d, "b")})); },
         one("a'b")},
        {"ConcatenationWithNullIsNull", [](auto &d) { return select(d.concat({lit(d, "a"), "NULL"})); }, {{Cell()}}},
        {"CastToInteger", [](auto &d) { return select(d.cast(lit(d, "42"), SqlType::Integer)); }, one("42")},
        {"CastToIntegerRoundsTowardsZero",
         [](auto &d) {
             // Both signs are needed to pin down the rounding: rounding to nearest would give 3
             // and -3, and a floor would give 2 and -3. Cutting off the fraction gives 2 and -2.
             return "SELECT " + d.cast("2.75", SqlType::Integer) + ", " + d.cast("-2.75", SqlType::Integer);
         },
         {{Cell("2"), Cell("-2")}}},
        {"CastToReal", [](auto &d) { return select(d.cast(lit(d, "2.5"), SqlType::Real)); }, one("2.5")},
        {"CastToText", [](auto &d) { return select(d.cast("42", SqlType::Text)); }, one("42")},
        {"CastToDate", [](auto &d) { return select(d.cast(lit(d, "2023-05-17"), SqlType::Date)); }, one("2023-05-17")},
        {"TrueLiteral", [](auto &d) { return truth(d.booleanLiteral(true)); }, one("1")},
        {"FalseLiteral", [](auto &d) { return truth(d.booleanLiteral(false)); }, one("0")},
        {"LikeIgnoresTheCaseOfLetters", [](auto &d) { return truth(d.likeCondition(lit(d, "ABC"), lit(d, "a%"), false)); },
         one("1")},
        {"NotLike", [](auto &d) { return truth(d.likeCondition(lit(d, "ABC"), lit(d, "a%"), true)); }, one("0")},
        {"LikeEscapeMakesAWildcardPlain",
         [](auto &d) {
             // With the escape in front, the percent sign matches itself only: "a%c" fits the
             // pattern and "abc" does not. The second answer is the one that shows that the
             // wildcard has lost its meaning.
             const std::string pattern = std::string("a") + d.likeEscape() + "%c";
             return "SELECT " +
                    std::string("CASE WHEN ") + d.likeCondition(lit(d, "a%c"), lit(d, pattern.c_str()), false) +
                    " THEN 1 ELSE 0 END, CASE WHEN " + d.likeCondition(lit(d, "abc"), lit(d, pattern.c_str()), false) +
                    " THEN 1 ELSE 0 END";
         },
         {{Cell("1"), Cell("0")}}},
        {"LikeMatchesNumbersByTheirText", [](auto &d) { return truth(d.likeCondition("120", lit(d, "12%"), false)); },
         one("1")},
        {"CaseFoldedComparison",
         [](auto &d) { return truth(d.caseFolded(lit(d, "AbC")) + " = " + d.caseFoldedValue(lit(d, "aBc"))); },
         one("1")},
        {"AscendingPutsNullFirst",
         [](auto &d) { return std::string("SELECT v FROM ") + threeValues + " ORDER BY " + d.orderTerm("v", true); },
         column({Cell(), Cell("1"), Cell("2")})},
        {"DescendingPutsNullLast",
         [](auto &d) { return std::string("SELECT v FROM ") + threeValues + " ORDER BY " + d.orderTerm("v", false); },
         column({Cell("2"), Cell("1"), Cell()})},
        {"NullsLast",
         [](auto &d) { return std::string("SELECT v FROM ") + threeValues + " ORDER BY " + d.orderNullsLast("v"); },
         column({Cell("1"), Cell("2"), Cell()})},
        {"LimitAndOffset",
         [](auto &d) {
             // No space is put between the two parts, so limitOffset has to bring its own. The
             // sorted rows are NULL, 1, 2; skipping one and taking one leaves 1.
             return std::string("SELECT v FROM ") + threeValues + " ORDER BY " + d.orderTerm("v", true) +
                    d.limitOffset("1", "1");
         },
         column({Cell("1")})},
        {"QuotedNamesHoldEveryQuote",
         [](auto &d) {
             // The name holds double quotes, backticks and single quotes, so each dialect meets
             // its own quote character inside the name. The same quoted form defines the column
             // and reads it back.
             const std::string name = d.quoteIdentifier("Unit \"Price\" `x` 'y'");
             return "SELECT " + d.quoteIdentifier("t") + "." + name + " FROM (SELECT 5 AS " + name + ") AS " +
                    d.quoteIdentifier("t");
         },
         one("5")},
        {"QuotedNamesKeepTheirCase",
         [](auto &d) {
             // PostgreSQL folds unquoted names to lower case, so the name is found only when its
             // quotes are there. The second column differs by more than its case, because SQLite
             // and MariaDB compare column names without regard to case.
             return "SELECT " + d.quoteIdentifier("Mixed Case") + " FROM (SELECT 7 AS " +
                    d.quoteIdentifier("Mixed Case") + ", 8 AS " + d.quoteIdentifier("mixed case x") + ") AS t";
         },
         one("7")},
        {"MedianWhereTheSystemHasIt",
         [](auto &d) {
             // The empty string tells the test loop to pass over this case for the dialect.
             if (!d.hasMedianAggregate())
                 return std::string(); // the engine takes the middle rows instead
             // The values sort as 1, 2, 3, 10, so the median is (2 + 3) / 2 = 2.5. The NULL must
             // be left out: counted as a fifth value, it would move the middle onto a single row.
             return "SELECT " + d.medianAggregate("v") + " FROM (SELECT 1 AS v UNION ALL SELECT 10 UNION ALL "
                                                          "SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT NULL) AS t";
         },
         one("2.5")},
    };
    return cases;
}

// Runs the whole table within one test per system. Failures are recorded without ending the test,
// so one run shows every expression that differs.
TEST_P(SqlDialectTest, EveryExpressionGivesTheSameAnswerOnItsSystem)
{
    for (const ExpressionCase &c : expressionCases()) {
        const std::string query = c.query(*dialect);
        if (query.empty())
            continue;
        const Answer answer = evaluate(query);
        if (!answer.ok) {
            // Not a fatal assertion, so the remaining cases still run; the query is printed to be
            // tried by hand.
            ADD_FAILURE() << c.name << ": " << answer.error << "\n" << query;
            continue;
        }
        // The row count and then each row's width are compared before any cell. As same is part of
        // both loop conditions, the first difference ends the loops and no index runs past the
        // expected rows.
        bool same = answer.rows.size() == c.expected.size();
        for (std::size_t r = 0; same && r < answer.rows.size(); ++r) {
            same = answer.rows[r].size() == c.expected[r].size();
            for (std::size_t k = 0; same && k < answer.rows[r].size(); ++k)
                same = sameCell(answer.rows[r][k], c.expected[r][k]);
        }
        EXPECT_TRUE(same) << c.name << " gave\n" << show(answer.rows) << "instead of\n" << show(c.expected) << query;
    }
}

// Calculated fields: each formula over one row of columns n = 7,
// d = a date-time text, s = 'Ab' and z = NULL, with its values bound.
struct FormulaCase {
    // The formula is in the charts' own language, with columns in square brackets; an expected
    // nullopt stands for SQL NULL.
    const char *formula;
    Cell expected;
};

// Some rules the values pin down: division is never whole, so 7 / 2 is 3.5, and division by zero
// gives NULL. 2.5 + 7 = 9.5 rounds up to 10. MAX with a NULL argument is NULL, but CONCAT passes
// over NULL. INTEGER cuts 7.9 to 7, so the sum is 7 + 5 + 1 = 13. TODAY has 10 characters and NOW
// has 19, which makes 29 whatever the clock says.
const FormulaCase formulaCases[] = {
    {"[n] / 2", "3.5"},
    {"[n] / 0", std::nullopt},
    {"DIVIDE([n], 4) * 2", "3.5"},
    {"ROUND([n] / 3, 2)", "2.33"},
    {"ROUND(2.5 + [n])", "10"},
    {"MIN([n], 3, 5)", "3"},
    {"MAX([n], NULL)", std::nullopt},
    {"[n] % 4 + 1", "4"},
    {"[s] & '-' & [n]", "Ab-7"},
    {"CONCAT([s], [z], 1)", "Ab1"},
    {"LEN([s] & 'cd')", "4"},
    {"UPPER(LEFT('Hello', 2)) & RIGHT('Hello', 3) & RIGHT('x', 0)", "HEllo"},
    {"SUBSTR('abcdef', 2, 3) & TRIM('  x  ') & LOWER('Q')", "bcdxq"},
    {"REPLACE('a-b-c', '-', '+')", "a+b+c"},
    {"YEAR([d]) * 10000 + MONTH([d]) * 100 + DAY([d])", "20230517"},
    {"HOUR([d])", "10"},
    {"DATE([d])", "2023-05-17"},
    {"DATEADD([d], 1, 'months')", "2023-06-17"},
    {"DATEADD([d], -20, 'days')", "2023-04-27"},
    {"IF([n] > 5 AND NOT ISNULL([s]), 'big', 'small')", "big"},
    {"IF(TRUE AND NOT FALSE, 1, 0)", "1"},
    {"IFNULL([z], 'none') & COALESCE([z], NULL, 'x')", "nonex"},
    {"INTEGER(7.9) + NUMBER('2.5') * 2 + ABS(-1)", "13"},
    {"TEXT([n]) & '!'", "7!"},
    {"LEN(TODAY()) + LEN(NOW())", "29"},
};

// Each formula is turned into an expression with marks and a list of values by the library, then
// run over one row made by a subquery, with the values bound on the servers.
TEST_P(SqlDialectTest, EveryFormulaGivesTheSameValueOnItsSystem)
{
    ASSERT_NE(hooks->formula, nullptr);
    const SqlDialect &d = *dialect;
    // The row is a subquery, so no table has to exist on any server. Its column names are quoted
    // by the dialect, so they keep their exact spelling for the expression.
    const std::string row = " FROM (SELECT 7 AS " + d.quoteIdentifier("n") + ", " + lit(d, wednesday) + " AS " +
                            d.quoteIdentifier("d") + ", " + lit(d, "Ab") + " AS " + d.quoteIdentifier("s") +
                            ", NULL AS " + d.quoteIdentifier("z") + ") AS " + d.quoteIdentifier("t");
    for (const FormulaCase &c : formulaCases) {
        // Adds the formula to the message of any assertion that fails in this round of the loop.
        SCOPED_TRACE(c.formula);
        const std::string formula = c.formula;
        std::string expression, error;
        std::vector<ChartValue> values;
        // Fills expression, values and error. The assertion is fatal because the steps below have
        // nothing to run without an expression.
        ASSERT_TRUE(hooks->formula(GetParam().connType, &formula, &expression, &values, &error)) << error;
        // The values travel apart from the text.
        EXPECT_EQ(expression.find("Hello"), std::string::npos) << expression;
        // The expression already carries the marks of its system, so it goes into the query
        // unchanged.
        const std::string query = "SELECT " + expression + row;
        Answer answer;
        switch (GetParam().connType) {
        case ccPGSQL: answer = runPrepared(ServerKind::Postgres, server, query, values); break;
        case ccMARIADB: answer = runPrepared(ServerKind::MariaDb, server, query, values); break;
        default: {
            // SQLite here is the test's own: the values go in as literals.
            std::string literal = query;
            // Values replace the marks from left to right, so their order must be the order of the
            // marks in the expression. This relies on no formula text holding a question mark of
            // its own, which would be taken for the next mark.
            for (const ChartValue &value : values) {
                // Stays as it is for the value that is neither number nor text, which is the NULL
                // of ChartValue.
                std::string text = "NULL";
                if (const auto *number = std::get_if<std::int64_t>(&value))
                    text = std::to_string(*number);
                else if (const auto *real = std::get_if<double>(&value))
                    text = QString::number(*real, 'g', 17).toStdString();
                else if (const auto *string = std::get_if<std::string>(&value))
                    text = lit(d, string->c_str());
                literal.replace(literal.find('?'), 1, text);
            }
            answer = SqliteFile(path).run(literal);
        }
        }
        ASSERT_TRUE(answer.ok) << answer.error << "\n" << query;
        // The shape is asserted before the cell is read, since rows[0][0] on an empty answer would
        // be undefined behaviour.
        ASSERT_EQ(answer.rows.size(), 1u) << query;
        ASSERT_EQ(answer.rows[0].size(), 1u) << query;
        EXPECT_TRUE(sameCell(answer.rows[0][0], c.expected))
            << show(answer.rows) << "instead of " << c.expected.value_or("NULL") << "\n" << query;
    }
}

// The name of each system becomes the last part of its tests' names, so a single system can be
// chosen with a gtest filter.
INSTANTIATE_TEST_SUITE_P(Systems, SqlDialectTest, ::testing::ValuesIn(systems),
                         [](const auto &info) { return std::string(info.param.name); });

// Text-level rules: no server needed.
class SqlDialectTextTest : public ::testing::Test {
protected:
    // Loads the library again for this suite, as the suite above unloads it when it ends; each
    // load has its matching unload.
    static void SetUpTestSuite()
    {
        LoadLibkor();
        hooks = dialectHooks();
    }
    static void TearDownTestSuite() { UnloadLibkor(); }
    void SetUp() override { ASSERT_NE(hooks, nullptr); }
};

// The input a"b`c holds both quote characters. Only the one that the system uses as its delimiter
// is doubled, and the other passes through. MySQL is checked here too, although no server is run
// for it.
TEST_F(SqlDialectTextTest, IdentifiersAreQuotedByEachSystemsRule)
{
    struct Case {
        std::uint32_t connType;
        const char *expected;
    };
    const Case cases[] = {{ccSQLITE, "\"a\"\"b`c\""}, {ccPGSQL, "\"a\"\"b`c\""}, {ccMYSQL, "`a\"b``c`"},
                          {ccMARIADB, "`a\"b``c`"}};
    for (const Case &c : cases)
        EXPECT_EQ(hooks->dialect(c.connType)->quoteIdentifier("a\"b`c"), c.expected) << c.connType;
}

TEST_F(SqlDialectTextTest, PostgresNumbersTheMarksOutsideLiteralsNamesAndComments)
{
    const SqlDialect *postgres = hooks->dialect(ccPGSQL);
    struct Case {
        const char *sql;
        const char *expected;
    };
    // Just the real marks are counted: in the second case two marks stand in literals and one in a
    // quoted name, so the remaining one is $1. In the third the line comment ends at the newline,
    // so the mark after it is $2, and the one after the block comment is $3.
    const Case cases[] = {
        {"SELECT ? + ?", "SELECT $1 + $2"},
        {"SELECT '?', 'it''s ?', ? FROM \"what?\"", "SELECT '?', 'it''s ?', $1 FROM \"what?\""},
        {"SELECT ? -- a mark? no\n, ? /* nor ? this */ , ?", "SELECT $1 -- a mark? no\n, $2 /* nor ? this */ , $3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(postgres->numberedPlaceholders(c.sql), c.expected);
    // The other systems take "?" as it is.
    for (std::uint32_t connType : {ccSQLITE, ccMYSQL, ccMARIADB})
        EXPECT_EQ(hooks->dialect(connType)->numberedPlaceholders("SELECT ?, '?'"), "SELECT ?, '?'");
}

// A null pointer is the regular answer for these types, so a caller has to check it before using
// the dialect.
TEST_F(SqlDialectTextTest, SystemsWithoutADialectHaveNone)
{
    for (std::uint32_t connType : {ccUnknown, ccORA, ccMONGODB, ccREDIS})
        EXPECT_EQ(hooks->dialect(connType), nullptr) << connType;
}

} // namespace
