// Join trees of a data source: their nodes and the joins between them.
#include "DataSourceSql.h"
#include "Formula.h"
#include "JoinConditions.h"
#include "NodeDatasetType.h"
#include "Relations.h" // FJ: foreign keys
#include "SourceDatabase.h"
#include "WorkspaceFile.h"
#include "WorkspaceKinds.h"
#include "WorkspaceOperations.h"
#include "UIResponses.h"
#include "drivers/Driver.h"
#include "drivers/SqliteTypes.h"
#include "forms/FormMessages.h"
#include "notify/NotificationHub.h"
#include "resultset/CellText.h"
#include "resultset/Datasets.h"
#include "store/ObjectKinds.h"
#include "tree/LocalProject.h"
#include "tree/CatalogueSync.h"
#include "tree/MongoTree.h"
#include "tree/Sessions.h"
#include "tree/TreeKinds.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <shared_mutex>

namespace korlib::workspace {

// Finds a node by address, comparing pointers without ever dereferencing the handle, so a caller
// may pass one that has left the tree and gets null. It takes no lock: the caller holds the
// store's lock while it runs and while it uses the result. Edits that release the lock in between
// look the node up again.
KorObject *nodeOf(const KorObject &dataSource, const void *node)
{
    if (!node)
        return nullptr;
    if (const ObjectElements *nodes = listValue(dataSource, DataSourceProp::Nodes)) {
        for (const auto &item : *nodes) {
            if (item.get() == node)
                return item.get();
        }
    }
    return nullptr;
}

} // namespace korlib::workspace

