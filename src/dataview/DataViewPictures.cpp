/*
 * Looks up a themed picture for the button's pixel density and makes it the button's icon.
 */
#include "DataViewPictures.h"

#include "ResourcePictures.h"
#include "UIRoutines.h"

#include <QAbstractButton>
#include <QPixmap>

#include <algorithm>

bool ShowBarPicture(QAbstractButton *button, const QString &name, bool dark)
{
    if (!button)
        return false;
    const double scale = button->devicePixelRatioF();
    const auto found = FindResourceInModules(ObtainThemedResourceName(name, dark), scale);
    if (!found)
        return false;
    const QImage picture = LoadResourcePicture(*found);
    if (picture.isNull())
        return false;
    // The ratio comes from the picture's own width: 24 pixels give 1.5 and 32 give 2.0, both a 16
    // pixel wide icon. Narrower pictures stay at 1.0.
    QPixmap pixmap = QPixmap::fromImage(picture);
    // The "_150" and "_200" pictures are drawn at 16 pixels of the layout.
    pixmap.setDevicePixelRatio(std::max(1.0, picture.width() / 16.0));
    button->setIcon(QIcon(pixmap));
    button->setIconSize(pixmap.deviceIndependentSize().toSize());
    return true;
}
