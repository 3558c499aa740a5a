// Small result tables, one fitting each chart type, for the render tests
// and the gallery.
#pragma once

#include "render/ChartTable.h"

#include <QDateTime>
#include <QStringList>

namespace tarnsamples {

using tarn::ChartColumn;
using tarn::ChartTable;
using tarn::ChartType;
using tarn::ColumnRole;
using tarn::ColumnType;

// The name is read as UTF-8, and the braces fill a ChartColumn in the order name, role, type. The
// samples below use this to write their headers as one compact list.
inline ChartColumn col(const char *name, ColumnRole role, ColumnType type)
{
    return {QString::fromUtf8(name), role, type};
}

// Monthly sales by region, the profit on the side.
inline ChartTable salesByRegion()
{
    ChartTable t;
    // Rows carry no column names: the four values appended below are matched to these columns by
    // position, so the two lists must change together.
    t.columns = {col("Month", ColumnRole::Dimension, ColumnType::Text),
                 col("Region", ColumnRole::Series, ColumnType::Text),
                 col("Sales", ColumnRole::Measure, ColumnType::Number),
                 col("Margin %", ColumnRole::SecondaryMeasure, ColumnType::Number)};
    const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug"};
    const QStringList regions = {"North", "South", "West"};
    // The region runs fastest: North, South and West of January come first, then those of
    // February, 8 x 3 = 24 rows in all.
    for (int m = 0; m < months.size(); ++m) {
        for (int r = 0; r < regions.size(); ++r) {
            // The remainder term adds a fixed jitter of 0 to 360 to the steady rise, so each run
            // gives the same numbers. March (m = 2) in South (r = 1): 1200 + 380 + 300 + (17 % 5)
            // * 90 = 2060.
            const double sales = 1200 + 380 * r + 150 * m + ((m * 7 + r * 3) % 5) * 90;
            // Cycles through 12, 15.5, 19 and 22.5, a scale far below that of the sales in the
            // same row.
            const double margin = 12 + ((m + r) % 4) * 3.5;
            t.rows.append({months[m], regions[r], sales, margin});
        }
    }
    return t;
}

// One measure per category, some of them negative.
inline ChartTable profitChanges()
{
    ChartTable t;
    t.columns = {col("Step", ColumnRole::Dimension, ColumnType::Text),
                 col("Change", ColumnRole::Measure, ColumnType::Number)};
    // These are signed changes, not totals. Added up in this order they run 4200, 6800, 7700,
    // 7000, 3900, 3100 and end at 3550, so the running total stays above zero; another order would
    // give other levels in between.
    const QList<QPair<QString, double>> steps = {{"Opening", 4200}, {"Product sales", 2600}, {"Services", 900},
                                                 {"Returns", -700},  {"Salaries", -3100},     {"Rent", -800},
                                                 {"Tax refund", 450}};
    for (const auto &s : steps)
        t.rows.append({s.first, s.second});
    return t;
}

// Each age group gives two rows that share the Dimension value and differ in the Series value, 16
// rows in all. Both sexes hold positive counts; neither side is negated here.
inline ChartTable populationPyramid()
{
    ChartTable t;
    t.columns = {col("Age", ColumnRole::Dimension, ColumnType::Text),
                 col("Sex", ColumnRole::Series, ColumnType::Text),
                 col("People", ColumnRole::Measure, ColumnType::Number)};
    const QStringList ages = {"0-9", "10-19", "20-29", "30-39", "40-49", "50-59", "60-69", "70+"};
    // Both arrays are indexed by the position in ages, so each needs a value for all eight groups;
    // a shorter one would be read past its end. The larger side changes from male to female at
    // 40-49.
    const double male[] = {4100, 4300, 4800, 5200, 4900, 4400, 3500, 2300};
    const double female[] = {3900, 4200, 4700, 5100, 5000, 4600, 3900, 3200};
    for (int i = 0; i < ages.size(); ++i) {
        t.rows.append({ages[i], "Male", male[i]});
        t.rows.append({ages[i], "Female", female[i]});
    }
    return t;
}

// Shares with one empty and one tiny slice.
inline ChartTable salesByProduct()
{
    ChartTable t;
    t.columns = {col("Product", ColumnRole::Dimension, ColumnType::Text),
                 col("Revenue", ColumnRole::Measure, ColumnType::Number)};
    // The revenues add up to 132000, so Cables with 900 hold about 0.7 percent. The list is not
    // sorted by size: Headsets come last although they outweigh several entries before them.
    const QList<QPair<QString, double>> items = {{"Laptops", 48000}, {"Phones", 36500}, {"Tablets", 17200},
                                                 {"Monitors", 12100}, {"Keyboards", 5400}, {"Cables", 900},
                                                 {"Adapters", 0},     {"Mice", 4300},      {"Headsets", 7600}};
    for (const auto &i : items)
        t.rows.append({i.first, i.second});
    return t;
}

inline ChartTable countries()
{
    ChartTable t;
    // The three numbers share the Measure role, so only their names and their order tell them
    // apart.
    t.columns = {col("Country", ColumnRole::Dimension, ColumnType::Text),
                 col("Continent", ColumnRole::Series, ColumnType::Text),
                 col("Income per head", ColumnRole::Measure, ColumnType::Number),
                 col("Life expectancy", ColumnRole::Measure, ColumnType::Number),
                 col("Population", ColumnRole::Measure, ColumnType::Number)};
    struct Row {
        const char *country, *continent;
        double income, life, population;
    };
    // Twelve rows, three for each of four continents. The last one goes back to Africa after the
    // Americas, so the rows of one series are not all adjacent.
    const Row rows[] = {{"A", "Europe", 42000, 81.2, 67}, {"B", "Europe", 38000, 82.4, 47},
                        {"C", "Europe", 27000, 78.1, 10},  {"D", "Asia", 9800, 76.9, 1400},
                        {"E", "Asia", 41000, 84.3, 125},  {"F", "Asia", 6500, 69.7, 1380},
                        {"G", "Africa", 2100, 62.5, 206}, {"H", "Africa", 6200, 64.1, 59},
                        {"I", "Americas", 63000, 78.9, 331}, {"J", "Americas", 8700, 75.7, 213},
                        {"K", "Americas", 15000, 80.2, 38}, {"L", "Africa", 3900, 66.8, 104}};
    for (const Row &r : rows)
        t.rows.append({r.country, r.continent, r.income, r.life, r.population});
    return t;
}

inline ChartTable visitsByHour()
{
    ChartTable t;
    t.columns = {col("Day", ColumnRole::Dimension, ColumnType::Text),
                 col("Hour", ColumnRole::Series, ColumnType::Text),
                 col("Visits", ColumnRole::Measure, ColumnType::Number)};
    const QStringList days = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // The hours are plain text; the leading zero makes sorting them as text agree with the time of
    // day.
    const QStringList hours = {"08:00", "10:00", "12:00", "14:00", "16:00", "18:00"};
    // A full grid of 7 x 6 = 42 cells. The remainder scatters the values in steps of 9, and Monday
    // to Friday get 60 more. Tuesday (d = 1) at 12:00 (h = 2): 40 + (71 % 17) * 9 + 60 = 127.
    for (int d = 0; d < days.size(); ++d)
        for (int h = 0; h < hours.size(); ++h)
            t.rows.append({days[d], hours[h], 40 + ((d * 13 + h * 29) % 17) * 9 + (d < 5 ? 60 : 0)});
    return t;
}

// A table without a Dimension: one row with a value and its goal, the value at about 86 percent of
// the goal.
inline ChartTable singleValue()
{
    ChartTable t;
    t.columns = {col("Revenue", ColumnRole::Measure, ColumnType::Number),
                 col("Goal", ColumnRole::Target, ColumnType::Number)};
    t.rows.append({QVariant(1284500.0), QVariant(1500000.0)});
    return t;
}

inline ChartTable monthlyTrend()
{
    ChartTable t;
    t.columns = {col("Month", ColumnRole::Dimension, ColumnType::DateTime),
                 col("Orders", ColumnRole::Measure, ColumnType::Number)};
    const double v[] = {310, 342, 298, 365, 401, 388, 420, 455, 430, 472, 498, 531};
    // QDate counts months from 1, hence m + 1. Midnight is given in UTC, so the instants do not
    // depend on the time zone of the machine. The bound 12 must match the length of v.
    for (int m = 0; m < 12; ++m)
        t.rows.append({QDateTime(QDate(2026, m + 1, 1), QTime(0, 0), Qt::UTC), v[m]});
    return t;
}

inline ChartTable orders()
{
    ChartTable t;
    // Three Dimension columns, one each of number, text and date. The order number is an
    // identifier, so it is a Dimension although its type is Number.
    t.columns = {col("Order", ColumnRole::Dimension, ColumnType::Number),
                 col("Customer", ColumnRole::Dimension, ColumnType::Text),
                 col("Placed", ColumnRole::Dimension, ColumnType::DateTime),
                 col("Amount", ColumnRole::Measure, ColumnType::Number)};
    const char *customers[] = {"Harbour Supplies", "Northwind Bakery", "Kestrel & Sons", "Blue Fern Studio",
                               "Orchard Logistics with a rather long trading name", "Miller Hardware"};
    // Six customers over 14 rows: the first two appear three times, the others twice. Row i = 8 is
    // order 10408 of the third customer, placed at 09:15, for 125.5 + 778 = 903.5.
    for (int i = 0; i < 14; ++i)
        t.rows.append({10400 + i, customers[i % 6],
                       QDateTime(QDate(2026, 3, 1 + i), QTime(9 + i % 8, 15), Qt::UTC), 125.5 + i * 97.25});
    return t;
}

inline ChartTable regions()
{
    ChartTable t;
    t.columns = {col("Region", ColumnRole::Dimension, ColumnType::Text),
                 col("Sales", ColumnRole::Measure, ColumnType::Number)};
    // North and South are listed twice, so nine rows hold seven distinct regions. With a measure
    // of 1 per row, a sum by region is the number of its rows.
    for (const char *r : {"North", "South", "East", "West", "North", "Central", "Overseas", "South", "Online"})
        t.rows.append({r, 1});
    return t;
}

// Picks the table whose column roles suit the type. Each call builds a new table, so a caller may
// change its copy freely.
inline ChartTable sampleFor(ChartType type)
{
    switch (type) {
    case ChartType::Waterfall:
        return profitChanges();
    case ChartType::Tornado:
        return populationPyramid();
    case ChartType::Pie:
    case ChartType::Donut:
    case ChartType::Treemap:
        return salesByProduct();
    case ChartType::Scatter:
        return countries();
    case ChartType::Heatmap:
        return visitsByHour();
    case ChartType::Value:
    case ChartType::Kpi:
    case ChartType::Gauge:
        return singleValue();
    case ChartType::Trend:
        return monthlyTrend();
    case ChartType::Table:
        return orders();
    case ChartType::Control:
        return regions();
    // Types without a case of their own land here, and so would a type added to the enum later,
    // without notice.
    default:
        return salesByRegion();
    }
}

// The array is indexed by the integer value of the type, so its order must follow ChartType. The
// pointers refer to string literals and stay valid; callers do not free them.
inline const char *typeName(ChartType type)
{
    static const char *names[] = {"vertical-bar", "vertical-stacked-bar", "horizontal-bar", "horizontal-stacked-bar",
                                  "line", "area", "stacked-area", "bar-and-line", "stacked-bar-and-line",
                                  "waterfall", "tornado", "pie", "donut", "scatter", "heatmap", "treemap", "value",
                                  "trend", "kpi", "gauge", "table", "pivot-table", "control"};
    const int i = int(type);
    // 23 is the length of names. A name added without raising this bound would still come out as
    // "unknown".
    return i >= 0 && i < 23 ? names[i] : "unknown";
}

} // namespace tarnsamples
