// Data profiling's entries: each finds the profiling (profiling/
// DataProfiling.h) of what is profiled, or behind a profiling handle, and
// hands the call to it.
#include "KorEntryDecls.h"

#include "forms/FormJson.h"
#include "profiling/DataProfiling.h"
#include "store/KorText.h"
#include "store/ObjectStore.h"
#include "tableview/TableView.h"
#include "workspace/WorkspaceKinds.h"
#include "workspace/WorkspaceService.h"
#include "entries/EntryFlag.h"

#include <variant>

using namespace korlib;
using korlib::profiling::DataProfiling;
using korlib::profiling::Sampling;
using namespace libkorInterface;

using korlib::flag;

namespace {

std::string text(const char *bytes) { return bytes ? std::string(bytes) : std::string(); }

template <class Fn> auto withProfiling(void *handle, Fn &&fn) -> decltype(fn(std::declval<DataProfiling &>()))
{
    using R = decltype(fn(std::declval<DataProfiling &>()));
    const std::shared_ptr<DataProfiling> profiling = profiling::findProfiling(handle);
    if (!profiling)
        return zabi::failValue<R>();
    return fn(*profiling);
}

// The data source of a live charts workspace form service, kept alive for
// the call; nil for anything else.
std::shared_ptr<KorObject> dataSourceOf(void *context, void *formService, void *dataSource,
                                        std::shared_ptr<workspace::WorkspaceService> &service)
{
    service = workspace::WorkspaceService::of(context, formService);
    KorObject *object = service ? service->dataSource(dataSource) : nullptr;
    return object ? object->shared_from_this() : nullptr;
}

// The data source's sampling settings.
Sampling samplingOf(KorObject &dataSource)
{
    namespace P = workspace::DataSourceProp;
    Sampling sampling;
    std::unique_lock locker(ObjectStore::instance().lock());
    const std::int64_t mode = workspace::intValue(dataSource, P::SampleMode);
    const std::int64_t unit = workspace::intValue(dataSource, P::SampleUnit);
    sampling.mode = mode >= 0 && mode < std::int64_t(TCMDatasetSamplingModeCount) ? TCMDatasetSamplingMode(mode)
                                                                                    : DatasetSamplingModeAll;
    sampling.unit = unit >= 0 && unit < std::int64_t(TCMDatasetSamplingUnitCount) ? TCMDatasetSamplingUnit(unit)
                                                                                   : DatasetSamplingUnitSize;
    sampling.size = workspace::intValue(dataSource, P::SampleSize);
    if (const StoredValue *rate = dataSource.properties().find(P::SampleRate))
        if (const double *value = std::get_if<double>(rate))
            sampling.rate = *value;
    return sampling;
}

void *tableViewDataset(void *context, void *formService)
{
    const std::shared_ptr<tableview::TableView> view = tableview::of(context, formService);
    return view ? view->dataset() : nullptr;
}

void exitOf(void *context, void *formService, void *target)
{
    if (const auto profiling = profiling::profilingOf(context, formService, target, false))
        profiling->exit();
}

bool isOn(void *context, void *formService, void *target)
{
    const auto profiling = profiling::profilingOf(context, formService, target, false);
    return profiling && profiling->isOn();
}

std::string statisticsJson(const DataProfiling &profiling, const profiling::ColumnProfile &column)
{
    using forms::json::Value;
    auto number = [](std::int64_t value) { return Value::number(std::to_string(value)); };
    auto optionalText = [](const std::optional<std::string> &value) {
        return value ? Value::string(*value) : Value::null();
    };
    Value out = Value::object();
    out.add("name", Value::string(column.name));
    out.add("totalRows", number(profiling.totalRows()));
    out.add("sampledRows", number(column.rows));
    out.add("nulls", number(column.nulls));
    out.add("empty", number(column.empty));
    out.add("distinct", number(column.distinct));
    out.add("unique", number(column.unique));
    out.add("min", optionalText(column.minimum));
    out.add("max", optionalText(column.maximum));
    Value top = Value::array();
    for (const profiling::ValueCount &item : column.top) {
        Value entry = Value::object();
        entry.add("value", Value::string(item.value));
        entry.add("count", number(item.count));
        top.push(std::move(entry));
    }
    out.add("top", std::move(top));
    return forms::json::write(out);
}

} // namespace

