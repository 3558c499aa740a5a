/*
 * Wraps the application's style and takes over part of its painting: scroll bars, header sections
 * and sort arrows, tree check boxes, line-edit frames and tool buttons. What does not qualify goes
 * on to the wrapped style. Bars and trees are judged at paint time from properties of their window
 * or tree, so the style itself holds no theme state. The state it does hold is FHighlightCaches,
 * one picture of marks per scrolling control, drawn over the finished bar in both themes. polish
 * puts the event filter on each bar, which the faster auto-repeat of dark bars depends on.
 */
#include "DarkScrollingStyle.h"

#include "DarkTheme.h"
#include "PublishedProperties.h"
#include "ResourcePictures.h"
#include "SpeedButtonFace.h"
#include "ThemeColors.h"
#include "UIRoutines.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

// Greys with three equal bytes, so the channel order of TColor does not matter here.
constexpr TColor trackColor = 0x404040;
constexpr TColor thumbColor = 0x606060;
constexpr TColor hotThumbColor = 0x707070;
constexpr TColor glyphColor = 0x808080;
constexpr TColor dimmedGlyphColor = 0x505050;

// n at the control's pixels per inch: MulDiv(n, round(ppi / 96 * 100), 100).
int scaled(const QWidget *widget, int n)
{
    const int ppi = widget ? widget->logicalDpiY() : 96;
    // The percentage is rounded first and the product then cut down: at 120 ppi it is 125, so 4
    // gives 5 but 3 stays 3. At 144 ppi, 3 gives 4.
    return n * int(std::lround(ppi * 100.0 / 96)) / 100;
}

// The scrolling control that owns a bar: the scroll area it serves, or the
// bar itself when it stands alone.
const QWidget *controlOf(const QWidget *bar)
{
    for (const QWidget *w = bar; w; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(w))
            return w;
        // The walk ends at the window, after testing it, so a scroll area in which this window
        // merely has its parent is not mistaken for the owner.
        if (w->isWindow())
            break;
    }
    return bar;
}

// Integer text as the framework's string-to-integer conversion reads it:
// decimal, or hexadecimal after "$" or "0x".
bool readInteger(const QString &text, qint64 &value)
{
    bool ok = false;
    if (text.startsWith(QLatin1Char('$')))
        value = text.mid(1).toLongLong(&ok, 16);
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toLongLong(&ok, 16);
    else
        value = text.toLongLong(&ok, 10);
    // "$1F" and "0x1F" both give 31. On failure the result is false and value must not be used.
    return ok;
}

// Gives access to the auto-repeat timing of a slider.
class RepeatAccess : public QScrollBar
{
public:
    // Does nothing when no repeat is running, for example when the button was released before the
    // call arrived; otherwise it would start a scroll nobody asked for.
    static void Restart(QScrollBar *bar, int threshold, int repeat)
    {
        auto *access = static_cast<RepeatAccess *>(bar);
        if (access->repeatAction() != SliderNoAction)
            access->setRepeatAction(access->repeatAction(), threshold, repeat);
    }
};

} // namespace

// ColorsList alternates position and colour, the position in ten-thousandths of the track. The
// result is a transparent picture as large as the bar with one-pixel marks, or a null image if the
// list has no complete pair or the bar is empty. TrackTop counts from the top of the picture, not
// of the widget.
QImage BuildScrollBarHighlightCache(const QString &ColorsList, const QSize &BarSize, int TrackTop, int TrackLength)
{
    if (ColorsList.isEmpty() || BarSize.isEmpty())
        return {};
    const QStringList entries = ColorsList.split(QLatin1Char(','));
    if (entries.size() < 2)
        return {};
    QImage cache(BarSize, QImage::Format_ARGB32_Premultiplied);
    cache.fill(Qt::transparent);
    const int width = BarSize.width();
    // Marks take the right-hand part of the bar, two fifths of it rounded up: a width of 17 gives
    // ceil(6.8) = 7, so columns 10 to 16 are painted.
    const int left = width - int(std::ceil(width / 2.5));
    QSet<int> used;
    // Steps by pairs; a last entry without a partner is ignored, and a pair that does not parse is
    // skipped without ending the list.
    for (qsizetype i = 0; i + 1 < entries.size(); i += 2) {
        qint64 position = 0;
        qint64 color = 0;
        if (!readInteger(entries[i], position) || !readInteger(entries[i + 1], color))
            continue;
        const qint64 product = position * TrackLength;
        // Rounds up: position 5000 on a track of 301 gives 1505000, then 151, and with TrackTop 17
        // the mark lands on row 168. Integer division already rounds a negative product up, so it
        // needs no 9999.
        const int y = int(product >= 0 ? (product + 9999) / 10000 : product / 10000) + TrackTop;
        // Several positions can fall on one row; the first in the list keeps it.
        if (used.contains(y))
            continue;
        used.insert(y);
        if (y < 0 || y >= cache.height())
            continue;
        // The mask keeps the 24 colour bits and drops whatever the list has above them.
        const QRgb rgb = ColorToQColor(TColor(color & 0xFFFFFF)).rgb();
        for (int x = std::max(left, 0); x < width; ++x)
            cache.setPixel(x, y, rgb);
    }
    return cache;
}

