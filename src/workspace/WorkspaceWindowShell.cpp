// The workspace window's shell: the loading overlay, the animation of
// objects that change in the background, the keys that switch tabs, the
// notification bars under the designer area, the end of an open, reopening,
// the routing of connection events and the theme of the menu and tool bars.
#include "ChartsWorkspaceDesignForm.h"
#include "ChartsDashboardPresent.h"
#include "WorkspaceInfoPane.h"

#include "CCZelmora.h"
#include "CMBase.h"
#include "CMChartsWorkspace.h"
#include "CMObject.h"
#include "ZelmoraRoutines_LibKor.h"
#include "DarkTheme.h"
#include "DialogServices.h"
#include "FeatureTourHost.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "NotificationBar.h"
#include "OverlayDialog.h"
#include "PasswordPrompt.h"
#include "VFBase.h"
#include "WindowList.h"
#include "WorkspaceActions.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceNotifications.h"
#include "WorkspaceObjectList.h"
#include "WorkspaceObjectOperations.h"
#include "ZelmoraRkSmartTabs.h"
#include "ZelmoraThreadCenter.h"
#include "libtarn.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>
#include <utility>

using namespace libkorInterface;

namespace {

TDVWorkspaceFactory &dvWorkspaceFactory()
{
    static TDVWorkspaceFactory factory;
    return factory;
}

// The application's key hook. The window created last holds it for the
// window-switching keys; every workspace window gets its key preview.
class TWorkspaceKeyHook : public QObject {
public:
    using QObject::QObject;
    QPointer<TChartsWorkspaceDesignForm> Window;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A key let go ends its press: the next press is a new one.
        if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            FLastPress = {};
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        // A key press travels up from the focused control; look at it once.
        QWidget *focused = QApplication::focusWidget();
        if (focused ? widget != focused : !widget->isWindow())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // A press its control leaves alone (a list's, say) may be handed to
        // the window once more before the key is let go, with the same time;
        // it is one press of the user's, and runs its command once (one
        // Ctrl+Z, one step undone). A press made up by the program has no time.
        const Press press{key->timestamp(), key->key(), key->modifiers()};
        if (event == FActedOn.event && press == FActedOn.press)
            return false;
        if (press.timestamp != 0 && press == FLastPress)
            return false;
        FLastPress = press;
        if (actOnSwitchKeys(key, widget))
            return true;
        // A text being typed (a name being edited, a search) takes its own
        // undo and redo: Ctrl+Z there undoes the typing, not a step of the
        // workspace. A box with no typing of its own to take back (its text
        // entered and in force, or one that keeps no undo) leaves the key to
        // the workspace.
        if (isTextUndo(key, focused))
            return false;
        if (auto *window = qobject_cast<TChartsWorkspaceDesignForm *>(widget->window())) {
            window->FormKeyDown(key->key(), key->modifiers());
            // A command that asked in a dialog has let other keys through
            // meanwhile (the Escape that closed it); this press then goes on
            // up to the window, which has no focused control until it is
            // active again, and must not run the command a second time. It
            // is done with once the event loop turns.
            FActedOn = {event, press};
            QTimer::singleShot(0, this, [this] { FActedOn = {}; });
        }
        return false;
    }

private:
    static bool isTextUndo(const QKeyEvent *key, const QWidget *focused)
    {
        const Qt::KeyboardModifiers exact = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        if (exact != Qt::ControlModifier || (key->key() != Qt::Key_Z && key->key() != Qt::Key_Y))
            return false;
        const bool undo = key->key() == Qt::Key_Z;
        if (const auto *line = qobject_cast<const QLineEdit *>(focused))
            return !line->isReadOnly() && (undo ? line->isUndoAvailable() : line->isRedoAvailable());
        const QTextDocument *document = nullptr;
        bool readOnly = true;
        if (const auto *text = qobject_cast<const QTextEdit *>(focused)) {
            document = text->document();
            readOnly = text->isReadOnly();
        } else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(focused)) {
            document = plain->document();
            readOnly = plain->isReadOnly();
        }
        if (document)
            return !readOnly && (undo ? document->isUndoAvailable() : document->isRedoAvailable());
        // Any other control that keeps its own undo (a code editor) claims
        // the key the way Qt asks for it: it accepts the shortcut override.
        if (!focused)
            return false;
        QKeyEvent claim(QEvent::ShortcutOverride, key->key(), key->modifiers());
        claim.ignore();
        QCoreApplication::sendEvent(const_cast<QWidget *>(focused), &claim);
        return claim.isAccepted();
    }

    struct Press {
        quint64 timestamp = 0;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        bool operator==(const Press &other) const = default;
    };
    Press FLastPress;
    struct {
        const QEvent *event = nullptr;
        Press press;
    } FActedOn;

    bool actOnSwitchKeys(const QKeyEvent *key, QWidget *typedIn)
    {
        TChartsWorkspaceDesignForm *window = Window;
        if (!window || QApplication::activeModalWidget())
            return false;
        const Qt::KeyboardModifiers exact =
            key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        const bool next = tab && exact == Qt::ControlModifier && key->key() == Qt::Key_Tab;
        const bool previous = tab && exact == (Qt::ControlModifier | Qt::ShiftModifier);
        if (next || previous) {
            // The keys step through the tabs of the window they are typed
            // in: a workspace window's, or a tear-off or focus-mode window's,
            // which leads back into the window it came from.
            QWidget *top = typedIn ? typedIn->window() : nullptr;
            if (auto *workspace = qobject_cast<TChartsWorkspaceDesignForm *>(top))
                window = workspace;
            else if (auto *form = qobject_cast<TWindowBaseForm *>(top)) {
                WindowCycleIndex() = int(WindowCycleList().indexOf(form));
                next ? form->NextWindow() : form->PreviousWindow();
                return true;
            }
            next ? window->ActivateNextWindow() : window->ActivatePreviousWindow();
            return true;
        }
        // Handled only when the options window opens.
        if (key->key() == Qt::Key_Comma && exact == Qt::ControlModifier) {
            QAction *options = window->WorkspaceActions()->Action(QStringLiteral("acOptions"));
            if (!options || !options->isEnabled())
                return false;
            options->trigger();
            return true;
        }
        return false;
    }
};

