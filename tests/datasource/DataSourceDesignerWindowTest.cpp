// The designer window as a whole, shown on a sample data source: the right
// pane's least width under a dragged handle, the bottom area's order and the
// loading panel's place, the preview without record navigation, the window's
// icon and the dark theme's strips.
#include "PreviewTestFixture.h"

#include "ChartsInfoStatus.h"
#include "CMObject.h"
#include "DarkTheme.h"
#include "DataEditFrame.h"
#include "NotificationBar.h"
#include "SettingsStore.h"
#include "ThemeColors.h"
#include "TovelDBNavigator.h"
#include "WindowlessPictures.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_Charts.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSplitter>

using namespace previewtest;

namespace {

// A splitter handle pressed and moved by offset with the button held.
void dragHandle(QSplitterHandle *handle, const QPoint &offset)
{
    const QPoint from = handle->rect().center(), to = from + offset;
    QMouseEvent press(QEvent::MouseButtonPress, from, handle->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
}

// Where a widget lies in another that holds it.
QRect placeIn(const QWidget *widget, const QWidget *holder)
{
    return QRect(widget->mapTo(holder, QPoint(0, 0)), widget->size());
}

} // namespace

class DesignerWindowTest : public DesignerPreviewTest {};

// The handle left of the information pages stops where the pages keep their
// design width, and that width is what is stored.
TEST_F(DesignerWindowTest, TheRightPaneStaysAtItsLeastWidthWhenItsHandleIsDraggedFurther)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    form->resize(1400, 800);
    form->show();
    settle();
    auto *columns = form->findChild<QSplitter *>(QStringLiteral("spColumns"), Qt::FindDirectChildrenOnly);
    auto *right = form->findChild<QWidget *>(QStringLiteral("plRight"));
    ASSERT_NE(columns, nullptr);
    ASSERT_NE(right, nullptr);
    ASSERT_EQ(right->width(), 240);

    dragHandle(columns->handle(2), QPoint(150, 0));
    QApplication::processEvents();
    EXPECT_EQ(right->width(), 240);
    zplatform::SettingsKey key;
    ASSERT_TRUE(key.openReadOnly(zplatform::SettingsRoot::CurrentUser,
                                 TChartsDataSourceDesignForm::ObtainPaneSizeRegistryKey()));
    EXPECT_EQ(key.readDWord(QStringLiteral("DataSourceRightPaneSize")).value_or(0), 240u);

    // Wider stays free.
    dragHandle(columns->handle(2), QPoint(-100, 0));
    QApplication::processEvents();
    EXPECT_EQ(right->width(), 340);
}

// The tool bar heads the bottom area, over the columns pane and the grid;
// the grid shows no record navigation; while a refresh runs the loading
// panel lies where the grid is and the grid keeps its size.
TEST_F(DesignerWindowTest, TheBottomToolBarHeadsTheGridAndTheLoadingPanelTakesTheGridsPlace)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    form->show();
    settle();
    TDataSourcePreview *preview = form->Preview();
    auto *bottom = form->findChild<QWidget *>(QStringLiteral("plBottom"));
    ASSERT_NE(bottom, nullptr);
    auto *toolBar = form->findChild<QWidget *>(QStringLiteral("plBottomToolBar"));
    auto *columnsPane = form->findChild<QWidget *>(QStringLiteral("plColumns"));
    ASSERT_NE(toolBar, nullptr);
    ASSERT_NE(columnsPane, nullptr);
    QWidget *viewer = preview->DataEditFrame();
    ASSERT_TRUE(viewer->isVisible());
    EXPECT_EQ(placeIn(toolBar, bottom).top(), 0);
    EXPECT_EQ(toolBar->height(), 34);
    EXPECT_LT(placeIn(toolBar, bottom).bottom(), placeIn(viewer, bottom).top());
    EXPECT_LT(placeIn(toolBar, bottom).bottom(), placeIn(columnsPane, bottom).top());
    EXPECT_FALSE(preview->DataEditFrame()->TovelDBNavigator1->isVisible());

    QWidget *grid = preview->GridPanel();
    const QRect gridPlace = placeIn(grid, bottom);
    preview->SetRefreshing(true);
    QApplication::processEvents();
    QWidget *loading = preview->LoadingPanel();
    ASSERT_TRUE(loading->isVisible());
    EXPECT_EQ(placeIn(loading, bottom), gridPlace);
    EXPECT_EQ(placeIn(grid, bottom), gridPlace);
    EXPECT_TRUE(toolBar->isVisible());
    for (const QPoint at : {QPoint(5, 5), loading->rect().center()}) {
        QWidget *hit = QApplication::widgetAt(loading->mapToGlobal(at));
        EXPECT_TRUE(hit == loading || loading->isAncestorOf(hit)) << "the loading panel lies over the grid";
    }
    preview->SetRefreshing(false);
    QApplication::processEvents();
    EXPECT_TRUE(loading->isHidden());
}

