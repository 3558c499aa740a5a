// Connections, catalogs and schemas; object operations.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

#include <QPair>

using namespace ccmarshal;
using libkorInterface::TCMFlushOption;
using libkorInterface::TCMForeignKeyChecksType;

namespace {

void *routine(TCCZelmora::TAskPasswordCallback callback) { return reinterpret_cast<void *>(callback); }

} // namespace

bool TCCZelmora::openConnection(void *hServer, TAskPasswordCallback callback)
{
    return callBool(kor::openConnection, FCCHandle, hServer, routine(callback));
}

bool TCCZelmora::openConnectionWithJumpFollowUp(void *hServer, TAskPasswordCallback callback,
                                                 void *hJumpFollowUpInfo)
{
    return callBool(kor::openConnectionWithJumpFollowUp, FCCHandle, hServer, routine(callback), hJumpFollowUpInfo);
}

bool TCCZelmora::closeConnection(void *hServer) { return callBool(kor::closeConnection, FCCHandle, hServer); }

bool TCCZelmora::beginUseConnection(void *hServer, bool needFetchServerInfo, TAskPasswordCallback callback)
{
    return callBool(kor::beginUseConnection, FCCHandle, hServer, flag(needFetchServerInfo), routine(callback));
}

bool TCCZelmora::beginUseConnectionSilent(void *hServer, bool needFetchServerInfo, TAskPasswordCallback callback)
{
    return callBool(kor::beginUseConnectionSilent, FCCHandle, hServer, flag(needFetchServerInfo), routine(callback));
}

bool TCCZelmora::endUseConnection(void *hServer) { return callBool(kor::endUseConnection, FCCHandle, hServer); }

bool TCCZelmora::switchConnectionProfile(void *hServer, void *hProfile)
{
    return callBool(kor::switchConnectionProfile, FCCHandle, hServer, hProfile);
}

bool TCCZelmora::openCatalog(void *hCatalog, bool fetchIDCache, bool idCacheFetchSystemObjects)
{
    return callBool(kor::openCatalog, FCCHandle, hCatalog, flag(fetchIDCache), flag(idCacheFetchSystemObjects));
}

bool TCCZelmora::closeCatalog(void *hCatalog) { return callBool(kor::closeCatalog, FCCHandle, hCatalog); }

bool TCCZelmora::openSchema(void *hSchema, bool fetchIDCache, bool idCacheFetchSystemObjects)
{
    return callBool(kor::openSchema, FCCHandle, hSchema, flag(fetchIDCache), flag(idCacheFetchSystemObjects));
}

bool TCCZelmora::closeSchema(void *hSchema) { return callBool(kor::closeSchema, FCCHandle, hSchema); }

bool TCCZelmora::deleteMultipleObjects(const QList<void *> *objectList, bool deleteCascade,
                                       TCMForeignKeyChecksType fkeyChecksType, bool allowMultipleObjectTypes)
{
    return callBool(kor::deleteMultipleObjects, FCCHandle, HandleVectorIn(objectList), flag(deleteCascade),
                    fkeyChecksType, flag(allowMultipleObjectTypes));
}

bool TCCZelmora::forceDeleteObject(void *hCMBase) { return callBool(kor::forceDeleteObject, FCCHandle, hCMBase); }

bool TCCZelmora::emptyObject(void *hCMBase, TCMForeignKeyChecksType fkeyChecksType)
{
    return callBool(kor::emptyObject, FCCHandle, hCMBase, fkeyChecksType);
}

bool TCCZelmora::emptyMultipleObjects(const QList<void *> *objectList, TCMForeignKeyChecksType fkeyChecksType)
{
    return callBool(kor::emptyMultipleObjects, FCCHandle, HandleVectorIn(objectList), fkeyChecksType);
}

bool TCCZelmora::truncateObject(void *hCMBase, TCMForeignKeyChecksType fkeyChecksType)
{
    return callBool(kor::truncateObject, FCCHandle, hCMBase, fkeyChecksType);
}

bool TCCZelmora::truncateMultipleObjects(const QList<void *> *objectList, TCMForeignKeyChecksType fkeyChecksType)
{
    return callBool(kor::truncateMultipleObjects, FCCHandle, HandleVectorIn(objectList), fkeyChecksType);
}

bool TCCZelmora::undropObject(void *hCMBase) { return callBool(kor::undropObject, FCCHandle, hCMBase); }

bool TCCZelmora::undropMultipleObjects(const QList<void *> *objectList)
{
    return callBool(kor::undropMultipleObjects, FCCHandle, HandleVectorIn(objectList));
}

bool TCCZelmora::copyServer(void *hSourceServer, void *hTargetPlace, bool isMove, bool includeSubobject)
{
    return callBool(kor::copyServer, FCCHandle, hSourceServer, hTargetPlace, flag(isMove), flag(includeSubobject));
}

