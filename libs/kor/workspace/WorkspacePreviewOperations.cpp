// The preview of a data source, its saved criteria and its refresh.
#include "CustomFieldRowErrors.h"
#include "DataSourceSql.h"
#include "Formula.h"
#include "SourceDatabase.h"
#include "tree/PasswordRequests.h"
#include "Validity.h"
#include "WorkspaceFile.h"
#include "dashboards/DashboardOperations.h"
#include "filters/FilterSql.h"
#include "WorkspaceKinds.h"
#include "WorkspaceOperations.h"
#include "UIResponses.h"
#include "drivers/Driver.h"
#include "forms/FormMessages.h"
#include "notify/NotificationHub.h"
#include "resultset/CellText.h"
#include "resultset/Datasets.h"
#include "store/ObjectKinds.h"
#include "tree/LocalProject.h"
#include "tree/Sessions.h"
#include "tree/TreeKinds.h"

#include <algorithm>
#include <cstring>
#include <shared_mutex>
#include <unordered_map>

namespace korlib::workspace::ops {

using namespace libkorInterface;
using forms::ObjectCopy;

namespace {

std::int64_t rowsPerPage(const KorObject &dataSource)
{
    const std::int64_t limit = intValue(dataSource, DataSourceProp::PreviewLimit);
    return limit > 0 ? limit : 1000;
}

} // namespace

bool movePreview(Service &ws, void *dataSource, PageMove move)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return false;
    std::int64_t page = 1;
    std::int64_t limit = 1000;
    std::int64_t total = -1;
    {
        auto locker = reading();
        page = std::max<std::int64_t>(1, intValue(*target, DataSourceProp::PreviewPage));
        limit = rowsPerPage(*target);
        if (intValue(*target, DataSourceProp::LastUpdateTime) != 0)
            total = intValue(*target, DataSourceProp::TotalRows);
    }
    if (total < 0 && (move == PageMove::Last || move == PageMove::Next)) {
        DataSourceModel model;
        {
            auto locker = reading();
            model = modelOf(*target);
        }
        std::string error;
        SourceLocation location;
        SourceDatabase database;
        if (sourceLocationOf(ws.serverNamed(target, sourceServerOf(model)), location, error, ws.askPassword())) {
            BuiltQuery count = buildCount(model, *location.dialect);
            if (count.ok && database.open(location, error, &model))
                total = database.number(count.statement, error).value_or(-1);
        }
    }
    const std::int64_t last = total < 0 ? page + 1 : std::max<std::int64_t>(1, (total + limit - 1) / limit);
    switch (move) {
    case PageMove::First: page = 1; break;
    case PageMove::Last: page = last; break;
    case PageMove::Next: page = std::min(page + 1, last); break;
    case PageMove::Previous: page = std::max<std::int64_t>(1, page - 1); break;
    }
    {
        auto locker = writing();
        setIntValue(*target, DataSourceProp::PreviewPage, page);
    }
    ws.refresh(target);
    return true;
}

std::int64_t previewPage(Service &ws, void *dataSource)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return 0;
    auto locker = reading();
    return std::max<std::int64_t>(1, intValue(*target, DataSourceProp::PreviewPage));
}

std::int64_t previewLimit(Service &ws, void *dataSource)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return 0;
    auto locker = reading();
    return rowsPerPage(*target);
}

bool previewUseLimit(Service &ws, void *dataSource)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return false;
    auto locker = reading();
    return boolValue(*target, DataSourceProp::PreviewUseLimit);
}

bool setPreviewPage(Service &ws, void *dataSource, std::int32_t page)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target || page < 1)
        return false;
    {
        auto locker = writing();
        setIntValue(*target, DataSourceProp::PreviewPage, page);
    }
    ws.refresh(target);
    return true;
}

