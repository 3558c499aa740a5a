/*
 * Finds names in an editor's text with a small scanner instead of a parser, and builds renaming
 * and jumping on it. The constructor cuts the text once into tokens and bare names; the queries
 * then work with indexes into the name list and look at neighbouring tokens to tell a declaration
 * or a qualifier. Positions are byte offsets into the copied text, so RenameSymbol and
 * JumpToDeclaration scan the current text afresh on each call. Both ask isRenamable first, which
 * also turns away the -1 of a failed lookup.
 */
#include "OlmSymbols.h"

#include "OlmEditor.h"
#include "OlmLanguages.h"

#include <cctype>
#include <cstring>

namespace olm {

namespace {

using Base = QsciScintillaBase;

// Bytes from 0x80 up count as letters, which keeps names with UTF-8 characters in one piece. The
// cast matters because isalpha is undefined for negative values.
bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }
bool isNamePart(char c)
{
    return isNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '$';
}

const char *const ScriptDeclarations[] = {"var", "let", "const", "function"};

} // namespace

// One pass in which each branch moves i forward, so the loop ends on unfinished text too. Comments
// and blanks leave no token, so the token before a name is the last meaningful one even across a
// comment.
Symbols::Symbols(const QByteArray &text, std::int32_t language) : m_text(text), m_language(language)
{
    const bool sql = IsSqlLanguage(language);
    const bool hashComments = language == CodeMYSQL || language == CodeMARIADB;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = text[i];
        const char next = i + 1 < n ? text[i + 1] : '\0';
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if ((c == '-' && next == '-' && sql) || (c == '/' && next == '/' && !sql) || (c == '#' && hashComments)) {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (c == '/' && next == '*') {
            const qsizetype end = text.indexOf("*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == '\'' || c == '"' || c == '`' || (c == '[' && language == CodeMSSQL)) {
            const char close = c == '[' ? ']' : c;
            const qsizetype start = i++;
            // In the non-SQL languages a backslash takes the next character with it, so 'a\'b' is
            // one token of six bytes. In SQL a doubled quote ends one token and starts the next:
            // 'it''s' gives two, and neither is a name.
            while (i < n && text[i] != close) {
                if (text[i] == '\\' && !sql)
                    ++i;
                ++i;
            }
            // Steps over the closing quote. The limit is for a quote left open, where i may
            // already be at or past the end.
            i = qMin(n, i + 1);
            m_tokens.push_back({start, i, false});
        } else if (isNameStart(c)) {
            const qsizetype start = i;
            while (i < n && isNamePart(text[i]))
                ++i;
            // The token's index is noted before the token is added, while the list's size still
            // equals it.
            m_tokenOfName.push_back(int(m_tokens.size()));
            m_names.push_back({start, i});
            m_tokens.push_back({start, i, true});
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            const qsizetype start = i;
            // Letters are taken along so that the tail of 0x1F or 1e5 does not turn into a name.
            while (i < n && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '.'))
                ++i;
            m_tokens.push_back({start, i, false});
        } else {
            m_tokens.push_back({i, i + 1, false});
            ++i;
        }
    }
}

QByteArray Symbols::text(int index) const
{
    const Name &found = name(index);
    return m_text.mid(found.start, found.end - found.start);
}

int Symbols::nameAt(std::int64_t position) const
{
    // Both ends count, yet at most one name fits, since two names always have some other character
    // between them. In "a.b" position 1 gives a and position 2 gives b.
    for (int k = 0; k < int(m_names.size()); ++k)
        if (m_names[std::size_t(k)].start <= position && position <= m_names[std::size_t(k)].end)
            return k;
    return -1;
}

bool Symbols::isKeyword(const QByteArray &word) const
{
    if (LanguageKeywordSet(m_language).contains(word.toLower()))
        return true;
    for (const char *declaration : ScriptDeclarations)
        if (!IsSqlLanguage(m_language) && word == declaration)
            return true;
    return false;
}

bool Symbols::isRenamable(int name) const { return name >= 0 && !isKeyword(text(name)); }

bool Symbols::sameName(int a, int b) const
{
    const QByteArray first = text(a), second = text(b);
    return IsSqlLanguage(m_language) ? first.compare(second, Qt::CaseInsensitive) == 0 : first == second;
}

std::vector<int> Symbols::uses(int name) const
{
    std::vector<int> found;
    for (int k = 0; k < int(m_names.size()); ++k)
        if (sameName(k, name))
            found.push_back(k);
    return found;
}

// Judges by the neighbouring tokens. In "from orders o where o.id" the first o follows the bare
// name orders and is a declaration; the second is followed by a dot and is not.
bool Symbols::isDeclaration(int name) const
{
    const int token = m_tokenOfName[std::size_t(name)];
    if (token == 0)
        return false;
    const Token &before = m_tokens[std::size_t(token - 1)];
    const QByteArray word = m_text.mid(before.start, before.end - before.start);
    if (!IsSqlLanguage(m_language)) {
        for (const char *declaration : ScriptDeclarations)
            if (before.bare && word == declaration)
                return true;
        return false;
    }
    if (token + 1 < int(m_tokens.size()) && m_text[m_tokens[std::size_t(token + 1)].start] == '.')
        return false; // "o.id" uses o
    if (word.compare("as", Qt::CaseInsensitive) == 0)
        return true;
    // "orders o": a name right after a table's name or a sub-query.
    const bool afterTable = (before.bare && !isKeyword(word)) || (!before.bare && (word[0] == '"' || word[0] == '`'));
    return afterTable || word == ")";
}

int Symbols::declaration(int name) const
{
    // The list is in text order, so the first declaration wins when a name is declared more than
    // once.
    const std::vector<int> all = uses(name);
    for (int use : all)
        if (isDeclaration(use))
            return use;
    return all.empty() ? -1 : all.front();
}

int Symbols::parentOf(int name) const
{
    const int token = m_tokenOfName[std::size_t(name)];
    // A qualifier needs two tokens in front, the name and the dot. In "a.b.c" the parent of c is
    // b; a quoted qualifier gives -1 because it is not in the name list.
    if (token < 2 || m_text[m_tokens[std::size_t(token - 1)].start] != '.' || !m_tokens[std::size_t(token - 2)].bare)
        return -1;
    for (int k = 0; k < int(m_names.size()); ++k)
        if (m_tokenOfName[std::size_t(k)] == token - 2)
            return k;
    return -1;
}

void RenameSymbol(Editor *editor, std::int64_t position)
{
    const Symbols symbols(editor->text(), editor->language);
    const int at = symbols.nameAt(position);
    if (!symbols.isRenamable(at))
        return;
    const QByteArray current = symbols.text(at);
    OlmRenameRequest request{current.constData(), {}};
    // The answer starts out as the present name, cut to the buffer, so a program that leaves it
    // alone causes no change.
    std::strncpy(request.answer, current.constData(), sizeof request.answer - 1);
    editor->emitEvent(OlmEventRenameInput, &request);
    // Ends the text even if the program filled the whole buffer.
    request.answer[sizeof request.answer - 1] = '\0';
    const QByteArray renamed(request.answer);
    if (renamed.isEmpty() || renamed == current)
        return;
    const std::vector<int> uses = symbols.uses(at);
    std::int64_t caret = editor->send(Base::SCI_GETCURRENTPOS);
    editor->send(Base::SCI_BEGINUNDOACTION);
    // From the last use back, so that earlier positions stay right.
    for (auto use = uses.rbegin(); use != uses.rend(); ++use) {
        const Symbols::Name &name = symbols.name(*use);
        editor->replaceRange(name.start, name.end - name.start, renamed.constData(), renamed.size());
        // Only uses that end at or before the caret move it. Renaming o to ord with two uses
        // before the caret shifts it by 4.
        if (name.end <= caret)
            caret += renamed.size() - (name.end - name.start);
    }
    editor->send(Base::SCI_ENDUNDOACTION);
    editor->send(Base::SCI_GOTOPOS, static_cast<unsigned long>(caret));
}

bool JumpToDeclaration(Editor *editor, std::int64_t position, bool parent)
{
    const Symbols symbols(editor->text(), editor->language);
    int at = symbols.nameAt(position);
    if (at >= 0 && parent)
        at = symbols.parentOf(at);
    if (!symbols.isRenamable(at))
        return false;
    const int target = symbols.declaration(at);
    // A name that is its own declaration is no jump. For a parent it still is one, because the
    // caret comes from the name after the dot.
    if (target < 0 || (target == at && !parent))
        return false;
    const Symbols::Name &name = symbols.name(target);
    editor->send(Base::SCI_SETSEL, static_cast<unsigned long>(name.start), long(name.end));
    editor->send(Base::SCI_SCROLLCARET);
    return true;
}

} // namespace olm