bool TCCZelmora::copyFiles(const QList<void *> *sourceObjectList, const QStringList *sourceFilePathList,
                           void *hTargetPlace, bool isMove)
{
    return callBool(kor::copyFiles, FCCHandle, HandleVectorIn(sourceObjectList), StringVectorIn(sourceFilePathList),
                    hTargetPlace, flag(isMove));
}

bool TCCZelmora::flushServer(void *hServer, TCMFlushOption flushOption)
{
    return callBool(kor::flushServer, FCCHandle, hServer, flushOption);
}

bool TCCZelmora::markServerAsStarred(void *hServer, bool starred, QString &outErrorMessage)
{
    const QList<void *> servers{hServer};
    return markServerAsStarred(&servers, starred, outErrorMessage);
}

bool TCCZelmora::markServerAsStarred(const QList<void *> *serverList, bool starred, QString &outErrorMessage)
{
    return callBool(kor::markServerAsStarred, FCCHandle, HandleVectorIn(serverList), flag(starred),
                    TextOut(outErrorMessage));
}

bool TCCZelmora::markServerAsHidden(void *hServer, bool hidden, QString &outErrorMessage)
{
    const QList<void *> servers{hServer};
    return markServerAsHidden(&servers, hidden, outErrorMessage);
}

bool TCCZelmora::markServerAsHidden(const QList<void *> *serverList, bool hidden, QString &outErrorMessage)
{
    return callBool(kor::markServerAsHidden, FCCHandle, HandleVectorIn(serverList), flag(hidden),
                    TextOut(outErrorMessage));
}

bool TCCZelmora::markServerColor(void *hServer, quint32 color, QString &outErrorMessage)
{
    const QList<void *> servers{hServer};
    return markServerColor(&servers, color, outErrorMessage);
}

bool TCCZelmora::markServerColor(const QList<void *> *serverList, quint32 color, QString &outErrorMessage)
{
    return callBool(kor::markServerColor, FCCHandle, HandleVectorIn(serverList), color, TextOut(outErrorMessage));
}

QList<QPair<QString, QString>> TCCZelmora::obtainServerTextFilterPropertiesForDisplay(void *hServer)
{
    QList<QPair<QString, QString>> properties;
    auto names = OwnedVector<StringVectorKind>::created();
    auto values = OwnedVector<StringVectorKind>::created();
    call(kor::obtainServerTextFilterPropertiesForDisplay, FCCHandle, hServer, names.get(), values.get());
    const std::int32_t count = names.count();
    for (std::int32_t i = 0; i < count; ++i)
        properties.append({vectorText(names.get(), i), vectorText(values.get(), i)});
    return properties;
}

bool TCCZelmora::scheduleActionPrepareTask(void *hCMBase, void *&systemTask)
{
    return callBool(kor::scheduleActionPrepareTask, FCCHandle, hCMBase, &systemTask);
}

bool TCCZelmora::scheduleActionSetTask(void *hCMBase, void *systemTask, bool &cancelCredentials)
{
    return callBool(kor::scheduleActionSetTask, FCCHandle, hCMBase, systemTask, BoolRef(cancelCredentials));
}

void TCCZelmora::scheduleActionFinalizeTask(void *systemTask)
{
    call(kor::scheduleActionFinalizeTask, FCCHandle, systemTask);
}

bool TCCZelmora::scheduleActionSetTaskSchedule(void *hCMBase)
{
    return callBool(kor::scheduleActionSetTaskSchedule, FCCHandle, hCMBase);
}

bool TCCZelmora::scheduleActionDeleteTaskSchedule(void *hCMBase)
{
    return callBool(kor::scheduleActionDeleteTaskSchedule, FCCHandle, hCMBase);
}

bool TCCZelmora::flashbackMultipleRecycleBinObjects(const QList<void *> *objectList)
{
    return callBool(kor::flashbackMultipleRecycleBinObjects, FCCHandle, HandleVectorIn(objectList));
}

bool TCCZelmora::purgeMultipleRecycleBinObjects(const QList<void *> *objectList)
{
    return callBool(kor::purgeMultipleRecycleBinObjects, FCCHandle, HandleVectorIn(objectList));
}

bool TCCZelmora::purgeAllRecycleBinObjectsInSchema(void *hCMSchema, bool isPurgeDBA)
{
    return callBool(kor::purgeAllRecycleBinObjectsInSchema, FCCHandle, hCMSchema, flag(isPurgeDBA));
}

bool TCCZelmora::setDocumentsFolder(const QString &folder)
{
    return callBool(kor::setDocumentsFolder, FCCHandle, TextIn(folder));
}

void *TCCZelmora::newServer(void *hParent, libkorInterface::TCCConnType connType)
{
    return call(kor::newServer, FCCHandle, hParent, std::uint32_t(connType));
}
