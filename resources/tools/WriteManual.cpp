// Build step: writes the program's manual "bi.pdf" from its text.
//
//   zelmora-write-manual <text> <output.pdf>
//
// The windows ask for help by a page number of the manual, so each chapter
// of the text starts at a fixed page: a line "@page N Title" opens a
// chapter at page N. The lines after it, up to the next such line, are its
// text; an empty line ends a paragraph, and a line starting with "- " is a
// list item of its own. Lines starting with '#' are comments. Chapters come
// in rising page order; a chapter whose text runs into the next chapter's
// page is an error, as is a chapter that starts before page 1. The pages
// between chapters carry the running title of the chapter before them.
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace {

// Pages beyond this are refused: a typo in a page number must not write a
// manual of millions of blank pages.
constexpr int MaxPage = 2000;

int fail(const QString &message)
{
    std::fprintf(stderr, "zelmora-write-manual: %s\n", qPrintable(message));
    return 1;
}

struct TChapter {
    int Page = 0;
    QString Title;
    QStringList Paragraphs;
    int SourceLine = 0;
};

bool readChapters(const QString &path, QList<TChapter> &chapters, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot open %1").arg(path);
        return false;
    }
    static const QRegularExpression heading(QStringLiteral("^@page\\s+(\\d{1,6})\\s+(\\S.*)$"));
    QTextStream in(&file);
    QString paragraph;
    const auto endParagraph = [&] {
        if (!paragraph.isEmpty() && !chapters.isEmpty())
            chapters.last().Paragraphs << paragraph;
        paragraph.clear();
    };
    for (int lineNumber = 1; !in.atEnd(); ++lineNumber) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('@'))) {
            endParagraph();
            const QRegularExpressionMatch match = heading.match(line);
            const int page = match.hasMatch() ? match.captured(1).toInt() : 0;
            if (page < 1 || page > MaxPage) {
                error = QStringLiteral("%1:%2: expected \"@page N Title\" with N from 1 to %3")
                            .arg(path)
                            .arg(lineNumber)
                            .arg(MaxPage);
                return false;
            }
            if (!chapters.isEmpty() && page <= chapters.last().Page) {
                error = QStringLiteral("%1:%2: page %3 does not follow page %4")
                            .arg(path)
                            .arg(lineNumber)
                            .arg(page)
                            .arg(chapters.last().Page);
                return false;
            }
            chapters << TChapter{page, match.captured(2), {}, lineNumber};
            continue;
        }
        if (line.isEmpty()) {
            endParagraph();
            continue;
        }
        if (chapters.isEmpty()) {
            error = QStringLiteral("%1:%2: text before the first \"@page\" line").arg(path).arg(lineNumber);
            return false;
        }
        if (line.startsWith(QLatin1String("- "))) {
            endParagraph();
            paragraph = QStringLiteral("\u2022 ") + line.mid(2);
            continue;
        }
        paragraph += (paragraph.isEmpty() ? QString() : QStringLiteral(" ")) + line;
    }
    endParagraph();
    if (chapters.isEmpty()) {
        error = QStringLiteral("%1: no chapter").arg(path);
        return false;
    }
    return true;
}

class TManualWriter
{
public:
    explicit TManualWriter(const QString &output) : FWriter(output)
    {
        FWriter.setPageSize(QPageSize(QPageSize::A4));
        FWriter.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        FWriter.setResolution(300);
        FWriter.setTitle(QStringLiteral("Zelmora BI"));
        FWriter.setCreator(QStringLiteral("Zelmora BI"));
        FPainter.begin(&FWriter);
        FBody = FPainter.font();
        FBody.setPointSizeF(10.5);
        FTitle = FBody;
        FTitle.setPointSizeF(18);
        FTitle.setBold(true);
        FSmall = FBody;
        FSmall.setPointSizeF(8);
        FArea = QRectF(QPointF(0, 0), FWriter.pageLayout().paintRectPixels(FWriter.resolution()).size());
    }

    bool IsOpen() const { return FPainter.isActive(); }
    int Page() const { return FPage; }

    // Goes on to the given page, filling the pages between with the running
    // title.
    void StartPage(int page, const QString &runningTitle)
    {
        while (FPage < page) {
            if (FPage > 0)
                FWriter.newPage();
            ++FPage;
            frame(runningTitle);
        }
        FTop = bodyTop();
    }

