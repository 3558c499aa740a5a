/*
 * Lays out, shrinks or quotes a whole UTF-8 text without touching an editor. The public functions
 * pick a path by language: SQL, and MongoDB shell text when beautified, is cut into tokens and
 * written out again with new spacing; JSON goes through Qt's parser; other text is handled line by
 * line. JSON that does not parse falls back to the line-based handling. Nothing is remembered
 * between calls. Results are built from front to back, and the bytes just written often decide
 * which spacing comes next.
 */
#include "OlmFormat.h"

#include "OlmLanguages.h"

#include <QJsonDocument>
#include <QList>

namespace olm {

namespace {

// A run of the source text. The tokens cover the text without gaps, so their texts joined in order
// give the input back.
struct SqlToken {
    enum Kind { Word, Quoted, Comment, Symbol, Space } kind;
    QByteArray text;
};

// Bytes of 0x80 and above count as word bytes, which keeps a multi-byte UTF-8 letter inside its
// word. Digits count too, so 42 is a Word.
bool isWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           (static_cast<unsigned char>(c) & 0x80);
}

// Each round takes the token that starts at i and sets j to the first byte after it. Since j
// starts at i + 1, the loop moves on even for a byte it does not know, which becomes a one-byte
// Symbol.
QList<SqlToken> tokenizeSql(const QByteArray &text)
{
    QList<SqlToken> tokens;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = text[i];
        qsizetype j = i + 1;
        SqlToken::Kind kind = SqlToken::Symbol;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            while (j < n && (text[j] == ' ' || text[j] == '\t' || text[j] == '\r' || text[j] == '\n'))
                ++j;
            kind = SqlToken::Space;
        } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            // The newline stays out of the comment and goes into the Space token that follows.
            while (j < n && text[j] != '\n')
                ++j;
            kind = SqlToken::Comment;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const qsizetype end = text.indexOf("*/", i + 2);
            j = end < 0 ? n : end + 2;
            kind = SqlToken::Comment;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            while (j < n) {
                if (text[j] == close) {
                    // A doubled quote stands for one quote inside the string, so 'it''s' is a
                    // single token: the quotes at 3 and 4 are skipped together and the one at 6
                    // closes it. Brackets have no such doubling here.
                    if (close != ']' && j + 1 < n && text[j + 1] == close) { // doubled quote
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            kind = SqlToken::Quoted;
        } else if (isWordByte(c)) {
            while (j < n && isWordByte(text[j]))
                ++j;
            kind = SqlToken::Word;
        }
        tokens.append({kind, text.mid(i, j - i)});
        i = j;
    }
    return tokens;
}

// The lookup uses the lower-case form, so Select and SELECT both match an entry stored as
// "select". Words outside the set keep the case they were typed in.
QByteArray keywordCase(const QByteArray &word, const QSet<QByteArray> &keywords, bool uppercase)
{
    if (uppercase && keywords.contains(word.toLower()))
        return word.toUpper();
    return word;
}

// Words that start a clause on its own line.
bool startsClause(const QByteArray &lower)
{
    static const QSet<QByteArray> clauses{"select", "from",   "where",  "group",  "order", "having",
                                          "limit",  "union",  "values", "set",    "insert", "update",
                                          "delete", "join",   "left",   "right",  "inner", "cross",
                                          "full",   "offset", "returning", "with", "except", "intersect"};
    return clauses.contains(lower);
}

// Words that, right after another clause word, belong to it ("left join",
// "group by", "union all").
bool continuesClause(const QByteArray &previousLower, const QByteArray &lower)
{
    // In "left outer join" the word left opens the line; join then follows outer and stays on that
    // line instead of starting another.
    if (lower == "join")
        return previousLower == "left" || previousLower == "right" || previousLower == "inner" ||
               previousLower == "cross" || previousLower == "full" || previousLower == "outer";
    if (lower == "outer")
        return previousLower == "left" || previousLower == "right" || previousLower == "full";
    if (lower == "by")
        return previousLower == "group" || previousLower == "order";
    if (lower == "all")
        return previousLower == "union";
    return false;
}

// Copies the tokens to out and decides the gap before each one from the token itself and from how
// out ends. Source spaces and newlines are not copied; they merely set pendingSpace.
QByteArray beautifySql(const QByteArray &text, std::int32_t language, bool uppercase, int indentWidth)
{
    const QSet<QByteArray> &keywords = LanguageKeywordSet(language);
    const QByteArray indent(qMax(indentWidth, 1), ' ');
    QByteArray out;
    QByteArray previousLower;
    int depth = 0;
    bool pendingSpace = false;
    for (const SqlToken &token : tokenizeSql(text)) {
        if (token.kind == SqlToken::Space) {
            // Just a note that a gap was seen; the next token decides whether it is written. Space
            // before the first token is dropped because out is still empty.
            pendingSpace = !out.isEmpty();
            continue;
        }
        const QByteArray lower = token.kind == SqlToken::Word ? token.text.toLower() : QByteArray();
        // Clause words inside parentheses do not break the line, so "where id in (select id from
        // t)" stays whole.
        const bool clause = depth == 0 && token.kind == SqlToken::Word && startsClause(lower) &&
                            !continuesClause(previousLower, lower);
        if (clause && !out.isEmpty()) {
            while (out.endsWith(' '))
                out.chop(1);
            // After a semicolon the text already ends in a newline, so this one leaves a blank
            // line between statements: "select 1; select 2" becomes "select 1;", an empty line and
            // "select 2".
            out += '\n';
        } else if (token.text == ";") {
            // stays on its line
        } else if (pendingSpace || out.endsWith(',')) {
            // No gap before a comma, closing parenthesis or dot, nor after a dot or opening
            // parenthesis: "count ( * )" becomes "count (*)". At the start of a line the indent
            // takes the place of the space.
            if (token.text != "," && token.text != ")" && token.text != "." && !out.endsWith('.') &&
                !out.endsWith('('))
                out += out.endsWith('\n') ? indent : QByteArray(" ");
        } else if (out.endsWith('\n') && !out.isEmpty()) {
            out += indent;
        }
        pendingSpace = false;
        if (token.kind == SqlToken::Word)
            out += keywordCase(token.text, keywords, uppercase);
        else
            out += token.text;
        // A line comment has to end its line, or the tokens written next would become part of it.
        if (token.kind == SqlToken::Comment && token.text.startsWith("--"))
            out += '\n';
        // Depth counts parentheses outside strings and comments, since those are tokens of their
        // own. It is held at 0 or more, so a stray closing one does not upset the statements after
        // it.
        if (token.text == "(")
            ++depth;
        else if (token.text == ")")
            depth = qMax(0, depth - 1);
        else if (token.text == ";") {
            // The depth is reset as well, so a parenthesis left open in one statement does not
            // keep the next one from breaking into clauses.
            out += '\n';
            depth = 0;
        }
        // Only words are remembered, so a comment between left and join does not separate the
        // pair.
        if (token.kind == SqlToken::Word)
            previousLower = lower;
    }
    while (out.endsWith(' ') || out.endsWith('\n'))
        out.chop(1);
    return out;
}

QByteArray minifySql(const QByteArray &text, std::int32_t language, bool uppercase)
{
    const QSet<QByteArray> &keywords = LanguageKeywordSet(language);
    QByteArray out;
    bool pendingSpace = false;
    for (const SqlToken &token : tokenizeSql(text)) {
        if (token.kind == SqlToken::Space || token.kind == SqlToken::Comment) {
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace) {
            // There is a last byte to read, because pendingSpace is set only once out holds
            // something.
            const char last = out.back();
            const bool joinable = token.kind == SqlToken::Symbol || last == '(' || last == ',';
            // A gap between two words is kept, and so is one between a word and an operator: "a =
            // 1" stays as it is. Around parentheses and commas it goes, so "f( a , b )" becomes
            // "f(a,b)".
            if (!joinable || (token.kind == SqlToken::Symbol && (isWordByte(last) || last == '\'') &&
                              token.text != "," && token.text != ")" && token.text != ";" && token.text != "."))
                out += ' ';
        }
        pendingSpace = false;
        out += token.kind == SqlToken::Word ? keywordCase(token.text, keywords, uppercase) : token.text;
    }
    return out;
}

// JSON with short containers on one line.
QByteArray beautifyJson(const QByteArray &text, int shortBraceLength, int indentWidth)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // Text the parser rejects is still re-indented by its brackets rather than refused.
    if (error.error != QJsonParseError::NoError)
        return AutoIndentText(text, indentWidth, false);
    // The text is written anew from the parsed document, so the typed white space is lost and
    // object members come out in the document's key order, not the typed one.
    const QByteArray indented = document.toJson(QJsonDocument::Indented);
    // Qt indents by four spaces; fold containers whose compact form is short.
    QList<QByteArray> lines = indented.split('\n');
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        const QByteArray trimmed = line.trimmed();
        // A line ending in an opening bracket starts a container, since Qt puts its content on the
        // lines below. A length of 0 or less turns folding off.
        if ((trimmed.endsWith('{') || trimmed.endsWith('[')) && shortBraceLength > 0) {
            // Gather the container up to its matching close.
            QByteArray compact = trimmed;
            int depth = 0;
            qsizetype k = i;
            for (; k < lines.size(); ++k) {
                const QByteArray part = lines[k].trimmed();
                for (char c : part) {
                    if (c == '{' || c == '[')
                        ++depth;
                    else if (c == '}' || c == ']')
                        --depth;
                }
                if (k > i)
                    compact += (part.startsWith('}') || part.startsWith(']') || compact.endsWith('[') ||
                                compact.endsWith('{'))
                                   ? part
                                   : " " + part;
                if (depth == 0)
                    break;
            }
            // The length is measured from the opening bracket, so the member's name does not
            // count: "ids": [1, 2] is 13 bytes, openAt is 7, and 6 is compared with the limit. A
            // comma after the closing bracket counts too.
            const qsizetype openAt = compact.indexOf(trimmed.right(1));
            if (k < lines.size() && compact.size() - openAt <= shortBraceLength) {
                out += line.left(line.indexOf(trimmed)) + compact + '\n';
                // Continue after the closing line, whose text is already in compact. When the
                // container is too long, just its opening line is written and the containers
                // inside get their own try.
                i = k;
                continue;
            }
        }
        out += line + '\n';
    }
    while (out.endsWith('\n'))
        out.chop(1);
    if (indentWidth != 4) {
        QByteArray rebased;
        for (const QByteArray &line : out.split('\n')) {
            qsizetype spaces = 0;
            while (spaces < line.size() && line[spaces] == ' ')
                ++spaces;
            // Four leading spaces are one level: with indentWidth 2, a line with 8 spaces has two
            // levels and gets 4. Line breaks within JSON strings are escaped, so leading spaces
            // here are pure indentation.
            rebased += QByteArray(spaces / 4 * qMax(indentWidth, 1), ' ') + line.mid(spaces) + '\n';
        }
        // The loop ends each line with a newline, one more than the text had.
        rebased.chop(1);
        return rebased;
    }
    return out;
}

