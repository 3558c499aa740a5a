/*
 * Draws on, edits and navigates a data set shown as a grid of titles, an indicator column and data
 * cells. The grid keeps no record position of its own: the current row is derived from the data
 * link's active record, and moving the row moves the data set, whose changes return through the
 * link. Cell geometry comes from the column widths, row heights, frozen column count and first
 * scrolling column, and painting, hit testing and editor placement share it. Pending editor text
 * must be written before the editor is hidden or the current column changes.
 */
#include "DBGrid.h"
#include "DBGridColors.h"
#include "InplaceEditList.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

using namespace dbgridcolors;

// Pixels near a title border that start a column sizing.
constexpr int SizingMargin = 3;

// Lightness runs from 0 to 255 in Qt, so the limit lies somewhat below the middle. It takes a
// resolved QColor; a TColor has to go through ToQColor first.
bool isDarkRgb(const QColor &color) { return color.lightness() < 100; }

} // namespace

// ---------------------------------------------------------------------------
// Canvas
// ---------------------------------------------------------------------------

void TGridCanvas::FillRect(const QRect &rect)
{
    // A canvas without a painter silently draws nothing; the other drawing methods keep the same
    // rule.
    if (Painter && rect.isValid())
        Painter->fillRect(rect, Grid->ToQColor(BrushColor));
}

// Draws through a saved painter state, so antialiasing, the missing pen and the brush don't leak
// into the cells painted afterwards.
void TGridCanvas::FillRoundRect(const QRect &rect, int radiusX, int radiusY)
{
    if (!Painter)
        return;
    Painter->save();
    Painter->setRenderHint(QPainter::Antialiasing, true);
    Painter->setPen(Qt::NoPen);
    Painter->setBrush(Grid->ToQColor(BrushColor));
    Painter->drawRoundedRect(QRectF(rect), radiusX, radiusY);
    Painter->restore();
}

// Measures with the canvas font alone and needs no painter, so widths can be asked for outside a
// paint pass.
int TGridCanvas::TextWidth(const QString &text) const { return QFontMetrics(Font).horizontalAdvance(text); }

// The height is that of one line in the current font, whatever the text holds. An empty string
// gives the same height as a full one, which keeps baselines level along a row.
int TGridCanvas::TextHeight(const QString &text) const
{
    Q_UNUSED(text);
    return QFontMetrics(Font).height();
}

// Draws one text with its top left corner at x, y and cuts it at rect. The background is filled
// first unless BrushClear is set, in which case what is already painted shows through.
void TGridCanvas::TextRect(const QRect &rect, int x, int y, const QString &text)
{
    if (!Painter || !rect.isValid())
        return;
    if (!BrushClear)
        FillRect(rect);
    Painter->save();
    // Intersecting keeps a clip the caller has set; replacing it would let the text spill outside
    // that area.
    Painter->setClipRect(rect, Qt::IntersectClip);
    Painter->setFont(Font);
    Painter->setPen(Grid->ToQColor(FontColor));
    // Qt places text drawn at a point by its baseline, while y is the top of the text, so the
    // ascent is added. With y = 3 and an ascent of 12 the baseline lands at 15.
    Painter->drawText(QPoint(x, y + QFontMetrics(Font).ascent()), text);
    Painter->restore();
}

// Unlike TextRect, this leaves the position to Qt's alignment flags and never fills the
// background. With elide set, text too wide for rect ends in an ellipsis; otherwise the clip cuts
// it.
void TGridCanvas::DrawText(const QRect &rect, const QString &text, int flags, bool elide)
{
    if (!Painter || !rect.isValid())
        return;
    Painter->save();
    Painter->setClipRect(rect, Qt::IntersectClip);
    Painter->setFont(Font);
    Painter->setPen(Grid->ToQColor(FontColor));
    const QString shown = elide ? QFontMetrics(Font).elidedText(text, Qt::ElideRight, rect.width()) : text;
    Painter->drawText(rect, flags | Qt::TextSingleLine, shown);
    Painter->restore();
}

void TGridCanvas::Draw(int x, int y, const QImage &image)
{
    if (Painter && !image.isNull())
        Painter->drawImage(QPointF(x, y), image);
}

void TGridCanvas::StretchDraw(const QRect &rect, const QImage &image)
{
    if (!Painter || image.isNull())
        return;
    Painter->save();
    // Scaled images are smoothed; save and restore confine the hint to this one drawing.
    Painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    Painter->drawImage(rect, image);
    Painter->restore();
}

// ---------------------------------------------------------------------------
// Columns and selected rows
// ---------------------------------------------------------------------------

int TColumn::Index() const
{
    // The position is searched for rather than stored, so it stays right after MoveColumn without
    // any renumbering. It counts data columns only; add IndicatorOffset to get a grid column.
    for (int i = 0; i < Grid->ColumnCount(); ++i) {
        if (Grid->Column(i) == this)
            return i;
    }
    return -1;
}

