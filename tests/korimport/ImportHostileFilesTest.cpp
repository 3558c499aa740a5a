// Source files that lie about themselves or are built to exhaust the reader:
// declared sizes and counts larger than the file, deep nesting, many keys,
// attributes or columns, long comments and very long sheets. Each one ends
// within its time, either refused with a message that says why or read.
#include "ImportFormTestSupport.h"
#include "ParquetTestWriter.h"

#include <shapefil.h>
#include <zlib.h>

#include <QFile>
#include <QUrl>

#include <ctime>
#include <fstream>
#include <map>
#include <random>

namespace {

using namespace importtest;

// ---- A small zip writer, so that a package can claim what it likes -----------------------------

struct ZipEntry {
    std::string name;
    std::string data;
    bool deflated = true;
    // The uncompressed size the directory claims in place of the true one.
    std::optional<std::uint32_t> claimedSize;
};

void put16(std::string &out, std::uint32_t v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}
void put32(std::string &out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::string rawDeflate(const std::string &plain)
{
    z_stream stream{};
    deflateInit2(&stream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, uLong(plain.size())) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.data()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

QByteArray zipOf(const std::vector<ZipEntry> &entries)
{
    std::string file, directory;
    for (const ZipEntry &entry : entries) {
        const std::string stored = entry.deflated ? rawDeflate(entry.data) : entry.data;
        const std::uint32_t crc =
            std::uint32_t(crc32(0, reinterpret_cast<const Bytef *>(entry.data.data()), uInt(entry.data.size())));
        const std::uint32_t size = entry.claimedSize.value_or(std::uint32_t(entry.data.size()));
        const auto header = [&](std::string &out, bool central) {
            put32(out, central ? 0x02014b50 : 0x04034b50);
            if (central)
                put16(out, 20);
            put16(out, 20);
            put16(out, 0);
            put16(out, entry.deflated ? 8 : 0);
            put16(out, 0);
            put16(out, 0x21);
            put32(out, crc);
            put32(out, std::uint32_t(stored.size()));
            put32(out, size);
            put16(out, std::uint32_t(entry.name.size()));
            put16(out, 0);
            if (central) {
                put16(out, 0);
                put16(out, 0);
                put16(out, 0);
                put32(out, 0);
                put32(out, std::uint32_t(file.size()));
            }
            out += entry.name;
        };
        header(directory, true);
        header(file, false);
        file += stored;
    }
    const std::size_t directoryAt = file.size();
    file += directory;
    put32(file, 0x06054b50);
    put16(file, 0);
    put16(file, 0);
    put16(file, std::uint32_t(entries.size()));
    put16(file, std::uint32_t(entries.size()));
    put32(file, std::uint32_t(directory.size()));
    put32(file, std::uint32_t(directoryAt));
    put16(file, 0);
    return QByteArray::fromStdString(file);
}

// A workbook of one sheet "S" with the sheet's XML as given and the other
// parts added or replaced.
QByteArray workbookOf(const std::string &sheetData, std::vector<ZipEntry> more = {})
{
    std::vector<ZipEntry> entries = {
        {"xl/workbook.xml", R"(<workbook><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)",
         true, std::nullopt},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)", true,
         std::nullopt},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>", true,
         std::nullopt},
    };
    for (ZipEntry &entry : more) {
        const auto same =
            std::find_if(entries.begin(), entries.end(), [&](const ZipEntry &e) { return e.name == entry.name; });
        if (same != entries.end())
            *same = std::move(entry);
        else
            entries.push_back(std::move(entry));
    }
    return zipOf(entries);
}

std::string repeated(const std::string &piece, std::size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Bytes that deflate cannot shrink.
std::string noise(std::size_t size)
{
    std::mt19937 random(7);
    std::string out(size, '\0');
    for (char &c : out)
        c = char(random() & 0xFF);
    return out;
}

// A figure of this process in /proc/self/status, in megabytes.
double statusMegabytes(const char *name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(name, 0) == 0)
            return std::stod(line.substr(std::strlen(name))) / 1024;
    return 0;
}

// The processor time this process has spent, in seconds, over all its
// threads.
double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

