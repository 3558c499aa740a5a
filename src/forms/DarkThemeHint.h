// The dark theme of tooltips. SetDarkHintWindow (run whenever the
// process-wide dark mode is set or cleared) gives the program's tooltips a
// 0x404040 background, 0xF0F0F0 text and a 0x707070 frame, and hands the
// dark flag to the other hint painters that registered (the balloon hints,
// the tree hints). The tooltip look from before the first dark call is kept
// once and given back by the light call; a light call without an earlier
// dark one changes only the other painters' flag. A tooltip showing while
// the theme changes is hidden, so that the next one takes the new look.
// Main thread only.
#pragma once

#include <functional>

void SetDarkHintWindow(bool ADark);
bool DarkHintWindowActive();
// A hint painter that follows the dark flag.
void AddDarkHintPainter(std::function<void(bool ADark)> APainter);
