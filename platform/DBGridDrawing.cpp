// The grid's scrolling, the layout of its rows and columns, and its drawing.
#include "DBGrid.h"
#include "DBGridColors.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using namespace dbgridcolors;

// --- Scroll actions ----------------------------------------------------------------

void TCustomDBGrid::ScrollRows(int distance)
{
    // The grid never moves its rows itself: the cursor moves, and the data link's notifications
    // bring the grid to Scroll or DataChanged.
    if (FDataLink->Active() && distance != 0)
        DataSet()->MoveBy(distance);
}

void TCustomDBGrid::ScrollToFirst()
{
    if (FDataLink->Active())
        DataSet()->First();
}

void TCustomDBGrid::ScrollToLast()
{
    if (FDataLink->Active())
        DataSet()->Last();
}

// Turns a scroll-bar action into a cursor move and then puts the slider where the cursor ended up,
// so the bar shows the record reached and not the place the user dragged it to.
void TCustomDBGrid::onVerticalAction(int action)
{
    QScrollBar *bar = verticalScrollBar();
    if (!FDataLink->Active()) {
        bar->setSliderPosition(0);
        return;
    }
    TDataSet *dataSet = DataSet();
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: ScrollRows(1); break;
    case QAbstractSlider::SliderSingleStepSub: ScrollRows(-1); break;
    case QAbstractSlider::SliderPageStepAdd: ScrollRows(VisibleRowCount()); break;
    case QAbstractSlider::SliderPageStepSub: ScrollRows(-VisibleRowCount()); break;
    case QAbstractSlider::SliderToMinimum: ScrollToFirst(); break;
    case QAbstractSlider::SliderToMaximum: ScrollToLast(); break;
    case QAbstractSlider::SliderMove: {
        // Slider positions count from 0 and record numbers from 1, so position 41 asks for record
        // 42.
        const int target = bar->sliderPosition() + 1;
        // The two ends go through Last and First instead of a record number. With 100 records,
        // position 99 gives target 100 and lands here; an empty dataset does too, as 1 >= 0.
        if (target >= dataSet->RecordCount())
            ScrollToLast();
        else if (target <= 1)
            ScrollToFirst();
        else if (target != dataSet->RecNo()) {
            // This comes before the jump so that a record still being edited is dealt with while
            // the cursor is on it. A drag that stays on the current record skips both calls.
            dataSet->CheckBrowseMode();
            dataSet->SetRecNo(target);
        }
        break;
    }
    default: break;
    }
    // Read again after the move, because the cursor may have stopped short of the target. The
    // lower bound covers an empty dataset, whose record number can be below 1.
    const int recNo = dataSet->RecNo();
    bar->setSliderPosition(std::max(0, recNo - 1));
}

void TCustomDBGrid::onHorizontalAction(int action)
{
    Q_UNUSED(action);
    // Qt has already adjusted the slider position when it reports an action, so one formula serves
    // all of them. Position 0 is the first scrollable column: with 1 fixed column, position 3
    // makes grid column 4 the left one.
    SetLeftCol(FFixedCols + horizontalScrollBar()->sliderPosition());
    // Written back from FLeftCol, since SetLeftCol decides which column is really taken.
    horizontalScrollBar()->setSliderPosition(FLeftCol - FFixedCols);
}

void TCustomDBGrid::UpdateScrollBars()
{
    // The ranges go out with their signals: the scroll area shows a bar
    // only while its range is not empty. The values follow the grid's own
    // positions quietly.
    QScrollBar *vertical = verticalScrollBar();
    if (FDataLink->Active()) {
        const int count = DataSet()->RecordCount();
        // 100 records give the range 0 to 99. One record or none gives 0 to 0, which hides the
        // bar.
        vertical->setRange(0, std::max(0, count - 1));
        vertical->setPageStep(std::max(1, VisibleRowCount()));
        const QSignalBlocker blockV(vertical);
        vertical->setValue(std::max(0, DataSet()->RecNo() - 1));
    } else {
        vertical->setRange(0, 0);
    }
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, MaxLeftCol() - FFixedCols));
    horizontal->setPageStep(std::max(1, VisibleColCount()));
    const QSignalBlocker blockH(horizontal);
    horizontal->setValue(std::max(0, FLeftCol - FFixedCols));
}

