/*
 * Manages a workspace's designers as tabs beside the object list, which holds tab 0. A docked
 * designer is in FDesigners, the stacked widget and the tab bar at once, and the three are changed
 * together. The close commands only gather handles for FCloseRequest; CloseObjectTab later removes
 * and deletes. Tearing off moves a designer to FTornOff and DockBack reverses it. The active
 * page's status bar is lent to a shared host and must go back before its designer is moved or
 * deleted.
 */
#include "WorkspaceDesignerTabs.h"

#include "Localization.h"

#include "DockTabHost.h"
#include "SettingsStore.h"
#include "ZelmoraOptions.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

using zplatform::SettingsKey;
using zplatform::SettingsRoot;
using zplatform::SettingsStore;

namespace {

// A torn-off designer of a workspace enters the reopen list with the object
// it designs.
const bool DesignedObjectSourceSet = (SetDesignedObjectSource([](TDockableBaseForm *form) -> void * {
                                          // A form that is no designer fails the cast and enters
                                          // the list without an object.
                                          auto *designer = dynamic_cast<IWorkspaceDesigner *>(form);
                                          return designer ? designer->ObjectHandle() : nullptr;
                                      }),
                                      true);

} // namespace

// The names are stored as the "Type" of a recorded tab, so they must match DesignerKindFromName; a
// kind without a name is recorded without a type.
QString DesignerKindName(TChartsObjectKind kind)
{
    switch (kind) {
    case TChartsObjectKind::DataSource:
        return QStringLiteral("datasource");
    case TChartsObjectKind::Chart:
        return QStringLiteral("chart");
    case TChartsObjectKind::Dashboard:
        return QStringLiteral("dashboard");
    default:
        return QString();
    }
}

// The comparison is exact and case-sensitive: "Chart" or an empty name gives Unknown.
TChartsObjectKind DesignerKindFromName(const QString &name)
{
    if (name == QLatin1String("datasource"))
        return TChartsObjectKind::DataSource;
    if (name == QLatin1String("chart"))
        return TChartsObjectKind::Chart;
    if (name == QLatin1String("dashboard"))
        return TChartsObjectKind::Dashboard;
    return TChartsObjectKind::Unknown;
}

QString WorkspaceRegistryKey(const QString &hashedPath)
{
    return QString::fromLatin1(OptionsKeyPath) + QStringLiteral("\\ChartsWorkspace\\") + hashedPath;
}

void WriteOpenedTabsRecord(const QString &workspaceKey, const TOpenedTabsRecord &record)
{
    const QString tabsKey = workspaceKey + QStringLiteral("\\OpenedTabs");
    // The old record goes first: left in place, five earlier tabs would leave subkeys 4 and 5
    // behind three new ones. An empty record ends here, so no key is written for it.
    SettingsStore::deleteKey(SettingsRoot::CurrentUser, tabsKey);
    if (record.Tabs.isEmpty())
        return;
    SettingsKey key;
    if (key.open(SettingsRoot::CurrentUser, tabsKey, true))
        key.writeDWord(QStringLiteral("ActiveTabIndex"), quint32(record.ActiveTabIndex));
    // The subkeys count from 1, as the designer tabs do: the object list at tab 0 is not recorded,
    // and Tabs.at(0) goes to subkey "1".
    for (int n = 1; n <= record.Tabs.size(); ++n) {
        SettingsKey tab;
        if (!tab.open(SettingsRoot::CurrentUser, tabsKey + QLatin1Char('\\') + QString::number(n), true))
            continue;
        tab.writeString(QStringLiteral("Name"), record.Tabs.at(n - 1).first);
        if (!record.Tabs.at(n - 1).second.isEmpty())
            tab.writeString(QStringLiteral("Type"), record.Tabs.at(n - 1).second);
    }
}

