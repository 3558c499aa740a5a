#include "ZelmoraRoutines_ServerTypes.h"

using namespace libkorInterface;

namespace {

struct TServerTypeRow {
    TCCConnType connType;
    qint32 serviceProvider; // -1: every provider of the type
    const char *displayName;
    qint32 imageClosed;
    qint32 imageOpened;
};

const TServerTypeRow ServerTypeRows[] = {
    {ccMYSQL, 0, "MySQL", 332, 333},
    {ccMYSQL, 1, "Amazon RDS for MySQL", 24, 17},
    {ccMYSQL, 2, "Amazon Aurora for MySQL", 24, 21},
    {ccMYSQL, 3, "Google Cloud SQL for MySQL", 213, 212},
    {ccMYSQL, 4, "Oracle MySQL Cloud Service", 358, 357},
    {ccMYSQL, 5, "Alibaba Cloud ApsaraDB RDS for MySQL", 9, 10},
    {ccMYSQL, 6, "Tencent Cloud TencentDB for MySQL", 475, 476},
    {ccMYSQL, 7, "Microsoft Azure Database for MySQL", 274, 273},
    {ccMYSQL, 8, "Huawei Cloud RDS for MySQL", 222, 223},
    {ccMYSQL, 9, "OceanBase Community Edition", 348, 349},
    {ccMYSQL, 10, "OceanBase Enterprise Edition (MySQL Mode)", 348, 349},
    {ccMYSQL, 11, "Alibaba Cloud ApsaraDB for OceanBase (MySQL Mode)", 9, 11},
    {ccMYSQL, 12, "Alibaba Cloud PolarDB for MySQL", 9, 10},
    {ccMYSQL, 13, "Alibaba Cloud PolarDB for Xscale", 9, 10},
    {ccMYSQL, 14, "TiDB", 480, 481},
    {ccPGSQL, 0, "PostgreSQL", 375, 376},
    {ccPGSQL, 1, "Amazon RDS for PostgreSQL", 24, 19},
    {ccPGSQL, 2, "Amazon Redshift", 24, 26},
    {ccPGSQL, 3, "Amazon Aurora for PostgreSQL", 24, 22},
    {ccPGSQL, 4, "Alibaba Cloud ApsaraDB RDS for PostgreSQL", 9, 12},
    {ccPGSQL, 5, "Tencent Cloud TencentDB for PostgreSQL", 475, 477},
    {ccPGSQL, 6, "Microsoft Azure Database for PostgreSQL", 274, 275},
    {ccPGSQL, 7, "Google Cloud SQL for PostgreSQL", 213, 214},
    {ccPGSQL, 8, "Huawei Cloud RDS for PostgreSQL", 222, 224},
    {ccPGSQL, 9, "Huawei Cloud GaussDB Centralized", 222, 220},
    {ccPGSQL, 10, "Huawei Cloud GaussDB Distributed", 222, 220},
    {ccPGSQL, 11, "Alibaba Cloud PolarDB for PostgreSQL", 9, 12},
    {ccPGSQL, 12, "Huawei Cloud GaussDB(DWS)", 222, 220},
    {ccPGSQL, 13, "openGauss", 353, 354},
    {ccPGSQL, 14, "KingbaseES", 238, 239},
    {ccPGSQL, 15, "Fujitsu Enterprise Postgres", 206, 207},
    {ccPGSQL, 16, "IvorySQL", 230, 231},
    {ccPGSQL, 17, "HighGo Database", 217, 218},
    {ccORA, 0, "Oracle", 360, 361},
    {ccORA, 1, "Amazon RDS for Oracle", 24, 18},
    {ccORA, 2, "Oracle Database Cloud Services", 358, 359},
    {ccORA, 3, "OceanBase Enterprise Edition (Oracle Mode)", 348, 349},
    {ccORA, 4, "Alibaba Cloud ApsaraDB for OceanBase (Oracle Mode)", 9, 11},
    {ccSQLITE, -1, "SQLite", 449, 450},
    {ccMSSQL, 0, "SQL Server", 451, 452},
    {ccMSSQL, 1, "Amazon RDS for SQL Server", 24, 20},
    {ccMSSQL, 2, "Microsoft Azure SQL Database", 274, 277},
    {ccMSSQL, 3, "Alibaba Cloud ApsaraDB RDS for SQL Server", 9, 14},
    {ccMSSQL, 4, "Tencent Cloud TencentDB for SQL Server", 475, 479},
    {ccMSSQL, 5, "Huawei Cloud RDS for SQL Server", 222, 226},
    {ccMSSQL, 6, "Google Cloud SQL for SQL Server", 213, 216},
    {ccMARIADB, 0, "MariaDB", 266, 267},
    {ccMARIADB, 1, "Amazon RDS for MariaDB", 24, 16},
    {ccMARIADB, 2, "Tencent Cloud TencentDB for MariaDB", 475, 473},
    {ccMARIADB, 3, "Microsoft Azure Database for MariaDB", 274, 271},
    {ccODBC, -1, "ODBC", 350, 351},
    {ccMONGODB, 0, "MongoDB", 322, 323},
    {ccMONGODB, 1, "MongoDB Atlas", 322, 323},
    {ccMONGODB, 2, "Alibaba Cloud ApsaraDB for MongoDB", 9, 8},
    {ccMONGODB, 3, "Tencent Cloud TencentDB for MongoDB", 475, 474},
    {ccMONGODB, 4, "Huawei Cloud Document Database Service", 222, 221},
    {ccMONGODB, 5, "Amazon DocumentDB", 24, 23},
    {ccMONGODB, 6, "Azure Cosmos DB for MongoDB", 274, 272},
    {ccREDIS, 0, "Redis", 413, 414},
    {ccREDIS, 1, "Amazon ElastiCache for Redis", 24, 25},
    {ccREDIS, 2, "Google Memorystore (Redis)", 213, 215},
    {ccREDIS, 3, "Microsoft Azure Cache for Redis", 274, 276},
    {ccREDIS, 4, "Redis Enterprise Cloud", 413, 414},
    {ccREDIS, 5, "Alibaba Cloud ApsaraDB for Redis", 9, 13},
    {ccREDIS, 6, "Tencent Cloud TencentDB for Redis", 475, 478},
    {ccREDIS, 7, "Huawei Cloud Distributed Cache Service for Redis", 222, 225},
    {ccREDIS, 8, "Microsoft Garnet", 278, 279},
    {ccSNOWFLAKE, -1, "Snowflake", 447, 448},
    {ccDAMENG, -1, "Dameng", 132, 133},
    {ccConceptual, -1, "", 282, 282},
    {ccLogical, -1, "", 298, 298},
};

// The row of the type and provider; an unlisted provider falls back to the
// type's provider 0. Nil for a type without rows.
const TServerTypeRow *rowOf(TCCConnType connType, qint32 serviceProvider)
{
    const TServerTypeRow *plain = nullptr;
    for (const TServerTypeRow &row : ServerTypeRows) {
        if (row.connType != connType)
            continue;
        if (row.serviceProvider == -1 || row.serviceProvider == serviceProvider)
            return &row;
        if (row.serviceProvider == 0)
            plain = &row;
    }
    return plain;
}

} // namespace

