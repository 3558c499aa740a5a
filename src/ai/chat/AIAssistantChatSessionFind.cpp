/*
 * Searches the chat on two levels: FindTextStep walks the message panels, and FindInMessage walks
 * the text edits within one panel. The position between two steps is not stored as a number: it is
 * FActiveMessagePanel together with the selection in one of its edits, so code that clears a
 * selection also gives up the place to go on from. FFindText and FFindTextFound remember the text
 * and whether a search for it is worth a walk. FindMessage sets the same state for one given
 * message, so that later steps go on from there.
 */
#include "AIAssistantChatSessionPanel.h"

#include "AIAssistantChatMessagePanel.h"
#include "AIAssistantChatMessageValuePanel.h"
#include "AIAssistantChatScrollBox.h"
#include "CCZelmora.h"
#include "CMAIAssistantChatSession.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

// ------------------------------------------------------------------- find

namespace {

// The rich edits of a message's values, in reading order.
QList<QTextEdit *> TextEditsOf(TAIAssistantChatMessagePanel *APanel)
{
    // Values shown in other controls are left out, and the list is empty while the panel has no
    // text controls.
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

bool TAIAssistantChatSessionPanel::HighlightFindText(TAIAssistantChatMessagePanel *APanel, const QString &AText)
{
    bool found = false;
    // The call stands left of the "or" on purpose: the other way round, the first hit would keep
    // the remaining values from being marked.
    for (TAIAssistantChatMessageValuePanel *value : APanel->ValuePanels())
        found = value->HighlightFindText(AText) || found;
    return found;
}

// With AFromEdge the search enters at the first edit, or the last one when going backward. Without
// it, edits are skipped up to the one that holds the selection. On failure the old selection is
// still there.
bool TAIAssistantChatSessionPanel::FindInMessage(TAIAssistantChatMessagePanel *APanel, bool AForward, bool AFromEdge)
{
    QList<QTextEdit *> edits = TextEditsOf(APanel);
    if (!AForward)
        std::reverse(edits.begin(), edits.end());
    // Continue after the current match unless the walk enters the message.
    // The current match stays selected until another one is found, so that
    // a walk that turns round at the end starts from it again.
    bool started = AFromEdge;
    QTextEdit *current = nullptr;
    for (QTextEdit *edit : std::as_const(edits)) {
        if (!started && !edit->textCursor().hasSelection())
            continue;
        // An edit entered anew is searched from its start or end. The resumed one keeps its
        // cursor, because Qt searches on from the selection's end, or backward from its start, and
        // so does not find the same match again.
        if (started) {
            QTextCursor cursor = edit->textCursor();
            cursor.movePosition(AForward ? QTextCursor::Start : QTextCursor::End);
            edit->setTextCursor(cursor);
        } else {
            current = edit;
        }
        started = true;
        const QTextCursor before = edit->textCursor();
        if (edit->find(FFindText, AForward ? QTextDocument::FindFlags() : QTextDocument::FindBackward)) {
            // One edit of a message may hold a selection at a time; a leftover here would make the
            // next step resume at the wrong edit.
            if (current && current != edit) {
                QTextCursor cursor = current->textCursor();
                cursor.clearSelection();
                current->setTextCursor(cursor);
            }
            // A band from a little above the match's start to a little
            // below it, so that the match does not sit at the view's edge.
            QTextCursor start = edit->textCursor();
            start.setPosition(start.selectionStart());
            // cursorRect is in viewport coordinates and the scroll box expects screen ones. The
            // band starts S(20) above the line of the match and reaches S(40) below that line's
            // top.
            const QPoint at = edit->viewport()->mapToGlobal(QPoint(0, edit->cursorRect(start).top()));
            ScrollToScreenRect(QRect(at.x(), at.y() - S(20), edit->viewport()->width(), S(20) + S(40)));
            return true;
        }
        if (edit != current) {
            QTextCursor cursor = before;
            cursor.clearSelection();
            edit->setTextCursor(cursor);
        }
    }
    return false;
}

// AfterScroll belongs to every move of the view here, since the search counts on the text controls
// of a message being there once it has come into view.
void TAIAssistantChatSessionPanel::ScrollToScreenRect(const QRect &ARect)
{
    sbOutput->ScrollToScreenRect(ARect);
    AfterScroll();
}

bool TAIAssistantChatSessionPanel::FindText(const QString &AText, bool AForward, bool ARestart)
{
    return FindTextStep(AText, AForward, ARestart, true);
}

// Returns true when a match was selected. Standing on the third of three matches, a forward step
// finds nothing, turns and selects the second. With a single match the turned walk fails too, the
// result is false and the match stays selected. AMayTurn is false in the inner call, which ends
// the recursion.
bool TAIAssistantChatSessionPanel::FindTextStep(const QString &AText, bool AForward, bool ARestart, bool AMayTurn)
{
    // The active panel is left as it is: the next text differs from the now empty FFindText, and
    // that forces a restart which drops it.
    if (AText.isEmpty()) {
        for (TAIAssistantChatMessagePanel *panel : std::as_const(FMessagePanelList)) {
            ClearSelection(panel);
            HighlightFindText(panel, QString());
        }
        FFindText.clear();
        FFindTextFound = false;
        return false;
    }
    // A new text is checked against all visible messages once, so that steps for a text found
    // nowhere return early without a walk.
    if (AText != FFindText) {
        FFindText = AText;
        FFindTextFound = false;
        for (TAIAssistantChatMessagePanel *panel : std::as_const(FMessagePanelList)) {
            ClearSelection(panel);
            HighlightFindText(panel, AText);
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
    // The active panel itself is visited again, as it may hold further matches: with five messages
    // and the active one at 2, a forward walk visits 2, 3 and 4.
    qsizetype index = FActiveMessagePanel ? FMessagePanelList.indexOf(FActiveMessagePanel)
                                          : (AForward ? 0 : count - 1);
    for (; index >= 0 && index < count; index += AForward ? 1 : -1) {
        TAIAssistantChatMessagePanel *panel = FMessagePanelList.at(index);
        void *handle = panel->MessageHandle();
        // This test spares making controls for messages that cannot match. A hit in it is just a
        // hint; the step counts when FindInMessage selects something.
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
            // The old selection goes only now that another panel has a match, because a walk
            // without one turns round and needs it as its start.
            if (FActiveMessagePanel && FActiveMessagePanel != panel)
                ClearSelection(FActiveMessagePanel);
            FActiveMessagePanel = panel;
            return true;
        }
    }
    // Past the last match the walk turns round, once.
    return AMayTurn && FindTextStep(AText, !AForward, false, false);
}

TAIAssistantChatMessagePanel *TAIAssistantChatSessionPanel::MessagePanelOf(const QString &ARawMessage,
                                                                         qint64 AUnixTimestamp) const
{
    // From the newest: a message repeated word for word is told apart by
    // its time.
    for (qsizetype i = FMessagePanelList.size() - 1; i >= 0; --i) {
        TAIAssistantChatMessagePanel *panel = FMessagePanelList.at(i);
        void *handle = panel->MessageHandle();
        if (!handle || panel->isHidden())
            continue;
        TCMAIAssistantChatMessage message;
        message.FCCHandle = handle;
        message.beginUnsafeAccess();
        const bool same = message.UnixTimestamp() == AUnixTimestamp && message.RawMessage() == ARawMessage;
        // The comparison is kept in a variable so that the access is ended on both ways out.
        message.endAccess();
        if (same)
            return panel;
    }
    return nullptr;
}

bool TAIAssistantChatSessionPanel::FindMessage(const QString &ARawMessage, qint64 AUnixTimestamp,
                                               const QString &ASearchText, int ASearchTextIndex)
{
    TAIAssistantChatMessagePanel *target = MessagePanelOf(ARawMessage, AUnixTimestamp);
    // Older history is fetched piece by piece until the message turns up. A fetch that adds no
    // handle ends the loop, which could otherwise run for ever.
    while (!target && !FChatHistoryFetched && !IsQuerySession) {
        const qsizetype before = FMessageHandleList.size();
        FetchChatHistory();
        if (FMessageHandleList.size() == before)
            break;
        target = MessagePanelOf(ARawMessage, AUnixTimestamp);
    }
    if (!target)
        return false;
    // Removes the marks and selections of an earlier search before the state is set anew.
    FindText(QString(), true, true);
    if (ASearchText.isEmpty()) {
        FActiveMessagePanel = target;
        sbOutput->ensureWidgetVisible(target, 0, 0);
        AfterScroll();
        return true;
    }
    // The state is set directly instead of through FindText, which would start at the first
    // message and not at the target. A later FindText with the same text continues from the match
    // selected here.
    FFindText = ASearchText;
    FFindTextFound = false;
    for (TAIAssistantChatMessagePanel *panel : std::as_const(FMessagePanelList))
        FFindTextFound = HighlightFindText(panel, ASearchText) || FFindTextFound;
    FActiveMessagePanel = target;
    sbOutput->ensureWidgetVisible(target, 0, 0);
    AfterScroll();
    // The view made the message's text controls; they take the marks too.
    HighlightFindText(target, ASearchText);
    if (FindInMessage(target, true, true)) {
        FFindTextFound = true;
        // The index counts from 0 and the call above has already selected match 0, so index 2
        // takes two more steps to the third match. The result is true even without a match, since
        // the message itself was found.
        for (int i = 0; i < ASearchTextIndex; ++i)
            if (!FindInMessage(target, true, false)) {
                // Fewer matches than the index: the last one stays selected.
                FindInMessage(target, false, true);
                break;
            }
    }
    return true;
}
