// The projection list: the editing surface of the projection editor. A flat
// list of projection items (a field and an enable flag) that the user adds,
// inserts, deletes, reorders, enables and disables with the mouse, the
// keyboard and a context menu; it loads its items from a core projection
// list and writes them back. Whether the items are included or excluded is
// the frame's business, not the list's.
#pragma once

#include "FilterNestedList.h"
#include "KorInterface.h"
#include "NestedList.h"

#include <QSize>
#include <QStringList>

class QMenu;
class TProjectionNestedListDataRow;

// One projection item as it travels between nodes, the core library and
// the clipboard.
struct STProjectionItem {
    bool Enable = false;
    QString FieldName;
    bool IsCustom = false;
};

class TProjectionNestedListDataNode : public TNestedListWarningStatusDataNode
{
public:
    bool Enable = true;
    QString FieldName;
    // Kept as loaded; no edit changes it.
    bool IsCustom = false;

    void LoadFromProjectionItem(const STProjectionItem &ProjectionItem);
    STProjectionItem SaveAsProjectionItem() const;
};

class TProjectionNestedList : public TNestedList
{
public:
    explicit TProjectionNestedList(QWidget *AOwner = nullptr);
    ~TProjectionNestedList() override;

    void *ProjectionHandle = nullptr;
    libkorInterface::TCCConnType ConnType = libkorInterface::ccUnknown;
    bool AllowCustomFieldName = false;
    QSize FieldNameFormSize = QSize(0, 0);

    TColor KeywordFontColor() const { return FKeywordFontColor; }
    TColor HintsFontColor() const { return FHintsFontColor; }
    TFilterStringList &FieldList() { return FFieldList; }
    QMenu *RightClickMenu() const { return FRightClickMenu; }
    TNestedListRow *PopupRow() const { return FPopupRow; }
    TProjectionNestedListDataNode *ProjectionRootNode()
    {
        return static_cast<TProjectionNestedListDataNode *>(RootNode());
    }
    // The data row at a display index; nil for the footer row.
    TProjectionNestedListDataRow *DataRow(int Index) const;

    bool NestedListChanged() const { return FChanged; }
    void NotifyNestedListChanged() override;

    void LoadListData();
    void LoadListDataWithHandle(void *projectionsHandle);
    void SaveListData();

    void CollectProjectedFields();
    bool IsProjected() const { return !FProjectedFields.isEmpty(); }

    void AddNewProjectionNode(int Index);
    void ClearAllProjections();
    void EnableAll();
    void DisableAll();
    void ToggleEnableSelected();
    void MoveUpNodes() { MoveSelectedNodes(true); }
    void MoveDownNodes() { MoveSelectedNodes(false); }
    void CopyAllProjections();
    void CopySelectedProjections();
    void PasteProjections();
    void UpdateFieldNames(const QList<QPair<QString, QString>> &ADict);
    void UpdateFieldWarnings(const QStringList &AFieldList, const QStringList &AMessageList,
                             const QList<bool> &AWarningList);

    void HandleRowContentChange(TNestedListRow *Row);
    void RightClickMenuPopup(QObject *Sender, const QPoint *ContentPoint);

    TNestedListDataNode *CreateRootNode() override;
    void DrawDataNode(TNestedListDataNode *DataNode) override;
    void DrawExtraRows() override;
    int GetTopPadding() const override { return 0; }
    void HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift) override;
    void ApplyTheme() override;

private:
    void LoadFromHandle(void *projectionsHandle);
    static void WriteItems(void *projectionsHandle, const QList<STProjectionItem> &Items);
    QList<STProjectionItem> AllItems() const;
    void ClearSelection();
    void SelectNodeRow(const TNestedListDataNode *Node);
    void CopyItems(const QList<STProjectionItem> &Items);
    QList<TNestedListDataNode *> SelectedDataNodes() const;

    QMenu *FRightClickMenu = nullptr;
    TNestedListRow *FPopupRow = nullptr;
    TColor FKeywordFontColor = 0xFF0000;
    TColor FHintsFontColor = clBtnShadow;
    TFilterStringList FFieldList;
    QStringList FProjectedFields;
    bool FChanged = false;
};
