/*
 * Checks word completion first as plain functions on strings and then as a list attached to a real
 * editor. The functions find where the word before the caret starts, pick the matching entries and
 * build the text after a choice. The fixture joins editor and list through one host window; its
 * tests set the text directly, fire the popup step by hand and send keys to the editor, where the
 * visible list gets to take them first.
 */
#include "CodeCompletion.h"

#include "EEMemo.h"
#include "OlmLibraryFixture.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString Delimiters = QStringLiteral(" ,;\t\r\n");
const QStringList Members = {QStringLiteral("anna"), QStringLiteral("bob"), QStringLiteral("joanna")};

QStringList texts(const QList<int> &rows)
{
    QStringList shown;
    for (int row : rows)
        shown << Members.at(row);
    return shown;
}

// The two flags ask for case sensitivity and for entries that merely contain the word: "an" begins
// anna and lies inside joanna.
TEST(CodeCompletion, EntriesBeginningWithTheWordComeFirstAndContainingOnesFollowWhenAsked)
{
    EXPECT_EQ(texts(CompletionMatches(Members, QStringLiteral("an"), false, false)), QStringList({"anna"}));
    EXPECT_EQ(texts(CompletionMatches(Members, QStringLiteral("AN"), false, true)), QStringList({"anna", "joanna"}));
    EXPECT_TRUE(CompletionMatches(Members, QStringLiteral("AN"), true, false).isEmpty()) << "case sensitive";
}

struct InsertCase {
    const char *name;
    const char *text;
    int caret;
    const char *result;
    int newCaret;
};

TEST(CodeCompletion, ChoosingReplacesTheWordUpToTheNextOne)
{
    // Choosing anna puts "anna, " at the start of the word, so the new caret is that start plus 6:
    // in "bob, an" the word starts at 5 and the caret ends at 11.
    const InsertCase cases[] = {
        {"the rest of the word and the delimiters go", "an, bob", 2, "anna, bob", 6},
        {"a word after others keeps their delimiter", "bob, an", 7, "bob, anna, ", 11},
        {"the last word runs to the end", "bob an", 6, "bob anna, ", 10},
        {"inside a word the rest of it goes", "anxx", 2, "anna, ", 6},
    };
    for (const InsertCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        const int start = CompletionWordStart(text, c.caret, Delimiters);
        int caret = -1;
        EXPECT_EQ(CompletionInsert(text, start, c.caret, Delimiters, QStringLiteral("anna"), caret),
                  QString::fromUtf8(c.result));
        EXPECT_EQ(caret, c.newCaret);
    }
    // No word stands before the caret, so the start is the caret itself.
    EXPECT_EQ(CompletionWordStart(QStringLiteral("bob, "), 5, Delimiters), 5) << "right after a delimiter";
    EXPECT_EQ(CompletionWordStart(QStringLiteral("bob"), 0, Delimiters), 0);
}

class CodeCompletionMemoTest : public OlmLibraryFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(LibolmLoadStatus(), 3);
        host.resize(400, 300);
        memo = new TEEMemo(bsNone);
        memo->InitEditor(&host);
        host.show();
        list.SetTextDelimiters(Delimiters);
        list.MatchContain = true;
        list.SetPopupDelay(200);
        for (const QString &member : Members)
            list.AddCustomItem(member, nullptr, QPixmap());
        // Set before the list is attached, so the count shows whether keys still reach a handler
        // that was already there.
        memo->OnKeyDown = [this](QObject *, quint16 &, Qt::KeyboardModifiers) { ++hostKeyDowns; };
        list.SetMemo(memo);
    }
    void type(const char *text)
    {
        // Replaces the whole text and puts the caret at its end without any key event, so
        // hostKeyDowns counts only what press() sends.
        memo->SetText(QByteArray(text));
        memo->SetCurrentPosition(qint64(strlen(text)));
    }
    QByteArray text() { return QByteArray(memo->GetTextPointer()); }
    // A key typed into the editor as the user types it.
    void press(Qt::Key key) { QTest::keyClick(memo->EditingWindow(), key); }

    QWidget host;
    TEEMemo *memo = nullptr;
    TCodeCompleteListBox list;
    int hostKeyDowns = 0;
};

