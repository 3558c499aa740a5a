#include "NameRemarksPanel.h"

#include "callbacks/Callbacks.h"
#include "controls/ControlKinds.h"

#include <shared_mutex>

namespace korlib::workspace {

using namespace libkorInterface;
namespace c = controls;

namespace {

constexpr std::int32_t NameProperty = 0;

std::string textOf(const KorObject &object, std::int32_t property)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    return textValue(object, property);
}

} // namespace

NameRemarksPanel::NameRemarksPanel(WorkspaceService &ws, KorObject *object, const std::string &nameCaption,
                                   std::int32_t remarksProperty)
    : ControlTree(ws.context(), ControlKindScrollBox), m_ws(ws.weak_from_this()), m_object(object),
      m_remarksProperty(remarksProperty)
{
    m_name = add(root(), c::prop::Children, ControlKindEdit);
    c::setText(m_name, c::prop::Description, uiText(nameCaption));
    m_remarks = add(root(), c::prop::Children, ControlKindMemo);
    c::setText(m_remarks, c::prop::Description, uiText("Remarks"));
    // The name takes the width the panel has, so a whole name can be read.
    c::set<std::int32_t>(m_name, c::prop::SizeType, ControlSizeTypeMax);
    c::setText(m_name, c::prop::EditText, textOf(*m_object, NameProperty));
    c::setText(m_remarks, c::prop::MemoText, textOf(*m_object, m_remarksProperty));
    // Remarks typed here show as edited until the object's own remarks
    // replace them (an undo, a redo, another window).
    c::set<bool>(m_remarks, c::prop::MarkModifiedOnChange, true);
    setDefaultFocus(m_name);
}

void NameRemarksPanel::refresh()
{
    c::setText(m_name, c::prop::EditText, textOf(*m_object, NameProperty));
    const std::string remarks = textOf(*m_object, m_remarksProperty);
    if (c::getText(m_remarks, c::prop::MemoText) != remarks)
        c::set<bool>(m_remarks, c::prop::IsModified, false);
    c::setText(m_remarks, c::prop::MemoText, remarks);
    post(c::NotifyRefresh, root());
}

void NameRemarksPanel::changed(KorObject *description)
{
    ControlTree::changed(description);
    const std::shared_ptr<WorkspaceService> ws = m_ws.lock();
    if (!ws || (description != m_name && description != m_remarks))
        return;
    if (description == m_name) {
        // An empty name or one another object of the kind has is refused;
        // the panel then shows the name the object keeps.
        const std::string name = c::getText(m_name, c::prop::EditText);
        if (!ws->rename(m_object, name) && name != textOf(*m_object, NameProperty))
            refresh();
        return;
    }
    const std::string remarks = c::getText(m_remarks, c::prop::MemoText);
    ws->edit(m_object, [&](KorObject &target) {
        std::unique_lock locker(ObjectStore::instance().lock());
        if (textValue(target, m_remarksProperty) == remarks)
            return false;
        setTextValue(target, m_remarksProperty, remarks);
        return true;
    });
}

} // namespace korlib::workspace
