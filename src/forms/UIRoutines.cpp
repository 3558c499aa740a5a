/*
 * Helpers for resource names, colour mixing, captions, hit tests and pictures. Themed and scaled
 * names are built by adding suffixes, the scale coming from the primary screen. The picture
 * functions size bitmaps in device pixels and then mark them with the control's scale, so that
 * they take up the intended logical size.
 */
#include "UIRoutines.h"

#include "ImageLoadFunctions.h"
#include "ResourcePictures.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <cmath>

QString ObtainThemedResourceName(const QString &AName, bool ADark)
{
    return ADark ? AName + QStringLiteral("_DARK") : AName;
}

QString ObtainScaledResourceName(const QString &AName, int APixelsPerInch)
{
    if (APixelsPerInch > 144)
        return AName + QStringLiteral("_200");
    if (APixelsPerInch > 96)
        return AName + QStringLiteral("_150");
    return AName;
}

int ScreenPixelsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // A scale of 1.25 gives 120, which takes the "_150" pictures, and 2 gives 192, which takes
    // "_200". Without a screen the plain size is assumed.
    return screen ? qRound(screen->devicePixelRatio() * 96) : 96;
}

QString ObtainScreenScaledResourceName(const QString &AName)
{
    return ObtainScaledResourceName(AName, ScreenPixelsPerInch());
}

TColor BlendColors(TColor AColor1, TColor AColor2, double ARatio)
{
    // The ends return before any conversion, so a system colour comes back as a system colour; a
    // real mix is always an RGB value.
    if (ARatio <= 0)
        return AColor1;
    if (ARatio >= 1)
        return AColor2;
    const TColor c1 = ColorToRGB(AColor1);
    const TColor c2 = ColorToRGB(AColor2);
    TColor result = 0;
    // Channels are mixed separately: 0 and 255 at 0.25 give 63.75, stored as 64, while 0 and 5 at
    // 0.5 give 2.5, stored as 2.
    for (int shift : {0, 8, 16}) {
        const double a = (c1 >> shift) & 0xFF;
        const double b = (c2 >> shift) & 0xFF;
        // nearbyint rounds to nearest with ties to even in the default mode.
        result |= TColor(std::nearbyint(a * (1 - ARatio) + b * ARatio)) << shift;
    }
    return result;
}

QString RemoveAcceleratorChars(const QString &ACaption)
{
    QString s = ACaption;
    // i counts from 0 here; the character after a deleted '&' is skipped, so
    // "&&" leaves one '&'.
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != QLatin1Char('&'))
            continue;
        // A group is exactly "(&X)". The size test makes sure two characters follow the '&', so
        // s[i + 2] exists; in "Save (&S)" the mark is at 6 and four characters go from 5.
        const bool group = i >= 1 && s.size() - 1 - i > 1 && s[i - 1] == QLatin1Char('(')
                           && s[i + 2] == QLatin1Char(')');
        if (group)
            s.remove(i - 1, 4);
        else
            s.remove(i, 1);
    }
    return s;
}

bool IsPointInVisibleControl(const QWidget *AControl, const QPoint &APoint)
{
    if (!AControl)
        return false;
    const QRect client(AControl->mapToGlobal(QPoint(0, 0)), AControl->size());
    if (!client.contains(APoint))
        return false;
    // isHidden tells only whether a widget itself is hidden, so the walk goes up through the
    // parents; one hidden parent is enough to fail.
    for (const QWidget *control = AControl; control; control = control->parentWidget()) {
        if (control->isHidden())
            return false;
    }
    return true;
}

QWidget *FindChildControlAtPoint(const QWidget *AParent, const QMetaObject &AClass, const QPoint &APoint)
{
    if (!AParent)
        return nullptr;
    for (QObject *child : AParent->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        // Dialogs owned by AParent are among its children too, but they are windows of their own
        // and not part of its surface.
        if (control && !control->isWindow() && AClass.cast(control) && IsPointInVisibleControl(control, APoint))
            return control;
    }
    return nullptr;
}

void ResizeBitmapHighQuality(QImage &ABitmap, int ANewWidth, int ANewHeight)
{
    if (ABitmap.width() == ANewWidth && ABitmap.height() == ANewHeight)
        return;
    // The size is in device pixels; the ratio is read before the picture is replaced and put back,
    // so its logical scale stays as it was.
    const qreal ratio = ABitmap.devicePixelRatio();
    ABitmap = ABitmap.scaled(ANewWidth, ANewHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ABitmap.setDevicePixelRatio(ratio);
}

void AssignPngToImageScaled(QLabel *AImage, const QImage &APng)
{
    if (!AImage || APng.isNull())
        return;
    const double scale = ControlScaleFactor(AImage);
    QImage bitmap = APng.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A 32 x 32 control at scale 1.5 gets a 48 x 48 bitmap, which the ratio set below shows at 32
    // x 32 again, sharp on the screen.
    ResizeBitmapHighQuality(bitmap, qRound(AImage->width() * scale), qRound(AImage->height() * scale));
    QPixmap pixmap = QPixmap::fromImage(bitmap);
    pixmap.setDevicePixelRatio(scale);
    AImage->setPixmap(pixmap);
}

void LoadPngResourceIntoImage(QLabel *AImage, const QString &AName, bool AScaleToImage)
{
    if (!AImage)
        return;
    QImage png;
    if (!png.loadFromData(ModuleResource(TResourceModule::Program, AName), "PNG"))
        return;
    if (AScaleToImage) {
        AssignPngToImageScaled(AImage, png);
    } else {
        QPixmap pixmap = QPixmap::fromImage(png);
        // The picture keeps its own pixels here; a 48-pixel picture at scale 1.5 takes up 32
        // logical pixels, whatever the control's size.
        pixmap.setDevicePixelRatio(ControlScaleFactor(AImage));
        AImage->setPixmap(pixmap);
    }
}

namespace {

// An icon that is there but has no picture at any size: a window given it
// neither falls back to the program's icon nor hands the window manager one.
class TNoPictureIconEngine : public QIconEngine
{
public:
    void paint(QPainter *, const QRect &, QIcon::Mode, QIcon::State) override {}
    QPixmap pixmap(const QSize &, QIcon::Mode, QIcon::State) override { return {}; }
    QPixmap scaledPixmap(const QSize &, QIcon::Mode, QIcon::State, qreal) override { return {}; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {}; }
    // Qt looks for a parent's or the application's icon when a window's icon is null, so answering
    // false is what stops that search.
    bool isNull() override { return false; }
    QIconEngine *clone() const override { return new TNoPictureIconEngine; }
};

} // namespace

void ShowNoCaptionIcon(QWidget *AWindow)
{
    // The QIcon takes ownership of the engine and frees it with its last copy.
    if (AWindow)
        AWindow->setWindowIcon(QIcon(new TNoPictureIconEngine));
}
