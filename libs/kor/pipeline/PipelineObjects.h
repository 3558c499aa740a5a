// The objects through which the program reads and edits the pipeline of a
// pipeline designer by property number: the pipeline (AggregationPipeline_MONGODB)
// and its stages (a match, project or sort stage, or any other stage). They
// keep no state of their own: an object shows its pipeline's state as a
// thread's first access scope on it opens, and hands on what a read-write
// scope wrote as that scope ends.
#pragma once

#include <cstdint>
#include <string>

namespace korlib::pipeline {

namespace PipelineProp {
enum : std::int32_t {
    Name = 0,
    OldName = 1,
    DisplayName = 2,
    Collection = 3,
    MQL = 4,
    SampleMode = 5,
    SampleSize = 6,
    Stages = 7,
    ResultMessage = 8,
    ResultDataset = 9,
    PreviewResults = 10,
    SourcePreviewMessage = 11,
    SourcePreviewDataset = 12,
    SourcePreviewStatus = 13,
    OutputPreviewStatus = 14,
};
}

namespace StageProp {
enum : std::int32_t {
    Enabled = 0,
    Op = 1,
    MQL = 2,
    PreviewDataset = 3,
    ParseMQLErrMsg = 4,
    PreviewMessage = 5,
    BuilderList = 6, // the filter, projection or sort list of a match, project or sort stage
};
}

// The design form's properties beyond those of every form object.
namespace DesignFormProp {
enum : std::int32_t { OptionScrollBox = 3, Pipeline = 4, SupportJump = 5, SupportAutoSave = 6 };
}

// The kind of a stage by its operator: a match, project or sort stage, or
// any other stage.
std::uint32_t stageKindOf(const std::string &op);

// The pipeline object of a pipeline designer's form service, made on first
// use and kept while the service lives; nil for nil.
void *pipelineObjectOfService(const void *context, void *formService);

} // namespace korlib::pipeline
