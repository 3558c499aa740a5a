/*
 * Holds the language table to fixed numbers, codes and native names, and checks the lookups
 * between them in both directions. One table of expected rows drives the round trip from number to
 * code and back; the other tests probe what lies outside it. An unknown code falls back to
 * English, while an unknown number gives empty texts. Being known is kept apart from being
 * offered: only English is supported.
 */
#include "Languages.h"

#include <gtest/gtest.h>

namespace {

struct LanguageCase {
    TLanguageID id;
    const char16_t *code;
    const char16_t *nativeName;
};

// Rows stand in the order of their numbers, because the round-trip test counts up from 1 row by
// row; a row out of place fails there.
const LanguageCase Languages[] = {
    {langEnglish, u"EN", u"English"},
    {langChineseTraditional, u"CT", u"\u7E41\u9AD4\u4E2D\u6587"},
    {langChineseSimplified, u"CS", u"\u7B80\u4F53\u4E2D\u6587"},
    {langJapanese, u"JP", u"\u65E5\u672C\u8A9E"},
    {langKorean, u"KR", u"\uD55C\uAD6D\uC5B4"},
    {langGerman, u"DE", u"Deutsch"},
    {langFrench, u"FR", u"Fran\u00E7ais"},
    {langSpanish, u"ES", u"Espa\u00F1ol"},
    {langPortuguese, u"PT", u"Portugu\u00EAs"},
    {langPolish, u"PL", u"Polski"},
    {langRussian, u"RU", u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439"},
    {langIndonesian, u"ID", u"Indonesia"},
    {langThai, u"TH", u"Thai"},
};

QString utf16Text(const char16_t *s) { return QString::fromUtf16(s); }

TEST(Languages, EveryLanguageHasItsCodeAndNameAndItsCodeMapsBack)
{
    int expectedId = 1;
    for (const LanguageCase &c : Languages) {
        SCOPED_TRACE(utf16Text(c.code).toStdString());
        EXPECT_EQ(int(c.id), expectedId++); // the numbers are fixed: 1 to 13 in this order
        EXPECT_EQ(LanguageIDToCode(c.id), utf16Text(c.code));
        EXPECT_EQ(LanguageIDToNativeName(c.id), utf16Text(c.nativeName));
        EXPECT_EQ(LanguageCodeToID(utf16Text(c.code)), c.id);
    }
}

TEST(Languages, CodeOfNoLanguageGivesTheProductLanguage)
{
    EXPECT_EQ(DefaultLanguageID(), langEnglish);
    // Exact, case-sensitive, untrimmed comparison only.
    for (const char *code : {"es", "En", "en", " EN", "EN ", "ES\n", "", "XX", "ENG", "E"}) {
        // "es" and "ES\n" are the telling inputs: a match that ignored case or trimmed would give
        // langSpanish, not the fallback.
        SCOPED_TRACE(code);
        EXPECT_EQ(LanguageCodeToID(QString::fromLatin1(code)), langEnglish);
    }
}

TEST(Languages, NumbersOutsideTheTableGiveEmptyTexts)
{
    // 0 and 14 are the nearest numbers on either side of the table's 1 to 13.
    for (int id : {0, 14, 255}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(LanguageIDToCode(TLanguageID(id)).isEmpty());
        EXPECT_TRUE(LanguageIDToNativeName(TLanguageID(id)).isEmpty());
    }
}

TEST(Languages, FillSupportedLanguagesReplacesTheListWithEnglishOnly)
{
    // Starts without English, so entries left in place or a missing insertion both show.
    QList<TLanguageID> languages{langJapanese, langGerman};
    FillSupportedLanguages(languages);
    EXPECT_EQ(languages, QList<TLanguageID>{langEnglish});

    FillSupportedLanguages(languages); // no duplicates on a second fill
    EXPECT_EQ(languages, QList<TLanguageID>{langEnglish});
}

TEST(Languages, OnlyEnglishIsSupported)
{
    EXPECT_TRUE(IsSupportedLanguage(langEnglish));
    for (int id = 0; id <= 14; ++id) {
        if (id == langEnglish)
            continue;
        SCOPED_TRACE(id);
        EXPECT_FALSE(IsSupportedLanguage(TLanguageID(id)));
    }
    // A stored "JP" is a known language that is not offered, so the options
    // reader falls back to the product language.
    EXPECT_EQ(LanguageCodeToID(QStringLiteral("JP")), langJapanese);
    EXPECT_FALSE(IsSupportedLanguage(LanguageCodeToID(QStringLiteral("JP"))));
}

} // namespace
