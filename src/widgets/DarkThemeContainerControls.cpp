/*
 * Paints page controls, tab sheets, speed buttons, list views and splitter handles in the dark
 * theme's colours, and otherwise leaves them to their Qt or themed base classes. The colours live
 * in the outer control: the tab bar reads them from its TPageControl and the header from its
 * TListView, so a change there needs a repaint of the inner widget too. The page control and its
 * tab bar both draw the line under the tabs, each in its own coordinates, because the bar can
 * cover the part drawn by the control.
 */
#include "DarkThemeContainerControls.h"

#include "ZelmoraOptions.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QToolButton>

namespace {

QColor qc(TColor color) { return ColorToQColor(color); }

// A size in 96-DPI units on a widget's screen.
int Scaled(const QWidget *widget, int value) { return qRound(value * widget->logicalDpiX() / 96.0); }

// The two halves of the tab row's scroll arrows, as the tab bar names them.
bool IsScrollArrow(const QObject *object, bool *pointsLeft)
{
    // Tells the arrows by their type: a tool button without an arrow is turned down. The direction
    // is optional and is written only for a tool button; up counts as left, for tab rows that run
    // vertically.
    const auto *button = qobject_cast<const QToolButton *>(object);
    if (!button)
        return false;
    if (pointsLeft)
        *pointsLeft = button->arrowType() == Qt::LeftArrow || button->arrowType() == Qt::UpArrow;
    return button->arrowType() != Qt::NoArrow;
}

// The line in the border colour under a page control's tab row, open below
// the active tab; x and the tab's box are in the painter's coordinates.
void DrawLineUnderTabs(QPainter &painter, TColor border, int y, const QRect &activeTab, int width)
{
    // For a tab from 40 to 99 in a width of 300 the line runs from 0 to 39 and from 100 to 299. A
    // part with no room, beside a tab that touches the edge, is left out.
    painter.setPen(qc(border));
    if (activeTab.left() - 1 >= 0)
        painter.drawLine(0, y, activeTab.left() - 1, y);
    if (activeTab.right() + 1 < width)
        painter.drawLine(activeTab.right() + 1, y, width - 1, y);
}

} // namespace

// ---- Page control -------------------------------------------------------------------------

TPageControlTabBar::TPageControlTabBar(TPageControl *pageControl)
    : QTabBar(pageControl), FPageControl(pageControl)
{
    // The name QTabWidget gives its own tab bar, so that a search or a style sheet by that name
    // still finds this one.
    setObjectName(QStringLiteral("qt_tabwidget_tabbar"));
}

QSize TPageControlTabBar::tabSizeHint(int index) const
{
    if (!FPageControl->DarkTheme())
        return QTabBar::tabSizeHint(index);
    // Eight units of room on each side of the caption, three above and below.
    const QFontMetrics metrics(font());
    // At 96 DPI a caption 50 wide in a font 16 high gives a tab of 66 × 26, or 88 × 26 with an
    // icon.
    int width = metrics.horizontalAdvance(tabText(index)) + 2 * Scaled(this, 8);
    // Matches paintEvent, which puts a 16-pixel icon 6 pixels in and moves the caption by 22;
    // change them together.
    if (!tabIcon(index).isNull())
        width += 22;
    const int height = qMax(metrics.height(), tabIcon(index).isNull() ? 0 : 16) + 2 * Scaled(this, 3) + 4;
    return {width, height};
}

