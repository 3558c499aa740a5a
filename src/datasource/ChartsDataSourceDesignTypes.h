// The node data and levels of the designer's source tree, and the pending
// request to reveal a diagram node's source object in it.
#pragma once

#include "KorInterface.h"

#include <QString>
#include <QTreeWidgetItem>

// The levels of the source tree, in this order: sections sort before
// connections' children by this value too.
enum TItemType {
    itNone,
    itCloudSection,
    itProjectSection,
    itDanglingSection,
    itWorkspaceSection,
    itServer,
    itCatalog,
    itSchema,
    itQuery,
    itAggregationPipeline,
    itTable,
    itView,
    itMView,
};

// What a node of the source tree stands for. The handles are the core
// library's; none is owned.
struct TVTItemNodeObjectEx {
    QString Name;
    qint32 ImageIndex = -1;
    void *CCServer = nullptr;
    void *CCCatalog = nullptr;
    void *CCSchema = nullptr;
    void *CCObject = nullptr;
    libkorInterface::TCCConnType ConnType = libkorInterface::ccUnknown;
    TItemType ItemType = itNone;
    bool FetchedChild = false;
    QString Hints;
    QString Description;
    bool IsCloudObject = false;

    void Init() { *this = TVTItemNodeObjectEx(); }
};

// A node of the source tree; it owns its data. The order of siblings is the
// tree's own (see CompareSourceNodes); QTreeWidget sorts with operator<.
class TSourceTreeNode : public QTreeWidgetItem {
public:
    TSourceTreeNode();
    ~TSourceTreeNode() override;
    TVTItemNodeObjectEx Data;
    // Shows Name and keeps the image number in the item's user role.
    void ShowData();
    bool operator<(const QTreeWidgetItem &other) const override;
    // Whether node still exists: a fetch that ran while its node was deleted
    // must not touch it afterwards.
    static bool IsLive(const TSourceTreeNode *node);
};

// The sibling order: two connections by database system, any other pair by
// level; equal keys by name in natural order. Negative, zero or positive.
int CompareSourceNodes(const TVTItemNodeObjectEx &a, const TVTItemNodeObjectEx &b);

// Systems whose connections list databases above their schemas.
bool ConnTypeHasSchemas(libkorInterface::TCCConnType connType);

struct TRevealJoinTreeNodeInfo {
    bool NeedReveal = false;
    void *ServerHandle = nullptr;
    libkorInterface::TCMObjectType ServerObjectType = libkorInterface::Server_UNKNOWN;
    libkorInterface::TCCConnType ConnType = libkorInterface::ccUnknown;
    QString CatalogName;
    QString SchemaName;
    void *HolderHandle = nullptr;
    QString Name;
    TItemType ItemType = itNone;

    void Reset() { *this = TRevealJoinTreeNodeInfo(); }
};
