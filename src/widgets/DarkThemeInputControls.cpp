/*
 * Gives four input controls a dark look on top of their Qt base classes; while DarkTheme is false,
 * painting is the base class's alone. The event handlers only record state and request an update,
 * and the paint methods then choose colours from focus, enabled state, hover and the open list at
 * that moment. The buttoned edit lets Qt paint first and covers just its rim, whereas the other
 * three replace Qt's painting altogether. The helpers at the top serve several of these paint
 * methods, so a change there shows in more than one control.
 */
#include "DarkThemeInputControls.h"

#include "DarkComboChevron.h"
#include "ImageLoadFunctions.h"
#include "ResourcePictures.h"
#include "UIRoutines.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QStyle>

#include <cmath>

namespace {

QColor qc(TColor color)
{
    return ColorToQColor(color);
}

// Focus cues show once the keyboard moved the focus in the window.
bool focusCuesShown(const QWidget *control)
{
    return control->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

int scrollBarWidth(const QWidget *control)
{
    return control->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, control);
}

// A focus rectangle of alternate dots.
void drawDottedRectangle(QPainter &painter, const QRect &rect, const QColor &dots,
                         const std::optional<QColor> &gaps = std::nullopt)
{
    // One-pixel dots leave gaps that stay transparent unless a gap colour is given; opaque
    // background mode then fills them, so the rectangle reads on any surface. The painter is saved
    // and restored because callers go on using their own pen and clip.
    QPen pen(dots);
    pen.setStyle(Qt::DotLine);
    pen.setWidth(1);
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (gaps) {
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(*gaps);
    }
    // drawRect with a one-pixel pen covers one column and row more than the rectangle's size, so
    // the size is cut by one to stay inside rect.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace

// ---- TButtonedEdit

TButtonedEdit::TButtonedEdit(QWidget *parent) : QLineEdit(parent) {}

bool TButtonedEdit::event(QEvent *event)
{
    // The base class handles the event first, so the repaint is requested after the edit has taken
    // its new state. Hover events are left out because no colour painted here depends on the
    // mouse.
    const bool result = QLineEdit::event(event);
    if (FDarkTheme && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut
                       || event->type() == QEvent::EnabledChange))
        update();
    return result;
}

void TButtonedEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!FDarkTheme || !hasFrame())
        return;
    // Focus wins over the enabled state, and the disabled colour is the last resort.
    const TColor border = hasFocus() ? FColorBorderFocused : isEnabled() ? FColorBorder : FColorBorderDisabled;
    // Only the outer two pixels are ours: the border and a ring of the
    // edit's own colour around the text area.
    QPainter painter(this);
    QRect r = rect();
    // The clip keeps both fills off the text Qt has just painted. In a 100 by 20 edit it leaves
    // out the inner 96 by 16 pixels, so only a two-pixel rim can change.
    painter.setClipRegion(QRegion(r).subtracted(QRegion(r.adjusted(2, 2, -2, -2))));
    painter.fillRect(r, qc(border));
    r.adjust(1, 1, -1, -1);
    painter.fillRect(r, qc(ControlColor(this)));
}

// ---- TComboBox

TComboBox::TComboBox(QWidget *parent) : QComboBox(parent)
{
    // Hover tracking delivers HoverMove, which event() needs: moving from the text to the button
    // part stays inside the box and raises no Enter or Leave, yet the button's fill has to change.
    setAttribute(Qt::WA_Hover);
}

void TComboBox::showPopup()
{
    // The flag is set before the list opens and cleared after it closes, so a paint in between
    // already sees the open state. It is kept in the light look too, so it is right if DarkTheme
    // changes later.
    FDroppedDown = true;
    QComboBox::showPopup();
    if (FDarkTheme)
        update();
}

void TComboBox::hidePopup()
{
    QComboBox::hidePopup();
    FDroppedDown = false;
    if (FDarkTheme)
        update();
}

bool TComboBox::event(QEvent *event)
{
    // update() only queues a paint, so asking for it before the base class has handled the event
    // still paints the state that follows.
    if (FDarkTheme) {
        switch (event->type()) {
        case QEvent::Enter:
            FIsHover = true;
            update();
            break;
        case QEvent::Leave:
            FIsHover = false;
            update();
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::EnabledChange:
        case QEvent::HoverMove:
            update();
            break;
        default:
            break;
        }
    }
    return QComboBox::event(event);
}

// The button part is as wide as the style's scroll bar. The mouse test, the button fill and the
// room left for the text all use this one width and must agree.
int TComboBox::ButtonWidth() const
{
    return scrollBarWidth(this);
}

