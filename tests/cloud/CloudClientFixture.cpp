#include "CloudClientFixture.h"

#include "CCCallback.h"
#include "KorInterface.h"
#include "ZelmoraCipher.h"

#include <QDir>
#include <QFile>

namespace {

constexpr qint32 ContextClouds = 2;
constexpr qint32 ClientCloudProjects = 8;
constexpr qint32 ProjectName = 0;

const char *const CloudNotifications[] = {
    "ZwsSigningIn", "ZwsSignedIn", "ZwsSignInFailed", "ZwsSignedOut", "ZwsSigningOut",
    "ZwsShowAgreementAndSignInRequired", "ZwsShow2FAAndSignInRequired", "ZwsShowVerifyEmailRequired",
    "ZwsShowBrowserWithURLRequired", "ZwsUserAvatarsFetched",
    "ZwsSignInExpired", "ZwsUserInfoChanged", "ZwsCloudInstanceInfoChanged", "ZwsUserInfoFetched",
    "ZwsUserInfoFetchFailed", "ZwsMaintenance", "ZwsMaintenanceEnded", "ZelmoraCloudActivityLogChanged",
    "JumpOpenFormForObject"};

} // namespace

void CloudClientTest::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    ASSERT_NE(server.base(), QString());
    previousSettings = qgetenv("ZELMORA_SETTINGS_DIR");
    server.addUser({"u1", "ann@example.com", "secret-pass-1", "Ann", "Lee", false, QString()});
    server.addUser({"u2", "bob@example.com", "secret-pass-2", "Bob", "Ray", true, QString()});
    server.addUser({"u3", "cy@example.com", "secret-pass-3", "Cy", "Ng", false, "424242"});
    openClient(folder.filePath("client-a"), server.base());
}

void CloudClientTest::TearDown()
{
    closeClient();
    kor::registerCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr);
    SetUserCipherKey({});
    qputenv("ZELMORA_SETTINGS_DIR", previousSettings);
}

void CloudClientTest::openClient(const QString &path, const QString &url)
{
    settings = path;
    QDir().mkpath(settings);
    qputenv("ZELMORA_SETTINGS_DIR", settings.toLocal8Bit());
    SetUserCipherKeyFile(settings + QLatin1Char('/') + QLatin1String(UserKeyFileName));
    QFile accounts(settings + QStringLiteral("/CloudAccounts.json"));
    if (!accounts.exists()) {
        ASSERT_TRUE(accounts.open(QIODevice::WriteOnly));
        accounts.write("{\"publicCloudURL\": \"" + url.toUtf8() + "\"}");
        accounts.close();
    }
    facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
    ASSERT_NE(facade.FCCHandle, nullptr);
    RegisterCCCallbackTable();
    center = kor::notificationCenterCreate(facade.FCCHandle, &NotificationRecorder::dispatch);
    for (const char *name : CloudNotifications)
        kor::notificationCenterAddObserver(center, &recorder, nullptr, "", name, nullptr, nullptr);
    const std::vector<void *> clouds = list(kor::getZelmoraContext(facade.FCCHandle), ContextClouds);
    // The public cloud first; on-prem servers a test added follow.
    ASSERT_FALSE(clouds.empty());
    cloud = clouds.front();
}

void CloudClientTest::closeClient()
{
    if (center)
        kor::notificationCenterDestroy(center);
    center = nullptr;
    if (facade.FCCHandle)
        kor::contextDestroy(facade.FCCHandle);
    facade.FCCHandle = nullptr;
    cloud = nullptr;
}

void CloudClientTest::signInPlainUser()
{
    facade.zelmoraSyncSignIn(cloud, QStringLiteral("ann@example.com"), QStringLiteral("secret-pass-1"), cloud);
    ASSERT_TRUE(waitFor("ZwsSignedIn"));
}

QByteArray CloudClientTest::accountsFile() const
{
    QFile file(settings + QStringLiteral("/CloudAccounts.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void *CloudClientTest::projectNamed(const QString &name)
{
    for (void *project : list(cloud, ClientCloudProjects))
        if (readString(project, ProjectName) == name.toStdString())
            return project;
    return nullptr;
}
