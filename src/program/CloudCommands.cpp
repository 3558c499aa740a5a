#include "CloudCommands.h"

#include "ChartsWorkspaceDesignForm.h"
#include "CloudManagerForm.h"
#include "WorkspaceWindowCommands.h"

void RegisterCloudCommands()
{
    SetWorkspaceHelpCommand("acOpenCloudWorkspace",
                            [](TChartsWorkspaceDesignForm *window) { ShowCloudManager(window); });
    SetWorkspaceCloudManagerOpener(
        [](TChartsWorkspaceDesignForm *window, void *cloudHandle) { ShowCloudManager(window, cloudHandle); });
}