// Draws a chevron as Strokes copies of a two-armed line, each moved one pixel towards its open
// side. Leg is the reach of an arm in pixels, both across and along. An empty Rect draws nothing,
// so a bar without arrow buttons needs no test by the caller.
void DrawScrollArrowGlyph(QPainter *Painter, const QRect &Rect, TScrollArrow Direction, bool Dimmed, int Leg,
                          int Strokes)
{
    if (Rect.isEmpty())
        return;
    Painter->save();
    Painter->setRenderHint(QPainter::Antialiasing, false);
    Painter->setPen(QPen(ColorToQColor(Dimmed ? dimmedGlyphColor : glyphColor), 1));
    const int w = Rect.width();
    const int h = Rect.height();
    int x = 0;
    int y = 0;
    switch (Direction) {
    // The tip lies three tenths in from the side it points to. For Up in a 17 by 17 rectangle at
    // the origin that is x = 8, y = 5; with Leg 4 the first arms end at (12, 9) and (4, 9).
    case TScrollArrow::Up: x = Rect.left() + w / 2; y = Rect.top() + 3 * h / 10; break;
    case TScrollArrow::Down: x = Rect.left() + w / 2; y = Rect.top() + 7 * h / 10; break;
    case TScrollArrow::Left: x = Rect.left() + 3 * w / 10; y = Rect.top() + h / 2; break;
    case TScrollArrow::Right: x = Rect.left() + 7 * w / 10; y = Rect.top() + h / 2; break;
    }
    const int a = Leg;
    // x and y carry over from stroke to stroke; for Up in that example the tips are at y = 5, 6
    // and 7 when Strokes is 3.
    for (int i = 0; i < Strokes; ++i) {
        switch (Direction) {
        case TScrollArrow::Up:
            Painter->drawLine(x, y, x + a, y + a);
            Painter->drawLine(x, y, x - a, y + a);
            ++y;
            break;
        case TScrollArrow::Down:
            Painter->drawLine(x, y, x + a, y - a);
            Painter->drawLine(x, y, x - a, y - a);
            --y;
            break;
        case TScrollArrow::Left:
            Painter->drawLine(x, y, x + a, y + a);
            Painter->drawLine(x, y, x + a, y - a);
            ++x;
            break;
        case TScrollArrow::Right:
            Painter->drawLine(x, y, x - a, y + a);
            Painter->drawLine(x, y, x - a, y - a);
            --x;
            break;
        }
    }
    Painter->restore();
}

// Creates a fresh style of the current one's name to wrap. The current object itself cannot serve,
// because QApplication deletes it when a new style is set.
TDarkScrollingStyle::TDarkScrollingStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style() ? QApplication::style()->name() : QStringLiteral("Fusion")))
{
}

// Calling it again returns the style already in place, so proxies do not stack up. QApplication
// owns the new one.
TDarkScrollingStyle *TDarkScrollingStyle::Install()
{
    if (auto *installed = dynamic_cast<TDarkScrollingStyle *>(QApplication::style()))
        return installed;
    auto *style = new TDarkScrollingStyle;
    QApplication::setStyle(style);
    return style;
}

// The flag is read from the top-level window, so all bars in one window agree. A window without
// the property counts as light, as does a null widget.
bool TDarkScrollingStyle::PaintsDark(const QWidget *Widget)
{
    if (!Widget || !TStyleManager::HandlesMessages())
        return false;
    const QWidget *window = Widget->window();
    // A window that is not one of the program's forms (the workspace
    // window) carries the flag as a property of its own.
    return window->property("ScrollBarDarkTheme").toBool();
}

