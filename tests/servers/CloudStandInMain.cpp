// cloud-standin: the loopback cloud stand-in as a program of its own, for
// walking through the program by hand. It serves three users
// (ann@example.com / secret-pass-1; bob@example.com / secret-pass-2, who
// must accept changed terms; cy@example.com / secret-pass-3 with the
// second-factor code 424242) and, with a settings folder given,
// signs that folder's user in through libkor, so that the program started
// with the same folder finds a signed-in cloud with a project and a
// workspace in it (one for each workspace file given); with
// CLOUD_STANDIN_ACTIVITIES=n, n more activities in that project; with
// CLOUD_STANDIN_USAGE_EXCEED=1 or 2, an unread storage notice; with
// CLOUD_STANDIN_EXPIRE_AFTER=s, every session ends s seconds after the start.
// Its identity provider (number 0) signs ann in at once; ann, bob and the
// instance have pictures.
// It prints its address and serves until it is ended.
//
// For walking through conflicts, it reads lines on its standard input that
// act as another client of the project "Finance":
//   change <file name> <text>   bob saves <text> as a new revision (a name
//                               without blanks)
//   remove <file name>          the file is deleted from the cloud
//
//   cloud-standin [settings-folder [workspace-file ...]]
#include "CCCallback.h"
#include "CCZelmora.h"
#include "CloudStandIn.h"
#include "KorInterface.h"
#include "StandInSettings.h"
#include "ZelmoraCipher.h"
#include "libkor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

constexpr qint32 ContextClouds = 2;
const QString PublicCloud = QStringLiteral("5c0e7a2e-8d1b-4f3a-9e61-2b7d0c4a9f10");
// Well-formed user UUIDs, as the service gives them.
const QString Ann = QStringLiteral("6b1f3c2a-0d4e-4a5b-8c7d-1e2f3a4b5c01");
const QString Bob = QStringLiteral("6b1f3c2a-0d4e-4a5b-8c7d-1e2f3a4b5c02");
const QString Cy = QStringLiteral("6b1f3c2a-0d4e-4a5b-8c7d-1e2f3a4b5c03");