void TPageControlTabBar::paintEvent(QPaintEvent *event)
{
    if (!FPageControl->DarkTheme()) {
        QTabBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), qc(FPageControl->ColorInactiveBG()));
    painter.setFont(font());
    // Paints one tab whole. Its order counts: the fill covers whatever a neighbour painted in this
    // box, then come the outline, icon, caption and focus rectangle.
    const auto paintTab = [&](int index) {
        const bool selected = index == currentIndex();
        QRect box = tabRect(index);
        // The inactive tabs reach down to the line under the row.
        if (!selected)
            box.adjust(-2, 0, 3, 3);
        painter.fillRect(box, qc(selected ? FPageControl->ColorActiveBG() : FPageControl->ColorInactiveBG()));
        painter.setPen(qc(FPageControl->ColorBorder()));
        painter.setBrush(Qt::NoBrush);
        if (selected) {
            // Open below: the active tab runs on into its page.
            painter.drawPolyline(QPolygon({box.bottomLeft(), box.topLeft(), box.topRight(), box.bottomRight()}));
        } else {
            painter.drawRect(box.adjusted(0, 0, -1, -1));
        }
        // A copy, because the icon and the raised caption of the active tab shift the text but not
        // the box.
        QRect text = box;
        if (!tabIcon(index).isNull()) {
            tabIcon(index).paint(&painter, QRect(box.left() + 6, box.top() + 2, 16, 16));
            text.setLeft(text.left() + 22);
        }
        if (selected)
            text.translate(0, -1);
        painter.setPen(qc(selected ? FPageControl->ColorActiveText() : FPageControl->ColorInactiveText()));
        painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, tabText(index));
        if (selected && hasFocus()) {
            QPen dotted(qc(FPageControl->ColorActiveText()), 1, Qt::DotLine);
            painter.setPen(dotted);
            painter.setBrush(Qt::NoBrush);
            // Taken from tabRect rather than the box, three pixels inside the tab; the odd - 4
            // allows for the pen's extra pixel at the right and bottom.
            painter.drawRect(tabRect(index).adjusted(3, 3, -4, -4));
        }
    };
    // The active tab last, so that its neighbours' widened boxes never
    // cover it.
    // A hidden tab has an empty box at the row's start: its caption would
    // leave a fragment there.
    for (int index = 0; index < count(); ++index)
        if (index != currentIndex() && isTabVisible(index))
            paintTab(index);
    // Without a current tab the index is -1 and there is nothing to paint on top.
    if (currentIndex() >= 0)
        paintTab(currentIndex());
    // The line runs on over the widened inactive tabs, which would
    // otherwise hide it where the row overlaps the page.
    if (QWidget *page = FPageControl->currentWidget(); page && currentIndex() >= 0) {
        // The row just above the page, moved from the page control's coordinates to the bar's.
        // With the page at 28 and the bar at 0 this is 27; in a bar 30 high the line falls inside
        // and is drawn here. Otherwise the page control's own line is not covered by the bar.
        const int y = page->mapTo(FPageControl, QPoint(0, 0)).y() - 1 - pos().y();
        if (y >= 0 && y < height())
            DrawLineUnderTabs(painter, FPageControl->ColorBorder(), y, tabRect(currentIndex()), width());
    }
}

void TPageControlTabBar::childEvent(QChildEvent *event)
{
    QTabBar::childEvent(event);
    // A child may not be fully built when this event comes, so a cast to QToolButton could fail
    // here. The filter goes on each widget added, and eventFilter sorts out the arrows by their
    // type.
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
}

bool TPageControlTabBar::eventFilter(QObject *watched, QEvent *event)
{
    bool pointsLeft = false;
    if (FPageControl->DarkTheme() && IsScrollArrow(watched, &pointsLeft)) {
        auto *button = static_cast<QToolButton *>(watched);
        switch (event->type()) {
        // Returning true keeps the button's own painting from running over the arrow.
        case QEvent::Paint: PaintScrollArrow(button, pointsLeft); return true;
        case QEvent::Enter:
        // The face depends on underMouse(), so entering and leaving need a repaint; the event
        // itself still goes on to the button.
        case QEvent::Leave: button->update(); break;
        default: break;
        }
    }
    return QTabBar::eventFilter(watched, event);
}

void TPageControlTabBar::PaintScrollArrow(QWidget *button, bool pointsLeft)
{
    // The cast holds because eventFilter passes on only what IsScrollArrow accepted.
    auto *tool = static_cast<QToolButton *>(button);
    QPainter painter(button);
    TColor face = FPageControl->ColorActiveBG();
    // A held button shows the pressed face even though the mouse is over it too.
    if (tool->isDown())
        face = FPageControl->ColorInactiveBG();
    else if (tool->underMouse())
        face = FPageControl->ColorBorder();
    const QRect area = button->rect();
    painter.fillRect(area, qc(face));
    // Three one-pixel columns, 1, 3 and 5 pixels tall towards the side the
    // arrow points from.
    const int left = (area.left() + area.right() + 1 - 3) / 2;
    const int middle = (area.top() + area.bottom() + 1) / 2;
    painter.setPen(qc(FPageControl->ColorActiveText()));
    for (int column = 0; column < 3; ++column) {
        // Half the column's height: 0, 1, 2 from left to right for an arrow pointing left, which
        // gives 1, 3 and 5 pixels, and 2, 1, 0 for one pointing right.
        const int half = pointsLeft ? column : 2 - column;
        painter.drawLine(left + column, middle - half, left + column, middle + half);
    }
}

