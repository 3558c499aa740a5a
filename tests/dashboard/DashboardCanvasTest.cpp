// Editing a dashboard page in the designer over the real libraries: charts
// dropped from the chart list, a label placed with the label tool and its
// text kept or discarded by the in-place editor, moving and resizing on the
// canvas, selecting, locking, aligning and restacking, the right-click menus
// the charts library describes, and a page that survives saving and
// reopening the workspace.
#include "../common/NarrowSplitterProbe.h"
#include "../common/SmoothScrollProbe.h"
#include "ChartsInfoStatus.h"
#include "DashboardCanvasFixture.h"
#include "InfoPageControlFrame.h"

#include "VFView.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <string>

using namespace dashboardtest;

namespace {

// Forwards the charts library's workspace events to a designer, as the
// workspace window does for the designer of its active tab.
void forwardToDesigner(void *userData, std::int32_t kind, std::uint64_t data, std::uint64_t)
{
    auto *window = static_cast<QPointer<TChartsDashboardDesignForm> *>(userData)->data();
    if (!window)
        return;
    if (kind == dvWorkspaceEventEditObjectProperty)
        window->ShowEditorCallback(*reinterpret_cast<const TDVEditObjectPropertyInfo *>(data));
    else if (kind == dvWorkspaceEventEndEditObjectProperty)
        window->EndShowEditor();
    else if (kind == dvWorkspaceEventDiagramModeEnd)
        window->DiagramModeEnd(std::int32_t(data), nullptr);
}

class CanvasTest : public DashboardCanvasTest {
protected:
    void TearDown() override
    {
        if (void *context = facade.FCCHandle && service ? facade.chartsWorkspaceObtainDVContext(service) : nullptr)
            tarn::dv_workspaceRegisterCallback(context, nullptr, nullptr);
        DashboardCanvasTest::TearDown();
    }

    void openForwarding(const QString &dashboard)
    {
        window = open(dashboard);
        forwarded = window;
        tarn::dv_workspaceRegisterCallback(facade.chartsWorkspaceObtainDVContext(service), &forwarded,
                                           &forwardToDesigner);
    }
    // A point of the page (diagram units) in the canvas view's coordinates.
    QPoint onView(int x, int y) const
    {
        const TVFControlPoint at{{}, x, y};
        TVFControlPoint control{};
        meru::vf_controlDiagramSpaceToControlSpacePoint(window->CanvasView()->VFControlHandle(), &at, &control);
        return QPoint(control.x, control.y);
    }
    void dropCharts(const QList<void *> &charts, QPoint at)
    {
        window->CanvasDragEnter(charts);
        window->CanvasDragOver(at);
        window->CanvasDrop(charts, at);
    }
    QString payload(void *object) const
    {
        char *text = nullptr;
        zdrawApi<ZBool (*)(void *, char **)>("zdraw_api_objectObtainPayload")(object, &text);
        const QString read = QString::fromUtf8(text ? text : "");
        zdrawing::zdraw_freeString(text);
        return read;
    }
    // Places a label at a page point and types its text into the editor.
    void placeLabel(QPoint at, const QString &text)
    {
        window->SetDiagramMode(32);
        EXPECT_EQ(window->LastMode(), 32);
        QTest::mouseClick(window->CanvasView(), Qt::LeftButton, {}, onView(at.x(), at.y()));
        QPlainTextEdit *editor = window->InPlaceEditor();
        ASSERT_TRUE(waitUntil([&] { return editor->isVisible(); }));
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    }

    QPointer<TChartsDashboardDesignForm> forwarded;
};

} // namespace

