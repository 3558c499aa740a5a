// Encrypted SQLite databases through the cipher library: opening with the
// right, a wrong or no password, the message of a machine without the
// library, encrypting and decrypting a file in place without ever losing
// it, and attaching an encrypted file to a plain connection. Without the
// cipher library the encrypted cases are skipped (failed when the test
// servers are required); the plain ones run everywhere.
#include "DriverTestSupport.h"
#include "ServerTestSupport.h"

#include "drivers/DriverRegistry.h"
#include "drivers/SqliteCipher.h"
#include "drivers/SqliteDriver.h"
#include "drivers/SqliteFiles.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QString>

#include <algorithm>
#include <csignal>
#include <functional>
#include <iterator>
#include <chrono>
#include <random>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korlib::drivers;
using namespace libkorInterface;
using namespace kordrivers_test;

namespace {

// Declares api in the caller's own scope, so a test can use it after the macro but can expand the
// macro only once per scope under the same name. FAIL and GTEST_SKIP both return from the
// enclosing function, so this belongs directly in a test body or another void function. The
// do/while keeps why_ out of the caller's names.
#define ZELMORA_REQUIRE_CIPHER(api)                                                                                \
    const SqliteApi *api = nullptr;                                                                                \
    do {                                                                                                           \
        std::string why_;                                                                                          \
        api = cipherSqliteApi(why_);                                                                               \
        if (!api) {                                                                                                \
            if (cipherLibraryRequired())                                                                           \
                FAIL() << why_;                                                                                    \
            GTEST_SKIP() << "skipped: no cipher library";                                                          \
        }                                                                                                          \
    } while (false)

// Makes an encrypted database file through the cipher library.
void makeEncrypted(const SqliteApi &api, const std::string &path, const std::string &key, const char *sql)
{
    // The ASSERT lines return from this helper only. Callers therefore wrap it in
    // ASSERT_NO_FATAL_FAILURE, or the test would go on with a missing or half-made file.
    sqlite3 *db = nullptr;
    ASSERT_EQ(api.open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    // The key has to be given before the first statement touches the file, since from then on each
    // page is read and written through it.
    ASSERT_EQ(api.key(db, key.data(), int(key.size())), SQLITE_OK);
    const int rc = api.exec(db, sql, nullptr, nullptr, nullptr);
    // errmsg points into memory owned by the connection, so the text is copied before the close.
    // The result is checked only after the close, so failing SQL doesn't leave the handle open.
    const std::string message = api.errmsg(db);
    api.close_v2(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The cipher name and its page size stay at their defaults here; tests of older formats set them
// on the returned settings.
ConnectionSettings encryptedSettings(const std::string &path, const std::string &key)
{
    ConnectionSettings settings;
    settings.connType = ccSQLITE;
    settings.database = path;
    settings.encrypted = true;
    settings.encryptionKey = key;
    return settings;
}

// The downcast is unchecked, so settings must have connType ccSQLITE. A failed open releases a
// null pointer, which stays null through the cast, and status then holds the reason.
std::unique_ptr<SqliteConnection> openSqliteFile(const ConnectionSettings &settings, Status &status)
{
    auto connection = DriverRegistry::open(settings, status);
    return std::unique_ptr<SqliteConnection>(static_cast<SqliteConnection *>(connection.release()));
}

// Every row of sql, its cells joined by "|", the rows by ";".
std::string rowsOf(DriverConnection &connection, const char *sql)
{
    // A failed query becomes text too, so comparing the result with the expected rows prints the
    // driver's message instead of needing a separate check.
    const QueryResult result = connection.run(sql);
    if (!result.status.ok)
        return "<error: " + result.status.message + ">";
    std::string out;
    for (std::int32_t row = 0; row < result.store->rowCount(); ++row) {
        if (row)
            out += ";";
        for (int column = 0; column < result.store->columnCount(); ++column) {
            const korlib::resultset::CellView cell = result.store->cell(row, column);
            out += column ? "|" : "";
            switch (cell.kind) {
            case korlib::resultset::CellKind::Integer: out += std::to_string(cell.integer); break;
            // QString::number drops trailing zeros, so 9.5 reads "9.5" where std::to_string would
            // give "9.500000".
            case korlib::resultset::CellKind::Float: out += QString::number(cell.real).toStdString(); break;
            default: out += std::string(cell.bytes); break;
            }
        }
    }
    return out;
}

// Hidden names are listed as well, so a leftover working copy that starts with a dot shows up. The
// directory is walked in no fixed order, hence the sort before lists are compared.
std::vector<std::string> filesIn(const TempFolder &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The inserts leave out id, so SQLite numbers the rows itself: Ada gets 1 and Grace 2, which the
// expected texts rely on.
const char *const PeopleSql = "CREATE TABLE people(id INTEGER PRIMARY KEY, name TEXT);"
                              "INSERT INTO people(name) VALUES ('Ada'), ('Grace');";

} // namespace

class EncryptedSqlite : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so files of one test don't show up in
    // another's folder listing.
    TempFolder folder;
};

TEST_F(EncryptedSqlite, OpensWithItsPasswordOnlyAndNeverShowsTheKey)
{
    ZELMORA_REQUIRE_CIPHER(api);
    const std::string path = folder.file("vault.db");
    ASSERT_NO_FATAL_FAILURE(makeEncrypted(*api, path, "s3cret pass", PeopleSql));
    // Taken before any open and compared at the end: neither a good open with its queries nor a
    // refused one may change a byte.
    const std::string bytes = fileBytes(path);

    struct Case {
        const char *name;
        bool encrypted;
        const char *key;
        const char *message; // null: opens
    };
    // The wrong password differs from the right one only in the case of its first letter. The
    // shared tail "3cret" is what the message is searched for later, so that one search catches
    // either spelling.
    const Case cases[] = {
        {"right password", true, "s3cret pass", nullptr},
        {"wrong password", true, "S3cret pass", sqlite::WrongKeyMessage},
        {"no password", true, "", "needs its password."},
        {"opened as a plain file", false, "", "is not an SQLite database."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionSettings settings = encryptedSettings(path, c.key);
        settings.encrypted = c.encrypted;
        Status status;
        auto connection = openSqliteFile(settings, status);
        if (!c.message) {
            ASSERT_TRUE(connection) << status.message;
            SchemaContents contents;
            ASSERT_TRUE(connection->listSchema("main", contents).ok);
            ASSERT_EQ(contents.tables.size(), 1u);
            EXPECT_EQ(contents.tables[0].name, "people");
            ASSERT_EQ(contents.tables[0].fields.size(), 2u);
            EXPECT_EQ(contents.tables[0].fields[1].name, "name");
            QueryResult preview = connection->openTable({ObjectKind::Table, "main", "people", ""});
            ASSERT_TRUE(preview.status.ok) << preview.status.message;
            EXPECT_EQ(preview.store->rowCount(), 2);
            EXPECT_EQ(rowsOf(*connection, "SELECT name FROM people ORDER BY id"), "Ada;Grace");
            continue;
        }
        EXPECT_FALSE(connection);
        EXPECT_NE(status.message.find(c.message), std::string::npos) << status.message;
        EXPECT_EQ(status.message.find("3cret"), std::string::npos) << status.message;
    }
    EXPECT_EQ(fileBytes(path), bytes);
}

TEST_F(EncryptedSqlite, WithoutTheCipherLibraryItIsNamedAndPlainFilesStillOpen)
{
    const std::string plain = folder.file("plain.db");
    ASSERT_NO_FATAL_FAILURE(execSql(plain, PeopleSql));
    // The path lies in a folder that doesn't exist, so loading fails even on a machine that has
    // the library.
    setCipherHelperPathForTesting(folder.file("nowhere/libkorcipher.so"));
    Status status;
    auto encrypted = openSqliteFile(encryptedSettings(plain, "key"), status);
    // The lambda runs at once and its connection closes when it returns, before the encryption
    // below works on the same file. If the plain open fails, it yields an empty text, which cannot
    // contain the expected message and so fails the check further down.
    const std::string attachedMessage = [&] {
        ConnectionSettings settings;
        settings.connType = ccSQLITE;
        settings.database = plain;
        Status opened;
        auto connection = openSqliteFile(settings, opened);
        EXPECT_TRUE(connection) << opened.message;
        return connection ? connection->attachEncryptedDatabase(plain, "other", "key").message : std::string();
    }();
    const Status encrypting = sqlite::encryptDatabaseFile(plain, "key");
    // The override outlives this test, so it is taken back before the checks. Nothing between
    // setting and resetting it may return early, which is why no ASSERT stands there.
    setCipherHelperPathForTesting(std::string());

    EXPECT_FALSE(encrypted);
    // Opening, attaching and encrypting are three separate ways in, and each has to name the
    // missing library rather than blame the file or its key.
    const std::string expected = "SQLite cipher library libsqlcipher.so.0 could not be loaded";
    for (const std::string &message : {status.message, attachedMessage, encrypting.message})
        EXPECT_NE(message.find(expected), std::string::npos) << message;
    // The refused encryption must have left the file plain, with both rows.
    EXPECT_EQ(queryText(plain, "SELECT count(*) FROM people"), "2");
}

TEST_F(EncryptedSqlite, EncryptingAndDecryptingKeepTheRowsAndTheFileMode)
{
    ZELMORA_REQUIRE_CIPHER(api);
    const std::string path = folder.file("shop.db");
    // The view and the index show that a rewrite carries the whole schema over, not just the
    // tables and their rows.
    ASSERT_NO_FATAL_FAILURE(execSql(path, std::string(PeopleSql) +
                                              "CREATE VIEW names AS SELECT name FROM people;"
                                              "CREATE INDEX people_name ON people(name);"));
    ::chmod(path.c_str(), 0640);

    ASSERT_TRUE(sqlite::encryptDatabaseFile(path, "new key").ok);
    // Just the one name may remain: a working copy or journal left beside the file would make the
    // list longer.
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"shop.db"});
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // st_mode also holds the file type, so the mask keeps just the permission bits. A replacement
    // file created with default permissions would not normally have 0640.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // A plain SQLite file starts with this text and stores strings readably. Finding neither the
    // header nor a name shows that the content itself was encrypted.
    EXPECT_EQ(fileBytes(path).find("SQLite format 3"), std::string::npos);
    EXPECT_EQ(fileBytes(path).find("Grace"), std::string::npos);
    {
        // The block closes the connection before the file is rewritten again below.
        Status status;
        auto connection = openSqliteFile(encryptedSettings(path, "new key"), status);
        ASSERT_TRUE(connection) << status.message;
        EXPECT_EQ(rowsOf(*connection, "SELECT id, name FROM people ORDER BY id"), "1|Ada;2|Grace");
        EXPECT_EQ(rowsOf(*connection, "SELECT name FROM names ORDER BY name"), "Ada;Grace");
    }

    ASSERT_TRUE(sqlite::decryptDatabaseFile(path, "new key").ok);
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"shop.db"});
    EXPECT_EQ(queryText(path, "SELECT group_concat(id || '|' || name, ';') FROM people"), "1|Ada;2|Grace");
    // The row query would succeed without the index too, so the index is looked up in the schema
    // table.
    EXPECT_EQ(queryText(path, "SELECT count(*) FROM sqlite_master WHERE name = 'people_name'"), "1");
}

