/*
 * Parses JSON by recursive descent in one pass. ParseOrderedJson makes a reader whose Value method
 * looks at the next byte and hands over to Object, Array, String or Number, and Object and Array
 * call Value again one level deeper. All of them advance the shared FPos and report failure as
 * nullopt, which each caller passes on, so one error ends the whole parse.
 */
#include "OrderedJson.h"

namespace {

// Deeper documents than this are refused rather than read recursively.
constexpr int MaximumDepth = 512;

// Good for one document, as FPos is not reset. The text is held by reference and must outlive the
// reader.
class TReader {
public:
    explicit TReader(const QByteArray &text) : FText(text) {}

    std::optional<TOrderedJsonValue> Document()
    {
        std::optional<TOrderedJsonValue> value = Value(0);
        SkipBlanks();
        // The value must reach the end of the text: "1 " passes, while "1 2" stops with FPos at 2
        // of 3 and is refused.
        if (!value || FPos != FText.size())
            return std::nullopt;
        return value;
    }

private:
    void SkipBlanks()
    {
        while (FPos < FText.size() &&
               (FText[FPos] == ' ' || FText[FPos] == '\t' || FText[FPos] == '\n' || FText[FPos] == '\r'))
            ++FPos;
    }
    // Blanks are skipped even when the result is false; the character itself is consumed only on a
    // match.
    bool Take(char c)
    {
        SkipBlanks();
        if (FPos < FText.size() && FText[FPos] == c) {
            ++FPos;
            return true;
        }
        return false;
    }
    bool Word(const char *word)
    {
        // Looks no further than the word itself: "trueX" matches "true", and the X left over is
        // refused by the next Take or by the end test in Document.
        const qsizetype length = qsizetype(qstrlen(word));
        if (FText.mid(FPos, length) != word)
            return false;
        FPos += length;
        return true;
    }

    std::optional<TOrderedJsonValue> Value(int depth)
    {
        // The outermost value has depth 0, so 513 nested arrays pass if the innermost is empty,
        // and one level more is refused.
        if (depth > MaximumDepth)
            return std::nullopt;
        SkipBlanks();
        if (FPos >= FText.size())
            return std::nullopt;
        TOrderedJsonValue value;
        const char c = FText[FPos];
        if (c == '{')
            return Object(depth);
        if (c == '[')
            return Array(depth);
        if (c == '"') {
            std::optional<QString> text = String();
            if (!text)
                return std::nullopt;
            value.Kind = TOrderedJsonValue::jkString;
            value.Text = *text;
            return value;
        }
        if (Word("true") || Word("false")) {
            value.Kind = TOrderedJsonValue::jkBool;
            // c was read before Word moved FPos, so it still tells true from false.
            value.Bool = c == 't';
            return value;
        }
        // A new value already has the kind jkNull.
        if (Word("null"))
            return value;
        return Number();
    }

    std::optional<TOrderedJsonValue> Object(int depth)
    {
        ++FPos; // {
        TOrderedJsonValue value;
        value.Kind = TOrderedJsonValue::jkObject;
        // The empty object has to be taken here, because the loop demands a member after the brace
        // and after each comma; so {"a":1,} is refused.
        if (Take('}'))
            return value;
        do {
            SkipBlanks();
            if (FPos >= FText.size() || FText[FPos] != '"')
                return std::nullopt;
            std::optional<QString> key = String();
            if (!key || !Take(':'))
                return std::nullopt;
            std::optional<TOrderedJsonValue> member = Value(depth + 1);
            if (!member)
                return std::nullopt;
            // Name and value are added together, and only once the value has parsed, which keeps
            // Keys and Items parallel. A repeated name is kept as a second entry.
            value.Keys << *key;
            value.Items.push_back(std::move(*member));
        } while (Take(','));
        if (!Take('}'))
            return std::nullopt;
        return value;
    }

    std::optional<TOrderedJsonValue> Array(int depth)
    {
        ++FPos; // [
        TOrderedJsonValue value;
        value.Kind = TOrderedJsonValue::jkArray;
        // As with objects, a comma must be followed by an item: in "[1,]" Value meets the bracket,
        // and Number refuses it.
        if (Take(']'))
            return value;
        do {
            std::optional<TOrderedJsonValue> item = Value(depth + 1);
            if (!item)
                return std::nullopt;
            value.Items.push_back(std::move(*item));
        } while (Take(','));
        if (!Take(']'))
            return std::nullopt;
        return value;
    }

