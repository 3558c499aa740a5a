// Each cell of a delimited file lands in SQLite as the value it says, of
// the type the column's declared type makes of it: cells that fit the type
// chosen for the column and cells after them that do not (numbers
// with blanks, signs and leading zeros, numbers too large for an integer,
// dates in other forms or not valid, texts in number columns, quoted empty
// cells, letters beyond ASCII). A column read into two fields gives both
// its values.
#include "ImportFormTestSupport.h"

#include <map>

namespace {

using namespace importtest;

using ImportCellValuesTest = SqliteImportFormTest;

// One cell after the rows of the column's own kind, in the column of its
// kind, and how it reads back: its storage type and value ("null:" for NULL).
struct Cell {
    const char *column;
    const char *text; // as written in the file, quotes and all
    const char *stored;
};

const Cell Cells[] = {
    {"i", "42", "integer:42"},
    {"i", "-7", "integer:-7"},
    {"i", "+7", "integer:7"},
    {"i", "0", "integer:0"},
    {"i", "-0", "integer:0"},
    {"i", " 12 ", "integer:12"},
    {"i", "007", "integer:7"},
    {"i", "123456789012345678", "integer:123456789012345678"},
    {"i", "-123456789012345678", "integer:-123456789012345678"},
    {"i", "9223372036854775807", "integer:9223372036854775807"},
    {"i", "9223372036854775808", "real:9.2233720368547758e+18"},
    {"i", "12.0", "integer:12"},
    {"i", "12.5", "real:12.5"},
    {"i", "1e3", "integer:1000"},
    {"i", "abc", "text:abc"},
    {"i", "-", "text:-"},
    {"i", "12a", "text:12a"},
    {"i", "4-2", "text:4-2"},
    {"i", "\"5\"", "integer:5"},
    {"i", "", "null:"},
    {"i", "\"\"", "null:"},
    {"r", "0.1", "real:0.10000000000000001"},
    {"r", "12.50", "real:12.5"},
    {"r", "-3.25", "real:-3.25"},
    {"r", "0.30000000000000004", "real:0.30000000000000004"},
    {"r", "7", "real:7.0"},
    {"r", ".5", "real:0.5"},
    {"r", "1e-3", "real:0.001"},
    {"r", "\"1,5\"", "text:1,5"},
    {"r", "abc", "text:abc"},
    {"r", "", "null:"},
    {"d", "2024-02-29", "text:2024-02-29"},
    {"d", "2023-02-29", "text:2023-02-29"},
    {"d", "2024-5-7", "text:2024-05-07"},
    {"d", " 2024-05-07", "text:2024-05-07"},
    {"d", "2024/05/07", "text:2024-05-07"},
    {"d", "0099-01-02", "text:0099-01-02"},
    {"d", "2024-05-07 25:00:00", "text:2024-05-07 25:00:00"},
    {"d", "2024-13-01", "text:2024-13-01"},
    {"d", "20240507", "integer:20240507"},
    {"d", "abc", "text:abc"},
    {"d", "", "null:"},
    {"t", "2024-05-07 10:00:00", "text:2024-05-07 10:00:00"},
    {"t", "2024-05-07 9:05", "text:2024-05-07 09:05:00"},
    {"t", "2024-05-07T23:59:59.125", "text:2024-05-07 23:59:59.125"},
    {"t", "2024-05-07 23:59:60", "text:2024-05-07 23:59:60"},
    {"t", "2024-05-07", "text:2024-05-07"},
    {"s", "\"M\xC3\xBCller, J\xC3\xBCrgen\"", "text:M\xC3\xBCller, J\xC3\xBCrgen"},
    {"s", "\"  padded, \"\"quoted\"\"  \"", "text:  padded, \"quoted\"  "},
    {"s", "12", "text:12"},
    {"s", "\"\"", "text:"},
    {"s", "", "null:"},
};

TEST_F(ImportCellValuesTest, EveryCellKeepsItsValueInTheTypeOfItsColumn)
{
    const std::vector<std::string> columns = {"i", "r", "d", "t", "s"};
    QByteArray bytes = "id,i,r,d,t,s\n";
    // The rows of each column's kind: integer, decimal, date, date and time,
    // text.
    int id = 0;
    for (; id < 100; ++id)
        bytes += QByteArray::number(id) + "," + QByteArray::number(id * 3) + "," + QByteArray::number(id) +
                 ".25,2024-01-" + QByteArray::number(10 + id % 19) + ",2024-01-02 03:04:" +
                 QByteArray::number(10 + id % 50) + ",name " + QByteArray::number(id) + "\n";
    for (const Cell &cell : Cells) {
        bytes += QByteArray::number(id++);
        for (const std::string &column : columns)
            bytes += "," + QByteArray(column == cell.column ? cell.text : "");
        bytes += "\n";
    }
    addSource(writeSource("cells.csv", bytes));
    ASSERT_TRUE(prepareAll()) << popupText();
    // Typed from every row, these columns would be text; each is given the
    // type of its kind, as the user does on the field page, so that the
    // cells that do not fit it are put to the test.
    const std::map<std::string, std::pair<const char *, ImportValueKind>> chosen = {
        {"i", {"INTEGER", ValueInteger}}, {"r", {"REAL", ValueDecimal}}, {"d", {"DATE", ValueDate}},
        {"t", {"DATETIME", ValueDateTime}}};
    for (void *field : fieldsOf(mappings()[0]))
        if (const auto found = chosen.find(readString(field, FieldMappingProp::SourceFieldName)); found != chosen.end()) {
            writeString(field, FieldMappingProp::FieldType, found->second.first);
            writeInt(field, FieldMappingProp::ImportDataType, found->second.second);
        }
    facade.importFormPrepareStart(service);
    facade.startFlow(flow);
    ASSERT_TRUE(readFlag(progress, ProgressProp::Succeeded)) << popupText();

    const sqldialect_test::Answer types =
        query("SELECT name, type FROM pragma_table_info('cells') ORDER BY cid");
    ASSERT_TRUE(types.ok) << types.error;
    std::vector<std::string> declared;
    for (const auto &row : types.rows)
        declared.push_back(row[0].value_or("") + " " + row[1].value_or(""));
    EXPECT_EQ(declared, (std::vector<std::string>{"id INTEGER", "i INTEGER", "r REAL", "d DATE", "t DATETIME",
                                                  "s TEXT"}));

    id = 100;
    for (const Cell &cell : Cells) {
        SCOPED_TRACE(std::string(cell.column) + " <" + cell.text + ">");
        const std::string c = cell.column;
        const sqldialect_test::Answer answer =
            query("SELECT typeof(" + c + ") || ':' || coalesce(CASE typeof(" + c + ") WHEN 'real' THEN printf('%!.17g', " +
                  c + ") ELSE " + c + " END, '') FROM cells WHERE id = " + std::to_string(id++));
        ASSERT_TRUE(answer.ok && answer.rows.size() == 1) << answer.error;
        EXPECT_EQ(answer.rows[0][0].value_or("<none>"), cell.stored);
    }
}

TEST_F(ImportCellValuesTest, AColumnReadIntoTwoFieldsGivesBothItsValues)
{
    addSource(writeSource("twice.csv", "id,name,note\n1,\"M\xC3\xBCller, J\xC3\xBCrgen\",a\n2,,b\n3,"
                                       "a name longer than any short text,c\n"));
    ASSERT_TRUE(prepareAll()) << popupText();
    const std::vector<void *> fields = fieldsOf(mappings()[0]);
    ASSERT_EQ(fields.size(), 3u);
    // The note field reads the name column too.
    writeInt(fields[2], FieldMappingProp::SourceField, 1);
    facade.importFormPrepareStart(service);
    facade.startFlow(flow);
    ASSERT_TRUE(readFlag(progress, ProgressProp::Succeeded)) << popupText();
    const sqldialect_test::Answer answer = query("SELECT name, note FROM twice ORDER BY id");
    ASSERT_TRUE(answer.ok) << answer.error;
    EXPECT_EQ(answer.rows, (std::vector<std::vector<std::optional<std::string>>>{
                               {"M\xC3\xBCller, J\xC3\xBCrgen", "M\xC3\xBCller, J\xC3\xBCrgen"},
                               {std::nullopt, std::nullopt},
                               {"a name longer than any short text", "a name longer than any short text"}}));
}

} // namespace