bool ReadOpenedTabsRecord(const QString &workspaceKey, TOpenedTabsRecord &record)
{
    record = TOpenedTabsRecord();
    const QString tabsKey = workspaceKey + QStringLiteral("\\OpenedTabs");
    SettingsKey key;
    // The record has been reset by now, so a caller that gets false holds an empty one.
    if (!key.openReadOnly(SettingsRoot::CurrentUser, tabsKey))
        return false;
    record.ActiveTabIndex = int(key.readDWord(QStringLiteral("ActiveTabIndex")).value_or(0));
    QStringList names = key.subKeyNames();
    // By number: "10" comes after "9", not after "1".
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        bool okA = false, okB = false;
        const qlonglong na = a.toLongLong(&okA), nb = b.toLongLong(&okB);
        // Numbered names come before all others, which sort by text: "10", "x", "2" become "2",
        // "10", "x".
        if (okA != okB)
            return okA;
        return okA ? na < nb : a < b;
    });
    for (const QString &name : names) {
        SettingsKey tab;
        if (!tab.openReadOnly(SettingsRoot::CurrentUser, tabsKey + QLatin1Char('\\') + name))
            continue;
        record.Tabs << qMakePair(tab.readString(QStringLiteral("Name")).value_or(QString()),
                                 tab.readString(QStringLiteral("Type")).value_or(QString()));
    }
    return true;
}

// With four tabs and t = 3, everything is enabled but CloseRightTabs, since 3 is the last index.
// With t = -1 everything is disabled. The tests for t > 0 leave out both "no tab" and the object
// list.
TTabMenuState TabMenuStateFor(int t, int tabCount)
{
    TTabMenuState state;
    state.CloseTab = t > 0;
    state.CloseOtherTabs = t != -1;
    state.CloseRightTabs = t != -1 && t != tabCount - 1;
    state.CloseAllTabs = t > 0;
    state.ObjectItems = t > 0;
    return state;
}

TWorkspaceDesignerTabs::TWorkspaceDesignerTabs(QWidget *objectList, QWidget *parent)
    : QWidget(parent), FObjectList(objectList)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FTabBar = new TZelmoraRkSmartTabs(this);
    FTabBar->setObjectName(QStringLiteral("ZelmoraRkSmartTabs"));
    FTabBar->SetShowClose(true);
    layout->addWidget(FTabBar);
    FDockHost = new QStackedWidget(this);
    FDockHost->setObjectName(QStringLiteral("plDockHost"));
    layout->addWidget(FDockHost, 1);
    FStatusHost = new QWidget(this);
    FStatusHost->setObjectName(QStringLiteral("plStatusBar"));
    auto *statusLayout = new QVBoxLayout(FStatusHost);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(0);
    layout->addWidget(FStatusHost);

    FDockHost->addWidget(FObjectList);
    // The object list's tab is pinned: first, never closed, and wider than
    // the strip's other pinned tabs so that its caption can be read.
    FTabBar->AddTab(Localization::rsWorkspace, FObjectList, clNone);
    FTabBar->SetTabPinned(0, true);
    FTabBar->SetPinnedWidth(120);
    FTabBar->SetDockSiteControl(FDockHost);

    // Connected only after the object list's tab is in, so adding that tab does not run tabChanged
    // on a half-built object.
    connect(FTabBar, &QTabBar::currentChanged, this, &TWorkspaceDesignerTabs::tabChanged);
    connect(FTabBar, &QTabBar::tabCloseRequested, this, [this](int index) { CloseForm(index); });
    // A middle click asks the core library, which removes the tab once the
    // object is closed.
    FTabBar->SetOnCloseTab([this](TZelmoraRkSmartTabs *, int index, bool &close) {
        close = false;
        CloseForm(index);
    });
    FTabBar->SetOnCustomPopupMenuItems([this](QMenu *menu, bool &includeTabItems) {
        FPopUpTab = FTabBar->PopupTab();
        // The strip's own tab items stand in while no filler is set.
        includeTabItems = !FCustomPopupMenuItems;
        if (FCustomPopupMenuItems)
            FCustomPopupMenuItems(menu, includeTabItems);
    });
    FTabBar->SetOnTabDraggedOut([this](int index, const QPoint &globalPos) {
        // The tabs keep the books of torn-off designers; the object list
        // and a designer that cannot float stay.
        if (index >= 1)
            TearOffTab(index, globalPos);
        return true;
    });
    // A torn-off designer comes back as a tab: by the "Dock Back" command of
    // its tear-off window's tab or by dropping that tab on this window.
    RegisterFormDockTarget(this, {[this](TDockableBaseForm *form) { return tornOffIndexOf(form) >= 0; },
                                  [this](TDockableBaseForm *form) { DockBack(form); }});
}

