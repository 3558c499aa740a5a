/*
 * Runs an AI query for table rows and shows one page per state: a narrow bar while loading or
 * failed, and on success the source rows beside the suggested ones, where a boolean first column
 * marks what to apply. PrepareShow subscribes to progress and calls Execute; StateChanged then
 * leads to ShowStatePage, which lays out the page of the current state. Progress counts are only
 * stored on arrival and become text on a one-second timer. The two grids are built with the first
 * result, and FSyncingGrids stops a move copied to one from being copied back.
 */
#include "AIAssistantQueryPanelTableView.h"

#include "AIAssistantComboBox.h"
#include "AIAssistantQueryDesignForm.h"
#include "AIAssistantQueryDesignFormTableView.h"
#include "CCDataset.h"
#include "CCZelmora.h"
#include "CMAIAssistantQuery.h"
#include "CONotificationCenter.h"
#include "DarkTheme.h"
#include "DataEditFrame.h"
#include "DataSetFields.h"
#include "Localization.h"
#include "NotificationBar.h"
#include "ThemeColors.h"
#include "ZelmoraGrid.h"
#include "ZelmoraRoutines_Images.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

// ---- Progress ---------------------------------------------------------------------------

void TAIFillProgress::Reset()
{
    // With ProgressTicks back at zero the next run opens with the analyzing title again, and with
    // AvgTimePerItem at zero no time estimate shows until that run has reported its own progress.
    ProgressedCount = 0;
    TotalCount = 0;
    ProgressTicks = 0;
    TotalElapsedSeconds = 0;
    LastProgressedCount = 0;
    LastBatchElapsedSeconds = 0;
    AvgTimePerItem = 0;
}

// Turns an estimate into the tail of the progress text. 125 gives 2m and 05s, 30 gives plain
// seconds, 1 to 4 give the few-seconds text. The value may be negative once a batch takes longer
// than estimated: 0 down to -7 still reads as almost done, and -8 or less as taking longer.
QString TAIFillProgress::TimeText(int ASeconds)
{
    const QString lead = QStringLiteral(" - ");
    if (ASeconds >= 60)
        return lead + QString(Localization::rsAIFillMinutesRemaining)
                          .replace(QStringLiteral("%dm"), QString::number(ASeconds / 60) + QLatin1Char('m'))
                          .replace(QStringLiteral("%.2ds"),
                                   QStringLiteral("%1s").arg(ASeconds % 60, 2, 10, QLatin1Char('0')));
    if (ASeconds >= 5)
        return lead + QString(Localization::rsAIFillSecondsRemaining).replace(QStringLiteral("%d"), QString::number(ASeconds));
    if (ASeconds >= 1)
        return lead + Localization::rsAIFillFewSeconds;
    if (ASeconds >= -7)
        return lead + Localization::rsAIFillAlmostDone;
    return lead + Localization::rsAIFillTakingLonger;
}

// Must be called once a second, since each call counts as one elapsed second. The title depends on
// ProgressTicks alone, and the message on the counts and TotalElapsedSeconds, so the title keeps
// changing even when no progress is reported.
void TAIFillProgress::Tick(QString &ATitle, QString &AMessage)
{
    ++ProgressTicks;
    ++TotalElapsedSeconds;
    if (ProgressTicks >= 1 && ProgressTicks <= 3) {
        ATitle = Localization::rsAIFillAnalyzing;
    } else if (ProgressTicks >= 4 && ProgressTicks <= 11) {
        ATitle = Localization::rsAIFillSynthesizing;
    } else if (ProgressTicks >= 12 && ProgressTicks <= 19) {
        ATitle = Localization::rsAIFillStillWorking;
    } else if (ProgressTicks >= 20 && ProgressTicks <= 24) {
        ATitle = Localization::rsAIFillDeepDiving;
    } else {
        // Tick 25 goes back to 4, not to 1, so the titles loop through ticks 4 to 24 and the
        // analyzing title shows just once in a run.
        ProgressTicks = 4;
        ATitle = Localization::rsAIFillSynthesizing;
    }
    AMessage.clear();
    // The counts are read once here, so the ratio, the average and the remaining items of this
    // tick all rest on the same pair.
    const std::int64_t progressed = ProgressedCount;
    const std::int64_t total = TotalCount;
    // The first three seconds, and a run whose total is not known yet, give an empty message and
    // leave the average untouched.
    if (TotalElapsedSeconds <= 3 || total <= 0)
        return;
    AMessage = QStringLiteral(" (%1/%2)").arg(progressed).arg(total);
    // The average is taken only when the count has moved, and the time of that move is kept with
    // it. Between batches the average therefore stays fixed and the estimate can count down
    // instead of growing with each second of waiting.
    if (progressed != LastProgressedCount) {
        if (progressed > 0) {
            AvgTimePerItem = double(TotalElapsedSeconds) / double(progressed);
            LastBatchElapsedSeconds = TotalElapsedSeconds;
        }
        LastProgressedCount = progressed;
    }
    // No time is shown before the first item is done or once nothing is left; the message then
    // ends after the count pair.
    const std::int64_t left = total - progressed;
    if (progressed <= 0 || AvgTimePerItem <= 0 || left <= 0)
        return;
    // With 20 of 100 done at second 10 the average is 0.5 and the estimate for the other 80 is 40
    // seconds. Three seconds later, with no new items, 40 - (13 - 10) gives 37. A late batch takes
    // the value below zero, which TimeText expects; the clamp keeps the narrowing to int in range.
    const auto estimate = std::int64_t(std::nearbyint(AvgTimePerItem * double(left)));
    const std::int64_t seconds = estimate - (TotalElapsedSeconds - LastBatchElapsedSeconds);
    AMessage += TimeText(int(std::clamp<std::int64_t>(seconds, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max())));
}

// ---- Grid position ------------------------------------------------------------------------

TGridPosition SaveGridPosition(TZelmoraGrid *AGrid)
{
    // Without a grid or a dataset the result keeps the default values of TGridPosition.
    TGridPosition position;
    TDataSet *dataset = AGrid ? AGrid->DataSet() : nullptr;
    if (!dataset)
        return position;
    position.RecNo = dataset->RecNo();
    // The top record is worked out from the grid row of the current one, title rows taken off:
    // record 12 on row 5 under one title row gives 12 - (5 - 1) = 8.
    position.TopRecNo = position.RecNo - (AGrid->Row() - AGrid->TitleOffset());
    position.SelectedIndex = AGrid->Col() - AGrid->IndicatorOffset();
    return position;
}

