/*
 * Finds the pipeline behind a form service by way of the service's form object, then reaches its
 * stages and sample options through that. Handles are returned after the access section they were
 * read in has ended; WithPipeline opens a section of its own on the pipeline before using it.
 */
#include "AggregationPipelineObjects.h"

#include "CCZelmora.h"

void *PipelineOfFormService(void *hCMFormService)
{
    if (!CoreFacade || !hCMFormService)
        return nullptr;
    TCMAggregationPipelineDesignForm_MONGODB form;
    form.FCCHandle = CoreFacade->obtainFormServiceCMFormRef(hCMFormService);
    if (!form.FCCHandle)
        return nullptr;
    form.beginReadAccess();
    void *pipeline = form.Pipeline();
    form.endAccess();
    return pipeline;
}

void *PipelineStageHandle(void *hCMFormService, qint32 index)
{
    void *stage = nullptr;
    // A negative index, such as the diagram's codes for its fixed boxes, gives nil without opening
    // the pipeline.
    if (index >= 0)
        WithPipeline(hCMFormService, TCMAccessBracket::Read,
                     [&](TCMAggregationPipeline_MONGODB &pipeline) { stage = pipeline.GetStage(index); });
    return stage;
}

void WritePipelineSampleOptions(void *hCMFormService, qint32 sampleMode, qint32 sampleSize)
{
    WithPipeline(hCMFormService, TCMAccessBracket::ReadWrite, [&](TCMAggregationPipeline_MONGODB &pipeline) {
        pipeline.SetSampleMode(libkorInterface::TCMAggregationPipelineSampleMode(sampleMode));
        pipeline.SetSampleSize(sampleSize);
    });
}