void TDarkScrollingStyle::drawComplexControl(ComplexControl Control, const QStyleOptionComplex *Option,
                                             QPainter *Painter, const QWidget *Widget) const
{
    // A tool button without dark colours falls through to the test below, which hands it to the
    // wrapped style.
    if (Control == CC_ToolButton) {
        const auto *button = qstyleoption_cast<const QStyleOptionToolButton *>(Option);
        const std::optional<TSpeedButtonColors> colors = DarkSpeedButtonColors(Widget);
        if (button && colors) {
            paintDarkSpeedButton(button, *colors, Painter, Widget);
            return;
        }
    }
    const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(Option);
    if (Control != CC_ScrollBar || !slider) {
        QProxyStyle::drawComplexControl(Control, Option, Painter, Widget);
        return;
    }
    if (PaintsDark(Widget)) {
        paintDarkBar(slider, Painter, Widget);
        // Marks come after the bar, or the bar would cover them. The last argument is false here,
        // which limits the marks on dark bars to one class of control; the light path passes true.
        paintHighlightMarks(slider, Painter, Widget, false);
        return;
    }
    // The platform bar of the light theme shows the marks as well: a grid's
    // spotlighted rows are found on its bar in either theme.
    QProxyStyle::drawComplexControl(Control, Option, Painter, Widget);
    paintHighlightMarks(slider, Painter, Widget, true);
}

namespace {

// The tree of a header whose tree paints dark.
// The program's tree publishes DarkTheme; a plain item view carries it as a
// property the dark theme gave it.
bool paintsDarkTree(const QWidget *tree) { return tree && tree->property("DarkTheme").toBool(); }

// Only the direct parent is looked at, so a header nested deeper in its tree is drawn by the
// wrapped style.
const QWidget *darkTreeOfHeader(const QWidget *widget)
{
    if (!widget || !widget->inherits("QHeaderView"))
        return nullptr;
    const QWidget *tree = widget->parentWidget();
    return paintsDarkTree(tree) ? tree : nullptr;
}

// The program's dark check-box picture for a tree node's check state, at the
// tree's pixels per inch; hot and pressed boxes look like normal ones.
QImage darkCheckBoxPicture(const QStyleOption *option, const QWidget *tree)
{
    // The name is put together from the state: an enabled, checked box gives CHECKBOX_ON, a
    // disabled, partly checked one CHECKBOX_DISABLED_SEMI.
    QString name = option->state & QStyle::State_Enabled ? QStringLiteral("CHECKBOX_")
                                                         : QStringLiteral("CHECKBOX_DISABLED_");
    if (option->state & QStyle::State_On)
        name += QStringLiteral("ON");
    else if (option->state & QStyle::State_NoChange)
        name += QStringLiteral("SEMI");
    else
        name += QStringLiteral("OFF");
    // Stays null if the data is missing or is no PNG; drawPrimitive then lets the wrapped style
    // draw the box.
    QImage picture;
    picture.loadFromData(ModuleResource(TResourceModule::Program, ObtainScaledResourceName(name, tree->logicalDpiY())),
                         "PNG");
    return picture;
}

} // namespace

// Replaces only the background of a section, and only under a dark tree; every other element
// passes through unchanged.
void TDarkScrollingStyle::drawControl(ControlElement Element, const QStyleOption *Option, QPainter *Painter,
                                      const QWidget *Widget) const
{
    const QWidget *tree = Element == CE_HeaderSection ? darkTreeOfHeader(Widget) : nullptr;
    if (!tree) {
        QProxyStyle::drawControl(Element, Option, Painter, Widget);
        return;
    }
    // A flat section: no themed item, no hot or pressed look; grid lines at
    // its right edge and under it.
    const QRect r = Option->rect;
    Painter->fillRect(r, Option->palette.color(QPalette::Button));
    Painter->save();
    Painter->setPen(ColorToQColor(TColor(tree->property("GridLineColor").toUInt())));
    // Stops one pixel short, as the line below covers the corner.
    Painter->drawLine(r.right(), r.top(), r.right(), r.bottom() - 1);
    Painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    Painter->restore();
}

