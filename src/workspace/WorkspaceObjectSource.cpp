/*
 * Reads the workspace's objects out of the core library for the list: first the handles of each
 * kind, then the values of one object at a time. Fetch() fills an object in full and uses
 * Refetch() for the properties that are read again later. Refetch() reads a few properties by
 * number and leaves the rest to a replaceable reader, which by default goes through temporary
 * wrappers. The source holds just two handles, so the callables it gives out can work without it.
 * With no core library the results are empty or false.
 */
#include "WorkspaceObjectSource.h"

#include "CCZelmora.h"
#include "CMChartsChart.h"
#include "CMChartsDashboard.h"
#include "CMChartsDataSource.h"
#include "CMChartsParameter.h"
#include "CMObject.h"

namespace {

// Copies what the list shows from the caches a wrapper filled.
void copyTrackedCaches(TCMChartsTrackedObject &wrapper, TChartsListObject &object)
{
    // Valid only after fetchProperties() has run on the wrapper; the caches are what that call
    // left behind.
    object.UsingText = wrapper.FUsingObjects_Cache;
    object.UsedByText = wrapper.FUsedByObjects_Cache;
    object.CreateTime = wrapper.FCreateTime_Cache;
    object.ModifyTime = wrapper.FModifyTime_Cache;
    object.Remarks = wrapper.FRemarks_Cache;
}

// Fills a temporary wrapper of the object's kind under a read bracket.
template <class TWrapper>
void fetchInto(TWrapper &wrapper, void *handle)
{
    wrapper.FCCHandle = handle;
    // The bracket covers the fetch alone and closes on return. Callers then read the wrapper's
    // caches, not the core object.
    TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
    wrapper.fetchProperties();
}

// A tracked object (data source, chart, dashboard): fetched, then what
// every such object shows in the list.
template <class TWrapper>
void fetchTracked(TWrapper &wrapper, TChartsListObject &object)
{
    fetchInto(wrapper, object.Handle);
    copyTrackedCaches(wrapper, object);
}

// The list's values as the object model's wrappers read them.
void readThroughWrappers(TChartsListObject &object)
{
    switch (object.Kind) {
    case TChartsObjectKind::DataSource: {
        TCMChartsDataSource wrapper;
        fetchTracked(wrapper, object);
        break;
    }
    case TChartsObjectKind::Chart: {
        TCMChartsChart wrapper;
        fetchTracked(wrapper, object);
        object.ChartType = wrapper.FChartType_Cache;
        object.ChartTypeDisplayName = ObtainChartTypeDisplayName(wrapper.FChartType_Cache);
        break;
    }
    case TChartsObjectKind::Dashboard: {
        TCMChartsDashboard wrapper;
        fetchTracked(wrapper, object);
        break;
    }
    case TChartsObjectKind::Parameter: {
        TCMChartsParameter wrapper;
        // Parameters do not go through fetchTracked(): their values come from accessors of their
        // own, and the using, used-by and time fields of the object stay untouched.
        fetchInto(wrapper, object.Handle);
        object.DataTypeStr = wrapper.DataTypeStr_Cache();
        object.CurrentValue = wrapper.CurrentValue_Cache();
        object.DisplayCurrentValue = wrapper.DisplayCurrentValue_Cache();
        object.AllowedValueTypeStr = wrapper.AllowedValueTypeStr_Cache();
        object.Remarks = wrapper.Remarks_Cache();
        break;
    }
    case TChartsObjectKind::Unknown:
        break;
    }
}

TChartsObjectValuesReader &valuesReader()
{
    // One reader serves all sources. As a local static it is made on first use, so it can be
    // replaced or read without regard to the order in which globals are initialised.
    static TChartsObjectValuesReader reader = readThroughWrappers;
    return reader;
}

// Core property numbers the list reads itself.
constexpr qint32 ObjectNameProperty = 0;         // every workspace object
constexpr qint32 UnknownTypeNameProperty = 1;    // objects of unknown kind
constexpr qint32 DataSourceArchiveProperty = 6;
constexpr qint32 DataSourceRefreshErrorProperty = 12;
// Numbers are counted per kind: 1 is the type name on an unknown object but the support levels on
// a parameter. The kind must therefore be checked before such a property is read.
constexpr qint32 ParameterSupportLevelsProperty = 1;
constexpr qint32 ChartsUnknownObjectsProperty = 4; // list of the charts container

} // namespace

