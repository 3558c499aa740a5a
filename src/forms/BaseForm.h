// TBaseForm: the base class of every window of the application (dialogs,
// designers, the workspace window, popups, dockable windows).
//
// Life cycle. Construction registers the window's FormID and makes its image
// lists, image collector, enable/disable bookmark and focus trap. Then the
// window's OnCreate step runs (FormCreate), right after it the theme step
// (ApplyTheme); only then does the code that opens the window prepare its
// content and show it. C++ runs a base constructor before the descendant's,
// so these two steps run from AfterConstruction: create windows with
// TBaseForm::Create<T>(...), which calls it; a window shown or run modally
// without it gets both steps before it first appears.
//
// Closing: CloseQuery (FormCloseQuery may veto), then DoClose with the close
// action (FormClose may change it): caNone keeps the window, caHide hides
// it, caFree hides and frees it, caMinimize minimizes it. A modal window
// (ShowModal) ends with its ModalResult; setting a non-zero ModalResult
// closes it through the same close query and close action.
//
// Destruction: from BeforeDestruction on, IsFormAlive answers false for the
// window; FormDestroy runs there. Free a window with Free() or deleteLater()
// so that this happens before any descendant's destructor runs; a plain
// delete still removes the identifier, but only in TBaseForm's destructor.
// Base forms owned by a window are freed the same way before its controls.
//
// DPI: a window has a current pixels-per-inch value (CurrentPPI), 96 times
// its screen's scale, followed when the window moves to a screen of another
// scale. Qt lays controls out in device-independent pixels, so geometry is
// written in 96-DPI design units as it stands; CurrentPPI decides which
// picture variants are loaded and at how many device pixels. Pictures bound
// through the image loader are loaded again after every change, in this
// window and in base forms embedded in it. ChangeMonitorDpi runs a change
// (tests call it to set the DPI).
//
// All of this runs on the main thread.
#pragma once

#include "EnableDisableBookmark.h"
#include "FeatureTourHost.h"
#include "ImageLoadFunctions.h"
#include "MessageDialog.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

class QLineEdit;
class QPushButton;
class QWheelEvent;
class TBaseForm;
class TVirtualImageList;

// Modal results: the message dialog's own, so that a file that also reads
// the platform's names sees one set.
using zplatform::mrCancel;
using zplatform::mrNo;
using zplatform::mrNone;
using zplatform::mrOk;
using zplatform::mrYes;

enum TCloseAction { caNone, caHide, caFree, caMinimize };

// Raised by the window rules below (owner form, task-bar button).
class EFormError : public std::runtime_error
{
public:
    explicit EFormError(const QString &message);
    QString message() const;
};

// The live-window identifiers: a list of the identifiers of the living base
// forms in creation order and a counter that only grows (the first window
// gets 1; no identifier is ever handed out twice).
class TFormIDRegistry
{
public:
    quint32 Register();
    void Remove(quint32 AFormID);
    // Removes the old identifier and registers a new one.
    quint32 Renew(quint32 AFormID);
    // Frees the list of identifiers; the counter keeps going.
    void Free();
    bool Contains(quint32 AFormID) const { return FFormIDList.contains(AFormID); }
    quint32 Counter() const { return FFormIDCounter; }
    const QList<quint32> &List() const { return FFormIDList; }

private:
    QList<quint32> FFormIDList;
    quint32 FFormIDCounter = 0;
};

// The registry of the application's windows.
TFormIDRegistry &FormIDRegistry();

// The unit-wide state of the base forms (the window lists, the task-bar
// windows and their close rule, the windows waiting to be raised, the
// identifiers) is made with the program, before the first window. Start-up
// gives it its first values in that order; shut-down, after the last window
// has gone, frees the lists in the same order. Shut-down does nothing while a
// window is still registered, and the identifier counter is never reset, so
// that no identifier is ever handed out twice.
void StartUpBaseFormsUnit();
void ShutDownBaseFormsUnit();

// True while a base form with that identifier exists, has not begun its
// destruction and has not renewed its identifier. Every callback that comes
// back from a background thread or the core library carries the identifier
// of the window that started the work and does nothing when this is false.
bool IsFormAlive(quint32 AFormID);

// The application's main form (the hidden hub window); nothing until set.
void SetApplicationMainForm(QWidget *AForm);
QWidget *ApplicationMainForm();

