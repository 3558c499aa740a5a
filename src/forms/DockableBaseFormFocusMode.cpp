// Focus mode of the dockable form: the form alone, without frame, over its
// whole monitor, and back in its place afterwards.
#include "DockableBaseForm.h"

#include "DarkTheme.h"
#include "DockTabHost.h"
#include "Localization.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

bool darkTheme()
{
    return ZelmoraOptions.ZelmoraTheme == themeDark;
}

// Frameless over the monitor, or back to a sizeable frame.
void setFrameless(QWidget *window, bool frameless)
{
    // Changing a window flag in Qt leaves the window hidden, so each caller has to set the
    // geometry and call show() afterwards.
    window->hide();
    window->setWindowFlag(Qt::FramelessWindowHint, frameless);
}

// Window-system time of the F11 press that last asked for a change.
constexpr const char *FocusModeKeyTimeProperty = "FocusModeKeyTime";

} // namespace

void TDockableBaseForm::FocusModeExecute(QObject *Sender)
{
    Q_UNUSED(Sender);
    if (FFocusModeInfo.enteredFocusMode)
        ExitFocusMode();
    else
        EnterFocusMode();
}

void TDockableBaseForm::EnterFocusMode()
{
    requestFocusModeChange(true);
}

void TDockableBaseForm::ExitFocusMode()
{
    requestFocusModeChange(false);
}

void TDockableBaseForm::requestFocusModeChange(bool AEnter)
{
    // The flag is raised when the change is requested, not when it runs. A second request arriving
    // before the timer fires is therefore dropped instead of queuing a second change.
    if (FFocusModeInfo.focusModeHandling)
        return;
    FFocusModeInfo.focusModeHandling = true;
    // The change runs after the key or click that asked for it, since it
    // moves the form between windows.
    QPointer<TDockableBaseForm> self = this;
    QTimer::singleShot(0, this, [self, AEnter] {
        if (!self)
            return;
        if (AEnter)
            self->doEnterFocusMode();
        else
            self->doExitFocusMode();
    });
}

// Records where the form came from, floats it out if it shares its window, then spreads its window
// over the monitor. The order matters: the origin must be stored before the form moves, because
// window() answers differently afterwards.
void TDockableBaseForm::doEnterFocusMode()
{
    FFocusModeInfo.Init();
    // Raised again after Init, so that requests stay blocked during the move whatever Init leaves
    // in the flag.
    FFocusModeInfo.focusModeHandling = true;
    FFocusModeInfo.originalTopForm = window();
    QWidget *top = FFocusModeInfo.TryAndGetOriginalTopForm();
    TZelmoraRkSmartTabs *strip = top ? ObtainDockTabStrip(top) : nullptr;
    // Only a form with company in its strip has to float. With a single tab, or no strip, the
    // window it is already in becomes the focus window, and leaving just restores that window.
    FFocusModeInfo.useFloatForm = strip && strip->TabCount() > 1 && strip->IndexOfObject(this) >= 0;
    if (top) {
        FFocusModeInfo.originalFormLeft = top->x();
        FFocusModeInfo.originalFormTop = top->y();
        FFocusModeInfo.originalFormBoundsRect = top->geometry();
    }
    if (FFocusModeInfo.useFloatForm) {
        // Neighbours are remembered as objects, not positions, since tabs may come and go
        // meanwhile. They are read before DeleteTab shifts the indexes: for tabs A, this form, B,
        // i is 1, the previous is A and the next is B.
        const int i = strip->IndexOfObject(this);
        if (i - 1 >= 0)
            FFocusModeInfo.originalPreviousTabObject = strip->TabObject(i - 1);
        if (i + 1 < strip->TabCount())
            FFocusModeInfo.originalNextTabObject = strip->TabObject(i + 1);
        strip->DeleteTab(i);
        WMFloatForm(top, nullptr);
    }
    // Read again after the possible float: this is now the tear-off window, or still the original
    // one if nothing floated.
    QWidget *focusWindow = window();
    FFocusModeInfo.focusTopForm = focusWindow;
    // Fetched before the window is hidden and its flags change, so the geometry comes from the
    // monitor the user saw it on.
    QScreen *screen = focusWindow->screen();
    setFrameless(focusWindow, true);
    if (screen)
        focusWindow->setGeometry(screen->geometry());
    focusWindow->show();
    focusWindow->raise();
    focusWindow->activateWindow();
    // Set before FocusModeChanged, because the rebuilt button picks its icon and tooltip from
    // IsFocusMode.
    FFocusModeInfo.enteredFocusMode = true;
    FocusModeChanged();
    FFocusModeInfo.focusModeHandling = false;
}

