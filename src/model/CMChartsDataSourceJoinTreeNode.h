// TCMChartsDataSourceJoinTreeNode: a node of a data source's join tree (a
// table, view, query, file or pipeline, or the root). Its display name is
// core property 11, not its object name. Properties are bound to the core
// library's numbers and read or written inside the caller's access bracket.
#pragma once

#include "CMBase.h"
#include "KorInterface.h"

class TCMChartsDataSourceJoinTreeNode : public TCMBase {
public:
    TCMChartsDataSourceJoinTreeNode() { FDisplayNamePropertyIndex = 11; }
    libkorInterface::TCMChartsDataSourceJoinTreeNodeType NodeType()
    {
        return libkorInterface::TCMChartsDataSourceJoinTreeNodeType(GetEnumProp(2));
    }
    void setNodeType(libkorInterface::TCMChartsDataSourceJoinTreeNodeType value) { SetEnumProp(2, qint32(value)); }
    // The handle of the join to the parent node; nil at the root.
    void *Join() { return GetObjectProp(3); }
    libkorInterface::TCCConnType ServerConnType() { return libkorInterface::TCCConnType(GetEnumProp(8)); }
    QString CatalogName() { return GetStringProp(9); }
    QString SchemaName() { return GetStringProp(10); }
    QString ObjectName() { return GetStringProp(12); }
    QString DatasetUUID() { return GetStringProp(13); }
    void setDatasetUUID(const QString &value) { SetStringProp(13, value); }
};
