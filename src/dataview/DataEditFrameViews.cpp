// The data editor's views of its rows: the grid, the form of one record,
// the document tree and the JSON text.
#include "DataEditFrame.h"

#include <QSplitter>
#include "DarkTheme.h"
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
#include "SearchBar2HandlerForMemoAndTreeView.h"
#include "MessageDialogs.h"
#include "DataEditOptions.h"
#include "DataViewPictures.h"
#include "ZelmoraThreadCenter.h"
#include <utility>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace libkorInterface;

// --- Views --------------------------------------------------------------------------

TViewMode TDataEditFrame::ViewMode() const
{
    if (!PanelFormView->isHidden())
        return vmForm;
    if (!PanelTreeView->isHidden())
        return vmTree;
    if (!PanelJsonView->isHidden())
        return vmJson;
    return vmGrid;
}

bool TDataEditFrame::IsFormView() const { return !PanelFormView->isHidden(); }

void TDataEditFrame::commitTreeEdits()
{
    if (FSearchBar2HandlerForTreeView->ReplaceAllMode())
        FSearchBar2HandlerForTreeView->Apply(false);
    FTreeViewFrame->savePending();
}

void TDataEditFrame::SetViewMode(TViewMode value)
{
    // The tree's edits reach the row before the next view reads it; a
    // replace-all waiting there is kept with them, and its count leaves the bar.
    if (value != vmTree && ViewMode() == vmTree)
        commitTreeEdits();
    switch (value) {
    case vmGrid: SetIsFormView(false); break;
    case vmForm: SetIsFormView(true); break;
    case vmTree: SwitchToTreeView(); break;
    case vmJson: SwitchToJsonView(); break;
    }
    // The JSON view shows every row at once and never the editor panel; the
    // other views bring it back as the user left it.
    if (value == vmJson)
        PanelEditor->hide();
    else if (btShowEditorPanel->isChecked() && !PanelEditor->isVisibleTo(this))
        SetShowActiveEditor(FActiveEditorType);
    else
        SetEditor(true);
    // The bar is no part of the JSON view; the other views show it again
    // while changes wait.
    ShowHidePostAllPanel(false);
}

void TDataEditFrame::showViewPanel(QWidget *panel)
{
    for (QWidget *view : {static_cast<QWidget *>(PanelGrid), static_cast<QWidget *>(PanelFormView), PanelTreeView,
                          PanelJsonView})
        view->setVisible(view == panel);
    searchBarFollowView();
}

