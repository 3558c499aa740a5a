// Data profiling: starting and ending it for a table view form, a dataset or
// a charts data source, its diagrams and state, and the spotlight commands.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;
using namespace libkorInterface;

void *TCCZelmora::obtainAnalyzeDatasetDataController(void *hDataProfiling)
{
    return call(kor::obtainAnalyzeDatasetDataController, FCCHandle, hDataProfiling);
}

void *TCCZelmora::obtainCSDataProfiling(void *hFormService)
{
    return call(kor::obtainCSDataProfiling, FCCHandle, hFormService);
}

void *TCCZelmora::obtainCSDataProfiling(void *hFormService, void *hDataset)
{
    return call(kor::obtainCSDataProfilingWithDataset, FCCHandle, hFormService, hDataset);
}

void *TCCZelmora::obtainCSDataProfilingInCharts(void *hFormService, void *hChartsDataSource)
{
    return call(kor::obtainCSDataProfilingInCharts, FCCHandle, hFormService, hChartsDataSource);
}

bool TCCZelmora::obtainDataProfilingMode(void *hFormService, void *hDataset)
{
    return callBool(kor::obtainDataProfilingMode, FCCHandle, hFormService, hDataset);
}

bool TCCZelmora::obtainDataProfilingModeInCharts(void *hFormService, void *hChartsDataSource)
{
    return callBool(kor::obtainDataProfilingModeInCharts, FCCHandle, hFormService, hChartsDataSource);
}

TCMDataProfilingState TCCZelmora::obtainDataProfilingState(void *hDataProfiling, qint32 dataIndex)
{
    return TCMDataProfilingState(call(kor::obtainDataProfilingState, FCCHandle, hDataProfiling, dataIndex));
}

void *TCCZelmora::obtainDataQualityDiagram(void *hDataProfiling, qint32 dataIndex)
{
    return call(kor::obtainDataQualityDiagram, FCCHandle, hDataProfiling, dataIndex);
}

void *TCCZelmora::obtainDataStatisticsDiagram(void *hDataProfiling)
{
    return call(kor::obtainDataStatisticsDiagram, FCCHandle, hDataProfiling);
}

void *TCCZelmora::obtainZDPContext(void *hDataProfiling) { return call(kor::obtainZDPContext, FCCHandle, hDataProfiling); }

double TCCZelmora::obtainProposedWidthOfDataDistributionDiagram(void *hDataProfiling)
{
    return call(kor::obtainProposedWidthOfDataDistributionDiagram, FCCHandle, hDataProfiling);
}

void TCCZelmora::setZDPContextTimerControl(void *hDataProfiling, void *vfTimerControl)
{
    call(kor::setZDPContextTimerControl, FCCHandle, hDataProfiling, vfTimerControl);
}

void TCCZelmora::showDataProfilingDataStatistics(void *hDataProfiling, qint64 columnIndex)
{
    call(kor::showDataProfilingDataStatistics, FCCHandle, hDataProfiling, std::int64_t(columnIndex));
}

bool TCCZelmora::obtainColumnQualityAndDistributionDiagramIsCompact(void *hDataProfiling)
{
    return callBool(kor::obtainColumnQualityAndDistributionDiagramIsCompact, FCCHandle, hDataProfiling);
}

void TCCZelmora::updateColumnQualityAndDistributionDiagramLayout(void *hDataProfiling, bool isCompact)
{
    call(kor::updateColumnQualityAndDistributionDiagramLayout, FCCHandle, hDataProfiling, ZBool(isCompact));
}

bool TCCZelmora::startDataProfilingTableViewForm(void *hFormService)
{
    return callBool(kor::startDataProfilingTableViewForm, FCCHandle, hFormService);
}

bool TCCZelmora::startDataProfilingInDataset(void *hFormService, void *hDataset)
{
    return callBool(kor::startDataProfilingInDataset, FCCHandle, hFormService, hDataset);
}

bool TCCZelmora::startDataProfilingInCharts(void *hFormService, void *hChartsDataSource)
{
    return callBool(kor::startDataProfilingInCharts, FCCHandle, hFormService, hChartsDataSource);
}

void TCCZelmora::exitDataProfilingTableViewForm(void *hFormService)
{
    call(kor::exitDataProfilingTableViewForm, FCCHandle, hFormService);
}

void TCCZelmora::exitDataProfilingInDataset(void *hFormService, void *hDataset)
{
    call(kor::exitDataProfilingInDataset, FCCHandle, hFormService, hDataset);
}

void TCCZelmora::exitDataProfilingInCharts(void *hFormService, void *hChartsDataSource)
{
    call(kor::exitDataProfilingInCharts, FCCHandle, hFormService, hChartsDataSource);
}

qint32 TCCZelmora::obtainDataProfilingSpotlightMenuMask(void *hDataProfiling, qint32 dataIndex, bool isNull,
                                                        const QString &dataValue)
{
    return call(kor::obtainDataProfilingSpotlightMenuMask, FCCHandle, hDataProfiling, dataIndex, ZBool(isNull),
                TextIn(dataValue));
}

void TCCZelmora::dataProfilingSpotlightThisValue(void *hDataProfiling, qint32 dataIndex, bool isNull,
                                                 const QString &dataValue)
{
    call(kor::dataProfilingSpotlightThisValue, FCCHandle, hDataProfiling, dataIndex, ZBool(isNull), TextIn(dataValue));
}

void TCCZelmora::dataProfilingSpotlightAdd(void *hDataProfiling, qint32 dataIndex, bool isNull,
                                           const QString &dataValue)
{
    call(kor::dataProfilingSpotlightAdd, FCCHandle, hDataProfiling, dataIndex, ZBool(isNull), TextIn(dataValue));
}

void TCCZelmora::dataProfilingSpotlightInvert(void *hDataProfiling)
{
    call(kor::dataProfilingSpotlightInvert, FCCHandle, hDataProfiling);
}

void TCCZelmora::dataProfilingSpotlightRemove(void *hDataProfiling, qint32 dataIndex, bool isNull,
                                              const QString &dataValue)
{
    call(kor::dataProfilingSpotlightRemove, FCCHandle, hDataProfiling, dataIndex, ZBool(isNull), TextIn(dataValue));
}

void TCCZelmora::dataProfilingSpotlightRemoveAll(void *hDataProfiling)
{
    call(kor::dataProfilingSpotlightRemoveAll, FCCHandle, hDataProfiling);
}

QString TCCZelmora::obtainDataProfilingColumnStatistics(void *hDataProfiling, qint32 dataIndex)
{
    return text(kor::obtainDataProfilingColumnStatistics, FCCHandle, hDataProfiling, dataIndex, result);
}

void TCCZelmora::useCountWaiterBeginUse(void *waiter) { call(kor::useCountWaiterBeginUse, FCCHandle, waiter); }

void TCCZelmora::useCountWaiterEndUse(void *waiter) { call(kor::useCountWaiterEndUse, FCCHandle, waiter); }
