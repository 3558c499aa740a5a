/*
 * Hides and shows the nodes of a tree by typed text, a toggle and callbacks of the host, and
 * manages the bar that holds the search box. Before the first filter takes hold, the expanded
 * nodes are noted; FilterNodes then hides what does not match, and ResetNodes brings the nodes
 * back with that expansion. FWalking marks changes made by a filter walk, so that the tree's
 * signals record only the user's own. The bar sits in the column with the tree or floats over it,
 * in which case the tree reserves space for it.
 */
#include "VTFilterFrame.h"
#include "FilterTyping.h"
#include "Localization.h"

#include "ImageLoadFunctions.h"
#include "ResourcePictures.h"
#include "SearchBoxImages.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>
#include <QHBoxLayout>

QString FilterTextUpper(const QString &AText)
{
    QString upper = AText;
    // Only a to z change, by 32 each: 'b' (98) becomes 'B' (66), while an accented letter stays as
    // it is.
    for (QChar &c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return upper;
}

namespace {

// The nodes of the tree in tree order, each before its children.
void allNodes(QTreeWidgetItem *parent, QList<QTreeWidgetItem *> &nodes)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        nodes.append(parent->child(i));
        allNodes(parent->child(i), nodes);
    }
}

// Reachable: the node and every ancestor visible, the ancestors expanded.
bool reachable(const QTreeWidgetItem *node)
{
    if (node->isHidden())
        return false;
    for (const QTreeWidgetItem *up = node->parent(); up; up = up->parent())
        if (up->isHidden() || !up->isExpanded())
            return false;
    return true;
}

// The node shown after Target's subtree: the next visible sibling of Target
// or of its nearest ancestor that has one.
QTreeWidgetItem *followingVisibleNode(QTreeWidgetItem *Target)
{
    for (QTreeWidgetItem *node = Target; node; node = node->parent()) {
        // A top-level item has no parent() in Qt, so its siblings are reached through the
        // invisible root.
        QTreeWidgetItem *parent = node->parent() ? node->parent() : node->treeWidget()->invisibleRootItem();
        for (int i = parent->indexOfChild(node) + 1; i < parent->childCount(); ++i)
            if (!parent->child(i)->isHidden())
                return parent->child(i);
    }
    return nullptr;
}

// A custom button of the bar: a picture that hands its mouse to the host.
class TFilterCustomButton : public QLabel
{
public:
    TFilterCustomButton(QWidget *AParent, TVTFilterFrame::TCustomButtonEvents AEvents)
        : QLabel(AParent), FEvents(std::move(AEvents))
    {
    }

protected:
    void mousePressEvent(QMouseEvent *AEvent) override
    {
        if (FEvents.OnMouseDown)
            FEvents.OnMouseDown(AEvent);
    }
    void mouseReleaseEvent(QMouseEvent *AEvent) override
    {
        if (FEvents.OnMouseUp)
            FEvents.OnMouseUp(AEvent);
        // The release that ends a double click was counted by it.
        const bool counted = std::exchange(FDoubleClicked, false);
        // A double click arrives as press, release, double click, release and counts as two
        // clicks: one at the first release, one from the double-click handler. A left button let
        // go outside the picture does not count.
        if (!counted && AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()) &&
            FEvents.OnClick)
            FEvents.OnClick();
    }
    void mouseDoubleClickEvent(QMouseEvent *) override
    {
        FDoubleClicked = true;
        if (FEvents.OnClick)
            FEvents.OnClick();
    }
    void enterEvent(QEnterEvent *) override
    {
        if (FEvents.OnEnter)
            FEvents.OnEnter();
    }
    void leaveEvent(QEvent *) override
    {
        if (FEvents.OnLeave)
            FEvents.OnLeave();
    }

private:
    TVTFilterFrame::TCustomButtonEvents FEvents;
    bool FDoubleClicked = false;
};

} // namespace

