// The column list beside the grid: a check list of the main grid's column
// names under "Show/Hide Columns", a filter box below it and a menu that
// ticks or unticks the selected or all entries. Every change of a column's
// visibility, from here, from the record view's chooser or from a host,
// goes through one rule that keeps the remembered column entries in step:
// a hidden column keeps its width for the next showing and frozen columns
// stay frozen. Main thread only.
#include "DataEditFrame.h"
#include "DataEditFramePanels.h"

#include "CCDataset.h"
#include "Localization.h"
#include "ZDPControls.h"
#include "libzdataprofiling.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>

using namespace libkorInterface;
using dataeditframe::makePanel;

namespace {

// The comparison ignores case, so "rowid" and "RowId" match as well.
bool isRowIdName(const QString &name) { return name.toUpper() == QLatin1String("ROWID"); }

} // namespace

// Creates the panel, its menu and their connections, and puts the panel into the navigation
// splitter. It must run before the other methods here, which use these widgets unchecked, and
// after the splitter and its two other panes exist. The panel starts hidden.
void TDataEditFrame::buildColumnList()
{
    PanelColumns = makePanel(nullptr);
    PanelColumns->setObjectName(QStringLiteral("PanelColumns"));
    PanelColumns->setMinimumWidth(45);
    laShowHideColumns = new QLabel(Localization::rsDEShowHideColumns, PanelColumns);
    laShowHideColumns->setContentsMargins(4, 4, 4, 4);
    PanelColumns->layout()->addWidget(laShowHideColumns);
    clColumns = new QListWidget(PanelColumns);
    clColumns->setObjectName(QStringLiteral("clColumns"));
    clColumns->setSelectionMode(QAbstractItemView::ExtendedSelection);
    clColumns->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets the frame see the keys of the list, and further down those of the filter box, before
    // the widgets handle them.
    clColumns->installEventFilter(this);
    PanelColumns->layout()->addWidget(clColumns);
    beFilter = new QLineEdit(PanelColumns);
    beFilter->setObjectName(QStringLiteral("beFilter"));
    beFilter->setPlaceholderText(Localization::rsPopupSearch);
    FFilterClearAction = beFilter->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton),
                                             QLineEdit::TrailingPosition);
    FFilterClearAction->setToolTip(Localization::rsDEColumnFilterClear);
    // Hidden while the box is empty; beFilterChange shows and hides it with the text.
    FFilterClearAction->setVisible(false);
    beFilter->installEventFilter(this);
    PanelColumns->layout()->addWidget(beFilter);
    PanelColumns->resize(150, PanelColumns->height());
    PanelColumns->hide();

    // This signal also comes when code sets a check mark, not just on a click. Code that does so
    // raises FFillingColumnList first, and columnListItemChanged then ignores the signal.
    connect(clColumns, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) { columnListItemChanged(item); });
    connect(clColumns, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { GoToColumn(item->text()); });
    // textChanged also reports changes made by code, so clearing the box by Escape or by the clear
    // action refills the list without a further call.
    connect(beFilter, &QLineEdit::textChanged, this, [this] { beFilterChange(); });
    connect(FFilterClearAction, &QAction::triggered, this, [this] {
        beFilter->clear();
        beFilter->setFocus();
    });

    PopupColumns = new QMenu(this);
    // The flag passed by the menu entries separates the highlighted entries (true) from all listed
    // ones (false).
    acSelectItems = PopupColumns->addAction(Localization::rsDESelectItem, this, [this] { SelectAllColumnList(true); });
    acUnselectItems =
        PopupColumns->addAction(Localization::rsDEUnselectItem, this, [this] { UnselectAllColumnList(true); });
    // Kept in a member because PopupColumnsPopup hides it together with the two entries above it.
    N5 = PopupColumns->addSeparator();
    acSelectAllItems = PopupColumns->addAction(Localization::rsDESelectAll, this, [this] { SelectAllColumnList(false); });
    acUnselectAllItems =
        PopupColumns->addAction(Localization::rsDEUnselectAll, this, [this] { UnselectAllColumnList(false); });
    connect(PopupColumns, &QMenu::aboutToShow, this, [this] { PopupColumnsPopup(); });
    // The position of this signal is relative to the viewport of the list, not to the list widget
    // with its frame.
    connect(clColumns, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupColumns->popup(clColumns->viewport()->mapToGlobal(at)); });

    // The list stands right of the record view's navigation grid and left
    // of the views, with its own splitter handle.
    spColumns = spNavigation;
    // Inserting at 1 moves the views to 2. With stretch 0 for the list and 1 for the views, a
    // wider window gives its extra room to the views and the list keeps its width.
    spNavigation->insertWidget(1, PanelColumns);
    spNavigation->setStretchFactor(1, 0);
    spNavigation->setStretchFactor(2, 1);
}

