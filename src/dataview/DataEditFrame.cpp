/*
 * Runs the data viewer's frame: it builds the panels, keeps a stack of TCCDataset wrappers around
 * core library handles and shows one of them at a time. Each change of the shown dataset ends in
 * bindingSteps, which binds the grids, navigator and status link and marks the tree and JSON views
 * stale. Fetches go through QueryThreadForDataset, which saves the grid state, disables and
 * freezes the views, works on a thread and finishes on the main thread. Queued work checks
 * FAliveToken first, since the frame may be gone by then. Typed text waits on a timer before it
 * reaches the selected cells.
 */
#include "DataEditFrame.h"
#include "SearchBar2HandlerForDataEdit.h"
#include "SearchBar2HandlerForEEMemo.h"
#include "SearchBar2HandlerForMemoAndTreeView.h"
#include "DataEditFramePanels.h"
#include "BreadCrumbScroller.h"

#include "ApplyEditorOptions.h"
#include "BaseForm.h"
#include "MPHexEditor.h"
#include "CCZelmora.h"
#include "CMForm.h"
#include "CMTable.h"
#include "CONotificationCenter.h"
#include "Localization.h"
#include "StringListTarget.h"
#include "ThemeColors.h"
#include "TovelField.h"
#include "ZelmoraControls.h"
#include "ZelmoraRoutines_Strings.h"
#include "EEMemo.h"
#include "MessageDialogs.h"
#include "DataEditOptions.h"
#include "DarkTheme.h"
#include "DataEditImageView.h"
#include "DataViewPictures.h"
#include "ZelmoraThreadCenter.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace libkorInterface;
using dataeditframe::barButton;
using dataeditframe::makePanel;

// Turns dataset events into calls of the frame's UpdateStatusBar, so the status bar follows a move
// whether the grid, the navigator or code made it. bindDisplay attaches the link and unbind
// detaches it, together with the grids.
class TDataEditFrame::TStatusDataLink : public TDataLink {
public:
    explicit TStatusDataLink(TDataEditFrame *frame) : FFrame(frame) {}

protected:
    // A move, a new layout and an edited cell all end here.
    void RecordChanged(TField *) override { tell(); }
    void EditingChanged() override { tell(); }
    void ActiveChanged() override { tell(); }

private:
    void tell()
    {
        // The callback is optional. The destructor sets FDestroying before it detaches the link,
        // so a change reported during teardown does not reach the host.
        if (FFrame->UpdateStatusBar && !FFrame->FDestroying)
            FFrame->UpdateStatusBar();
    }
    TDataEditFrame *FFrame;
};

// Builds the parts in the order they stand on screen, then sets texts and colours. ApplyTheme has
// to come last: it uses the grids, the navigator, the tab control, the text panes and the image
// pane without a null check.
TDataEditFrame::TDataEditFrame(QWidget *owner, QWidget *parent)
    : QFrame(parent ? parent : owner), FAliveToken(std::make_shared<bool>(true)),
      FStatusDataLink(std::make_unique<TStatusDataLink>(this))
{
    Limit = DataEditOptionNoOfRows();
    UseLimit = DataEditOptionLimitRecord();

    auto *frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    Panel1 = makePanel(this, QBoxLayout::LeftToRight);
    // The stretch of 1 gives all spare height to the main panel; the search bar and the 24 pixel
    // bottom bar keep their own.
    frameLayout->addWidget(Panel1, 1);

    buildRecordNavigation();
    QWidget *panelMain = buildMainSplitters();
    buildMainGrid();
    buildPostAllPanel(panelMain);
    applyGridOptions();
    buildOtherViews();
    buildSearchBar();
    frameLayout->addWidget(PanelSearchBar);
    PanelBottom2 = makePanel(this, QBoxLayout::LeftToRight);
    PanelBottom2->setFixedHeight(24);
    frameLayout->addWidget(PanelBottom2);
    buildBottomBar();
    buildTimers();

    buildGridZoom();
    SetLocalization();
    ApplyTheme();
}

TDataEditFrame::~TDataEditFrame()
{
    // Set before anything is torn down, because hostAlive and the status link read it and must
    // refuse work from here on.
    FDestroying = true;
    HideGridZoomPanel();
    // An editor still open ends its modal loop before the frame goes.
    if (FManipulateDocumentForm) {
        FManipulateDocumentForm->FSavingDocument = false;
        FManipulateDocumentForm->FQuitConfirm = false;
        FManipulateDocumentForm->SetModalResult(mrCancel);
    }
    *FAliveToken = false;
    // The notification center knows this frame as an observer, so it has to forget it before the
    // object is gone.
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    FetchProgressTimer->stop();
    FFetchingOverlay.reset();
    // The handlers watch the grid and the datasets: they go first. Each is
    // deleted as its own type, so its destructor runs and its parts go too.
    delete FSearchBar2HandlerForGridViewAndFormView;
    FSearchBar2HandlerForGridViewAndFormView = nullptr;
    delete FSearchBar2HandlerForJsonView;
    FSearchBar2HandlerForJsonView = nullptr;
    delete FSearchBar2HandlerForTreeView;
    FSearchBar2HandlerForTreeView = nullptr;
    FUpdateSelectedCellsTimer->stop();
    // The grids, navigator and status link let go of the dataset before the loop below deletes it;
    // otherwise they would hold a dangling pointer.
    unbind();
    // The frame owns each wrapper on the stack, displayed or not.
    for (TCCDataset *dataset : FCCDatasets)
        freeDataset(dataset);
    FCCDatasets.clear();
}

void TDataEditFrame::SetLocalization()
{
    setWindowTitle(QString());
    UpdateGridNavigatorHints();
}

