/*
 * Exercises loading a shared library, binding its entries and unloading it, and checks the status,
 * handle and message box that go with each outcome. One entry list is expanded three times: to
 * declare a pointer per entry, to null the pointers and to bind them. Tests pass the binding loop
 * to load() and then look at the library's state, the boxes caught by the fixture's hook and the
 * pointers. Pointers, hook and search folder are shared by the whole process, so the fixture
 * resets them around each test.
 */
#include "MessageDialog.h"
#include "RuntimeLibrary.h"

#include "ZAbi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace zplatform;

namespace {

// Entry variables and binding loop for the test list, expanded the way the
// program's loaders expand theirs.
namespace entries {
// Each entry gives a function pointer type and a null variable of that type. ZENTRY is undefined
// afterwards so that the expansions below can give it another meaning.
#define ZENTRY(position, ordinal, result, name, params) \
    using name##_t = result(*) params;                  \
    name##_t name = nullptr;
#include "LoaderTestEntries.inc"
#undef ZENTRY

// The variables outlive a test and unload() leaves them set, so without this a pointer from an
// earlier test could pass for one just bound.
void clear()
{
#define ZENTRY(position, ordinal, result, name, params) name = nullptr;
#include "LoaderTestEntries.inc"
#undef ZENTRY
}

// No result is checked here and the loop has no early exit. With a gap in the library it still
// runs to its end, and the tests expect null from the gap onward.
void bindAll(RuntimeLibrary &library)
{
#define ZENTRY(position, ordinal, result, name, params) \
    name = reinterpret_cast<name##_t>(library.bindOrdinal(ordinal));
#include "LoaderTestEntries.inc"
#undef ZENTRY
}
} // namespace entries

struct ShownBox {
    MessageType type;
    QString text;
    unsigned buttons;
};

class RuntimeLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        entries::clear();
        // Answers in place of a real box, so no test waits for a user. The hook captures this
        // fixture and must be removed before the fixture goes, which TearDown does.
        SetMessageDialogHook([this](MessageType type, const QString &text, unsigned buttons) {
            boxes.push_back({type, text, buttons});
            return int(mrOk);
        });
    }
    void TearDown() override
    {
        SetMessageDialogHook({});
        RuntimeLibrary::setSearchFolder({});
    }

    std::vector<ShownBox> boxes;
};

