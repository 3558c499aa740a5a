#include "AIAssistantChatRichEdit.h"

#include "ChatRtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextLayout>

TAIAssistantChatRichEdit::TAIAssistantChatRichEdit(QWidget *AParent) : QTextEdit(AParent)
{
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The text is only read: the keys still move the selection, but no
    // caret blinks in it.
    setCursorWidth(0);
    document()->setDocumentMargin(0);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { RequestSize(); });
}

void TAIAssistantChatRichEdit::LoadText(const QString &AText)
{
    if (FPlainText) {
        // A pooled edit keeps the character format its last text ended in
        // (inline code, say); plain text starts from the widget's own.
        clear();
        setCurrentCharFormat(QTextCharFormat());
        setPlainText(AText);
    } else
        LoadRTF(AText.toUtf8());
}

void TAIAssistantChatRichEdit::LoadRTF(const QByteArray &AUtf8Rtf)
{
    TChatRtfReader::Read(document(), AUtf8Rtf, logicalDpiY());
    RequestSize();
}

void TAIAssistantChatRichEdit::SetLineSpacing(int APixels)
{
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(APixels, QTextBlockFormat::FixedHeight);
    cursor.mergeBlockFormat(format);
    RequestSize();
}

int TAIAssistantChatRichEdit::LineCount() const
{
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() ? qMax(1, block.layout()->lineCount()) : 1;
    return lines;
}

void TAIAssistantChatRichEdit::RequestSize()
{
    document()->setTextWidth(viewport()->width() > 0 ? viewport()->width() : width());
    const QSizeF size = document()->documentLayout()->documentSize();
    FRequestedSize = QRect(0, 0, qCeil(size.width()), qCeil(size.height()));
}

void TAIAssistantChatRichEdit::resizeEvent(QResizeEvent *AEvent)
{
    QTextEdit::resizeEvent(AEvent);
    RequestSize();
}

void TAIAssistantChatRichEdit::keyPressEvent(QKeyEvent *AEvent)
{
    QTextEdit::keyPressEvent(AEvent);
    const int key = AEvent->key();
    if (AEvent->modifiers() == Qt::NoModifier &&
        (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // A read-only text takes no line break; the window's default and
        // cancel buttons get the key.
        AEvent->ignore();
    }
}

QList<QRectF> TAIAssistantChatRichEdit::RangeRects(int AFrom, int ATo) const
{
    QList<QRectF> rects;
    QAbstractTextDocumentLayout *documentLayout = document()->documentLayout();
    for (QTextBlock block = document()->findBlock(AFrom); block.isValid() && block.position() < ATo;
         block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (!layout)
            continue;
        const QPointF origin = documentLayout->blockBoundingRect(block).topLeft();
        const int from = qMax(AFrom - block.position(), 0);
        const int to = qMin(ATo - block.position(), block.length() - 1);
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int start = qMax(from, line.textStart());
            const int end = qMin(to, line.textStart() + line.textLength());
            if (start >= end)
                continue;
            const qreal x1 = line.cursorToX(start);
            const qreal x2 = line.cursorToX(end);
            rects << QRectF(origin.x() + qMin(x1, x2), origin.y() + line.y(), qAbs(x2 - x1), line.height());
        }
    }
    return rects;
}

// The text layout clips every line that holds a marked or selected range to
// the line's box, and the ink of "_" and of descenders reaches below it: the
// marks are painted under the whole text, which is drawn unclipped, and only
// the selected range is drawn once more in the selection's colours.
void TAIAssistantChatRichEdit::paintEvent(QPaintEvent *AEvent)
{
    const QList<QTextEdit::ExtraSelection> marks = extraSelections();
    const QTextCursor selected = textCursor();
    if (marks.isEmpty() && !selected.hasSelection()) {
        QTextEdit::paintEvent(AEvent);
        return;
    }
    QPainter painter(viewport());
    const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    painter.translate(offset);
    const QRectF clip = QRectF(AEvent->rect()).translated(-offset);
    painter.setClipRect(clip);
    for (const QTextEdit::ExtraSelection &mark : marks)
        for (const QRectF &rect : RangeRects(mark.cursor.selectionStart(), mark.cursor.selectionEnd()))
            painter.fillRect(rect, mark.format.background());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette = palette();
    context.cursorPosition = -1;
    document()->documentLayout()->draw(&painter, context);
    if (!selected.hasSelection())
        return;
    QRegion region;
    for (const QRectF &rect : RangeRects(selected.selectionStart(), selected.selectionEnd()))
        region += rect.toAlignedRect();
    painter.setClipRegion(region, Qt::IntersectClip);
    QAbstractTextDocumentLayout::Selection selection;
    selection.cursor = selected;
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    selection.format.setBackground(palette().brush(group, QPalette::Highlight));
    selection.format.setForeground(palette().brush(group, QPalette::HighlightedText));
    context.selections = {selection};
    document()->documentLayout()->draw(&painter, context);
}
