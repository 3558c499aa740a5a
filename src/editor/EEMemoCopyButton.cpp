/*
 * Draws and runs a small button that puts the text of the control it refers to on the clipboard. A
 * left click reads that text, copies it and turns on the copied state, which a single-shot timer
 * ends. Pointer and state changes set fields and request a repaint; paintEvent works out the fill
 * and the picture from those fields.
 */
#include "EEMemoCopyButton.h"

#include "EEMemo.h"
#include "Localization.h"
#include "ZelmoraOptions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Red sits in the lowest byte of a TColor: 0x00FF8000 gives red 0, green 128, blue 255.
QColor toQColor(TColor color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

} // namespace

TEEMemoCopyButton::TEEMemoCopyButton(QWidget *Owner) : QWidget(Owner)
{
    resize(24, 24);
    setCursor(Qt::ArrowCursor);
    FTimer.setInterval(5000);
    FTimer.setSingleShot(true);
    QObject::connect(&FTimer, &QTimer::timeout, this, [this] { UpdateStatus(false); });
    setToolTip(Localization::rsCopyToClipboard);
}

void TEEMemoCopyButton::SetUseBorder(bool Value)
{
    FUseBorder = Value;
    update();
}

void TEEMemoCopyButton::SetBorderColor(TColor Value)
{
    FBorderColor = Value;
    update();
}

void TEEMemoCopyButton::SetNormalColor(TColor Value)
{
    FNormalColor = Value;
    update();
}

// Moves each channel of the normal colour by 10, up in the dark theme and down otherwise. The
// bounds matter near the ends: a channel of 4 in a light theme stops at 0 instead of becoming -6.
QColor TEEMemoCopyButton::HoverColor() const
{
    const int step = ZelmoraOptions.ZelmoraTheme == themeDark ? 10 : -10;
    const QColor normal = toQColor(FNormalColor);
    return QColor(qBound(0, normal.red() + step, 255), qBound(0, normal.green() + step, 255),
                  qBound(0, normal.blue() + step, 255));
}

void TEEMemoCopyButton::UpdateStatus(bool IsCopied)
{
    // Stopping first covers a return to the normal state before the timeout; a repeated copy gets
    // the full five seconds again.
    FTimer.stop();
    FCopied = IsCopied;
    if (IsCopied) {
        FTimer.start();
        setToolTip(Localization::rsCopied);
    } else {
        FKeepHoverColor = false;
        setToolTip(Localization::rsCopyToClipboard);
    }
    update();
}

// Tries the supported control types in turn. qobject_cast yields null for a null pointer or
// another type, so both cases end in the empty string.
QString TEEMemoCopyButton::ReferenceText() const
{
    if (auto *memo = qobject_cast<TEEMemo *>(FRefControl))
        return GetEEMemoText(memo);
    if (auto *edit = qobject_cast<QLineEdit *>(FRefControl))
        return edit->text();
    if (auto *label = qobject_cast<QLabel *>(FRefControl))
        return label->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(FRefControl))
        return memo->toPlainText();
    if (auto *memo = qobject_cast<QTextEdit *>(FRefControl))
        return memo->toPlainText();
    return {};
}

void TEEMemoCopyButton::mouseReleaseEvent(QMouseEvent *Event)
{
    // Qt sends the release to the widget that took the press, so a pointer dragged off the button
    // cancels the copy.
    if (Event->button() != Qt::LeftButton || !rect().contains(Event->position().toPoint()))
        return;
    const QString text = ReferenceText();
    // With nothing to copy, the clipboard keeps its content and the button does not claim success.
    if (text.isEmpty())
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    // Keeps the hover fill after the pointer has left, until UpdateStatus(false) clears it.
    FKeepHoverColor = true;
    UpdateStatus(true);
}

void TEEMemoCopyButton::enterEvent(QEnterEvent *Event)
{
    QWidget::enterEvent(Event);
    FHovered = true;
    update();
}

void TEEMemoCopyButton::leaveEvent(QEvent *Event)
{
    QWidget::leaveEvent(Event);
    FHovered = false;
    update();
    // Gone with the mouse unless it went back over the control it serves.
    if (FRefControl && !FRefControl->rect().contains(FRefControl->mapFromGlobal(QCursor::pos())))
        hide();
}

void TEEMemoCopyButton::paintEvent(QPaintEvent *Event)
{
    Q_UNUSED(Event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = (FHovered || FKeepHoverColor) ? HoverColor() : toQColor(FNormalColor);
    const qreal radius = qMax(1.0, width() / 6.0);
    // The half-pixel inset keeps the border's one-pixel line inside the widget.
    QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (FUseBorder) {
        painter.setPen(toQColor(FBorderColor));
        painter.setBrush(fill);
        painter.drawRoundedRect(area, radius, radius);
    } else {
        painter.fillRect(rect(), fill);
    }
    // The picture: two sheets for "copy", a tick for "copied".
    const QColor ink = ZelmoraOptions.ZelmoraTheme == themeDark ? QColor(220, 220, 220) : QColor(60, 60, 60);
    painter.setPen(QPen(ink, 1.2));
    painter.setBrush(Qt::NoBrush);
    // The picture is laid out on a 24-unit grid, so at a width of 48 each unit is 2 pixels.
    const qreal unit = width() / 24.0;
    if (FCopied) {
        QPainterPath tick;
        tick.moveTo(7 * unit, 12 * unit);
        tick.lineTo(10.5 * unit, 15.5 * unit);
        tick.lineTo(17 * unit, 8.5 * unit);
        painter.drawPath(tick);
    } else {
        painter.drawRoundedRect(QRectF(9 * unit, 9 * unit, 8 * unit, 9 * unit), unit, unit);
        painter.drawRoundedRect(QRectF(6 * unit, 6 * unit, 8 * unit, 9 * unit), unit, unit);
    }
}
