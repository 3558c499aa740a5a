// How the grid selects and reacts to the mouse and the keyboard: a cell
// rectangle (Shift+click, Shift+arrows, dragging with auto-scroll), whole
// columns (title clicks, Ctrl toggles, Shift extends) and whole rows (the
// indicator column), the zoom keys and Esc over cached changes. Every
// change of the selection is reported to the host's status bar.
#include "ZelmoraGrid.h"

#include "Localization.h"
#include "MessageDialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace libkorInterface;

namespace {

// Tab and Backtab are left out on purpose: keyPressEvent gives them their own branch, which drops
// the selection instead of extending it.
bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_End: case Qt::Key_Home:
    case Qt::Key_Left: case Qt::Key_Up: case Qt::Key_Right: case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

// Milliseconds between auto-scroll steps: the farther the cursor is from
// the grid, the faster it scrolls.
int dragScrollInterval(int distance)
{
    distance = std::abs(distance);
    // The division below needs a distance of at least 1.
    if (distance == 0)
        distance = 1;
    // Up to 33 pixels the result stays at the slow end of 300 ms; 100 pixels give 100 ms, and from
    // 1000 pixels on it stays at 10 ms.
    return std::clamp(10000 / distance, 10, 300);
}

} // namespace

// ---------------------------------------------------------------------------
// Selection operations
// ---------------------------------------------------------------------------

bool TZelmoraGrid::postAllRunning()
{
    TCCDataset *dataset = ccDataset();
    return dataset && dataset->PostAllThreadActive;
}

// Keeps the list and the index map in step, so columns should be added through here. A null or
// already selected column changes nothing and raises no OnColSelect. The new column goes to the
// end of the list; sortSelectedCols puts the list back in display order.
void TZelmoraGrid::selectOneColumn(TColumn *column)
{
    if (!column || FSelectedCols.contains(column))
        return;
    FSelectedCols << column;
    FSelectedColIndexes.insert(column->Index(), column);
    if (OnColSelect)
        OnColSelect(column);
}

// Adding goes through selectOneColumn and so reports to OnColSelect; removing reports nothing. The
// map entry is found by the column's present index, which works only while the map's keys match
// the current column order. ColumnMoved rebuilds the map for that reason.
void TZelmoraGrid::toggleColumn(TColumn *column)
{
    if (!column)
        return;
    if (!FSelectedCols.contains(column)) {
        selectOneColumn(column);
        return;
    }
    FSelectedCols.removeAll(column);
    FSelectedColIndexes.remove(column->Index());
}

void TZelmoraGrid::clearColumnSelection()
{
    FSelectedCols.clear();
    FSelectedColIndexes.clear();
}

// The comparison dereferences both pointers without a check. That holds because selectOneColumn
// refuses null columns.
void TZelmoraGrid::sortSelectedCols()
{
    std::sort(FSelectedCols.begin(), FSelectedCols.end(),
              [](const TColumn *a, const TColumn *b) { return a->Index() < b->Index(); });
}

// Adds the columns from the anchor FOldColNo to the current cell, both ends included, to whatever
// is already selected. The loop counts grid columns, which include the indicator: with an offset
// of 1, an anchor at 2 and the current cell at 4, it selects the column indexes 1, 2 and 3.
void TZelmoraGrid::SelectCol()
{
    const int offset = IndicatorOffset();
    for (int g = std::min(FOldColNo, Col()); g <= std::max(FOldColNo, Col()); ++g)
        if (g - offset >= 0)
            selectOneColumn(Column(g - offset));
    sortSelectedCols();
    viewport()->update();
}

// Marks the rows from the anchor FOldRecNo to the current record by walking the dataset, then
// returns to the record it started on. Rows marked earlier stay marked, as nothing is cleared
// here.
void TZelmoraGrid::SelectFT()
{
    TDataSet *dataset = DataSet();
    // Bof and Eof together mean an empty dataset, which has no row to mark.
    if (!DataLink()->Active() || !dataset || (dataset->Bof() && dataset->Eof()))
        return;
    int d = dataset->RecNo() - FOldRecNo;
    const int savedRow = Row();
    const TBookmark bookmark = dataset->GetBookmark();
    dataset->DisableControls();
    // Runs after success and after failure alike, so the controls cannot stay disabled. The move
    // makes up for the rows by which the current grid row has shifted; the bookmark then settles
    // on the exact record.
    auto restore = [&] {
        dataset->EnableControls();
        dataset->MoveBy(savedRow - Row());
        if (TCCDataset *cc = ccDataset())
            cc->GotoBookmark2(bookmark);
        else
            dataset->GotoBookmark(bookmark);
    };
    try {
        // The walk always runs downwards. With the anchor at 3 and the current record at 7, d is
        // 4: the dataset goes back to 3 and marks 3 to 7. With the anchor at 7 and the current
        // record at 3, d turns from -4 to 4 and the walk starts where it stands.
        if (d < 0)
            d = -d;
        else
            dataset->MoveBy(-d);
        SelectedRows().SetCurrentRowSelected(true);
        while (d > 0) {
            dataset->Next();
            SelectedRows().SetCurrentRowSelected(true);
            --d;
        }
    } catch (...) {
        qWarning("TZelmoraGrid::SelectFT: marking the rows failed");
        restore();
        throw;
    }
    restore();
}

// Visits each record of the dataset once, so the cost grows with its size; hence the wait cursor
// and the disabled controls.
void TZelmoraGrid::SelectAll()
{
    TDataSet *dataset = DataSet();
    if (!DataLink()->Active() || !dataset || (dataset->Bof() && dataset->Eof()))
        return;
    const TBookmark bookmark = dataset->GetBookmark();
    dataset->DisableControls();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The override cursor is a stack in Qt, so this must run exactly once for each push. The
    // bookmark is restored before the controls are enabled, so the grid does not follow the jump
    // back from the end.
    auto restore = [&] {
        QApplication::restoreOverrideCursor();
        dataset->GotoBookmark(bookmark);
        dataset->EnableControls();
    };
    try {
        for (dataset->First(); !dataset->Eof(); dataset->Next())
            SelectedRows().SetCurrentRowSelected(true);
    } catch (...) {
        qWarning("TZelmoraGrid::SelectAll: marking the rows failed");
        restore();
        throw;
    }
    restore();
}