// MongoDB shell text: objects and arrays one member a line, those whose
// one-line form is short kept on one line. Unlike JSON it may hold
// unquoted keys, single quotes, calls such as ObjectId("...") and
// comments, and member order matters, so it is laid out token by token
// and never re-parsed into a document.
struct MongoToken {
    // Parentheses are kept apart from braces and brackets because they do not open an indented
    // block, and commas directly inside them do not break the line.
    enum Kind { Open, Close, Comma, Colon, ParenOpen, ParenClose, Atom, LineComment, BlockComment } kind;
    QByteArray text;
};

// White space separates tokens but yields none itself, so the spacing of the result is decided
// entirely when it is written. ObjectId("x") gives four tokens: the name, the two parentheses and
// the string between them.
QList<MongoToken> tokenizeMongo(const QByteArray &text)
{
    QList<MongoToken> tokens;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        MongoToken::Kind kind = MongoToken::Atom;
        if (c == '{' || c == '[')
            kind = MongoToken::Open;
        else if (c == '}' || c == ']')
            kind = MongoToken::Close;
        else if (c == ',')
            kind = MongoToken::Comma;
        else if (c == ':')
            kind = MongoToken::Colon;
        else if (c == '(')
            kind = MongoToken::ParenOpen;
        else if (c == ')')
            kind = MongoToken::ParenClose;
        else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (j < n && text[j] != '\n' && text[j] != '\r')
                ++j;
            kind = MongoToken::LineComment;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const qsizetype end = text.indexOf("*/", i + 2);
            j = end < 0 ? n : end + 2;
            kind = MongoToken::BlockComment;
        } else if (c == '"' || c == '\'' || c == '`') {
            // A backslash takes the next byte with it, so an escaped quote does not end the
            // string.
            while (j < n && text[j] != c)
                j += text[j] == '\\' ? 2 : 1;
            // Takes in the closing quote. The limit matters when the string is unclosed or the
            // text ends in a backslash, where j may already be past the end.
            j = qMin(j + 1, n);
        } else {
            // A lone slash does not end an atom; one that opens a comment does.
            while (j < n && !QByteArray(" \t\r\n{}[],:()\"'`").contains(text[j]) &&
                   !(text[j] == '/' && j + 1 < n && (text[j + 1] == '/' || text[j + 1] == '*')))
                ++j;
        }
        tokens.append({kind, text.mid(i, j - i)});
        i = j;
    }
    return tokens;
}

