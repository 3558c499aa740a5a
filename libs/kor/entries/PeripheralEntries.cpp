// SQL runs on objects and borrowed sessions, database files, field guesses,
// Redis sentinel discovery, and the members of the tool, GridFS, find
// builder and model windows.
#include "KorEntryDecls.h"

#include "drivers/DriverRegistry.h"
#include "drivers/RedisDriver.h"
#include "drivers/SqliteDriver.h"
#include "forms/FormMessages.h"
#include "forms/FormService.h"
#include "pipeline/FindBuilderObject.h"
#include "pipeline/FindScript.h"
#include "sqldialect/FieldGuesses.h"
#include "sqlruns/SqlRuns.h"
#include "store/Context.h"
#include "store/KorText.h"
#include "store/ObjectStore.h"
#include "tree/DatabaseEncryption.h"
#include "tree/PasswordRequests.h"
#include "tree/Sessions.h"
#include "variants/VariantStore.h"
#include "workspace/EntrySupport.h"
#include "workspace/Validity.h"
#include "workspace/WorkspaceService.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

using korlib::drivers::Status;
using korlib::workspace::entry::flag;
using korlib::workspace::entry::text;
using korlib::workspace::entry::texts;
using namespace libkorInterface;

namespace {

bool liveContext(const void *context) { return korlib::Context::find(context) != nullptr; }

// Shows a failure unless silent; answers whether status is a success.
bool answer(const Status &status, bool silent = false)
{
    if (!status && !silent)
        korlib::forms::showError(status.message);
    return status.ok;
}

// What an entry that cannot work here answers with.
void unavailable(const std::string &what) { korlib::forms::showError(what + " is not available here."); }

korlib::sqlruns::RunRequest request(const char *sql, void *initCommands, korlib::drivers::KeptResult kept)
{
    return {text(sql), texts(initCommands), kept};
}

void giveMessage(char **errorMessage, const Status &status)
{
    if (errorMessage)
        *errorMessage = status ? nullptr : korlib::handOutText(status.message);
}

// The live SQLite connection object of object, or why there is none.
Status sqliteServerOf(void *object, void *&server)
{
    server = korlib::dbtree::serverOf(object);
    if (!server || korlib::dbtree::connectionSettingsOf(server).connType != ccSQLITE)
        return Status::failure("Databases can be attached to SQLite connections only.");
    return Status::success();
}

} // namespace

// ---- SQL runs --------------------------------------------------------------------------------------------

extern "C" void *kor_runSQLAndGetFirstDatasetResult(void *context, void *object, const char *sql, void *initCommands,
                                                    ZBool)
{
    void *result = nullptr;
    if (liveContext(context))
        answer(korlib::sqlruns::runOnObject(object, request(sql, initCommands, korlib::drivers::KeptResult::First),
                                            &result));
    return result;
}

extern "C" void *kor_runSQLAndGetLastDatasetResult(void *context, void *object, const char *sql, void *initCommands,
                                                   ZBool, ZBool muteError)
{
    void *result = nullptr;
    if (liveContext(context))
        answer(korlib::sqlruns::runOnObject(object, request(sql, initCommands, korlib::drivers::KeptResult::Last),
                                            &result),
               muteError != 0);
    return result;
}

extern "C" ZBool kor_runSQL(void *context, void *object, const char *sql, void *initCommands, ZBool,
                            ZBool shouldPopErr, char **errorMessage)
{
    const Status status = liveContext(context)
                              ? korlib::sqlruns::runOnObject(object,
                                                             request(sql, initCommands, korlib::drivers::KeptResult::Last))
                              : Status::failure("The context is not known.");
    giveMessage(errorMessage, status);
    return flag(answer(status, shouldPopErr == 0));
}

extern "C" ZBool kor_runSQLWithSession(void *context, void *session, const char *sql, void *initCommands, ZBool,
                                       ZBool shouldPopErr, char **errorMessage)
{
    const Status status =
        liveContext(context)
            ? korlib::sqlruns::runOnSession(session, request(sql, initCommands, korlib::drivers::KeptResult::Last))
            : Status::failure("The context is not known.");
    giveMessage(errorMessage, status);
    return flag(answer(status, shouldPopErr == 0));
}

