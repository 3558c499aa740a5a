#include "DataSourceStatusBar.h"

#include "Localization.h"

#include "CCDataset.h"
#include "CCZelmora.h"
#include "CMChartsDataSource.h"
#include "ChartsDataSourceDesignForm.h"
#include "DarkTheme.h"
#include "DataEditFrame.h"
#include "DataSourcePreview.h"
#include "DataSourceProfiling.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "ResourcePictures.h"
#include "UIRoutines.h"
#include "ZelmoraGrid.h"
#include "ZelmoraRoutines_LibKor.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

const QString TwoSpaces = QStringLiteral("  ");

} // namespace

TDataSourceStatusBar::TDataSourceStatusBar(TChartsDataSourceDesignForm *form, QStatusBar *bar)
    : QObject(form), FForm(form), FBar(bar)
{
    setObjectName(QStringLiteral("DataSourceStatusBar"));
    bar->setSizeGripEnabled(false);
    auto *strip = new QWidget(bar);
    strip->setObjectName(QStringLiteral("plStatusPanels"));
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    // A gap between panels, so a right-aligned text does not run into the
    // next panel's text.
    layout->setSpacing(form->ScaleValue(12));
    for (int i = 0; i < 4; ++i) {
        FPanels[i] = new QLabel(strip);
        FPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        layout->addWidget(FPanels[i], i == 1 ? 1 : 0);
    }
    FPanels[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FPanels[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FPanels[3]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Panel 3's warning icon stands left of the refresh time.
    imgWarning = new QLabel(FPanels[3]);
    imgWarning->setObjectName(QStringLiteral("imgWarning"));
    imgWarning->setFixedSize(16, 16);
    imgWarning->setScaledContents(true);
    // The warning sign, drawn at 16 pixels.
    imgWarning->setPixmap(
        QPixmap::fromImage(LoadScaledResourcePicture(QStringLiteral("STATUS_WARNING"), ControlScaleFactor(form))));
    imgWarning->hide();

    // Panel 4 hosts the right-panel button.
    plLayout = new QWidget(strip);
    plLayout->setObjectName(QStringLiteral("plLayout"));
    auto *buttonLayout = new QHBoxLayout(plLayout);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    btRightPanel = new QToolButton(plLayout);
    btRightPanel->setObjectName(QStringLiteral("btRightPanel"));
    btRightPanel->setAutoRaise(true);
    btRightPanel->setFixedSize(21, 21);
    btRightPanel->setToolButtonStyle(Qt::ToolButtonIconOnly);
    buttonLayout->addWidget(btRightPanel);
    layout->addWidget(plLayout);

    bar->addWidget(strip, 1);
    bar->installEventFilter(this);
    // The warning icon and the error bar are never shown together.
    if (form->plNotificationBarError)
        form->plNotificationBarError->installEventFilter(this);

    FProgressTimer = new QTimer(this);
    FProgressTimer->setObjectName(QStringLiteral("FProgressTimer"));
    FProgressTimer->setInterval(ProgressInterval);
    connect(FProgressTimer, &QTimer::timeout, this, [this] { UpdateRecordCountPanel(); });
    LayoutPanels();
}

QString TDataSourceStatusBar::RecordPositionText(const TRecordPosition &position)
{
    using namespace Localization;
    if (!position.hasRecords)
        return (position.isDocuments ? rsNoDocument : rsNoRecord) + TwoSpaces;
    const QString number = QString::number(position.recordNumber);
    const QString count = QString::number(position.recordCount);
    if (position.sampled)
        return FormatUIText(rsSampledRecordOf, {number, count}) + TwoSpaces;
    if (position.paged)
        return FormatUIText(rsRecordOfInPage, {number, count, QString::number(position.page)}) + TwoSpaces;
    return FormatUIText(rsRecordOf, {number, count}) + TwoSpaces;
}

QString TDataSourceStatusBar::RecordCountText(bool fetching, qint64 count)
{
    using namespace Localization;
    if (fetching)
        return FormatUIText(rsRecordsFetched, {QString::number(qMax<qint64>(count, 0))}) + TwoSpaces;
    return rsTotalRecords + QStringLiteral(": ") + (count < 0 ? rsNotCountedYet : QString::number(count));
}

QString TDataSourceStatusBar::RefreshTimeText(qint64 unixSeconds)
{
    const QString caption = Localization::rsDataRefreshTime + QStringLiteral(": ");
    if (unixSeconds <= 0)
        return caption + QStringLiteral("--");
    return caption + QDateTime::fromSecsSinceEpoch(unixSeconds, Qt::UTC)
                         .toLocalTime()
                         .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void TDataSourceStatusBar::StartProgress()
{
    FProgressTimer->start();
    UpdateRecordCountPanel();
}

void TDataSourceStatusBar::StopProgress()
{
    FProgressTimer->stop();
    UpdateRecordCountPanel();
    UpdateRefreshTimePanel();
}

void TDataSourceStatusBar::FollowOpening()
{
    const TDataSourcePreview *preview = FForm->Preview();
    if (preview && preview->IsRefreshEnded())
        StopProgress();
    else
        StartProgress();
}

bool TDataSourceStatusBar::IsProgressRunning() const
{
    return FProgressTimer->isActive();
}

bool TDataSourceStatusBar::IsPreviewEmptied() const
{
    const TDataSourcePreview *preview = FForm->Preview();
    return preview && preview->ShownResultCount() > 0 && !preview->Dataset();
}

void TDataSourceStatusBar::UpdateRecordPositionPanel()
{
    if (IsPreviewEmptied()) {
        FPanels[1]->clear();
        return;
    }
    TDataSourcePreview *preview = FForm->Preview();
    TDataEditFrame *viewer = preview ? preview->DataEditFrame() : nullptr;
    TCCDataset *dataset = viewer ? viewer->CCDatasetForDisplay() : nullptr;
    if (!dataset || !viewer->isEnabled())
        return;
    TRecordPosition position;
    position.hasRecords = dataset->RecordCount() > 0;
    position.isDocuments = dataset->ConnType() == libkorInterface::ccMONGODB || FForm->FedByDocumentsOnly();
    position.paged = preview->ObtainPagingUseLimit();
    position.sampled = FForm->Profiling() && FForm->Profiling()->DataProfilingMode();
    position.recordNumber = dataset->RecNo();
    position.recordCount = dataset->RecordCount();
    position.page = viewer->Page;
    FPanels[1]->setText(RecordPositionText(position));
}

void TDataSourceStatusBar::ShowGridStatusText(const QString &text)
{
    if (text.isEmpty())
        UpdateRecordPositionPanel();
    else
        FPanels[1]->setText(text);
}

void TDataSourceStatusBar::UpdateRecordCountPanel()
{
    void *dataSource = FForm->DataSourceHandle();
    if (!dataSource)
        return;
    const bool fetching = IsProgressRunning();
    qint64 count = 0;
    {
        TCMChartsDataSource wrapper;
        wrapper.FCCHandle = dataSource;
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
        // A paged preview fetches one page; the total is the whole result's.
        // The core library keeps the last result's total after a run that
        // gave none: an emptied preview has no rows to count.
        if (fetching)
            count = qint64(wrapper.DatasetFetchedRowsInOperation());
        else if (!IsPreviewEmptied())
            count = wrapper.DatasetTotalRows();
    }
    FPanels[2]->setText(RecordCountText(fetching, count));
    FitRecordCountPanel();
    if (fetching)
        FPanels[3]->clear();
}

void TDataSourceStatusBar::UpdateWarningIcon()
{
    const QString message = FForm->DataSourceRefreshError();
    const bool show = !message.isEmpty() && FForm->plNotificationBarError->isHidden();
    imgWarning->setToolTip(show ? message : QString());
    imgWarning->setVisible(show);
    // While the icon shows, the text starts right of it; in the dark theme
    // the panel takes the bar's dark colours.
    FPanels[3]->setIndent(show ? FForm->ScaleValue(22) : -1);
    imgWarning->move(0, qMax(0, (FPanels[3]->height() - imgWarning->height()) / 2));
    const bool dark = show && FForm->IsDarkThemeActive();
    FPanels[3]->setAutoFillBackground(dark);
    QPalette palette = FBar->palette();
    if (dark) {
        palette.setColor(QPalette::Window, QColor(64, 64, 64));
        palette.setColor(QPalette::WindowText, QColor(240, 240, 240));
    }
    FPanels[3]->setPalette(palette);
}

void TDataSourceStatusBar::UpdateRefreshTimePanel()
{
    UpdateWarningIcon();
    if (IsProgressRunning() || !CoreFacade || !FForm->DataSourceHandle())
        return;
    // A run that gave no result keeps the time of the rows before it, which
    // the emptied preview no longer shows.
    const qint64 time = IsPreviewEmptied() ? 0
                                           : CoreFacade->chartsWorkspaceFormObtainDataSourceLastUpdateTime(
                                                 FForm->WorkspaceDesignFormHandle(), FForm->DataSourceHandle());
    FPanels[3]->setText(RefreshTimeText(time));
}

void TDataSourceStatusBar::FollowShownResult()
{
    UpdateRecordPositionPanel();
    if (IsProgressRunning())
        return;
    UpdateRecordCountPanel();
    UpdateRefreshTimePanel();
}

void TDataSourceStatusBar::LayoutPanels()
{
    // Panel 0 lines up with the source tree.
    QWidget *left = FForm->plLeft;
    FPanels[0]->setFixedWidth(left && left->isVisible() ? left->width() : 0);
    FitRecordCountPanel();
    FPanels[3]->setFixedWidth(FForm->ScaleValue(280));
    plLayout->setFixedWidth(FForm->ScaleValue(8) + btRightPanel->width());
}

void TDataSourceStatusBar::FitRecordCountPanel()
{
    // 160 wide, or as wide as a longer text needs ("not counted yet").
    const int text = FPanels[2]->fontMetrics().horizontalAdvance(FPanels[2]->text()) + FForm->ScaleValue(8);
    FPanels[2]->setFixedWidth(qMax(FForm->ScaleValue(160), text));
}

void TDataSourceStatusBar::SetRightPanelAction(QAction *action)
{
    if (!action)
        return;
    // The button shows the action's picture, not its caption; the button
    // takes the picture from the action again whenever the action changes.
    btRightPanel->setDefaultAction(action);
    // The button copies the action's caption as its hint each time the
    // action changes; its own hint is set again after it.
    const auto hint = [this] { btRightPanel->setToolTip(Localization::rsDSDHideOrShowProperties); };
    hint();
    connect(action, &QAction::changed, btRightPanel, hint);
    ApplyTheme(FForm->IsDarkThemeActive());
}

void TDataSourceStatusBar::ApplyTheme(bool dark)
{
    if (QAction *action = btRightPanel->defaultAction()) {
        const QPixmap pixmap = LoadScaledResourcePixmap(ObtainThemedResourceName(QStringLiteral("GLYPH_RIGHTPANEL"), dark),
                                                        ControlScaleFactor(btRightPanel));
        if (!pixmap.isNull())
            action->setIcon(QIcon(pixmap));
    }
    QPalette palette = plLayout->palette();
    palette.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    plLayout->setAutoFillBackground(dark);
    plLayout->setPalette(palette);
    ApplyThemeToPaneToggle(btRightPanel, dark);
}

QLabel *TDataSourceStatusBar::Panel(int index) const
{
    return index >= 0 && index < 4 ? FPanels[index] : nullptr;
}

bool TDataSourceStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FBar && event->type() == QEvent::Resize)
        LayoutPanels();
    // Rows that came while the window was disabled (an undo or redo runs)
    // left the position as it was; it follows them once the window is back,
    // after the rest of the window has been enabled with the bar.
    if (watched == FBar && event->type() == QEvent::EnabledChange && FBar->isEnabled())
        QTimer::singleShot(0, this, [this] { UpdateRecordPositionPanel(); });
    if (watched == FForm->plNotificationBarError &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        UpdateWarningIcon();
    return QObject::eventFilter(watched, event);
}
