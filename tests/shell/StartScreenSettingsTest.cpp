/*
 * Verifies what the start screen keeps in the settings store between runs: view style, pane
 * visibility and widths, column widths and sort order. A test either writes values first and
 * checks the frame that start() returns, or operates a frame and reads the store back; a second
 * start() on the same store plays the part of the next run. Column widths and sorting lie under
 * the subkeys Project and Object, one for each kind of list, and the frame's own values directly
 * under the startup key.
 */
#include "CMCloud.h"
#include "CMContext.h"
#include "CMProject.h"
#include "HubTypes.h"
#include "PlotforgeMainForm.h"
#include "SettingsStore.h"
#include "StartScreenFrame.h"
#include "StartScreenSettings.h"
#include "StartScreenWorkspaceHost.h"
#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

void writeString(const QString &subKey, const QString &name, const QString &value)
{
    // A failed ASSERT_TRUE leaves only this helper, not the test that called it. It also needs a
    // function returning void, which is why the write helpers report nothing back.
    SettingsKey key;
    ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, StartupSettingsKey(subKey), true));
    key.writeString(name, value);
}

void writeDWord(const QString &subKey, const QString &name, quint32 value)
{
    SettingsKey key;
    ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, StartupSettingsKey(subKey), true));
    key.writeDWord(name, value);
}

std::optional<QString> readString(const QString &subKey, const QString &name)
{
    SettingsKey key;
    if (!key.openReadOnly(SettingsRoot::CurrentUser, StartupSettingsKey(subKey)))
        return std::nullopt;
    return key.readString(name);
}

std::optional<quint32> readDWord(const QString &subKey, const QString &name)
{
    // A missing key gives nullopt, which stays distinct from a stored 0, the value a hidden pane
    // leaves behind.
    SettingsKey key;
    if (!key.openReadOnly(SettingsRoot::CurrentUser, StartupSettingsKey(subKey)))
        return std::nullopt;
    return key.readDWord(name);
}

// A start screen configured as the workspace window configures it (the
// hub's column names included), with one cloud of two projects kept in
// memory. Each test starts with an empty settings store.
class StartScreenSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cloud = std::make_unique<TCMCloud>();
        cloud->FName_Cache = cloud->FDisplayName_Cache = QStringLiteral("Cloud");
        cloud->setStatus(libkorInterface::ssOpened);
        // The order is deliberately not alphabetical in the vector: projects[0] is Beta and
        // projects[1] is Alpha.
        for (const char *name : {"Beta", "Alpha"}) {
            projects.emplace_back(new TCMProject());
            projects.back()->FName_Cache = projects.back()->FDisplayName_Cache = QString::fromLatin1(name);
        }
    }

    std::unique_ptr<TStartupScreenFrame> start(bool withColumnNames = true)
    {
        // Whatever a test wants the frame to pick up from the store has to be written before this
        // call. The callbacks capture the fixture, so the frame must not outlive it; the tests
        // hold it in a local variable.
        auto frame = std::make_unique<TStartupScreenFrame>();
        frame->resize(1200, 700);
        frame->SetCMContext(&context);
        frame->SetObjectCaption("BI Workspaces");
        frame->SetupObtainObjectListCallback("NONE", "No BI workspaces",
                                             [this](TCMBase *holder, const TCMBaseFilter &) {
                                                 auto list = std::make_unique<TCMBaseList>();
                                                 // Answers level by level: the context yields the
                                                 // cloud, the cloud its two projects, and a project
                                                 // an empty list. The object list of an opened
                                                 // project therefore has columns but no rows, which
                                                 // is enough for widths and sorting.
                                                 if (holder == &context)
                                                     list->append(cloud.get());
                                                 else if (holder == cloud.get())
                                                     for (auto &p : projects)
                                                         list->append(p.get());
                                                 return list;
                                             });
        frame->SetupInitColumn(InitWorkspaceColumns);
        frame->SetupObtainSortColumnCallback(
            [](const TListColumn &column, bool descending) { return WorkspaceSortCompare(column.tag, descending); });
        // These two callbacks translate between a column's tag and the name it is stored under.
        // Without them the frame has no names for the object columns; project columns do not
        // depend on them.
        if (withColumnNames) {
            frame->SetupObtainSortColumnKeyCallback(
                [](int tag) { return TPlotforgeMainForm::getWorkspaceColumnKey(TWorkspaceColumn(tag)); });
            frame->SetupObtainSortColumnTagCallback(
                [](const QString &key) { return int(TPlotforgeMainForm::getWorkspaceColumn(key)); });
        }
        frame->PrepareShow();
        frame->show();
        QCoreApplication::processEvents();
        return frame;
    }

    // The end of a divider drag: the header got its new width, then the
    // mouse button is let go over it.
    static void dragColumn(QTreeView *view, int column, int width)
    {
        // Only this call uses the column; the release below lands at the same point of the header
        // for each column.
        view->header()->resizeSection(column, width);
        QWidget *target = view->header()->viewport();
        // A header view gets its mouse events through its viewport, so that is the target.
        // sendEvent() delivers at once and does not take ownership, so the event can live on the
        // stack and the caller can read the store on return.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }

    TCMContext context;
    std::unique_ptr<TCMCloud> cloud;
    std::vector<std::unique_ptr<TCMProject>> projects;
};

} // namespace

