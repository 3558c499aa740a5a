// A CSV file, a JSON file, an XML file and an .xlsx sheet, each run into a
// new table of SQLite, PostgreSQL and MariaDB: the same rows and typed
// values arrive, with a table name holding a space, a quote and non-ASCII
// letters, and field names and values with the same.
#include "ImportFormTestSupport.h"

#include <xlsxwriter.h>

#include <functional>

namespace {

using namespace importtest;

// One kind of source file and how to produce it. The writers capture nothing, which lets them be
// plain function pointers that the test can also compare.
struct Format {
    // Becomes part of both the test's name and the target table's name.
    const char *name;
    // Writes the source through writeSource, or into the folder itself.
    QString (*write)(const std::function<QString(const QString &, const QByteArray &)> &writeSource,
                     const QString &folder, const QString &file);
    // Excel sources give one unselected mapping per sheet.
    bool chooseSheet;
};

using Writer = std::function<QString(const QString &, const QByteArray &)>;

// Every source holds the same two records.
const Format Csv{"Csv",
                 [](const Writer &put, const QString &, const QString &file) {
                     // Inside a quoted CSV field a doubled quote stands for one, so the first name
                     // reads O'Reilly "Ltd", the same as in the other formats.
                     return put(file + ".csv",
                                "id,Unit Name,Größe,price,born\n"
                                "1,\"O'Reilly \"\"Ltd\"\"\",Straße,12.5,2024-02-29\n"
                                "2,Åsa,x,7,1999-12-31\n");
                 },
                 false};
const Format Json{"Json",
                  [](const Writer &put, const QString &, const QString &file) {
                      // The prices and ids are JSON numbers, while the dates are strings, as JSON
                      // has no date type.
                      return put(file + ".json",
                                 R"([{"id": 1, "Unit Name": "O'Reilly \"Ltd\"", "Größe": "Straße", "price": 12.5,
                                      "born": "2024-02-29"},
                                     {"id": 2, "Unit Name": "Åsa", "Größe": "x", "price": 7, "born": "1999-12-31"}])");
                  },
                  false};
const Format Xml{"Xml",
                 [](const Writer &put, const QString &, const QString &file) {
                     // An element cannot be named with a space; the rest is
                     // the same.
                     return put(file + ".xml",
                                R"(<?xml version="1.0" encoding="UTF-8"?>
<rows>
  <row><id>1</id><Unit_Name>O'Reilly "Ltd"</Unit_Name><Größe>Straße</Größe><price>12.5</price><born>2024-02-29</born></row>
  <row><id>2</id><Unit_Name>Åsa</Unit_Name><Größe>x</Größe><price>7</price><born>1999-12-31</born></row>
</rows>)");
                 },
                 false};
const Format Xlsx{"Xlsx",
                  [](const Writer &, const QString &folder, const QString &file) {
                      // libxlsxwriter writes the file itself, so this writer uses the folder and
                      // leaves the callback aside.
                      const QString path = folder + QLatin1Char('/') + file + QStringLiteral(".xlsx");
                      lxw_workbook *book = workbook_new(path.toUtf8().constData());
                      lxw_worksheet *sheet = workbook_add_worksheet(book, "Bestände");
                      lxw_format *day = workbook_add_format(book);
                      // A sheet stores a day as a plain number; the cell's number format is what
                      // marks it as a date.
                      format_set_num_format(day, "yyyy-mm-dd");
                      const char *heads[] = {"id", "Unit Name", "Größe", "price", "born"};
                      for (lxw_col_t c = 0; c < 5; ++c)
                          worksheet_write_string(sheet, 0, c, heads[c], nullptr);
                      // Row 0 holds the heads, so the records start at row 1. Numbers are written
                      // as numbers, not as text, to give the reader typed cells.
                      worksheet_write_number(sheet, 1, 0, 1, nullptr);
                      worksheet_write_string(sheet, 1, 1, "O'Reilly \"Ltd\"", nullptr);
                      worksheet_write_string(sheet, 1, 2, "Straße", nullptr);
                      worksheet_write_number(sheet, 1, 3, 12.5, nullptr);
                      lxw_datetime first{2024, 2, 29, 0, 0, 0};
                      worksheet_write_datetime(sheet, 1, 4, &first, day);
                      worksheet_write_number(sheet, 2, 0, 2, nullptr);
                      worksheet_write_string(sheet, 2, 1, "Åsa", nullptr);
                      worksheet_write_string(sheet, 2, 2, "x", nullptr);
                      worksheet_write_number(sheet, 2, 3, 7, nullptr);
                      lxw_datetime second{1999, 12, 31, 0, 0, 0};
                      worksheet_write_datetime(sheet, 2, 4, &second, day);
                      // An expectation rather than an assertion, because a fatal assertion cannot
                      // be used in a function that returns a value.
                      EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
                      return path;
                  },
                  true};