    // Writes the chapter from the top of the current page; false when a
    // paragraph does not fit on a page of its own.
    bool WriteChapter(const TChapter &chapter, QString &error)
    {
        FPainter.setFont(FTitle);
        const QRectF titleRect(FArea.left(), FTop, FArea.width(), FArea.height());
        FTop += FPainter.boundingRect(titleRect, Qt::TextWordWrap, chapter.Title).height() + lineHeight() * 1.2;
        FPainter.drawText(titleRect, Qt::TextWordWrap, chapter.Title);
        FPainter.setFont(FBody);
        for (const QString &paragraph : chapter.Paragraphs) {
            QRectF rect(FArea.left(), FTop, FArea.width(), FArea.height());
            qreal height = FPainter.boundingRect(rect, Qt::TextWordWrap, paragraph).height();
            if (FTop + height > bodyBottom()) {
                StartPage(FPage + 1, chapter.Title);
                FPainter.setFont(FBody);
                rect.moveTop(FTop);
                height = FPainter.boundingRect(rect, Qt::TextWordWrap, paragraph).height();
                if (FTop + height > bodyBottom()) {
                    error = QStringLiteral("a paragraph of \"%1\" is longer than a page").arg(chapter.Title);
                    return false;
                }
            }
            FPainter.drawText(rect, Qt::TextWordWrap, paragraph);
            FTop += height + lineHeight() * 0.6;
        }
        return true;
    }

    bool Finish() { return FPainter.end(); }

private:
    qreal lineHeight() const { return QFontMetricsF(FBody, &FWriter).lineSpacing(); }
    qreal bodyTop() const { return FArea.top() + lineHeight() * 2.5; }
    qreal bodyBottom() const { return FArea.bottom() - lineHeight() * 2.5; }

    // The running title above and the page number below.
    void frame(const QString &runningTitle)
    {
        FPainter.setFont(FSmall);
        FPainter.setPen(Qt::darkGray);
        FPainter.drawText(FArea, Qt::AlignTop | Qt::AlignLeft, QStringLiteral("Zelmora BI \u2013 ") + runningTitle);
        FPainter.drawText(FArea, Qt::AlignBottom | Qt::AlignHCenter, QString::number(FPage));
        FPainter.setPen(Qt::black);
    }

    QPdfWriter FWriter;
    QPainter FPainter;
    QFont FBody, FTitle, FSmall;
    QRectF FArea;
    int FPage = 0;
    qreal FTop = 0;
};

} // namespace

int main(int argc, char **argv)
{
    // Writing needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return fail(QStringLiteral("usage: zelmora-write-manual <text> <output.pdf>"));
    const QString textPath = QString::fromLocal8Bit(argv[1]);
    const QString outputPath = QString::fromLocal8Bit(argv[2]);
    QList<TChapter> chapters;
    QString error;
    if (!readChapters(textPath, chapters, error))
        return fail(error);

    // Written beside the final file and renamed at the end, so that a failed
    // run never leaves a half-written manual behind.
    const QString partPath = outputPath + QStringLiteral(".part");
    {
        TManualWriter writer(partPath);
        if (!writer.IsOpen())
            return fail(QStringLiteral("cannot write %1").arg(partPath));
        QString runningTitle = chapters.first().Title;
        for (const TChapter &chapter : chapters) {
            if (writer.Page() >= chapter.Page) {
                QFile::remove(partPath);
                return fail(QStringLiteral("%1:%2: the chapter before \"%3\" runs past page %4")
                                .arg(textPath)
                                .arg(chapter.SourceLine)
                                .arg(chapter.Title)
                                .arg(chapter.Page - 1));
            }
            writer.StartPage(chapter.Page - 1, runningTitle);
            writer.StartPage(chapter.Page, chapter.Title);
            runningTitle = chapter.Title;
            if (!writer.WriteChapter(chapter, error)) {
                QFile::remove(partPath);
                return fail(error);
            }
        }
        if (!writer.Finish()) {
            QFile::remove(partPath);
            return fail(QStringLiteral("cannot write %1").arg(partPath));
        }
    }
    QFile::remove(outputPath);
    if (!QFile::rename(partPath, outputPath))
        return fail(QStringLiteral("cannot write %1").arg(outputPath));
    return 0;
}
