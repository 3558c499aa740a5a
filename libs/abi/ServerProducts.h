// The one table of connection types and service providers (the hosted or
// compatible flavour of a database system a connection really talks to):
// for each known pair its display name, the name of its database product
// and the program's icons for a closed and an open connection. The program
// shows names and icons from it; the core library names brands and
// versions from it. Header only, no state.
#pragma once

#include "KorInterface.h"

#include <cstdint>

namespace zabi {

// One table entry, a plain aggregate filled by position: the brace lists of the table depend on
// the field order here, so a new or moved field means changing the rows with it. The two texts
// point at string literals, which live as long as the program and are never freed.
struct ServerProductRow {
    // Half of the lookup key. It does not settle the product by itself: ccMYSQL also covers
    // OceanBase and TiDB rows, and ccPGSQL covers Redshift and GaussDB.
    libkorInterface::TCCConnType connType;
    // Numbered separately within each connection type, so a value means nothing without connType:
    // 2 is Amazon Aurora for MySQL under ccMYSQL but Amazon Redshift under ccPGSQL.
    std::int32_t serviceProvider; // -1: every provider of the type
    // Also empty in the ccUnknown row, so code that shows it has to cope with an empty text.
    const char *displayName;      // empty for the model types
    // Filled in every row, and shared by the hosted flavours of one product: Amazon RDS for MySQL
    // and TiDB are both ccMYSQL, yet the first gives "MySQL" here and the second "TiDB".
    const char *productName;
    // Not unique to a row: the Amazon rows all use 24, whatever their connection type, so the
    // index cannot be mapped back to a type. It is -1 in the ccUnknown row, which callers must not
    // use as an icon index.
    std::int32_t imageClosed;
    // Equals imageClosed for the conceptual and logical models (282 and 298), which look the same
    // in both states, and is -1 for ccUnknown.
    std::int32_t imageOpened;
};

// Rows are found by value, not by index, so gaps in the provider numbers do no harm. Each pair
// must appear once, as the first match wins, and a -1 row would hide later rows of its type. A
// type with numbered providers needs a provider 0 row, because that is the fallback for numbers
// not listed. Being inline constexpr, the table is one object for the whole program, so pointers
// to its rows stay valid throughout.
inline constexpr ServerProductRow ServerProductRows[] = {
    {libkorInterface::ccMYSQL, 0, "MySQL", "MySQL", 332, 333},
    {libkorInterface::ccMYSQL, 1, "Amazon RDS for MySQL", "MySQL", 24, 17},
    {libkorInterface::ccMYSQL, 2, "Amazon Aurora for MySQL", "MySQL", 24, 21},
    {libkorInterface::ccMYSQL, 3, "Google Cloud SQL for MySQL", "MySQL", 213, 212},
    {libkorInterface::ccMYSQL, 4, "Oracle MySQL Cloud Service", "MySQL", 358, 357},
    {libkorInterface::ccMYSQL, 5, "Alibaba Cloud ApsaraDB RDS for MySQL", "MySQL", 9, 10},
    {libkorInterface::ccMYSQL, 6, "Tencent Cloud TencentDB for MySQL", "MySQL", 475, 476},
    {libkorInterface::ccMYSQL, 7, "Microsoft Azure Database for MySQL", "MySQL", 274, 273},
    {libkorInterface::ccMYSQL, 8, "Huawei Cloud RDS for MySQL", "MySQL", 222, 223},
    {libkorInterface::ccMYSQL, 9, "OceanBase Community Edition", "OceanBase", 348, 349},
    {libkorInterface::ccMYSQL, 10, "OceanBase Enterprise Edition (MySQL Mode)", "OceanBase", 348, 349},
    {libkorInterface::ccMYSQL, 11, "Alibaba Cloud ApsaraDB for OceanBase (MySQL Mode)", "OceanBase", 9, 11},
    {libkorInterface::ccMYSQL, 12, "Alibaba Cloud PolarDB for MySQL", "MySQL", 9, 10},
    {libkorInterface::ccMYSQL, 13, "Alibaba Cloud PolarDB for Xscale", "MySQL", 9, 10},
    {libkorInterface::ccMYSQL, 14, "TiDB", "TiDB", 480, 481},
    {libkorInterface::ccPGSQL, 0, "PostgreSQL", "PostgreSQL", 375, 376},
    {libkorInterface::ccPGSQL, 1, "Amazon RDS for PostgreSQL", "PostgreSQL", 24, 19},
    {libkorInterface::ccPGSQL, 2, "Amazon Redshift", "Redshift", 24, 26},
    {libkorInterface::ccPGSQL, 3, "Amazon Aurora for PostgreSQL", "PostgreSQL", 24, 22},
    {libkorInterface::ccPGSQL, 4, "Alibaba Cloud ApsaraDB RDS for PostgreSQL", "PostgreSQL", 9, 12},
    {libkorInterface::ccPGSQL, 5, "Tencent Cloud TencentDB for PostgreSQL", "PostgreSQL", 475, 477},
    {libkorInterface::ccPGSQL, 6, "Microsoft Azure Database for PostgreSQL", "PostgreSQL", 274, 275},
    {libkorInterface::ccPGSQL, 7, "Google Cloud SQL for PostgreSQL", "PostgreSQL", 213, 214},
    {libkorInterface::ccPGSQL, 8, "Huawei Cloud RDS for PostgreSQL", "PostgreSQL", 222, 224},
    {libkorInterface::ccPGSQL, 9, "Huawei Cloud GaussDB Centralized", "GaussDB", 222, 220},
    {libkorInterface::ccPGSQL, 10, "Huawei Cloud GaussDB Distributed", "GaussDB", 222, 220},
    {libkorInterface::ccPGSQL, 11, "Alibaba Cloud PolarDB for PostgreSQL", "PostgreSQL", 9, 12},
    {libkorInterface::ccPGSQL, 12, "Huawei Cloud GaussDB(DWS)", "GaussDB", 222, 220},
    {libkorInterface::ccPGSQL, 13, "openGauss", "openGauss", 353, 354},
    {libkorInterface::ccPGSQL, 14, "KingbaseES", "KingbaseES", 238, 239},
    {libkorInterface::ccPGSQL, 15, "Fujitsu Enterprise Postgres", "Fujitsu Enterprise Postgres", 206, 207},
    {libkorInterface::ccPGSQL, 16, "IvorySQL", "IvorySQL", 230, 231},
    {libkorInterface::ccPGSQL, 17, "HighGo Database", "HighGo Database", 217, 218},
    {libkorInterface::ccORA, 0, "Oracle", "Oracle", 360, 361},
    {libkorInterface::ccORA, 1, "Amazon RDS for Oracle", "Oracle", 24, 18},
    {libkorInterface::ccORA, 2, "Oracle Database Cloud Services", "Oracle", 358, 359},
    {libkorInterface::ccORA, 3, "OceanBase Enterprise Edition (Oracle Mode)", "OceanBase", 348, 349},
    {libkorInterface::ccORA, 4, "Alibaba Cloud ApsaraDB for OceanBase (Oracle Mode)", "OceanBase", 9, 11},
    {libkorInterface::ccSQLITE, -1, "SQLite", "SQLite", 449, 450},
    {libkorInterface::ccMSSQL, 0, "SQL Server", "SQL Server", 451, 452},
    {libkorInterface::ccMSSQL, 1, "Amazon RDS for SQL Server", "SQL Server", 24, 20},
    {libkorInterface::ccMSSQL, 2, "Microsoft Azure SQL Database", "SQL Server", 274, 277},
    {libkorInterface::ccMSSQL, 3, "Alibaba Cloud ApsaraDB RDS for SQL Server", "SQL Server", 9, 14},
    {libkorInterface::ccMSSQL, 4, "Tencent Cloud TencentDB for SQL Server", "SQL Server", 475, 479},
    {libkorInterface::ccMSSQL, 5, "Huawei Cloud RDS for SQL Server", "SQL Server", 222, 226},
    {libkorInterface::ccMSSQL, 6, "Google Cloud SQL for SQL Server", "SQL Server", 213, 216},
    {libkorInterface::ccMARIADB, 0, "MariaDB", "MariaDB", 266, 267},
    {libkorInterface::ccMARIADB, 1, "Amazon RDS for MariaDB", "MariaDB", 24, 16},
    {libkorInterface::ccMARIADB, 2, "Tencent Cloud TencentDB for MariaDB", "MariaDB", 475, 473},
    {libkorInterface::ccMARIADB, 3, "Microsoft Azure Database for MariaDB", "MariaDB", 274, 271},
    {libkorInterface::ccODBC, -1, "ODBC", "ODBC", 350, 351},
    {libkorInterface::ccMONGODB, 0, "MongoDB", "MongoDB", 322, 323},
    {libkorInterface::ccMONGODB, 1, "MongoDB Atlas", "MongoDB", 322, 323},
    {libkorInterface::ccMONGODB, 2, "Alibaba Cloud ApsaraDB for MongoDB", "MongoDB", 9, 8},
    {libkorInterface::ccMONGODB, 3, "Tencent Cloud TencentDB for MongoDB", "MongoDB", 475, 474},
    {libkorInterface::ccMONGODB, 4, "Huawei Cloud Document Database Service", "MongoDB", 222, 221},
    {libkorInterface::ccMONGODB, 5, "Amazon DocumentDB", "MongoDB", 24, 23},
    {libkorInterface::ccMONGODB, 6, "Azure Cosmos DB for MongoDB", "MongoDB", 274, 272},
    {libkorInterface::ccREDIS, 0, "Redis", "Redis", 413, 414},
    {libkorInterface::ccREDIS, 1, "Amazon ElastiCache for Redis", "Redis", 24, 25},
    {libkorInterface::ccREDIS, 2, "Google Memorystore (Redis)", "Redis", 213, 215},
    {libkorInterface::ccREDIS, 3, "Microsoft Azure Cache for Redis", "Redis", 274, 276},
    {libkorInterface::ccREDIS, 4, "Redis Enterprise Cloud", "Redis", 413, 414},
    {libkorInterface::ccREDIS, 5, "Alibaba Cloud ApsaraDB for Redis", "Redis", 9, 13},
    {libkorInterface::ccREDIS, 6, "Tencent Cloud TencentDB for Redis", "Redis", 475, 478},
    {libkorInterface::ccREDIS, 7, "Huawei Cloud Distributed Cache Service for Redis", "Redis", 222, 225},
    {libkorInterface::ccREDIS, 8, "Microsoft Garnet", "Garnet", 278, 279},
    {libkorInterface::ccSNOWFLAKE, -1, "Snowflake", "Snowflake", 447, 448},
    {libkorInterface::ccDAMENG, -1, "Dameng", "Dameng", 132, 133},
    {libkorInterface::ccConceptual, -1, "", "Conceptual", 282, 282},
    {libkorInterface::ccLogical, -1, "", "Logical", 298, 298},
    {libkorInterface::ccUnknown, -1, "", "N/A", -1, -1},
};

// The row of the type and provider; a provider the type does not list
// falls back to the type's provider 0. Nil for a type without rows.
inline const ServerProductRow *serverProductRow(libkorInterface::TCCConnType connType, std::int32_t serviceProvider)
{
    // Holds the provider 0 row met on the way, so that one pass serves both the exact match and
    // the fallback, wherever that row stands among its type's rows.
    const ServerProductRow *plain = nullptr;
    // The loop variable must stay a reference: its address is returned, and a copy would be gone
    // after the call.
    for (const ServerProductRow &row : ServerProductRows) {
        // Skips rather than stops, so the rows of one type need not stand together.
        if (row.connType != connType)
            continue;
        // An exact match or a row for every provider ends the search. ccPGSQL with 14 gives the
        // KingbaseES row; ccSQLITE with any number gives the SQLite row.
        if (row.serviceProvider == -1 || row.serviceProvider == serviceProvider)
            return &row;
        // Reached only when a provider other than 0 was asked for, since 0 would have returned
        // above. For ccMYSQL with 99 this keeps the plain MySQL row, whose serviceProvider is then
        // 0 and not the 99 requested.
        if (row.serviceProvider == 0)
            plain = &row;
    }
    // Callers must check for nil before reading the row. ccUnknown does not give nil: it has its
    // own "N/A" row.
    return plain;
}

} // namespace zabi
