#include "AIAssistantChatScrollBox.h"

#include <QScrollBar>

TAIAssistantChatScrollBox::TAIAssistantChatScrollBox(QWidget *AOwner) : TScrollBox(AOwner)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    verticalScrollBar()->setTracking(true);
}

bool TAIAssistantChatScrollBox::IsVertScrollBarAtBottom() const
{
    const QScrollBar *bar = verticalScrollBar();
    return bar->value() >= bar->maximum();
}

void TAIAssistantChatScrollBox::ScrollToBottom()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

void TAIAssistantChatScrollBox::ScrollToClientRect(QRect ARect)
{
    const QSize view = viewport()->size();
    if (ARect.left() < 0) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + ARect.left());
    } else if (ARect.right() + 1 > view.width()) {
        if (ARect.width() > view.width())
            ARect.setWidth(view.width());
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + ARect.right() + 1 - view.width());
    }
    if (ARect.top() < 0) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + ARect.top());
    } else if (ARect.bottom() + 1 > view.height()) {
        if (ARect.height() > view.height())
            ARect.setHeight(view.height());
        verticalScrollBar()->setValue(verticalScrollBar()->value() + ARect.bottom() + 1 - view.height());
    }
    viewport()->update();
}

void TAIAssistantChatScrollBox::ScrollToScreenRect(const QRect &ARect)
{
    const QPoint topLeft = viewport()->mapFromGlobal(ARect.topLeft());
    ScrollToClientRect(QRect(topLeft, ARect.size()));
}

void TAIAssistantChatScrollBox::resizeEvent(QResizeEvent *AEvent)
{
    const bool atBottom = IsVertScrollBarAtBottom();
    TScrollBox::resizeEvent(AEvent);
    if (atBottom)
        ScrollToBottom();
}

void TAIAssistantChatScrollBox::scrollContentsBy(int ADx, int ADy)
{
    TScrollBox::scrollContentsBy(ADx, ADy);
    if (ADy != 0) {
        viewport()->update();
        if (OnVScroll)
            OnVScroll(this);
    }
}

bool TAIAssistantChatScrollBox::focusNextPrevChild(bool ANext)
{
    // Moving the focus into a message's text or editor must not scroll the
    // chat; Qt's scroll area would bring the focused child into view.
    return QWidget::focusNextPrevChild(ANext);
}
