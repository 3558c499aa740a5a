// The arithmetic of chart layout, free of painting: axis scales with round
// ticks, squarified treemap rectangles, pie slice angles, stacking of
// signed values and the thinning of labels that would collide.
#pragma once

#include <QList>
#include <QRectF>
#include <QString>

namespace tarn {

// An axis from lower to upper in steps of step; ticks holds every tick from
// lower to upper inclusive, each an exact multiple of step.
struct AxisScale {
    double lower = 0;
    double upper = 1;
    double step = 0.2;
    QList<double> ticks;
};

// A scale that covers [minValue, maxValue] with at most maxTicks intervals
// whose step is 1, 2 or 5 times a power of ten. A range of one value is
// widened around it (towards zero when includeZero), and includeZero pulls
// zero into the range. Non-finite input gives the scale 0 to 1.
AxisScale niceScale(double minValue, double maxValue, int maxTicks = 6, bool includeZero = false);

// The text of a tick value on a scale of the given step: as many decimals
// as the step needs, and K, M, B or T for thousands and up when the step
// is a whole multiple of the unit.
QString formatTick(double value, double step);

// A value label: up to two decimals, thousands grouped, trailing zeros off.
QString formatValue(double value);
// The same value in at most the given significant digits (2 or 3), with K,
// M, B or T for thousands and up ("523K", "1.23M", "12.3"; "1.2M" with 2):
// for a label whose room is too small for formatValue's text.
QString formatShortValue(double value, int significant = 3);

// Rectangles for the given weights inside bounds, in the order of the
// weights, each with an area proportional to its weight; the weights are
// expected sorted descending for the best aspect ratios. Zero or negative
// weights get empty rectangles.
QList<QRectF> squarify(const QList<double> &weights, const QRectF &bounds);

// The sweep of each slice in degrees, summing to 360 when any value is
// positive (all zero otherwise); negative and missing values count as 0.
QList<double> pieSweeps(const QList<double> &values);

// For stacked drawing: per series and category the base and the top of the
// segment. Positive values stack upwards from zero, negative ones
// downwards, each on its own pile; missing values (NaN) give a segment of
// zero height at the current pile top.
struct StackSegment {
    double base = 0;
    double top = 0;
};
QList<QList<StackSegment>> stackSeries(const QList<QList<double>> &values);

// How far a tornado's bar reaches from the axis at zero. Two series face
// each other: the first grows to the left and the second to the right,
// each as long as its value's size. A lone series has nothing to face and
// is drawn as it is, positive values to the right. NaN stays NaN.
double tornadoExtent(double value, int seriesIndex, int seriesCount);

// Which of count evenly spaced labels of the given extent, a slot apart,
// to draw so that drawn labels keep gap between them: every k-th, starting
// with the first. Returns k (1 when all fit).
int labelStride(int count, double slot, double extent, double gap = 4);

} // namespace tarn
