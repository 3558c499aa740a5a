/*
 * Adds a data profiling strip to a data source design window and drives profiling through the core
 * library. The constructor builds the controls and Subscribe registers for the start notice; when
 * that arrives, SetupDataProfiling attaches the profiling context and registers for its further
 * notices. Notices are queued through ThreadCenter, and their window work runs only while the form
 * is still alive. Clicks on start and exit go the other way: the dataset is saved, then the core
 * library is called, and the controls follow when its notices come back. These steps share the
 * attached context, the mode flag and the pane flags.
 */
#include "DataSourceProfiling.h"

#include "CCDataset.h"
#include "CCZelmora.h"
#include "CMChartsDataSource.h"
#include "CONotificationCenter.h"
#include "ChartsDataSourceDesignForm.h"
#include "DataEditFrame.h"
#include "DataSourceDesignActions.h"
#include "DarkTheme.h"
#include "DataSourcePreview.h"
#include "ImageLoadFunctions.h"
#include "KorDataProfiling.h"
#include "Localization.h"
#include "ThemeColors.h"
#include "ZelmoraGrid.h"
#include "ZelmoraThreadCenter.h"
#include "libzdataprofiling.h"
#include "libkor.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>

using namespace Localization;

namespace {

// Each name is also half of a method name: SetupDataProfiling registers "On" plus the name, so an
// entry added here needs a method such as OnDataProfilingStarted. The same list serves for
// removal, which keeps registering and removing in step.
const char *const ProfilingNotifications[] = {"DataProfilingStarted", "DataProfilingCompleted",
                                              "DataProfilingSpotlightRows", "DataProfilingExited"};

QToolButton *stripButton(QWidget *parent, const char *name, const QString &text, bool checkable = false)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setAutoRaise(true);
    button->setCheckable(checkable);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// A button that shows a picture only; text stays its hint.
QToolButton *pictureButton(QWidget *parent, const char *name, const QString &hint)
{
    QToolButton *button = stripButton(parent, name, QString());
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setToolTip(hint);
    return button;
}

// A one-pixel separator line in a padding panel of its own.
QWidget *separatorPanel(QWidget *parent, const char *panelName, const char *lineName, QFrame *&line, int padding)
{
    // Two widgets come out of this: the returned panel, which callers show and hide, and the line
    // in the reference parameter, which ApplyTheme colours.
    auto *panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(panelName));
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(padding, padding, padding, padding);
    line = new QFrame(panel);
    line->setObjectName(QString::fromLatin1(lineName));
    line->setFixedWidth(1);
    // A frame without a shape draws nothing by itself, so the filled background is what makes the
    // line visible.
    line->setAutoFillBackground(true);
    layout->addWidget(line);
    return panel;
}

// The box layout that holds below, or one of its ancestors: below becomes the
// widget the layout holds. Null when none does.
QBoxLayout *hostLayoutOf(QWidget *&below)
{
    QBoxLayout *host = nullptr;
    // Climbs one parent at a time. If the grid area sits in a splitter and the splitter in a panel
    // with a box layout, the first round finds no box layout, below becomes the splitter, and the
    // second round succeeds.
    while (below->parentWidget()) {
        host = qobject_cast<QBoxLayout *>(below->parentWidget()->layout());
        // The parent may have a box layout that does not hold this widget directly, so the index
        // is checked as well as the type.
        if (host && host->indexOf(below) >= 0)
            break;
        // Without this reset, a climb that ends at the top-level window could return a layout that
        // does not hold below.
        host = nullptr;
        below = below->parentWidget();
    }
    return host;
}

} // namespace

// The form becomes the QObject parent and so deletes this object with itself. Its preview has to
// exist by now, because BuildControls does nothing without a viewer.
TDataSourceProfiling::TDataSourceProfiling(TChartsDataSourceDesignForm *form) : QObject(form), FForm(form)
{
    BuildControls();
}

// Removes the observers registered with this object as their target, so that no notice is sent to
// it after its destruction.
TDataSourceProfiling::~TDataSourceProfiling() { Unsubscribe(); }

TDataEditFrame *TDataSourceProfiling::Viewer() const
{
    // Asked anew on each use rather than stored, since the preview may not exist yet or may be
    // gone already. Callers have to handle null.
    return FForm->Preview() ? FForm->Preview()->DataEditFrame() : nullptr;
}

void TDataSourceProfiling::BuildControls()
{
    TDataEditFrame *viewer = Viewer();
    if (!viewer)
        return;
    AddProfilerToggle();

    // The strip goes under the bottom tool bar, over the columns pane and the
    // grid (or over the viewer where there is no such area).
    QWidget *below = FForm->Preview()->GridArea() ? FForm->Preview()->GridArea() : viewer;
    // The search may move below up to an ancestor. The strip is therefore created under the parent
    // of the widget found, and inserted at that widget's index.
    QBoxLayout *host = hostLayoutOf(below);
    if (!host)
        return;
    QHBoxLayout *strip = BuildStripFrame(below->parentWidget());
    // A layout set on a widget answers that widget as its parent, so this is the tool bar
    // BuildStripFrame made, not the outer panel.
    QWidget *toolBar = strip->parentWidget();
    btStartDataProfiling = stripButton(toolBar, "btStartDataProfiling", rsDSDStart);
    connect(btStartDataProfiling, &QToolButton::clicked, this, [this] { btStartDataProfilingClick(); });
    strip->addWidget(btStartDataProfiling);
    BuildSamplingControls(toolBar, strip);
    BuildSubToolBar(toolBar, strip);
    strip->addStretch(1);
    // The border's fixed height is added on top of the bar's. If ScaleValue(40) gives 40, the
    // panel is 42 high.
    PanelDataProfilingSetting->setFixedHeight(FForm->ScaleValue(40) + PanelDataProfilingBorder->height());
    PanelDataProfilingSetting->hide();
    // Called after the controls are built, because ApplyTheme passes over separator lines that do
    // not exist yet.
    ApplyTheme(AppDarkMode());
    // Inserting at the index of below puts the strip in front of it and moves below one place on.
    host->insertWidget(host->indexOf(below), PanelDataProfilingSetting);
    // The combo boxes got their first items before their signals were connected, so neither
    // handler has run yet. These calls set the visibility, the validator and the text for the
    // initial selection.
    cbSampleModeChange();
    cbSampleUnitChange();
    // A handler that is already assigned is kept. The property kind is passed on as a plain
    // number, and ObtainSpotlightCellPropertyValue chooses its answer by that number.
    if (!viewer->NGrid->OnObtainCustomCellPropertyValue)
        viewer->NGrid->OnObtainCustomCellPropertyValue = [this](int column, int row, TCustomCellProperty kind) {
            return ObtainSpotlightCellPropertyValue(column, row, int(kind));
        };
}

