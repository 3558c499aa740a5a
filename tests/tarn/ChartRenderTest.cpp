// Every chart type drawn from a sample table, in both themes. When
// ZELMORA_CHART_GALLERY names a folder, the pictures are written there as
// PNG files to be looked at.
#include "ChartSamples.h"

#include "render/ChartGeometry.h"
#include "render/ChartPalette.h"
#include "render/ChartRenderer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tarn;
using namespace tarnsamples;

namespace {

const QSize kSize(640, 400);

QString galleryFolder()
{
    return qEnvironmentVariable("ZELMORA_CHART_GALLERY");
}

void saveToGallery(const QImage &image, const QString &name)
{
    const QString folder = galleryFolder();
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

// Share of pixels that differ from the background.
double inkShare(const QImage &image, const QColor &background)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    const QRgb bg = background.rgb() | 0xFF000000u;
    qint64 ink = 0;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            ink += (line[x] | 0xFF000000u) != bg;
    }
    return double(ink) / (img.width() * img.height());
}

ChartTable withoutRows(ChartTable t)
{
    t.rows.clear();
    return t;
}

ChartStyle styleFor(ChartType type, ChartTheme theme)
{
    ChartStyle style;
    style.type = type;
    style.theme = theme;
    style.title = QString::fromUtf8(typeName(type));
    style.colorTemplate = 1 + std::uint32_t(type) % 8;
    style.valueLabels = type == ChartType::VerticalBar || type == ChartType::Waterfall ||
                        type == ChartType::Heatmap || type == ChartType::Treemap || type == ChartType::BarAndLine;
    if (type == ChartType::Control)
        style.selectedValues = {QStringLiteral("South")};
    return style;
}

struct SnapshotCase {
    ChartType type;
    ChartTheme theme;
};

std::string caseName(const ::testing::TestParamInfo<SnapshotCase> &info)
{
    std::string name = typeName(info.param.type);
    for (char &ch : name)
        if (ch == '-')
            ch = '_';
    return name + (info.param.theme == ChartTheme::Dark ? "_dark" : "_light");
}

std::vector<SnapshotCase> allCases()
{
    std::vector<SnapshotCase> cases;
    for (int t = 0; t < ChartTypeCount; ++t)
        for (ChartTheme theme : {ChartTheme::Light, ChartTheme::Dark})
            cases.push_back({ChartType(t), theme});
    return cases;
}

class ChartSnapshotTest : public ::testing::TestWithParam<SnapshotCase> {};

TEST_P(ChartSnapshotTest, DrawsTheChartNotTheEmptyState)
{
    const SnapshotCase c = GetParam();
    const ChartTable table = sampleFor(c.type);
    const ChartStyle style = styleFor(c.type, c.theme);
    const QImage image = renderChartImage(table, style, kSize);
    ASSERT_EQ(image.size(), kSize);
    const QColor background = themeColors(c.theme).background;
    EXPECT_EQ(image.pixelColor(2, 2), background);
    EXPECT_GT(inkShare(image, background), 0.02);
    const QImage empty = renderChartImage(withoutRows(table), style, kSize);
    EXPECT_NE(image, empty) << "drawn as if it had no data";
    EXPECT_GT(inkShare(image, background), inkShare(empty, background));
    saveToGallery(image, QStringLiteral("%1-%2-%3")
                             .arg(int(c.type), 2, 10, QLatin1Char('0'))
                             .arg(QString::fromUtf8(typeName(c.type)))
                             .arg(c.theme == ChartTheme::Dark ? "dark" : "light"));
}

INSTANTIATE_TEST_SUITE_P(AllTypes, ChartSnapshotTest, ::testing::ValuesIn(allCases()), caseName);

