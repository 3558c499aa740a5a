#include "MarkupTokenizer.h"

#include <utility>

namespace {

bool IsWhite(QChar c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsHexDigit(QChar c) { return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
bool IsLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

enum State {
    sText, sSpaces, sOpen, sB, sBr, sI, sU, sS, sA, sF, sFs, sSizeFirst, sSizeDigits, sSizeEnd, sSizeDone, sC,
    sColourValue, sHexValue, sDecValue, sNameValue, sColourEnd, sColourDone, sT, sTf, sTabValue, sHexTab, sDecTab,
    sTabEnd, sTabDone, sD, sDs, sDsp, sDspDone, sClose, sCloseB, sCloseBc, sCloseI, sCloseU, sCloseS, sCloseC,
    sCloseA, sCloseF, sCloseFs
};

enum ValueKind { vkNone, vkHex, vkDecimal, vkName };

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
    QString result;
    qsizetype i = 0;
    while (i < Word.size()) {
        if (Word.at(i) != u'&') {
            result += Word.at(i++);
            continue;
        }
        const qsizetype semicolon = Word.indexOf(u';', i + 1);
        if (semicolon < 0) {
            result += Word.mid(i);
            break;
        }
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
        if (!known)
            result += name.isEmpty() ? QString() : Word.mid(i + 1, semicolon - i - 1);
        i = semicolon + 1;
    }
    return result;
}

bool NextToken(const QString &Text, int &Pos, TToken &Token)
{
    Token = TToken();
    QString value;
    bool flag = false; // background colour, or a "<tf:" tab
    ValueKind valueKind = vkNone;
    State state = sText;
    const qsizetype start = qsizetype(Pos) - 1;
    qsizetype i = start < 0 ? 0 : start;
    const qsizetype length = Text.size();

    auto finishHere = [&](qsizetype at) {
        Pos = int(at + 1);
        return true;
    };
    auto wordText = [&](qsizetype end) { return DecodeEntities(Text.mid(start, end - start)); };

    while (i < length) {
        const QChar raw = Text.at(i);
        const QChar c = raw.unicode() > 255 ? QChar(u'a') : raw;
        const QChar lc = c.toLower();
        State next = sText;
        switch (state) {
        case sText:
            if (c == u'<') {
                if (Token.Kind == mdWord) {
                    Token.Text = wordText(i);
                    return finishHere(i);
                }
                next = sOpen;
            } else if (IsWhite(c)) {
                if (Token.Kind == mdWord) {
                    Token.Text = wordText(i);
                    return finishHere(i);
                }
                Token.Kind = mdSpace;
                Token.Text = c == u'\r' ? QString() : c == u'\t' ? QStringLiteral("\t") : QStringLiteral(" ");
                next = sSpaces;
            } else {
                Token.Kind = mdWord;
                next = sText;
            }
            break;
        case sSpaces:
            if (c == u'\t' || c == u' ')
                Token.Text += c;
            else if (c == u'\n')
                Token.Text += u' ';
            else if (c != u'\r')
                return finishHere(i);
            next = sSpaces;
            break;
        case sOpen:
            if (IsWhite(c) || c == u'<')
                next = sOpen;
            else if (lc == u'b') next = sB;
            else if (lc == u'f') next = sF;
            else if (lc == u'i') next = sI;
            else if (lc == u'u') next = sU;
            else if (lc == u's') next = sS;
            else if (lc == u'c') next = sC;
            else if (lc == u'a') next = sA;
            else if (lc == u't') next = sT;
            else if (lc == u'd') next = sD;
            else if (c == u'/') next = sClose;
            else {
                Token.Kind = mdWord;
                next = sText;
            }
            break;
        case sB:
            if (c == u'>') {
                Token.Kind = mdBoldOn;
                return finishHere(i + 1);
            }
            if (lc == u'r') next = sBr;
            else if (lc == u'c') {
                flag = true;
                next = sC;
            }
            break;
        case sBr: case sI: case sU: case sS: case sA:
            if (c == u'>') {
                Token.Kind = state == sBr ? mdLineBreak : state == sI ? mdItalicOn : state == sU ? mdUnderlineOn
                             : state == sS ? mdStrikeOn : mdLinkStart;
                return finishHere(i + 1);
            }
            break;
        case sF:
            if (lc == u's') next = sFs;
            else if (lc == u'c') next = sC;
            break;
        case sFs:
            if (c == u':') next = sSizeFirst;
            break;
        case sSizeFirst:
            if (IsDigit(c)) {
                value += c;
                next = sSizeDigits;
            }
            break;
        case sSizeDigits:
            if (IsDigit(c)) {
                value += c;
                next = sSizeDigits;
            } else if (IsWhite(c)) next = sSizeEnd;
            else if (c == u'>') next = sSizeDone;
            break;
        case sSizeEnd:
            if (c == u'>') next = sSizeDone;
            break;
        case sSizeDone: {
            Token.Kind = mdWord;
            int size = 0;
            if (value.size() <= 3 && ToInt(value, 10, size)) {
                Token.Kind = mdFontSize;
                Token.Value = size;
            }
            return finishHere(i);
        }
        case sC:
            if (c == u':') next = sColourValue;
            break;
        case sColourValue:
            if (c == u'$') {
                valueKind = vkHex;
                next = sHexValue;
            } else if (IsDigit(c)) {
                value += c;
                valueKind = vkDecimal;
                next = sDecValue;
            } else if (lc == u'c') {
                value += raw;
                valueKind = vkName;
                next = sNameValue;
            }
            break;
        case sHexValue: case sDecValue: case sNameValue: {
            const bool accepted = state == sHexValue ? IsHexDigit(c) : state == sDecValue ? IsDigit(c) : IsLetter(c);
            if (accepted) {
                value += raw;
                next = state;
            } else if (IsWhite(c)) next = sColourEnd;
            else if (c == u'>') next = sColourDone;
            break;
        }
        case sColourEnd:
            if (c == u'>') next = sColourDone;
            break;
        case sColourDone: {
            Token.Kind = mdWord;
            TColor colour = 0;
            const bool converts = valueKind == vkHex       ? HexToColor(value, colour)
                                  : valueKind == vkDecimal ? DecimalToColor(value, colour)
                                                           : ColorNameToColor(value, colour);
            if (converts) {
                Token.Kind = flag ? mdBackColor : mdFontColor;
                Token.Value = int(colour);
            }
            return finishHere(i);
        }
        case sT:
            if (c == u':') next = sTabValue;
            else if (c == u'f') {
                flag = true;
                next = sTf;
            } else if (c == u'>') next = sTabDone;
            break;
        case sTf:
            if (c == u':') next = sTabValue;
            break;
        case sTabValue:
            if (c == u'$') {
                valueKind = vkHex;
                next = sHexTab;
            } else if (IsDigit(c)) {
                value += c;
                valueKind = vkDecimal;
                next = sDecTab;
            }
            break;
        case sHexTab: case sDecTab:
            if (state == sHexTab ? IsHexDigit(c) : IsDigit(c)) {
                value += c;
                next = state;
            } else if (IsWhite(c)) next = sTabEnd;
            else if (c == u'>') next = sTabDone;
            break;
        case sTabEnd:
            if (c == u'>') next = sTabDone;
            break;
        case sTabDone: {
            Token.Kind = mdWord;
            int position = 0;
            if (value.isEmpty()) {
                Token.Kind = mdTab;
                Token.Value = 0;
            } else if (value.size() <= 4 && ToInt(value, valueKind == vkHex ? 16 : 10, position)) {
                Token.Kind = flag ? mdTabIndent : mdTab;
                Token.Value = position;
            }
            return finishHere(i);
        }
        case sD:
            if (lc == u's') next = sDs;
            break;
        case sDs:
            if (lc == u'p') next = sDsp;
            break;
        case sDsp:
            if (c == u'>') next = sDspDone;
            break;
        case sDspDone:
            Token.Kind = mdDigitSpace;
            return finishHere(i);
        case sClose:
            if (IsWhite(c)) next = sClose;
            else if (lc == u'b') next = sCloseB;
            else if (lc == u'i') next = sCloseI;
            else if (lc == u'u') next = sCloseU;
            else if (lc == u's') next = sCloseS;
            else if (lc == u'c') next = sCloseC;
            else if (lc == u'a') next = sCloseA;
            else if (lc == u'f') next = sCloseF;
            else {
                Token.Kind = mdWord;
                next = sText;
            }
            break;
        case sCloseB:
            if (c == u'>') {
                Token.Kind = mdBoldOff;
                return finishHere(i + 1);
            }
            if (lc == u'c') next = sCloseBc;
            break;
        case sCloseF:
            if (lc == u's') next = sCloseFs;
            else if (lc == u'c') next = sCloseC;
            break;
        case sCloseBc: case sCloseI: case sCloseU: case sCloseS: case sCloseC: case sCloseA: case sCloseFs:
            if (c == u'>') {
                Token.Kind = state == sCloseBc ? mdBackColorEnd : state == sCloseI ? mdItalicOff
                             : state == sCloseU ? mdUnderlineOff : state == sCloseS ? mdStrikeOff
                             : state == sCloseC ? mdFontColorEnd : state == sCloseA ? mdLinkEnd : mdFontSizeEnd;
                return finishHere(i + 1);
            }
            break;
        }
        state = next;
        ++i;
    }
    Pos = int(length + 1);
    if (Token.Kind == 0)
        return false;
    Token.Text = Token.Kind == mdWord ? wordText(length) : Text.mid(start, length - start);
    return true;
}
