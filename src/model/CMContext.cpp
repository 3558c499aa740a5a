#include "CMContext.h"

TCMContext::TCMContext() = default;
TCMContext::~TCMContext() = default;

void TCMContext::fetchProperties() { FLocalProjectHandle_Cache = LocalProject(); }

libkorInterface::TCCHolderStatus TCMContext::GetStatus() { return libkorInterface::ssOpened; }

TCMProject::TCMProject()
{
    FNamePropertyIndex = 0;
    FDisplayNamePropertyIndex = 1;
    FChildrenPropertyIndex = 10;
}

TCMProject::~TCMProject() = default;

void TCMProject::fetchProperties()
{
    TCMHolder::fetchProperties();
    FProjectType_Cache = static_cast<libkorInterface::TCMProjectType>(GetIntProp(ProjectTypeProperty));
}

libkorInterface::TCCHolderStatus TCMProject::GetStatus() { return libkorInterface::ssOpened; }
