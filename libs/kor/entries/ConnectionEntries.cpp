// Connections, catalogs and schemas, and the operations on whole objects
// (deleting and renaming among them).
#include "KorEntryDecls.h"
#include "HandleVectors.h"

#include "drivers/Driver.h"
#include "forms/FormMessages.h"
#include "store/Context.h"
#include "store/KorText.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"
#include "tree/CatalogueSync.h"
#include "tree/LocalProject.h"
#include "tree/ObjectOperations.h"
#include "tree/Sessions.h"
#include "tree/TreeKinds.h"
#include "tree/TreeObjects.h"

#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

namespace db = korlib::dbtree;
namespace tree = korlib::tree;
namespace kinds = korlib::kinds;
using korlib::drivers::Status;

namespace {

bool liveContext(const void *context) { return korlib::Context::find(context) != nullptr; }

// Shows a failure and answers whether status is a success.
ZBool answer(const Status &status, bool show = true)
{
    if (!status && show)
        korlib::forms::showError(status.message);
    return status ? 1 : 0;
}

std::vector<std::string> textsOf(void *vector)
{
    std::vector<std::string> texts;
    const std::int32_t count = vector ? kor_stringVectorCount(vector) : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const char *text = kor_stringVectorItem(vector, i);
        texts.emplace_back(text ? text : "");
    }
    return texts;
}

bool isOf(const void *object, bool (*category)(std::uint32_t))
{
    const std::optional<std::uint32_t> type = tree::typeOf(object);
    return type && category(*type);
}

// "<operation> is not available for <System> connections." for an object of
// a connection, else for this object.
Status notAvailable(const void *object, const std::string &operation)
{
    const auto connType = libkorInterface::TCCConnType(tree::connectionOf(object).connType);
    if (connType == libkorInterface::ccUnknown)
        return Status::failure(operation + " is not available for this object.");
    return Status::failure(operation + " is not available for " + korlib::drivers::systemName(connType) +
                           " connections.");
}

// Runs one operation per object of a vector; false when any failed (each
// failure is shown).
ZBool eachObject(void *context, void *objects, const std::function<Status(void *)> &operation)
{
    if (!liveContext(context))
        return 0;
    bool done = true;
    for (void *object : handlesOf(objects))
        done = answer(operation(object)) && done;
    return done ? 1 : 0;
}

ZBool openWithMessage(void *context, void *server, bool show)
{
    if (!liveContext(context) || !isOf(server, kinds::isServer))
        return 0;
    return answer(db::openServer(server), show);
}

// Writes one mark of each connection of a vector.
ZBool markServers(void *context, void *servers, char **errorMessage,
                  const std::function<void(korlib::KorObject &)> &mark)
{
    std::string message;
    bool done = liveContext(context);
    if (done) {
        db::commit(context, [&](korlib::ObjectElements &) {
            for (void *handle : handlesOf(servers)) {
                korlib::KorObject *server = korlib::ObjectStore::instance().findLocked(handle);
                if (server && kinds::isServer(server->type())) {
                    mark(*server);
                } else {
                    done = false;
                    message = "Only connections can be marked.";
                }
            }
        });
    }
    if (errorMessage)
        *errorMessage = korlib::handOutText(message);
    return done ? 1 : 0;
}

} // namespace

// ---- Opening and closing ----------------------------------------------------------

extern "C" ZBool kor_openConnection(void *context, void *server, void * /*callback*/)
{
    return openWithMessage(context, server, true);
}

extern "C" ZBool kor_openConnectionWithJumpFollowUp(void *context, void *server, void * /*callback*/,
                                                    void * /*jumpFollowUpInfo*/)
{
    return openWithMessage(context, server, true);
}

extern "C" ZBool kor_closeConnection(void *context, void *server)
{
    return liveContext(context) && db::closeServer(server) ? 1 : 0;
}

extern "C" ZBool kor_beginUseConnection(void *context, void *server, ZBool /*needFetchServerInfo*/,
                                        void * /*callback*/)
{
    if (!liveContext(context))
        return 0;
    db::beginUse(server);
    return openWithMessage(context, server, true);
}

extern "C" ZBool kor_beginUseConnectionSilent(void *context, void *server, ZBool /*needFetchServerInfo*/,
                                              void * /*callback*/)
{
    if (!liveContext(context))
        return 0;
    db::beginUse(server);
    return openWithMessage(context, server, false);
}

extern "C" ZBool kor_endUseConnection(void *context, void *server)
{
    if (!liveContext(context) || !isOf(server, kinds::isServer))
        return 0;
    db::endUse(server);
    return 1;
}

extern "C" ZBool kor_switchConnectionProfile(void *context, void *server, void * /*profile*/)
{
    if (!liveContext(context) || !isOf(server, kinds::isServer))
        return 0;
    return answer(notAvailable(server, "Switching connection profiles"));
}

