// Whether the in-place editor may show and edit the current cell, the
// scrolling and focus rules that tie posting of cached updates to the
// scroll-bar thumb, the title and indicator menus, and the hints of titles
// and cells.
#include "ZelmoraGrid.h"

#include "UIRoutines.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

using namespace libkorInterface;

// MongoDB values the grid never edits as text.
bool TZelmoraGrid::isBlockedValueType(TCMDatasetValueType type)
{
    switch (type) {
    case DatasetValueTypeBinary: case DatasetValueTypeFunction: case DatasetValueTypeMD5:
    case DatasetValueTypeUser: case DatasetValueTypeUndefined: case DatasetValueTypeMaxKey:
    case DatasetValueTypeMinKey:
        return true;
    default:
        return false;
    }
}

bool TZelmoraGrid::CanEditShow()
{
    TColumn *column = Column(Col() - IndicatorOffset());
    if (!column)
        return TCustomDBGrid::CanEditShow();
    TField *field = column->Field;
    if (OnCanEditShow) {
        if (!OnCanEditShow(this, field))
            return false;
    } else if (TCCDataset *dataset = ccDataset(); dataset && dataset->ConnType() == ccMONGODB) {
        const TCMDatasetValueType type =
            field ? dataset->GetCellValueType(field->FieldNo, dataset->RecNo()) : TCMDatasetValueType(0);
        if (isBlockedValueType(type))
            return false;
    } else if ((dynamic_cast<TBlobField *>(field) && !dynamic_cast<TWideMemoField *>(field)) ||
               dynamic_cast<TBooleanField *>(field)) {
        return false;
    }
    return TCustomDBGrid::CanEditShow() && CanEditModify();
}

bool TZelmoraGrid::CanEditModify()
{
    TDataSet *dataset = DataSet();
    if (!dataset || !DataLink()->Active())
        return false;
    TCCDataset *cc = ccDataset();
    if (!cc)
        return true;
    if (cc->ReadOnly())
        return false;
    if (!EnableAddRow && cc->RecordCount() <= 0)
        return false;
    // A new row is not in the result set yet; every other cell asks the set.
    if (dataset->State() == dsInsert)
        return true;
    TColumn *column = Column(Col() - IndicatorOffset());
    return column && column->Field && cc->GetCellIsEditable(column->Field->FieldNo, cc->RecNo());
}

// ---------------------------------------------------------------------------
// Scrolling and focus with cached updates
// ---------------------------------------------------------------------------

void TZelmoraGrid::onVerticalAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: VScrollMessage(scLineUp); break;
    case QAbstractSlider::SliderSingleStepAdd: VScrollMessage(scLineDown); break;
    case QAbstractSlider::SliderPageStepSub: VScrollMessage(scPageUp); break;
    case QAbstractSlider::SliderPageStepAdd: VScrollMessage(scPageDown); break;
    case QAbstractSlider::SliderToMinimum: VScrollMessage(scTop); break;
    case QAbstractSlider::SliderToMaximum: VScrollMessage(scBottom); break;
    case QAbstractSlider::SliderMove:
        // Only a dragged thumb holds posting back; the release comes as
        // sliderReleased. A wheel over the bar moves it like a line step.
        if (verticalScrollBar()->isSliderDown())
            VScrollMessage(scThumbTrack);
        else
            TCustomDBGrid::onVerticalAction(action);
        break;
    default: TCustomDBGrid::onVerticalAction(action); break;
    }
}

void TZelmoraGrid::VScrollMessage(TGridScrollCode code)
{
    auto relay = [this, code] {
        switch (code) {
        case scLineUp: TCustomDBGrid::onVerticalAction(QAbstractSlider::SliderSingleStepSub); break;
        case scLineDown: TCustomDBGrid::onVerticalAction(QAbstractSlider::SliderSingleStepAdd); break;
        case scPageUp: TCustomDBGrid::onVerticalAction(QAbstractSlider::SliderPageStepSub); break;
        case scPageDown: TCustomDBGrid::onVerticalAction(QAbstractSlider::SliderPageStepAdd); break;
        case scTop: TCustomDBGrid::onVerticalAction(QAbstractSlider::SliderToMinimum); break;
        case scBottom: TCustomDBGrid::onVerticalAction(QAbstractSlider::SliderToMaximum); break;
        case scThumbTrack:
        case scThumbPosition: TCustomDBGrid::onVerticalAction(QAbstractSlider::SliderMove); break;
        }
    };
    TCCDataset *dataset = ccDataset();
    if (!dataset) {
        relay();
        return;
    }
    if (dataset->PostAllThreadActive)
        return;
    dataset->BeforePostAll();
    HideEditor();
    // The thumb drag holds back posting until the thumb is let go.
    if (!FVScrolling && code == scThumbTrack)
        dataset->SetDisablePostAll(true);
    else if (FVScrolling && code == scThumbPosition)
        dataset->SetDisablePostAll(false);
    FVScrolling = code == scThumbTrack;
    relay();
    if (code == scThumbTrack)
        return;
    if (dataset->PostAllThreadActive) {
        CUDisableUI();
    } else if (code == scThumbPosition && dataset->GetCachedUpdateContentChanged() && !dataset->DisablePostAll() &&
               !dataset->IsRecordEdited(dataset->RecNo()) && dataset->ObtainStackedDatasetIsRoot()) {
        dataset->PostAll();
    }
}