TEST_F(CanvasTest, ChartsDroppedFromTheChartListLandOnThePageAndTheObjectListFollows)
{
    window = open(QStringLiteral("Empty board"));
    int changes = 0;
    window->FOnControlChange = [&](QObject *) { ++changes; };

    // A drag that leaves the canvas places nothing.
    window->CanvasDragEnter({chartNamed(QStringLiteral("Sales"))});
    window->CanvasDragLeave();
    window->CanvasDrop({}, QPoint(50, 50));
    EXPECT_TRUE(objects().empty());
    EXPECT_EQ(changes, 0);

    dropCharts({chartNamed(QStringLiteral("Sales")), chartNamed(QStringLiteral("Costs"))}, onView(100, 80));
    EXPECT_EQ(changes, 1);
    const std::vector<void *> placed = objects();
    ASSERT_EQ(placed.size(), 2u);
    for (void *object : placed)
        EXPECT_EQ(kind(object), ZDrawKindChart);
    EXPECT_TRUE(waitUntil([&] { return listedNames().size() == 2; }));
    EXPECT_EQ(listedNames(), libraryNames());
}

TEST_F(CanvasTest, TheLabelToolPlacesALabelWhoseTextTheEditorKeepsOrDiscards)
{
    openForwarding(QStringLiteral("Empty board"));
    placeLabel(QPoint(200, 150), QStringLiteral("Quarterly sales"));
    ASSERT_EQ(objects().size(), 1u);
    void *label = objects()[0];
    EXPECT_EQ(kind(label), ZDrawKindLabel);
    EXPECT_TRUE(window->InPlaceEditor()->isHidden());
    EXPECT_TRUE(payload(label).contains(QStringLiteral("Quarterly sales"))) << payload(label).toStdString();

    // A second edit left with Esc changes nothing.
    const ZDrawRect at = bounds(label);
    QTest::mouseDClick(window->CanvasView(), Qt::LeftButton, {}, onView(at.x + 5, at.y + 5));
    QPlainTextEdit *editor = window->InPlaceEditor();
    ASSERT_TRUE(waitUntil([&] { return editor->isVisible(); }));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Quarterly sales"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Discarded"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(editor->isHidden());
    EXPECT_TRUE(payload(label).contains(QStringLiteral("Quarterly sales")));
    EXPECT_FALSE(payload(label).contains(QStringLiteral("Discarded")));
}

TEST_F(CanvasTest, TheEditorFontFollowsTheZoomAndItsBoxGrowsToWholeLines)
{
    window = open(QStringLiteral("Empty board"));
    window->CanvasView()->SetZoomRatio(1.5);
    const QByteArray font = QFont().family().toUtf8();
    TDVEditObjectPropertyInfo info{};
    info.text = "one\ntwo\nthree\nfour";
    info.fontName = font.constData();
    info.fontSize = 12;
    info.rect.origin.x = 10;
    info.rect.origin.y = 20;
    info.rect.size.width = 200;
    info.rect.size.height = 5; // fewer than one line
    window->ShowEditorCallback(info);
    QPlainTextEdit *editor = window->InPlaceEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->font().pixelSize(), 18);
    const int line = QFontMetrics(editor->font()).height();
    EXPECT_GE(editor->height(), 4 * line);
    EXPECT_EQ(editor->height() % line, 0);
    window->FinishEdit(false);
    EXPECT_TRUE(editor->isHidden());
}

