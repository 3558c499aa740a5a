#include "MongoDriver.h"

#include <mongoc/mongoc.h>

#include "BsonText.h"
#include "ConnectionParameters.h"
#include "MongoWire.h"
#include "ResultBounds.h"
#include "resultset/DatasetTree.h"
#include "resultset/SpelledKinds.h"
#include "workers/SerialWorker.h"

#include <dlfcn.h>

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace korlib::drivers {

using namespace libkorInterface;

namespace {

constexpr int DefaultServerSelectionTimeoutMs = 10000;
// How long a call waits for the server's reply unless the connection says
// otherwise, as the other drivers wait (the client library's own 300 s
// would hold a call on a silent server for five minutes).
constexpr int DefaultSocketTimeoutMs = 30000;

// The client library's log: its warnings and errors as it writes them, its
// chatter (one line for every connection made, among others) left out.
void logHandler(mongoc_log_level_t level, const char *domain, const char *message, void *data)
{
    if (level <= MONGOC_LOG_LEVEL_WARNING)
        mongoc_log_default_handler(level, domain, message, data);
}

void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        mongoc_init();
        mongoc_log_set_handler(logHandler, nullptr);
    });
}


Status failureOf(const bson_error_t &error) { return Status::failure(std::string("MongoDB: ") + error.message, int(error.code)); }

// A failed call of the client library: what the connection's stream met
// (MongoWire.h) named as such, else the library's own words.
Status wireFailure(const MongoWireState &wire, bool cancelled, const bson_error_t &error)
{
    if (wire.tooLarge)
        return Status::failure(MongoConnection::ReplyTooLargeMessage);
    if (wire.refused)
        return Status::failure(MongoConnection::UnreadableReplyMessage);
    if (cancelled)
        return Status::failure(MongoConnection::CancelledMessage);
    if (const int ms = wire.timedOutAfterMs)
        return Status::failure("MongoDB: the server did not answer within " + std::to_string((ms + 999) / 1000) +
                               " seconds; the connection to it was closed.");
    return failureOf(error);
}

// A host name or SRV name that cannot change the meaning of the address.
bool plainHost(const std::string &host)
{
    return !host.empty() && host.find_first_of("/?@,#% ") == std::string::npos;
}

