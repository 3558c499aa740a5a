// A source file's text read a piece at a time: whatever the pieces' size,
// the same well-formed UTF-8 as the file read whole, and a record reader
// over it finds the same records, failures and unclosed quotes as over the
// whole text. The dates read from such a text come out in one standard form.
#include "importer/DelimitedText.h"
#include "importer/SourceTables.h"
#include "importer/SourceText.h"
#include "importer/TextStream.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using namespace korlib::importer;

// Each test gets a fixture of its own, and so a fresh temporary folder that is removed with it.
// write puts a case's bytes on disk and streamed brings them back through a TextStream. The tests
// then hold the result against the same bytes converted, or parsed, in one go.
class TextStreamTest : public testing::Test {
protected:
    // Each call writes the same file name and truncates it, so a second write in a test replaces
    // the first text; finish with one file before writing the next. The ofstream is a temporary,
    // so it is flushed and closed at the end of its statement, before the path is returned. Binary
    // mode keeps carriage returns and zero bytes as given.
    std::string write(const std::string &bytes)
    {
        const std::string path = folder.filePath(QStringLiteral("source.txt")).toStdString();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }
    // The text of path read in pieces of chunk bytes.
    static std::string streamed(const std::string &path, std::uint32_t codePage, std::size_t chunk)
    {
        std::string error;
        const std::unique_ptr<TextStream> stream = TextStream::open(path, codePage, error, chunk);
        // A fatal ASSERT can't be used in a function that returns a value, so a null stream is
        // only recorded here. The loop and the check below test stream again, and the caller then
        // gets an empty text.
        EXPECT_TRUE(stream) << error;
        std::string text;
        // The body is empty because read adds its piece to text itself. A false result ends the
        // loop at the end of the file as well as on a failure, which is why failure() is asked
        // afterwards.
        while (stream && stream->read(text)) {
        }
        if (stream)
            EXPECT_EQ(stream->failure(), "");
        return text;
    }

    QTemporaryDir folder;
};

// The small sizes cut letters at different bytes; 4096 holds any conversion case below in one
// piece. In the 13 bytes of the first case, pieces of 3 split the three-byte letter after its
// second byte and the four-byte one after its first, while pieces of 5 split them after the first
// and the second.
constexpr std::size_t ChunkSizes[] = {1, 2, 3, 5, 4096};

