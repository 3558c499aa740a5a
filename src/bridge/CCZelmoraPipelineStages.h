// Calls of the aggregation pipeline designer on the core library that take
// the entries' newer shapes: the list builder of a stage, and the format
// routine that is told its buffer's capacity. Like the facade's methods they
// report failure through their results. Any thread.
#pragma once

#include "CCZelmora.h"
#include "KorPipelineCallbacks.h"

// The list builder of a stage: Kind its TCMObjectType, List its filter,
// projection or sort list (nil for another kind), Message why the builder
// cannot show the stage's script (empty when it can).
struct TAggregationPipelineStageBuilder {
    quint32 Kind = 0;
    void *List = nullptr;
    QString Message;
};

// False for an index that is not a stage.
bool aggregationPipelineFormObtainStageBuilder(TCCZelmora &facade, void *hCMFormService, qint32 StageIndex,
                                               TAggregationPipelineStageBuilder &Builder);

// The routine the core library formats a pipeline's script with; nil clears it.
void aggregationPipelineFormSetFormatScriptBufferCallback(TCCZelmora &facade, void *hCMFormService, void *uiForm,
                                                          qint64 formID, KorFormatScriptToBufferFn callback);
