// The SQL that differs between the database systems the workspace's data
// sources and charts run on: SQLite, PostgreSQL, MySQL/MariaDB, SQL Server,
// Snowflake and Dameng.
//
// Statements are built once, with "?" for every bound value, and each piece
// that differs between systems is asked of the connection's dialect. Every
// dialect gives the same answers for the same rows: date buckets come back as
// "yyyy-mm-dd" texts ("yyyy-mm-dd hh:nn:ss" below a day), date parts as whole
// numbers (weeks counted from the year's first Monday, days of the week from
// Sunday = 0), and NULL sorts before every value in ascending order, as in
// SQLite.
//
// Every member is virtual, so that a test program that reaches a dialect
// through libkor's test hook can call it without linking libkor's inside.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korlib::sql {

// Where a date-time value is cut down to the start of its period.
enum class DatePeriod { Year, Quarter, Month, Week, Day, Hour, Minute, Second };

// The parts of a date-time value read as numbers.
enum class DatePart { Year, Quarter, Month, Week, DayOfWeek, Day, Hour, Minute, Second };

// What a value can be turned into.
enum class SqlType { Integer, Real, Text, Blob, Date, Time, DateTime };

class SqlDialect {
public:
    virtual ~SqlDialect();

    // The TCCConnType the dialect is first of all for.
    virtual std::uint32_t connType() const = 0;

    // name as an identifier: always quoted, the closing quote doubled inside.
    virtual std::string quoteIdentifier(std::string_view name) const = 0;
    // text as a string literal of the system.
    virtual std::string stringLiteral(std::string_view text) const = 0;
    // The mark of the index-th bound value, from 1.
    virtual std::string placeholder(int index) const = 0;
    // sql, built with "?" for every bound value, with each of those marks
    // (outside literals, quoted names and comments) written as the system's
    // placeholder, numbered in order.
    virtual std::string numberedPlaceholders(std::string_view sql) const = 0;

    // The start of value's period as invariant text, NULL for NULL.
    virtual std::string dateBucket(DatePeriod period, const std::string &value) const = 0;
    // An expression that the text of dateBucket is made from and that groups
    // the same rows more cheaply, so that a GROUP BY need not make the text
    // for every row; empty where the text itself is as cheap.
    virtual std::string dateBucketGroup(DatePeriod, const std::string &) const { return {}; }
    // One part of value as a whole number, NULL for NULL.
    virtual std::string datePart(DatePart part, const std::string &value) const = 0;
    // value as a Julian day number with the time as its fraction: the number
    // ranges of date fields compare.
    virtual std::string dateNumber(const std::string &value) const = 0;
    // value as a date-time that compares with "yyyy-mm-dd hh:nn:ss" texts.
    virtual std::string dateTimeValue(const std::string &value) const = 0;
    // value as a number that divides without rounding, for number ranges.
    virtual std::string realValue(const std::string &value) const = 0;
    // A number column's value as a number that compares as one, where the
    // system may keep a number as its text; integers stay whole.
    virtual std::string numberValue(const std::string &value) const { return value; }
    // The mark of a bound number that a column compares with as a number,
    // where the system may keep a number as its text; the column's own
    // value stays as it is, so that its index serves.
    virtual std::string numberMark() const { return "?"; }

    // The texts one after the other; NULL when any of them is NULL.
    virtual std::string concat(const std::vector<std::string> &parts) const = 0;
    virtual std::string cast(const std::string &value, SqlType type) const = 0;
    // cast(), but NULL in a row whose value does not convert, where a system
    // would otherwise fail the whole statement or invent a value: text that
    // is no number becomes no number, text that is no valid date, time or
    // date-time no such value.
    virtual std::string castOrNull(const std::string &value, SqlType type) const = 0;
    // The part'th (1 to 3) piece of a text split at separator ('-' or ' ');
    // a piece that is not there may come out as any text, so callers count
    // the separators.
    virtual std::string textPart(const std::string &value, char separator, int part) const = 0;
    // The quotient of two whole numbers, rounded towards zero.
    virtual std::string integerDivision(const std::string &dividend, const std::string &divisor) const = 0;
    // The largest whole number not above value.
    virtual std::string floorOf(const std::string &value) const = 0;
    virtual std::string booleanLiteral(bool value) const = 0;
    // " LIMIT <limit> OFFSET <offset>" over two value marks, put after the
    // statement's ORDER BY; ordered is false for a statement without one,
    // where a system that pages only ordered rows adds an order of its own.
    virtual std::string limitOffset(const std::string &limit, const std::string &offset,
                                    bool ordered = true) const = 0;
    // Whether GROUP BY takes a column's place in the select list (SQL
    // Server takes a number there as a constant).
    virtual bool groupsByPosition() const { return true; }
    // Whether limitOffset's text names the offset before the limit, so that
    // values bound to its two marks go in that order.
    virtual bool offsetFirst() const { return false; }
    // What follows a query to keep none of its rows but its columns.
    virtual std::string noRows() const { return limitOffset("0", "0"); }

    // Whether the system has a median aggregate (else the engine takes the
    // middle rows with window functions).
    virtual bool hasMedianAggregate() const = 0;
    // The median of value over a group; only where hasMedianAggregate().
    virtual std::string medianAggregate(const std::string &value) const = 0;

    // One term of an ORDER BY: NULL first when ascending, last when not.
    virtual std::string orderTerm(const std::string &value, bool ascending) const = 0;
    // One ascending term of an ORDER BY with NULL after every value.
    virtual std::string orderNullsLast(const std::string &value) const = 0;

    // value made fit for a comparison that ignores the case of letters, and
    // the same for a bound value's mark.
    virtual std::string caseFolded(const std::string &value) const = 0;
    virtual std::string caseFoldedValue(const std::string &mark) const = 0;
    // value LIKE the pattern behind mark, ignoring the case of ASCII letters
    // as SQLite's LIKE does, with likeEscape() as the pattern's escape.
    virtual std::string likeCondition(const std::string &value, const std::string &mark, bool negated) const = 0;
    // The character that escapes '%', '_' and itself in a LIKE pattern.
    virtual char likeEscape() const = 0;

    // The schema a table without one is read from; empty for the
    // connection's own.
    virtual std::string defaultSchema() const = 0;
    // Whether the system joins FULL.
    virtual bool hasFullJoin() const = 0;
    // The name users know the system by.
    virtual std::string systemName() const = 0;
};

// The dialect of connType; nullptr for a system whose data sources cannot
// run as SQL here.
const SqlDialect *dialectFor(std::uint32_t connType);
// SQLite's dialect, which file-based data sources use.
const SqlDialect &sqliteDialect();
// SQL Server's dialect for a server of that major version (16 for SQL
// Server 2022, which truncates dates itself); 0 for one that works on every
// version from SQL Server 2012 on, which dialectFor gives.
const SqlDialect &sqlServerDialect(int majorVersion);
const SqlDialect &snowflakeDialect();
const SqlDialect &damengDialect();

} // namespace korlib::sql
