/*
 * Checks the arithmetic behind the charts, from raw table cells to axis scales, rectangles,
 * angles, stacked segments, label spacing and colours, without drawing anything. Each test passes
 * small literal inputs to free functions and compares the returned values, so the tests share no
 * state beyond a NaN constant and can run in any order. NaN stands for a missing number
 * throughout, and most groups include it or a zero, negative or empty input beside the ordinary
 * ones. Results of floating-point division are compared with a tolerance, while values that must
 * come out exact use plain equality.
 */
#include "render/ChartData.h"
#include "render/ChartGeometry.h"
#include "render/ChartPalette.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>

using namespace tarn;

namespace {

// NaN never compares equal, not even to itself, so a result expected to be missing is checked with
// std::isnan instead of EXPECT_EQ.
const double NaN = std::nan("");

// Divides the step by its power of ten and accepts 1, 2 or 5: 2e8 has magnitude 1e8 and leaves 2.
// The 10 catches a logarithm that rounds to just under a whole number. A zero or negative step
// ends in NaN, which matches nothing and gives false.
bool isNiceStep(double step)
{
    const double magnitude = std::pow(10.0, std::floor(std::log10(step)));
    const double norm = step / magnitude;
    for (double n : {1.0, 2.0, 5.0, 10.0})
        if (std::abs(norm - n) < 1e-9)
            return true;
    return false;
}

struct ScaleCase {
    double lo, hi;
    bool includeZero;
    double lower, upper, step; // expected; step 0 = only the general rules
};

class NiceScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// Runs once per ScaleCase. The general rules hold for every range; for example -3 to 7 widens to
// -4 to 8 in steps of 2, which makes 7 ticks, the most allowed here when 6 is passed in.
TEST_P(NiceScaleTest, CoversTheRangeWithRoundEvenTicks)
{
    const ScaleCase c = GetParam();
    const AxisScale s = niceScale(c.lo, c.hi, 6, c.includeZero);
    EXPECT_LE(s.lower, std::min(c.lo, c.hi));
    EXPECT_GE(s.upper, std::max(c.lo, c.hi));
    EXPECT_LT(s.lower, s.upper);
    EXPECT_TRUE(isNiceStep(s.step)) << s.step;
    // Stops the test here on a short list, because first() and last() below need an element.
    ASSERT_GE(s.ticks.size(), 2);
    EXPECT_LE(s.ticks.size(), 7);
    EXPECT_EQ(s.ticks.first(), s.lower);
    EXPECT_EQ(s.ticks.last(), s.upper);
    for (int i = 0; i < s.ticks.size(); ++i) {
        // Exact multiples: the text of a tick never shows float noise.
        const double k = s.ticks[i] / s.step;
        EXPECT_NEAR(k, std::round(k), 1e-9);
        if (i > 0) {
            EXPECT_NEAR(s.ticks[i] - s.ticks[i - 1], s.step, s.step * 1e-9);
        }
        EXPECT_FALSE(formatTick(s.ticks[i], s.step).contains(QStringLiteral("000000")));
    }
    if (c.step > 0) {
        EXPECT_DOUBLE_EQ(s.lower, c.lower);
        EXPECT_DOUBLE_EQ(s.upper, c.upper);
        EXPECT_DOUBLE_EQ(s.step, c.step);
    }
}

// Expected bounds are the range widened to whole multiples of the step: 97 / 20 = 4.85 goes up to
// 5 and gives 100, while 1e6 / 2e8 = 0.005 goes down to 0.
INSTANTIATE_TEST_SUITE_P(Ranges, NiceScaleTest,
                         ::testing::Values(ScaleCase{0, 1, false, 0, 1, 0.2}, ScaleCase{0, 97, false, 0, 100, 20},
                                           ScaleCase{-3, 7, false, -4, 8, 2},
                                           ScaleCase{1e6, 1e9, false, 0, 1e9, 2e8},
                                           ScaleCase{7, 3, false, 3, 7, 1},       // reversed bounds
                                           ScaleCase{5, 5, true, 0, 5, 1},        // one value, from zero
                                           ScaleCase{5, 5, false, 0, 0, 0},       // one value, around it
                                           ScaleCase{-250, -250, false, 0, 0, 0}, // one negative value
                                           ScaleCase{0, 0, false, 0, 1, 0.2},     // one zero
                                           ScaleCase{0.001, 0.0013, false, 0, 0, 0}));

TEST(NiceScale, NonFiniteInputGivesTheUnitScale)
{
    const AxisScale s = niceScale(NaN, INFINITY);
    EXPECT_EQ(s.lower, 0);
    EXPECT_EQ(s.upper, 1);
}

// Stricter than the shared rules, which let a bound equal the value: here 5 must lie strictly
// between the two ends.
TEST(NiceScale, SingleValueStaysInsideTheScale)
{
    const AxisScale s = niceScale(5, 5);
    EXPECT_LT(s.lower, 5);
    EXPECT_GT(s.upper, 5);
}

// The step, not the tick, decides decimals and unit, so labels of one axis agree: at step 2e8 the
// tick 1e9 reads 1,000M beside 400M.
TEST(FormatTick, UsesTheStepsPrecisionAndUnits)
{
    EXPECT_EQ(formatTick(0.6000000000000001, 0.2), "0.6");
    EXPECT_EQ(formatTick(0, 0.2), "0");
    EXPECT_EQ(formatTick(0, 2e8), "0");
    EXPECT_EQ(formatTick(4e8, 2e8), "400M");
    EXPECT_EQ(formatTick(1e9, 2e8), "1,000M");
    EXPECT_EQ(formatTick(1500, 500), "1,500");
    EXPECT_EQ(formatTick(-4, 2), "-4");
    // Without a step the value alone decides the form: 2500000 is shortened to 2.5M, and -0.126 is
    // rounded to two decimals.
    EXPECT_EQ(formatValue(1234.5), "1,234.5");
    EXPECT_EQ(formatValue(2500000), "2.5M");
    EXPECT_EQ(formatValue(-0.126), "-0.13");
}

TEST(FormatShortValue, KeepsTheGivenSignificantDigitsWithUnits)
{
    struct Case {
        double value;
        int significant;
        const char *text;
    };
    // Rounding can carry into the next unit: 999950 is 999.95K, which at three digits becomes
    // 1000K and so must read 1M. Trailing zeros are dropped as well.
    for (const Case c : {Case{523040.25, 3, "523K"}, Case{1530000.25, 3, "1.53M"}, Case{1530000.25, 2, "1.5M"},
                         Case{999950, 3, "1M"}, Case{12.345, 3, "12.3"}, Case{-2480000, 2, "-2.5M"},
                         Case{0.126, 2, "0.13"}, Case{0, 3, "0"}, Case{4.2e12, 2, "4.2T"}})
        EXPECT_EQ(formatShortValue(c.value, c.significant), QString::fromLatin1(c.text)) << c.value;
    EXPECT_TRUE(formatShortValue(std::nan("")).isEmpty());
}

// The weights add up to 24 and the bounds cover 600 x 400 = 240000, so one unit of weight is worth
// an area of 10000 and a weight of 6 gets 60000.
TEST(Squarify, RectanglesTileTheBoundsInOrderWithAreasByWeight)
{
    const QList<double> weights = {6, 6, 4, 3, 2, 2, 1, 0};
    const QRectF bounds(10, 20, 600, 400);
    const QList<QRectF> rects = squarify(weights, bounds);
    ASSERT_EQ(rects.size(), weights.size());
    const double total = 24;
    double area = 0;
    for (int i = 0; i < rects.size(); ++i) {
        const QRectF r = rects[i];
        const double expected = weights[i] / total * bounds.width() * bounds.height();
        EXPECT_NEAR(r.width() * r.height(), expected, 1e-6) << i;
        area += r.width() * r.height();
        // A zero weight still counts in the area check above, but its empty rectangle would make
        // the side ratio below 0 / 0.
        if (weights[i] <= 0)
            continue;
        EXPECT_TRUE(bounds.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(r)) << i;
        // Neighbours share edges, so each rectangle is shrunk slightly first; otherwise rounding
        // along a common edge could count as an overlap.
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(r.adjusted(1e-6, 1e-6, -1e-6, -1e-6).intersects(rects[j])) << i << " " << j;
        const double ratio = std::max(r.width() / r.height(), r.height() / r.width());
        // Plain vertical strips would fail this: weight 1 would be 25 wide and 400 high, a ratio
        // of 16.
        EXPECT_LT(ratio, 3.5) << i;
    }
    EXPECT_NEAR(area, bounds.width() * bounds.height(), 1e-6);
    EXPECT_TRUE(rects.last().isEmpty());
}

// With no positive weight there is no total to divide by, and the result must still be empty
// rectangles rather than NaN sizes.
TEST(Squarify, NothingToShareGivesEmptyRectangles)
{
    for (const QRectF &r : squarify({0, -2, NaN}, QRectF(0, 0, 100, 100)))
        EXPECT_TRUE(r.isEmpty());
    EXPECT_TRUE(squarify({}, QRectF(0, 0, 10, 10)).isEmpty());
}

// Only 10, 30 and 60 count towards the total of 100, so 10 gets 36 degrees and 30 gets 108. The
// skipped entries keep their place with a sweep of 0, so indexes still match the input.
TEST(PieSweeps, SumToAFullTurnAndSkipZeroNegativeAndMissing)
{
    const QList<double> sweeps = pieSweeps({10, 0, 30, -5, NaN, 60});
    ASSERT_EQ(sweeps.size(), 6);
    double sum = 0;
    for (double s : sweeps)
        sum += s;
    EXPECT_NEAR(sum, 360.0, 1e-9);
    EXPECT_DOUBLE_EQ(sweeps[0], 36.0);
    EXPECT_EQ(sweeps[1], 0.0);
    EXPECT_DOUBLE_EQ(sweeps[2], 108.0);
    EXPECT_EQ(sweeps[3], 0.0);
    EXPECT_EQ(sweeps[4], 0.0);
    for (double s : pieSweeps({0, 0, -1}))
        EXPECT_EQ(s, 0.0);
}

// The first index is the series, the second the category. In category 0 the values 5, -2, missing,
// 4 give 0 to 5, 0 to -2, an empty segment at 5, then 5 to 9: the negative value does not lower
// the positive pile.
TEST(StackSeries, NegativeValuesPileDownwardsApartFromPositiveOnes)
{
    const auto stacks = stackSeries({{5, -3}, {-2, 4}, {NaN, 1}, {4, -1}});
    ASSERT_EQ(stacks.size(), 4);
    auto expectSegment = [](const StackSegment &s, double base, double top) {
        EXPECT_DOUBLE_EQ(s.base, base);
        EXPECT_DOUBLE_EQ(s.top, top);
    };
    expectSegment(stacks[0][0], 0, 5);
    expectSegment(stacks[1][0], 0, -2);
    expectSegment(stacks[2][0], 5, 5); // missing: nothing drawn
    expectSegment(stacks[3][0], 5, 9);
    expectSegment(stacks[0][1], 0, -3);
    expectSegment(stacks[1][1], 0, 4);
    expectSegment(stacks[2][1], 4, 5);
    expectSegment(stacks[3][1], -3, -4);
}

// With two series the side comes from the series' position and the sign of the value is dropped,
// so 25 and -25 give the same extent.
TEST(TornadoExtent, TwoSeriesFaceEachOtherAndALoneSeriesKeepsItsSign)
{
    struct Case {
        double value;
        int series, count;
        double extent;
    };
    const Case cases[] = {
        {192556.96, 0, 1, 192556.96}, // a lone series grows to the right
        {-40, 0, 1, -40},             // and a negative lone value to the left
        {25, 0, 2, -25},              // the first of two grows to the left
        {-25, 0, 2, -25},
        {25, 1, 2, 25}, // the second to the right
        {-25, 1, 2, 25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " of series " << c.series << "/" << c.count);
        EXPECT_EQ(tornadoExtent(c.value, c.series, c.count), c.extent);
    }
    EXPECT_TRUE(std::isnan(tornadoExtent(NaN, 0, 2)));
}

// The stride is label size plus gap over the spacing, rounded up: (50 + 4) / 20 = 2.7 gives 3, and
// (14 + 2) / 1.5 = 10.7 gives 11. A single label has no neighbour to touch, so it keeps stride 1
// however narrow its space.
TEST(LabelStride, ThinsLabelsThatWouldTouch)
{
    EXPECT_EQ(labelStride(10, 60, 50, 4), 1);
    EXPECT_EQ(labelStride(10, 20, 50, 4), 3);
    EXPECT_EQ(labelStride(1000, 1.5, 14, 2), 11);
    EXPECT_EQ(labelStride(1, 1, 100), 1);
}

TEST(Palettes, EightTemplatesOfDistinctColoursAndAFallback)
{
    for (std::uint32_t t = 1; t <= 8; ++t) {
        const QList<std::uint32_t> colours = colorSeriesTemplate(t);
        ASSERT_GE(colours.size(), 8);
        for (int i = 0; i < colours.size(); ++i) {
            // Template colours are bare 0xRRGGBB values with the top byte clear, while
            // QColor::rgb() sets alpha there; that is why the comparison with seriesColor further
            // down masks it off.
            EXPECT_EQ(colours[i] & 0xFF000000u, 0u);
            for (int j = 0; j < i; ++j)
                EXPECT_NE(colours[i], colours[j]) << t;
        }
        if (t > 1) {
            EXPECT_NE(colorSeriesTemplate(t), colorSeriesTemplate(t - 1));
        }
    }
    // Template numbers outside 1 to 8 fall back to the first template.
    EXPECT_EQ(colorSeriesTemplate(0), colorSeriesTemplate(1));
    EXPECT_EQ(colorSeriesTemplate(99), colorSeriesTemplate(1));
    // Past the palette's end the colours come round changed, not equal.
    const int n = int(colorSeriesTemplate(1).size());
    EXPECT_NE(seriesColor(1, 0), seriesColor(1, n));
    EXPECT_EQ(seriesColor(3, 2).rgb() & 0xFFFFFF, colorSeriesTemplate(3)[2]);
    // On the dark theme every series stays visible against the background.
    for (std::uint32_t t = 1; t <= 8; ++t)
        for (int i = 0; i < 12; ++i)
            EXPECT_GE(seriesColor(t, i, ChartTheme::Dark).valueF(), 0.5f) << t << " " << i;
}

// Series come out measure by measure: both regions' Sales first, then both regions' Margin, which
// is marked secondary. Categories keep the order in which the rows first name them.
TEST(PivotTable, LongRowsBecomeSeriesSideBySide)
{
    ChartTable t;
    t.columns = {{"Month", ColumnRole::Dimension, ColumnType::Text},
                 {"Region", ColumnRole::Series, ColumnType::Text},
                 {"Sales", ColumnRole::Measure, ColumnType::Number},
                 {"Margin", ColumnRole::SecondaryMeasure, ColumnType::Number}};
    // The text "5" counts as a number: with the 7 of the next row it makes South's 12 for
    // February.
    t.rows = {{"Jan", "North", 10, 1}, {"Jan", "South", 20, 2}, {"Feb", "South", "5", 3},
              {"Feb", "South", 7, QVariant()}, {"Mar", "North", QVariant(), 4}};
    const PivotedData d = pivotTable(t);
    EXPECT_EQ(d.categories, QStringList({"Jan", "Feb", "Mar"}));
    ASSERT_EQ(d.series.size(), 4);
    EXPECT_EQ(d.series[0].name, QString::fromUtf8("North \u00b7 Sales"));
    EXPECT_FALSE(d.series[0].secondary);
    EXPECT_TRUE(d.series[2].secondary);
    EXPECT_EQ(d.series[0].values[0], 10);
    EXPECT_TRUE(std::isnan(d.series[0].values[1])); // North has no February
    EXPECT_TRUE(std::isnan(d.series[0].values[2])); // a null cell stays missing
    EXPECT_EQ(d.series[1].values[1], 12);            // two rows of one group add up
    // February's margins for South are 3 and null; the null is skipped and does not turn the sum
    // into a missing value.
    EXPECT_EQ(d.series[3].values[1], 3);

    // With a single measure the series is named by its region alone, without the measure's name.
    const PivotedData first = pivotFirstMeasure(t);
    ASSERT_EQ(first.series.size(), 2);
    EXPECT_EQ(first.series[1].name, "South");
}

// Several dimension columns join into one category text, and the year 2025.0 appears as 2025,
// without decimals or a thousands separator. The 0 in Returns stays a real zero, distinct from a
// missing value.
TEST(PivotTable, WithoutSeriesEachMeasureIsASeries)
{
    ChartTable t;
    t.columns = {{"Year", ColumnRole::Dimension, ColumnType::Number},
                 {"Quarter", ColumnRole::Dimension, ColumnType::Text},
                 {"Units", ColumnRole::Measure, ColumnType::Number},
                 {"Returns", ColumnRole::Measure, ColumnType::Number}};
    t.rows = {{2025.0, "Q1", 3, 1}, {2025.0, "Q2", 4, 0}};
    const PivotedData d = pivotTable(t);
    EXPECT_EQ(d.categories, QStringList({"2025 / Q1", "2025 / Q2"}));
    ASSERT_EQ(d.series.size(), 2);
    EXPECT_EQ(d.series[1].name, "Returns");
    EXPECT_EQ(d.series[1].values, QList<double>({1, 0}));
}

// Days are written as ISO dates, whether a date or a midnight date and time
// holds them; years that form has no four digits for give no text.
TEST(CellText, DaysAreWrittenAsIsoDatesWithinTheYearsThatFormHas)
{
    const struct {
        QDate day;
        const char *text;
    } cases[] = {{QDate(2024, 2, 29), "2024-02-29"}, {QDate(1, 1, 1), "0001-01-01"},
                 {QDate(987, 10, 5), "0987-10-05"},  {QDate(9999, 12, 31), "9999-12-31"},
                 {QDate(10000, 1, 1), ""},           {QDate(-44, 3, 15), ""}};
    for (const auto &c : cases) {
        EXPECT_EQ(cellText(c.day, ColumnType::DateTime), QString::fromLatin1(c.text)) << c.text;
        // UTC keeps midnight valid on every machine; some local time zones skip it on the day the
        // clocks go forward.
        EXPECT_EQ(cellText(QDateTime(c.day, QTime(0, 0), Qt::UTC), ColumnType::DateTime), QString::fromLatin1(c.text))
            << c.text;
    }
    // A time other than midnight is kept, to the minute, after the date.
    EXPECT_EQ(cellText(QDateTime(QDate(2024, 1, 2), QTime(9, 5), Qt::UTC), ColumnType::DateTime), "2024-01-02 09:05");
}

} // namespace
