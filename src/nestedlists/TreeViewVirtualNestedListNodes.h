// The model of the document tree: a data node that mirrors one node of the
// core library's dataset tree (key, display value, value type; every write
// goes straight through to the dataset node), and the row info of one
// displayed line, which measures the key and value, lays out their cells
// and knows which cells may be edited and in which order Tab visits them.
// A node without a handle keeps its fields only. Main thread only; the
// core library's refusals show up in the display value read back.
#pragma once

#include "VirtualNestedList.h"

#include "KorInterface.h"

#include <QSet>
#include <QString>

class TTreeViewVirtualNestedList;

enum TTreeViewRowPosition { tpNone, tpStart, tpKey, tpValue, tpEnd };
using TTreeViewRowPositionSet = QSet<TTreeViewRowPosition>;

// What one replace-all changed in a node, and how to undo it.
struct STTreeViewReplaceDataInfo {
    TTreeViewRowPositionSet ReplacedPositionSet;
    QString KeyBeforeReplace;
    QString ValueBeforeReplace;
    bool KeyModifiedBeforeReplace = false;
    bool ValueModifiedBeforeReplace = false;
};
void ResetReplaceDataInfo(STTreeViewReplaceDataInfo &info);

// Whether subText occurs in text, as typed or ignoring case.
bool ContainsFindText(const QString &text, const QString &subText, bool caseSensitive);

using TCMDatasetValueType = libkorInterface::TCMDatasetValueType;

// The type's name as the tree shows it; empty for Default and the
// key-value store's types.
QString DatasetValueTypeDisplayName(TCMDatasetValueType type);
bool IsContainerValueType(TCMDatasetValueType type);
// Whether a value of the type is typed in place.
bool IsValueTypeEditable(TCMDatasetValueType type);

class TTreeViewVirtualNestedListDataNode : public TVirtualNestedListDataNode {
public:
    void *NodeHandle = nullptr;
    bool IsNewNode = true;
    bool KeyModified = false;
    bool ValueModified = false;

    const QString &Key() const { return FKey; }
    void SetKey(const QString &key);
    const QString &Value() const { return FValue; }
    void SetValue(const QString &value);
    TCMDatasetValueType ValueType() const { return FValueType; }
    // A changed type discards the children (the list drops their rows first).
    void SetValueType(TCMDatasetValueType type);

    void LoadDataFromNodeHandle();
    // The value's bytes as the core library holds them (nil and 0 without
    // a handle); owned by the dataset node.
    void ObtainRawValue(const char *&data, qint64 &size) const;
    void SetRawValue(const char *data, qint64 size);
    void SetGUID();
    void SetGUID(bool withHyphen, bool isUpperCase);

    QString ValueTypeString() const { return DatasetValueTypeDisplayName(FValueType); }
    bool IsBinaryType() const;
    bool IsContainer() const { return IsContainerValueType(FValueType); }
    // The document's own top-level "_id" field.
    bool IsIDField() const;
    QString NodePath() const;
    bool CanEditKey() const;
    bool CanEditValue() const;
    TTreeViewVirtualNestedListDataNode *Parent() const
    {
        return static_cast<TTreeViewVirtualNestedListDataNode *>(ParentNode());
    }
    TTreeViewVirtualNestedListDataNode *Child(int index) const
    {
        return static_cast<TTreeViewVirtualNestedListDataNode *>(GetChildNodeAtIndex(index));
    }

private:
    void readValueBack();
    QString FKey;
    QString FValue;
    TCMDatasetValueType FValueType = libkorInterface::DatasetValueTypeString;
};

class TTreeViewVirtualNestedListRowInfo : public TVirtualNestedListRowInfo {
public:
    static constexpr int DataRow = 0;
    static constexpr int ClosingRow = 1;
    static constexpr int MeasuredChars = 2048;

    QRect KeyDisplayRect() const { return FKeyDisplayRect; }
    QRect ValueDisplayRect() const { return FValueDisplayRect; }
    QRect ValueTextRect() const { return FValueTextRect; }
    bool NeedShowMore() const { return FNeedShowMore; }
    bool NeedCalcKeyRect = true;
    bool NeedCalcValueRect = true;
    TTreeViewRowPosition EditPosition() const { return FEditPosition; }
    void SetEditPosition(TTreeViewRowPosition position);

    TTreeViewVirtualNestedListDataNode *Node() const
    {
        return static_cast<TTreeViewVirtualNestedListDataNode *>(DataNode);
    }
    TTreeViewVirtualNestedList *List() const;
    bool IsDataRow() const override { return RowType == DataRow; }
    bool CanDeleteRow() const override;
    bool CanEditKey() const;
    bool CanEditValue() const;
    bool SupportExternalEdit() const;
    void CalculateDisplayRect() override;
    TTreeViewRowPosition ObtainFirstEditPosition() const;
    TTreeViewRowPosition ObtainNextEditPosition(TTreeViewRowPosition current, bool isBackward) const;

private:
    QRect measure(const QString &text, bool bold) const;
    int cellHeight(const QRect &textRect, TTreeViewRowPosition position) const;
    QRect FKeyTextRect;
    QRect FKeyDisplayRect;
    QRect FValueTextRect;
    QRect FValueDisplayRect;
    TTreeViewRowPosition FEditPosition = tpNone;
    bool FNeedShowMore = false;
};
