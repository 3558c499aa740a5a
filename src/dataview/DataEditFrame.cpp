#include "DataEditFrame.h"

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

#include <algorithm>

using namespace libkorInterface;

namespace {

QWidget *makePanel(QWidget *parent, QBoxLayout::Direction direction = QBoxLayout::TopToBottom)
{
    auto *panel = new QWidget(parent);
    auto *layout = new QBoxLayout(direction, panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return panel;
}

QToolButton *barButton(QWidget *panel, const QString &text, const QString &hint)
{
    auto *button = new QToolButton(panel);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(24, 22);
    panel->layout()->addWidget(button);
    return button;
}

} // namespace

TDataEditFrame::TDataEditFrame(QWidget *owner, QWidget *parent)
    : QFrame(parent ? parent : owner), FAliveToken(std::make_shared<bool>(true))
{
    Limit = DataEditOptionNoOfRows();
    UseLimit = DataEditOptionLimitRecord();

    auto *frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    Panel1 = makePanel(this, QBoxLayout::LeftToRight);
    frameLayout->addWidget(Panel1, 1);

    PanelFormViewLeft = makePanel(Panel1);
    NavigationGrid = new TZelmoraGrid(PanelFormViewLeft);
    NavigationGrid->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines);
    NavigationGrid->ShowMemo = true;
    NavigationGrid->ShowImage = true;
    PanelFormViewLeft->layout()->addWidget(NavigationGrid);
    PanelFormViewLeft->setMinimumWidth(160);
    PanelFormViewLeft->hide();
    Panel1->layout()->addWidget(PanelFormViewLeft);

    auto *panelMain = makePanel(Panel1);
    Panel1->layout()->addWidget(panelMain);
    PanelMainClient = makePanel(panelMain);
    panelMain->layout()->addWidget(PanelMainClient);

    PanelPostAll = makePanel(panelMain, QBoxLayout::LeftToRight);
    FPostAllMsgLabel = new QLabel(PanelPostAll);
    auto *apply = new QPushButton(Localization::rsDEApply, PanelPostAll);
    auto *discard = new QPushButton(Localization::rsDEDiscard, PanelPostAll);
    PanelPostAll->layout()->addWidget(FPostAllMsgLabel);
    static_cast<QBoxLayout *>(PanelPostAll->layout())->addStretch();
    PanelPostAll->layout()->addWidget(apply);
    PanelPostAll->layout()->addWidget(discard);
    connect(apply, &QPushButton::clicked, this, [this] { SaveDataset(false, false); });
    connect(discard, &QPushButton::clicked, this, [this] { postAllCancel(); });
    PanelPostAll->hide();
    panelMain->layout()->addWidget(PanelPostAll);

    PanelGrid = makePanel(PanelMainClient);
    PanelBreadCrumbView = makePanel(PanelGrid, QBoxLayout::LeftToRight);
    PanelBreadCrumbView->setFixedHeight(34);
    btBreadCrumbLeft = new QToolButton(PanelBreadCrumbView);
    btBreadCrumbLeft->setText(QStringLiteral("<"));
    btBreadCrumbLeft->setAutoRaise(true);
    btBreadCrumbRight = new QToolButton(PanelBreadCrumbView);
    btBreadCrumbRight->setText(QStringLiteral(">"));
    btBreadCrumbRight->setAutoRaise(true);
    sbBreadCrumb = new QScrollArea(PanelBreadCrumbView);
    sbBreadCrumb->setFrameShape(QFrame::NoFrame);
    sbBreadCrumb->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sbBreadCrumb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sbBreadCrumb->setWidgetResizable(false);
    PanelBreadCrumbView->layout()->addWidget(btBreadCrumbLeft);
    PanelBreadCrumbView->layout()->addWidget(sbBreadCrumb);
    PanelBreadCrumbView->layout()->addWidget(btBreadCrumbRight);
    btBreadCrumbLeft->hide();
    btBreadCrumbRight->hide();
    connect(btBreadCrumbLeft, &QToolButton::clicked, this, [this] {
        sbBreadCrumb->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    });
    connect(btBreadCrumbRight, &QToolButton::clicked, this, [this] {
        sbBreadCrumb->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    });
    PanelBreadCrumbView->hide();
    PanelGrid->layout()->addWidget(PanelBreadCrumbView);
    NGrid = new TZelmoraGrid(PanelGrid);
    NGrid->SetOptions(dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs |
                      dgConfirmDelete | dgMultiSelect | dgTitleClick | dgTitleHotTrack);
    NGrid->EnableZoom = true;
    // Long text and pictures are shown in their cells: SQLite hands every
    // text column over as a memo, and a grid of "(WIDEMEMO)" shows nothing.
    NGrid->ShowMemo = true;
    NGrid->ShowImage = true;
    PanelGrid->layout()->addWidget(NGrid);
    PanelMainClient->layout()->addWidget(PanelGrid);

    PanelFormView = new QScrollArea(PanelMainClient);
    PanelFormView->setWidgetResizable(true);
    PanelFormViewContainer = new QWidget;
    PanelFormView->setWidget(PanelFormViewContainer);
    PanelFormView->hide();
    PanelMainClient->layout()->addWidget(PanelFormView);

    PanelTreeView = makePanel(PanelMainClient);
    FTreeViewFrame = new TDatasetTreeViewFrame(PanelTreeView);
    PanelTreeView->layout()->addWidget(FTreeViewFrame);
    PanelTreeView->hide();
    PanelMainClient->layout()->addWidget(PanelTreeView);

    PanelJsonView = makePanel(PanelMainClient);
    FJsonViewMemo = new TEEMemo(bsNone);
    FJsonViewMemo->setParent(PanelJsonView);
    PanelJsonView->layout()->addWidget(FJsonViewMemo);
    FJsonViewMemo->OnSelectionChanged = [this](qint64 position, qint64 length) {
        if (FJsonSelectionAttached)
            JsonViewMemoSelectionChanged(position, length);
    };
    PanelJsonView->hide();
    PanelMainClient->layout()->addWidget(PanelJsonView);

    PanelBottom2 = makePanel(this, QBoxLayout::LeftToRight);
    PanelBottom2->setFixedHeight(24);
    frameLayout->addWidget(PanelBottom2);
    TovelDBNavigator1 = new TTovelDBNavigator(PanelBottom2);
    TovelDBNavigator1->setFixedWidth(11 * 22);
    TovelDBNavigator1->SetupButtonsImage(DataEditOptionDarkTheme());
    TovelDBNavigator1->BeforeAction = [this](TTovelDBNavigator *, TNavigateBtn button) {
        TovelDBNavigator1BeforeAction(button);
    };
    TovelDBNavigator1->AfterAction = [this](TTovelDBNavigator *, TNavigateBtn button) {
        TovelDBNavigator1AfterAction(button);
    };
    TovelDBNavigator1->IsInserting = [this] {
        return FCCDatasetForDisplay && FCCDatasetForDisplay->Active() && FCCDatasetForDisplay->State() == dsInsert;
    };
    PanelBottom2->layout()->addWidget(TovelDBNavigator1);
    PanelRecordControls = makePanel(PanelBottom2, QBoxLayout::LeftToRight);
    PanelRecordControls->hide();
    PanelPageControls = makePanel(PanelBottom2, QBoxLayout::LeftToRight);
    static_cast<QBoxLayout *>(PanelBottom2->layout())->addStretch();
    PanelBottom2->layout()->addWidget(PanelRecordControls);
    PanelBottom2->layout()->addWidget(PanelPageControls);