// --- Showing the list ----------------------------------------------------------------------

bool TDataEditFrame::ShowColumnsChecklist() const { return PanelColumns->isVisibleTo(this); }

// Shows or hides the panel. The state is taken relative to this frame, so it is also right while
// the frame itself is not on screen.
void TDataEditFrame::SetShowColumnsChecklist(bool value)
{
    if (value == ShowColumnsChecklist())
        return;
    PanelColumns->setVisible(value);
    if (value) {
        QList<int> sizes = spNavigation->sizes();
        const int index = spNavigation->indexOf(PanelColumns);
        // A panel narrower than its minimum gets a default width, taken from the last pane, which
        // does not go below 0. With a scaled width of 150, {200, 0, 600} becomes {200, 150, 450}.
        // A width the user has set is left alone.
        if (index >= 0 && index < sizes.size() && sizes[index] < 45) {
            const int width = NGrid->ScaleValue(150);
            sizes[sizes.size() - 1] = std::max(0, sizes.last() - width);
            sizes[index] = width;
            spNavigation->setSizes(sizes);
        }
        if (beFilter->isEnabled())
            beFilter->setFocus();
    }
}

// --- Filling -----------------------------------------------------------------------------------

bool TDataEditFrame::IsRowIdColumn(const TColumn *column)
{
    // The field's display label counts too, so a column is recognised when either its name or its
    // label is ROWID.
    return column && (isRowIdName(column->FieldName) || (column->Field && isRowIdName(column->Field->DisplayLabel())));
}

// Only Oracle and SQLite connections treat ROWID as a column to be left out.
bool TDataEditFrame::rowIdHiddenForConnection() const
{
    const TCCConnType type = CCConnType();
    return type == ccORA || type == ccSQLITE;
}

// Rebuilds the list in the grid's column order, with each check mark taken from the column's
// visibility. Selection and current entry are lost, since the list is cleared first.
void TDataEditFrame::fillColumnList(const QString &filter)
{
    // Unfiltered, a table's ROWID stays out as in the grid; a typed filter
    // leaves it out for every result of those systems.
    const bool hideRowId =
        rowIdHiddenForConnection() && (!filter.isEmpty() || displaysTable() || HideRowIdColumn);
    const QString needle = filter.toUpper();
    // A new item joins the list at once, so setting its flags and check mark sends itemChanged.
    // Without this flag each entry would run ShowHideColumn and save the settings while the list
    // is still being filled.
    FFillingColumnList = true;
    clColumns->setUpdatesEnabled(false);
    clColumns->clear();
    for (int i = 0; i < NGrid->ColumnCount(); ++i) {
        TColumn *column = NGrid->Column(i);
        if (hideRowId && IsRowIdColumn(column))
            continue;
        // Matches anywhere in the name and without regard to case: "id" finds "ORDER_ID".
        if (!needle.isEmpty() && !column->FieldName.toUpper().contains(needle))
            continue;
        auto *item = new QListWidgetItem(column->FieldName, clColumns);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(column->Visible ? Qt::Checked : Qt::Unchecked);
    }
    clColumns->setUpdatesEnabled(true);
    FFillingColumnList = false;
}

void TDataEditFrame::SetClColumns()
{
    // Without a dataset the list stays as it is. Otherwise all columns are listed, whatever the
    // filter box holds.
    if (!FCCDatasetForDisplay)
        return;
    fillColumnList(QString());
}

void TDataEditFrame::beFilterChange()
{
    // Brings the list in line with the filter box after each change of its text, by the cheapest
    // way that gives the right entries.
    QString text = beFilter->text();
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace())
        ++start;
    if (start > 0) {
        // Leading blanks never filter: the box loses them at once.
        text = text.mid(start);
        // Without the blocker, setting the trimmed text would call this method again from within
        // itself.
        const QSignalBlocker block(beFilter);
        beFilter->setText(text);
    }
    if (text.isEmpty()) {
        SetClColumns();
        FFilterClearAction->setVisible(false);
    } else {
        FFilterClearAction->setVisible(true);
        // When the new text contains the old one, as "nam" contains "na", each match of the new is
        // already listed, so removing entries is enough. Going back from "nam" to "na" needs a
        // full refill. So does the first character typed, because the ROWID rule differs between
        // an empty and a typed filter.
        if (!FOldFilterText.isEmpty() && text.contains(FOldFilterText)) {
            // The filter only narrowed: drop the entries that no longer match.
            const QString needle = text.toUpper();
            clColumns->setUpdatesEnabled(false);
            // Runs backwards because removing an entry shifts the ones after it. takeItem hands
            // the item over, so it must be deleted here.
            for (int i = clColumns->count() - 1; i >= 0; --i)
                if (!clColumns->item(i)->text().toUpper().contains(needle))
                    delete clColumns->takeItem(i);
            clColumns->setUpdatesEnabled(true);
        } else {
            fillColumnList(text);
        }
    }
    // Stored last, as the comparison above still needs the previous text.
    FOldFilterText = text;
}

