#include "RowWriter.h"

#include "KorImportProperties.h"
#include "drivers/SqliteTypes.h"
#include "resultset/ResultStore.h"
#include "text/Identifiers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace korlib::importer {

using namespace korimport;

bool keyedMode(std::int32_t mode) { return mode == ModeUpdate || mode == ModeAppendUpdate || mode == ModeDelete; }

namespace {

// Column names are compared as the system compares them: exactly on
// PostgreSQL, whose quoted names keep their case, without case elsewhere.
bool sameColumn(const std::string &a, const std::string &b, std::uint32_t connType)
{
    if (connType == libkorInterface::ccPGSQL)
        return a == b;
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The integer a text holds when SQLite would store exactly that integer
// for it in a column of integer affinity and it is written in the one way
// SQLite writes it back (no sign but a minus, no blanks, no leading zero,
// few enough digits for any 64-bit integer); nullopt for any other text,
// which goes as text for SQLite to decide.
std::optional<std::int64_t> plainInteger(const std::string &text)
{
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative)
        digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 18 || (digits.front() == '0' && digits.size() > 1))
        return std::nullopt;
    // The digits are read as they are checked: 18 of them always fit.
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// The double a text of a decimal number stands for (a point or a power of
// ten in it), read as a correctly rounding parse reads it: SQLite's own
// reading of such a text is one unit in the last place off for some.
// nullopt for any other text, which goes as text for SQLite to decide, and
// for a number no finite double holds.
std::optional<double> plainDecimal(const std::string &text)
{
    std::string_view number = text;
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!number.empty() && blank(number.front()))
        number.remove_prefix(1);
    while (!number.empty() && blank(number.back()))
        number.remove_suffix(1);
    if (!number.empty() && number.front() == '+') {
        number.remove_prefix(1);
        if (!number.empty() && number.front() == '-')
            return std::nullopt;
    }
    // One look over the text: a search for any of three characters looks
    // the set through again at each of its characters.
    if (std::none_of(number.begin(), number.end(), [](char c) { return c == '.' || c == 'e' || c == 'E'; }))
        return std::nullopt;
    double value = 0;
    const char *end = number.data() + number.size();
    const auto [stop, failed] = std::from_chars(number.data(), end, value);
    if (failed != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::vector<std::string> tableColumns(drivers::DriverConnection &connection, const std::string &quotedTable)
{
    std::vector<std::string> names;
    const drivers::QueryResult result = connection.run("SELECT * FROM " + quotedTable + " WHERE 1 = 0");
    if (result.status && result.store)
        for (int c = 0; c < result.store->columnCount(); ++c)
            names.push_back(result.store->column(c).name);
    return names;
}

std::string keyedModeProblem(std::int32_t mode, const std::string &table, const std::vector<KeyedField> &fields,
                             const std::vector<std::string> &columns, std::uint32_t connType)
{
    if (!keyedMode(mode))
        return {};
    bool anyKey = false, anyValue = false;
    for (const KeyedField &field : fields) {
        if (!field.key) {
            anyValue = true;
            continue;
        }
        anyKey = true;
        if (std::none_of(columns.begin(), columns.end(),
                         [&](const std::string &column) { return sameColumn(column, field.target, connType); }))
            return "The key field \"" + field.target + "\" is not a field of the target table \"" + table + "\".";
    }
    if (!anyKey)
        return "Choose the key fields for this mode.";
    if (mode != ModeDelete && !anyValue)
        return "Choose at least one field of \"" + table + "\" to update besides the key fields.";
    return {};
}

RowWriter::RowWriter(drivers::DriverConnection &target, std::int32_t mode, const std::string &quotedTable,
                     const std::vector<KeyedField> &fields)
    : m_target(target), m_mode(mode)
{
    const std::uint32_t connType = target.connType();
    int marks = 0;
    const auto mark = [&] {
        ++marks;
        return connType == libkorInterface::ccPGSQL ? "$" + std::to_string(marks) : std::string("?");
    };
    const auto quote = [&](const std::string &name) { return formatIdentifier(name, connType, 0); };

    std::string columns, values;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        columns += (i ? ", " : "") + quote(fields[i].target);
        values += (i ? ", " : "") + mark();
        (fields[i].key ? m_key : m_set).push_back(i);
    }
    m_insert = "INSERT INTO " + quotedTable + " (" + columns + ") VALUES (" + values + ")";
    m_fieldCount = fields.size();
    m_columns = "INSERT INTO " + quotedTable + " (" + columns + ") VALUES ";
    findWholeNumberColumns(quotedTable, fields);
    if (!keyedMode(mode))
        return;

    const auto whereKey = [&] {
        std::string where;
        for (const std::size_t at : m_key)
            where += (where.empty() ? " WHERE " : " AND ") + quote(fields[at].target) + " = " + mark();
        return where;
    };
    marks = 0;
    std::string assignments;
    for (const std::size_t at : m_set)
        assignments += (assignments.empty() ? "" : ", ") + quote(fields[at].target) + " = " + mark();
    m_update = "UPDATE " + quotedTable + " SET " + assignments + whereKey();
    marks = 0;
    m_delete = "DELETE FROM " + quotedTable + whereKey();
}

void RowWriter::findWholeNumberColumns(const std::string &quotedTable, const std::vector<KeyedField> &fields)
{
    if (m_target.connType() != libkorInterface::ccSQLITE)
        return;
    const drivers::QueryResult result = m_target.run("SELECT * FROM " + quotedTable + " WHERE 1 = 0");
    if (!result.status || !result.store)
        return;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        for (int c = 0; c < result.store->columnCount(); ++c) {
            const resultset::ResultColumn &column = result.store->column(c);
            if (!sameColumn(column.name, fields[i].target, libkorInterface::ccSQLITE))
                continue;
            using drivers::SqliteAffinity;
            const SqliteAffinity affinity = drivers::sqliteAffinity(column.declaredType);
            if (affinity == SqliteAffinity::Integer)
                m_wholeNumbers.push_back(i);
            if (affinity == SqliteAffinity::Integer || affinity == SqliteAffinity::Real ||
                affinity == SqliteAffinity::Numeric)
                m_numbers.push_back(i);
            break;
        }
    }
}