extern "C" void kor_freeDatasetResult(void *context, void *result)
{
    if (liveContext(context))
        korlib::sqlruns::freeResult(result);
}

extern "C" void *kor_obtainDatasetForResult(void *context, void *result)
{
    return liveContext(context) ? korlib::sqlruns::datasetOfResult(result) : nullptr;
}

extern "C" void *kor_acquireConnectedSession(void *context, void *object)
{
    if (!liveContext(context))
        return nullptr;
    Status status;
    void *session = korlib::sqlruns::acquireSession(object, status);
    answer(status);
    return session;
}

extern "C" void kor_releaseConnectedSession(void *context, void *, void *session, ZBool isDirtySession)
{
    if (liveContext(context))
        korlib::sqlruns::releaseSession(session, isDirtySession != 0);
}

extern "C" void kor_stopQuery(void *context, void *formService)
{
    const std::shared_ptr<korlib::forms::FormService> service = korlib::forms::services::find(context, formService);
    if (!service)
        return;
    if (service->formType() == FormTypeAggregationPipelineForm_MONGODB) {
        kor_aggregationPipelineFormPreviewStop(context, formService);
        return;
    }
    if (void *holder = service->usingHolder())
        korlib::sqlruns::stopRunsOf(holder);
}

// ---- Database files --------------------------------------------------------------------------------------

extern "C" ZBool kor_attachDatabase(void *context, void *object, const char *fileName, const char *databaseName,
                                    ZBool isEncrypted, const char *password)
{
    if (!liveContext(context))
        return 0;
    void *server = nullptr;
    Status status = sqliteServerOf(object, server);
    if (status && text(databaseName).empty())
        status = Status::failure("The attached database needs a name.");
    if (status)
        status = korlib::dbtree::withConnection(server, [&](korlib::drivers::DriverConnection &connection) {
            auto *sqlite = dynamic_cast<korlib::drivers::SqliteConnection *>(&connection);
            if (!sqlite)
                return Status::failure("Databases can be attached to SQLite connections only.");
            return isEncrypted ? sqlite->attachEncryptedDatabase(text(fileName), text(databaseName), text(password))
                               : sqlite->attachDatabase(text(fileName), text(databaseName));
        });
    return flag(answer(status));
}

extern "C" ZBool kor_encryptDatabase(void *context, void *object, const char *password)
{
    if (!liveContext(context))
        return 0;
    return flag(answer(korlib::dbtree::encryptConnectionDatabase(context, object, text(password))));
}

extern "C" ZBool kor_decryptDatabase(void *context, void *object)
{
    if (!liveContext(context))
        return 0;
    return flag(answer(korlib::dbtree::decryptConnectionDatabase(object)));
}

// ---- Field guesses ---------------------------------------------------------------------------------------

extern "C" void kor_guessFieldType(void *context, const char *fieldName, std::uint32_t connType, char **type)
{
    if (type)
        *type = liveContext(context) && fieldName
                    ? korlib::handOutText(korlib::sqldialect::guessFieldType(fieldName, connType))
                    : nullptr;
}

extern "C" ZBool kor_guessFieldIsPrimaryKey(void *context, const char *fieldName, std::uint32_t)
{
    return flag(liveContext(context) && korlib::sqldialect::guessFieldIsPrimaryKey(text(fieldName)));
}

extern "C" std::int32_t kor_guessFieldLength(void *context, const char *fieldType, std::uint32_t)
{
    return liveContext(context) ? korlib::sqldialect::guessFieldLength(text(fieldType)) : 0;
}

extern "C" std::int32_t kor_guessFieldDecimal(void *context, const char *fieldType, std::uint32_t)
{
    return liveContext(context) ? korlib::sqldialect::guessFieldDecimal(text(fieldType)) : 0;
}

// ---- Redis sentinels -------------------------------------------------------------------------------------

