/*
 * Maps language numbers to two-letter codes and native names, and says which languages the user
 * may choose. One constant table serves the lookups, a row's position giving its number. The
 * offered languages are a separate, shorter list, so a code can be recognised although its
 * language is not offered.
 */
#include "Languages.h"

#include <QStringView>

#include <array>

namespace {

struct LanguageRow {
    const char16_t *code;
    const char16_t *nativeName;
};

// One row per language number, 1 first. The one table serves both
// directions of the code mapping, so a code always maps back to its number.
constexpr std::array<LanguageRow, 13> LanguageTable = {{
    {u"EN", u"English"},
    {u"CT", u"\u7E41\u9AD4\u4E2D\u6587"},                 // traditional Chinese
    {u"CS", u"\u7B80\u4F53\u4E2D\u6587"},                 // simplified Chinese
    {u"JP", u"\u65E5\u672C\u8A9E"},                       // Japanese
    {u"KR", u"\uD55C\uAD6D\uC5B4"},                       // Korean
    {u"DE", u"Deutsch"},
    {u"FR", u"Fran\u00E7ais"},
    {u"ES", u"Espa\u00F1ol"},
    {u"PT", u"Portugu\u00EAs"},
    {u"PL", u"Polski"},
    {u"RU", u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439"}, // Russian
    {u"ID", u"Indonesia"},
    {u"TH", u"Thai"},
}};

// The one place where a number becomes a row: 6 (German) gives index 5, while 0 or 14 gives null,
// which both callers turn into an empty string.
const LanguageRow *rowOf(TLanguageID language)
{
    if (language < 1 || language > LanguageTable.size())
        return nullptr;
    return &LanguageTable[language - 1];
}

} // namespace

TLanguageID LanguageCodeToID(const QString &code)
{
    // The index is one below the number, so "JP" at index 3 gives 4.
    for (std::size_t i = 0; i < LanguageTable.size(); ++i)
        if (code == QStringView(LanguageTable[i].code))
            return TLanguageID(i + 1);
    return DefaultLanguageID();
}

QString LanguageIDToCode(TLanguageID language)
{
    const LanguageRow *row = rowOf(language);
    return row ? QStringView(row->code).toString() : QString();
}

QString LanguageIDToNativeName(TLanguageID language)
{
    const LanguageRow *row = rowOf(language);
    return row ? QStringView(row->nativeName).toString() : QString();
}

TLanguageID DefaultLanguageID() { return langEnglish; }

void FillSupportedLanguages(QList<TLanguageID> &languages)
{
    languages.clear();
    languages.append(langEnglish);
}

bool IsSupportedLanguage(TLanguageID language)
{
    // Asks the offered list itself, so the two cannot disagree.
    QList<TLanguageID> supported;
    FillSupportedLanguages(supported);
    return supported.contains(language);
}
