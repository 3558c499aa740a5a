// What a connection's catalogue lists, as the drivers report it: the
// schemas of a connection and, for one schema, its tables and views with
// their fields, indexes, foreign keys and triggers. Plain values, filled
// by a driver and read by the code that builds the object tree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korlib::drivers {

struct SchemaInfo {
    std::string name;
    std::string file; // SQLite: the database file; empty for an in-memory or temporary one
};

enum class GeneratedKind { None, Virtual, Stored };

struct FieldInfo {
    std::string name;
    std::string declaredType;
    bool notNull = false;
    std::optional<std::string> defaultValue; // the default's SQL text
    int primaryKeyPosition = 0;              // 1-based place in the primary key; 0 when not in it
    GeneratedKind generated = GeneratedKind::None;
    bool hidden = false; // a hidden column of a virtual table
    std::string comment;
};

struct IndexColumn {
    std::string name; // empty for an expression
    bool descending = false;
    std::string collation;
};

enum class IndexOrigin { Created, UniqueConstraint, PrimaryKey };

struct IndexInfo {
    std::string name;
    bool unique = false;
    bool partial = false;
    IndexOrigin origin = IndexOrigin::Created;
    std::vector<IndexColumn> columns;
    std::string sql; // empty for the indexes a constraint makes
};

struct ForeignKeyInfo {
    int id = 0;
    std::string referencedTable;
    std::vector<std::string> columns;
    std::vector<std::string> referencedColumns; // empty names mean the referenced primary key
    std::string onUpdate;
    std::string onDelete;
    std::string match;
    std::string name;             // empty where the system does not name them
    std::string referencedSchema; // empty for the table's own schema
};

struct CheckInfo {
    std::string name;
    std::string expression;
    std::string comment;
    bool noInherit = false; // PostgreSQL: not passed on to inheriting tables
};

struct TriggerInfo {
    std::string name;
    std::string table; // the table or view it fires on
    std::string sql;
    // What the system's catalogue adds to the statement (PostgreSQL).
    std::uint32_t oid = 0;
    std::string comment;
    std::string arguments; // the function's arguments as written
    bool constraint = false;
    bool deferrable = false;
    bool enabled = true;
    std::vector<std::string> updateColumns; // UPDATE OF these columns
};

// The statement's facts alone, for the systems whose catalogue adds none.
inline CheckInfo checkInfo(std::string name, std::string expression)
{
    CheckInfo check;
    check.name = std::move(name);
    check.expression = std::move(expression);
    return check;
}
inline TriggerInfo triggerInfo(std::string name, std::string table, std::string sql)
{
    TriggerInfo trigger;
    trigger.name = std::move(name);
    trigger.table = std::move(table);
    trigger.sql = std::move(sql);
    return trigger;
}

// PostgreSQL: one element of an exclusion constraint, a column or
// expression with the operator no two rows may both satisfy.
struct ExcludeElementInfo {
    std::string name;
    std::string op;
};

struct ExcludeInfo {
    std::string name;
    std::string comment;
    std::string method; // the index's access method ("gist" ...)
    std::string predicate;
    bool deferrable = false, deferred = false;
    std::vector<ExcludeElementInfo> elements;
};

// PostgreSQL: a rewrite rule of a table or view.
struct RuleInfo {
    std::string name;
    std::uint32_t oid = 0;
    std::string event; // SELECT, UPDATE, INSERT or DELETE
    bool doInstead = false;
    bool enabled = true;
    std::string condition, command, comment;
};

// SQL Server: a table's identity, times ("yyyy-mm-dd hh:mm:ss") and the
// rows and bytes its partitions hold; all empty when the server would not
// tell (the space figures need leave to see the database's state).
struct SqlServerTableFacts {
    std::int64_t objectId = 0;
    std::string createTime, modifyTime;
    std::int64_t rows = 0, totalSpace = 0, dataSpace = 0, indexSpace = 0, unusedSpace = 0;
};

// Snowflake: what SHOW TABLES tells of a table; all empty when the server
// would not tell. Its duration is the model's (1 permanent, 2 transient,
// 3 temporary), -1 when not known, which the model shows as no duration.
struct SnowflakeTableFacts {
    std::int32_t duration = -1;
    std::string clusterBy, createdOn, owner, retentionTime, ownerRoleType;
    std::uint64_t rows = 0, bytes = 0;
    bool automaticClustering = false, changeTracking = false, schemaEvolution = false;
    bool searchOptimization = false;
    std::uint64_t searchOptimizationProgress = 0, searchOptimizationBytes = 0; // percent, bytes
};

