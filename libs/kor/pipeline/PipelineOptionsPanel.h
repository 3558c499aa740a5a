// The options panel of a pipeline designer: what the server is asked beside
// the stages whenever the pipeline runs (disk use for large stages, a time
// limit), shown by the designer's property panel when its Options node is
// selected. An edit reaches the pipeline at once; the pipeline's own values
// (a script read in, an edit refused) are put back by refresh.
#pragma once

#include "controls/ControlTree.h"

#include <memory>

namespace korlib::pipeline {

class AggregationPipelineForm;
struct RunOptions;

class PipelineOptionsPanel : public controls::ControlTree {
public:
    PipelineOptionsPanel(const void *context, std::weak_ptr<AggregationPipelineForm> pipeline,
                         const RunOptions &shown);

    // Puts the pipeline's options into the descriptions and tells the panel
    // when they differ from what it shows: a refresh rebuilds the panel's
    // controls, which would take the focus from the one being typed in.
    void refresh();
    void changed(KorObject *description) override;

private:
    // Answers whether anything shown changed.
    bool show(const RunOptions &options);

    std::weak_ptr<AggregationPipelineForm> m_pipeline;
    KorObject *m_allowDiskUse = nullptr;
    KorObject *m_maxTime = nullptr;
};

} // namespace korlib::pipeline
