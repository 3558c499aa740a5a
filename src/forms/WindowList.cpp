/*
 * Keeps track of the application's windows, steps through them and their tabs, and fills the
 * Window menu. Each TWindowBaseForm enters itself in the shared lists when built and leaves them
 * when destroyed; workspace windows of another class are registered in a separate host list.
 * Activation records the position in the cycle, from which ActivateAdjacentWindow finds the next
 * tab or window and BringWindowToFront shows it. DrawWindowMenu stores window addresses as item
 * data, which WindowOfMenuData turns back into widgets.
 */
#include "WindowList.h"

#include "DockTabHost.h"
#include "DockableBaseForm.h"
#include "Localization.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

TWindowBaseForm *asWindowBaseForm(QWidget *widget)
{
    return qobject_cast<TWindowBaseForm *>(widget);
}

// A registered workspace window and the callback that tells whether its startup panel is showing.
// The QPointer turns null when the window is destroyed, which is how workspaceHosts finds dead
// entries.
struct TWorkspaceHost {
    QPointer<QWidget> window;
    std::function<bool()> startupShown;
};

QList<TWorkspaceHost> &workspaceHosts()
{
    static QList<TWorkspaceHost> hosts;
    // Every access first drops the hosts whose window is gone, so nobody has to unregister and
    // callers see live windows only.
    hosts.removeIf([](const TWorkspaceHost &host) { return host.window.isNull(); });
    return hosts;
}

// The result points into the shared list, so use it at once: a later registration or clean-up can
// move the entries. A null widget matches nothing.
const TWorkspaceHost *findWorkspaceHost(const QWidget *widget)
{
    for (const TWorkspaceHost &host : workspaceHosts())
        if (widget && host.window == widget)
            return &host;
    return nullptr;
}

bool isWorkspaceWindow(QWidget *widget)
{
    // A TWindowBaseForm answers for itself; only widgets of other classes are looked up among the
    // registered hosts.
    if (const TWindowBaseForm *form = asWindowBaseForm(widget))
        return form->IsWorkspaceWindow();
    return findWorkspaceHost(widget) != nullptr;
}

// The window a control sits in.
QWidget *topLevelForm(QWidget *control)
{
    return control ? control->window() : nullptr;
}

// A tear-off window that shows one form in focus mode: the form's remembered
// top form, else nil.
QWidget *focusModeOrigin(QWidget *window)
{
    TZelmoraRkSmartTabs *strip = ObtainDockTabStrip(window);
    // Only a window with a single tab counts; once a second form is docked beside the first, it no
    // longer leads back to an origin.
    if (!strip || strip->TabCount() != 1)
        return nullptr;
    auto *form = qobject_cast<TDockableBaseForm *>(strip->TabObject(0));
    if (!form || !form->IsFocusMode())
        return nullptr;
    return form->FocusModeInfo().originalTopForm;
}

bool widgetExists(QWidget *widget)
{
    // Compares addresses without touching the object, so it can be asked about a pointer whose
    // widget may be gone.
    return widget && QApplication::allWidgets().contains(widget);
}

} // namespace

TZelmoraRkSmartTabs *ObtainDockTabStrip(QWidget *AWindow)
{
    const TWindowBaseForm *form = asWindowBaseForm(AWindow);
    if (!form) {
        // A dock host of its own making (the workspace window): its row
        // with a dock site.
        if (!AWindow || !AWindow->isWindow())
            return nullptr;
        // findChildren searches all levels and also enters windows owned by this one, so the row's
        // own window is compared; the dock site tells the host's row from other tab rows.
        for (auto *strip : AWindow->findChildren<TZelmoraRkSmartTabs *>())
            if (strip->window() == AWindow && strip->DockSiteControl())
                return strip;
        return nullptr;
    }
    // A dockable form is no dock host, so it gives nil even while it sits in a row of tabs.
    if (!(form->IsWorkspaceWindow() || form->IsTearOffWindow()))
        return nullptr;
    return form->DockTabStrip();
}

void RegisterWorkspaceHost(QWidget *AWindow, std::function<bool()> AStartupShown)
{
    // A second registration of the same window is ignored, and the first callback stays in force.
    if (!AWindow || findWorkspaceHost(AWindow))
        return;
    workspaceHosts().append({AWindow, std::move(AStartupShown)});
}

