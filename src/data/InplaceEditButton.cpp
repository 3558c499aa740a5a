#include "InplaceEditButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>

void PaintInplaceEditButton(QPainter &painter, const QRect &b, TEditStyle style, bool dark, bool pressed, bool hot,
                            const QImage &image, int ppi, QWidget *styleWidget)
{
    if (style == esSimple || b.isEmpty())
        return;
    const int p = pressed ? 1 : 0;
    painter.save();
    if (dark) {
        painter.fillRect(b, QColor(0x70, 0x70, 0x70));
        const int inner = pressed ? 0x50 : hot ? 0x58 : 0x48;
        painter.fillRect(b.adjusted(1, 1, -1, -1), QColor(inner, inner, inner));
    } else {
        QStyleOptionButton option;
        option.initFrom(styleWidget);
        option.rect = b;
        option.state |= QStyle::State_Enabled | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
        if (hot)
            option.state |= QStyle::State_MouseOver;
        styleWidget->style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, styleWidget);
    }
    if (!image.isNull()) {
        const QSize size = image.deviceIndependentSize().toSize();
        painter.drawImage(QPoint(b.left() + (b.width() - size.width()) / 2 + p,
                                 b.top() + (b.height() - size.height()) / 2 + p + 1),
                          image);
    } else if (style == esPickList) {
        const int a = std::max(1, 4 * ppi / 96);
        const int x = b.left() + (b.width() - 2 * a + 1) / 2;
        const int y = b.top() + (b.height() - a) / 2;
        const QColor arrow = dark ? QColor(0xF0, 0xF0, 0xF0) : styleWidget->palette().color(QPalette::ButtonText);
        painter.setPen(arrow);
        painter.setBrush(arrow);
        painter.drawPolygon(QPolygon({QPoint(x, y), QPoint(x + a - 1, y + a - 1), QPoint(x + 2 * a - 2, y)}));
    } else {
        const int w = b.width() < 8 ? 1 : b.width() / 8;
        const int x0 = b.left() + b.width() / 2 + p - 1;
        const int y0 = b.top() + b.height() / 2 + p - 1;
        const QColor dots = dark ? QColor(Qt::white) : styleWidget->palette().color(QPalette::ButtonText);
        for (int x : {x0 - 2 * w, x0, x0 + 2 * w})
            painter.fillRect(QRect(x - w / 2, y0, w, w), dots);
    }
    painter.restore();
}
