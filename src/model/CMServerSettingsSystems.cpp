/*
 * Holds, in one table, the property numbers under which eleven database systems keep their
 * settings, and gives each settings class its own column. A constructor passes itself and its
 * column to TCMServerSettingsBinder::Bind, which walks the rows and writes the numbers through the
 * member pointers in TCMServerSettings::Bindings. Row N of the table and entry N of Bindings
 * therefore have to mean the same setting. SettingsClassOfConnType leads from a connection type to
 * the class whose constructor does this binding.
 */
#include "CMServerSettingsSystems.h"

namespace {

// The columns of the binding matrix.
enum TSettingsSystem : qint32 {
    // The enumerators start at 0 and serve directly as column indexes. Take the user name: ssMYSQL
    // has 20, ssPGSQL has 21 because 20 is its member list, and ssSQLITE has 18. Swapping two
    // enumerators without swapping their columns still compiles and binds one system to another's
    // numbers.
    ssMYSQL,
    ssMARIADB,
    ssPGSQL,
    ssORA,
    ssMSSQL,
    ssSQLITE,
    ssMONGODB,
    ssREDIS,
    ssODBC,
    ssSNOWFLAKE,
    ssDAMENG,
    // Has to stay last, as it gives the column count. A row that is too short, or a row missing at
    // the end, is filled up with 0 and not with -1, and Bind takes 0 for a real property number.
    SettingsSystemCount
};

// One row per binding, in binding order; one column per system in the order
// of TSettingsSystem; -1 where the system has no such setting.
const qint32 SettingsBindingMatrix[TCMServerSettings::BindingCount][SettingsSystemCount] = {
    { 17,  17,  17,  17,  17,  17,  17,  17,  -1,  -1,  -1}, // ServiceProvider
    { 18,  18,  18,  18,  18,  -1,  29,  20,  -1,  25,  25}, // Hostname
    { 19,  19,  19,  19,  19,  -1,  31,  21,  -1,  -1,  26}, // Port
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  22,  -1,  -1,  -1}, // AuthenticationMode
    { -1,  -1,  -1,  -1,  -1,  -1,  28,  -1,  -1,  -1,  -1}, // ReplicaSetName
    { 20,  20,  21,  20,  21,  18,  33,  23,  20,  20,  20}, // Username
    { -1,  -1,  -1,  -1,  -1,  -1,  22,  -1,  -1,  -1,  -1}, // KerberosServiceName
    { -1,  -1,  -1,  -1,  -1,  -1,  23,  -1,  -1,  -1,  -1}, // X509SubjectName
    { 21,  21,  22,  21,  22,  19,  34,  24,  21,  21,  21}, // Password
    { -1,  -1,  -1,  -1,  -1,  -1,  20,  -1,  -1,  -1,  -1}, // KerberosPrincipal
    { 22,  22,  23,  22,  23,  20,  35,  25,  22,  22,  22}, // SavePassword
    { 23,  23,  25,  31,  24,  21,  36,  26,  -1,  32,  27}, // IsAutoConnect
    { 24,  24,  -1,  -1,  -1,  -1,  52,  -1,  -1,  -1,  -1}, // ClientDriverVersion
    { 25,  25,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // ClientCharacterSet
    { -1,  -1,  31,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // ClientDriverEncoding
    { -1,  -1,  -1,  34,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // OracleCharsetID
    { 26,  26,  32,  35,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // Encoding
    { 27,  27,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // UseCompression
    { 28,  28,  27,  28,  28,  -1,  37,  27,  -1,  -1,  -1}, // UseKeepAlive
    { 29,  29,  28,  29,  29,  -1,  38,  28,  -1,  -1,  -1}, // KeepAliveInterval
    { 30,  30,  -1,  -1,  30,  -1,  41,  31,  -1,  -1,  -1}, // UseConnectionTimeout
    { 31,  31,  -1,  -1,  31,  -1,  42,  32,  -1,  -1,  -1}, // ConnectionTimeout
    { 32,  32,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // UseReadTimeout
    { 33,  33,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // ReadTimeout
    { 34,  34,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // UseWriteTimeout
    { 35,  35,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // WriteTimeout
    { -1,  -1,  -1,  -1,  32,  -1,  -1,  -1,  -1,  -1,  -1}, // UseExecutionTimeout
    { -1,  -1,  -1,  -1,  33,  -1,  -1,  -1,  -1,  -1,  -1}, // ExecutionTimeout
    { -1,  -1,  -1,  -1,  -1,  -1,  39,  -1,  -1,  -1,  -1}, // UseServerSelectionTimeout
    { -1,  -1,  -1,  -1,  -1,  -1,  40,  -1,  -1,  -1,  -1}, // ServerSelectionTimeout
    { -1,  -1,  -1,  -1,  -1,  -1,  43,  -1,  -1,  -1,  -1}, // UseSocketTimeout
    { -1,  -1,  -1,  -1,  -1,  -1,  44,  -1,  -1,  -1,  -1}, // SocketTimeout
    { -1,  -1,  -1,  -1,  34,  -1,  -1,  -1,  -1,  -1,  -1}, // TrustServerCertificate
    { 36,  36,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // UseSocketFile
    { 37,  37,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // SocketFile
    { 38,  38,  29,  32,  36,  -1,  45,  29,  -1,  -1,  -1}, // UseCustomDbList
    { 40,  40,  33,  -1,  -1,  32,  -1,  -1,  -1,  -1,  -1}, // UseHTTP
    { 42,  42,  35,  36,  38,  -1,  47,  33,  -1,  33,  28}, // UseSSH
    { 44,  44,  37,  -1,  -1,  -1,  49,  35,  -1,  -1,  -1}, // UseSSL
    { 46,  -1,  -1,  -1,  -1,  -1,  -1,  48,  -1,  -1,  -1}, // UseCompatibilityMode
    {  3,   3,   3,   3,   3,   3,   3,   3,   3,   3,   3}, // SessionLimit
    { -1,  -1,  39,  -1,  40,  -1,  51,  -1,  -1,  23,  23}, // ConnectionParameters
    {  4,   4,   4,   4,   4,   4,   4,  -1,   4,   4,   4}, // InitialSessionQueries
    { -1,  -1,  26,  -1,  27,  -1,  -1,  -1,  -1,  -1,  -1}, // InitialDatabase
    { -1,  -1,  -1,  -1,  -1,  22,  -1,  -1,  -1,  -1,  -1}, // DatabaseFile
    { -1,  -1,  -1,  -1,  -1,  26,  -1,  -1,  -1,  -1,  -1}, // IsEncrypted
    { -1,  -1,  -1,  -1,  -1,  27,  -1,  -1,  -1,  -1,  -1}, // SaveEncryptPassword
    { -1,  -1,  -1,  -1,  -1,  28,  -1,  -1,  -1,  -1,  -1}, // EncryptPassword
    { -1,  -1,  -1,  23,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // ConnectionMode
    { -1,  -1,  -1,  24,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // ServiceNameType
    { -1,  -1,  -1,  25,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // ServiceName
    { -1,  -1,  -1,  26,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // TNS
    { -1,  -1,  -1,  27,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // ConnectionRole
    { -1,  -1,  -1,  30,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // UseOSAuthentication
    { -1,  -1,  -1,  -1,  25,  -1,  -1,  -1,  -1,  -1,  -1}, // AuthenticationType
    { -1,  -1,  -1,  -1,  -1,  -1,  19,  -1,  -1,  -1,  -1}, // AuthSource
    { -1,  -1,  -1,  -1,  -1,  -1,  18,  -1,  -1,  -1,  -1}, // AuthMechanism
    { -1,  -1,  -1,  -1,  -1,  -1,  24,  -1,  -1,  -1,  -1}, // ConnMethod
    { -1,  -1,  -1,  -1,  -1,  -1,  30,  -1,  -1,  -1,  -1}, // UseSRVRecord
    { -1,  -1,  -1,  -1,  -1,  -1,  25,  -1,  -1,  -1,  -1}, // RetryReads
    { -1,  -1,  -1,  -1,  -1,  -1,  26,  -1,  -1,  -1,  -1}, // RetryWrites
    { -1,  -1,  -1,  -1,  -1,  -1,  27,  -1,  -1,  -1,  -1}, // ReadPreference
    { -1,  -1,  -1,  -1,  26,  -1,  -1,  -1,  -1,  -1,  -1}, // Domain
    { -1,  -1,  -1,  -1,  35,  -1,  -1,  -1,  -1,  -1,  -1}, // UseEncryption
    { -1,  -1,  -1,  -1,  41,  -1,  -1,  -1,  -1,  -1,  -1}, // NativeClientDriver
    { -1,  -1,  -1,  -1,  20,  -1,  -1,  -1,  -1,  -1,  -1}, // PortSpecified
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  17,  17}, // ConfigMethod
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  18,  18,  18}, // ConnectionString
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  19,  19,  19}, // DataSourceName
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  30,  -1}, // ConnectionRole_SNOWFLAKE
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  31,  -1}, // WarehouseName
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  27,  -1}, // NativeSSOUrl
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  28,  -1}, // UseMFAPasscode
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  18,  -1,  -1,  -1}, // RedisConnectionType
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  19,  -1,  -1,  -1}, // RedisConnectionRole
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  37,  -1,  -1,  -1}, // SentinelAuthenticationMode
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  38,  -1,  -1,  -1}, // SentinelUsername
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  39,  -1,  -1,  -1}, // SentinelPassword
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  40,  -1,  -1,  -1}, // SentinelSavePassword
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  41,  -1,  -1,  -1}, // SentinelHostnameMain
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  42,  -1,  -1,  -1}, // SentinelPortMain
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  45,  -1,  -1,  -1}, // SentinelUseSSL
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  47,  -1,  -1,  -1}, // SentinelMasterName
    { -1,  -1,  24,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1}, // PGSQLHostTypePreference
    { -1,  -1,  -1,  -1,  -1,  29,  -1,  -1,  -1,  -1,  -1}, // CipherName
    { -1,  -1,  -1,  -1,  -1,  30,  -1,  -1,  -1,  -1,  -1}, // CipherLegacyPageSize
    { 41,  41,  34,  -1,  -1,  33,  -1,  -1,  -1,  -1,  -1}, // HTTPTunnel
    { 43,  43,  36,  37,  39,  -1,  48,  34,  -1,  34,  29}, // SSHTunnel
    { 45,  45,  38,  -1,  -1,  -1,  50,  36,  -1,  -1,  -1}, // SSL
    { 47,  -1,  -1,  -1,  -1,  -1,  -1,  49,  -1,  -1,  -1}, // Compatibility
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  46,  -1,  -1,  -1}, // SentinelSSL
    { 39,  39,  30,  33,  37,  -1,  46,  30,  -1,  -1,  -1}, // CustomDbList
    { -1,  -1,  20,  -1,  -1,  -1,  32,  -1,  -1,  -1,  -1}, // MemberList
    { -1,  -1,  -1,  -1,  -1,  31,  -1,  -1,  -1,  -1,  -1}, // AttachedDbList
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  43,  -1,  -1,  -1}, // SentinelHostnames
    { -1,  -1,  -1,  -1,  -1,  -1,  -1,  44,  -1,  -1,  -1}, // SentinelPorts
};

} // namespace

