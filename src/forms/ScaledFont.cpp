#include "ScaledFont.h"

#include "ImageLoadFunctions.h"
#include "ZelmoraOptions.h"

std::optional<QFont> ObtainScaledFont(const QWidget *AControl, const QFont *AFont)
{
    if (!AControl || !AFont)
        return std::nullopt;
    QHash<int, QFont> &copies = ScaledFontCache[*AFont];
    const int pixelsPerInch = ControlPixelsPerInch(AControl);
    const auto found = copies.constFind(pixelsPerInch);
    if (found != copies.constEnd())
        return *found;
    // Qt keeps point sizes independent of the resolution and scales pixel
    // sizes with the screen, so the copy needs no size change of its own.
    QFont copy;
    if (!AFont->family().isEmpty())
        copy.setFamily(AFont->family());
    if (AFont->pointSizeF() > 0)
        copy.setPointSizeF(AFont->pointSizeF());
    else if (AFont->pixelSize() > 0)
        copy.setPixelSize(AFont->pixelSize());
    copies.insert(pixelsPerInch, copy);
    return copy;
}

const QFont &UIFont()
{
    return ZelmoraOptions.InterfaceFont;
}
