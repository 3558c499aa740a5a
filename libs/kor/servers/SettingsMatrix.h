// The property numbers of the settings of a connection on each database
// system: the one table that the settings objects of every system are made
// from and that the database-client tree reads its SQLite settings by.
//
// A setting has one type on every system; a system without the setting has
// no number for it (-1).
#pragma once

#include "store/Properties.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace korlib::servers {

// The systems, in the column order of the table.
enum class System : std::size_t { MYSQL, MARIADB, PGSQL, ORA, MSSQL, SQLITE, MONGODB, REDIS, ODBC, SNOWFLAKE, DAMENG };
// A plain number kept in step with System by hand: MYSQL is column 0 and DAMENG column 10, so 11
// columns. A new system needs this raised and a number added to every row, because a row with too
// few numbers is filled up with 0, which is a real property number and not the -1 of a missing
// setting.
inline constexpr std::size_t SystemCount = 11;

// The settings, in the row order of the table: the named settings, then the
// sub-objects and the lists.
enum class Setting : std::size_t {
    // The order of these names is the row index into settingRows, so a name added or moved here
    // needs its row added or moved to the same place. This is row 0, with number 17 on the eight
    // systems from MYSQL to REDIS; on SNOWFLAKE and DAMENG 17 is ConfigMethod.
    ServiceProvider,
    Hostname,
    // SNOWFLAKE has a Hostname but no Port, so the presence of one does not imply the other.
    Port,
    // Redis only. AuthenticationType (SQL Server) and AuthMechanism (MongoDB) are separate
    // settings with numbers of their own.
    AuthenticationMode,
    ReplicaSetName,
    // Every system has a user name, but under differing numbers: 20 on MYSQL, 21 on PGSQL, where
    // 20 is the MemberList. A number means something only together with its system.
    Username,
    KerberosServiceName,
    X509SubjectName,
    // On each system Password follows Username directly and SavePassword follows Password, such as
    // 33, 34 and 35 on MONGODB.
    Password,
    KerberosPrincipal,
    SavePassword,
    IsAutoConnect,
    // MongoDB's number, 52, is far from its 24 on MySQL and MariaDB, and is the highest in the
    // table.
    ClientDriverVersion,
    ClientCharacterSet,
    ClientDriverEncoding,
    OracleCharsetID,
    // A number, unlike ClientCharacterSet and ClientDriverEncoding, which are text. MySQL and
    // MariaDB have both this and ClientCharacterSet, as 26 and 25.
    Encoding,
    UseCompression,
    // The switches from here to UseSocketTimeout are each paired with the value that follows,
    // whose number is one higher on each system that has the pair, such as 37 and 38 on MONGODB.
    UseKeepAlive,
    KeepAliveInterval,
    UseConnectionTimeout,
    ConnectionTimeout,
    UseReadTimeout,
    ReadTimeout,
    UseWriteTimeout,
    WriteTimeout,
    // SQL Server only, as 32 and 33, the numbers that UseReadTimeout and ReadTimeout have on
    // MySQL.
    UseExecutionTimeout,
    ExecutionTimeout,
    UseServerSelectionTimeout,
    ServerSelectionTimeout,
    UseSocketTimeout,
    SocketTimeout,
    // SQL Server has this and UseEncryption as plain switches, and neither UseSSL nor an SSL
    // sub-object.
    TrustServerCertificate,
    UseSocketFile,
    SocketFile,
    // The switch for CustomDbList, which stands with the lists at the end of the enum although its
    // number is one higher than this one, such as 38 and 39 on MYSQL.
    UseCustomDbList,
    // UseHTTP, UseSSH, UseSSL and UseCompatibilityMode each have a sub-object further down, on the
    // same systems and numbered one higher: UseSSH is 42 on MYSQL and SSHTunnel is 43.
    UseHTTP,
    UseSSH,
    UseSSL,
    // The one setting, with its Compatibility sub-object, that MySQL has and MariaDB lacks; the
    // two columns are otherwise equal.
    UseCompatibilityMode,
    // The only setting with the same number, 3, on all systems; it has to agree with
    // SettingsProp::SessionLimit.
    SessionLimit,
    ConnectionParameters,
    // Number 4 on every system but Redis, which has none.
    InitialSessionQueries,
    InitialDatabase,
    DatabaseFile,
    // Concerns the connection's own DatabaseFile; entries of AttachedDbList carry their own flag
    // and password under the numbers of AttachedDbEntryProp.
    IsEncrypted,
    // Here the save flag comes before the secret, 27 and then 28, the reverse of Password and
    // SavePassword.
    SaveEncryptPassword,
    EncryptPassword,
    // Oracle's settings run from 23 to 27 up to ConnectionRole.
    ConnectionMode,
    ServiceNameType,
    ServiceName,
    TNS,
    // A whole number, and Oracle's only. Snowflake's role is text, and a row has a single kind for
    // all systems, so it needs the separate ConnectionRole_SNOWFLAKE.
    ConnectionRole,
    UseOSAuthentication,
    AuthenticationType,
    AuthSource,
    AuthMechanism,
    ConnMethod,
    UseSRVRecord,
    RetryReads,
    RetryWrites,
    ReadPreference,
    Domain,
    UseEncryption,
    NativeClientDriver,
    // SQL Server's number 20, between Port and Username, which is why its user name is 21 and not
    // 20 as on MySQL.
    PortSpecified,
    ConfigMethod,
    // ODBC, Snowflake and Dameng share 18 for this and 19 for DataSourceName, the numbers that
    // Hostname and Port have on MySQL.
    ConnectionString,
    DataSourceName,
    ConnectionRole_SNOWFLAKE,
    WarehouseName,
    NativeSSOUrl,
    UseMFAPasscode,
    RedisConnectionType,
    RedisConnectionRole,
    // The Sentinel settings are Redis only and fill 37 to 47 there, including the two lists (43
    // and 44) and the SSL sub-object (46) that stand at the end of this enum.
    SentinelAuthenticationMode,
    SentinelUsername,
    SentinelPassword,
    SentinelSavePassword,
    SentinelHostnameMain,
    SentinelPortMain,
    SentinelUseSSL,
    SentinelMasterName,
    PGSQLHostTypePreference,
    CipherName,
    CipherLegacyPageSize,
    // From here to SentinelSSL the property is a handle that only points at a sub-object; the
    // settings object's SettingsProp::HeldParts list is what holds it.
    HTTPTunnel,
    SSHTunnel,
    SSL,
    Compatibility,
    SentinelSSL,
    CustomDbList,
    // On PGSQL and MONGODB only, as 20 and 32; the entries use the numbers of MemberEntryProp.
    MemberList,
    AttachedDbList,
    // This list and SentinelPorts hold plain values, not objects. The ports here are Int32 while
    // SentinelPortMain is UInt32, so the two are not read by the same kind.
    SentinelHostnames,
    // Has to stay last, since SettingCount is worked out from it.
    SentinelPorts,
};
// The last index plus one: SentinelPorts is 95, so there are 96 settings.
inline constexpr std::size_t SettingCount = std::size_t(Setting::SentinelPorts) + 1;

