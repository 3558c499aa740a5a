// TFilterSortFrame: the editor of the row criteria of one core-library
// object, embedded by a host window. It drives the nested-list filter
// editor, shows an Apply bar with a "Criteria Edited" mark and keeps the
// pending state the host reads to refresh its buttons. A host may use it
// filter-only and collapsible, the filter list folding up to its title bar.
#pragma once

#include "FilterNestedListFrame.h"
#include "ZelmoraCollectionFrame.h"

#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class QAction;
class TVirtualTreeForm;

// One sort criterion of the frame, first sorting first.
struct TSortCollectionItem {
    QString FieldName;
    libkorInterface::TCMTableColumnSortType SortType = libkorInterface::cstAscending;
    QString SortTypeString = QStringLiteral("ASC");
    bool Enable = true;
};

class TFilterSortFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TFilterSortFrame(QWidget *AOwner);

    // ---- Set by the host before SetupControls
    bool SupportFilter = true;
    bool SupportSort = true;
    bool SupportRecords = false;
    bool CanCollapse = false;
    void *FilterHandle = nullptr;
    void *SortHandle = nullptr;
    TNotifyEvent OnFrameStatusChanged;
    TNotifyEvent OnFrameItemApply;
    TNotifyEvent OnFrameApplyButtonClick;
    TNotifyEvent OnCollapse;

    quint32 ParentFormID() const { return FParentFormID; }
    void SetParentFormID(quint32 Value);
    libkorInterface::TCCConnType ConnType() const { return FConnType; }
    void SetConnType(libkorInterface::TCCConnType Value);
    void SetAllowCustomFieldName(bool Value);
    void SetUseCustomApplyCaption(bool Value);
    void SetCustomApplyCaption(const QString &Value);

    void SetupControls();
    // Loads the filter list behind FilterHandle; nothing is pending after.
    void PrepareShow();
    void ApplyTheme();
    // Ctrl+R (without Alt) applies; other keys go to the focused filter list.
    void HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift);
    // Saves the criteria into the core objects; with needRefreshTable the
    // host re-runs its data.
    void Apply(bool needRefreshTable);
    void ApplyFilter();
    // The field names offered, each with the host's object value.
    void SetFieldList(const TFilterStringList &AStrings, bool ClearExisting);
    void Collapse();
    void Expand();

    bool IsFiltered() const;
    bool IsSorted() const { return !FSortItemList.isEmpty(); }

    // ---- The sort criteria, shown as pills
    // Replaces the criteria by one on TargetField; marks nothing edited.
    void AddNewSortItem(const QString &TargetField, libkorInterface::TCMTableColumnSortType Order);
    void RemoveAllSortItems();
    void ApplySort() { SaveSortItems(); }
    bool IsFieldSorted(const QString &FieldName) const;
    bool IsFieldSortedAndApplied(const QString &FieldName) const;
    libkorInterface::TCMTableColumnSortType ObtainFieldSortType(const QString &FieldName) const;
    libkorInterface::TCMTableColumnSortType ObtainAppliedFieldSortType(const QString &FieldName) const;
    void AddNextSortItem();
    void DeleteSelectedSortItems();
    void ToggleSortDirection(int index);
    void SetSelectedSortType(libkorInterface::TCMTableColumnSortType Order);
    void CopySelectedSorts();
    void CopyAllSorts();
    void PasteSorts();
    void ClearAllFiltersAndSorts();
    // Reorders as a drag of the pills does.
    void MoveSortItem(int from, int to);
    void MoveSortItems(const QList<int> &selected, int to);
    void SwapSortItems(int first, int second);
    bool MoveSortItemByKey(int index, quint16 key, TShiftState shift);
    bool MoveSortItemsByKey(const QList<int> &selected, quint16 key, TShiftState shift);
    // The field popup of a pill, and a choice made in it.
    void PopupFieldListForSort(int index);
    void ChooseSortField(int index, const QString &fieldName);
    const QList<TSortCollectionItem> &SortItems() const { return FSortItemList; }
    QList<int> SelectedSortIndexes() const;
    TZelmoraCollectionFrame *SortMetricFrame() const { return FSortMetricFrame; }
    QMenu *PopupMenuField() const { return FPopupMenuField; }
    QMenu *PopupMenuBlankArea() const { return FPopupMenuBlankArea; }
    QAction *FieldMenuAction(const QString &name) const;
    // Runs the pill menu's set-up as its popup does.
    void PopupMenuFieldPopup();
    bool PendingChanges() const { return FPendingChanges; }
    bool ApplyErrored() const { return FApplyErrored; }
    void SetApplyErrored(bool Value);
    bool IsCollapsed() const { return FFilterNestedListFrame->IsCollapsed; }

    TFilterNestedListFrame *FilterNestedListFrame() const { return FFilterNestedListFrame; }
    QPushButton *ApplyButton() const { return FApplyButton; }
    QWidget *PanelBottom() const { return FPanelBottom; }
    QWidget *PanelCriteriaEdited() const { return FPanelCriteriaEdited; }

private:
    void HandleCriteriaChanged();
    void HandleCollapseClick();
    void UpdateCriteriaEdited();
    void UpdateApplyButton();
    void UpdateFrameHeight();
    void FireStatusChanged();
    void CreateSortPart();
    void LoadSortItems(void *hSorts);
    void SaveSortItems();
    void RebuildPills(const QList<int> &selection);
    void InitPill(TZelmoraCollectionItem *item, int index);
    void CopyItems(const QList<TSortCollectionItem> &items);

    quint32 FParentFormID = 0;
    libkorInterface::TCCConnType FConnType = libkorInterface::ccUnknown;
    TFilterNestedListFrame *FFilterNestedListFrame = nullptr;
    QWidget *FPanelFilter = nullptr;
    QWidget *FPanelFilterBorder = nullptr;
    QWidget *FPanelBottom = nullptr;
    QWidget *FPanelCriteriaEdited = nullptr;
    QLabel *FlaCriteriaEdited = nullptr;
    QPushButton *FApplyButton = nullptr;
    bool FPendingChanges = false;
    bool FApplyErrored = false;
    bool FUseCustomApplyCaption = false;
    QString FCustomApplyCaption;
    int FFilterPanelHeight = 0;
    QWidget *FPanelSort = nullptr;
    TZelmoraCollectionFrame *FSortMetricFrame = nullptr;
    QMenu *FPopupMenuField = nullptr;
    QMenu *FPopupMenuBlankArea = nullptr;
    QList<TSortCollectionItem> FSortItemList;
    // Field name and direction of each criterion last loaded or saved.
    QList<QPair<QString, libkorInterface::TCMTableColumnSortType>> FAppliedSortedFields;
    TFilterStringList FFieldList;
    QSize FFieldNameFormSize;
    bool FAllowCustomFieldName = false;
};
