// The filter list: the scrolling column of rows in which a user builds a
// filter from conditions and bracket groups. It keeps a tree of filter data
// nodes under a root group, shows it as filter rows, loads the tree from a
// core filter list and writes it back, keeps the bookkeeping of filtered
// fields and carries out the editing operations and their keys.
#pragma once

#include "FilterItem.h"
#include "NestedList.h"

#include <QSize>
#include <QStringList>

#include <functional>

class QAction;
class QCheckBox;
class QMenu;
class TFilterNestedListRow;

// A string list whose entries carry a number (a field type, a criterion
// identifier, a value type ...), as the host hands them over.
struct TFilterStringList {
    QStringList Names;
    QList<qint64> Objects;

    int Count() const { return int(Names.size()); }
    void Clear()
    {
        Names.clear();
        Objects.clear();
    }
    void AddObject(const QString &Name, qint64 Object)
    {
        Names.append(Name);
        Objects.append(Object);
    }
    // Case-insensitive, as the lists look names up.
    int IndexOf(const QString &Name) const;
    // The first name whose number is Object; empty when none.
    QString FindNameByObject(qint64 Object) const;
    // Sorted by name without regard to letter case, numbers following.
    void Sort();
};

using TFilterProfileActionEvent = std::function<void(TFilterProfileActionType ActionType, const QString &ProfileName)>;
using TFilterValidateValueEvent =
    std::function<bool(const QString &FieldName, const QString &Value, bool IsListValue)>;
using TFilterConvertToRawValueEvent = std::function<QString(const QString &FieldName, const QString &Value)>;
using TFilterConvertToDisplayValueEvent = std::function<QString(const QString &FieldName, const QString &Value)>;
using TFilterObtainSampleValueListEvent = std::function<QStringList *(const QString &FieldName)>;
using TFilterObtainHintEvent = std::function<QString(const QString &Str, bool obtainHintInValueList)>;
// Whether the suggested value Value stays in the value popup's list while
// its extra filter check box is (or is not) checked.
using TFilterValuePickerCustomFilterQueryVisible =
    std::function<bool(bool ExtraValueFilterChecked, const QString &Value)>;
using TFilterValuePickerCustomFilterClickedEvent = std::function<void(QObject *Sender)>;
// Lets the owner adjust the value popup's extra filter check box.
using TFilterValuePickerCustomFilterCustomSetupEvent = std::function<void(QWidget *Popup, QCheckBox *CheckBox)>;
using TObtainFilterScriptEvent = std::function<QString(void *filterHandle)>;
using TCreateFilterFromFilterScriptEvent = std::function<void *(const QString &script)>;

class TFilterNestedList : public TNestedList
{
public:
    explicit TFilterNestedList(QWidget *AOwner = nullptr);
    ~TFilterNestedList() override;

    // ---- What the owner sets
    void *CMFiltersHandle = nullptr;
    libkorInterface::TCCConnType ConnType = libkorInterface::ccUnknown;
    TFilterMode FilterMode = fmNormalFilter;
    bool SupportProfileAction = true;
    bool AllowCustomFieldName = false;
    bool NoTopPadding = false;
    QSize ValueFormSize{0, 0};
    QSize ValueFormWithValuePickerSize{0, 0};
    QSize FieldNameFormSize;
    TFilterProfileActionEvent OnProfileAction;
    TFilterValidateValueEvent ValidateValueEvent;
    TFilterConvertToRawValueEvent ConvertToRawValueEvent;
    TFilterConvertToDisplayValueEvent ConvertToDisplayValueEvent;
    TFilterObtainSampleValueListEvent ObtainSampleValueListEvent;
    TFilterObtainHintEvent ObtainHintEvent;
    // The value popup's extra filter over its suggested values: offered
    // when the event is set.
    QString ValuePickerCustomValueFilterName;
    bool ValuePickerCustomValueFilterDefaultChecked = false;
    TFilterValuePickerCustomFilterQueryVisible ValuePickerCustomValueFilterEvent;
    TFilterValuePickerCustomFilterCustomSetupEvent ValuePickerCustomValueFilterCustomSetupEvent;
    TFilterValuePickerCustomFilterClickedEvent ValuePickerCustomValueFilterClickedEvent;
    TNotifyEvent OnClearFilterSort;
    // The frame's script events, read through the list by its rows.
    std::function<TObtainFilterScriptEvent()> ObtainFilterScriptSource;
    std::function<TCreateFilterFromFilterScriptEvent()> CreateFilterFromFilterScriptSource;
    TObtainFilterScriptEvent OnObtainFilterScript() const
    {
        return ObtainFilterScriptSource ? ObtainFilterScriptSource() : TObtainFilterScriptEvent();
    }
    TCreateFilterFromFilterScriptEvent OnCreateFilterFromFilterScript() const
    {
        return CreateFilterFromFilterScriptSource ? CreateFilterFromFilterScriptSource()
                                                  : TCreateFilterFromFilterScriptEvent();
    }

