/*
 * Gives the program's dialogs their common behaviour: creation and destruction steps, modal loops,
 * task-bar entries, stacking, DPI changes and locking of controls during background work. The
 * forms meet in one unit-wide state object that holds the live form IDs, the task-bar windows and
 * the main form. The first show runs the creation step and then places the window. Closing by the
 * close box or by a modal result passes CloseQuery and DoClose, either of which can refuse. Free
 * and Release both run FormDestroy before the destructor, while the derived object is still whole.
 */
#include "BaseForm.h"

#include "DarkTheme.h"
#include "DialogServices.h"
#include "ImageCollections.h"
#include "ScaledFont.h"
#include "WindowList.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <utility>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>

// ---- Unit state.

namespace {

// The unit-wide lists and values of the base forms, declared in the order in
// which start-up gives them their first values and shut-down frees them.
// They are made with the program, before any window exists, never on first
// use; none of the lists owns its windows.
struct TBaseFormsUnitState {
    QList<TWindowBaseForm *> WindowList;
    QList<TWindowBaseForm *> WindowCycleList;
    int WindowCycleIndex = 0;
    // Raw pointers in order of registration: a window must leave this list before it is destroyed,
    // since nothing clears the entry by itself.
    QList<QWidget *> TaskBarButtonForms;
    bool CloseMainFormWithLastTaskBarForm = true;
    // Filled when the application is activated under a modal window, and emptied by the first
    // TBringToFrontEvent that is handled.
    QList<QPointer<TBaseForm>> BringToFrontForms;
    TFormIDRegistry FormIDs;
    QPointer<QWidget> ApplicationMainForm;
};

TBaseFormsUnitState baseFormsUnit;

// Registered with the program, so that the event type is fixed before the
// first window can post it.
const int bringToFrontMessage = QEvent::registerEventType();

// Carries the modal window to activate.
class TBringToFrontEvent : public QEvent
{
public:
    explicit TBringToFrontEvent(QWidget *modal)
        : QEvent(QEvent::Type(BringToFrontMessage())), Modal(modal)
    {
    }
    // The event is posted, so the modal window may be gone by delivery; the pointer is then null
    // and nothing is activated.
    QPointer<QWidget> Modal;
};

void closeApplicationMainForm()
{
    if (baseFormsUnit.ApplicationMainForm)
        baseFormsUnit.ApplicationMainForm->close();
}

// When the application is activated while a modal window is open, the
// windows with their own task-bar button that it blocks are listed and
// raised, and the modal window is activated.
void connectApplicationActivation()
{
    // One connection serves the whole program. While there is no application object the flag stays
    // false, so a later call can still connect.
    static bool connected = false;
    if (connected || !qApp)
        return;
    connected = true;
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            return;
        QWidget *modal = FindApplicationModalPopup();
        if (!modal)
            return;
        const QList<QWidget *> windows = baseFormsUnit.TaskBarButtonForms;
        for (QWidget *window : windows) {
            auto *form = dynamic_cast<TBaseForm *>(window);
            if (form && form->isVisible() && form != modal && !modal->isAncestorOf(form)) {
                // Every listed form gets an event, but the first one delivered raises the whole
                // list and clears it; the others then find nothing to do.
                baseFormsUnit.BringToFrontForms.append(form);
                QCoreApplication::postEvent(form, new TBringToFrontEvent(modal));
            }
        }
    });
}

// The child controls of a control in child order, without windows of their
// own.
QList<QWidget *> childControls(const QWidget *control)
{
    QList<QWidget *> children;
    for (QObject *child : control->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isWindow())
            children.append(widget);
    }
    return children;
}

QList<QAction *> ownedActions(const QWidget *control)
{
    return control->findChildren<QAction *>(Qt::FindDirectChildrenOnly);
}

// A control's own enabled state, whatever its parents are.
bool ownEnabled(const QWidget *control)
{
    // isEnabled() is also false for a child of a disabled parent. This attribute marks a widget
    // that was itself disabled, so EnableUI can restore exactly that.
    return !control->testAttribute(Qt::WA_ForceDisabled);
}

int pixelsPerInchOf(const QWidget *widget)
{
    // A device pixel ratio of 1.25 gives 120. The lower bound of 1 keeps the result usable as a
    // scale.
    return qMax(1, qRound(widget->devicePixelRatioF() * 96));
}

} // namespace

EFormError::EFormError(const QString &message) : std::runtime_error(message.toStdString()) {}

QString EFormError::message() const
{
    return QString::fromStdString(what());
}

// Removing an ID does not lower the counter, so a stale ID fails IsFormAlive instead of matching a
// newer form, until the 32-bit counter wraps.
quint32 TFormIDRegistry::Register()
{
    ++FFormIDCounter;
    FFormIDList.append(FFormIDCounter);
    return FFormIDCounter;
}

void TFormIDRegistry::Remove(quint32 AFormID)
{
    FFormIDList.removeOne(AFormID);
}

// Work that remembers the old ID now sees its form as gone, although the window lives on under the
// new one.
quint32 TFormIDRegistry::Renew(quint32 AFormID)
{
    Remove(AFormID);
    return Register();
}

