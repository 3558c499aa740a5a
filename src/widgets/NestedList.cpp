/*
 * Shows a tree of data nodes as a vertical stack of row widgets in a scroll box, and handles
 * selection, focus and keys for them. Changed nodes appear only after DrawFromDataNode, which
 * rebuilds the rows from a top-level node down and ends in Layout. Presses on rows and the
 * navigation keys meet in RowMouseDown, which works out the new selection. Selection, anchor and
 * last pressed row are kept as indexes into FDisplayRows, so a redraw can put other rows under the
 * same indexes; ObtainSelection and RestoreSelection carry them over as pairs of data node and row
 * type. The list owns the root node, and a node owns its children.
 */
#include "NestedList.h"

#include "ImageLoadFunctions.h"
#include "ZelmoraOptions.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

// Joins the modifiers with the buttons held at the time of the event. During a press buttons()
// already contains the pressed one, so Ctrl with a left press gives ssCtrl | ssLeft.
TShiftState shiftOf(const QMouseEvent *event, bool isDouble)
{
    TShiftState shift = 0;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (event->buttons() & Qt::LeftButton)
        shift |= ssLeft;
    if (event->buttons() & Qt::RightButton)
        shift |= ssRight;
    if (event->buttons() & Qt::MiddleButton)
        shift |= ssMiddle;
    if (isDouble)
        shift |= ssDouble;
    return shift;
}

// Reads the one button that caused the event, unlike shiftOf, which reads the held ones. Any
// button other than right and middle counts as left.
TMouseButton buttonOf(const QMouseEvent *event)
{
    switch (event->button()) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
    }
}

} // namespace

// TNestedListDataNode

TNestedListDataNode::TNestedListDataNode() = default;

// Deletes the whole subtree, since each child deletes its own children in turn. The node does not
// take itself out of its parent's list: call RemoveChildNode on the parent before deleting a
// single node, or the parent will delete it a second time.
TNestedListDataNode::~TNestedListDataNode() { qDeleteAll(FChildNodes); }

// Climbs until a node has no parent, so a detached node is its own root.
TNestedListDataNode *TNestedListDataNode::RootNode() const
{
    const TNestedListDataNode *node = this;
    while (node->FParentNode)
        node = node->FParentNode;
    return const_cast<TNestedListDataNode *>(node);
}

// Counts the ancestors: the root is at level 0, its children at 1, their children at 2.
int TNestedListDataNode::CurrentLevel() const
{
    int level = 0;
    for (const TNestedListDataNode *node = FParentNode; node; node = node->FParentNode)
        ++level;
    return level;
}

// Restores the rule that a child's FNodeIndex equals its position in FChildNodes, which
// DrawFromDataNode relies on to know where to start. Children before From are taken as still
// correct.
void TNestedListDataNode::Renumber(int From)
{
    for (int i = std::max(0, From); i < FChildNodes.size(); ++i)
        FChildNodes[i]->FNodeIndex = i;
}

void TNestedListDataNode::AddChildNode(TNestedListDataNode *Child)
{
    Child->FParentNode = this;
    Child->FNodeIndex = int(FChildNodes.size());
    FChildNodes.append(Child);
}

// An index out of range is moved to the nearest end: with three children, -1 inserts at 0 and 9
// appends at 3. The child is not taken out of an earlier parent's list, so the caller has to see
// to that, as ShiftChildNodesToParent does.
void TNestedListDataNode::InsertChildNodeAtIndex(TNestedListDataNode *Child, int Index)
{
    Child->FParentNode = this;
    Index = std::clamp(Index, 0, int(FChildNodes.size()));
    FChildNodes.insert(Index, Child);
    Renumber(Index);
}

// Takes the child out without deleting it, so ownership passes to the caller. A node that is not a
// child here is ignored.
void TNestedListDataNode::RemoveChildNode(TNestedListDataNode *Child)
{
    const int index = int(FChildNodes.indexOf(Child));
    if (index < 0)
        return;
    FChildNodes.removeAt(index);
    for (int i = index; i < FChildNodes.size(); ++i)
        FChildNodes[i]->FNodeIndex = i;
}

// With DeleteNodes false the children are only let go, and the caller must hold them elsewhere to
// free them.
void TNestedListDataNode::RemoveAllChildNodes(bool DeleteNodes)
{
    if (DeleteNodes)
        qDeleteAll(FChildNodes);
    FChildNodes.clear();
}