// Sets the colours of both themes on the grids, the tab strip and the text panes, so it can run
// again when the option changes. It also reloads the view pictures, which differ between dark and
// light.
void TDataEditFrame::ApplyTheme()
{
    const bool dark = DataEditOptionDarkTheme();
    // A frame made after its window took the dark theme gets it here: the
    // grid paints its cells from its own row colours, which only the theme
    // walk sets.
    if (dark)
        ApplyDarkThemeToControl(this);
    const TColor color = dark ? 0x202020 : clWindow;
    NGrid->SetColor(color);
    NavigationGrid->SetColor(color);
    if (dark) {
        NGrid->SetFontColor(0xE0E0E0);
        NavigationGrid->SetFontColor(0xE0E0E0);
    }
    TovelDBNavigator1->SetupButtonsImage(dark);
    // The side panes' strip sits on its panel's colour.
    const TColor stripColor = dark ? 0x282828 : clWindow;
    PanelEditorTab->setAutoFillBackground(true);
    QPalette stripPalette = PanelEditorTab->palette();
    stripPalette.setColor(QPalette::Window, ColorToQColor(stripColor));
    PanelEditorTab->setPalette(stripPalette);
    FTabControl->Color = stripColor;
    FTabControl->FontColor = dark ? 0xF0F0F0 : clWindowText;
    FTabControl->HoverColor = dark ? 0x383838 : 0xF4F4F4;
    FTabControl->SeparatorColor = dark ? 0x686868 : 0xD4D4D4;
    FTabControl->update();
    FTreeViewFrame->ApplyTheme();
    showViewPictures();
    // A pressed view or panel button keeps its light picture readable on a
    // dark, not a light, pressed face.
    const QString pressed = dark ? QStringLiteral("QToolButton:checked { background: #4a4a4a; border: 1px solid #6a6a6a; }")
                                 : QString();
    for (QToolButton *button : {btShowEditorPanel, btGridView, btFormView, btTreeView, btJsonView})
        if (button)
            button->setStyleSheet(pressed);
    // The text panes take the editor colours of the theme; they keep their
    // own language and wrap long values.
    for (TEEMemo *memo : {FMeEditor, FJsonEditor}) {
        const TEECodeLanguage language = memo->GetLanguage();
        ApplyEditorOptionsToMemo(memo, ccUnknown);
        memo->SetLanguage(language);
        memo->SetWordWrap(true);
    }
    hexEditor->SetFontColor(dark ? QColor(0xF0, 0xF0, 0xF0) : palette().color(QPalette::WindowText));
    FTabControl->InactiveFontColor = dark ? DarkInactiveTabTextColor : clGrayText;
    // The JSON view reads as a MongoDB editor of the theme, but stays a
    // plain, read-only page.
    ApplyEditorOptionsToMemo(FJsonViewMemo, ccMONGODB);
    // These four settings follow ApplyEditorOptionsToMemo so that they win over whatever the
    // general editor options have just set.
    FJsonViewMemo->SetShowLineNumber(false);
    FJsonViewMemo->SetUseFolding(false);
    FJsonViewMemo->SetWordWrap(false);
    FJsonViewMemo->SetReadOnly(true);
    if (dark) {
        for (QWidget *panel : {PanelColumns, PanelFormViewGridTop, static_cast<QWidget *>(PanelEditorImage),
                               PanelEditorImage->sbImageView->viewport()})
            if (panel)
                SetControlColor(panel, DarkEditColor);
        SetControlColor(PanelEditorImage->PanelEditorImageLeft, 0x383838);
        SetControlColor(PanelPostAll, DarkPanelColor);
        SetControlFontColor(FPostAllMsgLabel, DarkTextColor);
    }
}

void TDataEditFrame::showViewPictures()
{
    const bool dark = DataEditOptionDarkTheme();
    const std::pair<QToolButton *, const char *> views[] = {
        {btGridView, "VIEW_GRID"}, {btFormView, "VIEW_FORM"}, {btTreeView, "VIEW_TREE"}, {btJsonView, "VIEW_JSON"}};
    for (const auto &[button, picture] : views)
        if (button)
            ShowBarPicture(button, QString::fromLatin1(picture), dark);
}

// A ParentFormID of 0 means there is no form to ask about, and only the frame's own teardown
// counts. The method reads members, so queued work must test the weak alive token before calling
// it.
bool TDataEditFrame::hostAlive() const
{
    return !FDestroying && (ParentFormID == 0 || IsFormAlive(ParentFormID));
}

// --- Datasets and the stack ---------------------------------------------------------

TCCConnType TDataEditFrame::CCConnType() const
{
    // With nothing displayed the type is ccUnknown, so callers can compare it without a null
    // check.
    return FCCDatasetForDisplay ? FCCDatasetForDisplay->ConnType() : ccUnknown;
}

// Wraps a core handle and tries to open it. The result is never null, but it may be closed: an
// exception from Open is swallowed and callers look at Active. A closed wrapper still takes its
// place on the stack and keeps its handle, but has no event handlers.
TCCDataset *TDataEditFrame::CreateCCDataset(void *hDataset)
{
    auto *dataset = new TCCDataset;
    dataset->SetCCHandle(hDataset);
    if (CMBase)
        dataset->CMHolder = CMBase->CCHolder();
    dataset->QuickMode = QuickMode;
    dataset->ObtainBlobAsString = ShowBlobAsString;
    dataset->DecimalSeparator = NGrid->DecimalSeparator;
    dataset->ThousandSeparator = NGrid->ThousandSeparator;
    dataset->SetReadOnly(!CoreFacade->obtainDatasetIsEditable(hDataset));
    try {
        dataset->Open();
    } catch (const std::exception &) {
    }
    if (!dataset->Active())
        return dataset;
    // Runs before the record changes and can stop the move by raising Abort.
    dataset->BeforeScroll = [this](TDataSet *dataSet) { DatasetBeforeScroll(dataSet); };
    // Brings everything that shows the current record up to date after a move: form editors,
    // navigator buttons, the blob value if it still has to be fetched, and the side pane.
    dataset->AfterScroll = [this](TDataSet *) {
        if (IsFormView())
            reloadFormEdits();
        TovelDBNavigator1->UpdateButtons();
        GetBlobData();
        SetEditor(false);
        // The document tree shows the current document: at once when it is
        // on screen, else when it is shown next.
        if (FCCDatasetForDisplay && FCCDatasetForDisplay->ConnType() == ccMONGODB) {
            FNeedToUpdateTreeView = true;
            if (ViewMode() == vmTree)
                RefreshTreeView();
        }
    };
    dataset->AfterPost = [this](TDataSet *) {
        // A record written in the grid or the record view changes what the
        // tree and the JSON view show of it.
        if (ViewMode() == vmGrid || ViewMode() == vmForm)
            FNeedToUpdateTreeView = FNeedToUpdateJsonView = true;
        ShowHidePostAllPanel(false);
    };
    dataset->OnPostAll = [this] { OnDatasetPostAll(); };
    dataset->OnInsert = [this] { OnDatasetInsert(); };
    return dataset;
}

// Closes and deletes one wrapper. It neither unbinds the views nor takes the pointer off the
// stack, so callers must do both.
void TDataEditFrame::freeDataset(TCCDataset *dataset)
{
    if (!dataset)
        return;
    // An exception from Close is swallowed so that the delete below is still reached.
    try {
        dataset->Close();
    } catch (const std::exception &) {
    }
    delete dataset;
}

