// The flat field list: the editing surface that the sort and projection
// editors share. A flat list of items, each a field name and an enable
// flag, that the user adds, inserts, deletes, reorders, enables and
// disables with the mouse, the keyboard and a context menu; it loads its
// items from a core list and writes them back, and copies and pastes them
// as the core library's clipboard text. A descendant says how its items
// travel to and from the core list and what rows they get, and adds what
// its items carry beyond the field (the sort's order, the projection's
// custom flag).
#pragma once

#include "FilterNestedList.h"
#include "KorInterface.h"
#include "NestedList.h"

#include <QList>
#include <QSize>
#include <QStringList>

class QMenu;

class TFieldNestedListDataNode : public TNestedListWarningStatusDataNode
{
public:
    QString FieldName;
    bool Enable = true;
};

class TFieldNestedList : public TNestedList
{
public:
    // CoreListType: the kind of the temporary core list that carries the
    // clipboard text (Sorts or Projections).
    TFieldNestedList(QWidget *AOwner, libkorInterface::TCMObjectType CoreListType);
    ~TFieldNestedList() override;

    libkorInterface::TCCConnType ConnType = libkorInterface::ccUnknown;
    bool AllowCustomFieldName = false;
    QSize FieldNameFormSize = QSize(0, 0);

    TColor KeywordFontColor() const { return FKeywordFontColor; }
    TColor HintsFontColor() const { return FHintsFontColor; }
    // The names the user can choose (each may carry the caller's number).
    TFilterStringList &FieldList() { return FFieldList; }
    QMenu *RightClickMenu() const { return FRightClickMenu; }
    TNestedListRow *PopupRow() const { return FPopupRow; }

    // The list's dirty flag: every edit sets it and fires
    // OnNestedListChanged; loading and saving clear it.
    bool NestedListChanged() const { return FChanged; }
    void NotifyNestedListChanged() override;

    // Loads the items of the descendant's own core list; not a change.
    void LoadListData();
    // Loads the items of another core list; a change.
    void LoadListDataWithHandle(void *Handle);
    // Writes the items back to the descendant's own core list when changed.
    void SaveListData();

    // Records the fields of the enabled items, each name once (case
    // ignored), for AddNewFieldNode and the descendant's questions.
    virtual void CollectUsedFields();
    const QStringList &UsedFields() const { return FUsedFields; }

    // A new item at Index (-1: at the end) for the first field of the field
    // list that no enabled item uses yet (else the first field); selected.
    void AddNewFieldNode(int Index);
    void ClearAllFields();
    void EnableAll();
    void DisableAll();
    void ToggleEnableSelected();
    void MoveUpNodes() { MoveSelectedNodes(true); }
    void MoveDownNodes() { MoveSelectedNodes(false); }
    void CopySelectedFields();
    void CopyAllFields();
    void PasteFields();
    // Renames fields in the field list and in the items (pairs of old and
    // new names).
    void UpdateFieldNames(const QList<QPair<QString, QString>> &ADict);
    // Marks the items whose field the host flagged; lists of different
    // lengths are ignored. Not a change of the list.
    void UpdateFieldWarnings(const QStringList &AFieldList, const QStringList &AMessageList,
                             const QList<bool> &AWarningList);

    void HandleRowContentChange(TNestedListRow *Row);
    // Rebuilds the context menu for a point of the content panel (nil
    // point: no row under the mouse).
    void RightClickMenuPopup(QObject *Sender, const QPoint *ContentPoint);

    void HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift) override;
    void ApplyTheme() override;

protected:
    // The descendant's own core list.
    virtual void *ListHandle() const = 0;
    // New nodes for the items of a core list, in order (none for nil).
    virtual QList<TFieldNestedListDataNode *> ReadNodes(void *Handle) const = 0;
    // Appends the nodes' items to a core list.
    virtual void AppendNodes(void *Handle, const QList<TFieldNestedListDataNode *> &Nodes) const = 0;
    virtual void ClearCoreList(void *Handle) const = 0;
    virtual TFieldNestedListDataNode *NewFieldNode() const = 0;
    // The menu caption of Copy All.
    virtual QString CopyAllCaption() const = 0;
    // Gives Node the field at FieldIndex of the field list.
    virtual void TakeField(TFieldNestedListDataNode *Node, int FieldIndex);

    // The items, in order.
    QList<TFieldNestedListDataNode *> FieldNodes() const;
    // Collects the used fields and returns, for each, the item it came from.
    QList<TFieldNestedListDataNode *> CollectUsedFieldNodes();
    void ClearSelection();
    void SelectNodeRow(const TNestedListDataNode *Node);

private:
    void LoadFromHandle(void *Handle);
    void CopyNodes(const QList<TFieldNestedListDataNode *> &Nodes);
    // Refreshes the rows whose items changed, in one repaint.
    void RefreshRows(const QList<TNestedListRow *> &Rows);

    libkorInterface::TCMObjectType FCoreListType;
    QMenu *FRightClickMenu = nullptr;
    TNestedListRow *FPopupRow = nullptr;
    TColor FKeywordFontColor = 0xFF0000;
    TColor FHintsFontColor = clBtnShadow;
    TFilterStringList FFieldList;
    QStringList FUsedFields;
    bool FChanged = false;
};

// The core library's clipboard text of a temporary filter, sort or
// projection list, and the merge of such a text into one; shared by the
// sort and projection lists.
QString FilterSortClipboardText(void *instance);
bool PasteFilterSortClipboardText(const QString &text, void *instance);
