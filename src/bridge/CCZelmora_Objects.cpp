// Object operations that the model objects ask of the facade.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;

bool TCCZelmora::deleteObject(void *hCMBase, bool deleteCascade,
                              libkorInterface::TCMForeignKeyChecksType fkeyChecksType)
{
    return callBool(kor::objectDelete, FCCHandle, hCMBase, ZBool(deleteCascade ? 1 : 0), fkeyChecksType);
}

bool TCCZelmora::renameObject(void *hCMBase, const QString &newName)
{
    return callBool(kor::objectRename, FCCHandle, hCMBase, TextIn(newName));
}