// The rectangle is kept as left, top, right, bottom, with columns as grid columns and rows as
// record numbers. A column of -1 means there is no rectangle; a row of -1 means the row is still
// open and is filled in here. On record 8, {1, -1, 5, -1} becomes {1, 8, 5, 8}. During an insert
// the rows stay open.
void TZelmoraGrid::UpdateSelectedCellsCoordinate()
{
    TDataSet *dataset = DataSet();
    if (!dataset || dataset->State() == dsInsert || SelectedCellsCoordinate[0] == -1 ||
        SelectedCellsCoordinate[2] == -1)
        return;
    if (SelectedCellsCoordinate[1] == -1)
        SelectedCellsCoordinate[1] = dataset->RecNo();
    if (SelectedCellsCoordinate[3] == -1)
        SelectedCellsCoordinate[3] = dataset->RecNo();
}

// Spans from the anchor to the given column and the current record, in whichever direction they
// lie. With the anchor at column 2, record 10, and the cursor at column 5, record 7, the result is
// {2, 7, 5, 10}. The anchor itself does not move, so repeated calls stretch or shrink the same
// rectangle.
void TZelmoraGrid::spanCellRectangle(int gridCol)
{
    const int recNo = DataSet() ? DataSet()->RecNo() : FOldRecNo;
    SelectedCellsCoordinate = {std::min(gridCol, FOldColNo), std::min(recNo, FOldRecNo),
                               std::max(gridCol, FOldColNo), std::max(recNo, FOldRecNo)};
}

// Leaves both rows at -1 for UpdateSelectedCellsCoordinate to fill in from the current record.
void TZelmoraGrid::selectWholeRowRectangle()
{
    SelectedCellsCoordinate = {1, -1, ColumnCount(), -1};
    viewport()->update();
}

bool TZelmoraGrid::onTitleBorder(const QPoint &point, const QPoint &cell) const
{
    if (!(Options() & dgColumnResize) || cell.y() < 0 || cell.y() >= TitleOffset())
        return false;
    // Both this cell's right edge and its left neighbour's count, since the cursor may be on
    // either side of the line. QRect::right() is the last pixel inside, hence the + 1: a cell
    // starting at 100 and 80 wide has its border at 180 and is hit from 177 to 183. Empty
    // rectangles are skipped.
    const QRect rect = CellRect(cell.x(), cell.y());
    const QRect before = CellRect(cell.x() - 1, cell.y());
    return (!rect.isEmpty() && std::abs(point.x() - (rect.right() + 1)) <= 3) ||
           (!before.isEmpty() && std::abs(point.x() - (before.right() + 1)) <= 3);
}

// ---------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------

void TZelmoraGrid::selectionMousePress(QMouseEvent *event)
{
    TDataSet *dataset = DataSet();
    if (!dataset)
        return;
    // The press may move the current cell, so the editor's text is handed over while the old cell
    // is still current.
    if (EditorMode())
        UpdateEditorData();
    const QPoint point = event->position().toPoint();
    const QPoint cell = MouseCoord(point);
    const int c = cell.x(), r = cell.y();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int offset = IndicatorOffset();
    const bool active = DataLink()->Active();
    const bool dataRow = r >= TitleOffset();
    const bool onTitle = c >= offset && r >= 0 && r < TitleOffset();
    const bool border = onTitleBorder(point, cell);
    // The first grid column past the indicator and the frozen columns. With an indicator and two
    // frozen columns it is 3, and the columns 1 and 2 are frozen.
    const int frozenEnd = offset + FixedCols();
    ResetSortingPopup();
    // Sizing a column or a row is the framework's.
    const bool rowBorder = (GridOptions() & goRowSizing) && offset && c == 0 && dataRow &&
                           std::abs(point.y() - (CellRect(0, r).bottom() + 1)) <= 3;
    // Returns before the selection or the anchor is touched, so sizing a column or a row leaves
    // both as they were.
    if (event->button() == Qt::LeftButton && (rowBorder || (onTitle && border))) {
        TCustomDBGrid::mousePressEvent(event);
        return;
    }

    // While a new row is being inserted into a set that has records, a Shift press outside that
    // row's scrollable cells is dropped whole: no selection, no new anchor, no move of the current
    // cell.
    if (event->button() == Qt::LeftButton && shift && dataset->State() == dsInsert && dataset->RecordCount() > 0 &&
        (r != Row() || c < FirstScrollableColumn() || r <= TitleOffset()))
        return;

    // A snapshot of the press, taken before the handlers move the current cell. The handlers
    // unpack it by position, so the order of the fields must be the same in the struct, here and
    // in each structured binding.
    const MousePress press{point, c, r, shift, ctrl, offset, active, dataRow, onTitle, border, frozenEnd};
    // A title press ends here and skips extendSelectionAndFinish, so leftPressOnTitle sets its own
    // anchor and updates the status bar itself.
    if (event->button() == Qt::LeftButton && onTitle && !border) {
        leftPressOnTitle(press);
        return;
    }

    if (event->button() == Qt::LeftButton)
        leftPressOnCells(event, press, dataset);
    else
        otherButtonPress(event, press, dataset);
    extendSelectionAndFinish(press, dataset);
}

