/*
 * Shows a tree of data nodes as a scrolling list, with widgets only for the lines in or near the
 * view. Each line is a row info that holds its position and selection; a row panel is bound to an
 * info while it is displayed and then returns to a cache. In a rebuild, BeginRebuild() empties
 * FRowInfos, the lines are listed again, and EndRebuild() numbers and stacks them and restores the
 * selection. UpdateDisplayRows() then binds panels, and scrolling needs only that last step. Nodes
 * own their children, while the list owns the root, the infos and the cached panels.
 */
#include "VirtualNestedList.h"

#include "ThemeColors.h"
#include "ZelmoraOptions.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

// ---- Data node ---------------------------------------------------------------

TVirtualNestedListDataNode::~TVirtualNestedListDataNode() { ClearChildNodes(); }

void TVirtualNestedListDataNode::ClearChildNodes()
{
    // The member list is emptied before the nodes are deleted, so it never holds a pointer to a
    // node that is already gone. Each child's destructor does the same, which frees the whole
    // subtree.
    const auto children = FChildNodes;
    FChildNodes.clear();
    qDeleteAll(children);
}

TVirtualNestedListDataNode *TVirtualNestedListDataNode::GetChildNodeAtIndex(int index) const
{
    return index >= 0 && index < FChildNodes.size() ? FChildNodes[index] : nullptr;
}

TVirtualNestedListDataNode *TVirtualNestedListDataNode::PreviousSiblingNode() const
{
    // A node without a parent, or with an index outside the parent's list, has no siblings.
    if (!FParentNode || FNodeIndex < 0 || FNodeIndex >= FParentNode->ChildNodesCount())
        return nullptr;
    return FNodeIndex > 0 ? FParentNode->GetChildNodeAtIndex(FNodeIndex - 1) : nullptr;
}

TVirtualNestedListDataNode *TVirtualNestedListDataNode::NextSiblingNode() const
{
    if (!FParentNode || FNodeIndex < 0 || FNodeIndex >= FParentNode->ChildNodesCount())
        return nullptr;
    return FNodeIndex < FParentNode->ChildNodesCount() - 1 ? FParentNode->GetChildNodeAtIndex(FNodeIndex + 1) : nullptr;
}

void TVirtualNestedListDataNode::AddChildNode(TVirtualNestedListDataNode *child)
{
    child->FParentNode = this;
    // FNodeIndex has to equal the position in the parent's list, because the sibling lookups rely
    // on it. The size before the append is that position.
    child->FNodeIndex = FChildNodes.size();
    FChildNodes.append(child);
}

void TVirtualNestedListDataNode::InsertChildNodeAtIndex(TVirtualNestedListDataNode *child, int index)
{
    child->FParentNode = this;
    // An index out of range is moved to the nearest end: -1 inserts first, 9 in a list of three
    // appends. All nodes from the new one on are then renumbered. The child must not be in another
    // parent's list, since that list is not updated here.
    index = std::clamp(index, 0, int(FChildNodes.size()));
    FChildNodes.insert(index, child);
    for (int i = index; i < FChildNodes.size(); ++i)
        FChildNodes[i]->FNodeIndex = i;
}

void TVirtualNestedListDataNode::RemoveChildNode(TVirtualNestedListDataNode *child)
{
    // Removing also deletes the child and its subtree, so the caller's pointer is dead afterwards.
    // A node that is not a child of this one is left alone.
    const int index = FChildNodes.indexOf(child);
    if (index < 0)
        return;
    FChildNodes.removeAt(index);
    for (int i = index; i < FChildNodes.size(); ++i)
        FChildNodes[i]->FNodeIndex = i;
    delete child;
}

void TVirtualNestedListDataNode::ObtainAllChildNodes(QList<TVirtualNestedListDataNode *> &nodes) const
{
    // Depth first, each node before its own children; the starting node itself is not added.
    for (auto *child : FChildNodes) {
        nodes.append(child);
        child->ObtainAllChildNodes(nodes);
    }
}

TVirtualNestedListDataNode *TVirtualNestedListDataNode::ObtainParentNodeUnderRoot()
{
    if (!FParentNode)
        return nullptr;
    // Climbs until the parent is the root. With root > A > B > C, both C and A give A; the root
    // itself gives null above.
    TVirtualNestedListDataNode *node = this;
    while (node->FParentNode && node->FParentNode->FParentNode)
        node = node->FParentNode;
    return node;
}

