// The data editor's column widths and settings, kept per table.
#include "DataEditFrame.h"
#include "DataEditFramePanels.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMTable.h"
#include "CONotificationCenter.h"
#include "Localization.h"
#include "StringListTarget.h"
#include "TovelField.h"
#include "ZelmoraRoutines_Strings.h"
#include "EEMemo.h"
#include "MessageDialogs.h"
#include "DataEditOptions.h"
#include "DataViewPictures.h"
#include "ZelmoraThreadCenter.h"
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <QHash>
#include <vector>

using namespace libkorInterface;

// --- Column settings --------------------------------------------------------------

int TDataEditFrame::DefaultColumnWidth() const { return NGrid->ScaleValue(150); }

// The cast also yields null for a null CMBase, so a frame without a model counts as showing no
// table.
bool TDataEditFrame::displaysTable() const { return dynamic_cast<TCMTable *>(CMBase) != nullptr; }

// Merges the grid's present state into the list and leaves entries for fields the grid does not
// show untouched. Without a dataset the list stays as it was.
void TDataEditFrame::SaveColProps(TZelmoraGrid *grid, TColPropList *colProps)
{
    if (!FCCDatasetForDisplay || !colProps)
        return;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        TColumn *column = grid->Column(i);
        // Entries are found by field name, so a column without one has nothing to be stored under.
        if (column->FieldName.isEmpty())
            continue;
        TColProp *prop = colProps->Find(column->FieldName);
        if (!prop) {
            auto created = std::make_unique<TColProp>();
            created->Width = DefaultColumnWidth();
            prop = colProps->Add(column->FieldName, std::move(created));
        }
        // The position counts hidden columns too and leaves out the indicator column, whereas
        // ColWidths needs the indicator offset added.
        prop->ColIndex = i;
        // A hidden column has no useful width of its own, so the entry keeps the last width seen
        // while it was shown, or the default if it is new.
        if (column->Visible)
            prop->Width = grid->ColWidths(i + grid->IndicatorOffset());
        prop->Visible = column->Visible;
    }
}

