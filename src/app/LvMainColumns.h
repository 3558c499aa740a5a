// TLvMainColumn: the columns of the object list's detail view, 900 values
// numbered from 0 and named lo, then the object and the column, then the
// system suffix (loTriggerTypeORA). Part of the options unit's vocabulary;
// kept in a header of its own so that the model classes can answer their
// columns. The model classes add the names of their own columns here, each
// at its fixed number; the numbers without a name stay reserved.
#pragma once

#include <QtGlobal>

enum TLvMainColumn : quint16 {
    loNone = 0,
    loName = 1,
};
inline constexpr int TLvMainColumnCount = 900;
