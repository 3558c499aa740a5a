// The pictures of the data viewer's bar buttons, taken from the program's
// picture resources.
#pragma once

#include <QString>

class QAbstractButton;

// Shows the resource picture name (its "_DARK" variant in the dark theme)
// on the button, at the density of the button's screen. A button whose
// picture cannot be found keeps its text. Answers whether it was shown.
bool ShowBarPicture(QAbstractButton *button, const QString &name, bool dark);
