/*
 * Draws and runs a tree widget with optional row buttons, text highlighting, a dark theme, bands
 * kept free above and below the rows, and messages for an empty or wholly hidden list. Mouse
 * events set the hot and pressed nodes, the rectangle methods turn that state into button
 * positions, and the delegate paints from those same rectangles, so hit tests and drawing agree. A
 * cell's content is shortened before its buttons, and the cut-off test for tooltips repeats that
 * layout. Children can be loaded on first expansion through a host callback. Geometry updates
 * reapply the bands after the base class has laid out the view.
 */
#include "VirtualStringTree.h"

#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <cmath>

namespace {

// Marks a node, in its column 0 data, as having children that are hidden; as item data the mark
// lives and dies with the node.
constexpr int HasInvisibleChildrenRole = Qt::UserRole + 0x5301;

// Upper case for the letters a to z only: accented letters stay as they are.
QString asciiUpper(const QString &text)
{
    QString upper = text;
    // Each letter is replaced by exactly one other, so the length stays the same and a position
    // found in the result also fits the original text. HighlightTextBoxes depends on this.
    for (QChar &c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return upper;
}

} // namespace

// Finds the needle in the full text and measures each hit with the font, giving boxes in the
// coordinates of Cell. Hits in the part cut off by the ellipsis are clamped to the end of the
// visible text and then dropped. An empty needle must return early, since indexOf would match it
// at every position and the loop would not advance.
QList<THighlightBox> HighlightTextBoxes(const QFontMetrics &Metrics, const QString &Text, const QRect &Cell,
                                        Qt::Alignment Alignment, bool Elide, const QString &Needle,
                                        bool CaseSensitive, bool FirstOccurrenceOnly, int SelectedPos)
{
    QList<THighlightBox> boxes;
    if (Needle.isEmpty() || Text.isEmpty())
        return boxes;
    // The part of the text that shows: without the ellipsis when it is cut.
    QString visible = Text;
    if (Elide && Metrics.horizontalAdvance(Text) > Cell.width()) {
        visible = Metrics.elidedText(Text, Qt::ElideRight, Cell.width());
        // The last character of a cut text is the ellipsis, which must not count as highlightable
        // text.
        if (visible != Text)
            visible.chop(1);
    }
    // The rectangle starts at the cell's top left with the size of the visible text and is then
    // moved to where the alignment puts the text; left and top alignment need no move.
    QRect shown(Cell.topLeft(), QSize(Metrics.horizontalAdvance(visible), Metrics.height()));
    if (Alignment & Qt::AlignHCenter)
        shown.moveLeft(Cell.left() + (Cell.width() - shown.width()) / 2);
    else if (Alignment & Qt::AlignRight)
        shown.moveLeft(Cell.left() + Cell.width() - shown.width());
    if (Alignment & Qt::AlignVCenter)
        shown.moveTop(Cell.top() + (Cell.height() - shown.height()) / 2);
    else if (Alignment & Qt::AlignBottom)
        shown.moveTop(Cell.top() + Cell.height() - shown.height());
    const QString haystack = CaseSensitive ? Text : asciiUpper(Text);
    const QString needle = CaseSensitive ? Needle : asciiUpper(Needle);
    // Right and bottom are one past the last pixel, computed from the width because QRect::right()
    // is one less.
    const int right = shown.left() + shown.width();
    const int bottom = shown.top() + shown.height();
    // The search goes on behind the whole match, so hits don't overlap: "aa" in "aaaa" is found at
    // 0 and 2, in "aaa" only at 0.
    for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + needle.size())) {
        // Widths are measured on the original text, not on the upper-cased copy, whose letters may
        // be wider.
        int left = shown.left() + Metrics.horizontalAdvance(Text.left(at));
        int boxRight = left + Metrics.horizontalAdvance(Text.mid(at, Needle.size()));
        // A hit that runs into the cut ends at the last visible character; one wholly behind it
        // gets left equal to boxRight and no width.
        left = std::clamp(left, shown.left(), right);
        boxRight = std::clamp(boxRight, shown.left(), right);
        THighlightBox box;
        // QRect's corner points are inclusive, hence the minus 1: left 10 and boxRight 25 give a
        // box 15 pixels wide.
        box.Rect = QRect(QPoint(left, shown.top()), QPoint(boxRight - 1, bottom - 1));
        // SelectedPos counts from 1, so 5 picks the hit at index 4, and 0 selects none.
        box.Selected = SelectedPos > 0 && at + 1 == SelectedPos;
        if (boxRight > left)
            boxes.append(box);
        // Stops after the first hit even when that hit lies in the cut part and gave no box.
        if (FirstOccurrenceOnly)
            break;
    }
    return boxes;
}

