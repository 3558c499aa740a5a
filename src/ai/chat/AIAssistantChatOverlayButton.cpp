/*
 * Paints a picture centred on a themed square and reports left clicks through OnClick. The
 * constructor fixes size and background colour; the picture is loaded anew at each paint.
 */
#include "AIAssistantChatOverlayButton.h"

#include "ImageLoadFunctions.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

TAIAssistantChatOverlayButton::TAIAssistantChatOverlayButton(QWidget *AOwner) : QWidget(AOwner)
{
    setAutoFillBackground(true);
    SetControlColor(this, ZelmoraOptions.ZelmoraTheme == themeDark ? 0x282828 : clWindow);
    const int side = qRound(20 * ControlScaleFactor(this));
    resize(side, side);
    setCursor(Qt::PointingHandCursor);
}

void TAIAssistantChatOverlayButton::paintEvent(QPaintEvent *)
{
    // Without a name just the background fill shows.
    if (ImageResourceName.isEmpty())
        return;
    const int side = qRound(20 * ControlScaleFactor(this));
    // The image starts transparent so that the background stays visible around the picture's
    // shape.
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    LoadImageFromResourceName(this, &picture, ImageResourceName, true, false);
    QPainter painter(this);
    painter.drawImage((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
}

void TAIAssistantChatOverlayButton::mouseReleaseEvent(QMouseEvent *AEvent)
{
    QWidget::mouseReleaseEvent(AEvent);
    // Dragging off the button before letting go cancels the click, since the release must fall
    // inside it.
    if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()) && OnClick)
        OnClick(this);
}
