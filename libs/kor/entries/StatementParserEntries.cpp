// Entries of the statement parser of code completion: thin steps onto
// StatementParser and the context's identifier cache.
#include "KorEntryDecls.h"
#include "KorStatementParser.h"
#include "operations/IdentifierCache.h"
#include "operations/OperationServices.h"
#include "statementparser/MongoScriptParser.h"
#include "statementparser/ParseFacts.h"
#include "statementparser/StatementParser.h"
#include "store/KorText.h"

#include <cstring>
#include <memory>
#include <optional>

#include <atomic>
#include <condition_variable>
#include <mutex>

using korlib::OperationServices;

namespace {

// A parser and the stop of its passes: an abort stops the passes running
// then, and the next pass starts afresh.
struct Parser {
    // The connection type is fixed for the parser's life; a connection of another type needs a
    // parser of its own.
    explicit Parser(std::uint32_t connType) : parser(connType) {}
    korlib::StatementParser parser;
    // Set by an abort, watched by the passes through a pointer, and cleared by the last pass to
    // end.
    std::atomic<bool> stop{false};
    // How many passes are under way. It is raised without the mutex and lowered under it, hence
    // atomic.
    std::atomic<int> running{0};
    // Guards the end of a pass against an abort: lowering the count and clearing stop happen as
    // one step under it.
    std::mutex passes;
    std::condition_variable ended;
};

// A parse result: its address is that of its facts, which the editor
// library reads for hover help (KorParseFacts); the rows point into facts.
struct Result {
    // Must stay the first member, since the handle is read as a KorParseFacts at the same address.
    // A member placed above it, or a virtual method, would shift it.
    KorParseFacts view{};
    // Kept after the facts are made: the next pass can start from it, and completion reuses it
    // when the text is the same.
    korlib::ParseResult parsed;
    // Owns the strings that the rows below point at, so it must not change once the constructor is
    // done. It is declared after parsed because it is made from it.
    korlib::ParseFacts facts;
    std::vector<KorParseIssue> issues;
    std::vector<KorParseIdentifier> identifiers;
    // One inner list per identifier. When the outer list grows, the inner ones are moved and keep
    // their buffers, so pointers already stored in the rows stay good.
    std::vector<std::vector<const char *>> pathNames, pathTypes;
    std::vector<std::vector<void *>> pathRefs;

    // The parameter has been moved from by the time the facts are made, so parseFacts is given the
    // member parsed and not result.
    Result(const korlib::StatementParser &parser, korlib::ParseResult result, const void *target)
        : parsed(std::move(result)), facts(korlib::parseFacts(parser, parsed, target))
    {
        for (const korlib::ParseIssue &issue : facts.issues)
            issues.push_back({issue.level, std::int64_t(issue.start), std::int64_t(issue.length),
                              std::int64_t(issue.statementStart), std::int64_t(issue.statementLength),
                              issue.message.c_str()});
        for (const korlib::ParseIdentifier &identifier : facts.identifiers) {
            std::vector<const char *> &names = pathNames.emplace_back();
            std::vector<const char *> &types = pathTypes.emplace_back();
            std::vector<void *> &refs = pathRefs.emplace_back();
            for (const korlib::ParsePathStep &step : identifier.path) {
                names.push_back(step.name.c_str());
                types.push_back(step.type.c_str());
                refs.push_back(step.handle);
            }
            // The data pointers are taken after the three lists are full, since a push_back may
            // move a buffer. A path of two steps gives a count of 2 and three arrays of two
            // entries, matched by position.
            identifiers.push_back({std::int64_t(identifier.start), std::int64_t(identifier.length),
                                   identifier.name.c_str(), identifier.type.c_str(), identifier.comment.c_str(),
                                   std::int64_t(names.size()), names.data(), types.data(), refs.data()});
        }
        // Filled last, because the addresses of both row lists are final only when nothing more is
        // added to them.
        view = {KorParseFactsTag, std::int64_t(issues.size()), issues.data(), std::int64_t(identifiers.size()),
                identifiers.data()};
    }
    // A copy's rows would still point into the first object's strings. Deleting the copy also
    // leaves the type without a move.
    Result(const Result &) = delete;
    Result &operator=(const Result &) = delete;
};

// A suggestion list with the texts it points into.
struct SuggestionList {
    // First member for the same reason as the view of a Result: kor_zp2FreeSuggestionList turns
    // this address back into the whole object.
    KorSuggestionList list{};
    std::vector<korlib::SqlSuggestion> items;
    std::vector<KorSuggestion> rows;
};

// A view of the caller's bytes, not a copy, so it lasts as long as they do. Null with length 0 is
// an empty text; null with length 5, or any negative length, is no text at all.
std::optional<std::string_view> bytes(const char *data, std::int64_t length)
{
    if (length < 0 || (!data && length > 0))
        return std::nullopt;
    return std::string_view(data ? data : "", std::size_t(length));
}

} // namespace