    FetchProgressTimer = new QTimer(this);
    FetchProgressTimer->setInterval(50);
    FUpdateSelectedCellsTimer = new QTimer(this);
    FUpdateSelectedCellsTimer->setInterval(100);
    connect(FUpdateSelectedCellsTimer, &QTimer::timeout, this,
            [this] { UpdateSelectedCellsTimerTimer(FUpdateSelectedCellsTimer); });

    SetLocalization();
    ApplyTheme();
}

TDataEditFrame::~TDataEditFrame()
{
    FDestroying = true;
    *FAliveToken = false;
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    FUpdateSelectedCellsTimer->stop();
    unbind();
    for (TCCDataset *dataset : FCCDatasets)
        freeDataset(dataset);
    FCCDatasets.clear();
}

void TDataEditFrame::SetLocalization()
{
    setWindowTitle(QString());
    UpdateGridNavigatorHints();
}

void TDataEditFrame::ApplyTheme()
{
    const bool dark = DataEditOptionDarkTheme();
    const TColor color = dark ? 0x202020 : clWindow;
    NGrid->SetColor(color);
    NavigationGrid->SetColor(color);
    if (dark) {
        NGrid->SetFontColor(0xE0E0E0);
        NavigationGrid->SetFontColor(0xE0E0E0);
    }
    TovelDBNavigator1->SetupButtonsImage(dark);
    showViewPictures();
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

bool TDataEditFrame::hostAlive() const
{
    return !FDestroying && (ParentFormID == 0 || IsFormAlive(ParentFormID));
}

// --- Datasets and the stack ---------------------------------------------------------

TCCConnType TDataEditFrame::CCConnType() const
{
    return FCCDatasetForDisplay ? FCCDatasetForDisplay->ConnType() : ccUnknown;
}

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
    dataset->BeforeScroll = [this](TDataSet *dataSet) { DatasetBeforeScroll(dataSet); };
    dataset->AfterScroll = [this](TDataSet *) {
        if (IsFormView())
            reloadFormEdits();
        TovelDBNavigator1->UpdateButtons();
        GetBlobData();
    };
    dataset->AfterPost = [this](TDataSet *) { ShowHidePostAllPanel(false); };
    dataset->OnPostAll = [this] { OnDatasetPostAll(); };
    dataset->OnInsert = [this] { OnDatasetInsert(); };
    return dataset;
}

void TDataEditFrame::freeDataset(TCCDataset *dataset)
{
    if (!dataset)
        return;
    try {
        dataset->Close();
    } catch (const std::exception &) {
    }
    delete dataset;
}

void TDataEditFrame::unbind()
{
    FCCDatasetForDisplay = nullptr;
    TovelDBNavigator1->SetDataSet(nullptr);
    NGrid->SetDataSet(nullptr);
    NavigationGrid->SetDataSet(nullptr);
}

void TDataEditFrame::bindDisplay(TCCDataset *dataset)
{
    FCCDatasetForDisplay = dataset;
    NGrid->SetDataSet(dataset);
    NavigationGrid->SetDataSet(dataset);
    TovelDBNavigator1->SetDataSet(dataset);
}

void TDataEditFrame::bindingSteps(TCCDataset *dataset)
{
    bindDisplay(dataset);
    FFetchedNewDataset = true;
    FNeedToUpdateTreeView = true;
    FNeedToUpdateJsonView = true;
    UpdateDatasetBreadCrumbs();
    UpdateGridNavigatorHints();
    ShowHidePostAllPanel(false);
    SetEnumLists();
    NGrid->AllowMouseDrag = dataset && dataset->Active();
    if (!dataset || !dataset->Active())
        TovelDBNavigator1->EnableStopRefreshBtnsOnly();
}

int TDataEditFrame::stackIndexOf(TCCDataset *dataset) const
{
    const auto it = std::find(FCCDatasets.begin(), FCCDatasets.end(), dataset);
    return it == FCCDatasets.end() ? -1 : int(it - FCCDatasets.begin());
}