// The windows with their own task-bar button, in the order they got it.
const QList<QWidget *> &TaskBarButtonForms();
// The window the user works in, other than AExcept: the open modal window,
// else the active window, else the last shown window with its own task-bar
// button; nothing when there is none.
QWidget *UserWorkWindow(const QWidget *AExcept = nullptr);
// A main window that is no base form (the workspace window) has its own
// task-bar button as long as it is listed here. Listing it clears
// CloseMainFormWithLastTaskBarForm, as a shown main form with a button does;
// taking it off closes the main form when it was the last one listed and the
// flag is set.
void AddTaskBarButtonWindow(QWidget *AWindow);
void RemoveTaskBarButtonWindow(QWidget *AWindow);
// When set, the main form is closed as the last window leaves
// TaskBarButtonForms. Set at start.
bool CloseMainFormWithLastTaskBarForm();
void SetCloseMainFormWithLastTaskBarForm(bool AValue);
// The event that raises the listed task-bar windows and activates a modal
// window when the application is activated while the modal window is open.
int BringToFrontMessage();

// Whether AWindow is an enabled modal window owned by AOwner.
bool IsModalPopupOf(const QWidget *AWindow, const QWidget *AOwner);
// The modal window that AOwner's window has open, or null.
QWidget *FindModalPopupOf(const QWidget *AOwner);
// The application's open modal window, or null.
QWidget *FindApplicationModalPopup();

// Whether AControl lies inside AContainer and can take the focus, and the
// window around AContainer is shown and enabled (only checked when that
// window is embedded in another).
bool CanFocusControlIn(QWidget *AContainer, QWidget *AControl);

struct STAIChatAttachFormInfo {
    QString BubbleCaption;
    QString BubbleHintAttach;
    QString BubbleHintAttached;
    qint32 BubbleImageIndex = -1;
    TBaseForm *Form = nullptr;
    quint32 FormID = 0;
    void *FormServiceHandle = nullptr;

    // The cleared value.
    void Init() { *this = STAIChatAttachFormInfo(); }
};

using TAICodeBlockActionExecuteEvent = std::function<void(const QString &ACode)>;

struct STAICodeBlockAction {
    QString Caption;
    TAICodeBlockActionExecuteEvent Event;

    static STAICodeBlockAction New(const QString &ACaption, TAICodeBlockActionExecuteEvent AEvent)
    {
        return STAICodeBlockAction{ACaption, std::move(AEvent)};
    }
};

class TBaseForm : public QDialog
{
    Q_OBJECT
    // Read by name by the dark scroll bars.
    Q_PROPERTY(bool ScrollBarDarkTheme READ ScrollBarDarkTheme WRITE SetScrollBarDarkTheme)

public:
    explicit TBaseForm(QWidget *AOwner = nullptr, Qt::WindowFlags AFlags = Qt::Window);
    ~TBaseForm() override;

    // Makes a window and runs its OnCreate and theme steps.
    template <class T, class... Args>
    static T *Create(Args &&...args)
    {
        T *form = new T(std::forward<Args>(args)...);
        form->AfterConstruction();
        return form;
    }
    // Runs DoCreate once.
    void AfterConstruction();
    // BeforeDestruction, then the window is deleted.
    void Free();
    // Frees the window once the current event has been handled.
    void Release();

    quint32 FormID() const { return FFormID; }
    // Replaces the identifier: callbacks addressed to the old one then find
    // the window dead.
    quint32 RenewFormID();
    virtual quint32 DoRenewFormID();

    // The control scale factor at construction.
    double ScalingFactor() const { return FScalingFactor; }
    int CurrentPPI() const { return FCurrentPPI; }
    // A 96-DPI value at the current pixels per inch, in device pixels.
    int ScaleValue(int AValue) const;
    int GetScaledValue(int AValue) const { return ScaleValue(AValue); }
    // Pixels and DPI-independent milli-points (thousandths of a pixel at
    // 96 DPI) at the window's current scale factor.
    int PixelToMilliPt(int APixel) const;
    int MilliPtToPixel(int AMilliPt) const;

    // Where the window opens: as designed, or centred on the screen, the
    // desktop, the main window or its owner. A centred window keeps the
    // place its position gives it when a stored layout is restored.
    enum TPosition { poDesigned, poDefault, poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
    TPosition Position = poDesigned;

