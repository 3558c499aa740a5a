// The viewer's right-click commands. A host keeps its own menus and, each
// time one opens, empties it and asks the frame to fill it: the cell, the
// column-header and the row-indicator menus, the short column-width menu,
// the copy commands and the zoom submenu. Which items appear, in which
// order and when they are enabled is decided here; the commands themselves
// live with the clipboard, the cell commands and the column settings.
// Main thread only.
#include "DataEditFrame.h"

#include "CCZelmora.h"
#include "CMBase.h"
#include "DatasetTreeView.h"
#include "Localization.h"
#include "MessageDialog.h"
#include "MessageDialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>

using namespace libkorInterface;

namespace {

// The dataset's own connection type decides; the frame's type is the fallback while no dataset is
// shown, so a menu can be built with a null dataset.
bool isMongo(TCCDataset *dataset, libkorInterface::TCCConnType frameType)
{
    return (dataset ? dataset->ConnType() : frameType) == ccMONGODB;
}

// An index below zero or past the last action appends, so callers can pass the menu's size to mean
// the end. With three actions, index 1 inserts before the second one and index 3 appends.
void insertAt(QMenu *menu, int index, QAction *action)
{
    const QList<QAction *> actions = menu->actions();
    if (index < 0 || index >= actions.size())
        menu->addAction(action);
    else
        menu->insertAction(actions.at(index), action);
}

// One row of the value type submenu. The caption is a pointer to a Localization string, read when
// the item is built, so that string has to outlive the table.
struct ValueTypeItem {
    const QString *caption;
    TCMDatasetValueType type;
};

} // namespace

// --- Items ----------------------------------------------------------------------------

QAction *TDataEditFrame::CreateMenuItem(QObject *parent, const QString &caption)
{
    // A separator keeps no text: some styles would draw it beside the line.
    const bool separator = caption == QLatin1String("-");
    // The item belongs to parent but sits in no menu yet; the caller still has to add or insert
    // it.
    auto *item = new QAction(separator ? QString() : caption, parent);
    item->setSeparator(separator);
    return item;
}

// Ties a menu item to its command by number: the command goes into FPopupMenuActionList and the
// item's "tag" property holds its index there. The item lives as long as its parent, the command
// until the list is cleared.
QAction *TDataEditFrame::CreateActionMenuItem(QObject *parent, const QString &caption, TPopupMenuAction action)
{
    QAction *item = CreateMenuItem(parent, caption);
    FPopupMenuActionList.push_back(std::move(action));
    // The tag is taken after the push, so size minus one is the slot just filled: the third
    // command registered gets tag 2.
    item->setProperty("tag", int(FPopupMenuActionList.size()) - 1);
    // Passing this as the context object makes Qt drop the connection when the frame is destroyed,
    // so an item in a menu the host still holds cannot call into a dead frame.
    connect(item, &QAction::triggered, this, [this, item] { PopupMenuActionClick(item); });
    return item;
}

void TDataEditFrame::PopupMenuActionClick(QObject *sender)
{
    // A null sender becomes -1 and is turned away by the same range check as a tag beyond the end
    // of the list.
    const int tag = sender ? sender->property("tag").toInt() : -1;
    // An item of a menu built before the list was emptied has no action any more.
    if (tag < 0 || tag >= int(FPopupMenuActionList.size())) {
        qWarning("TDataEditFrame::PopupMenuActionClick: the item's action is gone (tag %d)", tag);
        return;
    }
    // Runs a copy, not the list's own element: a command that leads to a menu being filled again
    // clears or grows FPopupMenuActionList, which would destroy the function while it is still
    // running.
    const TPopupMenuAction action = FPopupMenuActionList[std::size_t(tag)];
    action(sender);
}

// Hides the disabled items and the separators this leaves with nothing above them, in one pass
// from the top. Call it once all items are added and enabled or disabled. For a disabled A, a
// separator, an enabled B, a separator and C, both A and the first separator go, while the second
// stays because B was counted.
void TDataEditFrame::hideDisabledItems(QMenu *menu)
{
    int visibleSinceSeparator = 0;
    for (QAction *item : menu->actions()) {
        if (item->isSeparator()) {
            // Catches a separator at the top of the menu as well as one whose whole group above
            // was hidden.
            if (visibleSinceSeparator == 0)
                item->setVisible(false);
            visibleSinceSeparator = 0;
            continue;
        }
        if (!item->isEnabled())
            item->setVisible(false);
        // Visibility is read after the hiding step, so an item hidden just now does not keep the
        // next separator alive.
        if (item->isVisible())
            ++visibleSinceSeparator;
    }
}

// --- Gates ------------------------------------------------------------------------------

