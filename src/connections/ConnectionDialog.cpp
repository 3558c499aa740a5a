#include "ConnectionDialog.h"

#include "ZelmoraRoutines_ServerTypes.h"

#include <span>

using namespace libkorInterface;

namespace {

struct ProviderRow {
    const char16_t *code;
    const char16_t *english;
    TServiceVendor vendor;
};

constexpr ProviderRow MySQLRows[] = {
    {u"spDefault", u"MySQL", svOracle},
    {u"spRDS", u"Amazon RDS for MySQL", svAWS},
    {u"spAurora", u"Amazon Aurora for MySQL", svAWS},
    {u"spGoogle", u"Google Cloud SQL for MySQL", svGoogleCloud},
    {u"spOracle", u"Oracle MySQL Cloud Service", svOracle},
    {u"spAliyunRDS", u"Alibaba Cloud ApsaraDB RDS for MySQL", svAlibabaCloud},
    {u"spTencentCloudCDB", u"Tencent Cloud TencentDB for MySQL", svTencentCloud},
    {u"spAzure", u"Microsoft Azure Database for MySQL", svMicrosoft},
    {u"spHuaweiCloudRDS", u"Huawei Cloud RDS for MySQL", svHuawei},
    {u"spOceanBaseCommunity", u"OceanBase Community Edition", svOceanBase},
    {u"spOceanBaseEnterprise", u"OceanBase Enterprise Edition (MySQL Mode)", svOceanBase},
    {u"spAliyunOceanBase", u"Alibaba Cloud ApsaraDB for OceanBase (MySQL Mode)", svAlibabaCloud},
    {u"spAliyunPolarDB", u"Alibaba Cloud PolarDB for MySQL", svAlibabaCloud},
    {u"spAliyunPolarDBXscale", u"Alibaba Cloud PolarDB for Xscale", svAlibabaCloud},
    {u"spTiDB", u"TiDB", svPingCAP},
};

constexpr ProviderRow PostgreSQLRows[] = {
    {u"spDefault", u"PostgreSQL", svDefault},
    {u"spRDS", u"Amazon RDS for PostgreSQL", svAWS},
    {u"spRedshift", u"Amazon Redshift", svAWS},
    {u"spAurora", u"Amazon Aurora for PostgreSQL", svAWS},
    {u"spAliyunRDS", u"Alibaba Cloud ApsaraDB RDS for PostgreSQL", svAlibabaCloud},
    {u"spTencentCloudCDB", u"Tencent Cloud TencentDB for PostgreSQL", svTencentCloud},
    {u"spAzure", u"Microsoft Azure Database for PostgreSQL", svMicrosoft},
    {u"spGoogleCloud", u"Google Cloud SQL for PostgreSQL", svGoogleCloud},
    {u"spHuaweiCloudRDS", u"Huawei Cloud RDS for PostgreSQL", svHuawei},
    {u"spHuaweiCloudGaussDB", u"Huawei Cloud GaussDB Centralized", svHuawei},
    {u"spHuaweiCloudGaussDBDistributed", u"Huawei Cloud GaussDB Distributed", svHuawei},
    {u"spAliyunPolarDB", u"Alibaba Cloud PolarDB for PostgreSQL", svAlibabaCloud},
    {u"spHuaweiCloudGaussDBDWS", u"Huawei Cloud GaussDB(DWS)", svHuawei},
    {u"spHuaweiOpenGauss", u"openGauss", svHuawei},
    {u"spKingbaseES", u"KingbaseES", svKingbase},
    {u"spFujitsuEnterprise", u"Fujitsu Enterprise Postgres", svFujitsu},
    {u"spIvorySQL", u"IvorySQL", svHighGo},
    {u"spHighGoDB", u"HighGo Database", svHighGo},
};

constexpr ProviderRow OracleRows[] = {
    {u"spDefault", u"Oracle", svOracle},
    {u"spRDS", u"Amazon RDS for Oracle", svAWS},
    {u"spOracle", u"Oracle Database Cloud Services", svOracle},
    {u"spOceanBaseEnterprise", u"OceanBase Enterprise Edition (Oracle Mode)", svOceanBase},
    {u"spAliyunOceanBase", u"Alibaba Cloud ApsaraDB for OceanBase (Oracle Mode)", svAlibabaCloud},
};

constexpr ProviderRow SQLServerRows[] = {
    {u"spDefault", u"SQL Server", svMicrosoft},
    {u"spRDS", u"Amazon RDS for SQL Server", svAWS},
    {u"spAzure", u"Microsoft Azure SQL Database", svMicrosoft},
    {u"spAliyunRDS", u"Alibaba Cloud ApsaraDB RDS for SQL Server", svAlibabaCloud},
    {u"spTencentCloudCDB", u"Tencent Cloud TencentDB for SQL Server", svTencentCloud},
    {u"spHuaweiCloudRDS", u"Huawei Cloud RDS for SQL Server", svHuawei},
    {u"spGoogleCloud", u"Google Cloud SQL for SQL Server", svGoogleCloud},
};

constexpr ProviderRow MariaDBRows[] = {
    {u"spDefault", u"MariaDB", svDefault},
    {u"spRDS", u"Amazon RDS for MariaDB", svAWS},
    {u"spTencentCloudCDB", u"Tencent Cloud TencentDB for MariaDB", svTencentCloud},
    {u"spAzure", u"Microsoft Azure Database for MariaDB", svMicrosoft},
};

constexpr ProviderRow MongoDBRows[] = {
    {u"spDefault", u"MongoDB", svDefault},
    {u"spMongoDBAtlas", u"MongoDB Atlas", svMongoDBAtlas},
    {u"spAliyunMongoDB", u"Alibaba Cloud ApsaraDB for MongoDB", svAlibabaCloud},
    {u"spTencentCloudMongoDB", u"Tencent Cloud TencentDB for MongoDB", svTencentCloud},
    {u"spHuaweiCloudDDS", u"Huawei Cloud Document Database Service", svHuawei},
    {u"spDocumentDB", u"Amazon DocumentDB", svAWS},
    {u"spAzureCosmosDB", u"Azure Cosmos DB for MongoDB", svMicrosoft},
};

constexpr ProviderRow RedisRows[] = {
    {u"spDefault", u"Redis", svDefault},
    {u"spElastiCache", u"Amazon ElastiCache for Redis", svAWS},
    {u"spGoogleCloud", u"Google Memorystore (Redis)", svGoogleCloud},
    {u"spAzure", u"Microsoft Azure Cache for Redis", svMicrosoft},
    {u"spRedisEnterpriseCloud", u"Redis Enterprise Cloud", svRedisEnterpriseCloud},
    {u"spAliyunRedis", u"Alibaba Cloud ApsaraDB for Redis", svAlibabaCloud},
    {u"spTencentCloudRedis", u"Tencent Cloud TencentDB for Redis", svTencentCloud},
    {u"spHuaweiCloudDCS", u"Huawei Cloud Distributed Cache Service for Redis", svHuawei},
    {u"spMicrosoftGarnet", u"Microsoft Garnet", svMicrosoft},
};

// The types that have only their own system: any index gives this row.
constexpr ProviderRow SQLiteRow = {u"spDefault", u"SQLite", svDefault};
constexpr ProviderRow ODBCRow = {u"spDefault", u"ODBC", svDefault};
constexpr ProviderRow SnowflakeRow = {u"spDefault", u"Snowflake", svDefault};
constexpr ProviderRow DamengRow = {u"spDefault", u"Dameng", svDameng};

struct TypeCode {
    TCCConnType type;
    const char16_t *code;
};
constexpr TypeCode TypeCodes[] = {
    {ccMYSQL, u"ctMYSQL"},   {ccPGSQL, u"ctPGSQL"},     {ccORA, u"ctORA"},
    {ccSQLITE, u"ctSQLITE"}, {ccMSSQL, u"ctMSSQL"},     {ccMARIADB, u"ctMARIADB"},
    {ccODBC, u"ctODBC"},     {ccMONGODB, u"ctMONGODB"}, {ccREDIS, u"ctREDIS"},
    {ccSNOWFLAKE, u"ctSNOWFLAKE"}, {ccDAMENG, u"ctDAMENG"},
};

const ProviderRow *singleRowOf(TCCConnType connType)
{
    switch (connType) {
    case ccSQLITE: return &SQLiteRow;
    case ccODBC: return &ODBCRow;
    case ccSNOWFLAKE: return &SnowflakeRow;
    case ccDAMENG: return &DamengRow;
    default: return nullptr;
    }
}

std::span<const ProviderRow> rowsOf(TCCConnType connType)
{
    switch (connType) {
    case ccMYSQL: return MySQLRows;
    case ccPGSQL: return PostgreSQLRows;
    case ccORA: return OracleRows;
    case ccMSSQL: return SQLServerRows;
    case ccMARIADB: return MariaDBRows;
    case ccMONGODB: return MongoDBRows;
    case ccREDIS: return RedisRows;
    default: return {};
    }
}

const ProviderRow *rowOf(TCCConnType connType, qint32 serviceProvider)
{
    if (const ProviderRow *single = singleRowOf(connType))
        return single;
    const std::span<const ProviderRow> rows = rowsOf(connType);
    if (serviceProvider < 0 || std::size_t(serviceProvider) >= rows.size())
        return nullptr;
    return &rows[std::size_t(serviceProvider)];
}

QString text(const char16_t *value) { return value ? QString::fromUtf16(value) : QString(); }

struct VendorNames {
    const char16_t *english;
    const char16_t *chinese;
};
constexpr VendorNames Vendors[] = {
    {u"", nullptr},
    {u"AWS", nullptr},
    {u"Fujitsu", nullptr},
    {u"Google Cloud", nullptr},
    {u"Microsoft", nullptr},
    {u"MongoDB Atlas", nullptr},
    {u"Oracle", nullptr},
    {u"Redis Enterprise Cloud", nullptr},
    {u"Alibaba Cloud", u"阿里云"},
    {u"Dameng", u"达梦"},
    {u"HighGo", u"瀚高"},
    {u"Huawei", u"华为"},
    {u"Kingbase", u"电科金仓"},
    {u"OceanBase", nullptr},
    {u"PingCAP", u"平凯星辰"},
    {u"Tencent Cloud", u"腾讯云"},
};

} // namespace

