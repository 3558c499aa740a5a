/*
 * Paints the items of an icon view as tiles and, when asked, places those tiles itself.
 * TileGridLayout turns sizes, margins and limits into rectangles; UpdateItems feeds it from the
 * view and keeps the result in FLayout, which visualRect, indexAt and paintEvent read, so hit
 * tests and painting agree. Without self-placement Qt places the items and TTileDelegate gives
 * their size and painting. Both routes end in PaintTile unless UseDefaultDraw hands the painting
 * to Qt. Nothing here watches the model or the public fields, so a host that changes them calls
 * UpdateItems or ApplyViewStyle afterwards.
 */
#include "CustomDrawGridViewFrame.h"

#include "DarkTheme.h"
#include "ThemeColors.h"

#include <QHelpEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Rounds towards minus infinity where plain int division rounds towards zero: -5 by 2 gives -3,
// not -2. The centring below needs this when the grid is larger than the view and the offset turns
// negative.
int floorDiv(int a, int b)
{
    return int(std::floor(double(a) / double(b)));
}

int scaledOf(const QWidget *widget, int value)
{
    Q_UNUSED(widget);
    return value; // Qt's logical pixels already follow the screen's scale
}

constexpr int CaptionLift = 6; // the caption area starts this much higher

} // namespace

TTileGridLayout TileGridLayout(const TTileGridInput &AInput)
{
    TTileGridLayout layout;
    const int W = AInput.ItemWidth, H = AInput.ItemHeight, S = AInput.ItemSpacing;
    const QMargins &m = AInput.Margins;
    // Keeps the two divisions below from a zero or negative divisor; the caller gets an empty
    // layout.
    if (W + S <= 0 || H + S <= 0)
        return layout;
    // n tiles have only n - 1 gaps, so one spacing is added to the room before dividing. With
    // width 800, side margins 15, tiles of 150 and spacing 10 this is 780 / 160, so 4 columns fit.
    const int fitColumns = qMax(0, floorDiv(AInput.Width + S - m.left() - m.right(), S + W));
    const int fitRows = qMax(0, floorDiv(AInput.Height + S - m.top() - m.bottom(), S + H));
    int C = qMin(AInput.MaxRowItems, fitColumns);
    int N = 0;
    if (AInput.LimitedItemsShown) {
        // With 4 columns and 3 fitting rows N is 12. Extra tiles keep all 12 even for 7 items;
        // without them N drops to 7.
        N = C * qMin(AInput.MaxColItems, fitRows);
        if (!AInput.ShowExtraItems)
            N = qMin(N, AInput.ItemCount);
    } else {
        // All items are placed here, whether or not their rows fit the height, and even a view
        // narrower than one tile gets one column.
        N = AInput.ItemCount;
        if (C < 2)
            C = 1;
    }
    // Fewer items than columns narrow the grid, so that centring works with the tiles really
    // there. No items give no columns, which the next line checks before it divides.
    C = qMin(C, N);
    // Rounded up: 7 tiles in 4 columns make 2 rows.
    const int R = C > 0 ? (N + C - 1) / C : 0;
    // A full row is centred even with FixLeftPosition on. For 4 columns of 150 in a width of 800,
    // tiles, gaps and margins take 660; half of the remaining 140 plus the left margin of 15 puts
    // the first tile at 85.
    const int X0 = (C < AInput.MaxRowItems && AInput.FixLeftPosition)
                       ? m.left()
                       : floorDiv(AInput.Width - (C * W + (C - 1) * S + m.left() + m.right()), 2) + m.left();
    const int Y0 = (R < AInput.MaxColItems && AInput.FixTopPosition)
                       ? m.top()
                       : floorDiv(AInput.Height - (R * H + (R - 1) * S + m.top() + m.bottom()), 2) + m.top();
    layout.Columns = C;
    layout.Rows = R;
    for (int i = 0; i < N; ++i)
        layout.Tiles.append(QRect(X0 + (i % C) * (S + W), Y0 + (i / C) * (S + H), W, H));
    return layout;
}

