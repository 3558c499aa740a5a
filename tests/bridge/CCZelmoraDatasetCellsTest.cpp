// The dataset-cell and table-viewer members of the facade: what reaches the
// entries (seen through recording stand-ins) and the texts that come back
// through the real libkor over result sets of its test fixtures.
#include "CCZelmora.h"
#include "CodePage.h"
#include "LibkorTestSupport.h"
#include "libkor.h"

#include "../common/LibkorTest.h"
#include "KorInterface.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace libkorInterface;

namespace {

// ---- What reaches the entries ---------------------------------------------------

struct CellsSeen {
    // The counts start at -1 so that an entry that was not reached differs from one that was
    // passed zero.
    int calls = 0;
    // Kept for the null test alone. The content is copied into bytes during the call, so no test
    // depends on how long the facade's buffer lives.
    const char *data = nullptr;
    std::string bytes;
    std::int64_t count = -1;
    std::int32_t columnCount = -1;
    std::int32_t recordCount = -1;
};
CellsSeen cellsSeen;

void recordingUpdateCell(void *, void *, std::int32_t, std::int32_t, const char *data, std::int64_t count)
{
    ++cellsSeen.calls;
    cellsSeen.data = data;
    cellsSeen.count = count;
    // Built from the count, not up to a zero byte, so embedded zeros are kept. Null and empty both
    // leave bytes empty; data tells them apart.
    cellsSeen.bytes = data ? std::string(data, std::size_t(count)) : std::string();
}

std::uint32_t countingRowStatus(void *, void *, std::int32_t) { return ++cellsSeen.calls, 1u; }
ZBool countingColumnChanged(void *, void *, std::int32_t) { return ++cellsSeen.calls, 1; }
ZBool countingCellFlag(void *, void *, std::int32_t, std::int32_t) { return ++cellsSeen.calls, 1; }
ZBool countingDatasetFlag(void *, void *) { return ++cellsSeen.calls, 1; }

void recordingCopyAsData(void *, void *, std::uint32_t, void *columns, void *records, ZBool, ZBool, char **text)
{
    ++cellsSeen.calls;
    // A missing vector is recorded as -1 and an empty one as 0, a difference the copy test relies
    // on.
    cellsSeen.columnCount = columns ? kor::integerVectorCount(columns) : -1;
    cellsSeen.recordCount = records ? kor::integerVectorCount(records) : -1;
    *text = nullptr;
}

using FacadeStandInTest = RecordingFacadeTest<CellsSeen, cellsSeen>;

// Sample values "a", an item the library gives as nil, and "b".
kor::stringVectorItem_t realVectorItem = nullptr;

// Fills a real vector with three items; the null itself comes from itemWithAGap, which hides index
// 1. The vector's count stays three, so the facade meets the gap while it walks the items.
void sampleValuesWithAGap(void *, void *, void *, const char *, void **values)
{
    ++cellsSeen.calls;
    *values = kor::stringVectorCreate();
    for (const char *value : {"a", "gap", "b"})
        kor::stringVectorAdd(*values, value);
}

const char *itemWithAGap(void *vector, std::int32_t index)
{
    return index == 1 ? nullptr : realVectorItem(vector, index);
}

TEST_F(FacadeStandInTest, ANilSampleValueIsLeftOutOfTheList)
{
    // Saved before the swap, because itemWithAGap passes the other indexes on and would otherwise
    // call itself.
    realVectorItem = kor::stringVectorItem;
    EntrySwap<kor::obtainFilterSampleValueList_t> values(kor::obtainFilterSampleValueList, sampleValuesWithAGap);
    EntrySwap<kor::stringVectorItem_t> items(kor::stringVectorItem, itemWithAGap);
    // The old entry must be gone afterwards: the member replaces the list's content and does not
    // append to it.
    QStringList list{QStringLiteral("left over")};
    facade.obtainFilterSampleValueList(&a, &a, QStringLiteral("f"), list);
    EXPECT_EQ(cellsSeen.calls, 1);
    EXPECT_EQ(list, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(FacadeStandInTest, TableViewCellWritesTellEmptyFromNull)
{
    EntrySwap<kor::updateCellTableViewForm_t> swap(kor::updateCellTableViewForm, recordingUpdateCell);
    // Even a null QString is written as an empty text, with a valid pointer and a count of 0.
    // Writing NULL takes setNullCellTableViewForm.
    facade.updateCellTableViewForm(&a, CodePageUTF8, 1, 2, QString());
    EXPECT_NE(cellsSeen.data, nullptr);
    EXPECT_EQ(cellsSeen.count, 0);

    facade.setNullCellTableViewForm(&a, 1, 2);
    EXPECT_EQ(cellsSeen.data, nullptr);
    EXPECT_EQ(cellsSeen.count, 0);

    // A null pointer overrides the length given with it: the 5 reaches the entry as 0, so nothing
    // is read through the pointer.
    facade.updateCellTableViewForm(&a, CodePageUTF8, 1, 2, static_cast<const char *>(nullptr), 5);
    EXPECT_EQ(cellsSeen.data, nullptr);
    EXPECT_EQ(cellsSeen.count, 0);
    EXPECT_EQ(cellsSeen.calls, 3);
}

TEST_F(FacadeStandInTest, TableViewCellTextIsEncodedInTheGivenCodePage)
{
    EntrySwap<kor::updateCellTableViewForm_t> swap(kor::updateCellTableViewForm, recordingUpdateCell);
    const QString text = QStringLiteral("h\u00e9!");
    facade.updateCellTableViewForm(&a, CodePageUTF16LE, 0, 0, text);
    // The count is in bytes, not characters: three UTF-16 units make 6.
    EXPECT_EQ(cellsSeen.count, 2 * text.size());
    // The explicit length is needed because the literal holds zero bytes and would otherwise end
    // after "h". The low byte of each unit comes first.
    EXPECT_EQ(cellsSeen.bytes, std::string("h\0\xe9\0!\0", 6));

    facade.updateCellTableViewForm(&a, 1252, 0, 0, text);
    // In Windows-1252 the same text takes one byte per character, with the accented letter as E9.
    EXPECT_EQ(cellsSeen.bytes, "h\xe9!");
}

TEST_F(FacadeStandInTest, RawTableViewCellTextStopsAtItsLengthOrItsZero)
{
    EntrySwap<kor::updateCellTableViewForm_t> swap(kor::updateCellTableViewForm, recordingUpdateCell);
    // With a length of 3 the "d" must stay out, and a search for a terminating zero would run past
    // the array.
    const char buffer[] = {'a', 'b', 'c', 'd'}; // no zero byte anywhere
    facade.updateCellTableViewForm(&a, CodePageUTF8, 0, 0, buffer, 3);
    EXPECT_EQ(cellsSeen.bytes, "abc");
    // Here the zero comes before the given length of 4, so two bytes are written: whichever limit
    // is met first ends the text.
    facade.updateCellTableViewForm(&a, CodePageUTF8, 0, 0, "xy\0z", 4);
    EXPECT_EQ(cellsSeen.bytes, "xy");
}

TEST_F(FacadeStandInTest, BlobBytesPassUnchanged)
{
    EntrySwap<kor::updateCellTableViewForm_t> swap(kor::updateCellTableViewForm, recordingUpdateCell);
    // Starts with a zero byte, so a path that treated the blob as zero-terminated text would write
    // nothing. The size has to be given for the same reason.
    const QByteArray blob("\x00\xff\x00", 3);
    facade.setBlobDataTableViewForm(&a, 0, 0, blob);
    EXPECT_EQ(cellsSeen.bytes, std::string("\x00\xff\x00", 3));
}

TEST_F(FacadeStandInTest, TheSixStateQuestionsAskNothingForANilDataset)
{
    EntrySwap<kor::obtainRowStatus_t> s1(kor::obtainRowStatus, countingRowStatus);
    EntrySwap<kor::obtainColumnIsChanged_t> s2(kor::obtainColumnIsChanged, countingColumnChanged);
    EntrySwap<kor::obtainCellIsChanged_t> s3(kor::obtainCellIsChanged, countingCellFlag);
    EntrySwap<kor::obtainCellIsEditable_t> s4(kor::obtainCellIsEditable, countingCellFlag);
    EntrySwap<kor::obtainDatasetIsEditable_t> s5(kor::obtainDatasetIsEditable, countingDatasetFlag);
    EntrySwap<kor::obtainDatasetIsChanged_t> s6(kor::obtainDatasetIsChanged, countingDatasetFlag);
    EXPECT_EQ(facade.obtainRowStatus(nullptr, 0), drsUnchange);
    EXPECT_FALSE(facade.obtainColumnIsChanged(nullptr, 0));
    EXPECT_FALSE(facade.obtainCellIsChanged(nullptr, 0, 0));
    EXPECT_FALSE(facade.obtainCellIsEditable(nullptr, 0, 0));
    EXPECT_FALSE(facade.obtainDatasetIsEditable(nullptr));
    EXPECT_FALSE(facade.obtainDatasetIsChanged(nullptr));
    // The answers alone could not tell a skipped question from an entry that said no; the count
    // shows that no entry was reached.
    EXPECT_EQ(cellsSeen.calls, 0);

    // With a handle every one of them asks.
    facade.obtainRowStatus(&a, 0);
    facade.obtainColumnIsChanged(&a, 0);
    facade.obtainCellIsChanged(&a, 0, 0);
    facade.obtainCellIsEditable(&a, 0, 0);
    facade.obtainDatasetIsEditable(&a);
    facade.obtainDatasetIsChanged(&a);
    // The count was still 0 before these calls, so 6 means one entry call for each member.
    EXPECT_EQ(cellsSeen.calls, 6);
}

TEST_F(FacadeStandInTest, CopyAsWithEmptyListsStillAsks)
{
    EntrySwap<kor::obtainCopyAsData_t> swap(kor::obtainCopyAsData, recordingCopyAsData);
    // Empty lists must arrive as vectors with no items, not as null pointers, and the null text
    // handed back must read as an empty string.
    EXPECT_EQ(facade.obtainCopyAsData(&a, DatasetCopyAsFormatCVS, {}, {}, true, true), QString());
    EXPECT_EQ(cellsSeen.calls, 1);
    EXPECT_EQ(cellsSeen.columnCount, 0);
    EXPECT_EQ(cellsSeen.recordCount, 0);
    facade.obtainCopyAsData(&a, DatasetCopyAsFormatCVS, {0, 2}, {1}, true, true);
    EXPECT_EQ(cellsSeen.columnCount, 2);
    EXPECT_EQ(cellsSeen.recordCount, 1);
}

// ---- Through the real libkor ------------------------------------------------------

class DatasetCellFacadeTest : public ztest::LibkorTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ztest::LibkorTest::SetUp());
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
    }
    void TearDown() override
    {
        // Null when a test failed before make produced a result set. The set is freed while the
        // context still exists.
        if (set)
            fixtures->freeResultSet(set);
        kor::contextDestroy(facade.FCCHandle);
    }
    // Cells are given row by row, two to a row, so the array must hold 2 * rows pointers; a null
    // pointer is a NULL cell. The facade's cell members take the column first: (1, 0) is column 1
    // of row 0, which is cells[1].
    void make(std::uint32_t codePage, const char *const *cells, int rows)
    {
        const KorFixtureColumn columns[] = {{"name", DatasetFieldTypeString, 40, 1},
                                            {"note", DatasetFieldTypeString, 40, 1}};
        set = fixtures->createResultSet(ccSQLITE, codePage, columns, 2, cells, rows);
        // An assertion in a helper leaves only the helper, so callers wrap make in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_NE(set, nullptr);
    }
    TCCZelmora facade;
    void *set = nullptr;
};