TEST(ChartRender, TablesLackingWhatTheTypeNeedsShowTheNoDataState)
{
    struct Case {
        ChartType type;
        ChartTable table;
    };
    ChartTable noMeasure = salesByRegion();
    noMeasure.columns[2].role = ColumnRole::Dimension;
    noMeasure.columns[3].role = ColumnRole::Dimension;
    ChartTable zeroShares = salesByProduct();
    for (auto &row : zeroShares.rows)
        row[1] = 0;
    ChartTable oneMeasure = countries();
    oneMeasure.columns[3].role = ColumnRole::Dimension;
    oneMeasure.columns[4].role = ColumnRole::Dimension;
    ChartTable nullValue = singleValue();
    nullValue.rows[0][0] = QVariant();
    const Case cases[] = {{ChartType::VerticalBar, noMeasure},
                          {ChartType::Pie, zeroShares},
                          {ChartType::Scatter, oneMeasure},
                          {ChartType::Value, nullValue},
                          {ChartType::Kpi, nullValue}};
    for (const Case &c : cases) {
        const ChartStyle style = styleFor(c.type, ChartTheme::Light);
        const QImage image = renderChartImage(c.table, style, kSize);
        const QImage empty = renderChartImage(withoutRows(c.table), style, kSize);
        EXPECT_EQ(image, empty) << typeName(c.type);
        // The no-data text is there, in the middle.
        const QImage middle = empty.copy(QRect(160, 150, 320, 150));
        EXPECT_GT(inkShare(middle, themeColors(ChartTheme::Light).background), 0.002) << typeName(c.type);
    }
}

// Tiny rectangles and hostile cells (missing, infinite, text in number
// columns, short rows) draw something or nothing but never fail.
TEST(ChartRender, SurvivesTinySizesAndBadCells)
{
    ChartTable hostile = salesByRegion();
    hostile.rows[0][2] = std::numeric_limits<double>::infinity();
    hostile.rows[1][2] = QStringLiteral("n/a");
    hostile.rows[2] = {QStringLiteral("Jan")};
    hostile.rows[3][2] = -1e300;
    hostile.rows.append({QVariant(), QVariant(), QVariant(), QVariant()});
    for (int t = 0; t < ChartTypeCount; ++t) {
        const ChartStyle style = styleFor(ChartType(t), ChartTheme::Dark);
        for (const QSize size : {QSize(1, 1), QSize(60, 40), QSize(200, 24)}) {
            EXPECT_EQ(renderChartImage(sampleFor(ChartType(t)), style, size).size(), size) << t;
            EXPECT_EQ(renderChartImage(hostile, style, size).size(), size) << t;
        }
        EXPECT_FALSE(renderChartImage(hostile, style, kSize).isNull()) << t;
    }
    const AxisScale huge = niceScale(-1e308, 1e308);
    EXPECT_LE(huge.ticks.size(), 7);
}

