// TCMChartsDataSource: a data source of an open charts workspace.
#pragma once

#include "CMChartsObject.h"

#include <QStringList>

class TCMChartsDataSource : public TCMChartsTrackedObject {
public:
    // Not updating.
    TCMChartsDataSource();

    // ---- Caches
    bool FIsArchiveMode_Cache = false;
    // Registered for the information pane; nothing here fills it.
    QString FDataRefreshTime_Cache;
    void *PreviewInfo_Cache() const { return FPreviewInfo_Cache; }

    // Set by the designer while it applies changes.
    bool IsUpdating = false;

    // ---- Properties (the caller holds a bracket)
    void *Filters() { return GetObjectProp(3); }
    void *Sorts() { return GetObjectProp(4); }
    void *Projections() { return GetObjectProp(5); }
    bool IsArchiveMode() { return GetBoolProp(6); }
    void setIsArchiveMode(bool value) { SetBoolProp(6, value); }
    void setPreviewPage(qint64 value) { SetInt64Prop(7, value); }
    void setPreviewLimit(qint64 value) { SetInt64Prop(8, value); }
    void setPreviewUseLimit(bool value) { SetBoolProp(9, value); }
    quint64 DatasetFetchedRows() { return GetUInt64Prop(10); }
    quint64 DatasetFetchedRowsInOperation() { return GetUInt64Prop(11); }
    // Rows of the whole result at the last fetch, however many a page
    // showed of them; -1 when they were not counted.
    qint64 DatasetTotalRows() { return GetInt64Prop(49); }
    QString RefreshErrorMsg() { return GetStringProp(12); }
    QString RefreshErrorURL() { return GetStringProp(13); }
    void *PreviewInfo() { return GetObjectProp(17); }
    bool IsEditingEmbeddedForm() { return GetBoolProp(18); }
    void *PropertiesScrollBox() { return readInterface(19, -1); }
    libkorInterface::TCMDatasetSamplingMode SampleMode()
    {
        return libkorInterface::TCMDatasetSamplingMode(GetEnumProp(20));
    }
    void setSampleMode(libkorInterface::TCMDatasetSamplingMode value) { SetEnumProp(20, qint32(value)); }
    libkorInterface::TCMDatasetSamplingUnit SampleUnit()
    {
        return libkorInterface::TCMDatasetSamplingUnit(GetEnumProp(21));
    }
    void setSampleUnit(libkorInterface::TCMDatasetSamplingUnit value) { SetEnumProp(21, qint32(value)); }
    qint64 SampleSize() { return GetInt64Prop(22); }
    void setSampleSize(qint64 value) { SetInt64Prop(22, value); }
    double SampleRate() { return GetDoubleProp(23); }
    void setSampleRate(double value) { SetDoubleProp(23, value); }

    void fetchProperties() override;
    // "Data Source (Archive)" or "Data Source (Live)".
    QString GetObjectTypeString() override;

protected:
    void *FPreviewInfo_Cache = nullptr;
};

// "Archive" or "Live".
QString ChartsArchiveModeText(bool isArchiveMode);
