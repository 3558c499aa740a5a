/*
 * Fills option lists from what a database server or the object tree reports at the moment of the
 * call. Each list function clears items first, checks that the object fits the request, gathers
 * its results in local variables and adds items only after everything has succeeded, so a failed
 * call leaves the list empty and explains itself in the Status. Cluster nodes and ENUM values are
 * queried through dbtree::withConnection, while database names, MongoDB fields and MongoDB
 * collections use a connection opened for that one call. The sample document is made from stored
 * text without any connection being opened here.
 */
#include "ServerOptionLists.h"

#include "KorInterface.h"
#include "KorMiscDatabaseLists.h"
#include "drivers/DriverRegistry.h"
#include "drivers/PostgresDriver.h"
#include "drivers/MariaDbTypes.h"
#include "drivers/MongoDriver.h"
#include "drivers/MongoSampleDocument.h"
#include "drivers/RedisDriver.h"
#include "resultset/Datasets.h"
#include "store/ObjectStore.h"
#include "tree/Sessions.h"
#include "store/ObjectTree.h"
#include "tree/TreeObjects.h"

#include <functional>

namespace korlib::context {

using namespace libkorInterface;
using drivers::DriverConnection;
using drivers::Status;

// Runs CLUSTER NODES, keeps the raw reply and parses it once the session work is over. The type of
// the connection is tested inside the callback, where the session is at hand, so a connection of
// another system is refused before the command is sent.
Status clusterNodeList(void *server, OptionObjects &items)
{
    items.clear();
    void *connection = dbtree::serverOf(server);
    if (!connection)
        return Status::failure("Cluster nodes are listed for a Redis connection only.");
    std::string reply;
    const Status status = dbtree::withConnection(connection, [&reply](DriverConnection &session) {
        if (session.connType() != ccREDIS)
            return Status::failure("Cluster nodes are listed for a Redis connection only.");
        const drivers::QueryResult result = session.run("CLUSTER NODES");
        if (!result.status) {
            // The server's own words ("cluster support disabled") do not
            // tell the user what is wrong with the connection.
            if (result.status.message.find("cluster support disabled") != std::string::npos)
                return Status::failure("The Redis server is not part of a cluster: " + result.status.message);
            return result.status;
        }
        // The reply is copied into a string of the outer function because the result and its store
        // end with the callback. Without a row the reply stays empty, and the parser decides what
        // that means.
        if (result.store && result.store->rowCount() > 0)
            reply = std::string(result.store->rawData(0, 0));
        return Status::success();
    });
    if (!status)
        return status;
    std::vector<drivers::RedisClusterNode> nodes;
    if (!drivers::parseRedisClusterNodes(reply, nodes))
        return Status::failure("The Redis server's list of cluster nodes could not be read.");
    for (const drivers::RedisClusterNode &node : nodes) {
        // The object slot carries the role number itself, not an address: a master gives 0, which
        // is a null pointer, and a replica gives 1. It must be cast back to a number and never
        // dereferenced or freed.
        const auto role = node.replica ? ConnectionRoleReplica_REDIS : ConnectionRoleMaster_REDIS;
        items.emplace_back(node.address, reinterpret_cast<void *>(std::uintptr_t(role)));
    }
    return Status::success();
}

namespace {

// The system each database-name list belongs to.
TCCConnType systemOfDatabaseList(std::uint32_t kind)
{
    // A new database-name list needs a case here. Without one it maps to ccUnknown,
    // isDatabaseNameList denies it and databaseNameList refuses it.
    switch (kind) {
    case MiscSchema_MYSQL: return ccMYSQL;
    case MiscSchema_MARIADB: return ccMARIADB;
    case MiscSchema_MONGODB: return ccMONGODB;
    case MiscCatalog_PGSQL: return ccPGSQL;
    case MiscSchema_ORA: return ccORA;
    case MiscCatalog_MSSQL: return ccMSSQL;
    case MiscSchema_REDIS: return ccREDIS;
    default: return ccUnknown;
    }
}

} // namespace

// Uses the same mapping as databaseNameList, so the two cannot disagree about which kinds are
// database lists.
bool isDatabaseNameList(std::uint32_t kind) { return systemOfDatabaseList(kind) != ccUnknown; }

// Checks the kind against the connection's settings before anything is opened, so a request meant
// for another system costs no connection attempt. The connection belongs to this call and is
// released when the function returns, on success or failure.
Status databaseNameList(void *server, std::uint32_t kind, OptionObjects &items)
{
    items.clear();
    const TCCConnType system = systemOfDatabaseList(kind);
    const drivers::ConnectionSettings settings = dbtree::connectionSettingsOf(dbtree::serverOf(server));
    // The unknown kind is tested separately, because settings that are themselves ccUnknown would
    // otherwise compare equal to it and pass.
    if (system == ccUnknown || settings.connType != system)
        return Status::failure("This list of databases does not belong to the connection's database system.");
    Status status;
    std::unique_ptr<DriverConnection> connection = dbtree::openOwnConnection(server, status);
    // A missing connection must not be reported as success. If opening gave no connection but left
    // the status at success, a general message takes its place; otherwise the more precise reason
    // is passed on.
    if (!connection)
        return status ? Status::failure("The connection could not be opened.") : status;
    std::vector<std::string> names;
    // In PostgreSQL schemas live inside a database, so the database names need a call of their
    // own. For the other systems the schema names are taken as the database names.
    if (auto *postgres = dynamic_cast<drivers::PostgresConnection *>(connection.get())) {
        status = postgres->listDatabases(names);
    } else {
        std::vector<drivers::SchemaInfo> schemas;
        status = connection->listSchemas(schemas);
        for (const drivers::SchemaInfo &schema : schemas)
            names.push_back(schema.name);
    }
    // Names collected before a failure are dropped here, so the caller does not mistake a partial
    // list for a complete one.
    if (!status)
        return status;
    for (const std::string &name : names)
        items.emplace_back(name, nullptr);
    return Status::success();
}

// Works from a cell's column back to the table column it came from, reads that column's declared
// type from the catalogue and splits the type into its values. The checks run from cheap to
// costly: parameters, open dataset, column index, column type and origin are settled before a
// session is used.
Status columnEnumValues(void *object, const void *params, OptionObjects &items)
{
    items.clear();
    const auto *p = static_cast<const STMiscTableViewColumnEnumValuesParams *>(params);
    if (!p)
        return Status::failure("No column was named for its list of values.");
    // The shared pointer keeps the dataset alive for the rest of the function, which the store
    // reference below relies on.
    const std::shared_ptr<resultset::DatasetObject> dataset = resultset::findDataset(p->datasetHandle);
    if (!dataset)
        return Status::failure("The data the column belongs to is no longer open.");
    const resultset::ResultStore &store = dataset->store();
    // The range check has to come before store.column is called. Valid indexes run from 0 to the
    // column count minus one, so with three columns index 3 is refused.
    if (p->columnIndex < 0 || p->columnIndex >= store.columnCount())
        return Status::failure("There is no column " + std::to_string(p->columnIndex) + " in the data.");
    const resultset::ResultColumn column = store.column(p->columnIndex);
    if (column.fieldType != resultset::FieldType::Enum && column.fieldType != resultset::FieldType::Set)
        return Status::failure("The column \"" + column.displayName + "\" is no ENUM or SET column.");
    if (store.connType() != ccMARIADB && store.connType() != ccMYSQL)
        return Status::failure("ENUM and SET values are listed for MariaDB and MySQL columns only.");
    // A computed column, such as an expression in a SELECT, has no table column behind it and
    // therefore no catalogue entry to look up.
    if (column.originTable.empty() || column.originColumn.empty())
        return Status::failure("The column \"" + column.displayName + "\" is not a column of a table.");
    void *connection = dbtree::serverOf(object);
    if (!connection)
        return Status::failure("The column's values are listed for an object of a connection only.");
    std::string columnType;
    const Status status = dbtree::withConnection(connection, [&](DriverConnection &session) {
        // The dataset and the object are passed in separately, so the session's system is checked
        // as well as the dataset's.
        if (session.connType() != ccMARIADB && session.connType() != ccMYSQL)
            return Status::failure("ENUM and SET values are listed for MariaDB and MySQL columns only.");
        drivers::QueryOptions options;
        // The three values are bound to the question marks in this order: schema, table, column.
        // Names containing quotes therefore need no escaping in the statement. An empty schema
        // becomes NULL through NULLIF, and COALESCE then takes the session's current database; a
        // schema such as shop passes through unchanged.
        options.parameters = {column.originSchema, column.originTable, column.originColumn};
        const drivers::QueryResult result = session.run(
            "SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = COALESCE(NULLIF(?, ''), "
            "DATABASE()) AND TABLE_NAME = ? AND COLUMN_NAME = ?",
            options);
        if (!result.status)
            return result.status;
        if (!result.store || result.store->rowCount() == 0 || result.store->isNull(0, 0))
            return Status::failure("There is no column \"" + column.originColumn + "\" in the table \"" +
                                   column.originTable + "\".");
        columnType = std::string(result.store->rawData(0, 0));
        return Status::success();
    });
    if (!status)
        return status;
    std::vector<std::string> values;
    // COLUMN_TYPE holds the whole declaration, for example enum('S','M'), so the values have to be
    // cut out of that text. A type without such a list ends in a failure that names the type.
    if (!drivers::mariadb::enumTypeValues(columnType, values))
        return Status::failure("The column \"" + column.originColumn + "\" is of type " + columnType +
                               ", which has no list of values.");
    for (std::string &value : values)
        items.emplace_back(std::move(value), nullptr);
    return Status::success();
}

namespace {

// The database of a MongoDB object: the object itself, or the connection's
// initial one; empty for an object of any other connection.
std::string mongoDatabaseOf(void *object)
{
    if (!isMongoObject(object))
        return {};
    void *server = dbtree::serverOf(object);
    // The connection object itself stands for its initial database, so that name comes from the
    // connection and not from the object store.
    if (object == server)
        return dbtree::initialDatabaseOf(server);
    auto &store = ObjectStore::instance();
    // The shared lock covers both the lookup and the reading of the property, because found and
    // value point into the store. The name is copied into the returned string before the lock is
    // released.
    std::shared_lock locker(store.lock());
    KorObject *found = store.findLocked(object);
    // An object that is gone, a missing property and a value that is not text all lead to the same
    // empty string, which the callers report as "not a MongoDB database".
    const StoredValue *value = found ? found->properties().find(0) : nullptr;
    const auto *name = value ? std::get_if<StoredText>(value) : nullptr;
    return name ? name->bytes : std::string();
}

// Runs work on a connection of object's own, closed afterwards.
drivers::Status onOwnConnection(void *object, const std::function<Status(DriverConnection &)> &work)
{
    drivers::Status status;
    std::unique_ptr<DriverConnection> connection = dbtree::openOwnConnection(object, status);
    if (!connection)
        return status;
    // The status of the work is kept before closing, so the connection is closed after a failure
    // too and the reason for that failure is still returned. Work must not keep the reference it
    // was given.
    status = work(*connection);
    connection->close();
    return status;
}

} // namespace

bool isMongoObject(void *object)
{
    void *server = dbtree::serverOf(object);
    // The null test comes first, so settings are looked up only for an object that has a
    // connection.
    return server && dbtree::connectionSettingsOf(server).connType == libkorInterface::ccMONGODB;
}

// Settles the collection and the database first and opens a connection only when both are known.
// An explicit schema name wins over the object's own database, except that an object which is
// itself a database accepts no other name.
drivers::Status mongoFieldList(void *object, const void *params, OptionObjects &items)
{
    items.clear();
    const auto *p = static_cast<const STMiscTableFieldParams *>(params);
    // Null parameters and a null table name both become an empty string, which the next check
    // refuses.
    const std::string collection = p && p->tableName ? p->tableName : "";
    if (collection.empty())
        return drivers::Status::failure("Fields are listed for a named collection only.");
    const std::string own = mongoDatabaseOf(object);
    std::string database = p && p->schemaName ? p->schemaName : "";
    if (database.empty())
        database = own;
    if (database.empty())
        return drivers::Status::failure("Fields are listed for a MongoDB database only.");
    // Under a database only its own collections are looked up: a database
    // without the collection reads as empty, and its "no fields" would pass
    // for the fields of the collection the caller means.
    if (tree::typeOf(object) == std::optional<std::uint32_t>(Schema_MONGODB) && database != own)
        return drivers::Status::failure("The fields of \"" + collection + "\" are looked up in the database \"" +
                                        own + "\", not in \"" + database + "\".");
    std::vector<std::string> paths;
    // fieldPaths exists only on the MongoDB connection class, hence the cast; a connection of
    // another class gives a failure instead of a null dereference. The sample size limits how many
    // documents are read, so a field that occurs only outside the sample is not listed.
    const Status status = onOwnConnection(object, [&](DriverConnection &connection) {
        auto *mongo = dynamic_cast<drivers::MongoConnection *>(&connection);
        return mongo ? mongo->fieldPaths(database, collection, MongoFieldSampleSize, paths)
                     : Status::failure("Fields are listed for a MongoDB database only.");
    });
    if (!status)
        return status;
    for (std::string &path : paths)
        items.emplace_back(std::move(path), nullptr);
    return drivers::Status::success();
}

// One listSchema call fills contents with tables and views alike, and the flag only selects which
// of the two is copied into items.
drivers::Status mongoCollectionList(void *object, bool views, OptionObjects &items)
{
    items.clear();
    const std::string database = mongoDatabaseOf(object);
    if (database.empty())
        return drivers::Status::failure("Collections are listed for a MongoDB database only.");
    drivers::SchemaContents contents;
    const Status status = onOwnConnection(
        object, [&](DriverConnection &connection) { return connection.listSchema(database, contents); });
    if (!status)
        return status;
    if (views) {
        for (const drivers::ViewInfo &view : contents.views)
            items.emplace_back(view.name, nullptr);
    } else {
        for (const drivers::TableInfo &table : contents.tables)
            items.emplace_back(table.name, nullptr);
    }
    return drivers::Status::success();
}

// Accepts ordinary and time series collections. The stored validator text of the collection is the
// sole input from which the document is made.
drivers::Status mongoSampleDocumentList(void *object, OptionObjects &items)
{
    items.clear();
    // typeOf may return no type at all; an empty optional equals neither of the two types, so such
    // an object is refused as well.
    const std::optional<std::uint32_t> type = tree::typeOf(object);
    if (type != std::optional<std::uint32_t>(Table_MONGODB) && type != std::optional<std::uint32_t>(TableTimeSeries_MONGODB))
        return drivers::Status::failure("A sample document is made for a MongoDB collection only.");
    std::string validator;
    if (!dbtree::liveObjectWithText(object, 25, validator))
        return drivers::Status::failure("The collection no longer exists.");
    items.emplace_back(drivers::mongoSampleDocument(validator).text, nullptr);
    return drivers::Status::success();
}

} // namespace korlib::context
