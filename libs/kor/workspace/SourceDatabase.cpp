/*
 * Turns a connection object into a location to read from, opens it and runs a data source's SQL
 * there. sourceLocationOf fills a SourceLocation; open() keeps a copy and takes one of three ways:
 * a plain SQLite file read through m_file, a database reached through a driver in m_server, or
 * MongoDB, whose documents are first copied into in-memory tables of m_file. run(), describe() and
 * number() come after a successful open() and choose between m_file and m_server by the same test.
 * The free fetch functions open a MongoDB connection of their own for each call and close it after
 * reading.
 */
#include "SourceDatabase.h"

#include "DocumentFilter.h"
#include "WorkspaceService.h"
#include "drivers/DriverRegistry.h"
#include "drivers/MongoDriver.h"
#include "pipeline/FindScript.h"
#include "store/ObjectKinds.h"
#include "tree/LocalProject.h"
#include "tree/PasswordRequests.h"
#include "tree/Sessions.h"
#include "tree/TreeKinds.h"

#include <functional>
#include <shared_mutex>

namespace korlib::workspace {

using namespace libkorInterface;

// An encrypted database file, or one with databases attached to it, is read
// through the driver, which holds the keys and attaches the others; a lone
// plain one directly.
bool SourceLocation::onServer() const
{
    // MongoDB answers true here as well, although its SQL runs in m_file; that is why run(),
    // describe() and number() ask documents() besides.
    return server.connType != ccSQLITE || server.encrypted || !server.attachments.empty();
}

// On true the location has one of two shapes: a plain SQLite file has its path and dialect,
// anything else has its server settings and settingsObject and an empty path. On false, error is
// set and the location may be half filled, so it must not be opened.
bool sourceLocationOf(void *server, SourceLocation &location, std::string &error, KorPopAskConnPasswordDialogFn ask)
{
    // Starts afresh so that nothing of an earlier use remains. The server object and ask are kept
    // in the location because open() needs both to ask for the secrets again after a refusal.
    location = SourceLocation();
    location.server.connType = ccSQLITE;
    location.serverObject = server;
    location.ask = ask;
    if (!server) {
        error = "The data source has no connection for its tables.";
        return false;
    }
    dbtree::prepareEmbeddedDefault(static_cast<KorObject *>(server));
    // These two values are carried out of the locked block because the steps after it may wait for
    // the user to type a password, and a lock held that long would keep writers out of the store.
    TCCConnType connType = ccSQLITE;
    void *settings = nullptr;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        // The handle is looked up in the store before it is read, since the connection may have
        // been deleted meanwhile. The type is tested too, because an object of another kind would
        // be found just as well.
        KorObject *object = ObjectStore::instance().findLocked(server);
        if (!object || !kinds::isServer(object->type())) {
            error = "The connection of the data source no longer exists.";
            return false;
        }
        const std::string name = textValue(*object, dbtree::ServerProp::Name);
        if (isLostServerLocked(*object)) {
            error = "The connection \"" + name + "\" is no longer in the project.";
            return false;
        }
        connType = dbtree::connTypeOfServerType(object->type());
        settings = handleValue(*object, dbtree::ServerProp::Settings);
        if (connType == ccSQLITE) {
            auto *held = static_cast<KorObject *>(settings);
            // A connection without settings gives an empty path and leaves with the message below,
            // so held is not null where it is dereferenced further on.
            location.path = held ? textValue(*held, dbtree::SettingsProp::DatabaseFile) : std::string();
            if (location.path.empty()) {
                error = "The connection \"" + name + "\" names no database file.";
                return false;
            }
            location.dialect = &sql::sqliteDialect();
            // Attached databases are attached by the driver, each with its
            // own key; a lone plain file is read directly.
            const ObjectElements *attached = listValue(*held, dbtree::SettingsProp::AttachedDbList);
            if (!boolValue(*held, dbtree::SettingsProp::IsEncrypted) && (!attached || attached->empty()))
                return true;
        }
    }
    if (connType == ccSQLITE) {
        // The key of an encrypted file that the settings keep none of is
        // asked for, as a server's password is; opened without one, the
        // file could only be refused.
        if (const drivers::Status asked = dbtree::askPasswordIfNeeded(server, ask); !asked) {
            error = asked.message;
            return false;
        }
        // Read without the store's lock: the password is decrypted by the program.
        location.server = dbtree::sqliteSettingsOf(settings);
        // Set after the assignment above, which replaces the whole of location.server and would
        // wipe an earlier value.
        location.server.readOnly = true;
        location.settingsObject = settings;
        // The path was filled in for the plain case. It is emptied so that the file is reached
        // through the driver's settings alone.
        location.path.clear();
        return true;
    }
    // Documents are read into SQLite, where the data source's SQL runs.
    location.dialect = connType == ccMONGODB ? &sql::sqliteDialect() : sql::dialectFor(connType);
    // Tested before the password is asked for, so that the user is not troubled for a connection
    // that could not be used anyway.
    if (!location.dialect) {
        error = drivers::systemName(connType) + " data sources are not supported yet.";
        return false;
    }
    // Has to come before serverSettingsOf, which is where the secrets just given are picked up;
    // refreshSecrets() follows the same order after a later ask.
    if (const drivers::Status asked = dbtree::askPasswordIfNeeded(server, ask); !asked) {
        error = asked.message;
        return false;
    }
    // Read without the store's lock: the password is decrypted by the program.
    location.server = dbtree::serverSettingsOf(settings, connType);
    location.settingsObject = settings;
    // The assignment above replaced the type along with the rest. onServer() and documents() both
    // decide by it, so it is set to the type found from the object.
    location.server.connType = connType;
    return true;
}

