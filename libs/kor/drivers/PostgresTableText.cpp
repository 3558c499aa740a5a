#include "PostgresTableText.h"

#include <cctype>

namespace korlib::drivers::postgres {

namespace {

std::string trimmed(const std::string &text)
{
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
    const std::size_t open = text.find('(', from);
    next = std::string::npos;
    if (open == std::string::npos)
        return {};
    int depth = 0;
    char quote = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            next = i + 1;
            return text.substr(open + 1, i - open - 1);
        }
    }
    return {};
}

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
            parts.push_back(trimmed(current));
            current.clear();
            continue;
        }
        current += c;
    }
    if (!trimmed(current).empty() || !parts.empty())
        parts.push_back(trimmed(current));
    return parts;
}

int partitionStrategy(const std::string &keyDefinition)
{
    const std::string text = trimmed(keyDefinition);
    if (startsWith(text, "LIST"))
        return 1;
    if (startsWith(text, "RANGE"))
        return 2;
    if (startsWith(text, "HASH"))
        return 3;
    return 0;
}

std::vector<std::string> partitionKeys(const std::string &keyDefinition)
{
    std::size_t next = 0;
    return splitTopLevel(parenthesized(keyDefinition, 0, next));
}

PartitionBound partitionBound(const std::string &bound)
{
    PartitionBound parts;
    const std::string text = trimmed(bound);
    std::size_t next = 0;
    if (startsWith(text, "FOR VALUES IN")) {
        parts.listValues = splitTopLevel(parenthesized(text, 0, next));
    } else if (startsWith(text, "FOR VALUES FROM")) {
        parts.rangeFrom = splitTopLevel(parenthesized(text, 0, next));
        if (next != std::string::npos)
            parts.rangeTo = splitTopLevel(parenthesized(text, next, next));
    }
    return parts;
}

} // namespace korlib::drivers::postgres
