// How TZelmoraComboBox draws the items of its list: pictures, indent
// levels, host-chosen text colours and grey secondary texts.
#include "ZelmoraComboBox.h"

#include "ImageCollections.h"
#include "ThemeColors.h"

#include <QPainter>
#include <QStyleOptionViewItem>

TComboItemGeometry ComboItemGeometry(const QRect &rect, int level, const QSize &imageSize, int lineHeight,
                                     bool withImages)
{
    TComboItemGeometry geometry;
    level = std::max(level, 0);
    if (withImages) {
        geometry.ImageTopLeft = QPoint((rect.left() + 4) * (level + 1) + imageSize.width() * level,
                                       rect.top() + (rect.height() - imageSize.height()) / 2);
        geometry.TextLeft = rect.left() + (imageSize.width() + 4) * (level + 1) + 4;
    } else {
        geometry.TextLeft = rect.left() + level * lineHeight + 4;
    }
    return geometry;
}

bool TZelmoraComboBox::ImagesInUse() const { return Images && OnGetImageIndex; }

bool TZelmoraComboBox::DrawListItem(QPainter *painter, const QStyleOptionViewItem &option, int index) const
{
    const bool images = ImagesInUse();
    // The list is drawn here only when pictures or levels are in use.
    if (!images && !IndentLevelsInUse())
        return false;
    auto *self = const_cast<TZelmoraComboBox *>(this);
    TCMBase *object = ItemObject(index);
    const QString text = itemText(index);
    if (OnCustomItemDrawing && OnCustomItemDrawing(self, text, object, option.rect))
        return true;
    int imageIndex = -1;
    if (OnGetImageIndex) {
        imageIndex = index;
        OnGetImageIndex(self, object, imageIndex);
    }
    int level = 0;
    if (object && OnGetIndentLevel)
        OnGetIndentLevel(self, object, level);
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    const int lineHeight = option.fontMetrics.height();
    const QSize imageSize = Images ? QSize(Images->Width(), Images->Height()) : QSize();
    const TComboItemGeometry geometry = ComboItemGeometry(option.rect, level, imageSize, lineHeight, Images != nullptr);
    if (Images && imageIndex >= 0) {
        const QPixmap picture = Images->GetPixmap(imageIndex);
        if (!picture.isNull())
            painter->drawPixmap(QRect(geometry.ImageTopLeft, imageSize), picture);
    }
    QColor textColor = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    if (object && OnGetTextColor) {
        TColor color = QColorToColor(textColor);
        OnGetTextColor(self, object, color);
        textColor = ColorToQColor(color);
    }
    QRect textRect = option.rect;
    textRect.setLeft(geometry.TextLeft);
    painter->setPen(textColor);
    const QString shown = option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    if (object && OnGetCustomText) {
        QString secondary;
        OnGetCustomText(self, object, secondary);
        if (!secondary.isEmpty()) {
            textRect.setLeft(textRect.left() + option.fontMetrics.horizontalAdvance(text + QLatin1Char(' ')));
            painter->setPen(ColorToQColor(clBtnShadow));
            painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              option.fontMetrics.elidedText(secondary, Qt::ElideRight, textRect.width()));
        }
    }
    painter->restore();
    return true;
}