// Each branch returns once it has painted. A branch that finds it cannot paint, such as a header
// without a sort indicator or a missing picture, falls through to the wrapped style at the end.
void TDarkScrollingStyle::drawPrimitive(PrimitiveElement Element, const QStyleOption *Option, QPainter *Painter,
                                        const QWidget *Widget) const
{
    if (Element == PE_IndicatorHeaderArrow && darkTreeOfHeader(Widget)) {
        const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(Option);
        if (header && header->sortIndicator != QStyleOptionHeader::None) {
            // Two strokes of a chevron, the second one pixel lower.
            const QRect g = Option->rect;
            // h is both the height and the half-width of the chevron, which gives arms at 45
            // degrees. A 10 by 10 rectangle at the origin gives h = 5, cx = 4 and top = 2, so with
            // SortUp the first apex is at y = 2 and its feet at y = 7.
            const int h = std::max(2, std::min(g.height(), g.width()) / 2);
            const int cx = (g.left() + g.right()) / 2;
            const bool ascending = header->sortIndicator == QStyleOptionHeader::SortUp;
            const int top = g.top() + (g.height() - h) / 2;
            Painter->save();
            Painter->setPen(Option->palette.color(QPalette::ButtonText));
            // Runs exactly twice at any scale, since the limit is twice the step: i is 0 and 1 at
            // 96 ppi, 0 and 2 at 192 ppi. The max keeps the step from being zero, which would
            // never end the loop.
            for (int i = 0; i < 2 * std::max(1, scaled(Widget, 1)); i += std::max(1, scaled(Widget, 1))) {
                const int apex = ascending ? top + i : top + h + i;
                const int foot = ascending ? top + h + i : top + i;
                Painter->drawLine(cx, apex, cx - h, foot);
                Painter->drawLine(cx, apex, cx + h, foot);
            }
            Painter->restore();
            return;
        }
    }

    if (Element == PE_IndicatorItemViewItemCheck && paintsDarkTree(Widget)) {
        const QImage picture = darkCheckBoxPicture(Option, Widget);
        if (!picture.isNull()) {
            // S(16) square, two scaled pixels left of the check position.
            const int side = scaled(Widget, 16);
            // At 144 ppi the side is 24 and the shift 3; in a row 30 high the box starts 3 pixels
            // down.
            const QRect box(Option->rect.left() - scaled(Widget, 2),
                            Option->rect.top() + (Option->rect.height() - side) / 2, side, side);
            Painter->save();
            Painter->setRenderHint(QPainter::SmoothPixmapTransform);
            Painter->drawImage(box, picture);
            Painter->restore();
            return;
        }
    }

    // An edit of the framework's own (the dark family draws its own border)
    // gets the family's border colours, so that a disabled one shows it.
    if (Element == PE_FrameLineEdit && PaintsDark(Widget) && !publishes(Widget, "DarkTheme")) {
        // Disabled is tested first, so it wins over focus.
        const TColor border = !(Option->state & State_Enabled) ? DarkSeparatorColor
                              : Option->state & State_HasFocus  ? DarkFocusColor
                                                                : DarkBorderColor;
        Painter->save();
        Painter->setPen(ColorToQColor(border));
        Painter->setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height,
        // so both are reduced to keep the border inside.
        Painter->drawRect(Option->rect.adjusted(0, 0, -1, -1));
        Painter->restore();
        return;
    }

    if (Element == PE_PanelScrollAreaCorner && PaintsDark(Widget)) {
        Painter->fillRect(Option->rect, ColorToQColor(trackColor));
        return;
    }
    QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
}