// The toggle sits in the tool bar under the grid, after a separator
// line that shows and hides with it.
void TDataSourceProfiling::AddProfilerToggle()
{
    // Without this tool bar there is no toggle and no separator before it, which is why
    // RestoreToolBar and ApplyTheme test these pointers.
    if (auto *toolBar = FForm->findChild<QWidget *>(QStringLiteral("plBottomToolBar"))) {
        btToggleDataProfiler = stripButton(toolBar, "btToggleDataProfiler", rsDSDDataProfiling, true);
        btToggleDataProfiler->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        LoadImageFromResourceName(FForm, btToggleDataProfiler, QStringLiteral("DATA_PROFILING"), false, true);
        PanelDataProfilingSeparatorPadding = separatorPanel(toolBar, "PanelDataProfilingSeparatorPadding",
                                                            "PanelDataProfilingSeparator", PanelDataProfilingSeparator,
                                                            FForm->ScaleValue(5));
        if (auto *layout = qobject_cast<QBoxLayout *>(toolBar->layout())) {
            // Both widgets go in front of the layout's last item. With five items the separator
            // gets index 4; the count is then six, so the toggle gets index 5 and the former last
            // item ends up at 6.
            layout->insertWidget(std::max(0, layout->count() - 1), PanelDataProfilingSeparatorPadding);
            layout->insertWidget(std::max(0, layout->count() - 1), btToggleDataProfiler);
        }
        connect(btToggleDataProfiler, &QToolButton::clicked, this, [this] { btToggleDataProfilerClick(); });
    }
}

// The strip's panel with its border line on top; answers the layout of the
// tool bar under the border.
QHBoxLayout *TDataSourceProfiling::BuildStripFrame(QWidget *parent)
{
    PanelDataProfilingSetting = new QWidget(parent);
    PanelDataProfilingSetting->setObjectName(QStringLiteral("PanelDataProfilingSetting"));
    auto *column = new QVBoxLayout(PanelDataProfilingSetting);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    PanelDataProfilingBorder = new QWidget(PanelDataProfilingSetting);
    PanelDataProfilingBorder->setObjectName(QStringLiteral("PanelDataProfilingBorder"));
    PanelDataProfilingBorder->setFixedHeight(2);
    PanelDataProfilingBorder->setAutoFillBackground(true);
    column->addWidget(PanelDataProfilingBorder);
    auto *plDataProfilingToolBar = new QWidget(PanelDataProfilingSetting);
    plDataProfilingToolBar->setObjectName(QStringLiteral("plDataProfilingToolBar"));
    // The stretch factor gives the bar all the height that the fixed border leaves.
    column->addWidget(plDataProfilingToolBar, 1);
    auto *strip = new QHBoxLayout(plDataProfilingToolBar);
    strip->setContentsMargins(FForm->ScaleValue(4), 0, FForm->ScaleValue(4), 0);
    strip->setSpacing(FForm->ScaleValue(3));
    return strip;
}

// The sampling settings: mode, value and unit.
void TDataSourceProfiling::BuildSamplingControls(QWidget *toolBar, QHBoxLayout *strip)
{
    plDataProfilingSampling = new QWidget(toolBar);
    plDataProfilingSampling->setObjectName(QStringLiteral("plDataProfilingSampling"));
    auto *sampling = new QHBoxLayout(plDataProfilingSampling);
    sampling->setContentsMargins(FForm->ScaleValue(6), 0, FForm->ScaleValue(8), 0);
    sampling->setSpacing(FForm->ScaleValue(3));
    laDataProfiling = new QLabel(rsDSDDataProfiling + QStringLiteral(": "), plDataProfilingSampling);
    laDataProfiling->setObjectName(QStringLiteral("laDataProfiling"));
    // LoadSampling uses the stored mode directly as an item index, so the items must stay in the
    // numeric order of the library's values. The same holds for the units below.
    cbSampleMode = new QComboBox(plDataProfilingSampling);
    cbSampleMode->setObjectName(QStringLiteral("cbSampleMode"));
    // Item data: the core library's sampling mode and unit values.
    cbSampleMode->addItem(rsAPSampleAll, int(libkorInterface::DatasetSamplingModeAll));
    cbSampleMode->addItem(rsAPSampleFirst, int(libkorInterface::DatasetSamplingModeFirst));
    cbSampleMode->addItem(rsLast, int(libkorInterface::DatasetSamplingModeLast));
    cbSampleMode->addItem(rsAPSampleRandom, int(libkorInterface::DatasetSamplingModeRandom));
    edSampleValue = new QLineEdit(plDataProfilingSampling);
    edSampleValue->setObjectName(QStringLiteral("edSampleValue"));
    edSampleValue->setFixedWidth(FForm->ScaleValue(70));
    cbSampleUnit = new QComboBox(plDataProfilingSampling);
    cbSampleUnit->setObjectName(QStringLiteral("cbSampleUnit"));
    // The item data decides how edSampleValue is read: the switches in cbSampleUnitChange and
    // edSampleValueChange take 0 as a row count and 1 as a rate.
    cbSampleUnit->addItem(rsDSDSampleRows, int(libkorInterface::DatasetSamplingUnitSize));
    cbSampleUnit->addItem(rsDSDSamplePercent, int(libkorInterface::DatasetSamplingUnitPercent));
    for (QWidget *w : {static_cast<QWidget *>(laDataProfiling), static_cast<QWidget *>(cbSampleMode),
                       static_cast<QWidget *>(edSampleValue), static_cast<QWidget *>(cbSampleUnit)})
        sampling->addWidget(w);
    strip->addWidget(plDataProfilingSampling);
    connect(cbSampleMode, &QComboBox::currentIndexChanged, this, [this] { cbSampleModeChange(); });
    connect(cbSampleUnit, &QComboBox::currentIndexChanged, this, [this] { cbSampleUnitChange(); });
    // textEdited fires for the user's typing but not for setText(). With textChanged, the text
    // written by cbSampleUnitChange would be parsed back, and a rate of 1.2345678, shown with six
    // digits as 1.23457, would lose its precision.
    connect(edSampleValue, &QLineEdit::textEdited, this, [this] { edSampleValueChange(); });
}

