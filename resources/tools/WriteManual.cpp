// Build step: writes the program's manual "bi.pdf" from its text, and the
// index of the pages that the windows' help keywords open.
//
//   zelmora-write-manual <text> <output.pdf> <index.inc>
//
// A line "@chapter Title" opens a chapter; each chapter starts on a page of
// its own. A line "@keywords K1 K2 ..." right after it names the help
// keywords that open the chapter's first page (a keyword names one chapter
// only). The lines after them, up to the next chapter, are its text: an
// empty line ends a paragraph, a line starting with "- " is a list item of
// its own, a line starting with "## " is a heading, and a line "@contents"
// lists every chapter with its page. Lines starting with '#' and a blank
// are comments.
//
// The index is C++ text, one "{\"keyword\", page}," line per keyword, read
// by the help viewer; it is rewritten only when it changes.
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

// A manual longer than this is refused: a runaway text must not write a
// manual of thousands of pages.
constexpr int MaxPage = 2000;

int fail(const QString &message)
{
    std::fprintf(stderr, "zelmora-write-manual: %s\n", qPrintable(message));
    return 1;
}

enum class TBlockKind { Paragraph, Item, Heading, Contents };

struct TBlock {
    TBlockKind Kind = TBlockKind::Paragraph;
    QString Text;
};

struct TChapter {
    QString Title;
    QStringList Keywords;
    QList<TBlock> Blocks;
    int SourceLine = 0;
};

bool readChapters(const QString &path, QList<TChapter> &chapters, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot open %1").arg(path);
        return false;
    }
    static const QRegularExpression chapterLine(QStringLiteral("^@chapter\\s+(\\S.*)$"));
    static const QRegularExpression keywordsLine(QStringLiteral("^@keywords((?:\\s+[A-Za-z0-9._-]+)+)\\s*$"));
    QMap<QString, QString> keywordOwner;
    QTextStream in(&file);
    QString paragraph;
    bool itemOpen = false;
    const auto endParagraph = [&] {
        itemOpen = false;
        if (!paragraph.isEmpty())
            chapters.last().Blocks << TBlock{TBlockKind::Paragraph, paragraph};
        paragraph.clear();
    };
    const auto where = [&](int lineNumber) { return QStringLiteral("%1:%2: ").arg(path).arg(lineNumber); };
    for (int lineNumber = 1; !in.atEnd(); ++lineNumber) {
        const QString line = in.readLine().trimmed();
        if (line == QLatin1String("#") || line.startsWith(QLatin1String("# ")))
            continue;
        if (const QRegularExpressionMatch match = chapterLine.match(line); match.hasMatch()) {
            if (!chapters.isEmpty())
                endParagraph();
            chapters << TChapter{match.captured(1), {}, {}, lineNumber};
            continue;
        }
        if (chapters.isEmpty()) {
            if (line.isEmpty())
                continue;
            error = where(lineNumber) + QStringLiteral("text before the first \"@chapter\" line");
            return false;
        }
        TChapter &chapter = chapters.last();
        if (line.startsWith(QLatin1String("@keywords"))) {
            const QRegularExpressionMatch match = keywordsLine.match(line);
            if (!match.hasMatch() || !chapter.Blocks.isEmpty() || !paragraph.isEmpty()) {
                error = where(lineNumber) +
                        QStringLiteral("expected \"@keywords\" with keywords of letters, digits, '.', '_' or '-' "
                                       "right after the \"@chapter\" line");
                return false;
            }
            for (const QString &keyword : match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (keywordOwner.contains(keyword)) {
                    error = where(lineNumber) + QStringLiteral("the keyword \"%1\" already opens \"%2\"")
                                                    .arg(keyword, keywordOwner.value(keyword));
                    return false;
                }
                keywordOwner.insert(keyword, chapter.Title);
                chapter.Keywords << keyword;
            }
            continue;
        }
        if (line == QLatin1String("@contents")) {
            endParagraph();
            chapter.Blocks << TBlock{TBlockKind::Contents, {}};
            continue;
        }
        if (line.startsWith(QLatin1Char('@'))) {
            error = where(lineNumber) + QStringLiteral("unknown directive \"%1\"").arg(line);
            return false;
        }
        if (line.isEmpty()) {
            endParagraph();
            continue;
        }
        if (line.startsWith(QLatin1String("## "))) {
            endParagraph();
            chapter.Blocks << TBlock{TBlockKind::Heading, line.mid(3).trimmed()};
            continue;
        }
        if (line.startsWith(QLatin1String("- "))) {
            endParagraph();
            chapter.Blocks << TBlock{TBlockKind::Item, line.mid(2).trimmed()};
            itemOpen = true;
            continue;
        }
        // A line right after a list item goes on with the item.
        if (itemOpen)
            chapter.Blocks.last().Text += QStringLiteral(" ") + line;
        else
            paragraph += (paragraph.isEmpty() ? QString() : QStringLiteral(" ")) + line;
    }
    if (!chapters.isEmpty())
        endParagraph();
    if (chapters.isEmpty()) {
        error = QStringLiteral("%1: no chapter").arg(path);
        return false;
    }
    // The help viewer needs the page of its default keyword at least.
    if (keywordOwner.isEmpty()) {
        error = QStringLiteral("%1: no chapter names a help keyword").arg(path);
        return false;
    }
    for (const TChapter &chapter : chapters)
        if (chapter.Blocks.isEmpty()) {
            error = where(chapter.SourceLine) + QStringLiteral("the chapter \"%1\" has no text").arg(chapter.Title);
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
        FHeading = FBody;
        FHeading.setPointSizeF(12.5);
        FHeading.setBold(true);
        FSmall = FBody;
        FSmall.setPointSizeF(8);
        FArea = QRectF(QPointF(0, 0), FWriter.pageLayout().paintRectPixels(FWriter.resolution()).size());
    }

    bool IsOpen() const { return FPainter.isActive(); }

    // Writes the chapters, each from the top of a page of its own, and
    // gives the page each starts at; false with the reason when a block
    // does not fit on a page or the manual grows too long. The contents
    // list the pages given in contentsPages.
    bool Write(const QList<TChapter> &chapters, const QList<int> &contentsPages, QList<int> &pages, QString &error)
    {
        pages.clear();
        for (int c = 0; c < chapters.size(); ++c) {
            const TChapter &chapter = chapters.at(c);
            newPage(chapter.Title);
            pages << FPage;
            FPainter.setFont(FTitle);
            const QRectF titleRect(FArea.left(), FTop, FArea.width(), FArea.height());
            const qreal titleHeight = FPainter.boundingRect(titleRect, Qt::TextWordWrap, chapter.Title).height();
            FPainter.drawText(titleRect, Qt::TextWordWrap, chapter.Title);
            FTop += titleHeight + lineHeight() * 1.2;
            for (int b = 0; b < chapter.Blocks.size(); ++b) {
                const TBlock &block = chapter.Blocks.at(b);
                if (block.Kind == TBlockKind::Contents) {
                    for (int i = 0; i < chapters.size(); ++i)
                        if (!writeContentsLine(chapter.Title, chapters.at(i).Title, contentsPages.value(i), error))
                            return false;
                    FTop += lineHeight() * 0.6;
                    continue;
                }
                // A heading stays with the start of what follows it.
                const TBlock *next = block.Kind == TBlockKind::Heading && b + 1 < chapter.Blocks.size()
                                         ? &chapter.Blocks.at(b + 1)
                                         : nullptr;
                if (!writeBlock(chapter.Title, block, next, error))
                    return false;
            }
            if (FPage > MaxPage) {
                error = QStringLiteral("the manual runs past %1 pages").arg(MaxPage);
                return false;
            }
        }
        return true;
    }

    bool Finish() { return FPainter.end(); }

