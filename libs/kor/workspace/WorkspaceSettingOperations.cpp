// Data-structure settings: how the documents of a collection become the
// columns of a join-tree node. A working copy is prepared for a collection
// of the source tree or for a node, recomputed from a sample of the
// collection's documents whenever the editor asks, and either stored in a
// node (added or updated) or dismissed. Tables and views of SQL databases
// have fixed columns and get no setting.
#include "WorkspaceOperations.h"

#include "DocumentFilter.h"
#include "DocumentStructure.h"
#include "SourceDatabase.h"
#include "SqliteQuery.h"
#include "WorkspaceKinds.h"
#include "filters/FilterKinds.h"
#include "forms/FormMessages.h"
#include "forms/ObjectCopy.h"
#include "resultset/Datasets.h"
#include "resultset/FieldTypes.h"
#include "store/ObjectKinds.h"
#include "tree/CatalogueSync.h"
#include "tree/MongoTree.h"
#include "tree/Sessions.h"
#include "tree/TreeKinds.h"

#include <algorithm>

namespace korlib::workspace {

using namespace libkorInterface;
using Service = WorkspaceService;

// ---- Settings as plain values ---------------------------------------------------------------------------

StructureChoices structureChoicesOf(const KorObject &setting)
{
    // Reads the setting without taking a lock, so the caller has to hold the store's lock; the
    // callers here take the reading lock first. A setting with empty lists gives empty choices,
    // which is how a collection starts.
    StructureChoices choices;
    choices.removed = textListValue(setting, SettingProp::RemovedFields);
    // The filter list is passed on as a bare pointer that the setting still owns. It is good while
    // the setting holds that list, so holdFilters copies the conditions instead of keeping the
    // pointer.
    if (const ObjectElements *held = listValue(setting, SettingProp::HeldFilters); held && !held->empty())
        choices.filters = held->front().get();
    if (const ObjectElements *fields = listValue(setting, SettingProp::Fields)) {
        for (const auto &object : *fields) {
            StructureField field;
            field.path = textValue(*object, SettingFieldProp::FieldName);
            field.enabled = boolValue(*object, SettingFieldProp::Enabled);
            field.added = boolValue(*object, SettingFieldProp::Added);
            // This value stands when the field has no action setting, as in the settings stored in
            // a node; storedSetting writes its fields without them.
            field.action = std::uint32_t(intValue(*object, SettingFieldProp::Action));
            // The editor writes the action into the field's action setting.
            if (const ObjectElements *held = listValue(*object, SettingFieldProp::HeldActionSetting);
                held && !held->empty())
                field.action = std::uint32_t(intValue(*held->front(), SettingActionProp::ActionType));
            // A number outside the known actions becomes the none action, so later code does not
            // meet a value it has no case for.
            if (field.action >= TCMChartsDataStructureFieldActionTypeCount)
                field.action = ChartsDataStructureFieldActionTypeNone;
            field.originalType = std::uint32_t(intValue(*object, SettingFieldProp::OriginalFieldValueType));
            field.valueType = std::uint32_t(intValue(*object, SettingFieldProp::FieldValueType));
            // hasColumn and declaredType are not stored in the field object. They are worked out
            // again from the value type, so a changed FieldValueType changes the column with it. A
            // type without a column gets an empty declared type.
            field.hasColumn = hasColumnOfValue(field.valueType);
            field.declaredType = field.hasColumn ? declaredTypeOfValue(field.valueType) : "";
            choices.fields.push_back(std::move(field));
        }
    }
    return choices;
}

namespace {

// Upper limit on the documents read for one sample. Fields and suggested values are drawn from
// this sample, so a field found solely in later documents does not show up.
constexpr std::uint64_t SampleDocuments = 1000;

// Fills setting's field list from fields (each with an action setting
// object when withActions), objects made without the store's lock.
void putFields(KorObject &setting, const std::vector<StructureField> &fields, bool withActions)
{
    // Works in two passes: the objects are created first, then filled and put in place under one
    // writing lock. made[i], and actions[i] when there are actions, belong to fields[i], so both
    // passes must run in the same order.
    std::vector<std::shared_ptr<KorObject>> made;
    std::vector<std::shared_ptr<KorObject>> actions;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        made.push_back(ObjectStore::create(ChartsDataStructureField, &setting));
        if (withActions)
            actions.push_back(ObjectStore::create(ChartsDataStructureFieldActionSetting, made.back().get()));
    }
    // The fields replaced go after the lock: a destructor takes it.
    ObjectElements replaced;
    // Declared after replaced on purpose: locals are destroyed in reverse order, so the lock is
    // released before the old fields are destroyed. Swapping the two declarations would run those
    // destructors under the lock.
    auto locker = writing();
    // Collects the paths of fields that have a column, in field order. With a column for a and c
    // but none for b, OriginalFieldNames becomes a, c while the field list keeps a, b and c.
    std::vector<std::string> columns;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const StructureField &field = fields[i];
        KorObject &object = *made[i];
        setTextValue(object, SettingFieldProp::FieldName, field.path);
        setBoolValue(object, SettingFieldProp::Enabled, field.enabled);
        setBoolValue(object, SettingFieldProp::Added, field.added);
        setIntValue(object, SettingFieldProp::Action, field.action);
        setIntValue(object, SettingFieldProp::OriginalFieldValueType, field.originalType);
        setIntValue(object, SettingFieldProp::FieldValueType, field.valueType);
        setIntValue(object, SettingFieldProp::ChartsFieldType, chartsFieldTypeOf(field.declaredType));
        if (withActions) {
            // The action is written to the field and to its action setting alike.
            // structureChoicesOf prefers the latter, so the two must start out equal or the next
            // read would change the action.
            setIntValue(*actions[i], SettingActionProp::ActionType, field.action);
            // The held list keeps the action setting alive; the handle set next is just a pointer
            // to the same object.
            listValue(object, SettingFieldProp::HeldActionSetting)->push_back(actions[i]);
            setHandleValue(object, SettingFieldProp::ActionSetting, actions[i].get());
        }
        if (field.hasColumn)
            columns.push_back(field.path);
    }
    // The swap moves the old fields into replaced and leaves the setting's list empty before the
    // new ones are assigned. Assigning directly would destroy the old fields while the lock is
    // held.
    listValue(setting, SettingProp::Fields)->swap(replaced);
    *listValue(setting, SettingProp::Fields) = made;
    setTextListValue(setting, SettingProp::OriginalFieldNames, columns);
}

