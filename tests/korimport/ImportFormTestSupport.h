// What the import form tests share: an import form service working under a
// schema of SQLite, PostgreSQL or MariaDB, its object graph read by the
// property numbers of the import, source files written by the test, and the
// rows of a target table read back beside the service.
#pragma once

#include "../kor/ChartsWorkspaceTestSupport.h"
#include "KorImportProperties.h"
#include "../kor/SqlDialectTestSupport.h"

#include <QDir>

#include <xlsxwriter.h>

#include <cstring>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace importtest {

// A workbook of text cells: each sheet by name with its rows.
using SheetRows = std::vector<std::vector<std::string>>;
// Sheet, row and column follow the order of the vectors, so rows[0][0] of the first pair lands in
// A1 of the first sheet. Rows may differ in length.
inline bool writeTextWorkbook(const QString &path, const std::vector<std::pair<std::string, SheetRows>> &sheets)
{
    lxw_workbook *book = workbook_new(path.toUtf8().constData());
    for (const auto &[name, rows] : sheets) {
        lxw_worksheet *sheet = workbook_add_worksheet(book, name.c_str());
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), rows[r][c].c_str(), nullptr);
    }
    // libxlsxwriter writes the file only here and frees the workbook with its sheets, so a path
    // that cannot be written shows up as false at this point, and neither pointer may be used
    // afterwards.
    return workbook_close(book) == LXW_NO_ERROR;
}

using namespace chartstest;
using namespace korimport;
using sqldialect_test::ServerKind;

// What differs between the target systems, so that one fixture serves them all. A number of -1
// marks a property the system does not have; targetSchema and query branch on kind before they use
// the fields that apply only to a server.
struct System {
    const char *name;
    const char *kind; // of the test server's variables; nil for SQLite
    ServerKind client;
    TCCConnType connType;
    qint32 host, port, user, password, initialDatabase; // settings
    // Catalog_UNKNOWN means that the database listed under the server is itself the schema. With
    // another value targetSchema goes one level further down, through catalogSchemas.
    TCMObjectType catalogType;
    qint32 serverChildren, catalogSchemas;
    // Put around identifiers by quoted(): a backquote for MariaDB, a double quote for the other
    // two.
    char quote;
};

// Property number in the server settings under which targetSchema writes the path of the database
// file.
constexpr qint32 SqliteDatabaseFile = 22;

// The client kind is only a filler here: query() opens the file itself when kind is nil and never
// reaches runClient.
inline const System Sqlite{"SQLite", nullptr, ServerKind::Postgres, ccSQLITE, -1, -1, -1, -1, -1, Catalog_UNKNOWN,
                           ServerSchemas, -1, '"'};
// The one system with a level between database and schema: its databases are list 45 of the
// server, and the schemas are list 3 of a database.
inline const System Postgres{"PostgreSQL", "PG", ServerKind::Postgres, ccPGSQL, 18, 19, 21, 22, 26, Catalog_PGSQL,
                             45, 3, '"'};
inline const System MariaDb{"MariaDB", "MARIADB", ServerKind::MariaDb, ccMARIADB, 18, 19, 20, 21, -1,
                            Catalog_UNKNOWN, 43, -1, '`'};

// The import's own notifications with their texts, kept apart from the
// workspace recorder.
struct ImportPost {
    std::string name;
    void *subject = nullptr;
    std::string text; // an error message's
};
// Held for each read or change of importPosts, since a post may arrive on another thread while a
// test is reading.
inline std::mutex importPostsLock;
// Outlives a single test, so SetUp empties it before the observers are added.
inline std::vector<ImportPost> importPosts;

// Copies name and text into strings of its own, so a post stays readable after the sender's
// buffers are gone. A missing name is kept as an empty one.
inline void captureImportPost(void *, void *, const char *, const char *name, void *subject, void *info, void *)
{
    ImportPost post{name ? name : "", subject, {}};
    // Only under this name is info read as a C string; for the other posts it is left untouched.
    if (post.name == "CSImportFormErrorMessagePopup" && info)
        post.text = static_cast<const char *>(info);
    std::lock_guard locker(importPostsLock);
    importPosts.push_back(std::move(post));
}

