// The parts of the data view's frame that its constructor builds in turn:
// the record view's navigation, the splitters, the pending-changes bar, the
// main grid with its bread crumbs, the other views, the bottom bar and the
// timers.
#include "DataEditFrame.h"
#include "DataEditFramePanels.h"
#include "BreadCrumbScroller.h"

#include "CCZelmora.h"
#include "CMForm.h"
#include "DataEditOptions.h"
#include "DatasetTreeView.h"
#include "EEMemo.h"
#include "Localization.h"
#include "ZelmoraOptions.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using namespace libkorInterface;
using dataeditframe::barButton;
using dataeditframe::makePanel;

namespace {

constexpr TDBGridOptions MainGridOptions = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines |
                                          dgRowLines | dgTabs | dgConfirmDelete | dgMultiSelect | dgTitleClick |
                                          dgTitleHotTrack;

} // namespace

// The record view's navigation: its column chooser and its grid.
void TDataEditFrame::buildRecordNavigation()
{
    PanelFormViewLeft = makePanel(Panel1);
    // The chooser's bar above the navigation grid, in a colour of its own.
    PanelFormViewGridTop = makePanel(PanelFormViewLeft, QBoxLayout::LeftToRight);
    btNavigationColumns = new QToolButton(PanelFormViewGridTop);
    btNavigationColumns->setObjectName(QStringLiteral("btNavigationColumns"));
    btNavigationColumns->setText(Localization::rsDEChooseColumns);
    btNavigationColumns->setAutoRaise(true);
    PanelFormViewGridTop->layout()->addWidget(btNavigationColumns);
    static_cast<QBoxLayout *>(PanelFormViewGridTop->layout())->addStretch();
    PanelFormViewLeft->layout()->addWidget(PanelFormViewGridTop);
    connect(btNavigationColumns, &QToolButton::clicked, this, [this] { NavigationColumnsClick(); });
    NavigationGrid = new TZelmoraGrid(PanelFormViewLeft);
    // The record view's grid takes the same keys as the main grid.
    NavigationGrid->installEventFilter(this);
    // The main grid's options without editing, the indicator, multi-select
    // and title clicks: the record view's grid picks whole records.
    NavigationGrid->SetOptions((MainGridOptions & ~(dgEditing | dgIndicator | dgMultiSelect | dgTitleClick)) |
                               dgRowSelect);
    // Its record stays marked while a value of the record has the focus.
    NavigationGrid->OnObtainLogicallyFocused = [this](TZelmoraGrid *) {
        QWidget *focused = QApplication::focusWidget();
        return focused && isAncestorOf(focused);
    };
    NavigationGrid->ShowMemo = true;
    NavigationGrid->ShowImage = true;
    PanelFormViewLeft->layout()->addWidget(NavigationGrid);
    PanelFormViewLeft->setMinimumWidth(160);
    PanelFormViewLeft->hide();
}

// What the user chose for data grids in the options: the edit colour, row
// shading, date and time formats, the data font and the number separators.
// The record view's grid selects whole rows.
void TDataEditFrame::applyGridOptions()
{
    const TZelmoraOptions &o = ZelmoraOptions;
    QFont font = NGrid->font();
    if (!o.GridFontName.isEmpty())
        font.setFamily(o.GridFontName);
    if (o.GridFontSize > 0)
        font.setPointSize(o.GridFontSize);
    // The locale's separators are texts, empty in some locales.
    const QLocale locale;
    const QString decimal = locale.decimalPoint(), group = locale.groupSeparator();
    const bool local = o.UseLocaleNumberFormat && decimal.size() == 1 && group.size() == 1;
    for (TZelmoraGrid *grid : {NGrid, NavigationGrid}) {
        grid->RowShading = o.RowShading;
        grid->DateFormat = o.DateFormat;
        grid->TimeFormat = o.TimeFormat;
        grid->DateTimeFormat = o.DateTimeFormat;
        grid->SetFont(font);
        grid->HighlightOn = true;
        grid->RowHighlight = true;
        grid->DecimalSeparator = local ? decimal.front() : QLatin1Char('.');
        grid->ThousandSeparator = local ? group.front() : QLatin1Char(',');
        grid->ShowThousandsSeparator = o.ShowThousandsSeparator;
    }
    // Both grids take the options' row height, or more where the data font
    // needs it.
    const int rowHeight = std::max(NavigationGrid->ScaleValue(o.DefaultRowHeight),
                                   NavigationGrid->fontMetrics().height() + NavigationGrid->ScaleValue(4));
    for (TZelmoraGrid *grid : {NGrid, NavigationGrid})
        grid->SetRowHeight(rowHeight);
    NGrid->EditColor = o.GridEditColor;
    NGrid->HighlightMode = hmCell;
    NGrid->HeaderBoldTitle = true;
    NavigationGrid->HighlightMode = hmRow;
    NavigationGrid->FixedHighlightOn = false;
}

