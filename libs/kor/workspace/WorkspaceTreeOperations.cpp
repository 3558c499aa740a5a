// Join trees, fields and custom fields, previews and the refresh of a data
// source.
#include "DataSourceSql.h"
#include "Formula.h"
#include "JoinConditions.h"
#include "Relations.h" // FJ: foreign keys
#include "SourceDatabase.h"
#include "WorkspaceFile.h"
#include "WorkspaceKinds.h"
#include "WorkspaceOperations.h"
#include "UIResponses.h"
#include "drivers/Driver.h"
#include "forms/FormMessages.h"
#include "notify/NotificationHub.h"
#include "resultset/CellText.h"
#include "resultset/Datasets.h"
#include "store/ObjectKinds.h"
#include "tree/LocalProject.h"
#include "tree/Sessions.h"
#include "tree/TreeKinds.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <shared_mutex>

namespace korlib::workspace::ops {

using namespace libkorInterface;
using forms::ObjectCopy;

namespace {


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

bool columnsOf(void *server, const NodeModel &node, std::vector<ColumnInfo> &columns, std::string &error,
               KorPopAskConnPasswordDialogFn ask = nullptr)
{
    SourceLocation location;
    if (!sourceLocationOf(server, location, error, ask))
        return false;
    std::optional<SqlFragment> statement = nodeColumnsStatement(node, error, *location.dialect);
    if (!statement)
        return false;
    SourceDatabase database;
    return database.open(location, error) && database.describe(*statement, columns, error);
}

// The dialect of the connection server, SQLite's when it has none.
const sql::SqlDialect &dialectOf(void *server)
{
    auto locker = reading();
    const KorObject *object = server ? ObjectStore::instance().findLocked(server) : nullptr;
    const sql::SqlDialect *dialect = object && kinds::isServer(object->type())
                                         ? sql::dialectFor(dbtree::connTypeOfServerType(object->type()))
                                         : nullptr;
    return dialect ? *dialect : sql::sqliteDialect();
}

std::int32_t datasetTypeOf(std::int32_t nodeType)
{
    switch (nodeType) {
    case ChartsDataSourceJoinTreeNodeTypeTable: return ChartsDataSourceDatasetTypeTable;
    case ChartsDataSourceJoinTreeNodeTypeView: return ChartsDataSourceDatasetTypeView;
    case ChartsDataSourceJoinTreeNodeTypeMView: return ChartsDataSourceDatasetTypeMView;
    case ChartsDataSourceJoinTreeNodeTypeQuery: return ChartsDataSourceDatasetTypeQuery;
    default: return ChartsDataSourceDatasetTypeNone;
    }
}

// The node's field objects for columns (made without the store's lock).
std::vector<std::shared_ptr<KorObject>> makeFields(KorObject *node, const std::vector<ColumnInfo> &columns)
{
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
    }
    return fields;
}

// Keeps the names that fields and conditions carry in step with the node's.
void renameNodeLocked(KorObject &dataSource, KorObject &node, const std::string &oldName, const std::string &newName)
{
    setTextValue(node, NodeProp::DisplayName, newName);
    if (ObjectElements *fields = listValue(node, NodeProp::Fields)) {
        for (const auto &field : *fields) {
            setTextValue(*field, FieldProp::TableName, newName);
            setTextValue(*field, FieldProp::DisplayName, newName + "." + textValue(*field, FieldProp::Name));
        }
    }
    const std::string oldPrefix = oldName + ".";
    const std::string newPrefix = newName + ".";
    if (ObjectElements *nodes = listValue(dataSource, DataSourceProp::Nodes)) {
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
                    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
                        text.replace(at, from.size(), to);
                    setTextValue(*custom, property, text);
                }
            }
        }
    }
}

// --- FJ: join tree ---
// The join of a new table node: the first node of the tree (in tree order)
// that is a table of the same connection and schema and that a foreign key
// links with the new table, with one condition per column pair of that key,
// the tree node's column on the left. None when no key links them.
struct KeyJoin {
    KorObject *parent = nullptr;
    std::vector<std::pair<std::string, std::string>> columns; // parent's, new node's
};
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
        if ((type != ChartsDataSourceJoinTreeNodeTypeTable && type != ChartsDataSourceJoinTreeNodeTypeView) ||
            textValue(*item, NodeProp::ServerName) != serverName || (!schema.empty() && schema != node.schema))
            continue;
        const std::string table = textValue(*item, NodeProp::ObjectName);
        for (const TableKey &key : keys) {
            KeyJoin join;
            join.parent = item.get();
            if (key.referencingTable == node.object && key.referencedTable == table) {
                for (const auto &[referencing, referenced] : key.columns)
                    join.columns.emplace_back(referenced, referencing);
            } else if (key.referencingTable == table && key.referencedTable == node.object) {
                join.columns = key.columns;
            } else {
                continue;
            }
            return join;
        }
    }
    return std::nullopt;
}
// --- end FJ ---

struct NewNode {
    std::shared_ptr<KorObject> node;
    std::shared_ptr<KorObject> join;
};