TEST_F(EncryptedSqlite, AFailedRewriteLeavesTheFileByteForByteAndNoCopyBehind)
{
    ZELMORA_REQUIRE_CIPHER(api);
    // A database whose first page reads well and whose table pages are
    // damaged: it opens, and the copy fails half-way.
    const std::string damaged = folder.file("damaged.db");
    // 2000 rows of 200 characters make about 400000 bytes, or roughly a hundred pages of 4096, so
    // there is plenty to damage between the first pages and the last.
    ASSERT_NO_FATAL_FAILURE(execSql(damaged, "PRAGMA page_size = 4096; CREATE TABLE t(x TEXT);"
                                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                             "WHERE i < 2000) INSERT INTO t SELECT printf('%0200d', i) FROM n;"));
    std::string bytes = fileBytes(damaged);
    // Guards the fill below: it starts after two pages and stops one page before the end, so a
    // file of three pages or fewer would give an empty or reversed range.
    ASSERT_GT(bytes.size(), 4u * 4096);
    // Bytes 0 to 8191, the first two pages, and the last page stay as they were. The header and
    // schema on page one remain readable, so the failure comes while rows are copied and not at
    // the open.
    std::fill(bytes.begin() + 2 * 4096, bytes.end() - 4096, '\x5A');
    writeFile(damaged, bytes);

    const std::string encrypted = folder.file("vault.db");
    ASSERT_NO_FATAL_FAILURE(makeEncrypted(*api, encrypted, "right", PeopleSql));
    const std::string plain = folder.file("plain.db");
    ASSERT_NO_FATAL_FAILURE(execSql(plain, PeopleSql));

    struct Case {
        const char *name;
        std::string path;
        std::function<Status()> rewrite;
        const char *message;
    };
    const Case cases[] = {
        {"damaged file", damaged, [&] { return sqlite::encryptDatabaseFile(damaged, "k"); }, "could not be written"},
        {"wrong password", encrypted, [&] { return sqlite::decryptDatabaseFile(encrypted, "wrong"); },
         sqlite::WrongKeyMessage},
        {"empty new password", plain, [&] { return sqlite::encryptDatabaseFile(plain, ""); }, "not empty"},
    };
    // Listed once, after all the files are made. Since each case must leave the folder as it was,
    // the same list holds for all three.
    const std::vector<std::string> before = filesIn(folder);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string original = fileBytes(c.path);
        const Status status = c.rewrite();
        EXPECT_FALSE(status.ok);
        EXPECT_NE(status.message.find(c.message), std::string::npos) << status.message;
        EXPECT_EQ(fileBytes(c.path), original);
        EXPECT_EQ(filesIn(folder), before);
    }
}

