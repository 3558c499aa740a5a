// The command manager, recovery of automatically saved work and link
// redirection.
#include "KorEntryDecls.h"

#include "KorInterface.h"
#include "commands/CommandJobs.h"
#include "commands/ExportJob.h"
#include "forms/FormMessages.h"
#include "forms/FormService.h"
#include "recents/Recents.h"
#include "recovery/AutoSaveRecovery.h"
#include "store/Context.h"
#include "store/KorText.h"
#include "tree/TreeObjects.h"

#include <cctype>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

using libkorInterface::ChartsWorkspace;

namespace {

using korlib::commands::Job;
using korlib::commands::JobKind;

Job jobOf(void *context, const char *command)
{
    return korlib::Context::find(context) ? korlib::commands::parseJob(command ? command : "") : Job();
}

bool runExport(void *context, const Job &job)
{
    std::string error;
    if (korlib::commands::runExportJob(context, job, error))
        return true;
    korlib::forms::showError(error);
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
    return jobOf(context, command).kind != JobKind::None;
}

extern "C" ZBool kor_commandManagerShouldRunJobInBackground(void *context, const char *command)
{
    return korlib::commands::runsInBackground(jobOf(context, command));
}

extern "C" ZBool kor_commandManagerShouldRunJobWithNewInstance(void *context, const char *command)
{
    return korlib::commands::needsNewInstance(jobOf(context, command));
}

extern "C" ZBool kor_commandManagerShouldRunJobInSetupContext(void *context, const char *command)
{
    return korlib::commands::runsInSetupContext(jobOf(context, command));
}

// Runs the job to its end. Workspace files open in the workspace window; a
// link is opened by the link handler, which asks the user first. Parameters
// that form no job are said to be wrong.
extern "C" ZBool kor_commandManagerExecuteCommand(void *context, const char *command)
{
    if (!korlib::Context::find(context))
        return 0;
    const Job job = jobOf(context, command);
    switch (job.kind) {
    case JobKind::OpenFiles: {
        bool all = true;
        for (const std::string &file : job.files)
            all = korlib::recents::jumpToFile(context, file) && all;
        return all;
    }
    case JobKind::OpenLink: return kor_handleURIForFeatures(context, job.link.c_str(), nullptr, nullptr);
    case JobKind::Export: return runExport(context, job);
    case JobKind::None: break;
    }
    if (!job.problem.empty())
        korlib::forms::showError("The command line is not understood: %s", {job.problem});
    return 0;
}

// Kind 0: the command line that opens object (a workspace file object) in
// the program; empty for any other kind or object.
extern "C" void kor_commandManagerGenerateCommand(void *context, std::int32_t kind, void *handle, char **command)
{
    if (!command)
        return;
    std::string path;
    if (korlib::Context::find(context) && kind == 0)
        if (korlib::KorObject *file = korlib::dbtree::liveObject(handle); file && file->type() == ChartsWorkspace) {
            std::shared_lock locker(korlib::ObjectStore::instance().lock());
            path = korlib::dbtree::textOf(*file, korlib::recents::FileProp::Path);
        }
    *command = korlib::handOutText(path.empty() ? std::string() : korlib::commands::joinCommandText({path}));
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
