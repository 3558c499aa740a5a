#include "HubObjectKinds.h"

#include "KorInterface.h"
#include "ZelmoraRoutines_LibKor.h"

namespace {

bool isInstanceOfType(const TCMBase *object, libkorInterface::TCMObjectType type)
{
    if (!object)
        return false;
    const TCMBaseClass cmClass = ObtainCMClassOfObjectType(type);
    return cmClass && cmClass->IsInstance(object);
}

} // namespace

bool IsHubObjectOfType(const TCMBase *object, libkorInterface::TCMObjectType type) { return isInstanceOfType(object, type); }

bool IsHubChartsWorkspace(const TCMBase *object) { return isInstanceOfType(object, libkorInterface::ChartsWorkspace); }

bool IsHubVirtualGroup(const TCMBase *object) { return isInstanceOfType(object, libkorInterface::VirtualGroup); }
