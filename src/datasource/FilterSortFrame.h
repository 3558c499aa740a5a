// TFilterSortFrame: the editor of the row criteria of one core-library
// object, embedded by a host window. It drives the nested-list filter
// editor, keeps sort criteria as pills (or as text), offers a limit to the
// first N records, shows an Apply bar with a "Criteria Edited" mark and
// keeps the pending state the host reads to refresh its buttons.
//
// A host chooses the presentation: stacked (filter, sort, record limit,
// Apply bar), tabbed (two tab images on the left switch between the filter
// and the sort page), collapsible (the filter folds up to its title bar),
// and for MongoDB in text mode filter and sort side by side. Filter and
// sort switch between builder and text mode together; turning criteria
// into text and back is the host's work, in the two conversion events.
// Main thread only; the frame shows no message of its own.
#pragma once

#include "FilterNestedListFrame.h"
#include "ZelmoraCollectionFrame.h"

#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class QAction;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QHBoxLayout;
class QVBoxLayout;
class TVirtualTreeForm;
class TEEAutoCompleteMemo;
class TCMSchema;
class TCMBase;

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
    // Builder and text mode: the switch itself, and the two conversions,
    // which fire only when something was edited since the last switch.
    TNotifyEvent OnToggleFilterSortTextMode;
    TNotifyEvent OnToggleBuilderToText;
    TNotifyEvent OnToggleTextToBuilder;
    std::function<bool()> OnGetSorted;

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
    // Takes the filter part's height from the host's present height, after
    // the user resized the host.
    void RememberFilterHeight();
    int ObtainDefaultHeight();
    void UpdateFilterShowHide(bool show);
    void UpdateSortShowHide(bool show);
    void UpdateRecordsShowHide(bool show);
    // Lays the parts out after a change of flags, tabs, collapse or mode.
    void UpdatePanels();

    bool IsFiltered() const;
    bool IsSorted() const;
    bool isCustomFiltered() const;
    bool IsFieldFiltered(const QString &FieldName) const;
    bool IsFieldFilteredAndApplied(const QString &FieldName) const;
    bool IsFocused() const;
    void SetShowApplyHint(bool Value);
    void SetFilterIconImageName(const QString &Value);

    // ---- Tabs
    bool IsTabbed() const { return FIsTabbed; }
    // Switching keeps the host's height, less or more the record row when
    // the switch hides or shows it.
    void SetIsTabbed(bool Value);
    void ShowTabbedFilter();
    void ShowTabbedSort();
    bool IsSortTabSelected() const { return FSortTabSelected; }

    // ---- Record limit
    bool IsLimited() const;
    // The typed number of records; 0 when the text is not a number.
    int GetFirstRecordsValue() const;
    bool UseFirstRecords() const;
    void SetUseFirstRecords(bool Value);
    bool RecordsPendingChanges() const { return FRecordsPendingChanges; }

    // ---- Builder and text mode
    bool SupportTextMode() const { return FSupportTextMode; }
    void SetSupportTextMode(bool Value);
    bool IsTextMode() const { return FIsTextMode; }
    // The filter editor's mode, which the frame follows.
    bool GetIsTextMode() const;
    // The frame's side of a mode switch; the filter editor calls it.
    void ToggleEditMode(bool linkedMode);
    QString FiltersScript() const;
    void SetFiltersScript(const QString &Value);
    QString SortsScript() const;
    void SetSortsScript(const QString &Value);
    // Text the host writes itself is not counted as an edit while this is on.
    bool DisableFilterSortTextChangeState() const { return FDisableFilterSortTextChangeState; }
    void SetDisableFilterSortTextChangeState(bool Value);
    bool SortTextModified() const { return FSortTextModified; }
    bool FilterSortBuilderModified() const { return FFilterSortBuilderModified; }
    // The auto-complete scope of the sort and filter text editors.
    void SetFEEMemoSchema(TCMSchema *Schema);
    void SetFEEMemoObject(TCMBase *AObject);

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
    void ApplyCustomFieldName(int index, const QString &text);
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
    QWidget *PanelLeft() const { return FPanelLeft; }
    QWidget *PanelFilter() const { return FPanelFilter; }
    QWidget *PanelSort() const { return FPanelSort; }
    QWidget *PanelSortTitle() const { return FPanelSortTitle; }
    QWidget *PanelRecords() const { return FPanelRecords; }
    QWidget *PanelToggleSortEditMode() const { return FPanelToggleSortEditMode; }
    QWidget *PanelVerticalFilterSort() const { return FPanelVerticalFilterSort; }
    QWidget *PanelVerticalFilter() const { return FPanelVerticalFilter; }
    QWidget *PanelVerticalSort() const { return FPanelVerticalSort; }
    QWidget *SortTextPanel() const { return FEEPanel; }
    QComboBox *RecordsCombo() const { return FcbRecords; }
    QLineEdit *RecordsEdit() const { return FedRecords; }
    TEEAutoCompleteMemo *SortMemo() const { return FEEMemo; }
    QRadioButton *SortBuilderModeButton() const { return FrbSortBuilderMode; }
    QRadioButton *SortTextModeButton() const { return FrbSortTextMode; }
    QToolButton *FilterTabImage() const { return FimFilter; }
    QToolButton *SortTabImage() const { return FimSort; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // FilterSortFrameLayout.cpp
    void CreateLayoutPanels();
    void CreateRecordsPanel();
    void CreateSortTitle();
    void CreateSortMemo();
    void SetupSortMemo();
    void SetLocalization();
    void UpdateTabImages();
    void ShowSortPanel(bool show);
    void ArrangeSortPart(bool show);
    // Runs change, then lays the parts out again keeping the filter's height.
    void ChangeShownParts(const std::function<void()> &change);
    void ShowFilterPanel(bool show);
    void ShowRecordsPanel(bool show);
    void ArrangePanels();
    void SetVerticalFilterSort(bool on);
    bool IsVerticalFilterSort() const { return FVerticalFilterSort; }
    void PlaceSortMemo(QWidget *holder, int topMargin);
    void HandleRecordsChanged();
    void HandleSortTextModified();
    void NotifyBuilderToText();
    void NotifyTextToBuilder();
    int ScaledValue(int value) const;

    void HandleCriteriaChanged();
    void HandleCollapseClick();
    void UpdateCriteriaEdited();
    void UpdateApplyButton();
    void PlaceApplyBar();
    void ApplyApplyBarColors();
    void UpdateFrameHeight();
    int NonFilterHeight() const;
    void FireStatusChanged();
    void CreateSortPart();
    void CreateSortFieldMenu();
    void CreateSortBlankAreaMenu();
    void BindSortPills();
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
    bool FShowApplyHint = true;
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

    QWidget *FPanelLeft = nullptr;
    QToolButton *FimFilter = nullptr;
    QToolButton *FimSort = nullptr;
    QWidget *FPanelClient = nullptr;
    QVBoxLayout *FClientLayout = nullptr;
    QWidget *FPanelSortBorder = nullptr;
    QWidget *FPanelRecords = nullptr;
    QLabel *FlaRecordsTitle = nullptr;
    QComboBox *FcbRecords = nullptr;
    QLineEdit *FedRecords = nullptr;
    QWidget *FPanelSortTitle = nullptr;
    QLabel *FlaSortTitle = nullptr;
    QWidget *FPanelIntegratedSortText = nullptr;
    QWidget *FPanelToggleSortEditMode = nullptr;
    QRadioButton *FrbSortBuilderMode = nullptr;
    QRadioButton *FrbSortTextMode = nullptr;
    QWidget *FPanelVerticalFilterSort = nullptr;
    QWidget *FPanelVerticalFilter = nullptr;
    QWidget *FPanelVerticalBorder = nullptr;
    QWidget *FPanelVerticalBorderLine = nullptr;
    QWidget *FPanelVerticalSort = nullptr;
    QWidget *FEEPanel = nullptr;
    TEEAutoCompleteMemo *FEEMemo = nullptr;
    QMenu *FPopupMenuSortText = nullptr;
    bool FIsTabbed = false;
    bool FSortTabSelected = false;
    bool FRecordsPendingChanges = false;
    bool FSupportTextMode = false;
    bool FIsTextMode = false;
    bool FSortTextModified = false;
    bool FFilterSortBuilderModified = false;
    bool FDisableFilterSortTextChangeState = false;
    bool FVerticalFilterSort = false;
};
