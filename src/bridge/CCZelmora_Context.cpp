// Context objects and paths, object information, DDL and dependency lists,
// option lists.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "StringListTarget.h"
#include "libkor.h"

using namespace ccmarshal;

// Hands questions about contexts, paths, DDL, dependencies and option lists to the kor library,
// with FCCHandle as the first argument of every call. Objects travel as plain void pointers in
// both directions, so the compiler cannot tell one kind of handle from another. Texts come back
// through text(), where the result marker holds the place of the output in the library's argument
// order, and yes/no answers come through callBool(). Lists reach the caller either through vectors
// created here or through a StringListTarget.
void TCCZelmora::openStartupForms() { call(kor::openStartupForms, FCCHandle); }

void TCCZelmora::openAutoConnections() { call(kor::openAutoConnections, FCCHandle); }

void *TCCZelmora::getContext() { return call(kor::contextGetRoot, FCCHandle); }

void *TCCZelmora::getZelmoraContext() { return call(kor::getZelmoraContext, FCCHandle); }

QString TCCZelmora::obtainFilePath(void *hCMHolder) { return text(kor::obtainFilePath, FCCHandle, hCMHolder, result); }

QString TCCZelmora::obtainRegKey(void *hCMBase) { return text(kor::obtainRegKey, FCCHandle, hCMBase, result); }

QString TCCZelmora::obtainSnapshotPath(void *hCMBase, libkorInterface::TCMFileSnapshotType snapshotType)
{
    return text(kor::obtainSnapshotPath, FCCHandle, hCMBase, snapshotType, result);
}

QString TCCZelmora::obtainDDL(void *hCMBase, bool queryOperation)
{
    return text(kor::obtainDDL, FCCHandle, hCMBase, queryOperation, result);
}

// The script is the return value and the message goes to errMsg. The two outputs are told apart
// only by position: the result marker has to stay before TextOut(errMsg).
QString TCCZelmora::obtainDDLWithErrorMessage(void *hCMBase, QString &errMsg)
{
    return text(kor::obtainDDLWithErrorMessage, FCCHandle, hCMBase, result, TextOut(errMsg));
}

void TCCZelmora::obtainPrivileges(void *hCMBase) { call(kor::obtainPrivileges, FCCHandle, hCMBase); }

// dependencyParams is passed on unread, here and in obtainUsedBy, so its contents are settled
// between the caller and the library.
void *TCCZelmora::obtainUsing(void *hCMBase, void *dependencyParams)
{
    return call(kor::obtainUsing, FCCHandle, hCMBase, dependencyParams);
}

void *TCCZelmora::obtainUsedBy(void *hCMBase, void *dependencyParams)
{
    return call(kor::obtainUsedBy, FCCHandle, hCMBase, dependencyParams);
}

void *TCCZelmora::obtainTablespaceObjects(void *hCMBase) { return call(kor::obtainTablespaceObjects, FCCHandle, hCMBase); }

void *TCCZelmora::obtainInitialDatabase(void *hCMServer) { return call(kor::obtainInitialDatabase, FCCHandle, hCMServer); }

bool TCCZelmora::isStructureObjectInModel(void *hCMBase) { return callBool(kor::isStructureObjectInModel, FCCHandle, hCMBase); }

bool TCCZelmora::setFunctionBasicInfoWithFullDefinition(void *hCMBase)
{
    return callBool(kor::setFunctionBasicInfoWithFullDefinition, FCCHandle, hCMBase);
}

bool TCCZelmora::connectionIsSupported(libkorInterface::TCCConnType connType, qint32 serviceProvider,
                                       libkorInterface::TCMAppFeatureConnUseCase connUseCase)
{
    return callBool(kor::connectionIsSupported, FCCHandle, connType, serviceProvider, connUseCase);
}

// Rows are appended and the outputs are not cleared first. A caller that reuses its lists must
// empty them all, or item i of one list no longer belongs to item i of the others.
void TCCZelmora::obtainObjectInfo(void *hCMBase, StringListTarget &objectDisplayName, QList<qint32> &objectIndex,
                                  QList<qint32> &subObjectidentifer, QList<qint32> &objectVarType)
{
    // The rows are as many as the display names; row i is item i of each.
    auto names = OwnedVector<StringVectorKind>::created();
    // The library gets only the raw vectors from get(), so these owners have to outlive both the
    // call and the loop that reads the rows.
    auto indexes = OwnedVector<IntegerVectorKind>::created();
    auto subObjects = OwnedVector<IntegerVectorKind>::created();
    auto varTypes = OwnedVector<IntegerVectorKind>::created();
    call(kor::obtainObjectInfo, FCCHandle, hCMBase, names.get(), indexes.get(), subObjects.get(), varTypes.get());
    // One count bounds the reads from all four vectors, so a vector added to the loop must be
    // added to this check too.
    const std::int32_t rows = parallelCount(false, names, indexes, subObjects, varTypes);
    for (std::int32_t i = 0; i < rows; ++i) {
        objectDisplayName.AddObject(vectorText(names.get(), i), nullptr);
        objectIndex.append(indexes.item(i));
        subObjectidentifer.append(subObjects.item(i));
        objectVarType.append(varTypes.item(i));
    }
}

// The return value is only the library's yes or no; the options themselves arrive in
// optionsStrings.
bool TCCZelmora::obtainMiscListForEnumGroup(void *hCMBase, libkorInterface::TCMMiscInfoGroup miscEnumGroup,
                                            void *miscParams, bool refresh, bool muteError,
                                            StringListTarget *optionsStrings)
{
    return callBool(kor::obtainMiscListForEnumGroup, FCCHandle, hCMBase, miscEnumGroup, miscParams, refresh, muteError,
                    ListFill(optionsStrings));
}

bool TCCZelmora::obtainMiscList(void *hCMBase, libkorInterface::TCMMiscInfo miscEnum, void *miscParams, bool refresh,
                                bool muteError, StringListTarget *optionsStrings)
{
    return callBool(kor::obtainMiscList, FCCHandle, hCMBase, miscEnum, miscParams, refresh, muteError,
                    ListFill(optionsStrings));
}