TVTFilterFrame::TVTFilterFrame(QWidget *AOwner) : QFrame(AOwner)
{
    VTree = new TVirtualStringTree(this);
    VTree->setObjectName(QStringLiteral("VTree"));
    VTree->setHeaderHidden(true);
    plFilterControl = new QFrame(this);
    plFilterControl->setObjectName(QStringLiteral("plFilterControl"));
    plLeft = new QWidget(plFilterControl);
    ImToggleFilter = new QLabel(plLeft);
    ImToggleFilter->setObjectName(QStringLiteral("ImToggleFilter"));
    ImToggleFilter->setText(QStringLiteral("\u25C9"));
    ImToggleFilter->installEventFilter(this);
    beTextFilter = new QLineEdit(plFilterControl);
    beTextFilter->setObjectName(QStringLiteral("beTextFilter"));
    beTextFilter->setPlaceholderText(Localization::rsStartSearch);
    AddSearchBoxImage(beTextFilter);
    FClearAction = beTextFilter->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton),
                                           QLineEdit::TrailingPosition);
    // Has to follow addAction, because the pictures are attached to the tool button that the line
    // edit made for the action.
    SetSearchBoxClearPictures(FClearAction);
    connect(FClearAction, &QAction::triggered, this, [this] { beTextFilterRightButtonClick(); });
    auto *bar = new QHBoxLayout(plFilterControl);
    bar->setContentsMargins(6, 3, 6, 3);
    auto *left = new QHBoxLayout(plLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(ImToggleFilter);
    bar->addWidget(plLeft);
    bar->addWidget(beTextFilter);
    // The custom buttons and, while the bar floats over a tree without a
    // vertical scroll bar, the room that keeps them where they were.
    FRightCustomPanel = new QWidget(plFilterControl);
    FRightCustomPanel->setObjectName(QStringLiteral("FRightCustomPanel"));
    auto *right = new QHBoxLayout(FRightCustomPanel);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    FCustomButtonPanel = new QWidget(FRightCustomPanel);
    FScrollBarPaddingPanel = new QWidget(FRightCustomPanel);
    right->addWidget(FCustomButtonPanel, 1);
    right->addWidget(FScrollBarPaddingPanel);
    FScrollBarPaddingPanel->hide();
    FRightCustomPanel->setFixedWidth(0);
    bar->addWidget(FRightCustomPanel);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(VTree);
    column->addWidget(plFilterControl);
    plLeft->hide();
    ImToggleFilter->setEnabled(false);
    plFilterControl->hide();
    VTree->OnShowScrollbar = [this](TVirtualStringTree *, int bar, bool show) { TreeShowScrollbar(bar, show); };

    connect(beTextFilter, &QLineEdit::textChanged, this, [this] { beTextFilterChange(); });
    beTextFilter->installEventFilter(this);
    VTree->installEventFilter(this);
    // The user's own expanding while only the toggle or custom filter is in
    // force is what comes back when the filter goes.
    connect(VTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) {
        // Expansions made by a filter walk are not the user's, and while text filters, the tree's
        // expansion is not recorded at all.
        if (!FWalking && (FToggleFilterActive || UseCustomFilter) && !FTextFilterActive)
            FFilterTreeExpandedNodes.insert(node);
    });
    connect(VTree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *node) {
        if (!FWalking && (FToggleFilterActive || UseCustomFilter) && !FTextFilterActive)
            FFilterTreeExpandedNodes.remove(node);
    });
    UpdateClearButton();
}

void TVTFilterFrame::SetUseTextFilter(bool AValue)
{
    FUseTextFilter = AValue;
    beTextFilter->setEnabled(AValue);
}

void TVTFilterFrame::SetUseToggleFilter(bool AValue)
{
    FUseToggleFilter = AValue;
    plLeft->setVisible(AValue);
    ImToggleFilter->setEnabled(AValue);
}

void TVTFilterFrame::SetAlwaysShowTextFilter(bool AValue)
{
    FAlwaysShowTextFilter = AValue;
    if (AValue && !FilterBarShown())
        SetBarShown(true);
    UpdateClearButton();
}

void TVTFilterFrame::SetAlwaysShowClearButton(bool AValue)
{
    FAlwaysShowClearButton = AValue;
    UpdateClearButton();
}