// Appends the descendants depth first, each parent before its children, and does not empty
// NodeList first. For children A (with child A1) and B it adds A, A1, B; the node itself is not
// added.
void TNestedListDataNode::ObtainAllChildNodes(QList<TNestedListDataNode *> &NodeList) const
{
    for (TNestedListDataNode *child : FChildNodes) {
        NodeList.append(child);
        child->ObtainAllChildNodes(NodeList);
    }
}

// Moves the children up one level, to the place of this node and in their order, which pushes this
// node behind them. A node at index 2 with three children leaves them at 2, 3 and 4 and ends at 5
// itself. The root has no parent to give them to and keeps them.
void TNestedListDataNode::ShiftChildNodesToParent()
{
    if (!FParentNode)
        return;
    const QList<TNestedListDataNode *> children = FChildNodes;
    // Taken before the loop, because every insertion renumbers the parent's children and so
    // changes this node's FNodeIndex.
    const int place = FNodeIndex;
    for (int i = 0; i < children.size(); ++i)
        FParentNode->InsertChildNodeAtIndex(children[i], place + i);
    // The parent owns the children now; left in this list they would be deleted twice.
    FChildNodes.clear();
}

TNestedListDataNode *TNestedListDataNode::GetChildNodeAtIndex(int Index) const
{
    return Index >= 0 && Index < FChildNodes.size() ? FChildNodes[Index] : nullptr;
}

// Finds the ancestor that is a direct child of the root, or the node itself if it is one. The root
// gives null, and testing for it first is what lets the loop read the parent's parent.
TNestedListDataNode *TNestedListDataNode::ObtainParentNodeUnderRoot()
{
    if (!FParentNode)
        return nullptr;
    TNestedListDataNode *node = this;
    while (node->FParentNode->FParentNode)
        node = node->FParentNode;
    return node;
}

// Tests strict ancestry: a node is not under itself, and a null ANode gives false.
bool TNestedListDataNode::IsUnderNode(const TNestedListDataNode *ANode) const
{
    for (const TNestedListDataNode *node = FParentNode; node; node = node->FParentNode)
        if (node == ANode)
            return true;
    return false;
}

// STNestedListSelection

void STNestedListSelection::Create()
{
    Rows.clear();
    Anchor = {};
    MouseDown = {};
}

// Keeps the pairs unique, so rows with equal pairs are stored once.
void STNestedListSelection::Add(const STNestedListUIRowInfo &Info)
{
    if (!Rows.contains(Info))
        Rows.append(Info);
}

// TNestedListRow

TNestedListRow::TNestedListRow(QWidget *AOwner) : QWidget(AOwner)
{
    SetBackgroundColor(clWindow);
}

void TNestedListRow::SetBackgroundColor(TColor AColor)
{
    FBackgroundColor = AColor;
    SetControlColor(this, AColor);
}

void TNestedListRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(FBackgroundColor));
    if (!FSelected)
        return;
    const bool active = FNestedList && FNestedList->Active();
    if (FNestedList && !FNestedList->DarkTheme()) {
        // The selected item of the light tree view: pale blue with a blue
        // edge while the list has the focus, grey without it. Drawn here
        // rather than asked of the style, whose item panels may draw no
        // selection at all.
        const QRect area = rect().adjusted(0, 0, -1, -1);
        painter.setPen(active ? QColor(0x99, 0xD1, 0xFF) : QColor(0xD9, 0xD9, 0xD9));
        painter.setBrush(active ? QColor(0xCC, 0xE8, 0xFF) : QColor(0xD9, 0xD9, 0xD9));
        // drawRect with a one pixel pen covers one pixel more than the rectangle each way. A row
        // of 200 by 24 is therefore drawn as 199 by 23, which keeps the right and bottom edges
        // inside the widget.
        painter.drawRect(area);
        return;
    }
    const QColor colour = ColorToQColor(active ? 0x523B17 : 0x444444);
    painter.setPen(colour);
    painter.setBrush(colour);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Hands the press to the list, which alone decides on the selection. The event stays accepted, so
// it does not travel on to the list's own mousePressEvent.
void TNestedListRow::NotifyNestedListRowMouseDown(QMouseEvent *event, bool isDouble)
{
    if (FNestedList)
        FNestedList->RowMouseDown(this, buttonOf(event), shiftOf(event, isDouble));
}

