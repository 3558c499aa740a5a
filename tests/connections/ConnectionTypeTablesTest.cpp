/*
 * Checks the lookup functions that turn connection types, provider indexes and vendors into codes
 * and names, and codes back into types and indexes. Two tests loop over AllTypes to prove that
 * codes survive a round trip, while ProviderRows compares chosen rows with literal text. The
 * remaining tests cover unknown input, vendors and the display name built from these names. That
 * last one switches the interface language in the shared ZelmoraOptions, so it has to put the old
 * value back.
 */
#include "ConnectionDialog.h"
#include "Languages.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_ServerTypes.h"

#include <gtest/gtest.h>

using namespace libkorInterface;

namespace connections_ConnectionTypeTablesTest {

// A type left out of this list is skipped by both looping tests. ccUnknown and ccConceptual stay
// out because they have no code to read back.
const TCCConnType AllTypes[] = {ccMYSQL, ccPGSQL, ccORA, ccSQLITE, ccMSSQL, ccMARIADB,
                                ccODBC, ccMONGODB, ccREDIS, ccSNOWFLAKE, ccDAMENG};

TEST(ConnectionTypeTables, TypeCodesRoundTripAndAreCaseSensitive)
{
    for (TCCConnType type : AllTypes) {
        const QString code = ObtainConnTypeCode(type);
        // An empty code fails here and ends the test, so the reverse lookup below runs with a
        // prefixed code.
        ASSERT_TRUE(code.startsWith(QStringLiteral("ct"))) << type;
        EXPECT_EQ(ObtainConnTypeFromCode(code), type);
    }
    // Matching is exact: neither a different case nor a leading blank is forgiven.
    EXPECT_EQ(ObtainConnTypeFromCode(QStringLiteral("ctMySQL")), ccUnknown);
    EXPECT_EQ(ObtainConnTypeFromCode(QStringLiteral(" ctMYSQL")), ccUnknown);
    EXPECT_EQ(ObtainConnTypeCode(ccConceptual), QString());
    EXPECT_EQ(ObtainConnTypeCode(ccUnknown), QString());
}

TEST(ConnectionTypeTables, EveryProviderCodeReadsBackToItsIndex)
{
    int pairs = 0;
    for (TCCConnType type : AllTypes) {
        // The loop has no upper bound and relies on the table to end it. A type with several
        // providers returns an empty code past its last index, while a single-provider type
        // returns spDefault for whatever index it gets, so without the second condition that type
        // would loop on. Index 0 is exempt from it because spDefault is a genuine code there: ODBC
        // counts index 0 and stops at index 1.
        for (qint32 index = 0;; ++index) {
            const QString code = ObtainServiceProviderCode(type, index);
            if (code.isEmpty() || (index > 0 && code == QStringLiteral("spDefault")))
                break;
            EXPECT_EQ(ObtainServiceProviderFromCode(type, code), index) << type << " " << code.toStdString();
            EXPECT_FALSE(ObtainServiceProviderEnglishName(type, index).isEmpty());
            ++pairs;
        }
    }
    // 15 MySQL, 18 PostgreSQL, 5 Oracle, 7 SQL Server, 4 MariaDB, 7 MongoDB,
    // 9 Redis and the four single-provider types.
    EXPECT_EQ(pairs, 15 + 18 + 5 + 7 + 4 + 7 + 9 + 4);
}

// One row of expected results. The texts are UTF-16 literals ending in a null character, as
// QString::fromUtf16 needs when it gets no length.
struct ProviderCase {
    TCCConnType type;
    qint32 index;
    const char16_t *code;
    const char16_t *english;
    const char16_t *chinese;
};

class ProviderRows : public testing::TestWithParam<ProviderCase> {};

TEST_P(ProviderRows, CodeAndNames)
{
    const ProviderCase &c = GetParam();
    EXPECT_EQ(ObtainServiceProviderCode(c.type, c.index), QString::fromUtf16(c.code));
    EXPECT_EQ(ObtainServiceProviderEnglishName(c.type, c.index), QString::fromUtf16(c.english));
    EXPECT_EQ(ObtainServiceProviderChineseName(c.type, c.index), QString::fromUtf16(c.chinese));
}

// Rows with empty strings mark the ends of the tables: MariaDB has four providers, so 3 is its
// last index and 4 yields nothing, as does -1 for MongoDB. ODBC at 9 and Dameng at 3 show the
// opposite rule, where a single-provider type ignores the index. A provider without a Chinese name
// repeats the English one.
INSTANTIATE_TEST_SUITE_P(
    Tables, ProviderRows,
    testing::Values(
        ProviderCase{ccMYSQL, 1, u"spRDS", u"Amazon RDS for MySQL", u"Amazon RDS for MySQL"},
        ProviderCase{ccMYSQL, 3, u"spGoogle", u"Google Cloud SQL for MySQL", u"Google Cloud SQL for MySQL"},
        ProviderCase{ccMYSQL, 10, u"spOceanBaseEnterprise", u"OceanBase Enterprise Edition (MySQL Mode)",
                     u"OceanBase 企业版 \uFF08MySQL 模式\uFF09"},
        ProviderCase{ccPGSQL, 7, u"spGoogleCloud", u"Google Cloud SQL for PostgreSQL",
                     u"Google Cloud SQL for PostgreSQL"},
        ProviderCase{ccPGSQL, 12, u"spHuaweiCloudGaussDBDWS", u"Huawei Cloud GaussDB(DWS)",
                     u"华为云 云数据仓库 GaussDB(DWS)"},
        ProviderCase{ccPGSQL, 17, u"spHighGoDB", u"HighGo Database", u"瀚高数据库"},
        ProviderCase{ccORA, 4, u"spAliyunOceanBase", u"Alibaba Cloud ApsaraDB for OceanBase (Oracle Mode)",
                     u"阿里云 云数据库 OceanBase 版 \uFF08Oracle 模式\uFF09"},
        ProviderCase{ccMSSQL, 2, u"spAzure", u"Microsoft Azure SQL Database", u"Microsoft Azure SQL Database"},
        ProviderCase{ccMARIADB, 4, u"", u"", u""},
        ProviderCase{ccREDIS, 8, u"spMicrosoftGarnet", u"Microsoft Garnet", u"Microsoft Garnet"},
        ProviderCase{ccREDIS, 9, u"", u"", u""},
        ProviderCase{ccMONGODB, -1, u"", u"", u""},
        ProviderCase{ccODBC, 9, u"spDefault", u"ODBC", u"ODBC"},
        ProviderCase{ccDAMENG, 3, u"spDefault", u"Dameng", u"达梦"},
        ProviderCase{ccUnknown, 0, u"", u"", u""}));

TEST(ConnectionTypeTables, ProviderFromCodeEdges)
{
    // Similar codes belong to different types: spGoogle is MySQL's and spGoogleCloud is
    // PostgreSQL's, and asking with the other type gives -1.
    EXPECT_EQ(ObtainServiceProviderFromCode(ccMYSQL, QStringLiteral("spGoogleCloud")), -1);
    EXPECT_EQ(ObtainServiceProviderFromCode(ccPGSQL, QStringLiteral("spGoogle")), -1);
    // Single-provider types answer 0 whatever the code, even an empty one or one of another type.
    EXPECT_EQ(ObtainServiceProviderFromCode(ccSQLITE, QString()), 0);
    EXPECT_EQ(ObtainServiceProviderFromCode(ccSNOWFLAKE, QStringLiteral("spRDS")), 0);
    EXPECT_EQ(ObtainServiceProviderFromCode(ccUnknown, QStringLiteral("spDefault")), -1);
    EXPECT_EQ(ObtainServiceProviderFromCode(ccMSSQL, QStringLiteral("sprds")), -1);
    // The same code at different indexes in different types.
    EXPECT_EQ(ObtainServiceProviderFromCode(ccMYSQL, QStringLiteral("spAzure")), 7);
    EXPECT_EQ(ObtainServiceProviderFromCode(ccPGSQL, QStringLiteral("spAzure")), 6);
    EXPECT_EQ(ObtainServiceProviderFromCode(ccREDIS, QStringLiteral("spAzure")), 3);
}

TEST(ConnectionTypeTables, VendorNames)
{
    // Neither svDefault nor a number cast to the enum without a name in the table has text to
    // show, so both give an empty string.
    EXPECT_EQ(ObtainServiceVendorEnglishName(svDefault), QString());
    EXPECT_EQ(ObtainServiceVendorEnglishName(TServiceVendor(16)), QString());
    EXPECT_EQ(ObtainServiceVendorEnglishName(svTencentCloud), QStringLiteral("Tencent Cloud"));
    EXPECT_EQ(ObtainServiceVendorChineseName(svOceanBase), QStringLiteral("OceanBase"));
    EXPECT_EQ(ObtainServiceVendorChineseName(svKingbase), QString::fromUtf16(u"电科金仓"));
    EXPECT_EQ(ObtainServiceVendorChineseName(svDefault), QString());
    // The vendor follows from type and index together, except that Dameng ignores the index, here
    // 5.
    EXPECT_EQ(ObtainServiceVendor(ccMYSQL, 0), svOracle);
    EXPECT_EQ(ObtainServiceVendor(ccDAMENG, 5), svDameng);
    EXPECT_EQ(ObtainServiceVendor(ccPGSQL, 16), svHighGo);
}

} // namespace connections_ConnectionTypeTablesTest

