/*
 * Builds the description of each object type in the tree, a list of numbered, typed properties
 * plus the rows of its information pane, and registers it with the kinds registry. On the first
 * call ensureKinds collects the builders' results through wantedKinds, defines them and remembers
 * what the registry then returns; later calls compare against that memory and put back what has
 * changed. One lock guards the remembered descriptions. The product context takes another path:
 * adoptProductContext gives its properties straight to the one object, under the store's lock. Two
 * functions at the end translate between object types and connection types.
 */
#include "TreeKinds.h"

#include "savedfiles/SavedFiles.h"

#include "MemberProperties.h"

#include "aiqueries/AIQueryLibrary.h"
#include "snippets/SnippetLibrary.h"
#include "store/ObjectKinds.h"

#include <map>
#include <mutex>
#include <shared_mutex>
#include <utility>
#include <vector>

namespace korlib::dbtree {

using namespace libkorInterface;
using K = PropertyKind;

namespace {

// These definitions are not registered as a kind; adoptProductContext builds a property set from
// them. The Projects entry has a second role there, as its presence marks a context that was
// already set up, so it has to stay in this list.
std::vector<PropertyDefinition> contextProperties()
{
    return {{ContextProp::Clouds, K::ObjectList},        {ContextProp::LocalProject, K::Handle},
            {ContextProp::Schedules, K::ObjectList},     {ContextProp::ScheduleVGroups, K::ObjectList},
            {ContextProp::Favorites, K::ObjectList},     {ContextProp::Recents, K::ObjectList},
            {ContextProp::Continues, K::ObjectList},     {ContextProp::Startups, K::ObjectList},
            {ContextProp::RecentCharts, K::ObjectList},  {ContextProp::RecentModels, K::ObjectList},
            {ContextProp::Projects, K::ObjectList},      {ContextProp::DocumentsFolder, K::Text}};
}

ObjectKind projectKind()
{
    using namespace ProjectProp;
    // The first inner list holds the properties, the second the information rows. A row names its
    // property by number, so the row's type has to agree with the property's: CloudCreatedTime is
    // an Int64 and is shown through InfoInt64.
    return {{{Name, K::Text},
             {DisplayName, K::Text},
             {ProjectType, K::Int32},
             {Children, K::ObjectList},
             {ModelWorkspaceFiles, K::ObjectList},
             {ChartsWorkspaces, K::ObjectList},
             {ServerVGroups, K::ObjectList},
             {ModelVGroups, K::ObjectList},
             {ModelWorkspaceFileVGroups, K::ObjectList},
             {ChartsWorkspaceVGroups, K::ObjectList},
             {Snippets, K::ObjectList},
             {AIAssistantQueries, K::ObjectList},
             {CloudOwnerUserID, K::Text},
             {CloudOwnerUUID, K::Text},
             {CloudProjectUUID, K::Text},
             {CloudProjectIsInitial, K::Bool},
             {CloudProjectIsSharedByOthers, K::Bool},
             {CloudProjectRole, K::Text},
             {CloudProjectMembersCount, K::Int32},
             {CloudCreatedTime, K::Int64},
             {CloudModifiedTime, K::Int64},
             {CloudOwnerFullName, K::Text}},
            // The pane of a cloud project: who owns it, when it was made and
            // its identity in the cloud; the program writes the first two.
            {{"Project Owner", CloudOwnerUserID, -1, InfoText},
             {"Created Date", CloudCreatedTime, -1, InfoInt64},
             {"UUID", CloudProjectUUID, -1, InfoText}}};
}

// The connection objects of the tree have the numbers and types of their
// system, and a mark for the embedded default connection.
ObjectKind serverKind(std::uint32_t type)
{
    // The properties come by value, so the mark added next stays in this copy and does not reach
    // other users of serverProperties.
    std::vector<PropertyDefinition> properties = servers::serverProperties(type);
    properties.push_back({ServerProp::IsEmbeddedDefault, K::Bool});
    return {std::move(properties), {}};
}

// A file server is a SQLite connection to the database an imported file was
// read into, which also names the file and keeps the import's settings.
ObjectKind fileServerKind()
{
    // Starting from the SQLite description keeps each SQLite number valid on a file server, so
    // code that reads a connection's properties works on both. The extra numbers are appended and
    // must not collide with those already there.
    ObjectKind kind = serverKind(Server_SQLITE);
    for (const PropertyDefinition &extra : fileServerProperties())
        kind.properties.push_back(extra);
    return kind;
}

ObjectKind schemaKind()
{
    using namespace SchemaProp;
    std::vector<PropertyDefinition> properties = {{Name, K::Text},           {OldName, K::Text},
                                                  {DisplayName, K::Text},    {IsMainDatabase, K::Bool},
                                                  {FilePath, K::Text}};
    // These properties differ only in number, so they are added in a loop. A new list in
    // SchemaProp needs an entry here too, as the number alone gives a schema object no place to
    // hold the list.
    for (std::int32_t list : {Queries, Backups, Reports, QueryVGroups, BackupVGroups, ReportVGroups,
                              QueryExportProfiles, TableProfiles, TableDefaultProfiles, Tables, Views, Indexes,
                              Triggers, TableImportProfiles, TableExportProfiles, ViewExportProfiles, BackupProfiles,
                              TableVGroups, ViewVGroups, IndexVGroups, TriggerVGroups})
        properties.push_back({list, K::ObjectList});
    return {std::move(properties), {}};
}

ObjectKind tableKind()
{
    using namespace TableProp;
    // The row of the database that holds the table; the program knows its
    // name from the table's parent.
    constexpr std::int32_t InfoDatabaseName = 21;
    // The primary key takes two properties: HeldPrimaryKey is the list that owns the object, and
    // PrimaryKey is a handle that only points at it. Code that replaces the key has to change
    // both, or the handle would still name the old object.
    return {{{Name, K::Text},
             {OldName, K::Text},
             {DisplayName, K::Text},
             {VirtualGroup, K::Handle},
             {IsSystemItem, K::Bool},
             {Fields, K::ObjectList},
             {PrimaryKey, K::Handle},
             {Indexes, K::ObjectList},
             {ForeignKeys, K::ObjectList},
             {Uniques, K::ObjectList},
             {Checks, K::ObjectList},
             {Triggers, K::ObjectList},
             {RootPage, K::Int32},
             {SQL, K::Text},
             {HasIndexes, K::Bool},
             {HasTriggers, K::Bool},
             {AutoIncrement, K::Int32},
             {HasAutoIncrementInDB, K::Bool},
             {IsWithoutRowID, K::Bool},
             {HeldPrimaryKey, K::ObjectList}},
            {{"Database", InfoDatabaseName, -1, InfoText},
             {"Group", VirtualGroup, -1, InfoHandle},
             {"Has Indexes", HasIndexes, -1, InfoBool},
             {"Has Triggers", HasTriggers, -1, InfoBool},
             {"Root Page", RootPage, -1, InfoInt32}}};
}

ObjectKind viewKind()
{
    using namespace ViewProp;
    return {{{Name, K::Text},
             {OldName, K::Text},
             {DisplayName, K::Text},
             {VirtualGroup, K::Handle},
             {Definition, K::Text},
             {Fields, K::ObjectList},
             {Triggers, K::ObjectList}},
            {}};
}

ObjectKind fieldKind()
{
    using namespace FieldProp;
    // IsNullable is an Int32 and not a Bool because it has three states, so it is written with
    // setInt. A column that says nothing about NULL (0) stays distinct from one that says NULL (1)
    // or NOT NULL (2).
    return {{{Name, K::Text},
             {OldName, K::Text},
             {DisplayName, K::Text},
             {Type, K::Text},
             {IsNullable, K::Int32},
             {DefaultValue, K::Text},
             {DefaultValueType, K::Int32},
             {IsAutoIncrement, K::Bool},
             {GeneratedType, K::Int32},
             {GeneratedAlwaysAsValue, K::Text},
             {PrimaryKeyPosition, K::Int32},
             {IsHidden, K::Bool}},
            {}};
}

ObjectKind primaryKeyKind()
{
    using namespace PrimaryKeyProp;
    // Fields is a list of names here, not of objects as in a table or an index. The order of the
    // names is the order of the key: for PRIMARY KEY (b, a) it is b, then a.
    return {{{Name, K::Text}, {OldName, K::Text}, {DisplayName, K::Text}, {Fields, K::TextList}}, {}};
}

ObjectKind indexKind()
{
    using namespace IndexProp;
    // Fields holds objects because each indexed column has its own collation and direction, which
    // a plain list of names could not carry. The table is named by text, not by a handle.
    return {{{Name, K::Text},
             {OldName, K::Text},
             {DisplayName, K::Text},
             {VirtualGroup, K::Handle},
             {TableName, K::Text},
             {IsUnique, K::Bool},
             {Fields, K::ObjectList},
             {SQL, K::Text},
             {IsPartial, K::Bool},
             {Origin, K::Int32}},
            {}};
}

ObjectKind indexFieldKind()
{
    using namespace IndexFieldProp;
    return {{{Name, K::Text}, {OldName, K::Text}, {DisplayName, K::Text}, {Collate, K::Text}, {Order, K::Int32}}, {}};
}

ObjectKind foreignKeyKind()
{
    using namespace ForeignKeyProp;
    // SQL pairs the columns of a foreign key by position, so Fields and ReferencedFields have to
    // keep the same order: for (a, b) referencing (x, y), a belongs to x and b to y.
    return {{{Name, K::Text},
             {OldName, K::Text},
             {DisplayName, K::Text},
             {Fields, K::TextList},
             {ReferencedSchema, K::Text},
             {ReferencedTable, K::Text},
             {ReferencedFields, K::TextList},
             {OnDelete, K::Text},
             {OnUpdate, K::Text},
             {Match, K::Text}},
            {}};
}

ObjectKind triggerKind()
{
    using namespace TriggerProp;
    // Fire and Event are separate numbers, so BEFORE UPDATE is Fire 1 with Event 3. Columns is a
    // list of names, which suits the UPDATE OF form of a trigger.
    return {{{Name, K::Text},
             {OldName, K::Text},
             {DisplayName, K::Text},
             {VirtualGroup, K::Handle},
             {TriggerType, K::Int32},
             {ObjectName, K::Text},
             {Fire, K::Int32},
             {Event, K::Int32},
             {Condition, K::Text},
             {Columns, K::TextList},
             {Definition, K::Text},
             {IsForEachRow, K::Bool}},
            memberInfoRows(Trigger_SQLITE)};
}

ObjectKind checkKind()
{
    using namespace CheckProp;
    return {{{Name, K::Text}, {OldName, K::Text}, {DisplayName, K::Text}, {Expression, K::Text}},
            memberInfoRows(Check_SQLITE)};
}

// The kinds as this module described them, to tell whether one has been
// described otherwise since.
struct Described {
    // Held for the whole comparing and defining part of ensureKinds, so two threads arriving first
    // together cannot both fill the map.
    std::mutex lock;
    // Compared by pointer, not by content. Because the map shares ownership, a remembered
    // description stays alive and its address cannot be reused by a newer one, which would make a
    // changed kind look unchanged.
    std::map<std::uint32_t, std::shared_ptr<const ObjectKind>> kinds;
};

Described &described()
{
    // A local static is made on first use, and the language makes that initialization thread-safe,
    // so the lock exists before any caller can take it.
    static Described made;
    return made;
}

// Returns a fresh map on each call, which lets ensureKinds move the descriptions out of it. With
// emplace the first entry for a type stays and a later one for the same type is ignored, so the
// order of these lines matters if types ever overlap.
std::map<std::uint32_t, ObjectKind> wantedKinds()
{
    std::map<std::uint32_t, ObjectKind> kinds;
    kinds.emplace(Project, projectKind());
    // Relies on the connection types being consecutive numbers. Server_UNKNOWN is included, so a
    // connection of an unknown system has properties as well.
    for (std::uint32_t type = Server_CONCEPTUAL; type <= Server_UNKNOWN; ++type)
        kinds.emplace(type, serverKind(type));
    kinds.emplace(ChartsFileServer, fileServerKind());
    kinds.emplace(Schema_SQLITE, schemaKind());
    kinds.emplace(Table_SQLITE, tableKind());
    kinds.emplace(View_SQLITE, viewKind());
    kinds.emplace(TableField_SQLITE, fieldKind());
    kinds.emplace(PrimaryKey_SQLITE, primaryKeyKind());
    kinds.emplace(Index_SQLITE, indexKind());
    kinds.emplace(IndexField_SQLITE, indexFieldKind());
    kinds.emplace(ForeignKey_SQLITE, foreignKeyKind());
    kinds.emplace(Trigger_SQLITE, triggerKind());
    kinds.emplace(Check_SQLITE, checkKind());
    kinds.emplace(Snippet, snippets::snippetKind());
    kinds.emplace(Range, snippets::rangeKind());
    kinds.emplace(AIAssistantQuery, aiqueries::queryKind());
    kinds.emplace(Query, savedfiles::queryKind());
    kinds.emplace(ProfileTable, savedfiles::tableProfileKind());
    // These profile types share one form, so each gets its own copy of the same description.
    for (std::uint32_t type : savedfiles::simpleProfileTypes())
        kinds.emplace(type, savedfiles::simpleProfileKind());
    return kinds;
}

} // namespace

void ensureKinds()
{
    // The settings of connections and their parts.
    servers::ensureServerKinds();
    Described &made = described();
    std::lock_guard locker(made.lock);
    // An empty map means that nothing was registered yet. If building the wanted kinds throws, the
    // map is still empty and the next call starts over.
    if (made.kinds.empty()) {
        for (auto &[type, kind] : wantedKinds()) {
            kinds::define(type, std::move(kind));
            // The description was moved away in the line above, and later checks compare pointers,
            // so the pointer to remember is the one the registry returns.
            made.kinds[type] = kinds::of(type);
        }
        return;
    }
    for (auto &[type, kind] : made.kinds) {
        // A different pointer means that someone defined this type again since, even if the
        // contents happen to be equal.
        if (kinds::of(type) != kind) {
            // Defines from a copy, because the remembered description is const and shared. The
            // pointer is then read again; with the old one, the next call would see a difference
            // and define the type once more.
            kinds::define(type, ObjectKind(*kind));
            kind = kinds::of(type);
        }
    }
}

void adoptProductContext(KorObject *productContext)
{
    if (!productContext)
        return;
    ObjectStore &store = ObjectStore::instance();
    std::unique_lock locker(store.lock());
    // The lookup and the replacement happen under one exclusive lock, so the object cannot leave
    // the store in between and two callers cannot both set it up. A pointer the store does not
    // know is ignored.
    if (!store.findLocked(productContext) || productContext->properties().find(ContextProp::Projects))
        return;
    // Replaces the whole property set, values included. Without the check above, a second call
    // would empty the lists, among them the one that holds the local project.
    productContext->properties() = PropertySet(contextProperties());
}

std::vector<PropertyDefinition> fileServerProperties()
{
    // HeldImport owns the import settings object, while Import is only a handle to it, the same
    // pairing as a table's primary key.
    return {{FileServerProp::FileDatabaseName, K::Text},
            {FileServerProp::Import, K::Handle},
            {FileServerProp::SourceFile, K::Text},
            {FileServerProp::FileType, K::Int32},
            {FileServerProp::HeldImport, K::ObjectList}};
}

TCCConnType connTypeOfServerType(std::uint32_t type)
{
    // The mapping is not one to one: a file server is a SQLite connection too, so both types give
    // ccSQLITE.
    switch (type) {
    case Server_MARIADB: return ccMARIADB;
    case Server_MONGODB: return ccMONGODB;
    case Server_MYSQL: return ccMYSQL;
    case Server_ODBC: return ccODBC;
    case Server_ORA: return ccORA;
    case Server_PGSQL: return ccPGSQL;
    case Server_REDIS: return ccREDIS;
    case Server_SNOWFLAKE: return ccSNOWFLAKE;
    case Server_DAMENG: return ccDAMENG;
    case Server_SQLITE:
    case ChartsFileServer: return ccSQLITE;
    case Server_MSSQL: return ccMSSQL;
    case Server_CONCEPTUAL: return ccConceptual;
    case Server_LOGICAL: return ccLogical;
    default: return ccUnknown;
    }
}

std::uint32_t serverTypeOf(TCCConnType connType)
{
    // Searches with the forward mapping instead of a second table, so a system added to the switch
    // above is found here as well, provided its type lies in this range. The first match wins. The
    // loop stops before Server_UNKNOWN, which is the answer when nothing matches.
    for (std::uint32_t type = Server_CONCEPTUAL; type < Server_UNKNOWN; ++type) {
        if (connTypeOfServerType(type) == connType)
            return type;
    }
    return Server_UNKNOWN;
}

} // namespace korlib::dbtree
