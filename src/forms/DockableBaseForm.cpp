/*
 * Gives a form the ability to live inside another window's panel and to move between such windows.
 * WMDockForm puts the form into a dock site; WMFloatForm takes it out, creates a tear-off window,
 * adds the tab there and then docks the form through WMDockForm. FOwnerWinControl holds the
 * current dock site, and FUnderDockingOrFloating marks a move in progress. Around this, the class
 * remembers the answer of the last close query, puts off scaling while a docked form is hidden,
 * and colours the menu bar after the server.
 */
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
#include <QFrame>
#include <QLayout>
#include <QStatusBar>
#include <QStackedLayout>
#include <QTabWidget>

namespace {

// The factory starts empty, and CreateTearOffWindow then builds a plain TDockTabHostForm.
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
    // A form destroyed inside a tear-off window takes its tab along, and the window may close with
    // it. The test against this is needed because a tear-off window is a dockable form itself and
    // would otherwise try to remove itself.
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
    // A form with a tool bar shows the focus-mode button at its right end.
    if (ToolBar())
        AddFocusModeButton();
}

bool TDockableBaseForm::CloseQuery()
{
    const bool result = TWindowBaseForm::CloseQuery();
    // The answer is kept because CloseForm and GetCloseFormStatus report from it after close() has
    // run.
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

// A passed query counts as closed; a refused one counts as closing when FCloseAfterSave is set,
// and as aborted otherwise.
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

namespace {

// A plain panel: a frame or bare widget inside a window, not the window.
bool isPanel(const QWidget *widget)
{
    // The meta-objects are compared for identity, so a subclass of QFrame or QWidget with its own
    // Q_OBJECT does not count as a plain panel.
    return widget && !widget->isWindow() && !qobject_cast<const TBaseForm *>(widget) &&
           (widget->metaObject() == &QWidget::staticMetaObject || widget->metaObject() == &QFrame::staticMetaObject);
}

} // namespace

void TDockableBaseForm::SetToolBar(QWidget *AValue)
{
    if (!AValue)
        return;
    // Only the first tool bar sets the heights; a later one just replaces the widget. A bar in a
    // panel within a panel fixes the outer panel at 29 scaled units, a bar outside any panel is
    // fixed itself at 27, and a bar in a single panel keeps its size.
    if (!ToolBar()) {
        QWidget *parent = AValue->parentWidget();
        if (isPanel(parent) && isPanel(parent->parentWidget())) {
            if (auto *frame = qobject_cast<QFrame *>(parent->parentWidget()))
                frame->setFrameShape(QFrame::NoFrame);
            parent->parentWidget()->setFixedHeight(ScaleValue(29));
        } else if (!isPanel(parent)) {
            if (auto *frame = qobject_cast<QFrame *>(AValue))
                frame->setFrameShape(QFrame::NoFrame);
            AValue->setFixedHeight(ScaleValue(27));
        }
    }
    SetToolBarWidget(AValue);
}

void TDockableBaseForm::SetCurrentInformationPane(TInformationPane APane)
{
    // Removing before appending keeps each pane once, with the latest at the end: showing A with a
    // list of A, B, C gives B, C, A.
    FInformationPaneList.removeOne(APane);
    FInformationPaneList.append(APane);
    if (ZelmoraOptions.ShowBigAIButton && APane != ipAIAssistant)
        FInformationPaneList.removeOne(ipAIAssistant);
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

// Goes from the form's holder to its server and on to that server's wrapper; clNone comes back as
// soon as one step yields nothing, and callers read it as no colour.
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
    // The base theme is applied first, so that the server colour set below is not overwritten by
    // it.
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
    // A docked form that is hidden only notes the new value, and the next Show event applies it.
    // If 120 and then 144 arrive meanwhile, the form is scaled once, to 144.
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
    // The form already counts as visible during its Show event, so ScaleForPPI does the work now
    // instead of postponing it again. The pending value is cleared on failure too, so a failed
    // scaling is not repeated at every later show.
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
    QWidget *top = window();
    // A form that is its own window already floats, so there is nothing to do.
    if (!top || top == this)
        return;
    auto *host = qobject_cast<TWindowBaseForm *>(top);
    FUnderDockingOrFloating = true;
    if (host && host->IsTearOffWindow())
        SetLastActiveControl(host->focusWidget());
    // Measured before the form is hidden and moved to a new parent, while its place on the screen
    // is still the docked one.
    const QRect ownBounds(mapToGlobal(QPoint(0, 0)), size());
    hide();
    FOwnerWinControl = nullptr;
    if (host && host->IsTearOffWindow())
        host->SetSmartTabsVisible(host->DockTabStrip() && host->DockTabStrip()->TabCount() > 1);

    TDockTabHostForm *tearOff = CreateTearOffWindow();
    QRect bounds = ownBounds;
    // The normal geometry is preferred so that a maximised window does not pass its full-screen
    // size on. Without a given point the new window is offset: from 100, 100 it goes to 120, 120
    // at a scale of 1.
    if (AWndHandle && AWndHandle->isWindow())
        bounds = AWndHandle->normalGeometry().isValid() ? AWndHandle->normalGeometry() : AWndHandle->geometry();
    if (APoint)
        bounds.moveTopLeft(*APoint);
    else
        bounds.translate(ScaleValue(20), ScaleValue(20));
    tearOff->setGeometry(bounds);
    // The tab has to exist before WMDockForm runs, which compares the strip's active tab with this
    // form.
    tearOff->DockTabStrip()->AddTab(windowTitle(), this, GetServerLabelColor());
    // Passing true leaves the layout pass and the clearing of FUnderDockingOrFloating to the end
    // of this method, after the frames are attached.
    WMDockForm(tearOff->PanelDockHost(), true);
    tearOff->ShowActiveTab();
    tearOff->show();

    if (FStatusPanelLayout)
        FStatusPanelLayout->setFixedWidth(0);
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
    QWidget *top = ADockSite ? ADockSite->window() : nullptr;
    auto *host = qobject_cast<TWindowBaseForm *>(top);
    // The form takes over the host's resolution while it is still hidden, before it is laid out in
    // the dock site.
    if (host && host->CurrentPPI() != CurrentPPI()) {
        const int ppi = host->CurrentPPI();
        ChangeMonitorDpi(ppi);
    }
    // Docked: a child of the dock site filling it.
    setParent(ADockSite, Qt::Widget);
    if (ADockSite && ADockSite->layout())
        ADockSite->layout()->addWidget(this);
    // A host that shows one tab's form at a time shows this one when its
    // tab is the active one (the tab came before the form).
    if (auto *pages = ADockSite ? qobject_cast<QStackedLayout *>(ADockSite->layout()) : nullptr) {
        // Adding a page to a QStackedLayout that already has one does not make it current, so the
        // active tab's form is brought forward explicitly.
        TZelmoraRkSmartTabs *strip = top ? ObtainDockTabStrip(top) : nullptr;
        if (strip && strip->TabObject(strip->ActiveTab()) == this)
            pages->setCurrentWidget(this);
    }
    if (host && host->IsTearOffWindow())
        host->SetSmartTabsVisible(host->DockTabStrip() && host->DockTabStrip()->TabCount() > 1);
    // The workspace window shows its own menu for its designers.
    ShowMainMenuBar(!((host && host->IsWorkspaceWindow()) || (top && top->inherits("TChartsWorkspaceDesignForm"))));
    if (FStatusBar)
        FStatusBar->setFixedHeight(ScaleValue(22));
    show();
    // With ALeaveRealign set, the caller has to activate the layout and clear the flag itself, as
    // WMFloatForm does.
    if (!ALeaveRealign) {
        if (layout())
            layout()->activate();
        update();
        FUnderDockingOrFloating = false;
    }
}
