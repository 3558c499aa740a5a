// The option lists that only the database server itself can answer: the
// nodes of a Redis cluster and the values of a MariaDB or MySQL ENUM or SET
// column. Both ask the server afresh each time.
#pragma once

#include "TreeOptionLists.h"

namespace korlib::context {

// The nodes of the cluster that the Redis connection server is connected
// to, each item "host:port" with its role (TCMRedisConnectionRole:
// master 0, replica 1) as the object. A server that is no cluster fails with
// a message that says so.
drivers::Status clusterNodeList(void *server, OptionObjects &items);

// The names of the databases the server of the connection object server
// holds, as its system lists them (kind: one of KorMiscDatabaseLists.h),
// asked over a connection of their own opened with the object's settings,
// so that an edited copy that has no session yet can be asked too. Objects
// nil. A kind that is not the connection's system, or a system without a
// driver here, fails with a message that says so.
drivers::Status databaseNameList(void *server, std::uint32_t kind, OptionObjects &items);
// Whether kind is one of the database-name lists above.
bool isDatabaseNameList(std::uint32_t kind);

// The values of one column of a dataset (params: an
// STMiscTableViewColumnEnumValuesParams) as its table declares them in the
// server's catalogue, each with its escapes kept; the objects are nil. The
// connection of object (or above it) asks the catalogue.
drivers::Status columnEnumValues(void *object, const void *params, OptionObjects &items);

// The collections (views false) or the views of the MongoDB database that
// object is (or is in), by name, objects nil; asked of the server afresh.
drivers::Status mongoCollectionList(void *object, bool views, OptionObjects &items);

// The sample document of a new document of the collection that object is:
// one item, its text, objects nil. The collection's placeholder ranges,
// made when its database was listed, match it.
drivers::Status mongoSampleDocumentList(void *object, OptionObjects &items);

// Whether object is (or is in) a MongoDB connection.
bool isMongoObject(void *object);

// How many documents of a collection its field list is read from.
constexpr std::uint64_t MongoFieldSampleSize = 100;

// The fields of a collection (params: an STMiscTableFieldParams naming it,
// and its database unless that of object is meant) as its first documents
// have them, embedded ones as dotted paths; objects nil. An empty
// collection has none. Under a database, a params database that is not
// that one fails.
drivers::Status mongoFieldList(void *object, const void *params, OptionObjects &items);

} // namespace korlib::context
