// What the charts workspace tests share: the real libkor with a context
// whose documents folder holds the sample database, a notification centre
// that records every post, the error routine recorded, the program's own
// main-thread queue, and readers of objects and datasets.
#pragma once

#include "../common/KorFacadeTest.h"

#include "CCCallback.h"
#include "KorInterface.h"
#include "KorTestFixtures.h"
#include "RuntimeLibrary.h"
#include "ZelmoraThreadCenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace chartstest {

using namespace libkorInterface;

// Numbers of the object tree the tests read.
constexpr qint32 ContextLocalProject = 3;
constexpr qint32 ProjectConnections = 10;
constexpr qint32 ServerSchemas = 42;
constexpr qint32 SchemaTables = 15;
// The workspace's form object names its charts container.
constexpr qint32 FormCharts = 0;
// A data source's join-tree nodes and a node's join; a join's type.
constexpr qint32 DataSourceNodes = 45;
constexpr qint32 NodeJoin = 3;
constexpr qint32 JoinType = 3;
// A workspace connection's settings and their database file.
constexpr qint32 ServerSettings = 10;
constexpr qint32 SettingsDatabaseFile = 22;

// Loads a library of the program's folder, as the program does; nil when it
// cannot be loaded.
inline void *openFromProgramFolder(const char *name)
{
    const QByteArray path = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name)).toUtf8();
    return dlopen(path.constData(), RTLD_NOW | RTLD_GLOBAL);
}

struct Posted {
    std::string name;
    void *subject = nullptr;
    std::vector<unsigned char> info;
    std::thread::id thread;
};

struct Recorder {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> errors;
    std::vector<Posted> posts;
    // Called on the notifying thread as each post arrives, before it is kept;
    // set through Listening.
    std::mutex heardLock;
    std::function<void(const std::string &name, void *info)> heard;
};

inline Recorder &recorder()
{
    static Recorder made;
    return made;
}

// Hears each post on the notifying thread while it lives.
struct Listening {
    explicit Listening(std::function<void(const std::string &name, void *info)> heard)
    {
        std::lock_guard locker(recorder().heardLock);
        recorder().heard = std::move(heard);
    }
    ~Listening()
    {
        std::lock_guard locker(recorder().heardLock);
        recorder().heard = nullptr;
    }
    Listening(const Listening &) = delete;
    Listening &operator=(const Listening &) = delete;
};

inline void captureError(void *, std::intptr_t, const char *text)
{
    std::lock_guard locker(recorder().lock);
    recorder().errors.emplace_back(text ? text : "");
    recorder().changed.notify_all();
}

// Notifications whose information is a handle itself, not the address of a
// record: the object may be gone by the time the post arrives, so only the
// handle's value is kept.
inline bool carriesAHandle(const std::string &notification)
{
    return notification == "ChartsUIResponseRequired" || notification == "ChartsObjectListFetched" ||
           notification == "ChartsObjectRelationFetched";
}

