// The facts of one object of a connection's tree, read from its database:
// its definition (DDL), the privileges granted on it, the objects it uses and
// that use it; and the facts of the holders: their database file (a cloud
// project's folder), their settings key, the database a connection starts in
// and where a workspace file's snapshot picture lies; and the opening of the
// connections marked to connect by themselves and of the start-up items.
//
// A failure is shown through the program's error callback, except where an
// entry hands the message back itself (obtainDDLWithErrorMessage).
#include "KorEntryDecls.h"

#include "cloud/CloudSync.h"
#include "forms/FormMessages.h"
#include "notify/NotificationHub.h"
#include "recents/JumpLists.h"
#include "recents/WorkspaceFiles.h"
#include "store/Context.h"
#include "store/KorText.h"
#include "tree/AutoConnections.h"
#include "tree/HolderFacts.h"
#include "tree/ObjectDefinitions.h"

#include <string>
#include <vector>

namespace db = korlib::dbtree;
using korlib::drivers::Status;

namespace {

bool liveContext(const void *context) { return korlib::Context::find(context) != nullptr; }

void giveText(char **out, const std::string &text)
{
    if (out)
        *out = text.empty() ? nullptr : korlib::handOutText(text);
}

void *handleVectorOf(const std::vector<void *> &handles)
{
    void *vector = kor_handleVectorCreate();
    for (void *handle : handles)
        kor_handleVectorAdd(vector, handle);
    return vector;
}

// A handle vector of the objects found (the caller frees it with
// handleVectorFree); nil, with the failure shown, when they could not be read.
void *dependencies(void *context, void *object, bool usedBy)
{
    if (!liveContext(context) || !object)
        return nullptr;
    std::vector<void *> found;
    if (const Status status = db::objectDependencies(object, usedBy, found); !status) {
        korlib::forms::showError(status.message);
        return nullptr;
    }
    return handleVectorOf(found);
}

} // namespace

extern "C" void kor_obtainDDL(void *context, void *object, ZBool /*queryOperation*/, char **ddl)
{
    if (ddl)
        *ddl = nullptr;
    if (!liveContext(context) || !db::hasDefinition(object))
        return;
    std::string text;
    if (const Status status = db::objectDdl(object, text); !status) {
        korlib::forms::showError(status.message);
        return;
    }
    giveText(ddl, text);
}

extern "C" void kor_obtainDDLWithErrorMessage(void *context, void *object, char **ddl, char **errorMessage)
{
    if (ddl)
        *ddl = nullptr;
    if (errorMessage)
        *errorMessage = nullptr;
    if (!liveContext(context) || !db::hasDefinition(object))
        return;
    std::string text;
    const Status status = db::objectDdl(object, text);
    giveText(ddl, text);
    if (!status)
        giveText(errorMessage, status.message);
}

// The grants reach the program with the notification "ObjectPrivilegesFetched"
// (subject: the object; user information: a string vector of
// "<grantee>: <privilege>" texts, valid during the post).
extern "C" void kor_obtainPrivileges(void *context, void *object)
{
    if (!liveContext(context) || !object)
        return;
    std::vector<std::string> grants;
    if (const Status status = db::objectPrivileges(object, grants); !status) {
        korlib::forms::showError(status.message);
        return;
    }
    void *texts = kor_stringVectorCreate();
    for (const std::string &grant : grants)
        kor_stringVectorAdd(texts, grant.c_str());
    korlib::NotificationHub::post(context, "ObjectPrivilegesFetched", object, texts);
    kor_stringVectorFree(texts);
}

extern "C" void *kor_obtainUsing(void *context, void *object, void * /*dependencyParams*/)
{
    return dependencies(context, object, false);
}

extern "C" void *kor_obtainUsedBy(void *context, void *object, void * /*dependencyParams*/)
{
    return dependencies(context, object, true);
}

extern "C" void *kor_obtainInitialDatabase(void *context, void *server)
{
    if (!liveContext(context) || !server)
        return nullptr;
    void *found = nullptr;
    if (const Status status = db::initialDatabase(context, server, found); !status)
        korlib::forms::showError(status.message);
    return found;
}

extern "C" void kor_obtainFilePath(void *context, void *holder, char **path)
{
    if (path)
        *path = nullptr;
    if (!liveContext(context))
        return;
    // A cloud project's path is the folder that keeps its workspace files.
    const std::string projectFolder = korlib::cloud::projectFolderPath(context, holder);
    giveText(path, projectFolder.empty() ? db::holderFilePath(holder) : projectFolder);
}

extern "C" void kor_obtainSnapshotPath(void *context, void *object, std::uint32_t snapshotType, char **path)
{
    if (path)
        *path = nullptr;
    giveText(path, korlib::recents::snapshotPath(context, object, snapshotType));
}

extern "C" void kor_obtainRegKey(void *context, void *object, char **key)
{
    if (key)
        *key = nullptr;
    if (liveContext(context))
        giveText(key, db::holderRegistryKey(object));
}

// The tree lists no tablespaces of any system, so no object can stand for
// one here.
extern "C" void *kor_obtainTablespaceObjects(void *context, void *object)
{
    if (liveContext(context) && object)
        korlib::forms::showError("The objects of a tablespace cannot be listed: this connection's tree shows no "
                                 "tablespaces.");
    return nullptr;
}

extern "C" void kor_openAutoConnections(void *context)
{
    if (liveContext(context))
        db::openAutoConnections(context);
}

// The windows left open when the program last closed come back first, then
// each start-up item; every one reaches the program as a jump to open its
// window. The continue list is spent once asked for, in its file too: the
// windows add themselves again when they close next time, and a run that
// ends without them leaves nothing to reopen.
extern "C" void kor_openStartupForms(void *context)
{
    if (!liveContext(context))
        return;
    korlib::jumplists::openAll(korlib::jumplists::Continues, context);
    if (korlib::jumplists::count(korlib::jumplists::Continues, context) > 0) {
        korlib::jumplists::clear(korlib::jumplists::Continues, context);
        if (std::string error; !korlib::jumplists::save(korlib::jumplists::Continues, context, error))
            korlib::forms::showError("The list of windows to continue with could not be saved: %s", {error});
    }
    korlib::jumplists::openAll(korlib::jumplists::Startups, context);
}