TEST_F(DatasetCellFacadeTest, CellTextsEmptyNullAndInAnotherCodePage)
{
    // "Müller" and "café" in Windows-1252.
    const char *cells[] = {"M\xfcller", "", nullptr, "caf\xe9"};
    ASSERT_NO_FATAL_FAILURE(make(1252, cells, 2));
    EXPECT_EQ(facade.obtainDisplayData(set, 0, 0), QStringLiteral("M\u00fcller"));
    EXPECT_EQ(facade.obtainDisplayData(set, 1, 1), QStringLiteral("caf\u00e9"));
    // Empty and NULL both read as an empty text; only the NULL is NULL.
    EXPECT_EQ(facade.obtainDisplayData(set, 1, 0), QString());
    EXPECT_FALSE(facade.obtainDataIsNull(set, 1, 0));
    EXPECT_EQ(facade.obtainDisplayData(set, 0, 1), QString());
    EXPECT_TRUE(facade.obtainDataIsNull(set, 0, 1));

    // A written text goes in the dataset's code page and reads back.
    facade.updateCellInDataset(set, nullptr, 0, 1, QStringLiteral("\u00e0 la"));
    const char *raw = nullptr;
    qint64 size = 0;
    facade.obtainRawData(set, 0, 1, raw, size);
    // Four bytes: the accented letter is the single byte E0 in code page 1252, where UTF-8 would
    // need two.
    EXPECT_EQ(std::string(raw, std::size_t(size)), "\xe0 la");
    EXPECT_EQ(facade.obtainDisplayData(set, 0, 1), QStringLiteral("\u00e0 la"));
    EXPECT_TRUE(facade.obtainCellIsChanged(set, 0, 1));
}

