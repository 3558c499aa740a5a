// TZelmoraCollectionFrame: one or more scrolling lists ("views") of
// draggable, selectable items with titles, placeholders, action buttons, a
// no-items message and, in horizontal lists without a scroll bar, two scroll
// arrows.
//
// The frame owns no data. Counts, captions and pictures come from the host
// callbacks below; every change the user makes (insert, move, swap, replace,
// delete, copy, paste) goes back to the host through them, and the host
// changes its model and asks the frame to refresh. An unassigned callback is
// skipped.
//
// Use: create with a style, set geometry, colours, options and callbacks,
// call PrepareShow once, then RefreshCollectionFrame; after each change of
// the model RefreshCollectionItemLists (or RefreshCollectionItem for the
// content of single items).
//
// The frame is itself a view, so it too can show the drag border. Item
// objects are recycled across refreshes; the frame never keeps a reference
// to an item that a refresh has freed or handed to another place.
//
// Main thread only; every host callback is called synchronously on it.
#pragma once

#include "DropSourceZelmora.h"
#include "ZelmoraCollectionControls.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QMenu>
#include <QPointer>

class QLabel;

using TObtainCollectionSize = std::function<int()>;
using TObtainCollectionName = std::function<QString(int index)>;
using TObtainCollectionTooltip = std::function<QString(int index)>;
using TObtainCollectionItemSize = std::function<int(int index)>;
using TObtainCollectionItemSizeLimit = std::function<int(int index)>;
using TInitCollectionItem = std::function<void(TZelmoraCollectionItem *item, int viewIndex, int itemIndex)>;
using TActivateCollectionItem = std::function<bool(TZelmoraCollectionItem *item, int viewIndex, int itemIndex)>;
using TUpdateCollectionItem = TActivateCollectionItem;
using TDeactivateCollectionItem = TActivateCollectionItem;
using TSetCollectionItemVisible =
    std::function<void(TZelmoraCollectionItem *item, int viewIndex, int itemIndex, bool &visible)>;
using TFreeCollectionItem = TInitCollectionItem;
using TInitCollectionPlaceholder = std::function<void(TZelmoraCollectionPlaceholder *placeholder, int viewIndex)>;
using TFreeCollectionPlaceholder = TInitCollectionPlaceholder;
using TShowCollectionPlaceholder = std::function<bool(int viewIndex, int itemDrawn, int itemSizeLimit)>;
using TSetupCollectionScrollButton = std::function<void(TZelmoraCollectionScrollButton *scrollButton)>;
using TObtainCollectionActionButtonSize = std::function<int(int viewIndex)>;
using TInitCollectionActionButton =
    std::function<void(TZelmoraCollectionActionButton *actionButton, int viewIndex, int buttonIndex)>;
using TFreeCollectionActionButton = TInitCollectionActionButton;
using TShowMsgIfNoItem = std::function<bool(int index)>;
using TObtainNoItemMsg = std::function<QString(int index)>;
using TDeleteCollectionItem = std::function<void(QObject *Sender)>;
using TCopyCollectionItem = std::function<void(QObject *Sender)>;
using TPasteCollectionItem = std::function<void(int viewIndex)>;
using TInsertCollectionItem =
    std::function<void(void *itemPointer, int targetCollectionIndex, int targetItemIndex)>;
using TReplaceCollectionItem = TInsertCollectionItem;
// Several host objects dropped at once, in the order the drag carried them.
using TInsertCollectionItems =
    std::function<void(const QList<void *> &itemPointers, int targetCollectionIndex, int targetItemIndex)>;
using TMoveCollectionItem = std::function<void(int sourceCollectionIndex, int sourceItemIndex,
                                               int targetCollectionIndex, int targetItemIndex)>;
using TMoveCollectionItems = std::function<void(const TCollectionItemIndexList &sourceItemIndexList,
                                                int targetCollectionIndex, int targetItemIndex)>;
using TSwapCollectionItem = TMoveCollectionItem;
using TSelectCollectionItem = std::function<void(int viewIndex, int itemIndex, bool IsSelected)>;
using TDblClickCollectionItem = std::function<void(int viewIndex, int itemIndex)>;
using TClickCollectionPlaceholder = std::function<void(int index)>;
using TSelectCollectionItemByKeyAction =
    std::function<bool(int origViewIndex, int origItemIndex, quint16 key, TShiftState shift)>;
using TMoveCollectionItemByKeyAction = TSelectCollectionItemByKeyAction;
using TMoveCollectionItemsByKeyAction =
    std::function<bool(const TCollectionItemIndexList &origItemIndexList, quint16 key, TShiftState shift)>;