TEST_F(TextStreamTest, TextReadInPiecesIsTheTextReadWhole)
{
    struct Case {
        const char *what;
        std::uint32_t codePage;
        // A std::string and not a char pointer, since the UTF-16 cases contain zero bytes. Those
        // are built with an explicit length, 10 and 4, or they would end at the first zero.
        std::string bytes;
    };
    // Some literals are written in two parts, such as "\xFF" "a": a hex escape takes every hex
    // digit that follows, so a letter a or b straight after it would become part of the number.
    const Case cases[] = {
        {"letters of two, three and four bytes", 65001, "a\xC3\xA9z\xE6\x97\xA5x\xF0\x9F\x98\x80y"},
        {"a mark, then a mark in the text", 65001, "\xEF\xBB\xBF\xEF\xBB\xBFname\n"},
        {"stray, truncated and overlong bytes", 65001, "\xFF" "a\xE6\x97" "b\xC0\xAF\xED\xA0\x80\x80"},
        {"runs of plain letters longer than a word about stray bytes", 65001,
         "abcdefghijklmnopq\xFFrstuvwxyz0123456789\xC3\xA9ABCDEFGHIJ\xE6\x97KLMNOPQRSTUVWXYZ\x80"},
        {"a sequence cut short at the end", 65001, "ab\xF0\x9F\x98"},
        {"two-byte letters among overlong and cut ones", 65001, "\xC3\xA9\xC1\xBF\xC3(\xDF\xBFx\xC2\xC2\x80\xDF"},
        {"a text shorter than a mark", 65001, "\xEF\xBB"},
        {"UTF-16 with its mark", 1200, std::string("\xFF\xFE" "a\0\xE9\0\x3D\xD8\x00\xDE", 10)},
        {"UTF-16 cut inside a pair", 1200, std::string("a\0\x3D\xD8", 4)},
        {"Windows-1252", 1252, "caf\xE9,\x80\n"},
        {"Shift-JIS double bytes", 932, "\x93\xFA\x96\x7B,\x82\xA0\n"},
        {"GB18030 four bytes", 54936, "\x81\x30\x81\x30x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // The whole conversion is the reference. The test therefore pins that both ways agree,
        // also on what stands in for a malformed byte, but not which characters those are.
        const std::optional<std::string> whole = toUtf8(c.bytes, c.codePage, error);
        ASSERT_TRUE(whole) << error;
        const std::string path = write(c.bytes);
        for (const std::size_t chunk : ChunkSizes) {
            SCOPED_TRACE(chunk);
            EXPECT_EQ(streamed(path, c.codePage, chunk), *whole);
        }
    }
}

TEST_F(TextStreamTest, AFileTooLargeOrACodePageNobodyKnowsIsRefused)
{
    std::string error;
    EXPECT_FALSE(TextStream::open(write("abc"), 4242, error));
    EXPECT_EQ(error, "The encoding 4242 cannot be read.");

    // A sparse file: its size without its bytes.
    const std::string path = write("");
    // One byte over the limit is the smallest size that must be refused. The ASSERT matters: if
    // truncate failed, the file would still be empty and the refusal below would be asked of the
    // wrong file.
    ASSERT_EQ(truncate(path.c_str(), off_t(MaxSourceFileBytes + 1)), 0);
    EXPECT_FALSE(TextStream::open(path, 65001, error));
    EXPECT_NE(error.find("is larger than 512 MB"), std::string::npos) << error;

    // This name is never written, as write only makes source.txt, so open meets a file that does
    // not exist.
    EXPECT_FALSE(TextStream::open(folder.filePath(QStringLiteral("missing.csv")).toStdString(), 65001, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

TEST_F(TextStreamTest, TheHeadOfATextEndsWithItsLastWholeLine)
{
    std::string text;
    for (int line = 0; line < 1000; ++line)
        text += "line " + std::to_string(line) + "\r\n";
    const std::string path = write(text);
    std::string error;
    // Starts as true so that the false expected below can only come from the call. The second call
    // finds false here and has to set true.
    bool complete = true;
    const std::optional<std::string> head = readTextHead(path, 65001, 100, error, &complete);
    ASSERT_TRUE(head) << error;
    EXPECT_FALSE(complete);
    EXPECT_GE(head->size(), 100u);
    EXPECT_EQ(head->substr(head->size() - 2), "\r\n");
    EXPECT_EQ(text.compare(0, head->size(), *head), 0);

    const std::optional<std::string> whole = readTextHead(path, 65001, text.size() * 2, error, &complete);
    ASSERT_TRUE(whole) << error;
    EXPECT_TRUE(complete);
    EXPECT_EQ(*whole, text);
}

// What a reader gives for a whole text: every record, then why it stopped
// and where a quote opened that never closes.
struct Reading {
    // Filled when records are read, while blanks is filled when they are skipped. The other one
    // stays empty, so two readings compare properly only if both were made in the same mode.
    std::vector<Record> records;
    std::vector<bool> blanks;
    std::string failure;
    std::optional<OpenQualifier> open;
};

// Runs a reader to its end in one of two modes: next hands over the fields, skip only says whether
// the record was blank. The failure and the open quote are asked for after the loop, once the
// reader has stopped.
template <typename Reader>
Reading readAll(Reader &reader, bool skipping)
{
    Reading reading;
    // One Record serves all calls of next. push_back stores a copy, so the records kept do not
    // change when the next one is read into it.
    Record record;
    bool blank = false;
    while (skipping ? reader.skip(blank) : reader.next(record)) {
        if (skipping)
            reading.blanks.push_back(blank);
        else
            reading.records.push_back(record);
    }
    reading.failure = reader.failure();
    reading.open = reader.openQualifier();
    return reading;
}

// The size checks are ASSERTs because the loops index both sides by the sizes of a. They leave
// only this function; the calling test goes on with its next case.
void expectSameReading(const Reading &a, const Reading &b)
{
    ASSERT_EQ(a.records.size(), b.records.size());
    for (std::size_t r = 0; r < a.records.size(); ++r) {
        ASSERT_EQ(a.records[r].size(), b.records[r].size()) << "record " << r;
        for (std::size_t f = 0; f < a.records[r].size(); ++f) {
            EXPECT_EQ(a.records[r][f].text, b.records[r][f].text) << "record " << r << ", field " << f;
            EXPECT_EQ(a.records[r][f].qualified, b.records[r][f].qualified) << "record " << r << ", field " << f;
        }
    }
    EXPECT_EQ(a.blanks, b.blanks);
    EXPECT_EQ(a.failure, b.failure);
    // Both must have a spot or both lack one, else b.open would be read while empty below.
    ASSERT_EQ(a.open.has_value(), b.open.has_value());
    if (a.open) {
        EXPECT_EQ(a.open->line, b.open->line);
        EXPECT_EQ(a.open->column, b.open->column);
    }
}

TEST_F(TextStreamTest, RecordsReadFromAStreamAreTheRecordsOfTheWholeText)
{
    // Long enough that the reader forgets the text it has read.
    std::string many;
    // Each record is 56 bytes plus its number, about 359,000 bytes in all, so even pieces of 4096
    // need some 88 reads. The quoted field holds a line break and doubled quotes, so cuts fall
    // inside those too.
    for (int r = 0; r < 6000; ++r)
        many += std::to_string(r) + ",\"text, with \"\"quotes\"\"\nand a line\",  \"padded\"  ,\xC3\xA9t\xC3\xA9\r\n";
    struct Case {
        const char *what;
        std::string text;
        TextLayout layout;
    };
    TextLayout crlf;
    TextLayout lf;
    lf.recordDelimiter = "\n";
    TextLayout cr;
    cr.recordDelimiter = "\r";
    // No field delimiter here: the fields are cut at fixed positions, after 2 and after 5. The
    // last record of the fixed case starts with two letters of two bytes each, so a cut between
    // pieces can also fall inside a letter near a break.
    TextLayout fixed;
    fixed.fieldDelimiter = 0;
    fixed.breaks = {2, 5};
    // The expected result is not written out; it is whatever the reader gives over the whole text.
    // The record that is too wide has MaxImportColumns + 1 commas, thus MaxImportColumns + 2
    // fields, and the failure text must be the same for both readers.
    const Case cases[] = {
        {"quoted fields over lines, doubled quotes, blanks", "a,\"b\r\nc\",\" d\"\"e\" x ,\r\n\r\n,\"\"\r\n", crlf},
        {"a mark, an empty last field, a lone carriage return", "\xEF\xBB\xBFh1,h2\na\rb,\n", lf},
        {"carriage returns only", "x;y\r\"p\rq\"\rz", cr},
        {"a quote after text is text", "ab\"c,\"d\"e\"f\",g\n", lf},
        {"a quote never closed", "a,b\r\nc,\"d\r\ne,f\r\n", crlf},
        {"a record too wide", "a,b\n" + std::string(MaxImportColumns + 1, ',') + "\nc\n", lf},
        {"many records", many, crlf},
        {"many records, a quote never closed at the end", many + "x,\"\xC3\xA9open\r\nrest", crlf},
        {"fixed width", "ab cd ef\r\n\r\n\xC3\xA9\xC3\xA9 x\r\n", fixed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = write(c.text);
        for (const bool skipping : {false, true}) {
            // A reader is used up by one pass, so each mode starts with a new one, and every piece
            // size opens the file again.
            RecordReader whole(c.text, c.layout);
            const Reading expected = readAll(whole, skipping);
            for (const std::size_t chunk : {std::size_t(1), std::size_t(3), std::size_t(4096)}) {
                SCOPED_TRACE(testing::Message() << "pieces of " << chunk << (skipping ? ", skipped" : ""));
                std::string error;
                RecordReader streamed(TextStream::open(path, 65001, error, chunk), c.layout);
                expectSameReading(readAll(streamed, skipping), expected);
            }
        }
    }
}

TEST_F(TextStreamTest, EachRecordHasItsOwnFieldsWhateverTheRecordBefore)
{
    // One record read after another into the same Record: wider, narrower,
    // qualified and not, empty and blank.
    const std::string text = "a,\"b\",c\n\"\"\n\nx\n,\"q\"\n\"a long text that needs memory of its own\",z\n";
    struct Expected {
        // The flag tells apart records whose text is the same: a line with only "" and an empty
        // line both give one empty field, but the first is qualified and not blank, the second
        // unqualified and blank.
        std::vector<std::pair<std::string, bool>> fields; // text, qualified
        bool blank;
    };
    const std::vector<Expected> expected = {
        {{{"a", false}, {"b", true}, {"c", false}}, false},
        {{{"", true}}, false},
        {{{"", false}}, true},
        {{{"x", false}}, false},
        {{{"", false}, {"q", true}}, false},
        {{{"a long text that needs memory of its own", true}, {"z", false}}, false},
    };
    TextLayout lf;
    lf.recordDelimiter = "\n";
    const std::string path = write(text);
    // A size of 0 stands for no stream at all: the reader then works on the string itself.
    for (const std::size_t chunk : {std::size_t(0), std::size_t(1), std::size_t(4096)}) {
        SCOPED_TRACE(chunk ? "pieces of " + std::to_string(chunk) : std::string("the whole text"));
        std::string error;
        RecordReader reader = chunk ? RecordReader(TextStream::open(path, 65001, error, chunk), lf) : RecordReader(text, lf);
        // Declared outside the loop on purpose, so each record is read over the one before. After
        // the three fields of the first line, the second must leave exactly one, with no text or
        // flag left over.
        Record record;
        for (const Expected &want : expected) {
            ASSERT_TRUE(reader.next(record));
            std::vector<std::pair<std::string, bool>> got;
            for (const Field &field : record)
                got.emplace_back(field.text, field.qualified);
            EXPECT_EQ(got, want.fields);
            EXPECT_EQ(isBlank(record), want.blank);
        }
        // The line break after the last record does not begin another one, and the empty failure
        // shows that the reader stopped at the end, not on an error.
        EXPECT_FALSE(reader.next(record));
        EXPECT_EQ(reader.failure(), "");
    }
}

TEST_F(TextStreamTest, AReaderThatTellsNoSpotReadsTheSameRecords)
{
    std::string text;
    for (int r = 0; r < 20000; ++r)
        text += std::to_string(r) + ",\"quoted, \"\"text\"\"\",plain\r\n";
    text += "x,\"open\r\nrest";
    const std::string path = write(text);
    TextLayout crlf;
    std::string error;
    RecordReader told(TextStream::open(path, 65001, error, 4096), crlf);
    RecordReader untold(TextStream::open(path, 65001, error, 4096), crlf, RecordReader::OpenQualifierSpot::Untold);
    const Reading expected = readAll(told, false);
    ASSERT_TRUE(expected.open);
    // No quoted field here spans lines, so 20000 records fill 20000 lines and the open quote is on
    // the next, counting from 1.
    EXPECT_EQ(expected.open->line, 20001u);
    Reading reading = readAll(untold, false);
    EXPECT_FALSE(reading.open);
    // The spot is the one permitted difference. It has been checked to be absent, so the expected
    // one is put in its place and expectSameReading can compare all the rest.
    reading.open = expected.open;
    expectSameReading(reading, expected);
}

TEST_F(TextStreamTest, TheRowsOfAFileKeepNullsEmptyTextsAndValuesApartAndTellHowFarTheyAre)
{
    const std::string rows = "n,v\n1,x\n2,\n3,\"\"\n4,a text longer than a short one\n5,\n6,y\n";
    // A byte order mark, then each character followed by a zero byte. That is valid little-endian
    // UTF-16 only because rows is plain ASCII.
    std::string utf16 = "\xFF\xFE";
    for (const char c : rows)
        utf16 += std::string{c, '\0'};
    const std::pair<std::uint32_t, std::string> files[] = {{65001, rows}, {1200, utf16}};
    // An unquoted empty field, as in rows 2 and 5, is a null; the quoted one in row 3 is an empty
    // text. The line n,v is not among the values, as it gives the column names.
    const std::vector<std::optional<std::string>> expected = {"x", std::nullopt, "", "a text longer than a short one",
                                                              std::nullopt, "y"};
    for (const auto &[codePage, bytes] : files) {
        SCOPED_TRACE(codePage);
        const std::string path = write(bytes);
        FileReadSettings settings;
        settings.codePage = codePage;
        settings.layout.recordDelimiter = "\n";
        std::string error;
        const std::unique_ptr<RowSource> source = openFileTable(path, settings, error);
        ASSERT_TRUE(source) << error;
        ASSERT_TRUE(source->reach());
        // The total counts the file's bytes, not those of the converted text: 56 for the UTF-8
        // file and 114 for the UTF-16 one.
        EXPECT_EQ(source->reach()->total, bytes.size());
        std::vector<std::optional<std::string>> values;
        std::uint64_t done = 0;
        Row row;
        while (source->next(row)) {
            ASSERT_EQ(row.size(), 2u);
            // Compared before the value is added, so the first row must be numbered 1.
            EXPECT_EQ(row[0], std::to_string(values.size() + 1));
            values.push_back(row[1]);
            // The bytes read go up, and stop short of the end while rows remain.
            EXPECT_GE(source->reach()->done, done);
            done = source->reach()->done;
            // The last row is left out, since the whole file may have been read by then. With
            // files this small, progress has to follow the rows handed out: a count that jumped to
            // the end with one big read would fail here.
            if (values.size() < expected.size())
                EXPECT_LT(done, bytes.size());
        }
        EXPECT_EQ(values, expected);
        EXPECT_EQ(source->reach()->done, bytes.size());
    }
}

TEST(ImportDateTest, DatesAreWrittenInTheStandardFormWhateverTheOrderTheyCameIn)
{
    constexpr std::int32_t MDY = 0, DMY = 1, YMD = 2;
    struct Case {
        const char *text;
        std::int32_t order;
        std::optional<std::string> iso;
    };
    // Two-digit years turn at 50: 49 is 2049 and 50 is 1950, while a year written 0099 stays as it
    // is. Missing seconds become 00, a T becomes a space and a fraction is kept. A day not in the
    // calendar, hour 24 or a five-digit year gives no date.
    const Case cases[] = {
        {"2024-05-07", YMD, "2024-05-07"},
        {"2024-5-7", YMD, "2024-05-07"},
        {"7/5/24", DMY, "2024-05-07"},
        {"12.31.49", MDY, "2049-12-31"},
        {"31.12.50", DMY, "1950-12-31"},
        {"0099-01-02", YMD, "0099-01-02"},
        {"2024-05-07 9:05", YMD, "2024-05-07 09:05:00"},
        {"2024-05-07T23:59:59.125", YMD, "2024-05-07 23:59:59.125"},
        {"2024-02-29", YMD, "2024-02-29"},
        {"2023-02-29", YMD, std::nullopt},
        {"2024-05-07 24:00", YMD, std::nullopt},
        {"20240-05-07", YMD, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isoDate(c.text, c.order), c.iso);
    }
}

TEST(ImportDateTest, ADateLeftAsItStandsIsOneTheStandardFormWouldNotChange)
{
    constexpr std::int32_t DMY = 1, YMD = 2, YDM = 3;
    struct Case {
        const char *text;
        std::int32_t order;
        bool stands;
    };
    // Only the shape and the order count, not the calendar: the 29th of February 2023, month 00
    // and hour 24 all stand. Most of the texts that do not stand differ from the pattern in one
    // place, so that each separator and digit is tested by itself.
    const Case cases[] = {
        {"2024-05-07", YMD, true},
        {"2023-02-29", YMD, true}, // no date: kept as written
        {"2024-00-07", YMD, true},
        {"2024-05-07 09:05:00", YMD, true},
        {"2024-05-07 24:00:00", YMD, true},
        {"2024-05-07", YDM, false}, // the 5th of July
        {"2024-05-07", DMY, false},
        {"2024-5-7", YMD, false},
        {"2024/05/07", YMD, false},
        {" 2024-05-07", YMD, false},
        {"2024-05-07T09:05:00", YMD, false},
        {"2024-05-07 9:05", YMD, false},
        {"2024-05-07 09:05:00.5", YMD, false},
        {"2024-05-0x", YMD, false},
        {"2024-05_07", YMD, false},
        {"2024-05-07_09:05:00", YMD, false},
        {"2024-05-07 09:05-00", YMD, false},
        {"2024-05-07 09:0x:00", YMD, false},
        {"2024-05-07 09:05:0x", YMD, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(standsAsIsoDate(c.text, c.order), c.stands);
        if (c.stands) {
            const std::optional<std::string> iso = isoDate(c.text, c.order);
            // This is what makes it right to leave a standing text alone: converting it would give
            // no date or the very same text. Nothing is asked of the others, which simply have to
            // go through isoDate.
            EXPECT_TRUE(!iso || *iso == c.text);
        }
    }
}

} // namespace
