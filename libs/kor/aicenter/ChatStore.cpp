#include "ChatStore.h"
#include "files/KeptFiles.h"

#include "forms/FormJson.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace korlib::aicenter {

namespace fs = std::filesystem;
namespace json = korlib::forms::json;

namespace {

// 2: a session keeps when it last changed.
constexpr std::int64_t FormatVersion = 2;

constexpr const char *Schema = R"(
CREATE TABLE sessions (
    id INTEGER PRIMARY KEY,
    uuid TEXT NOT NULL,
    name TEXT NOT NULL,
    config TEXT NOT NULL,
    modified INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE messages (
    session_id INTEGER NOT NULL REFERENCES sessions(id),
    position INTEGER NOT NULL,
    type INTEGER NOT NULL,
    text TEXT NOT NULL,
    time INTEGER NOT NULL,
    adhoc INTEGER NOT NULL,
    config_uuid TEXT NOT NULL,
    config_name TEXT NOT NULL,
    provider INTEGER NOT NULL,
    model TEXT NOT NULL,
    attachment_text TEXT NOT NULL,
    attachment_groups TEXT NOT NULL,
    PRIMARY KEY (session_id, position)
);
)";

struct DatabaseCloser {
    void operator()(sqlite3 *db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Statement prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return Statement(statement);
}

void bindText(sqlite3_stmt *statement, int index, const std::string &text)
{
    sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(statement, column))) : std::string();
}

std::string groupsText(const std::vector<std::pair<std::string, std::vector<std::string>>> &groups)
{
    json::Value object = json::Value::object();
    for (const auto &[key, names] : groups) {
        json::Value list = json::Value::array();
        for (const std::string &name : names)
            list.push(json::Value::string(name));
        object.add(key, std::move(list));
    }
    return json::writeCompact(object);
}

std::vector<std::pair<std::string, std::vector<std::string>>> groupsOf(const json::Value &object)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    if (object.type != json::Value::Type::Object)
        return groups;
    for (std::size_t g = 0; g < object.keys.size() && g < object.items.size(); ++g) {
        std::vector<std::string> names;
        for (const json::Value &name : object.items[g].items)
            if (name.type == json::Value::Type::String)
                names.push_back(name.text);
        groups.emplace_back(object.keys[g], std::move(names));
    }
    return groups;
}

bool exec(sqlite3 *db, const char *sql, std::string &error)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    error = message ? message : "the chats database cannot be written";
    sqlite3_free(message);
    return false;
}

} // namespace

bool writeChats(const std::string &path, const std::vector<StoredSession> &sessions, std::string &error)
{
    const std::string temporary = path + ".new";
    std::error_code ignored;
    fs::remove(temporary, ignored);
    sqlite3 *raw = nullptr;
    const int opened = sqlite3_open_v2(temporary.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);
    if (opened != SQLITE_OK) {
        error = "\"" + temporary + "\" cannot be made";
        return false;
    }
    // Only this user reads the history.
    fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ignored);
    bool written = exec(db.get(), "BEGIN", error) && exec(db.get(), Schema, error) &&
                   exec(db.get(), ("PRAGMA user_version = " + std::to_string(FormatVersion)).c_str(), error);
    Statement addSession =
        prepare(db.get(), "INSERT INTO sessions (id, uuid, name, config, modified) VALUES (?, ?, ?, ?, ?)");
    Statement addMessage = prepare(db.get(), "INSERT INTO messages VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    written = written && addSession && addMessage;
    for (std::size_t s = 0; written && s < sessions.size(); ++s) {
        const StoredSession &session = sessions[s];
        sqlite3_reset(addSession.get());
        sqlite3_bind_int64(addSession.get(), 1, std::int64_t(s + 1));
        bindText(addSession.get(), 2, session.uuid);
        bindText(addSession.get(), 3, session.name);
        bindText(addSession.get(), 4, session.config);
        sqlite3_bind_int64(addSession.get(), 5, session.modified);
        written = sqlite3_step(addSession.get()) == SQLITE_DONE;
        for (std::size_t m = 0; written && m < session.messages.size(); ++m) {
            const StoredMessage &message = session.messages[m];
            sqlite3_stmt *statement = addMessage.get();
            sqlite3_reset(statement);
            sqlite3_bind_int64(statement, 1, std::int64_t(s + 1));
            sqlite3_bind_int64(statement, 2, std::int64_t(m));
            sqlite3_bind_int(statement, 3, message.type);
            bindText(statement, 4, message.text);
            sqlite3_bind_int64(statement, 5, message.time);
            sqlite3_bind_int(statement, 6, message.adhoc ? 1 : 0);
            bindText(statement, 7, message.configUUID);
            bindText(statement, 8, message.configName);
            sqlite3_bind_int(statement, 9, message.provider);
            bindText(statement, 10, message.model);
            bindText(statement, 11, message.attachmentText);
            bindText(statement, 12, groupsText(message.attachmentGroups));
            written = sqlite3_step(statement) == SQLITE_DONE;
        }
    }
    if (written)
        written = exec(db.get(), "COMMIT", error);
    else if (error.empty())
        error = sqlite3_errmsg(db.get());
    addSession.reset();
    addMessage.reset();
    db.reset();
    if (written) {
        fs::rename(temporary, path, ignored);
        if (ignored) {
            error = "\"" + path + "\" cannot be replaced: " + ignored.message();
            written = false;
        }
    }
    if (!written)
        fs::remove(temporary, ignored);
    return written;
}

