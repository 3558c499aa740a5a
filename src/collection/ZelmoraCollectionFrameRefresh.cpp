// Building the views of a collection frame from the host callbacks and
// keeping their item lists current. Item objects are recycled through the
// reuse list; the selection and focus survive a rebuild.
#include "ZelmoraCollectionFrame.h"

#include "DarkTheme.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QSet>
#include <QStyle>

#include <stdexcept>

namespace {

// Runs its step when it goes out of scope, also when an exception passes.
class TFinally
{
public:
    // Locals that the step captures by reference must be declared before the guard, so that they
    // are still alive when it runs. Guards declared later run their steps first.
    explicit TFinally(std::function<void()> AStep)
        : FStep(std::move(AStep))
    {
    }
    // A destructor is noexcept by default, so an exception that leaves the step ends in
    // std::terminate instead of reaching the caller.
    ~TFinally() { FStep(); }

private:
    std::function<void()> FStep;
};

// Valid indexes run from 0 to ACount - 1. With three views, 0 to 2 pass and -1 or 3 throw; with
// none, every index throws.
void CheckIndex(qsizetype AIndex, qsizetype ACount)
{
    if (AIndex < 0 || AIndex >= ACount)
        throw std::out_of_range("List index out of bounds");
}

} // namespace

int TZelmoraCollectionFrame::TextHeightWp(const QFont &AFont) const
{
    return QFontMetrics(AFont).height();
}

// The frame itself is passed along because a style may answer differently for each widget.
int TZelmoraCollectionFrame::ScrollBarExtent() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

// Compares addresses only, so the sender of an event can be passed as it comes, without a cast.
// The result is -1 for anything that is not one of the frame's scroll boxes.
int TZelmoraCollectionFrame::IndexOfScrollBox(const QObject *box) const
{
    for (int i = 0; i < FScrollBoxList.size(); ++i)
        if (FScrollBoxList[i] == box)
            return i;
    return -1;
}

// Drops the frame's own pointers to the item. The item lists still hold it afterwards; taking it
// out of them is left to DetachViewItems.
void TZelmoraCollectionFrame::ForgetItem(TZelmoraCollectionItem *item)
{
    // A press or drag that refers to an item leaving its place is over.
    if (FMouseDownObject == item)
        FMouseDownObject = nullptr;
    if (FDraggingObject == item)
        FDraggingObject = nullptr;
    item->setDown(false);
}

// Moves the items of one view to the reuse list without deleting them. The host is told first,
// while the item still has its parent and j is still its place in the list. From there an item is
// either taken again by CreateCollectionItem or deleted by FreeItemsForReuse.
void TZelmoraCollectionFrame::DetachViewItems(int index)
{
    // The loop walks a copy, so a host handler that touches the frame's list cannot disturb it.
    const QList<TZelmoraCollectionItem *> items = FCollectionItems[index];
    for (int j = 0; j < items.size(); ++j) {
        TZelmoraCollectionItem *item = items[j];
        if (OnFreeCollectionItem)
            OnFreeCollectionItem(item, index, j);
        // Ends the hover while the item is still in its place, as a detached item no longer
        // receives a leave event from the mouse.
        if (item->FIsEntered)
            item->ItemMouseLeave();
        ForgetItem(item);
        // Without a parent the item survives the deletion of its scroll box, which would otherwise
        // delete it as a child. Changing the parent also hides the widget.
        item->setParent(nullptr);
        FCollectionItemsForReuse.append(item);
    }
    FCollectionItems[index].clear();
    // This list refers to the same item objects, so it has to be emptied together with the item
    // list or it would keep pointers to detached items.
    FActivatingCollectionItems[index].clear();
}

// Deletes the items nobody took again. They have no parent, so no other widget would delete them.
void TZelmoraCollectionFrame::FreeItemsForReuse()
{
    for (int i = int(FCollectionItemsForReuse.size()) - 1; i >= 0; --i)
        delete FCollectionItemsForReuse[i];
    FCollectionItemsForReuse.clear();
}

void TZelmoraCollectionFrame::HideInsertIndicator()
{
    if (!FInsertIndicator)
        return;
    FInsertIndicator->hide();
    // A parent deletes its children in Qt, so the indicator is taken out before its parent can be
    // torn down. The object is kept and only hidden.
    FInsertIndicator->setParent(nullptr);
}

// Sets colours first and layout second, by frame style and theme. A field that a style does not
// name keeps the value the item already has, which for a recycled item comes from its earlier use.
void TZelmoraCollectionFrame::ApplyItemStyle(TZelmoraCollectionItem *item)
{
    const bool dark = CurrentTheme() == themeDark;
    switch (FFrameStyle) {
    case cfDefault:
        item->FDrawColor = dark ? 0x707070 : 0xCCCCCC;
        item->FHoverColor = dark ? 0x3E3224 : 0xF7E8CE;
        item->FDownColor = dark ? 0x64431D : 0xE5BD74;
        item->FSelectedColor = dark ? 0x523B20 : 0xFFE2AD;
        item->FSelectedBorderColor = 0xFFD199;
        item->FDragOverColor = 0xFFE8CC;
        item->FFontColor = 0x000000;
        break;
    case cfMetric:
        item->FDrawColor = 0xEDAD38;
        item->FHoverColor = 0xFFCC6E;
        item->FDownColor = 0xE1A22E;
        item->FSelectedColor = 0xEDAD38;
        item->FSelectedBorderColor = 0xA36C05;
        item->FDragOverColor = 0xB47A0F;
        item->FFontColor = 0xFFFFFE;
        item->FErrorColor = 0x323BFA;
        item->FUnusedColor = dark ? 0x827152 : 0xF8D89C;
        item->FHoverUnusedColor = dark ? 0xA18C64 : 0xFFE3AF;
        item->FDownUnusedColor = dark ? 0x6E5F44 : 0xF1C87C;
        item->FSelectedUnusedColor = dark ? 0x827152 : 0xF8D89C;
        break;
    case cfSort:
        item->FDrawColor = 0xFB831B;
        item->FHoverColor = dark ? 0x463420 : 0xFFF5E9;
        item->FDownColor = dark ? 0x604419 : 0xFEE3C3;
        item->FSelectedColor = dark ? 0x523B17 : 0xFFEDD6;
        item->FSelectedBorderColor = 0xFB831B;
        item->FDragOverColor = dark ? 0x6F4D19 : 0xFFDAAE;
        item->FFontColor = 0xFB831B;
        item->FErrorColor = 0x323BFA;
        break;
    }
    // These error colours do not depend on style or theme, so they stand outside the switch.
    // FErrorColor itself is set only for cfMetric and cfSort.
    item->FHoverErrorColor = 0x666EFF;
    item->FDownErrorColor = 0x2A33ED;
    item->FSelectedErrorColor = 0x323BFA;
    item->FSelectedBorderErrorColor = 0x131EA0;
    item->FDragOverErrorColor = 0x1F26BA;
    switch (FFrameStyle) {
    case cfDefault:
        item->FShowArrow = false;
        // Only the default style takes over the frame's font here; the other two set the paddings
        // and the image spacing instead.
        item->FLabel->setFont(font());
        if (dark)
            ApplyDarkThemeToControl(item->FOuterLabel);
        break;
    case cfMetric:
        item->FShowArrow = true;
        item->FLeftPadding = S(12);
        item->FRightPadding = S(8);
        item->FImageSpacing = S(2);
        break;
    case cfSort:
        item->FShowArrow = false;
        item->FLeftPadding = S(8);
        item->FRightPadding = S(8);
        item->FImageSpacing = S(6);
        break;
    }
}

