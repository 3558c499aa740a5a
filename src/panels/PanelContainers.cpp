/*
 * Builds and lays out the container controls of a property panel from their descriptions: plain
 * panels, collapsible sections and scroll boxes with pages. The shared core reads a description,
 * creates the children through callbacks, lays them out and asks the parent to lay out again if
 * its own outcome changed; the three containers fill in the steps that differ. Layout runs in two
 * passes: layoutChilds finds the natural sizes and records which children want more width, and
 * layoutForExtraWidth, which needs those records, hands out what is left. Folding a section or
 * switching a page is written back to the description and then reported to the core.
 */
#include "PanelContainers.h"

#include "CCZelmora.h"
#include "ControlImages.h"
#include "ImageLoadFunctions.h"
#include "ThemeColors.h"
#include "VirtualStringTree.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPainter>
#include <QScrollBar>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>

using namespace libkorInterface;

// ---- The protocol ------------------------------------------------------------------

TControlContainerCore::TControlContainerCore(void *handle, void *controlService, std::unique_ptr<TCMControlBase> view)
    : TPanelControl(handle, controlService, std::move(view))
{
}

// These callbacks are used unchecked during a refresh. The layout callback is not among them,
// because layoutChilds tests it for itself.
bool TControlContainerCore::readyToRefresh() const
{
    return OnHoldControl && OnCreateControl && OnRefreshControl;
}

// Brings the widget in line with its description. With refreshChildList the child widgets are
// thrown away first and made anew; without it they stay, and the flag is passed on to the refresh
// of each child. The handle list is rebuilt in both cases, and is left empty when the callbacks
// are not set.
void TControlContainerCore::objectToControl(bool layoutParent, bool refreshChildList)
{
    FChildList.clear();
    if (refreshChildList) {
        // Direct children only, since deleting a widget deletes everything below it. A deeper
        // search would list widgets that are already gone by the time the loop reaches them.
        const QList<QWidget *> children =
            childrenHost()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (qsizetype i = children.size() - 1; i >= 0; --i)
            delete children[i];
        // Has to follow the deletion, as the scroll box keeps pointers to its page panels, and
        // precede readOwnProperties, which makes new pages only when that list is empty.
        clearChildState();
    }
    if (!readyToRefresh())
        return;

    QWidget *me = self();
    // The state before the refresh, compared at the end to decide whether the parent has to lay
    // out again.
    const quint32 oldIndent = FIndentLevel;
    const QSize oldSize = me->size();
    const QString oldSnapshot = layoutSnapshot();

    auto *container = static_cast<TCMControlContainer *>(FView.get());
    {
        // The inner block closes the bracket before any child is created, so the callbacks that
        // create and refresh children run outside this read access.
        TCMAccessBracket bracket(*container, TCMAccessBracket::Read);
        // A disabled parent disables its children by itself; disabling the
        // child too would keep it disabled once the parent is enabled again.
        me->setEnabled(container->Enabled());
        FIndentLevel = container->IndentLevel();
        FSizeType = container->SizeType();
        FRequireExtraWidth = FSizeType == ControlSizeTypeMax;
        FContainerDirection = container->Direction();
        FVerticalAlignment = container->VerticalAlignment();
        // Runs inside the open bracket, so an override can read its description directly. It also
        // has to come before the children are created, because the scroll box makes here the pages
        // that childParent returns.
        readOwnProperties();
        const quint32 count = container->ChildrenCount();
        for (quint32 i = 0; i < count; ++i) {
            void *child = container->GetChild(qint32(i));
            FChildList.append(child);
            // Each handle is held as soon as it is read, while the container is still open for
            // reading.
            OnHoldControl(child);
        }
    }

    // Painting is held back until the children are made and placed, which avoids showing the steps
    // in between.
    me->setUpdatesEnabled(false);
    for (qint32 i = 0; i < FChildList.size(); ++i) {
        void *child = FChildList[i];
        QWidget *control = OnCreateControl(child, childParent(i));
        OnRefreshControl(child, control, false, refreshChildList);
        if (control)
            afterChildCreated(control);
    }
    // The argument true keeps layoutChilds from asking the parent itself. The comparison below
    // then makes that request at most once for the whole refresh.
    if (layoutParent || refreshChildList)
        layoutChilds(true);
    me->setUpdatesEnabled(true);

    if (layoutParent && OnRequestParentLayout &&
        (oldIndent != FIndentLevel || oldSize != me->size() || oldSnapshot != layoutSnapshot()))
        OnRequestParentLayout(me);
}

