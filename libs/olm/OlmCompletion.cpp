/*
 * Runs an editor's completion session from the first typed characters to the inserted word. A key,
 * a typed character or a program call enters start(), which fixes the word's start position, lets
 * the program cancel or supply suggestions, and then filters. Each filtering gathers candidate
 * words, scores them against the typed prefix, turns them into rows and asks the program to show
 * them. Caret moves refilter or close the session, and accepting a row replaces the typed text.
 * Text positions are byte offsets, and m_wordStart stays fixed while a session is open.
 */
#include "OlmCompletion.h"

#include "KorStatementParser.h"
#include "OlmEditor.h"
#include "OlmLanguages.h"

#include <algorithm>

namespace olm {

namespace {

using Base = QsciScintillaBase;

constexpr std::int32_t VkReturn = 13;
constexpr std::int32_t VkEscape = 27;
constexpr std::int32_t VkSpace = 32;
constexpr std::int32_t VkUp = 38;
constexpr std::int32_t VkDown = 40;

// Words typed before a session opens by itself.
constexpr int AutomaticWordLength = 2;

// Static list IDs. Below FirstMongoList a list is offered unless hidden; from there on it is
// offered once it has been asked for.
constexpr std::int32_t KeywordList = 1;
constexpr std::int32_t FunctionList = 2;
constexpr std::int32_t FirstMongoList = 700;
constexpr std::int32_t MongoOperatorList = 736;

// MongoDB's words by list: the methods of a database (parent type 1), of a
// collection (2) and of a cursor (4), and the operators after "$".
const char *mongoWords(std::int32_t listID)
{
    // staticList() splits these texts at blanks, so where a literal runs over several source lines
    // each part but the last must end with a blank, or two words would fuse into one.
    switch (listID) {
    case 700:
        return "getCollection getCollectionNames createCollection dropDatabase runCommand stats getName "
               "getSiblingDB";
    case 701:
        return "find findOne insertOne insertMany updateOne updateMany replaceOne deleteOne deleteMany "
               "aggregate countDocuments distinct createIndex dropIndex drop getIndexes";
    case 703:
        return "sort limit skip count toArray forEach map pretty hasNext next";
    case MongoOperatorList:
        return "$match $group $project $sort $limit $skip $unwind $lookup $count $addFields $set $unset "
               "$eq $ne $gt $gte $lt $lte $in $nin $and $or $not $nor $exists $regex $sum $avg $min $max "
               "$push $first $last";
    default: return "";
    }
}

// Lowercasing works byte by byte and keeps the length, so the index found in the lowered copy is
// also right for the original text and can serve as a highlight position. On failure at is left
// untouched.
bool containsNoCase(const QByteArray &text, const QByteArray &part, qsizetype *at)
{
    const qsizetype found = text.toLower().indexOf(part.toLower());
    if (found < 0)
        return false;
    *at = found;
    return true;
}

} // namespace

// The word types don't follow the order of the kinds: a view (3) gives 15 while a field (4) gives
// 13. An unknown kind gives 0.
std::int32_t WordTypeOfIdentifierKind(std::int32_t kind)
{
    switch (kind) {
    case 0: return 10; // catalog: database
    case 1: return 11; // schema
    case 2: return 12; // table
    case 3: return 15; // view
    case 4: return 13; // field
    default: return 0;
    }
}

void AddIdentifierToPreparator(void *preparator, std::int32_t kind, const char *name, const char *parentName)
{
    // The preparator comes as an untyped pointer, so the caller must pass a KeywordPreparator. A
    // null target or an empty name adds nothing.
    auto *target = static_cast<KeywordPreparator *>(preparator);
    if (!target || !name || !*name)
        return;
    static const char *const kindNames[] = {"Database", "Schema", "Table", "View", "Field"};
    Keyword word;
    word.wordType = WordTypeOfIdentifierKind(kind);
    word.name = name;
    word.insertString = name;
    word.parentInfo = parentName ? parentName : "";
    // Builds the description from the kind and the qualified name: kind 4 with name "id" and
    // parent "users" gives "Field users.id", and without a parent "Field id". Kinds outside 0 to 4
    // are labelled "Name".
    const QByteArray kindName = kind >= 0 && kind < 5 ? kindNames[kind] : "Name";
    word.comment = kindName + ' ' + (word.parentInfo.isEmpty() ? word.name : word.parentInfo + '.' + word.name);
    target->words.push_back(std::move(word));
}

Completion::Completion(Editor *editor) : m_editor(editor) {}

Completion::~Completion() = default;

// ---- Lists

void Completion::setDynamicList(std::int32_t listID, KeywordPreparator *preparator)
{
    // The words are moved out and the emptied preparator is deleted, so the caller must not use
    // its pointer again. A null preparator leaves the list installed but empty.
    m_dynamic[listID] = preparator ? std::move(preparator->words) : std::vector<Keyword>();
    delete preparator;
    if (m_lexerKeywordLists.contains(listID))
        applyLexerKeywords();
    if (m_active)
        refilter();
}

void Completion::discardDynamicList(std::int32_t listID)
{
    // Drops the list's entry altogether, unlike a null preparator in setDynamicList(). The list's
    // visibility setting and its lexer keyword set stay recorded for a later list with the same
    // ID.
    m_dynamic.remove(listID);
    if (m_lexerKeywordLists.contains(listID))
        applyLexerKeywords();
}

void Completion::setDynamicVisibility(std::int32_t listID, bool visible)
{
    // Dynamic lists are visible by default, so just the hidden ones are recorded. The setting may
    // be made before the list itself is installed.
    if (visible)
        m_hiddenDynamic.remove(listID);
    else
        m_hiddenDynamic.insert(listID);
}

void Completion::setStaticVisibility(std::int32_t listID, bool visible)
{
    // From 700 up the default is reversed: the set records what is shown instead of what is
    // hidden. Asking for list 701 inserts it in m_shownStatic, while hiding list 1 inserts it in
    // m_hiddenStatic.
    if (listID >= FirstMongoList) {
        if (visible)
            m_shownStatic.insert(listID);
        else
            m_shownStatic.remove(listID);
        return;
    }
    if (visible)
        m_hiddenStatic.remove(listID);
    else
        m_hiddenStatic.insert(listID);
}

void Completion::resetVisibility()
{
    // Empty sets mean the defaults again: dynamic and ordinary lists are offered, lists from 700
    // up are not.
    m_hiddenDynamic.clear();
    m_hiddenStatic.clear();
    m_shownStatic.clear();
}

bool Completion::isVisible(std::int32_t listID) const
{
    // The ID alone decides which set is asked. With nothing set, 100000 and 1 are visible and 736
    // is not.
    if (listID >= 100000)
        return !m_hiddenDynamic.contains(listID);
    if (listID >= FirstMongoList)
        return m_shownStatic.contains(listID);
    return !m_hiddenStatic.contains(listID);
}

void Completion::setListAsLexerKeywords(std::int32_t listID, std::int32_t keywordSet)
{
    // A list feeds one keyword set at a time, so a second call for the same list moves it. Several
    // lists may feed the same set.
    m_lexerKeywordLists.insert(listID, keywordSet);
    applyLexerKeywords();
}

void Completion::applyLexerKeywords()
{
    // The lexer's own keywords of each set stay; the lists' words join them.
    QMap<std::int32_t, QByteArray> sets;
    // Lists that share a keyword set are joined into one text; the blank after each word keeps the
    // last word of one list apart from the first of the next.
    for (auto it = m_lexerKeywordLists.cbegin(); it != m_lexerKeywordLists.cend(); ++it)
        for (const Keyword &word : m_dynamic.value(it.key()))
            sets[it.value()] += word.name.toLower() + ' ';
    // SCI_SETKEYWORDS replaces a whole set, so for set 0 the language's own keywords must be sent
    // again in front of the lists' words, or they would lose their highlighting.
    for (auto it = sets.cbegin(); it != sets.cend(); ++it) {
        QByteArray words = it.value();
        if (it.key() == 0)
            words = LanguageKeywords(m_editor->language) + ' ' + words;
        if (View *window = m_editor->view())
            window->SendScintilla(Base::SCI_SETKEYWORDS, static_cast<unsigned long>(it.key()), words.constData());
    }
}

std::vector<Keyword> Completion::staticList(std::int32_t listID) const
{
    std::vector<Keyword> words;
    QList<QByteArray> names;
    // Language keywords are offered in upper case, while MongoDB's words keep their spelling
    // because its method names depend on case. The function list yields no words here.
    if (listID == KeywordList) {
        const QByteArray all = LanguageKeywords(m_editor->language);
        names = all.isEmpty() ? QList<QByteArray>() : all.toUpper().split(' ');
    } else if (listID == FunctionList) {
        return words;
    } else {
        const QByteArray all = mongoWords(listID);
        names = all.isEmpty() ? QList<QByteArray>() : all.split(' ');
    }
    for (const QByteArray &name : names) {
        if (name.isEmpty())
            continue;
        Keyword word;
        // Words of the lists from 700 up get word type 4, except the operators, which count as
        // keywords. typePriority ranks candidates by this number.
        word.wordType = listID >= FirstMongoList && listID != MongoOperatorList ? 4 : KeywordWordType;
        word.name = name;
        word.insertString = name;
        word.comment = listID == KeywordList ? QByteArray("Keyword") : QByteArray();
        words.push_back(std::move(word));
    }
    return words;
}

// ---- The session

std::int64_t Completion::caret() const { return m_editor->send(Base::SCI_GETCURRENTPOS); }

bool Completion::isWordChar(char c) const
{
    // The cast comes first because isalnum is undefined for negative values. Bytes from 0x80 up
    // belong to multi-byte UTF-8 characters and count as word characters, so such a character is
    // not split. "$" is part of a word in MongoDB text.
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || u >= 0x80 || (c == '$' && m_editor->language == CodeMONGODB);
}

QByteArray Completion::prefix() const
{
    // Returns the bytes between the session's word start and the caret. Right after a trigger
    // character both are equal and the prefix is empty, which matches every candidate.
    const std::int64_t at = caret();
    if (at <= m_wordStart)
        return {};
    return m_editor->text().mid(m_wordStart, at - m_wordStart);
}

void Completion::start(const QByteArray &trigger, bool explicitRequest)
{
    if (!enabled || !m_editor->view())
        return;
    // A running session is ended first, so the program gets its hide and end events before the new
    // start event.
    if (m_active)
        end();
    const std::int64_t at = caret();
    const QByteArray text = m_editor->text();
    // Without a trigger the word begins at the first word character to the left: in "select us"
    // with the caret at 9 the start is 7 and the session text is "us". With a trigger the word
    // begins at the caret, so the trigger itself is not replaced on acceptance.
    std::int64_t wordStart = at;
    if (trigger.isEmpty())
        while (wordStart > 0 && isWordChar(text.at(wordStart - 1)))
            --wordStart;
    const QByteArray sessionText = trigger.isEmpty() ? text.mid(wordStart, at - wordStart) : trigger;
    m_wordStart = wordStart;
    m_explicit = explicitRequest;
    m_haveSuggestions = false;
    m_suggestions.clear();
    // The program may call setSuggestions() from inside the start event. The flag makes that call
    // store its words without filtering, since the first refilter below picks them up.
    m_starting = true;
    // The record points into sessionText, so its text is good for the length of the event call. A
    // cancel leaves the session inactive, and no end event follows.
    OlmSessionStartData data{sessionText.constData(), ZBool(trigger.isEmpty() ? 0 : 1), 0};
    m_editor->emitEvent(OlmEventSessionStart, &data);
    m_starting = false;
    if (data.cancel)
        return;
    m_active = true;
    m_lastPrefix = QByteArray("\x01"); // forces the first filtering
    refilter();
}

void Completion::setSuggestions(const KorSuggestionList *suggestions)
{
    // Replaces the earlier suggestions; null removes them and brings the ordinary lists back.
    // Strings are copied, so the program's list need not outlive the call.
    m_suggestions.clear();
    m_haveSuggestions = suggestions != nullptr;
    m_exclusiveSuggestions = suggestions && suggestions->exclusive;
    if (suggestions)
        for (std::int32_t i = 0; i < suggestions->count && suggestions->items; ++i) {
            // An item without an insert text inserts its name, and one without a name is dropped
            // because it could be neither matched nor shown.
            const KorSuggestion &item = suggestions->items[i];
            Keyword word;
            word.wordType = item.wordType;
            word.name = item.name ? item.name : "";
            word.insertString = item.insertString && *item.insertString ? QByteArray(item.insertString) : word.name;
            word.subInfo = item.subInfo ? item.subInfo : "";
            word.parentInfo = item.parentInfo ? item.parentInfo : "";
            word.comment = item.comment ? item.comment : "";
            if (!word.name.isEmpty())
                m_suggestions.push_back(std::move(word));
        }
    if (m_active && !m_starting)
        refilter();
}

void Completion::refilter()
{
    const QByteArray typed = prefix();
    // The caret can be reported again without a change of the prefix; the check spares a new
    // filtering and a second show request then.
    if (typed == m_lastPrefix)
        return;
    m_lastPrefix = typed;

    std::vector<const Keyword *> candidates;
    std::vector<Keyword> staticWords; // the static lists' words, which candidates point into
    // Candidates are pointers into the suggestions, the dynamic lists and staticWords. They are
    // used up in fillRows(), which copies the keywords, so the rows outlast these local vectors.
    gatherCandidates(candidates, staticWords);
    fillRows(typed, scoreCandidates(typed, candidates));
    // A session that opened by itself also closes when its single row is what has already been
    // typed: "id" typed against the one row "ID" leaves nothing to complete. An explicit request
    // still shows that row.
    const bool nothingToOffer = m_rows.empty() ||
                                (!m_explicit && m_rows.size() == 1 &&
                                 m_rows.front().keyword.name.toLower() == typed.toLower());
    if (nothingToOffer) {
        end();
        return;
    }
    showList();
}

// The words that may be offered: the suggestions, and unless they are the
// only ones, the visible static and dynamic lists.
void Completion::gatherCandidates(std::vector<const Keyword *> &candidates, std::vector<Keyword> &staticWords)
{
    // Suggestions go in first. Their position counts where all sort keys are equal, because the
    // sort is stable and fillRows() keeps the first of two words with the same type and name.
    if (m_haveSuggestions)
        for (const Keyword &word : m_suggestions)
            candidates.push_back(&word);
    if (!m_haveSuggestions || !m_exclusiveSuggestions) {
        for (std::int32_t listID : {KeywordList, FunctionList})
            if (isVisible(listID))
                for (Keyword &word : staticList(listID))
                    staticWords.push_back(std::move(word));
        for (std::int32_t listID : m_shownStatic)
            for (Keyword &word : staticList(listID))
                staticWords.push_back(std::move(word));
        for (auto it = m_dynamic.cbegin(); it != m_dynamic.cend(); ++it)
            if (isVisible(it.key()))
                for (const Keyword &word : it.value())
                    candidates.push_back(&word);
        // Pointers to the static words are taken after the last one has been added; growing the
        // vector earlier would have moved them and left the pointers dangling.
        for (const Keyword &word : staticWords)
            candidates.push_back(&word);
    }
}

// The candidates that match what is typed, best first: a match at the
// start before one inside, then by priority, then by name.
std::vector<Completion::ScoredWord> Completion::scoreCandidates(const QByteArray &typed,
                                                                const std::vector<const Keyword *> &candidates) const
{
    std::vector<ScoredWord> scored;
    for (const Keyword *word : candidates) {
        // With nothing typed each candidate counts as a prefix match at 0. With "na" typed, "name"
        // is a match of 2 at 0, "username" a match of 1 at 4, and "id" is left out.
        qsizetype at = 0;
        int match = 2;
        if (!typed.isEmpty()) {
            if (word->name.size() >= typed.size() && word->name.left(typed.size()).toLower() == typed.toLower())
                match = 2;
            else if (containsNoCase(word->name, typed, &at))
                match = 1;
            else
                continue;
        }
        // Priorities from the type, the parent and each matching scope add up. A scope matches in
        // full or by its last part: parent "public" matches the scope "sales.public".
        std::int32_t priority = typePriority.value(word->wordType, 0);
        if (!parentPriorityText.isEmpty() && word->parentInfo == parentPriorityText)
            priority += parentPriority;
        for (const auto &[scope, value] : scopePriorities)
            if (!scope.isEmpty() && (word->parentInfo == scope || scope.endsWith('.' + word->parentInfo)))
                priority += value;
        scored.push_back({word, match, priority, at});
    }
    // Match quality outweighs priority, so a prefix match with priority 0 stands before an inner
    // match with priority 100. Names are compared without case first and then exactly, which gives
    // names that differ in case alone a fixed order.
    std::stable_sort(scored.begin(), scored.end(), [](const ScoredWord &a, const ScoredWord &b) {
        if (a.match != b.match)
            return a.match > b.match;
        if (a.priority != b.priority)
            return a.priority > b.priority;
        const int order = qstricmp(a.word->name.constData(), b.word->name.constData());
        return order != 0 ? order < 0 : a.word->name < b.word->name;
    });
    return scored;
}

// One row per word and type; a word listed under other parents too is
// marked merged.
void Completion::fillRows(const QByteArray &typed, const std::vector<ScoredWord> &scored)
{
    m_rows.clear();
    QHash<QByteArray, std::size_t> seen;
    for (const ScoredWord &item : scored) {
        // The type is part of the key, so a table and a field of the same name keep separate rows.
        // The separator is a control character, which keeps number and name apart.
        const QByteArray key = QByteArray::number(item.word->wordType) + '\x1f' + item.word->name;
        auto found = seen.constFind(key);
        if (found != seen.constEnd()) {
            // The words come in best first, so the row already made stands for the better match
            // and keeps its parent; later ones can just mark it as merged.
            CompletionRow &row = m_rows[*found];
            if (row.keyword.parentInfo != item.word->parentInfo)
                row.merged = true;
            continue;
        }
        CompletionRow row;
        row.keyword = *item.word;
        row.index = std::int32_t(m_rows.size());
        // Highlights are pairs of start and length within the name: "na" in "username" gives 4 and
        // 2. Without typed text there is nothing to mark.
        if (!typed.isEmpty())
            row.highlights.append({item.at, typed.size()});
        seen.insert(key, m_rows.size());
        m_rows.push_back(std::move(row));
    }
}

// Asks the editor's host to show the list under the word being typed.
void Completion::showList()
{
    View *window = m_editor->view();
    // The list is anchored at the start of the word, not at the caret, so it stays in place while
    // the user types on.
    const unsigned long anchor = static_cast<unsigned long>(m_wordStart);
    const auto line = static_cast<unsigned long>(m_editor->send(Base::SCI_LINEFROMPOSITION, anchor));
    const int lineHeight = int(m_editor->send(Base::SCI_TEXTHEIGHT, line));
    QPoint origin = window ? window->mapTo(window->parentWidget() ? window->parentWidget() : window, QPoint(0, 0))
                           : QPoint();
    // Coordinates are those of the window's parent widget, one line height below the word's line.
    // The record lives on the stack and is good during the event; the program reads the rows
    // through entryList.
    OlmListRequest request{};
    request.x = origin.x() + int(m_editor->send(Base::SCI_POINTXFROMPOSITION, 0, long(anchor)));
    request.y = origin.y() + int(m_editor->send(Base::SCI_POINTYFROMPOSITION, 0, long(anchor))) + lineHeight;
    request.lineHeight = lineHeight;
    request.count = std::int32_t(m_rows.size());
    request.entryList = this;
    request.extraInfo = this;
    // Set before the event, so that a session ended from inside the callback still sends its hide
    // event.
    m_listShown = true;
    m_editor->emitEvent(OlmEventShowList, &request);
}

void Completion::end()
{
    if (!m_active)
        return;
    // Cleared before any event goes out, so a callback that cancels again returns at the check
    // above. The program hears that the list is hidden before it hears that the session is over.
    m_active = false;
    if (m_listShown) {
        m_listShown = false;
        m_editor->emitEvent(OlmEventHideList, nullptr);
    }
    m_rows.clear();
    m_suggestions.clear();
    m_haveSuggestions = false;
    m_editor->emitEvent(OlmEventSessionEnd, nullptr);
}

void Completion::cancel() { end(); }

bool Completion::acceptSelected()
{
    if (!m_active)
        return false;
    // The program owns the selection and writes its row number here. If it leaves -1 or gives a
    // number outside the rows, nothing is accepted and the session stays open.
    std::int32_t index = -1;
    m_editor->emitEvent(OlmEventSelectedIndex, &index);
    if (index < 0 || index >= std::int32_t(m_rows.size()))
        return false;
    acceptRow(index);
    return true;
}

// How many characters just before the word are the opening of insert: an
// identifier inserted with its own brackets ("[name]", "{{name}}") takes the
// brackets typed before the word with it instead of adding a second pair.
std::int64_t Completion::openingAlreadyTyped(const QByteArray &insert) const
{
    // Counts the leading characters of insert that are not word characters: 1 for "[name]", 2 for
    // "{{name}}".
    qsizetype opening = 0;
    while (opening < insert.size() && !isWordChar(insert.at(opening)))
        ++opening;
    if (opening == 0 || m_wordStart <= 0)
        return 0;
    const std::int64_t from = qMax<std::int64_t>(0, m_wordStart - opening);
    const QByteArray before = m_editor->text().mid(from, m_wordStart - from);
    // The longest overlap is tried first. With one "{" typed before the word and "{{name}}" to
    // insert, length 2 fails and length 1 matches, so that single brace is replaced too.
    for (qsizetype length = qMin(opening, before.size()); length > 0; --length)
        if (before.right(length) == insert.left(length))
            return length;
    return 0;
}

void Completion::acceptRow(int row)
{
    if (!m_active || row < 0 || row >= int(m_rows.size()))
        return;
    // Copied, because ending the session below clears m_rows while the insert text and
    // placeholders are still needed.
    const Keyword word = m_rows[std::size_t(row)].keyword;
    const std::int64_t start = m_wordStart - openingAlreadyTyped(word.insertString);
    // For a word start of 7, a caret at 9 and the insert text "users", two bytes are replaced and
    // the caret goes to 12. The qMax turns a caret left of the start into a plain insertion.
    const std::int64_t end = qMax(start, caret());
    m_editor->send(Base::SCI_BEGINUNDOACTION);
    m_editor->replaceRange(start, end - start, word.insertString.constData(), word.insertString.size());
    m_editor->send(Base::SCI_ENDUNDOACTION);
    const std::int64_t after = start + word.insertString.size();
    m_editor->send(Base::SCI_GOTOPOS, static_cast<unsigned long>(after));
    this->end();
    // Placeholder offsets count from the start of the inserted text. Each is marked with the
    // indicator that Editor::tabToNextPlaceholder() looks for, and the first is selected so that
    // typing replaces it.
    if (!word.placeholders.isEmpty()) {
        m_editor->send(Base::SCI_SETINDICATORCURRENT, PlaceholderIndicator);
        for (const auto &[at, length] : word.placeholders)
            m_editor->send(Base::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start + at), long(length));
        const auto &[at, length] = word.placeholders.front();
        m_editor->send(Base::SCI_SETSEL, static_cast<unsigned long>(start + at), long(start + at + length));
    }
}