// The theme matters only for the hover and down colours of cfSort; the other colours are the same
// in light and dark.
void TZelmoraCollectionFrame::ApplyScrollButtonStyle(TZelmoraCollectionScrollButton *button)
{
    const bool dark = CurrentTheme() == themeDark;
    switch (FFrameStyle) {
    case cfDefault:
        button->FHoverColor = 0xE1E1E1;
        button->FDownColor = 0xD7D7D7;
        button->FFontColor = 0x808080;
        break;
    case cfMetric:
        button->FDrawColor = 0xEDAD38;
        button->FHoverColor = 0xFFCC6E;
        button->FDownColor = 0xE1A22E;
        button->FSelectedColor = 0xEDAD38;
        button->FSelectedBorderColor = 0xA36C05;
        button->FFontColor = 0xFFFFFF;
        break;
    case cfSort:
        button->FDrawColor = 0xFB831B;
        button->FHoverColor = dark ? 0x463420 : 0xFFF5E9;
        button->FDownColor = dark ? 0x604419 : 0xFEE3C3;
        button->FSelectedColor = 0xFFEDD6;
        button->FSelectedBorderColor = 0xFB831B;
        button->FFontColor = 0xFB831B;
        break;
    }
}

// The placeholder must have its geometry before this is called, because the label of cfMetric and
// cfSort is sized from the placeholder's width and height.
void TZelmoraCollectionFrame::ApplyPlaceholderStyle(TZelmoraCollectionPlaceholder *placeholder)
{
    const bool dark = CurrentTheme() == themeDark;
    TZelmoraCollectionItemLabel *label = placeholder->FLabel;
    switch (FFrameStyle) {
    case cfDefault:
        placeholder->FHoverColor = dark ? 0x3E3224 : 0xF7E8CE;
        placeholder->FDownColor = dark ? 0x64431D : 0xE5BD74;
        // The label goes below the placeholder when the items run across and to its left when they
        // run down, the same places RefreshCollectionItemList gives the item labels.
        if (FShowCollectionItemLabel) {
            const bool horizontal = FOrientation == cfHorizontal;
            placeholder->FLabelPosition = horizontal ? cpBottom : cpLeft;
            label->FAlignment = horizontal ? Qt::AlignHCenter : Qt::AlignLeft;
            label->FVerticalAlignment = taVerticalCenter;
            label->resize(label->width(), label->ObtainTextHeight());
        }
        if (dark)
            ApplyDarkThemeToControl(placeholder->FOuterLabel);
        break;
    case cfMetric:
    case cfSort:
        // The colour is 0x808080 in three of the four cases; only cfSort in the light theme takes
        // clBtnShadow.
        placeholder->FDrawColor = FFrameStyle == cfMetric ? 0x808080 : (dark ? 0x808080 : clBtnShadow);
        placeholder->FLabelPosition = cpCenter;
        label->FAlignment = Qt::AlignLeft;
        label->FVerticalAlignment = taVerticalCenter;
        // Leaves S(3) free above and below. If S(3) is 3, a placeholder 40 high gets a label 34
        // high, starting at 3.
        label->setGeometry(label->x(), S(3), placeholder->width(), placeholder->height() - 2 * S(3));
        break;
    }
}

// Takes the oldest item from the reuse list, or makes a new one, and resets the state that a
// recycled item may carry. Since items are detached in order and taken from the front, a plain
// refresh of one view tends to give each place its former object back. The caller still has to set
// the indexes and put the item in the list.
TZelmoraCollectionItem *TZelmoraCollectionFrame::CreateCollectionItem(QWidget *parent)
{
    TZelmoraCollectionItem *item;
    if (!FCollectionItemsForReuse.isEmpty())
        item = FCollectionItemsForReuse.takeFirst();
    else
        item = new TZelmoraCollectionItem(nullptr);
    item->setParent(parent);
    // Needed after every change of parent, because setParent hides the widget even if it was
    // visible before.
    item->setVisible(true);
    item->setDown(false);
    // Only the coordinate across the direction of the list is fixed here. The one along it is left
    // as it is, since the place in the row is not known yet.
    if (FOrientation == cfHorizontal)
        item->setGeometry(item->x(), FCollectionItemPadding.top(), FCollectionItemWidth, FCollectionItemHeight);
    else
        item->setGeometry(FCollectionItemPadding.left(), item->y(), FCollectionItemWidth, FCollectionItemHeight);
    item->FLabel->FIsHovering = false;
    item->FFrameStyle = FFrameStyle;
    item->FIsCustomDrawControlActivated = false;
    item->FIsDragOver = false;
    ApplyItemStyle(item);
    // The handlers are assigned again on each use of the item. They hold a plain pointer to the
    // frame, so the frame has to outlive any call of them.
    item->OnKeyDown = [this](QObject *Sender, quint16 &Key, TShiftState Shift) {
        CollectionItemKeyDown(Sender, Key, Shift);
    };
    item->OnMouseMove = [this](QObject *Sender, TShiftState Shift, int X, int Y) {
        CollectionItemMouseMove(Sender, Shift, X, Y);
    };
    item->OnMouseDown = [this](QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        CollectionItemMouseDown(Sender, Button, Shift, X, Y);
    };
    item->OnMouseUp = [this](QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        CollectionItemMouseUp(Sender, Button, Shift, X, Y);
    };
    item->PopupMenu = FPopupMenu;
    item->DropDownMenu = FPopupMenu;
    item->FControlLabelSpacing = FCollectionItemLabelSpacing;
    item->FCustomControlBorderEdge = FCollectionItemCustomControlBorderEdge;
    // A recycled item may have been selected in its earlier place. RestoreSelection marks the
    // right items again once the list is filled.
    item->FIsSelected = false;
    item->HideAllImages();
    return item;
}

// What the steps that build one collection's view share.
struct TZelmoraCollectionFrame::CollectionViewParts {
    // The index changes with each round of the build loop; the count, border and two flags below
    // are set once before it.
    int index = 0;
    int count = 0;
    // The width of the border the drag indicator draws around each view.
    int border = 0;
    bool horizontal = false;
    // True if the host has set at least one of the handlers that activate, update or deactivate
    // items.
    bool withActivation = false;
    // The widest title, measured with the first one.
    int titleWidth = 0;
    // From here on the fields are results that one step leaves for the next. The view, restrictor
    // and box are owned by their parent widgets and the frame's lists, not by this struct.
    TZelmoraCollectionView *view = nullptr;
    // Null unless the items run across without a scroll bar.
    TZelmoraCollectionView *restrictor = nullptr;
    TZelmoraCollectionScrollBox *box = nullptr;
    // Where the items' area starts inside the view, and below it the height of that area. Both are
    // used for the orientation across.
    int left = 0;
    int bandHeight = 0;
};