    QWidget *OwnerForm() const { return FOwnerForm; }
    void SetOwnerForm(QWidget *AValue);
    bool OwnerForm_IsParent() const { return FOwnerForm_IsParent; }
    void SetOwnerForm_IsParent(bool AValue);
    bool TaskBarButton() const { return FTaskBarButton; }
    void SetTaskBarButton(bool AValue);
    void SetTaskBarButtonNoRecreateWnd(bool AValue);

    bool ScrollBarDarkTheme() const { return FScrollBarDarkTheme; }
    void SetScrollBarDarkTheme(bool AValue) { FScrollBarDarkTheme = AValue; }
    bool ThemeApplied() const { return FThemeApplied; }
    bool IsDarkThemeActive() const;
    // The keyword this window asks the help viewer for: a page number of the
    // manual, or "GettingStarted.html" (its first page) until one is set.
    QString HelpKeyword() const { return FHelpKeyword; }
    void SetHelpKeyword(const QString &AValue) { FHelpKeyword = AValue; }
    // A window that is not a base form carries its help keyword in this
    // property.
    static constexpr const char *HelpKeywordProperty = "HelpKeyword";

    TVirtualImageList *DefaultImageList16x16() const { return FDefaultImageList16x16; }
    TVirtualImageList *DefaultImageList32x32() const { return FDefaultImageList32x32; }
    TImageLoadFunctions::TImageCollector *ImageCollector() const { return FImageCollector.get(); }
    TEnableDisableBookmark *EnableDisableBookmark() const { return FEnableDisableBookmark.get(); }
    QLineEdit *FocusTrap() const { return FFocusTrap; }

    // Shows the window modally and answers its modal result.
    int ShowModal();
    // A window run by exec() runs as ShowModal does, so that its buttons,
    // its close box and Escape end the run with a modal result.
    int exec() override;
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int AValue);

    // The button Escape presses. While it is disabled or hidden, Escape does
    // nothing, so a window busy with work it cannot drop is not closed.
    static void SetCancelButton(QPushButton *AButton, bool ACancel = true);
    static bool IsCancelButton(const QPushButton *AButton);
    // The first button of this window marked as its cancel button, or none.
    QPushButton *CancelButton() const;
    // The window's controls are disabled while it waits for background work.
    bool IsUIDisabled() const;

    // Disables every control and action of the window, recording their
    // states, and parks the focus on the focus trap; EnableUI gives back what
    // was recorded.
    virtual void DisableUI(TEnableDisableBookmark *ABookmark);
    virtual void DisableUI();
    virtual void EnableUI(TEnableDisableBookmark *ABookmark);
    virtual void EnableUI();

    // Lays out one row of controls from ATop: a band 28 high, taller when a
    // control needs more than 28 less an 8 gap; controls centred in the band
    // or, when tall, 4 below its top. ATop moves below the row and the
    // container takes ATop as its height.
    virtual void ArrangeRowControls(int &ATop, const QList<QWidget *> &AControls, QWidget *AContainer);

    // The theme step: the dark theme for the whole window when the theme is
    // dark; nothing in the light theme. Descendants call it first and then
    // colour their own controls.
    virtual void ApplyTheme();

    virtual STAIChatAttachFormInfo ObtainAIChatAttachmentInfo(bool AForDisplayOnly);
    // Actions offered on code blocks of AI answers; none by default.
    virtual QList<STAICodeBlockAction> ObtainAICodeBlockActions();

    // A DPI change: DoBeforeMonitorDpiChanged, ScaleForPPI, then
    // DoAfterMonitorDpiChanged. Nothing when the value does not change.
    void ChangeMonitorDpi(int ANewDPI);
    // Takes the new pixels per inch (with the embedded base forms and the
    // image lists) and reloads the bound pictures.
    virtual void ScaleForPPI(int ANewPPI);
    virtual void DoBeforeMonitorDpiChanged(int AOldDPI, int ANewDPI);
    virtual void DoAfterMonitorDpiChanged(int AOldDPI, int ANewDPI);

    // Draws attention to the window (or the window it is embedded in) unless
    // it is the active one.
    void FlashWindow(int AFlashCount);
    // Gives a wheel event to an embedded sub-form first, then, when it was not
    // taken, to this window's own handling.
    void ForwardMouseWheelToSubForm(QWidget *ASubForm, QWheelEvent *AEvent);

