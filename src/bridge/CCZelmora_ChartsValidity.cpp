// Charts workspace form: validity of objects, the relations between them,
// undo and redo, long-action brackets and the source connections of data
// sources.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;

bool TCCZelmora::chartsWorkspaceFormDeleteDataSouceCheckInUse(void *hCMFormService, void *hChartsDataSource)
{
    return callBool(kor::chartsWorkspaceFormDeleteDataSouceCheckInUse, FCCHandle, hCMFormService, hChartsDataSource);
}

bool TCCZelmora::chartsWorkspaceFormDeleteDataSourceServerCheckInUse(void *hCMFormService, void *hChartsDataSource,
                                                                     void *hServer)
{
    return callBool(kor::chartsWorkspaceFormDeleteDataSourceServerCheckInUse, FCCHandle, hCMFormService,
                    hChartsDataSource, hServer);
}

bool TCCZelmora::chartsWorkspaceFormDeleteDataSourceTableCheckInUse(void *hCMFormService, void *hChartsDataSource,
                                                                    void *hNode)
{
    return callBool(kor::chartsWorkspaceFormDeleteDataSourceTableCheckInUse, FCCHandle, hCMFormService,
                    hChartsDataSource, hNode);
}

bool TCCZelmora::chartsWorkspaceFormDeleteChartCheckInUse(void *hCMFormService, void *hChartsChart)
{
    return callBool(kor::chartsWorkspaceFormDeleteChartCheckInUse, FCCHandle, hCMFormService, hChartsChart);
}

bool TCCZelmora::chartsWorkspaceFormDeleteChartDataSourceInUse(void *hCMFormService, void *hChartsChart,
                                                               void *hChartsDataSource)
{
    return callBool(kor::chartsWorkspaceFormDeleteChartDataSourceInUse, FCCHandle, hCMFormService, hChartsChart,
                    hChartsDataSource);
}

QString TCCZelmora::chartsWorkspaceFormObtainPendingObjectWarningMessage(void *hCMFormService, void *hCMObject)
{
    return guardedText(kor::chartsWorkspaceFormObtainPendingObjectWarningMessage, FCCHandle, hCMFormService,
                       hCMObject, result);
}

bool TCCZelmora::chartsWorkspaceFormObtainIsValid(void *hCMFormService, void *hCMObject)
{
    return callBool(kor::chartsWorkspaceFormObtainIsValid, FCCHandle, hCMFormService, hCMObject);
}

qint32 TCCZelmora::chartsWorkspaceFormObtainObjectDisplayStatus(void *hCMFormService, void *hCMObject)
{
    return call(kor::chartsWorkspaceFormObtainObjectDisplayStatus, FCCHandle, hCMFormService, hCMObject);
}

QString TCCZelmora::chartsWorkspaceFormObtainInvalidObjectErrorMessage(void *hCMFormService, void *hCMObject)
{
    return guardedText(kor::chartsWorkspaceFormObtainInvalidObjectErrorMessage, FCCHandle, hCMFormService, hCMObject,
                       result);
}

bool TCCZelmora::chartsWorkspaceFormValidateWorkspace(void *hCMFormService, bool forceSilence)
{
    return callBool(kor::chartsWorkspaceFormValidateWorkspace, FCCHandle, hCMFormService, flag(forceSilence));
}

bool TCCZelmora::chartsWorkspaceFormValidateDataSource(void *hCMFormService, void *hChartsDataSource,
                                                       bool forceSilence)
{
    return callBool(kor::chartsWorkspaceFormValidateDataSource, FCCHandle, hCMFormService, hChartsDataSource,
                    flag(forceSilence));
}

bool TCCZelmora::chartsWorkspaceFormValidateChart(void *hCMFormService, void *hChartsChart, bool forceSilence)
{
    return callBool(kor::chartsWorkspaceFormValidateChart, FCCHandle, hCMFormService, hChartsChart,
                    flag(forceSilence));
}

bool TCCZelmora::chartsWorkspaceFormValidateDashboard(void *hCMFormService, void *hChartsDashboard, bool forceSilence)
{
    return callBool(kor::chartsWorkspaceFormValidateDashboard, FCCHandle, hCMFormService, hChartsDashboard,
                    flag(forceSilence));
}

void TCCZelmora::chartsWorkspaceFormFetchObjectRelation(void *hCMFormService, void *hCMObject, bool postRelated)
{
    call(kor::chartsWorkspaceFormFetchObjectRelation, FCCHandle, hCMFormService, hCMObject, flag(postRelated));
}

void TCCZelmora::chartsWorkspaceFormLockObjectRelations(void *hCMFormService)
{
    call(kor::chartsWorkspaceFormLockObjectRelations, FCCHandle, hCMFormService);
}

void TCCZelmora::chartsWorkspaceFormUnlockObjectRelations(void *hCMFormService)
{
    call(kor::chartsWorkspaceFormUnlockObjectRelations, FCCHandle, hCMFormService);
}