void TCustomDBGrid::ClampInView()
{
    // Fixed columns do not scroll, so a current cell in one of them needs no move.
    if (FCol < FFixedCols)
        return;
    if (FCol < FLeftCol) {
        SetLeftCol(FCol);
        return;
    }
    if (FCol >= FLeftCol + VisibleColCount()) {
        // Walks left from the current column for as long as the columns still fit together, which
        // makes it the last one fully shown. With 200 pixels to scroll in, widths of 64 and FCol
        // 5, columns 5, 4 and 3 use 192, column 2 would make 256, and LeftCol becomes 3. A column
        // wider than the area becomes LeftCol itself.
        int left = FCol;
        int used = ColWidths(FCol);
        while (left - 1 >= FFixedCols && used + ColWidths(left - 1) <= ScrollableWidth()) {
            --left;
            used += ColWidths(left);
        }
        SetLeftCol(left);
    }
}

void TCustomDBGrid::WithBufferRow(int bufferRow, const std::function<void()> &fn)
{
    if (!FDataLink->Active()) {
        fn();
        return;
    }
    const int saved = FDataLink->ActiveRecord();
    // Keeping the outer value, and not just resetting to -1, lets calls nest.
    const int savedRow = FRowWhileSwitched;
    // The grid's current row stays where the cursor is.
    FRowWhileSwitched = Row();
    // Row() has to be read before this switch, since from here on the data link's active record is
    // the buffer row and no longer the cursor's.
    FDataLink->SetActiveRecord(bufferRow);
    try {
        fn();
    } catch (...) {
        // Without this the data link would stay on the wrong record after a failing fn, and later
        // reads and edits would go to that record.
        FDataLink->SetActiveRecord(saved);
        FRowWhileSwitched = savedRow;
        throw;
    }
    FDataLink->SetActiveRecord(saved);
    FRowWhileSwitched = savedRow;
}

// --- Layout --------------------------------------------------------------------------

int TCustomDBGrid::DefaultColumnWidth(TColumn *column)
{
    TField *field = column->Field;
    const QFontMetrics metrics(font());
    // A column starts with room for 4 to 24 digits, and 10 when it has no field. A display width
    // of 50 counts as 24: at 7 pixels a digit that is 24 * 7 + 8 = 176, unless the title with its
    // 12 pixels needs more.
    const int chars = std::clamp(field ? field->DisplayWidth() : 10, 4, 24);
    const int data = chars * metrics.horizontalAdvance(QLatin1Char('0')) + 8;
    const int title = QFontMetrics(column->Title.Font).horizontalAdvance(column->Title.Caption) + 12;
    return std::max(data, title);
}