void TDataEditFrame::SetCCDataset(void *hDataset)
{
    if (!hDataset)
        return;
    int position = -1;
    if (TCCDataset *old = FCCDatasetForDisplay) {
        position = stackIndexOf(old);
        if (position >= 0)
            FCCDatasets.erase(FCCDatasets.begin() + position);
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

void TDataEditFrame::PushStackedDataset(void *hDataset)
{
    if (!hDataset)
        return;
    unbind();
    TCCDataset *dataset = CreateCCDataset(hDataset);
    FCCDatasets.push_back(dataset);
    bindingSteps(dataset);
}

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

void TDataEditFrame::CloseStackedDatasetsAbove(void *hDataset)
{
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
        if (dataset == FCCDatasetForDisplay)
            unbind();
        freeDataset(dataset);
    }
}

void TDataEditFrame::ReopenDisplayedDataset()
{
    const int index = stackIndexOf(FCCDatasetForDisplay);
    if (!FCCDatasetForDisplay || index < 0)
        return;
    TCCDataset *old = FCCDatasetForDisplay;
    void *handle = old->CCHandle();
    unbind();
    FCCDatasets.erase(FCCDatasets.begin() + index);
    freeDataset(old);
    TCCDataset *dataset = CreateCCDataset(handle);
    FCCDatasets.insert(FCCDatasets.begin() + index, dataset);
    bindingSteps(dataset);
}

void TDataEditFrame::ExpandArrayCellAsArrayDataset()
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    const int col = NGrid->Col() - NGrid->IndicatorOffset();
    if (!dataset || !dataset->Active() || col < 0 || col >= NGrid->ColumnCount() || !NGrid->Column(col)->Field)
        return;
    const int columnIndex = NGrid->Column(col)->Field->FieldNo - 1;
    const int rowIndex = dataset->RecNo() - 1;
    // The level below keeps its column settings for the way back.
    SaveColProps(NGrid, ObtainCurrentColProps());
    const int fixedCols = NGrid->FixedCols();
    UnFreezeColumns();
    setUpdatesEnabled(false);
    bool opened = false;
    auto finish = [&] {
        if (!opened)
            NGrid->SetFixedCols(fixedCols);
        RestoreColProps(NGrid, ObtainCurrentColProps(), true, true);
        if (FCCDatasetForDisplay && FCCDatasetForDisplay->Active() && !FCCDatasetForDisplay->IsEmpty())
            FCCDatasetForDisplay->First();
        setUpdatesEnabled(true);
    };
    try {
        if (void *handle = dataset->ExpandArrayCellAsArrayDataset(columnIndex, rowIndex)) {
            PushStackedDataset(handle);
            opened = true;
            const QString key = ObtainStackedDatasetsKey();
            if (!FColPropsForArrayDatasets.contains(key))
                FColPropsForArrayDatasets.insert(key, std::make_shared<TColPropList>());
            // A freshly opened level has no expanded document fields.
            const int level = stackIndexOf(FCCDatasetForDisplay);
            if (level >= 0) {
                while (int(FFieldExpansionInfosInLevel.size()) <= level)
                    FFieldExpansionInfosInLevel.emplace_back();
                FFieldExpansionInfosInLevel[std::size_t(level)].clear();
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TDataEditFrame::CollapseArrayDatasetAt(void *targetDataset)
{
    TCCDataset *shown = FCCDatasetForDisplay;
    if (!targetDataset || !shown || shown->CCHandle() == targetDataset)
        return;
    const bool inStack = std::any_of(FCCDatasets.begin(), FCCDatasets.end(),
                                     [&](TCCDataset *level) { return level->CCHandle() == targetDataset; });
    if (!inStack)
        return;
    UnFreezeColumns();
    setUpdatesEnabled(false);
    qint32 row = 0, column = 0;
    auto finish = [&] {
        RestoreColProps(NGrid, ObtainCurrentColProps(), true, true);
        TCCDataset *target = FCCDatasetForDisplay;
        if (target && target->Active() && !target->IsEmpty()) {
            target->GotoMyBookmark(std::max(row, 0) + 1);
            // Back on the cell the array was opened from.
            for (int i = 0; i < NGrid->ColumnCount(); ++i)
                if (NGrid->Column(i)->Field && NGrid->Column(i)->Field->FieldNo - 1 == column) {
                    NGrid->SetCol(i + NGrid->IndicatorOffset());
                    break;
                }
        }
        setUpdatesEnabled(true);
    };
    try {
        SaveColProps(NGrid, ObtainCurrentColProps());
        row = shown->ObtainRowAtDatasetFromStackedDataset(targetDataset);
        column = shown->ObtainColumnAtDatasetFromStackedDataset(targetDataset);
        shown->CollapseArrayDatasetAt(targetDataset);
        ShowStackedDataset(targetDataset);
        CloseStackedDatasetsAbove(targetDataset);
        UpdateDatasetBreadCrumbs();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TDataEditFrame::CollapseArrayDatasetAtRoot()
{
    TCCDataset *shown = FCCDatasetForDisplay;
    if (!shown || shown == rootDataset() || shown->ObtainStackedDatasetsCount() == 0)
        return;
    CollapseArrayDatasetAt(rootDataset()->CCHandle());
}

QString TDataEditFrame::ObtainStackedDatasetsKey()
{
    QString key;
    const int index = stackIndexOf(FCCDatasetForDisplay);
    for (int i = 1; i <= index; ++i)
        key += CoreFacade->obtainStackedDatasetDescription(FCCDatasets[std::size_t(i)]->CCHandle());
    return key;
}

TColPropList *TDataEditFrame::ObtainCurrentColProps()
{
    if (!FCCDatasetForDisplay || FCCDatasetForDisplay == rootDataset())
        return &FColProps;
    if (stackIndexOf(FCCDatasetForDisplay) < 0)
        return nullptr;
    auto found = FColPropsForArrayDatasets.find(ObtainStackedDatasetsKey());
    return found == FColPropsForArrayDatasets.end() ? nullptr : found.value().get();
}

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
    if (dataset)
        dataset->SetDisablePostAll(true);
    try {
        RestoreColProps(NGrid, ObtainCurrentColProps(), true, restoreIndex);
        if (dataset && dataset->Active()) {
            dataset->MoveBy(LastRow - NGrid->Row());
            dataset->GotoMyBookmark(LastBookmark);
        }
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

void TDataEditFrame::RestoreToRootDatasetIfNeeded()
{
    if (!ShouldRestoreToRootDataset || !FCCDatasetForDisplay)
        return;
    SaveGridPosition();
    TCCDataset *root = rootDataset();
    const int rootRecord = root && root->Active() ? root->RecNo() : 0;
    try {
        Refresh(FCCDatasetForDisplay->RestoreAsRootDataset());
    } catch (const std::exception &) {
    }
    RestoreGridPosition(true);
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

void TDataEditFrame::SetViewMode(TViewMode value)
{
    switch (value) {
    case vmGrid: SetIsFormView(false); break;
    case vmForm: SetIsFormView(true); break;
    case vmTree: SwitchToTreeView(); break;
    case vmJson: SwitchToJsonView(); break;
    }
}

void TDataEditFrame::showViewPanel(QWidget *panel)
{
    for (QWidget *view : {static_cast<QWidget *>(PanelGrid), static_cast<QWidget *>(PanelFormView), PanelTreeView,
                          PanelJsonView})
        view->setVisible(view == panel);
}

void TDataEditFrame::SetIsFormView(bool value)
{
    const bool formShowedBefore = IsFormView();
    SaveCurrentColProps();
    setUpdatesEnabled(false);
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (value) {
        PanelFormViewLeft->show();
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
}

void TDataEditFrame::SwitchToTreeView()
{
    // The node of the current cell, so that the tree opens where the grid was.
    QString nodePath;
    bool havePath = false;
    if (!PanelGrid->isHidden()) {
        if (NGrid->EditorMode())
            NGrid->SetEditorMode(false);
        const int column = NGrid->Col() - NGrid->IndicatorOffset();
        if (FCCDatasetForDisplay && FCCDatasetForDisplay == rootDataset() && column >= 0 &&
            column < NGrid->ColumnCount() && NGrid->Column(column)->Field) {
            nodePath = NGrid->Column(column)->FieldName;
            havePath = true;
        }
    }
    showViewPanel(PanelTreeView);
    PanelFormViewLeft->hide();
    UpdatePageRecordViewControls();
    goBackToRootForWholeDocuments();
    RefreshTreeView();
    if (havePath)
        FTreeViewFrame->SelectDataRowByNodePath(nodePath);
}

void TDataEditFrame::RefreshTreeView()
{
    if (!FNeedToUpdateTreeView)
        return;
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (dataset && dataset->Active() && dataset->RecordCount() > 0) {
        const int row = std::max(dataset->RecNo(), 1) - 1;
        FTreeViewFrame->PrepareShow(rowJson(row), row, dataset->ReadOnly());
    } else {
        FTreeViewFrame->Clear();
    }
    FNeedToUpdateTreeView = false;
    ShowHidePostAllPanel(false);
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
    qDeleteAll(PanelFormViewContainer->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    delete PanelFormViewContainer->layout();
    EditArray.clear();
    FFormEditors.clear();
    LabelArray.clear();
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
    for (int i = 0; i < dataset->FieldCount(); ++i) {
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
        editor->setEnabled(!dataset->ReadOnly() && !field->ReadOnly);
        layout->addWidget(label, row, 0, Qt::AlignTop);
        layout->addWidget(editor, row, 1, Qt::AlignTop | (dynamic_cast<TDBImage *>(editor) ? Qt::AlignLeft : Qt::Alignment()));
        LabelArray.push_back(label);
        EditArray.push_back(editor);
        FFormEditors.push_back(link);
        // Date and time fields, SET fields with values and FILE fields edit
        // through the popup value editor behind a "..." button.
        const TCMDatasetFieldType type =
            i < int(infos.size()) ? infos[std::size_t(i)].FieldType : DatasetFieldTypeDefault;
        auto *wide = dynamic_cast<TTovelWideStringField *>(field);
        const bool ellipsis = dynamic_cast<TTovelCustomDateTimeField *>(field) ||
                              (wide && type == DatasetFieldTypeSet && !wide->PickList.isEmpty()) ||
                              (wide && type == DatasetFieldTypeFile);
        const bool foreign = HasForeignKey && HasForeignKey(i);
        if (ellipsis || foreign) {
            auto *button = new QToolButton(PanelFormViewContainer);
            button->setText(QStringLiteral("..."));
            button->setFixedSize(editorHeight, editorHeight);
            button->setFocusPolicy(Qt::NoFocus);
            button->setProperty("editorIndex", int(EditArray.size()) - 1);
            layout->addWidget(button, row, 2, Qt::AlignTop);
            EditArray.push_back(button);
        }
        ++row;
    }
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(row, 1);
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
        // Sets and files are picked in a popup editor, dates in a calendar.
        const int info = column->Field->FieldNo - 1;
        const TCMDatasetFieldType type = info >= 0 && info < int(dataset->FieldInfos().size())
                                             ? dataset->FieldInfos()[std::size_t(info)].FieldType
                                             : DatasetFieldTypeDefault;
        if ((wide && (type == DatasetFieldTypeSet || type == DatasetFieldTypeFile)) ||
            dynamic_cast<TTovelCustomDateTimeField *>(column->Field))
            NGrid->SetColumnButtonStyle(column, cbsEllipsis);
    }
    NGrid->EndUpdate();
}

// --- Column settings --------------------------------------------------------------

int TDataEditFrame::DefaultColumnWidth() const { return NGrid->ScaleValue(150); }

bool TDataEditFrame::displaysTable() const { return dynamic_cast<TCMTable *>(CMBase) != nullptr; }

void TDataEditFrame::SaveColProps(TZelmoraGrid *grid, TColPropList *colProps)
{
    if (!FCCDatasetForDisplay || !colProps)
        return;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        TColumn *column = grid->Column(i);
        if (column->FieldName.isEmpty())
            continue;
        TColProp *prop = colProps->Find(column->FieldName);
        if (!prop) {
            auto created = std::make_unique<TColProp>();
            created->Width = DefaultColumnWidth();
            prop = colProps->Add(column->FieldName, std::move(created));
        }
        prop->ColIndex = i;
        if (column->Visible)
            prop->Width = grid->ColWidths(i + grid->IndicatorOffset());
        prop->Visible = column->Visible;
    }
}

void TDataEditFrame::RestoreColProps(TZelmoraGrid *grid, TColPropList *colProps, bool restoreWidth,
                                     bool restoreIndex)
{
    if (!FCCDatasetForDisplay || !colProps || !grid->isEnabled())
        return;
    const bool rowIdRule = displaysTable() && (CCConnType() == ccORA || CCConnType() == ccSQLITE);
    grid->BeginUpdate();
    for (int i = 0; i < colProps->Count(); ++i)
        colProps->Prop(i)->Field = nullptr;
    const int offset = grid->IndicatorOffset();
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        TColumn *column = grid->Column(i);
        if (!column->Field)
            continue;
        if (TColProp *prop = colProps->Find(column->FieldName)) {
            if (restoreWidth)
                grid->SetColWidths(i + offset, prop->Width);
            if (displaysTable())
                column->Visible = prop->Visible;
            prop->Field = column->Field;
        } else {
            if (restoreWidth)
                grid->SetColWidths(i + offset, std::min(grid->CalcColWidth(i), DefaultColumnWidth()));
            column->Visible = !(rowIdRule && column->FieldName.toUpper() == QLatin1String("ROWID"));
        }
    }
    if (restoreIndex) {
        colProps->SetSorted(false);
        bool anyIndex = false;
        for (int i = 0; i < colProps->Count(); ++i)
            anyIndex = anyIndex || colProps->Prop(i)->ColIndex != -1;
        if (anyIndex) {
            colProps->SortByColIndex();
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
                        position = before->ColIndex + 1;
                    }
                    auto created = std::make_unique<TColProp>();
                    created->ColIndex = position;
                    created->Width = grid->ColWidths(i + offset);
                    created->Field = column->Field;
                    colProps->Insert(position, column->FieldName, std::move(created));
                }
                for (int i = colProps->Count() - 1; i >= 0; --i) {
                    bool known = false;
                    for (int c = 0; c < grid->ColumnCount() && !known; ++c)
                        known = QString::compare(grid->Column(c)->FieldName, colProps->Name(i), Qt::CaseInsensitive) == 0;
                    if (!known)
                        colProps->Delete(i);
                }
                for (int i = 0; i < colProps->Count(); ++i)
                    colProps->Prop(i)->ColIndex = i;
            }
        }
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
    case vmForm: RestoreColProps(NavigationGrid, &FColPropsFormView, true, false); break;
    default: break;
    }
}

void TDataEditFrame::SetDefaultColWidth()
{
    for (int i = 0; i < NGrid->ColumnCount(); ++i)
        NGrid->SetColWidths(i + NGrid->IndicatorOffset(), std::min(NGrid->CalcColWidth(i), DefaultColumnWidth()));
}

QList<int> TDataEditFrame::SelectedTargetColumns() const
{
    QList<int> targets;
    const auto &block = NGrid->SelectedCellsCoordinate;
    if (block[0] != -1) {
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
    const int column = NGrid->PopupFreezedCol > 0 ? NGrid->PopupFreezedCol : NGrid->Col();
    QString value = QString::number(column >= 0 && column < NGrid->ColumnCount() + offset ? NGrid->ColWidths(column) : 0);
    if (InputText(Localization::rsDESetColumnWidth, Localization::rsDEEnterColumnWidth, value) != 1)
        return;
    bool ok = false;
    const int width = value.trimmed().toInt(&ok);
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
        if (width > 0 && (shrinkColumnsWidth || width >= NGrid->ColWidths(col)))
            NGrid->SetColWidths(col, width);
    }
}

void TDataEditFrame::FreezeSelectedColumn() { NGrid->FreezeSelectedCol(); }

void TDataEditFrame::UnFreezeColumns() { NGrid->UnFreezeCol(); }

// --- Paging and record controls ---------------------------------------------------

void TDataEditFrame::DrawPageRecordViewControls()
{
    auto *bottom = static_cast<QBoxLayout *>(PanelBottom2->layout());
    if (CreateViewControls && !plViewer) {
        plViewer = makePanel(PanelBottom2, QBoxLayout::LeftToRight);
        btGridView = barButton(plViewer, QStringLiteral("▦"), QStringLiteral("Grid View"));
        btFormView = barButton(plViewer, QStringLiteral("▤"), QStringLiteral("Form View"));
        btTreeView = barButton(plViewer, QStringLiteral("⊞"), QStringLiteral("Tree View"));
        btJsonView = barButton(plViewer, QStringLiteral("{}"), QStringLiteral("JSON View"));
        showViewPictures();
        btGridView->setCheckable(true);
        btGridView->setChecked(true);
        connect(btGridView, &QToolButton::clicked, this, [this] { SetViewMode(vmGrid); });
        connect(btFormView, &QToolButton::clicked, this, [this] { SetViewMode(vmForm); });
        connect(btTreeView, &QToolButton::clicked, this, [this] { SetViewMode(vmTree); });
        connect(btJsonView, &QToolButton::clicked, this, [this] { SetViewMode(vmJson); });
        bottom->addWidget(plViewer);
    }
    if (CreatePageControls && !PanelPage) {
        PanelNoOfRows = makePanel(PanelPageControls, QBoxLayout::LeftToRight);
        edNoOfRows = new QLineEdit(PanelNoOfRows);
        edNoOfRows->setMaxLength(8);
        edNoOfRows->setFixedWidth(64);
        edNoOfRows->setAlignment(Qt::AlignCenter);
        edNoOfRows->installEventFilter(this);
        PanelNoOfRows->layout()->addWidget(edNoOfRows);
        PanelNoOfRows->layout()->addWidget(new QLabel(QStringLiteral("records per page  "), PanelNoOfRows));
        if (CreatePageUseLimitControls) {
            cbNoOfRows = new QCheckBox(QStringLiteral("Limit records"), PanelNoOfRows);
            cbNoOfRows->setChecked(DataEditOptionLimitRecord());
            connect(cbNoOfRows, &QCheckBox::clicked, this, [this] { cbNoOfRowsClick(); });
            PanelNoOfRows->layout()->addWidget(cbNoOfRows);
        }
        PanelNoOfRows->hide();
        PanelPageControls->layout()->addWidget(PanelNoOfRows);
        PanelPage = makePanel(PanelPageControls, QBoxLayout::LeftToRight);
        btFirstPage = barButton(PanelPage, QStringLiteral("|◀"), QStringLiteral("First Page"));
        btPreviousPage = barButton(PanelPage, QStringLiteral("◀"), QStringLiteral("Previous Page"));
        edNoOfPages = new QLineEdit(PanelPage);
        edNoOfPages->setMaxLength(10);
        edNoOfPages->setFixedWidth(36);
        edNoOfPages->setAlignment(Qt::AlignCenter);
        edNoOfPages->setFocusPolicy(Qt::ClickFocus);
        edNoOfPages->installEventFilter(this);
        PanelPage->layout()->addWidget(edNoOfPages);
        btNextPage = barButton(PanelPage, QStringLiteral("▶"), QStringLiteral("Next Page"));
        btLastPage = barButton(PanelPage, QStringLiteral("▶|"), QStringLiteral("Last Page"));
        btPageSetting = barButton(PanelPageControls, QStringLiteral("⚙"),
                                  CCConnType() == ccMONGODB ? QStringLiteral("Limit Document Setting")
                                                            : QStringLiteral("Limit Record Setting"));
        PanelPageControls->layout()->addWidget(PanelPage);
        PanelPageControls->layout()->addWidget(btPageSetting);
        connect(btFirstPage, &QToolButton::clicked, this, [this] { FirstPageClick(); });
        connect(btPreviousPage, &QToolButton::clicked, this, [this] { PreviousPageClick(); });
        connect(btNextPage, &QToolButton::clicked, this, [this] { NextPageClick(); });
        connect(btLastPage, &QToolButton::clicked, this, [this] { LastPageClick(); });
        connect(btPageSetting, &QToolButton::clicked, this, [this] { PageSettingClick(); });
    }
    if (CreateRecordControls && !btFirstRecord) {
        btFirstRecord = barButton(PanelRecordControls, QStringLiteral("|◀"), QStringLiteral("First record"));
        btPreviousRecord = barButton(PanelRecordControls, QStringLiteral("◀"), QStringLiteral("Previous record"));
        btNextRecord = barButton(PanelRecordControls, QStringLiteral("▶"), QStringLiteral("Next record"));
        btLastRecord = barButton(PanelRecordControls, QStringLiteral("▶|"), QStringLiteral("Last record"));
        connect(btFirstRecord, &QToolButton::clicked, this, [this] { FirstRecordClick(); });
        connect(btPreviousRecord, &QToolButton::clicked, this, [this] { PreviousRecordClick(); });
        connect(btNextRecord, &QToolButton::clicked, this, [this] { NextRecordClick(); });
        connect(btLastRecord, &QToolButton::clicked, this, [this] { LastRecordClick(); });
    }
}

void TDataEditFrame::UpdatePageRecordViewControls()
{
    const TViewMode mode = ViewMode();
    if (plViewer) {
        const bool mongo = CCConnType() == ccMONGODB;
        btFormView->setVisible(!mongo);
        btTreeView->setVisible(mongo);
        btJsonView->setVisible(mongo);
        btGridView->setChecked(mode == vmGrid);
        plViewer->show();
    }
    if (PanelPage) {
        const bool show = mode == vmGrid || mode == vmJson;
        PanelPageControls->setVisible(show);
        PanelPage->setVisible(show);
        if (OnGetPagingLimit) {
            Limit = qint32(OnGetPagingLimit(this));
            edNoOfRows->setText(QString::number(Limit));
        }
        if (OnGetPagingPage) {
            Page = qint32(OnGetPagingPage(this));
            edNoOfPages->setText(QString::number(Page));
        }
        if (cbNoOfRows && OnGetPagingUseLimit) {
            UseLimit = OnGetPagingUseLimit(this);
            cbNoOfRows->setChecked(UseLimit);
        }
    } else {
        PanelPageControls->setVisible(mode != vmTree);
    }
    PanelRecordControls->setVisible(mode == vmForm || mode == vmTree);
}

void TDataEditFrame::callDone(bool success, bool usedDataset)
{
    if (NGrid->CUAfterDatasetDoneEvent)
        NGrid->CUAfterDatasetDoneEvent(success, usedDataset);
    else if (NGrid->CUAfterDatasetDoneRef)
        NGrid->CUAfterDatasetDoneRef(success, usedDataset);
}

void TDataEditFrame::runSaveThenAct(const TCUAfterDatasetDoneEvent &done, bool needAsk)
{
    NGrid->CUAfterDatasetDoneEvent = done;
    SaveDataset(false, needAsk);
}

namespace {
TCUAfterDatasetDoneEvent forward(const TCUAfterDatasetDoneEvent *hostCallback)
{
    return [hostCallback](bool success, bool usedDataset) {
        if (*hostCallback)
            (*hostCallback)(success, usedDataset);
    };
}
} // namespace

#define PAGE_CLICK(name, callback)                                                                                 \
    void TDataEditFrame::name()                                                                                    \
    {                                                                                                              \
        runSaveThenAct(                                                                                            \
            [this](bool success, bool usedDataset) {                                                               \
                if (callback)                                                                                      \
                    callback(success, usedDataset);                                                                \
                if (OnGetPagingPage && edNoOfPages)                                                                \
                    edNoOfPages->setText(QString::number(OnGetPagingPage(this)));                                  \
            },                                                                                                     \
            true);                                                                                                 \
    }
PAGE_CLICK(FirstPageClick, OnFirstPageClickDone)
PAGE_CLICK(PreviousPageClick, OnPreviousPageClickDone)
PAGE_CLICK(NextPageClick, OnNextPageClickDone)
PAGE_CLICK(LastPageClick, OnLastPageClickDone)
#undef PAGE_CLICK

#define RECORD_CLICK(name, callback)                                                                               \
    void TDataEditFrame::name()                                                                                    \
    {                                                                                                              \
        const TViewMode mode = ViewMode();                                                                         \
        const bool ask =                                                                                           \
            !((mode == vmForm || mode == vmTree) && ObtainNeedCommitRollback && ObtainNeedCommitRollback());       \
        runSaveThenAct(forward(&callback), ask);                                                                   \
    }
RECORD_CLICK(FirstRecordClick, OnFirstRecordClickDone)
RECORD_CLICK(PreviousRecordClick, OnPreviousRecordClickDone)
RECORD_CLICK(NextRecordClick, OnNextRecordClickDone)
RECORD_CLICK(LastRecordClick, OnLastRecordClickDone)
#undef RECORD_CLICK

void TDataEditFrame::PageSettingClick()
{
    if (!PanelNoOfRows)
        return;
    PanelNoOfRows->setVisible(PanelNoOfRows->isHidden());
    if (!PanelNoOfRows->isHidden() && edNoOfRows->isVisible())
        edNoOfRows->setFocus();
}

bool TDataEditFrame::NumberEditKeyPress(QLineEdit *edit, QChar key)
{
    if (key == QChar('\r') || key == QChar('\n')) {
        if (edit == edNoOfRows)
            edNoOfRowsEnter();
        else if (edit == edNoOfPages)
            edNoOfPagesEnter();
        return false;
    }
    return !(key == QChar('\b') || (key >= QChar('0') && key <= QChar('9')));
}

void TDataEditFrame::pageEditEnter(QLineEdit *edit, qint32 &stored, const TCUAfterDatasetDoneEvent &done)
{
    bool ok = false;
    qint32 number = edit->text().toInt(&ok);
    if (!ok)
        number = 1;
    if (number == stored)
        return;
    stored = number;
    edit->setText(QString::number(number));
    runSaveThenAct(done, true);
}

void TDataEditFrame::edNoOfRowsEnter() { pageEditEnter(edNoOfRows, Limit, forward(&OnNoOfRowsEnterDone)); }

void TDataEditFrame::edNoOfPagesEnter() { pageEditEnter(edNoOfPages, Page, forward(&OnNoOfPagesEnterDone)); }

void TDataEditFrame::cbNoOfRowsClick()
{
    if (!cbNoOfRows)
        return;
    UseLimit = cbNoOfRows->isChecked();
    bool ok = false;
    Limit = edNoOfRows->text().toInt(&ok);
    if (!ok)
        Limit = 1;
    runSaveThenAct(
        [this](bool success, bool usedDataset) {
            const bool checked = cbNoOfRows->isChecked();
            for (QWidget *control : {static_cast<QWidget *>(btFirstPage), static_cast<QWidget *>(btPreviousPage),
                                     static_cast<QWidget *>(btNextPage), static_cast<QWidget *>(btLastPage),
                                     static_cast<QWidget *>(edNoOfPages)}) {
                control->setVisible(checked);
                control->setEnabled(checked);
            }
            if (OnNoOfRowsClickDone)
                OnNoOfRowsClickDone(success, usedDataset);
        },
        true);
}

bool TDataEditFrame::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && (edit == edNoOfRows || edit == edNoOfPages)) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const QChar c = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ? QChar('\r')
                            : key->key() == Qt::Key_Backspace                         ? QChar('\b')
                            : key->text().isEmpty()                                   ? QChar()
                                                                                      : key->text().at(0);
            if (c.isNull())
                return false; // navigation keys
            return NumberEditKeyPress(edit, c);
        }
        if (event->type() == QEvent::FocusOut) {
            if (edit == edNoOfRows)
                edNoOfRowsEnter();
            else
                edNoOfPagesEnter();
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TDataEditFrame::GoToRecord()
{
    TDataSet *dataset = NGrid->DataSet();
    if (!dataset)
        return;
    QString title = QStringLiteral("Go to Record"), prompt = QStringLiteral("Record (%s - %s)");
    if (CCConnType() == ccMONGODB) {
        if (FCCDatasets.size() < 2) {
            title = QStringLiteral("Go to Document");
            prompt = QStringLiteral("Document (%s - %s)");
        } else {
            title = QStringLiteral("Go To Element");
            prompt = QStringLiteral("Element (%s - %s)");
        }
    }
    const int count = dataset->RecordCount();
    prompt.replace(prompt.indexOf(QLatin1String("%s")), 2, QStringLiteral("1"));
    prompt.replace(prompt.indexOf(QLatin1String("%s")), 2, QString::number(count));
    QString value = QString::number(dataset->RecNo());
    for (;;) {
        if (InputText(title, prompt, value) != 1)
            return;
        bool ok = false;
        int number = value.toInt(&ok);
        if (!ok)
            number = 1;
        if (number >= 1 && number <= count) {
            GoToRecord(number);
            return;
        }
    }
}

void TDataEditFrame::GoToRecord(int index)
{
    TDataSet *dataset = NGrid->DataSet();
    if (!dataset)
        return;
    switch (ViewMode()) {
    case vmGrid: dataset->MoveBy(index - dataset->RecNo()); break;
    case vmForm:
    case vmTree:
        if (!OnGoToRecordEventDone)
            return;
        FCurrentGoToRecord = index;
        NGrid->CUAfterDatasetDoneEvent = OnGoToRecordEventDone;
        SaveDataset(false, true);
        break;
    case vmJson:
        dataset->MoveBy(index - dataset->RecNo());
        RefreshJsonView(true);
        break;
    }
}

// --- Saving and posting --------------------------------------------------------------

bool TDataEditFrame::IsWaitingForApplyCancel() const { return !PanelPostAll->isHidden(); }

void TDataEditFrame::ShowHidePostAllPanel(bool)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    int pending = 0;
    if (dataset && dataset->Active())
        for (int r = 1; r <= dataset->RecordCount(); ++r)
            if (dataset->GetRecordStatus(r) != drsUnchange)
                ++pending;
    FPostAllUnsavedRecords = pending;
    const bool show = PostAllNeedConfirm && pending > 0 && !FPostRunning;
    if (show)
        FPostAllMsgLabel->setText(pending == 1 ? QStringLiteral("1 pending record")
                                               : QStringLiteral("%1 pending records").arg(pending));
    PanelPostAll->setVisible(show);
    FCanPostAll = !show;
}

void TDataEditFrame::postAllApply()
{
    if (ObtainNeedCommitRollback && ObtainNeedCommitRollback()) {
        if (OnCommitAction)
            OnCommitAction();
        return;
    }
    SaveDataset(false, false);
}

void TDataEditFrame::postAllCancel()
{
    if (ObtainNeedCommitRollback && ObtainNeedCommitRollback()) {
        if (OnRollbackAction)
            OnRollbackAction();
        return;
    }
    if (FCCDatasetForDisplay)
        FCCDatasetForDisplay->CancelAll();
    FNeedToUpdateJsonView = FNeedToUpdateTreeView = true;
    ShowHidePostAllPanel(false);
    reloadFormEdits();
}

void TDataEditFrame::SaveDataset(bool closeAfterFinish, bool needAsk)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (dataset && dataset->Active())
        dataset->BeforePostAll();
    ShowHidePostAllPanel(false);
    if (needAsk && dataset && (dataset->GetCachedUpdateContentChanged() || IsWaitingForApplyCancel())) {
        const int n = FPostAllUnsavedRecords;
        const QString caption = n > 1 ? QStringLiteral("Pending Records") : QStringLiteral("Pending Record");
        if (ObtainNeedCommitRollback && ObtainNeedCommitRollback()) {
            const int answer = ShowQuestionDialog(
                caption,
                n > 1 ? QStringLiteral("There are %1 pending records. Do you want to commit these changes to the "
                                       "database?").arg(n)
                      : QStringLiteral("There is 1 pending record. Do you want to commit these changes to the "
                                       "database?"),
                n > 1 ? QStringLiteral("Commit %1 Records").arg(n) : QStringLiteral("Commit 1 Record"),
                QStringLiteral("Rollback"), true, true, true);
            if (answer == 6) {
                postAllApply();
                return;
            }
            if (answer == 7) {
                postAllCancel();
                return;
            }
            if (answer == 2) {
                callDone(false, false);
                return;
            }
        } else {
            const int answer = ShowQuestionDialog(
                caption,
                n > 1 ? QStringLiteral("There are %1 pending records. Do you want to apply these changes to the "
                                       "database?").arg(n)
                      : QStringLiteral("There is 1 pending record. Do you want to apply these changes to the "
                                       "database?"),
                n > 1 ? QStringLiteral("Apply Changes to %1 Records").arg(n)
                      : QStringLiteral("Apply Changes to 1 Record"),
                QStringLiteral("Discard"), true, true, true);
            if (answer == 2) {
                callDone(false, false);
                return;
            }
            if (answer == 7) {
                dataset->CancelAll();
                FNeedToUpdateJsonView = FNeedToUpdateTreeView = true;
                ShowHidePostAllPanel(false);
                reloadFormEdits();
            }
        }
    }
    FCanPostAll = true;
    RestoreToRootDatasetIfNeeded();
    dataset = FCCDatasetForDisplay;
    // The grid's save: a post of all changes when there are any, else done at once.
    FCloseAfterPost = closeAfterFinish;
    if (dataset && dataset->Active() && !dataset->ReadOnly() && !dataset->PostAllThreadActive &&
        !dataset->DisablePostAll() && dataset->GetCachedUpdateContentChanged()) {
        dataset->PostAll();
        if (FPostRunning)
            return;
    }
    callDone(true, false);
}

void TDataEditFrame::OnDatasetPostAll()
{
    if (!FCanPostAll)
        return;
    RestoreToRootDatasetIfNeeded();
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || dataset->PostAllThreadActive || FPostRunning ||
        !CoreFacade->obtainDatasetIsChanged(dataset->CCHandle()))
        return;
    subscribePoster();
    FPostHaveError = false;
    NGrid->CUUIDisabled = true;
    dataset->PostAllThreadActive = true;
    FPostRunning = true;
    PanelPostAll->hide();
    const TDataEditPostAllEvent action = OnActionPostAll;
    const std::weak_ptr<bool> alive = FAliveToken;
    auto aliveNow = [this, alive] { return !alive.expired() && *alive.lock() && hostAlive(); };
    ThreadCenter->StartThread([this, action, aliveNow] {
        bool written = false;
        try {
            written = action ? action() : false;
        } catch (...) {
            written = false;
        }
        try {
            ThreadCenter->Synchronize([this, written, aliveNow] {
                if (!aliveNow())
                    return;
                if (!written)
                    FPostHaveError = true;
                TCCDataset *shown = FCCDatasetForDisplay;
                if (shown)
                    shown->AfterPostAll(!FPostHaveError);
                if (FNeedToAddRow && !FPostHaveError && CMBase && shown)
                    CoreFacade->addRowToDatasetWithObject(shown->CCHandle(), CMBase->CCHolder(), CMBase);
                FNeedToAddRow = false;
            });
        } catch (...) {
        }
        ThreadCenter->Synchronize([this, aliveNow] {
            if (!aliveNow())
                return;
            datasetPostAllDone(!FPostHaveError);
        });
    });
}

