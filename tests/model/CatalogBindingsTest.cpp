// The binding numbers of each system's database object: every row against
// the numbers the core library gives the database properties of its system.
#include "BindingRowsCheck.h"
#include "CMCatalog.h"
#include "CMCatalogBindings.h"
#include "ModelTestSupport.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace libkorInterface;
using namespace modeltest;

using CatalogBindingsFixture = ModelTest;

// A row's numbers in the order of the binding list below.
std::vector<qint32> CatalogNumbers(const TCatalogBindings &row)
{
    const TCatalogBindings::Holder &h = row.holder;
    const TCatalogBindings::Lists &l = row.lists;
    // The comparison goes by position: these twenty values must stand in the order of the twenty
    // binding rows below. A field added or moved here needs the same change there, or numbers are
    // compared under the wrong binding name.
    return {h.name, h.oldName, h.displayName, h.children, h.queries, h.queriesVGroups, h.queriesExportProfiles,
            l.applicationRoles, l.assemblies, l.cast, l.databaseRoles, l.databaseUsers, l.foreignServers,
            l.languages, l.partitionFunctions, l.partitionSchemes, l.sqlServerBackups,
            l.sqlServerBackupVirtualGroups, l.sqlServerBackupProfiles, l.databaseTriggers};
}

TEST(CatalogBindingsTest, RowsCarryTheCoreNumbersOfEachSystem)
{
    // This order fixes the columns of the numbers below and is also the order expected of the rows
    // in CatalogBindingsTable.
    const TCMObjectType systems[] = {Catalog_PGSQL, Catalog_MSSQL, Catalog_SNOWFLAKE, Catalog_ODBC};
    // The entry no stands where a system lacks the property. Profiles and virtual groups of the
    // backups are not in numeric order, 58, 60, 59 for SQL Server, which follows the order in
    // CatalogNumbers.
    const TBindingNumbers<std::size(systems)> bindings[] = {
        // binding                                     PGSQL, MSSQL, SNOWFLAKE, ODBC
        {"FNamePropertyIndex",                         {  0,     0,         0,    0}},
        {"FOldNamePropertyIndex",                      {  1,     1,         1,    1}},
        {"FDisplayNamePropertyIndex",                  {  2,     2,         2,    2}},
        {"FChildrenPropertyIndex",                     {  3,     3,         3,    3}},
        {"FQueriesPropertyIndex",                      {  4,     4,         4,   no}},
        {"FQueriesVGroupsPropertyIndex",               {  5,     5,         5,   no}},
        {"FQueriesExportProfilesPropertyIndex",        {  6,     6,         6,   no}},
        {"FApplicationRolesPropertyIndex",             { no,    47,        no,   no}},
        {"FAssembliesPropertyIndex",                   { no,    48,        no,   no}},
        {"FCastPropertyIndex",                         { 23,    no,        no,   no}},
        {"FDatabaseRolesPropertyIndex",                { no,    57,         7,   no}},
        {"FDatabaseUsersPropertyIndex",                { no,    56,        no,   no}},
        {"FForeignServersPropertyIndex",               { 24,    no,        no,   no}},
        {"FLanguagesPropertyIndex",                    { 25,    no,        no,   no}},
        {"FPartitionFunctionsPropertyIndex",           { no,    50,        no,   no}},
        {"FPartitionSchemesPropertyIndex",             { no,    51,        no,   no}},
        {"FSQLServerBackupsPropertyIndex",             { no,    58,        no,   no}},
        {"FSQLServerBackupVirtualGroupsPropertyIndex", { no,    60,        no,   no}},
        {"FSQLServerBackupProfilesPropertyIndex",      { no,    59,        no,   no}},
        {"FDatabaseTriggersPropertyIndex",             { no,    49,        no,   no}},
    };
    ExpectBindingColumns(systems, bindings, [](TCMObjectType type) {
        // A system without a row gives an empty list instead of a null dereference.
        const TCatalogBindings *row = BindingRowOf(CatalogBindingsTable, &TCatalogBindings::catalogType, type);
        return row ? CatalogNumbers(*row) : std::vector<qint32>{};
    });
    // The sizes must agree before the loop runs, because it indexes the table by the number of
    // systems and would read past the end of a shorter one.
    ASSERT_EQ(std::size(CatalogBindingsTable), std::size(systems));
    for (std::size_t i = 0; i < std::size(systems); ++i)
        EXPECT_EQ(CatalogBindingsTable[i].catalogType, systems[i]) << i;
}

// Kept outside the test because the replacement entry below is a plain function pointer and cannot
// capture a local variable.
std::vector<qint32> askedLists;

// The constructor of each system's database binds its own row: the lists
// it reads ask the core for its numbers.
TEST_F(CatalogBindingsFixture, ADatabaseReadsItsListsByItsRow)
{
    // The unary plus turns the lambda into a function pointer. It notes the property number and
    // answers 0, so the lists come out empty and just the question put to the core is tested.
    EntrySwap count(kor::objectReadListCount, +[](void *, std::int32_t p) {
        askedLists.push_back(p);
        return 0;
    });
    // In these rows -1 means that the system has no such list and the core must not be asked at
    // all.
    const struct {
        const char *system;
        std::function<TCMCatalog *()> make;
        qint32 databaseRoles, casts, triggers;
    } rows[] = {
        {"PostgreSQL", [] { return new TCMCatalog_PGSQL; }, -1, 23, -1},
        {"SQL Server", [] { return new TCMCatalog_MSSQL; }, 57, -1, 49},
        {"Snowflake", [] { return new TCMCatalog_SNOWFLAKE; }, 7, -1, -1},
        {"ODBC", [] { return new TCMCatalog_ODBC; }, -1, -1, -1},
    };
    void *core = NewRoot();
    for (const auto &row : rows) {
        std::unique_ptr<TCMCatalog> catalog(row.make());
        // The catalogs are made with new, so they get a handle by hand. One root serves all four,
        // since the replaced entry ignores the handle it is given.
        catalog->FCCHandle = core;
        // Declared after the catalog, so it is released before the catalog is destroyed.
        TCMAccessBracket bracket(*catalog, TCMAccessBracket::Read);
        const std::pair<std::function<void()>, qint32> reads[] = {
            {[&] { catalog->getDatabaseRolesCount(); }, row.databaseRoles},
            {[&] { catalog->getCastCount(); }, row.casts},
            {[&] { catalog->getDatabaseTriggerCount(); }, row.triggers},
        };
        for (const auto &[read, number] : reads) {
            // Cleared before each read so that every getter is judged alone.
            askedLists.clear();
            read();
            // For Snowflake the roles getter must leave exactly {7}, while the cast and trigger
            // getters, marked -1, must leave the list empty. A constructor bound to another
            // system's row would show up here as a foreign number or an unexpected question.
            EXPECT_EQ(askedLists, number < 0 ? std::vector<qint32>{} : std::vector<qint32>{number}) << row.system;
        }
    }
}

} // namespace