// Paints the cells: the dark selection, the highlight boxes behind the
// text, and the filter and custom buttons at the right end of a row.
class TVirtualTreeDelegate : public QStyledItemDelegate
{
public:
    // The tree is passed as parent and so owns the delegate; setItemDelegate itself takes no
    // ownership.
    explicit TVirtualTreeDelegate(TVirtualStringTree *tree) : QStyledItemDelegate(tree), FTree(tree) {}

    // Paints in layers: selection, then the style's background and icon without text, highlight
    // boxes, the text, and last the buttons. The order matters, because a box filled after the
    // text would cover it.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        QTreeWidgetItem *node = FTree->itemFromIndex(index);
        const QWidget *widget = FTree;
        QStyle *style = widget->style();
        painter->save();
        if (FTree->DarkTheme() && (opt.state & QStyle::State_Selected)) {
            paintDarkSelection(painter, opt.rect);
            // With the flag cleared the style draws no selection of its own over the dark one, and
            // the text further down takes the normal text colour instead of the highlighted one.
            opt.state &= ~QStyle::State_Selected;
        }
        // The content ends before the buttons of the row.
        const QRect filter = FTree->FilterButtonRect(node);
        const QRect custom = FTree->CustomButtonRect(node, index.column());
        // Must come before the text rectangle is taken, so that text, highlight boxes and ellipsis
        // all end left of the buttons.
        EndBeforeButtons(opt, filter, custom);

        const QString text = opt.text;
        // Taken while the option still holds its text, because the style lays the cell out from
        // the option.
        const QRect textRect = TextRect(opt);
        // Without text the style draws everything else of the cell, which leaves room to put the
        // highlight boxes between background and text.
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        bool doHighlight = FTree->UseHighlightedText && !FTree->HighlightedText().isEmpty();
        // The host is asked per cell, and only when there is something to highlight; the flag is
        // tested again after the call.
        if (doHighlight && node && FTree->OnCheckHighlightText)
            FTree->OnCheckHighlightText(node, index.column(), doHighlight);
        if (doHighlight) {
            const bool elide = opt.textElideMode != Qt::ElideNone;
            for (const THighlightBox &box : HighlightTextBoxes(
                     opt.fontMetrics, text, textRect, opt.displayAlignment, elide, FTree->HighlightedText(),
                     FTree->HighlightTextCaseSensitive, FTree->HighlightTextFirstOccurence, 0))
                painter->fillRect(box.Rect, ColorToQColor(box.Selected ? FTree->SelectedHighlightColor()
                                                                       : FTree->HighlightColor()));
        }
        const QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        const bool selectedText = (opt.state & QStyle::State_Selected);
        painter->setPen(opt.palette.color(group, selectedText ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(opt.font);
        // The style no longer draws the text, so it is elided here, to the same width and mode the
        // highlight boxes assume.
        const QString shown = opt.fontMetrics.elidedText(text, opt.textElideMode, textRect.width());
        painter->drawText(textRect, int(opt.displayAlignment), shown);
        // The secondary text follows one space behind the main text, and only when the main text
        // is shown whole; it is elided to the room left over.
        if (const QString secondary = index.data(SecondaryTextRole).toString(); !secondary.isEmpty() && shown == text) {
            QRect rest = textRect;
            rest.setLeft(textRect.left() + opt.fontMetrics.horizontalAdvance(text + QLatin1Char(' ')));
            if (rest.width() > 0) {
                painter->setPen(ColorToQColor(clBtnShadow));
                painter->drawText(rest, int(Qt::AlignLeft | Qt::AlignVCenter),
                                  opt.fontMetrics.elidedText(secondary, Qt::ElideRight, rest.width()));
            }
        }

        // The filter button belongs to the row and not to a cell, so only the last column paints
        // it; otherwise it would be drawn once per column.
        if (!filter.isEmpty() && index.column() == FTree->columnCount() - 1)
            paintFilterButton(painter, filter);
        if (!custom.isEmpty() && FTree->OnCustomButtonObtainIcon) {
            // Hot and pressed are states of the whole tree, not of this node: the pressed argument
            // is true while a custom button of some node is held down.
            const QImage icon = FTree->OnCustomButtonObtainIcon(node, FTree->FHotCustomButton,
                                                                FTree->FPressedCustomButtonNode != nullptr);
            if (!icon.isNull())
                painter->drawImage(custom.topLeft(), icon);
        }
        painter->restore();
    }

    // The height is taken from OnMeasureItem if it returns more than 0, else from
    // DefaultNodeHeight if that is above 0, else from the style. The width stays the style's.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        int height = FTree->DefaultNodeHeight;
        if (FTree->OnMeasureItem)
            if (const int measured = FTree->OnMeasureItem(FTree->itemFromIndex(index)); measured > 0)
                height = measured;
        if (height > 0)
            size.setHeight(height);
        return size;
    }

