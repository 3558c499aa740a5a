/*
 * Draws sample text as a grid of equal cells and turns mouse positions into column breaks. A pixel
 * becomes a visible column by dividing by the cell width, and an absolute column by adding
 * FBreakShiftX; painting does the reverse. The scroll bars drive the shifts: their valueChanged
 * handlers copy the value into FBreakShiftX or FBreakShiftY and repaint. The mouse events go
 * through BreakMouseDown, BreakMouseMove and BreakMouseUp, which share the index of the pressed
 * break, and a drag is announced only at release.
 */
#include "FixedWidthBreakEditor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Columns the horizontal scroll bar reaches.
constexpr int MaxShiftX = 8192;
// Only this many sample lines widen the cells.
constexpr int MeasuredLines = 30;

} // namespace

TFixedWidthBreakEditor::TFixedWidthBreakEditor(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(false);
    setFocusPolicy(Qt::ClickFocus);
    sbBreakHorz = new QScrollBar(Qt::Horizontal, this);
    sbBreakHorz->setObjectName(QStringLiteral("sbBreakHorz"));
    sbBreakHorz->setRange(0, MaxShiftX);
    sbBreakVert = new QScrollBar(Qt::Vertical, this);
    sbBreakVert->setObjectName(QStringLiteral("sbBreakVert"));
    sbBreakVert->setRange(0, 0);
    connect(sbBreakHorz, &QScrollBar::valueChanged, this, [this](int value) {
        FBreakShiftX = value;
        update();
    });
    connect(sbBreakVert, &QScrollBar::valueChanged, this, [this](int value) {
        FBreakShiftY = value;
        update();
    });
    // Comes after both bars exist, since GridRect asks them for their size hints.
    CalculateBreakCharSize();
}

void TFixedWidthBreakEditor::Reset(const QList<qint32> &breaks, const QStringList &sampleLines)
{
    // The shifts are set directly as well, because a bar already at 0 sends no valueChanged.
    FBreakShiftX = FBreakShiftY = 0;
    sbBreakHorz->setValue(0);
    sbBreakVert->setValue(0);
    FFixedWidthBreakLines = breaks;
    FMouseDownBreakLineIndex = -1;
    SetSampleLines(sampleLines);
}

void TFixedWidthBreakEditor::SetSampleLines(const QStringList &sampleLines)
{
    FFixedWidthSampleTextData = sampleLines;
    // Qt clamps the value to the new range, so a shift beyond a shorter sample is pulled back
    // through valueChanged. The maximum is the line count, so the text can be scrolled until the
    // grid is empty.
    sbBreakVert->setRange(0, int(sampleLines.size()));
    CalculateBreakCharSize();
}

QList<qint32> TFixedWidthBreakEditor::StoredBreakLines() const
{
    QList<qint32> stored;
    for (const qint32 b : FFixedWidthBreakLines)
        stored.append(std::max<qint32>(1, b));
    // std::unique drops only neighbouring equals, so sorting comes first: 7, 0, 3, 7 is raised to
    // 7, 1, 3, 7, sorted to 1, 3, 7, 7 and reduced to 1, 3, 7.
    std::sort(stored.begin(), stored.end());
    stored.erase(std::unique(stored.begin(), stored.end()), stored.end());
    return stored;
}

QStringList TFixedWidthBreakEditor::SplitIntoChars(const QString &text, int skip)
{
    QStringList chars;
    int position = 0;
    for (qsizetype i = 0; i < text.size(); ++position) {
        // position counts characters while i counts UTF-16 units, so a pair moves i by 2 and
        // position by 1.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (position >= skip)
            chars.append(text.mid(i, length));
        i += length;
    }
    return chars;
}

