// The canvas zoom: fixed percentages, 100 % and fitting the page to the
// window, chosen from the zoom button of the status bar. Fit mode is the
// charts library's; the designer mirrors it in "Fit" and keeps the last
// choice for the next designer. The pane buttons sit beside the zoom button.
#include "ChartsDashboardDesignForm.h"

#include "DarkTheme.h"
#include "DashboardDesignSupport.h"
#include "ImageLoadFunctions.h"
#include "ResourcePictures.h"
#include "SettingsStore.h"
#include "UIRoutines.h"
#include "VFView.h"
#include "libtarn.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QHBoxLayout>
#include <QToolButton>

#include <cmath>

using namespace dashboarddesign;
using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

// Each step becomes one checkable menu entry; ShowZoomMenu compares the shown percentage with
// these numbers.
constexpr int ZoomSteps[] = {30, 50, 75, 100, 150, 200, 300, 400};

} // namespace

void TChartsDashboardDesignForm::CreateZoomControls()
{
    btZoom = new QToolButton(TntStatusBar1);
    btZoom->setObjectName(QStringLiteral("btZoom"));
    btZoom->setText(QStringLiteral("100%"));
    btZoom->setAutoRaise(true);
    // The minimum width keeps the button from changing its size between short and long captions
    // such as "30%" and "400%".
    btZoom->setMinimumWidth(ScaleValue(68));
    TntStatusBar1->addPermanentWidget(btZoom);
    connect(btZoom, &QToolButton::clicked, this, [this] { ShowZoomMenu(); });

    FPopupZoom = new QMenu(this);
    FPopupZoom->setObjectName(QStringLiteral("PopupZoom"));
    // FacZoomFit is the one record of fit mode in the form: its check mark is read by
    // RefitPageToCanvas and ShowZoomMenu.
    FPopupZoom->addAction(FacZoomFit);
    connect(FacZoomFit, &QAction::triggered, this, [this] { acZoomFitExecute(); });
    for (int percent : ZoomSteps) {
        QAction *step = FPopupZoom->addAction(QString::number(percent) + QStringLiteral("%"));
        // The 100 % entry gets the name acZoomReset in place of a number; 75 gives acZoom75.
        step->setObjectName(percent == 100 ? QStringLiteral("acZoomReset") : QStringLiteral("acZoom%1").arg(percent));
        step->setCheckable(true);
        step->setData(percent);
        connect(step, &QAction::triggered, this, [this, percent] { ZoomTo(percent); });
    }
}

// Keeps the choice as 1 or 0. When the key cannot be opened the zoom still changes and only the
// memory of it is lost.
void TChartsDashboardDesignForm::StoreZoomFit(bool Fit)
{
    SettingsKey key;
    if (key.open(SettingsRoot::CurrentUser, QString::fromLatin1(ChartsWorkspaceKey), true))
        key.writeDWord(QStringLiteral("DashboardZoomFit"), Fit ? 1 : 0);
}

void TChartsDashboardDesignForm::acZoomFitExecute()
{
    // Triggering a checkable action flips its mark first, so choosing Fit while it is on would
    // clear it. Setting it here keeps it on.
    FacZoomFit->setChecked(true);
    if (!FDashboardDiagramHandle)
        return;
    if (tarn::dv_enableAutoPageFit)
        tarn::dv_enableAutoPageFit(FDVDashboardHandle, 1, FDashboardDiagramHandle);
    StoreZoomFit(true);
}

// A canvas that changed its size while fit mode is on fits the page again;
// the charts library's own fitting keeps fit mode on.
void TChartsDashboardDesignForm::RefitPageToCanvas()
{
    // The entries are function pointers and are tested before they are called. Both the form's
    // mark and the library must say that fit mode is on, so a page zoomed by hand is not refitted
    // when the window changes its size.
    if (!FacZoomFit->isChecked() || !FDashboardDiagramHandle || !tarn::dv_getIsFitPage ||
        !tarn::dv_getIsFitPage(FDVDashboardHandle) || !tarn::dv_enableAutoPageFit)
        return;
    tarn::dv_enableAutoPageFit(FDVDashboardHandle, 1, FDashboardDiagramHandle);
}

void TChartsDashboardDesignForm::acZoomResetExecute() { ZoomTo(100); }

// Ends fit mode first and sets the zoom last, so that the ratio change does not meet a library
// still fitting the page. The choice is stored even when there is no view to zoom.
void TChartsDashboardDesignForm::ZoomTo(int ZoomPercent)
{
    if (!FDashboardDiagramHandle)
        return;
    FacZoomFit->setChecked(false);
    if (tarn::dv_enableAutoPageFit)
        tarn::dv_enableAutoPageFit(FDVDashboardHandle, 0, FDashboardDiagramHandle);
    StoreZoomFit(false);
    if (!FVFView)
        return;
    if (ZoomPercent == 100)
        FVFView->ZoomReset();
    else
        FVFView->Zoom(ZoomPercent);
}

double TChartsDashboardDesignForm::ObtainZoomPercent() const
{
    return FVFView ? FVFView->GetZoomRatio() * 100.0 : 100.0;
}