// Paints the face first, then lets the style add the picture, the caption and the menu arrow on
// top. Widget must not be null here.
void TDarkScrollingStyle::paintDarkSpeedButton(const QStyleOptionToolButton *Option, const TSpeedButtonColors &Colors,
                                               QPainter *Painter, const QWidget *Widget) const
{
    const auto *button = qobject_cast<const QAbstractButton *>(Widget);
    // The order of the tests is the priority: a checked button looks latched even while it is
    // pressed or under the pointer, and a disabled one shows neither.
    TSpeedButtonState state = TSpeedButtonState::Normal;
    if (!(Option->state & State_Enabled))
        state = TSpeedButtonState::Disabled;
    else if (button && button->isCheckable() && button->isChecked())
        state = TSpeedButtonState::Latched;
    else if (Option->state & State_Sunken)
        state = TSpeedButtonState::Clicked;
    else if (Option->state & State_MouseOver)
        state = TSpeedButtonState::Hot;
    const QWidget *parent = Widget->parentWidget() ? Widget->parentWidget() : Widget;
    const TColor parentColor = QColorToColor(parent->palette().color(parent->backgroundRole()));
    const bool flat = Option->state & State_AutoRaise;
    PaintSpeedButtonFace(Painter, Option->rect, Colors, state, flat, parentColor);

    // Picture and caption as the style draws them, without its own face.
    QStyleOptionToolButton label = *Option;
    // Takes the button part alone, which keeps the caption clear of a separate menu part.
    label.rect = subControlRect(CC_ToolButton, Option, SC_ToolButton, Widget);
    const int margin = pixelMetric(PM_DefaultFrameWidth, Option, Widget);
    label.rect = label.rect.adjusted(margin, margin, -margin, -margin);
    // A pressed or latched button moves its label by the style's own shift, so it appears pushed
    // in.
    if (state == TSpeedButtonState::Clicked || state == TSpeedButtonState::Latched)
        label.rect.translate(pixelMetric(PM_ButtonShiftHorizontal, Option, Widget),
                             pixelMetric(PM_ButtonShiftVertical, Option, Widget));
    drawControl(CE_ToolButtonLabel, &label, Painter, Widget);
    if (Option->subControls & SC_ToolButtonMenu) {
        QStyleOption arrow = *Option;
        arrow.rect = subControlRect(CC_ToolButton, Option, SC_ToolButtonMenu, Widget);
        drawPrimitive(PE_IndicatorArrowDown, &arrow, Painter, Widget);
    }
}