extern "C" void *kor_zp2Create(void *context, std::uint32_t connType)
{
    // The context must have its services, though the parser keeps no link to it.
    if (!OperationServices::of(context))
        return nullptr;
    // An exception must not leave a C entry, so a failure becomes null. The other entries that
    // parse catch theirs for the same reason.
    try {
        return new Parser(connType);
    } catch (...) {
        return nullptr;
    }
}

// No pass may be running, as it uses the parser's mutex and flags up to its end;
// kor_zp2AbortParseQuery with wait set returns once they have ended. Deleting null does nothing.
extern "C" void kor_zp2Delete(void *, void *parser) { delete static_cast<Parser *>(parser); }

extern "C" void *kor_zp2ParseQuery(void *, void *parser, const char *sql, std::int64_t length, void *currentTargetRef,
                                   std::int64_t incrParsePos, void *previousResult)
{
    // Answers either a new result or previousResult itself. The caller must compare the two
    // pointers before it frees the old one.
    auto *own = static_cast<Parser *>(parser);
    auto *previous = static_cast<Result *>(previousResult);
    const std::optional<std::string_view> text = bytes(sql, length);
    if (!own || !text)
        return previous;
    // With a result in hand, a negative position or an unchanged text needs no pass. Without one,
    // even a negative position leads to a full parse.
    if (previous && (incrParsePos < 0 || previous->parsed.text == *text))
        return previous;
    ++own->running;
    // Ends the pass in its destructor, so a return, an abort and an exception all lower the count.
    struct PassEnd {
        Parser *own;
        ~PassEnd()
        {
            std::lock_guard lock(own->passes);
            // With two passes running, the first to end goes from 2 to 1 and leaves stop set for
            // the other; the second goes to 0 and clears it.
            if (--own->running == 0)
                own->stop = false;
            own->ended.notify_all();
        }
    } passEnd{own};
    try {
        // A position above 0 with an earlier result reparses from there; position 0 or no earlier
        // result parses the whole text.
        korlib::ParseResult parsed = previous && incrParsePos > 0
                                         ? own->parser.parseFrom(previous->parsed, *text, std::size_t(incrParsePos),
                                                                 &own->stop)
                                         : own->parser.parse(*text, &own->stop);
        // An aborted pass answers no new result: the caller keeps what it had.
        if (parsed.aborted)
            return previous;
        return new Result(own->parser, std::move(parsed), currentTargetRef);
    } catch (...) {
        return previous;
    }
}

extern "C" void kor_zp2AbortParseQuery(void *, void *parser, ZBool wait)
{
    auto *own = static_cast<Parser *>(parser);
    if (!own)
        return;
    std::unique_lock lock(own->passes);
    // With nothing running, stop must stay clear: it is cleared at the end of a pass, so a flag
    // set now would abort the next one.
    if (own->running == 0)
        return;
    own->stop = true;
    // The wait gives up the mutex while it sleeps, which lets the passes end. Without wait the
    // entry returns while they may still be stopping.
    if (wait)
        own->ended.wait(lock, [own] { return own->running == 0; });
}

extern "C" void kor_zp2ParseResultDelete(void *, void *parseResult) { delete static_cast<Result *>(parseResult); }

