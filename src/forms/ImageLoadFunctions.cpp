/*
 * Puts pictures from resources, image lists, stock icons and files into labels, buttons, window
 * icons and caller-owned QImage or QIcon objects, sized for the scale of the surrounding form.
 * Each loader first walks up from SourceControl to a TBaseForm and does nothing if there is none
 * or it has no image collector. When binding is asked for, the loader also records the target and
 * its source in the collector's dictionaries. ReloadBindingImages later replays those records
 * through the same loaders, so the pictures follow a change of scale. The free functions at the
 * end forward to the class.
 */
#include "ImageLoadFunctions.h"

#include "BaseForm.h"
#include "ImageCollections.h"
#include "ResourcePictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QStyle>

#include <cmath>

using TImageCollector = TImageLoadFunctions::TImageCollector;

namespace {

// Null for a missing form as well as for a form without a collector, so one test of the result
// lets callers use both.
TImageCollector *collectorOf(TBaseForm *form)
{
    return form ? form->ImageCollector() : nullptr;
}

// The factor from 96-DPI units to device pixels: 96 gives 1.0 and 144 gives 1.5. The form must not
// be null; callers check it through collectorOf first.
double scaleOf(const TBaseForm *form)
{
    return form->CurrentPPI() / 96.0;
}

QPixmap toPixmap(const QImage &image, double scale)
{
    QPixmap pixmap = QPixmap::fromImage(image);
    // The ratio makes the picture take its unscaled size in the layout: 48 pixels at scale 1.5
    // cover 32 units.
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

QSize deviceSize(const QWidget *control, double scale)
{
    // Widget sizes are in layout units, so they are multiplied up to pixels: a width of 33 at
    // scale 1.5 is 49.5, rounded to 50.
    return QSize(qRound(control->width() * scale), qRound(control->height() * scale));
}

// a * b / c rounded to nearest.
int mulDiv(int a, int b, int c)
{
    // Working in double keeps a * b from overflowing int. 17 * 150 / 100 is 25.5 and gives 26.
    return int(std::floor(double(a) * b / c + 0.5));
}

void showInButton(QAbstractButton *button, const QPixmap &pixmap)
{
    button->setIcon(QIcon(pixmap));
    // The icon size is in layout units and has to be set, because a button otherwise draws its
    // icon at the style's default size. A 24-pixel picture at scale 1.5 gets an icon size of 16.
    button->setIconSize(pixmap.deviceIndependentSize().toSize());
}

// The size a resource picture takes without SizeToFit: its plain variant's
// size at the scale, else the loaded picture's own size.
QSize naturalSize(const QString &name, const QImage &loaded, double scale)
{
    // The variant for scale 1.0 defines the intended size, whichever variant was loaded for
    // display. A plain picture 16 pixels wide at scale 1.25 gives percent 125 and a width of 20,
    // so a larger variant is brought to exactly that.
    if (const auto plain = FindResourceInModules(name, 1.0)) {
        const QImage plainImage = LoadResourcePicture(*plain);
        if (!plainImage.isNull()) {
            const int percent = int(std::nearbyint(scale * 100));
            return QSize(mulDiv(plainImage.width(), percent, 100), mulDiv(plainImage.height(), percent, 100));
        }
    }
    // Without a plain variant the caller finds the target equal to the picture's size and leaves
    // it unscaled.
    return loaded.size();
}

// The picture of a resource sized for a target, null when there is none.
QImage sizedResourcePicture(const QString &name, double scale, const QSize &fitSize, bool sizeToFit)
{
    const auto found = FindResourceInModules(name, scale);
    if (!found)
        return {};
    QImage image = LoadResourcePicture(*found);
    if (image.isNull())
        return {};
    const QSize target = sizeToFit ? fitSize : naturalSize(name, image, scale);
    // An empty target, such as that of a control with no width yet, leaves the picture at its own
    // size. Otherwise it is stretched to the target without keeping its proportions.
    if (!target.isEmpty() && image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

// Shows a picture file centred in an image control, scaled down to maxSize
// device pixels (by its height when that is too large, else by its width);
// without a usable file, the default control's picture centred. False when
// neither was shown.
bool loadImageFileScaled(const QString &path, QLabel *image, const QLabel *defaultImage, double maxSize,
                         double scale)
{
    QImage picture;
    // A missing path or a directory leaves the picture null and leads to the default below, as
    // does a file that cannot be decoded.
    if (QFileInfo(path).isFile())
        picture = QImageReader(path).read();
    if (!picture.isNull() && picture.width() > 0 && picture.height() > 0) {
        // The factor stays at 1.0 for a picture that fits, so small pictures are not enlarged.
        // With maxSize 64, a picture of 100 x 200 gets 64 / 200 = 0.32 and becomes 32 x 64.
        double factor = 1.0;
        if (picture.height() > maxSize)
            factor = maxSize / picture.height();
        else if (picture.width() > maxSize)
            factor = maxSize / picture.width();
        // The lower bound of 1 keeps very flat pictures from vanishing: 1000 x 1 with maxSize 64
        // would otherwise round to a height of 0.
        if (factor != 1.0)
            picture = picture.scaled(qMax(1, qRound(picture.width() * factor)),
                                     qMax(1, qRound(picture.height() * factor)), Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation);
        image->setAlignment(Qt::AlignCenter);
        image->setPixmap(toPixmap(picture, scale));
        return true;
    }
    if (defaultImage) {
        image->setAlignment(Qt::AlignCenter);
        // The default's pixmap is taken as it is, since the caller has already sized it and set
        // its pixel ratio.
        image->setPixmap(defaultImage->pixmap());
        return true;
    }
    // The image control is left untouched here, so it keeps whatever it showed before.
    return false;
}

// Maps a Windows stock icon id to the matching message box picture of the Qt style. For other ids
// known becomes false, and the returned SP_CustomBase is just a filler that the caller must not
// use.
QStyle::StandardPixmap stockIconPixmap(int iconId, bool &known)
{
    known = true;
    switch (iconId) {
    case IDI_HAND:
        return QStyle::SP_MessageBoxCritical;
    case IDI_QUESTION:
        return QStyle::SP_MessageBoxQuestion;
    case IDI_EXCLAMATION:
        return QStyle::SP_MessageBoxWarning;
    case IDI_ASTERISK:
        return QStyle::SP_MessageBoxInformation;
    default:
        known = false;
        return QStyle::SP_CustomBase;
    }
}

} // namespace

// Name has two meanings, told apart by ImageList. With a list it is the image index as decimal
// text; without one it is a resource name followed by '+' for size to fit or '-' for natural size.
// ReloadBindingImages decodes both forms.
void TImageLoadFunctions::TImageSourceInfo::Init(const QString &AName, TVirtualImageList *AImageList)
{
    Name = AName;
    ImageList = AImageList;
}

void TImageLoadFunctions::TImagePathInfo::Init(const QString &APath, const QString &ADefaultSourceName,
                                               int AImageWidth, int AImageHeight)
{
    Path = APath;
    DefaultSourceName = ADefaultSourceName;
    ImageWidth = AImageWidth;
    // A height of 0 asks for a square: width 32 and height 0 give 32 x 32.
    ImageHeight = AImageHeight == 0 ? AImageWidth : AImageHeight;
}

// The walk starts at the control itself, so passing a form returns that form.
TBaseForm *TImageLoadFunctions::GetParentBaseForm(const QWidget *SourceControl)
{
    for (const QWidget *control = SourceControl; control; control = control->parentWidget()) {
        if (auto *form = qobject_cast<TBaseForm *>(const_cast<QWidget *>(control)))
            return form;
        // Tested after the cast, so a top-level form is still found. The walk does not cross a
        // window boundary: a control in a plain dialog gets null even if the dialog's parent lies
        // in a form.
        if (control->isWindow())
            return nullptr;
    }
    return nullptr;
}

// Chooses by the kind of control, labels and buttons first, so a label that is its own window
// still gets a pixmap and not a window icon. sizeToFit matters for labels alone. The window icon
// is not bound, so a reload does not set it again.
void TImageLoadFunctions::loadResourceIntoControl(TBaseForm *form, QWidget *control, const QString &name,
                                                  bool sizeToFit, bool bind)
{
    const double scale = scaleOf(form);
    if (auto *image = qobject_cast<QLabel *>(control)) {
        const QImage picture = sizedResourcePicture(name, scale, deviceSize(image, scale), sizeToFit);
        // A resource that cannot be found or read leaves the label's picture and any earlier
        // binding as they were.
        if (picture.isNull())
            return;
        image->setPixmap(toPixmap(picture, scale));
        if (bind) {
            TImageSourceInfo info;
            // The trailing sign carries sizeToFit through to the reload: "Logo" with size to fit
            // is stored as "Logo+".
            info.Init(name + (sizeToFit ? QLatin1Char('+') : QLatin1Char('-')), nullptr);
            form->ImageCollector()->ImageDict.insert(control, {control, info});
        }
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        // A button shows the picture at its own size.
        const QImage picture = LoadScaledResourcePicture(name, scale);
        if (picture.isNull())
            return;
        showInButton(button, toPixmap(picture, scale));
        if (bind) {
            TImageSourceInfo info;
            // The sign is fixed because buttons ignore sizeToFit, but it must be there, since the
            // reload cuts off the last character of the name.
            info.Init(name + QLatin1Char('-'), nullptr);
            form->ImageCollector()->ImageDict.insert(control, {control, info});
        }
    } else if (control->isWindow()) {
        // A window takes the picture as its icon.
        if (const QIcon icon = ResourceIcon(name); !icon.isNull())
            control->setWindowIcon(icon);
    }
}

void TImageLoadFunctions::loadResourceIntoGraphic(TBaseForm *form, QImage *graphic, const QString &name,
                                                  bool sizeToFit, bool bind)
{
    const double scale = scaleOf(form);
    // The graphic's size is already in pixels, so unlike a label's it is not multiplied by the
    // scale. With sizeToFit, an empty graphic takes the loaded picture at its own size.
    QImage picture = sizedResourcePicture(name, scale, graphic->size(), sizeToFit);
    if (picture.isNull())
        return;
    // Set before the assignment, so that the caller's image receives the ratio along with the
    // pixels.
    picture.setDevicePixelRatio(scale);
    *graphic = picture;
    if (bind) {
        TImageSourceInfo info;
        info.Init(name + (sizeToFit ? QLatin1Char('+') : QLatin1Char('-')), nullptr);
        TGraphicRef ref;
        ref.Png = graphic;
        // The entry is keyed by the address of the caller's image, and a reload writes through
        // that pointer. The image must therefore stay at this address until it is unbound.
        form->ImageCollector()->ImageGraphicDict.insert(graphic, {ref, info});
    }
}

// Takes the picture at the size the list has now; the form's scale plays no part here. A list must
// therefore have its new pixels per inch before a reload for the picture to change size.
void TImageLoadFunctions::loadListImageIntoControl(TBaseForm *form, TVirtualImageList *list, QWidget *control,
                                                   int index, bool bind)
{
    if (!control || !list)
        return;
    const QPixmap pixmap = list->GetPixmap(index);
    if (auto *image = qobject_cast<QLabel *>(control)) {
        // An index without an image leaves a label as it was, whereas a button below loses its
        // icon.
        if (!pixmap.isNull()) {
            image->setPixmap(pixmap);
            // The label shrinks or grows to the picture in layout units, while the resource loader
            // leaves a label's size alone.
            image->resize(pixmap.deviceIndependentSize().toSize());
        }
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        if (pixmap.isNull())
            button->setIcon(QIcon());
        else
            showInButton(button, pixmap);
    } else {
        // Other kinds of control can show nothing here, so they are not bound either.
        return;
    }
    // Binds even when the index gave no picture, so a later reload tries that index again.
    if (bind) {
        TImageSourceInfo info;
        // A list that is not null marks this as an index entry; the reload turns the text back
        // into a number.
        info.Init(QString::number(index), list);
        form->ImageCollector()->ImageDict.insert(control, {control, info});
    }
}

// Unlike the resource variant, this overwrites the target even when the index has no image,
// leaving a null icon.
void TImageLoadFunctions::loadListImageIntoGraphic(TBaseForm *form, TVirtualImageList *list, QIcon *icon, int index,
                                                   bool bind)
{
    if (!icon || !list)
        return;
    *icon = list->GetIcon(index);
    if (bind) {
        TImageSourceInfo info;
        info.Init(QString::number(index), list);
        TGraphicRef ref;
        ref.Icon = icon;
        // As with a bound QImage, the key is the icon's address, so the icon must outlive its
        // binding.
        form->ImageCollector()->ImageGraphicDict.insert(icon, {ref, info});
    }
}

// SourceControl serves to find the form that gives the scale and keeps the binding; the picture
// goes to AControl, which need not be the same control.
void TImageLoadFunctions::LoadImageFromResourceName(QWidget *SourceControl, QWidget *AControl, const QString &AName,
                                                    bool SizeToFit, bool BindImageToControlForDPIChange)
{
    TBaseForm *form = GetParentBaseForm(SourceControl);
    if (!collectorOf(form) || !AControl)
        return;
    loadResourceIntoControl(form, AControl, AName, SizeToFit, BindImageToControlForDPIChange);
}

void TImageLoadFunctions::LoadImageFromResourceName(QWidget *SourceControl, QImage *AGraphic, const QString &AName,
                                                    bool SizeToFit, bool BindImageToControlForDPIChange)
{
    TBaseForm *form = GetParentBaseForm(SourceControl);
    if (!collectorOf(form) || !AGraphic)
        return;
    loadResourceIntoGraphic(form, AGraphic, AName, SizeToFit, BindImageToControlForDPIChange);
}

void TImageLoadFunctions::LoadImageFromImageList(TImageListType ImageListType, QWidget *SourceControl,
                                                 QWidget *AControl, int ImageIndex,
                                                 bool BindImageToControlForDPIChange)
{
    TBaseForm *form = GetParentBaseForm(SourceControl);
    if (!collectorOf(form))
        return;
    // ObtainImageList gets the form found above, so its own walk ends at the first step. It may
    // return null, and the helper then does nothing; the helper checks AControl too.
    loadListImageIntoControl(form, ObtainImageList(ImageListType, form), AControl, ImageIndex,
                             BindImageToControlForDPIChange);
}

void TImageLoadFunctions::LoadImageFromImageList(TImageListType ImageListType, QWidget *SourceControl,
                                                 QIcon *AGraphic, int ImageIndex,
                                                 bool BindImageToControlForDPIChange)
{
    TBaseForm *form = GetParentBaseForm(SourceControl);
    if (!collectorOf(form))
        return;
    loadListImageIntoGraphic(form, ObtainImageList(ImageListType, form), AGraphic, ImageIndex,
                             BindImageToControlForDPIChange);
}

// For a list of the caller's own in place of the form's defaults. The form is still required,
// because its collector holds the binding.
void TImageLoadFunctions::LoadImageFromImageList(TVirtualImageList *ImageList, QWidget *SourceControl,
                                                 QWidget *AControl, int ImageIndex,
                                                 bool BindImageToControlForDPIChange)
{
    TBaseForm *form = GetParentBaseForm(SourceControl);
    if (!collectorOf(form))
        return;
    loadListImageIntoControl(form, ImageList, AControl, ImageIndex, BindImageToControlForDPIChange);
}

void TImageLoadFunctions::LoadImageFromImageList(TVirtualImageList *ImageList, QWidget *SourceControl,
                                                 QIcon *AGraphic, int ImageIndex,
                                                 bool BindImageToControlForDPIChange)
{
    TBaseForm *form = GetParentBaseForm(SourceControl);
    if (!collectorOf(form))
        return;
    loadListImageIntoGraphic(form, ImageList, AGraphic, ImageIndex, BindImageToControlForDPIChange);
}

// Works for labels only, and an unknown icon id leaves the label and its binding unchanged.
void TImageLoadFunctions::LoadStockIcon(QWidget *SourceControl, QWidget *AControl, int AIconId,
                                        bool BindImageToControlForDPIChange)
{
    TBaseForm *form = GetParentBaseForm(SourceControl);
    auto *image = qobject_cast<QLabel *>(AControl);
    if (!collectorOf(form) || !image)
        return;
    bool known = false;
    const QStyle::StandardPixmap which = stockIconPixmap(AIconId, known);
    if (!known)
        return;
    const QIcon icon = image->style()->standardIcon(which, nullptr, image);
    // S(32) device pixels, from the smallest size of the icon that is at
    // least that large (else its largest).
    const double scale = scaleOf(form);
    // 32 units at scale 1.5 make a target of 48 pixels.
    const int target = qRound(32 * scale);
    QSize source;
    for (const QSize &size : icon.availableSizes()) {
        // While the best size so far is below the target, a larger one wins; once it reaches the
        // target, a smaller one that still does wins. For target 48 and sizes 16, 32, 64 and 256,
        // the choice moves from 16 to 32 to 64 and stays there, whatever the order of the list.
        if (source.isEmpty() || (source.width() < target ? size.width() > source.width()
                                                         : size.width() >= target && size.width() < source.width()))
            source = size;
    }
    // An icon that lists no sizes is asked for the target size directly.
    QPixmap pixmap = icon.pixmap(source.isEmpty() ? QSize(target, target) : source);
    if (pixmap.isNull())
        return;
    // The pixmap may come back in another size than requested, so its real pixel size is compared
    // before scaling.
    if (pixmap.size() != QSize(target, target))
        pixmap = pixmap.scaled(target, target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(scale);
    image->setPixmap(pixmap);
    if (BindImageToControlForDPIChange)
        form->ImageCollector()->StockIconDict.insert(image, {image, AIconId});
}

// Sizes the label to ImageWidth x ImageHeight and shows the file in it, or the resource
// DefaultImageName when the file cannot be used.
void TImageLoadFunctions::LoadImageFromPath(QWidget *SourceControl, QWidget *AControl, const QString &Path,
                                            const QString &DefaultImageName, int ImageWidth, int ImageHeight,
                                            bool BindImageToControlForDPIChange)
{
    TBaseForm *form = GetParentBaseForm(SourceControl);
    auto *image = qobject_cast<QLabel *>(AControl);
    if (!collectorOf(form) || !image)
        return;
    TImagePathInfo info;
    // Init also settles a height of 0, so the sizes are read from info from here on, and a reload
    // passes on the settled height.
    info.Init(Path, DefaultImageName, ImageWidth, ImageHeight);
    const double scale = scaleOf(form);
    // Sizes are in 96-DPI units; on screen they take that many pixels at
    // every scale, which is S(n) device pixels.
    image->resize(info.ImageWidth, info.ImageHeight);
    // A label that is never shown, used to carry the default picture at the size of the target. It
    // is freed on return, after its pixmap has been handed over.
    std::unique_ptr<QLabel> defaultImage;
    if (!info.DefaultSourceName.isEmpty()) {
        defaultImage = std::make_unique<QLabel>();
        defaultImage->resize(image->size());
        // Size to fit is on, so the default fills the whole label, unlike a file's picture, which
        // keeps its proportions.
        const QImage picture =
            sizedResourcePicture(info.DefaultSourceName, scale, deviceSize(defaultImage.get(), scale), true);
        if (!picture.isNull())
            defaultImage->setPixmap(toPixmap(picture, scale));
        else
            defaultImage.reset();
    }
    // The limit is the label's width in device pixels: 100 units at scale 1.5 allow 150 pixels.
    loadImageFileScaled(info.Path, image, defaultImage.get(), image->width() * scale, scale);
    // Bound whether or not a picture was shown, so a file that appears later is picked up by the
    // next reload.
    if (BindImageToControlForDPIChange)
        form->ImageCollector()->PathImageDict.insert(image, {image, info});
}

// The loaders file a control under different dictionaries, depending on the source of its picture,
// so all three are cleared. The picture on display stays; it just stops following the scale.
void TImageLoadFunctions::UnbindImageFromControl(QWidget *SourceControl, QWidget *AControl)
{
    if (TImageCollector *collector = collectorOf(GetParentBaseForm(SourceControl))) {
        collector->ImageDict.remove(AControl);
        collector->StockIconDict.remove(AControl);
        collector->PathImageDict.remove(AControl);
    }
}

void TImageLoadFunctions::UnbindImageFromControl(QWidget *SourceControl, QImage *AGraphic)
{
    // QImage and QIcon targets share one dictionary keyed by address, so this and the next
    // overload differ in the pointer type alone.
    if (TImageCollector *collector = collectorOf(GetParentBaseForm(SourceControl)))
        collector->ImageGraphicDict.remove(AGraphic);
}

void TImageLoadFunctions::UnbindImageFromControl(QWidget *SourceControl, QIcon *AGraphic)
{
    if (TImageCollector *collector = collectorOf(GetParentBaseForm(SourceControl)))
        collector->ImageGraphicDict.remove(AGraphic);
}

// Loads every bound picture again at the form's present scale, in four passes: controls, graphics,
// stock icons and files. Since each loader is called with binding on, the entries survive the
// reload.
void TImageLoadFunctions::ReloadBindingImages(QWidget *SourceControl)
{
    TBaseForm *form = GetParentBaseForm(SourceControl);
    TImageCollector *collector = collectorOf(form);
    if (!collector)
        return;
    // Each pass replays a copy taken before it starts: every reload binds its
    // target again. A bound control freed meanwhile is dropped.
    const auto images = collector->ImageDict;
    for (auto it = images.cbegin(); it != images.cend(); ++it) {
        QWidget *control = it.value().Control;
        if (!control) {
            // The control pointer is null by now, so the entry is removed by its key, the former
            // address.
            collector->ImageDict.remove(it.key());
            continue;
        }
        const TImageSourceInfo &info = it.value().Info;
        if (info.ImageList) {
            loadListImageIntoControl(form, info.ImageList, control, info.Name.toInt(), true);
        } else if (!info.Name.isEmpty()) {
            // Undoes the encoding of the loaders: "Logo+" becomes the name "Logo" with size to
            // fit.
            const bool sizeToFit = info.Name.endsWith(QLatin1Char('+'));
            loadResourceIntoControl(form, control, info.Name.chopped(1), sizeToFit, true);
        }
    }
    const auto graphics = collector->ImageGraphicDict;
    // No entry is dropped in this pass: a QImage or QIcon is not a QObject, so its destruction
    // cannot be noticed here.
    for (const TImageCollector::TGraphicBinding &binding : graphics) {
        const TImageSourceInfo &info = binding.Info;
        if (binding.Graphic.Icon) {
            if (info.ImageList)
                loadListImageIntoGraphic(form, info.ImageList, binding.Graphic.Icon, info.Name.toInt(), true);
        } else if (binding.Graphic.Png && !info.ImageList && !info.Name.isEmpty()) {
            loadResourceIntoGraphic(form, binding.Graphic.Png, info.Name.chopped(1), info.Name.endsWith('+'), true);
        }
    }
    const auto stockIcons = collector->StockIconDict;
    for (auto it = stockIcons.cbegin(); it != stockIcons.cend(); ++it) {
        if (!it.value().Control) {
            collector->StockIconDict.remove(it.key());
            continue;
        }
        // The form itself goes in as SourceControl, so the lookup finds the same form and
        // collector again.
        LoadStockIcon(form, it.value().Control, it.value().IconId, true);
    }
    const auto paths = collector->PathImageDict;
    for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
        if (!it.value().Control) {
            collector->PathImageDict.remove(it.key());
            continue;
        }
        const TImagePathInfo &info = it.value().Info;
        // The file is read from disk anew, so a changed picture shows after a reload.
        LoadImageFromPath(form, it.value().Control, info.Path, info.DefaultSourceName, info.ImageWidth,
                          info.ImageHeight, true);
    }
}

TVirtualImageList *TImageLoadFunctions::ObtainImageList(TImageListType ImageListType, QWidget *SourceControl)
{
    TBaseForm *form = GetParentBaseForm(SourceControl);
    if (!form)
        return nullptr;
    // Any type other than il16x16 gets the 32x32 list.
    return ImageListType == il16x16 ? form->DefaultImageList16x16() : form->DefaultImageList32x32();
}

// The form's own DPI comes first, since the loaders size their pictures by it. A control outside a
// form answers with its device pixel ratio, a null control with that of the primary screen, and
// without a screen the result is 1.0.
double ControlScaleFactor(const QWidget *AControl)
{
    if (const TBaseForm *form = TImageLoadFunctions::GetParentBaseForm(AControl))
        return scaleOf(form);
    if (AControl)
        return AControl->devicePixelRatioF();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

int ControlPixelsPerInch(const QWidget *AControl)
{
    // The inverse of scaleOf: a factor of 1.25 gives 120.
    return qRound(ControlScaleFactor(AControl) * 96);
}

void LoadImageFromResourceName(QWidget *SourceControl, QWidget *AControl, const QString &AName, bool SizeToFit,
                               bool BindImageToControlForDPIChange)
{
    TImageLoadFunctions::LoadImageFromResourceName(SourceControl, AControl, AName, SizeToFit,
                                                   BindImageToControlForDPIChange);
}

void LoadImageFromResourceName(QWidget *SourceControl, QImage *AGraphic, const QString &AName, bool SizeToFit,
                               bool BindImageToControlForDPIChange)
{
    TImageLoadFunctions::LoadImageFromResourceName(SourceControl, AGraphic, AName, SizeToFit,
                                                   BindImageToControlForDPIChange);
}

void LoadImageFromImageList(TImageListType ImageListType, QWidget *SourceControl, QWidget *AControl, int ImageIndex,
                            bool BindImageToControlForDPIChange)
{
    TImageLoadFunctions::LoadImageFromImageList(ImageListType, SourceControl, AControl, ImageIndex,
                                                BindImageToControlForDPIChange);
}

void LoadImageFromImageList(TImageListType ImageListType, QWidget *SourceControl, QIcon *AGraphic, int ImageIndex,
                            bool BindImageToControlForDPIChange)
{
    TImageLoadFunctions::LoadImageFromImageList(ImageListType, SourceControl, AGraphic, ImageIndex,
                                                BindImageToControlForDPIChange);
}

void LoadStockIcon(QWidget *SourceControl, QWidget *AControl, int AIconId, bool BindImageToControlForDPIChange)
{
    TImageLoadFunctions::LoadStockIcon(SourceControl, AControl, AIconId, BindImageToControlForDPIChange);
}

void LoadImageFromPath(QWidget *SourceControl, QWidget *AControl, const QString &Path,
                       const QString &DefaultImageName, int ImageWidth, bool BindImageToControlForDPIChange)
{
    // The width is passed for the height as well, so this shorter form always makes a square
    // label.
    TImageLoadFunctions::LoadImageFromPath(SourceControl, AControl, Path, DefaultImageName, ImageWidth, ImageWidth,
                                           BindImageToControlForDPIChange);
}

void UnbindImageFromControl(QWidget *SourceControl, QWidget *AControl)
{
    TImageLoadFunctions::UnbindImageFromControl(SourceControl, AControl);
}

void UnbindImageFromControl(QWidget *SourceControl, QImage *AGraphic)
{
    TImageLoadFunctions::UnbindImageFromControl(SourceControl, AGraphic);
}

void UnbindImageFromControl(QWidget *SourceControl, QIcon *AGraphic)
{
    TImageLoadFunctions::UnbindImageFromControl(SourceControl, AGraphic);
}

TVirtualImageList *ObtainImageList(TImageListType ImageListType, QWidget *SourceControl)
{
    return TImageLoadFunctions::ObtainImageList(ImageListType, SourceControl);
}