void TDataEditFrame::datasetPostAllDone(bool success)
{
    if (FCCDatasetForDisplay)
        FCCDatasetForDisplay->PostAllThreadActive = false;
    FPostRunning = false;
    NGrid->CUUIDisabled = false;
    const TViewMode mode = ViewMode();
    if (mode == vmTree || mode == vmJson)
        FNeedToUpdateGridView = true;
    FNeedToUpdateTreeView = true;
    if (mode == vmTree)
        RefreshTreeView();
    FNeedToUpdateJsonView = true;
    if (!PanelJsonView->isHidden())
        RefreshJsonView(false);
    NGrid->viewport()->update();
    reloadFormEdits();
    ShowHidePostAllPanel(false);
    unsubscribePoster();
    callDone(success, true);
}

void TDataEditFrame::OnDatasetInsert()
{
    if (FCCDatasetForDisplay && CMBase && !FPostRunning)
        CoreFacade->addRowToDatasetWithObject(FCCDatasetForDisplay->CCHandle(), CMBase->CCHolder(), CMBase);
    else
        FNeedToAddRow = true;
}

void TDataEditFrame::OnCSDatasetPosterExecuted(qint32 finishedNumber, qint32 totalNumber, const QByteArray &query)
{
    const QString statement = QString::fromUtf8(query);
    const std::weak_ptr<bool> alive = FAliveToken;
    auto step = [this, alive, finishedNumber, totalNumber, statement] {
        if (alive.expired() || !hostAlive())
            return;
        const int process = totalNumber > 0 ? int(qint64(finishedNumber) * 100 / totalNumber) : 100;
        if (OnActionUpdateCaption)
            OnActionUpdateCaption(FCCDatasetForDisplay, QString::number(process) + QStringLiteral("% -- "));
        if (OnActionUpdateStatusBar)
            OnActionUpdateStatusBar(FCCDatasetForDisplay, statement, false);
    };
    ThreadCenter->Queue(step);
}

