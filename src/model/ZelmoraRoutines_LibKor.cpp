/*
 * Ties the core's object handles to their wrapper classes and answers questions about a bare
 * handle, such as its type, name or picture number. One shared table maps a type to a class: its
 * first use builds it from the built-in rows, lookups read it under a read lock and registrations
 * change it under a write lock. The core gives the type of a handle, the table gives the class of
 * that type, and the class makes the wrapper. ObtainObjectName and ObtainObjectDisplayName prefer
 * a wrapper that already exists and otherwise make a short-lived one, fetch its properties and
 * drop it. The picture, form, language and import routines are plain conversions that leave the
 * table alone.
 */
#include "ZelmoraRoutines_LibKor.h"

#include "CMCatalog.h"
#include "Localization.h"
#include "CMChartsChart.h"
#include "CMChartsChartField.h"
#include "CMChartsDashboard.h"
#include "CMChartsDataSource.h"
#include "CMChartsDataSourceCustomBaseField.h"
#include "CMChartsFileServer.h"
#include "CMChartsDataSourceJoin.h"
#include "CMChartsDataSourceJoinCondition.h"
#include "CMChartsDataSourceJoinTreeNode.h"
#include "CMChartsParameter.h"
#include "CMAggregationPipelineFile_MONGODB.h"
#include "CMAggregationPipeline_MONGODB.h"
#include "CMChartsWorkspace.h"
#include "CMJump.h"
#include "CMProfile.h"
#include "CMQuery.h"
#include "CMContext.h"
#include "CMPrivateCloud.h"
#include "CMImport.h"
#include "CMSchema.h"
#include "CMServer.h"
#include "CMServerSettingsSystems.h"
#include "CMServerSystems.h"
#include "CMSnippet.h"
#include "CMAIAssistantQuery.h"
#include "CMVirtualGroup.h"
#include "CMTable.h"
#include "CMTable_REDIS.h"
#include "CMTable_SNOWFLAKE.h"
#include "CMPhysicalAttributes.h"
#include "CMTableField.h"
#include "CMCheck.h"
#include "CMExcludeRule.h"
#include "CMIndexField.h"
#include "CMMaterializedView.h"
#include "CMTrigger.h"
#include "CMTrigger_MSSQL.h"
#include "CMTrigger_ORA.h"
#include "CMViewSystems.h"
#include "CMView.h"
#include "KorAbi.h"
#include "ZelmoraOptions.h"
#include "libkor.h"

#include <QObject>

#include <QHash>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

#include <memory>
#include <utility>