bool setPreviewLimit(Service &ws, void *dataSource, bool useLimit, std::int32_t limit)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target || limit < 1)
        return false;
    {
        auto locker = writing();
        setBoolValue(*target, DataSourceProp::PreviewUseLimit, useLimit);
        setIntValue(*target, DataSourceProp::PreviewLimit, limit);
        setIntValue(*target, DataSourceProp::PreviewPage, 1);
    }
    ws.refresh(target);
    return true;
}

std::int64_t lastUpdateTime(Service &ws, void *dataSource)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return 0;
    auto locker = reading();
    return intValue(*target, DataSourceProp::LastUpdateTime);
}

void readFromFirstPage(KorObject &dataSource)
{
    auto locker = writing();
    setIntValue(dataSource, DataSourceProp::PreviewPage, 1);
}

void keepEditedCriteria(Service &ws, void *list, const ObjectCopy &contents)
{
    std::lock_guard locker(ws.extras().lock);
    ws.extras().editedCriteria[list] = contents;
}

namespace {

// What list held before its editor saved it now: as the editor last saved
// it or the service last wrote it; a list never edited as applied.
std::optional<ObjectCopy> editedCriteriaOf(Service &ws, void *list)
{
    {
        std::lock_guard locker(ws.extras().lock);
        const auto found = ws.extras().editedCriteria.find(list);
        if (found != ws.extras().editedCriteria.end())
            return found->second;
    }
    return appliedCriteriaOf(ws, list);
}

// Writes contents (and the applied state) back into list and has its
// editors load it again.
void restoreCriteria(Service &ws, KorObject *owner, void *list, const ObjectCopy &contents,
                     const ObjectCopy *applied)
{
    forms::writeInto(list, contents);
    keepEditedCriteria(ws, list, contents);
    if (applied) {
        {
            std::lock_guard locker(ws.extras().lock);
            ws.extras().savedCriteria[list] = *applied;
        }
        // The rows the step gives back are read as an Apply reads them.
        if (KorObject *dataSource = ws.dataSource(owner))
            readFromFirstPage(*dataSource);
    }
    criteriaListChanged(ws, owner, list);
}

// The edit that the editor of one list of dataSource saved is a step of its
// own while it waits, so that Undo takes it back before anything older.
void recordWaitingEdit(Service &ws, KorObject &dataSource, std::int32_t which)
{
    void *list = nullptr;
    {
        auto locker = reading();
        list = handleValue(dataSource, which);
    }
    std::optional<ObjectCopy> after = list ? forms::copyOf(list) : std::nullopt;
    if (!after)
        return;
    std::optional<ObjectCopy> before = editedCriteriaOf(ws, list);
    keepEditedCriteria(ws, list, *after);
    if (!before || objectText(*before) == objectText(*after))
        return;
    std::shared_ptr<KorObject> kept = dataSource.shared_from_this();
    ws.recordWaitingEdit(
        kept.get(), list, *before,
        [&ws, kept, list, state = *before] { restoreCriteria(ws, kept.get(), list, state, nullptr); },
        [&ws, kept, list, state = *after] { restoreCriteria(ws, kept.get(), list, state, nullptr); });
}

} // namespace

void noteEditedCriteria(Service &ws)
{
    std::unordered_map<const void *, ObjectCopy> edited;
    for (KorObject *dataSource : ws.dataSources(true)) {
        std::vector<void *> lists;
        {
            auto locker = reading();
            lists = criteriaListsOfLocked(*dataSource);
        }
        for (void *list : lists)
            if (std::optional<ObjectCopy> copy = forms::copyOf(list))
                edited.emplace(list, std::move(*copy));
    }
    std::lock_guard locker(ws.extras().lock);
    ws.extras().editedCriteria = std::move(edited);
}

void saveCriteria(Service &ws, void *dataSource, std::int32_t which)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target || (which != DataSourceProp::Filters && which != DataSourceProp::Sorts &&
                    which != DataSourceProp::Projections))
        return;
    // The edit waits in the list until it is applied or discarded: the rows
    // and the charts go on reading the lists as last applied. The document
    // differs from its file all the same, so it is not closed unsaved.
    recordWaitingEdit(ws, *target, which);
    settleAppliedCriteria(ws, *target);
    ws.noteCriteriaEdited();
    ws.post("ChartsObjectDirtyStatusChanged", dataSource);
}

