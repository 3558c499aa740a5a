// The column list beside a code editor: the tables, views and materialized
// views of one schema, each expandable to its columns, with column types and
// table and column comments after the names as the user chooses. A double
// click inserts the node's identifier ("table"."column", quoted for the
// connection's dialect) into the attached editor; a drag carries the same
// text. Everything is loaded on thread-centre threads; results reach the
// tree only while the host window (OwnerFormID) lives, and a column result
// whose tree was reloaded meanwhile is dropped, so a node that is gone is
// never touched.
//
// A host creates the frame, sets OwnerFormID and EEMemo, calls PrepareShow
// once the frame is placed and UpdateColumnListFrame whenever its connection
// or schema changes. Main thread only, except OnSchemaObjectListCached.
#pragma once

#include "KorInterface.h"

#include <QFrame>
#include <QPoint>

#include <condition_variable>
#include <memory>
#include <mutex>

class QAction;
class QLabel;
class QMenu;
class QTreeWidgetItem;
class TCMBase;
class TCMServer;
class TCustomDropSource;
class TEEMemo;
class TVTFilterFrame;
class TVirtualImageList;

// Manual-reset signals of the schema's cached relation lists: tables, views,
// materialized views. Shared by the notification handler (any thread) and
// the loading thread.
class TColumnListCacheEvents {
public:
    enum TKind { ceTables, ceViews, ceMaterializedViews };
    void Reset();
    void Set(TKind Kind);
    // True when all three were set within the time.
    bool WaitAll(int Milliseconds);

private:
    std::mutex FLock;
    std::condition_variable FChanged;
    bool FSet[3] = {false, false, false};
};

class TColumnListFrame : public QFrame
{
    Q_OBJECT

public:
    explicit TColumnListFrame(QWidget *AOwner = nullptr);
    ~TColumnListFrame() override;

    QFrame *plColumnList;
    TVTFilterFrame *vtColumnList;
    QLabel *plEmpty;
    QAction *FShowTableCommentMenuItem;
    QAction *FShowFieldTypeMenuItem;
    QAction *FShowFieldCommentMenuItem;

    quint32 OwnerFormID() const { return FOwnerFormID; }
    void SetOwnerFormID(quint32 AValue) { FOwnerFormID = AValue; }
    TEEMemo *EEMemo() const { return FEEMemo; }
    void SetEEMemo(TEEMemo *AValue) { FEEMemo = AValue; }

    void PrepareShow();
    void UpdateColumnListFrame(TCMServer *Server, void *SchemaHandle);

    // The model object of a node (table, view, materialized view or column);
    // nil for a placeholder or a column listed as text.
    static TCMBase *NodeObject(const QTreeWidgetItem *Node);
    // What a double click inserts and a drag carries for the node: the
    // parent's name and a dot when the parent is an object, then the node's
    // name, each quoted for the schema's dialect (a MongoDB field stays
    // raw); empty for a placeholder.
    QString ObtainNodeIdentifierText(const QTreeWidgetItem *Node) const;
    // What is drawn after a node's name, in grey: two spaces and the type of
    // a column, then " - " and the comment, as the options say.
    QString NodeExtraText(const QTreeWidgetItem *Node) const;
    // Inserts the identifier of the first selected node into the editor.
    void VtreeDblClick();
    // The source of a running drag of a node.
    const TCustomDropSource *DropSource() const { return FDropSource; }

    Q_INVOKABLE void OnSchemaObjectListCached(QObject *observer, const QString &notificationName, void *subject,
                                              void *ccUserInfo, void *uiUserInfo);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void ShowSchema();
    void ShowSchemaObjects(void *SchemaHandle, const QList<QPair<QString, TCMBase *>> &Objects);
    void ClearTree();
    void ShowEmptyPanel();
    void VTreeExpanded(QTreeWidgetItem *Node);
    void ShowColumns(QTreeWidgetItem *Node, const QList<QPair<QString, TCMBase *>> &Columns);
    void AddPlaceholder(QTreeWidgetItem *Node);
    void OptionClick(QAction *Item, const QString &ValueName);
    void StartNodeDrag();

    quint32 FOwnerFormID = 0;
    TCMServer *FCMServer = nullptr;
    void *FCMSchemaHandle = nullptr;
    libkorInterface::TCCConnType FConnType = libkorInterface::ccUnknown;
    TCustomDropSource *FDropSource;
    TEEMemo *FEEMemo = nullptr;
    bool IsNodeArea = false;
    QPoint FVtColumnListVTreeDragPoint{-1, -1};
    std::shared_ptr<TColumnListCacheEvents> FCacheEvents;
    QMenu *FPopupMenu;
    TVirtualImageList *FImages = nullptr;
    // Counts the reloads of the tree; a column result of an older tree is
    // dropped.
    quint64 FTreeGeneration = 0;
    bool FFillingNode = false;
};