namespace {

// One line of the built-in list below. It exists so that the list can be written as pairs;
// ModelRows turns the pairs into a hash, and lookups never see this type.
struct TCMClassRow {
    libkorInterface::TCMObjectType objectType;
    TCMBaseClass cmClass;
};

// The model's rows: each wrapped core type with its class (Server_MYSQL ->
// TCMServer_MYSQL and so on). The classes of contexts, clouds, projects,
// virtual groups, jumps, saved files, profiles, connections, settings,
// catalogs, schemas, tables, views, fields and table members add their rows
// here when they are built; every type without a row has no class.
QHash<quint32, TCMBaseClass> ModelRows()
{
    using namespace libkorInterface;
    // The relation is many to one: TableNormal_ORA, TableExternal_ORA and TableIndexOrganized_ORA
    // all give TCMTable_ORA, and the five Jump types give TCMJump. The class of a wrapper
    // therefore doesn't tell the exact type of its object; ask the core through the handle for
    // that. Class names don't always follow the type name either: ServerSettings_SNOWFLAKE leads
    // to TCMServerSettings_ODBC_SNOWFLAKE.
    const std::initializer_list<TCMClassRow> rows = {
        {Context, CMClassOf<TCMContext>()},
        {Project, CMClassOf<TCMProject>()},
        {Server_MARIADB, CMClassOf<TCMServer_MARIADB>()},
        {Server_MONGODB, CMClassOf<TCMServer_MONGODB>()},
        {Server_MYSQL, CMClassOf<TCMServer_MYSQL>()},
        {Server_ODBC, CMClassOf<TCMServer_ODBC>()},
        {Server_ORA, CMClassOf<TCMServer_ORA>()},
        {Server_PGSQL, CMClassOf<TCMServer_PGSQL>()},
        {Server_REDIS, CMClassOf<TCMServer_REDIS>()},
        {Server_SNOWFLAKE, CMClassOf<TCMServer_SNOWFLAKE>()},
        {Server_DAMENG, CMClassOf<TCMServer_DAMENG>()},
        {Server_SQLITE, CMClassOf<TCMServer_SQLITE>()},
        {ChartsFileServer, CMClassOf<TCMChartsFileServer>()},
        {ChartsDataSourceImportFileSession, CMClassOf<TCMChartsDataSourceImportFileSession>()},
        {Server_MSSQL, CMClassOf<TCMServer_MSSQL>()},
        {ServerSettings_MARIADB, CMClassOf<TCMServerSettings_MARIADB>()},
        {ServerSettings_MONGODB, CMClassOf<TCMServerSettings_MONGODB>()},
        {ServerSettings_MYSQL, CMClassOf<TCMServerSettings_MYSQL>()},
        {ServerSettings_ODBC, CMClassOf<TCMServerSettings_ODBC>()},
        {ServerSettings_ORA, CMClassOf<TCMServerSettings_ORA>()},
        {ServerSettings_PGSQL, CMClassOf<TCMServerSettings_PGSQL>()},
        {ServerSettings_REDIS, CMClassOf<TCMServerSettings_REDIS>()},
        {ServerSettings_SNOWFLAKE, CMClassOf<TCMServerSettings_ODBC_SNOWFLAKE>()},
        {ServerSettings_DAMENG, CMClassOf<TCMServerSettings_ODBC_DAMENG>()},
        {ServerSettings_SQLITE, CMClassOf<TCMServerSettings_SQLITE>()},
        {ServerSettings_MSSQL, CMClassOf<TCMServerSettings_MSSQL>()},
        {SSHTunnel, CMClassOf<TCMSSHTunnel>()},
        {HTTPTunnel, CMClassOf<TCMHTTPTunnel>()},
        {PublicCloud, CMClassOf<TCMPublicCloud>()},
        {PrivateCloud, CMClassOf<TCMPrivateCloud>()},
        {Snippet, CMClassOf<TCMSnippet>()},
        // A saved AI query is listed, renamed and deleted as every other
        // model object: its project's list holds registered wrappers.
        {AIAssistantQuery, CMClassOf<TCMAIAssistantQuery>()},
        {Import, CMClassOf<TCMImport>()},
        {VirtualGroup, CMClassOf<TCMVirtualGroup>()},
        {Catalog_MSSQL, CMClassOf<TCMCatalog_MSSQL>()},
        {Catalog_ODBC, CMClassOf<TCMCatalog_ODBC>()},
        {Catalog_PGSQL, CMClassOf<TCMCatalog_PGSQL>()},
        {Catalog_SNOWFLAKE, CMClassOf<TCMCatalog_SNOWFLAKE>()},
        {Schema_MARIADB, CMClassOf<TCMSchema_MARIADB>()},
        {Schema_MONGODB, CMClassOf<TCMSchema_MONGODB>()},
        {Schema_MYSQL, CMClassOf<TCMSchema_MYSQL>()},
        {Schema_ODBC, CMClassOf<TCMSchema_ODBC>()},
        {Schema_ORA, CMClassOf<TCMSchema_ORA>()},
        {Schema_PGSQL, CMClassOf<TCMSchema_PGSQL>()},
        {Schema_REDIS, CMClassOf<TCMSchema_REDIS>()},
        {Schema_SNOWFLAKE, CMClassOf<TCMSchema_SNOWFLAKE>()},
        {Schema_DAMENG, CMClassOf<TCMSchema_DAMENG>()},
        {Schema_SQLITE, CMClassOf<TCMSchema_SQLITE>()},
        {Schema_MSSQL, CMClassOf<TCMSchema_MSSQL>()},
        {Table_DAMENG, CMClassOf<TCMTable_DAMENG>()},
        {TableNormal_DAMENG, CMClassOf<TCMTable_DAMENG>()},
        {TableExternal_DAMENG, CMClassOf<TCMTable_DAMENG>()},
        {Table_MARIADB, CMClassOf<TCMTable_MARIADB>()},
        {Table_MYSQL, CMClassOf<TCMTable_MYSQL>()},
        {Table_MONGODB, CMClassOf<TCMTable_MONGODB>()},
        {TableTimeSeries_MONGODB, CMClassOf<TCMTable_MONGODB>()},
        {Table_ODBC, CMClassOf<TCMTable_ODBC>()},
        {Table_ORA, CMClassOf<TCMTable_ORA>()},
        {TableNormal_ORA, CMClassOf<TCMTable_ORA>()},
        {TableExternal_ORA, CMClassOf<TCMTable_ORA>()},
        {TableIndexOrganized_ORA, CMClassOf<TCMTable_ORA>()},
        {Table_PGSQL, CMClassOf<TCMTable_PGSQL>()},
        {TableNormal_PGSQL, CMClassOf<TCMTable_PGSQL>()},
        {TableForeign_PGSQL, CMClassOf<TCMTable_PGSQL>()},
        {TablePartitioned_PGSQL, CMClassOf<TCMTable_PGSQL>()},
        {TableRedshiftExternal_PGSQL, CMClassOf<TCMTable_PGSQL>()},
        {Table_SNOWFLAKE, CMClassOf<TCMTable_SNOWFLAKE>()},
        {TableHybrid_SNOWFLAKE, CMClassOf<TCMTable_SNOWFLAKE>()},
        {TableDynamic_SNOWFLAKE, CMClassOf<TCMTable_SNOWFLAKE>()},
        {Table_SQLITE, CMClassOf<TCMTable_SQLITE>()},
        {Table_MSSQL, CMClassOf<TCMTable_MSSQL>()},
        {Table_REDIS, CMClassOf<TCMTable_REDIS>()},
        {PhysicalAttributes_ORA, CMClassOf<TCMPhysicalAttributes_ORA>()},
        {TableField_DAMENG, CMClassOf<TCMTableField_DAMENG>()},
        {TableField_MARIADB, CMClassOf<TCMTableField_MARIADB>()},
        {TableField_MONGODB, CMClassOf<TCMTableField_MONGODB>()},
        {TableField_MSSQL, CMClassOf<TCMTableField_MSSQL>()},
        {TableField_MYSQL, CMClassOf<TCMTableField_MYSQL>()},
        {TableField_ORA, CMClassOf<TCMTableField_ORA>()},
        {TableField_PGSQL, CMClassOf<TCMTableField_PGSQL>()},
        {TableField_SNOWFLAKE, CMClassOf<TCMTableField_SNOWFLAKE>()},
        {TableField_SQLITE, CMClassOf<TCMTableField_SQLITE>()},
        {View_DAMENG, CMClassOf<TCMView_DAMENG>()},
        {View_MARIADB, CMClassOf<TCMView_MARIADB>()},
        {View_MYSQL, CMClassOf<TCMView_MYSQL>()},
        {View_MONGODB, CMClassOf<TCMView_MONGODB>()},
        {View_ODBC, CMClassOf<TCMView_ODBC>()},
        {View_ORA, CMClassOf<TCMView_ORA>()},
        {View_PGSQL, CMClassOf<TCMView_PGSQL>()},
        {View_SNOWFLAKE, CMClassOf<TCMView_SNOWFLAKE>()},
        {View_SQLITE, CMClassOf<TCMView_SQLITE>()},
        {View_MSSQL, CMClassOf<TCMView_MSSQL>()},
        {MaterializedView_DAMENG, CMClassOf<TCMMaterializedView_DAMENG>()},
        {MaterializedView_PGSQL, CMClassOf<TCMMaterializedView_PGSQL>()},
        {MaterializedView_SNOWFLAKE, CMClassOf<TCMMaterializedView_SNOWFLAKE>()},
        // The members of tables that lists name on their own.
        {Trigger_DAMENG, CMClassOf<TCMTrigger_DAMENG>()},
        {Trigger_MARIADB, CMClassOf<TCMTrigger_MARIADB>()},
        {Trigger_MYSQL, CMClassOf<TCMTrigger_MYSQL>()},
        {Trigger_ORA, CMClassOf<TCMTrigger_ORA>()},
        {Trigger_PGSQL, CMClassOf<TCMTrigger_PGSQL>()},
        {Trigger_SQLITE, CMClassOf<TCMTrigger_SQLITE>()},
        {Trigger_MSSQL, CMClassOf<TCMTrigger_MSSQL>()},
        {TriggerOrderingReference_ORA, CMClassOf<TCMTriggerOrderingReference_ORA>()},
        {Check_MARIADB, CMClassOf<TCMCheck_MARIADB>()},
        {Check_MSSQL, CMClassOf<TCMCheck_MSSQL>()},
        {Check_MYSQL, CMClassOf<TCMCheck_MYSQL>()},
        {Check_ORA, CMClassOf<TCMCheck_ORA>()},
        {Check_PGSQL, CMClassOf<TCMCheck_PGSQL>()},
        {Check_SQLITE, CMClassOf<TCMCheck_SQLITE>()},
        {Check_DAMENG, CMClassOf<TCMCheck_DAMENG>()},
        {IndexField_MARIADB, CMClassOf<TCMIndexField_MARIADB>()},
        {IndexField_MYSQL, CMClassOf<TCMIndexField_MYSQL>()},
        {IndexField_ORA, CMClassOf<TCMIndexField_ORA>()},
        {IndexField_PGSQL, CMClassOf<TCMIndexField_PGSQL>()},
        {IndexField_SQLITE, CMClassOf<TCMIndexField_SQLITE>()},
        {IndexField_MSSQL, CMClassOf<TCMIndexField_MSSQL>()},
        {IndexField_MONGODB, CMClassOf<TCMIndexField_MONGODB>()},
        {IndexField_SNOWFLAKE, CMClassOf<TCMIndexField_SNOWFLAKE>()},
        {Rule_PGSQL, CMClassOf<TCMRule_PGSQL>()},
        {Exclude_PGSQL, CMClassOf<TCMExclude_PGSQL>()},
        {ExcludeElement_PGSQL, CMClassOf<TCMExcludeElement_PGSQL>()},
        {ChartsChart, CMClassOf<TCMChartsChart>()},
        {ChartsDashboardChart, CMClassOf<TCMChartsDashboardChart>()},
        {ChartsDashboard, CMClassOf<TCMChartsDashboard>()},
        {ChartsDataSource, CMClassOf<TCMChartsDataSource>()},
        {ChartsDataSourceJoin, CMClassOf<TCMChartsDataSourceJoin>()},
        {ChartsDataSourceJoinCondition, CMClassOf<TCMChartsDataSourceJoinCondition>()},
        {ChartsDataSourceJoinTreeNode, CMClassOf<TCMChartsDataSourceJoinTreeNode>()},
        {ChartsChartField, CMClassOf<TCMChartsChartField>()},
        {ChartsDataSourceCustomBaseField, CMClassOf<TCMChartsDataSourceCustomBaseField>()},
        {ChartsDataSourceCustomCalculatedField, CMClassOf<TCMChartsDataSourceCustomCalculatedField>()},
        {ChartsDataSourceCustomChangeTypeField, CMClassOf<TCMChartsDataSourceCustomChangeTypeField>()},
        {ChartsDataSourceCustomConcatField, CMClassOf<TCMChartsDataSourceCustomConcatField>()},
        {ChartsDataSourceCustomFieldItem, CMClassOf<TCMChartsDataSourceCustomFieldItem>()},
        {ChartsDataSourceCustomMappedField, CMClassOf<TCMChartsDataSourceCustomMappedField>()},
        {ChartsDataSourceCustomMappedFieldRule, CMClassOf<TCMChartsDataSourceCustomMappedFieldRule>()},
        {ChartsDataSourceCustomSortedField, CMClassOf<TCMChartsDataSourceCustomSortedField>()},
        {ChartsUnknownObject, CMClassOf<TCMChartsUnknownObject>()},
        {ChartsParameter, CMClassOf<TCMChartsParameter>()},
        {ChartsWorkspace, CMClassOf<TCMChartsWorkspace>()},
        {Query, CMClassOf<TCMQuery>()},
        {AggregationPipeline_MONGODB, CMClassOf<TCMAggregationPipeline_MONGODB>()},
        {AggregationPipelineFile_MONGODB, CMClassOf<TCMAggregationPipelineFile_MONGODB>()},
        {ProfileTable, CMClassOf<TCMTableProfile>()},
        {ProfileTableDefault, CMClassOf<TCMTableProfile>()},
        {ProfileTableImport, CMClassOf<TCMTableImportProfile>()},
        {ProfileTableExport, CMClassOf<TCMTableExportProfile>()},
        {ProfileViewExport, CMClassOf<TCMViewExportProfile>()},
        {ProfileMaterializedViewExport, CMClassOf<TCMMaterializedViewExportProfile>()},
        {ProfileSQLServerBackup, CMClassOf<TCMSQLServerBackupProfile>()},
        {ProfileQueryExport, CMClassOf<TCMQueryExportProfile>()},
        {ProfileBackup, CMClassOf<TCMBackupProfile>()},
        {ProfileDataPumpExport_ORA, CMClassOf<TCMDataPumpExportProfile>()},
        {ProfileTableSchemaAnalysis, CMClassOf<TCMTableSchemaAnalysisProfile>()},
        {ProfileViewSchemaAnalysis, CMClassOf<TCMViewSchemaAnalysisProfile>()},
        {ProfileRedisPubSub, CMClassOf<TCMRedisPubSubProfile>()},
        {ProfileAggregationPipelineExport, CMClassOf<TCMAggrPipelineExportProfile>()},
        {Jump, CMClassOf<TCMJump>()},
        {JumpContinue, CMClassOf<TCMJump>()},
        {JumpFavourite, CMClassOf<TCMJump>()},
        {JumpRecent, CMClassOf<TCMJump>()},
        {JumpStartup, CMClassOf<TCMJump>()},
    };
    QHash<quint32, TCMBaseClass> mapping;
    // insert() replaces the value of a key that is already there, so if a type were listed twice
    // the later row would win without any notice. The order of the rows has no other effect.
    for (const TCMClassRow &row : rows)
        mapping.insert(row.objectType, row.cmClass);
    return mapping;
}

// The table together with the lock that guards it. Every access to classes goes through Mapping()
// and must hold lock: a QReadLocker to look up, a QWriteLocker to insert or remove.
struct TCMClassMapping {
    QReadWriteLock lock;
    // Filled while the struct is being constructed, before any caller can hold a reference to it,
    // so ModelRows needs no lock.
    QHash<quint32, TCMBaseClass> classes = ModelRows();
};

// The table is built at the first call and not at program start, so a static initialiser in
// another source file can already register or look up a class. C++ runs the construction of a
// local static once, even when several threads arrive together. A registration that comes first of
// all still finds the built-in rows in place and goes on top of them.
TCMClassMapping &Mapping()
{
    static TCMClassMapping mapping;
    return mapping;
}

} // namespace

