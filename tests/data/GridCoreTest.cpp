// The data grid over real result sets: frozen columns, title heights,
// column widths, horizontal positioning, and that scrolling reads the cells
// of the rows it shows and no others.
#include "GridTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

#include <memory>
#include <set>

using namespace libkorInterface;

namespace {

// Remembers every row whose cells were read.
class CountingDataset : public TCCDataset {
public:
    // Zero-based record indexes, as TRecordInfo holds them. Being a set, it counts a row once
    // however many of its cells are read.
    std::set<qint64> rowsRead;
    // Field values and blob streams are two separate ways to a cell's content, so both overrides
    // note the row before they hand over to the base class; watching just one would miss reads.
    bool GetFieldData(TField *field, QByteArray &buffer) override
    {
        note();
        return TCCDataset::GetFieldData(field, buffer);
    }
    std::unique_ptr<TStream> CreateBlobStream(TField *field, TBlobStreamMode mode) override
    {
        note();
        return TCCDataset::CreateBlobStream(field, mode);
    }

private:
    // The active buffer tells which record is being read. Without one there is no row to note, and
    // the read still goes on.
    void note()
    {
        if (auto *info = static_cast<TRecordInfo *>(ActiveBuffer()))
            rowsRead.insert(info->RecordIndex);
    }
};

class GridCoreTest : public GridFixture {};

} // namespace

TEST_F(GridCoreTest, FrozenColumnsRequestedBeforeOpeningTakeEffectOnOpen)
{
    // Linked but not opened: the grid has no data columns to freeze yet, so the request of 3 is
    // merely remembered and the grid-level count stays at the indicator.
    link(table(5, 3), false);
    grid->SetFixedCols(3);
    EXPECT_EQ(grid->FixedCols(), 3);
    EXPECT_EQ(grid->GridFixedCols(), grid->IndicatorOffset());

    dataset->Open();
    EXPECT_EQ(grid->FixedCols(), 3);
    // The indicator column plus the three frozen ones. Grid column 3 is thus the last frozen
    // column and loses its tab stop, and 4 is the first column the current cell may enter.
    EXPECT_EQ(grid->GridFixedCols(), 4);
    EXPECT_FALSE(grid->TabStops(3));
    EXPECT_TRUE(grid->TabStops(5));
    EXPECT_GE(grid->Col(), 4) << "the current cell never enters the frozen columns";
}

TEST_F(GridCoreTest, FrozenColumnCountIsClampedAndStored)
{
    struct Case {
        // The range is 0 to one less than the number of columns, which leaves one column unfrozen:
        // with four columns a request of 10 becomes 3, and -2 becomes 0.
        int request;
        int frozen;
    } const cases[] = {{10, 3}, {-2, 0}, {2, 2}, {0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request);
        link(table(4, 2));
        grid->SetFixedCols(c.request);
        EXPECT_EQ(grid->FixedCols(), c.frozen);
        EXPECT_EQ(grid->GridFixedCols(), c.frozen + 1);
        // The stored value survives a new layout of the same dataset.
        dataset->Close();
        dataset->Open();
        EXPECT_EQ(grid->FixedCols(), c.frozen);
        grid->SetDataSet(nullptr);
    }
}

TEST_F(GridCoreTest, TitleHeightGrowsByTheHeaderLinesAsked)
{
    link(table(2, 1));
    TGridCanvas &canvas = grid->Canvas();
    canvas.Font = grid->TitleFont();
    const int t = canvas.TextHeight(QStringLiteral("Wg"));
    const int plain = grid->RowHeights(0);
    EXPECT_EQ(plain, grid->ScaleValue(5) + t + grid->ScaleValue(2) + grid->ScaleValue(2));

    struct Case {
        TGridHeaderInfos infos;
        // Pixels added to the plain title height. The icon shares the caption's line and costs
        // nothing, each text line costs t plus a gap, and the control area costs its own height
        // plus a smaller gap.
        int extra;
    } const cases[] = {
        {HeaderInfoBit(ghiFieldTypeIcon), 0},
        {HeaderInfoBit(ghiFieldTypeString), t + grid->ScaleValue(2)},
        {HeaderInfoBit(ghiFieldTypeString) | HeaderInfoBit(ghiComment), 2 * (t + grid->ScaleValue(2))},
        {HeaderInfoBit(ghiCustomControl), grid->ScaleValue(1) + grid->HeaderCustomControlHeight()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.infos);
        grid->SetHeaderInfos(c.infos);
        EXPECT_EQ(grid->RowHeights(0), plain + c.extra);
        EXPECT_EQ(grid->RowHeights(1), grid->RowHeight()) << "data rows keep their height";
    }
    grid->SetHeaderInfos(HeaderInfoBit(ghiCustomControl));
    grid->SetHeaderCustomControlHeight(40);
    EXPECT_EQ(grid->RowHeights(0), plain + grid->ScaleValue(1) + 40);
    // The text area ends where the control starts, so it includes the gap but not the 40 pixels of
    // the control.
    EXPECT_EQ(grid->TitleTextAreaHeight(), plain + grid->ScaleValue(1));
}

