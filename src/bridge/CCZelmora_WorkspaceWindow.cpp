// The workspace window's own requests to the core library.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;

bool TCCZelmora::zelmoraSyncConflictReload(void *hObject, void *clientContext)
{
    return callBool(kor::zelmoraSyncConflictReload, FCCHandle, hObject, clientContext);
}