// --- Keys of the list and the filter box ------------------------------------------------------

bool TDataEditFrame::columnFilterKeyPress(QKeyEvent *key)
{
    // Returns true for keys that are used up here; with false the filter box handles the key as
    // usual.
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The selection of the list moves while the user types.
        QKeyEvent copy(key->type(), key->key(), key->modifiers());
        // sendEvent delivers before it returns, so an event on the stack will do. The copy carries
        // no text, so columnListKeyPress would not take it for a typed character.
        QCoreApplication::sendEvent(clColumns, &copy);
        return true;
    }
    case Qt::Key_Escape:
        // Clearing sends textChanged, and beFilterChange then lists all columns again.
        beFilter->clear();
        return true;
    default: return false;
    }
}

bool TDataEditFrame::columnListKeyPress(QKeyEvent *key)
{
    // Lets the user type a filter without leaving the list; true means that the key is used up.
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (QListWidgetItem *item = clColumns->currentItem())
            GoToColumn(item->text());
        return true;
    case Qt::Key_Escape:
        beFilter->clear();
        beFilter->setFocus();
        return true;
    default: break;
    }
    const QString text = key->text();
    // Blanks are left to the list, where the space bar toggles the check mark of the current
    // entry. Control characters and combinations with Ctrl or Alt are not typed text either.
    if (text.isEmpty() || text[0].isSpace() || text[0].category() == QChar::Other_Control ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // Any other character goes on in the filter box.
    beFilter->setFocus();
    beFilter->insert(text);
    return true;
}

// --- Showing and hiding columns -------------------------------------------------------------

TColumn *TDataEditFrame::gridColumnNamed(TZelmoraGrid *grid, const QString &name) const
{
    // The name must match exactly, case included, and the first match wins. Null means no such
    // column; showHideGridColumn accepts that, so callers pass the result on unchecked.
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->Column(i)->FieldName == name)
            return grid->Column(i);
    return nullptr;
}

// Sets visibility and width together. A negative width means the column keeps the one it has.
void TDataEditFrame::placeColumn(TZelmoraGrid *grid, TColumn *column, bool visible, int width)
{
    const int gridCol = column->Index() + grid->IndicatorOffset();
    // Must be read before Visible changes. A hidden column is 0 wide in the grid, so its width
    // comes from the column itself: a column of 120 goes to 0 in the grid when hidden and returns
    // at 120.
    const int kept = width >= 0 ? width : (column->Visible ? grid->ColWidths(gridCol) : column->Width);
    column->Visible = visible;
    // The grid lays its columns out by width alone.
    grid->SetColWidths(gridCol, visible ? kept : 0);
    // Set after the grid's width, so that the column still remembers its real width while the grid
    // holds 0.
    column->Width = kept;
}