void TZelmoraGrid::focusOutEvent(QFocusEvent *event)
{
    TCustomDBGrid::focusOutEvent(event);
    if (!GridFocused() && AllowMouseDrag && FMouseDragging)
        ResetMouseDrag();
    // Focus lost in the middle of a thumb drag: the held-back post runs now.
    TCCDataset *dataset = ccDataset();
    if (FVScrolling && dataset && !dataset->PostAllThreadActive && dataset->GetCachedUpdateContentChanged() &&
        dataset->IsRecordEdited(dataset->RecNo())) {
        FVScrolling = false;
        dataset->SetDisablePostAll(false);
        if (!dataset->DisablePostAll() && dataset->ObtainStackedDatasetIsRoot()) {
            CUDisableUI();
            dataset->PostAll();
        }
    }
    if (RowHighlight || ShowSelectionIndicator)
        viewport()->update();
}

// ---------------------------------------------------------------------------
// Menus and hints
// ---------------------------------------------------------------------------

void TZelmoraGrid::contextMenuEvent(QContextMenuEvent *event)
{
    ShowContextMenuAt(viewport()->mapFrom(this, event->pos()));
    event->accept();
}

bool TZelmoraGrid::ShowContextMenuAt(const QPoint &viewportPoint)
{
    const QPoint cell = MouseCoord(viewportPoint);
    const int c = cell.x(), r = cell.y();
    PopupFreezedCol = c > 0 && c - 1 < FixedCols() ? c : -1;
    QWidget *menu = nullptr;
    if (HeaderPopupMenu && c >= IndicatorOffset() && r >= 0 && r < TitleOffset())
        menu = HeaderPopupMenu;
    else if (IndicatorPopupMenu && c >= 0 && c < IndicatorOffset() && r >= TitleOffset())
        menu = IndicatorPopupMenu;
    if (!menu)
        return false;
    const QPoint global = viewport()->mapToGlobal(viewportPoint);
    if (auto *popup = qobject_cast<QMenu *>(menu)) {
        popup->popup(global);
    } else {
        menu->move(global);
        menu->show();
    }
    return true;
}

void TZelmoraGrid::PopupMenuAtCursor(QMenu *cellMenu)
{
    const QPoint global = QCursor::pos();
    if (!ShowContextMenuAt(viewport()->mapFromGlobal(global)) && cellMenu)
        cellMenu->popup(global);
}

bool TZelmoraGrid::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return TCustomDBGrid::viewportEvent(event);
    // The grid's own tooltip never shows: only what the host's events give.
    auto *help = static_cast<QHelpEvent *>(event);
    QPoint cell = MouseCoord(help->pos());
    if (cell.y() >= 0 && cell.y() < TitleOffset() && help->pos().y() > TitleTextAreaHeight())
        cell = QPoint(-1, -1);
    QString hint;
    bool given = false;
    TColumn *column = cell.x() > 0 ? Column(cell.x() - IndicatorOffset()) : nullptr;
    if (column && cell.y() == 0 && TitleOffset() > 0 && OnObtainCustomTitleHints)
        given = OnObtainCustomTitleHints(column, hint);
    else if (column && cell.y() >= TitleOffset() && OnObtainCustomCellHints)
        given = OnObtainCustomCellHints(column, RecNoOfBufferRow(cell.y() - TitleOffset()) - 1, hint);
    if (given && !hint.isEmpty())
        QToolTip::showText(help->globalPos(), hint, viewport(), QRect(help->pos(), QSize(1, 1)));
    else
        QToolTip::hideText();
    return true;
}

// ---------------------------------------------------------------------------
// The in-place editor
// ---------------------------------------------------------------------------

