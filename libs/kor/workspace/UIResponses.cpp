/*
 * Keeps the standing responses of all workspaces in one registry, at most one per service and
 * object, and posts them to observers. requireResponse builds the response object, registers it
 * and posts it, unless it is held back; then postHeldBack posts it when an observation is added.
 * runResponseAction uses up the actions but leaves the entry, which goes with completeResponse,
 * dropResponses or a newer response. One lock guards the registry, and the actions run outside it.
 * dropResponses has to come before the service is destroyed, as entries point to it without owning
 * it.
 */
#include "UIResponses.h"

#include "WorkspaceService.h"
#include "callbacks/Callbacks.h"
#include "notify/NotificationHub.h"
#include "store/ObjectKinds.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

namespace korlib::workspace {

using namespace libkorInterface;

namespace {

namespace ResponseProp {
enum : std::int32_t {
    Type = 0,
    Title = 1,
    ChartObj = 2,
    Message = 3,
    CheckBoxMessage = 4,
    CheckBoxDefault = 5,
    URL = 6,
    DefaultActionIndex = 7,
    Actions = 8,
};
}
constexpr std::int32_t ActionDescription = 0;

void postHeldBack(std::string_view notificationName, void *subject);

// requireResponse calls this before it creates a response, so the kinds are defined and the hook
// is set by then; concurrent first callers wait in call_once until both are done.
void ensureResponseKinds()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ObjectKind response;
        response.properties = {{ResponseProp::Type, PropertyKind::Int32},
                               {ResponseProp::Title, PropertyKind::Text},
                               {ResponseProp::ChartObj, PropertyKind::Handle},
                               {ResponseProp::Message, PropertyKind::Text},
                               {ResponseProp::CheckBoxMessage, PropertyKind::Text},
                               {ResponseProp::CheckBoxDefault, PropertyKind::Bool},
                               {ResponseProp::URL, PropertyKind::Text},
                               {ResponseProp::DefaultActionIndex, PropertyKind::Int32},
                               {ResponseProp::Actions, PropertyKind::ObjectList}};
        kinds::define(ChartsUIResponse, std::move(response));
        ObjectKind action;
        action.properties = {{ActionDescription, PropertyKind::Text}};
        kinds::define(ChartsUIResponseAction, std::move(action));
        NotificationHub::setObservationAddedHook(&postHeldBack);
    });
}

struct Standing {
    // Live while the standing response is in the registry: a closing
    // service drops its responses first.
    WorkspaceService *service = nullptr;
    bool heldBack = false;
    // Together with service the key of the entry. Null is a key like any other, so two responses
    // without an object replace each other.
    void *chartObject = nullptr;
    std::shared_ptr<KorObject> response;
    // By action handle.
    std::map<void *, std::function<void(bool)>> actions;
};

std::mutex &standingRegistryLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<std::shared_ptr<Standing>> &standingRegistry()
{
    static std::vector<std::shared_ptr<Standing>> standing;
    return standing;
}

// Takes the standing response of the service about object out of the
// registry (the caller holds the lock).
std::shared_ptr<Standing> takeLocked(const WorkspaceService &ws, void *object)
{
    auto &all = standingRegistry();
    // The first match is the only one: requireResponse takes the old entry out and adds the new
    // one under a single hold of the lock.
    const auto found = std::find_if(all.begin(), all.end(), [&](const std::shared_ptr<Standing> &s) {
        return s->service == &ws && s->chartObject == object;
    });
    if (found == all.end())
        return nullptr;
    std::shared_ptr<Standing> taken = *found;
    all.erase(found);
    return taken;
}

constexpr const char *Required = "ChartsUIResponseRequired";

// Posts the held-back responses of the workspace whose charts are subject,
// now that someone listens for its questions.
void postHeldBack(std::string_view notificationName, void *subject)
{
    if (notificationName != Required || !subject)
        return;
    std::lock_guard locker(standingRegistryLock());
    for (const std::shared_ptr<Standing> &standing : standingRegistry()) {
        if (!standing->heldBack || standing->service->charts() != subject)
            continue;
        // Cleared so that another observer added later does not cause the same response to be
        // posted again.
        standing->heldBack = false;
        standing->service->postHeldInfo(Required, subject, std::shared_ptr<void>(standing->response));
    }
}

} // namespace

