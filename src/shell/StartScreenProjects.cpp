// The start screen's cloud project commands: a new project in the cloud
// shown, and the members dialog of a project (from the popup menu or the
// activity log's add-member button).
#include "StartScreenFrame.h"

#include "CMCloud.h"
#include "CCZelmora.h"
#include "CMProject.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "ZelmoraThreadCenter.h"
#include "ZelmoraSyncManageProject.h"
#include "ZelmoraSyncManageProjectMembers.h"

#include <memory>

namespace {

template <typename TForm> using TOwnedForm = std::unique_ptr<TForm, void (*)(TForm *)>;

template <typename TForm> TOwnedForm<TForm> makeForm(QWidget *owner)
{
    return TOwnedForm<TForm>(TBaseForm::Create<TForm>(owner), [](TForm *form) { form->Free(); });
}

} // namespace

TCMProject *TStartupScreenFrame::selectedCloudProject() const
{
    if (!dynamic_cast<TCMCloud *>(GetCurrentViewBase()))
        return nullptr;
    TCMBaseList selected;
    ObtainSelectedObjects(selected);
    return selected.size() == 1 ? dynamic_cast<TCMProject *>(selected.first()) : nullptr;
}

void TStartupScreenFrame::newProjectExecute()
{
    auto *cloud = dynamic_cast<TCMCloud *>(GetCurrentViewBase());
    if (!cloud)
        return;
    const auto dialog = makeForm<TZelmoraSyncManageProjectForm>(window());
    dialog->SetCMCloud(cloud);
    dialog->PrepareShow();
    if (dialog->ShowModal() == mrOk)
        RefreshCurrentHolder();
}

void TStartupScreenFrame::quitProjectMenuExecute()
{
    TCMProject *project = selectedCloudProject();
    if (!project || !project->FCloudProjectIsSharedByOthers_Cache || !ThreadCenter || !CoreFacade)
        return;
    if (ConfirmWarning(Localization::rsProjConfirmQuit, Localization::rsProjQuit,
                       Localization::rsProjConfirmQuitProject, false) != mrOk)
        return;
    // The core library shows a refusal itself and takes the project out of
    // its cloud's list, which the navigator follows.
    void *handle = project->FCCHandle;
    ThreadCenter->StartThread([handle] { CoreFacade->zelmoraSyncProjectQuit(handle, nullptr); });
}

void TStartupScreenFrame::manageMembersExecute(TCMProject *project, bool withAdd)
{
    if (!project || !project->CCCloud())
        return;
    const auto dialog = makeForm<TZelmoraSyncManageProjectMembersForm>(window());
    dialog->SetCMProject(project);
    dialog->PrepareShow();
    if (withAdd)
        dialog->SetMode(fmLoadingThenAdd);
    dialog->ShowModal();
}
