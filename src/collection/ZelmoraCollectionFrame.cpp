// Construction, destruction, preparation, outside drop targets and the
// clean-up of a collection frame.
#include "ZelmoraCollectionFrame.h"

#include "DarkTheme.h"
#include "ScreenCursor.h"

#include <QApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QWheelEvent>

// Builds the default state only; no view or item is made here. The defaults can call S() because
// the members' in-class initialisers have already run, so FScalePercent is 100 and S(150) is 150.
// OnResize is set after those defaults, so a layout started by a resize finds them in place.
TZelmoraCollectionFrame::TZelmoraCollectionFrame(QWidget *AOwner, TZelmoraCollectionFrameStyle AFrameStyle)
    : TZelmoraCollectionView(AOwner)
    , FFrameStyle(AFrameStyle)
{
    StartKeyStateTracking();
    SetColor(clWindow);
    FBorderColor = clWindow;
    FErrorColor = clWindow;
    FUseDottedBorder = true;

    // Created without an owner, so the destructor has to delete it. The feedback lambda below
    // captures this, which means the drop source must not outlive the frame.
    FDropSource = new TCustomDropSource(nullptr);
    FDropSource->OnFeedback = [this](QObject *Sender, qint32 Effect, bool &UseDefaultCursors) {
        DropSourceFeedback(Sender, Effect, UseDefaultCursors);
    };
    FScrollTimer = new TAutoScrollTimer(nullptr);

    const bool dark = CurrentTheme() == themeDark;
    FCollectionItemDragPoint = QPoint(-1, -1);
    FCollectionItemCustomControlBorderEdge = 0;
    FCollectionItemWidth = S(150);
    FCollectionItemMaxWidth = S(300);
    FCollectionItemHeight = S(26);
    FCollectionItemMaxHeight = 0;
    FCollectionInvisiblePadding = 0;
    FCollectionItemSpacing = S(12);
    FCollectionItemPadding = QMargins(S(5), S(5), S(5), S(5));
    FCollectionItemLabelSpacing = S(3);
    FCollectionItemLabelMaxWidth = S(100);
    FCollectionItemSelectionBorderSpacing = 6;
    FShowCollectionItemLabel = false;
    FShowCollectionItemCustomControlEdge = false;
    // The theme is read once, at construction; nothing here follows a later switch.
    FSplitterColor = dark ? 0x404040 : 0xF0F0F0;
    // In 0x00BBGGRR order this is blue 0xED, green 0xAD and red 0x38, a light blue, not the orange
    // an RGB reading would give.
    FInsertIndicatorColor = 0xEDAD38;
    FCollectionViewTitleColor = dark ? 0xF0F0F0 : clWindowText;
    FCollectionViewNoItemLabelColor = dark ? 0xBCBCBC : 0x6F6F6F;

    OnResize = [this](QObject *Sender) { FrameResize(Sender); };
    OnMouseWheel = [this](QObject *Sender, TShiftState Shift, int WheelDelta, QPoint MousePos, bool &Handled) {
        FrameMouseWheel(Sender, Shift, WheelDelta, MousePos, Handled);
    };
    FIsReconstructing = false;

    // The signal reports focus changes of the whole application. It passes a null widget when no
    // widget has the focus, and the window test drops changes in other top-level windows. The
    // connection is kept so that the destructor can cut it before it starts to delete children.
    FFocusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now->window() == window())
            CMFocusChanged(now);
    });
}

