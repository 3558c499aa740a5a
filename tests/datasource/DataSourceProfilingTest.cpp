// Profiling the designer's preview against the real core library and the
// sample workspace: Start with a sampling writes it to the data source, the
// designer attaches to the profiling (its waiter released), the viewer gets
// one title diagram per column and the statistics of the real rows, the
// status bar says "Sampled Record"; Exit hands everything back. With the
// column-statistics library loaded, the title diagrams' hints, copies and
// layout changes reach the viewer; the strip's pictures, keys and colours.
#include "PreviewTestFixture.h"
#include "../common/EventLoopWait.h"

#include "DataEditFrame.h"
#include "DataSourceColumnsPane.h"
#include "DataSourceDesignActions.h"
#include "DataProfilingNotifications.h"
#include "DataSourceProfiling.h"
#include "ThemeColors.h"
#include "VFView.h"
#include "ZDPControls.h"
#include "ZelmoraControls.h"
#include "libmeru.h"
#include "libzdataprofiling.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QStatusBar>
#include <QToolButton>

#include <dlfcn.h>

#include <cmath>
#include <functional>

using namespace previewtest;

namespace {

class DataSourceProfilingTest : public DesignerPreviewTest {
protected:
    QJsonObject statistics(void *profiling, int column)
    {
        return QJsonDocument::fromJson(facade.obtainDataProfilingColumnStatistics(profiling, column).toUtf8()).object();
    }
    void type(TDataSourceProfiling *profiling, const QString &text)
    {
        profiling->SampleValueEdit()->setText(text);
        profiling->edSampleValueChange();
    }
};

} // namespace

