/*
 * Keeps what the input (left) and output (right) preview of each pipeline node shows: nothing, a
 * dataset or a message, with a flag for results that no longer follow from the pipeline. The
 * output of one stage is the input of the next, so most changes touch two neighbouring entries.
 * Edits set the flags from the changed place onwards. For a run, PreviewStarted blanks everything,
 * StageResult records each answer and RunEnded blanks the disabled stages. Dataset handles come
 * from the preview source; they are stored here but not released.
 */
#include "AggregationPipelineStageStates.h"

namespace {

// Sets handle and code together, so a null dataset gives pdNothing and not a dataset code without
// data.
void setSide(void *&handle, qint32 &code, void *dataset)
{
    handle = dataset;
    code = dataset ? pdDataset : pdNothing;
}

} // namespace

void TAggregationPipelineOperationStageInfo::CopyInputFromOutputOf(const TAggregationPipelineOperationStageInfo &other)
{
    LeftPreviewIndex = other.RightPreviewIndex;
    LeftPreviewDatasetHandle = other.RightPreviewDatasetHandle;
    LeftSQLOutputMessage = other.RightSQLOutputMessage;
    LeftPreviewDatasetIsOutDated = other.RightPreviewDatasetIsOutDated;
}

TAggregationPipelineStageStates::TAggregationPipelineStageStates()
    : FSourcePreviewStage(std::make_unique<TAggregationPipelineOperationStageInfo>()),
      FOutputPreviewStage(std::make_unique<TAggregationPipelineOperationStageInfo>())
{
    for (auto *node : {FSourcePreviewStage.get(), FOutputPreviewStage.get()})
        node->LeftPreviewIndex = node->RightPreviewIndex = pdNothing;
}

// Null for an index out of range, which includes the negative selection codes, so a selection can
// be passed in unchecked.
TAggregationPipelineOperationStageInfo *TAggregationPipelineStageStates::At(qint32 index) const
{
    return index >= 0 && index < FStages.size() ? FStages[index].get() : nullptr;
}

// Builds new entries from what the source holds now; flags and messages of the old entries are
// lost. The source and output entries are not touched.
void TAggregationPipelineStageStates::Rebuild(const TStagePreviewSource &source)
{
    FStages.clear();
    const qint32 count = source.StagesCount ? source.StagesCount() : 0;
    for (qint32 i = 0; i < count; ++i) {
        auto entry = std::make_shared<TAggregationPipelineOperationStageInfo>();
        // For the first stage i - 1 is -1, the index under which the source hands out the sample
        // of the Source node.
        setSide(entry->LeftPreviewDatasetHandle, entry->LeftPreviewIndex, source.StageDataset(i - 1));
        setSide(entry->RightPreviewDatasetHandle, entry->RightPreviewIndex, source.StageDataset(i));
        entry->StageHandle = source.StageHandle(i);
        if (i > 0) {
            // A parse message wins over a dataset set above. If stage 1 of three does not parse,
            // its right side and the left side of stage 2 both show the message.
            if (const QString previous = source.ParseMessage(i - 1); !previous.isEmpty()) {
                entry->LeftPreviewIndex = pdMessage;
                entry->LeftSQLOutputMessage = previous;
            }
        }
        if (const QString own = source.ParseMessage(i); !own.isEmpty()) {
            entry->RightPreviewIndex = pdMessage;
            entry->RightSQLOutputMessage = own;
        }
        FStages.append(entry);
    }
}

void TAggregationPipelineStageStates::MarkOutdatedFrom(qint32 index)
{
    // A negative index starts at the first stage. One past the last stage marks no stage, only the
    // input of the output node.
    for (qint32 i = qMax(index, 0); i < FStages.size(); ++i)
        FStages[i]->LeftPreviewDatasetIsOutDated = FStages[i]->RightPreviewDatasetIsOutDated = true;
    FOutputPreviewStage->LeftPreviewDatasetIsOutDated = true;
}

void TAggregationPipelineStageStates::StageEdited(qint32 index)
{
    if (index < 0 || index >= FStages.size())
        return;
    // The edited stage's input still holds, so only its right side is marked. With four stages and
    // an edit in stage 1, that is the right of 1, both sides of 2 and 3, and the output node.
    FStages[index]->RightPreviewDatasetIsOutDated = true;
    MarkOutdatedFrom(index + 1);
}

void TAggregationPipelineStageStates::SourceChanged()
{
    FSourcePreviewStage->RightPreviewDatasetIsOutDated = true;
    MarkOutdatedFrom(0);
}

void TAggregationPipelineStageStates::Insert(qint32 index)
{
    // An index equal to the number of stages is valid and appends.
    if (index < 0 || index > FStages.size())
        return;
    auto entry = std::make_shared<TAggregationPipelineOperationStageInfo>();
    // The new stage takes over what the node before it puts out, including its outdated flag, and
    // has no output of its own until a run.
    entry->CopyInputFromOutputOf(index == 0 ? *FSourcePreviewStage : *FStages[index - 1]);
    entry->RightPreviewIndex = pdNothing;
    FStages.insert(index, entry);
    MarkOutdatedFrom(index + 1);
}