    // The cell's text as painted: its option for the cell, the text rectangle
    // and whether the text is wider than it.
    bool IsTextCutOff(const QModelIndex &index) const
    {
        // Builds the option by hand, as no paint is under way, and shortens it just as paint does;
        // a change to the layout there must be made here too.
        QStyleOptionViewItem opt;
        opt.initFrom(FTree);
        opt.rect = FTree->visualRect(index);
        opt.features |= QStyleOptionViewItem::HasDisplay;
        initStyleOption(&opt, index);
        QTreeWidgetItem *node = FTree->itemFromIndex(index);
        EndBeforeButtons(opt, FTree->FilterButtonRect(node), FTree->CustomButtonRect(node, index.column()));
        return !opt.text.isEmpty() && opt.fontMetrics.horizontalAdvance(opt.text) > TextRect(opt).width();
    }

private:
    // The content ends before the buttons of the row.
    void EndBeforeButtons(QStyleOptionViewItem &opt, const QRect &filter, const QRect &custom) const
    {
        // Only cells that reach under the button are shortened; cells ending left of it keep their
        // full width.
        if (!filter.isEmpty() && filter.left() < opt.rect.right())
            opt.rect.setRight(std::min(opt.rect.right(), filter.left() - FTree->ScaleValue(2)));
        if (!custom.isEmpty())
            opt.rect.setRight(std::min(opt.rect.right(), custom.left() - 1));
    }
    // Used for painting and for the cut-off test. The margin is taken off on both sides, so the
    // usable width shrinks by twice its value.
    QRect TextRect(const QStyleOptionViewItem &opt) const
    {
        QStyle *style = FTree->style();
        QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, FTree);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FTree) + 1;
        textRect.adjust(margin, 0, -margin, 0);
        return textRect;
    }
    // With focus the selection is an opaque rounded box with a border; without focus it is a plain
    // fill blended over the background, with SelectionBlendFactor as alpha from 0 to 255.
    void paintDarkSelection(QPainter *painter, const QRect &rect) const
    {
        const TVTColors &colors = FTree->Colors;
        if (FTree->hasFocus()) {
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->setPen(ColorToQColor(colors.FocusedSelectionBorderColor));
            painter->setBrush(ColorToQColor(colors.FocusedSelectionColor));
            const qreal r = FTree->SelectionCurveRadius;
            // The half pixel inset puts the one pixel pen on pixel centres, so the border stays
            // sharp under antialiasing and inside the cell.
            painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setBrush(Qt::NoBrush);
        } else {
            QColor blended = ColorToQColor(colors.UnfocusedSelectionColor);
            blended.setAlpha(FTree->SelectionBlendFactor);
            painter->fillRect(rect, blended);
        }
    }
    void paintFilterButton(QPainter *painter, const QRect &rect) const
    {
        // A small funnel with a plus: show what the filter hides.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        const QColor ink = FTree->DarkTheme() ? QColor(0xF0, 0xF0, 0xF0) : QColor(0x40, 0x40, 0x40);
        painter->setPen(QPen(ink, 1));
        painter->setBrush(Qt::NoBrush);
        const QRectF r = QRectF(rect).adjusted(1.5, 2.5, -1.5, -2.5);
        QPainterPath funnel;
        funnel.moveTo(r.left(), r.top());
        funnel.lineTo(r.right(), r.top());
        funnel.lineTo(r.center().x() + 1, r.center().y());
        funnel.lineTo(r.center().x() + 1, r.bottom());
        funnel.lineTo(r.center().x() - 1, r.bottom() - 2);
        funnel.lineTo(r.center().x() - 1, r.center().y());
        funnel.closeSubpath();
        painter->drawPath(funnel);
        painter->restore();
    }

    TVirtualStringTree *FTree;
};