// The drop targets, labels and splitter panels of every view.
void TZelmoraCollectionFrame::FreeViewDropTargets()
{
    // Has to run while the scroll boxes and views still exist, since each target is unregistered
    // from the widget that has the same index. Using value() gives a null pointer instead of
    // failing when the list is shorter.
    for (int i = 0; i < FDragDropTargetScrollboxList.size(); ++i) {
        FDragDropTargetScrollboxList[i]->Unregister(FScrollBoxList.value(i));
        // Each scroll box target was also registered with this shared widget, if there is one, and
        // that tie has to go before the target is deleted.
        if (FDragScrollingTarget)
            FDragDropTargetScrollboxList[i]->Unregister(FDragScrollingTarget);
        delete FDragDropTargetScrollboxList[i];
    }
    FDragDropTargetScrollboxList.clear();
    for (int i = 0; i < FDragDropTargetCollectionViewList.size(); ++i) {
        FDragDropTargetCollectionViewList[i]->Unregister(FCollectionViewList.value(i));
        delete FDragDropTargetCollectionViewList[i];
    }
    FDragDropTargetCollectionViewList.clear();
    // The titles are children of the views. Deleting them first takes them out of their parents,
    // so the later deletion of the views does not meet them again.
    qDeleteAll(FCollectionLabelList);
    FCollectionLabelList.clear();
    for (int v = int(FCollectionSplitterPanelList.size()) - 1; v >= 0; --v)
        qDeleteAll(FCollectionSplitterPanelList[v]);
    FCollectionSplitterPanelList.clear();
}

// The placeholders, item limits, scroll buttons and action buttons of every
// view, each told to its owner before it goes.
void TZelmoraCollectionFrame::FreeViewDecorations()
{
    // The host gets the placeholder while it is still whole, so it can take back a draw control it
    // has put inside.
    for (int v = 0; v < FCollectionPlaceholderList.size(); ++v) {
        if (OnFreeCollectionPlaceHolder)
            OnFreeCollectionPlaceHolder(FCollectionPlaceholderList[v], v);
        delete FCollectionPlaceholderList[v];
    }
    FCollectionPlaceholderList.clear();
    FCollectionItemLimitList.clear();
    for (int v = int(FCollectionScrollButtons.size()) - 1; v >= 0; --v)
        qDeleteAll(FCollectionScrollButtons[v]);
    FCollectionScrollButtons.clear();
    for (int v = 0; v < FCollectionActionButtonList.size(); ++v) {
        // A copy of the list, so the positions given to the host stay right through the loop
        // whatever its handler does.
        const auto buttons = FCollectionActionButtonList[v];
        for (int k = 0; k < buttons.size(); ++k) {
            if (OnFreeCollectionActionButton)
                OnFreeCollectionActionButton(buttons[k], v, k);
            delete buttons[k];
        }
    }
    FCollectionActionButtonList.clear();
}

// What is left of the views once their scroll boxes are gone.
void TZelmoraCollectionFrame::FreeViewPanels()
{
    // The boxes are deleted already and the list is only emptied. The views go last because the
    // restrictors and no-items labels are their children; deleting a view first would leave dead
    // pointers in those lists.
    FScrollBoxList.clear();
    qDeleteAll(FScrollBoxRestrictorList);
    FScrollBoxRestrictorList.clear();
    qDeleteAll(FNoItemLabelList);
    FNoItemLabelList.clear();
    qDeleteAll(FCollectionViewList);
    FCollectionViewList.clear();
}

// The order matters: drop targets let go of live widgets, items leave their boxes so that they can
// be recycled, the decorations inside the boxes go, then the boxes, and the view panels last.
void TZelmoraCollectionFrame::TearDownCollectionViews()
{
    FreeViewDropTargets();
    for (int v = 0; v < FCollectionItems.size(); ++v)
        DetachViewItems(v);
    FCollectionItems.clear();
    FActivatingCollectionItems.clear();
    FreeViewDecorations();
    for (TZelmoraCollectionScrollBox *box : FScrollBoxList) {
        // The box is still alive here, but its items are detached and its placeholder and action
        // buttons are gone.
        if (OnBeforeDestroyScrollBox)
            OnBeforeDestroyScrollBox(box);
        delete box;
    }
    FreeViewPanels();
}

// The view panel of a collection, and its drop target.
void TZelmoraCollectionFrame::BuildCollectionView(CollectionViewParts &parts)
{
    const int i = parts.index;
    const int N = parts.count;
    const int b = parts.border;
    const bool horizontal = parts.horizontal;
    auto *view = new TZelmoraCollectionView(this);
    if (horizontal) {
        // Views are stacked from top to bottom when their items run across. With a height of 302,
        // a border of 1 and three views, each is 100 high and they start at 1, 101 and 201. A
        // remainder of the division stays unused at the bottom. N is at least 1, as this is called
        // only from the loop over the views.
        const int h = (height() - 2 * b) / N;
        view->setGeometry(b, h * i + b, width() - 2 * b, h);
        SetAnchors(view, akLeft | akTop | akRight);
    } else {
        // When the items run down, the views stand side by side and share the width in the same
        // way.
        const int w = (width() - 2 * b) / N;
        view->setGeometry(w * i + b, b, w, height() - 2 * b);
        SetAnchors(view, akLeft | akTop | akBottom);
    }
    view->SetColor(Color());
    view->FBorderColor = 0xEDAD38;
    view->FErrorColor = 0x323BFA;
    view->FUseDottedBorder = false;
    view->FCanShowDragCollectionItemBorderIndicator = FCanShowDragCollectionItemBorderIndicator;
    view->OnMouseDown = [this](QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        BlankAreaMouseDown(Sender, Button, Shift, X, Y);
    };
    view->show();
    FCollectionViewList.append(view);

    // Its drop target.
    auto *viewTarget = new TCustomDropTarget(nullptr);
    viewTarget->GetDataOnEnter = true;
    viewTarget->Dragtypes = dtSet(dtCopy) | dtSet(dtMove);
    viewTarget->OnEnter = [this](QObject *s, TShiftState sh, QPoint p, qint32 &e) { CollectionViewDragEnter(s, sh, p, e); };
    viewTarget->OnDragOver = [this](QObject *s, TShiftState sh, QPoint p, qint32 &e) { CollectionViewDragOver(s, sh, p, e); };
    viewTarget->OnLeave = [this](QObject *s) { CollectionViewDragLeave(s); };
    viewTarget->OnDrop = [this](QObject *s, TShiftState sh, QPoint p, qint32 &e) { CollectionViewDrop(s, sh, p, e); };
    // Registered only after the handlers are set, so that the first drag event already finds them.
    viewTarget->Register(view);
    FDragDropTargetCollectionViewList.append(viewTarget);
    parts.view = view;
}

