/*
 * Models a database as a holder whose lists and names sit under different core property numbers in
 * different systems. A system's class hands its binding row to the TCMCatalog constructor, which
 * copies the numbers into index members, and the shared list accessors read through those members.
 * The PostgreSQL, SQL Server and Snowflake classes also refresh caches of their own in
 * fetchProperties, after the base refresh. PostgreSQL and Snowflake register the addresses of such
 * caches under numbers, and formatToStringHandle and enumToString turn the coded ones into text by
 * the same numbers.
 */
#include "CMCatalog.h"

#include "CMCatalogBindings.h"
#include "CMListAccess.h"
#include "Localization.h"

#include <tuple>

using namespace libkorInterface;

TCMCatalog::TCMCatalog() = default;

TCMCatalog::TCMCatalog(const TCatalogBindings &bindings)
{
    const TCatalogBindings::Holder &holder = bindings.holder;
    FNamePropertyIndex = holder.name;
    FOldNamePropertyIndex = holder.oldName;
    FDisplayNamePropertyIndex = holder.displayName;
    FChildrenPropertyIndex = holder.children;
    FQueriesPropertyIndex = holder.queries;
    FQueriesVGroupsPropertyIndex = holder.queriesVGroups;
    FQueriesExportProfilesPropertyIndex = holder.queriesExportProfiles;

    const TCatalogBindings::Lists &l = bindings.lists;
    // The two lists are paired by position. A missing entry does not compile, but two swapped
    // names do, and would then send one list's accessors to another list. Add a new list at the
    // same place in both.
    std::tie(FApplicationRolesPropertyIndex, FAssembliesPropertyIndex, FCastPropertyIndex,
             FDatabaseRolesPropertyIndex, FDatabaseUsersPropertyIndex, FForeignServersPropertyIndex,
             FLanguagesPropertyIndex, FPartitionFunctionsPropertyIndex, FPartitionSchemesPropertyIndex,
             FSQLServerBackupsPropertyIndex, FSQLServerBackupVirtualGroupsPropertyIndex,
             FSQLServerBackupProfilesPropertyIndex, FDatabaseTriggersPropertyIndex) =
        std::tie(l.applicationRoles, l.assemblies, l.cast, l.databaseRoles, l.databaseUsers, l.foreignServers,
                 l.languages, l.partitionFunctions, l.partitionSchemes, l.sqlServerBackups,
                 l.sqlServerBackupVirtualGroups, l.sqlServerBackupProfiles, l.databaseTriggers);
}

TCMCatalog::~TCMCatalog() = default;

namespace {

// A database that is closing still counts as open; any status other than these two gives the
// closed picture.
bool showsOpen(TCCHolderStatus status) { return status == ssOpened || status == ssClosing; }

// A null pointer reads as false. The cast is unchecked, so the pointer must be that of a bool.
bool flagOf(void *objectPointer) { return objectPointer && *static_cast<bool *>(objectPointer); }

} // namespace

// Follows the same test as GetImage64Str, so the indexed and the named picture agree for one
// status.
qint32 TCMCatalog::GetImageIndex() { return showsOpen(Status()) ? 139 : 137; }
// The open picture whatever the status is.
qint32 TCMCatalog::GetImageIndexOpened() { return 139; }

QString TCMCatalog::GetImage64Str()
{
    return showsOpen(Status()) ? QStringLiteral("DATABASE_64") : QStringLiteral("DATABASE_CLOSE_64");
}

QString TCMCatalog::GetImagePaneStr() { return QStringLiteral("INFO_PANE_DATABASE"); }
QString TCMCatalog::GetObjectTypeString() { return Localization::rsDatabase; }

