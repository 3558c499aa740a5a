// Copying the grid's selection: the tab-separated text, the private
// "zelmoragrid_copy" block byte for byte, which selection wins, and NULL.
#include "GridTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

using namespace libkorInterface;

namespace {

// Reads the private block back from the clipboard. The result is empty when the clipboard has no
// mime data and also when it holds none under that format, so the tests below can check for the
// block with isEmpty().
QByteArray clipboardBlock()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    return mime ? mime->data(TZelmoraGrid::GridClipboardFormat()) : QByteArray();
}

} // namespace

TEST(GridCopyBlock, MatchesTheGoldenBytes)
{
    // Two lines: "id","ü" and "7","" -- lengths are bytes of UTF-16LE.
    const QByteArray golden = QByteArray::fromHex("02000000"   // lines
                                                  "02000000"   // values in the last line
                                                  "04000000" "690064 00"
                                                  "02000000" "fc00"
                                                  "02000000" "3700"
                                                  "00000000");
    // The layout is two counts, then for each value its byte length and its text: "id" is two
    // UTF-16 units, so its length is 4, and the empty last value is a zero length with nothing
    // behind it.
    const QByteArray block =
        TZelmoraGrid::GridCopyBlock({{QStringLiteral("id"), QStringLiteral("ü")}, {QStringLiteral("7"), QString()}});
    EXPECT_EQ(block.toHex(' '), QByteArray(golden).toHex(' '));
    EXPECT_EQ(TZelmoraGrid::GridCopyBlock({}), QByteArray::fromHex("0000000000000000"));
    // NULL is the word (NULL), twelve bytes, in the block's own size sum.
    const QByteArray null = QByteArray::fromHex("01000000" "01000000"
                                                "0c000000" "28004e00 55004c00 4c002900");
    // The flag wins over the text of the same cell: "ignored" leaves no trace in the bytes.
    EXPECT_EQ(TZelmoraGrid::GridCopyBlock({{QStringLiteral("ignored")}}, {{true}}).toHex(' '), null.toHex(' '));
}

TEST_F(GridTest, CopyPutsTextThePrivateBlockAndItsNullMarks)
{
    link(resultSet(ccMYSQL, {column("a", DatasetFieldTypeString, 40), column("b", DatasetFieldTypeString, 40)},
                   {"x", nullptr, "y\t\"z", "(NULL)"}));
    const int a = gridCol("a");
    // The four numbers are left column, top row, right column and bottom row. Row 0 is the title
    // row, so rows 1 to 2 are the two records.
    grid->SelectedCellsCoordinate = {a, 1, a + 1, 2};
    grid->CUCopy(true, true, false);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("a\tb\r\nx\t\r\n\"y\t\"\"z\"\t(NULL)"))
        << "a value with a tab is quoted, its quotes doubled; NULL is empty";
    const QList<QStringList> lines{{QStringLiteral("a"), QStringLiteral("b")},
                                   {QStringLiteral("x"), QStringLiteral("(NULL)")},
                                   {QStringLiteral("y\t\"z"), QStringLiteral("(NULL)")}};
    EXPECT_EQ(clipboardBlock(), TZelmoraGrid::GridCopyBlock(lines)) << "NULL and the text are the same word";
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // One byte for each cell, line by line and with the field-name line counted: three lines of
    // two cells make six bytes, and the fourth is column b of record 1. These marks are what
    // separates it from the (NULL) text of record 2.
    EXPECT_EQ(mime->data(TZelmoraGrid::GridClipboardNullsFormat()), QByteArray::fromHex("00 00 00 01 00 00"))
        << "only the NULL cell is marked";
    EXPECT_EQ(dataset->RecNo(), 1) << "the copy leaves the record where it was";
}

TEST_F(GridTest, CopyTakesRowsThenColumnsThenTheRectangleThenTheCell)
{
    struct Case {
        const char *name;
        bool rows, columns, rectangle;
        const char *text;
    } const cases[] = {
        {"rows win over everything", true, true, true, "r2 c1\tr2 c2\tr2 c3"},
        {"columns win over the rectangle", false, true, true, "r1 c3\r\nr2 c3\r\nr3 c3"},
        {"the rectangle", false, false, true, "r2 c1\tr2 c2\r\nr3 c1\tr3 c2"},
        {"the current cell alone has no tab", false, false, false, "r1 c1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        link(table(3, 3));
        const int offset = grid->IndicatorOffset();
        if (c.rows) {
            dataset->RecNo(); // the current row is the first; mark the second
            dataset->Next();
            grid->SelectedRows().SetCurrentRowSelected(true);
            dataset->First();
        }
        // A click on row 0, the title, selects the whole column; offset + 2 is the third data
        // column, hence c3.
        if (c.columns)
            click(offset + 2, 0);
        if (c.rows && c.columns) {
            // A title click clears the rows; mark again as the host may.
            dataset->Next();
            grid->SelectedRows().SetCurrentRowSelected(true);
            dataset->First();
        }
        if (c.rectangle)
            grid->SelectedCellsCoordinate = {offset, 2, offset + 1, 3};
        // With nothing selected the copy falls back to the current cell, so it has to stand on the
        // first data column of record 1 to give r1 c1.
        grid->SetCol(offset);
        grid->Copy(true, false, false);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(c.text));
        EXPECT_FALSE(clipboardBlock().isEmpty());
        grid->SetDataSet(nullptr);
    }
}

TEST_F(GridTest, FieldNamesAloneMakeOneLine)
{
    link(table(2, 3));
    grid->SelectedCellsCoordinate = {grid->IndicatorOffset(), 1, grid->IndicatorOffset() + 1, 3};
    grid->Copy(false, true, false);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "c1\tc2");
    const QByteArray block = clipboardBlock();
    // Both counts must be there before they are read, four bytes at offset 0 and four at offset 4.
    // The three selected records add no lines, because only the names were asked for.
    ASSERT_GE(block.size(), 8);
    EXPECT_EQ(qFromLittleEndian<quint32>(block.constData()), 1u);
    EXPECT_EQ(qFromLittleEndian<quint32>(block.constData() + 4), 2u);
}