void TFormIDRegistry::Free()
{
    FFormIDList = QList<quint32>();
}

TFormIDRegistry &FormIDRegistry()
{
    return baseFormsUnit.FormIDs;
}

QList<TWindowBaseForm *> &WindowList()
{
    return baseFormsUnit.WindowList;
}

QList<TWindowBaseForm *> &WindowCycleList()
{
    return baseFormsUnit.WindowCycleList;
}

int &WindowCycleIndex()
{
    return baseFormsUnit.WindowCycleIndex;
}

void StartUpBaseFormsUnit()
{
    baseFormsUnit.WindowList.clear();
    baseFormsUnit.WindowCycleList.clear();
    baseFormsUnit.WindowCycleIndex = 0;
    baseFormsUnit.TaskBarButtonForms.clear();
    baseFormsUnit.CloseMainFormWithLastTaskBarForm = true;
    baseFormsUnit.BringToFrontForms.clear();
}

// Does nothing while a form ID is still registered, because a live form may yet use these lists in
// its destructor.
void ShutDownBaseFormsUnit()
{
    if (!baseFormsUnit.FormIDs.List().isEmpty())
        return;
    // Freed, not only emptied: nothing of the lists outlives the last window.
    baseFormsUnit.WindowList = {};
    baseFormsUnit.WindowCycleList = {};
    baseFormsUnit.WindowCycleIndex = 0;
    baseFormsUnit.TaskBarButtonForms = {};
    baseFormsUnit.BringToFrontForms = {};
    baseFormsUnit.FormIDs.Free();
    baseFormsUnit.ApplicationMainForm = nullptr;
}

bool IsFormAlive(quint32 AFormID)
{
    return FormIDRegistry().Contains(AFormID);
}

void SetApplicationMainForm(QWidget *AForm)
{
    baseFormsUnit.ApplicationMainForm = AForm;
}

QWidget *ApplicationMainForm()
{
    return baseFormsUnit.ApplicationMainForm;
}

const QList<QWidget *> &TaskBarButtonForms()
{
    return baseFormsUnit.TaskBarButtonForms;
}

// Looks first at the active modal window, then at the active window, then through the visible
// task-bar windows from newest to oldest. AExcept keeps a window from being offered as its own
// owner. Null when nothing fits.
QWidget *UserWorkWindow(const QWidget *AExcept)
{
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != AExcept)
        return modal;
    if (QWidget *active = QApplication::activeWindow(); active && active != AExcept)
        return active;
    const QList<QWidget *> &forms = baseFormsUnit.TaskBarButtonForms;
    for (auto form = forms.crbegin(); form != forms.crend(); ++form)
        if (*form && *form != AExcept && (*form)->isVisible())
            return *form;
    return nullptr;
}

namespace {

// Takes AWindow off the list; the main form closes when the list is left
// without a window (or with the main form alone) while that is asked for.
void removeTaskBarWindow(QWidget *AWindow, bool AOnlyMainFormLeft)
{
    baseFormsUnit.TaskBarButtonForms.removeAll(AWindow);
    if (!baseFormsUnit.CloseMainFormWithLastTaskBarForm)
        return;
    // The window is already off the list here. With entries {main, editor}, removing editor leaves
    // {main}: that closes the main form when AOnlyMainFormLeft is true, but not when it is false,
    // which needs an empty list.
    const bool last = AOnlyMainFormLeft ? baseFormsUnit.TaskBarButtonForms.size() == 1
                                              && baseFormsUnit.TaskBarButtonForms.first() == ApplicationMainForm()
                                        : baseFormsUnit.TaskBarButtonForms.isEmpty();
    if (last)
        closeApplicationMainForm();
}

} // namespace

void AddTaskBarButtonWindow(QWidget *AWindow)
{
    if (!AWindow || baseFormsUnit.TaskBarButtonForms.contains(AWindow))
        return;
    baseFormsUnit.TaskBarButtonForms.append(AWindow);
    // A newly added window switches the automatic closing off; it stays off until DoClose of the
    // main form or the setter turns it on again.
    baseFormsUnit.CloseMainFormWithLastTaskBarForm = false;
    connectApplicationActivation();
}

void RemoveTaskBarButtonWindow(QWidget *AWindow)
{
    // Without this test, removing an unknown window while the list is empty could close the main
    // form.
    if (baseFormsUnit.TaskBarButtonForms.contains(AWindow))
        removeTaskBarWindow(AWindow, false);
}

bool CloseMainFormWithLastTaskBarForm()
{
    return baseFormsUnit.CloseMainFormWithLastTaskBarForm;
}

void SetCloseMainFormWithLastTaskBarForm(bool AValue)
{
    baseFormsUnit.CloseMainFormWithLastTaskBarForm = AValue;
}

int BringToFrontMessage()
{
    return bringToFrontMessage;
}

bool IsModalPopupOf(const QWidget *AWindow, const QWidget *AOwner)
{
    if (!AWindow || !AOwner || !AWindow->isWindow() || AWindow == AOwner || !AWindow->isEnabled())
        return false;
    // Ownership is compared by window, so a dialog parented to a button counts as a popup of the
    // window that holds the button.
    const QWidget *owner = AWindow->parentWidget() ? AWindow->parentWidget()->window() : nullptr;
    if (owner != AOwner->window())
        return false;
    return AWindow->isModal() || AWindow->windowModality() != Qt::NonModal;
}

