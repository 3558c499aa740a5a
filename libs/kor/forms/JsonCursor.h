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
    // compact, counted against the budget as a member passed over is.
    std::optional<std::string> passedOver(int depth);

    // Pieces of a value read where they stand, for a reader that knows the
    // shape it expects; each is checked and counted as value would count it
    // (depth levels in), and gives nothing (false, nullopt) when the text
    // here is not that piece or not valid JSON.
    // Steps over the '{' or '[' of an object or a list.
    bool open(char bracket, int depth);
    // A member's name and its colon; the name lives until the next call.
    std::optional<std::string_view> name();
    bool text(std::string &out, int depth);
    // A number's literal.
    std::optional<std::string_view> number(int depth);
    // true or false.
    std::optional<bool> flag(int depth);
    // Takes from the budget what the walk counted and has not taken yet
    // (value does so as it ends); false once the budget is spent.
    bool settle();
    // Whether the walk stopped for the budget (not for syntax or depth).
    bool spent() const;
    // Gives back to the budget what this walk took, for a value that is
    // then read again from its start another way; the walk takes nothing
    // more after it.
    void giveBack();

    // The offset in the text where the cursor stands.
    std::size_t offset() const;
    // Why the walk stopped: a syntax failure where the cursor stands, unless
    // a value nested too deep or the budget was spent.
    ParseFailure failure() const;

private:
    std::unique_ptr<detail::Reader> m_reader;
};

} // namespace korlib::forms::json