void TDataEditFrame::unbind()
{
    // Cleared first, so that a handler triggered by the detaching below finds no displayed dataset
    // instead of one about to be freed.
    FCCDatasetForDisplay = nullptr;
    FStatusDataLink->SetDataSet(nullptr);
    TovelDBNavigator1->SetDataSet(nullptr);
    NGrid->SetDataSet(nullptr);
    NavigationGrid->SetDataSet(nullptr);
}

// Points every data-aware part at the same dataset. Null is accepted and leaves them all empty, as
// happens when Refresh finds no levels.
void TDataEditFrame::bindDisplay(TCCDataset *dataset)
{
    // Set before the grids are bound, because handlers that run during binding ask for the
    // displayed dataset through this member.
    FCCDatasetForDisplay = dataset;
    NGrid->SetDataSet(dataset);
    NavigationGrid->SetDataSet(dataset);
    TovelDBNavigator1->SetDataSet(dataset);
    FStatusDataLink->SetDataSet(dataset);
    searchBarAfterBinding();
}

// The common last part of every change of the displayed dataset. It takes null or a closed dataset
// too: the views are then empty, dragging in the grid is off and the navigator keeps just its stop
// and refresh buttons.
void TDataEditFrame::bindingSteps(TCCDataset *dataset)
{
    bindDisplay(dataset);
    // Stored column settings belong to the root dataset and are loaded once per frame, at its
    // first successful open. The flag is set before the load, so a load that finds nothing is not
    // repeated on each refresh.
    if (!FColumnsSettingsLoaded && dataset && dataset->Active() && dataset == rootDataset()) {
        FColumnsSettingsLoaded = true;
        if (LoadColumnsSettings())
            RestoreColProps(NGrid, &FColProps, true, true);
    }
    // QueryThreadForDataset hands this flag to its callbacks and clears it at the end. It tells
    // them whether a dataset was bound since the last job, and so whether the views need
    // refreshing.
    FFetchedNewDataset = true;
    FNeedToUpdateTreeView = true;
    FNeedToUpdateJsonView = true;
    UpdateDatasetBreadCrumbs();
    UpdateGridNavigatorHints();
    MarkDocumentColumns();
    ShowHidePostAllPanel(false);
    SetEnumLists();
    SetClColumns();
    NGrid->AllowMouseDrag = dataset && dataset->Active();
    if (!dataset || !dataset->Active())
        TovelDBNavigator1->EnableStopRefreshBtnsOnly();
    FollowDisplayedDatasetWithProfiling();
}

// Returns the position counted from 0, or -1 for a dataset that is not on the stack, null
// included.
int TDataEditFrame::stackIndexOf(TCCDataset *dataset) const
{
    const auto it = std::find(FCCDatasets.begin(), FCCDatasets.end(), dataset);
    return it == FCCDatasets.end() ? -1 : int(it - FCCDatasets.begin());
}

// Replaces the displayed dataset by a new one at the same stack position and leaves the other
// levels alone. With levels A, B, C and B displayed, the position is 1 and the result is A, new,
// C. With nothing displayed the new one goes on top.
void TDataEditFrame::SetCCDataset(void *hDataset)
{
    if (!hDataset)
        return;
    int position = -1;
    if (TCCDataset *old = FCCDatasetForDisplay) {
        position = stackIndexOf(old);
        if (position >= 0)
            FCCDatasets.erase(FCCDatasets.begin() + position);
        // The views are detached before the old wrapper is deleted; they would otherwise still
        // point at it while the new one opens.
        unbind();
        freeDataset(old);
    }
    unbind();
    TCCDataset *dataset = CreateCCDataset(hDataset);
    if (position < 0)
        FCCDatasets.push_back(dataset);
    else
        FCCDatasets.insert(FCCDatasets.begin() + position, dataset);
    bindingSteps(dataset);
}

// Shows the result of a fetch. Other databases have a single dataset, which SetCCDataset swaps in
// place. For MongoDB the whole stack of opened arrays is built again from what the core library
// reports for the handle.
void TDataEditFrame::Refresh(void *hDataset)
{
    if (!hDataset)
        return;
    if (CoreFacade->obtainDatasetConnType(hDataset) != ccMONGODB) {
        SetCCDataset(hDataset);
        return;
    }
    unbind();
    for (TCCDataset *dataset : FCCDatasets)
        freeDataset(dataset);
    FCCDatasets.clear();
    const qint32 count = CoreFacade->obtainStackedDatasetsCount(hDataset);
    for (qint32 i = 0; i < count; ++i)
        FCCDatasets.push_back(CreateCCDataset(CoreFacade->obtainStackedDatasetAtIndex(hDataset, i)));
    // The grid shows the deepest opened level, while the tree and the JSON view show whole
    // documents and therefore take the first level.
    TCCDataset *shown = nullptr;
    if (!FCCDatasets.empty()) {
        const TViewMode mode = ViewMode();
        if (mode == vmGrid)
            shown = FCCDatasets.back();
        else if (mode == vmTree || mode == vmJson)
            shown = FCCDatasets.front();
    }
    bindingSteps(shown);
}

// Opens one more level above the present ones and shows it. The levels below stay open, so the
// breadcrumbs can lead back to them.
void TDataEditFrame::PushStackedDataset(void *hDataset)
{
    if (!hDataset)
        return;
    unbind();
    TCCDataset *dataset = CreateCCDataset(hDataset);
    FCCDatasets.push_back(dataset);
    bindingSteps(dataset);
}

// Switches to a level that is already on the stack. The search runs from the top down, and an
// unknown handle falls back to the first level. A level already displayed is not bound again,
// which leaves the grid as it is.
void TDataEditFrame::ShowStackedDataset(void *hDataset)
{
    if (!hDataset || FCCDatasets.empty())
        return;
    TCCDataset *target = FCCDatasets.front();
    for (auto it = FCCDatasets.rbegin(); it != FCCDatasets.rend(); ++it)
        if ((*it)->CCHandle() == hDataset) {
            target = *it;
            break;
        }
    if (target != FCCDatasetForDisplay)
        bindingSteps(target);
}

// Closes every level after the one with this handle: with A, B, C, D and the handle of B, it
// closes C and D. A handle that is not on the stack closes nothing.
void TDataEditFrame::CloseStackedDatasetsAbove(void *hDataset)
{
    // The levels are collected first, because erasing from the stack while walking over it would
    // invalidate the loop's iterators.
    std::vector<TCCDataset *> above;
    bool met = false;
    for (TCCDataset *dataset : FCCDatasets) {
        if (met)
            above.push_back(dataset);
        else if (dataset->CCHandle() == hDataset)
            met = true;
    }
    for (TCCDataset *dataset : above) {
        FCCDatasets.erase(std::find(FCCDatasets.begin(), FCCDatasets.end(), dataset));
        // If the displayed level is among those closed, nothing is displayed afterwards and the
        // caller has to show another level.
        if (dataset == FCCDatasetForDisplay)
            unbind();
        freeDataset(dataset);
    }
}