// Replays a position with relative moves, so that the grid scrolls along as well as landing on the
// record. For top record 8, current record 12 and 10 visible rows the cursor goes 1, 8, 17, 8, 12.
// An inactive dataset is left alone.
void RestoreGridPosition(TZelmoraGrid *AGrid, const TGridPosition &APosition)
{
    TDataSet *dataset = AGrid ? AGrid->DataSet() : nullptr;
    if (!dataset || !dataset->Active())
        return;
    dataset->First();
    dataset->MoveBy(APosition.TopRecNo - 1);
    // Down to the last visible row and back brings the top record to the
    // first row.
    const int visible = AGrid->VisibleRowCount();
    dataset->MoveBy(visible - 1);
    dataset->MoveBy(-(visible - 1));
    dataset->MoveBy(APosition.RecNo - APosition.TopRecNo);
    // A saved column past the end becomes the last one, which matters when the position comes from
    // a grid with more columns. A grid without columns gives -1 and keeps its column.
    const int index = APosition.SelectedIndex < AGrid->ColumnCount() ? APosition.SelectedIndex : AGrid->ColumnCount() - 1;
    if (index >= 0)
        AGrid->SetCol(index + AGrid->IndicatorOffset());
}

// ---- The panel ------------------------------------------------------------------------------

namespace {

constexpr int FlagFieldNo = 1;

// Three things must hold for a field to count as the flag: it exists, it is boolean, and its field
// number is 1. A boolean data column further along is therefore not mistaken for it.
bool isFlagField(TField *AField)
{
    return AField && dynamic_cast<TBooleanField *>(AField) && AField->FieldNo == FlagFieldNo;
}

// Null when the frame has no dataset, the dataset has no fields, or its first field is not a flag.
// Callers take null to mean that there is nothing to tick.
TField *flagField(TDataEditFrame *AFrame)
{
    TCCDataset *dataset = AFrame ? AFrame->CCDatasetForDisplay() : nullptr;
    return dataset && dataset->FieldCount() > 0 && isFlagField(dataset->Fields(0)) ? dataset->Fields(0) : nullptr;
}

// While the popover has shrunk to a bar, the bar takes the popover's plain
// face: its state shows in the icon and the title, not in a tinted strip.
TColor barPageColor() { return CurrentTheme() == themeDark ? 0x303030 : 0xF9F9F9; }

} // namespace

// The error and loading pages get no layout, because LayoutBarPage places them by hand; the result
// page has one. The builders must run before ApplyResultTexts and ConnectResultButtons, which use
// the labels and buttons they create. The data grids are not made here but in LayoutCompareArea.
TAIAssistantQueryPanel_TableView::TAIAssistantQueryPanel_TableView(QWidget *AOwner) : TAIAssistantQueryPanel(AOwner)
{
    plErrorPage = new QWidget(this);
    plErrorPage->setObjectName(QStringLiteral("plErrorPage"));
    plErrorPage->hide();
    plLoadingPage = new QWidget(this);
    plLoadingPage->setObjectName(QStringLiteral("plLoadingPage"));
    plLoadingPage->hide();
    plResult = new QWidget(this);
    plResult->hide();
    auto *column = new QVBoxLayout(plResult);
    column->setContentsMargins(16, 16, 16, 16);
    BuildResultTop(column);
    BuildResultCompare(column);
    QAction *miSaveAs = BuildResultBottom(column);
    ApplyResultTexts();
    ConnectResultButtons(miSaveAs);

    FProgressTimer = new QTimer(this);
    // TAIFillProgress::Tick counts a call as a second, so another interval would distort the
    // elapsed time and the estimate.
    FProgressTimer->setInterval(1000);
    connect(FProgressTimer, &QTimer::timeout, this, [this] { ProgressTimer(); });
}

// The title with the expand button, and the request under it.
void TAIAssistantQueryPanel_TableView::BuildResultTop(QVBoxLayout *column)
{
    plResultTop = new QWidget(plResult);
    auto *top = new QVBoxLayout(plResultTop);
    top->setContentsMargins(0, 0, 0, 0);
    auto *titleRow = new QHBoxLayout;
    laResultTopTitle = new QLabel(plResultTop);
    QFont big = laResultTopTitle->font();
    big.setPointSizeF(big.pointSizeF() + 2);
    laResultTopTitle->setFont(big);
    titleRow->addWidget(laResultTopTitle);
    titleRow->addStretch(1);
    cbResultTopConfig = new TAIAssistantComboBox(plResultTop);
    cbResultTopConfig->setObjectName(QStringLiteral("cbResultTopConfig"));
    cbResultTopConfig->Flat = true;
    cbResultTopConfig->SetReadOnly(true);
    titleRow->addWidget(cbResultTopConfig);
    // The expand button belongs to the base panel and is moved into this title row. Qt hides a
    // widget when its parent changes, hence the explicit show.
    btExpandCollapse->setParent(plResultTop);
    btExpandCollapse->show();
    titleRow->addWidget(btExpandCollapse);
    top->addLayout(titleRow);
    edResultTopRequest = new QLineEdit(plResultTop);
    edResultTopRequest->setReadOnly(true);
    edResultTopRequest->setFrame(false);
    top->addWidget(edResultTopRequest);
    column->addWidget(plResultTop);
}

// The source data and the suggested data side by side.
void TAIAssistantQueryPanel_TableView::BuildResultCompare(QVBoxLayout *column)
{
    plResultCompare = new QWidget(plResult);
    auto *compare = new QHBoxLayout(plResultCompare);
    compare->setContentsMargins(0, 4, 0, 4);
    // One pass builds each half. The tuples hold the addresses of the member pointers, so the
    // assignments through title, value and frame fill the members themselves.
    for (auto [side, title, value, frame] :
         {std::tuple{0, &laResultCompareLeft, &laResultCompareLeftValue, &plResultCompareLeft},
          std::tuple{1, &laResultCompareRight, &laResultCompareRightValue, &plResultCompareRight}}) {
        auto *half = new QWidget(plResultCompare);
        auto *halfColumn = new QVBoxLayout(half);
        halfColumn->setContentsMargins(0, 0, 0, 0);
        auto *heading = new QHBoxLayout;
        *title = new QLabel(half);
        *value = new QLabel(half);
        heading->addWidget(*title);
        heading->addStretch(1);
        heading->addWidget(*value);
        halfColumn->addLayout(heading);
        *frame = new QWidget(half);
        // CreateResultDataView adds its grid through the layout of this frame and does not check
        // for one, so the layout has to be set here.
        auto *holder = new QVBoxLayout(*frame);
        holder->setContentsMargins(0, 0, 0, 0);
        halfColumn->addWidget(*frame, 1);
        compare->addWidget(half, 1);
        Q_UNUSED(side);
    }
    QPalette green = laResultCompareRight->palette();
    green.setColor(QPalette::WindowText, QColor(0x03, 0xAB, 0x8E));
    laResultCompareRight->setPalette(green);
    column->addWidget(plResultCompare, 1);
}