bool TVirtualNestedListDataNode::IsUnderNode(const TVirtualNestedListDataNode *node) const
{
    // The search starts at the parent, so a node is not under itself.
    for (auto *p = FParentNode; p; p = p->FParentNode)
        if (p == node)
            return true;
    return false;
}

// ---- Row panel -----------------------------------------------------------------

TVirtualNestedListRow::TVirtualNestedListRow(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

void TVirtualNestedListRow::RowMousePress(QMouseEvent *event)
{
    // A double-click is passed on with its flag so that the list can tell it from a single press.
    if (NestedList && RowInfo)
        NestedList->RowMouseDown(RowInfo, event->button(), event->modifiers(),
                                 event->type() == QEvent::MouseButtonDblClick);
}

void TVirtualNestedListRow::mousePressEvent(QMouseEvent *event) { RowMousePress(event); }

void TVirtualNestedListRow::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!RowInfo || !RowInfo->Selected)
        return;
    // A widget is painted before its children, so this fill lies under the labels and buttons of
    // the row.
    QPainter painter(this);
    const bool active = NestedList && NestedList->Active();
    QColor fill;
    if (!NestedList || NestedList->DarkTheme())
        fill = ColorToQColor(active ? 0x523B17 : 0x444444);
    else
        fill = palette().color(active ? QPalette::Active : QPalette::Inactive, QPalette::Highlight).lighter(170);
    painter.fillRect(rect(), fill);
}

// ---- List ------------------------------------------------------------------------

TVirtualNestedList::TVirtualNestedList(QWidget *parent)
    : QAbstractScrollArea(parent), FBackgroundColor(clWindow), FFontColor(clWindowText)
{
    setFrameShape(QFrame::NoFrame);
    // The bars are either always off or always on, never "as needed": UpdateContentSize() switches
    // them, and other methods read the policy as the sign that the content overflows.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    // The list's own colour is the one its ground is painted in (a scroll
    // area's viewport would otherwise paint the palette's base colour).
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    SetControlColor(viewport(), FBackgroundColor);
}

TVirtualNestedList::~TVirtualNestedList()
{
    // The order matters. ClearRowInfos() first takes the panels off their infos and puts them in
    // the cache, then frees the infos, which point to nodes; only then may the nodes go. All
    // panels are in the cache by now, so deleting it frees every one.
    ClearRowInfos();
    delete FRootNode;
    FRootNode = nullptr;
    qDeleteAll(FCachedRows);
    FCachedRows.clear();
}

// Works in whole percent and cuts off the fraction: at 120 dpi the factor is 125, so Scale(30) is
// 3750 / 100 = 37.
int TVirtualNestedList::Scale(int value) const { return value * int(std::lround(logicalDpiY() * 100.0 / 96)) / 100; }

int TVirtualNestedList::ScrollPosition() const
{
    // isVisible() is false for a bar while the list itself is hidden, so the policy is asked as
    // well. A bar that is off counts as position 0.
    return verticalScrollBar()->isVisible() || verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn
               ? verticalScrollBar()->value()
               : 0;
}

void TVirtualNestedList::ReloadRows()
{
    RebuildRowInfos();
    UpdateDisplayRows();
}

void TVirtualNestedList::ApplyTheme()
{
    // Only the dark theme changes anything here; otherwise the window colours set in the
    // constructor stay.
    if (ZelmoraOptions.ZelmoraTheme != themeDark)
        return;
    FDarkTheme = true;
    FBackgroundColor = 0x282828;
    FFontColor = 0xF0F0F0;
    SetControlColor(viewport(), FBackgroundColor);
}

void TVirtualNestedList::FocusNestedList()
{
    if (!hasFocus() && isEnabled() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::OtherFocusReason);
}

// ---- Layout -------------------------------------------------------------------

void TVirtualNestedList::CalculateAllRowInfos()
{
    // Lines are stacked without gaps below the top margin. CalculateDisplayRect() runs before
    // Height() is read, so a height it changes is the one that gets stacked.
    int y = Scale(ContentMargin);
    for (auto *info : FRowInfos) {
        info->CalculateDisplayRect();
        info->SetTopAndHeight(y, info->Height());
        y = info->Bottom();
    }
    UpdateContentSize();
}