    TColor KeywordFontColor() const { return FKeywordFontColor; }
    TColor HintsFontColor() const { return FHintsFontColor; }
    TFilterStringList &ProfileNameList() { return FProfileNameList; }
    TFilterStringList &FieldNameList() { return FFieldNameList; }
    TFilterStringList &FilterCriteriaList() { return FFilterCriteriaList; }
    TFilterStringList &MongoFieldTypeList() { return FMongoFieldTypeList; }
    TFilterStringList &FilterValueTypeList() { return FFilterValueTypeList; }
    TFilterStringList &FeaturedDynamicDateTimeList() { return FFeaturedDynamicDateTimeList; }
    TFilterStringList &DynamicDateTimeList() { return FDynamicDateTimeList; }
    TFilterStringList &DynamicDateTimeUnitList() { return FDynamicDateTimeUnitList; }
    QMenu *RightClickMenu() const { return FRightClickMenu; }
    // Rebuilds the menu for the row under ContentPoint (content panel
    // coordinates; nil: no row), the selection, the mode and the database.
    void RightClickMenuPopup(QObject *Sender, const QPoint *ContentPoint);
    TNestedListRow *PopupRow() const { return FPopupRow; }
    // The clipboard holds the core library's filter text, which every filter
    // editor and the designer's filter and sort frame read. A selected group
    // is copied once, with its contents; text that holds no filters pastes
    // nothing.
    void CopySelectedFilters();
    void CopyAllFilters();
    void PasteFilters();
    QString CurrentProfileName() const { return FCurrentProfileName; }
    TFilterNestedListDataNode *FilterRootNode() { return static_cast<TFilterNestedListDataNode *>(RootNode()); }
    // The Value1 of the first custom-expression row; empty when none.
    QString FirstCustomFilterExpression() const;

    // The list's own dirty flag: every edit sets it, loading and saving
    // clear it.
    bool NestedListChanged() const { return FChanged; }
    void NotifyNestedListChanged() override;

    // ---- Loading and saving
    void LoadListData();
    void LoadListDataWithHandle(void *filtersHandle);
    void SaveListData();

    // ---- Field bookkeeping
    bool IsFiltered() const { return !FFilteredFields.isEmpty(); }
    bool IsFieldFiltered(const QString &FieldName) const;
    bool IsFieldFilteredAndApplied(const QString &FieldName) const;
    void CollectFilteredFields();
    void DeleteNodesWithFieldName(const QString &FieldName);
    void UpdateFieldNames(const QList<QPair<QString, QString>> &ADict);
    void UpdateFieldWarnings(const QStringList &AFieldList, const QStringList &AMessageList,
                             const QList<bool> &AWarningList);

    // ---- Adding
    TFilterNestedListDataNode *CreateFilterDataNode(TFilterNestedListDataNode *Parent, bool AsBracket);
    void AddNewFilterNode(TFilterNestedListDataNode *Parent, bool AsBracket, int Index);
    void AddFilterItem(TFilterItem *FilterItem);
    void AddFilterItems(void *filtersHandle);
    void AddOrSetFirstCustomFilterExpression(const QString &Value);