TPageControl::TPageControl(QWidget *parent) : QTabWidget(parent)
{
    // QTabWidget wants its tab bar replaced before the first page is added, so this belongs in the
    // constructor.
    setTabBar(new TPageControlTabBar(this));
}

// Setting the icon size to its present value changes no icon; it makes the bar lay out its tabs
// again and so ask tabSizeHint, whose answer differs between the themes.
void TPageControl::SetDarkTheme(bool value)
{
    FDarkTheme = value;
    if (value)
        SetControlColor(this, FColorInactiveBG);
    // The base line the style would draw gives way to the line painted here.
    tabBar()->setDrawBase(!value);
    // The tab sizes depend on the theme.
    tabBar()->setIconSize(tabBar()->iconSize());
    update();
    tabBar()->update();
}

void TPageControl::showEvent(QShowEvent *event)
{
    // Inside a dark grey window a page control needs no theme to look dark.
    if (!FShownOnce && !FDarkTheme && window() && ColorToRGB(ControlColor(window())) == 0x404040) {
        // The colours come before SetDarkTheme, which hands the inactive background on to the
        // control at once.
        FColorActiveBG = 0x303030;
        FColorActiveText = 0xF0F0F0;
        FColorInactiveBG = 0x404040;
        FColorInactiveText = 0xB0B0B0;
        FColorBorder = 0x505050;
        SetDarkTheme(true);
    }
    // Set whatever the outcome, so the window's colour is looked at on the first show only.
    FShownOnce = true;
    QTabWidget::showEvent(event);
}

// Ctrl+Tab steps to the next page and Ctrl+Shift+Tab to the previous one, passing over hidden and
// disabled tabs. Other keys, and a control with fewer than two pages, keep the base behaviour.
void TPageControl::keyPressEvent(QKeyEvent *event)
{
    const bool stepKey = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (!stepKey || !(event->modifiers() & Qt::ControlModifier) || count() < 2) {
        QTabWidget::keyPressEvent(event);
        return;
    }
    // Shift+Tab usually arrives as Key_Backtab, but a Tab with the Shift modifier is taken the
    // same way.
    const int step = (event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier)) ? -1 : 1;
    int page = currentIndex();
    // Tries each other page once at most, so the search ends on the present page if no other can
    // be shown.
    for (int pass = 1; pass < count(); ++pass) {
        // Adding count() keeps the remainder from going negative: from page 0 of 4 a step back
        // gives 3.
        page = (page + step + count()) % count();
        if (isTabVisible(page) && isTabEnabled(page)) {
            setCurrentIndex(page);
            break;
        }
    }
    // Accepted even if no page was found, so that the key does not go on to the parent.
    event->accept();
}

void TPageControl::paintEvent(QPaintEvent *event)
{
    if (!FDarkTheme) {
        QTabWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), qc(FColorInactiveBG));
    QWidget *page = currentWidget();
    const int active = currentIndex();
    // Without a page there is no tab row edge to draw along; the background is all that shows.
    if (!page || active < 0)
        return;
    // The line under the tabs, open below the active tab.
    const int y = page->mapTo(this, QPoint(0, 0)).y() - 1;
    // tabRect is in the bar's coordinates and is moved by the bar's position into this control's.
    DrawLineUnderTabs(painter, FColorBorder, y, tabBar()->tabRect(active).translated(tabBar()->pos()), width());
}

// ---- Tab sheet ----------------------------------------------------------------------------

TTabSheet::TTabSheet(QWidget *parent) : QWidget(parent) {}

void TTabSheet::paintEvent(QPaintEvent *event)
{
    if (!FDarkTheme) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The border is what the second fill leaves over: in a sheet of 200 × 100 it covers 1 to 198
    // across and 0 to 98 down. The top stays open because the line under the tabs lies just above
    // it.
    painter.fillRect(rect(), qc(FColorBorder));
    // One pixel of border on the left, right and bottom; none on top.
    painter.fillRect(rect().adjusted(1, 0, -1, -1), qc(FColorBG));
}

// ---- Speed button -------------------------------------------------------------------------

TColor TSpeedButton::StateColor() const
{
    // The first state that holds wins: a disabled button ignores the rest, and a checked one keeps
    // its pressed colour while it is held down or under the mouse.
    if (!isEnabled())
        return FColorBG;
    if (isChecked())
        return FColorButtonPressed;
    if (isDown())
        return FColorButtonClick;
    if (underMouse())
        return FColorButtonHot;
    return FColorBG;
}

