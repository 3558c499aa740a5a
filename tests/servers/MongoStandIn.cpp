/*
 * Plays a MongoDB server for tests, answering the wire protocol from documents kept in memory. A
 * thread started by the constructor accepts clients; answer then reads each message, folds its
 * parts into one command document, lets signInReply handle or refuse it, and otherwise passes it
 * to reply. The bytes leave through sendSpoiled, damaged on purpose if a test asked for that. The
 * catalogues and settings can change while clients are served and are guarded by m_lock. Lookup
 * helpers such as isView and readableDocuments take no lock and expect the caller to hold it.
 */
#include "MongoStandIn.h"
#include "LoopbackListener.h"

#include "MongoPipelineEvaluator.h"

#include <bson/bson.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace zelmora_test {

namespace {

// Requests and replies go in pairs: a command sent as OpQuery is answered with OpReply, one sent
// as OpMsg with OpMsg. OpCompressed serves a spoiled reply; answer ends the connection when a
// client sends it.
constexpr std::int32_t OpReply = 1;
constexpr std::int32_t OpQuery = 2004;
constexpr std::int32_t OpCompressed = 2012;
constexpr std::int32_t OpMsg = 2013;

// Collects exactly size bytes, since recv may hand over a message in several pieces. False when
// the peer closes or an error comes first; the buffer may then be filled in part.
bool readAll(int fd, void *buffer, std::size_t size)
{
    auto *at = static_cast<char *>(buffer);
    while (size > 0) {
        const ssize_t got = ::recv(fd, at, size, 0);
        if (got <= 0)
            return false;
        at += got;
        size -= std::size_t(got);
    }
    return true;
}

// Goes on after short sends until everything is out. MSG_NOSIGNAL turns a write to a closed
// connection into a plain error; without it SIGPIPE would by default end the whole test process.
bool writeAll(int fd, const std::string &data)
{
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return true;
}

void putInt32(std::string &out, std::int32_t value)
{
    char bytes[4];
    std::memcpy(bytes, &value, 4); // the protocol is little-endian, as is this machine
    out.append(bytes, 4);
}

// Copies the bytes because a position in a message need not be aligned for an int32. There is no
// range check here: the caller has to make sure that at + 4 does not pass the end.
std::int32_t int32At(const std::string &data, std::size_t at)
{
    std::int32_t value = 0;
    std::memcpy(&value, data.data() + at, 4);
    return value;
}

// The text of a field of the command; empty when it is not a text.
std::string textField(const bson_t *command, const char *key)
{
    bson_iter_t it;
    return bson_iter_init_find(&it, command, key) && BSON_ITER_HOLDS_UTF8(&it) ? bson_iter_utf8(&it, nullptr)
                                                                              : std::string();
}

// The BSON bytes of a document or array field; empty when there is none.
std::string subDocument(const bson_t *command, const char *key)
{
    bson_iter_t it;
    if (!bson_iter_init_find(&it, command, key))
        return {};
    // An embedded document or array is complete BSON in itself, with its own length and closing
    // zero. The copied bytes can therefore be opened by bson_init_static or run as a pipeline, and
    // they do not depend on the command any more.
    uint32_t length = 0;
    const uint8_t *data = nullptr;
    if (BSON_ITER_HOLDS_DOCUMENT(&it))
        bson_iter_document(&it, &length, &data);
    else if (BSON_ITER_HOLDS_ARRAY(&it))
        bson_iter_array(&it, &length, &data);
    return data ? std::string(reinterpret_cast<const char *>(data), length) : std::string();
}

// Drivers may send a count as int32, int64 or double, so all three are read, 20.0 as 20. A missing
// field or another type gives otherwise, which lets each caller choose its default: 0 for the
// batchSize of a find, 101 for that of a getMore.
std::int64_t numberField(const bson_t *command, const char *key, std::int64_t otherwise)
{
    bson_iter_t it;
    if (bson_iter_init_find(&it, command, key) &&
        (BSON_ITER_HOLDS_INT32(&it) || BSON_ITER_HOLDS_INT64(&it) || BSON_ITER_HOLDS_DOUBLE(&it)))
        return bson_iter_as_int64(&it);
    return otherwise;
}

const char Base64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Shifts bytes in at the low end of bits and takes digits of six bits off the top; count is the
// number of bits still waiting. The letter M is 77: the first digit is 77 >> 2 = 19, a T, and two
// bits remain. They are padded with zeros to 16, a Q, and the text is filled up to a multiple of
// four: TQ==.
std::string toBase64(const std::string &bytes)
{
    std::string text;
    std::uint32_t bits = 0;
    int count = 0;
    for (const unsigned char c : bytes) {
        bits = (bits << 8) | c;
        count += 8;
        while (count >= 6) {
            count -= 6;
            text += Base64Digits[(bits >> count) & 63];
        }
    }
    if (count > 0)
        text += Base64Digits[(bits << (6 - count)) & 63];
    while (text.size() % 4)
        text += '=';
    return text;
}

// Stops at the padding or at anything that is no digit.
std::string fromBase64(const std::string &text)
{
    std::string bytes;
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        // strchr also finds the zero that ends the digits, so a zero character is ruled out before
        // the search.
        const char *digit = c ? std::strchr(Base64Digits, c) : nullptr;
        if (!digit)
            break;
        bits = (bits << 6) | std::uint32_t(digit - Base64Digits);
        count += 6;
        // The way back for TQ==: T and Q are 19 and 16, together 1232 in 12 bits; 1232 >> 4 is 77,
        // the letter M. The four bits left over are padding and are dropped.
        if (count >= 8) {
            count -= 8;
            bytes += char((bits >> count) & 0xFF);
        }
    }
    return bytes;
}

// An error travels as an ordinary reply document: ok is 0, and the driver takes errmsg, code and
// codeName from it. The connection goes on afterwards, since answer sends this like any other
// reply.
std::string failure(const std::string &message, int code, const char *codeName)
{
    bson_t reply = BSON_INITIALIZER;
    BSON_APPEND_DOUBLE(&reply, "ok", 0.0);
    BSON_APPEND_UTF8(&reply, "errmsg", message.c_str());
    BSON_APPEND_INT32(&reply, "code", code);
    BSON_APPEND_UTF8(&reply, "codeName", codeName);
    std::string bytes = bsonBytes(&reply);
    bson_destroy(&reply);
    return bytes;
}

// A one-stage pipeline {name: document} as BSON bytes of an array.
void appendStage(bson_t *pipeline, int &index, const char *name, const std::string &document)
{
    bson_t argument;
    // An absent option adds no stage and does not use up an index. A find without a filter thus
    // begins with its $sort, and the keys of the array still run 0, 1, 2.
    if (document.empty() ||
        !bson_init_static(&argument, reinterpret_cast<const uint8_t *>(document.data()), document.size()))
        return;
    bson_t stage;
    const std::string key = std::to_string(index++);
    bson_append_document_begin(pipeline, key.c_str(), -1, &stage);
    bson_append_document(&stage, name, -1, &argument);
    bson_append_document_end(pipeline, &stage);
}

// Does for a numeric argument what appendStage does for a document. Both advance the same index,
// so the keys go on counting when the two are mixed.
void appendNumberStage(bson_t *pipeline, int &index, const char *name, std::int64_t value)
{
    bson_t stage;
    const std::string key = std::to_string(index++);
    bson_append_document_begin(pipeline, key.c_str(), -1, &stage);
    BSON_APPEND_INT64(&stage, name, value);
    bson_append_document_end(pipeline, &stage);
}

