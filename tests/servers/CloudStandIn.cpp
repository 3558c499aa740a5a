/*
 * Plays a cloud service over loopback HTTP with everything kept in memory: users, sign-ins,
 * projects, members, files, connections and activities. Each request enters through answer(),
 * which serves the routes open to anyone, then asks for a bearer token, and passes routes below a
 * project on to routeProject(). The public methods let a test prepare or inspect the same state,
 * and they and answer() take the one lock, so the private helpers run with it held and do not take
 * it themselves. A sign-in moves through signInStep() until it yields a token. One counter,
 * m_next, numbers projects, sessions, codes, tokens, signed-up users and invitations, so no two
 * share a number.
 */
#include "CloudStandIn.h"

#include <limits>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>

namespace {

StandInResponse json(int status, const QJsonObject &object)
{
    return {status, QJsonDocument(object).toJson(QJsonDocument::Compact)};
}

// The plain form of a refusal, with the reason under "error". Refusals that carry more, such as
// the 409 with its revision, are built with json() directly.
StandInResponse failure(int status, const QString &text) { return json(status, {{"error", text}}); }

} // namespace

CloudStandIn::CloudStandIn()
    : m_server(std::make_unique<HttpStandIn>([this](const StandInRequest &request) { return answer(request); }))
{
}

// The server goes first because its handler reads the other members, which are destroyed only
// after this body has run.
CloudStandIn::~CloudStandIn() { m_server.reset(); }

void CloudStandIn::addUser(const User &user)
{
    QMutexLocker locker(&m_lock);
    m_users.append(user);
}

void CloudStandIn::setMaintenance(bool on)
{
    QMutexLocker locker(&m_lock);
    m_maintenance = on;
}

void CloudStandIn::setQuota(const QJsonObject &quota)
{
    QMutexLocker locker(&m_lock);
    m_quota = quota;
}

// A newly set state starts as unread, whatever the client had marked before; the route
// user/usageExceed/read sets the flag again.
void CloudStandIn::setUsageExceed(int status, qint64 time)
{
    QMutexLocker locker(&m_lock);
    m_usageExceedStatus = status;
    m_usageExceedTime = time;
    m_usageExceedRead = false;
}

bool CloudStandIn::usageExceedRead() const
{
    QMutexLocker locker(&m_lock);
    return m_usageExceedRead;
}

// Signed-in clients get 401 at their next request that needs a token. Pending sign-in sessions and
// provider codes stay valid.
void CloudStandIn::expireTokens()
{
    QMutexLocker locker(&m_lock);
    m_tokens.clear();
}

// The setting holds for each later provider request until it is changed. An empty userUUID stands
// for the first user added.
void CloudStandIn::setIdentityProvider(ProviderAnswer answer, const QString &userUUID)
{
    QMutexLocker locker(&m_lock);
    m_providerAnswer = answer;
    m_providerUser = userUUID;
}