// The collection's title, left of its items across; the first title
// measures the widest of them.
void TZelmoraCollectionFrame::BuildCollectionTitle(CollectionViewParts &parts)
{
    const int i = parts.index;
    const int N = parts.count;
    const bool horizontal = parts.horizontal;
    const QMargins &pad = FCollectionItemPadding;
    TZelmoraCollectionView *view = parts.view;
    int &titleWidth = parts.titleWidth;
    // There is no title when the items run down, and then the list of titles stays empty.
    if (horizontal && FShowCollectionViewTitle) {
        auto *title = new TLabel(view);
        title->setText(OnObtainCollectionName ? OnObtainCollectionName(i) : QString());
        const QString hint = OnObtainCollectionTooltip ? OnObtainCollectionTooltip(i) : QString();
        title->setToolTip(hint);
        QFont titleFont = title->font();
        titleFont.setBold(FCollectionViewTitleIsBold);
        title->setFont(titleFont);
        SetControlFontColor(title, FCollectionViewTitleColor);
        title->adjustSize();
        // Centres the title on the items rather than on the view. With items 40 high, a top
        // padding of 6 and a title 16 high, it starts at 20 + 6 - 8 = 18, so its middle lies at
        // 26, as does that of the items.
        title->move(S(8), FCollectionItemHeight / 2 + pad.top() - title->height() / 2);
        title->show();
        FCollectionLabelList.append(title);
        // All names are measured, not only this one, so that the items of all views start at the
        // same x. The result is kept in parts for the following views; while it is 0, as with
        // empty names, the next view measures again.
        if (titleWidth == 0) {
            const QFontMetrics metrics(title->font());
            for (int j = 0; j < N; ++j)
                titleWidth = qMax(titleWidth, metrics.horizontalAdvance(
                                                  OnObtainCollectionName ? OnObtainCollectionName(j) : QString()));
        }
    }
}

// The panel that keeps the items clear of the scroll arrows, and the band
// the items take.
void TZelmoraCollectionFrame::BuildCollectionRestrictor(CollectionViewParts &parts)
{
    const int b = parts.border;
    const bool horizontal = parts.horizontal;
    const QMargins &pad = FCollectionItemPadding;
    TZelmoraCollectionView *view = parts.view;
    int &titleWidth = parts.titleWidth;
    TZelmoraCollectionView *restrictor = nullptr;
    // The title has S(8) on both sides, with S(60) as the least width. If S leaves the numbers as
    // they are, a widest title of 50 gives 66, while one of 30 gives 46 and is raised to 60.
    // Without titles the items start at the border.
    const int left = (horizontal && FShowCollectionViewTitle) ? qMax(2 * S(8) + titleWidth, S(60)) : b;
    // The height inside the border. With item labels, the height of a line of text is added and
    // the top padding taken off: 98 + 16 - 6 = 108 for a view 100 high, a border of 1, text 16
    // high and a padding of 6.
    int bandHeight = view->height() - 2 * b;
    if (FShowCollectionItemLabel)
        bandHeight += TextHeightWp(font()) - pad.top();
    if (horizontal && !FUseScrollbar) {
        restrictor = new TZelmoraCollectionView(view);
        // The S(50) at the right is the room for the two arrows, which need a gap of S(10), twice
        // S(15) and S(4) between them, 44 in all when S changes nothing. A view 400 wide with left
        // 66 and border 1 gives a restrictor 283 wide.
        restrictor->setGeometry(left, b, view->width() - left - S(50) - b, bandHeight);
        SetAnchors(restrictor, akLeft | akTop | akRight);
        restrictor->SetColor(view->Color());
        restrictor->show();
        FScrollBoxRestrictorList.append(restrictor);
    }
    parts.restrictor = restrictor;
    parts.left = left;
    parts.bandHeight = bandHeight;
}

// The scroll box that holds the items, and its scroll bars.
void TZelmoraCollectionFrame::BuildCollectionScrollBox(CollectionViewParts &parts)
{
    const int i = parts.index;
    const int N = parts.count;
    const int b = parts.border;
    const bool horizontal = parts.horizontal;
    const QMargins &pad = FCollectionItemPadding;
    const bool withActivation = parts.withActivation;
    TZelmoraCollectionView *view = parts.view;
    TZelmoraCollectionView *restrictor = parts.restrictor;
    const int left = parts.left;
    const int bandHeight = parts.bandHeight;
    // The box sits in the restrictor when there is one, otherwise directly in the view.
    auto *box = new TZelmoraCollectionScrollBox(restrictor ? static_cast<QWidget *>(restrictor) : view);
    box->PopupMenu = FBlankAreaPopupMenu;
    box->FInvisiblePadding = FCollectionInvisiblePadding;
    if (horizontal && FUseScrollbar) {
        box->SetColor(view->Color());
        box->setGeometry(left, b, view->width() - left - b, bandHeight);
        SetAnchors(box, akLeft | akTop | akRight);
    } else if (horizontal) {
        box->SetColor(restrictor->Color());
        // The box is taller than the restrictor by the thickness of a scroll bar. A child is
        // clipped to its parent, so the strip at the bottom where the horizontal bar would be
        // stays out of sight. The restrictor exists here, because this branch has the same
        // condition as its creation.
        box->setGeometry(0, 0, restrictor->width(), restrictor->height() + ScrollBarExtent());
        SetAnchors(box, akLeft | akTop | akRight);
    } else {
        box->SetColor(view->Color());
        // Every view but the last leaves S(1) for the separator at its right. With a width of 200,
        // a border of 1 and S(1) of 1, the box covers x from 1 to 197 and the separator takes 198.
        box->setGeometry(b, b, view->width() - 2 * b - ((N > 1 && i != N - 1) ? S(1) : 0), view->height() - 2 * b);
        SetAnchors(box, akLeft | akTop | akBottom);
    }
    box->OnMouseDown = [this](QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        BlankAreaMouseDown(Sender, Button, Shift, X, Y);
    };
    box->OnKeyDown = [this](QObject *Sender, quint16 &Key, TShiftState Shift) {
        CollectionScrollBoxKeyDown(Sender, Key, Shift);
    };
    box->OnMouseWheel = [this](QObject *Sender, TShiftState Shift, int WheelDelta, QPoint MousePos, bool &Handled) {
        ScrollBoxMouseWheel(Sender, Shift, WheelDelta, MousePos, Handled);
    };
    // Without a handler for activation, scrolling has nothing to update, so FOnScroll stays unset.
    // The callers that run it by hand test for that.
    if (withActivation)
        box->FOnScroll = [this](QObject *Sender) {
            UpdateActivatedCollectionItems(qobject_cast<TZelmoraCollectionScrollBox *>(Sender));
        };

    // Its scroll bars.
    box->SetBarVisible(true, horizontal);
    box->SetBarVisible(false, !horizontal);
    box->SetMargin(true, 0);
    if (horizontal) {
        box->SetMargin(true, pad.left());
        if (FUseScrollbar)
            box->SetAutoRange(false);
    } else {
        box->SetMargin(false, pad.bottom());
        box->SetAutoRange(false);
    }
    // One step is three fifths of an item with its spacing: (10 + 100) * 3 / 5 = 66. The
    // multiplication comes first, as 3 / 5 alone would be 0 in whole numbers.
    box->SetIncrement(true, (FCollectionItemSpacing + FCollectionItemWidth) * 3 / 5);
    box->SetIncrement(false, (FCollectionItemSpacing + FCollectionItemHeight) * 3 / 5);
    box->FOrientation = FOrientation;
    box->show();
    FScrollBoxList.append(box);
    // The host is called after the box is set up and in the list, so its handler can change these
    // settings and look the box up.
    if (OnAfterCreateScrollBox)
        OnAfterCreateScrollBox(box);
    parts.box = box;
}