void TFixedWidthBreakEditor::CalculateBreakCharSize()
{
    const QFontMetrics metrics(font());
    // The cell starts at the size of a W and only grows from there, so wider characters in the
    // measured lines still fit.
    FBreakCharWidth = metrics.horizontalAdvance(QLatin1Char('W')) + 2;
    FBreakCharHeight = metrics.height() + 2;
    const qsizetype lines = std::min<qsizetype>(MeasuredLines, FFixedWidthSampleTextData.size());
    for (qsizetype i = 0; i < lines; ++i)
        for (const QString &c : SplitIntoChars(FFixedWidthSampleTextData.at(i), 0)) {
            FBreakCharWidth = std::max(FBreakCharWidth, metrics.horizontalAdvance(c) + 2);
            FBreakCharHeight = std::max(FBreakCharHeight, metrics.boundingRect(c).height() + 2);
        }
    // At least 1, as a very narrow widget can leave the grid a width of 0.
    sbBreakHorz->setPageStep(std::max(1, GridRect().width() / FBreakCharWidth));
    update();
}

// With a cell height of 18 the ruler is 33 high; paintEvent then draws its line at y = 26 and the
// numbers on a baseline at 19, which leaves room for the break markers below the line.
int TFixedWidthBreakEditor::RulerHeight() const { return FBreakCharHeight + 15; }

QRect TFixedWidthBreakEditor::GridRect() const
{
    return QRect(0, RulerHeight(), std::max(0, width() - sbBreakVert->sizeHint().width()),
                 std::max(0, height() - RulerHeight() - sbBreakHorz->sizeHint().height()));
}

void TFixedWidthBreakEditor::PlaceScrollBars()
{
    const QRect grid = GridRect();
    sbBreakVert->setGeometry(grid.right() + 1, grid.top(), sbBreakVert->sizeHint().width(), grid.height());
    sbBreakHorz->setGeometry(0, grid.bottom() + 1, grid.width(), sbBreakHorz->sizeHint().height());
    sbBreakHorz->setPageStep(std::max(1, grid.width() / FBreakCharWidth));
}

int TFixedWidthBreakEditor::GetBreakLineIndex(int x, bool addIfMissing)
{
    // Truncation toward zero: a little left of the grid is its first column.
    const int col = x / FBreakCharWidth;
    if (addIfMissing && col == 0)
        return -1;
    // With cells 12 wide and a shift of 5, x = 30 gives col 2 and looks for a break at column 7.
    const auto found = std::find(FFixedWidthBreakLines.cbegin(), FFixedWidthBreakLines.cend(), col + FBreakShiftX);
    if (found != FFixedWidthBreakLines.cend())
        return int(found - FFixedWidthBreakLines.cbegin());
    // Left of the grid there is no column to add a break at.
    if (addIfMissing && col > 0) {
        FFixedWidthBreakLines.append(col + FBreakShiftX);
        update();
        emit BreaksChanged();
    }
    return -1;
}

void TFixedWidthBreakEditor::BreakMouseDown(int x, bool doubleClick)
{
    const int index = GetBreakLineIndex(x, false);
    FMouseDownBreakLineIndex = index;
    FMousePressedOnBreakPaintBox = true;
    FDragMoved = false;
    if (doubleClick) {
        if (index >= 0) {
            // Later indexes move down after the removal, so the pressed index is cleared to keep
            // the rest of this press from dragging another break.
            FFixedWidthBreakLines.removeAt(index);
            FMouseDownBreakLineIndex = -1;
            update();
            emit BreaksChanged();
        }
    } else if (index < 0) {
        // A new break is not dragged in the press that made it.
        GetBreakLineIndex(x, true);
    }
}

void TFixedWidthBreakEditor::BreakMouseMove(int x)
{
    if (!FMousePressedOnBreakPaintBox || FMouseDownBreakLineIndex < 0
        || FMouseDownBreakLineIndex >= FFixedWidthBreakLines.size())
        return;
    // Over (or left of) the first visible column the break waits, so a break
    // never reaches column 0 or below by dragging.
    const int col = x / FBreakCharWidth;
    if (x < 0 || col == 0)
        return;
    if (col + FBreakShiftX == FFixedWidthBreakLines.at(FMouseDownBreakLineIndex))
        return;
    // A break may land on another one's column; both stay in the list, and StoredBreakLines merges
    // them.
    FFixedWidthBreakLines[FMouseDownBreakLineIndex] = col + FBreakShiftX;
    FDragMoved = true;
    update();
}

void TFixedWidthBreakEditor::BreakMouseUp()
{
    FMousePressedOnBreakPaintBox = false;
    // A press that moved nothing sends no signal here; an added or removed break has already been
    // announced.
    if (FDragMoved) {
        FDragMoved = false;
        emit BreaksChanged();
    }
}