// The provider's sign-in page, GET /idp/<n>/authorize?redirect_uri=..&state=..
// &code_challenge=..&code_challenge_method=S256: the stand-in's provider asks
// nothing and answers at once as set.
StandInResponse CloudStandIn::providerPage(const QString &path, const QByteArray &target)
{
    // Runs under the lock that answer() holds. StandInResponse is filled step by step here because
    // the page may end as an error, as plain text or as a redirect.
    StandInResponse page;
    page.contentType = "text/html";
    // Without a question mark indexOf gives -1 and the whole target is parsed as a query; the
    // items asked for below are then missing and the request ends in the 400.
    const QUrlQuery query(QString::fromUtf8(target.mid(target.indexOf('?') + 1)));
    const QUrl redirect(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    const QString challenge = query.queryItemValue(QStringLiteral("code_challenge"), QUrl::FullyDecoded);
    // The provider sends codes only back to this computer, and only to a
    // sign-in that can prove its exchange.
    if (path != QLatin1String("/idp/0/authorize") || redirect.scheme() != QLatin1String("http") ||
        redirect.host() != QLatin1String("127.0.0.1") || state.isEmpty() || challenge.size() != 43 ||
        query.queryItemValue(QStringLiteral("code_challenge_method")) != QLatin1String("S256")) {
        // The challenge is a SHA-256 in base64url without padding: 32 bytes are 256 bits, and at 6
        // bits a character that makes 43 characters. Any other length cannot match a proof later.
        // The refusal is a page and not a redirect, since the address itself may be what is wrong.
        page.status = 400;
        page.body = "<html><body>This sign-in request is not valid.</body></html>";
        return page;
    }
    // No redirect is sent, so a client waiting for its callback gets none, as when a user leaves
    // the page open.
    if (m_providerAnswer == ProviderAnswer::Silent) {
        page.body = "<html><body>Choose an account.</body></html>";
        return page;
    }
    QUrlQuery back;
    if (m_providerAnswer == ProviderAnswer::Refuse) {
        back.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
    } else {
        // WrongState takes this branch too: its code is a real one and only the state sent back
        // differs, so it is the client's own comparison of the state that gets tested.
        const QString code = QStringLiteral("code-%1").arg(m_next++);
        const QString user = m_providerUser.isEmpty() && !m_users.isEmpty() ? m_users.first().uuid : m_providerUser;
        // The code remembers the address and the challenge it was asked for with, since
        // providerSignIn compares both when the code is exchanged.
        m_providerCodes.insert(code, {user, redirect.toString(), challenge});
        back.addQueryItem(QStringLiteral("code"), code);
    }
    back.addQueryItem(QStringLiteral("state"),
                      m_providerAnswer == ProviderAnswer::WrongState ? state + QLatin1Char('x') : state);
    // setQuery replaces a query the redirect address already had; scheme, host, port and path
    // stay.
    QUrl to = redirect;
    to.setQuery(back);
    page.status = 302;
    page.location = to.toEncoded();
    return page;
}

// POST /api/v1/signin/idp: a provider's code, good once and only with the
// address it was sent to and the verifier whose SHA-256 came with the
// request for it, signs its user in.
StandInResponse CloudStandIn::providerSignIn(const QJsonObject &body)
{
    // The caller holds the lock. The default of -1 keeps a body without "idp" from passing as
    // provider 0.
    const QString code = body.value("code").toString();
    if (body.value("idp").toInt(-1) != 0 || !m_providerCodes.contains(code))
        return failure(401, QStringLiteral("The identity provider's code is not valid."));
    // take removes the code before the other checks, so a failed exchange uses it up as well and a
    // second try needs a new code.
    const ProviderCode known = m_providerCodes.take(code);
    const QByteArray verifier = body.value("codeVerifier").toString().toUtf8();
    const QString proof = QString::fromLatin1(
        QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    // The user is looked up here because signInStep uses the user it finds without a check. An
    // empty verifier is refused separately, as it too has a hash that a challenge could equal.
    if (known.redirect != body.value("redirectURI").toString() || verifier.isEmpty() || proof != known.challenge ||
        !userByUUID(known.userUUID))
        return failure(401, QStringLiteral("The identity provider's code is not valid."));
    return signInStep(known.userUUID, false);
}

void CloudStandIn::setAvatar(const QString &userUUID, const QByteArray &picture)
{
    QMutexLocker locker(&m_lock);
    m_avatars[userUUID] = picture;
}

void CloudStandIn::setInstanceAvatar(const QByteArray &picture)
{
    QMutexLocker locker(&m_lock);
    m_instanceAvatar = picture;
}

void CloudStandIn::setFeatures(const QList<int> &features)
{
    QMutexLocker locker(&m_lock);
    m_features = features;
}

// Returns an empty array for a user without a picture. value() does not create an entry, which
// matters because the avatar routes decide by contains().
QByteArray CloudStandIn::avatarOf(const QString &userUUID) const
{
    QMutexLocker locker(&m_lock);
    return m_avatars.value(userUUID);
}

bool CloudStandIn::hasToken() const
{
    QMutexLocker locker(&m_lock);
    return !m_tokens.isEmpty();
}

QStringList CloudStandIn::projectNames() const
{
    QMutexLocker locker(&m_lock);
    QStringList names;
    for (const Project &project : m_projects)
        names << project.name;
    return names;
}

// The first project of that name is taken, as names may repeat; an empty string means there is
// none.
QString CloudStandIn::projectUUID(const QString &name) const
{
    QMutexLocker locker(&m_lock);
    for (const Project &project : m_projects)
        if (project.name == name)
            return project.uuid;
    return {};
}

// The map goes from user UUID to rights and includes invited people without an account. It is a
// copy, so it stays as it was when later requests change the project.
QMap<QString, int> CloudStandIn::membersOf(const QString &projectUUID) const
{
    QMutexLocker locker(&m_lock);
    for (const Project &project : m_projects)
        if (project.uuid == projectUUID)
            return project.members;
    return {};
}

QString CloudStandIn::addProject(const QString &name, const QString &ownerUUID)
{
    QMutexLocker locker(&m_lock);
    return makeProject(name, ownerUUID);
}

// Expects the lock to be held: answer() calls it while answering, and addProject() is the locking
// entry for tests. The owner becomes a member with rights 4, above the 2 needed to change files
// and connections and the 3 needed to rename or to manage members. The project goes to the end of
// the list, where answer() picks it up with last().
QString CloudStandIn::makeProject(const QString &name, const QString &ownerUUID)
{
    Project project;
    project.uuid = QStringLiteral("p%1").arg(m_next++);
    project.name = name;
    project.ownerUUID = ownerUUID;
    project.created = nextMoment();
    project.members[ownerUUID] = 4;
    m_projects.append(project);
    return project.uuid;
}

// An existing member gets the new rights in place of the old. No activity is recorded, unlike the
// members/add route, and an unknown project is ignored.
void CloudStandIn::addMember(const QString &projectUUID, const QString &userUUID, int rights)
{
    QMutexLocker locker(&m_lock);
    for (Project &project : m_projects)
        if (project.uuid == projectUUID)
            project.members.insert(userUUID, rights);
}

int CloudStandIn::fileCount(const QString &projectUUID) const
{
    QMutexLocker locker(&m_lock);
    return int(m_files.value(projectUUID).size());
}

QStringList CloudStandIn::connectionNames(const QString &projectUUID) const
{
    QMutexLocker locker(&m_lock);
    QStringList names;
    for (const File &connection : m_connections.value(projectUUID))
        names.append(connection.name);
    return names;
}

QByteArray CloudStandIn::connectionContent(const QString &projectUUID, const QString &name) const
{
    QMutexLocker locker(&m_lock);
    for (const File &connection : m_connections.value(projectUUID))
        if (connection.name == name)
            return connection.content;
    return {};
}

// Acts as another client's save: the revision goes up, so a client that still holds the former one
// gets 409 when it saves. modifiedBy is left as it was, and a name that is not found changes
// nothing.
void CloudStandIn::changeConnection(const QString &projectUUID, const QString &name, const QByteArray &content)
{
    QMutexLocker locker(&m_lock);
    for (File &connection : m_connections[projectUUID])
        if (connection.name == name) {
            connection.content = content;
            connection.modified = nextMoment();
            ++connection.revision;
        }
}

void CloudStandIn::removeConnection(const QString &projectUUID, const QString &name)
{
    QMutexLocker locker(&m_lock);
    m_connections[projectUUID].removeIf([&](const File &connection) { return connection.name == name; });
}

// 0 means that there is no such file, since a file saved through the route starts at revision 1.
int CloudStandIn::revisionOf(const QString &projectUUID, const QString &fileName) const
{
    QMutexLocker locker(&m_lock);
    for (const File &file : m_files.value(projectUUID))
        if (file.name == fileName)
            return file.revision;
    return 0;
}

QByteArray CloudStandIn::contentOf(const QString &projectUUID, const QString &fileName) const
{
    QMutexLocker locker(&m_lock);
    for (const File &file : m_files.value(projectUUID))
        if (file.name == fileName)
            return file.content;
    return {};
}

// Stands for a change made elsewhere, with a new revision and time but no entry among the
// activities. With an empty byUserUUID the last editor stays the same.
void CloudStandIn::changeFile(const QString &projectUUID, const QString &fileName, const QByteArray &content,
                              const QString &byUserUUID)
{
    QMutexLocker locker(&m_lock);
    for (File &file : m_files[projectUUID]) {
        if (file.name == fileName) {
            file.content = content;
            ++file.revision;
            file.modified = nextMoment();
            if (!byUserUUID.isEmpty())
                file.modifiedBy = byUserUUID;
        }
    }
}

void CloudStandIn::removeFile(const QString &projectUUID, const QString &fileName)
{
    QMutexLocker locker(&m_lock);
    m_files[projectUUID].removeIf([&](const File &file) { return file.name == fileName; });
}

void CloudStandIn::addActivities(const QString &projectUUID, int count, const QString &userUUID)
{
    QMutexLocker locker(&m_lock);
    // The members of a braced list are evaluated from left to right, so m_clock is read for the
    // name after nextMoment() has run. The object UUID is empty, which hides these entries from a
    // request that filters by object.
    for (int i = 0; i < count; ++i)
        m_activities[projectUUID].append({nextMoment(), userUUID, QStringLiteral("file.saved"), QString(),
                                          QStringLiteral("item %1").arg(m_clock)});
}

// The ID is compared without regard to case. A copy is returned, so the caller can use it after
// the lock is released.
std::optional<CloudStandIn::User> CloudStandIn::userOf(const QString &userID) const
{
    QMutexLocker locker(&m_lock);
    for (const User &user : m_users)
        if (user.userID.compare(userID, Qt::CaseInsensitive) == 0)
            return user;
    return std::nullopt;
}

// The pointer leads into m_users, so it holds only under the lock and until a user is appended. It
// is null for an invited person, who has a UUID but no account.
const CloudStandIn::User *CloudStandIn::userByUUID(const QString &uuid) const
{
    for (const User &user : m_users)
        if (user.uuid == uuid)
            return &user;
    return nullptr;
}

QJsonObject CloudStandIn::userJson(const User &user) const
{
    return {{"uuid", user.uuid}, {"userID", user.userID}, {"firstName", user.firstName}, {"lastName", user.lastName}};
}

// The rights are not included, because they depend on who asks; callers add them. An owner without
// a user entry gives empty names.
QJsonObject CloudStandIn::projectJson(const Project &project) const
{
    const User *owner = userByUUID(project.ownerUUID);
    return {{"uuid", project.uuid},
            {"name", project.name},
            {"ownerUUID", project.ownerUUID},
            {"ownerUserID", owner ? owner->userID : QString()},
            {"ownerFullName", owner ? owner->firstName + ' ' + owner->lastName : QString()},
            {"members", int(project.members.size())},
            {"created", project.created},
            {"modified", project.created}};
}

// Somebody invited has no user entry, so the address comes from m_invited, the names are empty and
// "registered" is false.
QJsonObject CloudStandIn::memberJson(const QString &userUUID, int rights) const
{
    const User *user = userByUUID(userUUID);
    return {{"userUUID", userUUID},
            {"userID", user ? user->userID : m_invited.value(userUUID)},
            {"firstName", user ? user->firstName : QString()},
            {"lastName", user ? user->lastName : QString()},
            {"rights", rights},
            {"registered", user != nullptr}};
}

// The next step of a sign-in whose identifier and password were right.
StandInResponse CloudStandIn::signInStep(const QString &userUUID, bool agreed)
{
    // The user must exist, as the pointer is used unchecked. The steps come in a fixed order: mail
    // verification, agreement, second factor, token. Each open step answers with 200, the name of
    // the step and a new session instead of a token. For a verified user with an agreement and a
    // code to give, sign-in gives "agreement", accepting it gives "2fa", and the right code gives
    // the token.
    const User *user = userByUUID(userUUID);
    if (!user->mailVerified) {
        const QString session = QStringLiteral("s%1").arg(m_next++);
        m_sessions[session] = {userUUID, agreed};
        return json(200, {{"next", "verifyEmail"}, {"session", session}});
    }
    if (user->needsAgreement && !agreed) {
        const QString session = QStringLiteral("s%1").arg(m_next++);
        m_sessions[session] = {userUUID, false};
        return json(200, {{"next", "agreement"}, {"session", session}});
    }
    if (!user->twoFactorCode.isEmpty()) {
        const QString session = QStringLiteral("s%1").arg(m_next++);
        // Whoever gets here has agreed or did not need to, so the session is stored as agreed.
        m_sessions[session] = {userUUID, true};
        return json(200, {{"next", "2fa"},
                          {"session", session},
                          {"method", 1},
                          {"maskedInfo", "a***@example.com"},
                          {"resendInterval", 30}});
    }
    const QString token = QStringLiteral("token-%1-%2").arg(userUUID).arg(m_next++);
    m_tokens[token] = userUUID;
    return json(200, {{"token", token}, {"user", userJson(*user)}});
}

StandInResponse CloudStandIn::answer(const StandInRequest &request)
{
    // Held for the whole request, so requests and test calls see each other's changes complete.
    // Nothing called from here may take the lock again.
    QMutexLocker locker(&m_lock);
    const QByteArray target = request.target;
    const qsizetype question = target.indexOf('?');
    const QString path = QString::fromUtf8(question < 0 ? target : target.left(question));
    // The terms lie outside the API path and need no token, as they are read before a sign-in is
    // finished.
    if (path == QLatin1String("/zelmoracloud/ZelmoraCloudLicenseAgreement.rtf")) {
        StandInResponse terms;
        terms.contentType = "application/rtf";
        terms.body = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Stand-in Terms of Service\\par "
                     "Use the stand-in kindly.\\par}";
        return terms;
    }
    if (path.startsWith(QLatin1String("/idp/")))
        return providerPage(path, target);
    if (!path.startsWith(QLatin1String("/api/v1/")))
        return failure(404, QStringLiteral("Unknown path."));
    // The prefix "/api/v1/" is 8 characters long. "/api/v1/projects/p1/files" becomes the parts
    // projects, p1 and files; empty parts are dropped, so a doubled or trailing slash makes no
    // difference to the route.
    const QStringList parts = path.mid(8).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString route = parts.join(QLatin1Char('/'));

    // The routes from here down to the check of the Authorization header are open to clients that
    // are not signed in.
    if (route == QLatin1String("instance")) {
        QJsonArray features;
        for (int feature : std::as_const(m_features))
            features.append(feature);
        return json(200, {{"uuid", "stand-in"},
                          {"name", "Stand-in cloud"},
                          {"companyName", "Loopback Ltd"},
                          {"serverName", "stand-in"},
                          {"webURL", "https://cloud.example"},
                          {"idps", QJsonArray{0}},
                          {"features", features}});
    }
    // A wrong ID and a wrong password get the same answer. Right ones do not give a token yet:
    // signInStep decides what is still to be done.
    if (route == QLatin1String("signin")) {
        for (const User &user : m_users)
            if (user.userID == body.value("userID").toString() && user.password == body.value("password").toString())
                return signInStep(user.uuid, false);
        return failure(401, QStringLiteral("The Zelmora ID or the password is wrong."));
    }
    if (route == QLatin1String("instance/avatar")) {
        if (m_instanceAvatar.isEmpty())
            return failure(404, QStringLiteral("No avatar."));
        return json(200, {{"content", QString::fromLatin1(m_instanceAvatar.toBase64())}});
    }
    if (route == QLatin1String("signin/idp"))
        return providerSignIn(body);
    if (route == QLatin1String("signin/agreement")) {
        const QString session = body.value("session").toString();
        if (!m_sessions.contains(session))
            return failure(401, QStringLiteral("The sign-in has expired."));
        // The session is taken before the answer is looked at, so declining ends it too and the
        // user has to sign in again.
        const Session pending = m_sessions.take(session);
        if (!body.value("accept").toBool())
            return failure(401, QStringLiteral("The agreement must be accepted to sign in."));
        // Passing true keeps signInStep from asking for the agreement a second time; the second
        // factor may still follow.
        return signInStep(pending.userUUID, true);
    }
    if (route == QLatin1String("signin/2fa")) {
        const QString session = body.value("session").toString();
        if (!m_sessions.contains(session))
            return failure(401, QStringLiteral("The sign-in has expired."));
        const User *user = userByUUID(m_sessions[session].userUUID);
        // A wrong code leaves the session in place, so the user can try again with it. Only the
        // right code removes it.
        if (body.value("code").toString() != user->twoFactorCode)
            return failure(401, QStringLiteral("The verification code is wrong."));
        m_sessions.remove(session);
        // The token is made here and not by signInStep, which would find the user's code still set
        // and ask for the second factor again.
        const QString token = QStringLiteral("token-%1-%2").arg(user->uuid).arg(m_next++);
        m_tokens[token] = user->uuid;
        return json(200, {{"token", token}, {"user", userJson(*user)}});
    }
    if (route == QLatin1String("users") && request.method == "POST") {
        User made;
        made.userID = body.value("userID").toString();
        made.password = body.value("password").toString();
        made.firstName = body.value("firstName").toString();
        made.lastName = body.value("lastName").toString();
        made.language = body.value("language").toInt();
        made.mailVerified = false;
        if (!body.value("acceptAgreement").toBool())
            return failure(400, QStringLiteral("The agreement must be accepted to sign up."));
        // The comparison ignores case, so an address that differs only in capitals counts as
        // taken. The user is appended after the checks, so a refused sign-up leaves nothing
        // behind.
        for (const User &user : m_users)
            if (user.userID.compare(made.userID, Qt::CaseInsensitive) == 0)
                return failure(409, QStringLiteral("A Zelmora ID with this mail address exists already."));
        made.uuid = QStringLiteral("signed-up-%1").arg(m_next++);
        m_users.append(made);
        // The new user's mail is not verified, so the answer is the verifyEmail step with a
        // session and not a token.
        return signInStep(made.uuid, true);
    }
    // Nothing is sent and the session is not looked at; the client just gets its success.
    if (route == QLatin1String("signin/2fa/resend") || route == QLatin1String("signin/verifyEmail/resend"))
        return json(200, {});

    // From here on each route needs a token. "Bearer " is 7 characters long, and what mid(7) cuts
    // from a header of another form is not used, since the prefix is tested first.
    const QByteArray authorization = request.header("Authorization");
    const QString token = QString::fromUtf8(authorization.mid(7));
    if (!authorization.startsWith("Bearer ") || !m_tokens.contains(token))
        return failure(401, QStringLiteral("Please sign in again."));
    const QString userUUID = m_tokens.value(token);
    // Only the token of this request ends; other sign-ins of the same user go on.
    if (route == QLatin1String("signout")) {
        m_tokens.remove(token);
        return json(200, {});
    }
    if (route == QLatin1String("user/avatar")) {
        if (request.method == "POST") {
            // Pictures travel as base64 inside JSON and are stored decoded, so avatarOf() gives a
            // test the plain bytes.
            m_avatars[userUUID] = QByteArray::fromBase64(body.value("content").toString().toLatin1());
            return json(200, {});
        }
        if (!m_avatars.contains(userUUID))
            return failure(404, QStringLiteral("No avatar."));
        return json(200, {{"content", QString::fromLatin1(m_avatars.value(userUUID).toBase64())}});
    }
    if (parts.size() == 3 && parts[0] == QLatin1String("users") && parts[2] == QLatin1String("avatar")) {
        if (!m_avatars.contains(parts[1]))
            return failure(404, QStringLiteral("No avatar."));
        return json(200, {{"content", QString::fromLatin1(m_avatars.value(parts[1]).toBase64())}});
    }
    if (route == QLatin1String("user/avatar/delete")) {
        m_avatars.remove(userUUID);
        return json(200, {});
    }
    if (route == QLatin1String("user")) {
        // Maintenance shows in this route alone, and the extra field tells it apart from other
        // failures. The token is checked first, so an expired one still gets 401.
        if (m_maintenance)
            return json(503, {{"error", "The service is under maintenance."}, {"maintenance", true}});
        // A token is given only to a user that was found, and users are not removed here, so the
        // pointer is not null.
        const User *known = userByUUID(userUUID);
        QJsonObject user = userJson(*known);
        user.insert(QStringLiteral("quota"), m_quota);
        if (!known->personalProfileSettings.isEmpty())
            user.insert(QStringLiteral("personalProfileSettings"), known->personalProfileSettings);
        user.insert(QStringLiteral("usageExceed"), QJsonObject{{"status", m_usageExceedStatus},
                                                               {"time", m_usageExceedTime},
                                                               {"read", m_usageExceedRead}});
        return json(200, user);
    }
    // The body replaces the stored settings as a whole; keys it leaves out are gone. The user
    // route leaves the field out while the settings are empty.
    if (route == QLatin1String("user/personalProfileSettings") && request.method == "POST") {
        for (User &user : m_users)
            if (user.uuid == userUUID)
                user.personalProfileSettings = body;
        return json(200, {});
    }
    if (route == QLatin1String("user/usageExceed/read")) {
        m_usageExceedRead = true;
        return json(200, {});
    }
    // The IDs are those that the activities carry as templateID, so a new kind of activity needs
    // its text here as well.
    if (route == QLatin1String("templates"))
        return json(200, {{"templates", QJsonArray{QJsonObject{{"id", "file.saved"}, {"content", "[u] saved [o]"}},
                                                   QJsonObject{{"id", "member.added"}, {"content", "[u] invited [o]"}},
                                                   QJsonObject{{"id", "member.rights"}, {"content", "[u] changed the rights of [o]"}},
                                                   QJsonObject{{"id", "member.removed"}, {"content", "[u] removed [o] from the project"}}}}});
    if (route == QLatin1String("projects") && request.method == "GET") {
        QJsonArray list;
        for (const Project &project : m_projects)
            if (project.members.contains(userUUID)) {
                QJsonObject item = projectJson(project);
                // The rights are those of the user who asks, so the same project can carry
                // different ones for different members.
                item.insert("rights", project.members.value(userUUID));
                list.append(item);
            }
        return json(200, {{"projects", list}});
    }
    // GET was handled above, so any other method creates a project. makeProject appends it, which
    // makes last() the new one.
    if (route == QLatin1String("projects")) {
        makeProject(body.value("name").toString(), userUUID);
        QJsonObject item = projectJson(m_projects.last());
        item.insert("rights", 4);
        return json(200, item);
    }
    // At least three parts are required, so routeProject can read parts[1] and parts[2] without a
    // check; a bare projects/p1 is an unknown path.
    if (parts.size() >= 3 && parts[0] == QLatin1String("projects"))
        return routeProject(userUUID, parts, request, body);
    return failure(404, QStringLiteral("Unknown path."));
}

StandInResponse CloudStandIn::routeProject(const QString &userUUID, const QStringList &parts,
                                           const StandInRequest &request, const QJsonObject &body)
{
    // The caller holds the lock. Membership is part of the search, so somebody outside the project
    // gets the same 404 as for a project that does not exist. The pointer leads into m_projects
    // and holds until that list changes.
    Project *project = nullptr;
    for (Project &candidate : m_projects)
        if (candidate.uuid == parts[1] && candidate.members.contains(userUUID))
            project = &candidate;
    if (!project)
        return failure(404, QStringLiteral("There is no such project."));
    const int rights = project->members.value(userUUID);
    // The rest of the path after the project, so projects/p1/members/add gives "members/add".
    const QString what = parts.mid(2).join(QLatin1Char('/'));
    const QUrlQuery query(QString::fromUtf8(request.target.mid(request.target.indexOf('?') + 1)));
    // Any member may leave, whatever the rights. Files, connections and activities stay with the
    // project.
    if (what == QLatin1String("quit")) {
        project->members.remove(userUUID);
        return json(200, {});
    }
    if (what == QLatin1String("delete")) {
        if (project->ownerUUID != userUUID)
            return failure(403, QStringLiteral("Only the owner of the project can delete it."));
        // The UUID is copied because removeIf moves and destroys the projects while its condition
        // is still being tested; project must not be used after it.
        const QString uuid = project->uuid;
        m_files.remove(uuid);
        m_connections.remove(uuid);
        m_activities.remove(uuid);
        m_projects.removeIf([&](const Project &p) { return p.uuid == uuid; });
        return json(200, {});
    }
    if (what == QLatin1String("rename")) {
        // The name is trimmed before the test, so one of spaces alone counts as empty.
        const QString name = body.value("name").toString().trimmed();
        if (rights < 3)
            return failure(403, QStringLiteral("You may not rename this project."));
        if (name.isEmpty())
            return failure(400, QStringLiteral("The project name is empty."));
        project->name = name;
        QJsonObject item = projectJson(*project);
        item.insert("rights", rights);
        return json(200, item);
    }
    if (what == QLatin1String("members")) {
        QJsonArray list;
        for (auto it = project->members.cbegin(); it != project->members.cend(); ++it)
            list.append(memberJson(it.key(), it.value()));
        return json(200, {{"members", list}});
    }
    // Only registered users are offered. People known just by an invitation are not in m_users and
    // so do not appear.
    if (what == QLatin1String("candidates")) {
        QJsonArray list;
        for (const User &user : m_users)
            if (!project->members.contains(user.uuid))
                list.append(QJsonObject{{"userUUID", user.uuid},
                                        {"userID", user.userID},
                                        {"firstName", user.firstName},
                                        {"lastName", user.lastName}});
        return json(200, {{"candidates", list}});
    }
    // One check covers add, update and remove. The plain "members" list has no slash and was
    // answered above, so each member can read it.
    if (what.startsWith(QLatin1String("members/")) && rights < 3)
        return failure(403, QStringLiteral("You may not change the members of this project."));
    if (what == QLatin1String("members/add")) {
        // A known address joins at once; any other is invited as a person
        // without an account. An address that is a member already is left out.
        QJsonArray added;
        for (const QJsonValue &entry : body.value("entries").toArray()) {
            const QString address = entry.toObject().value("userID").toString();
            // An address invited before keeps its UUID, also in another project. A registered user
            // with that address takes precedence, since the loop overwrites the invitation's UUID.
            QString uuid = m_invited.key(address);
            for (const User &user : m_users)
                if (user.userID == address)
                    uuid = user.uuid;
            if (uuid.isEmpty()) {
                // The counter fills the last group with zeros to 12 digits: 7 gives
                // 00000000-0000-4000-8000-000000000007.
                uuid = QStringLiteral("00000000-0000-4000-8000-%1").arg(m_next++, 12, 10, QLatin1Char('0'));
                m_invited.insert(uuid, address);
            }
            // Membership goes by UUID, so the address has to be resolved before this test. A
            // skipped entry is neither reported as added nor recorded as an activity.
            if (address.isEmpty() || project->members.contains(uuid))
                continue;
            project->members[uuid] = entry.toObject().value("rights").toInt();
            added.append(memberJson(uuid, project->members[uuid]));
            m_activities[project->uuid].append({nextMoment(), userUUID, QStringLiteral("member.added"), QString(), address});
        }
        return json(200, {{"added", added}});
    }
    if (what == QLatin1String("members/update")) {
        QJsonArray updated;
        for (const QJsonValue &entry : body.value("entries").toArray()) {
            const QString uuid = entry.toObject().value("userUUID").toString();
            // The owner's rights cannot be changed, and an unknown UUID must not become a member
            // by way of an update. Such entries are left out of "updated" while the others go
            // through.
            if (project->members.contains(uuid) && uuid != project->ownerUUID) {
                project->members[uuid] = entry.toObject().value("rights").toInt();
                updated.append(QJsonObject{{"userUUID", uuid}, {"rights", project->members[uuid]}});
                m_activities[project->uuid].append(
                    {nextMoment(), userUUID, QStringLiteral("member.rights"), QString(), memberJson(uuid, 0).value("userID").toString()});
            }
        }
        return json(200, {{"updated", updated}});
    }
    if (what == QLatin1String("members/remove")) {
        QJsonArray removed;
        // remove returns how many entries went, so a UUID that is no member is skipped. The owner
        // is tested first and is never removed.
        for (const QJsonValue &uuid : body.value("userUUIDs").toArray())
            if (uuid.toString() != project->ownerUUID && project->members.remove(uuid.toString())) {
                removed.append(uuid);
                // The address can still be found after the removal, because memberJson takes it
                // from the users and invitations and not from the project. The rights passed, 0,
                // are not used.
                m_activities[project->uuid].append({nextMoment(), userUUID, QStringLiteral("member.removed"), QString(),
                                                    memberJson(uuid.toString(), 0).value("userID").toString()});
            }
        return json(200, {{"removed", removed}});
    }
    // operator[] creates an empty list for a project without files. The reference stays good while
    // the connections and activities are touched, as those live in maps of their own.
    QList<File> &files = m_files[project->uuid];
    const auto fileJson = [](const File &file) {
        return QJsonObject{{"uuid", file.uuid}, {"name", file.name}, {"revision", file.revision},
                           {"modified", file.modified}, {"modifiedBy", file.modifiedBy}};
    };
    // The file or connection that the path names (parts[3]), and its next
    // revision as the body gives it (a new one when there is none yet).
    const auto itemOf = [&](QList<File> &list) -> File * {
        // The size is tested first because the route may have no fourth part. The pointer holds
        // until the list grows or shrinks.
        for (File &candidate : list)
            if (parts.size() > 3 && candidate.uuid == parts[3])
                return &candidate;
        return nullptr;
    };
    const auto newRevision = [&](QList<File> &list, File *item) -> File & {
        if (!item) {
            // A new item takes its UUID from the path, so the client chooses it. It starts at
            // revision 0 and the increment below makes it 1. The pointer is taken after the
            // append, which may move the list.
            list.append({parts[3], QString(), QString(), 0, {}, 0});
            item = &list.last();
        }
        item->name = body.value("name").toString();
        item->content = QByteArray::fromBase64(body.value("content").toString().toLatin1());
        item->modifiedBy = userUUID;
        item->modified = nextMoment();
        ++item->revision;
        return *item;
    };
    // A connection is kept as the client sent it, in revisions as a file is.
    QList<File> &connections = m_connections[project->uuid];
    if (what == QLatin1String("connections")) {
        QJsonArray list;
        for (const File &connection : connections) {
            QJsonObject item = fileJson(connection);
            // Connections are listed with their content, while files are listed without and
            // fetched one by one.
            item.insert("content", QString::fromLatin1(connection.content.toBase64()));
            list.append(item);
        }
        return json(200, {{"connections", list}});
    }
    if (parts.size() == 5 && parts[2] == QLatin1String("connections") && parts[4] == QLatin1String("delete")) {
        if (rights < 2)
            return failure(403, QStringLiteral("You may not change the connections of this project."));
        // removeIf returns the number removed, and 0 means that the UUID was not found. No base
        // revision is asked for, so a delete goes through even after another client's change.
        if (!connections.removeIf([&](const File &connection) { return connection.uuid == parts[3]; }))
            return failure(404, QStringLiteral("There is no such connection."));
        return json(200, {});
    }
    if (parts.size() == 4 && parts[2] == QLatin1String("connections") && request.method == "POST") {
        if (rights < 2)
            return failure(403, QStringLiteral("You may not change the connections of this project."));
        File *connection = itemOf(connections);
        const int base = body.value("baseRevision").toInt();
        // Two clients both hold revision 3. The first saves and makes it 4; the second still sends
        // base 3 and gets 409 with revision 4. A missing connection counts as revision 0, so a new
        // one must be sent with base 0, and saving one that was deleted meanwhile is refused.
        if ((connection ? connection->revision : 0) != base)
            return json(409, {{"error", "The connection was changed in the cloud."},
                              {"revision", connection ? connection->revision : 0}});
        return json(200, fileJson(newRevision(connections, connection)));
    }
    if (what == QLatin1String("files")) {
        QJsonArray list;
        for (const File &file : files)
            list.append(fileJson(file));
        return json(200, {{"files", list}});
    }
    if (parts.size() == 4 && parts[2] == QLatin1String("files")) {
        File *file = itemOf(files);
        // Reading comes before the check of the rights, so each member can fetch a file; any other
        // method saves.
        if (request.method == "GET") {
            if (!file)
                return failure(404, QStringLiteral("There is no such file."));
            QJsonObject item = fileJson(*file);
            item.insert("content", QString::fromLatin1(file->content.toBase64()));
            return json(200, item);
        }
        if (rights < 2)
            return failure(403, QStringLiteral("You may not change the files of this project."));
        const int base = body.value("baseRevision").toInt();
        // Only an existing file can conflict. One that is missing is accepted with any base, so a
        // file removed in the cloud is created again at revision 1.
        if (file && file->revision != base)
            return json(409, {{"error", "The file was changed in the cloud."}, {"revision", file->revision}});
        // The pointer has to be taken anew, since it was null for a new file. The activity below
        // carries the file's UUID, which lets the activities be asked for by object; saving a
        // connection records none.
        file = &newRevision(files, file);
        m_activities[project->uuid].append({nextMoment(), userUUID, QStringLiteral("file.saved"), file->uuid, file->name});
        return json(200, fileJson(*file));
    }
    if (what == QLatin1String("activities")) {
        // A missing or unreadable limit reads as 0 and gives an empty page.
        qint64 limit = query.queryItemValue("limit").toLongLong();
        if (limit < 0)
            limit = std::numeric_limits<qint64>::max(); // no limit
        const QString object = query.queryItemValue("object");
        QList<Activity> chosen;
        // Activities of members have no object UUID, so a request for one object leaves them out.
        for (const Activity &activity : m_activities.value(project->uuid))
            if (object.isEmpty() || activity.objectUUID == object)
                chosen.append(activity);
        QList<Activity> page;
        bool noMore = true;
        if (query.hasQueryItem("after")) {
            // Newer entries come oldest first, and the bound itself is excluded. With times 1 to
            // 5, after 2 and limit 2 the page is 3, 4, and the client can go on with after 4.
            // noMore is false here whatever the page holds.
            const qint64 after = query.queryItemValue("after").toLongLong();
            for (const Activity &activity : chosen)
                if (activity.time > after && page.size() < limit)
                    page.append(activity);
            noMore = false;
        } else {
            // Older entries come newest first, and a negative value means no bound. With times 1
            // to 5, before 4 and limit 2 the page is 3, 2.
            const qint64 before = query.queryItemValue("before").toLongLong();
            for (auto it = chosen.crbegin(); it != chosen.crend(); ++it) {
                if (before >= 0 && it->time >= before)
                    continue;
                // The size is tested before the append, so it takes one more matching entry to
                // clear noMore. In the example above entry 1 does so; with limit 3 the page is 3,
                // 2, 1, the loop runs out and noMore stays true.
                if (page.size() == limit) {
                    noMore = false;
                    break;
                }
                page.append(*it);
            }
        }
        QJsonArray list;
        for (const Activity &activity : page)
            list.append(QJsonObject{{"time", activity.time},
                                    {"userUUID", activity.userUUID},
                                    {"templateID", activity.templateID},
                                    {"objectUUID", activity.objectUUID},
                                    {"objectName", activity.objectName}});
        return json(200, {{"activities", list}, {"noMore", noMore}});
    }
    return failure(404, QStringLiteral("Unknown path."));
}
