// The objects of the database-client tree and their numbered properties:
// the product context, the local project, connections and their settings,
// schemas (a SQLite file's main and attached databases), tables, views,
// fields, primary keys, indexes with their fields, foreign keys and triggers.
//
// The numbers are those the program's model classes bind for each kind; a
// list property holds the objects it lists, a handle property only points.
// Connections and their settings have the numbers and types of
// servers/ServerObjects.h, the same on every path that makes them.
#pragma once

#include "KorInterface.h"
#include "servers/ServerObjects.h"
#include "store/ObjectStore.h"

#include <cstdint>

namespace korlib::dbtree {

// The product context (getZelmoraContext).
namespace ContextProp {
enum : std::int32_t {
    Clouds = 2,
    LocalProject = 3, // handle of the project in Projects
    Schedules = 4,
    ScheduleVGroups = 5,
    Favorites = 6,
    Recents = 7,
    Continues = 8,
    Startups = 9,
    RecentCharts = 10,
    RecentModels = 11,
    Projects = 12,        // holds the local project
    DocumentsFolder = 13, // the user's documents folder, UTF-8
};
}

namespace ProjectProp {
enum : std::int32_t {
    Name = 0,
    DisplayName = 1,
    ProjectType = 2, // TCMProjectType
    // A cloud project's facts (empty for the local project).
    CloudOwnerUserID = 3,
    CloudOwnerUUID = 4,
    CloudProjectUUID = 5,
    CloudProjectIsInitial = 6,
    CloudProjectIsSharedByOthers = 7,
    CloudProjectRole = 8,
    CloudProjectMembersCount = 9,
    Children = 10,   // connections
    ModelWorkspaceFiles = 11,
    ChartsWorkspaces = 12,
    ServerVGroups = 13,
    ModelVGroups = 14,
    ModelWorkspaceFileVGroups = 15,
    ChartsWorkspaceVGroups = 16,
    Snippets = 19,
    CloudCreatedTime = 20,
    CloudModifiedTime = 21,
    CloudOwnerFullName = 22,
    AIAssistantQueries = 25,
};
}

// A connection of any system; the numbers from Edition on are SQLite's.
namespace ServerProp {
enum : std::int32_t {
    Name = 0,
    OldName = 1,
    DisplayName = 2,
    ServerVersionStr = 5,
    HTTPTunnelVersionStr = 7,
    VirtualGroup = 8,
    Settings = servers::ServerProp::ActiveSettings, // handle of the active settings
    DefaultSettings = servers::ServerProp::DefaultSettings, // handle of the settings in HeldSettings
    Profiles = servers::ServerProp::Profiles,
    Queries = 13,
    QueryVGroups = 14,
    QueryExportProfiles = 15,
    IsCloudObject = 16,
    CloudObjectUUID = 24,    // the cloud's identifier of a cloud project's connection
    CloudExistInServer = 26,
    CloudSyncStatus = 27,
    IsStarred = 33,
    IsHidden = 34,
    LabelColor = servers::ServerProp::LabelColor, // packed RGBA, red in the top byte; 0 for none
    Edition = 40, // a number
    Users = 41,
    Children = 42, // schemas
    HeldSettings = servers::ServerProp::HeldSettings,
    IsEmbeddedDefault = 61, // the connection to the sample database
};
}

// The numbers a workspace's file server (the SQLite connection of an
// imported file) has beyond those of a SQLite connection.
namespace FileServerProp {
enum : std::int32_t {
    FileDatabaseName = 44, // the database file the import wrote
    Import = 45,           // handle of the import settings, held in HeldImport
    SourceFile = 46,       // the imported file (or ODBC source), as the user chose it
    FileType = 47,         // TCMImportType
    HeldImport = 948,
};
}

// The settings of a SQLite connection.
namespace SettingsProp {
constexpr std::int32_t sqliteNumber(servers::Setting setting)
{
    return servers::settingNumber(setting, servers::System::SQLITE);
}
enum : std::int32_t {
    ProfileName = servers::SettingsProp::Name,
    Username = sqliteNumber(servers::Setting::Username),
    DatabaseFile = sqliteNumber(servers::Setting::DatabaseFile),
    // The attached databases (servers::AttachedDbEntryProp).
    AttachedDbList = sqliteNumber(servers::Setting::AttachedDbList),
    IsEncrypted = sqliteNumber(servers::Setting::IsEncrypted),
    SaveEncryptPassword = sqliteNumber(servers::Setting::SaveEncryptPassword),
    EncryptPassword = sqliteNumber(servers::Setting::EncryptPassword),
    // The cipher library's file format by name, and a legacy format's page size.
    CipherName = sqliteNumber(servers::Setting::CipherName),
    CipherLegacyPageSize = sqliteNumber(servers::Setting::CipherLegacyPageSize),
    // SQLite settings have no host: -1, which reads as empty and takes no
    // value.
    Host = sqliteNumber(servers::Setting::Hostname),
};
}

namespace SchemaProp {
enum : std::int32_t {
    Name = 0,
    OldName = 1,
    DisplayName = 2,
    Queries = 3,
    Backups = 4,
    Reports = 5,
    QueryVGroups = 6,
    BackupVGroups = 7,
    ReportVGroups = 8,
    QueryExportProfiles = 9,
    TableProfiles = 10,
    TableDefaultProfiles = 11,
    IsMainDatabase = 12,
    FilePath = 13, // the database file; empty for an in-memory or temporary one
    Tables = 15,
    Views = 16,
    Indexes = 17,
    Triggers = 18,
    TableImportProfiles = 19,
    TableExportProfiles = 20,
    ViewExportProfiles = 21,
    BackupProfiles = 22,
    TableVGroups = 23,
    ViewVGroups = 24,
    IndexVGroups = 25,
    TriggerVGroups = 26,
};
}

namespace TableProp {
enum : std::int32_t {
    Name = 0,
    OldName = 1,
    DisplayName = 2,
    VirtualGroup = 3,
    IsSystemItem = 4,
    Fields = 5,
    PrimaryKey = 6, // handle of the primary key in HeldPrimaryKey, nil for none
    Indexes = 7,
    ForeignKeys = 8,
    Uniques = 9,
    Checks = 10,
    Triggers = 11,
    RootPage = 12,
    SQL = 13,
    HasIndexes = 14,
    HasTriggers = 15,
    AutoIncrement = 16,
    HasAutoIncrementInDB = 17,
    IsWithoutRowID = 18,
    HeldPrimaryKey = 21, // holds the one primary key object, or nothing
};
}

namespace ViewProp {
enum : std::int32_t {
    Name = 0,
    OldName = 1,
    DisplayName = 2,
    VirtualGroup = 3,
    Definition = 4,
    Fields = 5,
    Triggers = 6,
};
}

namespace FieldProp {
enum : std::int32_t {
    Name = 0,
    OldName = 1,
    DisplayName = 2,
    Type = 3,
    IsNullable = 6,   // TCMSQLiteTriStateBool: 0 default, 1 yes, 2 no (NOT NULL)
    DefaultValue = 7, // the default's SQL text as written, empty for none
    DefaultValueType = 8, // TCMFieldDefaultEnum: none, NULL, '' or any other
    IsAutoIncrement = 11,
    GeneratedType = 12, // TCMFieldGeneratedType_SQLITE: 0 none, 1 stored, 2 virtual
    GeneratedAlwaysAsValue = 13, // the expression of a generated column
    PrimaryKeyPosition = 14,
    IsHidden = 15,
};
}

// A table's primary key: the names of its fields in key order.
namespace PrimaryKeyProp {
enum : std::int32_t {
    Name = 0,
    OldName = 1,
    DisplayName = 2,
    Fields = 3,
};
}

namespace IndexProp {
enum : std::int32_t {
    Name = 0,
    OldName = 1,
    DisplayName = 2,
    VirtualGroup = 3,
    TableName = 4,
    IsUnique = 5,
    Fields = 6,
    SQL = 7,
    IsPartial = 8,
    Origin = 9, // 0 created, 1 unique constraint, 2 primary key
};
}

namespace IndexFieldProp {
enum : std::int32_t {
    Name = 0,
    OldName = 1,
    DisplayName = 2,
    Collate = 3,
    Order = 4, // 0 default, 1 ascending, 2 descending
};
}

namespace ForeignKeyProp {
enum : std::int32_t {
    Name = 0,
    OldName = 1,
    DisplayName = 2,
    Fields = 3,
    ReferencedSchema = 4,
    ReferencedTable = 5,
    ReferencedFields = 6,
    OnDelete = 7,
    OnUpdate = 8,
    Match = 9,
};
}

namespace TriggerProp {
enum : std::int32_t {
    Name = 0,
    OldName = 1,
    DisplayName = 2,
    VirtualGroup = 3,
    TriggerType = 4, // 0 none, 1 table, 2 view
    ObjectName = 5,
    Fire = 6,  // 0 none, 1 before, 2 after, 3 instead of
    Event = 7, // 0 none, 1 delete, 2 insert, 3 update
    Condition = 8,
    Columns = 9,
    Definition = 10,
    IsForEachRow = 11,
};
}

namespace CheckProp {
enum : std::int32_t {
    Name = 0,
    OldName = 1,
    DisplayName = 2,
    Expression = 3,
};
}

// Describes the kinds above (again, when a test described one of their
// types otherwise meanwhile). Any thread.
void ensureKinds();

// Gives the product context its properties unless it has them already.
// The caller does not hold the store's lock.
void adoptProductContext(KorObject *productContext);

// The connection type of a connection's object type; ccUnknown for any
// other type.
libkorInterface::TCCConnType connTypeOfServerType(std::uint32_t type);
// The properties a file server has beyond those of a SQLite connection.
std::vector<PropertyDefinition> fileServerProperties();
// The object type of each kind of object of a system; Unknown when the
// system has no such kind.
std::uint32_t serverTypeOf(libkorInterface::TCCConnType connType);

} // namespace korlib::dbtree
