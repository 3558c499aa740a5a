/*
 * Fits the auto-complete editor to one query: InitEditor reads the theme and completion options,
 * the connection type sets up the language, and both keyword overloads end in one path that
 * records the inserted texts before the base class gets the words.
 */
#include "QueryNodeEditorMemo.h"

#include "EditorMemoRoutines.h"
#include "Localization.h"
#include "ZelmoraOptions.h"

using namespace libkorInterface;

TQueryNodeEditorMemo::TQueryNodeEditorMemo() : TEEAutoCompleteMemo(bsNone) {}

void TQueryNodeEditorMemo::InitEditor(QWidget *Parent)
{
    SetDarkTheme(ZelmoraOptions.ZelmoraTheme == themeDark);
    TEEAutoCompleteMemo::InitEditor(Parent);
    SetShowAutoCompleteComments(true);
    SetUseAutoComplete(ZelmoraOptions.UseCodeCompletion);
    StartParserThread();
}

void TQueryNodeEditorMemo::SetLanguageWithConnType(TCCConnType connType)
{
    FConnType = connType;
    // The holder's names come through FetchIdentifiers_Async, which knows
    // the owning window.
    SetupAutoCompleteMemo(this, connType, nullptr, QString(), QString());
}

void TQueryNodeEditorMemo::AddAutoCompleteKeywords(std::int32_t listId,
                                                   const QList<TEEAutoCompleteKeyword> &keywords)
{
    QStringList inserted;
    for (const TEEAutoCompleteKeyword &word : keywords)
        inserted.append(QString::fromUtf8(word.InsertString));
    // Overwrites the earlier record of this listId, so an empty list leaves an empty record, not
    // the old words.
    FKeywordLists.insert(listId, inserted);
    TEEAutoCompleteMemo::AddAutoCompleteKeywords(listId, keywords);
}

void TQueryNodeEditorMemo::AddAutoCompleteKeywords(qint32 listId, const QStringList &keywords)
{
    QList<TEEAutoCompleteKeyword> words;
    for (const QString &keyword : keywords) {
        TEEAutoCompleteKeyword word;
        word.WordType = 20;
        word.Name = keyword.toUtf8();
        // Name and inserted text are equal, so the keywords "a", "b" read back from
        // AutoCompleteKeywords as "a", "b".
        word.InsertString = word.Name;
        word.Comment = Localization::rsChartsParameter.toUtf8();
        words.append(word);
    }
    AddAutoCompleteKeywords(std::int32_t(listId), words);
}

void TQueryNodeEditorMemo::FetchIdentifiers_Async(void *holder, quint32 formID)
{
    // A null holder changes nothing here: the parser keeps its previous target and no fetch
    // starts.
    if (!holder)
        return;
    SetParserCurrentTargetRef(holder);
    FetchIdentifiers_Async_FormID(holder, {}, formID);
}
