// The data profiling of one grid: the per-column statistics of its dataset
// (ColumnProfile.h), each column's state, the diagrams the profiling views
// draw, the spotlight on values and the layout of the diagrams.
//
// A profiling belongs to what is profiled: a table-view form service, a
// dataset shown under a form service, or a charts data source (whose last
// preview is profiled). Starting it again while it is on profiles anew under
// the same object; a start after an exit makes a new object, so a window
// attaches to it afresh. An object that is replaced stays readable (its
// diagrams with it) until its form service goes.
//
// Every member may be called from any thread.
#pragma once

#include "ColumnProfile.h"
#include "ProfilingDiagrams.h"
#include "resultset/Datasets.h"

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace korlib::profiling {

class DataProfiling {
public:
    DataProfiling(const void *context, void *subject);
    ~DataProfiling();
    DataProfiling(const DataProfiling &) = delete;
    DataProfiling &operator=(const DataProfiling &) = delete;

    void *handle() { return this; }

    // Profiles dataset (a dataset handle, nil when there is none) on the
    // calling thread: "DataProfilingWillStart" (and the wait for the windows
    // that attach), "DataProfilingStarted", the statistics,
    // "DataProfilingCompleted". False, after telling the user why, when
    // there is no dataset.
    bool start(void *dataset, const Sampling &sampling);
    // Ends profiling mode: "DataProfilingExited". The statistics stay
    // readable.
    void exit();
    bool isOn() const;
    bool hasExited() const;

    libkorInterface::TCMDataProfilingState state(std::int32_t column) const;
    std::optional<ColumnProfile> column(std::int32_t column) const;
    std::int32_t columnCount() const;
    std::int64_t totalRows() const;
    std::int64_t sampledRowCount() const;
    void *dataset() const;

    // Handles the drawing side keeps: one quality diagram per column, the
    // statistics diagram (the distribution of the column last shown) and the
    // drawing context. With the column-statistics library loaded they are
    // its own (ProfilingDiagrams.h), made on first request and kept while the
    // figures stay the same; without it they are markers of this object that
    // draw nothing, kept for its life.
    void *qualityDiagram(std::int32_t column);
    void *statisticsDiagram();
    void *drawingContext();
    void setTimerControl(void *control);
    void *timerControl() const;
    double proposedDistributionWidth() const;
    bool isCompact() const;
    // A change posts "DataProfilingColumnQualityAndDistributionDiagramLayoutChanged".
    void setCompact(bool compact);
    void showStatistics(std::int64_t column);
    std::int64_t statisticsColumn() const;

    // Spotlight: values of one column whose rows stand out. Each command
    // posts "DataProfilingSpotlightRows".
    std::int32_t spotlightMenuMask(std::int32_t column, bool isNull, const std::string &value) const;
    void spotlightThisValue(std::int32_t column, bool isNull, const std::string &value);
    void spotlightAdd(std::int32_t column, bool isNull, const std::string &value);
    void spotlightRemove(std::int32_t column, bool isNull, const std::string &value);
    void spotlightInvert();
    void spotlightRemoveAll();
    // The rows in the spotlight, ascending.
    std::vector<std::int32_t> spotlightRows() const;

private:
    using Value = std::pair<bool, std::string>; // isNull, value
    void postSpotlight();
    // A user's action on a drawn diagram, told by the drawing library.
    void onDiagramEvent(std::int32_t event, void *diagram, const std::string &text, std::int32_t value);
    std::vector<std::int32_t> spotlightRowsLocked() const;

    const void *m_context;
    void *m_subject;
    mutable std::mutex m_lock;
    std::mutex m_runLock; // one start or exit at a time
    void *m_dataset = nullptr;
    std::shared_ptr<resultset::DatasetObject> m_datasetObject;
    bool m_on = false;
    bool m_exited = false;
    bool m_failed = false;
    Profile m_profile;
    bool m_analysing = false;
    struct Diagram {
        DataProfiling *owner;
        std::int32_t column; // -1: the statistics diagram
    };
    std::vector<std::unique_ptr<Diagram>> m_qualityDiagrams;
    Diagram m_statisticsDiagram{this, -1};
    struct DrawingContext {
        DataProfiling *owner;
    } m_drawingContext{this};
    ProfilingDiagrams m_drawn;
    // The column's drawn diagrams (quality, distribution); nil without them.
    std::pair<void *, void *> drawnDiagrams(std::int32_t column);
    void *m_timerControl = nullptr;
    bool m_compact = false;
    std::int64_t m_statisticsColumn = 0;
    std::int32_t m_spotlightColumn = -1;
    std::set<Value> m_spotlight;
    bool m_inverted = false;
};

// The profiling of target under formService: the current one, or with make
// a new one when there is none or the current one has exited. Nil for a
// form service that is not live.
std::shared_ptr<DataProfiling> profilingOf(const void *context, const void *formService, void *target, bool make);
// The live profiling behind handle (current or replaced), or nullptr.
std::shared_ptr<DataProfiling> findProfiling(const void *handle);

// Use-count waiters: begun uses are waited for until they end.
void *makeWaiter();
void beginUse(void *waiter);
void endUse(void *waiter);
// Waits until every begun use of waiter has ended or milliseconds passed,
// then lets go of the waiter; later calls with it do nothing.
void waitAndRelease(void *waiter, int milliseconds);

} // namespace korlib::profiling