void requireResponse(WorkspaceService &ws, ResponseRequest request)
{
    ensureResponseKinds();
    auto standing = std::make_shared<Standing>();
    standing->service = &ws;
    standing->chartObject = request.chartObject;
    standing->heldBack = request.whenHeard;
    standing->response = ObjectStore::create(ChartsUIResponse, nullptr);
    // What the user reads, in the program's language; a server's own words
    // in a message pass as they are.
    for (std::string *text : {&request.title, &request.message, &request.checkBoxText})
        *text = uiText(*text);
    for (ResponseAction &action : request.actions)
        action.description = uiText(action.description);
    std::vector<std::shared_ptr<KorObject>> actions;
    for (ResponseAction &action : request.actions) {
        std::shared_ptr<KorObject> made = ObjectStore::create(ChartsUIResponseAction, standing->response.get());
        // The action object's address is the handle that runResponseAction looks up. Only run is
        // moved out; the description stays in request.actions for the loop below, where both lists
        // share their indexes.
        standing->actions.emplace(made.get(), std::move(action.run));
        actions.push_back(std::move(made));
    }
    {
        auto locker = writing();
        KorObject &response = *standing->response;
        setIntValue(response, ResponseProp::Type, request.type);
        setTextValue(response, ResponseProp::Title, request.title);
        setHandleValue(response, ResponseProp::ChartObj, request.chartObject);
        setTextValue(response, ResponseProp::Message, request.message);
        setTextValue(response, ResponseProp::CheckBoxMessage, request.checkBoxText);
        setBoolValue(response, ResponseProp::CheckBoxDefault, request.checkBoxDefault);
        setTextValue(response, ResponseProp::URL, request.url);
        setIntValue(response, ResponseProp::DefaultActionIndex, request.defaultAction);
        for (std::size_t i = 0; i < actions.size(); ++i)
            setTextValue(*actions[i], ActionDescription, request.actions[i].description);
        if (ObjectElements *list = listValue(response, ResponseProp::Actions))
            list->insert(list->end(), actions.begin(), actions.end());
    }
    {
        // Removal and insertion share one hold of the lock, so no other thread finds two entries
        // for the object. The entry is added only after its properties are filled in, since
        // postHeldBack may post it as soon as the lock is free.
        std::lock_guard locker(standingRegistryLock());
        takeLocked(ws, request.chartObject);
        standingRegistry().push_back(standing);
    }
    // The post keeps the response whole until it is heard, even when a later
    // question about the same object replaces it or it is answered first.
    if (!request.whenHeard)
        ws.postHeldInfo(Required, ws.charts(), std::shared_ptr<void>(standing->response));
}

void completeResponse(WorkspaceService &ws, void *object, std::int32_t flags)
{
    // Declared outside the locked block so that the entry, with whatever its actions captured, is
    // released after the lock.
    std::shared_ptr<Standing> taken;
    {
        std::lock_guard locker(standingRegistryLock());
        taken = takeLocked(ws, object);
    }
    if (!taken)
        return;
    // On a 64-bit build bytes 0 to 7 hold the object's address, 8 to 11 stay zero and 12 to 15
    // hold flags.
    std::vector<unsigned char> record(16, 0);
    std::memcpy(record.data(), &object, sizeof object);
    std::memcpy(record.data() + 12, &flags, sizeof flags);
    ws.post("ChartsUIResponseCompleted", ws.charts(), std::move(record));
}

bool runResponseAction(WorkspaceService &ws, void *action, bool result)
{
    std::function<void(bool)> run;
    {
        std::lock_guard locker(standingRegistryLock());
        auto &all = standingRegistry();
        for (auto at = all.begin(); at != all.end(); ++at) {
            // A handle from another workspace's response is passed over, so the call ends in
            // false.
            if ((*at)->service != &ws)
                continue;
            const auto found = (*at)->actions.find(action);
            if (found == (*at)->actions.end())
                continue;
            // Answered: none of its actions runs again, but the response
            // stands until it is completed or replaced, so that the
            // designer's bar can still be taken away.
            run = std::move(found->second);
            (*at)->actions.clear();
            break;
        }
    }
    if (!run)
        return false;
    // Called without the lock: an action may itself raise or complete a response, which would lock
    // the same non-recursive mutex again. Having been moved into a local, run also survives the
    // entry being replaced meanwhile.
    run(result);
    return true;
}

void dropResponses(const WorkspaceService &ws)
{
    // Declared before the lock and so destroyed after it: the entries and whatever their actions
    // captured go away once the mutex is free.
    std::vector<std::shared_ptr<Standing>> dropped;
    std::lock_guard locker(standingRegistryLock());
    auto &all = standingRegistry();
    for (auto at = all.begin(); at != all.end();) {
        if ((*at)->service == &ws) {
            dropped.push_back(*at);
            at = all.erase(at);
        } else {
            ++at;
        }
    }
}

} // namespace korlib::workspace
