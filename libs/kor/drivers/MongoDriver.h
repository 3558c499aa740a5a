// MongoDB through libmongoc: the address (one host, or an SRV record's
// name) and the options of the connection's settings put into the
// driver's own URI object, never pasted into a text; password (SCRAM),
// X.509 and TLS; the server's version by buildInfo, its databases by
// listDatabases, a database's collections as its tables (with their kinds
// and creation options by listCollections, their storage statistics by
// $collStats), commands given as JSON (each reply a result), and the
// documents of a find or an aggregate as a result with a column per
// top-level field.
#pragma once

#include "Driver.h"
#include "DocumentValue.h"

#include <atomic>
#include <functional>
#include <memory>

typedef struct _mongoc_client_t mongoc_client_t;
typedef struct _mongoc_uri_t mongoc_uri_t;
typedef struct _mongoc_collection_t mongoc_collection_t;
typedef struct _mongoc_cursor_t mongoc_cursor_t;
typedef struct _bson_t bson_t;
typedef struct _bson_error_t bson_error_t;

namespace korlib::drivers {

struct MongoWireState;

class MongoDriver : public Driver {
public:
    libkorInterface::TCCConnType connType() const override { return libkorInterface::ccMONGODB; }
    std::unique_ptr<DriverConnection> open(const ConnectionSettings &settings, Status &status) override;

    // The linked libmongoc: its name with its version, and the version as
    // one number (major * 10000 + minor * 100 + micro), the value stored as
    // a connection's client driver version.
    static std::string clientVersionText();
    static std::uint32_t clientVersion();
};

// A member of a replica set as the set itself names it, with its role
// ("PRIMARY", "SECONDARY", "PASSIVE" or "ARBITER").
using MongoMember = DiscoveredMember;
struct MongoReplicaSet {
    std::string name;
    std::vector<MongoMember> members;
};

// A collection as its database lists it: its kind and the options it was
// created with, passed through as the server gives them.
struct MongoCollectionInfo {
    std::string name;
    std::string type = "collection"; // "collection", "timeseries" or "view"
    bool capped = false;
    std::string cappedSize, cappedMax; // empty when not capped
    bool autoIndexId = false;
    std::string validator;          // relaxed JSON; empty for none
    bool validatorIsQuery = false;  // a query rather than a $jsonSchema document
    std::string validationLevel, validationAction;
    std::string storageEngine, indexOptionDefaults; // relaxed JSON; empty for none
    // Collation; the switches are 0 when not given, 1 off, 2 on.
    std::string locale, caseFirst, alternate, maxVariable;
    int caseLevel = 0, numericOrdering = 0, backwards = 0, normalization = 0;
    int strength = 0;
    // Time series; granularity 0 not given, 1 seconds, 2 minutes, 3 hours,
    // 4 custom bucketing.
    std::string timeField, metaField;
    int granularity = 0;
    std::int64_t bucketMaxSpanSeconds = 0, bucketRoundingSeconds = 0;
    bool clustered = false;
    std::string clusteredIndexName;
    bool expires = false;
    std::int64_t expireAfterSeconds = 0;
    bool preAndPostImages = false;
    // A view: what it reads (a collection or another view) and the stages of
    // its pipeline, each its operator ("$match") and the relaxed JSON of its
    // body; both empty where the server gives none. The collation above
    // applies to views too.
    std::string viewOn;
    struct Stage {
        std::string op, body;
    };
    std::vector<Stage> pipeline;
};

// A collection's storage statistics; -1 for each the server did not give
// (a view, a time-series collection's document count, an average of an
// empty collection).
struct MongoCollectionStatistics {
    std::int64_t count = -1, size = -1, avgObjSize = -1, storageSize = -1, nIndexes = -1, totalIndexSize = -1;
    bool capped = false;
};

// Asks the first server the settings name (their host, or their first
// member) which replica set it belongs to and who its members are, then
// each member whether it answers. Each server is reached on its own, so
// the set need not be known beforehand. A server that belongs to no set
// answers with an empty name.
Status discoverReplicaSet(const ConnectionSettings &settings, MongoReplicaSet &set);

// What a find reads: filter, projection and sort as JSON documents (each
// empty for none), the documents to pass over and at most how many to read
// (0 for all).
struct DocumentQuery {
    std::string filter;
    std::string projection;
    std::string sort;
    std::int64_t skip = 0;
    std::int64_t limit = 0;
};

class MongoConnection : public DriverConnection {
public:
    ~MongoConnection() override;

    libkorInterface::TCCConnType connType() const override { return libkorInterface::ccMONGODB; }
    Status listSchemas(std::vector<SchemaInfo> &schemas) override;
    Status listSchema(const std::string &schema, SchemaContents &contents) override;
    QueryResult run(std::string_view sql, const QueryOptions &options = {}) override;
    QueryResult openTable(const ObjectRef &table, const QueryOptions &options = {}) override;
    // The cached changes of a result of findPage, document by document
    // (MongoPosting.cpp): a new row is inserted, a changed one updated by
    // its "_id" ($set for the changed fields, $unset for those made NULL),
    // a deleted one deleted by its "_id". There is no transaction: each
    // document that the server refuses stays pending with its message, the
    // others are written. Any other result cannot be edited.
    PostReport postChanges(resultset::ResultStore &store) override;
    // Ends a call waiting for the server's reply, or a find or aggregate
    // between two documents; the call then fails with CancelledMessage.
    void cancel() override { m_cancelled = true; }
    void close() override;
    std::string serverVersion() override { return m_version; }