// Gives the class registered for a type, or nil when the type has no row. This is the single point
// of lookup: ObtainCMClassOfHandle and CreateCMObjectOfType both come through here, so they see
// registrations made at run time as well.
TCMBaseClass ObtainCMClassOfObjectType(libkorInterface::TCMObjectType objectType)
{
    TCMClassMapping &mapping = Mapping();
    QReadLocker locker(&mapping.lock);
    // value() only reads. The subscript operator would insert an empty entry for a missing type
    // and so write to the hash under a mere read lock. The result is a copy made before the locker
    // lets go, so the caller needs no lock to use it.
    return mapping.classes.value(objectType, nullptr);
}

// Asks the core for the type of the handle and looks up the class of that type. Nil comes back in
// three cases: a nil handle, a type the core doesn't know, and a known type without a row. Callers
// can't tell these apart.
TCMBaseClass ObtainCMClassOfHandle(void *handle)
{
    if (!handle)
        return nullptr;
    const std::uint32_t objectType = kor::objectGetType(handle);
    // The unknown type is turned away before the lookup, so even a class registered under that
    // value would not be reached through a handle.
    if (objectType == KorUnknownObjectType)
        return nullptr;
    return ObtainCMClassOfObjectType(static_cast<libkorInterface::TCMObjectType>(objectType));
}

