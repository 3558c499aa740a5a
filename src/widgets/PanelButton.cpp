/*
 * Draws one button in eight looks and turns mouse, keyboard, focus and enable events into a single
 * state value. The event handlers set FButtonState and mostly call update(); paintEvent then picks
 * colours, style parts and pictures from that state and the button's type. A checked button is
 * left out of the hot, focus and release changes, so it keeps the pressed look that SetChecked
 * gave it. Callers hear of presses, releases, key clicks and visibility changes through optional
 * callbacks, each tested before it is called.
 */
#include "PanelButton.h"

#include "DarkTheme.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

QColor Rgb(int ARed, int AGreen, int ABlue) { return QColor(ARed, AGreen, ABlue); }
QColor Themed(TColor AColor) { return ColorToQColor(AColor); }

bool IsDark() { return CurrentTheme() == themeDark; }

// How much of its normal picture a disabled button still shows.

} // namespace

TPanelButton::TPanelButton(QWidget *AOwner) : QWidget(AOwner)
{
    // Qt erases nothing before an opaque paint, so paintEvent has to cover the whole widget: it
    // fills r first, and the column that r leaves out for a separator is covered by the line drawn
    // last.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Focus by Tab or click is what lets Enter and Space reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events would come only while a mouse button is held, and
    // mouseMoveEvent could not set the hot state.
    setMouseTracking(true);
}

void TPanelButton::SetChecked(bool AValue)
{
    // An unchanged value returns before the state is touched, so SetChecked(false) on an unchecked
    // hot button leaves it hot.
    if (FChecked == AValue)
        return;
    FChecked = AValue;
    FButtonState = AValue ? pbsDown : pbsNormal;
    update();
}

void TPanelButton::SetWarning(bool AValue)
{
    if (FWarning == AValue)
        return;
    FWarning = AValue;
    update();
}

void TPanelButton::SetPanelButtonType(TPanelButtonType AValue)
{
    FPanelButtonType = AValue;
    update();
}

void TPanelButton::SetHasLeftSeparator(bool AValue)
{
    FHasLeftSeparator = AValue;
    update();
}

void TPanelButton::SetCaption(const QString &AValue)
{
    FCaption = AValue;
    update();
}

void TPanelButton::SetVisible(bool AValue)
{
    // isHidden() is the opposite of the wanted value, so "different" means nothing has to change:
    // for true on a button that is not hidden, false != true returns. isVisible() would not do
    // here, as it is also false while just the parent is hidden.
    if (isHidden() != AValue)
        return;
    setVisible(AValue);
    // Called after the change, so a handler that lays out its neighbours already sees the new
    // visibility.
    if (OnSetVisible)
        OnSetVisible(this);
}

void TPanelButton::SetEnabled(bool AValue)
{
    if (isEnabled() == AValue)
        return;
    // The new state and the repaint come from the EnabledChange event that this raises, handled in
    // changeEvent.
    setEnabled(AValue);
}

void TPanelButton::changeEvent(QEvent *AEvent)
{
    QWidget::changeEvent(AEvent);
    // The event also arrives when a parent is enabled or disabled, so the state follows the whole
    // row and not just SetEnabled.
    if (AEvent->type() == QEvent::EnabledChange) {
        FButtonState = isEnabled() ? pbsNormal : pbsDisabled;
        update();
    }
}

void TPanelButton::SetButtonBitmap(TVirtualImageList *AImageList, int AImageIndex)
{
    // A null list leaves the present picture in place. No repaint is requested here or in
    // SetBitmap, so a new picture shows at the next update().
    if (AImageList)
        SetBitmap(AImageList->GetPixmap(AImageIndex));
}

void TPanelButton::SetButtonBitmapHot(TVirtualImageList *AImageList, int AImageIndex)
{
    if (AImageList)
        SetBitmapHot(AImageList->GetPixmap(AImageIndex));
}

void TPanelButton::SetButtonBitmapDown(TVirtualImageList *AImageList, int AImageIndex)
{
    if (AImageList)
        SetBitmapDown(AImageList->GetPixmap(AImageIndex));
}

// ---- Input -------------------------------------------------------------------------

void TPanelButton::mousePressEvent(QMouseEvent *AEvent)
{
    QWidget::mousePressEvent(AEvent);
    // When this brings the focus, focusInEvent sets the state to pbsHot. The pressed state is
    // therefore set further down; the other way round, hot would overwrite it.
    if (FSetFocusInMouseDown)
        setFocus(Qt::MouseFocusReason);
    // Toggled before OnButtonDown, so the handler reads the new Checked value.
    if (FPanelButtonType == pbtCheckButton)
        SetChecked(!FChecked);
    if (OnButtonDown)
        OnButtonDown(this);
    // Tested after the toggle and the handler, as both can change the answer. A press that checks
    // the button skips this, since SetChecked already set pbsDown; a press that unchecks it got
    // pbsNormal there and shows pressed until the release.
    if (!FChecked && isEnabled()) {
        FButtonState = pbsDown;
        update();
    }
}