namespace korlib::workspace::ops {

using namespace libkorInterface;
using forms::ObjectCopy;

namespace {

// Looks a node up by its DatasetUUID, the value children keep in ParentUUID, so it is the step
// from a node to its parent. The root's ParentUUID is empty and matches no node that carries an
// identifier, which gives null and ends an upward walk.
KorObject *nodeWithId(const KorObject &dataSource, const std::string &id)
{
    if (const ObjectElements *nodes = listValue(dataSource, DataSourceProp::Nodes)) {
        for (const auto &item : *nodes) {
            if (textValue(*item, NodeProp::DatasetUUID) == id)
                return item.get();
        }
    }
    return nullptr;
}

// Compares display names exactly, case included. except is the node being renamed, so that keeping
// its own name does not count as a clash; null leaves nobody out. The caller holds the store's
// lock. Names must stay distinct because joins, conditions and custom fields refer to nodes by
// display name.
bool nodeNameTaken(const KorObject &dataSource, const std::string &name, const void *except)
{
    if (const ObjectElements *nodes = listValue(dataSource, DataSourceProp::Nodes)) {
        for (const auto &item : *nodes) {
            if (item.get() != except && textValue(*item, NodeProp::DisplayName) == name)
                return true;
        }
    }
    return false;
}

// With numberFirst false the bare base is tried before any number: "orders", then "orders_1",
// "orders_2". With it true the number is there from the start, after a space: "Query 1", "Query
// 2". The lowest free number wins, so with "Query 1" and "Query 3" taken the result is "Query 2".
// The name is not reserved; the caller's lock covers just the search.
std::string freeNodeName(const KorObject &dataSource, const std::string &base, bool numberFirst)
{
    if (!numberFirst && !nodeNameTaken(dataSource, base, nullptr))
        return base;
    for (int number = 1;; ++number) {
        const std::string candidate = base + (numberFirst ? " " : "_") + std::to_string(number);
        if (!nodeNameTaken(dataSource, candidate, nullptr))
            return candidate;
    }
}

} // namespace

// Gives the file behind a connection that reads one. A connection to a server is refused with a
// message naming its system, and path is written just on success, so a caller's earlier value
// survives a failure.
bool databaseOf(void *server, std::string &path, std::string &error)
{
    SourceLocation location;
    if (!sourceLocationOf(server, location, error))
        return false;
    if (location.onServer()) {
        error = "A " + location.dialect->systemName() + " connection has no database file.";
        return false;
    }
    path = location.path;
    return true;
}

namespace {

std::vector<ColumnInfo> structureColumns(const StructureChoices &structure);

// Null, a handle the store no longer knows and an object that is not a connection all give false.
// It takes the read lock itself.
bool isMongoServer(void *server)
{
    auto locker = reading();
    const KorObject *object = server ? ObjectStore::instance().findLocked(server) : nullptr;
    return object && kinds::isServer(object->type()) &&
           dbtree::connTypeOfServerType(object->type()) == ccMONGODB;
}

// The database a query made under holder reads on a MongoDB connection:
// the database holder is, or none (the connection's own) when it is the
// connection itself.
std::string mongoDatabaseOf(void *holder, void *server)
{
    // The connection itself gives an empty name, which stands for its own default database.
    // Otherwise the result is the holder's name, with no check of the connection's kind;
    // addQueryNode relies on that and stores the same value for SQL connections too.
    if (!holder || holder == server)
        return {};
    auto locker = reading();
    const KorObject *object = ObjectStore::instance().findLocked(holder);
    return object ? textValue(*object, 0) : std::string();
}

// The database a query's holder lies in when the holder is a schema of one;
// empty otherwise.
std::string queryCatalogOf(void *holder, void *server)
{
    // A schema "public" inside a catalogue "shop" gives "shop". When the holder is the catalogue
    // itself the result is empty, since its name is then already what mongoDatabaseOf returned for
    // the node's schema.
    if (!holder || holder == server)
        return {};
    auto locker = reading();
    const KorObject *object = ObjectStore::instance().findLocked(holder);
    const KorObject *parent = object && kinds::isSchema(object->type()) ? object->parent() : nullptr;
    return parent && kinds::isCatalog(parent->type()) ? textValue(*parent, 0) : std::string();
}

// The child of holder named name as the connection lists it; nil when not
// listed.
void *listedChildNamed(void *holder, const std::string &name)
{
    // The children are listed before the lock is taken, and the lock is taken anew for each child,
    // so it is not held while the connection's list is put together. A child that left the store
    // in the meantime is passed over.
    for (void *child : dbtree::listedChildren(holder)) {
        auto locker = reading();
        const KorObject *object = ObjectStore::instance().findLocked(child);
        if (object && textValue(*object, 0) == name)
            return child;
    }
    return nullptr;
}

// The database or schema a query was written on, found by its names among
// what the connection lists; as far down as it is listed, the connection
// itself at least.
void *queryHolderOf(void *server, const std::string &catalog, const std::string &schema)
{
    // Undoes what addQueryNode stored. Catalogue "shop" with schema "public" goes two levels down;
    // an empty catalogue with schema "shop" finds the database directly under the connection. A
    // catalogue that is not listed gives the connection without trying the schema, because a
    // schema of that name elsewhere would be a different one. An unlisted schema gives the level
    // above it.
    void *holder = server;
    if (!catalog.empty()) {
        holder = listedChildNamed(server, catalog);
        if (!holder)
            return server;
    }
    void *found = schema.empty() ? nullptr : listedChildNamed(holder, schema);
    return found ? found : holder;
}

// Asks the connection what columns a node would have, before anything is stored. False comes with
// a reason in error. The call goes out to the database, so callers make it without holding the
// store's lock. ask is handed down to where the connection is opened; isUsableQuery leaves it
// null, the calls that add or save nodes pass the workspace's dialog.
bool columnsOf(void *server, const NodeModel &node, std::vector<ColumnInfo> &columns, std::string &error,
               KorPopAskConnPasswordDialogFn ask = nullptr)
{
    if (isMongoServer(server)) {
        // A query over documents is a find: its columns are the fields of a
        // sample of what it finds, as a pipeline's are.
        std::vector<drivers::DocumentValue> documents;
        if (!fetchFindDocuments(server, node.schema, node.sql, PipelineSampleDocuments, documents, error, ask))
            return false;
        StructureChoices structure;
        // Default choices are used because a find node holds no setting of its own;
        // structureColumns then keeps the fields that are enabled and have a column.
        structure.fields = flattenDocuments(documents, StructureChoices()).fields;
        columns = structureColumns(structure);
        // No field counts as a failure, for instance when the find matches no document: a node
        // without fields would have nothing to offer a chart.
        if (columns.empty())
            error = "the find gives no field.";
        return !columns.empty();
    }
    SourceLocation location;
    if (!sourceLocationOf(server, location, error, ask))
        return false;
    // Must come before the database is opened, as open works from location, which this call
    // adjusts to the node.
    useQueryDatabase(location, node);
    std::optional<SqlFragment> statement = nodeOwnColumnsStatement(node, error, *location.dialect);
    if (!statement)
        return false;
    SourceDatabase database;
    if (!database.open(location, error) || !database.describe(*statement, columns, error))
        return false;
    // makeFields builds a field's identifier from the node's identifier and the column name, so
    // two result columns both called "id" would otherwise end up with the same FieldUUID.
    columns = withUniqueNames(std::move(columns));
    return true;
}

// The dialect of the connection server, SQLite's when it has none.
const sql::SqlDialect &dialectOf(void *server)
{
    // The fallback covers a null handle, an object that is gone, one that is not a connection and
    // a connection type without a dialect, so callers can use the reference without a check.
    auto locker = reading();
    const KorObject *object = server ? ObjectStore::instance().findLocked(server) : nullptr;
    const sql::SqlDialect *dialect = object && kinds::isServer(object->type())
                                         ? sql::dialectFor(dbtree::connTypeOfServerType(object->type()))
                                         : nullptr;
    return dialect ? *dialect : sql::sqliteDialect();
}

} // namespace

std::int32_t datasetTypeOf(std::int32_t nodeType)
{
    // Pipeline and file nodes have no dataset type of their own here and fall to None, as does a
    // value outside the enumeration.
    switch (nodeType) {
    case ChartsDataSourceJoinTreeNodeTypeTable: return ChartsDataSourceDatasetTypeTable;
    case ChartsDataSourceJoinTreeNodeTypeView: return ChartsDataSourceDatasetTypeView;
    case ChartsDataSourceJoinTreeNodeTypeMView: return ChartsDataSourceDatasetTypeMView;
    case ChartsDataSourceJoinTreeNodeTypeQuery: return ChartsDataSourceDatasetTypeQuery;
    default: return ChartsDataSourceDatasetTypeNone;
    }
}

namespace {

// The node's field objects for columns (made without the store's lock).
std::vector<std::shared_ptr<KorObject>> makeFields(KorObject *node, const std::vector<ColumnInfo> &columns)
{
    // The node must already carry its display name and identifier, because both are copied into
    // the fields: node "orders" with identifier U1 and column "total" gives DisplayName
    // "orders.total" and FieldUUID "U1/total". The fields are returned and not attached; the
    // caller puts them into the node inside its edit. Columns keep their order.
    std::vector<std::shared_ptr<KorObject>> fields;
    for (std::size_t i = 0; i < columns.size(); ++i)
        fields.push_back(ObjectStore::create(ChartsChartField, node));
    auto locker = writing();
    const std::string nodeName = textValue(*node, NodeProp::DisplayName);
    const std::string nodeId = textValue(*node, NodeProp::DatasetUUID);
    const std::int64_t nodeType = intValue(*node, NodeProp::NodeType);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        KorObject &field = *fields[i];
        setTextValue(field, FieldProp::Name, columns[i].name);
        setTextValue(field, FieldProp::DisplayName, nodeName + "." + columns[i].name);
        setTextValue(field, FieldProp::TableName, nodeName);
        setTextValue(field, FieldProp::FieldUUID, nodeId + "/" + columns[i].name);
        setIntValue(field, FieldProp::FieldType, chartsFieldTypeOf(columns[i].declaredType));
        setIntValue(field, FieldProp::DatasetType, datasetTypeOf(std::int32_t(nodeType)));
        // The flag is written just when it applies; for other columns the property stays as the
        // new object has it.
        if (drivers::keepsNumbersAsTexts(columns[i].declaredType))
            setBoolValue(field, FieldProp::NumberTexts, true);
    }
    return fields;
}

// Keeps the names that fields and conditions carry in step with the node's.
void renameNodeLocked(KorObject &dataSource, KorObject &node, const std::string &oldName, const std::string &newName)
{
    // The caller holds the write lock and has checked that newName is free. Fields, joins,
    // conditions and custom fields store the display name as text, so one left behind would point
    // at a node that no longer answers to it. oldName is passed in because the node's own name is
    // overwritten on the first line.
    setTextValue(node, NodeProp::DisplayName, newName);
    if (ObjectElements *fields = listValue(node, NodeProp::Fields)) {
        for (const auto &field : *fields) {
            setTextValue(*field, FieldProp::TableName, newName);
            setTextValue(*field, FieldProp::DisplayName, newName + "." + textValue(*field, FieldProp::Name));
        }
    }
    // The dot belongs to the prefix so that renaming "Order" leaves "Orders.total" alone.
    const std::string oldPrefix = oldName + ".";
    const std::string newPrefix = newName + ".";
    if (ObjectElements *nodes = listValue(dataSource, DataSourceProp::Nodes)) {
        // The whole tree is searched, not just the renamed node: it is the right side of its own
        // join and the left side of the joins its children hold, and a condition may name it on
        // either side.
        for (const auto &item : *nodes) {
            ObjectElements *join = listValue(*item, NodeProp::HeldJoin);
            if (!join || join->empty())
                continue;
            KorObject &held = *join->front();
            for (std::int32_t side : {JoinProp::LeftObjectDisplayName, JoinProp::RightObjectDisplayName}) {
                if (textValue(held, side) == oldName)
                    setTextValue(held, side, newName);
            }
            if (ObjectElements *conditions = listValue(held, JoinProp::Conditions)) {
                for (const auto &condition : *conditions) {
                    for (std::int32_t side : {JoinConditionProp::LeftTableName, JoinConditionProp::RightTableName}) {
                        if (textValue(*condition, side) == oldName)
                            setTextValue(*condition, side, newName);
                    }
                }
            }
        }
    }
    // Custom fields name their fields "<node>.<column>".
    if (ObjectElements *customs = listValue(dataSource, DataSourceProp::CustomFields)) {
        for (const auto &custom : *customs) {
            for (std::int32_t property : {0, 1}) {
                // Which property holds the reference depends on the kind. A concatenation has its
                // text in property 1 and a calculated field in property 0, both with references in
                // brackets; the other kinds name one source field, unbracketed, in property 0.
                // With "Orders" renamed to "Sales", a source "Orders.total" becomes "Sales.total",
                // and a calculation "[Orders.qty] * 2" becomes "[Sales.qty] * 2".
                const bool isSource = (custom->type() != ChartsDataSourceCustomConcatField &&
                                       custom->type() != ChartsDataSourceCustomCalculatedField && property == 0);
                const bool isBody = (custom->type() == ChartsDataSourceCustomConcatField && property == 1) ||
                                    (custom->type() == ChartsDataSourceCustomCalculatedField && property == 0);
                std::string text = textValue(*custom, property);
                if (isSource && text.rfind(oldPrefix, 0) == 0) {
                    setTextValue(*custom, property, newPrefix + text.substr(oldPrefix.size()));
                } else if (isBody) {
                    const std::string from = "[" + oldPrefix;
                    const std::string to = "[" + newPrefix;
                    // The search goes on behind the text just written. Renaming "a" to "a.b" turns
                    // "[a." into "[a.b.", which again begins with "[a."; searching from the same
                    // place would find it forever.
                    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
                        text.replace(at, from.size(), to);
                    setTextValue(*custom, property, text);
                }
            }
        }
    }
}

// The join of a new table node: the first node of the tree (in tree order)
// that is a table of the same connection and schema and that a foreign key
// links with the new table, with one condition per column pair of that key,
// the tree node's column on the left. None when no key links them.
struct KeyJoin {
    KorObject *parent = nullptr;
    std::vector<std::pair<std::string, std::string>> columns; // parent's, new node's
};
// Needs the store's lock, as the parent it returns is a plain pointer into the tree. The search
// goes node by node and, within a node, key by key, so the earliest node in the tree decides, and
// where two keys link the same pair of tables the first one in keys does.
std::optional<KeyJoin> keyJoin(const KorObject &dataSource, const std::string &serverName, const NodeModel &node,
                               const std::vector<TableKey> &keys)
{
    const ObjectElements *nodes = listValue(dataSource, DataSourceProp::Nodes);
    if (!nodes || keys.empty())
        return std::nullopt;
    for (const auto &item : *nodes) {
        const std::int64_t type = intValue(*item, NodeProp::NodeType);
        // A node read from a file may not name its schema: it is the
        // connection's default one.
        const std::string schema = textValue(*item, NodeProp::SchemaName);
        // Views are considered beside tables. The connection is compared by name, since that is
        // what a node stores of it.
        if ((type != ChartsDataSourceJoinTreeNodeTypeTable && type != ChartsDataSourceJoinTreeNodeTypeView) ||
            textValue(*item, NodeProp::ServerName) != serverName || (!schema.empty() && schema != node.schema))
            continue;
        // Keys speak of tables, so the object name is compared and not the display name: a second
        // copy of "orders", shown as "orders_1", can still be matched.
        const std::string table = textValue(*item, NodeProp::ObjectName);
        for (const TableKey &key : keys) {
            KeyJoin join;
            join.parent = item.get();
            // The new table refers to one in the tree. Keys list pairs as referencing, referenced,
            // so they are turned round to put the parent first: adding "order_items" to "orders"
            // over (order_id, id) gives (id, order_id). A table that refers to itself also lands
            // here: a second "employees" with key (manager_id, id) is joined on the first one's id
            // and its own manager_id.
            if (key.referencingTable == node.object && key.referencedTable == table) {
                for (const auto &[referencing, referenced] : key.columns)
                    join.columns.emplace_back(referenced, referencing);
            } else if (key.referencingTable == table && key.referencedTable == node.object) {
                // The table in the tree refers to the new one, so the pairs already have the
                // parent's column first.
                join.columns = key.columns;
            } else {
                continue;
            }
            return join;
        }
    }
    return std::nullopt;
}

// The two objects of a new node, created together before the write lock is taken. The join goes
// into the tree just when there is a parent to join to; for the first node of a data source it is
// dropped again with this struct.
struct NewNode {
    std::shared_ptr<KorObject> node;
    std::shared_ptr<KorObject> join;
};

// Adds a node (a table, view or query) as one step.
// The columns of a collection's node: its enabled fields.
std::vector<ColumnInfo> structureColumns(const StructureChoices &structure)
{
    std::vector<ColumnInfo> columns;
    for (const StructureField &field : structure.fields) {
        // A field may be listed in the structure without giving a column. The path serves as the
        // column name, so nested fields of the same last name stay apart.
        if (field.enabled && field.hasColumn)
            columns.push_back({field.path, field.declaredType});
    }
    return columns;
}

// Adds a node (a table, view or query) as one step; a collection's node
// keeps the working copy setting.
// Gives node the fields made for its new columns (the caller holds the
// write lock). Fields that stay keep their identity, so that charts and
// custom fields that use them keep working; the objects no longer held go
// to replaced, to be released after the lock.
void replaceFields(KorObject &node, std::vector<std::shared_ptr<KorObject>> fields, ObjectElements &replaced)
{
    // Matches by column name. If the node had "id" and "total" and now gets "id" and "tax", the
    // old "id" object is put in place of the new one, "tax" is new, and "total" leaves the node.
    // The order is that of the new columns.
    ObjectElements *old = listValue(node, NodeProp::Fields);
    for (auto &field : fields) {
        const std::string name = textValue(*field, FieldProp::Name);
        for (const auto &kept : *old) {
            if (textValue(*kept, FieldProp::Name) == name) {
                replaced.push_back(field);
                field = kept;
            }
        }
    }
    // The entire old list goes to replaced, kept fields included. For those it is just a second
    // reference; for the others it is what keeps them alive until the caller has let go of the
    // lock.
    replaced.insert(replaced.end(), old->begin(), old->end());
    *old = std::move(fields);
}

bool shownInDesigner(Service &ws, KorObject *dataSource)
{
    // Open designs have a lock of their own, apart from the store's. It is released on return, so
    // refreshDesigned does not hold it while the rows are fetched.
    std::lock_guard locker(ws.designLock());
    return ws.openDesigns().count(dataSource) > 0;
}

// Fetches the rows of a data source that a designer shows.
void refreshDesigned(Service &ws, KorObject *dataSource)
{
    if (shownInDesigner(ws, dataSource))
        ws.refresh(dataSource);
}

// With its last table gone a data source has nothing to read: the error of
// its last read no longer holds, and a designer showing it shows neither
// rows nor that error.
void forgetLastRead(Service &ws, KorObject *dataSource)
{
    {
        auto locker = writing();
        // Written in a block of its own so that the store's lock is gone before the design lock is
        // taken and the notification is posted.
        setTextValue(*dataSource, DataSourceProp::RefreshErrorMsg, std::string());
    }
    if (shownInDesigner(ws, dataSource))
        ws.post("ChartsDataSourceEndOperation", dataSource, std::vector<unsigned char>(16, 0)); // no dataset
    completeResponse(ws, dataSource, CompletedOverlay | CompletedNotificationBar);
}

// The fields a node brings: those chosen in its structure, or its table's
// columns; the user is told why where there are none.
bool columnsOfNode(Service &ws, void *server, const NodeModel &node, std::vector<ColumnInfo> &columns)
{
    // Collection tables with a setting and pipelines arrive with their structure filled in, and
    // then the connection is not asked again. Tables, views and queries without one go through
    // columnsOf.
    std::string error;
    if (node.structure) {
        columns = structureColumns(*node.structure);
        if (columns.empty()) {
            forms::showError("\"%s\" cannot be added to the data source: no field is chosen.", {node.name});
            return false;
        }
    } else if (!columnsOf(server, node, columns, error, ws.askPassword())) {
        forms::showError("\"%s\" cannot be added to the data source: %s", {node.name, error});
        return false;
    }
    return true;
}

// A table joins on the foreign keys that link it with the tree; a
// catalogue that cannot be read gives no key.
std::vector<TableKey> linkingKeysOf(void *server, const NodeModel &node)
{
    std::vector<TableKey> keys;
    // Queries have no object name, but a pipeline node does, its collection, so pipelines are
    // excluded by type. The result is empty for both, and joinIntoTree then falls back to the
    // root.
    if (!node.object.empty() && node.nodeType != ChartsDataSourceJoinTreeNodeTypeQuery &&
        node.nodeType != ChartsDataSourceJoinTreeNodeTypeAggregationPipeline) {
        std::string keyError;
        foreignKeysOf(server, node.schema, node.object, keys, keyError);
    }
    return keys;
}

// A node after the first hangs under the node its keys link it to (an
// inner join on them) or else under the tree's root (a left join the user
// completes).
void joinIntoTree(KorObject &target, const NewNode &made, const std::vector<std::shared_ptr<KorObject>> &conditions,
                  const std::string &serverName, const NodeModel &node, const std::vector<TableKey> &keys)
{
    // Runs under the write lock on a tree that already has a root and does not contain the new
    // node yet. It links three things: the node's ParentUUID, the names on both sides of the join,
    // and the node's hold on the join.
    KorObject &object = *made.node;
    ObjectElements *nodes = listValue(target, DataSourceProp::Nodes);
    const std::optional<KeyJoin> guess = keyJoin(target, serverName, node, keys); // FJ
    KorObject *parent = guess ? guess->parent : nullptr;
    // No key matched, so the node without a parent is taken. The order of the list cannot tell the
    // root, as addNodeJoin can hang nodes under others that stand later in it.
    if (!parent) {
        for (const auto &item : *nodes) {
            if (textValue(*item, NodeProp::ParentUUID).empty())
                parent = item.get();
        }
    }
    setTextValue(object, NodeProp::ParentUUID, textValue(*parent, NodeProp::DatasetUUID));
    KorObject &join = *made.join;
    // With a key the join is complete at once. Without one it gets the left kind and no
    // conditions.
    setIntValue(join, JoinProp::JoinType, guess ? ChartsDataSourceJoinTypeInner : ChartsDataSourceJoinTypeLeft);
    setTextValue(join, JoinProp::LeftObjectDisplayName, textValue(*parent, NodeProp::DisplayName));
    setTextValue(join, JoinProp::RightObjectDisplayName, node.name);
    // The condition objects were made in advance for the widest key, so a narrower one uses just
    // the first of them; those left over are never attached.
    if (guess) {
        // one condition per key column pair.
        for (std::size_t i = 0; i < guess->columns.size() && i < conditions.size(); ++i) {
            KorObject &condition = *conditions[i];
            setTextValue(condition, JoinConditionProp::LeftTableName,
                         textValue(*parent, NodeProp::DisplayName));
            setTextValue(condition, JoinConditionProp::LeftFieldName, guess->columns[i].first);
            setTextValue(condition, JoinConditionProp::CompareOperator, "=");
            setTextValue(condition, JoinConditionProp::RightTableName, node.name);
            setTextValue(condition, JoinConditionProp::RightFieldName, guess->columns[i].second);
            listValue(join, JoinProp::Conditions)->push_back(conditions[i]);
        }
    }
    // The list owns the join and the handle names it for lookups such as the one in
    // updateNodeJoin, so both have to be set together.
    listValue(object, NodeProp::HeldJoin)->push_back(made.join);
    setHandleValue(object, NodeProp::Join, made.join.get());
}

// The common end of the calls that add tables, queries and pipelines. Work that may be slow or
// fail comes first and without the write lock: columns, the check of the connection, keys. Then
// the objects are created and filled while still outside the tree, and the edit at the end
// attaches them. A failure before the edit leaves the data source untouched.
bool addNode(Service &ws, KorObject *dataSource, void *server, NodeModel node, void *setting = nullptr)
{
    std::vector<ColumnInfo> columns;
    if (!columnsOfNode(ws, server, node, columns))
        return false;
    std::string serverName;
    std::optional<SourceServer> source;
    // source stays empty when the connection is not yet one of the data source's own; the edit
    // below then links it by name.
    for (const SourceServer &item : ws.sourceServers(dataSource)) {
        if (item.handle == server)
            source = item;
    }
    TCCConnType connType = ccSQLITE;
    std::optional<std::string> otherServer;
    {
        auto locker = reading();
        const KorObject &connection = *static_cast<KorObject *>(server);
        serverName = textValue(connection, dbtree::ServerProp::Name);
        // The node's SQL is written in the dialect of the system it comes from.
        connType = dbtree::connTypeOfServerType(connection.type());
        // The tables of a data source are joined in one statement on one
        // connection: a table of another one could never join the tree, so
        // it stays out, and the data source keeps working as it was.
        if (const ObjectElements *nodes = listValue(*dataSource, DataSourceProp::Nodes)) {
            for (const auto &item : *nodes) {
                if (textValue(*item, NodeProp::ServerName) != serverName)
                    otherServer = textValue(*item, NodeProp::ServerName);
            }
        }
    }
    if (otherServer) {
        forms::showError("\"%s\" cannot be added to the data source: the data source's tables come from the "
                         "connection \"%s\", and the tables of a data source must come from one connection to "
                         "be joined.",
                         {node.name, *otherServer});
        return false;
    }
    NewNode made;
    made.node = ObjectStore::create(ChartsDataSourceJoinTreeNode, dataSource);
    made.join = ObjectStore::create(ChartsDataSourceJoin, made.node.get());
    const std::vector<TableKey> keys = linkingKeysOf(server, node);
    // Which key will match is known only inside the edit, where the lock is held and no objects
    // are created, so enough conditions are made for the widest. With keys of one and three column
    // pairs, three are made, and a match on the first uses one.
    std::size_t keyColumns = 0;
    for (const TableKey &key : keys)
        keyColumns = std::max(keyColumns, key.columns.size());
    std::vector<std::shared_ptr<KorObject>> conditions;
    for (std::size_t i = 0; i < keyColumns; ++i)
        conditions.push_back(ObjectStore::create(ChartsDataSourceJoinCondition, made.join.get()));
    {
        auto locker = writing();
        KorObject &object = *made.node;
        // This has to be done before makeFields, which copies the name, identifier and type from
        // the node into its fields. The node is not in the tree yet, but the store already knows
        // it, hence the write lock.
        setIntValue(object, NodeProp::NodeType, node.nodeType);
        setIntValue(object, NodeProp::ServerConnType, connType);
        setTextValue(object, NodeProp::CatalogName, node.catalog);
        setTextValue(object, NodeProp::SchemaName, node.schema);
        setTextValue(object, NodeProp::ObjectName, node.object);
        setTextValue(object, NodeProp::DisplayName, node.name);
        setTextValue(object, NodeProp::DatasetUUID, newIdentifier());
        setTextValue(object, NodeProp::ServerName, serverName);
        setTextValue(object, NodeProp::Sql, node.sql);
        setTextValue(object, NodeProp::RunOptions, node.runOptions);
    }
    std::vector<std::shared_ptr<KorObject>> fields = makeFields(made.node.get(), columns);
    const std::shared_ptr<KorObject> stored = setting ? ops::storedSetting(ws, setting, made.node.get()) : nullptr;
    bool first = false;
    const bool added = ws.edit(dataSource, [&](KorObject &target) {
        auto locker = writing();
        KorObject &object = *made.node;
        *listValue(object, NodeProp::Fields) = fields;
        if (stored)
            listValue(object, NodeProp::Setting)->push_back(stored);
        // The name is added once: it may already be linked even though no source with this handle
        // was found.
        if (!source) {
            // A connection of the project becomes a source of the data source.
            std::vector<std::string> linked = textListValue(target, DataSourceProp::LinkedServerNames);
            if (std::find(linked.begin(), linked.end(), serverName) == linked.end())
                linked.push_back(serverName);
            setTextListValue(target, DataSourceProp::LinkedServerNames, linked);
        }
        ObjectElements *nodes = listValue(target, DataSourceProp::Nodes);
        first = nodes->empty();
        // Must come before the node is appended. Its ParentUUID is still empty, so inside the list
        // it would itself look like the root, and a self-referencing key could match it as its own
        // parent.
        if (!first)
            joinIntoTree(target, made, conditions, serverName, node, keys);
        nodes->push_back(made.node);
        return true;
    });
    // A designer showing the data source follows the new table at once: the
    // first one is the whole data source, a later one its join (without a
    // condition, the preview says that the join needs one instead of
    // showing the rows before it). A query or a pipeline is saved by its
    // editor, whose end fetches.
    const bool editorSaves = node.nodeType == ChartsDataSourceJoinTreeNodeTypeQuery ||
                             node.nodeType == ChartsDataSourceJoinTreeNodeTypeAggregationPipeline;
    if (added && !editorSaves)
        refreshDesigned(ws, dataSource);
    return added;
}

// New joins handed out before they are put into a tree; the workspace
// takes their content over. The oldest go when too many wait.
std::mutex &poolLock()
{
    // Guards joinPool and nothing else; the store has its own lock.
    static std::mutex lock;
    return lock;
}
std::deque<std::shared_ptr<KorObject>> &joinPool()
{
    // Holds the owning references to joins that have no parent yet. The caller of newJoin gets a
    // bare pointer, so without an entry here the object would be gone at once.
    static std::deque<std::shared_ptr<KorObject>> pool;
    return pool;
}

} // namespace