TWorkspaceKeyHook *keyHook()
{
    static QPointer<TWorkspaceKeyHook> hook;
    if (!hook && qApp) {
        hook = new TWorkspaceKeyHook(qApp);
        qApp->installEventFilter(hook);
    }
    return hook;
}

} // namespace

void SetDVWorkspaceFactory(TDVWorkspaceFactory factory) { dvWorkspaceFactory() = std::move(factory); }

void TChartsWorkspaceDesignForm::setupShell()
{
    // The loading overlay covers the pages; it follows their size.
    FLoadingPanel = new QWidget(FPages);
    FLoadingPanel->setObjectName(QStringLiteral("plLoading"));
    FLoadingPanel->setAutoFillBackground(true);
    auto *loadingLayout = new QVBoxLayout(FLoadingPanel);
    loadingLayout->addStretch();
    FLoadingImage = new QLabel(FLoadingPanel);
    FLoadingImage->setObjectName(QStringLiteral("imgLoading"));
    FLoadingImage->setAlignment(Qt::AlignCenter);
    loadingLayout->addWidget(FLoadingImage);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    FLoadingLabel = new QLabel(FLoadingPanel);
    FLoadingLabel->setObjectName(QStringLiteral("laLoading"));
    bottom->addWidget(FLoadingLabel);
    FLoadingPending = new QLabel(FLoadingPanel);
    FLoadingPending->setObjectName(QStringLiteral("laLoadingPending"));
    // Room for the longest run of dots, so the text does not move.
    FLoadingPending->setMinimumWidth(FLoadingPending->fontMetrics().horizontalAdvance(QStringLiteral("...")));
    bottom->addWidget(FLoadingPending);
    bottom->addStretch();
    loadingLayout->addLayout(bottom);
    loadingLayout->addStretch();
    FLoadingPanel->hide();
    FPages->installEventFilter(this);

    FLoadingAnimateTimer = new QTimer(this);
    FLoadingAnimateTimer->setInterval(50);
    connect(FLoadingAnimateTimer, &QTimer::timeout, this, &TChartsWorkspaceDesignForm::loadingAnimateTimer);

    FObjLoadingAnimationTimer = new QTimer(this);
    FObjLoadingAnimationTimer->setInterval(40);
    connect(FObjLoadingAnimationTimer, &QTimer::timeout, this, &TChartsWorkspaceDesignForm::objLoadingAnimationTimer);

    // The notification bars sit under the designer area.
    FNotificationBarContainer = new QWidget(FMainView);
    FNotificationBarContainer->setObjectName(QStringLiteral("plNotificationBarContainer"));
    auto *bars = new QVBoxLayout(FNotificationBarContainer);
    bars->setContentsMargins(0, 0, 0, 0);
    bars->setSpacing(0);
    FReloadPanel = new QWidget(FNotificationBarContainer);
    FReloadPanel->setObjectName(QStringLiteral("plNotificationBarReload"));
    (new QVBoxLayout(FReloadPanel))->setContentsMargins(0, 0, 0, 0);
    FReloadBar = new TNotificationBar(FReloadPanel);
    FReloadBar->SetStyle(nbsWarning);
    FReloadBar->SetMessage(Localization::rsWSModifiedOnServer);
    FReloadBar->AddButton(Localization::rsWSReload, [this] { NotificationBarReloadClick(); });
    FReloadBar->SetShowDismissButton(true);
    FReloadBar->SetOnDismiss([this] { NotificationBarReloadClose(); });
    FReloadPanel->layout()->addWidget(FReloadBar);
    FReloadPanel->hide();
    bars->addWidget(FReloadPanel);
    FCompatiblePanel = new QWidget(FNotificationBarContainer);
    FCompatiblePanel->setObjectName(QStringLiteral("plNotificationBarCompatible"));
    (new QVBoxLayout(FCompatiblePanel))->setContentsMargins(0, 0, 0, 0);
    FCompatibleBar = new TNotificationBar(FCompatiblePanel);
    FCompatibleBar->SetStyle(nbsInfo);
    FCompatibleBar->SetWordWrap(true);
    FCompatibleBar->SetShowDismissButton(true);
    FCompatibleBar->SetOnDismiss([this] { NotificationBarCompatibleClose(); });
    FCompatiblePanel->layout()->addWidget(FCompatibleBar);
    FCompatiblePanel->hide();
    bars->addWidget(FCompatiblePanel);
    FMainView->layout()->addWidget(FNotificationBarContainer);

    // The last window made holds the window-switching keys.
    if (TWorkspaceKeyHook *hook = keyHook())
        hook->Window = this;
    ApplyTheme();
}

bool TChartsWorkspaceDesignForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FPages && event->type() == QEvent::Resize && FLoadingPanel)
        FLoadingPanel->setGeometry(FPages->rect());
    return QMainWindow::eventFilter(watched, event);
}

// --- the loading overlay ---

void TChartsWorkspaceDesignForm::loadingAnimateTimer()
{
    const int t = FLoadingAnimateTag;
    LoadImageFromResourceName(this, FLoadingImage,
                              QStringLiteral("CHARTS_SCHEMA_LOADING_") + QString::number(t % 12 + 1), false, true);
    if (t % 10 == 0)
        FLoadingPending->setText(QString(t % 40 / 10, QLatin1Char('.')));
    FLoadingAnimateTag = t + 1;
}

void TChartsWorkspaceDesignForm::ShowLoadingOverlay()
{
    setUpdatesEnabled(false);
    FLoadingAnimateTag = 0;
    loadingAnimateTimer();
    FLoadingAnimateTimer->start();
    FLoadingImage->show();
    FLoadingPending->show();
    FLoadingLabel->setText(Localization::rsPreparing);
    FLoadingPanel->setGeometry(FPages->rect());
    FLoadingPanel->raise();
    FLoadingPanel->show();
    menuBar()->hide();
    setUpdatesEnabled(true);
    FLoadingPanel->repaint();
}

void TChartsWorkspaceDesignForm::HideLoadingOverlay(bool showError)
{
    setUpdatesEnabled(false);
    FLoadingAnimateTimer->stop();
    if (showError) {
        FLoadingImage->hide();
        FLoadingPending->hide();
        FLoadingLabel->setText(Localization::rsError);
    } else {
        FLoadingPanel->hide();
    }
    menuBar()->show();
    setUpdatesEnabled(true);
    if (showError)
        FLoadingPanel->repaint();
}