void TComboBox::TakeEditColours()
{
    // The edit part asks for its colours: the font colour on the combo
    // box's own colour.
    QLineEdit *edit = lineEdit();
    if (!edit)
        return;
    QPalette palette = edit->palette();
    const QColor text = qc(ControlFontColor(this));
    const QColor back = qc(ControlColor(this));
    // This runs inside paintEvent, and setting a palette triggers another repaint. Without this
    // early return for unchanged colours, each paint could cause the next.
    if (palette.color(QPalette::Text) == text && palette.color(QPalette::Base) == back)
        return;
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, back);
    palette.setColor(QPalette::Window, back);
    edit->setPalette(palette);
}

void TComboBox::PaintButtonAndArrow(QPainter &painter, const QRect &client)
{
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    const int button = ButtonWidth();
    // The button is filled only while the mouse is over it, with the click colour if the list is
    // open and the hot colour otherwise. For a box 100 wide and a button of 17, the fill covers
    // columns 82 to 98, just inside the border.
    if (underMouse() && rect().contains(cursor) && cursor.x() >= width() - button) {
        QRect area = client.adjusted(1, 1, -1, -1);
        area.setLeft(area.right() + 1 - button);
        painter.fillRect(area, qc(FDroppedDown ? FColorButtonClick : FColorButtonHot));
    }
    DrawDarkComboChevron(painter, DarkComboChevronOrigin(width(), 0, height()),
                         qc(isEnabled() ? ControlFontColor(this) : FColorTextDisabled));
}

// The order of the tests is the priority: disabled, then focused or open, then hot, then normal. A
// focused box under the mouse therefore shows the focused colour.
TColor TComboBox::DarkBorderColor() const
{
    if (!isEnabled())
        return FColorBorderDisabled;
    // An open list holds the keyboard for the box, which still counts as focused.
    if ((hasFocus() && window()->isActiveWindow()) || FDroppedDown)
        return FColorBorderFocused;
    return FIsHover ? FColorBorderHot : FColorBorder;
}