// What shows while profiling: the spotlight's stepping, the pane toggles and
// the exit.
void TDataSourceProfiling::BuildSubToolBar(QWidget *toolBar, QHBoxLayout *strip)
{
    PanelSubToolBar = new QWidget(toolBar);
    PanelSubToolBar->setObjectName(QStringLiteral("PanelSubToolBar"));
    auto *sub = new QHBoxLayout(PanelSubToolBar);
    sub->setContentsMargins(0, 0, 0, 0);
    PanelSpotlightUpDown = new QWidget(PanelSubToolBar);
    PanelSpotlightUpDown->setObjectName(QStringLiteral("PanelSpotlightUpDown"));
    auto *upDown = new QHBoxLayout(PanelSpotlightUpDown);
    upDown->setContentsMargins(0, 0, 0, 0);
    laSpotlightedValue = new QLabel(rsDSDSpotlightedValue + QStringLiteral(":"), PanelSpotlightUpDown);
    laSpotlightedValue->setObjectName(QStringLiteral("laSpotlightedValue"));
    btSpotlightValuePrevious = pictureButton(PanelSpotlightUpDown, "btSpotlightValuePrevious", rsDSDPrevious + rsDSDAltUp);
    btSpotlightValueNext = pictureButton(PanelSpotlightUpDown, "btSpotlightValueNext", rsDSDNext + rsDSDAltDown);
    LoadImageFromResourceName(FForm, btSpotlightValuePrevious, QStringLiteral("PREVIOUS_VALUE"), false, true);
    LoadImageFromResourceName(FForm, btSpotlightValueNext, QStringLiteral("NEXT_VALUE"), false, true);
    // Square-ish buttons a little narrower than the strip is high.
    for (QToolButton *button : {btSpotlightValuePrevious, btSpotlightValueNext})
        button->setFixedWidth(FForm->ScaleValue(40) - FForm->ScaleValue(5));
    upDown->addWidget(laSpotlightedValue);
    upDown->addWidget(btSpotlightValuePrevious);
    upDown->addWidget(btSpotlightValueNext);
    connect(btSpotlightValuePrevious, &QToolButton::clicked, this, [this] { GoToSpotlightedRow(true); });
    connect(btSpotlightValueNext, &QToolButton::clicked, this, [this] { GoToSpotlightedRow(false); });
    // Hidden until SetSpotlightOn shows this group together with the separator that follows it.
    PanelSpotlightUpDown->hide();
    const int padding = FForm->ScaleValue(6);
    QWidget *spotlightSeparator = separatorPanel(PanelSubToolBar, "PanelSpotlightSetSeparator", "SpotlightSetSeparatorLine",
                                                 PanelSpotlightSetSeparatorLine, padding);
    PanelSpotlightSetSeparator = spotlightSeparator;
    PanelSpotlightSetSeparator->hide();
    btToggleQuality = pictureButton(PanelSubToolBar, "btToggleQuality", rsDSDColumnQuality);
    btToggleStatistic = pictureButton(PanelSubToolBar, "btToggleStatistic", rsDSDColumnStatistics);
    // Needs both toggle buttons, as it loads a picture into each of them.
    UpdatePaneTogglePictures();
    connect(btToggleQuality, &QToolButton::clicked, this, [this] { btToggleQualityClick(); });
    connect(btToggleStatistic, &QToolButton::clicked, this, [this] { btToggleStatisticClick(); });
    btDataProfilingExit = stripButton(PanelSubToolBar, "btDataProfilingExit", rsDSDExitProfiling);
    connect(btDataProfilingExit, &QToolButton::clicked, this, [this] { btDataProfilingExitClick(); });
    PanelExitProfilingSeparator = separatorPanel(PanelSubToolBar, "PanelExitProfilingSeparator",
                                                 "ExitProfilingSeparatorLine", PanelExitProfilingSeparatorLine, padding);
    for (QWidget *w : {PanelSpotlightUpDown, PanelSpotlightSetSeparator, static_cast<QWidget *>(btToggleQuality),
                       static_cast<QWidget *>(btToggleStatistic), PanelExitProfilingSeparator,
                       static_cast<QWidget *>(btDataProfilingExit)})
        sub->addWidget(w);
    // Stays hidden until ApplyProfilingMode enters profiling mode; before that the strip offers
    // just the sampling settings and the start button.
    PanelSubToolBar->hide();
    strip->addWidget(PanelSubToolBar);
}

void TDataSourceProfiling::Subscribe()
{
    // A call without a data source handle does nothing and leaves FSubscribed false, so it can be
    // repeated once the handle is there. A repeated call after success does not register twice.
    if (!NotificationCenter || FSubscribed || !FForm->FDataSourceHandle)
        return;
    FSubscribed = true;
    // This notice is tied to the data source, because no profiling context is known yet. The
    // notices tied to a context are added in SetupDataProfiling.
    NotificationCenter->addObserver(FForm, this, QStringLiteral("OnDataProfilingWillStart"),
                                    QStringLiteral("DataProfilingWillStart"), FForm->FDataSourceHandle, nullptr);
}

void TDataSourceProfiling::Unsubscribe()
{
    // Removal goes by this object, the same instance that Subscribe and SetupDataProfiling
    // register, and not by name or context.
    if (NotificationCenter && FSubscribed)
        NotificationCenter->removeAllObserverWithMethodInstance(this);
    FSubscribed = false;
    // Once only: a second call comes from this object's destruction, when
    // the window's viewer may be gone already.
    if (FCSDataProfiling)
        if (TDataEditFrame *viewer = Viewer())
            viewer->FinalizeDataProfilingControls();
    // Clearing the pointer is what makes a second call skip the viewer.
    FCSDataProfiling = nullptr;
}

void TDataSourceProfiling::QueueToForm(std::function<void(TDataSourceProfiling *)> step)
{
    // Without a thread center the step is dropped, not run in place.
    if (!ThreadCenter)
        return;
    // The ID is read now, while the form exists. This object is a child of the form, so when the
    // step runs later, self may already be deleted; the ID can be checked without touching it.
    const quint32 formID = FForm->FormID();
    TDataSourceProfiling *self = this;
    ThreadCenter->Queue([self, formID, step = std::move(step)] {
        if (IsFormAlive(formID))
            step(self);
    });
}

// ---- Notifications

