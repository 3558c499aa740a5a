/*
 * Draws the chart kinds made of text cells: tables, pivots and the selectable items of a control.
 * drawTable and drawPivot first turn their data into a grid of GridText rows, header first, and
 * hand it to drawGrid, which sets column widths and cuts off what does not fit. Because that cut
 * is at the bottom, both callers choose their rows beforehand. Row heights must agree between the
 * code that counts rows and the code that draws them, and controls take their boxes from
 * layoutControl for the same reason.
 */
#include "ChartPainting.h"

#include "ChartGeometry.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace tarn::painting {

namespace {

// ---------------------------------------------------------------- tables

double gridRowHeight(const Ctx &c) { return c.fm.height() + 10; }

// One cell with its role: number aligns right, while header and total select the bold font. The
// callers fill it by position in braces, so the order of the fields matters.
struct GridText {
    QString text;
    bool number = false;
    bool header = false;
    bool total = false;
};

// A grid of texts: the first row is the header; columns share the width
// by their content, rows that do not fit are left off.
void drawGrid(Ctx &c, const QRectF &body, const QList<QList<GridText>> &grid)
{
    if (grid.isEmpty())
        return;
    const int cols = int(grid.first().size());
    const double rowH = gridRowHeight(c);
    QList<double> widths(cols, 30);
    // Only the first 200 rows are measured, which bounds the cost for long grids; a wider text
    // further down is elided.
    const int sample = std::min<int>(int(grid.size()), 200);
    for (int r = 0; r < sample; ++r) {
        for (int col = 0; col < cols && col < grid[r].size(); ++col) {
            const QFontMetricsF &m = grid[r][col].header || grid[r][col].total ? c.fmBold : c.fm;
            // The 16 is the 8 pixels of padding on each side that the drawing below takes off
            // again.
            widths[col] = std::max(widths[col], m.horizontalAdvance(grid[r][col].text) + 16);
        }
    }
    // Stays the width before shrinking, so min(total, body.width()) below is the drawn width of
    // the grid in both cases.
    double total = 0;
    for (double w : widths)
        total += w;
    if (total > body.width()) {
        // Shrink the wide columns first, down to a share of the width each.
        const double fair = body.width() / cols;
        double fixed = 0, flexible = 0;
        for (double w : widths)
            (w <= fair ? fixed : flexible) += w;
        // Columns within the fair share keep their width and the others split the rest in
        // proportion. In a body of 300, widths 60, 200 and 300 have a fair share of 100, leaving
        // 240 for the last two, which become 96 and 144.
        const double room = std::max(0.0, body.width() - fixed);
        for (double &w : widths)
            if (w > fair)
                w = flexible > 0 ? w * room / flexible : fair;
    }
    const bool dark = c.style.theme == ChartTheme::Dark;
    QColor stripe = c.tc.surface;
    stripe.setAlphaF(dark ? 0.5 : 0.6);
    double y = body.top();
    for (int r = 0; r < grid.size(); ++r) {
        // Half a pixel of tolerance, so a row that fits but for rounding is still drawn.
        if (y + rowH > body.bottom() + 0.5)
            break;
        double x = body.left();
        // The first cell speaks for the whole row. Stripes go by position in the grid, so they
        // stay in place when a table shows a later window of rows.
        const bool header = !grid[r].isEmpty() && grid[r].first().header;
        if (header) {
            c.p.setPen(Qt::NoPen);
            c.p.setBrush(c.tc.surface);
            c.p.drawRect(QRectF(body.left(), y, std::min(total, body.width()), rowH));
        } else if (r % 2 == 0) {
            c.p.setPen(Qt::NoPen);
            c.p.setBrush(stripe);
            c.p.drawRect(QRectF(body.left(), y, std::min(total, body.width()), rowH));
        }
        for (int col = 0; col < cols && col < grid[r].size(); ++col) {
            const GridText &cell = grid[r][col];
            const QRectF box(x + 8, y, widths[col] - 16, rowH);
            const bool strong = cell.header || cell.total;
            c.p.setFont(strong ? c.bold : c.font);
            c.p.setPen(cell.header ? c.tc.text : (cell.total ? c.tc.text : c.tc.text));
            c.p.drawText(box, (cell.number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                         (strong ? c.fmBold : c.fm).elidedText(cell.text, Qt::ElideRight, box.width()));
            x += widths[col];
        }
        c.p.setPen(QPen(c.tc.grid, 1));
        c.p.drawLine(QPointF(body.left(), y + rowH), QPointF(body.left() + std::min(total, body.width()), y + rowH));
        y += rowH;
    }
}

} // namespace

// Inverse of tableRowsShown: with rows of 25, 10 data rows and 60 around the body this gives 60 +
// 275 + 1 = 336. The extra pixel keeps the truncation there from losing the last row.
double tableHeight(const Ctx &c, const QRectF &rect, const ChartTable &table)
{
    const Frame frame = layoutFrame(c, rect, {});
    // The header and every row, in the body, with the room around it that
    // the frame leaves.
    const double around = rect.height() - frame.body.height();
    return std::max(rect.height(), std::ceil(around + gridRowHeight(c) * double(table.rows.size() + 1)) + 1);
}

int tableRowsShown(const Ctx &c, const QRectF &rect, const ChartTable &table)
{
    // The header takes one row of the body; the rows that fit below it.
    const Frame frame = layoutFrame(c, rect, {});
    // A body of 130 with rows of 25 holds 5 rows, so 4 besides the header. Without the lower bound
    // a body too small for the header would give -1.
    return std::clamp(int(frame.body.height() / gridRowHeight(c)) - 1, 0, int(table.rows.size()));
}

void drawTable(Ctx &c, const QRectF &rect, const ChartTable &table)
{
    const Frame frame = layoutFrame(c, rect, {});
    drawTitle(c, frame);
    QList<QList<GridText>> grid;
    QList<GridText> header;
    for (const ChartColumn &col : table.columns)
        header.append({col.name, col.type == ColumnType::Number, true});
    grid.append(header);
    const int fit = tableRowsShown(c, rect, table);
    const int rowCount = int(table.rows.size());
    // fit never exceeds rowCount, so the upper bound is not negative, as clamp requires. With 100
    // rows and 20 shown, a firstRow of 95 becomes 80, which keeps the window full.
    const int first = std::clamp(c.style.firstRow, 0, rowCount - fit);
    // Values of a column share their decimals (up to two) and are grouped
    // by thousands; numbers that name things (dimensions) stay as they are.
    QList<int> decimals(table.columns.size(), -1);
    for (int col = 0; col < table.columns.size(); ++col) {
        const ColumnRole role = table.columns[col].role;
        if (table.columns[col].type != ColumnType::Number || role == ColumnRole::Dimension ||
            role == ColumnRole::Series)
            continue;
        // From here the count only grows, and only the shown rows are looked at. A 2.5 is not
        // whole, so it raises the count to 1; a later 3.14 raises it to 2 and the first then reads
        // "2.50". Columns left at -1 are not reformatted.
        decimals[col] = 0;
        for (int r = first; r < first + fit; ++r) {
            const double d = cellNumber(table.rows[r].value(col));
            if (!std::isfinite(d))
                continue;
            for (int k = decimals[col]; k < 2; ++k) {
                const double p = std::pow(10.0, k);
                if (std::abs(std::round(d * p) - d * p) < 1e-6)
                    break;
                decimals[col] = k + 1;
            }
        }
    }
    static const QLocale grouping(QLocale::English, QLocale::UnitedStates);
    for (int r = first; r < first + fit; ++r) {
        QList<GridText> line;
        for (int col = 0; col < table.columns.size(); ++col) {
            const QVariant v = table.rows[r].value(col);
            const bool number = table.columns[col].type == ColumnType::Number;
            // NaN sends the cell to cellText, as happens with cells that hold no finite number.
            const double d = decimals[col] >= 0 ? cellNumber(v) : kNaN;
            line.append({std::isfinite(d) ? grouping.toString(d, 'f', decimals[col]) : cellText(v, table.columns[col].type),
                         number});
        }
        grid.append(line);
    }
    drawGrid(c, frame.body, grid);
    // When every row is shown there is nothing to indicate; past this point rowCount is greater
    // than fit.
    if (fit >= rowCount || rowCount == 0)
        return;
    // Rows above or below the ones shown: a thin bar at the right edge says
    // where the shown ones lie among them all.
    const double track = frame.body.height(), width = 4;
    const QRectF bar(frame.body.right() - width, frame.body.top(), width, track);
    // With 100 rows, 20 shown and a track of 400 the thumb is 80 long. The offset runs over the
    // remaining 320, so the last window, first = 80, puts the thumb exactly at the bottom. The
    // minimum of 12 keeps it visible for very long tables.
    const double thumb = std::max(12.0, track * fit / rowCount);
    const double top = bar.top() + (track - thumb) * first / std::max(1, rowCount - fit);
    c.p.save();
    c.p.setPen(Qt::NoPen);
    QColor shade = c.tc.axis;
    shade.setAlpha(60);
    c.p.setBrush(shade);
    c.p.drawRoundedRect(bar, 2, 2);
    shade.setAlpha(170);
    c.p.setBrush(shade);
    c.p.drawRoundedRect(QRectF(bar.left(), top, width, thumb), 2, 2);
    c.p.restore();
}

void drawPivot(Ctx &c, const QRectF &rect, const ChartTable &table, const PivotedData &data)
{
    const Frame frame = layoutFrame(c, rect, {});
    drawTitle(c, frame);
    QList<QList<GridText>> grid;
    QList<GridText> header;
    const QList<int> dims = columnsWithRole(table, ColumnRole::Dimension);
    QStringList dimNames;
    for (int d : dims)
        dimNames.append(table.columns[d].name);
    header.append({dimNames.join(QStringLiteral(" / ")), false, true});
    for (const ChartSeries &s : data.series)
        header.append({s.name, true, true});
    header.append({c.style.grandTotalText, true, true});
    grid.append(header);
    // Totals run over all categories, including those whose rows are dropped further down for lack
    // of room.
    QList<double> columnTotals(data.series.size(), 0.0);
    double grand = 0;
    for (int cat = 0; cat < data.categories.size(); ++cat) {
        QList<GridText> line;
        line.append({data.categories[cat], false});
        double rowTotal = 0;
        for (int s = 0; s < data.series.size(); ++s) {
            // Each series must hold a value for every category, as the index is not checked
            // against its size. A missing value leaves a blank cell and adds nothing to the sums.
            const double v = data.series[s].values[cat];
            line.append({std::isfinite(v) ? formatValue(v) : QString(), true});
            if (std::isfinite(v)) {
                rowTotal += v;
                columnTotals[s] += v;
            }
        }
        grand += rowTotal;
        line.append({formatValue(rowTotal), true, false, true});
        grid.append(line);
    }
    // The grand-total row goes last and must stay visible: drop rows above
    // it that would push it out.
    QList<GridText> totals;
    totals.append({c.style.grandTotalText, false, false, true});
    for (double t : columnTotals)
        totals.append({formatValue(t), true, false, true});
    totals.append({formatValue(grand), true, false, true});
    // Must equal gridRowHeight, or the totals row would be counted as fitting where drawGrid cuts
    // it off.
    const double rowH = c.fm.height() + 10;
    const int fit = std::max(1, int(frame.body.height() / rowH));
    // With room for 5 rows, a header and 10 categories shrink to the header and 3 categories, and
    // the totals row becomes the fifth. The header is never removed.
    while (grid.size() + 1 > fit && grid.size() > 1)
        grid.removeLast();
    grid.append(totals);
    drawGrid(c, frame.body, grid);
}

// ---------------------------------------------------------------- control

ControlLayout layoutControl(const Ctx &c, const QRectF &rect, const ChartTable &table)
{
    ControlLayout layout;
    layout.frame = layoutFrame(c, rect, {});
    const QList<int> dims = columnsWithRole(table, ColumnRole::Dimension);
    if (dims.isEmpty())
        return layout;
    // Only the first dimension supplies items, in the order in which its values first appear.
    const int col = dims.first();
    QSet<QString> seen;
    const QRectF body = layout.frame.body;
    const double h = c.fm.height() + 12;
    const double gap = 8;
    double x = body.left(), y = body.top();
    for (const auto &row : table.rows) {
        const QVariant v = row.value(col);
        const QString text = cellText(v, table.columns[col].type);
        // Values count as equal when their texts are, and the item carries the value of the first
        // such row.
        if (seen.contains(text))
            continue;
        seen.insert(text);
        // Sized for the bold text of a chosen item, so choosing never
        // moves or cuts an item.
        const double w = std::min(body.width(), c.fmBold.horizontalAdvance(text) + 28);
        // The first test keeps an item as wide as the body from wrapping off a line that is still
        // empty. In a body of 200, items of 90 and 80 share a line; a third of 60 would end at 246
        // and moves down.
        if (x > body.left() && x + w > body.right()) {
            x = body.left();
            y += h + gap;
        }
        if (y + h > body.bottom())
            break;
        layout.items.append({QRectF(x, y, w, h), text, v});
        x += w + gap;
    }
    return layout;
}

void drawControl(Ctx &c, const QRectF &rect, const ChartTable &table)
{
    const ControlLayout layout = layoutControl(c, rect, table);
    drawTitle(c, layout.frame);
    // Chosen values are matched by text, formatted with the same column type that layoutControl
    // used; otherwise they would not match the items.
    QSet<QString> chosen;
    const QList<int> dims = columnsWithRole(table, ColumnRole::Dimension);
    const ColumnType type = dims.isEmpty() ? ColumnType::Text : table.columns[dims.first()].type;
    for (const QVariant &v : c.style.selectedValues)
        chosen.insert(cellText(v, type));
    const QColor accent = c.colour(0);
    for (const ControlItem &item : layout.items) {
        const bool on = chosen.contains(item.text);
        c.p.setPen(on ? QPen(accent, 1) : QPen(c.tc.grid, 1));
        c.p.setBrush(on ? accent : c.tc.surface);
        // Inset by half a pixel so the one-pixel outline stays inside the box; a radius of half
        // the height gives round ends.
        c.p.drawRoundedRect(item.box.adjusted(0.5, 0.5, -0.5, -0.5), item.box.height() / 2, item.box.height() / 2);
        c.p.setFont(on ? c.bold : c.font);
        c.p.setPen(on ? textOn(accent) : c.tc.text);
        // Takes off the 28 pixels that layoutControl added, so a text is elided only where its box
        // was capped at the body's width.
        const QRectF textBox = item.box.adjusted(14, 0, -14, 0);
        c.p.drawText(textBox, Qt::AlignCenter, (on ? c.fmBold : c.fm).elidedText(item.text, Qt::ElideRight, textBox.width()));
    }
}

} // namespace tarn::painting
