// The MongoDB aggregation pipeline that a pipeline designer edits, and its
// stages, over the core library's pipeline and stage objects. A pipeline
// wrapper is made for one read or write: store the handle, open a bracket,
// read or write, close it and free the wrapper. Every accessor needs the
// caller's bracket.
//
// The stage kinds with a list builder (match, project, sort) have no class
// in the object registry: whoever reads a stage's list makes the class of
// the kind the core library reports for the stage
// (TCMAggregationPipelineStage_MONGODB::CreateForHandle).
#pragma once

#include "CMAggregationPipeline.h"
#include "libflumeInterface.h"

#include <memory>

class TCMAggregationPipeline_MONGODB : public TCMAggregationPipeline {
public:
    // Name, OldName and DisplayName bound; the folder, cloud, path, size and
    // time properties stay unbound and read empty.
    TCMAggregationPipeline_MONGODB();

    enum : qint32 {
        CollectionProperty = 3,
        MQLProperty = 4,
        SampleModeProperty = 5,
        SampleSizeProperty = 6,
        StagesProperty = 7,
        ResultMessageProperty = 8,
        ResultDatasetProperty = 9,
        PreviewResultListProperty = 10,
        SourcePreviewMsgProperty = 11,
        SourcePreviewDatasetProperty = 12,
        SourcePreviewStatusProperty = 13,
        OutputPreviewStatusProperty = 14,
    };

    QString Collection() { return GetStringProp(CollectionProperty); }
    void SetCollection(const QString &value) { SetStringProp(CollectionProperty, value); }
    // The pipeline as a script.
    QString MQL() { return GetStringProp(MQLProperty); }
    // Which source documents and how many of them the previews take.
    libkorInterface::TCMAggregationPipelineSampleMode SampleMode();
    void SetSampleMode(libkorInterface::TCMAggregationPipelineSampleMode value);
    qint32 SampleSize() { return GetIntProp(SampleSizeProperty); }
    void SetSampleSize(qint32 value) { SetIntProp(SampleSizeProperty, value); }
    quint32 StagesCount() { return quint32(GetListCountProp(StagesProperty)); }
    QString ResultMessage() { return GetStringProp(ResultMessageProperty); }
    // Result-set handles of the core library; nil when there is none.
    void *ResultDataset() { return readInterface(ResultDatasetProperty, -1); }
    quint32 PreviewResultListCount() { return quint32(GetListCountProp(PreviewResultListProperty)); }
    QString SourcePreviewMsg() { return GetStringProp(SourcePreviewMsgProperty); }
    void *SourcePreviewDataset() { return readInterface(SourcePreviewDatasetProperty, -1); }
    TZAPPreviewStatus SourcePreviewStatus() { return TZAPPreviewStatus(GetIntProp(SourcePreviewStatusProperty)); }
    TZAPPreviewStatus OutputPreviewStatus() { return TZAPPreviewStatus(GetIntProp(OutputPreviewStatusProperty)); }

    // The core handle of stage Index (0-based); nil outside the stages.
    void *GetStage(qint32 Index) { return readObject(StagesProperty, Index); }
    void *GetPreviewResult(qint32 Index) { return readObject(PreviewResultListProperty, Index); }

    // Names, folder, path, size and the three times into the caches.
    void fetchProperties() override;
    bool GetCanRename() override { return true; }
    // The modify time, create time and size columns of a pipeline list.
    QString getDetailViewValue(TLvMainColumn ALvMainColumn) override;
    // Those columns against another MongoDB pipeline; 0 for anything else.
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;
};

// What every stage has. No name or other common binding.
class TCMAggregationPipelineStage_MONGODB : public TCMBase {
public:
    enum : qint32 {
        EnabledProperty = 0,
        OpProperty = 1,
        MQLProperty = 2,
        PreviewDatasetProperty = 3,
        ParseMQLErrMsgProperty = 4,
        PreviewMsgProperty = 5,
        // The list of a stage kind with a builder.
        BuilderListProperty = 6,
    };

    bool Enabled() { return GetBoolProp(EnabledProperty); }
    // The stage operator, such as "$match".
    QString Op() { return GetStringProp(OpProperty); }
    QString MQL() { return GetStringProp(MQLProperty); }
    void SetMQL(const QString &value) { SetStringProp(MQLProperty, value); }
    void *PrevieDataset() { return readInterface(PreviewDatasetProperty, -1); }
    // Empty when the stage's script parsed.
    QString ParseMQLErrMsg() { return GetStringProp(ParseMQLErrMsgProperty); }
    QString PreviewMsg() { return GetStringProp(PreviewMsgProperty); }

    // A new wrapper of the class of a stage's kind over its handle: the match,
    // project or sort class for those kinds, this class for any other stage;
    // nil for nil.
    static std::unique_ptr<TCMAggregationPipelineStage_MONGODB> CreateForHandle(void *stageHandle);
};

class TCMAggregationPipelineMatchStage_MONGODB : public TCMAggregationPipelineStage_MONGODB {
public:
    // The core handle of the stage's filter list.
    void *Filters() { return GetObjectProp(BuilderListProperty); }
};

class TCMAggregationPipelineProjectStage_MONGODB : public TCMAggregationPipelineStage_MONGODB {
public:
    void *Projections() { return GetObjectProp(BuilderListProperty); }
};

class TCMAggregationPipelineSortStage_MONGODB : public TCMAggregationPipelineStage_MONGODB {
public:
    void *Sorts() { return GetObjectProp(BuilderListProperty); }
};