namespace connections_ConnectionTypeTablesTest {

TEST(ConnectionTypeTables, DisplayNamesFollowTheInterfaceLanguage)
{
    struct Case {
        TCCConnType type;
        qint32 provider;
        const char16_t *english;
        const char16_t *chinese;
    };
    const Case cases[] = {
        {ccMYSQL, 9, u"OceanBase Community Edition", u"OceanBase 社区版"},
        {ccPGSQL, 17, u"HighGo Database", u"瀚高数据库"},
        {ccREDIS, 7, u"Huawei Cloud Distributed Cache Service for Redis", u"华为云 分布式缓存服务 Redis 版"},
        {ccMYSQL, 1, u"Amazon RDS for MySQL", u"Amazon RDS for MySQL"}, // no Chinese name of its own
        {ccMYSQL, 99, u"MySQL", u"MySQL"},                             // an unknown provider is the plain product
        {ccDAMENG, 3, u"Dameng", u"达梦"},
        {ccUnknown, 0, u"", u""},
    };
    // The option is global to the test program. The loop uses only EXPECT checks, which don't
    // return on failure, so the restoring line at the end is reached even when a row is wrong.
    const auto language = ZelmoraOptions.UILanguage;
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.english).toStdString());
        ZelmoraOptions.UILanguage = langEnglish;
        // The suffix is added even to an empty name: the ccUnknown row expects just " *".
        EXPECT_EQ(ObtainServerTypeDisplayName(c.type, c.provider, QStringLiteral(" *")),
                  QString::fromUtf16(c.english) + QStringLiteral(" *"));
        ZelmoraOptions.UILanguage = langChineseSimplified;
        EXPECT_EQ(ObtainServerTypeDisplayName(c.type, c.provider, QStringLiteral(" *")),
                  QString::fromUtf16(c.chinese) + QStringLiteral(" *"));
    }
    ZelmoraOptions.UILanguage = language;
}

} // namespace connections_ConnectionTypeTablesTest
