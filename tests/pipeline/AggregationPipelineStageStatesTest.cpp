// The preview state of a pipeline's nodes: which result or message each side
// of a stage shows, and how inserts, moves, runs and failures change it.
#include "AggregationPipelineStageStates.h"

#include <gtest/gtest.h>

namespace {

void *set(int n) { return reinterpret_cast<void *>(std::intptr_t(0x1000 * n)); }

// A pipeline of count stages whose results are set(index + 2) (the sample
// set(1)), and whose parse messages are given.
TStagePreviewSource source(qint32 count, QMap<qint32, QString> messages = {}, QSet<qint32> disabled = {})
{
    TStagePreviewSource s;
    s.StagesCount = [count] { return count; };
    // Index -1 stands for the sample, hence the offset: -1 gives set(1), stage 0 gives set(2),
    // stage 1 gives set(3).
    s.StageDataset = [](qint32 index) { return set(index + 2); };
    // An index missing from the map yields an empty string, meaning the stage parsed without a
    // message.
    s.ParseMessage = [messages](qint32 index) { return messages.value(index); };
    s.StageHandle = [](qint32) -> void * { return nullptr; };
    s.StageEnabled = [disabled](qint32 index) { return !disabled.contains(index); };
    return s;
}

} // namespace

TEST(AggregationPipelineStageStates, ARebuildShowsResultsAndParseMessagesOnBothSides)
{
    TAggregationPipelineStageStates states;
    states.Rebuild(source(3, {{1, QStringLiteral("unexpected token")}}));
    ASSERT_EQ(states.Count(), 3);
    EXPECT_EQ(states.At(0)->LeftPreviewDatasetHandle, set(1)); // the sample
    // Neighbouring sides mirror each other: a stage's left side shows what the node before it put
    // out, so stage 0 shows the sample.
    EXPECT_EQ(states.At(0)->LeftPreviewIndex, pdDataset);
    // Stage 1's message is its own output and stage 2's input.
    EXPECT_EQ(states.At(1)->RightPreviewIndex, pdMessage);
    EXPECT_EQ(states.At(1)->RightSQLOutputMessage, "unexpected token");
    EXPECT_EQ(states.At(2)->LeftPreviewIndex, pdMessage);
    EXPECT_EQ(states.At(2)->LeftSQLOutputMessage, "unexpected token");
    EXPECT_EQ(states.At(2)->RightPreviewIndex, pdDataset);
    // A rebuild must decide every left side; none may keep the initial pdNotSet.
    for (qint32 i = 0; i < 3; ++i)
        EXPECT_NE(states.At(i)->LeftPreviewIndex, pdNotSet) << i;

    // Rebuilding over an empty pipeline drops the three earlier stages rather than keeping stale
    // ones.
    states.Rebuild(source(0));
    EXPECT_EQ(states.Count(), 0);
}

TEST(AggregationPipelineStageStates, InsertingAtZeroTakesTheSourceSideWithItsOutdatedFlag)
{
    TAggregationPipelineStageStates states;
    states.Rebuild(source(2));
    // Stage -1 reports the sample, which fills the Source node's right side, the one that
    // Insert(0) copies from.
    states.StageResult(source(2), -1, QStringLiteral("OK"), true);
    // Set by hand so that the copied flag can be seen on the inserted stage's left side.
    states.SourceNode().RightPreviewDatasetIsOutDated = true;

    states.Insert(0);
    ASSERT_EQ(states.Count(), 3);
    const TAggregationPipelineOperationStageInfo &inserted = *states.At(0);
    EXPECT_EQ(inserted.LeftPreviewDatasetHandle, set(1));
    EXPECT_EQ(inserted.LeftPreviewIndex, pdDataset);
    EXPECT_TRUE(inserted.LeftPreviewDatasetIsOutDated);
    // The new stage has not run, so its output has nothing to show and nothing that could be
    // outdated.
    EXPECT_EQ(inserted.RightPreviewIndex, pdNothing);
    EXPECT_FALSE(inserted.RightPreviewDatasetIsOutDated);
    // The former stages 0 and 1 now sit at 1 and 2. Their input has changed, so they and the
    // Output node are outdated.
    EXPECT_TRUE(states.At(1)->LeftPreviewDatasetIsOutDated);
    EXPECT_TRUE(states.At(2)->RightPreviewDatasetIsOutDated);
    EXPECT_TRUE(states.OutputNode().LeftPreviewDatasetIsOutDated);

    // Inserting after a stage takes that stage's output side.
    states.Insert(2);
    EXPECT_EQ(states.At(2)->LeftPreviewDatasetHandle, states.At(1)->RightPreviewDatasetHandle);
}

