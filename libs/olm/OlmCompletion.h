// The completion engine of an editor: the keyword lists (static lists of
// the language, dynamic lists the program installs), their visibility and
// priorities, and the session that runs while the list is open. The list
// itself is the program's: the engine asks for it through the editor's
// completion events (codes 0 to 6) and answers its requests for rows.
#pragma once

#include "OlmAbi.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>

#include <cstdint>
#include <vector>

struct KorSuggestionList;

namespace olm {

class Editor;
struct RangeList;

struct Keyword {
    std::int32_t wordType = 0;
    QByteArray name;
    QByteArray insertString;
    QByteArray subInfo;
    QByteArray parentInfo;
    QByteArray comment;
    QList<QPair<std::int64_t, std::int64_t>> placeholders;
};

// A collection of keywords being filled, before it becomes a list.
struct KeywordPreparator {
    std::vector<Keyword> words;
};

// The word type of keywords of the language, of MongoDB operators and of
// the names the identifier cache hands out by kind.
constexpr std::int32_t KeywordWordType = 1;

// The Tab key's virtual key code as the program passes it; both the editor
// and the completion list react to it.
constexpr std::int32_t VkTab = 9;

std::int32_t WordTypeOfIdentifierKind(std::int32_t kind);

// The routine through which the core library fills a preparator.
void AddIdentifierToPreparator(void *preparator, std::int32_t kind, const char *name, const char *parentName);

// One row of an open list.
struct CompletionRow {
    Keyword keyword;
    QList<QPair<std::int64_t, std::int64_t>> highlights;
    bool merged = false;
    std::int32_t index = 0;
};

class Completion
{
public:
    explicit Completion(Editor *editor);
    ~Completion();

    bool enabled = false;

    // ---- Lists
    void setDynamicList(std::int32_t listID, KeywordPreparator *preparator); // takes it over
    void discardDynamicList(std::int32_t listID);
    void setDynamicVisibility(std::int32_t listID, bool visible);
    void setStaticVisibility(std::int32_t listID, bool visible);
    void resetVisibility();
    void setListAsLexerKeywords(std::int32_t listID, std::int32_t keywordSet);
    void applyLexerKeywords();
    // The words of a static list for the editor's language (1 keywords, 2
    // functions, 700 to 736 MongoDB's).
    std::vector<Keyword> staticList(std::int32_t listID) const;
    bool isVisible(std::int32_t listID) const;

    // ---- Priorities
    QHash<std::int32_t, std::int32_t> typePriority;
    QByteArray parentPriorityText;
    std::int32_t parentPriority = 0;
    QList<QPair<QByteArray, std::int32_t>> scopePriorities; // "catalog.schema" or "schema"
    QHash<std::int32_t, std::int32_t> scopeLevelPriority;

    // ---- The session
    bool active() const { return m_active; }
    // Opens a session at the caret: with a trigger character that stays
    // before the caret, or for the word before the caret.
    void start(const QByteArray &trigger, bool explicitRequest);
    void cancel();
    // Accepts the row the program has selected; false when none is.
    bool acceptSelected();
    void acceptRow(int row);
    void setSuggestions(const KorSuggestionList *suggestions);

    // From the window.
    void characterAdded(int character);
    void caretMoved();
    bool handleKey(std::int32_t key, std::int32_t modifiers);

    // The rows of the list request, for the program's list.
    const std::vector<CompletionRow> &rows() const { return m_rows; }
    QByteArray prefix() const;

private:
    void refilter();
    std::int64_t openingAlreadyTyped(const QByteArray &insert) const;
    // The steps of refiltering: the candidate words, their matches scored
    // and sorted, the rows made of them, and the list shown.
    struct ScoredWord {
        const Keyword *word;
        int match; // 2 prefix, 1 inside
        std::int32_t priority;
        qsizetype at;
    };
    void gatherCandidates(std::vector<const Keyword *> &candidates, std::vector<Keyword> &staticWords);
    std::vector<ScoredWord> scoreCandidates(const QByteArray &typed, const std::vector<const Keyword *> &candidates) const;
    void fillRows(const QByteArray &typed, const std::vector<ScoredWord> &scored);
    void showList();
    void end();
    bool isWordChar(char c) const;
    std::int64_t caret() const;

    Editor *m_editor;
    QMap<std::int32_t, std::vector<Keyword>> m_dynamic;
    QSet<std::int32_t> m_hiddenDynamic;
    QSet<std::int32_t> m_shownStatic;  // MongoDB lists shown on request
    QSet<std::int32_t> m_hiddenStatic; // ordinary lists hidden on request
    QMap<std::int32_t, std::int32_t> m_lexerKeywordLists;

    bool m_active = false;
    bool m_starting = false;
    bool m_explicit = false;
    bool m_listShown = false;
    std::int64_t m_wordStart = 0;
    QByteArray m_lastPrefix;
    bool m_haveSuggestions = false;
    bool m_exclusiveSuggestions = false;
    std::vector<Keyword> m_suggestions;
    std::vector<CompletionRow> m_rows;
};

} // namespace olm