class ImportHostileFilesTest : public SqliteImportFormTest {
protected:
    // A dBase table of two records whose header then claims records.
    QByteArray dbaseClaiming(std::uint32_t records)
    {
        const QString path = documents.filePath(QStringLiteral("claims.dbf"));
        DBFHandle dbf = DBFCreate(path.toUtf8().constData());
        EXPECT_NE(dbf, nullptr);
        DBFAddField(dbf, "NAME", FTString, 10, 0);
        DBFWriteStringAttribute(dbf, 0, 0, "Ann");
        DBFWriteStringAttribute(dbf, 1, 0, "Bob");
        DBFClose(dbf);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = char((records >> (8 * i)) & 0xFF);
        return bytes;
    }

    struct Outcome {
        std::string messages;
        std::size_t fields = 0;
        std::size_t rows = 0;
        Rows preview; // the first sheet's preview rows
        // The processor time the process spent on it: a machine busy with
        // other work slows the clock on the wall, not this.
        double seconds = 0;
        // How far the memory in use rose above what it was before.
        double megabytes = 0;
    };
    // Adds the file as a source and, when it is taken, prepares its fields
    // and preview, the way the wizard goes.
    Outcome importOf(const QString &name, const QByteArray &bytes)
    {
        EXPECT_TRUE(openService());
        const QString path = writeSource(name, bytes);
        forgetImportPosts();
        Outcome outcome;
        // The peak of the memory in use starts again from what is in use now.
        std::ofstream("/proc/self/clear_refs") << "5";
        const double before = statusMegabytes("VmRSS:");
        const double startedAt = processorSeconds();
        void *source = nullptr;
        if (facade.importFormInsertSourceWithTableMapping(service, nullptr, path, source) && !mappings().empty()) {
            void *accessor = facade.beginReadWriteAccess(mappings()[0]);
            kor::objectWriteBool(accessor, TableMappingProp::IsSelected, 1, -1);
            facade.endAccess(accessor);
            if (facade.importFormPrepareFieldMappings(service)) {
                outcome.fields = fieldsOf(mappings()[0]).size();
                if (void *preview = readObject(mappings()[0], TableMappingProp::PreviewDataset)) {
                    outcome.preview = rows(preview);
                    outcome.rows = outcome.preview.size();
                }
            }
        }
        outcome.seconds = processorSeconds() - startedAt;
        outcome.megabytes = statusMegabytes("VmHWM:") - before;
        outcome.messages = popupText();
        return outcome;
    }
};

// The head of a Paradox table of one field that claims a header of
// headerSize bytes and three records in blocks of 2 KB, and holds no block.
QByteArray paradoxHeaderOf(std::uint16_t headerSize)
{
    QByteArray bytes(0x58, '\0');
    bytes[0] = 4;
    bytes[2] = char(headerSize & 0xFF);
    bytes[3] = char(headerSize >> 8);
    bytes[4] = 2;
    bytes[5] = 2;
    bytes[6] = 3;
    bytes[0x0E] = 1;
    bytes[0x21] = 1;
    return bytes;
}

struct HostileCase {
    const char *name;
    QByteArray bytes;
    // A part of the message that refuses it; nil when it is read.
    const char *refusal;
    std::size_t fields = 0;
    std::size_t rows = 0;
    double seconds = 2;
};

// No case may take more memory than this on top of what is in use.
constexpr double MaxMegabytes = 100;

// A build with the sanitizers runs several times slower: the time a case
// may take grows with it. A reader that is not linear in its input still
// goes far past that.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double BuildSlowness = 12;
#else
constexpr double BuildSlowness = 1;
#endif

