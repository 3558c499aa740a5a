// The local project's connections in the real libkor: renames, deletes and
// copies post the project's list notification for every kind of
// connection, a refused rename changes nothing, and a connection's link
// goes out without secrets and comes back, after the user said yes, as the
// same settings in a new editor.
#include "CCZelmora.h"
#include "KorAbi.h"
#include "KorCallbacks.h"
#include "KorInterface.h"
#include "RuntimeLibrary.h"
#include "StringListTarget.h"
#include "libkor.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace connections_ConnectionStoreAndLinksTest {

using namespace libkorInterface;

// Drives the library through its facade and its raw C interface, and checks what comes back
// through callbacks: notifications, error texts and yes/no questions. The callbacks are plain
// functions, so they record into globals guarded by one mutex, which the fixture clears before
// each test. Tests usually save a connection through an editor service, call forget to drop the
// posts of that preparation, act, and then compare what was recorded. The constants here are
// property numbers for the raw accessors.
constexpr qint32 ServerName = 0;
// Property numbers count within one type of object: 10 is the active settings of a server but the
// connection list of a project. A number must therefore be used with a handle of the right type.
constexpr qint32 ActiveSettings = 10;
constexpr qint32 ProjectConnections = 10;
constexpr qint32 PGSQLHost = 18;
constexpr qint32 PGSQLPort = 19;
constexpr qint32 PGSQLUser = 21;
constexpr qint32 PGSQLPassword = 22;
constexpr qint32 PGSQLInitialQueries = 4;

// The two pointers are kept for comparison. For a list notification, info is not an address at all
// but the listed kind as an integer, so it must not be dereferenced.
struct Posted {
    std::string name;
    void *subject = nullptr;
    void *info = nullptr;
    std::string uri; // of a RequestOpenConnectionForm
};

// Held by the callbacks below while they append, and by the fixture while it clears or copies the
// records.
std::mutex postedLock;
std::vector<Posted> posted;
std::vector<std::string> errors;
std::vector<std::string> questions;
bool answerYes = true;

// Lets the plain dispatch function reach the facade of the running test. It is null outside a
// test, and dispatch then records the post without its link.
TCCZelmora *currentFacade = nullptr;

// The link is read out of the map during the notification, so a test needs no access to the map
// later. The lock is taken only after that library call, which keeps the call outside the mutex.
void dispatch(void *, void *, const char *, const char *name, void *subject, void *info, void *)
{
    Posted post{name, subject, info, {}};
    if (post.name == "RequestOpenConnectionForm" && currentFacade)
        post.uri = currentFacade->variantMapGetString(info, QStringLiteral("uri")).toStdString();
    std::lock_guard locker(postedLock);
    posted.push_back(post);
}

void captureError(void *, std::intptr_t, const char *text)
{
    std::lock_guard locker(postedLock);
    // A std::string must not be built from a null pointer, so a missing text is recorded as an
    // empty one and still counts as an error.
    errors.emplace_back(text ? text : "");
}

// Answers at once in place of a dialog, with whatever answerYes holds at that moment. The question
// is recorded either way, so a test can tell a declined link from one that was refused unasked.
ZBool ask(void *, const char *, const char *message, const char *, const char *, ZBool)
{
    std::lock_guard locker(postedLock);
    questions.emplace_back(message ? message : "");
    return answerYes ? 1 : 0;
}

