/*
 * Turns a flat table of variants, whose columns carry roles, into categories and numeric series
 * for a chart. One pass over the rows gives each distinct dimension text a category index and each
 * distinct series text a series index, in order of first appearance; the measures are then summed
 * into one slot per series and category. Grouping goes by text while values go by number, so cells
 * that print alike share a group. A slot that no finite value reached stays NaN, which keeps a gap
 * apart from a real zero.
 */
#include "ChartData.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tarn {

// Indices come back in table order, which later fixes the order of key parts and of series.
QList<int> columnsWithRole(const ChartTable &table, ColumnRole role)
{
    QList<int> result;
    for (int i = 0; i < table.columns.size(); ++i) {
        if (table.columns[i].role == role)
            result.append(i);
    }
    return result;
}

// NaN means "no number here", and pivot skips it. Dates give Julian days but date-times give
// milliseconds since the epoch, so the two are not on one scale.
double cellNumber(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nan("");
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QDateTime:
        return double(value.toDateTime().toMSecsSinceEpoch());
    case QMetaType::QDate:
        return double(value.toDate().toJulianDay());
    default:
        break;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok) {
        const double t = value.toString().trimmed().toDouble(&ok);
        return ok ? t : std::nan("");
    }
    return d;
}

namespace {

// yyyy-MM-dd, as an ISO date is written, digit by digit: a chart over days
// writes one per row, and the general formatting costs more than pivoting
// the row. Years outside 0-9999 have no such form and are left to QDate.
QString isoDateText(const QDate &date)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    // An invalid date must leave here too, as the digits below would be meaningless. Small years
    // are padded: 987 gives 0, 9, 8, 7.
    if (!date.isValid() || year < 0 || year > 9999)
        return date.toString(Qt::ISODate);
    const char16_t text[] = {char16_t(u'0' + year / 1000),      char16_t(u'0' + year / 100 % 10),
                             char16_t(u'0' + year / 10 % 10),   char16_t(u'0' + year % 10),
                             u'-',                              char16_t(u'0' + month / 10),
                             char16_t(u'0' + month % 10),       u'-',
                             char16_t(u'0' + day / 10),         char16_t(u'0' + day % 10)};
    // The array has no terminating zero, so the length has to be passed.
    return QString(reinterpret_cast<const QChar *>(text), int(std::size(text)));
}

} // namespace