template <typename Outcome>
void expectOutcome(const HostileCase &c, const Outcome &outcome)
{
    SCOPED_TRACE(c.name);
    const auto &[messages, fields, rows, preview, seconds, megabytes] = outcome;
    EXPECT_LT(seconds, c.seconds * BuildSlowness);
    EXPECT_LT(megabytes, MaxMegabytes);
    if (c.refusal) {
        EXPECT_NE(messages.find(c.refusal), std::string::npos) << messages;
    } else {
        EXPECT_TRUE(messages.empty()) << messages;
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(ImportHostileFilesTest, TablesThatClaimMoreThanTheyHoldAreRefused)
{
    using namespace parquettest;
    const std::vector<Column> two = {{"id", Int64, false, -1, false, {int64Bytes(1), int64Bytes(2)}}};
    Claims hugePage;
    hugePage.pagePlainSize = std::int64_t(1) << 36;
    Claims manyRows;
    manyRows.rows = std::int64_t(1) << 40;
    // A footer of lists nested in lists, far deeper than any real one.
    const std::string nested = repeated("\x19", 200000);
    std::string deep = "PAR1" + nested;
    deep += int32Bytes(std::int32_t(nested.size())) + "PAR1";
    std::vector<Column> wide;
    for (int i = 0; i < 5000; ++i)
        wide.push_back({"c" + std::to_string(i), Int32, false, -1, false, {int32Bytes(i)}});

    const HostileCase cases[] = {
        {"page.parquet", QByteArray::fromStdString(write(two, Snappy, hugePage)), "a page is larger than 256 MB"},
        {"gzip.parquet", QByteArray::fromStdString(write(two, Gzip, hugePage)), "a page is larger than 256 MB"},
        {"zstd.parquet", QByteArray::fromStdString(write(two, Zstd, hugePage)), "a page is larger than 256 MB"},
        {"rows.parquet", QByteArray::fromStdString(write(two, Uncompressed, manyRows)),
         "its row groups hold another number of rows than its footer says"},
        {"deep.parquet", QByteArray::fromStdString(deep), "nests too deeply"},
        {"wide.parquet", QByteArray::fromStdString(write(wide, Uncompressed)), "more than 4096 columns"},
        {"billions.dbf", dbaseClaiming(4000000000u), "claims"},
        {"thousand.dbf", dbaseClaiming(1000), "claims 1000 records, more than the file holds"},
        {"true.dbf", dbaseClaiming(2), nullptr, 1, 2},
        {"short.db", paradoxHeaderOf(2048), "its header does not fit the file"},
    };
    for (const HostileCase &c : cases) {
        const Outcome outcome = importOf(c.name, c.bytes);
        expectOutcome(c, outcome);
    }
}

// A schema of groups within groups, as deep as depth.
std::string parquetOfDepth(int depth)
{
    parquettest::Compact meta;
    meta.i32(1, 1);
    meta.beginList(2, 12, std::size_t(depth) + 2);
    for (int level = 0; level <= depth; ++level) {
        meta.beginElement();
        meta.binary(4, "g" + std::to_string(level));
        meta.i32(5, 1);
        meta.endStruct();
    }
    meta.beginElement();
    meta.i32(1, parquettest::Int32);
    meta.binary(4, "leaf");
    meta.endStruct();
    meta.i64(3, 0);
    meta.stop();
    return "PAR1" + meta.out + parquettest::int32Bytes(std::int32_t(meta.out.size())) + "PAR1";
}

// Each lie is found from the footer before a page is read, or on the page
// it spoils, and nothing the file claims is allocated: a thousand billion
// rows cost no more than the two there are, and checking a row group's
// pages passes a run of a trillion values at once.
TEST_F(ImportHostileFilesTest, ParquetFilesThatLieAboutThemselvesAreRefusedWithTheReason)
{
    using namespace parquettest;
    const std::vector<Column> two = {{"id", Int64, false, -1, false, {int64Bytes(1), int64Bytes(2)}}};
    const auto lying = [&](Codec codec, auto claim) {
        Claims claims;
        claim(claims);
        return QByteArray::fromStdString(write(two, codec, claims));
    };
    QByteArray badVarint = QByteArray::fromStdString(write(two, Uncompressed));
    badVarint.replace(4, 12, QByteArray(12, '\xFF'));
    constexpr std::int64_t Trillion = 1000000000000;
    const std::vector<Column> optionalTwo = {{"id", Int64, true, -1, false, {std::nullopt, std::nullopt}}};
    Claims nullRun;
    nullRun.rows = nullRun.fileRows = nullRun.pageValues = nullRun.nullRun = Trillion;
    // A trillion dictionary indexes of no width in one bit-packed run.
    Column freeIndexes{"word", ByteArray, false, 0, true, {std::string("a")}};
    freeIndexes.encoding = 8;
    Compact packed;
    packed.varint(std::uint64_t(Trillion / 8) << 1 | 1);
    freeIndexes.encoded = std::string(1, '\0') + packed.out;
    Claims trillionRows;
    trillionRows.rows = trillionRows.fileRows = trillionRows.pageValues = Trillion;

    const HostileCase cases[] = {
        {"past-end.parquet", lying(Uncompressed, [](Claims &c) { c.chunkSize = 1 << 30; }),
         "a column chunk lies outside the file"},
        {"offset.parquet", lying(Uncompressed, [](Claims &c) { c.chunkOffset = std::int64_t(1) << 40; }),
         "a column chunk lies outside the file"},
        {"footer-rows.parquet", lying(Uncompressed, [](Claims &c) { c.fileRows = 3; }),
         "its row groups hold another number of rows than its footer says"},
        {"trillion.parquet", lying(Zstd, [](Claims &c) { c.rows = c.fileRows = Trillion; }),
         "the column \"id\" has fewer values than its row group"},
        {"page-values.parquet", lying(Uncompressed, [](Claims &c) { c.pageValues = Trillion; }),
         "a data page is damaged"},
        {"cut-page.parquet", lying(Snappy, [](Claims &c) { c.pageStoredSize = 1 << 20; }),
         "a page lies outside its column chunk"},
        {"short-page.parquet", lying(Snappy, [](Claims &c) { c.pagePlainSize = 3; }), "a Snappy page is damaged"},
        {"plain-short.parquet", lying(Uncompressed, [](Claims &c) { c.pagePlainSize = 3; }), "a data page is damaged"},
        {"varint.parquet", badVarint, "a page header is damaged"},
        {"deep-schema.parquet", QByteArray::fromStdString(parquetOfDepth(5000)), "it has nested columns"},
        // A trillion NULLs in one run of a few bytes: read as far as the
        // preview goes, without passing over the rest first.
        {"null-run.parquet", QByteArray::fromStdString(write(optionalTwo, Zstd, nullRun)), nullptr, 1, 100},
        {"free-indexes.parquet", QByteArray::fromStdString(write({freeIndexes}, Zstd, trillionRows)), nullptr, 1, 100},
    };
    for (const HostileCase &c : cases) {
        const Outcome outcome = importOf(c.name, c.bytes);
        expectOutcome(c, outcome);
    }
}

// A DELTA_BINARY_PACKED page made by hand: count values from first, then
// one block whose first miniblock packs the deltas (least delta 0) at width
// bits, its other three empty.
std::string deltaOfWidth(std::int64_t first, const std::vector<std::uint64_t> &deltas, int width, std::size_t count)
{
    parquettest::Compact out;
    out.varint(128);
    out.varint(4);
    out.varint(count);
    out.varint(parquettest::Compact::zigzag(first));
    out.varint(0);
    out.out += char(width);
    out.out += std::string(3, '\0');
    std::string bits(std::size_t(32 * width / 8), '\0');
    for (std::size_t i = 0; i < deltas.size(); ++i)
        for (std::size_t b = 0; b < std::size_t(width) && b < 64; ++b)
            if ((deltas[i] >> b) & 1)
                bits[(i * std::size_t(width) + b) / 8] |= char(1 << ((i * std::size_t(width) + b) % 8));
    return out.out + bits;
}

// A page that disagrees with its own count or packs values wider than their
// type is refused before any row of its row group goes in: the table keeps
// the rows of the groups before it, each cell as it was stored, and nothing
// of the damaged group. The second group of each file is damaged; the
// first, of as many rows as the preview reads, is whole.
TEST_F(ImportHostileFilesTest, ParquetPagesThatDisagreeWithThemselvesAreRefusedBeforeAnyRowOfTheirGroupGoesIn)
{
    using namespace parquettest;
    using TextRows = std::vector<std::vector<std::string>>;
    constexpr int FirstRows = 100, SecondRows = 40;
    const auto stored = [](Type type, int i) {
        return type == Double ? doubleBytes(i * 2.5) : type == Int32 ? int32Bytes(i * 1000 - 7) : int64Bytes(i * 1000000007LL);
    };
    const auto secondValues = [&](Type type, int count) {
        std::vector<std::string> values;
        for (int i = FirstRows + 1; i <= FirstRows + count; ++i)
            values.push_back(stored(type, i));
        return values;
    };
    const auto secondInts = [&](Type type, int count) {
        std::vector<std::int64_t> values;
        for (int i = FirstRows + 1; i <= FirstRows + count; ++i)
            values.push_back(type == Int32 ? i * 1000 - 7 : i * 1000000007LL);
        return values;
    };
    // Two row groups of an id and x; x of the second group in the encoding
    // and bytes given.
    const auto fileOf = [&](Type type, int encoding, const std::string &encoded) {
        parquettest::Writer writer(Snappy);
        for (int group = 0; group < 2; ++group) {
            Column id{"id", Int64}, x{"x", type};
            const int from = group ? FirstRows + 1 : 1, rows = group ? SecondRows : FirstRows;
            for (int i = from; i < from + rows; ++i) {
                id.values.push_back(int64Bytes(i));
                x.values.push_back(stored(type, i));
            }
            if (group) {
                x.encoding = encoding;
                x.encoded = encoded;
            }
            writer.addGroup({id, x});
        }
        return QByteArray::fromStdString(writer.finish());
    };
    // Imported into a new table of text fields: its rows in order, and the
    // messages of the run.
    const auto imported = [&](const QByteArray &bytes, std::string &messages) {
        TextRows got;
        EXPECT_TRUE(openService());
        forgetImportPosts();
        addSource(writeSource(QStringLiteral("pages.parquet"), bytes));
        if (!prepareAll()) {
            messages = popupText();
            return got;
        }
        void *mapping = mappings().at(0);
        const std::string table = readString(mapping, TableMappingProp::TargetTableName);
        for (void *field : fieldsOf(mapping))
            writeString(field, FieldMappingProp::FieldType, "TEXT");
        run("DROP TABLE IF EXISTS " + quoted(table));
        facade.importFormPrepareStart(service);
        facade.startFlow(flow);
        messages = popupText();
        const sqldialect_test::Answer answer =
            query("SELECT id, x FROM " + quoted(table) + " ORDER BY CAST(id AS INTEGER)");
        EXPECT_TRUE(answer.ok) << answer.error;
        for (const auto &row : answer.rows)
            got.push_back({row[0].value_or("<null>"), row[1].value_or("<null>")});
        return got;
    };

    // Each stored value's text.
    const auto text = [](Type type, int i) {
        if (type != Double)
            return std::to_string(type == Int32 ? i * 1000 - 7 : i * 1000000007LL);
        return i % 2 ? std::to_string(i * 5 / 2) + ".5" : std::to_string(i * 5 / 2);
    };
    // The same files with a second group that is whole give every row:
    // what the damaged ones must keep of them is their first group.
    std::map<Type, TextRows> whole;
    const std::pair<Type, QByteArray> wholeFiles[] = {
        {Double, fileOf(Double, 9, byteStreamSplit(secondValues(Double, SecondRows), 8))},
        {Int32, fileOf(Int32, 5, deltaPacked(secondInts(Int32, SecondRows)))},
        {Int64, fileOf(Int64, 5, deltaPacked(secondInts(Int64, SecondRows)))},
    };
    for (const auto &[type, bytes] : wholeFiles) {
        std::string messages;
        const TextRows rows = imported(bytes, messages);
        EXPECT_TRUE(messages.empty()) << messages;
        TextRows want;
        for (int i = 1; i <= FirstRows + SecondRows; ++i)
            want.push_back({std::to_string(i), text(type, i)});
        EXPECT_EQ(rows, want);
        whole[type] = TextRows(want.begin(), want.begin() + FirstRows);
    }

    const std::string streams = byteStreamSplit(secondValues(Double, SecondRows), 8);
    std::vector<std::uint64_t> steps(31, 1000);
    std::vector<std::uint64_t> leaving = steps;
    leaving[5] = (std::uint64_t(1) << 33) - 1; // the seventh value leaves the 32-bit range
    const std::int64_t firstInt32 = secondInts(Int32, 1)[0], firstInt64 = secondInts(Int64, 1)[0];
    const char *count = "a data page of the column \"x\" holds another number of values than it says";
    const char *wide = "a data page packs its values in more bits than their type has";
    struct PageCase {
        const char *name;
        Type type;
        int encoding;
        std::string page;
        const char *refusal;
    };
    const PageCase cases[] = {
        {"split streams a byte short", Double, 9, streams.substr(0, streams.size() - 1), count},
        {"split streams a byte long", Double, 9, streams + '\0', count},
        {"split streams of a value more than the count",
         Double, 9, byteStreamSplit(secondValues(Double, SecondRows + 1), 8), count},
        {"split streams of zeros, stored and unpacked sizes true", Double, 9, std::string(65536, '\0'), count},
        {"deltas of a value fewer than the count", Int32, 5, deltaPacked(secondInts(Int32, SecondRows - 1)), count},
        {"deltas of a value more than the count", Int64, 5, deltaPacked(secondInts(Int64, SecondRows + 1)), count},
        {"33-bit deltas of 32-bit values leaving their range", Int32, 5,
         deltaOfWidth(firstInt32, leaving, 33, SecondRows), "a data page holds a value its column's type cannot hold"},
        {"34-bit deltas of 32-bit values", Int32, 5, deltaOfWidth(firstInt32, steps, 34, SecondRows), wide},
        {"65-bit deltas of 64-bit values", Int64, 5, deltaOfWidth(firstInt64, steps, 65, SecondRows), wide},
    };
    for (const PageCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::string messages;
        const TextRows rows = imported(fileOf(c.type, c.encoding, c.page), messages);
        EXPECT_NE(messages.find(std::string("cannot be read as a Parquet file: ") + c.refusal), std::string::npos)
            << messages;
        EXPECT_EQ(rows, whole[c.type]);
    }
}

TEST_F(ImportHostileFilesTest, WorkbookPackagesThatClaimOrUnpackTooMuchAreRefused)
{
    const std::string row = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>a</t></is></c></row>)";
    std::string wideRow = "<row r=\"1\">";
    for (int column = 0; column < 5000; ++column) {
        std::string letters;
        for (int n = column + 1; n > 0; n = (n - 1) / 26)
            letters.insert(letters.begin(), char('A' + (n - 1) % 26));
        wideRow += "<c r=\"" + letters + "1\"><v>1</v></c>";
    }
    wideRow += "</row>";
    // Parts whose directory entry claims far more than they hold.
    const ZipEntry fourGigabytes{"xl/workbook.xml",
                                 R"(<workbook><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)",
                                 true, 0xF0000000u};
    const ZipEntry bigStrings{"xl/sharedStrings.xml", noise(300 * 1024), true, 300u * 1024 * 1024};

    const HostileCase cases[] = {
        {"claims.xlsx", workbookOf(row, {fourGigabytes}), "claims a size it cannot have"},
        {"strings.xlsx", workbookOf(row, {bigStrings}), "is larger than 256 MB"},
        // 100 MB of blanks inside one row: a few hundred kilobytes packed.
        {"bomb.xlsx", workbookOf("<row r=\"1\">" + std::string(100u * 1024 * 1024, ' ') + "</row>"),
         "a row is larger than 32 MB", 0, 0, 4},
        {"far.xlsx", workbookOf(R"(<row r="2000000000"><c r="A2000000000"><v>1</v></c></row>)"),
         "past the last row a sheet can have"},
        {"column.xlsx", workbookOf(R"(<row r="1"><c r="ZZZZZZZZZZ1"><v>1</v></c></row>)"),
         "past the last column a sheet can have"},
        {"wide.xlsx", workbookOf(wideRow), "more than 4096 columns"},
        {"plain.xlsx", workbookOf(row + R"(<row r="3"><c r="B3"><v>2</v></c></row>)"), nullptr, 2, 1},
    };
    for (const HostileCase &c : cases) {
        const Outcome outcome = importOf(c.name, c.bytes);
        expectOutcome(c, outcome);
    }
}

TEST_F(ImportHostileFilesTest, AnOldWorkbookWhoseSheetsClaimTheLargestSizeIsReadAsWhatItHolds)
{
    // A workbook of two small sheets whose size records are rewritten to
    // claim 65,536 rows of 256 columns each, the most the format allows.
    QFile seed(QStringLiteral(ZELMORA_FUZZ_CORPUS "/import_xls/two-sheets-strings-numbers.xls"));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    const QByteArray honest = seed.readAll();
    QByteArray claiming = honest;
    const QByteArray sizeRecord("\x00\x02\x0e\x00", 4);
    int records = 0;
    for (qsizetype at = claiming.indexOf(sizeRecord); at >= 0; at = claiming.indexOf(sizeRecord, at + 1)) {
        std::string body;
        put32(body, 0);
        put32(body, 65536);
        put16(body, 0);
        put16(body, 256);
        put16(body, 0);
        claiming.replace(at + 4, qsizetype(body.size()), QByteArray::fromStdString(body));
        ++records;
    }
    ASSERT_EQ(records, 2);

    const auto read = importOf(QStringLiteral("honest.xls"), honest);
    ASSERT_TRUE(read.messages.empty()) << read.messages;
    // The library lays out every cell a sheet claims, in the reader's own
    // process: once per file, however often the wizard opens it, in seconds
    // and without the rows it does not hold coming back.
    const HostileCase c{"claiming.xls", claiming, nullptr, read.fields, read.rows, 4};
    const auto outcome = importOf(QStringLiteral("claiming.xls"), claiming);
    expectOutcome(c, outcome);
    EXPECT_EQ(outcome.preview, read.preview);
}

TEST_F(ImportHostileFilesTest, AStoredNumberPreviewsAsTheShortestTextThatReadsBackAsIt)
{
    // Writers store a cell's double with as many as 17 digits.
    struct Case {
        const char *stored, *shown;
    };
    const Case cases[] = {
        {"99.900000000000006", "99.9"},  {"99.900000000000001", "99.9"},
        {"0.30000000000000004", "0.30000000000000004"}, {"1E-3", "0.001"},
        {"7", "7"},                      {"-2.50", "-2.5"},
        {"1e400", "1e400"}, // no double: as written
    };
    std::string sheet = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>n</t></is></c></row>)";
    int row = 2;
    for (const Case &c : cases) {
        const std::string n = std::to_string(row++);
        sheet += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + c.stored + "</v></c></row>";
    }
    const Outcome outcome = importOf(QStringLiteral("numbers.xlsx"), workbookOf(sheet));
    const Rows &read = outcome.preview;
    ASSERT_EQ(read.size(), std::size(cases)) << outcome.messages;
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i], std::vector<std::string>{cases[i].shown}) << cases[i].stored;
}

