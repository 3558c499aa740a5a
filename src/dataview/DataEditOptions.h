// The user options that the data viewer reads when it is created or
// recoloured.
#pragma once

#include <QtGlobal>

qint32 DataEditOptionNoOfRows();
bool DataEditOptionLimitRecord();
bool DataEditOptionDarkTheme();
bool DataEditOptionAutoApplyChanges();
// The default zoom of the grids, in percent.
qint32 DataEditOptionGridZoom();
