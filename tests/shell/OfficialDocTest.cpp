// The documentation link table: its rows and order, the system part of a
// help key, and the lookup with its fall-back to the vendors' start pages.
#include "OfficialDoc.h"

#include "KorInterface.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using namespace libkorInterface;

TEST(OfficialDocTest, TableHoldsEveryRowOnceInKeyOrder)
{
    const std::vector<TDocURL> &table = OfficialDocURLs();
    ASSERT_EQ(table.size(), 920u);
    int defaults = 0;
    QSet<QString> keys;
    for (size_t i = 0; i < table.size(); ++i) {
        const TDocURL &row = table[i];
        EXPECT_FALSE(row.URL.isEmpty()) << row.ID.toStdString();
        EXPECT_TRUE(row.URL.startsWith(QLatin1String("https://"))) << row.URL.toStdString();
        // Upper-casing folds IDs that differ only in case into one entry, so the count of distinct
        // keys below also fails if two rows would collide in a lookup that ignores case.
        keys.insert(row.ID.toUpper());
        defaults += row.ID.startsWith(QLatin1String("DEFAULT_")) ? 1 : 0;
        if (i > 0) {
            // Strictly less, so equal neighbours fail as well. A new row has to go in at its
            // sorted place by this comparison, not at the end of the table.
            EXPECT_LT(CompareOfficialDocKeys(table[i - 1].ID, row.ID), 0) << row.ID.toStdString();
        }
    }
    EXPECT_EQ(keys.size(), 920);
    EXPECT_EQ(defaults, 20);
}

TEST(OfficialDocTest, KeyComparisonIgnoresCaseAndPutsPrefixesFirst)
{
    // Zero means the same key: a row stored in capitals is found by a key typed in small letters.
    EXPECT_EQ(CompareOfficialDocKeys(QStringLiteral("main_mysql_41"), QStringLiteral("MAIN_MYSQL_41")), 0);
    EXPECT_LT(CompareOfficialDocKeys(QStringLiteral("MAIN_ORA_10"), QStringLiteral("MAIN_ORA_101")), 0);
    // "_" sorts after the capitals, as its code does.
    EXPECT_LT(CompareOfficialDocKeys(QStringLiteral("TABLEDESIGNX"), QStringLiteral("TABLEDESIGN_")), 0);
}

TEST(OfficialDocTest, LookupFindsRowsAndFallsBackToTheVendorsStartPage)
{
    const auto url = [](const char *key, qint32 variant = 0) {
        return ObtainOfficialDocURL(QString::fromLatin1(key), variant);
    };
    const QString index92 = url("TABLEDESIGN_INDEX_PGSQL_92");
    EXPECT_EQ(index92, QStringLiteral("https://www.postgresql.org/docs/9.2/sql-createindex.html"));
    EXPECT_EQ(url("tabledesign_index_pgsql_92"), index92);
    // The variant plays no part once a key has a row of its own. It counts only in the fall-back,
    // where 14 turns DEFAULT_MSSQL into DEFAULT_MSSQL_AZURE.
    EXPECT_EQ(url("TABLEDESIGN_SQL_MSSQL_90", 14), url("TABLEDESIGN_SQL_MSSQL_90", 0));
    EXPECT_EQ(url("MAIN_MARIADB"), url("DEFAULT_MARIADB"));
    EXPECT_NE(url("TABLEDESIGN_FIELD_SQLITE_2"), url("TABLEDESIGN_FIELD_SQLITE_3"));
    // The 5.1 and 5.4 keys share one search page, and so do 5.5 and 5.6.
    EXPECT_EQ(url("SEARCH_MYSQL_51"), url("SEARCH_MYSQL_54"));
    EXPECT_EQ(url("SEARCH_MYSQL_55"), url("SEARCH_MYSQL_56"));
    // The link ends in an empty query value, so a search term can be appended directly.
    EXPECT_TRUE(url("SEARCH_PGSQL_92").endsWith(QLatin1String("q=")));

    struct Case {
        const char *key;
        qint32 variant;
        const char *fallback; // "" for none
    };
    const Case cases[] = {
        {"AGGREGATIONPIPELINEDESIGN_GENERAL_MONGODB", 0, "DEFAULT_MONGODB"},
        {"AGGREGATIONPIPELINEDESIGN_GENERAL_PGSQL_92", 0, "DEFAULT_PGSQL"},
        {"TABLEDESIGN_RULE_MSSQL_90", 14, "DEFAULT_MSSQL_AZURE"},
        {"TABLEDESIGN_RULE_MSSQL_90", 0, "DEFAULT_MSSQL"},
        {"NOTATOPIC_MARIADB_MYSQL", 0, "DEFAULT_MYSQL"},
        {"whatever_oceanbase", 0, "DEFAULT_OCEANBASE"},
        {"AGGREGATIONPIPELINEDESIGN_GENERAL_", 0, ""},
    };
    for (const Case &c : cases) {
        // The expected link comes from the same lookup, so two empty results would compare equal.
        // The check for a non-empty link below rules that out.
        const QString expected = *c.fallback ? url(c.fallback) : QString();
        EXPECT_EQ(url(c.key, c.variant), expected) << c.key;
        if (*c.fallback) {
            EXPECT_FALSE(expected.isEmpty());
        }
    }
}