QWidget *FocusModeWindowOf(QWidget *AHost, int ADirection)
{
    if (!AHost)
        return nullptr;
    const QList<TWindowBaseForm *> &cycle = WindowCycleList();
    for (int i = 0; i < cycle.count(); ++i) {
        // Going forward the cycle is read from its start, otherwise from its end, so AHost's first
        // or last focus-mode window is found.
        TWindowBaseForm *entry = cycle[ADirection > 0 ? i : cycle.count() - 1 - i];
        if (entry && focusModeOrigin(entry) == AHost)
            return entry;
    }
    return nullptr;
}

QWidget *WindowOfMenuData(const QVariant &AData)
{
    // Data that holds no number reads as 0, and so gives nil as well.
    auto *widget = reinterpret_cast<QWidget *>(AData.value<quintptr>());
    return widgetExists(widget) ? widget : nullptr;
}

// A tear-off window joins the cycle only, a dockable form the window list only, and any other kind
// joins both.
TWindowBaseForm::TWindowBaseForm(QWidget *AOwner, TWindowKind AKind) : TLibkorBaseForm(AOwner), FWindowKind(AKind)
{
    FCCConnType = libkorInterface::ccUnknown;
    // The workspace and tear-off windows join the cycle as the dock hosts;
    // the tear-off window's forms are listed in its place.
    if (FWindowKind != TWindowKind::TearOff)
        WindowList().append(this);
    if (FWindowKind != TWindowKind::Dockable)
        WindowCycleList().append(this);
}

TWindowBaseForm::~TWindowBaseForm()
{
    // The lists hold plain pointers, so the form has to leave both before it is gone; removing it
    // from a list it never joined does nothing.
    WindowList().removeAll(this);
    WindowCycleList().removeAll(this);
}

// Takes AForm's tab out and answers true only when that left a tear-off window empty and it is now
// closing. A workspace window stays open without tabs.
bool TWindowBaseForm::DeleteTabAndCheckClose(QWidget *AForm, bool ANotClosing)
{
    Q_UNUSED(ANotClosing);
    TZelmoraRkSmartTabs *strip = DockTabStrip();
    if (!strip)
        return false;
    const int index = strip->IndexOfObject(AForm);
    // A form without a tab here is no error: the check for an empty window below still runs.
    if (index >= 0)
        strip->DeleteTab(index);
    if (strip->TabCount() > 0 || !IsTearOffWindow())
        return false;
    // The window goes once the current event has been handled, so that a
    // form still leaving its panel is not freed with it.
    hide();
    Release();
    return true;
}

void TWindowBaseForm::SetSmartTabsVisible(bool AVisible)
{
    if (TZelmoraRkSmartTabs *strip = DockTabStrip())
        strip->setVisible(AVisible);
}

bool TWindowBaseForm::event(QEvent *AEvent)
{
    const bool result = TLibkorBaseForm::event(AEvent);
    // Qt passes WindowActivate on to child widgets, so without isWindow a docked form would record
    // its own position. A window outside the cycle records -1, which ActivateAdjacentWindow takes
    // as nothing to step from.
    if (AEvent->type() == QEvent::WindowActivate && isWindow())
        WindowCycleIndex() = int(WindowCycleList().indexOf(this));
    return result;
}

void TWindowBaseForm::NextWindow(QObject *Sender)
{
    Q_UNUSED(Sender);
    ActivateAdjacentWindow(+1);
}

void TWindowBaseForm::PreviousWindow(QObject *Sender)
{
    Q_UNUSED(Sender);
    ActivateAdjacentWindow(-1);
}

