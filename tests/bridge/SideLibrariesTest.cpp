#include "cURL.h"
#include "libvask.h"

#include "../common/LoaderTestSupport.h"

#include <dlfcn.h>

#include <utility>
#include <vector>

using namespace zplatform;

namespace {

using Bindings = std::vector<std::pair<QString, bool>>;

Bindings vaskBindings()
{
    return {
#define ZNAMED(position, result, name, params) {QStringLiteral(#name), vask::name != nullptr},
#include "VaskEntries.inc"
#undef ZNAMED
    };
}

Bindings curlBindings()
{
    return {
#define ZNAMED(position, result, name, params) {QStringLiteral(#name), curl::name != nullptr},
#include "CurlEntries.inc"
#undef ZNAMED
    };
}

QStringList unbound(const Bindings &bindings)
{
    QStringList names;
    for (const auto &[name, bound] : bindings)
        if (!bound)
            names << name;
    return names;
}

// Captures the boxes and puts a library of the test's choosing in the folder
// the loaders look in first.
class SideLibraryTest : public ztest::LoaderTest {
protected:
    void TearDown() override
    {
        // Both are unloaded whichever one the test loaded: the pointers and the status are global
        // and would carry over into the next test.
        UnloadLibvask();
        UnloadLibcurl();
        LoaderTest::TearDown();
    }
    // Copies the built library `built` into a fresh folder as `asName`, and
    // makes that folder the first one searched.
    QString standIn(const QString &built, const char *asName)
    {
        EXPECT_TRUE(ztest::placeBuiltCopy(folder, built, asName)) << built.toStdString();
        return folder.filePath(QString::fromLatin1(asName));
    }
    QTemporaryDir folder;
};

// ---- libvask ----

using LibvaskTest = SideLibraryTest;

TEST_F(LibvaskTest, BindsTheSixEntriesOfTheRealLibrary)
{
    LoadLibvask();
    EXPECT_EQ(LibvaskLoadStatus(), LoadStatusLoaded);
    EXPECT_NE(LibvaskHandle(), nullptr);
    EXPECT_TRUE(boxes.isEmpty()) << boxText();
    EXPECT_TRUE(unbound(vaskBindings()).isEmpty());

    UnloadLibvask();
    EXPECT_EQ(LibvaskLoadStatus(), LoadStatusNotLoaded);
    // Unloading sets the pointers back to null, which also undoes any entry a test has swapped.
    EXPECT_EQ(unbound(vaskBindings()).size(), 6);
}

TEST_F(LibvaskTest, ALibraryWithoutTheEntriesNamesTheFirstMissingOne)
{
    standIn(QStringLiteral("libloadertest_full.so"), LibvaskFileName);
    LoadLibvask();
    EXPECT_EQ(LibvaskLoadStatus(), LoadStatusEntryMissing);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("libvask function cfLoadCurlLibrary cannot linked")});
}

TEST_F(LibvaskTest, LoadsLibcurlAndSQLiteForTheOtherLibraries)
{
    LoadLibvask();
    ASSERT_EQ(LibvaskLoadStatus(), LoadStatusLoaded);
    EXPECT_EQ(vask::cfLoadCurlLibrary(), 1);
    EXPECT_EQ(vask::cfLoadCurlLibrary(), 1) << "a second load keeps the first";
    EXPECT_EQ(vask::cfLoadSQLite3Library("sqlite3.dll"), 1);
    EXPECT_EQ(vask::cfLoadSQLite3Library("libsqlite3.so.0"), 1);
    EXPECT_EQ(vask::cfLoadSQLite3Library("libno-such-sqlite.so"), 0);
    vask::cfUnloadSQLite3Library();
    vask::cfUnloadCurlLibrary();
}

TEST_F(LibvaskTest, ExtendedPathsAreAbsoluteAndCleaned)
{
    LoadLibvask();
    ASSERT_EQ(LibvaskLoadStatus(), LoadStatusLoaded);
    const QString here = QDir::currentPath();
    // In the first row the double slash collapses, "." drops out, "b/.." cancels and the trailing
    // slash goes, which leaves /tmp/a/c. A relative path is put under the current directory, and
    // ".." at the root stays at the root.
    const struct {
        QString path;
        QString expected;
    } cases[] = {
        {QStringLiteral("/tmp//a/./b/../c/"), QStringLiteral("/tmp/a/c")},
        {QStringLiteral("notes/./today.sql"), here + QStringLiteral("/notes/today.sql")},
        {QStringLiteral("/.."), QStringLiteral("/")},
        // Characters beyond ASCII, one outside the basic plane, survive the
        // round trip through the library's UTF-16.
        {QStringLiteral(u"/tmp/Zürich/\U0001D11E.txt"), QStringLiteral(u"/tmp/Zürich/\U0001D11E.txt")},
        // libvask gives no answer for an empty path: the path comes back.
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ObtainExtendedFilePath(c.path), c.expected) << c.path.toStdString();
}

