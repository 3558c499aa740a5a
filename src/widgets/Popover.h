// The popover: a small frameless top-level window beside a target widget,
// with a separate translucent arrow window pointing at the target. It does
// not take the focus unless asked to (WantFocus). It follows its target and
// the target's window through moves, resizes, scrolling, docking and tear
// off (all of which move or re-parent the watched widgets), hides when the
// target or its window disappears and comes back with it (Closed stays
// false while it is only hidden). A target that is destroyed leaves an empty
// target rectangle, which the fallbacks turn into hiding or closing.
//
// The placement arithmetic is PlacePopover, free of widgets. Main thread
// only; nothing raises.
#pragma once

#include "BaseForm.h"
#include "PopoverMoveResize.h"
#include "ThemeColors.h"
#include "WndProcHookManager.h"

#include <QHash>
#include <QPointer>
#include <QPolygonF>
#include <QRect>
#include <QWidget>

#include <functional>

class QTimer;

enum TPopoverPosition { popoNone, popoCenter, popoLeft, popoTop, popoRight, popoBottom };
enum TPopoverArrowDirection { poadNone, poadLeft, poadTop, poadRight, poadBottom };
enum TPopoverArrowSize { poas16, poas40 };
enum TPopoverFallback {
    pofbNone,
    pofbShowFormCenter,
    pofbStickToScreenEdge,
    pofbStickToTarget,
    pofbHide,
    pofbClose
};
enum TPopoverPopupAction { popaShow, popaHide, popaClose };

// What a popover shows and where. Colours are chosen from the theme when
// the description is made.
class TPopoverInfo
{
public:
    TPopoverInfo();
    virtual ~TPopoverInfo() = default;

    TColor ArrowColor;      // clNone: the background colour
    TPopoverArrowSize ArrowSize = poas16;
    TColor BackgroundColor;
    TColor BorderColor;
    TPopoverFallback FallbackIfPopoverOutOfScreen = pofbStickToTarget;
    TPopoverFallback FallbackIfTargetOutOfView = pofbHide;
    TPopoverPosition Position = popoCenter;
    QPointer<QWidget> Target;
    QPointer<QWidget> TargetContainer;
};

// Where popover and arrow stand (screen coordinates) and whether the arrow
// still points at the target.
struct STPopoverPlacement {
    QRect Popover;
    QRect Arrow;
    TPopoverArrowDirection Direction = poadNone;
};

// Places a popover of popoverSize and an arrow of arrowSize at position of
// the target rectangle, overlapping the arrow's base by edge pixels, then
// keeps it inside workArea (already shrunk by the margin) by fallback; the
// arrow is dropped (poadNone) when it no longer sits on the popover's side
// at least cornerRadius from its corners, or is detached from it.
STPopoverPlacement PlacePopover(const QRect &target, const QSize &popoverSize, const QSize &arrowSize,
                                TPopoverPosition position, TPopoverArrowDirection direction,
                                TPopoverFallback fallback, int edge, int cornerRadius, const QRect &workArea);

// The arrow: a translucent window that paints one triangle.
class TPopoverArrow : public QWidget
{
public:
    explicit TPopoverArrow(QWidget *AOwner);

    TPopoverArrowSize ArrowSize = poas16;
    TColor BackgroundColor;
    TColor BorderColor;
    TPopoverArrowDirection Direction = poadNone;

    // Size for the current direction and arrow size; hides it for poadNone.
    void SetupControls();
    // The painted triangle in the arrow's client coordinates; its base lies
    // just outside the window, on the popover's border.
    QPolygonF Triangle() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class TPopover : public TBaseForm
{
    Q_OBJECT

public:
    explicit TPopover(QWidget *AOwner = nullptr);
    ~TPopover() override;

    bool Closed() const { return FClosed; }
    bool FreeOnClose() const { return FFreeOnClose; }
    void SetFreeOnClose(bool AValue) { FFreeOnClose = AValue; }
    bool WantFocus() const { return FWantFocus; }
    void SetWantFocus(bool AValue);
    // The user may drag the popover by the empty areas of its panels, and
    // size it by their outer 8 units.
    bool WantMove() const { return FWantMove; }
    void SetWantMove(bool AValue) { FWantMove = AValue; }
    bool WantResize() const { return FWantResize; }
    void SetWantResize(bool AValue) { FWantResize = AValue; }
    // What a point of the popover (client coordinates) is for the mouse.
    TPopoverHit HitTest(const QPoint &APoint) const;
    // Hooks a control and, as far as CanHookControl allows, its children;
    // for descendants that add panels while shown. Unhooking null unhooks
    // every control.
    void HookMoveResize(QWidget *AControl);
    void UnhookMoveResize(QWidget *AControl);
    bool IsMoveResizeHooked(QWidget *AControl) const { return FMoveResizeHookedDict.contains(AControl); }
    QWidget *PopupParent() const { return FPopupParent; }
    void SetPopupParent(QWidget *AValue) { FPopupParent = AValue; }
    TPopoverArrow *Arrow() const { return FArrow; }

    using TPopoverPopupEvent = std::function<void(TPopover *Sender, TPopoverInfo *AInfo, QRect &ATargetScreenRect,
                                                  TPopoverPosition &APosition, TPopoverPopupAction &AAction)>;
    TPopoverPopupEvent OnPopup;
    // Called when the popover closes, before it may free itself.
    std::function<void(TPopover *Sender)> OnClosing;

    // Appearance, then the listeners on target and popup parent.
    virtual void PrepareShow();
    virtual void Popup();
    // Shows after the delay; a call while a delay is pending changes nothing.
    virtual void PopupWithDelay(unsigned AMilliseconds);

    virtual TPopoverInfo *GetPopoverInfo() { return nullptr; }
    // The top-level window of the popup parent; nil without one.
    virtual QWidget *GetPopupTopForm() const;
    // The screen area the popover is kept in (the screen's work area, given).
    virtual QRect PlacementArea(const QRect &AWorkArea) const { return AWorkArea; }
    // The target's rectangle on screen; empty when it cannot be seen.
    virtual QRect GetTargetScreenRect();

protected:
    // Panels, scrolling controls and trees take part in moving and sizing.
    virtual bool CanHookControl(QWidget *AControl) const;
    virtual void SetupArrow(TPopoverPosition APosition);
    virtual void ApplyBorderStyle();
    virtual void UpdatePopoverBounds(const QRect &ATargetRect, TPopoverPosition APosition);
    virtual void ShowAtTarget(const QRect &ATargetRect, TPopoverPosition APosition);

    void HookTarget();
    void UnhookTarget();
    void HookPopupParent();
    void UnhookPopupParent();

    void DoClose(TCloseAction &Action) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Re-places the popover unless it is closed.
    void Replace();
    void HookedControlWndProc(QObject *Sender, QEvent *Event);
    void Rehook(QPointer<QWidget> &AHooked, QWidget *ANew);
    void RaiseBoth();

    QTimer *tiDelay = nullptr;
    QPointer<QWidget> FHookedControl;
    QPointer<QWidget> FHookedContainer;
    QPointer<QWidget> FHookedPopupParent;
    QPointer<QWidget> FHookedPopupTopForm;
    QPointer<QWidget> FPopupParent;
    TPopoverArrow *FArrow = nullptr;
    bool FClosed = true;
    bool FFreeOnClose = false;
    bool FMinimized = false;
    bool FWantFocus = false;
    bool FWantMove = false;
    bool FWantResize = false;
    QHash<QWidget *, TMoveResizeHook *> FMoveResizeHookedDict;
};