QWidget *FindModalPopupOf(const QWidget *AOwner)
{
    QWidget *modal = QApplication::activeModalWidget();
    return IsModalPopupOf(modal, AOwner) ? modal : nullptr;
}

QWidget *FindApplicationModalPopup()
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal && modal->isEnabled() && modal->isVisible() ? modal : nullptr;
}

bool CanFocusControlIn(QWidget *AContainer, QWidget *AControl)
{
    if (!AContainer || !AControl)
        return false;
    if (AControl != AContainer && !AContainer->isAncestorOf(AControl))
        return false;
    if (!AControl->isVisible() || !AControl->isEnabled() || AControl->focusPolicy() == Qt::NoFocus)
        return false;
    // A form embedded in another window can take the focus only if everything above it is visible
    // and enabled as well; for a form that is itself a window there is nothing above to check.
    const QWidget *nearest = TImageLoadFunctions::GetParentBaseForm(AContainer);
    if (!nearest)
        nearest = AContainer->window();
    if (nearest->isWindow())
        return true;
    for (const QWidget *parent = nearest->parentWidget(); parent; parent = parent->parentWidget()) {
        if (!parent->isVisible() || !parent->isEnabled())
            return false;
    }
    return true;
}

// ---- TBaseForm.

TBaseForm::TBaseForm(QWidget *AOwner, Qt::WindowFlags AFlags) : QDialog(AOwner, AFlags)
{
    InitializeBaseForm();
}

void TBaseForm::InitializeBaseForm()
{
    FFeatureTourHost = new TFeatureTourHost(this);
    // Kept so that ApplyWindowParams can put the form back here after it has lived inside its
    // owner form.
    FOriginalParent = parentWidget();
    // A window opened while the active window sits on another screen opens
    // at the top-left corner of that screen's work area.
    if (QWidget *active = QApplication::activeWindow()) {
        QScreen *activeScreen = active->screen();
        if (active != this && activeScreen && activeScreen != screen())
            move(activeScreen->availableGeometry().topLeft());
    }

    FTaskBarButton = false;
    FFormID = FormIDRegistry().Register();

    const TBaseForm *holder = TImageLoadFunctions::GetParentBaseForm(parentWidget());
    // An embedded form takes the PPI of the form that holds it; others measure their own screen.
    FCurrentPPI = holder ? holder->CurrentPPI() : pixelsPerInchOf(this);
    FScalingFactor = FCurrentPPI / 96.0;
    FOwnerForm = nullptr;
    FOwnerForm_IsParent = false;

    if (const auto font = ObtainScaledFont(this, &UIFont()))
        setFont(*font);

    FHelpKeyword = QStringLiteral("GettingStarted.html");

    FEnableDisableBookmark = std::make_unique<TEnableDisableBookmark>();
    FScrollBarDarkTheme = false;
    FForwardingToSubForm = false;

    FDefaultImageList16x16 = new TVirtualImageList(this, ImageCollection16x16(), 16, FCurrentPPI);
    FDefaultImageList32x32 = new TVirtualImageList(this, ImageCollection32x32(), 32, FCurrentPPI);

    FImageCollector = std::make_unique<TImageLoadFunctions::TImageCollector>();

    // Takes the focus while the window is disabled: one pixel, outside the
    // client area, hidden until then.
    FFocusTrap = new QLineEdit(this);
    FFocusTrap->setObjectName(QStringLiteral("FocusTrap"));
    FFocusTrap->setGeometry(-10, -10, 1, 1);
    FFocusTrap->hide();
}

TBaseForm::~TBaseForm()
{
    FormIDRegistry().Remove(FFormID);
    // Set before the task-bar entry is dropped, so that SetTaskBarButton takes the form off the
    // list but does not rebuild a window that is going away.
    FDestroying = true;
    SetTaskBarButton(false);
    FEnableDisableBookmark.reset();
    if (FAutoNil)
        FAutoNil();
    baseFormsUnit.BringToFrontForms.removeAll(this);
    // Owned windows first, each through its own destruction steps; then the
    // controls, while the collector still exists for those that unbind
    // pictures as they go.
    const QObjectList owned = children();
    // Destroying one child can destroy others. The guarded pointers then turn null and are
    // skipped, or deleted as null, which does nothing.
    QList<QPointer<QObject>> guarded;
    for (QObject *child : owned)
        guarded.append(child);
    for (const QPointer<QObject> &child : guarded) {
        if (auto *form = qobject_cast<TBaseForm *>(child.data()))
            form->Free();
    }
    for (const QPointer<QObject> &child : guarded)
        delete child.data();
    FImageCollector.reset();
}

void TBaseForm::AfterConstruction()
{
    if (FCreated)
        return;
    // Set before DoCreate, so that a form shown from inside its own FormCreate does not start the
    // creation step again.
    FCreated = true;
    DoCreate();
}

