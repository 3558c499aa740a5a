// Typing into a tree that has a text filter types into the filter: a
// printable character becomes the filter's text and takes the focus there,
// Backspace takes the filter's last character off. The tree's own expand
// and collapse keys (blank, *, +, -, /) and shortcuts stay the tree's.
#pragma once

class QKeyEvent;
class QLineEdit;

// The key is a character that goes to the filter.
bool IsFilterCharacterKey(const QKeyEvent *Key);
// Moves the key into the filter; false when the key is not the filter's.
bool TypeIntoFilter(QLineEdit *Filter, const QKeyEvent *Key);
