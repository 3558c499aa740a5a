// The object tree of a Redis connection: its numbered databases, each with
// the key statistics the server reports (INFO keyspace), and under each
// database one table entry, the database's key view, that carries the same
// statistics. The kinds of these objects, and their refresh from the
// server. Failures come back as the connection's status; nothing is
// changed then.
#pragma once

#include "drivers/Driver.h"
#include "store/ObjectKinds.h"

#include <cstdint>
#include <map>

namespace korlib::dbtree {

// Where a Redis database and its table entry keep what the tree gives them.
namespace RedisProp {
enum : std::int32_t {
    ServerDatabases = 40, // the connection's databases, also in its general children list
    SchemaKeys = 12,
    SchemaExpires = 13,
    SchemaAvgTTL = 14, // milliseconds
    SchemaIsSystem = 15,
    SchemaTables = 16,
    TableVirtualGroup = 3,
    TableCreateTime = 5,
    TableModifyTime = 6,
    TablePath = 8,
    TableProfile = 9,
    TableKeys = 10,
    TableExpires = 11,
    TableAvgTTL = 12, // milliseconds
};
}

// The kinds of a Redis database (Schema_REDIS) and of its table entry
// (Table_REDIS).
std::map<std::uint32_t, ObjectKind> redisKinds();

// Lists the connection's databases with their key statistics.
drivers::Status syncRedisServer(const void *context, void *server, std::int32_t childrenList);
// Reads the database's key statistics again and lists its table entry.
drivers::Status syncRedisSchema(const void *context, void *schema);

} // namespace korlib::dbtree
