// The rich edit reads back what the Markdown converter writes: fonts and
// colours from the tables, bold, italic, strikethrough and code runs,
// bullets, and tables with their cells.
#include "AIAssistantChatRichEdit.h"
#include "ChatRtfReader.h"
#include "MarkdownHelper.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

namespace {

// One stretch of text in a single character format. It is a copy, so a test can search the runs
// after the walk over the document has ended.
struct TextRun {
    QString text;
    QTextCharFormat format;
};

// Walks the blocks in document order and takes each fragment of a block. Qt starts a new fragment
// where the character format changes, so "A **b**" read back gives a plain run "A " and a bold run
// "b".
QList<TextRun> RunsOf(const QTextDocument &ADocument)
{
    QList<TextRun> runs;
    for (QTextBlock block = ADocument.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            runs << TextRun{it.fragment().text(), it.fragment().charFormat()};
    return runs;
}

// Returns the first run that contains the text, so a one-letter search depends on the order of the
// sample: "b" must not occur in any run before the bold one. A miss is recorded as a failure and
// gives an empty run, so the remaining checks still execute.
TextRun Find(const QList<TextRun> &ARuns, const QString &AText)
{
    for (const TextRun &run : ARuns)
        if (run.text.contains(AText))
            return run;
    ADD_FAILURE() << "no run with " << AText.toStdString();
    return {};
}

TEST(ChatRtfReaderTest, ReadsWhatTheConverterWrites)
{
    TMarkdownFont text{QFont(QStringLiteral("DejaVu Sans"), 10), 0x000000, 96};
    // The colour is written with blue in the high byte: 0xC1 is red 193, 0x1F green 31 and 0x18
    // blue 24, as checked below.
    TMarkdownFont code{QFont(QStringLiteral("DejaVu Sans Mono"), 10), 0x181FC1, 96};
    const QString rtf = TMarkdownHelper::TextToRTF(
        QStringLiteral("# Head\nA **b** *i* ~~s~~ `c` {x} a\\b\n- item\n| k | v |\n|---|---|\n| 1 | 2 |\nend"), text, code,
        0xF7F7F7);
    QTextDocument document;
    TChatRtfReader::Read(&document, rtf.toUtf8(), 96);
    const QList<TextRun> runs = RunsOf(document);
    EXPECT_EQ(Find(runs, QStringLiteral("Head")).format.fontPointSize(), 15.0); // 10 pt + 5
    EXPECT_EQ(Find(runs, QStringLiteral("b")).format.fontWeight(), QFont::Bold);
    EXPECT_TRUE(Find(runs, QStringLiteral("i")).format.fontItalic());
    EXPECT_TRUE(Find(runs, QStringLiteral("s")).format.fontStrikeOut());
    const TextRun inlineCode = Find(runs, QStringLiteral("c"));
    EXPECT_EQ(inlineCode.format.fontFamilies().toStringList(), QStringList{QStringLiteral("DejaVu Sans Mono")});
    EXPECT_EQ(inlineCode.format.foreground().color(), QColor(193, 31, 24));
    // The last argument of TextToRTF comes back as the background of the code run: 0xF7 is 247 in
    // each channel.
    EXPECT_EQ(inlineCode.format.background().color(), QColor(247, 247, 247));
    EXPECT_EQ(Find(runs, QStringLiteral("end")).format.fontFamilies().toStringList(),
              QStringList{QStringLiteral("DejaVu Sans")});
    EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("{x} a\\b"))) << "escaped braces read back";
    EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("\u2022 item")));
    QTextTable *table = nullptr;
    for (QTextFrame *frame : document.rootFrame()->childFrames())
        if (auto *found = qobject_cast<QTextTable *>(frame))
            table = found;
    ASSERT_NE(table, nullptr);
    // The sample has three table lines, and two rows remain.
    EXPECT_EQ(table->rows(), 2) << "the divider line is no row";
    EXPECT_EQ(table->columns(), 2);
    QTextCursor cell = table->cellAt(1, 1).firstCursorPosition();
    // The anchor stays at the start of the cell, so the selection is the text of its first block.
    cell.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    EXPECT_EQ(cell.selectedText(), QStringLiteral("2"));
}

} // namespace

TEST(ChatRichEditTest, PlainTextDoesNotTakeTheFormatThePreviousTextEndedIn)
{
    TAIAssistantChatRichEdit edit;
    // The edit last showed text ending in inline code, as a pooled edit may.
    QTextCharFormat code;
    code.setFontFamilies({QStringLiteral("Courier")});
    code.setBackground(Qt::lightGray);
    // Text typed or inserted next takes this format, which is how the code look would leak into a
    // later message.
    edit.setCurrentCharFormat(code);
    edit.insertPlainText(QStringLiteral("SELECT 1"));
    edit.SetPlainText(true);
    edit.LoadText(QStringLiteral("You said: totals per customer"));

    QTextCursor cursor(edit.document());
    // A cursor reports the format of the character before it, so it has to step over the first
    // letter to see the format of the loaded text.
    cursor.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("You said: totals per customer"));
    EXPECT_FALSE(cursor.charFormat().hasProperty(QTextFormat::BackgroundBrush));
    EXPECT_NE(cursor.charFormat().fontFamilies(), code.fontFamilies());
}
