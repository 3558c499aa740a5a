// Pictures of the three styles in both themes, for a person to look at.
// Written only when ZELMORA_SCREENSHOT_DIR names a folder.
#include "CollectionHost.h"

#include "ZelmoraOptions.h"

#include <QDir>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Builds one window holding a chart strip, two field wells and a sort bar, grabs it as an image in
// the light and the dark theme, and checks sample pixels of it. StylesPicture switches the global
// theme, sets up the three frames with their hosts, grabs the window and, when asked, also draws
// the two drag cursors into a second image. The test calls it once per theme and saves the images
// only when a folder is named. The small bar charts made here fill the chart items and depend only
// on their seed, so they come out the same on each run.
QLabel *ChartPicture(int seed)
{
    QPixmap picture(120, 80);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colors[] = {QColor(56, 173, 237), QColor(250, 59, 50), QColor(90, 190, 110)};
    for (int k = 0; k < 6; ++k) {
        // Heights run from 15 to 64 and so stay inside the 80 pixel picture. Seed 1, bar 2: (7 +
        // 26) % 50 is 33, so the bar is 48 high, from y 27 down to 75.
        const int h = 15 + ((seed * 7 + k * 13) % 50);
        painter.fillRect(QRect(10 + k * 17, 75 - h, 12, h), colors[(seed + k) % 3]);
    }
    auto *label = new QLabel();
    label->setPixmap(picture);
    label->setScaledContents(true);
    return label;
}

// dragCursors is optional; when given, it receives a picture of the droppable and the refused
// cursor side by side.
QImage StylesPicture(bool dark, QImage *dragCursors = nullptr)
{
    // The theme is a global option, set before any frame is built and put to themeWindows again at
    // the end, so a dark pass does not leak into later tests.
    ZelmoraOptions.ZelmoraTheme = dark ? themeDark : themeWindows;
    const TColor background = dark ? 0x303030 : 0xFFFFFF;
    QWidget window;
    window.resize(720, 420);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, ColorToQColor(background));
    window.setPalette(palette);

    auto build = [&](TZelmoraCollectionFrameStyle style, const QList<QStringList> &model, QRect geometry) {
        auto *host = new TCollectionHost(style, model, false);
        // The frame becomes a child of the window, which is declared first and therefore destroyed
        // after the hosts. That is why the frames are deleted by hand before returning, while
        // their hosts still exist.
        host->Frame->setParent(&window);
        host->Frame->setGeometry(geometry);
        host->Frame->SetColor(background);
        if (dark)
            host->Frame->SetCollectionViewTitleColor(0xF0F0F0);
        return host;
    };

    auto charts = std::unique_ptr<TCollectionHost>(build(cfDefault, {{"Sales", "Margin", "Regions", "Trend"}},
                                                         QRect(10, 10, 700, 150)));
    charts->Frame->SetShowCollectionItemLabel(true);
    charts->Frame->SetUseScrollbar(true);
    charts->Frame->SetCollectionItemWidth(150);
    charts->Frame->SetCollectionItemHeight(100);
    charts->Frame->SetShowCollectionItemCustomControlEdge(true);
    charts->Frame->SetUsePlaceholder(false);
    // Keeps the host's own handler, which the next line replaces. The wrapper runs it first and
    // then adds the chart, with the item's index as the seed.
    auto initChart = charts->Frame->OnInitCollectionItem;
    charts->Frame->OnInitCollectionItem = [&, initChart](TZelmoraCollectionItem *item, int v, int j) {
        initChart(item, v, j);
        item->SetCustomDrawControl(ChartPicture(j));
    };
    charts->Frame->PrepareShow();
    charts->Frame->RefreshCollectionFrame();
    charts->Frame->SetSelection(0, 1);

    auto wells = std::unique_ptr<TCollectionHost>(build(cfMetric, {{"Region", "Product line"}, {"Sum of Sales"}},
                                                        QRect(10, 170, 700, 90)));
    wells->Frame->OnObtainCollectionSize = [&] { return 2; };
    wells->Frame->OnObtainCollectionName = [](int i) { return i == 0 ? QStringLiteral("Columns") : QStringLiteral("Values"); };
    wells->Frame->SetCollectionItemMaxWidth(450);
    // The frame reports the height it wants and the host has to apply it; the 90 given above is
    // only a starting height.
    wells->Frame->OnCollectionFrameSizeChanged = [&](QObject *, int h) { wells->Frame->resize(700, h); };
    wells->Frame->PrepareShow();
    wells->Frame->RefreshCollectionFrame();
    wells->Frame->SetSelection(0, 0);
    // Set after the refresh, on an item the frame is showing by then, so the picture includes an
    // unused item. The sort frame gets an item in error the same way.
    wells->Item(1, 0)->SetIsUnused(true);

    auto sorts = std::unique_ptr<TCollectionHost>(build(cfSort, {{"Region", "Sales", "Date"}}, QRect(10, 300, 700, 46)));
    sorts->Frame->SetShowCollectionViewTitle(true);
    sorts->Frame->SetCollectionViewTitleIsBold(true);
    sorts->Frame->OnObtainCollectionName = [](int) { return QStringLiteral("Sort"); };
    sorts->Frame->PrepareShow();
    sorts->Frame->RefreshCollectionFrame();
    sorts->Frame->SetSelection(0, 1);
    sorts->Item(0, 2)->SetIsError(true);

    window.show();
    QCoreApplication::processEvents();

    // Grabbed before the drag below begins, so nothing of the drag shows in the picture.
    const QImage picture = window.grab().toImage();
    if (dragCursors) {
        // The two cursors of a field dragged from the host onto the wells.
        wells->Frame->SetDragDropOptions(cfOptions(cfSingleDragDrop, cfDragDropInwards));
        QString field = QStringLiteral("Order date");
        wells->Frame->BeginDrag(&field, field);
        // Both cursor images are fetched between BeginDrag and EndDrag, while the field is being
        // dragged.
        const QImage droppable = wells->Frame->DragCursorImage(crCollectionDroppable);
        const QImage refused = wells->Frame->DragCursorImage(crCollectionNotDroppable);
        wells->Frame->EndDrag();
        *dragCursors = QImage(droppable.width() + refused.width() + 30, qMax(droppable.height(), refused.height()) + 20,
                              QImage::Format_ARGB32);
        dragCursors->fill(QColor(200, 200, 200));
        QPainter painter(dragCursors);
        // Ten pixels are left around and between the cursors. With widths of 100 and 80 the image
        // is 210 wide and the second cursor runs from 120 to 200.
        painter.drawImage(10, 10, droppable);
        painter.drawImage(droppable.width() + 20, 10, refused);
    }
    ZelmoraOptions.ZelmoraTheme = themeWindows;
    // The frames call their hosts while they go.
    for (auto *host : {charts.get(), wells.get(), sorts.get()})
        delete host->Frame;
    return picture;
}

} // namespace

