// A panel with a rectangular, rounded or stadium-shaped outline, drawn
// anti-aliased, solid or dashed, with a centred caption, optional colours
// while the left mouse button is held on it, and a size that can fit its
// caption. Enter or Space (no Shift, Alt or Ctrl) clicks it.
//
// Sizes are 96-DPI design units; Diameter and the dash pattern follow the
// control's DPI. The properties only store; the owner repaints after
// changing them. Main thread only.
#pragma once

#include "DarkThemeControls.h"

#include <QWidget>

enum TRoundedPanelDashStyle { rpdsSolid, rpdsDash };
enum TRoundedPanelRoundedStyle { rprsRectangle, rprsRounded, rprsStadium };

class TRoundedPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TRoundedPanel(QWidget *AOwner = nullptr);

    TColor BackgroundColor = 0;
    TColor BorderColor = 0;
    TRoundedPanelDashStyle BorderDashStyle = rpdsSolid;
    TRoundedPanelRoundedStyle BorderRoundedStyle = rprsRounded;
    int BorderWidth = 1;
    bool FitHeight = true;
    bool FitWidth = true;
    TColor MouseDownBackgroundColor = clNone;
    TColor MouseDownBorderColor = clNone;
    TColor MouseDownFontColor = clNone;
    int RoundedRadius = -1;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &AValue);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor AValue);
    TNotifyEvent OnClick;

    // The corner diameter in device pixels: 10 at 96 pixels per inch (scaled)
    // with the default radius, twice RoundedRadius otherwise, the client
    // height for a stadium, 0 for a rectangle.
    int Diameter() const;
    // Held down by the left mouse button.
    bool Pressed() const { return FPressed; }
    // Sizes the panel to its caption as FitHeight and FitWidth ask.
    virtual void SetupControls();

protected:
    virtual void DrawBackgroundAndBorder(QPainter &APainter);
    virtual void DrawCaption(QPainter &APainter);
    // Device pixels of a design size at the control's DPI.
    int Scaled(int AValue) const;

    void paintEvent(QPaintEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void focusInEvent(QFocusEvent *AEvent) override;
    void focusOutEvent(QFocusEvent *AEvent) override;

private:
    QString FCaption;
    TColor FFontColor = 0;
    bool FPressed = false;
};
