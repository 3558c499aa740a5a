/*
 * Answers the engine's questions about the database by reading the core library's objects through
 * a replaceable table of functions. The candidate provider fills one level of the engine's tree
 * per call: schemas for a null parent, tables and views under a schema, fields under a table or
 * view. Listing a table's fields also fetches its foreign keys, which the relation provider reads
 * when it proposes joins. Both providers first turn the holder into a scope, a database or a
 * connection, and give up when there is none. InstallQueryBuilderProviders hands them to an engine
 * together with the holder.
 */
#include "QueryBuilderProviders.h"

#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "CMForeignKey.h"
#include "CMTable.h"
#include "ChartsDataSourceDesignTypes.h"
#include "CodePage.h"
#include "GroupNames.h"
#include "StringListTarget.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "libwyseRoutines.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_ServerTypes.h"
#include "libwyseDLL.h"

#include <algorithm>
#include <memory>

using namespace libkorInterface;

namespace {

// The array owns the bytes. A caller that stores constData() in an engine record must keep the
// array in a local variable until the engine call is over.
QByteArray engineUtf8(const QString &text) { return EncodeToCodePage(text, CodePageUTF8); }

// The name of a listed child. The core library lists a schema's objects as
// soon as the engine asks for them, before the object tree has shown (and
// so named) their wrappers; the name is then read from the core object.
QString childName(void *child)
{
    const QString cached = ObtainCachedObjectName(child);
    if (!cached.isEmpty())
        return cached;
    TCMBase *wrapper = ObtainCMBaseByHandle(child, true);
    if (!wrapper)
        return QString();
    TCMAccessBracket bracket(*wrapper, TCMAccessBracket::Read);
    // The returned string is built before the bracket's destructor runs, so the name is read
    // wholly under the read access.
    return wrapper->Name();
}

// The first child of the group whose name is exactly name.
void *findChild(TCMBase *holder, TGroupName group, const QString &name)
{
    // The handles are collected under the holder's bracket and compared after it is released,
    // because childName may open a bracket of its own on each child.
    QList<void *> children;
    {
        TCMAccessBracket bracket(*holder, TCMAccessBracket::Read);
        const qint32 count = ObtainObjectChildCount(holder, group);
        for (qint32 i = 0; i < count; ++i)
            children.append(ObtainObjectChildAtIndex(holder, group, i));
    }
    for (void *child : std::as_const(children)) {
        // The comparison is case-sensitive: looking for "shop" does not find "Shop".
        if (child && childName(child) == name)
            return child;
    }
    return nullptr;
}

// The foreign keys of the table as the core library knows them now, each
// key's fields paired with the fields they reference. A key whose system has
// no wrapper class is skipped.
QList<TQBForeignKeyInfo> foreignKeysOf(void *table)
{
    QList<TQBForeignKeyInfo> keys;
    // The cast gives null both for a handle without a wrapper and for a wrapper that is not a
    // table, so either case ends in an empty list.
    auto *wrapper = dynamic_cast<TCMTable *>(ObtainCMBaseByHandle(table, true));
    if (!wrapper)
        return keys;
    QList<void *> handles;
    {
        // As in findChild, the count and the handles are taken under one bracket, so that the
        // indexes fit the count, and the keys are opened only after it closes.
        TCMAccessBracket bracket(*wrapper, TCMAccessBracket::Read);
        const qint32 count = qint32(wrapper->getForeignKeysCount());
        for (qint32 i = 0; i < count; ++i)
            handles.append(wrapper->getForeignKeyAtIndex(i));
    }
    for (void *handle : std::as_const(handles)) {
        // A view of its own, released at once: the key is only read here.
        const std::unique_ptr<TCMForeignKey> key = CreateForeignKeyView(handle);
        if (!key)
            continue;
        // Declared after the key, so it is destroyed before it: the bracket is released while the
        // key it refers to still exists.
        TCMAccessBracket bracket(*key, TCMAccessBracket::Read);
        TQBForeignKeyInfo info;
        info.ReferencedSchema = key->ReferencedSchema();
        info.ReferencedTable = key->ReferencedTable();
        // The shorter side sets the length, so both lists of the record stay equally long: three
        // fields against two referenced ones give two pairs.
        const qint32 pairs = qint32(std::min(key->FieldCount(), key->ReferencedFieldCount()));
        for (qint32 i = 0; i < pairs; ++i) {
            info.Fields << key->getFieldAtIndex(i);
            info.ReferencedFields << key->getReferencedFieldAtIndex(i);
        }
        keys.append(info);
    }
    return keys;
}

// The functions capture nothing and look their wrapper up again from the handle on each call, so
// the table can be copied or assigned without carrying any state along.
TQBCatalogAccess defaultAccess()
{
    TQBCatalogAccess access;
    access.ConnType = [](void *object) -> quint32 {
        TCMBase *wrapper = ObtainCMBaseByHandle(object, true);
        return wrapper ? quint32(wrapper->ConnType()) : 0u;
    };
    access.ObtainObjectListScope = [](void *holder) -> void * {
        TCMBase *wrapper = ObtainCMBaseByHandle(holder, true);
        if (!wrapper)
            return nullptr;
        // On a system with schemas, a holder without a catalog gives null here, and the providers
        // take that as nothing to list.
        return ConnTypeHasSchemas(wrapper->ConnType()) ? wrapper->CCCatalog() : wrapper->CCServer();
    };
    access.ObjectName = [](void *object) { return ObtainCachedObjectName(object); };
    access.IsConnection = [](void *object) {
        TCMBase *wrapper = ObtainCMBaseByHandle(object, true);
        // An object without a wrapper counts as no connection, so the candidate provider then asks
        // for its name.
        return wrapper && !wrapper->CCCatalog() && !wrapper->CCSchema();
    };
    access.ObtainMiscList = [](void *object, TCMMiscInfoGroup group, void *params, QList<TQBListedObject> &items) {
        if (!CoreFacade)
            return false;
        StringObjectList list;
        const bool done = CoreFacade->obtainMiscListForEnumGroup(object, group, params, true, false, &list);
        // Whatever was listed is copied, even when the call reports false. The items are appended,
        // so the caller passes an empty list to receive this group alone.
        for (qsizetype i = 0; i < list.Count(); ++i)
            items.append({list.Strings(i), list.Objects(i)});
        return done;
    };
    access.FindSchemaObject = [](void *scope, const QString &schema, const QString &object) -> void * {
        // The window may execute under a schema whose database (or
        // connection) the object tree has not shown yet.
        TCMBase *wrapper = ObtainCMBaseByHandle(scope, true);
        if (!wrapper)
            return nullptr;
        void *schemaHandle = findChild(wrapper, gnSchema, schema);
        // An empty object name asks for the schema itself. A missing schema ends here too, with
        // null.
        if (!schemaHandle || object.isEmpty())
            return schemaHandle;
        // The schema may not have been shown in the object tree yet.
        TCMBase *schemaWrapper = ObtainCMBaseByHandle(schemaHandle, true);
        if (!schemaWrapper)
            return nullptr;
        // The groups are searched in this order and the first match wins, so a table is found
        // before a view of the same name.
        for (TGroupName group : {gnTable, gnView, gnMView})
            if (void *found = findChild(schemaWrapper, group, object))
                return found;
        return nullptr;
    };
    // The argument is a handle, so this calls a different overload from the one in libwyseRoutines
    // that takes an identifier type.
    access.IsTable = [](void *object) { return ObtainObjectImageIndex(object) == 3; };
    access.FetchForeignKeys = [](void *table, quint32 connType) {
        if (!CoreObjectFetcher)
            return;
        // MySQL and MariaDB have a fetch for foreign keys alone; the systems in the second branch
        // get them along with the table's other constraints. For another system, such as SQLite,
        // nothing is fetched here.
        if (connType == ccMYSQL || connType == ccMARIADB)
            CoreObjectFetcher->fetchTableForeignKeysComplete(table, TCMFetchScope(0), false);
        else if (connType == ccPGSQL || connType == ccORA || connType == ccMSSQL || connType == ccDAMENG)
            CoreObjectFetcher->fetchTableConstraintsComplete(table, TCMFetchScope(0));
    };
    access.ForeignKeys = [](void *table) { return foreignKeysOf(table); };
    access.DefaultSchema = [](void *holder) -> QString {
        TCMBase *wrapper = ObtainCMBaseByHandle(holder, true);
        if (!wrapper)
            return QString();
        if (void *schema = wrapper->CCSchema())
            return childName(schema);
        void *scope = ConnTypeHasSchemas(wrapper->ConnType()) ? wrapper->CCCatalog() : wrapper->CCServer();
        TCMBase *scopeWrapper = scope ? ObtainCMBaseByHandle(scope, true) : nullptr;
        if (!scopeWrapper)
            return QString();
        void *only = nullptr;
        {
            TCMAccessBracket bracket(*scopeWrapper, TCMAccessBracket::Read);
            // Only a single schema is unambiguous. With two or more, a bare name could mean either
            // of them, so the result stays empty. The name is read after the bracket has closed.
            if (ObtainObjectChildCount(scopeWrapper, gnSchema) == 1)
                only = ObtainObjectChildAtIndex(scopeWrapper, gnSchema, 0);
        }
        return only ? childName(only) : QString();
    };
    return access;
}

// Adds the listed objects as children of the type.
void addChildren(void *context, void *parent, const QList<TQBListedObject> &items, std::int32_t type)
{
    for (const TQBListedObject &item : items) {
        void *child = wyse::qb_addCandidateChild(context, parent);
        wyse::qb_setCandidateType(context, child, type);
        wyse::qb_setCandidateName(context, child, engineUtf8(item.Name).constData());
        wyse::qb_setCandidateData(context, child, item.Object);
    }
}

} // namespace