// Assigns the numbers of one system's column; the bindings the column leaves
// out keep what they had.
class TCMServerSettingsBinder {
public:
    // Runs in the body of each settings constructor, when the base classes are already built. For
    // the classes derived from TCMServerSettings_ODBC it runs twice on the same object: first with
    // ssODBC, then with the subclass's column.
    static void Bind(TCMServerSettings &settings, TSettingsSystem system)
    {
        // The three name properties have the same numbers in all the systems bound here, so they
        // are set directly and have no rows in the matrix.
        settings.FNamePropertyIndex = 0;
        settings.FOldNamePropertyIndex = 1;
        settings.FDisplayNamePropertyIndex = 2;
        for (qint32 binding = 0; binding < TCMServerSettings::BindingCount; ++binding) {
            // For ssREDIS the first row gives 17 for the service provider and the user name row
            // gives 23. For ssODBC the second row gives -1, so no number is written for the host
            // name.
            const qint32 number = SettingsBindingMatrix[binding][system];
            // Writing -1 here would wipe out a number that an earlier Bind had set on the same
            // object.
            if (number >= 0)
                settings.*TCMServerSettings::Bindings[binding] = number;
        }
    }
};

// The MariaDB column equals the MySQL one except in the two compatibility rows, where MySQL has 46
// and 47 and MariaDB has -1. The columns are still separate, so a change to one does not reach the
// other.
TCMServerSettings_MARIADB::TCMServerSettings_MARIADB() { TCMServerSettingsBinder::Bind(*this, ssMARIADB); }
TCMServerSettings_MONGODB::TCMServerSettings_MONGODB() { TCMServerSettingsBinder::Bind(*this, ssMONGODB); }
TCMServerSettings_MYSQL::TCMServerSettings_MYSQL() { TCMServerSettingsBinder::Bind(*this, ssMYSQL); }
TCMServerSettings_ODBC::TCMServerSettings_ODBC() { TCMServerSettingsBinder::Bind(*this, ssODBC); }
TCMServerSettings_ORA::TCMServerSettings_ORA() { TCMServerSettingsBinder::Bind(*this, ssORA); }
TCMServerSettings_PGSQL::TCMServerSettings_PGSQL() { TCMServerSettingsBinder::Bind(*this, ssPGSQL); }
// This is the one column without a number for the initial session queries. Its Sentinel settings,
// 37 to 47, fill rows that are -1 for the other systems.
TCMServerSettings_REDIS::TCMServerSettings_REDIS() { TCMServerSettingsBinder::Bind(*this, ssREDIS); }
// The ODBC constructor has already bound its own column. This second pass writes the same numbers
// again for shared settings, such as 20 for the user name, and adds what plain ODBC lacks, such as
// 25 for the host name and 31 for the warehouse. A -1 in this column keeps the ODBC number; it
// does not remove it.
TCMServerSettings_ODBC_SNOWFLAKE::TCMServerSettings_ODBC_SNOWFLAKE() { TCMServerSettingsBinder::Bind(*this, ssSNOWFLAKE); }
// Also bound on top of the ODBC column. The host name is 25 as for Snowflake, but automatic
// connection is 27 here and 32 there, so each needs its own column.
TCMServerSettings_ODBC_DAMENG::TCMServerSettings_ODBC_DAMENG() { TCMServerSettingsBinder::Bind(*this, ssDAMENG); }
TCMServerSettings_SQLITE::TCMServerSettings_SQLITE() { TCMServerSettingsBinder::Bind(*this, ssSQLITE); }
TCMServerSettings_MSSQL::TCMServerSettings_MSSQL() { TCMServerSettingsBinder::Bind(*this, ssMSSQL); }

