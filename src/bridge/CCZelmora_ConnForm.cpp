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

bool TCCZelmora::connFormDiscoverMembers(void *hCMFormService)
{
    return callBool(kor::connFormDiscoverMembers, FCCHandle, hCMFormService);
}

void TCCZelmora::connFormUpdateParent(void *hFormService, void *hParent)
{
    call(kor::connFormUpdateParent, FCCHandle, hFormService, hParent);
}

qint32 TCCZelmora::connFormSave(void *hFormService, bool saveAs)
{
    return call(kor::connFormSave, FCCHandle, hFormService, ZBool(saveAs ? 1 : 0));
}

void *TCCZelmora::connFormDuplicateProfile(void *hCMFormService, void *hProfile)
{
    return call(kor::connFormDuplicateProfile, FCCHandle, hCMFormService, hProfile);
}

void *TCCZelmora::connFormAddProfile(void *hCMFormService)
{
    return call(kor::connFormAddProfile, FCCHandle, hCMFormService);
}

QString TCCZelmora::obtainFunctionRunSQL(void *hCMBase)
{
    return text(kor::obtainFunctionRunSQL, FCCHandle, hCMBase, result);
}

QString TCCZelmora::obtainPackageRunSQL(void *hCMBase) { return obtainFunctionRunSQL(hCMBase); }

bool TCCZelmora::checkFunctionIsDebuggable(void *hCMBase, bool muteError)
{
    return callBool(kor::checkFunctionIsDebuggable, FCCHandle, hCMBase, ZBool(muteError ? 1 : 0));
}

bool TCCZelmora::checkPackageIsDebuggable(void *hCMBase) { return checkFunctionIsDebuggable(hCMBase, false); }

bool TCCZelmora::connFormRenameProfile(void *hCMFormService, void *hProfile, const QString &newName)
{
    const QByteArray name = toUtf8(newName);
    return call(kor::connFormRenameProfile, FCCHandle, hCMFormService, hProfile, name.constData()) != 0;
}

QString TCCZelmora::connFormExportToZelmoraURI(void *hCMFormService, void *hProfile)
{
    return adoptText(call(kor::connFormExportToZelmoraURI, FCCHandle, hCMFormService, hProfile));
}

QString TCCZelmora::connFormExportToURI(void *hCMFormService, void *hProfile)
{
    return adoptText(call(kor::connFormExportToURI, FCCHandle, hCMFormService, hProfile));
}

bool TCCZelmora::connFormImportFromZelmoraURI(void *hCMFormService, void *hProfile, const QString &uri)
{
    const QByteArray text = toUtf8(uri);
    return call(kor::connFormImportFromZelmoraURI, FCCHandle, hCMFormService, hProfile, text.constData()) != 0;
}

bool TCCZelmora::connFormImportFromURI(void *hCMFormService, void *hProfile, const QString &uri)
{
    const QByteArray text = toUtf8(uri);
    return call(kor::connFormImportFromURI, FCCHandle, hCMFormService, hProfile, text.constData()) != 0;
}
