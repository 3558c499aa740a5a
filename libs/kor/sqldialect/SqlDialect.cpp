#include "SqlDialect.h"
#include "DialectCommon.h"

#include "KorInterface.h"
#include "text/Identifiers.h"

namespace korlib::sql {

SqlDialect::~SqlDialect() = default;

namespace {

using namespace libkorInterface;
using namespace detail;

class SqliteDialect final : public CommonDialect {
public:
    SqliteDialect() : CommonDialect(ccSQLITE) {}

    std::string dateBucket(DatePeriod period, const std::string &v) const override
    {
        switch (period) {
        case DatePeriod::Year: return "strftime('%Y-01-01', " + v + ")";
        case DatePeriod::Quarter:
            return "(strftime('%Y-', " + v + ") || printf('%02d', ((" + datePart(DatePart::Month, v) +
                   " + 2) / 3) * 3 - 2) || '-01')";
        case DatePeriod::Month: return "strftime('%Y-%m-01', " + v + ")";
        case DatePeriod::Week: return "date(" + v + ", '-6 days', 'weekday 1')"; // the Monday that starts it
        case DatePeriod::Day: return "date(" + v + ")";
        case DatePeriod::Hour: return "strftime('%Y-%m-%d %H:00:00', " + v + ")";
        case DatePeriod::Minute: return "strftime('%Y-%m-%d %H:%M:00', " + v + ")";
        case DatePeriod::Second: return "strftime('%Y-%m-%d %H:%M:%S', " + v + ")";
        }
        return v;
    }
    std::string datePart(DatePart part, const std::string &v) const override
    {
        const auto of = [&](const char *format) {
            return "CAST(strftime('" + std::string(format) + "', " + v + ") AS INTEGER)";
        };
        switch (part) {
        case DatePart::Year: return of("%Y");
        case DatePart::Quarter: return "((" + of("%m") + " + 2) / 3)";
        case DatePart::Month: return of("%m");
        case DatePart::Week: return of("%W");
        case DatePart::DayOfWeek: return of("%w");
        case DatePart::Day: return of("%d");
        case DatePart::Hour: return of("%H");
        case DatePart::Minute: return of("%M");
        case DatePart::Second: return of("%S");
        }
        return v;
    }
    std::string dateNumber(const std::string &v) const override { return "julianday(" + v + ")"; }
    std::string dateTimeValue(const std::string &v) const override { return "datetime(" + v + ")"; }
    // Adding nothing turns a text into the number it holds and leaves
    // integers and reals as they are.
    std::string numberValue(const std::string &v) const override { return "(" + v + " + 0)"; }
    // A NUMERIC expression gives the comparison numeric affinity: a column's
    // text that holds a number compares as that number.
    std::string numberMark() const override { return "CAST(? AS NUMERIC)"; }
    std::string cast(const std::string &v, SqlType type) const override
    {
        switch (type) {
        case SqlType::Integer: return "CAST(" + v + " AS INTEGER)";
        case SqlType::Real: return "CAST(" + v + " AS REAL)";
        case SqlType::Blob: return "CAST(" + v + " AS BLOB)";
        case SqlType::Date: return "date(" + v + ")";
        case SqlType::Time: return "time(" + v + ")";
        case SqlType::DateTime: return "datetime(" + v + ")";
        case SqlType::Text: break;
        }
        return "CAST(" + v + " AS TEXT)";
    }
    // No split function: the first piece ends before the first dash, the
    // rest follows it.
    std::string textPart(const std::string &v, char separator, int part) const override
    {
        const std::string at = separatorLiteral(separator);
        // What follows the part-1'th separator, up to the next one; the
        // separator put after it ends the last piece as the others.
        std::string rest = v;
        for (int i = 1; i < part; ++i)
            rest = "substr(" + rest + ", instr(" + rest + ", " + at + ") + 1)";
        const std::string ended = "(" + rest + " || " + at + ")";
        return "substr(" + ended + ", 1, instr(" + ended + ", " + at + ") - 1)";
    }
    // date(), time() and datetime() already answer NULL for what they cannot
    // read. CAST makes a number of any text, taking what leads it ("1.5x"
    // is 1.5, "abc" 0): a number must be all digits or a JSON number.
    std::string castOrNull(const std::string &v, SqlType type) const override
    {
        if (type != SqlType::Integer && type != SqlType::Real)
            return cast(v, type);
        const std::string t = "trim(CAST(" + v + " AS TEXT))";
        return "CASE WHEN " + t + " <> '' AND NOT " + t + " GLOB '*[^0-9]*' THEN " + cast(v, type) + " WHEN json_valid(" +
               t + ") THEN CASE WHEN json_type(" + t + ") IN ('integer', 'real') THEN " + cast(v, type) + " END END";
    }
    // CAST rounds towards zero: one less for a negative value with a fraction.
    std::string floorOf(const std::string &v) const override
    {
        return "(CAST(" + v + " AS INTEGER) - (" + v + " < CAST(" + v + " AS INTEGER)))";
    }
    std::string booleanLiteral(bool value) const override { return value ? "1" : "0"; }
    std::string caseFolded(const std::string &value) const override { return value + " COLLATE NOCASE"; }
    std::string caseFoldedValue(const std::string &mark) const override { return mark; }
    std::string defaultSchema() const override { return "main"; }
    std::string systemName() const override { return "SQLite"; }
};

class PostgresDialect final : public CommonDialect {
public:
    PostgresDialect() : CommonDialect(ccPGSQL) {}

