// The property numbers of each database system's database object, one row
// per system that has databases between the connection and its schemas.
// The core library numbers a database's properties in its own way for each
// system; the database class of a system hands its row to TCMCatalog's
// constructor, which binds every number of it.
#pragma once

#include "CMBindingRows.h"

struct TCatalogBindings {
    // The core type of the database the row belongs to.
    libkorInterface::TCMObjectType catalogType;
    // The bindings of the object and holder levels: name, old name, display
    // name, children, saved queries, their folders and their export
    // profiles.
    struct Holder {
        qint32 name, oldName, displayName, children, queries, queriesVGroups, queriesExportProfiles;
    } holder;
    // The database-wide lists, in the order TCMCatalog declares them.
    struct Lists {
        qint32 applicationRoles, assemblies, cast, databaseRoles, databaseUsers, foreignServers, languages,
            partitionFunctions, partitionSchemes, sqlServerBackups, sqlServerBackupVirtualGroups,
            sqlServerBackupProfiles, databaseTriggers;
    } lists;
};

// The list columns: application roles, assemblies, casts, database roles and
// users, foreign servers, languages, partition functions and schemes, SQL
// Server backups with their folders and profiles, database triggers.
// clang-format off
inline constexpr TCatalogBindings CatalogBindingsTable[] = {
//   database                            nam old dsp chl qry qvg qex   apr asm cst drl dus fsv lng pfn psc bak bkg bkp trg
    {libkorInterface::Catalog_PGSQL,     { 0,  1,  2,  3,  4,  5,  6}, {no, no, 23, no, no, 24, 25, no, no, no, no, no, no}},
    {libkorInterface::Catalog_MSSQL,     { 0,  1,  2,  3,  4,  5,  6}, {47, 48, no, 57, 56, no, no, 50, 51, 58, 60, 59, 49}},
    {libkorInterface::Catalog_SNOWFLAKE, { 0,  1,  2,  3,  4,  5,  6}, {no, no, no,  7, no, no, no, no, no, no, no, no, no}},
    {libkorInterface::Catalog_ODBC,      { 0,  1,  2,  3, no, no, no}, {no, no, no, no, no, no, no, no, no, no, no, no, no}},
};
// clang-format on

// The row of a database type, chosen while compiling: a type without a row
// does not compile.
consteval const TCatalogBindings &CatalogBindingsOf(libkorInterface::TCMObjectType catalogType)
{
    return BindingsRowOf(CatalogBindingsTable, &TCatalogBindings::catalogType, catalogType);
}