TEST_F(EncryptedSqlite, AttachesAnEncryptedFileWithItsOwnKey)
{
    ZELMORA_REQUIRE_CIPHER(api);
    const std::string main = folder.file("main.db");
    const std::string archive = folder.file("archive.db");
    const std::string vault = folder.file("vault.db");
    ASSERT_NO_FATAL_FAILURE(execSql(main, "CREATE TABLE orders(id INTEGER PRIMARY KEY, total REAL);"
                                          "INSERT INTO orders VALUES (1, 9.5);"));
    ASSERT_NO_FATAL_FAILURE(execSql(archive, "CREATE TABLE old(x); INSERT INTO old VALUES ('kept');"));
    ASSERT_NO_FATAL_FAILURE(makeEncrypted(*api, vault, "vault key", PeopleSql));

    // A plain connection with a plain attachment takes an encrypted one.
    ConnectionSettings settings;
    settings.connType = ccSQLITE;
    settings.database = main;
    settings.attachments = {{"archive", archive}};
    Status status;
    auto connection = openSqliteFile(settings, status);
    ASSERT_TRUE(connection) << status.message;
    // The key is wrong in its last letter only. The message has to say so without repeating the
    // key that was tried.
    const Status wrong = connection->attachEncryptedDatabase(vault, "vault", "vault kez");
    EXPECT_NE(wrong.message.find(sqlite::WrongKeyMessage), std::string::npos) << wrong.message;
    EXPECT_EQ(wrong.message.find("vault kez"), std::string::npos);
    // Uses the schema name of the failed attempt again. SQLite refuses a name already in use, so
    // this also shows that the failure left nothing attached.
    ASSERT_TRUE(connection->attachEncryptedDatabase(vault, "vault", "vault key").ok);
    EXPECT_EQ(rowsOf(*connection, "SELECT name FROM vault.people ORDER BY id"), "Ada;Grace");
    EXPECT_EQ(rowsOf(*connection, "SELECT x FROM archive.old"), "kept");
    EXPECT_EQ(rowsOf(*connection, "SELECT total FROM orders"), "9.5");
    std::vector<SchemaInfo> schemas;
    ASSERT_TRUE(connection->listSchemas(schemas).ok);
    // The main database, archive and vault. The new attachment comes last, at index 2.
    ASSERT_EQ(schemas.size(), 3u);
    EXPECT_EQ(schemas[2].name, "vault");
    connection.reset();

    // The same attachments as settings, when the connection opens.
    settings.attachments.push_back({"vault", vault});
    // The list entry gave only name and path, so encryption and key are set on the element just
    // added.
    settings.attachments.back().encrypted = true;
    settings.attachments.back().key = "vault key";
    connection = openSqliteFile(settings, status);
    ASSERT_TRUE(connection) << status.message;
    EXPECT_EQ(rowsOf(*connection, "SELECT count(*) FROM vault.people"), "2");
    EXPECT_EQ(rowsOf(*connection, "SELECT count(*) FROM archive.old"), "1");
}

