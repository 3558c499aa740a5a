// Pictures of the property panels: the icon or named picture behind each
// image type of a description, at the control's scale and in the current
// theme, and the list of live control objects that late answers consult
// before they touch a control.
//
// The picture routines keep no state; a picture that cannot be found leaves
// the result empty, without a message. Main thread only, except the
// live-object list, which any thread may ask.
#pragma once

#include "KorInterface.h"

#include <QImage>
#include <QLabel>
#include <QString>

#include <memory>

class QToolButton;
class TVirtualImageList;

// The resource name for a scale factor: "_200" above 1.5, "_150" above 1.0,
// the name itself otherwise.
QString ObtainDPIResourceName(const QString &name, float scaleFactor);

// The position of an image type's icon in the shared 16x16 icon list, -1
// when it has none. checked matters for the text-style type only.
int ObtainControlImageIndex(libkorInterface::TCMControlImageType imageType, bool checked);

// A new picture for an image type, sized to its picture; nil for no image
// and for the alignment types, which are glyphs (LoadAlignGlyph). Types
// without a picture here give an empty image.
std::unique_ptr<QLabel> CreateControlImage(TVirtualImageList *images, libkorInterface::TCMControlImageType imageType,
                                           bool checked, float scaleFactor);

// The glyph of an alignment type into bitmap, in the dark variant while the
// dark theme is on; other types leave bitmap as it is.
void LoadAlignGlyph(libkorInterface::TCMControlImageType imageType, QImage &bitmap, float scaleFactor);

// A button glyph of the program's own pictures by name, in the dark variant
// while the dark theme is on and at the size for scaleFactor; a null image
// when the program has no such picture.
QImage LoadButtonGlyph(const QString &name, float scaleFactor);
// That glyph as the only face of button; a button whose picture is missing
// keeps its caption.
void ApplyButtonGlyph(QToolButton *button, const QString &name, float scaleFactor);

// A new identifier, listed as alive until ForgetControlObject.
quint64 RegisterControlObject();
void ForgetControlObject(quint64 identifier);
bool IsControlObjectAlive(quint64 identifier);
