// Plain find and replace in a code-editor memo, for the find bars of the
// windows that carry one: case-insensitive, from the end of the selection
// on, wrapping round to the start.
#pragma once

#include <QString>

class TEEMemo;

// Selects the next occurrence of text; false (selection kept) when there
// is none or text is empty.
bool EEMemoFindNext(TEEMemo *memo, const QString &text);
// Replaces the selection when it is an occurrence of text, then selects
// the next one.
void EEMemoReplaceNext(TEEMemo *memo, const QString &text, const QString &replacement);
