/*
 * Runs the tab row of a dock host: it tints a panel in the active tab's colour, tears tabs off
 * into floating windows and docks forms dropped from other rows. A press records where a tab was
 * grabbed, a move out of the row detaches its form, and later moves drag the form's window while
 * the row under the cursor shows a preview tab. The release turns that preview into a real
 * docking. Rows find each other through one registered list. When a form changes place, its old
 * tab goes first, then the form moves, and an emptied window closes last.
 */
#include "ZelmoraRkSmartTabs.h"

#include "DockTabHost.h"
#include "Localization.h"
#include "ThemeColors.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

// Registration order is kept and matters: DropTargetAt answers the first row that matches. Entries
// are guarded pointers, so a row destroyed elsewhere reads as null.
QList<QPointer<TZelmoraRkSmartTabs>> &dropTargets()
{
    static QList<QPointer<TZelmoraRkSmartTabs>> strips;
    return strips;
}

// The row of the dock host that shows at a screen point, if any.
TZelmoraRkSmartTabs *stripAt(const QPoint &globalPos)
{
    // The walk goes from the innermost widget outwards, so a row directly under the cursor is met
    // before its window. A point elsewhere in a dock host still leads to that host's row through
    // ObtainDockTabStrip.
    for (QWidget *widget = QApplication::widgetAt(globalPos); widget; widget = widget->parentWidget()) {
        // Only rows of the program's own dock hosts take a form directly;
        // other windows take theirs back through their dock target.
        if (auto *strip = qobject_cast<TZelmoraRkSmartTabs *>(widget))
            return qobject_cast<TWindowBaseForm *>(strip->window()) ? strip : nullptr;
        if (widget->isWindow())
            return qobject_cast<TWindowBaseForm *>(widget) ? ObtainDockTabStrip(widget) : nullptr;
    }
    return nullptr;
}

} // namespace

TZelmoraRkSmartTabs::TZelmoraRkSmartTabs(QWidget *AParent) : TrkSmartTabs(AParent)
{
    SetColorBrdActive(0x808080);
    SetColorBrdHot(0x808080);
    SetColorBrdInActive(0x808080);
    SetColorTabActive(0xEFEFEF);
    // Tied to the signal rather than to SetActiveTab, so the tint also follows a click or the tab
    // Qt selects itself after a removal.
    connect(this, &QTabBar::currentChanged, this, [this] { ShowActiveTab(); });
}

TZelmoraRkSmartTabs::~TZelmoraRkSmartTabs()
{
    dropTargets().removeAll(this);
}

void TZelmoraRkSmartTabs::SetTabsColorBottomPanel(QWidget *AValue)
{
    FTabsColorBottomPanel = AValue;
    // No tab change may follow for a while, so the new panel is tinted at once. A null panel ends
    // the tinting.
    ShowActiveTab();
}

// Answers a snapshot of raw pointers without the null entries. Use it at once and do not keep it,
// since nothing clears these pointers when a row goes away.
QList<TZelmoraRkSmartTabs *> TZelmoraRkSmartTabs::DropTargetStrips()
{
    QList<TZelmoraRkSmartTabs *> strips;
    for (const QPointer<TZelmoraRkSmartTabs> &strip : dropTargets())
        if (strip)
            strips << strip;
    return strips;
}

// Null and a row already in the list are ignored, so registering twice is harmless.
void TZelmoraRkSmartTabs::RegisterDropTarget(TZelmoraRkSmartTabs *AStrip)
{
    if (AStrip && !dropTargets().contains(AStrip))
        dropTargets().append(AStrip);
}

// Compares rectangles instead of asking for the widget at the point, because the dragged window
// lies under the cursor and would be found first. AMoving excludes that window's own row.
TZelmoraRkSmartTabs *TZelmoraRkSmartTabs::DropTargetAt(const QPoint &AGlobalPos, const QWidget *AMoving)
{
    for (TZelmoraRkSmartTabs *strip : DropTargetStrips()) {
        if (strip->window() == AMoving || !strip->window()->isVisible())
            continue;
        // A hidden row (one tab) still takes a drop on its window's top edge.
        const QRect area = strip->isVisible()
                               ? QRect(strip->mapToGlobal(QPoint(0, 0)), strip->size())
                               : QRect(strip->window()->mapToGlobal(QPoint(0, 0)),
                                       QSize(strip->window()->width(), strip->sizeHint().height()));
        if (area.contains(AGlobalPos))
            return strip;
    }
    return nullptr;
}

QWidget *TZelmoraRkSmartTabs::Host() const
{
    return window();
}

