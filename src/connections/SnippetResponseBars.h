// The bars with which the snippet panel reports a copy or a move of a
// snippet: buffered notification bars, nine tenths opaque, 32 high, along
// the bottom of the list. Installed once at start-up.
//
// Main thread only.
#pragma once

void InstallSnippetResponseBars();
