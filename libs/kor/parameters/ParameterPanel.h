// The panel of the parameter dialog: the working copy of one parameter as a
// tree of control descriptions. Every change the user makes goes straight
// into the working copy (which is not part of the workspace, so nothing is
// recorded until the copy is confirmed).
//
// The full panel edits the name, the data type, the current value, the
// levels the parameter is supported on and the remarks; the presentation
// panel edits the current value alone.
#pragma once

#include "controls/ControlTree.h"

#include <cstdint>
#include <map>
#include <memory>

namespace korlib::workspace::parameters {

class ParameterPanel : public controls::ControlTree {
public:
    ParameterPanel(const void *context, std::shared_ptr<KorObject> copy, bool forPresentation);

    void changed(KorObject *description) override;

private:
    enum class Field { Name, DataType, CurrentValue, SupportLevel, Remarks };
    struct Binding {
        Field field;
        std::int32_t level = 0; // SupportLevel: the bit
    };
    KorObject *addEdit(KorObject *parent, const std::string &caption, const std::string &text, Field field);

    std::shared_ptr<KorObject> m_copy;
    std::map<const KorObject *, Binding> m_bindings;
};

} // namespace korlib::workspace::parameters
