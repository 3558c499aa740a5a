// The pictures of a search box (a QLineEdit used to filter a list or tree):
// the search picture at its left, plain while the box is empty and marked
// while it holds text, in the variant of the theme in force; and the hint
// and pictures of its clear button.
//
// Main thread only.
#pragma once

class QAction;
class QLineEdit;

// The image-list indexes of the search picture.
inline constexpr int SearchBoxImageIndex = 708;
inline constexpr int SearchBoxDarkImageIndex = 717;
inline constexpr int SearchBoxEditedImageIndex = 709;
// The image-list indexes of the clear button's pictures.
inline constexpr int SearchBoxClearImageIndex = 711;
inline constexpr int SearchBoxClearDarkImageIndex = 712;
inline constexpr int SearchBoxClearPressedImageIndex = 713;
inline constexpr int SearchBoxClearPressedDarkImageIndex = 714;
inline constexpr int SearchBoxClearHotImageIndex = 715;
inline constexpr int SearchBoxClearHotDarkImageIndex = 716;

// Puts the search picture at the box's left and keeps it following the
// box's text; the action is the box's child and stays disabled, since a
// picture is no command.
QAction *AddSearchBoxImage(QLineEdit *Box);
// The image index that the search picture of a box with that text shows.
int SearchBoxImage(bool HasText, bool Dark);
// The box's own clear button (QLineEdit::setClearButtonEnabled), given the
// hint "Clear" and the clear pictures; null when the box has none.
QAction *SearchBoxClearButton(QLineEdit *Box);
// The box's own clear button (QLineEdit::setClearButtonEnabled) as it is;
// null when the box has none.
QAction *SearchBoxOwnClearAction(QLineEdit *Box);
// Gives a clear button already added to its box the clear pictures, plain,
// hot under the mouse and pressed while held down.
void SetSearchBoxClearPictures(QAction *Clear);
// The image index of the clear button's picture in that state.
int SearchBoxClearImage(bool Hot, bool Pressed, bool Dark);
