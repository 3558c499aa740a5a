// The activity lists of the activity log: page order, load-more paging and
// its recovery, and results that arrive for a target no longer shown.
#include "CMCloud.h"
#include "CMProject.h"
#include "KorNotifications.h"
#include "ZelmoraSyncActivityLog.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QToolButton>

#include <QDateTime>

#include <gtest/gtest.h>

using libkorInterface::STCloudActivityTemplate;

namespace {

// The item() helper supplies no value for [u], so a finished sentence is " saved " followed by the
// name. The shown() helper depends on that exact text.
const QList<STCloudActivityTemplate> Templates{{QStringLiteral("saved"), QStringLiteral("[u] saved [o]")}};

// Builds one activity as JSON. The name goes in unescaped, so it must hold no quote or backslash.
// Without a time the item is dated now, worked out afresh at each call.
QString item(const QString &name, qint64 seconds = QDateTime::currentSecsSinceEpoch())
{
    // The two times differ in unit: ts is in milliseconds and oldest_timestamp in seconds. For 50
    // seconds the item carries 50000 and 50, and the frame's LastTimeStamp() gives back the 50.
    return QStringLiteral(R"({"ti":"saved","ts":%1,"oldest_timestamp":%2,"tg":[{"t":"o","tn":"o","v":"%3"}]})")
        .arg(seconds * 1000)
        .arg(seconds)
        .arg(name);
}

QString page(const QStringList &items) { return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']'); }

// Reduces the panels, read from the top down, to the bare item names, so a test can compare order
// and content in one list.
QStringList shown(const TZelmoraSyncActivityLogActivityFrame &frame)
{
    QStringList sentences;
    for (int i = 0; i < frame.PanelCount(); ++i)
        sentences.append(frame.Panel(i)->Sentence().remove(QStringLiteral(" saved ")));
    return sentences;
}

TEST(ActivityFrame, ANewerPageGoesOnTopWithItsLastItemFirst)
{
    TZelmoraSyncActivityLogActivityFrame frame;
    frame.LoadJson(page({item("old")}), &Templates, TActivityTime::atCurrent);
    // A newer page ends up as if each item were put on top in turn: A, then B, then C above "old",
    // which reads C, B, A, old.
    frame.LoadJson(page({item("A"), item("B"), item("C")}), &Templates, TActivityTime::atNew);
    EXPECT_EQ(shown(frame), QStringList({"C", "B", "A", "old"}));
    // The first page replaces what is shown; an older page goes below.
    frame.LoadJson(page({item("D"), item("E", 100)}), &Templates, TActivityTime::atCurrent);
    frame.LoadJson(page({item("F", 50)}), &Templates, TActivityTime::atOld);
    EXPECT_EQ(shown(frame), QStringList({"D", "E", "F"}));
    // The paging position follows the item at the bottom, here F at 50, and not the newest one.
    // The next load-more has to continue from there.
    EXPECT_EQ(frame.LastTimeStamp(), 50);
}

// A first page normally replaces the list, so input must be checked before anything is cleared.
// Otherwise a failed refresh would leave the pane blank.
TEST(ActivityFrame, NothingUsableLeavesTheShownListAlone)
{
    TZelmoraSyncActivityLogActivityFrame frame;
    frame.LoadJson(page({item("kept")}), &Templates, TActivityTime::atCurrent);
    const QList<STCloudActivityTemplate> none;
    // Three kinds of unusable text: none at all, valid JSON that is an object and not an array,
    // and text that does not parse.
    for (const QString &text : {QString(), QStringLiteral("{\"ti\":1}"), QStringLiteral("not json")})
        frame.LoadJson(text, &Templates, TActivityTime::atCurrent);
    // Here the page itself is good, but without templates no sentence can be made from it. An
    // empty list and a null pointer must both keep the old panels.
    frame.LoadJson(page({item("x")}), &none, TActivityTime::atCurrent);
    frame.LoadJson(page({item("x")}), nullptr, TActivityTime::atCurrent);
    EXPECT_EQ(shown(frame), QStringList({"kept"}));
}

