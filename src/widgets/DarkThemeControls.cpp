/*
 * Gives a family of standard Qt controls a dark look while their behaviour stays with the Qt base
 * classes. The dark painting and state tracking are gated by FDarkTheme; with it false, paint
 * events go to the base class alone. Event handlers store small state such as hover, pushed or hot
 * button and call update(), and the next paintEvent combines that state with the stored colours,
 * so a handler never draws a control by itself. The edit, memo and spin box share one frame
 * routine, which runs last, over whatever was painted before. The scroll box has no dark painting:
 * it only wraps scrolling around a callback.
 */
#include "DarkThemeControls.h"

#include "ImageLoadFunctions.h"
#include "ResourcePictures.h"
#include "UIRoutines.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QStyleOptionSlider>
#include <QStyleOptionSpinBox>

#include <cmath>

namespace {

QColor controlColor(TColor color)
{
    return ColorToQColor(color);
}

// The one-pixel border and the one-pixel ring of the control's own colour
// inside it, drawn over the outer two pixels of an edit's frame.
void paintEditFrame(QWidget *control, TColor border)
{
    // This opens its own painter, so no other painter may still be active on the control when it
    // is called.
    QPainter painter(control);
    QRect r(0, 0, control->width(), control->height());
    // The clip leaves only the outer two-pixel band paintable, which is why both fills can cover
    // whole rectangles without wiping the text. In a 100 x 20 control the 96 x 16 area starting at
    // (2, 2) stays untouched.
    painter.setClipRegion(QRegion(r).subtracted(QRegion(r.adjusted(2, 2, -2, -2))));
    painter.fillRect(r, controlColor(border));
    r.adjust(1, 1, -1, -1);
    painter.fillRect(r, controlColor(ControlColor(control)));
}

// The order decides: focus beats hover, and hover beats the enabled state, which is only asked
// when neither of the others holds.
TColor editBorderColor(const QWidget *control, bool hover, TColor normal, TColor hot, TColor focused,
                       TColor disabled)
{
    if (control->hasFocus())
        return focused;
    if (hover)
        return hot;
    return control->isEnabled() ? normal : disabled;
}

// Returns true only for Enter and Leave, after writing the caller's flag, so the result doubles as
// the signal to repaint. Other events leave the flag as it was.
bool updateHover(QEvent *event, bool &hover)
{
    if (event->type() == QEvent::Enter) {
        hover = true;
        return true;
    }
    if (event->type() == QEvent::Leave) {
        hover = false;
        return true;
    }
    return false;
}

// Focus rectangles show once the keyboard moved the focus in the window.
bool keyboardFocusShown(const QWidget *control)
{
    return control->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void drawFocusRectangle(QPainter &painter, const QRect &rect, const QColor &color)
{
    QPen pen(color);
    pen.setStyle(Qt::DotLine);
    pen.setWidth(1);
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom edges one pixel outside the given size, so the
    // rectangle is shrunk to keep the dots inside it.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace

// ---- TLabel

TLabel::TLabel(QWidget *parent) : QLabel(parent) {}

TLabel::TLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {}

void TLabel::paintEvent(QPaintEvent *event)
{
    // Only a disabled plain-text label paints differently.
    if (!FDarkTheme || isEnabled() || textFormat() == Qt::RichText
        || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text())) || text().isEmpty()) {
        // Rich text must stay with QLabel, since drawText() below would show the markup as plain
        // characters. The empty-text test also sends labels that show a picture here.
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int flags = int(alignment());
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    flags |= buddy() ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
    painter.setPen(controlColor(FColorDisabledText));
    painter.setFont(font());
    painter.drawText(r, flags, text());
}

// ---- TEdit

TEdit::TEdit(QWidget *parent) : QLineEdit(parent) {}

bool TEdit::event(QEvent *event)
{
    const bool result = QLineEdit::event(event);
    if (FDarkTheme && (updateHover(event, FIsHover) || event->type() == QEvent::FocusIn
                       || event->type() == QEvent::FocusOut || event->type() == QEvent::EnabledChange))
        update();
    return result;
}

// The base class draws the text and its own frame first; the dark border then covers the outer two
// pixels. In the opposite order Qt's frame would hide it. An edit without a frame gets no border.
void TEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!FDarkTheme || !hasFrame())
        return;
    paintEditFrame(this, editBorderColor(this, FIsHover, FColorBorder, FColorBorderHot, FColorBorderFocused,
                                         FColorBorderDisabled));
}

