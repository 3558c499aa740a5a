// Other users' pictures and the instance's own, from the stand-in into the
// cache: fetched once a run, only a PNG kept, nothing kept otherwise.
#include "CloudClientFixture.h"

#include "CCZelmora.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace {

const QString PictureCloudUUID = QStringLiteral("5c0e7a2e-8d1b-4f3a-9e61-2b7d0c4a9f10");
const QByteArray MemberPng = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray("bob's picture");

QByteArray pictureFileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int avatarRequestsFor(const CloudStandIn &server, const QString &userUUID)
{
    int count = 0;
    for (const StandInRequest &request : server.requests())
        if (request.target == "/api/v1/users/" + userUUID.toUtf8() + "/avatar")
            ++count;
    return count;
}

struct MemberPictureCase {
    const char *name;
    QByteArray served; // empty: the user has none (404)
    bool kept;
};

class MemberPictureTest : public CloudClientTest, public ::testing::WithParamInterface<MemberPictureCase> {};

TEST_P(MemberPictureTest, AnotherUsersPictureIsCachedOnlyWhenItIsAPng)
{
    const MemberPictureCase &c = GetParam();
    if (!c.served.isEmpty())
        server.setAvatar(QStringLiteral("u2"), c.served);
    signInPlainUser();
    const QString path = facade.zelmoraSyncObtainUserAvatarImagePathWithUUID(PictureCloudUUID, QStringLiteral("u2"));
    ASSERT_TRUE(path.startsWith(settings + QLatin1Char('/'))) << path.toStdString();
    EXPECT_TRUE(path.contains(QStringLiteral("/users/u2/")));
    if (c.kept) {
        const auto fetched = waitFor("ZwsUserAvatarsFetched");
        ASSERT_TRUE(fetched);
        EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(fetched->userText)).object().value("user_uuids"),
                  QJsonArray{QStringLiteral("u2")});
        EXPECT_EQ(pictureFileContent(path), c.served);
    } else {
        for (int i = 0; i < 100 && avatarRequestsFor(server, QStringLiteral("u2")) == 0; ++i)
            QThread::msleep(20);
        QThread::msleep(200);
        EXPECT_FALSE(QFile::exists(path)) << "the window shows its default picture";
    }
    // Asked again in the same run, the cache answers.
    EXPECT_EQ(facade.zelmoraSyncObtainUserAvatarImagePathWithUUID(PictureCloudUUID, QStringLiteral("u2")), path);
    QThread::msleep(200);
    EXPECT_EQ(avatarRequestsFor(server, QStringLiteral("u2")), 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, MemberPictureTest,
                         ::testing::Values(MemberPictureCase{"APng", MemberPng, true},
                                           MemberPictureCase{"NoPicture", QByteArray(), false},
                                           MemberPictureCase{"NotAPicture", QByteArray("<html>not a picture</html>"),
                                                             false},
                                           MemberPictureCase{"OverTheCap",
                                                             QByteArray("\x89PNG\r\n\x1a\n", 8) +
                                                                 QByteArray(5 * 1024 * 1024, 'x'),
                                                             false}),
                         [](const ::testing::TestParamInfo<MemberPictureCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(CloudClientTest, NoPictureIsAskedForWhileSignedOutOrForAUuidThatCannotNameAUser)
{
    EXPECT_TRUE(facade.zelmoraSyncObtainUserAvatarImagePathWithUUID(PictureCloudUUID, QStringLiteral("u2")).isEmpty());
    signInPlainUser();
    EXPECT_TRUE(
        facade.zelmoraSyncObtainUserAvatarImagePathWithUUID(PictureCloudUUID, QStringLiteral("../../u2")).isEmpty());
    QThread::msleep(200);
    for (const StandInRequest &request : server.requests())
        EXPECT_FALSE(request.target.contains("/avatar")) << request.target.constData();
}

TEST_F(CloudClientTest, TheInstancePictureComesWithTheInstanceFacts)
{
    EXPECT_TRUE(facade.zwsObtainCloudInstanceAvatarImagePath(PictureCloudUUID).isEmpty());
    server.setInstanceAvatar(MemberPng);
    facade.zwsFetchCloudInstanceInfoAsync(PictureCloudUUID);
    ASSERT_TRUE(waitFor("ZwsCloudInstanceInfoChanged"));
    const QString path = facade.zwsObtainCloudInstanceAvatarImagePath(PictureCloudUUID);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(pictureFileContent(path), MemberPng);
}

} // namespace
