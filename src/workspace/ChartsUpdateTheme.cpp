/*
 * Builds a fixed-size dialog with a light and a dark preview and carries the chosen theme between
 * the user and the charts library. Clicks on a radio button, and mouse releases on a picture or
 * its frame caught by eventFilter, end in SetTheme, which marks one side and clears the other.
 * ShowChartsUpdateThemeDialog drives it: create, load the pictures, show the library's current
 * theme, run modally and, on OK, write the choice back. The radio buttons themselves hold that
 * choice; no other field does.
 */
#include "ChartsUpdateTheme.h"

#include "DarkTheme.h"
#include "DarkThemeInputControls.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ThemeColors.h"
#include "libtarn.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Takes its parent's background again.
void clearBackground(QWidget *panel) { panel->setAutoFillBackground(false); }

} // namespace

TChartsUpdateThemeForm::TChartsUpdateThemeForm(QWidget *AOwner) : TBaseForm(AOwner, Qt::Dialog)
{
    setFixedSize(ScaleValue(520), ScaleValue(360));
    plDarkTheme = new QWidget(this);
    plDarkTheme->setGeometry(0, 0, ScaleValue(520), ScaleValue(319));
    SetControlColor(plDarkTheme, clWindow);
    laSwitchTheme = new QLabel(plDarkTheme);
    laSwitchTheme->setGeometry(ScaleValue(16), ScaleValue(24), ScaleValue(488), ScaleValue(30));
    laSwitchTheme->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    plLightThemeContainer = new QWidget(plDarkTheme);
    plLightThemeContainer->setGeometry(ScaleValue(35), ScaleValue(64), ScaleValue(220), ScaleValue(154));
    imgLightTheme = new QLabel(plLightThemeContainer);
    // The picture is smaller than its container, 180 x 120 inside 220 x 154 at offset 20, so a rim
    // of 20 units at the sides and top and 14 at the bottom stays visible. SetTheme colours the
    // container, and this rim is what shows the selection.
    imgLightTheme->setGeometry(ScaleValue(20), ScaleValue(20), ScaleValue(180), ScaleValue(120));
    plDarkThemeContainer = new QWidget(plDarkTheme);
    plDarkThemeContainer->setGeometry(ScaleValue(265), ScaleValue(64), ScaleValue(220), ScaleValue(154));
    imgDarkTheme = new QLabel(plDarkThemeContainer);
    imgDarkTheme->setGeometry(ScaleValue(20), ScaleValue(20), ScaleValue(180), ScaleValue(120));
    rbLightTheme = new TRadioButton(plDarkTheme);
    rbLightTheme->setGeometry(ScaleValue(55), ScaleValue(224), ScaleValue(160), ScaleValue(17));
    rbLightTheme->setChecked(true);
    rbDarkTheme = new TRadioButton(plDarkTheme);
    rbDarkTheme->setGeometry(ScaleValue(285), ScaleValue(224), ScaleValue(160), ScaleValue(17));
    plLine = new QWidget(this);
    plLine->setGeometry(0, ScaleValue(319), ScaleValue(520), 1);
    SetControlColor(plLine, clBtnShadow);
    btOK = new QPushButton(this);
    btOK->setGeometry(ScaleValue(354), ScaleValue(327), ScaleValue(75), ScaleValue(25));
    btOK->setDefault(true);
    btCancel = new QPushButton(this);
    btCancel->setGeometry(ScaleValue(437), ScaleValue(327), ScaleValue(75), ScaleValue(25));
    setTabOrder(rbLightTheme, rbDarkTheme);
    setTabOrder(rbDarkTheme, btOK);
    setTabOrder(btOK, btCancel);
    for (QWidget *clickable : {static_cast<QWidget *>(plLightThemeContainer), static_cast<QWidget *>(imgLightTheme),
                               static_cast<QWidget *>(plDarkThemeContainer), static_cast<QWidget *>(imgDarkTheme)})
        clickable->installEventFilter(this);
    // The clicked signal comes from the user and not from setChecked, so the setChecked calls
    // inside SetTheme do not lead back here.
    connect(rbLightTheme, &QRadioButton::clicked, this, [this] { SetTheme(DVChartThemeStyleLight); });
    connect(rbDarkTheme, &QRadioButton::clicked, this, [this] { SetTheme(DVChartThemeStyleDark); });
    connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TChartsUpdateThemeForm::FormCreate() { SetLocalization(); }

void TChartsUpdateThemeForm::SetLocalization()
{
    setWindowTitle(Localization::rsSwitchTheme);
    laSwitchTheme->setText(Localization::rsChooseAThemeForChartsAndDashboards);
    rbLightTheme->setText(Localization::rsLight);
    rbDarkTheme->setText(Localization::rsWelcomeThemeDark);
    btOK->setText(Localization::rsOK);
    btCancel->setText(Localization::rsCancel);
}

void TChartsUpdateThemeForm::ApplyTheme()
{
    TBaseForm::ApplyTheme();
    // The choice area keeps the window colour of the theme in use.
    SetControlColor(plDarkTheme, IsDarkThemeActive() ? DarkEditColor : clWindow);
    if (IsDarkThemeActive())
        SetControlColor(plLine, DarkSeparatorColor);
}

void TChartsUpdateThemeForm::PrepareShow()
{
    LoadImageFromResourceName(this, imgLightTheme, QStringLiteral("CHARTS_SWITCHTHEME_WHITE"), false, true);
    LoadImageFromResourceName(this, imgDarkTheme, QStringLiteral("CHARTS_SWITCHTHEME_BLACK"), false, true);
}

void TChartsUpdateThemeForm::SetTheme(qint32 chartThemeStyle)
{
    const TColor highlight = IsDarkThemeActive() ? clHighlight : TColor(0xEAD899);
    const bool dark = chartThemeStyle == DVChartThemeStyleDark;
    // The two containers swap roles: one gets the highlight and the other drops its own
    // background, so a change of choice leaves one rim coloured.
    SetControlColor(dark ? plDarkThemeContainer : plLightThemeContainer, highlight);
    clearBackground(dark ? plLightThemeContainer : plDarkThemeContainer);
    // Both buttons are set explicitly, because SetTheme also runs for picture clicks and for the
    // initial theme, where no button was pressed.
    rbLightTheme->setChecked(!dark);
    rbDarkTheme->setChecked(dark);
}

bool TChartsUpdateThemeForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == plLightThemeContainer || watched == imgLightTheme)
            SetTheme(DVChartThemeStyleLight);
        else if (watched == plDarkThemeContainer || watched == imgDarkTheme)
            SetTheme(DVChartThemeStyleDark);
    }
    // The release is passed on after the choice is made, so the clicked widget still gets its
    // normal handling unless the base class filters it.
    return TBaseForm::eventFilter(watched, event);
}

