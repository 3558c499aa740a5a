// Where each database system's model keeps what the object tree fills
// in from a connection's catalogue: the object types of its databases,
// schemas, tables, views, fields, keys, indexes and triggers, and the
// property numbers of their names, lists and facts. One row per system;
// the tree's code reads the row of the connection's system.
#pragma once

#include "KorInterface.h"

#include <cstdint>

namespace korlib::dbtree {

using namespace libkorInterface;

// Numbers the tree gives where the program's model of a system binds none.
inline constexpr std::int32_t HeldPrimaryKeyList = 200; // holds the one primary key; the key's handle is the bound number
inline constexpr std::int32_t HeldFieldList = 201;      // the fields of a view or materialized view
inline constexpr std::int32_t HeldTriggerList = 202;    // the triggers of a view
inline constexpr std::int32_t None = -1;

// Where one system keeps what the tree fills in, by object kind; None where
// the system's model has no such property.
struct Layout {
    TCCConnType connType;
    std::uint32_t catalog, schema, table, view, mview, field, primaryKey, index, indexField, foreignKey, check,
        trigger;
    std::int32_t serverChildren;
    // Catalog (database) and schema.
    std::int32_t catalogSchemas, catalogAllowConn;
    std::int32_t schemaTables, schemaViews, schemaMViews, schemaIndexes, schemaTriggers;
    // Table.
    std::int32_t tableDisplayName, tableFields, tablePrimaryKey, tableIndexes, tableForeignKeys, tableChecks,
        tableTriggers;
    // View and materialized view.
    std::int32_t viewDefinition, mviewDefinition;
    // Field.
    std::int32_t fieldType, fieldNullable, fieldDefault, fieldDefaultKind, fieldComment;
    // Index field: its order as text ("ASC", "DESC") and collation.
    std::int32_t indexFieldOrder, indexFieldCollation;
    std::int32_t checkExpression;
    // Trigger: the table it fires on, its time and event as text, its body.
    std::int32_t triggerTable, triggerTime, triggerEvent, triggerBody;
};

inline constexpr Layout PostgresLayout{
    ccPGSQL, Catalog_PGSQL, Schema_PGSQL, Table_PGSQL, View_PGSQL, MaterializedView_PGSQL, TableField_PGSQL,
    PrimaryKey_PGSQL, Index_PGSQL, IndexField_PGSQL, ForeignKey_PGSQL, Check_PGSQL, Trigger_PGSQL,
    /*serverChildren*/ 45,
    /*catalog*/ 3, 19,
    /*schema*/ 17, 18, 19, 24, 30,
    /*table*/ 3, 16, 17, 22, 18, 20, 23,
    /*view*/ 5, 8,
    /*field*/ 4, 13, 15, 14, 16,
    /*index field*/ 7, 3,
    /*check*/ 3,
    /*trigger*/ 10, 11, None, None,
};

inline constexpr Layout MySqlLayout{
    ccMYSQL, 0, Schema_MYSQL, Table_MYSQL, View_MYSQL, 0, TableField_MYSQL, PrimaryKey_MYSQL, Index_MYSQL,
    IndexField_MYSQL, ForeignKey_MYSQL, Check_MYSQL, Trigger_MYSQL,
    /*serverChildren*/ 42,
    /*catalog*/ None, None,
    /*schema*/ 15, 16, None, None, None,
    /*table*/ 2, 4, 10, 5, 6, 7, 8,
    /*view*/ 8, None,
    /*field*/ 3, 12, 14, 13, 17,
    /*index field*/ 4, None,
    /*check*/ 3,
    /*trigger*/ 5, 9, 7, 6,
};

inline constexpr Layout MariaDbLayout{
    ccMARIADB, 0, Schema_MARIADB, Table_MARIADB, View_MARIADB, 0, TableField_MARIADB, PrimaryKey_MARIADB,
    Index_MARIADB, IndexField_MARIADB, ForeignKey_MARIADB, Check_MARIADB, Trigger_MARIADB,
    /*serverChildren*/ 43,
    /*catalog*/ None, None,
    /*schema*/ 14, 15, None, None, None,
    /*table*/ 2, 4, 10, 5, 6, 7, 8,
    /*view*/ 8, None,
    /*field*/ 3, 12, 14, 13, 17,
    /*index field*/ 4, None,
    /*check*/ 3,
    /*trigger*/ 7, 4, 5, 11,
};

// An ODBC data source: its schemas right under the connection, each with
// tables and views whose fields, primary and foreign keys and comments the
// driver manager's catalogue calls tell; nothing of indexes, checks or
// triggers.
inline constexpr Layout OdbcLayout{
    ccODBC, 0, Schema_ODBC, Table_ODBC, View_ODBC, 0, TableField_ODBC, PrimaryKey_ODBC, 0, 0, ForeignKey_ODBC, 0, 0,
    /*serverChildren*/ 40,
    /*catalog*/ None, None,
    /*schema*/ 14, 15, None, None, None,
    /*table*/ 2, 3, 4, None, 5, None, None,
    /*view*/ None, None,
    /*field*/ 3, 8, 11, 10, 9,
    /*index field*/ None, None,
    /*check*/ None,
    /*trigger*/ None, None, None, None,
};
inline constexpr std::int32_t OdbcTableComment = 6;
inline constexpr std::int32_t OdbcFieldTypeName = 4;
inline constexpr std::int32_t OdbcViewComment = 3;
inline constexpr std::int32_t OdbcDefaultCatalog = 41; // of the connection
inline constexpr std::int32_t OdbcCatalogSchemas = 3;

// SQL Server: its databases under the connection, each with its schemas;
// the tables, views and triggers as the model's SQL Server classes number
// them. A field's nullability is the model's three-state value.
inline constexpr Layout SqlServerLayout{
    ccMSSQL, Catalog_MSSQL, Schema_MSSQL, Table_MSSQL, View_MSSQL, 0, TableField_MSSQL, PrimaryKey_MSSQL,
    Index_MSSQL, IndexField_MSSQL, ForeignKey_MSSQL, Check_MSSQL, Trigger_MSSQL,
    /*serverChildren*/ 51,
    /*catalog*/ 3, None,
    /*schema*/ 15, 16, None, 18, 19,
    /*table*/ 2, 4, 5, 6, 7, 9, 10,
    /*view*/ 5, None,
    /*field*/ 3, 6, 12, 13, 7,
    /*index field*/ None, None,
    /*check*/ None,
    /*trigger*/ None, None, None, 9,
};
inline constexpr std::int32_t SqlServerViewComment = 4;
inline constexpr std::int32_t SqlServerTableComment = 12;
inline constexpr std::int32_t SqlServerTriggerEnabled = 16;
inline constexpr std::int32_t SqlServerSchemaFunctions = 17;

// Snowflake: its databases under the connection, each with its schemas, as
// the ODBC driver lists them.
inline constexpr Layout SnowflakeLayout{
    ccSNOWFLAKE, Catalog_SNOWFLAKE, Schema_SNOWFLAKE, Table_SNOWFLAKE, View_SNOWFLAKE, 0, TableField_SNOWFLAKE,
    PrimaryKey_SNOWFLAKE, 0, 0, ForeignKey_SNOWFLAKE, 0, 0,
    /*serverChildren*/ 40,
    /*catalog*/ 3, None,
    /*schema*/ 13, 15, None, None, None,
    /*table*/ 2, 4, 5, None, 6, None, None,
    /*view*/ 4, None,
    /*field*/ 3, 6, 9, 8, 7,
    /*index field*/ None, None,
    /*check*/ None,
    /*trigger*/ None, None, None, None,
};

// Dameng: its schemas right under the connection, as the ODBC driver lists
// them.
inline constexpr Layout DamengLayout{
    ccDAMENG, 0, Schema_DAMENG, Table_DAMENG, View_DAMENG, 0, TableField_DAMENG, PrimaryKey_DAMENG, 0, 0,
    ForeignKey_DAMENG, 0, 0,
    /*serverChildren*/ 40,
    /*catalog*/ None, None,
    /*schema*/ 13, 14, None, None, None,
    /*table*/ 2, 4, 6, None, 7, None, None,
    /*view*/ 6, None,
    /*field*/ 3, 6, 8, 9, 7,
    /*index field*/ None, None,
    /*check*/ None,
    /*trigger*/ None, None, None, None,
};

// Where a system keeps the comments of its tables and views; None where
// the tree sets none.
struct CommentNumbers {
    std::int32_t table, view;
};
inline CommentNumbers commentNumbersOf(TCCConnType connType)
{
    switch (connType) {
    case ccODBC: return {OdbcTableComment, OdbcViewComment};
    case ccMSSQL: return {SqlServerTableComment, SqlServerViewComment};
    case ccSNOWFLAKE: return {9, 13};
    case ccDAMENG: return {15, 5};
    default: return {None, None};
    }
}

inline const Layout *layoutOf(TCCConnType connType)
{
    switch (connType) {
    case ccPGSQL: return &PostgresLayout;
    case ccMYSQL: return &MySqlLayout;
    case ccMARIADB: return &MariaDbLayout;
    case ccODBC: return &OdbcLayout;
    case ccMSSQL: return &SqlServerLayout;
    case ccSNOWFLAKE: return &SnowflakeLayout;
    case ccDAMENG: return &DamengLayout;
    default: return nullptr;
    }
}


} // namespace korlib::dbtree