void TNestedListRow::mousePressEvent(QMouseEvent *event) { NotifyNestedListRowMouseDown(event, false); }

void TNestedListRow::mouseDoubleClickEvent(QMouseEvent *event) { NotifyNestedListRowMouseDown(event, true); }

// TNestedListWarningStatusRow

TNestedListWarningStatusRow::TNestedListWarningStatusRow(QWidget *AOwner) : TNestedListRow(AOwner)
{
    FWarningImage = new QLabel(this);
    LoadImageFromImageList(il16x16, this, FWarningImage, 167, true);
    FWarningImage->adjustSize();
    FWarningImage->setProperty("ShowHint", true);
    FWarningImage->hide();
    // A press on the image selects the row as a press on the row does.
    FWarningImage->installEventFilter(this);
}

// The label is a child widget and is deleted later, by the QWidget destructor, so it still exists
// while it is unbound here.
TNestedListWarningStatusRow::~TNestedListWarningStatusRow() { UnbindImageFromControl(this, FWarningImage); }

bool TNestedListWarningStatusRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FWarningImage &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        NotifyNestedListRowMouseDown(static_cast<QMouseEvent *>(event), event->type() == QEvent::MouseButtonDblClick);
        // Ends the event here. Passed on, it could reach the row through the label as a second
        // press, and with Ctrl held the second toggle would undo the first.
        return true;
    }
    return TNestedListRow::eventFilter(watched, event);
}

// Companions

TNestedListPanel::TNestedListPanel(QWidget *AOwner) : QWidget(AOwner) {}

TNestedListHighDPILabel::TNestedListHighDPILabel(QWidget *AOwner) : TLabel(AOwner)
{
    // Setting the style and clearing it again settles the label's font on
    // the scaled one.
    QFont f = font();
    f.setBold(true);
    setFont(f);
    f.setBold(false);
    setFont(f);
}

// Reads three parallel lists; when their lengths differ nothing is stored. The first entry for a
// field wins and later ones are skipped whole. A message is kept only when its warning flag is
// set.
TFieldWarnings::TFieldWarnings(const QStringList &AFieldList, const QStringList &AMessageList,
                               const QList<bool> &AWarningList)
{
    if (AFieldList.size() != AMessageList.size() || AFieldList.size() != AWarningList.size())
        return;
    for (int i = 0; i < AFieldList.size(); ++i) {
        if (FFlags.contains(AFieldList[i]))
            continue;
        FFlags.insert(AFieldList[i], AWarningList[i]);
        if (AWarningList[i] && !AMessageList[i].isEmpty())
            FMessages.insert(AFieldList[i], AMessageList[i]);
    }
}

// Brings the node in line with the stored state and returns whether anything changed, so a caller
// can skip a needless redraw. A field that is not stored counts as no warning with an empty
// message, which clears an earlier warning from the node.
bool TFieldWarnings::ApplyTo(TNestedListWarningStatusDataNode *ANode, const QString &AFieldName) const
{
    const bool flag = FFlags.value(AFieldName, false);
    const QString message = FMessages.value(AFieldName);
    if (ANode->HasWarning() == flag && ANode->WarningMessage() == message)
        return false;
    ANode->SetHasWarning(flag);
    ANode->SetWarningMessage(message);
    return true;
}

TNestedListCheckBox::TNestedListCheckBox(QWidget *AOwner) : TCheckBox(AOwner) {}

// Swallows one toggle by the user when FStopToggleOnce is set, then clears the flag so that the
// next click works as usual. Setting the state from code does not come through here.
void TNestedListCheckBox::nextCheckState()
{
    if (FStopToggleOnce) {
        FStopToggleOnce = false;
        return;
    }
    TCheckBox::nextCheckState();
}

// TNestedList

TNestedList::TNestedList(QWidget *AOwner) : TScrollBox(AOwner)
{
    setFrameShape(QFrame::NoFrame);
    SetControlColor(this, clWindow);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Layout sizes the content panel itself and also switches the vertical bar on and off; a
    // resizable widget would be sized by the scroll area instead.
    setWidgetResizable(false);
    setFocusPolicy(Qt::StrongFocus);
    FContentPanel = new TNestedListPanel(this);
    SetControlColor(FContentPanel, clWindow);
    FContentPanel->resize(width(), height());
    setWidget(FContentPanel);
}