// A result of the flattened rows: one column per field that has one.
std::shared_ptr<resultset::ResultStore> previewStore(const FlatTable &table)
{
    using namespace resultset;
    std::vector<ResultColumn> columns;
    for (const StructureField &field : table.fields) {
        if (!field.hasColumn)
            continue;
        ResultColumn column;
        column.name = column.displayName = field.path;
        column.declaredType = field.declaredType;
        // Declared types other than INTEGER and REAL are shown as text.
        column.fieldType = field.declaredType == "INTEGER" ? FieldType::Int64
                           : field.declaredType == "REAL"  ? FieldType::Double
                                                           : FieldType::String;
        columns.push_back(std::move(column));
    }
    auto store = std::make_shared<ResultStore>(std::move(columns), ccMONGODB);
    store->reserveRows(table.rows.size());
    // cells and texts are reused from row to row. texts holds the strings that text cells are made
    // from and keeps them alive until appendRow has taken the row.
    std::vector<CellView> cells;
    std::vector<std::string> texts;
    for (const auto &row : table.rows) {
        // Cells start as null, so a null value can simply be skipped below. texts gets its full
        // size here as well, so no string moves while a cell may refer to it.
        cells.assign(row.size(), CellView::null());
        texts.assign(row.size(), std::string());
        for (std::size_t i = 0; i < row.size(); ++i) {
            const drivers::DocumentValue &value = row[i];
            // Cell i of a row belongs to column i of the store, which left out the fields without
            // a column. The rows must therefore hold cells for the fields with a column, in the
            // same order.
            const TCMDatasetFieldType type = store->column(int(i)).fieldType;
            using Kind = drivers::DocumentValue::Kind;
            if (value.kind == Kind::Null)
                continue;
            // The value's own kind decides along with the column type, since documents may
            // disagree about a field. An integer 3 in a Double column becomes 3.0, while 2.5 in an
            // Int64 column is kept as text instead of being cut to 2.
            if (type == FieldType::Int64 && value.kind == Kind::Integer)
                cells[i] = CellView::ofInteger(value.integer);
            else if (type == FieldType::Double && (value.kind == Kind::Double || value.kind == Kind::Integer))
                cells[i] = CellView::ofFloat(value.kind == Kind::Double ? value.number : double(value.integer));
            else {
                texts[i] = documentCellText(value);
                cells[i] = CellView::ofText(texts[i]);
            }
        }
        store->appendRow(cells);
    }
    return store;
}