// One row of the table. The kind applies to all the systems, and numbers is indexed by System.
struct SettingRow {
    PropertyKind kind;
    std::int32_t numbers[SystemCount]; // -1: the system has no such setting
};

// Every setting of a settings object, with its number on each system.
inline constexpr SettingRow settingRows[] = {
    {PropertyKind::Int32, { 17,  17,  17,  17,  17,  17,  17,  17,  -1,  -1,  -1}}, // ServiceProvider
    {PropertyKind::Text, { 18,  18,  18,  18,  18,  -1,  29,  20,  -1,  25,  25}}, // Hostname
    {PropertyKind::UInt32, { 19,  19,  19,  19,  19,  -1,  31,  21,  -1,  -1,  26}}, // Port
    {PropertyKind::Int32, { -1,  -1,  -1,  -1,  -1,  -1,  -1,  22,  -1,  -1,  -1}}, // AuthenticationMode
    {PropertyKind::Text, { -1,  -1,  -1,  -1,  -1,  -1,  28,  -1,  -1,  -1,  -1}}, // ReplicaSetName
    {PropertyKind::Text, { 20,  20,  21,  20,  21,  18,  33,  23,  20,  20,  20}}, // Username
    {PropertyKind::Text, { -1,  -1,  -1,  -1,  -1,  -1,  22,  -1,  -1,  -1,  -1}}, // KerberosServiceName
    {PropertyKind::Text, { -1,  -1,  -1,  -1,  -1,  -1,  23,  -1,  -1,  -1,  -1}}, // X509SubjectName
    {PropertyKind::Text, { 21,  21,  22,  21,  22,  19,  34,  24,  21,  21,  21}}, // Password
    {PropertyKind::Text, { -1,  -1,  -1,  -1,  -1,  -1,  20,  -1,  -1,  -1,  -1}}, // KerberosPrincipal
    {PropertyKind::Bool, { 22,  22,  23,  22,  23,  20,  35,  25,  22,  22,  22}}, // SavePassword
    {PropertyKind::Bool, { 23,  23,  25,  31,  24,  21,  36,  26,  -1,  32,  27}}, // IsAutoConnect
    {PropertyKind::Int32, { 24,  24,  -1,  -1,  -1,  -1,  52,  -1,  -1,  -1,  -1}}, // ClientDriverVersion
    {PropertyKind::Text, { 25,  25,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}}, // ClientCharacterSet
    {PropertyKind::Text, { -1,  -1,  31,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}}, // ClientDriverEncoding
    {PropertyKind::UInt32, { -1,  -1,  -1,  34,  -1,  -1,  -1,  -1,  -1,  -1,  -1}}, // OracleCharsetID
    {PropertyKind::UInt32, { 26,  26,  32,  35,  -1,  -1,  -1,  -1,  -1,  -1,  -1}}, // Encoding
    {PropertyKind::Bool, { 27,  27,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}}, // UseCompression
    {PropertyKind::Bool, { 28,  28,  27,  28,  28,  -1,  37,  27,  -1,  -1,  -1}}, // UseKeepAlive
    {PropertyKind::UInt32, { 29,  29,  28,  29,  29,  -1,  38,  28,  -1,  -1,  -1}}, // KeepAliveInterval
    {PropertyKind::Bool, { 30,  30,  -1,  -1,  30,  -1,  41,  31,  -1,  -1,  -1}}, // UseConnectionTimeout
    {PropertyKind::UInt32, { 31,  31,  -1,  -1,  31,  -1,  42,  32,  -1,  -1,  -1}}, // ConnectionTimeout
    {PropertyKind::Bool, { 32,  32,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}}, // UseReadTimeout
    {PropertyKind::UInt32, { 33,  33,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}}, // ReadTimeout
    {PropertyKind::Bool, { 34,  34,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}}, // UseWriteTimeout
    {PropertyKind::UInt32, { 35,  35,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}}, // WriteTimeout
    {PropertyKind::Bool, { -1,  -1,  -1,  -1,  32,  -1,  -1,  -1,  -1,  -1,  -1}}, // UseExecutionTimeout
    {PropertyKind::UInt32, { -1,  -1,  -1,  -1,  33,  -1,  -1,  -1,  -1,  -1,  -1}}, // ExecutionTimeout
    {PropertyKind::Bool, { -1,  -1,  -1,  -1,  -1,  -1,  39,  -1,  -1,  -1,  -1}}, // UseServerSelectionTimeout
    {PropertyKind::UInt32, { -1,  -1,  -1,  -1,  -1,  -1,  40,  -1,  -1,  -1,  -1}}, // ServerSelectionTimeout
    {PropertyKind::Bool, { -1,  -1,  -1,  -1,  -1,  -1,  43,  -1,  -1,  -1,  -1}}, // UseSocketTimeout
    {PropertyKind::UInt32, { -1,  -1,  -1,  -1,  -1,  -1,  44,  -1,  -1,  -1,  -1}}, // SocketTimeout
    {PropertyKind::Bool, { -1,  -1,  -1,  -1,  34,  -1,  -1,  -1,  -1,  -1,  -1}}, // TrustServerCertificate
    {PropertyKind::Bool, { 36,  36,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}}, // UseSocketFile
    {PropertyKind::Text, { 37,  37,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}}, // SocketFile
    {PropertyKind::Bool, { 38,  38,  29,  32,  36,  -1,  45,  29,  -1,  -1,  -1}}, // UseCustomDbList
    {PropertyKind::Bool, { 40,  40,  33,  -1,  -1,  32,  -1,  -1,  -1,  -1,  -1}}, // UseHTTP
    {PropertyKind::Bool, { 42,  42,  35,  36,  38,  -1,  47,  33,  -1,  33,  28}}, // UseSSH
    {PropertyKind::Bool, { 44,  44,  37,  -1,  -1,  -1,  49,  35,  -1,  -1,  -1}}, // UseSSL
    {PropertyKind::Bool, { 46,  -1,  -1,  -1,  -1,  -1,  -1,  48,  -1,  -1,  -1}}, // UseCompatibilityMode
    {PropertyKind::UInt32, {  3,   3,   3,   3,   3,   3,   3,   3,   3,   3,   3}}, // SessionLimit
    {PropertyKind::Text, { -1,  -1,  39,  -1,  40,  -1,  51,  -1,  -1,  23,  23}}, // ConnectionParameters
    {PropertyKind::Text, {  4,   4,   4,   4,   4,   4,   4,  -1,   4,   4,   4}}, // InitialSessionQueries
    {PropertyKind::Text, { -1,  -1,  26,  -1,  27,  -1,  -1,  -1,  -1,  -1,  -1}}, // InitialDatabase
    {PropertyKind::Text, { -1,  -1,  -1,  -1,  -1,  22,  -1,  -1,  -1,  -1,  -1}}, // DatabaseFile
    {PropertyKind::Bool, { -1,  -1,  -1,  -1,  -1,  26,  -1,  -1,  -1,  -1,  -1}}, // IsEncrypted
    {PropertyKind::Bool, { -1,  -1,  -1,  -1,  -1,  27,  -1,  -1,  -1,  -1,  -1}}, // SaveEncryptPassword
    {PropertyKind::Text, { -1,  -1,  -1,  -1,  -1,  28,  -1,  -1,  -1,  -1,  -1}}, // EncryptPassword
    {PropertyKind::Int32, { -1,  -1,  -1,  23,  -1,  -1,  -1,  -1,  -1,  -1,  -1}}, // ConnectionMode
    {PropertyKind::Int32, { -1,  -1,  -1,  24,  -1,  -1,  -1,  -1,  -1,  -1,  -1}}, // ServiceNameType
    {PropertyKind::Text, { -1,  -1,  -1,  25,  -1,  -1,  -1,  -1,  -1,  -1,  -1}}, // ServiceName
    {PropertyKind::Text, { -1,  -1,  -1,  26,  -1,  -1,  -1,  -1,  -1,  -1,  -1}}, // TNS
    {PropertyKind::Int32, { -1,  -1,  -1,  27,  -1,  -1,  -1,  -1,  -1,  -1,  -1}}, // ConnectionRole
    {PropertyKind::Bool, { -1,  -1,  -1,  30,  -1,  -1,  -1,  -1,  -1,  -1,  -1}}, // UseOSAuthentication
    {PropertyKind::Int32, { -1,  -1,  -1,  -1,  25,  -1,  -1,  -1,  -1,  -1,  -1}}, // AuthenticationType
    {PropertyKind::Text, { -1,  -1,  -1,  -1,  -1,  -1,  19,  -1,  -1,  -1,  -1}}, // AuthSource
    {PropertyKind::Int32, { -1,  -1,  -1,  -1,  -1,  -1,  18,  -1,  -1,  -1,  -1}}, // AuthMechanism
    {PropertyKind::Int32, { -1,  -1,  -1,  -1,  -1,  -1,  24,  -1,  -1,  -1,  -1}}, // ConnMethod
    {PropertyKind::Bool, { -1,  -1,  -1,  -1,  -1,  -1,  30,  -1,  -1,  -1,  -1}}, // UseSRVRecord
    {PropertyKind::Bool, { -1,  -1,  -1,  -1,  -1,  -1,  25,  -1,  -1,  -1,  -1}}, // RetryReads
    {PropertyKind::Bool, { -1,  -1,  -1,  -1,  -1,  -1,  26,  -1,  -1,  -1,  -1}}, // RetryWrites
    {PropertyKind::Int32, { -1,  -1,  -1,  -1,  -1,  -1,  27,  -1,  -1,  -1,  -1}}, // ReadPreference
    {PropertyKind::Text, { -1,  -1,  -1,  -1,  26,  -1,  -1,  -1,  -1,  -1,  -1}}, // Domain
    {PropertyKind::Bool, { -1,  -1,  -1,  -1,  35,  -1,  -1,  -1,  -1,  -1,  -1}}, // UseEncryption
    {PropertyKind::Text, { -1,  -1,  -1,  -1,  41,  -1,  -1,  -1,  -1,  -1,  -1}}, // NativeClientDriver
    {PropertyKind::Bool, { -1,  -1,  -1,  -1,  20,  -1,  -1,  -1,  -1,  -1,  -1}}, // PortSpecified
    {PropertyKind::Int32, { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  17,  17}}, // ConfigMethod
    {PropertyKind::Text, { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  18,  18,  18}}, // ConnectionString
    {PropertyKind::Text, { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  19,  19,  19}}, // DataSourceName
    {PropertyKind::Text, { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  30,  -1}}, // ConnectionRole_SNOWFLAKE
    {PropertyKind::Text, { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  31,  -1}}, // WarehouseName
    {PropertyKind::Text, { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  27,  -1}}, // NativeSSOUrl
    {PropertyKind::Bool, { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  28,  -1}}, // UseMFAPasscode
    {PropertyKind::Int32, { -1,  -1,  -1,  -1,  -1,  -1,  -1,  18,  -1,  -1,  -1}}, // RedisConnectionType
    {PropertyKind::Int32, { -1,  -1,  -1,  -1,  -1,  -1,  -1,  19,  -1,  -1,  -1}}, // RedisConnectionRole
    {PropertyKind::Int32, { -1,  -1,  -1,  -1,  -1,  -1,  -1,  37,  -1,  -1,  -1}}, // SentinelAuthenticationMode
    {PropertyKind::Text, { -1,  -1,  -1,  -1,  -1,  -1,  -1,  38,  -1,  -1,  -1}}, // SentinelUsername
    {PropertyKind::Text, { -1,  -1,  -1,  -1,  -1,  -1,  -1,  39,  -1,  -1,  -1}}, // SentinelPassword
    {PropertyKind::Bool, { -1,  -1,  -1,  -1,  -1,  -1,  -1,  40,  -1,  -1,  -1}}, // SentinelSavePassword
    {PropertyKind::Text, { -1,  -1,  -1,  -1,  -1,  -1,  -1,  41,  -1,  -1,  -1}}, // SentinelHostnameMain
    {PropertyKind::UInt32, { -1,  -1,  -1,  -1,  -1,  -1,  -1,  42,  -1,  -1,  -1}}, // SentinelPortMain
    {PropertyKind::Bool, { -1,  -1,  -1,  -1,  -1,  -1,  -1,  45,  -1,  -1,  -1}}, // SentinelUseSSL
    {PropertyKind::Text, { -1,  -1,  -1,  -1,  -1,  -1,  -1,  47,  -1,  -1,  -1}}, // SentinelMasterName
    {PropertyKind::Int32, { -1,  -1,  24,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}}, // PGSQLHostTypePreference
    {PropertyKind::Text, { -1,  -1,  -1,  -1,  -1,  29,  -1,  -1,  -1,  -1,  -1}}, // CipherName
    {PropertyKind::Int32, { -1,  -1,  -1,  -1,  -1,  30,  -1,  -1,  -1,  -1,  -1}}, // CipherLegacyPageSize
    {PropertyKind::Handle, { 41,  41,  34,  -1,  -1,  33,  -1,  -1,  -1,  -1,  -1}}, // HTTPTunnel
    {PropertyKind::Handle, { 43,  43,  36,  37,  39,  -1,  48,  34,  -1,  34,  29}}, // SSHTunnel
    {PropertyKind::Handle, { 45,  45,  38,  -1,  -1,  -1,  50,  36,  -1,  -1,  -1}}, // SSL
    {PropertyKind::Handle, { 47,  -1,  -1,  -1,  -1,  -1,  -1,  49,  -1,  -1,  -1}}, // Compatibility
    {PropertyKind::Handle, { -1,  -1,  -1,  -1,  -1,  -1,  -1,  46,  -1,  -1,  -1}}, // SentinelSSL
    {PropertyKind::ObjectList, { 39,  39,  30,  33,  37,  -1,  46,  30,  -1,  -1,  -1}}, // CustomDbList
    {PropertyKind::ObjectList, { -1,  -1,  20,  -1,  -1,  -1,  32,  -1,  -1,  -1,  -1}}, // MemberList
    {PropertyKind::ObjectList, { -1,  -1,  -1,  -1,  -1,  31,  -1,  -1,  -1,  -1,  -1}}, // AttachedDbList
    {PropertyKind::TextList, { -1,  -1,  -1,  -1,  -1,  -1,  -1,  43,  -1,  -1,  -1}}, // SentinelHostnames
    {PropertyKind::Int32List, { -1,  -1,  -1,  -1,  -1,  -1,  -1,  44,  -1,  -1,  -1}}, // SentinelPorts
};
// Catches a missing or surplus row, but not two rows in the wrong order: those would compile and
// give each setting the other's kind and numbers.
static_assert(std::size(settingRows) == SettingCount);

// The number of a setting on a system; -1 when the system has none.
constexpr std::int32_t settingNumber(Setting setting, System system)
{
    // Port on REDIS is row 2, column 7, which gives 21; on ODBC, column 8, it gives -1. Test for
    // -1 before using the result as a property number. The indexes are not checked at run time, so
    // both arguments have to be real enumerators.
    return settingRows[std::size_t(setting)].numbers[std::size_t(system)];
}

} // namespace korlib::servers