TNestedList::~TNestedList()
{
    // Displayed rows belong to the list as their owner; the rows taken off
    // are freed here.
    FDisplayRows.clear();
    // DrawFromDataNode has taken these rows out of their parent, so Qt no longer deletes them
    // along with the list.
    qDeleteAll(FAutoFreeRows);
    FAutoFreeRows.clear();
    delete FRootNode;
}

// Creates the root on first use, so the tree can be asked for at any time, and keeps it until the
// destructor.
TNestedListDataNode *TNestedList::RootNode()
{
    if (!FRootNode)
        FRootNode = CreateRootNode();
    return FRootNode;
}

bool TNestedList::GetIsEmpty() { return RootNode()->ChildNodesCount() == 0; }

int TNestedList::GetTopPadding() const { return 10; }

int TNestedList::GetBottomPadding() const { return 10; }

// Redraws from the top-level node that holds DataNode, or everything for null or the root. With
// that node's first row found at 5, rows 0 to 4 stay as they are and the rest are made anew.
// Selection indexes are not adapted to the new rows.
void TNestedList::DrawFromDataNode(TNestedListDataNode *DataNode)
{
    // Frees the rows taken off by the previous draw. Those taken off now live until the next one,
    // so a redraw started from a row's own event handler does not destroy that row while its
    // handler still runs.
    qDeleteAll(FAutoFreeRows);
    FAutoFreeRows.clear();

    setUpdatesEnabled(false);
    // Switches painting on again however the function is left, and repaints once instead of for
    // each row.
    struct Resume {
        TNestedList *list;
        ~Resume()
        {
            list->setUpdatesEnabled(true);
            list->update();
            list->FContentPanel->update();
        }
    } resume{this};

    TNestedListDataNode *startNode =
        DataNode && !DataNode->IsRootNode() ? DataNode->ObtainParentNodeUnderRoot() : nullptr;
    int startRow = 0;
    if (startNode) {
        const auto found = std::find_if(FDisplayRows.begin(), FDisplayRows.end(),
                                        [&](const TNestedListRow *row) { return row->DataNode() == startNode; });
        startRow = found == FDisplayRows.end() ? 0 : int(found - FDisplayRows.begin());
    }

    for (int i = startRow; i < FDisplayRows.size(); ++i)
        FAutoFreeRows.append(FDisplayRows[i]);
    // Goes backwards so that removeAt does not shift the rows still to be visited. Without a
    // parent the row belongs to FAutoFreeRows alone.
    for (int i = int(FDisplayRows.size()) - 1; i >= startRow; --i) {
        FDisplayRows[i]->hide();
        FDisplayRows[i]->setParent(nullptr);
        FDisplayRows.removeAt(i);
    }

    TNestedListDataNode *root = RootNode();
    for (int i = startNode ? startNode->NodeIndex() : 0; i < root->ChildNodesCount(); ++i)
        DrawDataNode(root->GetChildNodeAtIndex(i));
    DrawExtraRows();

    int top = GetTopPadding();
    // Goes through the kept rows too: their heights are needed to place the new ones, and their
    // selected state is read again from the indexes. Only rows from startRow on get a parent, a
    // position and an index.
    for (int i = 0; i < FDisplayRows.size(); ++i) {
        TNestedListRow *row = FDisplayRows[i];
        row->SetSelected(FSelectedRowIndexes.contains(i));
        if (i >= startRow) {
            row->setParent(FContentPanel);
            row->setGeometry(0, top, FContentPanel->width(), row->height());
            row->SetRowIndex(i);
            row->show();
            row->UpdateUIControls();
        }
        row->UpdateUIBackground();
        top += row->height();
    }
    // Layout comes last because it compares this height with the list's. If the scroll bar appears
    // or goes, it also corrects the row widths set above.
    FContentHeight = top + GetBottomPadding();
    Layout();
}

// Adds up the row heights again after one has changed, without redrawing or moving rows. Rows of
// 20, 20 and 30 with paddings of 10 and 10 give 90.
void TNestedList::UpdateContentHeight()
{
    int height = GetTopPadding();
    for (const TNestedListRow *row : FDisplayRows)
        height += row->height();
    FContentHeight = height + GetBottomPadding();
    Layout();
}

