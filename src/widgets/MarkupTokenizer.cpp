/*
 * Cuts label markup into tokens with a state machine that reads one character at a time. NextToken
 * clears the token, then passes characters to ScanChar, which picks the scanner for the current
 * state's group; the step that comes back either names the next state or says where the next token
 * starts. What a tag has gathered lives in a TScan built anew for each call, so only the caller's
 * position carries over between calls. A tag that breaks off falls back to the text state, where
 * the characters after it decide whether it is shown. Words go through DecodeEntities on their way
 * out.
 */
#include "MarkupTokenizer.h"

#include <utility>

namespace {

// Other Unicode spaces, the no-break space among them, are not white here and stay inside a word.
bool IsWhite(QChar c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsHexDigit(QChar c) { return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
bool IsLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The states ending in Done are entered on the ">" and act on the character after it, so they
// finish at that character's own index. States that finish on the ">" itself give the index one
// past it. A new state also needs a case in ScanChar, or its characters are dropped back to plain
// text.
enum State {
    sText, sSpaces, sOpen, sB, sBr, sI, sU, sS, sA, sF, sFs, sSizeFirst, sSizeDigits, sSizeEnd, sSizeDone, sC,
    sColourValue, sHexValue, sDecValue, sNameValue, sColourEnd, sColourDone, sT, sTf, sTabValue, sHexTab, sDecTab,
    sTabEnd, sTabDone, sD, sDs, sDsp, sDspDone, sClose, sCloseB, sCloseBc, sCloseI, sCloseU, sCloseS, sCloseC,
    sCloseA, sCloseF, sCloseFs
};

enum ValueKind { vkNone, vkHex, vkDecimal, vkName };

// Writes value only on success, so a caller's default survives a failed conversion. QString::toInt
// fails on an empty string, a foreign character or an overflow.
bool ToInt(const QString &digits, int base, int &value)
{
    bool ok = false;
    const int parsed = digits.toInt(&ok, base);
    if (ok)
        value = parsed;
    return ok;
}

} // namespace

bool ColorNameToColor(const QString &Name, TColor &Color)
{
    static const std::pair<const char *, TColor> Names[] = {
        {"clblack", 0},           {"clmaroon", 128},        {"clgreen", 32768},      {"clolive", 32896},
        {"clnavy", 8388608},      {"clpurple", 8388736},    {"clteal", 8421376},     {"clgray", 8421504},
        {"clsilver", 12632256},   {"clred", 255},           {"cllime", 65280},       {"clyellow", 65535},
        {"clblue", 16711680},     {"clfuchsia", 16711935},  {"clmagenta", 16711935}, {"claqua", 16776960},
        {"clltgray", 12632256},   {"cldkgray", 8421504},    {"clwhite", 16777215},   {"clmoneygreen", 12639424},
        {"clskyblue", 15780518},  {"clcream", 15793151},    {"clmedgray", 10789024}, {"clbrown", 1520476},
        {"clorange", 36095},      {"clpink", 9639167},
    };
    // Only the input is lowered, so a name added to the table must be in lower case or it can't
    // match. Blue is the high byte of the values: clblue is 16711680, or 0xFF0000, while clred is
    // 255.
    const QString lower = Name.toLower();
    for (const auto &[name, value] : Names)
        if (lower == QLatin1String(name)) {
            Color = value;
            return true;
        }
    return false;
}

bool HexToColor(const QString &Digits, TColor &Color)
{
    // Six digits can't pass 0xFFFFFF, so the result needs no mask. "FF" gives 255, which is red,
    // because red is the low byte.
    if (Digits.isEmpty() || Digits.size() > 6)
        return false;
    int value = 0;
    if (!ToInt(Digits, 16, value))
        return false;
    Color = TColor(value);
    return true;
}

bool DecimalToColor(const QString &Digits, TColor &Color)
{
    // Eight digits reach at most 99999999, which fits an int but can pass 24 bits; the mask below
    // then drops the high bits, so 16777216 becomes 0 and 16777217 becomes 1.
    if (Digits.isEmpty() || Digits.size() > 8)
        return false;
    int value = 0;
    if (!ToInt(Digits, 10, value))
        return false;
    Color = TColor(value) & 0xFFFFFF;
    return true;
}

QString DecodeEntities(const QString &Word)
{
    static const std::pair<const char *, char16_t> Entities[] = {
        {"amp", u'&'},       {"bull", u'\u2022'}, {"cent", u'\u00A2'},  {"copy", u'\u00A9'},
        {"euro", u'\u20AC'}, {"gt", u'>'},        {"lt", u'<'},         {"nbsp", u' '},
        {"ndash", u'\u2013'}, {"reg", u'\u00AE'}, {"trade", u'\u2122'},
    };
    // One pass from left to right; what has been decoded is not scanned again, so "&amp;lt;" comes
    // out as "&lt;" and not as "<".
    QString result;
    qsizetype i = 0;
    while (i < Word.size()) {
        if (Word.at(i) != u'&') {
            result += Word.at(i++);
            continue;
        }
        const qsizetype semicolon = Word.indexOf(u';', i + 1);
        // Without a semicolon ahead no entity can follow, so the rest is copied as it stands:
        // "R&D" stays "R&D".
        if (semicolon < 0) {
            result += Word.mid(i);
            break;
        }
        // An "&" before the semicolon means the first one opens no entity. "&&lt;" therefore gives
        // a literal "&" and then "<".
        const qsizetype second = Word.indexOf(u'&', i + 1);
        if (second >= 0 && second < semicolon) {
            // Scanning goes on at the second "&".
            result += Word.mid(i, second - i);
            i = second;
            continue;
        }
        const QString name = Word.mid(i + 1, semicolon - i - 1).toLower();
        bool known = false;
        for (const auto &[entity, character] : Entities)
            if (name == QLatin1String(entity)) {
                result += QChar(character);
                known = true;
                break;
            }
        // An unknown entity loses its "&" and ";" but keeps its name in the letter case it was
        // written in: "&Foo;" becomes "Foo", and "&;" becomes nothing. The lowered name serves
        // only for the comparison.
        if (!known)
            result += name.isEmpty() ? QString() : Word.mid(i + 1, semicolon - i - 1);
        i = semicolon + 1;
    }
    return result;
}

namespace {

// One character of the text: as it stands, as the scanner compares it
// (characters past Latin-1 count as a letter), and that in lower case.
struct TScanChar {
    QChar raw, c, lc;
    qsizetype at;
};

// What one character does: the scan goes on in a state, or the token ends
// and the next one starts at finishAt.
struct TStep {
    State next;
    // Index, counted from 0, at which the next token begins. A negative value means the token goes
    // on; otherwise the state in next is ignored.
    qsizetype finishAt = -1;
};

TStep GoTo(State next) { return {next}; }
TStep FinishAt(qsizetype at) { return {sText, at}; }

// The token being read and what its tag has gathered so far.
struct TScan {
    // Text and Token are references to the caller's objects, so a scan must not outlive the
    // NextToken call that made it.
    const QString &Text;
    qsizetype start;
    TToken &Token;
    QString value;
    bool flag = false; // background colour, or a "<tf:" tab
    ValueKind valueKind = vkNone;

    // Cuts from the token's first character, so a broken-off tag in front of a word is shown with
    // it: "<bx>" comes back whole as a word.
    QString wordText(qsizetype end) const { return DecodeEntities(Text.mid(start, end - start)); }
};

// Words and runs of white space; a "<" ends a word and opens a tag.
TStep ScanText(TScan &scan, State state, const TScanChar &ch)
{
    TToken &Token = scan.Token;
    const QChar c = ch.c;
    // Within a run, tabs and spaces are kept, a line feed turns into a space and a carriage return
    // adds nothing. The white space "\r\n" followed by a word thus becomes one space.
    if (state == sSpaces) {
        if (c == u'\t' || c == u' ')
            Token.Text += c;
        else if (c == u'\n')
            Token.Text += u' ';
        else if (c != u'\r')
            return FinishAt(ch.at);
        return GoTo(sSpaces);
    }
    if (c == u'<') {
        // A word already begun ends in front of the "<", which is then read again as the start of
        // the next token. With no word begun, the tag opens within this token.
        if (Token.Kind == mdWord) {
            Token.Text = scan.wordText(ch.at);
            return FinishAt(ch.at);
        }
        return GoTo(sOpen);
    }
    if (IsWhite(c)) {
        // The word ends in front of the white space, which becomes a token of its own on the next
        // call. If only a broken-off tag came before, the kind is still 0: the token turns into
        // white space and the tag's characters are dropped.
        if (Token.Kind == mdWord) {
            Token.Text = scan.wordText(ch.at);
            return FinishAt(ch.at);
        }
        Token.Kind = mdSpace;
        Token.Text = c == u'\r' ? QString() : c == u'\t' ? QStringLiteral("\t") : QStringLiteral(" ");
        return GoTo(sSpaces);
    }
    Token.Kind = mdWord;
    return GoTo(sText);
}

// After "<": the tag's first letters, and the tags of one letter or two.
TStep ScanOpenTag(TScan &scan, State state, const TScanChar &ch)
{
    TToken &Token = scan.Token;
    const QChar c = ch.c, lc = ch.lc;
    switch (state) {
    case sOpen:
        // White space and further "<" characters are skipped before the tag's first letter, so "<
        // b>" and "<<b>" both switch bold on.
        if (IsWhite(c) || c == u'<')
            return GoTo(sOpen);
        if (lc == u'b') return GoTo(sB);
        if (lc == u'f') return GoTo(sF);
        if (lc == u'i') return GoTo(sI);
        if (lc == u'u') return GoTo(sU);
        if (lc == u's') return GoTo(sS);
        if (lc == u'c') return GoTo(sC);
        if (lc == u'a') return GoTo(sA);
        if (lc == u't') return GoTo(sT);
        if (lc == u'd') return GoTo(sD);
        if (c == u'/') return GoTo(sClose);
        // No tag starts like this, so the token is a word at once and "<3" is shown as written. A
        // tag that fails after a known first letter leaves the kind at 0 instead, and the next
        // character read in the text state decides.
        Token.Kind = mdWord;
        return GoTo(sText);
    case sB:
        if (c == u'>') {
            Token.Kind = mdBoldOn;
            return FinishAt(ch.at + 1);
        }
        if (lc == u'r') return GoTo(sBr);
        // "<bc" shares the colour states with "<c" and "<fc"; the flag is what later makes the
        // result a background colour.
        if (lc == u'c') {
            scan.flag = true;
            return GoTo(sC);
        }
        return GoTo(sText);
    case sF:
        if (lc == u's') return GoTo(sFs);
        if (lc == u'c') return GoTo(sC);
        return GoTo(sText);
    case sFs:
        return GoTo(c == u':' ? sSizeFirst : sText);
    default: // sBr, sI, sU, sS, sA
        if (c == u'>') {
            Token.Kind = state == sBr ? mdLineBreak : state == sI ? mdItalicOn : state == sU ? mdUnderlineOn
                         : state == sS ? mdStrikeOn : mdLinkStart;
            return FinishAt(ch.at + 1);
        }
        return GoTo(sText);
    }
}

// "<fs:" and its decimal size of up to three digits.
TStep ScanFontSize(TScan &scan, State state, const TScanChar &ch)
{
    const QChar c = ch.c;
    switch (state) {
    case sSizeFirst:
        if (IsDigit(c)) {
            scan.value += c;
            return GoTo(sSizeDigits);
        }
        return GoTo(sText);
    case sSizeDigits:
        if (IsDigit(c)) {
            scan.value += c;
            return GoTo(sSizeDigits);
        }
        if (IsWhite(c)) return GoTo(sSizeEnd);
        if (c == u'>') return GoTo(sSizeDone);
        return GoTo(sText);
    case sSizeEnd:
        return GoTo(c == u'>' ? sSizeDone : sText);
    default: { // sSizeDone
        // The tag has ended properly, so the kind starts as a word with empty text and changes
        // only if the size converts. "<fs:12>" gives size 12, while "<fs:1234>" has too many
        // digits and shows nothing.
        scan.Token.Kind = mdWord;
        int size = 0;
        if (scan.value.size() <= 3 && ToInt(scan.value, 10, size)) {
            scan.Token.Kind = mdFontSize;
            scan.Token.Value = size;
        }
        return FinishAt(ch.at);
    }
    }
}

// "<c:", "<fc:" and "<bc:" and the colour value: "$" and hexadecimal digits,
// decimal digits or a colour name.
TStep ScanColour(TScan &scan, State state, const TScanChar &ch)
{
    const QChar c = ch.c;
    switch (state) {
    case sC:
        return GoTo(c == u':' ? sColourValue : sText);
    case sColourValue:
        if (c == u'$') {
            scan.valueKind = vkHex;
            return GoTo(sHexValue);
        }
        if (IsDigit(c)) {
            scan.value += c;
            scan.valueKind = vkDecimal;
            return GoTo(sDecValue);
        }
        if (ch.lc == u'c') {
            scan.value += ch.raw;
            scan.valueKind = vkName;
            return GoTo(sNameValue);
        }
        return GoTo(sText);
    case sHexValue: case sDecValue: case sNameValue: {
        const bool accepted = state == sHexValue ? IsHexDigit(c) : state == sDecValue ? IsDigit(c) : IsLetter(c);
        // The raw character is stored, not the one compared. A character past Latin-1 counts as
        // the letter "a" and is accepted here as a hexadecimal digit or in a name, but the
        // conversion then fails on it.
        if (accepted) {
            scan.value += ch.raw;
            return GoTo(state);
        }
        if (IsWhite(c)) return GoTo(sColourEnd);
        if (c == u'>') return GoTo(sColourDone);
        return GoTo(sText);
    }
    case sColourEnd:
        return GoTo(c == u'>' ? sColourDone : sText);
    default: { // sColourDone
        // As with sizes, a value that does not convert leaves an empty word, so the tag disappears
        // without changing the colour. "<c:$>" ends this way, because HexToColor refuses an empty
        // string.
        scan.Token.Kind = mdWord;
        TColor colour = 0;
        const bool converts = scan.valueKind == vkHex       ? HexToColor(scan.value, colour)
                              : scan.valueKind == vkDecimal ? DecimalToColor(scan.value, colour)
                                                            : ColorNameToColor(scan.value, colour);
        if (converts) {
            scan.Token.Kind = scan.flag ? mdBackColor : mdFontColor;
            scan.Token.Value = int(colour);
        }
        return FinishAt(ch.at);
    }
    }
}

// "<t>", "<t:" and "<tf:" and the tab position: "$" and hexadecimal digits
// or decimal digits, up to four.
TStep ScanTab(TScan &scan, State state, const TScanChar &ch)
{
    const QChar c = ch.c;
    switch (state) {
    case sT:
        if (c == u':') return GoTo(sTabValue);
        // This compares the character itself and not its lower case, so the "f" of "<tf:" must be
        // a small letter.
        if (c == u'f') {
            scan.flag = true;
            return GoTo(sTf);
        }
        if (c == u'>') return GoTo(sTabDone);
        return GoTo(sText);
    case sTf:
        return GoTo(c == u':' ? sTabValue : sText);
    case sTabValue:
        if (c == u'$') {
            scan.valueKind = vkHex;
            return GoTo(sHexTab);
        }
        if (IsDigit(c)) {
            scan.value += c;
            scan.valueKind = vkDecimal;
            return GoTo(sDecTab);
        }
        return GoTo(sText);
    case sHexTab: case sDecTab:
        if (state == sHexTab ? IsHexDigit(c) : IsDigit(c)) {
            scan.value += c;
            return GoTo(state);
        }
        if (IsWhite(c)) return GoTo(sTabEnd);
        if (c == u'>') return GoTo(sTabDone);
        return GoTo(sText);
    case sTabEnd:
        return GoTo(c == u'>' ? sTabDone : sText);
    default: { // sTabDone
        TToken &Token = scan.Token;
        Token.Kind = mdWord;
        int position = 0;
        // No digits, whether from "<t>" or from a lone "$", means a plain tab with position 0, and
        // the flag is not looked at.
        if (scan.value.isEmpty()) {
            Token.Kind = mdTab;
            Token.Value = 0;
        } else if (scan.value.size() <= 4 && ToInt(scan.value, scan.valueKind == vkHex ? 16 : 10, position)) {
            // Four digits at most bound the position at 9999 in decimal or 65535 in hexadecimal;
            // "<t:$20>" gives 32. A longer value leaves the empty word set above.
            Token.Kind = scan.flag ? mdTabIndent : mdTab;
            Token.Value = position;
        }
        return FinishAt(ch.at);
    }
    }
}

// "<dsp>".
TStep ScanDigitSpace(TScan &scan, State state, const TScanChar &ch)
{
    switch (state) {
    case sD: return GoTo(ch.lc == u's' ? sDs : sText);
    case sDs: return GoTo(ch.lc == u'p' ? sDsp : sText);
    case sDsp: return GoTo(ch.c == u'>' ? sDspDone : sText);
    default: // sDspDone
        scan.Token.Kind = mdDigitSpace;
        return FinishAt(ch.at);
    }
}

// After "</": the closing tags.
TStep ScanCloseTag(TScan &scan, State state, const TScanChar &ch)
{
    TToken &Token = scan.Token;
    const QChar c = ch.c, lc = ch.lc;
    switch (state) {
    case sClose:
        // White space is skipped only between the slash and the first letter: "</ b>" closes bold,
        // but "</b >" does not.
        if (IsWhite(c)) return GoTo(sClose);
        if (lc == u'b') return GoTo(sCloseB);
        if (lc == u'i') return GoTo(sCloseI);
        if (lc == u'u') return GoTo(sCloseU);
        if (lc == u's') return GoTo(sCloseS);
        if (lc == u'c') return GoTo(sCloseC);
        if (lc == u'a') return GoTo(sCloseA);
        if (lc == u'f') return GoTo(sCloseF);
        Token.Kind = mdWord;
        return GoTo(sText);
    case sCloseB:
        if (c == u'>') {
            Token.Kind = mdBoldOff;
            return FinishAt(ch.at + 1);
        }
        return GoTo(lc == u'c' ? sCloseBc : sText);
    case sCloseF:
        if (lc == u's') return GoTo(sCloseFs);
        // "</fc>" joins the states of "</c>", so either one ends a font colour, however it was
        // opened.
        if (lc == u'c') return GoTo(sCloseC);
        return GoTo(sText);
    default: // sCloseBc, sCloseI, sCloseU, sCloseS, sCloseC, sCloseA, sCloseFs
        if (c == u'>') {
            Token.Kind = state == sCloseBc ? mdBackColorEnd : state == sCloseI ? mdItalicOff
                         : state == sCloseU ? mdUnderlineOff : state == sCloseS ? mdStrikeOff
                         : state == sCloseC ? mdFontColorEnd : state == sCloseA ? mdLinkEnd : mdFontSizeEnd;
            return FinishAt(ch.at + 1);
        }
        return GoTo(sText);
    }
}

// The scanner of the state's part of the markup.
TStep ScanChar(TScan &scan, State state, const TScanChar &ch)
{
    switch (state) {
    case sText: case sSpaces:
        return ScanText(scan, state, ch);
    case sOpen: case sB: case sBr: case sI: case sU: case sS: case sA: case sF: case sFs:
        return ScanOpenTag(scan, state, ch);
    case sSizeFirst: case sSizeDigits: case sSizeEnd: case sSizeDone:
        return ScanFontSize(scan, state, ch);
    case sC: case sColourValue: case sHexValue: case sDecValue: case sNameValue: case sColourEnd: case sColourDone:
        return ScanColour(scan, state, ch);
    case sT: case sTf: case sTabValue: case sHexTab: case sDecTab: case sTabEnd: case sTabDone:
        return ScanTab(scan, state, ch);
    case sD: case sDs: case sDsp: case sDspDone:
        return ScanDigitSpace(scan, state, ch);
    case sClose: case sCloseB: case sCloseBc: case sCloseI: case sCloseU: case sCloseS: case sCloseC: case sCloseA:
    case sCloseF: case sCloseFs:
        return ScanCloseTag(scan, state, ch);
    }
    return GoTo(sText);
}

} // namespace

bool NextToken(const QString &Text, int &Pos, TToken &Token)
{
    // Kind 0 marks a token not yet decided; the scanners and the test after the loop rely on it,
    // so whatever the caller left in Token must go first.
    Token = TToken();
    const qsizetype start = qsizetype(Pos) - 1;
    TScan scan{Text, start, Token, QString(), false, vkNone};
    State state = sText;
    const qsizetype length = Text.size();

    for (qsizetype i = start < 0 ? 0 : start; i < length; ++i) {
        const QChar raw = Text.at(i);
        // Characters past Latin-1 are compared as "a", which makes them ordinary word characters,
        // while the raw text is what gets cut out for display.
        const QChar c = raw.unicode() > 255 ? QChar(u'a') : raw;
        const TStep step = ScanChar(scan, state, {raw, c, c.toLower(), i});
        if (step.finishAt >= 0) {
            // Back to a position counted from 1. In "ab <b>" the word stops at index 2, so Pos
            // becomes 3, the place of the space; after the space it is 4, and after the tag 7, one
            // past the end.
            Pos = int(step.finishAt + 1);
            return true;
        }
        state = step.next;
    }
    Pos = int(length + 1);
    // The text ended before a kind was settled, as with an unfinished "<b" or an empty rest; Pos
    // is already past the end, so a caller's loop stops.
    if (Token.Kind == 0)
        return false;
    // Only a word or white space can still be open here. White space that ends the text is cut out
    // as written, so a final line feed stays one instead of turning into a space.
    Token.Text = Token.Kind == mdWord ? scan.wordText(length) : Text.mid(start, length - start);
    return true;
}