void *TCCZelmora::chartsWorkspaceFormGetObjectRelationObject(void *objectRelationHandle)
{
    return call(kor::chartsWorkspaceFormGetObjectRelationObject, objectRelationHandle);
}

void *TCCZelmora::chartsWorkspaceFormGetObjectRelationUsingList(void *objectRelationHandle)
{
    return call(kor::chartsWorkspaceFormGetObjectRelationUsingList, objectRelationHandle);
}

void *TCCZelmora::chartsWorkspaceFormGetObjectRelationUsedByList(void *objectRelationHandle)
{
    return call(kor::chartsWorkspaceFormGetObjectRelationUsedByList, objectRelationHandle);
}

bool TCCZelmora::chartsWorkspaceFormUndo(void *hCMFormService)
{
    return callBool(kor::chartsWorkspaceFormUndo, FCCHandle, hCMFormService);
}

bool TCCZelmora::chartsWorkspaceFormRedo(void *hCMFormService)
{
    return callBool(kor::chartsWorkspaceFormRedo, FCCHandle, hCMFormService);
}

void TCCZelmora::chartsWorkspaceFormBeginUndoSession(void *hCMFormService)
{
    call(kor::chartsWorkspaceFormBeginUndoSession, FCCHandle, hCMFormService);
}

void TCCZelmora::chartsWorkspaceFormEndUndoSession(void *hCMFormService)
{
    call(kor::chartsWorkspaceFormEndUndoSession, FCCHandle, hCMFormService);
}

void TCCZelmora::chartsWorkspaceFormNotifyActionBegin(void *hCMFormService)
{
    call(kor::chartsWorkspaceFormNotifyActionBegin, FCCHandle, hCMFormService);
}

void TCCZelmora::chartsWorkspaceFormNotifyActionDone(void *hCMFormService)
{
    call(kor::chartsWorkspaceFormNotifyActionDone, FCCHandle, hCMFormService);
}

QString TCCZelmora::chartsWorkspaceFormObtainIncompatibleObjectErrorMessage(void *hCMFormService, void *hCMObject)
{
    return guardedText(kor::chartsWorkspaceFormObtainIncompatibleObjectErrorMessage, FCCHandle, hCMFormService,
                       hCMObject, result);
}

bool TCCZelmora::chartsWorkspaceFormOpenServer(void *hCMFormService, void *hChartsDataSource, void *hServer,
                                               bool needFetchServerInfo)
{
    return callBool(kor::chartsWorkspaceFormOpenServer, FCCHandle, hCMFormService, hChartsDataSource, hServer,
                    flag(needFetchServerInfo));
}

bool TCCZelmora::chartsWorkspaceFormCloseServer(void *hCMFormService, void *hServer)
{
    return callBool(kor::chartsWorkspaceFormCloseServer, FCCHandle, hCMFormService, hServer);
}

bool TCCZelmora::chartsWorkspaceFormChangeConnectionPassword(void *hCMFormService, void *hServer)
{
    return callBool(kor::chartsWorkspaceFormChangeConnectionPassword, FCCHandle, hCMFormService, hServer);
}

void TCCZelmora::chartsWorkspaceFormResetAllServerPasswordsAndClearLocalCache(void *hCMFormService)
{
    call(kor::chartsWorkspaceFormResetAllServerPasswordsAndClearLocalCache, FCCHandle, hCMFormService);
}

void TCCZelmora::chartsWorkspaceFormResetServerPasswords(void *hCMFormService, void *hChartsObject)
{
    call(kor::chartsWorkspaceFormResetServerPasswords, FCCHandle, hCMFormService, hChartsObject);
}

void *TCCZelmora::chartsWorkspaceFormObtainWorkspaceOwner(void *hCMFormService)
{
    return call(kor::chartsWorkspaceFormObtainWorkspaceOwner, FCCHandle, hCMFormService);
}

QString TCCZelmora::chartsWorkspaceFormObtainChartsWorkspaceHashedPath(void *hCMFormService)
{
    return text(kor::chartsWorkspaceFormObtainChartsWorkspaceHashedPath, FCCHandle, hCMFormService, result);
}

bool TCCZelmora::chartsWorkspaceFormSetupWorkspaceFromDataObject(void *hCMFormService, void *hBase)
{
    return callBool(kor::chartsWorkspaceFormSetupWorkspaceFromDataObject, FCCHandle, hCMFormService, hBase);
}

bool TCCZelmora::chartsWorkspaceFormSetupWorkspaceFromSQL(void *hCMFormService, void *hHolder,
                                                          const QString &sqlName, const QString &sql)
{
    return callBool(kor::chartsWorkspaceFormSetupWorkspaceFromSQL, FCCHandle, hCMFormService, hHolder,
                    TextIn(sqlName), TextIn(sql));
}

bool TCCZelmora::chartsWorkspaceFormCheckHolderAndSQLIsValidForWorkspace(void *hCMFormService, void *hHolder,
                                                                         const QString &sql)
{
    return callBool(kor::chartsWorkspaceFormCheckHolderAndSQLIsValidForWorkspace, FCCHandle, hCMFormService, hHolder,
                    TextIn(sql));
}