extern "C" void *kor_obtainAnalyzeDatasetDataController(void *, void *dataProfiling)
{
    return withProfiling(dataProfiling, [](DataProfiling &p) { return p.dataset(); });
}

extern "C" void *kor_obtainCSDataProfiling(void *context, void *formService)
{
    const auto profiling = profiling::profilingOf(context, formService, formService, false);
    return profiling ? profiling->handle() : nullptr;
}

extern "C" void *kor_obtainCSDataProfilingWithDataset(void *context, void *formService, void *dataset)
{
    const auto profiling = profiling::profilingOf(context, formService, dataset, false);
    return profiling ? profiling->handle() : nullptr;
}

extern "C" void *kor_obtainCSDataProfilingInCharts(void *context, void *formService, void *chartsDataSource)
{
    const auto profiling = profiling::profilingOf(context, formService, chartsDataSource, false);
    return profiling ? profiling->handle() : nullptr;
}

extern "C" ZBool kor_obtainDataProfilingMode(void *context, void *formService, void *dataset)
{
    if (isOn(context, formService, dataset))
        return 1;
    return flag(dataset && dataset == tableViewDataset(context, formService) && isOn(context, formService, formService));
}

extern "C" ZBool kor_obtainDataProfilingModeInCharts(void *context, void *formService, void *chartsDataSource)
{
    return flag(isOn(context, formService, chartsDataSource));
}

extern "C" std::uint32_t kor_obtainDataProfilingState(void *, void *dataProfiling, std::int32_t dataIndex)
{
    return withProfiling(dataProfiling, [&](DataProfiling &p) { return std::uint32_t(p.state(dataIndex)); });
}

extern "C" void *kor_obtainDataQualityDiagram(void *, void *dataProfiling, std::int32_t dataIndex)
{
    return withProfiling(dataProfiling, [&](DataProfiling &p) { return p.qualityDiagram(dataIndex); });
}

extern "C" void *kor_obtainDataStatisticsDiagram(void *, void *dataProfiling)
{
    return withProfiling(dataProfiling, [](DataProfiling &p) { return p.statisticsDiagram(); });
}

extern "C" void *kor_obtainZDPContext(void *, void *dataProfiling)
{
    return withProfiling(dataProfiling, [](DataProfiling &p) { return p.drawingContext(); });
}

extern "C" double kor_obtainProposedWidthOfDataDistributionDiagram(void *, void *dataProfiling)
{
    return withProfiling(dataProfiling, [](DataProfiling &p) { return p.proposedDistributionWidth(); });
}

extern "C" void kor_setZDPContextTimerControl(void *, void *dataProfiling, void *vfTimerControl)
{
    withProfiling(dataProfiling, [&](DataProfiling &p) { p.setTimerControl(vfTimerControl); });
}

extern "C" void kor_showDataProfilingDataStatistics(void *, void *dataProfiling, std::int64_t columnIndex)
{
    withProfiling(dataProfiling, [&](DataProfiling &p) { p.showStatistics(columnIndex); });
}

extern "C" ZBool kor_obtainColumnQualityAndDistributionDiagramIsCompact(void *, void *dataProfiling)
{
    return withProfiling(dataProfiling, [](DataProfiling &p) { return flag(p.isCompact()); });
}

extern "C" void kor_updateColumnQualityAndDistributionDiagramLayout(void *, void *dataProfiling, ZBool isCompact)
{
    withProfiling(dataProfiling, [&](DataProfiling &p) { p.setCompact(isCompact != 0); });
}

