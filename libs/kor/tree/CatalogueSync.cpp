#include "CatalogueSync.h"

#include "Sessions.h"
#include "drivers/SqliteStatements.h"
#include "TreeKinds.h"
#include "TreeObjects.h"
#include "store/ObjectKinds.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

namespace korlib::dbtree {

using namespace libkorInterface;
using drivers::Status;

namespace {

template <class Info> std::vector<std::string> namesOf(const std::vector<Info> &items)
{
    std::vector<std::string> names;
    for (const Info &item : items)
        names.push_back(item.name);
    return names;
}

std::string join(const std::vector<std::string> &items, const char *separator)
{
    std::string joined;
    for (const std::string &item : items)
        joined += (joined.empty() ? "" : separator) + item;
    return joined;
}

bool containsWord(std::string text, const std::string &word)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text.find(word) != std::string::npos;
}

// A foreign key has no name in SQLite; it is known by its columns and the
// table they point to.
std::string foreignKeyName(const drivers::ForeignKeyInfo &key)
{
    return join(key.columns, ", ") + " -> " + key.referencedTable;
}

std::string indexColumnName(const drivers::IndexColumn &column)
{
    return column.name.empty() ? std::string("<expression>") : column.name;
}

void setNames(KorObject &object, const std::string &name)
{
    setText(object, 0, name);
    setText(object, 1, name);
    setText(object, 2, name);
}

std::int32_t fire(const std::string &sql)
{
    if (containsWord(sql, "INSTEAD OF"))
        return 3;
    if (containsWord(sql, "BEFORE"))
        return 1;
    if (containsWord(sql, "AFTER"))
        return 2;
    return 2; // SQLite's default
}

// The event of a trigger: the first of the three words after its name.
std::int32_t event(const std::string &sql)
{
    std::string upper = sql;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    const std::size_t on = upper.find(" ON ");
    const std::string head = upper.substr(0, on);
    struct Word {
        const char *text;
        std::int32_t value;
    };
    std::size_t best = std::string::npos;
    std::int32_t value = 0;
    for (const Word word : {Word{"DELETE", 1}, Word{"INSERT", 2}, Word{"UPDATE", 3}}) {
        const std::size_t at = head.rfind(word.text);
        if (at != std::string::npos && (best == std::string::npos || at > best)) {
            best = at;
            value = word.value;
        }
    }
    return value;
}

struct IndexPlan {
    Matched fields;
};

struct TablePlan {
    Matched fields;
    Matched primaryKey; // one object when the table has a primary key
    Matched indexes;
    std::vector<IndexPlan> indexFields;
    Matched foreignKeys;
    Matched triggers;
};

struct ViewPlan {
    Matched fields;
    Matched triggers;
};

// The kind of a column's default by its SQL text: none, NULL, an empty
// string, or anything else (a number, a quoted text, an expression).
TCMFieldDefaultEnum defaultKind(const std::optional<std::string> &text)
{
    if (!text)
        return FieldDefaultNone;
    std::string upper = *text;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (upper == "NULL")
        return FieldDefaultNull;
    if (upper == "''" || upper == "\"\"")
        return FieldDefaultEmpty;
    return FieldDefaultOthers;
}

// expressions: the generated columns' expressions of the table's
// statement, by column name.
void fillField(KorObject &field, const drivers::FieldInfo &info, const std::map<std::string, std::string> &expressions)
{
    setNames(field, info.name);
    setText(field, FieldProp::Type, info.declaredType);
    setInt(field, FieldProp::IsNullable, info.notNull ? SQLiteTriStateBoolNo : SQLiteTriStateBoolYes);
    setText(field, FieldProp::DefaultValue, info.defaultValue.value_or(std::string()));
    setInt(field, FieldProp::DefaultValueType, defaultKind(info.defaultValue));
    setInt(field, FieldProp::GeneratedType,
           info.generated == drivers::GeneratedKind::Virtual  ? FieldGeneratedTypeVirtual_SQLITE
           : info.generated == drivers::GeneratedKind::Stored ? FieldGeneratedTypeStored_SQLITE
                                                               : FieldGeneratedTypeNone_SQLITE);
    const auto expression = expressions.find(info.name);
    setText(field, FieldProp::GeneratedAlwaysAsValue,
            info.generated != drivers::GeneratedKind::None && expression != expressions.end() ? expression->second
                                                                                               : std::string());
    setInt(field, FieldProp::PrimaryKeyPosition, info.primaryKeyPosition);
    setBool(field, FieldProp::IsHidden, info.hidden);
}

// The primary key's field names in key order; empty for a table without one.
std::vector<std::string> primaryKeyFields(const drivers::TableInfo &info)
{
    std::vector<const drivers::FieldInfo *> parts;
    for (const drivers::FieldInfo &field : info.fields) {
        if (field.primaryKeyPosition > 0)
            parts.push_back(&field);
    }
    std::sort(parts.begin(), parts.end(),
              [](const auto *a, const auto *b) { return a->primaryKeyPosition < b->primaryKeyPosition; });
    std::vector<std::string> names;
    for (const drivers::FieldInfo *field : parts)
        names.push_back(field->name);
    return names;
}

void fillTrigger(KorObject &trigger, const drivers::TriggerInfo &info, std::int32_t ownerType)
{
    setNames(trigger, info.name);
    setInt(trigger, TriggerProp::TriggerType, ownerType);
    setText(trigger, TriggerProp::ObjectName, info.table);
    setInt(trigger, TriggerProp::Fire, fire(info.sql));
    setInt(trigger, TriggerProp::Event, event(info.sql));
    setText(trigger, TriggerProp::Definition, info.sql);
    setBool(trigger, TriggerProp::IsForEachRow, true);
}

void replaceList(KorObject &owner, std::int32_t property, const ObjectElements &elements)
{
    if (ObjectElements *list = listOf(owner, property))
        *list = elements;
}

void collectLeft(const Matched &matched, ObjectElements &garbage)
{
    garbage.insert(garbage.end(), matched.left.begin(), matched.left.end());
}

} // namespace