// Places the children one after another in natural size. The layout callback gets a left and top
// and gives back the right and bottom edges, from which the next child starts. With topDown false
// the parent is asked to lay out again if this container's size changed.
void TControlContainerCore::layoutChilds(bool topDown)
{
    if (!OnLayoutControl)
        return;
    QWidget *me = self();
    const QSize oldSize = me->size();
    const double scale = PanelScaleFactor(me);
    FFitWidth = 0;
    // Both records are keyed by child handle and hold for one layout only. Entries left from an
    // earlier pass could name children that are no longer in the list.
    FMaxControlWidthDictionary.clear();
    FLayoutControlTopDictionary.clear();
    // Tops are stored without the screen scale: at 1.5 a top of 31 becomes 20.67, or 20 where the
    // container rounds its tops. layoutForExtraWidth multiplies them by the scale again.
    auto storeTop = [&](void *child, int top) {
        const double stored = top / scale;
        FLayoutControlTopDictionary[child] = float(roundsTops() ? std::floor(stored) : stored);
    };

    int newLeft = 0;
    int newTop = 0;
    if (FContainerDirection == ControlContainerDirectionVertical) {
        int top = 0;
        int maxWidth = 0;
        // Paged children lie on panels of their own, so each starts at top 0 and none pushes the
        // next one down. Their tops are not stored, and the second pass reads a missing top as 0.
        const bool paged = pagesChildren();
        for (qint32 i = 0; i < FChildList.size(); ++i) {
            void *child = FChildList[i];
            if (!paged)
                storeTop(child, top);
            bool requireExtraWidth = false;
            OnLayoutControl(child, FContainerDirection, 0, top, 0, newLeft, newTop, requireExtraWidth);
            if (requireExtraWidth)
                FMaxControlWidthDictionary[child] = float(newLeft / scale);
            if (paged)
                placePage(i, newLeft, newTop);
            else
                top = newTop;
            maxWidth = std::max(maxWidth, newLeft);
        }
        // newTop is still the bottom edge of the last child laid out. Without children both values
        // are 0.
        applyVertical(maxWidth, newTop);
    } else {
        int left = 0;
        int maxHeight = 0;
        QHash<void *, int> heights;
        for (void *child : FChildList) {
            bool requireExtraWidth = false;
            OnLayoutControl(child, FContainerDirection, left, 0, 0, newLeft, newTop, requireExtraWidth);
            // The width is the distance from the child's own left edge: from 40 to 100 it is 60.
            if (requireExtraWidth)
                FMaxControlWidthDictionary[child] = float((newLeft - left) / scale);
            left = newLeft;
            // The child was laid out at top 0, so its bottom edge equals its height.
            heights[child] = newTop;
            maxHeight = std::max(maxHeight, newTop);
        }
        applyHorizontal(newLeft, newTop, maxHeight);

        // Centring and bottom alignment need the container's final height, known only once
        // applyHorizontal has run, so the children are placed a second time. In a height of 100, a
        // child 40 high gets top 30 when centred and 60 at the bottom.
        if (alignsVertically() && FVerticalAlignment != ControlContainerVerticalAlignmentTop) {
            left = 0;
            const int height = me->height();
            for (void *child : FChildList) {
                int top = 0;
                if (heights.contains(child)) {
                    const int childHeight = heights.value(child);
                    top = FVerticalAlignment == ControlContainerVerticalAlignmentCenter ? (height - childHeight) / 2
                                                                                        : height - childHeight;
                }
                storeTop(child, top);
                int placedLeft = left;
                int placedTop = top;
                // The wish for extra width was recorded in the first round, so the answer is not
                // used here.
                bool ignored = false;
                OnLayoutControl(child, FContainerDirection, left, top, 0, placedLeft, placedTop, ignored);
                left = placedLeft;
            }
        }
    }

    if (!topDown && me->size() != oldSize && OnRequestParentLayout)
        OnRequestParentLayout(me);
}

// The second pass, to be run after layoutChilds. A filled width record also shows that the layout
// callback was set when it was made, which is why it is called here without a test.
void TControlContainerCore::layoutForExtraWidth()
{
    if (FMaxControlWidthDictionary.isEmpty())
        return;
    QWidget *me = self();
    const double scale = PanelScaleFactor(me);
    const int available = OnObtainConstraintWidth ? OnObtainConstraintWidth(me) : me->width();
    auto storedTop = [&](void *child) {
        const auto found = FLayoutControlTopDictionary.constFind(child);
        return found == FLayoutControlTopDictionary.constEnd() ? 0 : int(std::floor(*found * scale));
    };

    me->setUpdatesEnabled(false);
    if (FContainerDirection == ControlContainerDirectionVertical) {
        // Stacked children do not compete for width, so each gets all that its own natural width
        // leaves. With 300 available and 200 needed, extra is 100; a child that already fills the
        // width is skipped.
        for (auto it = FMaxControlWidthDictionary.constBegin(); it != FMaxControlWidthDictionary.constEnd(); ++it) {
            const int extra = available - int(std::floor(it.value() * scale));
            if (extra < 1)
                continue;
            int newLeft = 0;
            int newTop = 0;
            bool ignored = false;
            OnLayoutControl(it.key(), FContainerDirection, 0, storedTop(it.key()), extra, newLeft, newTop, ignored);
            if (pagesChildren())
                placePage(qint32(FChildList.indexOf(it.key())), newLeft, newTop);
        }
    } else {
        // Children in a row share the leftover equally, rounded down: with 301 available, a base
        // of 200 and two children, each gets 50 and one pixel stays unused. The empty check at the
        // top of the function rules out a division by zero.
        const int share = (available - shareBase()) / int(FMaxControlWidthDictionary.size());
        if (share >= 1) {
            int left = 0;
            // The whole row is placed again, not just the children that asked for width, because
            // one that grows moves those after it to the right.
            for (void *child : FChildList) {
                int newLeft = left;
                int newTop = 0;
                bool ignored = false;
                OnLayoutControl(child, FContainerDirection, left, storedTop(child), share, newLeft, newTop, ignored);
                left = newLeft;
            }
        }
    }
    me->setUpdatesEnabled(true);
}