// Drives an import the way a test needs it: startImport reaches the schema and opens a service,
// addSource and prepareAll fill the object graph, and the test then starts flow. Results are read
// through the graph, through the recorded posts, and through query(), which looks at the target
// without going through the service.
class ImportFormTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for before going on with a half-built workspace.
        ChartsWorkspaceTest::SetUp();
        if (HasFatalFailure())
            return;
        // targetSchema waits for the first of these on PostgreSQL, where the schemas are fetched
        // in a second step.
        for (const char *name : {"CatalogObjectListFetched", "TableObjectListFetched"})
            kor::notificationCenterAddObserver(center, this, this, "On", name, nullptr, nullptr);
        forgetImportPosts();
        importCenter = kor::notificationCenterCreate(facade.FCCHandle, captureImportPost);
        for (const char *name : {"CSImportFormErrorMessagePopup", "CSImportFormStarted", "CSImportFormCompleted"})
            kor::notificationCenterAddObserver(importCenter, this, this, "On", name, nullptr, nullptr);
    }
    void TearDown() override
    {
        kor::notificationCenterDestroy(importCenter);
        ChartsWorkspaceTest::TearDown();
    }
    static void forgetImportPosts()
    {
        std::lock_guard locker(importPostsLock);
        importPosts.clear();
    }
    // Returns a copy, so callers can walk it without the lock. The list itself is not emptied;
    // forgetImportPosts does that.
    static std::vector<ImportPost> takenImportPosts()
    {
        std::lock_guard locker(importPostsLock);
        return importPosts;
    }
    // Polls up to 2000 times at 10 ms, about 20 seconds, then gives up with false. A post recorded
    // since the last forgetImportPosts satisfies it at once, whatever its subject, so clear the
    // list before the step to be waited for.
    bool waitForImportPost(const std::string &name)
    {
        for (int i = 0; i < 2000; ++i) {
            const auto posts = takenImportPosts();
            if (std::any_of(posts.begin(), posts.end(), [&](const ImportPost &p) { return p.name == name; }))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Starts an import service under the schema of system (SQLite when nil);
    // false when the schema cannot be reached.
    bool startImport(const System &system)
    {
        // Set first because targetSchema, databasePath's callers and query read it. Only the
        // pointer is kept, so system must outlive the test, as the constants above do.
        target = &system;
        if (system.kind) {
            const auto found = kordrivers_test::testServer(system.kind);
            if (!found)
                return false;
            server = *found;
        } else {
            // Creates an empty file, which SQLite takes as a new, empty database. The temporary
            // QFile closes it at the end of the statement.
            QFile(QString::fromStdString(databasePath())).open(QIODevice::WriteOnly);
        }
        schema = targetSchema();
        return schema && openService();
    }
    // A new import service under the schema, in place of the one before.
    bool openService()
    {
        // Can be called again within a test: schema stays, while service, form, import, progress
        // and flow are all replaced. Pointers read from the earlier graph belong to the earlier
        // service.
        service = facade.createFormService(FormTypeImport);
        if (!service)
            return false;
        // The schema is handed over before the service is opened, and the form's objects are read
        // only after that.
        facade.setFormServiceUsingHolder(service, schema);
        facade.openFormService(service);
        services.push_back(service);
        form = facade.obtainFormServiceCMFormRef(service);
        import = readObject(form, FormProp::Import);
        progress = readObject(form, FormProp::ProgressInfo);
        flow = facade.importFormObtainFlowControllerCSRef(service);
        return import && progress && flow;
    }

    std::string databasePath() const { return documents.filePath(QStringLiteral("import.db")).toStdString(); }

    // Walks from a new connection down to the schema the import writes into: server, database and,
    // for PostgreSQL, the schema "public". Nil when the connection or the named object is not
    // found.
    void *targetSchema()
    {
        void *connection = nullptr;
        if (target->kind) {
            connection = serverConnection(*target, *server, "imp", server->password);
        } else {
            connection = newConnection(ccSQLITE, "imp");
            writeString(readObject(connection, ServerSettings), SqliteDatabaseFile, databasePath());
        }
        if (!connection)
            return nullptr;
        // Earlier posts are dropped so that the wait below can be met only by the fetch started
        // here.
        forgetPosts();
        EXPECT_TRUE(fetcher.fetchServerChildren(connection));
        EXPECT_TRUE(waitForPost("ServerObjectListFetched", connection)) << errorsText();
        // SQLite itself calls the database a connection was opened on "main"; a server lists it
        // under the configured name.
        void *found = named(list(connection, target->serverChildren), target->kind ? server->database : "main");
        if (target->catalogType != Catalog_UNKNOWN && found) {
            EXPECT_TRUE(fetcher.fetchCatalogChildren(found));
            EXPECT_TRUE(waitForPost("CatalogObjectListFetched", found)) << errorsText();
            found = named(list(found, target->catalogSchemas), "public");
        }
        return found;
    }

    // ---- Files
    QString writeSource(const QString &name, const QByteArray &bytes)
    {
        const QString path = documents.filePath(name);
        writeFile(path, bytes);
        return path;
    }
    // A refused file is a non-fatal failure with the import's messages attached, and source then
    // keeps its initial nil unless the call set it. Tests that go on to use the source check for
    // nil.
    void *addSource(const QString &path, void *after = nullptr)
    {
        void *source = nullptr;
        EXPECT_TRUE(facade.importFormInsertSourceWithTableMapping(service, after, path, source)) << popupText();
        return source;
    }

    // ---- The object graph
    std::vector<void *> sources() { return list(import, ImportProp::ImportSources); }
    std::vector<void *> mappings() { return list(import, ImportProp::TableMappings); }
    std::vector<void *> fieldsOf(void *mapping) { return list(mapping, TableMappingProp::FieldMappings); }
    // Each reader here opens an access, reads one property and ends the access before returning,
    // so none stays open between calls.
    quint64 progressValue(qint32 property)
    {
        void *accessor = facade.beginReadAccess(progress);
        const quint64 value = kor::objectReadUInt64(accessor, property, -1);
        facade.endAccess(accessor);
        return value;
    }
    bool readFlag(void *object, qint32 property)
    {
        void *accessor = facade.beginReadAccess(object);
        const bool value = kor::objectReadBool(accessor, property, -1) != 0;
        facade.endAccess(accessor);
        return value;
    }
    quint32 readUInt(void *object, qint32 property)
    {
        void *accessor = facade.beginReadAccess(object);
        const quint32 value = kor::objectReadUInt(accessor, property, -1);
        facade.endAccess(accessor);
        return value;
    }
    void writeUInt(void *object, qint32 property, quint32 value)
    {
        // Writing needs a read-write access, unlike the readers above.
        void *accessor = facade.beginReadWriteAccess(object);
        kor::objectWriteUInt(accessor, property, value, -1);
        facade.endAccess(accessor);
    }

    // The texts of the error messages the import posted.
    std::vector<std::string> popups()
    {
        std::vector<std::string> texts;
        for (const ImportPost &post : takenImportPosts())
            if (post.name == "CSImportFormErrorMessagePopup")
                texts.push_back(post.text);
        return texts;
    }
    std::string popupText()
    {
        std::string joined;
        for (const std::string &text : popups())
            joined += text + "\n";
        return joined;
    }
    int postsNamed(const std::string &name)
    {
        int count = 0;
        // Adds 1 only when both name and subject match. Posts about the import of a service opened
        // earlier are therefore not counted.
        for (const ImportPost &post : takenImportPosts())
            count += post.name == name && post.subject == import;
        return count;
    }

    // Prepares the pages up to the run.
    bool prepareAll()
    {
        // The steps run in this order and stop at the first that fails; popupText then tells why.
        return facade.importFormPreparePossibleRecordDelimiter(service) && facade.importFormPrepareFixedWidth(service) &&
               facade.importFormPrepareTableMappings(service) && facade.importFormPrepareFieldMappings(service);
    }

    // ---- The target
    std::string quoted(const std::string &name) const { return target->quote + name + target->quote; }
    // Gives the same Answer for a server and for SQLite, so tests need not care which they read.
    // Servers are asked through their client, SQLite through a query on the database file.
    sqldialect_test::Answer query(const std::string &sql)
    {
        if (target->kind)
            return sqldialect_test::runClient(target->client, *server, sql);
        sqldialect_test::Answer answer;
        char *error = nullptr;
        void *set = fixtures().openSqliteQuery(databasePath().c_str(), sql.c_str(), &error);
        // Copied before the library's string is freed on the next line.
        answer.error = error ? error : "";
        kor::stringFree(error);
        answer.ok = set != nullptr;
        if (set) {
            for (const auto &row : rows(set)) {
                answer.rows.emplace_back();
                // The result set spells NULL as "<null>"; it becomes an empty optional here. A
                // cell whose real text is "<null>" would read as NULL too.
                for (const std::string &value : row)
                    answer.rows.back().emplace_back(value == "<null>" ? std::nullopt : std::optional(value));
            }
            fixtures().freeResultSet(set);
        }
        return answer;
    }
    bool run(const std::string &script)
    {
        // For SQLite, ok depends on a result set coming back, so the script is made to end in a
        // query: "DROP TABLE t" is sent as "DROP TABLE t; SELECT 1".
        const sqldialect_test::Answer answer = query(script + (target->kind ? "" : "; SELECT 1"));
        EXPECT_TRUE(answer.ok) << answer.error;
        return answer.ok;
    }
    long long countOf(const std::string &table)
    {
        const sqldialect_test::Answer answer = query("SELECT COUNT(*) FROM " + quoted(table));
        // -1 stands for a failed query, such as one on a missing table, and keeps that apart from
        // an empty table's 0.
        return answer.ok && !answer.rows.empty() && answer.rows[0][0] ? std::stoll(*answer.rows[0][0]) : -1;
    }

    const System *target = nullptr;
    // Stays empty for SQLite and when no test server was found.
    std::optional<kordrivers_test::TestServer> server;
    void *schema = nullptr;
    void *service = nullptr;
    void *form = nullptr;
    void *import = nullptr;
    void *progress = nullptr;
    void *flow = nullptr;
    void *importCenter = nullptr;
};

// A visible stand-in for the program's cipher: "enc:" and the text reversed.
inline void testEncrypt(const char *plain, char *buffer, std::int32_t capacity)
{
    const std::string text(plain);
    const std::string cipher = "enc:" + std::string(text.rbegin(), text.rend());
    // strncpy writes no terminator when the text fills the space, so the last byte is set by hand.
    // Longer text is cut; "abc" becomes "enc:cba".
    std::strncpy(buffer, cipher.c_str(), std::size_t(capacity - 1));
    buffer[capacity - 1] = 0;
}
inline void testDecrypt(const char *cipher, char *buffer, std::int32_t capacity)
{
    std::string text(cipher);
    // Undoes testEncrypt: "enc:cba" loses its prefix and is turned back into "abc". Text without
    // the prefix gives an empty string.
    text = text.rfind("enc:", 0) == 0 ? text.substr(4) : std::string();
    const std::string plain(text.rbegin(), text.rend());
    std::strncpy(buffer, plain.c_str(), std::size_t(capacity - 1));
    buffer[capacity - 1] = 0;
}
// The error capture of the fixture with the test cipher (decryption only
// when decrypt).
inline void useTestCipher(bool decrypt = true)
{
    kor::registerCallbacks(nullptr, chartstest::captureError, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           testEncrypt, decrypt ? testDecrypt : nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// An import service under a SQLite schema, ready in every test.
class SqliteImportFormTest : public ImportFormTest {
protected:
    void SetUp() override
    {
        ImportFormTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(startImport(Sqlite)) << errorsText();
    }
};

// A number as the target gives it back without trailing zeros, so that
// 12.50 and 12.5 are the same price; "<null>" for NULL.
inline std::string number(const std::optional<std::string> &text)
{
    if (!text)
        return "<null>";
    std::string value = *text;
    // Only digits after a point may go: "100" stays as it is, "12.50" becomes "12.5", and "25.00"
    // shrinks to "25." and then "25". The point also stops the loop.
    if (value.find('.') != std::string::npos) {
        while (value.back() == '0')
            value.pop_back();
        if (value.back() == '.')
            value.pop_back();
    }
    return value;
}

} // namespace importtest