std::optional<ObjectCopy> appliedCriteriaOf(Service &ws, void *list)
{
    {
        std::lock_guard locker(ws.extras().lock);
        const auto found = ws.extras().savedCriteria.find(list);
        if (found != ws.extras().savedCriteria.end())
            return found->second;
    }
    // A list never applied counts as applied without a criterion.
    std::optional<ObjectCopy> blank = forms::copyOf(list);
    if (blank) {
        for (ObjectCopy::Property &property : blank->properties)
            property.objects.clear();
    }
    return blank;
}

void settleAppliedCriteria(Service &ws, KorObject &dataSource)
{
    if (!ws.dataSource(&dataSource))
        return;
    std::vector<void *> lists;
    std::vector<void *> kept;
    {
        auto locker = reading();
        lists = criteriaListsOfLocked(dataSource);
        if (const ObjectElements *applied = listValue(dataSource, DataSourceProp::AppliedCriteria))
            for (const std::shared_ptr<KorObject> &list : *applied)
                kept.push_back(list.get());
    }
    std::vector<ObjectCopy> applied;
    bool pending = false;
    for (void *list : lists) {
        std::optional<ObjectCopy> copy = appliedCriteriaOf(ws, list);
        if (!copy)
            return;
        pending = pending || hasCriteriaPendingChanges(ws, &dataSource, list);
        applied.push_back(std::move(*copy));
    }
    if (!pending && kept.empty())
        return; // the rows read the edited lists, which are the applied ones
    if (kept.size() == applied.size()) {
        // Rewritten in place: a run that took their handles reads them still.
        for (std::size_t i = 0; i < kept.size(); ++i)
            forms::writeInto(kept[i], applied[i]);
    } else {
        std::vector<std::shared_ptr<KorObject>> made;
        for (const ObjectCopy &copy : applied)
            made.push_back(forms::make(copy, &dataSource));
        auto locker = writing();
        ObjectElements *held = listValue(dataSource, DataSourceProp::AppliedCriteria);
        if (!held)
            return;
        held->clear();
        for (std::shared_ptr<KorObject> &list : made)
            held->push_back(std::move(list));
    }
    auto locker = writing();
    setBoolValue(dataSource, DataSourceProp::CriteriaPending, pending);
}

void recordCriteriaSave(Service &ws, KorObject *target, void *list)
{
    std::optional<ObjectCopy> after = forms::copyOf(list);
    if (!after)
        return;
    std::optional<ObjectCopy> before = appliedCriteriaOf(ws, list);
    // The edits that waited are applied now: the step of the apply takes
    // them back with it, to what the list held before them.
    std::optional<ObjectCopy> edited = ws.takeWaitingEdits(list);
    {
        std::lock_guard locker(ws.extras().lock);
        ws.extras().savedCriteria[list] = *after;
    }
    if (before && objectText(*before) != objectText(*after)) {
        std::shared_ptr<KorObject> kept = target->shared_from_this();
        ws.record(
            target,
            [&ws, kept, list, contents = edited ? *edited : *before, applied = *before] {
                restoreCriteria(ws, kept.get(), list, contents, &applied);
            },
            [&ws, kept, list, state = *after] { restoreCriteria(ws, kept.get(), list, state, &state); },
            "ChartsObjectNewContentUpdated");
    }
}

void criteriaListChanged(Service &ws, KorObject *owner, void *list)
{
    ws.post("ChartsSQLCriteriaChanged", list);
    // The reloaded editor of a data source's list has lost the marks of its
    // faults.
    if (ws.dataSource(owner)) {
        settleAppliedCriteria(ws, *owner);
        validity::forgetCriteriaValidity(ws, owner);
    }
}