void TVirtualNestedList::UpdateRowInfoPositions(TVirtualNestedListRowInfo *rowInfo)
{
    if (!rowInfo || rowInfo->RowIndex < 0 || rowInfo->RowIndex >= FRowInfos.size())
        return;
    // The changed line keeps its top and is the only one measured again; the lines below keep
    // their height and shift. If it grows from 20 to 50, they all move down by 30.
    int y = rowInfo->Top();
    for (int i = rowInfo->RowIndex; i < FRowInfos.size(); ++i) {
        auto *info = FRowInfos[i];
        if (info == rowInfo)
            info->CalculateDisplayRect();
        info->SetTopAndHeight(y, info->Height());
        y = info->Bottom();
    }
    UpdateContentSize();
}

void TVirtualNestedList::UpdateContentSize()
{
    int width = 0, height = 0;
    for (auto *info : FRowInfos) {
        width = std::max(width, info->DisplayRect.width());
        height += info->Height();
    }
    FContentHeight = Scale(ContentMargin) + height + Scale(ContentMargin);
    const QSize client = viewport()->size();
    QScrollBar *v = verticalScrollBar();
    // The vertical bar is decided first because it takes width from the viewport, which is then
    // measured again for the horizontal one. With 500 of content in a view 400 high, the vertical
    // range is 0 to 100. Switching a policy can resize the viewport at once and so lead back here
    // through resizeEvent().
    const bool needV = client.height() < FContentHeight;
    setVerticalScrollBarPolicy(needV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const QSize afterV = viewport()->size();
    v->setRange(0, std::max(0, FContentHeight - afterV.height()));
    v->setPageStep(std::max(1, afterV.height()));
    v->setSingleStep(Scale(30));
    // Never narrower than the view, so that the panels, which all get this width, fill it. The
    // horizontal bar is therefore needed only when some line is wider than the view.
    FContentWidth = std::max(width, afterV.width());
    QScrollBar *h = horizontalScrollBar();
    const bool needH = afterV.width() < FContentWidth;
    setHorizontalScrollBarPolicy(needH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    h->setRange(0, std::max(0, FContentWidth - viewport()->width()));
    h->setPageStep(std::max(1, viewport()->width()));
}

void TVirtualNestedList::unbindAllRows()
{
    // Cached panels stay hidden children of the viewport: moving them in
    // and out of it on every scroll step would cost more than it saves.
    for (auto *row : std::as_const(FDisplayRows)) {
        row->hide();
        row->Reset();
        row->RowInfo = nullptr;
        FCachedRows.append(row);
    }
    // The list and the map are cleared together; otherwise ObtainDisplayRow() would hand out a
    // panel that already lies in the cache.
    FDisplayRows.clear();
    FRowInfoToDisplayRowsMap.clear();
}

void TVirtualNestedList::UpdateDisplayRows(bool scrollToPosition, int position)
{
    // One repaint for the whole rebinding, also when a step throws.
    viewport()->setUpdatesEnabled(false);
    // While the flag is set, scrollContentsBy() does nothing; without it, setValue() below would
    // start a second rebinding inside this one. The old value is put back, not false, so that a
    // nested call does not lift the guard of the outer one.
    const bool wasInUpdate = FInUpdate;
    FInUpdate = true;
    struct Restore {
        TVirtualNestedList *list;
        bool was;
        ~Restore()
        {
            list->FInUpdate = was;
            list->viewport()->setUpdatesEnabled(true);
            list->viewport()->update();
        }
    } restore{this, wasInUpdate};

    QScrollBar *v = verticalScrollBar();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn && scrollToPosition)
        v->setValue(position);
    const int pos = ScrollPosition();
    const int hpos = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? horizontalScrollBar()->value() : 0;
    // Lines up to 100 scaled pixels outside the view get panels too. At 96 dpi, position 500 and a
    // view 400 high, those touching 400 to 1000 are bound.
    const int wTop = std::max(0, pos - Scale(100));
    const int wBottom = pos + viewport()->height() + Scale(100);

    unbindAllRows();
    for (auto *info : std::as_const(FRowInfos)) {
        // FRowInfos is ordered from top to bottom, so the first line below the window ends the
        // search.
        if (info->Top() > wBottom)
            break;
        if (info->Bottom() < wTop)
            continue;
        TVirtualNestedListRow *row = FCachedRows.isEmpty() ? CreateRow() : FCachedRows.takeFirst();
        if (row->parentWidget() != viewport())
            row->setParent(viewport());
        row->SetUpFont();
        // UpdateRowUI() has no parameters, so the list, the info and the geometry have to be set
        // before it is called.
        row->NestedList = this;
        row->RowInfo = info;
        row->setGeometry(info->DisplayRect.left() - hpos, info->Top() - pos, FContentWidth, info->Height());
        row->UpdateRowUI();
        // The index equals the panel's place in FDisplayRows, which is where
        // UpdateDisplayRowPositions() starts its loop.
        row->DisplayRowIndex = FDisplayRows.size();
        FDisplayRows.append(row);
        FRowInfoToDisplayRowsMap.insert(info, row);
        row->show();
    }
    DisplayRowsUpdated();
}

void TVirtualNestedList::UpdateDisplayRowPositions(TVirtualNestedListRowInfo *rowInfo)
{
    // The light alternative to a full rebinding after one line changed its height. It reads the
    // tops of the infos, so UpdateRowInfoPositions() has to run first. Panels above stay put,
    // those below only move, and no further line gets a panel here.
    TVirtualNestedListRow *panel = ObtainDisplayRow(rowInfo);
    if (!panel)
        return;
    const int pos = ScrollPosition();
    const int hpos = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? horizontalScrollBar()->value() : 0;
    viewport()->setUpdatesEnabled(false);
    for (int i = panel->DisplayRowIndex; i >= 0 && i < FDisplayRows.size(); ++i) {
        TVirtualNestedListRow *row = FDisplayRows[i];
        if (row == panel) {
            row->setGeometry(rowInfo->DisplayRect.left() - hpos, rowInfo->Top() - pos, FContentWidth, rowInfo->Height());
            row->UpdateRowUI();
        } else {
            row->move(row->x(), row->RowInfo->Top() - pos);
        }
    }
    viewport()->setUpdatesEnabled(true);
    viewport()->update();
}

void TVirtualNestedList::UpdateRowsBackground()
{
    for (auto *row : std::as_const(FDisplayRows)) {
        row->UpdateRowBackground();
        row->update();
    }
}

bool TVirtualNestedList::ScrollToRowInfo(TVirtualNestedListRowInfo *rowInfo)
{
    if (!rowInfo || verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOn)
        return false;
    const int pos = verticalScrollBar()->value();
    const int client = viewport()->height();
    // Moves only as far as needed. With position 100 and a view 300 high, a line from 390 to 420
    // gives 420 - 300 = 120. A line above the view, or one taller than it, is aligned at its top.
    // The result is true only when the list moved.
    int target = pos;
    if (rowInfo->Top() < pos || rowInfo->Height() > client)
        target = rowInfo->Top();
    else if (rowInfo->Bottom() > pos + client)
        target = rowInfo->Bottom() - client;
    target = std::clamp(target, 0, verticalScrollBar()->maximum());
    if (target == pos)
        return false;
    UpdateDisplayRows(true, target);
    return true;
}

void TVirtualNestedList::scrollContentsBy(int, int)
{
    // The scroll bar moved (dragged, clicked or set): rebind the panels.
    if (!FInUpdate)
        UpdateDisplayRows();
}

void TVirtualNestedList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Both the bar ranges and the content width depend on the viewport, so the layout is done
    // again before the panels are bound.
    CalculateAllRowInfos();
    UpdateDisplayRows();
}

