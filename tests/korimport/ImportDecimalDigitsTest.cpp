// Numbers keep every digit on their way into a table: Parquet decimals of
// every width and a CSV column of decimals wider than a double arrive as
// their exact texts in SQLite, PostgreSQL and MariaDB, and a decimal that a
// double keeps goes into SQLite as the double that a correctly rounding
// parse gives, also where SQLite's own reading of its text is a unit off.
#include "ImportFormTestSupport.h"
#include "ParquetFixtures.h"
#include "ParquetTestWriter.h"

#include <sqlite3.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace {

using namespace importtest;

// A 64-bit linear congruential sequence: the same numbers every run.
struct Sequence {
    std::uint64_t state;
    std::uint64_t next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state ^ (state >> 29);
    }
};

using Wide = __int128;

Wide powerOfTen(int n)
{
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// An unscaled value with the point scale digits from its end, as a decimal
// of that scale is written: "-0.0100", "12.50".
std::string decimalText(Wide unscaled, int scale)
{
    const bool negative = unscaled < 0;
    unsigned __int128 magnitude = negative ? 0 - (unsigned __int128)(unscaled) : (unsigned __int128)(unscaled);
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude);
    if (scale > 0) {
        if (digits.size() <= std::size_t(scale))
            digits.insert(0, std::size_t(scale) + 1 - digits.size(), '0');
        digits.insert(digits.size() - std::size_t(scale), ".");
    }
    return (negative ? "-" : "") + digits;
}

// The value as the big-endian two's complement bytes of a fixed-width decimal.
std::string bigEndian(Wide value, int bytes)
{
    std::string out(std::size_t(bytes), '\0');
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        out[std::size_t(i)] = char(value & 0xFF);
    return out;
}