// Esc gives the canvas back to selection mode at once, also while a chart is
// selected there: the window sees the key before the canvas, which then
// still drops its selection.
TEST_F(CanvasTest, EscWithAChartSelectedReleasesTheToolAndTheNextClickPlacesNothing)
{
    openForwarding(QStringLiteral("Board"));
    ASSERT_EQ(objects().size(), 1u);
    void *chart = objects()[0];
    const ZDrawRect at = bounds(chart);
    QWidget *view = window->CanvasView();
    TChartsInfoStatusPanel *strip = window->InfoStatusPanel();
    const struct {
        const char *tool;
        QToolButton *button;
        int mode;
    } cases[] = {{"Add Text", strip->ToggleAddLabelButton(), 32},
                 {"Add Tile Layer", strip->ToggleAddTileLayerButton(), 52}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tool);
        QTest::mouseClick(view, Qt::LeftButton, {}, onView(int(at.x + 50), int(at.y + 50)));
        ASSERT_TRUE(selected(chart));
        QTest::mouseClick(c.button, Qt::LeftButton);
        ASSERT_TRUE(c.button->isChecked());
        ASSERT_EQ(window->LastMode(), c.mode);

        QTest::keyClick(view, Qt::Key_Escape);
        EXPECT_FALSE(c.button->isChecked());
        EXPECT_EQ(window->LastMode(), 0);
        EXPECT_FALSE(selected(chart));
        // A click on the empty page now places nothing.
        QTest::mouseClick(view, Qt::LeftButton, {}, onView(900, 600));
        QApplication::processEvents();
        EXPECT_EQ(objects().size(), 1u);
        EXPECT_TRUE(window->InPlaceEditor()->isHidden());
    }
}

// A tool chosen on one page ends when another page is shown: its toggle is
// released, and back on the first page a click places nothing.
TEST_F(CanvasTest, ShowingAPageReturnsTheCanvasToPlainSelection)
{
    openForwarding(QStringLiteral("Empty board"));
    window->acNewPage()->trigger();
    ASSERT_TRUE(waitUntil([&] { return pageTiles(window) == 2 && window->CurrentPageIndex() == 1; }));
    const auto showPage = [&](int index) {
        TZelmoraCollectionItem *tile = window->PageListFrame()->ObtainCollectionItem(0, index);
        if (!tile)
            return false;
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        return waitUntil([&] { return window->CurrentPageIndex() == index; });
    };
    TChartsInfoStatusPanel *strip = window->InfoStatusPanel();
    const struct {
        const char *tool;
        QToolButton *button;
        int mode;
    } cases[] = {{"Add Text", strip->ToggleAddLabelButton(), 32},
                 {"Add Tile Layer", strip->ToggleAddTileLayerButton(), 52}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tool);
        ASSERT_TRUE(showPage(1));
        QTest::mouseClick(c.button, Qt::LeftButton);
        ASSERT_TRUE(c.button->isChecked());
        ASSERT_EQ(window->LastMode(), c.mode);

        ASSERT_TRUE(showPage(0));
        EXPECT_FALSE(c.button->isChecked());
        EXPECT_EQ(window->LastMode(), 0);
        ASSERT_TRUE(showPage(1));
        QTest::mouseClick(window->CanvasView(), Qt::LeftButton, {}, onView(300, 200));
        QApplication::processEvents();
        EXPECT_EQ(objects(1).size(), 0u);
        EXPECT_EQ(objects(0).size(), 0u);
        EXPECT_TRUE(window->InPlaceEditor()->isHidden());
    }
}

