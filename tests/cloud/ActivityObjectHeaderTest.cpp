// The object header of the activity log: the upload state of a cloud (its
// status icons and links), multi-line values, reveal labels, and the links
// reaching the log's events with the cloud shown.
#include "CMCloud.h"
#include "CMServerSystems.h"
#include "DarkTheme.h"
#include "CopyToClipboardButton.h"
#include "Localization.h"
#include "StringListTarget.h"
#include "ZelmoraSyncActivityLog.h"
#include "ZelmoraSyncActivityLogObjectFrame.h"
#include "common/KorFacadeTest.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

// A cloud whose information lines are given.
class ScriptedCloud : public TCMPublicCloud {
public:
    // Lines are written as label=value. An icon line may start with dashes, one for each level of
    // indent, and may put a hint between the picture name and the equals sign, after a bar.
    QStringList properties, icons, pictureRows;
    // Attached to every icon row. The tests compare only its address, so a local int is enough to
    // stand for a container, as long as it outlives the clicks.
    void *iconObject = nullptr;
    void getObjectInfo(StringObjectList &info) override
    {
        for (const QString &line : properties)
            info.AddObject(line, nullptr);
    }
    void getResourceIconInfo(StringObjectList &info) override
    {
        for (const QString &line : icons)
            info.AddObject(line, iconObject);
    }
    // Picture rows carry the cloud itself as their object, while property rows carry none.
    void getImageIconInfo(StringObjectList &info) override
    {
        for (const QString &line : pictureRows)
            info.AddObject(line, this);
    }
};

// Keeps the order of the labels, so a comparison with a list checks count and order as well as
// wording.
QStringList texts(const QList<QLabel *> &labels)
{
    QStringList all;
    for (QLabel *label : labels)
        all.append(label->text());
    return all;
}

// Identifies a picture by the name the header leaves in a dynamic property, which spares a
// comparison of pixels. A label without that property adds an empty string, so it still shows up
// as a difference in the list.
QStringList pictures(const QList<QLabel *> &labels)
{
    QStringList all;
    for (QLabel *label : labels)
        all.append(label->property("activityHeaderPicture").toString());
    return all;
}

// Sends the press and the release straight to the widget. Delivery is synchronous, so a handler
// called from the event has run when this returns, and the widget needs neither an event loop nor
// to be on screen.
void click(QWidget *widget)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // The button that caused a release no longer counts as held, hence Qt::NoButton for the held
    // buttons.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// One upload state of a cloud and what its header must show for it. Links and picture names are
// compared in order.
struct UploadStateCase {
    const char *name;
    // Two counts and a Unix time in seconds. The cases with a time of 0 expect no link to a last
    // result.
    qint64 pending, conflicts, lastResultTime;
    // What the header hears when it asks whether an upload is running.
    bool running;
    QStringList links, statusIcons;
    bool uploadingShown;
};

class UploadStateTest : public ::testing::TestWithParam<UploadStateCase> {};

// Both rows are given in every case, even with counts of zero, so a missing icon or link follows
// from the state and not from a missing row.
TEST_P(UploadStateTest, TheCloudsRowsShowItsUploadState)
{
    const UploadStateCase &c = GetParam();
    ScriptedCloud cloud;
    // The counts go in twice: as numbers in the caches and as text in the rows below. Keep the two
    // in step when adding a case.
    cloud.FPendingCount_Cache = c.pending;
    cloud.FConflictCount_Cache = c.conflicts;
    cloud.FLastUploadResultUnixTimestamp_Cache = c.lastResultTime;
    cloud.properties = {Localization::rsAHPendingFileUpload + QStringLiteral("=%1 Units").arg(c.pending),
                        Localization::rsCMConflictFiles + QStringLiteral("=%1 Units").arg(c.conflicts)};
    TZelmoraSyncActivityLogObjectFrame header;
    header.resize(320, 10);
    // Set before LoadObject, so that the answer is there when the rows are built.
    header.OnQueryUploadRunning = [&c](TCMCloud *) { return c.running; };
    header.LoadObject(&cloud);

    EXPECT_EQ(texts(header.Links()), c.links);
    EXPECT_EQ(pictures(header.LabelImages()), c.statusIcons);
    // The running upload is told by a plain label, not by a link. With 2 files pending and an
    // upload running, both links go, the pending icon stays and this label appears.
    EXPECT_EQ(texts(header.Labels()).contains(Localization::rsAHUploading + QStringLiteral("...")), c.uploadingShown);
    EXPECT_TRUE(header.CopyPanels().isEmpty()); // upload-state values have no copy button
    // Each row keeps its value widget, also when its count is zero.
    EXPECT_EQ(header.Values().size(), 2);
}