// Shows the vertical bar only when the content is taller than the list, and takes its width off
// the rows. A list 300 wide with a bar of 17 gets a panel and rows of 283. Rows are touched only
// when that width changes.
void TNestedList::Layout()
{
    const bool barVisible = height() < FContentHeight;
    setVerticalScrollBarPolicy(barVisible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int bar = barVisible ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0;
    const int width = std::max(0, this->width() - bar);
    const bool widthChanged = FContentPanel->width() != width;
    FContentPanel->resize(width, FContentHeight);
    if (widthChanged)
        UpdateRowWidths();
}

void TNestedList::UpdateRowWidths()
{
    for (TNestedListRow *row : FDisplayRows)
        row->resize(FContentPanel->width(), row->height());
}

void TNestedList::NestedListResize(QObject *) { Layout(); }

// FActive is set before the update because the rows ask for it when they paint their selection.
void TNestedList::NestedListEnter(QObject *)
{
    FActive = true;
    UpdateRowSelection();
}

void TNestedList::NestedListExit(QObject *)
{
    FActive = false;
    UpdateRowSelection();
}

void TNestedList::NestedListMouseDown(QObject *, TMouseButton, TShiftState, int, int) { FocusNestedList(); }

void TNestedList::resizeEvent(QResizeEvent *event)
{
    TScrollBox::resizeEvent(event);
    NestedListResize(this);
}

void TNestedList::focusInEvent(QFocusEvent *event)
{
    TScrollBox::focusInEvent(event);
    NestedListEnter(this);
}

void TNestedList::focusOutEvent(QFocusEvent *event)
{
    TScrollBox::focusOutEvent(event);
    NestedListExit(this);
}

// A press that no row has taken only gives the list the focus; the selection stays.
void TNestedList::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    NestedListMouseDown(this, buttonOf(event), shiftOf(event, false), at.x(), at.y());
}

bool TNestedList::focusNextPrevChild(bool)
{
    return false; // arrows and Tab stay with the list
}

void TNestedList::keyPressEvent(QKeyEvent *event)
{
    // A Tab the list keeps must not travel on to the parent, whose own
    // focus chain would otherwise take the focus away from the rows.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        event->accept();
        return;
    }
    TScrollBox::keyPressEvent(event);
}

void TNestedList::FocusNestedList()
{
    if (!hasFocus() && isEnabled() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
}

// Copies the state from FSelectedRowIndexes to the rows, whose own flags only follow it. Call it
// after changing the indexes or FActive.
void TNestedList::UpdateRowSelection()
{
    for (int i = 0; i < FDisplayRows.size(); ++i) {
        TNestedListRow *row = FDisplayRows[i];
        row->SetSelected(FSelectedRowIndexes.contains(i));
        row->UpdateUIBackground();
        row->update();
    }
}

// Leaves the work to ensureWidgetVisible unless the view is scrolled sideways; then only the
// vertical bar is moved, so the sideways position is kept.
void TNestedList::ScrollRowIntoView(TNestedListRow *Row)
{
    QScrollBar *horizontal = horizontalScrollBar();
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff || horizontal->value() == 0) {
        ensureWidgetVisible(Row, 0, 0);
        return;
    }
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        return;
    QScrollBar *vertical = verticalScrollBar();
    const int visibleTop = vertical->value();
    const int clientHeight = viewport()->height();
    const int top = Row->y();
    const int bottom = top + Row->height();
    if (top < visibleTop)
        vertical->setValue(top);
    else if (bottom > visibleTop + clientHeight)
        vertical->setValue(Row->height() > clientHeight ? top : bottom - clientHeight);
}

void TNestedList::RemoveAllNodes()
{
    if (RootNode()->ChildNodesCount() == 0)
        return;
    // Emptied while the nodes still exist, so that the selection handlers do not meet deleted
    // ones.
    SelectRows({});
    RootNode()->RemoveAllChildNodes(true);
    // Null makes the draw start over without looking at the old rows, whose data nodes are already
    // deleted.
    DrawFromDataNode(nullptr);
    // Rows that do not come from the tree can still be there after the draw.
    if (!FDisplayRows.isEmpty())
        SelectRow(FDisplayRows.first());
    NotifyNestedListChanged();
}