// A selection on the canvas makes the first information page the objects'
// properties and puts the "Using" page away; with nothing selected the page
// is the dashboard's again and "Using" comes back.
TEST_F(CanvasTest, ASelectionOnTheCanvasShowsObjectPropertiesWithoutTheUsingPage)
{
    window = open(QStringLiteral("Board"));
    void *chart = objects().at(0);
    const ZDrawRect at = bounds(chart);
    QWidget *view = window->CanvasView();
    TInfoPageControlFrame *pages = window->InfoPageControl();
    TInfoPage *general = window->GeneralInfoPage();
    TInfoPage *usingPage = window->UsingInfoPage();
    const auto shows = [&](const QString &caption, const QString &picture) {
        EXPECT_EQ(general->Caption.toStdString(), caption.toStdString());
        EXPECT_EQ(general->TabImage->toolTip().toStdString(), caption.toStdString());
        EXPECT_EQ(general->DefaultTabImageResouceName.toStdString(), picture.toStdString());
        EXPECT_EQ(general->SelectedTabImageResouceName.toStdString(), (picture + "_SELECTED").toStdString());
    };
    shows(QStringLiteral("Dashboard Properties"), QStringLiteral("INFO_DASHBOARD_PROPERTIES"));
    QTest::mouseClick(usingPage->TabImage, Qt::LeftButton);
    ASSERT_EQ(pages->ActivePage(), usingPage);

    QTest::mouseClick(view, Qt::LeftButton, {}, onView(int(at.x + 50), int(at.y + 50)));
    ASSERT_TRUE(selected(chart));
    EXPECT_TRUE(waitUntil([&] { return usingPage->TabImage->isHidden(); }));
    shows(QStringLiteral("Object Properties"), QStringLiteral("INFO_OBJECTS_PROPERTIES"));
    EXPECT_EQ(pages->ActivePage(), general);
    EXPECT_EQ(pages->SectionHeaderLabel()->text().toStdString(), "Object Properties");

    QTest::mouseClick(view, Qt::LeftButton, {}, onView(900, 600));
    ASSERT_FALSE(selected(chart));
    EXPECT_TRUE(waitUntil([&] { return !usingPage->TabImage->isHidden(); }));
    shows(QStringLiteral("Dashboard Properties"), QStringLiteral("INFO_DASHBOARD_PROPERTIES"));
    EXPECT_EQ(pages->SectionHeaderLabel()->text().toStdString(), "Dashboard Properties");
    // The caption is read whole, not cut at the width of the one before.
    const QLabel *caption = pages->SectionHeaderLabel();
    EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(caption->text()));
    QTest::mouseClick(usingPage->TabImage, Qt::LeftButton);
    EXPECT_EQ(pages->ActivePage(), usingPage);
}