TEST_F(DataSourceProfilingTest, StartProfilesTheRealRowsWithTheSamplingAndExitHandsBack)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Order Lines"));
    TDataSourceProfiling *profiling = form->Profiling();
    ASSERT_NE(profiling, nullptr);
    TDataEditFrame *viewer = form->Preview()->DataEditFrame();
    const Rows shown = rows(form->Preview()->Dataset());
    const QStringList names = columns(form->Preview()->Dataset());
    ASSERT_FALSE(shown.empty());

    // The strip: mode "First" shows the count, 7 rows.
    profiling->ToggleButton()->click();
    EXPECT_TRUE(profiling->Strip()->isVisibleTo(form));
    profiling->SampleModeBox()->setCurrentIndex(1);
    profiling->SampleUnitBox()->setCurrentIndex(0);
    EXPECT_TRUE(profiling->SampleValueEdit()->isVisibleTo(form));
    type(profiling, QStringLiteral("7"));
    profiling->StartButton()->click();

    ASSERT_TRUE(waitUntil([&] {
        return profiling->DataProfilingMode() && viewer->DataProfiling() &&
               !viewer->IsShowingFetchingOverlay() && viewer->HeaderDiagramControl(names.first());
    }));
    settle();
    void *job = profiling->CSDataProfiling();
    EXPECT_EQ(viewer->DataProfiling(), job);
    EXPECT_EQ(profiling->StartButton()->text(), QStringLiteral("Apply"));
    EXPECT_FALSE(profiling->ToggleButton()->isVisible());
    EXPECT_TRUE(viewer->IsShowingDataProfilerTop());

    // A diagram per column title, each the profiling's own.
    for (int i = 0; i < names.size(); ++i) {
        TZDPDiagramControl *control = viewer->HeaderDiagramControl(names[i]);
        ASSERT_NE(control, nullptr) << names[i].toStdString();
        EXPECT_EQ(control->DiagramHandle(), facade.obtainDataQualityDiagram(job, i));
    }

    // The statistics are the first seven rows' own counts.
    for (int c = 0; c < names.size(); ++c) {
        QSet<QString> distinct;
        int nulls = 0;
        for (std::size_t r = 0; r < 7 && r < shown.size(); ++r) {
            if (shown[r][std::size_t(c)] == QStringLiteral("<null>"))
                ++nulls;
            else
                distinct.insert(shown[r][std::size_t(c)]);
        }
        const QJsonObject figures = statistics(job, c);
        EXPECT_EQ(figures.value(QStringLiteral("sampledRows")).toInt(), std::min<int>(7, int(shown.size())));
        EXPECT_EQ(figures.value(QStringLiteral("nulls")).toInt(), nulls) << names[c].toStdString();
        EXPECT_EQ(figures.value(QStringLiteral("distinct")).toInt(), distinct.size()) << names[c].toStdString();
    }

    // The status bar reports the sampled records.
    bool sampled = false;
    for (QLabel *label : form->findChildren<QLabel *>())
        sampled = sampled || label->text().startsWith(QStringLiteral("Sampled Record "));
    EXPECT_TRUE(sampled);

    // Spotlighting the first record's value marks exactly the rows holding
    // it, steps onto one of them and makes its cell bold.
    viewer->NGrid->SetCol(viewer->NGrid->IndicatorOffset());
    viewer->GoToRecord(1);
    const int spotColumn = viewer->NGrid->Column(0)->Field->FieldNo - 1;
    const QString value = shown[0][std::size_t(spotColumn)];
    profiling->Spotlight(TDataSourceProfiling::TSpotlightCommand::This);
    ASSERT_TRUE(waitUntil([&] { return viewer->SpotlightOn && !viewer->SpotlightOnRowList.isEmpty(); }));
    EXPECT_TRUE(profiling->SpotlightUpDown()->isVisibleTo(form));
    EXPECT_EQ(viewer->SpotlightColIndex, spotColumn);
    EXPECT_TRUE(viewer->SpotlightOnRowList[0]);
    int other = -1;
    for (int r = 0; r < viewer->SpotlightOnRowList.size(); ++r) {
        if (viewer->SpotlightOnRowList[r])
            EXPECT_EQ(shown[std::size_t(r)][std::size_t(spotColumn)], value) << r;
        else if (other < 0)
            other = r;
    }
    EXPECT_TRUE(viewer->SpotlightOnRowList.value(viewer->CCDatasetForDisplay()->RecNo() - 1));
    EXPECT_TRUE(profiling->ObtainSpotlightCellPropertyValue(spotColumn, 0, 2).toBool());
    if (other >= 0) {
        EXPECT_EQ(profiling->ObtainSpotlightCellPropertyValue(spotColumn, other, 1).toLongLong(),
                  qlonglong(viewer->NGrid->NullFontColor));
        EXPECT_FALSE(profiling->ObtainSpotlightCellPropertyValue(spotColumn, other, 2).toBool());
    }

    // The statistics pane follows its toggle.
    profiling->btToggleStatisticClick();
    EXPECT_TRUE(viewer->IsShowingDataProfilerBottom());
    ASSERT_NE(viewer->DataStatControl(), nullptr);
    EXPECT_EQ(viewer->DataStatControl()->DiagramHandle(), facade.obtainDataStatisticsDiagram(job));

    profiling->ExitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !profiling->DataProfilingMode() && !viewer->DataProfiling(); }));
    EXPECT_EQ(viewer->HeaderDiagramControl(names.first()), nullptr);
    EXPECT_FALSE(viewer->IsShowingDataProfilerTop());
    EXPECT_FALSE(viewer->IsShowingDataProfilerBottom());
    EXPECT_EQ(profiling->StartButton()->text(), QStringLiteral("Start"));

    // A new start attaches again and brings back the panes chosen before.
    profiling->ToggleButton()->click();
    profiling->StartButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        return profiling->DataProfilingMode() && viewer->DataProfiling() && !viewer->IsShowingFetchingOverlay();
    }));
    EXPECT_TRUE(viewer->IsShowingDataProfilerTop());
    EXPECT_TRUE(viewer->IsShowingDataProfilerBottom());
    EXPECT_NE(viewer->HeaderDiagramControl(names.first()), nullptr);
}

TEST_F(DataSourceProfilingTest, TypedSampleValuesFallBackToTheStoredOnes)
{
    struct Case {
        const char *text;
        qint64 count;    // unit 0
        double rate;     // unit 1
    } const cases[] = {
        {"12", 12, 12}, {"abc", 99, 2.5}, {"12.5", 99, 12.5}, {"", 99, 2.5},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TDataSourceProfiling::ParseSampleCount(QString::fromLatin1(c.text), 99), c.count) << c.text;
        EXPECT_DOUBLE_EQ(TDataSourceProfiling::ParseSampleRate(QString::fromLatin1(c.text), 2.5), c.rate) << c.text;
    }
}