private:
    qreal lineHeight() const { return QFontMetricsF(FBody, &FWriter).lineSpacing(); }
    qreal bodyTop() const { return FArea.top() + lineHeight() * 2.5; }
    qreal bodyBottom() const { return FArea.bottom() - lineHeight() * 2.5; }
    qreal indent() const { return lineHeight() * 1.5; }

    void newPage(const QString &runningTitle)
    {
        if (FPage > 0)
            FWriter.newPage();
        ++FPage;
        // The running title above and the page number below.
        FPainter.setFont(FSmall);
        FPainter.setPen(Qt::darkGray);
        FPainter.drawText(FArea, Qt::AlignTop | Qt::AlignLeft, QStringLiteral("Zelmora BI \u2013 ") + runningTitle);
        FPainter.drawText(FArea, Qt::AlignBottom | Qt::AlignHCenter, QString::number(FPage));
        FPainter.setPen(Qt::black);
        FTop = bodyTop();
    }

    QFont fontOf(TBlockKind kind) const { return kind == TBlockKind::Heading ? FHeading : FBody; }

    QRectF rectOf(TBlockKind kind) const
    {
        const qreal left = kind == TBlockKind::Item ? indent() : 0;
        return QRectF(FArea.left() + left, FTop, FArea.width() - left, FArea.height());
    }

    qreal heightOf(const TBlock &block)
    {
        FPainter.setFont(fontOf(block.Kind));
        return FPainter.boundingRect(rectOf(block.Kind), Qt::TextWordWrap, block.Text).height();
    }

    bool writeBlock(const QString &runningTitle, const TBlock &block, const TBlock *keepWith, QString &error)
    {
        const qreal before = block.Kind == TBlockKind::Heading ? lineHeight() * 0.5 : 0;
        // Blocks are never split across pages, so a heading goes on with the
        // whole of the block it heads.
        const qreal kept = keepWith ? heightOf(*keepWith) + lineHeight() * 0.3 : 0;
        qreal height = heightOf(block);
        if (FTop + before + height + kept > bodyBottom()) {
            newPage(runningTitle);
            height = heightOf(block);
            if (FTop + height + kept > bodyBottom()) {
                error = QStringLiteral("a paragraph of \"%1\" is longer than a page").arg(runningTitle);
                return false;
            }
        } else {
            FTop += before;
        }
        FPainter.setFont(fontOf(block.Kind));
        const QRectF rect = rectOf(block.Kind);
        if (block.Kind == TBlockKind::Item)
            FPainter.drawText(QRectF(FArea.left() + indent() * 0.4, FTop, indent(), height), Qt::AlignLeft,
                              QStringLiteral("\u2022"));
        FPainter.drawText(rect, Qt::TextWordWrap, block.Text);
        FTop += height + lineHeight() * (block.Kind == TBlockKind::Heading ? 0.3 : 0.6);
        return true;
    }

    bool writeContentsLine(const QString &runningTitle, const QString &title, int page, QString &error)
    {
        FPainter.setFont(FBody);
        if (FTop + lineHeight() > bodyBottom())
            newPage(runningTitle);
        const QRectF rect(FArea.left() + indent(), FTop, FArea.width() - indent() * 2, lineHeight());
        if (QFontMetricsF(FBody, &FWriter).horizontalAdvance(title) > rect.width() - indent() * 2) {
            error = QStringLiteral("the chapter title \"%1\" is too long for the contents").arg(title);
            return false;
        }
        FPainter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, title);
        FPainter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter, page > 0 ? QString::number(page) : QString());
        FTop += lineHeight() * 1.15;
        return true;
    }

    QPdfWriter FWriter;
    QPainter FPainter;
    QFont FBody, FTitle, FHeading, FSmall;
    QRectF FArea;
    int FPage = 0;
    qreal FTop = 0;
};

