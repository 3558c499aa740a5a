// TQueryNodeEditorMemo: the text control of the query node editor, the
// auto-complete editor with the query's connection: the statement parser
// runs against the query's holder, the holder's names are fetched in the
// background, the editor follows the user's editor options and theme, and
// the workspace parameters are list ParameterKeywordList.
#pragma once

#include "EEAutoCompleteMemo.h"
#include "KorInterface.h"

#include <QMap>
#include <QStringList>

class TQueryNodeEditorMemo : public TEEAutoCompleteMemo {
    Q_OBJECT
public:
    static constexpr qint32 ParameterKeywordList = VariableListID;

    TQueryNodeEditorMemo();

    void InitEditor(QWidget *Parent) override;

    // The language, colours and parser of the connection type.
    void SetLanguageWithConnType(libkorInterface::TCCConnType connType);
    libkorInterface::TCCConnType ConnType() const { return FConnType; }

    // Replaces keyword list listId with these words; the list keeps the
    // inserted texts of the words.
    void AddAutoCompleteKeywords(qint32 listId, const QStringList &keywords);
    void AddAutoCompleteKeywords(std::int32_t listId, const QList<TEEAutoCompleteKeyword> &keywords) override;
    QStringList AutoCompleteKeywords(qint32 listId) const { return FKeywordLists.value(listId); }

    // The holder's names for completion and the parser's target; formID is
    // the owning window's: nothing is installed once it has gone.
    void FetchIdentifiers_Async(void *holder, quint32 formID);

private:
    libkorInterface::TCCConnType FConnType = libkorInterface::ccUnknown;
    QMap<qint32, QStringList> FKeywordLists;
};