// The splitter between the record view's navigation and the main panel,
// and in the main panel the splitter between the views and the editor
// panel; the main panel comes back.
QWidget *TDataEditFrame::buildMainSplitters()
{
    // The record view's navigation grid stays narrow beside the record; the
    // user may widen it.
    spNavigation = new QSplitter(Qt::Horizontal, Panel1);
    spNavigation->setChildrenCollapsible(false);
    Panel1->layout()->addWidget(spNavigation);
    spNavigation->addWidget(PanelFormViewLeft);

    auto *panelMain = makePanel(spNavigation);
    spNavigation->addWidget(panelMain);
    spNavigation->setStretchFactor(0, 0);
    spNavigation->setStretchFactor(1, 1);
    buildColumnList();
    // The views above, the editor panel below, the splitter between them.
    spEditor = new QSplitter(Qt::Vertical, panelMain);
    spEditor->setChildrenCollapsible(false);
    PanelMainClient = makePanel(spEditor);
    spEditor->addWidget(PanelMainClient);
    buildEditorPanel(spEditor);
    spEditor->addWidget(PanelEditor);
    spEditor->setStretchFactor(0, 1);
    connect(spEditor, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = spEditor->sizes();
        if (spEditor->height() > 0 && sizes.size() > 1) {
            FEditorRatio = double(sizes[1]) / spEditor->height();
            // A drag sets the panel where the user wants it: above 0.4 it is
            // expanded, and the next click collapses it.
            showEditorPanelExpanded(FEditorRatio > 0.4);
        }
        ClampEditorPanelHeight();
    });
    panelMain->layout()->addWidget(spEditor);
    return panelMain;
}

// The bar that applies or discards every pending change.
void TDataEditFrame::buildPostAllPanel(QWidget *panelMain)
{
    PanelPostAll = makePanel(panelMain, QBoxLayout::LeftToRight);
    // A bar of its own colour, 40 high: the message 8 from its left edge,
    // Discard 8 from its right edge and Apply 8 left of it, all centred.
    PanelPostAll->setAutoFillBackground(true);
    PanelPostAll->setFixedHeight(NGrid->ScaleValue(40));
    auto *bar = static_cast<QBoxLayout *>(PanelPostAll->layout());
    const int margin = NGrid->ScaleValue(8);
    bar->setContentsMargins(margin, 0, margin, 0);
    FPostAllMsgLabel = new QLabel(PanelPostAll);
    FPostAllApplyButton = new QPushButton(Localization::rsDEApply, PanelPostAll);
    FPostAllCancelButton = new QPushButton(Localization::rsDEDiscard, PanelPostAll);
    // In a dialog window Enter would press the first such button: Enter on
    // the grid must not apply the edits.
    for (QPushButton *button : {FPostAllApplyButton, FPostAllCancelButton})
        button->setAutoDefault(false);
    bar->addWidget(FPostAllMsgLabel, 0, Qt::AlignVCenter);
    bar->addStretch();
    bar->addWidget(FPostAllApplyButton, 0, Qt::AlignVCenter);
    bar->addSpacing(margin);
    bar->addWidget(FPostAllCancelButton, 0, Qt::AlignVCenter);
    connect(FPostAllApplyButton, &QPushButton::clicked, this, [this] { postAllApply(); });
    connect(FPostAllCancelButton, &QPushButton::clicked, this, [this] { postAllCancel(); });
    PanelPostAll->hide();
    panelMain->layout()->addWidget(PanelPostAll);
}