// Appends documents (BSON bytes each) to an array being built.
void appendDocuments(bson_t *array, const std::vector<std::string> &documents)
{
    // BSON arrays are documents whose keys are the decimal positions, so the keys are counted from
    // 0 here.
    int index = 0;
    for (const std::string &bytes : documents) {
        bson_t document;
        bson_init_static(&document, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
        const std::string key = std::to_string(index++);
        bson_append_document(array, key.c_str(), -1, &document);
    }
}

// A cursor's reply: its id (0 once it is spent), its namespace and one
// batch of documents (BSON bytes each), named firstBatch or nextBatch.
std::string cursorBatch(std::int64_t id, const std::string &ns, const char *batchName,
                        const std::vector<std::string> &documents)
{
    // cursor and batch are open children that write into the buffer of reply. They have to be
    // closed from the inside out, and ok can be appended to reply only once the cursor is closed.
    bson_t reply = BSON_INITIALIZER, cursor, batch;
    BSON_APPEND_DOCUMENT_BEGIN(&reply, "cursor", &cursor);
    BSON_APPEND_INT64(&cursor, "id", id);
    BSON_APPEND_UTF8(&cursor, "ns", ns.c_str());
    BSON_APPEND_ARRAY_BEGIN(&cursor, batchName, &batch);
    appendDocuments(&batch, documents);
    bson_append_array_end(&cursor, &batch);
    bson_append_document_end(&reply, &cursor);
    BSON_APPEND_DOUBLE(&reply, "ok", 1.0);
    std::string bytes = bsonBytes(&reply);
    bson_destroy(&reply);
    return bytes;
}

// The command document with an array field name holding documents added.
std::string withArray(const std::string &command, const std::string &name, const std::vector<std::string> &documents)
{
    bson_t original;
    if (!bson_init_static(&original, reinterpret_cast<const uint8_t *>(command.data()), command.size()))
        return command;
    bson_t out = BSON_INITIALIZER, array;
    // The original goes in first and the array last, so the key that names the command stays the
    // first one, where reply and spoilFor look for it.
    bson_concat(&out, &original);
    bson_append_array_begin(&out, name.c_str(), -1, &array);
    appendDocuments(&array, documents);
    bson_append_array_end(&out, &array);
    std::string bytes = bsonBytes(&out);
    bson_destroy(&out);
    return bytes;
}

// The documents (BSON bytes each) of an array field of a command.
std::vector<std::string> documentsOf(const bson_t *command, const char *key)
{
    std::vector<std::string> documents;
    bson_iter_t it, item;
    if (!bson_iter_init_find(&it, command, key) || !BSON_ITER_HOLDS_ARRAY(&it) || !bson_iter_recurse(&it, &item))
        return documents;
    while (bson_iter_next(&item)) {
        // Items that are not documents are passed over, and the remaining ones close ranks in the
        // result.
        if (!BSON_ITER_HOLDS_DOCUMENT(&item))
            continue;
        uint32_t length = 0;
        const uint8_t *data = nullptr;
        bson_iter_document(&item, &length, &data);
        documents.emplace_back(reinterpret_cast<const char *>(data), length);
    }
    return documents;
}

// A reply with ok 1, the count n and, when there are any, the write errors
// (index, code and message each), as the server reports a partial write.
std::string writeReply(std::int64_t n, std::int64_t modified, bool withModified,
                       const std::vector<std::pair<int, std::string>> &errors, int code = 11000)
{
    // Errors of single statements leave ok at 1: the command as a whole ran, and the driver finds
    // the failures in writeErrors, each with the index of its statement. One code is shared by all
    // entries, by default the one for duplicate keys.
    bson_t reply = BSON_INITIALIZER;
    BSON_APPEND_INT32(&reply, "n", std::int32_t(n));
    if (withModified)
        BSON_APPEND_INT32(&reply, "nModified", std::int32_t(modified));
    if (!errors.empty()) {
        bson_t list;
        BSON_APPEND_ARRAY_BEGIN(&reply, "writeErrors", &list);
        for (std::size_t i = 0; i < errors.size(); ++i) {
            bson_t entry;
            const std::string key = std::to_string(i);
            bson_append_document_begin(&list, key.c_str(), -1, &entry);
            BSON_APPEND_INT32(&entry, "index", errors[i].first);
            BSON_APPEND_INT32(&entry, "code", code);
            BSON_APPEND_UTF8(&entry, "errmsg", errors[i].second.c_str());
            bson_append_document_end(&list, &entry);
        }
        bson_append_array_end(&reply, &list);
    }
    BSON_APPEND_DOUBLE(&reply, "ok", 1.0);
    std::string bytes = bsonBytes(&reply);
    bson_destroy(&reply);
    return bytes;
}

// Whether document passes filter (BSON bytes of a query document).
bool commandMatches(const std::string &document, const std::string &filter)
{
    // Five bytes are the empty document: four of length and the closing zero. It matches
    // everything, as does a missing filter.
    if (filter.empty() || filter.size() <= 5)
        return true;
    bson_t stages = BSON_INITIALIZER;
    int index = 0;
    // Running the filter as a $match over a single document gives count, update and delete the
    // same matching rules as find.
    appendStage(&stages, index, "$match", filter);
    const std::string pipeline = bsonBytes(&stages);
    bson_destroy(&stages);
    BsonDocuments output;
    std::string error;
    return evaluatePipeline({document}, pipeline, output, error) && output.size() == 1;
}

// The _id element of a document, as the bytes of a one-field document.
std::string idOf(const std::string &document)
{
    bson_t parsed;
    bson_iter_t it;
    if (!bson_init_static(&parsed, reinterpret_cast<const uint8_t *>(document.data()), document.size()) ||
        !bson_iter_init_find(&it, &parsed, "_id"))
        return {};
    // The type is part of the bytes, so the int32 1 and the text "1" are different ids. A document
    // without an _id gives an empty string, which insert leaves out of its check for duplicates.
    bson_t out = BSON_INITIALIZER;
    bson_append_iter(&out, "_id", -1, &it);
    std::string bytes = bsonBytes(&out);
    bson_destroy(&out);
    return bytes;
}

// document changed by update: a document of $set and $unset operators, or
// a whole replacement that keeps the _id. Empty with error set when the
// update is of another form.
std::string updated(const std::string &document, const std::string &update, std::string &error)
{
    bson_t original, change;
    bson_init_static(&original, reinterpret_cast<const uint8_t *>(document.data()), document.size());
    bson_init_static(&change, reinterpret_cast<const uint8_t *>(update.data()), update.size());
    bson_iter_t first;
    // The first key decides the form: {$set: {...}} is a document of operators, {name: "x"} a
    // replacement.
    const bool operators = bson_iter_init(&first, &change) && bson_iter_next(&first) && bson_iter_key(&first)[0] == '$';
    bson_t out = BSON_INITIALIZER;
    if (!operators) {
        // The stored _id goes in front and an _id in the replacement is passed over, so replacing
        // a document cannot change its id. The null key given to bson_append_iter below makes it
        // keep the field's own name.
        bson_iter_t id;
        if (bson_iter_init_find(&id, &original, "_id"))
            bson_append_iter(&out, "_id", -1, &id);
        bson_iter_t field;
        bson_iter_init(&field, &change);
        while (bson_iter_next(&field))
            if (std::strcmp(bson_iter_key(&field), "_id") != 0)
                bson_append_iter(&out, nullptr, 0, &field);
    } else {
        // The members of the operators are gathered first and then applied in one pass over the
        // original. Take {_id: 1, a: 1, b: 2} with $set {b: 5, c: 3} and $unset {a: ""}: the pass
        // keeps _id, drops a and writes b as 5. The loop after it skips b, which the original
        // held, and appends c, giving {_id: 1, b: 5, c: 3}.
        bson_t set = BSON_INITIALIZER, unset = BSON_INITIALIZER;
        bson_iter_t op;
        bson_iter_init(&op, &change);
        while (bson_iter_next(&op)) {
            const std::string name = bson_iter_key(&op);
            bson_iter_t members;
            if ((name != "$set" && name != "$unset") || !BSON_ITER_HOLDS_DOCUMENT(&op) ||
                !bson_iter_recurse(&op, &members)) {
                error = "Unknown modifier: " + name;
                bson_destroy(&set);
                bson_destroy(&unset);
                bson_destroy(&out);
                return {};
            }
            while (bson_iter_next(&members))
                bson_append_iter(name == "$set" ? &set : &unset, nullptr, 0, &members);
        }
        // Fields keep their places; new ones go at the end.
        bson_iter_t field;
        bson_iter_init(&field, &original);
        while (bson_iter_next(&field)) {
            bson_iter_t replaced;
            if (bson_iter_init_find(&replaced, &unset, bson_iter_key(&field)))
                continue;
            if (bson_iter_init_find(&replaced, &set, bson_iter_key(&field)))
                bson_append_iter(&out, nullptr, 0, &replaced);
            else
                bson_append_iter(&out, nullptr, 0, &field);
        }
        bson_iter_t added;
        bson_iter_init(&added, &set);
        while (bson_iter_next(&added)) {
            bson_iter_t present;
            if (!bson_iter_init_find(&present, &original, bson_iter_key(&added)))
                bson_append_iter(&out, nullptr, 0, &added);
        }
        bson_destroy(&set);
        bson_destroy(&unset);
    }
    std::string bytes = bsonBytes(&out);
    bson_destroy(&out);
    return bytes;
}

} // namespace

