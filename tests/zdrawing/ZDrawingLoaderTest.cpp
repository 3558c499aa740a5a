/*
 * Takes the loader through a good load, an absent file and a library that lacks the entries, and
 * after each compares status, handle, bound pointers and message boxes. Boxes are caught by a hook
 * and kept as text. The loader's state belongs to the whole process, so teardown unloads the
 * library and resets the search folder and the hook for the next test.
 */
#include "libzdrawing.h"

#include "MessageDialog.h"
#include "RuntimeLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace zplatform;

namespace {

// The entry list is expanded into one check per entry, so the result holds the names whose
// pointers are set at this moment.
QStringList boundNames()
{
    QStringList names;
#define ZNAMED(position, result, name, params) \
    if (zdrawing::name)                        \
        names << QStringLiteral(#name);
#include "ZDrawingEntries.inc"
#undef ZNAMED
    return names;
}

class ZDrawingLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessageDialogHook([this](MessageType type, const QString &text, unsigned) {
            boxes << text;
            errorBoxes += type == MessageType::Error;
            return int(mrOk);
        });
    }
    void TearDown() override
    {
        // Unloading comes first, while the hook and the temporary folder that may hold the loaded
        // file still exist. The hook captures the fixture, so it must be gone before the fixture
        // is destroyed.
        UnloadLibzdrawing();
        RuntimeLibrary::setSearchFolder({});
        SetMessageDialogHook({});
    }
    QString builtFile(const char *name) const
    {
        return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
    }

    QTemporaryDir folder;
    QStringList boxes;
    int errorBoxes = 0;
};

TEST_F(ZDrawingLoaderTest, BindsAllEntriesByNameFromTheProgramFolder)
{
    EXPECT_EQ(LibzdrawingPath(), builtFile(LibzdrawingFileName));
    LoadLibzdrawing();
    ASSERT_EQ(LibzdrawingLoadStatus(), LoadStatusLoaded);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(boundNames().size(), 27);

    // The module is the file of the program's folder, by its absolute path.
    Dl_info info{};
    // dladdr names the file that an address was loaded from and answers 0 on failure. Canonical
    // paths make the comparison independent of symbolic links.
    ASSERT_NE(dladdr(reinterpret_cast<void *>(zdrawing::zdraw_freeString), &info), 0);
    EXPECT_EQ(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath(),
              QFileInfo(builtFile(LibzdrawingFileName)).canonicalFilePath());

    UnloadLibzdrawing();
    EXPECT_EQ(LibzdrawingLoadStatus(), LoadStatusNotLoaded);
    EXPECT_EQ(LibzdrawingHandle(), nullptr);
    EXPECT_TRUE(boundNames().isEmpty());
}

// With the library already in the process, a load by bare name would succeed
// through the loader's cache; the absent file must still be reported.
TEST_F(ZDrawingLoaderTest, AbsentFileIsNotLookedForElsewhere)
{
    void *held = dlopen(QFile::encodeName(builtFile(LibzdrawingFileName)).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(folder.isValid());
    RuntimeLibrary::setSearchFolder(folder.path());

    LoadLibzdrawing();
    EXPECT_EQ(LibzdrawingLoadStatus(), LoadStatusFileMissing);
    EXPECT_EQ(LibzdrawingHandle(), nullptr);
    EXPECT_TRUE(boundNames().isEmpty());
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Missing required library libzdrawing.so, 2")});
    EXPECT_EQ(errorBoxes, 1);

    UnloadLibzdrawing();
    EXPECT_EQ(LibzdrawingLoadStatus(), LoadStatusNotLoaded);
    // Balances the dlopen above; this reference is the test's own, apart from the loader's.
    dlclose(held);
}

TEST_F(ZDrawingLoaderTest, LibraryWithoutTheEntriesNamesTheFirstOne)
{
    ASSERT_TRUE(folder.isValid());
    // A genuine library under the expected name opens without error, so the failure comes from
    // looking up the entries. That is why the handle is set below although no name stays bound.
    ASSERT_TRUE(QFile::copy(builtFile("libresvista.so"), folder.filePath(QString::fromLatin1(LibzdrawingFileName))));
    RuntimeLibrary::setSearchFolder(folder.path());

    LoadLibzdrawing();
    EXPECT_EQ(LibzdrawingLoadStatus(), LoadStatusEntryMissing);
    EXPECT_NE(LibzdrawingHandle(), nullptr);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("ZDrawing function zdraw_freeString cannot be linked")});
    EXPECT_TRUE(boundNames().isEmpty());
}

} // namespace
