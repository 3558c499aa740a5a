// The workspace window's object list, designer tabs, actions and menus,
// and how the list fills when a workspace has opened.
#include "ChartsWorkspaceDesignForm.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMChartsWorkspace.h"
#include "CMContext.h"
#include "CMObject.h"
#include "CONotificationCenter.h"
#include "ChartsParameterTree.h"
#include "ChartsSmoothScroll.h"
#include "FeatureTourHost.h"
#include "HintPopoverManager.h"
#include "ImageCollections.h"
#include "KorInterface.h"
#include "LibkorBaseForm.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "PasswordPrompt.h"
#include "ProductInfo.h"
#include "SettingsStore.h"
#include "WindowList.h"
#include "WindowPlacement.h"
#include "WorkspaceActions.h"
#include "WorkspaceCloudHeader.h"
#include "WorkspaceDesignerFactory.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceDialogCommands.h"
#include "WorkspaceInfoPane.h"
#include "WorkspaceNotifications.h"
#include "WorkspaceObjectList.h"
#include "WorkspaceObjectOperations.h"
#include "WorkspaceObjectSource.h"
#include "WorkspaceRecents.h"
#include "WorkspaceTabRename.h"
#include "WorkspaceWindowCommands.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_ConnectionTree.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libtarn.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMutex>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <optional>

using namespace libkorInterface;

// The steps build on each other: the tabs take the list frame, the operations take the list frame
// and the tabs, and the commands are connected to actions that must already exist. Later signals
// then flow one way: the list, the tabs and the menu bar report a change, RebuildMenuState gathers
// the state anew and FWorkspaceActions applies it. A step moved ahead of the one that makes its
// members would use pointers not yet set.
void TChartsWorkspaceDesignForm::SetupObjectsSection()
{
    SetupDesignerTabs();
    SetupActionsAndToolBar();
    TWorkspaceObjectOperations *ops = SetupObjectOperations();
    ConnectObjectCommands(ops);
    FDesignerTabs->SetObjectListStatusBar(FObjectListFrame->StatusBar());
    ConnectWorkspaceDialogCommands(this); // new data source, chart and dashboard dialogs
    ConnectWorkspaceRecentCommands(this);
    setupInfoPane();
    setupAIAssistant();
    ConnectWorkspaceWindowCommands(this); // open, sample, update check; the commands not built yet
    connectViewAndWindowMenus();
    // Sign-in, the save location and the recent list can change without a signal connected in this
    // section, so the state is read again as the pointer moves along the menu bar.
    connect(menuBar(), &QMenuBar::hovered, this, &TChartsWorkspaceDesignForm::RebuildMenuState);
    connect(FWorkspaceActions->RecentMenu(), &QMenu::aboutToShow, this, &TChartsWorkspaceDesignForm::RebuildMenuState);
}

// The object list and the tabs of the designers opened from it.
void TChartsWorkspaceDesignForm::SetupDesignerTabs()
{
    // The frame comes first because the tabs take it in their constructor. In this section
    // designers are looked for at tab indexes from 1 up; index 0 is not treated as one.
    FObjectListFrame = new TWorkspaceObjectListFrame;
    // Both views of the list glide on the wheel; the scrollers go with them.
    new TChartsVTreeSmoothScroll(FObjectListFrame->ListView());
    new TChartsVTreeSmoothScroll(FObjectListFrame->GridView());
    FDesignerTabs = new TWorkspaceDesignerTabs(FObjectListFrame, FMainView);
    FMainView->layout()->addWidget(FDesignerTabs);
    FDesignerTabs->SetCloseRequest([this](const QList<void *> &handles) {
        // The handle is read here, on the calling thread, and captured by value together with the
        // list of handles. The routine on the other thread therefore touches no member of the
        // window, which may have moved on to another workspace or be gone by then.
        void *formService = FCSFormHandle;
        if (!formService || !ThreadCenter)
            return;
        ThreadCenter->StartThread([formService, handles] {
            if (TCCZelmora *core = CoreFacade)
                for (void *handle : handles)
                    core->chartsWorkspaceFormCloseObjectDesign(formService, handle);
        });
    });
}

