// Form services and design forms.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;

namespace {

// A raw text that the entry writes into a pointer; the member hands it on
// unconverted and the caller frees it (the handed-over text pattern).
class HandedOverText : public Marshaller {
public:
    explicit HandedOverText(char *&target) : m_target(target) { m_target = nullptr; }
    char **pass() { return &m_target; }

private:
    char *&m_target;
};

template <class Entry, class... A> char *handedOverText(Entry entry, A &&...args)
{
    return callFor<HandedOverText, char *>(entry, std::forward<A>(args)...);
}

} // namespace

void *TCCZelmora::createFormService(libkorInterface::TCMFormType formTypeIndex)
{
    return call(kor::createFormService, FCCHandle, formTypeIndex);
}

void TCCZelmora::deleteFormService(void *hFormService) { call(kor::deleteFormService, FCCHandle, hFormService); }

void TCCZelmora::openFormService(void *hFormService) { call(kor::openFormService, FCCHandle, hFormService); }

void TCCZelmora::closeFormService(void *hFormService) { call(kor::closeFormService, FCCHandle, hFormService); }

void *TCCZelmora::getFormServiceUsingHolder(void *hFormService)
{
    return call(kor::getFormServiceUsingHolder, FCCHandle, hFormService);
}

void TCCZelmora::setFormServiceUsingHolder(void *hFormService, void *hUsingHolder)
{
    call(kor::setFormServiceUsingHolder, FCCHandle, hFormService, hUsingHolder);
}

void *TCCZelmora::obtainFormServiceCMFormRef(void *hCMFormService)
{
    return call(kor::obtainFormServiceCMFormRef, FCCHandle, hCMFormService);
}

bool TCCZelmora::obtainFormServiceIsUsingUnderHolder(void *hFormService, void *hHolder)
{
    return callBool(kor::obtainFormServiceIsUsingUnderHolder, FCCHandle, hFormService, hHolder);
}

void TCCZelmora::designFormSetDirtyObjectUpdatedCallback(void *hFormService, TDirtyObjectUpdatedCallback callback)
{
    call(kor::designFormSetDirtyObjectUpdatedCallback, FCCHandle, hFormService, callback);
}

void TCCZelmora::designFormRecoverableSetRecoveryInfo(void *hFormService, void *handle, qint64 formID,
                                                      void *autoSaveCallback, void *recoverCallback, void *Jump)
{
    call(kor::designFormRecoverableSetRecoveryInfo, FCCHandle, hFormService, handle, formID, autoSaveCallback,
         recoverCallback, Jump);
}

void TCCZelmora::designFormRecoverableSetRecoveryInfoWithKey(void *hFormService, void *handle, qint64 formID,
                                                             void *autoSaveCallback, void *recoverCallback,
                                                             void *Jump)
{
    call(kor::designFormRecoverableSetRecoveryInfoWithKey, FCCHandle, hFormService, handle, formID,
         autoSaveCallback, recoverCallback, Jump);
}

void TCCZelmora::designFormRecoverableSetIsFormModifiedCallback(void *hFormService, void *handle, qint64 formID,
                                                                void *callback)
{
    call(kor::designFormRecoverableSetIsFormModifiedCallback, FCCHandle, hFormService, handle, formID, callback);
}

void TCCZelmora::designFormPrepareDuplicateObject(void *hFormService, void *hObject)
{
    call(kor::designFormPrepareDuplicateObject, FCCHandle, hFormService, hObject);
}

void TCCZelmora::designFormPrepareExistingObject(void *hFormService, void *hObject)
{
    call(kor::designFormPrepareExistingObject, FCCHandle, hFormService, hObject);
}

void TCCZelmora::designFormPrepareNewObject(void *hFormService, void *hParentObject,
                                            libkorInterface::TCMObjectType objectTypeIndex)
{
    call(kor::designFormPrepareNewObject, FCCHandle, hFormService, hParentObject, objectTypeIndex);
}

void TCCZelmora::designFormPrepareExternalFileSource(void *hFormService, const QString &filePath, void *hParent)
{
    call(kor::designFormPrepareExternalFileSource, FCCHandle, hFormService, TextIn(filePath), hParent);
}

bool TCCZelmora::designFormFetch(void *hFormService) { return callBool(kor::designFormFetch, FCCHandle, hFormService); }

bool TCCZelmora::designFormIsNew(void *hFormService) { return callBool(kor::designFormIsNew, FCCHandle, hFormService); }

bool TCCZelmora::designFormIsUsingExternalFileSource(void *hFormService)
{
    return callBool(kor::designFormIsUsingExternalFileSource, FCCHandle, hFormService);
}

libkorInterface::TCMDesignFormMode TCCZelmora::designFormObtainDesignFormMode(void *hFormService)
{
    return libkorInterface::TCMDesignFormMode(call(kor::designFormObtainDesignFormMode, FCCHandle, hFormService));
}

qint32 TCCZelmora::designFormSave(void *hFormService, bool saveAs)
{
    return call(kor::designFormSave, FCCHandle, hFormService, flag(saveAs));
}

TCCZelmora::TPropertySet TCCZelmora::designFormObtainProperties_General(void *hFormService,
                                                                        libkorInterface::TCMObjectType objectType)
{
    return optionSet(kor::designFormObtainProperties_General, FCCHandle, hFormService, objectType, result);
}