// Profiling mode takes the strip under the columns pane's search box away
// and gives it back on exit; the grid menu's spotlight commands show their
// result at once, and a spotlighted row of the light grid keeps most of the
// window colour behind its text.
TEST_F(DataSourceProfilingTest, GridMenuSpotlightCommandsShowAtOnceOnALightBackground)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Order Lines"));
    form->resize(1200, 800);
    form->show();
    TDataSourceProfiling *profiling = form->Profiling();
    TDataEditFrame *viewer = form->Preview()->DataEditFrame();
    QWidget *columnsBottom = form->ColumnsPane()->BottomPanel();
    EXPECT_TRUE(columnsBottom->isVisibleTo(form));
    QTest::mouseClick(profiling->ToggleButton(), Qt::LeftButton);
    QTest::mouseClick(profiling->StartButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return profiling->DataProfilingMode() && viewer->DataProfiling() && !viewer->IsShowingFetchingOverlay();
    }));
    settle();
    EXPECT_FALSE(columnsBottom->isVisibleTo(form)) << "no strip under the search box while profiling";

    // A value of the first column that some rows hold and others do not.
    viewer->NGrid->SetCol(viewer->NGrid->IndicatorOffset());
    viewer->GoToRecord(1);
    form->Actions()->Action(QStringLiteral("acDataProfilingSpotlightThis"))->trigger();
    ASSERT_TRUE(waitUntil([&] { return viewer->SpotlightOn && !viewer->SpotlightOnRowList.isEmpty(); }));
    const QList<bool> spotlighted = viewer->SpotlightOnRowList;
    const int column = viewer->SpotlightColIndex;
    const int hit = int(spotlighted.indexOf(true));
    ASSERT_GE(hit, 0);

    // The row colour is the window's; the blend weighs the profiling colour
    // at most 115 of 255, so at least 140/255 of the window colour stays.
    const TColor window = ColorToRGB(viewer->NGrid->Color1);
    const auto background = TColor(profiling->ObtainSpotlightCellPropertyValue(column, hit, 0).toLongLong());
    for (int shift : {0, 8, 16})
        EXPECT_GE(int((background >> shift) & 0xFF), int((window >> shift) & 0xFF) * 140 / 255)
            << "channel " << shift / 8 << " of " << std::hex << background;

    // Invert flips every row at once, with no pane toggled in between.
    form->Actions()->Action(QStringLiteral("acDataProfilingSpotlightInvert"))->trigger();
    EXPECT_TRUE(waitUntil([&] { return viewer->SpotlightOnRowList.value(hit, true) == false; }))
        << "the inverted spotlight shows without a pane toggle";
    for (int r = 0; r < spotlighted.size() && r < viewer->SpotlightOnRowList.size(); ++r)
        EXPECT_NE(viewer->SpotlightOnRowList[r], spotlighted[r]) << r;

    // Remove All ends the spotlight and its stepping bar at once.
    form->Actions()->Action(QStringLiteral("acDataProfilingSpotlightRemoveAll"))->trigger();
    EXPECT_TRUE(waitUntil([&] { return !viewer->SpotlightOn; }));
    EXPECT_FALSE(profiling->SpotlightUpDown()->isVisibleTo(form));

    QTest::mouseClick(profiling->ExitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !profiling->DataProfilingMode(); }));
    EXPECT_TRUE(columnsBottom->isVisibleTo(form));
}