Status syncServer(const void *context, void *server)
{
    ensureKinds();
    std::vector<drivers::SchemaInfo> schemas;
    Status status = withConnection(server, [&](drivers::DriverConnection &connection) {
        return connection.listSchemas(schemas);
    });
    if (!status)
        return status;
    KorObject *owner = liveObject(server);
    if (!owner)
        return Status::failure("The connection no longer exists.");
    ChangeScope scope(server);
    Matched matched = matchByName(*owner, ServerProp::Children, Schema_SQLITE, namesOf(schemas));
    commit(context, [&](ObjectElements &garbage) {
        for (std::size_t i = 0; i < schemas.size(); ++i) {
            KorObject &schema = *matched.elements[i];
            setNames(schema, schemas[i].name);
            setBool(schema, SchemaProp::IsMainDatabase, schemas[i].name == "main");
            setText(schema, SchemaProp::FilePath, schemas[i].file);
        }
        replaceList(*owner, ServerProp::Children, matched.elements);
        collectLeft(matched, garbage);
    });
    return Status::success();
}

Status syncSchema(const void *context, void *schemaHandle)
{
    ensureKinds();
    KorObject *schema = liveObject(schemaHandle);
    if (!schema || !kinds::isSchema(schema->type()))
        return Status::failure("This object is not a schema.");
    void *server = serverOf(schemaHandle);
    std::string schemaName;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        schemaName = textOf(*schema, SchemaProp::Name);
    }
    drivers::SchemaContents contents;
    Status status = withConnection(server, [&](drivers::DriverConnection &connection) {
        return connection.listSchema(schemaName, contents);
    });
    if (!status)
        return status;
    if (!liveObject(schemaHandle))
        return Status::failure("The schema no longer exists.");

    ChangeScope scope(schemaHandle);
    Matched tables = matchByName(*schema, SchemaProp::Tables, Table_SQLITE, namesOf(contents.tables));
    std::vector<TablePlan> tablePlans;
    for (std::size_t t = 0; t < contents.tables.size(); ++t) {
        const drivers::TableInfo &info = contents.tables[t];
        KorObject &table = *tables.elements[t];
        TablePlan plan;
        plan.fields = matchByName(table, TableProp::Fields, TableField_SQLITE, namesOf(info.fields));
        // Every table with a key has one, also one whose key is the row id
        // (which SQLite lists without an index).
        std::vector<std::string> keyName;
        if (!primaryKeyFields(info).empty())
            keyName.push_back(info.name);
        plan.primaryKey = matchByName(table, TableProp::HeldPrimaryKey, PrimaryKey_SQLITE, keyName);
        plan.indexes = matchByName(table, TableProp::Indexes, Index_SQLITE, namesOf(info.indexes));
        for (std::size_t i = 0; i < info.indexes.size(); ++i) {
            std::vector<std::string> columns;
            for (const drivers::IndexColumn &column : info.indexes[i].columns)
                columns.push_back(indexColumnName(column));
            plan.indexFields.push_back(
                {matchByName(*plan.indexes.elements[i], IndexProp::Fields, IndexField_SQLITE, columns)});
        }
        std::vector<std::string> keyNames;
        for (const drivers::ForeignKeyInfo &key : info.foreignKeys)
            keyNames.push_back(foreignKeyName(key));
        plan.foreignKeys = matchByName(table, TableProp::ForeignKeys, ForeignKey_SQLITE, keyNames);
        plan.triggers = matchByName(table, TableProp::Triggers, Trigger_SQLITE, namesOf(info.triggers));
        tablePlans.push_back(std::move(plan));
    }
    Matched views = matchByName(*schema, SchemaProp::Views, View_SQLITE, namesOf(contents.views));
    std::vector<ViewPlan> viewPlans;
    for (std::size_t v = 0; v < contents.views.size(); ++v) {
        const drivers::ViewInfo &info = contents.views[v];
        KorObject &view = *views.elements[v];
        viewPlans.push_back({matchByName(view, ViewProp::Fields, TableField_SQLITE, namesOf(info.fields)),
                             matchByName(view, ViewProp::Triggers, Trigger_SQLITE, namesOf(info.triggers))});
    }

    // What the schema's own lists held goes after the store's lock.
    ObjectElements previous;
    commit(context, [&](ObjectElements &garbage) {
        ObjectElements schemaIndexes;
        ObjectElements schemaTriggers;
        for (std::size_t t = 0; t < contents.tables.size(); ++t) {
            const drivers::TableInfo &info = contents.tables[t];
            KorObject &table = *tables.elements[t];
            TablePlan &plan = tablePlans[t];
            setNames(table, info.name);
            setBool(table, TableProp::IsSystemItem, info.system);
            setText(table, TableProp::SQL, info.sql);
            setBool(table, TableProp::IsWithoutRowID, info.withoutRowid);
            setBool(table, TableProp::HasIndexes, !info.indexes.empty());
            setBool(table, TableProp::HasTriggers, !info.triggers.empty());
            setBool(table, TableProp::HasAutoIncrementInDB, containsWord(info.sql, "AUTOINCREMENT"));
            const auto expressions = drivers::sqlite::generatedColumnExpressions(info.sql);
            for (std::size_t f = 0; f < info.fields.size(); ++f) {
                fillField(*plan.fields.elements[f], info.fields[f], expressions);
                setBool(*plan.fields.elements[f], FieldProp::IsAutoIncrement,
                        info.fields[f].primaryKeyPosition > 0 && containsWord(info.sql, "AUTOINCREMENT"));
            }
            void *primaryKey = nullptr;
            if (!plan.primaryKey.elements.empty()) {
                KorObject &key = *plan.primaryKey.elements.front();
                setNames(key, info.name);
                setTexts(key, PrimaryKeyProp::Fields, primaryKeyFields(info));
                primaryKey = &key;
            }
            replaceList(table, TableProp::HeldPrimaryKey, plan.primaryKey.elements);
            collectLeft(plan.primaryKey, garbage);
            for (std::size_t i = 0; i < info.indexes.size(); ++i) {
                const drivers::IndexInfo &index = info.indexes[i];
                KorObject &object = *plan.indexes.elements[i];
                setNames(object, index.name);
                setText(object, IndexProp::TableName, info.name);
                setBool(object, IndexProp::IsUnique, index.unique);
                setBool(object, IndexProp::IsPartial, index.partial);
                setText(object, IndexProp::SQL, index.sql);
                setInt(object, IndexProp::Origin, std::int32_t(index.origin));
                Matched &columns = plan.indexFields[i].fields;
                for (std::size_t c = 0; c < index.columns.size(); ++c) {
                    KorObject &column = *columns.elements[c];
                    setNames(column, indexColumnName(index.columns[c]));
                    setText(column, IndexFieldProp::Collate, index.columns[c].collation);
                    setInt(column, IndexFieldProp::Order, index.columns[c].descending ? 2 : 1);
                }
                replaceList(object, IndexProp::Fields, columns.elements);
                collectLeft(columns, garbage);
                if (index.origin == drivers::IndexOrigin::Created)
                    schemaIndexes.push_back(plan.indexes.elements[i]);
            }
            setHandle(table, TableProp::PrimaryKey, primaryKey);
            for (std::size_t k = 0; k < info.foreignKeys.size(); ++k) {
                const drivers::ForeignKeyInfo &key = info.foreignKeys[k];
                KorObject &object = *plan.foreignKeys.elements[k];
                setNames(object, foreignKeyName(key));
                setTexts(object, ForeignKeyProp::Fields, key.columns);
                setText(object, ForeignKeyProp::ReferencedSchema, schemaName);
                setText(object, ForeignKeyProp::ReferencedTable, key.referencedTable);
                setTexts(object, ForeignKeyProp::ReferencedFields, key.referencedColumns);
                setText(object, ForeignKeyProp::OnDelete, key.onDelete);
                setText(object, ForeignKeyProp::OnUpdate, key.onUpdate);
                setText(object, ForeignKeyProp::Match, key.match);
            }
            for (std::size_t r = 0; r < info.triggers.size(); ++r) {
                fillTrigger(*plan.triggers.elements[r], info.triggers[r], 1);
                schemaTriggers.push_back(plan.triggers.elements[r]);
            }
            replaceList(table, TableProp::Fields, plan.fields.elements);
            replaceList(table, TableProp::Indexes, plan.indexes.elements);
            replaceList(table, TableProp::ForeignKeys, plan.foreignKeys.elements);
            replaceList(table, TableProp::Triggers, plan.triggers.elements);
            for (const Matched *matched : {&plan.fields, &plan.indexes, &plan.foreignKeys, &plan.triggers})
                collectLeft(*matched, garbage);
        }
        for (std::size_t v = 0; v < contents.views.size(); ++v) {
            const drivers::ViewInfo &info = contents.views[v];
            KorObject &view = *views.elements[v];
            ViewPlan &plan = viewPlans[v];
            setNames(view, info.name);
            setText(view, ViewProp::Definition, info.sql);
            for (std::size_t f = 0; f < info.fields.size(); ++f)
                fillField(*plan.fields.elements[f], info.fields[f], {});
            for (std::size_t r = 0; r < info.triggers.size(); ++r) {
                fillTrigger(*plan.triggers.elements[r], info.triggers[r], 2);
                schemaTriggers.push_back(plan.triggers.elements[r]);
            }
            replaceList(view, ViewProp::Fields, plan.fields.elements);
            replaceList(view, ViewProp::Triggers, plan.triggers.elements);
            collectLeft(plan.fields, garbage);
            collectLeft(plan.triggers, garbage);
        }
        // The schema's own index and trigger lists hold the same objects as
        // their tables and views; what leaves them is left by those too.
        replaceList(*schema, SchemaProp::Tables, tables.elements);
        replaceList(*schema, SchemaProp::Views, views.elements);
        for (std::int32_t list : {SchemaProp::Indexes, SchemaProp::Triggers}) {
            if (ObjectElements *held = listOf(*schema, list))
                previous.insert(previous.end(), held->begin(), held->end());
        }
        replaceList(*schema, SchemaProp::Indexes, schemaIndexes);
        replaceList(*schema, SchemaProp::Triggers, schemaTriggers);
        collectLeft(tables, garbage);
        collectLeft(views, garbage);
    });
    return Status::success();
}

} // namespace korlib::dbtree