// Selects one row, scrolls to it and makes it both the anchor and the last pressed row.
// OnSelectionChange runs last, when all of this is in place.
void TNestedList::SelectRow(TNestedListRow *Row)
{
    if (!Row)
        return;
    const int index = int(FDisplayRows.indexOf(Row));
    FSelectedRowIndexes = {index};
    SelectionChanged();
    UpdateRowSelection();
    ScrollRowIntoView(Row);
    FAnchorRowIndex = index;
    FMouseDownRowIndex = index;
    if (OnSelectionChange)
        OnSelectionChange(this);
}

// Replaces the selection; rows that are not displayed and duplicates are dropped, and the indexes
// are sorted, so rows at 5, 2 and 5 give 2 and 5. Anchor and scroll position stay, which lets
// RowMouseDown extend a range from the same anchor again and again.
void TNestedList::SelectRows(const QList<TNestedListRow *> &Rows)
{
    QList<int> indexes;
    for (TNestedListRow *row : Rows) {
        const int index = int(FDisplayRows.indexOf(row));
        if (index >= 0 && !indexes.contains(index))
            indexes.append(index);
    }
    std::sort(indexes.begin(), indexes.end());
    FSelectedRowIndexes = indexes;
    SelectionChanged();
    UpdateRowSelection();
    if (OnSelectionChange)
        OnSelectionChange(this);
}

void TNestedList::SelectAllRows() { SelectRows(FDisplayRows); }

void TNestedList::RowMouseDown(TNestedListRow *Row, TMouseButton Button, TShiftState Shift)
{
    // The first press of a double click has already changed the selection; handling the second
    // would toggle the row back with Ctrl.
    if (Shift & ssDouble)
        return;
    FocusNestedList();
    const int index = int(FDisplayRows.indexOf(Row));
    if (!Row || index < 0)
        return;
    // Without multiple selection, or without Shift and Ctrl, the press selects this row alone.
    if (!FAllowMultiSelect || !(Shift & (ssShift | ssCtrl))) {
        if (Button == mbLeft || !Row->Selected()) {
            SelectRow(Row);
        } else {
            // A right click keeps a multi-row selection for a context menu.
            FAnchorRowIndex = index;
            FMouseDownRowIndex = index;
        }
        return;
    }
    QList<TNestedListRow *> rows;
    auto add = [&rows](TNestedListRow *row) {
        if (!rows.contains(row))
            rows.append(row);
    };
    // Ctrl starts from the present selection, Shift alone from an empty one. So with anchor 2 and
    // a press on 5, Shift gives 2 to 5, while Ctrl and Shift add 2 to 5 to what was selected.
    if (Shift & ssCtrl)
        for (int selected : FSelectedRowIndexes)
            if (selected >= 0 && selected < FDisplayRows.size())
                add(FDisplayRows[selected]);
    if (Shift & ssShift) {
        if (FAnchorRowIndex < 0 || FAnchorRowIndex >= FDisplayRows.size()) {
            add(Row);
        } else {
            const int from = std::min(FAnchorRowIndex, index);
            const int to = std::max(FAnchorRowIndex, index);
            for (int i = from; i <= to; ++i)
                add(FDisplayRows[i]);
        }
    } else if (Shift & ssCtrl) {
        if (rows.contains(Row))
            rows.removeAll(Row);
        else
            rows.append(Row);
    }
    SelectRows(rows);
    // Plain Shift keeps the anchor so that the next Shift press measures from the same row; Ctrl
    // moves it here.
    if (FAnchorRowIndex < 0 || (Shift & ssCtrl))
        FAnchorRowIndex = index;
    FMouseDownRowIndex = index;
}