TEST(ChartRender, DrawsOntoPdfSvgAndHighResolutionDevices)
{
    const ChartTable table = salesByRegion();
    const ChartStyle style = styleFor(ChartType::BarAndLine, ChartTheme::Light);

    QBuffer pdf;
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    ASSERT_TRUE(writeChartPdf(pdf, table, style, kSize));
    EXPECT_TRUE(pdf.data().startsWith("%PDF-"));
    EXPECT_GT(pdf.data().size(), 2000);

    QBuffer svg;
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    ASSERT_TRUE(writeChartSvg(svg, table, style, kSize));
    EXPECT_TRUE(svg.data().contains("<svg"));
    EXPECT_TRUE(svg.data().contains("viewBox=\"0 0 640 400\""));
    EXPECT_TRUE(svg.data().contains("Jan"));
    if (!galleryFolder().isEmpty()) {
        QDir().mkpath(galleryFolder());
        for (const auto &[name, bytes] : {std::pair{"x-bar-and-line.pdf", pdf.data()}, std::pair{"x-bar-and-line.svg", svg.data()}}) {
            QFile file(QDir(galleryFolder()).filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
    }

    // A 192-dpi device gets the chart at twice the size, not a chart
    // crammed into the top-left quarter.
    QImage doubled(kSize * 2, QImage::Format_ARGB32_Premultiplied);
    doubled.setDotsPerMeterX(7559);
    doubled.setDotsPerMeterY(7559);
    doubled.fill(Qt::white);
    ASSERT_TRUE(renderChart(doubled, table, style));
    QImage reference = renderChartImage(table, style, kSize, 2.0).convertToFormat(QImage::Format_RGB32);
    reference.setDevicePixelRatio(1.0);
    const QImage drawn = doubled.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(drawn.size(), reference.size());
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += drawn.pixel(x, y) != reference.pixel(x, y);
    EXPECT_LT(differing, drawn.width() * drawn.height() / 100);

    QImage nothing;
    EXPECT_FALSE(renderChart(nothing, table, style));
    EXPECT_TRUE(renderChartImage(table, style, QSize()).isNull());
}

TEST(ChartRender, ControlItemsAnswerTheHitTestAndShowTheChoice)
{
    const ChartTable table = regions();
    ChartStyle style = styleFor(ChartType::Control, ChartTheme::Light);
    const QRectF rect(0, 0, kSize.width(), kSize.height());

    // Every distinct value is hit somewhere, with its first-seen index.
    const QStringList distinct = {"North", "South", "East", "West", "Central", "Overseas", "Online"};
    QSet<QString> found;
    QRect southArea;
    for (int y = 0; y < kSize.height(); y += 3) {
        for (int x = 0; x < kSize.width(); x += 3) {
            const ChartHit hit = hitTest(table, style, rect, QPointF(x, y));
            if (!hit.hit)
                continue;
            ASSERT_GE(hit.index, 0);
            ASSERT_LT(hit.index, distinct.size());
            EXPECT_EQ(hit.text, distinct[hit.index]);
            EXPECT_EQ(hit.value.toString(), hit.text);
            found.insert(hit.text);
            if (hit.text == "South")
                southArea |= QRect(x, y, 1, 1);
        }
    }
    EXPECT_EQ(found.size(), distinct.size());
    EXPECT_FALSE(hitTest(table, style, rect, QPointF(1, 1)).hit);

    // The chosen item alone changes when the choice does.
    style.selectedValues.clear();
    const QImage none = renderChartImage(table, style, kSize).convertToFormat(QImage::Format_RGB32);
    style.selectedValues = {QStringLiteral("South")};
    const QImage south = renderChartImage(table, style, kSize).convertToFormat(QImage::Format_RGB32);
    const QRect allowed = southArea.adjusted(-4, -4, 4, 4);
    int changed = 0;
    for (int y = 0; y < kSize.height(); ++y) {
        for (int x = 0; x < kSize.width(); ++x) {
            if (none.pixel(x, y) != south.pixel(x, y)) {
                ++changed;
                EXPECT_TRUE(allowed.contains(x, y)) << x << "," << y;
                if (!allowed.contains(x, y))
                    return;
            }
        }
    }
    EXPECT_GT(changed, 100);

    style.type = ChartType::VerticalBar;
    EXPECT_FALSE(hitTest(salesByRegion(), style, rect, rect.center()).hit);
}

// Crowded charts: labels thinned or turned, never piled up. These go to
// the gallery to be looked at; the test only checks they draw.
// Rows and columns of the picture that are drawn over more than half their
// length: the grid lines, the axes and anything as long.
int longLines(const QImage &image, const QColor &background)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    const QRgb bg = background.rgb() | 0xFF000000u;
    QList<int> columns(img.width(), 0);
    int lines = 0;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        int ink = 0;
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] | 0xFF000000u) != bg) {
                ++ink;
                ++columns[x];
            }
        lines += ink * 2 > img.width();
    }
    for (int count : columns)
        lines += count * 2 > img.height();
    return lines;
}

TEST(ChartRender, ChartsWithAValueAxisLeaveOutItsGridLinesWhenAsked)
{
    for (const ChartType type : {ChartType::VerticalBar, ChartType::HorizontalBar, ChartType::Line, ChartType::Scatter}) {
        for (const ChartTheme theme : {ChartTheme::Light, ChartTheme::Dark}) {
            SCOPED_TRACE(std::string(typeName(type)) + (theme == ChartTheme::Dark ? " dark" : " light"));
            const ChartTable table = sampleFor(type);
            ChartStyle style = styleFor(type, theme);
            const QColor background = themeColors(theme).background;
            const QImage withGrid = renderChartImage(table, style, kSize);
            style.gridLines = false;
            const QImage without = renderChartImage(table, style, kSize);
            // At least three grid lines go; the axes stay.
            EXPECT_GE(longLines(withGrid, background), longLines(without, background) + 3);
            EXPECT_GE(longLines(without, background), 1);
            // The chart itself is still drawn.
            EXPECT_GT(inkShare(without, background), 0.02);
        }
    }
}

// The share of a strip of the picture that is not background.
double stripInk(const QImage &image, const QRect &strip, const QColor &background)
{
    return inkShare(image.copy(strip), background);
}

