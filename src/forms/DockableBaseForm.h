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

#include <QAbstractButton>
#include <QHash>
#include <QStatusBar>

class TDockTabHostForm;
class TZelmoraRkSmartTabs;
class TCMBase;
class TCustomDBGrid;

// The information panes a form can show; the list keeps them in order of
// use, the current one last.
enum TInformationPane { ipGeneral, ipSnippet, ipColumn, ipTypeColor, ipTableViewInfo, ipPubSubInfo, ipAIAssistant };

// The recorded column widths of each grid, as they were when the grid
// opened, in units free of zoom and DPI.
using TGridColumnWidths = QHash<QString, int>;
using TGridColumnWidthDictionary = QHash<const TCustomDBGrid *, TGridColumnWidths>;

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

    // Focus mode: the form alone and without frame over its whole monitor,
    // back in its place afterwards. A form that shares its host with other
    // tabs is floated into a window of its own first, and leaving puts its
    // tab back between its former neighbours. Each request runs once the
    // current event has been handled; a request while one is pending is
    // ignored.
    void FocusModeExecute(QObject *Sender = nullptr);
    void EnterFocusMode();
    void ExitFocusMode();
    // (Re)builds the focus-mode button at the right end of the tool bar.
    void AddFocusModeButton();
    void UpdateFocusModeControlsColor();
    // Puts the tool bar into APanel, made here when nil.
    virtual void EmbedToolBarInPanel(QWidget *&APanel);
    // After entering and after leaving; rebuilds the button.
    virtual void FocusModeChanged();
    // In focus mode, the row of the window the form came from; else nil.
    TZelmoraRkSmartTabs *GetOriginalSmartTabControlBeforeFocus() const;
    QWidget *ToolBarPanel() const { return FToolBarPanel; }
    void SetToolBarPanel(QWidget *AValue) { FToolBarPanel = AValue; }
    QWidget *BtFocusModePanel() const { return FBtFocusModePanel; }
    QAbstractButton *BtFocusMode() const { return FBtFocusMode; }

    // The tool bar: a bar set first gets its fixed height (27, or 29 for
    // its outer panel when it sits in two nested panels).
    void SetToolBar(QWidget *AValue);
    // The status panel whose width goes to 0 when the form floats.
    QWidget *StatusPanelLayout() const { return FStatusPanelLayout; }
    void SetStatusPanelLayout(QWidget *AValue) { FStatusPanelLayout = AValue; }

    // The information panes in order of use, the current one last; never
    // empty.
    const QList<TInformationPane> &InformationPaneList() const { return FInformationPaneList; }
    TInformationPane GetCurrentInformationPane() const { return FInformationPaneList.last(); }
    void SetCurrentInformationPane(TInformationPane APane);
    QWidget *SnippetFrame() const { return FSnippetFrame; }
    QWidget *ColumnFrame() const { return FColumnFrame; }
    QWidget *TypeColorFrame() const { return FTypeColorFrame; }
    QWidget *TableViewInfoFrame() const { return FTableViewInfoFrame; }
    QWidget *PubSubInfoFrame() const { return FPubSubInfoFrame; }
    bool SupportSnippet() const { return FSnippetFrame; }
    bool SupportColumnList() const { return FColumnFrame; }
    bool SupportPubSubInfo() const { return FPubSubInfoFrame; }
    virtual bool SupportDatasetValueTypeColor() const { return FTypeColorFrame; }
    virtual bool SupportTableViewInfoFrame() const { return FTableViewInfoFrame; }

    // Stored grid column widths: per column below AKey + "\Columns\" and
    // a key made from the column's name that cannot leave that key.
    QString ObtainGridColumnKey(void *AObjectHandle) const;
    void LoadGridColumnWidths(const QString &AKey, TCustomDBGrid *AGrid, TGridColumnWidthDictionary &ADictionary,
                              double AZoomRatio = 1.0);
    void SaveGridColumnWidths(const QString &AKey, TCustomDBGrid *AGrid, const TGridColumnWidthDictionary &ADictionary,
                              double AZoomRatio = 1.0);
    // The key below AKey of one column's stored width.
    static QString GridColumnWidthKey(const QString &AKey, const QString &AFieldName);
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
    // F11 toggles focus mode, except in a tear-off window.
    void keyPressEvent(QKeyEvent *AEvent) override;
    void DoCreate() override;
    bool event(QEvent *AEvent) override;

    STFocusModeInfo FFocusModeInfo;
    bool FIsDesignFormUnderModel = false;
    QPointer<QWidget> FSnippetFrame, FColumnFrame, FTypeColorFrame, FTableViewInfoFrame, FPubSubInfoFrame;

private:
    QPointer<QWidget> FOwnerWinControl;
    bool FZelmoraFormDragging = false;
    QPointer<QStatusBar> FStatusBar;
    QPointer<QWidget> FLastActiveControl;
    bool FUnderDockingOrFloating = false;
    QString FMainMenuCaption;
    int FPendingPPI = 0;
    QPointer<QWidget> FToolBarPanel;
    QPointer<QWidget> FBtFocusModePanel;
    QPointer<QAbstractButton> FBtFocusMode;
    QPointer<QWidget> FStatusPanelLayout;
    QList<TInformationPane> FInformationPaneList{ipGeneral};

    void doEnterFocusMode();
    void doExitFocusMode();
    // Runs the change once the current event has been handled.
    void requestFocusModeChange(bool AEnter);
};
