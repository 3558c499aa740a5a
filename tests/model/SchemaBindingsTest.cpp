// The binding numbers of each system's schema: a few systems' rows against
// the numbers the core library gives their schema properties, and each
// system's schema shown as a schema or a database by its row.
#include "BindingRowsCheck.h"
#include "CMSchema.h"
#include "CMSchemaBindings.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace libkorInterface;

// A row's numbers in the order of the binding list below.
std::vector<qint32> SchemaNumbers(const TSchemaBindings &row)
{
    // The vector carries no names, so a number is matched to its binding by position alone. A
    // field added to the row needs an entry here and a line at the same place in the binding list;
    // if only one side changes, every later number is compared with the wrong name.
    const TSchemaBindings::Holder &h = row.holder;
    const TSchemaBindings::Lists &l = row.lists;
    // For PostgreSQL the vector starts 0, 1, 2, 3, 9, 6, 43, 44: the holder's six numbers, then
    // charset and collation, then the lists. The queries' export profiles come before their
    // groups, so the numbers do not rise steadily. The underscore in operator_ is there because
    // operator is a C++ keyword.
    return {h.name, h.oldName, h.displayName, h.queries, h.queriesExportProfiles, h.queriesVGroups,
            row.text.charset, row.text.collation, l.aggregate, l.aggregationPipeline,
            l.aggregationPipelineExportProfile, l.aggregationPipelineVGroup, l.backup, l.backupProfile,
            l.backupVGroup, l.conversion, l.databaseLink, l.domain, l.event, l.eventVGroup, l.function,
            l.functionVGroup, l.gridFS, l.gridFSVGroup, l.index, l.indexVGroup, l.java, l.mapReduce,
            l.mapReduceVGroup, l.materializedView, l.materializedViewExportProfile, l.materializedViewVGroup,
            l.materializedViewLog, l.operator_, l.operatorClass, l.package, l.recycleBinObject, l.report,
            l.reportVGroup, l.schemaRole, l.schemaUser, l.sequence, l.synonym, l.table, l.tableProfile,
            l.tableDefaultProfile, l.tableImportProfile, l.tableExportProfile, l.tableSchemaAnalysisProfile,
            l.tableVGroup, l.droppedTable, l.trigger, l.triggerVGroup, l.type, l.view, l.viewExportProfile,
            l.viewSchemaAnalysisProfile, l.viewVGroup, l.xmlSchema};
}

