// Cells made from JSON values: what a level opened from a document cell
// and the columns of an expanded document hold. Numbers keep their kind
// (integer or floating), Booleans read "true" and "false", embedded
// documents and arrays are kept as their compact JSON text and typed as
// Document or Array, so that they can be opened in turn.
#pragma once

#include "Cell.h"
#include "FieldTypes.h"
#include "forms/FormJson.h"

#include <vector>

namespace korlib::resultset {

// The cell of value; Absent for nullptr (a member the document lacks).
CellValue cellOfJson(const korlib::forms::json::Value *value);
// Document for an embedded document, Array for an array, else Default.
TCMDatasetValueType nestedTypeOf(const korlib::forms::json::Value *value);
// The column type that all present cells fit: Int64, Double, else String.
TCMDatasetFieldType columnTypeOf(const std::vector<const CellValue *> &cells);

} // namespace korlib::resultset
