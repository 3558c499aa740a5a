#include "SourceTreeCountLink.h"

#include <QApplication>
#include <QPainter>

TSourceTreeCountLink::TSourceTreeCountLink(QObject *parent, int gap) : QStyledItemDelegate(parent), FGap(gap) {}

QRect TSourceTreeCountLink::LinkRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString link = index.data(LinkRole).toString();
    if (link.isEmpty())
        return {};
    const QFontMetrics metrics(option.font);
    const int width = metrics.horizontalAdvance(link) + FGap;
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QStyle *style = item.widget ? item.widget->style() : QApplication::style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    const int x = qMin(text.left() + metrics.horizontalAdvance(item.text) + FGap, option.rect.right() - width);
    const int height = metrics.height();
    return QRect(x, option.rect.top() + (option.rect.height() - height) / 2, width, height);
}

void TSourceTreeCountLink::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QRect rect = LinkRect(option, index);
    if (rect.isEmpty())
        return;
    painter->save();
    QFont font = option.font;
    font.setUnderline(true);
    painter->setFont(font);
    painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                          : option.palette.link().color());
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, index.data(LinkRole).toString());
    painter->restore();
}