// The menu bar with the cloud header in its corner, and the tool bar that shows
// the active designer's commands.
void TChartsWorkspaceDesignForm::SetupActionsAndToolBar()
{
    FWorkspaceActions = new TWorkspaceActions(this);
    FWorkspaceActions->BuildMenuBar(menuBar());
    FCloudHeader = new TWorkspaceCloudHeader(menuBar());
    menuBar()->setCornerWidget(FCloudHeader, Qt::TopRightCorner);
    connect(FCloudHeader, &TWorkspaceCloudHeader::Clicked, this, &TChartsWorkspaceDesignForm::ShowCloudManager);
    FActionToolBar = addToolBar(QStringLiteral("ActionToolBar1"));
    // QMainWindow's saveState and restoreState know a tool bar by its object name; the text given
    // to addToolBar sets just the title.
    FActionToolBar->setObjectName(QStringLiteral("ActionToolBar1"));
    // The workspace commands carry their pictures; with the captions option
    // off (read at start-up) the tool bar shows only those, and the captions
    // as hints.
    const struct {
        const char *action;
        int image;
    } pictures[] = {{"acSave", 704},        {"acNewDataSource", 653}, {"acNewChart", 651},
                    {"acNewDashboard", 652}, {"acNewParameter", 655},  {"acSwitchTheme", 739}};
    // The looked-up action is used without a null check, so a name added to the table must be one
    // that TWorkspaceActions has already made.
    for (const auto &picture : pictures)
        FWorkspaceActions->Action(QString::fromLatin1(picture.action))
            ->setIcon(CollectionIcon(ImageCollection16x16(), picture.image));
    FActionToolBar->setToolButtonStyle(ZelmoraOptions.ShowToolbarCaption ? Qt::ToolButtonTextBesideIcon
                                                                         : Qt::ToolButtonIconOnly);
    // No designer is in front yet, so the bar starts with an empty list, the same one it gets when
    // a tab without a designer becomes active.
    FWorkspaceActions->UpdateActionToolBar(FActionToolBar, {});
    // The commands that act on tabs follow them.
    FWorkspaceActions->MenuState = [this] { return CurrentMenuState(); };
    connect(FDesignerTabs, &TWorkspaceDesignerTabs::TabsChanged, this, [this] { RebuildMenuState(); });
    connect(FDesignerTabs, &TWorkspaceDesignerTabs::ActiveTabChanged, this, [this](int index) {
        RebuildMenuState();
        // Null for a tab that holds no designer; the tool bar then loses the designer commands and
        // the tour branch below may bring the window's tour back.
        IWorkspaceDesigner *designer = FDesignerTabs->TabDesigner(index);
        FWorkspaceActions->UpdateActionToolBar(FActionToolBar,
                                               designer ? designer->ObtainToolBarActions() : QList<QAction *>());
        // A designer's tour hints go and come with its tab; the window's own
        // tour waits while a designer is in front.
        THintPopoverManager &hints = WorkspaceHintPopoverManager();
        // Hints of the designers now behind are hidden before those of the front one are shown, so
        // that two designers never show theirs together.
        for (int tab = 1; tab < FDesignerTabs->TabCount(); ++tab)
            if (IWorkspaceDesigner *other = FDesignerTabs->TabDesigner(tab); other && other != designer)
                hints.HideHintsInOwnerForm(other->DesignerWidget());
        if (designer) {
            hints.ShowHintsInOwnerForm(designer->DesignerWidget());
            // The flag is set just when a visible tour was hidden. With the tour showing, opening
            // a chart hides it and sets the flag; going on to a second chart finds no visible tour
            // and leaves the flag set; going back to the list shows the tour again. A tour that
            // was not showing at the first step is not brought up at the last.
            if (FFeatureTourHost->Tour() && FFeatureTourHost->Tour()->isVisible()) {
                FFeatureTourHost->Hide();
                FTourHeldBack = true;
            }
        } else if (FTourHeldBack) {
            FTourHeldBack = false;
            // The tour is pointed at its target again before it pops up, since it was hidden while
            // another tab was in front.
            PointTourAtNewParameter();
            FFeatureTourHost->Popup(false);
        }
    });
}

