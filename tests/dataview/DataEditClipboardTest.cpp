// Copy and paste of the data viewer over real SQLite tables: where a paste
// writes (selection, past the end, hidden and read-only columns, one value
// into a block), how the private block carries NULL, which malformed
// blocks are refused, and which rows the core library's copy-as reads.
#include "DataEditFrameFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

namespace {

// A value names its column and its record, so a cell written to the wrong place shows up in the
// string that saved() returns.
const char *Cells = "CREATE TABLE t(id INTEGER PRIMARY KEY, a TEXT, b TEXT, c TEXT);"
                    "INSERT INTO t VALUES (1, 'a1', 'b1', 'c1'), (2, 'a2', 'b2', 'c2'), (3, 'a3', 'b3', 'c3'),"
                    " (4, 'a4', 'b4', 'c4');";

class DataEditClipboardTest : public DataEditFrameTest {
public:
    using DataEditFrameTest::gridCol;
    // Drops and refills t, so a test can call this repeatedly and start from the same four
    // records. The handle is stored in the fixture because the insert callback needs it after this
    // method has returned.
    TCCDataset *open()
    {
        path = database(std::string("DROP TABLE IF EXISTS t;") + Cells);
        handle = sqliteTable(path, "t");
        TCCDataset *dataset = show(handle);
        // A record appended in the viewer needs its row in the core library's dataset too. Without
        // this, a paste past the end would have nothing there to post.
        dataset->OnInsert = [this] { CoreFacade->addRowToDataset(handle, &holder); };
        postThroughLibkor();
        return dataset;
    }
    TColumn *column(const char *name) const
    {
        // gridCol() counts the indicator columns in front of the data, while Column() does not,
        // hence the subtraction. SetCol() and the selection take the gridCol() count as it is.
        return frame->NGrid->Column(gridCol(name) - frame->NGrid->IndicatorOffset());
    }
    void at(int record, const char *name)
    {
        // Records count from 1, so at(2, "a") stands on the row with id 2.
        frame->CCDatasetForDisplay()->GotoMyBookmark(record);
        frame->NGrid->SetCol(gridCol(name));
    }
    void block(int leftCol, int top, int rightCol, int bottom)
    {
        // Both corners belong to the block: top 2 and bottom 3 cover two records.
        frame->NGrid->SelectedCellsCoordinate = {leftCol, top, rightCol, bottom};
    }
    static void clipboardText(const QString &text) { QGuiApplication::clipboard()->setText(text); }
    static void clipboardBlock(const QByteArray &block, const QString &text)
    {
        // Block and text go onto one QMimeData, so a paste finds both and has to choose. The
        // clipboard takes ownership of the object, which is why it is not deleted here.
        auto *mime = new QMimeData;
        mime->setData(TZelmoraGrid::GridClipboardFormat(), block);
        mime->setText(text);
        QGuiApplication::clipboard()->setMimeData(mime);
    }
    // Posts the cached changes through libkor and reads the table back.
    std::string saved()
    {
        saveAndWait();
        // The rows come back joined by "|" and their values by ",". A NULL reads as NULL and an
        // empty text as nothing between the commas.
        return query(path, "SELECT id, a, b, c FROM t ORDER BY id");
    }

    std::string path;
    void *handle = nullptr;
};

} // namespace