// ---- TMemo

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent) {}

// The paint branch must not call update(), because every paint would then queue another one. Hover
// and enabled changes are handled here, focus changes in the two focus handlers below.
bool TMemo::event(QEvent *event)
{
    // The frame belongs to the memo itself, not to its viewport: it is
    // painted after the memo's own painting of its frame.
    const bool result = QPlainTextEdit::event(event);
    if (!FDarkTheme)
        return result;
    if (event->type() == QEvent::Paint && frameShape() != QFrame::NoFrame)
        paintEditFrame(this, editBorderColor(this, FIsHover, FColorBorder, FColorBorderHot, FColorBorderFocused,
                                             FColorBorderDisabled));
    else if (updateHover(event, FIsHover) || event->type() == QEvent::EnabledChange)
        update();
    return result;
}

void TMemo::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    if (FDarkTheme)
        update();
}

void TMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (FDarkTheme)
        update();
}

// ---- TButton

TButton::TButton(QWidget *parent) : QPushButton(parent) {}

TButton::TButton(const QString &text, QWidget *parent) : QPushButton(text, parent) {}

bool TButton::event(QEvent *event)
{
    if (FDarkTheme) {
        bool changed = updateHover(event, FIsHover);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // The second press of a quick pair arrives as a double-click event instead of a press, so
        // without this case the button would not look pushed during it.
        case QEvent::MouseButtonDblClick:
            FIsPushed = true;
            changed = true;
            break;
        case QEvent::MouseButtonRelease:
            FIsPushed = false;
            changed = true;
            break;
        default:
            break;
        }
        if (changed)
            update();
    }
    return QPushButton::event(event);
}

void TButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (!FDarkTheme)
        return;
    // An enabled change is painted at once by repaint(), while a font change only queues a paint.
    if (event->type() == QEvent::EnabledChange)
        repaint();
    else if (event->type() == QEvent::FontChange)
        update();
}

bool TButton::focusRectanglesShown() const
{
    return keyboardFocusShown(this);
}

// FIsFocused is refreshed from isDefault() on each dark paint before either face routine reads it,
// so it means "default button" rather than keyboard focus; the routines ask hasFocus() separately.
// A button with a menu gets the split face.
void TButton::paintEvent(QPaintEvent *event)
{
    if (!FDarkTheme) {
        QPushButton::paintEvent(event);
        return;
    }
    // The default button shows the focused border.
    FIsFocused = isDefault();
    QPainter painter(this);
    painter.setFont(font());
    if (menu())
        paintSplitButton(painter);
    else
        paintPushButton(painter);
}

void TButton::paintPushButton(QPainter &painter)
{
    QRect r = rect();
    const TColor border = !isEnabled()                  ? FColorDisabledBorder
                          : (FIsFocused || hasFocus()) ? FColorFocusedBorder
                                                       : FColorBorder;
    painter.fillRect(r, controlColor(border));
    r.adjust(1, 1, -1, -1);
    painter.fillRect(r, controlColor(isDown() ? FColorBGClick : FIsHover ? FColorBGHover : FColorBG));
    // Together with the border this leaves five pixels at the sides and four above and below: a 75
    // x 25 button gives its caption 65 x 17 pixels from (5, 4).
    r.adjust(4, 3, -4, -3);
    painter.setPen(controlColor(isEnabled() ? FColorText : FColorDisabledText));
    painter.drawText(r, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, text());
    // The border changes for a default or a focused button, but the dotted rectangle needs both,
    // and keyboard use in the window as well.
    if (hasFocus() && FIsFocused && focusRectanglesShown())
        drawFocusRectangle(painter, rect().adjusted(2, 2, -2, -2), controlColor(FColorBorder));
}