void TBaseForm::DoCreate()
{
    // FormCreate comes before the theme, so the controls it makes are coloured too.
    FormCreate();
    ApplyTheme();
    FThemeApplied = true;
}

// FormDestroy has to run before delete: once the base destructor is reached, the derived part of
// the object no longer exists.
void TBaseForm::Free()
{
    BeforeDestruction();
    delete this;
}

// Deletion waits for the event loop; the DeferredDelete case in event() then runs
// BeforeDestruction.
void TBaseForm::Release()
{
    deleteLater();
}

void TBaseForm::BeforeDestruction()
{
    // A form can be released and then freed by its parent before the event arrives; the flag keeps
    // FormDestroy from running twice. The ID goes first, so IsFormAlive is already false inside
    // FormDestroy.
    if (FBeforeDestructionDone)
        return;
    FBeforeDestructionDone = true;
    FormIDRegistry().Remove(FFormID);
    FormDestroy();
}

quint32 TBaseForm::RenewFormID()
{
    FFormID = FormIDRegistry().Renew(FFormID);
    return FFormID;
}

quint32 TBaseForm::DoRenewFormID()
{
    return RenewFormID();
}

int TBaseForm::ScaleValue(int AValue) const
{
    // Halves round upwards: at 120 PPI, 6 gives 7.5 and becomes 8, while -6 gives -7.5 and becomes
    // -7.
    return int(std::floor(double(AValue) * FCurrentPPI / 96 + 0.5));
}

bool TBaseForm::IsDarkThemeActive() const
{
    return CurrentTheme() == themeDark;
}

void TBaseForm::ApplyTheme()
{
    if (CurrentTheme() == themeDark)
        ApplyDarkThemeToForm(this);
}

// ---- Owner form and task-bar button.

void TBaseForm::CheckOwnerFormAllowed() const
{
    // The setters call this before changing a field, so a refused call leaves the form as it was.
    if (this == ApplicationMainForm())
        throw EFormError(QStringLiteral("Internal Error: This operation is not valid for a main or MDI form."));
    if (FTaskBarButton)
        throw EFormError(QStringLiteral("Internal Error: This operation is not valid for a form with a TaskBar button."));
}

void TBaseForm::SetOwnerForm(QWidget *AValue)
{
    if (AValue == FOwnerForm)
        return;
    CheckOwnerFormAllowed();
    FOwnerForm = AValue;
    RecreateWnd();
}

void TBaseForm::SetOwnerForm_IsParent(bool AValue)
{
    if (AValue == FOwnerForm_IsParent)
        return;
    CheckOwnerFormAllowed();
    FOwnerForm_IsParent = AValue;
    // Without an owner form the flag has no effect on the window, so the rebuild is left to
    // SetOwnerForm.
    if (FOwnerForm)
        RecreateWnd();
}

void TBaseForm::RemoveTaskBarButtonEntry(bool AOnlyMainFormLeft)
{
    removeTaskBarWindow(this, AOnlyMainFormLeft);
}

void TBaseForm::SetTaskBarButton(bool AValue)
{
    if (AValue == FTaskBarButton)
        return;
    if (FTaskBarButton)
        RemoveTaskBarButtonEntry(false);
    if (AValue && (FOwnerForm || FOwnerForm_IsParent))
        throw EFormError(QStringLiteral("A MDI child or a contained form can not have its own task bar button."));
    FTaskBarButton = AValue;
    if (AValue) {
        baseFormsUnit.TaskBarButtonForms.append(this);
        connectApplicationActivation();
    }
    if (FDestroying)
        return;
    RecreateWnd();
}

// Changes the entry without touching the window: the stacking follows at the next show or
// RecreateWnd. Unlike SetTaskBarButton, removal here closes the main form when it alone remains
// listed, provided that closing is switched on.
void TBaseForm::SetTaskBarButtonNoRecreateWnd(bool AValue)
{
    if (AValue == FTaskBarButton)
        return;
    if (FTaskBarButton)
        RemoveTaskBarButtonEntry(true);
    if (AValue && (FOwnerForm || FOwnerForm_IsParent))
        throw EFormError(QStringLiteral("A MDI child or a contained form can not have its own task bar button."));
    FTaskBarButton = AValue;
    if (AValue) {
        baseFormsUnit.TaskBarButtonForms.append(this);
        connectApplicationActivation();
    }
}