// The operations on the listed objects, and what the list asks of them.
TWorkspaceObjectOperations *TChartsWorkspaceDesignForm::SetupObjectOperations()
{
    FObjectOperations = new TWorkspaceObjectOperations(FObjectListFrame, FDesignerTabs, this);
    TWorkspaceObjectOperations *ops = FObjectOperations;
    // The destroyed signal comes from QObject's destructor, after the form's own destructor has
    // run, so the pointer stays good for the handlers during that time. The destructor of the
    // operations must not reach back into the form's members.
    connect(this, &QObject::destroyed, [ops] { delete ops; });
    // The member is read at each call, so the operations follow the workspace that is open now and
    // get null while there is none.
    ops->FormService = [this] { return FCSFormHandle; };
    ops->FocusSearch = [this] { FObjectListFrame->OpenSearchBox(); };
    ops->PrepareDesigner = [this](TChartsObjectKind kind, void *handle) -> IWorkspaceDesigner * {
        // The factory is a replaceable routine; while none is set the answer is a null designer.
        const TWorkspaceDesignerFactory &factory = WorkspaceDesignerFactory();
        return factory ? factory(this, kind, handle) : nullptr;
    };
    connect(FObjectListFrame, &TWorkspaceObjectListFrame::OpenRequested, this, [ops] { ops->OpenSelectedObject(); });
    connect(FObjectListFrame, &TWorkspaceObjectListFrame::RefreshAllRequested, this,
            [ops] { ops->RefreshAllDataSource(); });
    // Triggering the action sends the list's request down the same path as the menu command, so
    // there is one handler to keep.
    connect(FObjectListFrame, &TWorkspaceObjectListFrame::OpenSampleRequested, this,
            [this] { FWorkspaceActions->Action(QStringLiteral("acOpenSampleWorkspace"))->trigger(); });
    // Copy and Set Data Source act on the selection.
    connect(FObjectListFrame, &TWorkspaceObjectListFrame::SelectionChanged, this, [this] { RebuildMenuState(); });
    connect(FObjectListFrame, &TWorkspaceObjectListFrame::ObjectRenamed, this,
            [ops](TChartsListObject *object, const QString &name) { ops->ObjectRenamed(object, name); });
    connect(FObjectListFrame, &TWorkspaceObjectListFrame::ViewKeyPressed, this,
            [ops](int key, Qt::KeyboardModifiers modifiers, bool editing) { ops->ViewKeyDown(key, modifiers, editing); });
    return ops;
}