// Paints the items of the event-placed icon view as tiles.
class TTileDelegate : public QStyledItemDelegate
{
public:
    explicit TTileDelegate(TCustomDrawGridView *AView) : QStyledItemDelegate(AView), FView(AView) {}

    // Reached when Qt paints the items; a self-placed grid with tile painting calls PaintTile from
    // paintEvent instead.
    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        if (FView->UseDefaultDraw || FView->viewMode() != QListView::IconMode) {
            QStyledItemDelegate::paint(APainter, AOption, AIndex);
            return;
        }
        FView->PaintTile(APainter, AOption.rect, AIndex, AOption.state & QStyle::State_Selected,
                         AOption.state & QStyle::State_MouseOver);
    }
    QSize sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        // The same test as in paint, so that an item is measured by whoever paints it.
        if (FView->UseDefaultDraw || FView->viewMode() != QListView::IconMode)
            return QStyledItemDelegate::sizeHint(AOption, AIndex);
        return QSize(FView->ItemWidth(), FView->ItemHeight());
    }

private:
    TCustomDrawGridView *FView;
};

TCustomDrawGridView::TCustomDrawGridView(QWidget *AParent) : QListView(AParent)
{
    // The theme is read once, at construction; a host that wants other border colours later sets
    // the two fields.
    const bool dark = CurrentTheme() == themeDark;
    ItemBorderColor = dark ? 0x787878 : 0xA0A0A0;
    ExtraItemBorderColor = dark ? 0x303030 : 0xE6E6E6;
    FItemWidth = scaledOf(this, 150);
    FItemHeight = scaledOf(this, 180);
    FItemSpacing = scaledOf(this, 10);
    FMargins = QMargins(scaledOf(this, 15), scaledOf(this, 10), scaledOf(this, 15), 0);
    FDefaultImageWidth = scaledOf(this, 88);
    FDefaultImageHeight = scaledOf(this, 112);
    // The view does not take ownership of a delegate; being its QObject child is what deletes this
    // one.
    setItemDelegate(new TTileDelegate(this));
    setMouseTracking(true);
}

void TCustomDrawGridView::SetDefaultImageSize(int AWidth, int AHeight)
{
    FDefaultImageWidth = AWidth;
    FDefaultImageHeight = AHeight;
    ApplyViewStyle();
}

// The width and height last only in a self-placed grid. With tiles placed by Qt, ApplyViewStyle
// works both out again from the picture size and only the spacing stays.
void TCustomDrawGridView::SetItemSize(int AWidth, int AHeight, int ASpacing)
{
    FItemWidth = AWidth;
    FItemHeight = AHeight;
    FItemSpacing = ASpacing;
    ApplyViewStyle();
}

void TCustomDrawGridView::SetItemCount(int ACount)
{
    FItemCount = ACount;
    UpdateItems();
}

// In the event-placed icon view a tile is the picture area with the caption
// below it; the view spaces the tiles by that size.
void TCustomDrawGridView::ApplyViewStyle()
{
    if (UseDefaultDraw || viewMode() != IconMode)
        return;
    setIconSize(QSize(FDefaultImageWidth, FDefaultImageHeight));
    if (!IsSelfPlaced()) {
        // The tile grows with the picture and the font: a 200 × 200 picture and a 16-pixel line
        // give 220 × 262, and with a spacing of 10 a grid cell of 230 × 272.
        FItemWidth = FDefaultImageWidth + scaledOf(this, 20);
        FItemHeight = FDefaultImageHeight + scaledOf(this, 30) + fontMetrics().height() * 2;
        setGridSize(QSize(FItemWidth + FItemSpacing, FItemHeight + FItemSpacing));
    }
    // Without self-placement this only clears the layout, hence the repaint asked for separately
    // below.
    UpdateItems();
    viewport()->update();
}