void TDataEditFrame::SetIsFormView(bool value)
{
    const bool formShowedBefore = IsFormView();
    // The zoom goes along to the other grid without popping the panel up.
    const double zoom = GetGridZoomRatio();
    HideGridZoomPanel();
    for (TZelmoraGrid *grid : {NGrid, NavigationGrid}) {
        const auto handler = std::exchange(grid->OnZoomRatioChange, nullptr);
        grid->SetZoomRatio(zoom);
        grid->OnZoomRatioChange = handler;
    }
    SaveCurrentColProps();
    setUpdatesEnabled(false);
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (value) {
        PanelFormViewLeft->setVisible(StoredShowNavigationGrid());
        // A navigation grid wider than a third of the view (as on its first
        // showing) goes back to a quarter, so the record keeps the room.
        if (const int total = spNavigation->width(); total > 0 && spNavigation->sizes().constFirst() > total / 3) {
            const int left = std::max(PanelFormViewLeft->minimumWidth(), total / 4);
            spNavigation->setSizes({left, total - left - spNavigation->handleWidth()});
        }
        NGrid->SelectedCellsCoordinate = {-1, -1, -1, -1};
        showViewPanel(PanelFormView);
        UpdatePageRecordViewControls();
        if (dataset && !formShowedBefore) {
            AligmentMem.clear();
            for (int i = 0; i < dataset->FieldCount(); ++i) {
                AligmentMem.push_back(dataset->Fields(i)->Alignment);
                dataset->Fields(i)->Alignment = taLeftJustify;
            }
        }
        GetBlobData();
        RestoreCurrentColProps();
        // The navigation grid draws every column by its width: a hidden one
        // (the row identifier of a table) takes none.
        for (int i = 0; i < NavigationGrid->ColumnCount(); ++i)
            if (!NavigationGrid->Column(i)->Visible)
                NavigationGrid->SetColWidths(i + NavigationGrid->IndicatorOffset(), 0);
        InitializePanelFormView(true);
    } else {
        PanelFormViewLeft->hide();
        if (dataset && dataset->ConnType() == ccMONGODB && !FCCDatasets.empty()) {
            if (FCCDatasets.back() != dataset) {
                const int record = FCCDatasets.back()->Active() ? FCCDatasets.back()->RecNo() : 0;
                SaveGridPosition();
                ShowStackedDataset(FCCDatasets.back()->CCHandle());
                RestoreGridPosition(true);
                if (record > 0)
                    FCCDatasetForDisplay->GotoMyBookmark(record);
            } else if (FNeedToUpdateGridView) {
                SaveGridPosition();
                ReopenDisplayedDataset();
                RestoreGridPosition(true);
                FNeedToUpdateGridView = false;
            }
        }
        NGrid->SelectedRows().Clear();
        NGrid->TriggerUpdateStatusBar();
        showViewPanel(PanelGrid);
        UpdatePageRecordViewControls();
        if (FCCDatasetForDisplay && formShowedBefore) {
            for (int i = 0; i < FCCDatasetForDisplay->FieldCount() && i < int(AligmentMem.size()); ++i)
                FCCDatasetForDisplay->Fields(i)->Alignment = AligmentMem[std::size_t(i)];
        }
        RestoreCurrentColProps();
        if (NGrid->isVisible())
            NGrid->setFocus();
    }
    setUpdatesEnabled(true);
    update();
}

void TDataEditFrame::goBackToRootForWholeDocuments()
{
    TCCDataset *root = rootDataset();
    if (!FCCDatasetForDisplay || FCCDatasetForDisplay->ConnType() != ccMONGODB || !root ||
        root == FCCDatasetForDisplay)
        return;
    const int record = root->Active() ? root->RecNo() : 0;
    SaveGridPosition();
    ShowStackedDataset(root->CCHandle());
    RestoreGridPosition(true);
    if (record > 0)
        FCCDatasetForDisplay->GotoMyBookmark(record);
    // Putting the grid position back moved the root to the array's row on
    // the way, and the tree may have been built for that row.
    FNeedToUpdateTreeView = true;
}

void TDataEditFrame::SwitchToTreeView()
{
    // The node of the current cell, so that the tree opens where the grid was.
    QString nodePath;
    bool havePath = false;
    if (!PanelGrid->isHidden()) {
        if (NGrid->EditorMode())
            NGrid->SetEditorMode(false);
        nodePath = treeNodePathOfCurrentCell();
        havePath = !nodePath.isEmpty();
    }
    showViewPanel(PanelTreeView);
    PanelFormViewLeft->hide();
    UpdatePageRecordViewControls();
    SetShowColumnsChecklist(false);
    goBackToRootForWholeDocuments();
    RefreshTreeView();
    if (havePath)
        FTreeViewFrame->SelectDataRowByNodePath(nodePath);
}