TField *TDataEditFrame::gridSelectedField() const
{
    // Col() counts the indicator columns too, while Column() does not, hence the subtraction: with
    // an offset of 1, Col() 3 is Column(2). The result is null when there is no column there, so
    // callers must test it.
    TColumn *column = NGrid->Column(NGrid->Col() - NGrid->IndicatorOffset());
    return column ? column->Field : nullptr;
}

// Asks the tree view one of its own permission questions, passed in as a member pointer. The order
// of the tests matters: FTreeViewFrame has to be known to exist before can is called on it.
bool TDataEditFrame::treeNodesCan(bool mongo, bool (TDatasetTreeViewFrame::*can)() const) const
{
    return mongo && ViewMode() == vmTree && FTreeViewFrame && (FTreeViewFrame->*can)();
}

// One condition for the Delete Value item of both the cell menu and the indicator menu, so the two
// cannot disagree. The grid needs a writable field; the tree leaves the answer to its selected
// nodes; other views refuse.
bool TDataEditFrame::deleteValueRule(bool mongo) const
{
    TField *field = gridSelectedField();
    return CanEditDisplayedDataset() && ((ViewMode() == vmGrid && field && !field->ReadOnly) ||
                                         treeNodesCan(mongo, &TDatasetTreeViewFrame::CanDeleteSelectedNodes));
}

// The gate behind the editing commands here: the dataset must be open, writable and not posting,
// whether the post is flagged on the dataset or on the frame. A true result also proves that
// FCCDatasetForDisplay is not null, and callers such as NGridKeyDown dereference it on that
// strength alone.
bool TDataEditFrame::CanEditDisplayedDataset() const
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    return dataset && dataset->Active() && !dataset->PostAllThreadActive && !dataset->ReadOnly() && !FPostRunning;
}

// The form view needs no field test here, unlike the grid, and view modes without a case of their
// own refuse the paste.
bool TDataEditFrame::CanPaste() const
{
    if (!CanEditDisplayedDataset())
        return false;
    switch (ViewMode()) {
    case vmGrid: {
        TField *field = gridSelectedField();
        return field && !field->ReadOnly;
    }
    case vmForm:
        return true;
    case vmTree:
        return treeNodesCan(isMongo(FCCDatasetForDisplay, CCConnType()), &TDatasetTreeViewFrame::CanUpdateSelectedNodes);
    default:
        return false;
    }
}

// Finds the one value type shared by the selected cells, or nothing when they differ or no column
// qualifies. The selection is read by precedence: selected rows, then selected columns, then a
// cell range, then the current cell. All positions are gathered as zero-based indexes, as the core
// call is given them.
std::optional<TCMDatasetValueType> TDataEditFrame::selectionValueType()
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (ViewMode() != vmGrid || !dataset || !dataset->Active())
        return std::nullopt;
    QList<qint32> columns, rows;
    const int offset = NGrid->IndicatorOffset();
    // FieldNo counts from one, so field 1 becomes index 0. Hidden columns and columns without a
    // field are skipped, and a field shown by two columns is taken once.
    auto addColumn = [&columns](TColumn *column) {
        if (column && column->Visible && column->Field && !columns.contains(column->Field->FieldNo - 1))
            columns << column->Field->FieldNo - 1;
    };
    if (NGrid->SelectedRows().Count() > 0) {
        for (int i = 0; i < NGrid->ColumnCount(); ++i)
            addColumn(NGrid->Column(i));
        // Only the rows are wanted from CopyTargets, because the columns were gathered just above;
        // the first list is thrown away.
        QList<qint32> unused;
        CopyTargets(unused, rows);
    } else if (!NGrid->SelectedCols().isEmpty()) {
        for (TColumn *column : NGrid->SelectedCols())
            addColumn(column);
        // A column selection covers each record, so the check below may run over records times
        // columns before it finds a difference.
        for (int r = 0; r < dataset->RecordCount(); ++r)
            rows << r;
    } else if (NGrid->SelectedCellsCoordinate[0] != -1) {
        // The four numbers are left, top, right and bottom, both ends included; columns count the
        // indicator and rows start at one. With an offset of 1, {2, 1, 3, 4} covers Column(1) and
        // Column(2) and rows 0 to 3.
        const TSelectedCellsCoordinate &c = NGrid->SelectedCellsCoordinate;
        for (int g = c[0]; g <= c[2]; ++g)
            addColumn(NGrid->Column(g - offset));
        for (int r = c[1]; r <= c[3]; ++r)
            rows << r - 1;
    } else {
        if (TField *field = gridSelectedField())
            columns << field->FieldNo - 1;
        if (dataset->RecNo() > 0)
            rows << dataset->RecNo() - 1;
    }
    if (columns.isEmpty())
        return std::nullopt;
    // With no row to look at, for instance when RecNo() is 0, row 0 stands in so that the loop
    // below still runs and sets a candidate.
    if (rows.isEmpty())
        rows << 0;
    std::optional<TCMDatasetValueType> candidate;
    for (qint32 column : columns) {
        for (qint32 row : rows) {
            const TCMDatasetValueType type = CoreFacade->obtainValueTypeAtIndex(dataset->CCHandle(), column, row);
            // The first cell sets the candidate and the first one that differs ends the scan: for
            // string, string, Int32 the third cell returns nothing.
            if (!candidate)
                candidate = type;
            else if (*candidate != type)
                return std::nullopt;
        }
    }
    return candidate;
}

