// The canvas scrolls to every object of the page: scroll bars appear when
// the page, or an object placed beyond its right or bottom edge, does not fit
// the view, and moving them to their ends brings that object into sight.
#include "DashboardCanvasFixture.h"

#include "VFView.h"

#include <QScrollBar>

using namespace dashboardtest;

namespace {

class CanvasScrollTest : public DashboardCanvasTest {
protected:
    QScrollBar *bar(const char *name) const
    {
        return window->CanvasView()->findChild<QScrollBar *>(QString::fromLatin1(name));
    }
    static bool shown(const QScrollBar *bar) { return bar && bar->isVisibleTo(bar->parentWidget()); }
    void settle() const
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
};

} // namespace

TEST_F(CanvasScrollTest, ScrollBarsReachAnObjectBeyondThePage)
{
    window = open(QStringLiteral("Board"));
    TVFView *view = window->CanvasView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(objects().size(), 1u);
    void *chart = objects().front();

    // The whole page fits: no bars.
    view->SetZoomRatio(0.1);
    view->update();
    settle();
    EXPECT_FALSE(shown(bar("vfHorizontalScrollBar")));
    EXPECT_FALSE(shown(bar("vfVerticalScrollBar")));

    // The chart moved far beyond the page's right and bottom edges.
    const ZDrawRect far{3000, 1800, 300, 200};
    ASSERT_TRUE(zdrawApi<ZBool (*)(void *, void *, const ZDrawRect *)>("zdraw_api_objectSetBounds")(page(), chart, &far));
    view->SetZoomRatio(1.0);
    view->update();
    settle();
    QScrollBar *across = bar("vfHorizontalScrollBar");
    QScrollBar *down = bar("vfVerticalScrollBar");
    ASSERT_TRUE(shown(across));
    ASSERT_TRUE(shown(down));
    const QRect visible(0, 0, across->width(), down->height());
    EXPECT_FALSE(visible.intersects(onScreen(chart)));

    across->setValue(across->maximum());
    down->setValue(down->maximum());
    settle();
    EXPECT_TRUE(visible.contains(onScreen(chart))) << "the far chart is in sight at the bars' ends";
    // The bars sit at the view's edges and leave the corner free.
    EXPECT_EQ(across->geometry().bottom(), view->height() - 1);
    EXPECT_EQ(down->geometry().right(), view->width() - 1);
    EXPECT_LE(across->geometry().right(), down->geometry().left());
}