// Gives each test its own settings directory, context and notification center, while the library
// itself is loaded once for the suite. The helpers wrap the begin and end of raw access, so the
// tests do not handle accessors themselves.
class ConnectionStoreAndLinksTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        previous = qgetenv("ZELMORA_SETTINGS_DIR");
        // The directory is set before the context is created, so that the context starts with it
        // in place. The former value is kept for TearDown.
        qputenv("ZELMORA_SETTINGS_DIR", settings.path().toLocal8Bit());
        // The callbacks are told apart by position alone: the second takes error texts and the
        // fourth asks yes/no questions. The others stay null.
        kor::registerCallbacks(nullptr, captureError, nullptr, ask, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr);
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        currentFacade = &facade;
        center = kor::notificationCenterCreate(facade.FCCHandle, &dispatch);
        // Only names observed here reach dispatch. A test that waits for another notification has
        // to add an observer for it, as the workspace test does.
        for (const char *name : {"ProjectObjectListFetched", "RequestOpenConnectionForm"})
            kor::notificationCenterAddObserver(center, this, this, "On", name, nullptr, nullptr);
        // The records are globals and would otherwise carry over from the test before, together
        // with a "no" it left in answerYes.
        std::lock_guard locker(postedLock);
        posted.clear();
        errors.clear();
        questions.clear();
        answerYes = true;
    }
    void TearDown() override
    {
        // Things go in the reverse order of their making: the editors first, then the center, and
        // last the context that both were made from.
        for (void *service : services)
            facade.deleteFormService(service);
        kor::notificationCenterDestroy(center);
        kor::contextDestroy(facade.FCCHandle);
        currentFacade = nullptr;
        kor::registerCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr);
        qputenv("ZELMORA_SETTINGS_DIR", previous);
    }

    // The accessor is valid only inside work, so work has to return a plain value or a handle. It
    // must return something, because the result is held in a variable; a caller with nothing to
    // give returns 0.
    template <class Work> auto read(void *handle, Work work)
    {
        void *accessor = kor::beginReadAccess(facade.FCCHandle, handle);
        auto value = work(accessor);
        kor::endAccess(facade.FCCHandle, accessor);
        return value;
    }
    template <class Work> void write(void *handle, Work work)
    {
        void *accessor = kor::beginReadWriteAccess(facade.FCCHandle, handle);
        work(accessor);
        kor::endAccess(facade.FCCHandle, accessor);
    }
    void *project()
    {
        // The last argument is a list index, with -1 for a property that is not a list. The
        // project is looked up anew on each call rather than kept in the fixture.
        return read(kor::getZelmoraContext(facade.FCCHandle), [](void *a) { return kor::objectReadObject(a, 3, -1); });
    }
    // Copies the library's string and then releases it with the library's own stringFree. A null
    // comes back as an empty string, so a test cannot tell the two apart through this helper.
    std::string text(void *handle, qint32 property)
    {
        char *value = nullptr;
        read(handle, [&](void *a) {
            kor::objectReadString(a, property, -1, &value);
            return 0;
        });
        std::string result = value ? value : "";
        kor::stringFree(value);
        return result;
    }
    void *handleOf(void *object, qint32 property)
    {
        return read(object, [&](void *a) { return kor::objectReadObject(a, property, -1); });
    }
    std::vector<std::string> connectionNames()
    {
        std::vector<std::string> names;
        void *local = project();
        const int count = read(local, [](void *a) { return kor::objectReadListCount(a, ProjectConnections); });
        // The server's handle is fetched in one read and its name in another, so the project's
        // accessor is already closed when the server's is opened.
        for (int i = 0; i < count; ++i)
            names.push_back(text(read(local, [&](void *a) { return kor::objectReadObject(a, ProjectConnections, i); }),
                                 ServerName));
        return names;
    }
    // Returns the first connection with exactly this name, or null. Tests use the null both to
    // notice a failed save and to prove a deletion.
    void *connectionNamed(const std::string &name)
    {
        void *local = project();
        const int count = read(local, [](void *a) { return kor::objectReadListCount(a, ProjectConnections); });
        for (int i = 0; i < count; ++i) {
            void *server = read(local, [&](void *a) { return kor::objectReadObject(a, ProjectConnections, i); });
            if (text(server, ServerName) == name)
                return server;
        }
        return nullptr;
    }
    // Opens an editor on a new, unsaved connection in the local project. The service is listed for
    // TearDown at once, so callers must not delete it. The project is set before the form opens,
    // and the new object is prepared before its working copy is completed.
    void *newEditor(TCMFormType formType, TCMObjectType serverType)
    {
        void *editor = facade.createFormService(formType);
        services.push_back(editor);
        facade.setFormServiceUsingHolder(editor, project());
        facade.openFormService(editor);
        facade.designFormPrepareNewObject(editor, project(), serverType);
        facade.connFormCompleteWorkingCopy(editor);
        return editor;
    }
    // A saved connection of that kind; fill writes its active settings.
    template <class Fill>
    void *saveNew(TCMFormType formType, TCMObjectType serverType, const std::string &name, Fill fill)
    {
        void *editor = newEditor(formType, serverType);
        // Name and settings live in two objects: the name is written to the working copy itself,
        // while fill receives an accessor to the active settings below it.
        void *working = facade.designFormGetDirtyObjectRef(editor);
        write(working, [&](void *a) { kor::objectWriteString(a, ServerName, name.c_str(), -1); });
        write(handleOf(working, ActiveSettings), fill);
        // An ASSERT cannot stand in a function that returns a value. A failed save is reported
        // here, and the lookup by name then tells the caller whether the connection is there.
        EXPECT_EQ(facade.connFormSave(editor, true), 0);
        return connectionNamed(name);
    }
    void *saveNew(TCMFormType formType, TCMObjectType serverType, const std::string &name)
    {
        return saveNew(formType, serverType, name, [](void *) {});
    }
    // Drops what the preparation caused, so that the counts after it belong to the next action
    // alone. The answer to questions and the list of UI actions are left as they are.
    void forget()
    {
        std::lock_guard locker(postedLock);
        posted.clear();
        errors.clear();
        questions.clear();
    }
    // Hands out a copy, so callers can loop over it without the lock. That matters because some of
    // them call the library inside the loop, and a callback arriving then needs the same mutex.
    std::vector<Posted> posts()
    {
        std::lock_guard locker(postedLock);
        return posted;
    }
    // The project list notifications, as the listed kinds they name.
    std::vector<std::uintptr_t> projectListKinds()
    {
        std::vector<std::uintptr_t> kinds;
        // Posts about other subjects are skipped. The comparison relies on the library giving the
        // same handle for the project each time it is read.
        for (const Posted &post : posts())
            if (post.name == "ProjectObjectListFetched" && post.subject == project())
                kinds.push_back(reinterpret_cast<std::uintptr_t>(post.info));
        return kinds;
    }
    // Gives the links in the order in which they were requested. These are the links as passed on
    // by the library, which may differ from the link a test handed in.
    std::vector<std::string> requestedLinks()
    {
        std::vector<std::string> links;
        for (const Posted &post : posts())
            if (post.name == "RequestOpenConnectionForm")
                links.push_back(post.uri);
        return links;
    }

    TCCZelmora facade;
    void *center = nullptr;
    std::vector<void *> services;
    QTemporaryDir settings;
    QByteArray previous;
};