// The bottom bar; gives the Save menu's Save As item.
QAction *TAIAssistantQueryPanel_TableView::BuildResultBottom(QVBoxLayout *column)
{
    plResultBottom = new QWidget(plResult);
    auto *bottom = new QHBoxLayout(plResultBottom);
    bottom->setContentsMargins(0, 4, 0, 0);
    btResultBottomCompare = new QToolButton(plResultBottom);
    btResultBottomCompare->setCheckable(true);
    btResultBottomCompare->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    btResultBottomCompare->setToolTip(Localization::rsAIFillCompareHint);
    btResultBottomSave = new QToolButton(plResultBottom);
    btResultBottomSave->setPopupMode(QToolButton::MenuButtonPopup);
    pmSave = new QMenu(btResultBottomSave);
    QAction *miSaveAs = pmSave->addAction(Localization::rsAIActionSaveAs);
    btResultBottomSave->setMenu(pmSave);
    btResultBottomEdit = new QPushButton(plResultBottom);
    laResultBottomMessage = new QLabel(plResultBottom);
    btResultBottomBack = new QPushButton(plResultBottom);
    btResultBottomApply = new QPushButton(plResultBottom);
    btResultBottomClose = new QPushButton(plResultBottom);
    for (QWidget *control : {static_cast<QWidget *>(btResultBottomCompare), static_cast<QWidget *>(btResultBottomSave),
                             static_cast<QWidget *>(btResultBottomEdit), static_cast<QWidget *>(laResultBottomMessage)})
        bottom->addWidget(control);
    bottom->addStretch(1);
    for (QWidget *control : {btResultBottomBack, btResultBottomApply, btResultBottomClose})
        bottom->addWidget(control);
    column->addWidget(plResultBottom);
    return miSaveAs;
}

void TAIAssistantQueryPanel_TableView::ApplyResultTexts()
{
    laResultCompareLeft->setText(Localization::rsAIFillSourceData);
    laResultCompareRight->setText(Localization::rsAIFillAISuggested);
    btResultBottomSave->setText(Localization::rsAIActionSave);
    btResultBottomEdit->setText(Localization::rsAIFillEditAction);
    btResultBottomBack->setText(Localization::rsAIFillBack);
    btResultBottomApply->setText(Localization::rsAIFillFill);
    btResultBottomClose->setText(Localization::rsAIActionCancel);
}

void TAIAssistantQueryPanel_TableView::ConnectResultButtons(QAction *miSaveAs)
{
    // The toggle handler passes no state on: ShowStatePage ends in LayoutCompareArea, which reads
    // the checked state of the button. Code that changes the button from within that layout has to
    // block its signals.
    connect(btResultBottomCompare, &QToolButton::toggled, this, [this] {
        ShowStatePage();
        SetDefaultFocus();
    });
    connect(btResultBottomSave, &QToolButton::clicked, this, [this] { SaveQuery(); });
    connect(miSaveAs, &QAction::triggered, this, [this] { SaveQueryAs(); });
    connect(btResultBottomEdit, &QPushButton::clicked, this, [this] { DoEdit(); });
    connect(btResultBottomBack, &QPushButton::clicked, this, [this] { DoEdit(); });
    connect(btResultBottomApply, &QPushButton::clicked, this, [this] { ApplyAndClose(); });
    // The flag is cleared before Close, so that whatever runs during the closing finds that
    // nothing is to be applied.
    connect(btResultBottomClose, &QPushButton::clicked, this, [this] {
        FCloseWithApply = false;
        Close();
    });
}

TAIAssistantQueryPanel_TableView::~TAIAssistantQueryPanel_TableView()
{
    // The observer goes before the counters it writes.
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
}

// In these two states the bar dictates the size of the panel; in the others the panel's size
// dictates the layout.
bool TAIAssistantQueryPanel_TableView::ShowsBarPage() const { return FState == aqsError || FState == aqsLoading; }

// While a bar shows, this does more than answer: it lays the bar out, which resizes the panel, and
// returns the size that came of it. The minimum and maximum do the same, so all three agree and
// the panel is held to the size of its bar.
QSize TAIAssistantQueryPanel_TableView::GetDefaultSize()
{
    if (ShowsBarPage()) {
        ShowStatePage();
        return size();
    }
    return TAIAssistantQueryPanel::GetDefaultSize();
}

QSize TAIAssistantQueryPanel_TableView::GetMinimumSize()
{
    if (ShowsBarPage()) {
        ShowStatePage();
        return size();
    }
    return TAIAssistantQueryPanel::GetMinimumSize();
}

QSize TAIAssistantQueryPanel_TableView::GetMaximumSize()
{
    if (ShowsBarPage()) {
        ShowStatePage();
        return size();
    }
    return TAIAssistantQueryPanel::GetMaximumSize();
}

// The width is fixed and the height follows the wrapped text. The bar needs its width before
// UpdateLayout can work with it, and its height is read again afterwards, so the second
// setGeometry is not a repeat. The page and the panel then take that final height.
void TAIAssistantQueryPanel_TableView::LayoutBarPage(QWidget *APage, TNotificationBar *ABar)
{
    const int width = AIQueryScale(this, 600);
    ABar->setGeometry(0, 0, width, ABar->height());
    ABar->UpdateLayout();
    ABar->setGeometry(0, 0, width, ABar->height());
    ABar->show();
    APage->setGeometry(0, 0, width, ABar->height());
    resize(width, ABar->height());
}

