// Work that must follow the first window onto the screen without holding it
// back: a dialog that opens at start-up (the welcome wizard, say) waits until
// the window has painted once, so the user sees the window first and the
// dialog on top of it, as before, only sooner.
#pragma once

#include <functional>

class QWidget;

// How long the work waits for a paint that never comes (a minimised window,
// a platform that shows nothing) before it runs anyway.
inline constexpr int FirstPaintWaitMs = 2000;

// Runs AAction from the message loop once AWindow has painted for the first
// time (the paint of any widget in it counts: a window its children cover
// gets no paint of its own) and that paint pass is over. A window that is
// nil, hidden or already painted runs it on the loop's next turn; a window
// freed before it painted, or no paint within AWaitMs, runs it then.
void RunAfterFirstPaint(QWidget *AWindow, std::function<void()> AAction, int AWaitMs = FirstPaintWaitMs);
