// The grid's selection summary for its owner's status bar, zooming in fixed
// steps, and the protocol with which the owner saves cached updates on a
// background thread while its controls are disabled.
#include "ZelmoraGrid.h"

#include "Localization.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Fills the %s places of a status text in order.
QString statusText(const QString &format, std::initializer_list<qint64> numbers)
{
    // The order of the numbers must match the order of the places in the text: the callers below
    // pass rows before columns.
    QStringList values;
    for (qint64 number : numbers)
        values.append(QString::number(number));
    return FormatUIText(format, values);
}

} // namespace

// ---------------------------------------------------------------------------
// Status bar
// ---------------------------------------------------------------------------

void TZelmoraGrid::TriggerUpdateStatusBar()
{
    // Selected columns are reported first, then rows, then the rectangle of cells; the first kind
    // found ends the method.
    if (!DataSet() || !UpdateStatusBar)
        return;
    if (!FSelectedCols.isEmpty()) {
        // Hidden columns can be part of the selection but aren't counted. If none is visible, no
        // text is sent at all.
        const auto n = std::count_if(FSelectedCols.begin(), FSelectedCols.end(),
                                     [](const TColumn *column) { return column->Visible; });
        if (n > 0)
            UpdateStatusBar(statusText(n == 1 ? Localization::rsGridColumnSelected : Localization::rsGridColumnsSelected, {n}));
        return;
    }
    if (const int r = SelectedRows().Count(); r > 0) {
        UpdateStatusBar(statusText(r == 1 ? Localization::rsGridRowSelected : Localization::rsGridRowsSelected, {r}));
        return;
    }
    const auto &rect = SelectedCellsCoordinate;
    if (rect[0] == -1) {
        // An empty text is sent on purpose, to remove the message of an earlier selection.
        UpdateStatusBar(QString());
        return;
    }
    QString message;
    // A rectangle of one cell is just the cursor's place, so its message stays empty.
    if (!(rect[0] == rect[2] && rect[1] == rect[3])) {
        // Both ends count, and the direction doesn't matter: records 5 to 9, or 9 to 5, give 5
        // rows.
        const qint64 rows = std::abs(rect[3] - rect[1]) + 1;
        const int offset = IndicatorOffset();
        qint64 columns = 0;
        // The coordinates include the indicator column, while Column() doesn't: with an offset of
        // 1, grid columns 2 to 4 become 1 to 3.
        for (int i = std::min(rect[0], rect[2]) - offset; i <= std::max(rect[0], rect[2]) - offset; ++i) {
            const TColumn *column = Column(i);
            if (column && column->Visible)
                ++columns;
        }
        if (columns > 0) {
            // Both counts are at least 1 here. One row with one column is still possible, when a
            // rectangle over two columns has one of them hidden.
            const QString &format = rows >= 2 && columns >= 2 ? Localization::rsGridRowsAndColumnsSelected
                                    : rows == 1 && columns > 1 ? Localization::rsGridRowAndColumnsSelected
                                    : rows > 1                 ? Localization::rsGridRowsAndColumnSelected
                                                               : Localization::rsGridRowAndColumnSelected;
            message = statusText(format, {rows, columns});
        }
    }
    UpdateStatusBar(message);
}

void TZelmoraGrid::ClearSelection()
{
    // A single selected row is the current row's mark and stays.
    if (SelectedRows().Count() > 1)
        SelectedRows().Clear();
    // Both containers must be emptied together: the status text reads this one, while the painting
    // reads the indexes.
    FSelectedCols.clear();
    FSelectedColIndexes.clear();
    SelectedCellsCoordinate = {-1, -1, -1, -1};
    viewport()->update();
    // Called last, so that the text describes the cleared state. A single row that was kept is
    // still reported.
    TriggerUpdateStatusBar();
}

// ---------------------------------------------------------------------------
// Zoom
// ---------------------------------------------------------------------------

void TZelmoraGrid::SetZoomRatio(double aRatio)
{
    if (!EnableZoom)
        return;
    const double oldRatio = ZoomRatio > 0 ? ZoomRatio : 1.0;
    ZoomRatio = aRatio;
    if (aRatio != oldRatio && aRatio > 0) {
        QWidget *host = parentWidget() && parentWidget()->isVisible() ? parentWidget() : nullptr;
        // Holds back painting while fonts, row height and widths change one by one, so no
        // half-zoomed state is shown. It must be switched on again below.
        if (host)
            host->setUpdatesEnabled(false);
        // The sizes are computed from the unzoomed font, not the current one, so rounding can't
        // add up over many steps.
        const QFont base = FDefaultFont;
        QFont zoomed = font();
        QFont title = TitleFont();
        // Qt gives a pixel size of -1 for a font that was set in points; such a font is scaled by
        // its point size.
        if (base.pixelSize() > 0) {
            zoomed.setPixelSize(int(std::ceil(base.pixelSize() * aRatio)));
            title.setPixelSize(int(std::ceil(base.pixelSize() * aRatio)));
        } else {
            zoomed.setPointSizeF(std::ceil(base.pointSizeF() * aRatio));
            title.setPointSizeF(std::ceil(base.pointSizeF() * aRatio));
        }
        setFont(zoomed);
        SetTitleFont(title);
        // No unzoomed height is stored, so the old ratio is divided out first. The floor undoes
        // the earlier ceil: 21 at 1.5 becomes 32, and 32 / 1.5 goes back to 21.
        SetRowHeight(int(std::ceil(std::floor(RowHeight() / oldRatio) * aRatio)));
        for (int col = 0; col < ColCount(); ++col) {
            const int width = ColWidths(col);
            // Hidden columns have width 0 and stay hidden, and the indicator columns keep their
            // width.
            if (width > 0 && col >= IndicatorOffset())
                SetColWidths(col, int(std::ceil(std::floor(width / oldRatio) * aRatio)));
        }
        if (host) {
            host->setUpdatesEnabled(true);
            host->update();
        }
        viewport()->update();
    }
    // Also called when the ratio didn't change, for example on a further step past the last one.
    if (OnZoomRatioChange)
        OnZoomRatioChange(this);
}

