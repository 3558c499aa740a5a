// Work that must run on the program's main thread, such as calls into the
// charts library, whose pages live with the windows that show them.
//
// libkor has no event loop of its own: it hands a block to the program's
// queueInMainThread routine, and the program gives the block back through
// runMainThreadBlock on its main thread, which runs the work and frees it.
// Without that routine (libkor used without the program) the work runs at
// once on the calling thread.
#pragma once

#include <functional>

namespace korlib::workspace::dashboards {

void runOnMainThread(std::function<void()> work);
// The same through the program's blocking routine: returns once the work
// has run (at once on the main thread itself).
void runOnMainThreadAndWait(std::function<void()> work);

} // namespace korlib::workspace::dashboards
