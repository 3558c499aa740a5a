// Why a type-changed field has no value in a row of a data source's rows:
// the database turns a source value it cannot convert into NULL, so a row
// whose source holds a value while the changed field is NULL is one that
// failed. The notes are kept in the rows under each field's identifier.
#pragma once

#include "DataSourceSql.h"

#include <cstdint>
#include <string>

namespace korlib::resultset {
class ResultStore;
}

namespace korlib::workspace {

// The type's name in messages ("Date", "Number" ...).
std::string fieldTypeGroupName(std::int32_t chartsFieldType);

// Notes every row of rows whose type-changed field could not be converted.
void noteCustomFieldRowErrors(const DataSourceModel &model, resultset::ResultStore &rows);

} // namespace korlib::workspace