// Whether the SASL library that the MongoDB client library signs in with
// offers the GSSAPI (Kerberos) mechanism: the library and its plugins are
// installed apart from each other.
bool gssapiMechanismAvailable()
{
    using ListMechanisms = const char **(*)();
    void *sasl = dlopen("libsasl2.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!sasl)
        return false;
    const auto list = reinterpret_cast<ListMechanisms>(dlsym(sasl, "sasl_global_listmech"));
    bool found = false;
    if (const char **mechanisms = list ? list() : nullptr)
        for (; *mechanisms && !found; ++mechanisms)
            found = std::string_view(*mechanisms) == "GSSAPI";
    dlclose(sasl);
    return found;
}

// Sets one of the user's extra options with the type the driver keeps it
// in; false when the value does not fit that type or the option.
bool setUriOption(mongoc_uri_t *uri, const ExtraParameter &parameter)
{
    const char *key = parameter.key.c_str();
    const std::string &value = parameter.value;
    if (mongoc_uri_option_is_bool(key)) {
        if (value != "true" && value != "false")
            return false;
        return mongoc_uri_set_option_as_bool(uri, key, value == "true");
    }
    if (mongoc_uri_option_is_int32(key) || mongoc_uri_option_is_int64(key)) {
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (error != std::errc() || end != value.data() + value.size())
            return false;
        if (mongoc_uri_option_is_int64(key))
            return mongoc_uri_set_option_as_int64(uri, key, number);
        return number >= INT32_MIN && number <= INT32_MAX && mongoc_uri_set_option_as_int32(uri, key, std::int32_t(number));
    }
    return mongoc_uri_option_is_utf8(key) && mongoc_uri_set_option_as_utf8(uri, key, value.c_str());
}

// The text of one value as a grid shows it: texts as they are, numbers,
// Booleans, object ids in hex, dates as UTC "yyyy-mm-dd hh:mm:ss" (".mmm"
// after it when the milliseconds are not 0), code, regular expressions,
// timestamps and decimals in their own texts (resultset/SpelledKinds.h),
// and documents, arrays and the rest as relaxed JSON.
std::string valueText(const bson_iter_t &value)
{
    switch (bson_iter_type(&value)) {
    case BSON_TYPE_UTF8: {
        uint32_t length = 0;
        const char *text = bson_iter_utf8(&value, &length);
        return std::string(text, length);
    }
    case BSON_TYPE_INT32: return std::to_string(bson_iter_int32(&value));
    case BSON_TYPE_INT64: return std::to_string(bson_iter_int64(&value));
    case BSON_TYPE_DOUBLE: {
        // The shortest text that reads back, as a grid shows every real.
        char text[32];
        return std::string(text, std::to_chars(text, text + sizeof text, bson_iter_double(&value)).ptr);
    }
    case BSON_TYPE_BOOL: return bson_iter_bool(&value) ? "true" : "false";
    case BSON_TYPE_OID: {
        char hex[25];
        bson_oid_to_string(bson_iter_oid(&value), hex);
        return hex;
    }
    case BSON_TYPE_DATE_TIME: {
        const std::int64_t ms = bson_iter_date_time(&value);
        const std::time_t seconds = std::time_t(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
        // Milliseconds only where there are any.
        const int millis = int(((ms % 1000) + 1000) % 1000);
        if (millis == 0)
            return text;
        char fraction[8];
        std::snprintf(fraction, sizeof fraction, ".%03d", millis);
        return std::string(text) + fraction;
    }
    // Kinds kept as a text of their own (resultset/SpelledKinds.h).
    case BSON_TYPE_CODE: {
        uint32_t length = 0;
        const char *code = bson_iter_code(&value, &length);
        return std::string(code, length);
    }
    case BSON_TYPE_REGEX: {
        const char *options = nullptr;
        const char *pattern = bson_iter_regex(&value, &options);
        return resultset::spelled::regexText(pattern ? pattern : "", options ? options : "");
    }
    case BSON_TYPE_TIMESTAMP: {
        uint32_t seconds = 0, increment = 0;
        bson_iter_timestamp(&value, &seconds, &increment);
        return resultset::spelled::timestampText(seconds, increment);
    }
    case BSON_TYPE_DECIMAL128: {
        bson_decimal128_t decimal;
        char text[BSON_DECIMAL128_STRING];
        if (!bson_iter_decimal128(&value, &decimal))
            return valueJson(value);
        bson_decimal128_to_string(&decimal, text);
        return text;
    }
    default: return valueJson(value);
    }
}

// The grid type of a value's BSON type; Default for null and the like.
TCMDatasetFieldType fieldTypeOf(bson_type_t type)
{
    using namespace resultset;
    switch (type) {
    case BSON_TYPE_INT32:
    case BSON_TYPE_INT64: return FieldType::Int64;
    case BSON_TYPE_DOUBLE: return FieldType::Double;
    case BSON_TYPE_BOOL: return FieldType::Bool;
    case BSON_TYPE_DATE_TIME: return FieldType::DateTime;
    case BSON_TYPE_NULL:
    case BSON_TYPE_UNDEFINED: return FieldType::Default;
    default: return FieldType::String;
    }
}

// The kind a scalar read as the text of a cell keeps (object ids, code,
// regular expressions, timestamps and decimals, and the numbers, Booleans
// and dates of a column of mixed kinds); Default for a string and for the
// rest.
TCMDatasetValueType keptKindOf(bson_type_t type)
{
    switch (type) {
    case BSON_TYPE_CODE: return DatasetValueTypeCode;
    case BSON_TYPE_REGEX: return DatasetValueTypeRegex;
    case BSON_TYPE_TIMESTAMP: return DatasetValueTypeTimestamp;
    case BSON_TYPE_DECIMAL128: return DatasetValueTypeDecimal128;
    case BSON_TYPE_OID: return DatasetValueTypeOID;
    case BSON_TYPE_INT32: return DatasetValueTypeInt32;
    case BSON_TYPE_INT64: return DatasetValueTypeInt64;
    case BSON_TYPE_DOUBLE: return DatasetValueTypeDouble;
    case BSON_TYPE_BOOL: return DatasetValueTypeBool;
    case BSON_TYPE_DATE_TIME: return DatasetValueTypeDateTime;
    default: return resultset::ValueType::Default;
    }
}

// The bytes of a binary value (none past the cap, which stays JSON text).
std::optional<std::string_view> binaryBytes(const bson_iter_t &value)
{
    if (!BSON_ITER_HOLDS_BINARY(&value))
        return std::nullopt;
    bson_subtype_t subtype = BSON_SUBTYPE_BINARY;
    uint32_t length = 0;
    const uint8_t *data = nullptr;
    bson_iter_binary(&value, &subtype, &length, &data);
    if (length > MaxValueBytes)
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char *>(data), length);
}

// The kind of a value that no edit of its text may change (key bounds,
// undefined) or whose bytes say what they are (the binary subtypes);
// Default for the rest.
TCMDatasetValueType ownKindOf(const bson_iter_t &value)
{
    switch (bson_iter_type(&value)) {
    case BSON_TYPE_MINKEY: return DatasetValueTypeMinKey;
    case BSON_TYPE_MAXKEY: return DatasetValueTypeMaxKey;
    case BSON_TYPE_UNDEFINED: return DatasetValueTypeUndefined;
    case BSON_TYPE_BINARY: {
        if (!binaryBytes(value))
            return DatasetValueTypeDefault;
        bson_subtype_t subtype = BSON_SUBTYPE_BINARY;
        uint32_t length = 0;
        const uint8_t *data = nullptr;
        bson_iter_binary(&value, &subtype, &length, &data);
        switch (subtype) {
        case BSON_SUBTYPE_FUNCTION: return DatasetValueTypeFunction;
        case BSON_SUBTYPE_UUID_DEPRECATED:
        case BSON_SUBTYPE_UUID: return DatasetValueTypeUUID;
        case BSON_SUBTYPE_MD5: return DatasetValueTypeMD5;
        default: return subtype >= BSON_SUBTYPE_USER ? DatasetValueTypeUser : DatasetValueTypeBinary;
        }
    }
    default: return DatasetValueTypeDefault;
    }
}

// The cell of one value of a document in a column of columnType; text
// holds what the cell's bytes point into when the value is not read where
// it lies.
resultset::CellView valueCell(const bson_iter_t &field, TCMDatasetFieldType type, std::string &text)
{
    using namespace resultset;
    const bson_type_t bsonType = bson_iter_type(&field);
    if (bsonType == BSON_TYPE_NULL || bsonType == BSON_TYPE_UNDEFINED)
        return CellView::null();
    if (type == FieldType::Int64)
        return CellView::ofInteger(bson_iter_as_int64(&field));
    if (type == FieldType::Double)
        return CellView::ofFloat(bson_iter_double(&field));
    if (type == FieldType::Bool)
        return CellView::ofInteger(bson_iter_bool(&field) ? 1 : 0);
    if (bsonType == BSON_TYPE_UTF8) {
        // Read where it lies, but for one past the cap, which is kept cut.
        uint32_t length = 0;
        const char *utf8 = bson_iter_utf8(&field, &length);
        if (length <= MaxValueBytes)
            return CellView::ofText(std::string_view(utf8, length));
        text.assign(utf8, MaxValueBytes + 4);
        cutValue(text);
        return CellView::ofText(text);
    }
    // Binary values are their bytes, so that the panes show the picture or
    // the 16 bytes of a UUID, not a JSON spelling.
    if (const std::optional<std::string_view> bytes = binaryBytes(field))
        return CellView::ofBlob(*bytes);
    text = valueText(field);
    cutValue(text);
    return CellView::ofText(text);
}

// The kind the cell of one value keeps; Default where the cell says it.
TCMDatasetValueType valueKind(const bson_iter_t &field, TCMDatasetFieldType columnType)
{
    using namespace resultset;
    // Embedded documents and arrays read as JSON text; their cells say what
    // they hold, so that they can be opened.
    if (BSON_ITER_HOLDS_DOCUMENT(&field))
        return ValueType::Document;
    if (BSON_ITER_HOLDS_ARRAY(&field))
        return ValueType::Array;
    // A string whose text reads like JSON says it is a string, so that no
    // reader takes it for the document, array or kind it spells.
    if (BSON_ITER_HOLDS_UTF8(&field)) {
        uint32_t length = 0;
        if (const char *text = bson_iter_utf8(&field, &length);
            resultset::trees::readsLikeJson(std::string_view(text, length)))
            return DatasetValueTypeString;
    }
    if (const TCMDatasetValueType own = ownKindOf(field); own != ValueType::Default)
        return own;
    // A value read as text keeps its kind, so that a write gives the server
    // the same kind back (an id finds its document) and a date opens its
    // date picker.
    const TCMDatasetValueType kept = keptKindOf(bson_iter_type(&field));
    if (kept == DatasetValueTypeOID || kept == DatasetValueTypeDateTime || resultset::spelled::isSpelledKind(kept) ||
        columnType == FieldType::String)
        return kept;
    return ValueType::Default;
}

// The most columns a result of documents has: each row holds a cell for
// every one.
constexpr std::size_t MaxDocumentColumns = 4096;

// A result of documents: one column per top-level field, in the order the
// fields first appear, "_id" first where there is one. A column whose values are all of one
// kind takes that kind's type; a column of mixed kinds is text. editable
// marks every column as one that takes changes.
// Null, with status set, when they have more than MaxDocumentColumns
// fields at the top.
std::unique_ptr<resultset::ResultStore> documentsStore(const std::vector<Bson> &documents, bool editable,
                                                       Status &status)
{
    using namespace resultset;
    std::vector<std::string> names;
    std::unordered_map<std::string, std::size_t> columnsByName;
    std::vector<TCMDatasetFieldType> types;
    std::vector<bool> mixed;
    const auto columnOf = [&](const std::string &name) {
        const auto [found, added] = columnsByName.emplace(name, names.size());
        if (added) {
            names.push_back(name);
            types.push_back(FieldType::Default);
            mixed.push_back(false);
        }
        return found->second;
    };
    // Every document of a collection has an _id: a page of one that can
    // take changes has its column also when it holds no document yet, so
    // that the first document can be added.
    if (editable)
        columnOf("_id");
    for (const Bson &document : documents) {
        bson_iter_t id;
        if (bson_iter_init_find(&id, document.get(), "_id")) {
            columnOf("_id");
            break;
        }
    }
    for (const Bson &document : documents) {
        bson_iter_t field;
        bson_iter_init(&field, document.get());
        while (bson_iter_next(&field)) {
            const std::size_t column = columnOf(bson_iter_key(&field));
            if (names.size() > MaxDocumentColumns) {
                status = Status::failure("The documents have more than " + std::to_string(MaxDocumentColumns) +
                                         " fields at the top, more than a result can hold; project fewer fields.");
                return nullptr;
            }
            const TCMDatasetFieldType type = fieldTypeOf(bson_iter_type(&field));
            if (type == FieldType::Default)
                continue;
            if (types[column] == FieldType::Default)
                types[column] = type;
            else if (types[column] != type)
                mixed[column] = true;
        }
    }
    std::vector<ResultColumn> columns(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        columns[i].name = columns[i].displayName = names[i];
        columns[i].fieldType = mixed[i] || types[i] == FieldType::Default ? FieldType::String : types[i];
        columns[i].editable = editable;
    }
    auto store = std::make_unique<ResultStore>(std::move(columns), ccMONGODB);
    store->reserveRows(documents.size());
    std::vector<std::string> texts(names.size());
    std::vector<CellView> cells(names.size());
    for (const Bson &document : documents) {
        // A field the document lacks is absent, which a stored null is not.
        std::fill(cells.begin(), cells.end(), CellView{CellKind::Absent, 0, 0, {}});
        bson_iter_t field;
        bson_iter_init(&field, document.get());
        while (bson_iter_next(&field)) {
            const std::size_t column = columnOf(bson_iter_key(&field));
            cells[column] = valueCell(field, store->column(int(column)).fieldType, texts[column]);
        }
        store->appendRow(cells);
        const std::int32_t row = store->rowCount() - 1;
        bson_iter_init(&field, document.get());
        while (bson_iter_next(&field)) {
            const int column = int(columnOf(bson_iter_key(&field)));
            if (const TCMDatasetValueType kind = valueKind(field, store->column(column).fieldType);
                kind != ValueType::Default)
                store->setValueType(row, column, kind);
        }
    }
    return store;
}

// A member of a document written by the user, given as the extended JSON
// of one value: the cell and kind a read of the document from the server
// gives it. False for a text that is no such value, and for documents and
// arrays, which the writer keeps as their JSON.
bool documentMemberCell(const std::string &json, TCMDatasetFieldType columnType, resultset::CellValue &value,
                        TCMDatasetValueType &kind)
{
    std::string error;
    const Bson holder = wrappedJsonValue(json, error);
    bson_iter_t member;
    if (!holder || !bson_iter_init_find(&member, holder.get(), "v") || BSON_ITER_HOLDS_DOCUMENT(&member) ||
        BSON_ITER_HOLDS_ARRAY(&member))
        return false;
    std::string text;
    value = resultset::CellValue(valueCell(member, columnType, text));
    kind = valueKind(member, columnType);
    return true;
}

[[maybe_unused]] const bool documentMemberReaderSet = (resultset::trees::setDocumentMemberReader(&documentMemberCell), true);

// A JSON document or array read as data (BsonText.h): its BSON.
Bson parsedValue(const std::string &json, const char *what, bool array, Status &status)
{
    std::string error;
    Bson holder = wrappedJsonValue(json, error);
    bson_iter_t it;
    if (!holder || !bson_iter_init_find(&it, holder.get(), "v") ||
        (array ? !BSON_ITER_HOLDS_ARRAY(&it) : !BSON_ITER_HOLDS_DOCUMENT(&it))) {
        status = Status::failure(std::string("MongoDB: the ") + what + " is not a valid JSON " +
                                 (array ? "array." : "document.") + (error.empty() ? "" : " " + error));
        return nullptr;
    }
    uint32_t length = 0;
    const uint8_t *data = nullptr;
    if (array)
        bson_iter_array(&it, &length, &data);
    else
        bson_iter_document(&it, &length, &data);
    status = Status::success();
    return Bson(bson_new_from_data(data, length));
}

} // namespace