// Makes a new wrapper for the same core handle at the same stack position, so the data is opened
// afresh while the levels around it stay.
void TDataEditFrame::ReopenDisplayedDataset()
{
    const int index = stackIndexOf(FCCDatasetForDisplay);
    if (!FCCDatasetForDisplay || index < 0)
        return;
    TCCDataset *old = FCCDatasetForDisplay;
    // Read now, because the old wrapper is deleted before the new one is made.
    void *handle = old->CCHandle();
    unbind();
    FCCDatasets.erase(FCCDatasets.begin() + index);
    freeDataset(old);
    TCCDataset *dataset = CreateCCDataset(handle);
    FCCDatasets.insert(FCCDatasets.begin() + index, dataset);
    bindingSteps(dataset);
}

// Names the displayed level by joining the descriptions of the levels from position 1 up to it. If
// those are "a" and "b" and the third level is displayed, the key is "ab". The first level, or
// nothing displayed, gives an empty key.
QString TDataEditFrame::ObtainStackedDatasetsKey()
{
    QString key;
    const int index = stackIndexOf(FCCDatasetForDisplay);
    for (int i = 1; i <= index; ++i)
        key += CoreFacade->obtainStackedDatasetDescription(FCCDatasets[std::size_t(i)]->CCHandle());
    return key;
}

// Finds where the column layout of the displayed level is kept: FColProps for the root or for no
// dataset, else the entry under the stacked key. The result may be null when nothing is kept for
// that level. The frame still owns the list.
TColPropList *TDataEditFrame::ObtainCurrentColProps()
{
    if (!FCCDatasetForDisplay || FCCDatasetForDisplay == rootDataset())
        return &FColProps;
    if (stackIndexOf(FCCDatasetForDisplay) < 0)
        return nullptr;
    auto found = FColPropsForArrayDatasets.find(ObtainStackedDatasetsKey());
    return found == FColPropsForArrayDatasets.end() ? nullptr : found.value().get();
}

// Remembers the column layout, the record, and the row and columns of the grid for
// RestoreGridPosition. Without an open dataset the earlier bookmark stays as it was.
void TDataEditFrame::SaveGridPosition()
{
    SaveColProps(NGrid, ObtainCurrentColProps());
    if (FCCDatasetForDisplay && FCCDatasetForDisplay->Active())
        LastBookmark = FCCDatasetForDisplay->GetMyBookmark();
    LastRow = NGrid->Row();
    LastCol = NGrid->Col();
    LastLeftCol = NGrid->LeftCol();
}

void TDataEditFrame::RestoreGridPosition(bool restoreIndex)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    // Moving through records must not write pending changes, so posting is switched off for the
    // whole restore and switched on again on both ways out, the exception included.
    if (dataset)
        dataset->SetDisablePostAll(true);
    try {
        RestoreColProps(NGrid, ObtainCurrentColProps(), true, restoreIndex);
        if (dataset && dataset->Active()) {
            // The relative move comes first and brings the grid back to its former row: with
            // LastRow 8 and the grid at row 1 it moves 7 records. The bookmark then settles which
            // record is current.
            dataset->MoveBy(LastRow - NGrid->Row());
            dataset->GotoMyBookmark(LastBookmark);
        }
        // The new data may have fewer columns, in which case the present position is kept. Grid
        // columns include the indicator, so with an indicator of one column the last valid index
        // equals ColumnCount.
        if (LastCol <= NGrid->ColumnCount())
            NGrid->SetCol(LastCol);
        if (LastLeftCol <= NGrid->ColumnCount())
            NGrid->SetLeftCol(LastLeftCol);
    } catch (...) {
        if (dataset)
            dataset->SetDisablePostAll(false);
        throw;
    }
    if (dataset)
        dataset->SetDisablePostAll(false);
}

// Leaves the opened arrays and makes the root dataset the displayed one, if that was asked for.
// Failures of the core call are swallowed, and the request is cleared either way.
void TDataEditFrame::RestoreToRootDatasetIfNeeded()
{
    if (!ShouldRestoreToRootDataset || !FCCDatasetForDisplay)
        return;
    SaveGridPosition();
    TCCDataset *root = rootDataset();
    // Read before Refresh, which frees the wrappers on the stack. 0 stands for no known record,
    // since records count from 1.
    const int rootRecord = root && root->Active() ? root->RecNo() : 0;
    try {
        Refresh(FCCDatasetForDisplay->RestoreAsRootDataset());
    } catch (const std::exception &) {
    }
    RestoreGridPosition(true);
    // LastBookmark was taken in the nested level, so the root's own record number is applied after
    // it and has the last word.
    if (FCCDatasetForDisplay && FCCDatasetForDisplay->Active() && rootRecord > 0)
        FCCDatasetForDisplay->GotoMyBookmark(rootRecord);
    ShouldRestoreToRootDataset = false;
}

void TDataEditFrame::PrepareShowForEditableView(TCMForm *cmForm, TCMBase *cmBase)
{
    CMForm = cmForm;
    CMBase = cmBase;
    DrawPageRecordViewControls();
    UpdatePageRecordViewControls();
}

// --- Background work and enabling ----------------------------------------------------

void TDataEditFrame::QueryThreadForDataset(const std::function<void()> &threadExec,
                                           const std::function<void(bool)> &beforeDone,
                                           const std::function<void(bool)> &afterDone)
{
    // Starts a job from the main thread. threadExec runs on the worker and must leave the widgets
    // alone; beforeDone and afterDone run later on the main thread. The grid state is saved and
    // the views are frozen before the thread starts, while the old rows are still valid.
    DisableControls();
    FreezeDatasetViews();
    // The lambdas hold a bare this, which does not keep the frame alive. The weak token is tested
    // first, and hostAlive, which reads members, is called only if the token still exists.
    const std::weak_ptr<bool> alive = FAliveToken;
    auto aliveNow = [this, alive] { return !alive.expired() && hostAlive(); };
    ThreadCenter->StartThread([this, threadExec, beforeDone, afterDone, aliveNow] {
        // The timer belongs to the main thread, so the worker has it started there.
        ThreadCenter->Synchronize([this, aliveNow] {
            if (aliveNow())
                FetchProgressTimer->start();
        });
        if (threadExec)
            threadExec();
        ThreadCenter->Queue([this, beforeDone, afterDone, aliveNow] {
            if (!aliveNow())
                return;
            try {
                FetchProgressTimer->stop();
                fetchProgressEnded();
                // The flag is read at each call. If this callback binds a new dataset,
                // bindingSteps sets the flag, and the lines below already see it as true.
                if (beforeDone)
                    beforeDone(FFetchedNewDataset);
                if (!ExecFailInQueryThreadForDataset)
                    SetupControlsForQueryThreadDone(FFetchedNewDataset);
            } catch (const std::exception &error) {
                ShowMessageDlgBox(zplatform::MessageType::Error, QString::fromUtf8(error.what()), zplatform::ButtonOK);
            }
            if (afterDone)
                afterDone(FFetchedNewDataset);
            // Both flags describe one job and are cleared after the last callback has used them.
            // Painting resumes last, when the grids already stand on the new rows.
            FFetchedNewDataset = false;
            ExecFailInQueryThreadForDataset = false;
            ThawDatasetViews();
        });
    });
}

