// The chart designer over the real core library with the sample workspace:
// opening a chart (caption, strip, diagram), changing the chart type from
// the strip, and the pane widths kept in the settings.
#include "../common/NarrowSplitterProbe.h"
#include "../common/PaneToggleFaces.h"
#include "ChartsChartDesign.h"

#include "../common/DesignerSampleFixture.h"
#include "../common/PseudoTranslation.h"

#include "CCZelmora.h"
#include "CMChartsChart.h"
#include "CMChartsDataSourceCustomBaseField.h"
#include "ChartsSmoothScroll.h"
#include "CMObject.h"
#include "CONotificationCenter.h"
#include "ChartFieldsTree.h"
#include "ChartTypeTable.h"
#include "ChartsWorkspaceDesignForm.h"
#include "ChartFieldWells.h"
#include "CollectionStripPanel.h"
#include "DarkScrollingStyle.h"
#include "DarkTheme.h"
#include "ThemeColors.h"
#include "ZelmoraCollectionFrame.h"
#include "ZelmoraOptions.h"
#include "KorInterface.h"
#include "MessageDialog.h"
#include "NotBuiltCommands.h"
#include "ChartsInfoStatus.h"
#include "ChartsDashboardPresent.h"
#include "SettingsStore.h"
#include "SortEditorFrame.h"
#include "VFView.h"
#include "WorkspaceActions.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspacePrinting.h"
#include "WorkspaceObjectSource.h"
#include "ZelmoraRoutines_Charts.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libmeru.h"
#include "libtarn.h"

#include <QApplication>
#include <climits>
#include <QTest>
#include <QPaintEngine>
#include <QPainterPath>
#include <QScrollBar>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTreeWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace zplatform;

namespace {

using designertest::waitUntil;

class ChartDesignFormTest : public designertest::SampleWorkspaceTest {
protected:
    static void SetUpTestSuite() { designertest::loadChartLibraries(); }
    static void TearDownTestSuite() { designertest::unloadChartLibraries(); }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startCore());
        ASSERT_NO_FATAL_FAILURE(openSampleWorkspace());
        TCoreWorkspaceObjectSource source(service, workspace->ChartsHandle());
        charts = source.Charts();
        ASSERT_FALSE(charts.isEmpty());
    }
    void TearDown() override
    {
        if (TChartsDashboardPresentForm *open = TChartsDashboardPresentForm::PresentationWindow())
            open->Free();
        delete designer.data();
        context.reset();
        stopCore();
    }

    // A designer of the chart, shown and through its prepare chain.
    TChartsChartDesignForm *openDesigner(void *chart)
    {
        designer = TBaseForm::Create<TChartsChartDesignForm>(nullptr);
        designer->resize(1200, 640);
        void *formService = workspace->FormServiceHandle();
        context = AdoptVFContext(workspace->DVContextHandle());
        designer->PrepareShow(context.get(), facade.chartsWorkspaceFormObtainDiagram(formService, chart), chart,
                              formService);
        return designer;
    }
    // A designer of the chart, shown and through its prepare chain.
    TChartsChartDesignForm *openReady(void *chart)
    {
        TChartsChartDesignForm *form = openDesigner(chart);
        form->show();
        EXPECT_TRUE(waitUntil([&] { return form->IsReady(); }));
        return form;
    }
    // The ready designer of the first chart and its data-source combo; false
    // when the sample offers no second data source to choose.
    bool openWithTwoDataSources(TChartsChartDesignForm *&form, QComboBox *&combo)
    {
        form = openReady(charts.first());
        combo = form->DataSourceCombo();
        return combo->count() >= 2;
    }
    qint32 coreChartType(void *chart)
    {
        TCMChartsChart wrapper;
        wrapper.FCCHandle = chart;
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
        return wrapper.ChartType();
    }
    static QList<int> downValues(const TCollectionStripPanel *strip)
    {
        QList<int> down;
        for (int i = 0; i < strip->ItemCount(); ++i)
            if (strip->Item(i)->isChecked())
                down << strip->ItemValue(i);
        return down;
    }
    static int indexOfValue(const TCollectionStripPanel *strip, int value)
    {
        for (int i = 0; i < strip->ItemCount(); ++i)
            if (strip->ItemValue(i) == value)
                return i;
        return -1;
    }

    // The ready designer of the sample's revenue chart, its type turned to
    // a table with the strip as the user turns it; nil after a failure.
    TChartsChartDesignForm *openRevenueAsTable(void *&chart)
    {
        chart = nullptr;
        for (void *candidate : charts)
            if (facade.chartsWorkspaceFormObtainChartName(workspace->FormServiceHandle(), candidate) ==
                QStringLiteral("Revenue by Month"))
                chart = candidate;
        if (!chart) {
            ADD_FAILURE() << "no revenue chart";
            return nullptr;
        }
        TChartsChartDesignForm *form = openReady(chart);
        TCollectionStripPanel *strip = form->ChartTypePanel();
        constexpr qint32 TableType = 20;
        const int index = indexOfValue(strip, TableType);
        if (index < 0) {
            ADD_FAILURE() << "no table in the strip";
            return nullptr;
        }
        QTest::mouseClick(strip->Item(index), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return form->ChartTypeHost()->isEnabled() && coreChartType(chart) == TableType; }));
        return form;
    }

    QList<void *> charts;
    std::unique_ptr<TVFContext> context;
    QPointer<TChartsChartDesignForm> designer;
};

