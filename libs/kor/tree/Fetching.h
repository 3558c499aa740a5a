// Fetching a container's lists from the database: which lists each kind of
// container has, the worker thread that loads them, and the notifications
// that announce them (see KorEntries_Fetch.inc).
#pragma once

#include <cstdint>

namespace korlib::dbtree {

// Starts loading list of container on the worker thread; false when the
// container has no such list (nothing is started then).
bool startFetch(const void *context, void *container, std::uint32_t list, bool flag);
// Loads a Complete list within the call; false when the container has no
// such list or loading failed (the failure is shown).
bool fetchComplete(const void *context, void *container, std::uint32_t list, std::uint32_t scope,
                   bool requireToPostNotification);

} // namespace korlib::dbtree
