#include "FindScript.h"

#include "drivers/BsonText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <charconv>
#include <set>
#include <string_view>
#include <vector>

namespace korlib::pipeline {

namespace {

bool blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string trimmedCopy(const std::string &text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Calls visit(i, inString) for every character of text from `from` on,
// telling whether it stands in a quoted string (quotes and escapes
// included); stops when visit answers false.
template <class Visit> void walk(const std::string &text, std::size_t from, Visit &&visit)
{
    char quote = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        const bool wasInString = quote != 0;
        if (quote && c == '\\' && i + 1 < text.size()) {
            if (!visit(i, true))
                return;
            ++i;
        } else if (quote && c == quote) {
            quote = 0;
        } else if (!quote && (c == '"' || c == '\'')) {
            quote = c;
        }
        if (!visit(i, wasInString || quote != 0))
            return;
    }
}

int bracketStep(char c)
{
    return c == '(' || c == '[' || c == '{' ? 1 : (c == ')' || c == ']' || c == '}' ? -1 : 0);
}

// The position after the bracket that closes the one at open (a "(" or
// "["); npos when it is never closed.
std::size_t closing(const std::string &text, std::size_t open)
{
    int depth = 0;
    std::size_t end = std::string::npos;
    walk(text, open, [&](std::size_t i, bool inString) {
        if (!inString && (depth += bracketStep(text[i])) == 0) {
            end = i + 1;
            return false;
        }
        return true;
    });
    return end;
}

// The arguments of a call's text between its parentheses, split at the
// commas outside brackets and strings.
std::vector<std::string> arguments(const std::string &inner)
{
    std::vector<std::string> parts;
    int depth = 0;
    std::string current;
    walk(inner, 0, [&](std::size_t i, bool inString) {
        if (!inString && inner[i] == ',' && depth == 0) {
            parts.push_back(trimmedCopy(current));
            current.clear();
            return true;
        }
        if (!inString)
            depth += bracketStep(inner[i]);
        current += inner[i];
        return true;
    });
    if (!trimmedCopy(current).empty() || !parts.empty())
        parts.push_back(trimmedCopy(current));
    return parts;
}

bool wordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$'; }
bool wordPart(char c) { return wordStart(c) || std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.'; }

// A document as the shell lets it be typed, spelled as strict JSON: a member
// name may stand without quotes and a string may be in single quotes. Only
// the spelling changes; a bare word anywhere else stays as it is, so that it
// fails to read instead of being guessed at.
std::string strictJson(const std::string &text)
{
    std::string out;
    char last = 0; // the last character outside strings that is not blank
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            std::string inner;
            std::size_t j = i + 1;
            for (; j < text.size() && text[j] != c; ++j) {
                if (text[j] == '\\' && j + 1 < text.size()) {
                    // \' means a quote in a single-quoted string; other
                    // escapes are JSON's own.
                    if (c == '\'' && text[j + 1] == '\'')
                        inner += '\'';
                    else
                        inner += text.substr(j, 2);
                    ++j;
                } else if (c == '\'' && text[j] == '"') {
                    inner += "\\\"";
                } else {
                    inner += text[j];
                }
            }
            out += '"' + inner + (j < text.size() ? "\"" : "");
            i = j + 1;
            last = '"';
            continue;
        }
        if (wordStart(c) && (last == '{' || last == ',')) {
            std::size_t j = i;
            while (j < text.size() && wordPart(text[j]))
                ++j;
            std::size_t k = j;
            while (k < text.size() && blank(text[k]))
                ++k;
            const std::string word = text.substr(i, j - i);
            out += k < text.size() && text[k] == ':' ? '"' + word + '"' : word;
            last = text[j - 1];
            i = j;
            continue;
        }
        out += c;
        if (!blank(c))
            last = c;
        ++i;
    }
    return out;
}

// Where a document of the find stands: a name at its top level is a field,
// except in a filter, where a few query operators may stand beside them.
enum class Part { Filter, Projection, Sort };

const char *partName(Part part)
{
    return part == Part::Filter ? "filter" : part == Part::Projection ? "projection" : "sort";
}

// Operators that run code on the server are never sent from a statement.
bool runsCode(std::string_view key) { return key == "$where" || key == "$function" || key == "$accumulator"; }

bool topLevelOperator(Part part, std::string_view key)
{
    static constexpr std::string_view filterOperators[] = {"$and",  "$or",         "$nor", "$expr",
                                                           "$text", "$jsonSchema", "$comment"};
    if (part == Part::Sort)
        return key == "$natural";
    return part == Part::Filter &&
           std::find(std::begin(filterOperators), std::end(filterOperators), key) != std::end(filterOperators);
}

constexpr int MaxDocumentDepth = 100;

// Checks the names of a document of the find: no NUL, no code-running
// operator at any depth, and a "$" name at the top level only where the
// part allows an operator there ($and, $or and $nor hold filters of their
// own). False with why in message.
bool checkedNames(const bson_iter_t &from, Part part, bool topLevel, int depth, std::string &message)
{
    if (depth > MaxDocumentDepth) {
        message = "The find is nested too deeply.";
        return false;
    }
    bson_iter_t it = from;
    while (bson_iter_next(&it)) {
        uint32_t length = 0;
        const char *raw = bson_iter_key(&it);
        length = bson_iter_key_len(&it);
        const std::string_view key(raw, length);
        if (key.find('\0') != std::string_view::npos || std::strlen(raw) != length) {
            message = "A name in the find holds a NUL character.";
            return false;
        }
        if (runsCode(key)) {
            message = "The find uses \"" + std::string(key) + "\", which runs code on the server; it is not allowed.";
            return false;
        }
        const bool listsFilters = topLevel && (key == "$and" || key == "$or" || key == "$nor");
        if (topLevel && !key.empty() && key.front() == '$' && !topLevelOperator(part, key)) {
            message = "\"" + std::string(key) + "\" cannot stand at the top of the " + partName(part) + ".";
            return false;
        }
        bson_iter_t child;
        if ((BSON_ITER_HOLDS_DOCUMENT(&it) || BSON_ITER_HOLDS_ARRAY(&it)) && bson_iter_recurse(&it, &child)) {
            if (listsFilters && BSON_ITER_HOLDS_ARRAY(&it)) {
                // Each element of $and, $or and $nor is a filter of its own.
                while (bson_iter_next(&child)) {
                    bson_iter_t filter;
                    if (BSON_ITER_HOLDS_DOCUMENT(&child) && bson_iter_recurse(&child, &filter) &&
                        !checkedNames(filter, part, true, depth + 2, message))
                        return false;
                }
            } else if (!checkedNames(child, part, false, depth + 1, message)) {
                return false;
            }
        }
    }
    return true;
}

// Whether text holds a NUL, raw or escaped in a string.
bool holdsNul(const std::string &text)
{
    bool found = text.find('\0') != std::string::npos;
    walk(text, 0, [&](std::size_t i, bool inString) {
        found = found || (inString && text[i] == '\\' && text.compare(i + 1, 5, "u0000") == 0);
        return !found;
    });
    return found;
}

// A JSON document's relaxed JSON; nullopt, with why in message, otherwise.
std::optional<std::string> document(const std::string &text, Part part, std::string &message)
{
    if (holdsNul(text)) {
        message = "A name or text in the find holds a NUL character.";
        return std::nullopt;
    }
    std::string error;
    const drivers::Bson holder = drivers::wrappedJsonValue(strictJson(text), error);
    bson_iter_t it;
    if (!holder || !bson_iter_init_find(&it, holder.get(), "v") || !BSON_ITER_HOLDS_DOCUMENT(&it)) {
        message = std::string("The ") + partName(part) + " of the find is not a JSON document" +
                  (error.empty() ? "." : ": " + error);
        return std::nullopt;
    }
    bson_iter_t names;
    if (!bson_iter_recurse(&it, &names) || !checkedNames(names, part, true, 0, message))
        return std::nullopt;
    // An empty document is written the way it is usually typed.
    uint32_t length = 0;
    const uint8_t *data = nullptr;
    bson_iter_document(&it, &length, &data);
    return length <= 5 ? std::string("{}") : drivers::valueJson(it);
}

std::optional<std::int64_t> count(const std::string &text)
{
    std::int64_t value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

std::string quoted(const std::string &name)
{
    std::string text = "\"";
    for (const char c : name) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    return text + "\"";
}

// The collection's name in a quoted literal ("x" or 'x'); nullopt for
// anything else.
std::optional<std::string> literal(const std::string &text)
{
    if (text.size() < 2 || (text.front() != '"' && text.front() != '\'') || text.back() != text.front())
        return std::nullopt;
    std::string name;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == '\\' && i + 2 < text.size())
            ++i;
        else if (text[i] == text.front())
            return std::nullopt;
        name += text[i];
    }
    return name;
}