TEST_F(ChartDesignFormTest, OpeningWaitsForTheShowThenFillsTheStripAndShowsTheDiagram)
{
    void *chart = charts.first();
    const QString name = facade.chartsWorkspaceFormObtainChartName(workspace->FormServiceHandle(), chart);
    TChartsChartDesignForm *form = openDesigner(chart);
    EXPECT_EQ(form->Caption(), QStringLiteral("Preparing - ") + name);
    EXPECT_EQ(form->CurrentChartType(), -1);

    // Nothing goes on before the window is shown.
    QApplication::processEvents(QEventLoop::AllEvents, 300);
    EXPECT_EQ(form->ChartTypePanel()->ItemCount(), 0);
    EXPECT_FALSE(form->IsReady());

    form->show();
    ASSERT_TRUE(waitUntil([&] { return form->IsReady(); }));
    EXPECT_EQ(form->Caption(), name);

    const std::unique_ptr<QList<qint32>> supported =
        facade.chartsWorkspaceFormObtainSupportChartTypes(workspace->FormServiceHandle(), chart);
    ASSERT_TRUE(supported);
    ASSERT_EQ(form->ChartTypePanel()->ItemCount(), supported->size());
    for (int i = 0; i < supported->size(); ++i) {
        EXPECT_EQ(form->ChartTypePanel()->ItemValue(i), supported->at(i));
        EXPECT_EQ(form->ChartTypePanel()->Item(i)->toolTip(), FindChartTypeEntry(supported->at(i))->Caption());
    }
    // Every button shows its picture, and the first ones lie in the visible
    // part of the strip, laid out for its final size.
    TCollectionStripPanel *strip = form->ChartTypePanel();
    const QRect visible(strip->ScrollBoxRestrictor()->mapTo(strip, QPoint(0, 0)), strip->ScrollBoxRestrictor()->size());
    EXPECT_GE(visible.width(), form->ChartTypeHost()->width() - 60);
    EXPECT_EQ(visible.height(), form->ChartTypeHost()->height());
    for (int i = 0; i < strip->ItemCount(); ++i) {
        SCOPED_TRACE(i);
        QToolButton *button = strip->Item(i);
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_FALSE(button->isHidden());
        const QRect at(button->mapTo(strip, QPoint(0, 0)), button->size());
        EXPECT_TRUE(at.top() >= visible.top() && at.bottom() <= visible.bottom());
        if (i < 3) {
            EXPECT_TRUE(visible.contains(at));
        }
    }
    const qint32 type = coreChartType(chart);
    EXPECT_EQ(form->CurrentChartType(), type);
    EXPECT_EQ(downValues(form->ChartTypePanel()), QList<int>{type});
    EXPECT_TRUE(form->ChartTypeHost()->isEnabled());

    ASSERT_NE(form->DiagramView(), nullptr);
    EXPECT_TRUE(form->IsDiagramShown());
    EXPECT_TRUE(form->DiagramView()->isVisible());
}

// The middle column holds the header, the filter pane when shown, the
// strip and the wells at the top; the chart view takes the rest of it and
// ends where the column's visible part ends, whatever the window's size.
TEST_F(ChartDesignFormTest, TheChartViewFillsTheRestOfTheVisibleMiddleColumn)
{
    TChartsChartDesignForm *form = openDesigner(charts.first());
    form->show();
    ASSERT_TRUE(waitUntil([&] { return form->IsReady(); }));
    QWidget *view = form->DiagramView();
    ASSERT_NE(view, nullptr);
    QWidget *column = form->SettingHost()->parentWidget();
    struct Case {
        QSize size;
        bool filterPane;
    };
    const Case cases[] = {{{1200, 640}, false}, {{1200, 640}, true}, {{900, 480}, true}, {{1500, 900}, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " pane " << c.filterPane);
        form->ShowDataFilterPane(c.filterPane);
        form->resize(c.size);
        QApplication::processEvents(QEventLoop::AllEvents, 100);
        ASSERT_TRUE(view->isVisible());
        const QRect shownColumn = QRect(column->mapTo(form, QPoint(0, 0)), column->size()) & form->rect();
        const QRect shownView(view->mapTo(form, QPoint(0, 0)), view->size());
        const QRect wells(form->SettingHost()->mapTo(form, QPoint(0, 0)), form->SettingHost()->size());
        EXPECT_TRUE(shownColumn.contains(shownView))
            << shownView.top() << ".." << shownView.bottom() << " in " << shownColumn.top() << ".."
            << shownColumn.bottom();
        EXPECT_GT(shownView.top(), wells.bottom());
        EXPECT_EQ(shownView.bottom(), shownColumn.bottom());
        EXPECT_EQ(shownView.width(), shownColumn.width());

        // The chart drawn in the view lies wholly inside it, touching two of
        // its edges: scaled to the room, never cut off.
        TVFControlRect drawn;
        ASSERT_NE(meru::vf_controlGetDiagramRectInControlSpace, nullptr);
        meru::vf_controlGetDiagramRectInControlSpace(form->DiagramView()->VFControlHandle(), &drawn);
        const QRect chartRect(drawn.origin.x, drawn.origin.y, drawn.size.width, drawn.size.height);
        EXPECT_TRUE(QRect(QPoint(0, 0), view->size()).adjusted(-1, -1, 1, 1).contains(chartRect))
            << chartRect.x() << "," << chartRect.y() << " " << chartRect.width() << "x" << chartRect.height()
            << " in " << view->width() << "x" << view->height();
        EXPECT_TRUE(qAbs(chartRect.width() - view->width()) <= 1 || qAbs(chartRect.height() - view->height()) <= 1);
    }
}

TEST_F(ChartDesignFormTest, TheDownButtonSendsNothingAnotherChangesTheTypeOnceAndTreemapSwitchesSortingOff)
{
    void *chart = charts.first();
    TChartsChartDesignForm *form = openDesigner(chart);
    form->show();
    ASSERT_TRUE(waitUntil([&] { return form->IsReady(); }));
    TCollectionStripPanel *strip = form->ChartTypePanel();
    const qint32 original = coreChartType(chart);

    // The down button goes down again and the window stays idle: no call.
    strip->Item(indexOfValue(strip, original))->click();
    EXPECT_TRUE(form->ChartTypeHost()->isEnabled());
    EXPECT_EQ(downValues(strip), QList<int>{original});
    EXPECT_EQ(form->CurrentChartType(), original);

    struct Case {
        qint32 type;
        bool sortEnabled;
    };
    const qint32 other = original == 0 ? 4 : 0;
    for (const Case c : {Case{ChartTypeTreemap, false}, Case{other, true}}) {
        SCOPED_TRACE(c.type);
        const int index = indexOfValue(strip, c.type);
        if (index < 0 || c.type == original)
            continue;
        strip->Item(index)->click();
        EXPECT_FALSE(form->ChartTypeHost()->isEnabled());
        EXPECT_EQ(downValues(strip), QList<int>{c.type});
        ASSERT_TRUE(waitUntil([&] { return form->ChartTypeHost()->isEnabled(); }));
        EXPECT_EQ(coreChartType(chart), c.type);
        EXPECT_EQ(form->SortEnabled(), c.sortEnabled);
    }
}