QString ObtainConnTypeCode(TCCConnType connType)
{
    for (const TypeCode &row : TypeCodes)
        if (row.type == connType)
            return text(row.code);
    return QString();
}

TCCConnType ObtainConnTypeFromCode(const QString &code)
{
    for (const TypeCode &row : TypeCodes)
        if (code == text(row.code))
            return row.type;
    return ccUnknown;
}

QString ObtainServiceProviderCode(TCCConnType connType, qint32 serviceProvider)
{
    const ProviderRow *row = rowOf(connType, serviceProvider);
    return row ? text(row->code) : QString();
}

qint32 ObtainServiceProviderFromCode(TCCConnType connType, const QString &code)
{
    if (singleRowOf(connType))
        return 0;
    const std::span<const ProviderRow> rows = rowsOf(connType);
    for (std::size_t index = 0; index < rows.size(); ++index)
        if (code == text(rows[index].code))
            return qint32(index);
    return -1;
}

QString ObtainServiceProviderEnglishName(TCCConnType connType, qint32 serviceProvider)
{
    const ProviderRow *row = rowOf(connType, serviceProvider);
    return row ? text(row->english) : QString();
}

QString ObtainServiceProviderChineseName(TCCConnType connType, qint32 serviceProvider)
{
    const ProviderRow *row = rowOf(connType, serviceProvider);
    if (!row)
        return QString();
    const QString chinese = ObtainServerTypeChineseName(connType, serviceProvider);
    return chinese.isEmpty() ? text(row->english) : chinese;
}

QString ObtainServiceVendorEnglishName(TServiceVendor vendor)
{
    if (vendor < svAWS || vendor > svTencentCloud)
        return QString();
    return text(Vendors[vendor].english);
}

QString ObtainServiceVendorChineseName(TServiceVendor vendor)
{
    if (vendor < svAWS || vendor > svTencentCloud)
        return QString();
    return Vendors[vendor].chinese ? text(Vendors[vendor].chinese) : text(Vendors[vendor].english);
}

TServiceVendor ObtainServiceVendor(TCCConnType connType, qint32 serviceProvider)
{
    const ProviderRow *row = rowOf(connType, serviceProvider);
    return row ? row->vendor : svDefault;
}