// Adds a node (a table, view or query) as one step.
bool addNode(Service &ws, KorObject *dataSource, void *server, NodeModel node)
{
    std::string error;
    std::vector<ColumnInfo> columns;
    if (!columnsOf(server, node, columns, error, ws.askPassword())) {
        forms::showError("\"" + node.name + "\" cannot be added to the data source: " + error);
        return false;
    }
    std::string serverName;
    std::optional<SourceServer> source;
    for (const SourceServer &item : ws.sourceServers(dataSource)) {
        if (item.handle == server)
            source = item;
    }
    TCCConnType connType = ccSQLITE;
    {
        auto locker = reading();
        const KorObject &connection = *static_cast<KorObject *>(server);
        serverName = textValue(connection, dbtree::ServerProp::Name);
        // The node's SQL is written in the dialect of the system it comes from.
        connType = dbtree::connTypeOfServerType(connection.type());
    }
    NewNode made;
    made.node = ObjectStore::create(ChartsDataSourceJoinTreeNode, dataSource);
    made.join = ObjectStore::create(ChartsDataSourceJoin, made.node.get());
    // --- FJ: join tree --- a table joins on the foreign keys that link it
    // with the tree; a catalogue that cannot be read gives no key.
    std::vector<TableKey> keys;
    std::size_t keyColumns = 0;
    if (!node.object.empty() && node.nodeType != ChartsDataSourceJoinTreeNodeTypeQuery) {
        std::string keyError;
        foreignKeysOf(server, node.schema, node.object, keys, keyError);
        for (const TableKey &key : keys)
            keyColumns = std::max(keyColumns, key.columns.size());
    }
    std::vector<std::shared_ptr<KorObject>> conditions;
    for (std::size_t i = 0; i < keyColumns; ++i)
        conditions.push_back(ObjectStore::create(ChartsDataSourceJoinCondition, made.join.get()));
    // --- end FJ ---
    {
        auto locker = writing();
        KorObject &object = *made.node;
        setIntValue(object, NodeProp::NodeType, node.nodeType);
        setIntValue(object, NodeProp::ServerConnType, connType);
        setTextValue(object, NodeProp::SchemaName, node.schema);
        setTextValue(object, NodeProp::ObjectName, node.object);
        setTextValue(object, NodeProp::DisplayName, node.name);
        setTextValue(object, NodeProp::DatasetUUID, newIdentifier());
        setTextValue(object, NodeProp::ServerName, serverName);
        setTextValue(object, NodeProp::Sql, node.sql);
    }
    std::vector<std::shared_ptr<KorObject>> fields = makeFields(made.node.get(), columns);
    return ws.edit(dataSource, [&](KorObject &target) {
        auto locker = writing();
        KorObject &object = *made.node;
        *listValue(object, NodeProp::Fields) = fields;
        if (!source) {
            // A connection of the project becomes a source of the data source.
            std::vector<std::string> linked = textListValue(target, DataSourceProp::LinkedServerNames);
            if (std::find(linked.begin(), linked.end(), serverName) == linked.end())
                linked.push_back(serverName);
            setTextListValue(target, DataSourceProp::LinkedServerNames, linked);
        }
        ObjectElements *nodes = listValue(target, DataSourceProp::Nodes);
        if (!nodes->empty()) {
            const std::optional<KeyJoin> guess = keyJoin(target, serverName, node, keys); // FJ
            KorObject *parent = guess ? guess->parent : nullptr;
            if (!parent) {
                for (const auto &item : *nodes) {
                    if (textValue(*item, NodeProp::ParentUUID).empty())
                        parent = item.get();
                }
            }
            setTextValue(object, NodeProp::ParentUUID, textValue(*parent, NodeProp::DatasetUUID));
            KorObject &join = *made.join;
            setIntValue(join, JoinProp::JoinType, guess ? ChartsDataSourceJoinTypeInner : ChartsDataSourceJoinTypeLeft);
            setTextValue(join, JoinProp::LeftObjectDisplayName, textValue(*parent, NodeProp::DisplayName));
            setTextValue(join, JoinProp::RightObjectDisplayName, node.name);
            if (guess) {
                // --- FJ: join tree --- one condition per key column pair.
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
                // --- end FJ ---
            }
            listValue(object, NodeProp::HeldJoin)->push_back(made.join);
            setHandleValue(object, NodeProp::Join, made.join.get());
        }
        nodes->push_back(made.node);
        return true;
    });
}

// The data source's model with the working copy of a custom field in the
// place of the field it edits (or after the others when it is new).
DataSourceModel modelWith(const KorObject &dataSource, const KorObject *copy, const KorObject *original)
{
    DataSourceModel model = modelOf(dataSource);
    if (!copy)
        return model;
    CustomFieldModel edited = customFieldModelOf(*copy);
    if (original) {
        const CustomFieldLayout layout = customFieldLayout(original->type());
        const std::string uuid = textValue(*original, layout.uuid);
        for (CustomFieldModel &field : model.customFields) {
            if (field.uuid == uuid) {
                field = edited;
                return model;
            }
        }
    }
    model.customFields.push_back(edited);
    return model;
}

std::string customKindName(std::uint32_t type)
{
    switch (type) {
    case ChartsDataSourceCustomConcatField: return "Concatenated Field";
    case ChartsDataSourceCustomMappedField: return "Mapped Field";
    case ChartsDataSourceCustomChangeTypeField: return "Changed Type Field";
    case ChartsDataSourceCustomSortedField: return "Sorted Field";
    default: return "Calculated Field";
    }
}

bool fieldNameTaken(const DataSourceModel &model, const std::string &name, const std::string &exceptUuid)
{
    for (const NodeModel &node : model.nodes) {
        for (const FieldModel &field : node.fields) {
            if (field.fullName == name)
                return true;
        }
    }
    for (const CustomFieldModel &field : model.customFields) {
        if (field.name == name && field.uuid != exceptUuid)
            return true;
    }
    return false;
}

// The full display name of a field named by identifier or full name.
std::string fullNameOf(const DataSourceModel &model, const std::string &field)
{
    for (const NodeModel &node : model.nodes) {
        for (const FieldModel &column : node.fields) {
            if (column.uuid == field || column.fullName == field)
                return column.fullName;
        }
    }
    for (const CustomFieldModel &custom : model.customFields) {
        if (custom.uuid == field || custom.name == field)
            return custom.name;
    }
    return {};
}

std::int32_t sourceFieldType(const DataSourceModel &model, const std::string &fullName)
{
    for (const NodeModel &node : model.nodes) {
        for (const FieldModel &column : node.fields) {
            if (column.fullName == fullName)
                return column.type;
        }
    }
    return 0;
}

// The parameters of a function's full name ("NAME(a, b)") as placeholder
// ranges (start within the full name, length); "..." is none.
std::vector<std::pair<std::int64_t, std::int64_t>> parameterRanges(const std::string &name,
                                                                     const std::string &parameters)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    std::size_t at = parameters.find('(');
    if (at == std::string::npos)
        return ranges;
    while (at < parameters.size() && parameters[at] != ')') {
        std::size_t begin = at + 1;
        while (begin < parameters.size() && parameters[begin] == ' ')
            ++begin;
        std::size_t end = begin;
        while (end < parameters.size() && parameters[end] != ',' && parameters[end] != ')')
            ++end;
        std::size_t last = end;
        while (last > begin && parameters[last - 1] == ' ')
            --last;
        const std::string word = parameters.substr(begin, last - begin);
        if (!word.empty() && word != "...")
            ranges.emplace_back(std::int64_t(name.size() + begin), std::int64_t(last - begin));
        at = end;
    }
    return ranges;
}

