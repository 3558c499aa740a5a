/*
 * Searches a lowered copy of the memo's whole text and turns the hit into selection 0. Replacing
 * builds on that selection: one call finds, the next replaces what was found and moves on.
 */
#include "EEMemoSearch.h"

#include "EEMemo.h"

#include <QByteArray>

bool EEMemoFindNext(TEEMemo *memo, const QString &text)
{
    const QByteArray needle = text.toUtf8().toLower();
    if (!memo || needle.isEmpty())
        return false;
    const qint64 length = memo->GetTextLength();
    QByteArray content(length + 1, '\0');
    memo->GetTextCopy(content.data());
    content.truncate(length);
    content = content.toLower();
    // Starting at the selection's end makes repeated calls advance: in "abAB" with 0 to 2
    // selected, "ab" is found at 2, then at 0 again after wrapping.
    qint64 at = content.indexOf(needle, memo->GetSelectionEnd(0));
    if (at < 0)
        at = content.indexOf(needle, 0);
    if (at < 0)
        return false;
    memo->SetSelectionStart(0, at);
    memo->SetSelectionEnd(0, at + needle.size());
    return true;
}

void EEMemoReplaceNext(TEEMemo *memo, const QString &text, const QString &replacement)
{
    if (!memo)
        return;
    const QByteArray selected = memo->GetSelectedText(0);
    if (!selected.isEmpty() && !memo->GetReadOnly() && selected.toLower() == text.toUtf8().toLower()) {
        const qint64 start = memo->GetSelectionStart(0);
        const QByteArray with = replacement.toUtf8();
        memo->ReplaceText(start, selected.size(), with);
        // The caret goes behind the new text so that the search continues after it; replacing "a"
        // with "aa" could otherwise hit its own output.
        memo->SetSelectionStart(0, start + with.size());
        memo->SetSelectionEnd(0, start + with.size());
    }
    EEMemoFindNext(memo, text);
}
