/*
 * Adds to a memo a painted hint, a vertical scroll bar switched by line count, stepwise wheel
 * scrolling and the forwarding of dialog keys. Text changes, pastes and resizes lead to
 * UpdateMemoScrollBar while automatic updating is on. Painting records whether the hint is on
 * view, and Change compares that record with the document to decide on a full repaint.
 */
#include "TextHintMemo.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

TTextHintMemo::TTextHintMemo(QWidget *AOwner) : TMemo(AOwner)
{
    connect(this, &QPlainTextEdit::textChanged, this, &TTextHintMemo::Change);
}

void TTextHintMemo::SetTextHint(const QString &AValue)
{
    FTextHint = AValue;
    viewport()->update();
}

void TTextHintMemo::SetAutoUpdateScrollBars(bool AValue)
{
    FAutoUpdateScrollBars = AValue;
    if (AValue)
        UpdateMemoScrollBar();
}

void TTextHintMemo::SetTextHintColor(TColor AValue)
{
    FTextHintColor = AValue;
    viewport()->update();
}

void TTextHintMemo::paintEvent(QPaintEvent *AEvent)
{
    TMemo::paintEvent(AEvent);
    if (document()->isEmpty() && !FTextHint.isEmpty()) {
        QPainter painter(viewport());
        painter.setFont(font());
        painter.setPen(ColorToQColor(FTextHintColor));
        const int margin = int(document()->documentMargin());
        // With a document margin of 4 the hint starts at x 5 and y 4.
        const QRect area = viewport()->rect().adjusted(margin + 1, margin, -margin, -margin);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, FTextHint);
        FTextHintShowing = true;
    } else {
        FTextHintShowing = false;
    }
}

void TTextHintMemo::Change()
{
    if (!FTextHint.isEmpty()) {
        const bool empty = document()->isEmpty();
        // The hint can fill the whole viewport, so a repaint of just the edited line could leave
        // parts of it behind.
        if ((empty && !FTextHintShowing) || (!empty && FTextHintShowing))
            viewport()->update();
    }
    if (FAutoUpdateScrollBars && !FIsPasting)
        UpdateMemoScrollBar();
}

void TTextHintMemo::insertFromMimeData(const QMimeData *ASource)
{
    // Each change during a paste would otherwise recount the lines; the flag puts that off to one
    // update at the end.
    FIsPasting = true;
    TMemo::insertFromMimeData(ASource);
    FIsPasting = false;
    if (FAutoUpdateScrollBars) {
        UpdateMemoScrollBar();
        // The scroll bar may have narrowed the text and wrapped it anew, moving the cursor's line.
        ensureCursorVisible();
    }
}

void TTextHintMemo::resizeEvent(QResizeEvent *AEvent)
{
    TMemo::resizeEvent(AEvent);
    if (FAutoUpdateScrollBars)
        UpdateMemoScrollBar();
}

int TTextHintMemo::LineCount() const
{
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        // A block not laid out yet counts as one line: blocks of 1 and 3 lines and one without a
        // layout make 5.
        lines += layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
    }
    return lines;
}

void TTextHintMemo::UpdateMemoScrollBar()
{
    const int lineHeight = qMax(1, fontMetrics().lineSpacing());
    // A line shown in part does not count: 100 pixels at 16 per line hold 6, so the bar appears
    // from the seventh line on.
    const int visible = qMax(1, viewport()->height() / lineHeight);
    setVerticalScrollBarPolicy(visible < LineCount() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TTextHintMemo::wheelEvent(QWheelEvent *AEvent)
{
    const Qt::KeyboardModifiers modifiers = AEvent->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    // A wrapping memo has no horizontal scroll bar; it scrolls line by line.
    if (lineWrapMode() == QPlainTextEdit::NoWrap || modifiers != Qt::NoModifier) {
        TMemo::wheelEvent(AEvent);
        return;
    }
    const bool up = AEvent->angleDelta().y() > 0;
    // With Qt's usual 3 wheel lines this makes 4 single steps.
    const int steps = QApplication::wheelScrollLines() + 1;
    for (int step = 0; step < steps; ++step)
        verticalScrollBar()->triggerAction(up ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
    AEvent->accept();
}

void TTextHintMemo::keyPressEvent(QKeyEvent *AEvent)
{
    const bool enter = AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter;
    const bool escape = AEvent->key() == Qt::Key_Escape;
    const Qt::KeyboardModifiers modifiers =
        AEvent->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    if ((enter && FForwardEnterKey) || (escape && FForwardEscapeKey)) {
        // The window's default or Cancel button answers the plain key; with
        // a modifier the key goes nowhere, and Enter never makes a line.
        if (modifiers == Qt::NoModifier)
            if (QWidget *form = window(); form && form != this) {
                // A memo that is its own window is left out above, or it would send the key to
                // itself without end.
                QKeyEvent forwarded(QEvent::KeyPress, AEvent->key(), Qt::NoModifier);
                QApplication::sendEvent(form, &forwarded);
            }
        AEvent->accept();
        return;
    }
    if (AEvent->matches(QKeySequence::SelectAll)) {
        selectAll();
        AEvent->accept();
        return;
    }
    TMemo::keyPressEvent(AEvent);
}
