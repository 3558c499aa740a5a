// Names of field and index definitions added without one: datasets over
// core-library result sets get names that no column can clash with, every
// other dataset the framework's "Field"/"Index" names.
#include "CCDataset.h"
#include "ClientDataSet.h"

#include <gtest/gtest.h>

namespace {

// A dataset of its own class built on the result-set dataset.
class TReportDataset : public TCCDataset {};

TEST(DefItemName, ResultSetDatasetsGetInternalNamesOthersTheFrameworksNames)
{
    TCCDataset resultSet;
    TClientDataSet client;
    TReportDataset report;
    struct Case {
        TDataSet *dataSet;
        const char *datasetName;
        const char *itemClass;
        int id;
        const char *expected;
    };
    const Case cases[] = {
        {&resultSet, "Result1", "TFieldDef", 0, "Result1_ZelmoraInternalField1"},
        {&resultSet, "Result1", "TIndexDef", 4, "Result1_ZelmoraInternalField5"},
        {&resultSet, "", "TFieldDef", 0, "_ZelmoraInternalField1"},
        {&client, "Result1", "TFieldDef", 0, "Result1Field1"},
        {&client, "Result1", "TIndexDef", 1, "Result1Index2"},
        {&client, "", "TFieldDef", 0, "Field1"},
        {&report, "Result1", "TFieldDef", 0, "Result1Field1"},
    };
    for (const Case &c : cases) {
        c.dataSet->Name = QString::fromLatin1(c.datasetName);
        EXPECT_EQ(DefItemName(*c.dataSet, QString::fromLatin1(c.itemClass), c.id), QString::fromLatin1(c.expected))
            << c.dataSet->ClassName().toStdString() << " " << c.itemClass;
    }
}

TEST(DefItemName, AddedDefinitionsAreNamedWithRunningNumbersThatAreNeverReused)
{
    TCCDataset dataset;
    dataset.Name = QStringLiteral("Result1");
    EXPECT_EQ(dataset.FieldDefs().AddFieldDef().Name, QStringLiteral("Result1_ZelmoraInternalField1"));
    EXPECT_EQ(dataset.FieldDefs().AddFieldDef().Name, QStringLiteral("Result1_ZelmoraInternalField2"));
    dataset.FieldDefs().Clear();
    EXPECT_EQ(dataset.FieldDefs().AddFieldDef().Name, QStringLiteral("Result1_ZelmoraInternalField3"));
    // A name given afterwards replaces the generated one.
    dataset.FieldDefs().Add(QStringLiteral("id"), ftInteger);
    EXPECT_EQ(dataset.FieldDefs().Items(1).Name, QStringLiteral("id"));
}

} // namespace