// A connection names the cipher library's file format; a legacy one may
// also give its page size. An empty or unknown name is the library's own.
TEST(CipherFileFormats, ANameGivesItsFormatAndOnlyALegacyOneItsPageSize)
{
    struct Case {
        const char *name;
        int pageSize;
        CipherFileFormat expected;
    };
    // A zero or false field means that nothing is overridden. "SQLCipher 3" with 4096 therefore
    // expects page size 0, while the legacy 2 keeps the 4096 and adds 4000 iterations. A negative
    // size such as -5 counts as none given, and an unknown name drops its size as well.
    const Case cases[] = {
        {"SQLCipher 3", 4096, {0, false, 0}},          {"SQLCipher 2 (legacy)", 4096, {4000, false, 4096}},
        {"SQLCipher 1 (legacy)", 0, {4000, true, 0}},  {"SQLCipher 2 (legacy)", -5, {4000, false, 0}},
        {"", 4096, {0, false, 0}},                     {"AES 256", 1024, {0, false, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.pageSize));
        const CipherFileFormat format = cipherFileFormatOf(c.name, c.pageSize);
        EXPECT_EQ(format.kdfIterations, c.expected.kdfIterations);
        EXPECT_EQ(format.withoutHmac, c.expected.withoutHmac);
        EXPECT_EQ(format.pageSize, c.expected.pageSize);
    }
    // Must stop the test here, because front() on an empty list is undefined.
    ASSERT_FALSE(cipherFormats().empty());
    EXPECT_EQ(std::string_view(cipherFormats().front().name).find("legacy"), std::string_view::npos)
        << "a new connection takes the library's own format";
}