// Gives setting a filter list of its own, with the conditions of the list
// behind from (nil for none). Called without the store's lock.
void holdFilters(KorObject &setting, const void *from)
{
    filters::ensureKinds();
    std::shared_ptr<KorObject> list;
    // With a nil from, or when no copy can be made, list stays nil and an empty filter list is
    // created below. A copy that turns out to be of another kind is replaced the same way.
    if (const std::optional<forms::ObjectCopy> copy = from ? forms::copyOf(from) : std::nullopt)
        list = forms::make(*copy, &setting);
    if (!list || list->type() != Filters)
        list = ObjectStore::create(Filters, &setting);
    // A list replaced goes after the lock: a destructor takes it.
    ObjectElements replaced;
    auto locker = writing();
    // The swap empties the held list before the push, so the setting ends up with exactly one
    // filter list, the front one that structureChoicesOf reads.
    listValue(setting, SettingProp::HeldFilters)->swap(replaced);
    listValue(setting, SettingProp::HeldFilters)->push_back(list);
    setHandleValue(setting, SettingProp::Filters, list.get());
}

KorObject *workingSetting(Service &ws, void *setting)
{
    // Gives nil for a handle that is not an open setting copy. The pointer returned carries no
    // ownership, so the copy has to stay open while a caller works with it.
    const std::optional<Service::WorkingCopy> copy = ws.openCopy(setting, WorkingCopyKind::Setting);
    return copy ? copy->object.get() : nullptr;
}

bool isDocumentServer(void *server)
{
    // A nil or unknown server counts as not being a document server, and the prepare functions
    // then hand out no setting.
    auto locker = reading();
    const KorObject *object = server ? ObjectStore::instance().findLocked(server) : nullptr;
    return object && kinds::isServer(object->type()) &&
           dbtree::connTypeOfServerType(object->type()) == ccMONGODB;
}

// The collection or view of that name in a listed database; nil when the
// database does not list it.
void *listedCollection(void *database, const std::string &collection)
{
    auto locker = reading();
    const KorObject *schema = database ? ObjectStore::instance().findLocked(database) : nullptr;
    if (!schema || !kinds::isSchema(schema->type()))
        return nullptr;
    // Tables are searched before views, so a collection wins over a view of the same name.
    for (const std::int32_t list : {dbtree::MongoProp::SchemaTables, dbtree::MongoProp::SchemaViews})
        if (const ObjectElements *items = listValue(*schema, list))
            for (const auto &item : *items)
                if (textValue(*item, 0) == collection)
                    return item.get();
    return nullptr;
}

// What an edited node's setting is held by: the collection itself, as when
// the collection is dropped from the source tree, so that the setting knows
// its database; the database's collections are listed first when they have
// not been yet. The server while neither can be found.
void *settingHolderOf(const void *context, void *server, const std::string &database, const std::string &collection)
{
    // Getting the server itself back means there is no database object to search, so the server
    // becomes the holder.
    void *schema = ops::listedDatabaseHolder(context, server, database);
    if (schema == server)
        return server;
    // Looking before syncing saves a catalogue read when the collection is already listed.
    if (void *listed = listedCollection(schema, collection))
        return listed;
    if (!dbtree::syncSchema(context, schema))
        return server;
    // The second look is needed because the sync may just have added the collection. A name still
    // absent, such as that of a dropped collection, falls back to the server.
    void *listed = listedCollection(schema, collection);
    return listed ? listed : server;
}