// ---- Join trees -------------------------------------------------------------------------------------------

bool addTableNode(Service &ws, void *dataSource, void *object, void *setting)
{
    // Adds an object picked in the tree. It turns the object and its ancestors into names, since a
    // node stores names and not handles, and leaves the rest to addNode. setting may be null; if
    // given it must be an open working copy, which is checked before any work is done.
    KorObject *target = ws.dataSource(dataSource);
    if (!target || !object)
        return false;
    if (setting && !ws.openCopy(setting, WorkingCopyKind::Setting))
        return false;
    void *server = dbtree::serverOf(object);
    NodeModel node;
    {
        auto locker = reading();
        KorObject *base = ObjectStore::instance().findLocked(object);
        if (!base || !server)
            return false;
        node.object = textValue(*base, 0);
        const std::uint32_t type = base->type();
        // Relies on the view types, and likewise the materialized view types, lying in one
        // unbroken range. A type outside both ranges, collections included, is treated as a table.
        node.nodeType = type >= View_DAMENG && type <= View_MSSQL ? ChartsDataSourceJoinTreeNodeTypeView
                        : type >= MaterializedView_DAMENG && type <= MaterializedView_SNOWFLAKE
                            ? ChartsDataSourceJoinTreeNodeTypeMView
                            : ChartsDataSourceJoinTreeNodeTypeTable;
        KorObject *schema = base->parent();
        // An object that does not hang under a schema, or whose schema has no name, gets "main",
        // the name SQLite gives its primary database.
        node.schema = schema && kinds::isSchema(schema->type()) ? textValue(*schema, 0) : std::string("main");
        if (node.schema.empty())
            node.schema = "main";
        if (KorObject *catalog = schema ? schema->parent() : nullptr; catalog && kinds::isCatalog(catalog->type()))
            node.catalog = textValue(*catalog, 0);
        // Adding "orders" a second time gives "orders_1". The name is worked out under the same
        // read lock as the rest of the model.
        node.name = freeNodeName(*target, node.object, false);
        if (setting)
            node.structure = structureChoicesOf(*ws.openCopy(setting, WorkingCopyKind::Setting)->object);
    }
    return addNode(ws, target, server, node, setting);
}

