/*
 * Builds a chart's property panel as a tree of control descriptions and carries the user's edits
 * back into the chart's stored properties. Values flow out through lookOf, which takes a snapshot
 * of the chart, and read, which writes it into the descriptions. They flow back through changed,
 * which picks a setter by the description's address; each setter runs one workspace edit and has
 * the chart redrawn. Palette choice and the larger title editor are not handled here: clicked
 * posts a request to the chart's observers. The panel holds the service weakly and the chart by
 * plain pointer, so both event handlers look the chart up in the service before they use it.
 */
#include "ChartPanel.h"

#include "ChartDiagrams.h"
#include "ChartModel.h"
#include "ChartOperations.h"
#include "ChartPalettes.h"
#include "KorInterface.h"
#include "callbacks/Callbacks.h"
#include "controls/ControlKinds.h"
#include "controls/ObjectPanels.h"
#include "workspace/WorkspaceKinds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

namespace korlib::charts {

using namespace libkorInterface;
namespace ChartProp = workspace::ChartProp;
namespace c = controls;

namespace {

// A snapshot of what the panel shows, in the panel's own sense: legend and gridLines are true when
// drawn, while the chart stores the opposite flags. Index 0 of the arrays is the X axis, 1 the Y
// axis.
struct Look {
    std::string title;
    bool valueLabels = false;
    bool legend = true;
    bool gridLines = true;
    bool showAxisTitle[2] = {};
    std::string axisTitle[2];
    std::uint32_t colorTemplate = ChartsColorSeriesTemplatePalette1;
    std::vector<std::int32_t> seriesColors;
};

std::uint32_t drawnTemplate(const KorObject &chart)
{
    // The cast to unsigned turns a negative stored value into a huge one, so the range test below
    // sends it to the first template as well.
    const auto colorTemplate = std::uint32_t(workspace::intValue(chart, ChartProp::ColorTemplate));
    // A chart without a template of its own is drawn in the first one.
    if (colorTemplate < ChartsColorSeriesTemplatePalette1 || colorTemplate > ChartsColorSeriesTemplatePalette8)
        return ChartsColorSeriesTemplatePalette1;
    return colorTemplate;
}

// The chart's own colours, else its palette's; the store's lock is held.
std::vector<std::int32_t> seriesColorsOf(const KorObject &chart)
{
    // Only read: the store gives its property sets out for writing alone.
    if (const StoredValue *stored = chart.properties().find(ChartProp::ColorValues))
        if (const auto *list = std::get_if<std::vector<std::int32_t>>(stored); list && !list->empty())
            return *list;
    // Reached when the property is missing, holds another type or is an empty list, so an empty
    // list means that the chart has no colours of its own.
    return templateColors(drawnTemplate(chart));
}

// Any axis other than 0 maps to Y in these two helpers, so callers that take an axis from outside
// must check it first.
std::int32_t showAxisTitleProperty(int axis) { return axis == 0 ? ChartProp::ShowXAxisTitle : ChartProp::ShowYAxisTitle; }
std::int32_t axisTitleProperty(int axis) { return axis == 0 ? ChartProp::XAxisTitle : ChartProp::YAxisTitle; }

// Copies the values under one read lock, so they belong to the same state of the chart, and the
// caller can then fill controls without holding the lock. seriesColorsOf takes no lock itself and
// relies on this one.
Look lookOf(const KorObject &chart)
{
    auto locker = reading();
    Look look;
    look.title = workspace::textValue(chart, ChartProp::Title);
    look.valueLabels = workspace::boolValue(chart, ChartProp::ValueLabels);
    look.legend = !workspace::boolValue(chart, ChartProp::HideLegend);
    look.gridLines = !workspace::boolValue(chart, ChartProp::HideGridLines);
    for (int axis = 0; axis < 2; ++axis) {
        look.showAxisTitle[axis] = workspace::boolValue(chart, showAxisTitleProperty(axis));
        look.axisTitle[axis] = workspace::textValue(chart, axisTitleProperty(axis));
    }
    look.colorTemplate = drawnTemplate(chart);
    look.seriesColors = seriesColorsOf(chart);
    return look;
}

KorObject *section(c::ControlTree &tree, const char *caption)
{
    KorObject *made = tree.add(tree.root(), c::prop::Children, ControlKindSection);
    c::setText(made, c::prop::Description, uiText(caption));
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
    // Looks the handle up in ws first, so a nil or foreign one ends here with false. The callbacks
    // passed in take the write lock themselves and release it on return, before the redraw starts.
    KorObject *object = chartOf(ws, chart);
    if (!object || !ws.edit(object, change))
        return false;
    redrawChart(ws, chart);
    return true;
}

// Compares before it writes: returning false from the callback tells the edit that nothing
// changed, so setting a flag to the value it already has leads to no redraw. The comparison and
// the write share one write lock, so the value cannot change between them.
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

// The same compare-then-write as editFlag, for text. It matters while typing, when a control may
// report the text that is already stored.
bool editText(WorkspaceService &ws, void *chart, std::int32_t property, const std::string &value)
{
    return editLook(ws, chart, [&](KorObject &target) {
        auto locker = writing();
        if (workspace::textValue(target, property) == value)
            return false;
        workspace::setTextValue(target, property, value);
        return true;
    });
}

} // namespace

// Creates the descriptions first and reads the chart last, because read writes through all the
// member pointers set here. The weak pointer to ws is empty unless a shared_ptr owns the service;
// changed and clicked would then do nothing.
ChartPanel::ChartPanel(WorkspaceService &ws, KorObject *chart)
    : ControlTree(ws.context(), ControlKindScrollBox), m_ws(ws.weak_from_this()), m_chart(chart)
{
    m_title = add(root(), c::prop::Children, ControlKindEdit);
    c::setText(m_title, c::prop::Description, uiText("Title"));
    // The title takes the width the panel has, so a long one can be read.
    c::set<std::int32_t>(m_title, c::prop::SizeType, ControlSizeTypeMax);
    // "..." opens the larger editor that offers the workspace's parameters.
    c::set<std::int32_t>(m_title, 16, ControlEditToolPositionRight);
    c::set<std::int32_t>(m_title, 17, ControlEditToolCustom);
    c::setText(m_title, 22, uiText("Edit with parameters"));
    // Once per user the panel points at it: parameters can be used here.
    c::setText(m_title, c::prop::TourHintID, "parameter_property_pane");

    KorObject *labels = section(*this, "Labels and Legend");
    m_valueLabels = add(labels, c::prop::Children, ControlKindCheckBox);
    c::setText(m_valueLabels, c::prop::Description, uiText("Show Data Labels"));
    m_legend = add(labels, c::prop::Children, ControlKindCheckBox);
    c::setText(m_legend, c::prop::Description, uiText("Show Legend"));

    KorObject *axes = section(*this, "Axes");
    m_gridLines = add(axes, c::prop::Children, ControlKindCheckBox);
    c::setText(m_gridLines, c::prop::Description, uiText("Show Grid Lines"));
    const char *const axisNames[2][2] = {{"Show X Axis Title", "X Axis Title"}, {"Show Y Axis Title", "Y Axis Title"}};
    for (int axis = 0; axis < 2; ++axis) {
        m_showAxisTitle[axis] = add(axes, c::prop::Children, ControlKindCheckBox);
        c::setText(m_showAxisTitle[axis], c::prop::Description, uiText(axisNames[axis][0]));
        m_axisTitle[axis] = add(axes, c::prop::Children, ControlKindEdit);
        c::setText(m_axisTitle[axis], c::prop::Description, uiText(axisNames[axis][1]));
        c::set<std::int32_t>(m_axisTitle[axis], c::prop::SizeType, ControlSizeTypeMax);
    }

    KorObject *colors = section(*this, "Colors");
    // The palettes are chosen from pictures in the window's picker.
    m_palette = add(colors, c::prop::Children, ControlKindButton);
    // Every palette has as many colours; the chart keeps one per series.
    const std::size_t seriesCount = lookOf(*chart).seriesColors.size();
    // The number of swatches is fixed here for the panel's life. A swatch's position in
    // m_seriesColors is the series index that changed passes to the setter, so the order of
    // insertion matters.
    for (std::size_t i = 0; i < seriesCount; ++i) {
        KorObject *swatch = add(colors, c::prop::Children, ControlKindColorPicker);
        c::setText(swatch, c::prop::Description, uiText("Series %d", {std::to_string(i + 1)}));
        // The picker offers the workspace's palettes, which the window
        // hosting the panel hands it.
        c::set<bool>(swatch, 20, true);
        // A series may be drawn translucent.
        c::set<bool>(swatch, 15, true);
        m_seriesColors.push_back(swatch);
    }

    read();
    setDefaultFocus(m_title);
}

std::string ChartPanel::paletteButtonText(std::uint32_t templateEnum)
{
    return uiText("Color Palette: %s", {paletteCaption(templateEnum)});
}

// The range test must come before the table lookup: a value below the first template would wrap
// around in the unsigned subtraction and index far outside the table.
std::string ChartPanel::paletteCaption(std::uint32_t templateEnum)
{
    if (templateEnum < ChartsColorSeriesTemplatePalette1 || templateEnum > ChartsColorSeriesTemplatePalette8)
        return {};
    return uiText(zabi::ChartPalettes[templateEnum - ChartsColorSeriesTemplatePalette1].name);
}

// Fills the descriptions without telling anyone, which suits the constructor; refresh adds the
// notification for a panel that is already shown.
void ChartPanel::read()
{
    const Look look = lookOf(*m_chart);
    c::setText(m_title, c::prop::EditText, look.title);
    c::set<bool>(m_valueLabels, c::prop::Checked, look.valueLabels);
    c::set<bool>(m_legend, c::prop::Checked, look.legend);
    c::set<bool>(m_gridLines, c::prop::Checked, look.gridLines);
    for (int axis = 0; axis < 2; ++axis) {
        c::set<bool>(m_showAxisTitle[axis], c::prop::Checked, look.showAxisTitle[axis]);
        c::setText(m_axisTitle[axis], c::prop::EditText, look.axisTitle[axis]);
        // The text is of use only while the title is drawn.
        c::set<bool>(m_axisTitle[axis], c::prop::Enabled, look.showAxisTitle[axis]);
    }
    c::setText(m_palette, c::prop::Description, paletteButtonText(look.colorTemplate));
    for (std::size_t i = 0; i < m_seriesColors.size(); ++i) {
        // The chart's list may have become shorter than the row of swatches since the panel was
        // built; the swatches left over get the value 0 instead of a read past the end.
        const std::int32_t color = i < look.seriesColors.size() ? look.seriesColors[i] : 0;
        const std::uint32_t rgb = zabi::seriesColorRgb(color);
        c::set<std::int32_t>(m_seriesColors[i], c::prop::ColorR, std::int32_t(rgb >> 16) & 0xFF);
        c::set<std::int32_t>(m_seriesColors[i], c::prop::ColorG, std::int32_t(rgb >> 8) & 0xFF);
        c::set<std::int32_t>(m_seriesColors[i], c::prop::ColorB, std::int32_t(rgb) & 0xFF);
        c::set<double>(m_seriesColors[i], c::prop::ColorA, opacityOfAlpha(zabi::seriesColorAlpha(color)));
    }
}

void ChartPanel::refresh()
{
    read();
    post(c::NotifyRefresh, root());
}

// Runs after the user changed a control, whose description already holds the new value. The base
// class handles the change first, then the matching setter stores it. A description that matches
// no branch changes nothing in the chart.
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
    } else if (description == m_gridLines) {
        setChartGridLines(*ws, m_chart, c::get<bool>(m_gridLines, c::prop::Checked));
    } else if (description == m_showAxisTitle[0] || description == m_showAxisTitle[1]) {
        const int axis = description == m_showAxisTitle[0] ? 0 : 1;
        const bool shown = c::get<bool>(description, c::prop::Checked);
        setChartAxisTitleShown(*ws, m_chart, axis, shown);
        // The setter redraws the chart but does not read the panel again, so the text box that
        // depends on this check box is enabled or disabled by hand and refreshed alone.
        c::set<bool>(m_axisTitle[axis], c::prop::Enabled, shown);
        post(c::NotifyRefresh, m_axisTitle[axis]);
    } else if (description == m_axisTitle[0] || description == m_axisTitle[1]) {
        const int axis = description == m_axisTitle[0] ? 0 : 1;
        setChartAxisTitle(*ws, m_chart, axis, c::getText(description, c::prop::EditText));
    } else if (const auto swatch = std::find(m_seriesColors.begin(), m_seriesColors.end(), description);
               swatch != m_seriesColors.end()) {
        // Clamping keeps each channel inside its eight bits. Without it a green value of 300,
        // shifted left by 8, would set bit 16 and so alter red.
        const auto channel = [&](std::int32_t property) {
            return std::clamp(c::get<std::int32_t>(description, property), 0, 255);
        };
        const auto rgb = std::uint32_t(channel(c::prop::ColorR) << 16 | channel(c::prop::ColorG) << 8 |
                                       channel(c::prop::ColorB));
        setChartSeriesColor(*ws, m_chart, std::size_t(swatch - m_seriesColors.begin()),
                            zabi::packSeriesColor(rgb, alphaOfOpacity(c::get<double>(description, c::prop::ColorA))));
    }
}

