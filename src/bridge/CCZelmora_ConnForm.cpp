// The connection editor's form services.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;

void TCCZelmora::connFormSetDirtyObjectUpdatedCallback(void *hFormService, TDirtyObjectUpdatedCallback callback)
{
    call(kor::connFormSetDirtyObjectUpdatedCallback, FCCHandle, hFormService, callback);
}

void TCCZelmora::connFormCompleteWorkingCopy(void *hFormService)
{
    call(kor::connFormCompleteWorkingCopy, FCCHandle, hFormService);
}

qint32 TCCZelmora::connFormTestConnnection(void *hFormService, TAskPasswordCallback callback, void *hProfile)
{
    return call(kor::connFormTestConnnection, FCCHandle, hFormService, reinterpret_cast<void *>(callback), hProfile);
}

void TCCZelmora::connFormCancelTestConnection(void *hFormService)
{
    call(kor::connFormCancelTestConnection, FCCHandle, hFormService);
}

void TCCZelmora::connFormUpdateParent(void *hFormService, void *hParent)
{
    call(kor::connFormUpdateParent, FCCHandle, hFormService, hParent);
}

qint32 TCCZelmora::connFormSave(void *hFormService, bool saveAs)
{
    return call(kor::connFormSave, FCCHandle, hFormService, ZBool(saveAs ? 1 : 0));
}