namespace {

// The address part: an SRV name, the replica set's members or one host.
mongoc_uri_t *uriOfHosts(const ConnectionSettings &settings, const std::string &host, Status &status)
{
    mongoc_uri_t *uri = nullptr;
    bson_error_t error;
    if (settings.srv) {
        uri = mongoc_uri_new_with_error(("mongodb+srv://" + host + "/").c_str(), &error);
        if (!uri)
            status = failureOf(error);
        return uri;
    }
    if (!settings.members.empty()) {
        // Every member is checked like the single host, so that the text
        // built here holds nothing but host names and port numbers.
        std::string hosts;
        for (const auto &[memberHost, memberPort] : settings.members) {
            if (!plainHost(memberHost)) {
                status = Status::failure("MongoDB: the member host name \"" + memberHost + "\" is not valid.");
                return nullptr;
            }
            const bool ipv6 = memberHost.find(':') != std::string::npos;
            hosts += (hosts.empty() ? "" : ",") + (ipv6 ? "[" + memberHost + "]" : memberHost) + ":" +
                     std::to_string(memberPort > 0 && memberPort < 65536 ? memberPort : 27017);
        }
        uri = mongoc_uri_new_with_error(("mongodb://" + hosts + "/").c_str(), &error);
        if (!uri)
            status = failureOf(error);
        return uri;
    }
    uri = mongoc_uri_new_for_host_port(host.c_str(), std::uint16_t(settings.port > 0 ? settings.port : 27017));
    if (!uri)
        status = Status::failure("MongoDB: the host or port is not valid.");
    return uri;
}

// The sign-in of the settings' mechanism; the reason it cannot be set, or
// nothing.
std::string setSignIn(mongoc_uri_t *uri, const ConnectionSettings &settings)
{
    switch (settings.authMechanism) {
    case 1: // password: the server and driver agree on SCRAM
    case 3: // LDAP
        if (!settings.user.empty()) {
            mongoc_uri_set_username(uri, settings.user.c_str());
            mongoc_uri_set_password(uri, settings.password.c_str());
        }
        if (settings.authMechanism == 3)
            mongoc_uri_set_auth_mechanism(uri, "PLAIN");
        if (!settings.authSource.empty())
            mongoc_uri_set_auth_source(uri, settings.authSource.c_str());
        break;
    case 2: {
        // Kerberos through the SASL library's GSSAPI mechanism, with the
        // ticket the user holds (kinit). Without the mechanism the user is
        // told what to install instead of a bare SASL error.
        if (!gssapiMechanismAvailable())
            return "MongoDB: Kerberos sign-in needs the SASL GSSAPI mechanism (Debian package "
                   "libsasl2-modules-gssapi-mit), which is not installed.";
        const std::string principal = settings.kerberosPrincipal.empty() ? settings.user : settings.kerberosPrincipal;
        if (principal.empty())
            return "MongoDB: Kerberos sign-in needs the principal to sign in as.";
        mongoc_uri_set_username(uri, principal.c_str());
        mongoc_uri_set_auth_mechanism(uri, "GSSAPI");
        mongoc_uri_set_auth_source(uri, "$external");
        bson_t properties = BSON_INITIALIZER;
        BSON_APPEND_UTF8(&properties, "SERVICE_NAME",
                         settings.kerberosServiceName.empty() ? "mongodb" : settings.kerberosServiceName.c_str());
        const bool set = mongoc_uri_set_mechanism_properties(uri, &properties);
        bson_destroy(&properties);
        if (!set)
            return "MongoDB: the Kerberos service name is not valid.";
        break;
    }
    case 4: // X.509: the client certificate names the account
        if (!settings.ssl)
            return "MongoDB: X.509 sign-in needs SSL with a client certificate.";
        mongoc_uri_set_auth_mechanism(uri, "MONGODB-X509");
        if (!settings.x509Subject.empty())
            mongoc_uri_set_username(uri, settings.x509Subject.c_str());
        break;
    default:
        break;
    }
    return {};
}

// The replica set, TLS, time limits and the program's name.
void setTransportOptions(mongoc_uri_t *uri, const ConnectionSettings &settings)
{
    if (!settings.replicaSet.empty())
        mongoc_uri_set_option_as_utf8(uri, MONGOC_URI_REPLICASET, settings.replicaSet.c_str());
    if (settings.ssl) {
        mongoc_uri_set_option_as_bool(uri, MONGOC_URI_TLS, true);
        if (!settings.sslRootCertificate.empty())
            mongoc_uri_set_option_as_utf8(uri, MONGOC_URI_TLSCAFILE, settings.sslRootCertificate.c_str());
        if (!settings.sslKey.empty())
            mongoc_uri_set_option_as_utf8(uri, MONGOC_URI_TLSCERTIFICATEKEYFILE, settings.sslKey.c_str());
        if (!settings.sslKey.empty() && !settings.sslKeyPassword.empty())
            mongoc_uri_set_option_as_utf8(uri, MONGOC_URI_TLSCERTIFICATEKEYFILEPASSWORD,
                                          settings.sslKeyPassword.c_str());
        if (!settings.sslVerify)
            mongoc_uri_set_option_as_bool(uri, MONGOC_URI_TLSALLOWINVALIDCERTIFICATES, true);
    }
    if (settings.connectTimeout > 0)
        mongoc_uri_set_option_as_int32(uri, MONGOC_URI_CONNECTTIMEOUTMS, settings.connectTimeout);
    mongoc_uri_set_option_as_int32(uri, MONGOC_URI_SERVERSELECTIONTIMEOUTMS,
                                   settings.serverSelectionTimeoutMs > 0 ? settings.serverSelectionTimeoutMs
                                                                         : DefaultServerSelectionTimeoutMs);
    mongoc_uri_set_option_as_int32(uri, MONGOC_URI_SOCKETTIMEOUTMS,
                                   settings.socketTimeoutMs > 0 ? settings.socketTimeoutMs : DefaultSocketTimeoutMs);
    mongoc_uri_set_option_as_utf8(uri, MONGOC_URI_APPNAME, "Zelmora");
}

} // namespace