TEST(StartScreenSettingsNames, ProjectColumnKeysMapBothWaysExactly)
{
    // Tags outside 1 to 3 give "None". In the other direction the match is exact, so "name" and
    // the empty string give 0 just as "None" does.
    const struct {
        int tag;
        const char *key;
    } cases[] = {{1, "Name"}, {2, "Owner"}, {3, "Role"}, {0, "None"}, {4, "None"}, {-1, "None"}};
    for (const auto &c : cases)
        EXPECT_EQ(ObtainProjectColumnKey(c.tag), QString::fromLatin1(c.key)) << c.tag;
    for (const auto &[key, tag] : {std::pair{"Name", 1}, std::pair{"Owner", 2}, std::pair{"Role", 3},
                                   std::pair{"None", 0}, std::pair{"name", 0}, std::pair{"", 0}})
        EXPECT_EQ(ObtainProjectColumnTag(QString::fromLatin1(key)), tag) << key;
    EXPECT_EQ(StartupSortOrderText(sortOrderNone), "None");
    EXPECT_EQ(StartupSortOrderText(sortOrderDescending), "Descending");
    EXPECT_EQ(StartupSettingsKey("Project\\ColumnWidth"),
              "Software\\Brevandt\\ZelmoraPlotforge\\Startup\\Project\\ColumnWidth");
}

TEST_F(StartScreenSettingsTest, OnlyExactlyListStartsInTheListView)
{
    const struct {
        std::optional<QString> stored;
        bool list;
    } cases[] = {{QStringLiteral("list"), true}, {QStringLiteral("List"), false}, {QStringLiteral("LIST"), false},
                 {QStringLiteral("grid"), false}, {QStringLiteral("tiles"), false}, {std::nullopt, false}};
    for (const auto &c : cases) {
        SettingsKey key;
        ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, StartupSettingsKey(), true));
        // The cases share one store, so the case without a value has to remove the "tiles" left by
        // the case before it.
        if (c.stored)
            key.writeString("viewStyle", *c.stored);
        else
            key.deleteValue("viewStyle");
        auto frame = start();
        EXPECT_EQ(frame->getShowListView(), c.list) << c.stored.value_or("(none)").toStdString();
        EXPECT_EQ(frame->getShowGridView(), !c.list);
    }
}

TEST_F(StartScreenSettingsTest, ViewStyleAndPanesChosenByTheUserComeBack)
{
    {
        // The block ends this frame before the next one is created. The store is read while the
        // frame is still alive, which shows that a click saves at once and not only on closing.
        auto frame = start();
        frame->btListView->click();
        frame->btShowInfoPane->click();
        EXPECT_EQ(readString({}, "viewStyle"), "list");
        EXPECT_EQ(readDWord({}, "showInformationPane"), 0u);
        // The navigation pane was not touched, yet its state is stored along with the other.
        EXPECT_EQ(readDWord({}, "showNavigationPane"), 1u);
    }
    auto frame = start();
    EXPECT_TRUE(frame->getShowListView());
    EXPECT_FALSE(frame->getShowInfoPane());
    EXPECT_FALSE(frame->findChild<QWidget *>("plRight")->isVisible());
    EXPECT_TRUE(frame->getShowViewTarget());

    // The host's View menu saves as the buttons do.
    frame->showViewTarget(false);
    EXPECT_EQ(readDWord({}, "showNavigationPane"), 0u);
    frame->showGridView();
    EXPECT_EQ(readString({}, "viewStyle"), "grid");
}