void TDockableBaseForm::doExitFocusMode()
{
    FFocusModeInfo.enteredFocusMode = false;
    QWidget *top = FFocusModeInfo.TryAndGetOriginalTopForm();
    QWidget *focusWindow = window();
    TZelmoraRkSmartTabs *strip = top ? ObtainDockTabStrip(top) : nullptr;
    if (FFocusModeInfo.useFloatForm && strip && strip->DockSiteControl()) {
        // Back between its former neighbours, or at the end when neither is
        // left.
        strip->AddTab(windowTitle(), this, GetServerLabelColor());
        // The new tab is taken to be the last one and is moved from there. With A and B left, it
        // sits at 2; A at 0 gives position 1, so moveTab(2, 1) yields A, form, B. If A is gone, B
        // at 0 gives position 0. If both are gone, -1 leaves it at the end.
        int position = -1;
        if (const int previous = strip->IndexOfObject(FFocusModeInfo.originalPreviousTabObject); previous >= 0)
            position = previous + 1;
        else if (const int next = strip->IndexOfObject(FFocusModeInfo.originalNextTabObject); next >= 0)
            position = next;
        const int last = strip->TabCount() - 1;
        if (position >= 0 && position != last)
            strip->moveTab(last, position);
        strip->SetActiveTab(position >= 0 ? position : last);
        WMDockForm(strip->DockSiteControl(), false);
        // The emptied focus window goes; one that took other tabs meanwhile
        // stays with them.
        if (auto *focusHost = qobject_cast<TWindowBaseForm *>(focusWindow); focusHost && focusHost != this) {
            if (!focusHost->DeleteTabAndCheckClose(this, true))
                focusHost->SetSmartTabsVisible(focusHost->DockTabStrip() &&
                                               focusHost->DockTabStrip()->TabCount() > 1);
        }
        top->raise();
        top->activateWindow();
    } else {
        // The window it came from is gone (or it never left it): the focus
        // window becomes an ordinary sizeable window where that one was.
        setFrameless(focusWindow, false);
        if (FFocusModeInfo.originalFormBoundsRect.isValid())
            focusWindow->setGeometry(FFocusModeInfo.originalFormBoundsRect);
        focusWindow->show();
        focusWindow->raise();
    }
    // Nothing else on this path resets focusModeHandling, and requests are ignored while it is
    // set. It precedes FocusModeChanged so the button is rebuilt from the final state.
    FFocusModeInfo.Init();
    FocusModeChanged();
}

TZelmoraRkSmartTabs *TDockableBaseForm::GetOriginalSmartTabControlBeforeFocus() const
{
    if (!FFocusModeInfo.enteredFocusMode)
        return nullptr;
    QWidget *top = FFocusModeInfo.TryAndGetOriginalTopForm();
    return top ? ObtainDockTabStrip(top) : nullptr;
}

void TDockableBaseForm::FocusModeChanged()
{
    if (ToolBar())
        AddFocusModeButton();
}