// Sets up the delegate, loading on expansion, and the cleanup of the two node pointers kept
// between mouse events. Both are raw pointers, so a further one of this kind must be added to the
// removal and reset handlers below.
TVirtualStringTree::TVirtualStringTree(QWidget *parent) : QTreeWidget(parent)
{
    setItemDelegate(new TVirtualTreeDelegate(this));
    // Without tracking, move events arrive only while a button is held, and the hot node would not
    // follow the pointer.
    setMouseTracking(true);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) { LoadChildrenOf(node); });
    // A node that leaves the tree (deleted or taken) is no longer hot or
    // pressed: the next mouse move would otherwise repaint a freed item.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &parent, int first, int last) {
                // Climbs from each kept node to the root, since removing a row removes its whole
                // subtree: taking rows 2 to 4 of a parent also clears a pointer to a grandchild
                // below row 3.
                for (QTreeWidgetItem **kept : {&FHotNode, &FPressedCustomButtonNode})
                    for (QModelIndex at = *kept ? indexFromItem(*kept) : QModelIndex(); at.isValid(); at = at.parent())
                        if (at.parent() == parent && at.row() >= first && at.row() <= last) {
                            *kept = nullptr;
                            break;
                        }
            });
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { FHotNode = FPressedCustomButtonNode = nullptr; });
    // The view shows and hides a scroll bar through the container around it.
    horizontalScrollBar()->parentWidget()->installEventFilter(this);
    // Needs the two scroll bars to sit in containers of their own, which eventFilter checks before
    // it reports anything.
    verticalScrollBar()->parentWidget()->installEventFilter(this);
}

bool TVirtualStringTree::eventFilter(QObject *watched, QEvent *event)
{
    // Scroll notices: a scroll bar that shows or hides is reported.
    const QObject *horizontal = horizontalScrollBar()->parentWidget();
    const QObject *vertical = verticalScrollBar()->parentWidget();
    // If both scroll bars shared one parent, a notice could not be told apart, so none is sent.
    // The host gets 0 for the horizontal and 1 for the vertical bar.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && OnShowScrollbar && horizontal != vertical &&
        (watched == horizontal || watched == vertical))
        OnShowScrollbar(this, watched == horizontal ? 0 : 1, event->type() == QEvent::Show);
    // The event is only observed and still goes on to the base class.
    return QTreeWidget::eventFilter(watched, event);
}

// Scales a size for 96 dpi to the screen's, through a whole percentage and truncating at the end:
// 120 dpi gives 125 percent, so 16 becomes 20; 110 dpi gives 115 percent, so 16 becomes 18.
int TVirtualStringTree::ScaleValue(int n) const
{
    return n * int(std::lround(logicalDpiY() * 100.0 / 96)) / 100;
}

void TVirtualStringTree::SetHighlightedText(const QString &value)
{
    // Only stores the text; cells show it at their next paint, so the caller has to cause a
    // repaint.
    FHighlightedText = value;
}

TColor TVirtualStringTree::HighlightColor() const
{
    return FDarkTheme ? TColor(0x009999) : TColor(0x00FFFF); // yellow
}

TColor TVirtualStringTree::SelectedHighlightColor() const
{
    return FDarkTheme ? TColor(0x007799) : TColor(0x00BBFF);
}

// --- Filter button ---------------------------------------------------------------------------------

bool TVirtualStringTree::HasInvisibleChildren(const QTreeWidgetItem *Node)
{
    return Node && Node->data(0, HasInvisibleChildrenRole).toBool();
}

// False stores an empty value instead of false, which reads back as not marked. Writing item data
// can make the tree emit itemChanged, which handlers of that signal should expect.
void TVirtualStringTree::SetHasInvisibleChildren(QTreeWidgetItem *Node, bool Value)
{
    if (Node)
        Node->setData(0, HasInvisibleChildrenRole, Value ? QVariant(true) : QVariant());
}

