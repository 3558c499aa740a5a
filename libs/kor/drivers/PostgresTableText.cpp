/*
 * Takes apart the partition keys, partition bounds and rule definitions a server returns, by
 * scanning characters rather than by parsing SQL. Keys and bounds go through two steps: a
 * parenthesized body is cut out first, then split at its top-level commas. Both steps track the
 * open quote and the parenthesis depth, so a comma or bracket inside a literal does not count.
 * Rules are cut at whole keywords instead. Nothing is kept between calls, and a text of another
 * form gives empty parts, not an error.
 */
#include "PostgresTableText.h"

#include <cctype>
#include <cstring>

namespace korlib::drivers::postgres {

namespace {

std::string trimmedCopy(const std::string &text)
{
    // The cast to unsigned char is needed because isspace is undefined for negative values, which
    // bytes above 0x7F can be. A text of blanks alone ends with from equal to to and gives an
    // empty string.
    std::size_t from = 0;
    std::size_t to = text.size();
    while (from < to && std::isspace(static_cast<unsigned char>(text[from])))
        ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1])))
        --to;
    return text.substr(from, to - from);
}

// The text inside the first balanced parentheses at or after from; empty
// when there are none. next is set past the closing one.
std::string parenthesized(const std::string &text, std::size_t from, std::size_t &next)
{
    // from is a copy, so a caller may pass one variable as both from and next, as partitionBound
    // does.
    const std::size_t open = text.find('(', from);
    next = std::string::npos;
    if (open == std::string::npos)
        return {};
    int depth = 0;
    char quote = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        // A doubled quote inside a literal closes the quote and opens it again at once, so 'it''s
        // (' hides its bracket without a case of its own.
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            // In "LIST (a, lower(b))" the bracket opens at 5, the inner pair takes the depth to 2
            // and back to 1, and the one at 17 ends it: the body is "a, lower(b)" and next is 18.
            next = i + 1;
            return text.substr(open + 1, i - open - 1);
        }
    }
    // Without a matching close next stays npos, which tells the caller not to search further.
    return {};
}

// Only the text is raised to capitals, so word has to be given in capitals to match.
bool startsWith(const std::string &text, const char *word)
{
    std::size_t i = 0;
    for (; word[i]; ++i) {
        if (i >= text.size() || std::toupper(static_cast<unsigned char>(text[i])) != word[i])
            return false;
    }
    return true;
}

} // namespace

std::vector<std::string> splitTopLevel(const std::string &text)
{
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    char quote = 0;
    for (const char c : text) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            // The comma is dropped by the continue; all other characters, quotes and brackets
            // included, stay in the part.
            parts.push_back(trimmedCopy(current));
            current.clear();
            continue;
        }
        current += c;
    }
    // An empty or blank text gives no parts at all, but once a comma was met the last part counts
    // even when empty: "a," gives "a" and "".
    if (!trimmedCopy(current).empty() || !parts.empty())
        parts.push_back(trimmedCopy(current));
    return parts;
}

int partitionStrategy(const std::string &keyDefinition)
{
    const std::string text = trimmedCopy(keyDefinition);
    if (startsWith(text, "LIST"))
        return 1;
    if (startsWith(text, "RANGE"))
        return 2;
    if (startsWith(text, "HASH"))
        return 3;
    return 0;
}

// The strategy word is passed over because the search starts at the first bracket; a definition
// without brackets gives an empty list.
std::vector<std::string> partitionKeys(const std::string &keyDefinition)
{
    std::size_t next = 0;
    return splitTopLevel(parenthesized(keyDefinition, 0, next));
}

PartitionBound partitionBound(const std::string &bound)
{
    PartitionBound parts;
    const std::string text = trimmedCopy(bound);
    std::size_t next = 0;
    if (startsWith(text, "FOR VALUES IN")) {
        parts.listValues = splitTopLevel(parenthesized(text, 0, next));
    } else if (startsWith(text, "FOR VALUES FROM")) {
        parts.rangeFrom = splitTopLevel(parenthesized(text, 0, next));
        // The second search begins just past the first closing bracket. For "FOR VALUES FROM (1)
        // TO (10)" next is 19, so the following bracket is the one holding 10.
        if (next != std::string::npos)
            parts.rangeTo = splitTopLevel(parenthesized(text, next, next));
    }
    return parts;
}

RuleParts ruleParts(const std::string &definition)
{
    const auto strip = [](std::string text) {
        while (!text.empty() && (std::isspace(static_cast<unsigned char>(text.back())) || text.back() == ';'))
            text.pop_back();
        std::size_t from = 0;
        while (from < text.size() && std::isspace(static_cast<unsigned char>(text[from])))
            ++from;
        return text.substr(from);
    };
    // The words are the server's own, written in capitals and set apart by
    // blanks or line breaks; a condition may hold anything but the first DO.
    const auto wordAt = [&definition](const char *word, std::size_t from) {
        // A match has to stand between blanks or at an end of the text, so the ON within
        // "CONDITION" is passed over. The search is case-sensitive.
        const std::size_t length = std::strlen(word);
        for (std::size_t at = definition.find(word, from); at != std::string::npos;
             at = definition.find(word, at + 1)) {
            const bool before = at == 0 || std::isspace(static_cast<unsigned char>(definition[at - 1]));
            const bool after = at + length >= definition.size() ||
                               std::isspace(static_cast<unsigned char>(definition[at + length]));
            if (before && after)
                return at;
        }
        return std::string::npos;
    };
    RuleParts parts;
    // DO and WHERE are looked for from ON onwards, which leaves out what stands before it, such as
    // the rule's name.
    const std::size_t on = wordAt("ON", 0);
    const std::size_t doAt = wordAt("DO", on == std::string::npos ? 0 : on);
    if (doAt == std::string::npos)
        return parts;
    const std::size_t where = wordAt("WHERE", on == std::string::npos ? 0 : on);
    // A WHERE after DO belongs to the command and is no condition. The 5 and the 2 below are the
    // lengths of "WHERE" and "DO".
    if (where != std::string::npos && where < doAt)
        parts.condition = strip(definition.substr(where + 5, doAt - where - 5));
    std::string command = strip(definition.substr(doAt + 2));
    for (const char *mode : {"INSTEAD", "ALSO"}) {
        const std::size_t length = std::strlen(mode);
        // The mode word is removed only when a blank or the end follows it, so a longer word that
        // begins the same way stays in the command.
        if (command.compare(0, length, mode) == 0 &&
            (command.size() == length || std::isspace(static_cast<unsigned char>(command[length]))))
            command = strip(command.substr(length));
    }
    parts.command = command;
    return parts;
}

} // namespace korlib::drivers::postgres