std::optional<std::vector<StoredSession>> readChats(const std::string &path)
{
    std::vector<StoredSession> sessions;
    std::error_code ignored;
    if (!fs::exists(path, ignored))
        return sessions;
    // Only a regular file: opened for reading, a FIFO in its place would
    // wait for a writer that never comes.
    if (!fs::is_regular_file(path, ignored))
        return std::nullopt;
    sqlite3 *raw = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Database db(raw);
    if (opened != SQLITE_OK)
        return std::nullopt;
    // A file of the first format has no modified column.
    Statement readSessions = prepare(db.get(), "SELECT id, uuid, name, config, modified FROM sessions ORDER BY id");
    if (!readSessions)
        readSessions = prepare(db.get(), "SELECT id, uuid, name, config, 0 FROM sessions ORDER BY id");
    Statement readMessages = prepare(db.get(),
                                     "SELECT type, text, time, adhoc, config_uuid, config_name, provider, model, "
                                     "attachment_text, attachment_groups FROM messages WHERE session_id = ? "
                                     "ORDER BY position");
    if (!readSessions || !readMessages)
        return std::nullopt; // not a chats database
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(readSessions.get())) == SQLITE_ROW) {
        StoredSession session;
        session.uuid = columnText(readSessions.get(), 1);
        session.name = columnText(readSessions.get(), 2);
        session.config = columnText(readSessions.get(), 3);
        session.modified = sqlite3_column_int64(readSessions.get(), 4);
        sqlite3_reset(readMessages.get());
        sqlite3_bind_int64(readMessages.get(), 1, sqlite3_column_int64(readSessions.get(), 0));
        int messageStep = SQLITE_ROW;
        while ((messageStep = sqlite3_step(readMessages.get())) == SQLITE_ROW) {
            sqlite3_stmt *row = readMessages.get();
            StoredMessage message;
            message.type = sqlite3_column_int(row, 0);
            message.text = columnText(row, 1);
            message.time = sqlite3_column_int64(row, 2);
            message.adhoc = sqlite3_column_int(row, 3) != 0;
            message.configUUID = columnText(row, 4);
            message.configName = columnText(row, 5);
            message.provider = sqlite3_column_int(row, 6);
            message.model = columnText(row, 7);
            message.attachmentText = columnText(row, 8);
            if (const std::optional<json::Value> groups = json::parse(columnText(row, 9)))
                message.attachmentGroups = groupsOf(*groups);
            session.messages.push_back(std::move(message));
        }
        if (messageStep != SQLITE_DONE)
            return std::nullopt;
        sessions.push_back(std::move(session));
    }
    if (step != SQLITE_DONE)
        return std::nullopt;
    return sessions;
}

// The file of chats kept before they moved into the database: chats with
// their attachments outgrow the other kept files, so it has a cap of its own.
constexpr std::uint64_t MaxLegacyChatsBytes = 64ull << 20;

std::optional<std::vector<StoredSession>> readChatsJson(const std::string &path)
{
    std::vector<StoredSession> sessions;
    const files::FileRead read = files::readRegularFile(path, MaxLegacyChatsBytes);
    if (read.outcome == files::FileReadOutcome::Missing)
        return sessions;
    if (read.outcome != files::FileReadOutcome::Read)
        return std::nullopt;
    const std::optional<json::Value> document = json::parse(read.bytes);
    const json::Value *list = document ? document->member("sessions") : nullptr;
    if (!list || list->type != json::Value::Type::Array)
        return std::nullopt;
    for (const json::Value &item : list->items) {
        StoredSession session;
        session.uuid = json::textMember(item, "uuid");
        session.name = json::textMember(item, "name");
        session.config = json::textMember(item, "config");
        if (const json::Value *messages = item.member("messages"); messages && messages->type == json::Value::Type::Array) {
            for (const json::Value &entry : messages->items) {
                StoredMessage message;
                message.type = std::int32_t(json::numberMember(entry, "type"));
                message.text = json::textMember(entry, "text");
                message.time = json::numberMember(entry, "time");
                message.adhoc = json::boolMember(entry, "adhoc");
                message.configUUID = json::textMember(entry, "config_uuid");
                message.configName = json::textMember(entry, "config_name");
                message.provider = std::int32_t(json::numberMember(entry, "provider"));
                message.model = json::textMember(entry, "model");
                if (const json::Value *attachment = entry.member("attachment");
                    attachment && attachment->type == json::Value::Type::Object) {
                    message.attachmentText = json::textMember(*attachment, "text");
                    if (const json::Value *groups = attachment->member("groups"))
                        message.attachmentGroups = groupsOf(*groups);
                }
                session.messages.push_back(std::move(message));
            }
        }
        sessions.push_back(std::move(session));
    }
    return sessions;
}

} // namespace korlib::aicenter