TCCZelmora::TPropertySet TCCZelmora::designFormObtainProperties_ObjectRelated(void *hFormService, void *hObject)
{
    return optionSet(kor::designFormObtainProperties_ObjectRelated, FCCHandle, hFormService, hObject, result);
}

QByteArray TCCZelmora::designFormObtainSQL(void *hFormService, bool saveAs, const QString &newName)
{
    return byteText(kor::designFormObtainSQL, FCCHandle, hFormService, flag(saveAs), TextIn(newName), result);
}

QByteArray TCCZelmora::designFormObtainSQLForPreviewType(void *hFormService, qint32 previewTypeInt)
{
    return byteText(kor::designFormObtainSQLForPreviewType, FCCHandle, hFormService, previewTypeInt, result);
}

bool TCCZelmora::designFormValidateJSON(void *hFormService, const QString &JSON)
{
    return callBool(kor::designFormValidateJSON, FCCHandle, hFormService, TextIn(JSON));
}

bool TCCZelmora::designFormIsNameAvailable(void *hFormService, const QString &name)
{
    return callBool(kor::designFormIsNameAvailable, FCCHandle, hFormService, TextIn(name));
}

void *TCCZelmora::designFormGetContextObjectRef(void *hFormService)
{
    return call(kor::designFormGetContextObjectRef, FCCHandle, hFormService);
}

void *TCCZelmora::designFormGetDirtyObjectRef(void *hFormService)
{
    return call(kor::designFormGetDirtyObjectRef, FCCHandle, hFormService);
}

void *TCCZelmora::designFormGetControlService(void *hFormService,
                                              libkorInterface::TCMObjectDesignControlServiceKey controlServiceKey)
{
    return call(kor::designFormGetControlService, FCCHandle, hFormService, controlServiceKey);
}

void *TCCZelmora::designFormGetShortcutVariant(void *hFormService)
{
    return call(kor::designFormGetShortcutVariant, FCCHandle, hFormService);
}

bool TCCZelmora::designFormSQLtoDirtyObject(void *hFormService, const QString &sql, bool uniquifyConflictingName)
{
    return callBool(kor::designFormSQLtoDirtyObject, FCCHandle, hFormService, TextIn(sql),
                    flag(uniquifyConflictingName));
}

void TCCZelmora::designFormChangeDirtyObjectParentHolder(void *hCMFormService, void *hCMHolder)
{
    call(kor::designFormChangeDirtyObjectParentHolder, FCCHandle, hCMFormService, hCMHolder);
}

bool TCCZelmora::designFormSchemaCreate(void *hCMServer, const QString &name)
{
    return callBool(kor::designFormSchemaCreate, FCCHandle, hCMServer, TextIn(name));
}

void TCCZelmora::designFormSetConcatedPropertiesString(void *hCMBase, const QString &inputStr, qint32 prop,
                                                       qint32 version)
{
    call(kor::designFormSetConcatedPropertiesString, hCMBase, TextIn(inputStr), prop, version);
}

QString TCCZelmora::designFormObtainConcatedPropertiesString(void *hCMBase, qint32 prop, qint32 version)
{
    return text(kor::designFormObtainConcatedPropertiesString, hCMBase, prop, version, result);
}

char *TCCZelmora::designFormObtainQueryScript(void *hCMBase, qint32 prop, bool explain)
{
    return handedOverText(kor::designFormObtainQueryScript, FCCHandle, hCMBase, prop, flag(explain), result);
}

char *TCCZelmora::designFormGuessStageExpression(const char *stageOperator, libkorInterface::TCCConnType connType,
                                                 qint32 version)
{
    return handedOverText(kor::designFormGuessStageExpression, FCCHandle, stageOperator, connType, version, result);
}

char *TCCZelmora::designFormObtainExecFunctionScript(void *hCMBase, const QString &script)
{
    return handedOverText(kor::designFormObtainExecFunctionScript, FCCHandle, hCMBase, TextIn(script), result);
}

TCCZelmora::TPropertySet TCCZelmora::designFormObtainJSONSchemaPropertySupport(void *handle, quint8 flag)
{
    return optionSet(kor::designFormObtainJSONSchemaPropertySupport, FCCHandle, handle, flag, result);
}

char *TCCZelmora::designFormObtainClipboardText(void *hCMFormService, const QList<void *> &objectList)
{
    return handedOverText(kor::designFormObtainClipboardText, FCCHandle, hCMFormService, HandleVectorIn(objectList),
                          result);
}

bool TCCZelmora::formLoadProfile(void *hCMFormService, void *hCMProfile, const QString &filePath)
{
    return callBool(kor::formLoadProfile, FCCHandle, hCMFormService, hCMProfile, TextIn(filePath));
}

bool TCCZelmora::formSaveProfile(void *hCMFormService)
{
    return callBool(kor::formSaveProfile, FCCHandle, hCMFormService);
}

bool TCCZelmora::formSaveAsNewProfile(void *hCMFormService, const QString &newName)
{
    return callBool(kor::formSaveAsNewProfile, FCCHandle, hCMFormService, TextIn(newName));
}

void TCCZelmora::formPerformActionWithMap(void *hCMFormService, void *map, const QString &usageMeta)
{
    call(kor::formPerformActionWithMap, FCCHandle, hCMFormService, map, TextIn(usageMeta));
}