// Builds the menu anew for each request, so captions and states are those of the moment. A
// container without menu items passes the request on through OnRequestContextPopup.
void TControlContainerCore::showContextMenu(QPoint globalPos)
{
    // Comes before the item count is read, so that items changed by the core at this point are
    // included.
    if (CoreFacade)
        CoreFacade->controlPrepareMenuItems(FControlService, handle());
    // The former menu is deleted only now because popup() returns while the menu is still open.
    // Clearing the pointer matters: when there are no items this time, it decides between the two
    // outcomes at the end.
    delete FPopupMenu;
    FPopupMenu = nullptr;

    // Held in a std::function because the lambda calls itself for submenus, which a plain auto
    // lambda cannot do by name.
    std::function<void(QMenu *, void *)> addItem = [&](QMenu *into, void *item) {
        TCMControlMenuItem entry;
        entry.FCCHandle = item;
        QString caption;
        bool enabled = false;
        bool checked = false;
        QList<void *> subItems;
        {
            // Everything needed is copied out of the item, and its bracket closes before the
            // recursion opens the entries below it.
            TCMAccessBracket bracket(entry, TCMAccessBracket::Read);
            caption = entry.Description();
            enabled = entry.Enabled();
            checked = entry.Checked();
            for (quint32 i = 0; i < entry.SubItemsCount(); ++i)
                subItems.append(entry.GetSubItem(qint32(i)));
        }
        if (subItems.isEmpty()) {
            QAction *action = into->addAction(caption);
            action->setEnabled(enabled);
            // An entry is checkable only while it is checked, so an unchecked one shows no empty
            // box.
            action->setCheckable(checked);
            action->setChecked(checked);
            // The item handle is captured by value, since the lambda runs long after this function
            // has returned. With the menu as context, the connection ends when the menu is
            // deleted.
            QObject::connect(action, &QAction::triggered, into, [this, item] { onMenuItemClicked(item); });
        } else {
            // An entry with items below it only opens its submenu; nothing is executed for the
            // entry itself.
            QMenu *sub = into->addMenu(caption);
            sub->setEnabled(enabled);
            for (void *subItem : subItems)
                addItem(sub, subItem);
        }
    };

    auto *container = static_cast<TCMControlContainer *>(FView.get());
    {
        TCMAccessBracket bracket(*container, TCMAccessBracket::Read);
        const quint32 count = container->MenuItemsCount();
        if (count > 0) {
            FPopupMenu = new QMenu(self());
            QList<void *> items;
            for (quint32 i = 0; i < count; ++i)
                items.append(container->GetMenuItem(qint32(i)));
            for (void *item : items)
                addItem(FPopupMenu, item);
        }
    }
    if (FPopupMenu)
        FPopupMenu->popup(globalPos);
    else if (OnRequestContextPopup)
        OnRequestContextPopup(self(), globalPos);
}

void TControlContainerCore::onMenuItemClicked(void *menuItem)
{
    if (CoreFacade)
        CoreFacade->controlMenuItemExecute(FControlService, menuItem);
}

// ---- Panel ---------------------------------------------------------------------------

TControlPanel::TControlPanel(void *handle, void *controlService, QWidget *parent, std::unique_ptr<TCMControlBase> view)
    : QFrame(parent), TControlContainerCore(handle, controlService, view ? std::move(view)
                                                                         : std::make_unique<TCMControlPanel>())
{
    FHighlightTimer = new QTimer(this);
    // A full run takes about two seconds whatever the number of frames. With 60 frames the
    // interval would be 1000 / 30, rounded down to 33 milliseconds.
    FHighlightTimer->setInterval(int(std::floor(1000.0 / (HighlightFrameSize / 2.0))));
    QObject::connect(FHighlightTimer, &QTimer::timeout, this, [this] { highlightStep(); });
}

// Starts the flash from its first frame, also when one is still running. Only this panel's timer
// runs; nested panels are given the same frame index and so fade in step.
void TControlPanel::highlight()
{
    FHighlightTimer->stop();
    FHighlightTimer->start();
    setHighlightFrameIndex(0);
    refreshChildPanel();
}