// The form type and the server type must name the same system, since saveNew passes both to one
// editor.
struct Kind {
    TCMFormType formType;
    TCMObjectType serverType;
};

// Runs the same body for each Kind in the list further down, with the fixture set up afresh every
// time.
class ConnectionListNotificationTest : public ConnectionStoreAndLinksTest,
                                       public ::testing::WithParamInterface<Kind> {};

// Every kind of connection tells the project's observers about each change,
// those without a client here (Redis, ODBC, Snowflake, Dameng) too.
TEST_P(ConnectionListNotificationTest, RenameCopyAndDeletePostTheProjectListOfTheirKind)
{
    const Kind kind = GetParam();
    void *server = saveNew(kind.formType, kind.serverType, "first");
    ASSERT_NE(server, nullptr);
    // Exactly one post is expected for each change, carrying the server type as its number. A
    // second post would make the vector longer and fail the comparison.
    const std::vector<std::uintptr_t> once{std::uintptr_t(kind.serverType)};

    forget();
    ASSERT_TRUE(facade.renameObject(server, QStringLiteral("renamed")));
    EXPECT_EQ(projectListKinds(), once);

    forget();
    ASSERT_TRUE(facade.copyServer(server, project(), false, true));
    EXPECT_EQ(projectListKinds(), once);
    // The name of the copy is made by the library, from the current name: "renamed" gives "renamed
    // copy".
    EXPECT_NE(connectionNamed("renamed copy"), nullptr);

    forget();
    ASSERT_TRUE(facade.deleteObject(server, false, TCMForeignKeyChecksType(0)));
    EXPECT_EQ(projectListKinds(), once);
    // The lookup compares whole names, so "renamed copy", which is still in the project, does not
    // count as a match here.
    EXPECT_EQ(connectionNamed("renamed"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ConnectionListNotificationTest,
                         ::testing::Values(Kind{FormTypeConnForm_PGSQL, Server_PGSQL},
                                           Kind{FormTypeConnForm_REDIS, Server_REDIS},
                                           Kind{FormTypeConnForm_ODBC, Server_ODBC},
                                           Kind{FormTypeConnForm_SNOWFLAKE, Server_SNOWFLAKE},
                                           Kind{FormTypeConnForm_DAMENG, Server_DAMENG},
                                           Kind{FormTypeConnForm_SQLITE, Server_SQLITE}));

TEST_F(ConnectionStoreAndLinksTest, ARenameToAnEmptyOrTakenNameIsRefusedAndChangesNothing)
{
    void *first = saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "first");
    ASSERT_NE(saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "second"), nullptr);
    // Saving the two connections posted list notifications too; without this the check for no post
    // below could not hold.
    forget();
    for (const char *name : {"", "second"}) {
        EXPECT_FALSE(facade.renameObject(first, QString::fromUtf8(name))) << name;
        EXPECT_EQ(text(first, ServerName), "first") << name;
    }
    EXPECT_TRUE(projectListKinds().empty());
    // One message for the empty name and one for the taken name.
    EXPECT_EQ(errors.size(), 2u);
    // Its own name again is no clash.
    EXPECT_TRUE(facade.renameObject(first, QStringLiteral("first")));
}