void TVirtualNestedList::NestedListMouseWheel(int wheelDelta, bool &handled)
{
    if (handled || verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOn)
        return;
    // The size of the delta does not count, only its direction. At 96 dpi and three lines per
    // wheel step, one event moves 30 * 3 = 90 pixels.
    int step = int(std::floor(Scale(100) / 100.0 * 30)) * QApplication::wheelScrollLines();
    if (wheelDelta > 0)
        step = -step;
    const int pos = verticalScrollBar()->value();
    const int limit = std::max(0, FContentHeight - viewport()->height());
    const int target = std::clamp(pos + step, 0, limit);
    if (target != pos)
        UpdateDisplayRows(true, target);
    // Set even when the list is already at its end, so the event stops here. Without a vertical
    // bar it stays unset, and wheelEvent() leaves the event to the parent.
    handled = true;
}

void TVirtualNestedList::wheelEvent(QWheelEvent *event)
{
    bool handled = false;
    NestedListMouseWheel(event->angleDelta().y(), handled);
    event->setAccepted(handled);
}

void TVirtualNestedList::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    NestedListEnter();
}

void TVirtualNestedList::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Focus moving to one of our own children (the in-place editor), or to
    // a popup window one of them opened (the editor's date popup), keeps
    // the list active.
    for (QWidget *now : {QApplication::focusWidget(), QApplication::activeWindow()})
        for (QWidget *w = now; w; w = w->parentWidget())
            if (w == this)
                return;
    NestedListExit();
}

