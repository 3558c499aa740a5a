#include "CMPhysicalAttributes.h"

TCMPhysicalAttributes_ORA::TCMPhysicalAttributes_ORA()
{
    FNamePropertyIndex = 0;
    FDisplayNamePropertyIndex = 1;
}

void TCMPhysicalAttributes_ORA::fetchProperties() { FName_Cache = GetName(); }