void TVTFilterFrame::SetShowTextFilterOnTop(bool AValue)
{
    FShowTextFilterOnTop = AValue;
    UpdateFilterBarLayout();
}

void TVTFilterFrame::SetOnShowScrollbar(std::function<void(TVTFilterFrame *Sender, int Bar, bool Show)> AEvent)
{
    FOnShowScrollbar = std::move(AEvent);
}

void TVTFilterFrame::SetShowTextFilterOnTree(bool AValue)
{
    FShowTextFilterOnTree = AValue;
    UpdateFilterBarLayout();
}

void TVTFilterFrame::TreeShowScrollbar(int Bar, bool Show)
{
    if (FShowTextFilterOnTree && FilterBarShown()) {
        // Bar 0 is the horizontal scroll bar and moves only a filter bar at the bottom; bar 1 is
        // the vertical one, whose room the padding takes while it is hidden.
        if (Bar == 0 && !FShowTextFilterOnTop)
            PlaceFloatingBar();
        if (Bar == 1) {
            SetRightCustomPanelWidth(!Show);
            PlaceFloatingBar();
        }
    }
    if (FOnShowScrollbar)
        FOnShowScrollbar(this, Bar, Show);
}

void TVTFilterFrame::SetRightCustomPanelWidth(bool APaddingShown)
{
    FScrollBarPaddingPanel->setFixedWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, VTree));
    FScrollBarPaddingPanel->setVisible(APaddingShown);
    // With buttons 46 wide and a scroll bar of 17 the panel is 63 plus CustomButtonPanelPadding
    // while the padding shows, and 46 plus it otherwise. Without buttons there is nothing to hold
    // in place, so the panel keeps just CustomButtonPanelPadding.
    int width = FCustomButtonPanelWidth + CustomButtonPanelPadding;
    if (APaddingShown)
        width = FCustomButtonPanelWidth > 0 ? width + FScrollBarPaddingPanel->width() : CustomButtonPanelPadding;
    FRightCustomPanel->setFixedWidth(width);
}

void TVTFilterFrame::PlaceFloatingBar()
{
    const QRect tree = VTree->geometry();
    const int height = plFilterControl->sizeHint().height();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, VTree);
    // Beside a shown vertical scroll bar the bar stops at it; without one
    // it spans the tree and the padding takes the scroll bar's place.
    const int width = FScrollBarPaddingPanel->isHidden() && VTree->verticalScrollBar()->isVisible()
                          ? tree.width() - scrollBar
                          : tree.width();
    int top = tree.top();
    if (!FShowTextFilterOnTop) {
        // QRect::bottom is one less than top plus height: a tree from 0 with height 300 and a bar
        // of 28 give 299 + 1 - 28 = 272, or 255 above a scroll bar of 17.
        top = tree.bottom() + 1 - height;
        if (VTree->horizontalScrollBar()->isVisible())
            top -= scrollBar;
    }
    plFilterControl->setGeometry(tree.left(), top, std::max(0, width), height);
    plFilterControl->raise();
}

// Space is added to what the tree already has, and FUsedSpace keeps the amount, so the same amount
// is taken back even when the bar's height has changed since. Moving from top to bottom with 28 in
// use takes 28 from the top and gives the current height to the bottom; a side whose state does
// not change is left alone.
void TVTFilterFrame::ReserveTreeSpace(bool ATop, bool ABottom)
{
    // What was given is taken back first, then the bar's height given anew.
    if (FUsedTopSpace && !ATop)
        VTree->SetTopSpace(VTree->TopSpace() - FUsedSpace);
    if (FUsedBottomSpace && !ABottom)
        VTree->SetBottomSpace(VTree->BottomSpace() - FUsedSpace);
    const int height = plFilterControl->sizeHint().height();
    if (ATop && !FUsedTopSpace)
        VTree->SetTopSpace(VTree->TopSpace() + height);
    if (ABottom && !FUsedBottomSpace)
        VTree->SetBottomSpace(VTree->BottomSpace() + height);
    if ((ATop && !FUsedTopSpace) || (ABottom && !FUsedBottomSpace))
        FUsedSpace = height;
    FUsedTopSpace = ATop;
    FUsedBottomSpace = ABottom;
}