void TPanelButton::mouseReleaseEvent(QMouseEvent *AEvent)
{
    QWidget::mouseReleaseEvent(AEvent);
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // dragging off the button before letting go cancels OnButtonUp.
    if (rect().contains(AEvent->position().toPoint()) && OnButtonUp)
        OnButtonUp(this);
    if (!FChecked && isEnabled()) {
        // The focus decides and not the pointer: a button that took the focus on the press stays
        // hot after the release.
        FButtonState = hasFocus() ? pbsHot : pbsNormal;
        update();
    }
}

void TPanelButton::mouseMoveEvent(QMouseEvent *AEvent)
{
    QWidget::mouseMoveEvent(AEvent);
    // While the left button is held the pressed look stays; Tracks also leaves out checked,
    // disabled and focused buttons.
    if (Tracks() && !(AEvent->buttons() & Qt::LeftButton))
        FButtonState = pbsHot;
}

void TPanelButton::enterEvent(QEnterEvent *AEvent)
{
    QWidget::enterEvent(AEvent);
    if (Tracks()) {
        FButtonState = pbsHot;
        update();
    }
}

void TPanelButton::leaveEvent(QEvent *AEvent)
{
    QWidget::leaveEvent(AEvent);
    // A focused button is skipped, so it stays hot when the pointer goes; focusOutEvent brings it
    // back to normal.
    if (Tracks()) {
        FButtonState = pbsNormal;
        update();
    }
}

void TPanelButton::keyPressEvent(QKeyEvent *AEvent)
{
    const bool press = AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter || AEvent->key() == Qt::Key_Space;
    // Other keys, and every key on a disabled button, go to the base class, which ignores them so
    // that the parent can use them, for example for Escape.
    if (!press || !isEnabled()) {
        QWidget::keyPressEvent(AEvent);
        return;
    }
    if (FPanelButtonType == pbtCheckButton)
        SetChecked(!FChecked);
    // At most one handler runs for a key: the first that is set, in the order OnClick,
    // OnButtonDown, OnButtonUp. With both mouse events set, a key fires just OnButtonDown.
    if (OnClick)
        OnClick(this);
    else if (OnButtonDown)
        OnButtonDown(this);
    else if (OnButtonUp)
        OnButtonUp(this);
    AEvent->accept();
}

void TPanelButton::focusInEvent(QFocusEvent *AEvent)
{
    QWidget::focusInEvent(AEvent);
    FocusChanged();
}

void TPanelButton::focusOutEvent(QFocusEvent *AEvent)
{
    QWidget::focusOutEvent(AEvent);
    FocusChanged();
}

void TPanelButton::FocusChanged()
{
    // Checked and disabled buttons keep their look, whatever the focus does.
    if (isEnabled() && !FChecked) {
        FButtonState = hasFocus() ? pbsHot : pbsNormal;
        update();
    }
}

// ---- Painting ----------------------------------------------------------------------

QPixmap TPanelButton::StatePicture() const
{
    const auto picture = [](const QImage &image, const QPixmap &bitmap) {
        return !image.isNull() ? QPixmap::fromImage(image) : bitmap;
    };
    switch (FButtonState) {
    case pbsNormal: return picture(FImage, FBitmap);
    case pbsHot: return picture(FImageHot, FBitmapHot);
    case pbsDown: return picture(FImageDown, FBitmapDown);
    case pbsDisabled:
        // A checked button keeps showing pressed, so a mark the user set
        // stays in sight while the row is held; any other disabled button
        // draws nothing.
        return FChecked ? picture(FImageDown, FBitmapDown) : QPixmap();
    // pbsSelected has no picture, so a pbtClose button in that state shows its ground alone.
    default: return {};
    }
}

QRect TPanelButton::PictureRect(const QRect &ARect) const
{
    // Place and size come from the normal picture in every state, so the hot and pressed pictures
    // start at the same corner and do not jump. Without a normal picture the result is a null
    // rectangle, and callers then draw no picture.
    if (FImage.isNull() && FBitmap.isNull())
        return {};
    // Sizes count in logical pixels: a 32 x 32 picture with a device ratio of 2 is placed as 16 x
    // 16.
    const QSize size = !FImage.isNull() ? FImage.deviceIndependentSize().toSize() : FBitmap.deviceIndependentSize().toSize();
    return QRect(ARect.left() + (ARect.width() - size.width()) / 2, ARect.top() + (ARect.height() - size.height()) / 2,
                 size.width(), size.height());
}