// The sort pane open when the chart becomes a treemap closes, and its toggle
// cannot open it again until the chart is of another type.
TEST_F(ChartDesignFormTest, SwitchingToATreemapClosesTheOpenSortPane)
{
    void *chart = charts.first();
    TChartsChartDesignForm *form = openDesigner(chart);
    form->show();
    ASSERT_TRUE(waitUntil([&] { return form->IsReady() && form->SortFrame()->isEnabled(); }));
    TCollectionStripPanel *strip = form->ChartTypePanel();
    const int treemap = indexOfValue(strip, ChartTypeTreemap);
    ASSERT_GE(treemap, 0);
    ASSERT_NE(coreChartType(chart), ChartTypeTreemap);
    QToolButton *sortToggle = form->InfoStatusPanel()->ToggleSortButton();
    sortToggle->click();
    ASSERT_TRUE(form->SortFrame()->isVisible());

    strip->Item(treemap)->click();
    ASSERT_TRUE(waitUntil([&] { return form->ChartTypeHost()->isEnabled() && coreChartType(chart) == ChartTypeTreemap; }));
    EXPECT_TRUE(waitUntil([&] { return form->FilterPane()->isHidden(); }));
    EXPECT_TRUE(form->SortFrame()->isHidden());
    EXPECT_FALSE(sortToggle->isChecked());
    EXPECT_FALSE(sortToggle->isEnabled());

    const qint32 other = indexOfValue(strip, 0) >= 0 ? 0 : 4;
    strip->Item(indexOfValue(strip, other))->click();
    ASSERT_TRUE(waitUntil([&] { return form->ChartTypeHost()->isEnabled() && coreChartType(chart) == other; }));
    EXPECT_TRUE(sortToggle->isEnabled());
    sortToggle->click();
    EXPECT_TRUE(form->SortFrame()->isVisible());
}

namespace {

// A paint device that keeps the texts drawn on it, to see which rows a view
// shows.
class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(QSize size) : m_size(size) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QStringList texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        // Only what lands on the device: the rows scrolled out of the view
        // are drawn too, above or below it.
        void drawTextItem(const QPointF &at, const QTextItem &item) override
        {
            const QPointF onDevice = painter()->deviceTransform().map(at);
            if (onDevice.y() >= 0 && onDevice.y() <= paintDevice()->height())
                texts.append(item.text());
        }
        Type type() const override { return QPaintEngine::User; }
        QStringList texts;
    };
    QSize m_size;
    mutable Engine m_engine;
};

} // namespace

// A table chart with more rows than its view holds shows them all: a
// scroll bar comes with it, and the keys bring the last row into the view.
TEST_F(ChartDesignFormTest, ATableChartWithMoreRowsThanItsViewHoldsScrollsToEveryRow)
{
    void *chart = nullptr;
    TChartsChartDesignForm *form = openRevenueAsTable(chart);
    ASSERT_NE(form, nullptr);

    QWidget *view = form->DiagramView();
    const auto shownTexts = [&] {
        TextRecorder recorder(view->size());
        view->render(&recorder);
        return recorder.texts();
    };
    // The sample's orders run through 2023 and 2024: 24 months, a row each.
    // The line chart before it labels its axis with the same months: the
    // table is there once its header is.
    ASSERT_TRUE(waitUntil([&] {
        const QStringList texts = shownTexts();
        return texts.contains(QStringLiteral("Monthly Sales Query.month")) && texts.contains(QStringLiteral("2023-01"));
    })) << shownTexts().join(u',').toStdString();
    EXPECT_FALSE(shownTexts().contains(QStringLiteral("2024-12"))) << "the last month lies below the view";
    QScrollBar *bar = nullptr;
    EXPECT_TRUE(waitUntil([&] {
        bar = view->findChild<QScrollBar *>(QStringLiteral("vfVerticalScrollBar"));
        return bar && bar->isVisible();
    }, 5000)) << "no vertical scroll bar";
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->maximum(), 0);

    view->setFocus();
    QTest::keyClick(view, Qt::Key_End);
    ASSERT_TRUE(waitUntil([&] { return shownTexts().contains(QStringLiteral("2024-12")); }))
        << shownTexts().join(u',').toStdString();
    EXPECT_GT(bar->value(), 0) << "the bar follows the view";
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_TRUE(waitUntil([&] { return shownTexts().contains(QStringLiteral("2023-01")); }));
    EXPECT_EQ(bar->value(), 0);
}

// A table chart exported as a picture runs as long as its rows: the last
// month is in the picture, not only the rows its view shows at once.
TEST_F(ChartDesignFormTest, ATableChartExportedAsAPictureHoldsEveryRow)
{
    void *chart = nullptr;
    TChartsChartDesignForm *form = openRevenueAsTable(chart);
    ASSERT_NE(form, nullptr);
    QWidget *view = form->DiagramView();
    ASSERT_TRUE(waitUntil([&] {
        TextRecorder recorder(view->size());
        view->render(&recorder);
        return recorder.texts().contains(QStringLiteral("2023-01"));
    }));
    // Docked, the designer is the workspace window's: it closes with it.
    workspace->DesignerTabs()->DockFormAsTab(form);
    designer = nullptr;

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Revenue by Month.svg"));
    SetPrintFileChooser([&](QWidget *, const QString &, const QString &, const QString &) { return path; });
    workspace->WorkspaceActions()->Action(QStringLiteral("acPrintSVG"))->trigger();
    const bool written = waitUntil([&] { return QFileInfo::exists(path); });
    SetPrintFileChooser(nullptr);
    ASSERT_TRUE(written);
    threads->WaitThreadsTerminate();
    QFile picture(path);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    const QByteArray svg = picture.readAll();
    EXPECT_TRUE(svg.contains("2023-01"));
    EXPECT_TRUE(svg.contains("2024-12")) << "every row is in the picture";
}