// A left click on a column title: selects or sorts by the column, or opens
// the sorting popup from its button.
void TZelmoraGrid::leftPressOnTitle(const MousePress &p)
{
    const auto &[point, c, r, shift, ctrl, offset, active, dataRow, onTitle, border, frozenEnd] = p;
    ResetCellRectangle();
    SelectedRows().Clear();
    // The press on the sorting button only notes the column and the point. OnSortingPopupClick is
    // called from mouseReleaseEvent, which looks for a SortingPopupColumn other than -1.
    if (SortingPopup && !ctrl && !shift && SortingPopupButtonRect(c).contains(point)) {
        clearColumnSelection();
        SortingPopupColumn = c;
        SortingPopupPoint = point;
        viewport()->update();
        return;
    }
    // mouseReleaseEvent set this flag when it opened the popup. The next press on a title only
    // takes it back and selects nothing.
    if (FIsSortingPopupShow) {
        FIsSortingPopupShow = false;
        return;
    }
    // By now the cell rectangle and the row marks are already gone, so a title press clears them
    // even where titles do not select.
    if (!(Options() & dgTitleClick))
        return;
    if (ctrl) {
        toggleColumn(Column(c - offset));
    } else {
        clearColumnSelection();
        selectOneColumn(Column(c - offset));
    }
    sortSelectedCols();
    // Keeps the current cell out of the indicator and the frozen columns. With the first
    // scrollable column at 3 and 8 grid columns, a click on title 1 goes to 3, and nothing goes
    // beyond 7.
    const int n = std::min(std::max(c, FirstScrollableColumn()), ColCount() - 1);
    if (Col() != n)
        SetCol(n);
    HideEditor();
    setFocus();
    // Shift extends from the existing anchor and leaves it in place; any other title click makes
    // the clicked column the new anchor.
    if (shift)
        SelectCol();
    else
        FOldColNo = std::max(c, offset);
    // The press may turn into a column drag. startColumnDrag finds the dragged column from FMoveX,
    // the place of the press, because the cursor may be over another title by then.
    FMoveLeftClick = true;
    FMoveX = point.x();
    viewport()->update();
    TriggerUpdateStatusBar();
}

// A left press on the cells or the indicator.
void TZelmoraGrid::leftPressOnCells(QMouseEvent *event, const MousePress &p, TDataSet *dataset)
{
    const auto &[point, c, r, shift, ctrl, offset, active, dataRow, onTitle, border, frozenEnd] = p;
    if (!onTitle) {
        clearColumnSelection();
        ResetCellRectangle();
    }
    viewport()->update();
    // Presses on the indicator, on frozen cells and on the corner above the indicator do not reach
    // the base class; only the current row follows them.
    const bool frozenPress = active && ((c >= 0 && c < frozenEnd && dataRow) || (c < offset && r < TitleOffset()));
    // Rows and cells can be dragged only from a plain press in a result set with no post running,
    // as Shift and Ctrl already have a meaning for the selection.
    const bool canDrag = ccDataset() && !postAllRunning() && AllowMouseDrag && dataRow && !shift && !ctrl;
    if (frozenPress) {
        if (dataRow && r != Row())
            SetRow(r);
        // Within the frozen area only the indicator starts a drag. This merely arms it:
        // trackMouseDrag turns it into a real drag once the cursor has moved far enough.
        if (canDrag && c < offset) {
            FMouseDown = true;
            FIndicatorDrag = true;
            FMouseDragPoint = point;
        }
    } else {
        // The base class handles the press first and moves the current cell; the cell drag is
        // armed after that.
        TCustomDBGrid::mousePressEvent(event);
        if (canDrag && c >= offset) {
            FMouseDown = true;
            FDataCellDrag = true;
            FMouseDragPoint = point;
        }
    }
    // A single click starts editing where the cell can be edited in place.
    TColumn *clicked = c >= offset ? Column(c - offset) : nullptr;
    // Frozen cells and boolean cells never open the editor from a click. For the others this is a
    // first sieve: CanEditShow still has its say.
    if (!shift && !ctrl && c >= frozenEnd && dataRow && editableInPlace(c) &&
        !(clicked && dynamic_cast<TBooleanField *>(clicked->Field))) {
        if (!EditorMode())
            ShowEditor();
    } else {
        HideEditor();
    }
    SetOptions(Options() & ~dgAlwaysShowSelection);
    // Ctrl with the left button in the indicator marks or unmarks the row.
    if (ctrl && !shift && active && dataRow && c < offset && (Options() & dgMultiSelect))
        SelectedRows().SetCurrentRowSelected(!SelectedRows().CurrentRowSelected());
    // A plain press replaces the row marks. SetRow above has already made the pressed row current,
    // so marking the current row marks the one under the cursor.
    if (active && !ctrl && !shift && !border) {
        SelectedRows().Clear();
        if (c >= 0 && c < offset && dataRow) {
            SelectedRows().SetCurrentRowSelected(true);
            if (dataset->Eof())
                selectWholeRowRectangle();
        }
    }
    // Gets grid coordinates, with the indicator and the title row counted in.
    if (DoActionOnClick)
        DoActionOnClick(c, r);
}

// A press of any other button.
void TZelmoraGrid::otherButtonPress(QMouseEvent *event, const MousePress &p, TDataSet *dataset)
{
    const auto &[point, c, r, shift, ctrl, offset, active, dataRow, onTitle, border, frozenEnd] = p;
    if (active && c >= 0 && c < frozenEnd && dataRow) {
        // Makes the pressed row current first, since the checks further down ask about the current
        // row and record and mean the pressed one.
        if (r != Row())
            SetRow(r);
    } else {
        TCustomDBGrid::mousePressEvent(event);
    }
    HideEditor();
    if (onTitle) {
        if (SelectedCellsCoordinate[0] != -1)
            ResetCellRectangle();
        if (Options() & dgTitleClick) {
            TColumn *column = Column(c - offset);
            if (ctrl) {
                // A press on a title that is already selected keeps the whole group of columns; a
                // title outside the group replaces it.
                toggleColumn(column);
            } else if (!FSelectedCols.contains(column)) {
                clearColumnSelection();
                selectOneColumn(column);
            }
            sortSelectedCols();
            SetCol(std::min(std::max(c, FirstScrollableColumn()), ColCount() - 1));
            if (shift)
                SelectCol();
            else
                FOldColNo = std::max(c, offset);
        }
    }
    // A press on a data cell under a selected column keeps the column selection, while one in the
    // indicator or under another column drops it.
    if (c < offset || (dataRow && !FSelectedCols.contains(Column(c - offset))))
        clearColumnSelection();
    // Marked rows survive a press on one of them. A press on an unmarked row without Ctrl, or on a
    // title, clears them; Ctrl toggles just the pressed row.
    if ((active && !IsCurrentRowSelected() && !ctrl) || r < TitleOffset())
        SelectedRows().Clear();
    else if (ctrl && active && dataRow)
        SelectedRows().SetCurrentRowSelected(!SelectedRows().CurrentRowSelected());
    // The rectangle survives only a press inside it without Ctrl. Where there is none, its right
    // edge is -1, so a press on any grid column falls outside and the reset changes nothing that
    // matters.
    const auto &rect = SelectedCellsCoordinate;
    if (c < rect[0] || c > rect[2] || dataset->RecNo() < rect[1] || dataset->RecNo() > rect[3] || ctrl)
        ResetCellRectangle();
    if (active && !ctrl && !shift && c >= 0 && c < frozenEnd && dataRow) {
        SelectedRows().SetCurrentRowSelected(true);
        if (dataset->Eof())
            selectWholeRowRectangle();
    }
    viewport()->update();
}

