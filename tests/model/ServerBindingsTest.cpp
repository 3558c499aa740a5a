// The binding numbers of each system's connection: a few systems' rows
// against the numbers the core library gives their connection properties,
// and a connection bound by its row.
#include "BindingRowsCheck.h"
#include "CMServerBindings.h"
#include "CMServerSystems.h"

#include <vector>

namespace {

using namespace libkorInterface;

// A row's numbers in the order of the binding list below.
std::vector<qint32> Numbers(const TServerBindings &row)
{
    // The row is split into four groups, and the vector joins them in the order holder, settings,
    // lists, mapped. As in the schema test, position alone links a number to its binding name.
    const TServerBindings::Holder &h = row.holder;
    const TServerBindings::Settings &s = row.settings;
    const TServerBindings::Lists &l = row.lists;
    const TServerBindings::Mapped &m = row.mapped;
    // Some fields are easy to mix up. l.role is a list and m.currentRole a mapped value, 50 and 47
    // for Snowflake; l.directory and m.defaultDirectory are 45 and 42 for Oracle. Exchanging such
    // a pair here would make the comparison fail even though the row is right.
    return {h.name, h.oldName, h.displayName, h.isCloudObject, h.cloudSyncStatus, h.children, h.queries,
            h.queriesExportProfiles, h.queriesVGroups, s.active, s.defaults, s.profiles, s.settingsType,
            l.defaultCatalog, l.privilegeCollection, l.backupDevice, l.dataPumpExportProfile, l.directory,
            l.document, l.firewallRule, l.group, l.linkedServer, l.login, l.publicDatabaseLink, l.publicSynonym,
            l.tablespace, l.redisPubSubProfile, l.redisPubSubArchive, l.redisPubSubVGroup, l.role, l.serverTrigger,
            l.user, m.edition, m.engineEdition, m.databaseMode, m.serverVersionStr, m.currentWarehouse,
            m.currentRole, m.httpTunnelVersionStr, m.defaultDirectory, m.lowerCaseTableNames,
            m.cloudExistInServer, m.cloudObjectUUID, m.settingsSavePath, m.isStarred, m.isHidden};
}

// The lower numbers are common to the five systems, such as 13 for queries and 33 for the starred
// mark, while those from 40 up are given out by each system separately. 46 is the privilege
// collection for PostgreSQL and Oracle, the linked servers for SQL Server and the current
// warehouse for Snowflake.
TEST(ServerBindingsTest, RowsCarryTheCoreNumbersOfEachSystem)
{
    const TCMObjectType systems[] = {Server_PGSQL, Server_ORA, Server_MSSQL, Server_REDIS, Server_SNOWFLAKE};
    // Column i belongs to systems[i]. The document and lower-case table name lines hold "no"
    // throughout, so they check that none of these five systems binds them. SQL Server has a login
    // number (47) but no user number, while the other four have a user number and no login.
    const TBindingNumbers<std::size(systems)> bindings[] = {
        // binding                               PGSQL, ORA, MSSQL, REDIS, SNOWFLAKE
        {"FNamePropertyIndex",                  {  0,   0,   0,   0,   0}},
        {"FOldNamePropertyIndex",               {  1,   1,   1,   1,   1}},
        {"FDisplayNamePropertyIndex",           {  2,   2,   2,   2,   2}},
        {"FIsCloudObjectPropertyIndex",         { 16,  16,  16,  16,  16}},
        {"FCloudSyncStatusPropertyIndex",       { 27,  27,  27,  27,  27}},
        {"FChildrenPropertyIndex",              { 45,  50,  51,  40,  40}},
        {"FQueriesPropertyIndex",               { 13,  13,  13,  13,  13}},
        {"FQueriesExportProfilesPropertyIndex", { 15,  15,  15,  15,  15}},
        {"FQueriesVGroupsPropertyIndex",        { 14,  14,  14,  14,  14}},
        {"FServerSettingsPropertyIndex",        { 10,  10,  10,  10,  10}},
        {"FDefaultServerSettingsPropertyIndex", { 11,  11,  11,  11,  11}},
        {"FServerSettingProfilePropertyIndex",  { 12,  12,  12,  12,  12}},
        {"FServerSettingIndex",                 {816, 815, 821, 817, 818}},
        {"FDefaultCatalogPropertyIndex",        { no,  no,  no,  no,  41}},
        {"FPrivilegeCollectionPropertyIndex",   { 46,  46,  52,  no,  48}},
        {"FBackupDevicePropertyIndex",          { no,  no,  50,  no,  no}},
        {"FDataPumpExportProfilePropertyIndex", { no,  51,  no,  no,  no}},
        {"FDirectoryPropertyIndex",             { no,  45,  no,  no,  no}},
        {"FDocumentPropertyIndex",              { no,  no,  no,  no,  no}},
        {"FFirewallRulePropertyIndex",          { no,  no,  45,  no,  no}},
        {"FGroupPropertyIndex",                 { 43,  no,  no,  no,  no}},
        {"FLinkedServerPropertyIndex",          { no,  no,  46,  no,  no}},
        {"FLoginPropertyIndex",                 { no,  no,  47,  no,  no}},
        {"FPublicDatabaseLinkPropertyIndex",    { no,  47,  no,  no,  no}},
        {"FPublicSynonymPropertyIndex",         { no,  48,  no,  no,  no}},
        {"FTablespacePropertyIndex",            { 44,  49,  no,  no,  no}},
        {"FRedisPubSubProfilePropertyIndex",    { no,  no,  no,  42,  no}},
        {"FRedisPubSubArchivePropertyIndex",    { no,  no,  no,  43,  no}},
        {"FRedisPubSubVGroupPropertyIndex",     { no,  no,  no,  44,  no}},
        {"FRolePropertyIndex",                  { 42,  44,  48,  no,  50}},
        {"FServerTriggerPropertyIndex",         { no,  no,  49,  no,  no}},
        {"FUserPropertyIndex",                  { 41,  43,  no,  45,  51}},
        {"FEditionPropertyIndex",               { 40,  40,  40,  no,  no}},
        {"FEngineEditionPropertyIndex",         { no,  no,  41,  no,  no}},
        {"FDatabaseModePropertyIndex",          { 49,  no,  no,  no,  no}},
        {"FServerVersionStrPropertyIndex",      {  5,   5,   5,   5,   5}},
        {"FCurrentWarehousePropertyIndex",      { no,  no,  no,  no,  46}},
        {"FCurrentRolePropertyIndex",           { no,  no,  no,  no,  47}},
        {"FHTTPTunnelVersionStrPropertyIndex",  {  7,  no,  no,  no,  no}},
        {"FDefaultDirectoryPropertyIndex",      { no,  42,  no,  no,  no}},
        {"FLowerCaseTableNamesPropertyIndex",   { no,  no,  no,  no,  no}},
        {"FCloudExistInServerPropertyIndex",    { 26,  26,  26,  26,  26}},
        {"FCloudObjectUUIDPropertyIndex",       { 24,  24,  24,  24,  24}},
        {"FSettingsSavePathPropertyIndex",      { 32,  32,  32,  32,  32}},
        {"FIsStarredPropertyIndex",             { 33,  33,  33,  33,  33}},
        {"FIsHiddenPropertyIndex",              { 34,  34,  34,  34,  34}},
    };
    // Looks up each connection type's row by its key and flattens it with Numbers. An empty vector
    // stands for a type without a row.
    ExpectBindingColumns(systems, bindings, [](TCMObjectType type) {
        const TServerBindings *row = BindingRowOf(ServerBindingsTable, &TServerBindings::connectionType, type);
        return row ? Numbers(*row) : std::vector<qint32>{};
    });
}

TEST(ServerBindingsTest, EverySystemHasOneRow)
{
    // The rows are expected in exactly this order, which is not the order used for the schema
    // table. A new system needs its entry at the matching index in each test.
    const TCMObjectType systems[] = {Server_MYSQL, Server_MARIADB, Server_PGSQL,   Server_ORA,
                                     Server_MSSQL, Server_SQLITE,  Server_ODBC,    Server_MONGODB,
                                     Server_REDIS, Server_SNOWFLAKE, Server_DAMENG};
    // Ends the test on a different length, since the loop below indexes the table up to the length
    // of systems.
    ASSERT_EQ(std::size(ServerBindingsTable), std::size(systems));
    for (std::size_t i = 0; i < std::size(systems); ++i)
        EXPECT_EQ(ServerBindingsTable[i].connectionType, systems[i]) << i;
}

// The constructor binds every number of the row, whichever level of the
// class family keeps it.
TEST(ServerBindingsTest, AConnectionIsBoundByItsRow)
{
    // The connection is only constructed; no handle is set and no server is contacted. The numbers
    // read back can therefore come only from what the constructor bound.
    TCMServer_MSSQL mssql;
    EXPECT_EQ(mssql.GetNamePropertyIndex(), 0);
    EXPECT_EQ(mssql.GetDisplayNamePropertyIndex(), 2);
    // The expected values repeat the SQL Server column of the table above: 41 for the engine
    // edition and 34 for the hidden mark.
    EXPECT_EQ(mssql.GetPropertyIndex(TCMServer::piEngineEdition), 41);
    // A property the system lacks reads as -1; the table above has "no" at this place. Code that
    // asks for an index has to expect that value.
    EXPECT_EQ(mssql.GetPropertyIndex(TCMServer::piHTTPTunnelVersionStr), -1);
    EXPECT_EQ(mssql.GetPropertyIndex(TCMServer::piIsHidden), 34);

    // Snowflake builds on ODBC and keeps its own numbers.
    TCMServer_SNOWFLAKE snowflake;
    // In the table above, the two current values have numbers only in the Snowflake column, so
    // they show that the class has bound its own row.
    EXPECT_EQ(snowflake.GetPropertyIndex(TCMServer::piCurrentWarehouse), 46);
    EXPECT_EQ(snowflake.GetPropertyIndex(TCMServer::piCurrentRole), 47);
    // The ODBC object below gives -1 for this same property. Reading 33 here shows that the
    // numbers of the ODBC base do not remain in a Snowflake connection.
    EXPECT_EQ(snowflake.GetPropertyIndex(TCMServer::piIsStarred), 33);

    // ODBC keeps no cloud or saved-object numbers, but names the server
    // version its driver manager reports.
    TCMServer_ODBC odbc;
    EXPECT_EQ(odbc.GetPropertyIndex(TCMServer::piIsStarred), -1);
    // 5 is also the number the five systems in the table above use for the server version text.
    EXPECT_EQ(odbc.GetPropertyIndex(TCMServer::piServerVersionStr), 5);
}

} // namespace
