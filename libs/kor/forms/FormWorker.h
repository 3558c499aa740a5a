// The thread of libkor on which form services call the program back (the
// dirty-object callback among them), so that a routine of the program never
// runs inside the entry call that caused it, nor with a lock of libkor held.
#pragma once

#include <functional>

namespace korlib::forms {

// Runs work on the worker thread, after the work posted before it. The
// thread starts with the first post and is joined when libkor is unloaded.
void postToWorker(std::function<void()> work);

} // namespace korlib::forms