TEST(AggregationPipelineStageStates, AMoveMarksFromTheLowerIndexAndKeepsTheStagesBetween)
{
    TAggregationPipelineStageStates states;
    states.Rebuild(source(4));
    QList<TAggregationPipelineOperationStageInfo *> before;
    // The pointers identify the stages: a move must reorder the same state objects, not copy or
    // recreate them.
    for (qint32 i = 0; i < 4; ++i)
        before << states.At(i);

    // Taking stage 3 out and putting it in at 1 turns 0,1,2,3 into 0,3,1,2. An exchange would give
    // 0,3,2,1.
    states.Move(3, 1);
    EXPECT_EQ(states.At(0), before[0]);
    EXPECT_EQ(states.At(1), before[3]);
    EXPECT_EQ(states.At(2), before[1]); // taken out and put back, not exchanged
    EXPECT_EQ(states.At(3), before[2]);
    // Stage 0 lies before the lower of the two indexes, so neither its input nor its output is
    // affected.
    EXPECT_FALSE(states.At(0)->LeftPreviewDatasetIsOutDated);
    EXPECT_FALSE(states.At(0)->RightPreviewDatasetIsOutDated);
    for (qint32 i = 1; i < 4; ++i) {
        EXPECT_TRUE(states.At(i)->LeftPreviewDatasetIsOutDated) << i;
        EXPECT_TRUE(states.At(i)->RightPreviewDatasetIsOutDated) << i;
    }
    EXPECT_TRUE(states.OutputNode().LeftPreviewDatasetIsOutDated);
}

TEST(AggregationPipelineStageStates, AFailedStageShowsItsMessageAndClearsWhatFollows)
{
    TAggregationPipelineStageStates states;
    const TStagePreviewSource pipeline = source(3);
    states.Rebuild(pipeline);
    states.PreviewStarted();
    states.StageResult(pipeline, -1, QStringLiteral("OK"), false);
    states.StageResult(pipeline, 0, QStringLiteral("OK"), false);
    // Give the Output node a dataset first, or the check that the failure clears it would prove
    // nothing.
    states.OutputNode().LeftPreviewIndex = pdDataset;
    // A status other than "OK" is the text to show. Stage 1 fails after the sample and stage 0
    // have succeeded.
    states.StageResult(pipeline, 1, QStringLiteral("Unrecognized pipeline stage"), false);

    // The failure belongs to stage 1's output, so its input keeps the rows of stage 0.
    EXPECT_EQ(states.At(1)->LeftPreviewDatasetHandle, set(2)); // stage 0's result
    EXPECT_EQ(states.At(1)->LeftPreviewIndex, pdDataset);
    EXPECT_EQ(states.At(1)->RightPreviewIndex, pdMessage);
    EXPECT_EQ(states.At(1)->RightSQLOutputMessage, "Unrecognized pipeline stage");
    // Stage 2's input is stage 1's output, so the message shows there too. Beyond that side
    // nothing was produced, and the rest is cleared.
    EXPECT_EQ(states.At(2)->LeftPreviewIndex, pdMessage);
    EXPECT_EQ(states.At(2)->RightPreviewIndex, pdNothing);
    EXPECT_EQ(states.OutputNode().LeftPreviewIndex, pdNothing);

    // A failed sample while another node is selected keeps the Source node's
    // own display but clears every stage after it.
    states.SourceNode().RightPreviewIndex = pdDataset;
    states.StageResult(pipeline, -1, QStringLiteral("connection refused"), false);
    EXPECT_EQ(states.SourceNode().RightPreviewIndex, pdDataset);
    EXPECT_EQ(states.At(0)->LeftPreviewIndex, pdMessage);
    EXPECT_EQ(states.At(1)->RightPreviewIndex, pdNothing);
    // A stage index past the list changes nothing.
    states.StageResult(pipeline, 7, QStringLiteral("OK"), false);
    EXPECT_EQ(states.Count(), 3);
}