// Binary search over Items, which must stay sorted in the order of CompareBookmarks. On a miss,
// index is where the bookmark would have to be inserted: with rows 10, 20, 30 marked and 25
// sought, low goes from 0 to 2, high then drops to 1, and index becomes 2. Without a data set the
// result is false with index 0.
bool TBookmarkList::Find(const TBookmark &bookmark, int &index) const
{
    TDataSet *dataSet = Grid->DataSet();
    int low = 0;
    int high = Count() - 1;
    while (dataSet && low <= high) {
        const int middle = (low + high) / 2;
        const int order = dataSet->CompareBookmarks(Items[std::size_t(middle)], bookmark);
        if (order == 0) {
            index = middle;
            return true;
        }
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    index = low;
    return false;
}

bool TBookmarkList::Contains(const TBookmark &bookmark) const
{
    int index = 0;
    // An empty bookmark names no record, so it counts as not selected and never reaches the
    // comparison.
    return !bookmark.isEmpty() && Find(bookmark, index);
}

bool TBookmarkList::CurrentRowSelected() const
{
    TDataSet *dataSet = Grid->DataSet();
    if (!dataSet || !dataSet->Active() || Items.empty())
        return false;
    return Contains(dataSet->GetBookmark());
}

// Marks or unmarks the data set's current record and repaints just its row. Asking for the state
// it already has changes nothing, so a record can't be entered twice.
void TBookmarkList::SetCurrentRowSelected(bool value)
{
    TDataSet *dataSet = Grid->DataSet();
    if (!dataSet || !dataSet->Active())
        return;
    const TBookmark current = dataSet->GetBookmark();
    if (current.isEmpty())
        return;
    int index = 0;
    const bool found = Find(current, index);
    if (found == value)
        return;
    // Find has left index at the match or at the insertion point, so both branches keep the list
    // sorted for the next search.
    if (value)
        Items.insert(Items.begin() + index, current);
    else
        Items.erase(Items.begin() + index);
    Grid->InvalidateRow(Grid->Row());
}

void TBookmarkList::Clear()
{
    if (Items.empty())
        return;
    Items.clear();
    // Marked rows may stand anywhere in view, so the whole grid is repainted instead of a single
    // row.
    Grid->InvalidateGrid();
}

// ---------------------------------------------------------------------------
// The in-place editor
// ---------------------------------------------------------------------------

TInplaceEdit::TInplaceEdit(TCustomDBGrid *grid) : QLineEdit(grid->viewport()), FGrid(grid)
{
    // The editor is a child of the viewport, so rectangles from CellRect can be used as its
    // geometry directly. It stays hidden until ShowEditor places it.
    setFrame(false);
    hide();
}

namespace {

// A Tab or Shift+Tab that Qt would spend on moving the focus to the next
// control before the key ever reaches keyPressEvent.
bool isFocusTab(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    // Shift is not excluded, because Qt reports Shift+Tab as Key_Backtab. With Ctrl or Alt held
    // the key keeps its usual Qt handling.
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

// Hands Tab to keyPressEvent before the base class can turn it into a focus change, but only while
// the grid wants the key.
bool TInplaceEdit::event(QEvent *event)
{
    if (isFocusTab(event) && FGrid->WantsTabKey()) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QLineEdit::event(event);
}

void TInplaceEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The text is written before hiding, since UpdateEditorData does nothing once HideEditor
        // has cleared the editor mode.
        FGrid->UpdateEditorData();
        FGrid->HideEditor();
        FGrid->setFocus();
        return;
    case Qt::Key_Escape:
        // Escape skips UpdateEditorData, so the typed text is dropped. If the record is already
        // being edited or inserted, that pending change is cancelled as well.
        FGrid->HideEditor();
        if (TDataSet *dataSet = FGrid->DataSet(); dataSet && (dataSet->State() == dsEdit || dataSet->State() == dsInsert))
            dataSet->Cancel();
        FGrid->setFocus();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Keys that leave the cell first store the text, then give the focus back to the grid, and
        // only then is the same event sent on to it. The grid thus moves with the edit already
        // written to the record it belongs to.
        FGrid->UpdateEditorData();
        FGrid->HideEditor();
        FGrid->setFocus();
        QApplication::sendEvent(FGrid, event);
        return;
    default: break;
    }
    QLineEdit::keyPressEvent(event);
}

void TInplaceEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // The highlight depends on GridFocused, which counts the editor's focus too, so the cells are
    // repainted when the editor loses it.
    FGrid->viewport()->update();
}

// ---------------------------------------------------------------------------
// Data link
// ---------------------------------------------------------------------------

void TGridDataLink::ActiveChanged() { Grid->LinkActive(Active()); }
// The link holds no state for the grid: each notification is passed straight to the matching grid
// method.
void TGridDataLink::DataSetChanged() { Grid->DataChanged(); }
void TGridDataLink::DataSetScrolled(int distance) { Grid->Scroll(distance); }
void TGridDataLink::RecordChanged(TField *field) { Grid->RecordChanged(field); }
void TGridDataLink::EditingChanged() { Grid->EditingChanged(); }
void TGridDataLink::LayoutChanged() { Grid->LayoutChanged(); }
// Lets the data side ask for text still sitting in the editor, so that it reaches the field in
// time.
void TGridDataLink::UpdateData() { Grid->UpdateEditorData(); }

// ---------------------------------------------------------------------------
// The grid
// ---------------------------------------------------------------------------

TCustomDBGrid::TCustomDBGrid(QWidget *parent)
    : QAbstractScrollArea(parent), FDataLink(std::make_unique<TGridDataLink>(this)),
      FOptions(dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs |
               dgConfirmDelete | dgCancelOnExit | dgTitleClick | dgTitleHotTrack),
      FSelectedRows(this), FColor(SysWindow), FFixedColor(SysBtnFace), FFontColor(SysWindowText),
      FTitleFontColor(SysWindowText), FGridLineColor(clNone), FTitleFont(font()), FCanvas(this)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves with no button held would not arrive, and the sizing cursor over
    // title borders could not appear.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // Tells Qt that painting covers the whole viewport, so nothing is erased beforehand. A paint
    // routine that leaves an area untouched would show stale pixels there.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // One line of the widget's font plus 6 pixels of room.
    FDefaultRowHeight = QFontMetrics(font()).height() + 6;
    // Only the bars' actions are listened to; what they mean in rows or columns is worked out by
    // the grid, not by the bar's value.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) { onVerticalAction(action); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, &TCustomDBGrid::onHorizontalAction);
    InternalLayout();
}