// --- Grid keys ---------------------------------------------------------------------------

bool TDataEditFrame::NGridKeyDown(QKeyEvent *event)
{
    // A result of true means the key was used up here, false that it is left to others. Without a
    // dataset no key is taken.
    if (!NGrid->DataSet())
        return false;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    const bool editing = NGrid->EditorMode();
    switch (event->key()) {
    case Qt::Key_Insert:
        if (ctrl || !CanEditDisplayedDataset())
            return false;
        // The old selection is dropped before the new record is appended, so rows or cells
        // selected earlier do not stay marked beside it.
        NGrid->ClearSelection();
        FCCDatasetForDisplay->Append();
        NGrid->TriggerUpdateStatusBar();
        return true;
    case Qt::Key_Delete:
        // The widest selection wins: selected rows, or Ctrl held, delete records; a cell range
        // comes next; the single current cell is last. That last step is skipped while a cell is
        // being edited, so that Delete stays with the editor's text.
        if (NGrid->SelectedRows().Count() > 0 || ctrl) {
            DeleteRecords();
            return true;
        }
        if (NGrid->SelectedCellsCoordinate[0] != -1) {
            DeleteCells();
            return true;
        }
        if (!editing) {
            DeleteData();
            return true;
        }
        return false;
    case Qt::Key_A:
        // Alt is ruled out for each Ctrl shortcut because Windows reports AltGr as Ctrl+Alt, and
        // on some keyboard layouts AltGr with a letter types a character.
        if (!ctrl || alt)
            return false;
        if (editing && NGrid->InplaceEditor())
            NGrid->InplaceEditor()->selectAll();
        else
            NGrid->SelectAll();
        return true;
    case Qt::Key_C:
        // While a cell is being edited, Ctrl+C and Ctrl+V are left alone so that they act on the
        // editor's text and not on the grid's selection. Ctrl+G has no such test.
        if (!ctrl || alt || editing)
            return false;
        Copy();
        return true;
    case Qt::Key_G:
        if (!ctrl || alt)
            return false;
        GoToRecord();
        return true;
    case Qt::Key_V:
        if (!ctrl || alt || editing)
            return false;
        Paste();
        return true;
    default:
        return false;
    }
}

// --- Cell menu ----------------------------------------------------------------------------

void TDataEditFrame::addCellValueActions(QMenu *menu, TCMDatasetValueType valueType)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    const TViewMode mode = ViewMode();
    const bool mongo = isMongo(dataset, CCConnType());
    TField *field = gridSelectedField();
    const bool fieldWritable = field && !field->ReadOnly;
    const bool editable = CanEditDisplayedDataset();
    const bool treeCanUpdate = treeNodesCan(mongo, &TDatasetTreeViewFrame::CanUpdateSelectedNodes);
    // setRule and typeRule differ in one point: the form view may set a value to empty or null but
    // not change its type.
    const bool setRule = editable && ((mode == vmGrid && fieldWritable) || mode == vmForm || treeCanUpdate);
    const bool typeRule = editable && ((mode == vmGrid && fieldWritable) || treeCanUpdate);
    const bool deleteValueRule = this->deleteValueRule(mongo);
    const bool valueModes = mode == vmGrid || mode == vmForm || mode == vmTree;

    // Discard of the selected cells' edits.
    if (editable && dataset->GetCachedUpdateContentChanged() &&
        ((mode == vmGrid && fieldWritable && NGrid->IsSelectedCellsChanged()) || mode == vmForm)) {
        menu->addAction(CreateActionMenuItem(menu, Localization::rsDEDiscardChanges, [this](QObject *) {
            NGrid->RestoreSelectedCellsForCUMultiEdit();
            ShowHidePostAllPanel(false);
        }));
        menu->addAction(CreateMenuItem(menu, QStringLiteral("-")));
    }
    // For ccORA the item is left out altogether, not merely disabled, so it is missing even when
    // hideIfDisabled is false.
    if (CCConnType() != ccORA && valueModes)
        addMenuAction(menu, Localization::rsDESetToEmptyString, setRule, [this](QObject *) { SetEmptyString(); });
    if (valueModes)
        addMenuAction(menu, Localization::rsDESetToNull, setRule, [this](QObject *) { SetNull(); });
    addUuidActions(menu, dataset, mode, mongo, field, setRule);

    if (mongo && (mode == vmGrid || mode == vmTree)) {
        addValueTypeMenu(menu, valueType, typeRule);
        addMenuAction(menu, Localization::rsDEDeleteValue, deleteValueRule, [this](QObject *) { DeleteData(); });
    }
    // This item stays enabled for read-only data too, since it opens an editor and does not itself
    // change a value.
    addMenuAction(menu, Localization::rsDEEditInCellEditor, true, [this](QObject *) {
        // A host that keeps its own value pane shows it; without one the
        // viewer opens its own.
        if (OnAssistantEditorShow)
            OnAssistantEditorShow(true, 255);
        else if (!PanelEditor->isVisibleTo(this))
            ShowEditorPanel();
        // Focus moves last, once the host's pane or the viewer's own has been asked to show.
        FocusActiveEditor();
    });
}

