// Copy and paste in the dashboard designer over the real libraries: objects
// copied in the object list and pasted into another page, the clipboard
// kinds taken in their order, and the paste the canvas asks for.
#include "DashboardCanvasFixture.h"
#include "VFView.h"

#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <set>

using namespace dashboardtest;

namespace {

class ClipboardTest : public DashboardCanvasTest {
protected:
    void SetUp() override
    {
        DashboardCanvasTest::SetUp();
        QApplication::clipboard()->clear();
        window = open(QStringLiteral("Board"));
        ASSERT_TRUE(files.isValid());
    }

    QTreeWidget *tree() const { return window->ObjectListFrame()->VTree(); }
    // The object list shows what the page holds.
    bool listSettled(int pageIndex)
    {
        return waitUntil([&] {
            return window->CurrentPageIndex() == pageIndex && listedNames().size() == int(objects(pageIndex).size());
        });
    }
    // A new empty page after the last one, shown.
    void showNewPage()
    {
        const int count = pageCount(window);
        window->SetActivePage(page(count - 1));
        window->acNewPageExecute();
        ASSERT_TRUE(waitUntil([&] { return pageCount(window) == count + 1 && window->CurrentPageIndex() == count; }));
        ASSERT_TRUE(listSettled(count));
    }
    // The charts the page's selected objects stand for.
    std::multiset<void *> selectedCharts(int pageIndex)
    {
        std::multiset<void *> charts;
        void *dashboard = window->DVDashboardHandle();
        for (int i = 0; i < tarn::dv_getNumberOfSelectedDashboardObjectForDiagram(dashboard, page(pageIndex)); ++i)
            charts.insert(
                tarn::dv_getRepresentedObjectFromSelectedDashboardObjectAtIndexFromDiagram(dashboard, page(pageIndex), i));
        return charts;
    }
    std::multiset<int> kinds(int pageIndex)
    {
        std::multiset<int> found;
        for (void *object : objects(pageIndex))
            found.insert(kind(object));
        return found;
    }
    QString writeFile(const QString &name, const QImage &picture = QImage())
    {
        const QString path = files.filePath(name);
        if (!picture.isNull()) {
            EXPECT_TRUE(picture.save(path));
        } else {
            QFile text(path);
            EXPECT_TRUE(text.open(QIODevice::WriteOnly));
            text.write("plain words\n");
        }
        return path;
    }
    static QImage picture()
    {
        QImage image(24, 16, QImage::Format_RGB32);
        image.fill(QColor(200, 40, 40));
        return image;
    }
    // The copied objects of the chart already on the page, as the clipboard
    // holds them after Ctrl+C in the object list.
    QByteArray copiedChart()
    {
        selectInList(objects(0));
        QTest::keyClick(tree(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(waitUntil([] {
            const QMimeData *data = QApplication::clipboard()->mimeData();
            return data && data->hasFormat(QStringLiteral("zelmora_dashboard"));
        }));
        return QApplication::clipboard()->mimeData()->data(QStringLiteral("zelmora_dashboard"));
    }

    QTemporaryDir files;
};

bool sameBounds(const ZDrawRect &a, const ZDrawRect &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

} // namespace

TEST_F(ClipboardTest, ChartsCopiedInTheObjectListPasteIntoAnotherPageAsNewObjectsOfTheSameCharts)
{
    window->CanvasDrop({chartNamed(QStringLiteral("Costs"))}, QPoint(500, 300));
    ASSERT_TRUE(waitUntil([&] { return objects(0).size() == 2; }));
    ASSERT_TRUE(listSettled(0));
    const std::vector<void *> originals = objects(0);
    selectInList(originals);
    const std::multiset<void *> charts = selectedCharts(0);
    ASSERT_EQ(charts, (std::multiset<void *>{chartNamed(QStringLiteral("Sales")), chartNamed(QStringLiteral("Costs"))}));

    QTest::keyClick(tree(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([] {
        const QMimeData *data = QApplication::clipboard()->mimeData();
        return data && data->hasFormat(QStringLiteral("zelmora_dashboard"));
    }));

    ASSERT_NO_FATAL_FAILURE(showNewPage());
    // V alone is the list's own key: nothing is pasted.
    QTest::keyClick(tree(), Qt::Key_V);
    QApplication::processEvents();
    EXPECT_TRUE(objects(1).empty());

    QTest::keyClick(tree(), Qt::Key_V, Qt::ControlModifier);
    const std::vector<void *> pasted = objects(1);
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(objects(0), originals) << "the copied page keeps its objects";
    for (void *object : pasted)
        EXPECT_EQ(std::count(originals.begin(), originals.end(), object), 0) << "a new object, not a moved one";
    EXPECT_EQ(selectedCharts(1), charts);
    // Nothing lies in their way on the new page: they keep their places.
    for (std::size_t i = 0; i < pasted.size(); ++i)
        EXPECT_TRUE(sameBounds(bounds(pasted[i]), bounds(originals[i])));
    EXPECT_TRUE(listSettled(1));

    // Pasted again over them, the copies are set off so that each shows.
    QTest::keyClick(tree(), Qt::Key_V, Qt::ControlModifier);
    const std::vector<void *> all = objects(1);
    ASSERT_EQ(all.size(), 4u);
    for (std::size_t i = 2; i < all.size(); ++i)
        for (std::size_t j = 0; j < 2; ++j) {
            EXPECT_NE(bounds(all[i]).x, bounds(all[j]).x);
            EXPECT_NE(bounds(all[i]).y, bounds(all[j]).y);
        }
}

TEST_F(ClipboardTest, ThePasteTakesTheFirstKindTheClipboardHolds)
{
    const QByteArray chart = copiedChart();
    ASSERT_FALSE(chart.isEmpty());
    const QString png = writeFile(QStringLiteral("Picture.PNG"), picture());
    const QString txt = writeFile(QStringLiteral("notes.txt"));
    const QString other = writeFile(QStringLiteral("more.txt"));

    struct Case {
        const char *name;
        std::function<void(QMimeData &)> fill;
        std::multiset<int> pasted;
    };
    const Case cases[] = {
        {"dashboard objects and text", [&](QMimeData &d) {
             d.setData(QStringLiteral("zelmora_dashboard"), chart);
             d.setText(QStringLiteral("also text"));
         }, {ZDrawKindChart}},
        {"a picture file and a text file", [&](QMimeData &d) {
             d.setUrls({QUrl::fromLocalFile(txt), QUrl::fromLocalFile(png)});
             d.setText(QStringLiteral("also text"));
         }, {ZDrawKindImage}},
        {"text files only", [&](QMimeData &d) {
             d.setUrls({QUrl::fromLocalFile(txt), QUrl::fromLocalFile(other)});
             d.setText(QStringLiteral("also text"));
         }, {}},
        {"a missing picture file", [&](QMimeData &d) {
             d.setUrls({QUrl::fromLocalFile(files.filePath(QStringLiteral("gone.png")))});
         }, {}},
        {"a bitmap and text", [&](QMimeData &d) {
             d.setImageData(picture());
             d.setText(QStringLiteral("also text"));
         }, {ZDrawKindImage}},
        {"text", [&](QMimeData &d) { d.setText(QStringLiteral("Quarterly figures")); }, {ZDrawKindLabel}},
        {"empty text", [&](QMimeData &d) { d.setText(QString()); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(showNewPage());
        auto *data = new QMimeData;
        c.fill(*data);
        QApplication::clipboard()->setMimeData(data);
        window->PasteFromClipboard(false);
        EXPECT_EQ(kinds(window->CurrentPageIndex()), c.pasted);
    }
}

TEST_F(ClipboardTest, APasteAskedForOnTheCanvasReachesThisDesignerOnly)
{
    // Ctrl+V on the canvas goes to the charts library, which asks the
    // designer back through the paste notification.
    QApplication::clipboard()->setText(QStringLiteral("From the canvas"));
    QTest::keyClick(window->CanvasView(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return kinds(0) == std::multiset<int>{ZDrawKindChart, ZDrawKindLabel}; }));

    // A request about another dashboard is not this designer's.
    window->OnChartsObjectPasted(nullptr, {}, dashboardNamed(QStringLiteral("Empty board")), nullptr, nullptr);
    window->OnChartsObjectPasted(nullptr, {}, window->ObjectHandle(), nullptr, nullptr);
    ASSERT_TRUE(waitUntil([&] { return objects(0).size() == 3; }));
    QApplication::processEvents();
    EXPECT_EQ(objects(0).size(), 3u);

    // A request that arrives while the window goes finds it gone and does
    // nothing.
    window->OnChartsObjectPasted(nullptr, {}, window->ObjectHandle(), nullptr, nullptr);
    window->Free();
    QTest::qWait(300);
}
