/*
 * Derives the settings key of an object from a table that gives, for each kind, whose key to start
 * from, which segment to add and which name to end with. ObtainObjectRegistryKeyPath finds the
 * wrapper and the row, then either returns the holder's own cached key or calls itself for the
 * parent and appends to the result. Names pass through RegistryKeySegment, so that a backslash in
 * a name cannot add a level. The names and holder keys come from wrapper caches, so the path is
 * only as current as those caches.
 */
#include "ObjectRegistryKeyPath.h"

#include "CMBase.h"
#include "CMHolder.h"
#include "ZelmoraRoutines_LibKor.h"

#include <algorithm>
#include <iterator>

using namespace libkorInterface;

namespace {

// Whose key an object's key starts with.
enum class TKeyParent { Own, Schema, Catalog, Server, Holder, Privileges };

// One kind of object and how its key is formed. Segment carries its own backslashes, because the
// parts are joined without any separator: those followed by a name end in one, while
// "\ObjectPrivileges" does not, as no name follows it. For Own rows the segment is empty and is
// not read. UseDisplayName picks the cached display name over the plain name. Kinds with the same
// parent and segment, such as Table_PGSQL and TableNormal_PGSQL, share one key for the same name,
// so changing a segment moves the settings of that kind to another key.
struct TKeyRow {
    TCMObjectType Type;
    TKeyParent Parent;
    const char *Segment;
    bool UseDisplayName;
};

// Kinds not listed keep no settings: every kind of an ODBC connection, the
// data models' catalogs, conceptual schemas and tables, the MySQL and
// MariaDB indexes and triggers among them. "\Sysnonym\" is the key the
// program has always used for synonyms.
const TKeyRow KeyRows[] = {
    {Aggregate_PGSQL, TKeyParent::Schema, "\\Aggregate\\", false},
    {AggregationPipeline_MONGODB, TKeyParent::Schema, "\\AggregationPipeline\\", false},
    {AggregationPipelineFile_MONGODB, TKeyParent::Schema, "\\AggregationPipeline\\", false},
    {ApplicationRole_MSSQL, TKeyParent::Catalog, "\\ApplicationRole\\", false},
    {Assembly_MSSQL, TKeyParent::Catalog, "\\Assembly\\", false},
    {BackupDevice_MSSQL, TKeyParent::Server, "\\BackupDeviceDesign\\", false},
    {Cast_PGSQL, TKeyParent::Catalog, "\\Cast\\", false},
    {Catalog_MSSQL, TKeyParent::Own, "", false},
    {Catalog_PGSQL, TKeyParent::Own, "", false},
    {Catalog_SNOWFLAKE, TKeyParent::Own, "", false},
    {Conversion_PGSQL, TKeyParent::Schema, "\\Conversion\\", false},
    {DatabaseTrigger_MSSQL, TKeyParent::Catalog, "\\DatabaseTrigger\\", false},
    {DatabaseUser_MSSQL, TKeyParent::Catalog, "\\DatabaseUser\\", false},
    {DatabaseRole_MSSQL, TKeyParent::Catalog, "\\DatabaseRole\\", false},
    {DatabaseRole_SNOWFLAKE, TKeyParent::Catalog, "\\DatabaseRole\\", false},
    {DatabaseLink_ORA, TKeyParent::Schema, "\\DatabaseLink\\", false},
    {Directory_ORA, TKeyParent::Server, "\\Directory\\", false},
    {Document_MONGODB, TKeyParent::Server, "\\Document\\", false},
    {Domain_PGSQL, TKeyParent::Schema, "\\Domain\\", false},
    {Event_MARIADB, TKeyParent::Schema, "\\Event\\", false},
    {Event_MYSQL, TKeyParent::Schema, "\\Event\\", false},
    {ForeignServer_PGSQL, TKeyParent::Catalog, "\\ForeignServer\\", false},
    {Function_MYSQL, TKeyParent::Schema, "\\Function\\", false},
    {Function_MARIADB, TKeyParent::Schema, "\\Function\\", false},
    {Function_ORA, TKeyParent::Schema, "\\Function\\", false},
    {Function_PGSQL, TKeyParent::Schema, "\\Function\\", false},
    {Function_MSSQL, TKeyParent::Schema, "\\Function\\", false},
    {Function_MONGODB, TKeyParent::Schema, "\\Function\\", false},
    {Function_SNOWFLAKE, TKeyParent::Schema, "\\Function\\", false},
    {Function_DAMENG, TKeyParent::Schema, "\\Function\\", false},
    {GridFS_MONGODB, TKeyParent::Schema, "\\GridFS\\", false},
    {Group_PGSQL, TKeyParent::Server, "\\User\\", false},
    {Login_MSSQL, TKeyParent::Server, "\\User\\", false},
    {Role_DAMENG, TKeyParent::Server, "\\User\\", false},
    {Role_MARIADB, TKeyParent::Server, "\\User\\", false},
    {Role_MSSQL, TKeyParent::Server, "\\User\\", false},
    {Role_ORA, TKeyParent::Server, "\\User\\", false},
    {Role_PGSQL, TKeyParent::Server, "\\User\\", false},
    {Role_SNOWFLAKE, TKeyParent::Server, "\\User\\", false},
    {User_DAMENG, TKeyParent::Server, "\\User\\", false},
    {User_MARIADB, TKeyParent::Server, "\\User\\", false},
    {User_MYSQL, TKeyParent::Server, "\\User\\", false},
    {User_ORA, TKeyParent::Server, "\\User\\", false},
    {User_PGSQL, TKeyParent::Server, "\\User\\", false},
    {User_REDIS, TKeyParent::Server, "\\User\\", false},
    {User_SNOWFLAKE, TKeyParent::Server, "\\User\\", false},
    {User_SQLITE, TKeyParent::Server, "\\User\\", false},
    {Index_DAMENG, TKeyParent::Schema, "\\Index\\", false},
    {Index_ORA, TKeyParent::Schema, "\\Index\\", false},
    {Index_PGSQL, TKeyParent::Schema, "\\Index\\", false},
    {Index_SQLITE, TKeyParent::Schema, "\\Index\\", false},
    {Index_MSSQL, TKeyParent::Schema, "\\Index\\", false},
    {Index_MONGODB, TKeyParent::Schema, "\\Index\\", false},
    {Java_ORA, TKeyParent::Schema, "\\JavaDesign\\", false},
    {Language_PGSQL, TKeyParent::Catalog, "\\Language\\", false},
    {LinkedServer_MSSQL, TKeyParent::Server, "\\LinkedServerDesign\\", false},
    {MapReduce_MONGODB, TKeyParent::Schema, "\\MapReduceDesign\\", false},
    {MaterializedView_DAMENG, TKeyParent::Schema, "\\MViewDesign\\", false},
    {MaterializedView_ORA, TKeyParent::Schema, "\\MViewDesign\\", false},
    {MaterializedView_PGSQL, TKeyParent::Schema, "\\MViewDesign\\", false},
    {MaterializedView_SNOWFLAKE, TKeyParent::Schema, "\\MViewDesign\\", false},
    {MaterializedViewLog_ORA, TKeyParent::Schema, "\\MViewLogDesign\\", false},
    {MaterializedViewLog_DAMENG, TKeyParent::Schema, "\\MViewLogDesign\\", false},
    {Operator_PGSQL, TKeyParent::Schema, "\\Operator\\", false},
    {OperatorClass_PGSQL, TKeyParent::Schema, "\\OperatorClass\\", true},
    {Package_ORA, TKeyParent::Schema, "\\Package\\", true},
    {Package_PGSQL, TKeyParent::Schema, "\\Package\\", true},
    {Package_DAMENG, TKeyParent::Schema, "\\Package\\", true},
    {PackageBody_ORA, TKeyParent::Schema, "\\PackageBody\\", true},
    {PackageBody_PGSQL, TKeyParent::Schema, "\\PackageBody\\", true},
    {PackageBody_DAMENG, TKeyParent::Schema, "\\PackageBody\\", true},
    {PartitionFunction_MSSQL, TKeyParent::Catalog, "\\PartitionFunctionDesign\\", false},
    {PartitionScheme_MSSQL, TKeyParent::Catalog, "\\PartitionSchemeDesign\\", false},
    {PrivilegeCollection_DAMENG, TKeyParent::Privileges, "\\ObjectPrivileges", false},
    {PrivilegeCollection_MARIADB, TKeyParent::Privileges, "\\ObjectPrivileges", false},
    {PrivilegeCollection_MONGODB, TKeyParent::Privileges, "\\ObjectPrivileges", false},
    {PrivilegeCollection_MSSQL, TKeyParent::Privileges, "\\ObjectPrivileges", false},
    {PrivilegeCollection_MYSQL, TKeyParent::Privileges, "\\ObjectPrivileges", false},
    {PrivilegeCollection_PGSQL, TKeyParent::Privileges, "\\ObjectPrivileges", false},
    {PrivilegeCollection_ORA, TKeyParent::Privileges, "\\ObjectPrivileges", false},
    {PrivilegeCollection_SNOWFLAKE, TKeyParent::Privileges, "\\ObjectPrivileges", false},
    {PublicDatabaseLink_ORA, TKeyParent::Server, "\\PublicDatabaseLink\\", false},
    {PublicSynonym_ORA, TKeyParent::Server, "\\PublicSynonym\\", false},
    {Query, TKeyParent::Holder, "\\Query\\", false},
    {Role_MONGODB, TKeyParent::Schema, "\\User\\", false},
    {User_MONGODB, TKeyParent::Schema, "\\User\\", false},
    {Schema_LOGICAL, TKeyParent::Own, "", false},
    {Schema_MARIADB, TKeyParent::Own, "", false},
    {Schema_MONGODB, TKeyParent::Own, "", false},
    {Schema_MYSQL, TKeyParent::Own, "", false},
    {Schema_ORA, TKeyParent::Own, "", false},
    {Schema_PGSQL, TKeyParent::Own, "", false},
    {Schema_REDIS, TKeyParent::Own, "", false},
    {Schema_SNOWFLAKE, TKeyParent::Own, "", false},
    {Schema_DAMENG, TKeyParent::Own, "", false},
    {Schema_SQLITE, TKeyParent::Own, "", false},
    {Schema_MSSQL, TKeyParent::Own, "", false},
    {Sequence_MARIADB, TKeyParent::Schema, "\\Sequence\\", false},
    {Sequence_MYSQL, TKeyParent::Schema, "\\Sequence\\", false},
    {Sequence_ORA, TKeyParent::Schema, "\\Sequence\\", false},
    {Sequence_PGSQL, TKeyParent::Schema, "\\Sequence\\", false},
    {Sequence_SNOWFLAKE, TKeyParent::Schema, "\\Sequence\\", false},
    {Sequence_DAMENG, TKeyParent::Schema, "\\Sequence\\", false},
    {Server_CONCEPTUAL, TKeyParent::Own, "", false},
    {Server_LOGICAL, TKeyParent::Own, "", false},
    {Server_MARIADB, TKeyParent::Own, "", false},
    {Server_MONGODB, TKeyParent::Own, "", false},
    {Server_MYSQL, TKeyParent::Own, "", false},
    {Server_ORA, TKeyParent::Own, "", false},
    {Server_PGSQL, TKeyParent::Own, "", false},
    {Server_REDIS, TKeyParent::Own, "", false},
    {Server_SNOWFLAKE, TKeyParent::Own, "", false},
    {Server_DAMENG, TKeyParent::Own, "", false},
    {Server_SQLITE, TKeyParent::Own, "", false},
    {Server_MSSQL, TKeyParent::Own, "", false},
    {ServerTrigger_MSSQL, TKeyParent::Server, "\\ServerTrigger\\", false},
    {Synonym_ORA, TKeyParent::Schema, "\\Sysnonym\\", false},
    {Synonym_MSSQL, TKeyParent::Schema, "\\Sysnonym\\", false},
    {Synonym_PGSQL, TKeyParent::Schema, "\\Sysnonym\\", false},
    {Table_DAMENG, TKeyParent::Schema, "\\TableDesign\\", false},
    {TableNormal_DAMENG, TKeyParent::Schema, "\\TableDesign\\", false},
    {TableExternal_DAMENG, TKeyParent::Schema, "\\TableDesign\\", false},
    {Table_LOGICAL, TKeyParent::Schema, "\\TableDesign\\", false},
    {Table_MARIADB, TKeyParent::Schema, "\\TableDesign\\", false},
    {Table_MYSQL, TKeyParent::Schema, "\\TableDesign\\", false},
    {Table_MONGODB, TKeyParent::Schema, "\\TableDesign\\", false},
    {TableTimeSeries_MONGODB, TKeyParent::Schema, "\\TableDesign\\", false},
    {Table_ORA, TKeyParent::Schema, "\\TableDesign\\", false},
    {TableNormal_ORA, TKeyParent::Schema, "\\TableDesign\\", false},
    {TableExternal_ORA, TKeyParent::Schema, "\\TableDesign\\", false},
    {TableIndexOrganized_ORA, TKeyParent::Schema, "\\TableDesign\\", false},
    {Table_PGSQL, TKeyParent::Schema, "\\TableDesign\\", false},
    {TableNormal_PGSQL, TKeyParent::Schema, "\\TableDesign\\", false},
    {TableForeign_PGSQL, TKeyParent::Schema, "\\TableDesign\\", false},
    {TablePartitioned_PGSQL, TKeyParent::Schema, "\\TableDesign\\", false},
    {TableRedshiftExternal_PGSQL, TKeyParent::Schema, "\\TableDesign\\", false},
    {Table_SNOWFLAKE, TKeyParent::Schema, "\\TableDesign\\", false},
    {TableHybrid_SNOWFLAKE, TKeyParent::Schema, "\\TableDesign\\", false},
    {TableDynamic_SNOWFLAKE, TKeyParent::Schema, "\\TableDesign\\", false},
    {Table_SQLITE, TKeyParent::Schema, "\\TableDesign\\", false},
    {Table_MSSQL, TKeyParent::Schema, "\\TableDesign\\", false},
    {Tablespace_DAMENG, TKeyParent::Server, "\\Tablespace\\", false},
    {Tablespace_MYSQL, TKeyParent::Server, "\\Tablespace\\", false},
    {Tablespace_ORA, TKeyParent::Server, "\\Tablespace\\", false},
    {Tablespace_PGSQL, TKeyParent::Server, "\\Tablespace\\", false},
    {Table_REDIS, TKeyParent::Schema, "\\DataView\\", false},
    {Trigger_DAMENG, TKeyParent::Schema, "\\Trigger\\", false},
    {Trigger_ORA, TKeyParent::Schema, "\\Trigger\\", false},
    {Trigger_PGSQL, TKeyParent::Schema, "\\Trigger\\", false},
    {Trigger_SQLITE, TKeyParent::Schema, "\\Trigger\\", false},
    {Trigger_MSSQL, TKeyParent::Schema, "\\Trigger\\", false},
    {TypeCollection_ORA, TKeyParent::Schema, "\\CollectionTypeDesign\\", false},
    {TypeObject_ORA, TKeyParent::Schema, "\\ObjectType\\", false},
    {Type_PGSQL, TKeyParent::Schema, "\\Type\\", false},
    {TypeBase_PGSQL, TKeyParent::Schema, "\\Type\\", false},
    {TypeComposite_PGSQL, TKeyParent::Schema, "\\Type\\", false},
    {TypeEnum_PGSQL, TKeyParent::Schema, "\\Type\\", false},
    {TypeRange_PGSQL, TKeyParent::Schema, "\\Type\\", false},
    {View_DAMENG, TKeyParent::Schema, "\\ViewDesign\\", false},
    {View_MARIADB, TKeyParent::Schema, "\\ViewDesign\\", false},
    {View_MYSQL, TKeyParent::Schema, "\\ViewDesign\\", false},
    {View_MONGODB, TKeyParent::Schema, "\\ViewDesign\\", false},
    {View_ORA, TKeyParent::Schema, "\\ViewDesign\\", false},
    {View_PGSQL, TKeyParent::Schema, "\\ViewDesign\\", false},
    {View_SNOWFLAKE, TKeyParent::Schema, "\\ViewDesign\\", false},
    {View_SQLITE, TKeyParent::Schema, "\\ViewDesign\\", false},
    {View_MSSQL, TKeyParent::Schema, "\\ViewDesign\\", false},
    {XMLSchema_ORA, TKeyParent::Schema, "\\XMLSchemaDesign\\", false},
};

// Searches the table from the top, so if a kind were listed twice the first row would win. The
// result points into the static table and is not to be freed; it is null for a kind that has no
// row, which callers must test.
const TKeyRow *RowOf(quint32 type)
{
    const auto found = std::find_if(std::begin(KeyRows), std::end(KeyRows),
                                    [type](const TKeyRow &row) { return quint32(row.Type) == type; });
    // std::find_if reports a miss as the end of the table, which must not be dereferenced; it is
    // turned into null here.
    return found == std::end(KeyRows) ? nullptr : found;
}

} // namespace