TEST(DataSourceSpotlightColours, TheBackgroundBlendsByTheOpacityWeight)
{
    struct Case {
        double alpha;
        quint32 expected; // white blended with black
    } const cases[] = {
        {0.0, 0xFFFFFF}, {0.5, 0xC6C6C6}, {1.0, 0x8C8C8C}, {2.5, 0xE0E0E0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TDataSourceProfiling::BlendSpotlight(0xFFFFFF, 0x000000, c.alpha), c.expected) << c.alpha;
    // Channels blend apart.
    EXPECT_EQ(TDataSourceProfiling::BlendSpotlight(0x0000FF, 0xFF0000, 0.5), 0x3900C6u);
}

namespace {

// The same, with the column-statistics library loaded as the program loads
// it, so that the title diagrams are its own and answer the pointer.
class DataSourceProfilingDiagramsTest : public DataSourceProfilingTest {
protected:
    static void SetUpTestSuite()
    {
        DataSourceProfilingTest::SetUpTestSuite();
        LoadLibmeru();
        RegisterLibmeruCallback();
        LoadLibzdataprofiling();
    }
    static void TearDownTestSuite()
    {
        UnloadLibzdataprofiling();
        UnloadLibmeru();
        DataSourceProfilingTest::TearDownTestSuite();
    }

    // Starts profiling a sample data source in a shown designer; viewer
    // and names are its data viewer and column names. beforeStart runs on
    // the shown viewer before the profiling is started.
    TChartsDataSourceDesignForm *profiled(const std::function<void(TDataEditFrame *)> &beforeStart = {})
    {
        TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Order Lines"));
        form->resize(1200, 800);
        form->show(); // the title diagrams show only in a shown window
        TDataSourceProfiling *profiling = form->Profiling();
        viewer = form->Preview()->DataEditFrame();
        names = columns(form->Preview()->Dataset());
        if (beforeStart)
            beforeStart(viewer);
        profiling->ToggleButton()->click();
        profiling->StartButton()->click();
        EXPECT_TRUE(waitUntil([&] {
            return profiling->DataProfilingMode() && viewer->DataProfiling() && !viewer->IsShowingFetchingOverlay() &&
                   viewer->HeaderDiagramControl(names.first());
        }));
        settle();
        viewer->NGrid->UpdateHeaderCustomControls();
        return form;
    }
    // The title diagram of the first column.
    TZDPDiagramControl *firstTitle() const { return viewer ? viewer->HeaderDiagramControl(names.value(0)) : nullptr; }
    // Each column's title diagram is the run's own; those in view lie over
    // their column's title, as wide as the title, and show more than one
    // colour.
    void expectEveryDiagramDrawn()
    {
        void *job = viewer->DataProfiling();
        int drawn = 0;
        for (int c = 0; c < viewer->NGrid->ColumnCount(); ++c) {
            TColumn *column = viewer->NGrid->Column(c);
            if (!column->Field)
                continue;
            const int index = column->Field->FieldNo - 1;
            const std::string name = names.value(index).toStdString();
            TZDPDiagramControl *control = viewer->HeaderDiagramControl(names.value(index));
            ASSERT_NE(control, nullptr) << name;
            EXPECT_EQ(control->DiagramHandle(), facade.obtainDataQualityDiagram(job, index)) << name;
            const QRect title = viewer->NGrid->CellRect(c + viewer->NGrid->IndicatorOffset(), 0);
            if (title.isEmpty() || title.right() >= viewer->NGrid->viewport()->width())
                continue;
            ++drawn;
            EXPECT_TRUE(control->isVisible()) << name;
            EXPECT_EQ(control->geometry().left(), title.left()) << name;
            EXPECT_EQ(control->width(), title.width()) << name;
            const QImage picture = control->grab().toImage();
            QSet<QRgb> colours;
            for (int y = 0; y < picture.height(); y += 2)
                for (int x = 0; x < picture.width(); x += 2)
                    colours.insert(picture.pixel(x, y));
            EXPECT_GT(colours.size(), 1) << name << " is drawn blank";
        }
        EXPECT_GE(drawn, 2);
    }
    TDataEditFrame *viewer = nullptr;
    QStringList names;
    static void hover(QWidget *view, const QPoint &at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         {});
        QCoreApplication::sendEvent(view, &move);
    }
    static void rightClick(QWidget *view)
    {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(20, 20), view->mapToGlobal(QPointF(20, 20)), Qt::RightButton,
                              type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, {});
            QCoreApplication::sendEvent(view, &event);
        }
        QCoreApplication::processEvents();
    }
    // The entry of the first title diagram's right-click menu with this
    // text, the menu opened with a right click. The view hands the click to
    // the library, which answers with the menu through the event loop; the
    // title's control is asked for again each time, since a profiling that
    // ends after the first diagrams showed gives the titles new ones.
    QAction *menuEntry(const QString &text)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            TZDPDiagramControl *control = firstTitle();
            if (control && control->isVisible()) {
                control->RightClickMenu()->clear();
                rightClick(control->VFView());
                QAction *entry = nullptr;
                if (waitUntil([&] { return (entry = menuItem(control->RightClickMenu(), text)) != nullptr; }, 500))
                    return entry;
            } else {
                settle(100);
            }
        }
        return nullptr;
    }
    // The item of a diagram's right-click menu with this text, submenus
    // included.
    static QAction *menuItem(QMenu *menu, const QString &text)
    {
        for (QAction *action : menu->actions()) {
            if (action->text() == text)
                return action;
            if (action->menu())
                if (QAction *inner = menuItem(action->menu(), text))
                    return inner;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(DataSourceProfilingDiagramsTest, AHoveredTitleDiagramShowsItsHintAndLeavingHidesIt)
{
    profiled();
    TZDPDiagramControl *control = firstTitle();
    ASSERT_NE(control, nullptr);
    ASSERT_NE(viewer->ProfilingNotifications(), nullptr);
    TZelmoraBalloonHint *balloon = viewer->ProfilingNotifications()->HintBalloon();
    QWidget *view = control->VFView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(control->isVisible());

    // Down the diagram's left edge the pointer crosses its bar: the hint
    // names the part and its count.
    bool shown = false;
    for (int y = 0; y < view->height() && !shown; ++y) {
        hover(view, QPoint(view->width() / 4, y));
        shown = WaitForConditionRunnable([&] { return balloon->HintWindow() != nullptr; }, 50);
    }
    ASSERT_TRUE(shown);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^.+: \\d+ \\(\\d+(\\.\\d)?%\\)$")).match(balloon->Description).hasMatch())
        << balloon->Description.toStdString();

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leave);
    EXPECT_TRUE(waitUntil([&] { return balloon->HintWindow() == nullptr; }));

    // A hint for a diagram no title shows, or for a hidden one, shows
    // nothing; an empty hint hides a shown one.
    TDataProfilingNotifications *notifications = viewer->ProfilingNotifications();
    int notADiagram = 0;
    notifications->ShowDiagramHint(&notADiagram, QStringLiteral("x"));
    EXPECT_EQ(balloon->HintWindow(), nullptr);
    control->hide();
    notifications->ShowDiagramHint(control->DiagramHandle(), QStringLiteral("x"));
    EXPECT_EQ(balloon->HintWindow(), nullptr);
    control->show();
    notifications->ShowDiagramHint(control->DiagramHandle(), QStringLiteral("x"));
    EXPECT_NE(balloon->HintWindow(), nullptr);
    EXPECT_EQ(balloon->Description, QStringLiteral("x"));
    notifications->ShowDiagramHint(control->DiagramHandle(), QString());
    EXPECT_EQ(balloon->HintWindow(), nullptr);
}

// The grid zoomed before the profiling starts: the diagrams the profiling
// draws once its figures are in come at the grid's zoom, the title diagrams
// and the statistics diagram alike, and the statistics diagram answers its
// right click. (The drawing context the viewer was handed at the start
// was once let go when the figures came, and the viewer went on with a
// dead one.)
TEST_F(DataSourceProfilingDiagramsTest, DiagramsOfAGridZoomedBeforeTheProfilingAreDrawnAtItsZoom)
{
    TChartsDataSourceDesignForm *form = profiled([](TDataEditFrame *frame) {
        frame->btGridZoomIn->click();
        frame->btGridZoomIn->click();
    });
    const double zoom = viewer->NGrid->ZoomRatio;
    ASSERT_GT(zoom, 1.2);
    using DiagramRect = void (*)(void *, TVFControlRect *);
    void *meruModule = dlopen("libmeru.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(meruModule, nullptr);
    const auto diagramRect = reinterpret_cast<DiagramRect>(dlsym(meruModule, "vf_controlGetDiagramRectInControlSpace"));
    dlclose(meruModule); // the program's own load keeps it
    ASSERT_NE(diagramRect, nullptr);
    const auto drawnWidth = [&](TZDPDiagramControl *control) {
        TVFControlRect rect{};
        diagramRect(control->VFView()->VFControlHandle(), &rect);
        return rect.size.width;
    };
    TZDPDiagramControl *title = firstTitle();
    ASSERT_NE(title, nullptr);
    // The library's diagrams are 220 wide at 100%.
    EXPECT_EQ(drawnWidth(title), int(std::lround(220 * zoom)));

    form->Profiling()->btToggleStatisticClick();
    TZDPDiagramControl *stat = viewer->DataStatControl();
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(drawnWidth(stat), int(std::lround(220 * zoom)));
    rightClick(stat->VFView());
    EXPECT_TRUE(waitUntil([&] { return menuItem(stat->RightClickMenu(), QStringLiteral("Go to Column")) != nullptr; }));
}

// The statistics pane's "Go to Column": the column whose statistics it
// shows, hidden meanwhile, shows again at its width and becomes current.
TEST_F(DataSourceProfilingDiagramsTest, GoToColumnOfTheStatisticsShowsAndFocusesItsColumn)
{
    TChartsDataSourceDesignForm *form = profiled();
    form->Profiling()->btToggleStatisticClick();
    ASSERT_TRUE(viewer->IsShowingDataProfilerBottom());
    TZDPDiagramControl *stat = viewer->DataStatControl();
    ASSERT_NE(stat, nullptr);
    TZelmoraGrid *grid = viewer->NGrid;
    ASSERT_GE(grid->ColumnCount(), 3);
    const int offset = grid->IndicatorOffset();
    const QString name = grid->Column(1)->FieldName;
    grid->SetColWidths(offset + 1, 133);
    grid->SetCol(offset + 1);
    QApplication::processEvents();
    viewer->ShowHideColumn(name, false);
    ASSERT_FALSE(grid->Column(1)->Visible);

    rightClick(stat->VFView());
    QAction *go = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (go = menuItem(stat->RightClickMenu(), QStringLiteral("Go to Column"))); }));
    ASSERT_NE(go, nullptr);
    go->trigger();
    EXPECT_TRUE(grid->Column(1)->Visible);
    EXPECT_EQ(grid->ColWidths(offset + 1), 133);
    EXPECT_EQ(grid->Col(), offset + 1);
    EXPECT_EQ(grid->Column(1)->FieldName, name);
}