// Empty unless the node is the hot one and is marked. The place comes from the viewport, not from
// a column: at 96 dpi in a viewport 300 wide, x is 270, and in a row 20 high the button sits 2
// below the row's top.
QRect TVirtualStringTree::FilterButtonRect(QTreeWidgetItem *Node) const
{
    if (!Node || !ShowFilterButton || Node != FHotNode || !HasInvisibleChildren(Node))
        return {};
    const QRect row = visualItemRect(Node);
    const int s16 = ScaleValue(16);
    const int right = viewport()->width();
    const int y = row.top() + (row.height() > s16 ? (row.height() - s16) / 2 : 0);
    return {right - ScaleValue(30), y, s16, s16};
}

// Shows the whole subtree and clears its marks, then tells the host, and expands the node last, so
// the callback runs with the children already unhidden.
void TVirtualStringTree::RevealHiddenChildren(QTreeWidgetItem *Node)
{
    if (!Node)
        return;
    // A std::function captured by reference, so that the lambda can call itself for each level.
    const std::function<void(QTreeWidgetItem *)> reveal = [&reveal](QTreeWidgetItem *node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem *child = node->child(i);
            child->setHidden(false);
            SetHasInvisibleChildren(child, false);
            reveal(child);
        }
    };
    reveal(Node);
    SetHasInvisibleChildren(Node, false);
    if (OnFilterButtonClick)
        OnFilterButtonClick(this, Node);
    // Expanding a collapsed node emits itemExpanded, which may load children through
    // LoadChildrenOf.
    Node->setExpanded(true);
    viewport()->update(visualItemRect(Node));
}

// --- Custom buttons ----------------------------------------------------------------------------------

QRect TVirtualStringTree::CustomButtonRect(QTreeWidgetItem *Node, int Column) const
{
    // The cheap tests come first and the host's OnCustomButtonShow last. Painting, mouse moves,
    // presses and tooltips all pass through here, so that callback should be quick.
    if (!Node || !OnCustomButtonShow || (OnlyHotNodeShowCustomButton && Node != FHotNode))
        return {};
    // An empty CustomButtonColumn sets no limit, so each column can have the button.
    if (!CustomButtonColumn.isEmpty() && !CustomButtonColumn.contains(Column))
        return {};
    if (!OnCustomButtonShow(Node))
        return {};
    const QRect cell = visualRect(indexFromItem(Node, Column));
    const int s16 = ScaleValue(16);
    // QRect::right() is the last pixel inside, hence the plus 1: a cell from 100 to 199 at 96 dpi
    // gives x = 200 - 16 - 2 = 182.
    int x = cell.right() + 1 - s16 - ScaleValue(2);
    int y = cell.top() + (cell.height() > s16 ? (cell.height() - s16) / 2 : 0);
    // The host may shift the position, but the size stays the scaled 16 by 16.
    if (OnCustomButtonAdjustPosition)
        OnCustomButtonAdjustPosition(Node, cell, x, y);
    return {x, y, s16, s16};
}

void TVirtualStringTree::SetHotNode(QTreeWidgetItem *node)
{
    if (node == FHotNode)
        return;
    // update() only schedules the repaint, so the old row is drawn after FHotNode has changed and
    // loses its buttons.
    if (FHotNode)
        viewport()->update(visualItemRect(FHotNode));
    FHotNode = node;
    if (FHotNode)
        viewport()->update(visualItemRect(FHotNode));
}

void TVirtualStringTree::mouseMoveEvent(QMouseEvent *event)
{
    QTreeWidgetItem *node = itemAt(event->position().toPoint());
    // Must precede the rectangle query, because with OnlyHotNodeShowCustomButton a node that is
    // not yet hot has no button.
    SetHotNode(node);
    const int column = columnAt(event->position().toPoint().x());
    const bool hot = node && CustomButtonRect(node, column).contains(event->position().toPoint());
    // The row is repainted only when the pointer enters or leaves the button, not at each move.
    if (hot != FHotCustomButton) {
        FHotCustomButton = hot;
        if (node)
            viewport()->update(visualItemRect(node));
    }
    Qt::CursorShape cursor = Qt::ArrowCursor;
    if (hot && OnCustomButtonGetCursor) {
        OnCustomButtonGetCursor(this, cursor);
        viewport()->setCursor(cursor);
    } else {
        viewport()->unsetCursor();
    }
    QTreeWidget::mouseMoveEvent(event);
}

void TVirtualStringTree::leaveEvent(QEvent *event)
{
    SetHotNode(nullptr);
    FHotCustomButton = false;
    QTreeWidget::leaveEvent(event);
}

