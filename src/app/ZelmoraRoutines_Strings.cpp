/*
 * Orders texts naturally, keeps a list in that order, and parses or builds small texts and
 * numbers. NaturalCompareStr is the base: it asks logicalCompare first and ordinalCompare on a
 * tie, and both CompareVariantValues and TStringList2 rest on it. The number routines read two
 * process-wide flags through NumberTextOptions, and DelocalizeNumberText maps separators with
 * ReplaceCharsByTable. Parsing helpers share trimBlanks, which also strips control characters.
 */
#include "ZelmoraRoutines_Strings.h"

#include <QLocale>
#include <QMetaType>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <limits>

namespace {

// ASCII digits only. Digits of other scripts compare as ordinary characters, and the parser can
// rely on c - '0' being 0 ... 9.
bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

int sign(qsizetype value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Compares the digit runs a[aBegin, aEnd) and b[bBegin, bEnd) by value, with
// no limit on their length: leading zeros do not count, then the longer
// significant part is the larger, then the digits decide.
int compareDigitRuns(const char16_t *a, qsizetype aBegin, qsizetype aEnd,
                     const char16_t *b, qsizetype bBegin, qsizetype bEnd)
{
    while (aBegin < aEnd && a[aBegin] == u'0')
        ++aBegin;
    while (bBegin < bEnd && b[bBegin] == u'0')
        ++bBegin;
    // With leading zeros gone, the longer run is the larger number: "007" against "12" leaves one
    // digit against two, so it is smaller. Nothing is converted to an integer, so long runs cannot
    // overflow.
    if (aEnd - aBegin != bEnd - bBegin)
        return sign((aEnd - aBegin) - (bEnd - bBegin));
    for (; aBegin < aEnd; ++aBegin, ++bBegin) {
        if (a[aBegin] != b[bBegin])
            return a[aBegin] < b[bBegin] ? -1 : 1;
    }
    return 0;
}

// The order file managers give names: numbers by value, the rest ignoring
// case. Case is folded towards lower case, which keeps punctuation such as "_"
// ahead of the letters, where users expect it.
int logicalCompare(const QString &s1, const QString &s2)
{
    const auto *a = reinterpret_cast<const char16_t *>(s1.utf16());
    const auto *b = reinterpret_cast<const char16_t *>(s2.utf16());
    const qsizetype aSize = s1.size();
    const qsizetype bSize = s2.size();
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < aSize && j < bSize) {
        // Numbers are compared only where both texts have a digit at this point; a digit against a
        // letter is decided as characters below.
        if (isDigit(a[i]) && isDigit(b[j])) {
            qsizetype iEnd = i;
            qsizetype jEnd = j;
            while (iEnd < aSize && isDigit(a[iEnd]))
                ++iEnd;
            while (jEnd < bSize && isDigit(b[jEnd]))
                ++jEnd;
            if (const int result = compareDigitRuns(a, i, iEnd, b, j, jEnd))
                return result;
            // The two runs may differ in length although their values are equal, as in "007" and
            // "7", so each index moves to its own end.
            i = iEnd;
            j = jEnd;
            continue;
        }
        // Folding works on single UTF-16 units, so a surrogate pair is compared as two separate
        // units.
        const char32_t ca = QChar::toCaseFolded(char32_t(a[i]));
        const char32_t cb = QChar::toCaseFolded(char32_t(b[j]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // One text has run out here. The one with more left is the larger, so "file" comes before
    // "file1"; nothing left on both sides gives 0.
    return sign((aSize - i) - (bSize - j));
}

int ordinalCompare(const QString &s1, const QString &s2)
{
    const auto *a = reinterpret_cast<const char16_t *>(s1.utf16());
    const auto *b = reinterpret_cast<const char16_t *>(s2.utf16());
    const auto result = std::lexicographical_compare_three_way(a, a + s1.size(), b, b + s2.size());
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// The framework's trim: every character up to the blank counts as space.
QString trimBlanks(const QString &text)
{
    // A text made only of blanks lets begin reach end and gives an empty text. A no-break space
    // lies above the blank and is kept.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

bool isStringVariant(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::QString || type == QMetaType::QByteArray;
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// The starting values come from a default TNumberTextOptions, so the defaults are written in one
// place, the struct.
std::atomic<bool> useLocaleNumberFormat{TNumberTextOptions{}.UseLocaleNumberFormat};
std::atomic<bool> showThousandsSeparator{TNumberTextOptions{}.ShowThousandsSeparator};

} // namespace

// ---- Natural order -----------------------------------------------------------

int NaturalCompareStr(const QString &s1, const QString &s2)
{
    // A tie here means equal apart from case or leading zeros. The ordinal step then separates
    // such texts, which keeps them distinct entries in a sorted list.
    if (const int result = logicalCompare(s1, s2))
        return result;
    return ordinalCompare(s1, s2);
}

int CompareVariantValues(const QVariant &left, const QVariant &right)
{
    if (isStringVariant(left) && isStringVariant(right)) {
        const int result = NaturalCompareStr(left.toString(), right.toString());
        return result < 0 ? -1 : (result > 0 ? 1 : 0);
    }
    // Equivalent and unordered pairs both fall through to 0, so a 0 does not prove that the two
    // values are equal.
    const QPartialOrdering order = QVariant::compare(left, right);
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Less)
        return -1;
    return 0;
}

// Sorts only on the change from unsorted to sorted. Switching off leaves the items in their
// present order, and duplicates added while unsorted stay in the list.
void TStringList2::setSorted(bool sorted)
{
    if (sorted && !m_sorted)
        sort();
    m_sorted = sorted;
}

int TStringList2::add(const QString &item)
{
    if (!m_sorted) {
        m_items.append(item);
        return int(m_items.size()) - 1;
    }
    // find() sets index even when it fails, and that is the insertion point. With "a2" and "a10"
    // in the list, adding "a3" gives index 1 and goes between them; adding "a10" again returns its
    // present index.
    int index = 0;
    if (!find(item, index))
        m_items.insert(index, item);
    return index;
}

bool TStringList2::find(const QString &item, int &index) const
{
    // Halving needs the items in the same order that sort() and add() produce, so the comparison
    // here must match theirs.
    const auto position = std::lower_bound(m_items.cbegin(), m_items.cend(), item,
        [](const QString &a, const QString &b) { return NaturalCompareStr(a, b) < 0; });
    index = int(position - m_items.cbegin());
    return position != m_items.cend() && NaturalCompareStr(*position, item) == 0;
}

int TStringList2::indexOf(const QString &item) const
{
    if (!m_sorted)
        return int(m_items.indexOf(item)); // only identical texts compare equal
    int index = 0;
    return find(item, index) ? index : -1;
}

// Leaves m_sorted as it is: after sort() alone, add() still appends at the end.
void TStringList2::sort()
{
    std::stable_sort(m_items.begin(), m_items.end(),
        [](const QString &a, const QString &b) { return NaturalCompareStr(a, b) < 0; });
}

// ---- Small texts -------------------------------------------------------------

QString UnescapeSQLString(const QString &text)
{
    QString result;
    result.reserve(text.size());
    // A null character means that no escape is open. Each branch below clears it before handling
    // the second character, so an escaped backslash does not start another escape.
    QChar pending; // the backslash or quote waiting for its second character
    for (const QChar c : text) {
        if (pending == u'\\') {
            pending = QChar();
            switch (c.unicode()) {
            case u'Z': result.append(QChar(26)); break;
            case u'n': result.append(u'\n'); break;
            case u'r': result.append(u'\r'); break;
            case u'0': break;
            default: result.append(c); break;
            }
        } else if (pending == u'\'') {
            pending = QChar();
            // Inside a literal a single quote is valid only when doubled: "it''s" gives "it's",
            // while "it's" gives an empty text.
            if (c != u'\'')
                return QString();
            result.append(c);
        } else if (c == u'\\' || c == u'\'') {
            pending = c;
        } else {
            result.append(c);
        }
    }
    return result;
}

QString EscapeMenuCaption(const QString &text)
{
    QString result = text;
    // The order matters: "a-b & c" becomes "a&-b && c". With the steps swapped, the "&" put before
    // the hyphen would be doubled as well.
    result.replace(u'&', QStringLiteral("&&"));
    result.replace(u'-', QStringLiteral("&-"));
    return result;
}

QString NewGUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool TryStrToUInt64(const QString &text, quint64 &value)
{
    // Upper case lets "$ff" pass the A ... F test below.
    const QString digits = trimBlanks(text.toUpper());
    if (digits.isEmpty() || digits.startsWith(u'-'))
        return false;

    quint64 base = 10;
    qsizetype start = 0;
    if (digits.startsWith(u'$')) {
        // The "$" and sixteen digits, which fill 64 bits exactly. Leading zeros count towards this
        // limit.
        if (digits.size() > 17)
            return false;
        base = 16;
        start = 1;
    }

    quint64 result = 0;
    for (qsizetype i = start; i < digits.size(); ++i) {
        const char16_t c = digits.at(i).unicode();
        quint64 digit = 0;
        if (isDigit(c))
            digit = c - u'0';
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        // Any wrap-around fails, not only one that ends below the old value.
        if (result > (std::numeric_limits<quint64>::max() - digit) / base)
            return false;
        // Cannot wrap after the test above. At 1844674407370955161 a further digit 5 passes and
        // gives 2^64 - 1, while a 6 lowers the limit by one and fails.
        result = result * base + digit;
    }
    // Written only on success; a failed call leaves the caller's value alone.
    value = result;
    return true;
}

quint64 StrToUInt64Def(const QString &text, quint64 defaultValue)
{
    quint64 value = 0;
    return TryStrToUInt64(text, value) ? value : defaultValue;
}

// Takes one item per pass from the front of rest. For a,"b c",'d' the first pass ends at the comma
// and gives a; the second looks for a quote with a comma and gives b c; 'd' has no terminator, so
// it leaves the loop and loses its quotes below.
QStringList SplitQuotedValues(const QString &text, QChar separator)
{
    QStringList items;
    QString rest = trimBlanks(text);
    while (!rest.isEmpty()) {
        // For a quoted item the terminator is the quote plus the separator, so a separator inside
        // the quotes does not end the item.
        QString terminator(separator);
        const bool quoted = isQuote(rest.front());
        if (quoted)
            terminator.prepend(rest.front());

        // The search starts behind an opening quote; an unquoted text may
        // start with its separator, giving an empty item.
        const qsizetype position = rest.indexOf(terminator, terminator.size() - 1);
        if (position < 0)
            break;
        if (quoted)
            items.append(rest.mid(1, position - 1));
        else
            items.append(trimBlanks(rest.left(position)));

        const qsizetype next = position + terminator.size();
        // The text ended with a terminator, so "a," gives one item and no empty one after it.
        if (next >= rest.size()) {
            rest.clear();
            break;
        }
        rest = trimBlanks(rest.mid(next));
    }

    if (!rest.isEmpty()) {
        // The size test keeps a lone quote from serving as both its own opening and closing mark.
        if (rest.size() >= 2 && isQuote(rest.front()) && rest.back() == rest.front())
            rest = rest.mid(1, rest.size() - 2);
        items.append(rest);
    }
    return items;
}

QString ReplaceCharsByTable(const QString &text, const QList<TCharReplacement> &table, int highIndex)
{
    if (highIndex < 0)
        return text;
    // A highIndex beyond the table is cut to its last entry; an empty table gives -1, and every
    // character is copied.
    const qsizetype last = std::min<qsizetype>(highIndex, table.size() - 1);
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        qsizetype match = -1;
        for (qsizetype i = 0; i <= last; ++i) {
            const QString &key = table.at(i).first;
            // Keys that are empty or longer than one character never match. Each source character
            // is looked up once, so a replacement is not replaced again and two characters can be
            // swapped.
            if (key.size() == 1 && key.front() == c) {
                match = i;
                break;
            }
        }
        if (match >= 0)
            result.append(table.at(match).second);
        else
            result.append(c);
    }
    return result;
}

// ---- Number texts ------------------------------------------------------------

TNumberTextOptions NumberTextOptions()
{
    TNumberTextOptions options;
    options.UseLocaleNumberFormat = useLocaleNumberFormat.load(std::memory_order_relaxed);
    options.ShowThousandsSeparator = showThousandsSeparator.load(std::memory_order_relaxed);
    return options;
}

void SetNumberTextOptions(const TNumberTextOptions &options)
{
    // The flags are stored one after the other, each atomic by itself; relaxed order suffices
    // because no other data is published through them.
    useLocaleNumberFormat.store(options.UseLocaleNumberFormat, std::memory_order_relaxed);
    showThousandsSeparator.store(options.ShowThousandsSeparator, std::memory_order_relaxed);
}

QString LocalizeNumberText(const QString &text)
{
    // One copy is used throughout, so a change of options during the call cannot mix two styles in
    // one text.
    const TNumberTextOptions options = NumberTextOptions();
    const QLocale locale;
    const QString localeDecimal = locale.decimalPoint();
    const QString localeThousands = locale.groupSeparator();

    const qsizetype point = text.lastIndexOf(u'.');
    const QString decimal = options.UseLocaleNumberFormat ? localeDecimal : QStringLiteral(".");
    if (!options.ShowThousandsSeparator) {
        if (point < 0 || decimal == u".")
            return text;
        QString result = text;
        return result.replace(point, 1, decimal);
    }

    const QString thousands = options.UseLocaleNumberFormat ? localeThousands : QStringLiteral(",");
    QString integer = point < 0 ? text : text.left(point);
    const qsizetype first = integer.startsWith(u'-') ? 1 : 0;
    // Works from the right, so an insertion does not shift the places still to come. "-1234567"
    // gets separators at 5 and 2 and becomes "-1,234,567"; "-123" starts at 1, which is not beyond
    // the sign, and stays as it is.
    for (qsizetype at = integer.size() - 3; at > first; at -= 3)
        integer.insert(at, thousands);
    if (point >= 0)
        integer += decimal + text.mid(point + 1);
    return integer;
}

QString DelocalizeNumberText(const QString &text)
{
    QString result = text;
    if (NumberTextOptions().UseLocaleNumberFormat) {
        const QLocale locale;
        const QString decimal = locale.decimalPoint();
        const QString thousands = locale.groupSeparator();
        const bool pointDecimal = decimal == u".";
        const bool commaThousands = thousands == u",";
        // Both separators are mapped in one pass. Where the locale writes "1.234,5", this gives
        // "1,234.5" and the removal below "1234.5"; two passes would merge the separators.
        if (!pointDecimal && !commaThousands)
            result = ReplaceCharsByTable(result, {{decimal, QStringLiteral(".")}, {thousands, QStringLiteral(",")}}, 1);
        else if (!commaThousands)
            result = ReplaceCharsByTable(result, {{thousands, QStringLiteral(",")}}, 0);
        else if (!pointDecimal)
            result = ReplaceCharsByTable(result, {{decimal, QStringLiteral(".")}}, 0);
    }
    // Also runs without the locale format, where "," is the grouping character that
    // LocalizeNumberText inserts.
    result.remove(u',');
    return result;
}