TEST_F(ConnectionStoreAndLinksTest, AConnectionLinkCarriesNoSecretWhateverItIsAskedFor)
{
    // The host, port, user and password are all filled in, so that each absence checked below is
    // the work of generateURI and not of an empty setting.
    void *server = saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "sales db", [](void *a) {
        kor::objectWriteString(a, PGSQLHost, "db.example.org", -1);
        kor::objectWriteUInt(a, PGSQLPort, 6543, -1);
        kor::objectWriteString(a, PGSQLUser, "ana", -1);
        kor::objectWriteString(a, PGSQLPassword, "s3cr3t", -1);
    });
    ASSERT_NE(server, nullptr);
    EXPECT_TRUE(facade.isSupportZelmoraURI(server));
    // The project is an object too, but not a connection, and so has no link.
    EXPECT_FALSE(facade.isSupportZelmoraURI(project()));

    // The first flag puts host and port into the link and the second adds a placeholder for the
    // password. With the second off, not even the word "password" may appear.
    const QString full = facade.generateURI(server, QString(), true, false, QStringLiteral("zelmora"));
    EXPECT_TRUE(full.startsWith(QStringLiteral("zelmora://connection?type=postgresql&v=1&"))) << full.toStdString();
    EXPECT_TRUE(full.contains(QStringLiteral("host=db.example.org")));
    EXPECT_TRUE(full.contains(QStringLiteral("port=6543")));
    EXPECT_FALSE(full.contains(QStringLiteral("password")));

    const QString placeholder = facade.generateURI(server, QString(), true, true, QStringLiteral("zelmora"));
    // %3C and %3E are the percent-encoded "<" and ">", so the link holds the literal text
    // <PASSWORD> in place of the real one.
    EXPECT_TRUE(placeholder.contains(QStringLiteral("password=%3CPASSWORD%3E"))) << placeholder.toStdString();
    EXPECT_FALSE(placeholder.contains(QStringLiteral("s3cr3t")));

    // With the first flag off, host and port are gone while the user stays.
    const QString hidden = facade.generateURI(server, QString(), false, false, QStringLiteral("zelmora"));
    EXPECT_FALSE(hidden.contains(QStringLiteral("db.example.org")));
    EXPECT_FALSE(hidden.contains(QStringLiteral("6543")));
    EXPECT_TRUE(hidden.contains(QStringLiteral("user=ana")));

    // A scheme other than zelmora yields an empty string instead of a link.
    EXPECT_EQ(facade.generateURI(server, QString(), true, false, QStringLiteral("https")), QString());
}