QString TChartsWorkspaceDesignForm::LoadingText() const
{
    return FLoadingLabel->text() + (FLoadingPending->isVisibleTo(FLoadingPanel) ? FLoadingPending->text() : QString());
}

// --- objects that change in the background ---

void TChartsWorkspaceDesignForm::StartObjectLoadingAnimation(void *handle)
{
    if (!handle)
        return;
    if (!FObjLoadingAnimationHandles.contains(handle))
        FObjLoadingAnimationHandles.append(handle);
    if (!FObjLoadingAnimationTimer->isActive()) {
        FObjLoadingImgIndexOffset = 0;
        FObjLoadingAnimationTimer->start();
    }
}

void TChartsWorkspaceDesignForm::StopObjectLoadingAnimation(void *handle)
{
    if (!handle)
        return;
    FObjLoadingAnimationHandles.removeOne(handle);
    invalidateObjectViews();
    if (FObjLoadingAnimationHandles.isEmpty())
        FObjLoadingAnimationTimer->stop();
}

bool TChartsWorkspaceDesignForm::ObjectLoadingAnimationRunning() const
{
    return FObjLoadingAnimationTimer->isActive();
}

void TChartsWorkspaceDesignForm::objLoadingAnimationTimer()
{
    ++FObjLoadingImgIndexOffset;
    if (!FObjLoadingAnimationHandles.isEmpty())
        invalidateObjectViews();
}

void TChartsWorkspaceDesignForm::invalidateObjectViews()
{
    if (FObjectListFrame)
        FObjectListFrame->RepaintView();
}

// --- keys ---

void TChartsWorkspaceDesignForm::ActivateNextWindow()
{
    activateAdjacentTab(+1);
}

void TChartsWorkspaceDesignForm::ActivatePreviousWindow()
{
    activateAdjacentTab(-1);
}

void TChartsWorkspaceDesignForm::activateAdjacentTab(int direction)
{
    const int count = FDesignerTabs->TabCount();
    const int next = FDesignerTabs->ActiveTab() + direction;
    if (next >= 0 && next < count) {
        FDesignerTabs->SetActiveTab(next);
        return;
    }
    // Past the first or the last tab a designer of this window shown in
    // focus mode comes first; without one the tabs wrap round.
    if (QWidget *focusWindow = FocusModeWindowOf(this, direction)) {
        TWindowBaseForm::BringWindowToFront(focusWindow, direction < 0, false);
        return;
    }
    if (count > 1)
        FDesignerTabs->SetActiveTab(direction > 0 ? 0 : count - 1);
}

void TChartsWorkspaceDesignForm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    FWorkspaceActions->FormKeyDown(key, modifiers, IsStartScreenShown());
}

// --- theme ---

void TChartsWorkspaceDesignForm::ApplyTheme()
{
    const bool dark = CurrentTheme() == themeDark;
    // The window's own parts; the designers in its tabs theme themselves.
    SetControlColor(this, dark ? DarkWindowColor : clBtnFace);
    // The scroll bars of everything docked here follow the window's flag.
    setProperty("ScrollBarDarkTheme", dark);
    if (FObjectListFrame) {
        ApplyThemeToControl(FObjectListFrame, dark);
        // The list's column header and scroll bars draw in the button
        // colours, which its views take from the frame.
        QPalette palette = FObjectListFrame->palette();
        palette.setColor(QPalette::Button, ColorToQColor(dark ? DarkButtonFaceColor : TColor(clBtnFace)));
        palette.setColor(QPalette::ButtonText, ColorToQColor(dark ? DarkTextColor : TColor(clBtnText)));
        palette.setColor(QPalette::Dark, ColorToQColor(dark ? DarkSeparatorColor : TColor(clBtnShadow)));
        FObjectListFrame->setPalette(palette);
        FObjectListFrame->UpdateHeaderViewButtonColors(dark);
    }
    if (FInfoPane)
        FInfoPane->ApplyTheme();
    if (FDesignerTabs && FDesignerTabs->TabBar())
        ApplyThemeToControl(FDesignerTabs->TabBar(), dark);
    ApplyThemeToControl(menuBar(), dark);
    for (QMenu *menu : menuBar()->findChildren<QMenu *>())
        ApplyThemeToActionBarColorMap(menu, dark);
    if (FActionToolBar) {
        ApplyThemeToControl(FActionToolBar, dark);
        ApplyThemeToSpeedButtons(FActionToolBar, dark, true);
    }
    if (tarn::dv_setThemeStyle)
        tarn::dv_setThemeStyle(dark ? DVChartThemeStyleDark : DVChartThemeStyleDefault);
}