// Geometry comes from the wrapped style's sub-control rectangles, so the painted thumb and arrows
// stay where the mouse handling expects them.
void TDarkScrollingStyle::paintDarkBar(const QStyleOptionSlider *Option, QPainter *Painter, const QWidget *Widget) const
{
    const bool vertical = Option->orientation == Qt::Vertical;
    const QRect bar = Option->rect;
    if (bar.isEmpty())
        return;
    const QRect subLine = subControlRect(CC_ScrollBar, Option, SC_ScrollBarSubLine, Widget);
    const QRect addLine = subControlRect(CC_ScrollBar, Option, SC_ScrollBarAddLine, Widget);
    // A bar whose content fits shows no thumb and dimmed glyphs.
    const bool hasThumb = Option->maximum > Option->minimum && (Option->state & State_Enabled);
    const QRect thumb = hasThumb ? subControlRect(CC_ScrollBar, Option, SC_ScrollBarSlider, Widget) : QRect();

    // Drawn off screen and copied at once, so the bar never flickers.
    QImage picture(bar.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(ColorToQColor(trackColor));
    {
        // The inner block ends this painter before the picture is copied to the screen.
        QPainter p(&picture);
        // The sub-control rectangles are in the widget's coordinates, while the picture starts at
        // 0, 0.
        p.translate(-bar.topLeft());
        if (!thumb.isEmpty()) {
            // Hovering anywhere on the bar is enough, and a thumb being dragged stays lit after
            // the pointer has left the bar.
            const bool hot = (Option->state & State_MouseOver) || (Option->activeSubControls & SC_ScrollBarSlider);
            p.fillRect(thumb, ColorToQColor(hot ? hotThumbColor : thumbColor));
        }
        const int leg = scaled(Widget, 4);
        const int strokes = scaled(Widget, 3);
        DrawScrollArrowGlyph(&p, subLine, vertical ? TScrollArrow::Up : TScrollArrow::Left, !hasThumb, leg, strokes);
        DrawScrollArrowGlyph(&p, addLine, vertical ? TScrollArrow::Down : TScrollArrow::Right, !hasThumb, leg,
                             strokes);
    }
    Painter->drawImage(bar.topLeft(), picture);
}

// Lays the cached marks over a vertical bar. The properties are those of the scrolling control
// that owns the bar, and FHighlightCaches is keyed by that control.
void TDarkScrollingStyle::paintHighlightMarks(const QStyleOptionSlider *Option, QPainter *Painter,
                                              const QWidget *Widget, bool AnyClass) const
{
    if (Option->orientation != Qt::Vertical || !Widget)
        return;
    // The const is cast away because the repaint request is reset on the control below.
    auto *control = const_cast<QWidget *>(controlOf(Widget));
    if (!publishes(control, "ScrollBarHighlightOn"))
        return;
    // Compares the exact class name, so a subclass with its own meta-object gets no marks on a
    // dark bar.
    if (!AnyClass && qstrcmp(control->metaObject()->className(), "TZelmoraGrid") != 0)
        return;
    if (!control->property("ScrollBarHighlightOn").toBool()) {
        // Switching the marks off drops the picture, so switching them on again builds a new one
        // from the current list.
        FHighlightCaches.remove(control);
        return;
    }
    const QString list = publishes(control, "ScrollBarHighlightColorsListStr")
                             ? control->property("ScrollBarHighlightColorsListStr").toString()
                             : QString();
    const QRect bar = Option->rect;
    const auto rebuild = [&] {
        const QRect subLine = subControlRect(CC_ScrollBar, Option, SC_ScrollBarSubLine, Widget);
        const QRect addLine = subControlRect(CC_ScrollBar, Option, SC_ScrollBarAddLine, Widget);
        // QRect::bottom() is the last row inside, hence the + 1, and bottom is the first row after
        // the track. A bar 300 high from 0 with buttons of 17 gives 17 and 283, a track of 266.
        // Without buttons the track is the whole bar.
        const int top = subLine.isEmpty() ? bar.top() : subLine.bottom() + 1;
        const int bottom = addLine.isEmpty() ? bar.bottom() + 1 : addLine.top();
        const QImage cache =
            BuildScrollBarHighlightCache(list, bar.size(), top - bar.top(), bottom - top);
        // A list without a usable pair must not leave an older picture behind.
        if (cache.isNull()) {
            FHighlightCaches.remove(control);
            return;
        }
        // Connected when an entry is first made, so a destroyed control cannot leave its picture
        // to a later one at the same address. The pointer serves only as a key there.
        if (!FHighlightCaches.contains(control))
            QObject::connect(control, &QObject::destroyed, this,
                             [this, control] { FHighlightCaches.remove(control); });
        FHighlightCaches.insert(control, cache);
    };
    if (!list.isEmpty()) {
        const auto found = FHighlightCaches.constFind(control);
        const bool requested = publishes(control, "ScrollBarHighlightNeedRepaint") &&
                               control->property("ScrollBarHighlightNeedRepaint").toBool();
        // Parsing the list at every paint is avoided: a rebuild happens when there is no picture,
        // when the control asks, or when the bar's height has changed. A control that changes its
        // list has to set the request to see it.
        if (found == FHighlightCaches.constEnd() || requested || found->height() != bar.height())
            rebuild();
        // The picture is up to date, whatever made it.
        if (requested)
            control->setProperty("ScrollBarHighlightNeedRepaint", false);
    }
    // Looked up again, because a rebuild may have inserted or removed the entry and made the
    // earlier iterator invalid.
    const auto found = FHighlightCaches.constFind(control);
    if (found != FHighlightCaches.constEnd())
        Painter->drawImage(bar.topLeft(), *found);
}

void TDarkScrollingStyle::polish(QWidget *Widget)
{
    QProxyStyle::polish(Widget);
    if (auto *bar = qobject_cast<QScrollBar *>(Widget)) {
        // The thumb lights up while the pointer is over the bar.
        bar->setAttribute(Qt::WA_Hover);
        // Lets eventFilter see the presses on this bar; installing the filter again does not make
        // it run twice.
        bar->installEventFilter(this);
    }
}

// Takes the filter off again, so a bar that has moved to another style no longer reports here.
void TDarkScrollingStyle::unpolish(QWidget *Widget)
{
    if (qobject_cast<QScrollBar *>(Widget))
        Widget->removeEventFilter(this);
    QProxyStyle::unpolish(Widget);
}

// Watches presses without consuming them; the bar still handles each one itself.
bool TDarkScrollingStyle::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::MouseButtonPress) {
        auto *bar = qobject_cast<QScrollBar *>(Watched);
        if (bar && PaintsDark(bar)) {
            // After the bar has started its own repeat: first repeat at
            // 400 ms, then every 50 ms.
            QPointer<QScrollBar> guard(bar);
            // The filter runs before the bar sees the press, when no repeat exists yet. The zero
            // timer waits until the event loop is reached again, and with the bar as its context
            // it is dropped if the bar is destroyed first.
            QTimer::singleShot(0, bar, [guard] {
                if (guard && guard->isEnabled())
                    RepeatAccess::Restart(guard, 400, 50);
            });
        }
    }
    return QProxyStyle::eventFilter(Watched, Event);
}