void TBaseForm::ApplyWindowParams()
{
    // A window parented to its owner form lives inside it.
    if (FOwnerForm && FOwnerForm_IsParent) {
        // setParent() hides the widget, so it is skipped when the form already sits in its owner.
        // RecreateWnd shows the form again afterwards.
        if (parentWidget() != FOwnerForm || isWindow())
            setParent(FOwnerForm, Qt::Widget);
        FParentedToOwner = true;
        return;
    }
    if (FParentedToOwner) {
        setParent(FOriginalParent, windowFlags() | Qt::Window);
        FParentedToOwner = false;
    }
    // A form embedded by its user follows no window rules.
    if (!isWindow())
        return;
    // Its own task-bar button: a window of its own with no window above it;
    // otherwise it stays above its owner form, or above its parent.
    QWindow *handle = windowHandle();
    // Before the first show there may be no native window to stack; showEvent calls this method
    // again once there is one.
    if (!handle)
        return;
    // Null stays in force for a form with a task-bar button and detaches it from any window above.
    QWindow *above = nullptr;
    if (!FTaskBarButton) {
        if (FOwnerForm)
            above = FOwnerForm->window()->windowHandle();
        else if (parentWidget())
            above = parentWidget()->window()->windowHandle();
        else if (windowModality() != Qt::NonModal) {
            // A modal window made without an owner still belongs to the
            // window it blocks: left to itself it would stand above every
            // window of the program at once, pulling them all to the front,
            // and get a task-bar button of its own.
            if (QWidget *work = UserWorkWindow(this); work && work->windowHandle())
                above = work->windowHandle();
        }
    }
    if (handle->transientParent() != above)
        handle->setTransientParent(above);
}

void TBaseForm::RecreateWnd()
{
    if (FDestroying)
        return;
    // Both values are read first because reparenting moves and hides the form.
    const QPoint position = pos();
    const bool wasVisible = isVisible();
    ApplyWindowParams();
    move(position);
    if (wasVisible && !isVisible())
        show();
}

// ---- Showing, closing, modal results.

bool TBaseForm::NeedsDarkFrameRefresh() const
{
    return IsDarkThemeActive() && testAttribute(Qt::WA_WState_Created) && !FDestroying && isWindow()
           && !FOwnerForm_IsParent;
}

void TBaseForm::RefreshDarkFrame()
{
    // The frame is redrawn by the window manager; only the caption request
    // remains.
    UpdateFormCaptionTheme(this, true);
}

void TBaseForm::setVisible(bool AVisible)
{
    bool creating = false;
    if (AVisible) {
        AfterConstruction();
        // After AfterConstruction the theme is normally applied; it is still missing when the form
        // is shown from inside its own creation step, which is the case handled below.
        creating = !testAttribute(Qt::WA_WState_Created);
        // Dark from the first paint, even before the theme step.
        if (creating && IsDarkThemeActive() && !FThemeApplied)
            SetControlColor(this, DarkWindowColor);
    }
    QDialog::setVisible(AVisible);
    if (AVisible) {
        if (NeedsDarkFrameRefresh())
            RefreshDarkFrame();
        else if (IsDarkThemeActive() && testAttribute(Qt::WA_WState_Created))
            UpdateFormCaptionTheme(this, true);
    }
}

void TBaseForm::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    // An embedded form is placed by its container, so it skips stacking and positioning but still
    // gets DoShow.
    if (isWindow()) {
        ApplyWindowParams();
        ApplyPosition();
    }
    DoShow();
}

void TBaseForm::ApplyPosition()
{
    // Counts as applied after the first show whatever Position says, so a window the user has
    // moved stays there when shown again.
    if (std::exchange(FPositionApplied, true))
        return;
    QRect area;
    switch (Position) {
    case poScreenCenter:
    case poDesktopCenter:
        if (const QScreen *screen = this->screen())
            area = screen->availableGeometry();
        break;
    case poMainFormCenter:
        if (const QWidget *main = ApplicationMainForm(); main && main != this)
            area = main->frameGeometry();
        break;
    case poOwnerFormCenter:
        if (const QWidget *owner = parentWidget())
            area = owner->window()->frameGeometry();
        break;
    case poDesigned:
    case poDefault: break;
    }
    // The rectangle stays invalid when no case found one, and the form is then not moved. A work
    // area of 1920 by 1080 at the origin has its centre at (959, 539), so a 400 by 300 form goes
    // to (759, 389).
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
}

void TBaseForm::DoShow()
{
    FormShow();
    // Undoes what DoClose set when it hid the main form instead of closing it.
    if (this == ApplicationMainForm() && FTaskBarButton)
        baseFormsUnit.CloseMainFormWithLastTaskBarForm = false;
}

bool TBaseForm::CloseQuery()
{
    bool canClose = true;
    FormCloseQuery(canClose);
    return canClose;
}

void TBaseForm::DoClose(TCloseAction &Action)
{
    FormClose(Action);
    // The main form counts as one entry, so more than one means other windows are still open. It
    // is then hidden rather than closed, and the flag lets removeTaskBarWindow close it later.
    if (this == ApplicationMainForm() && FTaskBarButton && Action != caNone && baseFormsUnit.TaskBarButtonForms.size() > 1) {
        Action = caNone;
        baseFormsUnit.CloseMainFormWithLastTaskBarForm = true;
        hide();
    }
}

void TBaseForm::closeEvent(QCloseEvent *AEvent)
{
    // A refusal clears a pending modal result, so the loop goes on as if nothing had been chosen.
    if (!CloseQuery()) {
        AEvent->ignore();
        if (FModalLoop)
            FModalResult = mrNone;
        return;
    }
    TCloseAction action = caHide;
    DoClose(action);
    switch (action) {
    case caNone:
        AEvent->ignore();
        if (FModalLoop)
            FModalResult = mrNone;
        return;
    case caMinimize:
        AEvent->ignore();
        showMinimized();
        return;
    case caHide:
    case caFree:
        // The modal loop is ended through QDialog::done, because this class's own done() would
        // lead back to CloseModal and ask CloseQuery a second time. Closing without a result
        // counts as mrCancel.
        if (FModalLoop) {
            AEvent->ignore();
            if (FModalResult == mrNone)
                FModalResult = mrCancel;
            QDialog::done(FModalResult);
        } else {
            AEvent->accept();
        }
        if (action == caFree) {
            CloseFeatureTour();
            Release();
        }
        return;
    }
}

