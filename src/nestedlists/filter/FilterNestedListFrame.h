// The filter editor that the designers embed. It edits one core filter list
// either in the builder (the filter list and its rows) or as filter script
// text in the code editor, keeps the pending-changes state, runs the apply
// protocol, forwards the list's value questions to its host, fetches
// identifiers for the editor, and appends the conditions that other parts
// of the program post with "CMFiltersAddCondition".
#pragma once

#include "EEAutoCompleteMemo.h"
#include "FilterItem.h"
#include "FilterNestedList.h"
#include "FilterNestedListRow.h"
#include "PngTwoSideSpeedButton.h"

#include <QWidget>

#include <functional>

// Pointers are the one use this header makes of these classes, so their names are enough here.
// Code that calls into them needs its own includes.
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
class TCMBase;
class TCMSchema;

using TFilterApplyEvent = std::function<void(bool NeedChainApply)>;
using TToggleEditModeEvent = std::function<void(bool isTextMode)>;
using TGetFilteredEvent = std::function<bool()>;

// Host settings come in two kinds. The public fields run no code when they are assigned, so a
// change there reaches the screen only when some later step reads it; values that have a Set
// method must go through it. Rows find this frame by a dynamic_cast of their list's ParentFrame(),
// so a list can also live under another kind of parent, and the row then works with a form id of
// 0.
class TFilterNestedListFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TFilterNestedListFrame(QWidget *AOwner = nullptr);
    // Ends every observation of the frame first.
    ~TFilterNestedListFrame() override;

    // ---- Set by the host
    quint32 ParentFormID = 0;
    TNotifyEvent OnFilterFrameChanged;
    TNotifyEvent OnCollapseClick;
    TToggleEditModeEvent OnToggleEditMode;
    // A row uses an event of this type when its criterion changes to a custom expression: the
    // handler gets the handle of a temporary core filter and returns its script. That handle is
    // freed right after the call, so a handler must not keep it.
    TObtainFilterScriptEvent OnObtainFilterScript;
    // The counterpart, used when a row leaves the custom expression. The row frees the returned
    // handle through CoreFacade->freeFilterSortInstance, so a handler must hand over a handle that
    // nobody else frees. Null means that no filter could be made, and the row then keeps the
    // node's values.
    TCreateFilterFromFilterScriptEvent OnCreateFilterFromFilterScript;
    TGetFilteredEvent OnGetFiltered;
    TFilterValidateValueEvent ValidateValueEvent;
    TFilterConvertToRawValueEvent ConvertToRawValueEvent;
    TFilterConvertToDisplayValueEvent ConvertToDisplayValueEvent;
    TFilterObtainSampleValueListEvent ObtainSampleValueListEvent;
    // Rows ask an event of this type for the hint of a value label, passing the value's text. An
    // empty answer makes the value itself the hint, which then shows as a tool tip only while the
    // label is shortened.
    TFilterObtainHintEvent ObtainHintEvent;
    bool IsCollapsed = true;
    bool DisableFilterSortTextChangeState = false;
    bool SupportTextMode = false;
    bool FilterTextModified = false;
    bool OnlyUpDown = false;

    // Handlers are returned by value, so assigning to the result of this getter changes a copy and
    // leaves the frame as it was. The same holds for OnApply.
    TFilterProfileActionEvent OnProfileAction() const { return FOnProfileAction; }
    void SetOnProfileAction(const TFilterProfileActionEvent &Value);
    TFilterApplyEvent OnApply() const { return FOnApply; }
    void SetOnApply(const TFilterApplyEvent &Value);
    bool AlwaysApply() const { return FAlwaysApply; }
    void SetAlwaysApply(bool Value);
    bool PendingChanges() const { return FPendingChanges; }
    void SetPendingChanges(bool Value);
    TFilterMode FilterMode() const;
    void SetFilterMode(TFilterMode Value);
    libkorInterface::TCCConnType ConnType() const;
    void SetConnType(libkorInterface::TCCConnType Value);
    bool AllowCustomFieldName() const;
    void SetAllowCustomFieldName(bool Value);
    bool Filtered();
    bool FilterViewActive() const;
    bool IsEmpty() const;
    QString FirstCustomFilterExpression() const;
    bool IsTextMode() const;
    void SetIsTextMode(bool Value);
    QString FiltersScript() const;
    void SetFiltersScript(const QString &Value);

    // ---- Operations of the host
    void PrepareShow(void *ACMFiltersHandle);
    void SetupControls();
    void ApplyTheme();
    void Apply(bool needChainApply);
    void SaveFilters(bool MarkFilteredFields);
    void LoadListData();
    void SaveListData();
    void SetProfileNameList(const TFilterStringList &AStrings);
    // When a row switches to a "type is" criterion, it looks up the name stored with object 2 as
    // its first value, so a list without that entry leaves such a row without a preset type.
    void SetMongoFieldTypeList(const TFilterStringList &AStrings);
    void SetDynamicDateTimeList(const TFilterStringList &AStrings);
    void SetDynamicDateTimeUnitList(const TFilterStringList &AStrings);
    // Objects[i] holds the preset's TCMFilterFeaturedDynamicDateTime number. A row compares its
    // displayed date text with Names to choose between the preset menu and the free editor, so the
    // names must match the display texts exactly.
    void SetFeaturedDynamicDateTimeList(const TFilterStringList &AStrings);
    // Objects[i] is the criterion number and Names[i] its menu text. Rows store both in the node
    // and tick the menu entry whose name equals the stored text, so two entries with one name
    // would both be ticked.
    void SetFilterCriteriaList(const TFilterStringList &AStrings);
    void SetFilterValueTypeList(const TFilterStringList &AStrings);
    // Rows pick a field by its index and read Names[i] as the name and Objects[i] as its
    // TCMDatasetFieldType, so the two must run in step.
    void SetFieldNameList(const TFilterStringList &AStrings, bool ClearExisting);
    void UpdateFieldNames(const QList<QPair<QString, QString>> &ADict);
    void UpdateFieldWarnings(const QStringList &AFieldList, const QStringList &AMessageList,
                             const QList<bool> &AWarningList);
    bool IsFieldFiltered(const QString &FieldName);
    bool IsFieldFilteredAndApplied(const QString &FieldName) const;
    void DeleteFilterItemsWithFieldName(const QString &FieldName);
    void AddFilterItem(TFilterItem *FilterItem);
    void AddOrSetFirstCustomFilterExpression(const QString &Value);
    void ClearFilters();
    void DisableFilters();
    void SelectLastRow();
    void FocusFilterFrame();
    bool IsFocused() const;
    // Key comes by reference, so the frame can change it for the caller.
    void HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift);
    void SetClearFilterSort(const TNotifyEvent &TargetEvent);
    void EnableFilterTitle(bool canCollapse);
    void UpdateUpDownVisibility();
    void ToggleCollapseExpand();
    void ToggleEditMode(bool isTextMode);
    void SetPanelToggleEditModeVisible(bool isVisible);
    void SetEditorPlaceholder(const QString &str);
    void SetFEEMemoSchema(TCMSchema *Schema);
    void SetFEEMemoObject(TCMBase *AObject);
    void SetFilterEEMemoFocus();
    int ObtainDefaultHeight();
    int ObtainPanelTopHeight() const;
    // Counted: as many enables as disables switch the frame on again.
    void SetEnabled(bool Value);
    // Disabled by SetEnabled and not yet enabled again.
    bool IsDisabledByCount() const { return FDisableCount > 0; }

    // ---- Parts, for hosts and tests
    TFilterNestedList *FilterNestedList() const { return FFilterNestedList; }
    // The accessors from here on return the frame's own pointers and hand over no ownership. The
    // pointers start as null and are filled while the frame builds its parts.
    TEEAutoCompleteMemo *EEMemo() const { return FEEMemo; }
    QWidget *EEPanel() const { return FEEPanel; }
    QWidget *PanelTop() const { return FPanelTop; }
    QWidget *PanelBottom() const { return FPanelBottom; }
    QWidget *PanelApply() const { return FPanelApply; }
    QWidget *PanelCriteriaEdited() const { return FPanelCriteriaEdited; }
    QWidget *PanelFilterUpDown() const { return FPanelFilterUpDown; }
    QWidget *PanelToggleEditMode() const { return FPanelToggleEditMode; }
    QToolButton *ApplyButton() const { return FbtApply; }
    QPushButton *ColorApplyButton() const { return FApplyButton; }
    QRadioButton *BuilderModeButton() const { return FrbBuilderMode; }
    QRadioButton *TextModeButton() const { return FrbTextMode; }
    TPngTwoSideSpeedButton *FilterIcon() const { return FCollapseButton; }
    QString AutoCompleteParentInfo() const { return FAutoCompleteParentInfo; }

    // The notification centre calls the handler by its name.
    Q_INVOKABLE void OnCMFiltersAddCondition(QObject *observer, const QString &notificationName, void *subject,
                                             void *ccUserInfo, void *uiUserInfo);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void BuildBars();
    void BuildList();
    void BuildApplyAndCollapse();
    void BuildTextEditor();
    void ConnectButtons();
    void BuildTextMenu();
    void FilterNestedListChanged();
    void EditorTextModified();
    void UpdateApplyControls();
    void SetupEditor();
    void ApplyTexts();
    void LayoutFrame();
    void EEMemoFetchIdentifiers(void *holder, bool refresh);
    void EEMemoFetchIdentifiersFromServer(void *holder, bool ManualFetch);

    TFilterNestedList *FFilterNestedList = nullptr;
    QPushButton *FApplyButton = nullptr;
    TPngTwoSideSpeedButton *FCollapseButton = nullptr;
    QWidget *FPanelBottom = nullptr;
    QToolButton *FbtMoveUp = nullptr;
    QToolButton *FbtMoveDown = nullptr;
    QWidget *FPanelApply = nullptr;
    QToolButton *FbtApply = nullptr;
    QWidget *FPanelCriteriaEdited = nullptr;
    QLabel *FlaCriteriaEdited = nullptr;
    QWidget *FPanelTop = nullptr;
    QWidget *FPanelCollapse = nullptr;
    QWidget *FPanelFilterTitle = nullptr;
    QLabel *FlaFilterTitle = nullptr;
    QWidget *FPanelFilterUpDown = nullptr;
    QToolButton *FbtTopMoveUp = nullptr;
    QToolButton *FbtTopMoveDown = nullptr;
    QWidget *FPanelToggleEditMode = nullptr;
    QRadioButton *FrbBuilderMode = nullptr;
    QRadioButton *FrbTextMode = nullptr;
    QMenu *FPopupMenuFilterText = nullptr;
    QWidget *FEEPanel = nullptr;
    TEEAutoCompleteMemo *FEEMemo = nullptr;
    TFilterProfileActionEvent FOnProfileAction;
    TFilterApplyEvent FOnApply;
    bool FAlwaysApply = false;
    bool FPendingChanges = false;
    // Two disabling calls of SetEnabled bring this to 2; the first enabling call leaves 1 and the
    // frame stays disabled, and the second one brings it back to 0. QWidget::setEnabled differs
    // just by its small first letter and knows nothing of this count.
    int FDisableCount = 0;
    bool FEnabled = true;
    bool FSuppressModeClicks = false;
    QString FAutoCompleteParentInfo;
};