// Captions are spelled out here instead of being taken from Localization, so a changed wording
// fails the tests.
const QString UploadNow = QStringLiteral("Upload Now");
const QString LastResult = QStringLiteral("Last Upload Result");
const QString Details = QStringLiteral("Details");
const QString Pending = QStringLiteral("PENDING_16");
const QString Conflict = QStringLiteral("CONFLICT_16");

// Two pending files with a known result give both links; the same counts with a running upload
// give none. A result alone still gives its own link, and a conflict alone gives only Details. The
// case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    States, UploadStateTest,
    ::testing::Values(UploadStateCase{"NothingWaiting", 0, 0, 0, false, {}, {}, false},
                      UploadStateCase{"PendingWithAResult", 2, 0, 1700000000, false, {UploadNow, LastResult}, {Pending},
                                      false},
                      UploadStateCase{"OnlyAResult", 0, 0, 1700000000, false, {LastResult}, {}, false},
                      UploadStateCase{"Uploading", 2, 0, 1700000000, true, {}, {Pending}, true},
                      UploadStateCase{"Conflicts", 0, 1, 0, false, {Details}, {Conflict}, false}),
    [](const ::testing::TestParamInfo<UploadStateCase> &info) { return std::string(info.param.name); });

// The path becomes a memo because its value holds a line break. The remarks become one although
// theirs holds none, and the plain name stays out of a memo.
TEST(ActivityObjectHeader, LineBreaksMakeAMemoThatWrapsOnlyUnderRemarks)
{
    ScriptedCloud cloud;
    cloud.properties = {QStringLiteral("Path=first\nsecond"), Localization::rsConnEdRemarks + QStringLiteral("=a b c"),
                        QStringLiteral("Name=plain")};
    TZelmoraSyncActivityLogObjectFrame header;
    header.resize(320, 10);
    header.LoadObject(&cloud);
    ASSERT_EQ(header.Values().size(), 3);
    auto *path = qobject_cast<QPlainTextEdit *>(header.Values().at(0));
    auto *remarks = qobject_cast<QPlainTextEdit *>(header.Values().at(1));
    // Both are dereferenced below, so a failed cast has to end the test here.
    ASSERT_TRUE(path && remarks);
    EXPECT_EQ(path->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(remarks->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(qobject_cast<QPlainTextEdit *>(header.Values().at(2)), nullptr);
    // Ordinary properties get a copy panel each, memo or not, unlike the upload-state rows.
    EXPECT_EQ(header.CopyPanels().size(), 3);
}

TEST(ActivityObjectHeader, AnIndentedIconRowRevealsItsObjectOnlyWithAHandler)
{
    ScriptedCloud cloud;
    int container = 0;
    cloud.iconObject = &container;
    cloud.icons = {QStringLiteral("--OV_Zelmora_Cloud|Zelmora Cloud=Finance")};
    TZelmoraSyncActivityLogObjectFrame header;
    header.resize(320, 10);
    header.LoadObject(&cloud);
    ASSERT_EQ(header.Images().size(), 1);
    // The picture starts at 16 and moves 24 to the right for each leading dash: two dashes give 16
    // + 48 = 64.
    EXPECT_EQ(header.Images().first()->x(), 16 + 2 * 24);
    EXPECT_EQ(header.Images().first()->toolTip(), QStringLiteral("Zelmora Cloud"));
    ASSERT_EQ(header.RevealLabels().size(), 1);
    // The row does carry the container, but without a handler the label is given no object and no
    // hint.
    EXPECT_EQ(header.RevealLabels().first()->RevealObject(), nullptr);
    EXPECT_TRUE(header.RevealLabels().first()->toolTip().isEmpty());

    void *revealed = nullptr;
    header.OnRevealObject = [&revealed](void *object) { revealed = object; };
    // Loads again so that the row is built with the handler in place; the label is then fetched
    // anew, not reused from the first load.
    header.LoadObject(&cloud);
    click(header.RevealLabels().first());
    EXPECT_EQ(revealed, &container);
}

// The activity log hands its reveal event to the header of the object it
// shows: a container's name then reveals that container.
TEST(ActivityObjectHeader, TheLogsRevealEventReachesTheContainerNames)
{
    ScriptedCloud cloud;
    int container = 0;
    cloud.iconObject = &container;
    cloud.icons = {QStringLiteral("--OV_Zelmora_Cloud|Zelmora Cloud=Finance")};
    TZelmoraSyncActivityLog log(false, nullptr);
    void *revealed = nullptr;
    // Given to the log before its header loads the cloud, because labels take up the handler when
    // they are built.
    log.SetRevealObject([&revealed](void *object) { revealed = object; });
    // The header is loaded directly instead of through the log's SetObject, so only the handing
    // over of the event is under test.
    TZelmoraSyncActivityLogObjectFrame *header = log.ObjectFrame();
    header->LoadObject(&cloud);
    ASSERT_EQ(header->RevealLabels().size(), 1);
    // A hint is the sign of a label that can reveal; without a handler it is empty.
    EXPECT_FALSE(header->RevealLabels().first()->toolTip().isEmpty()) << "the name is no link";
    click(header->RevealLabels().first());
    EXPECT_EQ(revealed, &container);
}

// The pointer over a container's name underlines it and shows its copy
// button, with or without a way to reveal the container.
TEST(ActivityObjectHeader, ARevealLabelUnderlinesUnderThePointerWithOrWithoutAHandler)
{
    ScriptedCloud cloud;
    int container = 0;
    cloud.iconObject = &container;
    cloud.icons = {QStringLiteral("OV_Zelmora_Cloud=Finance")};
    for (const bool handler : {false, true}) {
        TZelmoraSyncActivityLogObjectFrame header;
        header.resize(320, 10);
        if (handler)
            header.OnRevealObject = [](void *) {};
        header.LoadObject(&cloud);
        // Qt calls a child visible only while its parents are shown, so the check of the copy
        // button needs a shown header.
        header.show();
        ASSERT_EQ(header.RevealLabels().size(), 1);
        TRevealLabel *label = header.RevealLabels().first();
        EXPECT_FALSE(label->font().underline()) << handler;
        // Made by hand, so the result does not depend on where the real pointer is.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(label, &enter);
        EXPECT_TRUE(label->font().underline()) << handler;
        ASSERT_NE(header.CopyButtonOf(label), nullptr);
        EXPECT_TRUE(header.CopyButtonOf(label)->isVisible()) << handler;
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(label, &leave);
        EXPECT_FALSE(label->font().underline()) << handler;
    }
}

// The containers the cloud's own objects name draw their icons.
TEST(ActivityObjectHeader, TheCloudContainersShowTheirIcons)
{
    for (const char *name : {"INFO_PANE_PUBLIC_CLOUD", "INFO_PANE_ONPREM_SERVER", "INFO_PANE_PROJECT"}) {
        SCOPED_TRACE(name);
        ScriptedCloud cloud;
        cloud.icons = {QLatin1String(name) + QStringLiteral("|Project=Finance")};
        TZelmoraSyncActivityLogObjectFrame header;
        header.resize(320, 10);
        header.LoadObject(&cloud);
        // An image label could exist without a picture, so the count and the pixmap are checked
        // separately.
        ASSERT_EQ(header.Images().size(), 1);
        EXPECT_FALSE(header.Images().first()->pixmap().isNull());
    }
}

// Every container the model can name above a cloud object draws its icon:
// the connection of each system and service provider, its database and
// schema, the table of a member and the role and warehouse rows.
template <class Server> void addConnectionPanes(QStringList &names)
{
    // Tries the provider numbers 0 to 23. A provider numbered 24 or higher is covered only once
    // this bound is raised.
    for (qint32 provider = 0; provider < 24; ++provider) {
        Server server;
        server.FServiceProvider_Cache = provider;
        // Providers without a pane of their own give an empty or repeated name and add nothing, so
        // each pane is tested once.
        if (const QString pane = server.ImagePaneStr(); !pane.isEmpty() && !names.contains(pane))
            names.append(pane);
    }
}

TEST(ActivityObjectHeader, EveryContainerTheModelNamesShowsItsIcon)
{
    // Rows that come from no server class. The dash before the last two is an indent, so the
    // picture must be found by the name behind it.
    QStringList names = {QStringLiteral("INFO_PANE_DATABASE"), QStringLiteral("INFO_PANE_SCHEMA"),
                         QStringLiteral("INFO_PANE_TABLE"), QStringLiteral("-INFO_PANE_ROLE"),
                         QStringLiteral("-INFO_PANE_WAREHOUSE")};
    addConnectionPanes<TCMServer_MYSQL>(names);
    addConnectionPanes<TCMServer_MARIADB>(names);
    addConnectionPanes<TCMServer_PGSQL>(names);
    addConnectionPanes<TCMServer_ORA>(names);
    addConnectionPanes<TCMServer_MSSQL>(names);
    addConnectionPanes<TCMServer_SQLITE>(names);
    addConnectionPanes<TCMServer_MONGODB>(names);
    addConnectionPanes<TCMServer_REDIS>(names);
    addConnectionPanes<TCMServer_SNOWFLAKE>(names);
    addConnectionPanes<TCMServer_DAMENG>(names);
    // Keeps the loop from passing with little to test: besides the 5 fixed names, the servers must
    // bring at least 21 different panes.
    ASSERT_GT(names.size(), 25);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        ScriptedCloud cloud;
        cloud.icons = {name + QStringLiteral("|Connection=Sales")};
        TZelmoraSyncActivityLogObjectFrame header;
        header.resize(320, 10);
        header.LoadObject(&cloud);
        ASSERT_EQ(header.Images().size(), 1);
        EXPECT_FALSE(header.Images().first()->pixmap().isNull());
    }
}

// A server picture that cannot be read leaves the default avatar in its
// place, in either theme.
TEST(ActivityObjectHeader, AnUnreadableServerPictureShowsTheDefaultAvatar)
{
    // The theme holds for the whole program, so it is remembered here and put back after the loop.
    const bool savedDark = AppDarkMode();
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        SetAppDarkMode(dark);
        ScriptedCloud cloud;
        cloud.pictureRows = {QStringLiteral("/nonexistent/avatar.png=Plant Server")};
        TZelmoraSyncActivityLogObjectFrame header;
        header.resize(320, 10);
        header.LoadObject(&cloud);
        ASSERT_FALSE(header.Images().isEmpty());
        EXPECT_FALSE(header.Images().first()->pixmap().isNull());
        // The default avatar fills the same width of 25 in both themes.
        EXPECT_EQ(header.Images().first()->width(), 25);
    }
    SetAppDarkMode(savedDark);
}

