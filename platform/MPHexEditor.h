// TMPHexEditor: a small hex editor: each row shows an offset, sixteen bytes
// in hex and the same bytes as characters. Typing a hex digit overwrites
// the half byte under the caret and moves on; the arrow keys move the
// caret; Ctrl+A selects every byte. It edits in place and never changes
// the length of the data. Main thread only.
#pragma once

#include <QAbstractScrollArea>
#include <QByteArray>

#include <functional>

class TMPHexEditor : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit TMPHexEditor(QWidget *parent = nullptr);

    // Replaces the bytes; clears the selection and the modified flag.
    void LoadFromStream(const QByteArray &data);
    const QByteArray &Data() const { return FData; }
    qint64 DataSize() const { return FData.size(); }
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }
    bool ReadOnlyView() const { return FReadOnlyView; }
    void SetReadOnlyView(bool value) { FReadOnlyView = value; }
    void SelectAll();
    // The selected byte range [start, end), empty when nothing is selected.
    QPair<qint64, qint64> Selection() const { return {FSelStart, FSelEnd}; }
    qint64 CaretByte() const { return FCaret / 2; }
    void SetFontColor(const QColor &color);

    std::function<void()> OnChange;
    std::function<bool(QKeyEvent *)> OnKeyDown;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateScrollBar();
    void ensureCaretVisible();
    int rowHeight() const;
    int charWidth() const;

    QByteArray FData;
    qint64 FCaret = 0; // in half bytes
    qint64 FSelStart = 0, FSelEnd = 0;
    bool FModified = false;
    bool FReadOnlyView = false;
    QColor FFontColor;
};