TEST_F(DataEditClipboardTest, PasteWritesFromTheSelectionOn)
{
    // Here setUp places the cursor, selection and clipboard, and table is what the whole table
    // must hold after the paste was posted, so cells the paste should leave alone are checked as
    // well.
    struct Case {
        const char *name;
        std::function<void(DataEditClipboardTest &)> setUp;
        std::string table;
    };
    const Case cases[] = {
        {"3x2 text at record 2 writes records 2 to 4",
         [](DataEditClipboardTest &t) {
             // The text ends with a line break. That must not count as a fourth line, or a fifth
             // record would be appended.
             t.at(2, "a");
             clipboardText("x2\ty2\r\nx3\ty3\r\nx4\ty4\r\n");
         },
         "1,a1,b1,c1|2,x2,y2,c2|3,x3,y3,c3|4,x4,y4,c4"},
        {"rows past the end are appended",
         [](DataEditClipboardTest &t) {
             // The paste starts in the key column of the last record: the first line overwrites
             // record 4, the other two append records with the keys 5 and 6. Columns the text does
             // not reach stay NULL in the new records.
             t.at(4, "id");
             clipboardText("4\tx4\n5\tx5\n6\tx6");
         },
         "1,a1,b1,c1|2,a2,b2,c2|3,a3,b3,c3|4,x4,b4,c4|5,x5,NULL,NULL|6,x6,NULL,NULL"},
        {"a hidden column is skipped without using a cell",
         [](DataEditClipboardTest &t) {
             // With b hidden, x goes to a and y to c, the next visible column.
             t.column("b")->Visible = false;
             t.at(1, "a");
             clipboardText("x\ty");
         },
         "1,x,b1,y|2,a2,b2,c2|3,a3,b3,c3|4,a4,b4,c4"},
        {"a read-only column swallows its cell",
         [](DataEditClipboardTest &t) {
             // Unlike a hidden column, a read-only one uses up its value: x goes to a, y is
             // dropped at b, and z lands in c.
             t.column("b")->Field->ReadOnly = true;
             t.at(1, "a");
             clipboardText("x\ty\tz");
         },
         "1,x,b1,z|2,a2,b2,c2|3,a3,b3,c3|4,a4,b4,c4"},
        {"one value fills every cell of the block",
         [](DataEditClipboardTest &t) {
             // The block spans a to b in records 2 and 3, so the single z is written four times.
             t.at(2, "a");
             t.block(t.gridCol("a"), 2, t.gridCol("b"), 3);
             clipboardText("z");
         },
         "1,a1,b1,c1|2,z,z,c2|3,z,z,c3|4,a4,b4,c4"},
        {"(NULL) in a block from elsewhere clears",
         [](DataEditClipboardTest &t) {
             // No marks for NULL accompany this block, so its "(NULL)" is taken as NULL. The text
             // beside it differs on purpose: had it been used, a would read "ignored".
             t.at(1, "a");
             clipboardBlock(TZelmoraGrid::GridCopyBlock({{"(NULL)", "p"}, {"q", "r"}}), "ignored");
         },
         "1,NULL,p,c1|2,q,r,c2|3,a3,b3,c3|4,a4,b4,c4"},
        {"a malformed block gives way to the text",
         [](DataEditClipboardTest &t) {
             t.at(1, "a");
             // Two cells announced, the first one's length odd.
             clipboardBlock(QByteArray::fromHex("01000000" "02000000" "03000000" "610062"), "m\tn");
         },
         "1,m,n,c1|2,a2,b2,c2|3,a3,b3,c3|4,a4,b4,c4"},
    };
    // The table is opened anew for each case. The expected strings also count on b being visible
    // and writable again after the cases that changed it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        c.setUp(*this);
        frame->Paste();
        EXPECT_EQ(saved(), c.table);
    }
}

TEST_F(DataEditClipboardTest, AMultiCellPasteSelectsWhatItWrote)
{
    open();
    at(2, "a");
    clipboardText("x2\ty2\nx3\ty3\nx4\ty4");
    frame->Paste();
    // The paste began at a in record 2 with three lines of two values, so the selection must end
    // at b in record 4, and three changed records wait to be posted.
    const TSelectedCellsCoordinate expected{gridCol("a"), 2, gridCol("b"), 4};
    EXPECT_EQ(frame->NGrid->SelectedCellsCoordinate, expected);
    EXPECT_EQ(frame->PostAllUnsavedRecords(), 3);
}

// The paste is all or nothing: 11 would fit record 1, but the second line cannot go into the
// INTEGER column of record 2, so not even the 11 may stay in the cached changes.
TEST_F(DataEditClipboardTest, APasteARefusedCellWouldBreakWritesNothing)
{
    const std::string numbers = "DROP TABLE IF EXISTS n; CREATE TABLE n(id INTEGER PRIMARY KEY, v INTEGER);"
                                "INSERT INTO n VALUES (1, 10), (2, 20);";
    path = database(numbers);
    show(sqliteTable(path, "n"));
    at(1, "v");
    clipboardText("11\nnot a number");
    frame->Paste();
    EXPECT_FALSE(frame->CCDatasetForDisplay()->GetCachedUpdateContentChanged());
}

TEST_F(DataEditClipboardTest, CopiedNullAndTheWordNullComeBackApart)
{
    // The text (NULL), NULL and an empty text.
    path = database("DROP TABLE IF EXISTS t; CREATE TABLE t(id INTEGER PRIMARY KEY, a TEXT, b TEXT, c TEXT);"
                    "INSERT INTO t VALUES (1, '(NULL)', NULL, ''), (2, 'a2', 'b2', 'c2'), (3, 'a3', 'b3', 'c3'),"
                    " (4, 'a4', 'b4', 'c4');");
    // The table is opened by hand, as open() would replace these rows with the standard ones.
    handle = sqliteTable(path, "t");
    show(handle);
    postThroughLibkor();
    frame->NGrid->SelectedCellsCoordinate = {gridCol("a"), 1, gridCol("c"), 1};
    frame->Copy();
    // The copied block is dropped so that the paste starts at the cell set next instead of at the
    // old selection.
    frame->NGrid->ResetCellRectangle();
    at(3, "a");
    frame->Paste();
    // Record 3 must equal record 1 value by value: the word stays text, the NULL stays NULL and
    // the empty text stays empty.
    EXPECT_EQ(saved(), "1,(NULL),NULL,|2,a2,b2,c2|3,(NULL),NULL,|4,a4,b4,c4");
}