// Runs last for presses that are not on a title. The two Shift branches leave the anchor alone, so
// a second Shift press extends from the same origin; other presses on an active dataset set a new
// anchor.
void TZelmoraGrid::extendSelectionAndFinish(const MousePress &p, TDataSet *dataset)
{
    const auto &[point, c, r, shift, ctrl, offset, active, dataRow, onTitle, border, frozenEnd] = p;
    // Shift extends from the anchor: rows in the indicator, a rectangle in cells.
    if (shift && c >= 0 && c < offset && dataRow && (Options() & dgMultiSelect)) {
        clearColumnSelection();
        SelectFT();
    } else if (shift && c >= frozenEnd && dataRow && (Options() & dgMultiSelect)) {
        clearColumnSelection();
        SelectedRows().Clear();
        spanCellRectangle(c);
        viewport()->update();
    } else if (active) {
        // An indicator press lies left of the first column, so the anchor is pulled up to the
        // offset.
        FOldColNo = std::max(c, offset);
        FOldRecNo = dataset->RecNo();
    }
    if (SortingPopup)
        FIsSortingPopupShow = false;
    TriggerUpdateStatusBar();
    if (postAllRunning()) {
        FCUDisableUIByMouseDown = true;
        CUDisableUI();
    }
}

// Tells from the value or the field whether a cell opens its editor on a click. MongoDB is asked
// for the type of the value in the current record, so the answer can differ between rows of one
// column. Elsewhere the field's class decides: blobs are refused, except wide memos while ShowMemo
// is on. A column with no field passes there.
bool TZelmoraGrid::editableInPlace(int c)
{
    TColumn *column = c >= IndicatorOffset() ? Column(c - IndicatorOffset()) : nullptr;
    if (!column)
        return false;
    TField *field = column->Field;
    TCCDataset *dataset = ccDataset();
    if (dataset && dataset->ConnType() == ccMONGODB)
        return !isBlockedValueType(field ? dataset->GetCellValueType(field->FieldNo, dataset->RecNo())
                                         : TCMDatasetValueType(0));
    return !dynamic_cast<TBlobField *>(field) || (dynamic_cast<TWideMemoField *>(field) && ShowMemo);
}

int TZelmoraGrid::titleBorderColumn(const QPoint &point) const
{
    if (!(Options() & dgColumnResize))
        return -1;
    const QPoint cell = MouseCoord(point);
    if (cell.y() < 0 || cell.y() >= TitleOffset())
        return -1;
    // Returns the column on the left of the border, which is the one a width change applies to.
    // The scan runs from the left, so with very narrow columns the leftmost match wins.
    for (int col = GridFixedCols() > 0 ? IndicatorOffset() : 0; col < ColCount(); ++col) {
        const QRect rect = CellRect(col, cell.y());
        if (!rect.isEmpty() && std::abs(point.x() - (rect.right() + 1)) <= 3)
            return col;
    }
    return -1;
}

void TZelmoraGrid::FitColumnWidths(int aIndex)
{
    if (aIndex < 0 || aIndex >= ColumnCount())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A measured width below 1 leaves the column as it is.
    auto fit = [this](int index) {
        const int width = CalcColWidth(index);
        if (width >= 1)
            SetColWidths(index + IndicatorOffset(), width);
    };
    try {
        // When the column is part of the selection, all selected columns are fitted, each to its
        // own contents. The loop runs over a copy of the list, so handlers that change the
        // selection cannot upset it.
        if (FSelectedColIndexes.contains(aIndex)) {
            for (TColumn *column : QList<TColumn *>(FSelectedCols))
                fit(column->Index());
        } else {
            fit(aIndex);
        }
    } catch (...) {
        // The error stops here: columns fitted so far keep their new width, the cursor is still
        // restored and ColWidthsChanged still runs.
        qWarning("TZelmoraGrid::FitColumnWidths: measuring the column failed");
    }
    QApplication::restoreOverrideCursor();
    ColWidthsChanged();
}

void TZelmoraGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!DataSet())
        return;
    // A double click on a title border fits the column and does not reach OnDblClick. The result
    // is -1 away from a border, which is below any offset.
    const int border = titleBorderColumn(event->position().toPoint());
    if (border >= IndicatorOffset())
        FitColumnWidths(border - IndicatorOffset());
    else if (OnDblClick)
        OnDblClick(this);
    if (SortingPopup)
        FIsSortingPopupShow = false;
    event->accept();
}

void TZelmoraGrid::ScrollColumnStep(bool right)
{
    // OnHScroll is raised after each step, whether the request came from a tilt or from Shift with
    // the wheel.
    SetLeftCol(LeftCol() + (right ? 1 : -1));
    if (OnHScroll)
        OnHScroll(this);
}

