// The names the core library gives database types, their brands and
// versions, and its check of relative dates, through the facade.
#include "../common/KorFacadeTest.h"

#include "KorInterface.h"

namespace {

using namespace libkorInterface;

class DisplayNamesTest : public ztest::KorFacadeTest {
protected:
    void SetUp() override
    {
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
    }
    void TearDown() override { kor::contextDestroy(facade.FCCHandle); }
};

TEST_F(DisplayNamesTest, TypesAndBrandsAreNamedFromTheProviderTable)
{
    struct Case {
        TCCConnType type;
        qint32 provider;
        const char *typeName;
        const char *brand;
        const char *product;
    };
    const Case cases[] = {
        {ccMYSQL, 0, "MySQL", "MySQL", "MySQL"},
        {ccMYSQL, 14, "MySQL", "TiDB", "TiDB"},
        {ccMYSQL, 11, "MySQL", "Alibaba Cloud ApsaraDB for OceanBase (MySQL Mode)", "OceanBase"},
        // A provider the type does not list is its plain product.
        {ccMYSQL, 15, "MySQL", "MySQL", "MySQL"},
        {ccMYSQL, -1, "MySQL", "MySQL", "MySQL"},
        {ccPGSQL, 2, "PostgreSQL", "Amazon Redshift", "Redshift"},
        {ccREDIS, 8, "Redis", "Microsoft Garnet", "Garnet"},
        {ccSQLITE, 7, "SQLite", "SQLite", "SQLite"},
        {ccDAMENG, 0, "Dameng", "Dameng", "Dameng"},
        {ccConceptual, 0, "Conceptual", "", "Conceptual"},
        {ccUnknown, 0, "N/A", "", "N/A"},
        {TCCConnType(999), 0, "N/A", "", "N/A"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.brand) + " / " + std::to_string(c.provider));
        EXPECT_EQ(facade.dbTypeNameFromCMConnType(c.type), QString::fromUtf8(c.typeName));
        EXPECT_EQ(facade.databaseBrandNameFromEnum(c.type, c.provider), QString::fromUtf8(c.brand));
        EXPECT_EQ(facade.serviceProviderVersionNumToProductStr(c.type, c.provider, 0), QString::fromUtf8(c.product));
    }
}

TEST_F(DisplayNamesTest, VersionNumbersReadAsEachDriverWritesThem)
{
    struct Case {
        TCCConnType type;
        qint32 provider;
        qint32 number;
        const char *version;
        const char *productVersion;
    };
    const Case cases[] = {
        {ccMYSQL, 0, 80023, "8.0.23", "MySQL 8.0.23"},
        {ccMARIADB, 0, 100611, "10.6.11", "MariaDB 10.6.11"},
        {ccPGSQL, 0, 150002, "15.2", "PostgreSQL 15.2"},
        {ccPGSQL, 0, 90624, "9.6.24", "PostgreSQL 9.6.24"},
        {ccSQLITE, 0, 3045001, "3.45.1", "SQLite 3.45.1"},
        {ccMYSQL, 14, 80011, "8.0.11", "TiDB 8.0.11"},
        {ccMYSQL, 0, 0, "", "MySQL"},
        {ccPGSQL, 0, -5, "", "PostgreSQL"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.number));
        EXPECT_EQ(facade.serviceProviderVersionNumToVersionStr(c.type, c.provider, c.number),
                  QString::fromUtf8(c.version));
        EXPECT_EQ(facade.serviceProviderVersionNumToProductVersionStr(c.type, c.provider, c.number),
                  QString::fromUtf8(c.productVersion));
        if (c.provider == 0) {
            EXPECT_EQ(facade.versionNumToProductVersionStr(c.type, c.number), QString::fromUtf8(c.productVersion));
            EXPECT_EQ(facade.versionNumToProductVersionStr_Edition(c.type, c.number),
                      QString::fromUtf8(c.productVersion));
        }
    }
}

TEST_F(DisplayNamesTest, ModellingMethodsHaveNames)
{
    EXPECT_EQ(facade.modelingMethodNameFromEnum(ModelWorkspaceModelModelingMethodTypeRelational),
              QStringLiteral("Relational"));
    EXPECT_EQ(facade.modelingMethodNameFromEnum(ModelWorkspaceModelModelingMethodTypeDataVault),
              QStringLiteral("Data Vault"));
    EXPECT_TRUE(facade.modelingMethodNameFromEnum(17).isEmpty());
}

TEST_F(DisplayNamesTest, ARelativeDateIsValidOnlyWithAUsableAmountAndUnit)
{
    struct Case {
        quint32 kind;
        const char *amount;
        quint32 unit;
        bool valid;
    };
    const Case cases[] = {
        {DynamicDateTimeToday, "", DynamicDateTimeUnitDay, true},
        {DynamicDateTimeMonthToDate, "", DynamicDateTimeUnitMonth, true},
        {DynamicDateTimePast, "5", DynamicDateTimeUnitDay, true},
        {DynamicDateTimeNext, "2", DynamicDateTimeUnitQuarter, true},
        {DynamicDateTimePast, "0", DynamicDateTimeUnitDay, false},
        {DynamicDateTimePast, "-3", DynamicDateTimeUnitDay, false},
        {DynamicDateTimeLast, "two", DynamicDateTimeUnitWeek, false},
        {DynamicDateTimePast, "5", TCMFilterDynamicDateTimeUnitCount, false},
        {TCMFilterDynamicDateTimeCount, "1", DynamicDateTimeUnitDay, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(facade.validateDynamicDateTime(TCMFilterDynamicDateTime(c.kind), QString::fromUtf8(c.amount),
                                                 TCMFilterDynamicDateTimeUnit(c.unit)),
                  c.valid)
            << c.kind << " " << c.amount << " " << c.unit;
}

} // namespace