mongoc_uri_t *mongoUriOf(const ConnectionSettings &settings, Status &status)
{
    initialiseOnce();
    const std::string host = settings.host.empty() ? "127.0.0.1" : settings.host;
    if (!plainHost(host)) {
        status = Status::failure("MongoDB: the host name \"" + host + "\" is not valid.");
        return nullptr;
    }
    mongoc_uri_t *uri = uriOfHosts(settings, host, status);
    if (!uri)
        return nullptr;
    const auto fail = [&](const std::string &message) {
        mongoc_uri_destroy(uri);
        status = Status::failure(message);
        return nullptr;
    };
    if (const std::string refused = setSignIn(uri, settings); !refused.empty())
        return fail(refused);
    setTransportOptions(uri, settings);
    std::vector<ExtraParameter> extra;
    if (Status parsed = parseConnectionParameters(settings.connectionParameters, ccMONGODB, extra); !parsed) {
        mongoc_uri_destroy(uri);
        status = parsed;
        return nullptr;
    }
    for (const ExtraParameter &parameter : extra)
        if (!setUriOption(uri, parameter))
            return fail("MongoDB: the connection parameter \"" + parameter.key + "\" does not take the value \"" +
                        parameter.value + "\".");
    // Compression is never offered to the server: a compressed reply could
    // not be checked before the client library unpacks it (MongoWire.h).
    mongoc_uri_set_compressors(uri, nullptr);
    status = Status::success();
    return uri;
}