// The first node without a parent decides; the servers of joined nodes are not looked at. With
// order_lines as the root and products and orders joined to it, the answer is the server of
// order_lines. A model without a root gives an empty string.
std::string sourceServerOf(const DataSourceModel &model)
{
    for (const NodeModel &node : model.nodes) {
        if (node.parent.empty())
            return node.server;
    }
    return {};
}

SourceDatabase::SourceDatabase() = default;

SourceDatabase::~SourceDatabase()
{
    // Null when nothing was opened through a driver: a plain file, a failed open, or no open at
    // all.
    if (m_server)
        m_server->close();
}

bool SourceDatabase::documents() const { return m_location.server.connType == ccMONGODB; }

// A schema is a database in MySQL and MariaDB, and unqualified table names of a query are looked
// up in the connection's current one. A query node with schema "shop" therefore has its connection
// opened on "shop" whatever the settings name. This changes the location alone, so it has to
// happen before the connection is opened.
void useQueryDatabase(SourceLocation &location, const NodeModel &node)
{
    const TCCConnType type = location.server.connType;
    if ((type == ccMYSQL || type == ccMARIADB) && node.nodeType == ChartsDataSourceJoinTreeNodeTypeQuery &&
        !node.schema.empty())
        location.server.database = node.schema;
}

void useQueryDatabase(SourceLocation &location, const DataSourceModel &model)
{
    for (const NodeModel &node : model.nodes) {
        // The schema is tested here too, so that the search goes past query nodes without one. For
        // query nodes with the schemas "", "shop" and "crm", "shop" is used and "crm" is ignored,
        // as a connection starts in a single database.
        if (node.nodeType == ChartsDataSourceJoinTreeNodeTypeQuery && !node.schema.empty()) {
            useQueryDatabase(location, node);
            return;
        }
    }
}