bool updateNodeSetting(Service &ws, void *dataSource, void *node, void *setting)
{
    // Gives a node a new structure. The fields are computed and created first, then swapped in
    // together with the setting in one edit, so that fields and setting never disagree.
    KorObject *target = ws.dataSource(dataSource);
    const std::optional<Service::WorkingCopy> copy = ws.openCopy(setting, WorkingCopyKind::Setting);
    if (!target || !node || !copy)
        return false;
    KorObject *found = nullptr;
    StructureChoices structure;
    {
        auto locker = reading();
        found = nodeOf(*target, node);
        if (!found)
            return false;
        structure = structureChoicesOf(*copy->object);
    }
    const std::vector<ColumnInfo> columns = structureColumns(structure);
    // An empty choice is refused before anything changes, so the node keeps its former structure.
    if (columns.empty()) {
        forms::showError("The data structure was not kept: no field is chosen.");
        return false;
    }
    std::vector<std::shared_ptr<KorObject>> fields = makeFields(found, columns);
    const std::shared_ptr<KorObject> stored = ops::storedSetting(ws, setting, found);
    // What the node held before goes after the lock: a destructor takes it.
    ObjectElements replaced;
    return stored && ws.edit(target, [&](KorObject &) {
        auto locker = writing();
        replaceFields(*found, std::move(fields), replaced);
        // The old setting leaves in the same step, so the node holds exactly one afterwards.
        ObjectElements *held = listValue(*found, NodeProp::Setting);
        replaced.insert(replaced.end(), held->begin(), held->end());
        held->clear();
        held->push_back(stored);
        return true;
    });
}