// The scroll box's drop target.
void TZelmoraCollectionFrame::BuildScrollBoxDropTarget(CollectionViewParts &parts)
{
    TZelmoraCollectionScrollBox *box = parts.box;
    auto *boxTarget = new TCustomDropTarget(nullptr);
    boxTarget->GetDataOnEnter = true;
    boxTarget->Dragtypes = dtSet(dtCopy) | dtSet(dtMove);
    boxTarget->OnEnter = [this](QObject *s, TShiftState sh, QPoint p, qint32 &e) { ScrollBoxDragEnter(s, sh, p, e); };
    boxTarget->OnDragOver = [this](QObject *s, TShiftState sh, QPoint p, qint32 &e) { ScrollBoxDragOver(s, sh, p, e); };
    boxTarget->OnLeave = [this](QObject *s) { ScrollBoxDragLeave(s); };
    boxTarget->OnDrop = [this](QObject *s, TShiftState sh, QPoint p, qint32 &e) { ScrollBoxDrop(s, sh, p, e); };
    boxTarget->Register(box);
    // The target of each scroll box is registered with this one widget as well.
    // FreeViewDropTargets undoes it under the same condition.
    if (FDragScrollingTarget)
        boxTarget->Register(FDragScrollingTarget);
    FDragDropTargetScrollboxList.append(boxTarget);
}

// The scroll arrows, across without a scroll bar.
void TZelmoraCollectionFrame::BuildCollectionScrollArrows(CollectionViewParts &parts)
{
    const int b = parts.border;
    const bool horizontal = parts.horizontal;
    const QMargins &pad = FCollectionItemPadding;
    TZelmoraCollectionView *view = parts.view;
    TZelmoraCollectionView *restrictor = parts.restrictor;
    // The list is appended at the end even when it is empty, so that its index stays the index of
    // the view.
    QList<TZelmoraCollectionScrollButton *> arrows;
    if (horizontal && !FUseScrollbar) {
        // Following the numbers for the restrictor, with x 66 and width 283, the left arrow starts
        // at 66 + 283 + 10 = 359 and the right one at 359 + 15 + 4 = 378. It ends at 393, inside
        // the view of 400.
        int x = restrictor->x() + restrictor->width() + S(10);
        for (TArrowDirection direction : {arLeft, arRight}) {
            auto *arrow = new TZelmoraCollectionScrollButton(view);
            arrow->FButtonStyle = FFrameStyle;
            arrow->SetBackgroundColor(view->Color());
            arrow->FShowArrow = true;
            arrow->FArrowDirection = direction;
            ApplyScrollButtonStyle(arrow);
            // The default style centres a low arrow in the view. The others make it as high as the
            // items, with the border added because the items' area starts that far down in the
            // view.
            if (FFrameStyle == cfDefault)
                arrow->setGeometry(x, (view->height() - S(8)) / 2, S(15), S(8));
            else
                arrow->setGeometry(x, pad.top() + b, S(15), FCollectionItemHeight);
            SetAnchors(arrow, akTop | akRight);
            arrow->OnMouseDown = [this](QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
                ScrollButtonMouseDown(Sender, Button, Shift, X, Y);
            };
            arrow->OnMouseUp = [this](QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
                ScrollButtonMouseUp(Sender, Button, Shift, X, Y);
            };
            arrow->OnKeyDown = OnKeyDown;
            arrow->hide();
            arrows.append(arrow);
            x += S(15) + S(4);
            if (OnSetupCollectionScrollButton)
                OnSetupCollectionScrollButton(arrow);
        }
    }
    FCollectionScrollButtons.append(arrows);
}

// The placeholder.
void TZelmoraCollectionFrame::BuildCollectionPlaceholder(CollectionViewParts &parts)
{
    const int i = parts.index;
    const bool horizontal = parts.horizontal;
    const QMargins &pad = FCollectionItemPadding;
    TZelmoraCollectionScrollBox *box = parts.box;
    // A child of the box's client area, like the items, so that it scrolls with them.
    auto *placeholder = new TZelmoraCollectionPlaceholder(box->Client());
    // Stays hidden until RefreshCollectionItemList decides whether it is to be seen.
    placeholder->hide();
    placeholder->FFrameStyle = FFrameStyle;
    if (horizontal)
        placeholder->setGeometry(0, pad.top(), FCollectionItemWidth, FCollectionItemHeight);
    else
        placeholder->setGeometry(pad.left(), 0, FCollectionItemWidth, FCollectionItemHeight);
    placeholder->SetColor(box->Color());
    // Called after the geometry is set, which the label of some styles is sized from.
    ApplyPlaceholderStyle(placeholder);
    placeholder->FControlLabelSpacing = FCollectionItemLabelSpacing;
    placeholder->FCustomControlBorderEdge = FCollectionItemCustomControlBorderEdge;
    FCollectionPlaceholderList.append(placeholder);
    if (OnInitCollectionPlaceHolder)
        OnInitCollectionPlaceHolder(placeholder, i);
    // The host may have supplied a control of its own in the handler above. It is moved into the
    // placeholder and lets mouse events through, so that clicks still reach the placeholder;
    // show() is needed because the change of parent hides it.
    if (placeholder->FCustomDrawControl) {
        placeholder->FCustomDrawControl->setParent(placeholder);
        placeholder->FCustomDrawControl->setAttribute(Qt::WA_TransparentForMouseEvents);
        placeholder->FCustomDrawControl->show();
    }
    // Decided once, when the view is built. A click handler the host sets later takes effect with
    // the next rebuild.
    placeholder->setEnabled(bool(OnClickCollectionPlaceholder));
    placeholder->OnClick = [this](QObject *Sender) { CollectionPlaceholderClick(Sender); };
}

// The action buttons.
void TZelmoraCollectionFrame::BuildCollectionActionButtons(CollectionViewParts &parts)
{
    const int i = parts.index;
    const bool horizontal = parts.horizontal;
    const QMargins &pad = FCollectionItemPadding;
    TZelmoraCollectionScrollBox *box = parts.box;
    QList<TZelmoraCollectionActionButton *> buttons;
    // Without a handler there are no buttons, but the empty list is still appended to keep the
    // index equal to that of the view.
    const int buttonCount = OnObtainCollectionActionButtonSize ? OnObtainCollectionActionButtonSize(i) : 0;
    for (int k = 0; k < buttonCount; ++k) {
        auto *button = new TZelmoraCollectionActionButton(box->Client());
        button->SetColor(box->Color());
        button->resize(S(16), S(16));
        buttons.append(button);
        if (OnInitCollectionActionButton)
            OnInitCollectionActionButton(button, i, k);
        // Placed after the host's handler, which may have changed the size of the button. Only the
        // coordinate across the list is set; the other one stays as the host left it.
        if (horizontal)
            button->move(button->x(), pad.top() + (FCollectionItemHeight - button->height()) / 2);
        else
            button->move(pad.left() + (FCollectionItemWidth - button->width()) / 2, button->y());
        button->OnClick = [this](QObject *Sender) { CollectionActionButtonClick(Sender); };
        button->show();
    }
    FCollectionActionButtonList.append(buttons);
}