drivers::QueryResult RowWriter::run(const std::string &statement, std::vector<drivers::BoundValue> &parameters)
{
    // The values lend themselves to the statement and come back: a row's
    // texts are not copied on their way to the target.
    m_options.parameters.swap(parameters);
    drivers::QueryResult result = m_target.run(statement, m_options);
    m_options.parameters.swap(parameters);
    return result;
}

void RowWriter::bindNumbers(std::vector<drivers::BoundValue> &values, std::size_t offset) const
{
    // Whole numbers go as the numbers SQLite would make of their texts,
    // which it then need not read.
    for (const std::size_t field : m_wholeNumbers) {
        const std::size_t at = offset + field;
        const std::string *text = at < values.size() ? std::get_if<std::string>(&values[at]) : nullptr;
        if (const std::optional<std::int64_t> number = text ? plainInteger(*text) : std::nullopt)
            values[at] = *number;
    }
    for (const std::size_t field : m_numbers) {
        const std::size_t at = offset + field;
        const std::string *text = at < values.size() ? std::get_if<std::string>(&values[at]) : nullptr;
        if (const std::optional<double> number = text ? plainDecimal(*text) : std::nullopt)
            values[at] = *number;
    }
}

std::size_t RowWriter::rowsPerStatement(std::size_t batchSize) const
{
    // A statement's cost beside its rows' (its start, its end, the calls
    // around it) is shared by the rows it inserts. 999 values is the least
    // any SQLite allows in one statement; a hundred rows share it well.
    constexpr std::size_t MostValues = 999, MostRows = 100;
    if (m_mode != ModeAppend && m_mode != ModeCopy)
        return 1;
    if (m_target.connType() != libkorInterface::ccSQLITE || m_fieldCount == 0)
        return 1;
    for (std::size_t rows = std::min({MostRows, MostValues / m_fieldCount, batchSize}); rows > 1; --rows)
        if (batchSize % rows == 0)
            return rows;
    return 1;
}

drivers::Status RowWriter::insertMany(std::vector<drivers::BoundValue> &values, std::size_t rows)
{
    if (rows != m_manyRows) {
        std::string one = "(";
        for (std::size_t f = 0; f < m_fieldCount; ++f)
            one += f ? ", ?" : "?";
        one += ")";
        m_insertMany = m_columns;
        for (std::size_t r = 0; r < rows; ++r)
            m_insertMany += (r ? ", " : "") + one;
        m_manyRows = rows;
    }
    for (std::size_t r = 0; r < rows; ++r)
        bindNumbers(values, r * m_fieldCount);
    return run(m_insertMany, values).status;
}

RowWrite RowWriter::write(std::vector<drivers::BoundValue> &values)
{
    bindNumbers(values, 0);
    RowWrite done;
    const auto pick = [&](const std::vector<std::size_t> &positions) {
        std::vector<drivers::BoundValue> picked;
        for (const std::size_t at : positions)
            picked.push_back(at < values.size() ? values[at] : drivers::BoundValue());
        return picked;
    };
    if (m_mode == ModeDelete) {
        std::vector<drivers::BoundValue> key = pick(m_key);
        const drivers::QueryResult removed = run(m_delete, key);
        done.status = removed.status;
        done.rows = std::uint64_t(std::max<std::int64_t>(removed.changedRows, 0));
        done.outcome = done.rows ? RowOutcome::Deleted : RowOutcome::Skipped;
        return done;
    }
    if (m_mode == ModeUpdate || m_mode == ModeAppendUpdate) {
        std::vector<drivers::BoundValue> parameters = pick(m_set);
        for (drivers::BoundValue &key : pick(m_key))
            parameters.push_back(std::move(key));
        const drivers::QueryResult updated = run(m_update, parameters);
        done.status = updated.status;
        done.rows = std::uint64_t(std::max<std::int64_t>(updated.changedRows, 0));
        if (!done.status || done.rows) {
            done.outcome = RowOutcome::Updated;
            return done;
        }
        if (m_mode == ModeUpdate) {
            done.outcome = RowOutcome::Skipped;
            return done;
        }
    }
    done.status = run(m_insert, values).status;
    done.outcome = RowOutcome::Inserted;
    done.rows = 1;
    return done;
}

} // namespace korlib::importer