// The bar is made on the first error and reused; text and colour are set on each call, so a later
// error or a changed theme shows. The order of the buttons matters: CancelButton fetches Cancel by
// its index, 1.
void TAIAssistantQueryPanel_TableView::SetupErrorPanel()
{
    if (!nbError) {
        nbError = new TNotificationBar(plErrorPage);
        nbError->setObjectName(QStringLiteral("nbError"));
        nbError->SetStyle(nbsError);
        // Retry runs the same query with the same configuration.
        nbError->AddButton(Localization::rsAIActionRetry, [this] { Execute(); });
        nbError->AddButton(Localization::rsAIActionCancel, [this] { Close(); });
        nbError->SetShowCopyButton(true);
        nbError->SetWordWrap(true);
    }
    nbError->SetMessage(FQueryResultError);
    nbError->SetColor(barPageColor());
    LayoutBarPage(plErrorPage, nbError);
}

// Works like the error bar, with Stop as its first button, which CancelButton fetches by index 0.
// It runs on each layout, so it writes the stored progress texts back and a relayout in mid-run
// does not lose them.
void TAIAssistantQueryPanel_TableView::SetupLoadingPanel()
{
    if (!nbLoading) {
        nbLoading = new TNotificationBar(plLoadingPage);
        nbLoading->setObjectName(QStringLiteral("nbLoading"));
        nbLoading->SetStyle(nbsLoading);
        nbLoading->AddButton(Localization::rsAIActionStop, [this] { Stop(true); });
        nbLoading->SetShowCopyButton(false);
        nbLoading->SetWordWrap(true);
        nbLoading->SetMessageAlignment(Qt::AlignRight);
    }
    // The progress title stands from the first tick on.
    nbLoading->SetTitle(FProgressLoadingTitle.isEmpty() ? Localization::rsAIActionAsking + QStringLiteral("...")
                                                         : FProgressLoadingTitle);
    nbLoading->SetMessage(FProgressLoadingMessage);
    nbLoading->SetColor(barPageColor());
    LayoutBarPage(plLoadingPage, nbLoading);
}

void TAIAssistantQueryPanel_TableView::UserInfoChanged()
{
    // The cast gives null for user info of another kind; LayoutCompareArea tests for that before
    // it reads the schema.
    FUserInfo_TableView = dynamic_cast<TAIAssistantQueryUserInfo_TableView *>(UserInfo());
}

// The history state decides whether Edit or Back shows, so the page is laid out again.
void TAIAssistantQueryPanel_TableView::IsHistoryChanged() { ShowStatePage(); }

void TAIAssistantQueryPanel_TableView::PrepareShow()
{
    TAIAssistantQueryPanel::PrepareShow();
    // One observation serves every run of this panel (a Retry runs the same
    // query again).
    if (NotificationCenter && FQuery && !FObserving) {
        // The handler is given by name as text, so renaming the method means changing this string
        // too. The query's handle is passed as the observed object, which ties the observation to
        // this query.
        NotificationCenter->addObserver(this, this, QStringLiteral("OnTableViewAIFillProgressed"),
                                        QStringLiteral("TableViewAIFillProgressed"), FQuery->FCCHandle, nullptr);
        FObserving = true;
    }
    ApplyTheme();
    // The comparison starts switched on; LayoutCompareArea turns it off again if the result brings
    // no source rows. This comes before Execute so that the first result page already finds it
    // set.
    btResultBottomCompare->setChecked(true);
    Execute();
}

// Stores the two counts and touches no control; the next timer tick turns them into text. A
// notification without user info leaves the last counts standing.
void TAIAssistantQueryPanel_TableView::OnTableViewAIFillProgressed(QObject *, const QString &, void *,
                                                                   void *CCUserInfo, void *)
{
    if (!CCUserInfo || !CoreFacade)
        return;
    FProgress.ProgressedCount = CoreFacade->variantMapGetInt64(CCUserInfo, QStringLiteral("progressed_count"));
    FProgress.TotalCount = CoreFacade->variantMapGetInt64(CCUserInfo, QStringLiteral("total_count"));
}

void TAIAssistantQueryPanel_TableView::ProgressTimer()
{
    // Tick rewrites both strings before the callback and the bar read them, so the two show the
    // same second. The bar is missing until the first loading layout, hence the test below.
    FProgress.Tick(FProgressLoadingTitle, FProgressLoadingMessage);
    if (OnProgressUpdateLoadingTitle)
        OnProgressUpdateLoadingTitle(this);
    // The rows done and the time left show where the user looks: on the bar.
    if (nbLoading) {
        nbLoading->SetTitle(FProgressLoadingTitle);
        nbLoading->SetMessage(FProgressLoadingMessage);
    }
}

// Starts and stops the progress clock and fills in the heading before the page is shown.
// ShowStatePage comes last because the result layout measures the title and hides an empty request
// line.
void TAIAssistantQueryPanel_TableView::StateChanged()
{
    TAIAssistantQueryPanel::StateChanged();
    if (FState == aqsLoading) {
        // Each run counts from zero.
        FProgress.Reset();
        FProgressTimer->start();
    } else {
        // The timer is stopped and the strings are emptied before the callback, so a listener that
        // reads them drops the progress title instead of keeping the last one.
        FProgressTimer->stop();
        FProgress.Reset();
        FProgressLoadingTitle.clear();
        FProgressLoadingMessage.clear();
        if (OnProgressUpdateLoadingTitle)
            OnProgressUpdateLoadingTitle(this);
    }
    if (FState == aqsResult) {
        const QString name = FQuery ? FQuery->FName_Cache : QString();
        laResultTopTitle->setText(name.isEmpty() ? Localization::rsAIActionUntitled : name);
        const QString request = FQuery ? FQuery->Request_Cache() : QString();
        edResultTopRequest->setText(request);
        edResultTopRequest->setToolTip(request);
    }
    ShowStatePage();
}

// Can be called at any time and as often as needed, since it derives everything from FState. The
// base panel's own error and loading pages are hidden each time because this class has its own. In
// a state other than the three handled here no page shows.
void TAIAssistantQueryPanel_TableView::ShowStatePage()
{
    plError->hide();
    plLoading->hide();
    plErrorPage->setVisible(FState == aqsError);
    plLoadingPage->setVisible(FState == aqsLoading);
    plResult->setVisible(FState == aqsResult);
    if (FState == aqsError)
        SetupErrorPanel();
    else if (FState == aqsLoading)
        SetupLoadingPanel();
    else if (FState == aqsResult)
        LayoutResultPage();
    update();
}