// The clipboard, view and tab commands, and the parameter editor.
void TChartsWorkspaceDesignForm::ConnectObjectCommands(TWorkspaceObjectOperations *ops)
{
    auto action = [this](const char *name) { return FWorkspaceActions->Action(QString::fromLatin1(name)); };
    connect(action("acCopy"), &QAction::triggered, this, [ops] { ops->CopyObjects(); });
    connect(action("acPaste"), &QAction::triggered, this, [ops] { ops->PasteObjects(); });
    // On the start screen the view commands switch the start screen's list.
    connect(action("acListView"), &QAction::triggered, this, [this] {
        // The start screen is driven by property name alone. A misspelt name would still compile,
        // and setProperty would quietly add a dynamic property that changes nothing on the screen.
        if (IsStartScreenShown() && FStartScreen)
            FStartScreen->setProperty("ShowGridView", false);
        else
            FObjectListFrame->ShowListView(true);
    });
    connect(action("acGridView"), &QAction::triggered, this, [this] {
        if (IsStartScreenShown() && FStartScreen)
            FStartScreen->setProperty("ShowGridView", true);
        else
            FObjectListFrame->ShowGridView(true);
    });
    connect(action("acCloseActiveTab"), &QAction::triggered, this,
            [this] { FDesignerTabs->CloseForm(FDesignerTabs->ActiveTab()); });
    connect(action("acCloseAllTabs"), &QAction::triggered, this, [this] { FDesignerTabs->CloseAllTabs(); });
    // The tab popup menu: the window's tab commands act on the right-clicked
    // tab.
    FDesignerTabs->SetCustomPopupMenuItems([this](QMenu *menu, bool &includeTabItems) {
        FWorkspaceActions->FillTabPopupMenu(menu, FDesignerTabs->PopUpTab(), FDesignerTabs->TabCount());
        includeTabItems = true;
    });
    // The commands from here to acDuplicateTab use PopUpTab, the tab that was right-clicked, which
    // need not be the active one that acCloseActiveTab closes.
    connect(action("acCloseTab"), &QAction::triggered, this,
            [this] { FDesignerTabs->CloseForm(FDesignerTabs->PopUpTab()); });
    connect(action("acCloseOtherTabs"), &QAction::triggered, this,
            [this] { FDesignerTabs->CloseOtherTabs(FDesignerTabs->PopUpTab()); });
    connect(action("acCloseRightTabs"), &QAction::triggered, this,
            [this] { FDesignerTabs->CloseRightTabs(FDesignerTabs->PopUpTab()); });
    connect(action("acDeleteTab"), &QAction::triggered, this, [this, ops] {
        const int tab = FDesignerTabs->PopUpTab();
        // The lower bound keeps the command off the list's own tab, and the upper one covers an
        // index that no longer matches a tab. With three tabs, 1 and 2 pass while 0 and 3 do
        // nothing.
        if (tab > 0 && tab < FDesignerTabs->TabCount())
            ops->DeleteObject(FDesignerTabs->TabObjectHandle(tab));
    });
    connect(action("acDuplicateTab"), &QAction::triggered, this, [this, ops] {
        const int tab = FDesignerTabs->PopUpTab();
        // Kind and handle come from the designer itself, so a tab without one is passed over.
        if (IWorkspaceDesigner *designer = tab > 0 ? FDesignerTabs->TabDesigner(tab) : nullptr)
            ops->DuplicateObject(designer->DesignerKind(), designer->ObjectHandle(), true);
    });
    ops->EditParameter = [this](void *parameter) {
        // Without a parameter the dialog would make a new one.
        if (parameter)
            ShowWorkspaceParameterDialog(this, parameter, false);
    };
}

// Gathers a fresh snapshot of what the menus depend on and changes nothing they show.
// FObjectOperations and FDesignerTabs are used unchecked, so both must exist; RebuildMenuState
// tests for the operations before it calls this.
TWorkspaceActions::TMenuState TChartsWorkspaceDesignForm::CurrentMenuState() const
{
    TWorkspaceActions::TMenuState state;
    // Both halves are needed: a window on its start screen counts as having no open workspace,
    // whatever the handle holds. The document fields below keep their defaults in that case.
    state.WorkspaceOpen = !IsStartScreenShown() && FCSFormHandle;
    // The cloud connections can be managed while an account is signed in.
    if (CoreFacade)
        state.SignedInCloud =
            HasSignedInCloud(dynamic_cast<TCMContext *>(ObtainCMBaseByHandle(CoreFacade->getZelmoraContext(), true)));
    state.HasCopiedObjects = !FObjectOperations->CopiedObjects().isEmpty();
    if (state.WorkspaceOpen) {
        // Finding the location may make its wrapper once; nothing the menus show changes.
        state.HasSaveLocation = const_cast<TChartsWorkspaceDesignForm *>(this)->GetDefaultSaveLocation() != nullptr;
        if (FDirtyObject && FDirtyObject->FCCHandle) {
            // The bracket holds the read access until the end of this block, so the workspace is
            // asked inside it and the list and tabs below are read after it has been released.
            TCMAccessBracket bracket(*FDirtyObject, TCMAccessBracket::Read);
            state.HasDocument = true;
            state.ExternalDocument = FDirtyObject->IsExternalWorkspace();
        }
    }
    const QList<TChartsListObject *> selected = FObjectListFrame->GetSelectedObjects();
    state.HasSelectedObjects = !selected.isEmpty();
    // One chart in the selection is enough, provided the list has a data source to give it. A
    // chart and a parameter selected with one data source listed give true; the same selection
    // with no data source gives false.
    state.CanSetDataSource = !FObjectListFrame->DataSourceList().isEmpty() &&
                             std::any_of(selected.cbegin(), selected.cend(), [](const TChartsListObject *object) {
                                 return object->Kind == TChartsObjectKind::Chart;
                             });
    state.TabCount = FDesignerTabs->TabCount();
    state.ActiveTab = FDesignerTabs->ActiveTab();
    state.PopUpTab = FDesignerTabs->PopUpTab();
    // The two lists grow in step: the name at position i belongs to the handle at position i, so
    // an entry must go into both or neither.
    for (const auto &[name, handle] : WorkspaceRecentList()) {
        state.Recents << name;
        state.RecentHandles << handle;
    }
    return state;
}