// The core library may free the rows of the page on screen as soon as a job
// fetches another: until the job's completion has shown the new page, the
// grids must not paint from them.
void TDataEditFrame::FreezeDatasetViews()
{
    // Jobs can overlap, so the freezes are counted and just the first switches painting off. For
    // two jobs the counter goes 1, 2, 1, 0, and the grids paint again at 0.
    if (FFrozenFetches++ == 0)
        for (QWidget *grid : {static_cast<QWidget *>(NGrid), static_cast<QWidget *>(NavigationGrid)})
            if (grid)
                grid->setUpdatesEnabled(false);
}

void TDataEditFrame::ThawDatasetViews()
{
    // A thaw without a matching freeze is ignored, which keeps the counter from falling below 0.
    if (FFrozenFetches == 0 || --FFrozenFetches > 0)
        return;
    for (QWidget *grid : {static_cast<QWidget *>(NGrid), static_cast<QWidget *>(NavigationGrid)})
        if (grid)
            grid->setUpdatesEnabled(true);
}

// Gives the view back after a job. Without a new dataset it just enables the controls and returns
// the focus; with one it also refreshes the view on screen and leaves the others marked stale
// until they are shown.
void TDataEditFrame::SetupControlsForQueryThreadDone(bool fetchedNewDataset)
{
    if (!hostAlive())
        return;
    UpdatePageRecordViewControls();
    EnableControls();
    if (fetchedNewDataset) {
        if (NGrid->UpdateStatusBar)
            NGrid->UpdateStatusBar(QString());
        FNeedToUpdateGridView = false;
        FNeedToUpdateTreeView = FNeedToUpdateJsonView = true;
        const TViewMode mode = ViewMode();
        if (mode == vmTree) {
            RefreshTreeView();
        } else if (mode == vmJson) {
            RefreshJsonView(false);
        } else {
            // The rows changed under the current cell even when its position
            // did not: the side panes show the new value.
            if (!IsFormView()) {
                GetBlobData();
                SetEditor(true);
            }
            // The form's editors were made for the former fields, so they are dropped before the
            // current mode is applied again.
            if (FFormViewInitialized)
                DestroyPanelFormView();
            SetIsFormView(IsFormView());
        }
    }
    // The view was disabled while the work ran, and the focus went on to
    // some button: keys typed next belong to the view.
    TryFocusOnMain();
}

// Records layout, position and frozen columns, then disables the view for the length of a job.
// EnableControls reads the same members back, so the two belong together as a pair.
void TDataEditFrame::DisableControls()
{
    SaveColProps(NGrid, ObtainCurrentColProps());
    SaveColProps(NavigationGrid, &FColPropsFormView);
    if (FCCDatasetForDisplay && FCCDatasetForDisplay->Active())
        LastBookmark = FCCDatasetForDisplay->GetMyBookmark();
    LastRow = NGrid->Row();
    LastCol = NGrid->Col();
    LastLeftCol = NGrid->LeftCol();
    // Taken before UnFreezeCol, which gives up the frozen columns; EnableControls sets them again
    // from this number.
    LastFixedCols = NGrid->FixedCols();
    NGrid->UnFreezeCol();
    Panel1->setEnabled(false);
    for (QWidget *panel : {PanelPageControls, PanelRecordControls, plViewer})
        if (panel)
            panel->setEnabled(false);
    if (OnDisableControls)
        OnDisableControls();
}

// Undoes DisableControls, usually on a new dataset. Layout comes first, then record, current
// column, left column and frozen columns, because the column numbers make sense only once the
// columns are in their former order.
void TDataEditFrame::EnableControls()
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    // The moves below are the program's, not the user's, and must not write pending changes.
    if (dataset)
        dataset->SetDisablePostAll(true);
    Panel1->setEnabled(true);
    RestoreColProps(NGrid, ObtainCurrentColProps(), true, true);
    RestoreColProps(NavigationGrid, &FColPropsFormView, true, false);
    if (dataset && dataset->Active()) {
        dataset->MoveBy(LastRow - NGrid->Row());
        dataset->GotoMyBookmark(LastBookmark);
    }
    // Columns with a foreign key open the referenced rows from "...".
    if (HasForeignKey)
        for (int i = 0; i < NGrid->ColumnCount(); ++i)
            if (HasForeignKey(i))
                NGrid->SetColumnButtonStyle(NGrid->Column(i), cbsEllipsis);
    if (LastCol <= NGrid->ColumnCount())
        NGrid->SetCol(LastCol);
    if (LastLeftCol <= NGrid->ColumnCount())
        NGrid->SetLeftCol(LastLeftCol);
    if (LastFixedCols <= NGrid->ColumnCount())
        NGrid->SetFixedCols(LastFixedCols);
    SetGridButton();
    for (QWidget *panel : {PanelPageControls, PanelRecordControls, plViewer})
        if (panel)
            panel->setEnabled(true);
    if (OnEnableControls)
        OnEnableControls();
    SetClColumns();
    if (dataset)
        dataset->SetDisablePostAll(false);
}

// The light form for a copy: it saves no layout or position, since it leaves the grid and its
// dataset as they are.
void TDataEditFrame::DisableControlsForCopy()
{
    Panel1->setEnabled(false);
    if (OnDisableControls)
        OnDisableControls();
}

void TDataEditFrame::EnableControlsForCopy()
{
    Panel1->setEnabled(true);
    if (OnEnableControls)
        OnEnableControls();
}