void TZelmoraRkSmartTabs::ShowActiveTab()
{
    // The active tab is only a preview during a drag; the panel keeps its colour until the drop or
    // the leave.
    if (FDraggingZelmoraForm)
        return;
    const int index = ActiveTab();
    if (FTabsColorBottomPanel && index >= 0 && index < TabCount())
        SetControlColor(FTabsColorBottomPanel, TabColor(index));
}

void TZelmoraRkSmartTabs::DeleteTab(int AIndex)
{
    if (AIndex < 0 || AIndex >= TabCount())
        return;
    // The switch to tab 0 comes before the removal, otherwise Qt would choose the next tab itself.
    // The flag works once: with tab 3 active and the flag set, deleting tab 3 shows tab 0, while
    // the next deletion leaves the choice to Qt. Deleting an inactive tab leaves the flag set.
    if (FSwitchBackToObjectsTab && AIndex == ActiveTab()) {
        SetActiveTab(0);
        FSwitchBackToObjectsTab = false;
    }
    TrkSmartTabs::DeleteTab(AIndex);
}

// Moves the form of a tab to where it was let go. A row of another dock host comes first, then a
// registered dock target at that point, and otherwise the form floats there. Dropped on its own
// host, it stays where it is.
void TZelmoraRkSmartTabs::DragTabOut(int AIndex, const QPoint &AGlobalPos)
{
    auto *form = qobject_cast<TDockableBaseForm *>(TabObject(AIndex));
    auto *host = qobject_cast<TWindowBaseForm *>(Host());
    if (!form || !host)
        return;
    TZelmoraRkSmartTabs *target = stripAt(AGlobalPos);
    if (target == this)
        return;
    if (!target) {
        if (const TFormDockTarget *back = FormDockTargetFor(form, &AGlobalPos)) {
            handOver(AIndex, *back);
            return;
        }
    }
    // The tab goes first; the form then leaves the panel; an emptied
    // tear-off window closes last, once nothing of the form is left in it.
    DeleteTab(AIndex);
    if (target && target->DockSiteControl()) {
        const int index = target->AddTab(form->windowTitle(), form, form->GetServerLabelColor());
        form->WMDockForm(target->DockSiteControl(), false);
        target->SetActiveTab(index);
    } else {
        form->WMFloatForm(nullptr, &AGlobalPos);
    }
    if (host->IsTearOffWindow() && TabCount() == 0)
        host->DeleteTabAndCheckClose(form, true);
}

// Sends the form back to its dock target without a cursor position; answers false and changes
// nothing when there is no target.
bool TZelmoraRkSmartTabs::DockTabBack(int AIndex)
{
    const TFormDockTarget *back = FormDockTargetFor(qobject_cast<TDockableBaseForm *>(TabObject(AIndex)), nullptr);
    if (!back)
        return false;
    handOver(AIndex, *back);
    return true;
}

void TZelmoraRkSmartTabs::handOver(int AIndex, const TFormDockTarget &ATarget)
{
    // The form is read before DeleteTab, after which AIndex may mean another tab or none.
    auto *form = qobject_cast<TDockableBaseForm *>(TabObject(AIndex));
    auto *host = qobject_cast<TWindowBaseForm *>(Host());
    const TFormDockTarget target = ATarget; // the registry may change while it docks
    DeleteTab(AIndex);
    target.Take(form);
    if (host && host->IsTearOffWindow() && TabCount() == 0)
        host->DeleteTabAndCheckClose(form, true);
}

void TZelmoraRkSmartTabs::DragFormOver(QWidget *AForm, TColor AColor, const QPoint &AGlobalPos)
{
    if (!AForm || (FDraggingZelmoraForm && FDraggingZelmoraForm != AForm))
        return;
    const QPoint pos = mapFromGlobal(AGlobalPos);
    // Keeps the probe inside the row when the cursor is slightly off it. In a row 30 high, y = -3
    // probes at 4, y = 20 at 19 and y = 40 at 29.
    const int y = pos.y() < 4 ? 4 : pos.y() - 1;
    int at = tabAt(QPoint(pos.x(), std::min(y, height() - 1)));
    const bool pastEnd = at < 0 && TabCount() > 0 && pos.x() > tabRect(TabCount() - 1).right();
    const int existing = IndexOfObject(AForm);
    if (existing >= 0) {
        // The preview tab follows the cursor along the row.
        if (at >= 0 && at != existing && !TabPinned(at))
            moveTab(existing, at);
        else if (pastEnd && existing != TabCount() - 1)
            moveTab(existing, TabCount() - 1);
        return;
    }
    // A cursor over no tab and not right of the last one adds no preview; this includes a row
    // without tabs.
    if (at < 0 && !pastEnd)
        return;
    // Set before the tab is added and activated, so that ShowActiveTab ignores both changes. The
    // active index is also read first, because inserting the preview can shift it.
    FDraggingZelmoraForm = AForm;
    FOriginalActiveTab = ActiveTab();
    const int index = AddTab(AForm->windowTitle(), AForm, AColor, pastEnd ? -1 : at);
    SetActiveTab(index);
}

