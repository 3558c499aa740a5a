/*
 * Registers the callbacks through which workspace windows open the cloud manager, and through
 * which the manager refreshes the main form's user information and opens the link dialog.
 */
#include "CloudCommands.h"

#include "ChartsWorkspaceDesignForm.h"
#include "CloudManagerForm.h"
#include "PlotforgeMainForm.h"
#include "URIDialog.h"
#include "WorkspaceWindowCommands.h"

void RegisterCloudCommands()
{
    SetWorkspaceHelpCommand("acOpenCloudWorkspace",
                            [](TChartsWorkspaceDesignForm *window) { ShowCloudManager(window); });
    SetWorkspaceCloudManagerOpener(
        [](TChartsWorkspaceDesignForm *window, void *cloudHandle) { ShowCloudManager(window, cloudHandle); });
    // The link dialog makes the server; its node comes with the list's
    // next refresh.
    SetCloudManagerUserInfoChanged([] {
        // The callback can come when the main form is absent or closing, so the pointer is tested
        // before its id is looked up.
        if (PlotforgeMainForm && IsFormAlive(PlotforgeMainForm->FormID()))
            PlotforgeMainForm->ZelmoraCloudUpdateUserInfo();
    });
    SetCloudManagerURIDialog([](QWidget *owner, const QString &caption) {
        ShowURIDialog(owner, caption, QString(), {ufNewPrivateCloud}, QString());
    });
}