namespace {

// The database of that name as listed under its connection; nil while the
// list does not have it.
void *listedDatabase(void *server, const std::string &database)
{
    // Looks just at what is already in the store and asks the server nothing, which is why
    // listedDatabaseHolder may have to look twice.
    auto locker = reading();
    const KorObject *connection = server ? ObjectStore::instance().findLocked(server) : nullptr;
    if (const ObjectElements *databases = connection ? listValue(*connection, dbtree::MongoProp::ServerDatabases)
                                                     : nullptr) {
        for (const auto &item : *databases) {
            if (textValue(*item, 0) == database)
                return item.get();
        }
    }
    return nullptr;
}

} // namespace

// A workspace just opened has not listed its connection's databases yet:
// they are listed then, so that what is edited is not left under the bare
// connection, where it finds no collection.
void *listedDatabaseHolder(const void *context, void *server, const std::string &database)
{
    if (void *listed = listedDatabase(server, database))
        return listed;
    // An empty name cannot be found, and other systems have no such list, so neither sets off a
    // listing. If the listing fails or still lacks the database, the connection itself is
    // returned; the result is null just when server is.
    if (database.empty() || !isMongoServer(server) || !dbtree::syncServer(context, server))
        return server;
    void *listed = listedDatabase(server, database);
    return listed ? listed : server;
}

namespace {

// The columns of the documents pipeline gives: every field found in a
// sample of them, shaped as a collection's fields are by default. The node
// reads all its documents the same way (it holds no setting of its own).
bool pipelineStructure(Service &ws, void *server, const PipelineNodeSource &source, const std::string &name,
                       StructureChoices &structure)
{
    // Runs the pipeline once to see what it gives. It shows its own message on each failure, so
    // callers just return false; structure is to be used after true alone.
    if (source.collection.empty()) {
        forms::showError("\"%s\" cannot be saved: the pipeline reads no collection.", {name});
        return false;
    }
    std::vector<drivers::DocumentValue> documents;
    std::string error;
    if (!fetchPipelineDocuments(server, source.database, source.collection, source.pipeline, PipelineSampleDocuments,
                                documents, error, ws.askPassword())) {
        forms::showError("\"%s\" cannot be saved: %s", {name, error});
        return false;
    }
    structure.fields = flattenDocuments(documents, StructureChoices()).fields;
    if (structureColumns(structure).empty()) {
        forms::showError("\"%s\" cannot be saved: the pipeline gives no field.", {name});
        return false;
    }
    return true;
}

} // namespace

bool addPipelineNode(Service &ws, void *dataSource, const PipelineNodeSource &source, const std::string &name)
{
    // Stores a pipeline in the properties a table uses: the database as schema, the collection as
    // object and the pipeline's text as SQL. pipelineOfNode and updatePipelineNode use the same
    // mapping, so a change has to be made in all three.
    KorObject *target = ws.dataSource(dataSource);
    void *server = source.holder ? dbtree::serverOf(source.holder) : nullptr;
    if (!target || !server || name.empty() || !isNodeNameAvailable(ws, dataSource, name))
        return false;
    NodeModel node;
    node.name = name;
    node.nodeType = ChartsDataSourceJoinTreeNodeTypeAggregationPipeline;
    node.schema = source.database;
    node.object = source.collection;
    node.sql = source.pipeline;
    node.runOptions = source.options;
    StructureChoices structure;
    if (!pipelineStructure(ws, server, source, name, structure))
        return false;
    // With the structure set, addNode takes the columns from it and the pipeline is not run a
    // second time.
    node.structure = std::move(structure);
    return addNode(ws, target, server, node);
}

bool updatePipelineNode(Service &ws, void *dataSource, void *node, const PipelineNodeSource &source)
{
    // Saves an edited pipeline under its existing name. The pipeline is run against the node's
    // stored connection before the edit; if that fails the node stays as it was.
    KorObject *target = ws.dataSource(dataSource);
    if (!target || !node)
        return false;
    KorObject *found = nullptr;
    std::string name;
    void *server = nullptr;
    {
        auto locker = reading();
        found = nodeOf(*target, node);
        if (!found || intValue(*found, NodeProp::NodeType) != ChartsDataSourceJoinTreeNodeTypeAggregationPipeline)
            return false;
        name = textValue(*found, NodeProp::DisplayName);
    }
    // The inner function reads the name under the lock and releases it on return, so the lock is
    // no longer held when serverNamed is called.
    server = ws.serverNamed(target, [&] {
        auto locker = reading();
        return textValue(*found, NodeProp::ServerName);
    }());
    if (!server)
        return false;
    StructureChoices structure;
    if (!pipelineStructure(ws, server, source, name, structure))
        return false;
    std::vector<std::shared_ptr<KorObject>> fields = makeFields(found, structureColumns(structure));
    // Lives outside the edit's function so that the objects taken out are released after the write
    // lock there has ended.
    ObjectElements replaced;
    return ws.edit(target, [&](KorObject &) {
        auto locker = writing();
        setTextValue(*found, NodeProp::SchemaName, source.database);
        setTextValue(*found, NodeProp::ObjectName, source.collection);
        setTextValue(*found, NodeProp::Sql, source.pipeline);
        setTextValue(*found, NodeProp::RunOptions, source.options);
        replaceFields(*found, std::move(fields), replaced);
        return true;
    });
}

