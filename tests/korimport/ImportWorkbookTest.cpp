// Excel workbooks (.xlsx) as import sources, written by libxlsxwriter: the
// detected type, one unselected table mapping per sheet in the workbook's
// order, and the field names, types and rows of the sheets the user chose,
// with shared and inline texts, numbers and dates shown by their style, in
// either of the two date systems (with small .xls workbooks of the test's
// own making beside them).
#include "ImportFormTestSupport.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <QtEndian>

namespace {

using namespace importtest;

// A cell of a day-count workbook: the number and the style that shows it.
enum class Shown { Date, DateTime, Time };
// The whole part of serial counts days and its fraction is the time of day, so 0.75 is 18:00. The
// .xlsx and .xls writers are fed the same cells, so both files hold the same numbers.
struct DayCell {
    double serial;
    Shown shown;
};

// Sets the 1904 date system in an .xlsx package libxlsxwriter wrote: its
// workbook part gains the flag on its properties element.
bool markDate1904(const QString &path)
{
    int failure = 0;
    // Works on a finished file only: with flags 0 libzip opens an existing archive and creates
    // none, so the workbook must have been closed before.
    zip_t *archive = zip_open(path.toUtf8().constData(), 0, &failure);
    if (!archive)
        return false;
    std::string part;
    if (zip_file_t *file = zip_fopen(archive, "xl/workbook.xml", 0)) {
        char buffer[4096];
        zip_int64_t read = 0;
        while ((read = zip_fread(file, buffer, sizeof buffer)) > 0)
            part.append(buffer, std::size_t(read));
        zip_fclose(file);
    }
    // A missing workbook part leaves the text empty and ends here as well. Discarding drops the
    // archive without writing to it.
    const std::size_t at = part.find("<workbookPr");
    if (at == std::string::npos) {
        zip_discard(archive);
        return false;
    }
    // The flag goes right behind the tag's name with a space before it, so any attributes already
    // there follow it unchanged.
    part.insert(at + std::strlen("<workbookPr"), " date1904=\"true\"");
    // The final 0 leaves the buffer with the caller, and libzip reads it only when the archive is
    // closed. The part must therefore stay alive and unchanged until zip_close returns.
    zip_source_t *source = zip_source_buffer(archive, part.data(), part.size(), 0);
    const bool replaced = source && zip_file_add(archive, "xl/workbook.xml", source, ZIP_FL_OVERWRITE) >= 0;
    // The close stands first so that it also runs when the replacement failed; only then is the
    // new part written to disk.
    return zip_close(archive) == 0 && replaced;
}

// An Excel 97-2003 workbook of one sheet "Days": a header cell "when" and
// one number a row under it, each shown as a date, date-time or time by
// the built-in formats 14, 22 and 21; its DATEMODE record names the system.
QByteArray xlsDayWorkbook(const std::vector<DayCell> &cells, bool from1904)
{
    // A record is its type and its body's length, two little-endian bytes each, and then the body.
    // The length must fit 16 bits, which the short bodies here do.
    const auto record = [](QByteArray &to, quint16 type, const QByteArray &body) {
        char head[4];
        qToLittleEndian<quint16>(type, head);
        qToLittleEndian<quint16>(quint16(body.size()), head + 2);
        to.append(head, 4).append(body);
    };
    const auto le16 = [](quint16 v) {
        char bytes[2];
        qToLittleEndian(v, bytes);
        return QByteArray(bytes, 2);
    };
    const auto le32 = [](quint32 v) {
        char bytes[4];
        qToLittleEndian(v, bytes);
        return QByteArray(bytes, 4);
    };
    // Bytes 2 and 3 tell what the records after it describe: the workbook's globals or a sheet.
    const auto bofOf = [&](quint16 kind) {
        QByteArray body = QByteArray::fromHex("00060500bb0dcc074100000006000000");
        return body.replace(2, 2, le16(kind));
    };
    // Fifteen style formats, then the cell formats: 15 plain, 16 date,
    // 17 date-time, 18 time.
    const auto xf = [&](quint16 format, bool style) {
        // Each format takes 20 bytes: three 16-bit fields and 14 zero bytes. Cells refer to a
        // format by its position among these records, so their order matters.
        return le16(0) + le16(format) + le16(style ? 0xFFF5 : 0x0001) + QByteArray(14, '\0');
    };
    QByteArray globals;
    record(globals, 0x0809, bofOf(0x0005));
    record(globals, 0x0042, le16(1200));
    record(globals, 0x0022, le16(from1904 ? 1 : 0));
    for (int i = 0; i < 15; ++i)
        record(globals, 0x00E0, xf(0, true));
    // These follow the fifteen style formats and so get the indexes 15 to 18, in this order. The
    // header cell and the choice of format for each number below rely on it.
    for (quint16 format : {0, 14, 22, 21})
        record(globals, 0x00E0, xf(format, false));
    // The sheet's position is not known until the globals are complete, so the record is written
    // with a zero there and its offset kept to fill it in later.
    const int boundSheetAt = globals.size();
    record(globals, 0x0085, le32(0) + QByteArray::fromHex("0000") + QByteArray::fromHex("0400") + "Days");
    // The shared text table holds one text, used once: four characters of one byte each. The
    // sheet's header cell refers to it by index 0.
    record(globals, 0x00FC, le32(1) + le32(1) + le16(4) + QByteArray(1, '\0') + "when");
    record(globals, 0x000A, {});
    QByteArray sheet;
    record(sheet, 0x0809, bofOf(0x0010));
    // The used range is given with ends one past the last row and column. Seven cells and the
    // header give rows 0 to 8 and columns 0 to 1.
    record(sheet, 0x0200, le32(0) + le32(quint32(cells.size() + 1)) + le16(0) + le16(1) + le16(0));
    record(sheet, 0x00FD, le16(0) + le16(0) + le16(15) + le32(0));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const quint16 format = cells[i].shown == Shown::Date ? 16 : cells[i].shown == Shown::DateTime ? 17 : 18;
        char number[8];
        qToLittleEndian(cells[i].serial, number);
        // Row 0 is the header, so cell i lands in row i + 1.
        record(sheet, 0x0203, le16(quint16(i + 1)) + le16(0) + le16(format) + QByteArray(number, 8));
    }
    record(sheet, 0x000A, {});
    QByteArray stream = globals + sheet;
    // The sheet follows the globals directly, so it starts at their length. The 4 skips the
    // record's own type and length: the record begins at byte 488, the position is written at 492,
    // and its value is 527.
    stream.replace(boundSheetAt + 4, 4, le32(quint32(globals.size())));
    // The eight sectors set aside below hold 4096 bytes. The fixed records take 583 and each
    // number 18, so up to 195 cells fit; more give an empty result, which the caller must check.
    if (stream.size() > 4096)
        return {};
    // The padding is needed: the header sets the small-stream limit at 0x1000, and a stream
    // shorter than that would be looked up in a small-stream table that this file does not have.
    stream.append(QByteArray(4096 - stream.size(), '\0'));