// generateURI, then handleURIForFeatures, then the editor that the request
// opens takes the link in: the same connection, without its password.
TEST_F(ConnectionStoreAndLinksTest, ALinkRoundTripOpensTheSameConnectionAfterTheUserAgrees)
{
    void *server = saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "sales db", [](void *a) {
        kor::objectWriteString(a, PGSQLHost, "db.example.org", -1);
        kor::objectWriteUInt(a, PGSQLPort, 6543, -1);
        kor::objectWriteString(a, PGSQLUser, "ana", -1);
        kor::objectWriteString(a, PGSQLPassword, "s3cr3t", -1);
        kor::objectWriteString(a, PGSQLInitialQueries, "SET search_path TO sales", -1);
    });
    // The placeholder is asked for on purpose, so that the test can show it being dropped when the
    // link is handled.
    const QString link = facade.generateURI(server, QString(), true, true, QStringLiteral("zelmora"));
    const std::size_t before = connectionNames().size();
    forget();

    const QStringList none;
    ASSERT_TRUE(facade.handleURIForFeatures(link, &none, nullptr));
    // The count is asserted before the first element is read, because indexing an empty vector is
    // undefined.
    ASSERT_EQ(questions.size(), 1u);
    // The question has to show what the user agrees to: the server with its port, and the SQL text
    // the connection would bring along.
    EXPECT_NE(questions[0].find("db.example.org:6543"), std::string::npos) << questions[0];
    EXPECT_NE(questions[0].find("SET search_path TO sales"), std::string::npos) << questions[0];
    const std::vector<std::string> links = requestedLinks();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].find("password"), std::string::npos) << "the placeholder is not passed on";
    EXPECT_EQ(connectionNames().size(), before) << "a link saves nothing by itself";

    void *editor = newEditor(FormTypeConnForm_PGSQL, Server_PGSQL);
    // The import takes the link that was passed on with the request, not the one generated above,
    // so the whole path is covered.
    ASSERT_TRUE(facade.connFormImportFromZelmoraURI(editor, nullptr, QString::fromStdString(links[0])));
    void *copy = facade.designFormGetDirtyObjectRef(editor);
    void *copySettings = handleOf(copy, ActiveSettings);
    EXPECT_EQ(text(copy, ServerName), "sales db");
    EXPECT_EQ(text(copySettings, PGSQLHost), "db.example.org");
    // The port travels as text in the link and has to come back as the number 6543.
    EXPECT_EQ(read(copySettings, [](void *a) { return kor::objectReadUInt(a, PGSQLPort, -1); }), 6543u);
    EXPECT_EQ(text(copySettings, PGSQLUser), "ana");
    EXPECT_EQ(text(copySettings, PGSQLInitialQueries), "SET search_path TO sales");
    EXPECT_EQ(text(copySettings, PGSQLPassword), "");
}

TEST_F(ConnectionStoreAndLinksTest, APasswordInALinkIsNeverPassedOn)
{
    // The secret is given under two keys, password and PWD, to show that neither the other name
    // nor the capitals let it through.
    const QString link =
        QStringLiteral("zelmora://connection?type=postgresql&v=1&name=x&host=h&password=hunter2&PWD=other&user=u");
    ASSERT_TRUE(facade.handleURIForFeatures(link, nullptr, nullptr));
    const std::vector<std::string> links = requestedLinks();
    ASSERT_EQ(links.size(), 1u);
    // An exact comparison: the remaining parameters keep their order and values, and removing the
    // two leaves no stray "&" behind.
    EXPECT_EQ(links[0], "zelmora://connection?type=postgresql&v=1&name=x&host=h&user=u");
    EXPECT_EQ(questions.at(0).find("hunter2"), std::string::npos);
}

TEST_F(ConnectionStoreAndLinksTest, LinksThatCannotOrMayNotOpenAreRefused)
{
    struct Case {
        const char *link;
        bool yes;          // the user's answer, when asked
        bool asked;
        const char *error; // part of the message shown, or nil for none
    };
    // The first link is sound and fails only through the user's "no", which is asked for but shows
    // no error. The others are refused before any question, so their "yes" must not matter; with
    // v=2, for example, the only outcome is the message about a newer version.
    const Case cases[] = {
        {"zelmora://connection?type=postgresql&v=1&host=h", false, true, nullptr},
        {"zelmora://connection?type=postgresql&v=2&host=h", true, false, "newer version"},
        {"zelmora://connection?type=unknown&host=h", true, false, "does not describe"},
        {"https://example.org/", true, false, "does not describe"},
        {"zelmora://workspace?v=1&path=%2Fno%2Fsuch%2Ffile.zbi", true, false, "not on this computer"},
        {"zelmora://workspace?v=1&path=%2Fetc%2Fpasswd", true, false, "names no workspace file"},
        {"zelmora://onpremserver?v=1&host=h", true, false, "cannot be opened here"},
    };
    for (const Case &c : cases) {
        forget();
        answerYes = c.yes;
        EXPECT_FALSE(facade.handleURIForFeatures(QString::fromLatin1(c.link), nullptr, nullptr)) << c.link;
        EXPECT_EQ(questions.size(), c.asked ? 1u : 0u) << c.link;
        EXPECT_TRUE(requestedLinks().empty()) << c.link;
        if (c.error) {
            // This returns from the test when the count is wrong, which protects the read of
            // errors[0] on the next line.
            ASSERT_EQ(errors.size(), 1u) << c.link;
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.link << ": " << errors[0];
        } else {
            EXPECT_TRUE(errors.empty()) << c.link;
        }
    }
}