ReadFind failed(std::string message)
{
    ReadFind read;
    read.message = std::move(message);
    return read;
}

} // namespace

ReadFind readFindScript(const std::string &source)
{
    std::string text = trimmedCopy(source);
    if (!text.empty() && text.back() == ';')
        text = trimmedCopy(text.substr(0, text.size() - 1));
    if (text.rfind("db.", 0) != 0 && text.rfind("db[", 0) != 0)
        return failed("A find script starts with db and its collection.");
    ReadFind read;
    std::size_t at = 2;
    if (text.compare(at, 15, ".getCollection(") == 0 || text[at] == '[') {
        const std::size_t open = text[at] == '[' ? at : at + 14;
        const std::size_t end = closing(text, open);
        if (end == std::string::npos)
            return failed("The collection of the script cannot be read.");
        const std::optional<std::string> name = literal(trimmedCopy(text.substr(open + 1, end - open - 2)));
        if (!name || name->empty())
            return failed("The collection of the script cannot be read.");
        read.script.collection = *name;
        at = end;
    } else {
        const std::size_t dot = text.find('.', at + 1);
        read.script.collection = text.substr(at + 1, dot == std::string::npos ? std::string::npos : dot - at - 1);
        if (read.script.collection.empty() || dot == std::string::npos)
            return failed("The script does not call find.");
        at = dot;
    }
    if (read.script.collection.find('\0') != std::string::npos)
        return failed("A name in the find holds a NUL character.");
    std::set<std::string> seen;
    bool first = true;
    while (at < text.size()) {
        const std::size_t open = text.find('(', at);
        if (text[at] != '.' || open == std::string::npos)
            return failed("The script cannot be read after \"" + text.substr(0, at) + "\".");
        const std::string method = trimmedCopy(text.substr(at + 1, open - at - 1));
        const std::size_t end = closing(text, open);
        if (end == std::string::npos)
            return failed("A call of the script is not closed.");
        const std::vector<std::string> args = arguments(text.substr(open + 1, end - open - 2));
        if (first && method == "aggregate") {
            read.reading = FindReading::AggregateDetected;
            read.message = "The script is an aggregation pipeline, not a find.";
            return read;
        }
        if (first != (method == "find") || !seen.insert(method).second)
            return failed("The script calls " + method + " where the find builder cannot follow it.");
        first = false;
        std::string message;
        if (method == "find") {
            if (args.size() > 2)
                return failed("find takes a filter and a projection only.");
            if (!args.empty()) {
                const auto filter = document(args[0], Part::Filter, message);
                if (!filter)
                    return failed(message);
                read.script.filter = *filter;
            }
            if (args.size() == 2) {
                const auto projection = document(args[1], Part::Projection, message);
                if (!projection)
                    return failed(message);
                read.script.projection = *projection;
            }
        } else if (method == "sort") {
            const auto sort = args.size() == 1 ? document(args[0], Part::Sort, message) : std::nullopt;
            if (!sort)
                return failed(message.empty() ? "sort takes one document." : message);
            read.script.sort = *sort;
        } else if (method == "limit" || method == "skip") {
            const std::optional<std::int64_t> number = args.size() == 1 ? count(args[0]) : std::nullopt;
            if (!number)
                return failed(method + " takes one whole number of zero or more.");
            (method == "limit" ? read.script.limit : read.script.skip) = number;
        } else {
            return failed("The script calls " + method + " where the find builder cannot follow it.");
        }
        at = end;
    }
    if (first)
        return failed("The script does not call find.");
    read.reading = FindReading::Success;
    return read;
}

std::string findScriptText(const FindScript &script)
{
    std::string text = "db.getCollection(" + quoted(script.collection) + ").find(";
    if (!script.filter.empty() || !script.projection.empty())
        text += script.filter.empty() ? "{}" : script.filter;
    if (!script.projection.empty())
        text += ", " + script.projection;
    text += ")";
    if (!script.sort.empty())
        text += ".sort(" + script.sort + ")";
    if (script.limit)
        text += ".limit(" + std::to_string(*script.limit) + ")";
    if (script.skip)
        text += ".skip(" + std::to_string(*script.skip) + ")";
    return text;
}

} // namespace korlib::pipeline