// The rule shared by all ways of showing and hiding: it updates the remembered entry first, then
// the grid. Saving the settings, rebuilding the record view and notifying are left to the callers,
// so that a change of many columns does them once.
void TDataEditFrame::showHideGridColumn(TZelmoraGrid *grid, TColPropList *colProps, TColumn *column, bool show)
{
    if (!column || !colProps)
        return;
    const int gridCol = column->Index() + grid->IndicatorOffset();
    TColProp *entry = colProps->Find(column->FieldName);
    const bool created = entry == nullptr;
    // A column without an entry gets one. The list takes ownership and returns the pointer that is
    // used from here on.
    if (created) {
        auto made = std::make_unique<TColProp>();
        made->Width = DefaultColumnWidth();
        made->ColIndex = colProps->Count();
        entry = colProps->Add(column->FieldName, std::move(made));
    }
    entry->Visible = show;
    int width = -1;
    if (!show) {
        if (created)
            entry->ColIndex = column->Index();
        // Stores the width for the next showing. When the column is already hidden the grid would
        // report 0, so its own width is used.
        entry->Width = column->Visible ? grid->ColWidths(gridCol) : column->Width;
    } else {
        // A remembered width is used as it is. Without one, the calculated width is capped at the
        // default: with a default of 100, a calculated 160 becomes 100 and 60 stays 60.
        width = created || entry->Width <= 0 ? std::min(grid->CalcColWidth(column->Index()), DefaultColumnWidth())
                                             : entry->Width;
    }
    // Changing a frozen column's visibility would shift the frozen block.
    const int frozen = grid->FixedCols();
    // The number of frozen columns is remembered before unfreezing and set again after the change;
    // columns outside the frozen block skip both steps.
    const bool refreeze = column->Index() < frozen;
    if (refreeze)
        grid->UnFreezeCol();
    placeColumn(grid, column, show, width);
    if (refreeze)
        grid->SetFixedCols(frozen);
    // The grid shows a column's title diagram where the column's title is,
    // and only while that title is in view.
    if (grid->HasHeaderInfo(ghiCustomControl))
        if (QWidget *control = HeaderDiagramControl(column->FieldName)) {
            control->setVisible(false);
            if (show)
                grid->UpdateHeaderCustomControl(column->Index());
        }
}

void TDataEditFrame::afterColumnVisibilityChange()
{
    // The record view's panel is dropped in any case, as it was built for the old set of columns,
    // but built anew only when it is showing.
    DestroyPanelFormView();
    if (PanelFormView->isVisibleTo(this))
        InitializePanelFormView(false);
    NGrid->viewport()->update();
    NGrid->TriggerUpdateStatusBar();
}

// Shows or hides one column by name and does all the follow-up work. It does not touch the check
// list; callers that did not start from a click there use setColumnListItemChecked as well.
void TDataEditFrame::ShowHideColumn(const QString &columnName, bool show)
{
    if (columnName.isEmpty())
        return;
    // The editor panel is hidden during the change and then returns to its former state, with its
    // height clamped to the new layout.
    const bool editorShown = PanelEditor->isVisibleTo(this);
    PanelEditor->setVisible(false);
    showHideGridColumn(NGrid, ObtainCurrentColProps(), gridColumnNamed(NGrid, columnName), show);
    afterColumnVisibilityChange();
    PanelEditor->setVisible(editorShown);
    ClampEditorPanelHeight();
    SaveColumnsSettings();
    NotifyColumnsCheckedChange();
}

// Ticks an entry to match a change made elsewhere. The flag keeps the tick from starting
// ShowHideColumn again. An entry that is filtered out is not found, and gets its mark from the
// grid at the next fill.
void TDataEditFrame::setColumnListItemChecked(const QString &name, bool checked)
{
    for (int i = 0; i < clColumns->count(); ++i) {
        QListWidgetItem *item = clColumns->item(i);
        if (QString::compare(item->text(), name, Qt::CaseInsensitive) == 0) {
            FFillingColumnList = true;
            item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
            FFillingColumnList = false;
            return;
        }
    }
}

void TDataEditFrame::ShowField(int columnIndex) { showFieldAt(columnIndex, true); }

void TDataEditFrame::HideField(int columnIndex) { showFieldAt(columnIndex, false); }

// Takes a grid column index counted from 0 without the indicator; an index out of range is
// ignored.
void TDataEditFrame::showFieldAt(int columnIndex, bool show)
{
    if (columnIndex < 0 || columnIndex >= NGrid->ColumnCount())
        return;
    TColumn *column = NGrid->Column(columnIndex);
    showHideGridColumn(NGrid, ObtainCurrentColProps(), column, show);
    setColumnListItemChecked(column->FieldName, show);
    SaveColumnsSettings();
    NotifyColumnsCheckedChange();
}

void TDataEditFrame::columnListItemChanged(QListWidgetItem *item)
{
    // Marks set by code are ignored, so from here on the change comes from the user.
    if (FFillingColumnList)
        return;
    ShowHideColumn(item->text(), item->checkState() == Qt::Checked);
}

void TDataEditFrame::SelectAllColumnList(bool highlightedOnly) { showListedColumns(true, highlightedOnly); }

void TDataEditFrame::UnselectAllColumnList(bool highlightedOnly) { showListedColumns(false, highlightedOnly); }

