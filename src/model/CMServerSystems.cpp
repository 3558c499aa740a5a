/*
 * Gives the server classes of the single database systems what sets them apart: pictures,
 * information-pane lines for connection settings, refreshes and texts for enumerated values.
 * Constant tables hold the first two, and ServerSystems joins them in one row per system, which a
 * constructor hands to TCMServerFamily. A refresh fills the server's caches and registers, through
 * addSettingsLines, the address and format of each cache to be shown. SubObjectPropertyHandle
 * later looks up a key there and formats what the cache holds at that moment, asking
 * settingsEnumText for enumerated values. A settings line can therefore be answered only after it
 * has been registered.
 */
#include "CMServerSystems.h"

#include "CCZelmora.h"
#include "CMServerBindings.h"
#include "Localization.h"
#include "StringListTarget.h"

#include <span>

using namespace libkorInterface;

// Stores the address of a cache, not its value, so a line shows what the cache holds when it is
// asked for. The format has to fit the real type of the field, because the void pointer hides that
// type from the compiler: lfText needs a QString behind it, lfNumber a quint32, lfEnum a qint32
// and lfYesNo a bool.
void TServerSettingsLines::add(qint32 key, void *field, Format format)
{
    FFields.insert(key, field);
    FFormats.insert(key, format);
}

