/*
 * Brings the stored object tree in line with what a database lists, one level per call: a server's
 * databases or schemas, a database's schemas, or a schema's tables and views with their parts. A
 * sync reads the listing over the connection, matches it by name to the objects in the tree, then
 * sets values and swaps lists inside one commit. Objects that drop out are handed on as garbage
 * and so outlive the swap. SQLite has fill code of its own; systems with a Layout row share one
 * path. Property kinds must be defined before objects are filled.
 */
#include "CatalogueSync.h"
#include "CatalogueLayouts.h"
#include "MongoTree.h"
#include "RedisTree.h"

#include "MemberProperties.h"
#include "Sessions.h"
#include "TableProperties.h"
#include "TreeKinds.h"
#include "TreeObjects.h"
#include "drivers/MssqlDriver.h"
#include "drivers/OdbcDriver.h"
#include "drivers/PostgresDriver.h"
#include "drivers/SqliteStatements.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <map>
#include <optional>
#include <set>
#include <shared_mutex>
#include <string>
#include <vector>

namespace korlib::dbtree {

using namespace libkorInterface;
using drivers::Status;

namespace {

// Keeps the order and the count of items. The fill functions take elements[i] of a match for item
// i of the listing, so a name left out or moved here would put values on the wrong object.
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

// word has to be given in upper case, because only text is raised before the search. It is a plain
// substring search and does not look at word boundaries.
bool containsWord(std::string text, const std::string &word)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text.find(word) != std::string::npos;
}

// A foreign key has no name in SQLite; it is known by its columns and the
// table they point to.
std::string foreignKeyName(const drivers::ForeignKeyInfo &key)
{
    // Columns a and b pointing to orders give "a, b -> orders". The server systems fall back on
    // the same form for a key that comes without a name.
    return join(key.columns, ", ") + " -> " + key.referencedTable;
}

// An indexed expression has no column name. The placeholder is used both when the columns are
// matched and when they are filled, so that the two steps agree on the name.
std::string indexColumnName(const drivers::IndexColumn &column)
{
    return column.name.empty() ? std::string("<expression>") : column.name;
}

// After a sync the properties 0, 1 and 2 hold the same name. setNamesAt is the variant for object
// types that keep the third one under another number.
void setNames(KorObject &object, const std::string &name)
{
    setText(object, 0, name);
    setText(object, 1, name);
    setText(object, 2, name);
}

// Turns the firing time into the number the trigger object stores: 1 for BEFORE, 2 for AFTER, 3
// for INSTEAD OF. The tests run in a fixed order and the first hit decides; a statement that names
// no time falls through to 2.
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
    // What follows the first " ON " is cut off, so the words of the trigger's body are not looked
    // at. Without an " ON " the whole statement is searched.
    const std::size_t on = upper.find(" ON ");
    const std::string head = upper.substr(0, on);
    struct Word {
        const char *text;
        std::int32_t value;
    };
    std::size_t best = std::string::npos;
    std::int32_t value = 0;
    // The last event word before ON wins, because a trigger's name may contain such a word too. In
    // "CREATE TRIGGER delete_log AFTER INSERT ON t" DELETE is found at 15 and INSERT at 32, so the
    // answer is 2. With none of the words the value stays 0.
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

// The matches for one SQLite table, made before the commit and used up inside it. In each Matched,
// elements[i] belongs to the i-th name the database listed, and left holds the objects that drop
// out of the list.
struct TablePlan {
    Matched fields;
    Matched primaryKey; // one object when the table has a primary key
    Matched indexes;
    // Runs parallel to indexes: entry i holds the columns of indexes.elements[i].
    std::vector<IndexPlan> indexFields;
    Matched foreignKeys;
    Matched triggers;
    Matched checks;
};

// The same for one view. It has a list of its own for triggers, since a SQLite view can carry
// INSTEAD OF triggers.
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
    // The text is compared as SQL, with its quotes. A default written null becomes
    // FieldDefaultNull, while 'null' in quotes is a string and ends as FieldDefaultOthers; two
    // quotes with nothing between them, single or double, are the empty string.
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
    // A missing default is stored as empty text. The kind set on the next line is what tells it
    // from a default that is there, so the two have to be set together.
    setText(field, FieldProp::DefaultValue, info.defaultValue.value_or(std::string()));
    setInt(field, FieldProp::DefaultValueType, defaultKind(info.defaultValue));
    setInt(field, FieldProp::GeneratedType,
           info.generated == drivers::GeneratedKind::Virtual  ? FieldGeneratedTypeVirtual_SQLITE
           : info.generated == drivers::GeneratedKind::Stored ? FieldGeneratedTypeStored_SQLITE
                                                               : FieldGeneratedTypeNone_SQLITE);
    // The column listing tells only whether a column is generated; the expression comes from the
    // table's statement. For an ordinary column, or when the statement gave no expression under
    // this name, the property is set to empty text, which also clears what an earlier sync left
    // there.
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
    // The parts are sorted as pointers into info.fields, so no field is copied and info must stay
    // unchanged until the names are taken. With positions a=2, b=0 and c=1 the result is c, a: b
    // is not part of the key.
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

// ownerType tells what the trigger belongs to: fillSqliteTable passes 1 and fillSqliteViews passes
// 2.
void fillTrigger(KorObject &trigger, const drivers::TriggerInfo &info, std::int32_t ownerType)
{
    setNames(trigger, info.name);
    setInt(trigger, TriggerProp::TriggerType, ownerType);
    setText(trigger, TriggerProp::ObjectName, info.table);
    setInt(trigger, TriggerProp::Fire, fire(info.sql));
    setInt(trigger, TriggerProp::Event, event(info.sql));
    setText(trigger, TriggerProp::Definition, info.sql);
    // SQLite knows only FOR EACH ROW triggers, so this holds without reading the statement.
    setBool(trigger, TriggerProp::IsForEachRow, true);
    setTexts(trigger, TriggerProp::Columns, info.updateColumns);
}

// An owner that has no list under property is left alone. The assignment drops the list's
// references to its old elements; those that leave stay alive through the caller's Matched until
// collectLeft hands them on.
void replaceList(KorObject &owner, std::int32_t property, const ObjectElements &elements)
{
    if (ObjectElements *list = listOf(owner, property))
        *list = elements;
}

// What every system's index object says of the index, whatever its names.
void fillIndex(KorObject &object, const drivers::IndexInfo &index, const std::string &tableName)
{
    // Shared by the SQLite path and the server path, which set the index's names themselves
    // beforehand. The origin is stored as the plain number of the enum.
    setText(object, IndexProp::TableName, tableName);
    setBool(object, IndexProp::IsUnique, index.unique);
    setBool(object, IndexProp::IsPartial, index.partial);
    setText(object, IndexProp::SQL, index.sql);
    setInt(object, IndexProp::Origin, std::int32_t(index.origin));
}

// Adds the objects that dropped out to the garbage of the commit. They are not destroyed in the
// middle of it, and handles to them that are still in use keep pointing to an object for as long
// as the garbage is held.
void collectLeft(const Matched &matched, ObjectElements &garbage)
{
    garbage.insert(garbage.end(), matched.left.begin(), matched.left.end());
}

} // namespace