// Recorders around the real entries, to see where the answer's memory goes.
vask::cfObtainExtendedFilePath_wchar_t_t realObtain = nullptr;
vask::cfFreeString_wchar_t_t realFree = nullptr;
std::vector<char16_t *> handedOut;
// Addresses for comparison only: the memory is gone once realFree has run.
std::vector<char16_t *> freedWideTexts;

void recordingObtain(const char16_t *path, char16_t **answer)
{
    realObtain(path, answer);
    handedOut.push_back(*answer);
}

void noAnswer(const char16_t *, char16_t **answer) { *answer = nullptr; }

void recordingFree(char16_t *text)
{
    freedWideTexts.push_back(text);
    realFree(text);
}

TEST_F(LibvaskTest, TheAnswerGoesBackToLibvaskAndNoAnswerKeepsThePath)
{
    LoadLibvask();
    ASSERT_EQ(LibvaskLoadStatus(), LoadStatusLoaded);
    // Saved after the load, because the pointers are null before it, and ahead of the swaps,
    // because a recorder saved as the real entry would call itself without end.
    realObtain = vask::cfObtainExtendedFilePath_wchar_t;
    realFree = vask::cfFreeString_wchar_t;
    handedOut.clear();
    freedWideTexts.clear();
    vask::cfFreeString_wchar_t = recordingFree;

    vask::cfObtainExtendedFilePath_wchar_t = recordingObtain;
    EXPECT_EQ(ObtainExtendedFilePath(QStringLiteral("/a/../b")), QStringLiteral("/b"));
    ASSERT_EQ(handedOut.size(), 1u);
    EXPECT_NE(handedOut[0], nullptr);
    // Equal lists mean that the very address handed out was freed, and freed once.
    EXPECT_EQ(freedWideTexts, handedOut);

    freedWideTexts.clear();
    vask::cfObtainExtendedFilePath_wchar_t = noAnswer;
    EXPECT_EQ(ObtainExtendedFilePath(QStringLiteral("/a/../b")), QStringLiteral("/a/../b"));
    EXPECT_TRUE(freedWideTexts.empty());

    // Without libvask nothing is called and the path comes back.
    UnloadLibvask();
    // libvask would have answered with an absolute path, so the unchanged text shows that it was
    // not asked.
    EXPECT_EQ(ObtainExtendedFilePath(QStringLiteral("x/../y")), QStringLiteral("x/../y"));
}

// ---- libcurl ----

class LibcurlTest : public SideLibraryTest {
protected:
    void TearDown() override
    {
        if (extraReference)
            dlclose(extraReference);
        qunsetenv("CURLTEST_GLOBAL_INIT_RESULT");
        SideLibraryTest::TearDown();
    }
    // The stand-in is opened once more here, so that its counters can still
    // be read after the program has unloaded it.
    void useStandIn(const char *variant)
    {
        const QString path = standIn(QStringLiteral("libcurltest_%1.so").arg(QLatin1String(variant)), LibcurlFileName);
        // Opening the path the loader will open gives the same loaded library with a raised
        // reference count, so both sides share one set of counters. RTLD_LOCAL keeps its curl
        // names out of other libraries' lookups.
        extraReference = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(extraReference, nullptr) << dlerror();
    }
    long counter(const char *name) const
    {
        auto *read = reinterpret_cast<long (*)()>(dlsym(extraReference, name));
        // A missing counter reads as -1, which no test expects, so it cannot pass for zero calls.
        // useStandIn must have run before.
        return read ? read() : -1;
    }
    void *extraReference = nullptr;
};