// The separators.
void TZelmoraCollectionFrame::BuildCollectionSplitters(CollectionViewParts &parts)
{
    const int i = parts.index;
    const int N = parts.count;
    const int b = parts.border;
    const bool horizontal = parts.horizontal;
    TZelmoraCollectionView *view = parts.view;
    TZelmoraCollectionView *restrictor = parts.restrictor;
    QList<QWidget *> splitters;
    // Hidden separators are put in the list too, so their positions are fixed: the line towards
    // the next view is first, and the line before the scroll arrows, if there is one, second.
    // RefreshCollectionItemList and UpdateNoItemMessage rely on this order.
    auto makeSplitter = [&](const QRect &geometry, int anchors, bool visible) {
        auto *splitter = new TZelmoraCollectionView(view);
        splitter->SetColor(FSplitterColor);
        splitter->setGeometry(geometry);
        SetAnchors(splitter, anchors);
        splitter->setVisible(visible);
        splitters.append(splitter);
    };
    if (horizontal) {
        makeSplitter(QRect(b, view->height() - S(1) - b, width() - 2 * b, S(1)), akLeft | akTop | akRight,
                     i != N - 1);
        // Starts hidden and is shown by RefreshCollectionItemList, which runs at the end of the
        // same build round.
        if (!FUseScrollbar)
            makeSplitter(QRect(restrictor->x() + restrictor->width(), b, S(1),
                               view->height() - b - (i != N - 1 ? S(1) : 0)),
                         akTop | akRight, false);
    } else {
        makeSplitter(QRect(view->width() - S(1) - b, b, S(1), view->height() - 2 * b),
                     akTop | akRight | akBottom, i != N - 1);
    }
    FCollectionSplitterPanelList.append(splitters);
}

// The no-items label.
void TZelmoraCollectionFrame::BuildNoItemLabel(CollectionViewParts &parts)
{
    const QMargins &pad = FCollectionItemPadding;
    TZelmoraCollectionView *view = parts.view;
    auto *noItems = new TLabel(view);
    noItems->setAlignment(Qt::AlignCenter);
    QFont noItemsFont(QStringLiteral("Segoe UI"));
    noItemsFont.setPointSize(12);
    noItems->setFont(noItemsFont);
    if (CurrentTheme() == themeDark)
        ApplyDarkThemeToControl(noItems);
    // Set after the dark theme has been applied, so that the frame's own label colour is the one
    // given last.
    SetControlFontColor(noItems, FCollectionViewNoItemLabelColor);
    noItems->adjustSize();
    // The same height rule as for the title, so the message is centred on the place where the
    // items would be.
    noItems->move(S(8), FCollectionItemHeight / 2 + pad.top() - noItems->height() / 2);
    noItems->hide();
    FNoItemLabelList.append(noItems);
}

// Rebuilds everything: the old views are torn down, the host is asked for the number of
// collections, and each view is built and filled. The selection comes from
// FSelectedViewIndexListAfterRefresh, which is read here but not filled, so it has to be right
// before the call.
void TZelmoraCollectionFrame::RefreshCollectionFrame()
{
    FIsReconstructing = true;
    setUpdatesEnabled(false);
    HideInsertIndicator();
    // Set up before the teardown, so that painting and the flag are restored even if a host
    // handler throws. The leftover items are deleted only here, after all views have had the
    // chance to reuse them.
    TFinally closing([this] {
        setUpdatesEnabled(true);
        update();
        FIsReconstructing = false;
        FreeItemsForReuse();
    });

    // Tear the old views down.
    TearDownCollectionViews();

    // Set to 0 before the host is asked, so that the count agrees with the emptied lists when
    // there is no handler or when it throws.
    FCollectionSize = 0;
    const int b = FCanShowDragCollectionItemBorderIndicator ? S(1) : 0;
    if (OnObtainCollectionSize)
        FCollectionSize = OnObtainCollectionSize();
    const int N = FCollectionSize;

    if (FFrameStyle == cfMetric && OnCollectionFrameSizeChanged) {
        // The host may resize the frame in this handler, and at this point there are no views to
        // lay out. The resize handler is therefore taken off for the call and put back by the
        // guard, also after an exception.
        OnResize = nullptr;
        TFinally reattach([this] { OnResize = [this](QObject *Sender) { FrameResize(Sender); }; });
        // The outer border, each view with its paddings and border, and one separator between
        // neighbours. Two views with items 40 high, paddings of 5 and 5 and S(1) of 1 give 2 + 2 *
        // 52 + 1 = 107.
        const int h = 2 * S(1) +
                      N * (FCollectionItemHeight + FCollectionItemPadding.top() + FCollectionItemPadding.bottom() +
                           2 * S(1)) +
                      (N - 1) * S(1);
        OnCollectionFrameSizeChanged(this, h);
    }

    // The new views take the frame's size as it is now, also when the frame
    // is hidden and has not yet been told of that size.
    ChildrenPlacedForCurrentSize();
    // Lives outside the loop because the measured title width is carried from the first view to
    // the others.
    CollectionViewParts parts;
    parts.count = N;
    parts.border = b;
    parts.horizontal = FOrientation == cfHorizontal;
    parts.withActivation = OnActivateCollectionItem || OnUpdateCollectionItem || OnDeactivateCollectionItem;
    for (int i = 0; i < N; ++i) {
        parts.index = i;
        // The order of the steps is fixed: each one reads what the earlier ones left in parts, and
        // each list that gets one entry per view grows here, so that i is the index in all of
        // them.
        BuildCollectionView(parts);
        BuildCollectionTitle(parts);
        BuildCollectionRestrictor(parts);
        BuildCollectionScrollBox(parts);
        BuildScrollBoxDropTarget(parts);
        BuildCollectionScrollArrows(parts);
        BuildCollectionPlaceholder(parts);
        BuildCollectionActionButtons(parts);
        // No limit yet.
        FCollectionItemLimitList.append(-1);
        BuildCollectionSplitters(parts);
        BuildNoItemLabel(parts);
        // The items.
        FCollectionItems.append(QList<TZelmoraCollectionItem *>());
        // Both lists need their entry before the items are filled in, because the refresh below
        // accesses them by index.
        FActivatingCollectionItems.append(QList<TZelmoraCollectionItem *>());
        RefreshCollectionItemList(i, true);
    }
}

// Refills the views that exist. It does not ask for the number of collections again; a change of
// that needs RefreshCollectionFrame.
void TZelmoraCollectionFrame::RefreshCollectionItemLists(bool needRefocus)
{
    for (int i = 0; i < FScrollBoxList.size(); ++i)
        RefreshCollectionItemList(i, needRefocus);
}

// Gives the focus back to the first saved entry, if that entry belongs to this view. Otherwise
// focusItem is left as it was, which tells the caller that nothing was focused.
void TZelmoraCollectionFrame::RefocusStep(int index, TZelmoraCollectionItem *&focusItem)
{
    // The focus is restored only when exactly one item was focused last and there is a saved
    // selection.
    if (FLastFocusedViewIndexList.size() != 1 || FSelectedViewIndexListAfterRefresh.isEmpty())
        return;
    const STCollectionItemIndex entry = FSelectedViewIndexListAfterRefresh.first();
    // While the frame is being rebuilt, the lists reach only up to the current view. An entry for
    // a later view stops here and is handled when that view is filled.
    if (entry.ViewIndex < 0 || entry.ViewIndex >= FCollectionItems.size())
        return;
    const QList<TZelmoraCollectionItem *> &items = FCollectionItems[entry.ViewIndex];
    if (entry.ItemIndex >= items.size() || entry.ViewIndex != index)
        return;
    TZelmoraCollectionItem *item = nullptr;
    if (entry.ItemIndex >= 0)
        item = items[entry.ItemIndex];
    else if (entry.ItemIndex == -1 && !items.isEmpty())
        item = items.last();
    if (item) {
        SetFocusToCollectionItem(item);
        focusItem = item;
    }
}