namespace {

// ---- Pictures by service provider

struct TProviderPictures {
    // Each system counts its providers separately, so the number means nothing without its table:
    // 2 is Amazon Aurora for MySQL, Tencent Cloud for MariaDB and Amazon Redshift for PostgreSQL.
    qint32 serviceProvider;
    const char *opened;
    // Products of one cloud can share this picture: MySQL providers 1 and 2 have different opened
    // pictures, but both use AMAZON_OFF_64 when closed.
    const char *closed;
    const char *pane; // nil for none
};

// A row for every service provider: the systems whose pictures do not
// depend on it.
constexpr qint32 AnyProvider = -1;

// clang-format off
constexpr TProviderPictures MySQLPictures[] = {
    {0, "MYSQL_ON_64", "MYSQL_OFF_64", "INFO_PANE_CONN_MYSQL"},                               {1, "AMAZONRDS_MYSQL_ON_64", "AMAZON_OFF_64", "INFO_PANE_CONN_AMAZON"},
    {2, "AMAZON_AURORA_MYSQL_ON_64", "AMAZON_OFF_64", "INFO_PANE_CONN_AMAZON"},               {3, "GOOGLE_CLOUD_MYSQL_ON_64", "GOOGLE_CLOUD_OFF_64", "INFO_PANE_CONN_GOOGLE"},
    {4, "ORACLE_CLOUD_MYSQL_ON_64", "ORACLE_CLOUD_OFF_64", "INFO_PANE_CONN_ORACLE_CLOUD"},    {5, "ALIBABA_CLOUD_MYSQL_ON_64", "ALIBABA_CLOUD_OFF_64", "INFO_PANE_CONN_ALIBABA"},
    {6, "TENCENT_CLOUD_MYSQL_ON_64", "TENCENT_CLOUD_OFF_64", "INFO_PANE_CONN_TENCENT"},       {7, "MICROSOFT_AZURE_MYSQL_ON_64", "MICROSOFT_AZURE_OFF_64", "INFO_PANE_CONN_AZURE"},
    {8, "HUAWEI_CLOUD_MYSQL_ON_64", "HUAWEI_CLOUD_OFF_64", "INFO_PANE_CONN_HUAWEI"},          {9, "OCEANBASE_ON_64", "OCEANBASE_OFF_64", "INFO_PANE_CONN_OCEANBASE"},
    {10, "OCEANBASE_ON_64", "OCEANBASE_OFF_64", "INFO_PANE_CONN_OCEANBASE"},                  {11, "ALIBABA_CLOUD_OCEANBASE_ON_64", "ALIBABA_CLOUD_OFF_64", "INFO_PANE_CONN_ALIBABA"},
    {12, "ALIBABA_CLOUD_MYSQL_ON_64", "ALIBABA_CLOUD_OFF_64", "INFO_PANE_CONN_ALIBABA"},      {13, "ALIBABA_CLOUD_MYSQL_ON_64", "ALIBABA_CLOUD_OFF_64", "INFO_PANE_CONN_ALIBABA"},
    {14, "TIDB_ON_64", "TIDB_OFF_64", "INFO_PANE_CONN_TIDB"},
};

constexpr TProviderPictures MariaDBPictures[] = {
    {0, "MARIADB_ON_64", "MARIADB_OFF_64", "INFO_PANE_CONN_MARIADB"},                        {1, "AMAZONRDS_MARIADB_ON_64", "AMAZON_OFF_64", "INFO_PANE_CONN_AMAZON"},
    {2, "TENCENT_CLOUD_MARIADB_ON_64", "TENCENT_CLOUD_OFF_64", "INFO_PANE_CONN_TENCENT"},    {3, "MICROSOFT_AZURE_MARIADB_ON_64", "MICROSOFT_AZURE_OFF_64", "INFO_PANE_CONN_AZURE"},
};

// Providers 9, 10 and 12 show the same three pictures but need a row each, because PictureOf
// compares single numbers and a missing row would leave the server without pictures.
constexpr TProviderPictures PostgreSQLPictures[] = {
    {0, "POSTGRE_SQL_ON_64", "POSTGRE_SQL_OFF_64", "INFO_PANE_CONN_POSTGRESQL"},                {1, "AMAZONRDS_POSTGRE_SQL_ON_64", "AMAZON_OFF_64", "INFO_PANE_CONN_AMAZON"},
    {2, "AMAZON_REDSHIFT_ON_64", "AMAZON_OFF_64", "INFO_PANE_CONN_AMAZON"},                     {3, "AMAZON_AURORA_POSTGRE_SQL_ON_64", "AMAZON_OFF_64", "INFO_PANE_CONN_AMAZON"},
    {4, "ALIBABA_CLOUD_POSTGRE_SQL_ON_64", "ALIBABA_CLOUD_OFF_64", "INFO_PANE_CONN_ALIBABA"},   {5, "TENCENT_CLOUD_POSTGRESQL_ON_64", "TENCENT_CLOUD_OFF_64", "INFO_PANE_CONN_TENCENT"},
    {6, "MICROSOFT_AZURE_POSTGRESQL_ON_64", "MICROSOFT_AZURE_OFF_64", "INFO_PANE_CONN_AZURE"},  {7, "GOOGLE_CLOUD_POSTGRESQL_ON_64", "GOOGLE_CLOUD_OFF_64", "INFO_PANE_CONN_GOOGLE"},
    {8, "HUAWEI_CLOUD_POSTGRESQL_ON_64", "HUAWEI_CLOUD_OFF_64", "INFO_PANE_CONN_HUAWEI"},       {9, "HUAWEI_CLOUD_GAUSSDB_ON_64", "HUAWEI_CLOUD_OFF_64", "INFO_PANE_CONN_HUAWEI"},
    {10, "HUAWEI_CLOUD_GAUSSDB_ON_64", "HUAWEI_CLOUD_OFF_64", "INFO_PANE_CONN_HUAWEI"},         {11, "ALIBABA_CLOUD_POSTGRE_SQL_ON_64", "ALIBABA_CLOUD_OFF_64", "INFO_PANE_CONN_ALIBABA"},
    {12, "HUAWEI_CLOUD_GAUSSDB_ON_64", "HUAWEI_CLOUD_OFF_64", "INFO_PANE_CONN_HUAWEI"},         {13, "OPENGAUSS_ON_64", "OPENGAUSS_OFF_64", "INFO_PANE_CONN_OPENGAUSS"},
    {14, "KINGBASE_ON_64", "KINGBASE_OFF_64", "INFO_PANE_CONN_KINGBASE"},                       {15, "FUJITSU_ON_64", "FUJITSU_OFF_64", "INFO_PANE_CONN_FUJITSU"},
    {16, "IVORYSQL_ON_64", "IVORYSQL_OFF_64", "INFO_PANE_CONN_IVORYSQL"},                       {17, "HIGHGODB_ON_64", "HIGHGODB_OFF_64", "INFO_PANE_CONN_HIGHGODB"},
};

constexpr TProviderPictures OraclePictures[] = {
    {0, "ORACLE_ON_64", "ORACLE_OFF_64", "INFO_PANE_CONN_ORACLE"},                           {1, "AMAZONRDS_ORACLE_ON_64", "AMAZON_OFF_64", "INFO_PANE_CONN_AMAZON"},
    {2, "ORACLE_CLOUD_ON_64", "ORACLE_CLOUD_OFF_64", "INFO_PANE_CONN_ORACLE_CLOUD"},         {3, "OCEANBASE_ON_64", "OCEANBASE_OFF_64", "INFO_PANE_CONN_OCEANBASE"},
    {4, "ALIBABA_CLOUD_OCEANBASE_ON_64", "ALIBABA_CLOUD_OFF_64", "INFO_PANE_CONN_ALIBABA"},
};

constexpr TProviderPictures SQLServerPictures[] = {
    {0, "SQL_SERVER_ON_64", "SQL_SERVER_OFF_64", "INFO_PANE_CONN_SQLSERVER"},                   {1, "AMAZONRDS_SQL_SERVER_ON_64", "AMAZON_OFF_64", "INFO_PANE_CONN_AMAZON"},
    {2, "MICROSOFT_AZURE_SQL_SERVER_ON_64", "MICROSOFT_AZURE_OFF_64", "INFO_PANE_CONN_AZURE"},  {3, "ALIBABA_CLOUD_SQL_SERVER_ON_64", "ALIBABA_CLOUD_OFF_64", "INFO_PANE_CONN_ALIBABA"},
    {4, "TENCENT_CLOUD_SQL_SERVER_ON_64", "TENCENT_CLOUD_OFF_64", "INFO_PANE_CONN_TENCENT"},    {5, "HUAWEI_CLOUD_SQL_SERVER_ON_64", "HUAWEI_CLOUD_OFF_64", "INFO_PANE_CONN_HUAWEI"},
    {6, "GOOGLE_CLOUD_SQL_SERVER_ON_64", "GOOGLE_CLOUD_OFF_64", "INFO_PANE_CONN_GOOGLE"},
};

constexpr TProviderPictures MongoDBPictures[] = {
    {0, "MONGODB_ON_64", "MONGODB_OFF_64", "INFO_PANE_CONN_MONGODB"},                        {1, "MONGODB_ON_64", "MONGODB_OFF_64", "INFO_PANE_CONN_MONGODB"},
    {2, "ALIBABA_CLOUD_MONGODB_ON_64", "ALIBABA_CLOUD_OFF_64", "INFO_PANE_CONN_ALIBABA"},    {3, "TENCENT_CLOUD_MONGODB_ON_64", "TENCENT_CLOUD_OFF_64", "INFO_PANE_CONN_TENCENT"},
    {4, "HUAWEI_CLOUD_MONGODB_ON_64", "HUAWEI_CLOUD_OFF_64", "INFO_PANE_CONN_HUAWEI"},       {5, "AMAZON_DOCUMENTDB_ON_64", "AMAZON_OFF_64", "INFO_PANE_CONN_AMAZON"},
    {6, "MICROSOFT_AZURE_MONGODB_ON_64", "MICROSOFT_AZURE_OFF_64", "INFO_PANE_CONN_AZURE"},
};

constexpr TProviderPictures RedisPictures[] = {
    {0, "REDIS_ON_64", "REDIS_OFF_64", "INFO_PANE_CONN_REDIS"},                            {1, "AMAZON_REDIS_ON_64", "AMAZON_OFF_64", "INFO_PANE_CONN_AMAZON"},
    {2, "GOOGLE_CLOUD_REDIS_ON_64", "GOOGLE_CLOUD_OFF_64", "INFO_PANE_CONN_GOOGLE"},       {3, "MICROSOFT_AZURE_REDIS_ON_64", "MICROSOFT_AZURE_OFF_64", "INFO_PANE_CONN_AZURE"},
    {4, "REDIS_ON_64", "REDIS_OFF_64", "INFO_PANE_CONN_REDIS"},                            {5, "ALIBABA_CLOUD_REDIS_ON_64", "ALIBABA_CLOUD_OFF_64", "INFO_PANE_CONN_ALIBABA"},
    {6, "TENCENT_CLOUD_REDIS_ON_64", "TENCENT_CLOUD_OFF_64", "INFO_PANE_CONN_TENCENT"},    {7, "HUAWEI_CLOUD_REDIS_ON_64", "HUAWEI_CLOUD_OFF_64", "INFO_PANE_CONN_HUAWEI"},
    {8, "MICROSOFT_GARNET_ON_64", "MICROSOFT_GARNET_OFF_64", "INFO_PANE_CONN_GARNET"},
};

constexpr TProviderPictures SQLitePictures[] = {{AnyProvider, "SQLITE_ON_64", "SQLITE_OFF_64", "INFO_PANE_CONN_SQLITE"}};
// The nullptr becomes a null string in PictureOf, and GetImagePaneStr passes that on, so a plain
// ODBC server has no pane picture.
constexpr TProviderPictures ODBCPictures[] = {{AnyProvider, "ODBC_ON_64", "ODBC_OFF_64", nullptr}};
constexpr TProviderPictures SnowflakePictures[] = {
    {AnyProvider, "SNOWFLAKE_ON_64", "SNOWFLAKE_OFF_64", "INFO_PANE_CONN_SNOWFLAKE"}};
constexpr TProviderPictures DamengPictures[] = {{AnyProvider, "DAMENG_ON_64", "DAMENG_OFF_64", "INFO_PANE_CONN_DAMENG"}};

// clang-format on

enum class TPicture { Opened, Closed, Pane };

// A provider the table does not list has no pictures.
QString PictureOf(std::span<const TProviderPictures> table, qint32 serviceProvider, TPicture picture)
{
    // The first matching row wins. An AnyProvider row matches whatever number comes in, so in a
    // mixed table it would have to stand last; the present tables hold either numbered rows or
    // that single row. For MariaDB, provider 3 gives the Azure pictures, while 4 matches nothing
    // and falls through to the null string.
    for (const TProviderPictures &row : table) {
        if (row.serviceProvider != serviceProvider && row.serviceProvider != AnyProvider)
            continue;
        switch (picture) {
        case TPicture::Opened: return QString::fromLatin1(row.opened);
        case TPicture::Closed: return QString::fromLatin1(row.closed);
        case TPicture::Pane: return row.pane ? QString::fromLatin1(row.pane) : QString();
        }
    }
    return {};
}

// A server that is closing keeps the opened picture until the closing is done; every other status
// counts as closed.
bool ShowsOpened(TCCHolderStatus status) { return status == ssOpened || status == ssClosing; }

// ---- Lines of the settings object: key, the cache that answers it, format

struct TSettingsLine {
    qint32 key;
    // The tables are shared by all servers of a system, so they cannot hold addresses inside one
    // server. This function receives the server and returns the address of the cache within it.
    void *(*cache)(TCMServer &);
    TServerSettingsLines::Format format;
};

// Each member pointer given as Cache makes a function of its own, whose address fits
// TSettingsLine::cache. The result is a bare void pointer, so the member's type survives only in
// the format chosen beside it.
template <auto Cache> void *CacheOf(TCMServer &server) { return &(server.*Cache); }

// Short names for what the tables use repeatedly. A cache that appears in a single table is
// written out there.
constexpr auto Profile = CacheOf<&TCMServer::FProfileName_Cache>;
constexpr auto Host = CacheOf<&TCMServer::FHostname_Cache>;
constexpr auto Port = CacheOf<&TCMServer::FPort_Cache>;
constexpr auto User = CacheOf<&TCMServer::FUsername_Cache>;
constexpr auto Members = CacheOf<&TCMServer::FMemberList_Cache>;
constexpr auto Text = TServerSettingsLines::lfText;
constexpr auto Number = TServerSettingsLines::lfNumber;
constexpr auto Enum = TServerSettingsLines::lfEnum;

// clang-format off
constexpr TSettingsLine MySQLSettingsLines[] = {
    {0, Profile, Text}, {18, Host, Text}, {19, Port, Number}, {20, User, Text},
    {25, CacheOf<&TCMServer::FClientCharacterSet_Cache>, TServerSettingsLines::lfCharset},
    {26, CacheOf<&TCMServer::FEncoding_Cache>, TServerSettingsLines::lfCodePage}};
// The keys are the property numbers of this system's settings object. Here 20 is the member list
// and the user name is 21, while in the MySQL table 20 is the user name, so rows cannot be copied
// between tables unchecked.
constexpr TSettingsLine PostgreSQLSettingsLines[] = {
    {0, Profile, Text}, {18, Host, Text}, {19, Port, Number}, {20, Members, Text}, {21, User, Text},
    {26, CacheOf<&TCMServer::FInitialDatabase_Cache>, Text}};
constexpr TSettingsLine OracleSettingsLines[] = {
    {ServerSettingsName_ORA, Profile, Text}, {ServerSettingsHostname_ORA, Host, Text},
    {ServerSettingsPort_ORA, Port, Number}, {ServerSettingsUsername_ORA, User, Text},
    {ServerSettingsConnectionMode_ORA, CacheOf<&TCMServer::FConnectionMode_Cache>, Enum},
    {ServerSettingsServiceName_ORA, CacheOf<&TCMServer::FServiceName_Cache>, Text},
    {ServerSettingsConnectionRole_ORA, CacheOf<&TCMServer::FConnectionRole_Cache>, Enum},
    {ServerSettingsUseOSAuthentication_ORA, CacheOf<&TCMServer::FUseOSAuthentication_Cache>, TServerSettingsLines::lfYesNo}};
// The port has no line of its own, because lfHostPort appends it to the host name.
constexpr TSettingsLine SQLServerSettingsLines[] = {
    {ServerSettingsName_MSSQL, Profile, Text}, {ServerSettingsHostname_MSSQL, Host, TServerSettingsLines::lfHostPort},
    {ServerSettingsUsername_MSSQL, User, Text},
    {ServerSettingsAuthenticationType_MSSQL, CacheOf<&TCMServer::FAuthenticationType_Cache>, Enum}};
constexpr TSettingsLine SQLiteSettingsLines[] = {
    {0, Profile, Text}, {18, User, Text}, {22, CacheOf<&TCMServer::FDatabaseFile_Cache>, Text}};
// There is no profile name line here, unlike in the tables of the other systems.
constexpr TSettingsLine ODBCSettingsLines[] = {
    {19, CacheOf<&TCMServer::FDataSourceName_Cache>, Text}, {20, User, Text}};
// Host name, port and member list are all registered, whatever the connection method is. Which of
// them appears depends on the keys that are asked for.
constexpr TSettingsLine MongoDBSettingsLines[] = {
    {ServerSettingsName_MONGODB, Profile, Text},
    {ServerSettingsAuthMechanism_MONGODB, CacheOf<&TCMServer::FMongoAuthMechanism_Cache>, Enum},
    {ServerSettingsAuthKerberosServiceName_MONGODB, CacheOf<&TCMServer::FKerberosServiceName_Cache>, Text},
    {ServerSettingsConnMethod_MONGODB, CacheOf<&TCMServer::FMongoConnMethod_Cache>, Enum},
    {ServerSettingsHostname_MONGODB, Host, Text}, {ServerSettingsPort_MONGODB, Port, Number},
    {ServerSettingsMemberList_MONGODB, Members, Text}, {ServerSettingsUsername_MONGODB, User, Text}};
constexpr TSettingsLine RedisSettingsLines[] = {
    {ServerSettingsName_REDIS, Profile, Text},
    {ServerSettingsType_REDIS, CacheOf<&TCMServer::FRedisConnectionType_Cache>, Enum},
    {ServerSettingsRole_REDIS, CacheOf<&TCMServer::FRedisConnectionRole_Cache>, Enum},
    {ServerSettingsHostname_REDIS, Host, Text}, {ServerSettingsPort_REDIS, Port, Number},
    {ServerSettingsAuthenticationMode_REDIS, CacheOf<&TCMServer::FRedisAuthenticationMode_Cache>, Enum},
    {ServerSettingsUsername_REDIS, User, Text},
    {ServerSettingsSentinelAuthenticationMode_REDIS, CacheOf<&TCMServer::FRedisSentinelAuthenticationMode_Cache>, Enum},
    {ServerSettingsSentinelUsername_REDIS, CacheOf<&TCMServer::FRedisSentinelUsername_Cache>, Text},
    {ServerSettingsSentinelHostnameMain_REDIS, CacheOf<&TCMServer::FRedisSentinelHostnameMain_Cache>, Text},
    {ServerSettingsSentinelPortMain_REDIS, CacheOf<&TCMServer::FRedisSentinelPortMain_Cache>, Number},
    {ServerSettingsSentinelHostnames_REDIS, CacheOf<&TCMServer::FRedisSentinelAddressList_Cache>, Text},
    {ServerSettingsSentinelMasterName_REDIS, CacheOf<&TCMServer::FRedisSentinelMasterName_Cache>, Text}};
constexpr TSettingsLine SnowflakeSettingsLines[] = {
    {0, Profile, Text}, {20, User, Text}, {25, Host, Text},
    {30, CacheOf<&TCMServer::FSnowflakeConnectionRole_Cache>, Text}, {31, CacheOf<&TCMServer::FWarehouseName_Cache>, Text}};
constexpr TSettingsLine DamengSettingsLines[] = {{0, Profile, Text}, {20, User, Text}, {25, Host, Text}};
// clang-format on

// ---- Information-pane lines of the settings object

// The text of one settings line; enumText turns an enumerated value into
// its text.
template <class EnumText>
void AnswerSettingsLine(TCMServer &server, const TServerSettingsLines &lines, qint32 ownIdentifier,
                        qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString, EnumText enumText)
{
    // A key counts only together with the identifier of the settings object, since other objects
    // number their properties too. On a mismatch or an unregistered key, HandledString keeps what
    // an earlier step wrote into it.
    if (SubObjectIdentifer != ownIdentifier || !lines.contains(objectEnum))
        return;
    void *field = lines.field(objectEnum);
    switch (lines.format(objectEnum)) {
    case TServerSettingsLines::lfText: HandledString = *static_cast<const QString *>(field); break;
    case TServerSettingsLines::lfNumber: HandledString = QString::number(*static_cast<const quint32 *>(field)); break;
    // The key goes along with the value, because the meaning of the number depends on which
    // setting it belongs to.
    case TServerSettingsLines::lfEnum: HandledString = enumText(objectEnum, *static_cast<const qint32 *>(field)); break;
    case TServerSettingsLines::lfYesNo:
        HandledString = *static_cast<const bool *>(field) ? Localization::rsYes : Localization::rsNo;
        break;
    case TServerSettingsLines::lfCharset: {
        // An empty character set shows as rsAuto, so the line is not left blank.
        const QString &charset = *static_cast<const QString *>(field);
        HandledString = charset.isEmpty() ? Localization::rsAuto : charset;
        break;
    }
    case TServerSettingsLines::lfCodePage: {
        // Code page 0 is shown as two dashes and does not reach GetCodePageDisplayName.
        const quint32 codePage = *static_cast<const quint32 *>(field);
        HandledString = codePage == 0 ? QStringLiteral("--") : GetCodePageDisplayName(qint32(codePage));
        break;
    }
    case TServerSettingsLines::lfHostPort:
        // Ignores field and reads the server, since the text depends on three caches. The port
        // appears when it was given explicitly or differs from 1433, the usual SQL Server port.
        // Host db1 with port 1433 gives "db1", or "db1,1433" if FPortSpecified_Cache is set; port
        // 1435 gives "db1,1435" either way.
        HandledString = server.FPortSpecified_Cache || server.FPort_Cache != 1433
                            ? server.FHostname_Cache + QLatin1Char(',') + QString::number(server.FPort_Cache)
                            : server.FHostname_Cache;
        break;
    }
}

// The enumerations are stored in caches of 32 bits, which the lines read as
// Integer.
static_assert(sizeof(TCMConnMode_ORA) == sizeof(qint32) && sizeof(TCMAuthType_MSSQL) == sizeof(qint32) &&
              sizeof(TCMConnMethod_MONGODB) == sizeof(qint32) && sizeof(TCMConnectionType_REDIS) == sizeof(qint32));

} // namespace