void TDataSourceProfiling::OnDataProfilingWillStart(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    if (!ccUserInfo)
        return;
    // The record is copied out of the untyped pointer, so the queued step below has its own copy
    // and does not depend on the sender's memory.
    KorDataProfilingWillStart info;
    std::memcpy(&info, ccUserInfo, sizeof info);
    // The use begins before this method returns and before anything is queued. Each path from here
    // must end it exactly once through release.
    if (info.waiter && CoreFacade)
        CoreFacade->useCountWaiterBeginUse(info.waiter);
    const quint32 formID = FForm->FormID();
    TDataSourceProfiling *self = this;
    // Captures the waiter alone and not this object, so it can still run after the window has
    // gone.
    const auto release = [waiter = info.waiter] {
        if (waiter && CoreFacade)
            CoreFacade->useCountWaiterEndUse(waiter);
    };
    if (!ThreadCenter) {
        release();
        return;
    }
    // The core library waits on the waiter: it is released whether or not
    // the window still lives.
    ThreadCenter->Queue([self, formID, info, release] {
        if (IsFormAlive(formID) && info.resultSet && CoreFacade) {
            // The record only tells that a result set exists; the context itself is asked for
            // here, when the queued step runs. A context that is already attached is left alone,
            // so its controls are not rebuilt.
            void *context = CoreFacade->obtainCSDataProfilingInCharts(self->FForm->FWorkspaceDesignFormHandle,
                                                                      self->FForm->FDataSourceHandle);
            if (context && context != self->FCSDataProfiling)
                self->SetupDataProfiling(context);
        }
        release();
    });
}

void TDataSourceProfiling::OnDataProfilingStarted(QObject *, const QString &, void *, void *, void *)
{
    QueueToForm([](TDataSourceProfiling *self) { self->DataProfilingStarted(); });
}

void TDataSourceProfiling::OnDataProfilingCompleted(QObject *, const QString &, void *, void *, void *)
{
    QueueToForm([](TDataSourceProfiling *self) { self->DataProfilingCompleted(); });
}

void TDataSourceProfiling::OnDataProfilingExited(QObject *, const QString &, void *, void *, void *)
{
    QueueToForm([](TDataSourceProfiling *self) { self->DataProfilingExited(); });
}

void TDataSourceProfiling::OnDataProfilingSpotlightRows(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    // A spotlight without its record says nothing: ignored.
    if (!ccUserInfo)
        return;
    KorDataProfilingSpotlightRows info;
    std::memcpy(&info, ccUserInfo, sizeof info);
    QList<int> records;
    // The rows are read out before this method returns, so the queued step does not hold on to
    // info.rows. The library counts from 0 and records from 1: rows 4, 0, 2 become 5, 1, 3 and
    // after sorting 1, 3, 5. A null vector gives an empty list, which is still passed on with its
    // flag.
    if (info.rows)
        for (std::int32_t i = 0; i < kor::integerVectorCount(info.rows); ++i)
            records.append(int(kor::integerVectorItem(info.rows, i)) + 1);
    std::sort(records.begin(), records.end());
    const bool on = info.spotlightOn != 0;
    const int column = info.columnIndex;
    // QueueSpotlight only stores the request; RunPendingSpotlight carries it out.
    QueueToForm([records, on, column](TDataSourceProfiling *self) { self->QueueSpotlight(records, on, column); });
}

// ---- Steps

bool TDataSourceProfiling::ObtainDataProfilingMode() const
{
    if (!FForm->FDataSourceHandle || !CoreFacade)
        return false;
    return CoreFacade->obtainDataProfilingModeInCharts(FForm->FWorkspaceDesignFormHandle, FForm->FDataSourceHandle);
}

void TDataSourceProfiling::SetupDataProfiling(void *context)
{
    TDataEditFrame *viewer = Viewer();
    if (!viewer)
        return;
    // The old observers are removed while FCSDataProfiling still holds the old context, since the
    // removal needs it. On the first attach there is nothing to remove.
    if (NotificationCenter) {
        for (const char *name : ProfilingNotifications)
            if (FCSDataProfiling)
                NotificationCenter->removeAllObserver(FForm, QString::fromLatin1(name), FCSDataProfiling);
    }
    // The controls of the previous context are taken down before the new pointer is stored and new
    // controls are set up.
    viewer->FinalizeDataProfilingControls();
    FCSDataProfiling = context;
    if (NotificationCenter)
        for (const char *name : ProfilingNotifications)
            NotificationCenter->addObserver(FForm, this, QStringLiteral("On") + QString::fromLatin1(name),
                                            QString::fromLatin1(name), context, nullptr);
    viewer->SetupDataProfilingControls(context);
    // The library may still answer that the mode is off at this point. DataProfilingStarted asks
    // again and enters the mode then.
    ApplyProfilingMode(ObtainDataProfilingMode());
}

void TDataSourceProfiling::ApplyProfilingMode(bool on)
{
    TDataEditFrame *viewer = Viewer();
    if (!viewer)
        return;
    // Remembered before the flag is overwritten, because the branch for leaving must know whether
    // the mode was really on.
    const bool wasOn = FDataProfilingMode;
    FDataProfilingMode = on;
    if (FDataProfilingMode) {
        // Brings back the panes the user had open when profiling was last left.
        FDataProfilingShowQuality = FDataProfilingPreviousShowQuality;
        FDataProfilingShowStatistic = FDataProfilingPreviousShowStatistic;
    } else {
        // Only choices made in profiling mode are kept: an attach before
        // the mode is on must not wipe them.
        if (wasOn) {
            FDataProfilingPreviousShowQuality = FDataProfilingShowQuality;
            FDataProfilingPreviousShowStatistic = FDataProfilingShowStatistic;
        }
        // Outside profiling mode neither pane is open; the user's choice lives on in the two
        // Previous flags.
        FDataProfilingShowQuality = FDataProfilingShowStatistic = false;
    }
    ShowProfilerPanes();
    if (FDataProfilingMode) {
        btToggleDataProfiler->setVisible(false);
        if (PanelDataProfilingSeparatorPadding)
            PanelDataProfilingSeparatorPadding->setVisible(false);
        PanelDataProfilingSetting->setVisible(true);
        PanelSubToolBar->setVisible(true);
        if (viewer->PanelBottom2)
            viewer->PanelBottom2->setVisible(false);
        // The button keeps its click handler: while profiling, a click writes the sampling again
        // and starts another run with it.
        btStartDataProfiling->setText(rsDSDApplyProfiling);
        UpdatePaneTogglePictures();
    } else {
        RestoreToolBar();
    }
    if (viewer->NGrid->UpdateStatusBar)
        viewer->NGrid->UpdateStatusBar(QString());
}

