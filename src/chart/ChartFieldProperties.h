// The property slots of a chart field as the core numbers them, and the
// read of the two a field's editors choose by (its type and aggregate).
#pragma once

#include <QtGlobal>

inline constexpr qint32 FieldNameProperty = 0;
inline constexpr qint32 FieldTableNameProperty = 2;
inline constexpr qint32 FieldUUIDProperty = 3;
inline constexpr qint32 FieldAggregateTypeProperty = 5;
inline constexpr qint32 FieldTypeProperty = 6;
inline constexpr qint32 FieldDatasetTypeProperty = 7;
inline constexpr qint32 FieldIsRangeEnabledProperty = 9;
inline constexpr qint32 FieldRangeInfoProperty = 10;
inline constexpr qint32 FieldValueOperationProperty = 11;
inline constexpr qint32 FieldIsUsingProperty = 12;
inline constexpr qint32 FieldNotInUseMessageProperty = 13;

struct TChartFieldKind {
    quint32 FieldType = 0;
    quint32 AggregateType = 0;
};

// Read under the field's own read bracket; zeros for no field. Any thread.
TChartFieldKind ReadChartFieldKind(void *field);
