// What the scans of the sources share: where a literal stands, and the
// source with its comments blanked out.
#pragma once

#include <QRegularExpression>
#include <QString>

struct SpelledText {
    QString file; // relative to the folder scanned
    int line;
    QString text; // as written between the quotes
    QString context; // the source line
};

// Blanks out comments, keeping line breaks and every string and character
// literal in place, so that a quote in a comment or a '"' starts no string.
inline QString withoutComments(const QString &source)
{
    QString out = source;
    const qsizetype n = source.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = source.at(i);
        if (c == u'"' || c == u'\'') {
            // Raw strings are left to the string scan, which skips them.
            for (++i; i < n && source.at(i) != c && source.at(i) != u'\n'; ++i)
                if (source.at(i) == u'\\')
                    ++i;
            ++i;
        } else if (c == u'/' && i + 1 < n && source.at(i + 1) == u'/') {
            for (; i < n && source.at(i) != u'\n'; ++i)
                out[i] = u' ';
        } else if (c == u'/' && i + 1 < n && source.at(i + 1) == u'*') {
            const qsizetype end = source.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            for (; i < stop; ++i)
                if (source.at(i) != u'\n')
                    out[i] = u' ';
        } else
            ++i;
    }
    return out;
}


// Whether a literal reads as English: a capitalised word, two words or more
// of which one is written in lower case, two capitalised words in a row, or
// a word after a leading abbreviation ("SQL Preview").
inline bool readsAsEnglish(const QString &text)
{
    static const QRegularExpression english(QStringLiteral(
        R"(^[\s.]*[A-Z][a-z'\x{2019}]+(?:[ \-/][A-Za-z'\x{2019}&()]+)*[ .:!?%]*$|[A-Za-z]{2,} [a-z]{2,}|)"
        R"([A-Z][a-z]+ [A-Z][a-z]+|^[\s.(]*[A-Z][A-Z0-9]+ (?:.* )?[A-Z]?[a-z]{2,})"));
    return english.match(text).hasMatch();
}