// With false, Tab does not move the focus out of the list but arrives as an ordinary key press.
bool TVirtualNestedList::focusNextPrevChild(bool) { return false; }

void TVirtualNestedList::NestedListEnter()
{
    FActive = true;
    UpdateRowsBackground();
}

void TVirtualNestedList::NestedListExit()
{
    FActive = false;
    UpdateRowsBackground();
}

void TVirtualNestedList::mousePressEvent(QMouseEvent *event)
{
    QAbstractScrollArea::mousePressEvent(event);
    FocusNestedList();
}

// ---- Selection --------------------------------------------------------------------

void TVirtualNestedList::RowMouseDown(TVirtualNestedListRowInfo *rowInfo, Qt::MouseButton button,
                                      Qt::KeyboardModifiers shift, bool isDouble)
{
    // The first press of a double-click has already made the selection, so the second one changes
    // nothing.
    if (isDouble || !rowInfo)
        return;
    FocusNestedList();
    // This may rebind the panels, after which the pressed panel can show another line. From here
    // on only rowInfo identifies what was pressed.
    ScrollToRowInfo(rowInfo);
    const bool withShift = shift & Qt::ShiftModifier;
    const bool withCtrl = shift & Qt::ControlModifier;
    if (!FAllowMultiSelect || (!withShift && !withCtrl)) {
        FMouseDownRowIndex = FAnchorRowIndex = rowInfo->RowIndex;
        // A press with another button on a line that is already selected keeps a selection of
        // several lines as it is.
        if (button == Qt::LeftButton || !rowInfo->Selected)
            SelectRowInfo(rowInfo);
        return;
    }
    QList<TVirtualNestedListRowInfo *> list;
    // Ctrl builds on the present selection, Shift alone starts from nothing.
    if (withCtrl)
        for (int index : std::as_const(FSelectedRowIndexes))
            if (index >= 0 && index < FRowInfos.size())
                list.append(FRowInfos[index]);
    if (withShift) {
        if (FAnchorRowIndex == -1) {
            if (!list.contains(rowInfo))
                list.append(rowInfo);
        } else {
            const int from = std::min(FAnchorRowIndex, rowInfo->RowIndex);
            const int to = std::max(FAnchorRowIndex, rowInfo->RowIndex);
            for (int i = from; i <= to && i < FRowInfos.size(); ++i)
                if (!list.contains(FRowInfos[i]))
                    list.append(FRowInfos[i]);
        }
    } else if (list.contains(rowInfo)) {
        list.removeAll(rowInfo);
    } else {
        list.append(rowInfo);
    }
    // Ctrl moves the anchor to the pressed line, so the next Shift range starts there.
    if (FAnchorRowIndex == -1 || withCtrl)
        FAnchorRowIndex = rowInfo->RowIndex;
    FMouseDownRowIndex = rowInfo->RowIndex;
    SelectRowInfos(list);
}

void TVirtualNestedList::SelectRowInfo(TVirtualNestedListRowInfo *rowInfo)
{
    SelectRowInfos(rowInfo ? QList<TVirtualNestedListRowInfo *>{rowInfo} : QList<TVirtualNestedListRowInfo *>{});
}