TEST(CollectionStyles, PicturesOfEveryStyleInBothThemes)
{
    // Empty when the variable is not set; the pixel checks then still run and nothing is written.
    const QString folder = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
    QImage cursors;
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The cursors are taken in the light pass only.
        const QImage picture = StylesPicture(dark, dark ? nullptr : &cursors);
        ASSERT_FALSE(picture.isNull());
        // The window around the frames, and the empty right end of the sort
        // frame, in the theme's background; the frames draw in the picture.
        const QColor background = dark ? QColor(0x30, 0x30, 0x30) : QColor(Qt::white);
        // The first four points lie in the window's margins and in the gap between the charts and
        // the wells; the last is inside the sort frame, right of its items.
        for (const QPoint at : {QPoint(3, 3), QPoint(715, 5), QPoint(5, 165), QPoint(715, 415), QPoint(700, 325)})
            EXPECT_EQ(picture.pixelColor(at).rgb(), background.rgb()) << at.x() << ',' << at.y();
        // Counts samples that differ from the background on a grid of 5 pixels: 140 columns by 68
        // rows, 9520 in all. More than 500 must differ, which blank frames would not reach.
        int drawn = 0;
        for (int x = 10; x < 710; x += 5)
            for (int y = 10; y < 346; y += 5)
                drawn += picture.pixelColor(x, y).rgb() != background.rgb();
        EXPECT_GT(drawn, 500) << "the items are drawn";
        if (!folder.isEmpty())
            picture.save(QDir(folder).filePath(dark ? "collection-styles-dark.png" : "collection-styles-light.png"));
    }
    EXPECT_FALSE(cursors.isNull());
    if (!folder.isEmpty())
        cursors.save(QDir(folder).filePath("collection-drag-cursors.png"));
}
