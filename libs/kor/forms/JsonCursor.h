// Reading a JSON document a value at a time (FormJson.h reads it whole).
#pragma once

#include "FormJson.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace korlib::forms::json {

namespace detail {
class Reader;
}

// Reads a document a value at a time, for a reader that walks the outer
// structure itself and lets each inner value go once it has used it: a large
// file's whole tree is then never held at once. Depths and failures are
// counted as parse counts them.
class Cursor {
public:
    explicit Cursor(std::string_view text, const Limits &limits = {});
    ~Cursor();
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    // Skips white space and gives the next character ('\0' at the end).
    char next();
    // Steps over the character next() gave.
    void step();
    bool atEnd() const;
    // The value that starts here (after white space), depth levels into the
    // document; nullopt when it is not valid JSON or nests too deep.
    std::optional<Value> value(int depth);
    // Steps over the value that starts here (after white space) without
    // reading it, and gives its text for a reading of its own. Only strings
    // and brackets are followed: a damaged value ends where its brackets
    // balance or at the end of the text, and the reading of its text finds
    // what is wrong with it.
    std::string_view skip();
    // Steps over the value that starts here (after white space), checking
    // it as value would read it (depth levels in) without building it, and
    // gives its text as writeCompact would write it; nullopt when it is not
    // valid JSON or nests too deep. Takes time in proportion to its text,
    // and no memory but the text it gives.
    std::optional<std::string> compact(int depth);
    // The offset in the text where the cursor stands.
    std::size_t offset() const;
    // Why the walk stopped: a syntax failure where the cursor stands, unless
    // a value nested too deep or the budget was spent.
    ParseFailure failure() const;

private:
    std::unique_ptr<detail::Reader> m_reader;
};

} // namespace korlib::forms::json