void TZelmoraGrid::wheelEvent(QWheelEvent *event)
{
    TDataSet *dataset = DataSet();
    if (!dataset) {
        event->ignore();
        return;
    }
    const QPoint delta = event->angleDelta();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (delta.y() == 0 && delta.x() != 0) {
        // A tilt of the wheel: one column step whatever its amount; a
        // positive x leans left.
        ScrollColumnStep(delta.x() < 0);
        event->accept();
        return;
    }
    if (DataLink()->Active() && delta.y() != 0) {
        // Qt reports 120 units for a usual wheel notch. Rounding up makes 120 one row and 240 two,
        // and lets a small delta of 30 from a fine-grained device still move one row.
        const int notches = (std::abs(delta.y()) + 119) / 120;
        if (shift) {
            ScrollColumnStep(delta.y() < 0);
        } else if (delta.y() < 0) {
            // The move is cut to the records left: three notches on record 98 of 100 move two
            // rows, and on the last record nothing moves. The upward branch stops at record 1 in
            // the same way.
            if (dataset->RecNo() < dataset->RecordCount())
                dataset->MoveBy(std::min(notches, dataset->RecordCount() - dataset->RecNo()));
        } else if (dataset->RecNo() > 1) {
            dataset->MoveBy(-std::min(notches, dataset->RecNo() - 1));
        }
        // The anchor follows the wheel, so a later Shift selection starts from the record scrolled
        // to. The event is accepted even at either end, so the surrounding window does not scroll
        // instead.
        FOldColNo = Col();
        FOldRecNo = dataset->RecNo();
        event->accept();
    } else {
        event->ignore();
    }
    if (postAllRunning() && !CUUIDisabled)
        CUDisableUI();
}

// ---------------------------------------------------------------------------
// Moving a column by its title
// ---------------------------------------------------------------------------

int TZelmoraGrid::columnDropTarget(const QPoint &point) const
{
    // Looks in the middle of the title row whatever the cursor's height, so the drag keeps its
    // target while the cursor is down among the cells.
    const int col = MouseCoord(QPoint(point.x(), std::max(0, RowHeights(0) / 2))).x();
    // Covers the indicator, the frozen columns and points over no column: none of them takes a
    // dropped column.
    if (col < FirstScrollableColumn())
        return -1;
    return col;
}

void TZelmoraGrid::startColumnDrag(const QPoint &point)
{
    const int from = MouseCoord(QPoint(FMoveX, std::max(0, RowHeights(0) / 2))).x();
    // A press on the indicator or a frozen title starts nothing.
    if (from < FirstScrollableColumn())
        return;
    FColumnDragFrom = from;
    // Created on the first drag and then reused; the viewport is its parent and deletes it. It
    // lets mouse events through, so it does not get between the cursor and the grid.
    if (!FColumnDropMark) {
        FColumnDropMark = new QWidget(viewport());
        FColumnDropMark->setObjectName(QStringLiteral("ColumnDropMark"));
        FColumnDropMark->setAttribute(Qt::WA_TransparentForMouseEvents);
        FColumnDropMark->setAttribute(Qt::WA_StyledBackground);
    }
    // A style sheet, so that the application's own sheet cannot clear it.
    FColumnDropMark->setStyleSheet(
        QStringLiteral("background-color: %1;").arg(ToQColor(HighlightColor).name()));
    viewport()->setCursor(Qt::ClosedHandCursor);
    // Shows the mark at once. FColumnDragFrom and the mark must exist by now, as trackColumnDrag
    // uses both unchecked.
    trackColumnDrag(point);
}

void TZelmoraGrid::trackColumnDrag(const QPoint &point)
{
    const int target = columnDropTarget(point);
    const QRect rect = target >= 0 ? CellRect(target, 0) : QRect();
    if (rect.isEmpty()) {
        FColumnDropMark->hide();
        return;
    }
    // The mark stands on the side where the column will go.
    const int x = target > FColumnDragFrom ? rect.right() - 1 : rect.left() - 1;
    // The mark straddles the border: for a column covering the pixels 100 to 179, it starts at 178
    // when the column goes to the right of it and at 99 when it goes to the left.
    FColumnDropMark->setGeometry(x, 0, ScaleValue(3), viewport()->height());
    FColumnDropMark->show();
    FColumnDropMark->raise();
}

// Returns whether a column drag was under way, not whether a column moved. Dropping a column on
// its own place or off the columns also returns true, so the release is not handled a second time
// as a click.
bool TZelmoraGrid::dropColumnDrag(const QPoint &point)
{
    if (FColumnDragFrom < 0)
        return false;
    const int from = FColumnDragFrom;
    // Cleared before MoveColumn runs, so handlers called from the move no longer see a drag in
    // progress.
    FColumnDragFrom = -1;
    if (FColumnDropMark)
        FColumnDropMark->hide();
    viewport()->setCursor(Qt::ArrowCursor);
    const int target = columnDropTarget(point);
    if (target >= 0 && target != from) {
        // MoveColumn takes column indexes while the drag works in grid columns; SetCol takes a
        // grid column again.
        MoveColumn(from - IndicatorOffset(), target - IndicatorOffset());
        SetCol(target);
        viewport()->update();
        TriggerUpdateStatusBar();
    }
    return true;
}

void TZelmoraGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (!DataSet())
        return;
    FMoveLeftClick = false;
    if (dropColumnDrag(event->position().toPoint())) {
        event->accept();
        return;
    }
    if (AllowMouseDrag)
        ResetMouseDrag();
    // The second half of a press on the sorting button. The flag raised here makes the next title
    // press close the popup state instead of selecting.
    if (SortingPopup && SortingPopupColumn != -1 && OnSortingPopupClick) {
        OnSortingPopupClick(this);
        FIsSortingPopupShow = true;
    }
    TCustomDBGrid::mouseReleaseEvent(event);
}

// Ends a row or cell drag, or one merely armed, and stops both auto-scroll timers. The rows or
// cells selected so far stay selected. The point (-1, -1) stands for no press.
void TZelmoraGrid::ResetMouseDrag()
{
    FMouseDragPoint = QPoint(-1, -1);
    FMouseDown = false;
    FMouseDragging = false;
    FDataCellDrag = false;
    FIndicatorDrag = false;
    FExternalDragRowTimer->stop();
    FExternalDragColTimer->stop();
}

