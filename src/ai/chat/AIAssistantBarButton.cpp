/*
 * Draws a disabled button with a half-transparent copy of its icon and clears a hover state left
 * behind when the button moves. The event override queues a check, DropStaleHover compares the
 * real cursor position with the button, and paintEvent steps in just for a disabled button that
 * has an icon.
 */
#include "AIAssistantBarButton.h"

#include <QCoreApplication>
#include <QCursor>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTimer>

namespace {

// The picture at half strength, at the size the button draws it.
QIcon FadedIcon(const QIcon &AIcon, const QSize &ASize, qreal ARatio)
{
    const QPixmap picture = AIcon.pixmap(ASize, ARatio, QIcon::Normal);
    QPixmap faded(picture.size());
    // Set before painting, so that the painter works in logical units and the picture drawn at 0,0
    // fills the pixmap on a scaled screen too.
    faded.setDevicePixelRatio(picture.devicePixelRatio());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(0.5);
    painter.drawPixmap(0, 0, picture);
    painter.end();
    QIcon icon;
    // Filed under Disabled, the mode a style asks for here, so the picture is used as it is and
    // not greyed again.
    icon.addPixmap(faded, QIcon::Disabled);
    return icon;
}

} // namespace

TAIAssistantBarButton::TAIAssistantBarButton(QWidget *AParent, const QString &AHint, const QString &AText)
    : QToolButton(AParent)
{
    setAutoRaise(true);
    setToolTip(AHint);
    setText(AText);
    setFocusPolicy(Qt::NoFocus);
}

bool TAIAssistantBarButton::event(QEvent *AEvent)
{
    const bool handled = QToolButton::event(AEvent);
    if ((AEvent->type() == QEvent::Move || AEvent->type() == QEvent::Show) && underMouse() && !FHoverCheckQueued) {
        // Once the layout and the window have settled.
        FHoverCheckQueued = true;
        QTimer::singleShot(0, this, [this] {
            FHoverCheckQueued = false;
            DropStaleHover();
        });
    }
    return handled;
}

void TAIAssistantBarButton::DropStaleHover()
{
    if (!underMouse() || (isVisible() && rect().contains(mapFromGlobal(QCursor::pos()))))
        return;
    // Cleared before the leave event goes out, so its handlers already find underMouse() false.
    setAttribute(Qt::WA_UnderMouse, false);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(this, &leave);
    update();
}

void TAIAssistantBarButton::paintEvent(QPaintEvent *AEvent)
{
    if (isEnabled() || icon().isNull()) {
        QToolButton::paintEvent(AEvent);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.icon = FadedIcon(option.icon, option.iconSize, devicePixelRatioF());
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
