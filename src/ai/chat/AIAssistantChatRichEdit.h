// The read-only text control of the chat: plain text, or the RTF that the
// Markdown converter writes (read by TChatRtfReader), and the size its
// content asks for at the control's width, which the message panels use to
// fit their bubbles. Enter and Escape without modifiers go on to the window,
// so dialog keys keep working while the text has the focus. Main thread.
#pragma once

#include <QList>
#include <QRect>
#include <QRectF>
#include <QTextEdit>

class TAIAssistantChatRichEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit TAIAssistantChatRichEdit(QWidget *AParent = nullptr);

    // The size the content needs at the current width; empty before any.
    QRect RequestedSize() const { return FRequestedSize; }
    bool PlainText() const { return FPlainText; }
    void SetPlainText(bool AValue) { FPlainText = AValue; }
    // Plain-text mode: the text as it stands; otherwise the text is RTF.
    void LoadText(const QString &AText);
    void LoadRTF(const QByteArray &AUtf8Rtf);
    // Fixed line spacing in pixels for the whole plain text.
    void SetLineSpacing(int APixels);
    // The number of laid-out lines at the current width.
    int LineCount() const;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    void RequestSize();
    // Where the characters AFrom to ATo stand, one rectangle per line, in
    // document coordinates.
    QList<QRectF> RangeRects(int AFrom, int ATo) const;

    QRect FRequestedSize;
    bool FPlainText = true;
};