// Turns the keys into left presses, so they follow the same rules as the mouse. Up and Down go
// from the last pressed row, not the anchor: with anchor 2 and last press 4, Shift+Down selects 2
// to 5. At either end nothing happens.
void TNestedList::HandleKeyDown(QObject *, quint16 &Key, TShiftState Shift)
{
    // Ctrl is left out, as it would make the key toggle the target row instead of moving to it.
    const TShiftState withoutCtrl = Shift & ~TShiftState(ssCtrl);
    switch (Key) {
    case VK_HOME:
        if (!FDisplayRows.isEmpty())
            RowMouseDown(FDisplayRows.first(), mbLeft, withoutCtrl);
        break;
    case VK_END:
        if (!FDisplayRows.isEmpty())
            RowMouseDown(FDisplayRows.last(), mbLeft, withoutCtrl);
        break;
    case VK_UP:
        if (FMouseDownRowIndex > 0 && FMouseDownRowIndex < FDisplayRows.size())
            RowMouseDown(FDisplayRows[FMouseDownRowIndex - 1], mbLeft, withoutCtrl);
        break;
    case VK_DOWN:
        if (FMouseDownRowIndex >= 0 && FMouseDownRowIndex < FDisplayRows.size() - 1)
            RowMouseDown(FDisplayRows[FMouseDownRowIndex + 1], mbLeft, withoutCtrl);
        break;
    case VK_A:
        if ((Shift & ssCtrl) && !(Shift & ssAlt))
            SelectAllRows();
        break;
    default:
        break;
    }
}

// Saves the selection in a form that does not depend on row positions. Indexes that no longer fit
// the displayed rows are left out.
STNestedListSelection TNestedList::ObtainSelection() const
{
    STNestedListSelection saved;
    saved.Create();
    auto pairAt = [this](int index) {
        const TNestedListRow *row = FDisplayRows[index];
        return STNestedListUIRowInfo{row->DataNode(), row->RowTypeValue()};
    };
    for (int index : FSelectedRowIndexes)
        if (index >= 0 && index < FDisplayRows.size())
            saved.Add(pairAt(index));
    if (FAnchorRowIndex >= 0 && FAnchorRowIndex < FDisplayRows.size())
        saved.SetAnchor(pairAt(FAnchorRowIndex));
    if (FMouseDownRowIndex >= 0 && FMouseDownRowIndex < FDisplayRows.size())
        saved.SetMouseDown(pairAt(FMouseDownRowIndex));
    return saved;
}

// Finds the saved pairs among the rows now displayed, so call it after the redraw. Pairs without a
// row are dropped; an anchor or last pressed row that is not found leaves its present index
// unchanged.
void TNestedList::RestoreSelection(STNestedListSelection &Saved)
{
    QList<TNestedListRow *> rows;
    for (int i = 0; i < FDisplayRows.size(); ++i) {
        TNestedListRow *row = FDisplayRows[i];
        const STNestedListUIRowInfo pair{row->DataNode(), row->RowTypeValue()};
        if (Saved.Contains(pair))
            rows.append(row);
        if (pair == Saved.Anchor)
            FAnchorRowIndex = i;
        if (pair == Saved.MouseDown)
            FMouseDownRowIndex = i;
    }
    SelectRows(rows);
    Saved.Free();
}

// Drops the saved pairs of a node, for instance one that is being deleted. It walks backwards
// because a removal shifts the later entries, and going forwards would skip the one after it.
void TNestedList::RemovePairsWithKey(QList<STNestedListUIRowInfo> &Rows, const TNestedListDataNode *Node)
{
    for (qsizetype i = Rows.size() - 1; i >= 0; --i)
        if (Rows[i].DataNode == Node)
            Rows.removeAt(i);
}

// Point is in the content panel's coordinates, and only its height counts. A row at 10 with height
// 20 covers 10 to 29; the paddings give null. The rows lie in order from the top, so the search
// stops at the first one below the point.
TNestedListRow *TNestedList::FindRowAtPoint(const QPoint &Point) const
{
    for (TNestedListRow *row : FDisplayRows) {
        if (row->y() > Point.y())
            break;
        if (Point.y() < row->y() + row->height())
            return row;
    }
    return nullptr;
}

void TNestedList::NotifyNestedListChanged()
{
    FNestedListChanged = true;
    if (OnNestedListChanged)
        OnNestedListChanged(this);
}

// Acts for the dark theme only; with any other the colours set in the constructor stay. FDarkTheme
// also decides which selection colours the rows paint.
void TNestedList::ApplyTheme()
{
    if (ZelmoraOptions.ZelmoraTheme != themeDark)
        return;
    FDarkTheme = true;
    setProperty("DarkTheme", true);
    FBackgroundColor = 0x282828;
    FFontColor = 0xF0F0F0;
    FDisableColor = 0x808080;
    SetControlColor(this, FBackgroundColor);
    SetControlColor(FContentPanel, FBackgroundColor);
}
