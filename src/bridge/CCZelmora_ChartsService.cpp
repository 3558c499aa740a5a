// Charts workspace form service: the window's routines and the operations on
// the whole workspace.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;

void TCCZelmora::chartsWorkspaceFormSetAskPasswordCallbackFunc(void *hCMFormService, TChartsAskPasswordCallback callback)
{
    call(kor::chartsWorkspaceFormSetAskPasswordCallbackFunc, FCCHandle, hCMFormService, callback);
}

void TCCZelmora::chartsWorkspaceFormSetServerBeginConnectingCallbackFunc(void *hCMFormService, void *uiForm,
                                                                         qint64 formID,
                                                                         TChartsServerConnectingCallback callback)
{
    call(kor::chartsWorkspaceFormSetServerBeginConnectingCallbackFunc, FCCHandle, hCMFormService, uiForm,
         std::int64_t(formID), callback);
}

void TCCZelmora::chartsWorkspaceFormSetServerEndConnectingCallbackFunc(void *hCMFormService, void *uiForm,
                                                                       qint64 formID,
                                                                       TChartsServerEndConnectingCallback callback)
{
    call(kor::chartsWorkspaceFormSetServerEndConnectingCallbackFunc, FCCHandle, hCMFormService, uiForm,
         std::int64_t(formID), callback);
}

void TCCZelmora::chartsWorkspaceFormSetServerStatusBecomeClosedCallbackFunc(void *hCMFormService, void *uiForm,
                                                                            qint64 formID,
                                                                            TChartsServerConnectingCallback callback)
{
    call(kor::chartsWorkspaceFormSetServerStatusBecomeClosedCallbackFunc, FCCHandle, hCMFormService, uiForm,
         std::int64_t(formID), callback);
}

void TCCZelmora::chartsWorkspaceFormSetBrowseImageCallbackFunc(void *hCMFormService, void *uiForm, qint64 formID,
                                                               TChartsBrowseImageCallback callback)
{
    call(kor::chartsWorkspaceFormSetBrowseImageCallbackFunc, FCCHandle, hCMFormService, uiForm, std::int64_t(formID),
         callback);
}

void TCCZelmora::chartsWorkspaceFormSetRenameCallbackFunc(void *hCMFormService, void *uiForm, qint64 formID,
                                                          TChartsRenameCallback callback)
{
    call(kor::chartsWorkspaceFormSetRenameCallbackFunc, FCCHandle, hCMFormService, uiForm, std::int64_t(formID),
         callback);
}

void TCCZelmora::chartsWorkspaceFormChangeFileServerFilePathCallbackFunc(void *hCMFormService, void *uiForm,
                                                                         qint64 formID, void *callback)
{
    call(kor::chartsWorkspaceFormChangeFileServerFilePathCallbackFunc, FCCHandle, hCMFormService, uiForm,
         std::int64_t(formID), callback);
}

void TCCZelmora::chartsWorkspaceFormPrepareClose(void *hCMFormService, bool &needSave, bool &canClose)
{
    call(kor::chartsWorkspaceFormPrepareClose, FCCHandle, hCMFormService, BoolRef(needSave), BoolRef(canClose));
}

void TCCZelmora::chartsWorkspaceFormPrepareSampleFileSource(void *hCMFormService)
{
    call(kor::chartsWorkspaceFormPrepareSampleFileSource, FCCHandle, hCMFormService);
}

void *TCCZelmora::chartsWorkspaceObtainDVContext(void *hCMFormService)
{
    return call(kor::chartsWorkspaceObtainDVContext, FCCHandle, hCMFormService);
}

void *TCCZelmora::chartsWorkspaceFormObtainDiagram(void *hCMFormService, void *hChartsDataSource)
{
    return call(kor::chartsWorkspaceFormObtainDiagram, FCCHandle, hCMFormService, hChartsDataSource);
}

QString TCCZelmora::chartsWorkspaceFormObtainSnapshotPath(void *hCMFormService, void *hChartsObject)
{
    return text(kor::chartsWorkspaceFormObtainSnapshotPath, FCCHandle, hCMFormService, hChartsObject, result);
}

void TCCZelmora::chartsWorkspaceFormRunRightClickAction(void *hCMFormService, void *hRightClickAction)
{
    call(kor::chartsWorkspaceFormRunRightClickAction, FCCHandle, hCMFormService, hRightClickAction);
}

void TCCZelmora::chartsRunRightClickAction(void *hRightClickAction)
{
    call(kor::chartsRunRightClickAction, FCCHandle, hRightClickAction);
}

void TCCZelmora::chartsWorkspaceFormRunUIResponseAction(void *hCMFormService, void *hUIResponseAction)
{
    call(kor::chartsWorkspaceFormRunUIResponseAction, FCCHandle, hCMFormService, hUIResponseAction);
}