// The JSON maps database names to objects whose members are collections or views: an array lists
// documents, an object holds the options of a view. Everything is gathered in local maps and
// merged under the lock only when the whole text was sound, so a bad fixture changes nothing.
bool MongoStandIn::loadFixture(const std::string &json)
{
    bson_error_t error;
    bson_t *fixture = bson_new_from_json(reinterpret_cast<const uint8_t *>(json.data()), ssize_t(json.size()), &error);
    if (!fixture)
        return false;
    std::map<std::string, std::map<std::string, Documents>> loaded;
    std::map<std::string, std::map<std::string, std::string>> views;
    bool ok = true;
    bson_iter_t database;
    bson_iter_init(&database, fixture);
    while (ok && bson_iter_next(&database)) {
        bson_iter_t collection;
        ok = BSON_ITER_HOLDS_DOCUMENT(&database) && bson_iter_recurse(&database, &collection);
        while (ok && bson_iter_next(&collection)) {
            if (BSON_ITER_HOLDS_DOCUMENT(&collection)) {
                uint32_t length = 0;
                const uint8_t *data = nullptr;
                // data points into fixture, which is destroyed before the merge, so the bytes are
                // copied into the local map.
                bson_iter_document(&collection, &length, &data);
                views[bson_iter_key(&database)][bson_iter_key(&collection)].assign(
                    reinterpret_cast<const char *>(data), length);
                continue;
            }
            bson_iter_t document;
            ok = BSON_ITER_HOLDS_ARRAY(&collection) && bson_iter_recurse(&collection, &document);
            // The entry is made before the loop over its documents, so an empty array still
            // declares a collection.
            Documents &documents = loaded[bson_iter_key(&database)][bson_iter_key(&collection)];
            while (ok && bson_iter_next(&document)) {
                uint32_t length = 0;
                const uint8_t *data = nullptr;
                ok = BSON_ITER_HOLDS_DOCUMENT(&document);
                if (ok) {
                    bson_iter_document(&document, &length, &data);
                    documents.emplace_back(reinterpret_cast<const char *>(data), length);
                }
            }
        }
    }
    bson_destroy(fixture);
    if (!ok)
        return false;
    std::lock_guard lock(m_lock);
    for (auto &[database, collections] : loaded) {
        // m_databases is the list that listDatabases reports: a name goes in once, and known names
        // keep their place. A second fixture replaces collections and views of the same name and
        // leaves the rest alone.
        if (std::find(m_databases.begin(), m_databases.end(), database) == m_databases.end())
            m_databases.push_back(database);
        for (auto &[name, documents] : collections)
            m_collections[database][name] = std::move(documents);
    }
    for (auto &[database, declared] : views) {
        if (std::find(m_databases.begin(), m_databases.end(), database) == m_databases.end())
            m_databases.push_back(database);
        for (auto &[name, options] : declared)
            m_views[database][name] = std::move(options);
    }
    return true;
}

// Stores the options as BSON without looking into them; whether viewOn and pipeline are there
// shows when readableDocuments resolves the view. An earlier view of that name is replaced. False
// means that the JSON could not be parsed, and nothing changes.
bool MongoStandIn::setView(const std::string &database, const std::string &view, const std::string &options)
{
    bson_error_t error;
    bson_t *document = bson_new_from_json(reinterpret_cast<const uint8_t *>(options.data()), ssize_t(options.size()),
                                          &error);
    if (!document)
        return false;
    std::lock_guard lock(m_lock);
    m_views[database][view] = bsonBytes(document);
    bson_destroy(document);
    return true;
}

bool MongoStandIn::loadFixtureFile(const std::string &path)
{
    std::ifstream file(path);
    if (!file)
        return false;
    std::stringstream text;
    text << file.rdbuf();
    return loadFixture(text.str());
}

// Shapes the answers to later hello commands: with a name the server presents itself as a member
// of that set and gives the first host as the primary, with an empty name it looks like a single
// server. The three values change under one lock, so a hello cannot mix old and new ones.
void MongoStandIn::setReplicaSet(std::string name, std::vector<std::string> hosts, std::vector<std::string> arbiters)
{
    std::lock_guard lock(m_lock);
    m_setName = std::move(name);
    m_setHosts = std::move(hosts);
    m_setArbiters = std::move(arbiters);
}

// The text is the relaxed extended JSON of the latest command of that name over all connections,
// or empty when none came. reply records it, so a command that signInReply answers itself does not
// show up here.
std::string MongoStandIn::lastCommand(const std::string &name) const
{
    std::lock_guard lock(m_lock);
    const auto found = m_lastCommands.find(name);
    return found == m_lastCommands.end() ? std::string() : found->second;
}

// Counts the commands that reached reply and also the SASL steps that signInReply handles. A
// command refused for want of a sign-in is not counted.
int MongoStandIn::commandCount(const std::string &name) const
{
    std::lock_guard lock(m_lock);
    const auto found = m_commands.find(name);
    return found == m_commands.end() ? 0 : found->second;
}