QString TDataEditFrame::treeNodePathOfCurrentCell()
{
    // From the root document up through every opened array: the column the
    // next level was opened from, the element's index, and at the top the
    // grid's current column.
    QString path;
    const int top = stackIndexOf(FCCDatasetForDisplay);
    for (int i = 0; i <= top; ++i) {
        TCCDataset *level = FCCDatasets[std::size_t(i)];
        if (!level->Active() || level->RecordCount() == 0 || level->RecNo() < 1)
            break;
        if (i > 0)
            path += QLatin1Char('.') + QString::number(level->RecNo() - 1);
        int column = -1;
        QString name;
        if (i < top) {
            column = FCCDatasets[std::size_t(i) + 1]->ObtainColumnAtDatasetFromStackedDataset(level->CCHandle());
            if (column >= 0)
                name = CoreFacade->obtainFieldDisplayNameAtIndex(level->CCHandle(), column);
        } else {
            // An opened document's member column is named by its whole path.
            const int gridColumn = NGrid->Col() - NGrid->IndicatorOffset();
            if (gridColumn >= 0 && gridColumn < NGrid->ColumnCount() && NGrid->Column(gridColumn)->Field) {
                column = NGrid->Column(gridColumn)->Field->FieldNo - 1;
                name = NGrid->Column(gridColumn)->FieldName;
            }
        }
        if (column < 0 || name.isEmpty())
            break;
        if (i == 0)
            path = name;
        else if (column > 0)
            path += QLatin1Char('.') + name;
    }
    return path;
}

void TDataEditFrame::RefreshTreeView()
{
    if (!FNeedToUpdateTreeView || FTreeEmptyDatasetEditing)
        return;
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (dataset && dataset->Active() && dataset->RecordCount() > 0) {
        const int row = std::max(dataset->RecNo(), 1) - 1;
        FTreeViewFrame->PrepareShow(dataset->CCHandle(), row, dataset->ReadOnly());
    } else if (dataset && dataset->Active() && dataset->ConnType() == ccMONGODB && CanEditDisplayedDataset()) {
        // No document yet: the first value typed makes one.
        FTreeViewFrame->PrepareShowEmpty(dataset->CCHandle(), false);
    } else {
        FTreeViewFrame->Clear();
    }
    FNeedToUpdateTreeView = false;
    ShowHidePostAllPanel(false);
}

void TDataEditFrame::TreeViewFrameEmptyDatasetEdit(void *&tree, int &rowIndex, TCCDatasetRowStatusFlag &rowStatus)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active())
        return;
    // The new row waits for the tree's save; nothing is posted meanwhile,
    // and the tree being typed into is not rebuilt under the typing.
    dataset->SetDisablePostAll(true);
    FTreeEmptyDatasetEditing = true;
    try {
        dataset->Edit();
    } catch (...) {
        FTreeEmptyDatasetEditing = false;
        dataset->SetDisablePostAll(false);
        throw;
    }
    FTreeEmptyDatasetEditing = false;
    dataset->SetDisablePostAll(false);
    // A host without a table object leaves the new row to whoever posts
    // it; the tree needs it now.
    if (CoreFacade->obtainNumberOfRows(dataset->CCHandle()) == 0)
        CoreFacade->addRowToDataset(dataset->CCHandle(), dataset->CMHolder);
    tree = CoreFacade->constructDatasetTreeFromRow(dataset->CCHandle(), 0);
    FTreeViewFrame->AdoptRowTree(tree, 0);
    rowIndex = 0;
    rowStatus = drsInsert;
    FNeedToUpdateTreeView = false;
}

void TDataEditFrame::SwitchToJsonView()
{
    showViewPanel(PanelJsonView);
    PanelFormViewLeft->hide();
    UpdatePageRecordViewControls();
    goBackToRootForWholeDocuments();
    RefreshJsonView(true);
}

QByteArray TDataEditFrame::rowJson(int rowIndex)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (ObtainRowJson)
        return ObtainRowJson(dataset->CCHandle(), rowIndex);
    return CoreFacade->obtainJsonStringFromDatasetRow_Ansi(dataset->CCHandle(), rowIndex);
}