// From here to the database triggers, accessors come in pairs, and both of a pair must use the
// same index member. A binding that a system lacks is -1 and is passed on unchanged to the list
// helpers.
quint32 TCMCatalog::getApplicationRolesCount() { return CMListCount(*this, FApplicationRolesPropertyIndex); }
void *TCMCatalog::getApplicationRoleAtIndex(qint32 index) { return CMListItem(*this, FApplicationRolesPropertyIndex, index); }
quint32 TCMCatalog::getAssembliesCount() { return CMListCount(*this, FAssembliesPropertyIndex); }
void *TCMCatalog::getAssemblyAtIndex(qint32 index) { return CMListItem(*this, FAssembliesPropertyIndex, index); }
quint32 TCMCatalog::getCastCount() { return CMListCount(*this, FCastPropertyIndex); }
void *TCMCatalog::getCastAtIndex(qint32 index) { return CMListItem(*this, FCastPropertyIndex, index); }
quint32 TCMCatalog::getDatabaseRolesCount() { return CMListCount(*this, FDatabaseRolesPropertyIndex); }
void *TCMCatalog::getDatabaseRoleAtIndex(qint32 index) { return CMListItem(*this, FDatabaseRolesPropertyIndex, index); }
quint32 TCMCatalog::getDatabaseUsersCount() { return CMListCount(*this, FDatabaseUsersPropertyIndex); }
void *TCMCatalog::getDatabaseUserAtIndex(qint32 index) { return CMListItem(*this, FDatabaseUsersPropertyIndex, index); }
quint32 TCMCatalog::getForeignServerCount() { return CMListCount(*this, FForeignServersPropertyIndex); }
void *TCMCatalog::getForeignServerAtIndex(qint32 index) { return CMListItem(*this, FForeignServersPropertyIndex, index); }
quint32 TCMCatalog::getLanguageCount() { return CMListCount(*this, FLanguagesPropertyIndex); }
void *TCMCatalog::getLanguageAtIndex(qint32 index) { return CMListItem(*this, FLanguagesPropertyIndex, index); }
quint32 TCMCatalog::getPartitionFunctionCount() { return CMListCount(*this, FPartitionFunctionsPropertyIndex); }
void *TCMCatalog::getPartitionFunctionAtIndex(qint32 index) { return CMListItem(*this, FPartitionFunctionsPropertyIndex, index); }
quint32 TCMCatalog::getPartitionSchemeCount() { return CMListCount(*this, FPartitionSchemesPropertyIndex); }
void *TCMCatalog::getPartitionSchemeAtIndex(qint32 index) { return CMListItem(*this, FPartitionSchemesPropertyIndex, index); }
quint32 TCMCatalog::getSQLServerBackupCount() { return CMListCount(*this, FSQLServerBackupsPropertyIndex); }
void *TCMCatalog::getSQLServerBackupAtIndex(qint32 index) { return CMListItem(*this, FSQLServerBackupsPropertyIndex, index); }
quint32 TCMCatalog::getSQLServerBackupVGroupCount() { return CMListCount(*this, FSQLServerBackupVirtualGroupsPropertyIndex); }
void *TCMCatalog::getSQLServerBackupVGroupAtIndex(qint32 index) { return CMListItem(*this, FSQLServerBackupVirtualGroupsPropertyIndex, index); }
quint32 TCMCatalog::getSQLServerBackupProfileCount() { return CMListCount(*this, FSQLServerBackupProfilesPropertyIndex); }
void *TCMCatalog::getSQLServerBackupProfileAtIndex(qint32 index) { return CMListItem(*this, FSQLServerBackupProfilesPropertyIndex, index); }
quint32 TCMCatalog::getDatabaseTriggerCount() { return CMListCount(*this, FDatabaseTriggersPropertyIndex); }
void *TCMCatalog::getDatabaseTriggerAtIndex(qint32 index) { return CMListItem(*this, FDatabaseTriggersPropertyIndex, index); }

// ---- PostgreSQL

TCMCatalog_PGSQL::TCMCatalog_PGSQL() : TCMCatalog(CatalogBindingsOf(Catalog_PGSQL)) {}

QString TCMCatalog_PGSQL::GetDisplayName()
{
    // Reads property 2 directly and not through the bound index. The name and the connection flag
    // both come from the core, so the caller needs a bracket. A database named sales that refuses
    // connections shows as sales, a space and the localised word in parentheses.
    const QString name = readString(2, -1);
    return AllowConn() ? name : name + QStringLiteral(" (") + Localization::rsDisallowed + QLatin1Char(')');
}