// The same link is handled twice, and only the feature list differs: an empty list refuses it, one
// naming onpremserver accepts it.
TEST_F(ConnectionStoreAndLinksTest, OnlyTheOnPremServerFeatureLetsAServerLinkThrough)
{
    const QString link = QStringLiteral("zelmora://onpremserver?v=1&host=h");
    const QStringList empty;
    const QStringList onPrem{QStringLiteral("onpremserver")};
    forget();
    EXPECT_FALSE(facade.handleURIForFeatures(link, &empty, nullptr));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot be opened here"), std::string::npos) << errors[0];
    // With the feature the link is understood and adds the server.
    forget();
    EXPECT_TRUE(facade.handleURIForFeatures(link, &onPrem, nullptr));
    // The text after the check is evaluated only when the check fails, so errors[0] is not touched
    // while the vector is empty.
    EXPECT_TRUE(errors.empty()) << errors[0];
}

TEST_F(ConnectionStoreAndLinksTest, AWorkspaceLinkOpensItsFileAfterTheUserAgrees)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sales.zbi"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{}");
    file.close();
    // SetUp does not observe this name, and without the observer the opening of the file would
    // leave no record.
    kor::notificationCenterAddObserver(center, this, this, "On", "JumpOpenFormForObject", nullptr, nullptr);
    // toPercentEncoding turns "/" into %2F as well, so the path stays a single query value
    // whatever characters the temporary folder's name holds.
    const QString link = QStringLiteral("zelmora://workspace?v=1&name=sales&path=") +
                         QString::fromUtf8(QUrl::toPercentEncoding(path));
    answerYes = false;
    EXPECT_FALSE(facade.handleURI(link, nullptr, QString(), QString(), nullptr));
    answerYes = true;
    // The declined attempt also asked its question; it is cleared so that the single question
    // counted below belongs to the accepted one.
    forget();
    EXPECT_TRUE(facade.handleURI(link, nullptr, QString(), QString(), nullptr));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find(path.toStdString()), std::string::npos);
    bool opened = false;
    for (const Posted &post : posts())
        opened = opened || post.name == "JumpOpenFormForObject";
    EXPECT_TRUE(opened);

    forget();
    // When the caller already brings an error text, that text is shown unchanged, the link is not
    // carried out and the user is not asked.
    EXPECT_FALSE(facade.handleURI(link, nullptr, QStringLiteral("E1"), QStringLiteral("The link is cut off."), nullptr));
    EXPECT_EQ(errors, std::vector<std::string>{"The link is cut off."});
    EXPECT_TRUE(questions.empty());
}

// What the routine set with setHandleURIUIAction was told, in order.
std::vector<std::string> uiActions;
// Joins action and link with a blank, and appends a note when userInfo is not null. One string
// thus checks all three arguments.
void noteUIAction(const char *action, const char *uri, void *userInfo)
{
    std::lock_guard locker(postedLock);
    uiActions.push_back(std::string(action) + " " + uri + (userInfo ? " with user info" : ""));
}

TEST_F(ConnectionStoreAndLinksTest, TheUIActionRoutineIsToldOfEachLinkCarriedOutAndOfNoOther)
{
    // Neither SetUp nor forget clears this list, so the test has to do it itself.
    uiActions.clear();
    // Only the address is used, to see whether the pointer reaches the routine; the value plays no
    // part.
    int userInfo = 0;
    facade.setHandleURIUIAction(noteUIAction);
    const QString link = QStringLiteral("zelmora://connection?type=postgresql&v=1&name=x&host=h&password=hunter2");
    answerYes = false;
    EXPECT_FALSE(facade.handleURIForFeatures(link, nullptr, &userInfo));
    EXPECT_FALSE(facade.handleURIForFeatures(QStringLiteral("zelmora://connection?type=unknown"), nullptr, &userInfo));
    EXPECT_TRUE(uiActions.empty()) << "refused links did nothing to tell";

    answerYes = true;
    EXPECT_TRUE(facade.handleURIForFeatures(link, nullptr, &userInfo));
    // The password is already gone from the link the routine is told of, just as it is from the
    // requested one.
    EXPECT_EQ(uiActions, std::vector<std::string>{
                             "OpenConnectionForm zelmora://connection?type=postgresql&v=1&name=x&host=h with user info"});

    // Another context keeps a routine of its own; nil takes this one away.
    TCCZelmora other;
    other.FCCHandle = kor::contextCreate(KorInterfaceVersion);
    // The result does not matter here. What counts is that this context, which was given no
    // routine, adds nothing to the list; the last check of the test shows that.
    other.handleURIForFeatures(link, nullptr, nullptr);
    // The fixture knows only its own context, so this one must be destroyed by the test.
    kor::contextDestroy(other.FCCHandle);
    facade.setHandleURIUIAction(nullptr);
    EXPECT_TRUE(facade.handleURIForFeatures(link, nullptr, nullptr));
    // Still one entry: neither the other context nor the call after the routine was taken away
    // added to it.
    EXPECT_EQ(uiActions.size(), 1u);
}