namespace {

// The lists the schema itself holds, gathered while its tables and views
// are filled.
struct SchemaLists {
    // SQLite puts only indexes of origin Created in here, while the server systems put in each
    // index of a table.
    ObjectElements indexes;
    ObjectElements triggers;
};

// The schema's name and what the database holds in it now, read over the
// connection of the database the schema is in; fails when the schema went
// away meanwhile.
Status listSchemaContents(void *schemaHandle, KorObject &schema, std::string &schemaName,
                          drivers::SchemaContents &contents)
{
    {
        // The name is copied under a shared lock that ends with this block. The listing below may
        // wait long for the database, and the store must not stay locked meanwhile.
        std::shared_lock locker(ObjectStore::instance().lock());
        schemaName = textOf(schema, SchemaProp::Name);
    }
    const Status status = withDatabaseConnection(schemaHandle, [&](drivers::DriverConnection &connection) {
        return connection.listSchema(schemaName, contents);
    });
    if (!status)
        return status;
    // The listing ran without the store's lock, so the schema may have been removed by then. The
    // callers go on with their bare pointer to it, and must stop here when it is gone.
    if (!liveObject(schemaHandle))
        return Status::failure("The schema no longer exists.");
    return Status::success();
}

// Matches a table's fields, key, indexes, foreign keys, triggers and checks
// to what the database lists, before the store's lock is taken.
TablePlan planSqliteTable(KorObject &table, const drivers::TableInfo &info)
{
    TablePlan plan;
    // A match needs the owner of the list, so the order goes from the outside in: the table's
    // indexes have to be matched before the columns of each index can be, because
    // plan.indexes.elements[i] owns that column list.
    plan.fields = matchByName(table, TableProp::Fields, TableField_SQLITE, namesOf(info.fields));
    // Every table with a key has one, also one whose key is the row id
    // (which SQLite lists without an index).
    std::vector<std::string> keyName;
    // keyName holds one name or none. With none the match is empty, and fillSqliteTable then
    // empties the held list and sets the key's handle to null.
    if (!primaryKeyFields(info).empty())
        keyName.push_back(info.name);
    plan.primaryKey = matchByName(table, TableProp::HeldPrimaryKey, PrimaryKey_SQLITE, keyName);
    plan.indexes = matchByName(table, TableProp::Indexes, Index_SQLITE, namesOf(info.indexes));
    for (std::size_t i = 0; i < info.indexes.size(); ++i) {
        std::vector<std::string> columns;
        for (const drivers::IndexColumn &column : info.indexes[i].columns)
            columns.push_back(indexColumnName(column));
        // One entry is added per index, also for an index without columns, so that indexFields
        // keeps step with plan.indexes.
        plan.indexFields.push_back(
            {matchByName(*plan.indexes.elements[i], IndexProp::Fields, IndexField_SQLITE, columns)});
    }
    std::vector<std::string> keyNames;
    // Matching needs the names exactly as fillSqliteTable will set them; with another form a key
    // would not be recognized at the next sync and would be replaced by a new object each time.
    for (const drivers::ForeignKeyInfo &key : info.foreignKeys)
        keyNames.push_back(foreignKeyName(key));
    plan.foreignKeys = matchByName(table, TableProp::ForeignKeys, ForeignKey_SQLITE, keyNames);
    plan.triggers = matchByName(table, TableProp::Triggers, Trigger_SQLITE, namesOf(info.triggers));
    plan.checks = matchByName(table, TableProp::Checks, Check_SQLITE, namesOf(info.checks));
    return plan;
}

void fillSqliteIndexes(const drivers::TableInfo &info, TablePlan &plan, ObjectElements &garbage, SchemaLists &lists)
{
    // Reads info.indexes, plan.indexes.elements and plan.indexFields side by side by the same i.
    // This rests on planSqliteTable having been given the same info.
    for (std::size_t i = 0; i < info.indexes.size(); ++i) {
        const drivers::IndexInfo &index = info.indexes[i];
        KorObject &object = *plan.indexes.elements[i];
        setNames(object, index.name);
        fillIndex(object, index, info.name);
        Matched &columns = plan.indexFields[i].fields;
        for (std::size_t c = 0; c < index.columns.size(); ++c) {
            KorObject &column = *columns.elements[c];
            setNames(column, indexColumnName(index.columns[c]));
            setText(column, IndexFieldProp::Collate, index.columns[c].collation);
            // The order is stored as a number here, 1 for ascending and 2 for descending; the
            // server systems store it as text.
            setInt(column, IndexFieldProp::Order, index.columns[c].descending ? 2 : 1);
        }
        replaceList(object, IndexProp::Fields, columns.elements);
        collectLeft(columns, garbage);
        // The schema's own list leaves out the indexes that SQLite made by itself for a key or a
        // unique constraint. They still stand in the table's list.
        if (index.origin == drivers::IndexOrigin::Created)
            lists.indexes.push_back(plan.indexes.elements[i]);
    }
}

// Under the store's lock: sets a table's values and those of what it holds,
// and puts the planned objects in its lists.
void fillSqliteTable(KorObject &table, const drivers::TableInfo &info, TablePlan &plan,
                     const std::string &schemaName, ObjectElements &garbage, SchemaLists &lists)
{
    setNames(table, info.name);
    setBool(table, TableProp::IsSystemItem, info.system);
    setText(table, TableProp::SQL, info.sql);
    setBool(table, TableProp::IsWithoutRowID, info.withoutRowid);
    setBool(table, TableProp::HasIndexes, !info.indexes.empty());
    setBool(table, TableProp::HasTriggers, !info.triggers.empty());
    setInt(table, TableProp::RootPage, info.rootPage);
    setBool(table, TableProp::HasAutoIncrementInDB, containsWord(info.sql, "AUTOINCREMENT"));
    // The statement is read once for the table, and the resulting map serves each of its fields.
    const auto expressions = drivers::sqlite::generatedColumnExpressions(info.sql);
    for (std::size_t f = 0; f < info.fields.size(); ++f) {
        fillField(*plan.fields.elements[f], info.fields[f], expressions);
        // SQLite allows AUTOINCREMENT only on a column that is the whole INTEGER PRIMARY KEY. When
        // the statement has the word, the one field with a key position is therefore the one that
        // counts up.
        setBool(*plan.fields.elements[f], FieldProp::IsAutoIncrement,
                info.fields[f].primaryKeyPosition > 0 && containsWord(info.sql, "AUTOINCREMENT"));
    }
    // Stays null for a table without a key, so that a handle from an earlier sync is cleared.
    void *primaryKey = nullptr;
    if (!plan.primaryKey.elements.empty()) {
        KorObject &key = *plan.primaryKey.elements.front();
        setNames(key, info.name);
        setTexts(key, PrimaryKeyProp::Fields, primaryKeyFields(info));
        primaryKey = &key;
    }
    // This list is what owns the key object; the table's PrimaryKey property set further down is a
    // bare handle to it. Both change in the same commit, so that the handle does not outlive what
    // it points to.
    replaceList(table, TableProp::HeldPrimaryKey, plan.primaryKey.elements);
    collectLeft(plan.primaryKey, garbage);
    fillSqliteIndexes(info, plan, garbage, lists);
    setHandle(table, TableProp::PrimaryKey, primaryKey);
    for (std::size_t k = 0; k < info.foreignKeys.size(); ++k) {
        const drivers::ForeignKeyInfo &key = info.foreignKeys[k];
        KorObject &object = *plan.foreignKeys.elements[k];
        setNames(object, foreignKeyName(key));
        setTexts(object, ForeignKeyProp::Fields, key.columns);
        // A foreign key in SQLite cannot reach into another database file, so the table it refers
        // to lies in the same schema.
        setText(object, ForeignKeyProp::ReferencedSchema, schemaName);
        setText(object, ForeignKeyProp::ReferencedTable, key.referencedTable);
        setTexts(object, ForeignKeyProp::ReferencedFields, key.referencedColumns);
        setText(object, ForeignKeyProp::OnDelete, key.onDelete);
        setText(object, ForeignKeyProp::OnUpdate, key.onUpdate);
        setText(object, ForeignKeyProp::Match, key.match);
    }
    for (std::size_t r = 0; r < info.triggers.size(); ++r) {
        fillTrigger(*plan.triggers.elements[r], info.triggers[r], 1);
        // The same object goes into the table's list and into the schema's, as a second reference
        // and not as a copy.
        lists.triggers.push_back(plan.triggers.elements[r]);
    }
    for (std::size_t c = 0; c < info.checks.size(); ++c) {
        setNames(*plan.checks.elements[c], info.checks[c].name);
        setText(*plan.checks.elements[c], CheckProp::Expression, info.checks[c].expression);
    }
    replaceList(table, TableProp::Fields, plan.fields.elements);
    replaceList(table, TableProp::Indexes, plan.indexes.elements);
    replaceList(table, TableProp::ForeignKeys, plan.foreignKeys.elements);
    replaceList(table, TableProp::Triggers, plan.triggers.elements);
    replaceList(table, TableProp::Checks, plan.checks.elements);
    // The primary key and the index columns are missing from this row because they were handed on
    // further up, the columns in fillSqliteIndexes.
    for (const Matched *matched : {&plan.fields, &plan.indexes, &plan.foreignKeys, &plan.triggers, &plan.checks})
        collectLeft(*matched, garbage);
}

// Under the store's lock: sets each view's values and puts its planned
// fields and triggers in its lists.
void fillSqliteViews(const std::vector<drivers::ViewInfo> &items, const Matched &views, std::vector<ViewPlan> &plans,
                     ObjectElements &garbage, SchemaLists &lists)
{
    // items, views.elements and plans have the same length and order; all three come from
    // contents.views in syncSqliteSchema.
    for (std::size_t v = 0; v < items.size(); ++v) {
        const drivers::ViewInfo &info = items[v];
        KorObject &view = *views.elements[v];
        ViewPlan &plan = plans[v];
        setNames(view, info.name);
        setText(view, ViewProp::Definition, info.sql);
        // The empty map stands for the generated expressions, which are read from a table's
        // statement alone.
        for (std::size_t f = 0; f < info.fields.size(); ++f)
            fillField(*plan.fields.elements[f], info.fields[f], {});
        for (std::size_t r = 0; r < info.triggers.size(); ++r) {
            fillTrigger(*plan.triggers.elements[r], info.triggers[r], 2);
            lists.triggers.push_back(plan.triggers.elements[r]);
        }
        replaceList(view, ViewProp::Fields, plan.fields.elements);
        replaceList(view, ViewProp::Triggers, plan.triggers.elements);
        collectLeft(plan.fields, garbage);
        collectLeft(plan.triggers, garbage);
    }
}

// The schema of a SQLite connection: a database file, main or attached.
Status syncSqliteSchema(const void *context, void *schemaHandle, KorObject *schema)
{
    std::string schemaName;
    drivers::SchemaContents contents;
    if (Status status = listSchemaContents(schemaHandle, *schema, schemaName, contents); !status)
        return status;

    // From here on the database is not asked again. A listing that failed has returned above, with
    // no object of the tree touched.
    ChangeScope scope(schemaHandle);
    Matched tables = matchByName(*schema, SchemaProp::Tables, Table_SQLITE, namesOf(contents.tables));
    std::vector<TablePlan> tablePlans;
    // The plan keeps the order of contents.tables. A table that is new to the tree is planned like
    // one already there, as tables.elements has an object for each listed name.
    for (std::size_t t = 0; t < contents.tables.size(); ++t)
        tablePlans.push_back(planSqliteTable(*tables.elements[t], contents.tables[t]));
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
    // The whole schema changes in one commit: objects are filled first and put in the schema's
    // lists afterwards. Whoever reads under the store's lock meets the old state or the new one
    // and nothing half filled.
    commit(context, [&](ObjectElements &garbage) {
        SchemaLists lists;
        for (std::size_t t = 0; t < contents.tables.size(); ++t)
            fillSqliteTable(*tables.elements[t], contents.tables[t], tablePlans[t], schemaName, garbage, lists);
        fillSqliteViews(contents.views, views, viewPlans, garbage, lists);
        // The schema's own index and trigger lists hold the same objects as
        // their tables and views; what leaves them is left by those too.
        replaceList(*schema, SchemaProp::Tables, tables.elements);
        replaceList(*schema, SchemaProp::Views, views.elements);
        // The references are copied out before the lists are overwritten below. previous is
        // declared outside the commit, so if one of them is the last reference, its object is
        // destroyed after the commit has returned and not within it.
        for (std::int32_t list : {SchemaProp::Indexes, SchemaProp::Triggers}) {
            if (ObjectElements *held = listOf(*schema, list))
                previous.insert(previous.end(), held->begin(), held->end());
        }
        // These two can be set only after the tables and views have been filled, because filling
        // them is what gathers lists.
        replaceList(*schema, SchemaProp::Indexes, lists.indexes);
        replaceList(*schema, SchemaProp::Triggers, lists.triggers);
        collectLeft(tables, garbage);
        collectLeft(views, garbage);
    });
    return Status::success();
}

} // namespace

