// Dataset trees and their nodes, and whole datasets as trees: each entry
// hands the call to resultset/DatasetTree.h or resultset/TreeDataset.h.
#include "KorEntryDecls.h"

#include "forms/FormMessages.h"
#include "resultset/DatasetTree.h"
#include "resultset/TreeDataset.h"
#include "store/KorText.h"

namespace trees = korlib::resultset::trees;

namespace {

void giveText(char **out, const std::optional<std::string> &text)
{
    if (out)
        *out = text ? korlib::handOutText(*text) : nullptr;
}

std::string text(const char *bytes) { return bytes ? std::string(bytes) : std::string(); }

} // namespace

extern "C" void *kor_constructDatasetTreeFromRow(void *, void *dataset, std::int32_t rowIndex)
{
    return trees::construct(dataset, rowIndex);
}

extern "C" ZBool kor_saveDatasetTreeToRow(void *, void *dataset, std::int32_t rowIndex, void *tree, void **errorNode,
                                          void *)
{
    return trees::save(dataset, rowIndex, tree, errorNode) ? 1 : 0;
}

extern "C" void kor_freeDatasetTree(void *, void *tree) { trees::release(tree); }

extern "C" void kor_obtainDatasetNodeShellString(void *, void *, void *node, char **out)
{
    giveText(out, trees::shellText(node));
}

// What is wrong is told through the error box, with where it is.
extern "C" ZBool kor_validateShellString(void *, const char *shellText, std::int32_t)
{
    std::string error;
    if (shellText && trees::checkShellText(shellText, error))
        return 1;
    korlib::forms::showError(error.empty() ? std::string("The document is empty.") : error);
    return 0;
}

extern "C" void kor_obtainKeyFromDatasetNode(void *, void *node, char **out) { giveText(out, trees::key(node)); }

extern "C" void kor_obtainDisplayValueFromDatasetNode(void *, void *node, char **out)
{
    giveText(out, trees::displayValue(node));
}

extern "C" void kor_obtainStringValueFromDatasetNode(void *, void *node, char **out)
{
    giveText(out, trees::stringValue(node));
}

extern "C" void kor_obtainRawValueFromDatasetNode(void *, void *node, const char **rawValue, std::int64_t *size)
{
    const std::string_view bytes = trees::rawValue(node);
    if (rawValue)
        *rawValue = bytes.empty() ? nullptr : bytes.data();
    if (size)
        *size = std::int64_t(bytes.size());
}

extern "C" std::uint32_t kor_obtainValueTypeFromDatasetNode(void *, void *node)
{
    return std::uint32_t(trees::valueType(node));
}

extern "C" void *kor_obtainParentNodeFromDatasetNode(void *, void *node) { return trees::parent(node); }

extern "C" std::int32_t kor_obtainIndexFromDatasetNode(void *, void *node) { return trees::indexOf(node); }

extern "C" void kor_setKeyToDatasetNode(void *, void *node, const char *key) { trees::setKey(node, text(key)); }

extern "C" void kor_setValueToDatasetNode(void *, void *node, const char *value) { trees::setValue(node, text(value)); }

extern "C" void kor_setRawValueToDatasetNode(void *, void *node, const char *rawValue, std::int64_t size)
{
    trees::setRawValue(node, std::string_view(rawValue ? rawValue : "", rawValue ? std::size_t(std::max<std::int64_t>(size, 0)) : 0));
}

extern "C" void kor_setGUIDToDatasetNode(void *, void *node) { trees::setGuid(node, true, false); }

extern "C" void kor_setGUIDToDatasetNodeWithFormat(void *, void *node, ZBool withHyphen, ZBool isUpperCase)
{
    trees::setGuid(node, withHyphen != 0, isUpperCase != 0);
}

extern "C" void kor_changeTypeForDatasetNode(void *, void *node, std::uint32_t valueType)
{
    if (valueType < libkorInterface::TCMDatasetValueTypeCount)
        trees::changeType(node, libkorInterface::TCMDatasetValueType(valueType));
}

extern "C" std::int32_t kor_obtainChildNodesCountFromDatasetNode(void *, void *parentNode)
{
    return trees::childCount(parentNode);
}