int TBaseForm::ShowModal()
{
    AfterConstruction();
    FModalResult = mrNone;
    // Must be set before exec(): that override sees the flag and enters QDialog's loop, whereas
    // without it exec() and ShowModal would call each other endlessly.
    FModalLoop = true;
    TKeyboardReturn keyboard(*this);
    exec();
    FModalLoop = false;
    keyboard.Done(*this);
    return FModalResult;
}

int TBaseForm::exec()
{
    // ShowModal runs its loop through exec() itself.
    if (FModalLoop)
        return QDialog::exec();
    return ShowModal();
}

void TBaseForm::SetModalResult(int AValue)
{
    // Outside a modal loop the value is merely stored. Inside one, anything but mrNone starts
    // closing the form.
    FModalResult = AValue;
    if (AValue != mrNone && FModalLoop)
        CloseModal();
}

void TBaseForm::CloseModal()
{
    // Any refusal resets the result to mrNone and returns, leaving the loop running.
    if (!CloseQuery()) {
        FModalResult = mrNone;
        return;
    }
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) {
        FModalResult = mrNone;
        return;
    }
    QDialog::done(FModalResult);
    if (action == caFree)
        Release();
}

namespace {
const char *const CancelButtonMark = "Cancel";
} // namespace

void TBaseForm::SetCancelButton(QPushButton *AButton, bool ACancel)
{
    AButton->setProperty(CancelButtonMark, ACancel);
}

bool TBaseForm::IsCancelButton(const QPushButton *AButton)
{
    // A button that was never marked has no such property, and the invalid value reads as false.
    return AButton->property(CancelButtonMark).toBool();
}

QPushButton *TBaseForm::CancelButton() const
{
    // A window may hold several marked buttons of which only the shown one
    // counts; a disabled one still claims the key.
    QPushButton *found = nullptr;
    for (QPushButton *button : findChildren<QPushButton *>()) {
        // The search is recursive and also reaches buttons in child windows, which must not answer
        // for this form.
        if (button->window() != this || !IsCancelButton(button))
            continue;
        if (button->isVisibleTo(this) && button->isEnabled())
            return button;
        // Ranks the fallbacks: the first visible but disabled button beats any hidden one. With a
        // hidden A and a disabled, visible B the result is B, and Escape is swallowed.
        if (!found || (!found->isVisibleTo(this) && button->isVisibleTo(this)))
            found = button;
    }
    return found;
}

// Asks for the trap's own hidden flag rather than isVisible(), so the answer also holds while the
// form itself is not on screen.
bool TBaseForm::IsUIDisabled() const { return FFocusTrap && !FFocusTrap->isHidden(); }

void TBaseForm::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier) {
        // Escape is the cancel button's key: it never ends work that the
        // window has locked the user out of, only the close box does.
        if (QPushButton *cancel = CancelButton()) {
            if (cancel->isVisibleTo(this) && cancel->isEnabled())
                cancel->click();
            AEvent->accept();
            return;
        }
        if (IsUIDisabled()) {
            AEvent->accept();
            return;
        }
        // QDialog would turn Escape into reject() and close the window; a form outside a modal
        // loop passes the key on as a plain widget instead.
        if (!FModalLoop) {
            QWidget::keyPressEvent(AEvent);
            return;
        }
    }
    QDialog::keyPressEvent(AEvent);
}

void TBaseForm::accept()
{
    if (FModalLoop)
        SetModalResult(mrOk);
    else
        close();
}

void TBaseForm::reject()
{
    if (FModalLoop)
        SetModalResult(mrCancel);
    else
        close();
}

void TBaseForm::done(int AResult)
{
    // ShowModal's caller sees a rejection as mrCancel; other results pass unchanged, and
    // CloseQuery can still refuse them.
    if (FModalLoop)
        SetModalResult(AResult == QDialog::Rejected ? mrCancel : AResult);
    else
        QDialog::done(AResult);
}

// ---- Events.

bool TBaseForm::IsBlockedBy(const QWidget *AModal) const
{
    // A modal window does not block itself, the widgets inside it or a form that contains it.
    return AModal && AModal != window() && !AModal->isAncestorOf(this) && !isAncestorOf(AModal);
}

