#include "OptionsRegistryWriter.h"

#include "CMOptions.h"
#include "OptionsTestFixture.h"

#include <cstring>
#include <memory>

using namespace zplatform;
using namespace libkorInterface;

namespace {

std::unique_ptr<TCMAIAssistantConfig> config(const char *uuid, TCMAIAssistantProvider provider, const char *key)
{
    auto c = std::make_unique<TCMAIAssistantConfig>();
    c->FUUID_Cache = QLatin1String(uuid);
    c->FName_Cache = QStringLiteral("Assistant");
    c->FProvider_Cache = provider;
    c->FAPIHost_Cache = QStringLiteral("localhost:8080");
    c->FAPIKey_Cache = QLatin1String(key);
    c->FModel_Cache = QStringLiteral("model-1");
    c->FTemperature_Cache = 0.7;
    return c;
}

} // namespace

class OptionsRegistryWriterTest : public OptionsStoreTest {
protected:
    bool write(const TZelmoraOptions &options, QList<TCMAIAssistantConfig *> configs = {},
               QStringList formerUUIDs = {})
    {
        TOptionsRegistryInput input;
        input.options = &options;
        input.defaults = &ZelmoraDefaultOptions;
        input.configs = configs;
        input.defaultConfig = configs.isEmpty() ? nullptr : configs.first();
        input.formerUUIDs = formerUUIDs;
        QString error;
        const bool ok = WriteOptionsToRegistry(input, error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return ok;
    }
};

TEST_F(OptionsRegistryWriterTest, AllDefaultsWriteOnlyTheThemeAndTheAlwaysValues)
{
    ASSERT_TRUE(write(ZelmoraDefaultOptions));
    QStringList names = valueNames(mainKey());
    names.sort();
    QStringList expected = {"ZelmoraTheme",
                            "RootPath",
                            "ExportWizardPath",
                            "ManualPaths",
                            "AutoCheckUpdate",
                            "ShareUsageData",
                            "EnableHistoryLogging",
                            "EnableHistoryLogMaxBatchCount",
                            "HistoryLogMaxBatchCount",
                            "EnableHistoryLogMaxSizeForEachBatch",
                            "HistoryLogMaxSizeForEachBatch",
                            "EnableLoggingMode",
                            "EnableDiagnosticLogMaxBatchCount",
                            "DiagnosticLogMaxBatchCount",
                            "EnableDiagnosticLogMaxSizeForEachBatch",
                            "DiagnosticLogMaxSizeForEachBatch"};
    expected.sort();
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(valueNames(QLatin1String(OracleClientKeyPath)).isEmpty());
}

TEST_F(OptionsRegistryWriterTest, AValueBackAtItsDefaultIsDeleted)
{
    TZelmoraOptions options = ZelmoraDefaultOptions;
    options.NoOfRows = 250;
    options.ZelmoraProxyHost = QStringLiteral("proxy.local");
    ASSERT_TRUE(write(options));
    SettingsKey key;
    ASSERT_TRUE(key.openReadOnly(SettingsRoot::CurrentUser, mainKey()));
    EXPECT_EQ(key.readDWord(QStringLiteral("NoOfRows")), 250u);
    EXPECT_EQ(key.readString(QStringLiteral("ZelmoraProxyHost")), QStringLiteral("proxy.local"));

    options.NoOfRows = 1000;
    ASSERT_TRUE(write(options));
    EXPECT_FALSE(key.valueExists(QStringLiteral("NoOfRows")));
    EXPECT_TRUE(key.valueExists(QStringLiteral("ZelmoraProxyHost")));
}

TEST_F(OptionsRegistryWriterTest, ConfigurationsAreWrittenWithTheirKeyEnciphered)
{
    auto anthropic = config("11111111-1111-1111-1111-111111111111", AIAssistantProviderAnthropic, "sk-secret");
    auto ollama = config("22222222-2222-2222-2222-222222222222", AIAssistantProviderOllama, "ignored");
    ASSERT_TRUE(write(ZelmoraDefaultOptions, {anthropic.get(), ollama.get()}));

    SettingsKey first;
    ASSERT_TRUE(first.openReadOnly(SettingsRoot::CurrentUser, aiKey() + QStringLiteral("\\") + anthropic->FUUID_Cache));
    EXPECT_EQ(first.readString(QStringLiteral("Provider")), QStringLiteral("Anthropic"));
    EXPECT_TRUE(first.valueExists(QStringLiteral("MaxTokens")));
    const QString storedKey = first.readString(QStringLiteral("APIKey")).value_or(QString());
    EXPECT_NE(storedKey, QStringLiteral("sk-secret"));
    EXPECT_FALSE(storedKey.contains(QStringLiteral("secret")));
    EXPECT_EQ(DecryptOptionString(storedKey), QStringLiteral("sk-secret"));
    const QByteArray temperature = first.readBinary(QStringLiteral("Temperature")).value_or(QByteArray());
    ASSERT_EQ(temperature.size(), 8);
    double value = 0;
    std::memcpy(&value, temperature.constData(), sizeof value);
    EXPECT_EQ(value, 0.7);

    SettingsKey second;
    ASSERT_TRUE(second.openReadOnly(SettingsRoot::CurrentUser, aiKey() + QStringLiteral("\\") + ollama->FUUID_Cache));
    EXPECT_FALSE(second.valueExists(QStringLiteral("APIKey")));
    EXPECT_FALSE(second.valueExists(QStringLiteral("MaxTokens")));

    SettingsKey ai;
    ASSERT_TRUE(ai.openReadOnly(SettingsRoot::CurrentUser, aiKey()));
    EXPECT_EQ(ai.readString(QStringLiteral("AIAssistantDefaultConfig")), anthropic->FUUID_Cache);
}

TEST_F(OptionsRegistryWriterTest, ADeletedConfigurationLosesItsKeyAndAForeignKeyStays)
{
    auto kept = config("11111111-1111-1111-1111-111111111111", AIAssistantProviderOpenAI_Compatible, "k");
    auto deleted = config("22222222-2222-2222-2222-222222222222", AIAssistantProviderOpenAI_Compatible, "k");
    ASSERT_TRUE(write(ZelmoraDefaultOptions, {kept.get(), deleted.get()}));
    ASSERT_TRUE(SettingsStore::createKey(SettingsRoot::CurrentUser, aiKey() + QStringLiteral("\\foreign")));

    ASSERT_TRUE(write(ZelmoraDefaultOptions, {kept.get()}, {kept->FUUID_Cache, deleted->FUUID_Cache}));
    EXPECT_TRUE(SettingsStore::keyExists(SettingsRoot::CurrentUser, aiKey() + QStringLiteral("\\") + kept->FUUID_Cache));
    EXPECT_FALSE(
        SettingsStore::keyExists(SettingsRoot::CurrentUser, aiKey() + QStringLiteral("\\") + deleted->FUUID_Cache));
    EXPECT_TRUE(SettingsStore::keyExists(SettingsRoot::CurrentUser, aiKey() + QStringLiteral("\\foreign")));

    SettingsKey ai;
    ASSERT_TRUE(ai.openReadOnly(SettingsRoot::CurrentUser, aiKey()));
    ASSERT_TRUE(write(ZelmoraDefaultOptions, {}, {kept->FUUID_Cache}));
    EXPECT_FALSE(ai.valueExists(QStringLiteral("AIAssistantDefaultConfig")));
}

TEST_F(OptionsRegistryWriterTest, WhatWasWrittenIsReadBackAtTheNextStart)
{
    TZelmoraOptions options = ZelmoraDefaultOptions;
    options.NoOfRows = 42;
    options.EditorFontName = QStringLiteral("DejaVu Sans Mono");
    options.EditorFontSize = 13;
    options.ZelmoraUseProxy = true;
    options.ZelmoraProxyType = CURLPROXY_SOCKS5;
    options.ZelmoraProxyPort = 3128;
    options.ZelmoraProxyPassword = EncryptOptionString(QStringLiteral("pw"));
    auto stored = config("33333333-3333-3333-3333-333333333333", AIAssistantProviderOpenAI_Compatible, "key-1");
    ASSERT_TRUE(write(options, {stored.get()}));

    LoadOptions();
    EXPECT_EQ(ZelmoraOptions.NoOfRows, 42);
    EXPECT_EQ(ZelmoraOptions.EditorFontName, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(ZelmoraOptions.EditorFontSize, 13);
    EXPECT_TRUE(ZelmoraOptions.ZelmoraUseProxy);
    EXPECT_EQ(ZelmoraOptions.ZelmoraProxyType, CURLPROXY_SOCKS5);
    EXPECT_EQ(ZelmoraOptions.ZelmoraProxyPort, 3128);
    EXPECT_EQ(DecryptOptionString(ZelmoraOptions.ZelmoraProxyPassword), QStringLiteral("pw"));
    ASSERT_EQ(AIAssistantConfigs.size(), 1);
    EXPECT_EQ(AIAssistantConfigs.first()->FAPIKey_Cache, QStringLiteral("key-1"));
    EXPECT_EQ(AIAssistantConfigs.first()->FTemperature_Cache, 0.7);
}