void embeddedEdit(Service &ws, void *dataSource, bool begin, bool edited)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return;
    {
        auto locker = writing();
        setBoolValue(*target, DataSourceProp::IsEditingEmbeddedForm, begin);
    }
    if (!begin && edited)
        ws.refresh(target);
}

} // namespace korlib::workspace::ops

// ---- The refresh ------------------------------------------------------------------------------------------------

namespace korlib::workspace {

namespace {

// What a refresh reads of its data source before it runs.
struct RefreshPlan {
    DataSourceModel model;
    std::optional<Page> page;
    // The preview whose loading panel shows while the refresh runs.
    void *previewInfo = nullptr;
};

// What the run gave: the rows and their total, or the reason there are none.
struct RefreshRun {
    std::unique_ptr<resultset::ResultStore> rows;
    std::optional<std::int64_t> total;
    std::string error;
    bool unreachable = false;
};

RefreshPlan refreshPlanOf(KorObject &dataSource)
{
    RefreshPlan plan;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        plan.model = modelOf(dataSource);
        if (boolValue(dataSource, DataSourceProp::PreviewUseLimit)) {
            const std::int64_t limit = std::max<std::int64_t>(1, intValue(dataSource, DataSourceProp::PreviewLimit));
            const std::int64_t number = std::max<std::int64_t>(1, intValue(dataSource, DataSourceProp::PreviewPage));
            plan.page = Page{(number - 1) * limit, limit};
        }
    }
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        plan.previewInfo = handleValue(dataSource, DataSourceProp::PreviewInfo);
    }
    return plan;
}

// The preview's query and its count, on the data source's own connection.
RefreshRun runRefresh(WorkspaceService &self, KorObject *dataSource, const RefreshPlan &plan)
{
    RefreshRun run;
    void *server = self.serverNamed(dataSource, sourceServerOf(plan.model));
    SourceLocation location;
    const bool located = sourceLocationOf(server, location, run.error, self.askPassword());
    const sql::SqlDialect &dialect = located ? *location.dialect : sql::sqliteDialect();
    BuiltQuery query = buildQuery(plan.model, plan.page, dialect);
    BuiltQuery count = buildCount(plan.model, dialect);
    if (!query.ok) {
        run.error = query.error;
        return run;
    }
    if (!located) {
        // Refused before it was opened (an SSH server whose host key
        // changed, say) blocks the source as a failed open does; a
        // cancelled prompt does not.
        run.unreachable = !run.error.empty() && run.error != dbtree::PasswordNotGivenMessage;
        return run;
    }
    self.callConnecting(Routine::BeginConnecting, dataSource, server);
    SourceDatabase database;
    const bool connected = database.open(location, run.error, &plan.model);
    self.callConnecting(Routine::EndConnecting, dataSource, server, connected);
    run.unreachable = !connected;
    if (connected) {
        run.rows = database.run(query.statement, run.error);
        if (run.rows && count.ok)
            run.total = database.number(count.statement, run.error);
    }
    return run;
}

// The run's figures or its error on the data source, and its rows as the
// data source's dataset; gives the dataset, or nothing.
void *recordRefresh(WorkspaceService &self, KorObject *dataSource, const RefreshPlan &plan, RefreshRun &run)
{
    {
        std::unique_lock locker(ObjectStore::instance().lock());
        if (run.rows) {
            setIntValue(*dataSource, DataSourceProp::LastUpdateTime, nowSeconds());
            setTextValue(*dataSource, DataSourceProp::RefreshErrorMsg, std::string());
            setIntValue(*dataSource, DataSourceProp::FetchedRows, run.rows->rowCount());
            setIntValue(*dataSource, DataSourceProp::TotalRows, totalRows(run.total, plan.page, run.rows->rowCount()));
        } else {
            setTextValue(*dataSource, DataSourceProp::RefreshErrorMsg,
                         run.error.empty() ? std::string("The data could not be read.") : run.error);
        }
    }
    if (!run.rows)
        return nullptr;
    noteCustomFieldRowErrors(plan.model, *run.rows);
    void *dataset = resultset::registerDataset(std::shared_ptr<resultset::ResultStore>(std::move(run.rows)));
    self.keepDataset(dataSource, dataset);
    return dataset;
}