// Signals connected in SetupActionsAndToolBar can arrive before SetupObjectOperations has run, and
// CurrentMenuState uses the operations unchecked; hence the early return.
void TChartsWorkspaceDesignForm::RebuildMenuState()
{
    if (!FWorkspaceActions || !FObjectOperations)
        return;
    FWorkspaceActions->RebuildMenus(CurrentMenuState());
    // Print and Export To show for a chart or dashboard tab only; the View
    // menu's rebuild decides, and is left alone while it is open.
    if (!FWorkspaceActions->ViewMenu()->isVisible())
        RebuildViewMenuState();
}

// Brings an object's designer to the front, trying its docked tab first, then its torn-off window,
// and making a new designer last. The handle must belong to a data source, chart or dashboard,
// since an object of another kind is taken for a deleted one. The kind matters just when a
// designer has to be made, and page is used for dashboards alone.
void TChartsWorkspaceDesignForm::ShowObjectContent(void *handle, qint32 kind, void *page)
{
    if (!handle)
        return;
    // An undo or redo may have taken the object away (the undo of its
    // making) or given it another name: gone, it is shown nowhere, as after
    // a deletion; renamed, the list reads its objects anew.
    if (TWorkspaceObjectSource *source = FObjectListFrame->Source()) {
        // The source is asked and not the list, because the list may still show an object that the
        // undo has removed.
        if (!source->DataSources().contains(handle) && !source->Charts().contains(handle) &&
            !source->Dashboards().contains(handle)) {
            FObjectListFrame->RemoveObjectFromList(handle);
            FDesignerTabs->CloseObjectTab(handle);
            return;
        }
        QString name;
        {
            // A temporary wrapper is pointed at the handle to read the name as the core has it
            // now. The braces end the read access before the list is refreshed below.
            TCMObject model;
            model.FCCHandle = handle;
            TCMAccessBracket bracket(model, TCMAccessBracket::Read);
            name = model.readString(0, -1);
        }
        const TChartsListObject *listed = FObjectListFrame->FindObject(handle);
        // An object that is not listed has come back, for example by undoing its deletion. A
        // differing name works the same way: if the list shows "Costs" and an undo has restored
        // "Sales", the two differ and the list is read again.
        if (!listed || listed->Name != name) {
            // The selection is carried over the refresh as a handle, because the list's own object
            // pointers need not outlast it. For the same reason listed must not be used after this
            // point.
            void *selected = FObjectListFrame->GetSelectedObjectHandle();
            FObjectListFrame->RefreshObjectList();
            if (selected)
                FObjectListFrame->SelectObjectByHandle(selected);
        }
    }
    IWorkspaceDesigner *dashboard = nullptr;
    const int index = FDesignerTabs->IndexOfObjectTab(handle);
    if (index >= 0) {
        FDesignerTabs->SetActiveTab(index);
        IWorkspaceDesigner *designer = FDesignerTabs->TabDesigner(index);
        if (designer && designer->DesignerKind() == TChartsObjectKind::Dashboard)
            dashboard = designer;
    } else if (FDesignerTabs->BringTornOffDesignerToFront(handle)) {
        return;
    } else {
        // The position in this table is the meaning of the kind argument: 0 is a data source, 1 a
        // chart and 2 a dashboard. The range check below keeps the index inside it, so a new entry
        // needs both changed.
        static const TChartsObjectKind kinds[] = {TChartsObjectKind::DataSource, TChartsObjectKind::Chart,
                                                  TChartsObjectKind::Dashboard};
        if (kind < 0 || kind > 2)
            return;
        IWorkspaceDesigner *designer = FObjectOperations->CreateDesignForm(kinds[kind], handle);
        if (!designer)
            return;
        // A designer is docked just after being made; one that was already docked or torn off has
        // been dealt with above, so an object does not get a second designer here.
        FDesignerTabs->DockFormAsTab(designer);
        if (designer->DesignerKind() == TChartsObjectKind::Dashboard)
            dashboard = designer;
    }
    // The page is set last, once the dashboard is docked and in front, whether its tab was found
    // or newly made.
    if (dashboard && page)
        dashboard->SetActivePage(page);
}