// ---- The systems: the identifier and lines of the settings object, and the
// pictures by service provider

struct TServerSystem {
    TCMObjectType connectionType;
    // SubObjectPropertyHandle answers settings lines only when it is asked about this identifier.
    TCMObjectType settingsType;
    // The spans only view the constant tables above. Those exist for the whole run of the program,
    // so the views stay valid.
    std::span<const TSettingsLine> settingsLines;
    std::span<const TProviderPictures> pictures;
    // Whether the full refresh reads the data model.
    bool refreshModel;
};

namespace {

// MariaDB takes MySQL's settings lines, since both number those settings alike, but it needs
// pictures of its own because its provider numbers mean something else.
constexpr TServerSystem ServerSystems[] = {
    {Server_MYSQL, ServerSettings_MYSQL, MySQLSettingsLines, MySQLPictures, true},
    {Server_MARIADB, ServerSettings_MARIADB, MySQLSettingsLines, MariaDBPictures, true},
    {Server_PGSQL, ServerSettings_PGSQL, PostgreSQLSettingsLines, PostgreSQLPictures, true},
    {Server_ORA, ServerSettings_ORA, OracleSettingsLines, OraclePictures, true},
    {Server_MSSQL, ServerSettings_MSSQL, SQLServerSettingsLines, SQLServerPictures, true},
    {Server_SQLITE, ServerSettings_SQLITE, SQLiteSettingsLines, SQLitePictures, true},
    {Server_ODBC, ServerSettings_ODBC, ODBCSettingsLines, ODBCPictures, true},
    {Server_MONGODB, ServerSettings_MONGODB, MongoDBSettingsLines, MongoDBPictures, true},
    {Server_REDIS, ServerSettings_REDIS, RedisSettingsLines, RedisPictures, false},
    {Server_SNOWFLAKE, ServerSettings_SNOWFLAKE, SnowflakeSettingsLines, SnowflakePictures, true},
    {Server_DAMENG, ServerSettings_DAMENG, DamengSettingsLines, DamengPictures, true},
};

// Runs during compilation, so a constructor gets a reference into the static table without a
// search at run time.
consteval const TServerSystem &SystemOf(TCMObjectType connectionType)
{
    return BindingsRowOf(ServerSystems, &TServerSystem::connectionType, connectionType);
}

} // namespace