void TAIAssistantQueryPanel_TableView::resizeEvent(QResizeEvent *AEvent)
{
    TAIAssistantQueryPanel::resizeEvent(AEvent);
    // Only the result page follows the panel's size. The bar pages work the other way round and
    // resize the panel, so laying them out from here would set off another resize.
    if (FState == aqsResult) {
        plResult->setGeometry(rect());
        LayoutResultTop();
    }
}

// With a design, Save and Back show; without one, a history entry shows Back alone and a fresh
// result Edit alone. CanEdit and CanGoBack are exact opposites, so one of the two buttons shows
// and not both, although both call DoEdit.
bool TAIAssistantQueryPanel_TableView::CanSave() const { return FQueryDesign != nullptr; }
bool TAIAssistantQueryPanel_TableView::CanEdit() const { return !FQueryDesign && !FIsHistory; }
bool TAIAssistantQueryPanel_TableView::CanGoBack() const { return FQueryDesign || FIsHistory; }

void TAIAssistantQueryPanel_TableView::LayoutResultPage()
{
    plResult->setGeometry(rect());
    // The box is filled once, with the single configuration that gave the result, and is hidden if
    // there is none. The selection is set by hand where loading leaves nothing selected.
    if (cbResultTopConfig->count() == 0 && FQueryResultConfig)
        cbResultTopConfig->LoadConfigList({FQueryResultConfig.get()});
    if (cbResultTopConfig->count() > 0 && cbResultTopConfig->currentIndex() < 0)
        cbResultTopConfig->setCurrentIndex(0);
    cbResultTopConfig->setVisible(cbResultTopConfig->count() > 0);
    LayoutResultTop();
    edResultTopRequest->setVisible(!edResultTopRequest->text().isEmpty());
    btResultBottomSave->setVisible(CanSave());
    btResultBottomEdit->setVisible(CanEdit());
    btResultBottomBack->setVisible(CanGoBack());
    LayoutCompareArea();
}

void TAIAssistantQueryPanel_TableView::LayoutResultTop()
{
    // The whole name where there is room, else what is left beside the
    // title inside the page's margins.
    const int room = width() - laResultTopTitle->sizeHint().width() - btExpandCollapse->width() - AIQueryScale(this, 56);
    // The box takes its fitting width, cut to the room left and kept at 60 or more. Unscaled, a
    // panel of 600 with a title of 200 and a button of 24 leaves 320: a fitting width of 400
    // becomes 320, and one of 150 stays. With only 20 left it is still 60.
    cbResultTopConfig->setFixedSize(std::max(AIQueryScale(this, 60), std::min(cbResultTopConfig->ObtainFitWidth(), room)),
                                    AIQueryScale(this, 24));
}

void TAIAssistantQueryPanel_TableView::ApplyTheme()
{
    if (CurrentTheme() == themeDark)
        ApplyDarkThemeToControl(this);
}

// The button numbers follow the order of the AddButton calls in SetupLoadingPanel and
// SetupErrorPanel; a button added in front of them there must be matched here. States without an
// own page, or a bar not made yet, fall back to the base panel.
QPushButton *TAIAssistantQueryPanel_TableView::CancelButton()
{
    if (FState == aqsResult)
        return btResultBottomClose;
    if (FState == aqsLoading && nbLoading)
        return nbLoading->Button(0); // Stop
    if (FState == aqsError && nbError)
        return nbError->Button(1); // Cancel
    return TAIAssistantQueryPanel::CancelButton();
}

void TAIAssistantQueryPanel_TableView::SetDefaultFocus()
{
    // The result grid takes the focus only if it can use it. AttachResultDataset disables a view
    // without rows, and a disabled frame disables its grid, so the panel itself takes the focus
    // then.
    if (FResultDataEditFrame && FResultDataEditFrame->NGrid->isEnabled() && FResultDataEditFrame->NGrid->isVisible())
        FResultDataEditFrame->NGrid->setFocus();
    else
        setFocus();
}

// ---- Result data views ---------------------------------------------------------------------

TDataEditFrame *TAIAssistantQueryPanel_TableView::CreateResultDataView(QWidget *AParent, bool AWithSelectionItems)
{
    // Builds one of the two views and wires it to its partner. AParent must already have a layout.
    // The grid's own handlers pass the grid along, so the shared methods can tell which side was
    // used.
    auto *frame = new TDataEditFrame(AParent, AParent);
    AParent->layout()->addWidget(frame);
    if (frame->TovelDBNavigator1)
        frame->TovelDBNavigator1->hide();
    if (frame->PanelBottom2)
        frame->PanelBottom2->hide();
    frame->PostAllNeedConfirm = false;
    TZelmoraGrid *grid = frame->NGrid;
    grid->OnColEnter = [this, grid] { DataViewColEnter(grid); };
    grid->OnZoomRatioChange = [this, grid](QObject *) { DataViewZoomRatioChange(grid); };
    grid->OnObtainFieldIsSelection = [](TZelmoraGrid *, TField *AField) { return isFlagField(AField); };
    auto *menu = new QMenu(this);
    QAction *copy = menu->addAction(Localization::rsAIFillCopy);
    connect(copy, &QAction::triggered, frame, [frame] { frame->Copy(); });
    // Only the result view offers the two selection commands, since SetAllFlags works on that
    // dataset alone.
    if (AWithSelectionItems) {
        menu->addSeparator();
        connect(menu->addAction(Localization::rsAIFillSelectAll), &QAction::triggered, this,
                [this] { miDataEditFrameSelectAllClick(); });
        connect(menu->addAction(Localization::rsAIFillUnselectAll), &QAction::triggered, this,
                [this] { miDataEditFrameUnselectAllClick(); });
    }
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, menu, [grid, menu] { grid->PopupMenuAtCursor(menu); });
    // Connected after the grid's own handler: the dragged grid has moved
    // to the thumb's record when the other follows it.
    QScrollBar *bar = grid->verticalScrollBar();
    connect(bar, &QScrollBar::actionTriggered, this, [this, frame, bar](int AAction) {
        // Only a dragged thumb is handled here; record moves of other origin reach the partner
        // through DataViewAfterScroll.
        if (AAction != QAbstractSlider::SliderMove || !bar->isSliderDown())
            return;
        // The partner is looked up when the event comes, not when the view is made: while the
        // source view is being built neither member is set yet.
        TDataEditFrame *other = frame == FSourceDataEditFrame ? FResultDataEditFrame : FSourceDataEditFrame;
        SyncVerticalScroll(frame, other, true);
    });
    // The release makes the closing call with ATracking false, which clears FSyncingGrids. Without
    // it the views would stop following each other after the first drag.
    connect(bar, &QScrollBar::sliderReleased, this, [this, frame] {
        TDataEditFrame *other = frame == FSourceDataEditFrame ? FResultDataEditFrame : FSourceDataEditFrame;
        SyncVerticalScroll(frame, other, false);
    });
    if (CurrentTheme() == themeDark)
        frame->ApplyTheme();
    return frame;
}

