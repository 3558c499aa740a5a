// The tab strip of a dock host and the tear-off window.
//
// TDockTabStrip: one tab per docked form, each carrying its form and the
// form's connection colour. Dragging a tab with the mouse and letting it go
// outside the strip floats its form into a new tear-off window at the drop
// point; letting it go over the strip of another dock host docks the form
// there, and over a window that takes the form back (a dock target, below)
// hands the form to that window. Its context menu offers "Dock Back" for a
// form that a dock target takes, then the list of tabs.
//
// TDockTabHostForm: a dock host made of a tab strip over the panel that forms
// dock into; the active tab's form fills the panel. As a tear-off window it
// is itself a dockable form that the window list reaches directly, and it
// closes when its last tab goes.
//
// Main thread only.
#pragma once

#include "DockableBaseForm.h"

#include <QTabBar>

#include <functional>

class QStackedLayout;

// A window that is no dock host of its own but takes torn-off forms back
// (the workspace window takes its designers back as tabs).
struct TFormDockTarget {
    // Whether the window takes that form.
    std::function<bool(TDockableBaseForm *AForm)> CanTake;
    // Docks the form, which has already left its strip.
    std::function<void(TDockableBaseForm *AForm)> Take;
};
// Registered until the window is destroyed or unregistered.
void RegisterFormDockTarget(QWidget *AWindow, TFormDockTarget ATarget);
void UnregisterFormDockTarget(QWidget *AWindow);
// The target of the window at AGlobalPos that takes the form, or with no
// position the first target that does; nil for none.
const TFormDockTarget *FormDockTargetFor(TDockableBaseForm *AForm, const QPoint *AGlobalPos);

class TDockTabStrip : public QTabBar
{
    Q_OBJECT

public:
    explicit TDockTabStrip(QWidget *AParent = nullptr);

    int TabCount() const { return count(); }
    int ActiveTab() const { return currentIndex(); }
    void SetActiveTab(int AIndex) { setCurrentIndex(AIndex); }
    QObject *TabObject(int AIndex) const;
    quint32 TabColor(int AIndex) const;
    int IndexOfObject(const QObject *AObject) const;
    int AddTab(const QString &ACaption, QObject *AObject, quint32 AColor);
    void DeleteTab(int AIndex);

    // The dock host whose strip this is.
    TWindowBaseForm *Host() const;

    // Moves the form of tab AIndex out of this strip: into the strip of the
    // dock host under AGlobalPos when there is one, otherwise into a new
    // tear-off window whose corner is AGlobalPos. What a mouse drag does.
    void DragTabOut(int AIndex, const QPoint &AGlobalPos);
    // Gives the form of tab AIndex to the window that takes it back; false,
    // and nothing moved, when none does.
    bool DockTabBack(int AIndex);

protected:
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void contextMenuEvent(QContextMenuEvent *AEvent) override;

private:
    // Hands the form of tab AIndex to target; an emptied tear-off window
    // closes.
    void handOver(int AIndex, const TFormDockTarget &ATarget);

    int FDragIndex = -1;
    QPoint FDragStart;
    bool FDragging = false;
};

class TDockTabHostForm : public TDockableBaseForm
{
    Q_OBJECT

public:
    // A tear-off window by default; AKind Workspace makes a workspace-like
    // host whose tab 0 holds the object list.
    explicit TDockTabHostForm(QWidget *AOwner = nullptr, TWindowKind AKind = TWindowKind::TearOff);

    TDockTabStrip *DockTabStrip() const override { return FStrip; }
    QWidget *PanelDockHost() const override { return FPanelDockHost; }
    bool DeleteTabAndCheckClose(QWidget *AForm, bool ANotClosing) override;
    void SetSmartTabsVisible(bool AVisible) override;

    // Puts a form into the panel as the active tab.
    void DockForm(TDockableBaseForm *AForm);

private:
    void ShowTab(int AIndex);

    TDockTabStrip *FStrip = nullptr;
    QWidget *FPanelDockHost = nullptr;
    QStackedLayout *FStack = nullptr;
};