QString ObtainServerTypeDisplayName(TCCConnType connType, qint32 serviceProvider, const QString &suffix)
{
    const TServerTypeRow *row = rowOf(connType, serviceProvider);
    return (row ? QString::fromUtf8(row->displayName) : QString()) + suffix;
}

qint32 ObtainServerImageIndex(TCCConnType connType, qint32 serviceProvider, bool opened)
{
    const TServerTypeRow *row = rowOf(connType, serviceProvider);
    if (!row)
        return -1;
    return opened ? row->imageOpened : row->imageClosed;
}

bool IsRedshift(TCCConnType connType, qint32 serviceProvider) { return connType == ccPGSQL && serviceProvider == 2; }

bool IsGarnet(TCCConnType connType, qint32 serviceProvider) { return connType == ccREDIS && serviceProvider == 8; }

bool IsGaussDB(TCCConnType connType, qint32 serviceProvider)
{
    return connType == ccPGSQL &&
           (serviceProvider == 9 || serviceProvider == 10 || serviceProvider == 12 || serviceProvider == 13);
}

bool IsOceanBase(TCCConnType connType, qint32 serviceProvider)
{
    return (connType == ccMYSQL && serviceProvider >= 9 && serviceProvider <= 11) ||
           (connType == ccORA && (serviceProvider == 3 || serviceProvider == 4));
}

bool IsTiDB(TCCConnType connType, qint32 serviceProvider) { return connType == ccMYSQL && serviceProvider == 14; }

bool IsKingbaseES(TCCConnType connType, qint32 serviceProvider)
{
    return connType == ccPGSQL && serviceProvider == 14;
}

bool IsFujitsuEnterprisePostgres(TCCConnType connType, qint32 serviceProvider)
{
    return connType == ccPGSQL && serviceProvider == 15;
}

bool IsIvorySQL(TCCConnType connType, qint32 serviceProvider) { return connType == ccPGSQL && serviceProvider == 16; }

bool IsHighGoDatabase(TCCConnType connType, qint32 serviceProvider)
{
    return connType == ccPGSQL && serviceProvider == 17;
}