// Works on the listed entries, so with a filter typed, "all" means all matches, and the other
// columns stay as they are.
void TDataEditFrame::showListedColumns(bool show, bool highlightedOnly)
{
    TColPropList *colProps = ObtainCurrentColProps();
    // Stays raised for the whole loop. Otherwise each check mark would run ShowHideColumn, with a
    // rebuild and a save per entry; these steps follow once after the loop.
    FFillingColumnList = true;
    for (int i = 0; i < clColumns->count(); ++i) {
        QListWidgetItem *item = clColumns->item(i);
        if (highlightedOnly && !item->isSelected())
            continue;
        showHideGridColumn(NGrid, colProps, gridColumnNamed(NGrid, item->text()), show);
        item->setCheckState(show ? Qt::Checked : Qt::Unchecked);
    }
    FFillingColumnList = false;
    afterColumnVisibilityChange();
    SaveColumnsSettings();
    NotifyColumnsCheckedChange();
}

// Goes by the remembered entries and not by the check list, so a typed filter does not change the
// answer. No entries at all count as all checked.
bool TDataEditFrame::IsColumnsAllChecked() const
{
    const bool skipRowId = rowIdHiddenForConnection();
    for (int i = 0; i < FColProps.Count(); ++i) {
        if (skipRowId && isRowIdName(FColProps.Name(i)))
            continue;
        if (!FColProps.Prop(i)->Visible)
            return false;
    }
    return true;
}

void TDataEditFrame::NotifyColumnsCheckedChange()
{
    if (OnColumnsCheckedChange)
        OnColumnsCheckedChange(IsColumnsAllChecked());
    ChangeFormColor();
}

// Runs just before the menu opens. Without highlighted entries only the two commands for all
// entries remain.
void TDataEditFrame::PopupColumnsPopup()
{
    const int selected = int(clColumns->selectedItems().size());
    for (QAction *action : {acSelectItems, acUnselectItems, N5})
        action->setVisible(selected > 0);
    const QString count = QString::number(selected);
    // One highlighted entry uses the singular text; three put "3" in place of the %s.
    acSelectItems->setText(selected == 1 ? Localization::rsDESelectItem
                                         : QString(Localization::rsDESelectNItems).replace("%s", count));
    acUnselectItems->setText(selected == 1 ? Localization::rsDEUnselectItem
                                           : QString(Localization::rsDEUnselectNItems).replace("%s", count));
}

bool TDataEditFrame::DataStatControlCustomRightClickMenu(qint32 actionType, void *actionPtr)
{
    constexpr qint32 ShowColumnAction = 2;
    // The library function is called through a pointer that may be null. False tells the caller
    // that the action was not handled here.
    if (actionType != ShowColumnAction || !actionPtr || !zdataprofiling::zdp_obtainRightClickMenuItemInfo)
        return false;
    const char *identifier = nullptr;
    zdataprofiling::zdp_obtainRightClickMenuItemInfo(actionPtr, &identifier, nullptr, nullptr, nullptr, nullptr);
    // Without an identifier the name is empty, and ShowHideColumn ignores it.
    const QString name = identifier ? QString::fromUtf8(identifier) : QString();
    // The column must be shown before GoToColumn runs, because that method does not select a
    // hidden column.
    ShowHideColumn(name, true);
    setColumnListItemChecked(name, true);
    GoToColumn(name);
    return true;
}

// --- Going to a column ------------------------------------------------------------------------

void TDataEditFrame::GoToColumn(int columnIndex) { GoToColumn(NGrid, columnIndex); }

void TDataEditFrame::GoToColumn(const QString &columnName) { GoToColumn(NGrid, columnName); }

// Clears the selection and makes the column current. An index out of range leaves even the
// selection untouched.
void TDataEditFrame::GoToColumn(TZelmoraGrid *grid, int columnIndex)
{
    if (columnIndex < 0 || columnIndex >= grid->ColumnCount())
        return;
    grid->ClearSelection();
    const int gridCol = columnIndex + grid->IndicatorOffset();
    // A hidden column cannot be selected, and is not scrolled to.
    if (grid->Column(columnIndex)->Visible) {
        grid->SetCol(gridCol);
        // Scrolls only if the grid accepted the new current column.
        if (grid->Col() == gridCol)
            grid->ScrollToColumn(columnIndex);
    }
    // Focus is handed on for a hidden column too, although nothing was selected.
    TryFocusOnMain();
}

void TDataEditFrame::GoToColumn(TZelmoraGrid *grid, const QString &columnName)
{
    // An unknown name does nothing, so the selection and the focus stay where they were.
    if (TColumn *column = gridColumnNamed(grid, columnName))
        GoToColumn(grid, column->Index());
}