// Frees from the inside out: drop targets before the widgets they are registered on, items before
// scroll boxes, boxes before view panels. A QWidget deletes its children, so an entry still listed
// after its parent had gone would be deleted twice.
TZelmoraCollectionFrame::~TZelmoraCollectionFrame()
{
    // Deleting a focused child moves the focus. Without this, CMFocusChanged would run in the
    // middle of the teardown.
    disconnect(FFocusConnection);
    // resizeEvent and showEvent test this callback, so clearing it keeps a layout from running
    // over lists that are being emptied.
    OnResize = nullptr;
    // The insert line may sit in a list that goes first.
    if (FInsertIndicator)
        FInsertIndicator->setParent(nullptr);
    delete FDropSource;
    FDropSource = nullptr;
    for (int i = 0; i < FDragDropTargetCollectionViewList.size(); ++i) {
        // value(i) yields a null pointer when the view list is shorter than the target list, where
        // operator[] would go out of bounds.
        FDragDropTargetCollectionViewList[i]->Unregister(FCollectionViewList.value(i));
        delete FDragDropTargetCollectionViewList[i];
    }
    FDragDropTargetCollectionViewList.clear();
    for (int i = 0; i < FDragDropTargetScrollboxList.size(); ++i) {
        FDragDropTargetScrollboxList[i]->Unregister(FScrollBoxList.value(i));
        // The same target object can also be registered on the host's scrolling control. The
        // QPointer is null if the host has already destroyed that control.
        if (FDragScrollingTarget)
            FDragDropTargetScrollboxList[i]->Unregister(FDragScrollingTarget);
        delete FDragDropTargetScrollboxList[i];
    }
    FDragDropTargetScrollboxList.clear();
    qDeleteAll(FCollectionLabelList);
    FCollectionLabelList.clear();
    for (int v = int(FCollectionSplitterPanelList.size()) - 1; v >= 0; --v)
        qDeleteAll(FCollectionSplitterPanelList[v]);
    FCollectionSplitterPanelList.clear();
    for (int v = int(FCollectionItems.size()) - 1; v >= 0; --v) {
        // A copy of the list is walked, so the loop keeps its length and order even if the host
        // callback causes the member to change.
        const QList<TZelmoraCollectionItem *> items = FCollectionItems[v];
        for (int j = 0; j < items.size(); ++j) {
            // The host is told while the item is still alive, with the view and item index it had
            // in the list.
            if (OnFreeCollectionItem)
                OnFreeCollectionItem(items[j], v, j);
            delete items[j];
        }
    }
    FCollectionItems.clear();
    // These entries are only dropped; their items were deleted through FCollectionItems.
    FActivatingCollectionItems.clear();
    // Items parked for reuse go without a call to OnFreeCollectionItem.
    for (int i = int(FCollectionItemsForReuse.size()) - 1; i >= 0; --i)
        delete FCollectionItemsForReuse[i];
    FCollectionItemsForReuse.clear();
    for (int v = int(FCollectionScrollButtons.size()) - 1; v >= 0; --v)
        qDeleteAll(FCollectionScrollButtons[v]);
    FCollectionScrollButtons.clear();
    for (int v = 0; v < FCollectionPlaceholderList.size(); ++v) {
        if (OnFreeCollectionPlaceHolder)
            OnFreeCollectionPlaceHolder(FCollectionPlaceholderList[v], v);
        delete FCollectionPlaceholderList[v];
    }
    FCollectionPlaceholderList.clear();
    for (int v = int(FCollectionActionButtonList.size()) - 1; v >= 0; --v) {
        const auto buttons = FCollectionActionButtonList[v];
        for (int k = 0; k < buttons.size(); ++k) {
            if (OnFreeCollectionActionButton)
                OnFreeCollectionActionButton(buttons[k], v, k);
            delete buttons[k];
        }
    }
    FCollectionActionButtonList.clear();
    FCollectionItemLimitList.clear();
    for (TZelmoraCollectionScrollBox *box : FScrollBoxList) {
        if (OnBeforeDestroyScrollBox)
            OnBeforeDestroyScrollBox(box);
        delete box;
    }
    FScrollBoxList.clear();
    qDeleteAll(FScrollBoxRestrictorList);
    FScrollBoxRestrictorList.clear();
    qDeleteAll(FNoItemLabelList);
    FNoItemLabelList.clear();
    qDeleteAll(FCollectionViewList);
    FCollectionViewList.clear();
    // The label was detached from its parent at the start, so this is its one deletion. The
    // pointer is null if PrepareShow never ran, and deleting null does nothing.
    delete FInsertIndicator;
    FInsertIndicator = nullptr;
    FScrollTimer->SetEnabled(false);
    delete FScrollTimer;
    FScrollTimer = nullptr;
    FExternalDropTargetInfoDict.clear();
    FExternalDropVisualTargetInfoDict.clear();
    FDragCollectionItemInfos.clear();
    FSelectedViewIndexListAfterRefresh.clear();
    FLastFocusedViewIndexList.clear();
    // The ids are the same constants for each frame and DestroyCursor takes nothing else, so a
    // frame that holds no cursor pictures leaves them alone.
    for (int id : {crCollectionDroppable, crCollectionNotDroppable, crCollectionCustomDroppable, crCollectionRemovable})
        if (!FDragCursorImages.isEmpty())
            ScreenCursor::DestroyCursor(id);
}

