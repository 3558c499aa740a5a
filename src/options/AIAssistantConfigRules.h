// The rules of the AI assistant configuration page that need no window: the
// name a new or duplicated configuration gets, the check a configuration
// must pass before OK saves it, and the temperature scale of the track bar.
//
// Pure functions, any thread.
#pragma once

#include "KorInterface.h"

#include <QString>
#include <QStringList>

// The name of a new configuration: the short name, else the short name, a
// blank and 2, 3 ... until no existing name matches (letter case ignored).
QString NewAIAssistantConfigName(const QString &shortName, const QStringList &existing);
// The name of a duplicate: base, a blank and 1, 2 ... until no existing name
// matches (letter case ignored); the base itself is never taken.
QString DuplicateAIAssistantConfigName(const QString &base, const QStringList &existing);

enum class TAIConfigField { None, APIHost, APIKey, Model };

struct TAIConfigCheck {
    bool valid = true;
    QString message;
    TAIConfigField focus = TAIConfigField::None;
};

// An empty host fails; an http:// host fails unless it points at the local
// machine (keys must not travel in the clear); a cloud provider at its
// default host needs a key and a model.
TAIConfigCheck CheckAIAssistantConfig(libkorInterface::TCMAIAssistantProvider provider, const QString &apiHost,
                                      const QString &apiKey, const QString &model);
// True for an http:// host whose name is a loopback address or "localhost".
bool IsPlainHttpLoopbackHost(const QString &apiHost);

// The track bar has 20 steps of 0.1 from 0.0 to 2.0.
inline constexpr int AITemperatureSteps = 20;
int AITemperatureToPosition(double temperature);
double AITemperatureFromPosition(int position);
// "0.5 - Reliable": the value with one decimal in the user's notation and
// the word of its range.
QString AITemperatureDescription(int position);