bool SourceDatabase::open(const SourceLocation &location, std::string &error, const DataSourceModel *model)
{
    // A copy, so the database and the secrets changed later in this object do not reach the
    // caller's location.
    m_location = location;
    if (model)
        useQueryDatabase(m_location, *model);
    if (!m_location.dialect)
        m_location.dialect = &sql::sqliteDialect();
    if (!m_location.onServer())
        return m_file.open(m_location.path, error);
    if (documents()) {
        // The nodes of the model tell which collections to read and how to flatten them, so there
        // is nothing to load without it.
        if (!model) {
            error = "MongoDB collections are read only as part of a data source.";
            return false;
        }
        if (!m_file.openInMemory(error))
            return false;
    }
    drivers::Status status;
    // Each round is one attempt to open. If MaxAsksAfterRefusal were 3, there would be at most
    // three attempts, with the secrets asked for after the first and the second; the third refusal
    // is final.
    for (int asked = 0;; ++asked) {
        m_server = drivers::DriverRegistry::open(m_location.server, status);
        // Noted for every attempt and before the ask below, because askPasswordIfNeeded is not
        // handed the refusal itself.
        dbtree::noteOpenOutcome(m_location.settingsObject, m_location.server,
                                m_server ? drivers::Status::success() : status);
        // A database file's wrong key is asked for at its next open.
        if (m_server || !status.refused || asked + 1 >= dbtree::MaxAsksAfterRefusal || !m_location.serverObject ||
            m_location.server.connType == ccSQLITE || !dbtree::canAskForSecrets(m_location.ask))
            break;
        // Refused: the secrets are asked again, with the server's answer.
        if (const drivers::Status given = dbtree::askPasswordIfNeeded(m_location.serverObject, m_location.ask);
            !given) {
            // When the ask fails, its own message replaces the server's refusal as the reason the
            // caller gets.
            status = given;
            break;
        }
        // m_location.server was copied before the ask; without this the next round would send the
        // refused password again.
        refreshSecrets();
    }
    if (!m_server) {
        error = status.message.empty() ? std::string("The connection could not be opened.") : status.message;
        return false;
    }
    // The model is not null for MongoDB, since its absence was turned away above. For other
    // servers the open connection is all that is needed.
    return !documents() || loadDocuments(*model, error);
}

void SourceDatabase::refreshSecrets()
{
    if (m_location.server.connType == ccSQLITE)
        return;
    // The settings are read anew, but just the three secrets are taken over. Replacing the whole
    // would undo the database that useQueryDatabase chose.
    const drivers::ConnectionSettings fresh =
        dbtree::serverSettingsOf(const_cast<void *>(m_location.settingsObject), m_location.server.connType);
    m_location.server.password = fresh.password;
    m_location.server.ssh.password = fresh.ssh.password;
    m_location.server.ssh.passphrase = fresh.ssh.passphrase;
}

const sql::SqlDialect &SourceDatabase::dialect() const
{
    return m_location.dialect ? *m_location.dialect : sql::sqliteDialect();
}

// The answer is null exactly when there is nothing to read, with the reason in error on the
// driver's path. maxRows is passed to a driver alone; m_file is not given it.
std::unique_ptr<resultset::ResultStore> SourceDatabase::run(const SqlFragment &statement, std::string &error,
                                                            std::uint64_t maxRows)
{
    if (!m_location.onServer() || documents())
        return m_file.run(statement, error);
    if (!m_server) {
        error = "The connection is not open.";
        return nullptr;
    }
    drivers::QueryOptions options;
    options.parameters.assign(statement.parameters.begin(), statement.parameters.end());
    // A data source only reads, and its statements carry the user's query
    // text: one statement, read-only, as on a database file.
    options.readOnly = true;
    options.maxRows = maxRows;
    // The values travel in options.parameters, apart from the text, so the placeholders and the
    // values must keep the same order.
    drivers::QueryResult result = m_server->run(dialect().numberedPlaceholders(statement.sql), options);
    if (!result.status) {
        error = result.status.message.empty() ? std::string("The data could not be read.") : result.status.message;
        return nullptr;
    }
    // A statement can succeed without giving a result set. That counts as a failure here, while a
    // query that merely finds no rows still has a store with its columns, which describe() relies
    // on.
    if (!result.store) {
        error = "The statement gave no rows.";
        return nullptr;
    }
    return std::move(result.store);
}