QAction *TDataEditFrame::addMenuAction(QMenu *menu, const QString &caption, bool enabled, TPopupMenuAction action)
{
    QAction *item = CreateActionMenuItem(menu, caption, std::move(action));
    item->setEnabled(enabled);
    menu->addAction(item);
    return item;
}

// UUID: one item where the cells hold UUIDs, a submenu of formats
// where they hold text.
void TDataEditFrame::addUuidActions(QMenu *menu, TCCDataset *dataset, TViewMode mode, bool mongo, TField *field,
                                    bool setRule)
{
    // The branches below only pick a kind and the item is built once at the end. Whatever matches
    // no branch, such as a MongoDB connection in form view, keeps NoUuid and adds nothing.
    enum { NoUuid, UuidItem, UuidMenu } uuid = NoUuid;
    if (mongo) {
        if (mode == vmGrid && dataset) {
            // Cells of no common type take no UUID.
            const std::optional<TCMDatasetValueType> t = selectionValueType();
            // An empty optional compares unequal to each of these types, so a mixed selection
            // falls through to NoUuid without a test of its own.
            uuid = t == DatasetValueTypeUUID                                            ? UuidItem
                   : (t == DatasetValueTypeDefault || t == DatasetValueTypeString) ? UuidMenu
                                                                                     : NoUuid;
        } else if (mode == vmTree) {
            // Nodes of no common type take no UUID: only text ones get the formats.
            const TCMDatasetValueType t = FTreeViewFrame->SelectedNodesValueType();
            uuid = t == DatasetValueTypeUUID ? UuidItem : t == DatasetValueTypeString ? UuidMenu : NoUuid;
        }
    } else if ((mode == vmGrid || mode == vmForm) && dataset && field) {
        // Outside MongoDB the column's type decides, not the cell's, so one lookup is enough
        // however many cells are selected.
        const TCMDatasetFieldType t = CoreFacade->obtainFieldTypeAtIndex(dataset->CCHandle(), field->FieldNo - 1);
        uuid = t == DatasetFieldTypeGUID                                               ? UuidItem
               : (t == DatasetFieldTypeString || t == DatasetFieldTypeStringBlob) ? UuidMenu
                                                                                    : NoUuid;
    }
    if (uuid == UuidItem) {
        addMenuAction(menu, Localization::rsDEGenerateUUID, setRule, [this](QObject *) { SetGUID(); });
    } else if (uuid == UuidMenu) {
        QMenu *sub = new QMenu(Localization::rsDEGenerateUUID, menu);
        struct Form {
            const QString *caption;
            bool hyphen, upper;
        } const forms[] = {{&Localization::rsDEUUIDDefault, true, false},
                           {&Localization::rsDEUUIDHyphensUpperCase, true, true},
                           {&Localization::rsDEUUIDNoHyphensLowerCase, false, false},
                           {&Localization::rsDEUUIDNoHyphensUpperCase, false, true}};
        // Each command keeps its own copy of f, because the forms table is gone by the time an
        // item is clicked. A plain SetGUID() serves the single item; here the hyphen and case
        // flags go along.
        for (const Form &f : forms)
            sub->addAction(CreateActionMenuItem(sub, *f.caption, [this, f](QObject *) { SetGUID(f.hyphen, f.upper); }));
        // Disabling the submenu's own action blocks the whole submenu, so the entries inside need
        // no state of their own. It also lets hideDisabledItems, which looks only at the top
        // level, hide it.
        sub->menuAction()->setEnabled(setRule);
        menu->addMenu(sub);
    }
}