void TZelmoraGrid::SetZoomRatio(bool aNextZoomStep)
{
    const auto exact = std::find(ZoomSteps.begin(), ZoomSteps.end(), ZoomRatio);
    int index = 0;
    if (exact != ZoomSteps.end()) {
        index = int(exact - ZoomSteps.begin()) + (aNextZoomStep ? 1 : -1);
    } else {
        // Between two steps: the first step above, or the last below.
        const auto above = std::upper_bound(ZoomSteps.begin(), ZoomSteps.end(), ZoomRatio);
        // With steps 1.0 and 1.25 and a ratio of 1.1, the step above has index 1: zooming in takes
        // 1.25, zooming out the one before it, 1.0. This requires ZoomSteps to be sorted in
        // ascending order.
        index = aNextZoomStep ? int(above - ZoomSteps.begin()) : int(above - ZoomSteps.begin()) - 1;
    }
    // Keeps the index on the first or last step at either end; the list must not be empty.
    index = std::clamp(index, 0, int(ZoomSteps.size()) - 1);
    SetZoomRatio(ZoomSteps[std::size_t(index)]);
}

// ---------------------------------------------------------------------------
// Saving cached updates
// ---------------------------------------------------------------------------

void TZelmoraGrid::SetCUForceClose(bool value)
{
    // Setting it also requests the close. Resetting it leaves CUClosing alone, so a close that was
    // already requested still takes place.
    CUForceClose = value;
    if (value)
        CUClosing = true;
}

void TZelmoraGrid::CUDisableUI()
{
    if (CUUIDisabled || !CUDisableUIEvent)
        return;
    // Set before the event, so a nested call returns at once and the controls are disabled only
    // once per save.
    CUUIDisabled = true;
    SetEditorMode(false);
    CUDisableUIEvent(this);
}

void TZelmoraGrid::CUEnableUI()
{
    if (!CUUIDisabled)
        return;
    CUUIDisabled = false;
    if (CUEnableUIEvent)
        CUEnableUIEvent(this);
}

bool TZelmoraGrid::DisableUIBeforeCUDatasetThreadStart()
{
    // True means that there are changes to save and that CUDisableUI was called. The caller must
    // then start PostAll, since the controls are enabled again in DatasetPostAllDoneHandler.
    TCCDataset *dataset = ccDataset();
    if (!dataset || !dataset->Active() || dataset->ReadOnly() || dataset->PostAllThreadActive ||
        dataset->DisablePostAll())
        return false;
    if (!dataset->GetCachedUpdateContentChanged())
        return false;
    CUDisableUI();
    return true;
}

// Tells one handler, the event before the ref, how a save ended. usedDataset is false when there
// was nothing to start and PostAll didn't run.
void TZelmoraGrid::CUAfterDatasetDone(bool success, bool usedDataset)
{
    // Handlers put the previous handler back while they run; the copy keeps
    // the running one (and what it captured) alive until it returns.
    if (CUAfterDatasetDoneEvent) {
        const TCUAfterDatasetDoneEvent running = CUAfterDatasetDoneEvent;
        running(success, usedDataset);
    } else if (CUAfterDatasetDoneRef) {
        const TCUAfterDatasetDoneRef running = CUAfterDatasetDoneRef;
        running(success, usedDataset);
    }
}

bool TZelmoraGrid::CUSaveDataset(bool closeAfterFinish)
{
    TCCDataset *dataset = ccDataset();
    if (!dataset)
        return false;
    dataset->BeforePostAll();
    // Has to be set before PostAll, because the done handler reads it to decide on closing.
    CUClosing = closeAfterFinish;
    if (DisableUIBeforeCUDatasetThreadStart()) {
        dataset->PostAll();
        return true;
    }
    // Nothing to save counts as success, and the handler runs before this method returns. The
    // result false only says that no save was started.
    CUAfterDatasetDone(true, false);
    return false;
}

bool TZelmoraGrid::CUDeleteRecordsInDataset(bool closeAfterFinish)
{
    TCCDataset *dataset = ccDataset();
    if (!dataset || !dataset->ObtainStackedDatasetIsRoot())
        return false;
    dataset->BeforePostAll();
    if (DisableUIBeforeCUDatasetThreadStart()) {
        // Unlike in CUSaveDataset, the wish to close is stored only if a save really starts.
        CUClosing = closeAfterFinish;
        dataset->PostAll();
        return true;
    }
    CUAfterDatasetDone(true, false);
    return false;
}

void TZelmoraGrid::DatasetPostAllDoneHandler(bool success)
{
    // The controls come back first, so the handlers that follow can work with them; closing comes
    // last.
    CUEnableUI();
    CUAfterDatasetDone(success, true);
    if (CUClosing && CUCloseEvent) {
        // Cleared before the event, so a nested call can't ask for the close a second time.
        CUClosing = false;
        // After a failed save the event gets false, unless CUForceClose is set; then it gets true
        // all the same.
        CUCloseEvent(success || CUForceClose);
    }
}