// Both views start read-only; LayoutCompareArea later opens the result dataset for its flags. A
// view with no handle or no rows is disabled, which SetDefaultFocus relies on.
void TAIAssistantQueryPanel_TableView::AttachResultDataset(TDataEditFrame *AFrame, void *AHandle)
{
    AFrame->SetCCDataset(AHandle);
    if (TCCDataset *shown = AFrame->CCDatasetForDisplay()) {
        shown->SetReadOnly(true);
        shown->SetDisablePostAll(true);
    }
    AFrame->setEnabled(AHandle && CoreFacade && CoreFacade->obtainNumberOfRows(AHandle) > 0);
}

void TAIAssistantQueryPanel_TableView::LayoutCompareArea()
{
    // This block runs once, with the first result. Later calls reuse the views and refresh only
    // the visibility, the counts and the record message below.
    if (!FSourceDataEditFrame) {
        FSourceDataEditFrame = CreateResultDataView(plResultCompareLeft, false);
        FResultDataEditFrame = CreateResultDataView(plResultCompareRight, true);
        void *source = nullptr, *result = nullptr;
        if (FQueryResult) {
            // The read bracket covers just the fetching of the two handles and ends with its
            // scope, before the datasets are attached and the columns sized.
            TCMAccessBracket bracket(*FQueryResult, TCMAccessBracket::Read);
            source = FQueryResult->SourceDataset();
            result = FQueryResult->ResultDataset();
        }
        if (source)
            AttachResultDataset(FSourceDataEditFrame, source);
        if (result)
            AttachResultDataset(FResultDataEditFrame, result);
        FSourceDataEditFrame->SizeAllColumnsToFit(true);
        FResultDataEditFrame->SizeAllColumnsToFit(true);
        // The scroll handlers are set after both datasets are attached and sized, so record moves
        // made during that setup do not start a sync.
        for (TDataEditFrame *frame : {FSourceDataEditFrame, FResultDataEditFrame})
            if (TCCDataset *dataset = frame->CCDatasetForDisplay())
                dataset->AfterScroll = [this](TDataSet *ADataSet) { DataViewAfterScroll(ADataSet); };
        if (TCCDataset *ai = FResultDataEditFrame->CCDatasetForDisplay()) {
            ai->CMHolder = FUserInfo_TableView && FUserInfo_TableView->CMSchema ? FUserInfo_TableView->CMSchema
                                                                                  : ai->CCHandle();
            ai->DisableAppend = true;
            if (TField *flag = flagField(FResultDataEditFrame)) {
                // Each change of a flag recounts the ticks and updates the Apply button.
                // SetAllFlags takes this handler off for the length of its walk.
                flag->OnChange = [this](TField *ASender) { SelectionFieldChange(ASender); };
                flag->Tag = FieldTagCustomDrawn;
            }
            TZelmoraGrid *grid = FResultDataEditFrame->NGrid;
            // Draws the check boxes in the first column; other columns return at once. The cell is
            // filled first to cover what was drawn there, and a null flag stops after that, so
            // such a row shows an empty cell rather than an unticked box.
            grid->OnDrawColumnCell = [](TCustomDBGrid *ASender, const QRect &ARect, int ADataCol, TColumn *AColumn,
                                        TGridDrawState) {
                auto *sender = dynamic_cast<TZelmoraGrid *>(ASender);
                if (!sender || ADataCol != 0 || !AColumn || !AColumn->Field)
                    return;
                TGridCanvas &canvas = sender->Canvas();
                canvas.Painter->fillRect(ARect, sender->ToQColor(canvas.BrushColor));
                if (AColumn->Field->IsNull())
                    return;
                if (CurrentTheme() == themeDark) {
                    // The style's box is white; the program's dark pictures
                    // sit on the dark grid's own face.
                    const int dpi = sender->logicalDpiX();
                    const int size = CheckBoxImageSize(dpi);
                    canvas.Painter->fillRect(QRect(ARect.center() - QPoint(size / 2, size / 2), QSize(size, size)),
                                             ColorToQColor(DarkEditColor));
                    DrawCheckBoxImage(*canvas.Painter, ARect, AColumn->Field->AsBoolean(), true, false, dpi);
                    return;
                }
                QStyleOptionButton box;
                const int side = sender->style()->pixelMetric(QStyle::PM_IndicatorWidth);
                // Centres the square by stepping back half its side from the middle of the cell: 8
                // pixels each way for an indicator of 16.
                box.rect = QRect(ARect.center() - QPoint(side / 2, side / 2), QSize(side, side));
                box.state = QStyle::State_Enabled | (AColumn->Field->AsBoolean() ? QStyle::State_On : QStyle::State_Off);
                sender->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, canvas.Painter, sender);
            };
            grid->OnCellClick = [this](TColumn *AColumn) {
                if (AColumn && isFlagField(AColumn->Field))
                    ToggleCurrentFlag();
            };
            grid->installEventFilter(this);
            // Only the flags can be changed here.
            ai->SetReadOnly(false);
            // AttachResultDataset locked the whole dataset, which would block the flag too. The
            // lock moves to the fields instead: index 0 stays writable, and 1 onwards are
            // read-only.
            for (int i = 0; i < ai->FieldCount(); ++i)
                ai->Fields(i)->ReadOnly = i > 0;
        }
    }
    // With no source rows there is nothing to compare, so the button is switched off for good. Its
    // signals are blocked because toggled leads through ShowStatePage straight back into this
    // method.
    if (!FSourceDataEditFrame->CCDatasetForDisplay() || FSourceDataEditFrame->CCDatasetForDisplay()->RecordCount() <= 0) {
        const QSignalBlocker quiet(btResultBottomCompare);
        btResultBottomCompare->setChecked(false);
        btResultBottomCompare->setEnabled(false);
    }
    const bool left = btResultBottomCompare->isChecked();
    // The parent of the frame is the whole left half, so its heading goes too and the result grid
    // gets the full width.
    plResultCompareLeft->parentWidget()->setVisible(left);
    laResultCompareLeftValue->clear();
    // Called directly to bring the count and the Apply button up to date, though no field has
    // changed.
    if (TField *flag = flagField(FResultDataEditFrame))
        SelectionFieldChange(flag);
    UpdateRecordMessage();
}