void TCustomDrawGridView::UpdateItems()
{
    if (!IsSelfPlaced()) {
        // Drops the tiles of an earlier self-placement, so that Layout() reports none.
        FLayout = {};
        return;
    }
    TTileGridInput input;
    input.Width = viewport()->width();
    input.Height = viewport()->height();
    input.ItemWidth = FItemWidth;
    input.ItemHeight = FItemHeight;
    input.ItemSpacing = FItemSpacing;
    input.Margins = FMargins;
    input.MaxRowItems = MaxRowItems;
    input.MaxColItems = MaxColItems;
    // The count set by the host is capped by the rows the model has; without a model the grid has
    // no real items.
    input.ItemCount = model() ? qMin(FItemCount, model()->rowCount(rootIndex())) : 0;
    input.LimitedItemsShown = LimitedItemsShown;
    input.ShowExtraItems = ShowExtraItems;
    FLayout = TileGridLayout(input);
    viewport()->update();
}

QRect TCustomDrawGridView::visualRect(const QModelIndex &AIndex) const
{
    if (!IsSelfPlaced())
        return QListView::visualRect(AIndex);
    // Rows that found no place in a limited grid have an empty rectangle.
    if (!AIndex.isValid() || AIndex.row() >= FLayout.Tiles.size() || AIndex.row() >= FItemCount)
        return {};
    return FLayout.Tiles.at(AIndex.row());
}

QModelIndex TCustomDrawGridView::indexAt(const QPoint &APoint) const
{
    if (!IsSelfPlaced())
        return QListView::indexAt(APoint);
    // Stops at FItemCount, so a placeholder tile yields no index; nor does a gap between tiles.
    for (int i = 0; i < FLayout.Tiles.size() && i < FItemCount; ++i)
        if (FLayout.Tiles.at(i).contains(APoint) && model())
            return model()->index(i, 0, rootIndex());
    return {};
}

void TCustomDrawGridView::paintEvent(QPaintEvent *AEvent)
{
    if (!IsSelfPlaced() || UseDefaultDraw) {
        QListView::paintEvent(AEvent);
        return;
    }
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    // A paint event carries no mouse position, so the hot tile is found from the cursor.
    const QPoint mouse = viewport()->mapFromGlobal(QCursor::pos());
    for (int i = 0; i < FLayout.Tiles.size(); ++i) {
        const bool real = i < FItemCount;
        // Placeholders are painted with an invalid index, which leaves out their caption, picture
        // and highlight.
        const QModelIndex index = real && model() ? model()->index(i, 0, rootIndex()) : QModelIndex();
        const bool selected = index.isValid() && selectionModel() && selectionModel()->isSelected(index);
        PaintTile(&painter, FLayout.Tiles.at(i), index, selected, real && FLayout.Tiles.at(i).contains(mouse));
    }
}