void TDataEditFrame::RefreshJsonView(bool updateFirstVisibleLine)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset)
        return;
    const qint64 firstVisible = FJsonViewMemo->GetFirstVisibleLine();
    if (FNeedToUpdateJsonView) {
        const int rows = dataset->Active() ? dataset->RecordCount() : 0;
        const TJsonViewText built = BuildJsonViewText(rows, [this](int i) { return rowJson(i); });
        FJsonViewDocumentPositionList = built.Positions;
        FJsonSelectionAttached = false;
        FJsonViewMemo->SetText(built.Text);
        FJsonSelectionAttached = true;
        FNeedToUpdateJsonView = false;
    }
    const int record = dataset->Active() ? std::max(dataset->RecNo(), 1) : 1;
    if (FJsonViewDocumentPositionList.size() < record)
        return;
    FJsonSelectionAttached = false;
    const qint64 caret = JsonViewCaretForRecord(FJsonViewDocumentPositionList, record, FJsonViewMemo->GetTextLength());
    if (record <= 1) {
        FJsonViewMemo->GotoPosition(caret);
        FJsonViewMemo->SetFirstVisibleLine(0);
    } else {
        const qint64 previousEnd = FJsonViewDocumentPositionList[record - 2];
        const qint64 line = updateFirstVisibleLine ? FJsonViewMemo->GetLineOfPos(previousEnd) : firstVisible;
        FJsonViewMemo->GotoPosition(caret);
        FJsonViewMemo->SetFirstVisibleLine(line);
    }
    FJsonSelectionAttached = true;
}

void TDataEditFrame::RefreshDocumentViewsAfterChanges()
{
    FNeedToUpdateTreeView = FNeedToUpdateJsonView = true;
    if (ViewMode() == vmTree)
        RefreshTreeView();
    else if (!PanelJsonView->isHidden())
        RefreshJsonView(false);
}

void TDataEditFrame::JsonViewMemoSelectionChanged(qint64 position, qint64)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active() || dataset->RecordCount() == 0)
        return;
    const int record = JsonViewRecordAtPosition(FJsonViewDocumentPositionList, position);
    if (record > 0 && record != dataset->RecNo())
        dataset->GotoMyBookmark(record);
}

void TDataEditFrame::DestroyPanelFormView()
{
    // The lists go first: a focused editor still gets its focus-out while it
    // is destroyed, and must no longer be taken for a live editor then.
    EditArray.clear();
    FFormEditors.clear();
    LabelArray.clear();
    qDeleteAll(PanelFormViewContainer->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    delete PanelFormViewContainer->layout();
    FFormViewInitialized = false;
}

// The editor of one field, by its class and core-library type; link is the
// editor's data binding, the answer the widget that goes into the form.
QWidget *TDataEditFrame::createFormEditor(TField *field, int fieldIndex, int editorHeight, TDBControlLink *&link)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    const auto &infos = dataset->FieldInfos();
    const TCMDatasetFieldType type =
        fieldIndex < int(infos.size()) ? infos[std::size_t(fieldIndex)].FieldType : DatasetFieldTypeDefault;
    auto *wide = dynamic_cast<TTovelWideStringField *>(field);
    const bool dark = DataEditOptionDarkTheme();
    if (dynamic_cast<TTovelWideMemoField *>(field)) {
        auto *memo = new TDBMemo(PanelFormViewContainer);
        memo->setFixedHeight(4 * editorHeight);
        memo->FDarkTheme = dark;
        memo->viewport()->installEventFilter(this);
        link = memo;
        return memo;
    }
    if (field->IsBlob() && !dynamic_cast<TTovelWideMemoField *>(field) && field->DataType() != ftMemo &&
        field->DataType() != ftWideMemo) {
        auto *image = new TDBImage(PanelFormViewContainer);
        image->setFixedSize(100, 100);
        image->FDarkTheme = dark;
        link = image;
        return image;
    }
    if (wide && !wide->PickList.isEmpty() && type != DatasetFieldTypeSet) {
        auto *combo = new TDBComboBox(PanelFormViewContainer);
        combo->addItems(wide->PickList);
        combo->setFixedHeight(editorHeight + 1);
        combo->FDarkTheme = dark;
        link = combo;
        return combo;
    }
    auto *edit = new TDBEdit(PanelFormViewContainer);
    edit->FDarkTheme = dark;
    link = edit;
    return edit;
}