void TVTFilterFrame::AddCustomButton(const QString &Id, const QString &ResName, const QString &Hint,
                                     TCustomButtonEvents Events)
{
    if (FCustomButtonDictionary.contains(Id))
        return;
    auto *button = new TFilterCustomButton(FCustomButtonPanel, std::move(Events));
    button->setObjectName(Id);
    const int size = VTree->ScaleValue(17);
    button->setFixedSize(size, size);
    button->setAlignment(Qt::AlignCenter);
    button->setPixmap(LoadScaledResourcePixmap(ResName, ControlScaleFactor(this)));
    button->setToolTip(Hint);
    // The panel has no layout, so buttons are placed by hand. Unscaled, each takes 17 plus a gap
    // of 6, which puts them at 0, 23 and 46; FCustomButtonPanelWidth is the place of the next one.
    button->move(FCustomButtonPanelWidth, 0);
    button->show();
    FCustomButtonDictionary.insert(Id, button);
    FCustomButtonPanelWidth += size + VTree->ScaleValue(6);
    FCustomButtonPanel->setMinimumHeight(size);
    SetRightCustomPanelWidth(!FScrollBarPaddingPanel->isHidden());
}

void TVTFilterFrame::ModifyCustomButton(const QString &Id, const QString &ResName, const QString &Hint)
{
    QLabel *button = FCustomButtonDictionary.value(Id);
    if (!button)
        return;
    button->setPixmap(LoadScaledResourcePixmap(ResName, ControlScaleFactor(this)));
    button->setToolTip(Hint);
}

QRect TVTFilterFrame::ObtainCustomButtonRect(const QString &Id) const
{
    const QLabel *button = FCustomButtonDictionary.value(Id);
    return button ? QRect(button->mapToGlobal(QPoint(0, 0)), button->size()) : QRect();
}

void TVTFilterFrame::SetToggleFilterHint(const QString &Hint) { ImToggleFilter->setToolTip(Hint); }

void TVTFilterFrame::UpdateFilterBarLayout()
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    // Taking the bar out of the column leaves it a child of the frame, free to be placed by hand
    // over the tree.
    column->removeWidget(plFilterControl);
    if (FShowTextFilterOnTree && FilterBarShown()) {
        ReserveTreeSpace(FShowTextFilterOnTop, !FShowTextFilterOnTop);
        // Must run before PlaceFloatingBar, which reads from the padding panel how wide the bar
        // may be.
        SetRightCustomPanelWidth(!VTree->verticalScrollBar()->isVisible());
        PlaceFloatingBar();
        return;
    }
    ReserveTreeSpace(false, false);
    SetRightCustomPanelWidth(false);
    if (!FShowTextFilterOnTree)
        column->insertWidget(FShowTextFilterOnTop ? 0 : 1, plFilterControl);
}

void TVTFilterFrame::SetBarShown(bool AShown)
{
    plFilterControl->setVisible(AShown);
    UpdateFilterBarLayout();
}

void TVTFilterFrame::UpdateClearButton()
{
    // On an empty box the button can close the bar, so it also shows there, unless the bar is
    // always on or a custom filter is used; FAlwaysShowClearButton overrides both.
    FClearAction->setVisible(FAlwaysShowClearButton || !beTextFilter->text().isEmpty() ||
                             !(FAlwaysShowTextFilter || UseCustomFilter));
}

void TVTFilterFrame::Filtering(const std::function<void()> &work)
{
    // The destructor ends the filtering state even if the work throws. It sets the flags to false
    // and not to their former values, so calls must not be nested.
    struct Bracket {
        TVTFilterFrame *frame;
        Bracket(TVTFilterFrame *f) : frame(f)
        {
            frame->VTree->setUpdatesEnabled(false);
            frame->FIsFiltering = true;
            frame->FWalking = true;
        }
        ~Bracket()
        {
            frame->FWalking = false;
            frame->FIsFiltering = false;
            frame->VTree->setUpdatesEnabled(true);
        }
    } bracket(this);
    work();
}