TCustomDBGrid::~TCustomDBGrid()
{
    // The link must not call back into a grid that is half destroyed.
    FDataLink->SetDataSet(nullptr);
}

void TCustomDBGrid::SetDataSet(TDataSet *dataSet)
{
    if (dataSet == DataSet())
        return;
    // The editor and the marked rows belong to the old data set and go before the link is
    // switched: bookmarks are compared by whichever data set is current, so old ones must not meet
    // a new one. Text still in the editor is not written.
    HideEditor();
    FSelectedRows.Clear();
    FDataLink->SetDataSet(dataSet);
}

void TCustomDBGrid::SetOptions(TDBGridOptions value)
{
    if (value == FOptions)
        return;
    // The exclusive-or leaves just the options that differ. Titles and indicator shift the row and
    // column offsets and need a new layout; for the rest a repaint is enough.
    const bool relayout = (value ^ FOptions) & (dgTitles | dgIndicator);
    // Without multiple selection no marked row may remain, so the list is emptied as the option
    // goes off.
    if ((FOptions & dgMultiSelect) && !(value & dgMultiSelect))
        FSelectedRows.Clear();
    FOptions = value;
    if (relayout)
        LayoutChanged();
    viewport()->update();
}

// Takes a data column index, without the indicator. Callers subtract IndicatorOffset from a grid
// column and rely on nullptr for the indicator itself, which gives -1.
TColumn *TCustomDBGrid::Column(int index) const
{
    if (index < 0 || index >= ColumnCount())
        return nullptr;
    return FColumns[std::size_t(index)].get();
}

// toIndex is the place the column has in the finished order: moving 0 to 2 in A B C D gives B C A
// D. An index out of range, or a move onto itself, is ignored.
void TCustomDBGrid::MoveColumn(int fromIndex, int toIndex)
{
    if (fromIndex < 0 || fromIndex >= ColumnCount() || toIndex < 0 || toIndex >= ColumnCount() ||
        fromIndex == toIndex)
        return;
    auto moved = std::move(FColumns[std::size_t(fromIndex)]);
    FColumns.erase(FColumns.begin() + fromIndex);
    FColumns.insert(FColumns.begin() + toIndex, std::move(moved));
    // Widths are held per grid column, indicator included, so both indexes are shifted. With an
    // indicator, moving data column 0 to 2 moves the width from 1 to 3.
    const int offset = IndicatorOffset();
    const int width = FColWidths[std::size_t(fromIndex + offset)];
    FColWidths.erase(FColWidths.begin() + fromIndex + offset);
    FColWidths.insert(FColWidths.begin() + toIndex + offset, width);
    ColumnMoved(fromIndex, toIndex);
    viewport()->update();
}

void TCustomDBGrid::SetGridFixedCols(int value)
{
    // At least one column must stay unfrozen; the inner maximum keeps the upper bound from going
    // below 0 in a grid without columns.
    value = std::clamp(value, 0, std::max(0, ColCount() - 1));
    if (value == FFixedCols)
        return;
    const bool released = value < FFixedCols;
    FFixedCols = value;
    // Columns let go of come back to where they stood, at the left: the
    // first scrolling column would otherwise stay behind them and keep
    // them out of view, with no scroll bar to reach them when all fits.
    if (released || FLeftCol < FFixedCols)
        FLeftCol = FFixedCols;
    // The current cell may not stand in a frozen column, so it moves to the first scrolling one.
    if (FCol < FFixedCols && ColCount() > FFixedCols)
        FCol = FFixedCols;
    UpdateScrollBars();
    viewport()->update();
}

int TCustomDBGrid::ColWidths(int col) const
{
    if (col < 0 || col >= ColCount())
        return 0;
    return FColWidths[std::size_t(col)];
}

void TCustomDBGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= ColCount())
        return;
    width = std::max(0, width);
    if (FColWidths[std::size_t(col)] == width)
        return;
    FColWidths[std::size_t(col)] = width;
    // The width is kept in two places, here and in the column object, and both have to agree. The
    // indicator has no column object, so only the grid's own value changes for it.
    if (TColumn *column = Column(col - IndicatorOffset()))
        column->Width = width;
    UpdateScrollBars();
    viewport()->update();
}

int TCustomDBGrid::RowHeights(int row) const
{
    // A row outside the grid answers with the default height rather than 0, unlike ColWidths,
    // which gives 0 for a missing column.
    if (row < 0 || row >= RowCount())
        return FDefaultRowHeight;
    return FRowHeights[std::size_t(row)];
}

void TCustomDBGrid::SetRowHeights(int row, int height)
{
    if (row < 0 || row >= RowCount())
        return;
    height = std::max(1, height);
    if (FRowHeights[std::size_t(row)] == height)
        return;
    FRowHeights[std::size_t(row)] = height;
    // A taller title leaves less room for records, so their number is worked out again. During a
    // layout this is skipped, as setting heights there would start the count again from inside it.
    if (!FLayingOut && row < TitleOffset())
        UpdateRowCount();
    viewport()->update();
}

void TCustomDBGrid::SetDefaultRowHeight(int value)
{
    value = std::max(1, value);
    FDefaultRowHeight = value;
    // Data rows lose any height of their own; title rows keep theirs.
    for (int row = TitleOffset(); row < RowCount(); ++row)
        FRowHeights[std::size_t(row)] = value;
    UpdateRowCount();
    viewport()->update();
}

bool TCustomDBGrid::TabStops(int col) const
{
    if (col < 0 || col >= int(FTabStops.size()))
        return false;
    return FTabStops[std::size_t(col)];
}

void TCustomDBGrid::SetTabStops(int col, bool value)
{
    if (col >= 0 && col < int(FTabStops.size()))
        FTabStops[std::size_t(col)] = value;
}

