// What a MongoDB shell script names: the kind of value that stands before a
// "." at a position (a database, a collection, a find's cursor), with the
// database's name where the script gives it, and the variables the script
// declares. Used by code completion of MongoDB scripts; the script is read,
// never run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korlib {

// The kinds the completion distinguishes (TCMJavaScriptParsedType_MONGODB).
enum class MongoParsedType : std::uint32_t {
    Unknown = 0,
    Database = 1,
    Collection = 2,
    Cursor = 3,
    Find = 4,
};

struct MongoScriptPlace {
    MongoParsedType parentType = MongoParsedType::Unknown;
    std::string parentDBName;
    bool dbNameIdentified = false;
};

class MongoScriptParser
{
public:
    explicit MongoScriptParser(std::string_view script);

    // What the expression before the "." that ends at pos stands for (a
    // partly typed member after the dot is allowed). Unknown when the
    // place is no member access the parser understands.
    MongoScriptPlace placeAt(std::int64_t pos) const;
    // The names declared with var, let or const, in order, each once.
    std::vector<std::string> variables() const;

    enum class Kind { Name, Text, Number, Mark };
    struct Token {
        Kind kind;
        std::string text; // a string literal's text without its quotes
        std::size_t begin;
        bool lineStart = false; // first on its line
    };

private:
    struct Value {
        MongoParsedType type = MongoParsedType::Unknown;
        std::string dbName;
        bool identified = false;
    };

    Value evaluate(std::size_t first, std::size_t last, int depth) const;
    Value root(const std::string &name, std::size_t before, int depth) const;
    std::size_t chainStart(std::size_t last) const;

    std::vector<Token> m_tokens;
};

} // namespace korlib
