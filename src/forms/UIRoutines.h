// Small routines that windows and controls of every kind use: the names of
// themed and scaled picture resources, colour blending, caption clean-up,
// hit tests for passing the mouse wheel on, and high-quality picture
// scaling. Main thread only.
#pragma once

#include "ThemeColors.h"

#include <QImage>
#include <QPoint>
#include <QString>

class QLabel;
class QWidget;
struct QMetaObject;

// name followed by "_DARK" when dark, else name.
QString ObtainThemedResourceName(const QString &AName, bool ADark);
// name followed by "_200" above 144 pixels per inch, "_150" from 97 to 144,
// nothing up to 96.
QString ObtainScaledResourceName(const QString &AName, int APixelsPerInch);
// ObtainScaledResourceName at the primary screen's pixels per inch.
QString ObtainScreenScaledResourceName(const QString &AName);
// The pixels per inch of the primary screen: 96 times its scale.
int ScreenPixelsPerInch();

// A ratio of 0 or less answers AColor1, 1 or more AColor2, both unchanged;
// otherwise each channel of the two RGB values mixed by the ratio, rounded
// to nearest with ties to even.
TColor BlendColors(TColor AColor1, TColor AColor2, double ARatio);

// The window's caption bar shows no icon: neither one of its own nor the
// program's, which a window without one would show in its place.
void ShowNoCaptionIcon(QWidget *AWindow);

// The caption without its accelerator marks: "&File" gives "File", a
// translated group "Save (&S)" gives "Save ", and "&&" gives "&".
QString RemoveAcceleratorChars(const QString &ACaption);

// Whether a screen point lies in the control's client area on screen while
// the control and all its parents are shown.
bool IsPointInVisibleControl(const QWidget *AControl, const QPoint &APoint);
// The first direct child of AParent, in child order, that is an AClass and
// for which IsPointInVisibleControl holds; null when none.
QWidget *FindChildControlAtPoint(const QWidget *AParent, const QMetaObject &AClass, const QPoint &APoint);

// Brings a picture to a new size with smooth scaling; nothing when the size
// is right already.
void ResizeBitmapHighQuality(QImage &ABitmap, int ANewWidth, int ANewHeight);
// Shows a PNG picture in an image control, scaled to the control's size.
void AssignPngToImageScaled(QLabel *AImage, const QImage &APng);
// Shows the program's own picture resource AName (that exact name) in an
// image control, scaled to the control with AScaleToImage. A picture that
// is missing or cannot be decoded leaves the control as it was.
void LoadPngResourceIntoImage(QLabel *AImage, const QString &AName, bool AScaleToImage);