TEST_F(GridCoreTest, CalcColWidthRestoresViewAndRecordEvenWhenMeasuringFails)
{
    link(table(3, 30));
    dataset->MoveBy(4);
    const int recNo = dataset->RecNo();
    const int row = grid->Row();
    ASSERT_EQ(recNo, 5);

    TField *field = dataset->Fields(1);
    int calls = 0;
    field->OnGetText = [&](TField *sender, QString &text, bool) {
        // The failure comes on the second text asked for, so the measuring is already under way
        // and the restoring has to work while the exception passes through.
        if (++calls == 2)
            throw EConvertError(QStringLiteral("unreadable"));
        text = QStringLiteral("measured");
        Q_UNUSED(sender);
    };
    EXPECT_THROW(grid->CalcColWidth(1), EConvertError);
    EXPECT_EQ(dataset->RecNo(), recNo);
    EXPECT_EQ(grid->Row(), row);
    EXPECT_FALSE(dataset->ControlsDisabled());
    EXPECT_TRUE(grid->updatesEnabled());

    field->OnGetText = nullptr;
    const int width = grid->CalcColWidth(1);
    EXPECT_EQ(dataset->RecNo(), recNo);
    EXPECT_EQ(grid->Row(), row);
    EXPECT_GT(width, grid->Canvas().TextWidth(QStringLiteral("r1 c2")));
}

TEST_F(GridCoreTest, CalcColWidthOfEmptyAndBooleanColumns)
{
    void *set = resultSet(ccUnknown,
                          {column("flag", DatasetFieldTypeBool), column("x", DatasetFieldTypeString, 10),
                           column("a rather long title for a column", DatasetFieldTypeString, 10)},
                          {});
    link(set);
    TGridCanvas &canvas = grid->Canvas();
    canvas.Font = grid->font();
    // There are no records, so three things can decide the width: the minimum of 30, the
    // "(Default)" marker in the data font, and the caption in the title font. The largest wins, up
    // to the cap tested below.
    const int defaultWidth = canvas.TextWidth(QStringLiteral("(Default)")) + grid->ScaleValue(20);
    canvas.Font = grid->TitleFont();
    // Measures with the font the canvas holds at the time of the call, so the title font must be
    // set first.
    auto titlePart = [&](const QString &caption) {
        return canvas.TextWidth(caption) + 2 * grid->ScaleValue(5) + grid->ScaleValue(10);
    };
    EXPECT_EQ(grid->CalcColWidth(0), std::max(grid->ScaleValue(30), titlePart(QStringLiteral("flag"))))
        << "a Boolean column ignores the default marker";
    EXPECT_EQ(grid->CalcColWidth(1), std::max({grid->ScaleValue(30), defaultWidth, titlePart(QStringLiteral("x"))}));

    grid->resize(120, 300);
    const int cap = grid->ScrollableWidth() - grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid.get());
    EXPECT_EQ(grid->CalcColWidth(2), cap) << "never wider than the scrollable area";
}

TEST_F(GridCoreTest, ScrollToColumnOutsideTheColumnsDoesNothing)
{
    link(table(12, 2));
    for (int i = 1; i <= 12; ++i)
        grid->SetColWidths(i, 150);
    // ScrollToColumn counts data columns from 0: with twelve columns the last is 11, so 12 is
    // already one past the end.
    grid->ScrollToColumn(12);
    grid->ScrollToColumn(-1);
    EXPECT_EQ(grid->LeftCol(), 1);

    grid->ScrollToColumn(9);
    EXPECT_GT(grid->LeftCol(), 1);
    // Data column 9 is grid column 10, since the indicator takes grid column 0.
    EXPECT_FALSE(grid->CellRect(10, 0).isEmpty()) << "the column ends on screen";
    grid->ScrollToColumn(0);
    EXPECT_EQ(grid->LeftCol(), 1);
}

