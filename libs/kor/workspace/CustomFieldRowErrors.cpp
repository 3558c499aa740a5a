/*
 * Finds the cells whose value was lost in a type change and records a message for each in the
 * result rows. For every type-changed custom field it looks up the field's column and its source
 * column by name, compares the two row by row, and hands the notes to the store under the field's
 * identifier. It works on the rows the store already holds, so the query must have filled the
 * store first.
 */
#include "CustomFieldRowErrors.h"

#include "KorInterface.h"
#include "resultset/ResultStore.h"

#include <unordered_map>

namespace korlib::workspace {

using namespace libkorInterface;

std::string fieldTypeGroupName(std::int32_t type)
{
    switch (type) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 22: return "Number";
    case 9: return "Date";
    case 10: case 11: return "Time";
    case 12: case 13: return "Date Time";
    default: return "Text";
    }
}

namespace {

int columnNamed(const resultset::ResultStore &rows, const std::string &name)
{
    for (int column = 0; column < rows.columnCount(); ++column) {
        if (rows.column(column).name == name)
            return column;
    }
    return -1;
}

} // namespace

void noteCustomFieldRowErrors(const DataSourceModel &model, resultset::ResultStore &rows)
{
    for (const CustomFieldModel &custom : model.customFields) {
        if (custom.type != ChartsDataSourceCustomChangeTypeField || custom.uuid.empty())
            continue;
        const int target = columnNamed(rows, custom.name);
        const int source = columnNamed(rows, custom.source);
        // A field whose own column or source column is not among the result columns, as a
        // projection can cause, gets no notes.
        if (target < 0 || source < 0)
            continue;
        const std::string format = appliedDataFormatText(custom);
        std::unordered_map<std::int32_t, std::string> notes;
        const std::int32_t count = rows.rowCount();
        for (std::int32_t row = 0; row < count; ++row) {
            // A source of "abc" beside a NULL target is a failure; a NULL source is not, since
            // NULL is then the right result.
            if (rows.isNull(row, source) || !rows.isNull(row, target))
                continue;
            const std::string value = rows.text(row, source, resultset::TextForm::Display);
            if (value.empty())
                continue;
            notes.emplace(row, "\"" + value + "\" cannot be converted to " + fieldTypeGroupName(custom.targetType) +
                                   (format.empty() ? std::string() : " with the format " + format) + ".");
        }
        rows.setCellNotes(custom.uuid, std::move(notes));
    }
}

} // namespace korlib::workspace