void TControlPanel::highlightStep()
{
    setHighlightFrameIndex(FHighlightFrameIndex + 1);
    // Reaching the frame count means idle: paintEvent then draws no overlay. The refresh after it
    // is still needed to wipe the last tint away.
    if (FHighlightFrameIndex >= HighlightFrameSize)
        FHighlightTimer->stop();
    refreshChildPanel();
}

// Sets the index on this panel and goes down through panels that are its direct children, then
// through theirs.
void TControlPanel::setHighlightFrameIndex(int highlightIndex)
{
    FHighlightFrameIndex = highlightIndex;
    for (QObject *child : children())
        if (auto *panel = dynamic_cast<TControlPanel *>(child))
            panel->setHighlightFrameIndex(highlightIndex);
}

void TControlPanel::refreshChildPanel()
{
    for (QObject *child : children()) {
        if (auto *panel = dynamic_cast<TControlPanel *>(child))
            panel->refreshChildPanel();
        else if (auto *widget = qobject_cast<QWidget *>(child))
            widget->update();
    }
    update();
}

// The strength rises over the first third and falls over the other two. For size 60, a is 20 and b
// is 40: index 0 gives 127, index 20 the full 255 and index 60 gives 0. Sizes below 2 make b zero
// and return early, before the division.
int TControlPanel::HighlightAlpha(int index, int size)
{
    const int a = size / 3;
    const int b = size * 2 / 3;
    if (b <= 0)
        return 0;
    return index <= a ? (b - a + index) * 255 / b : (b + a - index) * 255 / b;
}

void TControlPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (FHighlightFrameIndex >= HighlightFrameSize)
        return;
    QColor overlay = PanelDarkTheme() ? QColor(82, 70, 52) : QColor(248, 230, 198);
    overlay.setAlpha(std::clamp(HighlightAlpha(FHighlightFrameIndex, HighlightFrameSize), 0, 255));
    QPainter painter(this);
    painter.fillRect(rect(), overlay);
}

bool TControlPanel::readyToRefresh() const
{
    // The extra callback is required because afterChildCreated calls it without a test.
    return TControlContainerCore::readyToRefresh() && bool(OnCheckContainInputControl);
}

void TControlPanel::readOwnProperties()
{
    auto *panel = static_cast<TCMControlPanel *>(FView.get());
    setFrameShape(panel->ShowBorder() ? QFrame::Box : QFrame::NoFrame);
}

void TControlPanel::afterChildCreated(QWidget *child)
{
    // One input control is enough, so once the flag is true the remaining children are not
    // checked.
    if (!FContainInputControl && OnCheckContainInputControl(child))
        FContainInputControl = true;
}

bool TControlPanel::shouldApplySectionWidthWhenNoDescription() const { return false; }

void TControlPanel::applyVertical(int maxWidth, int newTop)
{
    FFitWidth = maxWidth;
    resize(maxWidth, newTop);
}

// Takes the tallest child's height, since the unnamed second value is only the bottom edge of the
// last one.
void TControlPanel::applyHorizontal(int newLeft, int, int maxHeight)
{
    FFitWidth = newLeft;
    resize(newLeft, maxHeight);
}

void TControlPanel::contextMenuEvent(QContextMenuEvent *event)
{
    showContextMenu(event->globalPos());
    event->accept();
}

// ---- Section ---------------------------------------------------------------------------

namespace {

// Page titles and section headers: the application's font, one point
// larger, drawn semibold.
QFont TitleFontBase()
{
    QFont f = QApplication::font();
    // Qt reports a point size of -1 for a font set in pixels; such a font grows by one pixel
    // instead.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() + 1);
    else
        f.setPixelSize(f.pixelSize() + 1);
    return f;
}

QFont Semibold(QFont f)
{
    f.setWeight(QFont::DemiBold);
    return f;
}

} // namespace

TControlSectionHeader::TControlSectionHeader(QWidget *parent) : QLabel(parent)
{
    setFont(TitleFontBase());
}

TControlSectionHeader::~TControlSectionHeader() = default;

// Both measuring and painting go through this font. Using the plain widget font for one of them
// would make the reserved width too small for the drawn title.
QFont TControlSectionHeader::titleFont() const
{
    return Semibold(font());
}

void TControlSectionHeader::setTitle(const QString &title)
{
    setText(title);
    RefreshSize();
    update();
}

void TControlSectionHeader::setExpandable(bool value)
{
    FExpandable = value;
    update();
}

// Depends on FExpandable, so setExpandable has to be called first when both change.
void TControlSectionHeader::setExpanded(bool value)
{
    // A section that cannot be collapsed is always open.
    FExpanded = value || !FExpandable;
    update();
}