void TFixedWidthBreakEditor::mousePressEvent(QMouseEvent *event) { BreakMouseDown(event->position().toPoint().x(), false); }

void TFixedWidthBreakEditor::mouseDoubleClickEvent(QMouseEvent *event)
{
    BreakMouseDown(event->position().toPoint().x(), true);
}

void TFixedWidthBreakEditor::mouseMoveEvent(QMouseEvent *event) { BreakMouseMove(event->position().toPoint().x()); }

void TFixedWidthBreakEditor::mouseReleaseEvent(QMouseEvent *) { BreakMouseUp(); }

void TFixedWidthBreakEditor::wheelEvent(QWheelEvent *event)
{
    // One line per event, whatever the size of the turn; setValue then updates FBreakShiftY
    // through valueChanged.
    const int step = event->angleDelta().y() < 0 ? 1 : -1;
    sbBreakVert->setValue(std::clamp(FBreakShiftY + step, 0, sbBreakVert->maximum()));
    event->accept();
}

void TFixedWidthBreakEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    PlaceScrollBars();
}

void TFixedWidthBreakEditor::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The sizes come first, since RulerHeight, and with it the grid's position, depends on the
        // new cell height.
        CalculateBreakCharSize();
        PlaceScrollBars();
    }
}

void TFixedWidthBreakEditor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette colours = palette();
    QRect r = GridRect();
    painter.setPen(colours.color(QPalette::Mid));
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    r.adjust(1, 1, -1, -1);
    painter.fillRect(r, colours.color(QPalette::Base));
    painter.setPen(colours.color(QPalette::Text));
    // Rounded up so that a partly visible last cell is drawn too: 100 pixels with cells 12 wide
    // give 9 columns.
    const int cols = int(std::ceil(double(r.width()) / FBreakCharWidth));
    const int rows = int(std::ceil(double(r.height()) / FBreakCharHeight));
    painter.save();
    painter.setClipRect(r);
    const QFontMetrics metrics(font());
    for (int i = 0; i < rows; ++i) {
        const qsizetype line = qsizetype(i) + FBreakShiftY;
        if (line >= FFixedWidthSampleTextData.size())
            break;
        const QStringList chars = SplitIntoChars(FFixedWidthSampleTextData.at(line), FBreakShiftX);
        for (int j = 0; j < chars.size() && j < cols; ++j) {
            const QRect cell(r.left() + j * FBreakCharWidth, r.top() + i * FBreakCharHeight, FBreakCharWidth,
                             FBreakCharHeight);
            painter.drawText(cell, Qt::AlignCenter, chars.at(j));
        }
    }
    // Lifts the clip, as the ruler and the heads of the break markers lie above the grid.
    painter.restore();
    // The ruler: a short tick every column, a long one every fifth, the
    // absolute column number every tenth.
    const int base = r.top() - 8;
    painter.drawLine(r.left(), base, r.right(), base);
    for (int k = 0; k < cols; ++k) {
        const int x = r.left() + k * FBreakCharWidth;
        // With a shift of 7, k = 3 is column 10, which gets a long tick and its number.
        const int g = k + FBreakShiftX;
        painter.drawLine(x, g % 5 ? base - 2 : base - 5, x, base);
        if (g != 0 && g % 10 == 0) {
            const QString number = QString::number(g);
            painter.drawText(x - metrics.horizontalAdvance(number) / 2, base - 7, number);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing);
    for (const qint32 b : FFixedWidthBreakLines) {
        if (b < FBreakShiftX || b >= FBreakShiftX + cols)
            continue;
        // With a shift of 5, a break at 7 is drawn at the left edge of the third visible cell,
        // just before character 7.
        const int x = r.left() + (b - FBreakShiftX) * FBreakCharWidth;
        QPainterPath marker;
        marker.moveTo(x, r.top() - 7);
        marker.lineTo(x - 3, r.top() - 3);
        marker.lineTo(x + 3, r.top() - 3);
        marker.closeSubpath();
        painter.fillPath(marker, colours.color(QPalette::Text));
        painter.drawLine(x, r.top() - 3, x, r.bottom());
    }
}
