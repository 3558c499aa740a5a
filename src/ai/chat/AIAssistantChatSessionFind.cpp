#include "AIAssistantChatSessionPanel.h"

#include "AIAssistantChatMessagePanel.h"
#include "AIAssistantChatMessageValuePanel.h"
#include "AIAssistantChatScrollBox.h"
#include "CCZelmora.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

// ------------------------------------------------------------------- find

namespace {

// The rich edits of a message's values, in reading order.
QList<QTextEdit *> TextEditsOf(TAIAssistantChatMessagePanel *APanel)
{
    QList<QTextEdit *> edits;
    for (TAIAssistantChatMessageValuePanel *value : APanel->ValuePanels())
        if (auto *edit = qobject_cast<QTextEdit *>(value->ValueControl()))
            edits << edit;
    return edits;
}

void ClearSelection(TAIAssistantChatMessagePanel *APanel)
{
    for (QTextEdit *edit : TextEditsOf(APanel)) {
        QTextCursor cursor = edit->textCursor();
        cursor.clearSelection();
        edit->setTextCursor(cursor);
    }
}

} // namespace

bool TAIAssistantChatSessionPanel::FindInMessage(TAIAssistantChatMessagePanel *APanel, bool AForward, bool AFromEdge)
{
    QList<QTextEdit *> edits = TextEditsOf(APanel);
    if (!AForward)
        std::reverse(edits.begin(), edits.end());
    // Continue after the current match unless the walk enters the message.
    bool started = AFromEdge;
    for (QTextEdit *edit : std::as_const(edits)) {
        if (!started && !edit->textCursor().hasSelection())
            continue;
        if (started) {
            QTextCursor cursor = edit->textCursor();
            cursor.movePosition(AForward ? QTextCursor::Start : QTextCursor::End);
            edit->setTextCursor(cursor);
        }
        started = true;
        if (edit->find(FFindText, AForward ? QTextDocument::FindFlags() : QTextDocument::FindBackward)) {
            const QRect caret = edit->cursorRect();
            ScrollToScreenRect(QRect(edit->viewport()->mapToGlobal(caret.topLeft()), caret.size()));
            return true;
        }
        QTextCursor cursor = edit->textCursor();
        cursor.clearSelection();
        edit->setTextCursor(cursor);
    }
    return false;
}

void TAIAssistantChatSessionPanel::ScrollToScreenRect(const QRect &ARect)
{
    sbOutput->ScrollToScreenRect(ARect);
    AfterScroll();
}

bool TAIAssistantChatSessionPanel::FindText(const QString &AText, bool AForward, bool ARestart)
{
    return FindTextStep(AText, AForward, ARestart, true);
}

bool TAIAssistantChatSessionPanel::FindTextStep(const QString &AText, bool AForward, bool ARestart, bool AMayTurn)
{
    if (AText.isEmpty()) {
        for (TAIAssistantChatMessagePanel *panel : std::as_const(FMessagePanelList))
            ClearSelection(panel);
        FFindText.clear();
        FFindTextFound = false;
        return false;
    }
    if (AText != FFindText) {
        FFindText = AText;
        FFindTextFound = false;
        for (TAIAssistantChatMessagePanel *panel : std::as_const(FMessagePanelList)) {
            ClearSelection(panel);
            void *handle = panel->MessageHandle();
            if (!panel->isHidden() && handle &&
                CoreFacade->aiAssistantMessageObtainText(handle).contains(AText, Qt::CaseInsensitive))
                FFindTextFound = true;
        }
        ARestart = true;
    }
    if (!FFindTextFound)
        return false;
    if (ARestart && FActiveMessagePanel) {
        ClearSelection(FActiveMessagePanel);
        FActiveMessagePanel = nullptr;
    }
    const qsizetype count = FMessagePanelList.size();
    qsizetype index = FActiveMessagePanel ? FMessagePanelList.indexOf(FActiveMessagePanel)
                                          : (AForward ? 0 : count - 1);
    for (; index >= 0 && index < count; index += AForward ? 1 : -1) {
        TAIAssistantChatMessagePanel *panel = FMessagePanelList.at(index);
        void *handle = panel->MessageHandle();
        if (panel->isHidden() || !handle ||
            !CoreFacade->aiAssistantMessageObtainText(handle).contains(FFindText, Qt::CaseInsensitive))
            continue;
        const bool continuing = panel == FActiveMessagePanel;
        if (TextEditsOf(panel).isEmpty()) {
            // A message far from the view has no text controls yet.
            sbOutput->ensureWidgetVisible(panel, 0, 0);
            AfterScroll();
        }
        if (FindInMessage(panel, AForward, !continuing)) {
            if (FActiveMessagePanel && FActiveMessagePanel != panel)
                ClearSelection(FActiveMessagePanel);
            FActiveMessagePanel = panel;
            return true;
        }
    }
    // Past the last match the walk turns round, once.
    return AMayTurn && FindTextStep(AText, !AForward, false, false);
}
