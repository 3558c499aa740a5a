/*
 * Carries one statement from a code editor to the query builder and back. TakeRange fixes a byte
 * range, Text reads it for the form, the form's callback may narrow it, and Replace writes the
 * built SQL over whatever range is then stored. ShowQueryBuilderWithEEMemo runs these steps in
 * that order, and the range in the shared TQBEditorStatement is all that links them.
 */
#include "QBEditorStatement.h"

#include "CCZelmora.h"
#include "DarkTheme.h"
#include "EEMemo.h"
#include "QueryBuilderForm.h"
#include "QueryBuilderProviders.h"
#include "libpell.h"

#include <memory>

TQBEditorStatement::TQBEditorStatement(TEEMemo *Memo, quint32 ConnType) : FMemo(Memo), FConnType(ConnType) {}

TQBEditorStatement::TSplitter TQBEditorStatement::CoreSplitter()
{
    return [](quint32 connType, const char *text, qint64 length, qint64 position, qint64 &start,
              qint64 &statementLength) {
        // Set before anything can fail, so a missing facade or splitter reads as no statement
        // found.
        start = -1;
        statementLength = 0;
        if (!CoreFacade)
            return;
        void *splitter = CoreFacade->beginSplitter(libkorInterface::TCCConnType(connType), text, length);
        if (!splitter)
            return;
        CoreFacade->getSQLInPosition(splitter, position, start, statementLength);
        CoreFacade->endSplitter(splitter);
    };
}

void TQBEditorStatement::TakeRange(const TSplitter &Splitter)
{
    FCurrentPos = FMemo->GetCurrentPosition();
    FQueryStartPos = 0;
    FQueryLength = 0;
    // A selection is taken exactly as it stands: the splitter is not asked and leading blanks are
    // kept.
    if (const TEEMemo::TSelectionRange selection = FMemo->GetSelectionRange(0); selection.Length() > 0) {
        FQueryStartPos = selection.From;
        FQueryLength = selection.Length();
        return;
    }
    // If no statement is found, the range stays empty at the caret: Text returns nothing and
    // Replace replaces zero bytes there.
    FQueryStartPos = FCurrentPos;
    FQueryLength = 0;
    bool found = false;
    FMemo->ExecuteWithDirectBuffer([&](const char *buffer) {
        const qint64 textLength = FMemo->GetTextLength();
        qint64 start = -1;
        qint64 length = 0;
        if (Splitter)
            Splitter(FConnType, buffer, textLength, FCurrentPos, start, length);
        if (start < 0 || length <= 0 || start >= textLength)
            return;
        // Keeps the range inside the text: with 100 bytes, a start of 90 and a length of 20, the
        // length becomes 10.
        length = std::min(length, textLength - start);
        found = true;
        FQueryStartPos = start;
        FQueryLength = length;
        // Leading blanks, line ends and control bytes stay out of the range.
        while (FQueryLength > 0 && static_cast<unsigned char>(buffer[FQueryStartPos]) <= 32) {
            // Start and length move together so that the end stays put: a line end and two blanks
            // before "SELECT 1" turn start 0, length 11 into start 3, length 8. The unsigned cast
            // keeps bytes of multi-byte characters from comparing as negative and being skipped.
            ++FQueryStartPos;
            --FQueryLength;
        }
    });
    if (found)
        SelectRange();
}

void TQBEditorStatement::SelectRange()
{
    FMemo->GotoPosition(FQueryStartPos);
    FMemo->SetSelectionStart(0, FQueryStartPos);
    FMemo->SetSelectionEnd(0, FQueryStartPos + FQueryLength);
}

QString TQBEditorStatement::Text() const
{
    if (FQueryLength <= 0)
        return {};
    QByteArray bytes(qsizetype(FQueryLength), '\0');
    FMemo->GetTextInRange(bytes.data(), FQueryStartPos, FQueryLength);
    return QString::fromUtf8(bytes);
}

void TQBEditorStatement::UpdateQuerySelection(qint32 Offset, qint32 Length)
{
    // Offset counts from the stored start, while Length replaces the stored length: start 40 with
    // offset 5 and length 20 gives bytes 45 to 65. Offsets of repeated calls add up.
    FQueryStartPos = std::max<qint64>(0, FQueryStartPos + Offset);
    FQueryLength = std::max<qint64>(0, Length);
    SelectRange();
}

// The stored range is not adjusted to the new text, so it describes the editor only up to this
// call.
void TQBEditorStatement::Replace(const QString &SQL) { FMemo->ReplaceText(FQueryStartPos, FQueryLength, SQL.toUtf8()); }

void ShowQueryBuilderWithEEMemo(TQueryBuilderForm *Form, void *Holder, TEEMemo *Memo,
                                const std::function<void(QObject *)> &OnRun)
{
    if (!Form || !Memo)
        return;
    if (AppDarkMode())
        ApplyDarkThemeToForm(Form);
    Form->SetExecuteHolder(Holder);
    const auto &connTypeOf = QBCatalogAccess().ConnType;
    const quint32 connType = Holder && connTypeOf ? connTypeOf(Holder) : 0;
    // The window keeps the statement's place as its update callback.
    auto statement = std::make_shared<TQBEditorStatement>(Memo, connType);
    statement->TakeRange(TQBEditorStatement::CoreSplitter());
    const QString text = statement->Text();
    // The callback shares ownership, so the statement lives on for as long as the form keeps the
    // callback. The memo inside it is not owned and has to outlive its use.
    Form->UpdateQuerySelectionCallback = [statement](qint32 offset, qint32 length) {
        statement->UpdateQuerySelection(offset, length);
    };
    StatSendEvent(Form, "Event:QueryBuilder:OpenForm");
    const int result = Form->ShowWithQuery(text);
    if (result == mrOk) {
        StatSendEvent(Form, "Event:QueryBuilder:BuildOnly");
        statement->Replace(Form->ObtainQuery());
    } else if (result == mrYes) {
        StatSendEvent(Form, "Event:QueryBuilder:BuildAndRun");
        // The text is replaced before OnRun, so the handler finds the built SQL in the editor. Any
        // result other than mrOk and mrYes leaves the editor's text as it was.
        statement->Replace(Form->ObtainQuery());
        if (OnRun)
            OnRun(Form);
    }
    StatSendEvent(Form, "Event:QueryBuilder:CloseForm");
}
