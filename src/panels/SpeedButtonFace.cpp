/*
 * Draws a speed button's picture with its caption or arrow into an off-screen pixmap and stores
 * that as the button's glyph. FImageType picks one of two layouts, and a button with another type
 * or with FCreatedBitmap already set is left alone.
 */
#include "SpeedButtonFace.h"

#include "PanelControls.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int PaletteType = 38;
bool IsInteractionType(int type) { return type >= 93 && type <= 95; }

QPixmap PictureOf(const TControlSpeedButton &button)
{
    return button.FImage ? button.FImage->pixmap() : QPixmap();
}

void PaintPalette(QPainter &painter, const TControlSpeedButton &button, double scale, bool dark)
{
    const QPixmap picture = PictureOf(button);
    // Measured in device-independent pixels because the painter works in those. A null picture has
    // width 0, so the caption simply starts further left.
    const QSize pictureSize = picture.deviceIndependentSize().toSize();
    const int left = int(6 * scale), top = int(3 * scale);
    if (!picture.isNull())
        painter.drawPixmap(left, top, picture);
    const QRect caption =
        QRect(QPoint(left + pictureSize.width() + int(6 * scale), 0), QPoint(button.width() - 1, button.height() - 1))
            .adjusted(1, 1, -1, -1);
    painter.setFont(button.FLabelFont);
    painter.setPen(dark ? QColor(0xF0, 0xF0, 0xF0) : button.palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetrics(button.FLabelFont).elidedText(button.FLabelCaption, Qt::ElideRight, caption.width()));
    painter.setPen(dark ? QColor(112, 112, 112) : QColor(183, 183, 183));
    painter.setBrush(Qt::NoBrush);
    // The outline is one pixel wider than its rectangle, hence the minus one: a button 100 wide
    // gets its right edge on pixel 99.
    painter.drawRect(QRect(0, 0, button.width() - 1, button.height() - 1));
}

void PaintInteraction(QPainter &painter, const TControlSpeedButton &button, double scale)
{
    const QPixmap picture = PictureOf(button);
    const int left = int(4 * scale), top = int(2 * scale);
    if (!picture.isNull())
        painter.drawPixmap(left, top, picture);
    if (button.FArrowImage && !button.FArrowImage->isNull())
        painter.drawPixmap(left + picture.deviceIndependentSize().toSize().width(), top, *button.FArrowImage);
}

} // namespace

void PaintSpeedButtonFace(TControlSpeedButton &button, const QColor &background, bool dark)
{
    const int type = int(button.FImageType);
    if (button.FCreatedBitmap || (type != PaletteType && !IsInteractionType(type)))
        return;
    const double scale = PanelScaleFactor(&button);
    const qreal ratio = button.devicePixelRatioF();
    // At least 1 by 1, so that a button without a size still gives a valid pixmap. A width of 24
    // at ratio 2 makes 48 device pixels.
    QPixmap glyph(QSize(std::max(1, button.width()), std::max(1, button.height())) * ratio);
    glyph.setDevicePixelRatio(ratio);
    glyph.fill(background);
    {
        // The painter must be gone before the pixmap is copied to the button, hence its own scope.
        QPainter painter(&glyph);
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (type == PaletteType)
            PaintPalette(painter, button, scale, dark);
        else
            PaintInteraction(painter, button, scale);
    }
    button.FGlyph = glyph;
    // Set also when nothing could be drawn, so that it is not tried again.
    button.FCreatedBitmap = true;
    button.update();
}
