/*
 * Works out configuration names, checks a configuration's host, key and model, and converts
 * between temperature and track bar position. The check stops at the first failure and returns its
 * message with the field to focus; a result left at its defaults means valid. The default hosts it
 * compares with come from the provider table.
 */
#include "AIAssistantConfigRules.h"

#include "AIProviders.h"
#include "Localization.h"

#include <QHostAddress>
#include <QLocale>
#include <QUrl>

#include <cmath>

using namespace libkorInterface;

namespace {

bool containsName(const QStringList &names, const QString &name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

} // namespace

QString NewAIAssistantConfigName(const QString &shortName, const QStringList &existing)
{
    // The first number tried is 2, as the bare name counts as the first: with "claude" and "Claude
    // 2" taken, "Claude" gives "Claude 3".
    QString candidate = shortName;
    for (int counter = 2; containsName(existing, candidate); ++counter)
        candidate = shortName + QLatin1Char(' ') + QString::number(counter);
    return candidate;
}

QString DuplicateAIAssistantConfigName(const QString &base, const QStringList &existing)
{
    QString candidate;
    int counter = 1;
    do
        candidate = base + QLatin1Char(' ') + QString::number(counter++);
    while (containsName(existing, candidate));
    return candidate;
}

bool IsPlainHttpLoopbackHost(const QString &apiHost)
{
    const QString trimmed = apiHost.trimmed();
    if (!trimmed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        return false;
    const QString host = QUrl(trimmed).host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // The text is only parsed as an address, with no name lookup: any host name other than
    // localhost gives a null address and is refused, even if it would resolve to this machine.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

TAIConfigCheck CheckAIAssistantConfig(TCMAIAssistantProvider provider, const QString &apiHost, const QString &apiKey,
                                      const QString &model)
{
    TAIConfigCheck check;
    if (apiHost.isEmpty()) {
        check = {false, Localization::rsAPIHostEmpty, TAIConfigField::APIHost};
        return check;
    }
    if (apiHost.trimmed().startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !IsPlainHttpLoopbackHost(apiHost)) {
        check = {false, Localization::rsAPIHostHttpOnlyLocal,
                 TAIConfigField::APIHost};
        return check;
    }
    const bool keyless = provider == AIAssistantProviderUnknown || provider == AIAssistantProviderOllama ||
                         provider == AIAssistantProviderLMStudio;
    // The match is exact, so any other host text passes without a key or model. "OpenAI
    // Compatible" always passes here: its default host is empty, and an empty host has already
    // failed above.
    if (keyless || apiHost != AIProviderDefaultAPIHost(provider))
        return check;
    if (apiKey.isEmpty() || model.isEmpty()) {
        check.valid = false;
        check.message = provider == AIAssistantProviderByteDance ? Localization::rsAPIKeyAndModelIDEmpty
                                                                 : Localization::rsAPIKeyAndModelEmpty;
        // With both missing, the key gets the focus first.
        check.focus = apiKey.isEmpty() ? TAIConfigField::APIKey : TAIConfigField::Model;
    }
    return check;
}

int AITemperatureToPosition(double temperature)
{
    // The small allowance keeps 0.7 at step 7 where the division lands a hair
    // below it; 0.55 still shows at step 5.
    const int position = int(std::trunc(temperature / 2.0 * AITemperatureSteps + 1e-9));
    // Values off the scale stop at its ends: 3.0 works out as step 30 and becomes 20, -0.5 becomes
    // 0.
    return qBound(0, position, AITemperatureSteps);
}

double AITemperatureFromPosition(int position) { return double(position) / AITemperatureSteps * 2.0; }

QString AITemperatureDescription(int position)
{
    const double ratio = double(position) / AITemperatureSteps;
    // Each limit belongs to the range above it. In steps the ranges are 0-3, 4-8, 9-13, 14-18 and
    // 19-20, so step 4 (0.4) is already the second word.
    const QString &word = ratio < 0.2    ? Localization::rsTemperatureDeterministic
                          : ratio < 0.45 ? Localization::rsTemperatureReliable
                          : ratio < 0.7  ? Localization::rsTemperatureBalanced
                          : ratio < 0.95 ? Localization::rsTemperatureCreative
                                         : Localization::rsTemperatureUnpredictable;
    return QLocale().toString(AITemperatureFromPosition(position), 'f', 1) + QStringLiteral(" - ") + word;
}