namespace {

using SentinelRecords = std::vector<std::map<std::string, std::string>>;

// Runs discover on the main Sentinel of profile; a new variant list of one
// map per record found, with the keys asked for, or nil after showing why.
void *discoverOnSentinel(void *context, void *profile, KorPopAskConnPasswordDialogFn ask,
                         const std::vector<std::string> &keys,
                         const std::function<Status(korlib::drivers::RedisConnection &, SentinelRecords &)> &discover)
{
    if (!liveContext(context))
        return nullptr;
    // What the profile keeps none of (the Sentinel's and the tunnel's
    // secrets) and an SSH server's unknown host key are asked first.
    if (!answer(korlib::dbtree::askSecretsIfNeeded(profile, ccREDIS, korlib::dbtree::connectionNameOfSettings(profile),
                                                   ask, AskPasswordDialogTypeLogin)))
        return nullptr;
    const korlib::drivers::ConnectionSettings settings = korlib::dbtree::sentinelSettingsOf(profile);
    // Opened as every other connection is, so that the profile's SSH tunnel
    // carries the Sentinel's credentials and an HTTP tunnel is refused.
    Status status;
    std::unique_ptr<korlib::drivers::DriverConnection> connection =
        korlib::drivers::DriverRegistry::open(settings, status);
    SentinelRecords found;
    if (auto *sentinel = dynamic_cast<korlib::drivers::RedisConnection *>(connection.get()))
        status = discover(*sentinel, found);
    else if (status)
        status = Status::failure("The Sentinel could not be reached.");
    if (!answer(status))
        return nullptr;
    namespace variants = korlib::variants;
    void *list = variants::listCreate();
    for (const auto &record : found) {
        void *map = variants::mapCreate();
        for (const std::string &key : keys) {
            const auto value = record.find(key);
            const std::string text = value == record.end() ? std::string() : value->second;
            variants::mapSet(map, key, key == "port" ? variants::createInt(std::atoi(text.c_str()))
                                                     : variants::createString(text));
        }
        variants::listAdd(list, variants::createWithMap(map), -1);
    }
    return list;
}

} // namespace

extern "C" void *kor_redisConnFormDiscoverSentinelMasters(void *context, void *, void *profile,
                                                          KorPopAskConnPasswordDialogFn ask)
{
    return discoverOnSentinel(context, profile, ask, {"name", "ip", "port"},
                              [](korlib::drivers::RedisConnection &sentinel, SentinelRecords &found) {
                                  return sentinel.sentinelMasters(found);
                              });
}

// The Sentinel asked first watches the master too: it leads the list.
extern "C" void *kor_redisConnFormDiscoverSentinelsInMaster(void *context, void *, void *profile, const char *master,
                                                            KorPopAskConnPasswordDialogFn ask)
{
    return discoverOnSentinel(context, profile, ask, {"ip", "port"},
                              [&](korlib::drivers::RedisConnection &sentinel, SentinelRecords &found) {
                                  const korlib::drivers::ConnectionSettings settings =
                                      korlib::dbtree::sentinelSettingsOf(profile);
                                  SentinelRecords others;
                                  Status status = sentinel.sentinelsOf(text(master), others);
                                  found.push_back({{"ip", settings.host}, {"port", std::to_string(settings.port)}});
                                  found.insert(found.end(), others.begin(), others.end());
                                  return status;
                              });
}

// ---- MongoDB find builder ---------------------------------------------------------------------------------

namespace {

// The script each find builder's service holds, by service; a service that
// has gone takes its script along on the next call.
struct HeldScript {
    const void *context;
    std::uint64_t serial; // of the service: a later one may take its address
    korlib::pipeline::FindScript script;
};

struct FindBuilders {
    std::mutex lock;
    std::map<const void *, HeldScript> scripts;
};

FindBuilders &findBuilders()
{
    static FindBuilders made;
    return made;
}

bool isFindBuilder(void *context, void *formService)
{
    const auto service = korlib::forms::services::find(context, formService);
    std::lock_guard guard(findBuilders().lock);
    auto &scripts = findBuilders().scripts;
    for (auto it = scripts.begin(); it != scripts.end();)
        it = korlib::forms::services::serialOf(it->second.context, it->first) == it->second.serial ? std::next(it)
                                                                                                   : scripts.erase(it);
    return service && service->formType() == FormTypeFindBuilderForm_MONGODB;
}

std::int32_t assignFind(void *context, void *formService, const char *script)
{
    if (!isFindBuilder(context, formService))
        return FindBuilderAssignStatusFail;
    korlib::pipeline::ReadFind read = korlib::pipeline::readFindScript(text(script));
    switch (read.reading) {
    case korlib::pipeline::FindReading::Success: {
        if (const auto service = korlib::forms::services::find(context, formService))
            if (korlib::KorObject *builder = korlib::pipeline::findbuilder::builderOf(service->formObject()))
                korlib::pipeline::findbuilder::fill(*builder, read.script);
        std::lock_guard guard(findBuilders().lock);
        findBuilders().scripts[formService] = {context, korlib::forms::services::serialOf(context, formService),
                                               std::move(read.script)};
        return FindBuilderAssignStatusSuccess;
    }
    case korlib::pipeline::FindReading::AggregateDetected: return FindBuilderAssignStatusAggregateDetected;
    case korlib::pipeline::FindReading::Fail: break;
    }
    answer(Status::failure(read.message));
    return FindBuilderAssignStatusFail;
}

} // namespace

