// The user-interface language and the translation of visible texts.
#pragma once

#include <QString>
#include <QtGlobal>

// The user-interface language number; 1 is English, the numbers run to 13.
using TLanguageID = quint8;

constexpr TLanguageID LanguageCount = 13;

// The build's default language, 1 (English).
TLanguageID DefaultLanguageID();
// The two-letter code of a language ("EN" for 1); a number outside 1 to 13
// leaves code as the caller passed it.
void LanguageIDToCode(TLanguageID language, QString &code);
QString LanguageIDToCode(TLanguageID language);
// The language of a two-letter code; the default language for an unknown one.
TLanguageID LanguageCodeToID(const QString &code);
// Whether this build offers the language: English only.
bool IsSupportedLanguage(TLanguageID language);

// Fills the dictionary from English texts to the current language. Called
// once, before any window exists; TranslateText is valid only afterwards.
void BuildTranslationTable();
// The current language's text for an English text, or the text itself.
// Any thread; the dictionary is only read once it is filled.
QString TranslateText(const QString &text);

// The visible texts the shared routines read at the moment of use, in the
// current language.
namespace Localization {
extern QString JustNow;          // "Just now"
extern QString OneMinuteAgo;     // "1 minute ago"
extern QString MinutesAgo;       // "{minutes} minutes ago"
extern QString TodayTime;        // "Today {time}"
extern QString Yes;
extern QString No;
extern QString Enabled;
extern QString Disabled;
extern QString CopyToClipboard;  // "Copy to Clipboard"
extern QString Copied;
extern QString WorkspaceConnections;
extern QString MyConnections;
} // namespace Localization