void fillFunctions(Service &ws, KorObject *field)
{
    if (field->type() != ChartsDataSourceCustomCalculatedField)
        return;
    const std::vector<FormulaFunction> &functions = formulaFunctions();
    std::vector<std::shared_ptr<KorObject>> made;
    std::vector<std::vector<std::shared_ptr<KorObject>>> placeholders;
    for (std::size_t i = 0; i < functions.size(); ++i) {
        made.push_back(ObjectStore::create(ChartsDataSourceCustomCalculatedFieldFunction, field));
        placeholders.emplace_back();
        for (std::size_t r = parameterRanges(functions[i].name, functions[i].parameters).size(); r > 0; --r)
            placeholders.back().push_back(ObjectStore::create(Range, made.back().get()));
    }
    std::vector<std::string> starred;
    {
        std::lock_guard locker(ws.extras().lock);
        starred = ws.extras().starred;
    }
    auto locker = writing();
    for (std::size_t i = 0; i < functions.size(); ++i) {
        KorObject &function = *made[i];
        const FormulaFunction &row = functions[i];
        setTextValue(function, FunctionProp::Name, row.name);
        setTextValue(function, FunctionProp::FullName, std::string(row.name) + row.parameters);
        setTextValue(function, FunctionProp::ParamString, row.parameters);
        setTextValue(function, FunctionProp::Description, row.description);
        setTextValue(function, FunctionProp::Example, row.example);
        setTextValue(function, FunctionProp::FunctionType, row.category);
        const auto ranges = parameterRanges(row.name, row.parameters);
        for (std::size_t r = 0; r < ranges.size(); ++r) {
            setIntValue(*placeholders[i][r], 0, ranges[r].first);  // the range's location
            setIntValue(*placeholders[i][r], 1, ranges[r].second); // and length
        }
        if (ObjectElements *list = listValue(function, FunctionProp::Placeholders))
            *list = std::move(placeholders[i]);
        setBoolValue(function, FunctionProp::IsStarred,
                     std::find(starred.begin(), starred.end(), std::string(row.name) + row.parameters) !=
                         starred.end());
    }
    if (ObjectElements *list = listValue(*field, CalculatedProp::AvailableFunctions))
        made = std::exchange(*list, made); // the old ones go after the lock
}

// Checks a custom field (a working copy) against its data source and
// records the outcome on it: broken or not, and why.
bool checkCustomField(const KorObject &dataSource, KorObject &copy, const KorObject *original, std::string &error)
{
    DataSourceModel model;
    CustomFieldModel edited;
    {
        auto locker = reading();
        model = modelWith(dataSource, &copy, original);
        edited = customFieldModelOf(copy);
    }
    bool ok = true;
    if (edited.name.empty()) {
        error = "The custom field needs a name.";
        ok = false;
    } else if (fieldNameTaken(model, edited.name, edited.uuid) ||
               std::count_if(model.customFields.begin(), model.customFields.end(),
                             [&](const CustomFieldModel &field) { return field.name == edited.name; }) > 1) {
        error = "The data source has a field named \"" + edited.name + "\" already.";
        ok = false;
    } else if (!customFieldExpression(model, edited, error)) {
        ok = false;
    }
    const CustomFieldLayout layout = customFieldLayout(copy.type());
    auto locker = writing();
    setBoolValue(copy, layout.isBroken, !ok);
    setTextValue(copy, layout.errorMsg, ok ? std::string() : error);
    return ok;
}

std::int64_t rowsPerPage(const KorObject &dataSource)
{
    const std::int64_t limit = intValue(dataSource, DataSourceProp::PreviewLimit);
    return limit > 0 ? limit : 1000;
}

// New joins handed out before they are put into a tree; the workspace
// takes their content over. The oldest go when too many wait.
std::mutex &poolLock()
{
    static std::mutex lock;
    return lock;
}
std::deque<std::shared_ptr<KorObject>> &joinPool()
{
    static std::deque<std::shared_ptr<KorObject>> pool;
    return pool;
}

} // namespace

// ---- Join trees -------------------------------------------------------------------------------------------

bool addTableNode(Service &ws, void *dataSource, void *object, void *setting)
{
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
        node.nodeType = type >= View_DAMENG && type <= View_MSSQL ? ChartsDataSourceJoinTreeNodeTypeView
                        : type >= MaterializedView_DAMENG && type <= MaterializedView_SNOWFLAKE
                            ? ChartsDataSourceJoinTreeNodeTypeMView
                            : ChartsDataSourceJoinTreeNodeTypeTable;
        KorObject *schema = base->parent();
        node.schema = schema && kinds::isSchema(schema->type()) ? textValue(*schema, 0) : std::string("main");
        if (node.schema.empty())
            node.schema = "main";
        node.name = freeNodeName(*target, node.object, false);
    }
    return addNode(ws, target, server, node);
}

bool addServerTableNode(Service &ws, void *dataSource, void *server, const std::string &schema,
                        const std::string &table)
{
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
    KorObject *target = ws.dataSource(dataSource);
    if (!target || name.empty())
        return false;
    auto locker = reading();
    return !nodeNameTaken(*target, name, nullptr);
}

bool addQueryNode(Service &ws, void *dataSource, void *holder, const std::string &name, const std::string &sql)
{
    KorObject *target = ws.dataSource(dataSource);
    void *server = holder ? dbtree::serverOf(holder) : nullptr;
    if (!target || !server || name.empty() || !isNodeNameAvailable(ws, dataSource, name))
        return false;
    NodeModel node;
    node.name = name;
    node.sql = sql;
    node.nodeType = ChartsDataSourceJoinTreeNodeTypeQuery;
    {
        auto locker = reading();
        node.parameters = parameterValuesOf(*target);
    }
    return addNode(ws, target, server, node);
}

bool isUsableQuery(void *holder, const std::string &sql, std::string &error)
{
    void *server = holder ? dbtree::serverOf(holder) : nullptr;
    if (!server) {
        error = "The query has no connection.";
        return false;
    }
    NodeModel node;
    node.name = "Query";
    node.sql = sql;
    node.nodeType = ChartsDataSourceJoinTreeNodeTypeQuery;
    std::vector<ColumnInfo> columns;
    return columnsOf(server, node, columns, error);
}

