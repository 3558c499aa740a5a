// libolm's completion entries: keyword preparators and lists, priorities,
// the session's rows and the parser hand-over.
#include "KorStatementParser.h"
#include "OlmEntryDecls.h"
#include "OlmCompletion.h"
#include "OlmEditor.h"

using olm::entries::editorOf;

using olm::Completion;
using olm::Editor;
using olm::KeywordPreparator;

namespace {

// A null pointer becomes an empty array, so the fields filled through here can be tested with
// isEmpty() alone. The characters are copied, so the caller's buffer need not outlive the call.
QByteArray text(const char *value) { return QByteArray(value ? value : ""); }

// Runs work on the editor's completion, or does nothing when editorOf gives no editor. It returns
// nothing, so entries that must report a value, or act when the editor is missing, call editorOf
// themselves.
template <class Work> void withCompletion(void *editor, Work work)
{
    if (Editor *e = editorOf(editor))
        work(e->completion());
}

} // namespace

extern "C" {

void olm_eeRegisterAutoCompleteCallback(void *editor, void *callback)
{
    if (Editor *e = editorOf(editor))
        e->autoCompleteCallback = static_cast<olm::Callback *>(callback);
}

void olm_eeSetUseAutoComplete(void *editor, ZBool use)
{
    withCompletion(editor, [&](Completion &c) {
        c.enabled = use != 0;
        // Switching off also cancels, so that a running completion does not outlast the setting.
        if (!c.enabled)
            c.cancel();
    });
}

// The caller holds the preparator until it hands it to olm_eeSetDynamicKeywordList or frees it
// with olm_eeFreeKeywordPreparator; it must not do both.
void *olm_eeCreateKeywordPreparator() { return new KeywordPreparator; }

void olm_eeAddKeyword(void *preparator, std::int32_t wordType, const char *name, const char *insertString,
                      const char *subInfo, const char *parentInfo, const char *comment, std::int32_t,
                      void *placeholders)
{
    auto *target = static_cast<KeywordPreparator *>(preparator);
    // A keyword without a name is dropped silently; the other strings may be null.
    if (!target || !name || !*name)
        return;
    olm::Keyword word;
    word.wordType = wordType;
    word.name = name;
    // Without an insert string, accepting the word inserts its name: name "SELECT" with a null or
    // empty insertString gives insertString "SELECT".
    word.insertString = insertString && *insertString ? QByteArray(insertString) : word.name;
    word.subInfo = text(subInfo);
    word.parentInfo = text(parentInfo);
    word.comment = text(comment);
    // The word takes the ranges only; the range list object itself is not freed here and stays
    // with the caller.
    if (placeholders)
        word.placeholders = static_cast<olm::RangeList *>(placeholders)->ranges;
    target->words.push_back(std::move(word));
}

// Hands the preparator over. If there is no editor to take it, it is deleted here, so the caller
// must not use or free it afterwards on that path either.
void olm_eeSetDynamicKeywordList(void *editor, void *preparator, std::int32_t listID)
{
    auto *words = static_cast<KeywordPreparator *>(preparator);
    if (Editor *e = editorOf(editor))
        e->completion().setDynamicList(listID, words);
    else
        delete words;
}

void olm_eeFreeKeywordPreparator(void *preparator) { delete static_cast<KeywordPreparator *>(preparator); }

// The handler is one plain function shared by all editors, so the entry needs no editor argument.
OlmIdentifierFn olm_eeGetIdentifierCallbackHandler() { return &olm::AddIdentifierToPreparator; }

void olm_eeDiscardDynamicKeywordList(void *editor, std::int32_t listID)
{
    withCompletion(editor, [&](Completion &c) { c.discardDynamicList(listID); });
}

void olm_eeSetDynamicKeywordListVisibility(void *editor, std::int32_t listID, ZBool visible)
{
    withCompletion(editor, [&](Completion &c) { c.setDynamicVisibility(listID, visible != 0); });
}

void olm_eeSetStaticKeywordListVisibility(void *editor, std::int32_t listID, ZBool visible)
{
    withCompletion(editor, [&](Completion &c) { c.setStaticVisibility(listID, visible != 0); });
}

void olm_eeResetKeywordListVisibility(void *editor)
{
    withCompletion(editor, [](Completion &c) { c.resetVisibility(); });
}

void olm_eeSetKeywordsBecomeLexerKeyword(void *editor, std::int32_t listID, std::int32_t keywordSet)
{
    withCompletion(editor, [&](Completion &c) { c.setListAsLexerKeywords(listID, keywordSet); });
}

void olm_eeSetAutoCompleteTypePriority(void *editor, std::int32_t wordType, std::int32_t priority)
{
    withCompletion(editor, [&](Completion &c) { c.typePriority.insert(wordType, priority); });
}

void olm_eeResetAutoCompleteTypePriority(void *editor)
{
    withCompletion(editor, [](Completion &c) { c.typePriority.clear(); });
}

// Text and priority form a single pair: a second call replaces the first, whereas
// olm_eeSetScopePriority adds an entry with each call.
void olm_eeSetAutoCompleteParentPriority(void *editor, const char *parentInfo, std::int32_t priority)
{
    withCompletion(editor, [&](Completion &c) {
        c.parentPriorityText = text(parentInfo);
        c.parentPriority = priority;
    });
}

// Clears both the named scopes and the scope levels; type and parent priorities have their own
// resets.
void olm_eeResetScopePriority(void *editor)
{
    withCompletion(editor, [](Completion &c) {
        c.scopePriorities.clear();
        c.scopeLevelPriority.clear();
    });
}

void olm_eeSetScopeLevelPriority(void *editor, std::int32_t level, std::int32_t priority)
{
    withCompletion(editor, [&](Completion &c) { c.scopeLevelPriority.insert(level, priority); });
}

void olm_eeSetScopePriority(void *editor, const char *catalog, const char *schema, std::int32_t priority)
{
    withCompletion(editor, [&](Completion &c) {
        const QByteArray schemaName = text(schema);
        const QByteArray catalogName = text(catalog);
        // Joins the parts that are present: catalog "db" and schema "dbo" give "db.dbo", while a
        // missing part leaves the other alone without a dot. With both missing the scope is empty
        // and is still appended.
        const QByteArray scope = schemaName.isEmpty() ? catalogName
                                 : catalogName.isEmpty() ? schemaName
                                                         : catalogName + '.' + schemaName;
        c.scopePriorities.append({scope, priority});
    });
}

// Must run before olm_eeSetAutoCompleteParentPriority, whose values it would otherwise wipe. Type
// and scope priorities are left as they are and carry over from one session to the next.
void olm_eePrepareAutoCompleteSession(void *editor, void *)
{
    // A session without a parser ranks by the priorities set after this.
    withCompletion(editor, [](Completion &c) {
        c.parentPriorityText.clear();
        c.parentPriority = 0;
    });
}

void olm_eeShowAutoCompleteSuggestions(void *editor, const void *suggestions)
{
    withCompletion(editor,
                   [&](Completion &c) { c.setSuggestions(static_cast<const KorSuggestionList *>(suggestions)); });
}

// The result -1 stands both for a reset position and for a missing editor, so a caller cannot tell
// the two apart.
std::int64_t olm_eeGetIncrementalParsePos(void *editor)
{
    const Editor *e = editorOf(editor);
    return e ? e->incrementalParsePos : -1;
}

void olm_eeResetIncrementalParsePos(void *editor)
{
    if (Editor *e = editorOf(editor))
        e->incrementalParsePos = -1;
}

void olm_eeSetParseResult(void *editor, void *parseResult)
{
    // What hover help needs is copied: the program may let the result go.
    if (Editor *e = editorOf(editor))
        e->hover.take(parseResult);
}

// Here entryList is the Completion itself. The strings handed out point into its row and are not
// copied, so they hold only as long as that row stays unchanged.
void olm_eeGetAutoCompleteEntry(void *entryList, void *, std::int32_t row, OlmAutoCompleteEntry *entry)
{
    if (!entry)
        return;
    *entry = OlmAutoCompleteEntry{};
    // Static, because the pointers outlive this call. A bad row thus gives readable empty strings
    // instead of null pointers.
    static const char empty[] = "";
    entry->displayString = entry->subInfo = entry->parentInfo = entry->comment = empty;
    const auto *completion = static_cast<const Completion *>(entryList);
    if (!completion || row < 0 || row >= std::int32_t(completion->rows().size()))
        return;
    const olm::CompletionRow &item = completion->rows()[std::size_t(row)];
    entry->wordType = item.keyword.wordType;
    entry->displayString = item.keyword.name.constData();
    entry->subInfo = item.keyword.subInfo.constData();
    entry->parentInfo = item.keyword.parentInfo.constData();
    entry->comment = item.keyword.comment.constData();
    entry->highlightRangesCount = item.highlights.size();
    // The handle is the row itself, which olm_eeGetHighlightRange casts back to a CompletionRow.
    // It is not a RangeList, so it must not go to olm_eeGetRange or olm_eeFreeRangeList. The
    // const_cast only serves to fit the untyped field.
    entry->highlightRanges = const_cast<olm::CompletionRow *>(&item);
    entry->isMerged = item.merged ? 1 : 0;
}

std::int32_t olm_eeGetAutoCompleteEntryIndex(void *extraInfo, std::int32_t row)
{
    const auto *completion = static_cast<const Completion *>(extraInfo);
    // The size is cast to a signed type so that the comparison with row stays signed.
    if (!completion || row < 0 || row >= std::int32_t(completion->rows().size()))
        return -1;
    return completion->rows()[std::size_t(row)].index;
}

// A null row or an index out of range writes 0 and 0, so the outputs are set in each case; either
// pointer may be null if its value is not wanted.
void olm_eeGetHighlightRange(void *rangeList, std::int64_t index, std::int64_t *start, std::int64_t *length)
{
    const auto *row = static_cast<const olm::CompletionRow *>(rangeList);
    std::int64_t s = 0, l = 0;
    if (row && index >= 0 && index < row->highlights.size()) {
        s = row->highlights[index].first;
        l = row->highlights[index].second;
    }
    if (start)
        *start = s;
    if (length)
        *length = l;
}

void olm_eeAcceptAutoComplete(void *editor)
{
    withCompletion(editor, [](Completion &c) { c.acceptSelected(); });
}

void olm_eeStartAutoComplete(void *editor)
{
    withCompletion(editor, [](Completion &c) { c.start({}, true); });
}

void olm_eeCancelAutoComplete(void *editor)
{
    withCompletion(editor, [](Completion &c) { c.cancel(); });
}

ZBool olm_eeIsAutoCompleteActive(void *editor)
{
    const Editor *e = editorOf(editor);
    // The && binds before the ?:, so a null editor gives 0 and is never dereferenced.
    return e && const_cast<Editor *>(e)->completion().active() ? 1 : 0;
}

} // extern "C"