void TZelmoraRkSmartTabs::DragFormLeave()
{
    if (!FDraggingZelmoraForm)
        return;
    const int index = IndexOfObject(FDraggingZelmoraForm);
    FDraggingZelmoraForm = nullptr;
    // The base method is called so that removing a preview does not use up the pending switch to
    // tab 0. With the preview gone, the index saved before it was added fits again.
    if (index >= 0)
        TrkSmartTabs::DeleteTab(index);
    SetActiveTab(FOriginalActiveTab);
    FDraggingForm = false;
}

void TZelmoraRkSmartTabs::DragFormDrop()
{
    QPointer<QWidget> form = FDraggingZelmoraForm;
    if (!form)
        return;
    // Cleared before docking, so that the signal emitted below is handled as a real tab change.
    FDraggingZelmoraForm = nullptr;
    if (auto *dockable = qobject_cast<TDockableBaseForm *>(form); dockable && FDockSiteControl)
        dockable->WMDockForm(FDockSiteControl, false);
    const int index = IndexOfObject(form);
    if (index >= 0)
        SetActiveTab(index);
    // The host shows the form now that the preview has ended.
    emit currentChanged(ActiveTab());
    FDraggingForm = false;
    update();
}

void TZelmoraRkSmartTabs::mousePressEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() == Qt::MiddleButton) {
        // Taken here, so that the release that closes the tab comes here too.
        FDraggingForm = true;
        AEvent->accept();
        return;
    }
    TrkSmartTabs::mousePressEvent(AEvent);
    FDraggingForm = true;
    FPressPos = AEvent->position().toPoint();
    const int index = AEvent->button() == Qt::LeftButton ? tabAt(FPressPos) : -1;
    FDragFromOwnTabs = index >= 0;
    if (index >= 0)
        FOffsetBetweenMouseTab = FPressPos - tabRect(index).topLeft() + QPoint(0, 5);
}