// Undoes what ApplyProfilingMode does to the bars on entering the mode. It is also called by
// DataProfilingExited, and it copes with a missing viewer.
void TDataSourceProfiling::RestoreToolBar()
{
    TDataEditFrame *viewer = Viewer();
    if (btToggleDataProfiler) {
        btToggleDataProfiler->setVisible(true);
        btToggleDataProfiler->setChecked(false);
    }
    if (PanelDataProfilingSeparatorPadding)
        PanelDataProfilingSeparatorPadding->setVisible(true);
    PanelSubToolBar->setVisible(false);
    if (viewer && viewer->PanelBottom2)
        viewer->PanelBottom2->setVisible(true);
    btStartDataProfiling->setText(rsDSDStart);
    PanelDataProfilingSetting->setVisible(false);
}

void TDataSourceProfiling::ShowProfilerPanes(bool fromStatisticToggle)
{
    TDataEditFrame *viewer = Viewer();
    if (!viewer)
        return;
    const bool q = FDataProfilingShowQuality, s = FDataProfilingShowStatistic;
    viewer->ShowDataProfilerTop(q);
    viewer->ShowDataProfilerBottom(s);
    UpdateProfilerEditorPane();
    // A waiting spotlight is carried out when a pane is open or when the statistics toggle was the
    // cause. If the quality toggle closes the last pane, the request stays stored for a later
    // call.
    if (q || s || fromStatisticToggle)
        RunPendingSpotlight();
}

void TDataSourceProfiling::UpdateProfilerEditorPane()
{
    TDataEditFrame *viewer = Viewer();
    if (!viewer)
        return;
    // The statistics belong to the current grid column, so they are refreshed only in grid view,
    // with the mode on and their pane open.
    if (viewer->ViewMode() == vmGrid && FDataProfilingMode && FDataProfilingShowStatistic)
        viewer->ShowDataStatForCurrentColumn();
}

void TDataSourceProfiling::DataProfilingStarted()
{
    TDataEditFrame *viewer = Viewer();
    if (!viewer)
        return;
    // The core library may turn profiling mode on only once the windows
    // have attached: the first start enters the mode here.
    if (!FDataProfilingMode && ObtainDataProfilingMode())
        ApplyProfilingMode(true);
    viewer->UpdateDataProfilingDiagrams();
    // The overlay stays up until DataProfilingCompleted hides it.
    viewer->ShowFetchingOverlay(otAnalyzing, FForm);
}

void TDataSourceProfiling::DataProfilingCompleted()
{
    // Runs ahead of the viewer test because the stored step looks up the viewer for itself.
    RunPendingSpotlight();
    TDataEditFrame *viewer = Viewer();
    if (!viewer)
        return;
    viewer->UpdateDataProfilingDiagrams();
    viewer->SizeAllColumnsToFit(false);
    // The widths the diagrams asked for are the columns' own from now on:
    // the next restore of the remembered widths keeps them.
    viewer->SaveCurrentColProps();
    viewer->ShowDataStatForCurrentColumn();
    viewer->HideFetchingOverlay();
    if (viewer->NGrid->UpdateStatusBar)
        viewer->NGrid->UpdateStatusBar(QString());
}

void TDataSourceProfiling::DataProfilingExited()
{
    FDataProfilingMode = false;
    // The choices are copied before they are cleared, so that the next run opens with the same
    // panes.
    FDataProfilingPreviousShowQuality = FDataProfilingShowQuality;
    FDataProfilingPreviousShowStatistic = FDataProfilingShowStatistic;
    FDataProfilingShowQuality = FDataProfilingShowStatistic = false;
    TDataEditFrame *viewer = Viewer();
    if (viewer) {
        viewer->ShowDataProfilerTop(false);
        viewer->ShowDataProfilerBottom(false);
    }
    RestoreToolBar();
    // Turns off the viewer's flag, the scroll bar marks, the step buttons and their commands,
    // without asking for a repaint.
    SetSpotlightOn(false, false);
    // The context is let go, so that a later start attaches again.
    if (NotificationCenter && FCSDataProfiling)
        for (const char *name : ProfilingNotifications)
            NotificationCenter->removeAllObserver(FForm, QString::fromLatin1(name), FCSDataProfiling);
    // Cleared only after the observers are removed, since their removal needs the old context.
    FCSDataProfiling = nullptr;
    if (viewer) {
        viewer->FinalizeDataProfilingControls();
        if (viewer->NGrid->UpdateStatusBar)
            viewer->NGrid->UpdateStatusBar(QString());
    }
}

void TDataSourceProfiling::QueueSpotlight(const QList<int> &records, bool on, int column)
{
    TDataEditFrame *viewer = Viewer();
    // Spotlights apply to the grid view only; a request that arrives in another view is dropped
    // and does not replace a stored one.
    if (!viewer || viewer->ViewMode() != vmGrid)
        return;
    // A single request is kept, so a newer one replaces an older one that has not run. The viewer
    // is looked up again inside, since it may have gone by the time the step runs.
    FSpotlightExecProc = [this, records, on, column] {
        TDataEditFrame *frame = Viewer();
        if (!frame)
            return;
        // The rows and the column are handed over before the spotlight is switched on, so the
        // repaint that SetSpotlightOn asks for finds the new data.
        frame->SetupSpotlightOn(records, column);
        SetSpotlightOn(on, true);
        frame->GoToNextSpotlightedRow(false, false);
    };
}

void TDataSourceProfiling::RunPendingSpotlight()
{
    if (!FSpotlightExecProc)
        return;
    // The step is moved to a local before it is called, so it runs once, and a request stored
    // during the call is not lost. A moved-from std::function has no defined content, hence the
    // explicit null on the next line.
    const std::function<void()> proc = std::move(FSpotlightExecProc);
    FSpotlightExecProc = nullptr;
    proc();
}

