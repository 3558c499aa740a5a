// The grid view over libkor's fixture forms: its table from the
// description, the row protocol as libkor records it, values written back
// to the cells, refreshes and cancels, and the clipboard id.
#include "BaseForm.h"
#include "ClientDataSetISO.h"
#include "ControlFrame.h"
#include "PanelTestSupport.h"
#include "ZelmoraGrid.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QTest>

#include <memory>

namespace {

using namespace paneltest;

// The numbers under which Add hangs a child: headers and rows under the grid view, cells under a
// row.
enum : qint32 { PHeaders = 10, PRows = 11, PCells = 8 };

// Builds a form with one grid view, shows it in a frame and gives the tests both sides to compare:
// the table and grid that the user sees, and the descriptions and row call log that the library
// keeps.
class PanelGridViewTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        threads = std::make_unique<TZelmoraThreadCenter>();
        ThreadCenter = threads.get();
    }
    void TearDown() override
    {
        // Workers finish first, since their answers are meant for the frame; the frame goes before
        // the thread centre that its fetches run on.
        threads->WaitThreadsTerminate();
        frame.reset();
        ThreadCenter = nullptr;
        threads.reset();
        PanelTest::TearDown();
    }
    // A grid view with the columns Name (text), Count (integer) and Day
    // (date) and one row per entry of rows, cells "name", "count", "day".
    void Build(const std::vector<std::array<const char *, 3>> &rows, bool withHeaders = true)
    {
        // Each call starts a new form, and Show replaces frame, view and table with it. Pointers
        // taken before a second Build must not be used after it.
        form = NewForm(ControlKindPanel);
        grid = Add(form, Root(form), ControlKindGridView);
        Write<TCMControlGridView>(grid, [](TCMControlGridView &v) {
            v.setSupportCopyAndPasteRow(true);
            v.setClipboardHandleName(QStringLiteral("zelmora_panel_rows"));
        });
        if (withHeaders) {
            const std::pair<const char *, TCMControlGridDataType> columns[] = {
                {"Name", ControlGridDataTypeString}, {"Count", ControlGridDataTypeInt}, {"Day", ControlGridDataTypeDate}};
            for (const auto &[title, type] : columns) {
                void *header = Add(form, grid, ControlKindGridViewColumnHeader, PHeaders);
                Write<TCMControlGridViewColumnHeader>(header, [&](TCMControlGridViewColumnHeader &v) {
                    v.setDescription(QLatin1String(title));
                    v.writeInt(10, qint32(type), -1);
                    // The small size is the width of 100, before scaling, that the column width
                    // test expects.
                    v.setSizeType(ControlSizeTypeSmall);
                });
            }
        }
        for (const auto &cells : rows) {
            void *row = Add(form, grid, ControlKindGridViewRow, PRows);
            for (const char *text : cells) {
                // Each cell is an edit control whatever its column's type, so the table has to
                // turn texts such as "1" and "2024-01-01" into integer and date values.
                void *cell = Add(form, row, ControlKindEdit, PCells);
                Write<TCMControlEdit>(cell, [&](TCMControlEdit &v) { v.setText(QLatin1String(text)); });
            }
        }
        // An ASSERT inside Show leaves just Show; the macro makes Build stop as well.
        ASSERT_NO_FATAL_FAILURE(Show());
        // Drops what building and showing recorded, so a test sees the calls of its own actions.
        ClearLog();
    }
    // The panel of the form, with the grid view's control and table.
    void Show()
    {
        frame = std::make_unique<TControlFrame>(nullptr);
        frame->resize(600, 600);
        frame->prepareShow(Root(form));
        // The view belongs to the frame and is borrowed here. The check below stops before a
        // failed cast is used to reach the table.
        view = dynamic_cast<TControlGridView *>(frame->findControl(grid));
        ASSERT_NE(view, nullptr);
        table = view->Dataset();
    }
    // A click on a cell where the grid shows it, as the user makes it.
    void clickCell(int col, int row)
    {
        // The grid has cell positions to click once it is shown. Here col includes the indicator
        // columns and row 1 is the first record, so callers add IndicatorOffset to a column
        // number.
        if (!frame->isVisible())
            frame->show();
        TZelmoraGrid *cells = view->Grid();
        // Wide enough to show every column, as a user widens a narrow grid.
        if (cells->width() < 600) {
            cells->resize(600, cells->height());
            // Lets the new size take effect before CellRect is asked for the cell's place.
            QApplication::processEvents();
        }
        const QRect cell = cells->CellRect(col, row);
        ASSERT_TRUE(cell.isValid()) << "cell " << col << ", " << row << " is not shown";
        QTest::mouseClick(cells->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    std::string Log() { return Fixtures().rowCallLog(form); }
    // The first n lines of the log.
    std::string LogHead(int n)
    {
        // The section keeps the breaks between its lines but not the one after the last:
        // LogHead(1) gives "rowAdd 5", while Log() ends in a line break.
        return QString::fromStdString(Log()).section(QLatin1Char('\n'), 0, n - 1).toStdString();
    }
    void ClearLog() { Fixtures().clearRowCallLog(form); }
    // Walks from grid to row to cell in the library's descriptions, past the table. Both numbers
    // count from 0 while record numbers count from 1, so record 2 is row 1 here.
    void *Cell(int row, int column)
    {
        void *rowHandle = Read<TCMControlGridView>(grid, [&](TCMControlGridView &v) { return v.GetRow(row); });
        return Read<TCMControlGridViewRow>(rowHandle, [&](TCMControlGridViewRow &v) { return v.GetCell(column); });
    }
    QString CellText(int row, int column)
    {
        return Read<TCMControlEdit>(Cell(row, column), [](TCMControlEdit &v) { return v.Text(); });
    }
    // Reads the current record, so a test sets RecNo first to choose the row.
    QString Field(int column) { return table->Fields(column)->AsString(); }
    int Status() { return table->FieldByName(QStringLiteral("ChangeStatus"))->AsInteger(); }
    void SelectRecords(std::initializer_list<int> numbers)
    {
        // Selecting works on the current record, so each number is made current first; the last
        // one in the list stays current.
        for (int number : numbers) {
            table->SetRecNo(number);
            view->Grid()->SelectedRows().SetCurrentRowSelected(true);
        }
    }

    std::unique_ptr<TZelmoraThreadCenter> threads;
    void *form = nullptr;
    void *grid = nullptr;
    std::unique_ptr<TControlFrame> frame;
    TControlGridView *view = nullptr;
    TClientDataSet_ISO *table = nullptr;
};

// Letter, number and day rise together, so a single value tells which row it came from: "c"
// belongs to record 3, index 2.
const std::vector<std::array<const char *, 3>> FiveRows = {{{"a", "1", "2024-01-01"}},
                                                            {{"b", "2", "2024-01-02"}},
                                                            {{"c", "3", "2024-01-03"}},
                                                            {{"d", "4", "2024-01-04"}},
                                                            {{"e", "5", "2024-01-05"}}};

TEST_F(PanelGridViewTest, TheTableHoldsTheDescribedRowsInTypedFields)
{
    ASSERT_NO_FATAL_FAILURE(Build(FiveRows));
    ASSERT_EQ(table->RecordCount(), 5);
    ASSERT_EQ(view->Grid()->ColumnCount(), 3); // "ChangeStatus" stays hidden
    // Fields come in the order of the headers: 0 is Name, 1 is Count and 2 is Day.
    EXPECT_EQ(table->Fields(1)->DataType(), ftInteger);
    EXPECT_NE(dynamic_cast<TDateField_ISO *>(table->Fields(2)), nullptr);
    table->SetRecNo(3);
    EXPECT_EQ(Field(0), QStringLiteral("c"));
    EXPECT_EQ(Field(2), QStringLiteral("2024-01-03"));
    EXPECT_EQ(Status(), int(drsUnchange));
}

TEST_F(PanelGridViewTest, AnEditedValueReachesItsCellAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(Build(FiveRows));
    table->SetRecNo(2);
    table->Edit();
    // Edit alone sets the status to update, before a value has changed.
    EXPECT_EQ(Status(), int(drsUpdate));
    table->Fields(2)->SetAsString(QStringLiteral("2024-02-29"));
    // The cell has the value before Post. Waiting for Post would leave the library with the old
    // text while the user is still in the row.
    EXPECT_EQ(CellText(1, 2), QStringLiteral("2024-02-29"));
    EXPECT_EQ(Changes(form, Cell(1, 2)), 1);
    table->Fields(1)->SetAsString(QStringLiteral("42"));
    EXPECT_EQ(CellText(1, 1), QStringLiteral("42"));
    // A text that is no ISO date throws before anything is written, so the cell keeps the leap day
    // set above.
    EXPECT_THROW(table->Fields(2)->SetAsString(QStringLiteral("31/01/2024")), EConvertError);
    EXPECT_EQ(CellText(1, 2), QStringLiteral("2024-02-29"));
    table->Post();
    EXPECT_EQ(Status(), int(drsUnchange));
}

TEST_F(PanelGridViewTest, ANewRecordReportsTheIndexTheCoreLibraryAddsItAt)
{
    struct NewCase {
        const char *name;
        int rows;
        int current; // record number before the action; 0 for none
        bool append;
        const char *reported;
    };
    // The index reported counts from 0: appending to five rows gives 5, and inserting before
    // record 3 gives 2. An empty table gives 0 either way.
    const NewCase cases[] = {
        {"append to five", 5, 2, true, "rowAdd 5"},
        {"insert before the third", 5, 3, false, "rowAdd 2"},
        {"insert into an empty table", 0, 0, false, "rowAdd 0"},
        {"append to an empty table", 0, 0, true, "rowAdd 0"},
    };
    for (const NewCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the first c.rows entries; with 0 the range is empty and the table starts without
        // records.
        ASSERT_NO_FATAL_FAILURE(Build({FiveRows.begin(), FiveRows.begin() + c.rows}));
        if (c.current > 0)
            table->SetRecNo(c.current);
        // Cleared after the record is chosen, so that the first line logged belongs to Add or
        // Insert.
        ClearLog();
        if (c.append)
            view->Add();
        else
            view->Insert();
        EXPECT_EQ(LogHead(1), c.reported);
        EXPECT_EQ(Status(), int(drsInsert));
        // The row exists on both sides at once, before Post, which is why a cancel has to remove
        // it again.
        EXPECT_EQ(view->RowViewCount(), c.rows + 1);
        EXPECT_EQ(Read<TCMControlGridView>(grid, [](TCMControlGridView &v) { return v.RowsCount(); }),
                  quint32(c.rows + 1));

        // Cancelling takes the core library's row away again.
        ClearLog();
        table->Cancel();
        // "rowAdd " has 7 characters, so mid(7) of "rowAdd 5" leaves "5", the index the cancel
        // must name.
        const int at = QString::fromLatin1(c.reported).mid(7).trimmed().toInt();
        // Three lines are compared; what may be logged after the bracket is left open.
        EXPECT_EQ(LogHead(3), "beginRemove\nrowRemove " + std::to_string(at) + "\nendRemove");
        EXPECT_EQ(view->RowViewCount(), c.rows);
        EXPECT_EQ(Read<TCMControlGridView>(grid, [](TCMControlGridView &v) { return v.RowsCount(); }),
                  quint32(c.rows));
    }
}

TEST_F(PanelGridViewTest, DeletingSelectedRowsRemovesFromTheHighestIndexWithOneFocusReport)
{
    ASSERT_NO_FATAL_FAILURE(Build(FiveRows));
    // Records 2, 5 and 3 are indexes 1, 4 and 2, selected out of order on purpose. Removal must
    // run 4, 2, 1: if 1 went first, the row at 2 would slip to 1 and the next removal would hit
    // the wrong row.
    SelectRecords({2, 5, 3});
    ClearLog();
    view->Delete();
    // The focus moves to the first record once, inside the bracket.
    EXPECT_EQ(Log(), "beginRemove\nrowRemove 4\nrowRemove 2\nrowRemove 1\nrowFocus 0\nendRemove\n");
    ASSERT_EQ(table->RecordCount(), 2);
    EXPECT_EQ(view->RowViewCount(), 2);
    EXPECT_EQ(CellText(0, 0), QStringLiteral("a"));
    EXPECT_EQ(CellText(1, 0), QStringLiteral("d"));
    // Makes "d" current, which the second deletion below then removes.
    table->SetRecNo(2);
    EXPECT_EQ(Field(0), QStringLiteral("d"));

    // One row or none selected: only the current record goes.
    view->Grid()->SelectedRows().Clear();
    ClearLog();
    view->Delete();
    // The current record 2 is index 1; after it goes, the focus falls on the one record left.
    EXPECT_EQ(Log(), "beginRemove\nrowRemove 1\nrowFocus 0\nendRemove\n");
    EXPECT_EQ(table->RecordCount(), 1);
}

TEST_F(PanelGridViewTest, MovingARowExchangesTheTwoRecordsAndReportsTheMove)
{
    ASSERT_NO_FATAL_FAILURE(Build(FiveRows));
    table->First();
    ClearLog();
    view->MoveRow(-1); // already first
    // A move past either end must not reach the library at all, so the log stays empty.
    EXPECT_EQ(Log(), "");
    table->SetRecNo(3);
    ClearLog();
    view->MoveRow(-1);
    // Index 2 moves by -1 and the focus follows it to 1. The current record stays with the moved
    // row, so RecNo goes from 3 to 2 and still reads "c".
    EXPECT_EQ(Log(), "rowMove 2 -1\nrowFocus 1\n");
    EXPECT_EQ(table->RecNo(), 2);
    EXPECT_EQ(Field(0), QStringLiteral("c"));
    table->SetRecNo(3);
    EXPECT_EQ(Field(0), QStringLiteral("b"));
    EXPECT_EQ(CellText(1, 0), QStringLiteral("c"));
    // The view keeps a handle for each row. They have to change places with the records, or later
    // edits would be written to the other row.
    EXPECT_EQ(view->RowHandle(1),
              Read<TCMControlGridView>(grid, [](TCMControlGridView &v) { return v.GetRow(1); }));
    table->Last();
    ClearLog();
    view->MoveRow(1); // already last
    EXPECT_EQ(Log(), "");
}

TEST_F(PanelGridViewTest, AnEditedCellSurvivesARefreshOfAnotherRowAndACancel)
{
    ASSERT_NO_FATAL_FAILURE(Build(FiveRows));
    table->SetRecNo(2);
    table->Edit();
    table->Fields(0)->SetAsString(QStringLiteral("kept"));
    // Posting makes "kept" the stored value that the cancel further down must return to.
    table->Post();
    // The core library changes a cell of the fourth row and says so.
    Write<TCMControlEdit>(Cell(3, 0), [](TCMControlEdit &v) { v.setText(QStringLiteral("refreshed")); });
    view->RefreshControl(Cell(3, 0));
    // The refresh writes to record 4 but leaves the user's place in the table at record 2.
    EXPECT_EQ(table->RecNo(), 2);
    EXPECT_EQ(Field(0), QStringLiteral("kept"));
    table->SetRecNo(4);
    EXPECT_EQ(Field(0), QStringLiteral("refreshed"));
    // An edit that is cancelled gives the cell its stored value back.
    table->SetRecNo(2);
    table->Edit();
    table->Fields(0)->SetAsString(QStringLiteral("dropped"));
    // The edit has reached the cell already, so Cancel must restore the library's text as well as
    // the table's field.
    EXPECT_EQ(CellText(1, 0), QStringLiteral("dropped"));
    table->Cancel();
    EXPECT_EQ(Field(0), QStringLiteral("kept"));
    EXPECT_EQ(CellText(1, 0), QStringLiteral("kept"));
    EXPECT_EQ(CellText(3, 0), QStringLiteral("refreshed"));
}

TEST_F(PanelGridViewTest, WithoutHeadersTheTableHasOnlyItsChangeStatus)
{
    ASSERT_NO_FATAL_FAILURE(Build({}, false));
    // With headers the status column is hidden; without them it is the one field there is, and the
    // grid shows it.
    ASSERT_EQ(table->FieldCount(), 1);
    EXPECT_EQ(table->Fields(0)->FieldName, QStringLiteral("ChangeStatus"));
    EXPECT_EQ(view->Grid()->ColumnCount(), 1);
}

TEST_F(PanelGridViewTest, TheUsersColumnWidthsSurviveARebuild)
{
    ASSERT_NO_FATAL_FAILURE(Build(FiveRows));
    ASSERT_EQ(view->Grid()->Column(1)->Width, PanelScaleValue(view, 100));
    // SetColWidths counts the indicator columns and Column does not, so the offset is added to
    // reach the same column.
    view->Grid()->SetColWidths(1 + view->Grid()->IndicatorOffset(), 77);
    // The number of columns is unchanged, so the user's 77 must win over the described width.
    view->objectToControl(true);
    EXPECT_EQ(view->Grid()->Column(1)->Width, 77);
    // A rebuild with another number of columns takes the described widths.
    void *header = Add(form, grid, ControlKindGridViewColumnHeader, PHeaders);
    Write<TCMControlGridViewColumnHeader>(header, [](TCMControlGridViewColumnHeader &v) {
        v.setDescription(QStringLiteral("Extra"));
        v.setSizeType(ControlSizeTypeTiny);
    });
    view->objectToControl(true);
    ASSERT_EQ(view->Grid()->ColumnCount(), 4);
    // With a fourth column the old widths no longer match the columns, so the 77 is given up for
    // the described 100.
    EXPECT_EQ(view->Grid()->Column(1)->Width, PanelScaleValue(view, 100));
    EXPECT_EQ(view->Grid()->Column(3)->Width, PanelScaleValue(view, 50));
}

// The four row buttons show the program's pictures, not their signs.
TEST_F(PanelGridViewTest, TheRowButtonsShowTheirPictures)
{
    ASSERT_NO_FATAL_FAILURE(Build(FiveRows));
    // A failure names the button by its tool tip, since the four share one loop.
    for (QToolButton *button : {view->FAddButton, view->FDeleteButton, view->FMoveUpButton, view->FMoveDownButton}) {
        EXPECT_FALSE(button->icon().isNull()) << button->toolTip().toStdString();
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
}

TEST_F(PanelGridViewTest, RowsWaitForTheDefaultListOfAComboBoxColumn)
{
    // Build makes edit cells under fixed headers, so this test puts its form together by hand.
    form = NewForm(ControlKindPanel);
    void *source = Add(form, Root(form), ControlKindComboBox);
    const char *kinds[] = {"Number", "Text"};
    Fixtures().setFetchItems(form, source, kinds, 2);
    grid = Add(form, Root(form), ControlKindGridView);
    void *header = Add(form, grid, ControlKindGridViewColumnHeader, PHeaders);
    Write<TCMControlGridViewColumnHeader>(header, [&](TCMControlGridViewColumnHeader &v) {
        v.setDescription(QStringLiteral("Kind"));
        // Links the column to the source combo box, whose fetched items become the column's list.
        v.writeObject(9, source, -1);
    });
    void *row = Add(form, grid, ControlKindGridViewRow, PRows);
    void *cell = Add(form, row, ControlKindComboBox, PCells);
    Write<TCMControlComboBox>(cell, [](TCMControlComboBox &v) {
        v.setValueType(ControlComboBoxValueTypeInt);
        v.setIntValue(2); // the fixture's values are positions + 1
    });
    ASSERT_NO_FATAL_FAILURE(Show());
    // The cell holds the number 2, which cannot be shown as text before the list is there. Until
    // then the table has no record and the grid is disabled, so nothing can be edited.
    EXPECT_EQ(table->RecordCount(), 0);
    EXPECT_FALSE(view->Grid()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->RecordCount() == 1; }, 20000));
    EXPECT_TRUE(view->Grid()->isEnabled());
    EXPECT_EQ(view->Grid()->Column(0)->PickList, QStringList({"Number", "Text"}));
    // The integer value shows as its entry's text, and a chosen text
    // writes its entry's value.
    EXPECT_EQ(Field(0), QStringLiteral("Text"));
    table->Edit();
    table->Fields(0)->SetAsString(QStringLiteral("Number"));
    // "Number" is the first entry, so its value 1 is in the cell before Post.
    EXPECT_EQ(Read<TCMControlComboBox>(cell, [](TCMControlComboBox &v) { return v.IntValue(); }), 1);
    table->Post();
}