void TCustomDBGrid::InternalLayout()
{
    // DefaultColumnWidth is virtual and runs in the middle of the layout; a layout it sets off
    // returns here instead of replacing the columns being built.
    if (FLayingOut)
        return;
    FLayingOut = true;
    // Columns follow the visible fields; a column keeps its width while
    // its field keeps its name.
    std::vector<std::unique_ptr<TColumn>> old;
    // The old columns live until the end of this method, only to be copied from. Even a column
    // that keeps its width is a new object, so a TColumn pointer taken before a layout must not be
    // used after it.
    old.swap(FColumns);
    TDataSet *dataSet = DataSet();
    // A closed dataset leaves the list empty, and the widths and pick lists of the old columns are
    // dropped with them.
    if (dataSet && dataSet->Active()) {
        std::vector<bool> fresh;
        for (int i = 0; i < dataSet->FieldCount(); ++i) {
            TField *field = dataSet->Fields(i);
            if (!field->Visible)
                continue;
            auto column = std::make_unique<TColumn>(this);
            column->Field = field;
            column->FieldName = field->FieldName;
            column->Alignment = field->Alignment;
            column->Title.Caption = field->DisplayLabel();
            column->Title.Font = FTitleFont;
            column->Title.Color = FFixedColor;
            bool kept = false;
            // Only the width, visibility, pick list and title alignment carry over. The cell
            // alignment, caption, title font and title colour come afresh from the field and the
            // grid, so changes made to them on a column last until the next layout.
            for (const auto &previous : old) {
                if (previous->FieldName == field->FieldName) {
                    kept = true;
                    column->Width = previous->Width;
                    column->Visible = previous->Visible;
                    column->PickList = previous->PickList;
                    column->Title.Alignment = previous->Title.Alignment;
                    break;
                }
            }
            // Stays parallel to FColumns, not to the dataset's fields: fields that are not visible
            // add to neither.
            fresh.push_back(!kept);
            FColumns.push_back(std::move(column));
        }
        // New columns are measured once all stand in the layout, so that a
        // measure that asks for a column's index finds it.
        for (std::size_t i = 0; i < FColumns.size(); ++i)
            if (fresh[i])
                FColumns[i]->Width = DefaultColumnWidth(FColumns[i].get());
    }
    const int offset = IndicatorOffset();
    // There is at least one data column even without a TColumn behind it. The drawing methods
    // therefore have to cope with a null column.
    const int colCount = offset + std::max(1, ColumnCount());
    FColWidths.assign(std::size_t(colCount), 64);
    FTabStops.assign(std::size_t(colCount), true);
    if (offset)
        FColWidths[0] = 11;
    // A hidden column keeps its grid column with width 0, so data column i stays at grid column i
    // + offset.
    for (int i = 0; i < ColumnCount(); ++i)
        FColWidths[std::size_t(i + offset)] = FColumns[std::size_t(i)]->Visible ? FColumns[std::size_t(i)]->Width : 0;
    if (offset)
        FTabStops[0] = false;
    // Each layout goes back to the indicator as the only fixed column; frozen columns have to be
    // set again after it.
    FFixedCols = std::min(offset, colCount - 1);
    if (FFixedCols == 0 && offset)
        FFixedCols = offset;
    // The new layout may have fewer columns. With an indicator and 3 columns left, colCount is 4
    // and a current column of 6 becomes 3.
    FLeftCol = std::clamp(FLeftCol, FFixedCols, std::max(FFixedCols, colCount - 1));
    FCol = std::clamp(FCol, FFixedCols, std::max(FFixedCols, colCount - 1));
    // Title rows keep their height, data rows take the default.
    std::vector<int> titleHeights;
    for (int row = 0; row < TitleOffset(); ++row)
        titleHeights.push_back(row < RowCount() ? FRowHeights[std::size_t(row)] : FDefaultRowHeight);
    FRowHeights = titleHeights;
    // One data row is enough here, as UpdateRowCount below adds the rest. Heights set on single
    // data rows are lost in a layout.
    FRowHeights.push_back(FDefaultRowHeight);
    // The guard ends before the virtual call below, by which time the columns and all the arrays
    // are complete.
    FLayingOut = false;
    SetColumnAttributes();
    UpdateRowCount();
    // Must follow SetColumnAttributes, because the final widths decide which columns fit.
    ClampInView();
    UpdateScrollBars();
    viewport()->update();
}

void TCustomDBGrid::UpdateRowCount()
{
    // The window is sized first and its records are counted after that, since the number of
    // records in it depends on its size.
    const int visible = VisibleRowCount();
    if (FDataLink->BufferCount() != visible)
        FDataLink->SetBufferCount(visible);
    // One data row remains for a closed or empty dataset, so that the current cell has a row to
    // stand on; paintEvent stops before drawing it. With titles and no records, wanted is 2.
    const int records = FDataLink->Active() ? std::max(1, FDataLink->RecordCount()) : 1;
    const int wanted = TitleOffset() + records;
    if (int(FRowHeights.size()) < TitleOffset())
        FRowHeights.resize(std::size_t(TitleOffset()), FDefaultRowHeight);
    // Rows that remain keep their heights, and only added ones get the default.
    if (int(FRowHeights.size()) != wanted)
        FRowHeights.resize(std::size_t(wanted), FDefaultRowHeight);
    UpdateScrollBars();
}

void TCustomDBGrid::LayoutChanged() { InternalLayout(); }

void TCustomDBGrid::SetColumnAttributes()
{
    // Expects FColWidths and FTabStops to hold an entry for the indicator and for each column
    // already, as InternalLayout sizes them.
    const int offset = IndicatorOffset();
    for (int i = 0; i < ColumnCount(); ++i) {
        TColumn *column = FColumns[std::size_t(i)].get();
        FColWidths[std::size_t(i + offset)] = column->Visible ? column->Width : 0;
        // Hidden columns, columns without a field and columns of read-only fields are no tab
        // stops.
        FTabStops[std::size_t(i + offset)] = column->Visible && column->Field && !column->Field->ReadOnly;
    }
}

