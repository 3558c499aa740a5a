// The manual beside the program opens, at the page that each window's help
// keyword leads to, that window's chapter with text about it.
#include "PDFHelp.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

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

// The chapters of the manual's text, by the help keywords that open them.
QMap<QString, QString> chapterOfKeyword()
{
    QMap<QString, QString> chapters;
    QString title;
    const QStringList lines = QString::fromUtf8(readAll(QStringLiteral(ZELMORA_MANUAL_TEXT))).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("@chapter ")))
            title = line.mid(9).trimmed();
        else if (line.startsWith(QLatin1String("@keywords ")))
            for (const QString &keyword : line.mid(10).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                chapters.insert(keyword, title);
    }
    return chapters;
}

// The text of one page of a PDF file as the poppler tools read it, so that
// what is checked is what a reader shows; empty when it cannot be read.
QString pageText(const QString &pdf, int page, QString &error)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        error = QStringLiteral("pdftotext is missing (poppler-utils, installed by scripts/bootstrap)");
        return {};
    }
    QProcess reader;
    reader.start(tool, {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                        QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        reader.kill();
        error = QStringLiteral("pdftotext failed on page %1: %2")
                    .arg(page)
                    .arg(QString::fromLocal8Bit(reader.readAllStandardError()));
        return {};
    }
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// The words of a text, without numbers and signs.
int wordCount(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("\\b[A-Za-z][A-Za-z'-]+\\b"));
    int count = 0;
    for (auto match = word.globalMatch(text); match.hasNext(); match.next())
        ++count;
    return count;
}

TEST(ManualPages, EveryHelpKeywordInTheSourcesOpensItsChapterWithTextOnThatPage)
{
    const QString manualPath = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bi.pdf"));
    const QByteArray manual = readAll(manualPath);
    ASSERT_TRUE(manual.startsWith("%PDF-")) << manualPath.toStdString();
    const int pages = pageCount(manual);
    const QMap<QString, QString> chapters = chapterOfKeyword();

    const QMap<QString, QString> keywords = keywordsInSources();
    // The windows whose pages must never get lost from the scan.
    for (const char *designerPage : {"228", "229", "230", "232", "268"})
        EXPECT_TRUE(keywords.contains(QString::fromLatin1(designerPage))) << designerPage;
    // The keyword every window has until it sets its own.
    const QStringList all = QStringList(keywords.keys()) << QStringLiteral("GettingStarted.html");
    QMap<int, QString> titleOfPage;
    for (const QString &keyword : all) {
        const std::string asker = keyword.toStdString() + " (" + keywords.value(keyword).toStdString() + ")";
        ASSERT_TRUE(chapters.contains(keyword)) << "no chapter of the manual names the keyword " << asker;
        const QString title = chapters.value(keyword);
        const int page = TPDFHelp::PageOfKeyword(keyword);
        ASSERT_GE(page, 1) << asker;
        ASSERT_LE(page, pages) << asker;
        // Two chapters never share the page a keyword opens.
        EXPECT_EQ(titleOfPage.value(page, title), title) << asker;
        titleOfPage.insert(page, title);

        QString error;
        const QString text = pageText(manualPath, page, error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        const qsizetype at = text.indexOf(title);
        ASSERT_GE(at, 0) << "page " << page << ", which " << asker << " opens, does not hold the chapter \""
                         << title.toStdString() << "\"";
        // At least a paragraph about the window below the chapter's title.
        EXPECT_GE(wordCount(text.mid(at + title.size())), 60)
            << "page " << page << ", which " << asker << " opens, holds little text:\n"
            << text.toStdString();
    }
}

// Each window's keyword opens the chapter written about that window, not
// merely some chapter: a keyword left on another chapter sends the user to
// text about something else.
TEST(ManualPages, EachWindowsKeywordOpensTheChapterAboutThatWindow)
{
    const QMap<QString, QString> keywords = keywordsInSources();
    const QMap<QString, QString> chapters = chapterOfKeyword();
    struct Case {
        const char *source;
        const char *chapter;
    };
    for (const Case &c : {Case{"ChartsWorkspaceDesignForm.cpp", "The workspace window"},
                          Case{"ChartsDataSourceDesignForm.cpp", "The data-source designer"},
                          Case{"ChartsChartDesign.cpp", "The chart designer"},
                          Case{"ChartsDashboardDesignForm.cpp", "The dashboard designer"},
                          Case{"AggregationPipelineDesignMONGODB.cpp", "The aggregation pipeline window"},
                          Case{"OptionForm.cpp", "Options"}, Case{"Connection.cpp", "Connections"}}) {
        const QString keyword = keywords.key(QString::fromLatin1(c.source));
        ASSERT_FALSE(keyword.isEmpty()) << c.source << " gives its window no help keyword";
        EXPECT_EQ(chapters.value(keyword).toStdString(), c.chapter) << c.source << " (keyword " << keyword.toStdString() << ")";
    }
}

} // namespace