TEST_F(PanelGridViewTest, AClickedComboBoxCellFetchesItsRowsListOnceAndTheRowKeepsIt)
{
    form = NewForm(ControlKindPanel);
    grid = Add(form, Root(form), ControlKindGridView);
    void *header = Add(form, grid, ControlKindGridViewColumnHeader, PHeaders);
    Write<TCMControlGridViewColumnHeader>(header,
                                          [](TCMControlGridViewColumnHeader &v) { v.setDescription(QStringLiteral("Kind")); });
    std::vector<void *> cells;
    for (const char *item : {"first", "second"}) {
        void *row = Add(form, grid, ControlKindGridViewRow, PRows);
        cells.push_back(Add(form, row, ControlKindComboBox, PCells));
        // The loop variable serves as a list of one item, so each row's cell has a different list.
        Fixtures().setFetchItems(form, cells.back(), &item, 1);
    }
    ASSERT_NO_FATAL_FAILURE(Show());
    const int col = view->Grid()->IndicatorOffset();
    // Row 2 in the grid is the second record, whose cell offers "second".
    clickCell(col, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->Grid()->Column(0)->PickList.isEmpty(); }, 20000));
    EXPECT_EQ(view->Grid()->Column(0)->PickList, QStringList({"second"}));
    // The first row gets its own list, not the second's.
    clickCell(col, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->Grid()->Column(0)->PickList == QStringList({"first"}); }, 20000));
    // Back on the second row the kept list comes without a fetch.
    Fixtures().setFetchItems(form, cells[1], nullptr, 0);
    clickCell(col, 2);
    // Checked without waiting: the kept list has to be there as soon as the click returns. A new
    // fetch would find no items, because they were just taken away.
    EXPECT_EQ(view->Grid()->Column(0)->PickList, QStringList({"second"}));
}