bool updateQueryNode(Service &ws, void *dataSource, void *node, const std::string &name, const std::string &sql)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target || name.empty())
        return false;
    NodeModel model;
    void *server = nullptr;
    std::string oldName;
    {
        auto locker = reading();
        KorObject *found = nodeOf(*target, node);
        if (!found || intValue(*found, NodeProp::NodeType) != ChartsDataSourceJoinTreeNodeTypeQuery ||
            nodeNameTaken(*target, name, node))
            return false;
        oldName = textValue(*found, NodeProp::DisplayName);
        model.name = name;
        model.sql = sql;
        model.nodeType = ChartsDataSourceJoinTreeNodeTypeQuery;
        model.server = textValue(*found, NodeProp::ServerName);
        model.parameters = parameterValuesOf(*target);
    }
    server = ws.serverNamed(target, model.server);
    std::string error;
    std::vector<ColumnInfo> columns;
    if (!columnsOf(server, model, columns, error, ws.askPassword())) {
        forms::showError("The query cannot be used: " + error);
        return false;
    }
    std::vector<std::shared_ptr<KorObject>> fields = makeFields(static_cast<KorObject *>(node), columns);
    return ws.edit(target, [&](KorObject &object) {
        ObjectElements dropped;
        auto locker = writing();
        KorObject *found = nodeOf(object, node);
        if (!found)
            return false;
        setTextValue(*found, NodeProp::Sql, sql);
        dropped = std::exchange(*listValue(*found, NodeProp::Fields), fields);
        renameNodeLocked(object, *found, oldName, name);
        return true;
    });
}

bool removeNode(Service &ws, void *dataSource, void *node)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return false;
    {
        auto locker = reading();
        if (!nodeOf(*target, node))
            return false;
    }
    return ws.edit(target, [&](KorObject &object) {
        ObjectElements dropped;
        auto locker = writing();
        ObjectElements *nodes = listValue(object, DataSourceProp::Nodes);
        std::vector<std::string> gone{textValue(*static_cast<KorObject *>(node), NodeProp::DatasetUUID)};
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
        return true;
    });
}

bool renameNode(Service &ws, void *dataSource, void *node, const std::string &name)
{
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
        KorObject *found = nodeOf(object, node);
        if (!found)
            return false;
        renameNodeLocked(object, *found, oldName, name);
        return true;
    });
}

bool nodeInfo(Service &ws, void *dataSource, void *node, void *&holder, std::string &name, std::string &sql)
{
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
        model.server = textValue(*found, NodeProp::ServerName);
        model.nodeType = std::int32_t(intValue(*found, NodeProp::NodeType));
        model.schema = textValue(*found, NodeProp::SchemaName);
        model.object = textValue(*found, NodeProp::ObjectName);
        model.sql = textValue(*found, NodeProp::Sql);
    }
    holder = ws.serverNamed(target, model.server);
    name = model.name;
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
        dropped = std::exchange(*held, ObjectElements{join});
        setHandleValue(*to, NodeProp::Join, join.get());
        return true;
    });
}

void *newJoin(const void *)
{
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
        const KorObject *edited = ObjectStore::instance().findLocked(newJoin);
        if (!edited || edited->type() != ChartsDataSourceJoin)
            return false;
        if (const ObjectElements *nodes = listValue(*target, DataSourceProp::Nodes)) {
            for (const auto &node : *nodes) {
                if (handleValue(*node, NodeProp::Join) == oldJoin)
                    nodeId = textValue(*node, NodeProp::DatasetUUID);
            }
        }
        if (nodeId.empty())
            return false;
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
    if (joinType < ChartsDataSourceJoinTypeNone || joinType > ChartsDataSourceJoinTypeFull)
        error = "The join of \"" + node->name + "\" is of a kind that does not exist.";
    else if (joinType == ChartsDataSourceJoinTypeFull && !dialect.hasFullJoin())
        error = "\"" + node->name + "\" cannot be joined FULL: " + dialect.systemName() + " has no full join.";
    const std::optional<std::vector<ConditionModel>> resolved =
        error.empty() ? resolveJoinConditions(model, nodeId, written, error) : std::nullopt;
    if (!resolved) {
        forms::showError(error);
        return false;
    }
    std::vector<std::shared_ptr<KorObject>> conditions;
    for (std::size_t i = 0; i < resolved->size(); ++i)
        conditions.push_back(ObjectStore::create(ChartsDataSourceJoinCondition, static_cast<KorObject *>(oldJoin)));
    const bool done = ws.edit(target, [&](KorObject &object) {
        ObjectElements dropped;
        auto locker = writing();
        const ObjectElements *nodes = listValue(object, DataSourceProp::Nodes);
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
        dropped = std::exchange(*listValue(join, JoinProp::Conditions), conditions);
        return true;
    });
    // A designer showing the data source shows the rows of the new join at
    // once, as after a saved query.
    bool designed = false;
    if (done) {
        std::lock_guard locker(ws.designLock());
        designed = ws.openDesigns().count(target) > 0;
    }
    if (designed)
        ws.refresh(target);
    return done;
}

bool removeNodeJoin(Service &ws, void *dataSource, void *join)
{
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
    KorObject *target = ws.dataSource(dataSource);
    if (!target || nodeCount(ws, dataSource) == 0)
        return false;
    return ws.edit(target, [&](KorObject &object) {
        ObjectElements dropped;
        auto locker = writing();
        dropped = std::exchange(*listValue(object, DataSourceProp::Nodes), ObjectElements{});
        return true;
    });
}

std::uint32_t nodeCount(Service &ws, void *dataSource)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return 0;
    auto locker = reading();
    const ObjectElements *nodes = listValue(*target, DataSourceProp::Nodes);
    return nodes ? std::uint32_t(nodes->size()) : 0;
}

// ---- Fields -----------------------------------------------------------------------------------------------

void *chartField(Service &ws, void *dataSource, const std::string &fullDisplayName)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return nullptr;
    auto locker = reading();
    if (const ObjectElements *nodes = listValue(*target, DataSourceProp::Nodes)) {
        for (const auto &node : *nodes) {
            if (const ObjectElements *fields = listValue(*node, NodeProp::Fields)) {
                for (const auto &field : *fields) {
                    if (textValue(*field, FieldProp::DisplayName) == fullDisplayName)
                        return field.get();
                }
            }
        }
    }
    if (const ObjectElements *customs = listValue(*target, DataSourceProp::CustomFields)) {
        for (const auto &custom : *customs) {
            if (textValue(*custom, customFieldLayout(custom->type()).displayName) == fullDisplayName)
                return custom.get();
        }
    }
    return nullptr;
}