// A new working copy for a collection of database on server.
void *handOutSetting(Service &ws, KorObject *dataSource, KorObject *original, void *holder, void *server,
                     const std::string &database, const std::string &collection, const StructureChoices &choices)
{
    // Created without a parent, since a working copy belongs to no node yet. storedSetting later
    // builds a separate object for the node.
    std::shared_ptr<KorObject> setting = ObjectStore::create(ChartsDataStructureSetting, nullptr);
    // putFields and holdFilters take the writing lock themselves, so both run before the block
    // below takes it.
    putFields(*setting, choices.fields, true);
    holdFilters(*setting, choices.filters);
    {
        auto locker = writing();
        setHandleValue(*setting, SettingProp::Holder, holder);
        setHandleValue(*setting, SettingProp::Server, server);
        setTextValue(*setting, SettingProp::TableName, collection);
        setTextValue(*setting, SettingProp::Database, database);
        setTextListValue(*setting, SettingProp::RemovedFields, choices.removed);
        // Only the setting of an edited node carries a node UUID; one prepared from the source
        // tree has no original.
        if (original)
            setTextValue(*setting, SettingProp::NodeUUID, textValue(*original, NodeProp::DatasetUUID));
    }
    // The handle is the object's own address, and it is what later calls pass to workingSetting to
    // find the copy again.
    void *handle = setting.get();
    ws.handOut(handle, WorkingCopyKind::Setting, setting, dataSource, original);
    return handle;
}

// Puts preview in place; the one shown until now stays readable until the
// next one comes, since the window may still show it. A nil preview lets
// both go.
void replacePreview(KorObject &setting, void *preview)
{
    // Keeps up to two previews, the current one and the one before it. After A, B and C are put in
    // place in turn, C is current, B is still readable and A has been released; a nil preview then
    // releases B and C.
    std::vector<void *> released;
    {
        auto locker = writing();
        void *shown = handleValue(setting, SettingProp::PreviewDataset);
        released.push_back(handleValue(setting, SettingProp::ShownPreview));
        if (preview)
            setHandleValue(setting, SettingProp::ShownPreview, shown);
        else
            released.push_back(shown);
        setHandleValue(setting, SettingProp::PreviewDataset, preview);
    }
    // Datasets are released once the lock is gone, and the empty slots of the first calls are
    // skipped.
    for (void *old : released) {
        if (old)
            resultset::releaseDataset(old);
    }
}

} // namespace