TEST_F(ChartDesignFormTest, TheComboListsTheDataSourcesNaturallyAndTheFieldsArriveFromAThreadInListOrder)
{
    void *chart = charts.first();
    void *formService = workspace->FormServiceHandle();
    TChartsChartDesignForm *form = openDesigner(chart);
    EXPECT_EQ(form->FieldsTree()->topLevelItem(0)->text(0), QStringLiteral("Loading..."));
    form->show();
    ASSERT_TRUE(waitUntil([&] { return form->IsReady(); }));

    QComboBox *combo = form->DataSourceCombo();
    EXPECT_EQ(combo->count(), facade.chartsWorkspaceFormObtainNumberOfDataSources(formService, false));
    for (int i = 1; i < combo->count(); ++i)
        EXPECT_LE(NaturalCompareStr(combo->itemText(i - 1), combo->itemText(i)), 0) << i;
    void *chartDataSource = facade.chartsWorkspaceFormObtainChartDataSource(formService, chart);
    ASSERT_NE(chartDataSource, nullptr);
    EXPECT_EQ(form->ObtainDataSourceHandle(), chartDataSource);
    EXPECT_TRUE(form->DesignDataSourceButton()->isEnabled());
    EXPECT_TRUE(form->InvalidDataSourceImage()->isHidden());

    form->FetchAndRefreshFieldTreeInThread(true, true);
    EXPECT_FALSE(form->FieldsTree()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return form->FieldsTree()->isEnabled(); }));

    QList<void *> expected;
    ASSERT_TRUE(facade.chartsWorkspaceFormFetchDataSourceFields(
        formService, chartDataSource, libkorInterface::ChartsFieldSortTypeDefault, expected));
    ASSERT_FALSE(expected.isEmpty());
    // Each fetch hands out new field handles: the fields are compared by
    // name, in list order, the groups holding one table's run each.
    QStringList expectedNames;
    for (void *handle : std::as_const(expected)) {
        TCMObject fieldObject;
        fieldObject.FCCHandle = handle;
        TCMAccessBracket bracket(fieldObject, TCMAccessBracket::Read);
        expectedNames << fieldObject.GetStringProp(0);
    }
    QStringList shown;
    for (int i = 0; i < form->FieldsTree()->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = form->FieldsTree()->topLevelItem(i);
        const TChartsFieldNode *node = FieldNodeOf(top);
        ASSERT_NE(node, nullptr);
        if (top->childCount() == 0)
            shown << node->Name;
        for (int c = 0; c < top->childCount(); ++c) {
            const TChartsFieldNode *child = FieldNodeOf(top->child(c));
            EXPECT_EQ(child->TableName.isEmpty() ? QStringLiteral("Custom Fields") : child->TableName, node->Name);
            EXPECT_NE(child->FieldPtr, nullptr);
            shown << child->Name;
        }
    }
    EXPECT_EQ(shown, expectedNames);
}

// A calculated field shows the picture of numbers, not of text.
TEST_F(ChartDesignFormTest, ACalculatedFieldShowsThePictureOfNumbers)
{
    void *formService = workspace->FormServiceHandle();
    void *dataSource = facade.chartsWorkspaceFormObtainChartDataSource(formService, charts.first());
    ASSERT_NE(dataSource, nullptr);
    void *calculated = facade.chartsWorkspaceFormAddCustomCalculatedField(formService, dataSource, QString(), nullptr);
    ASSERT_NE(calculated, nullptr);
    {
        TCMChartsDataSourceCustomCalculatedField field;
        field.FCCHandle = calculated;
        TCMAccessBracket bracket(field, TCMAccessBracket::ReadWrite);
        field.setFieldDisplayName(QStringLiteral("Doubled"));
        field.setBody(QStringLiteral("21 * 2"));
    }
    ASSERT_TRUE(facade.chartsWorkspaceFormUpdateCustomField(formService, dataSource, calculated));
    QList<void *> fields;
    ASSERT_TRUE(facade.chartsWorkspaceFormFetchDataSourceFields(formService, dataSource,
                                                                libkorInterface::ChartsFieldSortTypeDefault, fields));
    QMap<QString, qint32> pictures;
    for (void *handle : std::as_const(fields)) {
        const TChartsFieldNode node = ReadChartsFieldNode(formService, dataSource, handle);
        pictures.insert(node.Name, FieldNodeImageIndex(node));
    }
    EXPECT_EQ(pictures.value(QStringLiteral("Doubled"), -2), ObtainChartsFieldTypeImageIndex(libkorInterface::ChartsFieldTypeDouble));
    EXPECT_NE(ObtainChartsFieldTypeImageIndex(libkorInterface::ChartsFieldTypeDouble),
              ObtainChartsFieldTypeImageIndex(libkorInterface::ChartsFieldTypeString));
}

TEST_F(ChartDesignFormTest, ChoosingADataSourceShowsTheLoadingNodeAndSetsItOnTheChart)
{
    void *chart = charts.first();
    void *formService = workspace->FormServiceHandle();
    TChartsChartDesignForm *form = nullptr;
    QComboBox *combo = nullptr;
    if (!openWithTwoDataSources(form, combo))
        GTEST_SKIP() << "the sample has one data source";
    const int other = combo->currentIndex() == 0 ? 1 : 0;
    void *chosen = combo->itemData(other).value<void *>();
    combo->setCurrentIndex(other);
    form->cbDataSourceChange();
    ASSERT_EQ(form->FieldsTree()->topLevelItemCount(), 1);
    EXPECT_EQ(form->FieldsTree()->topLevelItem(0)->text(0), QStringLiteral("Loading..."));
    EXPECT_TRUE(waitUntil([&] { return facade.chartsWorkspaceFormObtainChartDataSource(formService, chart) == chosen; }));
    EXPECT_TRUE(waitUntil([&] { return form->ObtainDataSourceHandle() == chosen; }));
}

// The names of the fields the tree shows, in tree order.
static QStringList shownFieldNames(QTreeWidget *tree)
{
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = tree->topLevelItem(i);
        const TChartsFieldNode *node = FieldNodeOf(top);
        if (node && top->childCount() == 0 && !node->FieldUUID.isEmpty())
            names << node->Name;
        for (int c = 0; c < top->childCount(); ++c)
            if (const TChartsFieldNode *child = FieldNodeOf(top->child(c)))
                names << child->Name;
    }
    return names;
}

// The loading node gives way to the chosen data source's fields; going back
// brings the first one's fields again, and so does choosing the data source
// the chart already has (which changes nothing in the core library).
TEST_F(ChartDesignFormTest, ChoosingAnotherDataSourceLoadsItsFieldsIntoTheTree)
{
    TChartsChartDesignForm *form = nullptr;
    QComboBox *combo = nullptr;
    if (!openWithTwoDataSources(form, combo))
        GTEST_SKIP() << "the sample has one data source";
    void *formService = workspace->FormServiceHandle();
    const int first = combo->currentIndex();
    const int other = first == 0 ? 1 : 0;
    for (const int index : {other, first, first}) {
        SCOPED_TRACE(combo->itemText(index).toStdString());
        void *chosen = combo->itemData(index).value<void *>();
        QList<void *> fields;
        ASSERT_TRUE(facade.chartsWorkspaceFormFetchDataSourceFields(
            formService, chosen, libkorInterface::ChartsFieldSortTypeDefault, fields));
        QStringList expected;
        for (void *handle : std::as_const(fields))
            expected << ReadChartsFieldNode(formService, chosen, handle).Name;
        ASSERT_FALSE(expected.isEmpty());
        combo->setCurrentIndex(index);
        form->cbDataSourceChange();
        ASSERT_EQ(form->FieldsTree()->topLevelItem(0)->text(0), QStringLiteral("Loading..."));
        EXPECT_TRUE(waitUntil([&] { return shownFieldNames(form->FieldsTree()) == expected; }, 10000))
            << shownFieldNames(form->FieldsTree()).join(QLatin1Char(',')).toStdString() << " / "
            << expected.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(form->ObtainDataSourceHandle(), chosen);
    }
}