bool SourceDatabase::describe(const SqlFragment &statement, std::vector<ColumnInfo> &columns, std::string &error)
{
    if (!m_location.onServer() || documents())
        return m_file.describe(statement, columns, error);
    // The server plans the statement and sends its columns without a row.
    SqlFragment none;
    // The statement may end in a line comment: the bracket goes on a line
    // of its own.
    none.text("SELECT * FROM (").append(statement).text("\n) AS ").text(dialect().quoteIdentifier("d"));
    // For "SELECT a FROM t" the text so far is SELECT * FROM (SELECT a FROM t, a line break, then
    // ) AS and the quoted d; the dialect's clause for no rows closes it. The alias is needed
    // because MySQL refuses a derived table without one.
    none.text(dialect().noRows());
    std::unique_ptr<resultset::ResultStore> rows = run(none, error);
    if (!rows) {
        // MariaDB refuses a table of a statement that repeats a column
        // name: the statement itself tells its columns then, with one row.
        std::string again;
        // The second attempt has its own message text, so that when it fails too, the caller sees
        // the first one from error.
        rows = run(statement, again, 1);
        if (!rows)
            return false;
        // The first attempt left its message in error, which must not remain beside a result of
        // true.
        error.clear();
    }
    columns.clear();
    for (int i = 0; i < rows->columnCount(); ++i) {
        const resultset::ResultColumn &column = rows->column(i);
        columns.push_back({column.displayName.empty() ? column.name : column.displayName, column.declaredType});
    }
    return true;
}

std::optional<std::int64_t> SourceDatabase::number(const SqlFragment &statement, std::string &error)
{
    if (!m_location.onServer() || documents())
        return m_file.number(statement, error);
    const std::unique_ptr<resultset::ResultStore> rows = run(statement, error);
    if (!rows)
        return std::nullopt;
    // A missing row or a null is reported as an error instead of 0, so the caller can tell a real
    // zero from no answer.
    if (rows->rowCount() < 1 || rows->columnCount() < 1 || rows->isNull(0, 0)) {
        error = "The statement gave no number.";
        return std::nullopt;
    }
    try {
        // Reads the leading whole number of the text: "42.00" gives 42. A text without digits at
        // its start, or a value beyond the range, throws and becomes the message below.
        return std::stoll(rows->text(0, 0, resultset::TextForm::Full));
    } catch (...) {
        error = "The statement gave no number.";
        return std::nullopt;
    }
}

