/*
 * A small square button that places itself at the end of another control's text. UpdatePosition
 * measures the text with that control's font and reads its bounds at the moment of the call.
 * Entering and leaving switch the current colour between the hover and the normal one, and leaving
 * may also hide the button. A left release inside it calls Click. The border setting governs both
 * the window mask and the painting, so the two have to agree.
 */
#include "RefControlButton.h"

#include "DarkTheme.h"
#include "ZelmoraRoutines_Controls.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRegion>
#include <QTextEdit>

namespace {

// Fits the image set up in the constructor: 4 + 16 + 4 = 24. Changing one without the other puts
// the image off centre.
constexpr int ButtonSize = 24;
// A diameter: mask and painting both halve it to a radius of 2.
constexpr int CornerSize = 4;

QColor ToQColor(TColor AColor) { return ColorToQColor(AColor); }

// The font of a control that shows text, and whether it has one.
const QFont *TextFontOf(const QWidget *AControl)
{
    if (qobject_cast<const QLineEdit *>(AControl) || qobject_cast<const QPlainTextEdit *>(AControl) ||
        qobject_cast<const QTextEdit *>(AControl) || qobject_cast<const QLabel *>(AControl))
        return &AControl->font();
    // Null makes the measured width and height 0, which UpdatePosition takes as having no text to
    // align to. A null control ends here too, since qobject_cast passes null through.
    return nullptr;
}

} // namespace

TRefControlButton::TRefControlButton(QWidget *AOwner) : QWidget(AOwner)
{
    const bool dark = CurrentTheme() == themeDark;
    FBorderColor = dark ? TColor(0x78501E) : TColor(0xFFD296);
    FColor = dark ? DarkEditColor : ColorToRGB(clWindow);
    FNormalColor = FColor;
    setCursor(Qt::ArrowCursor);
    setGeometry(0, 0, ButtonSize, ButtonSize);
    FImage = new QLabel(this);
    FImage->setGeometry(4, 4, 16, 16);
    FImage->setScaledContents(true);
    // Lets the mouse through the image, so the button itself gets the events over its whole area.
    FImage->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TRefControlButton::SetUseBorder(bool AValue)
{
    if (FUseBorder == AValue)
        return;
    FUseBorder = AValue;
    UpdateRegion();
    update();
}

void TRefControlButton::SetBorderColor(TColor AValue)
{
    if (FBorderColor == AValue)
        return;
    FBorderColor = AValue;
    if (FUseBorder)
        update();
}

void TRefControlButton::SetNormalColor(TColor AValue)
{
    if (FNormalColor == AValue)
        return;
    FNormalColor = AValue;
    // Also replaces a hover colour that is showing; the next MouseEnter brings the hover colour
    // back.
    SetColor(AValue);
}

void TRefControlButton::SetColor(TColor AValue)
{
    // Changes only the colour painted now; FNormalColor stays as the one MouseLeave returns to.
    FColor = AValue;
    update();
}

TColor TRefControlButton::HoverColor() const
{
    const int step = CurrentTheme() == themeDark ? 10 : -10;
    const TColor normal = ColorToRGB(FNormalColor);
    TColor result = 0;
    // Each channel is shifted and clamped by itself, so none can carry into its neighbour. In the
    // light theme 0xFF becomes 0xF5, and a channel of 5 ends at 0.
    for (const int shift : {0, 8, 16})
        result |= TColor(qBound(0, int((normal >> shift) & 0xFF) + step, 255)) << shift;
    return result;
}

QString TRefControlButton::RefText() const
{
    const QWidget *ref = FRefControl;
    if (const auto *edit = qobject_cast<const QLineEdit *>(ref))
        return edit->text();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(ref))
        return memo->toPlainText();
    if (const auto *rich = qobject_cast<const QTextEdit *>(ref))
        return rich->toPlainText();
    if (const auto *label = qobject_cast<const QLabel *>(ref))
        return label->text();
    // The code editor lives in a higher layer; it publishes its text.
    if (ref && ref->inherits("TEEMemo"))
        return ref->property("EEMemoText").toString();
    return {};
}