std::string MongoDriver::clientVersionText() { return std::string("MongoDB C Driver ") + mongoc_get_version(); }

std::uint32_t MongoDriver::clientVersion()
{
    return std::uint32_t(mongoc_get_major_version() * 10000 + mongoc_get_minor_version() * 100 +
                         mongoc_get_micro_version());
}

std::unique_ptr<DriverConnection> MongoDriver::open(const ConnectionSettings &settings, Status &status)
{
    mongoc_uri_t *uri = mongoUriOf(settings, status);
    if (!uri)
        return nullptr;
    bson_error_t error;
    auto wire = std::make_unique<MongoWireState>();
    mongoc_client_t *client = guardedClient(uri, *wire, error);
    mongoc_uri_destroy(uri);
    if (!client) {
        status = failureOf(error);
        return nullptr;
    }
    mongoc_client_set_error_api(client, MONGOC_ERROR_API_VERSION_2);
    std::unique_ptr<MongoConnection> connection(new MongoConnection(
        client, std::move(wire), settings.database.empty() ? std::string("admin") : settings.database));
    std::string reply;
    if (Status s = connection->command("admin", "{\"hello\": 1}", reply); !s) {
        // The SASL library's own words say little about Kerberos; the most
        // common cause is named first.
        const bool signIn = s.message.find("SASL") != std::string::npos ||
                            s.message.find("uthentication") != std::string::npos;
        if (settings.authMechanism == 2 && signIn)
            s.message = "MongoDB: Kerberos sign-in failed; a ticket is needed for the principal (kinit gives "
                        "one): " + s.message.substr(std::string_view("MongoDB: ").size());
        status = s;
        return nullptr;
    }
    // A server that cannot answer this as it should is not kept.
    if (Status s = connection->command("admin", "{\"buildInfo\": 1}", reply); !s && connection->m_wire->failedCall) {
        status = s;
        return nullptr;
    } else if (s) {
        bson_error_t parseError;
        Bson info(bson_new_from_json(reinterpret_cast<const uint8_t *>(reply.data()), ssize_t(reply.size()), &parseError));
        bson_iter_t iter;
        if (info && bson_iter_init_find(&iter, info.get(), "version") && BSON_ITER_HOLDS_UTF8(&iter))
            connection->m_version = bson_iter_utf8(&iter, nullptr);
    }
    status = Status::success();
    return connection;
}

namespace {

// "host:port" or "[v6 address]:port" as a replica set names its members.
MongoMember memberOf(std::string_view address, std::string state)
{
    MongoMember member;
    member.port = 27017; // an address without a port names the default one
    member.state = std::move(state);
    std::string_view host = address;
    const std::size_t colon = address.rfind(':');
    if (colon != std::string_view::npos && address.find(']', colon) == std::string_view::npos) {
        int port = 0;
        const std::string_view digits = address.substr(colon + 1);
        if (std::from_chars(digits.data(), digits.data() + digits.size(), port).ec == std::errc() && port > 0 &&
            port < 65536) {
            member.port = port;
            host = address.substr(0, colon);
        }
    }
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    member.host = std::string(host);
    return member;
}

std::string utf8Of(const bson_t *document, const char *key)
{
    bson_iter_t iter;
    if (bson_iter_init_find(&iter, document, key) && BSON_ITER_HOLDS_UTF8(&iter))
        return bson_iter_utf8(&iter, nullptr);
    return {};
}

// The hello answer of the one server at host and port, reached directly.
Status helloOf(ConnectionSettings seed, const std::string &host, int port, bson_t &answer)
{
    bson_init(&answer);
    seed.host = host;
    seed.port = port;
    seed.members.clear();
    seed.replicaSet.clear();
    seed.srv = false;
    Status status;
    mongoc_uri_t *uri = mongoUriOf(seed, status);
    if (!uri)
        return status;
    mongoc_uri_set_option_as_bool(uri, MONGOC_URI_DIRECTCONNECTION, true);
    bson_error_t error;
    MongoWireState wire;
    mongoc_client_t *client = guardedClient(uri, wire, error);
    mongoc_uri_destroy(uri);
    if (!client)
        return failureOf(error);
    mongoc_client_set_error_api(client, MONGOC_ERROR_API_VERSION_2);
    bson_t command = BSON_INITIALIZER;
    BSON_APPEND_INT32(&command, "hello", 1);
    bson_destroy(&answer);
    const bool ok = mongoc_client_command_simple(client, "admin", &command, nullptr, &answer, &error);
    bson_destroy(&command);
    mongoc_client_destroy(client);
    if (ok)
        return Status::success();
    return wireFailure(wire, false, error);
}

} // namespace

Status discoverReplicaSet(const ConnectionSettings &settings, MongoReplicaSet &set)
{
    set = {};
    std::string host = settings.host;
    int port = settings.port;
    if (!settings.members.empty()) {
        host = settings.members.front().first;
        port = settings.members.front().second;
    }
    bson_t answer;
    if (Status status = helloOf(settings, host, port, answer); !status) {
        bson_destroy(&answer);
        return status;
    }
    set.name = utf8Of(&answer, "setName");
    const std::string primary = utf8Of(&answer, "primary");
    const std::pair<const char *, const char *> groups[] = {
        {"hosts", nullptr}, {"passives", "PASSIVE"}, {"arbiters", "ARBITER"}};
    for (const auto &[key, state] : groups) {
        bson_iter_t iter, items;
        if (!bson_iter_init_find(&iter, &answer, key) || !BSON_ITER_HOLDS_ARRAY(&iter) ||
            !bson_iter_recurse(&iter, &items))
            continue;
        while (bson_iter_next(&items))
            if (BSON_ITER_HOLDS_UTF8(&items)) {
                const std::string address = bson_iter_utf8(&items, nullptr);
                set.members.push_back(
                    memberOf(address, state ? state : address == primary ? "PRIMARY" : "SECONDARY"));
            }
    }
    bson_destroy(&answer);
    // The set names its members; whether each answers is asked of each.
    for (MongoMember &member : set.members) {
        bson_t reply;
        member.reachable = bool(helloOf(settings, member.host, member.port, reply));
        bson_destroy(&reply);
    }
    return Status::success();
}

MongoConnection::MongoConnection(mongoc_client_t *client, std::unique_ptr<MongoWireState> wire, std::string database)
    : m_wire(std::move(wire)), m_client(client), m_database(std::move(database))
{
    m_wire->cancelled = &m_cancelled;
}

MongoConnection::~MongoConnection() { close(); }

void MongoConnection::beginCall()
{
    m_cancelled = false;
    m_wire->beginCall();
}