TEST_F(ChartDesignFormTest, ThePanelsTheStripAndTheWellsTakeTheThemesColour)
{
    struct Case {
        bool dark;
        QColor panels;
        QColor wells;
    };
    const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
    const bool savedDark = AppDarkMode();
    const QColor window = ColorToQColor(clWindow);
    for (const Case c : {Case{true, QColor(0x28, 0x28, 0x28), QColor(0x28, 0x28, 0x28)}, Case{false, window, window}}) {
        SCOPED_TRACE(c.dark);
        ZelmoraOptions.ZelmoraTheme = c.dark ? themeDark : themeWindows;
        SetAppDarkMode(c.dark);
        QPointer<TChartsChartDesignForm> form = TBaseForm::Create<TChartsChartDesignForm>(nullptr);
        for (QWidget *panel : {form->LeftPane(), form->RightPane(), form->ChartTypeHost(), form->SettingHost(),
                               form->FilterPane(), static_cast<QWidget *>(form->ChartTypePanel()),
                               form->ChartTypePanel()->ScrollBoxRestrictor()}) {
            SCOPED_TRACE(panel->objectName().toStdString());
            EXPECT_TRUE(panel->autoFillBackground());
            EXPECT_EQ(panel->palette().color(QPalette::Window), c.panels);
        }
        if (c.dark) {
            EXPECT_EQ(form->FieldWells()->MetricFrame()->palette().color(QPalette::Window), c.wells);
        }
        // The chart-type strip glides under the wheel.
        const QObjectList scrollers = form->ChartTypePanel()->ScrollBox()->viewport()->children();
        EXPECT_TRUE(std::any_of(scrollers.begin(), scrollers.end(), [](QObject *child) {
            return dynamic_cast<TChartsZelmoraCollectionScrollBoxSmoothScroll *>(child);
        }));
        // The face the wells paint and give the rows they build.
        EXPECT_EQ(ColorToQColor(form->FieldWells()->MetricFrame()->Color()), c.wells);
        delete form.data();
    }
    ZelmoraOptions.ZelmoraTheme = savedTheme;
    SetAppDarkMode(savedDark);
}

// A 1-pixel line lies under the header strip, under the chart types and
// under the wells, in the borders' colour of the theme; the top-pane toggle
// hides the two lines with the chart types and the wells.
TEST_F(ChartDesignFormTest, ThinLinesSeparateTheHeaderStripTheChartTypesAndTheWells)
{
    struct Case {
        bool dark;
        TColor line;
        TColor panels;
    };
    const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
    const bool savedDark = AppDarkMode();
    for (const Case c : {Case{true, 0x383838, 0x282828}, Case{false, clBtnFace, clWindow}}) {
        SCOPED_TRACE(c.dark);
        ZelmoraOptions.ZelmoraTheme = c.dark ? themeDark : themeWindows;
        SetAppDarkMode(c.dark);
        TChartsChartDesignForm *form = openReady(charts.first());
        QApplication::processEvents();
        QWidget *header = form->findChild<QWidget *>(QStringLiteral("plHeaderView"));
        ASSERT_NE(header, nullptr);
        const struct {
            const char *line;
            QWidget *above;
            QWidget *below;
        } lines[] = {{"plHeaderViewBorder", header, form->ChartTypeHost()},
                     {"plChartTypeBorder", form->ChartTypeHost(), form->SettingHost()},
                     {"plSettingBorder", form->SettingHost(), nullptr}};
        const QImage shot = form->grab().toImage();
        const QColor lineColor = ColorToQColor(c.line);
        ASSERT_NE(lineColor.rgb(), ColorToQColor(c.panels).rgb());
        for (const auto &l : lines) {
            SCOPED_TRACE(l.line);
            QWidget *line = form->findChild<QWidget *>(QString::fromLatin1(l.line));
            ASSERT_NE(line, nullptr);
            EXPECT_TRUE(line->isVisible());
            EXPECT_EQ(line->height(), 1);
            const QRect at(line->mapTo(form, QPoint(0, 0)), line->size());
            EXPECT_EQ(at.top(), l.above->mapTo(form, QPoint(0, l.above->height())).y());
            if (l.below)
                EXPECT_EQ(at.bottom() + 1, l.below->mapTo(form, QPoint(0, 0)).y());
            // Drawn across the middle column, in its own colour.
            const QPoint middle = at.center() * form->devicePixelRatio();
            EXPECT_EQ(shot.pixelColor(middle).rgb(), lineColor.rgb());
        }
        // The status-bar button hides the chart types and the wells with
        // their lines; the header strip keeps its own.
        QTest::mouseClick(form->TopPanelButton(), Qt::LeftButton);
        EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("plChartTypeBorder"))->isHidden());
        EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("plSettingBorder"))->isHidden());
        EXPECT_FALSE(form->findChild<QWidget *>(QStringLiteral("plHeaderViewBorder"))->isHidden());
        QTest::mouseClick(form->TopPanelButton(), Qt::LeftButton);
        EXPECT_FALSE(form->findChild<QWidget *>(QStringLiteral("plChartTypeBorder"))->isHidden());
        EXPECT_FALSE(form->findChild<QWidget *>(QStringLiteral("plSettingBorder"))->isHidden());
        delete designer.data();
    }
    ZelmoraOptions.ZelmoraTheme = savedTheme;
    SetAppDarkMode(savedDark);
}

