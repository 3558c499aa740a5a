// TDockableBaseForm: the base of the windows that live as tabs of a dock host
// (the designers dock into the workspace window's tab strip or into a
// tear-off window's). It docks into a dock site and floats out of it into a
// new tear-off window, gives its connection's label colour to its tab and its
// main menu bar, keeps its status bar's fixed height, waits with DPI scaling
// while it is docked and hidden, and tells the tear-off window whether it may
// close.
//
// Docking and floating are two calls that the dock tab strip, the tear-off
// window and focus mode make on the form: WMFloatForm and WMDockForm. Each
// runs to its end before the caller continues.
//
// Main thread only.
#pragma once

#include "BaseFormUnits.h"
#include "ColorTypes.h"
#include "WindowList.h"

#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>

#include <QStatusBar>
class TDockTabHostForm;

enum TCloseFormStatus { cfClosed, cfClosing, cfAbort };

// The "no colour" value of a colour property.

// Makes the tear-off window that a floated form moves into. The shell puts
// its own window here; until then a plain tear-off host is made.
using TTearOffWindowFactory = std::function<TDockTabHostForm *()>;
void SetTearOffWindowFactory(TTearOffWindowFactory AFactory);
TDockTabHostForm *CreateTearOffWindow();

class TDockableBaseForm : public TWindowBaseForm
{
    Q_OBJECT

public:
    explicit TDockableBaseForm(QWidget *AOwner = nullptr, TWindowKind AKind = TWindowKind::Dockable);
    ~TDockableBaseForm() override;

    // The dock site the form is docked into; nil when it is not docked.
    QWidget *OwnerWinControl() const { return FOwnerWinControl; }
    bool ZelmoraFormDragging() const { return FZelmoraFormDragging; }
    void SetZelmoraFormDragging(bool AValue) { FZelmoraFormDragging = AValue; }
    bool UnderDockingOrFloating() const { return FUnderDockingOrFloating; }
    QString MainMenuCaption() const { return FMainMenuCaption; }
    void SetMainMenuCaption(const QString &AValue) { FMainMenuCaption = AValue; }

    QStatusBar *StatusBar() const { return FStatusBar; }
    // Stores the bar and switches its size grip off.
    void SetStatusBar(QStatusBar *AValue);
    QWidget *LastActiveControl() const { return FLastActiveControl; }
    // A control is stored only when this form is its nearest form; nil clears.
    void SetLastActiveControl(QWidget *AValue);
    // Focuses the control when it can take the focus, differs from the current
    // one and lies in this form's window.
    void SetActiveControl(QWidget *AWinControl);
    // Shows or hides the main menu bar.
    void ShowMainMenuBar(bool AVisible);

    const STFocusModeInfo &FocusModeInfo() const { return FFocusModeInfo; }
    bool IsFocusMode() const { return FFocusModeInfo.enteredFocusMode; }
    bool IsDesignFormUnderModel() const { return FIsDesignFormUnderModel; }
    virtual void SetIsDesignFormUnderModel(bool AValue) { FIsDesignFormUnderModel = AValue; }

    // The colour of the form's connection label; clNone without connection.
    quint32 GetServerLabelColor();

    // Close, then whether the close query passed.
    bool CloseForm();
    TCloseFormStatus CloseDockableForm();
    TCloseFormStatus GetCloseFormStatus() const;

    // The information frames a designer shows elsewhere while floating and
    // takes back afterwards; nothing here.
    virtual void DetachSnippetFrame() {}
    virtual void AttachSnippetFrame() {}
    virtual void DetachColumnFrame() {}
    virtual void AttachColumnFrame() {}
    virtual void DetachTypeColorFrame() {}
    virtual void AttachTypeColorFrame() {}
    virtual void DetachTableViewInfoFrame() {}
    virtual void AttachTableViewInfoFrame() {}
    virtual void DetachPubSubInfoFrame() {}
    virtual void AttachPubSubInfoFrame() {}

    // Floats the docked form into a new tear-off window. AWndHandle: a window
    // whose normal rectangle gives the new window's size and position, or
    // nil for the form's own; APoint: the new window's top-left corner in
    // screen coordinates, or nil to move 20 right and down. Nothing when the
    // form is not docked. The sender has already removed the form's tab.
    void WMFloatForm(QWidget *AWndHandle, const QPoint *APoint);
    // Docks the form into ADockSite. With ALeaveRealign the caller finishes
    // the layout. The sender has already given the form its tab.
    void WMDockForm(QWidget *ADockSite, bool ALeaveRealign);

    // Scales at once unless the form is docked and hidden; then the scaling
    // waits until it is shown.
    void ScaleForPPI(int ANewPPI) override;
    void ApplyTheme() override;

protected:
    bool CloseQuery() override;
    void DoCreate() override;
    bool event(QEvent *AEvent) override;

    STFocusModeInfo FFocusModeInfo;
    bool FIsDesignFormUnderModel = false;

private:
    QPointer<QWidget> FOwnerWinControl;
    bool FZelmoraFormDragging = false;
    QPointer<QStatusBar> FStatusBar;
    QPointer<QWidget> FLastActiveControl;
    bool FUnderDockingOrFloating = false;
    QString FMainMenuCaption;
    int FPendingPPI = 0;
};