namespace {

// Opens a connection of the MongoDB connection object server and reads
// through it with read; false with a message fit to show.
bool readDocuments(void *server, std::string &error, KorPopAskConnPasswordDialogFn ask,
                   const std::function<drivers::Status(drivers::MongoConnection &, const SourceLocation &)> &read)
{
    // The connection lives for this one call. Unlike SourceDatabase::open(), a refused password is
    // not asked for again here: the outcome is noted and the message returned.
    SourceLocation location;
    if (!sourceLocationOf(server, location, error, ask))
        return false;
    if (location.server.connType != ccMONGODB) {
        error = "The connection is not a MongoDB connection.";
        return false;
    }
    drivers::Status status;
    std::unique_ptr<drivers::DriverConnection> connection = drivers::DriverRegistry::open(location.server, status);
    // The cast gives null both when the opening failed and when the driver is of another kind, so
    // one test below covers the two. In the second case status may carry no message, hence the
    // fallback text.
    auto *mongo = dynamic_cast<drivers::MongoConnection *>(connection.get());
    dbtree::noteOpenOutcome(location.settingsObject, location.server, mongo ? drivers::Status::success() : status);
    if (!mongo) {
        error = status.message.empty() ? std::string("The connection could not be opened.") : status.message;
        return false;
    }
    // The connection is closed before the status is looked at, so that a failed read closes it as
    // well. What read collects must therefore not depend on the open connection.
    status = read(*mongo, location);
    mongo->close();
    if (!status)
        error = status.message;
    return bool(status);
}

// The find a query node's statement asks for, and the collection it reads;
// nullopt with a message fit to show when the statement is no find.
std::optional<drivers::DocumentQuery> findQueryOf(const std::string &statement, std::string &collection,
                                                  std::string &error)
{
    const pipeline::ReadFind read = pipeline::readFindScript(statement);
    if (read.reading != pipeline::FindReading::Success) {
        error = read.reading == pipeline::FindReading::AggregateDetected
                    ? std::string("A query over MongoDB is a find; save an aggregation as a pipeline.")
                    : read.message;
        return std::nullopt;
    }
    collection = read.script.collection;
    drivers::DocumentQuery query;
    query.filter = read.script.filter;
    query.projection = read.script.projection;
    query.sort = read.script.sort;
    // A skip or limit that the statement leaves out becomes 0, which is what MongoDB takes as
    // skipping nothing and as no limit.
    query.skip = read.script.skip.value_or(0);
    query.limit = read.script.limit.value_or(0);
    return query;
}

// The documents of a find statement over database, the connection's own
// when empty.
drivers::Status readFind(drivers::MongoConnection &mongo, const std::string &database,
                         const std::string &defaultDatabase, const std::string &statement,
                         std::uint64_t maxDocuments, std::vector<drivers::DocumentValue> &documents)
{
    std::string collection, error;
    const std::optional<drivers::DocumentQuery> query = findQueryOf(statement, collection, error);
    if (!query)
        return drivers::Status::failure(error);
    // The node's own database goes first: an empty one with "shop" as the connection's default
    // reads from "shop". With both empty there is nowhere to read, and the failure names the
    // collection.
    const std::string &in = database.empty() ? defaultDatabase : database;
    if (in.empty())
        return drivers::Status::failure("The query names no database to read " + collection + " in.");
    return mongo.queryDocuments(in, collection, *query, maxDocuments, documents);
}

} // namespace

bool fetchFindDocuments(void *server, const std::string &database, const std::string &statement,
                        std::uint64_t maxDocuments, std::vector<drivers::DocumentValue> &documents,
                        std::string &error, KorPopAskConnPasswordDialogFn ask)
{
    // Emptied first, so that a failure before the read, such as a refused connection, does not
    // leave the documents of an earlier call.
    documents.clear();
    return readDocuments(server, error, ask, [&](drivers::MongoConnection &mongo, const SourceLocation &location) {
        return readFind(mongo, database, location.server.database, statement, maxDocuments, documents);
    });
}

bool fetchDocuments(void *server, const std::string &database, const std::string &collection,
                    std::uint64_t maxDocuments, std::vector<drivers::DocumentValue> &documents, std::string &error,
                    KorPopAskConnPasswordDialogFn ask)
{
    documents.clear();
    return readDocuments(server, error, ask, [&](drivers::MongoConnection &mongo, const SourceLocation &) {
        // The database is passed on as given; the connection's default is not put in for an empty
        // one, as it is for a find statement.
        return mongo.documents(database, collection, {}, maxDocuments, documents);
    });
}

bool fetchPipelineDocuments(void *server, const std::string &database, const std::string &collection,
                            const std::string &pipeline, std::uint64_t maxDocuments,
                            std::vector<drivers::DocumentValue> &documents, std::string &error,
                            KorPopAskConnPasswordDialogFn ask)
{
    documents.clear();
    return readDocuments(server, error, ask, [&](drivers::MongoConnection &mongo, const SourceLocation &) {
        return mongo.aggregateDocuments(database, collection, pipeline, maxDocuments, documents);
    });
}

