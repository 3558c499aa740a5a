/*
 * Builds texts from objects in the store: queries and plan statements, pipeline stage templates,
 * routine calls and clipboard text. Stored texts are copied out by textProperty under the store's
 * shared lock, and the rest works on those copies. The object's connection type then picks the
 * statement's form. An empty optional means there is no text to offer, which callers can tell from
 * an empty text.
 */
#include "DesignScripts.h"

#include "KorInterface.h"
#include "store/ObjectKinds.h"
#include "store/ObjectStore.h"
#include "store/ObjectTree.h"
#include "text/Identifiers.h"
#include "tree/ObjectDefinitions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <shared_mutex>
#include <utility>

namespace korlib::forms {

using namespace libkorInterface;

namespace {

TCCConnType connTypeOf(const void *object) { return TCCConnType(tree::connectionOf(object).connType); }

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The bytes are copied while the lock is held, so the result doesn't depend on the store
// afterwards. An unknown object, a missing property, a value that isn't text and an encrypted text
// all give nullopt.
std::optional<std::string> textProperty(const void *object, std::int32_t property)
{
    const ObjectStore &store = ObjectStore::instance();
    std::shared_lock locker(store.lock());
    KorObject *found = store.findLocked(object);
    const StoredValue *value = found ? found->properties().find(property) : nullptr;
    const auto *text = value ? std::get_if<StoredText>(value) : nullptr;
    if (!text || text->encrypted)
        return std::nullopt;
    return text->bytes;
}

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// The query of a view's definition ("CREATE VIEW v AS SELECT ..."): what
// follows the first AS after VIEW, quoted names skipped; the text itself
// when it is no such statement.
std::string_view viewQuery(std::string_view definition)
{
    // Tells whether wanted stands at this index as a whole word, in any case. The characters on
    // both sides are checked, so AS isn't found inside ALIAS or as_of. wanted must be given in
    // capitals, since only the definition's side is raised.
    const auto word = [&](std::size_t at, std::string_view wanted) {
        if (at + wanted.size() > definition.size() || (at > 0 && isWordChar(definition[at - 1])))
            return false;
        for (std::size_t i = 0; i < wanted.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(definition[at + i])) != wanted[i])
                return false;
        return at + wanted.size() == definition.size() || !isWordChar(definition[at + wanted.size()]);
    };
    const std::string_view trimmedDefinition = trimmed(definition);
    // The index of the first character that isn't blank, counted in definition itself, because
    // word and the loop below index the untrimmed text.
    std::size_t at = std::size_t(trimmedDefinition.data() - definition.data());
    if (!word(at, "CREATE"))
        return definition;
    bool afterView = false;
    while (at < definition.size()) {
        const char c = definition[at];
        if (c == '"' || c == '`' || c == '[' || c == '\'') {
            const char close = c == '[' ? ']' : c;
            // A quoted name or text is jumped over whole, so CREATE VIEW "AS" AS SELECT 1 gives
            // SELECT 1. A doubled quote inside reads as two quoted pieces side by side, which ends
            // at the same place.
            const std::size_t end = definition.find(close, at + 1);
            if (end == std::string_view::npos)
                return definition;
            at = end + 1;
            continue;
        }
        if (!afterView && word(at, "VIEW")) {
            afterView = true;
            at += 4;
            continue;
        }
        // Counts only once VIEW has been met, so an AS earlier in the statement doesn't start the
        // query.
        if (afterView && word(at, "AS"))
            return trimmed(definition.substr(at + 2));
        ++at;
    }
    return definition;
}

} // namespace

std::optional<std::string> queryScript(const void *object, std::int32_t property, bool explain)
{
    std::optional<std::string> query = textProperty(object, property);
    if (!query)
        return query;
    // The right side is built as a new string before the assignment, which matters because
    // viewQuery returns a view into the string being replaced.
    query = std::string(viewQuery(*query));
    if (!explain)
        return query;
    switch (connTypeOf(object)) {
    case ccSQLITE: return "EXPLAIN QUERY PLAN " + *query;
    case ccPGSQL:
    case ccMYSQL:
    case ccMARIADB: return "EXPLAIN " + *query;
    default: return std::nullopt;
    }
}