void TCustomDrawGridView::PaintTile(QPainter *APainter, const QRect &ABounds, const QModelIndex &AIndex,
                                    bool ASelected, bool AHot) const
{
    // The delegate passes in the painter Qt uses for the other items too, so its pen and other
    // state are put back at the end.
    APainter->save();
    const QColor base = palette().color(QPalette::Base);
    APainter->fillRect(ABounds, base);
    // A tile the model marks (a drop target under a drag) shows its colour.
    if (const QVariant marked = AIndex.isValid() ? AIndex.data(Qt::BackgroundRole) : QVariant();
        marked.metaType() == QMetaType::fromType<QColor>())
        APainter->fillRect(ABounds, marked.value<QColor>());
    if (AIndex.isValid() && (ASelected || AHot)) {
        QColor back = palette().color(QPalette::Highlight);
        // Translucent, so that a colour set by the model still shows through. Selection wins over
        // hover when both hold.
        back.setAlpha(ASelected ? 90 : 40);
        APainter->fillRect(ABounds, back);
    }
    // The picture area: centred in the upper part of the tile.
    const int captionHeight = fontMetrics().height() * 2 + scaledOf(this, CaptionLift);
    // A 180-pixel tile with 16-pixel lines has a caption height of 38 and a picture area of 142.
    // The caption starts 6 pixels higher, at 136, and ends at 174.
    const QRect iconArea(ABounds.left(), ABounds.top(), ABounds.width(),
                         qMax(0, ABounds.height() - captionHeight));
    QPixmap bitmap;
    bool useBitmap = false;
    bool drawBorder = true;
    // The host's event is asked first; the model's decoration is used only if the event gives no
    // picture, and then goes without a border.
    if (AIndex.isValid() && OnCustomDrawIconItemBitmap)
        OnCustomDrawIconItemBitmap(AIndex, useBitmap, bitmap, drawBorder);
    if (!useBitmap && AIndex.isValid()) {
        const QVariant decoration = AIndex.data(Qt::DecorationRole);
        if (decoration.canConvert<QIcon>())
            bitmap = decoration.value<QIcon>().pixmap(QSize(FDefaultImageWidth, FDefaultImageHeight));
        else if (decoration.canConvert<QPixmap>())
            bitmap = decoration.value<QPixmap>();
        useBitmap = !bitmap.isNull();
        drawBorder = false;
    }
    // QRect::center() rounds down for an even width, which the + 1 makes up for: in a tile 150
    // wide the centre is 74, and an 88-pixel frame starts at 31, with 31 pixels free on either
    // side.
    const QRect frame(iconArea.center().x() - FDefaultImageWidth / 2 + 1,
                      iconArea.center().y() - FDefaultImageHeight / 2 + 1, FDefaultImageWidth, FDefaultImageHeight);
    if (useBitmap) {
        // Counted in logical pixels: a 176 × 224 pixmap with a pixel ratio of 2 is 88 × 112 here.
        QSize size = bitmap.deviceIndependentSize().toSize();
        // A null pixmap handed over by the host has no size; it takes the frame's, so its border
        // is still drawn.
        if (size.width() < 1 || size.height() < 1)
            size = frame.size();
        size = size.boundedTo(frame.size());
        const QRect picture(frame.center().x() - size.width() / 2 + 1, frame.center().y() - size.height() / 2 + 1,
                            size.width(), size.height());
        if (drawBorder) {
            // Hides the highlight behind the picture, which then shows only around the frame.
            APainter->fillRect(frame, base);
            APainter->setPen(ColorToQColor(ItemBorderColor));
            // A one-pixel pen draws the right and bottom edges just outside the rectangle, hence
            // the - 1.
            APainter->drawRect(frame.adjusted(0, 0, -1, -1));
        }
        APainter->drawPixmap(picture, bitmap);
    } else if (ShowExtraItems) {
        // Drawn for empty tiles and also for real items that have no picture.
        QPen dashed(ColorToQColor(ExtraItemBorderColor), 1);
        dashed.setDashPattern({2, 1, 2, 1});
        APainter->setPen(dashed);
        APainter->drawRect(frame.adjusted(0, 0, -1, -1));
    }
    if (AIndex.isValid()) {
        const QRect caption(ABounds.left() + scaledOf(this, 5), iconArea.bottom() + 1 - scaledOf(this, CaptionLift),
                            ABounds.width() - 2 * scaledOf(this, 5), captionHeight);
        const QString text = AIndex.data(Qt::DisplayRole).toString();
        const QFontMetrics metrics = fontMetrics();
        // Two lines at most; the second is cut with an ellipsis.
        const int firstBreak = [&] {
            // Finds the longest start of the text that fits, then steps back to its last space. If
            // "Sales by r" is what fits of "Sales by region", the break falls at 9 and the lines
            // are "Sales by" and "region". A first word too long for the line is split where it
            // stops fitting.
            int fit = 0;
            for (int i = 1; i <= text.size(); ++i)
                if (metrics.horizontalAdvance(text.left(i)) <= caption.width())
                    fit = i;
            const int space = text.left(fit).lastIndexOf(QLatin1Char(' '));
            return fit < text.size() && space > 0 ? space + 1 : fit;
        }();
        const QString shown = text.left(firstBreak).trimmed() +
                              (firstBreak < text.size()
                                   ? QLatin1Char('\n') + metrics.elidedText(text.mid(firstBreak), Qt::ElideRight,
                                                                            caption.width())
                                   : QString());
        APainter->setPen(palette().color(QPalette::Text));
        APainter->drawText(caption, Qt::AlignHCenter | Qt::AlignTop, shown);
    }
    APainter->restore();
}