TEST_F(DatasetCellFacadeTest, CopyAsDataAndCellSetters)
{
    // A comma and quotes force quoting in the separated formats: the cell is wrapped in quotes and
    // its inner quotes are doubled. The NULL in the last cell becomes nothing after the comma
    // there, but null in JSON.
    const char *cells[] = {"a,b", "say \"hi\"", "plain", nullptr};
    ASSERT_NO_FATAL_FAILURE(make(65001, cells, 2));
    EXPECT_EQ(facade.obtainCopyAsData(set, DatasetCopyAsFormatCVS, {0, 1}, {0, 1}, true, true),
              QStringLiteral("name,note\r\n\"a,b\",\"say \"\"hi\"\"\"\r\nplain,\r\n"));
    // Column 1 of record 0 alone; the false drops the line with the column names.
    EXPECT_EQ(facade.obtainCopyAsData(set, DatasetCopyAsFormatTVS, {1}, {0}, false, true),
              QStringLiteral("\"say \"\"hi\"\"\"\r\n"));
    EXPECT_EQ(facade.obtainCopyAsData(set, DatasetCopyAsFormatJSON, {0, 1}, {1}, true, true),
              QStringLiteral("[\n  {\"name\": \"plain\", \"note\": null}\n]"));
    EXPECT_EQ(facade.obtainCopyAsData(set, DatasetCopyAsFormatCVS, {}, {}, true, true), QString());

    facade.deleteCellInDataset(set, nullptr, 0, 0);
    EXPECT_TRUE(facade.obtainDataIsNull(set, 0, 0));

    // These flags give 32 upper-case characters, which leaves no room for hyphens; the defaults
    // used further down give the 36-character form.
    facade.setCellGUIDInDataset(set, nullptr, 1, 0, false, true);
    const QString guid = facade.obtainDisplayData(set, 1, 0);
    EXPECT_EQ(guid.size(), 32);
    EXPECT_EQ(guid, guid.toUpper());
    facade.setCellGUIDInDataset(set, nullptr, 1, 1);
    const QString hyphened = facade.obtainDisplayData(set, 1, 1);
    ASSERT_EQ(hyphened.size(), 36);
    // The groups run 8-4-4-4-12 with hyphens at 8 and 13, so index 14 is the first digit of the
    // third group, which holds the version.
    EXPECT_EQ(hyphened.at(14), QLatin1Char('4')); // version 4
    EXPECT_NE(hyphened, guid);

    facade.updateCellInDataset(set, nullptr, 0, 1, QStringLiteral("42"));
    facade.setCellTypeInDataset(set, nullptr, 0, 1, DatasetValueTypeInt64);
    EXPECT_EQ(facade.obtainValueTypeAtIndex(set, 0, 1), DatasetValueTypeInt64);
    // A value that is no number stays as it was.
    facade.setCellTypeInDataset(set, nullptr, 1, 1, DatasetValueTypeInt64);
    EXPECT_EQ(facade.obtainDisplayData(set, 1, 1), hyphened);
    // Setting the null type discards the 42 and leaves the cell NULL.
    facade.setCellTypeInDataset(set, nullptr, 0, 1, DatasetValueTypeNull);
    EXPECT_TRUE(facade.obtainDataIsNull(set, 0, 1));
}

} // namespace