// Makes two passes over the tokens. The first finds the closing token and the one-line form of
// each container; the second writes the text and uses that form where it fits. A container that is
// never closed keeps closeOf at -1 and is spread over several lines.
QByteArray beautifyMongo(const QByteArray &text, int shortBraceLength, int indentWidth)
{
    const QList<MongoToken> tokens = tokenizeMongo(text);
    const qsizetype count = tokens.size();
    // The one-line form of every container: built once, bottom up, so the
    // whole text is walked a fixed number of times.
    QList<qsizetype> closeOf(count, -1);
    QList<QByteArray> oneLine(count);
    QList<bool> foldable(count, false);
    // A container still open in the first pass: the index of its opening token and the one-line
    // form gathered so far.
    struct Level {
        qsizetype open;
        QByteArray text;
        bool foldable;
    };
    QList<Level> stack;
    // Both passes space their tokens through this, so folded and spread text look alike. The body
    // is passed apart from the token because a folded container is written as one atom. A last of
    // 0 means nothing stands before it on the line.
    const auto append = [](QByteArray &out, const MongoToken &token, const QByteArray &body, char last) {
        // Commas and parentheses sit tight, square brackets hug their content, and braces and
        // colons get spaces: {a:[1,2]} becomes { a : [1, 2] }.
        const bool tight = token.kind == MongoToken::Comma || token.kind == MongoToken::ParenOpen ||
                           token.kind == MongoToken::ParenClose || last == '(' || last == 0 ||
                           (last == '[' && token.kind != MongoToken::Close) ||
                           (token.kind == MongoToken::Close && body == "]");
        if (!tight)
            out += ' ';
        if (token.kind == MongoToken::Colon)
            out += ':';
        else
            out += body;
    };
    // A level stops gathering its one-line form once it is too long to be
    // kept on one line, which bounds the copying by the short length.
    const auto gather = [&](Level &level, const MongoToken &token, const QByteArray &body) {
        if (!level.foldable)
            return;
        append(level.text, token, body, level.text.isEmpty() ? 0 : level.text.back());
        if (level.text.size() > shortBraceLength) {
            level.foldable = false;
            level.text.clear();
        }
    };
    for (qsizetype i = 0; i < count; ++i) {
        const MongoToken &token = tokens[i];
        if (token.kind == MongoToken::Open) {
            stack.append({i, token.text, true});
            continue;
        }
        if (stack.isEmpty())
            continue;
        if (token.kind == MongoToken::Close) {
            Level level = stack.takeLast();
            // Written directly, since gather would put a space before the brace and give "{ }".
            if (level.text == "{")
                level.text += '}';
            else
                gather(level, token, token.text);
            closeOf[level.open] = i;
            foldable[level.open] = level.foldable;
            oneLine[level.open] = level.text;
            if (!stack.isEmpty()) {
                // A folded container enters its parent's one-line form as a single atom, so the
                // inner tokens are not walked again.
                if (level.foldable)
                    gather(stack.last(), {MongoToken::Atom, {}}, level.text);
                else {
                    // The parent holds the child's text, so when the child does not fit on one
                    // line the parent cannot either.
                    stack.last().foldable = false;
                    stack.last().text.clear();
                }
            }
            continue;
        }
        // On one line, everything after this comment would become part of it, so its container
        // must be spread out.
        if (token.kind == MongoToken::LineComment)
            stack.last().foldable = false;
        gather(stack.last(), token, token.text);
    }

    const QByteArray unit(qMax(indentWidth, 1), ' ');
    QByteArray out;
    int depth = 0;
    bool lineStart = true;
    char last = 0;
    // One entry for each open container or parenthesis, the innermost last; true marks a
    // parenthesis. A comma looks at the last entry to see whether it ends the line.
    QList<bool> inParens;
    const auto newLine = [&] {
        while (out.endsWith(' '))
            out.chop(1);
        out += '\n';
        lineStart = true;
        last = 0;
    };
    const auto put = [&](const MongoToken &token, const QByteArray &body) {
        // The indent is written with the first token of a line, not with the newline, so a closing
        // bracket can lower the depth first and line up with the line that opened it.
        if (lineStart) {
            // Indentation stops deepening past a depth no script reaches by
            // hand, so a hostile nesting cannot blow the text up.
            out += unit.repeated(qBound(0, depth, 32));
            lineStart = false;
            last = 0;
        }
        append(out, token, body, last);
        if (!out.isEmpty())
            last = out.back();
    };
    for (qsizetype i = 0; i < count; ++i) {
        const MongoToken &token = tokens[i];
        switch (token.kind) {
        case MongoToken::Open: {
            const qsizetype close = closeOf[i];
            // The size is tested again because "{}" is built without the check in gather: with a
            // limit of 1 it is marked foldable but has 2 bytes.
            if (close >= 0 && foldable[i] && oneLine[i].size() <= shortBraceLength) {
                put({MongoToken::Atom, {}}, oneLine[i]);
                // Go on from the closing token; what lies between is already in the one-line form.
                i = close;
                break;
            }
            put(token, token.text);
            inParens.append(false);
            ++depth;
            newLine();
            break;
        }
        case MongoToken::Close:
            depth = qMax(0, depth - 1);
            if (!inParens.isEmpty())
                inParens.removeLast();
            // After a trailing comma or just after the opening bracket the line is already new,
            // and a second newline would leave an empty one.
            if (!lineStart)
                newLine();
            put(token, token.text);
            break;
        case MongoToken::Comma:
            put(token, token.text);
            // A line comment right after the comma stays on its line.
            if ((inParens.isEmpty() || !inParens.last()) &&
                (i + 1 >= count || tokens[i + 1].kind != MongoToken::LineComment))
                newLine();
            break;
        case MongoToken::ParenOpen:
            inParens.append(true);
            put(token, token.text);
            break;
        case MongoToken::ParenClose:
            if (!inParens.isEmpty())
                inParens.removeLast();
            put(token, token.text);
            break;
        case MongoToken::LineComment:
            // The newline closes the comment; without it the next token would be commented out.
            put(token, token.text);
            newLine();
            break;
        default:
            put(token, token.text);
        }
    }
    while (out.endsWith('\n') || out.endsWith(' '))
        out.chop(1);
    return out;
}

