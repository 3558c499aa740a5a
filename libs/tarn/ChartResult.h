// Reading the plain result record libkor hands over into the renderer's
// table and style.
#pragma once

#include "TarnAbi.h"
#include "render/ChartTable.h"

namespace tarnimpl {

// False, leaving table and style as they were, when the record is not well
// formed: a short record, a chart type outside 0 to 22, negative counts, a
// missing array, a missing text where a cell says it holds one, or an
// unknown role, type or cell kind.
bool readChartResult(const TDVChartResult *result, tarn::ChartTable &table, tarn::ChartStyle &style);

} // namespace tarnimpl