// Compares whole rows with a table written out by hand, one column per system. A number has a
// meaning only within its own system: 17 is the table list for PostgreSQL, the index list for
// Oracle, the function list for MongoDB and the backup profile list for Redis. A number can
// therefore not be carried over from one column to another.
TEST(SchemaBindingsTest, RowsCarryTheCoreNumbersOfEachSystem)
{
    // The order here is the order of the columns below. Changing it means moving the numbers in
    // every line of the table.
    const TCMObjectType systems[] = {Schema_PGSQL, Schema_ORA, Schema_MONGODB, Schema_REDIS, Schema_ODBC};
    // The column count is taken from systems, so adding a system there widens each line by one
    // number. A "no" is checked like any other entry: the event and dropped table lines hold
    // nothing else, which pins down that none of these five systems has such a list. ODBC has
    // numbers only for its three names, tables (14) and views (15).
    const TBindingNumbers<std::size(systems)> bindings[] = {
        // binding                                         PGSQL, ORA, MONGODB, REDIS, ODBC
        {"FNamePropertyIndex",                             {  0,   0,       0,     0,    0}},
        {"FOldNamePropertyIndex",                          {  1,   1,       1,     1,    1}},
        {"FDisplayNamePropertyIndex",                      {  2,   2,       2,     2,    2}},
        {"FQueriesPropertyIndex",                          {  3,   3,       3,     3,   no}},
        {"FQueriesExportProfilesPropertyIndex",            {  9,   9,       9,     9,   no}},
        {"FQueriesVGroupsPropertyIndex",                   {  6,   6,       6,     6,   no}},
        {"FCharsetPropertyIndex",                          { 43,  no,      no,    no,   no}},
        {"FCollationPropertyIndex",                        { 44,  no,      no,    no,   no}},
        {"FAggregatePropertyIndex",                        { 21,  no,      no,    no,   no}},
        {"FAggregationPipelinePropertyIndex",              { no,  no,      22,    no,   no}},
        {"FAggregationPipelineExportProfilePropertyIndex", { no,  no,      23,    no,   no}},
        {"FAggregationPipelineVirtualGroupPropertyIndex",  { no,  no,      34,    no,   no}},
        {"FBackupPropertyIndex",                           {  4,  no,      no,     4,   no}},
        {"FBackupProfilePropertyIndex",                    { 36,  no,      no,    17,   no}},
        {"FBackupVGroupPropertyIndex",                     {  7,  no,      no,     7,   no}},
        {"FConversionPropertyIndex",                       { 22,  no,      no,    no,   no}},
        {"FDatabaseLinkPropertyIndex",                     { no,  16,      no,    no,   no}},
        {"FDomainPropertyIndex",                           { 23,  no,      no,    no,   no}},
        {"FEventPropertyIndex",                            { no,  no,      no,    no,   no}},
        {"FEventVGroupPropertyIndex",                      { no,  no,      no,    no,   no}},
        {"FFunctionPropertyIndex",                         { 20,  15,      17,    no,   no}},
        {"FFunctionVGroupPropertyIndex",                   { 40,  34,      31,    no,   no}},
        {"FGridFSPropertyIndex",                           { no,  no,      20,    no,   no}},
        {"FGridFSVGroupPropertyIndex",                     { no,  no,      35,    no,   no}},
        {"FIndexPropertyIndex",                            { 24,  17,      15,    no,   no}},
        {"FIndexVGroupPropertyIndex",                      { 41,  35,      32,    no,   no}},
        {"FJavaPropertyIndex",                             { no,  18,      no,    no,   no}},
        {"FMapReducePropertyIndex",                        { no,  no,      21,    no,   no}},
        {"FMapReduceVGroupPropertyIndex",                  { no,  no,      33,    no,   no}},
        {"FMaterializedViewPropertyIndex",                 { 19,  19,      no,    no,   no}},
        {"FMaterializedViewExportProfilePropertyIndex",    { 35,  31,      no,    no,   no}},
        {"FMaterializedViewVGroupPropertyIndex",           { 39,  37,      no,    no,   no}},
        {"FMaterializedViewLogPropertyIndex",              { no,  20,      no,    no,   no}},
        {"FOperatorPropertyIndex",                         { 25,  no,      no,    no,   no}},
        {"FOperatorClassPropertyIndex",                    { 26,  no,      no,    no,   no}},
        {"FPackagePropertyIndex",                          { 27,  21,      no,    no,   no}},
        {"FRecycleBinObjectPropertyIndex",                 { no,  27,      no,    no,   no}},
        {"FReportPropertyIndex",                           {  5,   5,      no,    no,   no}},
        {"FReportVGroupPropertyIndex",                     {  8,   8,      no,    no,   no}},
        {"FSchemaRolePropertyIndex",                       { no,  no,      19,    no,   no}},
        {"FSchemaUserPropertyIndex",                       { no,  no,      18,    no,   no}},
        {"FSequencePropertyIndex",                         { 28,  22,      no,    no,   no}},
        {"FSynonymPropertyIndex",                          { 29,  23,      no,    no,   no}},
        {"FTablePropertyIndex",                            { 17,  13,      14,    16,   14}},
        {"FTableProfilePropertyIndex",                     { 10,  10,      10,    10,   no}},
        {"FTableDefaultProfilePropertyIndex",              { 11,  11,      11,    11,   no}},
        {"FTableImportProfilePropertyIndex",               { 32,  28,      24,    no,   no}},
        {"FTableExportProfilePropertyIndex",               { 33,  29,      25,    no,   no}},
        {"FTableSchemaAnalysisProfilePropertyIndex",       { no,  no,      26,    no,   no}},
        {"FTableVGroupPropertyIndex",                      { 37,  32,      29,    18,   no}},
        {"FDroppedTablePropertyIndex",                     { no,  no,      no,    no,   no}},
        {"FTriggerPropertyIndex",                          { 30,  24,      no,    no,   no}},
        {"FTriggerVGroupPropertyIndex",                    { 42,  36,      no,    no,   no}},
        {"FTypePropertyIndex",                             { 31,  25,      no,    no,   no}},
        {"FViewPropertyIndex",                             { 18,  14,      16,    no,   15}},
        {"FViewExportProfilePropertyIndex",                { 34,  30,      27,    no,   no}},
        {"FViewSchemaAnalysisProfilePropertyIndex",        { no,  no,      28,    no,   no}},
        {"FViewVGroupPropertyIndex",                       { 38,  33,      30,    no,   no}},
        {"FXMLSchemaPropertyIndex",                        { no,  26,      no,    no,   no}},
    };
    // The callback is given a system's schema type and returns that system's column as a flat
    // vector, in the order of the lines above.
    ExpectBindingColumns(systems, bindings, [](TCMObjectType type) {
        // The row is found by its schemaType and not by its position, so this test does not depend
        // on the order of SchemaBindingsTable. The order is checked by EverySystemHasOneRow.
        const TSchemaBindings *row = BindingRowOf(SchemaBindingsTable, &TSchemaBindings::schemaType, type);
        // A type without a row gives an empty vector, so a null row is never dereferenced.
        return row ? SchemaNumbers(*row) : std::vector<qint32>{};
    });
}

