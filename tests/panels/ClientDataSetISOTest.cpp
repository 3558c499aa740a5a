// Dates and times of the in-memory table as ISO text, both ways.
#include "ClientDataSetISO.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

class ClientDataSetISOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.FieldDefs().Add(QStringLiteral("At"), ftDateTime);
        table.FieldDefs().Add(QStringLiteral("Day"), ftDate);
        table.FieldDefs().Add(QStringLiteral("Clock"), ftTime);
        table.FieldDefs().Add(QStringLiteral("Count"), ftInteger);
        table.FieldDefs().Add(QStringLiteral("Name"), ftString, 20);
        table.CreateDataSet();
        table.Append();
    }
    TField *field(const char *name) { return table.FieldByName(QLatin1String(name)); }
    TClientDataSet_ISO table;
};

TEST_F(ClientDataSetISOTest, DatesAndTimesRoundTripAsIsoText)
{
    struct RoundTrip {
        const char *field;
        const char *text;
        const char *shown;
    };
    const RoundTrip cases[] = {
        {"At", "2024-02-29 23:59:58", "2024-02-29 23:59:58"},
        {"At", "2024-01-31", "2024-01-31 00:00:00"},
        {"At", "2024-05-06 07:08", "2024-05-06 07:08:00"},
        {"Day", "2024-02-29", "2024-02-29"},
        {"Clock", "07:08:09", "07:08:09"},
    };
    for (const RoundTrip &c : cases) {
        SCOPED_TRACE(c.text);
        field(c.field)->SetAsString(QLatin1String(c.text));
        EXPECT_EQ(field(c.field)->AsString(), QLatin1String(c.shown));
        EXPECT_EQ(field(c.field)->DisplayText(), QLatin1String(c.shown));
    }
}

TEST_F(ClientDataSetISOTest, OtherFormsAreRefusedAndTheValueStays)
{
    field("Day")->SetAsString(QStringLiteral("2024-03-01"));
    field("At")->SetAsString(QStringLiteral("2024-03-01 10:00:00"));
    field("Clock")->SetAsString(QStringLiteral("10:00:00"));
    struct Refused {
        const char *field;
        const char *text;
    };
    const Refused cases[] = {
        {"Day", "31/01/2024"}, {"Day", "2024-02-30"},   {"Day", "2024-01-31 10:00:00"},
        {"At", "31/01/2024"},  {"At", "2024-01-31T10:00"}, {"Clock", "25:00:00"},
        {"Clock", "2024-01-31"},
    };
    for (const Refused &c : cases) {
        SCOPED_TRACE(c.text);
        const QString before = field(c.field)->AsString();
        EXPECT_THROW(field(c.field)->SetAsString(QLatin1String(c.text)), EConvertError);
        EXPECT_EQ(field(c.field)->AsString(), before);
    }
}

TEST_F(ClientDataSetISOTest, EmptyTextMakesTheFieldNull)
{
    const std::pair<const char *, const char *> cases[] = {
        {"At", "2024-01-01 01:01:01"}, {"Day", "2024-01-01"}, {"Clock", "01:01:01"}};
    for (const auto &[name, text] : cases) {
        SCOPED_TRACE(name);
        field(name)->SetAsString(QLatin1String(text));
        ASSERT_FALSE(field(name)->IsNull());
        field(name)->SetAsString(QString());
        EXPECT_TRUE(field(name)->IsNull());
        EXPECT_EQ(field(name)->AsString(), QString());
    }
}

TEST_F(ClientDataSetISOTest, OnlyDateTimeAndTimeFieldsGetTheIsoClasses)
{
    EXPECT_NE(dynamic_cast<TDateTimeField_ISO *>(field("At")), nullptr);
    EXPECT_NE(dynamic_cast<TDateField_ISO *>(field("Day")), nullptr);
    EXPECT_NE(dynamic_cast<TTimeField_ISO *>(field("Clock")), nullptr);
    EXPECT_EQ(typeid(*field("Count")), typeid(TIntegerField));
    EXPECT_EQ(typeid(*field("Name")), typeid(TStringField));
}

} // namespace
