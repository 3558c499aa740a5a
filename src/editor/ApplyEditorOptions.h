// The user's editor options applied to an editor control: font, the
// theme's background and syntax colours, gutter, folding, braces,
// highlighting, wrapping, tabs, and the language of the connection type.
#pragma once

#include "KorInterface.h"

class TEEMemo;

// Only the theme's background and the colours of the syntax styles.
void ApplyEditorColorsToMemo(TEEMemo *Memo);
void ApplyEditorOptionsToMemo(TEEMemo *Memo, libkorInterface::TCCConnType ConnType);
