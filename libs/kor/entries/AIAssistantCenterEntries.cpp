// The AI assistant centre's endpoint calls, the connectivity test of the
// program's own online services and the export of the logs.
#include "KorEntryDecls.h"

#include "aicenter/AIAssistantCenter.h"
#include "aicenter/ConnectivitySettings.h"
#include "aicenter/TarArchive.h"
#include "notify/NotificationHub.h"
#include "options/OptionsObject.h"
#include "store/KorText.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace {

using namespace korlib;
using namespace korlib::aicenter;

std::string textOf(const char *text) { return text ? std::string(text) : std::string(); }

// The proxy and certificate settings and the AI policy of a context's
// options object.
struct ContextSettings {
    NetworkSettings network;
    bool aiAllowed = true;
    std::string logPath;
};

ContextSettings settingsOf(void *context)
{
    ContextSettings settings;
    settings.network = networkSettingsOf(context);
    const std::shared_ptr<OptionsObject> options = OptionsObject::find(context);
    if (!options)
        return settings;
    std::lock_guard locker(options->lock());
    PropertyBag *bag = options->propertiesOf(options.get());
    if (!bag)
        return settings;
    settings.aiAllowed = bag->get<bool>(OptionsProperty::AIAssistantAllowed).value_or(true);
    settings.logPath = bag->get<std::string>(OptionsProperty::LogPath).value_or(std::string());
    return settings;
}

const char NotAllowed[] = "The AI assistant is not allowed on this computer.";

// The cancel flag of the running connection test of each context.
std::mutex cancelLock;
std::map<void *, std::shared_ptr<std::atomic<bool>>> cancelFlags;

std::shared_ptr<std::atomic<bool>> freshCancelFlag(void *context)
{
    std::lock_guard locker(cancelLock);
    auto flag = std::make_shared<std::atomic<bool>>(false);
    cancelFlags[context] = flag;
    return flag;
}

} // namespace

extern "C" char *kor_aiAssistantGetChatAPIEndpoint(void *, std::int32_t provider, const char *host)
{
    return handOutText(chatEndpoint(provider, textOf(host)));
}

extern "C" ZBool kor_aiAssistantObtainModels(void *context, std::int32_t provider, const char *host, const char *key,
                                             char **models, char **error)
{
    const ContextSettings settings = settingsOf(context);
    if (!settings.aiAllowed) {
        handOutTo(error, NotAllowed);
        return 0;
    }
    const ModelList list = obtainModels(provider, textOf(host), textOf(key), settings.network);
    if (!list.ok) {
        handOutTo(error, list.error);
        NotificationHub::post(context, "CSAIAssistantCenterObtainModelFailed", nullptr, nullptr);
        return 0;
    }
    std::string lines;
    for (const std::string &model : list.models)
        lines += model + "\n";
    handOutTo(models, lines);
    return 1;
}

extern "C" std::int32_t kor_aiAssistantTestModelConnection(void *context, std::int32_t provider, const char *host,
                                                           const char *key, const char *model, char **error)
{
    const ContextSettings settings = settingsOf(context);
    if (!settings.aiAllowed) {
        handOutTo(error, NotAllowed);
        return TestError;
    }
    const std::shared_ptr<std::atomic<bool>> cancel = freshCancelFlag(context);
    std::string message;
    const TestResult result =
        testModelConnection(provider, textOf(host), textOf(key), textOf(model), settings.network, *cancel, message);
    if (result == TestError) {
        handOutTo(error, message);
        NotificationHub::post(context, "CSAIAssistantCenterTestConnectionFailed", nullptr, nullptr);
    }
    return result;
}

extern "C" void kor_aiAssistantCancelTestModelConnection(void *context)
{
    std::lock_guard locker(cancelLock);
    if (const auto found = cancelFlags.find(context); found != cancelFlags.end())
        found->second->store(true);
}

extern "C" void *kor_zwsCreateConnectivitySettings(void *context) { return createConnectivitySettings(context); }

extern "C" void kor_zwsFreeConnectivitySettings(void *context, void *settings)
{
    freeConnectivitySettings(context, settings);
}

extern "C" ZBool kor_zwsTestConnectivity(void *context, void *settings, const char *url, char **diagnosis)
{
    const std::optional<NetworkSettings> found = connectivityNetworkSettings(context, settings);
    if (!found) {
        handOutTo(diagnosis, "The connectivity settings are not known.");
        return 0;
    }
    const NetworkSettings &network = *found;
    HttpRequestSpec request;
    request.url = textOf(url);
    request.timeoutSeconds = 20;
    const HttpResult answer = performHttpRequest(request, network);
    // An answer too large to take still shows that the address is reached.
    if (!answer.transferred && !answer.tooLarge) {
        handOutTo(diagnosis, request.url + ": " + answer.error);
        return 0;
    }
    if (answer.status >= 400) {
        handOutTo(diagnosis, request.url + ": HTTP status " + std::to_string(answer.status));
        return 0;
    }
    handOutTo(diagnosis, std::string());
    return 1;
}

extern "C" ZBool kor_loggingExportLogs(void *context, const char *path, char **error)
{
    const ContextSettings settings = settingsOf(context);
    std::vector<TarEntry> entries;
    std::error_code code;
    if (!settings.logPath.empty() && std::filesystem::is_directory(settings.logPath, code)) {
        // Links are not followed: only the folder's own files are logs.
        for (auto it = std::filesystem::recursive_directory_iterator(settings.logPath, code);
             !code && it != std::filesystem::recursive_directory_iterator(); it.increment(code)) {
            if (it->is_symlink(code) || !it->is_regular_file(code))
                continue;
            const std::string relative = std::filesystem::relative(it->path(), settings.logPath, code).generic_string();
            if (relative.size() < 100)
                entries.push_back({relative, it->path().string()});
        }
    }
    // An archive without a file would pass for logs that are not there.
    if (entries.empty()) {
        handOutTo(error, "There are no log files to export in the log folder \"" + settings.logPath + "\".");
        return 0;
    }
    std::sort(entries.begin(), entries.end(),
              [](const TarEntry &a, const TarEntry &b) { return a.nameInArchive < b.nameInArchive; });
    std::string message;
    if (!writeTarArchive(textOf(path), entries, message)) {
        handOutTo(error, message);
        return 0;
    }
    return 1;
}