TEST_F(StartScreenSettingsTest, MilliPointsWinOverPixels)
{
    auto probe = start();
    // The round trip through milli-points may round, so the expected width is computed with the
    // same conversions instead of being taken as 321.
    const int expected = FrameMilliPtToPixel(probe.get(), FramePixelToMilliPt(probe.get(), 321));
    // The probe goes before the store is filled, so only the frame created below starts from these
    // values.
    probe.reset();
    writeDWord({}, "NavigationPaneWidth", 400);
    writeDWord({}, "NavigationPaneWidthMilliPt", quint32(FramePixelToMilliPt(nullptr, 321)));
    // With no milli-point value beside it, the pixel width is used as it stands: the pane must
    // come out at 260. The same holds for ModifiedDate and its 222.
    writeDWord({}, "InformationPaneWidth", 260);
    writeDWord("Project\\ColumnWidth", "Owner", 90);
    // Owner has both units with different widths, so the result tells which one was read: about
    // 170 for milli-points, 90 for pixels.
    writeDWord("Project\\ColumnWidthMilliPt", "Owner", quint32(FramePixelToMilliPt(nullptr, 170)));
    writeDWord("Object\\ColumnWidth", "ModifiedDate", 222);

    auto frame = start();
    EXPECT_EQ(frame->findChild<QWidget *>("plLeft")->width(), expected);
    EXPECT_EQ(frame->findChild<QWidget *>("plRight")->width(), 260);
    frame->btListView->click();
    frame->SetCurrentViewTarget(cloud.get());
    // Column indexes start at 0 and project tags at 1, so Owner, with tag 2, is column 1.
    EXPECT_EQ(frame->lvCloudAllProjectsInfo->columnWidth(1),
              FrameMilliPtToPixel(frame.get(), FramePixelToMilliPt(nullptr, 170)));
    frame->NavigateToObject(projects[0].get());
    // Name, Created Date, Modified Date, ...
    EXPECT_EQ(frame->lvCloudObjectInfo->columnWidth(2), 222);
}

TEST_F(StartScreenSettingsTest, ADraggedColumnWidthIsKeptInBothUnits)
{
    {
        auto frame = start();
        frame->btListView->click();
        frame->SetCurrentViewTarget(cloud.get());
        // Column 2 is Role, the name the width is looked up under below.
        dragColumn(frame->lvCloudAllProjectsInfo, 2, 177);
        EXPECT_EQ(readDWord("Project\\ColumnWidth", "Role"), 177u);
        EXPECT_EQ(readDWord("Project\\ColumnWidthMilliPt", "Role"), quint32(FramePixelToMilliPt(frame.get(), 177)));
        // A refresh keeps what the user dragged.
        frame->RefreshObjectList();
        EXPECT_EQ(frame->lvCloudAllProjectsInfo->columnWidth(2), 177);
    }
    auto frame = start();
    // No click on the list button is needed this time, because the first frame stored the list
    // view.
    frame->SetCurrentViewTarget(cloud.get());
    EXPECT_EQ(frame->lvCloudAllProjectsInfo->columnWidth(2), 177);
}

TEST_F(StartScreenSettingsTest, WithoutTheHostsNamesObjectColumnsAreNotKept)
{
    auto frame = start(false);
    frame->btListView->click();
    frame->SetCurrentViewTarget(cloud.get());
    frame->NavigateToObject(projects[0].get());
    // A drag and a header click are the two actions that would store something for this list.
    dragColumn(frame->lvCloudObjectInfo, 0, 199);
    frame->ListViewColumnClick(frame->lvCloudObjectInfo, 0);
    // Testing for the key itself also rules out entries written under a fallback name.
    EXPECT_FALSE(zplatform::SettingsStore::keyExists(SettingsRoot::CurrentUser, StartupSettingsKey("Object")));
}

