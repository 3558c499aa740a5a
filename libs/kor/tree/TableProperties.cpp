#include "TableProperties.h"

#include "TreeObjects.h"

#include <algorithm>
#include <cstdint>

namespace korlib::dbtree {

using namespace libkorInterface;

namespace {

using K = PropertyKind;

// Where MySQL and MariaDB keep one table's status; the twins differ in a
// few numbers.
struct MySqlNumbers {
    std::int32_t rowFormat, checkTime, createOptions, createTime, dataLength, dataFree, indexLength, maxDataLength,
        rows, updateTime, partitionBy, partitionByExpr, partitions, subPartitionBy, subPartitionByExpr,
        subPartitions, rowsLastUpdate;
};
constexpr std::int32_t Engine = 11, AutoIncrement = 12, Collation = 16, Comment = 17;
constexpr MySqlNumbers MySql{30, 37, 38, 39, 40, 41, 42, 43, 45, 47, 49, 50, 51, 53, 54, 55, 59};
constexpr MySqlNumbers MariaDb{32, 40, 41, 42, 43, 44, 45, 46, 47, 48, 50, 51, 52, 54, 55, 56, 60};

// PostgreSQL's numbers.
namespace pg {
enum : std::int32_t {
    Kind = 2, Comment = 9, OID = 5, IsSystem = 6, HasOIDs = 7, Owner = 8, Rows = 10, Inherits = 11,
    FillFactor = 12, IsUnlogged = 13, Tablespace = 14, Cluster = 15, ForeignServer = 25, ForeignOptions = 26,
    ForeignOptionDisplay = 27, IsInheritTables = 28, IsPartition = 29, Strategy = 30, PartitionOfSchema = 31,
    PartitionOfTable = 32, ListValues = 35, RangeFrom = 36, RangeTo = 37, ACL = 40, Orientation = 41,
    StorageType = 42, DistributedType = 45, DistributedFields = 47, DistributedSlices = 48, ColVersion = 49,
    Charset = 50, TableCollation = 51,
};
}

// SQL Server's numbers.
namespace mssql {
enum : std::int32_t {
    CreateTime = 14, ModifyTime = 15, ObjectID = 16, Rows = 17, DataLength = 22, IndexLength = 23,
    TotalSpace = 27, UnusedSpace = 28, Comment = 12,
};
}

// Snowflake's numbers.
namespace snowflake {
enum : std::int32_t {
    Comment = 9, Duration = 11, SchemaEvolution = 12, ChangeTracking = 15, ClusterBy = 17, CreatedOn = 18, Rows = 19,
    Bytes = 20, Owner = 21, RetentionTime = 22, AutomaticClustering = 23, OwnerRoleType = 24,
    SearchOptimization = 25, SearchOptimizationProgress = 26, SearchOptimizationBytes = 27, IsDropped = 35,
    DroppedOn = 36,
};
}

// Dameng's numbers.
namespace dameng {
enum : std::int32_t {
    Owner = 12, Comment = 15, Tablespace = 16, Rows = 23, Blocks = 24, HasTableLock = 35, LastAnalyzeTime = 37,
    IsPartitioned = 38, HasRowMovement = 42,
};
}

void add(std::vector<PropertyDefinition> &properties, std::initializer_list<std::int32_t> numbers, K kind)
{
    for (std::int32_t number : numbers)
        properties.push_back({number, kind});
}

std::string joined(const std::vector<std::string> &items, const char *separator)
{
    std::string text;
    for (const std::string &item : items)
        text += (text.empty() ? "" : separator) + item;
    return text;
}

} // namespace

std::int32_t partitionListOf(TCCConnType connType)
{
    return connType == ccPGSQL ? PostgresTablePartitions : MySqlTablePartitions;
}

std::uint32_t partitionTypeOf(TCCConnType connType)
{
    switch (connType) {
    case ccMYSQL: return TablePartition_MYSQL;
    case ccMARIADB: return TablePartition_MARIADB;
    case ccPGSQL: return Partition_PGSQL;
    default: return 0;
    }
}

void addTableProperties(TCCConnType connType, std::vector<PropertyDefinition> &properties)
{
    if (connType == ccMYSQL || connType == ccMARIADB) {
        const MySqlNumbers &n = connType == ccMYSQL ? MySql : MariaDb;
        add(properties, {MySqlTablePartitions}, K::ObjectList);
        add(properties, {Collation, n.rowFormat, n.checkTime, n.createOptions, n.createTime, n.updateTime,
                         n.partitionBy, n.partitionByExpr, n.subPartitionBy, n.subPartitionByExpr, n.rowsLastUpdate},
            K::Text);
        add(properties, {AutoIncrement, n.dataLength, n.dataFree, n.indexLength, n.maxDataLength, n.rows}, K::UInt64);
        add(properties, {n.partitions, n.subPartitions}, K::UInt32);
    } else if (connType == ccPGSQL) {
        using namespace pg;
        add(properties, {OID, Rows}, K::Int64);
        add(properties, {IsSystem, HasOIDs, IsUnlogged, IsInheritTables, IsPartition}, K::Bool);
        add(properties, {Owner, Tablespace, Cluster, ForeignServer, ForeignOptionDisplay, PartitionOfSchema,
                         PartitionOfTable, ACL, Orientation, StorageType, ColVersion, Charset, TableCollation},
            K::Text);
        add(properties, {FillFactor, Strategy, DistributedType}, K::Int32);
        add(properties, {Inherits, ListValues, RangeFrom, RangeTo, DistributedFields}, K::TextList);
        add(properties, {ForeignOptions, PostgresTablePartitionKeys, PostgresTablePartitions, DistributedSlices},
            K::ObjectList);
    } else if (connType == ccMSSQL) {
        using namespace mssql;
        add(properties, {CreateTime, ModifyTime}, K::Text);
        add(properties, {ObjectID, DataLength, IndexLength, TotalSpace, UnusedSpace}, K::Int64);
        add(properties, {Rows}, K::Int32);
    } else if (connType == ccSNOWFLAKE) {
        using namespace snowflake;
        add(properties, {Duration}, K::Int32);
        add(properties, {ClusterBy, CreatedOn, Owner, RetentionTime, OwnerRoleType, DroppedOn}, K::Text);
        add(properties, {Rows, Bytes, SearchOptimizationProgress, SearchOptimizationBytes}, K::UInt64);
        add(properties, {SchemaEvolution, ChangeTracking, AutomaticClustering, SearchOptimization, IsDropped},
            K::Bool);
    } else if (connType == ccDAMENG) {
        using namespace dameng;
        add(properties, {Owner, Tablespace, LastAnalyzeTime}, K::Text);
        add(properties, {Rows, Blocks}, K::Int64);
        add(properties, {HasTableLock, IsPartitioned, HasRowMovement}, K::Bool);
    }
}

std::vector<InfoRow> tableInfoRows(TCCConnType connType)
{
    if (connType == ccMYSQL || connType == ccMARIADB) {
        const MySqlNumbers &n = connType == ccMYSQL ? MySql : MariaDb;
        return {{"Rows", n.rows, -1, InfoInt64},
                {"Engine", Engine, -1, InfoText},
                {"Auto Increment", AutoIncrement, -1, InfoInt64},
                {"Row Format", n.rowFormat, -1, InfoText},
                {"Modified Date", n.updateTime, -1, InfoText},
                {"Create Date", n.createTime, -1, InfoText},
                {"Check Time", n.checkTime, -1, InfoText},
                {"Index Length", n.indexLength, -1, InfoInt64},
                {"Data Length", n.dataLength, -1, InfoInt64},
                {"Max Data Length", n.maxDataLength, -1, InfoInt64},
                {"Data Free", n.dataFree, -1, InfoInt64},
                {"Collation", Collation, -1, InfoText},
                {"Create Options", n.createOptions, -1, InfoText},
                {"Comment", Comment, -1, InfoText}};
    }
    if (connType == ccPGSQL) {
        using namespace pg;
        return {{"OID", OID, -1, InfoInt64},
                {"Owner", Owner, -1, InfoText},
                {"Rows", Rows, -1, InfoInt64},
                {"Type", Kind, -1, InfoText},
                {"Foreign Server", ForeignServer, -1, InfoText},
                {"Foreign Table Options", ForeignOptionDisplay, -1, InfoText},
                {"Orientation", Orientation, -1, InfoText},
                {"Storage Type", StorageType, -1, InfoText},
                {"Column Version", ColVersion, -1, InfoText},
                {"Charset", Charset, -1, InfoText},
                {"Collation", TableCollation, -1, InfoText},
                {"Distribution", DistributedType, -1, InfoText},
                {"Partition Of", PartitionOfTable, -1, InfoText},
                {"Tablespace", Tablespace, -1, InfoText},
                {"Inherits From", Inherits, -1, InfoText},
                {"Has OIDs", HasOIDs, -1, InfoBool},
                {"Fill Factor", FillFactor, -1, InfoInt32},
                {"ACL", ACL, -1, InfoText},
                {"Comment", pg::Comment, -1, InfoText}};
    }
    if (connType == ccMSSQL) {
        using namespace mssql;
        return {{"Object ID", ObjectID, -1, InfoInt64},
                {"Rows", Rows, -1, InfoInt32},
                {"Create Date", CreateTime, -1, InfoText},
                {"Modified Date", ModifyTime, -1, InfoText},
                {"Reserved Space", TotalSpace, -1, InfoInt64},
                {"Data Space", DataLength, -1, InfoInt64},
                {"Index Space", IndexLength, -1, InfoInt64},
                {"Unused Space", UnusedSpace, -1, InfoInt64},
                {"Comment", mssql::Comment, -1, InfoText}};
    }
    if (connType == ccSNOWFLAKE) {
        // The tree lists the live tables only: the line of the time a
        // table was dropped comes last.
        using namespace snowflake;
        return {{"Duration", Duration, -1, InfoInt32},
                {"Rows", Rows, -1, InfoInt64},
                {"Bytes", Bytes, -1, InfoInt64},
                {"Retention Time", RetentionTime, -1, InfoText},
                {"Comment", snowflake::Comment, -1, InfoText},
                {"Created On", CreatedOn, -1, InfoText},
                {"Owner", Owner, -1, InfoText},
                {"Owner Role Type", OwnerRoleType, -1, InfoText},
                {"Cluster By", ClusterBy, -1, InfoText},
                {"Automatic Clustering", AutomaticClustering, -1, InfoBool},
                {"Change Tracking", ChangeTracking, -1, InfoBool},
                {"Schema Evolution", SchemaEvolution, -1, InfoBool},
                {"Search Optimization", SearchOptimization, -1, InfoBool},
                {"Search Optimization Progress", SearchOptimizationProgress, -1, InfoInt64},
                {"Search Optimization Bytes", SearchOptimizationBytes, -1, InfoInt64},
                {"Dropped On", DroppedOn, -1, InfoText}};
    }
    if (connType == ccDAMENG) {
        using namespace dameng;
        return {{"Owner", Owner, -1, InfoText},
                {"Tablespace", Tablespace, -1, InfoText},
                {"Partitioned", IsPartitioned, -1, InfoBool},
                {"Rows", Rows, -1, InfoInt64},
                {"Blocks", Blocks, -1, InfoInt64},
                {"Last Analyzed", LastAnalyzeTime, -1, InfoText},
                {"Comment", dameng::Comment, -1, InfoText}};
    }
    return {};
}

TCMTableType_PGSQL postgresTableType(const drivers::PostgresTableFacts &facts)
{
    switch (facts.kind) {
    case drivers::PostgresTableFacts::Partitioned: return TableTypePartitionedTable_PGSQL;
    case drivers::PostgresTableFacts::Foreign: return TableTypeForeignTable_PGSQL;
    default: return TableTypeNormalTable_PGSQL;
    }
}

void fillTableProperties(KorObject &table, const drivers::TableInfo &info, TCCConnType connType)
{
    if (connType == ccMYSQL || connType == ccMARIADB) {
        const MySqlNumbers &n = connType == ccMYSQL ? MySql : MariaDb;
        const drivers::MySqlTableStatus &s = info.mysql;
        setText(table, Engine, s.engine);
        setText(table, n.rowFormat, s.rowFormat);
        setText(table, Collation, s.collation);
        setText(table, Comment, s.comment);
        setText(table, n.createOptions, s.createOptions);
        setText(table, n.createTime, s.createTime);
        setText(table, n.updateTime, s.updateTime);
        setText(table, n.checkTime, s.checkTime);
        setUInt64(table, AutoIncrement, s.autoIncrement);
        setUInt64(table, n.rows, s.rows);
        setUInt64(table, n.dataLength, s.dataLength);
        setUInt64(table, n.indexLength, s.indexLength);
        setUInt64(table, n.maxDataLength, s.maxDataLength);
        setUInt64(table, n.dataFree, s.dataFree);
        setText(table, n.partitionBy, s.partitionBy);
        setText(table, n.partitionByExpr, s.partitionByExpr);
        setText(table, n.subPartitionBy, s.subPartitionBy);
        setText(table, n.subPartitionByExpr, s.subPartitionByExpr);
        setUInt(table, n.partitions, std::uint32_t(s.partitions.size()));
        setUInt(table, n.subPartitions, s.subPartitions);
    } else if (connType == ccPGSQL) {
        using namespace pg;
        const drivers::PostgresTableFacts &f = info.postgres;
        setInt(table, Kind, postgresTableType(f));
        setInt64(table, OID, f.oid);
        setBool(table, IsSystem, f.system);
        setText(table, Owner, f.owner);
        setText(table, pg::Comment, f.comment);
        setInt64(table, Rows, f.rows);
        setInt(table, FillFactor, f.fillFactor);
        setBool(table, IsUnlogged, f.unlogged);
        setText(table, Tablespace, f.tablespace);
        setText(table, ACL, f.acl);
        setTexts(table, Inherits, f.inherits);
        setBool(table, IsInheritTables, !f.inherits.empty());
        setBool(table, IsPartition, f.isPartition);
        setText(table, PartitionOfSchema, f.partitionOfSchema);
        setText(table, PartitionOfTable, f.partitionOfTable);
        setTexts(table, ListValues, f.listValues);
        setTexts(table, RangeFrom, f.rangeFrom);
        setTexts(table, RangeTo, f.rangeTo);
        setInt(table, Strategy, f.strategy);
        setText(table, ForeignServer, f.foreignServer);
        setText(table, ForeignOptionDisplay, joined(f.foreignOptions, ", "));
    } else if (connType == ccMSSQL) {
        using namespace mssql;
        const drivers::SqlServerTableFacts &f = info.sqlServer;
        setInt64(table, ObjectID, f.objectId);
        setText(table, CreateTime, f.createTime);
        setText(table, ModifyTime, f.modifyTime);
        setInt(table, Rows, std::int32_t(std::min<std::int64_t>(f.rows, INT32_MAX))); // the model keeps an Integer
        setInt64(table, TotalSpace, f.totalSpace);
        setInt64(table, DataLength, f.dataSpace);
        setInt64(table, IndexLength, f.indexSpace);
        setInt64(table, UnusedSpace, f.unusedSpace);
    } else if (connType == ccSNOWFLAKE) {
        using namespace snowflake;
        const drivers::SnowflakeTableFacts &f = info.snowflake;
        setInt(table, Duration, f.duration);
        setText(table, ClusterBy, f.clusterBy);
        setText(table, CreatedOn, f.createdOn);
        setText(table, Owner, f.owner);
        setText(table, RetentionTime, f.retentionTime);
        setText(table, OwnerRoleType, f.ownerRoleType);
        setUInt64(table, Rows, f.rows);
        setUInt64(table, Bytes, f.bytes);
        setUInt64(table, SearchOptimizationProgress, f.searchOptimizationProgress);
        setUInt64(table, SearchOptimizationBytes, f.searchOptimizationBytes);
        setBool(table, SchemaEvolution, f.schemaEvolution);
        setBool(table, ChangeTracking, f.changeTracking);
        setBool(table, AutomaticClustering, f.automaticClustering);
        setBool(table, SearchOptimization, f.searchOptimization);
    }
}

std::vector<std::string> partitionNames(const drivers::TableInfo &info, TCCConnType connType)
{
    if (connType == ccMYSQL || connType == ccMARIADB)
        return info.mysql.partitions;
    if (connType == ccPGSQL)
        return info.postgres.partitions;
    return {};
}

} // namespace korlib::dbtree