// The value types a document's cell can be changed to, the current one checked.
void TDataEditFrame::addValueTypeMenu(QMenu *menu, TCMDatasetValueType valueType, bool typeRule)
{
    QMenu *sub = new QMenu(Localization::rsDEValueType, menu);
    const ValueTypeItem first[] = {
        {&Localization::rsDEValueTypeArray, DatasetValueTypeArray},
        {&Localization::rsDEValueTypeBinary, DatasetValueTypeBinary},
        {&Localization::rsDEValueTypeBoolean, DatasetValueTypeBool},
        {&Localization::rsDEValueTypeDateTime, DatasetValueTypeDateTime},
        {&Localization::rsDEValueTypeDocument, DatasetValueTypeDocument},
        {&Localization::rsDEValueTypeDouble, DatasetValueTypeDouble},
        {&Localization::rsDEValueTypeInt32, DatasetValueTypeInt32},
        {&Localization::rsDEValueTypeInt64, DatasetValueTypeInt64},
        {&Localization::rsDEValueTypeObjectID, DatasetValueTypeOID},
        {&Localization::rsDEValueTypeString, DatasetValueTypeString}};
    const ValueTypeItem second[] = {
        {&Localization::rsDEValueTypeCode, DatasetValueTypeCode},
        {&Localization::rsDEValueTypeCodeWithScope, DatasetValueTypeCodeWScope},
        {&Localization::rsDEValueTypeDecimal128, DatasetValueTypeDecimal128},
        {&Localization::rsDEValueTypeFunction, DatasetValueTypeFunction},
        {&Localization::rsDEValueTypeMaxKey, DatasetValueTypeMaxKey},
        {&Localization::rsDEValueTypeMD5, DatasetValueTypeMD5},
        {&Localization::rsDEValueTypeMinKey, DatasetValueTypeMinKey},
        {&Localization::rsDEValueTypeRegularExpression, DatasetValueTypeRegex},
        {&Localization::rsDEValueTypeUser, DatasetValueTypeUser},
        {&Localization::rsDEValueTypeUUID, DatasetValueTypeUUID}};
    // The type is copied into the command since v refers to a local table. The other captures by
    // reference are used only while this function runs.
    auto addType = [&](const ValueTypeItem &v) {
        QAction *item = CreateActionMenuItem(sub, *v.caption, [this, t = v.type](QObject *) { ChangeCellType(t); });
        item->setCheckable(true);
        // With several grid cells selected, valueType is still DatasetValueTypeDefault, which
        // neither table contains, so no entry is checked.
        item->setChecked(valueType == v.type);
        sub->addAction(item);
    };
    for (const ValueTypeItem &v : first)
        addType(v);
    sub->addSeparator();
    for (const ValueTypeItem &v : second)
        addType(v);
    sub->menuAction()->setEnabled(typeRule);
    menu->addMenu(sub);
}

// Adds the commands that work on whole records or documents. The cell menu passes true and gets
// the delete item from here; the indicator menu passes false and adds its own, whose caption
// carries the number of rows. With false and a connection other than MongoDB nothing is added.
void TDataEditFrame::addDocumentActions(QMenu *menu, bool cellMenu)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    const TViewMode mode = ViewMode();
    const bool hasRecords = dataset && dataset->Active() && dataset->RecordCount() > 0;
    const bool editable = CanEditDisplayedDataset();
    const bool recordRule = editable && hasRecords;
    auto add = [&](const QString &caption, bool enabled, TPopupMenuAction action) {
        QAction *item = CreateActionMenuItem(menu, caption, std::move(action));
        item->setEnabled(enabled);
        menu->addAction(item);
    };
    if (isMongo(dataset, CCConnType())) {
        // Inside an opened array the rows are elements, not documents, and the captions follow
        // that. No dataset counts as the root.
        const bool root = !dataset || dataset->ObtainStackedDatasetIsRoot();
        add(Localization::rsDECollapseAllEmbeddedDocuments, hasRecords, [this](QObject *) {
            CollapseAllDocumentFields();
        });
        menu->addAction(CreateMenuItem(menu, QStringLiteral("-")));
        // Adding and editing are offered in the grid and JSON views only; the other views get just
        // the collapse item and, in the cell menu, the delete item.
        if (mode == vmGrid || mode == vmJson) {
            add((root ? Localization::rsDEAddDocument : Localization::rsDEAddElement) + QStringLiteral("..."),
                editable, [this](QObject *) { InsertDocument(); });
            add((root ? Localization::rsDEEditDocument : Localization::rsDEEditElement) + QStringLiteral("..."),
                recordRule, [this](QObject *) { EditDocument(); });
        }
        if (cellMenu)
            add(root ? Localization::rsDEDeleteDocument : Localization::rsDEDeleteElement, recordRule,
                [this](QObject *) { DeleteRecords(); });
        return;
    }
    if (cellMenu) {
        // Always offered; a dataset that takes no new row says why.
        add(Localization::rsDEAddRecordItem, true, [this](QObject *) {
            // The dataset is read again at the click, because the one shown may have changed or
            // gone since the menu was filled.
            TCCDataset *shown = FCCDatasetForDisplay;
            if (!shown)
                return;
            // The dataset would refuse in silence.
            if (shown->ReadOnly() || shown->DisableAppend) {
                ShowMessageWithIcon(Localization::rsDENoRecordCanBeAdded, int(zplatform::MessageType::Information));
                return;
            }
            // Append may throw, and Qt does not support exceptions leaving a slot, so the error is
            // handed to the frame's handler here.
            try {
                shown->Append();
            } catch (const std::exception &error) {
                DatasetErrorHandler(shown, error);
            }
        });
        add(Localization::rsDEDeleteRecordItem, recordRule, [this](QObject *) { DeleteRecords(); });
    }
}