    // The compound file around it: a header, one allocation sector, one
    // directory sector and the stream in the next eight sectors, large
    // enough to need no small-stream table.
    QByteArray header = QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(16, '\0') + le16(0x3E) + le16(3) +
                        le16(0xFFFE) + le16(9) + le16(6) + QByteArray(6, '\0') + le32(0) + le32(1) + le32(1) +
                        le32(0) + le32(0x1000) + le32(0xFFFFFFFE) + le32(0) + le32(0xFFFFFFFE) + le32(0) + le32(0);
    // The last value written above names sector 0 as the allocation sector. The rest of the
    // header's list is filled with the mark for an unused slot.
    while (header.size() < 512)
        header.append(le32(0xFFFFFFFF));
    // Entry n tells which sector follows sector n. Sector 0 is marked as the allocation table
    // itself, and sector 1, the directory, is a chain of one.
    QByteArray fat = le32(0xFFFFFFFD) + le32(0xFFFFFFFE);
    // The stream's chain: sector 2 leads to 3, and so on until 8 leads to 9, which the end mark
    // after the loop closes. That makes eight sectors of 512 bytes.
    for (quint32 next = 3; next <= 9; ++next)
        fat.append(le32(next));
    fat.append(le32(0xFFFFFFFE));
    while (fat.size() < 512)
        fat.append(le32(0xFFFFFFFF));
    // A directory entry is 128 bytes. The name is stored as UTF-16 from byte 0, and its length
    // counts bytes with the closing zero: "Workbook" gives 2 * 9 = 18. An unused entry has length
    // 0. The 0xFFFFFFFF values mean no sibling or no child.
    const auto entry = [&](const QString &name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e(128, '\0');
        for (int i = 0; i < name.size(); ++i)
            e.replace(2 * i, 2, le16(name.at(i).unicode()));
        e.replace(64, 2, le16(name.isEmpty() ? 0 : quint16(2 * (name.size() + 1))));
        e[66] = char(type);
        e[67] = 1;
        e.replace(68, 12, le32(0xFFFFFFFF) + le32(0xFFFFFFFF) + le32(child));
        e.replace(116, 8, le32(start) + le32(size));
        return e;
    };
    // Entries are numbered by position: the root's child 1 is the "Workbook" entry, whose stream
    // starts at sector 2. Two unused entries then fill the sector.
    QByteArray directory = entry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0) +
                           entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 2, 4096);
    while (directory.size() < 512)
        directory.append(entry(QString(), 0, 0xFFFFFFFF, 0, 0));
    // Sector n starts at byte 512 * (n + 1), so this order must match the sector numbers used in
    // the header, the allocation table and the directory.
    return header + fat + directory + stream;
}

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
        // A date is stored as a plain number, and only the cell's number format marks it as one.
        // The two formats differ in layout and in showing a time, so the test can tell that the
        // time is kept while the layout is not.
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
        // The file is written only by this call, which also frees the workbook with its sheets and
        // formats.
        EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
        return path;
    }
    // Changes a mapping's selection through an accessor, which is closed before the mappings are
    // prepared.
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
    // The header row is part of this preview, unlike the preview dataset of a prepared mapping,
    // where it gives the field names instead.
    EXPECT_EQ(readString(mappings()[0], TableMappingProp::FilePreview), "region\tamount\nNorth & Süd\t12.5\nEast\t7\n");
}