Status MongoConnection::failure(const bson_error_t &error) const
{
    return wireFailure(*m_wire, m_cancelled, error);
}

namespace {

// The thread that lets closed clients go, one after the other; it finishes
// those still waiting when libkor unloads.
SerialWorker &closer()
{
    static SerialWorker made(true);
    return made;
}

} // namespace

// The client library ends the server's sessions as it lets a client go,
// choosing a server for it first; with a server that went away, that choice
// scans it again, and the library's scan of a single-threaded client can
// then wait for good on a lock of its own. The sessions are therefore
// forgotten first (the server ends them itself when they have been idle
// for its session timeout), so that letting the client go only closes its
// sockets. That is done on a thread of its own all the same, so that
// neither the caller (a closing window, or the open of another connection
// that drops this one on its way) nor anyone waiting on it is held, and
// every wait in it ends within the close's grace (MongoWire.h).
void MongoConnection::close()
{
    if (!m_client)
        return;
    m_wire->cancelled = nullptr; // the flag goes with this object
    m_wire->beginClose();
    closer().post([client = m_client, wire = m_wire] {
        mongoc_client_reset(client);
        mongoc_client_destroy(client);
    });
    m_client = nullptr;
}

Status MongoConnection::command(const std::string &database, const std::string &json, std::string &reply)
{
    reply.clear();
    bson_error_t error;
    Bson commandDocument(bson_new_from_json(reinterpret_cast<const uint8_t *>(json.data()), ssize_t(json.size()), &error));
    if (!commandDocument)
        return Status::failure(std::string("The command is not valid JSON: ") + error.message);
    return command(database, commandDocument.get(), reply);
}

Status MongoConnection::command(const std::string &database, const bson_t *commandDocument, std::string &reply)
{
    reply.clear();
    if (!m_client)
        return Status::failure("MongoDB: the connection is closed.");
    beginCall();
    bson_t answer;
    bson_error_t error;
    const bool ok =
        mongoc_client_command_simple(m_client, database.c_str(), commandDocument, nullptr, &answer, &error);
    if (ok)
        reply = relaxedJson(&answer);
    bson_destroy(&answer);
    return ok ? Status::success() : failure(error);
}

Status MongoConnection::listSchemas(std::vector<SchemaInfo> &schemas)
{
    schemas.clear();
    std::string reply;
    if (Status s = command("admin", "{\"listDatabases\": 1, \"nameOnly\": true}", reply); !s)
        return s;
    bson_error_t error;
    Bson answer(bson_new_from_json(reinterpret_cast<const uint8_t *>(reply.data()), ssize_t(reply.size()), &error));
    bson_iter_t iter, databases;
    if (!answer || !bson_iter_init_find(&iter, answer.get(), "databases") || !BSON_ITER_HOLDS_ARRAY(&iter) ||
        !bson_iter_recurse(&iter, &databases))
        return Status::failure("MongoDB: the server's list of databases could not be read.");
    while (bson_iter_next(&databases)) {
        bson_iter_t entry, name;
        if (BSON_ITER_HOLDS_DOCUMENT(&databases) && bson_iter_recurse(&databases, &entry) &&
            bson_iter_find(&entry, "name") && BSON_ITER_HOLDS_UTF8(&entry)) {
            name = entry;
            schemas.push_back({bson_iter_utf8(&name, nullptr), {}});
        }
    }
    return Status::success();
}

Status MongoConnection::listSchema(const std::string &schema, SchemaContents &contents)
{
    contents = SchemaContents{};
    // The views are listed as the views of the database, apart from its
    // collections, in name order as those.
    std::vector<MongoCollectionInfo> listed;
    if (Status status = collections(schema, listed); !status)
        return status;
    for (const MongoCollectionInfo &collection : listed) {
        if (collection.type == "view")
            contents.views.emplace_back().name = collection.name;
        else
            contents.tables.emplace_back().name = collection.name;
    }
    return Status::success();
}

QueryResult MongoConnection::run(std::string_view sql, const QueryOptions &options)
{
    return runAfterInitCommands(sql, options, [this](std::string_view text, const QueryOptions &, QueryResult &result) {
        std::string reply;
        if (Status s = command(m_database, std::string(text), reply); !s)
            return s;
        cutValue(reply);
        auto store = textLinesStore("Reply", {reply}, ccMONGODB);
        result.store = std::move(store);
        return Status::success();
    });
}

namespace {

// What the documents read so far hold, near enough: a cursor whose
// batches do not end stops at MaxResultBytes.
struct ResultHeld {
    std::uint64_t bytes = 0;
    bool tooLarge = false;
    bool add(const bson_t &document)
    {
        // A copy is a bson_t of its own with the bytes after it, or inside
        // it when they are few.
        bytes += document.len + sizeof(bson_t) + 2 * sizeof(Bson);
        tooLarge = bytes > MaxResultBytes;
        return !tooLarge;
    }
};

// Reads every document of cursor (at most maxDocuments, 0 for all) into a
// result, checking cancelled before each one.
QueryResult readCursor(mongoc_cursor_t *cursor, std::uint64_t maxDocuments, const std::atomic<bool> &cancelled,
                       const MongoConnection &connection, bool editable = false)
{
    QueryResult result;
    std::vector<Bson> documents;
    const bson_t *document = nullptr;
    ResultHeld held;
    while (!cancelled && (!maxDocuments || documents.size() < maxDocuments) && mongoc_cursor_next(cursor, &document) &&
           held.add(*document))
        documents.emplace_back(bson_copy(document));
    bson_error_t error;
    if (cancelled)
        result.status = Status::failure(MongoConnection::CancelledMessage);
    else if (held.tooLarge)
        result.status = Status::failure(ResultTooLargeMessage);
    else if (mongoc_cursor_error(cursor, &error))
        result.status = connection.failure(error);
    // Closes a cursor still open on the server, and lets its last batch go
    // before the result is made of the copies.
    mongoc_cursor_destroy(cursor);
    if (result.status)
        result.store = documentsStore(documents, editable, result.status);
    return result;
}

} // namespace

QueryResult MongoConnection::find(const std::string &database, const std::string &collection,
                                  const std::string &filter, std::uint64_t maxDocuments)
{
    return findDocuments(database, collection, filter, {}, 0, std::int64_t(maxDocuments), false);
}