// --- notification bars ---

void TChartsWorkspaceDesignForm::ShowReloadNotificationBar()
{
    FReloadPanel->show();
}

void TChartsWorkspaceDesignForm::NotificationBarReloadClose()
{
    FReloadPanel->hide();
}

void TChartsWorkspaceDesignForm::NotificationBarReloadClick()
{
    if (IsCriticalThreadOpen(this))
        return;
    if (!FCanClose &&
        ConfirmWarning(Localization::rsWSConfirmReload, Localization::rsWSReload, Localization::rsWSReloadQuestion, false) != 1)
        return;
    FReloadPanel->hide();
    TCCZelmora *facade = CoreFacade;
    void *object = GetContextObjectHandle();
    if (!facade || !ThreadCenter)
        return;

    FStatusCap = Localization::rsPreparing + QStringLiteral(" - ");
    RefreshCaption();
    FPages->setEnabled(false);
    BeginCriticalThreadOpen(this);
    const QPointer<TChartsWorkspaceDesignForm> alive(this);
    TChartsWorkspaceDesignForm *owner = this;
    ThreadCenter->StartThread([facade, object, alive, owner] {
        const bool ok = facade->zelmoraSyncConflictReload(object, nullptr);
        EndCriticalThreadOpen(owner);
        ThreadCenter->Synchronize([alive, object, ok] {
            if (!alive)
                return;
            alive->FStatusCap.clear();
            alive->RefreshCaption();
            alive->FPages->setEnabled(true);
            if (ok)
                alive->ReopenWorkspace(object);
        });
    });
}

void TChartsWorkspaceDesignForm::UpdateCompatibleNotificationBar()
{
    TCCZelmora *facade = CoreFacade;
    void *workspace = FDirtyObject ? FDirtyObject->FCCHandle : nullptr;
    qint32 state = JsonForwardCompatibleStateCompatible;
    QString message;
    if (facade && FCSFormHandle && workspace) {
        state = facade->chartsWorkspaceFormObtainForwardCompatibleState(FCSFormHandle, workspace);
        message = facade->chartsWorkspaceFormObtainIncompatibleObjectErrorMessage(FCSFormHandle, workspace);
    }
    // The information pane's first line about the workspace says the same.
    if (FDirtyObject) {
        FDirtyObject->FCompatibleState_Cache = TCMJsonForwardCompatibleState(state);
        FDirtyObject->FIncompatibleError_Cache = message;
    }
    FCompatibleBar->SetMessage(message);
    FCompatiblePanel->setVisible(state == JsonForwardCompatibleStatePartiallyIncompatible);
}

void TChartsWorkspaceDesignForm::NotificationBarCompatibleClose()
{
    FCompatiblePanel->hide();
}

// --- end of an open, reopening ---

void TChartsWorkspaceDesignForm::DoPrepareShowDone()
{
    ShowWorkspaceView();
    FPreparingWorkspace = false;
    UpdateCompatibleNotificationBar();
    // The pane shows the workspace until something is selected.
    FInfoPane->ViewSelectItem();
    if (FObjectListFrame->Objects().empty())
        FInfoPane->ShowNoItem();
    if (!FReopeningWorkspace)
        RestoreOpenedTabs();
    for (const QString &objectId : std::exchange(FTornOffToReopen, {}))
        ReopenDesignerTornOff(objectId);
    if (FRecovered) {
        FRecovered = false;
        FCanClose = false;
        RefreshCaption();
        FDesignerTabs->TabBar()->update();
    }
    ShowFeatureTourIfNeeded(false, false);
    // The tour's card is held back while a designer tab is in front; it
    // comes when the object list does.
    QTimer::singleShot(TFeatureTourHost::PopupDelayMs, this, [this] {
        if (!FFeatureTourHost->Tour())
            return;
        if (FDesignerTabs->TabDesigner(FDesignerTabs->ActiveTab())) {
            FTourHeldBack = true;
        } else {
            PointTourAtNewParameter();
            FFeatureTourHost->Popup(false);
        }
    });
}

