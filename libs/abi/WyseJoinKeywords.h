// The join keywords that a custom join of the query builder may use. The
// engine writes a custom keyword into the statement as it stands, so the
// engine and the builder's windows both take only these.
#pragma once

#include <cctype>
#include <string>

namespace zabi {

// The text in upper case with one space between its words; empty when it
// holds anything but letters, underscores and white space.
inline std::string normalizedJoinKeyword(const std::string &text)
{
    std::string words;
    bool gap = false;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isspace(u)) {
            gap = !words.empty();
            continue;
        }
        if (!std::isalpha(u) && c != '_')
            return {};
        if (gap)
            words += ' ';
        gap = false;
        words += static_cast<char>(std::toupper(u));
    }
    return words;
}

inline bool isKnownJoinKeyword(const std::string &text)
{
    static const char *const known[] = {
        "JOIN",           "INNER JOIN",         "LEFT JOIN",          "LEFT OUTER JOIN",
        "RIGHT JOIN",     "RIGHT OUTER JOIN",   "FULL JOIN",          "FULL OUTER JOIN",
        "CROSS JOIN",     "NATURAL JOIN",       "NATURAL INNER JOIN", "NATURAL LEFT JOIN",
        "NATURAL LEFT OUTER JOIN", "NATURAL RIGHT JOIN", "NATURAL RIGHT OUTER JOIN", "NATURAL FULL JOIN",
        "NATURAL FULL OUTER JOIN", "NATURAL CROSS JOIN", "STRAIGHT_JOIN", "CROSS APPLY",
        "OUTER APPLY",    "LEFT SEMI JOIN",     "LEFT ANTI JOIN",     "ASOF JOIN",
    };
    const std::string words = normalizedJoinKeyword(text);
    for (const char *keyword : known)
        if (words == keyword)
            return true;
    return false;
}

} // namespace zabi