namespace ops {

bool prepareSettingWithObject(Service &ws, void *dataSource, void *object, void **setting)
{
    // Cleared before any check, so the caller finds nil after a failure and also after a true
    // result that stands for fixed columns. True alone does not mean that a setting was made.
    if (setting)
        *setting = nullptr;
    KorObject *target = ws.dataSource(dataSource);
    if (!target || !ObjectStore::instance().find(object))
        return false;
    void *server = dbtree::serverOf(object);
    if (!isDocumentServer(server))
        return true; // fixed columns: no setting
    std::string database, collection;
    {
        // The object is looked up again because the lock was not held since the first check, and
        // it may have gone in between.
        auto locker = reading();
        const KorObject *base = ObjectStore::instance().findLocked(object);
        if (!base)
            return false;
        collection = textValue(*base, 0);
        const KorObject *schema = base->parent();
        database = schema && kinds::isSchema(schema->type()) ? textValue(*schema, 0) : std::string();
    }
    // The empty choices give a setting without fields or filters; updateSetting fills in the
    // fields from a sample.
    void *made = handOutSetting(ws, target, nullptr, object, server, database, collection, {});
    if (setting)
        *setting = made;
    return true;
}

bool prepareSettingWithNode(Service &ws, void *dataSource, void *node, void **setting)
{
    if (setting)
        *setting = nullptr;
    KorObject *target = ws.dataSource(dataSource);
    if (!target || !node)
        return false;
    KorObject *found = nullptr;
    std::string serverName, database, collection;
    StructureChoices choices;
    {
        auto locker = reading();
        found = nodeOf(*target, node);
        if (!found)
            return false;
        serverName = textValue(*found, NodeProp::ServerName);
        database = textValue(*found, NodeProp::SchemaName);
        collection = textValue(*found, NodeProp::ObjectName);
        // A node without a stored setting leaves choices empty and is treated like a collection
        // opened for the first time.
        if (const ObjectElements *held = listValue(*found, NodeProp::Setting); held && !held->empty())
            choices = structureChoicesOf(*held->front());
    }
    void *server = ws.serverNamed(target, serverName);
    if (!isDocumentServer(server))
        return true; // a node of fixed columns
    // Runs outside the lock, because finding the holder may list the database's collections and
    // takes locks of its own.
    void *holder = settingHolderOf(ws.context(), server, database, collection);
    // The node's filters are copied into the new setting, so editing the working copy leaves the
    // node as it was until the result is stored.
    void *made = handOutSetting(ws, target, found, holder, server, database, collection, choices);
    if (setting)
        *setting = made;
    return true;
}

namespace {

// The choices of a setting and a sample of its collection's documents.
struct SettingSample {
    StructureChoices choices;
    std::string collection;
    std::vector<drivers::DocumentValue> documents;
    std::string error;
};

bool readSample(Service &ws, KorObject &setting, SettingSample &sample)
{
    void *server = nullptr;
    std::string database;
    {
        // The choices and the address of the collection are taken under a short lock. The fetch
        // comes after it, so a slow server does not block writers to the store.
        auto locker = reading();
        sample.choices = structureChoicesOf(setting);
        server = handleValue(setting, SettingProp::Server);
        database = textValue(setting, SettingProp::Database);
        sample.collection = textValue(setting, SettingProp::TableName);
    }
    return fetchDocuments(server, database, sample.collection, SampleDocuments, sample.documents, sample.error,
                          ws.askPassword());
}

} // namespace

bool updateSetting(Service &ws, void *setting)
{
    KorObject *object = workingSetting(ws, setting);
    if (!object)
        return false;
    SettingSample sample;
    const bool read = readSample(ws, *object, sample);
    const StructureChoices &choices = sample.choices;
    const std::vector<drivers::DocumentValue> &documents = sample.documents;
    const std::string &collection = sample.collection;
    const std::string &error = sample.error;
    // A failed read is reported but does not end the update: the fields are rewritten from the
    // user's choices and a new preview still replaces the old one.
    if (!read)
        forms::showError("The documents of \"%s\" could not be read: %s", {collection, error});
    FlatTable table = flattenDocuments(documents, choices);
    // Filtering removes rows after the fields have been worked out, so a strict filter does not
    // make fields disappear.
    if (std::string filterError; !keepFilteredRows(table, choices.filters, filterError)) {
        forms::showError("The filter of \"%s\" could not be applied: %s", {collection, filterError});
        // The preview is left without rows, since showing unfiltered ones would suggest that the
        // filter had matched them.
        table.rows.clear();
    }
    // A failed read keeps the fields the user chose.
    putFields(*object, read ? table.fields : choices.fields, true);
    // The registered dataset now belongs to the setting, and replacePreview releases it when later
    // previews push it out or the copy ends.
    replacePreview(*object, resultset::registerDataset(previewStore(table)));
    // Tells whether the documents were read. A filter that could not be applied has been reported
    // but still gives true.
    return read;
}

std::vector<std::string> settingFieldValues(Service &ws, void *setting, const std::string &fieldName)
{
    std::vector<std::string> values;
    KorObject *object = workingSetting(ws, setting);
    SettingSample sample;
    // A value list is a suggestion: an unreadable collection offers none.
    if (!object || fieldName.empty() || !readSample(ws, *object, sample))
        return values;
    // The filters are left out here, so the suggestions include values from documents that the
    // current filter would hide.
    const FlatTable table = flattenDocuments(sample.documents, sample.choices);
    // Counts the fields with a column, because rows have no cell for the others. With name
    // (column), address (none) and address.city (column), address.city is the third field but cell
    // 1.
    std::size_t column = 0;
    bool found = false;
    for (const StructureField &field : table.fields) {
        if (!field.hasColumn)
            continue;
        if (field.path == fieldName) {
            found = true;
            break;
        }
        ++column;
    }
    if (!found)
        return values;
    for (const auto &row : table.rows)
        if (column < row.size() && row[column].kind != drivers::DocumentValue::Kind::Null)
            values.push_back(documentCellText(row[column]));
    // std::unique drops neighbouring duplicates alone, so the sort must come first: b, a, b
    // becomes a, b. The order is that of text, which puts 10 before 9.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

bool editSettingField(Service &ws, void *dataSource, void *setting, const std::string &fieldName, bool add)
{
    if (!ws.dataSource(dataSource))
        return false;
    KorObject *object = workingSetting(ws, setting);
    if (!object) {
        forms::showError("The data-structure setting is not open: it was never handed out, or it has been confirmed "
                         "or cancelled already.");
        return false;
    }
    std::string error;
    // The path is checked when adding; a removal just has to match a field already in the list.
    if (add && !isValidFieldPath(fieldName, error)) {
        forms::showError(error);
        return false;
    }
    StructureChoices choices;
    {
        auto locker = reading();
        choices = structureChoicesOf(*object);
    }
    const auto named = std::find_if(choices.fields.begin(), choices.fields.end(),
                                    [&](const StructureField &field) { return field.path == fieldName; });
    if (add) {
        if (named != choices.fields.end())
            return false;
        // A field taken out earlier is still on the removed list, and adding it again has to clear
        // that entry or the two lists would contradict each other.
        std::erase(choices.removed, fieldName);
        StructureField field;
        field.path = fieldName;
        // Marks the field as the user's own, which later decides whether removing it must be
        // remembered.
        field.added = true;
        choices.fields.push_back(field);
    } else {
        if (named == choices.fields.end())
            return false;
        // A field found in the documents would come back with the next
        // sample: it is remembered as taken out.
        if (!named->added)
            choices.removed.push_back(fieldName);
        // Comes last in this branch because named points into the vector and its added flag is
        // read above.
        choices.fields.erase(named);
    }
    // Must come before the lock below, since putFields creates objects and takes the writing lock
    // itself.
    putFields(*object, choices.fields, true);
    auto locker = writing();
    setTextListValue(*object, SettingProp::RemovedFields, choices.removed);
    return true;
}

bool endSetting(Service &ws, void *setting, bool keep)
{
    // Ends the copy whether or not it is kept. The returned copy still holds the object, so its
    // previews can be released next. A setting to be kept has to go through storedSetting first,
    // which needs the copy to be open.
    std::optional<Service::WorkingCopy> copy = ws.endCopy(setting, WorkingCopyKind::Setting);
    if (copy && copy->object)
        replacePreview(*copy->object, nullptr);
    // True only for a copy that was open and is to be kept; a cancelled or unknown setting gives
    // false.
    return copy.has_value() && keep;
}

std::shared_ptr<KorObject> storedSetting(Service &ws, void *setting, KorObject *node)
{
    KorObject *object = workingSetting(ws, setting);
    if (!object)
        return nullptr;
    StructureChoices choices;
    std::string database, collection;
    std::vector<std::string> removed;
    {
        auto locker = reading();
        choices = structureChoicesOf(*object);
        database = textValue(*object, SettingProp::Database);
        collection = textValue(*object, SettingProp::TableName);
    }
    // A fresh object is built under the node instead of handing over the working copy. The
    // previews, holder and server handles stay behind, and prepareSettingWithNode finds the server
    // and holder again from the node's names.
    std::shared_ptr<KorObject> stored = ObjectStore::create(ChartsDataStructureSetting, node);
    // Written without action settings: the action goes into the field itself, where
    // structureChoicesOf finds it when the node is next edited.
    putFields(*stored, choices.fields, false);
    holdFilters(*stored, choices.filters);
    auto locker = writing();
    setTextValue(*stored, SettingProp::TableName, collection);
    setTextValue(*stored, SettingProp::Database, database);
    setTextListValue(*stored, SettingProp::RemovedFields, choices.removed);
    return stored;
}

} // namespace ops

} // namespace korlib::workspace