void TDockableBaseForm::EmbedToolBarInPanel(QWidget *&APanel)
{
    QWidget *bar = ToolBar();
    if (!APanel)
        APanel = new QWidget(this);
    if (!bar)
        return;
    APanel->setObjectName(QStringLiteral("ToolBarPanel"));
    QWidget *oldParent = bar->parentWidget();
    auto *oldLayout = oldParent ? qobject_cast<QBoxLayout *>(oldParent->layout()) : nullptr;
    const int at = oldLayout ? oldLayout->indexOf(bar) : -1;
    // A panel handed in by the caller must not have a layout yet, as Qt refuses a second one.
    auto *panelLayout = new QHBoxLayout(APanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    APanel->setFixedHeight(bar->height() > 0 ? bar->sizeHint().height() : ScaleValue(27));
    if (oldLayout && at >= 0) {
        // The panel takes the bar's own slot. With the bar at 2, the panel goes in at 2, the bar
        // slides to 3 and is then removed, so the neighbours keep their order.
        oldLayout->insertWidget(at, APanel);
        oldLayout->removeWidget(bar);
    } else {
        APanel->setParent(oldParent ? oldParent : this);
    }
    bar->setParent(APanel);
    panelLayout->addWidget(bar, 1);
    // Giving a widget a new parent hides it in Qt, so the bar must be shown again.
    bar->show();
    APanel->show();
}

void TDockableBaseForm::AddFocusModeButton()
{
    if (!FToolBarPanel) {
        QWidget *panel = nullptr;
        EmbedToolBarInPanel(panel);
        FToolBarPanel = panel;
    }
    // Deleting the panel also destroys the button inside it. A click on that button can lead here
    // because the change runs from a timer, after the click has been handled.
    if (FBtFocusModePanel) {
        delete FBtFocusModePanel;
        FBtFocusMode = nullptr;
    }
    auto *panel = new QWidget(FToolBarPanel);
    panel->setObjectName(QStringLiteral("BtFocusModePanel"));
    panel->setFixedWidth(ScaleValue(24));
    panel->setAutoFillBackground(true);
    if (auto *row = qobject_cast<QBoxLayout *>(FToolBarPanel->layout()))
        row->addWidget(panel, 0, Qt::AlignRight);
    FBtFocusModePanel = panel;

    auto *button = new QToolButton(panel);
    button->setObjectName(QStringLiteral("BtFocusMode"));
    button->setAutoRaise(true);
    button->setFixedSize(ScaleValue(24), ScaleValue(24));
    button->move(0, 0);
    const bool entered = IsFocusMode();
    button->setIcon(style()->standardIcon(entered ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton));
    button->setToolTip((entered ? Localization::rsChartStripExitFocusMode : Localization::rsChartStripEnterFocusMode) +
                       QStringLiteral(" (F11)"));
    connect(button, &QToolButton::clicked, this, [this] { FocusModeExecute(this); });
    FBtFocusMode = button;
    ApplyThemeToSpeedButton(button, darkTheme(), false);
    UpdateFocusModeControlsColor();
    panel->show();
}

void TDockableBaseForm::UpdateFocusModeControlsColor()
{
    const bool dark = darkTheme();
    if (FIsDesignFormUnderModel) {
        const TColor colour = dark ? 0x282828 : clWindow;
        if (QWidget *bar = ToolBar())
            SetControlColor(bar, colour);
        if (FBtFocusModePanel)
            SetControlColor(FBtFocusModePanel, colour);
    } else if (FBtFocusModePanel) {
        SetControlColor(FBtFocusModePanel, dark ? 0x404040 : clBtnFace);
    }
}

void TDockableBaseForm::keyPressEvent(QKeyEvent *AEvent)
{
    TWindowBaseForm::keyPressEvent(AEvent);
    if (AEvent->key() == Qt::Key_F11 && AEvent->modifiers() == Qt::NoModifier && !IsTearOffWindow()) {
        // A second press within the key-input interval belongs to the first:
        // the change runs as soon as the first press has been handled, so
        // the second would reach the moved form and undo it. Presses made up
        // by the program carry no time and always count.
        const quint64 time = AEvent->timestamp();
        const quint64 last = property(FocusModeKeyTimeProperty).toULongLong();
        const quint64 interval = quint64(std::max(0, QGuiApplication::styleHints()->keyboardInputInterval()));
        // With an interval of 400, a press at 10200 after one at 10000 is ignored, while one at
        // 10450 counts. Testing time >= last first keeps the unsigned subtraction from wrapping.
        const bool samePress = time != 0 && last != 0 && time >= last && time - last < interval;
        if (!samePress) {
            setProperty(FocusModeKeyTimeProperty, QVariant::fromValue(time));
            FocusModeExecute(this);
        }
        AEvent->accept();
    }
}