void TCustomDBGrid::TopLeftChanged() {}
// The widths decide how far the grid can scroll sideways, so an override that leaves this out
// keeps a horizontal bar with the old range.
void TCustomDBGrid::ColWidthsChanged() { UpdateScrollBars(); }
void TCustomDBGrid::RowHeightsChanged() {}
void TCustomDBGrid::ColumnMoved(int fromIndex, int toIndex) { Q_UNUSED(fromIndex); Q_UNUSED(toIndex); }

void TCustomDBGrid::CellClick(TColumn *column)
{
    if (OnCellClick)
        OnCellClick(column);
}

void TCustomDBGrid::TitleClick(TColumn *column)
{
    if (OnTitleClick)
        OnTitleClick(column);
}

void TCustomDBGrid::ColEnter()
{
    if (OnColEnter)
        OnColEnter();
}

void TCustomDBGrid::LinkActive(bool value)
{
    // The editor goes before the layout replaces the columns it was placed on.
    if (!value)
        HideEditor();
    // Bookmarks belong to the records of one opening of the dataset and mean nothing in the next.
    FSelectedRows.Clear();
    LayoutChanged();
}

void TCustomDBGrid::DataChanged()
{
    UpdateRowCount();
    // An editor the user has typed in keeps its text; only an untouched one is refreshed. setText
    // clears the modified flag, so the next change refreshes it again.
    if (FEditorMode && FInplaceEdit && !FInplaceEdit->isModified())
        FInplaceEdit->setText(GetEditText(FCol, Row()));
    viewport()->update();
}

void TCustomDBGrid::Scroll(int distance)
{
    Q_UNUSED(distance);
    if (FEditorMode)
        HideEditor();
    // The distance is not used to shift pixels: the row count is taken anew and the whole viewport
    // repainted.
    UpdateRowCount();
    viewport()->update();
}

void TCustomDBGrid::RecordChanged(TField *field)
{
    Q_UNUSED(field);
    // A field change concerns the record at the cursor, so one row is enough, whichever field it
    // was.
    InvalidateRow(Row());
}

// Grid column 0 holds the indicator, whose glyph DrawIndicator picks by the dataset's state.
void TCustomDBGrid::EditingChanged() { InvalidateCol(0); }

// --- Drawing ------------------------------------------------------------------------

void TCustomDBGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    // Covers what no cell reaches: the space right of the last column and below the last record,
    // and cells whose drawing failed.
    painter.fillRect(dirty, ToQColor(FColor));
    FCanvas.Painter = &painter;
    const int titleRows = TitleOffset();
    const bool active = FDataLink->Active();
    const int records = active ? FDataLink->RecordCount() : 0;
    // Taken once before any buffer row is switched in, and compared with each painted row below.
    const int current = Row();
    const bool focused = GridFocused();
    const int lineW = (FOptions & dgColLines) ? 1 : 0;
    const int lineH = (FOptions & dgRowLines) ? 1 : 0;
    const int width = viewport()->width();
    const int height = viewport()->height();

    // The columns on screen with their left edges: the fixed ones, then
    // the scrollable ones from LeftCol.
    std::vector<std::pair<int, int>> columns;
    int x = 0;
    for (int col = 0; col < ColCount() && x < width; ++col) {
        // Columns between the fixed ones and LeftCol take no room. With 1 fixed column and LeftCol
        // 3 the list is 0, 3, 4 and so on, each starting where the one before it ends.
        if (col >= FFixedCols && col < FLeftCol)
            continue;
        columns.emplace_back(col, x);
        x += ColWidths(col);
    }
    const int gridRight = std::min(x, width);
    int y = 0;
    int gridBottom = 0;
    for (int row = 0; row < RowCount() && y < height; ++row) {
        const int rowHeight = RowHeights(row);
        const int top = y;
        y += rowHeight;
        const bool dataRow = row >= titleRows;
        // The row array can hold a spare row without a record; it is not painted.
        if (dataRow && row - titleRows >= records)
            break;
        // Set before the test against the dirty area, so that the grid lines get their full length
        // even when only a few rows are repainted.
        gridBottom = y;
        if (top > dirty.bottom() || y <= dirty.top())
            continue;
        // A whole row is painted in one go, so the data link switches records once per row and not
        // once per cell.
        auto paintRow = [&] {
            for (const auto &[col, left] : columns) {
                // The line belongs to the cell's own width and height: a column of 64 with column
                // lines on leaves 63 for the cell and 1 for the line.
                const QRect rect(left, top, ColWidths(col) - lineW, rowHeight - lineH);
                if (rect.width() <= 0 || rect.height() <= 0 || !rect.intersects(dirty))
                    continue;
                TGridDrawState state = 0;
                // A cell in a fixed column is never marked selected, even in the current row. With
                // dgRowSelect it still gets gdRowSelected below, as the other cells of that row
                // do.
                if (col < FFixedCols || row < titleRows)
                    state |= gdFixed;
                else if (row == current && (col == FCol || (FOptions & dgRowSelect))) {
                    state |= gdSelected;
                    if (focused)
                        state |= gdFocused;
                }
                if (dataRow && (FOptions & dgRowSelect) && row == current)
                    state |= gdRowSelected;
                if (row < titleRows && col == FPressedTitle)
                    state |= gdPressed;
                // The hooks change the canvas freely, so every cell starts from these presets;
                // otherwise one cell's colours would run into the next.
                FCanvas.BrushClear = false;
                FCanvas.Font = font();
                FCanvas.FontColor = FFontColor;
                FCanvas.BrushColor = (state & gdFixed) ? FFixedColor : FColor;
                // The clip keeps a hook from drawing over the lines and the neighbouring cells,
                // and the restore below undoes what it did to the painter.
                painter.save();
                painter.setClipRect(rect);
                try {
                    DrawCell(col, row, rect, state);
                } catch (const std::exception &) {
                    // A cell that cannot be drawn stays empty; painting goes on
                    // with the others rather than failing the whole window.
                }
                painter.restore();
            }
        };
        // Title rows have no record, so they are painted without a switch.
        if (dataRow && active)
            WithBufferRow(row - titleRows, paintRow);
        else
            paintRow();
    }
    paintGridLines(painter, gridRight, gridBottom);
    FCanvas.Painter = nullptr;
}

namespace {

// A one-pixel line from (x1, y1) to (x2, y2), both ends included, along a
// row or a column: filled as a rectangle, which the raster engine does
// without the stroker that a pen's line goes through.
void fillLine(QPainter &painter, int x1, int y1, int x2, int y2, const QColor &color)
{
    painter.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))),
                     color);
}

} // namespace

// Fills the pixels that the cells left free, after all of them are drawn. Column lines end at
// gridBottom and row lines at gridRight, so the empty area stays without lines.
void TCustomDBGrid::paintGridLines(QPainter &painter, int gridRight, int gridBottom)
{
    const QColor dataLine = ToQColor(GridLineColor());
    const QColor fixedLine = ToQColor(FixedLineColor());
    int titleBottom = 0;
    for (int row = 0; row < TitleOffset(); ++row)
        titleBottom += RowHeights(row);
    // Frozen data columns are lined like data; only the indicator is fixed.
    const int fixedRight = IndicatorOffset() ? ColWidths(0) : 0;
    if (FOptions & dgColLines) {
        for (int col = 0; col < ColCount(); ++col) {
            const QRect rect = CellRect(col, 0);
            if (rect.isEmpty())
                continue;
            // right() is the last pixel inside the cell. A column at 11 with width 64 has a cell
            // from 11 to 73, its line at 74, and the next column starts at 75.
            const int x = rect.right() + 1;
            const bool fixed = col < IndicatorOffset();
            // The indicator's line has one colour from top to bottom; a data column's line changes
            // colour where the titles end.
            fillLine(painter, x, fixed ? 0 : titleBottom, x, gridBottom, fixed ? fixedLine : dataLine);
            if (!fixed && titleBottom > 0)
                fillLine(painter, x, 0, x, titleBottom - 1, fixedLine);
        }
    }
    if (FOptions & dgRowLines) {
        int y = 0;
        for (int row = 0; row < RowCount(); ++row) {
            y += RowHeights(row);
            // Ends the loop at the spare row without a record and at rows below the viewport.
            if (y - 1 > gridBottom)
                break;
            if (row < TitleOffset()) {
                fillLine(painter, 0, y - 1, gridRight, y - 1, fixedLine);
            } else {
                // Without an indicator fixedRight is 0, and this call covers just x = -1 and 0.
                // The data line drawn next paints over pixel 0, so the order matters.
                fillLine(painter, 0, y - 1, fixedRight - 1, y - 1, fixedLine);
                fillLine(painter, fixedRight, y - 1, gridRight, y - 1, dataLine);
            }
        }
    }
}