// Fetches the current cell's blob when quick mode left it out. It needs an open dataset with rows,
// a fetch callback and a blob column, and does nothing otherwise.
void TDataEditFrame::GetBlobData()
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active() || !QuickMode || !OnActionFetchBlob || dataset->RecordCount() == 0)
        return;
    // Grid columns include the indicator and field positions do not: with an offset of 1, grid
    // column 3 is field 2.
    const int column = NGrid->Col() - NGrid->IndicatorOffset();
    if (column < 0 || column >= int(dataset->FieldInfos().size()))
        return;
    const auto type = dataset->FieldInfos()[std::size_t(column)].FieldType;
    if (type != DatasetFieldTypeStringBlob && type != DatasetFieldTypeBlob)
        return;
    const char *data = nullptr;
    qint64 size = 0;
    // RecNo counts from 1 and raw rows from 0, so record 5 is row 4.
    const int row = dataset->RecNo() - 1;
    dataset->ObtainRawData(column, row, data, size);
    // A value of exactly one byte FF marks a blob not yet loaded; everything else counts as
    // present and is not fetched again.
    if (!(size == 1 && data && quint8(data[0]) == 0xFF))
        return;
    // A copy, so that the worker does not read the member while the main thread may change it.
    // Column and row are captured too, and a later move does not redirect the fetch.
    const auto fetch = OnActionFetchBlob;
    const std::weak_ptr<bool> alive = FAliveToken;
    ThreadCenter->StartThread([this, fetch, column, row, alive] {
        fetch(column, row);
        ThreadCenter->Queue([this, alive] {
            if (!alive.expired() && hostAlive() && FCCDatasetForDisplay)
                NGrid->viewport()->update();
        });
    });
}

// --- Navigator ---------------------------------------------------------------------------

void TDataEditFrame::TovelDBNavigator1BeforeAction(TNavigateBtn button)
{
    // A refresh is wholly the host's business, so Abort ends the navigator's own action after the
    // callback.
    if (button == nbRefresh) {
        if (OnNavigatorRefresh)
            OnNavigatorRefresh();
        Abort();
    }
    if (button == nbStop) {
        if (OnNavigatorStop)
            OnNavigatorStop();
        return;
    }
    auto *dataset = dynamic_cast<TCCDataset *>(NGrid->DataSet());
    if (!dataset || !dataset->Active())
        return;
    switch (button) {
    case nbInsert:
    case nbAppend:
        // A document is written whole: in the JSON view, or with no row to
        // start from, the document editor takes the place of a new row.
        if (dataset->ConnType() == ccMONGODB &&
            (ViewMode() == vmJson || (ViewMode() == vmGrid && dataset->RecordCount() == 0))) {
            InsertDocument();
            Abort();
        }
        // A new row starts without selected rows, and pending changes are dealt with before it is
        // opened.
        NGrid->SelectedRows().Clear();
        dataset->BeforePostAll();
        break;
    case nbFirst:
    case nbPrior:
        // Pending changes are written only if the step really leaves the record. On record 1, with
        // Eof not set, first and prior go nowhere and nothing is written.
        if (dataset->Eof() || dataset->RecNo() > 1)
            dataset->BeforePostAll();
        break;
    case nbNext:
    case nbLast:
        // The same at the other end: on record 20 of 20, next and last write nothing unless Eof is
        // set.
        if (dataset->Eof() || dataset->RecNo() < dataset->RecordCount())
            dataset->BeforePostAll();
        break;
    case nbPost:
        // Set before BeforePostAll, so it is in force while that runs. Among the buttons, just the
        // explicit Post sets it here.
        FCanPostAll = true;
        dataset->BeforePostAll();
        break;
    default:
        break;
    }
}

// Brings the views in line with what the button did: the tree after an append or cancel, the JSON
// view after a cancel, and the form editors whenever the form is on screen.
void TDataEditFrame::TovelDBNavigator1AfterAction(TNavigateBtn button)
{
    // An open cell editor still holds the text that was just cancelled and is closed with it.
    if (button == nbCancel && NGrid->EditorMode())
        NGrid->SetEditorMode(false);
    if ((button == nbAppend || button == nbCancel) && ViewMode() == vmTree) {
        FNeedToUpdateTreeView = true;
        RefreshTreeView();
    }
    // The JSON view shows the values the cancel gave back, not the dropped ones.
    if (button == nbCancel && ViewMode() == vmJson)
        RefreshDocumentViewsAfterChanges();
    ShowHidePostAllPanel(false);
    if (IsFormView())
        reloadFormEdits();
}

void TDataEditFrame::UpdateGridNavigatorHints()
{
    // Hints are matched to the buttons by position. Both branches below add exactly three, which
    // keeps the list at eleven and the last four on their buttons.
    QStringList hints{Localization::rsDEFirstRecord, Localization::rsDEPreviousRecord, Localization::rsDENextRecord,
                      Localization::rsDELastRecord};
    if (CCConnType() == ccMONGODB) {
        const bool nested = FCCDatasetForDisplay && FCCDatasetForDisplay != rootDataset();
        hints << (nested ? Localization::rsDEInsertElement : Localization::rsDEInsertDocument)
              << (nested ? Localization::rsDEAddElement : Localization::rsDEAddDocument)
              << (nested ? Localization::rsDEDeleteElements : Localization::rsDEDeleteDocuments);
    } else {
        hints << Localization::rsDEInsertRecord << Localization::rsDEAddRecord << Localization::rsDEDeleteRecords;
    }
    hints << Localization::rsDEApplyChanges << Localization::rsDEDiscardChanges << Localization::rsDERefresh
          << Localization::rsDEStop;
    TovelDBNavigator1->SetHints(hints);
}

// --- Breadcrumbs of the dataset stack -------------------------------------------------

void TDataEditFrame::UpdateDatasetBreadCrumbs()
{
    for (QToolButton *button : FBreadCrumbButtonList)
        button->deleteLater();
    FBreadCrumbButtonList.clear();
    delete sbBreadCrumb->takeWidget();
    // The bar comes with the first opened array and then stays, so that the
    // grid does not jump up and down as the user goes in and out of arrays.
    if (FCCDatasets.empty() || (FCCDatasets.size() < 2 && PanelBreadCrumbView->isHidden()))
        return;
    auto *strip = new QWidget;
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(4);
    for (std::size_t i = 0; i < FCCDatasets.size(); ++i) {
        TCCDataset *level = FCCDatasets[i];
        // The first level has no description of its own. It takes the name of CMBase, or the
        // localized word for a result if there is none, so a button is never blank.
        QString text = i > 0 ? CoreFacade->obtainStackedDatasetDescription(level->CCHandle()) : QString();
        if (text.isEmpty())
            text = CMBase ? CMBase->Name() : QString();
        if (text.isEmpty())
            text = Localization::rsDEResult;
        if (i > 0) {
            auto *arrow = new QLabel(QStringLiteral("›"), strip);
            layout->addWidget(arrow);
        }
        auto *button = new QToolButton(strip);
        button->setAutoRaise(true);
        button->setText(text);
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
        button->setCheckable(true);
        button->setChecked(level == FCCDatasetForDisplay);
        // The handle is captured, not the wrapper, because wrappers are deleted and made anew on a
        // refresh while the core handle identifies the level.
        void *handle = level->CCHandle();
        connect(button, &QToolButton::clicked, this, [this, handle] {
            // Clicking a level goes back to it; the levels above it close.
            if (!FCCDatasetForDisplay || FCCDatasetForDisplay->CCHandle() == handle) {
                UpdateDatasetBreadCrumbs();
                return;
            }
            CollapseArrayDatasetAt(handle);
        });
        layout->addWidget(button);
        FBreadCrumbButtonList.push_back(button);
    }
    // Gives the strip its full width now, since showBreadCrumbArrows compares that width with the
    // viewport.
    strip->adjustSize();
    sbBreadCrumb->setWidget(strip);
    PanelBreadCrumbView->show();
    showBreadCrumbArrows();
}

