// The answers the program gives to a workspace's questions and error bars
// (the actions of its UI responses), and the printing and export of a chart
// or dashboard through the charts library.
#include "charts/ChartDiagrams.h"
#include "forms/FormMessages.h"
#include "workspace/EntrySupport.h"
#include "workspace/UIResponses.h"
#include "workspace/WorkspaceService.h"

using namespace korlib::workspace::entry;
using korlib::workspace::ObjectKindCode;

namespace {

// Only top-level charts and dashboards of this workspace pass. The null test comes first because
// the lookups go through the pointer, and topLevel runs before kindOf so that the kind is asked
// only of an object the workspace knows.
bool printable(const std::shared_ptr<korlib::workspace::WorkspaceService> &ws, void *object)
{
    if (!ws || !ws->topLevel(object))
        return false;
    const ObjectKindCode kind = ws->kindOf(object);
    return kind == ObjectKindCode::Chart || kind == ObjectKindCode::Dashboard;
}

} // namespace

// Same call as the variant with a result, with the result fixed to false. Both the workspace and
// the action must be there, otherwise nothing runs.
extern "C" void kor_chartsWorkspaceFormRunUIResponseAction(void *context, void *formService, void *action)
{
    if (const auto ws = workspace(context, formService); ws && action)
        korlib::workspace::runResponseAction(*ws, action, false);
}

// Any nonzero result counts as true, so 1 and 2 reach runResponseAction alike.
extern "C" void kor_chartsWorkspaceFormRunUIResponseActionWithResult(void *context, void *formService, void *action,
                                                                      ZBool result)
{
    if (const auto ws = workspace(context, formService); ws && action)
        korlib::workspace::runResponseAction(*ws, action, result != 0);
}

extern "C" ZBool kor_chartsWorkspaceFormCanPrintObject(void *context, void *formService, void *object)
{
    const auto ws = workspace(context, formService);
    // The kind is tested first, so the charts library is asked about printing only for a chart or
    // dashboard.
    return flag(printable(ws, object) && korlib::charts::canPrintObject(ws, object));
}

// Returns nothing, so a refusal or a failure reaches the user as an error message. An object that
// is not printable is dropped without one, since CanPrintObject answers that beforehand.
extern "C" void kor_chartsWorkspaceFormPrintObject(void *context, void *formService, void *object,
                                                   std::uint32_t fileType, const char *filePath)
{
    const auto ws = workspace(context, formService);
    if (!printable(ws, object))
        return;
    const std::string path = text(filePath);
    // Type 0 is the one type that goes ahead without a path. Type 2 with an empty path stops here,
    // type 2 with a path goes on, and type 5 stops whatever the path is.
    if (fileType > 4 || (fileType != 0 && path.empty())) {
        korlib::forms::showError("The chart or dashboard could not be printed: no file was given.");
        return;
    }
    std::string error;
    // The cast cannot change the value, as fileType is at most 4 by now. The message shown is the
    // one printObject leaves in error.
    if (!korlib::charts::printObject(ws, object, std::int32_t(fileType), path, error))
        korlib::forms::showError(error);
}