TEST_F(GridCoreTest, DraggingARowTallerMakesEveryRowThatTall)
{
    grid->AllowRowResize = true;
    link(table(2, 10));
    const int before = grid->RowHeight();
    const QRect row2 = grid->CellRect(0, 2);
    ASSERT_FALSE(row2.isEmpty());
    // The pixel just under record 2 in the indicator column, where the drag can take hold of the
    // row's lower edge.
    const QPoint border(row2.center().x(), row2.bottom() + 1);
    QMouseEvent press(QEvent::MouseButtonPress, border, grid->viewport()->mapToGlobal(border), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &press);
    const QPoint lower = border + QPoint(0, 12);
    // Qt reports a move with no causing button; the held left button is in the buttons argument,
    // and that is what marks this as a drag.
    QMouseEvent move(QEvent::MouseMove, lower, grid->viewport()->mapToGlobal(lower), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QMouseEvent release(QEvent::MouseButtonRelease, lower, grid->viewport()->mapToGlobal(lower), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &release);

    EXPECT_EQ(grid->RowHeight(), before + 12);
    for (int row = 1; row < grid->RowCount(); ++row)
        EXPECT_EQ(grid->RowHeights(row), before + 12) << row;
}

TEST_F(GridCoreTest, ScrollingALongResultReadsOnlyTheRowsShown)
{
    const long rows = 100000;
    const std::string path = database("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, amount REAL);"
                                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                      std::to_string(rows) +
                                      ") INSERT INTO t SELECT i, 'name ' || i, i * 0.5 FROM n;");
    auto counting = std::make_unique<CountingDataset>();
    CountingDataset *ds = counting.get();
    ds->SetCCHandle(sqliteTable(path, "t"));
    grid->ShowMemo = true;
    grid->SetDataSet(ds);
    ds->Open();

    std::set<qint64> shown;
    auto paint = [&] {
        // Grabbing renders the grid, which makes it read its cells. The buffered records are
        // collected afterwards, so they are those of the view just drawn; the - 1 turns a record
        // number into the zero-based index that rowsRead uses.
        grid->grab();
        for (int buffer = 0; buffer < grid->DataLink()->RecordCount(); ++buffer)
            shown.insert(grid->RecNoOfBufferRow(buffer) - 1);
    };
    paint();
    ASSERT_FALSE(ds->rowsRead.empty());
    grid->ScrollToLast();
    paint();
    QScrollBar *bar = grid->verticalScrollBar();
    // Setting the position and then triggering the move stands for a user dragging the thumb. The
    // position counts from 0, so 50000 lands on record 50001.
    bar->setSliderPosition(int(rows / 2));
    bar->triggerAction(QAbstractSlider::SliderMove);
    paint();

    EXPECT_EQ(ds->RecNo(), rows / 2 + 1);
    EXPECT_TRUE(ds->rowsRead.count(rows - 1)) << "the last row was shown and read";
    for (qint64 row : ds->rowsRead)
        EXPECT_TRUE(shown.count(row)) << "row " << row << " was read but never shown";
    // Three views were painted, at the top, the end and the middle, so at most three screens of
    // rows may have been read out of 100000.
    EXPECT_LE(ds->rowsRead.size(), std::size_t(3 * grid->VisibleRowCount()));

    // The grid was given a plain pointer to this dataset, so it is detached before the dataset is
    // destroyed.
    grid->SetDataSet(nullptr);
    counting.reset();
}

TEST_F(GridCoreTest, TitleControlsSitUnderTheTitleTextAndFollowScrolling)
{
    QWidget host;
    grid->setParent(&host);
    grid->move(0, 10);
    grid->resize(400, 300);
    grid->show();
    host.show();
    std::vector<std::unique_ptr<QWidget>> controls;
    grid->OnObtainCustomHeaderControl = [&](TColumn *c) -> QWidget * {
        return c->Index() < int(controls.size()) ? controls[std::size_t(c->Index())].get() : nullptr;
    };
    for (int i = 0; i < 8; ++i)
        controls.push_back(std::make_unique<QWidget>(&host));
    link(table(8, 3));
    // Eight columns of 120 need 960 pixels in a grid 400 wide, so the last one starts out of view.
    for (int i = 1; i <= 8; ++i)
        grid->SetColWidths(i, 120);
    grid->SetHeaderCustomControlHeight(30);
    grid->SetHeaderInfos(HeaderInfoBit(ghiCustomControl));

    const QRect title = grid->CellRect(2, 0);
    EXPECT_TRUE(controls[1]->isVisibleTo(&host));
    // The controls are children of the host, not of the grid, so the expected top includes the
    // grid's own offset of 10.
    EXPECT_EQ(controls[1]->geometry(), QRect(title.left(), 10 + grid->TitleTextAreaHeight(), title.width(), 30));
    EXPECT_FALSE(controls[7]->isVisibleTo(&host)) << "a column out of view hides its control";

    grid->SetLeftCol(5);
    EXPECT_FALSE(controls[1]->isVisibleTo(&host));
    EXPECT_TRUE(controls[5]->isVisibleTo(&host));

    grid->SetHeaderInfos(0);
    EXPECT_FALSE(controls[5]->isVisibleTo(&host)) << "no control area without the header info";
    // The host is destroyed at the end of this test and a QWidget deletes its children, so the
    // fixture's grid has to leave it first.
    grid->setParent(nullptr);
}

// A column the grid lays out by default has room for a whole date, time or
// date and time between the cell's margins, whatever the field's display
// width says (a SQLite column is a memo of ten characters), and for its
// title as the header shows it: the caption beside the type icon, or over
// the type's line with the icon.
TEST_F(GridCoreTest, DefaultWidthsFitADateTimeValueAndTheTitle)
{
    struct Value {
        const char *name;
        TCMDatasetFieldType type;
        const char *text;
    } const values[] = {
        {"OrdersShippedOnTime", DatasetFieldTypeDate, "2025-11-21"},
        {"at", DatasetFieldTypeDateTime, "2024-01-05 10:00:00"},
        {"t", DatasetFieldTypeTime, "23:59:58"},
    };
    std::vector<KorFixtureColumn> columns;
    std::vector<const char *> cells;
    for (const Value &v : values) {
        columns.push_back(column(v.name, v.type, 20));
        cells.push_back(v.text);
    }
    const QString typeLine = QStringLiteral("DATETIME WITH TIME ZONE");
    for (const bool typeLines : {false, true}) {
        SCOPED_TRACE(typeLines ? "the type's line under the caption" : "the icon beside the caption");
        // Detaching first lets the options, header infos and type text be in place before link()
        // lays the columns out by default.
        grid->SetDataSet(nullptr);
        grid->SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines);
        grid->SetHeaderInfos(HeaderInfoBit(ghiFieldTypeIcon) | (typeLines ? HeaderInfoBit(ghiFieldTypeString) : 0));
        grid->OnObtainCustomHeaderFieldType = [typeLine](TColumn *) { return typeLine; };
        link(resultSet(ccSQLITE, columns, cells));
        const QFontMetrics data(grid->font());
        const int margins = 2 * grid->ScaleValue(5);
        const int icon = grid->ScaleValue(16) + grid->ScaleValue(3);
        for (const Value &v : values) {
            SCOPED_TRACE(v.name);
            const int col = int(&v - values) + grid->IndicatorOffset();
            TColumn *shown = grid->Column(col - grid->IndicatorOffset());
            ASSERT_NE(shown, nullptr);
            EXPECT_GE(grid->ColWidths(col), data.horizontalAdvance(QString::fromLatin1(v.text)) + margins);
            const QFontMetrics title(shown->Title.Font);
            const int caption = title.horizontalAdvance(shown->Title.Caption);
            // With the type's line, the icon stands beside the type text and the caption has its
            // own line, so the wider line counts; without it the icon adds to the caption.
            // Unscaled, the icon and its gap take 16 + 3 = 19 pixels.
            const int header = typeLines ? std::max(caption, title.horizontalAdvance(typeLine) + icon) : caption + icon;
            EXPECT_GE(grid->ColWidths(col), header + margins);
        }
    }
}

// A host fits the columns of a grid it has not shown yet (the data-source
// preview fills its grid before it shows the preview area): the hidden
// grid's size is no size to cut the columns to, and a date column of a
// SQLite result, whose text cells are not measured, has room for a date.
TEST_F(GridCoreTest, FittingTheColumnsOfAGridNotShownYetCutsNothing)
{
    grid->hide();
    // A cap taken from this narrow size, as a visible grid applies it, could cut the columns below
    // what their texts need.
    grid->resize(60, 100);
    link(resultSet(ccSQLITE,
                   {column("sales.sold_on", DatasetFieldTypeDate, 10), column("sales.sale_id", DatasetFieldTypeInt, 20)},
                   {"2024-01-03", "1"}));
    const QFontMetrics data(grid->font());
    const QFontMetrics title(grid->TitleFont());
    const int margins = 2 * grid->ScaleValue(5);
    EXPECT_GE(grid->CalcColWidth(0), data.horizontalAdvance(QStringLiteral("2024-01-03")) + margins);
    EXPECT_GE(grid->CalcColWidth(1), title.horizontalAdvance(QStringLiteral("sales.sale_id")) + margins);
}