// Fills the state for one of three cases: the start screen, a designer tab or the object list. The
// fields of the other two keep their defaults. It runs when the View menu is about to show and
// from RebuildMenuState while that menu is closed.
void TChartsWorkspaceDesignForm::RebuildViewMenuState()
{
    TWorkspaceActions::TViewMenuState state;
    state.StartScreenShown = IsStartScreenShown();
    const int active = FDesignerTabs->ActiveTab();
    if (state.StartScreenShown) {
        if (FStartScreen) {
            // Each entry is expected to be a pair of caption and column tag; a list of any other
            // length is skipped. A property the start screen lacks reads as an invalid QVariant,
            // which gives an empty list, false or 0.
            for (const QVariant &column : FStartScreen->property("SortColumns").toList()) {
                const QVariantList pair = column.toList();
                if (pair.size() == 2)
                    state.StartScreenColumns.append({pair.at(0).toString(), pair.at(1).toInt()});
            }
            state.StartScreenSorts = FStartScreen->property("SortSupported").toBool();
            state.StartScreenSortTag = FStartScreen->property("SortColumnTag").toInt();
            // The order travels as a plain number, so the start screen must number its orders as
            // TSortOrder does. The sort commands send it back the same way.
            state.StartScreenSortOrder = TSortOrder(FStartScreen->property("SortOrder").toInt());
        }
    } else if (IWorkspaceDesigner *designer = active > 0 ? FDesignerTabs->TabDesigner(active) : nullptr) {
        state.DesignerTab = true;
        state.DesignerKind = designer->DesignerKind();
        state.DesignerViewActions = designer->ObtainViewActions();
    } else {
        state.ListViewShown = FObjectListFrame->IsListViewShown();
        state.GridViewShown = FObjectListFrame->IsGridViewShown();
        // This is the address of the frame's own column list, not a copy, so the state must be
        // used while the frame lives and its columns stay put. It is handed on at once below.
        state.Columns = &FObjectListFrame->ColumnItems();
        state.FilterTypes = GetListViewColumnTypes(FObjectListFrame->Filter());
        state.SortColumn = FObjectListFrame->ColumnSort();
        state.SortOrder = FObjectListFrame->ColumnSortOrder();
    }
    FWorkspaceActions->RebuildViewMenu(state);
}

