/*
 * Runs a window whose tab strip sits over a stacked panel, and keeps two application-wide hooks:
 * the windows that take torn-off forms back, and the function that names the object a form
 * designs. The strip holds the forms as tab objects and the stack holds the same forms as pages,
 * so a tab change reaches ShowTab, which brings the matching page forward. Closing by menu,
 * shortcut or window runs through CloseDockTabs, and an emptied tear-off window goes too. TabEntry
 * turns a tab into the object and form type used for both favourites and the reopen list.
 */
#include "DockTabHost.h"

#include "CCZelmora.h"
#include "DataDockableBaseForm.h"
#include "DesignDockableBaseForm.h"
#include "DockTabClosing.h"
#include "Localization.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_LibKor.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QMouseEvent>
#include <QShortcut>
#include <QStackedLayout>
#include <QVariant>
#include <QVBoxLayout>

namespace {

// Window turns null by itself when the widget dies, so a stale entry can be recognised and passed
// over.
struct TRegisteredTarget {
    QPointer<QWidget> Window;
    TFormDockTarget Target;
};

QList<TRegisteredTarget> &dockTargets()
{
    // Built on first use, so a registration works whatever the order in which static objects are
    // initialised.
    static QList<TRegisteredTarget> targets;
    return targets;
}

} // namespace

void RegisterFormDockTarget(QWidget *AWindow, TFormDockTarget ATarget)
{
    if (!AWindow)
        return;
    // Registering a window again replaces its entry and moves it to the end, so a window has at
    // most one target. The order matters to a search without a position, which takes the first
    // match.
    UnregisterFormDockTarget(AWindow);
    dockTargets().append({AWindow, std::move(ATarget)});
    // QPointers to the window are already cleared when destroyed is emitted, so the entry goes
    // through the null test; the captured address is only compared, never dereferenced.
    QObject::connect(AWindow, &QObject::destroyed, [AWindow] { UnregisterFormDockTarget(AWindow); });
}

void UnregisterFormDockTarget(QWidget *AWindow)
{
    QList<TRegisteredTarget> &targets = dockTargets();
    // Runs backwards so that removeAt does not shift an entry that is still to be checked.
    for (int i = targets.size() - 1; i >= 0; --i)
        if (!targets.at(i).Window || targets.at(i).Window == AWindow)
            targets.removeAt(i);
}

// The result points into the registry's own list, so use it at once: registering or unregistering
// a window can invalidate it.
const TFormDockTarget *FormDockTargetFor(TDockableBaseForm *AForm, const QPoint *AGlobalPos)
{
    if (!AForm)
        return nullptr;
    QWidget *under = nullptr;
    if (AGlobalPos) {
        under = QApplication::widgetAt(*AGlobalPos);
        // A position over none of the application's widgets gives no target, rather than falling
        // back to the search without a position.
        if (!under)
            return nullptr;
        under = under->window();
    }
    for (const TRegisteredTarget &registered : dockTargets()) {
        if (!registered.Window || (under && registered.Window->window() != under))
            continue;
        if (registered.Target.CanTake && registered.Target.CanTake(AForm))
            return &registered.Target;
    }
    return nullptr;
}

namespace {

TDesignedObjectSource &designedObjectSource()
{
    static TDesignedObjectSource source;
    return source;
}

} // namespace

void SetDesignedObjectSource(TDesignedObjectSource ASource) { designedObjectSource() = std::move(ASource); }

