// Grid zoom: both grids zoom through the fixed steps of the grid unit, a
// small floating panel over the grid's bottom-right corner shows the
// percentage with zoom-out, zoom-in and reset buttons, and every change
// reaches the data-profiling diagrams. The panel shows on each zoom change
// and hides three seconds later (not while the mouse rests on it), on a
// click outside it, or when its toggle in the status area is raised.
#include "DataEditFrame.h"

#include "DataEditFramePanels.h"
#include "DataEditOptions.h"
#include "GridZoomWatcher.h"
#include "Localization.h"
#include "ZDPContext.h"
#include "libzdataprofiling.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <cmath>

using namespace libkorInterface;

namespace {

// Mouse over the panel pauses its timer; a resize of the panel's parents
// moves it along.
class TZoomPanelFilter : public QObject {
public:
    // The frame is both the QObject parent, which deletes the filter, and the target F, which the
    // filter uses but doesn't own.
    explicit TZoomPanelFilter(TDataEditFrame *frame) : QObject(frame), F(frame) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // With the toggle checked, a Leave doesn't restart the timer, so a panel pinned that way
        // stays open. The resize branch skips a hidden panel because ShowGridZoomPanel positions
        // it again before showing it.
        if (event->type() == QEvent::Enter && isPanelPart(watched))
            F->tiGridZoomPanel->stop();
        else if (event->type() == QEvent::Leave && isPanelPart(watched) && !F->btGridZoomIcon->isChecked())
            F->tiGridZoomPanel->start();
        else if (event->type() == QEvent::Resize && (watched == F->PanelGrid || watched == F->PanelFormViewLeft) &&
                 F->PanelGridZoom->isVisible())
            F->PositionGridZoomPanel();
        // The filter only observes: false lets the watched widget handle the event as usual.
        return false;
    }

private:
    bool isPanelPart(QObject *watched) const
    {
        // Walking up the parents makes the label and buttons count as the panel. PanelGrid and
        // PanelFormViewLeft share this filter but lie outside it, so entering or leaving them
        // doesn't touch the timer.
        for (QObject *o = watched; o; o = o->parent())
            if (o == F->PanelGridZoom)
                return true;
        return false;
    }
    TDataEditFrame *F;
};

// Judges a bar by its range and page step, not its visibility; a null bar counts as not in use.
bool scrollBarInUse(const QScrollBar *bar) { return bar && bar->minimum() != bar->maximum() && bar->pageStep() != 0; }

} // namespace