void TDataSourceProfiling::UpdateSpotlightStepCommands()
{
    // The steps to the next and previous spotlighted value go with the
    // buttons that show them: only while a spotlight is on.
    TDataEditFrame *viewer = Viewer();
    // A missing viewer counts as no spotlight, so the commands are disabled then.
    const bool on = viewer && viewer->SpotlightOn;
    if (TDataSourceDesignActions *actions = FForm->Actions())
        for (const char *name : {"acDataProfilingSpotlightGoNext", "acDataProfilingSpotlightGoPrevious"})
            if (QAction *step = actions->Action(QString::fromLatin1(name)))
                step->setEnabled(on);
}

void TDataSourceProfiling::SetSpotlightOn(bool value, bool repaint)
{
    TDataEditFrame *viewer = Viewer();
    if (!viewer)
        return;
    // Must be set before UpdateSpotlightStepCommands, which reads the flag back from the viewer.
    viewer->SpotlightOn = value;
    viewer->NGrid->SetScrollBarHighlightOn(value);
    PanelSpotlightUpDown->setVisible(value);
    PanelSpotlightSetSeparator->setVisible(value);
    UpdateSpotlightStepCommands();
    if (repaint)
        viewer->NGrid->viewport()->update();
}

// ---- Commands

void TDataSourceProfiling::btToggleDataProfilerClick()
{
    // Only opens or closes the strip; profiling begins with the start button.
    const bool show = !PanelDataProfilingSetting->isVisible();
    if (btToggleDataProfiler)
        btToggleDataProfiler->setChecked(show);
    // Hiding the strip leaves the sampling settings as they are.
    PanelDataProfilingSetting->setVisible(show);
}

// Saves the dataset first and runs job only if the save succeeds. After a failed save neither job
// nor afterDone is called. The job receives the two handles as arguments, so it needs no access to
// this object.
void TDataSourceProfiling::SaveThenRun(std::function<void(void *, void *)> job, std::function<void(bool)> afterDone)
{
    TDataEditFrame *viewer = Viewer();
    if (!viewer || !CoreFacade)
        return;
    TZelmoraGrid *grid = viewer->NGrid;
    const TCUAfterDatasetDoneEvent previous = grid->CUAfterDatasetDoneEvent;
    void *service = FForm->FWorkspaceDesignFormHandle;
    void *dataSource = FForm->FDataSourceHandle;
    grid->CUAfterDatasetDoneEvent = [grid, previous, viewer, job, afterDone, service, dataSource](bool success,
                                                                                                 bool posted) {
        grid->CUAfterDatasetDoneEvent = previous;
        if (previous)
            previous(success, posted);
        if (success)
            viewer->QueryThreadForDataset([job, service, dataSource] { job(service, dataSource); }, nullptr,
                                          afterDone ? afterDone : std::function<void(bool)>());
    };
    // The save starts last, because its result is reported through the event and the handler has
    // to be in place by then.
    viewer->SaveDataset(false, true);
}

void TDataSourceProfiling::btStartDataProfilingClick()
{
    // The sampling as the user left it, written where the core library
    // reads it when the profiling starts.
    if (FForm->FDataSourceHandle) {
        TCMChartsDataSource source;
        source.FCCHandle = FForm->FDataSourceHandle;
        // The bracket lives only to the end of this block, so write access is given up before the
        // save and the start of profiling. The handle must be assigned to source before the
        // bracket opens.
        TCMAccessBracket bracket(source, TCMAccessBracket::ReadWrite);
        source.setSampleMode(libkorInterface::TCMDatasetSamplingMode(cbSampleMode->currentData().toInt()));
        // The count and the rate are both written, whichever unit is selected, so the value of the
        // other unit is kept. They come from the fields that edSampleValueChange maintains, not
        // from the text box.
        source.setSampleSize(FSampleDocument);
        source.setSampleRate(FSampleRate);
        source.setSampleUnit(libkorInterface::TCMDatasetSamplingUnit(cbSampleUnit->currentData().toInt()));
    }
    SaveThenRun([](void *service, void *dataSource) { CoreFacade->startDataProfilingInCharts(service, dataSource); },
                nullptr);
}

void TDataSourceProfiling::btDataProfilingExitClick()
{
    // This only asks the library to leave profiling. The window's controls change back when the
    // exit notice reaches DataProfilingExited.
    SaveThenRun([](void *service, void *dataSource) { CoreFacade->exitDataProfilingInCharts(service, dataSource); },
                nullptr);
}

void TDataSourceProfiling::btToggleQualityClick()
{
    FDataProfilingShowQuality = !FDataProfilingShowQuality;
    // ApplyProfilingMode reloads the pane flag from the remembered one, so without this line
    // attaching a new context during profiling would undo the click.
    FDataProfilingPreviousShowQuality = FDataProfilingShowQuality;
    UpdatePaneTogglePictures();
    ShowProfilerPanes();
}

void TDataSourceProfiling::btToggleStatisticClick()
{
    FDataProfilingShowStatistic = !FDataProfilingShowStatistic;
    FDataProfilingPreviousShowStatistic = FDataProfilingShowStatistic;
    UpdatePaneTogglePictures();
    // The argument lets a waiting spotlight run even if this click has just closed the last open
    // pane.
    ShowProfilerPanes(true);
}

void TDataSourceProfiling::UpdatePaneTogglePictures()
{
    LoadImageFromResourceName(FForm, btToggleQuality,
                              FDataProfilingShowQuality ? QStringLiteral("PROFILING_EXPAND_UP_SELECTED")
                                                        : QStringLiteral("PROFILING_EXPAND_UP"),
                              false, true);
    LoadImageFromResourceName(FForm, btToggleStatistic,
                              FDataProfilingShowStatistic ? QStringLiteral("PROFILING_EXPAND_DOWN_SELECTED")
                                                          : QStringLiteral("PROFILING_EXPAND_DOWN"),
                              false, true);
}

void TDataSourceProfiling::ApplyTheme(bool dark)
{
    // The strip is missing when BuildControls found no viewer or no layout to host it; there is
    // nothing to colour then.
    if (!PanelDataProfilingSetting)
        return;
    if (dark) {
        SetControlColor(PanelDataProfilingSetting, QColorToColor(QColor(40, 40, 40)));
        SetControlColor(PanelDataProfilingBorder, QColorToColor(QColor(56, 56, 56)));
    } else {
        // Undoes the dark colours: without a palette of its own, the panel inherits its parent's
        // colours again.
        PanelDataProfilingSetting->setAutoFillBackground(false);
        PanelDataProfilingSetting->setPalette(QPalette());
        SetControlColor(PanelDataProfilingBorder, ColorToRGB(clBtnShadow));
    }
    if (btToggleDataProfiler)
        ApplyThemeToSpeedButton(btToggleDataProfiler, dark, true);
    const TColor line = SeparatorLineColor(dark);
    // The first line exists only where a bottom tool bar was found, so each pointer is tested.
    for (QWidget *separator : {static_cast<QWidget *>(PanelDataProfilingSeparator),
                               static_cast<QWidget *>(PanelSpotlightSetSeparatorLine),
                               static_cast<QWidget *>(PanelExitProfilingSeparatorLine)})
        if (separator)
            SetControlColor(separator, line);
}