// Compares the table with the full list of schema types, place by place. Equal sizes together with
// equal types at each place rule out a missing, an extra and a repeated row, as the types listed
// here are all different.
TEST(SchemaBindingsTest, EverySystemHasOneRow)
{
    // Also fixes the order of the rows. A row that is added or moved in SchemaBindingsTable has to
    // be entered here at the same index.
    const TCMObjectType systems[] = {Schema_MARIADB, Schema_MONGODB,   Schema_MYSQL,  Schema_ODBC,
                                     Schema_ORA,     Schema_PGSQL,     Schema_REDIS,  Schema_SNOWFLAKE,
                                     Schema_DAMENG,  Schema_SQLITE,    Schema_MSSQL};
    // This has to be an assertion that ends the test: the loop runs over the length of systems and
    // would read past the end of a shorter table.
    ASSERT_EQ(std::size(SchemaBindingsTable), std::size(systems));
    for (std::size_t i = 0; i < std::size(systems); ++i)
        EXPECT_EQ(SchemaBindingsTable[i].schemaType, systems[i]) << i;
}

// The systems whose schema is what they call a database show a database's
// pictures and type text; the constructor of each binds its own row.
TEST(SchemaBindingsTest, ASchemaIsBoundByItsRow)
{
    // Each entry holds a function that creates the schema, because it is the constructor that
    // binds the row and every system has a class of its own. The text and the picture go together:
    // "Database" comes with 139 and "Schema" with 422. The system name serves only to label a
    // failure.
    const struct {
        const char *system;
        std::function<TCMSchema *()> make;
        const char *typeText;
        qint32 openedPicture;
    } rows[] = {
        {"MariaDB", [] { return new TCMSchema_MARIADB; }, "Database", 139},
        {"MongoDB", [] { return new TCMSchema_MONGODB; }, "Database", 139},
        {"MySQL", [] { return new TCMSchema_MYSQL; }, "Database", 139},
        {"ODBC", [] { return new TCMSchema_ODBC; }, "Schema", 422},
        {"Oracle", [] { return new TCMSchema_ORA; }, "Schema", 422},
        {"PostgreSQL", [] { return new TCMSchema_PGSQL; }, "Schema", 422},
        {"Redis", [] { return new TCMSchema_REDIS; }, "Database", 139},
        {"Snowflake", [] { return new TCMSchema_SNOWFLAKE; }, "Schema", 422},
        {"Dameng", [] { return new TCMSchema_DAMENG; }, "Schema", 422},
        {"SQLite", [] { return new TCMSchema_SQLITE; }, "Database", 139},
        {"SQL Server", [] { return new TCMSchema_MSSQL; }, "Schema", 422},
    };
    // Expectations and not assertions are used in the loop, so one system that differs does not
    // hide the results of those after it.
    for (const auto &row : rows) {
        // The object is owned, and deleted, through a pointer to TCMSchema, which requires the
        // base class to have a virtual destructor.
        std::unique_ptr<TCMSchema> schema(row.make());
        // The schemas are freshly constructed and no handle is given to them, so text and picture
        // must follow from the class and its bound row alone.
        EXPECT_EQ(schema->ObjectTypeString(), QString::fromUtf8(row.typeText)) << row.system;
        EXPECT_EQ(schema->ImageIndexOpened(), row.openedPicture) << row.system;
        // Name and display name are 0 and 2 for all eleven systems, the same values as in the
        // first and third lines of the number table. This also covers the systems that have no
        // column there, such as MySQL, SQLite and Dameng.
        EXPECT_EQ(schema->GetNamePropertyIndex(), 0) << row.system;
        EXPECT_EQ(schema->GetDisplayNamePropertyIndex(), 2) << row.system;
    }
}

} // namespace
