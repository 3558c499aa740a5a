// chat-standin: the loopback chat endpoint as a program of its own, for
// walking through the program by hand. It offers the model "walk-model"
// under the key "walk-key"; with a settings folder given it also writes an
// AI assistant configuration "Loopback" (OpenAI-compatible, this address)
// into that folder's settings, enabled, shown and chosen as the default, so
// that the program started with the same folder asks this endpoint. While
// the reply file (second argument) holds text, every answer is that text;
// otherwise the endpoint echoes the request, or fills table rows when asked
// to. It prints its address and serves until it is ended. With
// CHAT_STANDIN_SLOW=1 it streams its answers slowly, so that a long run can
// be watched.
//
//   chat-standin [settings-folder [reply-file]]
#include "CMOptions.h"
#include "ChatStandIn.h"
#include "KorInterface.h"
#include "SettingsStore.h"
#include "StandInSettings.h"
#include "ZelmoraCipher.h"
#include "ZelmoraOptions.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

const QString WalkConfig = QStringLiteral("7d3c1f7e-0c1e-4c47-9b8e-6a1f2d0e5a11");

bool writeConfiguration(const QString &base, const QByteArray &key)
{
    TCMAIAssistantConfig config;
    config.FUUID_Cache = WalkConfig;
    config.FName_Cache = QStringLiteral("Loopback");
    config.FProvider_Cache = libkorInterface::AIAssistantProviderOpenAI_Compatible;
    config.FAPIHost_Cache = base;
    config.FAPIKey_Cache = QString::fromLatin1(key);
    config.FModel_Cache = QStringLiteral("walk-model");
    if (!WriteAIAssistantConfig(config))
        return false;
    zplatform::SettingsKey options;
    return options.open(zplatform::SettingsRoot::CurrentUser,
                        QLatin1String(OptionsKeyPath) + QLatin1Char('\\') + QLatin1String(AIAssistantKeyName), true) &&
           options.writeDWord(QStringLiteral("AIAssistantEnable"), 1) &&
           options.writeDWord(QStringLiteral("AIAssistantShow"), 1) &&
           options.writeString(QStringLiteral("AIAssistantDefaultConfig"), WalkConfig);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray key = QByteArrayLiteral("walk-key");
    ChatStandIn standIn(key, {QStringLiteral("walk-model")});
    standIn.setSlow(qEnvironmentVariableIntValue("CHAT_STANDIN_SLOW") == 1);
    const QStringList arguments = app.arguments();
    if (arguments.size() > 1 && !UseStandInSettingsFolder(arguments.at(1)))
        return 2;
    if (arguments.size() > 2)
        standIn.setReplyFile(arguments.at(2));
    if (arguments.size() > 1 && !writeConfiguration(standIn.base(), key)) {
        std::fprintf(stderr, "The AI assistant configuration could not be written.\n");
        return 1;
    }
    std::printf("%s\n", qPrintable(standIn.base()));
    std::fflush(stdout);
    return app.exec();
}