// The information pages follow the page shown: a new page without a
// selection shows the dashboard's properties and "Using", the page with the
// chart chosen shows the object's again.
TEST_F(CanvasTest, TheInformationPagesFollowTheSelectionOfThePageShown)
{
    window = open(QStringLiteral("Board"));
    void *chart = objects().at(0);
    const ZDrawRect at = bounds(chart);
    TInfoPage *general = window->GeneralInfoPage();
    TInfoPage *usingPage = window->UsingInfoPage();
    QTest::mouseClick(window->CanvasView(), Qt::LeftButton, {}, onView(int(at.x + 50), int(at.y + 50)));
    ASSERT_TRUE(selected(chart));
    ASSERT_TRUE(waitUntil([&] { return usingPage->TabImage->isHidden(); }));

    struct Case {
        const char *name;
        std::function<void()> show;
        int page;
        const char *caption;
    };
    const Case cases[] = {
        {"a new page", [&] { window->acNewPage()->trigger(); }, 1, "Dashboard Properties"},
        {"back to the chart's page",
         [&] {
             TZelmoraCollectionItem *tile = window->PageListFrame()->ObtainCollectionItem(0, 0);
             QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
         },
         0, "Object Properties"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        ASSERT_TRUE(waitUntil([&] { return window->CurrentPageIndex() == c.page && pageTiles(window) == 2; }));
        QApplication::processEvents();
        EXPECT_EQ(general->Caption.toStdString(), c.caption);
        EXPECT_EQ(usingPage->TabImage->isHidden(), c.page == 0);
    }
}

TEST_F(CanvasTest, ChartsAreMovedAndResizedOnTheCanvas)
{
    window = open(QStringLiteral("Board"));
    ASSERT_EQ(objects().size(), 1u);
    void *chart = objects()[0];
    const ZDrawRect before = bounds(chart);

    QWidget *view = window->CanvasView();
    const QPoint from = onView(int(before.x + 100), int(before.y + 100));
    const QPoint to = onView(int(before.x + 300), int(before.y + 200));
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    const ZDrawRect moved = bounds(chart);
    EXPECT_NEAR(moved.x - before.x, 200, 20);
    EXPECT_NEAR(moved.y - before.y, 100, 20);
    EXPECT_EQ(moved.width, before.width);
    EXPECT_TRUE(selected(chart));

    // The selected chart's bottom-right corner resizes it.
    const QPoint corner = onView(int(moved.x + moved.width - 2), int(moved.y + moved.height - 2));
    const QPoint larger = onView(int(moved.x + moved.width + 98), int(moved.y + moved.height + 58));
    QTest::mousePress(view, Qt::LeftButton, {}, corner);
    QTest::mouseMove(view, larger);
    QTest::mouseRelease(view, Qt::LeftButton, {}, larger);
    const ZDrawRect resized = bounds(chart);
    EXPECT_EQ(resized.x, moved.x);
    EXPECT_NEAR(resized.width - moved.width, 100, 20);
    EXPECT_NEAR(resized.height - moved.height, 60, 20);
}

TEST_F(CanvasTest, SelectedChartsAreAlignedAndRestackedAndALockedOneCannotBeSelected)
{
    window = open(QStringLiteral("Board"));
    dropCharts({chartNamed(QStringLiteral("Costs"))}, onView(700, 400));
    ASSERT_TRUE(waitUntil([&] { return listedNames().size() == 2; }));
    std::vector<void *> placed = objects();
    ASSERT_EQ(placed.size(), 2u);
    ASSERT_NE(bounds(placed[0]).x, bounds(placed[1]).x);

    // Selecting in the list selects in the library; aligning acts on it.
    selectInList(placed);
    EXPECT_TRUE(selected(placed[0]) && selected(placed[1]));
    window->ArrangeAction("acAlignLeft")->trigger();
    EXPECT_EQ(bounds(placed[0]).x, bounds(placed[1]).x);

    // Bringing the bottom chart to the front restacks the list with the page.
    const QStringList order = libraryNames();
    selectInList({placed[0]});
    window->ArrangeAction("acBringToFront")->trigger();
    EXPECT_EQ(objects().back(), placed[0]);
    EXPECT_TRUE(waitUntil([&] { return listedNames() == libraryNames(); }));
    EXPECT_NE(libraryNames(), order);

    // The lock button locks; the library then refuses to select the object.
    TZDrawObjectListFrame *list = window->ObjectListFrame();
    QTreeWidgetItem *row = list->ItemOfObject(placed[1]);
    ASSERT_NE(row, nullptr);
    list->VTree()->clearSelection();
    list->LockButtonClick(row);
    EXPECT_NE(zdrawing::zdraw_objectObtainIsLocked(placed[1]), 0);
    EXPECT_TRUE(list->LockButtonShown(row));
    EXPECT_EQ(list->LockButtonHint(row), QStringLiteral("Unlock"));
    // The library's notifications rebuild the rows; the row is read again.
    QApplication::processEvents();
    row = list->ItemOfObject(placed[1]);
    ASSERT_NE(row, nullptr);
    row->setSelected(true);
    QApplication::processEvents();
    row = list->ItemOfObject(placed[1]);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->isSelected());
    EXPECT_FALSE(selected(placed[1]));
}

TEST_F(CanvasTest, TheObjectListMenuRunsTheChartsLibraryCommands)
{
    window = open(QStringLiteral("Board"));
    dropCharts({chartNamed(QStringLiteral("Costs"))}, onView(700, 400));
    ASSERT_TRUE(waitUntil([&] { return listedNames().size() == 2; }));
    std::vector<void *> placed = objects();
    ASSERT_EQ(placed.size(), 2u);
    selectInList({placed[1]});

    QMenu menu;
    window->ObjectListRightClick(&menu, placed[1]);
    QAction *toBack = nullptr;
    for (QAction *a : menu.actions())
        if (a->text() == QStringLiteral("Send to Back"))
            toBack = a;
    ASSERT_NE(toBack, nullptr);
    toBack->trigger();
    EXPECT_EQ(objects().front(), placed[1]);

    // The alignment commands sit in a submenu.
    bool nested = false;
    for (QAction *a : menu.actions())
        if (a->text() == QStringLiteral("Alignment") && a->menu())
            nested = !a->menu()->actions().isEmpty();
    EXPECT_TRUE(nested);
}

