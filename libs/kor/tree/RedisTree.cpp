/*
 * Fills a Redis connection's part of the object tree from what the server reports. Both refreshes
 * ask the server first and write to the tree only once they have every answer, so a failed query
 * leaves the objects as they were. The server's refresh matches one database object to each
 * reported name; a database's refresh matches the single table entry below it. Both take their
 * figures from the same keyspace map, looked up by database name. The property numbers written
 * here have to be among those that the kinds declare.
 */
#include "RedisTree.h"

#include "Sessions.h"
#include "TreeObjects.h"
#include "drivers/RedisDriver.h"
#include "store/ObjectTree.h"

namespace korlib::dbtree {

using namespace libkorInterface;
using drivers::Status;

namespace {

using K = PropertyKind;

// The key statistics of every database of the server, by name.
Status readKeyspace(void *server, std::map<std::string, drivers::RedisKeyspace> &keyspace)
{
    // The cast fails for a connection of another driver, which becomes a failure status instead of
    // a call through a null pointer. The map is filled by reference while the session is held and
    // read by the caller afterwards.
    return withConnection(server, [&](drivers::DriverConnection &connection) {
        auto *redis = dynamic_cast<drivers::RedisConnection *>(&connection);
        return redis ? redis->keyspace(keyspace) : Status::failure("This connection is no Redis connection.");
    });
}

// Writes one name to three properties. The caller passes two of the numbers because databases and
// table entries use 0 and 1 the other way round; number 2 is the same for both.
void setNamesOf(KorObject &object, const std::string &name, std::int32_t nameProperty, std::int32_t oldName)
{
    setText(object, nameProperty, name);
    setText(object, oldName, name);
    setText(object, 2, name);
}

// A database without keys is not in the keyspace: all its figures are 0.
drivers::RedisKeyspace statsOf(const std::map<std::string, drivers::RedisKeyspace> &keyspace,
                               const std::string &name)
{
    // For example, with only db0 in the map, asking for db3 gives a default-made record rather
    // than an error.
    const auto found = keyspace.find(name);
    return found == keyspace.end() ? drivers::RedisKeyspace{} : found->second;
}

} // namespace

std::map<std::uint32_t, ObjectKind> redisKinds()
{
    using namespace RedisProp;
    std::map<std::uint32_t, ObjectKind> kinds;
    ObjectKind schema;
    schema.properties = {{0, K::Text}, {1, K::Text}, {2, K::Text}, {SchemaKeys, K::UInt64},
                         {SchemaExpires, K::UInt64}, {SchemaAvgTTL, K::UInt64}, {SchemaIsSystem, K::Bool}};
    // These numbers hold lists of objects. The enum constant needs its cast so that all elements
    // of the braced list have one type.
    for (std::int32_t list : {3, 4, 6, 7, 9, 10, 11, 17, std::int32_t(SchemaTables), 18})
        schema.properties.push_back({list, K::ObjectList});
    schema.infoRows = {{"Keys", SchemaKeys, -1, InfoInt64},
                       {"Expires", SchemaExpires, -1, InfoInt64},
                       {"Average TTL", SchemaAvgTTL, -1, InfoInt64}};
    kinds[Schema_REDIS] = schema;

    ObjectKind table;
    table.properties = {{0, K::Text},
                        {1, K::Text},
                        {2, K::Text},
                        {TableVirtualGroup, K::Handle},
                        {TableCreateTime, K::Text},
                        {TableModifyTime, K::Text},
                        {TablePath, K::Text},
                        {TableProfile, K::Handle},
                        {TableKeys, K::UInt64},
                        {TableExpires, K::UInt64},
                        {TableAvgTTL, K::UInt64}};
    table.infoRows = {{"Path", TablePath, -1, InfoText},
                      {"Create Date", TableCreateTime, -1, InfoText},
                      {"Modified Date", TableModifyTime, -1, InfoText}};
    kinds[Table_REDIS] = table;
    return kinds;
}

Status syncRedisServer(const void *context, void *serverHandle, std::int32_t childrenList)
{
    std::vector<std::string> names;
    std::map<std::string, drivers::RedisKeyspace> keyspace;
    // The names come from the database listing and not from the keyspace, so that databases
    // without keys are listed too.
    Status status = schemaNamesOf(serverHandle, names);
    if (status)
        status = readKeyspace(serverHandle, keyspace);
    if (!status)
        return status;
    // The program's model reads the databases from their own list.
    if (!putMatchedLive(context, serverHandle, {childrenList, RedisProp::ServerDatabases}, Schema_REDIS, names,
                        [&](KorObject &schema, std::size_t i) {
                            // The index counts in names, so the figures are looked up by name and
                            // do not depend on the order of the keyspace map.
                            const drivers::RedisKeyspace stats = statsOf(keyspace, names[i]);
                            setNamesOf(schema, names[i], 0, 1);
                            setUInt64(schema, RedisProp::SchemaKeys, stats.keys);
                            setUInt64(schema, RedisProp::SchemaExpires, stats.expires);
                            setUInt64(schema, RedisProp::SchemaAvgTTL, stats.avgTtl);
                        }))
        return Status::failure("The connection no longer exists.");
    return Status::success();
}

Status syncRedisSchema(const void *context, void *schemaHandle)
{
    std::string name;
    KorObject *schema = liveObjectWithText(schemaHandle, 0, name);
    if (!schema)
        return Status::failure("The database no longer exists.");
    std::map<std::string, drivers::RedisKeyspace> keyspace;
    if (Status status = readKeyspace(tree::enclosing(schemaHandle, tree::Enclosing::Server), keyspace); !status)
        return status;
    // The query may have taken a while, and the database object can have gone meanwhile; the
    // pointer taken before it must not be used without this check.
    if (!liveObject(schemaHandle))
        return Status::failure("The database no longer exists.");
    const drivers::RedisKeyspace stats = statsOf(keyspace, name);
    ChangeScope scope(schemaHandle);
    // One entry per database: the view of its keys, named as the database.
    Matched tables = matchByName(*schema, RedisProp::SchemaTables, Table_REDIS, {name}, 1);
    commit(context, [&](ObjectElements &garbage) {
        setUInt64(*schema, RedisProp::SchemaKeys, stats.keys);
        setUInt64(*schema, RedisProp::SchemaExpires, stats.expires);
        setUInt64(*schema, RedisProp::SchemaAvgTTL, stats.avgTtl);
        // One name was given to the match, so its first element is this database's entry.
        KorObject &table = *tables.elements.front();
        // A Redis table keeps its name in 1 and its old name in 0.
        setNamesOf(table, name, 1, 0);
        setUInt64(table, RedisProp::TableKeys, stats.keys);
        setUInt64(table, RedisProp::TableExpires, stats.expires);
        setUInt64(table, RedisProp::TableAvgTTL, stats.avgTtl);
        // The list takes over the matched elements, and entries that no longer match are handed to
        // the garbage list instead of being dropped here.
        if (ObjectElements *held = listOf(*schema, RedisProp::SchemaTables))
            *held = tables.elements;
        garbage.insert(garbage.end(), tables.left.begin(), tables.left.end());
    });
    return Status::success();
}

} // namespace korlib::dbtree
