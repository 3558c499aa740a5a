/*
 * Hands single fields of the global ZelmoraOptions on as plain values.
 */
#include "DataEditOptions.h"

#include "ZelmoraOptions.h"

qint32 DataEditOptionNoOfRows() { return ZelmoraOptions.NoOfRows; }
bool DataEditOptionLimitRecord() { return ZelmoraOptions.LimitRecord; }
bool DataEditOptionDarkTheme() { return ZelmoraOptions.ZelmoraTheme == themeDark; }
bool DataEditOptionAutoApplyChanges() { return ZelmoraOptions.AutoApplyChanges; }
// A stored zoom of zero or less reads as 100.
qint32 DataEditOptionGridZoom() { return ZelmoraOptions.GridZoom > 0 ? ZelmoraOptions.GridZoom : 100; }