bool pipelineOfNode(Service &ws, void *dataSource, void *node, void *&server, PipelineNodeSource &source)
{
    // Reads back what addPipelineNode stored. When the connection can no longer be found by name,
    // the texts in source are filled all the same but the result is false, and server is null.
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return false;
    std::string serverName;
    {
        auto locker = reading();
        KorObject *found = nodeOf(*target, node);
        if (!found || intValue(*found, NodeProp::NodeType) != ChartsDataSourceJoinTreeNodeTypeAggregationPipeline)
            return false;
        serverName = textValue(*found, NodeProp::ServerName);
        source.database = textValue(*found, NodeProp::SchemaName);
        source.collection = textValue(*found, NodeProp::ObjectName);
        source.pipeline = textValue(*found, NodeProp::Sql);
        source.options = textValue(*found, NodeProp::RunOptions);
    }
    server = ws.serverNamed(target, serverName);
    // Done after the lock has ended, because it may have to ask the server for its list of
    // databases.
    source.holder = listedDatabaseHolder(ws.context(), server, source.database);
    return server != nullptr;
}

bool addServerTableNode(Service &ws, void *dataSource, void *server, const std::string &schema,
                        const std::string &table)
{
    // Adds a table by its names alone, for callers that have no tree object for it. The type is
    // taken to be a table and no catalogue is recorded.
    KorObject *target = ws.dataSource(dataSource);
    if (!target || !server)
        return false;
    NodeModel node;
    node.object = table;
    node.schema = schema;
    node.nodeType = ChartsDataSourceJoinTreeNodeTypeTable;
    {
        auto locker = reading();
        node.name = freeNodeName(*target, table, false);
    }
    return addNode(ws, target, server, node);
}

std::string availableNodeName(Service &ws, void *dataSource, std::uint32_t nodeType)
{
    // Suggests a name for a node still to be made. "Query" gives "Query 1" at first, then "Query
    // 2". An unknown data source gives an empty text. The name is not held, so addQueryNode and
    // addPipelineNode check it again.
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return {};
    const char *base = nodeType == ChartsDataSourceJoinTreeNodeTypeQuery                 ? "Query"
                       : nodeType == ChartsDataSourceJoinTreeNodeTypeAggregationPipeline ? "Pipeline"
                       : nodeType == ChartsDataSourceJoinTreeNodeTypeFile                ? "File"
                                                                                         : "Table";
    auto locker = reading();
    return freeNodeName(*target, base, true);
}

bool isNodeNameAvailable(Service &ws, void *dataSource, const std::string &name)
{
    // An empty name and an unknown data source count as not available. It takes the read lock
    // itself, so callers ask before they take theirs.
    KorObject *target = ws.dataSource(dataSource);
    if (!target || name.empty())
        return false;
    auto locker = reading();
    return !nodeNameTaken(*target, name, nullptr);
}

bool addQueryNode(Service &ws, void *dataSource, void *holder, const std::string &name, const std::string &sql)
{
    // Unlike a table, a query is refused when its name is taken and not given a number: the caller
    // chose the name and would not notice a change.
    KorObject *target = ws.dataSource(dataSource);
    void *server = holder ? dbtree::serverOf(holder) : nullptr;
    if (!target || !server || name.empty() || !isNodeNameAvailable(ws, dataSource, name))
        return false;
    NodeModel node;
    node.name = name;
    node.sql = sql;
    node.nodeType = ChartsDataSourceJoinTreeNodeTypeQuery;
    // Despite the name this holds for SQL connections too: it stores the holder's name, be it a
    // schema or a database. Together with the catalogue on the next line it lets queryHolderOf
    // find the holder again. A query on schema "public" of "shop" stores "public" and "shop"; one
    // on the database "shop" itself stores "shop" and nothing.
    node.schema = mongoDatabaseOf(holder, server);
    node.catalog = queryCatalogOf(holder, server);
    {
        auto locker = reading();
        // The model goes to columnsOf, where the statement that asks for the columns is built from
        // it, so the parameter values have to be in it before addNode is called.
        node.parameters = parameterValuesOf(*target);
    }
    return addNode(ws, target, server, node);
}

bool isUsableQuery(void *holder, const std::string &sql, std::string &error)
{
    // Tries a query without a data source and stores nothing. The reason for a refusal goes to
    // error instead of to a message box, and the node's name is just a filler the model needs.
    void *server = holder ? dbtree::serverOf(holder) : nullptr;
    if (!server) {
        error = "The query has no connection.";
        return false;
    }
    NodeModel node;
    node.name = "Query";
    node.sql = sql;
    node.nodeType = ChartsDataSourceJoinTreeNodeTypeQuery;
    node.schema = mongoDatabaseOf(holder, server);
    std::vector<ColumnInfo> columns;
    return columnsOf(server, node, columns, error);
}

bool updateQueryNode(Service &ws, void *dataSource, void *node, const std::string &name, const std::string &sql)
{
    // Saves text and name of a query together. The new text is first tried on the connection
    // without the lock; the edit then finds the node again and changes it. If the query fails,
    // neither text nor name changes.
    KorObject *target = ws.dataSource(dataSource);
    if (!target || name.empty())
        return false;
    NodeModel model;
    void *server = nullptr;
    std::string oldName;
    {
        auto locker = reading();
        KorObject *found = nodeOf(*target, node);
        // The node itself is left out of the name check, so saving a query under its present name
        // is allowed.
        if (!found || intValue(*found, NodeProp::NodeType) != ChartsDataSourceJoinTreeNodeTypeQuery ||
            nodeNameTaken(*target, name, node))
            return false;
        oldName = textValue(*found, NodeProp::DisplayName);
        model.name = name;
        model.sql = sql;
        model.nodeType = ChartsDataSourceJoinTreeNodeTypeQuery;
        model.server = textValue(*found, NodeProp::ServerName);
        model.schema = textValue(*found, NodeProp::SchemaName);
        model.parameters = parameterValuesOf(*target);
    }
    server = ws.serverNamed(target, model.server);
    std::string error;
    std::vector<ColumnInfo> columns;
    if (!columnsOf(server, model, columns, error, ws.askPassword())) {
        forms::showError("The query cannot be used: %s", {error});
        return false;
    }
    std::vector<std::shared_ptr<KorObject>> fields = makeFields(static_cast<KorObject *>(node), columns);
    return ws.edit(target, [&](KorObject &object) {
        // Declared before the lock, so it is destroyed after it: locals go in reverse order, and
        // the old fields must not be released while the write lock is held, as their destructor
        // takes it.
        ObjectElements dropped;
        auto locker = writing();
        // The column query ran without the lock, so the node may have been removed since the first
        // lookup.
        KorObject *found = nodeOf(object, node);
        if (!found)
            return false;
        setTextValue(*found, NodeProp::Sql, sql);
        // The fields are exchanged before the rename on purpose. makeFields gave them the node's
        // old name, and renameNodeLocked then writes the new one into them along with the joins
        // and custom fields.
        dropped = std::exchange(*listValue(*found, NodeProp::Fields), fields);
        renameNodeLocked(object, *found, oldName, name);
        return true;
    });
}

