// Showing a pipeline window over a database of the MongoDB stand-in as the
// program opens one: sized, shown, prepared over the saved pipeline file
// (nil: a new pipeline), and waited for until it is ready.
#pragma once

#include "AggregationPipelineDesignMONGODB.h"
#include "DesignerSampleFixture.h"

#include <QSize>

namespace standin {

// Whether the window got ready.
inline bool showPipelineWindow(TAggregationPipelineMONGODBForm *window, void *database, void *pipelineFile = nullptr,
                               QSize size = QSize(1200, 800))
{
    window->resize(size);
    window->show();
    bool ready = false;
    window->PrepareShowLibkor(libkorInterface::ccMONGODB, pipelineFile, database, false, nullptr,
                              [&](auto *) { ready = true; });
    return designertest::waitUntil([&] { return ready; });
}

} // namespace standin