TEST_F(ImportHostileFilesTest, AVeryLongSheetGivesItsPreviewQuickly)
{
    // As many rows as a sheet can have; the preview takes its first 100
    // without holding the others. Reading the sheet through once takes
    // seconds in a build without optimisation.
    std::string sheet;
    sheet.reserve(60u * 1024 * 1024);
    for (int r = 1; r <= 1048576; ++r) {
        const std::string n = std::to_string(r);
        sheet += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n + "\"><v>" + n +
                 "</v></c></row>";
    }
    const HostileCase c{"long.xlsx", workbookOf(sheet), nullptr, 2, 100, 20};
    const Outcome outcome = importOf(c.name, c.bytes);
    expectOutcome(c, outcome);
}

TEST_F(ImportHostileFilesTest, TextAndTaggedDocumentsBuiltToExhaustTheReaderEndInTime)
{
    std::string manyKeys = "[{";
    for (int i = 0; i < 100000; ++i)
        manyKeys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    manyKeys += "}]";
    // One name many times: each field still gets a name of its own.
    const std::string sameKeys = "[{" + repeated("\"k\":1,", 3999) + "\"k\":1}]";
    std::string manyAttributes = "<r><x";
    for (int i = 0; i < 100000; ++i)
        manyAttributes += " a" + std::to_string(i) + "=\"1\"";
    manyAttributes += "/></r>";
    const std::string sameElements = "<r><x>" + repeated("<k>1</k>", 4000) + "</x><x><k>2</k></x></r>";

    const HostileCase cases[] = {
        {"keys.json", QByteArray::fromStdString(manyKeys), "more than 4096 fields"},
        {"same.json", QByteArray::fromStdString(sameKeys), nullptr, 4000, 1},
        {"deep.json", QByteArray::fromStdString(std::string(100000, '[')), "nests too deeply"},
        // A member name whose path cannot be followed back: the document
        // is read as one record.
        {"bracketed.json", QByteArray::fromStdString(R"({"a[]b":[{"x":1}]})"), nullptr, 1, 1},
        {"comment.xml", QByteArray::fromStdString("<r><!--" + repeated("--a", 350000) + "--><x><k>1</k></x></r>"),
         "The XML document cannot be read"},
        {"long.xml", QByteArray::fromStdString("<r><!--" + std::string(1024 * 1024, 'a') +
                                                "--><x><k>1</k></x><x><k>2</k></x></r>"),
         nullptr, 1, 2},
        {"attributes.xml", QByteArray::fromStdString(manyAttributes), "more than 4096 attributes"},
        {"same.xml", QByteArray::fromStdString(sameElements), nullptr, 4000, 2},
        {"deep.xml", QByteArray::fromStdString(repeated("<a>", 100000)), "The XML document cannot be read"},
        {"commas.csv", QByteArray(1024 * 1024, ','), "more than 4096 fields"},
    };
    for (const HostileCase &c : cases) {
        const Outcome outcome = importOf(c.name, c.bytes);
        expectOutcome(c, outcome);
    }
}