bool removeNode(Service &ws, void *dataSource, void *node)
{
    // Removes a node together with what hangs below it. The root is the exception: its first child
    // takes its place, and the other children go with their own subtrees.
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return false;
    {
        auto locker = reading();
        if (!nodeOf(*target, node))
            return false;
    }
    bool left = false;
    const bool done = ws.edit(target, [&](KorObject &object) {
        ObjectElements dropped;
        auto locker = writing();
        ObjectElements *nodes = listValue(object, DataSourceProp::Nodes);
        auto &removed = *static_cast<KorObject *>(node);
        // Copied out before the list is changed, as the node leaves it below.
        const std::string removedId = textValue(removed, NodeProp::DatasetUUID);
        std::vector<std::string> gone{removedId};
        // Without its first table the tree starts at the table joined to it
        // first, which keeps what is joined to it in turn; only the tables
        // joined to the removed one go with it.
        if (textValue(removed, NodeProp::ParentUUID).empty()) {
            for (const auto &item : *nodes) {
                if (textValue(*item, NodeProp::ParentUUID) != removedId)
                    continue;
                // Clearing the parent here, before the descendants are collected, is what saves
                // this child and its subtree: the search below follows ParentUUID and no longer
                // reaches it. A root is joined to nothing, so its join goes as well.
                setTextValue(*item, NodeProp::ParentUUID, std::string());
                setHandleValue(*item, NodeProp::Join, nullptr);
                ObjectElements *held = listValue(*item, NodeProp::HeldJoin);
                dropped.insert(dropped.end(), held->begin(), held->end());
                held->clear();
                break;
            }
        }
        // Repeats until a pass finds nothing new, since a child may stand before its parent in the
        // list. With the order C (under B), B (under A), A, and A removed from beneath a root, the
        // first pass finds B, the second C, and the third ends the loop.
        for (bool more = true; more;) {
            more = false;
            for (const auto &item : *nodes) {
                const std::string id = textValue(*item, NodeProp::DatasetUUID);
                if (std::find(gone.begin(), gone.end(), id) == gone.end() &&
                    std::find(gone.begin(), gone.end(), textValue(*item, NodeProp::ParentUUID)) != gone.end()) {
                    gone.push_back(id);
                    more = true;
                }
            }
        }
        takeOut(
            *nodes,
            [&](const auto &item) {
                return std::find(gone.begin(), gone.end(), textValue(*item, NodeProp::DatasetUUID)) != gone.end();
            },
            dropped);
        // Decides what a designer shows afterwards: rows of the remaining tables, or nothing at
        // all.
        left = !nodes->empty();
        return true;
    });
    // A designer showing the data source shows the rows of what is left.
    if (done && left)
        refreshDesigned(ws, target);
    else if (done)
        forgetLastRead(ws, target);
    return done;
}

bool renameNode(Service &ws, void *dataSource, void *node, const std::string &name)
{
    // The new name must be free among the other nodes. Giving a node the name it already has
    // succeeds without an edit.
    KorObject *target = ws.dataSource(dataSource);
    if (!target || name.empty())
        return false;
    std::string oldName;
    {
        auto locker = reading();
        KorObject *found = nodeOf(*target, node);
        if (!found || nodeNameTaken(*target, name, node))
            return false;
        oldName = textValue(*found, NodeProp::DisplayName);
        if (oldName == name)
            return true;
    }
    return ws.edit(target, [&](KorObject &object) {
        auto locker = writing();
        // The lock was released since the check above, so the node is looked up once more.
        KorObject *found = nodeOf(object, node);
        if (!found)
            return false;
        renameNodeLocked(object, *found, oldName, name);
        return true;
    });
}

bool nodeInfo(Service &ws, void *dataSource, void *node, void *&holder, std::string &name, std::string &sql)
{
    // Tells an editor where to open a node and with what text. holder is cleared first, so it is
    // null on failure. It can also be null with a true result, when the connection is not found by
    // its name.
    holder = nullptr;
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return false;
    NodeModel model;
    {
        auto locker = reading();
        KorObject *found = nodeOf(*target, node);
        if (!found)
            return false;
        model.name = textValue(*found, NodeProp::DisplayName);
        // Everything needed is copied under the lock, because finding the holder may take the lock
        // again or ask the server.
        model.server = textValue(*found, NodeProp::ServerName);
        model.nodeType = std::int32_t(intValue(*found, NodeProp::NodeType));
        model.catalog = textValue(*found, NodeProp::CatalogName);
        model.schema = textValue(*found, NodeProp::SchemaName);
        model.object = textValue(*found, NodeProp::ObjectName);
        model.sql = textValue(*found, NodeProp::Sql);
    }
    holder = ws.serverNamed(target, model.server);
    // A pipeline or a find is edited under the database it reads, any other
    // query under the database or schema it was written on.
    if (model.nodeType == ChartsDataSourceJoinTreeNodeTypeQuery && holder && !isMongoServer(holder))
        holder = queryHolderOf(holder, model.catalog, model.schema);
    else if (model.nodeType == ChartsDataSourceJoinTreeNodeTypeAggregationPipeline ||
             (model.nodeType == ChartsDataSourceJoinTreeNodeTypeQuery && !model.schema.empty()))
        holder = listedDatabaseHolder(ws.context(), holder, model.schema);
    name = model.name;
    // A query shows the text the user wrote. For the other kinds a statement is generated from the
    // names, and sql is empty when none can be made.
    if (model.nodeType == ChartsDataSourceJoinTreeNodeTypeQuery) {
        sql = model.sql;
    } else {
        std::string error;
        const std::optional<SqlFragment> statement = nodeColumnsStatement(model, error, dialectOf(holder));
        sql = statement ? statement->sql : std::string();
    }
    return true;
}

bool addNodeJoin(Service &ws, void *dataSource, void *sourceNode, void *targetNode)
{
    // Moves targetNode under sourceNode with a new inner join that has no conditions yet. A former
    // parent and join of the target are given up; the nodes below it move along, as they refer to
    // it by identifier.
    KorObject *target = ws.dataSource(dataSource);
    if (!target || sourceNode == targetNode)
        return false;
    std::shared_ptr<KorObject> join;
    {
        auto locker = reading();
        KorObject *from = nodeOf(*target, sourceNode);
        KorObject *to = nodeOf(*target, targetNode);
        if (!from || !to)
            return false;
        // The target must not lie above the source.
        const std::string toId = textValue(*to, NodeProp::DatasetUUID);
        // Walks from the source up to the root, the source included. In a chain A, B, C with A as
        // root, joining A under C is refused, as the walk passes C, B, A and the tree would become
        // a ring. Moving C from B to A is allowed: the walk sees A alone.
        for (KorObject *walk = from; walk;) {
            if (textValue(*walk, NodeProp::DatasetUUID) == toId)
                return false;
            walk = nodeWithId(*target, textValue(*walk, NodeProp::ParentUUID));
        }
    }
    join = ObjectStore::create(ChartsDataSourceJoin, static_cast<KorObject *>(targetNode));
    return ws.edit(target, [&](KorObject &object) {
        ObjectElements dropped;
        auto locker = writing();
        KorObject *from = nodeOf(object, sourceNode);
        KorObject *to = nodeOf(object, targetNode);
        if (!from || !to)
            return false;
        setTextValue(*to, NodeProp::ParentUUID, textValue(*from, NodeProp::DatasetUUID));
        setIntValue(*join, JoinProp::JoinType, ChartsDataSourceJoinTypeInner);
        setTextValue(*join, JoinProp::LeftObjectDisplayName, textValue(*from, NodeProp::DisplayName));
        setTextValue(*join, JoinProp::RightObjectDisplayName, textValue(*to, NodeProp::DisplayName));
        ObjectElements *held = listValue(*to, NodeProp::HeldJoin);
        // Replaces the list as a whole, so the node holds one join; the former one is released
        // after the lock.
        dropped = std::exchange(*held, ObjectElements{join});
        setHandleValue(*to, NodeProp::Join, join.get());
        return true;
    });
}

