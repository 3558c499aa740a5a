// The dialects of the systems reached through their vendors' ODBC drivers:
// Snowflake (DATE_TRUNC, TO_CHAR, SPLIT_PART, TRY_CAST over text, MEDIAN,
// ILIKE; a backslash escapes inside its literals) and Dameng, which speaks
// Oracle's dialect (TRUNC with a format, TO_CHAR, || that skips NULL, the
// empty text being NULL, MEDIAN) and pages with LIMIT.
#include "DialectCommon.h"

namespace korlib::sql {

namespace {

using namespace detail;

// The unit names DATE_TRUNC takes. The switch has no default, so a compiler can warn about a
// period added later; the last return only serves a value outside the enum.
const char *truncUnit(DatePeriod period)
{
    switch (period) {
    case DatePeriod::Year: return "year";
    case DatePeriod::Quarter: return "quarter";
    case DatePeriod::Month: return "month";
    case DatePeriod::Week: return "week";
    case DatePeriod::Day: return "day";
    case DatePeriod::Hour: return "hour";
    case DatePeriod::Minute: return "minute";
    case DatePeriod::Second: return "second";
    }
    return "day";
}

// Decides between the two text forms of a bucket: with the time for hours, minutes and seconds,
// the date alone for longer periods.
bool belowADay(DatePeriod period)
{
    return period == DatePeriod::Hour || period == DatePeriod::Minute || period == DatePeriod::Second;
}

// Date values pass through a timestamp without time zone before they are cut or read, so that
// texts, dates and timestamps take the same path and no session time zone shifts a bucket.
class SnowflakeDialect final : public CommonDialect {
public:
    SnowflakeDialect() : CommonDialect(ccSNOWFLAKE) {}

