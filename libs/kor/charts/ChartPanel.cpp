#include "ChartPanel.h"

#include "ChartDiagrams.h"
#include "ChartModel.h"
#include "ChartOperations.h"
#include "ChartPalettes.h"
#include "KorInterface.h"
#include "controls/ControlKinds.h"
#include "controls/ObjectPanels.h"
#include "workspace/WorkspaceKinds.h"

#include <functional>

namespace korlib::charts {

using namespace libkorInterface;
namespace ChartProp = workspace::ChartProp;
namespace c = controls;

namespace {

struct Look {
    std::string title;
    bool valueLabels = false;
    bool legend = true;
    std::uint32_t colorTemplate = ChartsColorSeriesTemplatePalette1;
};

Look lookOf(const KorObject &chart)
{
    auto locker = reading();
    Look look;
    look.title = workspace::textValue(chart, ChartProp::Title);
    look.valueLabels = workspace::boolValue(chart, ChartProp::ValueLabels);
    look.legend = !workspace::boolValue(chart, ChartProp::HideLegend);
    look.colorTemplate = std::uint32_t(workspace::intValue(chart, ChartProp::ColorTemplate));
    // A chart without a template of its own is drawn in the first one.
    if (look.colorTemplate < ChartsColorSeriesTemplatePalette1 || look.colorTemplate > ChartsColorSeriesTemplatePalette8)
        look.colorTemplate = ChartsColorSeriesTemplatePalette1;
    return look;
}

KorObject *section(c::ControlTree &tree, const char *caption)
{
    KorObject *made = tree.add(tree.root(), c::prop::Children, ControlKindSection);
    c::setText(made, c::prop::Description, caption);
    c::set<bool>(made, 12, true); // expandable
    c::set<bool>(made, 13, true); // expanded
    // As wide as the panel, so that what it holds may be too.
    c::set<std::int32_t>(made, c::prop::SizeType, ControlSizeTypeMax);
    return made;
}

// One undoable edit of a property of the chart; redrawn when it changed.
// The panel is not read again: the edit came from it (or agrees with it),
// and reading it again would disturb a text the user is still typing.
bool editLook(WorkspaceService &ws, void *chart, const std::function<bool(KorObject &)> &change)
{
    KorObject *object = chartOf(ws, chart);
    if (!object || !ws.edit(object, change))
        return false;
    redrawChart(ws, chart);
    return true;
}

bool editFlag(WorkspaceService &ws, void *chart, std::int32_t property, bool value)
{
    return editLook(ws, chart, [&](KorObject &target) {
        auto locker = writing();
        if (workspace::boolValue(target, property) == value)
            return false;
        workspace::setBoolValue(target, property, value);
        return true;
    });
}

} // namespace

ChartPanel::ChartPanel(WorkspaceService &ws, KorObject *chart)
    : ControlTree(ws.context(), ControlKindScrollBox), m_ws(ws.weak_from_this()), m_chart(chart)
{
    m_title = add(root(), c::prop::Children, ControlKindEdit);
    c::setText(m_title, c::prop::Description, "Title");
    // The title takes the width the panel has, so a long one can be read.
    c::set<std::int32_t>(m_title, c::prop::SizeType, ControlSizeTypeMax);

    KorObject *labels = section(*this, "Labels and Legend");
    m_valueLabels = add(labels, c::prop::Children, ControlKindCheckBox);
    c::setText(m_valueLabels, c::prop::Description, "Show Data Labels");
    m_legend = add(labels, c::prop::Children, ControlKindCheckBox);
    c::setText(m_legend, c::prop::Description, "Show Legend");

    m_palette = add(section(*this, "Colors"), c::prop::Children, ControlKindComboBox);
    c::setText(m_palette, c::prop::Description, "Color Palette");
    c::set<std::int32_t>(m_palette, c::prop::SizeType, ControlSizeTypeMax);
    c::set<std::int32_t>(m_palette, 15, ControlComboBoxValueTypeString);
    std::vector<c::FetchItem> palettes;
    for (std::uint32_t i = 0; i < ColorTemplateCount; ++i) {
        const std::uint32_t templateEnum = ChartsColorSeriesTemplatePalette1 + i;
        palettes.push_back({paletteCaption(templateEnum), reinterpret_cast<void *>(std::uintptr_t(templateEnum))});
    }
    setFetchItems(m_palette, std::move(palettes));

    read();
    setDefaultFocus(m_title);
}

std::string ChartPanel::paletteCaption(std::uint32_t templateEnum)
{
    if (templateEnum < ChartsColorSeriesTemplatePalette1 || templateEnum > ChartsColorSeriesTemplatePalette8)
        return {};
    return zabi::ChartPalettes[templateEnum - ChartsColorSeriesTemplatePalette1].name;
}

void ChartPanel::read()
{
    const Look look = lookOf(*m_chart);
    c::setText(m_title, c::prop::EditText, look.title);
    c::set<bool>(m_valueLabels, c::prop::Checked, look.valueLabels);
    c::set<bool>(m_legend, c::prop::Checked, look.legend);
    c::setText(m_palette, c::prop::ComboStringValue, paletteCaption(look.colorTemplate));
}

void ChartPanel::refresh()
{
    read();
    post(c::NotifyRefresh, root());
}

void ChartPanel::changed(KorObject *description)
{
    ControlTree::changed(description);
    const std::shared_ptr<WorkspaceService> ws = m_ws.lock();
    // A chart deleted meanwhile is read no more.
    if (!ws || !chartOf(*ws, m_chart))
        return;
    if (description == m_title) {
        const std::string title = c::getText(m_title, c::prop::EditText);
        setChartTitle(*ws, m_chart, title);
    } else if (description == m_valueLabels) {
        setChartValueLabels(*ws, m_chart, c::get<bool>(m_valueLabels, c::prop::Checked));
    } else if (description == m_legend) {
        setChartLegend(*ws, m_chart, c::get<bool>(m_legend, c::prop::Checked));
    } else if (description == m_palette) {
        const std::string chosen = c::getText(m_palette, c::prop::ComboStringValue);
        for (std::uint32_t i = 0; i < ColorTemplateCount; ++i) {
            const std::uint32_t templateEnum = ChartsColorSeriesTemplatePalette1 + i;
            if (chosen == paletteCaption(templateEnum) && templateEnum != lookOf(*m_chart).colorTemplate)
                ops::applyColorTemplate(*ws, m_chart, templateEnum);
        }
    }
}

std::shared_ptr<ChartPanel> propertyPanel(WorkspaceService &ws, KorObject *chart)
{
    if (!chart || chart->type() != ChartsChart)
        return nullptr;
    return c::objectPanelOf<ChartPanel>(*chart, ChartProp::PropertyControl,
                                        [&] { return std::make_shared<ChartPanel>(ws, chart); });
}

void refreshPropertyPanel(WorkspaceService &ws, void *chart)
{
    if (const std::shared_ptr<ChartPanel> panel = propertyPanel(ws, chartOf(ws, chart)))
        panel->refresh();
}

void lookChanged(WorkspaceService &ws, void *chart)
{
    redrawChart(ws, chart);
    refreshPropertyPanel(ws, chart);
}

bool setChartTitle(WorkspaceService &ws, void *chart, const std::string &title)
{
    return editLook(ws, chart, [&](KorObject &target) {
        auto locker = writing();
        if (workspace::textValue(target, ChartProp::Title) == title)
            return false;
        workspace::setTextValue(target, ChartProp::Title, title);
        return true;
    });
}

bool setChartValueLabels(WorkspaceService &ws, void *chart, bool shown)
{
    return editFlag(ws, chart, ChartProp::ValueLabels, shown);
}

bool setChartLegend(WorkspaceService &ws, void *chart, bool shown)
{
    return editFlag(ws, chart, ChartProp::HideLegend, !shown);
}

} // namespace korlib::charts
