#include "DockableBaseForm.h"

#include "DockTabHost.h"
#include "ThemeColors.h"
#include "libkor.h"
#include "CMBase.h"
#include "CMServer.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_Colors.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLayout>
#include <QStatusBar>
#include <QTabWidget>

namespace {

TTearOffWindowFactory &tearOffFactory()
{
    static TTearOffWindowFactory factory;
    return factory;
}

// The nearest base form a control belongs to.
TBaseForm *nearestForm(QWidget *control)
{
    for (QWidget *widget = control; widget; widget = widget->parentWidget())
        if (auto *form = qobject_cast<TBaseForm *>(widget))
            return form;
    return nullptr;
}

// A system colour counts by the colour it stands for now.
quint32 chooseByColorBrightness(quint32 colour, quint32 forLight, quint32 forDark)
{
    return ChooseByColorBrightness(ColorToRGB(colour), forLight, forDark);
}

} // namespace

void SetTearOffWindowFactory(TTearOffWindowFactory AFactory)
{
    tearOffFactory() = std::move(AFactory);
}

TDockTabHostForm *CreateTearOffWindow()
{
    if (tearOffFactory())
        return tearOffFactory()();
    return TBaseForm::Create<TDockTabHostForm>(nullptr, TWindowKind::TearOff);
}

TDockableBaseForm::TDockableBaseForm(QWidget *AOwner, TWindowKind AKind)
    : TWindowBaseForm(AOwner, AKind), FMainMenuCaption(QStringLiteral("Form"))
{
    FFocusModeInfo.Init();
}

TDockableBaseForm::~TDockableBaseForm()
{
    auto *host = qobject_cast<TWindowBaseForm *>(window());
    if (host && host != this && host->IsTearOffWindow())
        host->DeleteTabAndCheckClose(this, true);
}

void TDockableBaseForm::DoCreate()
{
    // Tab pages without their frame, at the window's scale, where the page
    // control offers it.
    for (QTabWidget *pages : findChildren<QTabWidget *>()) {
        if (pages->metaObject()->indexOfProperty("NoBorder") >= 0)
            pages->setProperty("NoBorder", true);
        if (pages->metaObject()->indexOfProperty("ScalingFactor") >= 0)
            pages->setProperty("ScalingFactor", ScalingFactor());
    }
    TWindowBaseForm::DoCreate();
}

bool TDockableBaseForm::CloseQuery()
{
    const bool result = TWindowBaseForm::CloseQuery();
    FCloseQueryPassed = result;
    return result;
}

bool TDockableBaseForm::CloseForm()
{
    close();
    return FCloseQueryPassed;
}

TCloseFormStatus TDockableBaseForm::CloseDockableForm()
{
    close();
    return GetCloseFormStatus();
}

TCloseFormStatus TDockableBaseForm::GetCloseFormStatus() const
{
    if (FCloseQueryPassed)
        return cfClosed;
    return FCloseAfterSave ? cfClosing : cfAbort;
}

void TDockableBaseForm::SetStatusBar(QStatusBar *AValue)
{
    FStatusBar = AValue;
    if (AValue)
        AValue->setSizeGripEnabled(false);
}

void TDockableBaseForm::SetLastActiveControl(QWidget *AValue)
{
    if (!AValue)
        FLastActiveControl = nullptr;
    else if (nearestForm(AValue) == this)
        FLastActiveControl = AValue;
}

void TDockableBaseForm::SetActiveControl(QWidget *AWinControl)
{
    if (!AWinControl || AWinControl == focusWidget() || AWinControl->window() != window())
        return;
    if (!isEnabled() || !AWinControl->isEnabled() || !AWinControl->isVisible() ||
        AWinControl->focusPolicy() == Qt::NoFocus)
        return;
    AWinControl->setFocus();
}

void TDockableBaseForm::ShowMainMenuBar(bool AVisible)
{
    QWidget *bar = MainMenuBar();
    if (!bar)
        return;
    if (bar->isVisible() != AVisible)
        bar->setVisible(AVisible);
}

quint32 TDockableBaseForm::GetServerLabelColor()
{
    void *holder = GetUsingHolder();
    if (!holder)
        return clNone;
    void *server = kor::objectGetServer ? kor::objectGetServer(holder) : nullptr;
    if (!server)
        return clNone;
    if (auto *wrapper = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(server, false)))
        return wrapper->FLabelColor_Cache;
    return clNone;
}