TEST(ChartRender, AxisTitlesAreWrittenBesideTheAxesOfChartsThatHaveThem)
{
    const struct {
        ChartType type;
        bool axes;
    } cases[] = {{ChartType::VerticalBar, true}, {ChartType::HorizontalBar, true}, {ChartType::Line, true},
                 {ChartType::Scatter, true},     {ChartType::Pie, false},          {ChartType::Gauge, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(typeName(c.type));
        const ChartTable table = sampleFor(c.type);
        ChartStyle style = styleFor(c.type, ChartTheme::Light);
        const QColor background = themeColors(ChartTheme::Light).background;
        const QImage plain = renderChartImage(table, style, kSize);
        style.xAxisTitle = QStringLiteral("Region of sale");
        style.yAxisTitle = QStringLiteral("Revenue");
        const QImage titled = renderChartImage(table, style, kSize);
        if (!c.axes) {
            EXPECT_EQ(titled, plain) << "a chart without axes has no place for their titles";
            continue;
        }
        // A strip along the left edge and one along the bottom, inside the
        // padding: empty of the vertical title and of the horizontal one
        // before, written on after.
        const QRect left(0, kSize.height() / 3, 30, kSize.height() / 3);
        const QRect bottom(kSize.width() / 3, kSize.height() - 24, kSize.width() / 3, 24);
        EXPECT_GT(stripInk(titled, left, background), stripInk(plain, left, background));
        EXPECT_GT(stripInk(titled, bottom, background), stripInk(plain, bottom, background));
    }
}

// The leftmost and rightmost column holding a pixel of exactly colour;
// (-1, -1) when there is none.
std::pair<int, int> columnsOfColour(const QImage &image, const QColor &colour)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    std::pair<int, int> span{-1, -1};
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == colour) {
                span.first = span.first < 0 ? x : std::min(span.first, x);
                span.second = std::max(span.second, x);
            }
    return span;
}

// Category labels too long for their room are cut to it with an ellipsis,
// whether they stand beside the bars or turned under them: two labels that
// differ only past the cut draw the same picture, on the first draw and on
// the next one, which finds the labels' widths already measured. What comes
// before the cut is drawn.
TEST(ChartRender, CategoryLabelsTooLongForTheirRoomAreCut)
{
    struct Case {
        ChartType type;
        int rows;
        QSize size;
    };
    const Case cases[] = {{ChartType::HorizontalBar, 12, QSize(360, 300)},
                          {ChartType::VerticalBar, 40, QSize(640, 400)},
                          {ChartType::Line, 300, QSize(900, 400)}};
    for (const Case &c : cases) {
        auto table = [&](const QString &head, const QString &tail) {
            ChartTable t;
            t.columns = {{"Region", ColumnRole::Dimension, ColumnType::Text},
                         {"Sales", ColumnRole::Measure, ColumnType::Number}};
            for (int i = 0; i < c.rows; ++i) {
                const QString name = i % 2 ? QStringLiteral("R%1").arg(i)
                                           : QStringLiteral("%1 %2 of the financial year 2026 and all %3").arg(head).arg(i).arg(tail);
                t.rows.append({name, 100 + 37 * (i % 7)});
            }
            return t;
        };
        const ChartStyle style = styleFor(c.type, ChartTheme::Light);
        const QImage drawn = renderChartImage(table("Region", "its branches"), style, c.size);
        EXPECT_EQ(renderChartImage(table("Region", "the offices abroad"), style, c.size), drawn) << typeName(c.type);
        EXPECT_EQ(renderChartImage(table("Region", "its branches"), style, c.size), drawn) << typeName(c.type);
        EXPECT_NE(renderChartImage(table("Branch", "its branches"), style, c.size), drawn) << typeName(c.type);
    }
}

TEST(ChartRender, TornadoBarsGrowLeftOnlyForTheFirstOfTwoSeries)
{
    ChartTable one;
    one.columns = {{"Region", ColumnRole::Dimension, ColumnType::Text},
                   {"Sales", ColumnRole::Measure, ColumnType::Number}};
    for (const char *region : {"North", "South", "East"})
        one.rows.append({QString::fromUtf8(region), 192556.96});
    ChartStyle style = styleFor(ChartType::Tornado, ChartTheme::Light);
    style.legend = false;
    const QColor first = seriesColor(style.colorTemplate, 0, style.theme);
    const QColor second = seriesColor(style.colorTemplate, 1, style.theme);

    // A lone series has the whole width to itself, from the axis at the
    // left, instead of half of it, growing to the left of a middle axis.
    const auto [lonelyFrom, lonelyTo] = columnsOfColour(renderChartImage(one, style, kSize), first);
    ASSERT_GE(lonelyFrom, 0);
    EXPECT_LT(lonelyFrom, kSize.width() / 4);
    EXPECT_GT(lonelyTo, kSize.width() * 3 / 4);

    // Two series meet at the axis, the first on its left.
    const QImage pyramid = renderChartImage(populationPyramid(), style, kSize);
    const auto [firstFrom, firstTo] = columnsOfColour(pyramid, first);
    const auto [secondFrom, secondTo] = columnsOfColour(pyramid, second);
    ASSERT_GE(firstFrom, 0);
    ASSERT_GE(secondFrom, 0);
    EXPECT_LE(firstTo, secondFrom);
    EXPECT_LT(firstFrom, kSize.width() / 4);
    EXPECT_GT(secondTo, kSize.width() * 3 / 4);
}

