/*
 * Shows a clickable picture on top of a field and decides when it is visible. TInsideTool holds
 * the states (wanted, mouse, focus, tour hint), and each change of mouse or focus goes through
 * update, which shows or hides the panel. The panel reports enter, leave and click through its
 * callbacks, which refresh sets when it makes the panel. A refresh leaves the panel hidden, so
 * update has to follow it.
 */
#include "PanelInsideTool.h"

#include "ControlImages.h"
#include "ImageLoadFunctions.h"
#include "PanelControls.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainterPath>
#include <QRegion>

using namespace libkorInterface;

namespace {

void PaintWith(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // A child widget does not paint its Window colour by itself; without this the palette change
    // would stay invisible.
    widget->setAutoFillBackground(true);
}

QRegion RoundedRegion(const QSize &size, int radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), size), radius, radius);
    return QRegion(path.toFillPolygon().toPolygon());
}

} // namespace

TInsideToolPanel::TInsideToolPanel(QWidget *container, QWidget *field, bool framed)
    : QFrame(container), FField(field), FFramed(framed)
{
    setFrameShape(QFrame::NoFrame);
    setCursor(Qt::PointingHandCursor);
    FInner = new QFrame(this);
    FInner->setFrameShape(QFrame::NoFrame);
    FImage = new QLabel(FInner);
    FImage->setAlignment(Qt::AlignCenter);
    FImage->setCursor(Qt::PointingHandCursor);
    const bool dark = PanelDarkTheme();
    if (framed) {
        PaintWith(this, dark ? QColor(30, 80, 120) : QColor(150, 210, 255));
        PaintWith(FInner, dark ? QColor(Qt::black) : QColor(Qt::white));
    } else {
        const QColor own = container->palette().color(QPalette::Window);
        PaintWith(this, own);
        PaintWith(FInner, own);
    }
    // The picture covers the inner panel, which lies on the outer one, so the mouse may meet any
    // of the three. Filtering them all makes them act as one tool.
    for (QObject *part : {static_cast<QObject *>(this), static_cast<QObject *>(FInner), static_cast<QObject *>(FImage)})
        part->installEventFilter(this);
    hide();
}

void TInsideToolPanel::setImageType(TCMControlImageType imageType)
{
    // An empty picture does not count as kept, so a type whose picture could not be made is tried
    // again at the next call.
    if (imageType == FImageType && !FImage->pixmap().isNull())
        return;
    FImageType = imageType;
    // The label is just a carrier for the pixmap and is deleted on return; FImage stays the one
    // label on screen.
    const std::unique_ptr<QLabel> made =
        CreateControlImage(ObtainImageList(il16x16, FField), imageType, false, float(PanelScaleFactor(FField)));
    FImage->setPixmap(made ? made->pixmap() : QPixmap());
}

void TInsideToolPanel::setToolHint(const QString &hint)
{
    setToolTip(hint);
    FImage->setToolTip(hint);
}

void TInsideToolPanel::roundCorners(int radius)
{
    // Masks are computed from the present sizes and do not follow a later resize, so this has to
    // run after both panels have been placed.
    setMask(RoundedRegion(size(), radius));
    if (FFramed)
        FInner->setMask(RoundedRegion(FInner->size(), radius));
}

bool TInsideToolPanel::MouseOverField(const QWidget *field)
{
    return field->rect().contains(field->mapFromGlobal(QCursor::pos()));
}

void TInsideToolPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The inner panel of a framed tool keeps the geometry it was given from outside, since filling
    // the outer panel would cover the coloured rim.
    if (!FFramed)
        FInner->setGeometry(rect());
    FImage->setGeometry(FInner->rect());
}

bool TInsideToolPanel::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        if (OnMouseEnter)
            OnMouseEnter();
        break;
    case QEvent::Leave:
        if (OnMouseLeave)
            OnMouseLeave();
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && OnClick) {
            OnClick();
            // Ends the event here. A label passes an unused release on to its parents, which are
            // filtered as well, so one click would otherwise run OnClick several times.
            return true;
        }
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

// ---- TInsideTool --------------------------------------------------------------------------

void TInsideTool::refresh(QWidget *field, bool framed, bool wanted, TCMControlImageType imageType,
                          const QString &hint, const std::function<void()> &onClick)
{
    Use = wanted;
    if (!wanted) {
        if (Panel)
            Panel->hide();
        return;
    }
    if (!Panel) {
        // Made once: framed, onClick and the field are taken from this first call, and later
        // refreshes change just the picture and the hint. The callbacks hold this and field, so
        // both must stay in place for as long as the panel can send events.
        Panel = new TInsideToolPanel(field->parentWidget(), field, framed);
        Panel->OnClick = onClick;
        Panel->OnMouseEnter = [this] { mouseEntered(); };
        Panel->OnMouseLeave = [this, field] { mouseLeft(field); };
    }
    Panel->setImageType(imageType);
    Panel->setToolHint(hint);
    Panel->hide();
}

void TInsideTool::update()
{
    if (!Use || !Panel)
        return;
    const bool shown = MouseEntered || Focused || (ShowingTourHint && ShowingTourHint());
    Panel->setVisible(shown);
    if (shown)
        Panel->raise();
}

void TInsideTool::mouseEntered()
{
    MouseEntered = true;
    update();
}

void TInsideTool::mouseLeft(const QWidget *field)
{
    // Moving from the field onto the tool makes the field send a leave event although the cursor
    // is still within its rectangle. Going by the cursor's position keeps the tool from vanishing
    // under the mouse.
    if (TInsideToolPanel::MouseOverField(field))
        return;
    MouseEntered = false;
    update();
}

void TInsideTool::focusChanged(bool focused)
{
    Focused = focused;
    update();
}
