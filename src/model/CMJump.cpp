/*
 * Works out what a saved link shows: its picture, description, object type and path.
 * fetchProperties fills the caches from the core object, and GetImageIndex later answers from
 * them.
 */
#include "CMJump.h"

#include "CCZelmora.h"
#include "CMHolder.h"
#include "ZelmoraRoutines_LibKor.h"

#include <memory>

using namespace libkorInterface;

TCMJump::TCMJump() { FNamePropertyIndex = NameProperty; }

qint32 TCMJump::GetJumpImageIndex()
{
    switch (FormType()) {
    case FormTypeTableView: return 455;
    case FormTypeReportView:
    case FormTypeReportDesign: return 415;
    case FormTypeQueryView: return 402;
    case FormTypeAggregationPipelineForm_MONGODB: return 1;
    case FormTypeDesignForm: {
        // A short-lived object of the designed class, only for its picture.
        std::unique_ptr<TCMBase> sample(CreateCMObjectOfType(SerializedObjectType()));
        return sample ? sample->GetImageIndex() : -1;
    }
    default: return -1;
    }
}

QString TCMJump::ObtainLocalizedDescription()
{
    return CoreFacade ? CoreFacade->jumpObtainFormLocalizedDescription(FCCHandle) : QString();
}

void TCMJump::fetchProperties()
{
    FName_Cache = GetName();
    FImageIndex_Cache = GetJumpImageIndex();
    FLocalizedDescription_Cache = ObtainLocalizedDescription();
    FFormObjectType_Cache = SerializedObjectType();
    // A jump that names no place has no path.
    TCMHolderPath holderPath;
    holderPath.FCCHandle = HolderPath();
    // Clearing matters on a repeated fetch, which would otherwise keep the path of an earlier
    // place.
    if (!holderPath.FCCHandle) {
        FPath_Cache.clear();
        return;
    }
    // The holder path is a core object of its own, so the caller's bracket on the jump does not
    // cover it. Its handle must be set before this bracket opens.
    TCMAccessBracket access(holderPath, TCMAccessBracket::Read);
    holderPath.fetchProperties();
    FPath_Cache = holderPath.FPath_Cache;
}