    std::string placeholder(int index) const override { return "$" + std::to_string(index); }
    std::string numberedPlaceholders(std::string_view sql) const override
    {
        std::string out;
        out.reserve(sql.size() + 16);
        int next = 0;
        for (std::size_t i = 0; i < sql.size(); ++i) {
            const char c = sql[i];
            const auto copyThrough = [&](std::string_view closing) {
                const std::size_t end = sql.find(closing, i + 1);
                const std::size_t stop = end == std::string_view::npos ? sql.size() : end + closing.size();
                out.append(sql.substr(i, stop - i));
                i = stop - 1;
            };
            if (c == '\'' || c == '"') {
                // A doubled quote inside closes and reopens: the same walk.
                copyThrough(std::string_view(&sql[i], 1));
            } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
                copyThrough("\n");
            } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
                copyThrough("*/");
            } else if (c == '?') {
                out += placeholder(++next);
            } else {
                out += c;
            }
        }
        return out;
    }

    std::string dateBucket(DatePeriod period, const std::string &v) const override
    {
        const bool withTime = period == DatePeriod::Hour || period == DatePeriod::Minute || period == DatePeriod::Second;
        return "to_char(" + dateBucketGroup(period, v) + ", '" + (withTime ? "YYYY-MM-DD HH24:MI:SS" : "YYYY-MM-DD") +
               "')";
    }
    // The truncated time stamp: grouping by it leaves the text to one call
    // per group.
    std::string dateBucketGroup(DatePeriod period, const std::string &v) const override
    {
        const char *unit = "day";
        switch (period) {
        case DatePeriod::Year: unit = "year"; break;
        case DatePeriod::Quarter: unit = "quarter"; break;
        case DatePeriod::Month: unit = "month"; break;
        case DatePeriod::Week: unit = "week"; break;
        case DatePeriod::Day: unit = "day"; break;
        case DatePeriod::Hour: unit = "hour"; break;
        case DatePeriod::Minute: unit = "minute"; break;
        case DatePeriod::Second: unit = "second"; break;
        }
        return "date_trunc('" + std::string(unit) + "', " + timestamp(v) + ")";
    }
    std::string datePart(DatePart part, const std::string &v) const override
    {
        const std::string t = timestamp(v);
        const auto of = [&](const char *field) {
            return "CAST(FLOOR(EXTRACT(" + std::string(field) + " FROM " + t + ")) AS INTEGER)";
        };
        switch (part) {
        case DatePart::Year: return of("YEAR");
        case DatePart::Quarter: return of("QUARTER");
        case DatePart::Month: return of("MONTH");
        case DatePart::Week: // from the year's first Monday, as SQLite's %W
            return "CAST(FLOOR((EXTRACT(DOY FROM " + t + ") + 7 - EXTRACT(ISODOW FROM " + t +
                   ")) / 7) AS INTEGER)";
        case DatePart::DayOfWeek: return of("DOW");
        case DatePart::Day: return of("DAY");
        case DatePart::Hour: return of("HOUR");
        case DatePart::Minute: return of("MINUTE");
        case DatePart::Second: return of("SECOND");
        }
        return v;
    }
    std::string dateNumber(const std::string &v) const override
    {
        return "(EXTRACT(EPOCH FROM " + timestamp(v) + ") / 86400.0 + 2440587.5)";
    }
    std::string dateTimeValue(const std::string &v) const override { return timestamp(v); }
    std::string realValue(const std::string &v) const override { return "CAST(" + v + " AS DOUBLE PRECISION)"; }
    std::string cast(const std::string &v, SqlType type) const override
    {
        switch (type) {
        // Towards zero, as SQLite's CAST; PostgreSQL's own rounds.
        case SqlType::Integer: return "CAST(TRUNC(CAST(" + v + " AS NUMERIC)) AS BIGINT)";
        case SqlType::Real: return "CAST(" + v + " AS DOUBLE PRECISION)";
        case SqlType::Blob: return "CAST(" + v + " AS BYTEA)";
        case SqlType::Date: return "CAST(" + v + " AS DATE)";
        case SqlType::Time: return "CAST(" + v + " AS TIME)";
        case SqlType::DateTime: return timestamp(v);
        case SqlType::Text: break;
        }
        return "CAST(" + v + " AS TEXT)";
    }
    std::string textPart(const std::string &v, char separator, int part) const override
    {
        return "split_part(" + v + ", " + separatorLiteral(separator) + ", " + std::to_string(part) + ")";
    }
    // PostgreSQL fails the statement on the first value it cannot convert,
    // so each value's text is checked first: the checks raise no error
    // themselves, and a CASE evaluates its result only where they hold.
    std::string castOrNull(const std::string &v, SqlType type) const override
    {
        const std::string t = "btrim(CAST(" + v + " AS TEXT))";
        const auto guarded = [&](const std::string &check) {
            return "CASE WHEN " + check + " THEN " + cast(v, type) + " END";
        };
        const std::string date = "[0-9]{4}-[0-9]{2}-[0-9]{2}";
        const std::string time = "[0-9]{2}:[0-9]{2}(:[0-9]{2}([.][0-9]+)?)?";
        const std::string zone = "([+-][0-9]{2}(:?[0-9]{2})?|Z)?";
        const auto matches = [&](const std::string &pattern) { return t + " ~ '^" + pattern + "$'"; };
        switch (type) {
        case SqlType::Integer:
        case SqlType::Real: {
            // The exponent is kept small enough for NUMERIC; the range is
            // then checked on the number itself.
            const std::string number = "[-+]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][-+]?[0-9]{1,3})?";
            const std::string limit = type == SqlType::Integer ? "9223372036854775807" : "1e308";
            return "CASE WHEN " + matches(number) + " THEN CASE WHEN abs(CAST(" + t + " AS NUMERIC)) <= " + limit +
                   " THEN " + cast(v, type) + " END END";
        }
        case SqlType::Date:
        case SqlType::DateTime:
            return guarded(matches(date + "([ T]" + time + zone + ")?") + " AND " + validDate(t));
        case SqlType::Time:
            return guarded("(" + matches(time + zone) + " OR (" + matches(date + "[ T]" + time + zone) + " AND " +
                           validDate(t) + ")) AND " + validTime(t));
        case SqlType::Blob: return "convert_to(CAST(" + v + " AS TEXT), 'UTF8')";
        case SqlType::Text: break;
        }
        return cast(v, type);
    }
    std::string floorOf(const std::string &v) const override { return "CAST(FLOOR(" + v + ") AS BIGINT)"; }
    bool hasMedianAggregate() const override { return true; }
    std::string medianAggregate(const std::string &v) const override
    {
        return "PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY " + v + ")";
    }
    // PostgreSQL sorts NULL last when ascending; SQLite first.
    std::string orderTerm(const std::string &value, bool ascending) const override
    {
        return value + (ascending ? " ASC NULLS FIRST" : " DESC NULLS LAST");
    }
    // ILIKE, and over the value's text so that numbers match as in SQLite.
    std::string likeCondition(const std::string &value, const std::string &mark, bool negated) const override
    {
        return "CAST(" + value + " AS TEXT)" + (negated ? " NOT ILIKE " : " ILIKE ") + mark + " ESCAPE " +
               stringLiteral(std::string(1, likeEscape()));
    }
    std::string systemName() const override { return "PostgreSQL"; }

private:
    static std::string timestamp(const std::string &v) { return "CAST(" + v + " AS TIMESTAMP)"; }
    // Whether the text t, which starts with "yyyy-mm-dd", names a day of the
    // calendar; only arithmetic, so that it cannot fail.
    static std::string validDate(const std::string &t)
    {
        const std::string y = "CAST(substr(" + t + ", 1, 4) AS INTEGER)";
        const std::string m = "CAST(substr(" + t + ", 6, 2) AS INTEGER)";
        const std::string d = "CAST(substr(" + t + ", 9, 2) AS INTEGER)";
        return "(" + y + " >= 1 AND " + m + " BETWEEN 1 AND 12 AND " + d + " BETWEEN 1 AND CASE WHEN " + m +
               " = 2 THEN CASE WHEN (" + y + " % 4 = 0 AND " + y + " % 100 <> 0) OR " + y +
               " % 400 = 0 THEN 29 ELSE 28 END WHEN " + m + " IN (4, 6, 9, 11) THEN 30 ELSE 31 END)";
    }
    // Whether the time of day in t (after its date, if any) is on the clock.
    static std::string validTime(const std::string &t)
    {
        const std::string clock = "substring(" + t + " from '[0-9]{2}:[0-9]{2}(?::[0-9]{2})?')";
        const auto part = [&](int from) {
            return "CAST(coalesce(nullif(substr(" + clock + ", " + std::to_string(from) + ", 2), ''), '0') AS INTEGER)";
        };
        return "(" + part(1) + " < 24 AND " + part(4) + " < 60 AND " + part(7) + " < 60)";
    }
};