// A file of an older format, or with other pages than its format's usual
// ones, opens only when its connection names both; the library's own
// format does not read it.
TEST_F(EncryptedSqlite, AFileOfAnOlderFormatOpensWhenItsFormatIsNamed)
{
    ZELMORA_REQUIRE_CIPHER(api);
    const std::string two = folder.file("two.db"), one = folder.file("one.db"), pages = folder.file("pages.db");
    const auto make = [&](const std::string &path, const char *format) {
        makeEncrypted(*api, path, "old key", (std::string(format) + PeopleSql).c_str());
    };
    ASSERT_NO_FATAL_FAILURE(make(two, "PRAGMA kdf_iter = 4000;"));
    ASSERT_NO_FATAL_FAILURE(make(one, "PRAGMA kdf_iter = 4000; PRAGMA cipher_use_hmac = OFF;"));
    ASSERT_NO_FATAL_FAILURE(make(pages, "PRAGMA kdf_iter = 4000; PRAGMA cipher_page_size = 4096;"));
    struct Case {
        const std::string *path;
        const char *name;
        int pageSize;
        bool opens;
    };
    // Each file is tried with its own format and with near misses. The file two differs from one
    // only in the HMAC, and from pages only in the page size, so a single wrong setting is enough
    // to refuse the open.
    const Case cases[] = {
        {&two, "SQLCipher 2 (legacy)", 0, true},      {&two, "", 0, false},
        {&two, "SQLCipher 3", 0, false},              {&two, "SQLCipher 1 (legacy)", 0, false},
        {&one, "SQLCipher 1 (legacy)", 0, true},      {&one, "SQLCipher 2 (legacy)", 0, false},
        {&pages, "SQLCipher 2 (legacy)", 4096, true}, {&pages, "SQLCipher 2 (legacy)", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(*c.path + " " + c.name + " " + std::to_string(c.pageSize));
        ConnectionSettings settings = encryptedSettings(*c.path, "old key");
        settings.cipherName = c.name;
        settings.cipherLegacyPageSize = c.pageSize;
        Status status;
        auto connection = openSqliteFile(settings, status);
        // A wrong format can't be told from a wrong key, since either way the first page doesn't
        // decrypt to something valid. The refusal therefore carries the wrong-key message although
        // "old key" is right.
        ASSERT_EQ(bool(connection), c.opens) << status.message;
        if (connection)
            EXPECT_EQ(rowsOf(*connection, "SELECT name FROM people ORDER BY id"), "Ada;Grace");
        else
            EXPECT_NE(status.message.find(sqlite::WrongKeyMessage), std::string::npos) << status.message;
    }

    // A new file is written in the format named, and read back in it only.
    const std::string made = folder.file("made.db");
    ASSERT_TRUE(sqlite::createEncryptedDatabaseFile(made, "new key", cipherFileFormatOf("SQLCipher 2 (legacy)", 0)).ok);
    Status status;
    // The key is right and only the format name is absent, so the refusal comes from the format
    // alone.
    EXPECT_FALSE(openSqliteFile(encryptedSettings(made, "new key"), status));
    ConnectionSettings named = encryptedSettings(made, "new key");
    named.cipherName = "SQLCipher 2 (legacy)";
    EXPECT_TRUE(openSqliteFile(named, status)) << status.message;
}

namespace {

// Runs rewrite in a child process and kills it after delay; answers whether
// the child had ended by itself.
bool killedPartWay(const std::function<Status()> &rewrite, std::chrono::microseconds delay)
{
    const pid_t child = ::fork();
    // _exit skips the exit handlers and destructors the child inherited from the test process,
    // which could otherwise flush the same output twice or act on things the parent still uses.
    if (child == 0)
        ::_exit(rewrite().ok ? 0 : 1);
    EXPECT_GT(child, 0);
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    // A child that ended before the kill stays a zombie until it is waited for, so its process id
    // can't have passed to another process. WIFEXITED is true when it returned by itself, even
    // with a failed rewrite, and false when SIGKILL ended it.
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status);
}

} // namespace