TEST_F(DataSourceProfilingDiagramsTest, CopyingFromADiagramFillsTheClipboardAndACompactLayoutShrinksTheTitles)
{
    profiled();
    TZDPDiagramControl *control = firstTitle();
    ASSERT_NE(control, nullptr);
    void *job = viewer->DataProfiling();

    QApplication::clipboard()->setText(QStringLiteral("before"));
    QAction *copy = menuEntry(QStringLiteral("Copy Figures"));
    ASSERT_NE(copy, nullptr);
    copy->trigger();
    EXPECT_TRUE(waitUntil([&] { return QApplication::clipboard()->text() != QStringLiteral("before"); }));
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(names.first() + QStringLiteral("\nRows: ")))
        << QApplication::clipboard()->text().toStdString();

    // The full layout takes 155 scaled pixels of the titles, the compact
    // one 100, both times the grid's zoom.
    const int full = viewer->NGrid->ScaleValue(80) + viewer->NGrid->ScaleValue(20) + viewer->NGrid->ScaleValue(15) +
                     viewer->NGrid->ScaleValue(40);
    EXPECT_EQ(viewer->NGrid->HeaderCustomControlHeight(), int(std::ceil(full * viewer->NGrid->ZoomRatio)));
    QAction *compact = menuEntry(QStringLiteral("Compact Layout"));
    ASSERT_NE(compact, nullptr);
    compact->trigger();
    EXPECT_TRUE(facade.obtainColumnQualityAndDistributionDiagramIsCompact(job));
    const int small = viewer->NGrid->ScaleValue(80) + viewer->NGrid->ScaleValue(20);
    EXPECT_TRUE(waitUntil(
        [&] { return viewer->NGrid->HeaderCustomControlHeight() == int(std::ceil(small * viewer->NGrid->ZoomRatio)); }));
}