void *newJoin(const void *)
{
    // The join has no parent and belongs to no tree. The caller gets a bare pointer that stays
    // valid while the pool holds it: until updateNodeJoin is called with it or 64 newer joins have
    // been handed out.
    std::shared_ptr<KorObject> join = ObjectStore::create(ChartsDataSourceJoin, nullptr);
    std::lock_guard locker(poolLock());
    joinPool().push_back(join);
    while (joinPool().size() > 64)
        joinPool().pop_front();
    return join.get();
}

// A join editor fills a new join and hands it over: the tree's join takes
// its kind and its conditions, the fields resolved to the nodes that hold
// them; the sides it joins stay the tree's. The new join is done with
// either way. A refused edit says why and changes nothing.
bool updateNodeJoin(Service &ws, void *dataSource, void *oldJoin, void *newJoin)
{
    // Takes the new join out of the pool on each way out of the function, including the early
    // refusals. Its content is copied before that, so nothing here needs the object afterwards.
    struct Released {
        void *join;
        ~Released()
        {
            std::lock_guard locker(poolLock());
            auto &pool = joinPool();
            pool.erase(std::remove_if(pool.begin(), pool.end(), [&](const auto &item) { return item.get() == join; }),
                       pool.end());
        }
    } released{newJoin};
    KorObject *target = ws.dataSource(dataSource);
    if (!target || !oldJoin || !newJoin)
        return false;
    DataSourceModel model;
    std::string nodeId;
    std::int64_t joinType = 0;
    std::vector<ConditionModel> written;
    {
        auto locker = reading();
        // The store is asked before the pointer is used, since the pool may have dropped the join
        // in the meantime; the type check keeps another kind of object from being read as a join.
        const KorObject *edited = ObjectStore::instance().findLocked(newJoin);
        if (!edited || edited->type() != ChartsDataSourceJoin)
            return false;
        if (const ObjectElements *nodes = listValue(*target, DataSourceProp::Nodes)) {
            for (const auto &node : *nodes) {
                // The join is identified through the node that holds it. No match means oldJoin is
                // not part of this tree, and the edit is refused.
                if (handleValue(*node, NodeProp::Join) == oldJoin)
                    nodeId = textValue(*node, NodeProp::DatasetUUID);
            }
        }
        if (nodeId.empty())
            return false;
        // A copy of the tree, so that the conditions can be checked and messages shown without
        // holding the lock.
        model = modelOf(*target);
        joinType = intValue(*edited, JoinProp::JoinType);
        if (const ObjectElements *conditions = listValue(*edited, JoinProp::Conditions)) {
            namespace C = JoinConditionProp;
            for (const auto &condition : *conditions) {
                written.push_back({textValue(*condition, C::LeftTableName), textValue(*condition, C::LeftFieldName),
                                   textValue(*condition, C::LeftCustomCondition),
                                   textValue(*condition, C::CompareOperator), textValue(*condition, C::RightTableName),
                                   textValue(*condition, C::RightFieldName),
                                   textValue(*condition, C::RightCustomCondition)});
            }
        }
    }
    const auto node = std::find_if(model.nodes.begin(), model.nodes.end(),
                                   [&](const NodeModel &item) { return item.id == nodeId; });
    const sql::SqlDialect &dialect = dialectOf(ws.serverNamed(target, node->server));
    std::string error;
    // The range check relies on None being the lowest and Full the highest kind. A full join is
    // then refused here where the system cannot run it, instead of failing at the next read.
    if (joinType < ChartsDataSourceJoinTypeNone || joinType > ChartsDataSourceJoinTypeFull)
        error = "The join of \"" + node->name + "\" is of a kind that does not exist.";
    else if (joinType == ChartsDataSourceJoinTypeFull && !dialect.hasFullJoin())
        error = "\"" + node->name + "\" cannot be joined FULL: " + dialect.systemName() + " has no full join.";
    // Skipped when there is already an error, so that the first reason is the one shown.
    const std::optional<std::vector<ConditionModel>> resolved =
        error.empty() ? resolveJoinConditions(model, nodeId, written, error) : std::nullopt;
    if (!resolved) {
        forms::showError(error);
        return false;
    }
    std::vector<std::shared_ptr<KorObject>> conditions;
    // Made for oldJoin, which stays in the tree, and not for the editor's join, which is about to
    // go.
    for (std::size_t i = 0; i < resolved->size(); ++i)
        conditions.push_back(ObjectStore::create(ChartsDataSourceJoinCondition, static_cast<KorObject *>(oldJoin)));
    const bool done = ws.edit(target, [&](KorObject &object) {
        ObjectElements dropped;
        auto locker = writing();
        const ObjectElements *nodes = listValue(object, DataSourceProp::Nodes);
        // The check ran under an earlier lock. If the join has left the tree since, oldJoin must
        // not be written to, so it is compared by address before it is used.
        if (!nodes || std::none_of(nodes->begin(), nodes->end(),
                                   [&](const auto &item) { return handleValue(*item, NodeProp::Join) == oldJoin; }))
            return false;
        auto &join = *static_cast<KorObject *>(oldJoin);
        setIntValue(join, JoinProp::JoinType, joinType);
        for (std::size_t i = 0; i < conditions.size(); ++i) {
            namespace C = JoinConditionProp;
            const ConditionModel &from = (*resolved)[i];
            KorObject &condition = *conditions[i];
            setTextValue(condition, C::LeftTableName, from.leftTable);
            setTextValue(condition, C::LeftFieldName, from.leftField);
            setTextValue(condition, C::LeftCustomCondition, from.leftCustom);
            setTextValue(condition, C::CompareOperator, from.op);
            setTextValue(condition, C::RightTableName, from.rightTable);
            setTextValue(condition, C::RightFieldName, from.rightField);
            setTextValue(condition, C::RightCustomCondition, from.rightCustom);
        }
        // The conditions are replaced as a whole, so one that the editor removed disappears too,
        // and an empty list clears them.
        dropped = std::exchange(*listValue(join, JoinProp::Conditions), conditions);
        return true;
    });
    // A designer showing the data source shows the rows of the new join at
    // once, as after a saved query.
    if (done)
        refreshDesigned(ws, target);
    return done;
}

bool removeNodeJoin(Service &ws, void *dataSource, void *join)
{
    // Empties a join but leaves the tree's shape: the node keeps its parent and the join object,
    // so the same handle can be given to updateNodeJoin later. A join that is not in the tree
    // gives false.
    KorObject *target = ws.dataSource(dataSource);
    if (!target || !join)
        return false;
    return ws.edit(target, [&](KorObject &object) {
        ObjectElements dropped;
        auto locker = writing();
        if (const ObjectElements *nodes = listValue(object, DataSourceProp::Nodes)) {
            for (const auto &node : *nodes) {
                if (handleValue(*node, NodeProp::Join) != join)
                    continue;
                // The node stays, joined to its parent without conditions.
                auto *held = static_cast<KorObject *>(join);
                setIntValue(*held, JoinProp::JoinType, ChartsDataSourceJoinTypeNone);
                dropped = std::exchange(*listValue(*held, JoinProp::Conditions), ObjectElements{});
                return true;
            }
        }
        return false;
    });
}

bool clearJoinTree(Service &ws, void *dataSource)
{
    // An empty tree gives false and makes no edit, so clearing twice does not report a second
    // change.
    KorObject *target = ws.dataSource(dataSource);
    if (!target || nodeCount(ws, dataSource) == 0)
        return false;
    const bool cleared = ws.edit(target, [&](KorObject &object) {
        ObjectElements dropped;
        auto locker = writing();
        // The nodes are moved out of the list under the lock and released after it.
        dropped = std::exchange(*listValue(object, DataSourceProp::Nodes), ObjectElements{});
        return true;
    });
    if (cleared)
        forgetLastRead(ws, target);
    return cleared;
}

std::uint32_t nodeCount(Service &ws, void *dataSource)
{
    // An unknown data source counts as having no nodes, which is why clearJoinTree can use the
    // count as its check.
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return 0;
    auto locker = reading();
    const ObjectElements *nodes = listValue(*target, DataSourceProp::Nodes);
    return nodes ? std::uint32_t(nodes->size()) : 0;
}

} // namespace korlib::workspace::ops