void TVTFilterFrame::SaveExpandedNodes()
{
    FFilterTreeExpandedNodes.clear();
    QList<QTreeWidgetItem *> nodes;
    allNodes(VTree->invisibleRootItem(), nodes);
    // A node expanded inside a collapsed parent is left out, so it is not noted as open.
    for (QTreeWidgetItem *node : std::as_const(nodes))
        if (node->isExpanded() && reachable(node))
            FFilterTreeExpandedNodes.insert(node);
}

// Children are judged before their node, because a match below can keep the node visible. The
// result tells whether a node at this level counts as visible; a state that is neither tvfVisible
// nor tvfNotVisible leaves the node shown but does not count.
bool TVTFilterFrame::FilterNodes(QTreeWidgetItem *Parent, const QString &FilterTextUpperText, bool Narrowing)
{
    bool anyVisible = false;
    for (int i = 0; i < Parent->childCount(); ++i) {
        QTreeWidgetItem *node = Parent->child(i);
        // Narrowing walks only what the previous text left visible.
        if (Narrowing && node->isHidden())
            continue;
        const bool childResult = node->childCount() > 0 && FilterNodes(node, FilterTextUpperText, Narrowing);
        TVTFilterVisibleState state = tvfVisible;
        bool expanded = false;
        // The custom callback is asked first. Its tvfNotVisible hides the node even with matches
        // below, and the text and toggle callbacks are then skipped.
        if ((UseDefaultFilter || UseCustomFilter) && OnCustomFilterQueryVisible)
            state = OnCustomFilterQueryVisible(this, node, childResult, expanded);
        if (childResult && state == tvfVisible) {
            node->setHidden(false);
            anyVisible = true;
            // While text filters, the path to a match is opened; otherwise a node opens only if
            // expanded was set or it is among the noted ones.
            if (AutoExpandForFilter)
                node->setExpanded(expanded || FTextFilterActive || FFilterTreeExpandedNodes.contains(node));
            continue;
        }
        if (state != tvfNotVisible && FUseTextFilter && FTextFilterActive) {
            QString text = FilterTextUpperText;
            // Called without a test: FTextFilterActive is set in beTextFilterChange, which returns
            // early when there is no callback. The host must keep the callback in place while text
            // filters.
            state = OnTextFilterQueryVisible(this, node, text);
        }
        if (state != tvfNotVisible && FUseToggleFilter && FToggleFilterActive && OnToggleFilterQueryVisible)
            state = OnToggleFilterQueryVisible(this, node);
        node->setHidden(state == tvfNotVisible);
        if (state == tvfNotVisible && Parent != VTree->invisibleRootItem())
            TVirtualStringTree::SetHasInvisibleChildren(Parent, true);
        anyVisible = anyVisible || state == tvfVisible;
    }
    return anyVisible;
}

void TVTFilterFrame::ResetNodes()
{
    QList<QTreeWidgetItem *> nodes;
    allNodes(VTree->invisibleRootItem(), nodes);
    // Tree order matters here. Parents first get their noted expansion, and a selected or fully
    // visible node further down then opens its ancestors again, so that it stays in reach.
    for (QTreeWidgetItem *node : std::as_const(nodes)) {
        const TVTFilterVisibleForResetNodeState state = OnResetNodeVisible ? OnResetNodeVisible(this, node) : tvfrVisible;
        node->setHidden(state == tvfrNotVisible);
        TVirtualStringTree::SetHasInvisibleChildren(node, false);
        const auto expandAncestors = [node] {
            for (QTreeWidgetItem *up = node->parent(); up; up = up->parent())
                up->setExpanded(true);
        };
        if (!node->isSelected()) {
            if (state == tvfrFullyVisible)
                expandAncestors();
            node->setExpanded(state != tvfrNotVisible && FFilterTreeExpandedNodes.contains(node));
        } else if (!node->isHidden()) {
            expandAncestors();
        }
    }
    // The notes are kept while a filter is still on, since they are needed when it ends. Code that
    // ends a filter must clear its flag before calling this method.
    if (!FToggleFilterActive && !FTextFilterActive)
        FFilterTreeExpandedNodes.clear();
}