namespace {

DocumentValue plainValue(const bson_iter_t &value);

DocumentValue plainDocument(const bson_iter_t &value, bool array)
{
    DocumentValue out;
    out.kind = array ? DocumentValue::Kind::Array : DocumentValue::Kind::Document;
    bson_iter_t child;
    if (!bson_iter_recurse(&value, &child))
        return out;
    while (bson_iter_next(&child)) {
        if (array)
            out.items.push_back(plainValue(child));
        else
            out.fields.emplace_back(bson_iter_key(&child), plainValue(child));
    }
    return out;
}

DocumentValue plainValue(const bson_iter_t &value)
{
    using Kind = DocumentValue::Kind;
    switch (bson_iter_type(&value)) {
    case BSON_TYPE_NULL:
    case BSON_TYPE_UNDEFINED: return {};
    case BSON_TYPE_BOOL: return DocumentValue::ofBool(bson_iter_bool(&value));
    case BSON_TYPE_INT32:
    case BSON_TYPE_INT64: return DocumentValue::ofInteger(bson_iter_as_int64(&value));
    case BSON_TYPE_DOUBLE: return DocumentValue::ofDouble(bson_iter_double(&value));
    case BSON_TYPE_UTF8: return DocumentValue::ofText(valueText(value));
    case BSON_TYPE_OID: return DocumentValue::ofText(valueText(value), Kind::ObjectId);
    case BSON_TYPE_DATE_TIME: return DocumentValue::ofText(valueText(value), Kind::DateTime);
    case BSON_TYPE_DOCUMENT: return plainDocument(value, false);
    case BSON_TYPE_ARRAY: return plainDocument(value, true);
    default: return DocumentValue::ofText(valueJson(value), Kind::Other);
    }
}

} // namespace

namespace {

// Reads the cursor's documents as plain values, then frees the cursor.
Status plainDocuments(mongoc_cursor_t *cursor, std::uint64_t maxDocuments, const std::atomic<bool> &cancelled,
                      const MongoConnection &connection, std::vector<DocumentValue> &documents)
{
    const bson_t *document = nullptr;
    ResultHeld held;
    while (!cancelled && (!maxDocuments || documents.size() < maxDocuments) && mongoc_cursor_next(cursor, &document) &&
           held.add(*document)) {
        bson_iter_t it;
        DocumentValue plain;
        plain.kind = DocumentValue::Kind::Document;
        if (bson_iter_init(&it, document)) {
            while (bson_iter_next(&it))
                plain.fields.emplace_back(bson_iter_key(&it), plainValue(it));
        }
        documents.push_back(std::move(plain));
    }
    bson_error_t error;
    Status status = Status::success();
    if (cancelled)
        status = Status::failure(MongoConnection::CancelledMessage);
    else if (held.tooLarge)
        status = Status::failure(ResultTooLargeMessage);
    else if (mongoc_cursor_error(cursor, &error))
        status = connection.failure(error);
    mongoc_cursor_destroy(cursor);
    return status;
}

} // namespace

Status MongoConnection::beginReading(std::vector<DocumentValue> &documents)
{
    documents.clear();
    beginCall();
    if (!m_client)
        return Status::failure("MongoDB: the connection is closed.");
    return Status::success();
}

Status MongoConnection::readDocuments(const std::string &database, const std::string &collection,
                                      std::uint64_t maxDocuments, std::vector<DocumentValue> &documents,
                                      const std::function<mongoc_cursor_t *(mongoc_collection_t *)> &open)
{
    mongoc_collection_t *handle = mongoc_client_get_collection(m_client, database.c_str(), collection.c_str());
    const Status status = plainDocuments(open(handle), maxDocuments, m_cancelled, *this, documents);
    mongoc_collection_destroy(handle);
    return status;
}

Status MongoConnection::documents(const std::string &database, const std::string &collection,
                                  const std::string &filter, std::uint64_t maxDocuments,
                                  std::vector<DocumentValue> &documents)
{
    DocumentQuery query;
    query.filter = filter;
    return queryDocuments(database, collection, query, maxDocuments, documents);
}

Status MongoConnection::queryDocuments(const std::string &database, const std::string &collection,
                                       const DocumentQuery &query, std::uint64_t maxDocuments,
                                       std::vector<DocumentValue> &documents)
{
    Status status = beginReading(documents);
    if (!status)
        return status;
    Bson filter(bson_new());
    if (!query.filter.empty() && !(filter = parsedValue(query.filter, "filter", false, status)))
        return status;
    Bson options(bson_new());
    for (const auto &[name, json, what] : {std::tuple{"projection", &query.projection, "projection"},
                                           std::tuple{"sort", &query.sort, "sort order"}}) {
        if (json->empty())
            continue;
        const Bson part = parsedValue(*json, what, false, status);
        if (!part)
            return status;
        bson_append_document(options.get(), name, -1, part.get());
    }
    if (query.skip > 0)
        BSON_APPEND_INT64(options.get(), "skip", query.skip);
    std::uint64_t limit = query.limit > 0 ? std::uint64_t(query.limit) : 0;
    if (maxDocuments && (!limit || maxDocuments < limit))
        limit = maxDocuments;
    if (limit)
        BSON_APPEND_INT64(options.get(), "limit", std::int64_t(limit));
    return readDocuments(database, collection, limit, documents, [&](mongoc_collection_t *handle) {
        return mongoc_collection_find_with_opts(handle, filter.get(), options.get(), nullptr);
    });
}

Status MongoConnection::aggregateDocuments(const std::string &database, const std::string &collection,
                                           const std::string &pipeline, std::uint64_t maxDocuments,
                                           std::vector<DocumentValue> &documents)
{
    Status status = beginReading(documents);
    if (!status)
        return status;
    Bson stages = parsedValue(pipeline, "pipeline", true, status);
    if (!stages)
        return status;
    Bson wrapper(bson_new());
    bson_append_array(wrapper.get(), "pipeline", -1, stages.get());
    return readDocuments(database, collection, maxDocuments, documents, [&](mongoc_collection_t *handle) {
        return mongoc_collection_aggregate(handle, MONGOC_QUERY_NONE, wrapper.get(), nullptr, nullptr);
    });
}

namespace {

// Adds the keys of document (under prefix) to paths unless there already,
// and those of its embedded documents after each; depth bounds the descent.
void addPaths(bson_iter_t &it, const std::string &prefix, int depth, std::vector<std::string> &paths,
              std::unordered_set<std::string> &known)
{
    while (bson_iter_next(&it)) {
        const std::string path = prefix + bson_iter_key(&it);
        if (known.insert(path).second)
            paths.push_back(path);
        bson_iter_t child;
        if (depth > 0 && BSON_ITER_HOLDS_DOCUMENT(&it) && bson_iter_recurse(&it, &child))
            addPaths(child, path + ".", depth - 1, paths, known);
    }
}

} // namespace

