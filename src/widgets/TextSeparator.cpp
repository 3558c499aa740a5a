/*
 * Paints a caption centred on a horizontal line, which is drawn in two pieces on either side of
 * the block that TextBlock measures.
 */
#include "TextSeparator.h"

#include "DarkTheme.h"

#include <QFontMetrics>
#include <QPainter>

TTextSeparator::TTextSeparator(QWidget *AOwner) : QWidget(AOwner)
{
    // The theme is read only here; a later change leaves LineColor as it is.
    LineColor = CurrentTheme() == themeDark ? DarkSeparatorColor : TColor(0xE7E7E7);
}

void TTextSeparator::SetCaption(const QString &AValue)
{
    FCaption = AValue;
    update();
}

QPair<int, int> TTextSeparator::TextBlock() const
{
    const int g = 8;
    // A caption 40 wide gives a block of 56; in a widget 200 wide it runs from 72 to 128.
    const int block = QFontMetrics(font()).horizontalAdvance(FCaption) + 2 * g;
    const int left = (width() - block) / 2;
    return {left, left + block};
}

void TTextSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const auto [left, right] = TextBlock();
    const int y = height() / 2;
    QPen pen(ColorToQColor(LineColor));
    pen.setWidth(LineWidth);
    painter.setPen(pen);
    painter.drawLine(0, y, left, y);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(left, 0, right - left, height()), Qt::AlignCenter | Qt::TextSingleLine, FCaption);
    painter.setPen(pen);
    painter.drawLine(right, y, width(), y);
}