// ---- Construction: each system's rows

TCMServer_MYSQL::TCMServer_MYSQL() : TCMServerFamily(ServerBindingsOf(Server_MYSQL), SystemOf(Server_MYSQL)) {}
// Both lookups in a constructor have to name the same system. One gives the bindings that go to
// TCMServer, the other the pictures and settings lines that TCMServerFamily works with.
TCMServer_MARIADB::TCMServer_MARIADB() : TCMServerFamily(ServerBindingsOf(Server_MARIADB), SystemOf(Server_MARIADB)) {}
TCMServer_PGSQL::TCMServer_PGSQL() : TCMServerFamily(ServerBindingsOf(Server_PGSQL), SystemOf(Server_PGSQL)) {}
TCMServer_ORA::TCMServer_ORA() : TCMServerFamily(ServerBindingsOf(Server_ORA), SystemOf(Server_ORA)) {}
TCMServer_MSSQL::TCMServer_MSSQL() : TCMServerFamily(ServerBindingsOf(Server_MSSQL), SystemOf(Server_MSSQL)) {}
TCMServer_SQLITE::TCMServer_SQLITE() : TCMServerFamily(ServerBindingsOf(Server_SQLITE), SystemOf(Server_SQLITE)) {}
TCMServer_ODBC::TCMServer_ODBC() : TCMServerFamily(ServerBindingsOf(Server_ODBC), SystemOf(Server_ODBC)) {}
TCMServer_MONGODB::TCMServer_MONGODB() : TCMServerFamily(ServerBindingsOf(Server_MONGODB), SystemOf(Server_MONGODB)) {}
TCMServer_REDIS::TCMServer_REDIS() : TCMServerFamily(ServerBindingsOf(Server_REDIS), SystemOf(Server_REDIS)) {}
// Goes through the two-argument constructor of TCMServer_ODBC, so that Snowflake inherits the ODBC
// methods but brings its own bindings and system row. The default constructor would bring those of
// plain ODBC.
TCMServer_SNOWFLAKE::TCMServer_SNOWFLAKE() : TCMServer_ODBC(ServerBindingsOf(Server_SNOWFLAKE), SystemOf(Server_SNOWFLAKE)) {}
TCMServer_DAMENG::TCMServer_DAMENG() : TCMServer_ODBC(ServerBindingsOf(Server_DAMENG), SystemOf(Server_DAMENG)) {}