void TDataEditFrame::ObtainCellActions(QMenu *menu, bool hideIfDisabled)
{
    // The list must be emptied before the first item is made, because tags are indexes into it.
    // Items from an earlier filling lose their commands at this point.
    FPopupMenuActionList.clear();
    TCCDataset *dataset = FCCDatasetForDisplay;
    const TViewMode mode = ViewMode();
    const bool mongo = isMongo(dataset, CCConnType());
    // True when there is no row, column or range selection and the current column has a field. A
    // first coordinate of -1 means that no range is selected.
    const bool oneCell = NGrid->SelectedRows().Count() == 0 && NGrid->SelectedCols().isEmpty() &&
                         NGrid->SelectedCellsCoordinate[0] == -1 && gridSelectedField();
    TCMDatasetValueType valueType = DatasetValueTypeDefault;
    if (mode == vmTree)
        valueType = FTreeViewFrame->SelectedNodesValueType();
    else if (mode == vmGrid && oneCell && dataset && dataset->Active() && dataset->RecNo() > 0)
        valueType = CoreFacade->obtainValueTypeAtIndex(dataset->CCHandle(), gridSelectedField()->FieldNo - 1,
                                                       dataset->RecNo() - 1);

    addCellValueActions(menu, valueType);
    if (!menu->actions().isEmpty())
        menu->addAction(CreateMenuItem(menu, QStringLiteral("-")));

    if (mongo && mode == vmGrid && (valueType == DatasetValueTypeDocument || valueType == DatasetValueTypeArray)) {
        // The field needs no check: in the grid, valueType leaves its default only when oneCell
        // held, and oneCell includes a non-null field.
        const int column = gridSelectedField()->FieldNo - 1;
        if (valueType == DatasetValueTypeDocument) {
            // Both stay offered; expanding an expanded column or collapsing a
            // collapsed one leaves the grid as it is.
            const auto expanded = [this, column] {
                return FCCDatasetForDisplay && FCCDatasetForDisplay->GetDocumentFieldIsExpanded(column);
            };
            menu->addAction(CreateActionMenuItem(menu, Localization::rsDEExpand, [this, expanded](QObject *) {
                if (!expanded())
                    ExpandDocumentField();
            }));
            menu->addAction(CreateActionMenuItem(menu, Localization::rsDECollapse, [this, expanded](QObject *) {
                if (expanded())
                    CollapseDocumentField();
            }));
        } else {
            // An array opens as a dataset of its own instead of unfolding in place, so it gets no
            // Collapse item.
            menu->addAction(CreateActionMenuItem(menu, Localization::rsDEExpand,
                                                 [this](QObject *) { ExpandArrayCellAsArrayDataset(); }));
        }
    }
    addDocumentActions(menu, true);
    menu->addAction(CreateMenuItem(menu, QStringLiteral("-")));
    AddCopyPasteActions(menu);
    // Saving works on one value, so the grid must have a single current cell and the tree a
    // selected data node; otherwise the item is left out.
    if ((mode == vmGrid && oneCell) || mode == vmForm || (mode == vmTree && FTreeViewFrame->SelectedDataNode()))
        menu->addAction(CreateActionMenuItem(menu, Localization::rsDESaveDataAs + QStringLiteral("..."),
                                             [this](QObject *) { btImageSaveClick(); }));
    // Hiding comes last because it has to see the complete menu to judge its separators.
    if (hideIfDisabled)
        hideDisabledItems(menu);
}

// --- Header, width, indicator -------------------------------------------------------------

