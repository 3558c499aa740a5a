// Dataset trees and document nodes: a row as a tree of keys and values,
// its JSON and shell texts, and the check of a shell text.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;
using namespace libkorInterface;

void *TCCZelmora::constructDatasetTreeFromRow(void *hDataset, qint32 rowIndex)
{
    return call(kor::constructDatasetTreeFromRow, FCCHandle, hDataset, rowIndex);
}

bool TCCZelmora::saveDatasetTreeToRow(void *hDataset, qint32 rowIndex, void *hDatasetTree, void *&hErrorNode)
{
    hErrorNode = nullptr;
    return callBool(kor::saveDatasetTreeToRow, FCCHandle, hDataset, rowIndex, hDatasetTree, &hErrorNode,
                    static_cast<void *>(nullptr));
}

void TCCZelmora::freeDatasetTree(void *hDatasetTree) { call(kor::freeDatasetTree, FCCHandle, hDatasetTree); }

QString TCCZelmora::obtainDatasetNodeShellString(void *hDataset, void *hDatasetNode)
{
    return text(kor::obtainDatasetNodeShellString, FCCHandle, hDataset, hDatasetNode, result);
}

bool TCCZelmora::validateShellString(const QString &shellString)
{
    return callBool(kor::validateShellString, FCCHandle, TextIn(shellString), std::int32_t(0));
}

bool TCCZelmora::validateShellString(const QByteArray &shellString)
{
    return callBool(kor::validateShellString, FCCHandle, ByteTextIn(shellString), std::int32_t(0));
}

QString TCCZelmora::obtainKeyFromDatasetNode(void *hDatasetNode)
{
    return text(kor::obtainKeyFromDatasetNode, FCCHandle, hDatasetNode, result);
}

QString TCCZelmora::obtainDisplayValueFromDatasetNode(void *hDatasetNode)
{
    return text(kor::obtainDisplayValueFromDatasetNode, FCCHandle, hDatasetNode, result);
}

QString TCCZelmora::obtainStringValueFromDatasetNode(void *hDatasetNode)
{
    return text(kor::obtainStringValueFromDatasetNode, FCCHandle, hDatasetNode, result);
}

void TCCZelmora::obtainRawValueFromDatasetNode(void *hDatasetNode, const char *&rawValue, qint64 &size)
{
    std::int64_t count = 0;
    rawValue = nullptr;
    call(kor::obtainRawValueFromDatasetNode, FCCHandle, hDatasetNode, &rawValue, &count);
    size = count;
}

TCMDatasetValueType TCCZelmora::obtainValueTypeFromDatasetNode(void *hDatasetNode)
{
    return TCMDatasetValueType(call(kor::obtainValueTypeFromDatasetNode, FCCHandle, hDatasetNode));
}

void *TCCZelmora::obtainParentNodeFromDatasetNode(void *hDatasetNode)
{
    return call(kor::obtainParentNodeFromDatasetNode, FCCHandle, hDatasetNode);
}

qint32 TCCZelmora::obtainIndexFromDatasetNode(void *hDatasetNode)
{
    return call(kor::obtainIndexFromDatasetNode, FCCHandle, hDatasetNode);
}

void TCCZelmora::setKeyToDatasetNode(void *hDatasetNode, const QString &key)
{
    call(kor::setKeyToDatasetNode, FCCHandle, hDatasetNode, TextIn(key));
}

void TCCZelmora::setValueToDatasetNode(void *hDatasetNode, const QString &value)
{
    call(kor::setValueToDatasetNode, FCCHandle, hDatasetNode, TextIn(value));
}

void TCCZelmora::setRawValueToDatasetNode(void *hDatasetNode, const char *rawValue, qint64 size)
{
    call(kor::setRawValueToDatasetNode, FCCHandle, hDatasetNode, rawValue, std::int64_t(size));
}

void TCCZelmora::setGUIDToDatasetNode(void *hDatasetNode) { call(kor::setGUIDToDatasetNode, FCCHandle, hDatasetNode); }

void TCCZelmora::setGUIDToDatasetNode(void *hDatasetNode, bool withHyphen, bool isUpperCase)
{
    call(kor::setGUIDToDatasetNodeWithFormat, FCCHandle, hDatasetNode, ZBool(withHyphen), ZBool(isUpperCase));
}

void TCCZelmora::changeTypeForDatasetNode(void *hDatasetNode, TCMDatasetValueType valueType)
{
    call(kor::changeTypeForDatasetNode, FCCHandle, hDatasetNode, std::uint32_t(valueType));
}

qint32 TCCZelmora::obtainChildNodesCountFromDatasetNode(void *hParentNode)
{
    return call(kor::obtainChildNodesCountFromDatasetNode, FCCHandle, hParentNode);
}

void *TCCZelmora::obtainChildNodeFromDatasetNode(void *hParentNode, qint32 index)
{
    return call(kor::obtainChildNodeFromDatasetNode, FCCHandle, hParentNode, index);
}

void *TCCZelmora::addChildNodeToDatasetNode(void *hParentNode)
{
    return call(kor::addChildNodeToDatasetNode, FCCHandle, hParentNode);
}

void *TCCZelmora::insertChildNodeToDatasetNode(void *hParentNode, qint32 index)
{
    return call(kor::insertChildNodeToDatasetNode, FCCHandle, hParentNode, index);
}

void TCCZelmora::deleteChildNodeAtDatasetNode(void *hParentNode, void *hChildNode)
{
    call(kor::deleteChildNodeAtDatasetNode, FCCHandle, hParentNode, hChildNode);
}

void TCCZelmora::deleteAllChildNodesAtDatasetNode(void *hParentNode)
{
    call(kor::deleteAllChildNodesAtDatasetNode, FCCHandle, hParentNode);
}

QString TCCZelmora::obtainJsonStringFromDatasetRow(void *hDataset, qint32 rowIndex)
{
    return text(kor::obtainJsonStringFromDatasetRow, FCCHandle, hDataset, rowIndex, result);
}

QByteArray TCCZelmora::obtainJsonStringFromDatasetRow_Ansi(void *hDataset, qint32 rowIndex)
{
    return byteText(kor::obtainJsonStringFromDatasetRow, FCCHandle, hDataset, rowIndex, result);
}
