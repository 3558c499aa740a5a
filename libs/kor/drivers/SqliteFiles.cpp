#include "SqliteFiles.h"

#include "SqliteCipher.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace korlib::drivers::sqlite {

namespace {

namespace fs = std::filesystem;

// A password is typed; anything longer is not one.
constexpr std::size_t MaxKeyBytes = 4096;

const char *const CopyAlias = "zelmora_copy";

std::string encryptedMessage(const std::string &path, const std::string &what)
{
    return "The encrypted database \"" + path + "\" " + what;
}

// The first cell of a one-row query, or nullopt when it fails.
std::optional<std::string> singleText(const SqliteApi &api, sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (api.prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        api.finalize(stmt);
        return std::nullopt;
    }
    std::optional<std::string> out;
    if (api.step(stmt) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(api.column_text(stmt, 0));
        out = text ? std::string(text) : std::string();
    }
    api.finalize(stmt);
    return out;
}

// Writes the database open in source into the file target, which is empty:
// with key encrypted, with an empty key in the clear.
Status exportInto(const SqliteApi &api, sqlite3 *source, const std::string &target, const std::string &key)
{
    sqlite3_stmt *attach = nullptr;
    // The file and the key are bound values: the key never becomes SQL text.
    int rc = api.prepare_v2(source, "ATTACH DATABASE ?1 AS zelmora_copy KEY ?2", -1, &attach, nullptr);
    if (rc == SQLITE_OK) {
        api.bind_text64(attach, 1, target.c_str(), target.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        api.bind_text64(attach, 2, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        rc = api.step(attach);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    api.finalize(attach);
    if (rc != SQLITE_OK)
        return Status::failure(std::string("The copy could not be started: ") + api.errmsg(source), rc);
    const std::string exportSql = std::string("SELECT sqlcipher_export('") + CopyAlias + "')";
    rc = api.exec(source, exportSql.c_str(), nullptr, nullptr, nullptr);
    const Status status =
        rc == SQLITE_OK ? Status::success()
                        : Status::failure(std::string("The copy could not be written: ") + api.errmsg(source), rc);
    const std::string detach = std::string("DETACH DATABASE ") + CopyAlias;
    api.exec(source, detach.c_str(), nullptr, nullptr, nullptr);
    return status;
}

bool flushToDisk(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

// The name of a rewrite's copy of the file named name: "." + name + "." and
// the six letters of mkstemp, with the journal SQLite may keep beside it.
bool isCopyName(const std::string &entry, const std::string &name)
{
    const std::string prefix = "." + name + ".";
    constexpr std::size_t Letters = 6;
    if (entry.size() < prefix.size() + Letters || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < prefix.size() + Letters; ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i])))
            return false;
    const std::string rest = entry.substr(prefix.size() + Letters);
    return rest.empty() || rest == "-journal" || rest == "-wal" || rest == "-shm";
}

// A rewrite holds a shared lock on the folder of its file for as long as its
// copy exists, and a clean-up takes the folder exclusively: a copy found
// while the folder is free is a killed rewrite's. The folder is locked, not
// the database, since closing any handle of a database file drops the locks
// SQLite holds on it in this process.
class FolderLock {
public:
    explicit FolderLock(const fs::path &folder)
        : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    bool tryExclusive() { return m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0; }
    // Waits out a clean-up, which is short; rewrites share the folder.
    bool share()
    {
        if (m_fd < 0)
            return false;
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (::flock(m_fd, LOCK_SH | LOCK_NB) == 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

private:
    const int m_fd;
};

// Removes the copies of file that rewrites left, the folder being locked
// exclusively.
int removeCopiesOf(const fs::path &file)
{
    const std::string name = file.filename().string();
    std::error_code error;
    fs::directory_iterator entries(file.parent_path(), error);
    if (error)
        return 0;
    int removed = 0;
    for (const fs::directory_entry &entry : entries) {
        std::error_code ignored;
        if (!isCopyName(entry.path().filename().string(), name) || entry.is_symlink(ignored) ||
            !entry.is_regular_file(ignored))
            continue;
        if (fs::remove(entry.path(), ignored))
            ++removed;
    }
    return removed;
}

// Copies path into a new file beside it, opened with sourceKey (null: a
// plain file) and written with targetKey (empty: in the clear), and puts
// the copy in path's place once it opens with targetKey and checks sound.
Status rewrite(const std::string &path, const std::string *sourceKey, const std::string &targetKey)
{
    std::string error;
    const SqliteApi *api = cipherSqliteApi(error);
    if (!api)
        return Status::failure(error);
    if (targetKey.size() > MaxKeyBytes)
        return Status::failure("The password is too long.");
    const std::string file = absolutePath(path);
    std::error_code ignored;
    // A write-ahead log that is not empty belongs to a connection that has
    // the file open, or holds changes not yet in the file: the copy would
    // miss them or the log would be laid over the new file.
    if (fs::file_size(file + "-wal", ignored) > 0 && !ignored)
        return Status::failure("The database \"" + path + "\" is in use: close every connection to it first.");

    const fs::path target(file);
    // Copies that killed rewrites left go first; then the folder is shared
    // with other rewrites for as long as this one's copy lives.
    FolderLock folderLock(target.parent_path());
    if (folderLock.tryExclusive())
        removeCopiesOf(target);
    if (!folderLock.share())
        return Status::failure("The folder of \"" + path + "\" cannot be locked for the copy.");

    Status status;
    sqlite3 *source = openDatabaseFile(*api, file, false, sourceKey, status);
    if (!source)
        return status;

    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data()); // owner-only, created here and now
    if (fd < 0) {
        const int code = errno;
        api->close_v2(source);
        return Status::failure("A copy beside \"" + path + "\" cannot be written: " + std::strerror(code) + ".");
    }
    ::close(fd);
    const std::string copy(name.data());
    const auto removeCopy = [&copy] {
        std::error_code error;
        fs::remove(copy, error);
        fs::remove(copy + "-journal", error);
    };

    status = exportInto(*api, source, copy, targetKey);
    api->close_v2(source);
    if (status) {
        // Only a copy that opens with its new key and checks sound replaces
        // the file.
        const std::string *copyKey = targetKey.empty() ? nullptr : &targetKey;
        if (sqlite3 *check = openDatabaseFile(*api, copy, true, copyKey, status)) {
            const std::optional<std::string> verdict = singleText(*api, check, "PRAGMA quick_check");
            api->close_v2(check);
            if (verdict != "ok")
                status = Status::failure("The copy of \"" + path + "\" did not check sound: " +
                                         verdict.value_or("it could not be read") + ".");
        }
    }
    if (status && !flushToDisk(copy))
        status = Status::failure("The copy of \"" + path + "\" could not be written to disk.");
    if (status) {
        std::error_code error;
        // The rewritten file keeps the file's own permissions.
        const fs::perms perms = fs::status(file, error).permissions();
        if (!error)
            fs::permissions(copy, perms, error);
        fs::rename(copy, file, error);
        if (error)
            status = Status::failure("The copy could not take the place of \"" + path + "\": " + error.message() + ".");
    }
    if (!status)
        removeCopy();
    return status;
}

} // namespace

bool checkDatabaseFile(const std::string &path, bool encrypted, Status &status)
{
    if (path.empty()) {
        status = Status::failure("No database file is given.");
        return false;
    }
    std::error_code error;
    const fs::file_status fileStatus = fs::status(path, error);
    if (!fs::exists(fileStatus)) {
        status = Status::failure("The database file \"" + path + "\" does not exist.");
        return false;
    }
    if (fs::is_directory(fileStatus)) {
        status = Status::failure("\"" + path + "\" is a folder, not a database file.");
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        status = Status::failure("The database file \"" + path + "\" cannot be read.");
        return false;
    }
    if (encrypted)
        return true;
    static const char header[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char start[sizeof header] = {};
    file.read(start, sizeof start);
    const std::streamsize got = file.gcount();
    if (got > 0 && (got < std::streamsize(sizeof header) || std::memcmp(start, header, sizeof header) != 0)) {
        status = Status::failure("The file \"" + path + "\" is not an SQLite database.");
        return false;
    }
    return true;
}

std::string absolutePath(const std::string &path)
{
    std::error_code error;
    const auto absolute = fs::absolute(path, error);
    return error ? path : absolute.string();
}

namespace {

// Tells the cipher library the file's format, after its key and before its
// first page is read or written; only numbers go into the statements.
int applyCipherFormat(const SqliteApi &api, sqlite3 *db, const CipherFileFormat &format)
{
    const auto pragma = [&api, db](const std::string &setting) {
        return api.exec(db, ("PRAGMA " + setting).c_str(), nullptr, nullptr, nullptr);
    };
    int rc = SQLITE_OK;
    if (format.kdfIterations > 0)
        rc = pragma("kdf_iter = " + std::to_string(format.kdfIterations));
    if (rc == SQLITE_OK && format.withoutHmac)
        rc = pragma("cipher_use_hmac = OFF");
    if (rc == SQLITE_OK && format.pageSize > 0)
        rc = pragma("cipher_page_size = " + std::to_string(format.pageSize));
    return rc;
}

} // namespace

sqlite3 *openDatabaseFile(const SqliteApi &api, const std::string &path, bool readOnly, const std::string *key,
                          Status &status, bool oneThread, const CipherFileFormat &format)
{
    status = Status::success();
    if (key && key->empty()) {
        status = Status::failure(encryptedMessage(path, "needs its password."));
        return nullptr;
    }
    if (key && (!api.key || key->size() > MaxKeyBytes)) {
        status = Status::failure(encryptedMessage(path, "cannot be opened: ") + WrongKeyMessage + ".");
        return nullptr;
    }
    if (!checkDatabaseFile(path, key != nullptr, status))
        return nullptr;
    sqlite3 *db = nullptr;
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | (oneThread ? SQLITE_OPEN_NOMUTEX : 0);
    int rc = api.open_v2(absolutePath(path).c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK && key)
        rc = api.key(db, key->data(), int(key->size()));
    if (rc == SQLITE_OK && key)
        rc = applyCipherFormat(api, db, format);
    if (rc != SQLITE_OK) {
        status = Status::failure("The database file \"" + path +
                                     "\" could not be opened: " + (db ? api.errmsg(db) : api.errstr(rc)),
                                 rc);
        api.close_v2(db);
        return nullptr;
    }
    // Reading the schema is where SQLite finds out what the file is, and
    // the cipher library whether the key fits.
    const int check = api.exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (check != SQLITE_OK) {
        if ((check & 0xFF) == SQLITE_NOTADB)
            status = key ? Status::refusal(encryptedMessage(path, "cannot be opened: ") + WrongKeyMessage + ".", check)
                         : Status::failure("The file \"" + path + "\" is not an SQLite database.", check);
        else
            status = Status::failure("The database file \"" + path + "\" could not be read: " + api.errmsg(db),
                                     check);
        api.close_v2(db);
        return nullptr;
    }
    return db;
}

int removeLeftoverCopies(const std::string &path)
{
    if (path.empty())
        return 0;
    const fs::path file(absolutePath(path));
    FolderLock folderLock(file.parent_path());
    return folderLock.tryExclusive() ? removeCopiesOf(file) : 0;
}

Status encryptDatabaseFile(const std::string &path, const std::string &key)
{
    if (key.empty())
        return Status::failure("A database is encrypted only with a password that is not empty.");
    return rewrite(path, nullptr, key);
}

Status decryptDatabaseFile(const std::string &path, const std::string &key)
{
    return rewrite(path, &key, std::string());
}

Status createEncryptedDatabaseFile(const std::string &path, const std::string &key, const CipherFileFormat &format)
{
    if (key.empty())
        return Status::failure("A database is encrypted only with a password that is not empty.");
    if (key.size() > MaxKeyBytes)
        return Status::failure("The password is too long.");
    std::string error;
    const SqliteApi *api = cipherSqliteApi(error);
    if (!api)
        return Status::failure(error);
    if (!api->key)
        return Status::failure("The cipher library cannot encrypt a database.");
    const std::string file = absolutePath(path);
    const int fd = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int code = errno;
        return Status::failure("The database file \"" + path + "\" cannot be created: " + std::strerror(code) + ".");
    }
    ::close(fd);
    sqlite3 *db = nullptr;
    int rc = api->open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = api->key(db, key.data(), int(key.size()));
    if (rc == SQLITE_OK)
        rc = applyCipherFormat(*api, db, format);
    // Writing once gives the file its first, encrypted page.
    if (rc == SQLITE_OK)
        rc = api->exec(db, "CREATE TABLE zelmora_new_file(a); DROP TABLE zelmora_new_file;", nullptr, nullptr,
                       nullptr);
    Status status = rc == SQLITE_OK ? Status::success()
                                    : Status::failure("The database file \"" + path + "\" could not be written: " +
                                                          (db ? api->errmsg(db) : api->errstr(rc)),
                                                      rc);
    api->close_v2(db);
    if (status) {
        if (sqlite3 *check = openDatabaseFile(*api, file, true, &key, status, false, format))
            api->close_v2(check);
    }
    if (status && !flushToDisk(file))
        status = Status::failure("The database file \"" + path + "\" could not be written to disk.");
    if (!status) {
        std::error_code ignored;
        fs::remove(file, ignored);
        fs::remove(file + "-journal", ignored);
    }
    return status;
}

} // namespace korlib::drivers::sqlite