void TControlSectionHeader::setImageType(TCMControlImageType imageType)
{
    // Skips the work when the image for this type exists or none is wanted. A type whose image is
    // still missing is tried again.
    if (imageType == FImageType && (FImage || imageType == ControlImageTypeNone))
        return;
    FImageType = imageType;
    FImage = CreateControlImage(ObtainImageList(il16x16, this), imageType, false, float(PanelScaleFactor(this)));
    RefreshSize();
    update();
}

// Adds up the same steps as paintEvent, so the two have to change together. At scale 1, a 16 pixel
// image and a text of 50 give 17 + 16 + 4 + 50 = 87. The result goes to FFitWidth as a wish; only
// the height is applied here, and the section sets the width.
void TControlSectionHeader::RefreshSize()
{
    const double s = PanelScaleFactor(this);
    int x = int(std::floor(s * 17));
    int h = int(std::floor(s * 6));
    if (HasImage()) {
        x += FImage->width() + int(std::floor(s * 4));
        h = std::max(h, FImage->height());
    }
    const QFontMetrics metrics(titleFont());
    FFitWidth = x + metrics.horizontalAdvance(text());
    resize(width(), std::max(metrics.height(), h));
}

// The tree is only looked at for its button style and colours, and is read at each painting, so it
// must outlive its use here. Without one no glyph is drawn.
void TControlSectionHeader::setTree(const TVirtualStringTree *tree)
{
    FTree = tree;
    update();
}

void TControlSectionHeader::drawGlyph(QPainter &painter)
{
    if (!FTree)
        return;
    const double s = PanelScaleFactor(this);
    if (PanelDarkTheme()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QColor(176, 176, 176));
        // Centres a cell of 16 scaled pixels in the header. At scale 1 the open state is a filled
        // triangle with corners (6, 10), (11, 10) and (11, 5) in that cell; the closed one is an
        // outline that points right.
        const int top = (height() - int(std::floor(s * 16))) / 2;
        if (FExpanded) {
            const int a = int(std::floor(s * 6));
            const int b = a;
            const int c = int(std::floor(s * 10));
            const QPoint corners[] = {{b, top + c}, {a + b - 1, top + c}, {a + b - 1, top + c - a + 1}};
            painter.setBrush(QColor(170, 170, 170));
            painter.drawPolygon(corners, 3);
        } else {
            const int a = int(std::floor(s * 5));
            const int b = int(std::floor(s * 7));
            const int c = int(std::floor(s * 4));
            const QPoint corners[] = {{b, top + c}, {b + a - 1, top + c + a - 1}, {b, top + c + 2 * a - 2}};
            painter.setBrush(Qt::NoBrush);
            painter.drawPolygon(corners, 3);
        }
        return;
    }
    // The tree's own node buttons, 9 pixels square, drawn as it draws them.
    const int w = 9;
    // Negating twice around floor rounds up: a scale of 1.25 gives 2, where a plain floor would
    // give 1.
    const int left = -int(std::floor(-s)); // the icon's shift of -1, scaled
    const int top = (height() - w) / 2;
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (FTree->ButtonStyle == TVirtualStringTree::TButtonStyle::Triangle) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        const QPoint collapsed[] = {{left + 2, top}, {left + 6, top + 4}, {left + 2, top + 8}};
        const QPoint expanded[] = {{left, top + 2}, {left + 8, top + 2}, {left + 4, top + 6}};
        painter.drawPolygon(FExpanded ? expanded : collapsed, 3);
        return;
    }
    switch (FTree->ButtonFillMode) {
    case TVirtualStringTree::TButtonFillMode::WindowColor:
        painter.setBrush(ColorToQColor(clWindow));
        break;
    case TVirtualStringTree::TButtonFillMode::Transparent:
        painter.setBrush(Qt::NoBrush);
        break;
    default: // the tree's colour; the shaded look has no pictures of its own here
        painter.setBrush(palette().color(QPalette::Window));
        break;
    }
    painter.setPen(ColorToQColor(FTree->Colors.TreeLineColor));
    // An outline drawn with a one pixel pen covers one pixel more than the given size, so 8 yields
    // the 9 pixel button.
    painter.drawRect(left, top, w - 1, w - 1);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawLine(left + 2, top + w / 2, left + w - 3, top + w / 2);
    // The upright stroke turns the minus of an open section into the plus of a closed one.
    if (!FExpanded)
        painter.drawLine(left + w / 2, top + 2, left + w / 2, top + w - 3);
}

void TControlSectionHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (FExpandable)
        drawGlyph(painter);
    const double s = PanelScaleFactor(this);
    int x = int(std::floor(s * 17));
    if (HasImage()) {
        painter.drawPixmap(x, 0, FImage->pixmap());
        x += FImage->width() + int(std::floor(s * 4));
    }
    painter.setFont(titleFont());
    painter.setPen(PanelDarkTheme() ? QColor(176, 176, 176) : QColor(64, 64, 64));
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     text());
}

// Reports the press without judging it; the section's handler ignores it when the section cannot
// be collapsed. Accepting the event keeps it from reaching the section underneath.
void TControlSectionHeader::mousePressEvent(QMouseEvent *event)
{
    if (OnToggle)
        OnToggle();
    event->accept();
}

