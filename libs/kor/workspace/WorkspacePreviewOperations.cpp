// The preview of a data source, its saved criteria and its refresh.
#include "CustomFieldRowErrors.h"
#include "DataSourceSql.h"
#include "Formula.h"
#include "SourceDatabase.h"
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

void saveCriteria(Service &ws, void *dataSource, std::int32_t which)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return;
    void *list = nullptr;
    {
        auto locker = reading();
        list = handleValue(*target, which);
    }
    recordCriteriaSave(ws, target, list);
    // A filter condition still waiting for its field or value is not run:
    // the rows stay as they are until it is whole.
    if (which == DataSourceProp::Filters) {
        auto locker = reading();
        if (KorObject *filters = ObjectStore::instance().findLocked(list);
            filters && filters::awaitsValue(filters::readFilterList(*filters)))
            return;
    }
    ws.refresh(target);
}

void recordCriteriaSave(Service &ws, KorObject *target, void *list)
{
    std::optional<ObjectCopy> after = forms::copyOf(list);
    if (!after)
        return;
    Service::Extras &extras = ws.extras();
    std::optional<ObjectCopy> before;
    {
        std::lock_guard locker(extras.lock);
        const auto found = extras.savedCriteria.find(list);
        if (found != extras.savedCriteria.end())
            before = found->second;
        extras.savedCriteria[list] = *after;
    }
    if (!before) {
        before = *after;
        for (ObjectCopy::Property &property : before->properties)
            property.objects.clear();
    }
    if (objectText(*before) != objectText(*after)) {
        std::shared_ptr<KorObject> kept = target->shared_from_this();
        auto restore = [&ws, kept, list](const ObjectCopy &state) {
            forms::writeInto(list, state);
            std::lock_guard locker(ws.extras().lock);
            ws.extras().savedCriteria[list] = state;
        };
        ws.record(
            target, [restore, state = *before] { restore(state); }, [restore, state = *after] { restore(state); },
            "ChartsObjectNewContentUpdated");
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
        DataSourceModel model;
        std::optional<Page> page;
        {
            std::shared_lock locker(ObjectStore::instance().lock());
            model = modelOf(*dataSource);
            if (boolValue(*dataSource, DataSourceProp::PreviewUseLimit)) {
                const std::int64_t limit = std::max<std::int64_t>(1, intValue(*dataSource, DataSourceProp::PreviewLimit));
                const std::int64_t number = std::max<std::int64_t>(1, intValue(*dataSource, DataSourceProp::PreviewPage));
                page = Page{(number - 1) * limit, limit};
            }
        }
        // --- DA: preview --- the designer shows its loading panel while a
        // refresh runs: byte 0 the refreshing flag, bytes 16-23 the preview.
        void *previewInfo = nullptr;
        {
            std::shared_lock locker(ObjectStore::instance().lock());
            previewInfo = handleValue(*dataSource, DataSourceProp::PreviewInfo);
        }
        const auto postRefreshing = [&](bool refreshing) {
            std::vector<unsigned char> status(24, 0);
            status[0] = refreshing ? 1 : 0;
            std::memcpy(status.data() + 16, &previewInfo, sizeof previewInfo);
            self->post("ChartsObjectRefreshingStatusChanged", dataSource, std::move(status));
        };
        postRefreshing(true);
        // --- DA: end ---
        self->post("ChartsDataSourceBeginOperation", dataSource);
        std::string error;
        void *server = self->serverNamed(dataSource, sourceServerOf(model));
        SourceLocation location;
        const bool located = sourceLocationOf(server, location, error, self->askPassword());
        const sql::SqlDialect &dialect = located ? *location.dialect : sql::sqliteDialect();
        BuiltQuery query = buildQuery(model, page, dialect);
        BuiltQuery count = buildCount(model, dialect);
        std::unique_ptr<resultset::ResultStore> rows;
        std::optional<std::int64_t> total;
        bool unreachable = false;
        if (!query.ok) {
            error = query.error;
        } else {
            if (located) {
                self->callConnecting(Routine::BeginConnecting, dataSource, server);
                SourceDatabase database;
                const bool connected = database.open(location, error, &model);
                self->callConnecting(Routine::EndConnecting, dataSource, server, connected);
                unreachable = !connected;
                if (connected) {
                    rows = database.run(query.statement, error);
                    if (rows && count.ok)
                        total = database.number(count.statement, error);
                }
            }
        }
        void *dataset = nullptr;
        {
            std::unique_lock locker(ObjectStore::instance().lock());
            if (rows) {
                setIntValue(*dataSource, DataSourceProp::LastUpdateTime, nowSeconds());
                setTextValue(*dataSource, DataSourceProp::RefreshErrorMsg, std::string());
                setIntValue(*dataSource, DataSourceProp::FetchedRows, rows->rowCount());
                setIntValue(*dataSource, DataSourceProp::TotalRows, totalRows(total, page, rows->rowCount()));
            } else {
                setTextValue(*dataSource, DataSourceProp::RefreshErrorMsg,
                             error.empty() ? std::string("The data could not be read.") : error);
            }
        }
        if (rows) {
            noteCustomFieldRowErrors(model, *rows);
            dataset = resultset::registerDataset(std::shared_ptr<resultset::ResultStore>(std::move(rows)));
            self->keepDataset(dataSource, dataset);
        }
        std::vector<unsigned char> record(16, 0);
        std::memcpy(record.data(), &dataset, sizeof dataset);
        self->post("ChartsDataSourceEndOperation", dataSource, std::move(record));
        postRefreshing(false); // --- DA: preview ---
        // A source that could not be reached blocks the designer's content
        // and is worth another try once it is back: the designer's error
        // overlay offers it; a read that worked takes the overlay (and a bar
        // of an earlier answer) away.
        const auto retry = [weak, dataSource](bool) {
            if (const std::shared_ptr<WorkspaceService> again = weak.lock())
                again->refresh(dataSource);
        };
        if (unreachable) {
            ResponseRequest request;
            request.type = ResponseErrorOverlay;
            request.chartObject = dataSource;
            request.message = error.empty() ? std::string("The data source could not connect to its source.") : error;
            request.actions.push_back({"Retry", retry});
            requireResponse(*self, std::move(request));
        } else if (dataset) {
            completeResponse(*self, dataSource, CompletedOverlay | CompletedNotificationBar);
        }
        // A presentation hides the designers: one that shows this source
        // says so in its own bar, and a read that worked takes the bar away.
        for (void *presentation : dashboards::presentationsReading(*self, dataSource)) {
            if (dataset) {
                completeResponse(*self, presentation, CompletedNotificationBar);
                continue;
            }
            ResponseRequest bar;
            bar.type = ResponseNotificationBar;
            bar.chartObject = presentation;
            bar.message = error.empty() ? std::string("The data could not be read.") : error;
            bar.actions.push_back({"Retry", retry});
            requireResponse(*self, std::move(bar));
        }
    });
}

} // namespace korlib::workspace
