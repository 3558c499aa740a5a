#pragma once

// Shared text routines: the natural order used by every list, tree, combo box
// and sorted string list, and small parsers and builders of texts (SQL string
// literals, menu captions, GUIDs, unsigned numbers, separated value lists and
// numbers shown in the user's locale).
//
// All routines are free functions without state and may run on any thread;
// the two number-text routines read the number options set below and the
// current locale (QLocale()).

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <utility>

class QVariant;

// ---- Natural order -----------------------------------------------------------

// Negative, 0 or positive. Runs of the digits 0-9 compare by their numeric
// value (of any length), everything else character by character without
// regard to case. Texts equal that way fall back to the ordinal comparison of
// their UTF-16 units, so the order is total: "a2" < "a10", "ABC" < "abc",
// "x007" < "x7". Only identical texts compare equal.
int NaturalCompareStr(const QString &s1, const QString &s2);

// -1, 0 or 1. Two strings (QString or QByteArray, the latter read as UTF-8)
// compare with NaturalCompareStr; any other pair by QVariant::compare, an
// unordered pair giving 0.
int CompareVariantValues(const QVariant &left, const QVariant &right);

// A string list that always orders its items with NaturalCompareStr. When
// sorted, add() inserts at the natural position and an item already present
// is not added twice; find() searches by halving.
class TStringList2
{
public:
    bool sorted() const { return m_sorted; }
    // Switching sorting on sorts the items.
    void setSorted(bool sorted);

    // The index of the item: at the end when unsorted, at its natural place
    // when sorted (the index of the equal item when it is already there).
    int add(const QString &item);

    // Sorted lists only: true when the item is present, with index its
    // position; otherwise false, with index the position where it belongs.
    bool find(const QString &item, int &index) const;
    // The position of the item, or -1.
    int indexOf(const QString &item) const;

    void sort();
    int count() const { return int(m_items.size()); }
    const QString &at(int index) const { return m_items.at(index); }
    void removeAt(int index) { m_items.removeAt(index); }
    void clear() { m_items.clear(); }
    const QStringList &items() const { return m_items; }

private:
    QStringList m_items;
    bool m_sorted = false;
};

// ---- Small texts -------------------------------------------------------------

// The value of the inside of a quoted SQL literal. A backslash or a single
// quote that is not itself escaped starts an escape. After a backslash: "Z"
// gives character 26, "n" a line feed, "r" a carriage return, "0" nothing, any
// other character itself. After a single quote: a second single quote gives
// one; anything else makes the whole result empty. A trailing lone backslash
// or quote is dropped.
QString UnescapeSQLString(const QString &text);

// Doubles every "&", then puts "&" before every "-", so a caption of "-" does
// not become a separator.
QString EscapeMenuCaption(const QString &text);

// A new random GUID as 36 characters: 8-4-4-4-12 upper-case hexadecimal
// digits with hyphens, no braces.
QString NewGUIDString();

// Decimal, or hexadecimal after "$" (at most 16 digits), surrounded by any
// blanks and control characters. Fails for an empty text, a leading "-", any
// other character and a value beyond 2^64 - 1. A lone "$" is 0.
bool TryStrToUInt64(const QString &text, quint64 &value);
quint64 StrToUInt64Def(const QString &text, quint64 defaultValue);

// Splits filter values such as a,"b c",'d'. Unquoted items are trimmed; an
// item in double or single quotes runs up to the quote followed by the
// separator and keeps its blanks. A trailing empty value is dropped; a last
// item wholly inside matching quotes loses them. An empty text gives an empty
// list.
QStringList SplitQuotedValues(const QString &text, QChar separator);

// Each character that equals a key among table[0 .. highIndex] is replaced by
// the value of the first such key; other characters are copied. highIndex -1
// returns the text unchanged.
using TCharReplacement = std::pair<QString, QString>;
QString ReplaceCharsByTable(const QString &text, const QList<TCharReplacement> &table, int highIndex);

// ---- Number texts ------------------------------------------------------------

// The two options the number texts follow; the options record sets them when
// it reads or changes them. The defaults are those of the options.
struct TNumberTextOptions
{
    bool UseLocaleNumberFormat = true;   // the locale's separators replace "." and ","
    bool ShowThousandsSeparator = false; // integer digits grouped by three
};
TNumberTextOptions NumberTextOptions();
void SetNumberTextOptions(const TNumberTextOptions &options);

// Invariant text ("." decimal point, no grouping) to display text: the locale's
// decimal separator when UseLocaleNumberFormat, and when ShowThousandsSeparator
// the integer digits grouped by three (never after a leading "-") with the
// locale's thousands separator, or "," without UseLocaleNumberFormat.
QString LocalizeNumberText(const QString &text);

// Display text back to invariant text: the locale's separators mapped to "."
// and "," when UseLocaleNumberFormat, then every "," removed.
QString DelocalizeNumberText(const QString &text);