// The wheel in the record view: over a memo that can scroll, one line per
// turn of the wheel; anywhere else the record moves by the wheel's own
// distance. The wheel goes no further either way.
bool TDataEditFrame::formViewWheel(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return false;
    const QPoint at = PanelFormViewContainer->mapFromGlobal(event->globalPosition().toPoint());
    for (QWidget *under = PanelFormViewContainer->childAt(at); under && under != PanelFormViewContainer;
         under = under->parentWidget()) {
        auto *memo = dynamic_cast<TDBMemo *>(under);
        if (!memo)
            continue;
        QScrollBar *bar = memo->verticalScrollBar();
        if (bar->minimum() != 0 || bar->maximum() != 0 || bar->value() != 0 || bar->sliderPosition() != 0) {
            bar->triggerAction(delta <= 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
            return true;
        }
        break;
    }
    QScrollBar *box = PanelFormView->verticalScrollBar();
    box->setValue(box->value() - delta);
    PanelFormView->viewport()->update();
    return true;
}

namespace {

void setFormEditorReadOnly(QWidget *editor, bool readOnly)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setReadOnly(readOnly);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
        memo->setReadOnly(readOnly);
    else
        editor->setEnabled(!readOnly); // a drop-down or a picture has no read-only state
}

} // namespace

void TDataEditFrame::InitializePanelFormView(bool needToSetFocus)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active() || FFormViewInitialized)
        return;
    PanelFormView->setUpdatesEnabled(false);
    auto *layout = new QGridLayout(PanelFormViewContainer);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setVerticalSpacing(8);
    const int editorHeight = QLineEdit().sizeHint().height();
    const auto &infos = dataset->FieldInfos();
    int row = 0;
    // The record shows its fields in the grids' column order.
    for (const int i : FieldIndexesInColumnOrder()) {
        TField *field = dataset->Fields(i);
        TColumn *column = nullptr;
        for (int c = 0; c < NGrid->ColumnCount(); ++c)
            if (NGrid->Column(c)->Field == field)
                column = NGrid->Column(c);
        if (column && !column->Visible)
            continue;
        auto *label = new QLabel(PanelFormViewContainer);
        const QFontMetrics metrics(label->font());
        QString caption = field->FieldName;
        if (metrics.horizontalAdvance(caption) >= 120) {
            // The longest leading part narrower than 115, then "...".
            label->setToolTip(caption);
            while (!caption.isEmpty() && metrics.horizontalAdvance(caption) >= 115)
                caption.chop(1);
            caption += QStringLiteral("...");
        }
        label->setText(caption);
        label->setFixedWidth(142);
        TDBControlLink *link = nullptr;
        QWidget *editor = createFormEditor(field, i, editorHeight, link);
        link->FieldIndex = i;
        link->FieldName = field->FieldName;
        link->OnUserChange = [this, link] { formEditChanged(link); };
        editor->installEventFilter(this);
        editor->setProperty("formEditorIndex", int(FFormEditors.size()));
        // Values that cannot change stay readable: the editor takes the
        // focus (its field becomes the grid's current column, its text can
        // be selected and copied) but refuses typing.
        setFormEditorReadOnly(editor, dataset->ReadOnly() || field->ReadOnly);
        layout->addWidget(label, row, 0, Qt::AlignTop);
        layout->addWidget(editor, row, 1, Qt::AlignTop | (dynamic_cast<TDBImage *>(editor) ? Qt::AlignLeft : Qt::Alignment()));
        LabelArray.push_back(label);
        EditArray.push_back(editor);
        FFormEditors.push_back(link);
        // Date and time fields, SET fields with values and FILE fields edit
        // through the popup value editor behind a "..." button, as long as
        // the value can be changed at all.
        const TCMDatasetFieldType type =
            i < int(infos.size()) ? infos[std::size_t(i)].FieldType : DatasetFieldTypeDefault;
        auto *wide = dynamic_cast<TTovelWideStringField *>(field);
        const bool ellipsis = !dataset->ReadOnly() && !field->ReadOnly && hasExEditor(field, i) &&
                              !(type == DatasetFieldTypeSet && wide && wide->PickList.isEmpty());
        const bool foreign = HasForeignKey && HasForeignKey(i);
        if (ellipsis || foreign) {
            auto *button = new QToolButton(PanelFormViewContainer);
            button->setText(QStringLiteral("..."));
            button->setFixedSize(editorHeight, editorHeight);
            button->setFocusPolicy(Qt::NoFocus);
            button->setProperty("editorIndex", int(EditArray.size()) - 1);
            if (ellipsis)
                connect(button, &QToolButton::clicked, this, [this, i, editor] { FormViewEditButtonClick(i, editor); });
            else if (PopForeignKeyForm)
                connect(button, &QToolButton::clicked, this, [this, i, editor] { FormViewForeignClick(i, editor); });
            else
                button->setEnabled(false);
            layout->addWidget(button, row, 2, Qt::AlignTop);
            EditArray.push_back(button);
        }
        ++row;
    }
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(row, 1);
    if (DataEditOptionDarkTheme())
        ApplyDarkThemeToControl(PanelFormViewContainer);
    FFormViewInitialized = true;
    reloadFormEdits();
    if (needToSetFocus) {
        const int selected = NGrid->Col() - NGrid->IndicatorOffset();
        for (TDBControlLink *link : FFormEditors)
            if (link->FieldIndex == selected && link->Widget()->isVisible())
                link->Widget()->setFocus();
    }
    PanelFormView->setUpdatesEnabled(true);
}