TQBCatalogAccess &QBCatalogAccess()
{
    // Built on first use, and C++ runs this once even when several threads arrive together. Later
    // changes through the reference take no lock, so make them while no provider is running.
    static TQBCatalogAccess access = defaultAccess();
    return access;
}

// Assigns into the same object, so a reference obtained earlier stays valid and sees the defaults.
void ResetQBCatalogAccess() { QBCatalogAccess() = defaultAccess(); }

void QBIdentifierCandidateProvider(void *holder, ZBool showSystemItems, void *context, void *parent)
{
    // Comes before the early returns, so a call that finds no scope has still prepared the
    // parent's children.
    wyse::qb_prepareCandidateChildren(context, parent);
    const TQBCatalogAccess &access = QBCatalogAccess();
    void *scope = holder ? access.ObtainObjectListScope(holder) : nullptr;
    if (!scope)
        return;
    // The lists of a connection's own scope name no database: the
    // connection's name is not one of its databases.
    const bool connectionScope = access.IsConnection && access.IsConnection(scope);
    // The parameter records below hold raw pointers into this array, so it must live until the
    // last list call has returned.
    const QByteArray scopeName = connectionScope ? QByteArray() : engineUtf8(access.ObjectName(scope));
    const std::uint8_t showSystem = showSystemItems ? 1 : 0;
    // Each call starts with a fresh item list, so groups don't mix. The result of ObtainMiscList
    // is not used: a group that yields no items simply adds no children.
    auto list = [&](void *object, TCMMiscInfoGroup group, void *params, std::int32_t type) {
        QList<TQBListedObject> items;
        access.ObtainMiscList(object, group, params, items);
        addChildren(context, parent, items, type);
    };

    // A null parent is the root of the tree, whose children are the schemas, or the databases on
    // systems without schemas.
    if (!parent) {
        STMiscSchemaParams params;
        params.Init();
        params.catalogName = scopeName.constData();
        params.shouldInsertDefaultItem = 0;
        params.showSystemItem = showSystem;
        list(holder, MiscSchema, &params, IdentifierTypeSCHEMA);
        return;
    }
    const std::int32_t parentType = wyse::qb_getCandidateType(context, parent);
    const quint32 connType = access.ConnType(holder);
    if (parentType == IdentifierTypeSCHEMA) {
        // The engine's string is decoded and freed, then encoded again into an array that stays
        // alive for all the lists of this branch.
        const QByteArray schema = engineUtf8(TakeEngineString(wyse::qb_getCandidateName(context, parent)));
        STMiscTableParams tables;
        InitMiscTableParams(tables);
        tables.catalogName = scopeName.constData();
        tables.schemaName = schema.constData();
        tables.showSystemItem = showSystem;
        list(holder, MiscTable, &tables, IdentifierTypeTABLE);
        STMiscViewParams views;
        InitMiscViewParams(views);
        views.catalogName = scopeName.constData();
        views.schemaName = schema.constData();
        views.showSystemItem = showSystem;
        list(holder, MiscView, &views, IdentifierTypeVIEW);
        // Only these systems have materialized views.
        if (connType == ccPGSQL || connType == ccORA || connType == ccDAMENG) {
            STMiscMaterializedViewParams materialized;
            InitMiscMaterializedViewParams(materialized);
            materialized.catalogName = scopeName.constData();
            materialized.schemaName = schema.constData();
            materialized.showSystemItem = showSystem;
            list(holder, MiscMaterializedView, &materialized, IdentifierTypeMATERIALIZED_VIEW);
        }
        return;
    }
    // Under a table or view the schema is one level further up. For the fields of shop.orders,
    // parent is "orders" and its own parent "shop", which gives schemaText "shop" and objectText
    // "orders".
    const QString schemaText =
        TakeEngineString(wyse::qb_getCandidateName(context, wyse::qb_getCandidateParent(context, parent)));
    const QString objectText = TakeEngineString(wyse::qb_getCandidateName(context, parent));
    const QByteArray schema = engineUtf8(schemaText);
    const QByteArray object = engineUtf8(objectText);
    STMiscTableFieldParams fields;
    InitMiscTableFieldParams(fields);
    fields.catalogName = scopeName.constData();
    fields.schemaName = schema.constData();
    fields.tableName = object.constData();
    switch (parentType) {
    case IdentifierTypeTABLE: {
        void *asked = holder;
        // SQLite's fields are asked of the schema object instead of the holder; the empty object
        // name makes FindSchemaObject return the schema. When it is not found, no fields are
        // listed, but the foreign keys below are still tried.
        if (access.ConnType(scope) == ccSQLITE)
            asked = access.FindSchemaObject(scope, schemaText, QString());
        if (asked)
            list(asked, MiscTableField, &fields, IdentifierTypeFIELD);
        // The keys are fetched here, after the fields, so that access.ForeignKeys has them when
        // the relation provider asks. A name that is not found, or is not a table, fetches
        // nothing.
        void *table = access.FindSchemaObject(scope, schemaText, objectText);
        if (table && access.IsTable(table))
            access.FetchForeignKeys(table, connType);
        break;
    }
    case IdentifierTypeVIEW:
        list(holder, MiscViewField, &fields, IdentifierTypeFIELD);
        break;
    case IdentifierTypeMATERIALIZED_VIEW:
        list(holder, MiscMaterializedViewField, &fields, IdentifierTypeFIELD);
        break;
    default:
        break;
    }
}