void *customField(Service &ws, void *dataSource, const std::string &uuid)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target || uuid.empty())
        return nullptr;
    auto locker = reading();
    if (const ObjectElements *customs = listValue(*target, DataSourceProp::CustomFields)) {
        for (const auto &custom : *customs) {
            if (textValue(*custom, customFieldLayout(custom->type()).uuid) == uuid)
                return custom.get();
        }
    }
    return nullptr;
}

void *addCustomField(Service &ws, void *dataSource, std::uint32_t type, const std::string &appending,
                     const std::vector<std::string> &depending)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target || !isCustomFieldType(type))
        return nullptr;
    DataSourceModel model;
    {
        auto locker = reading();
        model = modelOf(*target);
    }
    std::shared_ptr<KorObject> field = ObjectStore::create(type, target);
    std::string name;
    for (int number = 1;; ++number) {
        name = customKindName(type) + " " + std::to_string(number);
        if (!fieldNameTaken(model, name, std::string()))
            break;
    }
    const std::string appendingName = fullNameOf(model, appending);
    std::vector<std::string> references;
    for (const std::string &item : depending) {
        const std::string full = fullNameOf(model, item);
        if (!full.empty())
            references.push_back("[" + full + "]");
    }
    {
        auto locker = writing();
        const CustomFieldLayout layout = customFieldLayout(type);
        setTextValue(*field, layout.uuid, newIdentifier());
        setTextValue(*field, layout.displayName, name);
        setTextValue(*field, CustomProp::AppendAfter, appending);
        std::string joined;
        switch (type) {
        case ChartsDataSourceCustomConcatField:
            for (const std::string &reference : references)
                joined += reference;
            setTextValue(*field, ConcatProp::Body, joined);
            break;
        case ChartsDataSourceCustomCalculatedField:
            for (const std::string &reference : references)
                joined += (joined.empty() ? "" : " + ") + reference;
            setTextValue(*field, CalculatedProp::Body, joined);
            break;
        case ChartsDataSourceCustomMappedField:
            setTextValue(*field, MappedProp::SrcField, appendingName);
            setBoolValue(*field, MappedProp::CaseSensitive, true);
            break;
        case ChartsDataSourceCustomChangeTypeField:
            setTextValue(*field, ChangeTypeProp::SrcField, appendingName);
            setIntValue(*field, ChangeTypeProp::SrcFieldType, sourceFieldType(model, appendingName));
            setIntValue(*field, ChangeTypeProp::FieldType, 7);
            break;
        case ChartsDataSourceCustomSortedField:
            setTextValue(*field, SortedProp::SrcField, appendingName);
            break;
        default:
            break;
        }
    }
    holdFieldDataFormat(*field);
    fillFunctions(ws, field.get());
    ws.handOut(field.get(), WorkingCopyKind::CustomField, field, target, nullptr);
    return field.get();
}

// A sorted field's copy says why its source field, or the field it is
// ordered by, is not (or no longer) a field of the data source.
void noteSortedFieldErrors(const KorObject &dataSource, KorObject &copy)
{
    if (copy.type() != ChartsDataSourceCustomSortedField)
        return;
    DataSourceModel model;
    CustomFieldModel sorted;
    {
        auto locker = reading();
        model = modelOf(dataSource);
        sorted = customFieldModelOf(copy);
    }
    const auto why = [&model](const std::string &name) {
        CustomFieldModel probe;
        probe.type = ChartsDataSourceCustomSortedField;
        probe.source = name;
        std::string error;
        if (name.empty() || customFieldExpression(model, probe, error))
            return std::string();
        return error.empty() ? "\"" + name + "\" is not a field of the data source." : error;
    };
    const std::string sourceError = why(sorted.source);
    const std::string sortByError = why(sorted.sortByField);
    auto locker = writing();
    setTextValue(copy, SortedProp::SrcError, sourceError);
    setTextValue(copy, SortedProp::SortByError, sortByError);
}

void *editCustomField(Service &ws, void *dataSource, void *field)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target || !customField(ws, dataSource, [&] {
            auto locker = reading();
            KorObject *object = ObjectStore::instance().findLocked(field);
            return object ? textValue(*object, customFieldLayout(object->type()).uuid) : std::string();
        }()))
        return nullptr;
    std::optional<ObjectCopy> copy = forms::copyOf(field);
    if (!copy)
        return nullptr;
    std::shared_ptr<KorObject> made = forms::make(*copy, target);
    holdFieldDataFormat(*made);
    fillFunctions(ws, made.get());
    noteSortedFieldErrors(*target, *made);
    ws.handOut(made.get(), WorkingCopyKind::CustomField, made, target, static_cast<KorObject *>(field));
    return made.get();
}

bool updateCustomField(Service &ws, void *dataSource, void *copy)
{
    KorObject *target = ws.dataSource(dataSource);
    const std::optional<Service::WorkingCopy> open = ws.openCopy(copy, WorkingCopyKind::CustomField);
    if (!open) {
        ws.endCopy(copy, WorkingCopyKind::CustomField); // says why it is refused
        return false;
    }
    if (!target || open->dataSource != target)
        return false;
    std::string error;
    if (!checkCustomField(*target, *open->object, open->original, error)) {
        forms::showError("The custom field cannot be kept: " + error);
        return false; // the copy stays open for the editor
    }
    if (!ws.endCopy(copy, WorkingCopyKind::CustomField))
        return false;
    {
        // The editor's function list is not part of the field.
        ObjectElements dropped;
        auto locker = writing();
        if (ObjectElements *functions = listValue(*open->object, CalculatedProp::AvailableFunctions))
            dropped = std::exchange(*functions, ObjectElements{});
    }
    return ws.edit(target, [&](KorObject &object) {
        if (open->original) {
            const std::optional<ObjectCopy> content = forms::copyOf(open->object.get());
            if (!content || !forms::writeInto(open->original, *content))
                return false;
            holdFieldDataFormat(*open->original);
            return true;
        }
        auto locker = writing();
        ObjectElements *customs = listValue(object, DataSourceProp::CustomFields);
        const std::string after = textValue(*open->object, CustomProp::AppendAfter);
        auto at = std::find_if(customs->begin(), customs->end(), [&](const auto &item) {
            return textValue(*item, customFieldLayout(item->type()).uuid) == after;
        });
        customs->insert(at == customs->end() ? at : at + 1, open->object);
        return true;
    });
}