extern "C" void kor_findBuilderFormObtainFindScript(void *context, void *formService, char **script)
{
    if (!script)
        return;
    *script = nullptr;
    if (!isFindBuilder(context, formService))
        return;
    const auto service = korlib::forms::services::find(context, formService);
    korlib::KorObject *builder = korlib::pipeline::findbuilder::builderOf(service ? service->formObject() : nullptr);
    std::lock_guard guard(findBuilders().lock);
    auto found = findBuilders().scripts.find(formService);
    if (found == findBuilders().scripts.end() && builder)
        found = findBuilders()
                    .scripts.emplace(formService, HeldScript{context, service ? service->serial() : 0, {}})
                    .first;
    if (found == findBuilders().scripts.end())
        return;
    // The script as the window left the builder's parts.
    std::string error;
    const std::optional<korlib::pipeline::FindScript> composed =
        builder ? korlib::pipeline::findbuilder::composed(*builder, found->second.script, error)
                : std::optional(found->second.script);
    if (!composed) {
        answer(Status::failure(error));
        return;
    }
    *script = korlib::handOutText(korlib::pipeline::findScriptText(*composed));
}

extern "C" std::int32_t kor_findBuilderFormAssignFindInfo(void *context, void *formService, const char *script)
{
    return assignFind(context, formService, script);
}

extern "C" std::int32_t kor_findBuilderFormAssignFindInfoForCharts(void *context, void *formService,
                                                                   const char *script)
{
    return assignFind(context, formService, script);
}

// ---- GridFS and tool forms -------------------------------------------------------------------------------

extern "C" std::int32_t kor_gridfsFormDeleteFiles(void *context, void *, void *)
{
    if (liveContext(context))
        unavailable("GridFS");
    return 0;
}

extern "C" std::int32_t kor_gridfsFormUploadFiles(void *context, void *, void *)
{
    if (liveContext(context))
        unavailable("GridFS");
    return 0;
}

extern "C" void kor_designFormObtainMiscList(void *context, void *, std::uint32_t, ZBool, void *, char **list)
{
    if (list)
        *list = nullptr;
    if (liveContext(context))
        unavailable("This list of choices");
}

// ---- Data modelling --------------------------------------------------------------------------------------

// Every model object this library holds was written in a format it reads in
// full; objects of a charts workspace answer as that workspace tells.
extern "C" std::uint32_t kor_modelWorkspaceFormObtainForwardCompatibleState(void *context, void *formService,
                                                                            void *object)
{
    if (!liveContext(context) || !korlib::ObjectStore::instance().find(object))
        return JsonForwardCompatibleStateUnknown;
    if (const auto ws = korlib::workspace::entry::workspace(context, formService))
        return ws->compatibility(object);
    return JsonForwardCompatibleStateCompatible;
}

extern "C" void kor_modelWorkspaceFormObtainIncompatibleObjectErrorMessage(void *context, void *formService,
                                                                          void *object, char **message)
{
    std::string found;
    if (liveContext(context))
        if (const auto ws = korlib::workspace::entry::workspace(context, formService))
            found = korlib::workspace::validity::incompatibleMessage(*ws, object);
    if (message)
        *message = found.empty() ? nullptr : korlib::handOutText(found);
}