extern "C" ZBool kor_startDataProfilingTableViewForm(void *context, void *formService)
{
    const auto profiling = profiling::profilingOf(context, formService, formService, true);
    return flag(profiling && profiling->start(tableViewDataset(context, formService), Sampling{}));
}

extern "C" ZBool kor_startDataProfilingInDataset(void *context, void *formService, void *dataset)
{
    const auto profiling = profiling::profilingOf(context, formService, dataset, true);
    return flag(profiling && profiling->start(dataset, Sampling{}));
}

extern "C" ZBool kor_startDataProfilingInCharts(void *context, void *formService, void *chartsDataSource)
{
    std::shared_ptr<workspace::WorkspaceService> service;
    const std::shared_ptr<KorObject> dataSource = dataSourceOf(context, formService, chartsDataSource, service);
    if (!dataSource)
        return 0;
    const auto profiling = profiling::profilingOf(context, formService, chartsDataSource, true);
    return flag(profiling && profiling->start(service->latestDataset(chartsDataSource), samplingOf(*dataSource)));
}

extern "C" void kor_exitDataProfilingTableViewForm(void *context, void *formService)
{
    exitOf(context, formService, formService);
}

extern "C" void kor_exitDataProfilingInDataset(void *context, void *formService, void *dataset)
{
    exitOf(context, formService, dataset);
}

extern "C" void kor_exitDataProfilingInCharts(void *context, void *formService, void *chartsDataSource)
{
    exitOf(context, formService, chartsDataSource);
}

extern "C" std::int32_t kor_obtainDataProfilingSpotlightMenuMask(void *, void *dataProfiling, std::int32_t dataIndex,
                                                                 ZBool isNull, const char *dataValue)
{
    return withProfiling(dataProfiling,
                         [&](DataProfiling &p) { return p.spotlightMenuMask(dataIndex, isNull != 0, text(dataValue)); });
}

extern "C" void kor_dataProfilingSpotlightThisValue(void *, void *dataProfiling, std::int32_t dataIndex, ZBool isNull,
                                                    const char *dataValue)
{
    withProfiling(dataProfiling, [&](DataProfiling &p) { p.spotlightThisValue(dataIndex, isNull != 0, text(dataValue)); });
}

extern "C" void kor_dataProfilingSpotlightAdd(void *, void *dataProfiling, std::int32_t dataIndex, ZBool isNull,
                                              const char *dataValue)
{
    withProfiling(dataProfiling, [&](DataProfiling &p) { p.spotlightAdd(dataIndex, isNull != 0, text(dataValue)); });
}

extern "C" void kor_dataProfilingSpotlightInvert(void *, void *dataProfiling)
{
    withProfiling(dataProfiling, [](DataProfiling &p) { p.spotlightInvert(); });
}

extern "C" void kor_dataProfilingSpotlightRemove(void *, void *dataProfiling, std::int32_t dataIndex, ZBool isNull,
                                                 const char *dataValue)
{
    withProfiling(dataProfiling, [&](DataProfiling &p) { p.spotlightRemove(dataIndex, isNull != 0, text(dataValue)); });
}

extern "C" void kor_dataProfilingSpotlightRemoveAll(void *, void *dataProfiling)
{
    withProfiling(dataProfiling, [](DataProfiling &p) { p.spotlightRemoveAll(); });
}

extern "C" void kor_obtainDataProfilingColumnStatistics(void *, void *dataProfiling, std::int32_t dataIndex,
                                                        char **json)
{
    if (!json)
        return;
    *json = nullptr;
    withProfiling(dataProfiling, [&](DataProfiling &p) {
        if (const std::optional<profiling::ColumnProfile> column = p.column(dataIndex))
            *json = handOutText(statisticsJson(p, *column));
    });
}

extern "C" void kor_useCountWaiterBeginUse(void *, void *waiter) { profiling::beginUse(waiter); }

extern "C" void kor_useCountWaiterEndUse(void *, void *waiter) { profiling::endUse(waiter); }
