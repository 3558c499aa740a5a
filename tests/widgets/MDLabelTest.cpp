/*
 * Sets marked-up captions on a TMDLabel and reads back the words it laid out: their style,
 * rectangles, link numbers and truncation. Changing the caption or the alignment must show in the
 * lines at once, since the tests read them without showing the label or running an event loop. The
 * word pointers belong to the label, so the tests fetch them anew after a change. Mouse events are
 * sent straight to the label, at points taken from the word rectangles.
 */
#include "MDLabel.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The words that were laid out, in order, with what is shown.
std::vector<const TWordInfo *> laidOut(const TMDLabel &label)
{
    std::vector<const TWordInfo *> words;
    // Walks the lines and not Words(), so a word that was put on no line is not counted.
    for (const auto &line : label.Lines())
        for (const TWordInfo *word : line->FWords)
            words.push_back(word);
    return words;
}

// Compares the original text, because the shown text may have been cut. The first match wins, and
// null means that no word has this text.
const TWordInfo *wordWithText(const TMDLabel &label, const QString &text)
{
    for (const auto &word : label.Words())
        if (word->FOriginalText == text)
            return word.get();
    return nullptr;
}

class MDLabelTest : public ::testing::Test {
protected:
    // A fixed size and a black colour give the tests known values to return to: size 10 and colour
    // 0.
    MDLabelTest()
    {
        label.SetLabelFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        label.SetFontColor(0x000000);
    }
    TMDLabel label;
};

TEST_F(MDLabelTest, BoldColoursSizesAndTabsReachTheirWords)
{
    label.SetCaption(QStringLiteral("one <b>two</b> <c:clRed><fs:20>big</fs></c></c> x<t:120>tab <t>y"));
    const TWordInfo *two = wordWithText(label, QStringLiteral("two"));
    const TWordInfo *big = wordWithText(label, QStringLiteral("big"));
    const TWordInfo *x = wordWithText(label, QStringLiteral("x"));
    const TWordInfo *tab = wordWithText(label, QStringLiteral("tab"));
    const TWordInfo *y = wordWithText(label, QStringLiteral("y"));
    ASSERT_TRUE(two && big && x && tab && y);
    EXPECT_TRUE(two->Bold);
    EXPECT_FALSE(wordWithText(label, QStringLiteral("one"))->Bold);
    // clRed is 255, as red is the low byte.
    EXPECT_EQ(big->FFontColor, 255u);
    EXPECT_EQ(big->FSize, 20);
    EXPECT_EQ(x->FFontColor, 0u) << "two end tags after one start return to the label's colour";
    EXPECT_EQ(x->FSize, 10);
    EXPECT_GT(big->FRect.height(), two->FRect.height());
    EXPECT_EQ(big->FRect.bottom(), two->FRect.bottom()) << "words sit on the line's bottom";
    EXPECT_EQ(tab->FRect.left(), 120);
    EXPECT_EQ(y->FRect.left() % 50, 0) << "a plain tab goes to the next multiple of 50";
    EXPECT_GT(y->FRect.left(), tab->FRect.right());
    // QRect's right() is the last pixel inside the rectangle, so the width is one more.
    EXPECT_EQ(label.width(), y->FRect.right() + 1) << "the width follows the text";
    EXPECT_EQ(label.TextHeight(), label.height());
}

TEST_F(MDLabelTest, ALinkOverTwoWordsReportsBothWhenClicked)
{
    int clickedIndex = 0;
    QString clickedText;
    // Index and text are copied out, so the test can check them after the click and can tell a
    // missing call from a wrong one.
    label.OnLinkClicked = [&](QObject *, int index, const QString &text) {
        clickedIndex = index;
        clickedText = text;
    };
    label.SetCaption(QStringLiteral("see <a>first page</a> or <a>help</a>"));
    const TWordInfo *page = wordWithText(label, QStringLiteral("page"));
    ASSERT_TRUE(page);
    // Links are numbered from 1 in the order of the caption, and every word of a link carries its
    // number.
    EXPECT_EQ(page->FLinkID, 1);
    EXPECT_EQ(wordWithText(label, QStringLiteral("help"))->FLinkID, 2);
    const QPoint inside = page->FRect.center();
    QTest::mouseClick(&label, Qt::LeftButton, {}, inside);
    EXPECT_EQ(clickedIndex, 1);
    EXPECT_EQ(clickedText, QStringLiteral("first page"));

    // Pressed on one link and released on another: no click.
    clickedIndex = 0;
    QTest::mousePress(&label, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(&label, Qt::LeftButton, {}, wordWithText(label, QStringLiteral("help"))->FRect.center());
    // 0 is no link's number, so finding it still there proves that the callback was not called.
    EXPECT_EQ(clickedIndex, 0);
}

TEST_F(MDLabelTest, HoveringALinkSwitchesAllItsWordsToTheHoverFont)
{
    label.SetCaption(QStringLiteral("<a>two words</a>"));
    const TWordInfo *first = wordWithText(label, QStringLiteral("two"));
    QMouseEvent move(QEvent::MouseMove, QPointF(first->FRect.center()), QPointF(first->FRect.center()),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&label, &move);
    // Hovering is asked for by link number, not by word, so the pointer over "two" also covers
    // "words".
    EXPECT_TRUE(label.IsLinkHovered(1));
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&label, &leave);
    EXPECT_FALSE(label.IsLinkHovered(1));
}

