#include "PopupForm.h"

#include "ShadowColor.h"
#include "ThemeColors.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace {

constexpr int SizingFrame = 4;
constexpr int BottomReserveDesign = 50;

} // namespace

TPopupForm::TPopupForm(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setMouseTracking(true);
    setContentsMargins(SizingFrame, SizingFrame, SizingFrame, SizingFrame);
    resize(300, 247);
    FResizable = false;
    FFormCloseEvent = {};
}

QPoint TPopupForm::AdjustPopupPosition(const QRect &Desktop, const QSize &ClientSize, int BottomReserve,
                                       int PosLeft, int PosTop)
{
    if (PosLeft < Desktop.left())
        PosLeft = Desktop.left();
    if (PosLeft + ClientSize.width() > Desktop.left() + Desktop.width())
        PosLeft = Desktop.left() + Desktop.width() - ClientSize.width();
    if (PosTop < Desktop.top())
        PosTop = Desktop.top();
    if (PosTop + ClientSize.height() > Desktop.top() + Desktop.height() - BottomReserve)
        PosTop = Desktop.top() + Desktop.height() - BottomReserve - ClientSize.height();
    return {PosLeft, PosTop};
}

void TPopupForm::AdjustPopupPosition(int PosLeft, int PosTop)
{
    QRect desktop;
    for (QScreen *screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    move(AdjustPopupPosition(desktop, size(), GetScaledValue(BottomReserveDesign), PosLeft, PosTop));
}

void TPopupForm::HookParentForm()
{
    // Without a control as owner there is no form to keep looking active;
    // the popup then simply shows on its own.
    QWidget *owner = parentWidget();
    FParentForm = owner ? owner->window() : nullptr;
    FParentFormHooked = FParentForm != nullptr;
}

void TPopupForm::UnhookParentForm() { FParentFormHooked = false; }

void TPopupForm::Show()
{
    HookParentForm();
    FIsShowModal = false;
    AfterConstruction();
    show();
    activateWindow();
}

int TPopupForm::ShowModal()
{
    HookParentForm();
    FIsShowModal = true;
    return TBaseForm::ShowModal();
}

void TPopupForm::Popup(int PosLeft, int PosTop)
{
    AdjustPopupPosition(PosLeft, PosTop);
    Show();
}

int TPopupForm::PopupModal(int PosLeft, int PosTop)
{
    AdjustPopupPosition(PosLeft, PosTop);
    return ShowModal();
}

void TPopupForm::FormClose(TCloseAction &Action)
{
    if (FFormCloseEvent)
        FFormCloseEvent(this);
    Action = caFree;
    // Closed by a pick or a key while it was the active window: the window
    // it was opened from takes the activation back, so that what the pick
    // started there (a tool of a canvas, say) hears its keys and events. A
    // popup closed because another window became active leaves that one be.
    if (FParentFormHooked && FParentForm && isActiveWindow())
        FParentForm->activateWindow();
}

bool TPopupForm::event(QEvent *AEvent)
{
    const bool result = TBaseForm::event(AEvent);
    if (AEvent->type() == QEvent::WindowDeactivate && isVisible()) {
        UnhookParentForm();
        if (!FIsShowModal)
            close();
    }
    return result;
}

void TPopupForm::paintEvent(QPaintEvent *AEvent)
{
    TBaseForm::paintEvent(AEvent);
    // The sizing frame around the controls, in the form's colour with a
    // shadow line at its edge: without it a popup whose list ends early
    // reads as a blank hole over the window below.
    QPainter painter(this);
    const QColor face = IsDarkThemeActive() ? palette().color(backgroundRole()) : ColorToQColor(clBtnFace);
    const QMargins frame = contentsMargins();
    const QRect all = rect();
    painter.fillRect(QRect(all.left(), all.top(), all.width(), frame.top()), face);
    painter.fillRect(QRect(all.left(), all.bottom() - frame.bottom() + 1, all.width(), frame.bottom()), face);
    painter.fillRect(QRect(all.left(), all.top(), frame.left(), all.height()), face);
    painter.fillRect(QRect(all.right() - frame.right() + 1, all.top(), frame.right(), all.height()), face);
    painter.setPen(ColorToQColor(GetShadowColor(QColorToColor(face), 25)));
    painter.drawRect(all.adjusted(0, 0, -1, -1));
}

Qt::Edges TPopupForm::EdgesAt(const QPoint &APoint) const
{
    Qt::Edges edges;
    if (APoint.x() < SizingFrame)
        edges |= Qt::LeftEdge;
    if (APoint.x() >= width() - SizingFrame)
        edges |= Qt::RightEdge;
    if (APoint.y() < SizingFrame)
        edges |= Qt::TopEdge;
    if (APoint.y() >= height() - SizingFrame)
        edges |= Qt::BottomEdge;
    return edges;
}

void TPopupForm::mousePressEvent(QMouseEvent *AEvent)
{
    // Only presses on the popup's own background arrive here: the frame of
    // a resizable popup sizes it, anything else drags the window.
    if (AEvent->button() == Qt::LeftButton && windowHandle()) {
        const Qt::Edges edges = EdgesAt(AEvent->position().toPoint());
        if (edges && FResizable)
            windowHandle()->startSystemResize(edges);
        else
            windowHandle()->startSystemMove();
        AEvent->accept();
        return;
    }
    TBaseForm::mousePressEvent(AEvent);
}

void TPopupForm::mouseMoveEvent(QMouseEvent *AEvent)
{
    const Qt::Edges edges = FResizable ? EdgesAt(AEvent->position().toPoint()) : Qt::Edges();
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    TBaseForm::mouseMoveEvent(AEvent);
}