// An empty reader is allowed; Refetch() then skips that step.
void SetChartsObjectValuesReader(TChartsObjectValuesReader reader) { valuesReader() = std::move(reader); }

TCoreWorkspaceObjectSource::TCoreWorkspaceObjectSource(void *formService, void *chartsHandle)
    : FFormService(formService), FChartsHandle(chartsHandle)
{
}

QList<void *> TCoreWorkspaceObjectSource::DataSources()
{
    QList<void *> list;
    if (TCCZelmora *core = CoreFacade) {
        // Count and items are asked with the same last argument, so that index i refers to the
        // list that was counted.
        const qint32 count = core->chartsWorkspaceFormObtainNumberOfDataSources(FFormService, true);
        for (qint32 i = 0; i < count; ++i)
            list << core->chartsWorkspaceFormObtainDataSource(FFormService, i, true);
    }
    return list;
}

QList<void *> TCoreWorkspaceObjectSource::Charts()
{
    QList<void *> list;
    if (TCCZelmora *core = CoreFacade) {
        const qint32 count = core->chartsWorkspaceFormObtainNumberOfCharts(FFormService);
        for (qint32 i = 0; i < count; ++i)
            list << core->chartsWorkspaceFormObtainChart(FFormService, i);
    }
    return list;
}

QList<void *> TCoreWorkspaceObjectSource::Dashboards()
{
    QList<void *> list;
    if (TCCZelmora *core = CoreFacade) {
        const qint32 count = core->chartsWorkspaceFormObtainNumberOfDashboards(FFormService);
        for (qint32 i = 0; i < count; ++i)
            list << core->chartsWorkspaceFormObtainDashboard(FFormService, i);
    }
    return list;
}

QList<void *> TCoreWorkspaceObjectSource::Parameters()
{
    if (TCCZelmora *core = CoreFacade)
        if (auto handles = core->chartsWorkspaceFormObtainParameters(FFormService, true, true))
            return *handles;
    return {};
}

QList<void *> TCoreWorkspaceObjectSource::UnknownObjects()
{
    QList<void *> list;
    if (!FChartsHandle)
        return list;
    TCMObject charts;
    charts.FCCHandle = FChartsHandle;
    // One read bracket spans the count and all the reads, which keeps the indexes in step with the
    // count.
    TCMAccessBracket bracket(charts, TCMAccessBracket::Read);
    const qint32 count = charts.readListCount(ChartsUnknownObjectsProperty);
    for (qint32 i = 0; i < count; ++i)
        list << charts.readObject(ChartsUnknownObjectsProperty, i);
    return list;
}

void TCoreWorkspaceObjectSource::Fetch(TChartsListObject &object)
{
    TCCZelmora *core = CoreFacade;
    if (!core || !object.Handle)
        return;
    // For an unknown object the state keeps the value it had; the message below is asked for every
    // kind.
    if (object.Kind != TChartsObjectKind::Unknown)
        object.CompatibleState =
            qint32(core->chartsWorkspaceFormObtainForwardCompatibleState(FFormService, object.Handle));
    object.IncompatibleError = core->chartsWorkspaceFormObtainIncompatibleObjectErrorMessage(FFormService, object.Handle);
    Refetch(object);
    // Only data sources have a refresh time. It is worked out here and not in Refetch(), which
    // leaves that text alone.
    if (object.Kind == TChartsObjectKind::DataSource)
        object.DataRefreshTime = DataRefreshTime(object);
}