void TChartsWorkspaceDesignForm::ShowFeatureTourIfNeeded(bool ASkipRegistryCheck, bool ARestart)
{
    FFeatureTourHost->ShowIfNeeded(FeatureTourTypeBIWorkspace, ASkipRegistryCheck);
    TFeatureTourWindow *tour = FFeatureTourHost->Tour();
    if (!tour)
        return;
    PointTourAtNewParameter();
    tour->PrepareShow(ASkipRegistryCheck, ARestart);
}

void TChartsWorkspaceDesignForm::PointTourAtNewParameter()
{
    TFeatureTourWindow *tour = FFeatureTourHost->Tour();
    if (!tour)
        return;
    // A button the tool bar has just made is placed and shown only when the
    // tool bar lays itself out; the card needs it where it will stand.
    if (FActionToolBar && FActionToolBar->layout())
        FActionToolBar->layout()->activate();
    QAction *newParameter = FWorkspaceActions ? FWorkspaceActions->Action(QStringLiteral("acNewParameter")) : nullptr;
    QWidget *target = FActionToolBar && newParameter ? FActionToolBar->widgetForAction(newParameter) : nullptr;
    tour->SetCardTarget(FeatureCardTypeBIWorkspace_1_Parameters, target);
}

void TChartsWorkspaceDesignForm::ReopenWorkspace(void *workspaceHandle)
{
    FReopeningWorkspace = true;
    ResetWorkspace();
    releaseFormService();
    PrepareShowLibKor(workspaceHandle, QString(), nullptr, nullptr, nullptr, false, false);
}

// --- the per-workspace record of the open tabs ---

QString TChartsWorkspaceDesignForm::GetWorkspaceRegistryKey() const
{
    TCCZelmora *facade = CoreFacade;
    if (!facade || !FCSFormHandle)
        return {};
    const QString hashed = facade->chartsWorkspaceFormObtainChartsWorkspaceHashedPath(FCSFormHandle);
    return hashed.isEmpty() ? QString() : WorkspaceRegistryKey(hashed);
}

void TChartsWorkspaceDesignForm::SaveOpenedTabs()
{
    const QString key = GetWorkspaceRegistryKey();
    if (!key.isEmpty())
        FDesignerTabs->SaveOpenedTabs(key);
}

void TChartsWorkspaceDesignForm::RestoreOpenedTabs()
{
    const QString key = GetWorkspaceRegistryKey();
    if (key.isEmpty())
        return;
    const auto &objects = FObjectListFrame->Objects();
    if (IsSampleWorkspace()) {
        // The sample opens on its first dashboard, whatever was recorded.
        const TChartsListObject *first = nullptr;
        for (const auto &object : objects)
            if (object->Kind == TChartsObjectKind::Dashboard &&
                (!first || object->CompatibleState < first->CompatibleState ||
                 (object->CompatibleState == first->CompatibleState && object->Name < first->Name)))
                first = object.get();
        if (first)
            FObjectOperations->Design(TChartsObjectKind::Dashboard, first->Handle);
        return;
    }
    TOpenedTabsRecord record;
    if (!ReadOpenedTabsRecord(key, record) || record.ActiveTabIndex <= 0 ||
        record.ActiveTabIndex > record.Tabs.size())
        return;
    const auto &[name, kindName] = record.Tabs.at(record.ActiveTabIndex - 1);
    const TChartsObjectKind kind = DesignerKindFromName(kindName);
    if (kind == TChartsObjectKind::Unknown)
        return;
    for (const auto &object : objects)
        if (object->Kind == kind && object->Name == name) {
            try {
                FObjectOperations->Design(kind, object->Handle);
            } catch (...) {
                // A designer that cannot open now is simply not restored.
            }
            return;
        }
}

// --- designers left torn off ---

namespace {

// The id a data source, chart or dashboard has inside its workspace. An
// object without a wrapper is read through a temporary one: a wrapper left
// registered here would stand for the object without its cached names.
QString workspaceObjectId(void *handle)
{
    constexpr qint32 IdProperty = 40;
    std::unique_ptr<TCMBase> temporary;
    TCMBase *wrapper = ObtainCMBaseByHandle(handle, false);
    if (!wrapper) {
        temporary.reset(CreateCMObjectForHandle(handle));
        wrapper = temporary.get();
    }
    auto *object = dynamic_cast<TCMObject *>(wrapper);
    if (!object)
        return QString();
    TCMAccessBracket bracket(*object, TCMAccessBracket::Read);
    return object->GetStringProp(IdProperty);
}

} // namespace

