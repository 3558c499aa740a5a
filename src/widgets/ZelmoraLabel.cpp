/*
 * Paints a caption with Qt's text drawing, using a copy of the label's font whose weight PaintFont
 * raises to DemiBold while the flag is set, so font() itself is never altered.
 */
#include "ZelmoraLabel.h"

#include <QPainter>

TZelmoraLabel::TZelmoraLabel(QWidget *AOwner) : TLabel(AOwner) { FSemiBold = false; }

void TZelmoraLabel::SetSemiBold(bool AValue)
{
    if (FSemiBold == AValue)
        return;
    FSemiBold = AValue;
    update();
}

QFont TZelmoraLabel::PaintFont() const
{
    QFont result = font();
    if (FSemiBold)
        result.setWeight(QFont::DemiBold);
    return result;
}

void TZelmoraLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(PaintFont());
    // Takes the enabled colour from the Active group, so the caption looks the same when its
    // window loses activation.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    int flags = Qt::AlignTop | Qt::TextExpandTabs;
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    // Anything but right or centre, justified text included, falls back to left.
    flags |= horizontal == Qt::AlignRight ? Qt::AlignRight : horizontal == Qt::AlignHCenter ? Qt::AlignHCenter
                                                                                             : Qt::AlignLeft;
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    painter.drawText(contentsRect(), flags, text());
}