TEST_F(StartScreenSettingsTest, StoredProjectSortComesBackWithItsArrow)
{
    writeString("Project", "SortColumn", "Role");
    writeString("Project", "SortOrder", "Descending");
    auto frame = start();
    // Role has tag 3 and so becomes index 2. The sort is in place before the list has been opened;
    // the arrow in the header is checked once the cloud is shown.
    const TListViewColumnSortInfo *info = frame->SortInfo(frame->lvCloudAllProjectsInfo);
    EXPECT_EQ(info->Index, 2);
    EXPECT_EQ(info->Order, sortOrderDescending);
    EXPECT_TRUE(info->CompareFunc);
    frame->btListView->click();
    frame->SetCurrentViewTarget(cloud.get());
    QHeaderView *header = frame->lvCloudAllProjectsInfo->header();
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(StartScreenSettingsTest, StoredObjectSortNeedsAColumnTheHostDefines)
{
    // The object list's columns: Name, Created Date, Modified Date, Created
    // User, Modified User.
    const struct {
        // An index of -1 means that the list starts unsorted.
        const char *column;
        const char *order;
        int index;
    } cases[] = {
        {"ModifiedDate", "Ascending", 2}, // not the first column
        {"Name", "Descending", 0},
        {"Path", "Ascending", -1},         // a column this list does not have
        {"Colour", "Ascending", -1},       // a column the host no longer defines
        {"Name", "descending", -1},        // an order in the wrong case
        {"Name", "None", -1},
    };
    for (const auto &c : cases) {
        // Both values are overwritten in each round, so nothing of the previous case is left when
        // the new frame starts.
        writeString("Object", "SortColumn", c.column);
        writeString("Object", "SortOrder", c.order);
        auto frame = start();
        const TListViewColumnSortInfo *info = frame->SortInfo(frame->lvCloudObjectInfo);
        // A stored sort is taken whole or not at all: "Name" with "descending" gives index -1 and
        // not 0, and the order, the comparison and the icon flag stay unset with it.
        const bool sorted = c.index >= 0;
        EXPECT_EQ(info->Index, c.index) << c.column << " " << c.order;
        EXPECT_EQ(info->Order != sortOrderNone, sorted) << c.column << " " << c.order;
        EXPECT_EQ(bool(info->CompareFunc), sorted) << c.column << " " << c.order;
        EXPECT_EQ(info->UpdateIcon, sorted) << c.column << " " << c.order;
    }
}

TEST_F(StartScreenSettingsTest, HeaderClicksStoreTheSortAndItsRemoval)
{
    auto frame = start();
    frame->btListView->click();
    frame->SetCurrentViewTarget(cloud.get());
    frame->NavigateToObject(projects[0].get());
    QTreeView *view = frame->lvCloudObjectInfo;
    ASSERT_EQ(frame->CurrentObjectListView(), view);
    // Three clicks on one header go through ascending, descending and unsorted. The removal is
    // written as "None" in both values, so an earlier sort cannot come back at the next start.
    const struct {
        const char *column;
        const char *order;
    } steps[] = {{"Name", "Ascending"}, {"Name", "Descending"}, {"None", "None"}};
    for (const auto &step : steps) {
        frame->ListViewColumnClick(view, 0);
        EXPECT_EQ(readString("Object", "SortColumn"), QString::fromLatin1(step.column));
        EXPECT_EQ(readString("Object", "SortOrder"), QString::fromLatin1(step.order));
    }
    frame->NavigateUp();
    ASSERT_EQ(frame->CurrentObjectListView(), frame->lvCloudAllProjectsInfo);
    // The project list keeps its own sort: its first click gives ascending whatever the object
    // list went through, and it is stored under Project. Column 1 is Owner.
    frame->ListViewColumnClick(frame->lvCloudAllProjectsInfo, 1);
    EXPECT_EQ(readString("Project", "SortColumn"), "Owner");
    EXPECT_EQ(readString("Project", "SortOrder"), "Ascending");
}

TEST_F(StartScreenSettingsTest, ADraggedPaneWidthIsSavedOnceItRests)
{
    auto frame = start();
    auto *splitter = frame->findChild<QSplitter *>("plMain");
    QList<int> sizes = splitter->sizes();
    // The neighbouring pane gives up what the navigation pane gains, so the total is unchanged and
    // setSizes() can apply 310 as asked.
    sizes[1] += sizes[0] - 310;
    sizes[0] = 310;
    splitter->setSizes(sizes);
    QMetaObject::invokeMethod(splitter, "splitterMoved", Q_ARG(int, 310), Q_ARG(int, 1));
    // The signal was raised directly in this thread and no events have run since, so a delayed
    // save cannot have happened yet.
    EXPECT_FALSE(readDWord({}, "NavigationPaneWidth")); // not while the drag may go on
    QElapsedTimer clock;
    clock.start();
    // The save comes from the event loop, so the loop has to run until the delay after the last
    // move is over; 1300 ms covers it.
    while (clock.elapsed() < 1300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(readDWord({}, "NavigationPaneWidth"), 310u);
    EXPECT_EQ(readDWord({}, "NavigationPaneWidthMilliPt"), quint32(FramePixelToMilliPt(frame.get(), 310)));
    // Only the width that the drag changed is stored, although setSizes() was given a value for
    // each pane.
    EXPECT_FALSE(readDWord({}, "InformationPaneWidth")); // unchanged: not written
}