void ChartPanel::clicked(KorObject *description)
{
    const std::shared_ptr<WorkspaceService> ws = m_ws.lock();
    if (!ws || !chartOf(*ws, m_chart) || (description != m_title && description != m_palette))
        return;
    // The control's handle first; the editor also reads one byte at 8:
    // whether the text may span lines (a title may not).
    auto record = std::make_shared<std::array<unsigned char, 16>>();
    // The address of the description itself is copied into the first bytes of the record, not the
    // description's contents. With 8-byte pointers it fills bytes 0 to 7, and the flag follows
    // directly at byte 8.
    void *control = description;
    std::memcpy(record->data(), &control, sizeof control);
    (*record)[8] = 0;
    ws->postToObjectObservers(description == m_title ? "ChartsControlFrameShowEditor"
                                                     : "ChartsControlFrameShowColorPalette",
                              m_chart, record);
}

// Checks the type before asking for the panel, since the panel is kept in a property of the chart.
// The factory runs when the chart has no panel yet; later calls get the same one, so its control
// pointers stay valid across refreshes.
std::shared_ptr<ChartPanel> propertyPanel(WorkspaceService &ws, KorObject *chart)
{
    if (!chart || chart->type() != ChartsChart)
        return nullptr;
    return c::objectPanelOf<ChartPanel>(*chart, ChartProp::PropertyControl,
                                        [&] { return std::make_shared<ChartPanel>(ws, chart); });
}

