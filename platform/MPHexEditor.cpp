/*
 * Draws a byte array as rows of hex and characters and lets the keyboard overwrite it half a byte
 * at a time. The scroll bar counts rows, not pixels, and its value is the first row painted;
 * painting, mouse hits and caret scrolling all start from it. The caret counts half bytes, so
 * twice the byte index plus one for the low half. Changes to data, caret or selection end in a
 * viewport update, which repaints from the fields.
 */
#include "MPHexEditor.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace {
constexpr int BytesPerRow = 16;
constexpr int Margin = 4;
} // namespace

TMPHexEditor::TMPHexEditor(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    FFontColor = palette().color(QPalette::Text);
}

int TMPHexEditor::rowHeight() const { return fontMetrics().height(); }
int TMPHexEditor::charWidth() const { return fontMetrics().horizontalAdvance(QLatin1Char('0')); }

void TMPHexEditor::LoadFromStream(const QByteArray &data)
{
    FData = data;
    FCaret = 0;
    FSelStart = FSelEnd = 0;
    FModified = false;
    updateScrollBar();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void TMPHexEditor::SelectAll()
{
    FSelStart = 0;
    FSelEnd = FData.size();
    viewport()->update();
}

void TMPHexEditor::SetFontColor(const QColor &color)
{
    FFontColor = color;
    viewport()->update();
}

void TMPHexEditor::updateScrollBar()
{
    // Rounds up, so 17 bytes make (17 + 15) / 16 = 2 rows. With 100 rows and 20 visible the range
    // is 0 to 80, and the last page is full.
    const qint64 rows = (FData.size() + BytesPerRow - 1) / BytesPerRow;
    const int visible = std::max(1, viewport()->height() / std::max(1, rowHeight()));
    verticalScrollBar()->setRange(0, int(std::max<qint64>(0, rows - visible)));
    verticalScrollBar()->setPageStep(visible);
}

void TMPHexEditor::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void TMPHexEditor::ensureCaretVisible()
{
    // Scrolls no further than needed. With first row 5, 20 visible and the caret in row 30, the
    // new first row is 30 - 20 + 1 = 11, which puts the caret's row last.
    const int row = int(CaretByte() / BytesPerRow);
    const int visible = std::max(1, viewport()->height() / std::max(1, rowHeight()));
    if (row < verticalScrollBar()->value())
        verticalScrollBar()->setValue(row);
    else if (row >= verticalScrollBar()->value() + visible)
        verticalScrollBar()->setValue(row - visible + 1);
}

void TMPHexEditor::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.setFont(font());
    const int h = rowHeight();
    const int w = charWidth();
    const int first = verticalScrollBar()->value();
    // Eight offset digits and a gap of two make 10 characters; each byte then takes three, two
    // digits and a space. mousePressEvent works out the same left edge for itself, so a change
    // here must be made there too.
    const int hexLeft = Margin + 10 * w;
    const int textLeft = hexLeft + (BytesPerRow * 3 + 2) * w;
    const QColor selection = palette().color(QPalette::Highlight);
    for (int row = first, y = 0; y < viewport()->height(); ++row, y += h) {
        const qint64 start = qint64(row) * BytesPerRow;
        // Empty data still gets its first row, with just the offset; the next row starts at 16 and
        // ends the loop.
        if (start >= FData.size() && !(start == 0 && FData.isEmpty()))
            break;
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(Margin, y + fontMetrics().ascent(), QStringLiteral("%1").arg(start, 8, 16, QLatin1Char('0')));
        for (int i = 0; i < BytesPerRow && start + i < FData.size(); ++i) {
            const qint64 at = start + i;
            const auto byte = quint8(FData[at]);
            const QRect hexCell(hexLeft + i * 3 * w, y, 2 * w, h);
            const QRect textCell(textLeft + i * w, y, w, h);
            if (at >= FSelStart && at < FSelEnd) {
                painter.fillRect(hexCell, selection);
                painter.fillRect(textCell, selection);
            }
            // The caret is a bar two pixels high under one digit, drawn after the selection fill
            // so that the fill does not cover it.
            if (at == CaretByte() && hasFocus())
                painter.fillRect(QRect(hexCell.left() + int(FCaret % 2) * w, y + h - 2, w, 2), FFontColor);
            painter.setPen(FFontColor);
            painter.drawText(hexCell, Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper());
            painter.drawText(textCell, Qt::AlignLeft | Qt::AlignVCenter,
                             byte >= 32 && byte < 127 ? QString(QChar(byte)) : QStringLiteral("."));
        }
    }
}

void TMPHexEditor::mousePressEvent(QMouseEvent *event)
{
    const int w = std::max(1, charWidth());
    const int hexLeft = Margin + 10 * w;
    const int row = verticalScrollBar()->value() + int(event->position().y()) / std::max(1, rowHeight());
    const int column = (int(event->position().x()) - hexLeft) / w;
    // Column 7 is byte 7 / 3 = 2 of the row, and 7 % 3 = 1 means its low half; the space after a
    // byte counts as its high half. A click outside the hex part or past the data leaves the caret
    // but still clears the selection.
    if (column >= 0 && column < BytesPerRow * 3) {
        const qint64 byte = qint64(row) * BytesPerRow + column / 3;
        if (byte < FData.size())
            FCaret = byte * 2 + (column % 3 == 1 ? 1 : 0);
    }
    FSelStart = FSelEnd = 0;
    setFocus();
    viewport()->update();
}

void TMPHexEditor::keyPressEvent(QKeyEvent *event)
{
    // The owner's handler sees each key first, and true from it stops all handling here, Select
    // All included.
    if (OnKeyDown && OnKeyDown(event))
        return;
    // Three bytes give 5 as the last half byte; empty data gives 0.
    const qint64 last = std::max<qint64>(0, FData.size() * 2 - 1);
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left: FCaret = std::max<qint64>(0, FCaret - 1); break;
    case Qt::Key_Right: FCaret = std::min(last, FCaret + 1); break;
    // One row is 32 half bytes. In the first row the caret goes to byte 0 but keeps its half: from
    // 5 it goes to max(1, -27) = 1.
    case Qt::Key_Up: FCaret = std::max<qint64>(FCaret % 2, FCaret - 2 * BytesPerRow); break;
    case Qt::Key_Down: FCaret = std::min(last, FCaret + 2 * BytesPerRow); break;
    case Qt::Key_Home: FCaret = 0; break;
    case Qt::Key_End: FCaret = last; break;
    default: {
        bool ok = false;
        const int digit = event->text().toInt(&ok, 16);
        if (!ok || event->text().size() != 1 || FReadOnlyView || FData.isEmpty()) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        auto byte = quint8(FData[CaretByte()]);
        // For the byte 3A and the digit 7, the low half gives 37 and the high half 7A.
        byte = FCaret % 2 ? quint8((byte & 0xF0) | digit) : quint8((byte & 0x0F) | (digit << 4));
        FData[CaretByte()] = char(byte);
        FCaret = std::min(last, FCaret + 1);
        // Byte, caret and flag are all set before OnChange runs, so a handler reads the new state.
        FModified = true;
        if (OnChange)
            OnChange();
    }
    }
    FSelStart = FSelEnd = 0;
    ensureCaretVisible();
    viewport()->update();
}
