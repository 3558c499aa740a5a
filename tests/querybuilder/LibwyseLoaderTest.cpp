#include "LoaderTestSupport.h"
#include "QueryBuilderCallbacks.h"
#include "libwyseDLL.h"

#include <QtEndian>

using namespace zplatform;

namespace {

int boundCount()
{
    int count = 0;
#define ZENTRY(position, ordinal, result, name, params) count += wyse::name != nullptr;
#include "WyseEntries.inc"
#undef ZENTRY
    return count;
}

// The built libwyse with the ordinal at `position` of the bind order changed
// to one no entry has, found through the run of the first four ordinals.
QByteArray withoutOrdinal(QByteArray content, int position)
{
    const quint16 first[] = {12231, 28481, 9943, 58298};
    QByteArray pattern;
    for (quint16 ordinal : first) {
        const quint16 le = qToLittleEndian(ordinal);
        pattern.append(reinterpret_cast<const char *>(&le), 2);
    }
    const qsizetype at = content.indexOf(pattern);
    if (at < 0 || content.indexOf(pattern, at + 1) >= 0)
        return {};
    const quint16 unused = qToLittleEndian<quint16>(1);
    content.replace(at + 2 * position, 2, QByteArray(reinterpret_cast<const char *>(&unused), 2));
    return content;
}

int positionOf(quint16 wanted)
{
#define ZENTRY(position, ordinal, result, name, params) \
    if (ordinal == wanted)                              \
        return position;
#include "WyseEntries.inc"
#undef ZENTRY
    return -1;
}

class LibwyseLoaderTest : public ztest::LoaderTest {
protected:
    void TearDown() override
    {
        UnloadLibwyse();
        ztest::LoaderTest::TearDown();
        // The other tests of this program use the real library.
        LoadLibwyse();
    }
    QTemporaryDir folder;
};

TEST_F(LibwyseLoaderTest, BindsAll295OrdinalsWithoutABox)
{
    LoadLibwyse();
    EXPECT_EQ(LibwyseLoadStatus(), LoadStatusLoaded);
    EXPECT_TRUE(boxes.isEmpty()) << boxText();
    EXPECT_EQ(boundCount(), 295);
    EXPECT_TRUE(LibwyseUnavailableReason().isEmpty());

    UnloadLibwyse();
    EXPECT_EQ(LibwyseLoadStatus(), LoadStatusNotLoaded);
    EXPECT_EQ(LibwyseHandle(), nullptr);
    EXPECT_EQ(boundCount(), 0);
}

// A file that cannot be loaded as the library fails like a missing one (the
// program's folder is also the system's search path of a test program, so the
// built library cannot be made to vanish here).
TEST_F(LibwyseLoaderTest, LibraryThatCannotLoadGivesStatusOneAndOneBox)
{
    ASSERT_TRUE(ztest::placeLibrary(folder, LibwyseFileName, QByteArray("not a library")));
    LoadLibwyse();

    EXPECT_EQ(LibwyseLoadStatus(), LoadStatusFileMissing);
    ASSERT_EQ(boxes.size(), 1) << boxText();
    EXPECT_EQ(boxes.first(), QStringLiteral("Missing required library libwyse.so, %1").arg(RuntimeLibrary::ErrorBadLibrary));
    EXPECT_EQ(boundCount(), 0);
    EXPECT_FALSE(LibwyseUnavailableReason().isEmpty());
    // Nothing is registered with a library that is not there.
    EXPECT_FALSE(RegisterQueryBuilderCallbacks());
}

// A missing ordinal fails the load, also one the program never calls.
TEST_F(LibwyseLoaderTest, MissingOrdinalGivesStatusTwoAndOneBox)
{
    for (const quint16 ordinal : {quint16(223), quint16(61486), quint16(63573)}) {
        SCOPED_TRACE(ordinal);
        boxes.clear();
        UnloadLibwyse();
        const int position = positionOf(ordinal);
        ASSERT_GE(position, 0);
        const QByteArray patched = withoutOrdinal(ztest::builtLibrary(LibwyseFileName), position);
        ASSERT_FALSE(patched.isEmpty());
        QTemporaryDir own;
        ASSERT_TRUE(ztest::placeLibrary(own, LibwyseFileName, patched));
        LoadLibwyse();

        EXPECT_EQ(LibwyseLoadStatus(), LoadStatusEntryMissing);
        ASSERT_EQ(boxes.size(), 1) << boxText();
        EXPECT_EQ(boxes.first(), QStringLiteral("LibWyse function cannot be linked"));
        // The entries before the missing one stay bound, it and the rest do not.
        EXPECT_EQ(boundCount(), position);
        EXPECT_FALSE(RegisterQueryBuilderCallbacks());
        UnloadLibwyse();
    }
}

TEST_F(LibwyseLoaderTest, LoadingTwiceFreesTheFirstModule)
{
    LoadLibwyse();
    ASSERT_EQ(LibwyseLoadStatus(), LoadStatusLoaded);
    LoadLibwyse();
    EXPECT_EQ(LibwyseLoadStatus(), LoadStatusLoaded);
    EXPECT_EQ(boundCount(), 295);
    EXPECT_TRUE(boxes.isEmpty()) << boxText();
}

} // namespace
