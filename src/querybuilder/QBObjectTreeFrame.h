// The object tree of the query builder: the connection's schemas and, below
// each, its tables, views and materialized views, as the engine offers them
// as identifier candidates. The pane never fetches anything itself: it asks
// the engine for a candidate's children and rebuilds its nodes when the
// engine reports that the update began and ended. A double-click on a table
// adds it to the query; its join is completed once its fields are known.
#pragma once

#include "QBBaseFrame.h"

#include <QHash>
#include <QList>

class QLineEdit;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

enum TFetchStatus { fsNotFetched = 0, fsFetching = 1, fsFetched = 2 };

struct TQBObjectTreeNodeData {
    explicit TQBObjectTreeNodeData(void *IdentifierHandle);
    void *FIdentifierHandle = nullptr;
    QString FName;
    qint32 FIdentifierType = IdentifierTypeUNDEF;
    TFetchStatus FFetchStatus = fsNotFetched;
};

class TQBObjectTreeFrame : public TQBBaseFrame {
    Q_OBJECT
public:
    TQBObjectTreeFrame(QWidget *AOwner, void *QBEngineHandle);
    ~TQBObjectTreeFrame() override;

    void PrepareShow() override;
    void HandleCurrentSchemaChanged(const QString &CurrentSchema) override;
    void HandleIdentifierCandidateChildrenUpdateBegun(void *IdentifierHandle) override;
    void HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle) override;
    void HandleTopLevelQueryComponentLayerChanged(void *PoppedLayer) override;

    QTreeWidget *ObjectTree() const { return FObjectTree; }
    QLineEdit *FilterEdit() const { return FFilterEdit; }
    TQBObjectTreeNodeData *NodeData(const QTreeWidgetItem *Node) const;
    QString NodeText(const QTreeWidgetItem *Node) const;
    // The source components still waiting for the fields of a table.
    QList<void *> PendingAdditions(void *IdentifierHandle) const { return FFetchingIdentifiers.value(IdentifierHandle); }

    void ObjectTreeColumnDblClick(QTreeWidgetItem *Node);
    void acRefreshClick();

private:
    QTreeWidgetItem *AddNode(QTreeWidgetItem *Parent, void *IdentifierHandle);
    void UpdateNode(QTreeWidgetItem *Node);
    void ClearTree();
    void DeleteChildren(QTreeWidgetItem *Node);
    // A schema's children become the candidates of the vector (none for
    // nil); answers how many.
    int ReplaceSchemaChildren(QTreeWidgetItem *Node, void *Children, TFetchStatus Status);
    void SetObjectStatus(void *IdentifierHandle, TFetchStatus Status);
    QTreeWidgetItem *FindSchemaNode(const QString &Name) const;
    QTreeWidgetItem *FindObjectNode(void *IdentifierHandle) const;
    void SelectAndScroll(QTreeWidgetItem *Node);
    void AddToQuery(QTreeWidgetItem *Node);
    void ApplyFilter();
    QString CurrentSchema() const;
    bool IsRootCandidate(void *IdentifierHandle) const;

    QLineEdit *FFilterEdit = nullptr;
    QTreeWidget *FObjectTree = nullptr;
    QMenu *PopupMenuTree = nullptr;
    QHash<void *, QList<void *>> FFetchingIdentifiers;
};