TControlSection::TControlSection(void *handle, void *controlService, QWidget *parent)
    : QFrame(parent), TControlContainerCore(handle, controlService, std::make_unique<TCMControlSection>())
{
    FHeader = new TControlSectionHeader(this);
    // Gives the header its height before the content panel is placed below it.
    FHeader->RefreshSize();
    FHeader->OnToggle = [this] {
        if (FExpandable)
            setExpandedByUser(!FExpanded);
    };
    FContentPanel = new TControlSectionContentPanel(this);
    FContentPanel->move(0, FHeader->height());
}

void TControlSection::readOwnProperties()
{
    auto *section = static_cast<TCMControlSection *>(FView.get());
    FExpandable = section->Expandable();
    // A section that cannot be collapsed counts as open even if its description says otherwise.
    FExpanded = !FExpandable || section->Expanded();
    FHeader->setTitle(section->Description());
    FHeader->setExpandable(FExpandable);
    FHeader->setExpanded(FExpanded);
    FHeader->setImageType(section->ImageType());
    FContentPanel->setVisible(FExpanded);
}

void TControlSection::setGlyphTree(const TVirtualStringTree *tree) { FHeader->setTree(tree); }

// Title and fold state in one text, such as "Size+" for open and "Size-" for closed. A change of
// either makes the refresh ask the parent for a new layout even if the section's own size stayed
// the same.
QString TControlSection::layoutSnapshot() const
{
    return FHeader->text() + (FExpanded ? QStringLiteral("+") : QStringLiteral("-"));
}

// The content panel gets its full height even while folded, and only the section shrinks. With a
// header of 20 and content of 100 the section is 120 high when open and 20 when closed;
// setExpandedByUser relies on the kept height to open again.
void TControlSection::applyHeight(int contentHeight)
{
    FContentPanel->setGeometry(0, FHeader->height(), FContentPanel->width(), contentHeight);
    resize(width(), FHeader->height() + (FExpanded ? contentHeight : 0));
    FHeader->resize(width(), FHeader->height());
    FFitWidth = width();
}

void TControlSection::applyVertical(int maxWidth, int newTop)
{
    FContentPanel->resize(maxWidth, FContentPanel->height());
    // A title wider than the content widens the section. resizeEvent then stretches the content
    // panel and the header to that width.
    resize(std::max(maxWidth, FHeader->FitWidth()), height());
    applyHeight(newTop);
}

void TControlSection::applyHorizontal(int newLeft, int, int maxHeight)
{
    FContentPanel->resize(newLeft, FContentPanel->height());
    resize(std::max(newLeft, FHeader->FitWidth()), height());
    applyHeight(maxHeight);
    // applyHeight has just set the fit width to the section's width, which may come from a long
    // title. In a row only the width of the content is to count.
    FFitWidth = newLeft;
}

void TControlSection::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    FContentPanel->resize(width(), FContentPanel->height());
    FHeader->resize(width(), FHeader->height());
}

// The bracket closes before the core is notified, so the new state is already written when others
// react to it. No child is laid out again, as the height kept in the content panel is enough. The
// event comes last, when the section has its new size.
void TControlSection::setExpandedByUser(bool expanded)
{
    FExpanded = expanded;
    FHeader->setExpanded(expanded);
    auto *section = static_cast<TCMControlSection *>(FView.get());
    {
        TCMAccessBracket bracket(*section, TCMAccessBracket::ReadWrite);
        section->setExpanded(expanded);
    }
    if (CoreFacade)
        CoreFacade->controlChanged(FControlService, handle());
    FContentPanel->setVisible(expanded);
    applyHeight(FContentPanel->height());
    if (OnExpandedChangedEvent)
        OnExpandedChangedEvent(this, expanded);
}

void TControlSection::contextMenuEvent(QContextMenuEvent *event)
{
    showContextMenu(event->globalPos());
    event->accept();
}

// ---- Scroll box ----------------------------------------------------------------------------

namespace {

QColor InactivePageTitleColor()
{
    return PanelDarkTheme() ? QColor(176, 176, 176) : QColor(40, 40, 40);
}

} // namespace

TControlPageTitle::TControlPageTitle(QWidget *parent) : QWidget(parent)
{
    setFont(TitleFontBase());
    setCursor(Qt::PointingHandCursor);
}

QFont TControlPageTitle::titleFont() const
{
    return Semibold(font());
}

void TControlPageTitle::setCaption(const QString &caption)
{
    FCaption = caption;
    setToolTip(caption);
    SizeToFit();
    update();
}

// Only a repaint is needed, because both states use the same font and the width stays the same.
void TControlPageTitle::setIsActivePage(bool value)
{
    FIsActivePage = value;
    update();
}

void TControlPageTitle::SizeToFit()
{
    const QFontMetrics metrics(titleFont());
    resize(metrics.horizontalAdvance(FCaption), metrics.height());
}