void TComboBox::paintEvent(QPaintEvent *event)
{
    if (!FDarkTheme) {
        QComboBox::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.save();
    const QRect client = rect();
    const int button = ButtonWidth();
    if (isEditable()) {
        TakeEditColours();
        const TColor border = DarkBorderColor();
        // The edit part paints its own text.
        QRegion region(client);
        // Without an edit part, the area left out is the client inset by 3 and shortened by the
        // button: columns 3 to 79 at a width of 100 and a button of 17.
        if (QLineEdit *edit = lineEdit())
            region -= QRegion(edit->geometry());
        else
            region -= QRegion(client.adjusted(3, 3, -3 - button, -3));
        painter.setClipRegion(region);
        painter.fillRect(client, qc(border));
        painter.fillRect(client.adjusted(1, 1, -1, -1), qc(ControlColor(this)));
        PaintButtonAndArrow(painter, client);
    } else {
        painter.fillRect(client, qc(DarkBorderColor()));
        const QRect inner = client.adjusted(1, 1, -1, -1);
        painter.fillRect(inner, qc(ControlColor(this)));
        // The text area ends where the button begins and serves as the clip, so a long item is cut
        // off before the chevron. At a width of 100, a button of 17 and no indent it spans columns
        // 1 to 81, and the text starts at column 6.
        QRect textArea = inner.adjusted(LabelIndent(), 0, -button, 0);
        PaintButtonAndArrow(painter, client);
        const QString shown = currentIndex() >= 0 ? currentText() : placeholderText();
        painter.setFont(font());
        painter.setPen(qc(isEnabled() ? ControlFontColor(this) : FColorTextDisabled));
        painter.setClipRect(textArea);
        painter.drawText(textArea.adjusted(5, 3, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
        // The clip is lifted so that the focus rectangle is not limited to the text area, which a
        // derived box may have indented.
        painter.setClipping(false);
        if (hasFocus() && focusCuesShown(this))
            drawDottedRectangle(painter, inner.adjusted(2, 2, -2 - button, -2), qc(FColorBorder), qc(FColorButton));
    }
    painter.restore();
}

// ---- TRadioButton

TRadioButton::TRadioButton(QWidget *parent) : QRadioButton(parent) {}

TRadioButton::TRadioButton(const QString &text, QWidget *parent) : QRadioButton(text, parent) {}

// A checked, disabled button gives "RADIOBTN_DISABLED_ON", which is then turned into the name of
// the variant for the resolution.
QString TRadioButton::CirclePictureName(bool checked, bool enabled, int pixelsPerInch)
{
    QString name = enabled ? QStringLiteral("RADIOBTN_") : QStringLiteral("RADIOBTN_DISABLED_");
    name += checked ? QStringLiteral("ON") : QStringLiteral("OFF");
    return ObtainScaledResourceName(name, pixelsPerInch);
}

void TRadioButton::changeEvent(QEvent *event)
{
    if (FDarkTheme && event->type() == QEvent::EnabledChange)
        update();
    QRadioButton::changeEvent(event);
}

void TRadioButton::focusInEvent(QFocusEvent *event)
{
    if (FDarkTheme)
        update();
    QRadioButton::focusInEvent(event);
}

void TRadioButton::focusOutEvent(QFocusEvent *event)
{
    if (FDarkTheme)
        update();
    QRadioButton::focusOutEvent(event);
}

void TRadioButton::paintEvent(QPaintEvent *event)
{
    if (!FDarkTheme) {
        QRadioButton::paintEvent(event);
        return;
    }
    if (!FDotPenColor)
        FDotPenColor = qc(FColorText);
    QPainter painter(this);
    const int size = 16;
    // The circle is centred vertically with the odd half rounded down the control: height 20 gives
    // top 2, height 17 gives 0.5 and so top 1.
    const QRect circle(-1, int(std::ceil((height() - size) / 2.0)), size, size);
    const int ppi = ControlPixelsPerInch(this);
    QImage picture;
    if (picture.loadFromData(ModuleResource(TResourceModule::Program, CirclePictureName(isChecked(), isEnabled(), ppi)),
                             "PNG")) {
        picture.setDevicePixelRatio(ppi / 96.0);
        // The target square is 16 units whatever the picture's own size, so smoothing matters when
        // the two differ.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(circle, picture);
    } else {
        // Without the program's pictures the circle is drawn in the text
        // colours, so that the state still shows.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = qc(isEnabled() ? FColorText : FColorDisabledText);
        painter.setPen(QPen(ink, 1));
        painter.setBrush(Qt::NoBrush);
        // The insets leave a ring 11 units across and, when checked, a dot 5 units across at the
        // same centre.
        painter.drawEllipse(QRectF(circle).adjusted(2.5, 2.5, -2.5, -2.5));
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawEllipse(QRectF(circle).adjusted(5.5, 5.5, -5.5, -5.5));
        }
        painter.restore();
    }
    const int checkMarkWidth = 15;
    painter.setFont(font());
    painter.setPen(qc(isEnabled() ? FColorText : FColorDisabledText));
    const int alignment = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    QRect t = rect();
    t.setLeft(checkMarkWidth + 1);
    const int flags = alignment | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    // The caption is measured first so that the focus rectangle can hug its width. The measured
    // width is then combined with the full height, which keeps the text centred vertically.
    const QRect measured = painter.boundingRect(t, flags, text());
    t = QRect(QPoint(measured.left(), 0), QPoint(measured.right(), height() - 1));
    painter.drawText(t, flags, text());
    if (hasFocus() && focusCuesShown(this))
        drawDottedRectangle(painter, QRect(QPoint(t.left() - 1, t.top() + 1), QPoint(t.right() + 1, height() - 2)),
                            *FDotPenColor);
}

// ---- TGroupBox

TGroupBox::TGroupBox(QWidget *parent) : QGroupBox(parent) {}

TGroupBox::TGroupBox(const QString &title, QWidget *parent) : QGroupBox(title, parent) {}

void TGroupBox::paintEvent(QPaintEvent *event)
{
    if (!FDarkTheme) {
        QGroupBox::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    const int h = painter.fontMetrics().boundingRect(QStringLiteral("0")).height();
    // The top line sits near the middle of the caption's height: h of 16 puts it at row 7, which
    // the caption's background, rows 0 to 15, covers.
    const QRect frame(QPoint(0, h / 2 - 1), QPoint(width() - 1, height() - 1));
    painter.setPen(QPen(qc(FColorBorder), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    const QString caption = title();
    if (caption.isEmpty())
        return;
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;
    // Measuring uses the same flags as drawing, so the mnemonic's ampersand does not widen the
    // background.
    const QRect measured = painter.boundingRect(QRect(0, 0, width(), h), flags, caption);
    QRect captionRect(8, 0, measured.width(), h);
    // At a width of 200 a caption 50 wide moves to 142 and ends 8 pixels before the right edge.
    if (layoutDirection() == Qt::RightToLeft)
        captionRect.moveLeft(width() - 8 - measured.width());
    painter.fillRect(captionRect, qc(ControlColor(this)));
    painter.setPen(qc(isEnabled() ? FColorText : FColorDisabledText));
    painter.drawText(captionRect, flags, caption);
}
