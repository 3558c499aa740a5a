// TEEHoverInfoMainPanel: the borderless window of an auto-complete editor's
// hover help. It stays on top, never takes the focus from the editor,
// stacks its content panels (EEHoverInfoPanels.h) and shows its colour as a
// one-pixel border; every 20 ms it checks that the mouse is still near, and
// hides itself through its editor when the mouse has gone.
//
// Where the window goes and the rectangle the mouse may roam in are plain
// arithmetic, kept apart for tests. Main thread only.
#pragma once

#include "BaseForm.h"
#include "ColorTypes.h"

#include <QList>
#include <QPointer>
#include <QRect>

class QTimer;

// The window's place: x at the mouse, y at top, kept inside the work area
// with the margin; a window that would reach below it opens above the
// hovered line (of lineHeight) instead.
QPoint HoverWindowPlace(const QRect &WorkArea, int MouseX, int Top, const QSize &Size, int LineHeight, int Margin);
// The window's rectangle grown by the hovered line upward, by left to the
// left and by more downward and to the right: the mouse inside it keeps the
// window open.
QRect HoverKeepRect(const QRect &Window, int LineHeight, int Left, int More);

// A window's place moved inside the work area with the margin (left, then
// right, up, then down).
QPoint HoverKeepInside(const QRect &WorkArea, const QRect &Window, int Margin);
// The work area of the monitor nearest a control (the primary screen's when
// there is none).
QRect HoverWorkArea(const QWidget *Near);

class TEEHoverInfoMainPanel : public TBaseForm
{
    Q_OBJECT
public:
    explicit TEEHoverInfoMainPanel(QWidget *AOwner);
    ~TEEHoverInfoMainPanel() override;

    bool MouseInPanel() const;

    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);
    qint64 TextPos() const { return FTextPos; }
    void SetTextPos(qint64 Value) { FTextPos = Value; }
    bool IsMenuOpen() const { return FIsMenuOpen; }
    void SetIsMenuOpen(bool Value) { FIsMenuOpen = Value; }

    // The content panels stand one under the other inside the 1-pixel
    // border; the window grows with each.
    void AddContentPanel(QWidget *Panel);
    // A panel changed its size: the window follows.
    void FitToPanels();
    QSize ContentSize() const { return FContentSize; }

    QTimer *MouseTimer() const { return FMouseTimer; }

private:
    void OnMouseTimer();

    TColor FBorderColor = 0xD7D7D7;
    qint64 FTextPos = 0;
    bool FIsMenuOpen = false;
    QTimer *FMouseTimer = nullptr;
    QSize FContentSize;
    QList<QPointer<QWidget>> FContentPanels;
};