// Moves one tab in the given direction, +1 or -1, and past the end of the row goes on to another
// window of the same host, wrapping around. It works from the last activated window, not from the
// form it is called on.
void TWindowBaseForm::ActivateAdjacentWindow(int ADirection)
{
    QList<TWindowBaseForm *> &cycle = WindowCycleList();
    const int cycleIndex = WindowCycleIndex();
    // The index may be -1 or left over from a longer list, so it is checked before use.
    if (cycleIndex < 0 || cycleIndex >= cycle.count() || !cycle[cycleIndex])
        return;
    QWidget *top = topLevelForm(cycle[cycleIndex]);
    if (!top)
        return;
    TZelmoraRkSmartTabs *strip = ObtainDockTabStrip(top);
    // A workspace window of its own making is no entry of the cycle; its
    // focus-mode windows lead back to it.
    QWidget *origin = focusModeOrigin(top);
    QWidget *outsideHost = origin && !cycle.contains(origin) && findWorkspaceHost(origin) ? origin : nullptr;
    // One window with one tab has nowhere to go, unless a registered host outside the cycle is
    // waiting behind it.
    if (cycle.count() == 1 && strip && strip->TabCount() == 1 && !outsideHost)
        return;

    QWidget *window = top;
    int tab = 0;
    // With three tabs and tab 1 active, +1 gives tab 2; from tab 2 it would give 3, which is
    // outside the row, so the search for another window starts.
    if (strip && strip->ActiveTab() + ADirection >= 0 && strip->ActiveTab() + ADirection < strip->TabCount()) {
        tab = strip->ActiveTab() + ADirection;
    } else if (strip) {
        // Past the first or last tab: the next window in the cycle that is
        // this host or one of its focus-mode windows.
        // A workspace window outside the cycle counts as its last entry.
        QWidget *target = origin ? origin : top;
        // The search runs on a copy, so the outside host can be added without entering the shared
        // cycle.
        QList<QWidget *> entries(cycle.begin(), cycle.end());
        if (outsideHost)
            entries.append(outsideHost);
        QWidget *found = nullptr;
        const int count = int(entries.count());
        // The last step, equal to count, comes back to the starting entry, so a host with no other
        // windows wraps to its own tabs.
        for (int step = 1; step <= count && !found; ++step) {
            // The remainder of a negative number is negative in C++, so count is added: from index
            // 0 of 3 going back, -1 becomes 2.
            const int index = ((cycleIndex + ADirection * step) % count + count) % count;
            QWidget *entry = entries[index];
            if (entry == target || (entry && focusModeOrigin(entry) == target))
                found = entry;
        }
        if (!found)
            return;
        window = found;
        strip = ObtainDockTabStrip(window);
        // Going forward enters the next window at its first tab, going back at its last, so the
        // steps read as one continuous row.
        tab = ADirection > 0 || !strip ? 0 : strip->TabCount() - 1;
    }

    QWidget *handle = nullptr;
    // Tab 0 of a workspace window stands for the window itself, so the window is the target; other
    // tabs stand for the form docked in them, and a base form without a usable tab is brought up
    // itself.
    if (tab == 0 && isWorkspaceWindow(window))
        handle = window;
    else if (strip && tab >= 0 && tab < strip->TabCount() && qobject_cast<TWindowBaseForm *>(strip->TabObject(tab)))
        handle = static_cast<QWidget *>(qobject_cast<TWindowBaseForm *>(strip->TabObject(tab)));
    else if (asWindowBaseForm(window))
        handle = window;
    else
        return;
    // The last argument matters only when the handle is the workspace window itself, which then
    // returns to tab 0; for a docked form its own tab is chosen.
    BringWindowToFront(handle, ADirection < 0, isWorkspaceWindow(window));
}

// Brings up a window directly, or a docked form in two steps: its tab is selected in the host, and
// then the host is raised by a second call. Anything else is ignored.
void TWindowBaseForm::BringWindowToFront(QWidget *WndHandle, bool Reverse, bool SwitchToObjectTab)
{
    // The handle may come from a menu built earlier, so it is checked before the first use.
    if (!widgetExists(WndHandle))
        return;
    if (WndHandle->isWindow()) {
        if (!qobject_cast<TBaseForm *>(WndHandle) && !qobject_cast<QMainWindow *>(WndHandle))
            return;
        if (isWorkspaceWindow(WndHandle)) {
            if (SwitchToObjectTab)
                if (TZelmoraRkSmartTabs *strip = ObtainDockTabStrip(WndHandle); strip && strip->TabCount() > 0)
                    strip->SetActiveTab(0);
            WndHandle->show();
        }
        if (WndHandle->isMinimized())
            WndHandle->showNormal();
        WndHandle->raise();
        WndHandle->activateWindow();
        return;
    }
    auto *dockable = qobject_cast<TDockableBaseForm *>(WndHandle);
    if (!dockable)
        return;
    QWidget *host = WndHandle->window();
    const TWindowBaseForm *hostForm = asWindowBaseForm(host);
    const bool tearOff = hostForm && hostForm->IsTearOffWindow();
    // A form is reached only through a tear-off or workspace window; under any other parent there
    // is no row to select it in.
    if (!tearOff && !isWorkspaceWindow(host))
        return;
    if (TZelmoraRkSmartTabs *strip = ObtainDockTabStrip(host)) {
        const int index = strip->IndexOfObject(dockable);
        if (index >= 0)
            strip->SetActiveTab(index);
    }
    // False keeps the tab chosen just above; true would send a workspace host back to tab 0.
    BringWindowToFront(host, Reverse, false);
}