// Makes a wrapper bound to the handle, or nil when the handle has no class. This function itself
// neither registers the wrapper nor fetches its properties, so the name caches need
// RefetchObjectProperties before they are read. The caller takes the object over; the name
// routines below hold it in a unique_ptr.
TCMBase *CreateCMObjectForHandle(void *handle)
{
    const TCMBaseClass cmClass = ObtainCMClassOfHandle(handle);
    if (!cmClass)
        return nullptr;
    TCMBase *object = cmClass->Create();
    // Create() takes no argument, so the handle is put in afterwards. It has to be there before
    // RefetchObjectProperties is called, since the fetch has nothing else to tell it which core
    // object is meant.
    object->FCCHandle = handle;
    return object;
}

// Works from a type alone: unlike CreateCMObjectForHandle, it sets no handle on the new wrapper.
// Nil when the type has no class.
TCMBase *CreateCMObjectOfType(libkorInterface::TCMObjectType objectType)
{
    const TCMBaseClass cmClass = ObtainCMClassOfObjectType(objectType);
    return cmClass ? cmClass->Create() : nullptr;
}

// Adds a class for a type or replaces the one it has; a nil class removes the entry, so that the
// type is then treated like one that never had a row. Wrappers made earlier keep the class they
// were made with, because the table is only consulted when a new one is created.
void RegisterCMClassOfObjectType(libkorInterface::TCMObjectType objectType, TCMBaseClass cmClass)
{
    TCMClassMapping &mapping = Mapping();
    // Waits until running lookups have released their read locks and holds new ones off until the
    // change is done. A caller must not hold the lock already, as a QReadWriteLock can't be raised
    // from read to write.
    QWriteLocker locker(&mapping.lock);
    if (cmClass)
        mapping.classes.insert(objectType, cmClass);
    else
        mapping.classes.remove(objectType);
}