TEST_F(CanvasTest, APageWithChartsAndALabelComesBackAfterSavingAndReopening)
{
    openForwarding(QStringLiteral("Empty board"));
    dropCharts({chartNamed(QStringLiteral("Sales"))}, onView(100, 80));
    placeLabel(QPoint(900, 600), QStringLiteral("Quarterly sales"));
    ASSERT_EQ(objects().size(), 2u);
    struct Placed {
        int kind;
        ZDrawRect bounds;
        QString name;
    };
    std::vector<Placed> before;
    for (void *object : objects())
        before.push_back({kind(object), bounds(object), name(object)});
    const QString labelPayload = payload(objects()[1]);
    ASSERT_EQ(facade.designFormSave(service, false), 0);

    // The workspace is closed and opened again from its file.
    window->Free();
    windows.clear();
    threads->WaitThreadsTerminate();
    QApplication::processEvents();
    tarn::dv_workspaceRegisterCallback(facade.chartsWorkspaceObtainDVContext(service), nullptr, nullptr);
    context.reset();
    facade.closeFormService(service);
    facade.deleteFormService(service);
    ASSERT_NO_FATAL_FAILURE(openBoard());

    window = open(QStringLiteral("Empty board"));
    EXPECT_EQ(pageCount(window), 1);
    const std::vector<void *> after = objects();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kind(after[i]), before[i].kind);
        EXPECT_EQ(name(after[i]), before[i].name);
        const ZDrawRect b = bounds(after[i]);
        EXPECT_EQ(b.x, before[i].bounds.x);
        EXPECT_EQ(b.y, before[i].bounds.y);
        EXPECT_EQ(b.width, before[i].bounds.width);
        EXPECT_EQ(b.height, before[i].bounds.height);
    }
    EXPECT_EQ(payload(after[1]), labelPayload);
    EXPECT_TRUE(waitUntil([&] { return listedNames().size() == 2; }));
}

TEST_F(CanvasTest, TheObjectListResizesOnANarrowHandleThatGoesWithIt)
{
    openForwarding(QStringLiteral("Empty board"));
    // Wide enough for the canvas's header strip beside a wider list.
    window->resize(1800, 900);
    window->show();
    QApplication::processEvents();
    QWidget *objectList = window->ObjectListFrame()->parentWidget();
    auto *splitter = qobject_cast<QSplitter *>(objectList->parentWidget());
    ASSERT_NE(splitter, nullptr);
    QSplitterHandle *handle = splitter->handle(1);
    EXPECT_EQ(narrowTargetOf(handle), window->ObjectListFrame()->VTree());
    EXPECT_TRUE(glidesOnTheWheel(window->ObjectListFrame()->VTree()));
    EXPECT_TRUE(handle->isVisible());
    EXPECT_EQ(objectList->width(), 185);
    const int total = splitter->sizes().at(0) + splitter->sizes().at(1);
    splitter->setSizes({60, total - 60});
    EXPECT_EQ(objectList->width(), 160) << "not narrower than its least width";
    splitter->setSizes({260, total - 260});
    EXPECT_EQ(objectList->width(), 260);
    // Hidden through the strip's toggle, the list takes its handle along.
    window->InfoStatusPanel()->ToggleObjectListButton()->click();
    QApplication::processEvents();
    EXPECT_TRUE(objectList->isHidden());
    EXPECT_FALSE(handle->isVisible());
}