void TButton::paintSplitButton(QPainter &painter)
{
    const QRect client = rect();
    QRect r = client;
    const QColor border = controlColor(!isEnabled()                  ? FColorDisabledBorder
                             : (FIsFocused || hasFocus()) ? FColorFocusedBorder
                                                          : FColorBorder);
    painter.fillRect(r, border);
    r.adjust(1, 1, -1, -1);
    // The click colour needs both the pushed and the hover flag from event(), unlike the plain
    // face, which asks isDown().
    painter.fillRect(r, controlColor(FIsPushed && FIsHover ? FColorBGClick : FIsHover ? FColorBGHover : FColorBG));
    const int w = 15;
    // The right-hand strip is taken off before the text margins. In a button 100 wide the inner
    // area 1 to 98 ends at 83, and the caption gets 5 to 79.
    r.setRight(r.right() - w);
    r.adjust(4, 4, -4, -4);
    const QColor textColor = controlColor(isEnabled() ? FColorText : FColorDisabledText);
    painter.setPen(textColor);
    painter.drawText(r, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, text());
    // The first adjustment undoes the text margins and the second moves two pixels in, so at width
    // 100 the dots run from 3 to 81 and stay clear of the separator at 85.
    if (hasFocus() && FIsFocused && focusRectanglesShown())
        drawFocusRectangle(painter, r.adjusted(-4, -4, 4, 4).adjusted(2, 2, -2, -2), controlColor(FColorBorder));
    // The separator and the drop-down arrow at the right end.
    const int right = client.width();
    painter.setPen(border);
    painter.drawLine(right - w, client.top() + 3, right - w, client.height() - 3);
    const int a = 4;
    // Centres the arrow between separator and border. For a 100 x 24 button dx is 85 + 4 = 89 and
    // dy is 10, giving the points (89, 10), (92, 13) and (95, 10); 92 is the middle of the free
    // columns 86 to 98.
    const int dx = right - w + (w - 2 * a + 1) / 2;
    const int dy = client.top() + (client.height() - a) / 2;
    QPolygon arrow;
    arrow << QPoint(dx, dy) << QPoint(dx + a - 1, dy + a - 1) << QPoint(dx + 2 * a - 2, dy);
    painter.setPen(textColor);
    painter.setBrush(textColor);
    painter.drawPolygon(arrow);
}

// ---- TCheckBox

TCheckBox::TCheckBox(QWidget *parent) : QCheckBox(parent) {}

TCheckBox::TCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent) {}

// Joins the enabled prefix and the state suffix, so a disabled, partially checked box asks for
// CHECKBOX_DISABLED_SEMI. The density is applied to that name last.
QString TCheckBox::BoxPictureName(Qt::CheckState state, bool enabled, int pixelsPerInch)
{
    QString name = enabled ? QStringLiteral("CHECKBOX_") : QStringLiteral("CHECKBOX_DISABLED_");
    switch (state) {
    case Qt::Checked:
        name += QStringLiteral("ON");
        break;
    case Qt::PartiallyChecked:
        name += QStringLiteral("SEMI");
        break;
    case Qt::Unchecked:
        name += QStringLiteral("OFF");
        break;
    }
    return ObtainScaledResourceName(name, pixelsPerInch);
}

// Returns a null image when the resource cannot be read as PNG; paintEvent then leaves out the box
// and still draws the caption.
QImage TCheckBox::BoxPicture(Qt::CheckState state, bool enabled, int pixelsPerInch)
{
    QImage picture;
    if (!picture.loadFromData(
            ModuleResource(TResourceModule::Program, BoxPictureName(state, enabled, pixelsPerInch)), "PNG"))
        return {};
    // The size is in device pixels: 16 at 96 DPI, 24 at 144. The pixel ratio set below, 1.5 in the
    // second case, makes the picture count as 16 x 16 logical units again.
    const int size = qRound(16.0 * pixelsPerInch / 96);
    if (picture.size() != QSize(size, size))
        picture = picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(pixelsPerInch / 96.0);
    return picture;
}

// update() only queues a paint, so calling it before the base handler still shows the final state.
// The focus handlers below rely on the same.
void TCheckBox::changeEvent(QEvent *event)
{
    if (FDarkTheme && event->type() == QEvent::EnabledChange)
        update();
    QCheckBox::changeEvent(event);
}

void TCheckBox::focusInEvent(QFocusEvent *event)
{
    if (FDarkTheme)
        update();
    QCheckBox::focusInEvent(event);
}

void TCheckBox::focusOutEvent(QFocusEvent *event)
{
    if (FDarkTheme)
        update();
    QCheckBox::focusOutEvent(event);
}

