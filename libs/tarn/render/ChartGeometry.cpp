/*
 * Turns plain numbers into axis ticks, label texts, rectangles, angles and stack segments, keeping
 * nothing between calls but constant tables and a fixed locale. A scale and its labels belong
 * together: niceScale picks the step, and formatTick needs that same step to choose unit and
 * decimals. Both pass values through multipleOf, so a tick and its text agree. squarify fills its
 * bounds strip by strip and lets worstRatio decide when a strip is full.
 */
#include "ChartGeometry.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarn {

namespace {

// Decimals needed to write multiples of step exactly.
int decimalsFor(double step)
{
    // Written as a negation so that NaN also ends here, along with zero and negative steps.
    if (!(step > 0) || step >= 1)
        return 0;
    // For 0.05, -log10 is about 1.3, which rounds up to 2 decimals. The 1e-9 keeps a power of ten
    // such as 0.001 from gaining a decimal when its logarithm comes out a hair above 3.
    return std::min(12, int(std::ceil(-std::log10(step) - 1e-9)));
}

// k * step written back through its decimal form, so that 3 * 0.2 is the
// double nearest 0.6 and not 0.6000000000000001.
double multipleOf(double k, double step)
{
    const int decimals = decimalsFor(step);
    const double v = k * step;
    if (decimals == 0)
        return v == 0 ? 0 : v; // no negative zero
    const double p = std::pow(10.0, decimals);
    const double r = std::round(v * p) / p;
    return r == 0 ? 0 : r;
}

// Rounds raw up to 1, 2, 5 or 10 times a power of ten: 16.7 has magnitude 10 and norm 1.67, so the
// step is 20. raw must be positive and finite because of the logarithm. The 1e-9 slack lets a norm
// that is 2 but for rounding stay 2 instead of jumping to 5.
double niceStepAbove(double raw)
{
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    double nice = 10;
    if (norm <= 1 + 1e-9)
        nice = 1;
    else if (norm <= 2 + 1e-9)
        nice = 2;
    else if (norm <= 5 + 1e-9)
        nice = 5;
    return nice * magnitude;
}

// Fixed rather than taken from the system, so labels read the same everywhere; trimZeros also
// relies on its point as the decimal sign.
const QLocale &numberLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString trimZeros(QString text)
{
    // Without a point the zeros are part of the number: "100" must stay, while "12.50" becomes
    // "12.5" and "3.00" becomes "3".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

} // namespace

AxisScale niceScale(double minValue, double maxValue, int maxTicks, bool includeZero)
{
    AxisScale scale;
    // Keeps the division by maxTicks below from dividing by zero.
    maxTicks = std::max(1, maxTicks);
    if (!std::isfinite(minValue) || !std::isfinite(maxValue)) {
        minValue = 0;
        maxValue = 1;
    }
    double lo = std::min(minValue, maxValue);
    double hi = std::max(minValue, maxValue);
    if (includeZero) {
        lo = std::min(lo, 0.0);
        hi = std::max(hi, 0.0);
    }
    if (!std::isfinite(hi - lo)) {
        // A span past the largest double cannot be stepped; such values
        // are not data anyone charts.
        lo = 0;
        hi = 1;
    }
    // A range this narrow gives no usable step. A single value of 50 is widened to 45 to 55, while
    // a range at zero becomes 0 to 1, since a tenth of zero would widen nothing.
    if (hi - lo <= std::abs(hi) * 1e-12) {
        if (lo == 0) {
            hi = 1;
        } else {
            const double pad = std::abs(lo) * 0.1;
            lo -= pad;
            hi += pad;
        }
    }
    double step = niceStepAbove((hi - lo) / maxTicks);
    double lower = 0;
    double upper = 0;
    // Rounding both ends outwards can add intervals beyond maxTicks. For 9 to 21 with 6 intervals
    // the first step is 2, giving 8 to 22 and 7 intervals, so the next step, 5, is tried and gives
    // 5 to 25 with 4. The factor 1.01 pushes the step just past its own nice value; without it
    // niceStepAbove would return the same step again.
    for (;;) {
        lower = std::floor(lo / step + 1e-9) * step;
        upper = std::ceil(hi / step - 1e-9) * step;
        if (std::llround((upper - lower) / step) <= maxTicks)
            break;
        step = niceStepAbove(step * 1.01);
    }
    // Ticks are counted in whole steps from here on, so rounding errors do not add up along the
    // axis.
    const long long first = std::llround(lower / step);
    const long long count = std::llround((upper - lower) / step);
    scale.step = step;
    scale.lower = multipleOf(double(first), step);
    scale.upper = multipleOf(double(first + count), step);
    for (long long i = 0; i <= count; ++i)
        scale.ticks.append(multipleOf(double(first + i), step));
    return scale;
}

QString formatTick(double value, double step)
{
    static const struct {
        double unit;
        char suffix;
    } units[] = {{1e12, 'T'}, {1e9, 'B'}, {1e6, 'M'}, {1e3, 'K'}};
    const double absStep = std::abs(step);
    if (value == 0)
        return QStringLiteral("0");
    // The unit follows the step, not the value, so all labels of an axis share it: with a step of
    // 500,000 the value 1,500,000 reads "1,500K", not "1.5M".
    for (const auto &u : units) {
        if (absStep >= u.unit) {
            const double scaled = std::round(value / u.unit);
            return numberLocale().toString(scaled, 'f', 0) + QLatin1Char(u.suffix);
        }
    }
    // Snaps the value to the nearest multiple of the step; a step of zero counts as 1. With a step
    // of 0.05, 0.1 reads "0.10", because trailing zeros are kept to match the other ticks.
    const double v = multipleOf(std::round(value / (absStep > 0 ? absStep : 1)), absStep > 0 ? absStep : 1);
    return numberLocale().toString(v, 'f', decimalsFor(absStep));
}

QString formatValue(double value)
{
    if (!std::isfinite(value))
        return QString();
    const double a = std::abs(value);
    if (a >= 1e6) {
        static const struct {
            double unit;
            char suffix;
        } units[] = {{1e12, 'T'}, {1e9, 'B'}, {1e6, 'M'}};
        for (const auto &u : units) {
            if (a >= u.unit)
                return trimZeros(QString::number(value / u.unit, 'f', 2)) + QLatin1Char(u.suffix);
        }
    }
    QString text = numberLocale().toString(value, 'f', 2);
    return trimZeros(text);
}

QString formatShortValue(double value, int significant)
{
    significant = std::clamp(significant, 2, 3);
    if (!std::isfinite(value))
        return QString();
    static const struct {
        double unit;
        const char *suffix;
    } units[] = {{1e12, "T"}, {1e9, "B"}, {1e6, "M"}, {1e3, "K"}, {1, ""}};
    const double a = std::abs(value);
    for (const auto &u : units) {
        // 999,950 rounds to "1M", not "1000K".
        if (a >= u.unit * 0.99995 || u.unit == 1) {
            const double scaled = value / u.unit;
            // The unit 1 accepts whatever is left, so the loop returns in every case. 1,234,567
            // scales to 1.234567 with one digit before the point, leaving 2 decimals: "1.23M".
            const double magnitude = std::abs(scaled);
            // Digits before the point; 0 or less for a value below one.
            const int digits = magnitude > 0 ? int(std::floor(std::log10(magnitude))) + 1 : 1;
            const int decimals = std::clamp(significant - digits, 0, 6);
            return trimZeros(numberLocale().toString(scaled, 'f', decimals)) + QLatin1String(u.suffix);
        }
    }
    return QString();
}

namespace {

// The worst aspect ratio among the rectangles of one strip laid along side, from areas alone.
// Areas 6 and 6 along a side of 4 give max(96 / 144, 144 / 96) = 1.5.
double worstRatio(double sum, double smallest, double largest, double side)
{
    if (sum <= 0 || smallest <= 0)
        return std::numeric_limits<double>::infinity();
    const double s2 = sum * sum;
    const double w2 = side * side;
    return std::max(w2 * largest / s2, s2 / (w2 * smallest));
}

} // namespace

QList<QRectF> squarify(const QList<double> &weights, const QRectF &bounds)
{
    // Skipped weights keep this empty rectangle, so result always lines up with weights by index.
    QList<QRectF> result(weights.size(), QRectF(bounds.topLeft(), QSizeF(0, 0)));
    double total = 0;
    QList<int> order;
    for (int i = 0; i < weights.size(); ++i) {
        if (weights[i] > 0 && std::isfinite(weights[i])) {
            total += weights[i];
            order.append(i);
        }
    }
    if (total <= 0 || bounds.width() <= 0 || bounds.height() <= 0)
        return result;
    // From here on weights are turned into areas that together fill bounds.
    const double scale = bounds.width() * bounds.height() / total;
    QRectF free = bounds;

    auto layoutRow = [&](const QList<int> &row, double rowSum, bool last) {
        if (free.width() >= free.height()) {
            // A column at the left edge.
            const double width = last ? free.width() : rowSum / free.height();
            double y = free.top();
            for (int k = 0; k < row.size(); ++k) {
                // The last rectangle takes what is left, so rounding leaves no gap at the edge;
                // the last strip does the same across its width.
                const double h = (k + 1 == row.size()) ? free.bottom() - y : weights[row[k]] * scale / width;
                result[row[k]] = QRectF(free.left(), y, width, h);
                y += h;
            }
            free.setLeft(free.left() + width);
        } else {
            // A row along the top edge.
            const double height = last ? free.height() : rowSum / free.width();
            double x = free.left();
            for (int k = 0; k < row.size(); ++k) {
                const double w = (k + 1 == row.size()) ? free.right() - x : weights[row[k]] * scale / height;
                result[row[k]] = QRectF(x, free.top(), w, height);
                x += w;
            }
            free.setTop(free.top() + height);
        }
    };

    QList<int> row;
    double rowSum = 0, rowMin = 0, rowMax = 0;
    int next = 0;
    while (next < order.size()) {
        const double a = weights[order[next]] * scale;
        const double side = std::min(free.width(), free.height());
        if (row.isEmpty()) {
            row.append(order[next]);
            rowSum = rowMin = rowMax = a;
            ++next;
            continue;
        }
        const double before = worstRatio(rowSum, rowMin, rowMax, side);
        const double after = worstRatio(rowSum + a, std::min(rowMin, a), std::max(rowMax, a), side);
        // In bounds of 6 by 4 with areas 6, 6, 4, the second 6 improves the ratio from 2.67 to 1.5
        // and joins. The 4 would worsen it to 4, so the strip is laid out 3 wide. next stays put,
        // so the 4 starts the following strip, measured against the shrunken free area.
        if (after <= before) {
            row.append(order[next]);
            rowSum += a;
            rowMin = std::min(rowMin, a);
            rowMax = std::max(rowMax, a);
            ++next;
        } else {
            layoutRow(row, rowSum, false);
            row.clear();
        }
    }
    if (!row.isEmpty())
        layoutRow(row, rowSum, true);
    return result;
}

// Facing series lose their sign: -30 becomes -30 for series 0 and 30 for any other.
double tornadoExtent(double value, int seriesIndex, int seriesCount)
{
    if (!std::isfinite(value) || seriesCount < 2)
        return value;
    return seriesIndex == 0 ? -std::abs(value) : std::abs(value);
}

// The values 1, -2 and 3 total 4 and give 90, 0 and 270 degrees, so indices still match the input.
QList<double> pieSweeps(const QList<double> &values)
{
    double total = 0;
    for (double v : values) {
        if (v > 0 && std::isfinite(v))
            total += v;
    }
    QList<double> sweeps(values.size(), 0.0);
    if (total <= 0)
        return sweeps;
    for (int i = 0; i < values.size(); ++i) {
        const double v = values[i];
        if (v > 0 && std::isfinite(v))
            sweeps[i] = v / total * 360.0;
    }
    return sweeps;
}

QList<QList<StackSegment>> stackSeries(const QList<QList<double>> &values)
{
    QList<QList<StackSegment>> result;
    int categories = 0;
    for (const auto &series : values)
        categories = std::max(categories, int(series.size()));
    QList<double> positive(categories, 0.0), negative(categories, 0.0);
    for (const auto &series : values) {
        QList<StackSegment> segments(categories);
        for (int c = 0; c < categories; ++c) {
            // A series shorter than the longest one is treated as missing at its end. For one
            // category, 3, -2 and 4 give the segments 0 to 3, 0 to -2 and 3 to 7.
            const double v = c < series.size() ? series[c] : std::nan("");
            if (!std::isfinite(v)) {
                segments[c] = {positive[c], positive[c]};
            } else if (v >= 0) {
                segments[c] = {positive[c], positive[c] + v};
                positive[c] += v;
            } else {
                segments[c] = {negative[c], negative[c] + v};
                negative[c] += v;
            }
        }
        result.append(segments);
    }
    return result;
}

int labelStride(int count, double slot, double extent, double gap)
{
    if (count <= 1 || slot <= 0)
        return 1;
    // An extent of 50 with gap 4 and slots of 20 needs 2.7 slots, so every third label is drawn.
    // The 1e-9 keeps an exact fit from skipping one more.
    return std::max(1, int(std::ceil((extent + gap) / slot - 1e-9)));
}

} // namespace tarn