// Holds a reply back for m_delayMs in naps of 10 ms, so that a stop is noticed soon; false means
// the server is going down. The delay is read anew on each turn, so a test can shorten it while a
// reply is waiting. m_delayedSent grows only when the wait was not cut short by a stop, and not at
// all when no delay is set. Callers release m_lock first, since this may sleep for long.
bool MongoStandIn::waitDelay()
{
    const auto started = std::chrono::steady_clock::now();
    if (m_delayMs.load() <= 0)
        return true;
    while (std::chrono::steady_clock::now() < started + std::chrono::milliseconds(m_delayMs.load())) {
        if (m_stop)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ++m_delayedSent;
    return true;
}

namespace {

// The cursor reply of a hostile server: a batch of 1000 small documents
// that more always follow, or two documents of which the first holds a text
// 100 bytes past 16 MiB.
std::string spoiledDocuments(const std::string &commandBytes, SpoiledReply how)
{
    bson_t command;
    bson_iter_t iter;
    // A client expects nextBatch in the answer to a getMore and firstBatch in the answer to the
    // command that opened the cursor.
    const bool more = bson_init_static(&command, reinterpret_cast<const uint8_t *>(commandBytes.data()),
                                       commandBytes.size()) &&
                      bson_iter_init(&iter, &command) && bson_iter_next(&iter) &&
                      std::string("getMore") == bson_iter_key(&iter);
    // 16 MiB are 16777216 bytes, so the text has 16777316.
    const std::string longText((16u << 20) + 100, 'x');
    std::vector<std::string> documents;
    const int count = how == SpoiledReply::EndlessBatches ? 1000 : 2;
    for (int i = 0; i < count; ++i) {
        bson_t document = BSON_INITIALIZER;
        BSON_APPEND_INT32(&document, "_id", i + 1);
        if (how == SpoiledReply::LongValue)
            bson_append_utf8(&document, "v", -1, i == 0 ? longText.data() : "short",
                             i == 0 ? int(longText.size()) : 5);
        else
            BSON_APPEND_UTF8(&document, "v", "row");
        documents.push_back(bsonBytes(&document));
        bson_destroy(&document);
    }
    // An id other than 0 tells the client that more is waiting, so it goes on sending getMore; as
    // each answer carries that id again, the cursor has no end. LongValue sends 0, and the client
    // is done after the two documents.
    return cursorBatch(how == SpoiledReply::EndlessBatches ? 4242 : 0, "shop.orders",
                       more ? "nextBatch" : "firstBatch", documents);
}

} // namespace

// Sends the first batch and, when documents are left, keeps the whole result under a new cursor id
// with next at the first one not yet sent. A batchSize of 0 or less means 101: of 250 documents
// 101 go out and next is 101, while exactly 101 go out at once with id 0 and leave no cursor
// behind. It takes m_lock itself, so the caller must not hold it.
std::string MongoStandIn::cursorReply(const std::string &database, const std::string &collection,
                                      Documents documents, std::int64_t batchSize)
{
    const std::string ns = database + "." + collection;
    std::int64_t id = 0;
    Documents first;
    {
        std::lock_guard lock(m_lock);
        const std::size_t size = batchSize > 0 ? std::size_t(batchSize) : std::size_t(101);
        if (documents.size() > size) {
            id = m_nextCursor++;
            first.assign(documents.begin(), documents.begin() + std::ptrdiff_t(size));
            m_cursors[id] = Cursor{ns, std::move(documents), size};
        } else {
            first = std::move(documents);
        }
    }
    return cursorBatch(id, ns, "firstBatch", first);
}

// Runs one command and returns the bytes of its reply document; framing is left to answer.
// Failures are documents too, so the caller sends whatever comes back. m_lock is taken in short
// scopes and released before cursorReply, collectionStatistics and writeOrCount, which take it
// themselves, and before waitDelay, which may sleep. Keep that order when adding a command.
std::string MongoStandIn::reply(const std::string &commandBytes)
{
    bson_t command;
    if (!bson_init_static(&command, reinterpret_cast<const uint8_t *>(commandBytes.data()), commandBytes.size()))
        return failure("the command is not a document", 2, "BadValue");
    bson_iter_t iter;
    std::string name;
    if (bson_iter_init(&iter, &command) && bson_iter_next(&iter))
        name = bson_iter_key(&iter);
    {
        // The JSON text is made before the lock is taken. Recording comes before the command runs,
        // so unknown and failing commands are counted too.
        char *json = bson_as_relaxed_extended_json(&command, nullptr);
        std::lock_guard lock(m_lock);
        ++m_commands[name];
        m_lastCommands[name] = json ? json : "";
        bson_free(json);
    }
    std::string database = textField(&command, "$db");
    // A command without $db, such as a hello sent as a legacy query, is taken to be meant for
    // admin.
    if (database.empty())
        database = "admin";

    if (name == "listCollections") {
        Documents names;
        {
            std::lock_guard lock(m_lock);
            // Collections and views are read under one lock, so the listing shows both as they
            // were at the same moment. An unknown database gives an empty listing rather than an
            // error.
            const auto held = m_collections.find(database);
            const std::map<std::string, Documents> none;
            for (const auto &[collection, documents] : held == m_collections.end() ? none : held->second) {
                bson_t entry = BSON_INITIALIZER, options, info;
                const std::string declared = storedOptions(database, collection);
                bson_t declaredOptions;
                const bool hasOptions =
                    !declared.empty() && bson_init_static(&declaredOptions,
                                                          reinterpret_cast<const uint8_t *>(declared.data()),
                                                          declared.size());
                bson_iter_t series;
                // The declared options decide the type: a timeseries member makes the entry a time
                // series. Without declared options the entry carries an empty options document.
                const bool timeSeries = hasOptions && bson_iter_init_find(&series, &declaredOptions, "timeseries");
                BSON_APPEND_UTF8(&entry, "name", collection.c_str());
                BSON_APPEND_UTF8(&entry, "type", timeSeries ? "timeseries" : "collection");
                if (hasOptions) {
                    BSON_APPEND_DOCUMENT(&entry, "options", &declaredOptions);
                } else {
                    BSON_APPEND_DOCUMENT_BEGIN(&entry, "options", &options);
                    bson_append_document_end(&entry, &options);
                }
                BSON_APPEND_DOCUMENT_BEGIN(&entry, "info", &info);
                BSON_APPEND_BOOL(&info, "readOnly", false);
                bson_append_document_end(&entry, &info);
                names.push_back(bsonBytes(&entry));
                bson_destroy(&entry);
            }
            const auto views = m_views.find(database);
            const std::map<std::string, std::string> noViews;
            for (const auto &[view, options] : views == m_views.end() ? noViews : views->second) {
                bson_t entry = BSON_INITIALIZER, declared, info;
                BSON_APPEND_UTF8(&entry, "name", view.c_str());
                BSON_APPEND_UTF8(&entry, "type", "view");
                if (bson_init_static(&declared, reinterpret_cast<const uint8_t *>(options.data()), options.size()))
                    BSON_APPEND_DOCUMENT(&entry, "options", &declared);
                BSON_APPEND_DOCUMENT_BEGIN(&entry, "info", &info);
                BSON_APPEND_BOOL(&info, "readOnly", true);
                bson_append_document_end(&entry, &info);
                names.push_back(bsonBytes(&entry));
                bson_destroy(&entry);
            }
        }
        // Called after the scope above has released the lock. The batch size of 0 picks the
        // default, so of more than 101 entries the rest is fetched with getMore.
        return cursorReply(database, "$cmd.listCollections", std::move(names), 0);
    }
    if (name == "explain") {
        // How an aggregate would run: the stand-in scans the collection, and
        // says so once the pipeline has been checked.
        const std::string inner = subDocument(&command, "explain");
        // explained points into inner, which has to stay alive until the reply is built, because
        // the explained command is echoed in it. The database comes from the $db of the outer
        // command.
        bson_t explained;
        if (inner.empty() ||
            !bson_init_static(&explained, reinterpret_cast<const uint8_t *>(inner.data()), inner.size()))
            return failure("explain needs the command to explain", 2, "BadValue");
        bson_iter_t first;
        if (!bson_iter_init(&first, &explained) || !bson_iter_next(&first) ||
            std::string(bson_iter_key(&first)) != "aggregate")
            return failure("the stand-in explains aggregate commands only", 2, "BadValue");
        const std::string collection = textField(&explained, "aggregate");
        Documents documents;
        std::string error;
        {
            std::lock_guard lock(m_lock);
            if (!readableDocuments(database, collection, documents, error))
                return failure(error, 40324, "Location40324");
        }
        // The resulting documents are not used; the run is there for the error it may report.
        Documents output;
        if (!evaluatePipeline(documents, subDocument(&explained, "pipeline"), output, error))
            return failure(error, 40324, "Location40324");
        if (!waitDelay())
            return failure("the server is shutting down", 91, "ShutdownInProgress");
        bson_t answer = BSON_INITIALIZER, planner, plan;
        BSON_APPEND_UTF8(&answer, "explainVersion", "1");
        BSON_APPEND_DOCUMENT_BEGIN(&answer, "queryPlanner", &planner);
        BSON_APPEND_UTF8(&planner, "namespace", (database + "." + collection).c_str());
        BSON_APPEND_DOCUMENT_BEGIN(&planner, "winningPlan", &plan);
        BSON_APPEND_UTF8(&plan, "stage", "COLLSCAN");
        bson_append_document_end(&planner, &plan);
        bson_append_document_end(&answer, &planner);
        BSON_APPEND_DOCUMENT(&answer, "command", &explained);
        BSON_APPEND_DOUBLE(&answer, "ok", 1.0);
        std::string bytes = bsonBytes(&answer);
        bson_destroy(&answer);
        return bytes;
    }
    if (name == "find" || name == "aggregate") {
        // Both commands hold the collection under their own name: {find: "orders"} or {aggregate:
        // "orders"}.
        const std::string collection = textField(&command, name.c_str());
        Documents documents;
        std::string error;
        bool view = false;
        {
            std::lock_guard lock(m_lock);
            // Asked under the same lock as the documents, so both answers describe the same
            // moment. The flag is needed further down, where $collStats is refused for a view.
            view = isView(database, collection);
            if (!readableDocuments(database, collection, documents, error))
                return failure(error, 40324, "Location40324");
        }
        std::string pipeline;
        std::int64_t batchSize = 0;
        if (name == "aggregate") {
            pipeline = subDocument(&command, "pipeline");
            const std::string cursor = subDocument(&command, "cursor");
            // An empty array or document still has five bytes, so pipeline: [] and cursor: {}
            // pass. What ends here is a field that is missing or is neither a document nor an
            // array.
            if (pipeline.empty() || cursor.empty())
                return failure("The 'pipeline' and 'cursor' options are required", 9, "FailedToParse");
            bson_t cursorOptions;
            bson_init_static(&cursorOptions, reinterpret_cast<const uint8_t *>(cursor.data()), cursor.size());
            batchSize = numberField(&cursorOptions, "batchSize", 0);
            bson_t stages;
            bson_iter_t stage, first;
            // $collStats describes the collection itself and is a stage that evaluatePipeline does
            // not know, so it is answered here when it opens the pipeline.
            if (bson_init_static(&stages, reinterpret_cast<const uint8_t *>(pipeline.data()), pipeline.size()) &&
                bson_iter_init_find(&stage, &stages, "0") && BSON_ITER_HOLDS_DOCUMENT(&stage) &&
                bson_iter_recurse(&stage, &first) && bson_iter_find(&first, "$collStats")) {
                if (view)
                    return failure("Namespace " + database + "." + collection + " is a view, not a collection", 166,
                                   "CommandNotSupportedOnView");
                return cursorReply(database, collection, {collectionStatistics(database, collection)}, batchSize);
            }
        } else {
            // A find is translated into the pipeline that means the same, so both commands share
            // one evaluator. The order of the stages matters: sorting comes before skipping and
            // limiting, so that these cut the sorted list, and the projection comes last, so that
            // a sort may use a field the projection drops. A skip of 2 with a limit of 3 gives the
            // third to fifth documents. A limit of 0 means no limit and adds no stage.
            bson_t stages = BSON_INITIALIZER;
            int index = 0;
            appendStage(&stages, index, "$match", subDocument(&command, "filter"));
            appendStage(&stages, index, "$sort", subDocument(&command, "sort"));
            if (const std::int64_t skip = numberField(&command, "skip", 0); skip > 0)
                appendNumberStage(&stages, index, "$skip", skip);
            if (const std::int64_t limit = numberField(&command, "limit", 0); limit > 0)
                appendNumberStage(&stages, index, "$limit", limit);
            appendStage(&stages, index, "$project", subDocument(&command, "projection"));
            pipeline = bsonBytes(&stages);
            bson_destroy(&stages);
            batchSize = numberField(&command, "batchSize", 0);
        }
        Documents output;
        if (!evaluatePipeline(documents, pipeline, output, error))
            return failure(error, 40324, "Location40324");
        if (!waitDelay())
            return failure("the server is shutting down", 91, "ShutdownInProgress");
        return cursorReply(database, collection, std::move(output), batchSize);
    }
    if (name == "getMore") {
        bson_iter_t id;
        if (!bson_iter_init_find(&id, &command, "getMore") || !BSON_ITER_HOLDS_INT64(&id))
            return failure("getMore needs a cursor id", 2, "BadValue");
        const std::int64_t cursorId = bson_iter_int64(&id);
        const std::int64_t batchSize = numberField(&command, "batchSize", 101);
        Documents batch;
        std::string ns;
        std::int64_t nextId = cursorId;
        {
            std::lock_guard lock(m_lock);
            const auto found = m_cursors.find(cursorId);
            if (found == m_cursors.end())
                return failure("cursor id " + std::to_string(cursorId) + " not found", 43, "CursorNotFound");
            Cursor &cursor = found->second;
            ns = cursor.ns;
            // Takes the next slice, at least one document long so that the cursor moves on. With
            // 250 documents, next at 101 and a batch size of 101, the slice ends at 202; the one
            // after ends at 250, which spends the cursor. It is then erased, and the id 0 tells
            // the client not to ask again.
            const std::size_t end = std::min(cursor.documents.size(), cursor.next + std::size_t(std::max<std::int64_t>(1, batchSize)));
            batch.assign(cursor.documents.begin() + std::ptrdiff_t(cursor.next),
                         cursor.documents.begin() + std::ptrdiff_t(end));
            cursor.next = end;
            if (end == cursor.documents.size()) {
                // Erasing ends the life of cursor, so ns and batch were copied out before.
                m_cursors.erase(found);
                nextId = 0;
            }
        }
        if (!waitDelay())
            return failure("the server is shutting down", 91, "ShutdownInProgress");
        return cursorBatch(nextId, ns, "nextBatch", batch);
    }
    if (name == "killCursors") {
        bson_t reply = BSON_INITIALIZER, killed;
        BSON_APPEND_ARRAY_BEGIN(&reply, "cursorsKilled", &killed);
        bson_iter_t ids;
        int index = 0;
        if (bson_iter_init_find(&ids, &command, "cursors") && BSON_ITER_HOLDS_ARRAY(&ids) &&
            bson_iter_recurse(&ids, &ids)) {
            while (bson_iter_next(&ids)) {
                const std::int64_t id = bson_iter_as_int64(&ids);
                std::lock_guard lock(m_lock);
                // Ids that are still held are erased, counted in m_killed and reported. A cursor
                // read to its end was erased by getMore already and is not counted.
                if (m_cursors.erase(id)) {
                    ++m_killed;
                    const std::string key = std::to_string(index++);
                    BSON_APPEND_INT64(&killed, key.c_str(), id);
                }
            }
        }
        bson_append_array_end(&reply, &killed);
        for (const char *list : {"cursorsNotFound", "cursorsAlive", "cursorsUnknown"}) {
            bson_t empty;
            BSON_APPEND_ARRAY_BEGIN(&reply, list, &empty);
            bson_append_array_end(&reply, &empty);
        }
        BSON_APPEND_DOUBLE(&reply, "ok", 1.0);
        std::string bytes = bsonBytes(&reply);
        bson_destroy(&reply);
        return bytes;
    }

    if (name == "insert" || name == "update" || name == "delete" || name == "count")
        return writeOrCount(name, database, command);

    bson_t reply = BSON_INITIALIZER;
    if (name == "hello" || name == "isMaster" || name == "ismaster") {
        BSON_APPEND_BOOL(&reply, "helloOk", true);
        BSON_APPEND_BOOL(&reply, "ismaster", true);
        BSON_APPEND_BOOL(&reply, "isWritablePrimary", true);
        BSON_APPEND_INT32(&reply, "maxBsonObjectSize", 16 * 1024 * 1024);
        // This limit of 48000000 bytes lies below the 48 MiB, or 50331648 bytes, that answer
        // accepts, so a client that keeps to it is not cut off.
        BSON_APPEND_INT32(&reply, "maxMessageSizeBytes", 48000000);
        BSON_APPEND_INT32(&reply, "maxWriteBatchSize", 100000);
        BSON_APPEND_DATE_TIME(&reply, "localTime", std::int64_t(time(nullptr)) * 1000);
        BSON_APPEND_INT32(&reply, "logicalSessionTimeoutMinutes", 30);
        BSON_APPEND_INT32(&reply, "connectionId", 1);
        BSON_APPEND_INT32(&reply, "minWireVersion", 0);
        BSON_APPEND_INT32(&reply, "maxWireVersion", 17);
        BSON_APPEND_BOOL(&reply, "readOnly", false);
        // Held to the end of this branch, so the name, hosts and arbiters in the reply come from
        // the same call of setReplicaSet.
        std::lock_guard lock(m_lock);
        if (!m_setName.empty()) {
            BSON_APPEND_UTF8(&reply, "setName", m_setName.c_str());
            const auto appendList = [&reply](const char *key, const std::vector<std::string> &items) {
                bson_t list;
                BSON_APPEND_ARRAY_BEGIN(&reply, key, &list);
                for (std::size_t i = 0; i < items.size(); ++i)
                    BSON_APPEND_UTF8(&list, std::to_string(i).c_str(), items[i].c_str());
                bson_append_array_end(&reply, &list);
            };
            appendList("hosts", m_setHosts);
            if (!m_setArbiters.empty())
                appendList("arbiters", m_setArbiters);
            // front needs a non-empty list, so a set without hosts is reported without a primary.
            if (!m_setHosts.empty())
                BSON_APPEND_UTF8(&reply, "primary", m_setHosts.front().c_str());
        }
        BSON_APPEND_DOUBLE(&reply, "ok", 1.0);
    } else if (name == "buildInfo" || name == "buildinfo") {
        BSON_APPEND_UTF8(&reply, "version", m_version.c_str());
        BSON_APPEND_DOUBLE(&reply, "ok", 1.0);
    } else if (name == "listDatabases") {
        std::vector<std::string> databases;
        {
            std::lock_guard lock(m_lock);
            // Copied, so that the lock is free again while the reply is built.
            databases = m_databases;
        }
        bson_t list;
        BSON_APPEND_ARRAY_BEGIN(&reply, "databases", &list);
        int index = 0;
        for (const std::string &entryName : databases) {
            bson_t entry;
            const std::string key = std::to_string(index++);
            bson_append_document_begin(&list, key.c_str(), -1, &entry);
            BSON_APPEND_UTF8(&entry, "name", entryName.c_str());
            BSON_APPEND_INT64(&entry, "sizeOnDisk", 0);
            BSON_APPEND_BOOL(&entry, "empty", false);
            bson_append_document_end(&list, &entry);
        }
        bson_append_array_end(&reply, &list);
        BSON_APPEND_INT64(&reply, "totalSize", 0);
        BSON_APPEND_DOUBLE(&reply, "ok", 1.0);
    } else if (name == "endSessions") {
        BSON_APPEND_DOUBLE(&reply, "ok", 1.0);
    } else {
        // failure builds a document of its own, so the one begun above is released first.
        bson_destroy(&reply);
        return failure("no such command: '" + name + "'", 59, "CommandNotFound");
    }
    std::string bytes = bsonBytes(&reply);
    bson_destroy(&reply);
    return bytes;
}

// Answers $collStats from the stored bytes: the size is the sum of the BSON lengths, and the other
// figures follow from it, from the number of documents and from the declared options. It takes
// m_lock itself, so callers must not hold it. An unknown collection gives the figures of an empty
// one.
std::string MongoStandIn::collectionStatistics(const std::string &database, const std::string &collection)
{
    Documents documents;
    std::string declared;
    {
        std::lock_guard lock(m_lock);
        documents = storedDocuments(database, collection);
        declared = storedOptions(database, collection);
    }
    // Stays an empty document when nothing was declared, so the lookups below need no case of
    // their own. Otherwise it points into declared, which lives until the end of the method.
    bson_t options = BSON_INITIALIZER;
    if (!declared.empty())
        bson_init_static(&options, reinterpret_cast<const uint8_t *>(declared.data()), declared.size());
    bson_iter_t it;
    const bool timeSeries = bson_iter_init_find(&it, &options, "timeseries");
    const bool capped = bson_iter_init_find(&it, &options, "capped") && bson_iter_as_bool(&it);
    std::int64_t size = 0;
    for (const std::string &document : documents)
        size += std::int64_t(document.size());
    // The storage size computed next is rounded up to whole pages: for 5000 bytes, (5000 + 4095) /
    // 4096 is 2, which makes 8192. An empty collection is lifted from 0 to one page.
    const std::int64_t count = std::int64_t(documents.size());
    // Storage comes in pages of 4 KB; the _id index takes one.
    const std::int64_t storageSize = std::max<std::int64_t>(4096, (size + 4095) / 4096 * 4096);
    const std::string ns = database + "." + collection;
    bson_t reply = BSON_INITIALIZER, stats;
    BSON_APPEND_UTF8(&reply, "ns", ns.c_str());
    BSON_APPEND_UTF8(&reply, "host", "localhost:27017");
    BSON_APPEND_DATE_TIME(&reply, "localTime", std::int64_t(time(nullptr)) * 1000);
    BSON_APPEND_DOCUMENT_BEGIN(&reply, "storageStats", &stats);
    // A time series counts buckets, not documents, and reports neither a
    // document count nor an average; an empty collection has no average.
    BSON_APPEND_INT32(&stats, "size", std::int32_t(size));
    if (!timeSeries) {
        BSON_APPEND_INT32(&stats, "count", std::int32_t(count));
        // The check keeps the division from having a zero divisor. The fraction is dropped: 250
        // bytes in 3 documents give an average of 83.
        if (count > 0)
            BSON_APPEND_INT32(&stats, "avgObjSize", std::int32_t(size / count));
        BSON_APPEND_INT32(&stats, "numOrphanDocs", 0);
    } else {
        bson_t buckets;
        BSON_APPEND_DOCUMENT_BEGIN(&stats, "timeseries", &buckets);
        const std::string bucketsNs = database + ".system.buckets." + collection;
        BSON_APPEND_UTF8(&buckets, "bucketsNs", bucketsNs.c_str());
        BSON_APPEND_INT32(&buckets, "bucketCount", count > 0 ? 1 : 0);
        bson_append_document_end(&stats, &buckets);
    }
    BSON_APPEND_INT32(&stats, "storageSize", std::int32_t(storageSize));
    BSON_APPEND_INT32(&stats, "freeStorageSize", 0);
    BSON_APPEND_BOOL(&stats, "capped", capped);
    if (capped && bson_iter_init_find(&it, &options, "size"))
        BSON_APPEND_INT64(&stats, "maxSize", bson_iter_as_int64(&it));
    const std::int32_t indexes = timeSeries ? 0 : 1;
    BSON_APPEND_INT32(&stats, "nindexes", indexes);
    // An ordinary collection has its one index page, a time series none. With 8192 bytes of
    // storage the total is 12288 for the former and 8192 for the latter.
    BSON_APPEND_INT32(&stats, "totalIndexSize", 4096 * indexes);
    BSON_APPEND_INT32(&stats, "totalSize", std::int32_t(storageSize + 4096 * indexes));
    BSON_APPEND_INT32(&stats, "scaleFactor", 1);
    bson_append_document_end(&reply, &stats);
    std::string bytes = bsonBytes(&reply);
    bson_destroy(&reply);
    return bytes;
}

bool MongoStandIn::setCollectionOptions(const std::string &database, const std::string &collection,
                                        const std::string &options)
{
    bson_error_t error;
    bson_t *document = bson_new_from_json(reinterpret_cast<const uint8_t *>(options.data()), ssize_t(options.size()),
                                          &error);
    if (!document)
        return false;
    std::lock_guard lock(m_lock);
    // Makes the collection when it is new and leaves the documents of an existing one alone.
    // Without this entry listCollections, which walks m_collections, would not show it.
    m_collections[database][collection];
    m_options[database][collection] = bsonBytes(document);
    bson_destroy(document);
    return true;
}

// Handles the three writes and count. The lock is held from here to the end, so each command is
// seen as a whole or not at all by other threads; the helpers called below take no lock
// themselves. Each write statement is applied to the vector in m_collections directly, and
// writeReply reports the counts.
std::string MongoStandIn::writeOrCount(const std::string &name, const std::string &database, const _bson_t &command)
{
    const std::string collection = textField(&command, name.c_str());
    std::lock_guard lock(m_lock);
    // A refusal set by refuseWrites applies to insert, update and delete; count still answers.
    if (name != "count" && !m_refusal.empty())
        return failure(m_refusal, 13, "Unauthorized");
    if (name == "count") {
        Documents counted;
        std::string error;
        // Reading through readableDocuments lets count work on views as well as on collections.
        if (!readableDocuments(database, collection, counted, error))
            return failure(error, 40324, "Location40324");
        const std::string filter = subDocument(&command, "query");
        const auto n = std::count_if(counted.begin(), counted.end(),
                                     [&](const std::string &document) { return commandMatches(document, filter); });
        bson_t reply = BSON_INITIALIZER;
        BSON_APPEND_INT64(&reply, "n", std::int64_t(n));
        BSON_APPEND_DOUBLE(&reply, "ok", 1.0);
        std::string bytes = bsonBytes(&reply);
        bson_destroy(&reply);
        return bytes;
    }
    // Views and collections live in separate maps. Without this check the next step would make a
    // collection under the name of the view and write to that.
    if (isView(database, collection))
        return failure("Namespace " + database + "." + collection + " is a view, not a collection", 166,
                       "CommandNotSupportedOnView");
    // Creates the collection on first use. The reference stays valid because the lock is held
    // while it is used.
    Documents &documents = m_collections[database][collection];
    std::vector<std::pair<int, std::string>> errors;
    std::int64_t n = 0, modified = 0;
    if (name == "insert") {
        int index = 0;
        for (const std::string &document : documentsOf(&command, "documents")) {
            const std::string id = idOf(document);
            // Ids are compared with the stored documents, which by now include those inserted
            // earlier by the same command. For the ids 1, 2, 1 in a new collection n becomes 2,
            // and the error carries the index 2.
            const bool taken = !id.empty() && std::any_of(documents.begin(), documents.end(), [&](const std::string &held) {
                return idOf(held) == id;
            });
            if (taken)
                errors.emplace_back(index, "E11000 duplicate key error collection: " + database + "." + collection +
                                               " index: _id_ dup key");
            else {
                documents.push_back(document);
                ++n;
            }
            ++index;
        }
        return writeReply(n, 0, false, errors);
    }
    const bool update = name == "update";
    int index = 0;
    for (const std::string &statement : documentsOf(&command, update ? "updates" : "deletes")) {
        bson_t parsed;
        bson_init_static(&parsed, reinterpret_cast<const uint8_t *>(statement.data()), statement.size());
        const std::string filter = subDocument(&parsed, "q");
        bool multi = false;
        bson_iter_t flag;
        if (update && bson_iter_init_find(&flag, &parsed, "multi"))
            multi = bson_iter_as_bool(&flag);
        // A delete states its reach as a limit: 0 removes each match, 1 the first one. An update
        // uses multi, which is false when absent.
        if (!update)
            multi = numberField(&parsed, "limit", 0) == 0;
        // erase returns the position after the removed document and the other branches step
        // forward themselves, so the loop head must not advance the iterator.
        for (auto it = documents.begin(); it != documents.end();) {
            if (!commandMatches(*it, filter)) {
                ++it;
                continue;
            }
            ++n;
            if (update) {
                std::string error;
                std::string changed = updated(*it, subDocument(&parsed, "u"), error);
                // A changed document has at least five bytes, so an empty result can only mean
                // that updated has failed.
                if (changed.empty())
                    return failure(error, 9, "FailedToParse");
                // n counts matches, modified only the documents whose bytes changed: a $set of {a:
                // 1} on a document that already holds that value adds to n alone. The comparison
                // has to come before the move.
                if (changed != *it)
                    ++modified;
                *it = std::move(changed);
                ++it;
            } else {
                it = documents.erase(it);
            }
            if (!multi)
                break;
        }
        ++index;
    }
    return writeReply(n, modified, update, errors);
}

// Later inserts, updates and deletes fail with this message; an empty one lets them through again.
void MongoStandIn::refuseWrites(std::string message)
{
    std::lock_guard lock(m_lock);
    m_refusal = std::move(message);
}

namespace {

// What a catalogue holds for a collection, or nothing, without making the
// entry as operator[] would.
template <class Value>
Value heldFor(const std::map<std::string, std::map<std::string, Value>> &catalogue, const std::string &database,
              const std::string &collection)
{
    // The result is a copy, so the caller may go on using it after releasing the lock. An unknown
    // database and an unknown collection both give an empty value.
    const auto db = catalogue.find(database);
    if (db == catalogue.end())
        return {};
    const auto found = db->second.find(collection);
    return found == db->second.end() ? Value() : found->second;
}

} // namespace

MongoStandIn::Documents MongoStandIn::storedDocuments(const std::string &database,
                                                      const std::string &collection) const
{
    // Looks in m_collections alone, so a name that belongs just to a view gives an empty list;
    // readableDocuments is the way to read through views.
    return heldFor(m_collections, database, collection);
}

std::string MongoStandIn::storedOptions(const std::string &database, const std::string &collection) const
{
    return heldFor(m_options, database, collection);
}

bool MongoStandIn::isView(const std::string &database, const std::string &name) const
{
    const auto db = m_views.find(database);
    return db != m_views.end() && db->second.count(name);
}

// Resolves a name to documents. A collection gives its stored ones, and an unknown name an empty
// list; a view first resolves its source by calling this method again and then runs its own
// pipeline on the result. For a view on a view the innermost pipeline therefore runs first. The
// caller holds m_lock through the whole recursion.
bool MongoStandIn::readableDocuments(const std::string &database, const std::string &name, Documents &documents,
                                     std::string &error, int depth) const
{
    if (!isView(database, name)) {
        documents = storedDocuments(database, name);
        return true;
    }
    // The server resolves at most 20 views in a row.
    constexpr int MaxViewDepth = 20;
    // depth is the number of views already passed, so views at depths 0 to 19 are run and a
    // further one fails. A view that leads back to itself reaches this limit and gets an error
    // instead of recursing without end.
    if (depth >= MaxViewDepth) {
        error = "View depth too deep or view cycle detected; maximum depth is " + std::to_string(MaxViewDepth);
        return false;
    }
    const std::string options = heldFor(m_views, database, name);
    bson_t declared;
    bson_iter_t viewOn, pipeline;
    // setView and loadFixture store the options unchecked, so both members are tested here, before
    // viewOn and pipeline are read.
    if (!bson_init_static(&declared, reinterpret_cast<const uint8_t *>(options.data()), options.size()) ||
        !bson_iter_init_find(&viewOn, &declared, "viewOn") || !BSON_ITER_HOLDS_UTF8(&viewOn) ||
        !bson_iter_init_find(&pipeline, &declared, "pipeline") || !BSON_ITER_HOLDS_ARRAY(&pipeline)) {
        error = "The view " + database + "." + name + " names no source and pipeline the stand-in can run";
        return false;
    }
    Documents source;
    // The source name points into options, a local copy that outlives the call. An error from
    // deeper down is passed up as it is.
    if (!readableDocuments(database, bson_iter_utf8(&viewOn, nullptr), source, error, depth + 1))
        return false;
    uint32_t length = 0;
    const uint8_t *data = nullptr;
    bson_iter_array(&pipeline, &length, &data);
    return evaluatePipeline(source, std::string(reinterpret_cast<const char *>(data), length), documents, error);
}

// Shows what is stored, in the order of storage and without resolving views, each document as
// relaxed extended JSON. This is how a test can look at the effect of writes without a client.
std::vector<std::string> MongoStandIn::documentsJson(const std::string &database, const std::string &collection) const
{
    std::lock_guard lock(m_lock);
    std::vector<std::string> texts;
    for (const std::string &bytes : storedDocuments(database, collection)) {
        bson_t document;
        bson_init_static(&document, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
        char *json = bson_as_relaxed_extended_json(&document, nullptr);
        texts.emplace_back(json ? json : "");
        bson_free(json);
    }
    return texts;
}

MongoStandIn::MongoStandIn(std::string version, std::vector<std::string> databases)
    : m_version(std::move(version)), m_databases(std::move(databases))
{
    // Port 0 asks the system for a free port. The thread starts last, when the version and
    // databases it reads are in place. Without a listener no thread is started, and the object
    // still holds fixtures but serves nobody.
    m_port = 0;
    m_listener = openLoopbackListener(m_port);
    if (m_listener >= 0)
        m_thread = std::thread([this] { serve(); });
}

MongoStandIn::~MongoStandIn()
{
    // The order matters: the flag makes the loops end, join waits for the thread, and the listener
    // is closed only when that thread has stopped using it. Closing it earlier could let the
    // descriptor number be given to another file while the thread still accepts on it.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

void MongoStandIn::serve()
{
    // Runs on m_thread and hands each client to answer, which returns when the connection is over
    // or m_stop is set.
    acceptClients(m_listener, m_stop, [this](int client) { answer(client); });
}

// Applies to the replies that follow until it is called again. With a command name the replies to
// that command are spoiled, with an empty one the first reply of each connection. Both values
// change under one lock, so spoilFor sees them as a pair.
void MongoStandIn::spoilReplies(SpoiledReply how, std::string command)
{
    std::lock_guard lock(m_lock);
    m_spoil = how;
    m_spoiledCommand = std::move(command);
}

SpoiledReply MongoStandIn::spoilFor(const std::string &command, bool first) const
{
    std::lock_guard lock(m_lock);
    if (m_spoil == SpoiledReply::None)
        return m_spoil;
    // Without a command name the choice hangs on first, which answer clears after the first reply
    // of a connection; later replies there are sent unharmed.
    if (m_spoiledCommand.empty())
        return first ? m_spoil : SpoiledReply::None;
    bson_t document;
    bson_iter_t iter;
    const bool named = bson_init_static(&document, reinterpret_cast<const uint8_t *>(command.data()), command.size()) &&
                       bson_iter_init(&iter, &document) && bson_iter_next(&iter) &&
                       m_spoiledCommand == bson_iter_key(&iter);
    // A cursor without end goes on in every getMore.
    return named || (m_spoil == SpoiledReply::EndlessBatches && std::string("getMore") == bson_iter_key(&iter))
               ? m_spoil
               : SpoiledReply::None;
}

// Sends the framed reply, damaged as how asks, and returns whether the connection may go on;
// answer ends it on false. message is taken by value because some kinds change it in place.
// documentAt is the offset of the reply document in the whole message, header included.
bool MongoStandIn::sendSpoiled(int client, std::string message, SpoiledReply how, std::size_t documentAt)
{
    switch (how) {
    case SpoiledReply::None: break;
    case SpoiledReply::DocumentPastFrame: {
        // Raises the length of the document by 1000000 while the length of the message stays true,
        // so the document claims to reach past the end of its frame.
        const std::int32_t claimed = int32At(message, documentAt) + 1000000;
        std::memcpy(message.data() + documentAt, &claimed, 4);
        break;
    }
    case SpoiledReply::GarbageCompressed: {
        // Original opcode, size unpacked, compressor (2: zlib), then noise.
        std::string body;
        // Builds a compressed message whose outer frame is correct: 9 bytes of fields and 64 of
        // noise make a body of 73 and a message of 89. The two ids are taken from the real reply,
        // so the client still matches it to its request and fails at unpacking. The noise is
        // computed from i and is the same in each run.
        putInt32(body, int32At(message, 12));
        putInt32(body, 4096);
        body.push_back('\x02');
        for (int i = 0; i < 64; ++i)
            body.push_back(char(0x5A ^ (i * 37)));
        std::string frame;
        putInt32(frame, std::int32_t(16 + body.size()));
        putInt32(frame, int32At(message, 4));
        putInt32(frame, int32At(message, 8));
        putInt32(frame, OpCompressed);
        message = frame + body;
        break;
    }
    case SpoiledReply::WrongOpcode: {
        // The header holds four int32 values: length, request id, the id answered and opcode. The
        // opcode is therefore at byte 12.
        const std::int32_t opcode = 9999;
        std::memcpy(message.data() + 12, &opcode, 4);
        break;
    }
    case SpoiledReply::Truncated:
        // Half of a message of 200 bytes is 100, while its header still promises 200. The shutdown
        // that follows makes the client see the end of the stream at once instead of waiting for
        // the rest.
        writeAll(client, message.substr(0, message.size() / 2));
        ::shutdown(client, SHUT_RDWR);
        return false;
    case SpoiledReply::Silent:
        // Keeps the connection open without a byte until the server stops, so a client gets away
        // only by its own timeout or by giving up.
        while (!m_stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return false;
    case SpoiledReply::Drip:
        // Sends one byte about every second, so data keeps coming but the message takes very long.
        // The second is cut into 50 naps of 20 ms, which lets a stop get through quickly.
        for (std::size_t at = 0; at < message.size() && !m_stop; ++at) {
            if (!writeAll(client, message.substr(at, 1)))
                return false;
            for (int slice = 0; slice < 50 && !m_stop; ++slice)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    case SpoiledReply::Huge: {
        std::string header;
        // Announces 2147483647 bytes, the largest int32, followed by the remaining 12 bytes of the
        // real header. Noise then follows in blocks of 64 KiB until the client hangs up or the
        // server stops.
        putInt32(header, 0x7fffffff);
        header += message.substr(4, 12);
        if (!writeAll(client, header))
            return false;
        const std::string noise(65536, 'z');
        while (!m_stop && writeAll(client, noise)) {
        }
        return false;
    }
    case SpoiledReply::EndlessBatches:
    case SpoiledReply::LongValue: break; // the document itself is spoiled
    }
    return writeAll(client, message);
}

// From now on connections have to sign in before commands other than the handshake ones are run; a
// null pointer lifts this. Connections that have signed in already stay so, since that is kept per
// connection.
void MongoStandIn::requireSignIn(std::shared_ptr<SaslSignIn> signIn)
{
    std::lock_guard lock(m_lock);
    m_signIn = std::move(signIn);
}

// The user of the latest sign-in completed on any connection, or empty when there was none.
std::string MongoStandIn::signedInUser() const
{
    std::lock_guard lock(m_lock);
    return m_signedInUser;
}

// Stands between answer and reply. nullopt means that the command may go on to reply; a value is
// the finished reply, either a step of the sign-in or a refusal. state belongs to one connection
// and carries its conversation from saslStart to saslContinue. The shared sign-in is copied under
// the lock, so it stays alive here even if requireSignIn replaces it meanwhile.
std::optional<std::string> MongoStandIn::signInReply(const std::string &commandBytes, ConnectionSignIn &state)
{
    std::shared_ptr<SaslSignIn> signIn;
    {
        std::lock_guard lock(m_lock);
        signIn = m_signIn;
    }
    if (!signIn)
        return std::nullopt;
    bson_t command;
    if (!bson_init_static(&command, reinterpret_cast<const uint8_t *>(commandBytes.data()), commandBytes.size()))
        return std::nullopt;
    bson_iter_t iter;
    std::string name;
    if (bson_iter_init(&iter, &command) && bson_iter_next(&iter))
        name = bson_iter_key(&iter);
    if (name == "saslStart" || name == "saslContinue") {
        {
            std::lock_guard lock(m_lock);
            // Counted here because a SASL command does not reach reply while a sign-in is
            // required. Its text is not kept for lastCommand.
            ++m_commands[name];
        }
        // Each saslStart begins a new conversation in place of an earlier one. A saslContinue
        // without a start finds none and is refused.
        if (name == "saslStart")
            state.conversation = signIn->begin();
        if (!state.conversation)
            return failure("no SASL conversation is open", 17, "ProtocolError");
        // The payload comes as binary data or as Base64 text; the answer
        // goes back in the same form, as a server does it.
        std::string payload;
        bool asText = false;
        bson_iter_t found;
        if (bson_iter_init_find(&found, &command, "payload") && BSON_ITER_HOLDS_BINARY(&found)) {
            bson_subtype_t subtype;
            std::uint32_t length = 0;
            const std::uint8_t *bytes = nullptr;
            bson_iter_binary(&found, &subtype, &length, &bytes);
            payload.assign(reinterpret_cast<const char *>(bytes), length);
        } else if (bson_iter_init_find(&found, &command, "payload") && BSON_ITER_HOLDS_UTF8(&found)) {
            asText = true;
            payload = fromBase64(bson_iter_utf8(&found, nullptr));
        }
        bool done = false;
        std::string error;
        const std::optional<std::string> answer =
            state.conversation->step(textField(&command, "mechanism"), payload, done, error);
        if (!answer) {
            // Dropping the conversation means that a further saslContinue is refused as well; the
            // client has to begin again with saslStart.
            state.conversation.reset();
            return failure("Authentication failed: " + error, 18, "AuthenticationFailed");
        }
        if (done) {
            // From here on signInReply lets the other commands of this connection through. The
            // lock is for m_signedInUser, which is shared between connections, while state is not.
            state.signedIn = true;
            std::lock_guard lock(m_lock);
            m_signedInUser = state.conversation->user();
        }
        bson_t reply = BSON_INITIALIZER;
        BSON_APPEND_INT32(&reply, "conversationId", 1);
        BSON_APPEND_BOOL(&reply, "done", done);
        if (asText)
            BSON_APPEND_UTF8(&reply, "payload", toBase64(*answer).c_str());
        else
            BSON_APPEND_BINARY(&reply, "payload", BSON_SUBTYPE_BINARY,
                               reinterpret_cast<const uint8_t *>(answer->data()), std::uint32_t(answer->size()));
        BSON_APPEND_DOUBLE(&reply, "ok", 1.0);
        std::string bytes = bsonBytes(&reply);
        bson_destroy(&reply);
        return bytes;
    }
    // A driver sends these before or without signing in, hello above all, so they pass on an open
    // connection. Everything else is refused until the sign-in is done.
    const bool handshake = name == "hello" || name == "isMaster" || name == "ismaster" || name == "buildInfo" ||
                           name == "buildinfo" || name == "endSessions" || name == "ping";
    if (handshake || state.signedIn)
        return std::nullopt;
    return failure("command " + name + " requires authentication", 13, "Unauthorized");
}

// Serves one connection, one message at a time, until the client leaves, a message is malformed, a
// spoiled reply ends it or the server stops. The order for each message is fixed: read the frame,
// find the command document, fold in the document sections, ask signInReply, then answer in the
// protocol of the request.
void MongoStandIn::answer(int client)
{
    ConnectionSignIn signIn;
    bool first = true; // the connection's first reply is the handshake's
    while (!m_stop) {
        // Waiting in steps of 50 ms keeps the thread from sitting in recv for good, so m_stop is
        // noticed even when the client is quiet.
        pollfd waiting{client, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, 50);
        if (ready == 0)
            continue;
        if (ready < 0)
            return;
        std::int32_t header[4];
        // The length in the header includes its own 16 bytes, so a smaller one is malformed and
        // would make the body size below negative. The upper bound keeps a wild length from
        // causing a huge allocation.
        if (!readAll(client, header, sizeof header) || header[0] < 16 || header[0] > 48 * 1024 * 1024)
            return;
        std::string body(std::size_t(header[0] - 16), '\0');
        if (!readAll(client, body.data(), body.size()))
            return;
        const std::int32_t requestId = header[1];
        const std::int32_t opCode = header[3];
        // Where the command's document starts in the body.
        std::size_t at = 0;
        if (opCode == OpQuery) {
            at = 4;
            // For the name admin.$cmd, ten characters from byte 4, the zero is at 14 and the
            // document starts at 14 + 1 + 8 = 23.
            at = body.find('\0', at) + 1 + 8; // collection name, skip and return counts
        } else if (opCode == OpMsg) {
            at = 4;
            // The flag bits fill the first four bytes and the kind of the first section the fifth.
            // Kind 0 is a single document, so the command starts at byte 5; a message that opens
            // with another kind ends the connection.
            if (at >= body.size() || body[at] != 0)
                return;
            ++at;
        } else {
            return;
        }
        if (at + 4 > body.size())
            return;
        // Five bytes are the smallest BSON document. Checking the end as well keeps the copy below
        // inside the body.
        if (int32At(body, at) < 5 || at + std::size_t(int32At(body, at)) > body.size())
            return;
        std::string command(body.data() + at, std::size_t(int32At(body, at)));
        if (opCode == OpMsg) {
            // Write commands carry their documents in sections of their own
            // (kind 1: a size, an identifier, then documents); each becomes
            // an array of that name in the command, as the server reads it.
            const std::size_t end = body.size() - ((int32At(body, 0) & 1) ? 4 : 0);
            std::size_t section = at + command.size();
            while (section + 5 <= end && body[section] == 1) {
                // The size counts itself, the identifier and the documents, but not the kind byte
                // before it. Take a section at 100 with the identifier documents and one document
                // of 22 bytes: its size is 4 + 10 + 22 = 36, the name starts at 105, its zero is
                // at 114, the document runs from 115, and stop is 137.
                const std::size_t size = std::size_t(int32At(body, section + 1));
                const std::size_t name = section + 5;
                const std::size_t stop = section + 1 + size;
                const std::size_t nameEnd = body.find('\0', name);
                if (size < 5 || stop > end || nameEnd == std::string::npos || nameEnd >= stop)
                    return;
                Documents documents;
                for (std::size_t doc = nameEnd + 1; doc + 4 <= stop;) {
                    const std::size_t length = std::size_t(int32At(body, doc));
                    // A length below five is no document, and a length of 0 would keep this loop
                    // on the same spot for ever.
                    if (length < 5 || doc + length > stop)
                        return;
                    documents.emplace_back(body.data() + doc, length);
                    doc += length;
                }
                command = withArray(command, body.substr(name, nameEnd - name), documents);
                section = stop;
            }
        }
        // The sign-in is asked first, and its reply wins over spoiled documents and over reply.
        // Commands answered by spoiledDocuments do not reach reply either, so they are not
        // counted. For the other kinds of damage reply runs as usual and sendSpoiled changes the
        // result.
        std::optional<std::string> gated = signInReply(command, signIn);
        const SpoiledReply spoil = spoilFor(command, first);
        const std::string document = gated ? std::move(*gated)
                                     : spoil == SpoiledReply::EndlessBatches || spoil == SpoiledReply::LongValue
                                         ? spoiledDocuments(command, spoil)
                                         : reply(command);

        std::string payload;
        if (opCode == OpQuery) {
            // The fields before the document take 4 + 8 + 4 + 4 = 20 bytes in a legacy reply, and
            // 4 + 1 = 5 bytes in the other branch.
            putInt32(payload, 0); // response flags
            payload.append(8, '\0'); // cursor id
            putInt32(payload, 0); // starting from
            putInt32(payload, 1); // documents returned
        } else {
            putInt32(payload, 0); // flag bits
            payload.push_back('\0'); // one body section
        }
        payload += document;
        std::string message;
        putInt32(message, std::int32_t(16 + payload.size()));
        // The reply gets an id of its own, offset from that of the request; the next field repeats
        // the id of the request, by which the client matches the two.
        putInt32(message, requestId + 1000000);
        putInt32(message, requestId);
        putInt32(message, opCode == OpQuery ? OpReply : OpMsg);
        message += payload;
        // The document is the last part of the message, so its start is found from the end: 16 +
        // 20 = 36 in a legacy reply and 16 + 5 = 21 otherwise.
        const std::size_t documentAt = message.size() - document.size();
        if (!sendSpoiled(client, std::move(message), spoil, documentAt))
            return;
        // Cleared only after a reply went out and the connection goes on, so spoilFor sees true
        // for exactly one command per connection.
        first = false;
    }
}

} // namespace zelmora_test