void TCheckBox::paintEvent(QPaintEvent *event)
{
    if (!FDarkTheme) {
        QCheckBox::paintEvent(event);
        return;
    }
    // Filled only while it is empty, so a later change of FColorText is not picked up here for the
    // focus rectangle.
    if (!FDotPenColor)
        FDotPenColor = controlColor(FColorText);
    // Qt shows the parent's background beneath: nothing to erase.
    QPainter painter(this);
    const int box = 16;
    // An odd remainder is rounded down the control: at height 21 the box starts at 3, not 2. The
    // left edge of -1 puts the first picture column outside the widget.
    const QPoint boxTopLeft(-1, int(std::ceil((height() - box) / 2.0)));
    const QImage picture = BoxPicture(checkState(), isEnabled(), ControlPixelsPerInch(this));
    if (!picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(boxTopLeft, QSize(box, box)), picture);
    }
    // The caption after the system check-mark width and one pixel.
    const int checkMarkWidth = 15;
    painter.setFont(font());
    painter.setPen(controlColor(isEnabled() ? FColorText : FColorDisabledText));
    const int alignment = (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    QRect t = rect();
    t.setLeft(checkMarkWidth + 1);
    const int flags = alignment | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    // The caption is measured first so that the focus rectangle can hug the text instead of
    // spanning the whole control. Only the left and right edges are taken from the measurement;
    // the height stays the control's.
    QRect measured = painter.boundingRect(t, flags, text());
    t = QRect(QPoint(measured.left(), 0), QPoint(measured.right(), height() - 1));
    painter.drawText(t, flags, text());
    // The rectangle is one pixel wider than the text on both sides and one pixel short of the top
    // and bottom. Text from 16 to 60 in a control 20 high gives 15 to 61 and 1 to 18.
    if (hasFocus() && keyboardFocusShown(this))
        drawFocusRectangle(painter, QRect(QPoint(t.left() - 1, t.top() + 1), QPoint(t.right() + 1, height() - 2)),
                           *FDotPenColor);
}

// ---- TScrollBox

TScrollBox::TScrollBox(QWidget *parent) : QScrollArea(parent) {}

void TScrollBox::scrollContentsBy(int dx, int dy)
{
    if (!FOnScroll) {
        QScrollArea::scrollContentsBy(dx, dy);
        return;
    }
    // Painting is held back while the contents move and the callback runs, so no half-finished
    // position appears. The callback comes after the base call and therefore sees the new scroll
    // position. The viewport is a widget of its own and gets its own update() afterwards.
    setUpdatesEnabled(false);
    QScrollArea::scrollContentsBy(dx, dy);
    FOnScroll(this);
    setUpdatesEnabled(true);
    viewport()->update();
    update();
}

// ---- TSpinEdit

