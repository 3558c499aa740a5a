// The few libmeru entries the charts library uses, taken from the copy of
// libmeru that the program has loaded. Without it the library makes no
// workspace: every diagram it draws lives in a libmeru context.
#pragma once

#include "MeruAbi.h"

namespace tarnimpl::meru {

struct Entries {
    void *(*contextCreate)() = nullptr;
    void (*contextFree)(void *context) = nullptr;
    void (*contextAddDiagram)(void *context, void *diagram) = nullptr;
    void (*contextRemoveDiagram)(void *context, void *diagram) = nullptr;
    void *(*diagramCreate)(const TVFDiagramClass *diagramClass, void *owner) = nullptr;
    void (*diagramFree)(void *diagram) = nullptr;
    // Optional: nil when the loaded libmeru lacks them.
    void (*contextSetActiveDiagram)(void *context, void *control, void *diagram) = nullptr;
    void (*diagramToControlRect)(void *control, const TVFControlRect *rect, TVFControlRect *result) = nullptr;
    void *(*getPropertyAccessor)(void *object) = nullptr;
    ZBool (*propertyAccessorObtainBool)(void *accessor, const char *name, ZBool *value) = nullptr;
    // Prints a diagram through the program's printer control (print dialog,
    // progress and pages).
    ZBool (*contextPrint)(void *context, void *diagram) = nullptr;
    // Fitting a page to a view.
    void (*viewSetZoomRatio)(void *view, double ratio) = nullptr;
    void (*controlGetControlSize)(void *control, TVFControlSize *size) = nullptr;
    // Bringing an object into a view.
    void (*controlScrollToVisible)(void *control, const TVFControlRect *diagramRect) = nullptr;
};

// The entries, or false when libmeru is not loaded or lacks one of them.
// Looked up on every call: the program may unload libmeru and load it again
// at another address.
bool entries(Entries &out);

} // namespace tarnimpl::meru