// The records the workspace posts: 12 bytes of undo information, the
// dataset of an ended operation, an object handle and its kind.
inline void capturePost(void *, void *, const char *, const char *name, void *subject, void *info, void *)
{
    const std::string notification = name ? name : "";
    {
        std::lock_guard heardLocker(recorder().heardLock);
        if (recorder().heard)
            recorder().heard(notification, info);
    }
    std::size_t size = 0;
    if (info && !carriesAHandle(notification)) {
        if (notification == "UndoInfoChanged" || notification.rfind("ChartsObject", 0) == 0)
            size = 12;
        else if (notification == "ChartsDataSourceEndOperation")
            size = 8;
        else if (notification == "ChartsUIResponseCompleted")
            size = 16;
    }
    std::lock_guard locker(recorder().lock);
    Posted posted{notification, subject, {}, std::this_thread::get_id()};
    posted.info.assign(static_cast<unsigned char *>(info), static_cast<unsigned char *>(info) + size);
    // Grants arrive as a string vector that lives only during the post:
    // kept as its texts, one a line.
    if (notification == "ObjectPrivilegesFetched" && info) {
        std::string lines;
        for (std::int32_t i = 0; i < kor::stringVectorCount(info); ++i)
            lines += std::string(kor::stringVectorItem(info, i)) + "\n";
        posted.info.assign(lines.begin(), lines.end());
    }
    // The pipeline designer's numbers and records, kept as text:
    // "<number>", "<stage> <message>" or "<from>><to>".
    if (notification.rfind("CMAggregationPipelineForm", 0) == 0) {
        std::string text;
        if (notification == "CMAggregationPipelineFormPreviewStageCompleted" && info) {
            const auto *message = *reinterpret_cast<const char *const *>(static_cast<char *>(info) + 8);
            text = std::to_string(*static_cast<std::int32_t *>(info)) + " " + (message ? message : "");
        } else if (notification == "CMAggregationPipelineFormStageOrderChanged" && info) {
            text = std::to_string(static_cast<std::int32_t *>(info)[0]) + ">" +
                   std::to_string(static_cast<std::int32_t *>(info)[1]);
        } else {
            text = std::to_string(std::int32_t(reinterpret_cast<std::intptr_t>(info)));
        }
        posted.info.assign(text.begin(), text.end());
    }
    // A question's information is the handle of its response object, the
    // list's the object to select, a relation's its node.
    if (carriesAHandle(notification))
        posted.info.assign(reinterpret_cast<unsigned char *>(&info), reinterpret_cast<unsigned char *>(&info) + sizeof info);
    recorder().posts.push_back(std::move(posted));
    recorder().changed.notify_all();
}

inline const KorTestFixtures &fixtures()
{
    auto get = reinterpret_cast<KorTestFixturesFunction>(dlsym(LibkorHandle(), KOR_TEST_FIXTURES_SYMBOL));
    return *get();
}

// Waits on changed under locker until done answers true or limit has
// passed, serving the main thread meanwhile as the program's event loop
// does: what libkor queued for it (a fetched chart's result, a workspace
// taken apart) runs here, on the test's main thread, between the waits.
template <class Done>
bool waitServingMainThread(std::unique_lock<std::mutex> &locker, std::condition_variable &changed,
                           std::chrono::milliseconds limit, Done done)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (changed.wait_for(locker, std::chrono::milliseconds(10), done))
            return true;
        if (clock.elapsed() >= limit.count())
            return false;
        locker.unlock();
        QCoreApplication::processEvents();
        locker.lock();
    }
}

// Runs what libkor queued for the main thread so far.
inline void serveMainThread() { QCoreApplication::processEvents(); }

template <class T> T infoAt(const Posted &posted, std::size_t offset)
{
    T value{};
    if (posted.info.size() >= offset + sizeof(T))
        std::memcpy(&value, posted.info.data() + offset, sizeof(T));
    return value;
}

using Rows = std::vector<std::vector<std::string>>;

class ChartsWorkspaceTest : public ztest::KorFacadeTest {
protected:

    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        ASSERT_TRUE(documents.isValid());
        {
            std::lock_guard locker(recorder().lock);
            recorder().errors.clear();
            recorder().posts.clear();
        }
        // The program hands libkor's main-thread work to its thread centre,
        // which runs it from the event loop; the tests do the same, so that
        // what belongs to the main thread never runs on the data thread.
        ThreadCenter = new TZelmoraThreadCenter;
        kor::registerCallbacks(nullptr, captureError, nullptr, nullptr, nullptr, nullptr, &CCCallBackQueueInMainThread,
                               &CCCallBackRunInMainThreadBlocking, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        fetcher.FCCHandle = facade.FCCHandle;
        ASSERT_TRUE(facade.setDocumentsFolder(documents.path()));
        center = kor::notificationCenterCreate(facade.FCCHandle, capturePost);
        for (const char *name :
             {"ChartsChanged", "UndoInfoChanged", "ChartsObjectAdded", "ChartsObjectDeleted", "ChartsObjectClosed",
              "ChartsObjectNameChanged", "ChartsObjectNewContentUpdated", "ChartsObjectUndoContentUpdated",
              "ChartsObjectListFetched", "ChartsDataSourceBeginOperation", "ChartsDataSourceEndOperation",
              "ChartsFieldSortTypeChanged", "SchemaObjectListFetched", "ServerObjectListFetched"})
            kor::notificationCenterAddObserver(center, this, this, "On", name, nullptr, nullptr);
    }

