// The clause list of the query builder: a nested list whose rows mirror the
// rows of an engine-side layout of one clause. The list never edits the query
// itself: deleting and moving rows are each one engine call naming the row's
// layout item, and the rows are rebuilt when the engine reports the change.
// TQBNestedListFrame is the pane that hosts one list in the builder window.
#pragma once

#include "NestedList.h"
#include "QBBaseFrame.h"

#include <QPointer>
#include <QTimer>

#include <functional>

class QMouseEvent;
class TQBPopupForm;
class TQBNestedList;

enum TQBNestedListState { nlsNormal, nlsError };
// Where a dragged row would land on the row under the pointer.
enum TDragOverPosition { dopNone, dopUpper, dopLower };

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
    void mouseMoveEvent(QMouseEvent *event) override;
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
    bool AllowDrop() const { return FAllowDrop; }
    TDragOverPosition DragOverPosition() const { return FDragOverPosition; }
    void SetDragOverPosition(TDragOverPosition AValue);
    int ContentWidth() const;
    TQBNestedListDataNode *QBDataNode() const { return static_cast<TQBNestedListDataNode *>(DataNode()); }

    void UpdateUIControls() override;
    virtual void UpdateTexts() {}
    virtual void UpdateButtons() {}
    virtual void UpdateLayout();
    void RowChildMouseDown(QMouseEvent *event);
    // A child's pointer move and release while a button is held go to the
    // list's drag; true when the release ended a drag, so it is no click.
    void RowChildMouseMove(QMouseEvent *event);
    bool RowChildMouseRelease(QMouseEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    TQBRowLabel *CreateRowLabel(bool Clickable, bool UnderlineOnHover);
    TQBRowLabel *CreateRowImage();
    void SetLabelFontColor(QWidget *Label, quint32 Color);
    int ObtainContentLeft() const;
    void PlaceLabel(QWidget *Label, int &X);
    void PlaceImage(QWidget *Image, int &X);
    int Scale(int AValue) const;

    bool FAllowDrag = true;
    bool FAllowDrop = true;
    TDragOverPosition FDragOverPosition = dopNone;
};

// A panel laid over a row; it paints the row's selection under its own
// content so that it does not stand out of a selected row.
class TQBNestedListRowOverlayPanel : public QWidget {
public:
    explicit TQBNestedListRowOverlayPanel(TNestedListRow *ARow);
    TNestedListRow *NestedListRow() const { return FNestedListRow; }

protected:
    void paintEvent(QPaintEvent *event) override;
    TNestedListRow *FNestedListRow;
};

// The delete button at a row's right end: its picture shows the pointer's
// hover and press, and a click fires OnDeleteClick.
class TQBNestedListRowDeletePanel : public TQBNestedListRowOverlayPanel {
public:
    explicit TQBNestedListRowDeletePanel(TNestedListRow *ARow);
    TQBRowLabel *DeleteImage() const { return FDeleteImage; }
    void SetOnDeleteClick(std::function<void(QObject *)> AEvent);
    void RefreshPanel();
    void ShowImage(int AIndex);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Relayout();
    TQBRowLabel *FDeleteImage;
    bool FInLayout = false;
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
    // Recomputes the marks of the invalid items of the list's clause.
    virtual void RefreshInvalidReasonMap() {}
    virtual void HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle);

    void HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift) override;
    TNestedListDataNode *CreateRootNode() override;
    void DrawExtraRows() override;

    // Dragging rows: only rows of this list that the concrete list accepts
    // can be dropped, and a drop is one engine move.
    virtual bool AcceptsDragSource(QObject *Source) const;
    void RowMouseDown(TNestedListRow *Row, TMouseButton Button, TShiftState Shift) override;
    // Y is in the target row's coordinates; Leaving when the pointer left it.
    bool RowDragOver(TQBNestedListRow *Target, QObject *Source, int Y, bool Leaving);
    void RowDragDrop(TQBNestedListRow *Target, QObject *Source, int Y);
    void RowEndDrag();
    // Y is in the content panel's coordinates.
    bool ContentPanelDragOver(QObject *Source, const QPoint &ListPoint);
    void ContentPanelDragDrop(QObject *Source, int Y);
    bool IsDragging() const { return FDragging; }
    void DragMouseMove(const QPoint &GlobalPos);
    bool DragMouseRelease(const QPoint &GlobalPos);
    // Starts or stops the auto-scroll timer for a point in list coordinates.
    void CheckAutoScroll(const QPoint &ListPoint);
    QTimer *DragScrollTimer() const { return FDragScrollTimer; }
    // Scrolls the list by the wheel, a line per wheel-scroll line.
    void ScrollByWheel(int Delta);

    void DeleteSelectedRows();
    void MoveUpCurrentRow();
    void MoveDownCurrentRow();
    void MaintainRowIndex(int Index) { FRowIndexesToMaintain = {Index}; }
    void MaintainRowIndexes(const QList<int> &Indexes) { FRowIndexesToMaintain = Indexes; }
    void ReloadRows();
    void UpdateRowsUI();
    int FindRowIndex(void *Component, void *PartnerComponent) const;
    // Runs Move on the row's layout item and answers where the row went.
    int MoveRowBy(int Index, const std::function<void(void *LayoutItem)> &Move);
    // Bracket groups of rows: the rows' layout items go to the engine as one
    // edit; empty lists give false or nothing.
    bool CanGroupRows(const QList<int> &Indexes) const;
    bool CanUngroupRows(const QList<int> &Indexes) const;
    void GroupRows(const QList<int> &Indexes);
    void UngroupRows(const QList<int> &Indexes);
    // The menu actions on the selection, which keep the grouped rows selected.
    void GroupAction();
    void UngroupAction();
    static void *RowComponent(const TNestedListRow *Row);
    static void *RowLayoutItem(const TNestedListRow *Row);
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
    // Whether a layout item is the closing row of a bracket of this kind.
    static bool ClosesBracket(const TQBLayoutItemInfo &Info, qint32 BracketKind);
    // The layout items of the rows, in row order, in a new vector.
    void *LayoutItemsOf(const QList<int> &Indexes) const;
    // Runs Use with the rows' layout items; false for no rows.
    bool WithLayoutItems(const QList<int> &Indexes, const std::function<bool(void *)> &Use) const;
    void SetState(TQBNestedListState NewState);
    // The rows again after the engine changed this list's clause: the layout
    // is bound again unless the list made the change itself, the rows wait
    // while a popup is open, and Invalidate recomputes the invalid marks.
    void ReloadForModification(void *Sender, bool Invalidate);
    // Makes a new row this list's row of the data node, after the others.
    void AppendRow(TQBNestedListRow *Row, TNestedListDataNode *DataNode);
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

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

private:
    // The directions the auto-scroll takes at a point in list coordinates.
    void ScrollDirections(const QPoint &ListPoint, int &Vertical, int &Horizontal) const;
    void DragScrollTimerTick();
    void SetDragOverRow(TQBNestedListRow *Row);
    // Runs a move and selects the moved row, now or after the next reload.
    void MaintainMovedRow(const std::function<int()> &Move);
    int FReloadCount = 0;
    QTimer *FDragScrollTimer = nullptr;
    QPointer<TQBNestedListRow> FDragSource;
    QPointer<TQBNestedListRow> FDragOverRow;
    QPoint FDragStart;
    bool FDragging = false;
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
    void wheelEvent(QWheelEvent *event) override;
    // Parents the list, fills the pane with it and keeps it.
    void SetList(TQBNestedList *AList);
    TQBNestedList *FQBNestedList = nullptr;
};