extern "C" ZBool kor_openCatalog(void *context, void *catalog, ZBool /*fetchIDCache*/,
                                 ZBool /*idCacheFetchSystemObjects*/)
{
    if (!liveContext(context) || !isOf(catalog, kinds::isCatalog))
        return 0;
    return answer(notAvailable(catalog, "Opening databases"));
}

extern "C" ZBool kor_closeCatalog(void *context, void *catalog)
{
    return liveContext(context) && isOf(catalog, kinds::isCatalog) ? 1 : 0;
}

extern "C" ZBool kor_openSchema(void *context, void *schema, ZBool fetchIDCache, ZBool /*idCacheFetchSystemObjects*/)
{
    if (!liveContext(context) || !isOf(schema, kinds::isSchema))
        return 0;
    const Status opened = db::openServer(db::serverOf(schema));
    if (!opened || !fetchIDCache)
        return answer(opened);
    return answer(db::syncSchema(context, schema));
}

extern "C" ZBool kor_closeSchema(void *context, void *schema)
{
    return liveContext(context) && isOf(schema, kinds::isSchema) ? 1 : 0;
}

// ---- Deleting, emptying, truncating -------------------------------------------------

extern "C" ZBool kor_objectDelete(void *context, void *object, ZBool /*deleteCascade*/, std::uint32_t fkeyChecksType)
{
    if (!liveContext(context) || !tree::typeOf(object))
        return 0;
    return answer(db::deleteObject(context, object, db::foreignKeyChecksOf(fkeyChecksType)));
}

extern "C" ZBool kor_deleteMultipleObjects(void *context, void *objects, ZBool /*deleteCascade*/,
                                           std::uint32_t fkeyChecksType, ZBool allowMultipleObjectTypes)
{
    if (!liveContext(context))
        return 0;
    if (!allowMultipleObjectTypes) {
        std::optional<std::uint32_t> first;
        for (void *object : handlesOf(objects)) {
            const std::optional<std::uint32_t> type = tree::typeOf(object);
            if (first && type && *type != *first)
                return answer(Status::failure("Objects of different kinds cannot be deleted together."));
            if (!first)
                first = type;
        }
    }
    const auto checks = db::foreignKeyChecksOf(fkeyChecksType);
    return eachObject(context, objects, [&](void *object) { return db::deleteObject(context, object, checks); });
}

extern "C" ZBool kor_forceDeleteObject(void *context, void *object)
{
    if (!liveContext(context) || !tree::typeOf(object))
        return 0;
    return answer(db::deleteObject(context, object, korlib::drivers::ForeignKeyChecks::Disable));
}

extern "C" ZBool kor_emptyObject(void *context, void *object, std::uint32_t fkeyChecksType)
{
    if (!liveContext(context) || !tree::typeOf(object))
        return 0;
    return answer(db::emptyObject(context, object, db::foreignKeyChecksOf(fkeyChecksType)));
}

extern "C" ZBool kor_emptyMultipleObjects(void *context, void *objects, std::uint32_t fkeyChecksType)
{
    const auto checks = db::foreignKeyChecksOf(fkeyChecksType);
    return eachObject(context, objects, [&](void *object) { return db::emptyObject(context, object, checks); });
}

extern "C" ZBool kor_truncateObject(void *context, void *object, std::uint32_t fkeyChecksType)
{
    if (!liveContext(context) || !tree::typeOf(object))
        return 0;
    return answer(db::truncateObject(context, object, db::foreignKeyChecksOf(fkeyChecksType)));
}

extern "C" ZBool kor_truncateMultipleObjects(void *context, void *objects, std::uint32_t fkeyChecksType)
{
    const auto checks = db::foreignKeyChecksOf(fkeyChecksType);
    return eachObject(context, objects, [&](void *object) { return db::truncateObject(context, object, checks); });
}

// Dropped objects are not kept by any system libkor connects to.
extern "C" ZBool kor_undropObject(void *context, void *object)
{
    if (!liveContext(context) || !tree::typeOf(object))
        return 0;
    return answer(notAvailable(object, "Restoring dropped objects"));
}

extern "C" ZBool kor_undropMultipleObjects(void *context, void *objects)
{
    return eachObject(context, objects, [](void *object) { return notAvailable(object, "Restoring dropped objects"); });
}

extern "C" ZBool kor_flashbackMultipleRecycleBinObjects(void *context, void *objects)
{
    return eachObject(context, objects, [](void *object) { return notAvailable(object, "The recycle bin"); });
}

extern "C" ZBool kor_purgeMultipleRecycleBinObjects(void *context, void *objects)
{
    return eachObject(context, objects, [](void *object) { return notAvailable(object, "The recycle bin"); });
}

extern "C" ZBool kor_purgeAllRecycleBinObjectsInSchema(void *context, void *schema, ZBool /*isPurgeDBA*/)
{
    if (!liveContext(context) || !isOf(schema, kinds::isSchema))
        return 0;
    return answer(notAvailable(schema, "The recycle bin"));
}

// ---- Renaming and copying -----------------------------------------------------------