void refreshPropertyPanel(WorkspaceService &ws, void *chart)
{
    // A handle that is not a chart of ws becomes nil in chartOf, and propertyPanel answers nil for
    // that, so nothing happens.
    if (const std::shared_ptr<ChartPanel> panel = propertyPanel(ws, chartOf(ws, chart)))
        panel->refresh();
}

// For changes that the panel's controls do not show yet. Edits typed into the panel go through
// editLook instead, which redraws without reading the panel again.
void lookChanged(WorkspaceService &ws, void *chart)
{
    redrawChart(ws, chart);
    refreshPropertyPanel(ws, chart);
}

bool setChartTitle(WorkspaceService &ws, void *chart, const std::string &title)
{
    return editText(ws, chart, ChartProp::Title, title);
}

bool setChartValueLabels(WorkspaceService &ws, void *chart, bool shown)
{
    return editFlag(ws, chart, ChartProp::ValueLabels, shown);
}

bool setChartLegend(WorkspaceService &ws, void *chart, bool shown)
{
    // The property says hidden, so the flag is inverted here, as lookOf does when reading; the two
    // must stay in step. The same holds for the grid lines.
    return editFlag(ws, chart, ChartProp::HideLegend, !shown);
}

bool setChartGridLines(WorkspaceService &ws, void *chart, bool shown)
{
    return editFlag(ws, chart, ChartProp::HideGridLines, !shown);
}

