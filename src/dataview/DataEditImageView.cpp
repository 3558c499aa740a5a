/*
 * Shows the picture held in a block of bytes, either scaled to fit the pane or at its actual size
 * in a scroll area. LoadFMSImage decodes the bytes and picks the view, and acScaleToFitMClick and
 * acActualSizeMClick each build theirs from FPicture. Both views share one picture label and one
 * size label, which move between the pane and the scroll area's content by a change of parent.
 * FActualSize tells which view is on, for resizing, clicks and the cursor. The event filter turns
 * mouse events on the picture into a pan or a switch of view.
 */
#include "DataEditImageView.h"

#include "DataEditEditorRules.h"
#include "ImageCollections.h"
#include "Localization.h"
#include "ZelmoraRoutines_Images.h"

#include <QAction>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int Margin = 10;
constexpr int StripWidth = 30;
// The program's custom cursors (RegisterCustomCursors).
constexpr int ZoomInCursor = 1, ZoomOutCursor = 2, ClosedHandCursor = 4;
} // namespace

TDataEditImageView::TDataEditImageView(QWidget *parent) : QWidget(parent)
{
    PanelEditorImageLeft = new QWidget(this);
    PanelEditorImageLeft->setFixedWidth(StripWidth);
    auto *strip = new QVBoxLayout(PanelEditorImageLeft);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    // The program's pictures: the interface font need not have the
    // characters that could stand for them.
    auto button = [this, strip](int image) {
        auto *b = new QToolButton(PanelEditorImageLeft);
        b->setIcon(CollectionIcon(ImageCollection16x16(), image));
        b->setAutoRaise(true);
        b->setFixedSize(StripWidth, StripWidth);
        strip->addWidget(b);
        return b;
    };
    constexpr int LoadImage = 128, SaveImage = 704, ClearImage = 582; // a folder, a disk, a cross
    btImageLoad = button(LoadImage);
    btImageSave = button(SaveImage);
    btImageClear = button(ClearImage);
    strip->addStretch();
    // The callbacks are tested at the click, so the host can set them at any time after
    // construction.
    connect(btImageLoad, &QToolButton::clicked, this, [this] { if (OnLoadClick) OnLoadClick(); });
    connect(btImageSave, &QToolButton::clicked, this, [this] { if (OnSaveClick) OnSaveClick(); });
    connect(btImageClear, &QToolButton::clicked, this, [this] { if (OnClearClick) OnClearClick(); });

    sbImageView = new QScrollArea(this);
    sbImageView->setFrameShape(QFrame::NoFrame);
    // The content widget keeps the size that acActualSizeMClick gives it.
    sbImageView->setWidgetResizable(false);
    sbImageView->hide();
    RawImage = new QLabel(this);
    RawImage->setMouseTracking(true);
    RawImage->installEventFilter(this);
    RawImage->hide();
    laImageSize = new QLabel(this);
    // Aqua on either theme's pane, whatever colours a theme gives labels.
    laImageSize->setStyleSheet(QStringLiteral("color: #00FFFF;"));

    PopupImageView = new QMenu(this);
    acActualSizeM = PopupImageView->addAction(QString(), this, [this] { acActualSizeMClick(); });
    acScaleToFitM = PopupImageView->addAction(QString(), this, [this] { acScaleToFitMClick(); });
    // The two entries are not in an exclusive group. Choosing the checked one would uncheck it, so
    // the click methods set both states themselves.
    acActualSizeM->setCheckable(true);
    acScaleToFitM->setCheckable(true);
    sbImageView->viewport()->installEventFilter(this);
    // However the box scrolls (wheel, bars, keys, a pan), the size label
    // stays in its top-left corner.
    connect(sbImageView->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeSizeLabel(); });
    connect(sbImageView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeSizeLabel(); });
    SetLocalization();
    // Comes last, as it ends in acScaleToFitMClick, which uses the strip, both labels, the scroll
    // area and both actions.
    ClearPicture();
}

void TDataEditImageView::SetLocalization()
{
    btImageLoad->setToolTip(Localization::rsDEImageLoad);
    btImageSave->setToolTip(Localization::rsDEImageSave);
    btImageClear->setToolTip(Localization::rsDEImageClear);
    acActualSizeM->setText(Localization::rsDEActualSize);
    acScaleToFitM->setText(Localization::rsDEScaleToFit);
}

// A pane of 430 by 320 leaves 430 - 30 - 20 = 380 by 320 - 20 = 300. The result is negative for a
// pane smaller than the strip and margins.
QSize TDataEditImageView::AvailableSize() const
{
    return {width() - PanelEditorImageLeft->width() - 2 * Margin, height() - 2 * Margin};
}