extern "C" void *kor_zp2AutoCompleteSuggestionList(void *context, void *parser, const char *query,
                                                   std::int64_t queryLength, std::int64_t caretPos,
                                                   void *currentTargetRef, void *parseResult, ZBool needsFetch)
{
    auto *own = static_cast<Parser *>(parser);
    const std::optional<std::string_view> text = bytes(query, queryLength);
    const std::shared_ptr<OperationServices> services = OperationServices::of(context);
    if (!own || !text || !services || !currentTargetRef || caretPos < 0)
        return nullptr;
    try {
        // The live text decides the place: the result may be a pass behind.
        const auto *held = static_cast<const Result *>(parseResult);
        // This fallback parse is given no stop flag and is not counted as running, so an abort
        // neither ends it nor waits for it.
        const korlib::ParseResult parsed =
            held && held->parsed.text == *text ? held->parsed : own->parser.parse(*text);
        const korlib::CompletionPlace place = own->parser.placeAt(parsed, std::size_t(caretPos));
        korlib::IdentifierCache &cache = services->identifiers();
        // Called back by suggestions for the names it needs. It captures locals by reference and
        // must not be kept beyond this call.
        const korlib::NameSource names = [&](std::int32_t kind, const std::string &parent,
                                             const std::string &grandParent) {
            // The filter takes a set of kinds as bits, so kind 3 becomes 8. Its pointers are those
            // of the callback's own arguments.
            korlib::IdentifierFilter filter{parent.c_str(), grandParent.c_str(), nullptr,
                                            std::uint32_t(1) << kind};
            std::vector<korlib::Identifier> found = cache.matching(currentTargetRef, filter);
            // Names below another schema, or the fields of a table, that
            // the cache has not taken in yet come from the objects fetched.
            if (found.empty() && needsFetch && !parent.empty()) {
                // For fields the parent is the table and the grandparent its schema: the fields of
                // "orders" in "shop" are fetched with "shop" first, then "orders". For other kinds
                // the parent is taken as the schema.
                if (kind == KorIdentifierField)
                    cache.fetchFields(currentTargetRef, grandParent, parent);
                else
                    cache.fetchSchema(currentTargetRef, parent);
                found = cache.matching(currentTargetRef, filter);
            }
            std::vector<std::pair<std::string, std::string>> pairs;
            for (korlib::Identifier &identifier : found)
                pairs.emplace_back(std::move(identifier.name), std::move(identifier.parent));
            return pairs;
        };
        auto list = std::make_unique<SuggestionList>();
        // The items must be complete before the rows are made, as each row points at the texts of
        // its item.
        list->items = own->parser.suggestions(place, names);
        for (const korlib::SqlSuggestion &item : list->items)
            list->rows.push_back({item.wordType, item.name.c_str(), item.insertString.c_str(), item.subInfo.c_str(),
                                  item.parentInfo.c_str(), item.comment.c_str()});
        list->list.count = std::int32_t(list->rows.size());
        // Set to 1 when the caret's place admits particular names, and 0 where anything may
        // follow.
        list->list.exclusive = place.kind != korlib::CompletionPlace::Anything ? 1 : 0;
        list->list.items = list->rows.data();
        // The list's address is that of its first member: the editor reads
        // it as a KorSuggestionList.
        return list.release();
    } catch (...) {
        return nullptr;
    }
}

extern "C" void kor_zp2FreeSuggestionList(void *, void *suggestionList)
{
    delete static_cast<SuggestionList *>(suggestionList);
}

extern "C" ZBool kor_zp2ContainCreateSQL(void *, std::uint32_t connType, const char *importSQL)
{
    // Connection types whose scripts the parser does not read answer 0 before a parser is made.
    if (!importSQL || !korlib::StatementParser::readsScriptsOf(connType))
        return 0;
    try {
        return korlib::StatementParser(connType).containsCreate(importSQL) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

extern "C" ZBool kor_parseJavaScript(void *, const char *script, std::int64_t scriptPos, std::uint32_t *parentType,
                                     char **parentDBName, ZBool *dbNameIdentified)
{
    korlib::MongoScriptPlace place;
    try {
        // A null script or a negative position leaves the default place, and the outputs below are
        // still written from it.
        if (script && scriptPos >= 0)
            place = korlib::MongoScriptParser(script).placeAt(scriptPos);
    } catch (...) {
        place = {};
    }
    if (parentType)
        *parentType = std::uint32_t(place.parentType);
    if (parentDBName)
        *parentDBName = korlib::handOutText(place.parentDBName);
    if (dbNameIdentified)
        *dbNameIdentified = place.dbNameIdentified ? 1 : 0;
    return place.parentType != korlib::MongoParsedType::Unknown ? 1 : 0;
}

extern "C" void *kor_parseScriptForVariableList(void *, const char *script)
{
    // Made before the try, so the caller gets a list even when parsing fails, holding the names
    // added up to then.
    void *names = kor_stringVectorCreate();
    try {
        for (const std::string &name : korlib::MongoScriptParser(script ? script : "").variables())
            kor_stringVectorAdd(names, name.c_str());
    } catch (...) {
    }
    return names;
}
