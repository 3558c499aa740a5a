/*
 * Answers questions about AI providers from one constant table indexed by the provider's enum
 * value. Each lookup first tests the value with known(), then reads its column; the two name
 * functions put Chinese names for two providers ahead of the table. The menu order is a separate
 * list, so a new provider needs both a table row and a place in that list.
 */
#include "AIProviders.h"

#include "Localization.h"
#include "MakerWebAddress.h"
#include "ZelmoraOptions.h"

using namespace libkorInterface;

namespace {

// Rows must stay in enum order, as nothing in a row says which provider it belongs to. A row
// missing at the end would hold null pointers, which read as empty texts.
struct ProviderTexts {
    const char *display;
    const char *shortName;
    const char *host;
    const char *help; // path of the article on the maker's site
};

// Indexed by provider value; entry 0 is the unknown provider.
const ProviderTexts Providers[TCMAIAssistantProviderCount] = {
    {"", "", "", ""},
    {"OpenAI ChatGPT", "ChatGPT", "api.openai.com", "/ai/openai"},
    {"Google Gemini", "Gemini", "generativelanguage.googleapis.com", "/ai/gemini"},
    {"DeepSeek", "DeepSeek", "api.deepseek.com", "/ai/deepseek"},
    {"Ollama", "Ollama", "localhost:11434", "/ai/ollama"},
    {"xAI Grok", "Grok", "api.x.ai", "/ai/grok"},
    {"Anthropic Claude", "Claude", "api.anthropic.com", "/ai/claude"},
    {"Alibaba Qwen", "Qwen", "dashscope-intl.aliyuncs.com", "/ai/qwen"},
    {"ByteDance Doubao", "Doubao", "ark.cn-beijing.volces.com", "/ai/doubao"},
    {"Moonshot Kimi", "Kimi", "api.moonshot.ai", "/ai/kimi"},
    {"OpenAI Compatible", "OpenAI Compatible", "", "/ai/openai-compatible"},
    {"LM Studio", "LM Studio", "localhost:1234", "/ai/lm-studio"},
};

// Guards every index into the table; both ends are excluded, so the unknown provider's row is
// never read.
bool known(TAIProvider provider) { return provider > AIAssistantProviderUnknown && provider < TCMAIAssistantProviderCount; }

// Read afresh at each call, so names follow a change of the interface language.
bool chineseInterface() { return ZelmoraOptions.UILanguage == langChineseSimplified; }

} // namespace

QString AIProviderDisplayName(TAIProvider provider)
{
    if (!known(provider))
        return QString();
    if (chineseInterface() && provider == AIAssistantProviderAlibaba)
        return QStringLiteral("阿里云 通义千问");
    if (chineseInterface() && provider == AIAssistantProviderByteDance)
        return QStringLiteral("字节跳动 豆包");
    return QString::fromUtf8(Providers[provider].display);
}

QString AIProviderShortName(TAIProvider provider)
{
    if (!known(provider))
        return QString();
    if (chineseInterface() && provider == AIAssistantProviderAlibaba)
        return QStringLiteral("通义千问");
    if (chineseInterface() && provider == AIAssistantProviderByteDance)
        return QStringLiteral("豆包");
    return QString::fromUtf8(Providers[provider].shortName);
}

QString AIProviderDefaultAPIHost(TAIProvider provider)
{
    // CheckAIAssistantConfig compares a configuration's host with this text. After a change in the
    // table, a configuration still holding the old host no longer matches and is no longer asked
    // for a key and a model.
    return known(provider) ? QString::fromUtf8(Providers[provider].host) : QString();
}

TMakerWebAddress AIProviderHelpPage(TAIProvider provider)
{
    if (!known(provider))
        return {};
    return MakerWebPath(QString::fromUtf8(Providers[provider].help));
}

QString AIProviderHelpURL(TAIProvider provider) { return AIProviderHelpPage(provider).Page.toString(); }

QList<TAIProvider> AIProviderMenuList()
{
    // The list holds twelve entries: four providers, four more, the separator and the last three.
    // A provider left out here still has its names and host but is not offered by this list.
    QList<TAIProvider> list = {AIAssistantProviderOpenAI, AIAssistantProviderGoogle, AIAssistantProviderAnthropic,
                               AIAssistantProviderX};
    list << QList<TAIProvider>{AIAssistantProviderDeepSeek, AIAssistantProviderAlibaba, AIAssistantProviderByteDance,
                               AIAssistantProviderMoonshot};
    // The separator, then the providers the user points at a host of his own.
    list << AIAssistantProviderUnknown << AIAssistantProviderOpenAI_Compatible << AIAssistantProviderOllama
         << AIAssistantProviderLMStudio;
    return list;
}

QString AIProviderByteDanceModelDocURL() { return QStringLiteral("https://www.volcengine.com/docs/82379/1330310"); }
