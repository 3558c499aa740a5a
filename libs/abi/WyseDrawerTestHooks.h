// FOR TESTS ONLY: fires any of the diagram drawer's callbacks with chosen
// arguments, so that a test can drive the pane exactly as the drawer does.
//
// The hooks are not part of the entry table, so the program never binds
// them. libwyse exports one extra C function, WYSE_DRAWER_TEST_HOOKS_SYMBOL,
// that hands over a table of routines; a test program finds it with
// dlsym(LibwyseHandle(), WYSE_DRAWER_TEST_HOOKS_SYMBOL) after loading
// libwyse. The program itself must never look the symbol up.
#pragma once

#include "WyseAbi.h"

extern "C" {

// The arguments of one callback, after the UI handle, taken in order from
// each array: pointers (components, vectors, out pointers), texts (field
// names), numbers (operators, directions, coordinates) and the one flag.
// A callback with a result (the subquery SQL) leaves it in result.
struct WyseDrawerCallArguments {
    void *pointers[4];
    const char *texts[2];
    std::int32_t numbers[4];
    ZBool flag;
    void *result;
};

struct WyseDrawerTestHooks {
    // False when the drawer is not alive, the index is out of range or the
    // drawer has no such callback.
    ZBool (*fire)(void *drawer, std::int32_t index, WyseDrawerCallArguments *arguments);
    // The drawer's field-parent map (callback QBDrawerFindJoinFieldParents),
    // over the sources of a component vector.
    void *(*createFieldParentMap)(void *sources);
    std::int32_t (*fieldParentCount)(void *map);
    // The parent of a field component, or nil when the map has none.
    void *(*fieldParentOf)(void *map, void *field);
    void (*freeFieldParentMap)(void *map);
};

using WyseDrawerTestHooksFunction = const WyseDrawerTestHooks *(*)();

} // extern "C"

#define WYSE_DRAWER_TEST_HOOKS_SYMBOL "zelmora_wyse_drawer_test_hooks_for_tests_only"
