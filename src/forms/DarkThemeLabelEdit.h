// The dark theme of in-place label editors: the small edit a list or tree
// opens over an item to rename it. While a list or tree carries the hook,
// each editor it opens gets a 0x282828 background, 0xF0F0F0 text, a
// 0x707070 frame and a caret 2 pixels wide, which stays visible on the dark
// background. Switching the hook off leaves an open editor as it is; the
// next one stays light. Main thread only.
#pragma once

class QAbstractItemView;
class QWidget;

void SetLabelEditTheme(QAbstractItemView *ATarget, bool ADark);
bool HasLabelEditTheme(const QAbstractItemView *ATarget);
// The caret width of an editor made dark by the hook.
inline constexpr int DarkLabelEditCaretWidth = 2;