TSpinEdit::TSpinEdit(QWidget *parent) : QSpinBox(parent)
{
    // Without this attribute Qt need not send the hover events from which event() finds the hot
    // button.
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

void TSpinEdit::SetDarkTheme(bool value)
{
    if (value == FDarkTheme)
        return;
    FDarkTheme = value;
    update();
}

// Here the disabled state is tested first, and there is no hover colour, unlike in the edit and
// memo borders.
TColor TSpinEdit::BorderColor() const
{
    if (!isEnabled())
        return FColorBorderDisabled;
    return hasFocus() ? FColorBorderFocused : FColorBorder;
}

bool TSpinEdit::event(QEvent *event)
{
    const bool result = QSpinBox::event(event);
    if (!FDarkTheme)
        return result;
    // The value is 1 for the up button, -1 for the down button and 0 for neither. Starting from
    // the old value keeps it through unrelated events, and comparing afterwards avoids a repaint
    // for each move inside the same button.
    int hot = FHotButton;
    if (event->type() == QEvent::HoverMove || event->type() == QEvent::HoverEnter) {
        QStyleOptionSpinBox option;
        initStyleOption(&option);
        const QPoint at = static_cast<QHoverEvent *>(event)->position().toPoint();
        const QStyle::SubControl part = style()->hitTestComplexControl(QStyle::CC_SpinBox, &option, at, this);
        hot = part == QStyle::SC_SpinBoxUp ? 1 : part == QStyle::SC_SpinBoxDown ? -1 : 0;
    } else if (event->type() == QEvent::HoverLeave) {
        hot = 0;
    }
    if (hot != FHotButton) {
        FHotButton = hot;
        update();
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut ||
        event->type() == QEvent::EnabledChange)
        update();
    return result;
}

void TSpinEdit::paintEvent(QPaintEvent *event)
{
    if (!FDarkTheme) {
        QSpinBox::paintEvent(event);
        return;
    }
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    QPainter painter(this);
    // The number is drawn by the spin box's child line edit, so this routine only needs the
    // background, the arrows and the frame.
    painter.fillRect(rect(), controlColor(ControlColor(this)));
    // Each arrow: four rows, one to seven pixels wide, centred in its button.
    const auto arrow = [&](QStyle::SubControl part, bool up, bool hot) {
        const QRect button = style()->subControlRect(QStyle::CC_SpinBox, &option, part, this);
        const QColor colour = hot ? QColor(128, 192, 240) : QColor(240, 240, 240);
        const int cx = button.center().x();
        const int top = button.center().y() - 2;
        for (int i = 0; i <= 3; ++i) {
            // The half width grows for up and shrinks for down: the rows are 1, 3, 5, 7 or 7, 5,
            // 3, 1 pixels wide. With the button's centre at y = 10 they fill rows 8 to 11.
            const int w = up ? i : 3 - i;
            painter.fillRect(QRect(cx - w, top + i, 2 * w + 1, 1), colour);
        }
    };
    arrow(QStyle::SC_SpinBoxUp, true, FHotButton == 1);
    arrow(QStyle::SC_SpinBoxDown, false, FHotButton == -1);
    // The painter has to be closed here because paintEditFrame() starts another one on the same
    // widget, and Qt allows only one at a time.
    painter.end();
    if (hasFrame())
        paintEditFrame(this, BorderColor());
}

// ---- TTrackBar

TTrackBar::TTrackBar(QWidget *parent) : QSlider(parent)
{
    // Mouse moves arrive without a held button only when tracking is on; otherwise the thumb could
    // light up only during a drag.
    setMouseTracking(true);
}

TTrackBar::TTrackBar(Qt::Orientation orientation, QWidget *parent) : QSlider(orientation, parent)
{
    setMouseTracking(true);
}

// A colour of zero counts as not set: turning the theme on then stores 0x404040, which remains
// when the theme is turned off again.
void TTrackBar::SetDarkTheme(bool value)
{
    if (value == FDarkTheme)
        return;
    FDarkTheme = value;
    // A band colour set before stays.
    if (value && FColorBG == 0)
        FColorBG = 0x404040;
    update();
}

// The option is built anew on each call, so the rectangle follows the present value, range and
// size. Hit testing and painting both use it and stay in step.
QRect TTrackBar::thumbRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

QColor TTrackBar::ThumbColor() const
{
    return FMouseOnThumb ? QColor(32, 144, 232) : QColor(0, 122, 217);
}

bool TTrackBar::event(QEvent *event)
{
    // The base class goes first so that, during a drag, the thumb has already moved when its
    // rectangle is compared with the mouse position.
    const bool result = QSlider::event(event);
    if (!FDarkTheme)
        return result;
    bool onThumb = FMouseOnThumb;
    if (event->type() == QEvent::MouseMove)
        onThumb = thumbRect().contains(static_cast<QMouseEvent *>(event)->position().toPoint());
    else if (event->type() == QEvent::Leave)
        onThumb = false;
    if (onThumb != FMouseOnThumb) {
        FMouseOnThumb = onThumb;
        update();
    }
    return result;
}

void TTrackBar::paintEvent(QPaintEvent *event)
{
    if (!FDarkTheme) {
        QSlider::paintEvent(event);
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect thumb = thumbRect();
    QPainter painter(this);
    painter.fillRect(rect(), controlColor(FColorBG));
    const QColor channel(80, 80, 80);
    if (orientation() == Qt::Horizontal) {
        // The channel is four pixels thick: a groove centre at y = 12 gives rows 10 to 13.
        const int top = groove.center().y() - 2;
        // The channel is drawn as two pieces around the thumb. For a thumb from 40 to 50 they end
        // at 39 and resume at 51, and the thumb, widened by one pixel on both sides, is painted
        // last over those two columns. A thumb at the very start of the groove makes the first
        // piece zero wide, so nothing is drawn for it.
        painter.fillRect(QRect(QPoint(groove.left(), top), QPoint(thumb.left() - 1, top + 3)), channel);
        painter.fillRect(QRect(QPoint(thumb.right() + 1, top), QPoint(groove.right(), top + 3)), channel);
        painter.fillRect(thumb.adjusted(-1, 0, 1, 0), ThumbColor());
    } else {
        // The vertical case is the same with the axes swapped, so a change to one branch usually
        // belongs in the other too.
        const int left = groove.center().x() - 2;
        painter.fillRect(QRect(QPoint(left, groove.top()), QPoint(left + 3, thumb.top() - 1)), channel);
        painter.fillRect(QRect(QPoint(left, thumb.bottom() + 1), QPoint(left + 3, groove.bottom())), channel);
        painter.fillRect(thumb.adjusted(0, -1, 0, 1), ThumbColor());
    }
}