TColor TDataSourceProfiling::SeparatorLineColor(bool dark)
{
    if (dark)
        return QColorToColor(QColor(80, 80, 80));
    // The menu bar's colour, each channel 30 darker.
    const TColor menuBar = ColorToRGB(clMenuBar);
    // Stops at 0, since a plain subtraction on a small channel would spill into the others when
    // they are joined. A channel of 240 becomes 210 and one of 20 becomes 0, so 0xF0F0F0 gives
    // 0xD2D2D2.
    const auto darker = [](TColor channel) { return channel > 30 ? channel - 30 : TColor(0); };
    return darker(menuBar & 0xFF) | darker((menuBar >> 8) & 0xFF) << 8 | darker((menuBar >> 16) & 0xFF) << 16;
}

void TDataSourceProfiling::GoToSpotlightedRow(bool previous)
{
    TDataEditFrame *viewer = Viewer();
    if (!viewer)
        return;
    viewer->GoToNextSpotlightedRow(previous, true);
    if (viewer->NGrid->UpdateStatusBar)
        viewer->NGrid->UpdateStatusBar(QString());
}

bool TDataSourceProfiling::CurrentCell(qint32 &index, bool &isNull, QString &text) const
{
    TDataEditFrame *viewer = Viewer();
    TCCDataset *dataset = viewer ? viewer->CCDatasetForDisplay() : nullptr;
    // The grid's column number includes the indicator columns in front of the data, so their
    // offset is taken off first.
    TColumn *column = viewer ? viewer->NGrid->Column(viewer->NGrid->Col() - viewer->NGrid->IndicatorOffset()) : nullptr;
    if (!CoreFacade || !dataset || !column || !column->Field)
        return false;
    // Fields and records count from 1, the library's indexes from 0: field 3 on record 10 is asked
    // for as index 2, row 9. When this method returns false, the three outputs are left untouched.
    index = column->Field->FieldNo - 1;
    const qint32 row = dataset->RecNo() - 1;
    isNull = CoreFacade->obtainDataIsNull(dataset->CCHandle(), index, row);
    // A null cell and an empty one both give an empty text; isNull is what tells them apart.
    text = isNull ? QString() : CoreFacade->obtainDisplayData(dataset->CCHandle(), index, row);
    return true;
}

void TDataSourceProfiling::Spotlight(TSpotlightCommand command)
{
    TDataEditFrame *viewer = Viewer();
    if (!viewer || !FCSDataProfiling || !CoreFacade)
        return;
    // Invert and RemoveAll work on the whole spotlight and need no current cell, so they are
    // handled before CurrentCell can end the method.
    if (command == TSpotlightCommand::Invert) {
        CoreFacade->dataProfilingSpotlightInvert(FCSDataProfiling);
        return;
    }
    if (command == TSpotlightCommand::RemoveAll) {
        CoreFacade->dataProfilingSpotlightRemoveAll(FCSDataProfiling);
        return;
    }
    qint32 index = -1;
    bool isNull = false;
    QString text;
    if (!CurrentCell(index, isNull, text))
        return;
    switch (command) {
    case TSpotlightCommand::This: CoreFacade->dataProfilingSpotlightThisValue(FCSDataProfiling, index, isNull, text); break;
    case TSpotlightCommand::Add: CoreFacade->dataProfilingSpotlightAdd(FCSDataProfiling, index, isNull, text); break;
    case TSpotlightCommand::Remove: CoreFacade->dataProfilingSpotlightRemove(FCSDataProfiling, index, isNull, text); break;
    // The two commands handled above never get here.
    default: break;
    }
    // The new rows come back through "DataProfilingSpotlightRows"; they wait
    // for a completion or a pane change, so apply them at once here.
    QueueToForm([](TDataSourceProfiling *self) { self->RunPendingSpotlight(); });
}

void TDataSourceProfiling::UpdateGridMenuSpotlightItems(const QList<QAction *> &items, QAction *separator)
{
    TDataEditFrame *viewer = Viewer();
    // Stays 0 outside profiling mode or without a current cell, and then the items and the
    // separator are hidden.
    qint32 mask = 0;
    qint32 index = -1;
    bool isNull = false;
    QString text;
    // CurrentCell succeeds only if CoreFacade is set, so the next line can use it without a test
    // of its own.
    if (viewer && FDataProfilingMode && FCSDataProfiling && CurrentCell(index, isNull, text))
        mask = CoreFacade->obtainDataProfilingSpotlightMenuMask(FCSDataProfiling, index, isNull, text);
    // Items: This, Add, Remove, Remove All, Invert (the mask's bit order).
    bool any = false;
    for (int bit = 0; bit < items.size(); ++bit) {
        // Bit n belongs to item n. A mask of 6 has bits 1 and 2 set, which shows Add and Remove,
        // hides the other three and keeps the separator visible. The order of items must therefore
        // match the mask.
        const bool shown = mask & (1 << bit);
        items[bit]->setVisible(shown);
        any = any || shown;
    }
    if (separator)
        separator->setVisible(any);
}

void TDataSourceProfiling::AttachGridMenu(QMenu *menu, const QList<QAction *> &items)
{
    if (!menu)
        return;
    // The first action already in the menu serves as the separator below the new items, and it is
    // shown and hidden with them. In an empty menu this is null, and the items are appended.
    QAction *separator = menu->actions().value(0);
    menu->insertActions(separator, items);
    UpdateGridMenuSpotlightItems(items, separator);
    // The current cell and the spotlight change between openings, so visibility is worked out
    // again each time. With this object as the context, the connection ends when it is destroyed.
    connect(menu, &QMenu::aboutToShow, this,
            [this, items, separator] { UpdateGridMenuSpotlightItems(items, separator); });
}

