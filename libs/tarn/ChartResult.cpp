/*
 * Turns a plain C result record into the renderer's table and style. The record is checked first,
 * then columns and cells are read into a local table and the look into a local style, and both are
 * moved to the caller at the very end. Fields at the end of the record count only when its size
 * says they are there.
 */
#include "ChartResult.h"

#include "ChartPalettes.h"

#include <QColor>
#include <QDateTime>

#include <cstddef>

namespace tarnimpl {

namespace {

QString text(const char *utf8) { return utf8 ? QString::fromUtf8(utf8) : QString(); }

bool readCell(const TDVChartCell &cell, QVariant &value)
{
    switch (cell.kind) {
    case dvCellNull:
        value = QVariant();
        return true;
    case dvCellNumber:
        value = cell.number;
        return true;
    case dvCellText:
        if (!cell.text)
            return false;
        value = QString::fromUtf8(cell.text);
        return true;
    case dvCellDateTime: {
        if (!cell.text)
            return false;
        const QString iso = QString::fromUtf8(cell.text);
        // A full moment is tried first, then a bare day; a text such as "n/a" is neither and is
        // kept as it is.
        const QDateTime moment = QDateTime::fromString(iso, Qt::ISODateWithMs);
        if (moment.isValid()) {
            value = moment;
            return true;
        }
        const QDate day = QDate::fromString(iso, Qt::ISODate);
        // A text that is no date stays a text rather than failing the chart.
        value = day.isValid() ? QVariant(day) : QVariant(iso);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool readChartResult(const TDVChartResult *result, tarn::ChartTable &table, tarn::ChartStyle &style)
{
    // The fields before seriesColorCount are required; those after it are tested one by one below,
    // so shorter records still work.
    if (!result || result->size < offsetof(TDVChartResult, seriesColorCount))
        return false;
    if (result->chartType < 0 || result->chartType >= tarn::ChartTypeCount)
        return false;
    if (result->columnCount < 0 || result->rowCount < 0)
        return false;
    // A null array is accepted when its count leaves nothing to read.
    if ((result->columnCount > 0 && !result->columns) ||
        (result->columnCount > 0 && result->rowCount > 0 && !result->cells))
        return false;

    tarn::ChartTable read;
    for (std::int32_t c = 0; c < result->columnCount; ++c) {
        const TDVChartColumn &column = result->columns[c];
        if (column.role < dvColumnDimension || column.role > dvColumnTarget)
            return false;
        if (column.type < dvCellNumber || column.type > dvCellDateTime)
            return false;
        // The numbers are cast straight across, so the renderer's enums must keep the same values
        // as the record's.
        read.columns.append({text(column.name), tarn::ColumnRole(column.role), tarn::ColumnType(column.type)});
    }
    if (result->columnCount > 0) {
        read.rows.reserve(result->rowCount);
        for (std::int32_t r = 0; r < result->rowCount; ++r) {
            QList<QVariant> row;
            row.reserve(result->columnCount);
            for (std::int32_t c = 0; c < result->columnCount; ++c) {
                QVariant value;
                // Cells lie row by row: with 3 columns, row 2, column 1 is cell 2 * 3 + 1 = 7. The
                // product is taken in size_t because two large 32-bit counts could overflow.
                if (!readCell(result->cells[std::size_t(r) * std::size_t(result->columnCount) + std::size_t(c)], value))
                    return false;
                row.append(value);
            }
            read.rows.append(row);
        }
    }

    // Copied from the caller's style, so what the record does not set stays.
    tarn::ChartStyle look = style;
    look.type = tarn::ChartType(result->chartType);
    look.colorTemplate = result->colorTemplate > 0 ? std::uint32_t(result->colorTemplate) : 1;
    look.stacked = result->stacked != 0;
    look.horizontal = result->horizontal != 0;
    look.valueLabels = result->valueLabels != 0;
    look.legend = result->legend != 0;
    look.title = text(result->title);
    // The chart's own series colours, from records that carry them.
    look.seriesColors.clear();
    // The size must cover the whole pointer before it is read. Without colours the list stays
    // empty, not filled with those of the previous result.
    if (result->size >= offsetof(TDVChartResult, seriesColors) + sizeof(result->seriesColors) && result->seriesColors)
        for (std::int32_t i = 0; i < result->seriesColorCount; ++i) {
            QColor colour = QColor::fromRgb(QRgb(zabi::seriesColorRgb(result->seriesColors[i])));
            // QColor::fromRgb ignores alpha, so it is set separately.
            colour.setAlpha(zabi::seriesColorAlpha(result->seriesColors[i]));
            look.seriesColors.append(colour);
        }

    // A record too short to hold the flag shows grid lines.
    look.gridLines = !(result->size >= offsetof(TDVChartResult, hideGridLines) + sizeof(result->hideGridLines) &&
                       result->hideGridLines);
    // One test decides for both titles; a shorter record empties them.
    const bool axisTitles = result->size >= offsetof(TDVChartResult, yAxisTitle) + sizeof(result->yAxisTitle);
    look.xAxisTitle = axisTitles ? text(result->xAxisTitle) : QString();
    look.yAxisTitle = axisTitles ? text(result->yAxisTitle) : QString();

    table = std::move(read);
    style = std::move(look);
    return true;
}

} // namespace tarnimpl
