#include "SourceTreeCountLink.h"

#include "DarkTheme.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>

TSourceTreeCountLink::TSourceTreeCountLink(QObject *parent, int gap) : QStyledItemDelegate(parent), FGap(gap) {}

void TSourceTreeCountLink::SetMouse(const QModelIndex &hover, QPoint mouse, bool pressed, bool linkHot)
{
    FHover = hover;
    FMouse = mouse;
    FPressed = pressed;
    FLinkHot = linkHot;
}

QRect TSourceTreeCountLink::LinkRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString link = index.data(LinkRole).toString();
    if (link.isEmpty())
        return {};
    const QFontMetrics metrics(option.font);
    const int width = metrics.horizontalAdvance(link) + FGap;
    // On the row under the mouse the button takes the cell's right end.
    const bool hovered = FHover.isValid() && FHover.row() == index.row() && FHover.parent() == index.parent();
    const int reserve = hovered ? option.rect.height() : 0;
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QStyle *style = item.widget ? item.widget->style() : QApplication::style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    const int x = qMin(text.left() + metrics.horizontalAdvance(item.text) + FGap, option.rect.right() - width - reserve);
    const int height = metrics.height();
    return QRect(x, option.rect.top() + (option.rect.height() - height) / 2, width, height);
}

QRect TSourceTreeCountLink::ButtonRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.parent().isValid() || !FHover.isValid() || FHover.row() != index.row() ||
        FHover.parent().isValid() || !option.rect.contains(FMouse))
        return {};
    const int side = option.rect.height();
    return QRect(option.rect.right() - side + 1, option.rect.top(), side, side);
}

void TSourceTreeCountLink::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect square = ButtonRect(option, index);
    const QRect rect = LinkRect(option, index);
    // The name ends, with an ellipsis, where the link or the button begins.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, cell.widget);
    int limit = text.right();
    if (!rect.isEmpty() && rect.left() < limit)
        limit = rect.left() - 1;
    if (!square.isEmpty())
        limit = qMin(limit, square.left() - 1);
    cell.text = QFontMetrics(cell.font).elidedText(cell.text, Qt::ElideRight, qMax(0, limit - text.left()));
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
    if (!rect.isEmpty()) {
        painter->save();
        QFont font = option.font;
        font.setUnderline(FLinkHot && FHover.isValid() && FHover.row() == index.row() &&
                          FHover.parent() == index.parent());
        painter->setFont(font);
        const QColor link = CurrentTheme() == themeDark ? QColor(0x3A, 0xAD, 0xDA) : option.palette.highlight().color();
        painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color() : link);
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, index.data(LinkRole).toString());
        painter->restore();
    }
    if (!square.isEmpty())
        PaintButton(painter, option, square);
}

void TSourceTreeCountLink::PaintButton(QPainter *painter, const QStyleOptionViewItem &option, const QRect &square) const
{
    const bool hot = square.contains(FMouse);
    const bool pressed = hot && FPressed;
    const QString dots = QStringLiteral("...");
    if (CurrentTheme() == themeDark) {
        painter->save();
        painter->fillRect(square, QColor(0x70, 0x70, 0x70));
        const QRect inner = square.adjusted(1, 1, -1, -1);
        painter->fillRect(inner, pressed ? QColor(0x50, 0x50, 0x50) : hot ? QColor(0x58, 0x58, 0x58)
                                                                            : QColor(0x48, 0x48, 0x48));
        painter->setPen(QColor(0xF0, 0xF0, 0xF0));
        painter->setFont(option.font);
        const int inset = qMax(1, FGap);
        painter->drawText(square.adjusted(inset, inset, -inset, -inset), Qt::AlignCenter | Qt::TextWordWrap, dots);
        painter->restore();
        return;
    }
    QStyleOptionButton button;
    button.rect = square;
    button.text = dots;
    button.palette = option.palette;
    button.fontMetrics = option.fontMetrics;
    button.state = QStyle::State_Enabled | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
    if (hot)
        button.state |= QStyle::State_MouseOver;
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
}
