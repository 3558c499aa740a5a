// The command manager, recovery of automatically saved work and link
// redirection.
#include "KorEntryDecls.h"

#include "forms/FormService.h"
#include "recents/Recents.h"
#include "recovery/AutoSaveRecovery.h"
#include "store/Context.h"
#include "store/KorText.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

// No job kind is known to the command manager yet: every command text is
// answered as "not a job", and running one does nothing and says so.
bool isKnownJob(const korlib::Context *context, const char *command)
{
    return false;
}

// The parameters of a command text: items separated by blanks; an item in
// double quotes may hold blanks and writes an inner quote twice.
std::vector<std::string> splitCommandText(std::string_view text)
{
    std::vector<std::string> items;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        std::string item;
        if (text[i] == '"') {
            for (++i; i < text.size(); ++i) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        item += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i];
            }
        }
        while (i < text.size() && text[i] != ' ')
            item += text[i++];
        items.push_back(std::move(item));
    }
    return items;
}

bool endsWithNoCase(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) != suffix[i])
            return false;
    return true;
}

// A program started with one workspace file (from the desktop's Open With)
// opens it: the text names exactly one existing .zbi or .zcharts file.
std::string workspaceFileOf(const char *command)
{
    const std::vector<std::string> items = splitCommandText(command ? command : "");
    if (items.size() != 1 || !(endsWithNoCase(items[0], ".zbi") || endsWithNoCase(items[0], ".zcharts")))
        return {};
    std::error_code error;
    const std::filesystem::path path(items[0]);
    if (!std::filesystem::is_regular_file(path, error))
        return {};
    return std::filesystem::absolute(path, error).lexically_normal().string();
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

extern "C" ZBool kor_commandManagerIsValidCommand(void *context, const char *command)
{
    return isKnownJob(korlib::Context::find(context), command);
}

extern "C" ZBool kor_commandManagerShouldRunJobInBackground(void *context, const char *command)
{
    return false;
}

extern "C" ZBool kor_commandManagerShouldRunJobWithNewInstance(void *context, const char *command)
{
    return false;
}

extern "C" ZBool kor_commandManagerShouldRunJobInSetupContext(void *context, const char *command)
{
    return false;
}

// A workspace file is not a job of its own (a second copy of the program
// hands it to the running one, which opens it); run in this process, it
// opens in the workspace window.
extern "C" ZBool kor_commandManagerExecuteCommand(void *context, const char *command)
{
    if (!korlib::Context::find(context))
        return 0;
    const std::string workspaceFile = workspaceFileOf(command);
    if (!workspaceFile.empty())
        return korlib::recents::jumpToFile(context, workspaceFile) ? 1 : 0;
    return isKnownJob(korlib::Context::find(context), command);
}

// Auto-saved work waits while the auto-save folder holds workspace files
// (recovery/AutoSaveRecovery.h).
extern "C" ZBool kor_requireRecover(void *context)
{
    return korlib::Context::find(context) && korlib::recovery::requireRecover(context);
}

extern "C" void kor_recoverFormPrepare(void *context, void *formService)
{
    if (auto service = korlib::forms::services::find(context, formService))
        korlib::recovery::prepare(context, *service);
}

extern "C" void kor_recoverFormRecover(void *context, void *formService)
{
    if (auto service = korlib::forms::services::find(context, formService))
        korlib::recovery::recover(context, *service);
}

extern "C" void kor_recoverFormCancel(void *context, void *formService)
{
    if (auto service = korlib::forms::services::find(context, formService))
        korlib::recovery::cancel(context, *service);
}

// Web links are for the desktop's browser; links of the program's own
// schemes stay in this process. The answer is always a text of the library's
// own, as the caller frees whatever the pointer holds afterwards.
extern "C" ZBool kor_needToRedirectURI(void *context, char **uri)
{
    if (!uri)
        return false;
    const std::string link = *uri ? *uri : "";
    *uri = korlib::handOutText(link);
    return startsWithNoCase(link, "http://") || startsWithNoCase(link, "https://");
}