void TPanelButton::PaintText(QPainter &APainter, const QRect &ARect, int AFlags)
{
    const QString text = fontMetrics().elidedText(FCaption, Qt::ElideRight, ARect.width());
    if (IsDark())
        APainter.setPen(isEnabled() ? Themed(DarkTextColor) : Themed(DarkDisabledTextColor));
    else
        APainter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    APainter.drawText(ARect, AFlags | Qt::TextSingleLine, text);
}

void TPanelButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect r = rect();
    // The separator takes column 0, so everything else is laid out from column 1.
    if (FHasLeftSeparator)
        r.setLeft(r.left() + 1);
    painter.setFont(font());
    // The parent's colour, as the parent paints it: a disabled button on an
    // enabled row would otherwise show the greyed colour of its own palette.
    const QWidget *ground = parentWidget() && parentWidget()->isEnabled() ? parentWidget() : this;
    const QPalette::ColorGroup group = !ground->isEnabled()     ? QPalette::Disabled
                                       : ground->isActiveWindow() ? QPalette::Active
                                                                  : QPalette::Inactive;
    painter.fillRect(r, palette().color(group, backgroundRole()));
    const bool dark = IsDark();
    const bool hot = FButtonState == pbsHot;
    const bool down = FButtonState == pbsDown;
    // pbsSelected counts as normal here, which gives the find buttons their gradient; the text and
    // check buttons test for it again where they treat it differently.
    const bool normal = FButtonState == pbsNormal || FButtonState == pbsSelected;
    QStyle *style = this->style();
    const auto stylePushButton = [&](const QRect &AArea) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = AArea;
        option.state |= QStyle::State_Raised;
        if (hot)
            option.state |= QStyle::State_MouseOver;
        if (down)
            option.state |= QStyle::State_Sunken;
        style->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
    };
    const auto windowGradient = [&] {
        QLinearGradient gradient(r.topLeft(), r.bottomLeft());
        gradient.setColorAt(0, palette().color(QPalette::Base));
        gradient.setColorAt(1, palette().color(QPalette::Button));
        painter.fillRect(r, gradient);
    };
    const int centred = Qt::AlignCenter;

    switch (FPanelButtonType) {
    case pbtClose: {
        const QPixmap picture = StatePicture();
        const QRect p = PictureRect(r);
        if (!picture.isNull() && !p.isNull())
            painter.drawPixmap(p.topLeft(), picture);
        break;
    }
    case pbtOptions: {
        // Hot comes before the warning, so the warning colour is covered while the button is hot.
        if (hot) {
            if (dark)
                painter.fillRect(r, Rgb(0x58, 0x58, 0x58));
            else
                stylePushButton(r.adjusted(-3, -3, 3, 3));
        } else if (FWarning) {
            painter.fillRect(r, dark ? Rgb(0xC0, 0x50, 0x50) : Rgb(0xEE, 0xAC, 0xAC));
        } else {
            painter.fillRect(r, dark ? Rgb(0x28, 0x28, 0x28) : palette().color(QPalette::Base));
        }
        QRect p = r.adjusted(1, 1, -1, -1);
        // The picture gets a square as wide as it is high and is scaled into it: a button 24 high
        // without a separator gives 22 x 22 at (1, 1).
        p.setWidth(p.height());
        const QPixmap picture = !FImage.isNull() ? QPixmap::fromImage(FImage) : FBitmap;
        if (!picture.isNull())
            painter.drawPixmap(p, picture);
        // The text starts behind the picture and ends short of the right edge: at 100 x 24 it
        // starts at 22 and is 99 - 2 - 22 = 75 wide.
        const QRect textRect(r.left() + p.width(), r.top(), r.right() - 2 - (r.left() + p.width()), r.height());
        PaintText(painter, textRect, Qt::AlignRight | Qt::AlignVCenter);
        // The button takes the width its picture and caption need.
        const int wanted = FCaption.isEmpty() ? width() : r.left() + p.width() + fontMetrics().horizontalAdvance(FCaption) + 8;
        // The resize is queued because a widget should not change its size while it paints. It
        // settles, since the wanted width depends on height and caption but not on the present
        // width: a caption 60 wide gives 0 + 22 + 60 + 8 = 90, and the next paint finds 90. The
        // call is dropped if the button is destroyed first.
        if (wanted != width())
            QMetaObject::invokeMethod(this, [this, wanted] { resize(wanted, height()); }, Qt::QueuedConnection);
        break;
    }
    case pbtComboBoxDown: {
        if (dark) {
            painter.fillRect(r, FButtonState != pbsNormal ? Rgb(0x58, 0x58, 0x58) : Rgb(0x28, 0x28, 0x28));
            // u is half the arrow's width, at least 1. A scale factor of 1 and a device ratio of 1
            // give 4; 2 and 2 give 8 / 2 = 4 again, as the painter scales by the ratio itself.
            const int u = qMax(1, qRound(4 * ControlScaleFactor(this)) / qMax(1, qRound(devicePixelRatioF())));
            const int x = (r.width() - 2 * u) / 2;
            const int y = (r.height() - u) / 2;
            painter.setPen(Rgb(0xF0, 0xF0, 0xF0));
            // The same line is drawn again one pixel lower to make it two pixels thick. At 16 x 20
            // with u = 4 the first pass runs (4, 8), (7, 11), (11, 7).
            for (int pass = 0; pass < 2; ++pass) {
                const QPoint points[] = {{x, y + pass}, {x + u - 1, y + u - 1 + pass}, {x + 2 * u - 1, y - 1 + pass}};
                painter.drawPolyline(points, 3);
            }
        } else {
            QStyleOptionComboBox option;
            option.initFrom(this);
            option.rect = r.adjusted(-3, -3, 3, 3).translated(3, 0);
            option.subControls = QStyle::SC_ComboBoxArrow;
            if (hot)
                option.state |= QStyle::State_MouseOver;
            if (down)
                option.state |= QStyle::State_Sunken;
            style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
        }
        break;
    }
    case pbtFindNext:
    case pbtFindPrev: {
        if (normal)
            windowGradient();
        else
            stylePushButton(r.adjusted(-3, -3, 3, 3));
        QStyleOption option;
        option.initFrom(this);
        option.rect = QRect(r.center().x() - 6, r.center().y() - 4, 12, 8);
        if (!isEnabled())
            painter.setOpacity(70.0 / 255.0);
        style->drawPrimitive(FPanelButtonType == pbtFindNext ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowUp,
                             &option, &painter, this);
        // Set back so that the separator drawn after the switch is not faded too.
        painter.setOpacity(1);
        break;
    }
    case pbtTextControl:
        if (dark)
            painter.fillRect(r, hot ? Rgb(0x58, 0x58, 0x58) : down ? Rgb(0x50, 0x50, 0x50) : Rgb(0x48, 0x48, 0x48));
        else if (!normal || FButtonState == pbsSelected)
            stylePushButton(r.adjusted(-3, -3, 3, 3));
        else
            windowGradient();
        PaintText(painter, r, centred);
        break;
    case pbtCheckButton: {
        if (dark) {
            if (hot)
                painter.fillRect(r, Rgb(0x58, 0x58, 0x58));
            else if (down)
                painter.fillRect(r, Rgb(0x80, 0xC0, 0xF0));
            else if (!normal || FButtonState == pbsSelected)
                painter.fillRect(r, palette().color(backgroundRole()));
        } else if (FButtonState == pbsNormal) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(QColor(Qt::lightGray), 1));
            painter.setBrush(Qt::NoBrush);
            // The half pixel inset puts the one-pixel pen on whole pixels; on the edge itself the
            // smoothed line would spread over two and be cut.
            painter.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
            painter.setRenderHint(QPainter::Antialiasing, false);
        } else {
            stylePushButton(r);
        }
        PaintText(painter, r, centred);
        // A caption 50 wide asks for 80, and an empty one for 30, unlike pbtOptions, which keeps
        // its width without a caption. The resize is queued for the same reason as there.
        const int wanted = fontMetrics().horizontalAdvance(FCaption) + 30;
        if (wanted != width())
            QMetaObject::invokeMethod(this, [this, wanted] { resize(wanted, height()); }, Qt::QueuedConnection);
        break;
    }
    case pbtImageButton: {
        QRect area = r.adjusted(2, 2, -2, -2);
        area.setTop(area.top() - 1);
        if (hot || down) {
            painter.fillRect(area, dark ? Rgb(0x58, 0x58, 0x58) : Rgb(0xC6, 0xD3, 0xEF));
            painter.setPen(dark ? Rgb(0x70, 0x70, 0x70) : Rgb(0x31, 0x69, 0xC6));
            // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and
            // height, so both are reduced to keep the frame on the filled area.
            painter.drawRect(area.adjusted(0, 0, -1, -1));
        }
        // The normal picture serves all states of this type; the frame and fill above show hot and
        // pressed.
        const QPixmap picture = !FImage.isNull() ? QPixmap::fromImage(FImage) : FBitmap;
        const QRect p = PictureRect(area);
        if (!picture.isNull() && !p.isNull())
            painter.drawPixmap(p, picture);
        break;
    }
    }

    // Drawn last, because the enlarged style button of some types also paints over column 0.
    if (FHasLeftSeparator) {
        painter.setPen(QColor(Qt::gray));
        painter.drawLine(0, 0, 0, height() - 1);
    }
}
