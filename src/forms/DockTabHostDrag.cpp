// Dragging a tear-off window whole: over the row of another tear-off window
// it turns translucent and the row previews its tabs; let go there, all its
// tabs dock into that row. The window manager moves the window, so the
// program sees only the moves; the drag ends once they stop.
#include "DockTabHost.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QTimer>

#include <algorithm>

namespace {

// The alpha of a window held over a row, out of 255.
constexpr int TranslucentAlpha = 50;
// How long a moved window rests before its move counts as ended.
constexpr int MoveEndDelayMs = 400;

} // namespace

QRect TDockTabHostForm::DragHandleArea() const
{
    const QRect frame = frameGeometry();
    const int rowHeight = FStrip->isVisible() ? FStrip->height() : FStrip->sizeHint().height();
    return QRect(frame.left(), frame.top(), frame.width(), geometry().top() - frame.top() + rowHeight);
}

void TDockTabHostForm::moveEvent(QMoveEvent *AEvent)
{
    TDockableBaseForm::moveEvent(AEvent);
    if (!IsTearOffWindow() || !isVisible() || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    const QPoint cursor = QCursor::pos();
    if (ZelmoraFormDragging() || DragHandleArea().contains(cursor))
        TrackDragOverTabStrips(cursor);
}

void TDockTabHostForm::TrackDragOverTabStrips(const QPoint &ACursor)
{
    if (!IsTearOffWindow() || FStrip->TabCount() == 0)
        return;
    SetZelmoraFormDragging(true);
    if (!FMoveEndTimer) {
        FMoveEndTimer = new QTimer(this);
        FMoveEndTimer->setSingleShot(true);
        FMoveEndTimer->setInterval(MoveEndDelayMs);
        connect(FMoveEndTimer, &QTimer::timeout, this, [this] { EndWindowMove(QCursor::pos()); });
    }
    FMoveEndTimer->start();
    TZelmoraRkSmartTabs *target = TZelmoraRkSmartTabs::DropTargetAt(ACursor, this);
    if (target != FHoverStrip)
        LeaveHoverStrip();
    auto *active = qobject_cast<TDockableBaseForm *>(FStrip->TabObject(FStrip->ActiveTab()));
    if (target && active) {
        FHoverStrip = target;
        target->DragFormOver(active, active->GetServerLabelColor(), ACursor);
        SetWindowAlpha(TranslucentAlpha);
    } else {
        SetWindowAlpha(255);
    }
}

void TDockTabHostForm::EndWindowMove(const QPoint &ACursor)
{
    if (!ZelmoraFormDragging())
        return;
    SetZelmoraFormDragging(false);
    if (FMoveEndTimer)
        FMoveEndTimer->stop();
    TZelmoraRkSmartTabs *target = TZelmoraRkSmartTabs::DropTargetAt(ACursor, this);
    auto *active = qobject_cast<TDockableBaseForm *>(FStrip->TabObject(FStrip->ActiveTab()));
    const int mark = target && target == FHoverStrip && active ? target->IndexOfObject(active) : -1;
    if (mark < 0 || !target->DockSiteControl()) {
        LeaveHoverStrip();
        SetWindowAlpha(255);
        return;
    }
    // The preview tab goes; the tabs take its place in their order.
    LeaveHoverStrip();
    QList<TDockableBaseForm *> forms;
    for (int i = 0; i < FStrip->TabCount(); ++i)
        if (auto *form = qobject_cast<TDockableBaseForm *>(FStrip->TabObject(i)))
            forms.append(form);
    int at = std::min(mark, target->TabCount());
    for (TDockableBaseForm *form : forms) {
        FStrip->DeleteTab(FStrip->IndexOfObject(form));
        target->AddTab(form->windowTitle(), form, form->GetServerLabelColor(), at++);
        form->WMDockForm(target->DockSiteControl(), false);
    }
    target->SetActiveTab(target->IndexOfObject(active));
    // The host shows the active form also when the index stayed the same.
    emit target->currentChanged(target->ActiveTab());
    if (auto *host = qobject_cast<TWindowBaseForm *>(target->window()))
        host->SetSmartTabsVisible(target->TabCount() > 1);
    SetWindowAlpha(255);
    DeleteTabAndCheckClose(nullptr, true);
}

void TDockTabHostForm::LeaveHoverStrip()
{
    if (FHoverStrip)
        FHoverStrip->DragFormLeave();
    FHoverStrip = nullptr;
}

void TDockTabHostForm::SetWindowAlpha(int AAlpha)
{
    const bool opaque = AAlpha >= 255;
    if (opaque == FZelmoraFormShow)
        return;
    FZelmoraFormShow = opaque;
    setWindowOpacity(AAlpha / 255.0);
}
