#include "FieldTypes.h"

namespace korlib::resultset {

TCMFieldTypeCategory categoryOf(TCMDatasetFieldType fieldType)
{
    using namespace libkorInterface;
    if (fieldType >= FieldType::Int && fieldType <= FieldType::Float)
        return FieldTypeCategoryNumber;
    if (fieldType >= FieldType::Date && fieldType <= FieldType::DateTimeWithTimeZone)
        return FieldTypeCategoryDateTime;
    const bool text = fieldType == FieldType::String || fieldType == FieldType::StringBlob ||
                      fieldType == FieldType::Enum || fieldType == FieldType::Set || fieldType == FieldType::GUID;
    return text ? FieldTypeCategoryString : FieldTypeCategoryOthers;
}

} // namespace korlib::resultset