void TZelmoraGrid::trackMouseDrag(const QPoint &point)
{
    // First stage: an armed press becomes a drag once the cursor has moved more than 5 pixels
    // either way from a cell, or more than 3 pixels up or down from the indicator. Smaller
    // movements remain a click.
    if (AllowMouseDrag && FMouseDown && FMouseDragPoint != QPoint(-1, -1)) {
        const QPoint moved = point - FMouseDragPoint;
        if (FDataCellDrag && (std::abs(moved.x()) > 5 || std::abs(moved.y()) > 5)) {
            FMouseDown = false;
            FMouseDragging = true;
            ClearSelection();
            // The drag starts as the single anchor cell; the helpers below and moveWhileDragging
            // stretch it from there.
            SelectedCellsCoordinate = {FOldColNo, FOldRecNo, FOldColNo, FOldRecNo};
            HideEditor();
        } else if (FIndicatorDrag && std::abs(moved.y()) > 3) {
            FMouseDown = false;
            FMouseDragging = true;
            ClearSelection();
        }
    }
    if (!AllowMouseDrag || !FMouseDragging || !ccDataset()) {
        FExternalDragRowTimer->stop();
        FExternalDragColTimer->stop();
        return;
    }
    // A cursor at rest brings no further work here; the timers carry on the scrolling meanwhile.
    if (point == FPreviousCursorPos)
        return;
    FPreviousCursorPos = point;
    // Row and column are looked up separately, each at a place that is inside the grid on the
    // other axis. So a cursor below the grid still has a column, and one beside it still has a
    // row.
    const int rr = MouseCoord(QPoint(0, point.y())).y();
    const int cc = MouseCoord(QPoint(point.x(), std::max(0, RowHeights(0) + 1))).x();
    const int indicatorRight = IndicatorOffset() ? ColWidths(0) : 0;
    const bool insideRows = rr >= TitleOffset();
    const bool insideCols = cc >= IndicatorOffset() && cc > 0;

    auto armColumns = [&] {
        if (!FDataCellDrag) {
            FExternalDragColTimer->stop();
            return;
        }
        // Only the left side speeds up with distance: 10 pixels past the indicator's edge count as
        // 50 and give 200 ms. To the right the interval is a fixed 50 ms.
        FExternalDragLeft = point.x() < indicatorRight;
        FExternalDragColTimerInterval = FExternalDragLeft ? dragScrollInterval(5 * (indicatorRight - point.x())) : 50;
        // A running timer is not started again, as each mouse move would then put off its next
        // tick.
        if (!FExternalDragColTimer->isActive())
            FExternalDragColTimer->start(FExternalDragColTimerInterval);
    };
    auto armRows = [&] {
        if (DataSet()->State() == dsInsert)
            return;
        // With a viewport 400 pixels high, a cursor at 440 is 40 pixels out and gives 250 ms.
        // Above the grid the distance is measured from the bottom of the title row.
        FExternalDragDown = point.y() > RowHeights(0);
        const int distance =
            FExternalDragDown ? point.y() - viewport()->height() : RowHeights(0) - point.y();
        FExternalDragRowTimerInterval = dragScrollInterval(distance);
        if (!FExternalDragRowTimer->isActive()) {
            // The first row moves at once; the timer brings the following ones.
            moveWhileDragging(FExternalDragDown ? 1 : -1);
            FExternalDragRowTimer->start(FExternalDragRowTimerInterval);
        }
    };
    auto followColumn = [&] {
        if (!FDataCellDrag)
            return;
        FExternalDragColTimer->stop();
        auto &rect = SelectedCellsCoordinate;
        const auto before = rect;
        // Changes only the left and right sides. The top and bottom belong to moveWhileDragging,
        // which followRow calls.
        rect[0] = std::min(cc, FOldColNo);
        rect[2] = std::max(cc, FOldColNo);
        if (Col() != cc)
            SetCol(cc);
        // Repaints and reports only when the rectangle really changed, since this runs on each
        // mouse move.
        if (before != rect) {
            viewport()->update();
            TriggerUpdateStatusBar();
        }
    };
    auto followRow = [&] {
        if (DataSet()->State() == dsInsert)
            return;
        FExternalDragRowTimer->stop();
        if (rr != Row()) {
            moveWhileDragging(rr - Row());
            TriggerUpdateStatusBar();
        }
    };
    // On each axis the selection follows the cursor while it is inside and auto-scrolls while it
    // is outside. The follow helpers stop their axis's timer, so scrolling ends when the cursor
    // comes back in.
    if (insideCols && insideRows) {
        followColumn();
        followRow();
    } else if (insideCols) {
        followColumn();
        armRows();
    } else if (insideRows && point.x() < indicatorRight) {
        armColumns();
        followRow();
    } else if (insideRows) {
        armColumns();
        followRow();
    } else {
        armColumns();
        armRows();
    }
}

void TZelmoraGrid::moveWhileDragging(int distance)
{
    TDataSet *dataset = DataSet();
    if (distance == 0 || !dataset)
        return;
    // A cell drag can jump the whole distance, as only the two ends of the rectangle count. The
    // record number is read after the move, which may stop short at the first or last record.
    if (FDataCellDrag) {
        dataset->MoveBy(distance);
        SelectedCellsCoordinate[1] = std::min(FOldRecNo, dataset->RecNo());
        SelectedCellsCoordinate[3] = std::max(FOldRecNo, dataset->RecNo());
    } else if (FIndicatorDrag) {
        // Row marks need single steps, because each row passed must be marked or unmarked. With
        // the anchor at 5 and rows 5 to 8 marked, moving up by 2 from 8 unmarks 8 and 7 and ends
        // on 6, with 5 and 6 still marked.
        const int step = distance > 0 ? 1 : -1;
        for (int i = 0; i < std::abs(distance); ++i) {
            // Moving towards the anchor unmarks the rows left behind;
            // moving away marks the rows reached.
            const int before = dataset->RecNo();
            if ((step > 0 && before < FOldRecNo) || (step < 0 && before > FOldRecNo))
                SelectedRows().SetCurrentRowSelected(false);
            // No movement means the first or last record is reached, so the remaining steps are
            // dropped.
            if (dataset->MoveBy(step) == 0)
                break;
            // The anchor itself counts as reached, so it is marked again when the drag crosses
            // from one side of it to the other.
            const int now = dataset->RecNo();
            if ((step > 0 && now >= FOldRecNo) || (step < 0 && now <= FOldRecNo))
                SelectedRows().SetCurrentRowSelected(true);
        }
    }
    viewport()->update();
}

