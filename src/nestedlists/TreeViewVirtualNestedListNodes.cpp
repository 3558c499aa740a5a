/*
 * Keeps a tree node's fields in step with its dataset node and turns them into cell rectangles.
 * Writes go to the field and, if there is a handle, on to the core library; changes of type, raw
 * bytes or GUID then fetch the resulting display text. The row info asks its node what may be
 * edited, measures key and value only while their recalculation flags are set, and builds cells
 * and row height from those sizes. The node setters do not touch these flags, so whoever changes a
 * node's text must see to them before the next layout.
 */
#include "TreeViewVirtualNestedListNodes.h"

#include "CCZelmora.h"
#include "Localization.h"
#include "TreeViewVirtualNestedList.h"

#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

using namespace libkorInterface;

void ResetReplaceDataInfo(STTreeViewReplaceDataInfo &info) { info = STTreeViewReplaceDataInfo{}; }

// An empty subText is found in every text, so callers rule out an empty search first, as the row
// does before colouring matches.
bool ContainsFindText(const QString &text, const QString &subText, bool caseSensitive)
{
    return text.contains(subText, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

QString DatasetValueTypeDisplayName(TCMDatasetValueType type)
{
    using namespace Localization;
    switch (type) {
    case DatasetValueTypeDouble: return rsDEValueTypeDouble;
    case DatasetValueTypeString: return rsDEValueTypeString;
    case DatasetValueTypeDocument: return rsDEValueTypeDocument;
    case DatasetValueTypeArray: return rsDEValueTypeArray;
    case DatasetValueTypeBinary: return rsDEValueTypeBinary;
    case DatasetValueTypeFunction: return rsDEValueTypeFunction;
    case DatasetValueTypeUUID: return rsDEValueTypeUUID;
    case DatasetValueTypeMD5: return rsDEValueTypeMD5;
    case DatasetValueTypeUser: return rsDEValueTypeUser;
    case DatasetValueTypeUndefined: return rsTVValueTypeUndefined;
    case DatasetValueTypeOID: return rsDEValueTypeObjectID;
    case DatasetValueTypeBool: return rsDEValueTypeBoolean;
    case DatasetValueTypeDateTime: return rsDEValueTypeDateTime;
    case DatasetValueTypeNull: return rsTVValueTypeNull;
    case DatasetValueTypeRegex: return rsDEValueTypeRegularExpression;
    case DatasetValueTypeDBPointer: return rsTVValueTypeDBPointer;
    case DatasetValueTypeCode: return rsDEValueTypeCode;
    case DatasetValueTypeSymbol: return rsTVValueTypeSymbol;
    case DatasetValueTypeCodeWScope: return rsDEValueTypeCodeWithScope;
    case DatasetValueTypeInt32: return rsDEValueTypeInt32;
    case DatasetValueTypeTimestamp: return rsTVValueTypeTimestamp;
    case DatasetValueTypeInt64: return rsDEValueTypeInt64;
    case DatasetValueTypeDecimal128: return rsDEValueTypeDecimal128;
    case DatasetValueTypeMaxKey: return rsDEValueTypeMaxKey;
    case DatasetValueTypeMinKey: return rsDEValueTypeMinKey;
    case DatasetValueTypeDBRef: return rsTVValueTypeDBRef;
    default: return {};
    }
}

bool IsContainerValueType(TCMDatasetValueType type)
{
    return type == DatasetValueTypeDocument || type == DatasetValueTypeArray;
}

bool IsValueTypeEditable(TCMDatasetValueType type)
{
    switch (type) {
    case DatasetValueTypeDefault:
    case DatasetValueTypeDouble:
    case DatasetValueTypeString:
    case DatasetValueTypeUUID:
    case DatasetValueTypeOID:
    case DatasetValueTypeBool:
    case DatasetValueTypeDateTime:
    case DatasetValueTypeRegex:
    case DatasetValueTypeDBPointer:
    case DatasetValueTypeCode:
    case DatasetValueTypeSymbol:
    case DatasetValueTypeCodeWScope:
    case DatasetValueTypeInt32:
    case DatasetValueTypeTimestamp:
    case DatasetValueTypeInt64:
    case DatasetValueTypeDecimal128:
    case DatasetValueTypeDBRef: return true;
    default: return false;
    }
}

// ---- Data node -------------------------------------------------------------------

void TTreeViewVirtualNestedListDataNode::SetKey(const QString &key)
{
    FKey = key;
    if (NodeHandle)
        CoreFacade->setKeyToDatasetNode(NodeHandle, key);
}

void TTreeViewVirtualNestedListDataNode::SetValue(const QString &value)
{
    FValue = value;
    if (NodeHandle)
        CoreFacade->setValueToDatasetNode(NodeHandle, value);
}

void TTreeViewVirtualNestedListDataNode::readValueBack()
{
    FValue = CoreFacade->obtainDisplayValueFromDatasetNode(NodeHandle);
}

// The old text belonged to the old type, so the display value is fetched again after the change.
// Without a handle only the type field changes; value and children stay.
void TTreeViewVirtualNestedListDataNode::SetValueType(TCMDatasetValueType type)
{
    FValueType = type;
    if (!NodeHandle)
        return;
    CoreFacade->changeTypeForDatasetNode(NodeHandle, type);
    readValueBack();
    ClearChildNodes();
}

// Fills the fields directly, because the setters would write the same data back to the dataset
// node. Modified flags and children are left alone.
void TTreeViewVirtualNestedListDataNode::LoadDataFromNodeHandle()
{
    if (!NodeHandle)
        return;
    FKey = CoreFacade->obtainKeyFromDatasetNode(NodeHandle);
    FValue = CoreFacade->obtainDisplayValueFromDatasetNode(NodeHandle);
    FValueType = CoreFacade->obtainValueTypeFromDatasetNode(NodeHandle);
}

void TTreeViewVirtualNestedListDataNode::ObtainRawValue(const char *&data, qint64 &size) const
{
    data = nullptr;
    size = 0;
    if (NodeHandle)
        CoreFacade->obtainRawValueFromDatasetNode(NodeHandle, data, size);
}

void TTreeViewVirtualNestedListDataNode::SetRawValue(const char *data, qint64 size)
{
    if (!NodeHandle)
        return;
    CoreFacade->setRawValueToDatasetNode(NodeHandle, data, size);
    readValueBack();
}

// No value is passed in, so reading back is how FValue learns which identifier was stored.
void TTreeViewVirtualNestedListDataNode::SetGUID()
{
    if (!NodeHandle)
        return;
    CoreFacade->setGUIDToDatasetNode(NodeHandle);
    readValueBack();
}

void TTreeViewVirtualNestedListDataNode::SetGUID(bool withHyphen, bool isUpperCase)
{
    if (!NodeHandle)
        return;
    CoreFacade->setGUIDToDatasetNode(NodeHandle, withHyphen, isUpperCase);
    readValueBack();
}

// Rests on the order of the enum: everything from Binary to User, both included, counts, so a
// constant added between them becomes a binary type too.
bool TTreeViewVirtualNestedListDataNode::IsBinaryType() const
{
    return FValueType >= DatasetValueTypeBinary && FValueType <= DatasetValueTypeUser;
}

// The level test leaves an "_id" inside a nested document an ordinary field.
bool TTreeViewVirtualNestedListDataNode::IsIDField() const
{
    return FKey == QLatin1String("_id") && CurrentLevel() == 1;
}

QString TTreeViewVirtualNestedListDataNode::NodePath() const
{
    // A "." or "\" inside a key is escaped, so that two different keys
    // never give one path.
    QString key = FKey;
    // Backslashes are doubled first; in the other order, those put before dots would be doubled as
    // well. Key a.b under the parent path x gives x.a\.b.
    key.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('.'), QLatin1String("\\."));
    // Climbs to the root by recursion. A root with an empty key adds nothing, so the path then
    // starts with a field name, not a dot.
    const QString parentPath = Parent() ? Parent()->NodePath() : QString();
    return parentPath.isEmpty() ? key : parentPath + QLatin1Char('.') + key;
}

// A node without a parent has no editable key, and array items keep theirs. An _id can be renamed
// only while its node is new.
bool TTreeViewVirtualNestedListDataNode::CanEditKey() const
{
    if (!Parent() || (IsIDField() && !IsNewNode))
        return false;
    return Parent()->ValueType() != DatasetValueTypeArray;
}

bool TTreeViewVirtualNestedListDataNode::CanEditValue() const
{
    if (IsIDField() && !IsNewNode)
        return false;
    return IsValueTypeEditable(FValueType);
}

// ---- Row info ----------------------------------------------------------------------

TTreeViewVirtualNestedList *TTreeViewVirtualNestedListRowInfo::List() const
{
    return static_cast<TTreeViewVirtualNestedList *>(NestedList);
}

void TTreeViewVirtualNestedListRowInfo::SetEditPosition(TTreeViewRowPosition position)
{
    if (position == FEditPosition)
        return;
    NeedCalcKeyRect = FEditPosition == tpKey || position == tpKey;
    NeedCalcValueRect = FEditPosition == tpValue || position == tpValue;
    FEditPosition = position;
}

bool TTreeViewVirtualNestedListRowInfo::CanDeleteRow() const
{
    return IsDataRow() && Node() && !(Node()->IsIDField() && !Node()->IsNewNode);
}

bool TTreeViewVirtualNestedListRowInfo::CanEditKey() const
{
    return List() && !List()->ReadOnly() && IsDataRow() && Node() && Node()->CanEditKey();
}

bool TTreeViewVirtualNestedListRowInfo::CanEditValue() const
{
    return List() && !List()->ReadOnly() && IsDataRow() && Node() && Node()->CanEditValue();
}

bool TTreeViewVirtualNestedListRowInfo::SupportExternalEdit() const
{
    return IsDataRow() && Node() && Node()->ValueType() == DatasetValueTypeDateTime;
}

TTreeViewRowPosition TTreeViewVirtualNestedListRowInfo::ObtainFirstEditPosition() const
{
    return CanEditKey() ? tpKey : CanEditValue() ? tpValue : tpNone;
}

// tpStart and tpEnd lie before the first and after the last cell, so reaching them means leaving
// the row. For an array item with an editable value, whose key is fixed, forward from tpStart
// gives tpValue, then tpEnd; backward from tpEnd gives tpValue, then tpStart.
TTreeViewRowPosition TTreeViewVirtualNestedListRowInfo::ObtainNextEditPosition(TTreeViewRowPosition current,
                                                                               bool isBackward) const
{
    if (!isBackward) {
        switch (current) {
        case tpStart: return CanEditKey() ? tpKey : CanEditValue() ? tpValue : tpEnd;
        case tpKey: return CanEditValue() ? tpValue : tpEnd;
        default: return tpEnd;
        }
    }
    switch (current) {
    case tpEnd: return CanEditValue() ? tpValue : CanEditKey() ? tpKey : tpStart;
    case tpValue: return CanEditKey() ? tpKey : tpStart;
    default: return tpStart;
    }
}

QRect TTreeViewVirtualNestedListRowInfo::measure(const QString &text, bool bold) const
{
    if (text.isEmpty() || !List())
        return {};
    QFont font = List()->font();
    font.setBold(bold);
    const QFontMetrics metrics(font);
    // The huge box leaves room for the text without wrapping, so height grows only with its own
    // line breaks. Cutting at MeasuredChars bounds the work for very long values.
    const QRect r = metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop,
                                         text.left(MeasuredChars));
    return QRect(0, 0, r.width(), r.height());
}