void TDataEditFrame::reloadFormEdits()
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active())
        return;
    for (TDBControlLink *link : FFormEditors)
        if (link->FieldIndex < dataset->FieldCount())
            link->Reload(dataset->Fields(link->FieldIndex));
}

void TDataEditFrame::formEditChanged(TDBControlLink *editor)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active() || editor->FieldIndex >= dataset->FieldCount())
        return;
    try {
        if (dataset->State() != dsEdit && dataset->State() != dsInsert)
            dataset->Edit();
        dataset->Fields(editor->FieldIndex)->SetAsString(editor->EditText());
    } catch (const EAbort &) {
    } catch (const std::exception &error) {
        DatasetErrorHandler(dataset, error);
    }
    mirrorFormEditIntoPanes(editor);
    ShowHidePostAllPanel(false);
}

void TDataEditFrame::SetFormViewButton()
{
    if (!FFormViewInitialized)
        return;
    DestroyPanelFormView();
    if (IsFormView())
        InitializePanelFormView(true);
}

void TDataEditFrame::SetGridButton()
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    MarkDocumentColumns();
    if (!dataset || !dataset->Active() || dataset->ReadOnly())
        return;
    NGrid->BeginUpdate();
    for (int c = 0; c < NGrid->ColumnCount(); ++c) {
        TColumn *column = NGrid->Column(c);
        if (!column->Field || column->Field->ReadOnly)
            continue;
        auto *wide = dynamic_cast<TTovelWideStringField *>(column->Field);
        if (wide && !wide->PickList.isEmpty())
            column->PickList = wide->PickList;
        // Sets and files are picked in a popup editor, dates and times in a calendar.
        if (hasExEditor(column->Field, column->Field->FieldNo - 1))
            NGrid->SetColumnButtonStyle(column, cbsEllipsis);
    }
    NGrid->EndUpdate();
}
