// Dataset trees and document nodes: a row as a tree of keys and values,
// its JSON and shell texts, the check of a shell text, and a whole dataset
// as a tree of nodes.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

#include <algorithm>
#include <cstring>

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

// ---- The dataset as a tree -----------------------------------------------------------------

void TCCZelmora::setFlattenModeForTreeDataset(void *hDataset, bool isFlatten)
{
    call(kor::setFlattenModeForTreeDataset, FCCHandle, hDataset, ZBool(isFlatten));
}

void *TCCZelmora::obtainRootNodeFromTreeDataset(void *hDataset)
{
    return call(kor::obtainRootNodeFromTreeDataset, FCCHandle, hDataset);
}

void *TCCZelmora::obtainParentNodeFromTreeDatasetNode(void *hDataset, void *nodeRef)
{
    return call(kor::obtainParentNodeFromTreeDatasetNode, FCCHandle, hDataset, nodeRef);
}

qint32 TCCZelmora::obtainChildNodesCountFromTreeDatasetNode(void *hDataset, void *parentNodeRef)
{
    return call(kor::obtainChildNodesCountFromTreeDatasetNode, FCCHandle, hDataset, parentNodeRef);
}

void *TCCZelmora::obtainChildNodeFromTreeDatasetNode(void *hDataset, void *parentNodeRef, qint32 index)
{
    return call(kor::obtainChildNodeFromTreeDatasetNode, FCCHandle, hDataset, parentNodeRef, index);
}

qint32 TCCZelmora::obtainIndexOfNodeFromTreeDatasetNode(void *hDataset, void *nodeRef)
{
    return call(kor::obtainIndexOfNodeFromTreeDatasetNode, FCCHandle, hDataset, nodeRef);
}

QString TCCZelmora::obtainStringDataFromTreeDatasetNode(void *hDataset, void *nodeRef, qint32 columnIndex,
                                                        qint32 &errorNo, qint32 lenForDisplay)
{
    // Three leading bytes mark the rest of the text as an error message.
    static constexpr char ErrorMarker[] = {char(0xBA), char(0xDB), char(0xAD)};
    errorNo = 0;
    char *text = nullptr;
    call(kor::obtainStringDataFromTreeDatasetNode, FCCHandle, hDataset, nodeRef, columnIndex, &text);
    if (!text)
        return QString();
    const qint64 length = qint64(std::strlen(text));
    QString out;
    if (length >= 3 && std::memcmp(text, ErrorMarker, 3) == 0) {
        errorNo = 1;
        out = fromUtf8(text + 3, length - 3);
    } else if (lenForDisplay < 0) {
        out = fromUtf8(text, length);
    } else {
        out = fromUtf8(text, std::min<qint64>(length, lenForDisplay));
    }
    kor::stringFree(text);
    return out;
}

void *TCCZelmora::obtainVariantMapDataFromTreeDatasetNode(void *hDataset, void *nodeRef, bool forPreview)
{
    return call(kor::obtainVariantMapDataFromTreeDatasetNode, FCCHandle, hDataset, nodeRef, ZBool(forPreview));
}

void *TCCZelmora::addNodeToTreeDataset(void *hDataset, void *parentNodeRef)
{
    return call(kor::addNodeToTreeDataset, FCCHandle, hDataset, parentNodeRef);
}

void TCCZelmora::deleteNodeInTreeDataset(void *hDataset, void *nodeRef)
{
    call(kor::deleteNodeInTreeDataset, FCCHandle, hDataset, nodeRef);
}

void TCCZelmora::updateNodeInTreeDataset(void *hDataset, void *nodeRef, void *mapDataRef)
{
    call(kor::updateNodeInTreeDataset, FCCHandle, hDataset, nodeRef, mapDataRef);
}
