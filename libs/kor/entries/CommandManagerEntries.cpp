// The command manager, recovery of automatically saved work and link
// redirection.
#include "KorEntryDecls.h"

#include "forms/FormService.h"
#include "recovery/AutoSaveRecovery.h"
#include "store/Context.h"
#include "store/KorText.h"

#include <cctype>
#include <string>
#include <string_view>

namespace {

// No job kind is known to the command manager yet: every command text is
// answered as "not a job", and running one does nothing and says so.
bool isKnownJob(const korlib::Context *context, const char *command)
{
    return false;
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

extern "C" ZBool kor_commandManagerExecuteCommand(void *context, const char *command)
{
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