void TAIAssistantQueryPanel_TableView::UpdateRecordMessage()
{
    TCCDataset *ai = FResultDataEditFrame ? FResultDataEditFrame->CCDatasetForDisplay() : nullptr;
    if (!ai || ai->RecordCount() <= 0) {
        laResultBottomMessage->clear();
        return;
    }
    // The localized text carries two plain %s marks; they become numbered ones so that arg can
    // fill them in order. Record 3 of 20 gives "3 of 20".
    laResultBottomMessage->setText(QString(Localization::rsAIFillRecordOf)
                                       .replace(QStringLiteral("%s of %s"), QStringLiteral("%1 of %2"))
                                       .arg(ai->RecNo())
                                       .arg(ai->RecordCount()));
}

// The total is the number of modified records, not of all rows. With AAll set, ACount is ignored
// and the total stands for both: 5 ticks of 12 show 5/12, select all shows 12/12. At zero Apply is
// disabled.
void TAIAssistantQueryPanel_TableView::UpdateSelectedCount(bool AAll, int ACount)
{
    TCCDataset *ai = FResultDataEditFrame ? FResultDataEditFrame->CCDatasetForDisplay() : nullptr;
    const int total = ai ? ai->GetModifiedRecordCount() : 0;
    const int shown = AAll ? total : ACount;
    laResultCompareRightValue->setText(
        QString(Localization::rsAIFillSelectedRecords)
            .replace(QStringLiteral("%s"), QString::number(shown) + QLatin1Char('/') + QString::number(total)));
    btResultBottomApply->setEnabled(shown != 0);
}

// Visits each record from first to last with painting, scroll events and bound controls held off,
// then puts the view back where it was. AStep may edit and post, but must leave the cursor on its
// record, or the loop would skip or repeat rows.
void TAIAssistantQueryPanel_TableView::ProtectedWalk(TDataEditFrame *AFrame, const std::function<void(TDataSet *)> &AStep)
{
    TCCDataset *dataset = AFrame ? AFrame->CCDatasetForDisplay() : nullptr;
    if (!dataset)
        return;
    AFrame->setUpdatesEnabled(false);
    // Saved before the controls are disabled, while the grid's row still matches the current
    // record.
    const TGridPosition position = SaveGridPosition(AFrame->NGrid);
    const TDataSetNotifyEvent afterScroll = dataset->AfterScroll;
    dataset->AfterScroll = nullptr;
    dataset->DisableControls();
    // The guard also runs if a step throws. AfterScroll is back before the position is restored,
    // so scroll events from those moves reach DataViewAfterScroll and the partner can follow.
    // Painting comes back last, which hides the moves in between.
    const auto restore = qScopeGuard([&] {
        dataset->EnableControls();
        dataset->AfterScroll = afterScroll;
        RestoreGridPosition(AFrame->NGrid, position);
        AFrame->setUpdatesEnabled(true);
        AFrame->update();
    });
    for (dataset->First(); !dataset->Eof(); dataset->Next())
        AStep(dataset);
}

void TAIAssistantQueryPanel_TableView::SelectionFieldChange(TField *ASender)
{
    // Fields other than the result view's own flag are ignored. The count is taken afresh from the
    // rows rather than adjusted by one, so it holds whatever changed before.
    if (!isFlagField(ASender) || ASender != flagField(FResultDataEditFrame))
        return;
    UpdateSelectedCount(false, TickedCount());
}

// Walks the whole result dataset, so the cost grows with its rows. Null flags count as unticked.
// Called while a row is being edited, the walk leaves that row, which can post it;
// ToggleCurrentFlag allows for this.
int TAIAssistantQueryPanel_TableView::TickedCount()
{
    int ticked = 0;
    if (!flagField(FResultDataEditFrame))
        return 0;
    ProtectedWalk(FResultDataEditFrame, [&](TDataSet *ADataSet) {
        TField *flag = ADataSet->Fields(0);
        if (!flag->IsNull() && flag->AsBoolean())
            ++ticked;
    });
    return ticked;
}

void TAIAssistantQueryPanel_TableView::miDataEditFrameSelectAllClick() { SetAllFlags(true); }

void TAIAssistantQueryPanel_TableView::miDataEditFrameUnselectAllClick() { SetAllFlags(false); }

void TAIAssistantQueryPanel_TableView::SetAllFlags(bool AChecked)
{
    TField *flag = flagField(FResultDataEditFrame);
    if (!flag)
        return;
    const TFieldNotifyEvent onChange = flag->OnChange;
    // With the handler left on, each row set here would start a full count of its own, moving the
    // cursor in the middle of this walk. One update after the walk replaces them all.
    flag->OnChange = nullptr;
    ProtectedWalk(FResultDataEditFrame, [AChecked](TDataSet *ADataSet) {
        TField *field = ADataSet->Fields(0);
        // A row without a flag stays without one, so Select All does not tick what cannot be
        // ticked singly.
        if (field->IsNull())
            return;
        ADataSet->Edit();
        field->SetAsBoolean(AChecked);
        ADataSet->Post();
    });
    // Ticking everything passes AAll and shows the total on both sides; unticking passes the count
    // 0, which disables Apply.
    UpdateSelectedCount(AChecked, 0);
    flag->OnChange = onChange;
}

// Serves both the click on a flag cell and the Space key. Setting the value fires OnChange, which
// recounts by walking the dataset and then returns to this row.
void TAIAssistantQueryPanel_TableView::ToggleCurrentFlag()
{
    TField *flag = flagField(FResultDataEditFrame);
    if (!flag || flag->IsNull())
        return;
    TDataSet *dataset = flag->DataSet();
    dataset->Edit();
    flag->SetAsBoolean(!flag->AsBoolean());
    // Counting the ticks after the change may have posted the row already.
    if (dataset->State() == dsEdit)
        dataset->Post();
}