void TDataEditFrame::showBreadCrumbArrows()
{
    // The arrows show only while the strip is wider than its room.
    const QWidget *strip = sbBreadCrumb->widget();
    const bool overflow = strip && strip->width() > sbBreadCrumb->viewport()->width();
    btBreadCrumbLeft->setVisible(overflow);
    btBreadCrumbRight->setVisible(overflow);
}

void TDataEditFrame::RemoveCollapsedColProps(TColPropList *colProps, const TFieldExpansionInfos *expansionInfos,
                                             const QString &fieldName, bool all)
{
    ::RemoveCollapsedColProps(colProps, expansionInfos, fieldName, all);
}

// --- Dataset events ---------------------------------------------------------------------

void TDataEditFrame::DatasetBeforeScroll(TDataSet *)
{
    // Steps in only when the user leaves a record from the form's own grid with changes still
    // waiting. Moves made from elsewhere, or without changes, pass straight through.
    if (!IsFormView() || !FFormViewInitialized || !NavigationGrid->hasFocus() || !IsWaitingForApplyCancel())
        return;
    NGrid->CUAfterDatasetDoneEvent = nullptr;
    bool saved = true;
    NGrid->CUAfterDatasetDoneRef = [&saved](bool success, bool) { saved = success; };
    // The user is asked, unless the connection already works with commit and rollback.
    const bool ask = !((IsFormView() || ViewMode() == vmTree) && ObtainNeedCommitRollback && ObtainNeedCommitRollback());
    SaveDataset(false, ask);
    // Abort keeps the dataset on its record. That happens if saving failed, or if the user was
    // asked and the changes are still waiting.
    if (!saved || (ask && IsWaitingForApplyCancel()))
        Abort();
}

void TDataEditFrame::DatasetErrorHandler(TDataSet *, const std::exception &error)
{
    ShowMessageWithIcon(QString::fromUtf8(error.what()), int(zplatform::MessageType::Information));
}

void TDataEditFrame::FocusGrid()
{
    if (NGrid->isVisible() && NGrid->isEnabled())
        NGrid->setFocus();
}

// --- Multi-cell update ----------------------------------------------------------------

void TDataEditFrame::ArmSelectedCellsUpdate(QObject *source)
{
    // Each keystroke restarts the timer, so the cells are written once typing pauses and not for
    // every letter. The latest source replaces an earlier one.
    FUpdateSelectedCellsSource = source;
    FUpdateSelectedCellsTimer->start();
}

// Writes one text into every selected cell, or into the current cell if no block is selected. Each
// record is visited, edited and posted in turn. Read-only datasets and read-only fields are left
// unchanged.
void TDataEditFrame::writeSelectedCells(const QString &text)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active() || dataset->ReadOnly())
        return;
    const int offset = NGrid->IndicatorOffset();
    const auto &block = NGrid->SelectedCellsCoordinate;
    QList<int> columns;
    int firstRow = dataset->RecNo(), lastRow = dataset->RecNo();
    // The block holds left column, top row, right column and bottom row, in that order; -1 in the
    // first place means there is none.
    if (block[0] != -1) {
        for (int c = block[0]; c <= block[2]; ++c)
            columns << c - offset;
        // Block rows are grid rows; the first data row is right below the titles.
        const int top = dataset->RecNo() - (NGrid->Row() - block[1]);
        // If record 12 stands on grid row 6 and the block covers rows 4 to 7, top is 12 - (6 - 4)
        // = 10 and the last record is 10 + 3 = 13.
        firstRow = top;
        lastRow = top + (block[3] - block[1]);
    } else {
        columns << NGrid->Col() - offset;
    }
    const int current = dataset->RecNo();
    // Without this, each step to the next record could send the changes so far, instead of leaving
    // them all for one common apply.
    dataset->SetDisablePostAll(true);
    try {
        for (int record = firstRow; record <= lastRow; ++record) {
            // A block may reach past the data, for example below the last record; those rows are
            // skipped.
            if (record < 1 || record > dataset->RecordCount())
                continue;
            dataset->GotoMyBookmark(record);
            dataset->Edit();
            for (int column : columns)
                if (column >= 0 && column < NGrid->ColumnCount() && NGrid->Column(column)->Field &&
                    !NGrid->Column(column)->Field->ReadOnly)
                    NGrid->Column(column)->Field->SetAsString(text);
            dataset->Post();
        }
        // The loop moved the cursor, so the record the user was on becomes current again.
        dataset->GotoMyBookmark(current);
    } catch (const EAbort &) {
    } catch (const std::exception &error) {
        DatasetErrorHandler(dataset, error);
    }
    dataset->SetDisablePostAll(false);
}

// Writes the typed text where it belongs. Called by the timer it uses the remembered source;
// called with an editor as sender it uses that editor. Grid cells, plain Qt editors and the two
// text panes each take their own path.
void TDataEditFrame::UpdateSelectedCellsTimerTimer(QObject *sender)
{
    QObject *source = sender == FUpdateSelectedCellsTimer ? FUpdateSelectedCellsSource.data() : sender;
    FUpdateSelectedCellsTimer->stop();
    QString text;
    if (source && source == NGrid) {
        // What the user types into one cell goes into every selected cell;
        // the cell being typed into takes it from its own editor. Once that
        // editor has closed without writing its text (Escape, Discard, a page
        // read again), the edit the text was typed for is over.
        TInplaceEdit *editor = NGrid->EditorMode() ? NGrid->InplaceEditor() : nullptr;
        if (editor && FCCDatasetForDisplay && !FCCDatasetForDisplay->ReadOnly()) {
            try {
                // The fields can be changed only while the dataset is in an edit state, and typing
                // in the cell may not have put it there yet.
                if (FCCDatasetForDisplay->State() != dsEdit && FCCDatasetForDisplay->State() != dsInsert)
                    FCCDatasetForDisplay->Edit();
                NGrid->UpdateSelectedCellsForCUMultiEdit(editor->text(), false, true);
            } catch (const EAbort &) {
            } catch (const std::exception &error) {
                DatasetErrorHandler(FCCDatasetForDisplay, error);
            }
        }
        // Null means the text is already written, so the general write at the end is skipped.
        source = nullptr;
    } else if (auto *edit = qobject_cast<QLineEdit *>(source))
        text = edit->text();
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(source))
        text = memo->toPlainText();
    else if (source && (source == FMeEditor || source == FJsonEditor)) {
        // The text panes write through writeEditorText and not cell by cell.
        writeEditorText(static_cast<TEEMemo *>(source)->EEMemoText());
        if (IsFormView())
            reloadFormEdits();
        source = nullptr;
    } else
        source = nullptr;
    if (source) {
        // Reached just for the line and memo editors. The form is read again afterwards, so its
        // editors show what the fields really accepted.
        writeSelectedCells(text);
        if (IsFormView())
            reloadFormEdits();
    }
    ShowHidePostAllPanel(false);
}

