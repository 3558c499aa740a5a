// The manual beside the program has every page that a window's help
// keyword names, and each such page opens a chapter of its own.
#include "PDFHelp.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The number of page objects of a PDF file.
int pageCount(const QByteArray &pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    int count = 0;
    for (auto match = page.globalMatch(QString::fromLatin1(pdf)); match.hasNext(); match.next())
        ++count;
    return count;
}

// Every help keyword the sources give a window, with the file that gives
// it: the base forms' SetHelpKeyword and the property of the other windows.
QMap<QString, QString> keywordsInSources()
{
    static const QRegularExpression given(
        QStringLiteral("(?:SetHelpKeyword\\(|HelpKeywordProperty,)\\s*QStringLiteral\\(\"([^\"]*)\"\\)"));
    QMap<QString, QString> found;
    QDirIterator it(QStringLiteral(ZELMORA_SOURCE_DIR), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString text = QString::fromUtf8(readAll(path));
        for (auto match = given.globalMatch(text); match.hasNext();)
            found.insert(match.next().captured(1), QFileInfo(path).fileName());
    }
    return found;
}

// The pages at which the manual's text opens a chapter.
QList<int> chapterPages()
{
    static const QRegularExpression heading(QStringLiteral("^@page\\s+(\\d+)\\s"),
                                            QRegularExpression::MultilineOption);
    QList<int> pages;
    for (auto match = heading.globalMatch(QString::fromUtf8(readAll(QStringLiteral(ZELMORA_MANUAL_TEXT))));
         match.hasNext();)
        pages << match.next().captured(1).toInt();
    return pages;
}

TEST(ManualPages, EveryHelpKeywordInTheSourcesOpensAChapterOfTheShippedManual)
{
    const QString manualPath = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bi.pdf"));
    const QByteArray manual = readAll(manualPath);
    ASSERT_TRUE(manual.startsWith("%PDF-")) << manualPath.toStdString();
    const int pages = pageCount(manual);
    const QList<int> chapters = chapterPages();
    ASSERT_FALSE(chapters.isEmpty());
    EXPECT_GE(pages, chapters.last());

    const QMap<QString, QString> keywords = keywordsInSources();
    // The windows whose pages must never get lost from the scan.
    for (const char *designerPage : {"228", "230", "232", "268"})
        EXPECT_TRUE(keywords.contains(QString::fromLatin1(designerPage))) << designerPage;
    // The keyword every window has until it sets its own.
    const QStringList all = QStringList(keywords.keys()) << QStringLiteral("GettingStarted.html");
    for (const QString &keyword : all) {
        const int page = TPDFHelp::PageOfKeyword(keyword);
        EXPECT_LE(page, pages) << keyword.toStdString() << " (" << keywords.value(keyword).toStdString() << ")";
        EXPECT_TRUE(chapters.contains(page)) << "no chapter opens page " << page << ", which "
                                             << keywords.value(keyword).toStdString() << " asks for";
    }
}

} // namespace
