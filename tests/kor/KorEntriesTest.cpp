// libkor's entries, called through the program's own bound entry variables.
#include "libkor.h"

#include "KorInterface.h"
#include "RuntimeLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Loads the library once for the suite and creates no context, so tests that need one make and
// destroy their own.
class KorEntriesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }
    // The entries are variables bound by loading, so the test body is skipped when loading has
    // failed.
    void SetUp() override { ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded); }
};

// A null handle is an ordinary item that counts and keeps its place. Since an index outside the
// vector also gives null, only the count tells the two apart.
TEST_F(KorEntriesTest, HandleVectorKeepsItemsInOrder)
{
    void *vector = kor::handleVectorCreate();
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(kor::handleVectorCount(vector), 0);
    // Only the addresses of these are used, as two distinct handles; their values are not looked
    // at.
    int a = 0, b = 0;
    kor::handleVectorAdd(vector, &a);
    kor::handleVectorAdd(vector, nullptr);
    kor::handleVectorAdd(vector, &b);
    EXPECT_EQ(kor::handleVectorCount(vector), 3);
    EXPECT_EQ(kor::handleVectorItem(vector, 0), &a);
    EXPECT_EQ(kor::handleVectorItem(vector, 1), nullptr);
    EXPECT_EQ(kor::handleVectorItem(vector, 2), &b);
    EXPECT_EQ(kor::handleVectorItem(vector, 3), nullptr);
    EXPECT_EQ(kor::handleVectorItem(vector, -1), nullptr);
    kor::handleVectorFree(vector);
}