// Works in two passes: the first sets visibility and width and ties each entry to its live field,
// the second moves columns by those ties. The list itself changes as well, since restoring the
// order can add, drop and renumber entries.
void TDataEditFrame::RestoreColProps(TZelmoraGrid *grid, TColPropList *colProps, bool restoreWidth,
                                     bool restoreIndex)
{
    if (!FCCDatasetForDisplay || !colProps || !grid->isEnabled())
        return;
    // A table's columns keep the visibility the user gave them, also when
    // the host shows its rows without the table's model.
    const bool tableRows = displaysTable() || HideRowIdColumn;
    const bool rowIdRule = tableRows && (CCConnType() == ccORA || CCConnType() == ccSQLITE);
    grid->BeginUpdate();
    // The moves below are one change of order, which the other grid
    // follows once at the end.
    ++FColumnOrderLock;
    const auto unlock = qScopeGuard([this] { --FColumnOrderLock; });
    // Field pointers from an earlier run may belong to other fields. Entries that match no column
    // below stay null, and the move loop skips them.
    for (int i = 0; i < colProps->Count(); ++i)
        colProps->Prop(i)->Field = nullptr;
    const int offset = grid->IndicatorOffset();
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        TColumn *column = grid->Column(i);
        if (!column->Field)
            continue;
        // A table's row identifier is no data of it, whatever was saved.
        const bool rowId = rowIdRule && IsRowIdColumn(column);
        int width = 0;
        if (TColProp *prop = colProps->Find(column->FieldName)) {
            width = prop->Width;
            // For rows that are not a table's, the saved visibility is ignored and the column
            // stays as the grid has it, while width and order still apply.
            if (tableRows || rowId)
                column->Visible = prop->Visible && !rowId;
            prop->Field = column->Field;
        } else {
            // A column without an entry fits its content up to the default: with a default of 150,
            // content needing 400 gets 150 and content needing 80 gets 80.
            if (restoreWidth)
                width = std::min(grid->CalcColWidth(i), DefaultColumnWidth());
            column->Visible = !rowId;
        }
        // A hidden column takes no room; it keeps the width for when it is
        // shown again. A saved width below 0 is none.
        if (restoreWidth)
            placeColumn(grid, column, column->Visible, std::max(0, width));
    }
    if (restoreIndex) {
        // The entries must stand in position order for the merge and the moves below, so sorting
        // is switched off here and back on at the end.
        colProps->SetSorted(false);
        bool anyIndex = false;
        for (int i = 0; i < colProps->Count(); ++i)
            anyIndex = anyIndex || colProps->Prop(i)->ColIndex != -1;
        // Settings in which each index is -1 carry no order, so there is nothing to sort or merge
        // and the loop below skips each entry.
        if (anyIndex) {
            colProps->SortByColIndex();
            // A differing count means the columns have changed since the save. Visible columns
            // without an entry are added, entries without a column are dropped, and the rest is
            // renumbered.
            if (colProps->Count() > 0 && colProps->Count() != grid->ColumnCount()) {
                for (int i = 0; i < grid->ColumnCount(); ++i) {
                    TColumn *column = grid->Column(i);
                    if (!column->Field || !column->Visible || colProps->Find(column->FieldName))
                        continue;
                    int position = 1;
                    if (i > 0) {
                        TColProp *before = colProps->Find(grid->Column(i - 1)->FieldName);
                        if (!before)
                            continue;
                        // A new column goes right behind its left neighbour. With a at 0 and b at
                        // 1 saved and the grid showing a, x, b, x is inserted at 1 and the
                        // renumbering below moves b to 2.
                        position = before->ColIndex + 1;
                    }
                    auto created = std::make_unique<TColProp>();
                    created->ColIndex = position;
                    created->Width = grid->ColWidths(i + offset);
                    created->Field = column->Field;
                    colProps->Insert(position, column->FieldName, std::move(created));
                }
                // Runs backwards so that a deletion does not shift the entries still to be
                // checked.
                for (int i = colProps->Count() - 1; i >= 0; --i) {
                    bool known = false;
                    for (int c = 0; c < grid->ColumnCount() && !known; ++c)
                        known = QString::compare(grid->Column(c)->FieldName, colProps->Name(i), Qt::CaseInsensitive) == 0;
                    if (!known)
                        colProps->Delete(i);
                }
                // Closes gaps and resolves equal positions. If b is gone from a 0, b 1, c 2, c
                // must become 1, because 2 would be out of range in a grid of two columns and c
                // would be skipped.
                for (int i = 0; i < colProps->Count(); ++i)
                    colProps->Prop(i)->ColIndex = i;
            }
        }
        // Entries come in ascending position, so each move fills the next place from the left and
        // later moves do not disturb it. For a saved order b, a, c and a grid a, b, c, moving b to
        // 0 already puts a at 1.
        for (int i = 0; i < colProps->Count(); ++i) {
            TColProp *prop = colProps->Prop(i);
            if (prop->ColIndex < 0 || prop->ColIndex >= grid->ColumnCount() || !prop->Field)
                continue;
            for (int c = 0; c < grid->ColumnCount(); ++c)
                if (grid->Column(c)->Field == prop->Field) {
                    grid->MoveColumn(c, prop->ColIndex);
                    break;
                }
        }
        colProps->SetSorted(true);
    }
    // NGrid leads even when the other grid is being restored, so the form view's grid takes its
    // order from here and not from its own list.
    followColumnOrder(NGrid, NavigationGrid);
    grid->EndUpdate();
    grid->viewport()->update();
}

void TDataEditFrame::SaveCurrentColProps()
{
    switch (ViewMode()) {
    case vmGrid: SaveColProps(NGrid, ObtainCurrentColProps()); break;
    case vmForm: SaveColProps(NavigationGrid, &FColPropsFormView); break;
    default: break;
    }
}

void TDataEditFrame::RestoreCurrentColProps()
{
    switch (ViewMode()) {
    case vmGrid: RestoreColProps(NGrid, ObtainCurrentColProps(), true, true); break;
    // No index restore here: the order comes from NGrid, and positions in this list must not
    // compete with it.
    case vmForm: RestoreColProps(NavigationGrid, &FColPropsFormView, true, false); break;
    default: break;
    }
}