// Marks the saved items of one view as selected and, if asked, moves the focus. It returns true
// only if a saved entry was applied, not when the fallback chose an item. The flag refocused can
// be set although no item was found, so callers test focusItem too. countVisibleOnly affects only
// the fallback.
bool TZelmoraCollectionFrame::RestoreSelection(int index, int n, bool needRefocus, bool countVisibleOnly,
                                               TZelmoraCollectionItem *&focusItem, bool &refocused)
{
    const QList<TZelmoraCollectionItem *> &items = FCollectionItems[index];
    bool selectedAny = false;
    for (const STCollectionItemIndex &entry : FSelectedViewIndexListAfterRefresh) {
        if (entry.ViewIndex != index)
            continue;
        TZelmoraCollectionItem *item = nullptr;
        // With five items, entry 2 selects item 2 and entry -1 selects item 4. Entry 7 no longer
        // exists and selects item 0 if there must be a selection, otherwise nothing.
        if (entry.ItemIndex >= 0 && entry.ItemIndex < n)
            item = items[entry.ItemIndex];
        else if (entry.ItemIndex == -1 && n > 0)
            item = items.last();
        else if (FAlwaysHaveSelection && n > 0)
            item = items.first();
        if (item) {
            item->FIsSelected = true;
            item->update();
            selectedAny = true;
        }
    }
    if (selectedAny && needRefocus) {
        RefocusStep(index, focusItem);
        refocused = true;
    }
    // The fallback works per view: a view without a saved entry gets its first item selected, or
    // the first shown one if only those count. isVisibleTo asks about the item within its parent,
    // so the answer also holds while the frame itself is hidden.
    if (!selectedAny && FAlwaysHaveSelection) {
        int first = -1;
        for (int j = 0; j < items.size(); ++j)
            if (!countVisibleOnly || items[j]->isVisibleTo(items[j]->parentWidget())) {
                first = j;
                break;
            }
        if (first >= 0) {
            // Recorded only when nothing is noted yet, so an entry from an earlier view or an
            // earlier focus is kept.
            if (FLastFocusedViewIndexList.isEmpty())
                FLastFocusedViewIndexList.append({index, first});
            items[first]->FIsSelected = true;
            items[first]->update();
            focusItem = items[first];
            // Without a refocus, focusItem is set but refocused stays false, and the caller does
            // not report a selection.
            if (needRefocus) {
                SetFocusToCollectionItem(items[first]);
                refocused = true;
            }
        }
    }
    return selectedAny;
}

// The message is shown only if the host asks for it and the view has no items. The other widgets
// of the view are then hidden; RefreshCollectionItemList shows the box, restrictor and separators
// again before it refills the view.
void TZelmoraCollectionFrame::UpdateNoItemMessage(int index)
{
    TLabel *label = FNoItemLabelList[index];
    TZelmoraCollectionView *view = FCollectionViewList[index];
    label->hide();
    bool shown = false;
    if (OnShowMsgIfNoItem && OnShowMsgIfNoItem(index)) {
        shown = true;
        if (OnObtainNoItemMsg)
            label->setText(OnObtainNoItemMsg(index));
        label->adjustSize();
    }
    if (shown && FCollectionItems[index].isEmpty()) {
        const QList<QWidget *> &splitters = FCollectionSplitterPanelList[index];
        for (QObject *object : view->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            if (!child || child == label)
                continue;
            // With two separators, the first is the line towards the next view, and it stays
            // because it belongs to the frame's layout rather than to the items.
            if (splitters.size() == 2 && child == splitters[0])
                continue;
            child->hide();
        }
        label->show();
    } else {
        label->hide();
    }
}

// Refills one view: the old items go to the reuse list, the host is asked for the new count, and
// each item is created, initialised and laid out before the selection is restored. What has to
// happen in any case stands in the closing step. A wrong index throws before anything is changed.
void TZelmoraCollectionFrame::RefreshCollectionItemList(int index, bool needRefocus)
{
    CheckIndex(index, FScrollBoxList.size());
    TZelmoraCollectionScrollBox *box = FScrollBoxList[index];
    box->show();
    // The restrictor list has either an entry for each view or none at all, so a missing entry
    // simply means that this layout has no restrictor.
    if (index < FScrollBoxRestrictorList.size())
        FScrollBoxRestrictorList[index]->show();
    const QList<QWidget *> &splitters = FCollectionSplitterPanelList[index];
    // Only the first separator depends on the view, as there is no neighbour after the last one.
    // The one before the arrows is shown in each view.
    for (int k = 0; k < splitters.size(); ++k)
        splitters[k]->setVisible(k != 0 || index != FCollectionSize - 1);

    const bool horizontal = FOrientation == cfHorizontal;
    // The position is kept while the items are rebuilt at scroll position 0, and it is set again
    // in the closing step.
    const int savedPosition = box->Position(horizontal);
    TZelmoraCollectionItem *focusItem = nullptr;
    bool refocused = false;
    // The old value is restored instead of false, so that the flag stays true when this runs
    // inside RefreshCollectionFrame.
    const bool savedReconstructing = FIsReconstructing;
    FIsReconstructing = true;
    // Taken before the items are detached. During a rebuild of the frame the list is new and
    // empty, so this is false and the items waiting for reuse are kept for the following views.
    const bool hadItems = !FCollectionItems[index].isEmpty();
    box->setUpdatesEnabled(false);

    // Runs after the items are positioned, or when an exception passes. The scroll position is
    // restored first, then the scroll handler is run by hand, because the new items are not in the
    // activating list yet. The host hears of the selection only after that.
    TFinally closing([&] {
        box->setUpdatesEnabled(true);
        box->viewport()->update();
        box->SetPosition(horizontal, savedPosition);
        if (box->FOnScroll)
            box->FOnScroll(box);
        if (refocused && focusItem)
            NotifySelectCollectionItem(focusItem);
        UpdateNoItemMessage(index);
        FIsReconstructing = savedReconstructing;
        if (hadItems)
            FreeItemsForReuse();
        LayoutCollectionItemList(index);
    });

    // The items detached here are the ones that CreateCollectionItem takes again in the loop
    // below.
    DetachViewItems(index);
    FCollectionPlaceholderList[index]->hide();
    box->SetPosition(horizontal, 0);

    const int n = OnObtainCollectionItemSize ? OnObtainCollectionItemSize(index) : 0;
    const QMargins &pad = FCollectionItemPadding;
    for (int j = 0; j < n; ++j) {
        TZelmoraCollectionItem *item = CreateCollectionItem(box->Client());
        item->SetColor(box->Color());
        item->FViewIndex = index;
        item->FItemIndex = j;
        // In the list before the host's handler runs, so the handler can already find the item
        // through the frame.
        FCollectionItems[index].append(item);
        if (OnInitCollectionItem)
            OnInitCollectionItem(item, index, j);
        if (item->FCustomDrawControl) {
            item->FCustomDrawControl->setParent(item);
            item->FCustomDrawControl->setAttribute(Qt::WA_TransparentForMouseEvents);
            item->FCustomDrawControl->show();
        }
        // Set again after the host's handler, which may have changed the size. Across, the host
        // decides the width and the height is fixed; down, it is the other way round.
        if (horizontal)
            item->setGeometry(item->x(), pad.top(), item->width(), FCollectionItemHeight);
        else
            item->setGeometry(pad.left(), item->y(), FCollectionItemWidth, item->height());
        TZelmoraCollectionItemLabel *label = item->FLabel;
        if (FFrameStyle == cfMetric || FFrameStyle == cfSort) {
            item->FLabelPosition = cpCenter;
            label->FAlignment = Qt::AlignLeft;
            label->FVerticalAlignment = taVerticalCenter;
            // The label gets the width the other parts leave. An item 120 wide with 40 taken gives
            // 80; one of 30 with 40 taken would be negative and is held at 0.
            label->setGeometry(label->x(), S(3), qMax(0, item->width() - item->ObtainWidthWithoutLabel()),
                               item->height() - 2 * S(3));
            label->FFontColor = item->FFontColor;
            label->FIsBold = FFrameStyle == cfMetric;
        } else if (FShowCollectionItemLabel) {
            label->FVerticalAlignment = taVerticalCenter;
            label->FFontColor = ControlFontColor(item->FOuterLabel);
            label->resize(label->width(), label->ObtainTextHeight());
            if (horizontal) {
                item->FLabelPosition = cpBottom;
                label->FAlignment = Qt::AlignHCenter;
                label->FEllipsisPosition = epEndEllipsis;
            } else {
                item->FLabelPosition = cpLeft;
                label->FAlignment = Qt::AlignLeft;
            }
        }
    }

    RestoreSelection(index, n, needRefocus, false, focusItem, refocused);

    FCollectionItemLimitList[index] = -1;
    // Asked before the placeholder is handled, because the host's decision about the placeholder
    // takes the limit as an argument. Without a handler it stays -1, no limit.
    if (OnObtainCollectionItemSizeLimit)
        FCollectionItemLimitList[index] = OnObtainCollectionItemSizeLimit(index);
    if (FUsePlaceholder)
        FCollectionPlaceholderList[index]->setVisible(
            OnShowCollectionPlaceholder ? OnShowCollectionPlaceholder(index, n, FCollectionItemLimitList[index])
                                        : true);

    PositionCollectionItemList(index);
}