bool TAIAssistantQueryPanel_TableView::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Space toggles a flag; a row without one keeps none.
    if (FResultDataEditFrame && AWatched == FResultDataEditFrame->NGrid &&
        (AEvent->type() == QEvent::KeyPress || AEvent->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Space) {
        // The press is swallowed as well as the release, so the grid does not act on Space in the
        // flag column; the toggle itself happens on release. In other columns the key goes on to
        // the grid.
        TZelmoraGrid *grid = FResultDataEditFrame->NGrid;
        if (grid->Col() - grid->IndicatorOffset() == 0) {
            if (AEvent->type() == QEvent::KeyRelease)
                ToggleCurrentFlag();
            return true;
        }
    }
    return TAIAssistantQueryPanel::eventFilter(AWatched, AEvent);
}

// ---- Keeping the viewers together -------------------------------------------------------

void TAIAssistantQueryPanel_TableView::DataViewAfterScroll(TDataSet *ADataSet)
{
    // The dataset that moved tells which side leads. The message is written after the sync,
    // because it reports the record of the result view even when the source view was the one that
    // moved.
    if (FSourceDataEditFrame && ADataSet == FSourceDataEditFrame->CCDatasetForDisplay())
        SyncDataView(FSourceDataEditFrame, FResultDataEditFrame);
    else if (FResultDataEditFrame && ADataSet == FResultDataEditFrame->CCDatasetForDisplay())
        SyncDataView(FResultDataEditFrame, FSourceDataEditFrame);
    UpdateRecordMessage();
}

void TAIAssistantQueryPanel_TableView::DataViewColEnter(TZelmoraGrid *ASender)
{
    // Entering a column leads to the same sync as a record move, so the partner selects the
    // matching column too.
    if (FSourceDataEditFrame && ASender == FSourceDataEditFrame->NGrid)
        SyncDataView(FSourceDataEditFrame, FResultDataEditFrame);
    else if (FResultDataEditFrame && ASender == FResultDataEditFrame->NGrid)
        SyncDataView(FResultDataEditFrame, FSourceDataEditFrame);
}

void TAIAssistantQueryPanel_TableView::DataViewZoomRatioChange(TZelmoraGrid *ASender)
{
    if (!FSourceDataEditFrame || !FResultDataEditFrame)
        return;
    TZelmoraGrid *other =
        ASender == FSourceDataEditFrame->NGrid ? FResultDataEditFrame->NGrid : FSourceDataEditFrame->NGrid;
    // The test for equal ratios ends the exchange: if setting the partner's zoom calls this method
    // again, both ratios already match and nothing more is set.
    if (other != ASender && other->ZoomRatio != ASender->ZoomRatio)
        other->SetZoomRatio(ASender->ZoomRatio);
}

// Brings ATo to the record, scroll position and column of AFrom. Moving ATo raises its own scroll
// event, which leads back here the other way round; FSyncingGrids turns that call away. Both
// datasets must be active, which is tested before the flag is set.
void TAIAssistantQueryPanel_TableView::SyncDataView(TDataEditFrame *AFrom, TDataEditFrame *ATo)
{
    if (FSyncingGrids || !AFrom || !ATo)
        return;
    TCCDataset *from = AFrom->CCDatasetForDisplay();
    TCCDataset *to = ATo->CCDatasetForDisplay();
    if (!from || !to || !from->Active() || !to->Active())
        return;
    FSyncingGrids = true;
    ATo->setUpdatesEnabled(false);
    // Rows are matched by position, which makes sense only for equal counts; otherwise just the
    // column follows. The record number is checked afterwards, as the relative moves may end on
    // another record than the one wanted.
    if (from->RecordCount() == to->RecordCount()) {
        RestoreGridPosition(ATo->NGrid, SaveGridPosition(AFrom->NGrid));
        if (to->RecNo() != from->RecNo())
            to->SetRecNo(from->RecNo());
    }
    // Counts columns from 1, with 0 or less meaning none: grid column 3 with an indicator of 1
    // gives 3, which is Column(2). The field name decides in the partner, since the same field may
    // stand at another index there; this overrides the index set by RestoreGridPosition.
    const int current = AFrom->NGrid->Col() - AFrom->NGrid->IndicatorOffset() + 1;
    if (current > 0 && current - 1 < AFrom->NGrid->ColumnCount())
        if (TColumn *column = AFrom->NGrid->Column(current - 1))
            SelectColumnByFieldName(ATo->NGrid, column->FieldName);
    ATo->setUpdatesEnabled(true);
    ATo->update();
    FSyncingGrids = false;
}

// An unknown name selects the first column. The view scrolls there only if the grid really took
// the new column, as SetCol may leave it where it was.
void TAIAssistantQueryPanel_TableView::SelectColumnByFieldName(TZelmoraGrid *AGrid, const QString &AName)
{
    int index = 0;
    for (int i = 0; i < AGrid->ColumnCount(); ++i)
        if (AGrid->Column(i) && AGrid->Column(i)->FieldName == AName) {
            index = i;
            break;
        }
    AGrid->ClearSelection();
    AGrid->SetCol(index + AGrid->IndicatorOffset());
    if (AGrid->Col() == index + AGrid->IndicatorOffset())
        AGrid->ScrollToColumn(index);
}

// Called for each step of a thumb drag with ATracking true and once on release with false. The
// guard flag stays set between these calls, so SyncDataView does nothing during the drag. A
// missing view returns before the flag is touched and so cannot leave it set.
void TAIAssistantQueryPanel_TableView::SyncVerticalScroll(TDataEditFrame *AFrom, TDataEditFrame *ATo, bool ATracking)
{
    if (!AFrom || !ATo)
        return;
    // Set for the whole drag: the record moves of the drag are not echoed.
    FSyncingGrids = true;
    TCCDataset *to = ATo->CCDatasetForDisplay();
    TCCDataset *from = AFrom->CCDatasetForDisplay();
    const int recNo = from && from->Active() ? from->RecNo() : 0;
    // With equal counts the scroll position is copied as well; otherwise only the record number,
    // cut to the partner's count: record 30 against 20 rows goes to 20. A record number of 0 means
    // no current record and moves nothing.
    if (recNo > 0 && to && to->Active() && to->RecordCount() > 0) {
        if (from->RecordCount() == to->RecordCount() && AFrom->NGrid->DataLink() && ATo->NGrid->DataLink())
            RestoreGridPosition(ATo->NGrid, SaveGridPosition(AFrom->NGrid));
        if (to->RecNo() != recNo)
            to->SetRecNo(std::min(recNo, to->RecordCount()));
    }
    if (!ATracking)
        FSyncingGrids = false;
}
