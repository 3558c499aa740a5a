// The node data and levels of the designer's source tree, and the pending
// request to reveal a diagram node's source object in it.
#pragma once

#include "KorInterface.h"
#include "VirtualStringTree.h"

#include <QList>
#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>

class QMimeData;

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
    // The picture of the node: its image index and the collection's icon.
    void ShowImage(qint32 index);
    // The expand mark: shown on a connection, database or schema until its
    // children are loaded, afterwards only when it has children.
    void ShowExpandMark();
    // The hint of a table, view or materialized view is its information
    // lines, read when the hint is shown.
    QVariant data(int column, int role) const override;
    bool operator<(const QTreeWidgetItem &other) const override;
    // Whether node still exists: a fetch that ran while its node was deleted
    // must not touch it afterwards.
    static bool IsLive(const TSourceTreeNode *node);
};

// The sibling order: two connections by database system, any other pair by
// level; equal keys by name in natural order. Negative, zero or positive.
int CompareSourceNodes(const TVTItemNodeObjectEx &a, const TVTItemNodeObjectEx &b);

// Dragging objects out of the source tree. Tables, views and materialized
// views can be dragged; the drag carries the MIME type below, whose data is
// the objects' core handles as decimal text, one per line.
inline constexpr char SourceObjectsMimeType[] = "application/x-zelmora-source-objects";
// The item "New Data Source Query" can be dragged too: its drag carries the
// item's tree node (its address in this program, as decimal text), read
// back only while that node still exists.
inline constexpr char SourceQueryItemMimeType[] = "application/x-zelmora-source-query-item";
bool IsDraggableSourceItem(TItemType itemType);
// Nil for an empty list.
QMimeData *NewSourceObjectsMimeData(const QList<void *> &handles);
// The query item a drag carries; nil for other data or a node gone since.
const TSourceTreeNode *SourceQueryItemFromMimeData(const QMimeData *data);
// The handles a drag carries; empty for other data. Lines that are no
// handle are passed over.
QList<void *> SourceObjectsFromMimeData(const QMimeData *data);

// The tree control of the source tree: it starts the drags of its
// draggable nodes.
class TSourceTreeWidget : public TVirtualStringTree {
    Q_OBJECT
public:
    explicit TSourceTreeWidget(QWidget *parent = nullptr);
    QStringList mimeTypes() const override;
    // The data of a drag of items; nil when none of them is draggable.
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    // What a drag allows: copy, move and link.
    Qt::DropActions supportedDropActions() const override;
};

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
