// SQL Server's dialect (T-SQL): bracketed names, N'' literals, + between
// texts, OFFSET … FETCH after an ORDER BY, CONVERT for the invariant date
// texts, and date truncation by DATETRUNC on SQL Server 2022 and by DATEADD
// over DATEDIFF before it. The conversions that must not fail a statement
// use TRY_CAST (SQL Server 2012 and later).
#include "DialectCommon.h"

namespace korlib::sql {

namespace {

using namespace detail;

class TsqlDialect final : public CommonDialect {
public:
    explicit TsqlDialect(int majorVersion) : CommonDialect(ccMSSQL), m_major(majorVersion) {}

    // Unicode text as the server keeps it: a national literal.
    std::string stringLiteral(std::string_view text) const override { return "N" + quotedWith(text, '\''); }

    std::string dateBucket(DatePeriod period, const std::string &v) const override
    {
        const bool withTime = period == DatePeriod::Hour || period == DatePeriod::Minute || period == DatePeriod::Second;
        // Styles 23 and 120: "yyyy-mm-dd" and "yyyy-mm-dd hh:mi:ss".
        return withTime ? "CONVERT(char(19), " + dateBucketGroup(period, v) + ", 120)"
                        : "CONVERT(char(10), " + dateBucketGroup(period, v) + ", 23)";
    }
    std::string dateBucketGroup(DatePeriod period, const std::string &v) const override
    {
        const std::string t = datetime(v);
        if (m_major >= 16) {
            const char *unit = "day";
            switch (period) {
            case DatePeriod::Year: unit = "year"; break;
            case DatePeriod::Quarter: unit = "quarter"; break;
            case DatePeriod::Month: unit = "month"; break;
            case DatePeriod::Week: unit = "iso_week"; break; // starts on Monday whatever DATEFIRST says
            case DatePeriod::Day: unit = "day"; break;
            case DatePeriod::Hour: unit = "hour"; break;
            case DatePeriod::Minute: unit = "minute"; break;
            case DatePeriod::Second: unit = "second"; break;
            }
            return "DATETRUNC(" + std::string(unit) + ", " + t + ")";
        }
        // Whole periods since 1900-01-01 (a Monday) added back to it. Below
        // a day the count starts at the value's own midnight, so that it
        // stays within an int.
        const std::string base = "CAST('19000101' AS datetime2(0))";
        const std::string day = "CAST(CAST(" + t + " AS date) AS datetime2(0))";
        const auto since = [&](const char *unit) {
            return "DATEADD(" + std::string(unit) + ", DATEDIFF(" + unit + ", " + base + ", " + t + "), " + base + ")";
        };
        switch (period) {
        case DatePeriod::Year: return since("year");
        case DatePeriod::Quarter: return since("quarter");
        case DatePeriod::Month: return since("month");
        case DatePeriod::Week:
            return "DATEADD(day, -((DATEDIFF(day, " + base + ", " + t + ") % 7 + 7) % 7), " + day + ")";
        case DatePeriod::Day: return day;
        case DatePeriod::Hour: return "DATEADD(hour, DATEDIFF(hour, " + day + ", " + t + "), " + day + ")";
        case DatePeriod::Minute: return "DATEADD(minute, DATEDIFF(minute, " + day + ", " + t + "), " + day + ")";
        case DatePeriod::Second: return "DATEADD(second, DATEDIFF(second, " + day + ", " + t + "), " + day + ")";
        }
        return t;
    }
    std::string datePart(DatePart part, const std::string &v) const override
    {
        const std::string t = datetime(v);
        const auto of = [&](const char *unit) { return "DATEPART(" + std::string(unit) + ", " + t + ")"; };
        // The day of the week counted from Monday = 1, whatever DATEFIRST is.
        const std::string isoDay = "((" + of("weekday") + " + @@DATEFIRST - 2) % 7 + 1)";
        switch (part) {
        case DatePart::Year: return of("year");
        case DatePart::Quarter: return of("quarter");
        case DatePart::Month: return of("month");
        case DatePart::Week: // from the year's first Monday, as SQLite's %W
            return "((" + of("dayofyear") + " + 7 - " + isoDay + ") / 7)";
        case DatePart::DayOfWeek: return "((" + of("weekday") + " + @@DATEFIRST - 1) % 7)";
        case DatePart::Day: return of("day");
        case DatePart::Hour: return of("hour");
        case DatePart::Minute: return of("minute");
        case DatePart::Second: return of("second");
        }
        return v;
    }
    // Days since 1970-01-01 (Julian 2440587.5) and the seconds of the day;
    // seconds since 1970 would not fit DATEDIFF's int.
    std::string dateNumber(const std::string &v) const override
    {
        const std::string t = datetime(v);
        return "(DATEDIFF(day, '19700101', " + t + ") + DATEDIFF(second, CAST(" + t + " AS date), " + t +
               ") / 86400.0 + 2440587.5)";
    }
    std::string dateTimeValue(const std::string &v) const override { return datetime(v); }
    std::string realValue(const std::string &v) const override { return "CAST(" + v + " AS float)"; }
    // With CONCAT_NULL_YIELDS_NULL (the server's default), + is NULL when a
    // part is; CONCAT would take NULL as empty.
    std::string concat(const std::vector<std::string> &parts) const override
    {
        return "(" + joined(parts, " + ") + ")";
    }
    std::string cast(const std::string &v, SqlType type) const override
    {
        switch (type) {
        // Towards zero, as SQLite's CAST: ROUND's third argument truncates.
        case SqlType::Integer: return "CAST(ROUND(CAST(" + v + " AS decimal(38, 10)), 0, 1) AS bigint)";
        case SqlType::Real: return "CAST(" + v + " AS float)";
        case SqlType::Blob: return "CAST(" + v + " AS varbinary(max))";
        case SqlType::Date: return "CAST(" + v + " AS date)";
        case SqlType::Time: return "CAST(" + v + " AS time)";
        case SqlType::DateTime: return datetime(v);
        case SqlType::Text: break;
        }
        return "CAST(" + v + " AS nvarchar(max))";
    }
    std::string castOrNull(const std::string &v, SqlType type) const override
    {
        switch (type) {
        case SqlType::Integer: {
            const std::string number = "TRY_CAST(" + v + " AS decimal(38, 10))";
            return "CASE WHEN ABS(" + number + ") < 9223372036854775807 THEN CAST(ROUND(" + number +
                   ", 0, 1) AS bigint) END";
        }
        case SqlType::Real: return "TRY_CAST(" + v + " AS float)";
        case SqlType::Date: return "TRY_CAST(" + v + " AS date)";
        case SqlType::Time: return "TRY_CAST(" + v + " AS time)";
        case SqlType::DateTime: return "TRY_CAST(" + v + " AS datetime2)";
        case SqlType::Blob:
        case SqlType::Text: break;
        }
        return cast(v, type);
    }
    // No split function: the piece after the part-1'th separator, up to
    // the next one; the separator put after it ends the last piece too.
    std::string textPart(const std::string &v, char separator, int part) const override
    {
        const std::string at = separatorLiteral(separator);
        std::string rest = v;
        for (int i = 1; i < part; ++i)
            rest = "SUBSTRING(" + rest + ", CHARINDEX(" + at + ", " + rest + ") + 1, 4000)";
        const std::string ended = "(" + rest + " + " + at + ")";
        return "LEFT(" + ended + ", CHARINDEX(" + at + ", " + ended + ") - 1)";
    }
    std::string floorOf(const std::string &v) const override { return "CAST(FLOOR(" + v + ") AS bigint)"; }
    std::string booleanLiteral(bool value) const override { return value ? "1" : "0"; }
    // OFFSET … FETCH belongs to an ORDER BY; an unordered statement gets one
    // that orders nothing. FETCH takes no zero: noRows() filters instead.
    std::string limitOffset(const std::string &limit, const std::string &offset, bool ordered) const override
    {
        return std::string(ordered ? "" : " ORDER BY (SELECT NULL)") + " OFFSET " + offset + " ROWS FETCH NEXT " +
               limit + " ROWS ONLY";
    }
    bool offsetFirst() const override { return true; }
    bool groupsByPosition() const override { return false; }
    std::string noRows() const override { return " WHERE 1 = 0"; }
    // SQL Server sorts NULL first when ascending and last when descending,
    // as SQLite: no NULLS FIRST needed (nor known).
    std::string orderNullsLast(const std::string &value) const override
    {
        return "CASE WHEN " + value + " IS NULL THEN 1 ELSE 0 END, " + value;
    }
    // LIKE knows [ ] as a character class; the program's patterns do not,
    // so a bracket in the pattern is escaped too. Case is folded on both
    // sides, whatever the column's collation.
    std::string likeCondition(const std::string &value, const std::string &mark, bool negated) const override
    {
        return "LOWER(CAST(" + value + " AS nvarchar(max)))" + (negated ? " NOT LIKE " : " LIKE ") +
               "LOWER(REPLACE(" + mark + ", N'[', N'\\['))" + " ESCAPE " + stringLiteral(std::string(1, likeEscape()));
    }
    std::string systemName() const override { return "SQL Server"; }

private:
    static std::string datetime(const std::string &v) { return "CAST(" + v + " AS datetime2)"; }

    int m_major;
};

} // namespace

const SqlDialect &sqlServerDialect(int majorVersion)
{
    static const TsqlDialect portable(0);
    static const TsqlDialect truncating(16);
    return majorVersion >= 16 ? truncating : portable;
}

} // namespace korlib::sql
