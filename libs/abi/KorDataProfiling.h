// What libkor's data profiling hands to the program with its notifications.
//
// "DataProfilingWillStart" (subject: what is profiled, that is the charts
// data source, the table-view form service or the dataset) carries a
// KorDataProfilingWillStart. A window that wants to attach to the profiling
// before it runs calls useCountWaiterBeginUse(waiter) while it handles the
// notification and useCountWaiterEndUse(waiter) once attached; the profiling
// waits for every begun use to end (at most KorDataProfilingAttachWaitMs).
//
// "DataProfilingStarted", "DataProfilingCompleted" and "DataProfilingExited"
// (subject: the profiling object) carry nothing.
//
// "DataProfilingSpotlightRows" (subject: the profiling object) carries a
// KorDataProfilingSpotlightRows after each spotlight command.
#pragma once

#include "ZAbi.h"

#include <cstdint>

extern "C" {

struct KorDataProfilingWillStart {
    void *resultSet; // the dataset that is profiled
    void *waiter;    // a use-count waiter
};

struct KorDataProfilingSpotlightRows {
    // An integer vector of the 0-based rows of the dataset that are in the
    // spotlight, ascending; it belongs to libkor and lives for the call.
    void *rows;
    std::int32_t columnIndex; // the spotlighted column
    ZBool spotlightOn;        // false when nothing is in the spotlight
};

} // extern "C"

inline constexpr int KorDataProfilingAttachWaitMs = 10000;

// Bits of obtainDataProfilingSpotlightMenuMask: which spotlight commands the
// grid's menu offers for a value.
enum KorSpotlightMenuBit : std::int32_t {
    SpotlightMenuThisValue = 1 << 0,
    SpotlightMenuAdd = 1 << 1,
    SpotlightMenuRemove = 1 << 2,
    SpotlightMenuRemoveAll = 1 << 3,
    SpotlightMenuInvert = 1 << 4,
};
