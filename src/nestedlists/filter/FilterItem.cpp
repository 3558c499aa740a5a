/*
 * Carries filter trees between the core library's filter handles, TFilterItem records and the
 * editor's data nodes. Opening a filter goes through LoadFromHandle and then LoadToDataNode,
 * storing one through LoadFromDataNode and then SaveToHandle; each step recurses into the children
 * and keeps their order. Number text is localized when read from a handle and converted back when
 * written to one, so items and nodes in between hold display text. The rest handles the enabled
 * state of a node tree and builds menu actions.
 */
#include "FilterItem.h"

#include "CCZelmora.h"
#include "CMFilters.h"
#include "ZelmoraRoutines_Strings.h"

#include <QAction>

using namespace libkorInterface;

// TFilterNestedListDataNode

void TFilterNestedListDataNode::SetEnable(bool Value)
{
    // The children's own states are overwritten, not remembered: disabling a group and enabling it
    // again leaves all its content enabled.
    FEnable = Value;
    for (int i = 0; i < ChildNodesCount(); ++i)
        ChildAt(i)->SetEnable(Value);
}

// Starts at the parent, so the node's own state doesn't count and a root gives true.
bool TFilterNestedListDataNode::IsAncestorNodeEnable() const
{
    for (const TFilterNestedListDataNode *node = ParentFilterNode(); node; node = node->ParentFilterNode())
        if (!node->Enable())
            return false;
    return true;
}

void TFilterNestedListDataNode::Traverse(const std::function<void(TFilterNestedListDataNode *)> &AProc)
{
    if (!AProc)
        return;
    // The node comes before its children, and their count is read afterwards, so children AProc
    // adds to this node are visited too.
    AProc(this);
    for (int i = 0; i < ChildNodesCount(); ++i)
        ChildAt(i)->Traverse(AProc);
}

// TFilterItem

TFilterItem::TFilterItem() = default;

TFilterItem::TFilterItem(qint32 AFilterCriteria, const QString &AValue1)
    : Value1(AValue1), FilterCriteria(AFilterCriteria)
{
}

TFilterItem::TFilterItem(const QString &AFieldName, TCMDatasetFieldType AFieldType, qint32 AFilterCriteria,
                         const QString &AValue1, TCMFilterValueType AFilterValueType)
    : Value1(AValue1), FilterCriteria(AFilterCriteria), FieldName(AFieldName), FieldType(AFieldType),
      FilterValueType(AFilterValueType)
{
}

// Each child deletes its own children in turn, so deleting the top item frees the whole tree.
TFilterItem::~TFilterItem() { qDeleteAll(ChildItems); }

bool TFilterItem::IsNumericFilterValue() const
{
    switch (FieldType) {
    case DatasetFieldTypeInt:
    case DatasetFieldTypeUInt:
    case DatasetFieldTypeInt64:
    case DatasetFieldTypeUInt64:
    case DatasetFieldTypeDouble:
    case DatasetFieldTypeFloat: return true;
    case DatasetFieldTypeDefault: return FilterValueType == fvtNumber;
    default: return false;
    }
}

// Replaces the values in place. For the two list criteria Value1 is converted piece by piece and
// Value2 is left alone; otherwise both are converted whole. With a converter that turns 1.5 into
// 1,5, the pieces 1.5 and 2 become '1,5', 2.
void TFilterItem::ConvertNumberValues(const std::function<QString(const QString &)> &Converter)
{
    if (FilterCriteria == FilterCriteria::InList || FilterCriteria == FilterCriteria::NotInList) {
        const QStringList pieces = SplitQuotedValues(Value1, QLatin1Char(','));
        Value1.clear();
        for (int i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                Value1 += QStringLiteral(", ");
            const QString converted = Converter(pieces[i]);
            // A value that now holds the list's separator travels quoted.
            Value1 += converted.contains(QLatin1Char(',')) ? QLatin1Char('\'') + converted + QLatin1Char('\'')
                                                            : converted;
        }
        return;
    }
    Value1 = Converter(Value1);
    Value2 = Converter(Value2);
}

// Meant for a new item: the fields are overwritten, but children are appended, so a second load
// would add them twice.
void TFilterItem::LoadFromHandle(void *FilterHandle)
{
    TCMFilter filter;
    filter.FCCHandle = FilterHandle;
    // The bracket lives until the method returns, so the children are read while it is still held.
    TCMAccessBracket bracket(filter, TCMAccessBracket::Read);
    Value1 = filter.Value1();
    Value2 = filter.Value2();
    FilterCriteria = filter.GetFilterCriteria();
    FieldName = filter.FieldName();
    FieldType = filter.FieldType();
    FilterOperator = filter.Operator();
    Enable = filter.Enable();
    Negate = filter.Negate();
    FilterValueType = filter.ValueType();
    TagGroup = filter.TagGroup();
    DynamicDateTime = filter.DynamicDateTime();
    DynamicDateTimeUnit = filter.DynamicDateTimeUnit();
    // Has to follow the reads above, because the test looks at the field type, value type and
    // criterion. A custom expression is no single number and stays as written.
    if (IsNumericFilterValue() && FilterCriteria != FilterCriteria::CustomExpression)
        ConvertNumberValues(LocalizeNumberText);
    const quint32 count = filter.ChildFiltersCount();
    for (quint32 i = 0; i < count; ++i) {
        auto *child = new TFilterItem;
        child->LoadFromHandle(filter.GetChildFilter(qint32(i)));
        ChildItems.append(child);
    }
}

