// The application style that paints the scroll bars of the dark theme.
//
// One proxy style over the platform style serves every scrolling control:
// lists, trees, grids, memos, scroll boxes, and the code editor and diagram
// views of the side libraries, which are scroll areas as well. While the
// style manager handles messages (TStyleManager::TrySetStyle "Dark") and the
// top-level window of a scroll bar publishes ScrollBarDarkTheme as true, the
// bar is drawn flat: track and arrow buttons 0x404040, thumb 0x606060
// (0x707070 while the pointer is over the bar), arrow glyphs of S(3) strokes
// with legs of S(4), and the corner between two bars 0x404040. Everything
// else (hit testing, dragging, keyboard) stays the platform style's, so the
// bar behaves as before; only its auto-repeat starts after 400 ms and then
// repeats every 50 ms.
//
// The data grid publishes marks for its vertical bar (ScrollBarHighlightOn,
// ScrollBarHighlightColorsListStr, ScrollBarHighlightNeedRepaint): pairs of a
// position in ten-thousandths of the track and a colour. The style draws them
// once into a picture per control and blends that picture over the bar; the
// picture is rebuilt when the grid asks for it or when the bar's height
// changes. In the dark theme only the grid's own class shows marks; over the
// platform bar of the light theme every control that publishes them does.
// The program installs the style in either theme for this.
//
// The header of a tree that paints dark (its DarkTheme) is flat, with grid
// lines in the tree's GridLineColor and chevron sort arrows.
//
// Speed buttons whose class publishes DarkTheme get their face from their
// published colours here as well (SpeedButtonFace.h).
//
// Main thread only. A control that publishes none of these properties simply
// keeps the platform painting; nothing is reported.
#pragma once

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QProxyStyle>

class QScrollBar;
class QStyleOptionSlider;
class QStyleOptionToolButton;
struct TSpeedButtonColors;

// The picture of the marks for a vertical bar of the given size: each pair
// "position,colour" of the list text gives a one-pixel line at
// y = ceil(position * TrackLength / 10000) + TrackTop, over the right
// 1/2.5 of the width. A y used by an earlier pair keeps its first colour; a
// trailing unpaired entry and a pair that is not two integers are skipped.
// Null when the list holds no pair.
QImage BuildScrollBarHighlightCache(const QString &ColorsList, const QSize &BarSize, int TrackTop, int TrackLength);

// The arrow glyph of a dark bar: Strokes strokes of two legs of Leg pixels
// from the apex, which moves one pixel away from the point after each stroke.
enum class TScrollArrow { Up, Down, Left, Right };
void DrawScrollArrowGlyph(QPainter *Painter, const QRect &Rect, TScrollArrow Direction, bool Dimmed, int Leg,
                          int Strokes);

class TDarkScrollingStyle : public QProxyStyle
{
public:
    // The style takes over the application's current style.
    TDarkScrollingStyle();

    // Puts a TDarkScrollingStyle in place as the application style unless
    // one is there already; answers it.
    static TDarkScrollingStyle *Install();

    // Whether a scroll bar (or the scroll area of a corner) is painted dark
    // now.
    static bool PaintsDark(const QWidget *Widget);

    void drawComplexControl(ComplexControl Control, const QStyleOptionComplex *Option, QPainter *Painter,
                            const QWidget *Widget = nullptr) const override;
    void drawControl(ControlElement Element, const QStyleOption *Option, QPainter *Painter,
                     const QWidget *Widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement Element, const QStyleOption *Option, QPainter *Painter,
                       const QWidget *Widget = nullptr) const override;
    void polish(QWidget *Widget) override;
    void unpolish(QWidget *Widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void paintDarkSpeedButton(const QStyleOptionToolButton *Option, const TSpeedButtonColors &Colors,
                              QPainter *Painter, const QWidget *Widget) const;
    void paintDarkBar(const QStyleOptionSlider *Option, QPainter *Painter, const QWidget *Widget) const;
    void paintHighlightMarks(const QStyleOptionSlider *Option, QPainter *Painter, const QWidget *Widget,
                             bool AnyClass) const;

    // The picture of the marks per control, freed with the control.
    mutable QHash<const QObject *, QImage> FHighlightCaches;
};