// Returns a complete literal with both quotes. Callers that add a newline escape insert it before
// the last byte, so the closing quote has to stay last.
QByteArray escapeForC(const QByteArray &line, bool objc)
{
    QByteArray out = objc ? "@\"" : "\"";
    for (char c : line) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\t') {
            out += "\\t";
            continue;
        }
        out += c;
    }
    return out + '"';
}

} // namespace

// Indents each line by the depth reached at its start, then counts the line's own brackets for the
// lines below. Old indentation is dropped, blank lines become empty, and the number of lines stays
// the same.
QByteArray AutoIndentText(const QByteArray &text, int indentWidth, bool useTabs)
{
    const QByteArray unit = useTabs ? QByteArray("\t") : QByteArray(qMax(indentWidth, 1), ' ');
    QByteArray out;
    int depth = 0;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        // Remembered because the carriage return is cut off with the other white space; it is put
        // back after the body so the line end is kept.
        const bool cr = line.endsWith('\r');
        if (cr)
            line.chop(1);
        const QByteArray body = line.trimmed();
        int lineDepth = depth;
        // A line that begins with a closing bracket moves one step left, level with the line that
        // opened the block. After "a {" the depth is 1, so "b" gets one unit and "}" none.
        if (!body.isEmpty() && (body[0] == ')' || body[0] == '}' || body[0] == ']'))
            --lineDepth;
        // Brackets within quotes are not counted. The quote state starts afresh on each line, so a
        // lone apostrophe affects no more than the rest of its own line.
        char quote = 0;
        for (char c : body) {
            if (quote) {
                if (c == quote)
                    quote = 0;
                continue;
            }
            if (c == '\'' || c == '"' || c == '`')
                quote = c;
            else if (c == '(' || c == '{' || c == '[')
                ++depth;
            else if (c == ')' || c == '}' || c == ']')
                depth = qMax(0, depth - 1);
        }
        if (!body.isEmpty())
            out += unit.repeated(qMax(0, lineDepth)) + body;
        if (cr)
            out += '\r';
        if (i + 1 < lines.size())
            out += '\n';
    }
    return out;
}