void TZelmoraGrid::dragRowTimerTick()
{
    TDataSet *dataset = DataSet();
    // Stops the timer when the drag is over or when the last record, or the first on the way up,
    // is current.
    if (!AllowMouseDrag || !FMouseDragging || !ccDataset() ||
        (FExternalDragDown ? dataset->Eof() || dataset->RecNo() >= dataset->RecordCount()
                           : dataset->Bof() || dataset->RecNo() <= 1)) {
        FExternalDragRowTimer->stop();
        return;
    }
    moveWhileDragging(FExternalDragDown ? 1 : -1);
    TriggerUpdateStatusBar();
    // If a post is running after the step, scrolling stops before the controls are disabled, so no
    // later tick moves the record under it.
    if (postAllRunning()) {
        FExternalDragRowTimer->stop();
        CUDisableUI();
    }
}

void TZelmoraGrid::dragColTimerTick()
{
    if (!AllowMouseDrag || !FMouseDragging || !FDataCellDrag || !ccDataset()) {
        FExternalDragColTimer->stop();
        return;
    }
    int col = Col();
    const int step = FExternalDragLeft ? -1 : 1;
    int next = col + step;
    // Passes over hidden columns, which have no width. With column 5 hidden, a step right from 4
    // lands on 6.
    while (next >= FirstScrollableColumn() && next <= LastVisibleColumn() && ColWidths(next) <= 0)
        next += step;
    if (next < FirstScrollableColumn() || next > LastVisibleColumn()) {
        FExternalDragColTimer->stop();
        return;
    }
    SetCol(next);
    // Only the sides move here; the rows of the rectangle stay as the drag left them.
    SelectedCellsCoordinate[0] = std::min(next, FOldColNo);
    SelectedCellsCoordinate[2] = std::max(next, FOldColNo);
    viewport()->update();
    TriggerUpdateStatusBar();
}

void TZelmoraGrid::ColumnMoved(int fromIndex, int toIndex)
{
    // The base class goes first, so that Index() gives the new positions when the map is rebuilt
    // below.
    TCustomDBGrid::ColumnMoved(fromIndex, toIndex);
    // The moved column is selected afterwards; the index map is rebuilt
    // from the list, since a move shifts the indexes of other columns.
    TColumn *moved = Column(toIndex);
    if (moved) {
        // Removing before adding keeps the column in the list once, now at its end. OnColSelect is
        // not raised, as this bypasses selectOneColumn.
        FSelectedCols.removeAll(moved);
        FSelectedCols << moved;
    }
    FSelectedColIndexes.clear();
    for (TColumn *column : std::as_const(FSelectedCols))
        FSelectedColIndexes.insert(column->Index(), column);
    if (OnColumnMoved)
        OnColumnMoved(fromIndex, toIndex);
}

void TZelmoraGrid::LinkActive(bool value)
{
    // A dataset opened or closed: the old selection means nothing now.
    clearColumnSelection();
    // All of this comes before the base class reacts, so it runs with no selection and no drag
    // timer left from the previous state.
    ResetCellRectangle();
    ResetMouseDrag();
    TCustomDBGrid::LinkActive(value);
}

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

void TZelmoraGrid::keyPressEvent(QKeyEvent *event)
{
    TDataSet *dataset = DataSet();
    if (!dataset) {
        event->ignore();
        return;
    }
    const int key = event->key();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    // During a drag the keys skip all selection handling below, so the anchor and the rectangle
    // stay with the mouse. The menu key ends the drag first.
    if (AllowMouseDrag && FMouseDragging) {
        if (key == Qt::Key_Menu)
            ResetMouseDrag();
        TCustomDBGrid::keyPressEvent(event);
        return;
    }
    const int offset = IndicatorOffset();
    // Keeps Left out of the frozen columns: Ctrl+Left goes to the first scrollable column, and a
    // plain Left there does nothing. With whole-row selection the plain key goes on to the base
    // class.
    if (key == Qt::Key_Left && FixedCols() > 0) {
        if (ctrl) {
            SetCol(FirstScrollableColumn());
            return;
        }
        if (!(Options() & dgRowSelect) && Col() <= FirstScrollableColumn())
            return;
    }
    // Neither a row being inserted nor the last record can be extended past with Shift, so these
    // keys stop before the base class can move.
    if (shift && key == Qt::Key_Up && dataset->State() == dsInsert)
        return;
    if (shift && key == Qt::Key_Down && dataset->RecNo() == dataset->RecordCount())
        return;
    // An Esc that undoes or discards edits ends here; only one that found
    // nothing to undo goes on to the window, which may close on it.
    bool escapeUsed = false;
    if (key == Qt::Key_Escape && dataset->Active()) {
        // With the editor open, Esc cancels the edit of the current record only. Without it, Esc
        // applies to all cached changes of the result set.
        if (EditorMode()) {
            dataset->Cancel();
            escapeUsed = true;
        } else if (TCCDataset *cc = ccDataset()) {
            const int modified = cc->GetModifiedRecordCount();
            if (modified > 0) {
                // Set before the question is asked, so that answering no also keeps this Esc from
                // reaching the window.
                escapeUsed = true;
                // A single modified record is discarded without asking; two or more need a yes,
                // from the host's ConfirmDiscardChanges if it is set, otherwise from the standard
                // warning.
                bool discard = modified == 1;
                if (!discard)
                    discard = ConfirmDiscardChanges
                                  ? ConfirmDiscardChanges()
                                  : ConfirmWarning(Localization::rsDEDiscardChanges,
                                                   Localization::rsDEDiscardChanges,
                                                   Localization::rsThereAreMultipleRecordsThatHaveBeenModifiedA,
                                                   false) == 1;
                if (discard)
                    cc->CancelAll();
                if (OnEditingChanged)
                    OnEditingChanged(this);
            }
        }
    }

    // Read before the base class handles the key, which may open the editor.
    const bool wasEditing = EditorMode();
    TCustomDBGrid::keyPressEvent(event);
    // A key that opened the editor with itself as the text is the first change.
    if (!wasEditing && EditorMode() && InplaceEditor() && InplaceEditor()->isModified())
        NotifyEditingChanged();
    // Has to follow the base class, which may have marked the event as ignored.
    if (escapeUsed)
        event->accept();

    // The base class has already moved the cell, so the anchor lands on the cell Tab arrived at.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        FOldColNo = Col();
        FOldRecNo = dataset->RecNo();
        clearColumnSelection();
        SelectedRows().Clear();
        ResetCellRectangle();
        viewport()->update();
    } else if (ctrl && !alt) {
        if (key == Qt::Key_0)
            SetZoomRatio(DefaultZoomRatio);
        else if (key == Qt::Key_Plus || key == Qt::Key_Equal)
            SetZoomRatio(true);
        else if (key == Qt::Key_Minus)
            SetZoomRatio(false);
    }
    // The key has moved the current cell by now, while the anchor is still where it was before
    // Shift. The return keeps the anchor from being overwritten below.
    if (shift && FSelectedCols.isEmpty() && SelectedRows().Count() == 0 && isNavigationKey(key)) {
        spanCellRectangle(Col());
        viewport()->update();
        TriggerUpdateStatusBar();
        return;
    }
    if (shift && !FSelectedCols.isEmpty() &&
        (key == Qt::Key_End || key == Qt::Key_Home || key == Qt::Key_Left || key == Qt::Key_Right)) {
        // Selects anew from the anchor instead of adding, so the range can shrink: with the anchor
        // at 2, going back from 4 to 3 leaves 2 and 3 selected.
        clearColumnSelection();
        SelectedRows().Clear();
        for (int g = std::min(FOldColNo, Col()); g <= std::max(FOldColNo, Col()); ++g)
            selectOneColumn(Column(g - offset));
        viewport()->update();
    } else if (!shift && DataLink()->Active()) {
        // Without Shift the anchor follows the current cell, ready for the next Shift key or
        // click.
        FOldColNo = Col();
        FOldRecNo = dataset->RecNo();
        // Page Up and Page Down keep selected columns, as they move only between rows; the cell
        // rectangle below goes with any navigation key.
        if (!FSelectedCols.isEmpty() && isNavigationKey(key) && key != Qt::Key_PageUp && key != Qt::Key_PageDown) {
            clearColumnSelection();
            viewport()->update();
        }
        if (SelectedCellsCoordinate[0] != -1 && isNavigationKey(key)) {
            ResetCellRectangle();
            viewport()->update();
        }
    }
    if (key != Qt::Key_F5)
        TriggerUpdateStatusBar();
    if (postAllRunning() && !CUUIDisabled)
        CUDisableUI();
}

