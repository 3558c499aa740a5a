// Pictures for controls that may sit in a window that is no base form (the
// workspace window is a plain main window): the base form's loaders, and
// when they find no base form, the picture read directly at the control's
// scale, without the binding that follows later changes of the scale.
// Main thread only.
#pragma once

#include <QIcon>
#include <QString>

class QLabel;
class QWidget;

// The resource picture of that name in target; empty name clears it.
void LoadPictureByName(QWidget *source, QLabel *target, const QString &name, bool sizeToFit);
// The 16-pixel image-list icon of that index.
QIcon ImageListIcon16(QWidget *source, int index);
void LoadImageListPicture16(QWidget *source, QLabel *target, int index);
