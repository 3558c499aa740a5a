/*
 * Lays out and paints icon, title and hint lines and stacks them in a header. A line measures
 * itself in UpdateLayout, stores its rectangles and size, and emits Resized when the size differs
 * from the last one. The header listens to that signal, restacks its visible lines from their size
 * hints and emits its own Resized in turn. Painting and mouse handling both work from the stored
 * rectangles, so these have to be measured again after a change of text, font or scale. The hot
 * flag links the mouse to the painting: it turns on the title's underline and lets a release run
 * the handler.
 */
#include "ChartsHeaderInfoPanel.h"

#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "ImageCollections.h"
#include "ScaledFont.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QtGlobal>

#include <cmath>

// ---- One line ----------------------------------------------------------------

TChartsObjectHeaderInfoPanel::TChartsObjectHeaderInfoPanel(QWidget *AOwner) : QWidget(AOwner)
{
    // Without tracking, move events arrive only while a button is held, and the title would not
    // turn hot on a plain hover.
    setMouseTracking(true);
    resize(0, 0);
}

int TChartsObjectHeaderInfoPanel::S(int value) const
{
    // Each measure is rounded down on its own, so sums can fall short of a scaled sum: at a factor
    // of 1.25, S(6) is 7 and two of them make 14, while S(12) is 15.
    return int(std::floor(value * ControlScaleFactor(this)));
}

QFont largerFont(QFont made)
{
    // QFont gives -1 for the unit it was not sized in, so just one of the two branches applies.
    if (made.pointSizeF() > 0)
        made.setPointSizeF(made.pointSizeF() + 1);
    else if (made.pixelSize() > 0)
        made.setPixelSize(made.pixelSize() + 1);
    return made;
}

QFont TChartsObjectHeaderInfoPanel::titleFont() const
{
    QFont made = largerFont(font());
    made.setWeight(QFont::DemiBold);
    // The underline does not change the text's measurements, which is why setHot repaints without
    // a new layout.
    made.setUnderline(FIsAbleToClickTitle);
    return made;
}

QFont TChartsObjectHeaderInfoPanel::hintFont() const
{
    QFont made = font();
    // Just the point size comes from the UI font. When that font is sized in pixels its point size
    // is -1 and the widget's own size stays.
    if (UIFont().pointSizeF() > 0)
        made.setPointSizeF(UIFont().pointSizeF());
    return made;
}

void TChartsObjectHeaderInfoPanel::showInfo(const QString &name, const QString &hint, int imageIndex)
{
    FName = name;
    FHint = hint;
    if (imageIndex >= 0) {
        FImageIndex = imageIndex;
        TVirtualImageList *list = ObtainImageList(il16x16, this);
        // Without an image list the icon is null: nothing is drawn for it, but its room in the
        // layout stays.
        FImage = list ? list->GetPixmap(imageIndex).toImage() : QImage();
    }
    FRequireLayout = true;
    UpdateLayout();
    // UpdateLayout resizes only on a new size, so a text or icon change that leaves the size equal
    // needs this repaint.
    update();
}

void TChartsObjectHeaderInfoPanel::setOnClickTitleEvent(std::function<void()> event)
{
    FOnClickTitleEvent = std::move(event);
    // Otherwise the hand cursor and the underline would stay on a title without a handler until
    // the mouse moved.
    if (!FOnClickTitleEvent)
        setHot(false);
}

void TChartsObjectHeaderInfoPanel::UpdateLayout()
{
    FInfoOrigins.clear();
    const int y = S(6);
    const int x = S(10);
    QSize size;
    // A line without a name ignores its hint but still has a size: 10 by 12 at a factor of 1.
    if (FName.isEmpty()) {
        size = QSize(x, y + S(6));
    } else {
        const int icon = S(16);
        // At a factor of 1, text starts at 10 + 4 + 16 = 30. With a title 20 high and a hint 15
        // high, the icon's top is 6 + (20 - 16) / 2 = 8, the hint's top is 6 + 20 + 4 = 30 and the
        // line is 30 + 15 + 6 = 51 high.
        const int tx = x + S(4) + icon;
        const QFontMetrics title(titleFont());
        const int tw = title.horizontalAdvance(FName);
        const int th = title.height();
        QRect iconRect(x, y, icon, icon);
        QRect titleRect(tx, y, tw, th);
        if (th < icon)
            titleRect.moveTop(y + (icon - th) / 2);
        else
            iconRect.moveTop(y + (th - icon) / 2);
        const int row = qMax(th, icon);
        const QFontMetrics hint(hintFont());
        const int hw = FHint.isEmpty() ? 0 : hint.horizontalAdvance(FHint);
        // The height counts even for an empty hint, so named lines are equally high with and
        // without one.
        const int hh = hint.height();
        const QRect hintRect(tx, y + row + S(4), hw, hh);
        FInfoOrigins << iconRect << titleRect << hintRect;
        size = QSize(tx + qMax(tw, hw), y + row + S(4) + hh + S(6));
    }
    FRequireLayout = false;
    if (size != FLaidOutSize) {
        // Stored before the signal, because the header reads it through sizeHint while handling
        // Resized.
        FLaidOutSize = size;
        resize(size);
        updateGeometry();
        emit Resized();
    }
}

QSize TChartsObjectHeaderInfoPanel::sizeHint() const { return FLaidOutSize; }