bool setChartAxisTitleShown(WorkspaceService &ws, void *chart, int axis, bool shown)
{
    // Without this test an axis of 2 would silently edit the Y axis, because the property helpers
    // treat anything but 0 as Y.
    if (axis != 0 && axis != 1)
        return false;
    return editFlag(ws, chart, showAxisTitleProperty(axis), shown);
}

bool setChartAxisTitle(WorkspaceService &ws, void *chart, int axis, const std::string &title)
{
    if (axis != 0 && axis != 1)
        return false;
    return editText(ws, chart, axisTitleProperty(axis), title);
}

int alphaOfOpacity(double opacity)
{
    // A NaN would pass through both clamps unchanged, and converting it to int is undefined, so it
    // counts as fully opaque.
    if (!std::isfinite(opacity))
        return 255;
    // Rounded up, so that the opacity read back is never below the one
    // written: 50 % stays 50 % and 2 % does not become 1 %.
    return int(std::clamp(std::ceil(std::clamp(opacity, 0.0, 1.0) * 255.0), 0.0, 255.0));
}

// Divides by 255, so the result need not equal the opacity first entered: 0.5 is stored as 128 and
// reads back as about 0.502.
double opacityOfAlpha(int alpha) { return std::clamp(alpha, 0, 255) / 255.0; }

std::vector<std::int32_t> chartSeriesColors(const KorObject &chart)
{
    auto locker = reading();
    return seriesColorsOf(chart);
}

// Unlike the other setters this one also refreshes the panel, since the colour can be set from
// outside it. The write lock lives inside the edit's callback and is gone before lookChanged,
// whose refresh takes the read lock.
bool setChartSeriesColor(WorkspaceService &ws, void *chart, std::size_t index, std::int32_t color)
{
    KorObject *object = chartOf(ws, chart);
    if (!object)
        return false;
    const bool changed = ws.edit(object, [&](KorObject &target) {
        auto locker = writing();
        StoredValue *stored = target.properties().change(ChartProp::ColorValues);
        auto *list = stored ? std::get_if<std::vector<std::int32_t>>(stored) : nullptr;
        if (!list)
            return false;
        // Works on a copy of the colours now drawn, so changing one series of a chart still using
        // its palette stores the whole palette with that one entry replaced. From then on
        // seriesColorsOf answers with this list, and the template has no effect on it until the
        // list is emptied. A bad index or an equal colour returns before the stored list is
        // touched.
        std::vector<std::int32_t> colors = seriesColorsOf(target);
        if (index >= colors.size() || colors[index] == color)
            return false;
        colors[index] = color;
        *list = std::move(colors);
        return true;
    });
    // Drawn again at once; the panel and the chart view's menu show it.
    if (changed)
        lookChanged(ws, chart);
    return changed;
}

} // namespace korlib::charts
