// The field chooser of the column popups: a filterable tree of the fields of
// the sources in the FROM clause of the layer being edited (tables, views and
// subqueries), optionally the all-fields node, whole objects and the SELECT
// list's aliased columns. Fields that the engine has not fetched yet fill in
// when it reports them, and the edited column is selected again then.
#pragma once

#include "libwyseRoutines.h"

#include <QFrame>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

enum TQBFieldNodeType { dntWildcard, dntAliasField, dntObject, dntObjectField, dntAliasFieldItem };

struct TQBFieldNodeData {
    TQBFieldNodeType Type = dntObjectField;
    QString Name;
    QString Alias;
    QString SchemaName;
    qint32 IdentifierType = IdentifierTypeUNDEF;
    void *Component = nullptr; // the source of an object node
    TQBFieldInfo Field;        // an alias field's column
};

class TQBFieldSelectionTreeFrame : public QFrame {
    Q_OBJECT
public:
    TQBFieldSelectionTreeFrame(QWidget *AOwner, void *QBEngineHandle);
    ~TQBFieldSelectionTreeFrame() override;

    bool ShowWildcard = false;
    bool ShowAliasField = false;
    bool ShowAliasObject = true;
    bool ShowSelectColumnOnly = false;
    // When set, only these sources are offered.
    void *SourceComponentsVector = nullptr;
    std::function<void(QObject *)> OnFieldClick;
    std::function<void(QObject *)> OnFieldSelectionChange;

    void PrepareShow(void *ComponentHandle);
    void HandleShow();
    // The column for the selected node (the edited one changed in place, or
    // a new one); nil without a selection or on a group node.
    void *ObtainComponent();
    QString ObtainCurrentText() const;
    void HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle);
    void HandleFetchSubqueryFieldComplete(void *SubqueryComponentHandle, void *SubqueryFieldVector);

    QTreeWidget *Tree() const { return FFieldTree; }
    QLineEdit *FilterEdit() const { return FFilterEdit; }
    QString NodeText(const QTreeWidgetItem *Item) const;
    // The picture of the node in the program's 16x16 list; -1 for none.
    int NodeImageIndex(const QTreeWidgetItem *Item) const;
    void SelectComponent(void *Component);
    void RebuildKeepingSelection();

private:
    TQBFieldNodeData *DataOf(const QTreeWidgetItem *Item) const;
    QTreeWidgetItem *AddNode(QTreeWidgetItem *Parent, TQBFieldNodeData Data);
    bool Selectable(const TQBFieldNodeData *Data) const;
    bool Excluded(void *Source) const;
    void RebuildTree();
    void AddObjectNodes(void *Sources);
    void AddObjectFieldNodes(QTreeWidgetItem *ObjectNode, void *Children);
    void AddSubqueryNodes(void *Sources);
    void SelectFieldByInfo(const TQBFieldInfo &Info);
    QTreeWidgetItem *FindObjectNode(const QString &Name, const QString &Alias, void *Component,
                                    const QString &Schema) const;
    QTreeWidgetItem *FindSubqueryNode(const QString &Alias, void *Component) const;
    QTreeWidgetItem *FieldChild(QTreeWidgetItem *Object, const QString &Name) const;
    void MaintainDefaultSelection();
    void ApplyFilter();
    void TreeSelectionChanged();
    void TreeItemClicked(QTreeWidgetItem *Item);

    qint32 FInstanceID = 0;
    void *FQBEngineHandle = nullptr;
    QLineEdit *FFilterEdit = nullptr;
    QTreeWidget *FFieldTree = nullptr;
    std::vector<std::unique_ptr<TQBFieldNodeData>> FNodeData;
    void *FDefaultComponentHandle = nullptr;
    bool FNeedMaintainDefaultSelection = true;
    bool FDismissNextClick = false;
    bool FRebuilding = false;
};
