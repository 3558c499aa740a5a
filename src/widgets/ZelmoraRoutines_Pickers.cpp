/*
 * Fills combo boxes with a tree of clouds, projects and connections taken from the context's
 * handle lists. Each list is turned into wrappers sorted by name, then filtered by class and, for
 * clouds, by status. Headings are added before their children are known and deleted again when
 * nothing follows them, so the order of adding and counting matters. Each item carries its wrapper
 * as its object.
 */
#include "ZelmoraRoutines_Pickers.h"

#include "CCZelmora.h"
#include "CMContext.h"
#include "CMProject.h"
#include "CMServer.h"
#include "Localization.h"
#include "LvMainColumns.h"
#include "ZelmoraComboBox.h"

#include <algorithm>

using namespace libkorInterface;

QList<TCMBase *> SortedWrappers(TThreadList<void *> &list)
{
    QList<TCMBase *> wrappers;
    // The reference is used only while the list is locked; sorting works on the separate wrapper
    // list after the lock is released.
    const QList<void *> &handles = list.LockList();
    for (void *handle : handles)
        if (TCMBase *wrapper = handle ? ObtainCMBaseByHandle(handle, false) : nullptr)
            wrappers.append(wrapper);
    list.UnlockList();
    // Wrappers that compare equal keep their order from the list.
    std::stable_sort(wrappers.begin(), wrappers.end(),
                     [](TCMBase *a, TCMBase *b) { return a->compareWith(b, loName) < 0; });
    return wrappers;
}

// The context must not be null here; the set-up functions below test it first.
QList<TCMCloud *> SignedInClouds(TCMContext *context)
{
    QList<TCMCloud *> clouds;
    for (TCMBase *wrapper : SortedWrappers(context->CloudList()))
        if (auto *cloud = dynamic_cast<TCMCloud *>(wrapper); cloud && cloud->Status() == ssOpened)
            clouds.append(cloud);
    return clouds;
}

TCMContext *ApplicationContext()
{
    // Answers null while there is no core facade, or when the wrapper is not a TCMContext, so
    // callers have to test the result.
    if (!CoreFacade)
        return nullptr;
    return dynamic_cast<TCMContext *>(ObtainCMBaseByHandle(CoreFacade->getZelmoraContext(), true));
}

QList<TCMBase *> CloudProjects(TCMCloud *cloud)
{
    QList<TCMBase *> projects;
    if (cloud)
        for (TCMBase *wrapper : SortedWrappers(cloud->ChildList()))
            if (dynamic_cast<TCMProject *>(wrapper))
                projects.append(wrapper);
    return projects;
}

namespace {

void Prepare(TZelmoraComboBox *comboBox, TCMBaseClass target)
{
    comboBox->SetUseCustomPopup(true);
    comboBox->SetCustomPopupForObject(true);
    comboBox->SetCustomPopupTargetClass(target);
    // Old items go before any new one is added, so a set-up that finds nothing leaves the box
    // empty.
    comboBox->clear();
}

// Adds the project's connections that the filter accepts; how many.
int OfferConnections(TZelmoraComboBox *comboBox, TCMHolder *project, const TServerFilter &filter)
{
    int added = 0;
    for (TCMBase *child : SortedWrappers(project->ChildList()))
        if (auto *server = dynamic_cast<TCMServer *>(child); server && (!filter || filter(server))) {
            comboBox->AddItem(server->FName_Cache, server);
            ++added;
        }
    return added;
}

} // namespace

void ZelmoraComboBoxSetupCMProjects(TZelmoraComboBox *comboBox, TCMContext *context, bool includeLocalProject)
{
    if (!comboBox || !context)
        return;
    Prepare(comboBox, CMClassOf<TCMProject>());
    if (includeLocalProject) {
        TCMBase *local = context->FLocalProjectHandle_Cache
                             ? ObtainCMBaseByHandle(context->FLocalProjectHandle_Cache, false)
                             : nullptr;
        if (!local)
            return;
        comboBox->AddItem(Localization::rsWorkspaceConnections, local);
    }
    for (TCMCloud *cloud : SignedInClouds(context)) {
        const int cloudItem = comboBox->count();
        comboBox->AddItem(cloud->FName_Cache, cloud);
        for (TCMBase *project : CloudProjects(cloud))
            comboBox->AddItem(project->FName_Cache, project);
        // Only the heading was added: with 3 items before, the cloud sits at index 3, and a count
        // of 4 means that it has no projects.
        if (comboBox->count() == cloudItem + 1)
            comboBox->DeleteItem(cloudItem);
    }
}

void ZelmoraComboBoxSetupCMServers(TZelmoraComboBox *comboBox, TCMContext *context, const TServerFilter &filter)
{
    if (!comboBox || !context)
        return;
    Prepare(comboBox, CMClassOf<TCMServer>());
    const bool signedIn = context->getCloudLoggedInCount() > 0;
    if (signedIn)
        for (TCMCloud *cloud : SignedInClouds(context)) {
            const int cloudItem = comboBox->count();
            comboBox->AddItem(cloud->FName_Cache, cloud);
            for (TCMBase *wrapper : SortedWrappers(cloud->ChildList())) {
                auto *project = dynamic_cast<TCMHolder *>(wrapper);
                if (!project)
                    continue;
                const int projectItem = comboBox->count();
                comboBox->AddItem(project->FName_Cache, project);
                // Removing empty projects at once keeps the cloud test below right. With a cloud
                // at 0, a project at 1 without accepted connections is deleted, the count returns
                // to 1 and the cloud goes too.
                if (OfferConnections(comboBox, project, filter) == 0)
                    comboBox->DeleteItem(projectItem);
            }
            if (comboBox->count() == cloudItem + 1)
                comboBox->DeleteItem(cloudItem);
        }
    // The cast passes null through, so a missing handle, a missing wrapper and a wrapper of
    // another class all end at the test below.
    auto *local = dynamic_cast<TCMHolder *>(
        context->FLocalProjectHandle_Cache ? ObtainCMBaseByHandle(context->FLocalProjectHandle_Cache, false)
                                           : nullptr);
    if (!local)
        return;
    // The heading is inserted afterwards, once there are connections to head. With heading at 4
    // and two connections added at 4 and 5, the insertion moves them to 5 and 6. Without a
    // signed-in cloud they stay a plain list with no heading.
    const int heading = comboBox->count();
    if (OfferConnections(comboBox, local, filter) > 0 && signedIn)
        comboBox->InsertItem(heading, Localization::rsMyConnections, local);
}