double parsed(const std::string &text)
{
    double value = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(failed == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

std::uint64_t bitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The cells of a SQLite table read by SQLite itself: each value's storage
// class and text, and the double of a real.
struct StoredCell {
    std::string type, text;
    double real = 0;
};

std::vector<std::vector<StoredCell>> storedCells(const std::string &path, const std::string &sql)
{
    std::vector<std::vector<StoredCell>> rows;
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt *statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        rows.emplace_back();
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            StoredCell cell;
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER: cell.type = "integer"; break;
            case SQLITE_FLOAT: cell.type = "real", cell.real = sqlite3_column_double(statement, c); break;
            case SQLITE_TEXT: cell.type = "text"; break;
            case SQLITE_NULL: cell.type = "null"; break;
            default: cell.type = "blob"; break;
            }
            if (cell.type != "null" && cell.type != "real")
                cell.text = reinterpret_cast<const char *>(sqlite3_column_text(statement, c));
            rows.back().push_back(cell);
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// The declared types of a SQLite table's columns, by name.
std::map<std::string, std::string> declaredTypes(const std::string &path, const std::string &table)
{
    std::map<std::string, std::string> types;
    for (const auto &row : storedCells(path, "SELECT name, type FROM pragma_table_info('" + table + "')"))
        types[row[0].text] = row[1].text;
    return types;
}

// Three decimal columns, one of each physical type a decimal is kept in:
// DECIMAL(9,2) in INT32, DECIMAL(18,4) in INT64, DECIMAL(38,10) in a
// 16-byte fixed array; the ends of each range, the smallest steps, zero,
// NULLs, and a run of values of every length.
struct DecimalFile {
    std::string bytes;
    std::vector<std::array<std::optional<std::string>, 3>> texts; // by row: d9, d18, d38
};

DecimalFile decimalFile()
{
    using namespace parquettest;
    const int precisions[3] = {9, 18, 38}, scales[3] = {2, 4, 10};
    std::vector<std::array<std::optional<Wide>, 3>> values;
    for (int sign : {1, -1}) {
        values.push_back({sign * (powerOfTen(9) - 1), sign * (powerOfTen(18) - 1), sign * (powerOfTen(38) - 1)});
        values.push_back({Wide(sign), Wide(sign), Wide(sign)});
        values.push_back({sign * powerOfTen(8), sign * powerOfTen(17), sign * powerOfTen(37)});
    }
    values.push_back({Wide(0), Wide(0), Wide(0)});
    values.push_back({std::nullopt, std::nullopt, std::nullopt});
    Sequence sequence{20260101};
    for (int r = 0; r < 240; ++r) {
        std::array<std::optional<Wide>, 3> row;
        for (int c = 0; c < 3; ++c) {
            if ((r + c) % 37 == 5)
                continue; // NULL
            const Wide draw = Wide(sequence.next() >> 1) << 63 | Wide(sequence.next() >> 1);
            const Wide value = draw % powerOfTen(1 + r % precisions[c]);
            row[std::size_t(c)] = sequence.next() % 2 ? -value : value;
        }
        values.push_back(row);
    }
    std::vector<Column> columns = {{"d9", Int32, true, 5, false, {}}, {"d18", Int64, true, 5, false, {}},
                                   {"d38", FixedBytes, true, 5, false, {}}};
    columns[2].typeLength = 16;
    DecimalFile file;
    for (const auto &row : values) {
        file.texts.emplace_back();
        for (int c = 0; c < 3; ++c) {
            const std::optional<Wide> &value = row[std::size_t(c)];
            Column &column = columns[std::size_t(c)];
            column.scale = scales[c];
            column.precision = precisions[c];
            if (!value) {
                column.values.push_back(std::nullopt);
                continue;
            }
            column.values.push_back(c == 0   ? int32Bytes(std::int32_t(*value))
                                    : c == 1 ? int64Bytes(std::int64_t(*value))
                                             : bigEndian(*value, 16));
            file.texts.back()[std::size_t(c)] = decimalText(*value, scales[c]);
        }
    }
    file.bytes = write(columns, Zstd);
    return file;
}

class ImportDecimalDigitsTest : public ImportFormTest, public ::testing::WithParamInterface<const System *> {
protected:
    void SetUp() override
    {
        ImportFormTest::SetUp();
        if (HasFatalFailure())
            return;
        if (GetParam()->kind) {
            std::optional<kordrivers_test::TestServer> found;
            ZELMORA_REQUIRE_SERVER(GetParam()->kind, found);
        }
        ASSERT_TRUE(startImport(*GetParam())) << errorsText();
        table = "decimals_" + std::to_string(getpid());
    }
    void TearDown() override
    {
        if (target && target->kind && server)
            query("DROP TABLE IF EXISTS " + quoted(table));
        ImportFormTest::TearDown();
    }
    // The source imported into a new table named table.
    void importSource(const QString &path)
    {
        ASSERT_NE(addSource(path), nullptr) << popupText();
        ASSERT_TRUE(prepareAll()) << popupText();
        writeString(mappings().at(0), TableMappingProp::TargetTableName, table);
        facade.importFormPrepareStart(service);
        facade.startFlow(flow);
        ASSERT_TRUE(readFlag(progress, ProgressProp::Succeeded)) << popupText();
    }
    // The field mappings' types by field name: type, length, scale.
    std::map<std::string, std::tuple<std::string, int, int>> fieldTypes()
    {
        std::map<std::string, std::tuple<std::string, int, int>> types;
        for (void *field : fieldsOf(mappings().at(0)))
            types[readString(field, FieldMappingProp::SourceFieldName)] = {
                readString(field, FieldMappingProp::FieldType), int(readInt(field, FieldMappingProp::FieldLength)),
                int(readInt(field, FieldMappingProp::FieldScale))};
        return types;
    }

    std::string table;
};

// Every cell: on a server each decimal in a DECIMAL or NUMERIC of its own
// digits, read back as the same text; in SQLite the decimals a double does
// not keep as their texts, the narrow ones as reals of the same value.
TEST_P(ImportDecimalDigitsTest, ParquetDecimalsOfEveryWidthKeepEveryDigit)
{
    const DecimalFile file = decimalFile();
    ASSERT_NO_FATAL_FAILURE(
        importSource(writeSource(QStringLiteral("decimals.parquet"), QByteArray::fromStdString(file.bytes))));
    using Type = std::tuple<std::string, int, int>;
    const std::map<std::string, std::map<std::string, Type>> expectedTypes = {
        {"SQLite", {{"d9", {"REAL", 0, 0}}, {"d18", {"DECIMAL_TEXT", 18, 4}}, {"d38", {"DECIMAL_TEXT", 38, 10}}}},
        {"PostgreSQL", {{"d9", {"numeric", 9, 2}}, {"d18", {"numeric", 18, 4}}, {"d38", {"numeric", 38, 10}}}},
        {"MariaDB", {{"d9", {"decimal", 9, 2}}, {"d18", {"decimal", 18, 4}}, {"d38", {"decimal", 38, 10}}}},
    };
    EXPECT_EQ(fieldTypes(), expectedTypes.at(target->name));

    if (!target->kind) {
        const auto declared = declaredTypes(databasePath(), table);
        EXPECT_EQ(declared.at("d18"), "DECIMAL_TEXT(18,4)");
        EXPECT_EQ(declared.at("d38"), "DECIMAL_TEXT(38,10)");
        const auto cells = storedCells(databasePath(), "SELECT d9, d18, d38 FROM " + quoted(table) + " ORDER BY rowid");
        ASSERT_EQ(cells.size(), file.texts.size());
        for (std::size_t r = 0; r < cells.size(); ++r)
            for (std::size_t c = 0; c < 3; ++c) {
                const std::optional<std::string> &want = file.texts[r][c];
                const StoredCell &cell = cells[r][c];
                SCOPED_TRACE("row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1));
                if (!want) {
                    EXPECT_EQ(cell.type, "null");
                } else if (c == 0) {
                    EXPECT_EQ(cell.type, "real");
                    EXPECT_EQ(bitsOf(cell.real), bitsOf(parsed(*want))) << *want;
                } else {
                    EXPECT_EQ(cell.type, "text");
                    EXPECT_EQ(cell.text, *want);
                }
            }
        return;
    }
    const sqldialect_test::Answer answer =
        query("SELECT d9, d18, d38 FROM " + quoted(table) + " ORDER BY d18 IS NULL, d18, d38, d9");
    ASSERT_TRUE(answer.ok) << answer.error;
    // The server's order is its own; the rows compare as a set of texts.
    std::multiset<std::array<std::string, 3>> got, want;
    for (const auto &row : answer.rows)
        got.insert({row[0].value_or("<null>"), row[1].value_or("<null>"), row[2].value_or("<null>")});
    for (const auto &row : file.texts)
        want.insert({row[0].value_or("<null>"), row[1].value_or("<null>"), row[2].value_or("<null>")});
    EXPECT_EQ(got, want);
}

// Files a real engine wrote (parquet/make-decimal-fixtures.mjs), in both
// page versions and every codec it writes: decimals in 4, 8 and 16 bytes,
// plain, delta-packed and in dictionaries, at the ends of their ranges and
// of 16 to 38 digits, and doubles byte stream split, among them ones
// SQLite's reading of their texts gets a unit wrong. Every cell arrives as
// the engine reads it: a decimal as its very text (a double of the same
// value in SQLite where a double keeps it), a double as the same double.
TEST_P(ImportDecimalDigitsTest, DecimalFilesARealEngineWroteArriveCellForCell)
{
    const EngineCells expected = engineCells(QStringLiteral("decimals"));
    const std::vector<std::string> columns = {"id", "d9", "d18", "d38", "few", "dbl"};
    ASSERT_EQ(expected.columns, columns);
    ASSERT_GT(expected.rows.size(), 100u);
    // The columns whose values SQLite keeps as reals: compared as doubles.
    const std::set<std::string> sqliteReals = {"d9", "dbl"};
    std::string select;
    for (const std::string &column : columns)
        select += (select.empty() ? "SELECT " : ", ") + quoted(column);
    select += " FROM " + quoted(table) + " ORDER BY " + quoted("id");
    for (const char *version : {"v1", "v2"})
        for (const char *codec : {"uncompressed", "snappy", "gzip", "zstd", "brotli", "lz4_raw"}) {
            const QString name = QStringLiteral("decimals-%1-%2.parquet").arg(version, codec);
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(run("DROP TABLE IF EXISTS " + quoted(table)));
            ASSERT_TRUE(openService());
            const QString path = documents.filePath(name);
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(FixtureFolder + "/" + name, path));
            ASSERT_NO_FATAL_FAILURE(importSource(path));
            if (!target->kind) {
                const auto declared = declaredTypes(databasePath(), table);
                EXPECT_EQ(declared.at("d18"), "DECIMAL_TEXT(18,4)");
                EXPECT_EQ(declared.at("d38"), "DECIMAL_TEXT(38,10)");
                EXPECT_EQ(declared.at("few"), "DECIMAL_TEXT(18,4)");
                const auto cells = storedCells(databasePath(), select);
                ASSERT_EQ(cells.size(), expected.rows.size());
                for (std::size_t r = 0; r < cells.size(); ++r)
                    for (std::size_t c = 0; c < columns.size(); ++c) {
                        const std::string &want = expected.rows[r][c];
                        const StoredCell &cell = cells[r][c];
                        SCOPED_TRACE("row " + std::to_string(r + 1) + ", column " + columns[c]);
                        if (want == "<null>") {
                            EXPECT_EQ(cell.type, "null");
                        } else if (sqliteReals.count(columns[c])) {
                            EXPECT_EQ(cell.type, "real");
                            EXPECT_EQ(bitsOf(cell.real), bitsOf(parsed(want))) << want;
                        } else {
                            EXPECT_EQ(cell.type, c == 0 ? "integer" : "text");
                            EXPECT_EQ(cell.text, want);
                        }
                    }
                continue;
            }
            const sqldialect_test::Answer answer = query(select);
            ASSERT_TRUE(answer.ok) << answer.error;
            ASSERT_EQ(answer.rows.size(), expected.rows.size());
            for (std::size_t r = 0; r < answer.rows.size(); ++r)
                for (std::size_t c = 0; c < columns.size(); ++c) {
                    const std::string &want = expected.rows[r][c];
                    const std::optional<std::string> &got = answer.rows[r][c];
                    SCOPED_TRACE("row " + std::to_string(r + 1) + ", column " + columns[c]);
                    ASSERT_EQ(got.has_value(), want != "<null>") << got.value_or("<null>");
                    if (!got)
                        continue;
                    if (columns[c] == "dbl")
                        EXPECT_EQ(bitsOf(parsed(*got)), bitsOf(parsed(want))) << *got << " for " << want;
                    else
                        EXPECT_EQ(*got, want);
                }
        }
}

INSTANTIATE_TEST_SUITE_P(Systems, ImportDecimalDigitsTest, ::testing::Values(&Sqlite, &Postgres, &MariaDb),
                         [](const auto &info) { return std::string(info.param->name); });

class ImportDecimalDigitsSqliteTest : public SqliteImportFormTest {
protected:
    std::string importedTable(const QString &name, const QByteArray &bytes)
    {
        EXPECT_NE(addSource(writeSource(name, bytes)), nullptr) << popupText();
        EXPECT_TRUE(prepareAll()) << popupText();
        const std::string table = readString(mappings().at(0), TableMappingProp::TargetTableName);
        facade.importFormPrepareStart(service);
        facade.startFlow(flow);
        EXPECT_TRUE(readFlag(progress, ProgressProp::Succeeded)) << popupText();
        return table;
    }
};

// A typed text file: a column holding a number a double does not keep is
// typed as decimals kept as their texts, every value as written; a column
// of numbers of sixteen and seventeen digits that doubles keep stays real.
TEST_F(ImportDecimalDigitsSqliteTest, ADelimitedColumnOfDecimalsWiderThanADoubleKeepsEveryDigit)
{
    const std::vector<std::array<const char *, 3>> values = {
        {"99999999999999.9999", "-2475.218316874528", "1.5"},
        {"-9999999999999999999999999999.9999999999", "0.1000000000000001", "-2"},
        {"0.0001", "12345678.90123456", "0.25"},
        {"12345678901234567.5", "-9007199254740992", "3"},
        {"7", "1.7976931348623157e308", "1e-3"},
        {"-0.0000000001", "0.30000000000000004", "10"},
    };
    QByteArray csv = "wide,kept,plain\n";
    for (const auto &row : values)
        csv += QByteArray(row[0]) + "," + row[1] + "," + row[2] + "\n";
    const std::string table = importedTable(QStringLiteral("wide.csv"), csv);
    const auto declared = declaredTypes(databasePath(), table);
    EXPECT_EQ(declared.at("wide"), "DECIMAL_TEXT(38,10)");
    EXPECT_EQ(declared.at("kept"), "REAL");
    EXPECT_EQ(declared.at("plain"), "REAL");
    const auto cells = storedCells(databasePath(), "SELECT wide, kept, plain FROM " + quoted(table) + " ORDER BY rowid");
    ASSERT_EQ(cells.size(), values.size());
    for (std::size_t r = 0; r < values.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r + 1));
        EXPECT_EQ(cells[r][0].type, "text");
        EXPECT_EQ(cells[r][0].text, values[r][0]);
        for (std::size_t c : {1, 2}) {
            EXPECT_EQ(cells[r][c].type, "real") << values[r][c];
            EXPECT_EQ(bitsOf(cells[r][c].real), bitsOf(parsed(values[r][c]))) << values[r][c];
        }
    }
}