// Down at start, the status bar's three pane toggles show the dark theme's
// pressed grey on the strip's grey, none the accent face of a latched
// button; a toggle put up with a click lies on the strip's grey, so up and
// down are told apart.
TEST_F(ChartDesignFormTest, TheStatusBarsPaneTogglesShowDownAndUpApartWithoutTheAccentInTheDarkTheme)
{
    const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
    const bool savedDark = AppDarkMode();
    TDarkScrollingStyle::Install();
    ZelmoraOptions.ZelmoraTheme = themeDark;
    SetAppDarkMode(true);
    QPointer<TChartsChartDesignForm> form = TBaseForm::Create<TChartsChartDesignForm>(nullptr);
    form->resize(1200, 640);
    form->move(0, 0);
    form->show();
    QApplication::processEvents();
    auto *strip = form->findChild<QWidget *>(QStringLiteral("plLayout"));
    ASSERT_NE(strip, nullptr);
    using panetoggletest::Faces;
    const auto faces = [strip](QToolButton *button) { return panetoggletest::FacesOf(strip, button); };
    for (const char *name : {"btLeftPanel", "btTopPanel", "btRightPanel"}) {
        SCOPED_TRACE(name);
        auto *button = form->findChild<QToolButton *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isChecked());
        const Faces down = faces(button);
        EXPECT_EQ(down.accent, 0);
        EXPECT_GT(down.pressed, down.all / 3);
    }
    // Up with a click, the pointer gone: the strip's grey, not the pressed one.
    QToolButton *left = form->LeftPanelButton();
    QTest::mouseClick(left, Qt::LeftButton);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(left, &leave);
    QApplication::processEvents();
    ASSERT_FALSE(left->isChecked());
    const Faces up = faces(left);
    EXPECT_EQ(up.accent, 0);
    EXPECT_EQ(up.pressed, 0);
    EXPECT_GT(up.strip, up.all / 3);
    delete form.data();
    ZelmoraOptions.ZelmoraTheme = savedTheme;
    SetAppDarkMode(savedDark);
}

// The menu bar waits hidden for focus mode; the status bar ends with the
// three pane buttons, down; the commands the window does not have yet stand
// in their places, disabled; the View menu's filter toggles are the header
// strip's.
TEST_F(ChartDesignFormTest, TheMenuBarAndTheStatusBarHoldTheWindowsCommandsInTheirPlaces)
{
    TChartsChartDesignForm *form = openReady(charts.first());
    QMenuBar *bar = form->MainMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isHidden());
    QStringList menus;
    for (QAction *menu : bar->actions())
        menus << menu->text();
    EXPECT_EQ(menus, (QStringList{"File", "Edit", "View", "Window", "Help"}));
    QStringList view;
    for (QAction *entry : form->ViewMenu()->actions())
        view << (entry->isSeparator() ? QStringLiteral("-") : entry->objectName());
    EXPECT_EQ(view, (QStringList{"acShowLeftPanel", "acShowTopPanel", "acShowRightPanel", "-", "acToggleDataFilter",
                                 "acToggleDisplayFilter", "acToggleSort", "-", "acRefreshData", "acPresent", "-",
                                 "acFocusMode"}));
    EXPECT_FALSE(IsCommandNotBuilt(form->CommandAction("acHelp")));
    EXPECT_FALSE(IsCommandNotBuilt(form->CommandAction("acPresent")));
    for (const char *name : {"acShowLeftPanel", "acShowTopPanel", "acShowRightPanel", "acPresent", "acFocusMode"})
        EXPECT_TRUE(form->CommandAction(name)->isEnabled()) << name;
    for (const char *name : {"acSave", "acUndo", "acNextWindow", "acHelp"})
        EXPECT_FALSE(ForwardedCommandTarget(form->CommandAction(name)).isEmpty()) << name;

    // Status bar: panel 0 takes the room, then the present button (hidden
    // until presenting is offered) and the pane buttons.
    QStatusBar *status = qobject_cast<QStatusBar *>(form->DesignerStatusBar());
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isAncestorOf(form->StatusBarPresentButton()));
    EXPECT_TRUE(form->StatusBarPresentButton()->isHidden());
    const struct {
        QToolButton *button;
        const char *hint;
    } panes[] = {{form->LeftPanelButton(), "Hide or show the Data Source"},
                 {form->TopPanelButton(), "Hide or show the Metric"},
                 {form->RightPanelButton(), "Hide or show the Properties"}};
    int left = -1;
    for (const auto &pane : panes) {
        SCOPED_TRACE(pane.hint);
        ASSERT_TRUE(status->isAncestorOf(pane.button));
        EXPECT_TRUE(pane.button->isVisible());
        EXPECT_TRUE(pane.button->isChecked());
        EXPECT_TRUE(pane.button->isEnabled());
        EXPECT_EQ(pane.button->toolTip(), QString::fromLatin1(pane.hint));
        EXPECT_FALSE(pane.button->icon().isNull()) << "every pane button shows its picture";
        const int x = pane.button->mapTo(status, QPoint(0, 0)).x();
        EXPECT_GT(x, left);
        left = x;
    }
    EXPECT_GT(left, status->width() / 2);
    EXPECT_EQ(form->DesignDataSourceButton()->toolTip(), QStringLiteral("Design Data Source"));
    EXPECT_EQ(form->ChartTypeHost()->height(), form->ScaleValue(52)) << "the chart-type strip";
    EXPECT_TRUE(form->InfoStatusPanel()->PresentButton()->isVisible());
    EXPECT_TRUE(form->InfoStatusPanel()->PresentButton()->isEnabled());
    EXPECT_TRUE(form->InfoStatusPanel()->FocusModeButton()->isVisible());
    EXPECT_TRUE(form->InfoStatusPanel()->FocusModeButton()->isEnabled());

    ASSERT_TRUE(form->FilterPane()->isHidden());
    form->CommandAction("acToggleDataFilter")->trigger();
    EXPECT_TRUE(waitUntil([&] { return !form->FilterPane()->isHidden(); }));
    form->ActionMainMenuBarEnterMenuLoop();
    EXPECT_TRUE(form->CommandAction("acToggleDataFilter")->isChecked());
    EXPECT_FALSE(form->CommandAction("acToggleSort")->isChecked());
    form->CommandAction("acToggleDataFilter")->trigger();
    EXPECT_TRUE(waitUntil([&] { return form->FilterPane()->isHidden(); }));
}

