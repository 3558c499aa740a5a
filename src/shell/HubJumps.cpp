// The core library asks for the window of an object ("JumpOpenFormForObject"
// with a jump record): the hub works out a workspace object or a workspace
// file off the main thread, then asks the current workspace window to bring
// it forward or to open it; a designer left torn off in a workspace file
// opens torn off again with it.
#include "PlotforgeMainForm.h"

#include "CMChartsWorkspace.h"
#include "CMJumpFollowUpInfo.h"
#include "ChartsWorkspaceDesignForm.h"
#include "ZelmoraRoutines_LibKor.h"

using namespace libkorInterface;

namespace {

// The workspace that a jump's object handle names; nil for any other object.
void *workspaceOf(const STJumpRecord &record)
{
    if (!record.jump || !record.object)
        return nullptr;
    auto *workspace = dynamic_cast<TCMChartsWorkspace *>(ObtainCMBaseByHandle(record.object, true));
    return workspace ? workspace->FCCHandle : nullptr;
}

} // namespace

TJumpTarget ResolveJumpTarget(const void *jumpRecord)
{
    const STJumpRecord record = *static_cast<const STJumpRecord *>(jumpRecord);
    TJumpTarget target;
    target.followUpInfo = record.followUpInfo;
    // Without follow-up information the window gets an empty path.
    if (!record.followUpInfo)
        return target;
    switch (ObtainObjectTypeOfHandle(record.followUpInfo)) {
    case AutoSaveJumpFollowUpInfo: {
        target.path = TCMAutoSaveJumpFollowUpInfo(record.followUpInfo).Path();
        if (target.path.isEmpty() && !record.noObjectFallback)
            target.workspace = workspaceOf(record);
        break;
    }
    case ProfileJumpFollowUpInfo: {
        TCMProfileJumpFollowUpInfo followUp(record.followUpInfo);
        target.path = followUp.Path();
        target.objectId = followUp.ObjectId();
        break;
    }
    default:
        if (record.jump && record.object) {
            target.workspace = workspaceOf(record);
            target.open = target.workspace != nullptr;
            return target;
        }
        break;
    }
    return target;
}

void TPlotforgeMainForm::OnJumpOpenFormForObject(QObject *observer, const QString &, void *, void *ccUserInfo, void *)
{
    if (observer != this || !ccUserInfo)
        return;
    // The record lives only while the core library notifies: copy it now.
    auto copy = std::make_shared<STJumpRecord>(*static_cast<const STJumpRecord *>(ccUserInfo));
    StartHubThread([this, copy] {
        const TJumpTarget target = ResolveJumpTarget(copy.get());
        if (!target.open)
            return;
        QueueWhileAlive([target] {
            if (!CurrentWorkspaceDesignForm())
                return;
            if (target.workspace)
                ActivateOrOpenWorkspace(target.workspace, target.followUpInfo);
            else if (!target.objectId.isEmpty())
                ReopenTornOffDesignerOfFile(target.path, target.objectId, target.followUpInfo);
            else
                ActivateOrOpenWorkspaceFile(target.path, target.followUpInfo);
        });
    });
}