Status MongoConnection::fieldPaths(const std::string &database, const std::string &collection,
                                   std::uint64_t maxDocuments, std::vector<std::string> &paths)
{
    paths.clear();
    if (!m_client)
        return Status::failure("MongoDB: the connection is closed.");
    beginCall();
    Bson options(bson_new());
    BSON_APPEND_INT64(options.get(), "limit", std::int64_t(maxDocuments));
    Bson query(bson_new());
    mongoc_collection_t *handle = mongoc_client_get_collection(m_client, database.c_str(), collection.c_str());
    mongoc_cursor_t *cursor = mongoc_collection_find_with_opts(handle, query.get(), options.get(), nullptr);
    std::vector<std::string> found{"_id"};
    std::unordered_set<std::string> known{"_id"};
    bool any = false;
    const bson_t *document = nullptr;
    for (std::uint64_t read = 0; read < maxDocuments && mongoc_cursor_next(cursor, &document); ++read) {
        any = true;
        bson_iter_t it;
        if (bson_iter_init(&it, document))
            addPaths(it, "", 4, found, known);
    }
    bson_error_t error;
    Status status = mongoc_cursor_error(cursor, &error) ? failure(error) : Status::success();
    mongoc_cursor_destroy(cursor);
    mongoc_collection_destroy(handle);
    if (status && any)
        paths = std::move(found);
    return status;
}

QueryResult MongoConnection::aggregate(const std::string &database, const std::string &collection,
                                       const std::string &pipeline, std::uint64_t maxDocuments,
                                       const std::string &options)
{
    beginCall();
    QueryResult result;
    if (!m_client) {
        result.status = Status::failure("MongoDB: the connection is closed.");
        return result;
    }
    Bson stages = parsedValue(pipeline, "pipeline", true, result.status);
    if (!stages)
        return result;
    Bson opts;
    if (!options.empty() && !(opts = parsedValue(options, "options", false, result.status)))
        return result;
    // The array's elements become the pipeline document's, keys "0", "1" ...
    Bson wrapper(bson_new());
    bson_append_array(wrapper.get(), "pipeline", -1, stages.get());
    mongoc_collection_t *handle = mongoc_client_get_collection(m_client, database.c_str(), collection.c_str());
    result = readCursor(mongoc_collection_aggregate(handle, MONGOC_QUERY_NONE, wrapper.get(), opts.get(), nullptr),
                        maxDocuments, m_cancelled, *this);
    mongoc_collection_destroy(handle);
    return result;
}

Status MongoConnection::explainAggregate(const std::string &database, const std::string &collection,
                                         const std::string &pipeline, std::string &explained,
                                         const std::string &options)
{
    explained.clear();
    if (!m_client)
        return Status::failure("MongoDB: the connection is closed.");
    Status status;
    Bson stages = parsedValue(pipeline, "pipeline", true, status);
    if (!stages)
        return status;
    Bson opts;
    if (!options.empty() && !(opts = parsedValue(options, "options", false, status)))
        return status;
    // The names are bound as values of the command, never spliced into it.
    Bson explain(bson_new());
    bson_t inner, cursor;
    BSON_APPEND_DOCUMENT_BEGIN(explain.get(), "explain", &inner);
    BSON_APPEND_UTF8(&inner, "aggregate", collection.c_str());
    BSON_APPEND_ARRAY(&inner, "pipeline", stages.get());
    BSON_APPEND_DOCUMENT_BEGIN(&inner, "cursor", &cursor);
    bson_append_document_end(&inner, &cursor);
    if (opts)
        bson_concat(&inner, opts.get());
    bson_append_document_end(explain.get(), &inner);
    BSON_APPEND_UTF8(explain.get(), "verbosity", "queryPlanner");
    return command(database, explain.get(), explained);
}

QueryResult MongoConnection::findPage(const std::string &database, const std::string &collection,
                                      const std::string &filter, const std::string &sort, std::int64_t skip,
                                      std::int64_t limit)
{
    return findDocuments(database, collection, filter, sort, skip, limit, true);
}

QueryResult MongoConnection::findDocuments(const std::string &database, const std::string &collection,
                                           const std::string &filter, const std::string &sort, std::int64_t skip,
                                           std::int64_t limit, bool editable)
{
    beginCall();
    QueryResult result;
    if (!m_client) {
        result.status = Status::failure("MongoDB: the connection is closed.");
        return result;
    }
    Bson query(bson_new());
    if (!filter.empty() && !(query = parsedValue(filter, "filter", false, result.status)))
        return result;
    Bson options(bson_new());
    if (!sort.empty()) {
        Bson order = parsedValue(sort, "sort order", false, result.status);
        if (!order)
            return result;
        BSON_APPEND_DOCUMENT(options.get(), "sort", order.get());
    }
    if (skip > 0)
        BSON_APPEND_INT64(options.get(), "skip", skip);
    if (limit > 0)
        BSON_APPEND_INT64(options.get(), "limit", limit);
    mongoc_collection_t *handle = mongoc_client_get_collection(m_client, database.c_str(), collection.c_str());
    result = readCursor(mongoc_collection_find_with_opts(handle, query.get(), options.get(), nullptr),
                        std::uint64_t(std::max<std::int64_t>(limit, 0)), m_cancelled, *this, editable);
    mongoc_collection_destroy(handle);
    if (result.store && editable) {
        resultset::EditTarget target{database, collection, {}, false};
        for (int i = 0; i < result.store->columnCount(); ++i)
            if (result.store->column(i).name == "_id")
                target.keyColumns.push_back(i);
        result.store->setEditTarget(std::move(target));
    }
    return result;
}

Status MongoConnection::countDocuments(const std::string &database, const std::string &collection,
                                       const std::string &filter, std::int64_t &count)
{
    count = 0;
    if (!m_client)
        return Status::failure("MongoDB: the connection is closed.");
    beginCall();
    Status status = Status::success();
    Bson query(bson_new());
    if (!filter.empty() && !(query = parsedValue(filter, "filter", false, status)))
        return status;
    mongoc_collection_t *handle = mongoc_client_get_collection(m_client, database.c_str(), collection.c_str());
    bson_error_t error;
    const std::int64_t counted =
        mongoc_collection_count_documents(handle, query.get(), nullptr, nullptr, nullptr, &error);
    mongoc_collection_destroy(handle);
    if (counted < 0)
        return failure(error);
    count = counted;
    return Status::success();
}

QueryResult MongoConnection::openTable(const ObjectRef &table, const QueryOptions &options)
{
    return find(table.schema.empty() ? m_database : table.schema, table.name, {}, options.maxRows);
}

} // namespace korlib::drivers