TCMServer_ODBC::TCMServer_ODBC(const TServerBindings &bindings, const TServerSystem &system)
    : TCMServerFamily(bindings, system)
{
}

TCMServerFamily::TCMServerFamily(const TServerBindings &bindings, const TServerSystem &system)
    : TCMServer(bindings), FSystem(system)
{
}

// ---- What the family shares

void TCMServerFamily::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

void TCMServerFamily::addSettingsLines()
{
    // The function in each entry is applied to this server to find the cache. A later refresh adds
    // the same keys with the same addresses, since the caches are members of this object.
    for (const TSettingsLine &line : FSystem.settingsLines)
        FServerSettingDict.add(line.key, line.cache(*this), line.format);
}

// The answer for systems whose tables have no lfEnum line. Oracle, SQL Server, MongoDB and Redis
// have such lines and override this; a new lfEnum line in another table would show an empty text
// until its class does the same.
QString TCMServerFamily::settingsEnumText(qint32, qint32) { return {}; }

bool TCMServerFamily::SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString)
{
    // The base class answers first, and a settings line may then replace its text. Its result is
    // not used: true comes back even for an unknown key, with HandledString as the base class left
    // it.
    TCMServer::SubObjectPropertyHandle(objectEnum, SubObjectIdentifer, HandledString);
    // The lambda leads from the free function back to this object, where the settingsEnumText of
    // the actual system supplies the text.
    AnswerSettingsLine(*this, FServerSettingDict, FSystem.settingsType, objectEnum, SubObjectIdentifer, HandledString,
                       [this](qint32 key, qint32 value) { return settingsEnumText(key, value); });
    return true;
}