void TWindowBaseForm::DrawWindowMenu(QMenu *ActionClients, QAction *acBringToFront, QAction *acNextWindow)
{
    struct TMenuWindow {
        QWidget *window;
        bool startupShown;
        int iconIndex;
    };
    // Forms docked in a workspace window are reached through its tabs and
    // stay out; forms docked in a tear-off window are listed.
    QList<TMenuWindow> entries;
    // The workspace test comes first because a workspace window is its own top-level window and
    // the second test alone would drop it.
    for (TWindowBaseForm *window : WindowList())
        if (window->IsWorkspaceWindow() || !isWorkspaceWindow(topLevelForm(window)))
            entries.append({window, window->IsWorkspaceWindow() && window->StartupPanelVisible(), window->IconIndex()});
    // Hosts that are base forms came in through the window list already, so they are skipped here.
    // The callback may be empty, which counts as no startup panel.
    for (const TWorkspaceHost &host : workspaceHosts())
        if (!asWindowBaseForm(host.window))
            entries.append({host.window, host.startupShown && host.startupShown(), 0});
    // Titles are compared without case, and windows with equal titles keep the order in which they
    // were gathered.
    std::stable_sort(entries.begin(), entries.end(), [](const TMenuWindow &a, const TMenuWindow &b) {
        return a.window->windowTitle().compare(b.window->windowTitle(), Qt::CaseInsensitive) < 0;
    });

    ActionClients->clear();
    int added = 0;
    for (const TMenuWindow &entry : entries) {
        // A workspace window that still shows its startup panel gets no item.
        if (entry.startupShown)
            continue;
        QAction *item = ActionClients->addAction(entry.window->windowTitle());
        item->setData(QVariant::fromValue(quintptr(entry.window)));
        const bool own = entry.window == this;
        // Only this window's own item can be checked, and it carries -1 in place of an icon index.
        item->setCheckable(own);
        item->setChecked(own);
        item->setProperty("ImageIndex", own ? -1 : entry.iconIndex);
        // All items share one action, so the item's data is copied to it before the trigger;
        // otherwise its handler would see the window chosen last time.
        QObject::connect(item, &QAction::triggered, acBringToFront, [item, acBringToFront] {
            acBringToFront->setData(item->data());
            acBringToFront->trigger();
        });
        ++added;
    }
    if (added > 0)
        ActionClients->addSeparator();
    QAction *next = ActionClients->addAction(acNextWindow->text());
    next->setShortcut(QKeySequence(QStringLiteral("Ctrl+Tab")));
    QObject::connect(next, &QAction::triggered, acNextWindow, &QAction::trigger);
    AddDockBackItem(ActionClients);
}

void TWindowBaseForm::AddDockBackItem(QMenu *AMenu)
{
    // A form alone in its tear-off window has no tab row whose menu could
    // send it back, so its own Window menu offers that.
    auto *form = qobject_cast<TDockableBaseForm *>(this);
    TWindowBaseForm *host = form ? asWindowBaseForm(form->window()) : nullptr;
    // The item appears only for a form docked in someone else's tear-off window and only when
    // there is a place to dock it back to.
    if (!host || host == this || !host->IsTearOffWindow() || !FormDockTargetFor(form, nullptr))
        return;
    AMenu->addSeparator();
    QPointer<TDockableBaseForm> tabForm = form;
    QAction *dockBack = AMenu->addAction(Localization::rsDockBack);
    dockBack->setObjectName(QStringLiteral("acDockBack"));
    QObject::connect(dockBack, &QAction::triggered, form, [tabForm] {
        if (!tabForm)
            return;
        // Host and tab are looked up again on the click, since the form may have moved to another
        // window after the menu was built.
        TWindowBaseForm *owner = asWindowBaseForm(tabForm->window());
        TZelmoraRkSmartTabs *strip = owner && owner->IsTearOffWindow() ? owner->DockTabStrip() : nullptr;
        if (strip)
            strip->DockTabBack(strip->IndexOfObject(tabForm));
    });
}
