#include "Sessions.h"

#include "LocalProject.h"
#include "TreeKinds.h"
#include "TreeObjects.h"
#include "drivers/DriverRegistry.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>

namespace korlib::dbtree {

using namespace libkorInterface;
using drivers::Status;

namespace {

struct Session {
    std::mutex callLock; // held while a thread works with the connection
    std::unique_ptr<drivers::DriverConnection> connection;
    int uses = 0;
};

struct Entry {
    std::weak_ptr<KorObject> object; // empty for an object no list holds
    std::shared_ptr<Session> session;
};

struct Registry {
    std::mutex lock;
    std::map<const void *, Entry> sessions;
};

Registry &registry()
{
    static Registry *const made = new Registry; // outlives objects going at unload
    return *made;
}

// The session of a live connection object (made on first ask), or nullptr.
// Sessions of objects that have gone are dropped on the way, closing their
// connections outside the registry's lock.
std::shared_ptr<Session> sessionOf(void *server, bool make = true)
{
    KorObject *object = liveObject(server);
    if (!object || !kinds::isServer(object->type()))
        return nullptr;
    std::weak_ptr<KorObject> weak = object->weak_from_this();
    std::vector<std::shared_ptr<Session>> gone;
    std::shared_ptr<Session> found;
    {
        Registry &made = registry();
        std::lock_guard locker(made.lock);
        for (auto it = made.sessions.begin(); it != made.sessions.end();) {
            if (it->second.object.expired() && it->first != server) {
                gone.push_back(std::move(it->second.session));
                it = made.sessions.erase(it);
            } else {
                ++it;
            }
        }
        auto it = made.sessions.find(server);
        // An address taken over by a new object starts a new session.
        if (it != made.sessions.end() && it->second.object.expired() && !weak.expired()) {
            gone.push_back(std::move(it->second.session));
            made.sessions.erase(it);
            it = made.sessions.end();
        }
        if (it != made.sessions.end())
            found = it->second.session;
        else if (make)
            found = made.sessions.emplace(server, Entry{weak, std::make_shared<Session>()}).first->second.session;
    }
    return found;
}

// The settings a connection object holds.
drivers::ConnectionSettings settingsOf(KorObject &server)
{
    drivers::ConnectionSettings settings;
    settings.connType = connTypeOfServerType(server.type());
    std::shared_lock locker(ObjectStore::instance().lock());
    KorObject *held = static_cast<KorObject *>(handleOf(server, ServerProp::Settings));
    if (!held)
        return settings;
    settings.database = textOf(*held, SettingsProp::DatabaseFile);
    settings.user = textOf(*held, SettingsProp::Username);
    if (ObjectElements *attached = listOf(*held, SettingsProp::AttachedDbList)) {
        for (const std::shared_ptr<KorObject> &entry : *attached)
            settings.attachments.push_back({textOf(*entry, servers::AttachedDbEntryProp::Name),
                                            textOf(*entry, servers::AttachedDbEntryProp::Path)});
    }
    return settings;
}

// SQLite numbers its versions as major * 1000000 + minor * 1000 + patch;
// the program's number is major * 10000 + minor * 100 + patch.
std::int32_t sqliteVersion()
{
    const int number = sqlite3_libversion_number();
    return (number / 1000000) * 10000 + (number / 1000 % 1000) * 100 + number % 1000;
}

Status openLocked(KorObject &server, Session &session)
{
    if (session.connection)
        return Status::success();
    prepareEmbeddedDefault(&server);
    Status status;
    const drivers::ConnectionSettings settings = settingsOf(server);
    session.connection = drivers::DriverRegistry::open(settings, status);
    if (!session.connection)
        return status.ok ? Status::failure("The connection could not be opened.") : status;
    if (settings.connType == ccSQLITE) {
        ConnectionFacts facts{std::uint32_t(ccSQLITE), 0, sqliteVersion()};
        std::unique_lock locker(ObjectStore::instance().lock());
        server.setConnectionFacts(facts);
        setText(server, ServerProp::ServerVersionStr, sqlite3_libversion());
    }
    return Status::success();
}

} // namespace

Status openServer(void *server)
{
    const std::shared_ptr<Session> session = sessionOf(server);
    if (!session)
        return Status::failure("This object is not a connection.");
    std::lock_guard locker(session->callLock);
    KorObject *object = liveObject(server);
    if (!object)
        return Status::failure("The connection no longer exists.");
    return openLocked(*object, *session);
}

bool closeServer(void *server)
{
    const std::shared_ptr<Session> session = sessionOf(server, false);
    if (!session)
        return liveObject(server) && kinds::isServer(liveObject(server)->type());
    std::unique_ptr<drivers::DriverConnection> closing;
    {
        std::lock_guard locker(session->callLock);
        closing = std::move(session->connection);
    }
    if (closing)
        closing->close();
    return true;
}

bool isServerOpen(void *server)
{
    const std::shared_ptr<Session> session = sessionOf(server, false);
    if (!session)
        return false;
    std::lock_guard locker(session->callLock);
    return session->connection != nullptr;
}

Status withConnection(void *server, const std::function<Status(drivers::DriverConnection &)> &work)
{
    const std::shared_ptr<Session> session = sessionOf(server);
    if (!session)
        return Status::failure("The object belongs to no connection.");
    std::lock_guard locker(session->callLock);
    KorObject *object = liveObject(server);
    if (!object)
        return Status::failure("The connection no longer exists.");
    Status status = openLocked(*object, *session);
    if (!status)
        return status;
    return work(*session->connection);
}

void beginUse(void *server)
{
    if (const std::shared_ptr<Session> session = sessionOf(server)) {
        std::lock_guard locker(session->callLock);
        ++session->uses;
    }
}

void endUse(void *server)
{
    if (const std::shared_ptr<Session> session = sessionOf(server, false)) {
        std::lock_guard locker(session->callLock);
        if (session->uses > 0)
            --session->uses;
    }
}

void *serverOf(const void *object) { return tree::enclosing(object, tree::Enclosing::Server); }

} // namespace korlib::dbtree