// MySQL and MariaDB: a table's status as information_schema reports it.
struct MySqlTableStatus {
    std::string engine, rowFormat, collation, comment, createOptions;
    std::string createTime, updateTime, checkTime; // "yyyy-mm-dd hh:nn:ss", empty when unknown
    std::uint64_t autoIncrement = 0, rows = 0, dataLength = 0, indexLength = 0, maxDataLength = 0, dataFree = 0;
    std::string partitionBy, partitionByExpr, subPartitionBy, subPartitionByExpr;
    std::vector<std::string> partitions; // in partition order
    std::uint32_t subPartitions = 0;     // per partition
};

// PostgreSQL: what the system catalogue says of a table.
struct PostgresTableFacts {
    enum Kind { Normal, Foreign, Partitioned };
    Kind kind = Normal;
    std::uint32_t oid = 0;
    std::string owner, tablespace, acl, comment;
    std::int64_t rows = 0;       // the planner's estimate; 0 before the first analysis
    std::int32_t fillFactor = 0; // 0 when not set
    bool unlogged = false;
    bool system = false;
    std::vector<std::string> inherits; // parents by inheritance, in order (not the table a partition belongs to)
    bool isPartition = false;
    std::string partitionOfSchema, partitionOfTable;
    // The partition's bound: the listed values, or the range's two ends.
    std::vector<std::string> listValues, rangeFrom, rangeTo;
    int strategy = 0;                    // 0 none, 1 list, 2 range, 3 hash
    std::vector<std::string> partitionKeys; // columns or expressions
    std::vector<std::string> partitions;    // the partitions' names, qualified when in another schema
    std::string foreignServer;
    std::vector<std::string> foreignOptions; // "name=value"
};

struct TableInfo {
    std::string name;
    std::string sql;
    bool withoutRowid = false;
    bool strict = false;
    bool virtualTable = false;
    bool system = false; // kept by the database itself (sqlite_…)
    std::vector<FieldInfo> fields;
    std::vector<IndexInfo> indexes;
    std::vector<ForeignKeyInfo> foreignKeys;
    std::vector<TriggerInfo> triggers;
    std::vector<CheckInfo> checks;
    std::vector<ExcludeInfo> excludes;
    std::vector<RuleInfo> rules;
    std::int32_t rootPage = 0; // SQLite: the first page of the table's b-tree; 0 for a virtual table
    std::string comment;       // ODBC: the remarks the driver gives
    MySqlTableStatus mysql;
    PostgresTableFacts postgres;
    SqlServerTableFacts sqlServer;
    SnowflakeTableFacts snowflake;
};

// SQL Server: a view's identity, times ("yyyy-mm-dd hh:mm:ss") and the
// flags of its module, indexes and replication; all empty when the server
// would not tell.
struct SqlServerViewFacts {
    std::int64_t objectId = 0;
    std::string createTime, modifyTime;
    bool system = false, encrypted = false, schemaBound = false, quotedIdentifier = false, ansiNulls = false,
         hasIndex = false, indexable = false, replicated = false, replicationFilter = false, viewMetadata = false,
         withCheckOption = false;
};

// Snowflake: what SHOW VIEWS tells of a view beyond its owner and comment.
struct SnowflakeViewFacts {
    bool secure = false, recursive = false, changeTracking = false;
    std::string createdOn, ownerRoleType;
};

// What a server's catalogue says of a view beyond its statement; empty
// where the system has no such thing.
struct ViewFacts {
    std::uint32_t oid = 0;
    std::string owner, comment, acl, tablespace, fillFactor;
    std::string algorithm, security, definer, checkOption; // MySQL and MariaDB
    bool updatable = false;
    // MySQL and MariaDB: the rows counted while listing, and when (local
    // "yyyy-mm-dd hh:mm:ss"); no count when it did not finish in time.
    std::optional<std::uint64_t> rows;
    std::string rowsCounted;
    bool populated = true; // a materialized view holds rows
    bool system = false;
    SqlServerViewFacts sqlServer;
    SnowflakeViewFacts snowflake;
};

struct ViewInfo {
    std::string name;
    std::string sql;
    std::vector<FieldInfo> fields;
    std::vector<TriggerInfo> triggers;
    bool materialized = false; // its rows are stored and refreshed on demand
    ViewFacts facts;
    std::vector<RuleInfo> rules;
};

// A stored procedure or function, with its statement.
struct RoutineInfo {
    std::string name;
    bool procedure = false; // else a function
    std::string sql;
};

struct SchemaContents {
    std::vector<TableInfo> tables; // in name order
    std::vector<ViewInfo> views;   // in name order
    std::vector<RoutineInfo> routines; // in name order, where the driver lists them
};

} // namespace korlib::drivers