void TChartsObjectHeaderInfoPanel::paintEvent(QPaintEvent *)
{
    if (FRequireLayout)
        UpdateLayout();
    if (FName.isEmpty() || FInfoOrigins.size() < 3)
        return;
    QPainter painter(this);
    const bool dark = AppDarkMode();
    if (!FImage.isNull())
        painter.drawImage(FInfoOrigins[0], FImage);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(titleFont());
    painter.setPen(dark ? QColor(0xB0, 0xB0, 0xB0) : QColor(0x40, 0x40, 0x40));
    const QRect &title = FInfoOrigins[1];
    // The text may run to the widget's right edge, while the mouse is matched against the measured
    // title rectangle alone.
    painter.drawText(QRect(title.left(), title.top(), width() - title.left(), title.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FName);
    if (!FHint.isEmpty()) {
        painter.setFont(hintFont());
        painter.setPen(dark ? QColor(0xB0, 0xB0, 0xB0) : QColor(0x60, 0x60, 0x60));
        const QRect &hint = FInfoOrigins[2];
        painter.drawText(QRect(hint.left(), hint.top(), width() - hint.left(), hint.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FHint);
    }
}

void TChartsObjectHeaderInfoPanel::setHot(bool hot)
{
    if (hot == FIsAbleToClickTitle)
        return;
    FIsAbleToClickTitle = hot;
    if (hot)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void TChartsObjectHeaderInfoPanel::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    if (FInfoOrigins.size() < 2)
        return;
    setHot(FOnClickTitleEvent && FInfoOrigins[1].contains(event->position().toPoint()));
}

void TChartsObjectHeaderInfoPanel::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // The position is not tested here: the hot flag holds the result of the last mouse move, so a
    // release after dragging off the title does nothing.
    if (FIsAbleToClickTitle && FInfoOrigins.size() >= 2 && FOnClickTitleEvent) {
        // The handler may replace this line's handler; it runs from a copy.
        const std::function<void()> handler = FOnClickTitleEvent;
        handler();
    }
}

void TChartsObjectHeaderInfoPanel::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHot(false);
}

void TChartsObjectHeaderInfoPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new font changes the text measurements and a new screen can change the scale factor, so
    // the stored rectangles no longer fit.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ScreenChangeInternal) {
        FRequireLayout = true;
        UpdateLayout();
    }
}

// ---- The header ----------------------------------------------------------------

TChartsHeaderInfoPanel::TChartsHeaderInfoPanel(QWidget *AOwner) : QWidget(AOwner) { resize(0, 0); }

// Callers test for null, so an update of a line that was not added is dropped, with a warning only
// for a negative index.
TChartsObjectHeaderInfoPanel *TChartsHeaderInfoPanel::line(int infoIndex) const
{
    if (infoIndex < 0) {
        qWarning("TChartsHeaderInfoPanel: line index %d out of range", infoIndex);
        return nullptr;
    }
    return infoIndex < FInfoPanes.size() ? FInfoPanes[infoIndex] : nullptr;
}

TChartsObjectHeaderInfoPanel *TChartsHeaderInfoPanel::Info(int infoIndex) const
{
    return infoIndex >= 0 && infoIndex < FInfoPanes.size() ? FInfoPanes[infoIndex] : nullptr;
}

void TChartsHeaderInfoPanel::addInfo(bool show)
{
    auto *made = new TChartsObjectHeaderInfoPanel(this);
    FInfoPanes.append(made);
    // Connected before the first layout, which already changes the line's size from 0 by 0 and so
    // emits Resized.
    connect(made, &TChartsObjectHeaderInfoPanel::Resized, this, &TChartsHeaderInfoPanel::UpdateLayout);
    made->UpdateLayout();
    made->setVisible(show);
    UpdateLayout();
}

void TChartsHeaderInfoPanel::updateInfo(int infoIndex, const QString &name, const QString &hint, int imageIndex)
{
    if (TChartsObjectHeaderInfoPanel *info = line(infoIndex))
        info->showInfo(name, hint, imageIndex);
}

void TChartsHeaderInfoPanel::showInfo(int infoIndex, bool show)
{
    if (TChartsObjectHeaderInfoPanel *info = line(infoIndex)) {
        info->setVisible(show);
        // Showing or hiding a line does not emit its Resized, so the header has to restack here.
        UpdateLayout();
    }
}

void TChartsHeaderInfoPanel::setInfoClickEvent(int infoIndex, std::function<void()> onClickTitleEvent)
{
    if (TChartsObjectHeaderInfoPanel *info = line(infoIndex))
        info->setOnClickTitleEvent(std::move(onClickTitleEvent));
}

void TChartsHeaderInfoPanel::UpdateLayout()
{
    int top = 0;
    int width = 0;
    for (TChartsObjectHeaderInfoPanel *info : std::as_const(FInfoPanes)) {
        // isHidden reads the line's own state, so lines count even while the header itself is not
        // on screen.
        if (info->isHidden())
            continue;
        const QSize size = info->sizeHint();
        // Lines of 51 and 12 with a hidden one between them land at 0 and 51, and the header's
        // height becomes 63. Placing a line does not emit its Resized, so this does not call
        // itself again.
        info->setGeometry(0, top, size.width(), size.height());
        top += size.height();
        width = qMax(width, size.width());
    }
    const QSize size(width, top);
    if (size != FLaidOutSize) {
        FLaidOutSize = size;
        updateGeometry();
        emit Resized();
    }
}

QSize TChartsHeaderInfoPanel::sizeHint() const { return FLaidOutSize; }