// The heatmap's colour scale names its highest and lowest values in full,
// however wide they are, instead of cutting them to their first digits.
TEST(ChartRender, TheHeatmapScaleShowsItsHighestValueWhole)
{
    ChartTable table = visitsByHour();
    for (auto &row : table.rows)
        row[2] = row[2].toDouble() * 1000 + 0.25; // "523,040.25" and the like
    ChartStyle style = styleFor(ChartType::Heatmap, ChartTheme::Light);
    style.legend = false;
    const QImage image = renderChartImage(table, style, kSize).convertToFormat(QImage::Format_RGB32);
    const QColor background = themeColors(ChartTheme::Light).background;
    // The scale is the rightmost run of the highest colour; its values are
    // written right of it.
    const int scaleRight = columnsOfColour(image, seriesColor(style.colorTemplate, 0, style.theme)).second;
    ASSERT_GT(scaleRight, 0);
    int inkRight = -1;
    for (int x = scaleRight + 1; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) != background)
                inkRight = x;
    // Ten characters take far more than the 32 pixels a cut one had.
    EXPECT_GT(inkRight - scaleRight, 45);
}

TEST(ChartRender, CrowdedChartsForTheGallery)
{
    ChartTable dense;
    dense.columns = {{"Day", ColumnRole::Dimension, ColumnType::DateTime},
                     {"Load", ColumnRole::Measure, ColumnType::Number}};
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < 1000; ++i)
        dense.rows.append({start.addDays(i), 500 + 300 * std::sin(i / 40.0) + (i % 17) * 6});
    ChartStyle line = styleFor(ChartType::Line, ChartTheme::Light);
    line.title = QStringLiteral("1,000 days");
    const QImage denseImage = renderChartImage(dense, line, QSize(960, 420));
    EXPECT_GT(inkShare(denseImage, Qt::white), 0.02);
    saveToGallery(denseImage, QStringLiteral("x-dense-line"));

    ChartTable slices;
    slices.columns = {{"Item", ColumnRole::Dimension, ColumnType::Text},
                      {"Share", ColumnRole::Measure, ColumnType::Number}};
    for (int i = 0; i < 24; ++i)
        slices.rows.append({QStringLiteral("Item %1").arg(i + 1), i < 4 ? 400 - 80 * i : 12 + i});
    const QImage pie = renderChartImage(slices, styleFor(ChartType::Pie, ChartTheme::Dark), QSize(420, 360));
    saveToGallery(pie, QStringLiteral("x-many-slices"));

    ChartTable longNames = salesByRegion();
    for (auto &row : longNames.rows)
        row[0] = row[0].toString() + QStringLiteral(" of the financial year 2026");
    const QImage narrow = renderChartImage(longNames, styleFor(ChartType::VerticalStackedBar, ChartTheme::Light),
                                           QSize(360, 300));
    saveToGallery(narrow, QStringLiteral("x-long-labels"));
    ChartTable profits = salesByRegion();
    for (int r = 0; r < profits.rows.size(); ++r)
        profits.rows[r][2] = profits.rows[r][2].toDouble() - 2600 + (r % 3) * 300;
    ChartStyle stackedStyle = styleFor(ChartType::VerticalBar, ChartTheme::Light);
    stackedStyle.stacked = true;
    stackedStyle.valueLabels = true;
    saveToGallery(renderChartImage(profits, stackedStyle, kSize), QStringLiteral("x-stacked-negative"));
    ChartStyle sideways = styleFor(ChartType::VerticalBar, ChartTheme::Dark);
    sideways.horizontal = true;
    saveToGallery(renderChartImage(profits, sideways, kSize), QStringLiteral("x-horizontal-negative"));

    const QImage empty = renderChartImage(ChartTable(), styleFor(ChartType::Gauge, ChartTheme::Dark), QSize(360, 240));
    saveToGallery(empty, QStringLiteral("x-no-data"));
}

} // namespace