void TDataEditFrame::OnCSDatasetPosterError(qint32 rowNumber, const QByteArray &query)
{
    const QString statement = QString::fromUtf8(query);
    const std::weak_ptr<bool> alive = FAliveToken;
    ThreadCenter->Queue([this, alive, rowNumber, statement] {
        if (alive.expired() || !hostAlive())
            return;
        FPostHaveError = true;
        if (TDataSet *dataset = NGrid->DataSet())
            dataset->MoveBy(rowNumber + 1 - dataset->RecNo());
        if (OnActionUpdateStatusBar)
            OnActionUpdateStatusBar(FCCDatasetForDisplay, statement, true);
    });
}

// --- Background work and enabling ----------------------------------------------------

void TDataEditFrame::QueryThreadForDataset(const std::function<void()> &threadExec,
                                           const std::function<void(bool)> &beforeDone,
                                           const std::function<void(bool)> &afterDone)
{
    DisableControls();
    const std::weak_ptr<bool> alive = FAliveToken;
    auto aliveNow = [this, alive] { return !alive.expired() && hostAlive(); };
    ThreadCenter->StartThread([this, threadExec, beforeDone, afterDone, aliveNow] {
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
                if (beforeDone)
                    beforeDone(FFetchedNewDataset);
                if (!ExecFailInQueryThreadForDataset)
                    SetupControlsForQueryThreadDone(FFetchedNewDataset);
            } catch (const std::exception &error) {
                ShowMessageDlgBox(zplatform::MessageType::Error, QString::fromUtf8(error.what()), zplatform::ButtonOK);
            }
            if (afterDone)
                afterDone(FFetchedNewDataset);
            FFetchedNewDataset = false;
            ExecFailInQueryThreadForDataset = false;
        });
    });
}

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
            if (!IsFormView())
                GetBlobData();
            if (FFormViewInitialized)
                DestroyPanelFormView();
            SetIsFormView(IsFormView());
        }
    }
}