TEST_F(MDLabelTest, CompressedSpacesAreOneAndNeverLeadALine)
{
    label.SetCompressSpaces(true);
    label.SetCaption(QStringLiteral("   a   b"));
    const auto words = laidOut(label);
    // "a", one space and "b": the three leading spaces are gone and the three in the middle have
    // become one.
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0]->FOriginalText, QStringLiteral("a"));
    EXPECT_EQ(words[1]->Kind, TWordInfo::wkSpace);
    EXPECT_EQ(words[1]->FRect.width(), QFontMetrics(label.font()).horizontalAdvance(QLatin1Char(' ')));
}

TEST_F(MDLabelTest, WrappedLinesStartAtTheTabIndent)
{
    // With automatic width the label would follow its text; only the fixed 200 pixels force the
    // caption onto several lines.
    label.SetAutoSizeWidth(false);
    label.resize(200, 13);
    label.SetCaption(QStringLiteral("<tf:40>one two three four five six seven eight nine ten eleven twelve"));
    ASSERT_GE(label.Lines().size(), 3u);
    // A line may begin with the tab word itself, in which case the indent shows in the word after
    // it; otherwise the first word must stand at 40.
    for (const auto &line : label.Lines())
        EXPECT_EQ(line->FWords.front()->Kind == TWordInfo::wkTab ? line->FWords.at(1)->FRect.left()
                                                                 : line->FWords.front()->FRect.left(),
                  40);
    for (const TWordInfo *word : laidOut(label))
        EXPECT_LE(word->FRect.right(), 200);
}

TEST_F(MDLabelTest, OverlongWordsAreCutToFit)
{
    // Automatic width up to 200: cut without an ellipsis.
    label.SetMaxWidth(200);
    // Sixty letters without a space offer no place to wrap, so the word can only be cut.
    label.SetCaption(QString(60, QLatin1Char('W')));
    auto words = laidOut(label);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_TRUE(words[0]->FTruncated);
    EXPECT_LE(words[0]->FRect.right(), 200);
    EXPECT_FALSE(words[0]->FText.endsWith(QLatin1String("...")));
    EXPECT_EQ(label.width(), words[0]->FRect.right() + 1) << "the width follows the cut word";

    // No wrapping and a fixed width: an ellipsis, and nothing after it.
    TMDLabel fixed;
    fixed.SetAutoSizeWidth(false);
    fixed.SetWordWrap(false);
    fixed.resize(150, 13);
    fixed.SetCaption(QStringLiteral("short ") + QString(40, QLatin1Char('W')) + QStringLiteral(" after"));
    words = laidOut(fixed);
    // "short", the space and the cut word; the space and "after" behind it are not laid out.
    ASSERT_EQ(words.size(), 3u);
    EXPECT_TRUE(words[2]->FText.endsWith(QLatin1String("...")));
    EXPECT_LT(words[2]->FRect.right(), 150);
    EXPECT_EQ(fixed.Lines().size(), 1u);
}

TEST_F(MDLabelTest, AlignmentMovesEachLine)
{
    label.SetAutoSizeWidth(false);
    label.resize(300, 13);
    label.SetTextAlignment(Qt::AlignRight);
    label.SetCaption(QStringLiteral("right"));
    // The label is 300 wide, so its last pixel is 299.
    EXPECT_EQ(laidOut(label)[0]->FRect.right(), 299);
    label.SetTextAlignment(Qt::AlignHCenter);
    const QRect centred = laidOut(label)[0]->FRect;
    // Compares the free pixels on both sides. An odd remainder cannot be halved: a word 33 wide
    // leaves 267, that is 133 and 134, hence the tolerance of one.
    EXPECT_LE(std::abs(centred.left() - (300 - centred.right() - 1)), 1);
}

} // namespace
