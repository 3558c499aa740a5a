// TQueryNodeEditorMemo: the text control of the query node editor. It is the
// program's code editor with word completion over two vocabularies:
// - the names the core library's identifier cache keeps for the query's
//   holder (databases, schemas, tables, views and their fields), fetched in
//   the background;
// - numbered keyword lists handed in by the owner (the workspace parameters
//   are list ParameterKeywordList); a list handed in again replaces the old.
// The list opens by itself after two identifier characters are typed, and
// on Ctrl+Space. Main thread only, except the fetch job it starts.
#pragma once

#include "EEMemo.h"
#include "KorInterface.h"

#include <QMap>
#include <QStringList>

// The code editor's language number of a connection type; 0, plain text, for
// a type without a language.
std::int32_t EditorLanguageOfConnType(libkorInterface::TCCConnType connType);

class TQueryNodeEditorMemo : public TEEMemo {
    Q_OBJECT
public:
    static constexpr qint32 ParameterKeywordList = 100004;

    TQueryNodeEditorMemo();

    // The editor's language and syntax colouring for the connection type;
    // plain text for a type without a language.
    void SetLanguageWithConnType(libkorInterface::TCCConnType connType);
    libkorInterface::TCCConnType ConnType() const { return FConnType; }

    void AddAutoCompleteKeywords(qint32 listId, const QStringList &keywords);
    QStringList AutoCompleteKeywords(qint32 listId) const { return FKeywordLists.value(listId); }

    // The holder's cached names; the fetch job fills the cache from the
    // server first when it was never filled. formID is the owning window's:
    // the result is dropped when that window has gone.
    void ClearIdentifiers();
    void FetchIdentifiers_Async(void *holder, quint32 formID);
    void SetIdentifiers(const QStringList &identifiers);
    const QStringList &Identifiers() const { return FIdentifiers; }

    // Every word of the vocabularies that starts with prefix (case
    // ignored), sorted case-insensitively, without repeats; none for an
    // empty prefix.
    QStringList CompletionCandidates(const QString &prefix) const;
    // The identifier characters just before the caret.
    QString CurrentWordPrefix();
    // Opens the completion list for the word before the caret; false when no
    // word matches.
    bool ShowCompletion();
    bool IsCompletionShown();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    libkorInterface::TCCConnType FConnType = libkorInterface::ccUnknown;
    QMap<qint32, QStringList> FKeywordLists;
    QStringList FIdentifiers;
    quint32 FFetchGeneration = 0;
};
