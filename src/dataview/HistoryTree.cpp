/*
 * Paints and steers a tree in which a vertical bar, drawn beside the rows of an open group, takes
 * the place of the expand button. trackMouse turns a mouse position into shared state: the hot
 * group, the hot cell and whether the pointer is on that cell's "..." button. The press and
 * release handlers act on this state, and drawBranches and the cell delegate paint from it, so a
 * change has to repaint the viewport. Row heights come from DefaultNodeHeight and MultiLineHeight
 * through the delegate's sizeHint.
 */
#include "HistoryTree.h"

#include "DataEditOptions.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int BarWidth = 4;

// Paints a child's query in line with its group's and the "..." button of
// the cell under the mouse.
class THistoryCellDelegate : public QStyledItemDelegate {
public:
    explicit THistoryCellDelegate(THistoryTree *tree) : QStyledItemDelegate(tree), FTree(tree) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem shifted = option;
        if (index.column() == 0 && index.parent().isValid())
            shifted.rect.adjust(-FTree->indentation(), 0, 0, 0);
        // A multi-line row wraps its texts; the others keep to one line,
        // centred; both end in an ellipsis where the text goes on.
        initStyleOption(&shifted, index);
        // These settings have to follow initStyleOption, which fills the text, alignment and
        // features from the model and would overwrite them.
        shifted.textElideMode = Qt::ElideRight;
        if (isMultiLine(index)) {
            shifted.features |= QStyleOptionViewItem::WrapText;
            shifted.displayAlignment = Qt::AlignLeft | Qt::AlignTop;
        } else {
            shifted.features &= ~QStyleOptionViewItem::WrapText;
            shifted.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
            shifted.text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        }
        const QWidget *widget = shifted.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &shifted, painter, widget);
        // Only the first two columns have the button, the same limit that trackMouse sets for the
        // hot cell.
        if (index.column() > 1 || FTree->HotCell() != index)
            return;
        paintEllipsis(painter, FTree->EllipsisRect(index));
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(isMultiLine(index) ? FTree->MultiLineHeight(index) : FTree->DefaultNodeHeight());
        return size;
    }

private:
    bool isMultiLine(const QModelIndex &index) const
    {
        // The flag is read from column 0, so the cells of one row agree on their height and
        // wrapping.
        return index.sibling(index.row(), 0).data(THistoryTree::MultiLineRole).toBool();
    }

    void paintEllipsis(QPainter *painter, const QRect &button) const
    {
        const bool hot = FTree->EllipsisHot();
        // Dragging off the button while the mouse is held shows it raised again.
        const bool pressed = hot && FTree->EllipsisPressed();
        painter->save();
        if (DataEditOptionDarkTheme()) {
            painter->fillRect(button, QColor(112, 112, 112));
            const QRect face = button.adjusted(1, 1, -1, -1);
            painter->fillRect(face, THistoryTree::EllipsisFaceColor(hot, pressed));
            painter->setPen(QColor(240, 240, 240));
            painter->drawText(face.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("..."));
        } else {
            QStyleOptionButton style;
            style.initFrom(FTree->viewport());
            style.rect = button;
            style.text = QStringLiteral("...");
            style.state = QStyle::State_Enabled | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
            if (hot)
                style.state |= QStyle::State_MouseOver;
            FTree->style()->drawControl(QStyle::CE_PushButton, &style, painter, FTree);
        }
        painter->restore();
    }

    THistoryTree *FTree;
};

} // namespace

THistoryTree::THistoryTree(QWidget *parent) : QTreeWidget(parent)
{
    // The user opens groups through their bars only.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    // Without tracking, moves arrive only while a button is held, and the hot bar and "..." button
    // would not follow the pointer.
    setMouseTracking(true);
    setItemDelegate(new THistoryCellDelegate(this));
    // Wrapped rows are as high as their texts in the columns' widths.
    connect(header(), &QHeaderView::sectionResized, this, [this] { scheduleDelayedItemsLayout(); });
}

int THistoryTree::DefaultNodeHeight() const
{
    // Zero or less means a height taken from the font: a 12 pixel font gives 20, a 16 pixel font
    // 22.
    return FDefaultNodeHeight > 0 ? FDefaultNodeHeight : std::max(20, fontMetrics().height() + 6);
}

void THistoryTree::SetDefaultNodeHeight(int height)
{
    FDefaultNodeHeight = height;
    scheduleDelayedItemsLayout();
}

int THistoryTree::MultiLineHeight(const QModelIndex &index) const
{
    const QFontMetrics metrics(font());
    const auto wrapped = [&](int column) {
        const QString text = index.sibling(index.row(), column).data(Qt::DisplayRole).toString();
        const int width = std::max(1, columnWidth(column));
        // The huge height leaves room for a text of nearly any length; only the column's width
        // makes it wrap.
        return metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height();
    };
    // The cap is the height of four lines plus 4. At 15 pixels a line, a two-line text gets 34 and
    // a ten-line text is cut to 64.
    const int highest = metrics.boundingRect(QRect(0, 0, 200, 1 << 20), Qt::TextWordWrap,
                                             QStringLiteral("Wp\nWp\nWp\nWp")).height() + 4;
    return std::min(std::max(wrapped(0), wrapped(1)) + 4, highest);
}