void TVirtualNestedList::SelectRowInfos(const QList<TVirtualNestedListRowInfo *> &list)
{
    // The Selected flags and FSelectedRowIndexes describe the same lines, so the old flags are
    // cleared through the indexes before those are replaced.
    for (int index : std::as_const(FSelectedRowIndexes))
        if (index >= 0 && index < FRowInfos.size())
            FRowInfos[index]->Selected = false;
    FSelectedRowIndexes.clear();
    for (auto *info : list) {
        info->Selected = true;
        FSelectedRowIndexes.append(info->RowIndex);
    }
    // A single data line is the only case with a selected node; none, several or a line of another
    // kind give null.
    FSelectedDataNode = list.size() == 1 && list.first()->IsDataRow() ? list.first()->DataNode : nullptr;
    UpdateRowsBackground();
    // Called last, so the handler sees the finished selection. It is also called when the same
    // lines are selected again.
    if (OnSelectionChange)
        OnSelectionChange(this);
}

void TVirtualNestedList::HandleKeyDown(QObject *, int &key, Qt::KeyboardModifiers shift)
{
    TVirtualNestedListRowInfo *target = nullptr;
    const int last = FRowInfos.size() - 1;
    // Movement starts from the line last pressed or reached by key. Without one (-1), Up and Down
    // do nothing, while Home and End still work.
    switch (key) {
    case Qt::Key_Up:
        if (FMouseDownRowIndex >= 1)
            target = FRowInfos.value(FMouseDownRowIndex - 1);
        break;
    case Qt::Key_Down:
        if (FMouseDownRowIndex != -1 && FMouseDownRowIndex < last)
            target = FRowInfos.value(FMouseDownRowIndex + 1);
        break;
    case Qt::Key_Home:
        if (!FRowInfos.isEmpty() && FMouseDownRowIndex != 0)
            target = FRowInfos.first();
        break;
    case Qt::Key_End:
        if (!FRowInfos.isEmpty() && FMouseDownRowIndex != last)
            target = FRowInfos.last();
        break;
    default: break;
    }
    // Keys take the same way as a left press, so Shift extends the range from the anchor. Ctrl is
    // removed, as it would toggle the target line instead of moving to it.
    if (target)
        RowMouseDown(target, Qt::LeftButton, shift & ~Qt::ControlModifier);
}

// ---- Row infos ----------------------------------------------------------------------

TVirtualNestedListRowInfo *TVirtualNestedList::ObtainRowInfo(TVirtualNestedListDataNode *node, int rowType) const
{
    // A node can own several lines, one for each row type, hence the map inside the map. Nothing
    // is made here; a missing node or type gives null.
    auto it = FDataNodeToRowInfosMap.constFind(node);
    return it == FDataNodeToRowInfosMap.constEnd() ? nullptr : it->value(rowType, nullptr);
}

TVirtualNestedListRow *TVirtualNestedList::ObtainDisplayRow(TVirtualNestedListRowInfo *rowInfo) const
{
    return rowInfo ? FRowInfoToDisplayRowsMap.value(rowInfo, nullptr) : nullptr;
}

TVirtualNestedListRow *TVirtualNestedList::ObtainDisplayRowAtPoint(const QPoint &point) const
{
    // Relies on the panels being in order from top to bottom and tests only their lower edges: a
    // point above the first panel gives the first one, a point below the last gives null.
    for (auto *row : FDisplayRows)
        if (row->y() + row->height() > point.y())
            return row;
    return nullptr;
}

TVirtualNestedListRowInfo *TVirtualNestedList::TakeRowInfo(TVirtualNestedListDataNode *node, int rowType,
                                                           const std::function<TVirtualNestedListRowInfo *()> &make)
{
    // An info is made once and handed out again on later calls, so its pointer stays the same
    // across rebuilds, which the saved selection depends on. make() must not add entries to this
    // map, since inner refers into it.
    auto &inner = FDataNodeToRowInfosMap[node];
    TVirtualNestedListRowInfo *info = inner.value(rowType, nullptr);
    if (!info) {
        info = make();
        info->NestedList = this;
        info->DataNode = node;
        info->RowType = rowType;
        inner.insert(rowType, info);
    }
    return info;
}

