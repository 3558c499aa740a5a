#include "RoundedPanel.h"

#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "ZelmoraRoutines_Images.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>

namespace {

QColor Opaque(TColor AColor)
{
    QColor color = ColorToQColor(AColor);
    color.setAlpha(255);
    return color;
}

} // namespace

TRoundedPanel::TRoundedPanel(QWidget *AOwner) : QWidget(AOwner)
{
    const bool dark = CurrentTheme() == themeDark;
    BackgroundColor = dark ? DarkEditColor : ColorToRGB(clWindow);
    BorderColor = dark ? DarkBorderColor : ColorToRGB(clActiveBorder);
    FFontColor = dark ? DarkTextColor : ColorToRGB(clWindowText);
    setFocusPolicy(Qt::StrongFocus);
}

void TRoundedPanel::SetCaption(const QString &AValue)
{
    FCaption = AValue;
    update();
}

void TRoundedPanel::SetFontColor(TColor AValue)
{
    FFontColor = AValue;
    update();
}

int TRoundedPanel::Scaled(int AValue) const { return AValue * ControlPixelsPerInch(this) / 96; }

int TRoundedPanel::Diameter() const
{
    switch (BorderRoundedStyle) {
    case rprsRounded: return RoundedRadius == -1 ? Scaled(10) : 2 * RoundedRadius;
    case rprsStadium: return qRound(height() * ControlScaleFactor(this));
    case rprsRectangle: return 0;
    }
    return 0;
}

void TRoundedPanel::SetupControls()
{
    if (!FitHeight && !FitWidth)
        return;
    const QRect text = CalcTextRect(QRect(), font(), FCaption, false, false, teNone);
    // Design units: Qt lays the panel out in 96-DPI units already.
    if (FitHeight)
        resize(width(), text.height() + 12);
    if (FitWidth)
        resize(text.width() + 16, height());
}

void TRoundedPanel::DrawBackgroundAndBorder(QPainter &APainter)
{
    // A line on whole coordinates straddles two rows of pixels and shows
    // in half its colour in each; the outline runs through the middle of
    // the outermost ones.
    const double half = BorderWidth / 2.0;
    const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    const double scale = ControlScaleFactor(this);
    // Painting runs in 96-DPI units; the diameter is in device pixels.
    const double d = Diameter() / scale;
    const TColor background = FPressed && MouseDownBackgroundColor != clNone ? MouseDownBackgroundColor : BackgroundColor;
    const TColor border = FPressed && MouseDownBorderColor != clNone ? MouseDownBorderColor : BorderColor;
    QPen pen(Opaque(border));
    pen.setWidthF(BorderWidth);
    if (BorderDashStyle == rpdsDash) {
        // The pattern counts in pen widths.
        pen.setDashPattern({6.0, 2.0});
    }
    QPainterPath path;
    if (BorderRoundedStyle == rprsRectangle || d <= 0) {
        path.addRect(r);
    } else {
        path.arcMoveTo(r.left(), r.top(), d, d, 180);
        path.arcTo(r.left(), r.top(), d, d, 180, -90);
        path.arcTo(r.right() - d, r.top(), d, d, 90, -90);
        path.arcTo(r.right() - d, r.bottom() - d, d, d, 0, -90);
        path.arcTo(r.left(), r.bottom() - d, d, d, 270, -90);
        path.closeSubpath();
    }
    APainter.setRenderHint(QPainter::Antialiasing);
    APainter.fillPath(path, Opaque(background));
    APainter.strokePath(path, pen);
}

void TRoundedPanel::DrawCaption(QPainter &APainter)
{
    const TColor color = FPressed && MouseDownFontColor != clNone ? MouseDownFontColor : FFontColor;
    APainter.setFont(font());
    APainter.setPen(Opaque(color));
    APainter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, FCaption);
}

void TRoundedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawBackgroundAndBorder(painter);
    DrawCaption(painter);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(2, 2, -2, -2);
        option.backgroundColor = Qt::white;
        painter.setRenderHint(QPainter::Antialiasing, false);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void TRoundedPanel::mousePressEvent(QMouseEvent *AEvent)
{
    QWidget::mousePressEvent(AEvent);
    FPressed = AEvent->button() == Qt::LeftButton;
    repaint();
}

void TRoundedPanel::mouseReleaseEvent(QMouseEvent *AEvent)
{
    QWidget::mouseReleaseEvent(AEvent);
    const bool click = FPressed && AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint());
    if (AEvent->button() == Qt::LeftButton)
        FPressed = false;
    repaint();
    if (click && OnClick)
        OnClick(this);
}

// A fast second click arrives as a click.
void TRoundedPanel::mouseDoubleClickEvent(QMouseEvent *AEvent) { mousePressEvent(AEvent); }

void TRoundedPanel::keyPressEvent(QKeyEvent *AEvent)
{
    const bool press = AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter || AEvent->key() == Qt::Key_Space;
    const Qt::KeyboardModifiers modifiers = AEvent->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    if (press && modifiers == Qt::NoModifier) {
        AEvent->accept();
        if (OnClick)
            OnClick(this);
        return;
    }
    QWidget::keyPressEvent(AEvent);
}

void TRoundedPanel::focusInEvent(QFocusEvent *AEvent)
{
    QWidget::focusInEvent(AEvent);
    update();
}

void TRoundedPanel::focusOutEvent(QFocusEvent *AEvent)
{
    QWidget::focusOutEvent(AEvent);
    update();
}
