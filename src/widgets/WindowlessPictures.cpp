/*
 * Puts named resource pictures and 16-pixel list images on labels and icons. Sources inside a base
 * form go through the form-aware loaders; others get a pixmap scaled for the label, or an image
 * from one shared list.
 */
#include "WindowlessPictures.h"

#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "ResourcePictures.h"

#include <QLabel>

namespace {

// The image list of controls outside a base form, at 96 pixels per inch.
TVirtualImageList *windowlessList16()
{
    // Made on first use and kept until the program ends, so all callers outside a base form share
    // it.
    static TVirtualImageList *list = new TVirtualImageList(nullptr, ImageCollection16x16(), 16, 96);
    return list;
}

bool inBaseForm(QWidget *source) { return TImageLoadFunctions::GetParentBaseForm(source) != nullptr; }

} // namespace

void LoadPictureByName(QWidget *source, QLabel *target, const QString &name, bool sizeToFit)
{
    if (!target)
        return;
    // Cleared before the name is checked, so an empty name leaves an empty label.
    target->clear();
    if (name.isEmpty())
        return;
    if (inBaseForm(source)) {
        LoadImageFromResourceName(source, target, name, sizeToFit, true);
        return;
    }
    const QPixmap pixmap = LoadScaledResourcePixmap(name, target->devicePixelRatioF());
    target->setPixmap(pixmap);
    // Uses logical size: 64 pixels at ratio 2 make the label 32 wide.
    if (!sizeToFit && !pixmap.isNull() && !target->hasScaledContents())
        target->resize(pixmap.deviceIndependentSize().toSize());
}

QIcon ImageListIcon16(QWidget *source, int index)
{
    if (TVirtualImageList *list = ObtainImageList(il16x16, source))
        return list->GetIcon(index);
    return windowlessList16()->GetIcon(index);
}

void LoadImageListPicture16(QWidget *source, QLabel *target, int index)
{
    if (!target)
        return;
    if (inBaseForm(source)) {
        LoadImageFromImageList(il16x16, source, target, index, true);
        return;
    }
    target->setPixmap(windowlessList16()->GetPixmap(index));
}