// The operator is trimmed and then compared exactly, case and leading $ included: " $limit " gives
// 10, "$LIMIT" gives nullopt.
std::optional<std::string> stageExpression(std::string_view stageOperator, std::uint32_t connType)
{
    if (connType != ccMONGODB)
        return std::nullopt;
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> stages{{
        {"$addFields", "{\n  newField: expression\n}"},
        {"$count", "\"count\""},
        {"$group", "{\n  _id: \"$field\",\n  count: { $sum: 1 }\n}"},
        {"$limit", "10"},
        {"$lookup", "{\n  from: \"collection\",\n  localField: \"field\",\n  foreignField: \"field\",\n  as: \"joined\"\n}"},
        {"$match", "{\n  field: value\n}"},
        {"$out", "\"collection\""},
        {"$project", "{\n  field: 1\n}"},
        {"$replaceRoot", "{\n  newRoot: \"$field\"\n}"},
        {"$sample", "{\n  size: 10\n}"},
        {"$set", "{\n  field: expression\n}"},
        {"$skip", "10"},
        {"$sort", "{\n  field: 1\n}"},
        {"$sortByCount", "\"$field\""},
        {"$unset", "\"field\""},
        {"$unwind", "\"$field\""},
    }};
    const std::string_view wanted = trimmed(stageOperator);
    const auto found =
        std::find_if(stages.begin(), stages.end(), [wanted](const auto &stage) { return stage.first == wanted; });
    if (found == stages.end())
        return std::nullopt;
    return std::string(found->second);
}

std::optional<std::string> execRoutineScript(const void *holder, std::string_view call)
{
    const std::optional<std::uint32_t> type = tree::typeOf(holder);
    if (!type || !(kinds::isSchema(*type) || kinds::isCatalog(*type) || kinds::isServer(*type)))
        return std::nullopt;
    call = trimmed(call);
    // The first parenthesis divides name from arguments. Without one, substr takes the whole call
    // as the name and an empty list is added: "f" becomes f().
    const std::size_t open = call.find('(');
    const std::string_view name = trimmed(call.substr(0, open));
    const std::string arguments = open == std::string_view::npos ? std::string("()") : std::string(call.substr(open));
    // Refuses an empty call as well as one that starts with its arguments, such as "(1)".
    if (name.empty())
        return std::nullopt;
    const TCCConnType connType = connTypeOf(holder);
    std::string qualified;
    // Only a schema puts its name before the routine's. Under a catalog or server the name stays
    // unqualified. For a PostgreSQL schema s, "f(1)" becomes SELECT * FROM s.f(1); with both names
    // formatted by formatIdentifier.
    if (kinds::isSchema(*type)) {
        const std::optional<std::string> schema = textProperty(holder, 0);
        if (schema && !schema->empty())
            qualified = formatIdentifier(*schema, connType, 0) + ".";
    }
    qualified += formatIdentifier(name, connType, 0);
    switch (connType) {
    case ccPGSQL: return "SELECT * FROM " + qualified + arguments + ";";
    case ccMYSQL:
    case ccMARIADB: return "CALL " + qualified + arguments + ";";
    default: return std::nullopt;
    }
}

std::optional<std::string> clipboardText(const std::vector<void *> &objects)
{
    // Stays empty until the first live object, so the blank line goes between parts and never
    // before the first.
    std::optional<std::string> copied;
    for (void *object : objects) {
        if (!tree::typeOf(object))
            continue;
        std::string part;
        // A definition that can't be produced falls back to property 0, which also replaces
        // whatever objectDdl left in part.
        if (!dbtree::hasDefinition(object) || !dbtree::objectDdl(object, part))
            part = textProperty(object, 0).value_or(std::string());
        const std::string text(trimmed(part));
        copied = copied ? *copied + "\n\n" + text : text;
    }
    return copied;
}

} // namespace korlib::forms