using TClickCollectionActionButton = TInitCollectionActionButton;
using TShowScrollbar = std::function<void(int viewIndex, bool show)>;
using TCollectionFrameSizeChanged = std::function<void(QObject *Sender, int newHeight)>;
// The host's picture for the droppable cursor; the frame owns what it
// returns (an empty image for none).
using TObtainDroppableCursorImage = std::function<QImage(QPoint &offset, bool &showDefaultCursor,
                                                         bool &customBackgroundImagePosition,
                                                         QPoint &backgroundImageOffset)>;
using TAfterCreateScrollBox = std::function<void(TZelmoraCollectionScrollBox *scrollBox)>;
using TBeforeDestroyScrollBox = TAfterCreateScrollBox;

// Cursor ids of a drag.
inline constexpr int crCollectionDroppable = 29;
// The ids are also the keys of the cursor picture and hot spot tables, so they must stay distinct.
// The destructor names all four when it releases the cursors; a new id has to be added there too.
inline constexpr int crCollectionNotDroppable = 30;
inline constexpr int crCollectionCustomDroppable = 31;
inline constexpr int crCollectionRemovable = 40;

// Makes a getter and a setter around an existing field: ZCF_PROPERTY(int, CollectionItemWidth)
// gives CollectionItemWidth() and SetCollectionItemWidth() on FCollectionItemWidth. The setter
// stores the value and does nothing else, so existing items, the layout and the insert line don't
// change until the host calls for a refresh or PrepareShow. A type with a comma in it cannot be
// passed to the macro.
#define ZCF_PROPERTY(Type, Name)                                                                                     \
    Type Name() const { return F##Name; }                                                                            \
    void Set##Name(const Type &AValue) { F##Name = AValue; }

// The per-view lists run in parallel: index v names the same view in the panels, scroll boxes,
// drop targets, items and placeholders, and it is the viewIndex handed to the host. Code that adds
// or removes a view has to keep them in step. The lists hold plain pointers, and the destructor
// deletes what they own in a fixed order.
class TZelmoraCollectionFrame : public TZelmoraCollectionView
{
    Q_OBJECT

public:
    // AOwner becomes the parent widget. The style has a getter but no setter, so it is chosen
    // here.
    TZelmoraCollectionFrame(QWidget *AOwner, TZelmoraCollectionFrameStyle AFrameStyle);
    // Still calls the host: OnFreeCollectionItem, OnFreeCollectionPlaceHolder,
    // OnFreeCollectionActionButton and OnBeforeDestroyScrollBox run from here. Whatever those
    // callbacks capture must outlive the frame, or the host must clear them first.
    ~TZelmoraCollectionFrame() override;

    // --- construction and registration
    void PrepareShow();
    // The frame keeps the pointer but does not own the target, and nothing removes the entry when
    // the target is deleted. The host should keep the target alive for as long as it is
    // registered. A null target or one already registered is ignored.
    void AddDropTarget(TCustomDropTarget *dropTarget, bool isDropToRemove, TDragTypes CustomDragTypes,
                       TDragDropTargetEnter OnCustomEnterEvent = nullptr,
                       TDragDropTargetOver OnCustomOverEvent = nullptr,
                       TDragDropTargetLeave OnCustomLeaveEvent = nullptr,
                       TDragDropTargetDragStart OnDragStartEvent = nullptr,
                       TDragDropTargetDragEnd OnDragEndEvent = nullptr);
    void AddDropVisualTarget(TCustomDropTarget *dropTarget);
    // Forgets both kinds of target at once; there is no call here to remove a single one. The
    // target objects are not deleted.
    void ClearDropTargets();

    // --- views and item lists
    void RefreshCollectionFrame();
    void RefreshCollectionItemLists(bool needRefocus);
    void RefreshCollectionItemList(int index, bool needRefocus);
    void UpdateVisibleInCollectionItemLists(bool needRefocus);
    void UpdateVisibleInCollectionItemList(int index, bool needRefocus);
    // This overload and the next name items by the host's own pointer, the one setCMObject stores
    // on an item; the third names one by its place.
    void RefreshCollectionItem(void *cmObject);
    void RefreshCollectionItem(const QList<void *> &cmObjects);
    void RefreshCollectionItem(int viewIndex, int itemIndex);
    TZelmoraCollectionItem *CreateCollectionItem(QWidget *parent);

    // --- layout
    void PositionCollectionItemList(int viewIndex);
    void LayoutCollectionItemList(int viewIndex);
    void FrameResize(QObject *Sender);
    void RelayoutCollectionItemLists();
    // A change of scale by M / D (a DPI change).
    void ChangeScale(int M, int D);

    // --- focus and keys
    void SetFocus();
    void SetFocusToCollectionItem(TZelmoraCollectionItem *item);
    bool IsFocusing() const;
    void CMFocusChanged(QWidget *S);
    void CollectionItemKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift);
    void CollectionScrollBoxKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift);

    // --- activation
    void ActivateVisualCollectionItems();
    void DeactivateAllCollectionItems();
    void ObtainActivitingCollectionItems(int viewIndex, int &startingIndex, int &endingIndex) const;
    bool IsCollectionItemInView(TZelmoraCollectionScrollBox *scrollBox, TZelmoraCollectionItem *item) const;
    void UpdateActivatedCollectionItems(TZelmoraCollectionScrollBox *scrollBox);

    // --- selection and item queries
    void ClearSelection();
    void SetSelection(int ViewIndex, int ItemIndex);
    void SetSelections(const TCollectionItemIndexList &selectionIndexes);
    TZelmoraCollectionItem *ObtainLastSelectedCollectionItem() const;
    QList<TZelmoraCollectionItem *> ObtainSelectedCollectionItemList() const;
    TCollectionItemIndexList ObtainSelectedCollectionItemIndexList() const;
    void ObtainSelectedCollectionItemIndexList(TCollectionItemIndexList &list) const;
    void ObtainCollectionItemIndex(const TZelmoraCollectionItem *item, int &viewIndex, int &itemIndex) const;
    TZelmoraCollectionItem *ObtainCollectionItem(int viewIndex, int itemIndex) const;
    QList<TZelmoraCollectionItem *> ObtainCollectionItems(int viewIndex) const;

    // --- mouse
    void CollectionItemMouseDown(QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void CollectionItemMouseUp(QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void CollectionItemMouseMove(QObject *Sender, TShiftState Shift, int X, int Y);
    // The constructor routes OnMouseWheel here. Leaving Handled false lets wheelEvent pass the
    // event to the base class.
    void FrameMouseWheel(QObject *Sender, TShiftState Shift, int WheelDelta, QPoint MousePos, bool &Handled);
    void ScrollBoxMouseWheel(QObject *Sender, TShiftState Shift, int WheelDelta, QPoint MousePos, bool &Handled);
    // Has the shape of TMouseEventHandler, as does the release handler, so both can be assigned
    // directly to a scroll button's OnMouseDown and OnMouseUp.
    void ScrollButtonMouseDown(QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ScrollButtonMouseUp(QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void BlankAreaMouseDown(QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void CollectionPlaceholderClick(QObject *Sender);
    void CollectionActionButtonClick(QObject *Sender);

    // --- drag and drop
    void BeginDrag(void *itemPointer, const QString &ACaption);
    void EndDrag();
    // Inserts what a drop from the host carries: every object when there
    // are several and the owner takes them, else the dragged one.
    void InsertDroppedItems(const QList<TDragObject> &data, int viewIndex, int itemIndex);
    // Reached through the OnFeedback callback of FDropSource. UseDefaultCursors is a reference, so
    // the answer goes back to the drop source through it.
    void DropSourceFeedback(QObject *Sender, qint32 Effect, bool &UseDefaultCursors);
    // The views and the scroll boxes each have their own four handlers, enter, over, leave and
    // drop, because each has its own drop target. Effect is a reference and carries the answer
    // back to the drag source.
    void CollectionViewDragEnter(QObject *Sender, TShiftState ShiftState, QPoint Point, qint32 &Effect);
    void CollectionViewDragOver(QObject *Sender, TShiftState ShiftState, QPoint Point, qint32 &Effect);
    void CollectionViewDragLeave(QObject *Sender);
    void CollectionViewDrop(QObject *Sender, TShiftState ShiftState, QPoint Point, qint32 &Effect);
    void ScrollBoxDragEnter(QObject *Sender, TShiftState ShiftState, QPoint Point, qint32 &Effect);
    void ScrollBoxDragOver(QObject *Sender, TShiftState ShiftState, QPoint Point, qint32 &Effect);
    void ScrollBoxDragLeave(QObject *Sender);
    void ScrollBoxDrop(QObject *Sender, TShiftState ShiftState, QPoint Point, qint32 &Effect);
    void ExternalDropTargetEnter(QObject *Sender, TShiftState ShiftState, QPoint Point, qint32 &Effect);
    void ExternalDropVisualTargetEnter(QObject *Sender, TShiftState ShiftState, QPoint Point, qint32 &Effect);

    // --- drag cursors
    void BuildDragCursors(QImage image, QPoint hotSpot);
    void CreateDragCursor(QImage image, int baseCursor, int id, QPoint hotSpot, quint8 alpha);
    void CreateCustomDragCursor(QImage image, const QImage *graphic, QPoint offset, bool showArrow, int id,
                                QPoint imageOffset);
    void DestroyDragCursor(int id);
    void SetDragCursor(int id);
    // The composed picture and hot spot of a built cursor; null when none.
    QImage DragCursorImage(int id) const { return FDragCursorImages.value(id); }
    // An id that was not built gives (0, 0), which is also a possible hot spot; test
    // DragCursorImage for null to tell the two apart.
    QPoint DragCursorHotSpot(int id) const { return FDragCursorHotSpots.value(id); }

    // --- clean-up and scroll queries
    void CleanUp();
    // Ignores an index outside the scroll box list.
    void ScrollToTheEnd(int ViewIndex);
    // Leaves both results untouched when the index is out of range, so initialise them before the
    // call.
    void ObtainScrollBarStates(int ViewIndex, bool &haveVertical, bool &haveHoriztonal) const;

    // --- settings
    ZCF_PROPERTY(int, CollectionItemCustomControlBorderEdge)
    ZCF_PROPERTY(int, CollectionItemWidth)
    ZCF_PROPERTY(int, CollectionItemMaxWidth)
    ZCF_PROPERTY(int, CollectionItemHeight)
    ZCF_PROPERTY(int, CollectionInvisiblePadding)
    ZCF_PROPERTY(int, CollectionItemSpacing)
    ZCF_PROPERTY(QMargins, CollectionItemPadding)
    ZCF_PROPERTY(int, CollectionItemLabelSpacing)
    ZCF_PROPERTY(int, CollectionItemLabelMaxWidth)
    ZCF_PROPERTY(int, CollectionItemSelectionBorderSpacing)
    ZCF_PROPERTY(bool, ShowCollectionItemLabel)
    ZCF_PROPERTY(TColor, SplitterColor)
    ZCF_PROPERTY(TColor, InsertIndicatorColor)
    ZCF_PROPERTY(TColor, CollectionViewTitleColor)
    ZCF_PROPERTY(TColor, CollectionViewNoItemLabelColor)
    ZCF_PROPERTY(bool, CollectionViewTitleIsBold)
    ZCF_PROPERTY(TZelmoraCollectionFrameOrientation, Orientation)
    ZCF_PROPERTY(bool, AutoSizeCollectionFrame)
    ZCF_PROPERTY(bool, AutoSizeCollectionItem)
    ZCF_PROPERTY(bool, UseScrollbar)
    ZCF_PROPERTY(bool, UsePlaceholder)
    ZCF_PROPERTY(bool, ShowCollectionViewTitle)
    ZCF_PROPERTY(bool, ResetSelectionAfterLostFocus)
    ZCF_PROPERTY(bool, AlwaysHaveSelection)
    ZCF_PROPERTY(bool, AllowMultiSelect)
    ZCF_PROPERTY(bool, AllowLabelClick)
    ZCF_PROPERTY(bool, AllowImageClick)
    ZCF_PROPERTY(bool, ShowImageInDragCursor)
    ZCF_PROPERTY(TCFDragDropOptions, DragDropOptions)
    bool ShowCollectionItemCustomControlEdge() const { return FShowCollectionItemCustomControlEdge; }
    // Written out instead of generated because it has more to do: it sets the edge width to 1 or 0
    // and hands it to the items and placeholders that exist. The generated setter of the width
    // itself stores the number only.
    void SetShowCollectionItemCustomControlEdge(bool AValue);
    QWidget *DragScrollingTarget() const { return FDragScrollingTarget; }
    // Only stores the control; no drop target is registered on it here. It is held weakly and
    // reads as null once the host has destroyed it.
    void SetDragScrollingTarget(QWidget *AControl) { FDragScrollingTarget = AControl; }
    QMenu *PopupMenu() const { return FPopupMenu; }
    // The menu stays the host's property and is held weakly. This does not reach into the items or
    // scroll boxes, which have PopupMenu members of their own.
    void SetPopupMenu(QMenu *AMenu) { FPopupMenu = AMenu; }
    QMenu *BlankAreaPopupMenu() const { return FBlankAreaPopupMenu; }
    void SetBlankAreaPopupMenu(QMenu *AMenu) { FBlankAreaPopupMenu = AMenu; }
    TZelmoraCollectionFrameStyle FrameStyle() const { return FFrameStyle; }
    int CollectionSize() const { return FCollectionSize; }
    int ScrollBarIncrement() const { return FScrollBarIncrement; }
    bool IsReconstructing() const { return FIsReconstructing; }

    // --- state, read by hosts and tests
    const QList<TZelmoraCollectionView *> &CollectionViewList() const { return FCollectionViewList; }
    // This and the list getters around it return references to the live lists, not copies. A
    // refresh changes them, so don't hold a reference, an iterator or an element across one; copy
    // the list if a callback may trigger a refresh while you walk it.
    const QList<TZelmoraCollectionScrollBox *> &ScrollBoxList() const { return FScrollBoxList; }
    const QList<QWidget *> &ScrollBoxRestrictorList() const { return FScrollBoxRestrictorList; }
    const QList<TLabel *> &CollectionLabelList() const { return FCollectionLabelList; }
    const QList<TLabel *> &NoItemLabelList() const { return FNoItemLabelList; }
    const QList<QList<QWidget *>> &CollectionSplitterPanelList() const { return FCollectionSplitterPanelList; }
    const QList<TZelmoraCollectionPlaceholder *> &CollectionPlaceholderList() const
    {
        return FCollectionPlaceholderList;
    }
    const QList<QList<TZelmoraCollectionScrollButton *>> &CollectionScrollButtons() const
    {
        return FCollectionScrollButtons;
    }
    const QList<QList<TZelmoraCollectionActionButton *>> &CollectionActionButtonList() const
    {
        return FCollectionActionButtonList;
    }
    // The outer index is the view and the inner one the item, the same pair that
    // OnFreeCollectionItem receives.
    const QList<QList<TZelmoraCollectionItem *>> &CollectionItems() const { return FCollectionItems; }
    const QList<QList<TZelmoraCollectionItem *>> &ActivatingCollectionItems() const
    {
        return FActivatingCollectionItems;
    }
    const QList<int> &CollectionItemLimitList() const { return FCollectionItemLimitList; }
    const QList<TCustomDropTarget *> &DragDropTargetCollectionViewList() const
    {
        return FDragDropTargetCollectionViewList;
    }
    const QList<TCustomDropTarget *> &DragDropTargetScrollboxList() const { return FDragDropTargetScrollboxList; }
    const TCollectionItemIndexList &SelectedViewIndexListAfterRefresh() const
    {
        return FSelectedViewIndexListAfterRefresh;
    }
    const TCollectionItemIndexList &LastFocusedViewIndexList() const { return FLastFocusedViewIndexList; }
    const QList<STDragCollectionItemInfo> &DragCollectionItemInfos() const { return FDragCollectionItemInfos; }
    QLabel *InsertIndicator() const { return FInsertIndicator; }
    // Null when there is none, and also once the item has been deleted, since the field is a
    // QPointer.
    TZelmoraCollectionItem *MouseDownObject() const { return FMouseDownObject; }
    TZelmoraCollectionItem *DraggingObject() const { return FDraggingObject; }
    // A plain pointer to a host object: unlike the two getters above, it does not turn null when
    // that object is deleted.
    void *DraggingPtr() const { return FDraggingPtr; }
    QPoint CollectionItemDragPoint() const { return FCollectionItemDragPoint; }
    TCustomDropSource *DropSource() const { return FDropSource; }
    TAutoScrollTimer *ScrollTimer() const { return FScrollTimer; }
    bool CreatedDroppableCursor() const { return FCreatedDroppableCursor; }
    bool CreatedRemovableCursor() const { return FCreatedRemovableCursor; }
    int ItemsForReuseCount() const { return int(FCollectionItemsForReuse.size()); }

    // --- host callbacks
    TObtainCollectionSize OnObtainCollectionSize;
    TObtainCollectionName OnObtainCollectionName;
    TObtainCollectionTooltip OnObtainCollectionTooltip;
    TObtainCollectionItemSize OnObtainCollectionItemSize;
    TObtainCollectionItemSizeLimit OnObtainCollectionItemSizeLimit;
    TInitCollectionItem OnInitCollectionItem;
    TActivateCollectionItem OnActivateCollectionItem;
    TUpdateCollectionItem OnUpdateCollectionItem;
    TDeactivateCollectionItem OnDeactivateCollectionItem;
    // The host answers through the visible reference, not through a return value.
    TSetCollectionItemVisible OnSetCollectionItemVisible;
    // Called just before an item is deleted, while its host object can still be read with
    // getCMObject. The frame deletes the item right after the call, so the host must release only
    // what it attached and not the item itself.
    TFreeCollectionItem OnFreeCollectionItem;
    TInitCollectionPlaceholder OnInitCollectionPlaceHolder;
    // As with items, the placeholder is still alive during the call and the frame deletes it
    // afterwards.
    TFreeCollectionPlaceholder OnFreeCollectionPlaceHolder;
    TShowCollectionPlaceholder OnShowCollectionPlaceholder;
    TSetupCollectionScrollButton OnSetupCollectionScrollButton;
    TObtainCollectionActionButtonSize OnObtainCollectionActionButtonSize;
    TInitCollectionActionButton OnInitCollectionActionButton;
    TFreeCollectionActionButton OnFreeCollectionActionButton;
    TShowMsgIfNoItem OnShowMsgIfNoItem;
    TObtainNoItemMsg OnObtainNoItemMsg;
    TDeleteCollectionItem OnDeleteCollectionItem;
    TCopyCollectionItem OnCopyCollectionItem;
    TPasteCollectionItem OnPasteCollectionItem;
    // The pointer is the host's own object and is opaque to the frame, which passes it on as a
    // void pointer; the host has to cast it back to the type it supplied.
    TInsertCollectionItem OnInsertCollectionItem;
    // A drop of several host objects; without it only the dragged one is inserted.
    TInsertCollectionItems OnInsertCollectionItems;
    TReplaceCollectionItem OnReplaceCollectionItem;
    TMoveCollectionItem OnMoveCollectionItem;
    TMoveCollectionItems OnMoveCollectionItems;
    // Shares its type with OnMoveCollectionItem: the source view and item come first, then the
    // target view and item. The compiler cannot tell the two callbacks apart if they are assigned
    // the wrong way round.
    TSwapCollectionItem OnSwapCollectionItem;
    TSelectCollectionItem OnSelectCollectionItem;
    TDblClickCollectionItem OnDblClickCollectionItem;
    TClickCollectionPlaceholder OnClickCollectionPlaceholder;
    TSelectCollectionItemByKeyAction OnSelectCollectionItemByKeyAction;
    TMoveCollectionItemByKeyAction OnMoveCollectionItemByKeyAction;
    TMoveCollectionItemsByKeyAction OnMoveCollectionItemsByKeyAction;
    TClickCollectionActionButton OnClickCollectionActionButton;
    TShowScrollbar OnShowScrollbar;
    TCollectionFrameSizeChanged OnCollectionFrameSizeChanged;
    TObtainDroppableCursorImage ObtainDroppableCursorImage;
    TNotifyEvent OnControlChange;
    TAfterCreateScrollBox OnAfterCreateScrollBox;
    // The destructor calls it directly before each box is deleted. By then the items, scroll
    // arrows and placeholders are already gone, so the callback must not look for them in the box.
    TBeforeDestroyScrollBox OnBeforeDestroyScrollBox;
    // The host's key handler, also handed to the scroll arrows.
    TKeyEventHandler OnKeyDown;
    // The frame's own resize and wheel handlers (set by the constructor).
    std::function<void(QObject *Sender)> OnResize;
    // Assigning this replaces the frame's own handling instead of adding to it; a host that wants
    // both calls FrameMouseWheel from its own function. The same goes for OnResize and
    // FrameResize.
    TMouseWheelHandler OnMouseWheel;

    // n scaled to the frame's scale.
    int S(int n) const { return ScaleByPercent(n, FScalePercent); }

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    void wheelEvent(QWheelEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;

private:
    // Refresh helpers.
    void DetachViewItems(int index);
    // The steps of RefreshCollectionFrame, each a part of one collection's view.
    struct CollectionViewParts;
    void TearDownCollectionViews();
    // The parts of a teardown that CleanUp shares.
    void FreeViewDropTargets();
    // CleanUp calls the three in declaration order with other work between them: drop targets
    // first, decorations once the items are deleted, and panels last, after the scroll boxes. Keep
    // that order when changing what one of them frees.
    void FreeViewDecorations();
    void FreeViewPanels();
    // The Build functions take the same parts object by non-const reference, so a step can hand on
    // what it made to the steps that follow it.
    void BuildCollectionView(CollectionViewParts &parts);
    void BuildCollectionTitle(CollectionViewParts &parts);
    void BuildCollectionRestrictor(CollectionViewParts &parts);
    void BuildCollectionScrollBox(CollectionViewParts &parts);
    void BuildScrollBoxDropTarget(CollectionViewParts &parts);
    void BuildCollectionScrollArrows(CollectionViewParts &parts);
    void BuildCollectionPlaceholder(CollectionViewParts &parts);
    void BuildCollectionActionButtons(CollectionViewParts &parts);
    void BuildCollectionSplitters(CollectionViewParts &parts);
    void BuildNoItemLabel(CollectionViewParts &parts);
    void FreeItemsForReuse();
    // Must be called while the item still exists. CleanUp does so between the host's free callback
    // and the delete.
    void ForgetItem(TZelmoraCollectionItem *item);
    // focusItem and refocused are passed by reference and carry results across calls, so a caller
    // that goes over several lists keeps one pair of variables for all of them.
    bool RestoreSelection(int index, int n, bool needRefocus, bool countVisibleOnly,
                          TZelmoraCollectionItem *&focusItem, bool &refocused);
    void RefocusStep(int index, TZelmoraCollectionItem *&focusItem);
    void UpdateNoItemMessage(int index);
    void ApplyItemStyle(TZelmoraCollectionItem *item);
    void ApplyPlaceholderStyle(TZelmoraCollectionPlaceholder *placeholder);
    void ApplyScrollButtonStyle(TZelmoraCollectionScrollButton *button);
    // Serves items and placeholders alike, which have no common class of their own; hence the
    // plain widgets and the separate label settings, with isItem telling the two apart.
    void ArrangeInside(QWidget *control, QWidget *customControl, QWidget *label, TControlPosition position,
                       int controlLabelSpacing, int labelWidth, int labelTextHeight, bool isItem);
    void RecomputeScrollRange(TZelmoraCollectionScrollBox *box, bool horizontal);
    bool OverflowTest(int viewIndex, int firstVisible);
    // The steps of LayoutCollectionItemList: across, the band, the items and
    // the scrolling; down, the items.
    struct ItemListLayout;
    void LayoutAcrossBand(const ItemListLayout &layout);
    void LayoutAcrossItems(const ItemListLayout &layout);
    void LayoutAcrossDefaultItems(const ItemListLayout &layout, int running);
    void LayoutAcrossMetricItems(const ItemListLayout &layout, int running);
    void LayoutAcrossScrolling(const ItemListLayout &layout);
    bool LayoutDownItems(const ItemListLayout &layout);
    int TextHeightWp(const QFont &AFont) const;
    int ScrollBarExtent() const;
    // Takes a QObject so that the Sender of an event can be looked up without a cast.
    int IndexOfScrollBox(const QObject *box) const;
    int CurrentDropView() const;
    int DragOverDropView(qint32 &Effect) const;
    void RunDrop(const std::function<void()> &work);
    bool DragAccepted() const;
    bool HasDragOption() const;
    bool IsViewFull(int viewIndex) const;
    // Const, so it only searches: the slot and whether to insert there come back through j and
    // insert, and the caller does the rest.
    void FindDropSlot(int i, int P, bool horizontal, bool onItemMode, int &j, bool &insert) const;
    void PlaceInsertIndicator(const STDragCollectionItemInfo &lead, bool horizontal);
    void ShowDropViewState(int i, const STDragCollectionItemInfo &lead);
    void SetItemDragOver(int viewIndex, int itemIndex, bool value);
    void HideInsertIndicator();
    void HookExternalDropTargets();
    void UnhookExternalDropTargets();
    void SetScrollBoxesAutoRange(bool enable);
    void ClearDragInfos();
    void ClearViewBorders();
    void DestroyDragCursors();
    QImage PaintDragImage(TZelmoraCollectionItem *item, bool withIcons);
    void StartItemDrag(TZelmoraCollectionItem *item);
    void DeselectOthers(TZelmoraCollectionItem *item, bool &changed);
    void NotifySelectCollectionItem(TZelmoraCollectionItem *item);
    void NotifyDblClickCollectionItem(TZelmoraCollectionItem *item);
    int ObtainSelectedCollectionItemCount() const;
    void SelectOrDeselectAll(bool selecting, QWidget *S);
    bool DoSelectCollectionItemByKeyAction(QWidget *control, quint16 key, TShiftState shift);
    bool DoMoveCollectionItemByKeyAction(QWidget *control, quint16 key, TShiftState shift);
    bool DoMoveCollectionItemsByKeyAction(QWidget *control, quint16 key, TShiftState shift);
    STCollectionItemIndex KeyOrigin() const;
    void PopupDropDown(TZelmoraCollectionItem *item);

    // Owned structures.
    TCustomDropSource *FDropSource = nullptr;
    // Entry i is registered on FCollectionViewList[i]. It has to be unregistered and deleted
    // before that view goes.
    QList<TCustomDropTarget *> FDragDropTargetCollectionViewList;
    QList<TZelmoraCollectionView *> FCollectionViewList;
    QList<TLabel *> FCollectionLabelList;
    QList<QList<QWidget *>> FCollectionSplitterPanelList;
    // Entry i is registered on FScrollBoxList[i] and may also be registered on
    // FDragScrollingTarget; the destructor undoes both.
    QList<TCustomDropTarget *> FDragDropTargetScrollboxList;
    QList<QWidget *> FScrollBoxRestrictorList;
    QList<TZelmoraCollectionScrollBox *> FScrollBoxList;
    QList<TZelmoraCollectionPlaceholder *> FCollectionPlaceholderList;
    QList<int> FCollectionItemLimitList;
    // Owns its items, as [view][item]. An item belongs either here or in FCollectionItemsForReuse;
    // in both lists at once it would be deleted twice by the destructor.
    QList<QList<TZelmoraCollectionItem *>> FCollectionItems;
    // Parked items, owned by this list. The destructor deletes them without telling the host.
    QList<TZelmoraCollectionItem *> FCollectionItemsForReuse;
    QList<QList<TZelmoraCollectionScrollButton *>> FCollectionScrollButtons;
    // Does not own its entries. It must be cleared or updated whenever items in FCollectionItems
    // are deleted, or it is left with dangling pointers.
    QList<QList<TZelmoraCollectionItem *>> FActivatingCollectionItems;
    QList<QList<TZelmoraCollectionActionButton *>> FCollectionActionButtonList;
    QList<TLabel *> FNoItemLabelList;
    // The keys are the host's objects and are not owned; the info structures are held by value.
    QHash<TCustomDropTarget *, STDropTargetInfo> FExternalDropTargetInfoDict;
    QHash<TCustomDropTarget *, STDropTargetInfo> FExternalDropVisualTargetInfoDict;
    QList<STDragCollectionItemInfo> FDragCollectionItemInfos;

    // Drag, selection and reconstruction state.
    QLabel *FInsertIndicator = nullptr;
    // The picture of the insert line, one pixel thick, painted by PrepareShow. It stays null until
    // then.
    QImage FNormalImage;
    // Has no parent object, so the frame stops and deletes it itself.
    TAutoScrollTimer *FScrollTimer = nullptr;
    // Places are kept here, not item pointers: items are recycled by a refresh, so a pointer could
    // end up standing for a different entry.
    TCollectionItemIndexList FSelectedViewIndexListAfterRefresh;
    TCollectionItemIndexList FLastFocusedViewIndexList;
    QPoint FCollectionItemDragPoint{-1, -1};
    // Cleared automatically when the item is deleted, but not when it is recycled, because the
    // object then lives on. Code that parks or reassigns an item has to reset this and
    // FDraggingObject itself.
    QPointer<TZelmoraCollectionItem> FMouseDownObject;
    QPointer<TZelmoraCollectionItem> FDraggingObject;
    void *FDraggingPtr = nullptr;
    int FCollectionSize = 0;
    int FScrollBarIncrement = 0;

    // Geometry.
    int FCollectionItemCustomControlBorderEdge = 0;
    // Has no default, so each constructor must set it in its initialiser list.
    TZelmoraCollectionFrameStyle FFrameStyle;
    // Needs its initialiser: the constructor body already calls S() to work out the default sizes.
    int FScalePercent = 100;
    // Holds a size that is already scaled: the constructor stores S(150). The setter takes its
    // value as it comes, so a host that thinks in unscaled units passes S(n). The same applies to
    // the item height, spacing and paddings below.
    int FCollectionItemWidth = 0;
    int FCollectionItemMaxWidth = 0;
    int FCollectionItemHeight = 0;
    int FCollectionItemMaxHeight = 0;
    int FCollectionInvisiblePadding = 0;
    int FCollectionItemSpacing = 0;
    // The top margin places the insert line of a horizontal frame, and the left margin that of a
    // vertical one.
    QMargins FCollectionItemPadding;
    int FCollectionItemLabelSpacing = 0;
    int FCollectionItemLabelMaxWidth = 0;
    int FCollectionItemSelectionBorderSpacing = 6;
    bool FShowCollectionItemLabel = false;
    // SetShowCollectionItemCustomControlEdge moves this together with
    // FCollectionItemCustomControlBorderEdge: true goes with 1, false with 0.
    bool FShowCollectionItemCustomControlEdge = false;
    QPointer<QWidget> FDragScrollingTarget;

    // Colours.
    TColor FSplitterColor = 0;
    // Painted into FNormalImage by PrepareShow, so a change made afterwards shows only when
    // PrepareShow is called again.
    TColor FInsertIndicatorColor = 0;
    TColor FCollectionViewTitleColor = 0;
    TColor FCollectionViewNoItemLabelColor = 0;
    bool FCollectionViewTitleIsBold = false;

    // Flags.
    TZelmoraCollectionFrameOrientation FOrientation = cfHorizontal;
    bool FAutoSizeCollectionFrame = false;
    bool FAutoSizeCollectionItem = false;
    bool FUseScrollbar = false;
    // One of the two options that are on unless the host turns them off;
    // FResetSelectionAfterLostFocus is the other.
    bool FUsePlaceholder = true;
    bool FShowCollectionViewTitle = false;
    bool FResetSelectionAfterLostFocus = true;
    bool FAlwaysHaveSelection = false;
    bool FAllowMultiSelect = false;
    bool FAllowLabelClick = false;
    bool FAllowImageClick = false;
    bool FShowImageInDragCursor = false;
    TCFDragDropOptions FDragDropOptions = 0;

    bool FCreatedDroppableCursor = false;
    bool FCreatedRemovableCursor = false;
    // The menus belong to the host. The weak pointers read as null if it deletes them while the
    // frame is still there.
    QPointer<QMenu> FPopupMenu;
    QPointer<QMenu> FBlankAreaPopupMenu;
    bool FIsReconstructing = false;
    // Keyed by cursor id. Being empty has a meaning: the destructor then leaves the cursors of
    // those ids untouched.
    QHash<int, QImage> FDragCursorImages;
    // Uses the same keys as FDragCursorImages, so an entry should be added and removed together
    // with its picture.
    QHash<int, QPoint> FDragCursorHotSpots;
    // The link to the application's focus signal, which the destructor cuts before anything else.
    QMetaObject::Connection FFocusConnection;
};