    // Both the quote and the backslash are doubled: it's becomes 'it''s', and a\b becomes 'a\\b'.
    // A backslash left single would join with the next character into an escape, and one at the
    // end would swallow the closing quote.
    std::string stringLiteral(std::string_view text) const override
    {
        std::string out = "'";
        for (const char c : text) {
            if (c == '\'' || c == '\\')
                out += c == '\'' ? '\'' : '\\';
            out += c;
        }
        return out + "'";
    }
    // The cut value is formatted, not the original one: for Month, 2024-05-17 is cut to 2024-05-01
    // and comes out as that text. An explicit format keeps the text independent of the session's
    // output settings.
    std::string dateBucket(DatePeriod period, const std::string &v) const override
    {
        return "TO_CHAR(" + dateBucketGroup(period, v) + ", '" +
               (belowADay(period) ? "YYYY-MM-DD HH24:MI:SS" : "YYYY-MM-DD") + "')";
    }
    // Weeks start on Monday with the account's default WEEK_START.
    std::string dateBucketGroup(DatePeriod period, const std::string &v) const override
    {
        return "DATE_TRUNC('" + std::string(truncUnit(period)) + "', " + timestamp(v) + ")";
    }
    std::string datePart(DatePart part, const std::string &v) const override
    {
        const std::string t = timestamp(v);
        const auto of = [&](const char *unit) { return "EXTRACT(" + std::string(unit) + " FROM " + t + ")"; };
        switch (part) {
        case DatePart::Year: return of("year");
        case DatePart::Quarter: return of("quarter");
        case DatePart::Month: return of("month");
        // DAYOFWEEKISO counts Monday as 1 and Sunday as 7. Sunday 2023-01-01 gives (1 + 7 - 7) /
        // 7, floored to week 0; Monday 2023-01-02 gives (2 + 7 - 1) / 7, floored to week 1. Days
        // before the first Monday thus fall in week 0.
        case DatePart::Week: return "FLOOR((DAYOFYEAR(" + t + ") + 7 - DAYOFWEEKISO(" + t + ")) / 7)";
        // The remainder turns Sunday's 7 into 0 and leaves Monday to Saturday as 1 to 6.
        case DatePart::DayOfWeek: return "MOD(DAYOFWEEKISO(" + t + "), 7)";
        case DatePart::Day: return of("day");
        case DatePart::Hour: return of("hour");
        case DatePart::Minute: return of("minute");
        case DatePart::Second: return "FLOOR(" + of("second") + ")";
        }
        return v;
    }
    std::string dateNumber(const std::string &v) const override
    {
        // 2440587.5 is the Julian day number of 1970-01-01 at midnight. Noon of that day is 43200
        // seconds, so 0.5 + 2440587.5 = 2440588. The divisor has a decimal point to keep the time
        // of day as a fraction.
        return "(DATE_PART(epoch_second, " + timestamp(v) + ") / 86400.0 + 2440587.5)";
    }
    std::string dateTimeValue(const std::string &v) const override { return timestamp(v); }
    std::string realValue(const std::string &v) const override { return "CAST(" + v + " AS DOUBLE)"; }
    std::string cast(const std::string &v, SqlType type) const override
    {
        switch (type) {
        // The decimals are kept by the inner cast and then cut by TRUNC, since a direct cast to a
        // whole number rounds: 2.7 becomes 2 and -2.7 becomes -2.
        case SqlType::Integer: return "CAST(TRUNC(CAST(" + v + " AS NUMBER(38, 10))) AS BIGINT)";
        case SqlType::Real: return "CAST(" + v + " AS DOUBLE)";
        case SqlType::Blob: return "TO_BINARY(CAST(" + v + " AS VARCHAR), 'UTF-8')";
        case SqlType::Date: return "CAST(" + v + " AS DATE)";
        case SqlType::Time: return "CAST(" + v + " AS TIME)";
        case SqlType::DateTime: return timestamp(v);
        case SqlType::Text: break;
        }
        return "CAST(" + v + " AS VARCHAR)";
    }
    // TRY_CAST reads only text, so the value is made text first.
    std::string castOrNull(const std::string &v, SqlType type) const override
    {
        const std::string text = "CAST(" + v + " AS VARCHAR)";
        switch (type) {
        case SqlType::Integer: {
            const std::string number = "TRY_CAST(" + text + " AS NUMBER(38, 10))";
            // Text that is no number makes the inner TRY_CAST NULL, the comparison is then not
            // true, and a CASE without ELSE gives NULL. The bound turns numbers too large for a
            // signed 64-bit integer into NULL as well.
            return "CASE WHEN ABS(" + number + ") < 9223372036854775807 THEN CAST(TRUNC(" + number +
                   ") AS BIGINT) END";
        }
        case SqlType::Real: return "TRY_CAST(" + text + " AS DOUBLE)";
        case SqlType::Date: return "TRY_CAST(" + text + " AS DATE)";
        case SqlType::Time: return "TRY_CAST(" + text + " AS TIME)";
        case SqlType::DateTime: return "TRY_CAST(" + text + " AS TIMESTAMP_NTZ)";
        // Text and Blob have no check of their own and use the plain cast.
        case SqlType::Blob:
        case SqlType::Text: break;
        }
        return cast(v, type);
    }
    std::string textPart(const std::string &v, char separator, int part) const override
    {
        // SPLIT_PART counts from 1 as this method does: part 2 of 2024-05-17 at '-' is 05.
        return "SPLIT_PART(" + v + ", " + separatorLiteral(separator) + ", " + std::to_string(part) + ")";
    }
    // Snowflake's / gives a fraction.
    std::string integerDivision(const std::string &dividend, const std::string &divisor) const override
    {
        // TRUNC rather than FLOOR, because the quotient goes towards zero: -7 / 2 is -3.5 and must
        // give -3, where FLOOR would give -4.
        return "CAST(TRUNC(" + dividend + " / " + divisor + ") AS BIGINT)";
    }
    std::string floorOf(const std::string &v) const override { return "CAST(FLOOR(" + v + ") AS BIGINT)"; }
    bool hasMedianAggregate() const override { return true; }
    std::string medianAggregate(const std::string &v) const override { return "MEDIAN(" + v + ")"; }
    // Snowflake sorts NULL last when ascending; SQLite first.
    std::string orderTerm(const std::string &value, bool ascending) const override
    {
        return value + (ascending ? " ASC NULLS FIRST" : " DESC NULLS LAST");
    }
    // ILIKE ignores case by itself, so neither side is folded. The cast lets number and date
    // columns be searched as text. The pattern is used as bound, so whoever binds it must already
    // have escaped it with likeEscape().
    std::string likeCondition(const std::string &value, const std::string &mark, bool negated) const override
    {
        return "CAST(" + value + " AS VARCHAR)" + (negated ? " NOT ILIKE " : " ILIKE ") + mark + " ESCAPE " +
               stringLiteral(std::string(1, likeEscape()));
    }
    // A backslash would need escaping in the literal itself.
    char likeEscape() const override { return '!'; }
    std::string systemName() const override { return "Snowflake"; }

private:
    // Fails the statement on text that is no date-time; castOrNull() therefore writes its own
    // TRY_CAST instead of calling this.
    static std::string timestamp(const std::string &v) { return "CAST(" + v + " AS TIMESTAMP_NTZ)"; }
};

// Follows the same contract with Oracle-style functions. What Snowflake offers ready-made, such as
// SPLIT_PART, TRY_CAST and ILIKE, is put together here from simpler calls.
class DamengDialect final : public CommonDialect {
public:
    DamengDialect() : CommonDialect(ccDAMENG) {}