QString TCMServerFamily::GetImage64Str()
{
    return ShowsOpened(GetStatus()) ? GetImage64StrOpened() : GetImage64StrClosed();
}
QString TCMServerFamily::GetImage64StrOpened() { return PictureOf(FSystem.pictures, FServiceProvider_Cache, TPicture::Opened); }
QString TCMServerFamily::GetImage64StrClosed() { return PictureOf(FSystem.pictures, FServiceProvider_Cache, TPicture::Closed); }
QString TCMServerFamily::GetImagePaneStr()
{
    const QString name = PictureOf(FSystem.pictures, FServiceProvider_Cache, TPicture::Pane);
    // The name is null for plain ODBC and for provider numbers without a row. It is returned
    // before the model variant is derived, so that no variant is built from a picture that does
    // not exist.
    if (name.isNull())
        return name;
    return IsStructureObjectInModel() ? getImagePaneStrForModel(name) : name;
}
QString TCMServerFamily::GetImagePaneSubStr() { return GetImagePaneStr(); }

// ---- Refreshes

// The full refresh; Redis reads no data model.
void TCMServerFamily::fetchProperties()
{
    // The refreshModel flag is consulted only here. The ODBC-based classes have refreshes of their
    // own that do not pass through this method.
    FetchServerProperties(FSystem.refreshModel);
    addSettingsLines();
}

// The qualified name picks TCMHolder's version. An unqualified call would go to the refresh of
// this class or a subclass, which for Snowflake and Dameng would lead straight back here.
void TCMServer_ODBC::FetchHolderProperties() { TCMHolder::fetchProperties(); }

void TCMServer_ODBC::fetchProperties()
{
    // A smaller refresh than the one Snowflake and Dameng use: it reads no model, virtual group,
    // cloud or time properties.
    FName_Cache = GetName();
    FDisplayName_Cache = GetDisplayName();
    FetchServerSettingsCache();
    FEdition_Cache = Edition();
    FServerVersionStr_Cache = ServerVersionStr();
    FRemarks_Cache = Remarks();
    addSettingsLines();
}

void TCMServer_ODBC::fetchODBCFamilyProperties()
{
    // The common part of the Snowflake and Dameng refreshes. It registers no settings lines; each
    // caller does that after reading its own properties. A property that both systems need belongs
    // here, one for a single system in that system's fetchProperties.
    FetchHolderProperties();
    FetchLabelColor();
    FVirtualGroupHandle_Cache = readObject(VirtualGroupProperty, -1);
    FetchServerSettingsCache();
    FetchModel();
    FEdition_Cache = Edition();
    FServerVersionStr_Cache = ServerVersionStr();
    FCurrentWarehouse_Cache = CurrentWarehouse();
    FCurrentRole_Cache = CurrentRole();
    FCloudObjectUUID_Cache = CloudObjectUUID();
    // The three times are read as strings and converted once, so users of the caches need not
    // parse them.
    FCreateTime_Cache = StringToDateTime(readString(CreateTimeProperty, -1));
    FModifyTime_Cache = StringToDateTime(readString(ModifyTimeProperty, -1));
    FAccessTime_Cache = StringToDateTime(readString(AccessTimeProperty, -1));
    FIsCloudObject_Cache = IsCloudObject();
    FetchCloudFileCaches();
    FCloudExistInServer_Cache = CloudExistInServer();
    FCloudObjectUUID_Cache = CloudObjectUUID();
    FCloudSyncStatus_Cache = CloudSyncStatus();
    FSettingsLocation_Cache = SettingsSavePath();
    FIsStarred_Cache = IsStarred();
    FIsHidden_Cache = IsHidden();
    FRemarks_Cache = Remarks();
}

