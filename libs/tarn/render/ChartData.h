// The result table turned into what the chart types draw: categories and
// series of numbers. Rows are long (one per group, series as values of a
// column); charts want series side by side, so the table is pivoted.
#pragma once

#include "ChartTable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarn {

// The columns of a role, in table order.
QList<int> columnsWithRole(const ChartTable &table, ColumnRole role);

// A cell as a number; NaN for null, empty or non-numeric cells.
double cellNumber(const QVariant &value);

// A cell as shown on an axis, a label or in a table.
QString cellText(const QVariant &value, ColumnType type);

struct ChartSeries {
    QString name;
    QList<double> values; // one per category; NaN where the group is missing
    bool secondary = false;
};

struct PivotedData {
    QStringList categories;
    QList<ChartSeries> series;
    bool isEmpty() const { return categories.isEmpty() || series.isEmpty(); }
};

// Categories: the distinct values of the dimension columns (joined with
// " / "), in the order of their first row. Series: for each distinct value
// of the series columns, one per measure (named after the series value,
// or after the measure when there is no series column, or both when there
// are several measures); then the same for the secondary measures, marked
// secondary. Cells that meet twice are added together.
PivotedData pivotTable(const ChartTable &table, bool withSecondary = true);

// The pivot with its dimension columns as categories but its series
// columns taken from the first measure only, for charts that need one
// value per category and series.
PivotedData pivotFirstMeasure(const ChartTable &table);

} // namespace tarn