void Completion::characterAdded(int character)
{
    if (!enabled)
        return;
    const char c = static_cast<char>(character);
    if (m_active) {
        if (isWordChar(c))
            return; // the caret move refilters
        // Any other character closes the session but may open the next one below: a "." after a
        // finished name starts a session for what follows it.
        end();
    }
    const std::int64_t at = caret();
    // The style of the character just typed tells whether the caret is inside a string, where no
    // session opens by itself. An explicit request does not pass through this check.
    if (at > 0 && IsStringStyle(m_editor->language, int(m_editor->send(Base::SCI_GETSTYLEAT, static_cast<unsigned long>(at - 1)))))
        return;
    if (c == '.') {
        start(".", false);
        return;
    }
    if (c == '$' && m_editor->language == CodeMONGODB) {
        start("$", false);
        return;
    }
    if (!isWordChar(c))
        return;
    const QByteArray text = m_editor->text();
    std::int64_t wordStart = at;
    while (wordStart > 0 && isWordChar(text.at(wordStart - 1)))
        --wordStart;
    // Tested for equality, so a word opens a session once, at its second character. After Escape
    // at "se", typing "l" makes three and does not bring the list back.
    if (at - wordStart == AutomaticWordLength)
        start({}, false);
}

void Completion::caretMoved()
{
    if (!m_active || m_starting)
        return;
    // The session covers the text from the word start to the caret. It ends when the caret goes
    // left of that start or when a character that can't be part of a word comes to lie between
    // them.
    const std::int64_t at = caret();
    if (at < m_wordStart) {
        end();
        return;
    }
    const QByteArray typed = prefix();
    for (char c : typed)
        if (!isWordChar(c)) {
            end();
            return;
        }
    refilter();
}

bool Completion::handleKey(std::int32_t key, std::int32_t modifiers)
{
    // Opens a session even for a word shorter than two characters. With completion disabled the
    // key is left to the caller.
    if (key == VkSpace && modifiers == OlmCtrl) {
        if (!enabled)
            return false;
        start({}, true);
        return true;
    }
    if (!m_active || modifiers != 0)
        return false;
    switch (key) {
    case VkUp: m_editor->emitEvent(OlmEventSelectPrevious, nullptr); return true;
    case VkDown: m_editor->emitEvent(OlmEventSelectNext, nullptr); return true;
    case VkReturn:
    // With no row selected the list closes and false is returned, so Return or Tab still does its
    // ordinary work in the text.
    case VkTab:
        if (acceptSelected())
            return true;
        end();
        return false;
    case VkEscape: end(); return true;
    default: return false;
    }
}

} // namespace olm
