// The property numbers of each database system's schema object, one row
// per system. The core library numbers a schema's properties in its own way
// for each system; the schema class of a system hands its row to
// TCMSchema's constructor, which binds every number of it. Keeping the
// numbers side by side lets a reader compare two systems at a glance.
#pragma once

#include "CMBindingRows.h"

struct TSchemaBindings {
    // The core type of the schema the row belongs to.
    libkorInterface::TCMObjectType schemaType;
    // The bindings of the object and holder levels: name, old name, display
    // name, saved queries, their export profiles and their folders.
    struct Holder {
        qint32 name, oldName, displayName, queries, queriesExportProfiles, queriesVGroups;
    } holder;
    // The character set and the collation.
    struct Text {
        qint32 charset, collation;
    } text;
    // The child lists, in the order TCMSchema declares them: each kind of
    // object with its profiles and folders.
    struct Lists {
        qint32 aggregate, aggregationPipeline, aggregationPipelineExportProfile, aggregationPipelineVGroup, backup,
            backupProfile, backupVGroup, conversion, databaseLink, domain, event, eventVGroup, function,
            functionVGroup, gridFS, gridFSVGroup, index, indexVGroup, java, mapReduce, mapReduceVGroup,
            materializedView, materializedViewExportProfile, materializedViewVGroup, materializedViewLog,
            operator_, operatorClass, package, recycleBinObject, report, reportVGroup, schemaRole, schemaUser,
            sequence, synonym, table, tableProfile, tableDefaultProfile, tableImportProfile, tableExportProfile,
            tableSchemaAnalysisProfile, tableVGroup, droppedTable, trigger, triggerVGroup, type, view,
            viewExportProfile, viewSchemaAnalysisProfile, viewVGroup, xmlSchema;
    } lists;
    // What the system calls a schema is a database: the schema shows the
    // pictures and type text of a database.
    bool showsAsDatabase;
};