void TZelmoraRkSmartTabs::mouseMoveEvent(QMouseEvent *AEvent)
{
    const QPoint globalPos = AEvent->globalPosition().toPoint();
    if (FFollowForm) {
        followDrag(globalPos);
        return;
    }
    const QPoint pos = AEvent->position().toPoint();
    const int dragged = tabAt(FPressPos);
    const bool moved = (pos - FPressPos).manhattanLength() >= QApplication::startDragDistance();
    // A tab detaches only after a real left drag that began on a tab and has left the row. Pinned
    // tabs and the last remaining tab stay.
    if (FCanUndock && FDraggingForm && FDragFromOwnTabs && (AEvent->buttons() & Qt::LeftButton) && moved &&
        dragged >= 0 && TabCount() > 1 && !rect().contains(pos) && !TabPinned(dragged)) {
        auto *form = qobject_cast<QWidget *>(TabObject(currentIndex() >= 0 ? currentIndex() : dragged));
        if (form && form->inherits("TDockableBaseForm")) {
            FDragFromOwnTabs = false;
            const int index = IndexOfObject(form);
            const QPoint corner = globalPos - FOffsetBetweenMouseTab;
            // The pack's own drag ends here: the tab leaves the row.
            QMouseEvent release(QEvent::MouseButtonRelease, AEvent->position(), AEvent->globalPosition(),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            // Ends the base class's tab drag while the tab still exists; the real release will go
            // to endFollow once the form follows the mouse.
            TrkSmartTabs::mouseReleaseEvent(&release);
            const bool handled = FOnTabDraggedOut && FOnTabDraggedOut(index, corner);
            if (!handled) {
                auto *dockable = qobject_cast<TDockableBaseForm *>(form);
                auto *host = qobject_cast<TWindowBaseForm *>(Host());
                DeleteTab(index);
                dockable->WMFloatForm(host, &corner);
            }
            // Only a form that really left this window follows the mouse; a handler may have dealt
            // with the tab in another way.
            if (form->window() != window()) {
                FFollowForm = form;
                FFollowOffset = FOffsetBetweenMouseTab;
                followDrag(globalPos);
            }
            update();
            return;
        }
    }
    TrkSmartTabs::mouseMoveEvent(AEvent);
}

void TZelmoraRkSmartTabs::followDrag(const QPoint &AGlobalPos)
{
    QWidget *moving = FFollowForm ? FFollowForm->window() : nullptr;
    if (!moving)
        return;
    // The same corner the window was made with: its client area's.
    QRect bounds = moving->geometry();
    bounds.moveTopLeft(AGlobalPos - FFollowOffset);
    moving->setGeometry(bounds);
    TZelmoraRkSmartTabs *hover = DropTargetAt(AGlobalPos, moving);
    if (hover != FHoverStrip) {
        // The old row drops its preview before the next one gets its own, so one drag shows at
        // most one preview.
        if (FHoverStrip)
            FHoverStrip->DragFormLeave();
        FHoverStrip = hover;
    }
    // Called on every move, also over the same row, because DragFormOver shifts the preview along
    // with the cursor.
    if (hover) {
        auto *dockable = qobject_cast<TDockableBaseForm *>(FFollowForm);
        hover->DragFormOver(FFollowForm, dockable ? dockable->GetServerLabelColor() : 0, AGlobalPos);
    }
}

// Docks the form only when the row under the cursor holds a preview; otherwise it stays in its
// floating window.
void TZelmoraRkSmartTabs::endFollow(const QPoint &AGlobalPos)
{
    QPointer<QWidget> form = FFollowForm;
    FFollowForm = nullptr;
    QPointer<TZelmoraRkSmartTabs> target = FHoverStrip;
    FHoverStrip = nullptr;
    if (!form)
        return;
    followDrag(AGlobalPos);
    if (!target || !target->DraggingZelmoraForm())
        return;
    // The form leaves the window that followed the mouse for the row it
    // was let go over; the emptied window closes.
    auto *moving = qobject_cast<TWindowBaseForm *>(form->window());
    // The base method removes the tab without the switch to tab 0, as this window is about to be
    // emptied.
    if (TZelmoraRkSmartTabs *own = moving ? ObtainDockTabStrip(moving) : nullptr)
        own->TrkSmartTabs::DeleteTab(own->IndexOfObject(form));
    target->DragFormDrop();
    // The window was remembered before docking, since form->window() now answers the new host. If
    // the form did not move, its window stays open.
    if (moving && moving != form->window())
        moving->DeleteTabAndCheckClose(form, true);
}

void TZelmoraRkSmartTabs::mouseReleaseEvent(QMouseEvent *AEvent)
{
    if (FFollowForm) {
        endFollow(AEvent->globalPosition().toPoint());
        FDraggingForm = false;
        return;
    }
    if (AEvent->button() == Qt::MiddleButton) {
        FDraggingForm = false;
        if (!FCanMouseMiddleClick)
            return;
        const int index = tabAt(AEvent->position().toPoint());
        // The handler decides: close starts false, so the tab stays unless the handler sets it.
        // The index is not looked up again after the call.
        if (index >= 0 && !TabPinned(index) && FOnCloseTab) {
            bool close = false;
            FOnCloseTab(this, index, close);
            if (close)
                DeleteTab(index);
        }
        update();
        TrkSmartTabs::mouseReleaseEvent(AEvent);
        return;
    }
    FDraggingForm = false;
    TrkSmartTabs::mouseReleaseEvent(AEvent);
}

void TZelmoraRkSmartTabs::BuildPopupMenu(QMenu *AMenu, const QPoint &APos)
{
    // Set before the custom handler runs, so that it can tell which tab was clicked; -1 means
    // none.
    FPopupTab = tabAt(APos);
    bool includeTabs = false;
    if (FOnCustomPopupMenuItems)
        FOnCustomPopupMenuItems(AMenu, includeTabs);
    else
        includeTabs = true;
    if (!includeTabs)
        return;
    if (!AMenu->isEmpty()) {
        QAction *separator = AMenu->addSeparator();
        // Keeps the separator's data apart from the tab entries, whose data is an index from 0 up.
        separator->setData(-1);
    }
    for (int i = 0; i < TabCount(); ++i) {
        QAction *entry = AMenu->addAction(tabText(i));
        entry->setData(i);
        entry->setCheckable(true);
        entry->setChecked(i == ActiveTab());
        // The tab is looked up by its object when chosen: tabs may have
        // moved or closed meanwhile.
        QPointer<QObject> object = TabObject(i);
        connect(entry, &QAction::triggered, this, [this, object, i] {
            const int at = object ? IndexOfObject(object) : i;
            if (at >= 0 && at < TabCount())
                SetActiveTab(at);
        });
    }
}

void TZelmoraRkSmartTabs::contextMenuEvent(QContextMenuEvent *AEvent)
{
    QMenu menu(this);
    BuildPopupMenu(&menu, AEvent->pos());
    if (!menu.isEmpty())
        menu.exec(AEvent->globalPos());
}
