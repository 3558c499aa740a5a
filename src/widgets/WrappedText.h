// Text for a word-wrapped label that must show every word whole. A label
// wraps at spaces only, so a word wider than the label (a host key's
// fingerprint, a long path) runs past its edge and is cut; here such a word
// gets breaks of no width where a line of the label is full. Main thread,
// like the labels it serves; nothing fails.
#pragma once

#include <QString>

class QFontMetrics;

// text with a zero-width space wherever a word would run past width; the
// text itself otherwise, and as it is for a width of 0 or less.
QString BreakLongWords(const QString &text, const QFontMetrics &metrics, int width);