void TVirtualNestedList::FreeDataNodeRowInfos(TVirtualNestedListDataNode *node, bool freeAll)
{
    auto it = FDataNodeToRowInfosMap.find(node);
    if (it == FDataNodeToRowInfosMap.end())
        return;
    for (auto *info : std::as_const(*it)) {
        // An info on display is still referred to by FRowInfos and perhaps by a panel, so it is
        // only cut off from its node and deleted later, in BeginRebuild(). With freeAll it is
        // deleted at once, so the panels must be unbound before, as ClearRowInfos() does.
        if (freeAll || !info->Displaying) {
            delete info;
        } else {
            info->DataNode = nullptr;
            info->MarkDeleted = true;
            FMarkDeletedRowInfos.append(info);
        }
    }
    FDataNodeToRowInfosMap.erase(it);
}

void TVirtualNestedList::RemoveDataNodeRowInfos(TVirtualNestedListDataNode *node)
{
    if (!node)
        return;
    FreeDataNodeRowInfos(node, false);
    RemoveChildDataNodesRowInfos(node);
}

void TVirtualNestedList::RemoveChildDataNodesRowInfos(TVirtualNestedListDataNode *node)
{
    if (!node)
        return;
    QList<TVirtualNestedListDataNode *> nodes;
    node->ObtainAllChildNodes(nodes);
    for (auto *child : nodes)
        FreeDataNodeRowInfos(child, false);
}

void TVirtualNestedList::ClearRowInfos()
{
    unbindAllRows();
    // The keys are copied because FreeDataNodeRowInfos() erases entries from the map while the
    // loop runs.
    const auto nodes = FDataNodeToRowInfosMap.keys();
    for (auto *node : nodes)
        FreeDataNodeRowInfos(node, true);
    FDataNodeToRowInfosMap.clear();
    qDeleteAll(FMarkDeletedRowInfos);
    FMarkDeletedRowInfos.clear();
    FRowInfos.clear();
    FSelectedRowIndexes.clear();
    FSelectedDataNode = nullptr;
}

bool TVirtualNestedList::DeleteRowInfoDataNode(TVirtualNestedListRowInfo *rowInfo)
{
    // The root has no parent and cannot be deleted this way; an info marked as deleted has no node
    // any more.
    if (!rowInfo || !rowInfo->DataNode || !rowInfo->DataNode->ParentNode())
        return false;
    removeDataNode(rowInfo->DataNode);
    finishDeletion();
    return true;
}

void TVirtualNestedList::removeDataNode(TVirtualNestedListDataNode *node)
{
    TVirtualNestedListDataNode *parent = node->ParentNode();
    if (!parent)
        return;
    // The infos go first: finding those of the descendants means walking the subtree, which
    // RemoveChildNode() deletes. After that only the parent may still be used.
    RemoveDataNodeRowInfos(node);
    parent->RemoveChildNode(node);
    ChildDataNodeRemoved(parent);
}

void TVirtualNestedList::finishDeletion()
{
    // Done once after all nodes are gone, so deleting many lines costs one rebuild.
    RebuildRowInfos();
    UpdateDisplayRows();
    FNestedListChanged = true;
}

bool TVirtualNestedList::DeleteSelectedDataNodes()
{
    if (FSelectedRowIndexes.isEmpty())
        return false;
    QList<TVirtualNestedListDataNode *> nodes;
    for (int index : std::as_const(FSelectedRowIndexes)) {
        auto *info = FRowInfos.value(index);
        // A node with two selected lines is listed once; a second entry would delete it twice.
        if (!info || !info->CanDeleteRow() || !info->DataNode || nodes.contains(info->DataNode))
            continue;
        // Keeps the nodes sorted by rising level: levels 2, 1, 3 end up as 1, 2, 3 and are deleted
        // from the back.
        const int level = info->DataNode->CurrentLevel();
        auto at = std::find_if(nodes.begin(), nodes.end(), [level](auto *n) { return n->CurrentLevel() > level; });
        nodes.insert(at, info->DataNode);
    }
    if (nodes.isEmpty())
        return false;
    // Deepest first, so that a selected descendant goes before its ancestor.
    for (int i = nodes.size() - 1; i >= 0; --i)
        removeDataNode(nodes[i]);
    finishDeletion();
    return true;
}