// The precision a Parquet footer gives its decimal columns may say
// anything: none, less than nothing, more than the stored width holds, less
// than the scale, or fewer digits than a value has. A precision that says
// nothing or too much is the width's; a value of more digits than its
// column's precision refuses the file, naming the column.
TEST_F(ImportDecimalDigitsSqliteTest, HostileDecimalPrecisionsKeepEveryDigitOrRefuseTheFile)
{
    using namespace parquettest;
    struct Case {
        const char *what;
        int precision, scale;
        std::int64_t unscaled;
        std::string text;  // the value as it arrives; empty when the file is refused
        std::string type;  // the field's type, its length and its scale
    };
    const Case cases[] = {
        {"no precision", 0, 4, 999999999999999999, "99999999999999.9999", "DECIMAL_TEXT(18,4)"},
        {"a negative precision", -5, 4, -123456789012345678, "-12345678901234.5678", "DECIMAL_TEXT(18,4)"},
        {"more than the width holds", 40, 2, 1, "0.01", "DECIMAL_TEXT(18,2)"},
        {"the largest precision", 2147483647, 0, -7, "-7", "DECIMAL_TEXT(18,0)"},
        {"less than the scale", 2, 6, 12, "0.000012", "REAL(0,0)"},
        {"fewer digits than the value", 3, 1, 12345, "", ""},
    };
    int made = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openService());
        Column column{"amount", Int64, true, 5, false, {int64Bytes(c.unscaled), std::nullopt}};
        column.scale = c.scale;
        column.precision = c.precision;
        const QString name = QStringLiteral("hostile%1.parquet").arg(made++);
        ASSERT_NE(addSource(writeSource(name, QByteArray::fromStdString(write({column}, Uncompressed)))), nullptr)
            << popupText();
        if (c.text.empty()) {
            EXPECT_FALSE(prepareAll());
            EXPECT_NE(popupText().find("\"amount\" has more digits than its precision (3)"), std::string::npos)
                << popupText();
            continue;
        }
        ASSERT_TRUE(prepareAll()) << popupText();
        void *field = fieldsOf(mappings().at(0)).at(0);
        EXPECT_EQ(readString(field, FieldMappingProp::FieldType) + "(" +
                      std::to_string(readInt(field, FieldMappingProp::FieldLength)) + "," +
                      std::to_string(readInt(field, FieldMappingProp::FieldScale)) + ")",
                  c.type);
        const Rows preview = rows(readObject(mappings().at(0), TableMappingProp::PreviewDataset));
        EXPECT_EQ(preview, (Rows{{c.text}, {"<null>"}}));
    }
}