void TDataEditFrame::SetDefaultColWidth()
{
    for (int i = 0; i < NGrid->ColumnCount(); ++i)
        NGrid->SetColWidths(i + NGrid->IndicatorOffset(), std::min(NGrid->CalcColWidth(i), DefaultColumnWidth()));
}

// Picks the columns a width command acts on, in this order: cell block, selected columns, current
// column, or all columns when whole rows are selected. Results are column indexes without the
// indicator and may be out of range, so callers check them.
QList<int> TDataEditFrame::SelectedTargetColumns() const
{
    QList<int> targets;
    const auto &block = NGrid->SelectedCellsCoordinate;
    if (block[0] != -1) {
        // Elements 0 and 2 bound the block in grid coordinates. With an indicator offset of 1, a
        // block from 2 to 4 gives columns 1, 2 and 3.
        for (int c = block[0]; c <= block[2]; ++c)
            targets.append(c - NGrid->IndicatorOffset());
    } else if (!NGrid->SelectedCols().isEmpty()) {
        for (TColumn *column : NGrid->SelectedCols())
            targets.append(column->Index());
    } else if (NGrid->SelectedRows().Count() == 0) {
        targets.append(NGrid->Col() - NGrid->IndicatorOffset());
    } else {
        for (int i = 0; i < NGrid->ColumnCount(); ++i)
            targets.append(i);
    }
    return targets;
}

void TDataEditFrame::SizeColumnToFit()
{
    const QList<int> targets = SelectedTargetColumns();
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (*it < 0 || *it >= NGrid->ColumnCount() || !NGrid->Column(*it)->Visible)
            continue;
        const int width = NGrid->CalcColWidth(*it);
        if (width > 0)
            NGrid->SetColWidths(*it + NGrid->IndicatorOffset(), width);
    }
}

void TDataEditFrame::SetColumnWidth()
{
    const int offset = NGrid->IndicatorOffset();
    // Both values are grid coordinates that include the indicator, so the range check on the next
    // line adds the offset. This column only supplies the width offered in the prompt.
    const int column = NGrid->PopupFreezedCol > 0 ? NGrid->PopupFreezedCol : NGrid->Col();
    QString value = QString::number(column >= 0 && column < NGrid->ColumnCount() + offset ? NGrid->ColWidths(column) : 0);
    if (InputText(Localization::rsDESetColumnWidth, Localization::rsDEEnterColumnWidth, value) != 1)
        return;
    bool ok = false;
    const int width = value.trimmed().toInt(&ok);
    // Text that is not a number, zero and negative values leave the widths as they are.
    if (!ok || width <= 0)
        return;
    const QList<int> targets = SelectedTargetColumns();
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (*it >= 0 && *it < NGrid->ColumnCount())
            NGrid->SetColWidths(*it + offset, width);
}

void TDataEditFrame::SizeAllColumnsToFit(bool shrinkColumnsWidth)
{
    for (int i = NGrid->ColumnCount() - 1; i >= 0; --i) {
        if (!NGrid->Column(i)->Visible)
            continue;
        const int width = NGrid->CalcColWidth(i);
        const int col = i + NGrid->IndicatorOffset();
        // Without shrinking, columns only grow: content needing 80 leaves a width of 120 alone,
        // content needing 200 widens it to 200.
        if (width > 0 && (shrinkColumnsWidth || width >= NGrid->ColWidths(col)))
            NGrid->SetColWidths(col, width);
    }
    // The titles' diagrams span their titles: they follow the new widths.
    NGrid->UpdateHeaderCustomControls();
}