void TCustomDBGrid::DrawCell(int col, int row, const QRect &rect, TGridDrawState state)
{
    const int titleRows = TitleOffset();
    const int offset = IndicatorOffset();
    if (row < titleRows) {
        if (col < offset) {
            // Data coordinates are negative for fixed cells: with one title row, the corner cell
            // gets column -1 and row -1.
            DrawCellBackground(rect, FFixedColor, state, col - offset, row - titleRows);
            return;
        }
        DrawTitleCaption(col, row, rect, state);
        return;
    }
    if (col < offset) {
        DrawCellBackground(rect, FFixedColor, state, col - offset, row - titleRows);
        // While painting, the data link is on the painted row's record but Row() still names the
        // cursor's row. The first test thus finds the current row, and the second the other
        // selected rows.
        if (FDataLink->Active() && row == Row())
            DrawIndicator(rect, row);
        else if ((FOptions & dgMultiSelect) && FSelectedRows.CurrentRowSelected())
            DrawIndicator(rect, row);
        return;
    }
    TColumn *column = Column(col - offset);
    if (!FDataLink->Active() || !column) {
        FCanvas.FillRect(rect);
        return;
    }
    // Only sets the colours; the text drawing further down fills and writes with them.
    if (IsCellHighlighted(col - offset, row - titleRows, QString(), state)) {
        FCanvas.BrushColor = SysHighlight;
        FCanvas.FontColor = SysHighlightText;
    }
    // DrawCellBackground leaves its colour in the brush, so the text of a frozen cell is filled
    // with the fixed colour as well.
    if (state & gdFixed)
        DrawCellBackground(rect, FFixedColor, state, col - offset, row - titleRows);
    DrawColumnCell(rect, col - offset, column, state);
}

void TCustomDBGrid::DrawCellBackground(const QRect &rect, TColor color, TGridDrawState state, int dataCol,
                                       int dataRow)
{
    Q_UNUSED(state);
    Q_UNUSED(dataCol);
    Q_UNUSED(dataRow);
    FCanvas.BrushColor = color;
    FCanvas.FillRect(rect);
}

void TCustomDBGrid::DrawColumnCell(const QRect &rect, int dataCol, TColumn *column, TGridDrawState state)
{
    // The handler runs after the default drawing and paints over it.
    DefaultDrawColumnCell(rect, dataCol, column, state);
    if (OnDrawColumnCell)
        OnDrawColumnCell(this, rect, dataCol, column, state);
}

void TCustomDBGrid::DefaultDrawColumnCell(const QRect &rect, int dataCol, TColumn *column, TGridDrawState state)
{
    Q_UNUSED(dataCol);
    Q_UNUSED(state);
    // The text comes from the record the data link is on, so this is right only inside
    // WithBufferRow, as paintEvent calls it.
    const QString text = column && column->Field ? column->Field->DisplayText() : QString();
    WriteText(FCanvas, rect, 2, 2, text, column ? column->Alignment : taLeftJustify, UseRightToLeftAlignment());
}