bool signInThrough(const QString &settings, const QString &base, const QStringList &workspaces)
{
    QFile accounts(settings + QStringLiteral("/CloudAccounts.json"));
    if (!accounts.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    accounts.write("{\"publicCloudURL\": \"" + base.toUtf8() + "\"}");
    accounts.close();
    LoadLibkor();
    TCCZelmora facade;
    facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
    RegisterCCCallbackTable();
    void *product = kor::getZelmoraContext(facade.FCCHandle);
    void *reader = facade.beginReadAccess(product);
    void *cloud = kor::objectReadObject(reader, ContextClouds, 0);
    facade.endAccess(reader);
    facade.zelmoraSyncSignIn(cloud, QStringLiteral("ann@example.com"), QStringLiteral("secret-pass-1"), nullptr);
    for (int i = 0; i < 100 && !facade.zelmoraSyncIsSignedIn(PublicCloud); ++i)
        QThread::msleep(50);
    bool ok = facade.zelmoraSyncIsSignedIn(PublicCloud);
    void *project = nullptr;
    ok = ok && facade.zelmoraSyncProjectAdd(cloud, QStringLiteral("Finance"), project, nullptr);
    for (const QString &workspace : workspaces) {
        void *file = nullptr;
        ok = ok && facade.zelmoraSyncProjectAddWorkspaceFile(project, workspace, file);
    }
    if (ok && !workspaces.isEmpty()) {
        bool warning = false;
        ok = facade.zelmoraSyncUploadPending(cloud, warning, nullptr);
    }
    kor::contextDestroy(facade.FCCHandle);
    return ok;
}

// A round picture of one colour, as a PNG.
QByteArray picture(const QColor &colour)
{
    QImage image(96, 96, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(0, 0, 96, 96);
    painter.setBrush(Qt::white);
    painter.drawEllipse(30, 16, 36, 36);
    painter.drawEllipse(14, 58, 68, 60);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (application.arguments().value(1) == QLatin1String("--check")) {
        if (!UseStandInSettingsFolder(application.arguments().value(2)))
            return 2;
        LoadLibkor();
        TCCZelmora facade;
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        RegisterCCCallbackTable();
        kor::getZelmoraContext(facade.FCCHandle);
        std::printf("signed in: %d\n", int(facade.zelmoraSyncIsSignedIn(PublicCloud)));
        return 0;
    }
    CloudStandIn server;
    server.addUser({Ann, "ann@example.com", "secret-pass-1", "Ann", "Lee", false, QString()});
    // For walking the sign-in pages: a second factor, and changed terms.
    server.addUser({Bob, "bob@example.com", "secret-pass-2", "Bob", "Ray", true, QString()});
    server.addUser({Cy, "cy@example.com", "secret-pass-3", "Cy", "Ng", false, QStringLiteral("424242")});
    server.setAvatar(Ann, picture(QColor(0x2e, 0x7d, 0x32)));
    server.setAvatar(Bob, picture(QColor(0x15, 0x65, 0xc0)));
    server.setInstanceAvatar(picture(QColor(0xef, 0x6c, 0x00)));
    // For walking the maintenance page.
    if (qEnvironmentVariableIsSet("CLOUD_STANDIN_MAINTENANCE"))
        server.setMaintenance(true);
    // For walking the cloud badge: with CLOUD_STANDIN_USAGE_EXCEED=1 (almost
    // full) or 2 (limit reached), an unread storage notice of that status.
    if (const int status = qEnvironmentVariableIntValue("CLOUD_STANDIN_USAGE_EXCEED"); status > 0)
        server.setUsageExceed(status, QDateTime::currentSecsSinceEpoch());
    const QStringList arguments = application.arguments();
    if (arguments.size() > 1 && !UseStandInSettingsFolder(arguments[1]))
        return 2;
    if (arguments.size() > 1 && !signInThrough(arguments[1], server.base(), arguments.mid(2))) {
        std::fprintf(stderr, "The sign-in through libkor failed.\n");
        return 1;
    }
    // For walking the activity log's paging: that many more activities of
    // ann in the project "Finance".
    if (const int count = qEnvironmentVariableIntValue("CLOUD_STANDIN_ACTIVITIES"); count > 0)
        server.addActivities(server.projectUUID(QStringLiteral("Finance")), count, Ann);
    // bob works in "Finance" too, so that his changes show his name.
    if (arguments.size() > 1)
        server.addMember(server.projectUUID(QStringLiteral("Finance")), Bob, 2);
    // For walking the expired-session page: every session ends after that
    // many seconds.
    if (const int seconds = qEnvironmentVariableIntValue("CLOUD_STANDIN_EXPIRE_AFTER"); seconds > 0)
        QTimer::singleShot(seconds * 1000, &application, [&server] { server.expireTokens(); });
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&server, &input] {
        char line[4096];
        if (!std::fgets(line, sizeof line, stdin)) {
            input.setEnabled(false);
            return;
        }
        const QString text = QString::fromUtf8(line).trimmed();
        const QString command = text.section(QLatin1Char(' '), 0, 0);
        const QString file = text.section(QLatin1Char(' '), 1, 1);
        const QString project = server.projectUUID(QStringLiteral("Finance"));
        if (command == QLatin1String("change") && !file.isEmpty())
            server.changeFile(project, file, text.section(QLatin1Char(' '), 2).toUtf8(), Bob);
        else if (command == QLatin1String("remove") && !file.isEmpty())
            server.removeFile(project, text.section(QLatin1Char(' '), 1));
        else
            std::fprintf(stderr, "Unknown command: %s\n", qPrintable(text));
    });
    std::printf("%s\n", qPrintable(server.base()));
    std::fflush(stdout);
    return application.exec();
}