// The shortest texts of doubles that SQLite's own reading of a text turns
// into a neighbouring double, found among a deterministic run of doubles;
// the one a user met stands first.
std::vector<std::string> textsSqliteMisreads()
{
    std::vector<std::string> found = {"-2475.218316874528"};
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT CAST(?1 AS REAL)", -1, &statement, nullptr);
    Sequence sequence{77};
    for (int i = 0; i < 200000 && found.size() < 60; ++i) {
        const std::uint64_t draw = sequence.next();
        const double value = std::ldexp(double(draw >> 11), int(sequence.next() % 120) - 110) * (draw & 1 ? -1 : 1);
        char buffer[64];
        const std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
        if (text.find_first_of(".e") == std::string::npos)
            continue;
        sqlite3_bind_text(statement, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW && bitsOf(sqlite3_column_double(statement, 0)) != bitsOf(value))
            found.push_back(text);
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return found;
}

// Every cell is the very double its text names, bit for bit.
TEST_F(ImportDecimalDigitsSqliteTest, DecimalsSqliteMisreadsGoInAsTheirNearestDoubles)
{
    const std::vector<std::string> texts = textsSqliteMisreads();
    QByteArray csv = "id,x\n";
    for (std::size_t i = 0; i < texts.size(); ++i)
        csv += QByteArray::number(qulonglong(i)) + "," + QByteArray::fromStdString(texts[i]) + "\n";
    const std::string table = importedTable(QStringLiteral("misread.csv"), csv);
    EXPECT_EQ(declaredTypes(databasePath(), table).at("x"), "REAL");
    const auto cells = storedCells(databasePath(), "SELECT x FROM " + quoted(table) + " ORDER BY id");
    ASSERT_EQ(cells.size(), texts.size());
    for (std::size_t r = 0; r < texts.size(); ++r) {
        EXPECT_EQ(cells[r][0].type, "real") << texts[r];
        EXPECT_EQ(bitsOf(cells[r][0].real), bitsOf(parsed(texts[r]))) << texts[r];
    }
}

} // namespace
