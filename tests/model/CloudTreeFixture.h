// Clouds and their projects built by libkor's test fixtures and listed in a
// context of the test's own, for the windows that offer them.
#pragma once

#include "ModelTestSupport.h"

#include "CMCloud.h"
#include "CMContext.h"
#include "CMProject.h"

namespace modeltest {

class CloudTreeTest : public ModelTest {
protected:
    // LockList returns the list itself, so the handle is appended in place; every lock needs its
    // UnlockList.
    template <class List> static void Append(List &list, void *handle)
    {
        list.LockList().append(handle);
        list.UnlockList();
    }
    template <class List> static QList<void *> Copy(List &list)
    {
        QList<void *> copy = list.LockList();
        list.UnlockList();
        return copy;
    }

    // Name and status are written straight into the wrapper, with no fetch, and the cloud then
    // joins the context's list.
    TCMCloud *AddCloud(const char *name, TCCHolderStatus status)
    {
        void *handle = NewRoot(PublicCloud);
        auto *cloud = dynamic_cast<TCMCloud *>(ObtainCMBaseByHandle(handle, true));
        cloud->FName_Cache = cloud->FDisplayName_Cache = QString::fromUtf8(name);
        cloud->setStatus(status);
        Append(context.CloudList(), handle);
        return cloud;
    }
    // Without a cloud the project becomes the context's local one. The context holds a single
    // handle for that, so a second such call replaces the first project.
    TCMProject *AddProject(TCMCloud *cloud, const char *name)
    {
        void *handle = NewRoot(Project);
        auto *project = dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(handle, true));
        project->FName_Cache = project->FDisplayName_Cache = QString::fromUtf8(name);
        project->FProjectType_Cache = cloud ? ProjectTypeCloud : ProjectTypeLocal;
        if (cloud)
            Append(cloud->ChildList(), handle);
        else
            context.FLocalProjectHandle_Cache = handle;
        return project;
    }

    // The lists filled above belong to this context and not to the one the facade gives.
    TCMContext context;
};

} // namespace modeltest
