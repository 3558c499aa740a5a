// What the drawing of every chart type shares: the painter with its fonts
// and theme colours, the frame of title, legend and body, the no-data
// state and label placement; and the drawing routine of each chart family.
// Internal to the renderer.
#pragma once

#include "ChartData.h"
#include "ChartPalette.h"
#include "ChartTable.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <limits>

namespace tarn::painting {

constexpr double kPad = 12;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Fonts, colours and the painter of one drawing.
struct Ctx {
    QPainter &p;
    const ChartStyle &style;
    ThemeColors tc;
    QFont font;
    QFont small;
    QFont bold;
    QFont title;
    QFontMetricsF fm;
    QFontMetricsF fmSmall;
    QFontMetricsF fmBold;

    Ctx(QPainter &painter, const ChartStyle &s)
        : p(painter), style(s), tc(themeColors(s.theme)), font(makeFont(12, false)), small(makeFont(11, false)),
          bold(makeFont(12, true)), title(makeFont(15, true)), fm(font), fmSmall(small), fmBold(bold)
    {
    }

    static QFont makeFont(int pixels, bool isBold)
    {
        QFont f;
        f.setPixelSize(pixels);
        f.setBold(isBold);
        f.setStyleStrategy(QFont::PreferAntialias);
        return f;
    }

    QColor colour(int index) const
    {
        if (index >= 0 && index < style.seriesColors.size() && style.seriesColors[index].isValid())
            return style.seriesColors[index];
        return seriesColor(style.colorTemplate, index, style.theme);
    }
};

// Dark or light text, whichever reads on fill.
QColor textOn(const QColor &fill);

// Labels drawn so far; a new one is drawn only where it overlaps none.
class LabelSpace {
public:
    explicit LabelSpace(const QRectF &bounds) : m_bounds(bounds) {}
    bool tryPlace(const QRectF &r)
    {
        if (!m_bounds.contains(r))
            return false;
        for (const QRectF &placed : m_placed) {
            if (placed.intersects(r))
                return false;
        }
        m_placed.append(r);
        return true;
    }

private:
    QRectF m_bounds;
    QList<QRectF> m_placed;
};

struct LegendEntry {
    QString text;
    QColor colour;
    bool line = false;
};

// The parts of the chart's rectangle: title at the top, legend under it,
// the body with the chart itself below.
struct Frame {
    QRectF title;
    QRectF legend;
    QRectF body;
    // Beside the body, where the chart has axes and titles for them.
    QRectF xAxisTitle;
    QRectF yAxisTitle;
};
// Whether charts of type draw a horizontal and a vertical axis.
bool hasAxes(ChartType type);

Frame layoutFrame(const Ctx &c, const QRectF &rect, const QList<LegendEntry> &legend);
// The title and the axis titles.
void drawTitle(Ctx &c, const Frame &f);
void drawLegend(Ctx &c, const Frame &f, const QList<LegendEntry> &entries);
void drawNoData(Ctx &c, const QRectF &body);
// A soft background behind a label that lies over lines and grid.
void drawHalo(Ctx &c, const QRectF &r);
QColor blend(const QColor &a, const QColor &b, double t);
// Text as large as fits box, up to maxPixels.
void drawFittedText(Ctx &c, const QRectF &box, const QString &text, double maxPixels, const QColor &colour, bool bold,
                    Qt::Alignment align = Qt::AlignCenter);

// Bars, lines and areas (types 0 to 8), waterfall, tornado, scatter and
// heatmap.
void drawCategoryChart(Ctx &c, const QRectF &rect, const PivotedData &data);
void drawWaterfall(Ctx &c, const QRectF &rect, const PivotedData &data);
void drawTornado(Ctx &c, const QRectF &rect, const PivotedData &data);
void drawScatter(Ctx &c, const QRectF &rect, const ChartTable &table);
void drawHeatmap(Ctx &c, const QRectF &rect, const ChartTable &table);

// Pie, donut, treemap and the single-number charts.
void drawPie(Ctx &c, const QRectF &rect, const PivotedData &data, bool donut);
void drawTreemap(Ctx &c, const QRectF &rect, const PivotedData &data);
void drawValueChart(Ctx &c, const QRectF &rect, const ChartTable &table, int measure);
void drawTrend(Ctx &c, const QRectF &rect, const ChartTable &table, int measure);
void drawKpi(Ctx &c, const QRectF &rect, const ChartTable &table, int measure);
void drawGauge(Ctx &c, const QRectF &rect, const ChartTable &table, int measure);

// Table, pivot and control.
void drawTable(Ctx &c, const QRectF &rect, const ChartTable &table);
// The height drawTable needs in a rect of rect's width to show every row,
// and never less than rect's own height.
double tableHeight(const Ctx &c, const QRectF &rect, const ChartTable &table);
// How many of the table's rows drawTable shows in rect.
int tableRowsShown(const Ctx &c, const QRectF &rect, const ChartTable &table);
void drawPivot(Ctx &c, const QRectF &rect, const ChartTable &table, const PivotedData &data);

struct ControlItem {
    QRectF box;
    QString text;
    QVariant value;
};

struct ControlLayout {
    Frame frame;
    QList<ControlItem> items; // only those that fit
};

// Where the items of a control chart lie; drawing and hit-testing share it.
ControlLayout layoutControl(const Ctx &c, const QRectF &rect, const ChartTable &table);
void drawControl(Ctx &c, const QRectF &rect, const ChartTable &table);

} // namespace tarn::painting