// Writes the manual to the path; false with the reason when it cannot.
bool writeManual(const QString &path, const QList<TChapter> &chapters, const QList<int> &contentsPages,
                 QList<int> &pages, QString &error)
{
    TManualWriter writer(path);
    if (!writer.IsOpen()) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    const bool written = writer.Write(chapters, contentsPages, pages, error);
    if (!writer.Finish() && written) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return written;
}

QByteArray indexText(const QList<TChapter> &chapters, const QList<int> &pages)
{
    QByteArray text = "// Written by zelmora-write-manual: the page of bi.pdf that each help keyword opens.\n";
    for (int c = 0; c < chapters.size(); ++c)
        for (const QString &keyword : chapters.at(c).Keywords)
            text += "{\"" + keyword.toLatin1() + "\", " + QByteArray::number(pages.at(c)) + "},\n";
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    // Writing needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4)
        return fail(QStringLiteral("usage: zelmora-write-manual <text> <output.pdf> <index.inc>"));
    const QString textPath = QString::fromLocal8Bit(argv[1]);
    const QString outputPath = QString::fromLocal8Bit(argv[2]);
    const QString indexPath = QString::fromLocal8Bit(argv[3]);
    QList<TChapter> chapters;
    QString error;
    if (!readChapters(textPath, chapters, error))
        return fail(error);

    // Written beside the final file and renamed at the end, so that a failed
    // run never leaves a half-written manual behind. The first run finds
    // the pages that the contents name; the second writes them.
    const QString partPath = outputPath + QStringLiteral(".part");
    QList<int> firstPages, pages;
    if (!writeManual(partPath, chapters, {}, firstPages, error) ||
        !writeManual(partPath, chapters, firstPages, pages, error)) {
        QFile::remove(partPath);
        return fail(error);
    }
    if (pages != firstPages) {
        QFile::remove(partPath);
        return fail(QStringLiteral("the contents moved the chapters' pages"));
    }

    const QByteArray index = indexText(chapters, pages);
    QFile oldIndex(indexPath);
    if (!oldIndex.open(QIODevice::ReadOnly) || oldIndex.readAll() != index) {
        oldIndex.close();
        QSaveFile newIndex(indexPath);
        if (!newIndex.open(QIODevice::WriteOnly) || newIndex.write(index) != index.size() || !newIndex.commit()) {
            QFile::remove(partPath);
            return fail(QStringLiteral("cannot write %1").arg(indexPath));
        }
    }
    QFile::remove(outputPath);
    if (!QFile::rename(partPath, outputPath))
        return fail(QStringLiteral("cannot write %1").arg(outputPath));
    return 0;
}