namespace {

// A name as the statement gives it; the schema is empty when the table was written without one.
struct ObjectName {
    QString schema;
    QString object;
};

ObjectName nameOf(void *sourceOrIdentifier)
{
    // Zeroed first, and null pointers become empty strings below, so the result never depends on
    // what the engine leaves unset.
    TQBObjectIdentifierInfo info{};
    wyse::qb_getObjectIdentifierInfo(sourceOrIdentifier, &info);
    return {DecodeFromCodePage(QByteArray(info.schemaName ? info.schemaName : ""), CodePageUTF8),
            DecodeFromCodePage(QByteArray(info.objectName ? info.objectName : ""), CodePageUTF8)};
}

void addRelation(void *list, void *leftSource, const QString &leftField, void *rightSource, const QString &rightField)
{
    void *left = wyse::qb_createFieldReference();
    void *right = wyse::qb_createFieldReference();
    // Kept in locals because the info records point into them until both references are set.
    const QByteArray leftName = engineUtf8(leftField);
    const QByteArray rightName = engineUtf8(rightField);
    const TQBFieldReferenceInfo leftInfo{leftSource, leftName.constData()};
    const TQBFieldReferenceInfo rightInfo{rightSource, rightName.constData()};
    wyse::qb_setFieldReferenceInfo(left, &leftInfo);
    wyse::qb_setFieldReferenceInfo(right, &rightInfo);
    wyse::qb_addRelation(list, left, right);
    // The references are needed only to add the relation and are freed here; the list stays with
    // the caller.
    wyse::qb_freeFieldReference(left);
    wyse::qb_freeFieldReference(right);
}

// An object identifier of the engine for schema.object; freed by the caller.
void *objectIdentifier(const QString &schemaName, const QString &objectName)
{
    void *identifier = wyse::qb_createObjectIdentifier();
    const QByteArray schema = engineUtf8(schemaName);
    const QByteArray object = engineUtf8(objectName);
    const TQBObjectIdentifierInfo info{schema.constData(), object.constData()};
    wyse::qb_setObjectIdentifierInfo(identifier, &info);
    return identifier;
}

} // namespace