TEST_F(ImportWorkbookTest, TheChosenSheetsGiveTheirFieldsAndRowsWithDatesByStyle)
{
    ASSERT_NE(addSource(writeWorkbook("sales.xlsx")), nullptr) << popupText();
    const std::vector<void *> sheets = mappings();
    ASSERT_EQ(sheets.size(), 3u);
    // The empty Notes sheet stays unselected, so the preparation has to succeed with just two of
    // the three sheets chosen.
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
    // A fraction adds the time: 59.75 is day 59 at 0.75 * 24 = 18:00. The last two lie outside the
    // dates that can be shown, above 9999-12-31 and below zero, and are expected back as plain
    // numbers despite their date style.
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
        // The expected text chooses the style: one with a colon is written with the date-time
        // format, the others with the date format.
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

TEST_F(ImportWorkbookTest, WorkbooksOfEitherDateSystemReadAsTheDatesTheyMean)
{
    // Each value as the workbook means it, with its day count in the 1900
    // system; a 1904 workbook counts 1,462 days fewer to the same date,
    // and a time alone is the same in both.
    struct Case {
        const char *meant;
        Shown shown;
        double serial1900;
    };
    // No date here lies before day 1462, since its count in a 1904 workbook would be negative.
    const Case cases[] = {
        {"1904-01-01", Shown::Date, 1462},
        {"1904-01-02", Shown::Date, 1463},
        {"2024-02-29", Shown::Date, 45351},
        {"2100-03-01", Shown::Date, 73110},
        {"1999-12-31 18:30:00", Shown::DateTime, 36525 + 18.5 / 24},
        {"9999-12-31", Shown::Date, 2958465},
        {"18:00:00", Shown::Time, 0.75},
    };
    for (const bool from1904 : {false, true}) {
        std::vector<DayCell> cells;
        // 2024-02-29 is 45351 in the 1900 system and 45351 - 1462 = 43889 in the 1904 one, while
        // 18:00:00 stays 0.75. The first date becomes exactly 0.
        for (const Case &c : cases)
            cells.push_back({c.shown == Shown::Time || !from1904 ? c.serial1900 : c.serial1900 - 1462, c.shown});
        const QString system = from1904 ? QStringLiteral("1904") : QStringLiteral("1900");

        const QString xlsx = documents.filePath(QStringLiteral("days-%1.xlsx").arg(system));
        lxw_workbook *book = workbook_new(xlsx.toUtf8().constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, "Days");
        // The order must be that of Shown, because each cell picks its format by the enum's value.
        lxw_format *formats[3] = {workbook_add_format(book), workbook_add_format(book), workbook_add_format(book)};
        format_set_num_format(formats[0], "yyyy-mm-dd");
        format_set_num_format(formats[1], "yyyy-mm-dd hh:mm:ss");
        format_set_num_format(formats[2], "hh:mm:ss");
        worksheet_write_string(sheet, 0, 0, "when", nullptr);
        for (std::size_t i = 0; i < cells.size(); ++i)
            worksheet_write_number(sheet, lxw_row_t(i + 1), 0, cells[i].serial, formats[int(cells[i].shown)]);
        ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
        if (from1904)
            ASSERT_TRUE(markDate1904(xlsx));
        const QByteArray xlsBytes = xlsDayWorkbook(cells, from1904);
        ASSERT_FALSE(xlsBytes.isEmpty());
        const QString xls = writeSource(QStringLiteral("days-%1.xls").arg(system), xlsBytes);

        for (const QString &path : {xlsx, xls}) {
            SCOPED_TRACE(path.toStdString());
            // All four workbooks go into the same import, so the sheets of earlier passes are
            // deselected first and only the new one is prepared.
            for (void *mapping : mappings())
                select(mapping, false);
            ASSERT_NE(addSource(path), nullptr) << popupText();
            void *mapping = mappings().back();
            select(mapping, true);
            ASSERT_TRUE(facade.importFormPrepareFieldMappings(service)) << popupText();
            void *preview = readObject(mapping, TableMappingProp::PreviewDataset);
            ASSERT_NE(preview, nullptr);
            const Rows read = rows(preview);
            ASSERT_EQ(read.size(), std::size(cases));
            for (std::size_t i = 0; i < read.size(); ++i) {
                // The .xls reader's library writes day 0 of the 1904 system
                // as its day 1, and nothing tells the two apart after it.
                if (path == xls && from1904 && cells[i].serial == 0)
                    continue;
                EXPECT_EQ(read[i], std::vector<std::string>{cases[i].meant}) << "day count " << cells[i].serial;
            }
        }
    }
}

TEST_F(ImportWorkbookTest, DamagedWorkbooksAreRefusedWithTheReason)
{
    void *source = nullptr;
    // Each file has only the first bytes of its format's signature, so its name and start look
    // right but no workbook follows.
    const std::pair<QString, const char *> refused[] = {
        {writeSource("broken.xlsx", "PK"), "cannot be read as a workbook"},
        {writeSource("old.xls", "\xD0\xCF\x11\xE0"), "cannot be read as a workbook"},
    };
    for (const auto &[path, message] : refused) {
        // Both files expect the same text, so a message left over from the first could hide a
        // missing one for the second.
        forgetImportPosts();
        EXPECT_FALSE(facade.importFormInsertSourceWithTableMapping(service, nullptr, path, source));
        EXPECT_NE(popupText().find(message), std::string::npos) << popupText();
    }
    // A refused file must leave no source behind in the import.
    EXPECT_TRUE(sources().empty());
}

} // namespace