void TDataEditFrame::NavigationColumnsSizeToFill()
{
    if (!FCCDatasetForDisplay)
        return;
    // The entries must name the columns where they stand now.
    SaveColProps(NavigationGrid, &FColPropsFormView);
    int available = NavigationGrid->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, NavigationGrid) -
                    NavigationGrid->ScaleValue(10);
    QList<TColProp *> shown;
    for (int i = 0; i < FColPropsFormView.Count(); ++i) {
        TColProp *prop = FColPropsFormView.Prop(i);
        if (!prop->Visible || prop->ColIndex < 0 || prop->ColIndex >= NavigationGrid->ColumnCount())
            continue;
        // Measuring the content again replaces the width just saved, which may already hold spare
        // room from an earlier call. Otherwise the columns would grow with each call.
        prop->Width = NavigationGrid->CalcColWidth(prop->ColIndex);
        available -= prop->Width;
        shown << prop;
    }
    // The spare room goes to the shown columns in equal parts; what does
    // not divide evenly stays empty.
    if (available > 0 && !shown.isEmpty())
        for (TColProp *prop : std::as_const(shown))
            prop->Width += available / int(shown.size());
    // The widths are worked out in the list and reach the grid only through the restore. In other
    // view modes they just stay in the list.
    if (ViewMode() == vmForm)
        RestoreCurrentColProps();
}

void TDataEditFrame::FreezeSelectedColumn() { NGrid->FreezeSelectedCol(); }

// --- One field order for both grids ------------------------------------------------------

void TDataEditFrame::followColumnMoves()
{
    NGrid->OnColumnMoved = [this](int, int) { gridColumnMoved(NGrid); };
    NavigationGrid->OnColumnMoved = [this](int, int) { gridColumnMoved(NavigationGrid); };
}

void TDataEditFrame::gridColumnMoved(TZelmoraGrid *grid)
{
    // Moves made by the code itself happen under the lock and must not set off another round of
    // following. It is a counter because a restore holds it while followColumnOrder takes it
    // again.
    if (FColumnOrderLock > 0)
        return;
    followColumnOrder(grid, grid == NGrid ? NavigationGrid : NGrid);
    if (FFormViewInitialized) {
        // The form's panel was built for the old order, so it is torn down even when hidden, but
        // rebuilt at once only when it is visible.
        DestroyPanelFormView();
        if (PanelFormView->isVisibleTo(this))
            InitializePanelFormView(false);
    }
    if (grid == NavigationGrid)
        NotifyColumnsCheckedChange();
}

void TDataEditFrame::followColumnOrder(TZelmoraGrid *leader, TZelmoraGrid *follower)
{
    // Matching by field name makes sense only while both grids show the same dataset.
    if (!leader->DataSet() || follower->DataSet() != leader->DataSet())
        return;
    ++FColumnOrderLock;
    const auto unlock = qScopeGuard([this] { --FColumnOrderLock; });
    // Follower columns before this position are already placed. With leader a, b, c and follower
    // c, a, b, a moves from 1 to 0, then b from 2 to 1, and c is in place. Names the follower
    // lacks do not advance it, and columns only the follower has end up last.
    int at = 0;
    for (int i = 0; i < leader->ColumnCount(); ++i) {
        const QString &name = leader->Column(i)->FieldName;
        for (int c = at; c < follower->ColumnCount(); ++c) {
            if (follower->Column(c)->FieldName != name)
                continue;
            if (c != at)
                follower->MoveColumn(c, at);
            ++at;
            break;
        }
    }
    follower->viewport()->update();
}

// Returns each field index of the dataset once: first in NGrid's column order, hidden columns
// included, then the fields without a column in dataset order. Fields id, name, price with grid
// columns price, id give 2, 0, 1.
QList<int> TDataEditFrame::FieldIndexesInColumnOrder() const
{
    QList<int> order;
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset)
        return order;
    QHash<const TField *, int> indexes;
    for (int i = 0; i < dataset->FieldCount(); ++i)
        indexes.insert(dataset->Fields(i), i);
    std::vector<bool> taken(std::size_t(dataset->FieldCount()), false);
    for (int c = 0; c < NGrid->ColumnCount(); ++c) {
        // A column not bound to a field of this dataset gives -1 and is passed over. The taken
        // flags keep a field shown by two columns from being listed twice.
        const int index = indexes.value(NGrid->Column(c)->Field, -1);
        if (index >= 0 && !taken[std::size_t(index)]) {
            taken[std::size_t(index)] = true;
            order << index;
        }
    }
    for (int i = 0; i < dataset->FieldCount(); ++i)
        if (!taken[std::size_t(i)])
            order << i;
    return order;
}

void TDataEditFrame::UnFreezeColumns() { NGrid->UnFreezeCol(); }
