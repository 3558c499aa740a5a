// The narrow splitter paints its handle in the colour of the pane next to it,
// with a one-pixel line on the far edge, in the scroll track's colour while
// the pane shows its scroll bar against the handle, and follows the bar at
// the next idle moment.
#include "ChartsNarrowSplitter.h"

#include "ThemeColors.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr QRgb Pane = 0x20a040;
constexpr QRgb Handle = 0xc00000;

struct Panes {
    QSplitter splitter;
    QListWidget *left;
    QListWidget *right;

    explicit Panes(Qt::Orientation orientation) : splitter(orientation)
    {
        left = new QListWidget(&splitter);
        right = new QListWidget(&splitter);
        for (QListWidget *list : {left, right}) {
            QPalette palette = list->palette();
            palette.setColor(QPalette::Base, QColor(Pane));
            list->setPalette(palette);
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        }
        splitter.setHandleWidth(6);
        QPalette palette = splitter.handle(1)->palette();
        palette.setColor(QPalette::Window, QColor(Handle));
        splitter.handle(1)->setPalette(palette);
        splitter.resize(400, 300);
        splitter.show();
        QApplication::processEvents();
    }

    QImage handleImage() { return splitter.handle(1)->grab().toImage(); }
};

void idle()
{
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}

QRgb rgb(const QImage &image, int x, int y) { return image.pixel(x, y) & 0xffffff; }

TEST(NarrowSplitterTest, TheHandleContinuesThePaneWithALineOnTheFarEdge)
{
    struct Case {
        const char *name;
        Qt::Orientation orientation;
        bool targetFirst;
        TChartsNarrowSplitter::TAlign align;
        QPoint line;  // a pixel of the far edge, from the handle's far corner
        QPoint fill;  // a pixel of the pane's colour
    };
    // Positions are given for a 6-pixel handle of 300 (vertical) or 400 pixels.
    const Case cases[] = {
        {"pane on the left", Qt::Horizontal, true, TChartsNarrowSplitter::alLeft, {5, 150}, {0, 150}},
        {"pane on the right", Qt::Horizontal, false, TChartsNarrowSplitter::alRight, {0, 150}, {5, 150}},
        {"pane above", Qt::Vertical, true, TChartsNarrowSplitter::alTop, {200, 5}, {200, 0}},
        {"pane below", Qt::Vertical, false, TChartsNarrowSplitter::alBottom, {200, 0}, {200, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Panes panes(c.orientation);
        QWidget *target = c.targetFirst ? static_cast<QWidget *>(panes.left) : panes.right;
        auto *narrow = TChartsNarrowSplitter::ReplaceSplitter(panes.splitter.handle(1), target);
        ASSERT_NE(narrow, nullptr);
        EXPECT_EQ(narrow->Align(), c.align);
        const QImage image = panes.handleImage();
        EXPECT_EQ(rgb(image, c.line.x(), c.line.y()), Handle);
        EXPECT_EQ(rgb(image, c.fill.x(), c.fill.y()), Pane);
    }
}

TEST(NarrowSplitterTest, APaneWithItsScrollBarAgainstTheHandleGivesTheTrackColourUntilTheBarGoes)
{
    Panes panes(Qt::Horizontal);
    for (int i = 0; i < 200; ++i)
        panes.left->addItem(QStringLiteral("row %1").arg(i));
    QApplication::processEvents();
    ASSERT_TRUE(panes.left->verticalScrollBar()->isVisible());
    TChartsNarrowSplitter::ReplaceSplitter(panes.splitter.handle(1), panes.left);
    EXPECT_EQ(rgb(panes.handleImage(), 0, 150), ColorToQColor(clBtnFace).rgb() & 0xffffff);

    panes.left->clear();
    idle();
    ASSERT_FALSE(panes.left->verticalScrollBar()->isVisible());
    EXPECT_EQ(rgb(panes.handleImage(), 0, 150), Pane);
}

TEST(NarrowSplitterTest, TheOtherScrollBarLeavesItsCornerToTheHandlesOwnColour)
{
    Panes panes(Qt::Horizontal);
    bool vertical = false;
    bool horizontal = true;
    TChartsNarrowSplitter::ReplaceSplitter(panes.splitter.handle(1), panes.right,
                                           [&](TChartsNarrowSplitter *, bool &v, bool &h) {
                                               v = vertical;
                                               h = horizontal;
                                           });
    const QImage image = panes.handleImage();
    EXPECT_EQ(rgb(image, 5, 10), Pane);
    EXPECT_EQ(rgb(image, 5, image.height() - 2), Handle) << "beside the horizontal bar";
    // A pane on the right never paints the track: its bar is on the far side.
    vertical = true;
    horizontal = false;
    idle();
    const QImage after = panes.handleImage();
    EXPECT_EQ(rgb(after, 5, 10), Pane);
    EXPECT_EQ(rgb(after, 5, after.height() - 2), Pane);
}

TEST(NarrowSplitterTest, NoHandleOrAPaneNotNextToItIsLeftAlone)
{
    Panes panes(Qt::Horizontal);
    auto *third = new QListWidget(&panes.splitter);
    EXPECT_EQ(TChartsNarrowSplitter::ReplaceSplitter(nullptr, panes.left), nullptr);
    EXPECT_EQ(TChartsNarrowSplitter::ReplaceSplitter(panes.splitter.handle(1), third), nullptr);
}

} // namespace