    // ---- Editing the selection
    void ClearAllFilters();
    void GroupSelectedWithBracket();
    void ToggleNegateSelected();
    void ToggleEnableSelected();
    void EnableAll();
    void DisableAll();
    void MoveUpNodes();
    void MoveDownNodes();
    void SelectLastRow();
    int FilterItemCount() const { return int(FDisplayRows.size()); }
    void AdjustDisplayRowsControls() { LayoutDisplayRows(); }

    void UpdateFilterCriteriaList(const TFilterStringList &AStrings);
    void UpdateFilterValueTypeList(const TFilterStringList &AStrings);
    void UpdateDataNodeTexts(TFilterNestedListDataNode *Node);

    // ---- Requests of the rows
    void HandleRowEnableDisable(TFilterNestedListRow *Row, bool IsEnable);
    void HandleRowUIUpdate(TFilterNestedListRow *Row);
    void HandleRowContentChange(TFilterNestedListRow *Row);
    // Opens the value popup of a row's first or second value below Pos.
    virtual void PopupValueEdit(TFilterNestedListRow *Row, int EditValueType, const QPoint &Pos);
    // Validates and stores a value the popup confirmed for a row (Content is
    // a TFilterPopupEditValueContent); true lets the popup close.
    bool ApplyPopupValue(int RowIndex, int EditValueType, const QString &Value, int ValueType, int Content);
    QString ConvertRowValueToRawValue(int RowIndex, const QString &Value) const;
    // Remembers the closing popup's size for the next opening.
    void ValueFormClose(QObject *Sender);

    // ---- Moving: what may move and where it lands
    bool CanMoveNode(TNestedListDataNode *Node) const override;
    void MoveNodeBefore(TNestedListDataNode *Node, TNestedListDataNode *Sibling) override;
    void MoveNodeAfter(TNestedListDataNode *Node, TNestedListDataNode *Sibling) override;

    // ---- Overrides of the base list
    TNestedListDataNode *CreateRootNode() override;
    void DrawDataNode(TNestedListDataNode *DataNode) override;
    void DrawExtraRows() override;
    void NestedListResize(QObject *Sender) override;
    int GetTopPadding() const override;
    void DrawFromDataNode(TNestedListDataNode *DataNode) override;
    void HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift) override;
    void ApplyTheme() override;

    void LayoutDisplayRows();
    void UpdateContentWidth();

private:
    struct TSelectionFacts;

    TSelectionFacts ObtainSelectionFacts(bool groupingMode);
    QAction *AddMenuItem(const QString &caption, std::function<void()> action);
    void AddEditMenuItems(const TSelectionFacts &facts, bool groupingMode, bool clickedItem);
    void AddListMenuItems(TFilterRowType clickedType);
    void AddProfileMenus();
    TFilterNestedListRow *AddRow(TFilterNestedListDataNode *Node, TFilterRowType RowType);
    void LoadListDataFromHandle(void *filtersHandle);
    void SaveListDataToHandle(void *filtersHandle);
    void ResetTree();
    void ClearSelection();
    // The distinct nodes of the selected rows, in selection order.
    QList<TFilterNestedListDataNode *> SelectedNodes() const;
    TNestedListDataNode *TopmostAncestor(const QList<TFilterNestedListDataNode *> &Nodes) const;
    void RefreshRowsOf(const QList<TFilterNestedListRow *> &Rows);
    int ObtainContentWidth() const;

    QMenu *FRightClickMenu = nullptr;
    TNestedListRow *FPopupRow = nullptr;
    QString FCurrentProfileName;
    // Writes the items into a new temporary filter list and puts its text
    // on the clipboard.
    void copyItems(const QList<TFilterItem *> &items);
    TColor FKeywordFontColor = 0xFF0000;
    TColor FHintsFontColor = clGrayText;
    TFilterStringList FProfileNameList;
    TFilterStringList FFieldNameList;
    TFilterStringList FFilterCriteriaList;
    TFilterStringList FMongoFieldTypeList;
    TFilterStringList FFilterValueTypeList;
    TFilterStringList FFeaturedDynamicDateTimeList;
    TFilterStringList FDynamicDateTimeList;
    TFilterStringList FDynamicDateTimeUnitList;
    QStringList FFilteredFields;
    QStringList FAppliedFilteredFields;
    bool FChanged = false;
};
