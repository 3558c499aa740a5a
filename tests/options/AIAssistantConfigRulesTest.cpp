#include "AIAssistantConfigRules.h"
#include "AIProviders.h"

#include <gtest/gtest.h>

using namespace libkorInterface;

TEST(AIAssistantConfigNames, NewNamesCountFromTwoAndIgnoreLetterCase)
{
    struct Case {
        QStringList existing;
        const char *expected;
    };
    const Case cases[] = {
        {{}, "ChatGPT"},
        {{"ChatGPT"}, "ChatGPT 2"},
        {{"chatgpt", "chatgpt 2"}, "ChatGPT 3"},
        {{"ChatGPT 2"}, "ChatGPT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(NewAIAssistantConfigName(QStringLiteral("ChatGPT"), c.existing), QLatin1String(c.expected));
    }
}

TEST(AIAssistantConfigNames, DuplicatesCountFromOneAndNeverTakeTheBase)
{
    struct Case {
        const char *base;
        QStringList existing;
        const char *expected;
    };
    const Case cases[] = {
        {"Claude", {"Claude"}, "Claude 1"},
        {"Claude", {"Claude", "CLAUDE 1"}, "Claude 2"},
        {"Claude 1", {"Claude", "Claude 1"}, "Claude 1 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(DuplicateAIAssistantConfigName(QLatin1String(c.base), c.existing), QLatin1String(c.expected));
    }
}

TEST(AIAssistantConfigCheck, HostKeyAndModelRulesPerProvider)
{
    const QString openAIHost = AIProviderDefaultAPIHost(AIAssistantProviderOpenAI);
    struct Case {
        const char *what;
        TCMAIAssistantProvider provider;
        QString host, key, model;
        bool valid;
        const char *message;
        TAIConfigField focus;
    };
    const Case cases[] = {
        {"empty host", AIAssistantProviderOllama, "", "", "", false, "API Host cannot be empty.",
         TAIConfigField::APIHost},
        {"local provider needs no key", AIAssistantProviderOllama, "localhost:11434", "", "", true, "",
         TAIConfigField::None},
        {"LM Studio too", AIAssistantProviderLMStudio, "localhost:1234", "", "", true, "", TAIConfigField::None},
        {"default host without key", AIAssistantProviderOpenAI, openAIHost, "", "gpt", false,
         "API Key and Model cannot be empty.", TAIConfigField::APIKey},
        {"default host without model", AIAssistantProviderOpenAI, openAIHost, "k", "", false,
         "API Key and Model cannot be empty.", TAIConfigField::Model},
        {"ByteDance says Model ID", AIAssistantProviderByteDance,
         AIProviderDefaultAPIHost(AIAssistantProviderByteDance), "", "", false,
         "API Key and Model ID cannot be empty.", TAIConfigField::APIKey},
        {"another host is not checked further", AIAssistantProviderOpenAI, "https://proxy.corp/v1", "", "", true, "",
         TAIConfigField::None},
        {"plain http off this computer", AIAssistantProviderOpenAI_Compatible, "http://10.0.0.5:8080", "k", "m",
         false, "An http:// API Host is only accepted on this computer; use https://.", TAIConfigField::APIHost},
        {"plain http on loopback", AIAssistantProviderOpenAI_Compatible, "http://127.0.0.1:8080", "", "", true, "",
         TAIConfigField::None},
        {"plain http to localhost", AIAssistantProviderOpenAI_Compatible, "http://localhost:8080", "", "", true, "",
         TAIConfigField::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TAIConfigCheck check = CheckAIAssistantConfig(c.provider, c.host, c.key, c.model);
        EXPECT_EQ(check.valid, c.valid);
        EXPECT_EQ(check.message, QLatin1String(c.message));
        EXPECT_EQ(check.focus, c.focus);
    }
}

TEST(AIAssistantTemperature, PositionsDescriptionsAndTheWayBack)
{
    EXPECT_EQ(AITemperatureToPosition(0.55), 5);
    EXPECT_EQ(AITemperatureToPosition(0.7), 7);
    EXPECT_EQ(AITemperatureToPosition(2.0), 20);
    EXPECT_DOUBLE_EQ(AITemperatureFromPosition(5), 0.5);
    const std::pair<int, const char *> words[] = {{0, "Deterministic"}, {3, "Deterministic"}, {4, "Reliable"},
                                                   {9, "Balanced"},     {14, "Creative"},     {18, "Creative"},
                                                   {19, "Unpredictable"}};
    for (const auto &[position, word] : words)
        EXPECT_TRUE(AITemperatureDescription(position).endsWith(QLatin1String(word))) << position;
}

TEST(AIProviders, MenuOrderAndNames)
{
    const QList<TAIProvider> menu = AIProviderMenuList();
    ASSERT_EQ(menu.size(), 12);
    EXPECT_EQ(menu.indexOf(AIAssistantProviderUnknown), 8);
    EXPECT_EQ(menu.at(7), AIAssistantProviderMoonshot);
    EXPECT_TRUE(AIProviderDefaultAPIHost(AIAssistantProviderOpenAI_Compatible).isEmpty());
    EXPECT_TRUE(AIProviderDisplayName(TAIProvider(40)).isEmpty());
    EXPECT_EQ(AIProviderShortName(AIAssistantProviderAnthropic), QStringLiteral("Claude"));
}