void TFilterItem::SaveToHandle(void *FilterHandle)
{
    TCMFilter filter;
    filter.FCCHandle = FilterHandle;
    TCMAccessBracket bracket(filter, TCMAccessBracket::ReadWrite);
    // Conversion has to precede the setters below. It changes the item itself, so a second save
    // would convert text that is already converted.
    if (IsNumericFilterValue() && FilterCriteria != FilterCriteria::CustomExpression)
        ConvertNumberValues(DelocalizeNumberText);
    filter.setValue1(Value1);
    filter.setValue2(Value2);
    filter.SetFilterCriteria(FilterCriteria);
    filter.setFieldName(FieldName);
    filter.setFieldType(FieldType);
    filter.setOperator(FilterOperator);
    filter.setEnable(Enable);
    filter.setNegate(Negate);
    filter.setValueType(FilterValueType);
    filter.setTagGroup(TagGroup);
    filter.setDynamicDateTime(DynamicDateTime);
    filter.setDynamicDateTimeUnit(DynamicDateTimeUnit);
    for (TFilterItem *child : ChildItems)
        child->SaveToHandle(filter.addNewChildFilter());
}

// Numbers are copied as they are, because nodes and items both hold display text. The node's
// caption strings aren't carried over.
void TFilterItem::LoadFromDataNode(TFilterNestedListDataNode *DataNode)
{
    Value1 = DataNode->Value1;
    Value2 = DataNode->Value2;
    FilterCriteria = DataNode->FilterCriteria;
    FieldName = DataNode->FieldName;
    FieldType = DataNode->FieldType;
    FilterOperator = DataNode->FilterOperator;
    Enable = DataNode->Enable();
    Negate = DataNode->Negate;
    FilterValueType = DataNode->FilterValueType;
    TagGroup = DataNode->TagGroup;
    DynamicDateTime = DataNode->DynamicDateTime;
    DynamicDateTimeUnit = DataNode->DynamicDateTimeUnit;
    for (int i = 0; i < DataNode->ChildNodesCount(); ++i) {
        auto *child = new TFilterItem;
        child->LoadFromDataNode(DataNode->ChildAt(i));
        ChildItems.append(child);
    }
}

void TFilterItem::LoadToDataNode(TFilterNestedListDataNode *DataNode)
{
    DataNode->Value1 = Value1;
    DataNode->Value2 = Value2;
    DataNode->FilterCriteria = FilterCriteria;
    DataNode->FieldName = FieldName;
    DataNode->FieldType = FieldType;
    DataNode->FilterOperator = FilterOperator;
    // SetEnable passes its value down, so it has to run before the children are attached.
    // Afterwards, an enabled group would switch on a condition that was saved as disabled.
    DataNode->SetEnable(Enable);
    DataNode->Negate = Negate;
    DataNode->FilterValueType = FilterValueType;
    DataNode->TagGroup = TagGroup;
    DataNode->DynamicDateTime = DynamicDateTime;
    DataNode->DynamicDateTimeUnit = DynamicDateTimeUnit;
    // This text isn't part of the item; it is worked out anew from the three fields, and stays
    // empty without the core library.
    DataNode->DynamicDateTimeDisplay =
        CoreFacade ? CoreFacade->obtainFilterDynamicDateTimeDisplay(DynamicDateTime, Value1, DynamicDateTimeUnit)
                   : QString();
    for (TFilterItem *item : ChildItems) {
        auto *child = new TFilterNestedListDataNode;
        item->LoadToDataNode(child);
        DataNode->AddChildNode(child);
    }
}

// The action has no parent, so the caller has to see to its deletion.
QAction *NewFilterMenuItem(const QString &Caption, const std::function<void()> &OnClick, int Tag, bool Checked)
{
    auto *item = new QAction(Caption == QLatin1String("-") ? QString() : Caption, nullptr);
    item->setSeparator(Caption == QLatin1String("-"));
    item->setData(Tag);
    // Only an item that starts checked is made checkable; the others don't toggle when clicked.
    if (Checked) {
        item->setCheckable(true);
        item->setChecked(true);
    }
    // With the item as context the connection ends when the item is deleted, and the lambda keeps
    // its own copy of the handler.
    if (OnClick)
        QObject::connect(item, &QAction::triggered, item, [OnClick] { OnClick(); });
    return item;
}

QAction *NewFilterMenuSeparator() { return NewFilterMenuItem(QStringLiteral("-")); }