TEST_F(LibcurlTest, BindsTheSystemLibcurlAndItsFunctionsWork)
{
    LoadLibcurl();
    EXPECT_EQ(LibcurlLoadStatus(), LoadStatusLoaded);
    EXPECT_TRUE(boxes.isEmpty()) << boxText();
    EXPECT_TRUE(unbound(curlBindings()).isEmpty()) << unbound(curlBindings()).join(QLatin1Char(' ')).toStdString();

    CURL *easy = curl::curl_easy_init();
    ASSERT_NE(easy, nullptr);
    EXPECT_EQ(curl::curl_easy_setopt(easy, CURLOPT_URL, "http://127.0.0.1/"), CURLE_OK);
    curl::curl_easy_cleanup(easy);
    EXPECT_STREQ(curl::curl_easy_strerror(CURLE_OK), "No error");
    curl::curl_global_cleanup();
}

TEST_F(LibcurlTest, TheLoaderAsksForTheGlobalInitialisationOnceWithAllFlags)
{
    useStandIn("full");
    LoadLibcurl();
    EXPECT_EQ(LibcurlLoadStatus(), LoadStatusLoaded);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(counter("curltest_global_init_calls"), 1);
    // 3 is CURL_GLOBAL_ALL: the SSL bit, 1, and the Win32 bit, 2, together.
    EXPECT_EQ(counter("curltest_last_global_init_flags"), 3);
}

TEST_F(LibcurlTest, TheUnitInitialisesTwiceAndCleansUpOnceBeforeUnloading)
{
    useStandIn("full");
    InitializeCurlUnit();
    EXPECT_EQ(LibcurlLoadStatus(), LoadStatusLoaded);
    EXPECT_TRUE(boxes.isEmpty());
    // One call is the loader's, as in the test above, and the second is the unit's own.
    EXPECT_EQ(counter("curltest_global_init_calls"), 2);

    FinalizeCurlUnit();
    EXPECT_EQ(counter("curltest_global_cleanup_calls"), 1);
    EXPECT_EQ(LibcurlLoadStatus(), LoadStatusNotLoaded);
    EXPECT_EQ(LibcurlHandle(), nullptr);
    EXPECT_EQ(unbound(curlBindings()).size(), 17);
}

TEST_F(LibcurlTest, AFailedSecondInitialisationIsShownAndTheStatusStays)
{
    useStandIn("full");
    qputenv("CURLTEST_GLOBAL_INIT_RESULT", "2");
    InitializeCurlUnit();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Curl Global Init Failed")});
    EXPECT_EQ(LibcurlLoadStatus(), LoadStatusLoaded);
}

TEST_F(LibcurlTest, ALibraryWithoutTheLastEntryIsNotInitialisedByTheLoader)
{
    useStandIn("gap");
    LoadLibcurl();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("CURL function curl_share_cleanup cannot linked")});
    EXPECT_EQ(LibcurlLoadStatus(), LoadStatusEntryMissing);
    EXPECT_EQ(unbound(curlBindings()), QStringList{QStringLiteral("curl_share_cleanup")});
    // The loader initialises only after a complete binding, although curl_global_init itself is
    // bound here.
    EXPECT_EQ(counter("curltest_global_init_calls"), 0);
}

TEST_F(LibcurlTest, TheUnitCallsOnlyTheGlobalEntriesThatAreBound)
{
    // The global entries are bound although the last one is missing: the
    // unit calls them without looking at the status.
    useStandIn("gap");
    InitializeCurlUnit();
    EXPECT_EQ(LibcurlLoadStatus(), LoadStatusEntryMissing);
    EXPECT_EQ(counter("curltest_global_init_calls"), 1);
    FinalizeCurlUnit();
    EXPECT_EQ(counter("curltest_global_cleanup_calls"), 1);

    // A library of the wrong kind: the binding stops at the first entry and
    // neither global entry may be called.
    boxes.clear();
    // The old library must be closed before its file is replaced: while it is open, dlopen may
    // hand it back for the same path instead of reading the new file. The exchange leaves null
    // behind, so TearDown does not close it a second time.
    dlclose(std::exchange(extraReference, nullptr));
    QFile::remove(folder.filePath(QString::fromLatin1(LibcurlFileName)));
    standIn(QStringLiteral("libloadertest_full.so"), LibcurlFileName);
    InitializeCurlUnit();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("CURL function curl_easy_init cannot linked")});
    // With no entry bound, a call to either global entry would go through a null pointer, so
    // getting past InitializeCurlUnit and FinalizeCurlUnit is itself part of the check.
    EXPECT_EQ(unbound(curlBindings()).size(), 17);
    FinalizeCurlUnit();
    EXPECT_EQ(LibcurlLoadStatus(), LoadStatusNotLoaded);
}

} // namespace
