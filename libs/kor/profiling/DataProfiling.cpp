/*
 * Keeps the profilings in a registry by form service and target, runs them, and answers for their
 * figures, diagrams and spotlight. profilingOf finds or makes an object, start computes its
 * statistics and posts each phase to the notification hub, and exit marks it so that the next
 * request with make replaces it. m_runLock lets one start or exit run at a time; m_lock guards the
 * results and flags and is released before a notification is posted. Use-count waiters let start
 * pause until receivers of its first notification have finished attaching.
 */
#include "DataProfiling.h"

#include "KorDataProfiling.h"
#include "KorEntryDecls.h"
#include "ZDataProfilingAbi.h"
#include "forms/FormMessages.h"
#include "forms/FormService.h"
#include "notify/NotificationHub.h"
#include "resultset/CellText.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <unordered_map>

namespace korlib::profiling {

using namespace libkorInterface;

namespace {

// ---- Use-count waiters ------------------------------------------------------------------------------
// A waiter's handle is a number that is never given twice, so a use that
// ends after its waiter has gone cannot reach another waiter.

struct Waiter {
    // Uses begun and not yet ended; read and changed only under Waiters::lock, which idle waits on
    // too.
    std::int64_t uses = 0;
    std::condition_variable idle;
};

struct Waiters {
    std::mutex lock;
    // The next handle to give out. Handles run 0x10, 0x20, 0x30 and so on, so none of them is a
    // null pointer; they are looked up as numbers and never dereferenced.
    std::uintptr_t next = 0x10;
    std::unordered_map<std::uintptr_t, std::shared_ptr<Waiter>> live;
};

Waiters &waiters()
{
    static Waiters *all = new Waiters; // outlives every thread that may still end a use
    return *all;
}

// ---- Registry ---------------------------------------------------------------------------------------

struct Entry {
    const void *context;
    const void *formService;
    // Compared with the service's present serial in prune, so that an entry of a service that has
    // gone is not handed to a new one at the same address.
    std::uint64_t serial; // of the service: a later one may take its address
    std::shared_ptr<DataProfiling> current;
    // Profilings that had exited when a new one was asked for. They are held here so that
    // findProfiling still resolves their handles.
    std::vector<std::shared_ptr<DataProfiling>> replaced;
};

struct Registry {
    std::mutex lock;
    std::map<std::pair<const void *, const void *>, Entry> entries; // (form service, target)
};

Registry &registry()
{
    // Never destroyed, so the registry stays usable for threads that still run while the process
    // shuts down.
    static Registry *all = new Registry;
    return *all;
}

// Drops the profilings of form services that have gone. The objects are let
// go of after the lock, by the caller.
void prune(Registry &r, std::vector<std::shared_ptr<DataProfiling>> &gone)
{
    for (auto it = r.entries.begin(); it != r.entries.end();) {
        // An entry is stale when its service has no serial any more or another one. The caller
        // must hold the registry's lock.
        if (forms::services::serialOf(it->second.context, it->second.formService) != it->second.serial) {
            gone.push_back(std::move(it->second.current));
            for (auto &old : it->second.replaced)
                gone.push_back(std::move(old));
            // erase returns the next entry, which is why the iterator is advanced only in the
            // other branch.
            it = r.entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

// Registers a waiter with no uses and gives its handle. waitAndRelease takes it out of the map
// again, so each handle needs that call.
void *makeWaiter()
{
    Waiters &w = waiters();
    std::lock_guard lock(w.lock);
    const std::uintptr_t id = w.next;
    w.next += 0x10;
    w.live.emplace(id, std::make_shared<Waiter>());
    return reinterpret_cast<void *>(id);
}

void beginUse(void *waiter)
{
    Waiters &w = waiters();
    std::lock_guard lock(w.lock);
    // A handle that has been released is not found and the call does nothing, so a late receiver
    // cannot bring a waiter back.
    if (const auto found = w.live.find(reinterpret_cast<std::uintptr_t>(waiter)); found != w.live.end())
        ++found->second->uses;
}

void endUse(void *waiter)
{
    Waiters &w = waiters();
    std::lock_guard lock(w.lock);
    const auto found = w.live.find(reinterpret_cast<std::uintptr_t>(waiter));
    // A surplus end is ignored, which keeps the count from going below zero and spoiling the test
    // for idleness.
    if (found == w.live.end() || found->second->uses == 0)
        return;
    if (--found->second->uses == 0)
        found->second->idle.notify_all();
}

void waitAndRelease(void *waiter, int milliseconds)
{
    Waiters &w = waiters();
    std::unique_lock lock(w.lock);
    const auto found = w.live.find(reinterpret_cast<std::uintptr_t>(waiter));
    if (found == w.live.end())
        return;
    // The wait gives up the lock, and another call could erase the map entry meanwhile; this
    // reference keeps the condition variable alive until the wait is over.
    const std::shared_ptr<Waiter> held = found->second;
    // The condition is tested before sleeping, so with no use begun the call returns at once. A
    // receiver must therefore call beginUse before the wait starts.
    held->idle.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return held->uses == 0; });
    // Erased by key and not through found, because waiters added during the wait may have rehashed
    // the map and made the iterator invalid.
    w.live.erase(reinterpret_cast<std::uintptr_t>(waiter));
}

std::shared_ptr<DataProfiling> profilingOf(const void *context, const void *formService, void *target, bool make)
{
    // Declared before the lock guard, and so destroyed after it: the last references to pruned
    // profilings go once the registry is unlocked.
    std::vector<std::shared_ptr<DataProfiling>> gone; // let go of after the lock
    Registry &r = registry();
    std::lock_guard lock(r.lock);
    prune(r, gone);
    // A serial of zero means the form service is not live, and nothing is looked up or made for
    // it.
    const std::uint64_t serial = forms::services::serialOf(context, formService);
    if (!target || !serial)
        return nullptr;
    const auto key = std::make_pair(formService, static_cast<const void *>(target));
    auto found = r.entries.find(key);
    if (found == r.entries.end()) {
        if (!make)
            return nullptr;
        found = r.entries.emplace(key, Entry{context, formService, serial, nullptr, {}}).first;
    }
    Entry &entry = found->second;
    // Without make, a profiling that has exited is still returned. With make it moves to replaced
    // and a new object takes its place, while one that has not exited is reused.
    if (make && (!entry.current || entry.current->hasExited())) {
        if (entry.current)
            entry.replaced.push_back(std::move(entry.current));
        entry.current = std::make_shared<DataProfiling>(context, target);
    }
    return entry.current;
}

std::shared_ptr<DataProfiling> findProfiling(const void *handle)
{
    if (!handle)
        return nullptr;
    std::vector<std::shared_ptr<DataProfiling>> gone;
    Registry &r = registry();
    std::lock_guard lock(r.lock);
    prune(r, gone);
    for (const auto &[key, entry] : r.entries) {
        // The handle is only compared with the addresses of held objects and never dereferenced,
        // so one that no longer belongs to a profiling just gives nullptr.
        if (entry.current && entry.current.get() == handle)
            return entry.current;
        for (const auto &old : entry.replaced)
            if (old.get() == handle)
                return old;
    }
    return nullptr;
}

// ---- DataProfiling ----------------------------------------------------------------------------------

DataProfiling::DataProfiling(const void *context, void *subject) : m_context(context), m_subject(subject)
{
    // The routine captures this, which stays valid because a DataProfiling can be neither copied
    // nor moved and owns m_drawn.
    m_drawn.setEventRoutine([this](std::int32_t event, void *diagram, const std::string &text, std::int32_t value) {
        onDiagramEvent(event, diagram, text, value);
    });
}

void DataProfiling::onDiagramEvent(std::int32_t event, void *diagram, const std::string &text, std::int32_t value)
{
    switch (event) {
    case ZDPNotifyHint:
        // A hint is posted for the diagram it belongs to, whereas copied text is posted for the
        // profiling as a whole. Both pass a pointer into text, which lasts only as long as this
        // call.
        NotificationHub::post(m_context, "DataProfilingDiagramHintChanged", diagram,
                              const_cast<char *>(text.c_str()));
        break;
    case ZDPNotifyPasteboard:
        if (!text.empty())
            NotificationHub::post(m_context, "DataProfilingWritePasteboard", handle(),
                                  const_cast<char *>(text.c_str()));
        break;
    case ZDPNotifyLayout: setCompact(value != 0); break;
    default: break;
    }
}

DataProfiling::~DataProfiling() = default;

bool DataProfiling::start(void *dataset, const Sampling &sampling)
{
    // Held for the whole run, notifications included, so an exit from another thread waits until
    // the figures are complete.
    std::lock_guard run(m_runLock);
    const std::shared_ptr<resultset::DatasetObject> object = resultset::findDataset(dataset);
    if (!object) {
        {
            // The lock is limited to this block so that it is free while the message is shown.
            // Earlier figures stay, but state reports an error for every column until a later
            // start finds a dataset.
            std::lock_guard lock(m_lock);
            m_failed = true;
        }
        forms::showError("There is no data to profile yet. Read the data first, then start profiling.");
        return false;
    }
    {
        std::lock_guard lock(m_lock);
        m_dataset = dataset;
        m_datasetObject = object;
        m_failed = false;
    }
    // The windows attach to this profiling before it runs.
    void *waiter = makeWaiter();
    // Receivers get the waiter's handle here and bracket their attaching with beginUse and endUse.
    KorDataProfilingWillStart willStart{dataset, waiter};
    NotificationHub::post(m_context, "DataProfilingWillStart", m_subject, &willStart);
    // The wait has a limit, so a receiver that never ends its use delays the run but cannot block
    // it for good.
    waitAndRelease(waiter, KorDataProfilingAttachWaitMs);

    {
        std::lock_guard lock(m_lock);
        m_on = true;
        m_analysing = true;
    }
    NotificationHub::post(m_context, "DataProfilingStarted", handle(), nullptr);
    // Computed into a local without m_lock, so other threads can go on reading the previous
    // figures, with state reporting that the analysis is under way.
    Profile profile = computeProfile(object->store(), sampling);
    {
        std::lock_guard lock(m_lock);
        // The drawn diagrams are dropped only when the figures or the sampled rows differ; a
        // repeated run with equal results keeps its diagram handles.
        if (profile.columns != m_profile.columns || profile.sampledRows != m_profile.sampledRows)
            m_drawn.invalidate();
        m_profile = std::move(profile);
        m_analysing = false;
        // A spotlight survives a new run as long as its column exists. With the spotlight on
        // column 5 and a new result of three columns it is cleared, since its index would point
        // past the end.
        if (m_spotlightColumn >= std::int32_t(m_profile.columns.size())) {
            m_spotlight.clear();
            m_spotlightColumn = -1;
            m_inverted = false;
        }
    }
    NotificationHub::post(m_context, "DataProfilingCompleted", handle(), nullptr);
    return true;
}

void DataProfiling::exit()
{
    std::lock_guard run(m_runLock);
    {
        std::lock_guard lock(m_lock);
        // A second exit, or one before any start, changes nothing and posts nothing.
        if (!m_on)
            return;
        m_on = false;
        // Nothing sets this back: the object stays exited, and profilingOf with make replaces it.
        m_exited = true;
        m_spotlight.clear();
        m_spotlightColumn = -1;
        m_inverted = false;
    }
    NotificationHub::post(m_context, "DataProfilingExited", handle(), nullptr);
}

bool DataProfiling::isOn() const
{
    std::lock_guard lock(m_lock);
    return m_on;
}

bool DataProfiling::hasExited() const
{
    std::lock_guard lock(m_lock);
    return m_exited;
}

TCMDataProfilingState DataProfiling::state(std::int32_t column) const
{
    std::lock_guard lock(m_lock);
    // The order of the tests matters: a failure or a running analysis applies to every column,
    // even one out of range. With three columns and no run under way, column 3 gives the default
    // state, and column 2 gives completed or, after an exit, stopped.
    if (m_failed)
        return DataProfilingStateError;
    if (m_analysing)
        return DataProfilingStateAnalyzing;
    if (column < 0 || column >= std::int32_t(m_profile.columns.size()))
        return DataProfilingStateDefault;
    return m_on ? DataProfilingStateCompleted : DataProfilingStateStopped;
}

std::optional<ColumnProfile> DataProfiling::column(std::int32_t column) const
{
    std::lock_guard lock(m_lock);
    if (column < 0 || column >= std::int32_t(m_profile.columns.size()))
        return std::nullopt;
    return m_profile.columns[std::size_t(column)];
}

std::int32_t DataProfiling::columnCount() const
{
    std::lock_guard lock(m_lock);
    return std::int32_t(m_profile.columns.size());
}

std::int64_t DataProfiling::totalRows() const
{
    std::lock_guard lock(m_lock);
    return m_profile.totalRows;
}

std::int64_t DataProfiling::sampledRowCount() const
{
    std::lock_guard lock(m_lock);
    return std::int64_t(m_profile.sampledRows.size());
}

void *DataProfiling::dataset() const
{
    std::lock_guard lock(m_lock);
    return m_dataset;
}

// Copies what it needs under m_lock and reads the cells after releasing it, so a long column does
// not hold up other callers. The shared pointer keeps the dataset object alive meanwhile.
std::pair<void *, void *> DataProfiling::drawnDiagrams(std::int32_t column)
{
    std::string name;
    std::vector<std::int32_t> rows;
    std::shared_ptr<resultset::DatasetObject> object;
    {
        std::lock_guard lock(m_lock);
        if (column < 0 || column >= std::int32_t(m_profile.columns.size()) || !m_datasetObject)
            return {nullptr, nullptr};
        name = m_profile.columns[std::size_t(column)].name;
        rows = m_profile.sampledRows;
        object = m_datasetObject;
    }
    // The values as the grid shows them, so that the diagram's top values
    // read as the cells do.
    const resultset::ResultStore &store = object->store();
    // One entry per sampled row, in row order. NULL and absent cells become nullopt, which keeps
    // them apart from empty texts.
    std::vector<std::optional<std::string>> values;
    values.reserve(rows.size());
    for (const std::int32_t row : rows) {
        const resultset::CellView cell = store.cell(row, column);
        if (cell.kind == resultset::CellKind::Null || cell.kind == resultset::CellKind::Absent)
            values.emplace_back(std::nullopt);
        else
            values.emplace_back(resultset::cellText(cell, resultset::TextForm::Display));
    }
    return m_drawn.diagrams(column, name, values);
}

void *DataProfiling::qualityDiagram(std::int32_t column)
{
    if (ProfilingDiagrams::available())
        return drawnDiagrams(column).first;
    std::lock_guard lock(m_lock);
    if (column < 0 || column >= std::int32_t(m_profile.columns.size()))
        return nullptr;
    // Fills the list up to the requested column: asking for column 2 first makes markers 0, 1 and
    // 2. Each is allocated on its own, so handles given out earlier stay valid when the vector
    // grows.
    while (std::int32_t(m_qualityDiagrams.size()) <= column)
        m_qualityDiagrams.push_back(
            std::make_unique<Diagram>(Diagram{this, std::int32_t(m_qualityDiagrams.size())}));
    return m_qualityDiagrams[std::size_t(column)].get();
}

void *DataProfiling::statisticsDiagram()
{
    if (ProfilingDiagrams::available())
        return drawnDiagrams(std::int32_t(statisticsColumn())).second;
    return &m_statisticsDiagram;
}

void *DataProfiling::drawingContext()
{
    if (ProfilingDiagrams::available())
        return m_drawn.context();
    return &m_drawingContext;
}

void DataProfiling::setTimerControl(void *control)
{
    std::lock_guard lock(m_lock);
    m_timerControl = control;
}

void *DataProfiling::timerControl() const
{
    std::lock_guard lock(m_lock);
    return m_timerControl;
}

double DataProfiling::proposedDistributionWidth() const
{
    // Wide enough for the bars of the top values, narrower when compact.
    std::lock_guard lock(m_lock);
    return m_compact ? 96.0 : 160.0;
}

bool DataProfiling::isCompact() const
{
    std::lock_guard lock(m_lock);
    return m_compact;
}

void DataProfiling::setCompact(bool compact)
{
    bool changed = false;
    {
        std::lock_guard lock(m_lock);
        changed = m_compact != compact;
        m_compact = compact;
    }
    // Passed on even when the flag was already set this way, while the notification below goes out
    // only on a real change. Both happen after m_lock is released.
    m_drawn.setCompact(compact);
    if (changed)
        NotificationHub::post(m_context, "DataProfilingColumnQualityAndDistributionDiagramLayoutChanged", handle(),
                              nullptr);
}

void DataProfiling::showStatistics(std::int64_t column)
{
    std::lock_guard lock(m_lock);
    // A column out of range is ignored and the one shown before stays.
    if (column >= 0 && column < std::int64_t(m_profile.columns.size()))
        m_statisticsColumn = column;
}

std::int64_t DataProfiling::statisticsColumn() const
{
    std::lock_guard lock(m_lock);
    return m_statisticsColumn;
}

// ---- Spotlight --------------------------------------------------------------------------------------

std::int32_t DataProfiling::spotlightMenuMask(std::int32_t column, bool isNull, const std::string &value) const
{
    // Works out which spotlight commands apply to a cell. With "a" lit in column 2, "a" there
    // offers this value, remove, remove all and invert; "b" there offers add in place of remove; a
    // cell of another column offers neither add nor remove.
    std::lock_guard lock(m_lock);
    if (!m_on || column < 0 || column >= std::int32_t(m_profile.columns.size()))
        return 0;
    std::int32_t mask = SpotlightMenuThisValue;
    const bool sameColumn = column == m_spotlightColumn;
    // NULL is looked up as (true, "") whatever value was passed, so it never matches an empty
    // text, which is (false, "").
    const bool lit = sameColumn && m_spotlight.count({isNull, isNull ? std::string() : value}) > 0;
    if (sameColumn && !m_spotlight.empty() && !lit)
        mask |= SpotlightMenuAdd;
    if (lit)
        mask |= SpotlightMenuRemove;
    if (!m_spotlight.empty())
        mask |= SpotlightMenuRemoveAll | SpotlightMenuInvert;
    return mask;
}

void DataProfiling::spotlightThisValue(std::int32_t column, bool isNull, const std::string &value)
{
    {
        std::lock_guard lock(m_lock);
        if (!m_on || column < 0 || column >= std::int32_t(m_profile.columns.size()))
            return;
        // Replaces the whole set and drops an inversion, even when the value was already lit.
        m_spotlight.clear();
        m_inverted = false;
        m_spotlightColumn = column;
        m_spotlight.insert({isNull, isNull ? std::string() : value});
    }
    postSpotlight();
}

void DataProfiling::spotlightAdd(std::int32_t column, bool isNull, const std::string &value)
{
    {
        std::lock_guard lock(m_lock);
        if (!m_on || column < 0 || column >= std::int32_t(m_profile.columns.size()))
            return;
        // Spotlights stand on one column: a value of another column starts
        // a new set.
        if (column != m_spotlightColumn) {
            m_spotlight.clear();
            m_inverted = false;
            m_spotlightColumn = column;
        }
        // The set ignores a value it already holds, but the rows are posted all the same.
        m_spotlight.insert({isNull, isNull ? std::string() : value});
    }
    postSpotlight();
}

void DataProfiling::spotlightRemove(std::int32_t column, bool isNull, const std::string &value)
{
    {
        std::lock_guard lock(m_lock);
        if (!m_on || column != m_spotlightColumn)
            return;
        m_spotlight.erase({isNull, isNull ? std::string() : value});
        // An inversion ends with the last value, so that the next value added starts with its own
        // rows lit and not all the others.
        if (m_spotlight.empty())
            m_inverted = false;
    }
    postSpotlight();
}

void DataProfiling::spotlightInvert()
{
    {
        std::lock_guard lock(m_lock);
        // Without values there is nothing to invert, and the flag stays false for an empty set.
        if (!m_on || m_spotlight.empty())
            return;
        m_inverted = !m_inverted;
    }
    postSpotlight();
}

void DataProfiling::spotlightRemoveAll()
{
    {
        std::lock_guard lock(m_lock);
        if (!m_on)
            return;
        m_spotlight.clear();
        m_inverted = false;
    }
    postSpotlight();
}

std::vector<std::int32_t> DataProfiling::spotlightRows() const
{
    std::lock_guard lock(m_lock);
    return spotlightRowsLocked();
}

// The caller holds m_lock; taking it here would deadlock spotlightRows and postSpotlight, which
// both call this with the lock held.
std::vector<std::int32_t> DataProfiling::spotlightRowsLocked() const
{
    std::vector<std::int32_t> rows;
    if (m_spotlight.empty() || !m_datasetObject)
        return rows;
    const resultset::ResultStore &store = m_datasetObject->store();
    // Runs over every row of the store and not just the sampled ones, so rows that the statistics
    // left out can be lit too.
    const std::int32_t count = store.rowCount();
    for (std::int32_t row = 0; row < count; ++row) {
        const bool isNull = store.isNull(row, m_spotlightColumn);
        bool lit = false;
        if (isNull) {
            lit = m_spotlight.count({true, std::string()}) > 0;
        } else {
            // The grid names a value by its display text; a binary value by
            // its bytes.
            lit = m_spotlight.count({false, valueKey(store, row, m_spotlightColumn)}) > 0 ||
                  m_spotlight.count({false, store.text(row, m_spotlightColumn, resultset::TextForm::Display)}) > 0;
        }
        // Picks matching rows, or the others when inverted. For the rows a, b, a, NULL with "a"
        // lit this gives 0 and 2, and inverted 1 and 3.
        if (lit != m_inverted)
            rows.push_back(row);
    }
    return rows;
}

void DataProfiling::postSpotlight()
{
    std::vector<std::int32_t> rows;
    KorDataProfilingSpotlightRows info{};
    {
        // Rows, column and on flag are read under one lock so that they describe the same moment.
        // Callers must have released m_lock first.
        std::lock_guard lock(m_lock);
        rows = spotlightRowsLocked();
        info.columnIndex = m_spotlightColumn;
        info.spotlightOn = m_spotlight.empty() ? 0 : 1;
    }
    info.rows = kor_integerVectorCreate();
    for (const std::int32_t row : rows)
        kor_integerVectorAdd(info.rows, row);
    NotificationHub::post(m_context, "DataProfilingSpotlightRows", handle(), &info);
    // The vector belongs to this call and is freed as soon as the post returns, so the pointer in
    // info is good only until then.
    kor_integerVectorFree(info.rows);
}

} // namespace korlib::profiling