TWorkspaceDesignerTabs::~TWorkspaceDesignerTabs()
{
    // The strip is silenced first, so that pages and tabs going away cannot run tabChanged on
    // designers being deleted.
    disconnect(FTabBar, nullptr, this, nullptr);
    // The lent bar goes back to its owner before the designers are deleted, so that it goes with
    // the owner.
    returnStatusBar();
    while (!FTornOff.isEmpty())
        freeTornOff(FTornOff.size() - 1);
    for (IWorkspaceDesigner *designer : FDesigners) {
        disconnect(designer->DesignerWidget(), nullptr, this, nullptr);
        delete designer;
    }
    FDesigners.clear();
}

int TWorkspaceDesignerTabs::TabCount() const { return FTabBar->count(); }
int TWorkspaceDesignerTabs::ActiveTab() const { return FTabBar->currentIndex(); }
// The page, the status bar and the focus follow through currentChanged, which runs tabChanged.
void TWorkspaceDesignerTabs::SetActiveTab(int index) { FTabBar->setCurrentIndex(index); }
QString TWorkspaceDesignerTabs::TabCaption(int index) const { return FTabBar->tabText(index); }
void TWorkspaceDesignerTabs::SetTabCaption(int index, const QString &caption) { FTabBar->setTabText(index, caption); }

// Finds the designer by the tab's object, not by position: FDesigners keeps the order of docking,
// while tabs can move. The object list's tab and an index out of range give nil.
IWorkspaceDesigner *TWorkspaceDesignerTabs::TabDesigner(int index) const
{
    if (index < 1 || index >= FTabBar->TabCount())
        return nullptr;
    QObject *object = FTabBar->TabObject(index);
    for (IWorkspaceDesigner *designer : FDesigners)
        if (object && designer->DesignerWidget() == object)
            return designer;
    return nullptr;
}

// Finds a designer still listed in FDesigners whose widget has no tab at the moment, as in focus
// mode.
IWorkspaceDesigner *TWorkspaceDesignerTabs::designerWithoutTab(void *handle) const
{
    for (IWorkspaceDesigner *designer : FDesigners)
        if (handle && designer->ObjectHandle() == handle && FTabBar->IndexOfObject(designer->DesignerWidget()) < 0)
            return designer;
    return nullptr;
}

void *TWorkspaceDesignerTabs::TabObjectHandle(int index) const
{
    IWorkspaceDesigner *designer = TabDesigner(index);
    return designer ? designer->ObjectHandle() : nullptr;
}

void TWorkspaceDesignerTabs::DockFormAsTab(IWorkspaceDesigner *designer)
{
    if (!designer)
        return;
    QWidget *widget = designer->DesignerWidget();
    // Makes a former window an ordinary child. Changing the flags hides a widget in Qt, hence the
    // show() below.
    widget->setWindowFlags(Qt::Widget);
    // Listed before its tab exists, because tabChanged looks the designer up here as soon as the
    // tab becomes current.
    FDesigners << designer;
    FDockHost->addWidget(widget);
    widget->show();
    auto *dockable = qobject_cast<TDockableBaseForm *>(widget);
    const int index = FTabBar->AddTab(designer->Caption(), widget, dockable ? dockable->GetServerLabelColor() : clNone);
    // A designer retitles itself while it opens ("Preparing - " goes) and
    // when its object is renamed; its tab follows whatever it shows. The
    // tab is looked up again each time, as tabs move and close.
    connect(widget, &QWidget::windowTitleChanged, this, [this, widget](const QString &title) {
        const int at = FTabBar->IndexOfObject(widget);
        if (at >= 0)
            FTabBar->setTabText(at, title);
    });
    // The tab shows the picture the designer carries, its object's.
    FTabBar->setTabIcon(index, OwnWindowIcon(widget));
    connect(widget, &QWidget::windowIconChanged, this, [this, widget] {
        const int at = FTabBar->IndexOfObject(widget);
        if (at >= 0)
            FTabBar->setTabIcon(at, OwnWindowIcon(widget));
    });
    FTabBar->setCurrentIndex(index);
    emit TabsChanged();
}

// Searches from 1, past the object list. A nil handle is refused at once, since it would otherwise
// match that tab of a designer that has no handle.
int TWorkspaceDesignerTabs::IndexOfObjectTab(void *handle) const
{
    if (!handle)
        return -1;
    for (int i = 1; i < TabCount(); ++i)
        if (TabObjectHandle(i) == handle)
            return i;
    return -1;
}