TInplaceEdit *TZelmoraGrid::CreateEditor()
{
    auto *editor = new TZelmoraInplaceEdit(this);
    editor->OnKillFocus = [this](TZelmoraInplaceEdit *sender) { InplaceEditKillFocus(sender); };
    editor->SetSearchListbox(FSearchListbox);
    // The cell's text reaches its field only when the cell is left; what the
    // user types shows as an edit from the first key on, and each change is
    // reported, so that the host's panes can follow it.
    connect(editor, &QLineEdit::textEdited, this, [this, editor] {
        ShowEditedColourInEditor(editor);
        NotifyEditingChanged();
    });
    return editor;
}

void TZelmoraGrid::EditorPlaced()
{
    auto *editor = qobject_cast<TZelmoraInplaceEdit *>(InplaceEditor());
    if (!editor)
        return;
    editor->UseHighlight = RowHighlight || ShowSelectionIndicator;
    editor->TopPadding = std::max(0, RowTopPadding - ScaleValue(2));
    // MongoDB dates, documents and arrays open through the cell's button;
    // a document's picture shows whether it is expanded.
    editor->CustomEllipsisImage = QImage();
    editor->ButtonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    TCCDataset *dataset = ccDataset();
    TColumn *column = Column(Col() - IndicatorOffset());
    editor->Ellipsis = column && ColumnButtonStyle(column) == cbsEllipsis;
    if (dataset && dataset->ConnType() == ccMONGODB && column && column->Field) {
        const int fieldNo = column->Field->FieldNo;
        switch (dataset->GetCellValueType(fieldNo, dataset->RecNo())) {
        case DatasetValueTypeDateTime:
            if (!dataset->ReadOnly() && dataset->GetCellIsEditable(fieldNo, dataset->RecNo()))
                editor->Ellipsis = true;
            break;
        case DatasetValueTypeDocument:
            editor->ButtonWidth = ScaleValue(20);
            editor->CustomEllipsisImage = GetCachedIconImage(dataset->GetDocumentFieldIsExpanded(fieldNo - 1) ? 3 : 2);
            editor->Ellipsis = true;
            break;
        case DatasetValueTypeArray:
            editor->ButtonWidth = ScaleValue(20);
            editor->CustomEllipsisImage = GetCachedIconImage(2);
            editor->Ellipsis = true;
            break;
        default: break;
        }
    }
    editor->RefreshContents();
    if (DataSet())
        editor->SetColor(ToQColor(
            GetCellBackgroundColor(DataSet()->RecNo(), column && column->Field ? column->Field->FieldNo : -1)));
}

void TZelmoraGrid::InplaceEditKillFocus(QObject *editor)
{
    if (InplaceEditExit)
        InplaceEditExit(editor);
    if (RowHighlight)
        viewport()->update();
}

void TZelmoraGrid::SetEditText(int col, int row, const QString &value)
{
    TCustomDBGrid::SetEditText(col, row, value);
    NotifyEditingChanged();
    auto *editor = qobject_cast<TZelmoraInplaceEdit *>(InplaceEditor());
    if (!editor || !DataSet())
        return;
    ShowEditedColourInEditor(editor);
    if (ShowSelectionIndicator)
        InvalidateCell(col, 0);
}

// An edited cell of a result set shows the colour of edited cells.
void TZelmoraGrid::ShowEditedColourInEditor(TZelmoraInplaceEdit *editor)
{
    if (DataSet() && ccDataset() && editor->isModified())
        editor->SetColor(ToQColor(BlendColors(Color1, EditColor, 0.4)));
}

// Tab moves between the cells of a row unless the host wants it to leave
// the grid, or the grid selects whole rows.
bool TZelmoraGrid::WantsTabKey() const
{
    return TabStopInCell && !(Options() & dgRowSelect) && TCustomDBGrid::WantsTabKey();
}

void TZelmoraGrid::NotifyEditingChanged()
{
    TDataSet *dataset = DataSet();
    if (!dataset || !dataset->Active())
        return;
    TCCDataset *cc = ccDataset();
    if (cc && cc->ReadOnly())
        return;
    // Typed text may already sit in the cells' cached changes, written there
    // while the user paused; the Esc that ends the edit takes it back out.
    if (cc && FEscapeDown && !EditorMode())
        RestoreSelectedCellsForCUMultiEdit();
    if (OnEditingChanged)
        OnEditingChanged(this);
    if (cc)
        viewport()->update();
}

void TZelmoraGrid::EditorEscaped()
{
    FEscapeDown = true;
    NotifyEditingChanged();
    FEscapeDown = false;
}
