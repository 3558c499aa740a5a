// The clause list of the query builder: a nested list whose rows mirror the
// rows of an engine-side layout of one clause. The list never edits the query
// itself: deleting and moving rows are each one engine call naming the row's
// layout item, and the rows are rebuilt when the engine reports the change.
// TQBNestedListFrame is the pane that hosts one list in the builder window.
#pragma once

#include "NestedList.h"
#include "QBBaseFrame.h"

#include <QPointer>

#include <functional>

class QMouseEvent;
class TQBPopupForm;
class TQBNestedList;

enum TQBNestedListState { nlsNormal, nlsError };

class TQBNestedListDataNode : public TNestedListDataNode {
public:
    void *LayoutItemHandle() const { return FLayoutItemHandle; }
    void SetLayoutItemHandle(void *AValue) { FLayoutItemHandle = AValue; }
    void *ComponentHandle() const { return FComponentHandle; }
    void *PartnerComponentHandle() const { return FPartnerComponentHandle; }
    qint32 InvalidReason() const { return FInvalidReason; }
    void SetInvalidReason(qint32 AValue) { FInvalidReason = AValue; }
    int IndentLevel() const { return FIndentLevel; }
    bool ShowAddButtons() const { return FShowAddButtons; }
    // Copies the layout item's properties out of the engine.
    virtual void FetchProperties();

protected:
    void *FLayoutItemHandle = nullptr;
    void *FComponentHandle = nullptr;
    void *FPartnerComponentHandle = nullptr;
    qint32 FInvalidReason = -1;
    int FIndentLevel = 0;
    bool FShowAddButtons = false;
};

// A label of a row: a press selects the row, a click runs OnClick.
class TQBRowLabel : public TNestedListHighDPILabel {
public:
    TQBRowLabel(QWidget *ARow, bool AClickable, bool AUnderlineOnHover);
    std::function<void(QObject *)> OnClick;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool FUnderlineOnHover;
    bool FPressed = false;
};

class TQBNestedListRow : public TNestedListRow {
public:
    explicit TQBNestedListRow(QWidget *AOwner);

    bool AllowDrag() const { return FAllowDrag; }
    int ContentWidth() const;
    TQBNestedListDataNode *QBDataNode() const { return static_cast<TQBNestedListDataNode *>(DataNode()); }

    void UpdateUIControls() override;
    virtual void UpdateTexts() {}
    virtual void UpdateButtons() {}
    virtual void UpdateLayout();
    void RowChildMouseDown(QMouseEvent *event);

protected:
    TQBRowLabel *CreateRowLabel(bool Clickable, bool UnderlineOnHover);
    TQBRowLabel *CreateRowImage();
    void SetLabelFontColor(QWidget *Label, quint32 Color);
    int ObtainContentLeft() const;
    void PlaceLabel(QWidget *Label, int &X);
    void PlaceImage(QWidget *Image, int &X);
    int Scale(int AValue) const;

    bool FAllowDrag = true;
};

class TQBNestedList : public TNestedList {
public:
    TQBNestedList(QWidget *AOwner, void *QBEngineHandle);
    ~TQBNestedList() override;

    void *QBEngineHandle() const { return FQBEngineHandle; }
    void *LayoutHandle() const { return FQBComponentsListLayoutHandle; }
    bool IsShowingPopup() const { return !FQBPopup.isNull(); }
    TQBPopupForm *Popup() const;
    TQBNestedListState State() const { return FState; }
    std::function<void(TQBNestedListState)> OnStateChange;
    bool AllowMoveRow() const { return FAllowMoveRow; }

    virtual qint32 ObtainClauseKind() const = 0;
    virtual void BindLayout() = 0;
    virtual void BuildDataNodes() = 0;
    virtual void RefreshState() { FState = nlsNormal; }
    virtual void DeleteRowAtIndex(int Index);
    virtual void DeleteRowsAtIndexes(const QList<int> &Indexes);
    virtual int MoveRow(int FromIndex, int ToIndex);
    virtual int MoveRowUp(int Index);
    virtual int MoveRowDown(int Index);
    virtual void PrepareShow();
    virtual void ForceRefreshState();
    virtual void HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet);
    virtual void HandleTopLevelQueryComponentLayerChanged(void *PoppedLayer) = 0;
    virtual void HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle);

    void HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift) override;
    TNestedListDataNode *CreateRootNode() override;
    void DrawExtraRows() override {}

    void DeleteSelectedRows();
    void MoveUpCurrentRow();
    void MoveDownCurrentRow();
    void MaintainRowIndex(int Index) { FRowIndexesToMaintain = {Index}; }
    void MaintainRowIndexes(const QList<int> &Indexes) { FRowIndexesToMaintain = Indexes; }
    void ReloadRows();
    void UpdateRowsUI();
    int FindRowIndex(void *Component, void *PartnerComponent) const;
    void *InsertComponentAfter(void *Component, int Index);
    void *InsertComponentBefore(void *Component, int Index);
    void ModifyRowComponent(void *LayoutItem, void *Component, qint32 ReleaseReplaced);
    // Opens the editor frame in a popup at the screen point; nothing while a
    // popup is open.
    void ShowPopup(QWidget *Frame, TNotifyEvent OnOK, const QPoint &ScreenPoint);
    // The screen point under a clicked control where its popup opens.
    static QPoint PopupPointBelow(const QWidget *Control);
    QList<int> SortedSelection() const;
    // Rebuilds the right-click menu before it opens.
    virtual void RightClickMenuPopup() {}
    QMenu *RightClickMenu() const { return FRightClickMenu; }
    // Rebuilds the rows for a change that came in while a popup was open;
    // the list's own edits from a popup arrive before the popup is gone.
    virtual void ReloadAfterPopup();

protected:
    void SetState(TQBNestedListState NewState);
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    void *FQBEngineHandle = nullptr;
    void *FQBComponentsListLayoutHandle = nullptr;
    void *FComponentInvalidReasonMap = nullptr;
    QPointer<QWidget> FQBPopup;
    QList<int> FRowIndexesToMaintain;
    bool FReloadPending = false;
    bool FAllowMoveRow = false;
    bool FAllowDrop = false;
    TQBNestedListState FState = nlsNormal;
    QMenu *FRightClickMenu = nullptr;
};

class TQBNestedListFrame : public TQBBaseFrame {
    Q_OBJECT
public:
    TQBNestedListFrame(QWidget *AOwner, void *QBEngineHandle);

    TQBNestedList *QBNestedList() const { return FQBNestedList; }
    bool IsShowingPopup() const { return FQBNestedList && FQBNestedList->IsShowingPopup(); }
    bool QBNestedListActive() const { return FQBNestedList && FQBNestedList->Active(); }
    TQBNestedListState QBNestedListState() const { return FQBNestedList ? FQBNestedList->State() : nlsNormal; }

    void PrepareShow() override;
    void ForceRefreshState();
    void MoveUpCurrentRow();
    void MoveDownCurrentRow();
    void HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift);
    void HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle) override;
    void HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet) override;
    void HandleTopLevelQueryComponentLayerChanged(void *PoppedLayer) override;

protected:
    // Parents the list, fills the pane with it and keeps it.
    void SetList(TQBNestedList *AList);
    TQBNestedList *FQBNestedList = nullptr;
};