// Carries out a close without asking the designer; the asking is done earlier, in
// HandlesThatMayClose. The object is looked for among the tabs, then among designers shown without
// a tab, then among the torn-off ones, and an unknown handle changes nothing.
void TWorkspaceDesignerTabs::CloseObjectTab(void *handle)
{
    const int index = IndexOfObjectTab(handle);
    if (IWorkspaceDesigner *away = index < 1 ? designerWithoutTab(handle) : nullptr) {
        // A designer shown on its own for the moment (focus mode) goes with
        // its window.
        FDesigners.removeOne(away);
        // Must come before the delete: the bar may sit in the shared host, and its return needs
        // the owner alive.
        reclaimStatusBar(away);
        disconnect(away->DesignerWidget(), nullptr, this, nullptr);
        QWidget *window = away->DesignerWidget()->window();
        delete away;
        if (window && window->isWindow() && window != this->window())
            window->close();
        emit TabsChanged();
        return;
    }
    if (index < 1 || index >= TabCount()) {
        // A designer in a tear-off window goes with the window when it was
        // its last tab.
        for (int at = 0; at < FTornOff.size(); ++at)
            if (handle && FTornOff.at(at).Handle == handle && FTornOff.at(at).Widget) {
                freeTornOff(at);
                emit TabsChanged();
                return;
            }
        return;
    }
    IWorkspaceDesigner *designer = TabDesigner(index);
    // Out of the list before the tab goes, because DeleteTab can run tabChanged, which uses the
    // designer being left only if it is still listed. The designer itself is deleted last, once
    // page, tab and signals no longer refer to it.
    FDesigners.removeOne(designer);
    reclaimStatusBar(designer);
    disconnect(designer->DesignerWidget(), nullptr, this, nullptr);
    FDockHost->removeWidget(designer->DesignerWidget());
    FTabBar->DeleteTab(index);
    delete designer;
    emit TabsChanged();
}

void TWorkspaceDesignerTabs::CloseAllDesignerTabs()
{
    // From the last tab down, so that a removal does not shift the indexes still to come. A tab
    // with a nil handle is passed over here and falls to the loop below.
    for (int i = TabCount() - 1; i >= 1; --i)
        CloseObjectTab(TabObjectHandle(i));
    // Designers without a handle go too, and those in tear-off windows.
    while (!FDesigners.isEmpty()) {
        IWorkspaceDesigner *designer = FDesigners.takeLast();
        reclaimStatusBar(designer);
        disconnect(designer->DesignerWidget(), nullptr, this, nullptr);
        FDockHost->removeWidget(designer->DesignerWidget());
        FTabBar->DeleteTab(FTabBar->IndexOfObject(designer->DesignerWidget()));
        delete designer;
    }
    while (!FTornOff.isEmpty())
        freeTornOff(FTornOff.size() - 1);
}

// Asks the designer of each tab and returns the handles free to close now. If tabs 1, 2 and 3 are
// asked and 2 refuses, the result holds 1 and 3, while 2 can still follow by itself through
// closeLater. Handles are returned because indexes shift as tabs close.
QList<void *> TWorkspaceDesignerTabs::HandlesThatMayClose(const QList<int> &indexes)
{
    QList<void *> handles;
    // closeLater may run long after this call, when the tabs may be gone.
    QPointer<TWorkspaceDesignerTabs> self(this);
    for (int index : indexes) {
        void *handle = TabObjectHandle(index);
        // Skips the object list, an index without a designer and a designer without a handle.
        if (!handle)
            continue;
        IWorkspaceDesigner *designer = TabDesigner(index);
        const auto closeLater = [self, handle] {
            if (self && self->FCloseRequest)
                self->FCloseRequest({handle});
        };
        if (!designer || designer->MayCloseTab(closeLater))
            handles << handle;
    }
    return handles;
}

bool TWorkspaceDesignerTabs::MayAllDesignersClose(const std::function<void()> &closeLater)
{
    // A copy, extended by the torn-off designers, so that the list walked stays the same even if a
    // designer's question changes the members.
    QList<IWorkspaceDesigner *> designers = FDesigners;
    for (const TTornOff &tornOff : FTornOff)
        if (tornOff.Widget && tornOff.Designer && !designers.contains(tornOff.Designer))
            designers << tornOff.Designer;
    for (IWorkspaceDesigner *designer : designers)
        if (!designer->MayCloseTab(closeLater))
            return false;
    return true;
}

void TWorkspaceDesignerTabs::CloseForm(int index)
{
    const QList<void *> handles = HandlesThatMayClose({index});
    if (!handles.isEmpty() && FCloseRequest)
        FCloseRequest(handles);
}