// Rounds down to a whole percentage: a ratio of 1.259 gives "125%". The small addition is for
// products such as 0.29 * 100, which comes out just under 29 and would otherwise read "28%".
QString TChartsDashboardDesignForm::ZoomCaption(double Ratio)
{
    // A hair below a whole percentage still counts as it.
    return QString::number(int(std::floor(Ratio * 100.0 + 1e-9))) + QStringLiteral("%");
}

// Runs when the view's ratio has changed and tells a zoom by hand from one the program made. Fit
// mode ends only if the library is fitting, is not changing the ratio itself at that moment, and
// the form is not setting the current page. The caption follows the ratio in every case.
void TChartsDashboardDesignForm::ViewZoomRatioChanged()
{
    const double ratio = FVFView ? FVFView->GetZoomRatio() : 1.0;
    const bool fitting = tarn::dv_getIsFitPage && tarn::dv_getIsFitPage(FDVDashboardHandle);
    const bool autoFitting = tarn::dv_getIsAutoFitting && tarn::dv_getIsAutoFitting(FDVDashboardHandle);
    if (fitting && !autoFitting && !FIsSettingCurrentPage) {
        // Zoomed by hand while fitting: fit mode ends.
        FacZoomFit->setChecked(false);
        if (tarn::dv_enableAutoPageFit)
            tarn::dv_enableAutoPageFit(FDVDashboardHandle, 0, nullptr);
        StoreZoomFit(false);
    }
    btZoom->setText(ZoomCaption(ratio));
}

void TChartsDashboardDesignForm::ShowZoomMenu()
{
    // Rounded the same way as the caption, so the ticked entry agrees with the button's text: 75.4
    // ticks 75%, while 80 ticks nothing. In fit mode no percentage is ticked.
    const int shown = int(std::floor(ObtainZoomPercent() + 1e-9));
    for (QAction *step : FPopupZoom->actions())
        if (step != FacZoomFit)
            step->setChecked(!FacZoomFit->isChecked() && step->data().toInt() == shown);
    // The menu opens upwards from the status bar with its lower right corner on the button's upper
    // right one. With that corner at (1000, 700) and a menu of 120 by 260, it starts at (880,
    // 440).
    const QPoint corner = btZoom->mapToGlobal(QPoint(btZoom->width(), 0));
    const QSize size = FPopupZoom->sizeHint();
    FPopupZoom->popup(QPoint(corner.x() - size.width(), corner.y() - size.height()));
}

void TChartsDashboardDesignForm::CreateLayoutButtons()
{
    plLayout = new QWidget(TntStatusBar1);
    plLayout->setObjectName(QStringLiteral("plLayout"));
    auto *buttons = new QHBoxLayout(plLayout);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    // The pairs hold the addresses of the two fields, so the loop can store each new button in its
    // field and tell the left one by its address.
    const std::pair<QToolButton **, QAction *> panes[] = {{&btLeftPanel, FacShowLeftPanel},
                                                          {&btRightPanel, FacShowRightPanel}};
    for (const auto &[button, action] : panes) {
        *button = new QToolButton(plLayout);
        (*button)->setObjectName(button == &btLeftPanel ? QStringLiteral("btLeftPanel") : QStringLiteral("btRightPanel"));
        (*button)->setAutoRaise(true);
        (*button)->setFixedSize(ScaleValue(21), ScaleValue(21));
        (*button)->setToolButtonStyle(Qt::ToolButtonIconOnly);
        (*button)->setCheckable(true);
        (*button)->setChecked(true);
        // The button only runs the pane's command, which sets it down or up.
        connect(*button, &QToolButton::clicked, action, &QAction::trigger);
        buttons->addWidget(*button);
    }
    TntStatusBar1->addPermanentWidget(plLayout);
    // Starts with the light pictures; ApplyTheme loads them again for the theme in use.
    LoadLayoutGlyphs(false);
}

void TChartsDashboardDesignForm::LoadLayoutGlyphs(bool Dark)
{
    // ApplyTheme may come here before the buttons exist. They are made together with plLayout, so
    // this one test covers both.
    if (!plLayout)
        return;
    const std::pair<QToolButton *, QString> glyphs[] = {{btLeftPanel, QStringLiteral("GLYPH_LEFTPANEL")},
                                                        {btRightPanel, QStringLiteral("GLYPH_RIGHTPANEL")}};
    for (const auto &[button, name] : glyphs)
        button->setIcon(
            QIcon(LoadScaledResourcePixmap(ObtainThemedResourceName(name, Dark), ControlScaleFactor(button))));
    QPalette palette = plLayout->palette();
    palette.setColor(QPalette::Window,
                     Dark ? QColor(0x40, 0x40, 0x40) : TntStatusBar1->palette().color(QPalette::Button));
    // In the light theme the panel is not filled and the status bar shows through it.
    plLayout->setAutoFillBackground(Dark);
    plLayout->setPalette(palette);
    for (QToolButton *button : {btLeftPanel, btRightPanel})
        ApplyThemeToPaneToggle(button, Dark);
}
