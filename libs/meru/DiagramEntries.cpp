// Diagrams: made from their owner's plug-in record, kept in at most one
// context, shown by the views the context points at them.
#include "MeruObjects.h"

#include <algorithm>
#include <cstring>

using namespace meruimpl;

void *vf_diagramCreate(const TVFDiagramClass *diagramClass, void *owner)
{
    // The record states its own size, which must reach through the draw member; the members after
    // it may be missing.
    if (!diagramClass || diagramClass->size < offsetof(TVFDiagramClass, draw) + sizeof(void *) || !onMainThread())
        return nullptr;
    auto *diagram = new Diagram;
    // An owner built against an older, shorter record leaves the rest nil.
    std::memcpy(&diagram->cls, diagramClass, std::min<std::size_t>(diagramClass->size, sizeof(TVFDiagramClass)));
    diagram->cls.size = sizeof(TVFDiagramClass);
    diagram->owner = owner;
    // Registered before attach, so the owner can already use the handle there.
    registerObject(diagram);
    if (diagram->cls.attach)
        diagram->cls.attach(owner, diagram, diagramHost());
    return diagram;
}

void vf_diagramFree(void *diagram)
{
    Diagram *d = liveDiagram(diagram);
    if (!d)
        return;
    if (d->context)
        vf_contextRemoveDiagram(d->context, d);
    // The list is a copy, which leaves the registry unlocked while repaint calls the program.
    // Controls are detached before the delete so that none keeps a dangling diagram.
    for (Control *control : liveControls()) {
        if (control->diagram == d) {
            control->diagram = nullptr;
            control->drag = Control::NoDrag;
            repaint(control);
        }
    }
    // Once unregistered, the handle is refused by lookups made from dispose, and a nested free
    // does nothing. The owner's record is read from d, so the delete comes last.
    unregisterObject(d);
    if (d->cls.dispose)
        d->cls.dispose(d->owner);
    delete d;
}

void *vf_diagramGetContext(void *diagram)
{
    Diagram *d = liveDiagram(diagram);
    return d ? d->context : nullptr;
}

// Replaces all active modes; activating and deactivating change one of them and leave the others.
void vf_diagramSetDiagramMode(void *diagram, std::int32_t mode)
{
    if (Diagram *d = liveDiagram(diagram)) {
        d->modes = {mode};
        repaintDiagram(d);
    }
}

void vf_diagramActivateDiagramMode(void *diagram, std::int32_t mode)
{
    if (Diagram *d = liveDiagram(diagram)) {
        d->modes.insert(mode);
        repaintDiagram(d);
    }
}

void vf_diagramDeactivateDiagramMode(void *diagram, std::int32_t mode)
{
    if (Diagram *d = liveDiagram(diagram)) {
        d->modes.erase(mode);
        repaintDiagram(d);
    }
}

void vf_diagramResetDiagramModes(void *diagram)
{
    if (Diagram *d = liveDiagram(diagram)) {
        d->modes.clear();
        repaintDiagram(d);
    }
}