TEST(ActivityObjectHeader, ClearingLeavesNoPictureAndNoHeight)
{
    ScriptedCloud cloud;
    cloud.FPendingCount_Cache = 1;
    cloud.FConflictCount_Cache = 1;
    cloud.properties = {Localization::rsAHPendingFileUpload + QStringLiteral("=1 Unit"),
                        Localization::rsCMConflictFiles + QStringLiteral("=1 Unit")};
    TZelmoraSyncActivityLogObjectFrame header;
    header.OnQueryUploadRunning = [](TCMCloud *) { return false; };
    header.LoadObject(&cloud);
    // Shows that there is something to clear; otherwise the empty lists below would prove nothing.
    EXPECT_EQ(header.LabelImages().size(), 2);
    header.Clear();
    EXPECT_TRUE(header.LabelImages().isEmpty());
    EXPECT_TRUE(header.Images().isEmpty());
    EXPECT_EQ(header.height(), 0);

    ScriptedCloud empty;
    header.LoadObject(&empty);
    // An object without rows is not the same as no object: a cleared header has height 0, while an
    // empty cloud still takes 8.
    EXPECT_EQ(header.ContentHeight(), 8);
}

// The log asks the core library for the object's containers.
class ActivityLogHeaderTest : public ztest::KorFacadeTest {};

