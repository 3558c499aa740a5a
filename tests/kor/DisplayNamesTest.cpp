// The names the core library gives database types, their brands and
// versions, and its check of relative dates, through the facade.
#include "../common/KorFacadeTest.h"

#include "KorInterface.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using namespace libkorInterface;

// These tests call naming and validation functions of the core library through the facade and
// compare the answers with tables of expected values. The fixture puts a new context into
// facade.FCCHandle before a test and destroys whatever that handle holds afterwards, so a test
// that swaps the handle has to put it back. The relative date samples depend on the clock and the
// time zone: FixedZone must therefore be in place before localDate works out the expected dates.
class DisplayNamesTest : public ztest::KorFacadeTest {
protected:
    void SetUp() override
    {
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        // A fatal failure in SetUp keeps the test body from running, so no case is tried without a
        // context.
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
    // A provider number has a meaning only together with its type: 14 under ccMYSQL is TiDB. A
    // type can have a name and yet no brand, as ccConceptual has, and a number that is no type
    // reads like ccUnknown: "N/A" with an empty brand.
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
        // The brand is empty in some rows, so the provider number is added to the trace.
        SCOPED_TRACE(std::string(c.brand) + " / " + std::to_string(c.provider));
        EXPECT_EQ(facade.dbTypeNameFromCMConnType(c.type), QString::fromUtf8(c.typeName));
        EXPECT_EQ(facade.databaseBrandNameFromEnum(c.type, c.provider), QString::fromUtf8(c.brand));
        // Version 0 stands for no version here, which leaves the bare product name.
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
    // MySQL and MariaDB numbers hold two digits each for the minor and patch parts: 80023 is 8,
    // 00, 23. PostgreSQL 9.6.24 is packed the same way as 90624, but 150002 has two parts only, 15
    // and 2. SQLite uses three digits a part: 3045001 is 3, 045, 001. Zero and negative numbers
    // give an empty version, and the product then stands alone without a trailing space.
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
        // These two calls take no provider, so they can only answer for the type's plain product.
        // The TiDB row expects "TiDB 8.0.11", which they have no means to tell from MySQL.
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
    // A number without a method gives an empty string, unlike an unknown database type, which gets
    // "N/A".
    EXPECT_TRUE(facade.modelingMethodNameFromEnum(17).isEmpty());
}

TEST_F(DisplayNamesTest, ARelativeDateIsValidOnlyWithAUsableAmountAndUnit)
{
    // Kind and unit are plain numbers so that a row can also hold a count constant, which the call
    // below casts to the enum as a value out of range.
    struct Case {
        quint32 kind;
        const char *amount;
        quint32 unit;
        bool valid;
    };
    // Today and month to date need no amount, so an empty one passes. Past, next and last need a
    // positive whole number: "5" and "2" pass, while "0", "-3" and "two" fail. A good amount does
    // not save a row whose unit or kind is out of range.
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

// The local date n days from today, "yyyy-mm-dd".
std::string localDate(int days)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The day may leave the month here: on the 1st, -1 gives day 0, which mktime below turns into
    // the last day of the month before.
    local.tm_mday += days;
    // At noon, a clock change of an hour cannot push the result into a neighbouring date.
    local.tm_hour = 12;
    // A negative value lets mktime find out whether summer time holds on the new date instead of
    // keeping today's answer.
    local.tm_isdst = -1;
    // Called for its effect on the struct: it brings the fields back into range before they are
    // printed.
    std::mktime(&local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// A time zone with a half-hour offset and no summer time, for the life of
// the test.
class FixedZone {
public:
    // The old value is copied into a string because setenv may invalidate the pointer that getenv
    // returned.
    FixedZone(const char *zone) : m_saved(std::getenv("TZ") ? std::getenv("TZ") : "")
    {
        // Has to be read before setenv, after which TZ is set in any case. The flag tells an unset
        // TZ from an empty one, since m_saved is empty for both.
        m_had = std::getenv("TZ") != nullptr;
        setenv("TZ", zone, 1);
        // localtime_r is not required to look at TZ again by itself, so the new zone is loaded
        // explicitly.
        tzset();
    }
    ~FixedZone()
    {
        // An empty TZ is not the same as none: the first means UTC, the second the system's
        // default zone. A variable that was missing is therefore removed again, not set to "".
        if (m_had)
            setenv("TZ", m_saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_saved;
    bool m_had = false;
};

TEST_F(DisplayNamesTest, ARelativeDatesSampleIsItsStartWrittenAsTheFieldsType)
{
    // POSIX writes the offset as what must be added to local time to reach UTC, so "-5:30" is a
    // zone east of Greenwich and shows up as "+05:30" in the samples. The object must be made
    // before the first localDate call.
    const FixedZone zone("IST-5:30");
    const std::string today = localDate(0);
    const std::string year = today.substr(0, 4);
    struct Case {
        quint32 fieldType;
        quint32 kind;
        const char *amount;
        quint32 unit;
        std::string sample;
    };
    // The sample is the first moment of the range, cut to what the field type can hold: yesterday
    // as a date and time is that day at 00:00:00, today as a time is 00:00:00 alone. With a year
    // of 2024, the last 2 years start at 2022-01-01. Year to date starts on 1 January even though
    // its unit is the day.
    const Case cases[] = {
        {DatasetFieldTypeDate, DynamicDateTimeToday, "", DynamicDateTimeUnitDay, today},
        {DatasetFieldTypeDateTime, DynamicDateTimeYesterday, "", DynamicDateTimeUnitDay, localDate(-1) + " 00:00:00"},
        {DatasetFieldTypeTime, DynamicDateTimeToday, "", DynamicDateTimeUnitDay, "00:00:00"},
        {DatasetFieldTypeTimeWithTimeZone, DynamicDateTimeToday, "", DynamicDateTimeUnitDay, "00:00:00+05:30"},
        {DatasetFieldTypeDateTimeWithTimeZone, DynamicDateTimeToday, "", DynamicDateTimeUnitDay,
         today + " 00:00:00+05:30"},
        {DatasetFieldTypeDate, DynamicDateTimeLast, "2", DynamicDateTimeUnitYear,
         std::to_string(std::stoi(year) - 2) + "-01-01"},
        {DatasetFieldTypeDate, DynamicDateTimeYearToDate, "", DynamicDateTimeUnitDay, year + "-01-01"},
        // No sample: a field that holds no date or time, or a refused range.
        {DatasetFieldTypeInt, DynamicDateTimeToday, "", DynamicDateTimeUnitDay, ""},
        {DatasetFieldTypeString, DynamicDateTimeToday, "", DynamicDateTimeUnitDay, ""},
        {TCMDatasetFieldTypeCount, DynamicDateTimeToday, "", DynamicDateTimeUnitDay, ""},
        {DatasetFieldTypeDate, DynamicDateTimePast, "0", DynamicDateTimeUnitDay, ""},
        {DatasetFieldTypeDate, TCMFilterDynamicDateTimeCount, "1", DynamicDateTimeUnitDay, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(facade
                      .obtainFilterDynamicDateTimeSampleValue(TCMDatasetFieldType(c.fieldType),
                                                              TCMFilterDynamicDateTime(c.kind),
                                                              QString::fromUtf8(c.amount),
                                                              TCMFilterDynamicDateTimeUnit(c.unit))
                      .toStdString(),
                  c.sample)
            << c.fieldType << " " << c.kind << " " << c.amount << " " << c.unit;
}

TEST_F(DisplayNamesTest, JumpActionsAreNamedAsTheStartScreensLists)
{
    // Indexed by the jump type's number, so the order must follow TCMJumpType, and a type added
    // there needs its name here before the loop reaches it.
    const char *names[] = {"Favorites", "Recent", "Continue where you left off", "On Startup", "Autosaved", "Open"};
    for (quint32 jump = 0; jump < TCMJumpTypeCount; ++jump)
        EXPECT_EQ(facade.translateCCJumpActionName(ChartsWorkspace, FormTypeChartsWorkspace, TCMJumpType(jump)),
                  QByteArray(names[jump]));
    // One argument at a time is out of range in these three calls, so each check is seen to work
    // alone.
    EXPECT_TRUE(facade.translateCCJumpActionName(ChartsWorkspace, FormTypeChartsWorkspace,
                                                 TCMJumpType(TCMJumpTypeCount)).isEmpty());
    EXPECT_TRUE(facade.translateCCJumpActionName(TCMObjectType(TCMObjectTypeCount), FormTypeChartsWorkspace,
                                                 JumpTypeRecent).isEmpty());
    EXPECT_TRUE(facade.translateCCJumpActionName(ChartsWorkspace, TCMFormType(TCMFormTypeCount), JumpTypeRecent)
                    .isEmpty());
}

TEST_F(DisplayNamesTest, APropertyIsSupportedWhereTheObjectsKindHasIt)
{
    constexpr qint32 ServerName = 0;
    constexpr qint32 ActiveSettings = 10;
    // The context's root object. A null object is accepted too, and the question is then about the
    // type alone.
    void *root = facade.getContext();
    int notAnObject = 0;
    struct Case {
        void *object;
        qint32 type;
        qint32 property;
        bool supported;
    };
    // The supported answers come from a known type with a property it has. An unknown property, a
    // type below or above the range, or a foreign object each turn the answer to false.
    const Case cases[] = {
        {nullptr, Server_PGSQL, ServerName, true},
        {root, Server_PGSQL, ActiveSettings, true},
        {nullptr, Server_PGSQL, 9999, false},
        {nullptr, -1, ServerName, false},
        {nullptr, qint32(TCMObjectTypeCount) + 5, ServerName, false},
        // Asked under something that is no object of this library.
        {&notAnObject, Server_PGSQL, ServerName, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(facade.obtainPropertyIsSupported(c.object, c.type, c.property), c.supported)
            << c.type << " " << c.property;
    // Not in a context that is gone.
    void *context = facade.FCCHandle;
    // The address of a local variable takes the place of a context. The check below must stay an
    // EXPECT: an ASSERT would return before the handle is restored, and TearDown would then pass
    // this address to contextDestroy.
    facade.FCCHandle = &notAnObject;
    EXPECT_FALSE(facade.obtainPropertyIsSupported(nullptr, Server_PGSQL, ServerName));
    facade.FCCHandle = context;
}

} // namespace