    void TearDown() override
    {
        for (void *service : services) {
            facade.closeFormService(service);
            facade.deleteFormService(service);
        }
        serveMainThread();
        kor::notificationCenterDestroy(center);
        kor::contextDestroy(facade.FCCHandle);
        serveMainThread();
        delete std::exchange(ThreadCenter, nullptr);
        kor::registerCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr);
    }

    // ---- Services and files
    void *newService()
    {
        void *service = facade.createFormService(FormTypeChartsWorkspace);
        facade.setFormServiceUsingHolder(service, localProject());
        facade.openFormService(service);
        services.push_back(service);
        return service;
    }
    bool openFile(void *service, const QString &path)
    {
        facade.designFormPrepareExternalFileSource(service, path, localProject());
        return facade.designFormFetch(service);
    }
    void *chartsOf(void *service) { return readObject(facade.obtainFormServiceCMFormRef(service), FormCharts); }
    QString samplePath() const { return documents.filePath(QStringLiteral("Zelmora Plotforge/Zelmora Sample.db")); }
    void *localProject() { return readObject(facade.getZelmoraContext(), ContextLocalProject); }
    void *sampleServer()
    {
        const std::vector<void *> servers = list(localProject(), ProjectConnections);
        return servers.empty() ? nullptr : servers.front();
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // ---- What libkor posts and shows
    bool waitFor(const std::function<bool(const std::vector<Posted> &)> &done)
    {
        bool heard = false;
        {
            std::unique_lock locker(recorder().lock);
            heard = waitServingMainThread(locker, recorder().changed, std::chrono::seconds(20),
                                          [&] { return done(recorder().posts); });
        }
        // The program hears a post on the main thread, after what libkor
        // queued there before it (a fetched result reaching its diagram).
        serveMainThread();
        return heard;
    }
    bool waitForPost(const std::string &name, void *subject)
    {
        return waitFor([&](const std::vector<Posted> &posts) {
            return std::any_of(posts.begin(), posts.end(),
                               [&](const Posted &p) { return p.name == name && p.subject == subject; });
        });
    }
    void forgetPosts()
    {
        std::lock_guard locker(recorder().lock);
        recorder().posts.clear();
    }
    std::vector<Posted> posts()
    {
        std::lock_guard locker(recorder().lock);
        return recorder().posts;
    }
    std::vector<std::string> errors()
    {
        std::lock_guard locker(recorder().lock);
        return recorder().errors;
    }
    void forgetErrors()
    {
        std::lock_guard locker(recorder().lock);
        recorder().errors.clear();
    }
    // Waits until the notifications of everything done so far are out: an
    // edit's last one is its undo information.
    void settle(void *service)
    {
        facade.chartsWorkspaceFormUpdatedFieldSortType(service);
        waitForPost("ChartsFieldSortTypeChanged", chartsOf(service));
    }

    // ---- Data
    // Appends the ticked condition "field criterion value" (a text) to a
    // filter list, as the filter editor writes it; nil when none was made.
    void *appendCondition(void *filters, const std::string &field, TCMFilterCriteria criterion,
                          const std::string &value)
    {
        void *accessor = facade.beginReadWriteAccess(filters);
        void *filter = kor::objectInsertNewObject(facade.FCCHandle, accessor, 0, Filter, 0);
        facade.endAccess(accessor);
        if (!filter)
            return nullptr;
        writeString(filter, FilterPropertyFieldName, field);
        writeInt(filter, FilterPropertyCriteria, criterion);
        writeInt(filter, FilterPropertyValueType, fvtString);
        writeBool(filter, FilterPropertyEnable, true);
        writeString(filter, FilterPropertyValue1, value);
        return filter;
    }
    // Saves one of the data source's criteria lists as its editor does after
    // an edit, then applies the data source's waiting edits as the header's
    // Apply does: the rows are read again once.
    void saveAndApply(void *service, void *dataSource, void (TCCZelmora::*save)(void *, void *))
    {
        (facade.*save)(service, dataSource);
        EXPECT_TRUE(facade.chartsWorkspaceFormApplyChanges(service, dataSource));
    }
    // Refreshes the data source and answers the dataset of its end (nil
    // when the run failed).
    void *refreshed(void *service, void *dataSource)
    {
        forgetPosts();
        EXPECT_TRUE(facade.chartsWorkspaceFormRefreshData(service, dataSource));
        return lastRunOnceQuiet(dataSource);
    }
    // Waits for the data source's runs to end and to stay ended for a moment
    // and answers the dataset of the last end (nil when it failed); runs
    // gives how many ended since the posts were last forgotten.
    void *lastRunOnceQuiet(void *dataSource, std::ptrdiff_t *runs = nullptr)
    {
        // Runs queued before the last (a committed custom field reruns the
        // data source) end first: the last end is the last run's.
        const auto ends = [&](const std::vector<Posted> &all) {
            return std::count_if(all.begin(), all.end(), [&](const Posted &p) {
                return p.name == "ChartsDataSourceEndOperation" && p.subject == dataSource;
            });
        };
        EXPECT_TRUE(waitFor([&](const std::vector<Posted> &all) { return ends(all) > 0; }));
        for (std::ptrdiff_t seen = ends(posts());;) {
            std::unique_lock locker(recorder().lock);
            if (!waitServingMainThread(locker, recorder().changed, std::chrono::milliseconds(300),
                                       [&] { return ends(recorder().posts) > seen; }))
                break;
            seen = ends(recorder().posts);
        }
        if (runs)
            *runs = ends(posts());
        void *last = nullptr;
        for (const Posted &post : posts()) {
            if (post.name == "ChartsDataSourceEndOperation" && post.subject == dataSource)
                last = infoAt<void *>(post, 0);
        }
        return last;
    }
    std::vector<std::string> columns(void *dataset)
    {
        std::vector<std::string> names;
        const std::int32_t count = kor::obtainNumberOfColumns(facade.FCCHandle, dataset);
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int64_t length = kor::obtainFieldDisplayNameAtIndex(facade.FCCHandle, dataset, i, nullptr);
            std::string name(std::size_t(std::max<std::int64_t>(length, 0)), '\0');
            if (length > 0)
                kor::obtainFieldDisplayNameAtIndex(facade.FCCHandle, dataset, i, name.data());
            names.push_back(name);
        }
        return names;
    }
    Rows rows(void *dataset)
    {
        Rows result;
        const std::int32_t count = kor::obtainNumberOfRows(facade.FCCHandle, dataset);
        const std::int32_t width = kor::obtainNumberOfColumns(facade.FCCHandle, dataset);
        for (std::int32_t row = 0; row < count; ++row) {
            std::vector<std::string> cells;
            for (std::int32_t column = 0; column < width; ++column) {
                if (kor::obtainDataIsNull(facade.FCCHandle, dataset, column, row)) {
                    cells.emplace_back("<null>");
                    continue;
                }
                const char *data = nullptr;
                std::int64_t size = 0;
                kor::obtainRawData(facade.FCCHandle, dataset, column, row, &data, &size);
                cells.emplace_back(data ? std::string(data, std::size_t(size)) : std::string());
            }
            result.push_back(std::move(cells));
        }
        return result;
    }
    // The values of one column, by name.
    std::vector<std::string> column(void *dataset, const std::string &name)
    {
        const std::vector<std::string> names = columns(dataset);
        const auto at = std::find(names.begin(), names.end(), name);
        std::vector<std::string> values;
        if (at == names.end())
            return values;
        for (const auto &row : rows(dataset))
            values.push_back(row[std::size_t(at - names.begin())]);
        return values;
    }
    // The rows of hand-written SQL on the sample database.
    Rows handRows(const std::string &sql)
    {
        char *error = nullptr;
        void *dataset = fixtures().openSqliteQuery(samplePath().toUtf8().constData(), sql.c_str(), &error);
        EXPECT_NE(dataset, nullptr) << (error ? error : "");
        kor::stringFree(error);
        if (!dataset)
            return {};
        Rows result = rows(dataset);
        fixtures().freeResultSet(dataset);
        return result;
    }
    static Rows sorted(Rows rows)
    {
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // A data source over a query of the sample database.
    void *queryDataSource(void *service, const QString &name, const QString &sql)
    {
        void *dataSource = nullptr;
        void *diagram = nullptr;
        EXPECT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, name, {sampleServer()}, dataSource,
                                                                          diagram));
        EXPECT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, dataSource, sampleServer(),
                                                                   QStringLiteral("Q"), sql));
        return dataSource;
    }
    // The field of the data source with that full display name ("Q.d").
    void *dataSourceField(void *service, void *dataSource, const QString &fullName)
    {
        QList<void *> fields;
        facade.chartsWorkspaceFormFetchDataSourceFields(service, dataSource, ChartsFieldSortTypeDefault, fields);
        for (void *candidate : fields) {
            if (facade.chartsWorkspaceFormObtainChartFieldFullDisplayName(service, dataSource, candidate) == fullName)
                return candidate;
        }
        return nullptr;
    }
    // The sample database's tables, listed from its catalogue.
    void *sampleTable(const std::string &name)
    {
        if (tables.empty()) {
            EXPECT_TRUE(fetcher.fetchServerChildren(sampleServer()));
            EXPECT_TRUE(waitForPost("ServerObjectListFetched", sampleServer()));
            void *schema = nullptr;
            for (void *item : list(sampleServer(), ServerSchemas)) {
                if (objectName(item) == "main")
                    schema = item;
            }
            EXPECT_NE(schema, nullptr);
            EXPECT_TRUE(fetcher.fetchTables(schema, true));
            EXPECT_TRUE(waitForPost("SchemaObjectListFetched", schema));
            tables = list(schema, SchemaTables);
        }
        for (void *table : tables) {
            if (objectName(table) == name)
                return table;
        }
        return nullptr;
    }
    std::string objectName(void *object) { return readString(object, 0); }
    std::vector<std::string> objectNames(const std::vector<void *> &objects)
    {
        std::vector<std::string> made;
        for (void *object : objects)
            made.push_back(objectName(object));
        return made;
    }
    void *named(const std::vector<void *> &objects, const std::string &name)
    {
        const auto found = std::find_if(objects.begin(), objects.end(),
                                        [&](void *object) { return objectName(object) == name; });
        return found == objects.end() ? nullptr : *found;
    }
    // The tables of a schema, listed from the server's catalogue.
    std::vector<void *> fetchedTables(void *schema, qint32 tablesProperty)
    {
        forgetPosts();
        EXPECT_TRUE(fetcher.fetchTables(schema, true));
        EXPECT_TRUE(waitForPost("SchemaObjectListFetched", schema)) << errorsText();
        return list(schema, tablesProperty);
    }
    // The texts of a list-of-strings property.
    std::vector<std::string> readTexts(void *object, qint32 property)
    {
        std::vector<std::string> values;
        void *accessor = facade.beginReadAccess(object);
        const std::int32_t count = kor::objectReadListCount(accessor, property);
        for (std::int32_t i = 0; i < count; ++i) {
            char *text = nullptr;
            kor::objectReadString(accessor, property, i, &text);
            values.emplace_back(text ? text : "");
            kor::stringFree(text);
        }
        facade.endAccess(accessor);
        return values;
    }
    std::string errorsText()
    {
        std::string joined;
        for (const std::string &error : errors())
            joined += error + "\n";
        return joined;
    }

    // ---- Connections
    // A connection of the local project to the SQLite file at path, with its
    // catalogue listed: the connection and its schema "main" (nil when the
    // listing failed).
    std::pair<void *, void *> sqliteConnection(const std::string &name, const std::string &path)
    {
        void *made = newConnection(ccSQLITE, name);
        if (!made)
            return {nullptr, nullptr};
        writeString(readObject(made, ServerSettings), SettingsDatabaseFile, path);
        forgetPosts();
        EXPECT_TRUE(fetcher.fetchServerChildren(made));
        EXPECT_TRUE(waitForPost("ServerObjectListFetched", made));
        return {made, named(list(made, ServerSchemas), "main")};
    }
    // A new SQLite connection kept in the workspace, to the file at path
    // (nil when none could be made).
    void *workspaceSqliteConnection(void *service, const std::string &path)
    {
        void *server = nullptr;
        facade.chartsWorkspaceFormPrepareImportServer(service, ccSQLITE, 0, server);
        if (!server)
            return nullptr;
        writeString(readObject(server, ServerSettings), SettingsDatabaseFile, path);
        EXPECT_TRUE(facade.chartsWorkspaceFormValidateAndAssignImportServerUUID(service, nullptr, server));
        return server;
    }
    // A connection of the local project to the MongoDB stand-in on port,
    // with its databases listed; nil when it could not be made.
    void *mongoConnection(int port)
    {
        constexpr qint32 MongoHostname = 29;
        constexpr qint32 MongoPort = 31;
        void *made = newConnection(ccMONGODB, "stand-in");
        if (!made)
            return nullptr;
        void *settings = readObject(made, ServerSettings);
        writeString(settings, MongoHostname, "127.0.0.1");
        void *accessor = facade.beginReadWriteAccess(settings);
        kor::objectWriteUInt(accessor, MongoPort, std::uint32_t(port), -1);
        facade.endAccess(accessor);
        forgetPosts();
        EXPECT_TRUE(fetcher.fetchServerChildren(made));
        EXPECT_TRUE(waitForPost("ServerObjectListFetched", made)) << errorsText();
        return made;
    }
    // A connection of the local project, named, with its settings untouched.
    void *newConnection(TCCConnType connType, const std::string &name)
    {
        constexpr qint32 Name = 0;
        constexpr qint32 DisplayName = 2;
        void *project = localProject();
        void *made = kor::newServer(facade.FCCHandle, project, connType);
        if (!made)
            return nullptr;
        void *accessor = facade.beginReadWriteAccess(project);
        kor::objectInsertObject(accessor, ProjectConnections, made, -1);
        facade.endAccess(accessor);
        writeString(made, Name, name);
        writeString(made, DisplayName, name);
        return made;
    }
    // A connection of the local project to a test server, saved as the
    // program saves one. `numbers` says where the system keeps its
    // connection type and its host, port, user, password and initial
    // database settings (initialDatabase -1: the system has none).
    template <class Numbers, class Server>
    void *serverConnection(const Numbers &numbers, const Server &server, const std::string &name,
                           const std::string &password)
    {
        void *made = newConnection(numbers.connType, name);
        if (!made)
            return nullptr;
        void *settings = readObject(made, ServerSettings);
        if (!settings)
            return nullptr;
        writeString(settings, numbers.host, server.host);
        void *accessor = facade.beginReadWriteAccess(settings);
        kor::objectWriteUInt(accessor, numbers.port, std::uint32_t(server.port), -1);
        facade.endAccess(accessor);
        writeString(settings, numbers.user, server.user);
        writeString(settings, numbers.password, password);
        if (numbers.initialDatabase >= 0)
            writeString(settings, numbers.initialDatabase, server.database);
        return made;
    }

    QTemporaryDir documents;
    void *center = nullptr;
    std::vector<void *> services;
    std::vector<void *> tables;
};

// A database system a test runs on: the sample SQLite file or a test server,
// with the numbers of its connection's settings.
struct TestSystem {
    const char *name;
    const char *kind; // of the ZELMORA_TEST_<kind>_* variables; nullptr for the sample file
    TCCConnType connType;
    qint32 host, port, user, password, initialDatabase; // settings; -1 for none
};

inline const TestSystem SqliteSystem{"SQLite", nullptr, ccSQLITE, -1, -1, -1, -1, -1};
inline const TestSystem PostgreSqlSystem{"PostgreSQL", "PG", ccPGSQL, 18, 19, 21, 22, 26};
inline const TestSystem MariaDbSystem{"MariaDB", "MARIADB", ccMARIADB, 18, 19, 20, 21, -1};

// A workspace test run once on each system it is instantiated with; each
// run is named after its system.
class ChartsWorkspaceSystemTest : public ChartsWorkspaceTest, public ::testing::WithParamInterface<TestSystem> {
public:
    static std::string RunName(const ::testing::TestParamInfo<TestSystem> &info) { return info.param.name; }
};

} // namespace chartstest