void TWorkspaceDesignerTabs::CloseOtherTabs(int popupTab)
{
    if (popupTab < 1 || popupTab >= TabCount())
        return;
    // With four tabs and popupTab 2 this gathers 1 and 3, and both go out in one request.
    QList<int> indexes;
    for (int i = 1; i < TabCount(); ++i)
        if (i != popupTab)
            indexes << i;
    const QList<void *> handles = HandlesThatMayClose(indexes);
    if (!handles.isEmpty() && FCloseRequest)
        FCloseRequest(handles);
}

void TWorkspaceDesignerTabs::CloseRightTabs(int popupTab)
{
    QList<int> indexes;
    // With five tabs and popupTab 2 this gathers 4, then 3. The second condition keeps the object
    // list out.
    for (int i = TabCount() - 1; i > popupTab && i >= 1; --i)
        indexes << i;
    const QList<void *> handles = HandlesThatMayClose(indexes);
    if (!handles.isEmpty() && FCloseRequest)
        FCloseRequest(handles);
}

// Everything to the right of the object list is every designer tab.
void TWorkspaceDesignerTabs::CloseAllTabs() { CloseRightTabs(0); }

TOpenedTabsRecord TWorkspaceDesignerTabs::OpenedTabs() const
{
    TOpenedTabsRecord record;
    // Counts the object list as 0, so an active index of 2 means Tabs.at(1). Torn-off designers
    // have no tab and are not recorded.
    record.ActiveTabIndex = ActiveTab();
    for (int i = 1; i < TabCount(); ++i)
        record.Tabs << qMakePair(TabCaption(i), DesignerKindName(TabDesigner(i)->DesignerKind()));
    return record;
}

void TWorkspaceDesignerTabs::SaveOpenedTabs(const QString &workspaceKey) const
{
    WriteOpenedTabsRecord(workspaceKey, OpenedTabs());
}

void TWorkspaceDesignerTabs::tabChanged(int index)
{
    // The tab left is known by its designer: the indexes shift when a tab
    // goes.
    IWorkspaceDesigner *leaving = FPreviousDesigner;
    IWorkspaceDesigner *enteringDesigner = TabDesigner(index);
    FPreviousDesigner = enteringDesigner;
    const bool changed = leaving != enteringDesigner;
    // Read before the page is switched, since hiding the old page moves the focus away from it.
    QWidget *focused = QApplication::focusWidget();
    // The designer left may already be deleted. The list is searched by address only, so the
    // pointer is not followed unless the designer is still there.
    if (leaving && FDesigners.contains(leaving) && changed) {
        QWidget *widget = leaving->DesignerWidget();
        // Focus inside the page left is remembered, and no focus at all clears the memory; focus
        // elsewhere, such as in another window, keeps what was remembered before.
        if (focused && widget->isAncestorOf(focused))
            leaving->FLastActiveControl = focused;
        else if (!focused)
            leaving->FLastActiveControl = nullptr;
    }
    if (index == 0)
        FDockHost->setCurrentWidget(FObjectList);
    else if (IWorkspaceDesigner *entering = TabDesigner(index);
             entering && FDockHost->indexOf(entering->DesignerWidget()) >= 0)
        FDockHost->setCurrentWidget(entering->DesignerWidget());
    // After the page switch, so that the bar lent belongs to the page now shown.
    UpdateStatusBar();
    if (IWorkspaceDesigner *entering = TabDesigner(index)) {
        QWidget *last = entering->FLastActiveControl;
        // Focus is restored only on a real change of designer. When a tab's index merely shifts,
        // the user's focus stays where it is.
        if (changed && last && last != focused && last->isEnabled() &&
            entering->DesignerWidget()->isAncestorOf(last))
            last->setFocus();
    }
    emit ActiveTabChanged(index);
}

void TWorkspaceDesignerTabs::BuildTabPopupMenu(QMenu *menu, const QPoint &pos)
{
    FTabBar->BuildPopupMenu(menu, pos);
}

void TWorkspaceDesignerTabs::SetObjectListStatusBar(QWidget *statusBar)
{
    if (FObjectListStatusBar == statusBar)
        return;
    // The old bar, if on show, goes back to its owner before the member forgets it.
    if (FShownBar.Bar && FShownBar.Bar == FObjectListStatusBar)
        returnStatusBar();
    FObjectListStatusBar = statusBar;
    UpdateStatusBar();
}