TEST_F(DataEditClipboardTest, CopyAsReadsEachRowOfTheBlock)
{
    TCCDataset *dataset = open();
    frame->NGrid->SelectedCellsCoordinate = {gridCol("a"), 3, gridCol("b"), 4};
    // The current record is moved to the end of the block, where rows found by stepping on from it
    // could name the last one twice.
    dataset->Last();
    QList<qint32> columns, rows;
    frame->CopyTargets(columns, rows);
    // CopyTargets counts rows from 0, so records 3 and 4 are rows 2 and 3.
    EXPECT_EQ(rows, (QList<qint32>{2, 3})) << "a block at the end names its rows, not the current one twice";
    frame->CopyAs(DatasetCopyAsFormatCVS, true, true);
    const QString csv = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(csv.contains("a3") && csv.contains("a4") && csv.contains("b3") && csv.contains("b4")) << csv.toStdString();
    // Column c lies outside the block and must not be copied along with its rows.
    EXPECT_FALSE(csv.contains("c3")) << csv.toStdString();
    frame->CopyAs(DatasetCopyAsFormatJSON, true, true);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("\"a\"")) << "JSON names its fields";
    frame->CopyAsInsertStatement();
    const QString inserts = QGuiApplication::clipboard()->text();
    EXPECT_EQ(inserts.count("INSERT INTO"), 2) << inserts.toStdString();
    EXPECT_TRUE(inserts.contains("\"t\"")) << "the table name is quoted by the dialect: " << inserts.toStdString();
}

TEST(GridCopyBlockRead, RefusesBlocksThatDoNotHoldTheirCells)
{
    struct Case {
        const char *name;
        QByteArray block;
    } const cases[] = {
        {"shorter than its counts", QByteArray::fromHex("0100")},
        {"negative row count", QByteArray::fromHex("ffffffff" "01000000" "00000000")},
        {"more cells than bytes", QByteArray::fromHex("02000000" "02000000" "00000000")},
        {"odd length", QByteArray::fromHex("01000000" "01000000" "03000000" "616263")},
        {"length past the end", QByteArray::fromHex("01000000" "01000000" "08000000" "6100")},
        {"huge counts", QByteArray::fromHex("ffffff7f" "ffffff7f" "00000000")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TZelmoraGrid::TGridCopyBlockCells cells;
        // A refused block must also leave no cells behind, so that a caller never works with half
        // of one. The cells object is new for each case, so an empty list here speaks for this
        // read alone.
        EXPECT_FALSE(TZelmoraGrid::ReadGridCopyBlock(c.block, cells));
        EXPECT_TRUE(cells.Cells.isEmpty());
    }
}

TEST(GridCopyBlockRead, TellsNullFromTheWordNullByTheMarks)
{
    const QList<QStringList> lines{{"ü", ""}, {"x", "(NULL)"}};
    // The marks cover the first line alone: its second cell is NULL. The second line has no entry,
    // so its "(NULL)" is the typed word.
    const QList<QList<bool>> nulls{{false, true}};
    // An optional without a value stands for NULL, as distinct from one that holds an empty
    // string.
    const std::optional<QString> null;
    struct Case {
        const char *name;
        QByteArray marks;
        std::optional<QString> emptyCell, wordCell;
    } const cases[] = {
        {"with the marks NULL and the word come back apart", TZelmoraGrid::GridCopyNullMarks(lines, nulls), null,
         QString("(NULL)")},
        {"without marks every (NULL) is NULL", {}, null, null},
        {"marks that do not cover the block are not used", QByteArray(3, '\0'), null, null},
    };
    // The block is the same in all three cases and only the marks differ. Without usable marks the
    // typed word can no longer be told from a real NULL, so both cells read as NULL.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TZelmoraGrid::TGridCopyBlockCells cells;
        ASSERT_TRUE(TZelmoraGrid::ReadGridCopyBlock(TZelmoraGrid::GridCopyBlock(lines, nulls), cells, c.marks));
        EXPECT_EQ(cells.Rows, 2);
        EXPECT_EQ(cells.Columns, 2);
        EXPECT_EQ(cells.Cells[0][0], QString("ü"));
        EXPECT_EQ(cells.Cells[0][1], c.emptyCell);
        EXPECT_EQ(cells.Cells[1][1], c.wordCell);
    }
    // A length of 0 or less is an empty value.
    TZelmoraGrid::TGridCopyBlockCells cells;
    ASSERT_TRUE(TZelmoraGrid::ReadGridCopyBlock(QByteArray::fromHex("01000000" "02000000" "feffffff" "00000000"), cells));
    // Both cells hold a value, an empty string; neither may turn into NULL.
    EXPECT_EQ(cells.Cells[0], (QList<std::optional<QString>>{QString(), QString()}));
}