std::function<void(TChartsListObject &)> TCoreWorkspaceObjectSource::Fetcher()
{
    // Its own copy: it asks the core library only, which answers for a form
    // service that is gone meanwhile.
    auto copy = std::make_shared<TCoreWorkspaceObjectSource>(FFormService, FChartsHandle);
    // The lambda shares ownership of the copy, so the copy lives as long as the last copy of the
    // returned function.
    return [copy](TChartsListObject &object) { copy->Fetch(object); };
}

void TCoreWorkspaceObjectSource::Refetch(TChartsListObject &object)
{
    TCCZelmora *core = CoreFacade;
    if (!core || !object.Handle)
        return;
    // Carried out of the block below, because the display name is asked from the core library
    // after the bracket has closed.
    qint32 supportLevels = 0;
    {
        // The block ends this read bracket before the values reader opens its own on the same
        // handle.
        TCMObject model;
        model.FCCHandle = object.Handle;
        TCMAccessBracket bracket(model, TCMAccessBracket::Read);
        object.Name = model.readString(ObjectNameProperty, -1);
        if (object.Kind == TChartsObjectKind::Unknown)
            object.ObjectTypeDisplayName = model.readString(UnknownTypeNameProperty, -1);
        if (object.Kind == TChartsObjectKind::DataSource)
            object.IsArchiveMode = model.readBool(DataSourceArchiveProperty, -1);
        if (object.Kind == TChartsObjectKind::Parameter)
            supportLevels = model.readInt(ParameterSupportLevelsProperty, -1);
    }
    if (valuesReader())
        valuesReader()(object);
    if (object.DisplayName.isEmpty())
        object.DisplayName = object.Name;
    if (object.Kind == TChartsObjectKind::Parameter)
        object.SupportLevelsDisplayName =
            core->chartsWorkspaceFormObtainParameterSupportLevelsDisplayName(FFormService, supportLevels);
}

QString TCoreWorkspaceObjectSource::RefreshErrorMsg(const TChartsListObject &object)
{
    // The kind is tested because the property number is that of a data source and may mean
    // something else on another object.
    if (!CoreFacade || !object.Handle || object.Kind != TChartsObjectKind::DataSource)
        return QString();
    TCMObject model;
    model.FCCHandle = object.Handle;
    TCMAccessBracket bracket(model, TCMAccessBracket::Read);
    return model.readString(DataSourceRefreshErrorProperty, -1);
}

QString TCoreWorkspaceObjectSource::DataRefreshTime(const TChartsListObject &object)
{
    TCCZelmora *core = CoreFacade;
    if (!core || !object.Handle)
        return QString();
    const QString error = RefreshErrorMsg(object);
    // While an update runs or after a failed one, the text is made from the flag and the error.
    // The core library is not asked for a time then, and 0 fills the argument.
    if (object.IsUpdating || !error.isEmpty())
        return DataRefreshTimeText(object.IsUpdating, error, 0);
    return DataRefreshTimeText(false, QString(),
                               core->chartsWorkspaceFormObtainDataSourceLastUpdateTime(FFormService, object.Handle));
}

// Goes through ValidityCheck(), so a direct question and the function given out cannot answer
// differently.
bool TCoreWorkspaceObjectSource::IsValid(void *handle) { return ValidityCheck()(handle); }

std::function<bool(void *)> TCoreWorkspaceObjectSource::ValidityCheck()
{
    // The core library answers for a form service that is gone meanwhile.
    return [formService = FFormService](void *handle) {
        TCCZelmora *core = CoreFacade;
        return core && core->chartsWorkspaceFormObtainIsValid(formService, handle);
    };
}

QString TCoreWorkspaceObjectSource::SnapshotPath(void *handle)
{
    TCCZelmora *core = CoreFacade;
    return core ? core->chartsWorkspaceFormObtainSnapshotPath(FFormService, handle) : QString();
}
