// The search bar's walk through a dataset and the record guard, over an
// in-memory table of five records.
#include "ZelmoraDataSetSearch.h"

#include "ClientDataSet.h"
#include "DataSetFields.h"

#include <gtest/gtest.h>

namespace {

class DataSetSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.FieldDefs().Add(QStringLiteral("Name"), ftWideString, 40);
        table.FieldDefs().Add(QStringLiteral("City"), ftWideString, 40);
        table.CreateDataSet();
        // Record 1 to 5.
        const char *rows[][2] = {{"Anna", "Oslo"}, {"Bert", "Bergen"}, {"Cleo", "oslo"}, {"Dina", "Rome"},
                                 {"Emil", "Lima"}};
        for (const auto &row : rows) {
            table.Append();
            name()->SetAsString(QString::fromLatin1(row[0]));
            city()->SetAsString(QString::fromLatin1(row[1]));
            table.Post();
        }
    }

    TField *name() { return table.FieldByName(QStringLiteral("Name")); }
    TField *city() { return table.FieldByName(QStringLiteral("City")); }
    QList<TField *> all() { return {name(), city()}; }

    // Searches from the given record with the selected cell on Name, as
    // the grid does; answers "<record> <field>" or "none".
    QString find(int from, const QString &text, bool forward, bool whole = false, bool caseSensitive = false,
                 const QString &ignore = QStringLiteral("\x01"))
    {
        table.SetRecNo(from);
        TField *found = FindInDataSet(&table, {city()}, all(), text, forward, whole, caseSensitive, ignore);
        if (!found)
            return QStringLiteral("none at %1").arg(table.RecNo());
        return QStringLiteral("%1 %2").arg(table.RecNo()).arg(found->FieldName);
    }

    TClientDataSet table;
};

TEST_F(DataSetSearchTest, FindsWithinTheRowThenWalksAndWrapsBothWays)
{
    const struct {
        int from;
        const char *text;
        bool forward;
        const char *expected;
    } cases[] = {
        {1, "oslo", true, "1 City"},   // after the selected cell, in the same row
        {2, "oslo", true, "3 City"},
        {3, "Anna", true, "1 Name"},   // past the last record, round to the first
        {5, "ert", true, "2 Name"},
        {3, "Emil", false, "5 Name"},  // before the first record, round to the last
        {4, "gen", false, "2 City"},
        {2, "nobody", true, "none at 2"}, // every record once, then back where it began
        {2, "nobody", false, "none at 2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.from));
        EXPECT_EQ(find(c.from, QString::fromLatin1(c.text), c.forward), QString::fromLatin1(c.expected));
    }
}

TEST_F(DataSetSearchTest, WholeValueCaseAndTheIgnoredValue)
{
    EXPECT_EQ(find(4, QStringLiteral("oslo"), true, true, false), QStringLiteral("3 City"));
    EXPECT_EQ(find(4, QStringLiteral("Oslo"), true, true, false), QStringLiteral("1 City"));
    EXPECT_EQ(find(4, QStringLiteral("osl"), true, true, false), QStringLiteral("none at 4"));
    EXPECT_EQ(find(4, QStringLiteral("oslo"), true, false, true), QStringLiteral("3 City"));
    // The value the bar passes to be skipped is never found, though it holds the text.
    EXPECT_EQ(find(2, QStringLiteral("sl"), true, false, false, QStringLiteral("oslo")), QStringLiteral("1 City"));

    TClientDataSet empty;
    empty.FieldDefs().Add(QStringLiteral("Name"), ftWideString, 40);
    empty.CreateDataSet();
    EXPECT_EQ(FindInDataSet(&empty, {}, {empty.Fields(0)}, QStringLiteral("a"), true, false, false, QString()),
              nullptr);
}

TEST_F(DataSetSearchTest, AColumnIsFoundByItsTitle)
{
    city()->DisplayLabelText = QStringLiteral("Home town");
    EXPECT_EQ(FindInCurrentRecord(&table, {name()}, {city()}, QStringLiteral("TOWN")), city());
    EXPECT_EQ(FindInCurrentRecord(&table, {name(), city()}, {}, QStringLiteral("am")), name());
    EXPECT_EQ(FindInCurrentRecord(&table, {name()}, {city()}, QStringLiteral("zip")), nullptr);
}

TEST_F(DataSetSearchTest, TheGuardPutsTheTableBackOrOnItsFirstRecord)
{
    table.SetRecNo(4);
    {
        TZelmoraBookmark guard(&table);
        table.First();
    }
    EXPECT_EQ(table.RecNo(), 4);

    table.SetRecNo(5);
    {
        TZelmoraBookmark guard(&table);
        table.Last();
        table.Delete();
        table.Last();
        table.Delete();
        table.Last();
        table.Delete(); // three left
    }
    EXPECT_EQ(table.RecNo(), 1);

    TClientDataSet empty;
    empty.FieldDefs().Add(QStringLiteral("Name"), ftWideString, 40);
    empty.CreateDataSet();
    {
        TZelmoraBookmark guard(&empty);
        empty.Append();
        empty.Fields(0)->SetAsString(QStringLiteral("a"));
        empty.Post();
        empty.Append();
        empty.Fields(0)->SetAsString(QStringLiteral("b"));
        empty.Post();
    }
    EXPECT_EQ(empty.RecNo(), 1);
}

} // namespace