    // The feature tour of the window (TFeatureTourHost): a window declares
    // its tour by its type; ShowFeatureTourIfNeeded makes the tour window
    // (none when the user finished that tour, unless the registry check is
    // skipped), and overrides point cards at their controls and prepare it.
    TFeatureTourWindow *FeatureTour() const { return FFeatureTourHost->Tour(); }
    TFeatureTourType FeatureTourType() const { return GetFeatureTourType(); }
    virtual TFeatureTourType GetFeatureTourType() const { return FeatureTourTypeUnknown; }
    virtual void ShowFeatureTourIfNeeded(bool ASkipRegistryCheck, bool ARestart);
    // With AWithDelay the tour pops up 1000 ms later.
    virtual void PopupFeatureTour(bool AWithDelay);
    virtual void HideFeatureTour();
    virtual void CloseFeatureTour();
    // Pops a visible tour up again, so that it follows its target after a
    // layout change.
    virtual void RepositionFeatureTour();
    // The help command: the given tour replaces the window's, or without
    // one the window's own tour from its start, finished or not; then shown.
    virtual void ShowHelpFeatureTour(TFeatureTourWindow *AFeatureTour = nullptr);

    // Makes a descendant's form variable nil when the window is destroyed.
    template <class T>
    void SetAutoNilRef(T **ARef)
    {
        FAutoNil = ARef ? std::function<void()>([ARef] { *ARef = nullptr; }) : std::function<void()>();
    }

protected:
    // The window's own steps, empty here.
    virtual void FormCreate() {}
    virtual void FormShow() {}
    virtual void FormCloseQuery(bool &CanClose) { Q_UNUSED(CanClose); }
    virtual void FormClose(TCloseAction &Action) { Q_UNUSED(Action); }
    virtual void FormDestroy() {}

    // FormCreate, then ApplyTheme.
    virtual void DoCreate();
    virtual void DoShow();
    virtual void DoClose(TCloseAction &Action);
    // Whether the window may close now: FormCloseQuery's answer.
    virtual bool CloseQuery();
    virtual void BeforeDestruction();

    // Applies the owner form and task-bar rules to the window again, keeping
    // its position.
    void RecreateWnd();

    bool event(QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    // Places the window as Position asks, the first time it shows.
    void ApplyPosition();
    bool FPositionApplied = false;
    void closeEvent(QCloseEvent *AEvent) override;
    // Escape cancels a modal window only; other windows stay open. It
    // presses the cancel button when the window has one, and is ignored while
    // that button or the whole window is disabled.
    void keyPressEvent(QKeyEvent *AEvent) override;

public:
    void setVisible(bool AVisible) override;
    void accept() override;
    void reject() override;
    void done(int AResult) override;

private:
    void InitializeBaseForm();
    void CheckOwnerFormAllowed() const;
    void ApplyWindowParams();
    bool NeedsDarkFrameRefresh() const;
    void RefreshDarkFrame();
    void CloseModal();
    void RemoveTaskBarButtonEntry(bool AOnlyMainFormLeft);
    void SetPPIRecursively(int ANewPPI);
    void CheckMonitorDpi();
    bool IsBlockedBy(const QWidget *AModal) const;

    quint32 FFormID = 0;
    double FScalingFactor = 1.0;
    int FCurrentPPI = 96;
    QPointer<QWidget> FOwnerForm;
    QPointer<QWidget> FOriginalParent;
    bool FOwnerForm_IsParent = false;
    bool FParentedToOwner = false;
    bool FTaskBarButton = false;
    std::unique_ptr<TEnableDisableBookmark> FEnableDisableBookmark;
    bool FScrollBarDarkTheme = false;
    bool FThemeApplied = false;
    QLineEdit *FFocusTrap = nullptr;
    TVirtualImageList *FDefaultImageList16x16 = nullptr;
    TVirtualImageList *FDefaultImageList32x32 = nullptr;
    std::unique_ptr<TImageLoadFunctions::TImageCollector> FImageCollector;
    bool FForwardingToSubForm = false;
    QString FHelpKeyword;
    std::function<void()> FAutoNil;
    TFeatureTourHost *FFeatureTourHost = nullptr;

    bool FCreated = false;
    bool FBeforeDestructionDone = false;
    bool FDestroying = false;
    bool FModalLoop = false;
    int FModalResult = mrNone;
};