// A designer's own status bar comes before that of its form; a tab with neither gives nil, and the
// shared host then stays empty.
QWidget *TWorkspaceDesignerTabs::statusBarOfTab(int index) const
{
    if (index == 0)
        return FObjectListStatusBar;
    IWorkspaceDesigner *designer = TabDesigner(index);
    if (!designer)
        return nullptr;
    if (QWidget *bar = designer->DesignerStatusBar())
        return bar;
    auto *form = qobject_cast<TDockableBaseForm *>(designer->DesignerWidget());
    return form ? form->StatusBar() : nullptr;
}

void TWorkspaceDesignerTabs::UpdateStatusBar()
{
    QWidget *bar = statusBarOfTab(ActiveTab());
    // Already lent: taking it again would record the shared host as its owner, and the way back
    // would be lost.
    if (bar && bar == FShownBar.Bar) {
        bar->show();
        return;
    }
    // Painting is held while one bar replaces another, so that the empty host does not flicker
    // through.
    FStatusHost->setUpdatesEnabled(false);
    returnStatusBar();
    if (bar) {
        FShownBar.Bar = bar;
        // The owner and the place in its layout are noted before the bar is reparented;
        // returnStatusBar needs both. The place is -1 when the owner has no box layout.
        FShownBar.Owner = bar->parentWidget();
        auto *ownerLayout = FShownBar.Owner ? qobject_cast<QBoxLayout *>(FShownBar.Owner->layout()) : nullptr;
        FShownBar.LayoutIndex = ownerLayout ? ownerLayout->indexOf(bar) : -1;
        bar->setParent(FStatusHost);
        FStatusHost->layout()->addWidget(bar);
        bar->show();
    }
    FStatusHost->setUpdatesEnabled(true);
    FStatusHost->update();
}

void TWorkspaceDesignerTabs::returnStatusBar()
{
    TLentBar lent = FShownBar;
    // Cleared before the early returns, so afterwards no bar counts as lent, whichever way the
    // function ends.
    FShownBar = TLentBar();
    if (!lent.Bar)
        return;
    FStatusHost->layout()->removeWidget(lent.Bar);
    // With no owner to go back to, the bar stays in the shared host as a hidden child.
    if (!lent.Owner) {
        lent.Bar->hide();
        return;
    }
    lent.Bar->setParent(lent.Owner);
    // The noted place is capped by the layout's present count: a bar from place 3 goes to 2 if
    // only two items are left, and -1 puts it at the end.
    if (auto *ownerLayout = qobject_cast<QBoxLayout *>(lent.Owner->layout()))
        ownerLayout->insertWidget(lent.LayoutIndex < 0 ? ownerLayout->count()
                                                       : qMin(lent.LayoutIndex, ownerLayout->count()),
                                  lent.Bar);
    lent.Bar->show();
}

// Takes the shown bar back only if it came from this designer's widget or from something inside
// it; another designer's bar stays where it is.
void TWorkspaceDesignerTabs::reclaimStatusBar(IWorkspaceDesigner *designer)
{
    QWidget *widget = designer ? designer->DesignerWidget() : nullptr;
    if (widget && FShownBar.Bar && (FShownBar.Owner == widget || widget->isAncestorOf(FShownBar.Owner)))
        returnStatusBar();
}

bool TWorkspaceDesignerTabs::TearOffTab(int index, const QPoint &globalPos)
{
    IWorkspaceDesigner *designer = TabDesigner(index);
    auto *form = designer ? qobject_cast<TDockableBaseForm *>(designer->DesignerWidget()) : nullptr;
    // Only a dockable form can go into a tear-off window; any other designer keeps its tab.
    if (!form)
        return false;
    // Taken while the page is still docked, so the new window opens with the size the page area
    // has now.
    const QSize size = FDockHost->size();
    reclaimStatusBar(designer);
    FDesigners.removeOne(designer);
    // Ends the title and icon updates, which are meant for a tab; DockFormAsTab connects them
    // again when the designer returns.
    disconnect(form, nullptr, this, nullptr);
    FDockHost->removeWidget(form);
    FTabBar->DeleteTab(index);

    TDockTabHostForm *tearOff = CreateTearOffWindow();
    tearOff->setGeometry(QRect(globalPos, size));
    tearOff->DockForm(form);
    tearOff->show();

    TTornOff entry;
    entry.Designer = designer;
    entry.Widget = form;
    entry.Handle = designer->ObjectHandle();
    FTornOff << entry;
    // Closing the tear-off window frees the designer: the core library is
    // asked to close the object's design, as a closed tab would.
    void *handle = entry.Handle;
    // By the time destroyed is emitted the designer can no longer be asked, so its pointer is only
    // compared and the handle was copied beforehand. The entry is removed first, so that the close
    // request finds no torn-off designer for it.
    connect(form, &QObject::destroyed, this, [this, designer, handle] {
        for (int at = 0; at < FTornOff.size(); ++at)
            if (FTornOff.at(at).Designer == designer) {
                FTornOff.removeAt(at);
                break;
            }
        if (handle && FCloseRequest)
            FCloseRequest({handle});
        emit TabsChanged();
    });
    emit TabsChanged();
    return true;
}