// The picture is dropped before the switch to the fitted view, so that call only resets the view
// and places the size label. An empty label stands for the text with 0 bytes.
void TDataEditImageView::ClearPicture(const QString &label)
{
    FPicture = QImage();
    RawImage->clear();
    RawImage->hide();
    laImageSize->setText(label.isEmpty() ? Localization::rsSize + QStringLiteral(" : 0 ") + Localization::rsDEBytes
                                         : label);
    laImageSize->adjustSize();
    acScaleToFitMClick();
}

// The format is chosen from the bytes themselves. Unknown or unreadable data leaves FPicture null:
// the result is false, the fitted view stays empty and the size label still gives the byte count.
// Only one frame is read, so an animated GIF shows as a still picture.
bool TDataEditImageView::LoadFMSImage(const QByteArray &bytes)
{
    laImageSize->setText(Localization::rsSize + QStringLiteral(": ") + QString::number(bytes.size()) + QLatin1Char(' ') +
                         Localization::rsDEBytes);
    laImageSize->adjustSize();
    sbImageView->horizontalScrollBar()->setValue(0);
    sbImageView->verticalScrollBar()->setValue(0);
    FPicture = QImage();
    RawImage->clear();
    const char *format = nullptr;
    switch (dataeditrules::PictureFormatOf(bytes)) {
    case dataeditrules::PictureFormat::Bitmap: format = "BMP"; break;
    case dataeditrules::PictureFormat::Gif: format = "GIF"; break;
    case dataeditrules::PictureFormat::Jpeg: format = "JPEG"; break;
    case dataeditrules::PictureFormat::Png: format = "PNG"; break;
    case dataeditrules::PictureFormat::None: break;
    }
    if (format) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        FPicture = reader.read();
    }
    RawImage->setVisible(!FPicture.isNull());
    // The null test comes first so that FitRatio is not asked about an empty picture.
    if (!FPicture.isNull() && dataeditrules::ShowsAtActualSize(dataeditrules::FitRatio(AvailableSize(), FPicture.size())))
        acActualSizeMClick();
    else
        acScaleToFitMClick();
    return !FPicture.isNull();
}

void TDataEditImageView::acActualSizeMClick()
{
    acActualSizeM->setChecked(true);
    acScaleToFitM->setChecked(false);
    FActualSize = true;
    if (FPicture.isNull())
        return;
    // The scroll area gets its place before its viewport is measured below.
    sbImageView->setGeometry(PanelEditorImageLeft->width(), 0, width() - PanelEditorImageLeft->width(), height());
    sbImageView->show();
    auto *content = sbImageView->widget();
    // Made on first use; setWidget hands it to the scroll area, which owns it from then on.
    if (!content) {
        content = new QWidget;
        sbImageView->setWidget(content);
    }
    const QSize view = sbImageView->viewport()->size();
    // The content is never smaller than the view, so a small picture can be centred in it. A view
    // of 400 by 300 and a picture of 200 by 500 give a content of 400 by 500, the picture at (100,
    // 0) and a vertical scroll position of 100.
    content->resize(std::max(view.width(), FPicture.width()), std::max(view.height(), FPicture.height()));
    RawImage->setParent(content);
    RawImage->setPixmap(QPixmap::fromImage(FPicture));
    RawImage->resize(FPicture.size());
    RawImage->move(std::max(0, (view.width() - FPicture.width()) / 2), std::max(0, (view.height() - FPicture.height()) / 2));
    // A change of parent hides a widget in Qt, so both labels have to be shown again.
    RawImage->show();
    laImageSize->setParent(content);
    laImageSize->show();
    // A larger picture opens at its middle.
    sbImageView->horizontalScrollBar()->setValue(std::abs((view.width() - FPicture.width()) / 2) *
                                                 (FPicture.width() > view.width()));
    sbImageView->verticalScrollBar()->setValue(std::abs((view.height() - FPicture.height()) / 2) *
                                               (FPicture.height() > view.height()));
    placeSizeLabel();
}

