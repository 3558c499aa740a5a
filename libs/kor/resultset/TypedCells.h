// A value written as text together with the value type it is to have (a
// cell of a document pasted from another row, say), made into the cell its
// column holds. A whole number, a floating number or a Boolean written into
// a column of that kind becomes the number itself, as the column's values
// were read; anything else stays text and keeps its type beside it, so that
// the document text shows it and a post gives the server that kind back.
#pragma once

#include "Cell.h"
#include "FieldTypes.h"
#include "ResultStore.h"

#include <string_view>

namespace korlib::resultset {

struct TypedCell {
    CellValue cell;
    // The type kept beside a text cell; Default keeps the one the cell had.
    TCMDatasetValueType type = ValueType::Default;
};

// type Default: the text is typed in, and a number or Boolean column
// takes it as its own kind when it spells one. A text that does not spell
// the value of its type stays text with that type, for the post to refuse
// with the field's name.
TypedCell typedCell(const ResultColumn &column, std::string_view text, TCMDatasetValueType type);

// Writes data (length bytes; no data and no length is NULL) into the cell
// as a cached change. A binary column, or type Binary, takes the bytes as
// they are; type Default in a result of another database than a document
// one keeps them as text; else the value is typedCell's. False when the
// store refuses the change.
bool writeCell(ResultStore &store, std::int32_t row, int column, const char *data, std::int64_t length,
               TCMDatasetValueType type);

} // namespace korlib::resultset