int TRefControlButton::RefTextWidth() const
{
    const QFont *font = TextFontOf(FRefControl);
    if (!font)
        return 0;
    const QFontMetrics metrics(*font);
    const QString text = RefText();
    // The widest line counts; measuring the whole text at once would add the lines together.
    if (qobject_cast<const QPlainTextEdit *>(FRefControl.data()) || qobject_cast<const QTextEdit *>(FRefControl.data())) {
        int widest = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            widest = qMax(widest, metrics.horizontalAdvance(line));
        return widest;
    }
    // A label inside another window may wrap its text, so it is measured wrapped to its contents;
    // a top-level label is measured as one line below.
    if (const auto *label = qobject_cast<const QLabel *>(FRefControl.data()); label && label->window() != label)
        return metrics.boundingRect(label->contentsRect(), Qt::TextWordWrap, text).width();
    return metrics.horizontalAdvance(text);
}

int TRefControlButton::RefTextHeight() const
{
    const QFont *font = TextFontOf(FRefControl);
    if (!font)
        return 0;
    // This overload does not break at newlines, so several lines still give the height of one.
    // Empty text gives 0.
    return QFontMetrics(*font).boundingRect(RefText()).height();
}

void TRefControlButton::UpdatePosition()
{
    const QWidget *ref = FRefControl;
    if (!ref)
        return;
    // The control's bounds in the coordinates of this button's parent.
    QRect bounds = ref->geometry();
    // geometry() is relative to the control's own parent, so a control nested deeper must be
    // mapped. mapTo needs an ancestor, hence the last check.
    if (parentWidget() && ref->parentWidget() != parentWidget() && parentWidget()->isAncestorOf(ref))
        bounds.moveTopLeft(ref->mapTo(parentWidget(), QPoint(0, 0)));
    const int rightmost = bounds.x() + bounds.width() - ButtonSize;
    const int textWidth = RefTextWidth();
    // With x 10 and width 200, rightmost is 186: a text 100 wide puts the button at 114, one 180
    // wide would give 194 and is held at 186.
    const int left = textWidth > 0 ? qMin(bounds.x() + textWidth + 4, rightmost) : rightmost;
    const int textHeight = RefTextHeight();
    // Centres the button on the text line: y 50 and height 16 give 50 + 2 - 4 = 48. Without text
    // the image's top edge meets the control's, here at 46.
    const int top = textHeight > 0 ? bounds.y() + 2 + (textHeight - ButtonSize) / 2 : bounds.y() - FImage->y();
    setGeometry(left, qMax(1, top), ButtonSize, ButtonSize);
}

void TRefControlButton::MouseEnter()
{
    setCursor(Qt::ArrowCursor);
    SetColor(HoverColor());
}

void TRefControlButton::MouseLeave()
{
    SetColor(FNormalColor);
    // The button stays when the mouse has only moved from it onto the control it belongs to.
    if (FRefControl && FHideOnMouseLeave && !IsMouseOverControl(FRefControl))
        hide();
}

void TRefControlButton::enterEvent(QEnterEvent *AEvent)
{
    QWidget::enterEvent(AEvent);
    MouseEnter();
}

void TRefControlButton::leaveEvent(QEvent *AEvent)
{
    QWidget::leaveEvent(AEvent);
    MouseLeave();
}

void TRefControlButton::mouseReleaseEvent(QMouseEvent *AEvent)
{
    QWidget::mouseReleaseEvent(AEvent);
    // Qt sends the release to the widget that was pressed even when the mouse has left it, so
    // letting go outside cancels the click.
    if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()))
        Click();
}

void TRefControlButton::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    // The mask is built from the size and would clip wrongly after a change.
    UpdateRegion();
}

void TRefControlButton::UpdateRegion()
{
    if (!FUseBorder) {
        clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), CornerSize / 2.0, CornerSize / 2.0);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TRefControlButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!FUseBorder) {
        painter.fillRect(rect(), ToQColor(FColor));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = qMax(1, CornerSize) / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(FColor));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    // The half pixel inset keeps the one pixel outline within the widget: at 24 pixels its centre
    // line runs from 0.5 to 23.5.
    const QRectF inner = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!inner.isEmpty()) {
        painter.setPen(ToQColor(FBorderColor));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inner, radius, radius);
    }
}