    std::string dateBucket(DatePeriod period, const std::string &v) const override
    {
        // Seconds need no cut: the text leaves the fraction out.
        const std::string t = period == DatePeriod::Second ? timestamp(v) : dateBucketGroup(period, v);
        return "TO_CHAR(" + t + ", '" + (belowADay(period) ? "YYYY-MM-DD HH24:MI:SS" : "YYYY-MM-DD") + "')";
    }
    std::string dateBucketGroup(DatePeriod period, const std::string &v) const override
    {
        const char *format = "DD";
        switch (period) {
        case DatePeriod::Year: format = "YYYY"; break;
        case DatePeriod::Quarter: format = "Q"; break;
        case DatePeriod::Month: format = "MM"; break;
        case DatePeriod::Week: format = "IW"; break; // the ISO week's Monday
        case DatePeriod::Day: format = "DD"; break;
        case DatePeriod::Hour: format = "HH24"; break;
        case DatePeriod::Minute: format = "MI"; break;
        case DatePeriod::Second: return timestamp(v);
        }
        // TRUNC with a format goes back to the first moment of the period: Wednesday 2024-05-15
        // becomes Monday 2024-05-13 with 'IW' and 2024-04-01 with 'Q'.
        return "TRUNC(" + timestamp(v) + ", '" + format + "')";
    }
    std::string datePart(DatePart part, const std::string &v) const override
    {
        const std::string t = timestamp(v);
        // Days since the ISO week's Monday, plus 1: for Wednesday 2024-05-15 that is 15 - 13 + 1 =
        // 3. Both sides are cut to midnight, so the difference is whole, and no session setting
        // for the first day of the week matters.
        const std::string isoDay = "(TRUNC(" + t + ") - TRUNC(" + t + ", 'IW') + 1)";
        const auto of = [&](const char *unit) { return "EXTRACT(" + std::string(unit) + " FROM " + t + ")"; };
        switch (part) {
        case DatePart::Year: return of("YEAR");
        // The quarter is read as text and turned back into a number, since callers expect every
        // part as a number.
        case DatePart::Quarter: return "TO_NUMBER(TO_CHAR(" + t + ", 'Q'))";
        case DatePart::Month: return of("MONTH");
        // The same count as Snowflake's, with 'DDD' as the day of the year: Sunday 2024-01-07
        // gives (7 + 7 - 7) / 7 = 1, and Monday 2024-01-08 gives (8 + 7 - 1) / 7 = 2.
        case DatePart::Week: return "FLOOR((TO_NUMBER(TO_CHAR(" + t + ", 'DDD')) + 7 - " + isoDay + ") / 7)";
        case DatePart::DayOfWeek: return "MOD(" + isoDay + ", 7)";
        case DatePart::Day: return of("DAY");
        case DatePart::Hour: return of("HOUR");
        case DatePart::Minute: return of("MINUTE");
        // The second is read together with its fraction, which FLOOR drops.
        case DatePart::Second: return "FLOOR(" + of("SECOND") + ")";
        }
        return v;
    }
    // Julian day numbers start at noon: midnight is half a day before.
    std::string dateNumber(const std::string &v) const override
    {
        const std::string d = "CAST(" + v + " AS DATE)";
        // 'J' gives the whole number 2440588 for 1970-01-01; less a half, that is 2440587.5, the
        // same origin as in Snowflake's dateNumber().
        return "(TO_NUMBER(TO_CHAR(" + d + ", 'J')) - 0.5 + (" + d + " - TRUNC(" + d + ")))";
    }
    std::string dateTimeValue(const std::string &v) const override { return timestamp(v); }
    std::string realValue(const std::string &v) const override { return "CAST(" + v + " AS DOUBLE)"; }
    // || skips a NULL part; the whole must be NULL then.
    std::string concat(const std::vector<std::string> &parts) const override
    {
        // For a and b this builds CASE WHEN a IS NULL OR b IS NULL THEN NULL ELSE a || b END. At
        // least one part is needed, as an empty list would leave the WHEN without a condition.
        std::string anyNull;
        for (const std::string &part : parts)
            anyNull += (anyNull.empty() ? "" : " OR ") + part + " IS NULL";
        return "(CASE WHEN " + anyNull + " THEN NULL ELSE " + joined(parts, " || ") + " END)";
    }
    std::string cast(const std::string &v, SqlType type) const override
    {
        switch (type) {
        // TRUNC comes before the cast, so that the result goes towards zero however the cast
        // itself would round.
        case SqlType::Integer: return "CAST(TRUNC(" + v + ") AS BIGINT)";
        case SqlType::Real: return "CAST(" + v + " AS DOUBLE)";
        case SqlType::Blob: return "CAST(" + v + " AS BLOB)";
        case SqlType::Date: return "CAST(" + v + " AS DATE)";
        case SqlType::Time: return "CAST(" + v + " AS TIME)";
        case SqlType::DateTime: return timestamp(v);
        case SqlType::Text: break;
        }
        return "CAST(" + v + " AS VARCHAR)";
    }
    // A number is checked before it is converted; dates convert or fail.
    std::string castOrNull(const std::string &v, SqlType type) const override
    {
        if (type != SqlType::Integer && type != SqlType::Real)
            return cast(v, type);
        // Blanks around the number are removed first, so that " 42 " still counts as one.
        const std::string t = "TRIM(CAST(" + v + " AS VARCHAR))";
        // Takes an optional sign, digits with or without a decimal point, and an exponent of up to
        // three digits: 12, 12., .5 and -1e10 pass, while an empty text, abc and 1,5 do not.
        std::string check = "REGEXP_LIKE(" + t + ", '^[-+]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][-+]?[0-9]{1,3})?$')";
        // A text such as 1e30 fits the pattern but not a BIGINT. The bound, about 2 to the power
        // of 63, makes it NULL instead of letting the cast fail.
        if (type == SqlType::Integer)
            check += " AND ABS(CAST(" + t + " AS DOUBLE)) < 9.2233720368547758e18";
        // The trimmed text is converted, the very one that was checked, and a failed check falls
        // through to NULL as there is no ELSE.
        return "CASE WHEN " + check + " THEN " + cast(t, type) + " END";
    }
    std::string textPart(const std::string &v, char separator, int part) const override
    {
        const std::string at = separatorLiteral(separator);
        // Each turn drops everything up to the first separator. For part 2 of 2024-05-17, rest is
        // 05-17 and ended is 05-17-, whose first separator is at 3, so two characters, 05, are
        // taken. Without the added separator the last piece would find none and get a length of
        // -1. Where a separator is missing, INSTR gives 0 and rest stays whole.
        std::string rest = v;
        for (int i = 1; i < part; ++i)
            rest = "SUBSTR(" + rest + ", INSTR(" + rest + ", " + at + ") + 1)";
        const std::string ended = "(" + rest + " || " + at + ")";
        return "SUBSTR(" + ended + ", 1, INSTR(" + ended + ", " + at + ") - 1)";
    }
    std::string integerDivision(const std::string &dividend, const std::string &divisor) const override
    {
        // Cuts towards zero, so 7 / 2 gives 3 and -7 / 2 gives -3, also where the division keeps
        // its fraction.
        return "TRUNC(" + dividend + " / " + divisor + ")";
    }
    std::string floorOf(const std::string &v) const override { return "CAST(FLOOR(" + v + ") AS BIGINT)"; }
    std::string booleanLiteral(bool value) const override { return value ? "1" : "0"; }
    bool hasMedianAggregate() const override { return true; }
    std::string medianAggregate(const std::string &v) const override { return "MEDIAN(" + v + ")"; }
    // Dameng sorts NULL last when ascending, as Oracle; SQLite first.
    std::string orderTerm(const std::string &value, bool ascending) const override
    {
        return value + (ascending ? " ASC NULLS FIRST" : " DESC NULLS LAST");
    }
    // Both sides are put in lower case, as a plain LIKE may tell case apart. LOWER leaves '%' and
    // '_' alone but also runs over the escape character, so likeEscape() must not be an upper-case
    // letter.
    std::string likeCondition(const std::string &value, const std::string &mark, bool negated) const override
    {
        return "LOWER(CAST(" + value + " AS VARCHAR))" + (negated ? " NOT LIKE " : " LIKE ") + "LOWER(" + mark +
               ") ESCAPE " + stringLiteral(std::string(1, likeEscape()));
    }
    std::string systemName() const override { return "Dameng"; }

private:
    static std::string timestamp(const std::string &v) { return "CAST(" + v + " AS TIMESTAMP)"; }
};

} // namespace

// Built on the first call, which C++ makes once even with several threads, and kept until the
// program ends; callers may hold the reference but do not own it.
const SqlDialect &snowflakeDialect()
{
    static const SnowflakeDialect dialect;
    return dialect;
}

const SqlDialect &damengDialect()
{
    static const DamengDialect dialect;
    return dialect;
}

} // namespace korlib::sql