TEST(ActivityFrame, OneBadItemIsSkippedAndTheRestOfThePageShows)
{
    TZelmoraSyncActivityLogActivityFrame frame;
    // The first of these has a known template but a time that is no number; the second names a
    // template that is not in the list. They sit between A and B to show that skipping does not
    // end the loop.
    const QString bad = QStringLiteral(R"({"ti":"saved","ts":"never","tg":[]})");
    const QString unknown = QStringLiteral(R"({"ti":"gone","ts":1,"tg":[]})");
    frame.LoadJson(page({item("A"), bad, unknown, item("B")}), &Templates, TActivityTime::atCurrent);
    EXPECT_EQ(shown(frame), QStringList({"A", "B"}));
}

TEST(ActivityFrame, LoadMoreSendsOneRequestAtATimeAndRecoversFromAFailedPage)
{
    TZelmoraSyncActivityLogActivityFrame frame;
    int requests = 0;
    frame.OnLoadMoreActivities = [&requests] { ++requests; };
    frame.LoadJson(page({item("A", 200)}), &Templates, TActivityTime::atCurrent);
    frame.EnableLoadMore();

    // The second call comes while the first request is still out, so it must be swallowed; two
    // requests from the same position would bring the same page twice.
    frame.DoLoadMore();
    frame.DoLoadMore();
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(frame.IsLoadMoreLoading());

    // A failed page ends the loading state but leaves the button enabled and the position at 200,
    // so the retry below asks for the same page again.
    frame.LoadMoreDone(QString(), nullptr, false); // the fetch failed
    EXPECT_FALSE(frame.IsLoadMoreLoading());
    EXPECT_TRUE(frame.IsLoadMoreEnabled());
    EXPECT_EQ(frame.LastTimeStamp(), 200);

    frame.DoLoadMore();
    EXPECT_EQ(requests, 2);
    // The last argument says that nothing older remains. The page is still added, but load-more is
    // switched off and the next DoLoadMore() sends nothing.
    frame.LoadMoreDone(page({item("B", 100)}), &Templates, true);
    EXPECT_EQ(shown(frame), QStringList({"A", "B"}));
    EXPECT_FALSE(frame.IsLoadMoreEnabled());
    frame.DoLoadMore();
    EXPECT_EQ(requests, 2); // no older activity exists

    // Clearing also undoes the "nothing older" state and sets the position to -1, so the next
    // target does not inherit the paging of the last one.
    frame.Clear();
    EXPECT_EQ(frame.LastTimeStamp(), -1);
    EXPECT_TRUE(frame.IsLoadMoreEnabled());
    EXPECT_EQ(frame.PanelCount(), 0);
}

// A sentence longer than the pane is wide wraps onto more lines inside the
// panel, each shown whole, and the time line goes below it.
TEST(ActivityFrame, ALongSentenceWrapsInsideThePanel)
{
    TZelmoraSyncActivityLogActivityFrame frame;
    // The width is what forces the wrap: 220 pixels is far too narrow for the name below on one
    // line.
    frame.resize(220, 400);
    frame.show();
    const QString name = QStringLiteral("a workspace with a long name that never fits one line of the pane");
    frame.LoadJson(page({item(name)}), &Templates, TActivityTime::atCurrent);
    ASSERT_EQ(frame.PanelCount(), 1);
    // Qt lays widgets out through posted events, so geometry read straight after loading could
    // still be the old one. Several passes let one layout trigger the next.
    for (int i = 0; i < 10; ++i) // the layouts settle
        QApplication::processEvents();
    TZelmoraSyncActivityLogActivityPanel *panel = frame.Panel(0);
    const QRect sentence = panel->SentenceGeometry();
    EXPECT_LE(sentence.right(), panel->width()) << "cut at the pane's edge";
    EXPECT_GT(sentence.height(), 2 * panel->fontMetrics().height()) << "one line only";
    EXPECT_GE(panel->TimeLineGeometry().top(), sentence.bottom()) << "the time line covers the sentence";
    EXPECT_LE(panel->TimeLineGeometry().bottom(), panel->height());
}

