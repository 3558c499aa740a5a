#include "FilterSampleValues.h"

#include "DataSourceSql.h"
#include "SourceDatabase.h"
#include "resultset/CellText.h"
#include "store/ObjectStore.h"

#include <algorithm>
#include <shared_mutex>

namespace korlib::workspace {

namespace {

// The model of the data source behind object, with a working copy in the
// place of the field it edits (after the others when it is new).
bool modelBehind(WorkspaceService &ws, void *object, KorObject *&dataSource, DataSourceModel &model)
{
    dataSource = ws.dataSource(object);
    std::optional<WorkspaceService::WorkingCopy> copy;
    if (!dataSource) {
        copy = ws.openCopy(object, WorkingCopyKind::CustomField);
        if (!copy || !copy->dataSource || !copy->object)
            return false;
        dataSource = copy->dataSource;
    }
    std::shared_lock locker(ObjectStore::instance().lock());
    model = modelOf(*dataSource);
    if (!copy)
        return true;
    CustomFieldModel edited = customFieldModelOf(*copy->object);
    const std::string replaced = copy->original ? customFieldModelOf(*copy->original).uuid : std::string();
    for (CustomFieldModel &field : model.customFields) {
        if (!replaced.empty() && field.uuid == replaced) {
            field = std::move(edited);
            return true;
        }
    }
    model.customFields.push_back(std::move(edited));
    return true;
}

} // namespace

std::vector<std::string> filterSampleValues(WorkspaceService &ws, void *object, std::string_view fieldName)
{
    if (!object || fieldName.empty())
        return {};
    KorObject *dataSource = nullptr;
    DataSourceModel model;
    if (!modelBehind(ws, object, dataSource, model))
        return {};
    model.filters = model.sorts = model.projections = nullptr;
    std::string error;
    SourceLocation location;
    if (!sourceLocationOf(ws.serverNamed(dataSource, sourceServerOf(model)), location, error, ws.askPassword()))
        return {};
    const sql::SqlDialect &dialect = *location.dialect;
    const BuiltQuery rows = buildQuery(model, std::nullopt, dialect);
    SourceDatabase database;
    if (!rows.ok || !database.open(location, error, &model))
        return {};
    // The field must be a column of the rows: SQLite reads a quoted name
    // that names no column as a text value, which would come back as the
    // field's only value.
    std::vector<ColumnInfo> columns;
    if (!database.describe(rows.statement, columns, error))
        return {};
    const bool known = std::any_of(columns.begin(), columns.end(),
                                   [&](const ColumnInfo &column) { return column.name == fieldName; });
    if (!known)
        return {};
    // The field name comes from the user's side: it only ever appears as a
    // quoted identifier, never as SQL of its own.
    const std::string field = dialect.quoteIdentifier(std::string(fieldName));
    SqlFragment distinct;
    distinct.text("SELECT DISTINCT ").text(field).text(" FROM (").append(rows.statement).text(") AS ")
        .text(dialect.quoteIdentifier("v")).text(" WHERE ").text(field).text(" IS NOT NULL ORDER BY 1")
        .text(dialect.limitOffset(std::to_string(FilterSampleValueLimit), "0"));
    const std::unique_ptr<resultset::ResultStore> found = database.run(distinct, error);
    std::vector<std::string> values;
    if (!found)
        return values;
    for (std::int32_t row = 0; row < found->rowCount(); ++row)
        values.push_back(found->text(row, 0, resultset::TextForm::Full));
    return values;
}

} // namespace korlib::workspace