// A press on a button is handled here and returns before the base class, so it neither selects the
// row nor changes the current node. The filter button is tested first and wins where both overlap.
void TVirtualStringTree::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        QTreeWidgetItem *node = itemAt(at);
        // A press can come without a move before it, for instance after the rows have scrolled
        // under a resting pointer.
        SetHotNode(node);
        // The click area is larger than the picture: the full row height and the whole strip from
        // the button's left edge to the viewport's right edge.
        if (node && ShowFilterButton && HasInvisibleChildren(node) &&
            at.x() >= viewport()->width() - ScaleValue(30)) {
            RevealHiddenChildren(node);
            event->accept();
            return;
        }
        const int column = columnAt(at.x());
        const QRect custom = CustomButtonRect(node, column);
        // Only x is compared, as the row is already known from itemAt; the button reacts over the
        // full height of its row.
        if (!custom.isEmpty() && at.x() >= custom.left() && at.x() <= custom.left() + ScaleValue(16)) {
            if (OnCustomButtonClick)
                OnCustomButtonClick(this, node);
            FPressedCustomButtonNode = node;
            viewport()->update(visualItemRect(node));
            event->accept();
            return;
        }
    }
    QTreeWidget::mousePressEvent(event);
}

void TVirtualStringTree::mouseReleaseEvent(QMouseEvent *event)
{
    // Runs for the release of whichever mouse button; the pointer is cleared first, so the
    // scheduled repaint shows the button unpressed.
    if (FPressedCustomButtonNode) {
        QTreeWidgetItem *node = FPressedCustomButtonNode;
        FPressedCustomButtonNode = nullptr;
        viewport()->update(visualItemRect(node));
    }
    QTreeWidget::mouseReleaseEvent(event);
}

bool TVirtualStringTree::IsTextCutOff(const QModelIndex &index) const
{
    // The cast gives null if another delegate has been set on the tree, and the text then counts
    // as not cut off.
    const auto *delegate = dynamic_cast<const TVirtualTreeDelegate *>(itemDelegate());
    return index.isValid() && delegate && delegate->IsTextCutOff(index);
}

// Answers tooltip requests in order: custom button hint, then the full text of a cut-off cell,
// then the base class. While Filtering is set a request is swallowed before a node is looked up.
bool TVirtualStringTree::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        if (Filtering)
            return true;
        const QPoint at = static_cast<QHelpEvent *>(event)->pos();
        QTreeWidgetItem *node = itemAt(at);
        const QRect custom = CustomButtonRect(node, columnAt(at.x()));
        if (!custom.isEmpty() && OnCustomButtonObtainHint) {
            // The hint area reaches from the button's top down to the bottom of the row, and the
            // tip stays up while the pointer is inside it.
            const QRect area(custom.topLeft(), QPoint(custom.right(), visualItemRect(node).bottom()));
            const QString hint = OnCustomButtonObtainHint(node);
            if (area.contains(at) && !hint.isEmpty()) {
                const QPoint where(area.right() + 1 + ScaleValue(4), area.center().y());
                QToolTip::showText(viewport()->mapToGlobal(where), hint, viewport(), area);
                return true;
            }
        }
        if (ShowCutOffTextHints && node) {
            const QModelIndex index = indexAt(at);
            if (IsTextCutOff(index)) {
                QToolTip::showText(viewport()->mapToGlobal(at), index.data(Qt::DisplayRole).toString(), viewport(),
                                   visualRect(index));
                return true;
            }
        }
    }
    return QTreeWidget::viewportEvent(event);
}

// --- Space, messages, buttons, loading, focus ---------------------------------------------------------

void TVirtualStringTree::SetTopSpace(int value)
{
    // Negative values count as 0. With no band left updateGeometries sets no margins itself, so
    // the plain header margin has to be put back here or the old band could remain.
    FTopSpace = std::max(0, value);
    if (FTopSpace == 0)
        setViewportMargins(0, header()->isHidden() ? 0 : header()->sizeHint().height(), 0, FBottomSpace);
    updateGeometries();
    viewport()->update();
}

void TVirtualStringTree::SetBottomSpace(int value)
{
    FBottomSpace = std::max(0, value);
    // With a top band in use this is skipped, because updateGeometries then sets all margins
    // anyway.
    if (FTopSpace == 0)
        setViewportMargins(0, header()->isHidden() ? 0 : header()->sizeHint().height(), 0, FBottomSpace);
    updateGeometries();
    viewport()->update();
}