// A source that could not be reached blocks the designer's content and is
// worth another try once it is back: the designer's error overlay offers
// it; a read that worked takes the overlay (and a bar of an earlier answer)
// away. A presentation hides the designers: one that shows this source says
// so in its own bar, and a read that worked takes the bar away.
void answerRefresh(WorkspaceService &self, KorObject *dataSource, const RefreshRun &run, void *dataset,
                   const std::function<void(bool)> &retry)
{
    if (run.unreachable) {
        ResponseRequest request;
        request.type = ResponseErrorOverlay;
        request.chartObject = dataSource;
        request.message =
            run.error.empty() ? std::string("The data source could not connect to its source.") : run.error;
        request.actions.push_back({"Retry", retry});
        requireResponse(self, std::move(request));
    } else {
        // A source that was reached takes away the overlay of one that was
        // not, also when its read failed otherwise (the bar tells that).
        completeResponse(self, dataSource, dataset ? CompletedOverlay | CompletedNotificationBar : CompletedOverlay);
    }
    for (void *presentation : dashboards::presentationsReading(self, dataSource)) {
        if (dataset) {
            completeResponse(self, presentation, CompletedNotificationBar);
            continue;
        }
        ResponseRequest bar;
        bar.type = ResponseNotificationBar;
        bar.chartObject = presentation;
        bar.message = run.error.empty() ? std::string("The data could not be read.") : run.error;
        bar.actions.push_back({"Retry", retry});
        requireResponse(self, std::move(bar));
    }
}

} // namespace

void WorkspaceService::refresh(KorObject *dataSource)
{
    if (!this->dataSource(dataSource))
        return;
    const std::weak_ptr<WorkspaceService> weak = weak_from_this();
    // --- DB: node editors --- the data source is kept alive for the run: a
    // workspace closed while the query runs must not free it under the
    // writes that end the run.
    std::shared_ptr<KorObject> kept = dataSource->shared_from_this();
    detail::postDataWork([weak, dataSource, kept] {
        // --- end DB ---
        const std::shared_ptr<WorkspaceService> self = weak.lock();
        const std::shared_ptr<KorObject> objects = self ? self->keepObjects() : nullptr;
        if (!objects || !self->formService() || !self->dataSource(dataSource))
            return;
        const RefreshPlan plan = refreshPlanOf(*dataSource);
        // --- DA: preview --- the designer shows its loading panel while a
        // refresh runs: byte 0 the refreshing flag, bytes 16-23 the preview.
        const auto postRefreshing = [&](bool refreshing) {
            std::vector<unsigned char> status(24, 0);
            status[0] = refreshing ? 1 : 0;
            std::memcpy(status.data() + 16, &plan.previewInfo, sizeof plan.previewInfo);
            self->post("ChartsObjectRefreshingStatusChanged", dataSource, std::move(status));
        };
        postRefreshing(true);
        // --- DA: end ---
        self->post("ChartsDataSourceBeginOperation", dataSource);
        RefreshRun run = runRefresh(*self, dataSource, plan);
        void *dataset = recordRefresh(*self, dataSource, plan, run);
        std::vector<unsigned char> record(16, 0);
        std::memcpy(record.data(), &dataset, sizeof dataset);
        self->post("ChartsDataSourceEndOperation", dataSource, std::move(record));
        postRefreshing(false); // --- DA: preview ---
        // The designer shows the run's rows and loads its criteria editors
        // again, without the marks of their faults: it hears of them anew.
        validity::forgetCriteriaValidity(*self, dataSource);
        validity::announceCriteriaChanges(*self, dataSource);
        const auto retry = [weak, dataSource](bool) {
            if (const std::shared_ptr<WorkspaceService> again = weak.lock())
                again->refresh(dataSource);
        };
        answerRefresh(*self, dataSource, run, dataset, retry);
    });
}

} // namespace korlib::workspace
