/*
 * Paints a flat button by hand: the base tool button draws first, then the left picture, the bold
 * caption and the right picture go on top. The setters store their value and ask for a repaint, so
 * pictures, options and caption come together in paintEvent. The disabled look is worked out from
 * the stored picture at each paint and never stored.
 */
#include "PngTwoSideSpeedButton.h"

#include "ScaledFont.h"
#include "ZelmoraOptions.h"

#include <QColorSpace>
#include <QPainter>
#include <QStyleOptionToolButton>

namespace {

// Colour pictures are drawn as they are, without the gamma correction a PNG
// file may ask for; grey-scale ones keep it.
QImage withoutGamma(const QImage &image)
{
    // The copy shares its pixels with the caller's image until it is changed, so dropping the
    // colour space leaves the caller's image as it was.
    QImage copy = image;
    if (!copy.isGrayscale())
        copy.setColorSpace(QColorSpace());
    return copy;
}

} // namespace

TPngTwoSideSpeedButton::TPngTwoSideSpeedButton(QWidget *AOwner) : TThemedSpeedButton(AOwner)
{
    setAutoRaise(true);
}

void TPngTwoSideSpeedButton::SetPngImage(const QImage *Value)
{
    FPngImage = Value ? withoutGamma(*Value) : QImage();
    update();
}

void TPngTwoSideSpeedButton::SetPngRightImage(const QImage *Value)
{
    FPngRightImage = Value ? withoutGamma(*Value) : QImage();
    update();
}

void TPngTwoSideSpeedButton::SetPngOptions(TPngOptions Value)
{
    if (FPngOptions == Value)
        return;
    FPngOptions = Value;
    update();
}

void TPngTwoSideSpeedButton::SetCaption(const QString &Value)
{
    FButtonCaption = Value;
    update();
}

QImage TPngTwoSideSpeedButton::DrawnImage(const QImage &Image) const
{
    if (isEnabled() || Image.isNull())
        return Image;
    // This format keeps colour and alpha apart in one QRgb per pixel, which the cast below relies
    // on and which lets alpha be halved without darkening the colour. With both options, (200,
    // 100, 50) at alpha 255 becomes grey 126 at alpha 127.
    QImage drawn = Image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < drawn.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(drawn.scanLine(y));
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb pixel = line[x];
            int alpha = qAlpha(pixel);
            int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
            if (FPngOptions & pngGrayscaleOnDisabled)
                r = g = b = qGray(pixel);
            if (FPngOptions & pngBlendOnDisabled)
                alpha /= 2;
            line[x] = qRgba(r, g, b, alpha);
        }
    }
    return drawn;
}

void TPngTwoSideSpeedButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    QFont font = ObtainScaledFont(this, &ZelmoraOptions.InterfaceFont).value_or(this->font());
    font.setBold(true);
    painter.setFont(font);
    if (FDarkTheme)
        painter.setPen(ColorToQColor(0xF0F0F0));
    // Sizes are in logical units: a 32 pixel picture with a pixel ratio of 2 counts as 16 wide,
    // which puts the caption at x = 22. Without a picture the width is 0 and the caption starts at
    // 6.
    const QSizeF left = FPngImage.deviceIndependentSize();
    if (!FPngImage.isNull())
        painter.drawImage(QRectF(QPointF(4, 6), left), DrawnImage(FPngImage));
    const QPoint origin = CaptionOrigin(int(left.width()), 0);
    painter.drawText(QRect(origin, QSize(width() - origin.x(), height() - origin.y())),
                     Qt::AlignLeft | Qt::AlignTop, FButtonCaption);
    if (!FPngRightImage.isNull()) {
        const QSizeF right = FPngRightImage.deviceIndependentSize();
        painter.drawImage(QRectF(QPointF(width() - right.width(), 6), right), DrawnImage(FPngRightImage));
    }
}