// In focus mode, entered by F11 or by the header strip's button, the
// window's own menu bar stands at its top with Focus Mode checked; leaving
// it puts the bar away again.
TEST_F(ChartDesignFormTest, FocusModeShowsTheWindowsOwnMenuBarAtItsTop)
{
    TChartsChartDesignForm *form = openReady(charts.first());
    QMenuBar *bar = form->MainMenuBar();
    QAction *focusMode = form->CommandAction("acFocusMode");
    ASSERT_TRUE(bar && focusMode);
    const struct {
        const char *way;
        std::function<void()> toggle;
    } ways[] = {
        {"F11", [form] { QTest::keyClick(form, Qt::Key_F11); }},
        {"the header strip's button", [form] { form->InfoStatusPanel()->FocusModeButton()->click(); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        ASSERT_FALSE(bar->isVisible());
        way.toggle();
        ASSERT_TRUE(waitUntil([&] { return form->IsFocusMode(); }));
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->mapTo(form, QPoint(0, 0)).y(), 0);
        EXPECT_TRUE(focusMode->isChecked());
        way.toggle();
        ASSERT_TRUE(waitUntil([&] { return !form->IsFocusMode(); }));
        EXPECT_FALSE(bar->isVisible());
        EXPECT_FALSE(focusMode->isChecked());
    }
}

// Under a catalogue that brackets every entry, the ready designer shows no
// word of its own: not in its panes, its menus (the fields tree's order menu
// included), its tool tips or its status bar. What the workspace holds (the
// chart's and the data sources' names, the fields) is the user's, and the
// chart settings and the wells' captions are the core library's texts.
TEST_F(ChartDesignFormTest, TheReadyDesignerShowsOnlyCatalogueTexts)
{
    TPseudoTranslation translation;
    void *chart = charts.first();
    TChartsChartDesignForm *form = openReady(chart);
    QStringList userNames{facade.chartsWorkspaceFormObtainChartName(workspace->FormServiceHandle(), chart)};
    for (int i = 0; i < form->DataSourceCombo()->count(); ++i)
        userNames << form->DataSourceCombo()->itemText(i);
    const QStringList keys{QStringLiteral("F11")};
    QStringList coreTexts = TPseudoTranslation::UntranslatedTexts(form->SettingHost(), keys);
    QWidget *properties = form->findChild<QWidget *>(QStringLiteral("FControlFrame"));
    ASSERT_NE(properties, nullptr);
    coreTexts += TPseudoTranslation::UntranslatedTexts(properties, keys);
    QStringList found;
    for (const QString &hit : TPseudoTranslation::UntranslatedTexts(form, keys)) {
        const QString text = hit.section(QStringLiteral(": "), 1);
        const bool users = std::any_of(userNames.cbegin(), userNames.cend(), [&](const QString &name) {
            return !name.isEmpty() && text.contains(name);
        });
        if (!users && !coreTexts.contains(hit))
            found << hit;
    }
    found.removeDuplicates();
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
    // The fields tree's order menu is among what was walked.
    EXPECT_TRUE(form->findChildren<QMenu *>().contains(form->FieldsPopupMenu()));
}

TEST_F(ChartDesignFormTest, TheCriteriaPaneResizesOnANarrowHandleAndComesBackAtTheHeightItWasLeftAt)
{
    TChartsChartDesignForm *form = openReady(charts.first());
    form->resize(1200, 800);
    QWidget *pane = form->FilterPane();
    auto *splitter = qobject_cast<QSplitter *>(pane->parentWidget());
    ASSERT_NE(splitter, nullptr);
    QSplitterHandle *handle = splitter->handle(1);
    EXPECT_EQ(narrowTargetOf(handle), pane);
    EXPECT_FALSE(handle->isVisible());
    form->CommandAction("acToggleDataFilter")->trigger();
    ASSERT_TRUE(waitUntil([&] { return !pane->isHidden(); }));
    QApplication::processEvents();
    EXPECT_TRUE(handle->isVisible());
    EXPECT_EQ(pane->height(), 160);
    const int total = splitter->sizes().at(0) + splitter->sizes().at(1);
    splitter->setSizes({40, total - 40});
    EXPECT_EQ(pane->height(), 120) << "not lower than its least height";
    splitter->setSizes({220, total - 220});
    form->CommandAction("acToggleDataFilter")->trigger();
    ASSERT_TRUE(waitUntil([&] { return pane->isHidden(); }));
    form->CommandAction("acToggleSort")->trigger();
    ASSERT_TRUE(waitUntil([&] { return !pane->isHidden(); }));
    QApplication::processEvents();
    EXPECT_EQ(pane->height(), 220) << "the sort pane takes the height the filter pane was left at";
}

TEST_F(ChartDesignFormTest, PaneTogglesHideAndShowTheirPanesAndHidingTheTopClosesOnlyTheSortPane)
{
    TChartsChartDesignForm *form = openReady(charts.first());
    const struct {
        const char *action;
        QToolButton *button;
        QList<QWidget *> panes;
    } toggles[] = {{"acShowLeftPanel", form->LeftPanelButton(), {form->LeftPane()}},
                   {"acShowTopPanel", form->TopPanelButton(), {form->ChartTypeHost(), form->SettingHost()}},
                   {"acShowRightPanel", form->RightPanelButton(), {form->RightPane()}}};
    for (const auto &toggle : toggles) {
        SCOPED_TRACE(toggle.action);
        form->CommandAction(toggle.action)->trigger();
        EXPECT_FALSE(toggle.button->isChecked());
        for (QWidget *pane : toggle.panes)
            EXPECT_TRUE(pane->isHidden());
        // The status-bar button is the same toggle.
        toggle.button->click();
        EXPECT_TRUE(form->CommandAction(toggle.action)->isChecked());
        EXPECT_TRUE(toggle.button->isChecked());
        for (QWidget *pane : toggle.panes)
            EXPECT_FALSE(pane->isHidden());
    }

    // Hiding the top closes an open sort pane, and leaves an open data
    // filter pane as it is.
    TChartsInfoStatusPanel *strip = form->InfoStatusPanel();
    strip->ShowSort(true);
    ASSERT_TRUE(strip->ToggleSortButton()->isChecked());
    form->CommandAction("acShowTopPanel")->trigger();
    EXPECT_FALSE(strip->ToggleSortButton()->isChecked());
    form->CommandAction("acShowTopPanel")->trigger();
    EXPECT_FALSE(form->SettingHost()->isHidden());
    EXPECT_FALSE(strip->ToggleSortButton()->isChecked());

    strip->ShowDataFilter(true);
    ASSERT_TRUE(strip->ToggleDataFilterButton()->isChecked());
    form->CommandAction("acShowTopPanel")->trigger();
    EXPECT_TRUE(strip->ToggleDataFilterButton()->isChecked());
    EXPECT_FALSE(form->FilterPane()->isHidden());
}

TEST_F(ChartDesignFormTest, CtrlRRefreshesOnlyWhileRefreshDataShows)
{
    TChartsChartDesignForm *form = openReady(charts.first());
    auto press = [form](int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(form, &down);
        return down.isAccepted();
    };
    // Ctrl+R is taken only with Ctrl alone and while Refresh Data shows.
    const bool refreshShown = form->InfoStatusPanel()->RefreshButton()->isVisible();
    EXPECT_EQ(press(Qt::Key_R, Qt::ControlModifier), refreshShown);
    EXPECT_FALSE(press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier));
    form->InfoStatusPanel()->RefreshButton()->hide();
    EXPECT_FALSE(press(Qt::Key_R, Qt::ControlModifier));
}

