// The charts library's workspace context as a diagram-view context: the
// handle is the diagram library's context that holds every diagram of one
// open workspace. The charts library made it and frees it; the wrapper only
// adopts it, so that views can be placed on it.
#pragma once

#include "VFBase.h"

class TDVWorkspace : public TVFContext
{
public:
    TDVWorkspace(QObject *AOwner, void *ADVContextHandle) : TVFContext(AOwner, ADVContextHandle) {}
};
