// Writes the confirmed options to the settings store: the main key's values,
// the AI assistant key and one sub-key per AI configuration, the general
// profile folder and the Oracle client path.
//
// An option at its default has no value: the write rules "unless default"
// delete the value instead. Secrets (the proxy password, every API key) are
// written only as cipher text of the option cipher.
//
// Main thread. A key that cannot be opened or a value that cannot be written
// stops the writing; the values written up to then stay, and the answer is
// false with a message fit for the user.
#pragma once

#include "ZelmoraOptions.h"

#include <QList>
#include <QString>
#include <QStringList>

class TCMAIAssistantConfig;

struct TOptionsRegistryInput {
    // The options as OK took them from the pages.
    const TZelmoraOptions *options = nullptr;
    const TZelmoraOptions *defaults = nullptr;
    // Stored only: they take effect at the next start.
    TZelmoraTheme theme = themeWindows;
    TLanguageID language = langEnglish;
    // The configurations in list order, each with its UUID, and the default.
    QList<TCMAIAssistantConfig *> configs;
    const TCMAIAssistantConfig *defaultConfig = nullptr;
    // UUIDs of the configurations the program held before OK: their
    // sub-keys go when the configuration was deleted; others stay.
    QStringList formerUUIDs;
    // The text of the Oracle client library box.
    QString oracleClientPath;
};

bool WriteOptionsToRegistry(const TOptionsRegistryInput &input, QString &error);
