#include "AIAssistantChatRichEdit.h"

#include "ChatRtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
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