void TCCZelmora::chartsWorkspaceFormRunUIResponseActionWithResult(void *hCMFormService, void *hUIResponseAction,
                                                                  bool uiResponseResult)
{
    call(kor::chartsWorkspaceFormRunUIResponseActionWithResult, FCCHandle, hCMFormService, hUIResponseAction,
         flag(uiResponseResult));
}

bool TCCZelmora::chartsWorkspaceFormCanPrintObject(void *hCMFormService, void *hChartsObject)
{
    return callBool(kor::chartsWorkspaceFormCanPrintObject, FCCHandle, hCMFormService, hChartsObject);
}

void TCCZelmora::chartsWorkspaceFormPrintObject(void *hCMFormService, void *hChartsObject,
                                                libkorInterface::TCMChartsPrintType fileType, const char *filePath)
{
    call(kor::chartsWorkspaceFormPrintObject, FCCHandle, hCMFormService, hChartsObject, std::uint32_t(fileType),
         filePath);
}

bool TCCZelmora::chartsWorkspaceFormHasPendingChangesToApply(void *hCMFormService, void *hChartsObject)
{
    return callBool(kor::chartsWorkspaceFormHasPendingChangesToApply, FCCHandle, hCMFormService, hChartsObject);
}

bool TCCZelmora::chartsWorkspaceFormHasPendingChangesToDiscard(void *hCMFormService, void *hChartsObject)
{
    return callBool(kor::chartsWorkspaceFormHasPendingChangesToDiscard, FCCHandle, hCMFormService, hChartsObject);
}

bool TCCZelmora::chartsWorkspaceFormHasSQLCriteriaPendingChanges(void *hCMFormService, void *hChartsObject,
                                                                 void *hSQLCriteriaObject)
{
    return callBool(kor::chartsWorkspaceFormHasSQLCriteriaPendingChanges, FCCHandle, hCMFormService, hChartsObject,
                    hSQLCriteriaObject);
}

bool TCCZelmora::chartsWorkspaceFormDiscardPendingChanges(void *hCMFormService, void *hChartsObject)
{
    return callBool(kor::chartsWorkspaceFormDiscardPendingChanges, FCCHandle, hCMFormService, hChartsObject);
}

bool TCCZelmora::chartsWorkspaceFormApplyChanges(void *hCMFormService, void *hChartsObject)
{
    return callBool(kor::chartsWorkspaceFormApplyChanges, FCCHandle, hCMFormService, hChartsObject);
}

bool TCCZelmora::chartsWorkspaceFormRefreshData(void *hCMFormService, void *hChartsObject)
{
    return callBool(kor::chartsWorkspaceFormRefreshData, FCCHandle, hCMFormService, hChartsObject);
}

bool TCCZelmora::chartsWorkspaceFormCloseObjectDesign(void *hCMFormService, void *hChartsObject)
{
    return callBool(kor::chartsWorkspaceFormCloseObjectDesign, FCCHandle, hCMFormService, hChartsObject);
}

bool TCCZelmora::chartsWorkspaceFormCloseAllObjectsDesign(void *hCMFormService)
{
    return callBool(kor::chartsWorkspaceFormCloseAllObjectsDesign, FCCHandle, hCMFormService);
}

bool TCCZelmora::chartsWorkspaceFormCloseAllObjectsDesignExcept(void *hCMFormService, void *hChartsObject)
{
    return callBool(kor::chartsWorkspaceFormCloseAllObjectsDesignExcept, FCCHandle, hCMFormService, hChartsObject);
}

libkorInterface::TCMJsonForwardCompatibleState
TCCZelmora::chartsWorkspaceFormObtainForwardCompatibleState(void *hCMFormService, void *hChartsObject)
{
    return libkorInterface::TCMJsonForwardCompatibleState(
        call(kor::chartsWorkspaceFormObtainForwardCompatibleState, FCCHandle, hCMFormService, hChartsObject));
}

bool TCCZelmora::chartsWorkspaceFormDeleteChartsObjects(void *hCMFormService, const QList<void *> &objectList,
                                                        const QList<void *> &showingObjectList)
{
    return callBool(kor::chartsWorkspaceFormDeleteChartsObjects, FCCHandle, hCMFormService, HandleVectorIn(objectList),
                    HandleVectorIn(showingObjectList));
}

bool TCCZelmora::chartsWorkspaceFormAreChartsObjectsCopyable(void *hCMFormService, const QList<void *> &objectList)
{
    return callBool(kor::chartsWorkspaceFormAreChartsObjectsCopyable, FCCHandle, hCMFormService,
                    HandleVectorIn(objectList));
}

void TCCZelmora::chartsWorkspaceFormDuplicateChartsObjects(void *hCMFormService, const QList<void *> &objectList)
{
    call(kor::chartsWorkspaceFormDuplicateChartsObjects, FCCHandle, hCMFormService, HandleVectorIn(objectList));
}