void TDockableBaseForm::ApplyTheme()
{
    TWindowBaseForm::ApplyTheme();
    QWidget *bar = MainMenuBar();
    if (!bar)
        return;
    const quint32 colour = GetServerLabelColor();
    if (colour == clNone)
        return;
    const quint32 font = chooseByColorBrightness(colour, 0, 0xF0F0F0);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, ColorToQColor(colour));
    palette.setColor(QPalette::Button, ColorToQColor(colour));
    palette.setColor(QPalette::WindowText, ColorToQColor(font));
    palette.setColor(QPalette::ButtonText, ColorToQColor(font));
    palette.setColor(QPalette::HighlightedText, ColorToQColor(font));
    bar->setAutoFillBackground(true);
    bar->setPalette(palette);
}

void TDockableBaseForm::ScaleForPPI(int ANewPPI)
{
    if (!FOwnerWinControl || isVisible()) {
        TWindowBaseForm::ScaleForPPI(ANewPPI);
        FPendingPPI = 0;
    } else {
        FPendingPPI = ANewPPI;
    }
}

bool TDockableBaseForm::event(QEvent *AEvent)
{
    const bool result = TWindowBaseForm::event(AEvent);
    if (AEvent->type() == QEvent::Show && FPendingPPI > 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            ScaleForPPI(FPendingPPI);
        } catch (...) {
            QApplication::restoreOverrideCursor();
            FPendingPPI = 0;
            throw;
        }
        QApplication::restoreOverrideCursor();
        FPendingPPI = 0;
    }
    return result;
}

void TDockableBaseForm::WMFloatForm(QWidget *AWndHandle, const QPoint *APoint)
{
    auto *host = qobject_cast<TWindowBaseForm *>(window());
    if (!host || host == this)
        return;
    FUnderDockingOrFloating = true;
    if (host->IsTearOffWindow())
        SetLastActiveControl(host->focusWidget());
    const QRect ownBounds(mapToGlobal(QPoint(0, 0)), size());
    hide();
    FOwnerWinControl = nullptr;
    if (host->IsTearOffWindow())
        host->SetSmartTabsVisible(host->DockTabStrip() && host->DockTabStrip()->TabCount() > 1);

    TDockTabHostForm *tearOff = CreateTearOffWindow();
    QRect bounds = ownBounds;
    if (AWndHandle && AWndHandle->isWindow())
        bounds = AWndHandle->normalGeometry().isValid() ? AWndHandle->normalGeometry() : AWndHandle->geometry();
    if (APoint)
        bounds.moveTopLeft(*APoint);
    else
        bounds.translate(ScaleValue(20), ScaleValue(20));
    tearOff->setGeometry(bounds);
    tearOff->DockTabStrip()->AddTab(windowTitle(), this, GetServerLabelColor());
    WMDockForm(tearOff->PanelDockHost(), true);
    tearOff->show();

    if (FStatusBar) {
        FStatusBar->setFixedHeight(ScaleValue(22));
        FStatusBar->setVisible(true);
    }
    AttachSnippetFrame();
    AttachColumnFrame();
    AttachTypeColorFrame();
    AttachTableViewInfoFrame();
    AttachPubSubInfoFrame();
    tearOff->SetActiveControl(FLastActiveControl);
    if (layout())
        layout()->activate();
    update();
    FUnderDockingOrFloating = false;
}

void TDockableBaseForm::WMDockForm(QWidget *ADockSite, bool ALeaveRealign)
{
    FUnderDockingOrFloating = true;
    hide();
    FOwnerWinControl = ADockSite;
    auto *host = ADockSite ? qobject_cast<TWindowBaseForm *>(ADockSite->window()) : nullptr;
    if (host && host->CurrentPPI() != CurrentPPI()) {
        const int ppi = host->CurrentPPI();
        ChangeMonitorDpi(ppi);
    }
    // Docked: a child of the dock site filling it.
    setParent(ADockSite, Qt::Widget);
    if (ADockSite && ADockSite->layout())
        ADockSite->layout()->addWidget(this);
    if (host && host->IsTearOffWindow())
        host->SetSmartTabsVisible(host->DockTabStrip() && host->DockTabStrip()->TabCount() > 1);
    ShowMainMenuBar(!(host && host->IsWorkspaceWindow()));
    if (FStatusBar)
        FStatusBar->setFixedHeight(ScaleValue(22));
    show();
    if (!ALeaveRealign) {
        if (layout())
            layout()->activate();
        update();
        FUnderDockingOrFloating = false;
    }
}