TEST_F(ConnectionStoreAndLinksTest, ServerDisplayPropertiesSetTwoConnectionsSideBySide)
{
    // The two connections are filled unevenly: the first has a port and a password but no user,
    // the second a user but no port. This gives rows with a value on one side only.
    void *selected = saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "sales", [](void *a) {
        kor::objectWriteString(a, PGSQLHost, "db.example.org", -1);
        kor::objectWriteUInt(a, PGSQLPort, 6543, -1);
        kor::objectWriteString(a, PGSQLPassword, "s3cr3t", -1);
    });
    void *described = saveNew(FormTypeConnForm_PGSQL, Server_PGSQL, "stock", [](void *a) {
        kor::objectWriteString(a, PGSQLHost, "replica.example.org", -1);
        kor::objectWriteString(a, PGSQLUser, "ana", -1);
    });
    ASSERT_NE(selected, nullptr);
    ASSERT_NE(described, nullptr);

    // Collects the three parallel lists into a map from key to both values. The keys start with
    // one entry of the test's own, so they run one ahead: keys[1] belongs to mine[0] and
    // theirs[0].
    const auto rowsOf = [&](void *uriServer, void *provideInfo) {
        StringObjectList keys, mine, theirs;
        keys.AddObject(QStringLiteral("kept"), nullptr);
        facade.obtainURIServerDisplayProperties(selected, uriServer, provideInfo, keys, mine, theirs);
        EXPECT_EQ(mine.Count() + 1, keys.Count());
        EXPECT_EQ(theirs.Count() + 1, keys.Count());
        std::map<std::string, std::pair<std::string, std::string>> rows;
        // The count checks above do not stop the run, so the loop guards each list itself and does
        // not read past a shorter one.
        for (qsizetype i = 1; i < keys.Count() && i - 1 < mine.Count() && i - 1 < theirs.Count(); ++i)
            rows[keys.Strings(i).toStdString()] = {mine.Strings(i - 1).toStdString(),
                                                   theirs.Strings(i - 1).toStdString()};
        EXPECT_EQ(keys.Strings(0), QStringLiteral("kept")) << "the lists are added to, not cleared";
        return rows;
    };
    // The second server can be given as either of two arguments, and both ways must produce the
    // same rows.
    for (const auto &rows : {rowsOf(described, nullptr), rowsOf(nullptr, described)}) {
        EXPECT_EQ(rows.at("type"), std::make_pair(std::string("postgresql"), std::string("postgresql")));
        EXPECT_EQ(rows.at("name"), std::make_pair(std::string("sales"), std::string("stock")));
        EXPECT_EQ(rows.at("host"), std::make_pair(std::string("db.example.org"), std::string("replica.example.org")));
        // Only the first side is compared, because no port was written for the second connection.
        EXPECT_EQ(rows.at("port").first, "6543");
        // A value missing on one side still gives a row, with an empty string in its place.
        EXPECT_EQ(rows.at("user"), std::make_pair(std::string(), std::string("ana")));
        EXPECT_EQ(rows.count("v"), 0u);
        for (const auto &[key, values] : rows) {
            EXPECT_EQ(values.first.find("s3cr3t"), std::string::npos) << key;
            EXPECT_NE(key, "password");
        }
    }
    // Nothing for a side that is no connection.
    EXPECT_TRUE(rowsOf(nullptr, nullptr).empty());
    // Here the server argument is a real object, the project, but not a connection, and the result
    // is as empty as with null.
    EXPECT_TRUE(rowsOf(project(), nullptr).empty());
}

} // namespace connections_ConnectionStoreAndLinksTest