void TCustomDBGrid::DrawTitleCaption(int col, int row, const QRect &rect, TGridDrawState state)
{
    TColumn *column = Column(col - IndicatorOffset());
    if (!column) {
        DrawCellBackground(rect, FFixedColor, state, col - IndicatorOffset(), row - TitleOffset());
        return;
    }
    FCanvas.Font = column->Title.Font;
    // The later choice wins: the title font colour, then the grid's font colour on a dark grid of
    // the program's own class, then the colour from the hook.
    FCanvas.FontColor = FTitleFontColor;
    if (OwnGridClass() && HasDarkColor())
        FCanvas.FontColor = FFontColor;
    TColor custom = 0;
    if (ObtainCustomTitleFontColor(column, row, custom))
        FCanvas.FontColor = custom;
    // Fills the whole cell before the caption rectangle shrinks, so the padding and the room for
    // icons have the title colour too.
    DrawCellBackground(rect, column->Title.Color, state, col - IndicatorOffset(), row - TitleOffset());
    QRect caption = CalcTitleRect(column, row);
    if (caption.isEmpty())
        caption = rect;
    caption.setTop(caption.top() + ObtainTitleTopOffset(column, row));
    // The margin counts on both sides, each indent on its own. A caption from 100 to 163 with
    // indents 16 and 12 and margin 4 ends up from 120 to 147.
    caption.setLeft(caption.left() + ObtainTitleLeftIndent(column, row) + ObtainTitleMargin(column, row));
    caption.setRight(caption.right() - ObtainTitleRightIndent(column, row) - ObtainTitleMargin(column, row));
    const QVariant bold = property("HeaderBoldTitle");
    if (bold.isValid() && bold.toBool())
        FCanvas.Font.setWeight(QFont::DemiBold);
    if (state & gdPressed)
        caption.translate(0, 1);
    // Cut to the height of one line, measured after the weight is set. The vertical centring below
    // then works within that line, so the top offset decides where the caption stands in a tall
    // title.
    caption.setHeight(std::min(caption.height(), FCanvas.TextHeight(QStringLiteral("Wg"))));
    int flags = Qt::AlignVCenter;
    TAlignment alignment = column->Title.Alignment;
    // Right-to-left layouts swap left and right; a centred title stays centred.
    if (UseRightToLeftAlignment())
        alignment = alignment == taLeftJustify ? taRightJustify
                    : alignment == taRightJustify ? taLeftJustify
                                                  : alignment;
    flags |= alignment == taRightJustify ? Qt::AlignRight : alignment == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    FCanvas.DrawText(caption, column->Title.Caption, flags, true);
}

void TCustomDBGrid::DrawIndicator(const QRect &rect, int row)
{
    Q_UNUSED(row);
    QPainter *painter = FCanvas.Painter;
    if (!painter)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QColor color = ToQColor(FFontColor);
    const QPointF centre = QRectF(rect).center();
    // A third of the shorter side, but at least 3: a cell 10 wide and 23 high gives about 3.3.
    const double size = std::max(3.0, std::min(rect.width(), rect.height()) / 3.0);
    TDataSet *dataSet = DataSet();
    // A row that is not current gets here only because it is selected, and falls through to the
    // dot at the end.
    const bool isCurrent = FDataLink->Active() && row == Row();
    if (isCurrent && dataSet && dataSet->State() == dsInsert) {
        painter->setPen(QPen(color, 1.2));
        // Three strokes through the centre at 0, 60 and 120 degrees make a six-pointed star for a
        // record being inserted.
        for (int i = 0; i < 3; ++i) {
            const double angle = M_PI * i / 3.0;
            painter->drawLine(QPointF(centre.x() - size * std::cos(angle), centre.y() - size * std::sin(angle)),
                              QPointF(centre.x() + size * std::cos(angle), centre.y() + size * std::sin(angle)));
        }
    } else if (isCurrent && dataSet && dataSet->State() == dsEdit) {
        // A vertical stroke with a bar at each end, like a text cursor, marks a record being
        // edited.
        painter->setPen(QPen(color, 1.2));
        painter->drawLine(QPointF(centre.x(), centre.y() - size), QPointF(centre.x(), centre.y() + size));
        painter->drawLine(QPointF(centre.x() - size / 2, centre.y() - size), QPointF(centre.x() + size / 2, centre.y() - size));
        painter->drawLine(QPointF(centre.x() - size / 2, centre.y() + size), QPointF(centre.x() + size / 2, centre.y() + size));
    } else if (isCurrent) {
        // In any other state the current row has a filled triangle pointing right, towards the
        // data.
        QPainterPath triangle;
        triangle.moveTo(centre.x() - size / 2, centre.y() - size);
        triangle.lineTo(centre.x() + size / 2, centre.y());
        triangle.lineTo(centre.x() - size / 2, centre.y() + size);
        triangle.closeSubpath();
        painter->fillPath(triangle, color);
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        painter->drawEllipse(centre, size / 2, size / 2);
    }
    painter->restore();
}
