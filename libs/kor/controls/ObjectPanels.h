// The property panels of a workspace's objects: one panel per object, made
// on first use and kept while the library lives, with its root pointed at by
// an interface property of the object (where the designers read it).
//
// The property is not part of the document, yet an undo or redo writes back
// what it held when the step was taken, and an object read again from a
// file may come to the address of an earlier one. A panel is therefore
// only handed out again while the object still points at its root;
// otherwise a new panel is made and pointed at. Any thread may ask.
#pragma once

#include "ControlTree.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace korlib::controls {

// The panel of object, made by make when it has none (or a stale one);
// nullptr when make gives none.
std::shared_ptr<ControlTree> objectPanel(KorObject &object, std::int32_t rootProperty,
                                         const std::function<std::shared_ptr<ControlTree>()> &make);

template <class Panel>
std::shared_ptr<Panel> objectPanelOf(KorObject &object, std::int32_t rootProperty,
                                     const std::function<std::shared_ptr<Panel>()> &make)
{
    return std::static_pointer_cast<Panel>(objectPanel(object, rootProperty, [&] { return make(); }));
}

} // namespace korlib::controls
