// The names of an editor's text as symbols: where each bare name stands
// (outside strings, quoted names and comments), where a name is declared
// (an alias after its table or after AS, a script variable after var, let
// or const), renaming every use, and the jumps to a declaration.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace olm {

class Editor;

class Symbols
{
public:
    Symbols(const QByteArray &text, std::int32_t language);

    struct Name {
        std::int64_t start;
        std::int64_t end;
    };

    // The bare name at a position (the caret may stand at its end); -1
    // when there is none.
    int nameAt(std::int64_t position) const;
    // Whether the name may be renamed: it is no keyword of the language.
    bool isRenamable(int name) const;
    // Every use of the same name, in text order (letter case counts in
    // every language but SQL).
    std::vector<int> uses(int name) const;
    // Where the name is declared: its declaration, else its first use.
    int declaration(int name) const;
    // The name before the "." that stands just before this one; -1 for none.
    int parentOf(int name) const;

    const Name &name(int index) const { return m_names[std::size_t(index)]; }
    QByteArray text(int index) const;

private:
    struct Token {
        std::int64_t start;
        std::int64_t end;
        bool bare; // a name outside quotes
    };
    bool sameName(int a, int b) const;
    bool isDeclaration(int name) const;
    bool isKeyword(const QByteArray &word) const;

    QByteArray m_text;
    std::int32_t m_language;
    std::vector<Token> m_tokens; // names and single marks, no blanks
    std::vector<Name> m_names;
    std::vector<int> m_tokenOfName;
};

// Renames the symbol at the position after asking the program for the new
// name; selects the jumps' targets.
void RenameSymbol(Editor *editor, std::int64_t position);
bool JumpToDeclaration(Editor *editor, std::int64_t position, bool parent);

} // namespace olm