    // The documents of collection that pass filter (a JSON document; empty
    // for all), at most maxDocuments (0 for all).
    QueryResult find(const std::string &database, const std::string &collection, const std::string &filter,
                     std::uint64_t maxDocuments = 0);
    // One page of the documents of collection that pass filter (a JSON
    // document; empty for all), in the order of sort (a JSON document of
    // field: 1 or -1; empty for the server's order): skip documents are
    // passed over, then at most limit (0 for all) are read. The result can
    // be edited: the documents are found again by their "_id", which comes
    // first.
    QueryResult findPage(const std::string &database, const std::string &collection, const std::string &filter,
                         const std::string &sort, std::int64_t skip, std::int64_t limit);
    // How many documents of collection pass filter (a JSON document; empty
    // for all).
    Status countDocuments(const std::string &database, const std::string &collection, const std::string &filter,
                          std::int64_t &count);

    // The documents that pipeline (a JSON array of stage documents, read as
    // data) gives over collection, at most maxDocuments (0 for all); options
    // (a JSON document, empty for none) go with the command.
    QueryResult aggregate(const std::string &database, const std::string &collection, const std::string &pipeline,
                          std::uint64_t maxDocuments = 0, const std::string &options = {});

    // How the server would run pipeline (a JSON array of stage documents,
    // read as data) over collection: its explain reply, as relaxed JSON.
    Status explainAggregate(const std::string &database, const std::string &collection, const std::string &pipeline,
                            std::string &explained, const std::string &options = {});

    // The documents of collection that pass filter (a JSON document; empty
    // for all), at most maxDocuments (0 for all), as plain values.
    Status documents(const std::string &database, const std::string &collection, const std::string &filter,
                     std::uint64_t maxDocuments, std::vector<DocumentValue> &documents);
    // The documents query finds in collection, at most maxDocuments (0 for
    // all, else the smaller of it and the query's limit), as plain values.
    Status queryDocuments(const std::string &database, const std::string &collection, const DocumentQuery &query,
                          std::uint64_t maxDocuments, std::vector<DocumentValue> &documents);

    // The documents that pipeline (a JSON array of stage documents, read as
    // data) gives over collection, at most maxDocuments (0 for all), as
    // plain values.
    Status aggregateDocuments(const std::string &database, const std::string &collection, const std::string &pipeline,
                              std::uint64_t maxDocuments, std::vector<DocumentValue> &documents);

    // The fields of the first maxDocuments documents of collection, in the
    // order they first appear, "_id" first; the fields of an embedded
    // document follow it as dotted paths ("address.city").
    Status fieldPaths(const std::string &database, const std::string &collection, std::uint64_t maxDocuments,
                      std::vector<std::string> &paths);

    // The collections and views of database, in name order, with their
    // kinds and options. A listing of more than MaxListedCollections
    // entries or MaxListedBytes of them, a view of more than MaxViewStages
    // stages or views of more than MaxListedStages in all fails: each stage
    // becomes an object of the tree, and no server sends such a listing.
    Status collections(const std::string &database, std::vector<MongoCollectionInfo> &collections);
    // The storage statistics of one collection, by the $collStats stage
    // (summed over the shards of a sharded collection).
    Status collectionStatistics(const std::string &database, const std::string &collection,
                                MongoCollectionStatistics &statistics);

    static constexpr std::size_t MaxListedCollections = 100000;
    static constexpr std::size_t MaxListedBytes = 64u << 20;
    static constexpr std::size_t MaxViewStages = 1000; // the server's own limit of a pipeline
    static constexpr std::size_t MaxListedStages = 100000;

    static constexpr const char *CancelledMessage = "MongoDB: the operation was cancelled.";
    // A reply refused before the client library read it (MongoWire.h);
    // the connection it came on is closed.
    static constexpr const char *UnreadableReplyMessage = "The MongoDB server sent a reply that cannot be read.";
    // A reply declared longer than any a server sends; its connection is
    // closed before any of it is kept.
    static constexpr const char *ReplyTooLargeMessage =
        "The MongoDB server sent a reply of more than 16 MB, more than can be kept; the connection to it was closed.";

    // The status of a failed call of the client library: a refused reply
    // or a cancel named as such, else the library's own words.
    Status failure(const bson_error_t &error) const;

private:
    friend class MongoDriver;
    MongoConnection(mongoc_client_t *client, std::unique_ptr<MongoWireState> wire, std::string database);
    // Begins a call: clears the cancel flag and a refusal of an earlier call.
    void beginCall();
    // find and findPage: editable results carry the collection as their
    // edit target, with "_id" as the key.
    QueryResult findDocuments(const std::string &database, const std::string &collection, const std::string &filter,
                              const std::string &sort, std::int64_t skip, std::int64_t limit, bool editable);
    // Runs a command given as JSON against the database; the reply as JSON.
    Status command(const std::string &database, const std::string &json, std::string &reply);
    // Runs a command document against the database; the reply as JSON.
    Status command(const std::string &database, const bson_t *commandDocument, std::string &reply);
    // Clears documents and the cancel flag; fails when the connection is closed.
    Status beginReading(std::vector<DocumentValue> &documents);
    // Reads the cursor open makes on the collection into documents, at most
    // maxDocuments (0: all) and until cancelled.
    Status readDocuments(const std::string &database, const std::string &collection, std::uint64_t maxDocuments,
                         std::vector<DocumentValue> &documents,
                         const std::function<mongoc_cursor_t *(mongoc_collection_t *)> &open);

    // Outlives m_client, whose connections use it; shared with the thread
    // that lets a closed client go.
    std::shared_ptr<MongoWireState> m_wire;
    mongoc_client_t *m_client = nullptr;
    std::string m_database;
    std::string m_version;
    std::atomic<bool> m_cancelled{false};
};

// The driver's URI for the settings; null with the reason in status.
// The caller frees it with mongoc_uri_destroy.
mongoc_uri_t *mongoUriOf(const ConnectionSettings &settings, Status &status);

} // namespace korlib::drivers
