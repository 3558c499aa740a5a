/*
 * Runs SQL texts on database connections while one mutex-guarded registry records the borrowed and
 * idle sessions, the runs in progress and the result handles given out. Both run paths meet in
 * runWith, which marks the connection as running, executes the text and turns kept rows into a
 * dataset handle. A session goes from newly opened or idle to borrowed, and then back to idle or
 * closed. The registry's lock is not held while a connection opens or a text runs, so that a run
 * can be cancelled meanwhile. A session's own lock is taken before the registry's, never the other
 * way round.
 */
#include "SqlRuns.h"

#include "resultset/Datasets.h"
#include "tree/Sessions.h"
#include "store/ObjectTree.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>

namespace korlib::sqlruns {

using drivers::DriverConnection;
using drivers::Status;

namespace {

// Clean sessions kept per database at most; more are closed when given back.
constexpr std::size_t IdleSessionsPerDatabase = 4;

struct Session {
    void *server = nullptr;
    void *database = nullptr; // the catalog the session is in, or the server
    std::unique_ptr<DriverConnection> connection;
    std::mutex callLock; // one run at a time
};

struct Registry {
    std::mutex lock;
    // The handle a borrower holds is the Session's own address, and it is valid only while its
    // entry stands here.
    std::unordered_map<void *, std::shared_ptr<Session>> borrowed;
    std::map<void *, std::vector<std::shared_ptr<Session>>> idle;
    std::multimap<void *, DriverConnection *> running; // by server
    std::set<void *> results;                          // dataset handles
};

Registry &registry()
{
    static Registry made;
    return made;
}

// Gives the key under which idle sessions wait, so acquiring and releasing must agree on it.
void *databaseOf(void *object)
{
    if (void *catalog = tree::enclosing(object, tree::Enclosing::Catalog))
        return catalog;
    return dbtree::serverOf(object);
}

// Registers connection as running for server while it lives.
class RunningMark {
public:
    RunningMark(void *server, DriverConnection &connection)
    {
        std::lock_guard guard(registry().lock);
        // Several runs may share a server, so the mark keeps the iterator of its own entry;
        // multimap iterators stay valid while other entries come and go.
        m_at = registry().running.emplace(server, &connection);
    }
    ~RunningMark()
    {
        std::lock_guard guard(registry().lock);
        registry().running.erase(m_at);
    }
    RunningMark(const RunningMark &) = delete;
    RunningMark &operator=(const RunningMark &) = delete;

private:
    std::multimap<void *, DriverConnection *>::iterator m_at;
};

Status runWith(void *server, DriverConnection &connection, const RunRequest &request, void **result)
{
    drivers::QueryOptions options;
    options.initCommands = request.initCommands;
    options.kept = request.kept;
    drivers::QueryResult answer;
    {
        // The mark ends with this block, so a run that is over can no longer be cancelled while
        // its rows are registered.
        RunningMark mark(server, connection);
        answer = connection.run(request.sql, options);
    }
    if (!answer.status)
        return answer.status;
    // A caller that passed no result gets the status alone, and the rows are let go with answer.
    if (result && answer.store) {
        void *dataset = resultset::registerDataset(std::shared_ptr<resultset::ResultStore>(std::move(answer.store)));
        std::lock_guard guard(registry().lock);
        registry().results.insert(dataset);
        *result = dataset;
    }
    return answer.status;
}

std::shared_ptr<Session> borrowedSession(void *handle)
{
    // The shared pointer is copied under the lock, so the session outlives a releaseSession on
    // another thread while a run still uses it.
    std::lock_guard guard(registry().lock);
    const auto found = registry().borrowed.find(handle);
    return found == registry().borrowed.end() ? nullptr : found->second;
}

} // namespace

Status runOnObject(void *object, const RunRequest &request, void **result)
{
    if (result)
        *result = nullptr;
    void *server = dbtree::serverOf(object);
    if (!server)
        return Status::failure("The object belongs to no connection.");
    return dbtree::withDatabaseConnection(
        object, [&](DriverConnection &connection) { return runWith(server, connection, request, result); });
}

void *acquireSession(void *object, Status &status)
{
    status = Status::success();
    void *server = dbtree::serverOf(object);
    if (!server) {
        status = Status::failure("The object belongs to no connection.");
        return nullptr;
    }
    void *database = databaseOf(object);
    std::shared_ptr<Session> session;
    {
        std::lock_guard guard(registry().lock);
        auto &waiting = registry().idle[database];
        // The session given back last is taken first.
        if (!waiting.empty()) {
            session = std::move(waiting.back());
            waiting.pop_back();
        }
    }
    // Opened without the registry's lock: two threads that both find nothing idle each open a
    // session of their own.
    if (!session) {
        session = std::make_shared<Session>();
        session->server = server;
        session->database = database;
        session->connection = dbtree::openOwnConnection(object, status);
        if (!session->connection)
            return nullptr;
    }
    std::lock_guard guard(registry().lock);
    registry().borrowed.emplace(session.get(), session);
    return session.get();
}

void releaseSession(void *handle, bool dirty)
{
    std::shared_ptr<Session> session;
    {
        std::lock_guard guard(registry().lock);
        const auto found = registry().borrowed.find(handle);
        if (found == registry().borrowed.end())
            return;
        session = std::move(found->second);
        registry().borrowed.erase(found);
        auto &waiting = registry().idle[session->database];
        // With 4 sessions already idle, a clean fifth one falls through to the close below, just
        // as a dirty one does.
        if (!dirty && waiting.size() < IdleSessionsPerDatabase) {
            waiting.push_back(std::move(session));
            return;
        }
    }
    // A dirty session is closed outside the registry's lock.
    std::lock_guard call(session->callLock);
    // callLock is held by now, so a run still in progress on another thread has ended before the
    // connection closes.
    session->connection->close();
}

Status runOnSession(void *handle, const RunRequest &request, void **result)
{
    if (result)
        *result = nullptr;
    const std::shared_ptr<Session> session = borrowedSession(handle);
    if (!session)
        return Status::failure("The session is not borrowed.");
    std::lock_guard call(session->callLock);
    return runWith(session->server, *session->connection, request, result);
}

std::size_t idleSessionCount()
{
    std::lock_guard guard(registry().lock);
    std::size_t count = 0;
    for (const auto &[database, waiting] : registry().idle)
        count += waiting.size();
    return count;
}

void *datasetOfResult(void *result)
{
    std::lock_guard guard(registry().lock);
    return registry().results.count(result) ? result : nullptr;
}

void freeResult(void *result)
{
    {
        std::lock_guard guard(registry().lock);
        // The erase decides who releases the dataset: a second call with the same handle finds
        // nothing and returns.
        if (!registry().results.erase(result))
            return;
    }
    resultset::releaseDataset(result);
}

void stopRunsOf(void *object)
{
    void *server = dbtree::serverOf(object);
    if (!server)
        return;
    // Held through the cancels. A RunningMark needs this lock to go away, so runWith cannot return
    // and let go of a connection that is just being cancelled.
    std::lock_guard guard(registry().lock);
    const auto [first, last] = registry().running.equal_range(server);
    for (auto at = first; at != last; ++at)
        at->second->cancel();
}

} // namespace korlib::sqlruns
