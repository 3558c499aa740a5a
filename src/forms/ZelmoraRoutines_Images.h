// Shared routines for pictures and text geometry: a picture recognised by
// its first bytes, box-filter resampling of a colour picture, a picture file
// shown scaled in a box (avatars, object pictures), a check box drawn in the
// light or the dark theme at any DPI, the program's own mouse cursors, and
// measuring texts in a given font.
//
// Main thread only. ResizePngImage throws std::runtime_error for a picture
// it cannot resample; the loaders answer false and leave or clear the
// picture as each entry says.
#pragma once

#include <QCursor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

class QIODevice;
class QLabel;
class QPainter;

// Loads a bitmap ("BM"), an animated GIF ("GI"), a JPEG (FF D8) or a PNG
// (89 "P") into the image control, by the stream's first two bytes. Any
// other start answers false and leaves the control as it was; a picture
// that fails to decode clears it.
bool LoadGraphicFromStream(QLabel *AImage, QIODevice *AStream);

// Box-filter resampling to the new size, in place. Only colour pictures
// (with or without alpha) are accepted; others throw with the text "Only
// COLOR_RGBALPHA and COLOR_RGB formats are supported".
void ResizePngImage(QImage &APicture, int ANewWidth, int ANewHeight);

// Whether another process holds the file open for writing (an exclusive
// lock on it); a file that does not exist is not locked.
bool IsFileLocked(const QString &AFileName);

// Shows the picture file centred in the image control, scaled down to
// AMaximumSize when it is larger. A locked file answers false at once;
// otherwise, when nothing could be shown and a fallback control is given,
// the fallback's picture is shown and the answer is true.
bool LoadImageFileScaled(const QString &AFileName, QLabel *AImage, QLabel *AFallback, double AMaximumSize);

// One check box centred in the rectangle: the dark theme's pictures
// ("CHECKBOX_ON" ... at the DPI's variant) or the style's check box.
void DrawCheckBoxImage(QPainter &ACanvas, const QRect &ARect, bool AChecked, bool AEnabled, bool AHot,
                       int APixelsPerInch);
// The side of the check box DrawCheckBoxImage draws.
int CheckBoxImageSize(int APixelsPerInch);

// Loads the program's cursors into the cursor table, once per run.
void RegisterCustomCursors();
// The cursor registered at an index (the numbers the designers use); the
// arrow for an index without one.
QCursor CustomCursor(int AIndex);
// How often RegisterCustomCursors loaded the cursors.
int CustomCursorLoadCount();

int MeasureTextWidth(const QFont &AFont, const QString &AText);
int MeasureTextHeight(const QFont &AFont, const QString &AText);

enum TTextEllipsis { teNone, tePath, teEnd, teWord };
// The rectangle the text needs from ARect's top-left, carriage returns
// ignored; with word break the text wraps at ARect's width.
QRect CalcTextRect(const QRect &ARect, const QFont &AFont, const QString &AText, bool AEditControl, bool AWordBreak,
                   TTextEllipsis AEllipsis);
