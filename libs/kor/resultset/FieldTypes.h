// The column and cell types a result store reports, as ordinals of the
// interface enumerations. The interface header names only the few values
// that other code needed first; the order of all of them is fixed, so the
// ones a result store produces are named here.
#pragma once

#include "Cell.h"
#include "KorInterface.h"

namespace korlib::resultset {

using libkorInterface::TCCDatasetRowStatusFlag;
using libkorInterface::TCMDatasetFieldType;
using libkorInterface::TCMDatasetValueType;
using libkorInterface::TCMFieldTypeCategory;

namespace FieldType {
inline constexpr TCMDatasetFieldType Default = TCMDatasetFieldType(0);
inline constexpr TCMDatasetFieldType Bool = TCMDatasetFieldType(1);
inline constexpr TCMDatasetFieldType Int = TCMDatasetFieldType(2);
inline constexpr TCMDatasetFieldType UInt = TCMDatasetFieldType(3);
inline constexpr TCMDatasetFieldType Int64 = TCMDatasetFieldType(4);
inline constexpr TCMDatasetFieldType UInt64 = TCMDatasetFieldType(5);
inline constexpr TCMDatasetFieldType Double = TCMDatasetFieldType(6);
inline constexpr TCMDatasetFieldType Float = TCMDatasetFieldType(7);
inline constexpr TCMDatasetFieldType String = TCMDatasetFieldType(8);
inline constexpr TCMDatasetFieldType StringBlob = TCMDatasetFieldType(9);
inline constexpr TCMDatasetFieldType Date = TCMDatasetFieldType(10);
inline constexpr TCMDatasetFieldType Time = TCMDatasetFieldType(11);
inline constexpr TCMDatasetFieldType TimeWithTimeZone = TCMDatasetFieldType(12);
inline constexpr TCMDatasetFieldType DateTime = TCMDatasetFieldType(13);
inline constexpr TCMDatasetFieldType DateTimeWithTimeZone = TCMDatasetFieldType(14);
inline constexpr TCMDatasetFieldType Blob = TCMDatasetFieldType(15);
inline constexpr TCMDatasetFieldType Enum = TCMDatasetFieldType(16);
inline constexpr TCMDatasetFieldType Set = TCMDatasetFieldType(17);
inline constexpr TCMDatasetFieldType Bit = TCMDatasetFieldType(18);
inline constexpr TCMDatasetFieldType File = TCMDatasetFieldType(19);
inline constexpr TCMDatasetFieldType Binary = TCMDatasetFieldType(20);
inline constexpr TCMDatasetFieldType GUID = TCMDatasetFieldType(21);
} // namespace FieldType

namespace ValueType {
inline constexpr TCMDatasetValueType Default = TCMDatasetValueType(0);
inline constexpr TCMDatasetValueType Double = TCMDatasetValueType(1);
inline constexpr TCMDatasetValueType String = TCMDatasetValueType(2);
inline constexpr TCMDatasetValueType Document = TCMDatasetValueType(3);
inline constexpr TCMDatasetValueType Array = TCMDatasetValueType(4);
inline constexpr TCMDatasetValueType Binary = TCMDatasetValueType(5);
inline constexpr TCMDatasetValueType Null = TCMDatasetValueType(14);
inline constexpr TCMDatasetValueType Int64 = TCMDatasetValueType(22);
} // namespace ValueType

// The coarse category of a field type: the integer and floating types are
// numbers, the date and time types date-times, the character types (and the
// enumerations, sets and GUIDs, which arrive as text) strings, and the rest
// (binary, bit, file, Boolean, unknown) others.
TCMFieldTypeCategory categoryOf(TCMDatasetFieldType fieldType);

// The field type a value of this kind tells: a computed column has no
// declared type, so its first value that is not NULL decides (Default for
// none).
TCMDatasetFieldType fieldTypeOfValue(CellKind kind);

} // namespace korlib::resultset
