// Excel workbooks (.xlsx) as import sources, written by libxlsxwriter: the
// detected type, one unselected table mapping per sheet in the workbook's
// order, and the field names, types and rows of the sheets the user chose,
// with shared and inline texts, numbers and dates shown by their style.
#include "ImportFormTestSupport.h"

#include <xlsxwriter.h>

namespace {

using namespace importtest;

class ImportWorkbookTest : public SqliteImportFormTest {
protected:

    // Regions (names and amounts), Dates (a date and a date-time per row)
    // and an empty Notes sheet.
    QString writeWorkbook(const QString &name)
    {
        const QString path = documents.filePath(name);
        lxw_workbook *book = workbook_new(path.toUtf8().constData());
        lxw_worksheet *regions = workbook_add_worksheet(book, "Regions");
        lxw_worksheet *dates = workbook_add_worksheet(book, "Dates");
        workbook_add_worksheet(book, "Notes");
        worksheet_write_string(regions, 0, 0, "region", nullptr);
        worksheet_write_string(regions, 0, 1, "amount", nullptr);
        worksheet_write_string(regions, 1, 0, "North & Süd", nullptr);
        worksheet_write_number(regions, 1, 1, 12.5, nullptr);
        worksheet_write_string(regions, 2, 0, "East", nullptr);
        worksheet_write_number(regions, 2, 1, 7, nullptr);
        lxw_format *day = workbook_add_format(book);
        format_set_num_format(day, "yyyy-mm-dd");
        lxw_format *stamp = workbook_add_format(book);
        format_set_num_format(stamp, "dd/mm/yyyy hh:mm");
        worksheet_write_string(dates, 0, 0, "day", nullptr);
        worksheet_write_string(dates, 0, 1, "stamp", nullptr);
        lxw_datetime first{2024, 2, 29, 0, 0, 0};
        lxw_datetime second{1999, 12, 31, 18, 30, 0};
        worksheet_write_datetime(dates, 1, 0, &first, day);
        worksheet_write_datetime(dates, 1, 1, &second, stamp);
        EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
        return path;
    }
    void select(void *mapping, bool selected)
    {
        void *accessor = facade.beginReadWriteAccess(mapping);
        kor::objectWriteBool(accessor, TableMappingProp::IsSelected, selected ? 1 : 0, -1);
        facade.endAccess(accessor);
    }
};

TEST_F(ImportWorkbookTest, AWorkbookGivesOneUnselectedMappingPerSheetInItsOrder)
{
    void *source = addSource(writeWorkbook("sales.xlsx"));
    ASSERT_NE(source, nullptr) << popupText();
    EXPECT_EQ(readInt(source, SourceProp::FileType), ImportTypeExcel);
    std::vector<std::string> names;
    for (void *mapping : mappings()) {
        names.push_back(readString(mapping, TableMappingProp::SourceTableName));
        EXPECT_FALSE(readFlag(mapping, TableMappingProp::IsSelected)) << "the user chooses the sheets";
        EXPECT_EQ(readObject(mapping, TableMappingProp::ImportSource), source);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Regions", "Dates", "Notes"}));
    EXPECT_EQ(readString(mappings()[0], TableMappingProp::FilePreview), "region\tamount\nNorth & Süd\t12.5\nEast\t7\n");
}

TEST_F(ImportWorkbookTest, TheChosenSheetsGiveTheirFieldsAndRowsWithDatesByStyle)
{
    ASSERT_NE(addSource(writeWorkbook("sales.xlsx")), nullptr) << popupText();
    const std::vector<void *> sheets = mappings();
    ASSERT_EQ(sheets.size(), 3u);
    select(sheets[0], true);
    select(sheets[1], true);
    ASSERT_TRUE(facade.importFormPrepareFieldMappings(service)) << popupText();

    struct Expected {
        void *mapping;
        std::vector<std::string> columns;
        Rows rows;
    };
    const Expected expected[] = {
        {sheets[0], {"region", "amount"}, {{"North & Süd", "12.5"}, {"East", "7"}}},
        {sheets[1], {"day", "stamp"}, {{"2024-02-29", "1999-12-31 18:30:00"}}},
    };
    for (const Expected &sheet : expected) {
        std::vector<std::string> fields;
        for (void *field : fieldsOf(sheet.mapping))
            fields.push_back(readString(field, FieldMappingProp::TargetFieldName));
        EXPECT_EQ(fields, sheet.columns);
        void *preview = readObject(sheet.mapping, TableMappingProp::PreviewDataset);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(rows(preview), sheet.rows);
    }
}

TEST_F(ImportWorkbookTest, DaySerialsReadAsTheDatesTheWorkbookShows)
{
    // The format counts 1900 as a leap year: its day 60 is a 29th of
    // February that never was, and the days on either side of it are real.
    struct Case {
        double serial;
        const char *date;
    };
    const Case cases[] = {
        {1, "1900-01-01"},           {2, "1900-01-02"},           {59, "1900-02-28"},
        {59.75, "1900-02-28 18:00:00"}, {60, "1900-02-29"},        {61, "1900-03-01"},
        {25569, "1970-01-01"},       {45351.5, "2024-02-29 12:00:00"}, {2958465, "9999-12-31"},
        {3e9, "3000000000"},         {-5, "-5"},
    };
    const QString path = documents.filePath(QStringLiteral("serials.xlsx"));
    lxw_workbook *book = workbook_new(path.toUtf8().constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Days");
    lxw_format *day = workbook_add_format(book);
    format_set_num_format(day, "yyyy-mm-dd");
    lxw_format *stamp = workbook_add_format(book);
    format_set_num_format(stamp, "yyyy-mm-dd hh:mm:ss");
    worksheet_write_string(sheet, 0, 0, "day", nullptr);
    lxw_row_t row = 1;
    for (const Case &c : cases) {
        const bool withTime = std::strchr(c.date, ':') != nullptr;
        worksheet_write_number(sheet, row++, 0, c.serial, withTime ? stamp : day);
    }
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

    ASSERT_NE(addSource(path), nullptr) << popupText();
    select(mappings()[0], true);
    ASSERT_TRUE(facade.importFormPrepareFieldMappings(service)) << popupText();
    void *preview = readObject(mappings()[0], TableMappingProp::PreviewDataset);
    ASSERT_NE(preview, nullptr);
    const Rows read = rows(preview);
    ASSERT_EQ(read.size(), std::size(cases));
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i], std::vector<std::string>{cases[i].date}) << "serial " << cases[i].serial;
}

TEST_F(ImportWorkbookTest, DamagedWorkbooksAreRefusedWithTheReason)
{
    void *source = nullptr;
    const std::pair<QString, const char *> refused[] = {
        {writeSource("broken.xlsx", "PK"), "cannot be read as a workbook"},
        {writeSource("old.xls", "\xD0\xCF\x11\xE0"), "cannot be read as a workbook"},
    };
    for (const auto &[path, message] : refused) {
        forgetImportPosts();
        EXPECT_FALSE(facade.importFormInsertSourceWithTableMapping(service, nullptr, path, source));
        EXPECT_NE(popupText().find(message), std::string::npos) << popupText();
    }
    EXPECT_TRUE(sources().empty());
}

} // namespace
