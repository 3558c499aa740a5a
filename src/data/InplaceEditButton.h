// The button at the right edge of an in-place editor, shared by the data
// grid's editor and the name-value grid's: none, an ellipsis that fires the
// grid's edit-button click, or the pick list's drop-down.
#pragma once

class QImage;
class QPainter;
class QRect;
class QWidget;

enum TEditStyle { esSimple, esEllipsis, esPickList };

// Paints an edit button into b: in the dark theme a grey box whose fill
// follows the press and the mouse, with the image, the drop-down triangle
// or three dots; in the light theme a style button with the image or dots.
void PaintInplaceEditButton(QPainter &painter, const QRect &b, TEditStyle style, bool dark, bool pressed, bool hot,
                            const QImage &image, int ppi, QWidget *styleWidget);