// The current grid row, title rows counted in. With one title row and active record 3 it is 4. A
// value in FRowWhileSwitched takes precedence over the data link, and an inactive link gives the
// first data row.
int TCustomDBGrid::Row() const
{
    if (FRowWhileSwitched >= 0)
        return FRowWhileSwitched;
    if (!FDataLink->Active())
        return TitleOffset();
    return TitleOffset() + std::max(0, FDataLink->ActiveRecord());
}

void TCustomDBGrid::SetRow(int value)
{
    if (!FDataLink->Active())
        return;
    // The row itself is never stored here; the data set is moved by the difference. From row 4, a
    // value of 7 moves it three records on, and the link then reports back what changed.
    const int distance = value - Row();
    if (distance != 0)
        DataSet()->MoveBy(distance);
}

void TCustomDBGrid::SetCol(int value)
{
    if (ColCount() == 0)
        return;
    // The lower bound is limited as well, because std::clamp requires it not to exceed the upper
    // one.
    value = std::clamp(value, std::min(FFixedCols, ColCount() - 1), ColCount() - 1);
    if (value == FCol)
        return;
    // The text has to be written while FCol still names the column it was typed in, since
    // UpdateEditorData stores it under FCol.
    if (FEditorMode) {
        UpdateEditorData();
        HideEditor();
    }
    // The old column is repainted before the change and the new one after it. ClampInView comes in
    // between, so the second repaint uses the position the column ends up at.
    InvalidateCol(FCol);
    FCol = value;
    ClampInView();
    InvalidateCol(FCol);
    InvalidateTitles();
    ColEnter();
}

void TCustomDBGrid::SetLeftCol(int value)
{
    value = std::clamp(value, FFixedCols, std::max(FFixedCols, MaxLeftCol()));
    if (value == FLeftCol)
        return;
    FLeftCol = value;
    if (FInplaceEdit && FEditorMode) {
        // An open editor follows its cell as the columns shift, and is hidden once the cell is out
        // of view.
        const QRect rect = CellRect(FCol, Row());
        if (rect.isEmpty())
            HideEditor();
        else
            FInplaceEdit->setGeometry(rect);
    }
    UpdateScrollBars();
    viewport()->update();
    TopLeftChanged();
}

// Finds the first column from which all the rest still fit, adding widths from the last one
// leftwards. With 200 pixels, one frozen column and widths 90, 80, 70 in columns 2 to 4, the sum
// runs 70, 150, 240; column 2 no longer fits, so the result is 3.
int TCustomDBGrid::MaxLeftCol() const
{
    const int available = ScrollableWidth();
    int used = 0;
    int left = ColCount() - 1;
    while (left >= FFixedCols) {
        used += ColWidths(left);
        if (used > available)
            break;
        --left;
    }
    return std::clamp(left + 1, FFixedCols, std::max(FFixedCols, ColCount() - 1));
}

int TCustomDBGrid::VisibleColCount() const
{
    const int available = ScrollableWidth();
    int used = 0;
    int count = 0;
    for (int col = FLeftCol; col < ColCount(); ++col) {
        used += ColWidths(col);
        if (used > available)
            break;
        ++count;
    }
    // Counts only columns that fit in full, but one wider than the whole area still counts as one,
    // so paging by this number always advances.
    return std::max(count, ColCount() > FLeftCol ? 1 : 0);
}

int TCustomDBGrid::VisibleRowCount() const
{
    int titles = 0;
    for (int row = 0; row < TitleOffset(); ++row)
        titles += RowHeights(row);
    // The count is based on the default height, not on rows sized individually. A viewport of 320
    // with 20 of titles and rows of 24 gives 300 / 24 = 12. At least one row is reported however
    // small the window is.
    const int available = viewport()->height() - titles;
    return std::max(1, available / std::max(1, FDefaultRowHeight));
}

int TCustomDBGrid::ScrollableWidth() const
{
    int fixed = 0;
    for (int col = 0; col < FFixedCols; ++col)
        fixed += ColWidths(col);
    return std::max(0, viewport()->width() - fixed);
}

// Left edge of a grid column in the viewport, or -1 when it isn't visible. Frozen columns are laid
// out from 0; the others follow them starting at FLeftCol, so columns between the frozen ones and
// FLeftCol have no position.
int TCustomDBGrid::columnX(int col) const
{
    if (col < 0 || col >= ColCount())
        return -1;
    int x = 0;
    if (col < FFixedCols) {
        for (int c = 0; c < col; ++c)
            x += ColWidths(c);
        return x;
    }
    if (col < FLeftCol)
        return -1;
    for (int c = 0; c < FFixedCols; ++c)
        x += ColWidths(c);
    for (int c = FLeftCol; c < col; ++c)
        x += ColWidths(c);
    return x < viewport()->width() ? x : -1;
}

// The inside of a cell, without the grid line at its right and bottom, so right() + 1 is where the
// column line runs. The rectangle is empty for a cell out of view or of no size, but a cell cut by
// the viewport edge comes back in full.
QRect TCustomDBGrid::CellRect(int col, int row) const
{
    const int x = columnX(col);
    if (x < 0 || row < 0 || row >= RowCount())
        return {};
    int y = 0;
    for (int r = 0; r < row; ++r)
        y += RowHeights(r);
    if (y >= viewport()->height())
        return {};
    const int lineW = (FOptions & dgColLines) ? 1 : 0;
    const int lineH = (FOptions & dgRowLines) ? 1 : 0;
    const int width = ColWidths(col) - lineW;
    const int height = RowHeights(row) - lineH;
    if (width <= 0 || height <= 0)
        return {};
    return QRect(x, y, width, height);
}