// Once the profiling has finished, a column too narrow for its title
// diagram is widened to the width the diagram asks; a wider one keeps its
// width.
TEST_F(DataSourceProfilingDiagramsTest, ColumnsTooNarrowForTheirDiagramsWidenOnceTheProfilingEnds)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Order Lines"));
    form->resize(1200, 800);
    form->show();
    viewer = form->Preview()->DataEditFrame();
    names = columns(form->Preview()->Dataset());
    ASSERT_GE(viewer->NGrid->ColumnCount(), 2);
    const int offset = viewer->NGrid->IndicatorOffset();
    viewer->NGrid->SetColWidths(offset, 40);
    viewer->NGrid->SetColWidths(offset + 1, 600);
    TDataSourceProfiling *profiling = form->Profiling();
    profiling->ToggleButton()->click();
    profiling->StartButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        return profiling->DataProfilingMode() && viewer->DataProfiling() && !viewer->IsShowingFetchingOverlay() &&
               viewer->HeaderDiagramControl(names.first());
    }));
    settle();
    void *job = viewer->DataProfiling();
    const int asked = int(std::ceil(facade.obtainProposedWidthOfDataDistributionDiagram(job) * viewer->NGrid->ZoomRatio));
    ASSERT_GT(asked, 40);
    EXPECT_GE(viewer->NGrid->ColWidths(offset), asked);
    EXPECT_EQ(viewer->NGrid->ColWidths(offset + 1), 600);
}