void TCMCatalog_PGSQL::fetchProperties()
{
    TCMCatalog::fetchProperties();
    // The caches are filled after the base refresh. GetDisplayName does not depend on them, as it
    // asks the core for the connection flag itself.
    FOID_Cache = OID();
    FIsSystemItem_Cache = IsSystemItem();
    FAllowConn_Cache = AllowConn();
    FComment_Cache = Comment();
    FOwner_Cache = Owner();
    FEncodingName_Cache = EncodingName();
    FCollationOrder_Cache = CollationOrder();
    FTablespace_Cache = Tablespace();
    FConnectionLimit_Cache = ConnectionLimit();
    FDBCompatibility_Cache = DBCompatibility();
    // The entries hold addresses of members, not values. formatToStringHandle casts the pointer
    // under 15 to quint32 and those under 12 and 28 to qint32, so a member listed under one of
    // these numbers must have that type.
    addObjectInfoDicts({
        {15, &FOID_Cache},
        {7, &FOwner_Cache},
        {8, &FTablespace_Cache},
        {11, &FEncodingName_Cache},
        {17, &FCollationOrder_Cache},
        {12, &FConnectionLimit_Cache},
        {28, &FDBCompatibility_Cache},
        {14, &FComment_Cache},
    });
}

void TCMCatalog_PGSQL::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

bool TCMCatalog_PGSQL::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if (!objectPointer)
        return false;
    switch (objectEnum) {
    case 12: {
        const qint32 limit = *static_cast<qint32 *>(objectPointer);
        // PostgreSQL uses -1 for no limit, which gives the not-available text; 0 is a real limit
        // and shows as 0, and 20 as 20.
        HandledString = limit < 0 ? Localization::rsNA : QString::number(limit);
        return true;
    }
    // An OID is an identifier, so it is written without thousands separators: 16384 stays 16384,
    // where the numeric AddObjectInfoLine would group the digits.
    case 15: HandledString = QString::number(*static_cast<quint32 *>(objectPointer)); return true;
    case 28: HandledString = enumToString(28, *static_cast<qint32 *>(objectPointer)); return true;
    // False reports that no text was made, and HandledString is left as it was. The owner,
    // tablespace, encoding, collation and comment entries, 7, 8, 11, 17 and 14, end here.
    default: return false;
    }
}

QString TCMCatalog_PGSQL::enumToString(qint32 objectEnum, qint32 convertEnum)
{
    // formatToStringHandle passes the literal 28, so this constant and the number registered in
    // fetchProperties must stay equal.
    if (objectEnum != CatalogDBCompatibility_PGSQL)
        return {};
    switch (convertEnum) {
    case 1: return QStringLiteral("Oracle");
    case 2: return QStringLiteral("MySQL");
    case 3: return QStringLiteral("Teradata");
    case 4: return QStringLiteral("PostgreSQL");
    case 5: return QStringLiteral("M-Compatibility");
    // The codes start at 1, so 0 and values above 5 give an empty text.
    default: return {};
    }
}

// ---- SQL Server

TCMCatalog_MSSQL::TCMCatalog_MSSQL() : TCMCatalog(CatalogBindingsOf(Catalog_MSSQL)) {}