void *QBRelationProvider(void *holder, void *newSource, void *sourceList)
{
    // Created before any check, so that each early return still hands the engine a list, empty
    // when there is nothing to join.
    void *relations = wyse::qb_createRelationList();
    const TQBCatalogAccess &access = QBCatalogAccess();
    void *scope = holder ? access.ObtainObjectListScope(holder) : nullptr;
    if (!scope || !newSource)
        return relations;
    // A statement typed by hand names its tables mostly without a schema:
    // such a name is the table of the schema it is read under.
    const QString defaultSchema = access.DefaultSchema ? access.DefaultSchema(holder) : QString();
    // Takes its own copy of the name and fills in only a missing schema: with the default "shop",
    // "orders" becomes shop.orders, while hr.orders stays as it is.
    const auto resolved = [&](ObjectName name) {
        if (name.schema.isEmpty())
            name.schema = defaultSchema;
        return name;
    };
    const ObjectName added = resolved(nameOf(newSource));
    void *table = access.FindSchemaObject(scope, added.schema, added.object);
    if (!table || !access.IsTable(table))
        return relations;

    // Keys of the new table that point at a table already in the query.
    for (const TQBForeignKeyInfo &key : access.ForeignKeys(table)) {
        void *identifier = objectIdentifier(key.ReferencedSchema, key.ReferencedTable);
        if (wyse::qb_sourceListHasIdentifier(sourceList, identifier)) {
            // One relation per pair of fields, so a key over (order_id, line_no) gives two
            // relations between the same tables.
            const qsizetype pairs = std::min(key.Fields.size(), key.ReferencedFields.size());
            for (qsizetype i = 0; i < pairs; ++i)
                addRelation(relations, newSource, key.Fields.at(i), identifier, key.ReferencedFields.at(i));
        }
        // Freed only after the relations that name it as their right side have been added.
        wyse::qb_freeObjectIdentifier(identifier);
    }
    // Keys of the tables already there that point at the new one.
    const qint32 count = wyse::qb_getSourceListCount(sourceList);
    for (qint32 s = 0; s < count; ++s) {
        void *source = wyse::qb_getSourceListItem(sourceList, s);
        const ObjectName present = resolved(nameOf(source));
        void *other = access.FindSchemaObject(scope, present.schema, present.object);
        if (!other || !access.IsTable(other))
            continue;
        for (const TQBForeignKeyInfo &key : access.ForeignKeys(other)) {
            // The comparison is exact and uses the resolved name, so a new table typed without a
            // schema still matches a key that references it under the default schema.
            if (key.ReferencedSchema != added.schema || key.ReferencedTable != added.object)
                continue;
            // The new source stays on the left, so the key's sides are swapped against the loop
            // above. Adding customers beside orders, whose customer_id references id, gives
            // customers.id on the left and orders.customer_id on the right.
            const qsizetype pairs = std::min(key.Fields.size(), key.ReferencedFields.size());
            for (qsizetype i = 0; i < pairs; ++i)
                addRelation(relations, newSource, key.ReferencedFields.at(i), source, key.Fields.at(i));
        }
    }
    return relations;
}

void InstallQueryBuilderProviders(void *engine, void *holder)
{
    // The library is checked first because the engine's entries are variables that are nil while
    // it is not loaded.
    if (!LibwyseUsable() || !engine)
        return;
    // The option is read at this moment; a later change of it reaches the engine only through
    // another installation.
    wyse::qb_setIdentifierCandidateProvider(engine, holder, ZelmoraOptions.ShowSystemItem ? 1 : 0,
                                            QBIdentifierCandidateProvider);
    wyse::qb_setRelationProvider(engine, holder, QBRelationProvider);
}