void TDataEditFrame::DisableControls()
{
    SaveColProps(NGrid, ObtainCurrentColProps());
    SaveColProps(NavigationGrid, &FColPropsFormView);
    if (FCCDatasetForDisplay && FCCDatasetForDisplay->Active())
        LastBookmark = FCCDatasetForDisplay->GetMyBookmark();
    LastRow = NGrid->Row();
    LastCol = NGrid->Col();
    LastLeftCol = NGrid->LeftCol();
    LastFixedCols = NGrid->FixedCols();
    NGrid->UnFreezeCol();
    Panel1->setEnabled(false);
    for (QWidget *panel : {PanelPageControls, PanelRecordControls, plViewer})
        if (panel)
            panel->setEnabled(false);
    if (OnDisableControls)
        OnDisableControls();
}

void TDataEditFrame::EnableControls()
{
    TCCDataset *dataset = FCCDatasetForDisplay;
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
    if (dataset)
        dataset->SetDisablePostAll(false);
}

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

void TDataEditFrame::GetBlobData()
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active() || !QuickMode || !OnActionFetchBlob || dataset->RecordCount() == 0)
        return;
    const int column = NGrid->Col() - NGrid->IndicatorOffset();
    if (column < 0 || column >= int(dataset->FieldInfos().size()))
        return;
    const auto type = dataset->FieldInfos()[std::size_t(column)].FieldType;
    if (type != DatasetFieldTypeStringBlob && type != DatasetFieldTypeBlob)
        return;
    const char *data = nullptr;
    qint64 size = 0;
    const int row = dataset->RecNo() - 1;
    dataset->ObtainRawData(column, row, data, size);
    if (!(size == 1 && data && quint8(data[0]) == 0xFF))
        return;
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
    if (button == nbRefresh) {
        if (OnNavigatorRefresh)
            OnNavigatorRefresh();
        Abort();
    }
    if (button == nbDelete) {
        // Deleting selected records goes through the grid's own command.
        if (TCCDataset *dataset = FCCDatasetForDisplay; dataset && dataset->Active() && !dataset->IsEmpty()) {
            try {
                dataset->Delete();
            } catch (const EAbort &) {
            } catch (const std::exception &error) {
                DatasetErrorHandler(dataset, error);
            }
            ShowHidePostAllPanel(false);
        }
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
        NGrid->SelectedRows().Clear();
        dataset->BeforePostAll();
        break;
    case nbFirst:
    case nbPrior:
        if (dataset->Eof() || dataset->RecNo() > 1)
            dataset->BeforePostAll();
        break;
    case nbNext:
    case nbLast:
        if (dataset->Eof() || dataset->RecNo() < dataset->RecordCount())
            dataset->BeforePostAll();
        break;
    case nbPost:
        FCanPostAll = true;
        dataset->BeforePostAll();
        break;
    default:
        break;
    }
}

