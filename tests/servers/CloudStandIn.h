// A loopback stand-in for a cloud instance: it answers the cloud protocol
// (libs/kor/cloud/CloudProtocol.md) from state held in memory: users, sign-in
// sessions, tokens, projects with members and rights, workspace files with
// revisions, and activities. Runs on a thread of its own.
#pragma once

#include <algorithm>

#include "HttpStandIn.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

#include <memory>
#include <optional>

class CloudStandIn {
public:
    struct User {
        QString uuid;
        QString userID;
        QString password;
        QString firstName;
        QString lastName;
        bool needsAgreement = false;
        QString twoFactorCode; // empty: no second factor
        bool mailVerified = true; // false: signing in asks for the mail first
        int language = 0;         // of the account's mails
        QJsonObject personalProfileSettings{}; // as the user last sent them
    };

    CloudStandIn();
    ~CloudStandIn();

    void addUser(const User &user);
    QString base() const { return m_server->base(); }
    QList<StandInRequest> requests() const { return m_server->requests(); }

    // The user answer says the service is under maintenance (503).
    void setMaintenance(bool on);
    // The "quota" member of the user answer.
    void setQuota(const QJsonObject &quota);
    // The last time the account's storage ran (almost) full: status 1 almost
    // full, 2 limit reached; unread until the client marks it read.
    void setUsageExceed(int status, qint64 time);
    bool usageExceedRead() const;
    // Every session ends, as after a sign-out elsewhere.
    void expireTokens();

    // How the stand-in's identity provider (number 0) answers its sign-in
    // page: it sends the browser back with a code for the user (the first
    // user when none is set), with an error as if the user declined, with a
    // state that is not the one it was given, or not at all (the page stays).
    enum class ProviderAnswer { Grant, Refuse, WrongState, Silent };
    void setIdentityProvider(ProviderAnswer answer, const QString &userUUID = QString());

    // ---- What the server holds, for the tests to look at or change
    bool hasToken() const;
    // The user of a Zelmora ID; nullopt when there is none.
    std::optional<User> userOf(const QString &userID) const;
    QByteArray avatarOf(const QString &userUUID) const;
    // A user's picture as the service keeps it (any bytes; a PNG normally).
    void setAvatar(const QString &userUUID, const QByteArray &picture);
    // The instance's own picture; none when empty.
    void setInstanceAvatar(const QByteArray &picture);
    // The program features the instance answer lists (all four cloud
    // features at start: 13, 14, 16, 21).
    void setFeatures(const QList<int> &features);
    QStringList projectNames() const;
    QString projectUUID(const QString &name) const;
    QMap<QString, int> membersOf(const QString &projectUUID) const; // user UUID -> rights
    void addMember(const QString &projectUUID, const QString &userUUID, int rights);
    // A project of another user; its UUID.
    QString addProject(const QString &name, const QString &ownerUUID);
    int fileCount(const QString &projectUUID) const;
    // The names of the connections a project keeps, in the order they came.
    QStringList connectionNames(const QString &projectUUID) const;
    QByteArray connectionContent(const QString &projectUUID, const QString &name) const;
    // Another client saves the connection anew as content, or deletes it.
    void changeConnection(const QString &projectUUID, const QString &name, const QByteArray &content);
    void removeConnection(const QString &projectUUID, const QString &name);
    int revisionOf(const QString &projectUUID, const QString &fileName) const;
    QByteArray contentOf(const QString &projectUUID, const QString &fileName) const;
    // A new revision by another client (by the user byUserUUID when given).
    void changeFile(const QString &projectUUID, const QString &fileName, const QByteArray &content,
                    const QString &byUserUUID = QString());
    // Another client deletes the file.
    void removeFile(const QString &projectUUID, const QString &fileName);
    // count activities at the times 1001, 1002, ...
    void addActivities(const QString &projectUUID, int count, const QString &userUUID = QString());

private:
    QString makeProject(const QString &name, const QString &ownerUUID); // under the lock
    struct Project {
        QString uuid, name, ownerUUID;
        qint64 created = 0;
        QMap<QString, int> members;
    };
    struct File {
        QString uuid, name, modifiedBy;
        int revision = 0;
        QByteArray content;
        qint64 modified = 0;
    };
    struct Activity {
        qint64 time = 0;
        QString userUUID, templateID, objectUUID, objectName;
    };
    struct Session {
        QString userUUID;
        bool agreed = false;
    };

    StandInResponse answer(const StandInRequest &request);
    StandInResponse providerPage(const QString &path, const QByteArray &target);
    StandInResponse providerSignIn(const QJsonObject &body);
    StandInResponse signInStep(const QString &userUUID, bool agreed);
    StandInResponse routeProject(const QString &userUUID, const QStringList &parts, const StandInRequest &request,
                                 const QJsonObject &body);
    QJsonObject userJson(const User &user) const;
    QJsonObject projectJson(const Project &project) const;
    QJsonObject memberJson(const QString &userUUID, int rights) const;
    const User *userByUUID(const QString &uuid) const;

    mutable QMutex m_lock;
    QList<User> m_users;
    QMap<QString, Session> m_sessions;
    QMap<QString, QString> m_tokens; // token -> user UUID
    QList<Project> m_projects;
    QMap<QString, QList<File>> m_files; // project UUID -> files
    QMap<QString, QList<File>> m_connections; // project UUID -> connections
    QMap<QString, QList<Activity>> m_activities;
    QMap<QString, QString> m_invited; // user UUID -> address of a person invited without an account
    int m_next = 1;
    bool m_maintenance = false;
    QMap<QString, QByteArray> m_avatars; // user UUID -> PNG
    QByteArray m_instanceAvatar;
    QList<int> m_features{13, 14, 16, 21};
    ProviderAnswer m_providerAnswer = ProviderAnswer::Grant;
    QString m_providerUser;
    struct ProviderCode {
        QString userUUID, redirect;
        QString challenge; // base64url of the SHA-256 of the code's verifier
    };
    QMap<QString, ProviderCode> m_providerCodes; // each good once
    QJsonObject m_quota{{"used", 120}, {"total", 1000}, {"workspaces", 60}, {"connections", 40}, {"queries", 20},
                        {"status", 0}};
    int m_usageExceedStatus = 0;
    qint64 m_usageExceedTime = 0;
    bool m_usageExceedRead = true;
    // Unix seconds of the last recorded event: the time of the event, and
    // always later than the one before, so that the order of events holds
    // and times read as they were (a stand-in that ran for minutes does not
    // stamp a new event with its start).
    qint64 m_clock = QDateTime::currentSecsSinceEpoch();
    qint64 nextMoment()
    {
        m_clock = std::max(m_clock + 1, QDateTime::currentSecsSinceEpoch());
        return m_clock;
    }
    std::unique_ptr<HttpStandIn> m_server; // last: it calls answer()
};