void ShowChartsUpdateThemeDialog(QWidget *owner, void *dvWorkspaceContext)
{
    // The two library functions are pointers that may be null, so both are tested before the
    // dialog is built; a choice could otherwise not be read or stored.
    if (!dvWorkspaceContext || !tarn::dv_workspaceObtainChartTheme || !tarn::dv_workspaceUpdateChartTheme)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    TChartsUpdateThemeForm *dialog = nullptr;
    try {
        dialog = TBaseForm::Create<TChartsUpdateThemeForm>(owner);
        dialog->PrepareShow();
        dialog->SetTheme(tarn::dv_workspaceObtainChartTheme(dvWorkspaceContext));
        // The wait cursor covers loading and the theme query and must be gone before the modal
        // loop, in which the user works with the dialog.
        QGuiApplication::restoreOverrideCursor();
        if (dialog->ShowModal() == mrOk)
            tarn::dv_workspaceUpdateChartTheme(dvWorkspaceContext, dialog->rbLightTheme->isChecked()
                                                                       ? DVChartThemeStyleLight
                                                                       : DVChartThemeStyleDark);
    } catch (...) {
        if (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        if (dialog)
            dialog->Free();
        // The dialog is freed and the exception goes on to the caller; the normal path frees it
        // after the last read of rbLightTheme.
        throw;
    }
    dialog->Free();
}