TEST_F(KorEntriesTest, StringVectorCopiesWhatItIsGiven)
{
    void *vector = kor::stringVectorCreate();
    char buffer[16];
    // The caller reuses one buffer for every item.
    std::strcpy(buffer, "-uri");
    kor::stringVectorAdd(vector, buffer);
    std::strcpy(buffer, "zelmora://x");
    kor::stringVectorAdd(vector, buffer);
    kor::stringVectorAdd(vector, "");
    kor::stringVectorAdd(vector, "\xC3\xA9t\xC3\xA9");
    // Changes the buffer once more after the last add, so a vector that had kept the pointer would
    // show this text at items 0 and 1.
    std::strcpy(buffer, "overwritten");

    ASSERT_EQ(kor::stringVectorCount(vector), 4);
    EXPECT_STREQ(kor::stringVectorItem(vector, 0), "-uri");
    EXPECT_STREQ(kor::stringVectorItem(vector, 1), "zelmora://x");
    EXPECT_STREQ(kor::stringVectorItem(vector, 2), "");
    // Bytes beyond ASCII, here UTF-8, must come back unchanged.
    EXPECT_STREQ(kor::stringVectorItem(vector, 3), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(kor::stringVectorItem(vector, 4), nullptr);
    kor::stringVectorFree(vector);
}

TEST_F(KorEntriesTest, IntegerVectorKeepsSignedValues)
{
    void *vector = kor::integerVectorCreate();
    // Covers both ends of the 32-bit range. The lowest value is written as a subtraction because
    // 2147483648 on its own does not fit a 32-bit int.
    const std::int32_t values[] = {0, -1, 2147483647, -2147483647 - 1, 994};
    for (std::int32_t v : values)
        kor::integerVectorAdd(vector, v);
    ASSERT_EQ(kor::integerVectorCount(vector), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(kor::integerVectorItem(vector, i), values[i]);
    // Past the end the answer is 0, which is also a valid item, as values[0] shows, so callers
    // have to go by the count.
    EXPECT_EQ(kor::integerVectorItem(vector, 5), 0);
    kor::integerVectorFree(vector);
}

// Lets cleanup code release what it may never have created without checking first. The calls that
// return nothing have no result to compare, so they pass simply by coming back.
TEST_F(KorEntriesTest, NilVectorsAndNilTextsAreHarmless)
{
    EXPECT_EQ(kor::handleVectorCount(nullptr), 0);
    EXPECT_EQ(kor::stringVectorCount(nullptr), 0);
    EXPECT_EQ(kor::integerVectorCount(nullptr), 0);
    EXPECT_EQ(kor::stringVectorItem(nullptr, 0), nullptr);
    kor::handleVectorFree(nullptr);
    kor::stringVectorFree(nullptr);
    kor::integerVectorFree(nullptr);
    kor::stringFree(nullptr);
    kor::setOracleClientLibraryPath(nullptr);
    kor::unloadOracleClientLibrary();
}

TEST_F(KorEntriesTest, ContextOfTheInterfaceVersionHasARootContextObject)
{
    void *context = kor::contextCreate(KorInterfaceVersion);
    ASSERT_NE(context, nullptr);
    void *root = kor::contextGetRoot(context);
    ASSERT_NE(root, nullptr);
    // The root is an object of its own, so the two handles cannot stand in for each other.
    EXPECT_NE(root, context);
    EXPECT_EQ(kor::objectGetType(root), std::uint32_t(libkorInterface::Context));

    kor::contextDestroy(context);
    // Once destroyed, neither the context nor its root is answered for.
    EXPECT_EQ(kor::contextGetRoot(context), nullptr);
    EXPECT_EQ(kor::objectGetType(root), KorUnknownObjectType);
}

// A refusal is a null context, which leaves nothing to destroy. The version must match exactly, so
// if KorInterfaceVersion ever takes one of these values, the list has to change with it.
TEST_F(KorEntriesTest, ContextOfAnotherVersionIsRefused)
{
    for (std::int32_t version : {0, 110, 112, -111})
        EXPECT_EQ(kor::contextCreate(version), nullptr) << version;
}

TEST_F(KorEntriesTest, UnknownHandlesAreNotFollowed)
{
    // A valid address that the library never handed out. It must be recognised as unknown by the
    // handle itself, not by reading what lies behind it.
    int notAnObject = 0;
    EXPECT_EQ(kor::objectGetType(nullptr), KorUnknownObjectType);
    EXPECT_EQ(kor::objectGetType(&notAnObject), KorUnknownObjectType);
    EXPECT_EQ(kor::contextGetRoot(nullptr), nullptr);
    EXPECT_EQ(kor::contextGetRoot(&notAnObject), nullptr);
    // Destroying an unknown or null context must do nothing.
    kor::contextDestroy(&notAnObject);
    kor::contextDestroy(nullptr);
}

TEST_F(KorEntriesTest, ContextsAreIndependent)
{
    void *first = kor::contextCreate(KorInterfaceVersion);
    void *second = kor::contextCreate(KorInterfaceVersion);
    ASSERT_NE(first, second);
    EXPECT_NE(kor::contextGetRoot(first), kor::contextGetRoot(second));
    // Destroyed while the second is still in use, to show that ending one context leaves the root
    // of the other reachable.
    kor::contextDestroy(first);
    EXPECT_NE(kor::contextGetRoot(second), nullptr);
    kor::contextDestroy(second);
}

// The machine's client libraries are installed with the program; each check
// loads the real file.
TEST_F(KorEntriesTest, ClientLibrariesOfThisMachineAreFound)
{
    struct Check {
        const char *name;
        ZBool (*load)();
        void (*unload)();
    };
    // Copies the entry variables' present values, so the table has to be built after the library
    // is loaded, as it is inside the test body.
    const Check checks[] = {
        {"MySQL", kor::loadMySQLLibrary, kor::unloadMySQLLibrary},
        {"PostgreSQL", kor::loadPostgreSQLLibrary, kor::unloadPostgreSQLLibrary},
        {"SQLite", kor::loadSQLiteLibrary, kor::unloadSQLiteLibrary},
        {"MongoDB", kor::loadMongoDBLibrary, kor::unloadMongoDBLibrary},
        {"ODBC", kor::loadODBCLibrary, kor::unloadODBCLibrary},
        {"JavaScript", kor::loadJavaScriptEngine, kor::unloadJavaScriptEngine},
    };
    // Loading again while loaded must succeed, a repeated unload must be harmless, and the library
    // must load once more afterwards. The name in each message tells which client library failed
    // and at which step.
    for (const Check &check : checks) {
        EXPECT_NE(check.load(), 0) << check.name;
        EXPECT_NE(check.load(), 0) << check.name << " (second time)";
        check.unload();
        check.unload();
        EXPECT_NE(check.load(), 0) << check.name << " (after unload)";
    }
}

} // namespace