extern "C" ZBool kor_objectRename(void *context, void *object, const char *newName)
{
    if (!liveContext(context) || !tree::typeOf(object) || !newName)
        return 0;
    return answer(db::renameObject(context, object, newName));
}

extern "C" ZBool kor_copyServer(void *context, void *sourceServer, void *targetPlace, ZBool isMove,
                                ZBool /*includeSubobject*/)
{
    if (!liveContext(context) || !tree::typeOf(sourceServer))
        return 0;
    return answer(db::copyServer(context, sourceServer, targetPlace, isMove != 0));
}

extern "C" ZBool kor_copyFiles(void *context, void *sourceObjects, void *sourceFilePaths, void *targetPlace,
                               ZBool isMove)
{
    if (!liveContext(context))
        return 0;
    return answer(
        db::copyObjects(context, handlesOf(sourceObjects), textsOf(sourceFilePaths), targetPlace, isMove != 0));
}

extern "C" ZBool kor_flushServer(void *context, void *server, std::uint32_t /*flushOption*/)
{
    if (!liveContext(context) || !isOf(server, kinds::isServer))
        return 0;
    return answer(notAvailable(server, "Flushing"));
}

// ---- Marks and filter texts ------------------------------------------------------------

extern "C" ZBool kor_markServerAsStarred(void *context, void *servers, ZBool starred, char **errorMessage)
{
    return markServers(context, servers, errorMessage,
                       [&](korlib::KorObject &server) { db::setBool(server, db::ServerProp::IsStarred, starred != 0); });
}

extern "C" ZBool kor_markServerAsHidden(void *context, void *servers, ZBool hidden, char **errorMessage)
{
    return markServers(context, servers, errorMessage,
                       [&](korlib::KorObject &server) { db::setBool(server, db::ServerProp::IsHidden, hidden != 0); });
}

extern "C" ZBool kor_markServerColor(void *context, void *servers, std::uint32_t color, char **errorMessage)
{
    return markServers(context, servers, errorMessage,
                       [&](korlib::KorObject &server) { db::setUInt(server, db::ServerProp::LabelColor, color); });
}

extern "C" void kor_obtainServerTextFilterPropertiesForDisplay(void *context, void *server, void *names,
                                                               void *values)
{
    if (!liveContext(context))
        return;
    std::vector<std::pair<std::string, std::string>> rows;
    {
        std::shared_lock locker(korlib::ObjectStore::instance().lock());
        korlib::KorObject *object = korlib::ObjectStore::instance().findLocked(server);
        if (!object || !kinds::isServer(object->type()))
            return;
        rows.emplace_back("Connection Name", db::textOf(*object, db::ServerProp::Name));
        if (auto *settings = static_cast<korlib::KorObject *>(db::handleOf(*object, db::ServerProp::Settings))) {
            const std::string file = db::textOf(*settings, db::SettingsProp::DatabaseFile);
            if (!file.empty())
                rows.emplace_back("Database File", file);
        }
    }
    for (const auto &[name, value] : rows) {
        kor_stringVectorAdd(names, name.c_str());
        kor_stringVectorAdd(values, value.c_str());
    }
}

// ---- Scheduled tasks -----------------------------------------------------------------------

namespace {

// This computer has no task scheduler the program can drive.
constexpr const char *NoScheduledTasks = "Scheduled tasks are not available on this computer.";

} // namespace

extern "C" ZBool kor_scheduleActionPrepareTask(void *context, void *object, void **systemTask)
{
    if (systemTask)
        *systemTask = nullptr;
    if (!liveContext(context) || !tree::typeOf(object))
        return 0;
    return answer(Status::failure(NoScheduledTasks));
}

extern "C" ZBool kor_scheduleActionSetTask(void *context, void *object, void * /*systemTask*/,
                                           ZBool *cancelCredentials)
{
    if (cancelCredentials)
        *cancelCredentials = 0;
    if (!liveContext(context) || !tree::typeOf(object))
        return 0;
    return answer(Status::failure(NoScheduledTasks));
}

// No task is ever prepared here, so there is none to finish: the call is
// refused with the same message as the other scheduling steps.
extern "C" void kor_scheduleActionFinalizeTask(void *context, void * /*systemTask*/)
{
    if (liveContext(context))
        answer(Status::failure(NoScheduledTasks));
}

extern "C" ZBool kor_scheduleActionSetTaskSchedule(void *context, void *object)
{
    if (!liveContext(context) || !tree::typeOf(object))
        return 0;
    return answer(Status::failure(NoScheduledTasks));
}

extern "C" ZBool kor_scheduleActionDeleteTaskSchedule(void *context, void *object)
{
    if (!liveContext(context) || !tree::typeOf(object))
        return 0;
    return answer(Status::failure(NoScheduledTasks));
}

// ---- The documents folder ------------------------------------------------------------------

extern "C" ZBool kor_setDocumentsFolder(void *context, const char *folder)
{
    std::string message;
    if (!folder || !db::setDocumentsFolder(context, folder, message))
        return 0;
    if (!message.empty())
        korlib::forms::showError(message);
    return 1;
}
