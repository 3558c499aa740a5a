// chat-standin: the loopback chat endpoint as a program of its own, for
// walking through the program by hand. With a settings folder given it
// writes an AI configuration "Loopback" that points at itself, switched on
// and made the default, so that the program started with the same folder
// can ask AI. While the reply file (second argument) holds text, every
// answer is that text; otherwise the endpoint echoes the request. It prints
// its address and serves until it is ended.
//
//   chat-standin [settings-folder [reply-file]]
#include "CMOptions.h"
#include "ChatStandIn.h"
#include "KorInterface.h"
#include "SettingsStore.h"
#include "ZelmoraCipher.h"
#include "ZelmoraOptions.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

const QByteArray Key = "sk-loopback-walk";

bool writeConfiguration(const QString &settings, const QString &base)
{
    QDir().mkpath(settings);
    qputenv("ZELMORA_SETTINGS_DIR", settings.toLocal8Bit());
    SetUserCipherKeyFile(settings + QLatin1Char('/') + QLatin1String(UserKeyFileName));
    TCMAIAssistantConfig config;
    config.FUUID_Cache = QStringLiteral("{6d1f3c2a-loopback-walk}");
    config.FName_Cache = QStringLiteral("Loopback");
    config.FProvider_Cache = libkorInterface::AIAssistantProviderOpenAI_Compatible;
    config.FAPIHost_Cache = base;
    config.FAPIKey_Cache = QString::fromLatin1(Key);
    config.FModel_Cache = QStringLiteral("gpt-4o");
    if (!WriteAIAssistantConfig(config))
        return false;
    zplatform::SettingsKey key;
    if (!key.open(zplatform::SettingsRoot::CurrentUser,
                  QLatin1String(OptionsKeyPath) + QStringLiteral("\\AIAssistant"), true))
        return false;
    return key.writeDWord(QStringLiteral("AIAssistantEnable"), 1) &&
           key.writeDWord(QStringLiteral("AIAssistantShow"), 1) &&
           key.writeString(QStringLiteral("AIAssistantDefaultConfig"), config.FUUID_Cache);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ChatStandIn server(Key, {QStringLiteral("gpt-4o")});
    server.setStreaming(false);
    const QStringList arguments = app.arguments();
    if (arguments.size() > 2)
        server.setReplyFile(arguments.at(2));
    if (arguments.size() > 1 && !writeConfiguration(arguments.at(1), server.base())) {
        std::fprintf(stderr, "The AI configuration could not be written.\n");
        return 1;
    }
    std::printf("%s\n", server.base().toUtf8().constData());
    std::fflush(stdout);
    return app.exec();
}