void TVirtualStringTree::updateGeometries()
{
    // Setting the margins lays the view out again, which comes back here;
    // the base would then take the band away.
    if (FInUpdateGeometries)
        return;
    // Each way out below must clear this flag again, or later layouts would be ignored.
    FInUpdateGeometries = true;
    QTreeWidget::updateGeometries();
    if (FTopSpace <= 0 && FBottomSpace <= 0) {
        FInUpdateGeometries = false;
        return;
    }
    // The bands lie above the viewport, below the header, and below it.
    int headerHeight = 0;
    if (!header()->isHidden())
        headerHeight = std::min(std::max(header()->minimumHeight(), header()->sizeHint().height()),
                                header()->maximumHeight());
    // With a header of 24 and a top band of 22 the viewport starts 46 below the top; the header is
    // then moved back up by 46, which leaves the band between header and rows.
    setViewportMargins(0, headerHeight + FTopSpace, 0, FBottomSpace);
    const QRect view = viewport()->geometry();
    header()->setGeometry(view.left(), view.top() - FTopSpace - headerHeight, view.width(), headerHeight);
    FInUpdateGeometries = false;
}

// The top band lies outside the viewport, so painting the rows doesn't reach it. It is filled on
// the widget itself, before the base class handles the paint event.
bool TVirtualStringTree::event(QEvent *event)
{
    if (event->type() == QEvent::Paint && FTopSpace > 0) {
        QPainter painter(this);
        const QRect view = viewport()->geometry();
        painter.fillRect(QRect(view.left(), view.top() - FTopSpace, view.width(), FTopSpace),
                         palette().color(QPalette::Base));
    }
    return QTreeWidget::event(event);
}

void TVirtualStringTree::SetNoNodeVisibleMessage(const QString &value)
{
    if (value == FNoNodeVisibleMessage)
        return;
    FNoNodeVisibleMessage = value;
    viewport()->update();
}

void TVirtualStringTree::SetEmptyMessageAlignCenter(bool value)
{
    if (value == FEmptyMessageAlignCenter)
        return;
    FEmptyMessageAlignCenter = value;
    viewport()->update();
}

// An empty tree gives EmptyListMessage; a tree whose top-level nodes are all hidden gives
// FNoNodeVisibleMessage. Looking at the top level is enough, since a child can't show below a
// hidden parent.
QString TVirtualStringTree::ShownMessage() const
{
    if (topLevelItemCount() == 0)
        return EmptyListMessage;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (!topLevelItem(i)->isHidden())
            return {};
    return FNoNodeVisibleMessage;
}

void TVirtualStringTree::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so the message lies on top of the empty viewport.
    QTreeWidget::paintEvent(event);
    const QString message = ShownMessage();
    if (message.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const QRect area = viewport()->rect().adjusted(3, 2, -2, -2);
    // The centred message stays on one line, the other one wraps at the viewport's width.
    painter.drawText(area, FEmptyMessageAlignCenter ? Qt::AlignCenter | Qt::TextSingleLine
                                                    : Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     message);
}

// Only top-level nodes can lose their button. HideExpandButtonForFirstLevelNode removes it in all
// cases, the WithoutSiblings option only when there is a single top-level node, and hidden nodes
// count as siblings.
bool TVirtualStringTree::HasExpandButton(QTreeWidgetItem *Node) const
{
    if (!Node || Node->parent())
        return true;
    if (!HideExpandButtonForFirstLevelNodeWithoutSiblings && !HideExpandButtonForFirstLevelNode)
        return true;
    return topLevelItemCount() > 1 && !HideExpandButtonForFirstLevelNode;
}

void TVirtualStringTree::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QTreeWidget::drawRow(painter, option, index);
    // The repair below assumes the indent lies left of the cell, so right-to-left layouts are left
    // out.
    if (!FDarkTheme || !selectionModel() || !selectionModel()->isSelected(index) || isRightToLeft())
        return;
    // A style that shows decorations selected fills a selected row's indent
    // with the selection colour; the dark selection is the cells' own band,
    // so the indent is painted plain again, with its button.
    const int start = header()->sectionViewportPosition(treePosition() < 0 ? 0 : treePosition());
    const QRect cell = visualRect(index.siblingAtColumn(treePosition() < 0 ? 0 : treePosition()));
    // Nothing to repaint when the cell starts at the column's edge, as a top-level cell without
    // root decoration does.
    if (cell.left() <= start)
        return;
    const QRect indent(start, option.rect.top(), cell.left() - start, option.rect.height());
    painter->fillRect(indent, viewport()->palette().brush(viewport()->backgroundRole()));
    // The fill has also wiped out the expand button, so it is drawn once more.
    drawBranches(painter, indent, index);
}