void TCustomDrawGridView::resizeEvent(QResizeEvent *AEvent)
{
    QListView::resizeEvent(AEvent);
    // The number of columns and the centring depend on the viewport's size.
    UpdateItems();
}

// The item's information tip (the model's tooltip) or, without one, its
// caption, so that a caption the tile cuts can be read whole. The hint
// keeps to the caption, or to the whole tile when the text is wider.
bool TCustomDrawGridView::viewportEvent(QEvent *AEvent)
{
    if (AEvent->type() == QEvent::ToolTip && viewMode() == IconMode && !UseDefaultDraw) {
        auto *help = static_cast<QHelpEvent *>(AEvent);
        const QModelIndex index = indexAt(help->pos());
        if (!index.isValid()) {
            // Between the tiles a tip left from the last one is taken down.
            QToolTip::hideText();
            return true;
        }
        QString text = index.data(Qt::ToolTipRole).toString();
        if (text.isEmpty())
            text = index.data(Qt::DisplayRole).toString();
        const QRect tile = visualRect(index);
        const int captionHeight = fontMetrics().height() * 2 + scaledOf(this, CaptionLift);
        // QToolTip hides the tip once the pointer leaves the rectangle it is given, so this
        // decides how long the tip stays, up to the 60 seconds passed below.
        const QRect caption(tile.left(), tile.bottom() + 1 - captionHeight, tile.width(), captionHeight);
        const bool wider = fontMetrics().horizontalAdvance(text) > caption.width() - 10;
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport(), wider ? tile : caption, 60000);
        // Handled even without a text, so that the base class shows no tip of its own.
        return true;
    }
    return QListView::viewportEvent(AEvent);
}

TCustomDrawGridViewFrame::TCustomDrawGridViewFrame(QWidget *AParent) : QFrame(AParent)
{
    FGridView = new TCustomDrawGridView(this);
    FGridView->setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FGridView);
}

int TCustomDrawGridViewFrame::SteppedSize(int AValue, int APPI)
{
    if (APPI >= 192)
        return AValue * 2;
    // Rounded down for odd values: 25 becomes 37.
    if (APPI >= 144)
        return int(std::floor(AValue * 1.5));
    return AValue;
}

void TCustomDrawGridViewFrame::SetupForChartsWorkspace(int APPI)
{
    if (APPI <= 0)
        APPI = qRound(96 * devicePixelRatioF());
    FGridView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The drawing flag and the view mode have to be set before SetDefaultImageSize at the end:
    // ApplyViewStyle does nothing while default drawing is on or the view is not in icon mode.
    FGridView->UseDefaultDraw = false;
    // With this and ItemsAlignCenter off the view is not self-placed: Qt lays out and scrolls the
    // rows, and SetItemCount has no part in it.
    FGridView->LimitedItemsShown = false;
    FGridView->ShowExtraItems = false;
    FGridView->ItemsAlignCenter = false;
    FGridView->setViewMode(QListView::IconMode);
    FGridView->setResizeMode(QListView::Adjust);
    FGridView->setMovement(QListView::Static);
    // Holds because the delegate returns one size for every tile; Qt can then skip measuring each
    // row.
    FGridView->setUniformItemSizes(true);
    const int size = SteppedSize(200, APPI);
    FGridView->SetDefaultImageSize(size, size);
}