// The text follows the type held in the value, not the column's type. It doubles as the grouping
// key, so a change of format also changes which rows are merged.
QString cellText(const QVariant &value, ColumnType type)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const int id = value.metaType().id();
    if (id == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        // A date-time at midnight reads as a plain date and so groups with a QDate of the same
        // day. Other times are cut to the minute, which merges rows within it.
        if (dt.time() == QTime(0, 0))
            return isoDateText(dt.date());
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    if (id == QMetaType::QDate)
        return isoDateText(value.toDate());
    if (id == QMetaType::Double || id == QMetaType::Float) {
        const double d = value.toDouble();
        // Whole numbers print without fraction or exponent, 3.0 as "3"; the bound keeps the cast
        // well inside qint64.
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    Q_UNUSED(type);
    return value.toString();
}

namespace {

// A row shorter than the table counts as having empty cells. With no columns every row gets the
// same key, hence a single category.
QString joinedKey(const ChartTable &table, const QList<QVariant> &row, const QList<int> &columns)
{
    if (columns.size() == 1) {
        const int c = columns.first();
        return cellText(c < row.size() ? row[c] : QVariant(), table.columns[c].type);
    }
    QStringList parts;
    for (int c : columns)
        parts.append(cellText(c < row.size() ? row[c] : QVariant(), table.columns[c].type));
    return parts.join(QStringLiteral(" / "));
}

PivotedData pivot(const ChartTable &table, const QList<int> &measures, const QList<int> &secondary)
{
    PivotedData data;
    const QList<int> dims = columnsWithRole(table, ColumnRole::Dimension);
    const QList<int> seriesCols = columnsWithRole(table, ColumnRole::Series);
    if (measures.isEmpty() && secondary.isEmpty())
        return data;

    QHash<QString, int> categoryIndex;
    QStringList seriesValues;
    QHash<QString, int> seriesIndex;
    // The number of series is known only after the last row, so the first pass just notes where
    // each row belongs. The pointers refer into table.rows, which must stay unchanged until the
    // sums are done.
    struct Cell {
        int category;
        int series;
        const QList<QVariant> *row;
    };
    QList<Cell> cells;
    cells.reserve(table.rows.size());
    // A chart over days or months has as many categories as rows: room for
    // them at once spares the index its rehashing as it grows. A huge table
    // of few categories does not get a huge index for it.
    categoryIndex.reserve(std::min(table.rows.size(), qsizetype(1) << 16));
    for (const auto &row : table.rows) {
        const QString category = joinedKey(table, row, dims);
        auto cat = categoryIndex.constFind(category);
        if (cat == categoryIndex.constEnd()) {
            // The new index is the list's size before the append, so the insert has to come first.
            cat = categoryIndex.insert(category, int(data.categories.size()));
            data.categories.append(category);
        }
        int s = 0;
        if (!seriesCols.isEmpty()) {
            const QString key = joinedKey(table, row, seriesCols);
            auto it = seriesIndex.constFind(key);
            if (it == seriesIndex.constEnd()) {
                it = seriesIndex.insert(key, int(seriesValues.size()));
                seriesValues.append(key);
            }
            s = *it;
        }
        cells.append({*cat, s, &row});
    }
    // One unnamed entry lets the loops below run once and matches the series index 0 given to each
    // row above.
    if (seriesCols.isEmpty())
        seriesValues.append(QString());

    const int categoryCount = int(data.categories.size());
    // Appends one series per pair of series value and measure, with the measures of one series
    // value side by side. The slot arithmetic below relies on this order.
    auto addGroup = [&](const QList<int> &valueColumns, bool isSecondary) {
        const int first = int(data.series.size());
        const int perSeries = int(valueColumns.size());
        // Counts both groups, so one primary and one secondary measure already put the measure
        // name into the series names.
        const bool several = measures.size() + secondary.size() > 1;
        for (const QString &seriesValue : seriesValues) {
            for (int m : valueColumns) {
                ChartSeries series;
                const QString &measureName = table.columns[m].name;
                if (seriesCols.isEmpty())
                    series.name = measureName;
                else if (several)
                    series.name = seriesValue + QStringLiteral(" \u00b7 ") + measureName;
                else
                    series.name = seriesValue;
                series.values = QList<double>(categoryCount, std::nan(""));
                series.secondary = isSecondary;
                data.series.append(series);
            }
        }
        for (const Cell &cell : cells) {
            for (int k = 0; k < perSeries; ++k) {
                const int col = valueColumns[k];
                const double v = cellNumber(col < cell.row->size() ? cell.row->at(col) : QVariant());
                if (!std::isfinite(v))
                    continue;
                // With first 0, two measures, series index 1 and k 1, this is series 0 + 1 * 2 + 1
                // = 3.
                double &slot = data.series[first + cell.series * perSeries + k].values[cell.category];
                // The first finite value replaces the NaN, as adding to it would stay NaN: 5 then
                // 3 gives 5, then 8.
                slot = std::isfinite(slot) ? slot + v : v;
            }
        }
    };
    if (!measures.isEmpty())
        addGroup(measures, false);
    if (!secondary.isEmpty())
        addGroup(secondary, true);
    return data;
}

} // namespace

PivotedData pivotTable(const ChartTable &table, bool withSecondary)
{
    return pivot(table, columnsWithRole(table, ColumnRole::Measure),
                 withSecondary ? columnsWithRole(table, ColumnRole::SecondaryMeasure) : QList<int>());
}

PivotedData pivotFirstMeasure(const ChartTable &table)
{
    const QList<int> measures = columnsWithRole(table, ColumnRole::Measure);
    // first() needs a non-empty list.
    if (measures.isEmpty())
        return {};
    return pivot(table, {measures.first()}, {});
}

} // namespace tarn
