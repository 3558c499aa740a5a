// Charts workspace form: dashboards, the dashboard designer's chart pane,
// presentations and refresh intervals.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;
using namespace libkorInterface;

// Carries dashboard work to the kor library, with hCMFormService naming the form in every call.
// Dashboard handles come from chartsWorkspaceFormAddDashboard or are fetched by index, with the
// number of dashboards asked for separately. A presentation has a handle of its own: the begin
// call writes it, and the data pipeline and end calls take it in place of the dashboard's. Lists
// are copied out of library vectors into Qt lists before they are returned.
bool TCCZelmora::chartsWorkspaceFormOpenDashboardDesign(void *hCMFormService, void *hChartsDashboard)
{
    return callBool(kor::chartsWorkspaceFormOpenDashboardDesign, FCCHandle, hCMFormService, hChartsDashboard);
}

qint32 TCCZelmora::chartsWorkspaceFormObtainNumberOfDashboards(void *hCMFormService)
{
    return call(kor::chartsWorkspaceFormObtainNumberOfDashboards, FCCHandle, hCMFormService);
}

// Both handles are written through their addresses and are not reset here, so they should be used
// only when the result is true.
bool TCCZelmora::chartsWorkspaceFormAddDashboard(void *hCMFormService, const QString &name, void *&hChartsDashboard,
                                                 void *&hDiagram)
{
    return callBool(kor::chartsWorkspaceFormAddDashboard, FCCHandle, hCMFormService, TextIn(name), &hChartsDashboard,
                    &hDiagram);
}

bool TCCZelmora::chartsWorkspaceFormDuplicateDashboard(void *hCMFormService, void *hChartsDashboard,
                                                       bool openAfterDuplicated)
{
    return callBool(kor::chartsWorkspaceFormDuplicateDashboard, FCCHandle, hCMFormService, hChartsDashboard,
                    flag(openAfterDuplicated));
}

void *TCCZelmora::chartsWorkspaceFormObtainDashboard(void *hCMFormService, qint32 index)
{
    return call(kor::chartsWorkspaceFormObtainDashboard, FCCHandle, hCMFormService, index);
}

QString TCCZelmora::chartsWorkspaceFormObtainDashboardName(void *hCMFormService, void *hChartsDashboard)
{
    return text(kor::chartsWorkspaceFormObtainDashboardName, FCCHandle, hCMFormService, hChartsDashboard, result);
}

// Only returns a name; making the dashboard takes a separate call to
// chartsWorkspaceFormAddDashboard with it.
QString TCCZelmora::chartsWorkspaceFormObtainNewDashboardName(void *hCMFormService)
{
    return text(kor::chartsWorkspaceFormObtainNewDashboardName, FCCHandle, hCMFormService, result);
}

bool TCCZelmora::chartsWorkspaceFormSetDashboardName(void *hCMFormService, void *hChartsDashboard,
                                                     const QString &name)
{
    return callBool(kor::chartsWorkspaceFormSetDashboardName, FCCHandle, hCMFormService, hChartsDashboard,
                    TextIn(name));
}

// The whole list goes over in one call and one bool answers for it, so false does not tell which
// dashboard was the cause.
bool TCCZelmora::chartsWorkspaceFormDeleteDashboards(void *hCMFormService, const QList<void *> &objectList)
{
    return callBool(kor::chartsWorkspaceFormDeleteDashboards, FCCHandle, hCMFormService, HandleVectorIn(objectList));
}

void TCCZelmora::chartsWorkspaceFormRefreshDashboardPropertyControl(void *hCMFormService, void *hChartsDashboard)
{
    call(kor::chartsWorkspaceFormRefreshDashboardPropertyControl, FCCHandle, hCMFormService, hChartsDashboard);
}

// Nothing is returned, so the handle is the only sign of the outcome. A caller that wants to test
// it should set it to null first.
void TCCZelmora::chartsWorkspaceFormBeginPresentation(void *hCMFormService, void *hChartsDashboard,
                                                      void *&hChartsPresentationDashboard)
{
    call(kor::chartsWorkspaceFormBeginPresentation, FCCHandle, hCMFormService, hChartsDashboard,
         &hChartsPresentationDashboard);
}

void TCCZelmora::chartsWorkspaceFormEndPresentation(void *hCMFormService, void *hChartsPresentationDashboard)
{
    call(kor::chartsWorkspaceFormEndPresentation, FCCHandle, hCMFormService, hChartsPresentationDashboard);
}

// Expects the handle from chartsWorkspaceFormBeginPresentation. An ordinary dashboard handle is a
// void pointer as well and would compile just the same.
bool TCCZelmora::chartsWorkspaceFormRunPresentationDataPipeline(void *hCMFormService,
                                                                void *hChartsPresentationDashboard)
{
    return callBool(kor::chartsWorkspaceFormRunPresentationDataPipeline, FCCHandle, hCMFormService,
                    hChartsPresentationDashboard);
}

// The filter goes in as a record, and the answer comes back as two parallel vectors, chart handles
// and used flags, which are joined row by row into one list.
QList<STChartListResult> TCCZelmora::chartsWorkspaceFormObtainDashboardChartList(
    void *hCMFormService, void *hChartsDashboard, const STChartsDashboardChartListFilterInfo &filterInfo)
{
    auto charts = OwnedVector<HandleVectorKind>::created();
    auto usedFlags = OwnedVector<IntegerVectorKind>::created();
    call(kor::chartsWorkspaceFormObtainDashboardChartList, FCCHandle, hCMFormService, hChartsDashboard,
         RecordIn<STChartsDashboardChartListFilterInfo>(filterInfo), charts.get(), usedFlags.get());
    QList<STChartListResult> list;
    // One count bounds the reads from both vectors, so handle i and flag i can be taken together.
    const std::int32_t count = parallelCount(true, charts, usedFlags);
    for (std::int32_t i = 0; i < count; ++i) {
        STChartListResult record{};
        record.cmChartPtr = charts.item(i);
        // Only the low byte of the flag counts: 0x0101 gives true, while 0x0100 leaves 0 after the
        // mask and gives false.
        record.used = (usedFlags.item(i) & 0xFF) != 0;
        list.append(record);
    }
    return list;
}

QList<qint32> TCCZelmora::chartsWorkspaceFormObtainUsedChartType(void *hCMFormService, void *hChartsDashboard)
{
    QList<qint32> types;
    // IntegerVectorOut is a temporary that ends with this statement, so types is read only after
    // it.
    call(kor::chartsWorkspaceFormObtainUsedChartType, FCCHandle, hCMFormService, hChartsDashboard,
         IntegerVectorOut(types));
    return types;
}

// The custom value and unit are sent whatever intervalType is. qint64 and std::int64_t can be
// different types of the same width, as on 64-bit Linux, so the cast gives the call the library's
// type.
bool TCCZelmora::chartsWorkspaceFormUpdateIntervalRefreshTimer(void *hCMFormService, void *hChartObject,
                                                               TCMChartsIntervalRefreshType intervalType,
                                                               qint64 customIntervalValue,
                                                               TCMChartsIntervalRefreshTimeUnit customIntervalUnitType)
{
    return callBool(kor::chartsWorkspaceFormUpdateIntervalRefreshTimer, FCCHandle, hCMFormService, hChartObject,
                    std::uint32_t(intervalType), std::int64_t(customIntervalValue),
                    std::uint32_t(customIntervalUnitType));
}
