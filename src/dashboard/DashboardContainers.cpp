/*
 * Draws the contents of the designer's page and chart tiles. A page tile lends a view to the
 * charts library between BeginPreview and EndPreview, and keeps that view hidden between previews.
 * A chart tile composes its picture into a bitmap shown by a child label, with a second label on
 * top for the tick. The child views and labels let the mouse through, so clicks reach the tile.
 */
#include "DashboardContainers.h"

#include "DarkTheme.h"
#include "ResourcePictures.h"
#include "VFView.h"
#include "libtarn.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// The diagram library's use cases of a preview: the whole page scaled into
// the tile, and no input of its own (clicks and drags belong to the tile).
constexpr std::int32_t UseCaseFitWholeDiagram = 3;
constexpr std::int32_t UseCaseViewOnly = 33;

} // namespace

TPageContainer::TPageContainer(QWidget *AOwner) : QWidget(AOwner)
{
    // The tile draws its own background and the page over it.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(true);
    if (CurrentTheme() == themeDark)
        ApplyDarkThemeToControl(this);
}

TPageContainer::~TPageContainer()
{
    // The preview has to end while the view still exists, because the charts library is given that
    // view's control handle. Deleting the view first would leave EndPreview passing on a dead
    // handle.
    EndPreview();
    delete FVFView;
}

// FIsPreviewing turns true only once the library has been asked to draw, which takes a page, a
// control handle and the library function. After a call with a nil page it stays false, so the
// next call goes through without an EndPreview in between.
void TPageContainer::BeginPreview(TVFContext *AVFContext, void *ADVDashboardHandle, void *ADiagramHandle)
{
    if (FIsPreviewing)
        return;
    FDVDashboardHandle = ADVDashboardHandle;
    // The view is made once and reused by later previews. The cursor handler is handed over only
    // here, so it has to be set on the tile before the first preview that brings a context.
    if (!FVFView && AVFContext) {
        FVFView = new TVFView(this, AVFContext);
        FVFView->SetAlign(alClient);
        FVFView->SetAllowFocus(false);
        FVFView->setFocusPolicy(Qt::NoFocus);
        FVFView->setAttribute(Qt::WA_TransparentForMouseEvents);
        FVFView->OnVFCursorToCursor = OnVFCursorToCursor;
        FVFView->ActivateUseCase(UseCaseFitWholeDiagram);
        FVFView->ActivateUseCase(UseCaseViewOnly);
    }
    FControlHandle = FVFView ? FVFView->VFControlHandle() : nullptr;
    if (FVFView)
        FVFView->show();
    FDiagramHandle = ADiagramHandle;
    if (FDiagramHandle && FControlHandle && tarn::dv_dashboardBeginPreview) {
        tarn::dv_dashboardBeginPreview(FDVDashboardHandle, FControlHandle, FDiagramHandle);
        FIsPreviewing = true;
    }
}

void TPageContainer::EndPreview()
{
    // Runs before the handles are cleared below, since the library needs both of them to find the
    // preview. A second call finds FIsPreviewing false and skips the library.
    if (FIsPreviewing && FDVDashboardHandle && FControlHandle && tarn::dv_dashboardEndPreview)
        tarn::dv_dashboardEndPreview(FDVDashboardHandle, FControlHandle);
    if (FVFView)
        FVFView->hide();
    FDVDashboardHandle = nullptr;
    FControlHandle = nullptr;
    FDiagramHandle = nullptr;
    FIsPreviewing = false;
}

TChartContainer::TChartContainer(QWidget *AOwner) : QWidget(AOwner)
{
    // The tile's ground is the window colour of the theme.
    FGround = ColorToQColor(CurrentTheme() == themeDark ? DarkEditColor : TColor(clWindow));
    QPalette ground = palette();
    ground.setColor(QPalette::Window, FGround);
    setPalette(ground);
    setAutoFillBackground(true);
    FSnapshotImage = new QLabel(this);
    FSnapshotImage->setScaledContents(true);
    FSnapshotImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    FSnapshotImage->setGeometry(rect());
}

void TChartContainer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The label is in no layout, so it has to follow the tile's size by hand.
    FSnapshotImage->setGeometry(rect());
}

void TChartContainer::SetSnapshotImage(const QImage &Picture, bool FixedSize)
{
    // Before the tile has its size the picture takes the list's tile size.
    const QSize box = FixedSize && !FSnapshotImage->size().isEmpty() ? FSnapshotImage->size() : QSize(150, 150);
    QImage bitmap(box, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. The fill also gives a picture smaller than the box a
    // border in the tile's own colour, and a null picture a plain tile.
    bitmap.fill(FGround);
    if (!Picture.isNull()) {
        QPainter painter(&bitmap);
        // In a box 150 wide, a picture 100 wide starts at 25; one 200 wide starts at -25 and loses
        // 25 pixels on either side.
        painter.drawImage((bitmap.width() - Picture.width()) / 2, (bitmap.height() - Picture.height()) / 2, Picture);
    }
    FSnapshot = bitmap;
    FSnapshotImage->setPixmap(QPixmap::fromImage(bitmap));
}

void TChartContainer::SetUsed(bool AValue)
{
    // The tick is made by the first call, even one that hides it, and later calls only switch its
    // visibility.
    if (!FUsedImage) {
        FUsedImage = new QLabel(this);
        FUsedImage->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The side follows the screen's resolution but never drops below 16: 96 dpi gives 16, 144
        // dpi gives 24, and 72 dpi would give 12 and is raised to 16.
        const int side = logicalDpiX() > 0 ? qMax(16, 16 * logicalDpiX() / 96) : 16;
        FUsedImage->setGeometry(4, 4, side, side);
        QImage tick =
            LoadScaledResourcePicture(QStringLiteral("CHARTS_DASHBOARD_CHART_LIST_USED_TICK"), devicePixelRatioF());
        if (tick.isNull()) {
            // A green disc with a white check mark when the picture is missing.
            tick = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
            tick.fill(Qt::transparent);
            QPainter painter(&tick);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0x2E, 0xA0, 0x43));
            // The half-pixel inset keeps the smoothed edge of the disc inside the image.
            painter.drawEllipse(QRectF(0.5, 0.5, side - 1.0, side - 1.0));
            QPainterPath mark;
            mark.moveTo(side * 0.27, side * 0.52);
            mark.lineTo(side * 0.44, side * 0.68);
            mark.lineTo(side * 0.74, side * 0.34);
            painter.setPen(QPen(Qt::white, qMax(1.5, side / 8.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(mark);
        }
        // The loaded picture may have another pixel size than the label, so it is scaled to fit.
        FUsedImage->setScaledContents(true);
        FUsedImage->setPixmap(QPixmap::fromImage(tick));
    }
    FUsed = AValue;
    FUsedImage->setVisible(AValue);
    // Keeps the tick above the snapshot label, which covers the whole tile.
    FUsedImage->raise();
}