bool TBaseForm::event(QEvent *AEvent)
{
    const int type = AEvent->type();
    // Tested apart from the switch because the type is registered at run time and cannot be a case
    // label.
    if (type == BringToFrontMessage()) {
        if (baseFormsUnit.BringToFrontForms.isEmpty())
            return QDialog::event(AEvent);
        const QList<QPointer<TBaseForm>> forms = baseFormsUnit.BringToFrontForms;
        // Cleared before raising, so the events still queued for the other forms find an empty
        // list.
        baseFormsUnit.BringToFrontForms.clear();
        // Raised from last to first: of A, B and C, A ends on top, and the modal window is then
        // put above them all.
        for (auto it = forms.crbegin(); it != forms.crend(); ++it) {
            if (*it)
                (*it)->raise();
        }
        if (QWidget *modal = static_cast<TBringToFrontEvent *>(AEvent)->Modal) {
            modal->raise();
            modal->activateWindow();
        }
        return true;
    }
    switch (type) {
    case QEvent::DeferredDelete:
        // Must precede QDialog::event, which deletes the object for this event.
        BeforeDestruction();
        break;
    case QEvent::ScreenChangeInternal:
        CheckMonitorDpi();
        break;
    case QEvent::WindowActivate:
        // A window with its own task-bar button, clicked in the task bar
        // while a modal window blocks it, hands the activation on.
        if (FTaskBarButton) {
            QWidget *modal = FindApplicationModalPopup();
            if (modal && IsBlockedBy(modal))
                modal->activateWindow();
        }
        break;
    default:
        break;
    }
    return QDialog::event(AEvent);
}

// ---- Disabling for background work.

void TBaseForm::DisableUI(TEnableDisableBookmark *ABookmark)
{
    if (!ABookmark)
        return;
    // Read before the walk, since disabling a control takes its focus away.
    QWidget *focused = window()->focusWidget();
    const std::function<void(QWidget *)> walk = [&](QWidget *control) {
        for (QWidget *child : childControls(control)) {
            walk(child);
            // An already recorded control keeps its first record; otherwise a second DisableUI
            // would store the locked state as the one to restore. Its children have been walked by
            // then, so controls added since are still caught.
            if (ABookmark->HasControl(child))
                continue;
            ABookmark->AddControl(child, ownEnabled(child));
            if (child == focused)
                ABookmark->SetFocusedControl(child);
            // The trap stays enabled because it has to accept the focus while everything else is
            // locked.
            if (child != FFocusTrap)
                child->setEnabled(false);
        }
        for (QAction *action : ownedActions(control)) {
            if (ABookmark->HasAction(action))
                continue;
            ABookmark->AddAction(action, action->isEnabled());
            action->setEnabled(false);
        }
    };
    walk(this);
    FFocusTrap->show();
    if (FFocusTrap->window()->isActiveWindow() && FFocusTrap->isVisible() && FFocusTrap->isEnabled())
        FFocusTrap->setFocus();
}

void TBaseForm::DisableUI()
{
    DisableUI(FEnableDisableBookmark.get());
}

void TBaseForm::EnableUI(TEnableDisableBookmark *ABookmark)
{
    if (!ABookmark)
        return;
    QWidget *top = window();
    QWidget *refocus = nullptr;
    const std::function<void(QWidget *)> walk = [&](QWidget *control) {
        // Once both tables are empty, nothing is left to restore and the walk stops early.
        if (ABookmark->ControlsDict.isEmpty() && ABookmark->ActionsDict.isEmpty())
            return;
        for (QWidget *child : childControls(control)) {
            walk(child);
            // Controls created while the window was locked are not recorded and keep the state
            // they have.
            if (!ABookmark->HasControl(child))
                continue;
            child->setEnabled(ABookmark->ControlsDict.value(child));
            // The focus is given after the walk: children are restored before their parents, so at
            // this point a parent may still be disabled and the control unable to take it.
            if (child == ABookmark->FocusedControl())
                refocus = child;
            ABookmark->RemoveControl(child);
        }
        for (QAction *action : ownedActions(control)) {
            if (!ABookmark->HasAction(action))
                continue;
            action->setEnabled(ABookmark->ActionsDict.value(action));
            ABookmark->RemoveAction(action);
        }
    };
    // Starts at the top window, wider than DisableUI, so recorded controls that now sit elsewhere
    // in the same window are found too.
    walk(top);
    // Qt gives the focus at once when the window is active, else when it
    // becomes active.
    if (refocus && CanFocusControlIn(top, refocus))
        refocus->setFocus();
    // Comes after refocusing, because hiding a focused widget makes Qt choose the next focus
    // itself.
    FFocusTrap->hide();
}

void TBaseForm::EnableUI()
{
    EnableUI(FEnableDisableBookmark.get());
    // Drops the records of controls the walk did not reach, such as destroyed ones, so the next
    // DisableUI starts afresh.
    FEnableDisableBookmark->Clear();
}

// ---- Layout helpers.

void TBaseForm::ArrangeRowControls(int &ATop, const QList<QWidget *> &AControls, QWidget *AContainer)
{
    // Qt lays out in 96-DPI units, so the design values stand as they are.
    const int band = 28;
    const int gap = 8;
    // The first control decides for the row: if it is missing or hidden, the row takes no height
    // and ATop stays put.
    if (AControls.isEmpty() || !AControls.first() || AControls.first()->isHidden())
        return;
    int rowHeight = band;
    for (QWidget *control : AControls) {
        if (!control || control->isHidden())
            continue;
        // A control 20 high fits exactly (8 + 20 = 28) and is centred 4 below ATop. One 40 high
        // makes the row 48 and also sits 4 below ATop.
        if (gap + control->height() > band) {
            rowHeight = qMax(rowHeight, gap + control->height());
            control->move(control->x(), ATop + gap / 2);
        } else {
            control->move(control->x(), ATop + (band - control->height()) / 2);
        }
    }
    // ATop becomes the start of the next row, and the container is cut to end there.
    ATop += rowHeight;
    if (AContainer)
        AContainer->resize(AContainer->width(), ATop);
}

