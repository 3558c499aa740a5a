/*
 * Maps cell kinds to column types and column types to coarse categories, by plain lookups that
 * keep no state.
 */
#include "FieldTypes.h"

namespace korlib::resultset {

TCMDatasetFieldType fieldTypeOfValue(CellKind kind)
{
    switch (kind) {
    case CellKind::Integer: return FieldType::Int;
    case CellKind::Float: return FieldType::Float;
    case CellKind::Text: return FieldType::String;
    case CellKind::Blob: return FieldType::Blob;
    default: return FieldType::Default;
    }
}

TCMFieldTypeCategory categoryOf(TCMDatasetFieldType fieldType)
{
    using namespace libkorInterface;
    // Relies on the ordinals from Int (2) to Float (7) being consecutive numeric types; Bool (1)
    // lies just outside and ends among the others.
    if (fieldType >= FieldType::Int && fieldType <= FieldType::Float)
        return FieldTypeCategoryNumber;
    if (fieldType >= FieldType::Date && fieldType <= FieldType::DateTimeWithTimeZone)
        return FieldTypeCategoryDateTime;
    const bool text = fieldType == FieldType::String || fieldType == FieldType::StringBlob ||
                      fieldType == FieldType::Enum || fieldType == FieldType::Set || fieldType == FieldType::GUID;
    return text ? FieldTypeCategoryString : FieldTypeCategoryOthers;
}

} // namespace korlib::resultset
