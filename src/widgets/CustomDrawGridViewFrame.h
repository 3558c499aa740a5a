// TCustomDrawGridView: a list view in icon view whose items are painted as
// tiles: a picture (or a dashed placeholder frame) centred in the upper part
// of the tile and the caption below it, word-wrapped, centred and cut with
// an ellipsis. Pictures come from the model's decoration or from the host's
// picture event. The whole caption shows as a tooltip when it is cut.
//
// The view can also place a fixed grid of tiles itself (LimitedItemsShown:
// at most MaxRowItems × MaxColItems tiles, filled with empty placeholder
// tiles when ShowExtraItems is on; ItemsAlignCenter: all ItemCount tiles,
// centred). TileGridLayout is that placement, free of painting.
//
// TCustomDrawGridViewFrame wraps one grid view filling a frame, with the
// set-up for lists of objects over a virtual item count (the model's rows).
//
// Main thread only.
#pragma once

#include "ColorTypes.h"

#include <QFrame>
#include <QList>
#include <QListView>
#include <QMargins>
#include <QPixmap>
#include <QRect>

#include <functional>

// The self-placed grid of tiles.
struct TTileGridInput {
    int Width = 0, Height = 0; // the view's client size
    int ItemWidth = 150, ItemHeight = 180, ItemSpacing = 10;
    QMargins Margins{15, 10, 15, 0};
    int MaxRowItems = 5, MaxColItems = 5;
    int ItemCount = 0;
    bool LimitedItemsShown = false;
    bool ShowExtraItems = true;
    bool FixLeftPosition = false;
    bool FixTopPosition = true;
};

struct TTileGridLayout {
    int Columns = 0;
    int Rows = 0;
    QList<QRect> Tiles; // tile rectangles; the first ItemCount are real items
};

TTileGridLayout TileGridLayout(const TTileGridInput &AInput);

class TCustomDrawGridView : public QListView
{
    Q_OBJECT

public:
    // The tile picture of a row: set AUseBitmap and ABitmap to give one;
    // ADrawBorder frames it in ItemBorderColor.
    using TBitmapEvent = std::function<void(const QModelIndex &AIndex, bool &AUseBitmap, QPixmap &ABitmap,
                                            bool &ADrawBorder)>;

    explicit TCustomDrawGridView(QWidget *AParent = nullptr);

    bool UseDefaultDraw = true;
    bool LimitedItemsShown = false;
    bool ItemsAlignCenter = false;
    bool ShowExtraItems = true;
    int MaxRowItems = 5;
    int MaxColItems = 5;
    TColor ItemBorderColor;
    TColor ExtraItemBorderColor;
    TBitmapEvent OnCustomDrawIconItemBitmap;

    int ItemWidth() const { return FItemWidth; }
    int ItemHeight() const { return FItemHeight; }
    int ItemSpacing() const { return FItemSpacing; }
    QMargins Margins() const { return FMargins; }
    int DefaultImageWidth() const { return FDefaultImageWidth; }
    int DefaultImageHeight() const { return FDefaultImageHeight; }
    void SetDefaultImageSize(int AWidth, int AHeight);
    void SetItemSize(int AWidth, int AHeight, int ASpacing);
    // Number of real tiles of a self-placed grid.
    int ItemCount() const { return FItemCount; }
    void SetItemCount(int ACount);

    // The tiles of a self-placed grid as last placed (empty otherwise).
    const TTileGridLayout &Layout() const { return FLayout; }
    // Places a self-placed grid again; nothing outside self-placement.
    void UpdateItems();
    bool IsSelfPlaced() const { return viewMode() == IconMode && (LimitedItemsShown || ItemsAlignCenter); }
    // Applies the tile size to the icon view (after changing the sizes).
    void ApplyViewStyle();

    QRect visualRect(const QModelIndex &AIndex) const override;
    QModelIndex indexAt(const QPoint &APoint) const override;

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    bool viewportEvent(QEvent *AEvent) override;

private:
    friend class TTileDelegate;
    void PaintTile(QPainter *APainter, const QRect &ABounds, const QModelIndex &AIndex, bool ASelected,
                   bool AHot) const;

    int FItemWidth;
    int FItemHeight;
    int FItemSpacing;
    QMargins FMargins;
    int FDefaultImageWidth;
    int FDefaultImageHeight;
    int FItemCount = 0;
    TTileGridLayout FLayout;
};

class TCustomDrawGridViewFrame : public QFrame
{
    Q_OBJECT

public:
    explicit TCustomDrawGridViewFrame(QWidget *AParent = nullptr);

    TCustomDrawGridView *GridView() const { return FGridView; }
    // Lists of objects: multi-selection, selection kept without focus, tiles
    // painted, 200-pixel pictures stepped by the pixels per inch (APPI; 0:
    // the frame's own).
    void SetupForChartsWorkspace(int APPI = 0);
    // 200 below 144 PPI, × 1.5 up to 191, × 2 from 192 (rounded down).
    static int SteppedSize(int AValue, int APPI);

private:
    TCustomDrawGridView *FGridView;
};