void TDataEditFrame::ObtainColumnActions(QMenu *menu, bool hideIfDisabled)
{
    AddCopyPasteActions(menu);
    menu->addAction(CreateMenuItem(menu, QStringLiteral("-")));
    // Freeze and Unfreeze are left out when they do not apply, not disabled, so hideIfDisabled
    // makes no difference to them.
    if (NGrid->PopupFreezedCol <= 0)
        menu->addAction(CreateActionMenuItem(menu, Localization::rsDEFreezeColumn,
                                             [this](QObject *) { FreezeSelectedColumn(); }));
    if (NGrid->FixedCols() > 0)
        menu->addAction(CreateActionMenuItem(menu, Localization::rsDEUnfreezeAllColumns,
                                             [this](QObject *) { UnFreezeColumns(); }));
    menu->addAction(CreateMenuItem(menu, QStringLiteral("-")));
    // Passes false so that hiding is done once, by this method, over the complete menu.
    ObtainColumnWidthActions(menu, false);
    if (hideIfDisabled)
        hideDisabledItems(menu);
}

void TDataEditFrame::ObtainColumnWidthActions(QMenu *menu, bool hideIfDisabled)
{
    menu->addAction(CreateActionMenuItem(menu, Localization::rsDESetColumnWidth + QStringLiteral("..."),
                                         [this](QObject *) { SetColumnWidth(); }));
    menu->addAction(
        CreateActionMenuItem(menu, Localization::rsDESizeColumnToFit, [this](QObject *) { SizeColumnToFit(); }));
    menu->addAction(CreateActionMenuItem(menu, Localization::rsDESizeAllColumnsToFit,
                                         [this](QObject *) { SizeAllColumnsToFit(true); }));
    if (hideIfDisabled)
        hideDisabledItems(menu);
}

void TDataEditFrame::ObtainIndicatorActions(QMenu *menu, bool hideIfDisabled)
{
    FPopupMenuActionList.clear();
    TCCDataset *dataset = FCCDatasetForDisplay;
    const TViewMode mode = ViewMode();
    const bool mongo = isMongo(dataset, CCConnType());
    const bool editable = CanEditDisplayedDataset();
    const bool hasRecords = dataset && dataset->Active() && dataset->RecordCount() > 0;
    if (mongo && (mode == vmGrid || mode == vmTree)) {
        QAction *item = CreateActionMenuItem(menu, Localization::rsDEDeleteValue, [this](QObject *) { DeleteData(); });
        item->setEnabled(deleteValueRule(mongo));
        menu->addAction(item);
    }
    // In the JSON view no Delete Value item is added, so an emptied menu is still empty here and
    // must not start with a separator.
    if (mongo && !menu->actions().isEmpty())
        menu->addAction(CreateMenuItem(menu, QStringLiteral("-")));
    addDocumentActions(menu, false);

    // The caption depends on the number of selected rows: none or one gives the singular text, and
    // the plural is used from two on.
    const int n = NGrid->SelectedRows().Count();
    QString caption;
    if (!mongo) {
        caption = n > 1 ? Localization::rsDEDeleteNRecords : Localization::rsDEDeleteARecord;
    } else if (FCCDatasets.size() > 1) {
        caption = n > 1 ? Localization::rsDEDeleteNElements : Localization::rsDEDeleteAnElement;
    } else if (deletesByMetaField()) {
        caption = Localization::rsDelete;
    } else {
        caption = n > 1 ? Localization::rsDEDeleteNDocuments : Localization::rsDEDeleteADocument;
    }
    // Only the plural captions carry the placeholder: with three rows selected, "%d" becomes "3".
    if (n > 1)
        caption.replace(QStringLiteral("%d"), QString::number(n));
    QAction *del = CreateActionMenuItem(menu, caption, [this](QObject *) { DeleteRecords(); });
    del->setEnabled(editable && hasRecords);
    menu->addAction(del);
    menu->addAction(CreateMenuItem(menu, QStringLiteral("-")));
    AddCopyPasteActions(menu);
    if (hideIfDisabled)
        hideDisabledItems(menu);
}

// --- Copy and zoom --------------------------------------------------------------------------

void TDataEditFrame::ObtainCopyActions(QMenu *menu, int insertIndex, bool hideIfDisabled)
{
    // A negative index is turned into the menu's size here because InsertCopyActions adds 0, 1 and
    // 2 to it: -1 used directly would append the first item and then insert the second at the top.
    InsertCopyActions(menu, insertIndex < 0 ? int(menu->actions().size()) : insertIndex);
    if (hideIfDisabled)
        hideDisabledItems(menu);
}

void TDataEditFrame::ObtainGridZoomActions(QMenu *menu, int insertIndex)
{
    if (ViewMode() != vmGrid)
        return;
    QMenu *sub = new QMenu(Localization::rsDEZoom, menu);
    // A QActionGroup is exclusive by default, so choosing a step unchecks the previous one. As a
    // child of the submenu it is deleted with it.
    auto *group = new QActionGroup(sub);
    for (double step : TZelmoraGrid::ZoomSteps) {
        // Steps are factors, so 1.5 reads "150%".
        QAction *item = CreateActionMenuItem(sub, QString::asprintf("%.0f%%", step * 100), [this, step](QObject *) {
            if (step > 0)
                NGrid->SetZoomRatio(step);
        });
        item->setCheckable(true);
        // This is an exact comparison of doubles: a zoom ratio that is not one of the steps leaves
        // all entries unchecked.
        item->setChecked(NGrid->ZoomRatio == step);
        group->addAction(item);
        sub->addAction(item);
    }
    insertAt(menu, insertIndex, sub->menuAction());
}