// ---- Routines over a bare handle

libkorInterface::TCMObjectType ObtainObjectTypeOfHandle(void *handle)
{
    // The answer of the core is passed on as it is, so the result can be KorUnknownObjectType,
    // which ObtainCMClassOfHandle would have turned into nil.
    return static_cast<libkorInterface::TCMObjectType>(kor::objectGetType(handle));
}

// Reads only what an existing wrapper has already cached. No wrapper is made and no properties are
// fetched, so an empty string can mean a nil handle, a handle without a wrapper or a name not
// cached yet. Use ObtainObjectName where the name has to be found out.
QString ObtainCachedObjectName(void *handle)
{
    const TCMBase *wrapper = handle ? ObtainCMBaseByHandle(handle, false) : nullptr;
    return wrapper ? wrapper->FName_Cache : QString();
}

// The counterpart of ObtainCachedObjectName for the display name, with the same meanings of an
// empty result.
QString ObtainCachedObjectDisplayName(void *handle)
{
    const TCMBase *wrapper = handle ? ObtainCMBaseByHandle(handle, false) : nullptr;
    return wrapper ? wrapper->FDisplayName_Cache : QString();
}

void RefetchObjectProperties(TCMObject *object)
{
    if (!object)
        return;
    // The bracket lives until the function returns, so the whole fetch runs inside the read
    // access. Narrowing its scope would leave fetchProperties outside it.
    TCMAccessBracket bracket(*object, TCMAccessBracket::Read);
    object->fetchProperties();
}