void TVTFilterFrame::beTextFilterChange()
{
    if (!FUseTextFilter || !OnTextFilterQueryVisible)
        return;
    const QString text = beTextFilter->text();
    // Noted on the step from no filter to a filter: typing a into an empty box does it, going on
    // to ab does not, as the walk may have changed the expansion by then.
    if (!FToggleFilterActive && !FOldUseCustomFilter && FOldFilterText.isEmpty())
        SaveExpandedNodes();
    FTextFilterActive = !text.isEmpty();
    bool reset = false;
    Filtering([&] {
        if (FTextFilterActive || UseCustomFilter || UseDefaultFilter || FToggleFilterActive) {
            // Going from ab to abc can only lose matches of a substring search, so hidden nodes
            // are skipped. Going back to a, or from ab to AB, walks the whole tree, as contains
            // compares case. AlwaysFilterAllNodes is needed if the callback can match more nodes
            // with longer text.
            const bool narrowing = !AlwaysFilterAllNodes && !FOldFilterText.isEmpty() && text.contains(FOldFilterText);
            FilterNodes(VTree->invisibleRootItem(), FilterTextUpper(text), narrowing);
        } else {
            ResetNodes();
            reset = true;
        }
        UpdateClearButton();
        if (ScrollToSelectedNodeAfterFilter)
            ScrollToSelectedNode();
        ApplyHighlightedText(reset ? QString() : text);
    });
    FOldFilterText = text;
    FOldUseCustomFilter = UseCustomFilter;
    if (OnFilterCompleted)
        OnFilterCompleted(this);
}

void TVTFilterFrame::SetToggleFilterActive(bool Activate, bool HideToggleFilterIfOff)
{
    if (!FUseToggleFilter || !OnToggleFilterQueryVisible)
        return;
    if (!FToggleFilterActive && !FTextFilterActive)
        SaveExpandedNodes();
    FToggleFilterActive = Activate;
    if (Activate && !FilterBarShown())
        SetBarShown(true);
    else if (!Activate && HideToggleFilterIfOff && FilterBarShown() && beTextFilter->text().isEmpty() &&
             !FAlwaysShowTextFilter)
        SetBarShown(false);
    const QString text = beTextFilter->text();
    // The toggle walk leaves IsFiltering alone; only the snapshot is kept
    // from seeing its expansions.
    VTree->setUpdatesEnabled(false);
    FWalking = true;
    // Switching the toggle on can only hide more, so nodes already hidden are skipped. Switching
    // it off while text filters needs the full walk to bring back nodes that only the toggle had
    // hidden.
    if (FTextFilterActive || FToggleFilterActive)
        FilterNodes(VTree->invisibleRootItem(), FilterTextUpper(text), FToggleFilterActive);
    else
        ResetNodes();
    FWalking = false;
    VTree->setUpdatesEnabled(true);
    UpdateClearButton();
    if (ScrollToSelectedNodeAfterFilter)
        ScrollToSelectedNode();
    ApplyHighlightedText(text);
}

void TVTFilterFrame::ImToggleFilterClick()
{
    if (!OnToggleFilterChange)
        return;
    // The host hears of the new state before the nodes are filtered. The flag is read again after
    // the call, so the callback must not switch the toggle itself, or the click would undo it.
    OnToggleFilterChange(!FToggleFilterActive);
    SetToggleFilterActive(!FToggleFilterActive, false);
}

void TVTFilterFrame::ShowTextFilter()
{
    if (!FUseTextFilter)
        return;
    if (!FilterBarShown()) {
        VTree->Filtering = true;
        SetBarShown(true);
    }
    UpdateClearButton();
    beTextFilter->setFocus();
}