// The decoder writes ASCII straight into the string it is given, eight and
// then four bytes at a time: every length around those steps' edges, a byte
// past ASCII in each step or the tail, and a string that is reused or held
// elsewhere.
TEST(CellTextDecoding, AsciiAndUtf8AtEveryPlaceOfAWordReadAsTheyAre)
{
    // By those steps, seven characters are a four and a tail of three, sixteen are two eights, and
    // eighteen are two eights and a tail of two. The last case needs its length of 10, as the
    // literal alone would end at the zero byte.
    const std::string cases[] = {"a",
                                 "1234567",
                                 "12345678",
                                 "123456789",
                                 "-123456789012345",
                                 "33333.333333333336",
                                 "\xc3\xa9",
                                 "abc\xc3\xa9" "defgh",
                                 "abcdefgh\xc3\xa9",
                                 "abcdefghijklmnop\xe2\x82\xac",
                                 "abcdefgh1234567\xc3\xa9",
                                 "12\xc3\xa9",
                                 "abcdefgh12\xc3\xa9",
                                 "abcd\xc3\xa9",
                                 std::string("nul\0inside", 10)};
    // Longer than every case, so the first decode has to shorten it; later ones find whatever
    // length the previous round left.
    QString reused = QStringLiteral("a longer text held before the others");
    for (const std::string &bytes : cases) {
        const QString expected = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        QString fresh;
        TCCZelmora::DecodeCellText(bytes.data(), qsizetype(bytes.size()), 65001, fresh);
        EXPECT_EQ(fresh, expected) << bytes;
        TCCZelmora::DecodeCellText(bytes.data(), qsizetype(bytes.size()), 65001, reused);
        EXPECT_EQ(reused, expected) << bytes;
        // A copy taken of the string keeps its text when the next one comes.
        const QString held = reused;
        // The run of z must be at least as long as the longest case, 19 bytes for sixteen letters
        // and a three-byte euro sign; a longer case needs a longer run.
        TCCZelmora::DecodeCellText("zzzzzzzzzzzzzzzzzzzz", qsizetype(bytes.size()), 65001, reused);
        EXPECT_EQ(held, expected) << bytes;
        // One z per byte, not per character: the two-byte case gives two.
        EXPECT_EQ(reused, QString(qsizetype(bytes.size()), QLatin1Char('z'))) << bytes;
    }
    QString emptied = QStringLiteral("x");
    TCCZelmora::DecodeCellText("", 0, 65001, emptied);
    EXPECT_TRUE(emptied.isEmpty());
    // Another code page goes to its decoder whatever the bytes.
    QString western;
    // The byte E9 followed by a space is not valid UTF-8, so the expected text comes out only if
    // the code page argument is honoured.
    TCCZelmora::DecodeCellText("caf\xe9 au lait", 12, 1252, western);
    EXPECT_EQ(western, QStringLiteral("caf\u00e9 au lait"));
}