TEST_F(ActivityLogHeaderTest, TheLinksReachTheLogsEventsWithTheCloudShown)
{
    ScriptedCloud cloud;
    cloud.FPendingCount_Cache = 3;
    cloud.FConflictCount_Cache = 1;
    cloud.FLastUploadResultUnixTimestamp_Cache = 1700000000;
    cloud.properties = {Localization::rsAHPendingFileUpload + QStringLiteral("=3 Units"),
                        Localization::rsCMConflictFiles + QStringLiteral("=1 Unit")};
    TZelmoraSyncActivityLog log(false);
    QStringList calls;
    // Each event notes its own word, or "other" when it is handed a different cloud, so the final
    // comparison checks order and target at once.
    log.PendingSyncNow = [&](TCMCloud *shown) { calls.append(shown == &cloud ? "upload" : "other"); };
    log.ShowLastUploadResult = [&](TCMCloud *shown) { calls.append(shown == &cloud ? "result" : "other"); };
    log.ShowConflictDetails = [&](TCMCloud *shown) { calls.append(shown == &cloud ? "details" : "other"); };
    // Pending files offer their links only while no upload runs, so this answer is fixed before
    // the cloud is shown.
    log.ObjectFrame()->OnQueryUploadRunning = [](TCMCloud *) { return false; };
    log.SetObject(&cloud);
    // The links follow the order of the rows: the two of the pending row, then the one of the
    // conflict row.
    ASSERT_EQ(texts(log.ObjectFrame()->Links()), QStringList({UploadNow, LastResult, Details}));
    for (QLabel *link : log.ObjectFrame()->Links())
        click(link);
    EXPECT_EQ(calls, QStringList({"upload", "result", "details"}));
}

} // namespace
