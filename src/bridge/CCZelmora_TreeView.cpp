// The tree viewer: a form service over the rows of a table that the tree
// dataset members show as a tree, its fetches and its read marks.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;

void TCCZelmora::prepareTableTreeViewForm(void *hCMFormService, void *hCMBase)
{
    call(kor::prepareTableTreeViewForm, FCCHandle, hCMFormService, hCMBase);
}

void TCCZelmora::fetchTableTreeViewForm(void *hCMFormService)
{
    call(kor::fetchTableTreeViewForm, FCCHandle, hCMFormService);
}

bool TCCZelmora::canFetchMoreDataTableTreeViewForm(void *hCMFormService)
{
    return callBool(kor::canFetchMoreDataTableTreeViewForm, FCCHandle, hCMFormService);
}

bool TCCZelmora::fetchNodeDataTableTreeViewForm(void *hCMFormService, void *nodeRef)
{
    return callBool(kor::fetchNodeDataTableTreeViewForm, FCCHandle, hCMFormService, nodeRef);
}

void TCCZelmora::fetchIncompleteNodesTableTreeViewForm(void *hCMFormService)
{
    call(kor::fetchIncompleteNodesTableTreeViewForm, FCCHandle, hCMFormService);
}

void TCCZelmora::fetchAllDataTableTreeViewForm(void *hCMFormService)
{
    call(kor::fetchAllDataTableTreeViewForm, FCCHandle, hCMFormService);
}

void TCCZelmora::refreshTableTreeViewForm(void *hCMFormService, bool fetchAll)
{
    call(kor::refreshTableTreeViewForm, FCCHandle, hCMFormService, ZBool(fetchAll));
}

void TCCZelmora::stopTableTreeViewForm(void *hCMFormService)
{
    call(kor::stopTableTreeViewForm, FCCHandle, hCMFormService);
}

bool TCCZelmora::obtainTreeDatasetNodeIsNewlyFetched(void *hCMFormService, void *nodeRef)
{
    return callBool(kor::obtainTreeDatasetNodeIsNewlyFetched, FCCHandle, hCMFormService, nodeRef);
}

bool TCCZelmora::obtainTreeDatasetNodeIsUnread(void *hCMFormService, void *nodeRef)
{
    return callBool(kor::obtainTreeDatasetNodeIsUnread, FCCHandle, hCMFormService, nodeRef);
}

void TCCZelmora::setTreeDatasetNodeIsUnread(void *hCMFormService, void *nodeRef, bool isUnread)
{
    call(kor::setTreeDatasetNodeIsUnread, FCCHandle, hCMFormService, nodeRef, ZBool(isUnread));
}

bool TCCZelmora::postAllTableTreeViewForm(void *hCMFormService)
{
    return callBool(kor::postAllTableTreeViewForm, FCCHandle, hCMFormService);
}

void TCCZelmora::cancelAllTableTreeViewForm(void *hCMFormService)
{
    call(kor::cancelAllTableTreeViewForm, FCCHandle, hCMFormService);
}

void *TCCZelmora::tableTreeViewFormObtainDataset(void *hCMFormService)
{
    return call(kor::tableTreeViewFormObtainDataset, FCCHandle, hCMFormService);
}