STAIChatAttachFormInfo TBaseForm::ObtainAIChatAttachmentInfo(bool AForDisplayOnly)
{
    Q_UNUSED(AForDisplayOnly);
    return STAIChatAttachFormInfo();
}

QList<STAICodeBlockAction> TBaseForm::ObtainAICodeBlockActions()
{
    return {};
}

// ---- DPI.

void TBaseForm::CheckMonitorDpi()
{
    // An embedded form is not measured here; it gets its PPI from its holder through
    // SetPPIRecursively.
    if (isWindow())
        ChangeMonitorDpi(pixelsPerInchOf(this));
}

void TBaseForm::ChangeMonitorDpi(int ANewDPI)
{
    if (ANewDPI <= 0 || ANewDPI == FCurrentPPI)
        return;
    const int oldDPI = FCurrentPPI;
    // CurrentPPI is still the old value during the first call and already the new one during the
    // last. A non-positive or unchanged DPI has been turned away above.
    DoBeforeMonitorDpiChanged(oldDPI, ANewDPI);
    ScaleForPPI(ANewDPI);
    DoAfterMonitorDpiChanged(oldDPI, ANewDPI);
}

void TBaseForm::SetPPIRecursively(int ANewPPI)
{
    FCurrentPPI = ANewPPI;
    FDefaultImageList16x16->SetPixelsPerInch(ANewPPI);
    FDefaultImageList32x32->SetPixelsPerInch(ANewPPI);
    const std::function<void(QWidget *)> walk = [&](QWidget *control) {
        for (QWidget *child : childControls(control)) {
            // A nested form handles its own subtree, so that its image lists change as well; plain
            // controls are just searched for more forms. The two DPI notices below walk the same
            // way.
            if (auto *form = qobject_cast<TBaseForm *>(child))
                form->SetPPIRecursively(ANewPPI);
            else
                walk(child);
        }
    };
    walk(this);
}

void TBaseForm::ScaleForPPI(int ANewPPI)
{
    if (ANewPPI <= 0)
        return;
    SetPPIRecursively(ANewPPI);
    // Follows the PPI change, so the pictures are loaded with the image lists already at their new
    // size.
    TImageLoadFunctions::ReloadBindingImages(this);
}

void TBaseForm::DoBeforeMonitorDpiChanged(int AOldDPI, int ANewDPI)
{
    const std::function<void(QWidget *)> walk = [&](QWidget *control) {
        for (QWidget *child : childControls(control)) {
            if (auto *form = qobject_cast<TBaseForm *>(child))
                form->DoBeforeMonitorDpiChanged(AOldDPI, ANewDPI);
            else
                walk(child);
        }
    };
    walk(this);
}

void TBaseForm::DoAfterMonitorDpiChanged(int AOldDPI, int ANewDPI)
{
    TImageLoadFunctions::ReloadBindingImages(this);
    const std::function<void(QWidget *)> walk = [&](QWidget *control) {
        for (QWidget *child : childControls(control)) {
            if (auto *form = qobject_cast<TBaseForm *>(child))
                form->DoAfterMonitorDpiChanged(AOldDPI, ANewDPI);
            else
                walk(child);
        }
    };
    walk(this);
}

// ---- Other services.

void TBaseForm::FlashWindow(int AFlashCount)
{
    QWidget *target = window();
    if (target->isActiveWindow())
        return;
    // The duration is in milliseconds: 3 flashes at a flash time of 1000 alert for 3000. A product
    // of 0 makes Qt alert until the window is activated.
    QApplication::alert(target, AFlashCount * QApplication::cursorFlashTime());
}

void TBaseForm::ForwardMouseWheelToSubForm(QWidget *ASubForm, QWheelEvent *AEvent)
{
    if (!ASubForm || !AEvent || FForwardingToSubForm)
        return;
    // Qt passes an unaccepted wheel event up through the parents, which can lead back here; the
    // flag stops that from recursing.
    FForwardingToSubForm = true;
    QWheelEvent forwarded(ASubForm->mapFromGlobal(AEvent->globalPosition()), AEvent->globalPosition(),
                          AEvent->pixelDelta(), AEvent->angleDelta(), AEvent->buttons(), AEvent->modifiers(),
                          AEvent->phase(), AEvent->inverted());
    // Events start out accepted, so this is cleared first to let isAccepted() tell whether the
    // sub-form took the wheel. If it did not, QDialog handles the original.
    forwarded.ignore();
    QCoreApplication::sendEvent(ASubForm, &forwarded);
    FForwardingToSubForm = false;
    if (forwarded.isAccepted()) {
        AEvent->accept();
        return;
    }
    QDialog::wheelEvent(AEvent);
}