// Returns a class, not an object. Snowflake and Dameng get their own subclasses and not
// TCMServerSettings_ODBC, whose column has no host name. Callers have to test for nullptr before
// they create anything from the result.
TCMBaseClass SettingsClassOfConnType(libkorInterface::TCCConnType connType)
{
    using namespace libkorInterface;
    switch (connType) {
    case ccMYSQL: return CMClassOf<TCMServerSettings_MYSQL>();
    case ccPGSQL: return CMClassOf<TCMServerSettings_PGSQL>();
    case ccORA: return CMClassOf<TCMServerSettings_ORA>();
    case ccSQLITE: return CMClassOf<TCMServerSettings_SQLITE>();
    case ccMSSQL: return CMClassOf<TCMServerSettings_MSSQL>();
    case ccMARIADB: return CMClassOf<TCMServerSettings_MARIADB>();
    case ccODBC: return CMClassOf<TCMServerSettings_ODBC>();
    case ccMONGODB: return CMClassOf<TCMServerSettings_MONGODB>();
    case ccREDIS: return CMClassOf<TCMServerSettings_REDIS>();
    case ccSNOWFLAKE: return CMClassOf<TCMServerSettings_ODBC_SNOWFLAKE>();
    case ccDAMENG: return CMClassOf<TCMServerSettings_ODBC_DAMENG>();
    // A connection type without a case ends up here too, so a new system needs a case as well as a
    // class and a column.
    default: return nullptr;
    }
}
