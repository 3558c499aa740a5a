// The projection list: the editing surface of the projection editor. A flat
// field list (TFieldNestedList) whose items also keep whether their field
// was typed in; it loads its items from a core projection list and writes
// them back. Whether the items are included or excluded is the frame's
// business, not the list's.
#pragma once

#include "FieldNestedList.h"
#include "KorInterface.h"
#include "NestedList.h"

class TProjectionNestedListDataRow;

// One projection item as it travels between nodes, the core library and
// the clipboard.
struct STProjectionItem {
    bool Enable = false;
    QString FieldName;
    bool IsCustom = false;
};

class TProjectionNestedListDataNode : public TFieldNestedListDataNode
{
public:
    // Kept as loaded; no edit changes it.
    bool IsCustom = false;

    void LoadFromProjectionItem(const STProjectionItem &ProjectionItem);
    STProjectionItem SaveAsProjectionItem() const;
};

class TProjectionNestedList : public TFieldNestedList
{
public:
    explicit TProjectionNestedList(QWidget *AOwner = nullptr);
    ~TProjectionNestedList() override;

    void *ProjectionHandle = nullptr;

    TProjectionNestedListDataNode *ProjectionRootNode()
    {
        return static_cast<TProjectionNestedListDataNode *>(RootNode());
    }
    // The data row at a display index; nil for the footer row.
    TProjectionNestedListDataRow *DataRow(int Index) const;

    void CollectProjectedFields() { CollectUsedFields(); }
    bool IsProjected() const { return !UsedFields().isEmpty(); }

    void AddNewProjectionNode(int Index) { AddNewFieldNode(Index); }
    void ClearAllProjections() { ClearAllFields(); }
    void CopyAllProjections() { CopyAllFields(); }
    void CopySelectedProjections() { CopySelectedFields(); }
    void PasteProjections() { PasteFields(); }

    TNestedListDataNode *CreateRootNode() override;
    void DrawDataNode(TNestedListDataNode *DataNode) override;
    void DrawExtraRows() override;
    int GetTopPadding() const override { return 0; }

protected:
    void *ListHandle() const override { return ProjectionHandle; }
    QList<TFieldNestedListDataNode *> ReadNodes(void *Handle) const override;
    void AppendNodes(void *Handle, const QList<TFieldNestedListDataNode *> &Nodes) const override;
    void ClearCoreList(void *Handle) const override;
    TFieldNestedListDataNode *NewFieldNode() const override { return new TProjectionNestedListDataNode; }
    QString CopyAllCaption() const override;
};