void TDataEditFrame::buildGridZoom()
{
    // The option is a percentage and the grids take a factor: 125 becomes 1.25.
    const double ratio = DataEditOptionGridZoom() / 100.0;
    for (TZelmoraGrid *grid : {NGrid, NavigationGrid}) {
        grid->EnableZoom = true;
        grid->DefaultZoomRatio = ratio;
        grid->SetZoomRatio(ratio);
        // Hooked up after the first SetZoomRatio, because the handler ends in ShowGridZoomPanel,
        // which uses the label, timer and toggle created further down.
        grid->OnZoomRatioChange = [this](QObject *sender) { GridZoomRatioChange(sender); };
    }

    PanelGridZoom = new QFrame(PanelGrid);
    PanelGridZoom->setObjectName(QStringLiteral("PanelGridZoom"));
    PanelGridZoom->setFrameShape(QFrame::Box);
    PanelGridZoom->setAutoFillBackground(true);
    QPalette palette = PanelGridZoom->palette();
    palette.setColor(QPalette::Window, DataEditOptionDarkTheme() ? QColor(48, 48, 48) : QColor(250, 250, 250));
    PanelGridZoom->setPalette(palette);
    auto *layout = new QHBoxLayout(PanelGridZoom);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    btGridZoomOut = new QToolButton(PanelGridZoom);
    btGridZoomOut->setText(QStringLiteral("−"));
    btGridZoomOut->setToolTip(Localization::rsDEZoomOut);
    laGridZoom = new QLabel(PanelGridZoom);
    laGridZoom->setAlignment(Qt::AlignCenter);
    // The minimum width keeps the panel from shrinking with shorter percentages.
    laGridZoom->setMinimumWidth(44);
    btGridZoomIn = new QToolButton(PanelGridZoom);
    btGridZoomIn->setText(QStringLiteral("+"));
    btGridZoomIn->setToolTip(Localization::rsDEZoomIn);
    btGridZoomReset = new QToolButton(PanelGridZoom);
    btGridZoomReset->setText(Localization::rsDEZoomReset);
    btGridZoomReset->setToolTip(Localization::rsDEZoomResetToDefault);
    for (QWidget *w : std::initializer_list<QWidget *>{btGridZoomOut, laGridZoom, btGridZoomIn, btGridZoomReset})
        layout->addWidget(w);
    PanelGridZoom->adjustSize();
    PanelGridZoom->hide();
    connect(btGridZoomOut, &QToolButton::clicked, this, [this] { btGridZoomOutClick(); });
    connect(btGridZoomIn, &QToolButton::clicked, this, [this] { btGridZoomInClick(); });
    connect(btGridZoomReset, &QToolButton::clicked, this, [this] { btGridZoomResetClick(); });

    tiGridZoomPanel = new QTimer(this);
    tiGridZoomPanel->setInterval(3000);
    // Single shot, so every start() allows a full interval again, and the timeout hides the panel
    // once.
    tiGridZoomPanel->setSingleShot(true);
    connect(tiGridZoomPanel, &QTimer::timeout, this, [this] { HideGridZoomPanel(); });

    PanelZoomIcon = dataeditframe::makePanel(PanelBottom2, QBoxLayout::LeftToRight);
    PanelZoomSeparator = new QFrame(PanelZoomIcon);
    PanelZoomSeparator->setFixedWidth(1);
    PanelZoomSeparator->setAutoFillBackground(true);
    QPalette separator = PanelZoomSeparator->palette();
    separator.setColor(QPalette::Window, DataEditOptionDarkTheme() ? QColor(0x50, 0x50, 0x50) : QColor(0xC8, 0xC8, 0xC8));
    PanelZoomSeparator->setPalette(separator);
    PanelZoomIcon->layout()->addWidget(PanelZoomSeparator);
    btGridZoomIcon = dataeditframe::barButton(PanelZoomIcon, QStringLiteral("⊕"), Localization::rsDEZoom);
    btGridZoomIcon->setObjectName(QStringLiteral("btGridZoomIcon"));
    btGridZoomIcon->setCheckable(true);
    // Bound to clicked, which setChecked() doesn't emit, so HideGridZoomPanel can release the
    // toggle without coming back here.
    connect(btGridZoomIcon, &QToolButton::clicked, this, [this] { btGridZoomIconClick(); });
    PanelZoomIcon->hide();
    // The cast is unchecked: PanelBottom2 must have a box layout by now.
    static_cast<QBoxLayout *>(PanelBottom2->layout())->addWidget(PanelZoomIcon);

    auto *filter = new TZoomPanelFilter(this);
    // Enter and Leave go to the individual widgets, hence the filter on each part of the panel;
    // the two containers are watched for their resizes.
    for (QWidget *w : std::initializer_list<QWidget *>{PanelGridZoom, btGridZoomOut, laGridZoom, btGridZoomIn,
                                                        btGridZoomReset, PanelGrid, PanelFormViewLeft})
        w->installEventFilter(filter);
}

// Does nothing until buildGridZoom has made the icon panel, which starts hidden and is shown from
// here.
void TDataEditFrame::UpdateZoomIconVisibility()
{
    if (!PanelZoomIcon)
        return;
    const TViewMode mode = ViewMode();
    PanelZoomIcon->setVisible(ShowZoomButton && (mode == vmGrid || mode == vmForm));
}

// The grid that zooming acts on in the current view; null in the tree and JSON views, so callers
// must check.
TZelmoraGrid *TDataEditFrame::zoomGrid() const
{
    const TViewMode mode = ViewMode();
    if (mode == vmGrid)
        return NGrid;
    return mode == vmForm ? NavigationGrid : nullptr;
}

// Unlike zoomGrid(), this has an answer in every view: tree and JSON report NGrid's ratio.
// SetIsFormView relies on that when it reads the ratio before switching panels and copies it to
// both grids.
double TDataEditFrame::GetGridZoomRatio() const
{
    return ViewMode() == vmForm ? NavigationGrid->ZoomRatio : NGrid->ZoomRatio;
}

// Zero and negative ratios are ignored, as is any call in a view without a zoom grid.
void TDataEditFrame::SetGridZoomRatio(double ratio)
{
    if (ratio <= 0)
        return;
    if (TZelmoraGrid *grid = zoomGrid())
        grid->SetZoomRatio(ratio);
}