bool cancelCustomField(Service &ws, void *dataSource, void *copy)
{
    (void)dataSource;
    return ws.endCopy(copy, WorkingCopyKind::CustomField).has_value();
}

bool removeCustomField(Service &ws, void *dataSource, void *field)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target || !field)
        return false;
    return ws.edit(target, [&](KorObject &object) {
        ObjectElements dropped;
        auto locker = writing();
        takeOut(*listValue(object, DataSourceProp::CustomFields), [&](const auto &item) { return item.get() == field; },
                dropped);
        return !dropped.empty();
    });
}

void verifyCustomField(Service &ws, void *dataSource, void *copy)
{
    KorObject *target = ws.dataSource(dataSource);
    const std::optional<Service::WorkingCopy> open = ws.openCopy(copy, WorkingCopyKind::CustomField);
    if (!target || !open || open->dataSource != target)
        return;
    std::string error;
    const bool ok = checkCustomField(*target, *open->object, open->original, error);
    std::string preview;
    if (ok) {
        DataSourceModel model;
        CustomFieldModel edited;
        {
            auto locker = reading();
            model = modelWith(*target, open->object.get(), open->original);
            edited = customFieldModelOf(*open->object);
        }
        SourceLocation location;
        const bool located = sourceLocationOf(ws.serverNamed(target, sourceServerOf(model)), location, error, ws.askPassword());
        BuiltQuery query = buildQuery(model, Page{0, 1}, located ? *location.dialect : sql::sqliteDialect());
        SourceDatabase database;
        std::unique_ptr<resultset::ResultStore> rows;
        if (!query.ok)
            error = query.error;
        else if (located && database.open(location, error))
            rows = database.run(query.statement, error);
        if (rows) {
            for (int column = 0; column < rows->columnCount(); ++column) {
                if (rows->column(column).name == edited.name && rows->rowCount() > 0)
                    preview = rows->text(0, column, resultset::TextForm::Display);
            }
            error.clear();
        }
    }
    auto locker = writing();
    KorObject &field = *open->object;
    if (field.type() == ChartsDataSourceCustomConcatField) {
        setTextValue(field, ConcatProp::Preview, preview);
        setTextValue(field, ConcatProp::ErrorForPreview, error);
    } else if (field.type() == ChartsDataSourceCustomCalculatedField) {
        setTextValue(field, CalculatedProp::Preview, preview);
        setTextValue(field, CalculatedProp::ErrorForPreview, error);
    } else if (field.type() == ChartsDataSourceCustomChangeTypeField) {
        setTextListValue(field, ChangeTypeProp::Previews, ok ? std::vector<std::string>{preview} : std::vector<std::string>{});
    }
}

std::vector<std::string> customFieldValues(Service &ws, void *dataSource, void *field)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target || !field)
        return {};
    DataSourceModel model;
    std::string source;
    {
        auto locker = reading();
        KorObject *object = ObjectStore::instance().findLocked(field);
        if (!object || !isCustomFieldType(object->type()))
            return {};
        model = modelOf(*target);
        source = customFieldModelOf(*object).source;
    }
    if (source.empty())
        return {};
    // Without the criteria: every value the field can take.
    model.filters = model.sorts = model.projections = nullptr;
    std::string error;
    SourceLocation location;
    if (!sourceLocationOf(ws.serverNamed(target, sourceServerOf(model)), location, error, ws.askPassword()))
        return {};
    const sql::SqlDialect &dialect = *location.dialect;
    BuiltQuery query = buildQuery(model, std::nullopt, dialect);
    SourceDatabase database;
    if (!query.ok || !database.open(location, error))
        return {};
    SqlFragment distinct;
    distinct.text("SELECT DISTINCT ").text(dialect.quoteIdentifier(source)).text(" FROM (").append(query.statement)
        .text(") AS ").text(dialect.quoteIdentifier("v")).text(" ORDER BY 1").text(dialect.limitOffset("1000", "0"));
    std::unique_ptr<resultset::ResultStore> rows = database.run(distinct, error);
    std::vector<std::string> values;
    if (rows) {
        for (std::int32_t row = 0; row < rows->rowCount(); ++row) {
            if (!rows->isNull(row, 0))
                values.push_back(rows->text(row, 0, resultset::TextForm::Full));
        }
    }
    return values;
}

bool allFields(Service &ws, void *dataSource, void *current, std::uint32_t sortType, std::vector<void *> &fields)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return false;
    // --- GA: field wells ---
    // A column read from a file holds its name and type only: its table,
    // full name, identity and dataset type come from its node, as for a
    // column described from the server.
    {
        std::lock_guard edits(ws.editLock());
        auto locker = writing();
        if (const ObjectElements *nodes = listValue(*target, DataSourceProp::Nodes)) {
            for (const auto &node : *nodes) {
                const ObjectElements *columns = listValue(*node, NodeProp::Fields);
                const std::string nodeName = textValue(*node, NodeProp::DisplayName);
                const std::string nodeId = textValue(*node, NodeProp::DatasetUUID);
                const std::int32_t datasetType = datasetTypeOf(std::int32_t(intValue(*node, NodeProp::NodeType)));
                for (std::size_t i = 0; columns && i < columns->size(); ++i) {
                    KorObject &column = *(*columns)[i];
                    const std::string name = textValue(column, FieldProp::Name);
                    if (textValue(column, FieldProp::TableName).empty())
                        setTextValue(column, FieldProp::TableName, nodeName);
                    if (textValue(column, FieldProp::DisplayName).empty())
                        setTextValue(column, FieldProp::DisplayName, nodeName + "." + name);
                    if (textValue(column, FieldProp::FieldUUID).empty())
                        setTextValue(column, FieldProp::FieldUUID, nodeId + "/" + name);
                    if (intValue(column, FieldProp::DatasetType) == 0)
                        setIntValue(column, FieldProp::DatasetType, datasetType);
                }
            }
        }
    }
    // --- end GA: field wells ---
    std::vector<std::pair<std::string, void *>> named;
    {
        auto locker = reading();
        if (const ObjectElements *nodes = listValue(*target, DataSourceProp::Nodes)) {
            for (const auto &node : *nodes) {
                if (const ObjectElements *columns = listValue(*node, NodeProp::Fields)) {
                    for (const auto &column : *columns)
                        named.push_back({textValue(*column, FieldProp::DisplayName), column.get()});
                }
            }
        }
        if (const ObjectElements *customs = listValue(*target, DataSourceProp::CustomFields)) {
            for (const auto &custom : *customs) {
                if (custom.get() != current)
                    named.push_back({textValue(*custom, customFieldLayout(custom->type()).displayName), custom.get()});
            }
        }
    }
    if (sortType == ChartsFieldSortTypeAscending || sortType == ChartsFieldSortTypeDescending) {
        std::stable_sort(named.begin(), named.end(), [&](const auto &a, const auto &b) {
            return sortType == ChartsFieldSortTypeAscending ? a.first < b.first : a.first > b.first;
        });
    }
    for (const auto &item : named)
        fields.push_back(item.second);
    return true;
}

