/*
 * Paints a rounded, filled and outlined box inside the widget's padding, using the colours set on
 * the panel.
 */
#include "AIAssistantChatInputPanel.h"

#include "ThemeColors.h"

#include <QPainter>
#include <QPainterPath>

TAIAssistantChatInputPanel::TAIAssistantChatInputPanel(QWidget *AOwner) : QWidget(AOwner) {}

void TAIAssistantChatInputPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is centred on its path, so half a pixel of inset keeps the one-pixel line on
    // whole pixels.
    const QRectF box = QRectF(BoxRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, 5, 5); // a corner diameter of 10
    painter.fillPath(path, ColorToQColor(Color));
    painter.setPen(QPen(ColorToQColor(BorderColor), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}