// With no choice stored the View menu shows the grid on, and the canvas draws
// it from the first open; the menu switches it off and on again.
TEST_F(CanvasTest, TheGridTheViewMenuShowsCheckedIsDrawnFromTheFirstOpen)
{
    window = open(QStringLiteral("Board"));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->CanvasView()->SetZoomRatio(0.5);
    QApplication::processEvents();
    // An empty stretch of the page, away from the chart, across grid lines.
    const QPoint from = onView(500, 610), to = onView(700, 610);
    const auto gridPixels = [&] {
        const QImage canvas = window->CanvasView()->grab().toImage();
        const QColor paper = canvas.pixelColor(onView(510, 610));
        int marks = 0;
        for (int x = from.x(); x < to.x(); ++x)
            marks += canvas.pixelColor(x, from.y()) != paper;
        return marks;
    };
    QAction *grid = window->acShowGrid();
    struct Case {
        const char *step;
        bool toggle, drawn;
    };
    for (const Case c : {Case{"first open", false, true}, Case{"switched off", true, false},
                         Case{"switched on again", true, true}}) {
        SCOPED_TRACE(c.step);
        if (c.toggle)
            grid->trigger();
        QApplication::processEvents();
        EXPECT_EQ(grid->isChecked(), c.drawn);
        EXPECT_EQ(gridPixels() > 0, c.drawn);
    }
}

// What the dashboard uses is shown as it changes, without reopening: charts
// dropped on the page or added from the chart list appear in the Using tree
// and are ticked in the chart list, and a chart given a new name elsewhere
// shows it there.
TEST_F(CanvasTest, TheUsingTreeAndTheUsedTicksFollowTheChartsOnThePage)
{
    window = open(QStringLiteral("Empty board"));
    QTreeWidget *tree = window->UsingTree();
    const auto usingNames = [&] {
        QStringList names;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            names << tree->topLevelItem(i)->text(0);
        return names;
    };
    // The charts whose tiles carry the tick.
    const auto ticked = [&] {
        QStringList names;
        for (const libkorInterface::STChartListResult &entry : window->DashboardChartList())
            if (entry.used)
                names << entry.chartName;
        names.sort();
        return names;
    };
    ASSERT_TRUE(waitUntil([&] {
        return window->UsingInfoPage()->MessageLabel()->text() == QStringLiteral("No Using available.");
    }));
    EXPECT_TRUE(tree->isHidden());
    EXPECT_TRUE(ticked().isEmpty());

    dropCharts({chartNamed(QStringLiteral("Sales"))}, onView(100, 80));
    EXPECT_TRUE(waitUntil([&] { return usingNames().contains(QStringLiteral("Sales")); }))
        << usingNames().join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(tree->isHidden());
    EXPECT_TRUE(waitUntil([&] { return ticked() == QStringList{QStringLiteral("Sales")}; }))
        << ticked().join(QLatin1Char(',')).toStdString();

    // The chart list's "Add To Dashboard" on the selected tile.
    void *costs = chartNamed(QStringLiteral("Costs"));
    int costsIndex = -1;
    for (int i = 0; i < window->DashboardChartList().size(); ++i)
        if (window->DashboardChartList()[i].cmChartPtr == costs)
            costsIndex = i;
    ASSERT_GE(costsIndex, 0);
    window->ChartListFrame()->SetSelections({{0, costsIndex}});
    QAction *add = nullptr;
    for (QAction *action : window->findChildren<QAction *>())
        if (action->text() == QStringLiteral("Add To Dashboard"))
            add = action;
    ASSERT_NE(add, nullptr);
    add->trigger();
    EXPECT_TRUE(waitUntil([&] { return usingNames().contains(QStringLiteral("Costs")); }))
        << usingNames().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(waitUntil([&] { return ticked() == QStringList({QStringLiteral("Costs"), QStringLiteral("Sales")}); }))
        << ticked().join(QLatin1Char(',')).toStdString();

    // A chart given a new name (in the workspace list, say).
    ASSERT_TRUE(facade.chartsWorkspaceFormSetChartName(service, costs, QStringLiteral("Running costs")));
    EXPECT_TRUE(waitUntil([&] {
        return usingNames().contains(QStringLiteral("Running costs")) && !usingNames().contains(QStringLiteral("Costs"));
    })) << usingNames().join(QLatin1Char(',')).toStdString();
}