TEST_F(ChartDesignFormTest, F5PresentsTheChartAloneOnOnePageAndEscapeEndsThePresentation)
{
    TChartsChartDesignForm *form = openReady(charts.first());
    auto press = [](QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &down);
        return down.isAccepted();
    };
    EXPECT_TRUE(press(form, Qt::Key_F5));
    QPointer<TChartsDashboardPresentForm> shown = TChartsDashboardPresentForm::PresentationWindow();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(waitUntil([&] { return shown->PresentationStarted(); }));
    EXPECT_NE(shown->PresentationDashboardHandle(), nullptr);
    ASSERT_NE(shown->VFView(), nullptr);
    EXPECT_TRUE(shown->VFView()->isVisible());

    // The chart's own dashboard: one page holding the chart, presented.
    void *board = nullptr;
    {
        TCMChartsChart chart;
        chart.FCCHandle = charts.first();
        TCMAccessBracket bracket(chart, TCMAccessBracket::Read);
        board = chart.DashboardForPresent();
    }
    ASSERT_NE(board, nullptr);
    void *accessor = facade.beginReadAccess(board);
    void *dv = kor::objectReadInterface(accessor, 5, -1);
    facade.endAccess(accessor);
    ASSERT_NE(dv, nullptr);
    EXPECT_EQ(tarn::dv_obtainPageDiagramsCount(dv), 1);
    EXPECT_EQ(tarn::dv_getNumberOfDashboardObjectForDiagram(dv, tarn::dv_obtainPageDiagramAtIndex(dv, 0)), 1);
    EXPECT_EQ(tarn::dv_obtainPresentPageIndex(dv), 0);

    // While it is open the designer leaves its keys alone, and Present
    // fronts the open window instead of making a second.
    EXPECT_FALSE(press(form, Qt::Key_R, Qt::ControlModifier));
    form->InfoStatusPanel()->PresentButton()->click();
    form->CommandAction("acPresent")->trigger();
    EXPECT_EQ(TChartsDashboardPresentForm::PresentationWindow(), shown.data());

    press(shown->VFView(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return shown.isNull(); }));
    EXPECT_EQ(TChartsDashboardPresentForm::PresentationWindow(), nullptr);
    EXPECT_EQ(tarn::dv_obtainPresentPageIndex(dv), -1);
    // The designer has its keys again.
    EXPECT_TRUE(press(form, Qt::Key_F5));
    EXPECT_NE(TChartsDashboardPresentForm::PresentationWindow(), nullptr);
}

TEST_F(ChartDesignFormTest, ADesignerDestroyedBeforeItsFirstShowLetsThePrepareThreadEnd)
{
    // The prepare thread waits for the first show; a window freed before it
    // was shown must release that wait, or the exit would hang on it.
    openDesigner(charts.first());
    QApplication::processEvents(QEventLoop::AllEvents, 100);
    delete designer.data();
    QElapsedTimer timer;
    timer.start();
    threads->WaitThreadsTerminate();
    EXPECT_LT(timer.elapsed(), 5000);
    // Nothing queued for the dead window runs against it.
    QApplication::processEvents(QEventLoop::AllEvents, 100);
}

class PaneSizeTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::deleteKey(SettingsRoot::CurrentUser, key()); }
    void TearDown() override
    {
        delete form.data();
        SettingsStore::deleteKey(SettingsRoot::CurrentUser, key());
    }
    static QString key() { return QString::fromLatin1(ChartsWorkspaceRegistryKey); }
    TChartsChartDesignForm *make()
    {
        form = TBaseForm::Create<TChartsChartDesignForm>(nullptr);
        form->resize(780, 640);
        return form;
    }
    QPointer<TChartsChartDesignForm> form;
};

TEST_F(PaneSizeTest, TheMilliPointValueWinsOverThePixelValueAndAbsentValuesLeaveTheDesign)
{
    struct Case {
        const char *name;
        std::optional<quint32> pixels;
        std::optional<quint32> milliPt;
        int expected;
    };
    const Case cases[] = {
        {"both", 250, 262000, 262},
        {"pixels only", 255, std::nullopt, 255},
        {"milli-points only", std::nullopt, 258000, 258},
        {"none", std::nullopt, std::nullopt, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore::deleteKey(SettingsRoot::CurrentUser, key());
        SettingsKey settings;
        ASSERT_TRUE(settings.open(SettingsRoot::CurrentUser, key(), true));
        // The right pane is kept 40 pixels wider than the left one.
        for (const auto &[side, extra] : {std::pair{"ChartLeftPaneSize", 0u}, std::pair{"ChartRightPaneSize", 40u}}) {
            const QString value = QString::fromLatin1(side);
            if (c.pixels)
                settings.writeDWord(value, *c.pixels + extra);
            if (c.milliPt)
                settings.writeDWord(value + QStringLiteral("MilliPt"), *c.milliPt + extra * 1000);
        }
        settings.close();
        TChartsChartDesignForm *made = make();
        made->LoadPaneSizes();
        EXPECT_EQ(made->LeftPaneWidth(), c.expected < 0 ? 240 : c.expected);
        EXPECT_EQ(made->RightPaneWidth(), c.expected < 0 ? 280 : c.expected + 40);
        delete form.data();
    }
}

TEST_F(PaneSizeTest, MovingASplitterWritesAllFourValues)
{
    TChartsChartDesignForm *made = make();
    made->SetPaneWidths(320, 290);
    QSplitter *columns = made->findChild<QSplitter *>();
    ASSERT_NE(columns, nullptr);
    emit columns->splitterMoved(320, 1);

    SettingsKey settings;
    ASSERT_TRUE(settings.openReadOnly(SettingsRoot::CurrentUser, key()));
    EXPECT_EQ(settings.readDWord(QStringLiteral("ChartLeftPaneSize")), 320u);
    EXPECT_EQ(settings.readDWord(QStringLiteral("ChartLeftPaneSizeMilliPt")), 320000u);
    EXPECT_EQ(settings.readDWord(QStringLiteral("ChartRightPaneSize")), 290u);
    EXPECT_EQ(settings.readDWord(QStringLiteral("ChartRightPaneSizeMilliPt")), 290000u);
}

} // namespace
