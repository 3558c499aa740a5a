// Types shared by the program, libkor and libzdataprofiling.
#pragma once

#include "ZAbi.h"

#include <cstddef>
#include <cstdint>

extern "C" {

// The context callback: (user data, message, wParam, lParam).
using TZDPCallback = void (*)(void *userData, std::int32_t message, std::uint64_t wParam, std::int64_t lParam);

// Messages of the context callback.
enum : std::int32_t {
    // wParam: the default's kind (ZDPDefault*); lParam: the record to fill,
    // a TVFColor for the colour kinds, a ZDPFont for the font kinds.
    zdpMessageObtainDefaults = 0,
};

enum : std::int32_t {
    ZDPDefaultTextColor = 0,
    ZDPDefaultTextFont = 1,
    ZDPDefaultTitleColor = 2,
    ZDPDefaultTitleFont = 3,
};

// A font the program hands for the defaults: the name is valid only during
// the callback.
struct ZDPFont {
    const char *name;
    std::int32_t size; // points
    ZBool bold;
    ZBool italic;
};
static_assert(offsetof(ZDPFont, size) == 8);
static_assert(offsetof(ZDPFont, bold) == 12);
static_assert(offsetof(ZDPFont, italic) == 13);

// The colours of zdp_setCustomColor and zdp_obtainColor.
enum : std::int32_t {
    ZDPColorValid = 0,
    ZDPColorBar = 1,
    ZDPColorEmpty = 2,
    ZDPColorNull = 3,
};

// What a menu item does when run.
enum : std::int32_t {
    ZDPActionNone = 0,         // a submenu's parent
    ZDPActionShowPercent = 1,  // figures as percentages or as counts
    ZDPActionShowColumn = 2,   // the host shows the column the item's identifier names and goes to it
    ZDPActionTopTen = 3,       // the distribution shows 10 values
    ZDPActionCopyFigures = 4,  // the column's figures to the clipboard
    ZDPActionCompact = 5,      // the column diagrams drawn compact or in full
    ZDPActionTopFive = 6,      // ... or 5
};

// What a user's action on a diagram tells the one who made its context
// (zdp_korSetNotify), on the thread of the action (the main thread):
// event, the diagram it happened on, a text (UTF-8, valid during the call)
// and a value.
using TZDPNotify = void (*)(void *userData, std::int32_t event, void *diagram, const char *text,
                            std::int32_t value);

enum : std::int32_t {
    // The pointer moved onto a part of a diagram that explains itself, or
    // off it: text is the hint, empty to hide it.
    ZDPNotifyHint = 0,
    // The user copied from a diagram: text is what goes to the clipboard.
    ZDPNotifyPasteboard = 1,
    // The column diagrams changed their layout: value 1 compact, 0 full.
    ZDPNotifyLayout = 2,
};

// A column's figures. Empty values are texts of spaces only; distinct and
// unique count the values that are neither NULL nor empty.
struct ZDPColumnFigures {
    std::int64_t rows;
    std::int64_t valid;
    std::int64_t empty;
    std::int64_t nulls;
    std::int64_t distinct;
    std::int64_t unique;
    std::int32_t topCount; // entries of topValues/topCounts in use, at most 10
    std::int32_t reserved;
    const char *topValues[10]; // most frequent first, ties by value; valid while the diagram lives
    std::int64_t topCounts[10];
};

} // extern "C"