void TSpeedButton::paintEvent(QPaintEvent *event)
{
    TThemedSpeedButton::paintEvent(event);
    // The outlines go over what the base class painted; an auto-raise button stays without them.
    if (!FDarkTheme || autoRaise())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    painter.setPen(QPen(qc(isEnabled() ? FColorBorder : FColorDisabledBorder), 1));
    painter.drawRoundedRect(outer, 4, 4);
    // A second ring, one pixel further in and in the colour of the button's state, covers the base
    // painting next to the border.
    painter.setPen(QPen(qc(StateColor()), 1));
    painter.drawRoundedRect(outer.adjusted(1, 1, -1, -1), 4, 4);
}

// ---- List view ----------------------------------------------------------------------------

TListView::TListView(QWidget *parent) : QTreeWidget(parent)
{
    // The header takes its colours and the theme flag from this list, so it must be made with the
    // list as its owner.
    setHeader(new TListViewHeader(this));
    setRootIsDecorated(false);
}

void TListView::SetDarkTheme(bool value)
{
    if (value == FDarkTheme)
        return;
    FDarkTheme = value;
    update();
    // The header paints in a viewport of its own, which repainting the list does not reach.
    header()->viewport()->update();
}

void TListView::changeEvent(QEvent *event)
{
    QTreeWidget::changeEvent(event);
    // drawRow paints disabled rows differently, so the rows have to be painted again.
    if (event->type() == QEvent::EnabledChange && FDarkTheme)
        viewport()->update();
}

void TListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!FDarkTheme || isEnabled()) {
        QTreeWidget::drawRow(painter, option, index);
        return;
    }
    // Disabled: the list's own colour behind texts in ColorTextDisabled.
    QStyleOptionViewItem dimmed = option;
    const QColor back = qc(ControlColor(this));
    // The style picks the colour group by the row's state, so all three are set. With Highlight
    // equal to the background a selected row looks like the others while the list is disabled.
    for (QPalette::ColorGroup group : {QPalette::Disabled, QPalette::Active, QPalette::Inactive}) {
        dimmed.palette.setColor(group, QPalette::Text, qc(FColorTextDisabled));
        dimmed.palette.setColor(group, QPalette::Base, back);
        dimmed.palette.setColor(group, QPalette::Highlight, back);
        dimmed.palette.setColor(group, QPalette::HighlightedText, qc(FColorTextDisabled));
    }
    dimmed.state &= ~QStyle::State_Selected;
    painter->fillRect(option.rect, back);
    QTreeWidget::drawRow(painter, dimmed, index);
    // The icons under a veil of the list's colour.
    QColor veil = back;
    veil.setAlpha(110);
    const QAbstractItemModel *itemModel = index.model();
    // Comes after the row is drawn, since the veil has to lie over the icons. At an alpha of 110
    // out of 255 it hides a little under half of each.
    for (int column = 0; column < itemModel->columnCount(index.parent()); ++column) {
        const QModelIndex cell = itemModel->index(index.row(), column, index.parent());
        if (cell.data(Qt::DecorationRole).isNull())
            continue;
        // The style works out the icon's place from the whole item, so the option gets the cell's
        // rectangle, text and icon size; without the decoration flag there would be no icon
        // rectangle to cover.
        QStyleOptionViewItem cellOption = dimmed;
        cellOption.rect = visualRect(cell);
        cellOption.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
        cellOption.decorationSize = iconSize().isValid() ? iconSize() : QSize(16, 16);
        cellOption.text = cell.data(Qt::DisplayRole).toString();
        const QRect icon = style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &cellOption, this);
        painter->fillRect(icon, veil);
    }
}

TListViewHeader::TListViewHeader(TListView *list) : QHeaderView(Qt::Horizontal, list), FList(list)
{
    // Without tracking, moves would arrive only while a button is held and no column would light
    // up under the mouse.
    setMouseTracking(true);
    // Off by default in a header created by hand; clicks on a column would go unreported.
    setSectionsClickable(true);
}

// Gives the logical column, which stays with its data when columns are moved, or -1 outside the
// header or past the last column. A drag that leaves the header therefore clears the hot column.
int TListViewHeader::ColumnAt(const QPoint &position) const
{
    if (!rect().contains(position))
        return -1;
    return logicalIndexAt(position);
}