namespace {

// A text of a data source's field: a column keeps it under columnProperty,
// a custom field under the number its layout gives.
std::string fieldText(Service &ws, void *dataSource, void *field, std::int32_t columnProperty,
                      std::int32_t CustomFieldLayout::*customProperty)
{
    if (!ws.dataSource(dataSource) || !field)
        return {};
    auto locker = reading();
    KorObject *object = ObjectStore::instance().findLocked(field);
    if (!object)
        return {};
    if (object->type() == ChartsChartField)
        return textValue(*object, columnProperty);
    return isCustomFieldType(object->type()) ? textValue(*object, customFieldLayout(object->type()).*customProperty)
                                             : std::string();
}

} // namespace

std::string fieldFullName(Service &ws, void *dataSource, void *field)
{
    return fieldText(ws, dataSource, field, FieldProp::DisplayName, &CustomFieldLayout::displayName);
}

std::string fieldIdentifier(Service &ws, void *dataSource, void *field)
{
    return fieldText(ws, dataSource, field, FieldProp::FieldUUID, &CustomFieldLayout::uuid);
}

void fieldSortTypeChanged(Service &ws) { ws.post("ChartsFieldSortTypeChanged", ws.charts()); }

bool setFunctionStar(Service &ws, const std::string &function, bool star)
{
    const auto &functions = formulaFunctions();
    const bool known = std::any_of(functions.begin(), functions.end(), [&](const FormulaFunction &row) {
        return std::string(row.name) + row.parameters == function || function == row.name;
    });
    if (!known)
        return false;
    std::lock_guard locker(ws.extras().lock);
    auto &starred = ws.extras().starred;
    starred.erase(std::remove(starred.begin(), starred.end(), function), starred.end());
    if (star)
        starred.push_back(function);
    return true;
}

bool unstarAllFunctions(Service &ws)
{
    std::lock_guard locker(ws.extras().lock);
    ws.extras().starred.clear();
    return true;
}

// ---- Preview and criteria ----------------------------------------------------------------------------------

bool movePreview(Service &ws, void *dataSource, PageMove move)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return false;
    std::int64_t page = 1;
    std::int64_t limit = 1000;
    std::int64_t total = -1;
    {
        auto locker = reading();
        page = std::max<std::int64_t>(1, intValue(*target, DataSourceProp::PreviewPage));
        limit = rowsPerPage(*target);
        if (intValue(*target, DataSourceProp::LastUpdateTime) != 0)
            total = intValue(*target, DataSourceProp::TotalRows);
    }
    if (total < 0 && (move == PageMove::Last || move == PageMove::Next)) {
        DataSourceModel model;
        {
            auto locker = reading();
            model = modelOf(*target);
        }
        std::string error;
        SourceLocation location;
        SourceDatabase database;
        if (sourceLocationOf(ws.serverNamed(target, sourceServerOf(model)), location, error, ws.askPassword())) {
            BuiltQuery count = buildCount(model, *location.dialect);
            if (count.ok && database.open(location, error))
                total = database.number(count.statement, error).value_or(-1);
        }
    }
    const std::int64_t last = total < 0 ? page + 1 : std::max<std::int64_t>(1, (total + limit - 1) / limit);
    switch (move) {
    case PageMove::First: page = 1; break;
    case PageMove::Last: page = last; break;
    case PageMove::Next: page = std::min(page + 1, last); break;
    case PageMove::Previous: page = std::max<std::int64_t>(1, page - 1); break;
    }
    {
        auto locker = writing();
        setIntValue(*target, DataSourceProp::PreviewPage, page);
    }
    ws.refresh(target);
    return true;
}

std::int64_t previewPage(Service &ws, void *dataSource)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return 0;
    auto locker = reading();
    return std::max<std::int64_t>(1, intValue(*target, DataSourceProp::PreviewPage));
}

std::int64_t previewLimit(Service &ws, void *dataSource)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return 0;
    auto locker = reading();
    return rowsPerPage(*target);
}

bool previewUseLimit(Service &ws, void *dataSource)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return false;
    auto locker = reading();
    return boolValue(*target, DataSourceProp::PreviewUseLimit);
}

bool setPreviewPage(Service &ws, void *dataSource, std::int32_t page)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target || page < 1)
        return false;
    {
        auto locker = writing();
        setIntValue(*target, DataSourceProp::PreviewPage, page);
    }
    ws.refresh(target);
    return true;
}

bool setPreviewLimit(Service &ws, void *dataSource, bool useLimit, std::int32_t limit)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target || limit < 1)
        return false;
    {
        auto locker = writing();
        setBoolValue(*target, DataSourceProp::PreviewUseLimit, useLimit);
        setIntValue(*target, DataSourceProp::PreviewLimit, limit);
        setIntValue(*target, DataSourceProp::PreviewPage, 1);
    }
    ws.refresh(target);
    return true;
}

std::int64_t lastUpdateTime(Service &ws, void *dataSource)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return 0;
    auto locker = reading();
    return intValue(*target, DataSourceProp::LastUpdateTime);
}

void saveCriteria(Service &ws, void *dataSource, std::int32_t which)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return;
    void *list = nullptr;
    {
        auto locker = reading();
        list = handleValue(*target, which);
    }
    recordCriteriaSave(ws, target, list);
    ws.refresh(target);
}