// Builds the insert line from the orientation, item size, padding and colour as they are now, so
// these must be set before the call. With the default sizes a horizontal frame gets a 1 x 26 line
// at (0, 5), a vertical one a 150 x 1 line at (5, 0). A second call replaces the line.
void TZelmoraCollectionFrame::PrepareShow()
{
    const bool horizontal = FOrientation == cfHorizontal;
    FNormalImage = QImage(horizontal ? 1 : FCollectionItemWidth, horizontal ? FCollectionItemHeight : 1,
                          QImage::Format_ARGB32);
    QColor color = ColorToQColor(FInsertIndicatorColor);
    color.setAlpha(255);
    FNormalImage.fill(color);
    delete FInsertIndicator;
    FInsertIndicator = new QLabel(nullptr);
    FInsertIndicator->hide();
    // The line appears under the pointer during a drag and must not take the mouse events meant
    // for the list beneath it.
    FInsertIndicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Lets the one-pixel picture stretch to whatever size the label is given later.
    FInsertIndicator->setScaledContents(true);
    FInsertIndicator->setGeometry(horizontal ? 0 : FCollectionItemPadding.left(),
                                  horizontal ? FCollectionItemPadding.top() : 0, FNormalImage.width(),
                                  FNormalImage.height());
    FInsertIndicator->setPixmap(QPixmap::fromImage(FNormalImage));
}

void TZelmoraCollectionFrame::AddDropTarget(TCustomDropTarget *dropTarget, bool isDropToRemove,
                                            TDragTypes CustomDragTypes, TDragDropTargetEnter OnCustomEnterEvent,
                                            TDragDropTargetOver OnCustomOverEvent,
                                            TDragDropTargetLeave OnCustomLeaveEvent,
                                            TDragDropTargetDragStart OnDragStartEvent,
                                            TDragDropTargetDragEnd OnDragEndEvent)
{
    // The first registration wins: adding the same target again changes none of its callbacks.
    // ClearDropTargets has to come first for that.
    if (!dropTarget || FExternalDropTargetInfoDict.contains(dropTarget))
        return;
    STDropTargetInfo info;
    info.Init();
    info.IsRemoveAction = isDropToRemove;
    info.CustomDragTypes = CustomDragTypes;
    info.OnCustomEnterEvent = std::move(OnCustomEnterEvent);
    info.OnCustomOverEvent = std::move(OnCustomOverEvent);
    info.OnCustomLeaveEvent = std::move(OnCustomLeaveEvent);
    info.OnDragStartEvent = std::move(OnDragStartEvent);
    info.OnDragEndEvent = std::move(OnDragEndEvent);
    FExternalDropTargetInfoDict.insert(dropTarget, info);
}

// Checks its own dictionary only, so one target may be registered both here and through
// AddDropTarget. The entry carries no host callbacks.
void TZelmoraCollectionFrame::AddDropVisualTarget(TCustomDropTarget *dropTarget)
{
    if (!dropTarget || FExternalDropVisualTargetInfoDict.contains(dropTarget))
        return;
    STDropTargetInfo info;
    info.Init();
    FExternalDropVisualTargetInfoDict.insert(dropTarget, info);
}

void TZelmoraCollectionFrame::ClearDropTargets()
{
    FExternalDropTargetInfoDict.clear();
    FExternalDropVisualTargetInfoDict.clear();
}

void TZelmoraCollectionFrame::SetShowCollectionItemCustomControlEdge(bool AValue)
{
    FShowCollectionItemCustomControlEdge = AValue;
    // The flag becomes a width in pixels, 1 or 0, and is copied to the present items and
    // placeholders. Nothing is repainted or laid out here.
    FCollectionItemCustomControlBorderEdge = AValue ? 1 : 0;
    for (const auto &items : FCollectionItems)
        for (TZelmoraCollectionItem *item : items)
            item->FCustomControlBorderEdge = FCollectionItemCustomControlBorderEdge;
    for (TZelmoraCollectionPlaceholder *placeholder : FCollectionPlaceholderList)
        placeholder->FCustomControlBorderEdge = FCollectionItemCustomControlBorderEdge;
}

