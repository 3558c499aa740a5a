// The program's loader of libtarn: every row bound by name, and the box and
// status of a library that lacks one.
#include "libtarn.h"

#include "../common/LoaderTestSupport.h"

using namespace zplatform;

namespace {

// Loads libtarn through the program's loader and checks the status and the bound pointers. Those
// are shared by the whole process, so each test unloads before the base class cleans up.
class LibtarnLoader : public ztest::LoaderTest {
protected:
    void TearDown() override
    {
        UnloadLibtarn();
        LoaderTest::TearDown();
    }
};

TEST_F(LibtarnLoader, BindsEveryRowAndUnloadsToNil)
{
    LoadLibtarn();
    ASSERT_EQ(LibtarnLoadStatus(), LoadStatusLoaded) << boxText();
// Expands to one check per row of TarnEntries.inc, so a new row is covered without touching this
// test.
#define ZNAMED(position, result, name, params) EXPECT_NE(reinterpret_cast<void *>(tarn::name), nullptr) << #name;
#include "TarnEntries.inc"
#undef ZNAMED
    UnloadLibtarn();
    EXPECT_EQ(LibtarnLoadStatus(), LoadStatusNotLoaded);
    EXPECT_EQ(tarn::dv_freeString, nullptr);
    EXPECT_EQ(tarn::dv_obtainChartType, nullptr);
}

TEST_F(LibtarnLoader, MissingLastEntryStopsWithItsNameAndKeepsTheOthers)
{
    const QByteArray content = ztest::withoutExport(ztest::builtLibrary(LibtarnFileName), "dv_obtainChartType");
    ASSERT_FALSE(content.isEmpty());
    QTemporaryDir folder;
    ASSERT_TRUE(ztest::placeLibrary(folder, LibtarnFileName, content));

    LoadLibtarn();
    EXPECT_EQ(LibtarnLoadStatus(), LoadStatusEntryMissing);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("DV function dv_obtainChartType cannot linked")});
    // An entry that was found stays bound after the failure; only the missing one is null.
    EXPECT_NE(tarn::dv_obtainPresentPageIndex, nullptr);
    EXPECT_EQ(tarn::dv_obtainChartType, nullptr);
}

} // namespace