// Each test gets one system and one format, as pointers to the constants. The target table has a
// name of its own, which TearDown drops again on a server.
class ImportFormatIntoSystemTest : public ImportFormTest,
                                   public ::testing::WithParamInterface<std::tuple<const System *, const Format *>> {
protected:
    void SetUp() override
    {
        ImportFormTest::SetUp();
        if (HasFatalFailure())
            return;
        const System *system = std::get<0>(GetParam());
        if (system->kind) {
            // Serves only the check; startImport looks the server up again and keeps it in the
            // fixture.
            std::optional<kordrivers_test::TestServer> found;
            ZELMORA_REQUIRE_SERVER(system->kind, found);
        }
        ASSERT_TRUE(startImport(*system)) << errorsText();
        // The process number keeps runs sharing a server apart. For CSV in process 4711 the name
        // is: Bestände "Csv' 4711, with a space, both kinds of quote and a non-ASCII letter.
        table = std::string("Bestände \"") + std::get<1>(GetParam())->name + "' " + std::to_string(getpid());
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early, so target or server may still be unset. For
        // SQLite nothing is dropped, as the table lives in the test's own database file.
        if (target && target->kind && server)
            query("DROP TABLE IF EXISTS " + quotedName(table));
        ImportFormTest::TearDown();
    }
    // Unlike quoted(), doubles the quote character inside the name, which the table name needs:
    // PostgreSQL gets "Bestände ""Csv' 4711", while MariaDB's backquote does not occur in it.
    // Going byte by byte is enough, since no part of a multi-byte UTF-8 letter equals an ASCII
    // quote.
    std::string quotedName(const std::string &name) const
    {
        std::string escaped;
        for (const char c : name) {
            escaped += c;
            if (c == target->quote)
                escaped += c;
        }
        return target->quote + escaped + target->quote;
    }

    // The bare name, as the mapping takes it; quotedName is applied only when it goes into SQL.
    std::string table;
};

// Takes one source through the whole import, then reads the table back with SQL, so the outcome is
// judged by what the target holds and not only by what the import reports.
TEST_P(ImportFormatIntoSystemTest, TheRowsAndTypedValuesArriveInANewTable)
{
    const Format &format = *std::get<1>(GetParam());
    const Writer writer = [this](const QString &name, const QByteArray &bytes) { return writeSource(name, bytes); };
    ASSERT_NE(addSource(format.write(writer, documents.path(), QStringLiteral("people"))), nullptr) << popupText();
    ASSERT_EQ(mappings().size(), 1u);
    // Must come before prepareAll, since a sheet's mapping starts out unselected.
    if (format.chooseSheet)
        writeBool(mappings()[0], TableMappingProp::IsSelected, true);
    ASSERT_TRUE(prepareAll()) << popupText();
    // Set after the preparation and before importFormPrepareStart, so this is the name in place
    // when the run is made ready.
    writeString(mappings()[0], TableMappingProp::TargetTableName, table);
    facade.importFormPrepareStart(service);
    facade.startFlow(flow);
    // Read straight after startFlow with no wait between, so the test relies on the run having
    // ended when that call returns.
    ASSERT_TRUE(readFlag(progress, ProgressProp::Succeeded)) << popupText();
    EXPECT_EQ(progressValue(ProgressProp::Added), 2u);

    // The XML source had to spell this field with an underscore, and the column takes the source's
    // name.
    const std::string name = format.write == Xml.write ? "Unit_Name" : "Unit Name";
    // quoted() will do for the field names, as none of them holds a quote character; the table
    // name does and needs quotedName().
    const sqldialect_test::Answer answer =
        query("SELECT id + 1, " + quoted(name) + ", " + quoted("Größe") + ", price * 2, born FROM " +
              quotedName(table) + " ORDER BY id");
    ASSERT_TRUE(answer.ok) << answer.error;
    ASSERT_EQ(answer.rows.size(), 2u);
    // Arithmetic on id and price shows that they arrived as numbers.
    EXPECT_EQ(answer.rows[0][0].value_or("<null>"), "2");
    EXPECT_EQ(answer.rows[0][1].value_or("<null>"), "O'Reilly \"Ltd\"");
    EXPECT_EQ(answer.rows[0][2].value_or("<null>"), "Straße");
    // 12.5 * 2; number() makes 25, 25.0 and 25.00 equal, as systems differ in the decimals they
    // return.
    EXPECT_EQ(number(answer.rows[0][3]), "25");
    // Only the ten characters of the date are compared, so a time following it does not matter.
    EXPECT_EQ(answer.rows[0][4].value_or("<null>").substr(0, 10), "2024-02-29");
    EXPECT_EQ(answer.rows[1][1].value_or("<null>"), "Åsa");
    EXPECT_EQ(number(answer.rows[1][3]), "14");
    EXPECT_EQ(answer.rows[1][4].value_or("<null>").substr(0, 10), "1999-12-31");
}

// Three systems by four formats give twelve tests.
INSTANTIATE_TEST_SUITE_P(FormatsAndSystems, ImportFormatIntoSystemTest,
                         ::testing::Combine(::testing::Values(&Sqlite, &Postgres, &MariaDb),
                                            ::testing::Values(&Csv, &Json, &Xml, &Xlsx)),
                         [](const auto &info) {
                             // Names come out as SQLiteCsv or MariaDBXlsx. GoogleTest accepts only
                             // letters, digits and underscores here, which binds the name of a
                             // System or Format added later.
                             return std::string(std::get<0>(info.param)->name) + std::get<1>(info.param)->name;
                         });

} // namespace