quint32 TDataSourceProfiling::BlendSpotlight(quint32 gridColor, quint32 spotColor, double alpha)
{
    // The spot colour's weight out of 255. An alpha of 1 gives 114.75, rounded to 115, so even an
    // opaque spot colour leaves the grid colour the larger share; an alpha of 0 leaves the grid
    // colour unchanged.
    const int w = int(std::nearbyint(alpha * 114.75)) & 0xFF;
    quint32 result = 0;
    for (int shift : {0, 8, 16}) {
        const quint32 g = (gridColor >> shift) & 0xFF, s = (spotColor >> shift) & 0xFF;
        // Each channel is mixed separately and rounded down. With w at 115, a grid channel of 255
        // and a spot channel of 46 give (255 * 140 + 46 * 115) / 255 = 160. The top byte is
        // dropped.
        result |= ((g * quint32(255 - w) + s * quint32(w)) / 255) << shift;
    }
    return result;
}

QVariant TDataSourceProfiling::ObtainSpotlightCellPropertyValue(int column, int row, int kind) const
{
    TDataEditFrame *viewer = Viewer();
    // SpotlightOnRowList is indexed by grid row, so rows outside it are answered as not
    // spotlighted. The answer keeps the type that the kind calls for: a bool for 2, a colour
    // otherwise.
    if (!viewer || !viewer->SpotlightOn || row < 0 || row >= viewer->SpotlightOnRowList.size())
        return kind == 2 ? QVariant(false) : QVariant(qlonglong(clNone));
    const bool spotlighted = viewer->SpotlightOnRowList[row];
    const bool inColumn = spotlighted && column == viewer->SpotlightColIndex;
    const auto profilingColor = [](std::int32_t colorKind, double *alpha) {
        // These values are used as they stand when zdp_obtainColor is not available.
        std::int32_t red = 0x2E, green = 0x8B, blue = 0xE6;
        double opacity = 1;
        if (zdataprofiling::zdp_obtainColor)
            zdataprofiling::zdp_obtainColor(colorKind, &red, &green, &blue, &opacity, 0);
        if (alpha)
            *alpha = opacity;
        // Packs red into the lowest byte and blue into the third: 0x2E, 0x8B, 0xE6 become
        // 0xE68B2E. BlendSpotlight keeps this order.
        return quint32(red & 0xFF) | quint32(green & 0xFF) << 8 | quint32(blue & 0xFF) << 16;
    };
    switch (kind) {
    case 0: {
        // Only the row is tested here, so every cell of a spotlighted row gets the blended colour,
        // not just the one in the spotlight's column.
        if (!spotlighted)
            return qlonglong(clNone);
        double alpha = 1;
        const quint32 spot = profilingColor(2, &alpha);
        return qlonglong(BlendSpotlight(quint32(viewer->NGrid->Color1), spot, alpha));
    }
    case 1:
        if (!spotlighted)
            return qlonglong(viewer->NGrid->NullFontColor);
        // Within a spotlighted row, only the cell in the spotlight's column gets a profiling
        // colour.
        return inColumn ? qlonglong(profilingColor(0, nullptr)) : qlonglong(clNone);
    default: return inColumn;
    }
}

// ---- Sampling

qint64 TDataSourceProfiling::ParseSampleCount(const QString &text, qint64 fallback)
{
    bool ok = false;
    // Parsed as 32 bits although the result is wider: "250" gives 250, while an empty text or
    // "3000000000" fails and gives the fallback.
    const qint32 value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

double TDataSourceProfiling::ParseSampleRate(const QString &text, double fallback)
{
    bool ok = false;
    // The user's locale is tried first, so "12,5" works where the comma is the decimal sign. Text
    // it rejects gets a second try in the C notation with a point, and the fallback is used only
    // if both fail.
    double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        value = text.trimmed().toDouble(&ok);
    return ok ? value : fallback;
}

void TDataSourceProfiling::LoadSampling()
{
    if (!FForm->FDataSourceHandle)
        return;
    TCMChartsDataSource source;
    source.FCCHandle = FForm->FDataSourceHandle;
    {
        TCMAccessBracket bracket(source, TCMAccessBracket::Read);
        // Signals are blocked because the change handlers read FSampleDocument and FSampleRate,
        // which are loaded only further down. The handlers are called once by hand after that.
        cbSampleMode->blockSignals(true);
        cbSampleMode->setCurrentIndex(int(source.SampleMode()));
        cbSampleMode->blockSignals(false);
        cbSampleUnit->blockSignals(true);
        cbSampleUnit->setCurrentIndex(int(source.SampleUnit()));
        cbSampleUnit->blockSignals(false);
        // The loaded values also become the defaults that edSampleValueChange falls back on when
        // the text cannot be parsed.
        FDefaultSampleDocument = FSampleDocument = source.SampleSize();
        FDefaultSampleRate = FSampleRate = source.SampleRate();
    }
    // Runs after the read bracket has closed, as the handlers work only with the controls and the
    // copied values.
    cbSampleModeChange();
    cbSampleUnitChange();
}

void TDataSourceProfiling::cbSampleModeChange()
{
    // Mode 0 takes all rows, so the value and its unit have no meaning and are hidden.
    const bool sampled = cbSampleMode->currentData().toInt() != 0;
    cbSampleUnit->setVisible(sampled);
    edSampleValue->setVisible(sampled);
}

void TDataSourceProfiling::cbSampleUnitChange()
{
    switch (cbSampleUnit->currentData().toInt()) {
    case 0:
        // The upper limit is the largest value that ParseSampleCount can read.
        edSampleValue->setValidator(new QIntValidator(0, std::numeric_limits<qint32>::max(), edSampleValue));
        edSampleValue->setText(QString::number(FSampleDocument));
        break;
    case 1:
        // A rate is typed without a validator, so text that is not a number can be entered;
        // ParseSampleRate then answers the default.
        edSampleValue->setValidator(nullptr);
        edSampleValue->setText(QLocale().toString(FSampleRate));
        break;
    default: break;
    }
}

void TDataSourceProfiling::edSampleValueChange()
{
    switch (cbSampleUnit->currentData().toInt()) {
    // Only the value of the selected unit changes, so switching units and back shows the earlier
    // number again. If 1000 was loaded and the user empties the box, the count goes back to 1000
    // while the box stays empty.
    case 0: FSampleDocument = ParseSampleCount(edSampleValue->text(), FDefaultSampleDocument); break;
    case 1: FSampleRate = ParseSampleRate(edSampleValue->text(), FDefaultSampleRate); break;
    default: break;
    }
}
