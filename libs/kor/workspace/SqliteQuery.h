// Statements of data sources, built as text with "?" for every value, and
// their running on SQLite with the values bound, read into result stores.
#pragma once

#include "filters/FilterSql.h"
#include "resultset/ResultStore.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <iterator>
#include <vector>

struct sqlite3;

namespace korlib::workspace {

using SqlParameter = filters::SqlParameter;

// A piece of SQL and the values of its "?" marks, in order.
struct SqlFragment {
    std::string sql;
    std::vector<SqlParameter> parameters;

    SqlFragment &text(std::string_view piece)
    {
        sql += piece;
        return *this;
    }
    SqlFragment &value(SqlParameter parameter)
    {
        sql += '?';
        parameters.push_back(std::move(parameter));
        return *this;
    }
    SqlFragment &append(const SqlFragment &other)
    {
        sql += other.sql;
        parameters.insert(parameters.end(), other.parameters.begin(), other.parameters.end());
        return *this;
    }
    // A fragment taken whole keeps its values without copying them: a long
    // chain of operators builds each step around the one before.
    SqlFragment &append(SqlFragment &&other)
    {
        sql += other.sql;
        if (parameters.empty())
            parameters = std::move(other.parameters);
        else
            parameters.insert(parameters.end(), std::make_move_iterator(other.parameters.begin()),
                              std::make_move_iterator(other.parameters.end()));
        return *this;
    }

    // Where a part goes in a shape: a dialect builds its expression around
    // slots, and composed() puts the fragments in, values and all.
    static constexpr std::string_view Slot = "\x01";
    // shape with each slot replaced by the next of parts in turn, or every
    // slot by the one part when there is only one.
    static SqlFragment composed(std::string_view shape, const std::vector<SqlFragment> &parts)
    {
        return composed(shape, std::vector<SqlFragment>(parts));
    }
    // The same with the parts given up: each is moved into the last slot it
    // fills and copied only into the ones before.
    static SqlFragment composed(std::string_view shape, std::vector<SqlFragment> &&parts)
    {
        const auto partOf = [&parts](std::size_t slot) {
            return parts.size() == 1 ? std::size_t{0} : std::min(slot, parts.size() - 1);
        };
        std::vector<std::size_t> uses(parts.size(), 0);
        std::size_t slotCount = 0;
        for (std::size_t at = shape.find(Slot); at != std::string_view::npos; at = shape.find(Slot, at + Slot.size()))
            if (!parts.empty())
                ++uses[partOf(slotCount++)];
        SqlFragment out;
        std::size_t next = 0;
        for (std::size_t at = shape.find(Slot); at != std::string_view::npos; at = shape.find(Slot)) {
            out.text(shape.substr(0, at));
            if (!parts.empty()) {
                const std::size_t part = partOf(next++);
                if (--uses[part] == 0)
                    out.append(std::move(parts[part]));
                else
                    out.append(parts[part]);
            }
            shape.remove_prefix(at + Slot.size());
        }
        out.text(shape);
        return out; // moved; the reference text() answers would be copied
    }
};

// name as an SQLite identifier: in double quotes, inner quotes doubled.
std::string quoteName(std::string_view name);

// The TCMChartsFieldType code of a column SQLite declares with this type
// (empty for an expression).
std::int32_t chartsFieldTypeOf(std::string_view declaredType);
// The TCMDatasetFieldType ordinal for a TCMChartsFieldType code.
std::uint32_t datasetFieldTypeOf(std::int32_t chartsFieldType);

struct ColumnInfo {
    std::string name;
    std::string declaredType;
};

// One read-only connection to a database file, used by one thread.
class SqliteQuery {
public:
    SqliteQuery() = default;
    ~SqliteQuery();
    SqliteQuery(const SqliteQuery &) = delete;
    SqliteQuery &operator=(const SqliteQuery &) = delete;

    // False with a message fit to show when the file is missing or is not a
    // database.
    bool open(const std::string &path, std::string &error);
    // A new empty database in memory, which load() fills.
    bool openInMemory(std::string &error);
    // Runs one statement that writes (a table made, rows put in); for the
    // in-memory database only.
    bool load(const SqlFragment &statement, std::string &error);
    // The columns the statement would give, without running it.
    bool describe(const SqlFragment &statement, std::vector<ColumnInfo> &columns, std::string &error);
    // The rows of the statement.
    std::unique_ptr<resultset::ResultStore> run(const SqlFragment &statement, std::string &error);
    // The first column of the first row as a number.
    std::optional<std::int64_t> number(const SqlFragment &statement, std::string &error);

private:
    struct Prepared;
    bool prepare(const SqlFragment &statement, Prepared &prepared, std::string &error);

    sqlite3 *m_db = nullptr;
    bool m_inMemory = false;
};

} // namespace korlib::workspace