    static int HexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }
    std::optional<char16_t> Hex4()
    {
        if (FPos + 4 > FText.size())
            return std::nullopt;
        // Each digit shifts the earlier ones up by 16: "00e9" runs through 0, 0, 14 and ends at 14
        // * 16 + 9 = 233.
        int code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexDigit(FText[FPos++]);
            if (digit < 0)
                return std::nullopt;
            code = code * 16 + digit;
        }
        return char16_t(code);
    }

    // At the opening quote; the raw UTF-8 runs between escapes are decoded
    // as they stand.
    std::optional<QString> String()
    {
        ++FPos;
        QString out;
        qsizetype runStart = FPos;
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (c == '"') {
                out += QString::fromUtf8(FText.constData() + runStart, FPos - runStart);
                ++FPos;
                return out;
            }
            // JSON allows no raw control characters in a string. Without the cast, bytes from 0x80
            // up would be negative where char is signed, and UTF-8 text would be refused.
            if (static_cast<unsigned char>(c) < 0x20)
                return std::nullopt;
            if (c != '\\') {
                ++FPos;
                continue;
            }
            // The run ends before the backslash. That is an ASCII byte, so the cut cannot split a
            // multi-byte UTF-8 character.
            out += QString::fromUtf8(FText.constData() + runStart, FPos - runStart);
            if (++FPos >= FText.size())
                return std::nullopt;
            const char escaped = FText[FPos++];
            switch (escaped) {
            case '"': out += QLatin1Char('"'); break;
            case '\\': out += QLatin1Char('\\'); break;
            case '/': out += QLatin1Char('/'); break;
            case 'b': out += QChar(u'\b'); break;
            case 'f': out += QChar(u'\f'); break;
            case 'n': out += QChar(u'\n'); break;
            case 'r': out += QChar(u'\r'); break;
            case 't': out += QChar(u'\t'); break;
            case 'u': {
                // Surrogate pairs arrive as two escapes; QString keeps UTF-16.
                const std::optional<char16_t> unit = Hex4();
                if (!unit)
                    return std::nullopt;
                out += QChar(*unit);
                break;
            }
            default: return std::nullopt;
            }
            // The next raw run starts behind the escape just decoded.
            runStart = FPos;
        }
        // The text ended before the closing quote.
        return std::nullopt;
    }

    std::optional<TOrderedJsonValue> Number()
    {
        const qsizetype start = FPos;
        auto digits = [this] {
            const qsizetype from = FPos;
            while (FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9')
                ++FPos;
            return FPos > from;
        };
        if (FPos < FText.size() && FText[FPos] == '-')
            ++FPos;
        // A leading zero stands alone: in "012" the number ends after the 0, and the rest makes
        // the caller fail.
        if (FPos < FText.size() && FText[FPos] == '0')
            ++FPos;
        else if (!digits())
            return std::nullopt;
        if (FPos < FText.size() && FText[FPos] == '.') {
            ++FPos;
            // At least one digit must follow the point, so "1." is refused; the same holds for the
            // exponent in "1e+".
            if (!digits())
                return std::nullopt;
        }
        if (FPos < FText.size() && (FText[FPos] == 'e' || FText[FPos] == 'E')) {
            ++FPos;
            if (FPos < FText.size() && (FText[FPos] == '+' || FText[FPos] == '-'))
                ++FPos;
            if (!digits())
                return std::nullopt;
        }
        TOrderedJsonValue value;
        value.Kind = TOrderedJsonValue::jkNumber;
        value.Text = QString::fromLatin1(FText.constData() + start, FPos - start);
        return value;
    }

    const QByteArray &FText;
    qsizetype FPos = 0;
};

} // namespace

bool TOrderedJsonValue::IsInteger() const
{
    // The spelling decides, not the value: 1.0 and 1e2 are not integers here.
    return Kind == jkNumber && !Text.contains(QLatin1Char('.')) && !Text.contains(QLatin1Char('e')) &&
           !Text.contains(QLatin1Char('E'));
}

std::optional<TOrderedJsonValue> ParseOrderedJson(const QByteArray &utf8)
{
    return TReader(utf8).Document();
}
