// The filter editor's shared types, its data node and the filter item.
//
// A filter is edited as a tree of data nodes: the root stands for the whole
// filter, a bracket group (criterion 101) holds its conditions and nested
// groups as children, every other node is one condition. A filter item is
// the short-lived transfer record between three places: the core library's
// filter objects, the data nodes of the list and temporary filter lists.
#pragma once

#include "KorInterface.h"
#include "NestedList.h"

#include <QList>
#include <QString>

#include <functional>

// The mode of a filter editor; the display filter of charts has neither
// and/or operators nor bracket groups.
enum TFilterMode { fmNormalFilter, fmChartsDataFilter, fmChartsDisplayFilter };

// The kind of a filter row.
enum TFilterRowType { frtExpression, frtOpenBracket, frtCloseBracket, frtBracketAdd, frtRootAdd };

enum TFilterProfileActionType { atLoad, atDelete, atSave, atSaveAs };

// The criterion identifiers the editor itself gives meaning to.
namespace FilterCriteria {
inline constexpr qint32 DynamicDateTime = 0;
inline constexpr qint32 Equal = 1;
inline constexpr qint32 Is = 7;
inline constexpr qint32 InList = 24;
inline constexpr qint32 NotInList = 25;
inline constexpr qint32 TypeIs = 28;
inline constexpr qint32 TypeIsNot = 29;
inline constexpr qint32 Group = 101;
inline constexpr qint32 CustomExpression = 102;
} // namespace FilterCriteria

class TFilterNestedListDataNode : public TNestedListWarningStatusDataNode
{
public:
    TFilterNestedListDataNode() = default;

    QString Value1;
    QString Value2;
    qint32 FilterCriteria = FilterCriteria::Equal;
    QString FilterCriteriaString;
    QString FieldName;
    libkorInterface::TCMDatasetFieldType FieldType = libkorInterface::DatasetFieldTypeDefault;
    libkorInterface::TCMFilterOperator FilterOperator = libkorInterface::foAnd;
    QString FilterOperatorString;
    bool Negate = false;
    libkorInterface::TCMFilterValueType FilterValueType = libkorInterface::fvtString;
    QString FilterValueTypeString;
    QString TagGroup;
    libkorInterface::TCMFilterDynamicDateTime DynamicDateTime = libkorInterface::DynamicDateTimeToday;
    libkorInterface::TCMFilterDynamicDateTimeUnit DynamicDateTimeUnit = libkorInterface::DynamicDateTimeUnitDay;
    QString DynamicDateTimeDisplay;

    bool Enable() const { return FEnable; }
    // Stores the value and gives it to every descendant, so a group's whole
    // content follows the group.
    void SetEnable(bool Value);
    // Every ancestor up to and including the root is enabled.
    bool IsAncestorNodeEnable() const;
    // AProc on this node, then on each child's subtree in order.
    void Traverse(const std::function<void(TFilterNestedListDataNode *)> &AProc);

    TFilterNestedListDataNode *ParentFilterNode() const
    {
        return static_cast<TFilterNestedListDataNode *>(ParentNode());
    }
    TFilterNestedListDataNode *ChildAt(int Index) const
    {
        return static_cast<TFilterNestedListDataNode *>(GetChildNodeAtIndex(Index));
    }

private:
    bool FEnable = true;
};

class TFilterItem
{
public:
    // The defaults: criterion 1 on a text field, "and", enabled.
    TFilterItem();
    TFilterItem(qint32 AFilterCriteria, const QString &AValue1);
    TFilterItem(const QString &AFieldName, libkorInterface::TCMDatasetFieldType AFieldType, qint32 AFilterCriteria,
                const QString &AValue1, libkorInterface::TCMFilterValueType AFilterValueType);
    // Frees the child items.
    ~TFilterItem();
    TFilterItem(const TFilterItem &) = delete;
    TFilterItem &operator=(const TFilterItem &) = delete;

    QString Value1;
    QString Value2;
    qint32 FilterCriteria = FilterCriteria::Equal;
    QString FieldName;
    libkorInterface::TCMDatasetFieldType FieldType = libkorInterface::DatasetFieldTypeString;
    libkorInterface::TCMFilterOperator FilterOperator = libkorInterface::foAnd;
    bool Enable = true;
    bool Negate = false;
    libkorInterface::TCMFilterValueType FilterValueType = libkorInterface::fvtString;
    QString TagGroup;
    libkorInterface::TCMFilterDynamicDateTime DynamicDateTime = libkorInterface::DynamicDateTimeMonthToDate;
    libkorInterface::TCMFilterDynamicDateTimeUnit DynamicDateTimeUnit = libkorInterface::DynamicDateTimeUnitYear;
    // Owned.
    QList<TFilterItem *> ChildItems;

    // From a core filter object, with its children; numbers become display
    // text.
    void LoadFromHandle(void *FilterHandle);
    // Into a just-created, empty core filter, with the children; numbers
    // become invariant text (the item's own values are replaced by it).
    void SaveToHandle(void *FilterHandle);
    void LoadFromDataNode(TFilterNestedListDataNode *DataNode);
    // Into a freshly created data node, with the children.
    void LoadToDataNode(TFilterNestedListDataNode *DataNode);

    // Whether the values are numbers: a number field, or a default field
    // whose value type is number.
    bool IsNumericFilterValue() const;

private:
    void ConvertNumberValues(const std::function<QString(const QString &)> &Converter);
};

// A new unowned menu item with caption, click handler, tag and check mark;
// "-" makes a separator.
class QAction;
QAction *NewFilterMenuItem(const QString &Caption, const std::function<void()> &OnClick = {}, int Tag = 0,
                           bool Checked = false);
QAction *NewFilterMenuSeparator();