extern "C" void *kor_obtainChildNodeFromDatasetNode(void *, void *parentNode, std::int32_t index)
{
    return trees::child(parentNode, index);
}

extern "C" void *kor_addChildNodeToDatasetNode(void *, void *parentNode) { return trees::addChild(parentNode); }

extern "C" void *kor_insertChildNodeToDatasetNode(void *, void *parentNode, std::int32_t index)
{
    return trees::insertChild(parentNode, index);
}

extern "C" void kor_deleteChildNodeAtDatasetNode(void *, void *parentNode, void *childNode)
{
    trees::deleteChild(parentNode, childNode);
}

extern "C" void kor_deleteAllChildNodesAtDatasetNode(void *, void *parentNode) { trees::deleteAllChildren(parentNode); }

extern "C" void kor_obtainJsonStringFromDatasetRow(void *, void *dataset, std::int32_t rowIndex, char **out)
{
    giveText(out, trees::rowJson(dataset, rowIndex));
}

// ---- The dataset as a tree (resultset/TreeDataset.h) ----------------------------------------

namespace treeds = korlib::resultset::treeds;

extern "C" void kor_setFlattenModeForTreeDataset(void *, void *dataset, ZBool isFlatten)
{
    treeds::setFlatten(dataset, isFlatten != 0);
}

extern "C" void *kor_obtainRootNodeFromTreeDataset(void *, void *dataset) { return treeds::root(dataset); }

extern "C" void *kor_obtainParentNodeFromTreeDatasetNode(void *, void *dataset, void *node)
{
    return treeds::parent(dataset, node);
}

extern "C" std::int32_t kor_obtainChildNodesCountFromTreeDatasetNode(void *, void *dataset, void *parentNode)
{
    return treeds::childCount(dataset, parentNode);
}

extern "C" void *kor_obtainChildNodeFromTreeDatasetNode(void *, void *dataset, void *parentNode, std::int32_t index)
{
    return treeds::child(dataset, parentNode, index);
}

extern "C" std::int32_t kor_obtainIndexOfNodeFromTreeDatasetNode(void *, void *dataset, void *node)
{
    return treeds::indexOf(dataset, node);
}

extern "C" void kor_obtainStringDataFromTreeDatasetNode(void *, void *dataset, void *node, std::int32_t columnIndex,
                                                        char **out)
{
    if (out)
        *out = korlib::handOutText(treeds::text(dataset, node, columnIndex));
}

extern "C" void *kor_obtainVariantMapDataFromTreeDatasetNode(void *, void *dataset, void *node, ZBool forPreview)
{
    return treeds::variantMap(dataset, node, forPreview != 0);
}

extern "C" void *kor_addNodeToTreeDataset(void *, void *dataset, void *parentNode)
{
    return treeds::addNode(dataset, parentNode);
}

extern "C" void kor_deleteNodeInTreeDataset(void *, void *dataset, void *node) { treeds::deleteNode(dataset, node); }

extern "C" void kor_updateNodeInTreeDataset(void *, void *dataset, void *node, void *mapDataRef)
{
    treeds::updateNode(dataset, node, mapDataRef);
}

// --- Documents written whole ------------------------------------------------

namespace {

ZBool writeDocument(void *dataset, std::int32_t row, const char *data, std::int64_t dataLength)
{
    const std::string_view bytes(data ? data : "", data && dataLength > 0 ? std::size_t(dataLength) : 0);
    std::string error;
    if (trees::writeDocument(dataset, row, bytes, error))
        return 1;
    korlib::forms::showError(error);
    return 0;
}

} // namespace

extern "C" ZBool kor_insertDocumentToDataset(void *, void *dataset, void *, const char *data, std::int64_t dataLength,
                                             void *)
{
    return writeDocument(dataset, -1, data, dataLength);
}

extern "C" ZBool kor_updateDocumentInDataset(void *, void *dataset, void *, std::int32_t rowIndex, const char *data,
                                             std::int64_t dataLength, void *)
{
    return rowIndex < 0 ? 0 : writeDocument(dataset, rowIndex, data, dataLength);
}
