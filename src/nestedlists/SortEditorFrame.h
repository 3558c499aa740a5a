// The sort editor that designers embed: the sort list above a bottom strip
// with "Move Up" and "Move Down" and an optional apply panel ("Apply" and
// "Criteria Edited"). It hands the host's field names to the list, loads
// the list from a core sort list and saves it back, reports edits and
// answers which fields are sorted.
#pragma once

#include "SortList.h"

#include <QWidget>

#include <functional>

class QKeyEvent;
class QLabel;
class QPushButton;
class QToolButton;

enum TSortMode { smNormal, smCharts };

using TSortApplyEvent = std::function<void(bool NeedChainApply)>;

class TSortNestedListFrame : public QWidget
{
public:
    explicit TSortNestedListFrame(QWidget *AOwner = nullptr);

    quint32 ParentFormID() const { return FParentFormID; }
    void SetParentFormID(quint32 Value);
    TSortMode SortMode() const { return FSortMode; }
    void SetSortMode(TSortMode Value);
    bool Sorted();
    libkorInterface::TCCConnType ConnType() const { return FSortNestedList->ConnType; }
    void SetConnType(libkorInterface::TCCConnType Value) { FSortNestedList->ConnType = Value; }
    bool SortViewActive() const { return FSortNestedList->Active(); }
    bool AlwaysApply() const { return FAlwaysApply; }
    void SetAlwaysApply(bool Value);
    bool PendingChanges() const { return FPendingChanges; }
    void SetPendingChanges(bool Value);
    bool IsEmpty() const { return FSortNestedList->IsEmpty(); }
    TNotifyEvent OnSortFrameChanged;
    TSortApplyEvent OnApply() const { return FOnApply; }
    void SetOnApply(TSortApplyEvent Value);
    bool AllowCustomFieldName() const { return FSortNestedList->AllowCustomFieldName; }
    void SetAllowCustomFieldName(bool Value) { FSortNestedList->AllowCustomFieldName = Value; }

    TSortNestedList *SortNestedList() const { return FSortNestedList; }
    QWidget *PanelApply() const { return FPanelApply; }
    QToolButton *btApply() const { return FbtApply; }
    QPushButton *ApplyButton() const { return FApplyButton; }
    QWidget *PanelCriteriaEdited() const { return FPanelCriteriaEdited; }

    void PrepareShow(void *SortHandle);
    void SaveSorts(bool MarkFieldsSorted);
    void Apply(bool needChainApply);
    void ApplyTheme();
    void FocusSortFrame() { FSortNestedList->FocusNestedList(); }
    void HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift)
    {
        FSortNestedList->HandleKeyDown(Sender, Key, Shift);
    }
    void SetFieldList(const TFilterStringList &AStrings, bool ClearExisting, const QStringList *SubInfos);
    void UpdateFieldNames(const QList<QPair<QString, QString>> &ADict) { FSortNestedList->UpdateFieldNames(ADict); }
    void UpdateFieldWarnings(const QStringList &AFieldList, const QStringList &AMessageList,
                             const QList<bool> &AWarningList)
    {
        FSortNestedList->UpdateFieldWarnings(AFieldList, AMessageList, AWarningList);
    }
    bool IsFieldSorted(const QString &FieldName);
    libkorInterface::TCMTableColumnSortType ObtainFieldSortType(const QString &FieldName) const
    {
        return FSortNestedList->ObtainFieldSortType(FieldName);
    }
    void RemoveAllSortItems() { FSortNestedList->RemoveAllSortItems(); }
    void AddSortItem(const STSortItem &SortItem) { FSortNestedList->AddSortItem(SortItem, true); }
    // Nested disabling: the frame is enabled again after as many enables as
    // there were disables.
    void SetEnabled(bool Value);
    // Disabled by SetEnabled and not yet enabled again.
    bool IsDisabledByCount() const { return FDisableCount > 0; }

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void SortListChanged();
    void UpdateApplyPanel();
    int S(int Value) const;

    QWidget *FPanelBottom = nullptr;
    QToolButton *FbtMoveUp = nullptr;
    QToolButton *FbtMoveDown = nullptr;
    QWidget *FPanelApply = nullptr;
    QToolButton *FbtApply = nullptr;
    QWidget *FPanelCriteriaEdited = nullptr;
    TLabel *FlaCriteriaEdited = nullptr;
    TSortMode FSortMode = smNormal;
    quint32 FParentFormID = 0;
    TSortNestedList *FSortNestedList = nullptr;
    QPushButton *FApplyButton = nullptr;
    TSortApplyEvent FOnApply;
    bool FAlwaysApply = false;
    bool FPendingChanges = false;
    int FDisableCount = 0;
};

// What the sort and projection frames share: their bottom strip.
namespace editorframes {
// Makes the bottom strip with the move buttons and the hidden apply panel.
void BuildBottomStrip(QWidget *Frame, QWidget *&PanelBottom, QToolButton *&MoveUp, QToolButton *&MoveDown,
                      QWidget *&PanelApply, QToolButton *&ApplyTool, QWidget *&PanelCriteriaEdited,
                      TLabel *&CriteriaEdited, QPushButton *&ApplyButton);
void LoadStripGlyphs(QWidget *Frame, QToolButton *MoveUp, QToolButton *MoveDown, QToolButton *ApplyTool);
void LayoutStrip(QWidget *Frame, QWidget *PanelBottom, QToolButton *MoveUp, QToolButton *MoveDown,
                 QWidget *PanelApply, QWidget *PanelCriteriaEdited, TLabel *CriteriaEdited);
// Shows the apply panel when there is an apply handler and sizes it.
void UpdateApplyPanel(QWidget *Frame, bool HasApply, bool ChartsMode, bool PendingChanges, bool AlwaysApply,
                      QWidget *PanelApply, QToolButton *ApplyTool, QPushButton *ApplyButton,
                      QWidget *PanelCriteriaEdited);
// The counted enabling shared by the editor frames.
void SetEnabledCounted(QWidget *Frame, int &DisableCount, bool Value);
// One line of scrolling per wheel event.
void ScrollOneLine(TNestedList *List, const QWheelEvent *Event);
void FillColor(QWidget *Widget, TColor Color);
// Whether a window passes the key on to the filter, projection or sort
// list whose view is active: Space, End, Home, Up, Down and Delete whatever
// the modifiers, and Ctrl+A without Alt; with WithClipboard Ctrl+C and
// Ctrl+V without Alt too.
bool IsCriteriaListKey(const QKeyEvent *Event, bool WithClipboard);
// Ctrl+A without Alt.
bool IsSelectAllKey(const QKeyEvent *Event);
} // namespace editorframes