void TChartsWorkspaceDesignForm::ReopenDesignerTornOff(const QString &objectId)
{
    if (objectId.isEmpty())
        return;
    if (FPreparingWorkspace || IsStartScreenShown()) {
        FTornOffToReopen << objectId;
        return;
    }
    for (const auto &object : FObjectListFrame->Objects()) {
        const bool designed = object->Kind == TChartsObjectKind::DataSource ||
                              object->Kind == TChartsObjectKind::Chart ||
                              object->Kind == TChartsObjectKind::Dashboard;
        if (!designed || workspaceObjectId(object->Handle) != objectId)
            continue;
        try {
            FObjectOperations->Design(object->Kind, object->Handle);
        } catch (...) {
            // A designer that cannot open now is simply not reopened.
            return;
        }
        const int index = FDesignerTabs->IndexOfObjectTab(object->Handle);
        if (index >= 1)
            FDesignerTabs->TearOffTab(index, geometry().topLeft() + QPoint(40, 40));
        return;
    }
}

// --- connections of data sources ---

namespace {

IWorkspaceDesigner *dataSourceDesigner(TWorkspaceDesignerTabs *tabs, void *dataSourceHandle)
{
    for (int i = 1; i < tabs->TabCount(); ++i) {
        IWorkspaceDesigner *designer = tabs->TabDesigner(i);
        if (designer && designer->DesignerKind() == TChartsObjectKind::DataSource &&
            designer->ObjectHandle() == dataSourceHandle)
            return designer;
    }
    return nullptr;
}

} // namespace

void TChartsWorkspaceDesignForm::ServerBeginConnecting(void *dataSourceHandle, void *serverHandle)
{
    if (IWorkspaceDesigner *designer = dataSourceDesigner(FDesignerTabs, dataSourceHandle))
        designer->ServerBeginConnecting(serverHandle);
}

void TChartsWorkspaceDesignForm::ServerEndConnecting(void *dataSourceHandle, void *serverHandle, bool connected)
{
    if (IWorkspaceDesigner *designer = dataSourceDesigner(FDesignerTabs, dataSourceHandle))
        designer->ServerEndConnecting(serverHandle, connected);
}

namespace {

// The designer of a data source, chart or dashboard, docked as a tab or in
// a tear-off window; nil when none is open.
IWorkspaceDesigner *objectDesigner(TWorkspaceDesignerTabs *tabs, void *handle)
{
    if (!handle)
        return nullptr;
    const int index = tabs->IndexOfObjectTab(handle);
    if (index >= 1)
        return tabs->TabDesigner(index);
    return tabs->TornOffDesigner(handle);
}

// The presentation window when it presents the object of a response.
TChartsDashboardPresentForm *presentationShowing(void *handle)
{
    TChartsDashboardPresentForm *window = TChartsDashboardPresentForm::PresentationWindow();
    return window && handle && window->PresentationDashboardHandle() == handle ? window : nullptr;
}

} // namespace