// Columns Country, Region and City, each linked to the one before it for
// its items (and Country back to City, a loop that must end): a click on
// City fetches the row's Country and Region lists first, and a fetch
// notification for a cell fetches that cell's list again.
TEST_F(PanelGridViewTest, AComboBoxCellFetchesTheCellsItDependsOnFirstAndAgainWhenTold)
{
    form = NewForm(ControlKindPanel);
    grid = Add(form, Root(form), ControlKindGridView);
    std::vector<void *> headers;
    for (const char *title : {"Country", "Region", "City"}) {
        headers.push_back(Add(form, grid, ControlKindGridViewColumnHeader, PHeaders));
        Write<TCMControlGridViewColumnHeader>(headers.back(),
                                              [&](TCMControlGridViewColumnHeader &v) { v.setDescription(QLatin1String(title)); });
    }
    constexpr qint32 PriorFetchColumnHeader = 11;
    // Each pair leads from a column to the one it depends on: City (2) to Region (1), Region to
    // Country (0), and Country to City, which closes the loop. All headers must exist before they
    // can be linked, so this is a second pass.
    for (const auto &[from, to] : {std::pair{2, 1}, std::pair{1, 0}, std::pair{0, 2}})
        Write<TCMControlGridViewColumnHeader>(
            headers[std::size_t(from)],
            [&](TCMControlGridViewColumnHeader &v) { v.writeObject(PriorFetchColumnHeader, headers[std::size_t(to)], -1); });
    void *row = Add(form, grid, ControlKindGridViewRow, PRows);
    std::vector<void *> cells;
    for (const char *item : {"France", "Brittany", "Rennes"}) {
        cells.push_back(Add(form, row, ControlKindComboBox, PCells));
        Write<TCMControlComboBox>(cells.back(), [](TCMControlComboBox &v) { v.setNeedFetch(true); });
        Fixtures().setFetchItems(form, cells.back(), &item, 1);
    }
    ASSERT_NO_FATAL_FAILURE(Show());
    const int col = view->Grid()->IndicatorOffset();
    // Column 2 past the indicator is City, the end of the chain, so one click has to bring all
    // three lists.
    clickCell(col + 2, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->Grid()->Column(2)->PickList == QStringList({"Rennes"}); }, 20000));
    // The lists the City depends on came with it: without an answer from
    // the core library now, the row still has them.
    for (void *cell : cells)
        Fixtures().setFetchItems(form, cell, nullptr, 0);
    for (const auto &[column, item] : {std::pair{0, "France"}, std::pair{1, "Brittany"}}) {
        clickCell(col + column, 1);
        // No wait here: a list that was not kept with the row would be missing at once.
        EXPECT_EQ(view->Grid()->Column(column)->PickList, QStringList({QLatin1String(item)})) << column;
    }

    const char *other = "Brest";
    // Just the City cell gets an answer again, so "Brest" can come from no other fetch.
    Fixtures().setFetchItems(form, cells[2], &other, 1);
    // Fetch notifications reach only panels of a live host window.
    const quint32 hostID = FormIDRegistry().Register();
    frame->setParentFormID(hostID);
    frame->OnCMControlFetch(nullptr, QStringLiteral("CMControlFetch"), Root(form), cells[2], nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->Grid()->Column(2)->PickList == QStringList({"Brest"}); }, 20000));
    FormIDRegistry().Remove(hostID);
}

