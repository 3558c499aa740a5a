// The collections of a MongoDB database as listCollections describes them,
// and the storage statistics the $collStats stage reports of one.
#include "MongoDriver.h"

#include <mongoc/mongoc.h>

#include "BsonText.h"

#include <algorithm>
#include <cstdlib>

namespace korlib::drivers {

namespace {

// Accepts a null document, which simply holds no key. iter stands on the value only when the
// result is true, so callers test that first.
bool find(const bson_t *document, const char *key, bson_iter_t &iter)
{
    return document && bson_iter_init_find(&iter, document, key);
}

// A value of another type reads as an empty text, the same as an absent key.
std::string textOf(const bson_t *document, const char *key)
{
    bson_iter_t iter;
    return find(document, key, iter) && BSON_ITER_HOLDS_UTF8(&iter) ? bson_iter_utf8(&iter, nullptr) : std::string();
}

// Booleans are left out on purpose of the test, because bson_iter_as_int64 would read true as 1.
bool isNumber(const bson_iter_t &iter)
{
    return BSON_ITER_HOLDS_INT32(&iter) || BSON_ITER_HOLDS_INT64(&iter) || BSON_ITER_HOLDS_DOUBLE(&iter) ||
           BSON_ITER_HOLDS_DECIMAL128(&iter);
}

// A whole number the server may send as any of its number types; otherwise
// when absent or not a number.
std::int64_t numberOf(const bson_t *document, const char *key, std::int64_t otherwise)
{
    bson_iter_t iter;
    if (!find(document, key, iter) || !isNumber(iter))
        return otherwise;
    // bson_iter_as_int64 gives 0 for a Decimal128, so such a value goes through its text form.
    // strtoll stops at the point: "12.5" gives 12.
    if (BSON_ITER_HOLDS_DECIMAL128(&iter)) {
        bson_decimal128_t value;
        bson_iter_decimal128(&iter, &value);
        char text[BSON_DECIMAL128_STRING];
        bson_decimal128_to_string(&value, text);
        return std::strtoll(text, nullptr, 10);
    }
    return bson_iter_as_int64(&iter);
}

// The empty text keeps an absent number apart from a zero, which gives "0".
std::string numberTextOf(const bson_t *document, const char *key)
{
    bson_iter_t iter;
    return find(document, key, iter) && isNumber(iter) ? std::to_string(numberOf(document, key, 0)) : std::string();
}

// Numbers count too: 1 reads as set, 0 and an absent key as not set. Use switchOf where "not
// given" must differ from "off".
bool flagOf(const bson_t *document, const char *key)
{
    bson_iter_t iter;
    return find(document, key, iter) && bson_iter_as_bool(&iter);
}

// 0 when the switch is not given, 1 off, 2 on.
int switchOf(const bson_t *document, const char *key)
{
    bson_iter_t iter;
    if (!find(document, key, iter) || !(BSON_ITER_HOLDS_BOOL(&iter) || isNumber(iter)))
        return 0;
    return bson_iter_as_bool(&iter) ? 2 : 1;
}

// The embedded document under key, viewed in place; false when there is none.
bool documentOf(const bson_t *document, const char *key, bson_t &embedded)
{
    // Nothing is copied: embedded points into the bytes of document, so it may be used only as
    // long as those stay valid, and it needs no bson_destroy. An array under key is refused.
    bson_iter_t iter;
    if (!find(document, key, iter) || !BSON_ITER_HOLDS_DOCUMENT(&iter))
        return false;
    std::uint32_t length = 0;
    const std::uint8_t *data = nullptr;
    bson_iter_document(&iter, &length, &data);
    return bson_init_static(&embedded, data, length);
}

// An empty text stands for no document at all; a document without fields is still written out as
// JSON.
std::string jsonOf(const bson_t *document, const char *key)
{
    bson_t embedded;
    return documentOf(document, key, embedded) ? relaxedJson(&embedded) : std::string();
}

// The result is a code: 1 to 3 for the named steps, 4 for a rounding given in seconds, 0 for
// neither. The name wins when both are there; {"bucketRoundingSeconds": 300} alone gives 4.
int granularityOf(const bson_t *timeSeries)
{
    const std::string granularity = textOf(timeSeries, "granularity");
    if (granularity == "seconds")
        return 1;
    if (granularity == "minutes")
        return 2;
    if (granularity == "hours")
        return 3;
    // Buckets of the user's own size carry their rounding instead.
    return numberOf(timeSeries, "bucketRoundingSeconds", 0) > 0 ? 4 : 0;
}

// A view's source and stages. A stage that is not a document of one
// operator keeps what it holds as its body, with no operator; a viewOn that
// is not a text or a pipeline that is not an array reads as none.
Status readView(const bson_t *options, MongoCollectionInfo &info)
{
    info.viewOn = textOf(options, "viewOn");
    bson_iter_t iter, stages;
    // Both iterators work on the options in place: iter finds the array and stages walks its
    // elements.
    if (!find(options, "pipeline", iter) || !BSON_ITER_HOLDS_ARRAY(&iter) || !bson_iter_recurse(&iter, &stages))
        return Status::success();
    while (bson_iter_next(&stages)) {
        // Tested before a stage is added, so exactly MaxViewStages stages pass and the next one
        // fails the listing. The message needs info.name, which collectionOf has set by then.
        if (info.pipeline.size() == MongoConnection::MaxViewStages)
            return Status::failure("MongoDB: the view " + info.name + " has a pipeline of more than " +
                                   std::to_string(MongoConnection::MaxViewStages) +
                                   " stages, more than a server allows; the database's collections were not listed.");
        MongoCollectionInfo::Stage stage;
        bson_iter_t body;
        // bson_iter_next moves body onto the first key and fails for an empty document, which then
        // takes the other branch. {"$match": {"a": 1}} gives the operator $match and the body
        // {"a": 1}.
        if (BSON_ITER_HOLDS_DOCUMENT(&stages) && bson_iter_recurse(&stages, &body) && bson_iter_next(&body)) {
            stage.op = bson_iter_key(&body);
            stage.body = valueJson(body);
        } else {
            stage.body = valueJson(stages);
        }
        info.pipeline.push_back(std::move(stage));
    }
    return Status::success();
}

// Fills info from one listCollections entry. The embedded documents are views into entry, so
// everything to be kept is taken out before the cursor moves on. Fields whose option is not given
// mostly keep the value info came with.
Status collectionOf(const bson_t *entry, MongoCollectionInfo &info)
{
    info.name = textOf(entry, "name");
    // An entry that names no type leaves the type info already had. This has to come before the
    // options, where the type decides whether a pipeline is read.
    if (const std::string type = textOf(entry, "type"); !type.empty())
        info.type = type;
    bson_t options;
    if (!documentOf(entry, "options", options))
        return Status::success();
    if (info.type == "view")
        if (Status read = readView(&options, info); !read)
            return read;
    info.capped = flagOf(&options, "capped");
    // Both limits are kept as texts, so a limit that was not given stays empty instead of turning
    // into 0.
    if (info.capped) {
        info.cappedSize = numberTextOf(&options, "size");
        info.cappedMax = numberTextOf(&options, "max");
    }
    info.autoIndexId = flagOf(&options, "autoIndexId");
    bson_t validator;
    // A validator of {} checks nothing and is treated as none.
    if (documentOf(&options, "validator", validator) && !bson_empty(&validator)) {
        info.validator = relaxedJson(&validator);
        bson_iter_t schema;
        // Only the top level is searched: {"$jsonSchema": {...}} is a schema, {"age": {"$gt": 0}}
        // a query.
        info.validatorIsQuery = !bson_iter_init_find(&schema, &validator, "$jsonSchema");
    }
    info.validationLevel = textOf(&options, "validationLevel");
    info.validationAction = textOf(&options, "validationAction");
    info.storageEngine = jsonOf(&options, "storageEngine");
    info.indexOptionDefaults = jsonOf(&options, "indexOptionDefaults");
    bson_t collation;
    // The four switches keep three states, so a collation that says caseLevel: false (1) differs
    // from one that leaves it out (0). A strength of 0 means not given.
    if (documentOf(&options, "collation", collation)) {
        info.locale = textOf(&collation, "locale");
        info.caseFirst = textOf(&collation, "caseFirst");
        info.alternate = textOf(&collation, "alternate");
        info.maxVariable = textOf(&collation, "maxVariable");
        info.caseLevel = switchOf(&collation, "caseLevel");
        info.numericOrdering = switchOf(&collation, "numericOrdering");
        info.backwards = switchOf(&collation, "backwards");
        info.normalization = switchOf(&collation, "normalization");
        info.strength = int(numberOf(&collation, "strength", 0));
    }
    bson_t timeSeries;
    // The seconds are kept beside the granularity code, since code 4 alone does not tell how long
    // a bucket is; 0 means not given.
    if (documentOf(&options, "timeseries", timeSeries)) {
        info.timeField = textOf(&timeSeries, "timeField");
        info.metaField = textOf(&timeSeries, "metaField");
        info.granularity = granularityOf(&timeSeries);
        info.bucketMaxSpanSeconds = numberOf(&timeSeries, "bucketMaxSpanSeconds", 0);
        info.bucketRoundingSeconds = numberOf(&timeSeries, "bucketRoundingSeconds", 0);
    }
    // A clustered collection names its clustered index in a document; some
    // servers list a time series' implicit one as a bare true.
    bson_iter_t clustered;
    if (find(&options, "clusteredIndex", clustered)) {
        bson_t index;
        if (documentOf(&options, "clusteredIndex", index)) {
            info.clustered = true;
            info.clusteredIndexName = textOf(&index, "name");
        } else {
            info.clustered = bson_iter_as_bool(&clustered);
        }
    }
    bson_iter_t expiry;
    // The separate flag is needed because 0 seconds is a value too. Anything but a number leaves
    // expires untouched.
    if (find(&options, "expireAfterSeconds", expiry) && isNumber(expiry)) {
        info.expires = true;
        info.expireAfterSeconds = numberOf(&options, "expireAfterSeconds", 0);
    }
    bson_t images;
    // Needs both the document and a set enabled field in it; {"enabled": false} counts as off.
    info.preAndPostImages = documentOf(&options, "changeStreamPreAndPostImages", images) && flagOf(&images, "enabled");
    return Status::success();
}

} // namespace

// Lists either all collections or none: each failure leaves the vector empty, and success leaves
// it sorted by name.
Status MongoConnection::collections(const std::string &database, std::vector<MongoCollectionInfo> &collections)
{
    collections.clear();
    if (!m_client)
        return Status::failure("MongoDB: the connection is closed.");
    beginCall();
    mongoc_database_t *handle = mongoc_client_get_database(m_client, database.c_str());
    mongoc_cursor_t *cursor = mongoc_database_find_collections_with_opts(handle, nullptr);
    const bson_t *entry = nullptr;
    // Holds the first failure found while reading. The loop ends through it instead of returning,
    // because the cursor and the database handle must be destroyed below.
    Status read = Status::success();
    std::size_t bytes = 0, stages = 0;
    // read is tested first, so no further entry is fetched after a failure. entry belongs to the
    // cursor and is valid only until the next step.
    while (read && mongoc_cursor_next(cursor, &entry)) {
        bytes += entry->len;
        // The entry just fetched already counts in bytes but not yet in the number of collections,
        // so exactly MaxListedCollections entries are accepted and one more fails.
        if (collections.size() == MaxListedCollections || bytes > MaxListedBytes) {
            read = Status::failure("MongoDB: the database lists more than " +
                                   (bytes > MaxListedBytes ? std::to_string(MaxListedBytes >> 20) + " MB of"
                                                           : std::to_string(MaxListedCollections)) +
                                   " collections and views, more than can be shown.");
            break;
        }
        collections.emplace_back();
        read = collectionOf(entry, collections.back());
        stages += collections.back().pipeline.size();
        // Testing read first keeps the message of an entry that failed by itself from being
        // overwritten.
        if (read && stages > MaxListedStages)
            read = Status::failure("MongoDB: the database's views have more than " + std::to_string(MaxListedStages) +
                                   " pipeline stages in all, more than can be shown.");
    }
    bson_error_t error;
    // mongoc_cursor_next returns false both at the end and on an error, so the cursor has to be
    // asked, and before it is destroyed. error is filled only when this is true.
    const bool failed = read && mongoc_cursor_error(cursor, &error);
    mongoc_cursor_destroy(cursor);
    mongoc_database_destroy(handle);
    if (!read || failed) {
        collections.clear();
        return read ? failure(error) : read;
    }
    // Names are compared byte by byte, so "Zoo" comes before "ant".
    std::sort(collections.begin(), collections.end(),
              [](const MongoCollectionInfo &a, const MongoCollectionInfo &b) { return a.name < b.name; });
    return Status::success();
}

Status MongoConnection::collectionStatistics(const std::string &database, const std::string &collection,
                                             MongoCollectionStatistics &statistics)
{
    statistics = {};
    if (!m_client)
        return Status::failure("MongoDB: the connection is closed.");
    beginCall();
    // [{"$collStats": {"storageStats": {}}}]: one document per shard.
    Bson pipeline(bson_new());
    // Each child is written into its parent's buffer, so a parent must not be appended to while a
    // child is open, and the children are ended from the innermost outwards.
    bson_t stages, stage, stats, storage;
    BSON_APPEND_ARRAY_BEGIN(pipeline.get(), "pipeline", &stages);
    BSON_APPEND_DOCUMENT_BEGIN(&stages, "0", &stage);
    BSON_APPEND_DOCUMENT_BEGIN(&stage, "$collStats", &stats);
    BSON_APPEND_DOCUMENT_BEGIN(&stats, "storageStats", &storage);
    bson_append_document_end(&stats, &storage);
    bson_append_document_end(&stage, &stats);
    bson_append_document_end(&stages, &stage);
    bson_append_array_end(pipeline.get(), &stages);
    mongoc_collection_t *handle = mongoc_client_get_collection(m_client, database.c_str(), collection.c_str());
    mongoc_cursor_t *cursor = mongoc_collection_aggregate(handle, MONGOC_QUERY_NONE, pipeline.get(), nullptr, nullptr);
    const bson_t *document = nullptr;
    int shards = 0;
    // A negative number means unknown: it is never added, and the first known value replaces it.
    // From a sum of -1, shards giving 10, -1 and 5 lead to 10, 10 and 15.
    const auto add = [](std::int64_t &sum, std::int64_t value) {
        if (value >= 0)
            sum = sum < 0 ? value : sum + value;
    };
    while (mongoc_cursor_next(cursor, &document)) {
        bson_t storageStats;
        // A document without the statistics is passed over and does not count as a shard.
        if (!documentOf(document, "storageStats", storageStats))
            continue;
        ++shards;
        add(statistics.count, numberOf(&storageStats, "count", -1));
        add(statistics.size, numberOf(&storageStats, "size", -1));
        add(statistics.storageSize, numberOf(&storageStats, "storageSize", -1));
        add(statistics.totalIndexSize, numberOf(&storageStats, "totalIndexSize", -1));
        // Every shard holds the same indexes.
        statistics.nIndexes = std::max(statistics.nIndexes, numberOf(&storageStats, "nindexes", -1));
        // Holds the last shard's figure, right only for a single shard. With 100 objects in 1000
        // bytes and 300 in 9000, the last says 30, while the division below gives 10000 / 400 =
        // 25.
        statistics.avgObjSize = numberOf(&storageStats, "avgObjSize", statistics.avgObjSize);
        statistics.capped = statistics.capped || flagOf(&storageStats, "capped");
    }
    bson_error_t error;
    const bool failed = mongoc_cursor_error(cursor, &error);
    mongoc_cursor_destroy(cursor);
    mongoc_collection_destroy(handle);
    if (failed) {
        // Sums of only some shards would look like whole ones, so they are dropped when the cursor
        // failed midway.
        statistics = {};
        return failure(error);
    }
    // Over several shards the average is the whole size over the whole count.
    if (shards > 1 && statistics.avgObjSize >= 0)
        statistics.avgObjSize = statistics.count > 0 ? statistics.size / statistics.count : -1;
    return Status::success();
}

} // namespace korlib::drivers
