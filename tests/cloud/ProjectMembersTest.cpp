// Cloud projects and their members: the invite text and its checks, where
// a member record goes, the faded picture of a marked member, the avatars
// notification, and the member calls against the loopback cloud (the
// activities they leave and the change notification that refreshes the
// activity log).
#include "CloudClientFixture.h"
#include "KorInterface.h"
#include "MemberInvitations.h"
#include "ProjectMemberList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace libkorInterface;

namespace {

TEST(MemberInvitations, TheInviteTextIsCutIntoPieces)
{
    // The last row splits its literal after \x1f because the following b is a hex digit and would
    // otherwise be read as part of the escape.
    const struct {
        const char *text;
        QStringList pieces;
    } cases[] = {
        {"", {}},
        {"  \r\n\t ", {}},
        {"a@b.cc", {"a@b.cc"}},
        {"a@b.cc b@c.dd\r\nc@d.ee\td@e.ff", {"a@b.cc", "b@c.dd", "c@d.ee", "d@e.ff"}},
        {" a@b.cc , b@c.dd ,c@d.ee", {"a@b.cc", "b@c.dd", "c@d.ee"}},
        {"a@b.cc,,b@c.dd", {"a@b.cc", "", "b@c.dd"}},
        {"a@b.cc,", {"a@b.cc", ""}},
        {"a@b.cc;b@c.dd", {"a@b.cc;b@c.dd"}},
        {"\"x a@b.cc y\", b@c.dd", {"x a@b.cc y", "b@c.dd"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"open quote a@b.cc", {"open quote a@b.cc"}},
        {"a@b.cc\x01\x1f" "b@c.dd", {"a@b.cc", "b@c.dd"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitInviteText(QString::fromUtf8(c.text)), c.pieces) << c.text;
    // A NUL character ends the text.
    EXPECT_EQ(SplitInviteText(QStringLiteral("a@b.cc") + QChar(0) + QStringLiteral(" b@c.dd")),
              QStringList{QStringLiteral("a@b.cc")});
}

TEST(MemberInvitations, APieceHoldingAnAddressAnywherePassesThePattern)
{
    // The pattern is searched, not anchored: the cloud is the judge of what
    // else the piece holds.
    for (const char *good : {"a@b.cc", "first.last+tag@mail.example.com", "x_y%z-1@a-b.info", "x a@b.cc y",
                             "a@b.cc;b@c.dd", "<a@b.cc>", "a b@c.dd", "a@b.cc\n"})
        EXPECT_TRUE(IsValidEmailAddress(QString::fromUtf8(good))) << good;
    for (const char *bad : {"", "nobody", "a@b", "@b.cc", "a@b.c", "a@.cc", "x y"})
        EXPECT_FALSE(IsValidEmailAddress(QString::fromUtf8(bad))) << bad;
}

// The addresses differ from each other and each fits the pattern, so a list built here can be
// refused for its length alone.
QStringList addresses(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list.append(QStringLiteral("person%1@example.com").arg(i));
    return list;
}

TEST(MemberInvitations, TwentyAddressesAreAcceptedAndATwentyFirstIsRefused)
{
    // An empty list passes: the check sets an upper limit but does not ask for at least one
    // address.
    EXPECT_EQ(CheckInviteUserIDs({}), TInviteCheck::Accepted);
    EXPECT_EQ(CheckInviteUserIDs(addresses(20)), TInviteCheck::Accepted);
    EXPECT_EQ(CheckInviteUserIDs(addresses(21)), TInviteCheck::TooMany);
    // The first failure in order decides: an invalid 21st is an invalid
    // address, an invalid third comes before the count.
    QStringList invalid21 = addresses(20) << QStringLiteral("nobody");
    // This list breaks both rules at the same entry, so the pattern has to be tested on the 21st
    // address before the limit is applied to it.
    EXPECT_EQ(CheckInviteUserIDs(invalid21), TInviteCheck::InvalidAddress);
    QStringList invalidThird = addresses(25);
    invalidThird[2] = QString(); // a trailing comma's empty piece
    EXPECT_EQ(CheckInviteUserIDs(invalidThird), TInviteCheck::InvalidAddress);
}

// The record is filled by position, so a change in the order of the struct's fields has to be
// followed here. The id goes into two text fields, one of them the userID that idsOf reads back.
// By default the member is registered and fetched.
STCloudProjectMemberInfo member(const char *id, TCMCloudProjectRights rights, bool registered = true,
                                bool fetched = true)
{
    return {QString::fromUtf8(id), rights, QString::fromUtf8(id), {}, {}, {}, registered, fetched};
}

QStringList idsOf(const QList<STCloudProjectMemberInfo> &list)
{
    QStringList ids;
    for (const STCloudProjectMemberInfo &m : list)
        ids.append(m.userID);
    return ids;
}

TEST(ProjectMemberList, AnOrderedRecordGoesAfterTheRegisteredMembersAndTheOwnerFirst)
{
    // Traced: "unknown" is registered but not fetched, so it does not count as registered and "a"
    // goes before it. "invited" is not registered and lands at the end. "b" follows "a", the last
    // registered member, which gives a, b, unknown, invited before the owner arrives.
    QList<STCloudProjectMemberInfo> list;
    PlaceMemberInfo(list, member("unknown", CloudProjectRightsRead, true, false), true);
    PlaceMemberInfo(list, member("a", CloudProjectRightsWrite), true); // no registered one yet: at the front
    PlaceMemberInfo(list, member("invited", CloudProjectRightsRead, false), true);
    PlaceMemberInfo(list, member("b", CloudProjectRightsRead), true);
    // The owner is passed as not registered on purpose: full rights alone bring a record to the
    // front.
    PlaceMemberInfo(list, member("owner", CloudProjectRightsFull, false), true);
    EXPECT_EQ(idsOf(list), QStringList({"owner", "a", "b", "unknown", "invited"}));
    // Without ordering the record is appended, although "c" is registered and fetched and would
    // otherwise follow "b".
    PlaceMemberInfo(list, member("c", CloudProjectRightsManage), false);
    EXPECT_EQ(idsOf(list).last(), QStringLiteral("c"));
}

TEST(ProjectMemberList, RightsTextsOfferNeitherNoneNorTheOwner)
{
    EXPECT_EQ(RightsToText(CloudProjectRightsRead), QStringLiteral("Can View"));
    EXPECT_EQ(RightsToText(CloudProjectRightsWrite), QStringLiteral("Can Edit"));
    EXPECT_EQ(RightsToText(CloudProjectRightsManage), QStringLiteral("Can Manage & Edit"));
    // Rights without a text give an empty string, so a caller has to test for that before showing
    // the result.
    EXPECT_TRUE(RightsToText(CloudProjectRightsNone).isEmpty());
    EXPECT_TRUE(RightsToText(CloudProjectRightsFull).isEmpty());
}

TEST(ProjectMemberList, AMarkedAvatarFadesHalfwayToWhiteWithHalvesToEven)
{
    // This format stores colours not multiplied by alpha. With a premultiplied one, the low alpha
    // values used here would round the colours before the fading is even applied.
    QImage image(5, 1, QImage::Format_ARGB32);
    // 0 and 2 tell the rounding modes apart: both must give 128, while rounding halves up would
    // turn 128.5 into 129 and truncating would turn 127.5 into 127.
    const int values[] = {0, 1, 2, 100, 255};
    for (int x = 0; x < 5; ++x)
        image.setPixel(x, 0, qRgba(values[x], values[x], values[x], 40 + x));
    const QImage light = LightenImage(image);
    // (c + 255) / 2: 127.5 -> 128, 128 -> 128, 128.5 -> 128, 177.5 -> 178, 255.
    const int expected[] = {128, 128, 128, 178, 255};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(qRed(light.pixel(x, 0)), expected[x]) << values[x];
        // Each pixel has its own alpha, 40 to 44, so a fade that touched alpha or mixed up pixels
        // would show.
        EXPECT_EQ(qAlpha(light.pixel(x, 0)), 40 + x);
    }
}

TEST(ProjectMemberList, TheAvatarsNotificationNamesItsUsersOrNone)
{
    // Broken JSON, a root that is not an object, a missing key and a value that is not an array
    // all end in the same empty list, so the caller cannot tell them apart.
    EXPECT_EQ(ParseUserUUIDs(QStringLiteral(R"({"user_uuids":["a","b"]})")), QStringList({"a", "b"}));
    for (const char *other : {"", "[]", R"({"user_uuids":"a"})", R"({"others":["a"]})", "not json"})
        EXPECT_TRUE(ParseUserUUIDs(QString::fromUtf8(other)).isEmpty()) << other;
}

class ProjectMembersCloudTest : public CloudClientTest {
protected:
    // The helpers return values, so they use EXPECT: the ASSERT macros return without a value and
    // compile only in void functions. After a failed call the test therefore goes on with whatever
    // the handle holds.
    void *newProject(const QString &name)
    {
        void *project = nullptr;
        EXPECT_TRUE(facade.zelmoraSyncProjectAdd(cloud, name, project, nullptr));
        return project;
    }
    // Text that does not parse to a JSON array comes back as an empty array, so callers check the
    // size before they index it.
    QJsonArray newestActivities(void *project)
    {
        QString json;
        bool noMore = false;
        EXPECT_TRUE(facade.zelmoraSyncActivityFetchProjectActivitiesOlder(project, -1, 50, json, noMore));
        return QJsonDocument::fromJson(json.toUtf8()).array();
    }
};

TEST_F(ProjectMembersCloudTest, EveryMemberChangeIsAnnouncedToTheActivityLogOfItsProject)
{
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    const std::string uuid = server.projectUUID(QStringLiteral("Finance")).toStdString();
    // Creating the project is announced as well. That notification is taken first, so that the
    // next wait answers for the member call.
    std::optional<RecordedNotification> change = waitFor("ZelmoraCloudActivityLogChanged");
    ASSERT_TRUE(change);
    EXPECT_EQ(change->subject, project);
    EXPECT_EQ(change->changedProjectUUID, uuid);
    EXPECT_TRUE(change->changedProject);

    QList<STCloudProjectMemberInfo> added;
    ASSERT_TRUE(facade.zelmoraSyncProjectMemberAdd(project, {{QStringLiteral("bob@example.com"), CloudProjectRightsRead}},
                                                   added, nullptr));
    change = waitFor("ZelmoraCloudActivityLogChanged");
    ASSERT_TRUE(change);
    EXPECT_EQ(change->changedProjectUUID, uuid);
    EXPECT_TRUE(change->changedMembers);
    EXPECT_FALSE(change->changedProject);

    // Members are added by address but updated and removed by user UUID; "u2" is the one the
    // loopback cloud gives Bob.
    ASSERT_TRUE(facade.zelmoraSyncProjectMemberUpdate(project, {{QStringLiteral("u2"), CloudProjectRightsWrite}},
                                                      nullptr, nullptr));
    ASSERT_TRUE(waitFor("ZelmoraCloudActivityLogChanged"));
    ASSERT_TRUE(facade.zelmoraSyncProjectMemberRemove(project, {QStringLiteral("u2")}, nullptr, nullptr));
    ASSERT_TRUE(waitFor("ZelmoraCloudActivityLogChanged"));

    // A refused call announces nothing.
    server.expireTokens();
    EXPECT_FALSE(facade.zelmoraSyncProjectMemberRemove(project, {QStringLiteral("u2")}, nullptr, nullptr));
    // The four are the project's creation and the add, update and removal of Bob.
    EXPECT_EQ(recorder.countOf("ZelmoraCloudActivityLogChanged"), 4);
}

TEST_F(ProjectMembersCloudTest, TheActivitiesOfMemberChangesNameTheirUserAndTheMember)
{
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    QList<STCloudProjectMemberInfo> added;
    ASSERT_TRUE(facade.zelmoraSyncProjectMemberAdd(project,
                                                   {{QStringLiteral("bob@example.com"), CloudProjectRightsRead},
                                                    {QStringLiteral("dan@example.com"), CloudProjectRightsRead}},
                                                   added, nullptr));
    // This has to stop the test on failure, since added[1] is read below. The answer keeps the
    // order of the request, so index 1 is Dan.
    ASSERT_EQ(added.size(), 2);
    ASSERT_TRUE(facade.zelmoraSyncProjectMemberUpdate(project, {{QStringLiteral("u2"), CloudProjectRightsWrite}},
                                                      nullptr, nullptr));
    ASSERT_TRUE(facade.zelmoraSyncProjectMemberRemove(project, {added[1].userUUID}, nullptr, nullptr));

    const QJsonArray page = newestActivities(project);
    // One call that adds two members leaves two activities, so two adds, an update and a removal
    // make four. The project's creation is not among them.
    ASSERT_EQ(page.size(), 4);
    // Newest first, which also reverses the two members added by one call: Dan, the second, comes
    // before Bob.
    const struct {
        const char *templateID, *object;
    } expected[] = {{"member.removed", "dan@example.com"},
                    {"member.rights", "bob@example.com"},
                    {"member.added", "dan@example.com"},
                    {"member.added", "bob@example.com"}};
    for (int i = 0; i < 4; ++i) {
        const QJsonObject item = page[i].toObject();
        EXPECT_EQ(item.value("ti").toString(), QLatin1String(expected[i].templateID)) << i;
        // The first tag is the user who made the change and the second the member concerned. Their
        // "v" differs in kind: a UUID for the user, an address for the member.
        const QJsonArray tags = item.value("tg").toArray();
        ASSERT_EQ(tags.size(), 2);
        const QJsonObject user = tags[0].toObject();
        EXPECT_EQ(user.value("v").toString(), QStringLiteral("u1"));
        EXPECT_EQ(user.value("first_name").toString(), QStringLiteral("Ann")) << "the user is named, not numbered";
        EXPECT_EQ(user.value("last_name").toString(), QStringLiteral("Lee"));
        EXPECT_EQ(user.value("user_id").toString(), QStringLiteral("ann@example.com"));
        EXPECT_EQ(tags[1].toObject().value("v").toString(), QLatin1String(expected[i].object)) << i;
    }
}

TEST_F(ProjectMembersCloudTest, APartialSuccessListsOnlyWhatTookEffect)
{
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    QList<STCloudProjectMemberInfo> added;
    ASSERT_TRUE(facade.zelmoraSyncProjectMemberAdd(project, {{QStringLiteral("bob@example.com"), CloudProjectRightsRead}},
                                                   added, nullptr));
    // The owner's rights never change: only Bob's update is in the answer.
    QList<STCloudProjectMemberUpdateEntry> updated;
    // The call succeeds although one of its two entries was not applied, so success alone does not
    // mean that every change was made; the answer list has to be compared with the request.
    ASSERT_TRUE(facade.zelmoraSyncProjectMemberUpdate(
        project, {{QStringLiteral("u1"), CloudProjectRightsRead}, {QStringLiteral("u2"), CloudProjectRightsManage}},
        &updated, nullptr));
    ASSERT_EQ(updated.size(), 1);
    EXPECT_EQ(updated[0].userUUID, QStringLiteral("u2"));
    EXPECT_EQ(updated[0].rights, CloudProjectRightsManage);
    // The loopback cloud's own records are read too, so the answer is checked against what was
    // really stored: u1 keeps full rights and u2 has the new ones.
    const QMap<QString, int> members = server.membersOf(server.projectUUID(QStringLiteral("Finance")));
    EXPECT_EQ(members.value(QStringLiteral("u1")), int(CloudProjectRightsFull));
    EXPECT_EQ(members.value(QStringLiteral("u2")), int(CloudProjectRightsManage));
}

} // namespace