// ---- Server systems ------------------------------------------------------------------

namespace {

// ---- Kinds

using K = PropertyKind;
using Properties = std::vector<PropertyDefinition>;

void addAll(Properties &properties, std::initializer_list<std::int32_t> numbers, K kind)
{
    for (std::int32_t number : numbers)
        properties.push_back({number, kind});
}

// Both ends are included: 3 to 11 adds nine properties.
void addRange(Properties &properties, std::int32_t first, std::int32_t last, K kind)
{
    for (std::int32_t number = first; number <= last; ++number)
        properties.push_back({number, kind});
}

// The three name properties that setNames fills. Most kinds below start from them and add their
// own numbers.
Properties names() { return {{0, K::Text}, {1, K::Text}, {2, K::Text}}; }

// Says for each PostgreSQL object type which property numbers it has and what kind of value each
// holds. The numbers of PostgresLayout must appear here with the fitting kind: the schema's lists
// 17, 18, 19, 24 and 30 lie in the range 17 to 42 of object lists, and the database's 19 is a
// Bool.
std::map<std::uint32_t, Properties> postgresKinds()
{
    std::map<std::uint32_t, Properties> made;
    Properties catalog = names();
    addAll(catalog, {3, 4, 5, 6, 23, 24, 25, 26, 27}, K::ObjectList);
    addAll(catalog, {7, 8, 9, 11, 14, 17, 18, 21}, K::Text);
    addAll(catalog, {12, 28}, K::Int32);
    addAll(catalog, {16, 19, 20}, K::Bool);
    catalog.push_back({15, K::UInt32});
    made[Catalog_PGSQL] = catalog;

    Properties schema = names();
    addRange(schema, 3, 11, K::ObjectList);
    addRange(schema, 17, 42, K::ObjectList);
    addAll(schema, {12, 14, 43, 44}, K::Text);
    schema.push_back({15, K::UInt32});
    schema.push_back({16, K::Bool});
    made[Schema_PGSQL] = schema;

    // Does not start from names(), because number 2 is an Int32 here and the display name sits at
    // 3. fillServerTable therefore passes the layout's tableDisplayName to setNamesAt. Number 17
    // is the handle of the primary key, whose object is held by HeldPrimaryKeyList.
    Properties table = {{0, K::Text}, {1, K::Text}, {2, K::Int32}, {3, K::Text}, {4, K::Handle}, {9, K::Text},
                        {17, K::Handle}};
    addAll(table, {16, 18, 19, 20, 21, 22, 23, 24, HeldPrimaryKeyList}, K::ObjectList);
    addAll(table, {52, 53}, K::Int32);
    addTableProperties(ccPGSQL, table);
    made[Table_PGSQL] = table;
    made[Partition_PGSQL] = names();
    made[TablePartitionKey_PGSQL] = names();

    Properties view = names();
    view.push_back({3, K::Handle});
    addAll(view, {4, 5, 6, 8, 12, 13}, K::Text);
    view.push_back({7, K::Bool});
    addAll(view, {HeldFieldList, HeldTriggerList}, K::ObjectList);
    made[View_PGSQL] = view;

    // Materialized views, exclusion constraints and rules: MemberProperties.

    Properties field = names();
    // Follows the field numbers of PostgresLayout: 4 is the type, 15 the default and 16 the
    // comment, 14 the kind of the default and 13 whether null is allowed.
    addAll(field, {4, 15, 16}, K::Text);
    addAll(field, {8, 9, 14}, K::Int32);
    field.push_back({13, K::Bool});
    made[TableField_PGSQL] = field;

    Properties indexField = names();
    addRange(indexField, 3, 8, K::Text);
    made[IndexField_PGSQL] = indexField;

    Properties check = names();
    addAll(check, {3, 4}, K::Text);
    check.push_back({5, K::Bool});
    made[Check_PGSQL] = check;

    // Besides the layout's 10 and 11, fillServerTrigger writes 9, 12 to 15, 17 and 18 by number. A
    // change of kind here has to be made there as well.
    Properties trigger = names();
    trigger.push_back({3, K::Handle});
    trigger.push_back({4, K::UInt32});
    addAll(trigger, {5, 8, 12, 13, 14, 15, 22, 23, 26}, K::Bool);
    addAll(trigger, {6, 10, 11, 17, 18, 19, 20, 21, 24, 25}, K::Text);
    trigger.push_back({9, K::Int32});
    trigger.push_back({16, K::TextList});
    made[Trigger_PGSQL] = trigger;
    return made;
}

// MySQL and MariaDB: twins that differ in a few numbers.
std::map<std::uint32_t, Properties> mySqlKinds(const Layout &layout)
{
    const bool maria = layout.connType == ccMARIADB;
    std::map<std::uint32_t, Properties> made;
    Properties schema = names();
    addRange(schema, 3, 11, K::ObjectList);
    // The range covers both systems: MySQL keeps its tables and views at 15 and 16, MariaDB at 14
    // and 15.
    addRange(schema, 14, 26, K::ObjectList);
    addAll(schema, {12, 13}, K::Text);
    made[layout.schema] = schema;

    Properties table = names();
    addAll(table, {3, 10}, K::Handle);
    addAll(table, {4, 5, 6, 7, 8, HeldPrimaryKeyList}, K::ObjectList);
    addAll(table, {11, 17}, K::Text);
    addTableProperties(layout.connType, table);
    made[layout.table] = table;
    made[partitionTypeOf(layout.connType)] = names();

    Properties view = names();
    view.push_back({3, K::Handle});
    addRange(view, 4, 8, K::Text);
    view.push_back({9, K::Bool});
    view.push_back({11, K::UInt64}); // the rows counted
    view.push_back({12, K::Text});   // and when
    addAll(view, {HeldFieldList, HeldTriggerList}, K::ObjectList);
    made[layout.view] = view;

    Properties field = names();
    addAll(field, {3, 14, 17}, K::Text);
    addAll(field, {4, 5, 13}, K::Int32);
    field.push_back({12, K::Bool});
    made[layout.field] = field;

    Properties indexField = names();
    indexField.push_back({3, K::Int32});
    indexField.push_back({4, K::Text});
    made[layout.indexField] = indexField;

    Properties check = names();
    check.push_back({3, K::Text});
    made[layout.check] = check;

    Properties trigger = names();
    // The twins part ways here. Number 9 is an Int32 in MariaDB, set to 1 for a row trigger and 2
    // otherwise, while in MySQL it is a text that holds the time the trigger fires.
    if (maria) {
        addAll(trigger, {4, 5, 6, 7, 10, 11}, K::Text);
        trigger.push_back({9, K::Int32});
    } else {
        addRange(trigger, 4, 10, K::Text);
    }
    made[layout.trigger] = trigger;
    return made;
}

// Takes most of its numbers from OdbcLayout and the constants beside it, so that the kinds and the
// code that fills the objects stay in step. Indexes, checks and triggers have no kind, as the
// layout gives 0 for their types.
std::map<std::uint32_t, Properties> odbcKinds()
{
    std::map<std::uint32_t, Properties> made;
    Properties catalog = names();
    catalog.push_back({OdbcCatalogSchemas, K::ObjectList});
    // OdbcLayout names no catalog type; this one is for the single default catalog that
    // syncOdbcDefaultCatalog makes.
    made[Catalog_ODBC] = catalog;
    Properties schema = names();
    addAll(schema, {OdbcLayout.schemaTables, OdbcLayout.schemaViews}, K::ObjectList);
    made[Schema_ODBC] = schema;
    Properties table = names();
    addAll(table, {OdbcLayout.tableFields, OdbcLayout.tableForeignKeys, HeldPrimaryKeyList}, K::ObjectList);
    table.push_back({OdbcLayout.tablePrimaryKey, K::Handle});
    table.push_back({OdbcTableComment, K::Text});
    made[Table_ODBC] = table;
    Properties view = names();
    view.push_back({OdbcViewComment, K::Text});
    view.push_back({HeldFieldList, K::ObjectList});
    made[View_ODBC] = view;
    Properties field = names();
    addAll(field, {OdbcLayout.fieldType, OdbcFieldTypeName, OdbcLayout.fieldDefault, OdbcLayout.fieldComment},
           K::Text);
    field.push_back({OdbcLayout.fieldNullable, K::Bool});
    field.push_back({OdbcLayout.fieldDefaultKind, K::Int32});
    made[TableField_ODBC] = field;
    return made;
}

// The kinds of a system whose layout alone says where everything goes
// (SQL Server, Snowflake, Dameng): every list and number the layout names;
// None and the kinds it has not are left out.
std::map<std::uint32_t, Properties> listedKinds(const Layout &layout)
{
    // Drops None from a list of numbers. Without this a property numbered -1 would be defined for
    // what a system does not have, such as Snowflake's list of indexes.
    const auto present = [](std::initializer_list<std::int32_t> numbers) {
        std::vector<std::int32_t> kept;
        for (const std::int32_t number : numbers)
            if (number != None)
                kept.push_back(number);
        return kept;
    };
    const auto addPresent = [&](Properties &properties, std::initializer_list<std::int32_t> numbers, K kind) {
        for (const std::int32_t number : present(numbers))
            properties.push_back({number, kind});
    };
    const CommentNumbers comments = commentNumbersOf(layout.connType);
    std::map<std::uint32_t, Properties> made;
    // A type of 0 means that the system has no such object. Dameng has no databases above its
    // schemas and makes no entry here.
    if (layout.catalog) {
        Properties catalog = names();
        catalog.push_back({layout.catalogSchemas, K::ObjectList});
        made[layout.catalog] = catalog;
    }
    Properties schema = names();
    addPresent(schema, {layout.schemaTables, layout.schemaViews, layout.schemaIndexes, layout.schemaTriggers},
               K::ObjectList);
    made[layout.schema] = schema;
    Properties table = names();
    addPresent(table, {layout.tableFields, layout.tableIndexes, layout.tableForeignKeys, layout.tableChecks,
                       layout.tableTriggers, HeldPrimaryKeyList},
               K::ObjectList);
    // Pushed without the test for None, as are the catalog's list of schemas and the field's
    // nullability. A layout handed to this function has to name all three; the ones for SQL
    // Server, Snowflake and Dameng do, apart from Dameng's catalog, which is skipped as a whole.
    table.push_back({layout.tablePrimaryKey, K::Handle});
    addPresent(table, {comments.table}, K::Text);
    made[layout.table] = table;
    Properties view = names();
    addPresent(view, {layout.viewDefinition, comments.view}, K::Text);
    addAll(view, {HeldFieldList, HeldTriggerList}, K::ObjectList);
    made[layout.view] = view;
    Properties field = names();
    addPresent(field, {layout.fieldType, layout.fieldDefault, layout.fieldComment}, K::Text);
    addPresent(field, {layout.fieldDefaultKind}, K::Int32);
    // SQL Server's nullability is its three-state value.
    field.push_back({layout.fieldNullable, layout.connType == ccMSSQL ? K::Int32 : K::Bool});
    made[layout.field] = field;
    if (layout.indexField)
        made[layout.indexField] = names();
    if (layout.check)
        made[layout.check] = names();
    if (layout.trigger) {
        Properties trigger = names();
        addPresent(trigger, {layout.triggerBody}, K::Text);
        made[layout.trigger] = trigger;
    }
    return made;
}

// SQL Server's triggers also say whether they are on and on which events;
// its schemas list functions too.
std::map<std::uint32_t, Properties> sqlServerKinds()
{
    std::map<std::uint32_t, Properties> made = listedKinds(SqlServerLayout);
    // listedKinds has already made this entry, so the call adds to its properties and does not
    // start a new one.
    addTableProperties(ccMSSQL, made[Table_MSSQL]);
    made[Schema_MSSQL].push_back({SqlServerSchemaFunctions, K::ObjectList});
    // 17, 18 and 19 stand for the events INSERT, UPDATE and DELETE, in the order fillServerTrigger
    // sets them.
    addAll(made[Trigger_MSSQL], {SqlServerTriggerEnabled, 17, 18, 19}, K::Bool);
    Properties function = names();
    function.push_back({5, K::Text}); // the definition
    made[Function_MSSQL] = function;
    return made;
}

// Primary keys, indexes and foreign keys have the same numbers in every
// system the tree lists.
void addSharedKinds(const Layout &layout, std::map<std::uint32_t, Properties> &made)
{
    // Primary and foreign keys are entered without a test, since every layout names a type for
    // both. The index type may be 0, as for ODBC, and is tested below; an entry under 0 would
    // otherwise be defined as a kind of its own.
    made[layout.primaryKey] = {{PrimaryKeyProp::Name, K::Text},
                               {PrimaryKeyProp::OldName, K::Text},
                               {PrimaryKeyProp::DisplayName, K::Text},
                               {PrimaryKeyProp::Fields, K::TextList}};
    Properties index = names();
    index.push_back({IndexProp::VirtualGroup, K::Handle});
    addAll(index, {IndexProp::TableName, IndexProp::SQL}, K::Text);
    addAll(index, {IndexProp::IsUnique, IndexProp::IsPartial}, K::Bool);
    index.push_back({IndexProp::Fields, K::ObjectList});
    index.push_back({IndexProp::Origin, K::Int32});
    if (layout.index)
        made[layout.index] = index;
    Properties key = names();
    addAll(key, {ForeignKeyProp::ReferencedSchema, ForeignKeyProp::ReferencedTable, ForeignKeyProp::OnDelete,
                 ForeignKeyProp::OnUpdate, ForeignKeyProp::Match},
           K::Text);
    addAll(key, {ForeignKeyProp::Fields, ForeignKeyProp::ReferencedFields}, K::TextList);
    made[layout.foreignKey] = key;
}

// What ensureCatalogueKinds has defined, by object type. It is kept so that a definition replaced
// elsewhere can be put back. lock guards the map.
struct DescribedKinds {
    std::mutex lock;
    std::map<std::uint32_t, std::shared_ptr<const ObjectKind>> kinds;
};

DescribedKinds &describedKinds()
{
    // Made at the first call; the language lets only one thread construct it, so lock itself needs
    // no setting up.
    static DescribedKinds made;
    return made;
}

// ---- Values

template <class Info> std::vector<std::string> keyNames(const std::vector<Info> &keys)
{
    // Must choose the name just as fillServerForeignKeys does. If one of them changed its fallback
    // alone, a key without a name would no longer be found under the name it was given.
    std::vector<std::string> names;
    for (const Info &key : keys)
        names.push_back(key.name.empty() ? foreignKeyName(key) : key.name);
    return names;
}

// displayName is the number of the third name property. It is 2 nearly everywhere; a PostgreSQL
// table passes 3, because its number 2 holds an integer.
void setNamesAt(KorObject &object, const std::string &name, std::int32_t displayName = 2)
{
    setText(object, 0, name);
    setText(object, 1, name);
    setText(object, displayName, name);
}

std::string upper(std::string text)
{
    // Works byte by byte and keeps the length, so an offset found in the result also holds in the
    // original text. triggerFacts relies on this.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// What a trigger's statement says: when it fires, on which events, for
// each row or statement, and what it runs.
struct TriggerFacts {
    std::string time;
    std::vector<std::string> events;
    bool forEachRow = false;
    std::string body;
    std::string function; // PostgreSQL: the function it executes
};

// Searches an upper-case copy and cuts body and function out of the original, so that their letter
// case is kept. What the statement does not say stays empty, and forEachRow stays false.
TriggerFacts triggerFacts(const std::string &sql)
{
    TriggerFacts facts;
    const std::string text = upper(sql);
    std::size_t timeAt = std::string::npos;
    // The time word that stands first in the statement wins, whatever its place in this list, so a
    // BEFORE or AFTER further on in the body does not count. The blanks around each word keep
    // names such as AFTER_LOG from matching.
    for (const char *time : {" BEFORE ", " AFTER ", " INSTEAD OF "}) {
        const std::size_t at = text.find(time);
        if (at != std::string::npos && at < timeAt) {
            timeAt = at;
            // Cuts off the two blanks: " AFTER " has 7 characters, and the 5 from the second one
            // on are AFTER.
            facts.time = std::string(time).substr(1, std::strlen(time) - 2);
        }
    }
    if (timeAt != std::string::npos) {
        // Skips the word and both its blanks. With " AFTER " found at 20, the search goes on at
        // 27, right at the first event.
        const std::size_t from = timeAt + facts.time.size() + 2;
        const std::size_t on = text.find(" ON ", from);
        const std::string head = text.substr(from, on == std::string::npos ? std::string::npos : on - from);
        // The events come out in the order of this list and not as written: AFTER DELETE OR INSERT
        // gives INSERT, DELETE, which fillServerTrigger joins to "INSERT OR DELETE".
        for (const char *event : {"INSERT", "UPDATE", "DELETE", "TRUNCATE"}) {
            if (head.find(event) != std::string::npos)
                facts.events.emplace_back(event);
        }
    }
    for (const char *each : {"FOR EACH ROW ", "FOR EACH STATEMENT "}) {
        const std::size_t at = text.find(each);
        if (at != std::string::npos) {
            // The character at offset 9 is the first that differs between the two phrases: R of
            // ROW or S of STATEMENT.
            facts.forEachRow = each[9] == 'R';
            facts.body = sql.substr(at + std::strlen(each));
            break;
        }
    }
    for (const char *execute : {"EXECUTE FUNCTION ", "EXECUTE PROCEDURE "}) {
        const std::size_t at = text.find(execute);
        if (at != std::string::npos) {
            const std::size_t from = at + std::strlen(execute);
            // The name ends at the opening parenthesis. When there is none, the count becomes so
            // large that substr takes the rest of the statement.
            facts.function = sql.substr(from, sql.find('(', from) - from);
            break;
        }
    }
    return facts;
}

bool hasEvent(const TriggerFacts &facts, const char *event)
{
    return std::find(facts.events.begin(), facts.events.end(), event) != facts.events.end();
}

// pgOwnerType: the TCMTableType_PGSQL of the relation the trigger fires on.
void fillServerTrigger(KorObject &trigger, const drivers::TriggerInfo &info, const Layout &layout,
                       TCMTableType_PGSQL pgOwnerType)
{
    // The layout's own numbers are set for each system alike; the switch adds what a single system
    // keeps under numbers of its own.
    const TriggerFacts facts = triggerFacts(info.sql);
    setNamesAt(trigger, info.name);
    setText(trigger, layout.triggerTable, info.table);
    setText(trigger, layout.triggerTime, facts.time);
    setText(trigger, layout.triggerEvent, join(facts.events, " OR "));
    setText(trigger, layout.triggerBody, facts.body);
    switch (layout.connType) {
    case ccPGSQL:
        setInt(trigger, 9, pgOwnerType);
        setBool(trigger, 12, hasEvent(facts, "INSERT"));
        setBool(trigger, 13, hasEvent(facts, "DELETE"));
        setBool(trigger, 14, hasEvent(facts, "UPDATE"));
        setBool(trigger, 15, hasEvent(facts, "TRUNCATE"));
        setText(trigger, 17, facts.forEachRow ? "ROW" : "STATEMENT");
        setText(trigger, 18, facts.function);
        break;
    case ccMARIADB: setInt(trigger, 9, facts.forEachRow ? 1 : 2); break;
    // T-SQL has no FOR EACH clause from which triggerFacts could cut a body, so the body set above
    // is replaced. This has to stay after the common part.
    case ccMSSQL: {
        // The whole CREATE TRIGGER statement, and its events (FOR or AFTER
        // INSERT, UPDATE, DELETE, which triggerFacts reads from the head).
        setText(trigger, layout.triggerBody, info.sql);
        setBool(trigger, SqlServerTriggerEnabled, info.enabled);
        // facts.events is not used here. In T-SQL the ON clause stands before AFTER, so the ON
        // that triggerFacts looks for behind the time word does not end the list of events. The
        // statement is cut at its first " AS" instead.
        const std::string head = upper(info.sql.substr(0, info.sql.find(" AS")));
        setBool(trigger, 17, head.find("INSERT") != std::string::npos);
        setBool(trigger, 18, head.find("UPDATE") != std::string::npos);
        setBool(trigger, 19, head.find("DELETE") != std::string::npos);
        break;
    }
    default: break;
    }
    fillTriggerFacts(trigger, info, layout.connType);
}

void fillServerField(KorObject &field, const drivers::FieldInfo &info, const Layout &layout)
{
    setNamesAt(field, info.name);
    setText(field, layout.fieldType, info.declaredType);
    // An ODBC field keeps its type under two numbers, 3 and 4, and both get the same text.
    if (layout.connType == ccODBC)
        setText(field, OdbcFieldTypeName, info.declaredType);
    // The setter has to fit the kind that listedKinds defined for the number: an Int32 with three
    // states for SQL Server, a Bool for the others.
    if (layout.connType == ccMSSQL)
        setInt(field, layout.fieldNullable, info.notNull ? SQLServerTriStateBoolNo : SQLServerTriStateBoolYes);
    else
        setBool(field, layout.fieldNullable, !info.notNull);
    setText(field, layout.fieldDefault, info.defaultValue.value_or(std::string()));
    // As in fillField, this is what tells a missing default from an empty one, since both leave an
    // empty text above.
    setInt(field, layout.fieldDefaultKind, defaultKind(info.defaultValue));
    setText(field, layout.fieldComment, info.comment);
}

// The counterpart of TablePlan for the systems with a layout. Members that a system does not use
// stay empty, and the loops and lists built on them then do nothing or are set empty.
struct ServerTablePlan {
    Matched fields;
    Matched primaryKey;
    Matched indexes;
    // Entry i holds the columns of indexes.elements[i].
    std::vector<Matched> indexFields;
    Matched foreignKeys;
    Matched checks;
    Matched triggers;
    Matched partitions;
    Matched partitionKeys; // PostgreSQL
    PostgresMemberPlan members;
};

struct ServerViewPlan {
    Matched fields;
    Matched triggers;
    Matched rules; // PostgreSQL
};

// The name of a table's primary key: the index that carries it, else the
// table's.
std::string primaryKeyName(const drivers::TableInfo &info)
{
    // Called both when the key is matched and when it is filled, so that the object is looked for
    // under the very name it gets.
    for (const drivers::IndexInfo &index : info.indexes) {
        if (index.origin == drivers::IndexOrigin::PrimaryKey)
            return index.name;
    }
    return info.name;
}

// Matches a table's fields, keys, indexes, checks, triggers and partitions to
// what the server lists, before the store's lock is taken.
ServerTablePlan planServerTable(KorObject &table, const drivers::TableInfo &info, const Layout &layout)
{
    ServerTablePlan plan;
    plan.fields = matchByName(table, layout.tableFields, layout.field, namesOf(info.fields));
    std::vector<std::string> keyName;
    if (!primaryKeyFields(info).empty())
        keyName.push_back(primaryKeyName(info));
    plan.primaryKey = matchByName(table, HeldPrimaryKeyList, layout.primaryKey, keyName);
    // The columns in the loop below are matched against these index objects, which therefore have
    // to come first.
    plan.indexes = matchByName(table, layout.tableIndexes, layout.index, namesOf(info.indexes));
    for (std::size_t i = 0; i < info.indexes.size(); ++i) {
        std::vector<std::string> columns;
        for (const drivers::IndexColumn &column : info.indexes[i].columns)
            columns.push_back(indexColumnName(column));
        plan.indexFields.push_back(
            matchByName(*plan.indexes.elements[i], IndexProp::Fields, layout.indexField, columns));
    }
    plan.foreignKeys = matchByName(table, layout.tableForeignKeys, layout.foreignKey, keyNames(info.foreignKeys));
    plan.checks = matchByName(table, layout.tableChecks, layout.check, namesOf(info.checks));
    plan.triggers = matchByName(table, layout.tableTriggers, layout.trigger, namesOf(info.triggers));
    plan.partitions = matchByName(table, partitionListOf(layout.connType), partitionTypeOf(layout.connType),
                                  partitionNames(info, layout.connType));
    // For other systems partitionKeys and members keep their empty defaults, which is what
    // fillServerTable expects of them.
    if (layout.connType == ccPGSQL) {
        plan.partitionKeys = matchByName(table, PostgresTablePartitionKeys, TablePartitionKey_PGSQL,
                                         info.postgres.partitionKeys);
        plan.members = planPostgresMembers(table, info);
    }
    return plan;
}

// Matches each view's fields, triggers (none when triggerType is 0) and, for
// a PostgreSQL view, its rules.
std::vector<ServerViewPlan> planServerViews(const std::vector<const drivers::ViewInfo *> &items,
                                            const Matched &objects, std::uint32_t triggerType, const Layout &layout)
{
    std::vector<ServerViewPlan> plans;
    for (std::size_t v = 0; v < items.size(); ++v) {
        KorObject &view = *objects.elements[v];
        // The three values follow the order of the members of ServerViewPlan: fields, triggers,
        // rules. The test for the rules must stay the same as the one in fillServerViews.
        plans.push_back({matchByName(view, HeldFieldList, layout.field, namesOf(items[v]->fields)),
                         matchByName(view, HeldTriggerList, triggerType,
                                     triggerType ? namesOf(items[v]->triggers) : std::vector<std::string>()),
                         layout.connType == ccPGSQL && !items[v]->materialized ? planViewRules(view, *items[v])
                                                                               : Matched()});
    }
    return plans;
}

void fillServerIndexes(const drivers::TableInfo &info, ServerTablePlan &plan, const Layout &layout,
                       ObjectElements &garbage, SchemaLists &lists)
{
    // Goes through info.indexes, plan.indexes.elements and plan.indexFields by one index, as
    // planServerTable built them from the same info.
    for (std::size_t i = 0; i < info.indexes.size(); ++i) {
        const drivers::IndexInfo &index = info.indexes[i];
        KorObject &object = *plan.indexes.elements[i];
        setNamesAt(object, index.name);
        fillIndex(object, index, info.name);
        Matched &columns = plan.indexFields[i];
        for (std::size_t c = 0; c < index.columns.size(); ++c) {
            KorObject &column = *columns.elements[c];
            setNamesAt(column, indexColumnName(index.columns[c]));
            setText(column, layout.indexFieldOrder, index.columns[c].descending ? "DESC" : "ASC");
            setText(column, layout.indexFieldCollation, index.columns[c].collation);
        }
        replaceList(object, IndexProp::Fields, columns.elements);
        collectLeft(columns, garbage);
        // No index is left out here, whatever its origin; the schema's list shows those that carry
        // a key as well.
        lists.indexes.push_back(plan.indexes.elements[i]);
    }
}

// A key that names no schema refers to a table of its own schema.
void fillServerForeignKeys(const drivers::TableInfo &info, const ServerTablePlan &plan,
                           const std::string &schemaName)
{
    for (std::size_t k = 0; k < info.foreignKeys.size(); ++k) {
        const drivers::ForeignKeyInfo &key = info.foreignKeys[k];
        KorObject &object = *plan.foreignKeys.elements[k];
        // The same choice as in keyNames, under whose result the object was matched.
        setNamesAt(object, key.name.empty() ? foreignKeyName(key) : key.name);
        setTexts(object, ForeignKeyProp::Fields, key.columns);
        setText(object, ForeignKeyProp::ReferencedSchema,
                key.referencedSchema.empty() ? schemaName : key.referencedSchema);
        setText(object, ForeignKeyProp::ReferencedTable, key.referencedTable);
        setTexts(object, ForeignKeyProp::ReferencedFields, key.referencedColumns);
        setText(object, ForeignKeyProp::OnDelete, key.onDelete);
        setText(object, ForeignKeyProp::OnUpdate, key.onUpdate);
        setText(object, ForeignKeyProp::Match, key.match);
    }
}

// Under the store's lock: sets a table's values and those of what it holds,
// and puts the planned objects in its lists.
void fillServerTable(KorObject &table, const drivers::TableInfo &info, ServerTablePlan &plan, const Layout &layout,
                     const std::string &schemaName, ObjectElements &garbage, SchemaLists &lists)
{
    // The number of the display name comes from the layout because PostgreSQL tables keep it at 3
    // and the other systems at 2.
    setNamesAt(table, info.name, layout.tableDisplayName);
    fillTableProperties(table, info, layout.connType);
    // PostgreSQL, MySQL and MariaDB give None here, so their tables get no comment from this line.
    if (const std::int32_t comment = commentNumbersOf(layout.connType).table; comment != None)
        setText(table, comment, info.comment);
    // Asked again with the same arguments as in planServerTable, so entry p belongs to
    // plan.partitions.elements[p].
    const std::vector<std::string> partitions = partitionNames(info, layout.connType);
    for (std::size_t p = 0; p < partitions.size(); ++p)
        setNamesAt(*plan.partitions.elements[p], partitions[p]);
    // Counts the planned keys and not the listed ones. The plan has some for PostgreSQL alone, and
    // for the other systems the loop does not run.
    for (std::size_t k = 0; k < plan.partitionKeys.elements.size(); ++k)
        setNamesAt(*plan.partitionKeys.elements[k], info.postgres.partitionKeys[k]);
    for (std::size_t f = 0; f < info.fields.size(); ++f)
        fillServerField(*plan.fields.elements[f], info.fields[f], layout);
    // Null for a table without a key, which clears an older handle. The object itself is owned by
    // HeldPrimaryKeyList, set further down in the same commit.
    void *primaryKey = nullptr;
    if (!plan.primaryKey.elements.empty()) {
        KorObject &key = *plan.primaryKey.elements.front();
        setNamesAt(key, primaryKeyName(info));
        setTexts(key, PrimaryKeyProp::Fields, primaryKeyFields(info));
        primaryKey = &key;
    }
    setHandle(table, layout.tablePrimaryKey, primaryKey);
    fillServerIndexes(info, plan, layout, garbage, lists);
    fillServerForeignKeys(info, plan, schemaName);
    for (std::size_t c = 0; c < info.checks.size(); ++c) {
        KorObject &object = *plan.checks.elements[c];
        setNamesAt(object, info.checks[c].name);
        setText(object, layout.checkExpression, info.checks[c].expression);
        fillCheckFacts(object, info.checks[c], layout.connType);
    }
    if (layout.connType == ccPGSQL)
        fillPostgresMembers(table, info, plan.members, garbage);
    for (std::size_t r = 0; r < info.triggers.size(); ++r) {
        // The PostgreSQL table type is passed whatever the system is; fillServerTrigger reads it
        // in its PostgreSQL branch alone.
        fillServerTrigger(*plan.triggers.elements[r], info.triggers[r], layout, postgresTableType(info.postgres));
        lists.triggers.push_back(plan.triggers.elements[r]);
    }
    // From here on the lists are swapped, after the objects in them have got their values.
    replaceList(table, HeldPrimaryKeyList, plan.primaryKey.elements);
    replaceList(table, layout.tableFields, plan.fields.elements);
    replaceList(table, layout.tableIndexes, plan.indexes.elements);
    replaceList(table, layout.tableForeignKeys, plan.foreignKeys.elements);
    replaceList(table, layout.tableChecks, plan.checks.elements);
    replaceList(table, layout.tableTriggers, plan.triggers.elements);
    replaceList(table, partitionListOf(layout.connType), plan.partitions.elements);
    replaceList(table, PostgresTablePartitionKeys, plan.partitionKeys.elements);
    // The columns of the indexes were handed on in fillServerIndexes, and the PostgreSQL members
    // get garbage passed to their own fill function.
    for (const Matched *matched : {&plan.fields, &plan.primaryKey, &plan.indexes, &plan.foreignKeys, &plan.checks,
                                   &plan.triggers, &plan.partitions, &plan.partitionKeys})
        collectLeft(*matched, garbage);
}

// Under the store's lock: sets each view's values and puts its planned
// fields and triggers in its lists.
void fillServerViews(const std::vector<const drivers::ViewInfo *> &items, const Matched &objects,
                     std::vector<ServerViewPlan> &plans, std::int32_t definition, const Layout &layout,
                     ObjectElements &garbage, SchemaLists &lists)
{
    for (std::size_t v = 0; v < items.size(); ++v) {
        KorObject &view = *objects.elements[v];
        ServerViewPlan &plan = plans[v];
        setNamesAt(view, items[v]->name);
        // The number comes from the caller, since plain and materialized views differ in it: 5 and
        // 8 for PostgreSQL.
        setText(view, definition, items[v]->sql);
        fillViewFacts(view, *items[v], layout.connType);
        if (const std::int32_t comment = commentNumbersOf(layout.connType).view; comment != None)
            setText(view, comment, items[v]->facts.comment);
        if (layout.connType == ccPGSQL && !items[v]->materialized)
            fillViewRules(view, *items[v], plan.rules, garbage);
        for (std::size_t f = 0; f < items[v]->fields.size(); ++f)
            fillServerField(*plan.fields.elements[f], items[v]->fields[f], layout);
        // Counts the planned triggers. Materialized views are planned with trigger type 0 and so
        // without triggers; going by the view's listed ones could read past the end of the plan.
        for (std::size_t r = 0; r < plan.triggers.elements.size(); ++r) {
            fillServerTrigger(*plan.triggers.elements[r], items[v]->triggers[r], layout, TableTypeView_PGSQL);
            lists.triggers.push_back(plan.triggers.elements[r]);
        }
        replaceList(view, HeldFieldList, plan.fields.elements);
        replaceList(view, HeldTriggerList, plan.triggers.elements);
        collectLeft(plan.fields, garbage);
        collectLeft(plan.triggers, garbage);
    }
}

Status syncServerSchema(const void *context, void *schemaHandle, KorObject *schema, const Layout &layout)
{
    std::string schemaName;
    drivers::SchemaContents contents;
    if (Status status = listSchemaContents(schemaHandle, *schema, schemaName, contents); !status)
        return status;
    std::vector<const drivers::ViewInfo *> views;
    std::vector<const drivers::ViewInfo *> mviews;
    // A materialized view goes to its own list only where the layout has a type for it; elsewhere
    // it is shown as a plain view. The vectors hold pointers into contents.views, which must not
    // change until the commit is done.
    for (const drivers::ViewInfo &view : contents.views)
        (view.materialized && layout.mview ? mviews : views).push_back(&view);
    const auto viewNames = [](const std::vector<const drivers::ViewInfo *> &items) {
        std::vector<std::string> names;
        for (const drivers::ViewInfo *item : items)
            names.push_back(item->name);
        return names;
    };

    ChangeScope scope(schemaHandle);
    Matched tables = matchByName(*schema, layout.schemaTables, layout.table, namesOf(contents.tables));
    std::vector<ServerTablePlan> tablePlans;
    for (std::size_t t = 0; t < contents.tables.size(); ++t)
        tablePlans.push_back(planServerTable(*tables.elements[t], contents.tables[t], layout));
    Matched viewObjects = matchByName(*schema, layout.schemaViews, layout.view, viewNames(views));
    Matched mviewObjects = matchByName(*schema, layout.schemaMViews, layout.mview, viewNames(mviews));
    std::vector<ServerViewPlan> viewPlans = planServerViews(views, viewObjects, layout.trigger, layout);
    // Type 0 stands for no triggers. Plain views above pass the layout's type, which is 0 as well
    // for ODBC, Snowflake and Dameng.
    std::vector<ServerViewPlan> mviewPlans = planServerViews(mviews, mviewObjects, 0, layout);

    ObjectElements previous; // what the schema's own lists held goes after the store's lock
    commit(context, [&](ObjectElements &garbage) {
        // Filled by the three steps below in their order, so the schema's trigger list has the
        // triggers of tables first, then those of views, then those of materialized views. It is
        // complete only after the third.
        SchemaLists lists;
        for (std::size_t t = 0; t < contents.tables.size(); ++t)
            fillServerTable(*tables.elements[t], contents.tables[t], tablePlans[t], layout, schemaName, garbage,
                            lists);
        fillServerViews(views, viewObjects, viewPlans, layout.viewDefinition, layout, garbage, lists);
        fillServerViews(mviews, mviewObjects, mviewPlans, layout.mviewDefinition, layout, garbage, lists);
        replaceList(*schema, layout.schemaTables, tables.elements);
        replaceList(*schema, layout.schemaViews, viewObjects.elements);
        replaceList(*schema, layout.schemaMViews, mviewObjects.elements);
        // The schema's own index and trigger lists hold the same objects as
        // their tables and views; what leaves them is left by those too.
        for (std::int32_t list : {layout.schemaIndexes, layout.schemaTriggers}) {
            if (ObjectElements *held = listOf(*schema, list))
                previous.insert(previous.end(), held->begin(), held->end());
        }
        replaceList(*schema, layout.schemaIndexes, lists.indexes);
        replaceList(*schema, layout.schemaTriggers, lists.triggers);
        for (const Matched *matched : {&tables, &viewObjects, &mviewObjects})
            collectLeft(*matched, garbage);
    });
    return Status::success();
}

// Matches the list of owner to names, makes new objects of type and lets
// fill set each one's values; what leaves the list is kept alive until the
// context goes.
Status syncChildren(const void *context, void *ownerHandle, std::int32_t list, std::uint32_t type,
                    const std::vector<std::string> &names, const std::function<void(KorObject &, std::size_t)> &fill)
{
    // The names were read from the database without holding the store, and the owner may have been
    // removed during that time.
    KorObject *owner = liveObject(ownerHandle);
    if (!owner)
        return Status::failure("The connection no longer exists.");
    ChangeScope scope(ownerHandle);
    Matched matched = matchByName(*owner, list, type, names);
    commit(context, [&](ObjectElements &garbage) {
        // fill gets the position in names as well, so that callers can reach the rest of their
        // listing by it. names must therefore be in step with what the caller captured.
        for (std::size_t i = 0; i < names.size(); ++i)
            fill(*matched.elements[i], i);
        replaceList(*owner, list, matched.elements);
        collectLeft(matched, garbage);
    });
    return Status::success();
}

// An ODBC connection's default catalog: the database its data source works
// in, holding the connection's schemas; none where the driver names none.
Status syncOdbcDefaultCatalog(const void *context, void *serverHandle, const std::string &name)
{
    KorObject *server = liveObject(serverHandle);
    if (!server)
        return Status::failure("The connection no longer exists.");
    ChangeScope scope(serverHandle);
    // One name or none. An empty name empties the held list, and the catalog of an earlier sync
    // leaves the tree.
    Matched matched = matchByName(*server, servers::ServerProp::HeldDefaultCatalog, Catalog_ODBC,
                                  name.empty() ? std::vector<std::string>() : std::vector<std::string>{name});
    commit(context, [&](ObjectElements &garbage) {
        KorObject *catalog = matched.elements.empty() ? nullptr : matched.elements.front().get();
        if (catalog) {
            setNamesAt(*catalog, name);
            // The catalog gets a copy of the connection's list, which refers to the same schema
            // objects. The connection's children must be up to date by then, so syncServer calls
            // this after syncChildren.
            if (ObjectElements *schemas = listOf(*server, OdbcLayout.serverChildren))
                replaceList(*catalog, OdbcCatalogSchemas, *schemas);
        }
        // A bare handle, null when there is no catalog. The held list set on the next line is what
        // owns the object.
        setHandle(*server, OdbcDefaultCatalog, catalog);
        replaceList(*server, servers::ServerProp::HeldDefaultCatalog, matched.elements);
        collectLeft(matched, garbage);
    });
    return Status::success();
}

TCCConnType connTypeOfHolder(const void *handle)
{
    // Goes up from any object of the tree to its connection and reads the system off that.
    // ccUnknown comes back when the connection's type cannot be told, and layoutOf answers it with
    // null.
    const std::optional<std::uint32_t> type = tree::typeOf(serverOf(handle));
    return type ? connTypeOfServerType(*type) : ccUnknown;
}

} // namespace

namespace {

// A text property of a field object of the tree, by what the layout of its
// system names; empty for any other object.
std::string fieldText(const void *field, std::int32_t sqliteNumber, std::int32_t Layout::*number)
{
    // Held until the text has been copied into the result, since the object and its values may
    // change once it is released.
    const auto lock = reading();
    KorObject *object = ObjectStore::instance().findLocked(field);
    if (!object)
        return {};
    std::int32_t found = None;
    if (object->type() == TableField_SQLITE)
        found = sqliteNumber;
    // number points to a member of Layout, so one loop serves both callers. With
    // &Layout::fieldType a MySQL field gives 3 and a PostgreSQL field 4.
    for (const Layout *layout : {&PostgresLayout, &MySqlLayout, &MariaDbLayout, &OdbcLayout})
        if (object->type() == layout->field)
            found = layout->*number;
    const StoredValue *value = found == None ? nullptr : object->properties().find(found);
    // A property that is absent or holds something other than text ends as an empty string.
    const auto *text = value ? std::get_if<StoredText>(value) : nullptr;
    return text ? text->bytes : std::string();
}

} // namespace

std::string declaredFieldType(const void *field) { return fieldText(field, FieldProp::Type, &Layout::fieldType); }

// SQLite keeps no comments.
std::string fieldComment(const void *field) { return fieldText(field, None, &Layout::fieldComment); }

// Answers 0 for a kind that the system does not have. SQLite, MongoDB and Redis have no row among
// the layouts and are settled first; for the rest the layout's own 0 is passed through, as for an
// index under ODBC.
std::uint32_t treeTypeOf(TCCConnType connType, TreeKind kind)
{
    if (connType == ccSQLITE) {
        switch (kind) {
        case TreeKind::Schema: return Schema_SQLITE;
        case TreeKind::Table: return Table_SQLITE;
        case TreeKind::View: return View_SQLITE;
        case TreeKind::Field: return TableField_SQLITE;
        case TreeKind::PrimaryKey: return PrimaryKey_SQLITE;
        case TreeKind::Index: return Index_SQLITE;
        case TreeKind::IndexField: return IndexField_SQLITE;
        case TreeKind::ForeignKey: return ForeignKey_SQLITE;
        case TreeKind::Trigger: return Trigger_SQLITE;
        case TreeKind::Check: return Check_SQLITE;
        default: return 0;
        }
    }
    if (connType == ccMONGODB) {
        switch (kind) {
        case TreeKind::Schema: return Schema_MONGODB;
        case TreeKind::Table: return Table_MONGODB;
        case TreeKind::View: return View_MONGODB;
        default: return 0;
        }
    }
    if (connType == ccREDIS) {
        switch (kind) {
        case TreeKind::Schema: return Schema_REDIS;
        case TreeKind::Table: return Table_REDIS;
        default: return 0;
        }
    }
    const Layout *layout = layoutOf(connType);
    if (!layout)
        return 0;
    switch (kind) {
    case TreeKind::Catalog: return layout->catalog;
    case TreeKind::Schema: return layout->schema;
    case TreeKind::Table: return layout->table;
    case TreeKind::View: return layout->view;
    case TreeKind::MaterializedView: return layout->mview;
    case TreeKind::Field: return layout->field;
    case TreeKind::PrimaryKey: return layout->primaryKey;
    case TreeKind::Index: return layout->index;
    case TreeKind::IndexField: return layout->indexField;
    case TreeKind::ForeignKey: return layout->foreignKey;
    case TreeKind::Check: return layout->check;
    case TreeKind::Trigger: return layout->trigger;
    }
    return 0;
}

bool holdsFields(std::uint32_t type)
{
    // This test must come first. treeTypeOf gives 0 for a kind that a system lacks, such as
    // MySQL's materialized view, and 0 would then be found in the loop.
    if (type == 0)
        return false;
    for (TCCConnType connType : ListedSqlSystems) {
        for (TreeKind kind : {TreeKind::Table, TreeKind::View, TreeKind::MaterializedView}) {
            if (treeTypeOf(connType, kind) == type)
                return true;
        }
    }
    return false;
}

std::vector<void *> listedChildren(void *holder)
{
    const std::optional<std::uint32_t> type = tree::typeOf(holder);
    if (!type)
        return {};
    const TCCConnType connType = connTypeOfHolder(holder);
    const Layout *layout = layoutOf(connType);
    // Stays -1 for an object that is neither a connection nor a database, which has no list of
    // children to give.
    std::int32_t list = -1;
    // SQLite, Redis and MongoDB have no layout and keep their children under ServerProp::Children.
    if (kinds::isServer(*type))
        list = layout ? layout->serverChildren : std::int32_t(ServerProp::Children);
    else if (kinds::isCatalog(*type) && layout)
        list = layout->catalogSchemas;
    std::vector<void *> children;
    std::shared_lock locker(ObjectStore::instance().lock());
    // The object is looked up anew under this lock, as it may have gone since its type was read.
    // In that case the result is empty. The pointers returned are bare and do not keep the
    // children alive.
    if (KorObject *object = ObjectStore::instance().findLocked(holder)) {
        if (ObjectElements *held = listOf(*object, list)) {
            for (const auto &child : *held)
                children.push_back(child.get());
        }
    }
    return children;
}

std::vector<void *> listedFields(void *relation)
{
    const std::optional<std::uint32_t> type = tree::typeOf(relation);
    if (!type || !holdsFields(*type))
        return {};
    const TCCConnType connType = connTypeOfHolder(relation);
    // SQLite's tables and views have different numbers for their fields. Elsewhere the table's
    // number comes from the layout, while plain and materialized views share HeldFieldList.
    std::int32_t list = -1;
    if (connType == ccSQLITE)
        list = *type == Table_SQLITE ? std::int32_t(TableProp::Fields) : std::int32_t(ViewProp::Fields);
    else if (const Layout *layout = layoutOf(connType))
        list = *type == layout->table ? layout->tableFields : HeldFieldList;
    std::vector<void *> fields;
    std::shared_lock locker(ObjectStore::instance().lock());
    if (KorObject *object = ObjectStore::instance().findLocked(relation))
        if (ObjectElements *held = listOf(*object, list))
            for (const auto &field : *held)
                fields.push_back(field.get());
    return fields;
}

// Does its main work at the first call. Later calls go through what was defined then and put back
// each kind that has been replaced since. The lock is held throughout, so that two threads do not
// define the kinds side by side.
void ensureCatalogueKinds()
{
    DescribedKinds &described = describedKinds();
    std::lock_guard locker(described.lock);
    if (described.kinds.empty()) {
        // Each system first brings in its own kinds; addSharedKinds then sets its primary key,
        // index and foreign key entries in the same map.
        std::map<std::uint32_t, Properties> wanted = postgresKinds();
        addSharedKinds(PostgresLayout, wanted);
        for (const Layout *layout : {&MySqlLayout, &MariaDbLayout}) {
            wanted.merge(mySqlKinds(*layout));
            addSharedKinds(*layout, wanted);
        }
        wanted.merge(odbcKinds());
        addSharedKinds(OdbcLayout, wanted);
        wanted.merge(sqlServerKinds());
        addSharedKinds(SqlServerLayout, wanted);
        for (const Layout *layout : {&SnowflakeLayout, &DamengLayout}) {
            wanted.merge(listedKinds(*layout));
            addSharedKinds(*layout, wanted);
        }
        // Has to come after the merge above. The brackets would otherwise create an entry with
        // these properties alone, and merge keeps an entry that is already there.
        addTableProperties(ccSNOWFLAKE, wanted[Table_SNOWFLAKE]);
        addTableProperties(ccDAMENG, wanted[Table_DAMENG]);
        addMemberKinds(wanted);
        // Tables of these systems get their information rows from tableInfoRows; every other type
        // in wanted, the ODBC table included, asks memberInfoRows.
        const std::map<std::uint32_t, TCCConnType> tables = {
            {Table_PGSQL, ccPGSQL}, {Table_MYSQL, ccMYSQL},         {Table_MARIADB, ccMARIADB},
            {Table_MSSQL, ccMSSQL}, {Table_SNOWFLAKE, ccSNOWFLAKE}, {Table_DAMENG, ccDAMENG}};
        for (auto &[type, properties] : wanted) {
            const auto table = tables.find(type);
            kinds::define(type, ObjectKind{std::move(properties),
                                           table != tables.end() ? tableInfoRows(table->second)
                                                                 : memberInfoRows(type)});
            // Remembers the definition as kinds hands it back. The check in later calls compares
            // this very pointer.
            described.kinds[type] = kinds::of(type);
        }
        // These kinds come ready made and need neither merging nor information rows.
        for (auto &[type, kind] : redisKinds()) {
            kinds::define(type, std::move(kind));
            described.kinds[type] = kinds::of(type);
        }
        for (auto &[type, kind] : mongoKinds()) {
            kinds::define(type, std::move(kind));
            described.kinds[type] = kinds::of(type);
        }
        return;
    }
    for (auto &[type, kind] : described.kinds) {
        // Compares pointers and not contents: a different object under the type means that it was
        // defined again elsewhere. A copy of ours is defined, and its new pointer is remembered,
        // or the next call would take it for a foreign one and define it once more.
        if (kinds::of(type) != kind) {
            kinds::define(type, ObjectKind(*kind));
            kind = kinds::of(type);
        }
    }
}

namespace {

// Only the databases the connection's custom list chooses stay. They are
// told apart by their exact names, so a name typed into the list is only
// ever compared, never sent to the server.
template <class Item, class NameOf> void keepChosen(void *server, std::vector<Item> &items, NameOf nameOf)
{
    // Without a custom list everything stays. A list that is there but empty removes everything.
    const std::optional<std::set<std::string>> chosen = chosenDatabasesOf(server);
    if (!chosen)
        return;
    std::erase_if(items, [&](const Item &item) { return !chosen->count(nameOf(item)); });
}

} // namespace

Status syncServer(const void *context, void *server)
{
    // Both calls come before an object is made, since matching creates objects of these types and
    // filling them needs their properties defined.
    ensureKinds();
    ensureCatalogueKinds();
    const std::optional<std::uint32_t> serverType = tree::typeOf(server);
    const TCCConnType connType = serverType ? connTypeOfServerType(*serverType) : ccUnknown;
    const Layout *layout = layoutOf(connType);
    if (layout && layout->catalog) {
        // A PostgreSQL server lists its databases; each one's schemas come
        // with the database's own fetch.
        std::vector<std::string> databases;
        // The connection class decides how databases are listed. The names are written to
        // databases from inside the callback, and a connection of none of the three classes ends
        // in a failure.
        Status status = withConnection(server, [&](drivers::DriverConnection &connection) {
            if (auto *postgres = dynamic_cast<drivers::PostgresConnection *>(&connection))
                return postgres->listDatabases(databases);
            if (auto *sqlServer = dynamic_cast<drivers::MssqlConnection *>(&connection))
                return sqlServer->listDatabases(databases);
            // Snowflake: the databases are the ODBC data source's catalogs.
            if (auto *odbc = dynamic_cast<drivers::OdbcConnection *>(&connection))
                return odbc->listCatalogs(databases);
            return Status::failure("This connection cannot list its databases.");
        });
        if (!status)
            return status;
        // Has to run before the names are matched: the callback below reads databases[i] by the
        // position in the same vector. Databases that were not chosen then drop out of the tree
        // like ones that no longer exist.
        keepChosen(server, databases, [](const std::string &name) -> const std::string & { return name; });
        return syncChildren(context, server, layout->serverChildren, layout->catalog, databases,
                            [&](KorObject &catalog, std::size_t i) {
                                setNamesAt(catalog, databases[i]);
                                // Only databases that take connections are listed.
                                if (layout->catalogAllowConn != None)
                                    setBool(catalog, layout->catalogAllowConn, true);
                            });
    }
    // Redis and MongoDB have no layout and no schemas in the sense below, so each has a sync of
    // its own.
    if (connType == ccREDIS)
        return syncRedisServer(context, server, ServerProp::Children);
    if (connType == ccMONGODB)
        return syncMongoServer(context, server, ServerProp::Children);
    std::vector<drivers::SchemaInfo> schemas;
    std::string catalog;
    // The current catalog is read in the same turn as the schemas, so both come from one
    // connection. It stays empty for a driver other than ODBC.
    Status status = withConnection(server, [&](drivers::DriverConnection &connection) {
        if (auto *odbc = dynamic_cast<drivers::OdbcConnection *>(&connection))
            catalog = odbc->currentCatalog();
        return connection.listSchemas(schemas);
    });
    if (!status)
        return status;
    if (layout) {
        keepChosen(server, schemas, [](const drivers::SchemaInfo &schema) -> const std::string & { return schema.name; });
        status = syncChildren(context, server, layout->serverChildren, layout->schema, namesOf(schemas),
                              [&](KorObject &schema, std::size_t i) { setNamesAt(schema, schemas[i].name); });
        // Only after the children were synced successfully, because the default catalog copies the
        // connection's list of schemas.
        if (status && connType == ccODBC)
            status = syncOdbcDefaultCatalog(context, server, catalog);
        return status;
    }
    // What is left is taken as SQLite, where a schema is a database file. SQLite itself gives the
    // first one the name "main"; others are attached under names of their own.
    return syncChildren(context, server, ServerProp::Children, Schema_SQLITE, namesOf(schemas),
                        [&](KorObject &schema, std::size_t i) {
                            setNames(schema, schemas[i].name);
                            setBool(schema, SchemaProp::IsMainDatabase, schemas[i].name == "main");
                            setText(schema, SchemaProp::FilePath, schemas[i].file);
                        });
}

Status syncCatalog(const void *context, void *catalog)
{
    ensureKinds();
    ensureCatalogueKinds();
    const std::optional<std::uint32_t> type = tree::typeOf(catalog);
    const Layout *layout = layoutOf(connTypeOfHolder(catalog));
    // Checks the type against the layout of the object's own connection, so a connection or a
    // schema passed by mistake is refused before the database is asked.
    if (!type || !layout || *type != layout->catalog)
        return Status::failure("This object is not a database.");
    std::vector<drivers::SchemaInfo> schemas;
    // Runs over a connection to this database and not over the server's own, since the schemas
    // listed are those of the database one is connected to.
    Status status = withDatabaseConnection(catalog, [&](drivers::DriverConnection &connection) {
        return connection.listSchemas(schemas);
    });
    if (!status)
        return status;
    return syncChildren(context, catalog, layout->catalogSchemas, layout->schema, namesOf(schemas),
                        [&](KorObject &schema, std::size_t i) { setNamesAt(schema, schemas[i].name); });
}

Status syncSchema(const void *context, void *schemaHandle)
{
    ensureKinds();
    ensureCatalogueKinds();
    KorObject *schema = liveObject(schemaHandle);
    if (!schema || !kinds::isSchema(schema->type()))
        return Status::failure("This object is not a schema.");
    // Taken only when the schema's type is the one its connection's layout names. SQLite, Redis
    // and MongoDB have no layout and go on to the tests below, the last of them being left to
    // SQLite.
    if (const Layout *layout = layoutOf(connTypeOfHolder(schemaHandle)); layout && schema->type() == layout->schema)
        return syncServerSchema(context, schemaHandle, schema, *layout);
    if (schema->type() == Schema_REDIS)
        return syncRedisSchema(context, schemaHandle);
    if (schema->type() == Schema_MONGODB)
        return syncMongoSchema(context, schemaHandle);
    return syncSqliteSchema(context, schemaHandle, schema);
}

} // namespace korlib::dbtree
