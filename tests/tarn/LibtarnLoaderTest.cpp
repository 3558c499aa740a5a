// The program's loader of libtarn: every row bound by name, and the box and
// status of a library that lacks one.
#include "libtarn.h"

#include "MessageDialog.h"
#include "RuntimeLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zplatform;

namespace {

class LibtarnLoader : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessageDialogHook([this](MessageType, const QString &text, unsigned) {
            boxes << text;
            return int(mrOk);
        });
    }
    void TearDown() override
    {
        UnloadLibtarn();
        RuntimeLibrary::setSearchFolder({});
        SetMessageDialogHook({});
    }
    QStringList boxes;
};

TEST_F(LibtarnLoader, BindsEveryRowAndUnloadsToNil)
{
    LoadLibtarn();
    ASSERT_EQ(LibtarnLoadStatus(), LoadStatusLoaded) << boxes.join(QLatin1Char('\n')).toStdString();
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
    QFile real(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(LibtarnFileName)));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    QByteArray content = real.readAll();
    // Rename the export in the symbol table so that the lookup by name fails.
    const QByteArray exact("dv_obtainChartType\0", 19);
    QByteArray renamed = exact;
    renamed[renamed.size() - 2] = '#';
    for (qsizetype at = content.indexOf(exact); at >= 0; at = content.indexOf(exact, at + 1))
        content.replace(at, exact.size(), renamed);

    QTemporaryDir folder;
    QFile copy(folder.filePath(QString::fromLatin1(LibtarnFileName)));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(content);
    copy.close();
    RuntimeLibrary::setSearchFolder(folder.path());

    LoadLibtarn();
    EXPECT_EQ(LibtarnLoadStatus(), LoadStatusEntryMissing);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("DV function dv_obtainChartType cannot linked")});
    EXPECT_NE(tarn::dv_obtainPresentPageIndex, nullptr);
    EXPECT_EQ(tarn::dv_obtainChartType, nullptr);
}

} // namespace