// A nil form gives -1 through the loop's condition and so does not match an entry whose widget is
// gone.
int TWorkspaceDesignerTabs::tornOffIndexOf(const QWidget *form) const
{
    for (int at = 0; form && at < FTornOff.size(); ++at)
        if (FTornOff.at(at).Widget == form)
            return at;
    return -1;
}

bool TWorkspaceDesignerTabs::DockBack(QWidget *form)
{
    const int at = tornOffIndexOf(form);
    if (at < 0)
        return false;
    const TTornOff entry = FTornOff.takeAt(at);
    // The designer leaves its tear-off window alive: that window's close
    // must no longer ask for the design to close.
    disconnect(form, &QObject::destroyed, this, nullptr);
    if (auto *dockable = qobject_cast<TDockableBaseForm *>(form))
        dockable->ShowMainMenuBar(false);
    // Puts the designer back into FDesigners, the page stack and the tab bar, and makes its tab
    // the active one.
    DockFormAsTab(entry.Designer);
    return true;
}

bool TWorkspaceDesignerTabs::CloseTornOffWindows()
{
    // The windows are gathered first, each one once: a window can hold several designers, and
    // closing it removes entries from FTornOff through their destroyed signals.
    QList<QPointer<QWidget>> windows;
    for (const TTornOff &entry : FTornOff)
        if (entry.Widget && entry.Widget->window() != entry.Widget && !windows.contains(entry.Widget->window()))
            windows << entry.Widget->window();
    // Stops at the first window that refuses to close; those closed before it stay closed. The
    // pointer is tested because closing one window may have freed another.
    for (const QPointer<QWidget> &window : windows)
        if (window && !window->close())
            return false;
    return true;
}

void TWorkspaceDesignerTabs::freeTornOff(int at)
{
    // Out of the list before the delete; an entry whose widget is already gone is merely dropped.
    const TTornOff entry = FTornOff.takeAt(at);
    if (!entry.Widget)
        return;
    // Cuts the destroyed connection, so that deleting the designer here does not send another
    // close request for its object.
    disconnect(entry.Widget, nullptr, this, nullptr);
    delete entry.Designer;
}

// Covers both ways of being away from the tabs: in a tear-off window, or shown on its own without
// a tab. A docked designer gives nil.
IWorkspaceDesigner *TWorkspaceDesignerTabs::TornOffDesigner(void *handle) const
{
    if (!handle)
        return nullptr;
    for (const TTornOff &entry : FTornOff)
        if (entry.Handle == handle && entry.Widget)
            return entry.Designer;
    return designerWithoutTab(handle);
}

// When several torn-off designers share the window, the one torn off earliest is returned.
IWorkspaceDesigner *TWorkspaceDesignerTabs::TornOffDesignerOfWindow(const QWidget *window) const
{
    if (!window)
        return nullptr;
    for (const TTornOff &entry : FTornOff)
        if (entry.Widget && entry.Widget->window() == window)
            return entry.Designer;
    return nullptr;
}

int TWorkspaceDesignerTabs::TornOffCount() const
{
    int count = 0;
    for (const TTornOff &entry : FTornOff)
        count += entry.Widget ? 1 : 0;
    return count;
}

// False for a designer docked as a tab or an unknown object, so the caller can tell that nothing
// was raised.
bool TWorkspaceDesignerTabs::BringTornOffDesignerToFront(void *handle)
{
    IWorkspaceDesigner *designer = TornOffDesigner(handle);
    if (!designer)
        return false;
    TWindowBaseForm::BringWindowToFront(designer->DesignerWidget(), false);
    return true;
}