void TDataEditImageView::acScaleToFitMClick()
{
    acActualSizeM->setChecked(false);
    acScaleToFitM->setChecked(true);
    FActualSize = false;
    // Both labels leave the scroll area before it is hidden, otherwise they would vanish with it.
    RawImage->setParent(this);
    laImageSize->setParent(this);
    sbImageView->hide();
    sbImageView->resize(0, 0);
    laImageSize->move(PanelEditorImageLeft->width() + 4, 4);
    laImageSize->show();
    if (FPicture.isNull())
        return;
    const QSize free = AvailableSize();
    const double ratio = dataeditrules::FitRatio(free, FPicture.size());
    // Rounded down, so the picture does not outgrow the scaled size. With 380 by 300 free and a
    // ratio of 0.5, a picture of 760 by 300 becomes 380 by 150 and lands at (40, 85).
    const int w = int(std::floor(FPicture.width() * ratio));
    const int h = int(std::floor(FPicture.height() * ratio));
    // A very thin picture or a tiny pane can round to nothing, and there is then nothing to draw.
    if (w <= 0 || h <= 0) {
        RawImage->hide();
        return;
    }
    RawImage->setPixmap(QPixmap::fromImage(FPicture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    RawImage->setGeometry(PanelEditorImageLeft->width() + Margin + std::max(0, (free.width() - w) / 2),
                          Margin + std::max(0, (free.height() - h) / 2), w, h);
    RawImage->show();
    // Keeps the picture beneath the size label, which may overlap it.
    RawImage->lower();
}

// In the actual size the label is a child of the scrolled content and would move away with it, so
// the scroll position is added: at 100 across it sits at 104, which is 4 from the view's edge. The
// fitted view places the label itself.
void TDataEditImageView::placeSizeLabel()
{
    if (!sbImageView->isVisible())
        return;
    laImageSize->move(sbImageView->horizontalScrollBar()->value() + 4, sbImageView->verticalScrollBar()->value() + 4);
    laImageSize->raise();
}

void TDataEditImageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    PanelEditorImageLeft->setGeometry(0, 0, StripWidth, height());
    // Builds the current view anew for the new size; in the actual size this also brings a larger
    // picture back to its middle.
    if (FActualSize && !FPicture.isNull())
        acActualSizeMClick();
    else if (!FActualSize)
        acScaleToFitMClick();
}

// Positions are global because the label itself moves under the pointer during a pan, which would
// shift local ones.
void TDataEditImageView::rawImageMouseDown(const QPoint &globalPos)
{
    FButtonDown = true;
    FEditorImageMouseDownPoint = globalPos;
}

void TDataEditImageView::rawImageMouseMove(const QPoint &globalPos)
{
    if (!FButtonDown)
        return;
    const QSize view = sbImageView->viewport()->size();
    if (sbImageView->isVisible() && (FPicture.width() >= view.width() || FPicture.height() >= view.height())) {
        RawImage->setCursor(CustomCursor(ClosedHandCursor));
        FEditorImagePanning = true;
        // A drag from 200 to 190 gives +10 and scrolls right, so the picture follows the pointer.
        // The start point then moves along, so each event adds only its own step.
        const QPoint delta = FEditorImageMouseDownPoint - globalPos;
        sbImageView->horizontalScrollBar()->setValue(sbImageView->horizontalScrollBar()->value() + delta.x());
        sbImageView->verticalScrollBar()->setValue(sbImageView->verticalScrollBar()->value() + delta.y());
        FEditorImageMouseDownPoint = globalPos;
        placeSizeLabel();
    } else {
        RawImage->unsetCursor();
    }
}

// A left click without a pan switches the view. The panning flag is needed because a pan keeps
// moving the start point, so comparing positions alone would take the end of a drag for a click.
void TDataEditImageView::rawImageMouseUp(Qt::MouseButton button, const QPoint &globalPos)
{
    if (button == Qt::LeftButton && FButtonDown && !FEditorImagePanning && globalPos == FEditorImageMouseDownPoint) {
        if (FActualSize)
            acScaleToFitMClick();
        else
            acActualSizeMClick();
    }
    FButtonDown = false;
    FEditorImagePanning = false;
    // After a switch, the next click does the opposite, so the cursor is chosen again.
    setHoverCursor();
}

void TDataEditImageView::setHoverCursor()
{
    // The cursor tells what a click does: zoom in when the picture would
    // grow, zoom out when it would shrink.
    bool zoomIn = false;
    if (FActualSize) {
        const QWidget *content = sbImageView->widget();
        zoomIn = content && FPicture.width() < content->width() && FPicture.height() < content->height();
    } else {
        // RawImage has the scaled size here: a picture of 100 by 80 shown at 300 by 240 would
        // shrink on a click, one of 1000 by 800 would grow.
        zoomIn = !(FPicture.width() < RawImage->width() && FPicture.height() < RawImage->height());
    }
    RawImage->setCursor(CustomCursor(zoomIn ? ZoomInCursor : ZoomOutCursor));
}

// The viewport is watched just for the context menu, so that it also opens beside a small picture;
// the mouse handling applies to RawImage alone.
bool TDataEditImageView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == RawImage || watched == sbImageView->viewport()) {
        switch (event->type()) {
        case QEvent::Enter:
            if (watched == RawImage)
                setHoverCursor();
            break;
        case QEvent::Leave:
            if (watched == RawImage)
                RawImage->unsetCursor();
            break;
        case QEvent::MouseButtonPress:
            if (watched == RawImage)
                rawImageMouseDown(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            break;
        case QEvent::MouseMove:
            if (watched == RawImage)
                rawImageMouseMove(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            break;
        case QEvent::MouseButtonRelease:
            if (watched == RawImage) {
                auto *mouse = static_cast<QMouseEvent *>(event);
                rawImageMouseUp(mouse->button(), mouse->globalPosition().toPoint());
            }
            break;
        case QEvent::ContextMenu:
            PopupImageView->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