STVirtualNestedListSelection TVirtualNestedList::SaveSelection()
{
    // Indexes lose their meaning in a rebuild, so the selection is saved as infos. Those marked as
    // deleted are left out because BeginRebuild() frees them. The number of the last pressed line
    // is kept too, as a fallback for when its info is gone.
    STVirtualNestedListSelection s;
    for (int index : std::as_const(FSelectedRowIndexes)) {
        auto *info = FRowInfos.value(index);
        if (info && !info->MarkDeleted)
            s.SelectedRowInfos.append(info);
    }
    if (auto *info = FRowInfos.value(FMouseDownRowIndex); info && !info->MarkDeleted)
        s.MouseDownRowInfo = info;
    s.MouseDownRowIndex = FMouseDownRowIndex;
    if (auto *info = FRowInfos.value(FAnchorRowIndex); info && !info->MarkDeleted)
        s.AnchorRowInfo = info;
    for (int index : std::as_const(FSelectedRowIndexes))
        if (auto *info = FRowInfos.value(index))
            info->Selected = false;
    FSelectedRowIndexes.clear();
    FAnchorRowIndex = FMouseDownRowIndex = -1;
    return s;
}

void TVirtualNestedList::RestoreSelection(const STVirtualNestedListSelection &s)
{
    // The saved pointers are read here, so no info may be freed between BeginRebuild() and
    // EndRebuild(). Infos that were not listed again have Displaying false and are dropped.
    for (auto *info : s.SelectedRowInfos)
        if (info->Displaying) {
            info->Selected = true;
            FSelectedRowIndexes.append(info->RowIndex);
        }
    if (s.MouseDownRowInfo && s.MouseDownRowInfo->Displaying)
        FMouseDownRowIndex = s.MouseDownRowInfo->RowIndex;
    if (s.AnchorRowInfo && s.AnchorRowInfo->Displaying)
        FAnchorRowIndex = s.AnchorRowInfo->RowIndex;
    if ((FSelectedRowIndexes.isEmpty() || FMouseDownRowIndex == -1) && s.MouseDownRowIndex != -1 &&
        !FRowInfos.isEmpty()) {
        auto *fallback = s.MouseDownRowIndex < FRowInfos.size() ? FRowInfos[s.MouseDownRowIndex] : FRowInfos.last();
        if (!fallback->Selected) {
            fallback->Selected = true;
            FSelectedRowIndexes.append(fallback->RowIndex);
        }
        FMouseDownRowIndex = FAnchorRowIndex = fallback->RowIndex;
    }
    // Worked out anew, because the node selected before may have been deleted. OnSelectionChange
    // is not called for a restored selection.
    FSelectedDataNode = nullptr;
    if (FSelectedRowIndexes.size() == 1) {
        auto *info = FRowInfos[FSelectedRowIndexes.first()];
        if (info->IsDataRow())
            FSelectedDataNode = info->DataNode;
    }
}

STVirtualNestedListSelection TVirtualNestedList::BeginRebuild()
{
    STVirtualNestedListSelection s = SaveSelection();
    for (auto *info : std::as_const(FRowInfos)) {
        if (info->MarkDeleted)
            continue;
        // Every surviving info starts as not displayed; only those listed again get an index and
        // the Displaying flag in EndRebuild().
        info->RowIndex = -1;
        info->Selected = false;
        info->Displaying = false;
    }
    // Mark-deleted infos may still be bound to panels: unbind before freeing.
    unbindAllRows();
    qDeleteAll(FMarkDeletedRowInfos);
    FMarkDeletedRowInfos.clear();
    FRowInfos.clear();
    return s;
}

void TVirtualNestedList::EndRebuild(const STVirtualNestedListSelection &s)
{
    int y = Scale(ContentMargin);
    for (int i = 0; i < FRowInfos.size(); ++i) {
        auto *info = FRowInfos[i];
        info->CalculateDisplayRect();
        info->SetTopAndHeight(y, info->Height());
        y = info->Bottom();
        // Index and flag have to be set on every line before RestoreSelection(), which tells by
        // Displaying what survived and records the new RowIndex.
        info->Selected = false;
        info->RowIndex = i;
        info->Displaying = true;
    }
    UpdateContentSize();
    RestoreSelection(s);
}