TEST_F(DataSourceProfilingDiagramsTest, AltDownAndAltUpStepThroughTheSpotlightFromTheStrip)
{
    TChartsDataSourceDesignForm *form = profiled();
    TDataSourceProfiling *profiling = form->Profiling();
    viewer->NGrid->SetCol(viewer->NGrid->IndicatorOffset());
    viewer->GoToRecord(1);
    profiling->Spotlight(TDataSourceProfiling::TSpotlightCommand::This);
    ASSERT_TRUE(waitUntil([&] { return viewer->SpotlightOn && !viewer->SpotlightOnRowList.isEmpty(); }));
    QList<int> records;
    for (int r = 0; r < viewer->SpotlightOnRowList.size(); ++r)
        if (viewer->SpotlightOnRowList[r])
            records << r + 1;
    ASSERT_GE(records.size(), 2) << "the sample's first value repeats";
    EXPECT_TRUE(profiling->SpotlightSetSeparator()->isVisibleTo(form));

    // The keys work wherever the focus is in the window, the strip's
    // sampling box included.
    profiling->SampleModeBox()->setFocus();
    viewer->GoToRecord(records[0]);
    QTest::keyClick(profiling->SampleModeBox(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(viewer->CCDatasetForDisplay()->RecNo(), records[1]);
    QTest::keyClick(profiling->SampleModeBox(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(viewer->CCDatasetForDisplay()->RecNo(), records[0]);
    QTest::keyClick(profiling->SampleModeBox(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(viewer->CCDatasetForDisplay()->RecNo(), records.last()) << "wraps around";
}

TEST_F(DataSourceProfilingTest, TheStripShowsPicturesAndTheThemesColours)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Order Lines"));
    TDataSourceProfiling *profiling = form->Profiling();
    for (QToolButton *button : {profiling->PreviousButton(), profiling->NextButton(), profiling->QualityButton(),
                                profiling->StatisticButton()}) {
        EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
        EXPECT_TRUE(button->text().isEmpty()) << button->objectName().toStdString();
        EXPECT_FALSE(button->toolTip().isEmpty());
    }
    EXPECT_EQ(profiling->PreviousButton()->toolTip(), QStringLiteral("Previous (Alt + Up)"));
    EXPECT_EQ(profiling->NextButton()->toolTip(), QStringLiteral("Next (Alt + Down)"));
    EXPECT_FALSE(profiling->ToggleButton()->icon().isNull());
    EXPECT_EQ(profiling->ToggleButton()->text(), QStringLiteral("Data Profiling"));

    // The toggle's picture follows its pane's choice.
    const QImage before = profiling->StatisticButton()->icon().pixmap(16).toImage();
    profiling->btToggleStatisticClick();
    EXPECT_NE(profiling->StatisticButton()->icon().pixmap(16).toImage(), before);
    profiling->btToggleStatisticClick();
    EXPECT_EQ(profiling->StatisticButton()->icon().pixmap(16).toImage(), before);

    // The separator before the toggle shows and hides with it.
    EXPECT_TRUE(profiling->SeparatorPadding()->isVisibleTo(form));

    const struct {
        bool dark;
        TColor strip, border, line;
    } themes[] = {
        {true, QColorToColor(QColor(40, 40, 40)), QColorToColor(QColor(56, 56, 56)), QColorToColor(QColor(80, 80, 80))},
        {false, clNone, ColorToRGB(clBtnShadow), TDataSourceProfiling::SeparatorLineColor(false)},
    };
    for (const auto &t : themes) {
        SCOPED_TRACE(t.dark ? "dark" : "light");
        profiling->ApplyTheme(t.dark);
        if (t.strip != clNone)
            EXPECT_EQ(ControlColor(profiling->Strip()), t.strip);
        EXPECT_EQ(ControlColor(profiling->Border()), t.border);
        EXPECT_EQ(ControlColor(profiling->SeparatorPadding()->findChild<QFrame *>()), t.line);
    }
    // Light lines are the menu bar's colour, 30 darker in each channel.
    const TColor menuBar = ColorToRGB(clMenuBar);
    const TColor light = TDataSourceProfiling::SeparatorLineColor(false);
    for (int shift : {0, 8, 16})
        EXPECT_EQ(int((light >> shift) & 0xFF), std::max(0, int((menuBar >> shift) & 0xFF) - 30));
}

// Apply with a new sample while a spotlight is on: the title diagrams and
// the statistics are those of the new run, each drawn over its column's
// title, none left blank.
TEST_F(DataSourceProfilingDiagramsTest, ApplyingANewSampleUnderASpotlightRedrawsEveryDiagram)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    form->resize(1200, 800);
    form->show();
    TDataSourceProfiling *profiling = form->Profiling();
    viewer = form->Preview()->DataEditFrame();
    names = columns(form->Preview()->Dataset());
    const Rows shown = rows(form->Preview()->Dataset());
    const int status = int(names.indexOf(QStringLiteral("orders.status")));
    ASSERT_GE(status, 0) << names.join(QLatin1Char(',')).toStdString();
    const auto typeSample = [&](const char *count) {
        profiling->SampleValueEdit()->selectAll();
        QTest::keyClicks(profiling->SampleValueEdit(), QString::fromLatin1(count));
    };
    const auto ran = [&](int sampled) {
        return waitUntil([&] {
            return profiling->DataProfilingMode() && viewer->DataProfiling() && !viewer->IsShowingFetchingOverlay() &&
                   viewer->HeaderDiagramControl(names.first()) &&
                   statistics(viewer->DataProfiling(), status).value(QStringLiteral("sampledRows")).toInt() == sampled;
        });
    };
    QTest::mouseClick(profiling->ToggleButton(), Qt::LeftButton);
    profiling->SampleModeBox()->setCurrentIndex(1);
    profiling->SampleUnitBox()->setCurrentIndex(0);
    typeSample("20");
    QTest::mouseClick(profiling->StartButton(), Qt::LeftButton);
    ASSERT_TRUE(ran(20));
    settle();
    {
        SCOPED_TRACE("after Start");
        expectEveryDiagramDrawn();
    }

    // On a "Delivered" cell of the status column, the grid menu's
    // "Spotlight This Value".
    int delivered = -1;
    for (std::size_t r = 0; r < 20 && r < shown.size() && delivered < 0; ++r)
        if (shown[r][std::size_t(status)] == QStringLiteral("Delivered"))
            delivered = int(r) + 1;
    ASSERT_GT(delivered, 0);
    int gridColumn = -1;
    for (int c = 0; c < viewer->NGrid->ColumnCount(); ++c)
        if (viewer->NGrid->Column(c)->Field && viewer->NGrid->Column(c)->Field->FieldNo - 1 == status)
            gridColumn = c + viewer->NGrid->IndicatorOffset();
    ASSERT_GE(gridColumn, 0);
    viewer->NGrid->SetCol(gridColumn);
    viewer->GoToRecord(delivered);
    form->Actions()->Action(QStringLiteral("acDataProfilingSpotlightThis"))->trigger();
    ASSERT_TRUE(waitUntil([&] { return viewer->SpotlightOn; }));

    typeSample("30");
    QTest::mouseClick(profiling->StartButton(), Qt::LeftButton);
    ASSERT_TRUE(ran(30));
    settle();
    EXPECT_TRUE(viewer->SpotlightOn) << "the spotlight stays on";
    SCOPED_TRACE("after Apply");
    expectEveryDiagramDrawn();
}