void TDataEditFrame::AddCopyPasteActions(QMenu *menu)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    // Appending at the end leaves "Copy As" as the menu's last action, which the next step relies
    // on to fetch the submenu. A change to the item order in InsertCopyActions must be matched
    // here.
    InsertCopyActions(menu, int(menu->actions().size()));
    // The statement copies go first in "Copy As".
    QMenu *copyAs = menu->actions().last()->menu();
    const bool hasRecords = dataset && dataset->Active() && dataset->RecordCount() > 0;
    copyAs->menuAction()->setEnabled(hasRecords);
    // Remembered before anything is inserted. All four items go in front of this same action, so
    // they keep their array order: insert, batch insert, update, separator, then the text formats.
    QAction *first = copyAs->actions().first();
    const bool mongo = isMongo(dataset, CCConnType());
    QAction *statements[] = {
        CreateActionMenuItem(copyAs, Localization::rsDEInsertStatement,
                             [this](QObject *) { CopyAsInsertStatement(); }),
        CreateActionMenuItem(copyAs, mongo ? Localization::rsDEInsertManyStatement
                                           : Localization::rsDEInsertStatementBatch,
                             [this](QObject *) { CopyAsInsertBatchStatement(); }),
        CreateActionMenuItem(copyAs, Localization::rsDEUpdateStatement, [this](QObject *) { CopyAsUpdateStatement(); }),
        CreateMenuItem(copyAs, QStringLiteral("-"))};
    for (QAction *item : statements) {
        // The separator stays enabled without records, so that its state does not depend on the
        // data.
        item->setEnabled(item->isSeparator() || hasRecords);
        copyAs->insertAction(first, item);
    }
    QAction *paste = CreateActionMenuItem(menu, Localization::rsDEPaste, [this](QObject *) { Paste(); });
    // Evaluated once, when the menu is filled; the item does not follow later changes of the
    // selection.
    paste->setEnabled(CanPaste());
    menu->addAction(paste);
}

void TDataEditFrame::InsertCopyActions(QMenu *menu, int index)
{
    QMenu *copyAs = new QMenu(Localization::rsDECopyAs, menu);
    // One entry of "Copy As": the names and data flags say whether field names, values or both are
    // copied. A null caption marks a separator, and the other members of such a row are not read.
    struct Format {
        const QString *caption;
        TCMDatasetCopyAsFormat format;
        bool names, data;
    } const formats[] = {
        {&Localization::rsDETsvDataOnly, DatasetCopyAsFormatTVS, false, true},
        {&Localization::rsDETsvFieldNameOnly, DatasetCopyAsFormatTVS, true, false},
        {&Localization::rsDETsvFieldNameAndData, DatasetCopyAsFormatTVS, true, true},
        {nullptr, DatasetCopyAsFormatTVS, false, false},
        {&Localization::rsDECsvDataOnly, DatasetCopyAsFormatCVS, false, true},
        {&Localization::rsDECsvFieldNameOnly, DatasetCopyAsFormatCVS, true, false},
        {&Localization::rsDECsvFieldNameAndData, DatasetCopyAsFormatCVS, true, true},
        {nullptr, DatasetCopyAsFormatTVS, false, false},
        {&Localization::rsDETabJSON, DatasetCopyAsFormatJSON, true, true},
    };
    for (const Format &f : formats) {
        if (!f.caption) {
            copyAs->addAction(CreateMenuItem(copyAs, QStringLiteral("-")));
            continue;
        }
        // f is captured by value, as the formats table does not outlive this call.
        copyAs->addAction(CreateActionMenuItem(copyAs, *f.caption,
                                               [this, f](QObject *) { CopyAs(f.format, f.names, f.data); }));
    }
    QAction *items[] = {
        CreateActionMenuItem(menu, Localization::rsDECopy, [this](QObject *) { Copy(); }),
        CreateActionMenuItem(menu, Localization::rsDECopyFieldName,
                             [this](QObject *) { CopyAsTabSeparatedValuesWithFieldName(); }),
        copyAs->menuAction()};
    // Each insertion moves the rest down by one, so index + i keeps the three in order: at index 2
    // they land at 2, 3 and 4. When index is the menu's size, each one is appended in turn.
    for (int i = 0; i < 3; ++i)
        insertAt(menu, index + i, items[i]);
}