void TListViewHeader::mousePressEvent(QMouseEvent *event)
{
    // The held column darkens at once, not at the next move of the mouse.
    if (event->button() == Qt::LeftButton) {
        FClickedColumn = ColumnAt(event->position().toPoint());
        viewport()->update();
    }
    QHeaderView::mousePressEvent(event);
}

void TListViewHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Cleared wherever the button is let go, even outside the column it was pressed on.
        FClickedColumn = -1;
        viewport()->update();
    }
    QHeaderView::mouseReleaseEvent(event);
}

void TListViewHeader::mouseMoveEvent(QMouseEvent *event)
{
    const int hot = ColumnAt(event->position().toPoint());
    // Repaints only when the mouse crosses into another column, not at each move.
    if (hot != FHotColumn) {
        FHotColumn = hot;
        viewport()->update();
    }
    QHeaderView::mouseMoveEvent(event);
}

void TListViewHeader::leaveEvent(QEvent *event)
{
    if (FHotColumn != -1) {
        FHotColumn = -1;
        viewport()->update();
    }
    QHeaderView::leaveEvent(event);
}

void TListViewHeader::paintEvent(QPaintEvent *event)
{
    if (!FList->DarkTheme()) {
        QHeaderView::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), qc(FList->ColorBG()));
    painter.setFont(font());
    // The sort arrow's height and half its width: 4 pixels at 96 DPI, 6 at 144.
    const int arrow = qFloor(4 * logicalDpiX() / 96.0);
    for (int visual = 0; visual < count(); ++visual) {
        // Goes through the columns as they stand on the screen; the data, size and hot column all
        // go by the logical index.
        const int column = logicalIndex(visual);
        if (isSectionHidden(column))
            continue;
        const QRect cell(sectionViewportPosition(column), 0, sectionSize(column), viewport()->height());
        TColor face = FList->ColorBG();
        // The click colour needs the mouse over the held column. Dragged onto another column, that
        // one shows the hover colour and the held one the plain background.
        if (column == FHotColumn)
            face = column == FClickedColumn ? FList->ColorBGClick() : FList->ColorBGHover();
        painter.fillRect(cell, qc(face));
        const QRect captionRect = cell.adjusted(6, 0, -6, 0);
        const QString caption =
            painter.fontMetrics().elidedText(model() ? model()->headerData(column, orientation()).toString() : QString(),
                                             Qt::ElideRight, captionRect.width());
        painter.setPen(qc(FList->ColorText()));
        painter.drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
        if (isSortIndicatorShown() && sortIndicatorSection() == column) {
            // Two lines from a tip in the middle of the cell, at its top edge. With an arrow of 4,
            // ascending runs from (m, 0) down to (m ± 4, 4); descending has the tip at 4 and the
            // ends at 0.
            const int m = cell.left() + cell.width() / 2;
            if (sortIndicatorOrder() == Qt::AscendingOrder) {
                painter.drawLine(m, 0, m - arrow, arrow);
                painter.drawLine(m, 0, m + arrow, arrow);
            } else {
                painter.drawLine(m, arrow, m - arrow, 0);
                painter.drawLine(m, arrow, m + arrow, 0);
            }
        }
        painter.setPen(qc(FList->ColorBorder()));
        painter.drawLine(cell.right(), 0, cell.right(), viewport()->height() - 1);
    }
}

// ---- Splitter -----------------------------------------------------------------------------

namespace {

class TSplitterHandle : public QSplitterHandle
{
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // Only a splitter whose "Tag" property is 101 gets this look; without the property the
        // value is 0 and Qt paints the handle.
        if (!splitter() || splitter()->property("Tag").toInt() != 101) {
            QSplitterHandle::paintEvent(event);
            return;
        }
        QPainter painter(this);
        // Shows in the end as a one-pixel line at the left edge, since the face painted next
        // starts one pixel in.
        painter.fillRect(rect(), qc(ControlColor(this)));
        // Read at each paint, so a change of theme shows at the next repaint.
        const TColor face = ZelmoraOptions.ZelmoraTheme == themeDark ? TColor(0x303030) : clWhite;
        painter.fillRect(rect().adjusted(1, 0, 0, 0), qc(face));
    }
};

} // namespace

// QSplitter calls this whenever it needs a handle; the splitter passed as parent owns it.
QSplitterHandle *TSplitter::createHandle() { return new TSplitterHandle(orientation(), this); }
