#include "DelimitedText.h"

namespace {

bool isBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

} // namespace

void ParseDelimitedLine(QStringList &list, const QString &line, const QString &quote, const QString &delimiter)
{
    if (line.isEmpty()) {
        list.append(QString());
        return;
    }
    const QChar separator = delimiter.isEmpty() ? QChar(u'\t') : delimiter.at(0);
    const bool quoted = !quote.isEmpty();
    const QChar quoteChar = quoted ? quote.at(0) : QChar();
    const qsizetype length = line.size();
    qsizetype i = 0;
    // Passes a delimiter at i and what follows it: blanks, and further
    // delimiters each standing for an empty item; the end of the line after
    // a delimiter stands for one as well.
    const auto passDelimiters = [&] {
        while (i < length && line.at(i) == separator) {
            ++i;
            while (i < length && isBlank(line.at(i)) && line.at(i) != separator)
                ++i;
            if (i >= length) {
                list.append(QString());
                return;
            }
            if (line.at(i) == separator)
                list.append(QString());
        }
    };
    if (line.at(0) == separator)
        list.append(QString());
    passDelimiters();
    while (i < length) {
        const qsizetype before = i;
        QString field;
        if (quoted && line.at(i) == quoteChar) {
            const qsizetype start = i + 1;
            qsizetype end = -1;
            for (qsizetype j = start; j + 1 < length; ++j)
                if (line.at(j) == quoteChar && line.at(j + 1) == separator) {
                    end = j;
                    break;
                }
            if (end < 0) {
                // No closing quote before a delimiter: up to the last
                // character, which is taken as the closing quote.
                end = qMax(start, length - 1);
                field = line.mid(start, end - start);
                i = length;
            } else {
                field = line.mid(start, end - start);
                i = end + 1;
            }
        } else {
            const qsizetype start = i;
            while (i < length && line.at(i) != separator && line.at(i).unicode() >= 32)
                ++i;
            field = line.mid(start, i - start);
        }
        list.append(field);
        while (i < length && isBlank(line.at(i)) && line.at(i) != separator)
            ++i;
        passDelimiters();
        // A zero character ends a field and is no blank: step over it.
        if (i == before)
            ++i;
    }
}

void SetDelimitedTextWithQuote(QStringList &list, const QString &text, QChar quote)
{
    constexpr QChar Delimiter = u',';
    list.clear();
    const qsizetype length = text.size();
    qsizetype i = 0;
    while (i < length && isBlank(text.at(i)))
        ++i;
    while (i < length) {
        QString item;
        if (!quote.isNull() && text.at(i) == quote) {
            for (++i; i < length; ++i) {
                if (text.at(i) == quote) {
                    if (i + 1 < length && text.at(i + 1) == quote) {
                        item += quote;
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i);
            }
        } else {
            const qsizetype start = i;
            while (i < length && text.at(i).unicode() > 32 && text.at(i) != Delimiter)
                ++i;
            item = text.mid(start, i - start);
        }
        list.append(item);
        while (i < length && isBlank(text.at(i)))
            ++i;
        if (i < length && text.at(i) == Delimiter) {
            if (i + 1 == length)
                list.append(QString());
            do
                ++i;
            while (i < length && isBlank(text.at(i)));
        }
    }
}

QStringList SplitByDelimiter(const QString &text, const QString &separator)
{
    if (separator.isEmpty())
        return text.isEmpty() ? QStringList() : QStringList{text};
    QStringList items;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(separator, from); at >= 0; at = text.indexOf(separator, from)) {
        items.append(text.mid(from, at - from));
        from = at + separator.size();
    }
    if (from < text.size())
        items.append(text.mid(from));
    return items;
}