void TChartsWorkspaceDesignForm::ShowDesignerResponse(const TUIResponseInfo &info)
{
    constexpr qint32 NotificationBar = 9;
    constexpr qint32 ErrorOverlay = 7;
    IWorkspaceDesigner *designer = objectDesigner(FDesignerTabs, info.ChartObject);
    if (info.Type == NotificationBar) {
        if (designer)
            designer->UpdateNotificationBarError(info.Message, info.URL, Localization::rsDSDLearnMore, &info.Actions);
        else if (TChartsDashboardPresentForm *presentation = presentationShowing(info.ChartObject))
            presentation->UpdateNotificationBarError(info.Message, info.URL, Localization::rsDSDLearnMore,
                                                     &info.Actions);
        return;
    }
    // Types 1, 5 and 7: the overlay over the designer, never over the
    // workspace's own loading overlay.
    if (info.Type != 1 && info.Type != 5 && info.Type != ErrorOverlay)
        return;
    if (!designer || (FLoadingPanel && !FLoadingPanel->isHidden()))
        return;
    const bool onActiveTab = FDesignerTabs->TabDesigner(FDesignerTabs->ActiveTab()) == designer;
    if (info.Type == ErrorOverlay && !onActiveTab)
        return;
    if (designer->DesignerKind() != TChartsObjectKind::DataSource &&
        designer->DesignerKind() != TChartsObjectKind::Chart)
        return;
    QWidget *form = designer->DesignerWidget();
    if (QWidget *focused = focusWidget(); form && focused && form->isAncestorOf(focused))
        designer->FLastActiveControl = focused;
    QString caption;
    std::function<void()> onClick;
    if (!info.Actions.isEmpty()) {
        caption = info.Actions.constFirst().first;
        void *action = info.Actions.constFirst().second;
        void *service = FCSFormHandle;
        const QPointer<TWorkspaceNotificationHandlers> handlers(FNotifications);
        onClick = [handlers, service, action] {
            if (handlers && handlers->RunUIResponseAction)
                handlers->RunUIResponseAction(service, action);
        };
    }
    constexpr int QuestionIcon = 32514, WarningIcon = 32515, InformationIcon = 32516;
    const int icon = info.Type == ErrorOverlay ? OverlayErrorIconID
                     : info.Type == 3         ? QuestionIcon
                     : info.Type == 6         ? WarningIcon
                                              : InformationIcon;
    designer->ShowOverlayDialog(QString(), info.Message, icon, caption, std::move(onClick));
}

void TChartsWorkspaceDesignForm::DesignerResponseCompleted(void *object, qint32 flags)
{
    constexpr qint32 CompletedOverlay = 1;
    constexpr qint32 CompletedNotificationBar = 2;
    if (TChartsDashboardPresentForm *presentation = presentationShowing(object))
        presentation->CloseNotificationBarError();
    IWorkspaceDesigner *designer = objectDesigner(FDesignerTabs, object);
    if (!designer)
        return;
    if ((flags & CompletedOverlay) && designer->IsShowingOverlayDialog()) {
        designer->CloseOverlayDialog();
        QWidget *last = designer->FLastActiveControl;
        if (last && FDesignerTabs->TabDesigner(FDesignerTabs->ActiveTab()) == designer && focusWidget() != last &&
            last->isVisible() && last->isEnabled())
            last->setFocus();
    }
    if (flags & CompletedNotificationBar)
        designer->CloseNotificationBarError();
}

void TChartsWorkspaceDesignForm::CloseConnectionInDataSourceForm(void *dataSourceHandle, void *serverHandle)
{
    if (IWorkspaceDesigner *designer = dataSourceDesigner(FDesignerTabs, dataSourceHandle))
        designer->CloseConnection(serverHandle);
}

void TChartsWorkspaceDesignForm::CloseConnectionInAllDataSourceForms(void *serverHandle)
{
    for (int i = 1; i < FDesignerTabs->TabCount(); ++i) {
        IWorkspaceDesigner *designer = FDesignerTabs->TabDesigner(i);
        if (designer && designer->DesignerKind() == TChartsObjectKind::DataSource)
            designer->CloseConnection(serverHandle);
    }
}

// --- the charts library's workspace context ---

TVFContext *TChartsWorkspaceDesignForm::DVWorkspace() const { return FDVWorkspace; }

IWorkspaceDesigner *TChartsWorkspaceDesignForm::GetActiveDashboardDesignForm() const
{
    const QWidget *active = QApplication::activeWindow();
    if (!active || !FDesignerTabs)
        return nullptr;
    IWorkspaceDesigner *designer = active == this ? FDesignerTabs->TabDesigner(FDesignerTabs->ActiveTab())
                                                  : FDesignerTabs->TornOffDesignerOfWindow(active);
    return designer && designer->DesignerKind() == TChartsObjectKind::Dashboard ? designer : nullptr;
}

void TChartsWorkspaceDesignForm::createDVWorkspace()
{
    releaseDVWorkspace();
    if (FDVContextHandle && dvWorkspaceFactory())
        FDVWorkspace = dvWorkspaceFactory()(this, FDVContextHandle);
}

void TChartsWorkspaceDesignForm::releaseDVWorkspace()
{
    // The designers placed on it are gone by now; the library context stays
    // the charts library's.
    delete FDVWorkspace.data();
    FDVWorkspace = nullptr;
}