TEST(AggregationPipelineStageStates, TheRunEndClearsDisabledStagesAndAStartClearsEverything)
{
    TAggregationPipelineStageStates states;
    states.Rebuild(source(2, {}, {1}));
    // Mark everything first, so that the start of the preview has flags to clear.
    states.MarkOutdatedFrom(0);
    states.PreviewStarted();
    EXPECT_FALSE(states.At(0)->LeftPreviewDatasetIsOutDated);
    EXPECT_EQ(states.At(0)->LeftPreviewIndex, pdNothing);
    // These two sources have no disabled stage, so stage 1 does receive a result. Only the source
    // given to RunEnded disables it, which shows that the end of the run does the clearing.
    states.StageResult(source(2), 0, QStringLiteral("OK"), false);
    states.StageResult(source(2), 1, QStringLiteral("OK"), false);
    states.RunEnded(source(2, {}, {1}));
    EXPECT_EQ(states.At(0)->RightPreviewIndex, pdDataset);
    EXPECT_EQ(states.At(1)->LeftPreviewIndex, pdNothing);
    EXPECT_EQ(states.At(1)->RightPreviewIndex, pdNothing);
}

TEST(AggregationPipelineStageStates, AnEditedStagesOutputAndWhatFollowsAreOutdatedButNotWhatCameBefore)
{
    TAggregationPipelineStageStates states;
    states.Rebuild(source(4));
    states.PreviewStarted();
    // Report in the order of a run, the sample (-1) first, so that both sides of each stage are
    // filled and up to date before the edit.
    for (qint32 stage = -1; stage < 4; ++stage)
        states.StageResult(source(4), stage, QStringLiteral("OK"), false);

    // Unlike an insert or a move, an edit leaves the stage's own input valid, so marking starts at
    // its right side.
    states.StageEdited(1);
    EXPECT_FALSE(states.At(0)->LeftPreviewDatasetIsOutDated);
    EXPECT_FALSE(states.At(0)->RightPreviewDatasetIsOutDated);
    EXPECT_FALSE(states.At(1)->LeftPreviewDatasetIsOutDated) << "its input did not change";
    EXPECT_TRUE(states.At(1)->RightPreviewDatasetIsOutDated);
    EXPECT_EQ(states.At(1)->RightPreviewDatasetHandle, set(3)) << "the old rows stay shown";
    EXPECT_TRUE(states.At(2)->LeftPreviewDatasetIsOutDated);
    EXPECT_TRUE(states.At(3)->RightPreviewDatasetIsOutDated);
    EXPECT_TRUE(states.OutputNode().LeftPreviewDatasetIsOutDated);

    // A new preview brings every side up to date again.
    states.PreviewStarted();
    // One result is enough here: the start has already cleared the flags, and stage 1's result
    // must not bring its own back.
    states.StageResult(source(4), 1, QStringLiteral("OK"), false);
    EXPECT_FALSE(states.At(1)->RightPreviewDatasetIsOutDated);

    // An index that names no stage changes nothing.
    states.StageEdited(7);
    // -1 means the sample for StageResult but names no stage here. The Output node's flag was
    // cleared by the new preview, so it would reveal any marking by either call.
    states.StageEdited(-1);
    EXPECT_FALSE(states.OutputNode().LeftPreviewDatasetIsOutDated);
}