void TVTFilterFrame::ScrollToSelectedNode()
{
    QTreeWidgetItem *target = VTree->currentItem();
    // A current node that is hidden or inside a collapsed one gives way to its nearest reachable
    // ancestor.
    while (target && !reachable(target))
        target = target->parent();
    VTree->scrollToTop();
    if (!target)
        return;
    // Bring the end of the target's subtree into view first, so that as much
    // of it as fits shows below the target.
    if (QTreeWidgetItem *following = followingVisibleNode(target))
        VTree->scrollToItem(following, QAbstractItemView::EnsureVisible);
    else
        VTree->scrollToItem(target, QAbstractItemView::PositionAtTop);
    VTree->scrollToItem(target, QAbstractItemView::EnsureVisible);

    // Keep the target near the top, where the eye looks after filtering.
    const int gap = qMin(VTree->height() / 5, VTree->ScaleValue(100));
    QScrollBar *bar = VTree->verticalScrollBar();
    const bool perPixel = VTree->verticalScrollMode() == QAbstractItemView::ScrollPerPixel;
    // Per pixel, a target at 230 with a gap of 80 moves by 150 at once; per item the bar goes one
    // step and the position is measured again. The bar's maximum ends the loop when the tree can
    // scroll no further.
    for (int top = VTree->visualItemRect(target).top(); top > gap && bar->value() < bar->maximum();
         top = VTree->visualItemRect(target).top())
        bar->setValue(bar->value() + (perPixel ? top - gap : 1));
}

void TVTFilterFrame::ApplyHighlightedText(const QString &HighlightedText) { VTree->SetHighlightedText(HighlightedText); }

void TVTFilterFrame::ApplyDefaultFilter()
{
    Filtering([this] { ResetNodes(); });
}

void TVTFilterFrame::ApplyCustomFilter()
{
    Filtering([this] { FilterNodes(VTree->invisibleRootItem(), QString(), false); });
}

void TVTFilterFrame::beTextFilterRightButtonClick()
{
    // Clearing takes two steps, by button or Escape: with text in the box only the text goes and
    // the bar stays; on an empty box the bar closes and the toggle filter ends, unless the bar is
    // always shown.
    if (beTextFilter->text().isEmpty() && !FAlwaysShowTextFilter) {
        SetBarShown(false);
        if (FUseToggleFilter && FToggleFilterActive) {
            FToggleFilterActive = false;
            if (OnToggleFilterChange)
                OnToggleFilterChange(false);
            // The box is already empty, so clear() below sends no textChanged and the nodes have
            // to be reset here.
            Filtering([this] { ResetNodes(); });
        }
        VTree->setFocus();
    }
    beTextFilter->clear();
    VTree->Filtering = false;
    UpdateClearButton();
    if (ScrollToSelectedNodeAfterFilter)
        ScrollToSelectedNode();
    ApplyHighlightedText(QString());
}

bool TVTFilterFrame::eventFilter(QObject *watched, QEvent *event)
{
    // A floating bar is in no layout, so it has to follow the tree's size by hand.
    if (watched == VTree && event->type() == QEvent::Resize && FShowTextFilterOnTree && FilterBarShown())
        PlaceFloatingBar();
    if (watched == ImToggleFilter && event->type() == QEvent::MouseButtonRelease) {
        ImToggleFilterClick();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == beTextFilter) {
        switch (key->key()) {
        case Qt::Key_Escape: beTextFilterRightButtonClick(); return true;
        // Enter is swallowed, so it cannot set off the default button of a dialog around the
        // frame.
        case Qt::Key_Return:
        case Qt::Key_Enter: return true;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            QTreeWidgetItem *current = VTree->currentItem();
            // With no visible current node the key first goes to the tree, which can then pick
            // one; otherwise only the focus moves.
            if (!current || current->isHidden())
                QApplication::sendEvent(VTree, key);
            if (VTree->CanFocus())
                VTree->setFocus();
            return true;
        }
        default: break;
        }
    }
    if (watched == VTree && FUseTextFilter) {
        // The tree's own expand and collapse keys do not open the bar.
        if (IsFilterCharacterKey(key) && !FilterBarShown()) {
            VTree->Filtering = true;
            SetBarShown(true);
        }
        if (TypeIntoFilter(beTextFilter, key))
            return true;
    }
    return QFrame::eventFilter(watched, event);
}
