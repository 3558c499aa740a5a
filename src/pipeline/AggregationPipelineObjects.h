// The pipeline of a pipeline window's form service and its stages, each
// read or changed through a wrapper made for one access section: the form
// object names the pipeline, the pipeline's stage list the stages.
#pragma once

#include "CMAggregationPipelineDesignForm_MONGODB.h"
#include "CMAggregationPipeline_MONGODB.h"

#include <memory>

// The core handle of the pipeline that the service's form edits; nil
// without a core library or service.
void *PipelineOfFormService(void *hCMFormService);

// Runs fn with the service's pipeline in an access section of kind; false,
// without running it, when there is no pipeline.
template <class Fn> bool WithPipeline(void *hCMFormService, TCMAccessBracket::Kind kind, Fn &&fn)
{
    TCMAggregationPipeline_MONGODB pipeline;
    pipeline.FCCHandle = PipelineOfFormService(hCMFormService);
    if (!pipeline.FCCHandle)
        return false;
    TCMAccessBracket bracket(pipeline, kind);
    fn(pipeline);
    return true;
}

// Writes the sample options of the service's pipeline.
void WritePipelineSampleOptions(void *hCMFormService, qint32 sampleMode, qint32 sampleSize);

// The core handle of stage index of the service's pipeline; nil for an index
// that is not a stage.
void *PipelineStageHandle(void *hCMFormService, qint32 index);

// Runs fn with stage index, wrapped by the class of its kind, in an access
// section of kind; false, without running it, for an index that is not a
// stage.
template <class Fn> bool WithPipelineStage(void *hCMFormService, qint32 index, TCMAccessBracket::Kind kind, Fn &&fn)
{
    const std::unique_ptr<TCMAggregationPipelineStage_MONGODB> stage =
        TCMAggregationPipelineStage_MONGODB::CreateForHandle(PipelineStageHandle(hCMFormService, index));
    if (!stage)
        return false;
    TCMAccessBracket bracket(*stage, kind);
    fn(*stage);
    return true;
}