QByteArray BeautifyText(const QByteArray &text, std::int32_t language, int shortBraceLength, bool uppercaseKeywords,
                        int indentWidth)
{
    if (IsSqlLanguage(language))
        return beautifySql(text, language, uppercaseKeywords, indentWidth);
    if (language == CodeJSON)
        return beautifyJson(text, shortBraceLength, indentWidth);
    if (language == CodeMONGODB)
        return beautifyMongo(text, shortBraceLength, indentWidth);
    return AutoIndentText(text, indentWidth, false);
}

QByteArray MinifyText(const QByteArray &text, std::int32_t language, bool uppercaseKeywords)
{
    if (IsSqlLanguage(language))
        return minifySql(text, language, uppercaseKeywords);
    // JSON that does not parse falls through to the line trimming below.
    if (language == CodeJSON) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(text, &error);
        if (error.error == QJsonParseError::NoError)
            return document.toJson(QJsonDocument::Compact);
    }
    QByteArray out;
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray body = line.trimmed();
        if (body.isEmpty())
            continue;
        // Lines stay separate rather than being joined, so a line comment in the text still ends
        // where it did.
        if (!out.isEmpty())
            out += '\n';
        out += body;
    }
    return out;
}

// Turns each line into a literal of its own and joins them. Each line but the last carries the
// line break, so the pieces together give the text back. An empty text still has one line and
// yields an empty literal.
QByteArray QuotedStringText(const QByteArray &text, std::int32_t language)
{
    QList<QByteArray> lines = text.split('\n');
    // Without its carriage return a Windows line gives the same literal as a Unix one; the break
    // written is set by the language.
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool last = i + 1 == lines.size();
        switch (language) {
        case CopyWithLanguageOBJC:
        case CopyWithLanguageC: {
            QByteArray literal = escapeForC(lines[i], language == CopyWithLanguageOBJC);
            // Placed before the closing quote. Adjacent C literals are joined by the compiler, so
            // a plain newline is enough between them: the lines a and b give "a\n" and "b".
            if (!last)
                literal.insert(literal.size() - 1, "\\n");
            out += literal;
            if (!last)
                out += "\n";
            break;
        }
        case CopyWithLanguageJAVA: {
            QByteArray literal = escapeForC(lines[i], false);
            if (!last)
                literal.insert(literal.size() - 1, "\\n");
            out += literal;
            if (!last)
                out += " +\n";
            break;
        }
        case CopyWithLanguagePHP: {
            QByteArray literal = lines[i];
            // Backslashes are doubled first; the other way round, the one added before an
            // apostrophe would be doubled as well. The break goes in a double-quoted piece of its
            // own, as single-quoted PHP strings do not read \n.
            literal.replace("\\", "\\\\").replace("'", "\\'");
            out += '\'' + literal + '\'';
            if (!last)
                out += " . \"\\n\" .\n";
            break;
        }
        case CopyWithLanguageDELPHI: {
            QByteArray literal = lines[i];
            // Delphi escapes a quote by doubling it and leaves backslashes alone; the line break
            // is written as the character codes #13#10 between the literals.
            literal.replace("'", "''");
            out += '\'' + literal + '\'';
            if (!last)
                out += " + #13#10 +\n";
            break;
        }
        default: return {};
        }
    }
    return out;
}

} // namespace olm
