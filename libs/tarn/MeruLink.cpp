/*
 * Resolves the libmeru entries by name from the copy already in the process. The addresses go into
 * a local table first, and the caller's table is written only when the six required ones were all
 * found. Nothing is kept between calls.
 */
#include "MeruLink.h"

#include <dlfcn.h>

namespace tarnimpl::meru {

namespace {

// Stores the looked-up address even when it is null, so the slot of a missing entry reads as null.
template <class F> bool take(void *module, const char *name, F &slot)
{
    slot = reinterpret_cast<F>(dlsym(module, name));
    return slot != nullptr;
}

} // namespace

bool entries(Entries &out)
{
    // RTLD_NOLOAD: only the copy already in the process, never a second one.
    void *module = dlopen("libmeru.so", RTLD_NOW | RTLD_NOLOAD);
    if (!module)
        return false;
    Entries found;
    // The chain stops at the first missing name; found is then dropped and out stays as the caller
    // had it.
    const bool complete = take(module, "vf_contextCreate", found.contextCreate) &&
                          take(module, "vf_contextFree", found.contextFree) &&
                          take(module, "vf_contextAddDiagram", found.contextAddDiagram) &&
                          take(module, "vf_contextRemoveDiagram", found.contextRemoveDiagram) &&
                          take(module, "vf_diagramCreate", found.diagramCreate) &&
                          take(module, "vf_diagramFree", found.diagramFree);
    // The results are ignored from here on, since these entries do not decide success. A caller
    // must test each pointer before using it, as PageDiagram::editRect does with
    // diagramToControlRect.
    take(module, "vf_contextSetActiveDiagram", found.contextSetActiveDiagram);
    take(module, "vf_controlDiagramSpaceToControlSpaceRect", found.diagramToControlRect);
    take(module, "vf_getPropertyAccessor", found.getPropertyAccessor);
    take(module, "vf_propertyAccessorObtainBool", found.propertyAccessorObtainBool);
    take(module, "vf_contextPrint", found.contextPrint);
    take(module, "vf_viewSetZoomRatio", found.viewSetZoomRatio);
    take(module, "vf_controlGetControlSize", found.controlGetControlSize);
    take(module, "vf_controlScrollToVisible", found.controlScrollToVisible);
    // The reference dlopen added goes; the program's load keeps the module.
    dlclose(module);
    if (complete)
        out = found;
    return complete;
}

} // namespace tarnimpl::meru
