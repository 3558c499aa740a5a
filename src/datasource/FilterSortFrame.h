// TFilterSortFrame: the editor of the row criteria of one core-library
// object, embedded by a host window. It drives the nested-list filter
// editor, shows an Apply bar with a "Criteria Edited" mark and keeps the
// pending state the host reads to refresh its buttons. A host may use it
// filter-only and collapsible, the filter list folding up to its title bar.
#pragma once

#include "FilterNestedListFrame.h"

#include <QWidget>

class QLabel;
class QPushButton;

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
};