// Writes text still waiting on the timer at once, for callers about to do something that would
// overtake it. If nothing is waiting it does nothing.
void TDataEditFrame::FlushSelectedCellsUpdate(QObject *sender)
{
    if (!FUpdateSelectedCellsTimer->isActive())
        return;
    UpdateSelectedCellsTimerTimer(sender ? sender : FUpdateSelectedCellsTimer);
    // Writing can change editors and so arm the timer again; this second stop keeps the same text
    // from being written twice.
    FUpdateSelectedCellsTimer->stop();
}

// --- ENUM and SET pick lists ------------------------------------------------------------

void TDataEditFrame::SetEnumLists()
{
    // Fills the pick lists of ENUM and SET columns for MySQL, MariaDB and PostgreSQL. Each such
    // column asks the core library on its own thread, and the answer is put into the field on the
    // main thread.
    TCCDataset *dataset = FCCDatasetForDisplay;
    const TCCConnType connType = CCConnType();
    if (!dataset || !dataset->Active() || !CMBase ||
        (connType != ccMYSQL && connType != ccPGSQL && connType != ccMARIADB))
        return;
    void *handle = dataset->CCHandle();
    void *holder = CMBase->CCHolder();
    if (!handle || !holder)
        return;
    QList<int> columns;
    const auto &infos = dataset->FieldInfos();
    for (int i = 0; i < int(infos.size()); ++i)
        if (infos[std::size_t(i)].FieldType == DatasetFieldTypeEnum ||
            infos[std::size_t(i)].FieldType == DatasetFieldTypeSet)
            columns << i;
    // Set before the first thread starts, so the completions count down from the full number.
    FEnumCount = int(columns.size());
    const std::weak_ptr<bool> alive = FAliveToken;
    for (int column : columns) {
        ThreadCenter->StartThread([this, alive, holder, handle, column] {
            // The core library reads this block through an untyped pointer, so the order and types
            // of its members are part of the interface.
            struct {
                void *dataset;
                qint32 columnIndex;
            } params{handle, column};
            StringObjectList values;
            CoreFacade->obtainMiscListForEnumGroup(holder, MiscTableViewColumnEnumValues, &params, false, false,
                                                   &values);
            QStringList texts;
            // The values are unescaped and copied into Qt strings on the worker, so only those
            // cross to the main thread.
            for (qsizetype i = 0; i < values.Count(); ++i)
                texts << UnescapeSQLString(values.Strings(i));
            ThreadCenter->Queue([this, alive, column, texts] {
                if (alive.expired() || !*alive.lock() || !hostAlive())
                    return;
                bool filled = false;
                TCCDataset *shown = FCCDatasetForDisplay;
                // Another dataset may be displayed by now, so the column is checked against the
                // present fields, and the cast skips a field of another type.
                if (shown && column < int(shown->FieldInfos().size())) {
                    TField *field = shown->FindField(shown->FieldInfos()[std::size_t(column)].FieldName);
                    if (auto *wide = dynamic_cast<TTovelWideStringField *>(field)) {
                        wide->PickList = texts;
                        filled = true;
                    }
                }
                --FEnumCount;
                // The buttons depend on the pick lists and are set up together when the counter
                // reaches 0: for three columns it goes 2, 1, 0.
                if (filled && FEnumCount == 0) {
                    SetGridButton();
                    SetFormViewButton();
                }
            });
        });
    }
}

// --- Poster notifications -----------------------------------------------------------------

void TDataEditFrame::subscribePoster()
{
    // The root dataset's handle is passed as the subject of both subscriptions, so they need
    // renewing when the root is replaced.
    FPosterSubject = rootDataset() ? rootDataset()->CCHandle() : nullptr;
    if (!NotificationCenter)
        return;
    // The handler is given by name, so renaming the method means changing this string too.
    NotificationCenter->addObserver(this, this, QStringLiteral("OnCSDatasetPosterExecuted"),
                                    QStringLiteral("CSDatasetPosterExecuted"), FPosterSubject, nullptr);
    NotificationCenter->addObserver(this, this, QStringLiteral("OnCSDatasetPosterError"),
                                    QStringLiteral("CSDatasetPosterError"), FPosterSubject, nullptr);
}

void TDataEditFrame::unsubscribePoster()
{
    if (!NotificationCenter)
        return;
    // Removes just the two poster subscriptions; other observers of the frame stay until the
    // destructor.
    NotificationCenter->removeAllObserver(this, QStringLiteral("CSDatasetPosterExecuted"));
    NotificationCenter->removeAllObserver(this, QStringLiteral("CSDatasetPosterError"));
}

namespace {
// The poster's user information: two 32-bit integers, then the statement.
struct PosterUserInfo {
    // The notification's raw pointer is cast straight to this struct, so member order and widths
    // must match what the sender fills in.
    qint32 first;
    qint32 second;
    const char *query;
};
} // namespace

void TDataEditFrame::OnCSDatasetPosterExecuted(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    if (!ccUserInfo)
        return;
    const auto *info = static_cast<const PosterUserInfo *>(ccUserInfo);
    // QByteArray copies the characters, so the statement stays valid after the notification ends.
    // A null statement becomes an empty one.
    OnCSDatasetPosterExecuted(info->first, info->second, QByteArray(info->query ? info->query : ""));
}

void TDataEditFrame::OnCSDatasetPosterError(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    if (!ccUserInfo)
        return;
    const auto *info = static_cast<const PosterUserInfo *>(ccUserInfo);
    // The error handler takes the second number and the statement; the first number is not passed
    // on.
    OnCSDatasetPosterError(info->second, QByteArray(info->query ? info->query : ""));
}