TEST(OfficialDocTest, SystemPartOfAHelpKey)
{
    struct Case {
        TCCConnType type;
        qint32 version, variant, provider;
        const char *part;
    };
    // The version picks the highest step it reaches: 50499 gives MYSQL_54, 50500 gives MYSQL_55,
    // and 80036 stays at MYSQL_55, the last step. A version below the first step takes the lowest,
    // as -5 gives PGSQL_73. Some providers replace the part whatever the version, such as 10 on
    // MySQL, while 11 on PostgreSQL changes nothing. Systems without a part give an empty text.
    const Case cases[] = {
        {ccMYSQL, 40100, 0, 0, "MYSQL_41"},   {ccMYSQL, 50499, 0, 0, "MYSQL_54"},
        {ccMYSQL, 50500, 0, 0, "MYSQL_55"},   {ccMYSQL, 80036, 0, 0, "MYSQL_55"},
        {ccMYSQL, 80036, 0, 10, "OCEANBASE"}, {ccPGSQL, 160002, 0, 0, "PGSQL_92"},
        {ccPGSQL, 90100, 0, 0, "PGSQL_91"},   {ccPGSQL, -5, 0, 0, "PGSQL_73"},
        {ccPGSQL, 160002, 0, 2, "REDSHIFT"},  {ccPGSQL, 160002, 0, 13, "GAUSSDB"},
        {ccPGSQL, 160002, 0, 11, "PGSQL_92"}, {ccORA, 190000, 0, 0, "ORA_112"},
        {ccORA, 100150, 0, 0, "ORA_101"},     {ccORA, 190000, 0, 4, "OCEANBASE"},
        {ccMSSQL, 110000, 0, 0, "MSSQL_105"}, {ccMSSQL, 90000, 14, 0, "MSSQL_AZURE_1025"},
        {ccSQLITE, 29999, 0, 0, "SQLITE_2"},  {ccSQLITE, 30000, 0, 0, "SQLITE_3"},
        {ccMARIADB, 100600, 0, 0, "MARIADB"}, {ccMONGODB, 70000, 0, 0, "MONGODB"},
        {ccREDIS, 70000, 0, 0, "REDIS"},      {ccSNOWFLAKE, 80000, 0, 0, ""},
        {ccDAMENG, 80000, 0, 0, ""},          {ccODBC, 0, 0, 0, ""},
        {ccUnknown, 0, 0, 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ObtainOfficialDocVersionSuffix(qint32(c.type), c.version, c.variant, c.provider),
                  QString::fromLatin1(c.part))
            << c.type << " " << c.version << " " << c.provider;
}

} // namespace