void TCMServer_SNOWFLAKE::fetchProperties()
{
    fetchODBCFamilyProperties();
    // The numbers 43 to 45 depend on the system. Here they are strings about the account and
    // organization, while Dameng reads 43 and 44 as integers and 45 as a boolean.
    FCurrentAccountName_Cache = readString(44, -1);
    FCurrentOrganizationName_Cache = readString(43, -1);
    FCurrentAccountLocator_Cache = readString(45, -1);
    addSettingsLines();
}

void TCMServer_DAMENG::fetchProperties()
{
    fetchODBCFamilyProperties();
    // Status, role and archive mode are three properties but make one line: only key 43 is
    // registered below, and SubObjectPropertyHandle builds its text from all three caches. They
    // therefore have to be refreshed together.
    FDatabaseStatus_Cache = GetDatabaseStatus();
    FDatabaseRole_Cache = GetDatabaseRole();
    FIsDatabaseArchiveMode_Cache = GetIsDatabaseArchiveMode();
    addSettingsLines();
    // This entry goes into the dictionary of the server's own properties, not the one for settings
    // lines. Without it, SubObjectPropertyHandle would not build the combined text for key 43.
    addObjectCustomInfoDict(43, &FDatabaseStatus_Cache, FServerPropertyDict);
}

// ---- Texts of enumerated settings

QString TCMServer_ORA::settingsEnumText(qint32 key, qint32 value)
{
    // The key of a line is the property number itself, so it can be cast back to the enumeration.
    // A key that enumToString has no branch for gives an empty string.
    return enumToString(static_cast<TCMServerSettingsProperty_ORA>(key), value);
}

QString TCMServer_ORA::enumToString(TCMServerSettingsProperty_ORA objectEnum, qint32 convertEnum)
{
    // The key is tested before the value, because mode and role are separate enumerations and
    // their numbers may coincide.
    if (objectEnum == ServerSettingsConnectionMode_ORA) {
        switch (convertEnum) {
        case ConnModeBasic_ORA: return QStringLiteral("Basic");
        case ConnModeTNS_ORA: return QStringLiteral("TNS");
        default: return {};
        }
    }
    if (objectEnum == ServerSettingsConnectionRole_ORA) {
        switch (convertEnum) {
        case ConnRoleDefault_ORA: return QStringLiteral("DEFAULT");
        case ConnRoleSYSDBA_ORA: return QStringLiteral("SYSDBA");
        case ConnRoleSYSOPER_ORA: return QStringLiteral("SYSOPER");
        default: return {};
        }
    }
    return {};
}

QString TCMServer_MSSQL::settingsEnumText(qint32 key, qint32 value)
{
    return enumToString(static_cast<TCMServerSettingsProperty_MSSQL>(key), value);
}

QString TCMServer_MSSQL::enumToString(TCMServerSettingsProperty_MSSQL objectEnum, qint32 convertEnum)
{
    // The authentication type is the only lfEnum line in SQLServerSettingsLines. Another
    // enumerated line would need its own branch before this return.
    if (objectEnum != ServerSettingsAuthenticationType_MSSQL)
        return {};
    switch (convertEnum) {
    case AuthTypeDefault_MSSQL: return QStringLiteral("SQL Server Authentication");
    case AuthTypeWindows_MSSQL: return QStringLiteral("Windows Authentication");
    case AuthTypeActiveDirectoryPassword_MSSQL: return QStringLiteral("Active Directory - Password");
    case AuthTypeActiveDirectoryIntegrated_MSSQL: return QStringLiteral("Active Directory - Integrated");
    case AuthTypeActiveDirectoryInteractive_MSSQL: return QStringLiteral("Active Directory - MFA");
    // A new authentication type shows as an empty text until it has a case here.
    default: return {};
    }
}

QString TCMServer_MONGODB::settingsEnumText(qint32 key, qint32 value)
{
    return enumToString(static_cast<TCMServerSettingsProperty_MONGODB>(key), value);
}

QString TCMServer_MONGODB::enumToString(TCMServerSettingsProperty_MONGODB objectEnum, qint32 convertEnum)
{
    if (objectEnum == ServerSettingsAuthMechanism_MONGODB) {
        switch (convertEnum) {
        case AuthMechanismNone_MONGODB: return Localization::rsNone;
        case AuthMechanismPassword_MONGODB: return Localization::rsPassword;
        case AuthMechanismKerberos_MONGODB: return QStringLiteral("Kerberos");
        case AuthMechanismLDAP_MONGODB: return QStringLiteral("LDAP");
        case AuthMechanismX509_MONGODB: return QStringLiteral("X.509");
        default: return {};
        }
    }
    if (objectEnum == ServerSettingsConnMethod_MONGODB) {
        // The text is collected in a variable so that the suffix can follow the switch. An unknown
        // method returns from inside the switch and so cannot end up as a lone suffix.
        QString text;
        switch (convertEnum) {
        case ConnMethodStandalone_MONGODB: text = QStringLiteral("Standalone"); break;
        case ConnMethodShardCluster_MONGODB: text = QStringLiteral("Shard Cluster"); break;
        case ConnMethodReplicaSet_MONGODB: text = QStringLiteral("Replica Set"); break;
        default: return {};
        }
        // The SRV setting is a cache of its own and not part of the value, so this text depends on
        // the state of the server as well. A replica set gives "Replica Set", or "Replica Set
        // (SRV)" when the flag is set.
        if (FUseSRVRecord_Cache)
            text += QStringLiteral(" (SRV)");
        return text;
    }
    return {};
}

QString TCMServer_REDIS::settingsEnumText(qint32 key, qint32 value)
{
    return enumToString(static_cast<TCMServerSettingsProperty_REDIS>(key), value);
}