void recordCriteriaSave(Service &ws, KorObject *target, void *list)
{
    std::optional<ObjectCopy> after = forms::copyOf(list);
    if (!after)
        return;
    Service::Extras &extras = ws.extras();
    std::optional<ObjectCopy> before;
    {
        std::lock_guard locker(extras.lock);
        const auto found = extras.savedCriteria.find(list);
        if (found != extras.savedCriteria.end())
            before = found->second;
        extras.savedCriteria[list] = *after;
    }
    if (!before) {
        before = *after;
        for (ObjectCopy::Property &property : before->properties)
            property.objects.clear();
    }
    if (objectText(*before) != objectText(*after)) {
        std::shared_ptr<KorObject> kept = target->shared_from_this();
        auto restore = [&ws, kept, list](const ObjectCopy &state) {
            forms::writeInto(list, state);
            std::lock_guard locker(ws.extras().lock);
            ws.extras().savedCriteria[list] = state;
        };
        ws.record(
            target, [restore, state = *before] { restore(state); }, [restore, state = *after] { restore(state); },
            "ChartsObjectNewContentUpdated");
    }
}

void embeddedEdit(Service &ws, void *dataSource, bool begin, bool edited)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return;
    {
        auto locker = writing();
        setBoolValue(*target, DataSourceProp::IsEditingEmbeddedForm, begin);
    }
    if (!begin && edited)
        ws.refresh(target);
}

} // namespace korlib::workspace::ops

// ---- The refresh ------------------------------------------------------------------------------------------------

namespace korlib::workspace {

void WorkspaceService::refresh(KorObject *dataSource)
{
    if (!this->dataSource(dataSource))
        return;
    const std::weak_ptr<WorkspaceService> weak = weak_from_this();
    // --- DB: node editors --- the data source is kept alive for the run: a
    // workspace closed while the query runs must not free it under the
    // writes that end the run.
    std::shared_ptr<KorObject> kept = dataSource->shared_from_this();
    detail::postDataWork([weak, dataSource, kept] {
        // --- end DB ---
        const std::shared_ptr<WorkspaceService> self = weak.lock();
        const std::shared_ptr<KorObject> objects = self ? self->keepObjects() : nullptr;
        if (!objects || !self->formService() || !self->dataSource(dataSource))
            return;
        DataSourceModel model;
        std::optional<Page> page;
        {
            std::shared_lock locker(ObjectStore::instance().lock());
            model = modelOf(*dataSource);
            if (boolValue(*dataSource, DataSourceProp::PreviewUseLimit)) {
                const std::int64_t limit = std::max<std::int64_t>(1, intValue(*dataSource, DataSourceProp::PreviewLimit));
                const std::int64_t number = std::max<std::int64_t>(1, intValue(*dataSource, DataSourceProp::PreviewPage));
                page = Page{(number - 1) * limit, limit};
            }
        }
        // --- DA: preview --- the designer shows its loading panel while a
        // refresh runs: byte 0 the refreshing flag, bytes 16-23 the preview.
        void *previewInfo = nullptr;
        {
            std::shared_lock locker(ObjectStore::instance().lock());
            previewInfo = handleValue(*dataSource, DataSourceProp::PreviewInfo);
        }
        const auto postRefreshing = [&](bool refreshing) {
            std::vector<unsigned char> status(24, 0);
            status[0] = refreshing ? 1 : 0;
            std::memcpy(status.data() + 16, &previewInfo, sizeof previewInfo);
            self->post("ChartsObjectRefreshingStatusChanged", dataSource, std::move(status));
        };
        postRefreshing(true);
        // --- DA: end ---
        self->post("ChartsDataSourceBeginOperation", dataSource);
        std::string error;
        void *server = self->serverNamed(dataSource, sourceServerOf(model));
        SourceLocation location;
        const bool located = sourceLocationOf(server, location, error, self->askPassword());
        const sql::SqlDialect &dialect = located ? *location.dialect : sql::sqliteDialect();
        BuiltQuery query = buildQuery(model, page, dialect);
        BuiltQuery count = buildCount(model, dialect);
        std::unique_ptr<resultset::ResultStore> rows;
        std::optional<std::int64_t> total;
        bool unreachable = false;
        if (!query.ok) {
            error = query.error;
        } else {
            if (located) {
                self->callConnecting(Routine::BeginConnecting, dataSource, server);
                SourceDatabase database;
                const bool connected = database.open(location, error);
                self->callConnecting(Routine::EndConnecting, dataSource, server, connected);
                unreachable = !connected;
                if (connected) {
                    rows = database.run(query.statement, error);
                    if (rows && count.ok)
                        total = database.number(count.statement, error);
                }
            }
        }
        void *dataset = nullptr;
        {
            std::unique_lock locker(ObjectStore::instance().lock());
            if (rows) {
                setIntValue(*dataSource, DataSourceProp::LastUpdateTime, nowSeconds());
                setTextValue(*dataSource, DataSourceProp::RefreshErrorMsg, std::string());
                setIntValue(*dataSource, DataSourceProp::FetchedRows, rows->rowCount());
                setIntValue(*dataSource, DataSourceProp::TotalRows, total.value_or(rows->rowCount()));
            } else {
                setTextValue(*dataSource, DataSourceProp::RefreshErrorMsg,
                             error.empty() ? std::string("The data could not be read.") : error);
            }
        }
        if (rows) {
            dataset = resultset::registerDataset(std::shared_ptr<resultset::ResultStore>(std::move(rows)));
            self->keepDataset(dataSource, dataset);
        }
        std::vector<unsigned char> record(16, 0);
        std::memcpy(record.data(), &dataset, sizeof dataset);
        self->post("ChartsDataSourceEndOperation", dataSource, std::move(record));
        postRefreshing(false); // --- DA: preview ---
        // A source that could not be reached blocks the designer's content
        // and is worth another try once it is back: the designer's error
        // overlay offers it; a read that worked takes the overlay (and a bar
        // of an earlier answer) away.
        if (unreachable) {
            ResponseRequest request;
            request.type = ResponseErrorOverlay;
            request.chartObject = dataSource;
            request.message = error.empty() ? std::string("The data source could not connect to its source.") : error;
            request.actions.push_back({"Retry", [weak, dataSource](bool) {
                                           if (const std::shared_ptr<WorkspaceService> again = weak.lock())
                                               again->refresh(dataSource);
                                       }});
            requireResponse(*self, std::move(request));
        } else if (dataset) {
            completeResponse(*self, dataSource, CompletedOverlay | CompletedNotificationBar);
        }
    });
}

} // namespace korlib::workspace