// Connects the menus that are rebuilt each time they open, the sort commands, and the tab and
// window commands. The sort commands have two targets: the start screen, reached by method name,
// and the object list, reached through applySort.
void TChartsWorkspaceDesignForm::connectViewAndWindowMenus()
{
    auto action = [this](const char *name) { return FWorkspaceActions->Action(QString::fromLatin1(name)); };
    connect(FWorkspaceActions->ViewMenu(), &QMenu::aboutToShow, this, &TChartsWorkspaceDesignForm::RebuildViewMenuState);
    connect(FWorkspaceActions->WindowMenu(), &QMenu::aboutToShow, this, [this] {
        // Workspace windows come first, this one included, then the designers in windows of their
        // own. A workspace on its start screen is left out of the list; whether this window shows
        // one is passed on separately.
        QList<TWorkspaceActions::TWindowMenuEntry> windows;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *workspace = qobject_cast<TChartsWorkspaceDesignForm *>(widget);
            if (workspace && !workspace->IsStartScreenShown())
                windows.append({workspace->windowTitle(), workspace});
        }
        // Designers docked in a workspace window are reached through its
        // tabs; those in tear-off windows are listed.
        for (TWindowBaseForm *window : WindowList())
            if (!qobject_cast<TChartsWorkspaceDesignForm *>(window) &&
                !qobject_cast<TChartsWorkspaceDesignForm *>(window->window()))
                windows.append({window->windowTitle(), window});
        FWorkspaceActions->RebuildWindowMenu(windows, IsStartScreenShown());
    });

    // Sort commands of the View menu; the entry's column is in the data.
    const auto applySort = [this](TChartsListViewColumn column, TSortOrder order) {
        // Order and column are cleared together, so that no column is left marked without an
        // order. Columns are updated before the rows are sorted, and the result is saved for
        // LoadSortSettings to find when a workspace is opened.
        FObjectListFrame->SetColumnSort(order == sortOrderNone ? lcNone : column, order);
        FObjectListFrame->UpdateListViewColumns();
        FObjectListFrame->ViewSort();
        SaveSortSettings();
    };
    connect(action("acViewSort"), &QAction::triggered, this, [this, applySort] {
        // The chosen column is read from the action's data at the moment of the trigger, so a menu
        // entry must store its tag there first.
        const int tag = FWorkspaceActions->Action(QStringLiteral("acViewSort"))->data().toInt();
        if (IsStartScreenShown()) {
            // The method is found by name at run time and must be invokable with one int; on a
            // mismatch invokeMethod returns false and nothing is sorted.
            if (FStartScreen)
                QMetaObject::invokeMethod(FStartScreen, "flipCurrentSortColumn", Q_ARG(int, tag));
            return;
        }
        // These are local copies that NextColumnSort turns into the following state; the list
        // itself changes in applySort.
        auto column = FObjectListFrame->ColumnSort();
        auto order = FObjectListFrame->ColumnSortOrder();
        NextColumnSort(TChartsListViewColumn(tag), column, order);
        applySort(column, order);
    });
    // Each order command turns the opposite order into its own; any other
    // state clears the sort.
    const struct {
        const char *name;
        TSortOrder order, opposite;
    } orders[] = {{"acSortAscending", sortOrderAscending, sortOrderDescending},
                  {"acSortDescending", sortOrderDescending, sortOrderAscending}};
    // Each handler holds its own copy of the row, because the table is local to this method and
    // gone by the time a command is triggered.
    for (const auto &o : orders)
        connect(action(o.name), &QAction::triggered, this, [this, applySort, o] {
            if (IsStartScreenShown()) {
                if (FStartScreen)
                    QMetaObject::invokeMethod(FStartScreen, "flipCurrentSortOrderValue", Q_ARG(int, int(o.order)));
                return;
            }
            // With a column sorted descending, the ascending command keeps the column and turns
            // the order. Triggered again, it finds the order ascending, which is not its opposite,
            // and clears the sort.
            if (FObjectListFrame->ColumnSortOrder() == o.opposite)
                applySort(FObjectListFrame->ColumnSort(), o.order);
            else
                applySort(lcNone, sortOrderNone);
        });

    connect(action("acRenameTab"), &QAction::triggered, this, [this] {
        const int tab = FDesignerTabs->PopUpTab();
        // The list's tab and an index past the end give a null handle, and an object the list does
        // not know ends the command just below.
        void *handle = tab > 0 && tab < FDesignerTabs->TabCount() ? FDesignerTabs->TabObjectHandle(tab) : nullptr;
        const TChartsListObject *object = handle ? FObjectListFrame->FindObject(handle) : nullptr;
        if (!object)
            return;
        QString name;
        {
            // The name is read from the core and not taken from the list entry, so the rename
            // starts from the current one. The braces release the read access before the rename
            // begins.
            TCMObject model;
            model.FCCHandle = handle;
            TCMAccessBracket bracket(model, TCMAccessBracket::Read);
            name = model.readString(0, -1);
        }
        TTabRename rename;
        rename.Kind = object->Kind;
        rename.Handle = handle;
        // The setter is made for the form handle of this moment, which ties the rename to the
        // workspace open when the command was chosen.
        rename.SetName = CoreSetObjectName(FCSFormHandle);
        RenameChartsObjectForTab(this, std::move(rename), name);
    });
    connect(action("acNextWindow"), &QAction::triggered, this, [this] { ActivateNextWindow(); });
    connect(action("acBringToFront"), &QAction::triggered, this, [this] {
        // The window comes from the data of the chosen menu entry; when none is found for it, the
        // command does nothing.
        if (QWidget *window = WindowOfMenuData(FWorkspaceActions->Action(QStringLiteral("acBringToFront"))->data()))
            TWindowBaseForm::BringWindowToFront(window, false);
    });
    connect(action("acStartupScreen"), &QAction::triggered, this, [] {
        // A start screen already shown in some window is brought forward, and a new one is opened
        // just when the search finds none.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *workspace = qobject_cast<TChartsWorkspaceDesignForm *>(widget);
                workspace && workspace->IsStartScreenShown()) {
                TWindowBaseForm::BringWindowToFront(workspace, false);
                return;
            }
        OpenWorkspaceStartupScreen(nullptr);
    });
}