TEST_F(CodeCompletionMemoTest, AWordPopsTheListAndAChoiceReplacesIt)
{
    EXPECT_EQ(list.PopupDelay(), 200);
    type("bob, an");
    // Called directly, so the test does not wait out the 200 ms.
    list.PopupTimerFired();
    ASSERT_TRUE(list.isVisible());
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("anna"));
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("joanna"));
    press(Qt::Key_Down);
    EXPECT_EQ(list.currentRow(), 1) << "the list takes the arrow";
    EXPECT_EQ(memo->GetCurrentPosition(), 7) << "and the caret stays";
    press(Qt::Key_Tab);
    EXPECT_EQ(text(), QByteArray("bob, joanna, ")) << "the choice replaces the word and no tab is typed";
    EXPECT_FALSE(list.isVisible());
    // Down and Tab, the two keys pressed.
    EXPECT_EQ(hostKeyDowns, 2) << "the editor's own handler still runs";
}

TEST_F(CodeCompletionMemoTest, EnterAfterAWordSeparatesItAndEscapeHidesTheList)
{
    type("bob");
    press(Qt::Key_Return);
    EXPECT_EQ(text(), QByteArray("bob, ")) << "Enter after a word separates it and breaks no line";
    press(Qt::Key_Return);
    EXPECT_TRUE(text().startsWith("bob, ") && text().endsWith('\n')) << "after a delimiter Enter reaches the editor";

    type("jo");
    list.PopupTimerFired();
    ASSERT_TRUE(list.isVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());
    type("zz");
    list.PopupTimerFired();
    EXPECT_FALSE(list.isVisible()) << "nothing matches";
}

TEST_F(CodeCompletionMemoTest, AClickOutsideHidesTheList)
{
    type("an");
    list.PopupTimerFired();
    ASSERT_TRUE(list.isVisible());
    // Goes to the host and not to the list, which has to notice a press outside itself.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), host.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&host, &press);
    EXPECT_FALSE(list.isVisible());
}

// In the dark theme rows are drawn on 40 grey, the selected one on the
// highlight colour, and every text in 240 grey.
TEST_F(CodeCompletionMemoTest, TheDarkThemeDrawsTextsIn240GreyOnDarkRows)
{
    const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    ZelmoraOptions.ZelmoraTheme = themeDark;
    type("an");
    list.PopupTimerFired();
    ASSERT_TRUE(list.isVisible());
    ASSERT_EQ(list.currentRow(), 0);
    const QImage shot = list.viewport()->grab().toImage();
    // The theme is global; the checks below need only the image and the row rectangles.
    ZelmoraOptions.ZelmoraTheme = saved;
    const QRect selected = list.visualItemRect(list.item(0));
    const QRect other = list.visualItemRect(list.item(1));
    // Near the right edge, beyond the end of these short texts, the pixel is pure background.
    EXPECT_EQ(shot.pixelColor(other.right() - 1, other.center().y()), QColor(40, 40, 40));
    EXPECT_EQ(shot.pixelColor(selected.right() - 1, selected.center().y()), ColorToQColor(clHighlight));
    int brightest = 0, lightPixels = 0;
    for (const QRect &row : {selected, other})
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x <= row.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                brightest = std::max({brightest, c.red(), c.green(), c.blue()});
                // Red above 200 is far from the 40 grey background; without this count a list
                // drawn without texts would pass the brightness limit.
                lightPixels += c.red() > 200;
            }
    EXPECT_GT(lightPixels, 0) << "the texts are drawn";
    EXPECT_LE(brightest, 240) << "no text is whiter than 240 grey";
}

} // namespace