void TZelmoraCollectionFrame::resizeEvent(QResizeEvent *AEvent)
{
    // The base class goes first because it moves the anchored children; OnResize then lays out
    // lists whose panels already fit the new size.
    TZelmoraCollectionView::resizeEvent(AEvent);
    if (OnResize)
        OnResize(this);
}

// A spontaneous show comes from the window system, for instance when a minimised window is
// restored, and brings no new layout.
void TZelmoraCollectionFrame::showEvent(QShowEvent *AEvent)
{
    TZelmoraCollectionView::showEvent(AEvent);
    // A layout run while the frame was hidden read sizes its hidden children
    // had not taken yet (a scroll box's client area follows the box only
    // once it shows); now that every child is shown it runs again.
    if (!AEvent->spontaneous() && OnResize)
        OnResize(this);
}

void TZelmoraCollectionFrame::wheelEvent(QWheelEvent *AEvent)
{
    bool handled = false;
    if (OnMouseWheel) {
        TShiftState shift = 0;
        if (AEvent->modifiers() & Qt::ShiftModifier)
            shift |= ssShift;
        if (AEvent->modifiers() & Qt::ControlModifier)
            shift |= ssCtrl;
        // Only the vertical turn is passed on, in eighths of a degree: a common wheel notch gives
        // 120, a purely sideways turn 0.
        OnMouseWheel(this, shift, AEvent->angleDelta().y(), AEvent->globalPosition().toPoint(), handled);
    }
    if (handled)
        AEvent->accept();
    else
        TZelmoraCollectionView::wheelEvent(AEvent);
}

void TZelmoraCollectionFrame::changeEvent(QEvent *AEvent)
{
    TZelmoraCollectionView::changeEvent(AEvent);
    // Caption heights depend on the font, so positions worked out with the old one no longer fit.
    if (AEvent->type() == QEvent::FontChange)
        RelayoutCollectionItemLists();
}

// Empties the frame but keeps it alive: the drop source, the scroll timer and the insert line
// survive, unlike in the destructor.
void TZelmoraCollectionFrame::CleanUp()
{
    OnResize = nullptr;
    FreeViewDropTargets();
    for (int v = 0; v < FCollectionItems.size(); ++v) {
        const QList<TZelmoraCollectionItem *> items = FCollectionItems[v];
        for (int j = 0; j < items.size(); ++j) {
            if (OnFreeCollectionItem)
                OnFreeCollectionItem(items[j], v, j);
            // Runs after the host callback and before the delete, so it still receives a live
            // object.
            ForgetItem(items[j]);
            delete items[j];
        }
    }
    FCollectionItems.clear();
    FActivatingCollectionItems.clear();
    FreeViewDecorations();
    // Detached so that it is not deleted along with the list it sits in; the frame still holds the
    // plain pointer.
    if (FInsertIndicator && FInsertIndicator->parentWidget()) {
        FInsertIndicator->hide();
        FInsertIndicator->setParent(nullptr);
    }
    qDeleteAll(FScrollBoxList);
    FreeViewPanels();
}

void TZelmoraCollectionFrame::ScrollToTheEnd(int ViewIndex)
{
    if (ViewIndex < 0 || ViewIndex >= FScrollBoxList.size())
        return;
    // The same code is passed for both orientations; the first argument alone picks the bar.
    FScrollBoxList[ViewIndex]->ScrollMessage(FOrientation == cfHorizontal, SB_RIGHT);
}

void TZelmoraCollectionFrame::ObtainScrollBarStates(int ViewIndex, bool &haveVertical, bool &haveHoriztonal) const
{
    // On a bad index both results keep the values the caller gave them, so the caller must
    // initialise them.
    if (ViewIndex < 0 || ViewIndex >= FScrollBoxList.size())
        return;
    haveVertical = FScrollBoxList[ViewIndex]->IsScrollBarVisible(false);
    haveHoriztonal = FScrollBoxList[ViewIndex]->IsScrollBarVisible(true);
}