// The window carries the data source's icon, as the object list shows it.
TEST_F(DesignerWindowTest, TheWindowShowsTheIconOfItsDataSource)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    const QIcon expected =
        ImageListIcon16(form, ObtainChartsObjectImageIndex(dataSourceNamed(QStringLiteral("Sales Orders")), service));
    ASSERT_FALSE(expected.isNull());
    ASSERT_FALSE(form->windowIcon().isNull());
    EXPECT_EQ(form->windowIcon().pixmap(16, 16).toImage(), expected.pixmap(16, 16).toImage());
}

// In the dark theme the header strip, the connections strip and the bottom
// tool bar are the panes' dark grey, each strip with its lighter line.
TEST_F(DesignerWindowTest, TheDarkThemeGivesTheStripsThePanesGreyAndTheirLines)
{
    TChartsDataSourceDesignForm *form = openDesigner(QStringLiteral("Sales Orders"));
    form->show();
    settle();
    const TZelmoraTheme before = ZelmoraOptions.ZelmoraTheme;
    const bool wasDark = AppDarkMode();
    ZelmoraOptions.ZelmoraTheme = themeDark;
    SetAppDarkMode(true);
    static_cast<TBaseForm *>(form)->ApplyTheme();
    QApplication::processEvents();
    const struct {
        QWidget *strip;
        const char *name;
        QColor colour;
    } strips[] = {
        {form->Preview()->InfoStatusPanel(), "header strip", QColor(40, 40, 40)},
        {form->findChild<QWidget *>(QStringLiteral("plHeaderViewBorder")), "header line", QColor(56, 56, 56)},
        {form->findChild<QWidget *>(QStringLiteral("plAddConnection")), "connections strip", QColor(40, 40, 40)},
        {form->findChild<QWidget *>(QStringLiteral("plBottomToolBar")), "bottom tool bar", QColor(40, 40, 40)},
        {form->findChild<QWidget *>(QStringLiteral("plBottomToolBarBorder")), "tool bar line", QColor(56, 56, 56)},
    };
    for (const auto &s : strips) {
        SCOPED_TRACE(s.name);
        ASSERT_NE(s.strip, nullptr);
        ASSERT_TRUE(s.strip->isVisible());
        const QImage shot = s.strip->grab().toImage();
        // The strips' free ends: their left edge, half way down.
        EXPECT_EQ(shot.pixelColor(0, shot.height() / 2).rgb(), s.colour.rgb());
    }
    // The header's line lies right under the strip, the diagram right under
    // the line.
    QWidget *header = form->Preview()->InfoStatusPanel();
    auto *line = form->findChild<QWidget *>(QStringLiteral("plHeaderViewBorder"));
    auto *diagram = form->findChild<QWidget *>(QStringLiteral("plDiagramHolderPanel"));
    EXPECT_EQ(line->mapTo(form, QPoint(0, 0)).y(), header->mapTo(form, QPoint(0, header->height())).y());
    EXPECT_EQ(diagram->mapTo(form, QPoint(0, 0)).y(), line->mapTo(form, QPoint(0, line->height())).y());
    ZelmoraOptions.ZelmoraTheme = before;
    SetAppDarkMode(wasDark);
}

// A data source written by a later version opens with the compatibility bar
// and its message; one of this version opens without it.
TEST_F(DesignerWindowTest, ADataSourceOfALaterVersionOpensWithTheCompatibilityBar)
{
    void *dataSource = dataSourceNamed(QStringLiteral("Order Lines"));
    ASSERT_NE(dataSource, nullptr);
    const struct {
        int version;
        bool bar;
    } cases[] = {{1, false}, {2, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        {
            TCMObject object;
            object.FCCHandle = dataSource;
            TCMAccessBracket bracket(object, TCMAccessBracket::ReadWrite);
            object.SetIntProp(48, c.version); // the version of the format it was written in
        }
        auto *form = new TChartsDataSourceDesignForm();
        forms.append(form);
        form->resize(1000, 800);
        form->show();
        form->PrepareShow(nullptr, nullptr, dataSource, service, workspace->ChartsHandle());
        ASSERT_TRUE(waitUntil([&] { return !form->IsPreparing(); }));
        settle();
        EXPECT_EQ(form->IsNotificationBarCompatibleShown(), c.bar);
        if (c.bar)
            EXPECT_FALSE(form->NotificationBarCompatible()->Message().isEmpty());
        delete form;
        threads->WaitThreadsTerminate();
    }
}