void TControlPageTitle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(titleFont());
    painter.setPen(FIsActivePage ? QColor(0, 127, 255) : InactivePageTitleColor());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FCaption);
}

void TControlPageTitle::mouseReleaseEvent(QMouseEvent *event)
{
    // A click counts only if the button is released over the title, so dragging away before
    // letting go cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick(this);
    event->accept();
}

TControlScrollBox::TControlScrollBox(void *handle, void *controlService, QWidget *parent)
    : TScrollBox(parent), TControlContainerCore(handle, controlService, std::make_unique<TCMControlScrollBox>())
{
    // The header strip and the description are children of the box itself, not of the scrolled
    // panel, so they stay in place while the content moves.
    FPageHeaderPanel = new QWidget(this);
    FPageHeaderPanel->hide();
    FDescriptionPanel = new QLabel(this);
    FDescriptionPanel->setAlignment(Qt::AlignCenter);
    FDescriptionPanel->setWordWrap(true);
    QPalette shadow = FDescriptionPanel->palette();
    shadow.setColor(QPalette::WindowText, shadow.color(QPalette::Dark));
    FDescriptionPanel->setPalette(shadow);
    FDescriptionPanel->hide();
    FPagePanel = new TControlPagePanel;
    setWidget(FPagePanel);
    // The scroll area must not size the content itself, since fitPagePanel works that out from the
    // layout and the active page.
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QWidget *TControlScrollBox::childParent(qint32 index)
{
    // A child without a page of its own falls back to the common panel.
    return Paged() ? FPagePanelList.value(index, FPagePanel) : FPagePanel;
}

void TControlScrollBox::clearChildState()
{
    // The page panels went with the other controls of the content.
    FPagePanelList.clear();
    FPageVertScrollPosList.clear();
}

void TControlScrollBox::readOwnProperties()
{
    auto *box = static_cast<TCMControlScrollBox *>(FView.get());
    FDescriptionPanel->setText(box->Description());
    QStringList titles;
    for (quint32 i = 0; i < box->PagesCount(); ++i)
        titles << box->GetPage(qint32(i));
    // Set before the titles are rebuilt, because they take their active look from it.
    FActivePageIndex = box->ActivePageIndex();
    rebuildTitles(titles);
    const quint32 children = box->ChildrenCount();
    // The description stands in for missing content, so a single child is enough to hide it.
    FDescriptionPanel->setVisible(children == 0 && !FDescriptionPanel->text().isEmpty());

    // One page panel per child, made before the children are created on
    // them; a refresh that keeps the children keeps the pages too.
    if (!Paged() || !FPagePanelList.isEmpty())
        return;
    for (quint32 i = 0; i < children; ++i) {
        auto *page = new TControlPagePanel(FPagePanel);
        page->setVisible(qint32(i) == FActivePageIndex);
        FPagePanelList.append(page);
        // Every page has its remembered scroll position at the same index in this list, starting
        // at the top.
        FPageVertScrollPosList.append(0);
    }
}

void TControlScrollBox::rebuildTitles(const QStringList &titles)
{
    for (qsizetype i = FPageLabelList.size() - 1; i >= 0; --i)
        delete FPageLabelList[i];
    FPageLabelList.clear();
    int maxHeight = 0;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        auto *title = new TControlPageTitle(FPageHeaderPanel);
        title->setCaption(titles[i]);
        title->setIsActivePage(i == FActivePageIndex);
        // A copy for the handler to capture, so that each title keeps its own page number.
        const int index = int(i);
        title->OnClick = [this, index](TControlPageTitle *) { switchPage(index); };
        // Qt leaves a child hidden when it is added to a parent that is already visible, so titles
        // made during a refresh have to be shown explicitly.
        title->show();
        FPageLabelList.append(title);
        maxHeight = std::max(maxHeight, title->height());
    }
    FPageHeaderPanel->resize(FPageHeaderPanel->width(), maxHeight + FPageHeaderTopPadding + FPageHeaderBottomPadding);
    FPageHeaderPanel->setVisible(!titles.isEmpty());
    placeOverlays();
}

// Sets the titles side by side and centres the row, counting one padding after each title, the
// last included. Widths 40 and 60 with padding 10 add up to 120; in a header of 200 the shift is
// 40, so the titles start at 40 and 90.
QList<int> TControlScrollBox::PageTitleLefts(const QList<int> &widths, int padding, int headerWidth)
{
    QList<int> lefts;
    int x = 0;
    for (int w : widths) {
        lefts.append(x);
        x += w + padding;
    }
    const int shift = (headerWidth - x) / 2;
    for (int &left : lefts)
        left += shift;
    return lefts;
}

