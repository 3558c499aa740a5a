/*
 * Filters flattened rows by letting SQLite judge the conditions. keepFilteredRows builds the WHERE
 * clause first, then loads the rows with their row numbers into an in-memory table and selects the
 * numbers that pass. Those numbers pick the rows out of the original table, so the kept cells are
 * the original values and not texts read back from SQL. The rows are replaced only after the last
 * step that can fail.
 */
#include "DocumentFilter.h"

#include "SqliteQuery.h"
#include "filters/DynamicDates.h"
#include "filters/FilterSql.h"
#include "sqldialect/SqlDialect.h"

namespace korlib::workspace {

SqlParameter documentCellParameter(const drivers::DocumentValue &value)
{
    using Kind = drivers::DocumentValue::Kind;
    switch (value.kind) {
    case Kind::Null:
        return SqlParameter();
    case Kind::Integer:
        return SqlParameter(value.integer);
    case Kind::Bool:
        return SqlParameter(std::string(value.boolean ? "true" : "false"));
    case Kind::Double:
        return SqlParameter(value.number);
    default:
        return SqlParameter(documentCellText(value));
    }
}

bool keepFilteredRows(FlatTable &table, const void *filters, std::string &error)
{
    if (!filters)
        return true;
    static constexpr std::string_view Table = "d";
    const filters::WhereClause where =
        filters::buildWhereClause(filters, sql::sqliteDialect(), filters::localNow(), Table);
    if (!where.ok) {
        error = where.error;
        return false;
    }
    if (where.sql.empty())
        return true;
    SqliteQuery scratch;
    if (!scratch.openInMemory(error))
        return false;
    // Every column takes part, chosen or not: a filter may name a field
    // that the node leaves out.
    std::vector<std::size_t> cells;
    SqlFragment create;
    // The leading control character keeps the row number's column apart from a field that is
    // itself called "row".
    create.text("CREATE TABLE ").text(quoteName(Table)).text(" (").text(quoteName("\x01row")).text(" INTEGER");
    std::size_t cell = 0;
    for (const StructureField &field : table.fields) {
        if (!field.hasColumn)
            continue;
        // Booleans stay 0 and 1 here, so that "is true" and "is false"
        // conditions read them as the document has them.
        create.text(", ").text(quoteName(field.path)).text(" ")
            .text(field.valueType == libkorInterface::DatasetValueTypeBool ? "BOOLEAN" : field.declaredType);
        // Counts only the fields with a column, since a row has no cell for the others: with a
        // (column), b (none) and b.c (column), the cells are 0 and 1.
        cells.push_back(cell++);
    }
    if (!scratch.load(create.text(")"), error))
        return false;
    SqlFragment begin;
    scratch.load(begin.text("BEGIN"), error);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        SqlFragment insert;
        // VALUES goes by position: the row number first, then the cells in the order in which
        // CREATE TABLE named their columns.
        insert.text("INSERT INTO ").text(quoteName(Table)).text(" VALUES (").value(SqlParameter(std::int64_t(r)));
        for (std::size_t i : cells)
            insert.text(", ").value(table.rows[r][i].kind == drivers::DocumentValue::Kind::Bool
                                        ? SqlParameter(std::int64_t(table.rows[r][i].boolean ? 1 : 0))
                                        : documentCellParameter(table.rows[r][i]));
        if (!scratch.load(insert.text(")"), error))
            return false;
    }
    SqlFragment commit;
    scratch.load(commit.text("COMMIT"), error);
    SqlFragment select;
    select.text("SELECT ").text(quoteName("\x01row")).text(" FROM ").text(quoteName(Table)).text(" WHERE ");
    select.text(where.sql);
    select.parameters = where.parameters;
    const std::unique_ptr<resultset::ResultStore> kept = scratch.run(select, error);
    if (!kept)
        return false;
    std::vector<std::vector<drivers::DocumentValue>> rows;
    rows.reserve(std::size_t(kept->rowCount()));
    // A row number comes back at most once, so no row is moved from twice. When 0 and 2 of the
    // rows 0, 1 and 2 pass, the new list holds those two.
    for (int i = 0; i < kept->rowCount(); ++i)
        rows.push_back(std::move(table.rows[std::size_t(std::stoll(kept->text(i, 0, resultset::TextForm::Full)))]));
    table.rows = std::move(rows);
    return true;
}

} // namespace korlib::workspace