void TAggregationPipelineStageStates::Move(qint32 from, qint32 to)
{
    // The entries of the stages in between keep their own previews: the
    // moved entry goes out at from and back in at to.
    if (from >= 0 && to >= 0 && from < FStages.size() && to < FStages.size() && from != to)
        FStages.move(from, to);
    // Stages before the smaller index keep their input: moving 3 to 1 marks from 1 onwards and
    // leaves stage 0 as it was.
    MarkOutdatedFrom(qMin(from, to));
}

void TAggregationPipelineStageStates::Remove(qint32 index)
{
    if (index >= 0 && index < FStages.size())
        FStages.removeAt(index);
}

// Only codes and flags are reset. Handles and messages keep their old values, so the code must be
// read before either of them is used.
void TAggregationPipelineStageStates::PreviewStarted()
{
    for (const auto &entry : FStages) {
        entry->LeftPreviewDatasetIsOutDated = entry->RightPreviewDatasetIsOutDated = false;
        entry->LeftPreviewIndex = entry->RightPreviewIndex = pdNothing;
    }
    FSourcePreviewStage->RightPreviewDatasetIsOutDated = false;
    FSourcePreviewStage->RightPreviewIndex = pdNothing;
    FOutputPreviewStage->LeftPreviewDatasetIsOutDated = false;
    FOutputPreviewStage->LeftPreviewIndex = pdNothing;
}

// Records one answer of a run. Index -1 is the source sample, other valid indexes are stages; the
// message is "OK" or the text of the failure.
void TAggregationPipelineStageStates::StageResult(const TStagePreviewSource &source, qint32 index,
                                                  const QString &message, bool sourceSelected)
{
    const qint32 count = qint32(FStages.size());
    const bool ok = message == QLatin1String("OK");
    if (!ok)
        FOutputPreviewStage->LeftPreviewIndex = pdNothing;
    if (index == -1) {
        if (ok) {
            void *sample = source.StageDataset(-1);
            FSourcePreviewStage->RightPreviewDatasetHandle = sample;
            FSourcePreviewStage->RightPreviewIndex = pdDataset;
            if (count > 0)
                setSide(FStages[0]->LeftPreviewDatasetHandle, FStages[0]->LeftPreviewIndex, sample);
            return;
        }
        // The source node shows the failure only if it is selected, while the first stage gets it
        // as its input message in either case.
        if (sourceSelected) {
            FSourcePreviewStage->RightPreviewIndex = pdMessage;
            FSourcePreviewStage->RightSQLOutputMessage = message;
        }
        if (count > 0) {
            FStages[0]->LeftPreviewIndex = pdMessage;
            FStages[0]->LeftSQLOutputMessage = message;
            FStages[0]->RightPreviewIndex = pdNothing;
        }
        for (qint32 i = 1; i < count; ++i)
            FStages[i]->LeftPreviewIndex = FStages[i]->RightPreviewIndex = pdNothing;
        return;
    }
    if (index < 0 || index >= count)
        return;
    TAggregationPipelineOperationStageInfo &entry = *FStages[index];
    // The input is renewed even when the stage itself failed, so the user can see what it was
    // given.
    setSide(entry.LeftPreviewDatasetHandle, entry.LeftPreviewIndex, source.StageDataset(index - 1));
    if (ok) {
        void *own = source.StageDataset(index);
        setSide(entry.RightPreviewDatasetHandle, entry.RightPreviewIndex, own);
        if (index + 1 < count)
            setSide(FStages[index + 1]->LeftPreviewDatasetHandle, FStages[index + 1]->LeftPreviewIndex, own);
        return;
    }
    // A failure shows at the stage's output and at the next stage's input; everything after that
    // is blank. With five stages and a failure in 1, the right of 1 and the left of 2 carry the
    // message, and the right of 2 and both sides of 3 and 4 show nothing.
    entry.RightPreviewIndex = pdMessage;
    entry.RightSQLOutputMessage = message;
    if (index + 1 < count) {
        FStages[index + 1]->LeftPreviewIndex = pdMessage;
        FStages[index + 1]->LeftSQLOutputMessage = message;
        FStages[index + 1]->RightPreviewIndex = pdNothing;
    }
    for (qint32 i = index + 2; i < count; ++i)
        FStages[i]->LeftPreviewIndex = FStages[i]->RightPreviewIndex = pdNothing;
}

void TAggregationPipelineStageStates::RunEnded(const TStagePreviewSource &source)
{
    for (qint32 i = 0; i < FStages.size(); ++i) {
        // Without a StageEnabled callback every stage counts as enabled and nothing is blanked.
        if (source.StageEnabled && !source.StageEnabled(i))
            FStages[i]->LeftPreviewIndex = FStages[i]->RightPreviewIndex = pdNothing;
    }
}