// Takes the name from the existing wrapper where there is one, else from a temporary one. The
// refetch flag matters only on the first path: without it the cached name is returned, even if the
// object has since been renamed in the core. The temporary wrapper starts without fetched
// properties and is therefore always fetched, whatever the flag says.
QString ObtainObjectName(void *handle, bool refetch)
{
    if (!handle)
        return {};
    if (TCMBase *wrapper = ObtainCMBaseByHandle(handle, false)) {
        if (refetch)
            RefetchObjectProperties(wrapper);
        return wrapper->FName_Cache;
    }
    // The unique_ptr deletes the wrapper on every way out. The returned string is built before
    // that happens, so it doesn't depend on the wrapper. A handle whose type has no class ends
    // here with an empty name: the built-in rows have none for Sequence_MARIADB, for example, so
    // such a handle needs a registered class or an existing wrapper to give a name.
    const std::unique_ptr<TCMBase> temporary(CreateCMObjectForHandle(handle));
    if (!temporary)
        return {};
    RefetchObjectProperties(temporary.get());
    return temporary->FName_Cache;
}

// Follows the same two paths as ObtainObjectName but offers no refetch: an existing wrapper
// answers from its cache, however old that is. Call RefetchObjectProperties on the wrapper first
// where a current display name is needed.
QString ObtainObjectDisplayName(void *handle)
{
    if (!handle)
        return {};
    if (TCMBase *wrapper = ObtainCMBaseByHandle(handle, false))
        return wrapper->FDisplayName_Cache;
    const std::unique_ptr<TCMBase> temporary(CreateCMObjectForHandle(handle));
    if (!temporary)
        return {};
    RefetchObjectProperties(temporary.get());
    return temporary->FDisplayName_Cache;
}