TDockTabHostForm::TDockTabHostForm(QWidget *AOwner, TWindowKind AKind) : TDockableBaseForm(AOwner, AKind)
{
    // A tear-off window stands in the task bar on its own, so that it can
    // outlive the main window as the last window of the application.
    if (IsTearOffWindow())
        SetTaskBarButtonNoRecreateWnd(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FStrip = new TZelmoraRkSmartTabs(this);
    FPanelDockHost = new QWidget(this);
    FStack = new QStackedLayout(FPanelDockHost);
    FStack->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FStrip);
    layout->addWidget(FPanelDockHost, 1);
    FStrip->SetDockSiteControl(FPanelDockHost);
    if (IsTearOffWindow())
        TZelmoraRkSmartTabs::RegisterDropTarget(FStrip);
    connect(FStrip, &QTabBar::currentChanged, this, &TDockTabHostForm::ShowTab);
    // The tab commands, "Dock Back" for a form that a window takes back,
    // then the tabs.
    FStrip->SetOnCustomPopupMenuItems([this](QMenu *menu, bool &includeTabs) {
        includeTabs = true;
        const int popup = FStrip->PopupTab();
        auto *form = qobject_cast<TDockableBaseForm *>(FStrip->TabObject(popup));
        if (IsTearOffWindow()) {
            const bool valid = popup >= 0 && popup < FStrip->TabCount();
            // The actions keep the tab's object instead of its index, because tabs can move or
            // vanish before an action runs. A form that is gone gives index -1, which the handlers
            // treat as nothing to do.
            QPointer<QObject> tabForm = form;
            QAction *close = menu->addAction(Localization::rsTabClose, this, [this, tabForm] {
                const int at = tabForm ? FStrip->IndexOfObject(tabForm) : -1;
                CloseTabsFrom(at, at, -1);
            });
            close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
            close->setEnabled(valid);
            menu->addAction(Localization::rsCloseOtherTabs, this, [this, tabForm] {
                const int at = tabForm ? FStrip->IndexOfObject(tabForm) : -1;
                if (at >= 0)
                    CloseTabsFrom(0, FStrip->TabCount() - 1, at);
            })->setEnabled(valid);
            menu->addAction(Localization::rsCloseRightTabs, this, [this, tabForm] {
                const int at = tabForm ? FStrip->IndexOfObject(tabForm) : -1;
                if (at >= 0)
                    CloseTabsFrom(at + 1, FStrip->TabCount() - 1, -1);
            })->setEnabled(valid && popup < FStrip->TabCount() - 1);
            // "Close All" closes the window, which closes every tab.
            QAction *closeAll = menu->addAction(Localization::rsCloseAllTabs, this, [this] { this->close(); });
            closeAll->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
            closeAll->setEnabled(valid);
            menu->addSeparator();
            menu->addAction(Localization::rsMoveTabToNewWindow, this, [this, tabForm] {
                auto *moved = qobject_cast<TDockableBaseForm *>(tabForm.data());
                const int at = moved ? FStrip->IndexOfObject(moved) : -1;
                if (at < 0)
                    return;
                // The tab leaves this strip before the form floats, since WMFloatForm adds the
                // form to the new window's strip and counts the tabs left here to decide whether
                // this strip still shows.
                FStrip->DeleteTab(at);
                moved->WMFloatForm(this, nullptr);
                if (FStrip->TabCount() == 0)
                    DeleteTabAndCheckClose(nullptr, true);
            })->setEnabled(valid && form);
            menu->addSeparator();
            // Offered only for a tab whose window shows a saved object: a
            // favourite of nothing would be an item that opens nothing.
            QAction *favorite = menu->addAction(Localization::rsAddToFavorites, this, [this, tabForm] {
                const int at = tabForm ? FStrip->IndexOfObject(tabForm) : -1;
                AddTabToFavorites(at);
            });
            favorite->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_1));
            favorite->setEnabled(valid && TabEntry(popup).Object);
        }
        // For a tab without a dockable form the cast gives null, and so does the lookup, so "Dock
        // Back" is not offered.
        if (!FormDockTargetFor(form, nullptr))
            return;
        QPointer<QObject> tabForm = form;
        menu->addAction(Localization::rsDockBack, this, [this, tabForm] {
            const int at = FStrip->IndexOfObject(tabForm);
            if (at >= 0)
                FStrip->DockTabBack(at);
        });
    });
    if (IsTearOffWindow()) {
        // Ctrl+W and Ctrl+F4 close the active tab, Ctrl+Shift+W all of them.
        for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)})
            connect(new QShortcut(keys, this), &QShortcut::activated, this, [this] {
                const int active = FStrip->ActiveTab();
                CloseTabsFrom(active, active, -1);
            });
        connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), this), &QShortcut::activated, this,
                [this] { this->close(); });
        connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_1), this), &QShortcut::activated, this,
                [this] { AddTabToFavorites(FStrip->ActiveTab()); });
    }
    resize(ScaleValue(800), ScaleValue(480));
}

void TDockTabHostForm::CloseTabsFrom(int AFirst, int ALast, int AKeep)
{
    // A range that does not fit is dropped whole, not clamped. "Close Tabs to the Right" on the
    // last of three tabs would ask for 3 to 2 and so does nothing; an index of -1 for a lost tab
    // ends here as well.
    if (AFirst < 0 || ALast < AFirst || ALast >= FStrip->TabCount())
        return;
    CloseDockTabs(FStrip, AFirst, ALast, AKeep);
    // An emptied window goes; otherwise its strip shows from two tabs on.
    if (FStrip->TabCount() == 0)
        DeleteTabAndCheckClose(nullptr, true);
    else
        SetSmartTabsVisible(FStrip->TabCount() > 1);
}

void TDockTabHostForm::ShowTab(int AIndex)
{
    auto *form = qobject_cast<QWidget *>(FStrip->TabObject(AIndex));
    // A tab can be active before its form has joined the stack, as in DockForm; the page is then
    // left alone until a later call finds the form there.
    if (form && FStack->indexOf(form) >= 0)
        FStack->setCurrentWidget(form);
    if (!IsTearOffWindow())
        return;
    // Each tab shows the picture of its window; the tear-off window is named
    // after the window it shows and carries its picture, in its title bar
    // and in the task bar.
    for (int i = 0; i < FStrip->TabCount(); ++i)
        FStrip->setTabIcon(i, OwnWindowIcon(FStrip->TabObject(i)));
    if (form) {
        setWindowTitle(form->windowTitle());
        setWindowIcon(OwnWindowIcon(form));
    }
}