// The list columns: agg aggregates; app, apx, apg aggregation pipelines,
// their export profiles and folders; bak, bkp, bkg backups, their profiles
// and folders; cnv conversions; dbl database links; dom domains; evt, evg
// events and their folders; fun, fng functions and their folders; gfs, gfg
// GridFS buckets and their folders; idx, ixg indexes and their folders; jav
// Java objects; mr, mrg map-reduces and their folders; mv, mvx, mvg, mvl
// materialized views, their export profiles, folders and logs; op, opc
// operators and operator classes; pkg packages; rb the recycle bin; rep, rpg
// reports and their folders; rol, usr the schema's roles and users; seq
// sequences; syn synonyms; tab, tbp, tbd, tbi, tbx, tba, tbg tables, their
// profiles, default profiles, import, export and schema-analysis profiles
// and folders; drp dropped tables; trg, tgg triggers and their folders; typ
// types; vw, vwx, vwa, vwg views, their export and schema-analysis profiles
// and folders; xml XML schemas.
// clang-format off
inline constexpr TSchemaBindings SchemaBindingsTable[] = {
//  schema                                 nam old dsp qry qex qvg   chs col   agg app apx apg bak bkp bkg cnv dbl dom evt evg fun fng gfs gfg idx ixg jav mr  mrg mv  mvx mvg mvl op  opc pkg rb  rep rpg rol usr seq syn tab tbp tbd tbi tbx tba tbg drp trg tgg typ vw  vwx vwa vwg xml  database
    {libkorInterface::Schema_MARIADB,    { 0,  1,  2,  3,  9,  6}, {12, 13}, {no, no, no, no,  4, 22,  7, no, no, no, 17, 26, 16, 25, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no,  5,  8, no, no, 18, no, 14, 10, 11, 19, 20, no, 23, no, no, no, no, 15, 21, no, 24, no}, true },
    {libkorInterface::Schema_MONGODB,    { 0,  1,  2,  3,  9,  6}, {no, no}, {no, 22, 23, 34, no, no, no, no, no, no, no, no, 17, 31, 20, 35, 15, 32, no, 21, 33, no, no, no, no, no, no, no, no, no, no, 19, 18, no, no, 14, 10, 11, 24, 25, 26, 29, no, no, no, no, 16, 27, 28, 30, no}, true },
    {libkorInterface::Schema_MYSQL,      { 0,  1,  2,  3,  9,  6}, {12, 13}, {no, no, no, no,  4, 22,  7, no, no, no, 18, 26, 17, 25, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no,  5,  8, no, no, 14, no, 15, 10, 11, 19, 20, no, 23, no, no, no, no, 16, 21, no, 24, no}, true },
    {libkorInterface::Schema_ODBC,       { 0,  1,  2, no, no, no}, {no, no}, {no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, 14, no, no, no, no, no, no, no, no, no, no, 15, no, no, no, no}, false},
    {libkorInterface::Schema_ORA,        { 0,  1,  2,  3,  9,  6}, {no, no}, {no, no, no, no, no, no, no, no, 16, no, no, no, 15, 34, no, no, 17, 35, 18, no, no, 19, 31, 37, 20, no, no, 21, 27,  5,  8, no, no, 22, 23, 13, 10, 11, 28, 29, no, 32, no, 24, 36, 25, 14, 30, no, 33, 26}, false},
    {libkorInterface::Schema_PGSQL,      { 0,  1,  2,  3,  9,  6}, {43, 44}, {21, no, no, no,  4, 36,  7, 22, no, 23, no, no, 20, 40, no, no, 24, 41, no, no, no, 19, 35, 39, no, 25, 26, 27, no,  5,  8, no, no, 28, 29, 17, 10, 11, 32, 33, no, 37, no, 30, 42, 31, 18, 34, no, 38, no}, false},
    {libkorInterface::Schema_REDIS,      { 0,  1,  2,  3,  9,  6}, {no, no}, {no, no, no, no,  4, 17,  7, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, no, 16, 10, 11, no, no, no, 18, no, no, no, no, no, no, no, no, no}, true },
    {libkorInterface::Schema_SNOWFLAKE,  { 0,  1,  2,  3,  9,  6}, {no, no}, {no, no, no, no,  4, 23,  7, no, no, no, no, no, 18, 27, no, no, no, no, no, no, no, 14, no, 26, no, no, no, no, no, no, no, no, no, 16, no, 13, 10, 11, 19, 20, no, 24, 17, no, no, no, 15, no, no, 25, no}, false},
    {libkorInterface::Schema_DAMENG,     { 0,  1,  2,  3,  9,  6}, {no, no}, {no, no, no, no,  4, 26,  7, no, no, no, no, no, 15, 27, no, no, 16, 28, no, no, no, 17, 25, 31, 18, no, no, 19, no, no, no, no, no, 20, no, 13, 10, 11, 22, 23, no, 29, no, 21, 32, no, 14, 24, no, 30, no}, false},
    {libkorInterface::Schema_SQLITE,     { 0,  1,  2,  3,  9,  6}, {no, no}, {no, no, no, no,  4, 22,  7, no, no, no, no, no, no, no, no, no, 17, 25, no, no, no, no, no, no, no, no, no, no, no,  5,  8, no, no, no, no, 15, 10, 11, 19, 20, no, 23, no, 18, 26, no, 16, 21, no, 24, no}, true },
    {libkorInterface::Schema_MSSQL,      { 0,  1,  2,  3,  9,  6}, {no, no}, {no, no, no, no, no, no, no, no, no, no, no, no, 17, 26, no, no, 18, 27, no, no, no, no, no, no, no, no, no, no, no,  5,  8, no, no, no, 20, 15, 10, 11, 21, 22, no, 24, no, 19, 28, no, 16, 23, no, 25, no}, false},
};
// clang-format on

// The row of a schema type, chosen while compiling: a type without a row
// does not compile.
consteval const TSchemaBindings &SchemaBindingsOf(libkorInterface::TCMObjectType schemaType)
{
    return BindingsRowOf(SchemaBindingsTable, &TSchemaBindings::schemaType, schemaType);
}