QString TCMCatalog_MSSQL::GetDisplayName()
{
    const QString name = readString(2, -1);
    // Collects the remarks in a fixed order: state, user access, read-only. An offline,
    // single-user, read-only database named sales shows its name and then the three texts in one
    // pair of parentheses, parted by commas.
    QStringList parts;
    switch (CatalogState()) {
    case CatalogStateOffline_MSSQL: parts << Localization::rsOffline; break;
    case CatalogStateEmergency_MSSQL: parts << Localization::rsEmergency; break;
    // Other states and access modes add no remark.
    default: break;
    }
    switch (UserAccess()) {
    case CatalogUserAccessSingleUser_MSSQL: parts << Localization::rsSingleUser; break;
    case CatalogUserAccessRestrictedUser_MSSQL: parts << Localization::rsRestrictedUser; break;
    default: break;
    }
    if (IsReadOnly())
        parts << Localization::rsReadOnly;
    // Without remarks the bare name is returned, so no empty parentheses appear.
    return parts.isEmpty() ? name : name + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void TCMCatalog_MSSQL::fetchProperties()
{
    // The base refresh can run before the caches below are filled, because GetDisplayName reads
    // state, access and the read-only flag from the core and not from them.
    TCMCatalog::fetchProperties();
    FIsReadOnly_Cache = IsReadOnly();
    FCatalogState_Cache = CatalogState();
    FUserAccess_Cache = UserAccess();
    FRecoveryModel_Cache = RecoveryModel();
    // This is the value that TCMBase::GetIsSystemItem returns.
    FIsSystemItem_Cache = IsSystemItem();
}

// ---- Snowflake

TCMCatalog_SNOWFLAKE::TCMCatalog_SNOWFLAKE() : TCMCatalog(CatalogBindingsOf(Catalog_SNOWFLAKE)) {}

void TCMCatalog_SNOWFLAKE::fetchProperties()
{
    TCMCatalog::fetchProperties();
    FCatalogType_Cache = CatalogType();
    FIsPrimaryReplication_Cache = IsPrimaryReplication();
    // Both name lists are emptied before they are filled; otherwise a second refresh would append
    // the same accounts again.
    FReplicationAllowedAccountNames_Cache.clear();
    // The count is read once before the loop, so the list must not change until the loop ends; the
    // caller's bracket has to span all of it.
    for (qint32 i = 0, count = ReplicationAllowedAccountNamesCount(); i < count; ++i)
        FReplicationAllowedAccountNames_Cache << GetReplicationAllowedAccountName(i);
    FFailoverAllowedAccountNames_Cache.clear();
    for (qint32 i = 0, count = FailoverAllowedAccountNamesCount(); i < count; ++i)
        FFailoverAllowedAccountNames_Cache << GetFailoverAllowedAccountName(i);
    FComment_Cache = Comment();
    // The two account lists are cached but not registered here. The comment, 25, has no case in
    // formatToStringHandle, which answers false for it.
    addObjectInfoDicts({
        {8, &FCatalogType_Cache},
        {9, &FIsPrimaryReplication_Cache},
        {25, &FComment_Cache},
    });
}

void TCMCatalog_SNOWFLAKE::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

bool TCMCatalog_SNOWFLAKE::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    switch (objectEnum) {
    case 8:
        // The null test stands inside this case because the next one accepts null: flagOf turns it
        // into false, which gives the secondary text.
        if (!objectPointer)
            return false;
        HandledString = enumToString(8, *static_cast<qint32 *>(objectPointer));
        return true;
    case 9:
        // The replication role the database plays.
        HandledString = flagOf(objectPointer) ? Localization::rsPrimary : Localization::rsSecondary;
        return true;
    default: return false;
    }
}

QString TCMCatalog_SNOWFLAKE::enumToString(qint32 objectEnum, qint32 convertEnum)
{
    // The number 8 used in fetchProperties and formatToStringHandle must equal this constant, or
    // the type text comes out empty.
    if (objectEnum != CatalogType_SNOWFLAKE)
        return {};
    switch (convertEnum) {
    // Here 0 is a real code, the standard type, unlike the PostgreSQL compatibility codes, which
    // start at 1; codes above 3 give an empty text.
    case 0: return Localization::rsStandard;
    case 1: return Localization::rsShare;
    case 2: return Localization::rsApplication;
    case 3: return Localization::rsApplicationPackage;
    default: return {};
    }
}

// ---- ODBC: databases with schemas only.

TCMCatalog_ODBC::TCMCatalog_ODBC() : TCMCatalog(CatalogBindingsOf(Catalog_ODBC)) {}
