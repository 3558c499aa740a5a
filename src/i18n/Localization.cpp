#include "Localization.h"

#include <QHash>
#include <QStringList>

#include <atomic>

namespace {

// Ordered by language number, 1 first.
const char *const languageCodes[LanguageCount] = {
    "EN", "CT", "CS", "JP", "KR", "DE", "FR", "ES", "PT", "PL", "RU", "ID", "TH",
};

QHash<QString, QString> translations;
std::atomic<bool> translationsBuilt{false};

} // namespace

namespace Localization {
QString JustNow = QStringLiteral("Just now");
QString OneMinuteAgo = QStringLiteral("1 minute ago");
QString MinutesAgo = QStringLiteral("{minutes} minutes ago");
QString TodayTime = QStringLiteral("Today {time}");
QString Yes = QStringLiteral("Yes");
QString No = QStringLiteral("No");
QString Enabled = QStringLiteral("Enabled");
QString Disabled = QStringLiteral("Disabled");
QString CopyToClipboard = QStringLiteral("Copy to Clipboard");
QString Copied = QStringLiteral("Copied");
QString WorkspaceConnections = QStringLiteral("Workspace Connections");
QString MyConnections = QStringLiteral("My Connections");
} // namespace Localization

TLanguageID DefaultLanguageID() { return 1; }

void LanguageIDToCode(TLanguageID language, QString &code)
{
    if (language >= 1 && language <= LanguageCount)
        code = QString::fromLatin1(languageCodes[language - 1]);
}

QString LanguageIDToCode(TLanguageID language)
{
    QString code;
    LanguageIDToCode(language, code);
    return code;
}

TLanguageID LanguageCodeToID(const QString &code)
{
    for (TLanguageID id = 1; id <= LanguageCount; ++id)
        if (code == QLatin1String(languageCodes[id - 1]))
            return id;
    return DefaultLanguageID();
}

bool IsSupportedLanguage(TLanguageID language) { return language == 1; }

void BuildTranslationTable()
{
    // English is the only language of this build: the texts are their own
    // translation, so the dictionary stays empty.
    translations.clear();
    translationsBuilt.store(true, std::memory_order_release);
}

QString TranslateText(const QString &text)
{
    if (!translationsBuilt.load(std::memory_order_acquire))
        return text;
    return translations.value(text, text);
}