void TZelmoraGrid::keyReleaseEvent(QKeyEvent *event)
{
    TDataSet *dataset = DataSet();
    if (!dataset)
        return;
    const int key = event->key();
    const bool typing = (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z) ||
                        key == Qt::Key_BracketLeft || key == Qt::Key_BracketRight;
    const bool erasing = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    // Typing completes the text from the pick list. Erasing only filters the list again, since
    // completing would put back what was just deleted.
    if (AutoFillPickList && Col() >= IndicatorOffset() && (typing || erasing)) {
        try {
            UpdatePickListSearch(typing);
        } catch (...) {
            // A failed completion is only logged; the key still gets its usual handling below.
            qWarning("TZelmoraGrid::keyReleaseEvent: completing from the pick list failed");
        }
    }
    TColumn *column = Column(Col() - IndicatorOffset());
    if (key == Qt::Key_Space && column && column->Field && !column->Field->ReadOnly &&
        dynamic_cast<TBooleanField *>(column->Field)) {
        // The field is written only in edit or insert state, so a browsing dataset is switched to
        // editing first.
        if (dataset->State() != dsEdit && dataset->State() != dsInsert)
            dataset->Edit();
        // NULL reads as false and becomes true.
        column->Field->SetAsBoolean(column->Field->IsNull() || !column->Field->AsBoolean());
    }
    TCustomDBGrid::keyReleaseEvent(event);
}

// Matches the editor's text against the pick list, completes it if asked to, and shows the
// matching items below the editor. It does nothing while the dataset is merely browsing or the
// pick list is empty.
void TZelmoraGrid::UpdatePickListSearch(bool complete)
{
    TDataSet *dataset = DataSet();
    auto *editor = qobject_cast<TZelmoraInplaceEdit *>(InplaceEditor());
    if (!dataset || !editor || !editor->isVisible() ||
        (dataset->State() != dsEdit && dataset->State() != dsInsert))
        return;
    const QStringList items = editor->PickList();
    if (items.isEmpty())
        return;
    const QString typed = editor->text();
    if (complete && !typed.isEmpty()) {
        for (const QString &item : items) {
            // The first item in list order that starts with the text wins, whatever its case.
            if (item.startsWith(typed, Qt::CaseInsensitive)) {
                // Taken before setText, which moves the cursor to the end of the new text.
                const int start = editor->cursorPosition();
                editor->setText(item);
                // QLineEdit::setText clears the modified flag, and the completed text must still
                // count as an edit.
                editor->setModified(true);
                if (TColumn *column = Column(Col() - IndicatorOffset()); column && column->Field)
                    column->Field->SetText(item);
                // Selects the part that was added, so the next key replaces it: "be" completed to
                // "Berlin" has "rlin" selected.
                editor->setSelection(start, int(item.size()) - start);
                break;
            }
        }
    }
    FSearchListbox->clear();
    // Filters by the text as typed, not as completed, and matches anywhere in the item: "be" lists
    // both "Berlin" and "Abel". Empty text matches each item, so erasing everything shows the
    // whole list.
    for (const QString &item : items)
        if (item.contains(typed, Qt::CaseInsensitive))
            FSearchListbox->addItem(item);
    if (typed.isEmpty() && FSearchListbox->count() == 0)
        FSearchListbox->addItems(items);
    FSearchListbox->InplaceEdit = editor;
    editor->SetSearchListbox(FSearchListbox);
    // A list that is already open just shows its new contents.
    if (!editor->ListVisible())
        editor->DropDownSearch();
}
