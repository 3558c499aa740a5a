// Posting the cached changes of a page of documents (MongoConnection::
// findPage) back to its collection, one document at a time.
//
// A cell becomes a BSON value by what it holds and what it was read as:
// a cell marked as an embedded document or array is its JSON text read as
// data (extended JSON, so {"$oid": ...} and {"$date": ...} keep their
// kinds); an object id cell its id; a text written as a string a string;
// a text in a column of numbers, Booleans or dates the value it spells, or
// the row fails with a message that names the field; any other text a
// string. An absent cell is a field
// the document does not have.
#include "MongoDriver.h"

#include <mongoc/mongoc.h>

#include "BsonText.h"
#include "resultset/SpelledKinds.h"

#include <charconv>
#include <cstring>
#include <ctime>

namespace korlib::drivers {

using namespace libkorInterface;
using resultset::CellKind;
using resultset::CellView;
namespace FieldType = resultset::FieldType;

namespace {

// "yyyy-mm-dd hh:mm:ss" (or with a "T"), with ".mmm" or fewer digits of
// milliseconds after it, UTC, as milliseconds since 1970.
bool dateTimeOf(std::string_view text, std::int64_t &ms)
{
    std::tm parts{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char separator = ' ';
    std::string copy(text);
    if (copy.size() > 64)
        return false;
    // The fraction: up to three digits after a dot at the end.
    int millis = 0;
    if (const std::size_t dot = copy.find('.'); dot != std::string::npos) {
        const std::string digits = copy.substr(dot + 1);
        if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        millis = std::stoi(digits) * (digits.size() == 1 ? 100 : digits.size() == 2 ? 10 : 1);
        copy.resize(dot);
    }
    const int read = std::sscanf(copy.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &year, &month, &day, &separator, &hour,
                                 &minute, &second);
    if (read != 3 && read != 7)
        return false;
    if (read == 3 && millis != 0)
        return false;
    if (read == 7 && separator != ' ' && separator != 'T')
        return false;
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return false;
    ms = std::int64_t(timegm(&parts)) * 1000 + millis;
    return true;
}

// The subtype bytes are written back with: the one they were read with.
bson_subtype_t binarySubtypeOf(TCMDatasetValueType valueType)
{
    switch (valueType) {
    case DatasetValueTypeFunction: return BSON_SUBTYPE_FUNCTION;
    case DatasetValueTypeUUID: return BSON_SUBTYPE_UUID;
    case DatasetValueTypeMD5: return BSON_SUBTYPE_MD5;
    case DatasetValueTypeUser: return BSON_SUBTYPE_USER;
    default: return BSON_SUBTYPE_BINARY;
    }
}

// The server's type of a kind kept as a text of its own.
bson_type_t spelledBsonType(TCMDatasetValueType valueType)
{
    switch (valueType) {
    case DatasetValueTypeCode: return BSON_TYPE_CODE;
    case DatasetValueTypeRegex: return BSON_TYPE_REGEX;
    case DatasetValueTypeTimestamp: return BSON_TYPE_TIMESTAMP;
    case DatasetValueTypeDecimal128: return BSON_TYPE_DECIMAL128;
    default: return BSON_TYPE_EOD;
    }
}

// Appends the cell as the value of key to document; false with why in error.
bool appendCell(bson_t *document, const std::string &key, const CellView &cell, TCMDatasetValueType valueType,
                TCMDatasetFieldType fieldType, std::string &error)
{
    const char *name = key.c_str();
    const auto refuse = [&](const char *what) {
        error = "MongoDB: the value \"" + std::string(cell.bytes) + "\" of the field \"" + key + "\" is not " + what +
                ".";
        return false;
    };
    switch (cell.kind) {
    case CellKind::Null:
    case CellKind::Absent: return BSON_APPEND_NULL(document, name);
    case CellKind::Integer:
        if (fieldType == FieldType::Bool)
            return BSON_APPEND_BOOL(document, name, cell.integer != 0);
        if (cell.integer >= INT32_MIN && cell.integer <= INT32_MAX)
            return BSON_APPEND_INT32(document, name, std::int32_t(cell.integer));
        return BSON_APPEND_INT64(document, name, cell.integer);
    case CellKind::Float: return BSON_APPEND_DOUBLE(document, name, cell.real);
    case CellKind::Blob:
        return bson_append_binary(document, name, -1, binarySubtypeOf(valueType),
                                  reinterpret_cast<const uint8_t *>(cell.bytes.data()), std::uint32_t(cell.bytes.size()));
    case CellKind::Text: break;
    }
    const std::string_view text = cell.bytes;
    if (valueType == DatasetValueTypeDocument || valueType == DatasetValueTypeArray) {
        std::string why;
        Bson holder = wrappedJsonValue(std::string(text), why);
        bson_iter_t value;
        if (!holder || !bson_iter_init_find(&value, holder.get(), "v"))
            return refuse(valueType == DatasetValueTypeArray ? "a JSON array" : "a JSON document");
        return bson_append_iter(document, name, -1, &value);
    }
    if (valueType == DatasetValueTypeOID) {
        const std::string hex(text);
        if (!bson_oid_is_valid(hex.c_str(), hex.size()) || hex.size() != 24)
            return refuse("an object id");
        bson_oid_t oid;
        bson_oid_init_from_string(&oid, hex.c_str());
        return BSON_APPEND_OID(document, name, &oid);
    }
    // Code, a regular expression, a timestamp or a decimal goes back as
    // its kind, whatever its text was edited to: a text that spells no
    // value of it is refused, and the change stays to be mended.
    if (resultset::spelled::isSpelledKind(valueType)) {
        const std::optional<forms::json::Value> spelled = resultset::spelled::extendedJson(valueType, text);
        std::string why;
        const Bson holder = spelled ? wrappedJsonValue(forms::json::writeCompact(*spelled), why) : Bson();
        bson_iter_t value;
        if (!holder || !bson_iter_init_find(&value, holder.get(), "v") ||
            bson_iter_type(&value) != spelledBsonType(valueType))
            return refuse(resultset::spelled::described(valueType).c_str());
        return bson_append_iter(document, name, -1, &value);
    }
    // A text cell read from a number, Boolean or date keeps that kind; any
    // other text follows its column.
    switch (valueType) {
    case DatasetValueTypeInt32:
    case DatasetValueTypeInt64: fieldType = FieldType::Int64; break;
    case DatasetValueTypeDouble: fieldType = FieldType::Double; break;
    case DatasetValueTypeBool: fieldType = FieldType::Bool; break;
    case DatasetValueTypeDateTime: fieldType = FieldType::DateTime; break;
    default: break;
    }
    if (fieldType == FieldType::Int64) {
        std::int64_t number = 0;
        const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (failed != std::errc() || end != text.data() + text.size())
            return refuse("a whole number");
        return number >= INT32_MIN && number <= INT32_MAX ? BSON_APPEND_INT32(document, name, std::int32_t(number))
                                                          : BSON_APPEND_INT64(document, name, number);
    }
    if (fieldType == FieldType::Double) {
        const std::string copy(text);
        char *end = nullptr;
        const double number = std::strtod(copy.c_str(), &end);
        if (copy.empty() || end != copy.c_str() + copy.size())
            return refuse("a number");
        return BSON_APPEND_DOUBLE(document, name, number);
    }
    if (fieldType == FieldType::Bool) {
        if (text == "true" || text == "1")
            return BSON_APPEND_BOOL(document, name, true);
        if (text == "false" || text == "0")
            return BSON_APPEND_BOOL(document, name, false);
        return refuse("true or false");
    }
    if (fieldType == FieldType::DateTime) {
        std::int64_t ms = 0;
        if (!dateTimeOf(text, ms))
            return refuse("a date and time (yyyy-mm-dd hh:mm:ss)");
        return BSON_APPEND_DATE_TIME(document, name, ms);
    }
    return bson_append_utf8(document, name, -1, text.data(), int(text.size()));
}

// Whether the first values of two one-field documents are the same.
bool sameValue(const bson_t *a, const bson_t *b)
{
    return a->len == b->len && std::memcmp(bson_get_data(a), bson_get_data(b), a->len) == 0;
}

// What writing one changed row of a collection needs.
struct RowWrite {
    resultset::ResultStore &store;
    mongoc_collection_t *collection;
    int idColumn;
    const resultset::PendingRow &row;
    // The connection, whose wording a refusal takes.
    const MongoConnection &connection;
    std::string error;

    // A value written as a string (pasted from one, say) stays a string
    // whatever the rest of its column holds.
    bool appendField(int column, const CellView &cell, bson_t *into, const std::string &key)
    {
        const TCMDatasetFieldType fieldType = store.keptValueType(row.row, column) == DatasetValueTypeString
                                                  ? FieldType::String
                                                  : store.column(column).fieldType;
        return appendCell(into, key, cell, store.valueType(row.row, column), fieldType, error);
    }
};

Status deleteDocument(RowWrite &write, const bson_t *filter)
{
    bson_error_t refusal;
    Bson reply(bson_new());
    if (!mongoc_collection_delete_one(write.collection, filter, nullptr, reply.get(), &refusal))
        return write.connection.failure(refusal);
    bson_iter_t count;
    if (bson_iter_init_find(&count, reply.get(), "deletedCount") && bson_iter_as_int64(&count) == 0)
        return Status::failure(RowNotFoundMessage);
    return Status::success();
}

Status insertDocument(RowWrite &write, std::vector<std::optional<resultset::CellValue>> &refreshed)
{
    resultset::ResultStore &store = write.store;
    const int idColumn = write.idColumn;
    Bson document(bson_new());
    bool hasId = false;
    for (const auto &[column, cell] : write.row.changes) {
        if (cell.kind == CellKind::Null || cell.kind == CellKind::Absent)
            continue;
        hasId = hasId || column == idColumn;
        if (!write.appendField(column, cell, document.get(), store.column(column).name))
            return Status::failure(write.error);
    }
    // The id is made here, so that the new row can show it and be found
    // again by it.
    bson_oid_t oid;
    if (!hasId) {
        bson_oid_init(&oid, nullptr);
        Bson withId(bson_new());
        BSON_APPEND_OID(withId.get(), "_id", &oid);
        bson_concat(withId.get(), document.get());
        document = std::move(withId);
    }
    bson_error_t refusal;
    if (!mongoc_collection_insert_one(write.collection, document.get(), nullptr, nullptr, &refusal))
        return write.connection.failure(refusal);
    if (!hasId && idColumn >= 0) {
        char hex[25];
        bson_oid_to_string(&oid, hex);
        refreshed.assign(std::size_t(store.columnCount()), std::nullopt);
        resultset::CellValue id;
        id.kind = CellKind::Text;
        id.bytes = hex;
        refreshed[std::size_t(idColumn)] = std::move(id);
        store.setValueType(write.row.row, idColumn, DatasetValueTypeOID);
    }
    return Status::success();
}

Status updateDocument(RowWrite &write, const bson_t *filter)
{
    Bson set(bson_new()), unset(bson_new());
    for (const auto &[column, cell] : write.row.changes) {
        const std::string &key = write.store.column(column).name;
        if (column == write.idColumn) {
            // Writing the id it already has is no change; another id is
            // another document, which an update cannot make.
            Bson written(bson_new());
            if (!write.appendField(column, cell, written.get(), "_id"))
                return Status::failure(write.error);
            if (!sameValue(written.get(), filter))
                return Status::failure("MongoDB: the \"_id\" of a document cannot be changed.");
            continue;
        }
        if (cell.kind == CellKind::Absent)
            BSON_APPEND_UTF8(unset.get(), key.c_str(), "");
        else if (!write.appendField(column, cell, set.get(), key))
            return Status::failure(write.error);
    }
    if (bson_empty(set.get()) && bson_empty(unset.get()))
        return Status::success();
    Bson update(bson_new());
    if (!bson_empty(set.get()))
        BSON_APPEND_DOCUMENT(update.get(), "$set", set.get());
    if (!bson_empty(unset.get()))
        BSON_APPEND_DOCUMENT(update.get(), "$unset", unset.get());
    bson_error_t refusal;
    Bson reply(bson_new());
    if (!mongoc_collection_update_one(write.collection, filter, update.get(), nullptr, reply.get(), &refusal))
        return write.connection.failure(refusal);
    bson_iter_t matched;
    if (bson_iter_init_find(&matched, reply.get(), "matchedCount") && bson_iter_as_int64(&matched) == 0)
        return Status::failure(RowNotFoundMessage);
    return Status::success();
}

} // namespace

PostReport MongoConnection::postChanges(resultset::ResultStore &store)
{
    CachedPost post(store);
    const std::optional<resultset::EditTarget> target = store.editTarget();
    if (!target || target->table.empty())
        return post.failAll(NotEditableMessage);
    if (!m_client)
        return post.failAll("MongoDB: the connection is closed.");
    const int idColumn = target->keyColumns.empty() ? -1 : target->keyColumns.front();
    mongoc_collection_t *collection =
        mongoc_client_get_collection(m_client, target->schema.c_str(), target->table.c_str());
    beginCall();

    PostSteps steps;
    steps.begin = [] { return Status::success(); };
    steps.beginRow = [this] {
        return m_cancelled ? Status::failure(CancelledMessage) : Status::success();
    };
    steps.undoRow = [] { return true; }; // a refused document wrote nothing
    steps.commit = [] { return Status::success(); };
    steps.writeRow = [&](const resultset::PendingRow &row, std::vector<std::optional<resultset::CellValue>> &refreshed) {
        RowWrite write{store, collection, idColumn, row, *this, {}};
        if (row.status == drsInsert)
            return insertDocument(write, refreshed);
        // The document's _id as it was read: the filter of an update or delete.
        if (idColumn < 0 || row.keyValues.empty() || row.keyValues.front().kind == CellKind::Null ||
            row.keyValues.front().kind == CellKind::Absent)
            return Status::failure("MongoDB: the document has no \"_id\" to be found again by.");
        // The key's kind is the one it was read with, which an edit of
        // other fields does not change.
        Bson filter(bson_new());
        const TCMDatasetValueType idType = store.valueType(row.row, idColumn);
        if (!appendCell(filter.get(), "_id", row.keyValues.front(), idType, store.column(idColumn).fieldType,
                        write.error))
            return Status::failure(write.error);
        if (row.status == drsDelete)
            return deleteDocument(write, filter.get());
        return updateDocument(write, filter.get());
    };
    PostReport report = post.run(steps);
    mongoc_collection_destroy(collection);
    return report;
}

} // namespace korlib::drivers