// The first of the turned category labels under an upright chart is written
// whole, like the rest: the plot moves right to make room for it instead of
// cutting it at the chart's left edge.
TEST(ChartRender, TheFirstTurnedCategoryLabelIsWrittenWhole)
{
    struct Case {
        ChartType type;
        const char *first;
        int rows;
    };
    for (const Case c : {Case{ChartType::Line, "2024-01-01", 40}, Case{ChartType::VerticalBar, "2024-01-01", 40},
                         Case{ChartType::Area, "Northern region", 30}}) {
        ChartTable table;
        table.columns = {{"Day", ColumnRole::Dimension, ColumnType::Text},
                         {"Sales", ColumnRole::Measure, ColumnType::Number}};
        for (int i = 0; i < c.rows; ++i)
            table.rows.append({i == 0 ? QString::fromLatin1(c.first) : QStringLiteral("2024-01-%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                               3 + i % 5});
        const ChartStyle style = styleFor(c.type, ChartTheme::Light);
        QBuffer svg;
        ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
        ASSERT_TRUE(writeChartSvg(svg, table, style, kSize));
        EXPECT_TRUE(svg.data().contains(QByteArray(">") + c.first + "<")) << typeName(c.type);
    }
}

// With data labels on, every cell of a heatmap and every segment of a
// stacked bar says its value, in a short form ("523K") where the whole
// text is wider than the cell or segment; none is left blank for that.
TEST(ChartRender, DataLabelsTooWideForTheirCellOrSegmentAreShortened)
{
    struct Case {
        ChartType type;
        QByteArray shortLabel; // the short form of one value
        int cells;             // cells or segments that carry a value
    };
    ChartTable heat = visitsByHour();
    for (auto &row : heat.rows)
        row[2] = row[2].toDouble() * 1000 + 0.25;
    ChartTable stacked = salesByRegion();
    stacked.columns.removeLast();
    for (auto &row : stacked.rows) {
        row.removeLast();
        row[2] = row[2].toDouble() * 1000 + 0.25;
    }
    const std::pair<Case, ChartTable> cases[] = {
        {{ChartType::Heatmap, "100K", 42}, heat},
        {{ChartType::VerticalStackedBar, "1.5M", 24}, stacked},
        {{ChartType::StackedBarAndLine, "1.5M", 16}, stacked},
    };
    for (const auto &[c, table] : cases) {
        ChartStyle style = styleFor(c.type, ChartTheme::Light);
        style.valueLabels = true;
        style.legend = false;
        QBuffer svg;
        ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
        ASSERT_TRUE(writeChartSvg(svg, table, style, QSize(480, 360)));
        EXPECT_TRUE(svg.data().contains(">" + c.shortLabel + "<")) << typeName(c.type);
        int labelled = 0;
        for (const char *suffix : {"K<", "M<"})
            labelled += int(svg.data().count(suffix));
        EXPECT_GE(labelled, c.cells) << typeName(c.type);
    }
}

// A stacked bar whose segments are too narrow even for the short form of
// their values, as a single series over two years of months is, writes each
// value past the end of its stack, as a plain bar does, instead of none.
TEST(ChartRender, NarrowStackedBarsWriteTheirValuesPastTheStack)
{
    ChartTable table;
    table.columns = {{"Month", ColumnRole::Dimension, ColumnType::Text},
                     {"Revenue", ColumnRole::Measure, ColumnType::Number}};
    for (int i = 0; i < 24; ++i)
        table.rows.append({QStringLiteral("2023-%1").arg(i + 1, 2, 10, QLatin1Char('0')), 50000.25 + (i * 7919 % 27000)});
    for (ChartType type : {ChartType::VerticalStackedBar, ChartType::StackedBarAndLine}) {
        ChartStyle style = styleFor(type, ChartTheme::Light);
        style.valueLabels = true;
        QBuffer svg;
        ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
        ASSERT_TRUE(writeChartSvg(svg, table, style, QSize(520, 360)));
        int labelled = 0;
        for (const auto &row : table.rows)
            labelled += svg.data().contains(">" + formatValue(row[1].toDouble()).toUtf8() + "<") ? 1 : 0;
        EXPECT_GE(labelled, 5) << typeName(type);
    }
}