void TDockTabHostForm::AddTabToFavorites(int AIndex)
{
    // An index out of range or a window without a saved object yields an empty entry, so nothing
    // is added.
    const TTabEntry entry = TabEntry(AIndex);
    if (entry.Object && CoreFacade)
        CoreFacade->addFavorite(-1, QString(), entry.Object, entry.FormType, 1);
}

TDockTabHostForm::TTabEntry TDockTabHostForm::TabEntry(int AIndex) const
{
    if (AIndex < 0 || AIndex >= FStrip->TabCount())
        return {};
    QObject *form = FStrip->TabObject(AIndex);
    if (auto *design = qobject_cast<TDesignDockableBaseForm *>(form)) {
        // A design that was never saved has nothing to reopen.
        if (design->IsNewDesignForm())
            return {};
        return {design->GetDirtyObjectHandle(), qint32(ObtainFormTypeOfForm(form))};
    }
    if (auto *data = qobject_cast<TDataDockableBaseForm *>(form))
        return {data->GetContextObjectHandle(), qint32(ObtainFormTypeOfForm(form))};
    // Tried last, because the design and data forms above are dockable forms too and have to be
    // caught by their own cases first.
    if (auto *dockable = qobject_cast<TDockableBaseForm *>(form); dockable && designedObjectSource())
        // A designer of a workspace: the core library keeps it as the
        // workspace's file and the object's id in it, and drops it when the
        // workspace was never saved.
        return {designedObjectSource()(dockable), qint32(libkorInterface::FormTypeDesignForm)};
    return {};
}

void TDockTabHostForm::DockForm(TDockableBaseForm *AForm)
{
    // The tab is added before the form docks, because WMDockForm looks at the strip to decide
    // whether the form becomes the visible page. ShowTab is called directly as well, since
    // currentChanged stays silent when the index does not change.
    const int index = FStrip->AddTab(AForm->windowTitle(), AForm, AForm->GetServerLabelColor());
    AForm->WMDockForm(FPanelDockHost, false);
    FStrip->SetActiveTab(index);
    ShowTab(index);
}

bool TDockTabHostForm::DeleteTabAndCheckClose(QWidget *AForm, bool ANotClosing)
{
    // When the window stays open, the tab that is active after the removal may be another one, so
    // page, title and icon are brought up to date.
    const bool closed = TDockableBaseForm::DeleteTabAndCheckClose(AForm, ANotClosing);
    if (!closed)
        ShowTab(FStrip->ActiveTab());
    return closed;
}

void TDockTabHostForm::SetSmartTabsVisible(bool AVisible)
{
    FStrip->setVisible(AVisible);
}

bool TDockTabHostForm::IsLastWindowOfShutDown() const
{
    constexpr qint32 ContinueWhereLeftOff = 1;
    return IsTearOffWindow() && ZelmoraOptions.StartupOption == ContinueWhereLeftOff && TaskBarButton() &&
           CloseMainFormWithLastTaskBarForm() && TaskBarButtonForms().size() == 2;
}

bool TDockTabHostForm::AddTabsToReopenList()
{
    if (FStrip->TabCount() == 0)
        return false;
    // Tabs without an object are passed over, yet the result is still true: it reports that there
    // were tabs, not that an entry was added.
    for (int i = 0; i < FStrip->TabCount(); ++i)
        if (const TTabEntry entry = TabEntry(i); entry.Object && CoreFacade)
            CoreFacade->addContinue(QString(), entry.Object, entry.FormType, 1);
    return true;
}

void TDockTabHostForm::FormClose(TCloseAction &Action)
{
    if (!IsTearOffWindow()) {
        TDockableBaseForm::FormClose(Action);
        return;
    }
    // The entries are collected before the tabs close, because afterwards the strip no longer has
    // the forms to ask. They are saved or discarded below, once it is known whether a form
    // refused.
    const bool keepsReopenList = IsLastWindowOfShutDown() && AddTabsToReopenList();
    if (FStrip->TabCount() > 0)
        CloseDockTabs(FStrip, 0, FStrip->TabCount() - 1);
    // The remaining tabs decide the outcome: with three tabs and a refusal by the middle one, the
    // last is gone, two remain, and the window stays open with its strip showing.
    const bool closes = FStrip->TabCount() == 0;
    if (closes) {
        Action = caFree;
    } else {
        Action = caNone;
        SetSmartTabsVisible(FStrip->TabCount() > 1);
        ShowTab(FStrip->ActiveTab());
    }
    if (keepsReopenList && CoreFacade) {
        // A partial list would reopen only some of the windows the user left.
        if (closes)
            CoreFacade->saveContinues();
        else
            CoreFacade->removeAllContinues();
    }
}