// Fills the list for a workspace that has just opened; ObjectsSectionReset undoes it. The source
// must be in place before the refresh that reads from it, and without a form handle there is
// nothing to list.
void TChartsWorkspaceDesignForm::ObjectsSectionWorkspaceOpened()
{
    if (!FCSFormHandle)
        return;
    // The frame takes ownership of the source, which holds the two core handles as plain pointers.
    // It therefore has to be replaced or dropped when the workspace goes, as ObjectsSectionReset
    // does.
    FObjectListFrame->TakeSource(std::make_unique<TCoreWorkspaceObjectSource>(FCSFormHandle, FChartsHandle));
    LoadRightPaneSize();
    // The view and the order the user left come before the list is filled:
    // a workspace of thousands of objects is listed and sorted once, on one
    // turn of the window's loop, not three times over.
    LoadViewSettings();
    LoadSortSettings();
    FObjectListFrame->RefreshObjectList();
    // The filter buttons' colours ask every object whether it is valid: on
    // the loop's next turn, so that the window answers between the two.
    QTimer::singleShot(0, this, [this] {
        // The workspace may have been closed before this turn of the loop came, so the handle is
        // tested again. If the window itself is destroyed first, the call is dropped, because the
        // window is the timer's context object.
        if (!FCSFormHandle)
            return;
        FObjectListFrame->UpdateHeaderViewButtonColors(false);
        FInfoPane->ViewSelectItem();
    });
}

// Takes the section back to its state without a workspace. Designers are closed while the list and
// its source are still there, and the list is emptied before the source goes, so no listed object
// is left without the source it came from.
void TChartsWorkspaceDesignForm::ObjectsSectionReset()
{
    FDesignerTabs->CloseAllDesignerTabs();
    FObjectListFrame->ClearObjectList();
    // From here Source() is null, which ShowObjectContent tests before it asks for objects.
    FObjectListFrame->TakeSource(nullptr);
    // The sort is cleared in the frame without SaveSortSettings, so the user's saved order is not
    // overwritten and can be loaded with the next workspace.
    FObjectListFrame->SetColumnSort(lcNone, sortOrderNone);
    FInfoPane->ResetRelations();
    FInfoPane->ObjectInfoFrameReset();
}