QString TCMServer_REDIS::enumToString(TCMServerSettingsProperty_REDIS objectEnum, qint32 convertEnum)
{
    switch (objectEnum) {
    case ServerSettingsType_REDIS:
        switch (convertEnum) {
        case ConnectionTypeStandalone_REDIS: return Localization::rsStandalone;
        case ConnectionTypeCluster_REDIS: return Localization::rsCluster;
        case ConnectionTypeSentinel_REDIS: return Localization::rsSentinel;
        default: return {};
        }
    case ServerSettingsRole_REDIS:
        switch (convertEnum) {
        case ConnectionRoleMaster_REDIS: return Localization::rsMaster;
        case ConnectionRoleReplica_REDIS: return Localization::rsReplica;
        default: return {};
        }
    // The main servers and the Sentinel servers use the same set of authentication modes, so one
    // list of texts serves both keys.
    case ServerSettingsAuthenticationMode_REDIS:
    case ServerSettingsSentinelAuthenticationMode_REDIS:
        switch (convertEnum) {
        case ServerAuthenticationModeNone_REDIS: return Localization::rsNone;
        case ServerAuthenticationModePassword_REDIS: return Localization::rsPassword;
        case ServerAuthenticationModeUsernamePassword_REDIS: return Localization::rsUsernameAndPassword;
        default: return {};
        }
    default: return {};
    }
}

// ---- What only some systems have

void TCMServer_REDIS::fetchClusterNodeInfo()
{
    // Relies on the cached connection type, so the settings have to be fetched before this is
    // called. On this early return the node list keeps its former content.
    if (FRedisConnectionType_Cache != ConnectionTypeCluster_REDIS || GetStatus() != ssOpened)
        return;
    StringObjectList nodes;
    // The nodes are collected in a local list before the lock is taken, so other users of
    // FRedisClusterNodeList do not wait for the core library. Without CoreFacade the local list
    // stays empty and the shared one is simply cleared.
    if (CoreFacade)
        CoreFacade->obtainMiscList(FCCHandle, MiscClusterServerNodeInfo_REDIS, nullptr, false, false, &nodes);
    // The reference may be used only until UnlockList. An early return added between the two calls
    // would leave the list locked.
    QList<QPair<QString, void *>> &list = FRedisClusterNodeList.LockList();
    list.clear();
    // The text and the object pointer of a node are paired by index. Only the pointer is copied,
    // not what it points to.
    for (qsizetype i = 0; i < nodes.Count(); ++i)
        list.append({nodes.Strings(i), nodes.Objects(i)});
    FRedisClusterNodeList.UnlockList();
}

void TCMServer_SNOWFLAKE::getResourceIconSubInfo(StringObjectList &AInfo)
{
    // A server object inside a model gets neither the warehouse nor the role line.
    if (IsStructureObjectInModel())
        return;
    // Both values come from the caches that fetchODBCFamilyProperties fills, so the lines show the
    // state of the last refresh.
    AddObjectInfoLine(AInfo, QStringLiteral("-INFO_PANE_WAREHOUSE|") + Localization::rsWarehouse,
                      FCurrentWarehouse_Cache, nullptr);
    AddObjectInfoLine(AInfo, QStringLiteral("-INFO_PANE_ROLE|") + Localization::rsRole, FCurrentRole_Cache, nullptr);
}

TCMDatabaseStatus_DAMENG TCMServer_DAMENG::GetDatabaseStatus()
{
    // The integer is cast without a range check. A value outside the enumeration matches no case
    // in SubObjectPropertyHandle, which then leaves that part out of the text.
    return static_cast<TCMDatabaseStatus_DAMENG>(readInt(43, -1));
}

TCMDatabaseRole_DAMENG TCMServer_DAMENG::GetDatabaseRole() { return static_cast<TCMDatabaseRole_DAMENG>(readInt(44, -1)); }

bool TCMServer_DAMENG::GetIsDatabaseArchiveMode() { return readBool(45, -1); }

bool TCMServer_DAMENG::SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString)
{
    TCMServerFamily::SubObjectPropertyHandle(objectEnum, SubObjectIdentifer, HandledString);
    // Key 43 is answered here only for the server's own identifier, and only once fetchProperties
    // has registered it. Otherwise the family's answer stands.
    if (SubObjectIdentifer == qint32(Server_DAMENG) && FServerPropertyDict.contains(objectEnum) && objectEnum == 43) {
        // Stricter than ShowsOpened: a closing server still has the opened picture but already
        // shows dashes here instead of cached values.
        if (GetStatus() != ssOpened) {
            HandledString = QStringLiteral("--");
            return true;
        }
        // Each part brings its own trailing separator, so a status or role without a case can drop
        // out without leaving a stray comma.
        QString text;
        switch (FDatabaseStatus_Cache) {
        case DatabaseStatusMount_DAMENG: text += Localization::rsMount + QStringLiteral(", "); break;
        case DatabaseStatusOpen_DAMENG: text += Localization::rsOpen + QStringLiteral(", "); break;
        case DatabaseStatusSuspend_DAMENG: text += Localization::rsSuspend + QStringLiteral(", "); break;
        default: break;
        }
        switch (FDatabaseRole_Cache) {
        case DatabaseRoleNormal_DAMENG: text += Localization::rsNormal + QStringLiteral(", "); break;
        case DatabaseRolePrimary_DAMENG: text += Localization::rsPrimary + QStringLiteral(", "); break;
        case DatabaseRoleStandby_DAMENG: text += Localization::rsStandby + QStringLiteral(", "); break;
        default: break;
        }
        // This part is added whatever the other two gave, so the text is never empty and there is
        // a separator to cut off.
        text += (FIsDatabaseArchiveMode_Cache ? Localization::rsArchiveLog : Localization::rsNoArchiveLog) +
                QStringLiteral(", ");
        // Cuts the last comma and space. An open primary server with archiving has collected
        // rsOpen, rsPrimary and rsArchiveLog with a separator after each, and ends up with three
        // parts and two separators.
        text.chop(2);
        HandledString = text;
    }
    return true;
}