TEST(ActivityFrame, ATimeLineReadsRelativeToNow)
{
    TZelmoraSyncActivityLogActivityFrame frame;
    frame.LoadJson(page({item("A")}), &Templates, TActivityTime::atCurrent);
    ASSERT_EQ(frame.PanelCount(), 1);
    EXPECT_EQ(frame.Panel(0)->ElapsedTimeText(), QStringLiteral("Just now"));
}

// A log whose project lies in a cloud of the test's choosing.
class TestLog : public TZelmoraSyncActivityLog {
public:
    using TZelmoraSyncActivityLog::TZelmoraSyncActivityLog;
    // While this is null the log counts as signed out and its project as outside any cloud.
    TCMCloud *cloud = nullptr;
    int olderFetches = 0;
    QList<qint64> newerFetches; // the timestamps asked from
    bool holdNewer = false;     // a newer fetch stays out until the test ends it
    using TZelmoraSyncActivityLog::NewerFetchDone;

protected:
    // The argument is ignored: whichever project is shown, it lies in the one cloud set above.
    TCMCloud *CloudOf(TCMBase *) const override { return cloud; }
    bool IsSignedIn() const override { return cloud != nullptr; }
    // Only counts the call. No result ever comes back by itself; a test delivers one by calling
    // the matching Done method.
    void FetchOlder(void *, bool, qint64) override { ++olderFetches; }
    // Unless held, the fetch finishes before this returns, so NewerFetchDone() runs inside the
    // call that started the fetch. The log's state must already be consistent at that point.
    void FetchNewer(void *, bool, qint64 timestamp) override
    {
        newerFetches.append(timestamp);
        if (!holdNewer)
            NewerFetchDone();
    }
};

