// Saving an edited working copy back into a saved connection, through the
// real libkor: the connection's settings objects and their sub-objects are
// replaced by new ones that belong to the connection, and the ones they
// replace go.
#include "CCZelmora.h"
#include "libkor.h"

#include "KorInterface.h"
#include "RuntimeLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace libkorInterface;

constexpr qint32 ContextLocalProject = 3;
constexpr qint32 ProjectConnections = 10;
// A connection's settings handles and lists.
constexpr qint32 ActiveSettings = 10;
constexpr qint32 DefaultSettings = 11;
constexpr qint32 Profiles = 12;
constexpr qint32 HeldSettings = 60;
// A settings object's name, its PostgreSQL host name and tunnels, and the
// list that holds its sub-objects.
constexpr qint32 SettingsName = 0;
constexpr qint32 PGSQLHostname = 1;
constexpr qint32 PGSQLSSHTunnel = 36;
constexpr qint32 PGSQLSSL = 38;
constexpr qint32 HeldParts = 200;

class ObjectCopyTest : public ::testing::Test {
protected:
    // Loading happens once for the suite; the context is made anew for each test in SetUp.
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        // The load status is checked first, since the kor calls that follow go into the library.
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
    }
    void TearDown() override
    {
        // The form services were made through the facade while it held this context, so they are
        // deleted before the context is destroyed.
        for (void *service : services)
            facade.deleteFormService(service);
        kor::contextDestroy(facade.FCCHandle);
    }

    void *context() const { return facade.FCCHandle; }
    // The default index of -1 is for a property that holds one object; listOf passes real
    // positions instead. The handle outlives the accessor it was read through, so callers use it
    // after access has ended.
    void *readObject(void *object, qint32 property, qint32 index = -1)
    {
        void *accessor = kor::beginReadAccess(context(), object);
        void *value = kor::objectReadObject(accessor, property, index);
        kor::endAccess(context(), accessor);
        return value;
    }
    std::vector<void *> listOf(void *object, qint32 property)
    {
        // Count and elements are read under one accessor, so the positions belong to the list that
        // was counted. An empty list gives an empty vector.
        void *accessor = kor::beginReadAccess(context(), object);
        std::vector<void *> elements;
        const qint32 count = kor::objectReadListCount(accessor, property);
        for (qint32 index = 0; index < count; ++index)
            elements.push_back(kor::objectReadObject(accessor, property, index));
        kor::endAccess(context(), accessor);
        return elements;
    }
    std::string text(void *object, qint32 property)
    {
        void *accessor = kor::beginReadAccess(context(), object);
        char *value = nullptr;
        kor::objectReadString(accessor, property, -1, &value);
        kor::endAccess(context(), accessor);
        // The characters are copied before stringFree gives them back, and a null value reads as
        // the empty string.
        std::string result = value ? value : "";
        kor::stringFree(value);
        return result;
    }
    void writeText(void *object, qint32 property, const std::string &value)
    {
        void *accessor = kor::beginReadWriteAccess(context(), object);
        kor::objectWriteString(accessor, property, value.c_str(), -1);
        kor::endAccess(context(), accessor);
    }
    // Climbs from the object itself, so an object counts as inside itself. A null object, or one
    // whose parent chain ends before root, is outside.
    bool inside(void *object, void *root)
    {
        for (void *at = object; at; at = kor::objectGetParent(at))
            if (at == root)
                return true;
        return false;
    }

    // The settings objects a connection holds: its default settings, then
    // its profiles.
    std::vector<void *> settingsOf(void *server)
    {
        // The order matters to the test: position 0 is the default settings object, 1 and 2 are
        // the profiles "first" and "second". It works on a working copy as well as on the saved
        // connection.
        std::vector<void *> settings = listOf(server, HeldSettings);
        const std::vector<void *> profiles = listOf(server, Profiles);
        settings.insert(settings.end(), profiles.begin(), profiles.end());
        return settings;
    }
    // Every object below the connection, each with the object whose list
    // holds it.
    std::vector<std::pair<void *, void *>> below(void *server)
    {
        // Goes two levels down: each settings object is paired with the connection, each of its
        // parts with that settings object. The second half of a pair is the parent the object is
        // expected to report.
        std::vector<std::pair<void *, void *>> found;
        for (void *settings : settingsOf(server)) {
            found.emplace_back(settings, server);
            for (void *part : listOf(settings, HeldParts))
                found.emplace_back(part, settings);
        }
        return found;
    }

    // A saved PostgreSQL connection of the local project with two profiles.
    void *savedConnection()
    {
        void *project = readObject(kor::getZelmoraContext(context()), ContextLocalProject);
        void *server = kor::newServer(context(), project, ccPGSQL);
        if (!server)
            return nullptr;
        // The new connection is put into the project's list here; its own write access is opened
        // after the project's has ended.
        void *accessor = kor::beginReadWriteAccess(context(), project);
        kor::objectInsertObject(accessor, ProjectConnections, server, -1);
        kor::endAccess(context(), accessor);
        accessor = kor::beginReadWriteAccess(context(), server);
        for (const char *name : {"first", "second"}) {
            // Index -1 adds at the end, so the profiles keep the order of the names. A profile
            // that could not be made is skipped and shows up as a wrong count in the test's check
            // for three settings objects.
            void *profile = kor::objectInsertNewObject(context(), accessor, Profiles, ServerSettings_PGSQL, -1);
            if (profile) {
                void *profileAccessor = kor::beginReadWriteAccess(context(), profile);
                kor::objectWriteString(profileAccessor, SettingsName, name, -1);
                kor::endAccess(context(), profileAccessor);
            }
        }
        kor::endAccess(context(), accessor);
        return server;
    }

    // Takes an editor through its opening steps in the order they build on each other: create,
    // open, bind to the saved connection, fetch, then complete the working copy. Gives null when
    // the fetch fails.
    void *editorOf(void *server)
    {
        void *editor = facade.createFormService(FormTypeConnForm_PGSQL);
        // Noted before any step that can fail, so TearDown deletes the service on the early return
        // too.
        services.push_back(editor);
        facade.openFormService(editor);
        facade.designFormPrepareExistingObject(editor, server);
        if (!facade.designFormFetch(editor))
            return nullptr;
        facade.connFormCompleteWorkingCopy(editor);
        return editor;
    }

    TCCZelmora facade;
    // Filled by editorOf and emptied of its services in TearDown; the editors of both rounds stay
    // alive until then.
    std::vector<void *> services;
};