// The bread crumbs of the datasets, with their scroll arrows.
void TDataEditFrame::buildBreadCrumbView()
{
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
    FBreadCrumbLeftScroller = new TBreadCrumbScroller(btBreadCrumbLeft, sbBreadCrumb->horizontalScrollBar(), false, this);
    FBreadCrumbRightScroller = new TBreadCrumbScroller(btBreadCrumbRight, sbBreadCrumb->horizontalScrollBar(), true, this);
    PanelBreadCrumbView->hide();
    PanelBreadCrumbView->installEventFilter(this);
    PanelGrid->layout()->addWidget(PanelBreadCrumbView);
}

// The main grid under its bread crumbs.
void TDataEditFrame::buildMainGrid()
{
    PanelGrid = makePanel(PanelMainClient);
    buildBreadCrumbView();
    NGrid = new TZelmoraGrid(PanelGrid);
    NGrid->SetOptions(MainGridOptions);
    NGrid->EnableZoom = true;
    // Long text and pictures are shown in their cells: SQLite hands every
    // text column over as a memo, and a grid of "(WIDEMEMO)" shows nothing.
    NGrid->ShowMemo = true;
    NGrid->ShowImage = true;
    PanelGrid->layout()->addWidget(NGrid);
    PanelMainClient->layout()->addWidget(PanelGrid);
    NGrid->installEventFilter(this);
    NGrid->OnColEnter = [this] {
        SetEditor(false);
        ShowDataStatForCurrentColumn();
    };
    NGrid->OnEditButtonClick = [this](QObject *) { NGridEditButtonClick(); };
    // A cell typed into changes the record at once, before the record is
    // left: the pending count follows every such change, not only a post.
    NGrid->OnEditingChanged = [this](QObject *sender) { NGridChange(sender); };
    // The grid's statement copies take their text from the core library.
    NGrid->OnObtainInsertStatment = [this](int row) { return statementsPerRow({row}, false); };
    NGrid->OnObtainUpdateStatment = [this](int row) { return statementsPerRow({row}, true); };
    NGrid->OnObtainInsertBatchStatement = [this](const QList<int> &rows) -> QString {
        return CoreFacade->obtainInsertStatementInBatch(FCCDatasetForDisplay->CCHandle(),
                                                        CMForm ? CMForm->FCCHandle : nullptr, rows, rows.size());
    };
    followColumnMoves();
}