void TZelmoraCollectionFrame::UpdateVisibleInCollectionItemLists(bool needRefocus)
{
    for (int i = 0; i < FScrollBoxList.size(); ++i)
        UpdateVisibleInCollectionItemList(i, needRefocus);
}

// Shows or hides the items that exist, without recreating them or calling the init handler. It
// does nothing unless the host has set the handler that decides.
void TZelmoraCollectionFrame::UpdateVisibleInCollectionItemList(int index, bool needRefocus)
{
    if (!OnSetCollectionItemVisible)
        return;
    CheckIndex(index, FScrollBoxList.size());
    TZelmoraCollectionScrollBox *box = FScrollBoxList[index];
    const bool horizontal = FOrientation == cfHorizontal;
    const int savedPosition = box->Position(horizontal);
    TZelmoraCollectionItem *focusItem = nullptr;
    bool refocused = false;
    box->setUpdatesEnabled(false);
    // The same closing order as in RefreshCollectionItemList: position, scroll handler, notice of
    // the selection and layout. No items are detached here, so there are none to free.
    TFinally closing([&] {
        box->setUpdatesEnabled(true);
        box->viewport()->update();
        box->SetPosition(horizontal, savedPosition);
        if (box->FOnScroll)
            box->FOnScroll(box);
        if (refocused && focusItem)
            NotifySelectCollectionItem(focusItem);
        LayoutCollectionItemList(index);
    });

    const QList<TZelmoraCollectionItem *> items = FCollectionItems[index];
    // Hover ends before anything moves, since an item under the mouse may be hidden or shifted
    // away.
    for (TZelmoraCollectionItem *item : items)
        if (item->FIsEntered)
            item->ItemMouseLeave();
    box->SetPosition(horizontal, 0);
    for (TZelmoraCollectionItem *item : items) {
        // The host gets the current state and may leave it alone, in which case the item stays as
        // it was.
        bool visible = item->isVisibleTo(box->Client());
        OnSetCollectionItemVisible(item, index, item->FItemIndex, visible);
        item->setVisible(visible);
    }
    // Here only shown items count for the fallback, so that it does not select an item the host
    // has just hidden.
    RestoreSelection(index, int(items.size()), needRefocus, true, focusItem, refocused);
    PositionCollectionItemList(index);
}

// Searches only the activating items and refreshes the first one that shows this object. An object
// that has no such item is passed over without notice.
void TZelmoraCollectionFrame::RefreshCollectionItem(void *cmObject)
{
    for (int v = 0; v < FActivatingCollectionItems.size(); ++v)
        for (TZelmoraCollectionItem *item : FActivatingCollectionItems[v])
            if (item->getCMObject() == cmObject) {
                int viewIndex = -1;
                int itemIndex = -1;
                // The position in the activating list is not the item's index in its view, so the
                // real indexes are looked up.
                ObtainCollectionItemIndex(item, viewIndex, itemIndex);
                RefreshCollectionItem(viewIndex, itemIndex);
                return;
            }
}

void TZelmoraCollectionFrame::RefreshCollectionItem(const QList<void *> &cmObjects)
{
    if (cmObjects.isEmpty())
        return;
    if (cmObjects.size() == 1) {
        RefreshCollectionItem(cmObjects.first());
        return;
    }
    // With several objects the items are walked once instead of once per object. The set also
    // drops duplicates from the list.
    QSet<void *> remaining(cmObjects.begin(), cmObjects.end());
    for (int v = 0; v < FActivatingCollectionItems.size() && !remaining.isEmpty(); ++v) {
        const QList<TZelmoraCollectionItem *> items = FActivatingCollectionItems[v];
        for (TZelmoraCollectionItem *item : items) {
            // remove() is true only the first time an object is met, so each object refreshes one
            // item, and the outer loop ends early once none remain.
            if (remaining.remove(item->getCMObject())) {
                int viewIndex = -1;
                int itemIndex = -1;
                ObtainCollectionItemIndex(item, viewIndex, itemIndex);
                RefreshCollectionItem(viewIndex, itemIndex);
            }
        }
    }
}

// Updates one item in place through the host. Only an item that exists, is activated and is in
// view is updated, and only in the default style; in other cases the call does nothing.
void TZelmoraCollectionFrame::RefreshCollectionItem(int viewIndex, int itemIndex)
{
    TZelmoraCollectionItem *item = ObtainCollectionItem(viewIndex, itemIndex);
    if (!item || !item->FIsCustomDrawControlActivated)
        return;
    // The host's answer becomes the new activation state. After false, further calls stop at the
    // test above until the item is activated again.
    if (IsCollectionItemInView(FScrollBoxList[viewIndex], item) && OnUpdateCollectionItem && FFrameStyle == cfDefault)
        item->FIsCustomDrawControlActivated = OnUpdateCollectionItem(item, viewIndex, itemIndex);
}
