/*
 * Runs the two ways an edited custom-field copy ends, commit and discard, on worker threads. A
 * commit first lets the caller fill the copy, then queues the outcome back to the caller's form; a
 * discard reports nothing.
 */
#include "CustomFieldCopy.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "ZelmoraThreadCenter.h"

void CommitCustomFieldCopy(quint32 formID, void *service, void *dataSource, void *copy, std::function<void()> write,
                           std::function<void(bool committed)> done)
{
    ThreadCenter->StartThread([formID, service, dataSource, copy, write = std::move(write), done = std::move(done)] {
        bool committed = false;
        if (TCCZelmora *core = CoreFacade; core && copy) {
            write();
            committed = core->chartsWorkspaceFormUpdateCustomField(service, dataSource, copy);
        }
        ThreadCenter->Queue([formID, committed, done] {
            if (IsFormAlive(formID))
                done(committed);
        });
    });
}

void DiscardCustomFieldCopy(void *service, void *dataSource, void *copy)
{
    // A form that has already given up its copy passes null here, so discarding twice in a row
    // does nothing the second time.
    if (!copy || !ThreadCenter)
        return;
    ThreadCenter->StartThread([service, dataSource, copy] {
        if (TCCZelmora *core = CoreFacade)
            core->chartsWorkspaceFormCancelUpdateCustomField(service, dataSource, copy);
    });
}
