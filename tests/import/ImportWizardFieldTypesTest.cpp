// The target types the data-mapping page offers for the fields of a source:
// a file that declares its columns' types is typed by them, any other by
// every value of its rows, so that a fraction far down a column of whole
// numbers never leaves it typed INTEGER, and numbers written with a power
// of ten are numbers.
#include "ImportWizardTestSupport.h"

#include "../korimport/ParquetTestWriter.h"

#include <shapefil.h>
#include <xlsxwriter.h>

#include <QTableWidget>
#include <QTest>

#include <functional>
#include <map>

namespace {

using namespace importtest;
using namespace importwizardtest;

constexpr int Records = 250;
// Far below the rows a preview reads.
constexpr int FractionAt = 210;

// The whole numbers of the column, with the fraction at FractionAt.
double mpgOf(int record) { return record == FractionAt ? 17.5 : double(10 + record % 20); }

QByteArray csvRecords()
{
    QByteArray text = "id,mpg\n";
    for (int i = 1; i <= Records; ++i)
        text += QByteArray::number(i) + "," + QByteArray::number(mpgOf(i)) + "\n";
    return text;
}

// JSON numbers with an exponent, far down and near the top.
QByteArray jsonRecords()
{
    QByteArray text = "[";
    for (int i = 1; i <= Records; ++i)
        text += (i > 1 ? "," : "") + QByteArray(R"({"id": )") + QByteArray::number(i) + R"(, "mpg": )" +
                (i == 3 ? QByteArray("1e5") : i == FractionAt ? QByteArray("2.5E-3") : QByteArray::number(mpgOf(i))) +
                "}";
    return text + "]";
}

class ImportWizardFieldTypesTest;

struct Format {
    const char *name;
    QString (*write)(ImportWizardFieldTypesTest &test);
    std::map<std::string, std::string> types;
};

// gtest names a case by its format.
void PrintTo(const Format &format, std::ostream *out) { *out << format.name; }

class ImportWizardFieldTypesTest : public ImportWizardFrameTest, public ::testing::WithParamInterface<Format> {
public:
    QString writeCsv() { return writeSource(QStringLiteral("cars.csv"), csvRecords()); }
    QString writeJson() { return writeSource(QStringLiteral("cars.json"), jsonRecords()); }
    QString writeWorkbook(const QString &name)
    {
        const QString path = documents.filePath(name);
        lxw_workbook *book = workbook_new(path.toUtf8().constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, "cars");
        worksheet_write_string(sheet, 0, 0, "id", nullptr);
        worksheet_write_string(sheet, 0, 1, "mpg", nullptr);
        for (int i = 1; i <= Records; ++i) {
            worksheet_write_number(sheet, lxw_row_t(i), 0, i, nullptr);
            worksheet_write_number(sheet, lxw_row_t(i), 1, mpgOf(i), nullptr);
        }
        EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
        return path;
    }

    // A double column whose values read as whole numbers until far down, an
    // integer column, and a text column of digits that ends in a code.
    QString writeParquet(const QString &name)
    {
        using namespace parquettest;
        Column id{"id", Int64}, mpg{"mpg", Double}, code{"code", ByteArray};
        code.convertedType = 0;
        for (int i = 1; i <= Records; ++i) {
            id.values.push_back(int64Bytes(i));
            mpg.values.push_back(doubleBytes(mpgOf(i)));
            code.values.push_back(i == FractionAt ? std::string("A17") : std::to_string(100 + i));
        }
        return writeSource(name, QByteArray::fromStdString(write({id, mpg, code}, Snappy)));
    }

    // A numeric field without decimals and a character field of digits
    // that ends in a code.
    QString writeDbase(const QString &name)
    {
        const QString path = documents.filePath(name);
        DBFHandle dbf = DBFCreate(path.toUtf8().constData());
        EXPECT_NE(dbf, nullptr);
        DBFAddField(dbf, "ID", FTInteger, 6, 0);
        DBFAddField(dbf, "CODE", FTString, 10, 0);
        for (int i = 0; i < Records; ++i) {
            DBFWriteIntegerAttribute(dbf, i, 0, i + 1);
            DBFWriteStringAttribute(dbf, i, 1, i + 1 == FractionAt ? "A17" : std::to_string(100 + i).c_str());
        }
        DBFClose(dbf);
        return path;
    }

protected:
    // The type the field page offers for each target field.
    std::map<std::string, std::string> offeredTypes()
    {
        QTableWidget *grid = frame->ngFieldMapping2;
        constexpr int Target = 2, Type = 3;
        std::map<std::string, std::string> types;
        for (int row = 0; row < grid->rowCount(); ++row)
            types[grid->item(row, Target)->text().toStdString()] = grid->item(row, Type)->text().toStdString();
        return types;
    }
};

TEST_P(ImportWizardFieldTypesTest, EveryValueFitsTheTypeOffered)
{
    addSource(GetParam().write(*this));
    ASSERT_EQ(mappings().size(), 1u);
    // A workbook's sheets wait to be chosen.
    writeBool(mappings()[0], TableMappingProp::IsSelected, true);
    attach();
    QTest::mouseClick(frame->btNext, Qt::LeftButton);
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(frame->CurrentStep(), isDataMapping) << boxes.join('\n').toStdString();
    EXPECT_EQ(offeredTypes(), GetParam().types);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ImportWizardFieldTypesTest,
    ::testing::Values(
        Format{"CsvWithAFractionFarDown",
               [](ImportWizardFieldTypesTest &t) { return t.writeCsv(); },
               {{"id", "INTEGER"}, {"mpg", "REAL"}}},
        Format{"JsonNumbersWithAPowerOfTen",
               [](ImportWizardFieldTypesTest &t) { return t.writeJson(); },
               {{"id", "INTEGER"}, {"mpg", "REAL"}}},
        Format{"WorkbookWithAFractionFarDown",
               [](ImportWizardFieldTypesTest &t) { return t.writeWorkbook(QStringLiteral("cars.xlsx")); },
               {{"id", "INTEGER"}, {"mpg", "REAL"}}},
        Format{"ParquetTypedByItsColumns",
               [](ImportWizardFieldTypesTest &t) { return t.writeParquet(QStringLiteral("cars.parquet")); },
               {{"id", "INTEGER"}, {"mpg", "REAL"}, {"code", "TEXT"}}},
        Format{"DbaseTypedByItsFields",
               [](ImportWizardFieldTypesTest &t) { return t.writeDbase(QStringLiteral("cars.dbf")); },
               {{"ID", "INTEGER"}, {"CODE", "TEXT"}}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
