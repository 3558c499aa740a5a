/*
 * Builds a small control tree for the run options of a pipeline and keeps it in step with the form
 * in both directions. An edit arrives in changed, which reads the form's options, replaces the one
 * edited and sets them again; refresh goes the other way and posts a notification only if show
 * altered something. The form is held weakly, so once it is gone edits and refreshes do nothing.
 */
#include "PipelineOptionsPanel.h"

#include "AggregationPipelineForm.h"
#include "KorInterface.h"
#include "controls/ControlKinds.h"

#include <charconv>

namespace korlib::pipeline {

using namespace libkorInterface;
namespace c = controls;

namespace {

// The whole text as a count of milliseconds; nullopt for anything else.
std::optional<std::int32_t> millisecondsOf(const std::string &text)
{
    // An emptied field means 0, the value that show displays as an empty field.
    if (text.empty())
        return 0;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "1500" gives 1500; "1500ms" stops before the end, "3000000000" overflows and "-5" is
    // negative, so these give nullopt.
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

} // namespace

PipelineOptionsPanel::PipelineOptionsPanel(const void *context, std::weak_ptr<AggregationPipelineForm> pipeline,
                                           const RunOptions &shown)
    : ControlTree(context, ControlKindScrollBox), m_pipeline(std::move(pipeline))
{
    KorObject *section = add(root(), c::prop::Children, ControlKindSection);
    c::setText(section, c::prop::Description, "Run Options");
    c::set<bool>(section, 12, true); // expandable
    c::set<bool>(section, 13, true); // expanded
    m_allowDiskUse = add(section, c::prop::Children, ControlKindCheckBox);
    c::setText(m_allowDiskUse, c::prop::Description, "Allow Disk Use");
    m_maxTime = add(section, c::prop::Children, ControlKindEdit);
    c::setText(m_maxTime, c::prop::Description, "Max Time (ms)");
    setDefaultFocus(m_allowDiskUse);
    // Comes last because it writes into the two controls made above.
    show(shown);
}

bool PipelineOptionsPanel::show(const RunOptions &options)
{
    // A limit of 0 or less is shown as empty text, not as "0".
    const std::string maxTime = options.maxTimeMS > 0 ? std::to_string(options.maxTimeMS) : "";
    if (c::get<bool>(m_allowDiskUse, c::prop::Checked) == options.allowDiskUse &&
        c::getText(m_maxTime, c::prop::EditText) == maxTime)
        return false;
    c::set<bool>(m_allowDiskUse, c::prop::Checked, options.allowDiskUse);
    c::setText(m_maxTime, c::prop::EditText, maxTime);
    return true;
}

void PipelineOptionsPanel::refresh()
{
    if (const std::shared_ptr<AggregationPipelineForm> form = m_pipeline.lock())
        if (show(form->options()))
            post(c::NotifyRefresh, root());
}

void PipelineOptionsPanel::changed(KorObject *description)
{
    ControlTree::changed(description);
    const std::shared_ptr<AggregationPipelineForm> form = m_pipeline.lock();
    if (!form || (description != m_allowDiskUse && description != m_maxTime))
        return;
    // Starting from the form's current options keeps the one that was not edited.
    RunOptions options = form->options();
    if (description == m_allowDiskUse) {
        options.allowDiskUse = c::get<bool>(m_allowDiskUse, c::prop::Checked);
    } else if (const std::optional<std::int32_t> ms = millisecondsOf(c::getText(m_maxTime, c::prop::EditText))) {
        options.maxTimeMS = *ms;
    } else {
        // Not a count of milliseconds: the limit the pipeline keeps shows again.
        refresh();
        return;
    }
    form->setOptions(options);
}

} // namespace korlib::pipeline
