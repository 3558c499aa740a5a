// TOverlayPanel: a panel laid over part of its parent like a tinted glass
// pane. It shows what lies beneath it in the parent (the parent's background
// and the siblings stacked below it) blended with its own colour at a fixed
// opacity: every pixel becomes background × (255 − a)/255 + colour × a/255.
// Chosen areas beneath it, plain controls (grown by 8 pixels at 96 DPI on
// every side) and plain rectangles, are shown untinted like spotlights, and
// can be made transparent to the mouse so that the user works with the
// controls under them.
//
// Qt hands a mouse event that a widget ignores to its parent, never to the
// sibling below, so the panel passes the mouse events that fall on a
// transparent area on itself: to the deepest widget beneath at that point,
// in that widget's coordinates, and keeps sending the drag that follows a
// press there until the release.
//
// With Alpha 255 the panel is an ordinary opaque panel of its colour. The
// picture is rebuilt lazily: Invalidate, a new Alpha and every change of the
// plain lists mark it, and the next paint captures the parent again.
//
// Main thread only.
#pragma once

#include "ColorTypes.h"

#include <QFrame>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>

enum TOverlayMouseMode { omNone, omPlainControl, omPlainRect, omPlainAll, omFull };

class TOverlayPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TOverlayPanel(QWidget *AParent = nullptr);

    quint8 Alpha() const { return FAlpha; }
    virtual void SetAlpha(quint8 AValue);
    TOverlayMouseMode MouseMode() const { return FMouseMode; }
    void SetMouseMode(TOverlayMouseMode AValue);
    // The tint (0x00BBGGRR or a system colour); button shadow at start.
    TColor Color() const { return FColor; }
    void SetColor(TColor AValue);

    // The plain lists; none of these repaints, the caller invalidates.
    void AddPlainControl(QWidget *AControl);
    void RemovePlainControl(QWidget *AControl);
    void ClearPlainControls();
    void AddPlainRect(const QRect &ARect);
    void RemovePlainRect(const QRect &ARect);
    void ClearPlainRects();

    bool IsOpaque() const { return FAlpha == 255; }
    // A 96-DPI size at the pixels per inch of the window that holds the
    // panel.
    int ScaleValue(int AValue) const;
    // Marks the picture for a rebuild and repaints the panel and what lies
    // beneath it.
    void Invalidate();
    // Refreshes the picture of what lies beneath the panel.
    virtual void CaptureParent();

    // The composed picture of the last paint, and what lay beneath.
    QImage PaintCache() const { return FPaintCache; }
    QImage Background() const { return FBackground; }
    bool IsUpdateNeeded() const { return FIsUpdateNeeded; }
    // Builds the picture now when it is marked (what a paint does first).
    void UpdatePicture();
    // Whether the mouse passes through the panel at a point of its client
    // area, by MouseMode.
    bool IsMouseTransparentAt(const QPoint &APos) const;
    // The widget beneath the panel that takes the mouse at a point of the
    // panel's client area; nil when none.
    QWidget *WidgetBeneath(const QPoint &APos) const;

    // One channel of the blend.
    static int BlendChannel(int ABackground, int AColour, quint8 AAlpha)
    {
        return (ABackground * (255 - AAlpha) + AColour * AAlpha + 127) / 255;
    }

protected:
    bool event(QEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;
    // Marks the picture for a rebuild at the next paint, without asking for
    // one.
    void MarkPictureStale() { FIsUpdateNeeded = true; }

private:
    void UpdateOpaqueLook();
    void Compose();
    bool RedispatchMouse(QEvent *AEvent);
    void NoteHit(bool ATransparent);

    QImage FPaintCache;
    QImage FBackground;
    quint8 FAlpha = 127;
    TColor FColor;
    TOverlayMouseMode FMouseMode = omNone;
    QList<QPointer<QWidget>> FPlainControls;
    QList<QRect> FPlainRects;
    bool FIsCapturingParent = false;
    bool FIsPlainNCHit = true;
    bool FIsUpdateNeeded = false;
    QPointer<QWidget> FMouseTarget;
};
