// Parquet files written by a current analytical engine (tests/korimport/
// parquet/make-fixtures.mjs made them, and wrote beside them the cells as
// the engine reads them back): every physical and logical type with NULLs,
// the ends of each range and text beyond ASCII, in both page versions and
// every codec read here, and a long table whose row groups, pages,
// dictionaries and delta blocks are many. Each cell the import reads must be
// the engine's.
#include "ImportFormTestSupport.h"
#include "ParquetFixtures.h"
#include "ParquetTestWriter.h"

#include <QCryptographicHash>

#include <charconv>

namespace {

using namespace importtest;

// Significant digits of a number's text, for "no longer than the engine's".
std::size_t significantDigits(const std::string &text)
{
    std::string digits;
    for (char ch : text.substr(0, text.find_first_of("eE")))
        if (ch >= '0' && ch <= '9')
            digits += ch;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 1;
    const std::size_t last = digits.find_last_not_of('0');
    return last - first + 1;
}

template <typename Number> Number parsed(const std::string &text)
{
    Number value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

class ParquetEngineFilesTest : public SqliteImportFormTest {
protected:
    void *addFixture(const QString &name)
    {
        // A private copy: the import keeps nothing of a source's folder.
        const QString path = documents.filePath(name + ".parquet");
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(FixtureFolder + "/" + name + ".parquet", path));
        return addSource(path);
    }
};

// The preview shows each cell as the reader gives it, before any typing by
// the target.
TEST_F(ParquetEngineFilesTest, EveryTypeInEveryCodecAndPageVersionReadsAsTheEngineReadsIt)
{
    const EngineCells expected = engineCells("types");
    ASSERT_EQ(expected.rows.size(), 5u);
    // Floats are compared as floats: the same value, in no more digits than
    // the engine's shortest text.
    const std::set<std::string> floats = {"f32"}, doubles = {"f64"};
    for (const char *version : {"v1", "v2"})
        for (const char *codec : {"uncompressed", "snappy", "gzip", "zstd", "brotli", "lz4_raw"}) {
            const QString name = QStringLiteral("types-%1-%2").arg(version, codec);
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(openService());
            ASSERT_NE(addFixture(name), nullptr) << popupText();
            ASSERT_TRUE(facade.importFormPrepareFieldMappings(service)) << popupText();
            void *mapping = mappings().at(0);
            std::vector<std::string> fields;
            for (void *field : fieldsOf(mapping))
                fields.push_back(readString(field, FieldMappingProp::SourceFieldName));
            EXPECT_EQ(fields, expected.columns);
            void *preview = readObject(mapping, TableMappingProp::PreviewDataset);
            ASSERT_NE(preview, nullptr);
            const Rows got = rows(preview);
            ASSERT_EQ(got.size(), expected.rows.size());
            for (std::size_t r = 0; r < got.size(); ++r) {
                ASSERT_EQ(got[r].size(), expected.columns.size());
                for (std::size_t c = 0; c < got[r].size(); ++c) {
                    const std::string &column = expected.columns[c], &want = expected.rows[r][c], &cell = got[r][c];
                    SCOPED_TRACE("row " + std::to_string(r + 1) + ", column " + column);
                    if (want != "<null>" && (floats.count(column) || doubles.count(column))) {
                        if (floats.count(column))
                            EXPECT_EQ(parsed<float>(cell), parsed<float>(want)) << cell << " for " << want;
                        else
                            EXPECT_EQ(parsed<double>(cell), parsed<double>(want)) << cell << " for " << want;
                        EXPECT_LE(significantDigits(cell), significantDigits(want)) << cell << " for " << want;
                    } else {
                        EXPECT_EQ(cell, want);
                    }
                }
            }
        }
}

// Every field imported as text, so that the table holds the reader's own
// texts; the run reads the file row group by row group as it goes.
TEST_F(ParquetEngineFilesTest, ALongTableInManyPagesAndRowGroupsImportsEveryCellAsTheEngineReadsIt)
{
    const EngineCells expected = engineCells("many");
    ASSERT_EQ(expected.digests.size(), expected.columns.size());
    for (const char *name : {"many-v1-zstd", "many-v2-snappy"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(openService());
        ASSERT_NE(addFixture(name), nullptr) << popupText();
        ASSERT_TRUE(prepareAll()) << popupText();
        void *mapping = mappings().at(0);
        const std::string table = readString(mapping, TableMappingProp::TargetTableName);
        for (void *field : fieldsOf(mapping))
            writeString(field, FieldMappingProp::FieldType, "TEXT");
        run("DROP TABLE IF EXISTS " + quoted(table));
        facade.importFormPrepareStart(service);
        facade.startFlow(flow);
        ASSERT_TRUE(readFlag(progress, ProgressProp::Succeeded)) << popupText();
        EXPECT_EQ(progressValue(ProgressProp::ProcessedRecords), quint64(expected.rowCount));
        EXPECT_EQ(progressValue(ProgressProp::TotalWork), quint64(expected.rowCount));

        std::string columns;
        for (const std::string &column : expected.columns)
            columns += (columns.empty() ? "" : ", ") + quoted(column);
        const sqldialect_test::Answer answer =
            query("SELECT " + columns + " FROM " + quoted(table) + " ORDER BY CAST(id AS INTEGER)");
        ASSERT_TRUE(answer.ok) << answer.error;
        ASSERT_EQ(answer.rows.size(), std::size_t(expected.rowCount));
        for (std::size_t r = 0; r < expected.rows.size(); ++r)
            for (std::size_t c = 0; c < expected.columns.size(); ++c)
                EXPECT_EQ(answer.rows[r][c].value_or("<null>"), expected.rows[r][c])
                    << "row " << r + 1 << ", column " << expected.columns[c];
        for (std::size_t c = 0; c < expected.columns.size(); ++c) {
            QCryptographicHash digest(QCryptographicHash::Sha256);
            for (const auto &row : answer.rows)
                digest.addData(QByteArray::fromStdString(row[c].value_or("\\N") + "\n"));
            EXPECT_EQ(digest.result().toHex().toStdString(), expected.digests[c]) << "column " << expected.columns[c];
        }
    }
}

// What the engine does not write: delta-encoded byte arrays, INT96
// timestamps, times in milliseconds and wrapping deltas, from the tests' own
// writer, each value beside the text it must read as.
TEST_F(ParquetEngineFilesTest, EncodingsAndTypesTheEngineDoesNotWriteReadFromTheTestsWriter)
{
    using namespace parquettest;
    struct Value {
        std::optional<std::string> stored;
        std::string text;
    };
    const auto int96 = [](std::int64_t nanos, std::int32_t julian) { return int64Bytes(nanos) + int32Bytes(julian); };
    std::vector<Value> strings, stamps, clocks, wrapping;
    for (int i = 0; i < 100; ++i) {
        const std::string text = i % 9 == 0 ? "" : "Straße Nr. " + std::to_string(i / 3) + (i % 2 ? " 東" : "");
        strings.push_back(i % 10 == 7 ? Value{std::nullopt, "<null>"} : Value{text, text});
    }
    // A day of January 1970 each, at an hour of its own and a microsecond.
    for (int i = 0; i < 31; ++i) {
        char text[40];
        std::snprintf(text, sizeof text, "1970-01-%02d %02d:00:00.000001", i + 1, i % 24);
        stamps.push_back(i % 10 == 3 ? Value{std::nullopt, "<null>"}
                                     : Value{int96(std::int64_t(i % 24) * 3600000000000 + 1000, 2440588 + i), text});
    }
    clocks = {{int32Bytes(0), "00:00:00"}, {int32Bytes(86399999), "23:59:59.999"}, {int32Bytes(45296500), "12:34:56.5"}};
    const std::int64_t extremes[] = {INT64_MIN, INT64_MAX, 0, -1, INT64_MAX, INT64_MIN, 1};
    std::vector<std::int64_t> deltaValues;
    for (std::int64_t v : extremes) {
        deltaValues.push_back(v);
        wrapping.push_back({int64Bytes(v), std::to_string(std::uint64_t(v))});
    }

    const auto columnOf = [](std::string name, Type type, int converted, const std::vector<Value> &values) {
        Column column{std::move(name), type, false, converted, false, {}};
        for (const Value &value : values) {
            column.values.push_back(value.stored);
            column.optional = column.optional || !value.stored;
        }
        return column;
    };
    std::vector<std::string> present;
    for (const Value &value : strings)
        if (value.stored)
            present.push_back(*value.stored);
    Column deltaText = columnOf("street", ByteArray, 0, strings);
    deltaText.encoding = 7;
    deltaText.encoded = deltaStrings(present);
    Column unsignedDeltas = columnOf("wide", Int64, 14, wrapping);
    unsignedDeltas.encoding = 5;
    unsignedDeltas.encoded = deltaPacked(deltaValues);

    struct Case {
        const char *name;
        Column column;
        std::vector<Value> values;
    };
    const Case cases[] = {
        {"delta byte array", deltaText, strings},
        {"INT96 timestamps", columnOf("stamp", Int96, -1, stamps), stamps},
        {"times in milliseconds", columnOf("clock", Int32, 7, clocks), clocks},
        {"unsigned 64-bit deltas that wrap", unsignedDeltas, wrapping},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openService());
        ASSERT_NE(addSource(writeSource(QStringLiteral("written.parquet"),
                                        QByteArray::fromStdString(write({c.column}, Zstd)))),
                  nullptr)
            << popupText();
        ASSERT_TRUE(facade.importFormPrepareFieldMappings(service)) << popupText();
        void *preview = readObject(mappings().at(0), TableMappingProp::PreviewDataset);
        ASSERT_NE(preview, nullptr);
        Rows want;
        for (const Value &value : c.values)
            want.push_back({value.text});
        EXPECT_EQ(rows(preview), want);
    }
}

// Column chunks of many data pages, and files of several row groups: each
// page starts its levels, its bit-packed booleans and its dictionary indexes
// afresh, and every value comes once, in its row.
TEST_F(ParquetEngineFilesTest, ChunksOfManyPagesInSeveralRowGroupsGiveEveryValueInItsRow)
{
    using namespace parquettest;
    parquettest::Writer writer(Snappy);
    writer.setPageRows(7);
    Rows want;
    for (int group = 0; group < 3; ++group) {
        std::vector<Column> columns = {{"n", Int64, true, -1, false, {}},
                                       {"word", ByteArray, true, 0, true, {}},
                                       {"flag", Boolean, false, -1, false, {}},
                                       {"ratio", Double, false, -1, false, {}}};
        for (int i = 0; i < 33; ++i) {
            const int r = group * 33 + i;
            const bool nullNumber = r % 5 == 2, nullWord = r % 4 == 3;
            columns[0].values.push_back(nullNumber ? std::nullopt : std::optional(int64Bytes(std::int64_t(r) * 1000003)));
            const std::string word = std::string(r % 3 ? "Grüße " : "東京 ") + std::to_string(r % 6);
            columns[1].values.push_back(nullWord ? std::nullopt : std::optional(word));
            columns[2].values.push_back(std::string(r % 3 == 1 ? "1" : "0"));
            columns[3].values.push_back(doubleBytes(r / 4.0));
            want.push_back({nullNumber ? "<null>" : std::to_string(std::int64_t(r) * 1000003), nullWord ? "<null>" : word,
                            r % 3 == 1 ? "true" : "false", QString::number(r / 4.0).toStdString()});
        }
        writer.addGroup(columns);
    }
    ASSERT_NE(addSource(writeSource(QStringLiteral("pages.parquet"), QByteArray::fromStdString(writer.finish()))),
              nullptr)
        << popupText();
    ASSERT_TRUE(facade.importFormPrepareFieldMappings(service)) << popupText();
    void *preview = readObject(mappings().at(0), TableMappingProp::PreviewDataset);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(rows(preview), want);
}

} // namespace
