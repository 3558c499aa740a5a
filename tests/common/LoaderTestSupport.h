// What the tests of the run-time library loaders share: a fixture that
// collects the boxes the loaders show, and the means to put a library of the
// test's choosing (a built one, or the real one lacking an export) in the
// folder the loaders look in first.
#pragma once

#include "MessageDialog.h"
#include "RuntimeLibrary.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ztest {

// A file built next to the test program.
inline QString programFile(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// The bytes of the library built next to the test program; empty when it
// cannot be read.
inline QByteArray builtLibrary(const char *fileName)
{
    QFile file(programFile(QString::fromLatin1(fileName)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `content` with the export `name` renamed in the symbol table, so that the
// lookup by that name fails while every other export still binds.
inline QByteArray withoutExport(QByteArray content, const char *name)
{
    const QByteArray exact = QByteArray(name) + '\0';
    QByteArray renamed = exact;
    renamed[renamed.size() - 2] = '#';
    for (qsizetype at = content.indexOf(exact); at >= 0; at = content.indexOf(exact, at + 1))
        content.replace(at, exact.size(), renamed);
    return content;
}

// Writes `content` into `folder` as `fileName` and makes that folder the first
// one searched; false when the file cannot be written.
inline bool placeLibrary(const QTemporaryDir &folder, const char *fileName, const QByteArray &content)
{
    if (!folder.isValid())
        return false;
    QFile file(folder.filePath(QString::fromLatin1(fileName)));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    zplatform::RuntimeLibrary::setSearchFolder(folder.path());
    return true;
}

// Copies the library `built` (built next to the test program) into `folder`
// as `asName` and makes that folder the first one searched; false when the
// copy fails.
inline bool placeBuiltCopy(const QTemporaryDir &folder, const QString &built, const char *asName)
{
    if (!folder.isValid() || !QFile::copy(programFile(built), folder.filePath(QString::fromLatin1(asName))))
        return false;
    zplatform::RuntimeLibrary::setSearchFolder(folder.path());
    return true;
}

// Collects the text of every box in `boxes` (answered with OK). A derived
// fixture unloads its libraries in its own TearDown and then calls this one,
// which forgets the search folder and the hook.
class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zplatform::SetMessageDialogHook([this](zplatform::MessageType, const QString &text, unsigned) {
            boxes << text;
            return int(zplatform::mrOk);
        });
    }
    void TearDown() override
    {
        zplatform::RuntimeLibrary::setSearchFolder({});
        zplatform::SetMessageDialogHook({});
    }
    std::string boxText() const { return boxes.join(QLatin1Char('\n')).toStdString(); }

    QStringList boxes;
};

} // namespace ztest