// Finds the picture number from the type of the handle alone; no wrapper or class is needed. The
// checks run from top to bottom and the first match wins, ranges and short lists first and the
// table of single types last. A type that nothing matches gives 0.
qint32 ObtainObjectImageIndex(void *handle)
{
    using namespace libkorInterface;
    const quint32 type = kor::objectGetType(handle);
    // Both ends belong to the range. These tests rest on the numeric order of TCMObjectType: a
    // type added between two ends takes on that picture without a change here, and moving an end
    // changes which types are covered.
    const auto in = [type](TCMObjectType first, TCMObjectType last) { return type >= first && type <= last; };
    const auto is = [type](std::initializer_list<TCMObjectType> types) {
        for (TCMObjectType candidate : types) {
            if (type == candidate)
                return true;
        }
        return false;
    };
    // Two ranges instead of one, so that a type numbered between Schema_MYSQL and Schema_ORA is
    // not given this picture but goes on to the later checks. The table and view tests leave gaps
    // in the same way.
    if (in(Schema_CONCEPTUAL, Schema_MYSQL) || in(Schema_ORA, Schema_MSSQL))
        return 2;
    if (in(Table_CONCEPTUAL, Table_MONGODB) || type == TableTimeSeries_MONGODB ||
        in(Table_ORA, TableRedshiftExternal_PGSQL) || in(Table_SNOWFLAKE, Table_MSSQL))
        return 3;
    if (in(TableField_DAMENG, TableField_SQLITE))
        return 4;
    if (in(View_DAMENG, View_MONGODB) || in(View_ORA, View_MSSQL))
        return 5;
    if (in(ForeignKey_CONCEPTUAL, ForeignKey_MONGODB))
        return 7;
    if (in(Index_DAMENG, Index_SNOWFLAKE))
        return 8;
    if (type == IndexField_PGSQL)
        return 9;
    if (in(Check_MARIADB, Check_DAMENG))
        return 10;
    if (in(Trigger_DAMENG, Trigger_MSSQL))
        return 11;
    if (in(Function_MYSQL, Function_DAMENG))
        return 13;
    if (is({Event_MARIADB, Event_MYSQL}))
        return 14;
    if (in(Sequence_MARIADB, Sequence_DAMENG))
        return 15;
    if (is({User_DAMENG, User_MARIADB, User_MYSQL, User_ORA, User_PGSQL, User_SNOWFLAKE, User_SQLITE}))
        return 16;
    if (type == PrivilegeCollection_MYSQL)
        return 20;
    if (is({Tablespace_DAMENG, Tablespace_PGSQL}))
        return 22;
    if (is({Catalog_LOGICAL, Catalog_MSSQL, Catalog_PGSQL, Catalog_SNOWFLAKE}))
        return 25;
    if (type == Rule_PGSQL)
        return 28;
    if (is({MaterializedView_DAMENG, MaterializedView_ORA, MaterializedView_PGSQL, MaterializedView_SNOWFLAKE}))
        return 29;
    struct Single {
        TCMObjectType type;
        qint32 icon;
    };
    // Types that have a picture of their own or share one with a few others, such as the four
    // synonym types with 57. The array is static, so it is set up once and not at each call. A row
    // for a type that an earlier range already covers would have no effect.
    static const Single singles[] = {
        {Domain_PGSQL, 30},         {Type_PGSQL, 31},           {TypeBase_PGSQL, 32},
        {TypePseudo_PGSQL, 32},     {TypeComposite_PGSQL, 33},  {TypeCompositeMember_PGSQL, 34},
        {TypeEnum_PGSQL, 35},       {TypeRange_PGSQL, 36},      {Conversion_PGSQL, 37},
        {Language_PGSQL, 38},       {Cast_PGSQL, 39},           {Aggregate_PGSQL, 40},
        {Operator_PGSQL, 42},       {ForeignServer_PGSQL, 43},  {ForeignServerUserMapping_PGSQL, 44},
        {ForeignServerOption_PGSQL, 45}, {ForeignServerUserMappingOption_PGSQL, 46},
        {OperatorClass_PGSQL, 48},  {Role_DAMENG, 49},          {Role_PGSQL, 49},
        {Role_SNOWFLAKE, 49},       {Exclude_PGSQL, 52},        {PublicSynonym_ORA, 57},
        {Synonym_ORA, 57},          {Synonym_MSSQL, 57},        {Synonym_PGSQL, 57},
        {Package_ORA, 58},          {Package_PGSQL, 58},        {Package_DAMENG, 58},
        {PackageBody_ORA, 59},      {PackageBody_PGSQL, 59},    {PackageBody_DAMENG, 59},
        {DatabaseLink_ORA, 63},     {PublicDatabaseLink_ORA, 63}, {DatabaseTrigger_MSSQL, 97},
        {ServerTrigger_MSSQL, 98},  {Document_MONGODB, 115},    {GridFile_MONGODB, 117},
        {GridFS_MONGODB, 118},      {MapReduce_MONGODB, 121},   {AggregationPipelineFile_MONGODB, 125},
        {AggregationPipeline_MONGODB, 126}, {IndexSearchOptimization_SNOWFLAKE, 136},
    };
    // Must stay ahead of the search only in the sense that a range wins over a row: a unique type
    // listed in the table as well would still give 51.
    if (in(Unique_DAMENG, Unique_SQLITE))
        return 51;
    for (const Single &single : singles) {
        if (type == single.type)
            return single.icon;
    }
    return 0;
}

