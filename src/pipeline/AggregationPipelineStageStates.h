// What the previews of a pipeline's nodes currently show, kept per stage so
// that moving the selection in the stage diagram shows the right content at
// once without asking the core library again.
//
// Entry i's input side is the result of stage i - 1 (the source sample for
// i = 0); its output side is the result of stage i. The Source node uses
// only its output side (the sample), the Output node only its input side
// (the whole pipeline's result). Result sets belong to the core library:
// nothing here frees a handle.
//
// Main thread only.
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// Display codes of one side.
enum TPreviewDisplay : qint32 {
    pdNotSet = -1,  // showing the side changes nothing
    pdNothing = 0,  // the "No Preview" label
    pdDataset = 1,  // the side's result set in its grid
    pdMessage = 2,  // the side's message in its memo
};

class TAggregationPipelineOperationStageInfo {
public:
    void *LeftPreviewDatasetHandle = nullptr;
    void *RightPreviewDatasetHandle = nullptr;
    qint32 LeftPreviewIndex = pdNotSet;
    qint32 RightPreviewIndex = pdNotSet;
    QString LeftSQLOutputMessage;
    QString RightSQLOutputMessage;
    bool LeftPreviewDatasetIsOutDated = false;
    bool RightPreviewDatasetIsOutDated = false;
    void *StageHandle = nullptr;

    void CopyInputFromOutputOf(const TAggregationPipelineOperationStageInfo &other);
};

// What the rules read of the core library.
struct TStagePreviewSource {
    std::function<qint32()> StagesCount;
    // -1: the source sample; nil when there is none.
    std::function<void *(qint32 index)> StageDataset;
    std::function<QString(qint32 index)> ParseMessage;
    std::function<void *(qint32 index)> StageHandle;
    std::function<bool(qint32 index)> StageEnabled;
};

class TAggregationPipelineStageStates {
public:
    TAggregationPipelineStageStates();

    qint32 Count() const { return qint32(FStages.size()); }
    TAggregationPipelineOperationStageInfo *At(qint32 index) const;
    TAggregationPipelineOperationStageInfo &SourceNode() { return *FSourcePreviewStage; }
    TAggregationPipelineOperationStageInfo &OutputNode() { return *FOutputPreviewStage; }

    void Rebuild(const TStagePreviewSource &source);
    void MarkOutdatedFrom(qint32 index);
    // The stage at index was edited after its preview: what it showed as its
    // output, and everything after it, no longer follows from the pipeline;
    // its input and the stages before it still do.
    void StageEdited(qint32 index);
    // The source collection changed while another one was set.
    void SourceChanged();
    void Insert(qint32 index);
    void Move(qint32 from, qint32 to);
    void Remove(qint32 index);
    void PreviewStarted();
    // message "OK": the node's result set is ready. sourceSelected: whether
    // the Source node is the diagram's selection.
    void StageResult(const TStagePreviewSource &source, qint32 index, const QString &message, bool sourceSelected);
    void RunEnded(const TStagePreviewSource &source);

private:
    QList<std::shared_ptr<TAggregationPipelineOperationStageInfo>> FStages;
    std::unique_ptr<TAggregationPipelineOperationStageInfo> FSourcePreviewStage;
    std::unique_ptr<TAggregationPipelineOperationStageInfo> FOutputPreviewStage;
};