TEST_F(EncryptedSqlite, AnEncryptOrDecryptKilledAtAnyPointLeavesTheFileWholeAndTheNextOpenRemovesItsCopy)
{
    ZELMORA_REQUIRE_CIPHER(api);
    // Enough rows that a rewrite takes a while; the checksum shows them all.
    const std::string rowsSql = "CREATE TABLE t(x TEXT);"
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                                "INSERT INTO t SELECT printf('%0200d', i) FROM n;";
    // 10000 rows of 200 characters give "10000/2000000", so a lost or shortened row changes the
    // text.
    const char *const countSql = "SELECT count(*) || '/' || sum(length(x)) FROM t";
    const std::string wanted = "10000/2000000";
    const std::string plain = folder.file("plain.db");
    ASSERT_NO_FATAL_FAILURE(execSql(plain, rowsSql));
    const std::string encrypted = folder.file("encrypted.db");
    ASSERT_NO_FATAL_FAILURE(makeEncrypted(*api, encrypted, "key", rowsSql.c_str()));

    // original is only read: its bytes are copied to a working file before each run, so every run
    // starts from the same state.
    struct Case {
        const char *name;
        std::string original;
        std::function<Status(const std::string &)> rewrite;
    };
    const Case cases[] = {
        {"decrypt", encrypted, [](const std::string &path) { return sqlite::decryptDatabaseFile(path, "key"); }},
        {"encrypt", plain, [](const std::string &path) { return sqlite::encryptDatabaseFile(path, "key"); }},
    };
    // Seeded anew each time, so repeated test runs kill at different moments.
    std::mt19937 random(std::random_device{}());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file("shop.db");
        // How long one rewrite takes here, so that the kills fall all over it.
        writeFile(path, fileBytes(c.original));
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(c.rewrite(path).ok);
        const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        constexpr int Runs = 20;
        int copiesLeft = 0;
        // On a busy machine one rewrite's time says little of the next's: a
        // round whose kills all came before the copy was made or after the
        // rewrite ended is followed by one over a shorter or a longer span.
        const double spans[] = {1.2, 0.4, 3.6, 0.13};
        // The first round of 20 runs is always done. A further round starts, and continues, only
        // while no copy has been seen, up to 80 runs in all. run / Runs picks the round's span.
        for (int run = 0; run < int(std::size(spans)) * Runs && (run < Runs || copiesLeft == 0); ++run) {
            SCOPED_TRACE(run);
            const double span = spans[run / Runs] * double(whole.count());
            writeFile(path, fileBytes(c.original));
            // Each run draws a random moment within its own slot, which spreads the kills evenly.
            // If a whole rewrite takes 100000 microseconds, the first span is 120000 and a slot
            // 6000, so run 5 is killed between 30000 and 36000.
            const auto delay = std::chrono::microseconds(std::int64_t(
                (run % Runs + std::uniform_real_distribution<double>(0, 1)(random)) * span / Runs));
            // The answer is ignored because both outcomes are valid here; what counts is the state
            // of the file afterwards.
            killedPartWay([&] { return c.rewrite(path); }, delay);

            // The file opens as it was or as it was to become, with every row.
            const std::vector<std::string> files = filesIn(folder);
            // Counted from a listing taken before the open below, because that open removes the
            // copies. rfind with position 0 tests whether the name starts with the prefix.
            copiesLeft += int(std::count_if(files.begin(), files.end(),
                                            [](const std::string &name) { return name.rfind(".shop.db.", 0) == 0; }));
            Status status;
            // Depending on when the kill came, the file is still in its old form or already in the
            // new one. Both cases are covered by trying the key first and then a plain open.
            auto connection = openSqliteFile(encryptedSettings(path, "key"), status);
            if (!connection) {
                ConnectionSettings clear;
                clear.connType = ccSQLITE;
                clear.database = path;
                connection = openSqliteFile(clear, status);
            }
            ASSERT_TRUE(connection) << status.message;
            EXPECT_EQ(rowsOf(*connection, countSql), wanted);
            // Closed before the next run writes over the same path.
            connection.reset();
            for (const std::string &name : filesIn(folder))
                EXPECT_NE(name.rfind(".shop.db.", 0), 0u) << name;
        }
        // The kills did catch rewrites with their copy made.
        EXPECT_GT(copiesLeft, 0);
    }
}
