#include "RtfText.h"

#include <QList>
#include <QSet>

namespace zplatform {

namespace {

// Groups whose content is no text of the document.
const QSet<QByteArray> &skippedDestinations()
{
    static const QSet<QByteArray> names = {
        "fonttbl", "colortbl", "stylesheet", "info",     "pict",       "header",       "footer",
        "headerl", "headerr",  "footerl",    "footerr",  "generator",  "listtable",    "listoverridetable",
        "rsidtbl", "themedata", "datastore", "xmlnsdecl", "latentstyles", "filetbl",    "revtbl",
        "object",  "fldinst",  "bkmkstart",  "bkmkend",  "field",      "nonshppict",   "private"};
    return names;
}

// The Windows-1252 characters of the bytes 0x80 to 0x9F; the other bytes
// are their Latin-1 characters.
QChar ansiChar(unsigned char byte)
{
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    return byte >= 0x80 && byte < 0xA0 ? QChar(high[byte - 0x80]) : QChar(byte);
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

struct GroupState {
    bool skip = false;
    int unicodeSkip = 1; // characters that stand in for each \u character
};

} // namespace

QString RtfToPlainText(const QByteArray &document)
{
    if (!document.startsWith("{\\rtf"))
        return QString::fromUtf8(document);
    QString text;
    QList<GroupState> stack{GroupState{}};
    int pendingSkip = 0; // fallback characters still to drop after a \u
    const qsizetype size = document.size();
    const auto put = [&](QChar c) {
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        if (!stack.last().skip)
            text += c;
    };
    for (qsizetype i = 0; i < size; ++i) {
        const char c = document.at(i);
        if (c == '{') {
            stack.append(stack.last());
            pendingSkip = 0;
        } else if (c == '}') {
            if (stack.size() > 1)
                stack.removeLast();
            pendingSkip = 0;
        } else if (c == '\r' || c == '\n') {
            continue;
        } else if (c != '\\') {
            put(ansiChar(static_cast<unsigned char>(c)));
        } else if (i + 1 < size) {
            const char next = document.at(i + 1);
            if (next == '\\' || next == '{' || next == '}') {
                put(QLatin1Char(next));
                ++i;
            } else if (next == '\'') {
                bool ok = false;
                const int byte = document.mid(i + 2, 2).toInt(&ok, 16);
                if (ok)
                    put(ansiChar(static_cast<unsigned char>(byte)));
                i += 3;
            } else if (next == '*') {
                stack.last().skip = true;
                ++i;
            } else if (next == '~') {
                put(QChar(0x00A0));
                ++i;
            } else if (!isAsciiLetter(next)) {
                ++i; // other control symbols carry no text
            } else {
                qsizetype j = i + 1;
                while (j < size && isAsciiLetter(document.at(j)))
                    ++j;
                const QByteArray word = document.mid(i + 1, j - i - 1);
                qsizetype k = j;
                if (k < size && (document.at(k) == '-' || isAsciiDigit(document.at(k))))
                    ++k;
                while (k < size && isAsciiDigit(document.at(k)))
                    ++k;
                const bool hasParam = k > j;
                const int param = hasParam ? document.mid(j, k - j).toInt() : 0;
                if (k < size && document.at(k) == ' ')
                    ++k;
                i = k - 1;
                if (skippedDestinations().contains(word)) {
                    stack.last().skip = true;
                } else if (word == "par" || word == "line" || word == "sect" || word == "page") {
                    put(QLatin1Char('\n'));
                } else if (word == "tab") {
                    put(QLatin1Char('\t'));
                } else if (word == "uc" && hasParam) {
                    stack.last().unicodeSkip = qMax(0, param);
                } else if (word == "u" && hasParam) {
                    put(QChar(char16_t(param < 0 ? param + 65536 : param)));
                    pendingSkip = stack.last().unicodeSkip;
                }
            }
        }
    }
    return text;
}

} // namespace zplatform