void TControlScrollBox::placeTitles()
{
    QList<int> widths;
    for (TControlPageTitle *title : FPageLabelList)
        widths.append(title->width());
    const QList<int> lefts = PageTitleLefts(widths, FPageLabelPadding, FPageHeaderPanel->width());
    for (qsizetype i = 0; i < FPageLabelList.size(); ++i)
        FPageLabelList[i]->move(lefts[i], FPageHeaderTopPadding);
}

void TControlScrollBox::placeOverlays()
{
    // The header strip sits above the visible area, inside the box's frame.
    const int header = FPageHeaderPanel->isVisibleTo(this) ? FPageHeaderPanel->height() : 0;
    setViewportMargins(0, header, 0, 0);
    FPageHeaderPanel->setGeometry(0, 0, width(), header);
    // Reads the width of the header strip, so it has to follow the line that sets it.
    placeTitles();
    FDescriptionPanel->setGeometry(rect());
    FDescriptionPanel->raise();
}

int TControlScrollBox::findPageIndex(const QWidget *pagePanel) const
{
    for (qsizetype i = 0; i < FPagePanelList.size(); ++i)
        if (FPagePanelList[i] == pagePanel)
            return int(i);
    return -1;
}

// Ignores the page already shown and numbers outside the page list, so without page panels nothing
// happens. The new index is stored in the description and reported before the pages are swapped.
void TControlScrollBox::switchPage(int newIndex)
{
    if (newIndex < 0 || newIndex == FActivePageIndex || newIndex >= FPagePanelList.size())
        return;
    // The scroll bar still belongs to the page being left, so its position is saved before the
    // index changes.
    if (FActivePageIndex >= 0 && FActivePageIndex < FPageVertScrollPosList.size())
        FPageVertScrollPosList[FActivePageIndex] = verticalScrollBar()->value();
    FActivePageIndex = newIndex;
    auto *box = static_cast<TCMControlScrollBox *>(FView.get());
    {
        TCMAccessBracket bracket(*box, TCMAccessBracket::ReadWrite);
        box->setActivePageIndex(newIndex);
    }
    if (CoreFacade)
        CoreFacade->controlChanged(FControlService, handle());

    setUpdatesEnabled(false);
    for (qsizetype i = 0; i < FPagePanelList.size(); ++i)
        FPagePanelList[i]->setVisible(i == FActivePageIndex);
    if (OnPageChange)
        OnPageChange(this);
    // Comes after OnPageChange, so that sizes changed by the handler are taken in, and before the
    // scroll position is restored. The bar limits its value to its range, which must first fit the
    // height of the new page.
    fitPagePanel();
    verticalScrollBar()->setValue(FPageVertScrollPosList.value(FActivePageIndex));
    for (qsizetype i = 0; i < FPageLabelList.size(); ++i)
        FPageLabelList[i]->setIsActivePage(i == FActivePageIndex);
    setUpdatesEnabled(true);
    update();
    if (OnVisibleAreaChange)
        OnVisibleAreaChange(this);
}

void TControlScrollBox::placePage(qint32 index, int width, int height)
{
    // An index outside the list yields null and is ignored, including the -1 of a child that was
    // not found.
    if (TControlPagePanel *page = FPagePanelList.value(index))
        page->setGeometry(0, 0, width, height);
}

void TControlScrollBox::setScrollSize(QSize size)
{
    // Remembered so that a later change of the box's size can fit the panel again without a new
    // layout.
    FScrollSize = size;
    fitPagePanel();
}

// Makes the content at least as wide as the visible area: content of 300 in a viewport of 400
// becomes 400. Pages are widened here but not narrowed. The height is that of the active page
// alone, so a short page does not scroll through the empty space of a longer one.
void TControlScrollBox::fitPagePanel()
{
    const int width = std::max(FScrollSize.width(), viewport()->width());
    if (!Paged()) {
        FPagePanel->resize(width, FScrollSize.height());
        return;
    }
    TControlPagePanel *active = FPagePanelList.value(FActivePageIndex);
    for (TControlPagePanel *page : FPagePanelList)
        page->resize(std::max(page->width(), width), page->height());
    FPagePanel->resize(width, active ? active->height() : 0);
}

void TControlScrollBox::resizeEvent(QResizeEvent *event)
{
    TScrollBox::resizeEvent(event);
    // The strip is placed first because its height sets the viewport margins.
    placeOverlays();
    fitPagePanel();
}

// Reports scrolling as a change of the visible area, as switchPage does for a new page.
void TControlScrollBox::scrollContentsBy(int dx, int dy)
{
    TScrollBox::scrollContentsBy(dx, dy);
    if (OnVisibleAreaChange)
        OnVisibleAreaChange(this);
}

void TControlScrollBox::applyVertical(int maxWidth, int newTop) { setScrollSize(QSize(maxWidth, newTop)); }

void TControlScrollBox::applyHorizontal(int newLeft, int newTop, int)
{
    setScrollSize(QSize(newLeft, newTop));
}

void TControlScrollBox::contextMenuEvent(QContextMenuEvent *event)
{
    showContextMenu(event->globalPos());
    event->accept();
}