// The reverse of CellRect, with the grid lines counted as part of their cells. A point that misses
// either a column or a row gives -1 for both, so one negative coordinate is enough to tell a miss.
QPoint TCustomDBGrid::MouseCoord(const QPoint &point) const
{
    if (point.x() < 0 || point.y() < 0)
        return {-1, -1};
    int col = -1;
    int x = 0;
    for (int c = 0; c < ColCount() && col < 0; ++c) {
        // Columns scrolled away take up no room on screen; adding their widths would shift every
        // hit to the right of the frozen part.
        if (c >= FFixedCols && c < FLeftCol)
            continue;
        const int width = ColWidths(c);
        if (point.x() >= x && point.x() < x + width)
            col = c;
        x += width;
    }
    int row = -1;
    int y = 0;
    for (int r = 0; r < RowCount() && row < 0; ++r) {
        const int height = RowHeights(r);
        if (point.y() >= y && point.y() < y + height)
            row = r;
        y += height;
    }
    if (col < 0 || row < 0)
        return {-1, -1};
    return {col, row};
}

QRect TCustomDBGrid::CalcTitleRect(TColumn *column, int row)
{
    if (!column)
        return {};
    const int col = column->Index() + IndicatorOffset();
    const QRect own = CellRect(col, row);
    if (!own.isEmpty())
        return own;
    // The column is scrolled out of view: clipped to the first scrollable
    // column, as a spanning title would be; a frozen column of this class
    // of grid never is.
    if (OwnGridClass() && col < FFixedCols && FFixedCols > IndicatorOffset())
        return own;
    return {};
}

bool TCustomDBGrid::IsCellHighlighted(int dataCol, int dataRow, const QString &value, TGridDrawState state)
{
    Q_UNUSED(dataCol);
    Q_UNUSED(dataRow);
    Q_UNUSED(value);
    // The marked-row test looks at the data set's current record, not at dataRow, so the answer is
    // about the record that is current at the time of the call.
    if ((FOptions & dgMultiSelect) && FDataLink->Active() && FSelectedRows.CurrentRowSelected())
        return true;
    // The selected cell is highlighted only with focus, unless the selection is to show always.
    // During an update lock it is left out, except when whole rows are selected.
    return (state & gdSelected) && ((FOptions & dgAlwaysShowSelection) || GridFocused()) &&
           (FUpdateLock == 0 || (FOptions & dgRowSelect));
}

// --- Editing -------------------------------------------------------------------

void TCustomDBGrid::SetEditorMode(bool value)
{
    if (value)
        ShowEditor();
    else
        HideEditor();
}

TInplaceEdit *TCustomDBGrid::CreateEditor() { return new TInplaceEditList(this); }

QStringList TCustomDBGrid::EditorPickList(TColumn *column) const { return column ? column->PickList : QStringList(); }

// The conditions for opening the editor, asked by ShowEditor on every path. The link is tested
// first, since the data set is used without a further check below. Row selection rules out cell
// editing.
bool TCustomDBGrid::CanEditShow()
{
    if (!(FOptions & dgEditing) || (FOptions & dgRowSelect) || !FDataLink->Active())
        return false;
    TDataSet *dataSet = DataSet();
    if (!dataSet->CanModify() || FCol < FFixedCols || Row() < TitleOffset())
        return false;
    TColumn *column = Column(FCol - IndicatorOffset());
    return column && column->Field && !column->Field->ReadOnly;
}

QString TCustomDBGrid::GetEditText(int col, int row)
{
    Q_UNUSED(row);
    TColumn *column = Column(col - IndicatorOffset());
    if (!column || !column->Field || !FDataLink->Active())
        return {};
    return column->Field->Text();
}

void TCustomDBGrid::SetEditText(int col, int row, const QString &value)
{
    Q_UNUSED(row);
    TColumn *column = Column(col - IndicatorOffset());
    if (!column || !column->Field || !FDataLink->Active())
        return;
    TDataSet *dataSet = DataSet();
    // The data set must be in edit or insert state before the field takes a value, and one already
    // there must not be put into it again.
    if (dataSet->State() != dsEdit && dataSet->State() != dsInsert)
        dataSet->Edit();
    column->Field->SetText(value);
}

// Opens the editor on the current cell, with the field's text or, when replaceText is set, with
// startText in its place. It does nothing if editing isn't allowed or the cell is out of view. The
// editor is created on first use and then kept for later cells.
void TCustomDBGrid::ShowEditor(const QString &startText, bool replaceText)
{
    if (!CanEditShow())
        return;
    const QRect rect = CellRect(FCol, Row());
    if (rect.isEmpty())
        return;
    if (!FInplaceEdit)
        FInplaceEdit = CreateEditor();
    // One editor serves all columns, so the list is set anew each time; otherwise the previous
    // column's choices would remain.
    if (auto *list = qobject_cast<TInplaceEditList *>(FInplaceEdit.data()))
        list->SetPickList(EditorPickList(Column(FCol - IndicatorOffset())));
    FInplaceEdit->setFont(font());
    FInplaceEdit->setText(replaceText ? startText : GetEditText(FCol, Row()));
    // This has to follow setText, which resets the flag. A character that opened the editor counts
    // as a change and will be written, while text loaded from the field won't be unless the user
    // alters it.
    FInplaceEdit->setModified(replaceText);
    FInplaceEdit->setGeometry(rect);
    EditorPlaced();
    FEditorMode = true;
    FInplaceEdit->show();
    FInplaceEdit->setFocus();
    // Text from the field is selected so that typing replaces it; after a first typed character a
    // selection would make the second one overwrite it.
    if (!replaceText)
        FInplaceEdit->selectAll();
}

