// The desktop opens web links, folders and documents for the program, and
// never a program; and file names split into name and extension.
#include "ShellFiles.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Stands in for the desktop and only records the links it is given. QDesktopServices calls the
// method by its name, which is why it must be invokable through the meta-object.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void open(const QUrl &url) { urls << url; }
    QList<QUrl> urls;
};

class ShellExecuteFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Schemes that should be refused get a handler too, so a link opened by mistake is
        // recorded here and does not start a real program.
        for (const char *scheme : {"file", "http", "https", "ftp", "mailto", "zelmora", "javascript"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opened, "open");
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        // The handler object dies with the fixture, so each scheme registered in SetUp has to be
        // released here.
        for (const char *scheme : {"file", "http", "https", "ftp", "mailto", "zelmora", "javascript"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QString make(const QString &name, const QByteArray &bytes, bool executable = false)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing writes the bytes out, so the content is on disk before the file is examined.
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFile::ExeOwner);
        return path;
    }
    OpenedUrls opened;
    QTemporaryDir folder;
};

TEST_F(ShellExecuteFileTest, DocumentsFoldersAndWebLinksOpenAndProgramsNever)
{
    const QString report = make(QStringLiteral("report.pdf"), "%PDF-1.4\n");
    const QString notes = make(QStringLiteral("notes.txt"), "plain text\n");
    // Has no execute permission, so it must be recognised as a program by its name or content.
    const QString script = make(QStringLiteral("run.sh"), "#!/bin/sh\necho hi\n");
    // The opposite case, with no extension but an execute bit and an ELF start. The literal is
    // split because the E would otherwise be read as another hex digit of the escape.
    const QString tool = make(QStringLiteral("tool"), "\x7f" "ELF", true);
    // Plain text by content, yet opening a desktop entry can run its Exec command.
    const QString entry = make(QStringLiteral("app.desktop"), "[Desktop Entry]\nExec=rm -rf /\n");
    struct Case {
        QString file;
        QString directory;
        bool opens;
    };
    // A bare name is looked up in the given directory, as notes.txt shows. A file URL follows the
    // same rules as a path: the one for the notes opens and the one for the script does not. A
    // missing file, an empty name and the ftp, javascript and zelmora schemes are refused.
    const Case cases[] = {
        {report, QString(), true},
        {QStringLiteral("notes.txt"), folder.path(), true},
        {folder.path(), QString(), true},
        {QStringLiteral("https://example.com/help?x=1"), QString(), true},
        {QUrl::fromLocalFile(notes).toString(), QString(), true},
        {script, QString(), false},
        {tool, QString(), false},
        {entry, QString(), false},
        {QUrl::fromLocalFile(script).toString(), QString(), false},
        {folder.filePath(QStringLiteral("missing.pdf")), QString(), false},
        {QStringLiteral("javascript:alert(1)"), QString(), false},
        {QStringLiteral("ftp://example.com/x"), QString(), false},
        {QStringLiteral("zelmora://connection"), QString(), false},
        {QString(), QString(), false},
    };
    for (const Case &c : cases) {
        opened.urls.clear();
        EXPECT_EQ(ShellExecuteFile(nullptr, c.file, QStringLiteral("--evil"), c.directory, 1), c.opens)
            << c.file.toStdString();
        // Checked apart from the return value, so that reporting success without opening anything,
        // or opening something while reporting failure, is noticed.
        EXPECT_EQ(opened.urls.size(), c.opens ? 1 : 0) << c.file.toStdString();
    }
}

TEST(SplitFileNameExtensionTest, TheExtensionStartsAtTheLastDotOfTheFileName)
{
    struct Case {
        QString fileName, name, extension;
    };
    // The extension keeps its dot, so name and extension joined give the input back in each case.
    // A dot in a folder name does not count, with either kind of slash. A final dot is an
    // extension by itself, and .profile is all extension with an empty name.
    const Case cases[] = {
        {QStringLiteral("sales.zbi"), QStringLiteral("sales"), QStringLiteral(".zbi")},
        {QStringLiteral("sales.backup.zbi"), QStringLiteral("sales.backup"), QStringLiteral(".zbi")},
        {QStringLiteral("C:\\my.folder\\readme"), QStringLiteral("C:\\my.folder\\readme"), QString()},
        {QStringLiteral("/home/u/my.folder/readme"), QStringLiteral("/home/u/my.folder/readme"), QString()},
        {QStringLiteral("archive."), QStringLiteral("archive"), QStringLiteral(".")},
        {QStringLiteral(".profile"), QString(), QStringLiteral(".profile")},
        {QStringLiteral("c:name"), QStringLiteral("c:name"), QString()},
        {QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        // Both outputs start with other text, so one that is left untouched fails even where an
        // empty result is expected.
        QString name = QStringLiteral("x");
        QString extension = QStringLiteral("y");
        SplitFileNameExtension(c.fileName, name, extension);
        EXPECT_EQ(name, c.name) << c.fileName.toStdString();
        EXPECT_EQ(extension, c.extension) << c.fileName.toStdString();
    }
}

} // namespace

#include "ShellFilesTest.moc"
