// The core property numbers of each database system's connection object,
// one row per system. The core library numbers a connection's properties
// in its own way for each system; the connection class of a system hands
// its row to TCMServer's constructor, which binds every number of it.
// Keeping the numbers side by side lets a reader compare two systems at a
// glance.
#pragma once

#include "CMBindingRows.h"

struct TServerBindings {
    // The core type of the connection the row belongs to.
    libkorInterface::TCMObjectType connectionType;
    // The bindings of the object and holder levels: name, old name, display
    // name, cloud flag, cloud sync state, children, saved queries, their
    // export profiles and their folders.
    struct Holder {
        qint32 name, oldName, displayName, isCloudObject, cloudSyncStatus, children, queries,
            queriesExportProfiles, queriesVGroups;
    } holder;
    // The active settings, the default settings and the saved profiles;
    // settingsType is not a property number but the core type of the
    // system's settings objects.
    struct Settings {
        qint32 active, defaults, profiles, settingsType;
    } settings;
    // The server-wide lists.
    struct Lists {
        qint32 defaultCatalog, privilegeCollection, backupDevice, dataPumpExportProfile, directory, document,
            firewallRule, group, linkedServer, login, publicDatabaseLink, publicSynonym, tablespace,
            redisPubSubProfile, redisPubSubArchive, redisPubSubVGroup, role, serverTrigger, user;
    } lists;
    // The mapped properties (TCMServer::PropertyIndex order).
    struct Mapped {
        qint32 edition, engineEdition, databaseMode, serverVersionStr, currentWarehouse, currentRole,
            httpTunnelVersionStr, defaultDirectory, lowerCaseTableNames, cloudExistInServer, cloudObjectUUID,
            settingsSavePath, isStarred, isHidden;
    } mapped;
};

// An ODBC connection binds the server version too: the driver manager names
// the database system and its version behind the data source, and the test
// result and the details pane show them.
// clang-format off
inline constexpr TServerBindings ServerBindingsTable[] = {
//   connection        name old disp cloud sync child qry qexp qvgr   act def prof settings type                              cat priv bdev pump dir doc  fw grp lnk login pdbl psyn tbsp pspr psar psvg role trig user   ed  eng mode ver  wh  crol http ddir lctn exst uuid path star hide
    {libkorInterface::Server_MYSQL,     { 0,  1,  2,  16,  27,  42,  13, 15, 14}, {10, 11, 12, libkorInterface::ServerSettings_MYSQL},     {no, 40, no, no, no, no, no, no, no, no, no, no, 43, no, no, no, no, no, 41}, {44, no, no,  5, no, no,  7, no, 45, 26, 24, 32, 33, 34}},
    {libkorInterface::Server_MARIADB,   { 0,  1,  2,  16,  27,  43,  13, 15, 14}, {10, 11, 12, libkorInterface::ServerSettings_MARIADB},   {no, 40, no, no, no, no, no, no, no, no, no, no, no, no, no, no, 42, no, 41}, {44, no, no,  5, no, no,  7, no, 45, 26, 24, 32, 33, 34}},
    {libkorInterface::Server_PGSQL,     { 0,  1,  2,  16,  27,  45,  13, 15, 14}, {10, 11, 12, libkorInterface::ServerSettings_PGSQL},     {no, 46, no, no, no, no, no, 43, no, no, no, no, 44, no, no, no, 42, no, 41}, {40, no, 49,  5, no, no,  7, no, no, 26, 24, 32, 33, 34}},
    {libkorInterface::Server_ORA,       { 0,  1,  2,  16,  27,  50,  13, 15, 14}, {10, 11, 12, libkorInterface::ServerSettings_ORA},       {no, 46, no, 51, 45, no, no, no, no, no, 47, 48, 49, no, no, no, 44, no, 43}, {40, no, no,  5, no, no, no, 42, no, 26, 24, 32, 33, 34}},
    {libkorInterface::Server_MSSQL,     { 0,  1,  2,  16,  27,  51,  13, 15, 14}, {10, 11, 12, libkorInterface::ServerSettings_MSSQL},     {no, 52, 50, no, no, no, 45, no, 46, 47, no, no, no, no, no, no, 48, 49, no}, {40, 41, no,  5, no, no, no, no, no, 26, 24, 32, 33, 34}},
    {libkorInterface::Server_SQLITE,    { 0,  1,  2,  16,  27,  42,  13, 15, 14}, {10, 11, 12, libkorInterface::ServerSettings_SQLITE},    {no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, 41}, {40, no, no,  5, no, no,  7, no, no, 26, 24, 32, 33, 34}},
    {libkorInterface::Server_ODBC,      { 0,  1,  2,  no,  no,  40,  no, no, no}, {10, 11, no, no},                                         {41, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no}, {no, no, no,  5, no, no, no, no, no, no, no, no, no, no}},
    {libkorInterface::Server_MONGODB,   { 0,  1,  2,  16,  27,  40,  13, 15, 14}, {10, 11, 12, libkorInterface::ServerSettings_MONGODB},   {no, 41, no, no, no, 42, no, no, no, no, no, no, no, no, no, no, no, no, no}, {no, no, no,  5, no, no, no, no, no, 26, 24, 32, 33, 34}},
    {libkorInterface::Server_REDIS,     { 0,  1,  2,  16,  27,  40,  13, 15, 14}, {10, 11, 12, libkorInterface::ServerSettings_REDIS},     {no, no, no, no, no, no, no, no, no, no, no, no, no, 42, 43, 44, no, no, 45}, {no, no, no,  5, no, no, no, no, no, 26, 24, 32, 33, 34}},
    {libkorInterface::Server_SNOWFLAKE, { 0,  1,  2,  16,  27,  40,  13, 15, 14}, {10, 11, 12, libkorInterface::ServerSettings_SNOWFLAKE}, {41, 48, no, no, no, no, no, no, no, no, no, no, no, no, no, no, 50, no, 51}, {no, no, no,  5, 46, 47, no, no, no, 26, 24, 32, 33, 34}},
    {libkorInterface::Server_DAMENG,    { 0,  1,  2,  16,  27,  40,  13, 15, 14}, {10, 11, 12, libkorInterface::ServerSettings_DAMENG},    {41, 48, no, no, no, no, no, no, no, no, no, no, 51, no, no, no, 49, no, 52}, {no, no, no,  5, no, no, no, no, no, 26, 24, 32, 33, 34}},
};
// clang-format on

// The row of a connection type, chosen while compiling: a type without a row
// does not compile.
consteval const TServerBindings &ServerBindingsOf(libkorInterface::TCMObjectType connectionType)
{
    return BindingsRowOf(ServerBindingsTable, &TServerBindings::connectionType, connectionType);
}