// Closes the editor without storing its text. A caller that wants to keep it calls
// UpdateEditorData beforehand.
void TCustomDBGrid::HideEditor()
{
    if (!FEditorMode && !(FInplaceEdit && FInplaceEdit->isVisible()))
        return;
    FEditorMode = false;
    if (FInplaceEdit)
        FInplaceEdit->hide();
    viewport()->update();
}

void TCustomDBGrid::UpdateEditorData()
{
    if (FEditorMode && FInplaceEdit && FInplaceEdit->isModified()) {
        // The flag is cleared before the write, because setting the field can lead the data link
        // to ask for the editor's data again; that nested call then finds nothing left to do.
        FInplaceEdit->setModified(false);
        SetEditText(FCol, Row(), FInplaceEdit->text());
    }
}

bool TCustomDBGrid::GridFocused() const
{
    // The editor is a separate widget, so without counting it the grid would seem to lose focus as
    // soon as editing starts.
    return hasFocus() || viewport()->hasFocus() || (FInplaceEdit && FInplaceEdit->hasFocus());
}

// --- Look ----------------------------------------------------------------------

void TCustomDBGrid::SetColor(TColor value)
{
    FColor = value;
    viewport()->update();
}

void TCustomDBGrid::SetFixedColor(TColor value)
{
    FFixedColor = value;
    viewport()->update();
}

void TCustomDBGrid::SetFontColor(TColor value)
{
    FFontColor = value;
    viewport()->update();
}

void TCustomDBGrid::SetTitleFont(const QFont &value)
{
    FTitleFont = value;
    // The font is copied into every column title and replaces any font set for a single one.
    for (const auto &column : FColumns)
        column->Title.Font = value;
    viewport()->update();
}

// Compares the exact name reported by Qt's meta-object. The line colours below depend on it, so
// renaming such a class changes how its grid looks.
bool TCustomDBGrid::OwnGridClass() const
{
    const char *name = metaObject()->className();
    return qstrcmp(name, "TZelmoraGrid") == 0 || qstrcmp(name, "DIrizeRADiduzEzudiDideraZozi") == 0;
}

bool TCustomDBGrid::HasDarkColor() const { return !(FColor & 0x80000000) && FColor < 0x404040; }

// Line colour for fixed cells. On a dark fill in these grid classes it stands out more than the
// lines between data cells: a fill of 0x202020 gives 0x585858 here and 0x383838 there.
TColor TCustomDBGrid::FixedLineColor() const
{
    if (OwnGridClass() && HasDarkColor())
        return FColor + 0x383838;
    return GridLineColor();
}

TColor TCustomDBGrid::GridLineColor() const
{
    // A colour set explicitly wins over anything derived from the fill.
    if (FGridLineColor != clNone)
        return FGridLineColor;
    if (OwnGridClass() && HasDarkColor())
        return FColor + 0x181818;
    const QColor base = ToQColor(FColor);
    // The line is derived from the resolved fill, so a system colour works too: a dark fill gets a
    // lighter line, a light one a slightly darker line. The channels are then packed back with red
    // in the lowest byte.
    const QColor line = isDarkRgb(base) ? base.lighter(150) : base.darker(112);
    return TColor(line.red()) | (TColor(line.green()) << 8) | (TColor(line.blue()) << 16);
}