// RTLD_NOLOAD gives a handle only if the file is already mapped and never maps it. A handle found
// this way adds a reference, which must be given back or the check itself would keep the library
// loaded.
bool stillMapped(const QString &fileName)
{
    const QByteArray path = QFile::encodeName(QDir(RuntimeLibrary::searchFolder()).filePath(fileName));
    void *handle = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

TEST_F(RuntimeLibraryTest, LoadsAndBindsEveryEntryInOrder)
{
    RuntimeLibrary library(QStringLiteral("libloadertest_full.so"), QStringLiteral("Test function cannot be linked"));
    library.load(entries::bindAll);

    EXPECT_EQ(library.status(), LoadStatusLoaded);
    EXPECT_NE(library.handle(), nullptr);
    EXPECT_TRUE(boxes.empty());
    // Asserted rather than expected, because the calls below would crash through a null pointer.
    ASSERT_NE(entries::first, nullptr);
    ASSERT_NE(entries::last, nullptr);
    EXPECT_EQ(entries::first(), 1);
    EXPECT_EQ(entries::middle(), 3);
    EXPECT_EQ(entries::last(), 5);
    library.unload();
}

TEST_F(RuntimeLibraryTest, MissingFileGivesStatusOneAndItsMessage)
{
    RuntimeLibrary library(QStringLiteral("libnot-there.so"), QStringLiteral("unused"));
    library.load(entries::bindAll);

    EXPECT_EQ(library.status(), LoadStatusFileMissing);
    EXPECT_EQ(library.handle(), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type, MessageType::Error);
    EXPECT_EQ(boxes[0].buttons, unsigned(ButtonOK));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Missing required library libnot-there.so, 2"));
    EXPECT_EQ(entries::first, nullptr);
}

TEST_F(RuntimeLibraryTest, DamagedFileIsReportedWithItsOwnCode)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile damaged(folder.filePath(QStringLiteral("libdamaged.so")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("this is not a shared library");
    // Closing flushes the text to the disk, so the loader meets the damaged content and not an
    // empty file.
    damaged.close();
    RuntimeLibrary::setSearchFolder(folder.path());

    RuntimeLibrary library(QStringLiteral("libdamaged.so"), QStringLiteral("unused"));
    library.load(entries::bindAll);

    // The status is the same as for a file that is not there. Only the number ending the text
    // differs, 80 here against 2.
    EXPECT_EQ(library.status(), LoadStatusFileMissing);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Missing required library libdamaged.so, 80"));
}

TEST_F(RuntimeLibraryTest, MissingEntryInTheMiddleStopsBindingThere)
{
    RuntimeLibrary library(QStringLiteral("libloadertest_gap.so"), QStringLiteral("Test function cannot be linked"));
    library.load(entries::bindAll);

    EXPECT_EQ(library.status(), LoadStatusEntryMissing);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Test function cannot be linked"));
    EXPECT_EQ(boxes[0].type, MessageType::Error);
    // The library stays loaded; what was bound before the gap stays bound.
    EXPECT_NE(library.handle(), nullptr);
    EXPECT_TRUE(stillMapped(QStringLiteral("libloadertest_gap.so")));
    ASSERT_NE(entries::first, nullptr);
    ASSERT_NE(entries::second, nullptr);
    EXPECT_EQ(entries::second(), 2);
    EXPECT_EQ(entries::middle, nullptr);
    EXPECT_EQ(entries::fourth, nullptr);
    EXPECT_EQ(entries::last, nullptr);
    library.unload();
}

TEST_F(RuntimeLibraryTest, UnloadWithNothingLoadedOnlyResetsTheStatus)
{
    RuntimeLibrary library(QStringLiteral("libnot-there.so"), QStringLiteral("unused"));
    library.load(entries::bindAll);
    ASSERT_EQ(library.status(), LoadStatusFileMissing);

    library.unload();
    EXPECT_EQ(library.status(), LoadStatusNotLoaded);
    EXPECT_EQ(library.handle(), nullptr);
    // A second unload in a row must be harmless too and leave the same status.
    library.unload();
    EXPECT_EQ(library.status(), LoadStatusNotLoaded);
}

TEST_F(RuntimeLibraryTest, UnloadKeepsTheEntryVariables)
{
    RuntimeLibrary library(QStringLiteral("libloadertest_full.so"), QStringLiteral("unused"));
    library.load(entries::bindAll);
    library.unload();
    EXPECT_EQ(library.status(), LoadStatusNotLoaded);
    EXPECT_EQ(library.handle(), nullptr);
    // Only compared, not called: the library behind the pointer may be unmapped by now.
    EXPECT_NE(entries::first, nullptr);
}

TEST_F(RuntimeLibraryTest, LoadingTwiceUnloadsTheFirstLoad)
{
    RuntimeLibrary library(QStringLiteral("libloadertest_full.so"), QStringLiteral("unused"));
    library.load(entries::bindAll);
    library.load(entries::bindAll);
    ASSERT_EQ(library.status(), LoadStatusLoaded);

    // Had the second load kept the first one's reference, one unload would
    // leave the file mapped. An address-sanitizer build keeps every file
    // mapped by design; there the unload is all that can be seen.
    library.unload();
    EXPECT_EQ(library.status(), LoadStatusNotLoaded);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(stillMapped(QStringLiteral("libloadertest_full.so")));
#else
    EXPECT_FALSE(stillMapped(QStringLiteral("libloadertest_full.so")));
#endif
}

TEST_F(RuntimeLibraryTest, BindsByName)
{
    RuntimeLibrary library(QStringLiteral("libloadertest_full.so"), QStringLiteral("Test function %1 cannot linked"));
    using Named = std::int32_t (*)();
    Named named = nullptr;
    // The binder may be any callable taking the library, so a lambda can keep the pointer in a
    // local variable.
    library.load([&](RuntimeLibrary &lib) { named = reinterpret_cast<Named>(lib.bindName("named_entry")); });
    ASSERT_EQ(library.status(), LoadStatusLoaded);
    EXPECT_EQ(named(), 42);

    // The result is dropped on purpose: the failed bindName alone must set the status and show the
    // box, with the entry's name in place of %1.
    library.load([&](RuntimeLibrary &lib) { lib.bindName("no_such_entry"); });
    EXPECT_EQ(library.status(), LoadStatusEntryMissing);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Test function no_such_entry cannot linked"));
    library.unload();
}

} // namespace