void TDataEditFrame::TovelDBNavigator1AfterAction(TNavigateBtn button)
{
    if (button == nbCancel && NGrid->EditorMode())
        NGrid->SetEditorMode(false);
    if ((button == nbAppend || button == nbCancel) && ViewMode() == vmTree) {
        FNeedToUpdateTreeView = true;
        RefreshTreeView();
    }
    ShowHidePostAllPanel(false);
    if (IsFormView())
        reloadFormEdits();
}

void TDataEditFrame::UpdateGridNavigatorHints()
{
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
    if (FCCDatasets.size() < 2) {
        PanelBreadCrumbView->hide();
        return;
    }
    auto *strip = new QWidget;
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(4);
    for (std::size_t i = 0; i < FCCDatasets.size(); ++i) {
        TCCDataset *level = FCCDatasets[i];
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
    strip->adjustSize();
    sbBreadCrumb->setWidget(strip);
    PanelBreadCrumbView->show();
    const bool overflow = strip->width() > sbBreadCrumb->viewport()->width();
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
    if (!IsFormView() || !FFormViewInitialized || !NavigationGrid->hasFocus() || !IsWaitingForApplyCancel())
        return;
    NGrid->CUAfterDatasetDoneEvent = nullptr;
    bool saved = true;
    NGrid->CUAfterDatasetDoneRef = [&saved](bool success, bool) { saved = success; };
    const bool ask = !((IsFormView() || ViewMode() == vmTree) && ObtainNeedCommitRollback && ObtainNeedCommitRollback());
    SaveDataset(false, ask);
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
    FUpdateSelectedCellsSource = source;
    FUpdateSelectedCellsTimer->start();
}

void TDataEditFrame::writeSelectedCells(const QString &text)
{
    TCCDataset *dataset = FCCDatasetForDisplay;
    if (!dataset || !dataset->Active() || dataset->ReadOnly())
        return;
    const int offset = NGrid->IndicatorOffset();
    const auto &block = NGrid->SelectedCellsCoordinate;
    QList<int> columns;
    int firstRow = dataset->RecNo(), lastRow = dataset->RecNo();
    if (block[0] != -1) {
        for (int c = block[0]; c <= block[2]; ++c)
            columns << c - offset;
        // Block rows are grid rows; the first data row is right below the titles.
        const int top = dataset->RecNo() - (NGrid->Row() - block[1]);
        firstRow = top;
        lastRow = top + (block[3] - block[1]);
    } else {
        columns << NGrid->Col() - offset;
    }
    const int current = dataset->RecNo();
    dataset->SetDisablePostAll(true);
    try {
        for (int record = firstRow; record <= lastRow; ++record) {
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
        dataset->GotoMyBookmark(current);
    } catch (const EAbort &) {
    } catch (const std::exception &error) {
        DatasetErrorHandler(dataset, error);
    }
    dataset->SetDisablePostAll(false);
}

void TDataEditFrame::UpdateSelectedCellsTimerTimer(QObject *sender)
{
    QObject *source = sender == FUpdateSelectedCellsTimer ? FUpdateSelectedCellsSource.data() : sender;
    FUpdateSelectedCellsTimer->stop();
    QString text;
    if (auto *edit = qobject_cast<QLineEdit *>(source))
        text = edit->text();
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(source))
        text = memo->toPlainText();
    else
        source = nullptr;
    if (source) {
        writeSelectedCells(text);
        if (IsFormView())
            reloadFormEdits();
    }
    ShowHidePostAllPanel(false);
}

void TDataEditFrame::FlushSelectedCellsUpdate(QObject *sender)
{
    if (!FUpdateSelectedCellsTimer->isActive())
        return;
    UpdateSelectedCellsTimerTimer(sender ? sender : FUpdateSelectedCellsTimer);
    FUpdateSelectedCellsTimer->stop();
}

// --- ENUM and SET pick lists ------------------------------------------------------------

void TDataEditFrame::SetEnumLists()
{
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
    FEnumCount = int(columns.size());
    const std::weak_ptr<bool> alive = FAliveToken;
    for (int column : columns) {
        ThreadCenter->StartThread([this, alive, holder, handle, column] {
            struct {
                void *dataset;
                qint32 columnIndex;
            } params{handle, column};
            StringObjectList values;
            CoreFacade->obtainMiscListForEnumGroup(holder, MiscTableViewColumnEnumValues, &params, false, false,
                                                   &values);
            QStringList texts;
            for (qsizetype i = 0; i < values.Count(); ++i)
                texts << UnescapeSQLString(values.Strings(i));
            ThreadCenter->Queue([this, alive, column, texts] {
                if (alive.expired() || !*alive.lock() || !hostAlive())
                    return;
                bool filled = false;
                TCCDataset *shown = FCCDatasetForDisplay;
                if (shown && column < int(shown->FieldInfos().size())) {
                    TField *field = shown->FindField(shown->FieldInfos()[std::size_t(column)].FieldName);
                    if (auto *wide = dynamic_cast<TTovelWideStringField *>(field)) {
                        wide->PickList = texts;
                        filled = true;
                    }
                }
                --FEnumCount;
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
    FPosterSubject = rootDataset() ? rootDataset()->CCHandle() : nullptr;
    if (!NotificationCenter)
        return;
    NotificationCenter->addObserver(this, this, QStringLiteral("OnCSDatasetPosterExecuted"),
                                    QStringLiteral("CSDatasetPosterExecuted"), FPosterSubject, nullptr);
    NotificationCenter->addObserver(this, this, QStringLiteral("OnCSDatasetPosterError"),
                                    QStringLiteral("CSDatasetPosterError"), FPosterSubject, nullptr);
}

void TDataEditFrame::unsubscribePoster()
{
    if (!NotificationCenter)
        return;
    NotificationCenter->removeAllObserver(this, QStringLiteral("CSDatasetPosterExecuted"));
    NotificationCenter->removeAllObserver(this, QStringLiteral("CSDatasetPosterError"));
}

namespace {
// The poster's user information: two 32-bit integers, then the statement.
struct PosterUserInfo {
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
    OnCSDatasetPosterExecuted(info->first, info->second, QByteArray(info->query ? info->query : ""));
}

void TDataEditFrame::OnCSDatasetPosterError(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    if (!ccUserInfo)
        return;
    const auto *info = static_cast<const PosterUserInfo *>(ccUserInfo);
    OnCSDatasetPosterError(info->second, QByteArray(info->query ? info->query : ""));
}