TEST_F(ObjectCopyTest, SavedSettingsBelongToTheConnectionAndReplaceTheOldOnes)
{
    void *server = savedConnection();
    ASSERT_NE(server, nullptr);
    // Three is the default settings object plus the two profiles.
    ASSERT_EQ(settingsOf(server).size(), 3u);

    // A second save writes over the objects the first one made.
    for (const std::string host : {"h1", "h2"}) {
        SCOPED_TRACE(host);
        // The handles below the connection before the save; none of them may turn up there again
        // afterwards.
        std::vector<void *> before;
        for (const auto &[object, owner] : below(server))
            before.push_back(object);

        void *editor = editorOf(server);
        ASSERT_NE(editor, nullptr);
        void *copy = facade.designFormGetDirtyObjectRef(editor);
        const std::vector<void *> copySettings = settingsOf(copy);
        ASSERT_EQ(copySettings.size(), 3u);
        // Each settings object must hang below the copy, or the write would change the saved
        // connection directly and the save would prove nothing. The host differs per round, so a
        // value left from "h1" cannot pass for "h2".
        for (void *settings : copySettings) {
            ASSERT_TRUE(inside(settings, copy));
            writeText(settings, PGSQLHostname, host);
        }
        // A result of 0 is success. The editor must still refer to the same connection handle: the
        // save changes what is below it, not the connection itself.
        ASSERT_EQ(facade.connFormSave(editor, false), 0);
        ASSERT_EQ(facade.designFormGetContextObjectRef(editor), server);

        const std::vector<std::pair<void *, void *>> after = below(server);
        // An equal count rules out lost or doubled objects; the loop then asks that each one is
        // new, has the right owner and does not still belong to the working copy.
        ASSERT_EQ(after.size(), before.size());
        for (const auto &[object, owner] : after) {
            EXPECT_EQ(kor::objectGetParent(object), owner);
            EXPECT_TRUE(inside(object, server));
            EXPECT_FALSE(inside(object, copy));
            EXPECT_EQ(std::count(before.begin(), before.end(), object), 0);
        }
        // The replaced objects are gone: their handles answer nothing.
        for (void *old : before)
            EXPECT_EQ(kor::objectGetParent(old), nullptr);

        const std::vector<void *> saved = settingsOf(server);
        ASSERT_EQ(saved.size(), 3u);
        for (void *settings : saved)
            EXPECT_EQ(text(settings, PGSQLHostname), host);
        EXPECT_EQ(text(saved[1], SettingsName), "first");
        EXPECT_EQ(text(saved[2], SettingsName), "second");
        // Both handles must have moved to the new default settings object, not stay on the
        // replaced one.
        for (qint32 handle : {ActiveSettings, DefaultSettings})
            EXPECT_EQ(readObject(server, handle), saved[0]) << handle;
        for (void *settings : saved) {
            const std::vector<void *> parts = listOf(settings, HeldParts);
            // The handle must name an object from this settings object's own list. One left
            // pointing at a replaced part, or into the working copy, would not be found there.
            for (qint32 handle : {PGSQLSSHTunnel, PGSQLSSL}) {
                void *part = readObject(settings, handle);
                EXPECT_NE(std::find(parts.begin(), parts.end(), part), parts.end()) << handle;
            }
        }
    }
}

} // namespace