// Makes one table per node in m_file, named by the node's id, with the enabled fields as columns;
// the data source's SQL then runs over these tables. It needs m_file opened in memory and m_server
// connected, as open() leaves them. The first node that fails ends the load.
bool SourceDatabase::loadDocuments(const DataSourceModel &model, std::string &error)
{
    auto *mongo = dynamic_cast<drivers::MongoConnection *>(m_server.get());
    if (!mongo) {
        error = "The connection is not a MongoDB connection.";
        return false;
    }
    for (const NodeModel &node : model.nodes) {
        if (!node.structure) {
            error = "\"" + node.name + "\" is a kind of source that MongoDB data sources cannot read.";
            return false;
        }
        std::vector<drivers::DocumentValue> read;
        // A pipeline node runs its sql over its collection. The sql of a query node is read as a
        // find, which names the collection itself, so node.object plays no part there. For the
        // remaining nodes the collection is read directly.
        const drivers::Status status =
            node.nodeType == ChartsDataSourceJoinTreeNodeTypeAggregationPipeline
                ? mongo->aggregateDocuments(node.schema, node.object, node.sql, 0, read)
            : node.nodeType == ChartsDataSourceJoinTreeNodeTypeQuery
                ? readFind(*mongo, node.schema, m_location.server.database, node.sql, 0, read)
                : mongo->documents(node.schema, node.object, {}, 0, read);
        if (!status) {
            error = status.message;
            return false;
        }
        FlatTable table = flattenDocuments(read, *node.structure);
        // The filters run on the whole flattened table, before the columns are chosen, while it
        // still holds the fields that are not enabled.
        if (std::string filterError; !keepFilteredRows(table, node.structure->filters, filterError)) {
            error = "The filter of \"" + node.name + "\" could not be applied: " + filterError;
            return false;
        }
        // Only the enabled fields become the node's columns.
        std::vector<std::size_t> cells;
        SqlFragment create;
        create.text("CREATE TABLE ").text(quoteName(node.id)).text(" (");
        // Counts the cells of a row, which exist for fields with a column, enabled or not. Take
        // four fields: A enabled, B without a column, C not enabled, D enabled. The cells are A 0,
        // C 1 and D 2, so cells becomes 0 and 2.
        std::size_t cell = 0;
        for (const StructureField &field : table.fields) {
            if (!field.hasColumn)
                continue;
            if (field.enabled) {
                // The comma depends on the columns written so far and not on the loop's position,
                // since the first fields may have been left out.
                create.text(cells.empty() ? "" : ", ").text(quoteName(field.path)).text(" ").text(field.declaredType);
                cells.push_back(cell);
            }
            ++cell;
        }
        // SQLite accepts no table without columns, so this case gets a message that names the node
        // instead of a syntax error.
        if (cells.empty()) {
            error = "\"" + node.name + "\" has no field chosen.";
            return false;
        }
        if (!m_file.load(create.text(")"), error))
            return false;
        SqlFragment begin;
        // One transaction spans the rows of a node; otherwise SQLite would run each INSERT as a
        // transaction of its own.
        m_file.load(begin.text("BEGIN"), error);
        for (const auto &row : table.rows) {
            SqlFragment insert;
            insert.text("INSERT INTO ").text(quoteName(node.id)).text(" VALUES (");
            // The INSERT names no columns, so its values must follow the order of CREATE TABLE.
            // Both come from cells, which keeps them in step.
            for (std::size_t i = 0; i < cells.size(); ++i)
                insert.text(i ? ", " : "").value(documentCellParameter(row[cells[i]]));
            if (!m_file.load(insert.text(")"), error))
                return false;
        }
        SqlFragment commit;
        // Ends the transaction before the next node begins its own, as SQLite does not allow a
        // BEGIN inside an open one.
        m_file.load(commit.text("COMMIT"), error);
    }
    return true;
}

} // namespace korlib::workspace