QColor THistoryTree::BarColor(bool hot, bool dark)
{
    if (hot)
        return QColor(0xA0, 0xA0, 0xA4); // medium grey
    return dark ? QColor(0x80, 0x80, 0x80) : QColor(0xC0, 0xC0, 0xC0);
}

QColor THistoryTree::EllipsisFaceColor(bool hot, bool pressed)
{
    if (pressed)
        return QColor(80, 80, 80);
    return hot ? QColor(88, 88, 88) : QColor(72, 72, 72);
}

QRect THistoryTree::EllipsisRect(const QModelIndex &index) const
{
    const QRect cell = visualRect(index);
    const int side = std::min(DefaultNodeHeight(), cell.height());
    // A square at the right end of the cell's top line. right() is the last pixel inside, so a
    // cell covering 0 to 99 with a side of 20 gives a button covering 80 to 99.
    return QRect(cell.right() - side + 1, cell.top(), side, side);
}

// Called for one row at a time, so an open group's bar is pieced together from its rows. A closed
// group keeps the usual expand button, and a top-level row without children gets nothing.
void THistoryTree::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    QTreeWidgetItem *node = itemFromIndex(index);
    if (!node)
        return;
    QTreeWidgetItem *group = node->parent() ? node->parent() : node;
    if (!node->parent() && node->childCount() > 0 && !node->isExpanded()) {
        QTreeWidget::drawBranches(painter, rect, index);
        return;
    }
    if (!node->parent() && node->childCount() == 0)
        return;
    // An open group: no expand button, a bar over its rows instead.
    const bool first = node == group;
    const bool last = node->parent() && group->indexOfChild(node) == group->childCount() - 1;
    // Centres the bar in the indentation: with 20 pixels it starts 8 from the column's left edge.
    // The section's viewport position makes it follow horizontal scrolling.
    const int left = header()->sectionViewportPosition(0) + (indentation() - BarWidth) / 2;
    // Only the group's own row and its last child leave a gap of 4; the rows between fill their
    // full height, so the pieces join without breaks.
    const int top = rect.top() + (first ? 4 : 0);
    const int bottom = rect.bottom() + 1 - (last ? 4 : 0);
    painter->fillRect(QRect(left, top, BarWidth, std::max(0, bottom - top)),
                      BarColor(group == FHotGroup, DataEditOptionDarkTheme()));
}

void THistoryTree::trackMouse(const QPoint &at)
{
    QTreeWidgetItem *node = itemAt(at);
    const int left = header()->sectionViewportPosition(0);
    QTreeWidgetItem *hot = nullptr;
    // The strip counts on child rows as well, so the whole length of the bar belongs to the group.
    if (node && at.x() >= left && at.x() < left + indentation())
        hot = node->parent() ? node->parent() : node;
    const QModelIndex index = indexAt(at);
    // A persistent index follows its cell when rows are inserted or removed above it, and turns
    // invalid when its own row goes.
    const QPersistentModelIndex cell = index.isValid() && index.column() <= 1 ? QPersistentModelIndex(index)
                                                                             : QPersistentModelIndex();
    const bool ellipsisHot = cell.isValid() && EllipsisRect(cell).contains(at);
    // Repaints only on a change, not on every mouse move.
    if (hot != FHotGroup || cell != FHotCell || ellipsisHot != FEllipsisHot) {
        FHotGroup = hot;
        FHotCell = cell;
        FEllipsisHot = ellipsisHot;
        viewport()->update();
    }
}

void THistoryTree::mouseMoveEvent(QMouseEvent *event)
{
    trackMouse(event->position().toPoint());
    QTreeWidget::mouseMoveEvent(event);
}

void THistoryTree::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Brings the state up to date first, as a press can come without a move before it.
    trackMouse(at);
    if (itemAt(at) && FHotGroup && FHotGroup->childCount() > 0) {
        FHotGroup->setExpanded(!FHotGroup->isExpanded());
        // A press on the bar beside a child folds that child away, so the group becomes the
        // current row. The base class does not see this press.
        setCurrentItem(FHotGroup);
        viewport()->update();
        event->accept();
        return;
    }
    FEllipsisPressed = event->button() == Qt::LeftButton && FEllipsisHot;
    if (FEllipsisPressed)
        viewport()->update();
    QTreeWidget::mousePressEvent(event);
}

void THistoryTree::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Decided, and the cell copied, before the base handler runs: it emits the click signals, and
    // their slots may change the tree or the hot state.
    const bool click = FEllipsisPressed && FHotCell.isValid() && EllipsisRect(FHotCell).contains(at);
    const QPersistentModelIndex cell = FHotCell;
    // Cleared before the callback, so a dialog opened from there does not leave the button marked
    // as pressed.
    FEllipsisPressed = false;
    QTreeWidget::mouseReleaseEvent(event);
    viewport()->update();
    if (click && OnEllipsisClick)
        OnEllipsisClick(itemFromIndex(cell), cell.column());
}

void THistoryTree::leaveEvent(QEvent *event)
{
    // No move arrives once the pointer is outside, so the bar and button would otherwise stay lit.
    // Clearing the pressed flag also drops a click that was begun.
    FHotGroup = nullptr;
    FHotCell = QPersistentModelIndex();
    FEllipsisHot = false;
    FEllipsisPressed = false;
    viewport()->update();
    QTreeWidget::leaveEvent(event);
}
