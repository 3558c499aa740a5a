// The colour series of the property panels' colour pickers: the chart
// palettes, offered for any live context.
#include "HandleVectors.h"
#include "KorEntryDecls.h"

#include "charts/ChartModel.h"
#include "store/Context.h"

extern "C" std::uint32_t kor_obtainColorSeriesTemplateCount(void *context)
{
    return korlib::Context::find(context) ? korlib::charts::ColorTemplateCount : 0;
}

extern "C" void kor_obtainColorSeriesValues(void *context, std::uint32_t index, ZBool, void **colors)
{
    if (!colors)
        return;
    const bool offered = korlib::Context::find(context) && index < korlib::charts::ColorTemplateCount;
    *colors = integerVector(offered ? korlib::charts::templateColors(libkorInterface::ChartsColorSeriesTemplatePalette1 +
                                                                     index)
                                    : std::vector<std::int32_t>());
}
