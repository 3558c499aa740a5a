// The property panel of a chart: its title, whether values are written on
// the chart and whether it draws a legend, whether its value axis draws grid
// lines, its colour palette and the colour of each series, as a tree of
// control descriptions kept in the chart's property-control property.
//
// Each change the user makes is one undoable edit of the workspace, and the
// chart's diagram draws the chart again at once with the new look (from the
// chart's last result; nothing is fetched). Everything the panel shows is a
// property of the chart that the workspace file keeps. A refresh reads the
// chart again, so that the panel shows what an undo, a redo or a palette
// chosen elsewhere brought.
#pragma once

#include "controls/ControlTree.h"
#include "workspace/WorkspaceService.h"

#include <memory>
#include <string>

namespace korlib::charts {

class ChartPanel : public controls::ControlTree {
public:
    ChartPanel(workspace::WorkspaceService &ws, KorObject *chart);

    KorObject *chart() const { return m_chart; }
    // Puts the chart's current values into the descriptions and tells the
    // panel.
    void refresh();
    void changed(KorObject *description) override;
    // The title's "..." asks the window for the text-with-parameters editor
    // and the palette button for the palette picker, both next to the
    // control ("ChartsControlFrameShowEditor", "ChartsControlFrameShowColorPalette"
    // to the chart's observers).
    void clicked(KorObject *description) override;

    // The palette's name in the panel ("Clear", "Sea" ...); empty outside
    // the templates.
    static std::string paletteCaption(std::uint32_t templateEnum);
    // The palette button's text for a template.
    static std::string paletteButtonText(std::uint32_t templateEnum);

private:
    void read();

    std::weak_ptr<workspace::WorkspaceService> m_ws;
    KorObject *const m_chart;
    KorObject *m_title = nullptr;
    KorObject *m_valueLabels = nullptr;
    KorObject *m_legend = nullptr;
    KorObject *m_palette = nullptr;
    KorObject *m_gridLines = nullptr;
    // Per axis (horizontal, vertical): whether its title is drawn, and the title.
    KorObject *m_showAxisTitle[2] = {};
    KorObject *m_axisTitle[2] = {};
    // One swatch per series colour, in series order.
    std::vector<KorObject *> m_seriesColors;
};

// The panel of a chart of the workspace, made on first use; nil for
// anything else.
std::shared_ptr<ChartPanel> propertyPanel(workspace::WorkspaceService &ws, KorObject *chart);
// Reads the chart's values into its panel again (made when it has none).
void refreshPropertyPanel(workspace::WorkspaceService &ws, void *chart);
// After a change of the chart's look: its diagram draws it again and its
// panel shows the change.
void lookChanged(workspace::WorkspaceService &ws, void *chart);

// ---- The chart's look (one undo step when it changes, after which the
// diagram draws the chart again; false for anything that is not a chart of
// ws, or when nothing changed)
bool setChartTitle(workspace::WorkspaceService &ws, void *chart, const std::string &title);
bool setChartValueLabels(workspace::WorkspaceService &ws, void *chart, bool shown);
bool setChartLegend(workspace::WorkspaceService &ws, void *chart, bool shown);
bool setChartGridLines(workspace::WorkspaceService &ws, void *chart, bool shown);
// Whether the title of the horizontal (axis 0) or the vertical (1) axis is
// drawn, and its text.
bool setChartAxisTitleShown(workspace::WorkspaceService &ws, void *chart, int axis, bool shown);
bool setChartAxisTitle(workspace::WorkspaceService &ws, void *chart, int axis, const std::string &title);
// The colour (0xTTRRGGBB, zabi::packSeriesColor) of the index-th series; a
// chart still drawn in its palette's colours takes them as its own first.
// false for an index past the palette.
bool setChartSeriesColor(workspace::WorkspaceService &ws, void *chart, std::size_t index, std::int32_t color);
// The chart's series colours: its own, else its palette's.
std::vector<std::int32_t> chartSeriesColors(const KorObject &chart);
// A colour description's opacity (0 to 1) as a series colour's alpha and
// back; out-of-range opacities count at their nearer end.
int alphaOfOpacity(double opacity);
double opacityOfAlpha(int alpha);

} // namespace korlib::charts