// Works on one name at a time, not on a whole path: given a joined path it would escape the
// separators as well.
QString RegistryKeySegment(const QString &name)
{
    // The backslash alone decides. "50%" has none and is returned unchanged, percent sign
    // included, so existing keys for such names stay where they are.
    if (!name.contains(QLatin1Char('\\')))
        return name;
    QString segment = name;
    // The percent signs must be replaced before the backslashes. "a\b%" becomes "a\b%25" here and
    // "a%5Cb%25" in the next step; in the opposite order the percent sign of the new %5C would
    // itself be escaped, giving "a%255Cb%25".
    segment.replace(QLatin1Char('%'), QStringLiteral("%25"));
    segment.replace(QLatin1Char('\\'), QStringLiteral("%5C"));
    return segment;
}

// Works from the object up to its parent by recursion, which ends at an Own row, at a kind without
// a row, or at a missing parent or wrapper. For a Table_PGSQL named "orders" the row says Schema
// and "\TableDesign\"; the call for its schema finds an Own row and returns the cached key, say
// "K", and the result is "K\TableDesign\orders". An empty result means that there is no key to
// use, so callers should test for it before they read or write settings.
QString ObtainObjectRegistryKeyPath(void *hObject)
{
    if (!hObject)
        return QString();
    // The wrapper supplies both the parent handles and the cached names, so without one no path
    // can be built.
    TCMBase *object = ObtainCMBaseByHandle(hObject, false);
    if (!object)
        return QString();
    const TKeyRow *row = RowOf(quint32(ObtainObjectTypeOfHandle(hObject)));
    // This also ends the recursion for a parent whose kind is not listed; the child then goes on
    // with an empty parent key.
    if (!row)
        return QString();
    // Handled before the parent lookup because such an object is the root of its key: nothing is
    // put before or after the holder's key, and its name is not added.
    if (row->Parent == TKeyParent::Own) {
        // The table knows only the kind, not the class of the wrapper, so the cast is checked: a
        // wrapper that is not a TCMHolder has no FKey_Cache and gives an empty path.
        auto *holder = dynamic_cast<TCMHolder *>(object);
        return holder ? holder->FKey_Cache : QString();
    }
    void *parent = nullptr;
    // The row alone decides which ancestor is used, and levels between are skipped. An Index_PGSQL
    // hangs directly below its schema, so its key does not mention the table it belongs to.
    switch (row->Parent) {
    case TKeyParent::Schema: parent = object->CCSchema(); break;
    case TKeyParent::Catalog: parent = object->CCCatalog(); break;
    case TKeyParent::Server:
    // Privilege collections start from the server's key just as Server rows do; they differ only
    // at the end, where no name is added.
    case TKeyParent::Privileges: parent = object->CCServer(); break;
    // The holder of a query can be of various kinds, so its key is whatever the recursive call
    // gives for that kind.
    case TKeyParent::Holder: parent = object->CCHolder(); break;
    // Not reached, since Own rows have returned above; the label keeps the switch complete for
    // every value of TKeyParent.
    case TKeyParent::Own: break;
    }
    // A parent of a kind without a key (or none) adds nothing: the path then
    // starts with the segment.
    const QString parentKey = parent && parent != hObject ? ObtainObjectRegistryKeyPath(parent) : QString();
    // With an empty parent key the path begins with the segment's own backslash: a table "t1"
    // would give "\TableDesign\t1".
    const QString segment = QString::fromLatin1(row->Segment);
    // The collection's name is left out, so a server has one such key: server key "K" gives
    // "K\ObjectPrivileges" whatever the collection is called.
    if (row->Parent == TKeyParent::Privileges)
        return parentKey + segment;
    // Only the object's own name is escaped. The parent key is already a finished path, and
    // escaping it again would destroy its separators. As the name is part of the key, a renamed
    // object gets a different path once its cache holds the new name, and settings stored under
    // the old path are not moved here. Package and operator class rows take the display name; the
    // other named rows take the plain one.
    return parentKey + segment +
           RegistryKeySegment(row->UseDisplayName ? object->FDisplayName_Cache : object->FName_Cache);
}