// inherits() compares class names through Qt's meta-object and also accepts classes derived from
// the named one, so this code needs no header of the form. The name is plain text: if that class
// is renamed, the compiler won't notice and its forms will count as unknown. A nil form is unknown
// too.
libkorInterface::TCMFormType ObtainFormTypeOfForm(const QObject *form)
{
    return form && form->inherits("TDesignDockableBaseForm") ? libkorInterface::FormTypeDesignForm
                                                             : libkorInterface::FormTypeUnknown;
}

libkorInterface::TCMCloudLanguage ObtainLibKorLanguage()
{
    const qint32 language = qint32(ZelmoraOptions.UILanguage);
    // The option's numbers 2 to 12 lie one above those of the core: 2 becomes 1 and 12 becomes 11.
    // Any other value, such as 0, 1 or 13, falls back to English, so a number out of range is
    // never cast to the core's type.
    return language >= 2 && language <= 12 ? static_cast<libkorInterface::TCMCloudLanguage>(language - 1)
                                           : libkorInterface::CloudLanguageEnglish;
}

// The picture number for an import type. A type that isn't listed gives -1 and not 0, unlike
// ObtainObjectImageIndex, so callers of the two must test for different values.
qint32 ObtainImportTypeImageIndex(libkorInterface::TCMImportType importType)
{
    using namespace libkorInterface;
    switch (importType) {
    case ImportTypeDBase: return 178;
    case ImportTypeText: return 184;
    case ImportTypeCSV: return 176;
    case ImportTypeExcel: return 179;
    case ImportTypeXML: return 185;
    case ImportTypeJSON: return 180;
    case ImportTypeMSAccessDatabase: return 181;
    case ImportTypeODBC: return 351;
    case ImportTypeParadox: return 177;
    case ImportTypeParquet: return 182;
    default: return -1;
    }
}

// The localised name of an import type, or an empty string for one that isn't listed. It covers
// the same ten types as ObtainImportTypeImageIndex; a new import type needs a case in both, or it
// will show a picture without a name or a name without a picture.
QString ObtainImportTypeDisplayName(libkorInterface::TCMImportType importType)
{
    using namespace libkorInterface;
    switch (importType) {
    case ImportTypeDBase: return Localization::rsImportTypeDBase;
    case ImportTypeText: return Localization::rsImportTypeText;
    case ImportTypeCSV: return Localization::rsImportTypeCSV;
    case ImportTypeExcel: return Localization::rsImportTypeExcel;
    case ImportTypeXML: return Localization::rsImportTypeXML;
    case ImportTypeJSON: return Localization::rsImportTypeJSON;
    case ImportTypeMSAccessDatabase: return Localization::rsImportTypeMSAccessDatabase;
    case ImportTypeODBC: return Localization::rsImportTypeODBC;
    case ImportTypeParadox: return Localization::rsImportTypeParadox;
    case ImportTypeParquet: return Localization::rsImportTypeParquet;
    default: return QString();
    }
}
