// The dashboard designer in the light and the dark theme: its panes, the two
// tile lists, the canvas around the page, and the property panel, which the
// core library describes only once the designer is prepared.
#include "ChartsDashboardDesignForm.h"

#include "ChartsInfoStatus.h"
#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "PropertyPaneTheme.h"
#include "ResourcePictures.h"
#include "UIRoutines.h"
#include "VFView.h"
#include "ZDrawObjectListFrame.h"
#include "ZelmoraCollectionFrame.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenuBar>
#include <QToolButton>
#include <QWidget>

namespace {

// The background of the designer's panes in the dark theme.
constexpr TColor DarkPaneColor = 0x282828;

void paint(QWidget *widget, const QColor &background, const QColor &text)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

void TChartsDashboardDesignForm::ApplyTheme()
{
    TBaseForm::ApplyTheme();
    // The theme is applied once right after FormCreate; a window not yet
    // built has nothing to colour.
    if (!plLeft)
        return;
    const bool dark = CurrentTheme() == themeDark;
    const TColor pane = dark ? DarkPaneColor : TColor(clWindow);
    const QColor background = ColorToQColor(pane);
    const QColor text = ColorToQColor(dark ? DarkTextColor : TColor(clWindowText));
    for (QWidget *panel : {plPagesTitle, plLeft, plClient, plRight, plClientRight, plObjectList, plDiagram})
        paint(panel, background, text);
    LoadLayoutGlyphs(dark);
    if (btSearch)
        btSearch->setIcon(QIcon(LoadScaledResourcePixmap(ObtainThemedResourceName(QStringLiteral("BTN_SEARCH"), dark),
                                                         ControlScaleFactor(btSearch))));
    if (FInfoStatusPanel)
        FInfoStatusPanel->ApplyTheme();
    if (dark)
        for (QWidget *panel : {plChartListFilter, plChartList, plChartProperties})
            paint(panel, background, text);
    for (TZelmoraCollectionFrame *frame : {FPageListFrame, FChartListFrame})
        if (frame) {
            paint(frame, background, text);
            frame->SetColor(pane);
        }
    ApplyThemeToLateControls();
}

void TChartsDashboardDesignForm::ApplyThemeToLateControls()
{
    const bool dark = CurrentTheme() == themeDark;
    const QColor background = ColorToQColor(dark ? DarkPaneColor : TColor(clWindow));
    // Around the page the canvas shows the pane's colour; the page draws its
    // own paper.
    if (FVFView) {
        QPalette palette = FVFView->palette();
        palette.setColor(QPalette::Base, background);
        palette.setColor(QPalette::Window, background);
        // Its scroll bars take the theme's button colours.
        palette.setColor(QPalette::Button, ColorToQColor(dark ? DarkButtonFaceColor : TColor(clBtnFace)));
        palette.setColor(QPalette::Dark, ColorToQColor(dark ? DarkSeparatorColor : TColor(clBtnShadow)));
        FVFView->setPalette(palette);
        FVFView->update();
    }
    // The property panel and every control in it, also those the panel
    // makes later.
    ApplyThemeToPropertyPane(plChartProperties, background, dark);
    if (FZDrawObjectListFrame && dark)
        ApplyThemeToControl(FZDrawObjectListFrame, dark);
}

void TChartsDashboardDesignForm::FocusModeChanged()
{
    TDockableBaseForm::FocusModeChanged();
    const bool focused = IsFocusMode();
    if (FInfoStatusPanel)
        FInfoStatusPanel->UpdateFocusModeButtonState(focused);
    if (auto *focusMode = findChild<QAction *>(QStringLiteral("acFocusMode"), Qt::FindDirectChildrenOnly))
        focusMode->setChecked(focused);
    // In focus mode the window stands alone, without the workspace window's
    // menus: its own menu bar takes their place at its top.
    if (FActionMainMenuBar) {
        if (auto *outer = qobject_cast<QBoxLayout *>(layout()); outer && outer->indexOf(FActionMainMenuBar) < 0)
            outer->insertWidget(0, FActionMainMenuBar);
        FActionMainMenuBar->setVisible(focused);
    }
}