TEST_F(PanelGridViewTest, ThePastedIdIsReadOnlyFromABlockOfFourBytes)
{
    // Four different bytes, so a wrong start or length changes the number. They are taken from
    // memory in the machine's own order, so the test holds whatever that order is.
    const qint32 id = 0x01020304;
    const QByteArray four(reinterpret_cast<const char *>(&id), 4);
    EXPECT_EQ(TControlGridView::ClipboardIdOf(four), id);
    // Bytes after the fourth are ignored; fewer than four give -1.
    EXPECT_EQ(TControlGridView::ClipboardIdOf(four + "tail"), id);
    EXPECT_EQ(TControlGridView::ClipboardIdOf(four.left(3)), -1);
    EXPECT_EQ(TControlGridView::ClipboardIdOf(QByteArray()), -1);
}

TEST_F(PanelGridViewTest, CopiedRowsPasteAsNewRowsThroughTheCoreLibrary)
{
    ASSERT_NO_FATAL_FAILURE(Build(FiveRows));
    SelectRecords({1, 2});
    view->CopySelection();
    table->SetRecNo(5);
    view->Grid()->SelectedRows().SetCurrentRowSelected(true);
    // Rows a, b, c, d, e become a, b, c, d, a, b, e: the copies take indexes 4 and 5 and "e" moves
    // from 4 to 6.
    view->PasteInsertSelection();
    // The core library inserted the kept copy before the fifth row; its
    // refresh shows the rows again.
    ASSERT_EQ(Read<TCMControlGridView>(grid, [](TCMControlGridView &v) { return v.RowsCount(); }), 7u);
    view->objectToControl(false);
    EXPECT_EQ(table->RecordCount(), 7);
    EXPECT_EQ(CellText(4, 0), QStringLiteral("a"));
    EXPECT_EQ(CellText(5, 0), QStringLiteral("b"));
    EXPECT_EQ(CellText(6, 0), QStringLiteral("e"));
}

} // namespace
