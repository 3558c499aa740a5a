// The break editor of a fixed-width text source: the first lines of the
// file on a grid of character cells under a ruler, where the user marks
// where each column ends. A click adds a break at the clicked column, a
// drag moves the break under the mouse, a double-click removes it. The
// editor only shows and edits the breaks; the caller loads them from and
// stores them into the import settings.
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QScrollBar;

class TFixedWidthBreakEditor : public QWidget {
    Q_OBJECT
public:
    explicit TFixedWidthBreakEditor(QWidget *parent = nullptr);

    // Break positions as character columns from 0: a break at column c lies
    // between characters c-1 and c. Kept in the order they were made.
    QList<qint32> FFixedWidthBreakLines;
    QStringList FFixedWidthSampleTextData;
    int FBreakCharWidth = 1;
    int FBreakCharHeight = 1;
    // First visible column and first visible sample line.
    int FBreakShiftX = 0;
    int FBreakShiftY = 0;
    bool FMousePressedOnBreakPaintBox = false;
    int FMouseDownBreakLineIndex = -1;

    QScrollBar *sbBreakHorz = nullptr;
    QScrollBar *sbBreakVert = nullptr;

    // Both shifts and scroll bars back to the start, then the breaks and
    // the sample lines given, the cells measured for them.
    void Reset(const QList<qint32> &breaks, const QStringList &sampleLines);
    // New sample lines (after a record delimiter change); breaks and shifts
    // stay.
    void SetSampleLines(const QStringList &sampleLines);
    // The breaks as the reader needs them: each at column 1 or more (a break
    // at 0 would make an empty first column), each once, left to right.
    QList<qint32> StoredBreakLines() const;

    // The index of the break at the visible column under x, or -1. With
    // addIfMissing a break is added there when none is, except at the first
    // visible column; the answer stays -1 then.
    int GetBreakLineIndex(int x, bool addIfMissing);
    // The characters of text from position skip on; a surrogate pair is one.
    static QStringList SplitIntoChars(const QString &text, int skip);
    void CalculateBreakCharSize();

    // The mouse as the user works it; x is in the editor's coordinates.
    void BreakMouseDown(int x, bool doubleClick);
    void BreakMouseMove(int x);
    void BreakMouseUp();

signals:
    // A break was added, moved or removed.
    void BreaksChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The rectangle of the character grid below the ruler.
    QRect GridRect() const;
    int RulerHeight() const;
    void PlaceScrollBars();
    bool FDragMoved = false;
};
