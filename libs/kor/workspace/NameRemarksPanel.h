// The property panel of a workspace object described by its name and its
// remarks (a dashboard, a data source): a tree of control descriptions kept
// in the object's property-control property while the workspace is open.
// Every change the user makes is one undoable edit of the workspace; a
// refresh reads the object again, so the panel shows what an undo or redo
// brought back.
#pragma once

#include "WorkspaceService.h"
#include "controls/ControlTree.h"

#include <cstdint>
#include <memory>
#include <string>

namespace korlib::workspace {

class NameRemarksPanel : public controls::ControlTree {
public:
    // nameCaption labels the name's edit; remarksProperty is the object's
    // text property holding its remarks (the name is property 0).
    NameRemarksPanel(WorkspaceService &ws, KorObject *object, const std::string &nameCaption,
                     std::int32_t remarksProperty);

    KorObject *object() const { return m_object; }
    // Puts the object's current values into the descriptions and tells the
    // panel.
    void refresh();
    void changed(KorObject *description) override;

private:
    std::weak_ptr<WorkspaceService> m_ws;
    KorObject *const m_object;
    const std::int32_t m_remarksProperty;
    KorObject *m_name = nullptr;
    KorObject *m_remarks = nullptr;
};

} // namespace korlib::workspace
