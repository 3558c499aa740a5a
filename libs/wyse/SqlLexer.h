// The tokens of one SQL text, per dialect: which quotes make identifiers and
// which make strings, and how unquoted names fold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wyse {

enum class TokenType { Word, QuotedName, String, Number, Symbol, Parameter, End };

struct Token {
    TokenType type = TokenType::End;
    std::string text;  // the token as written
    std::string value; // a name without its quotes; a word upper-cased
    std::int32_t start = 0;
    std::int32_t end = 0;

    bool isWord(const char *upper) const { return type == TokenType::Word && value == upper; }
    bool isSymbol(const char *symbol) const { return type == TokenType::Symbol && text == symbol; }
};

// Splits the text; false with an error message when a quote or comment is
// left open.
bool Tokenize(const std::string &text, std::int32_t databaseType, std::vector<Token> &tokens, std::string &error);

// An unquoted name as the database stores it: PostgreSQL folds to lower case,
// Oracle, Dameng and Snowflake to upper case, the others keep it.
std::string FoldName(const std::string &name, std::int32_t databaseType);

bool DialectQuotesStringsWithDoubleQuotes(std::int32_t databaseType);

} // namespace wyse
