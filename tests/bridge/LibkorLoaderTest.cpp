/*
 * Checks the table of libkor entries and the loader that binds the kor:: function pointers from
 * it. KorEntries.inc is expanded twice under different ZENTRY definitions, once into table rows
 * and once into null checks, so both follow the same list. The table test needs no library. The
 * fixture tests load one, compare status, handle and captured message boxes, and unload in
 * TearDown so that no library reaches the next test.
 */
#include "libkor.h"

#include "../common/LoaderTestSupport.h"

#include <set>
#include <vector>

using namespace zplatform;

namespace {

struct ListRow {
    int position;
    int ordinal;
    const char *name;
    const void *variable;
};

const std::vector<ListRow> &entryList()
{
    static const std::vector<ListRow> rows = {
#define ZENTRY(position, ordinal, result, name, params) {position, ordinal, #name, &kor::name},
#include "KorEntries.inc"
#undef ZENTRY
    };
    return rows;
}

bool allBound()
{
    bool bound = true;
#define ZENTRY(position, ordinal, result, name, params) bound = bound && kor::name != nullptr;
#include "KorEntries.inc"
#undef ZENTRY
    return bound;
}

class LibkorLoaderTest : public ztest::LoaderTest {
protected:
    void TearDown() override
    {
        UnloadLibkor();
        LoaderTest::TearDown();
    }
};

TEST(LibkorEntryList, PositionsGrowAndOrdinalsAreUniqueAndInRange)
{
    std::set<int> ordinals;
    // Starting from -1 lets the first position be 0. Gaps are allowed: 0, 1, 4 passes, 0, 1, 1
    // does not.
    int previous = -1;
    for (const ListRow &row : entryList()) {
        EXPECT_GT(row.position, previous) << row.name;
        previous = row.position;
        EXPECT_GE(row.ordinal, 27) << row.name;
        EXPECT_LE(row.ordinal, 65535) << row.name;
        EXPECT_TRUE(ordinals.insert(row.ordinal).second) << "ordinal used twice: " << row.name;
    }
}

TEST_F(LibkorLoaderTest, BindsEveryEntryOfTheRealLibrary)
{
    LoadLibkor();
    EXPECT_EQ(LibkorLoadStatus(), LoadStatusLoaded);
    EXPECT_NE(LibkorHandle(), nullptr);
    EXPECT_TRUE(boxes.isEmpty()) << boxText();
    EXPECT_TRUE(allBound());
}

TEST_F(LibkorLoaderTest, UnloadResetsTheStatusAndKeepsTheVariables)
{
    LoadLibkor();
    UnloadLibkor();
    EXPECT_EQ(LibkorLoadStatus(), LoadStatusNotLoaded);
    EXPECT_EQ(LibkorHandle(), nullptr);
    // The pointers keep their values after the unload, so a non-null pointer is no proof that
    // libkor is loaded; ask the status or the handle.
    EXPECT_TRUE(allBound());
}

TEST_F(LibkorLoaderTest, LibraryOfTheWrongKindCannotBeLinked)
{
    // A real library without libkor's entries, under libkor's name.
    QTemporaryDir folder;
    ASSERT_TRUE(ztest::placeBuiltCopy(folder, QStringLiteral("libloadertest_full.so"), LibkorFileName));

    LoadLibkor();
    EXPECT_EQ(LibkorLoadStatus(), LoadStatusEntryMissing);
    // The library stays open although its binding failed, so a handle alone does not mean success.
    EXPECT_NE(LibkorHandle(), nullptr);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("LibKor function cannot be linked")});

    // A good library loaded afterwards replaces it completely.
    RuntimeLibrary::setSearchFolder({});
    boxes.clear();
    LoadLibkor();
    EXPECT_EQ(LibkorLoadStatus(), LoadStatusLoaded);
    EXPECT_TRUE(allBound());
    EXPECT_TRUE(boxes.isEmpty());
}

} // namespace