TEST(ActivityLog, AChangeTheCloudRecordedForTheShownProjectFetchesWhatIsNewer)
{
    // The thread center is a global that another test may have made already, so it is created only
    // when absent and left in place.
    if (!ThreadCenter)
        ThreadCenter = new TZelmoraThreadCenter;
    TCMCloud cloud;
    TCMProject finance;
    finance.FCloudProjectUUID_Cache = QStringLiteral("p-finance");
    TestLog log(true);
    log.cloud = &cloud;
    // Templates are kept per cloud handle and must be set before a page arrives, since a page
    // without templates is ignored.
    log.SetTemplates(cloud.FCCHandle, Templates);
    log.SetProject(&finance);
    // The newest item comes first, so the later fetch has to ask from 2000, not from 1000 at the
    // bottom.
    log.FetchProjectActivitiesDone(true, QStringLiteral("p-finance"), page({item("B", 2000), item("A", 1000)}), false);

    // The record as libkor posts it, handed over on another thread's terms:
    // the texts are copied before the post returns.
    QByteArray projectUUID("p-finance");
    KorCloudActivityLogChange change{};
    change.objectUUID = "";
    change.projectUUID = projectUUID.constData();
    change.affectedProjectMember = 1;
    log.OnZelmoraCloudActivityLogChanged(nullptr, QStringLiteral("ZelmoraCloudActivityLogChanged"), nullptr, &change,
                                         nullptr);
    // Overwrites the bytes the record pointed at. Had the log kept the pointer, it would now read
    // nine x's, match no project and fetch nothing.
    projectUUID.fill('x');
    log.OnZelmoraCloudActivityLogChanged(nullptr, QStringLiteral("ZelmoraCloudActivityLogChanged"), nullptr, nullptr,
                                         nullptr);
    QElapsedTimer timer;
    timer.start();
    // The change is handled later through the event loop, so the test polls for it. The
    // five-second limit turns a lost change into a failed comparison instead of a hang.
    while (log.newerFetches.isEmpty() && timer.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(log.newerFetches, QList<qint64>{2000}) << "newer than the newest shown";

    // Another project's change, or one for an object of no shown log, is
    // passed over.
    log.ActivityLogChanged({nullptr, QString(), QStringLiteral("p-sales"), false, true});
    log.ActivityLogChanged({nullptr, QStringLiteral("file-1"), QStringLiteral("p-other")});
    EXPECT_EQ(log.newerFetches.size(), 1);
    // Called directly, the change takes effect at once and needs no polling. Either of the two
    // flags, the first here and the second below, leads to a fetch for the shown project.
    log.ActivityLogChanged({nullptr, QString(), QStringLiteral("p-finance"), true});
    EXPECT_EQ(log.newerFetches.size(), 2);

    // Changes that come while a fetch is out (an update and a removal sent
    // together) fetch once more afterwards, not once each at the same time.
    log.holdNewer = true;
    // The first of the three starts fetch number three, which stays out; the other two are only
    // remembered, together, as one waiting change.
    log.ActivityLogChanged({nullptr, QString(), QStringLiteral("p-finance"), false, true});
    log.ActivityLogChanged({nullptr, QString(), QStringLiteral("p-finance"), false, true});
    log.ActivityLogChanged({nullptr, QString(), QStringLiteral("p-finance"), false, true});
    EXPECT_EQ(log.newerFetches.size(), 3);
    log.holdNewer = false;
    // Ending fetch three starts the follow-up, number four, which ends itself inside this call.
    // The waiting mark must be cleared before the follow-up starts, or that nested end would start
    // a fifth.
    log.NewerFetchDone();
    EXPECT_EQ(log.newerFetches.size(), 4);
    // With nothing waiting, a further end starts no fetch.
    log.NewerFetchDone();
    EXPECT_EQ(log.newerFetches.size(), 4);
}

TEST(MemberStrip, TheAddMemberButtonFollowsTheAvatarsAndCallsItsOwner)
{
    TZelmoraSyncActivityLogMemberFrame strip;
    strip.resize(400, 100);
    int clicks = 0;
    strip.AddMemberButton()->click(); // unassigned: nothing
    strip.OnAddMember = [&] { ++clicks; };
    strip.AddMemberButton()->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(strip.AddMemberButton()->pos(), QPoint(8, 8)) << "alone, it takes the first slot";
    QList<libkorInterface::STCloudProjectMemberInfo> members{
        {QStringLiteral("u1"), libkorInterface::CloudProjectRightsFull, QStringLiteral("ann@example.com"), {}, {}, {},
         true, true}};
    strip.LoadMemberList(members, QStringLiteral("u1"));
    // The avatar has taken the first slot at x = 8, so the button must have moved to the right.
    EXPECT_GT(strip.AddMemberButton()->x(), 8);
}

TEST(ActivityLog, AResultForAnotherProjectIsDropped)
{
    TCMCloud cloud;
    TCMProject finance, sales;
    finance.FCloudProjectUUID_Cache = QStringLiteral("p-finance");
    sales.FCloudProjectUUID_Cache = QStringLiteral("p-sales");
    TestLog log(true);
    log.cloud = &cloud;
    log.SetTemplates(cloud.FCCHandle, Templates);
    // Showing sales first and then finance sets up the case where an answer for the earlier
    // project arrives after the switch.
    log.SetProject(&sales);
    log.SetProject(&finance);
    ASSERT_TRUE(log.IsShowingProjectLog(QStringLiteral("p-finance")));

    log.FetchProjectActivitiesDone(true, QStringLiteral("p-sales"), page({item("late")}), false);
    EXPECT_EQ(log.ProjectActivityFrame()->PanelCount(), 0);
    log.FetchProjectActivitiesDone(true, QStringLiteral("p-finance"), page({item("A")}), false);
    EXPECT_EQ(shown(*log.ProjectActivityFrame()), QStringList({"A"}));
    // The dropped result also carries the "nothing older" flag. Applying just that flag would
    // switch off load-more for finance, which the check below rules out.
    log.FetchProjectActivitiesOlderDone(true, QStringLiteral("p-sales"), page({item("late")}), true);
    EXPECT_EQ(shown(*log.ProjectActivityFrame()), QStringList({"A"}));
    EXPECT_TRUE(log.ProjectActivityFrame()->IsLoadMoreEnabled());

    // Goes through the frame's own load-more, which shows that the log has hooked the frame's
    // callback up to FetchOlder().
    log.ProjectActivityFrame()->DoLoadMore();
    EXPECT_EQ(log.olderFetches, 1);
}

TEST(ActivityLog, AProjectOutsideACloudShowsTheEmptyState)
{
    TCMProject project;
    project.FCloudProjectUUID_Cache = QStringLiteral("p-1");
    TestLog log(true);
    // No cloud is set on this log, so the project's UUID alone is not enough to make its activity
    // count as shown.
    log.SetProject(&project);
    EXPECT_TRUE(log.IsEmptyShown());
    EXPECT_EQ(log.EmptyText(), QStringLiteral("No project activity available."));
    EXPECT_FALSE(log.IsShowingProjectLog(QStringLiteral("p-1")));
}

TEST(ActivityLog, AnAvatarIsOnlyLookedUpForAWellFormedUserUUID)
{
    TestLog log(true);
    // Neither a path nor anything else that is no UUID reaches the lookup:
    // all give the same default picture.
    const QPixmap fallback = log.ObtainAvatar(QString());
    // The last text starts with a well-formed UUID, so a check of the beginning alone would let it
    // through; the whole string has to match.
    for (const QString &text : {QStringLiteral("/etc/passwd"), QStringLiteral("../x.png"),
                                QStringLiteral("5c0e7a2e-8d1b-4f3a-9e61-2b7d0c4a9f10/../../x")})
        EXPECT_EQ(log.ObtainAvatar(text).toImage(), fallback.toImage()) << qPrintable(text);
}

libkorInterface::STCloudProjectMemberInfo member(const char *uuid, libkorInterface::TCMCloudProjectRights rights,
                                                 const char *first, bool registered = true)
{
    return {QString::fromUtf8(uuid), rights, QString::fromUtf8(uuid) + QStringLiteral("@x.io"), QString::fromUtf8(first),
            QString(), QString(), registered, true};
}

// The list is sorted in place, which is why the order is read back from members after loading and
// why the list cannot be const.
TEST(MemberStrip, OwnerThenSelfThenByRightsAndUnregisteredLast)
{
    using namespace libkorInterface;
    // Ann has full rights and leads as owner. Bea is second as the current user, although she can
    // only read. Cy, Wu and the two viewers follow by falling rights, and Dan is last because he
    // is unregistered, despite his write rights.
    QList<STCloudProjectMemberInfo> members{
        member("d", CloudProjectRightsWrite, "Dan", false), member("c", CloudProjectRightsManage, "Cy"),
        member("v10", CloudProjectRightsRead, "Viewer 10"), member("b", CloudProjectRightsRead, "Bea"),
        member("v2", CloudProjectRightsRead, "Viewer 2"), member("w", CloudProjectRightsWrite, "Wu"),
        member("a", CloudProjectRightsFull, "Ann")};
    TZelmoraSyncActivityLogMemberFrame strip;
    strip.LoadMemberList(members, QStringLiteral("b"));
    QStringList order;
    for (const STCloudProjectMemberInfo &m : members)
        order.append(m.userUUID);
    // Equal rights are ordered by name with numbers compared as numbers: "Viewer 2" precedes
    // "Viewer 10", which plain text order would reverse.
    EXPECT_EQ(order, QStringList({"a", "b", "c", "w", "v2", "v10", "d"}));
    ASSERT_EQ(strip.AvatarCount(), 7);
    EXPECT_EQ(strip.AvatarHint(0), QStringLiteral("Ann  (a@x.io)\r\nOwner"));
    // Without a name the address stands alone, with no brackets around it.
    const STCloudProjectMemberInfo nameless{QStringLiteral("n"), CloudProjectRightsWrite, QStringLiteral("n@x.io"),
                                            QString(), QString(), QString(), true, true};
    EXPECT_EQ(MemberHint(nameless), QStringLiteral("n@x.io\r\nCan Edit"));
}

} // namespace
