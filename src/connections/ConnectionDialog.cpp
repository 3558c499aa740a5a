#include "ConnectionDialog.h"

#include <span>

using namespace libkorInterface;

namespace {

struct ProviderRow {
    const char16_t *code;
    const char16_t *english;
    const char16_t *chinese; // nullptr: the English name serves
    TServiceVendor vendor;
};

constexpr ProviderRow MySQLRows[] = {
    {u"spDefault", u"MySQL", nullptr, svOracle},
    {u"spRDS", u"Amazon RDS for MySQL", nullptr, svAWS},
    {u"spAurora", u"Amazon Aurora for MySQL", nullptr, svAWS},
    {u"spGoogle", u"Google Cloud SQL for MySQL", nullptr, svGoogleCloud},
    {u"spOracle", u"Oracle MySQL Cloud Service", nullptr, svOracle},
    {u"spAliyunRDS", u"Alibaba Cloud ApsaraDB RDS for MySQL", u"阿里云 云数据库RDS MySQL 版", svAlibabaCloud},
    {u"spTencentCloudCDB", u"Tencent Cloud TencentDB for MySQL", u"腾讯云 云数据库 MySQL", svTencentCloud},
    {u"spAzure", u"Microsoft Azure Database for MySQL", nullptr, svMicrosoft},
    {u"spHuaweiCloudRDS", u"Huawei Cloud RDS for MySQL", u"华为云 云数据库 MySQL", svHuawei},
    {u"spOceanBaseCommunity", u"OceanBase Community Edition", u"OceanBase 社区版", svOceanBase},
    {u"spOceanBaseEnterprise", u"OceanBase Enterprise Edition (MySQL Mode)", u"OceanBase 企业版 （MySQL 模式）",
     svOceanBase},
    {u"spAliyunOceanBase", u"Alibaba Cloud ApsaraDB for OceanBase (MySQL Mode)",
     u"阿里云 云数据库 OceanBase 版 （MySQL 模式）", svAlibabaCloud},
    {u"spAliyunPolarDB", u"Alibaba Cloud PolarDB for MySQL", u"阿里云 云原生数据库PolarDB MySQL 版", svAlibabaCloud},
    {u"spAliyunPolarDBXscale", u"Alibaba Cloud PolarDB for Xscale", u"阿里云 云原生数据库PolarDB 分布式版",
     svAlibabaCloud},
    {u"spTiDB", u"TiDB", nullptr, svPingCAP},
};

constexpr ProviderRow PostgreSQLRows[] = {
    {u"spDefault", u"PostgreSQL", nullptr, svDefault},
    {u"spRDS", u"Amazon RDS for PostgreSQL", nullptr, svAWS},
    {u"spRedshift", u"Amazon Redshift", nullptr, svAWS},
    {u"spAurora", u"Amazon Aurora for PostgreSQL", nullptr, svAWS},
    {u"spAliyunRDS", u"Alibaba Cloud ApsaraDB RDS for PostgreSQL", u"阿里云 云数据库RDS PostgreSQL 版",
     svAlibabaCloud},
    {u"spTencentCloudCDB", u"Tencent Cloud TencentDB for PostgreSQL", u"腾讯云 云数据库 PostgreSQL", svTencentCloud},
    {u"spAzure", u"Microsoft Azure Database for PostgreSQL", nullptr, svMicrosoft},
    {u"spGoogleCloud", u"Google Cloud SQL for PostgreSQL", nullptr, svGoogleCloud},
    {u"spHuaweiCloudRDS", u"Huawei Cloud RDS for PostgreSQL", u"华为云 云数据库 PostgreSQL", svHuawei},
    {u"spHuaweiCloudGaussDB", u"Huawei Cloud GaussDB Centralized", u"华为云 云数据库 GaussDB主备版", svHuawei},
    {u"spHuaweiCloudGaussDBDistributed", u"Huawei Cloud GaussDB Distributed", u"华为云 云数据库 GaussDB分布式",
     svHuawei},
    {u"spAliyunPolarDB", u"Alibaba Cloud PolarDB for PostgreSQL", u"阿里云 云原生数据库PolarDB PostgreSQL 版",
     svAlibabaCloud},
    {u"spHuaweiCloudGaussDBDWS", u"Huawei Cloud GaussDB(DWS)", u"华为云 云数据仓库 GaussDB(DWS)", svHuawei},
    {u"spHuaweiOpenGauss", u"openGauss", nullptr, svHuawei},
    {u"spKingbaseES", u"KingbaseES", nullptr, svKingbase},
    {u"spFujitsuEnterprise", u"Fujitsu Enterprise Postgres", nullptr, svFujitsu},
    {u"spIvorySQL", u"IvorySQL", nullptr, svHighGo},
    {u"spHighGoDB", u"HighGo Database", nullptr, svHighGo},
};

constexpr ProviderRow OracleRows[] = {
    {u"spDefault", u"Oracle", nullptr, svOracle},
    {u"spRDS", u"Amazon RDS for Oracle", nullptr, svAWS},
    {u"spOracle", u"Oracle Database Cloud Services", nullptr, svOracle},
    {u"spOceanBaseEnterprise", u"OceanBase Enterprise Edition (Oracle Mode)", u"OceanBase 企业版 （Oracle 模式）",
     svOceanBase},
    {u"spAliyunOceanBase", u"Alibaba Cloud ApsaraDB for OceanBase (Oracle Mode)",
     u"阿里云 云数据库 OceanBase 版 （Oracle 模式）", svAlibabaCloud},
};

constexpr ProviderRow SQLServerRows[] = {
    {u"spDefault", u"SQL Server", nullptr, svMicrosoft},
    {u"spRDS", u"Amazon RDS for SQL Server", nullptr, svAWS},
    {u"spAzure", u"Microsoft Azure SQL Database", nullptr, svMicrosoft},
    {u"spAliyunRDS", u"Alibaba Cloud ApsaraDB RDS for SQL Server", u"阿里云 云数据库RDS SQL Server 版",
     svAlibabaCloud},
    {u"spTencentCloudCDB", u"Tencent Cloud TencentDB for SQL Server", u"腾讯云 云数据库 SQL Server", svTencentCloud},
    {u"spHuaweiCloudRDS", u"Huawei Cloud RDS for SQL Server", u"华为云 云数据库 SQL Server", svHuawei},
    {u"spGoogleCloud", u"Google Cloud SQL for SQL Server", nullptr, svGoogleCloud},
};

constexpr ProviderRow MariaDBRows[] = {
    {u"spDefault", u"MariaDB", nullptr, svDefault},
    {u"spRDS", u"Amazon RDS for MariaDB", nullptr, svAWS},
    {u"spTencentCloudCDB", u"Tencent Cloud TencentDB for MariaDB", u"腾讯云 云数据库 MariaDB", svTencentCloud},
    {u"spAzure", u"Microsoft Azure Database for MariaDB", nullptr, svMicrosoft},
};

constexpr ProviderRow MongoDBRows[] = {
    {u"spDefault", u"MongoDB", nullptr, svDefault},
    {u"spMongoDBAtlas", u"MongoDB Atlas", nullptr, svMongoDBAtlas},
    {u"spAliyunMongoDB", u"Alibaba Cloud ApsaraDB for MongoDB", u"阿里云 云数据库 MongoDB 版", svAlibabaCloud},
    {u"spTencentCloudMongoDB", u"Tencent Cloud TencentDB for MongoDB", u"腾讯云 云数据库 MongoDB", svTencentCloud},
    {u"spHuaweiCloudDDS", u"Huawei Cloud Document Database Service", u"华为云 文档数据库服务 DDS", svHuawei},
    {u"spDocumentDB", u"Amazon DocumentDB", nullptr, svAWS},
    {u"spAzureCosmosDB", u"Azure Cosmos DB for MongoDB", nullptr, svMicrosoft},
};

constexpr ProviderRow RedisRows[] = {
    {u"spDefault", u"Redis", nullptr, svDefault},
    {u"spElastiCache", u"Amazon ElastiCache for Redis", nullptr, svAWS},
    {u"spGoogleCloud", u"Google Memorystore (Redis)", nullptr, svGoogleCloud},
    {u"spAzure", u"Microsoft Azure Cache for Redis", nullptr, svMicrosoft},
    {u"spRedisEnterpriseCloud", u"Redis Enterprise Cloud", nullptr, svRedisEnterpriseCloud},
    {u"spAliyunRedis", u"Alibaba Cloud ApsaraDB for Redis", u"阿里云 云数据库 Redis 版", svAlibabaCloud},
    {u"spTencentCloudRedis", u"Tencent Cloud TencentDB for Redis", u"腾讯云 云数据库 Redis", svTencentCloud},
    {u"spHuaweiCloudDCS", u"Huawei Cloud Distributed Cache Service for Redis", u"华为云 分布式缓存服务 Redis 版",
     svHuawei},
    {u"spMicrosoftGarnet", u"Microsoft Garnet", nullptr, svMicrosoft},
};

// The types that have only their own system: any index gives this row.
constexpr ProviderRow SQLiteRow = {u"spDefault", u"SQLite", nullptr, svDefault};
constexpr ProviderRow ODBCRow = {u"spDefault", u"ODBC", nullptr, svDefault};
constexpr ProviderRow SnowflakeRow = {u"spDefault", u"Snowflake", nullptr, svDefault};
constexpr ProviderRow DamengRow = {u"spDefault", u"Dameng", u"达梦", svDameng};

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
    return row->chinese ? text(row->chinese) : text(row->english);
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
