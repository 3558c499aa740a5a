// Which model objects the hub treats as workspaces and as virtual groups:
// instances of the wrapper class that the model maps the core type to
// (ChartsWorkspace, VirtualGroup). The hub asks the mapping at each test,
// so it follows whatever class the model registers for the type.
#pragma once

#include "KorInterface.h"

class TCMBase;

bool IsHubChartsWorkspace(const TCMBase *object);
bool IsHubVirtualGroup(const TCMBase *object);
// Whether the object is an instance of the class the model maps the type to.
bool IsHubObjectOfType(const TCMBase *object, libkorInterface::TCMObjectType type);
