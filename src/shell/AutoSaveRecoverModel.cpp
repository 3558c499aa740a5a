#include "AutoSaveRecoverModel.h"

TRecoverRow ReadRecoverRow(TCMJump &jump, TCMHolderPath &holderPath, void *jumpHandle)
{
    TRecoverRow row;
    jump.FCCHandle = jumpHandle;
    TCMAccessBracket jumpAccess(jump, TCMAccessBracket::Read);
    jump.fetchProperties();
    row.Name = jump.FName_Cache;
    row.Description = jump.FLocalizedDescription_Cache;
    row.ImageIndex = jump.FImageIndex_Cache;

    holderPath.FCCHandle = jump.HolderPath();
    TCMAccessBracket pathAccess(holderPath, TCMAccessBracket::Read);
    holderPath.fetchProperties();
    row.CloudProjectName = holderPath.CloudProjectName();
    row.CloudProjectOwnerUserID = holderPath.CloudProjectOwnerUserID();
    return row;
}