// Overloaded with the double version, so the argument's type decides between a step and a ratio; a
// plain int would be ambiguous.
void TDataEditFrame::SetGridZoomRatio(bool nextZoomStep)
{
    // The grid steps through its table; from a ratio between two steps it
    // goes to the neighbouring step in that direction.
    if (TZelmoraGrid *grid = zoomGrid())
        grid->SetZoomRatio(nextZoomStep);
}

void TDataEditFrame::btGridZoomInClick() { SetGridZoomRatio(true); }

void TDataEditFrame::btGridZoomOutClick() { SetGridZoomRatio(false); }

// Reads the option at click time. Dividing by 100.0 keeps the fraction and selects the double
// overload: 150 gives 1.5.
void TDataEditFrame::btGridZoomResetClick() { SetGridZoomRatio(DataEditOptionGridZoom() / 100.0); }

void TDataEditFrame::btGridZoomIconClick()
{
    // Qt flips a checkable button before emitting clicked, so isChecked() is already the new
    // state.
    if (btGridZoomIcon->isChecked())
        ShowGridZoomPanel();
    else
        HideGridZoomPanel();
}

// Reached from either grid through OnZoomRatioChange, but the ratio passed on is the current
// view's, not the sender's. SetIsFormView detaches this handler while it copies the zoom, so
// switching views doesn't open the panel.
void TDataEditFrame::GridZoomRatioChange(QObject *)
{
    if (FDestroying)
        return;
    if (FZDPContext && zdataprofiling::zdp_setZoomRatio) {
        zdataprofiling::zdp_setZoomRatio(FZDPContext->VFContextHandle(), GetGridZoomRatio());
        UpdateGridHeaderDiagramsHeight();
    }
    ShowGridZoomPanel();
}

void TDataEditFrame::ShowGridZoomPanel()
{
    if (!zoomGrid())
        return;
    // The percentage is rounded down; the tiny addend absorbs floating-point error. 1.15 * 100
    // comes out just under 115 and would otherwise show as 114%.
    laGridZoom->setText(QString::asprintf("%d%%", int(std::floor(GetGridZoomRatio() * 100 + 1e-9))));
    // Comes after the label's text, since the panel's size and therefore its position depend on
    // it.
    PositionGridZoomPanel();
    PanelGridZoom->show();
    PanelGridZoom->raise();
    tiGridZoomPanel->stop();
    if (!btGridZoomIcon->isChecked())
        tiGridZoomPanel->start();
    GridZoomWatcher::Register({PanelGridZoom, btGridZoomIcon});
}

// Every way of closing the panel should end here, so that the toggle, the timer and the watcher
// registration are reset together with it.
void TDataEditFrame::HideGridZoomPanel()
{
    if (!PanelGridZoom)
        return;
    PanelGridZoom->hide();
    btGridZoomIcon->setChecked(false);
    tiGridZoomPanel->stop();
    GridZoomWatcher::Unregister({PanelGridZoom, btGridZoomIcon});
}

void TDataEditFrame::PositionGridZoomPanel()
{
    TZelmoraGrid *grid = zoomGrid();
    if (!grid)
        return;
    QWidget *parent = grid == NGrid ? PanelGrid : PanelFormViewLeft;
    if (PanelGridZoom->parentWidget() != parent) {
        // setParent() hides a widget, so the visibility is read first and restored afterwards.
        const bool shown = PanelGridZoom->isVisible();
        PanelGridZoom->setParent(parent);
        PanelGridZoom->setVisible(shown);
    }
    PanelGridZoom->adjustSize();
    const int margin = NGrid->ScaleValue(10);
    // For a parent 800 wide, a panel of 180 and a margin of 10, left is 610; a vertical bar of 16
    // in use makes it 594.
    int left = parent->width() - PanelGridZoom->width() - margin;
    if (scrollBarInUse(grid->verticalScrollBar()))
        left -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    // In a parent too narrow for the panel the left edge stays at the margin and the right side is
    // cut off: 150 - 180 - 10 gives -40, raised to 10.
    left = std::max(left, margin);
    int top = parent->height() - PanelGridZoom->height() - margin;
    // The extent is the vertical bar's width and the horizontal bar's height.
    if (scrollBarInUse(grid->horizontalScrollBar()))
        top -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    top = std::max(top, margin);
    PanelGridZoom->move(left, top);
}
