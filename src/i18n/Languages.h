// The user-interface languages: their numbers, their two-letter codes and
// their names in their own language, the product language and the languages
// this build offers.
//
// The numbers travel into the core library's own language numbering and the
// codes into the settings store and the usage statistics, so neither may
// ever change. The routines are stateless and may be called from any thread.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// One byte; 0 is not a language.
enum TLanguageID : quint8 {
    langEnglish = 1,
    langChineseTraditional = 2,
    langChineseSimplified = 3,
    langJapanese = 4,
    langKorean = 5,
    langGerman = 6,
    langFrench = 7,
    langSpanish = 8,
    langPortuguese = 9,
    langPolish = 10,
    langRussian = 11,
    langIndonesian = 12,
    langThai = 13,
};

// The language whose code is exactly `code` (case-sensitive, nothing
// trimmed); the product language for any other text.
TLanguageID LanguageCodeToID(const QString &code);
// The two-letter code ("EN" for English); empty outside 1 to 13.
QString LanguageIDToCode(TLanguageID language);
// The language's name in its own language ("Deutsch"); empty outside 1 to 13.
QString LanguageIDToNativeName(TLanguageID language);
// The product language, English: every fallback gives it, and its code names
// the stored language setting.
TLanguageID DefaultLanguageID();
// Empties `languages`, then appends the languages offered to the user in the
// order they are offered (English only).
void FillSupportedLanguages(QList<TLanguageID> &languages);
// Whether `language` is one that FillSupportedLanguages gives.
bool IsSupportedLanguage(TLanguageID language);
