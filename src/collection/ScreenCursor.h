// The application's screen cursor: one cursor id for the whole program, and
// a list of cursors stored under ids. Setting an id other than crDefault
// shows that cursor over every window at once (an override cursor); setting
// crDefault gives every control its own cursor back. Main thread only.
#pragma once

#include <QCursor>

namespace ScreenCursor {

inline constexpr int crDefault = 0;
inline constexpr int crNo = -18;
inline constexpr int crHourGlass = -11;
inline constexpr int crDrag = -12;

// The id shown now; crDefault when none is forced.
int Cursor();
void SetCursor(int AId);

// The cursor stored under an id; the stock ids crNo and crHourGlass and the
// default arrow need no storing.
void StoreCursor(int AId, const QCursor &ACursor);
void DestroyCursor(int AId);
bool HasCursor(int AId);
QCursor CursorOf(int AId);

} // namespace ScreenCursor