// Turns a stored colour into one Qt can paint with. A system colour is looked up in the widget's
// palette on each call, so it follows palette changes; an index not listed falls back to the
// window colour. Otherwise red is the lowest byte: 0x00FF8000 becomes red 0, green 128, blue 255.
QColor TCustomDBGrid::ToQColor(TColor color) const
{
    if ((color & SystemColorFlag) == SystemColorFlag) {
        const QPalette pal = palette();
        switch (color & 0xFF) {
        case 5: return pal.color(QPalette::Base);
        case 8: return pal.color(QPalette::Text);
        case 13: return pal.color(QPalette::Highlight);
        case 14: return pal.color(QPalette::HighlightedText);
        case 15: return pal.color(QPalette::Button);
        case 16: return pal.color(QPalette::Dark);
        case 17: return pal.color(QPalette::PlaceholderText);
        case 18: return pal.color(QPalette::ButtonText);
        default: return pal.color(QPalette::Window);
        }
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// Converts a size meant for 96 pixels per inch and rounds to the nearest pixel. At 144, a value of
// 10 becomes 15 and 5 becomes 8.
int TCustomDBGrid::ScaleValue(int n) const { return int(std::lround(double(n) * FCurrentPPI / 96.0)); }

void TCustomDBGrid::EndUpdate()
{
    // Locks nest, and only the last release repaints. A call with no lock held is ignored, so the
    // counter can't go negative.
    if (FUpdateLock > 0 && --FUpdateLock == 0)
        viewport()->update();
}

void TCustomDBGrid::InvalidateCell(int col, int row)
{
    const QRect rect = CellRect(col, row);
    // One pixel more on each side takes in the grid lines, which CellRect leaves out.
    if (!rect.isEmpty())
        viewport()->update(rect.adjusted(-1, -1, 1, 1));
}

void TCustomDBGrid::InvalidateRow(int row)
{
    const QRect rect = CellRect(0, row);
    int y = 0;
    for (int r = 0; r < row && r < RowCount(); ++r)
        y += RowHeights(r);
    Q_UNUSED(rect);
    // The strip spans the full viewport width and reaches one pixel beyond the row above and
    // below, so its border lines are redrawn too.
    viewport()->update(QRect(0, y - 1, viewport()->width(), RowHeights(row) + 2));
}

void TCustomDBGrid::InvalidateCol(int col)
{
    const int x = columnX(col);
    if (x >= 0)
        viewport()->update(QRect(x - 1, 0, ColWidths(col) + 2, viewport()->height()));
}

void TCustomDBGrid::InvalidateTitles()
{
    int height = 0;
    for (int row = 0; row < TitleOffset(); ++row)
        height += RowHeights(row);
    viewport()->update(QRect(0, 0, viewport()->width(), height + 1));
}

// Rescales all stored sizes by m / d, as from 96 to 144, where a width of 64 becomes 96. Equal
// values change nothing, and a zero divisor is refused. Widths change in the grid and in the
// column objects alike, and the row count is worked out last, from the new heights.
void TCustomDBGrid::ChangeScale(int m, int d)
{
    if (d == 0 || m == d)
        return;
    FCurrentPPI = FCurrentPPI * m / d;
    for (int &width : FColWidths)
        width = width * m / d;
    for (const auto &column : FColumns)
        column->Width = column->Width * m / d;
    for (int &height : FRowHeights)
        height = height * m / d;
    FDefaultRowHeight = FDefaultRowHeight * m / d;
    RowHeightsChanged();
    UpdateRowCount();
    viewport()->update();
}

void TCustomDBGrid::WriteText(TGridCanvas &canvas, const QRect &rect, int dx, int dy, const QString &text,
                              TAlignment alignment, bool rightToLeft)
{
    // Right-to-left text swaps left and right alignment; centred text stays as it is.
    if (rightToLeft) {
        if (alignment == taLeftJustify)
            alignment = taRightJustify;
        else if (alignment == taRightJustify)
            alignment = taLeftJustify;
    }
    // Only a text placed from the right or the middle needs its width,
    // which costs a second shaping of the text.
    int x = rect.left() + dx;
    // dx is the margin on the side the text is aligned to, and centring ignores it. In a 100 pixel
    // cell starting at 0, with text 30 wide and dx = 3, right alignment starts at 67 and centring
    // at 35.
    if (alignment == taRightJustify)
        x = rect.right() + 1 - canvas.TextWidth(text) - dx;
    else if (alignment == taCenter)
        x = rect.left() + (rect.width() - canvas.TextWidth(text)) / 2;
    canvas.TextRect(rect, x, rect.top() + dy, text);
}

// --- Qt events --------------------------------------------------------------------------

void TCustomDBGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateRowCount();
    if (FEditorMode && FInplaceEdit)
        FInplaceEdit->setGeometry(CellRect(FCol, Row()));
}

void TCustomDBGrid::scrollContentsBy(int dx, int dy)
{
    // Positions are the grid's own; the scroll bars only report actions.
    Q_UNUSED(dx);
    Q_UNUSED(dy);
    viewport()->update();
}

bool TCustomDBGrid::viewportEvent(QEvent *event) { return QAbstractScrollArea::viewportEvent(event); }

void TCustomDBGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        // Any button makes the pressed data cell current, so that a context
        // menu acts on the cell under the mouse; sizing, titles and editing
        // are the left button's.
        const QPoint cell = MouseCoord(event->position().toPoint());
        if (FDataLink->Active() && cell.x() >= 0 && cell.y() >= TitleOffset()) {
            // As for the left button: leaving the cell writes what its
            // editor holds.
            setFocus();
            // A click in a frozen column changes only the row, as the current cell can't stand
            // there.
            if (cell.x() >= FFixedCols)
                SetCol(cell.x());
            SetRow(cell.y());
        }
        return;
    }
    setFocus();
    const QPoint point = event->position().toPoint();
    const QPoint cell = MouseCoord(point);
    const int titleRows = TitleOffset();
    // Sizing: the right border of a title, or the bottom border of a row
    // in the indicator column.
    if ((FOptions & dgColumnResize) && cell.y() >= 0 && cell.y() < titleRows) {
        // The search goes through all title borders instead of just the cell hit, since a point a
        // little right of a border already belongs to the next column. Sizing is tested before the
        // title press, so grabbing a border never counts as a title click.
        for (int col = FFixedCols > 0 ? IndicatorOffset() : 0; col < ColCount(); ++col) {
            const QRect rect = CellRect(col, cell.y());
            if (!rect.isEmpty() && std::abs(point.x() - (rect.right() + 1)) <= SizingMargin) {
                FSizingCol = col;
                FSizingStart = point.x();
                FSizingOrigin = ColWidths(col);
                return;
            }
        }
    }
    if ((FGridOptions & goRowSizing) && cell.x() == 0 && IndicatorOffset() && cell.y() >= titleRows) {
        const QRect rect = CellRect(0, cell.y());
        if (std::abs(point.y() - (rect.bottom() + 1)) <= SizingMargin) {
            // FSizingStart and FSizingOrigin serve both kinds of sizing; which one is running
            // shows in whether FSizingCol or FSizingRow is 0 or more.
            FSizingRow = cell.y();
            FSizingStart = point.y();
            FSizingOrigin = RowHeights(cell.y());
            return;
        }
    }
    if (cell.x() < 0)
        return;
    if (cell.y() < titleRows) {
        // The click is only noted here and takes effect on release, if the mouse is still over the
        // same title.
        FPressedTitle = cell.x();
        InvalidateTitles();
        return;
    }
    if (!FDataLink->Active())
        return;
    // Taken before SetCol and SetRow, which would make every pressed cell look like the current
    // one. The first click thus selects a cell and a second one opens its editor.
    const bool sameCell = cell.x() == FCol && cell.y() == Row();
    if (cell.x() >= FFixedCols)
        SetCol(cell.x());
    SetRow(cell.y());
    if (sameCell && (FOptions & dgEditing) && !FEditorMode)
        ShowEditor();
    if (cell.x() >= IndicatorOffset())
        CellClick(Column(cell.x() - IndicatorOffset()));
}

void TCustomDBGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (FSizingCol >= 0) {
        // The size is worked out from where the drag began, not from the previous move, so
        // rounding and limits don't add up. A column of 80 grabbed at 200 is 110 wide at 230, and
        // at 100 it stops at 4 instead of -20.
        SetColWidths(FSizingCol, std::max(4, FSizingOrigin + point.x() - FSizingStart));
        return;
    }
    if (FSizingRow >= 0) {
        SetRowHeights(FSizingRow, std::max(4, FSizingOrigin + point.y() - FSizingStart));
        return;
    }
    const QPoint cell = MouseCoord(point);
    bool nearBorder = false;
    if ((FOptions & dgColumnResize) && cell.y() >= 0 && cell.y() < TitleOffset()) {
        const QRect rect = CellRect(cell.x(), cell.y());
        // The border on the left belongs to the previous column, so that one is checked as well
        // and the cursor changes on both sides of the line.
        const QRect before = CellRect(cell.x() - 1, cell.y());
        nearBorder = (!rect.isEmpty() && std::abs(point.x() - (rect.right() + 1)) <= SizingMargin) ||
                     (!before.isEmpty() && std::abs(point.x() - (before.right() + 1)) <= SizingMargin);
    }
    viewport()->setCursor(nearBorder ? Qt::SplitHCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void TCustomDBGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (FSizingCol >= 0) {
        FSizingCol = -1;
        // Widths change live during the drag, but this notification comes once, at its end.
        ColWidthsChanged();
        return;
    }
    if (FSizingRow >= 0) {
        FSizingRow = -1;
        RowHeightsChanged();
        return;
    }
    if (FPressedTitle >= 0) {
        const int pressed = FPressedTitle;
        // The press is cleared before TitleClick runs, so whatever that call sets off no longer
        // finds a title held down.
        FPressedTitle = -1;
        InvalidateTitles();
        const QPoint cell = MouseCoord(event->position().toPoint());
        if ((FOptions & dgTitleClick) && cell.x() == pressed && cell.y() >= 0 && cell.y() < TitleOffset())
            TitleClick(Column(pressed - IndicatorOffset()));
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void TCustomDBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint cell = MouseCoord(event->position().toPoint());
    if (cell.x() >= FFixedCols && cell.y() >= TitleOffset() && (FOptions & dgEditing))
        ShowEditor();
    else
        QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void TCustomDBGrid::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0 && FDataLink->Active()) {
        // Qt reports 120 for one wheel notch, positive when turned away from the user, and that
        // has to scroll towards earlier records, hence the minus. With three lines per notch, one
        // notch up gives -3.
        ScrollRows(-steps * QApplication::wheelScrollLines());
        event->accept();
        return;
    }
    if (event->angleDelta().x() != 0) {
        SetLeftCol(FLeftCol - event->angleDelta().x() / 120);
        event->accept();
        return;
    }
    event->ignore();
}

bool TCustomDBGrid::event(QEvent *event)
{
    // The same detour as in the editor: Tab goes to the grid's key handling before Qt can use it
    // to change focus.
    if (isFocusTab(event) && WantsTabKey()) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void TCustomDBGrid::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool active = FDataLink->Active();
    switch (event->key()) {
    case Qt::Key_Up: ScrollRows(-1); return;
    case Qt::Key_Down: ScrollRows(1); return;
    case Qt::Key_PageUp: ScrollRows(-VisibleRowCount()); return;
    case Qt::Key_PageDown: ScrollRows(VisibleRowCount()); return;
    case Qt::Key_Home:
        if (ctrl)
            ScrollToFirst();
        else
            SetCol(FFixedCols);
        return;
    case Qt::Key_End:
        if (ctrl)
            ScrollToLast();
        else
            SetCol(ColCount() - 1);
        return;
    case Qt::Key_Left:
        // No edge test is needed here, because SetCol clamps to the first unfrozen and last
        // columns and ignores a move that changes nothing.
        SetCol(FCol - 1);
        return;
    case Qt::Key_Right:
        SetCol(FCol + 1);
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (FOptions & dgTabs) {
            // Tab goes to the next column that takes edits; in a grid where
            // none does (a read-only result), every column that shows is one,
            // so that the key still moves the current cell.
            bool anyTabStop = false;
            for (int col = FFixedCols; col < ColCount() && !anyTabStop; ++col)
                anyTabStop = TabStops(col);
            const auto stop = [&](int col) { return anyTabStop ? TabStops(col) : ColWidths(col) > 0; };
            const int step = event->key() == Qt::Key_Backtab ? -1 : 1;
            int col = FCol + step;
            // Skips columns that aren't stops: from column 2, with the next stop at 5, the current
            // cell goes straight to 5. If the search runs off either end the cell stays where it
            // is, and the key still counts as handled.
            while (col >= FFixedCols && col < ColCount() && !stop(col))
                col += step;
            if (col >= FFixedCols && col < ColCount())
                SetCol(col);
            return;
        }
        break;
    case Qt::Key_F2:
        ShowEditor();
        return;
    case Qt::Key_Escape:
        // Escape is used up only when there is a pending change to cancel; otherwise it goes on to
        // the base class.
        if (active && (DataSet()->State() == dsEdit || DataSet()->State() == dsInsert)) {
            DataSet()->Cancel();
            return;
        }
        break;
    default:
        // A printable character starts editing and replaces the cell's content. Ctrl combinations
        // are left out so that shortcuts don't open the editor.
        if (!event->text().isEmpty() && event->text().at(0).isPrint() && !ctrl && (FOptions & dgEditing)) {
            ShowEditor(event->text(), true);
            return;
        }
        break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TCustomDBGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Gaining or losing focus changes which cells IsCellHighlighted reports, so the viewport is
    // repainted both here and in focusOutEvent.
    viewport()->update();
}

void TCustomDBGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