void TVirtualStringTree::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    QTreeWidgetItem *node = itemFromIndex(index);
    if (!HasExpandButton(node))
        return;
    // A node marked with ShowIndicator counts as a parent before its children are loaded;
    // otherwise it would have no button to load them with.
    const bool hasChildren =
        node && (node->childCount() > 0 || node->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator);
    if (!FDarkTheme) {
        QTreeWidget::drawBranches(painter, rect, index);
        return;
    }
    // The dark selection is the cells' own band; the indent stays plain.
    if (!hasChildren)
        return;
    // The button box: the last indentation step before the item, 16 design
    // pixels high, centred on the row.
    const double s = logicalDpiY() / 96.0;
    const int box = int(16 * s);
    // With an indentation of 20, a box of 16 and a rect ending at pixel 39, x is 40 - 20 + 2 = 22.
    const QRect button(rect.right() + 1 - indentation() + (indentation() - box) / 2,
                       rect.top() + (rect.height() - box) / 2, box, box);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(ColorToQColor(0xB0B0B0));
    const QPoint o = button.topLeft();
    if (node->isExpanded()) {
        const int a = int(6 * s), b = int(6 * s), c = int(10 * s);
        painter->setBrush(ColorToQColor(0xAAAAAA));
        // At 96 dpi the corners are (6,10), (11,10) and (11,5): a filled triangle with its right
        // angle at the bottom right.
        const QPoint points[] = {o + QPoint(b, c), o + QPoint(b + a - 1, c), o + QPoint(b + a - 1, c - a + 1)};
        painter->drawPolygon(points, 3);
    } else {
        const int a = int(5 * s), b = int(7 * s), c = int(4 * s);
        painter->setBrush(palette().color(QPalette::Base));
        // At 96 dpi the corners are (7,4), (11,8) and (7,12): a triangle pointing right.
        const QPoint points[] = {o + QPoint(b, c), o + QPoint(b + a - 1, c + a - 1), o + QPoint(b, c + 2 * a - 2)};
        painter->drawPolygon(points, 3);
    }
    painter->restore();
}

void TVirtualStringTree::SetHasChildren(QTreeWidgetItem *Node, bool Value)
{
    if (Node)
        Node->setChildIndicatorPolicy(Value ? QTreeWidgetItem::ShowIndicator
                                            : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// Runs on each expansion but asks the host only for a node that is marked as having children and
// has none yet, so loaded children are not fetched twice.
void TVirtualStringTree::LoadChildrenOf(QTreeWidgetItem *node)
{
    // A tree without GetChildItems loads its nodes' children itself, maybe
    // later: their marks stay as it sets them.
    if (!node || !GetChildItems || node->childCount() > 0 ||
        node->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator)
        return;
    GetChildItems(node);
    // The host found nothing, so the mark goes; the node loses its button and is not asked about
    // again unless SetHasChildren marks it anew.
    if (node->childCount() == 0)
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TVirtualStringTree::SetAllowFocus(bool value)
{
    FAllowFocus = value;
    // The policy stops focus by mouse and Tab; focusInEvent handles focus set in code.
    setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
    if (!value && hasFocus())
        clearFocus();
}

void TVirtualStringTree::focusInEvent(QFocusEvent *event)
{
    // Focus asked for in code is given back as well.
    if (!FAllowFocus) {
        clearFocus();
        return;
    }
    QTreeWidget::focusInEvent(event);
}

// isVisible() is also false when a parent is hidden, so a tree on a hidden page can't take focus.
bool TVirtualStringTree::CanFocus() const
{
    return FAllowFocus && isEnabled() && isVisible() && window()->isEnabled();
}

void TVirtualStringTree::SetDarkTheme(bool value)
{
    // Only stores the value; the colours change at the next paint, which the caller has to bring
    // about.
    FDarkTheme = value;
}