// Entities nested ten levels deep, ten to a level: a few hundred bytes that
// expand to ten thousand million copies of one word.
std::string laughingEntities()
{
    std::string declarations = "<!ENTITY l0 \"ha\">";
    for (int level = 1; level <= 10; ++level)
        declarations += "<!ENTITY l" + std::to_string(level) + " \"" +
                        repeated("&l" + std::to_string(level - 1) + ";", 10) + "\">";
    return declarations;
}

TEST_F(ImportHostileFilesTest, DocumentsThatDeclareOrUseEntitiesAreRefusedWithoutExpandingOrFetchingThem)
{
    const QString secret = writeSource(QStringLiteral("secret.txt"), "the-secret-text");
    const QString laughs = writeSource(QStringLiteral("laughs.dtd"), QByteArray::fromStdString(laughingEntities()));
    const std::string secretUrl = QUrl::fromLocalFile(secret).toString().toStdString();
    const std::string laughsUrl = QUrl::fromLocalFile(laughs).toString().toStdString();
    const auto document = [](const std::string &text) { return QByteArray::fromStdString(text); };

    const HostileCase cases[] = {
        {"laughs.xml", document("<!DOCTYPE r [" + laughingEntities() + "]><r><x><k>&l10;</k></x></r>"),
         "declares or uses entities", 0, 0, 1},
        {"laughing-attribute.xml",
         document("<!DOCTYPE r [" + laughingEntities() + "]><r><x k=\"&l10;\"/></r>"), "declares or uses entities",
         0, 0, 1},
        {"external.xml",
         document("<!DOCTYPE r [<!ENTITY s SYSTEM \"" + secretUrl + "\">]><r><x><k>&s;</k></x></r>"),
         "declares or uses entities", 0, 0, 1},
        {"external-parameter.xml",
         document("<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + laughsUrl + "\"> %p;]><r><x><k>&l10;</k></x></r>"),
         "declares or uses entities", 0, 0, 1},
        // The outside declarations are never read, so their entity is
        // unknown.
        {"outside-declarations.xml",
         document("<!DOCTYPE r SYSTEM \"" + laughsUrl + "\"><r><x><k>&l10;</k></x></r>"),
         "declares or uses entities", 0, 0, 1},
        {"network-declarations.xml",
         document("<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/laughs.dtd\"><r><x><k>&l10;</k></x></r>"),
         "declares or uses entities", 0, 0, 1},
        // Outside declarations that nothing uses are passed over.
        {"unused-declarations.xml", document("<!DOCTYPE r SYSTEM \"" + laughsUrl + "\"><r><x><k>1 &amp; 2</k></x></r>"),
         nullptr, 1, 1, 1},
    };
    for (const HostileCase &c : cases) {
        const Outcome outcome = importOf(c.name, c.bytes);
        expectOutcome(c, outcome);
        EXPECT_EQ(outcome.messages.find("the-secret-text"), std::string::npos);
    }
}

} // namespace