class MySqlDialect final : public CommonDialect {
public:
    MySqlDialect(std::uint32_t connType, const char *name) : CommonDialect(connType), m_name(name) {}

    // In the server's default mode a backslash escapes inside a literal, so
    // it is doubled; the LIKE escape is not a backslash for the same reason.
    std::string stringLiteral(std::string_view text) const override
    {
        std::string out = "'";
        for (char c : text) {
            if (c == '\'' || c == '\\')
                out += c;
            out += c;
        }
        return out + "'";
    }
    std::string dateBucket(DatePeriod period, const std::string &v) const override
    {
        const std::string t = datetime(v);
        // DATE_FORMAT reads a text or a number as a date-time itself; a CAST
        // around a date-time column would cost a conversion for every row.
        const auto format = [&](const char *pattern) { return "DATE_FORMAT(" + v + ", '" + pattern + "')"; };
        switch (period) {
        case DatePeriod::Year: return format("%Y-01-01");
        case DatePeriod::Quarter:
            return "CONCAT(" + format("%Y-") + ", LPAD(QUARTER(" + t + ") * 3 - 2, 2, '0'), '-01')";
        case DatePeriod::Month: return format("%Y-%m-01");
        case DatePeriod::Week: return "DATE_FORMAT(" + t + " - INTERVAL WEEKDAY(" + t + ") DAY, '%Y-%m-%d')";
        case DatePeriod::Day: return format("%Y-%m-%d");
        case DatePeriod::Hour: return format("%Y-%m-%d %H:00:00");
        case DatePeriod::Minute: return format("%Y-%m-%d %H:%i:00");
        case DatePeriod::Second: return format("%Y-%m-%d %H:%i:%s");
        }
        return v;
    }
    std::string datePart(DatePart part, const std::string &v) const override
    {
        const std::string t = datetime(v);
        const auto of = [&](const char *field) { return "EXTRACT(" + std::string(field) + " FROM " + t + ")"; };
        switch (part) {
        case DatePart::Year: return of("YEAR");
        case DatePart::Quarter: return of("QUARTER");
        case DatePart::Month: return of("MONTH");
        case DatePart::Week: return "WEEK(" + t + ", 5)"; // from the year's first Monday
        case DatePart::DayOfWeek: return "(DAYOFWEEK(" + t + ") - 1)";
        case DatePart::Day: return of("DAY");
        case DatePart::Hour: return of("HOUR");
        case DatePart::Minute: return of("MINUTE");
        case DatePart::Second: return of("SECOND");
        }
        return v;
    }
    // TO_DAYS counts from year 0: day 719528 is 1970-01-01, Julian 2440587.5.
    std::string dateNumber(const std::string &v) const override
    {
        const std::string t = datetime(v);
        return "(TO_DAYS(" + t + ") + TIME_TO_SEC(" + t + ") / 86400 + 1721059.5)";
    }
    std::string dateTimeValue(const std::string &v) const override { return datetime(v); }
    std::string concat(const std::vector<std::string> &parts) const override
    {
        return "CONCAT(" + joined(parts, ", ") + ")";
    }
    std::string cast(const std::string &v, SqlType type) const override
    {
        switch (type) {
        // Towards zero, as SQLite's CAST; MySQL's own rounds.
        case SqlType::Integer: return "CAST(TRUNCATE(" + v + ", 0) AS SIGNED)";
        case SqlType::Real: return "CAST(" + v + " AS DOUBLE)";
        case SqlType::Blob: return "CAST(" + v + " AS BINARY)";
        case SqlType::Date: return "CAST(" + v + " AS DATE)";
        case SqlType::Time: return "CAST(" + v + " AS TIME)";
        case SqlType::DateTime: return datetime(v);
        case SqlType::Text: break;
        }
        return "CAST(" + v + " AS CHAR)";
    }
    std::string textPart(const std::string &v, char separator, int part) const override
    {
        const std::string at = separatorLiteral(separator);
        return "SUBSTRING_INDEX(SUBSTRING_INDEX(" + v + ", " + at + ", " + std::to_string(part) + "), " + at + ", -1)";
    }
    // Dates that do not convert are already NULL; a time past the clock
    // would be kept as a span, a text that is no number would become 0 and
    // a whole number past the range the range's end, so they are checked.
    std::string castOrNull(const std::string &v, SqlType type) const override
    {
        const std::string converted = cast(v, type);
        if (type == SqlType::Time)
            return "CASE WHEN " + converted + " BETWEEN TIME '00:00:00' AND TIME '23:59:59.999999' THEN " +
                   converted + " END";
        if (type != SqlType::Integer && type != SqlType::Real)
            return converted;
        const std::string t = "TRIM(CAST(" + v + " AS CHAR))";
        std::string check = t + " REGEXP '^[-+]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][-+]?[0-9]+)?$'";
        if (type == SqlType::Integer)
            check += " AND ABS(CAST(" + t + " AS DOUBLE)) < 9.2233720368547758e18";
        return "CASE WHEN " + check + " THEN " + converted + " END";
    }
    std::string integerDivision(const std::string &dividend, const std::string &divisor) const override
    {
        return dividend + " DIV " + divisor;
    }
    std::string floorOf(const std::string &v) const override { return "CAST(FLOOR(" + v + ") AS SIGNED)"; }
    // MySQL has no NULLS LAST; NULL already sorts first when ascending.
    std::string orderNullsLast(const std::string &value) const override
    {
        return value + " IS NULL, " + value;
    }
    char likeEscape() const override { return '!'; }
    bool hasFullJoin() const override { return false; }
    std::string systemName() const override { return m_name; }

private:
    static std::string datetime(const std::string &v) { return "CAST(" + v + " AS DATETIME)"; }

    const char *m_name;
};

} // namespace

const SqlDialect &sqliteDialect()
{
    static const SqliteDialect dialect;
    return dialect;
}

const SqlDialect *dialectFor(std::uint32_t connType)
{
    static const PostgresDialect postgres;
    static const MySqlDialect mysql(ccMYSQL, "MySQL");
    static const MySqlDialect mariadb(ccMARIADB, "MariaDB");
    switch (connType) {
    case ccSQLITE: return &sqliteDialect();
    case ccPGSQL: return &postgres;
    case ccMYSQL: return &mysql;
    case ccMARIADB: return &mariadb;
    case ccMSSQL: return &sqlServerDialect(0);
    case ccSNOWFLAKE: return &snowflakeDialect();
    case ccDAMENG: return &damengDialect();
    default: return nullptr;
    }
}

} // namespace korlib::sql