// The record, tree and text views, hidden until chosen.
void TDataEditFrame::buildOtherViews()
{
    PanelFormView = new QScrollArea(PanelMainClient);
    PanelFormView->setWidgetResizable(true);
    PanelFormViewContainer = new QWidget;
    PanelFormView->setWidget(PanelFormViewContainer);
    // The wheel over the record moves it by its own rule (formViewWheel).
    PanelFormView->viewport()->installEventFilter(this);
    PanelFormView->hide();
    PanelMainClient->layout()->addWidget(PanelFormView);

    PanelTreeView = makePanel(PanelMainClient);
    FTreeViewFrame = new TDatasetTreeViewFrame(PanelTreeView);
    PanelTreeView->layout()->addWidget(FTreeViewFrame);
    // The value panes follow the tree's selected value; a value too long
    // for its line opens in the text pane.
    FTreeViewFrame->TreeViewOnSelectionChange = [this](QObject *) { SetEditor(true); };
    FTreeViewFrame->TreeViewOnShowAssistantEditor = [this](QObject *) {
        SetShowActiveEditor(2);
        SetEditor(true);
    };
    // A field added in the tree may be a new column of the result: the grid
    // reads its columns again when it is shown next.
    FTreeViewFrame->OnRowSaved = [this] { FNeedToUpdateGridView = true; };
    FTreeViewFrame->TreeViewOnEmptyDatasetEdit = [this](QObject *, void *&tree, int &row,
                                                        TCCDatasetRowStatusFlag &status) {
        TreeViewFrameEmptyDatasetEdit(tree, row, status);
    };
    // A changed tree waits on the pending-changes bar; a replace-all enters
    // its waiting mode only after the change it made, so the bar is judged
    // once the event has run.
    FTreeViewFrame->TreeViewOnChange = [this](QObject *) {
        QTimer::singleShot(0, this, [this] { ShowHidePostAllPanel(false); });
    };
    FTreeViewFrame->List()->OnContextPopup = [this](const QPoint &globalPos) {
        if (!FCellPopupMenu)
            return false;
        FCellPopupMenu->popup(globalPos);
        return true;
    };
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
    FJsonViewMemo->HandleNeeded();
    if (QWidget *window = FJsonViewMemo->EditingWindow()) {
        window->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(window, &QWidget::customContextMenuRequested, this, [this, window](const QPoint &pos) {
            if (FCellPopupMenu)
                FCellPopupMenu->popup(window->mapToGlobal(pos));
        });
    }
    PanelJsonView->hide();
    PanelMainClient->layout()->addWidget(PanelJsonView);
}

// The bottom bar: the navigator, the record and page controls and the
// editor panel's button.
void TDataEditFrame::buildBottomBar()
{
    TovelDBNavigator1 = new TTovelDBNavigator(PanelBottom2);
    TovelDBNavigator1->SetFlat(true);
    TovelDBNavigator1->SetupButtonsImage(DataEditOptionDarkTheme());
    TovelDBNavigator1->setFixedSize(TovelDBNavigator1->sizeHint());
    // No data yet: the host can still be asked for some.
    TovelDBNavigator1->EnableStopRefreshBtnsOnly();
    TovelDBNavigator1->BeforeAction = [this](TTovelDBNavigator *, TNavigateBtn button) {
        TovelDBNavigator1BeforeAction(button);
    };
    TovelDBNavigator1->AfterAction = [this](TTovelDBNavigator *, TNavigateBtn button) {
        TovelDBNavigator1AfterAction(button);
    };
    TovelDBNavigator1->OnGetDatasetIsInserting = [this] {
        return FCCDatasetForDisplay && FCCDatasetForDisplay->Active() && FCCDatasetForDisplay->State() == dsInsert;
    };
    PanelBottom2->layout()->addWidget(TovelDBNavigator1);
    PanelRecordControls = makePanel(PanelBottom2, QBoxLayout::LeftToRight);
    PanelRecordControls->hide();
    PanelPageControls = makePanel(PanelBottom2, QBoxLayout::LeftToRight);
    static_cast<QBoxLayout *>(PanelBottom2->layout())->addStretch();
    PanelBottom2->layout()->addWidget(PanelRecordControls);
    PanelBottom2->layout()->addWidget(PanelPageControls);
    btShowEditorPanel = barButton(PanelBottom2, QStringLiteral("▤"), Localization::rsDEEditorPanel);
    btShowEditorPanel->setCheckable(true);
    connect(btShowEditorPanel, &QToolButton::clicked, this, [this](bool shown) {
        if (shown)
            ShowEditorPanel();
        else
            HideEditorPanel();
    });
}

// The timers of the fetch progress and of the selected cells' figures.
void TDataEditFrame::buildTimers()
{
    FetchProgressTimer = new QTimer(this);
    FetchProgressTimer->setInterval(50);
    connect(FetchProgressTimer, &QTimer::timeout, this, [this] { fetchProgressTick(); });
    FUpdateSelectedCellsTimer = new QTimer(this);
    FUpdateSelectedCellsTimer->setInterval(100);
    connect(FUpdateSelectedCellsTimer, &QTimer::timeout, this,
            [this] { UpdateSelectedCellsTimerTimer(FUpdateSelectedCellsTimer); });
}