// Clamps the text height to the list's limits and adds 2 units above and below. At scale 1 with
// limits 16 and 100, a text 140 high gives 104, or 106 in the cell being edited.
int TTreeViewVirtualNestedListRowInfo::cellHeight(const QRect &textRect, TTreeViewRowPosition position) const
{
    auto *list = List();
    const int h = std::max(std::min(textRect.height(), list->MaxRowTextHeight()), list->MinRowTextHeight());
    int height = std::max(list->Scale(18), list->Scale(2) + h + list->Scale(2));
    if (FEditPosition == position)
        height += list->Scale(2);
    return height;
}

// Rebuilds cells and height on each call but reuses text sizes whose flags are clear. UpdateRowUI
// walks through the same horizontal distances, so a distance changed here must change there too.
void TTreeViewVirtualNestedListRowInfo::CalculateDisplayRect()
{
    DisplayRect = QRect(0, DisplayRect.top(), 0, 0);
    FKeyDisplayRect = FValueDisplayRect = QRect();
    FNeedShowMore = false;
    auto *list = List();
    if (!list)
        return;
    if (RowType == ClosingRow) {
        DisplayRect.setHeight(list->Scale(2) + list->Scale(2) + list->Scale(16));
        return;
    }
    if (RowType != DataRow || !Node())
        return;
    if (NeedCalcKeyRect) {
        // The key is bold except while it is edited, so its width differs between the two states.
        FKeyTextRect = measure(Node()->Key(), FEditPosition != tpKey);
        NeedCalcKeyRect = false;
    }
    if (NeedCalcValueRect) {
        FValueTextRect = measure(Node()->Value(), false);
        NeedCalcValueRect = false;
    }
    const int level = Node()->CurrentLevel();
    // Levels 0 and 1 share one left edge; each deeper level moves 30 units right. At scale 1,
    // level 3 starts at 10 + 60 = 70 and its key at 70 + 18 + 5 = 93.
    const int indent = list->Scale(10) + (level > 1 ? list->Scale(30) * (level - 1) : 0);

    const int keyLeft = indent + list->Scale(18) + list->Scale(5);
    int keyWidth = Node()->Key().isEmpty() ? list->Scale(20) : FKeyTextRect.width();
    if (!Node()->Key().isEmpty() && FEditPosition == tpKey)
        keyWidth += list->Scale(20);
    keyWidth = std::min(keyWidth, list->Scale(250));
    FKeyDisplayRect = QRect(keyLeft, 0, keyWidth, cellHeight(FKeyTextRect, tpKey));

    const int valueLeft = keyLeft + keyWidth + list->Scale(15) + list->Scale(5);
    int valueWidth = Node()->Value().isEmpty() ? list->Scale(50) : FValueTextRect.width();
    if (!Node()->Value().isEmpty() && FEditPosition == tpValue)
        valueWidth += list->Scale(20);
    // Width left after the scroll bar and the 110 units kept free at the right. In a list 800 wide
    // with a 16 wide scroll bar and the value at 193, 481 remain, so a text 600 wide is cut to
    // 481.
    int room = list->width() - list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - list->Scale(110) - valueLeft;
    if (FEditPosition == tpValue && SupportExternalEdit())
        room -= list->Scale(25);
    // On deep levels or in a narrow list the room can be tiny or negative; the cell still gets 50
    // units.
    if (valueWidth > room)
        valueWidth = std::max(room, list->Scale(50));
    FValueDisplayRect = QRect(valueLeft, 0, valueWidth, cellHeight(FValueTextRect, tpValue));

    int height = std::max(FKeyDisplayRect.height(), FValueDisplayRect.height());
    // A value that does not fit gets a strip of 24 units below it for the button, so a row 20 high
    // becomes 44. While a cell is edited there is no strip.
    if (FEditPosition == tpNone &&
        (FValueTextRect.width() > FValueDisplayRect.width() ||
         FValueTextRect.height() > FValueDisplayRect.height())) {
        FNeedShowMore = true;
        height += list->Scale(2) + list->Scale(2) + list->Scale(20);
    }
    DisplayRect.setHeight(height);
}
