#include "CodeCompletion.h"

#include "EEMemo.h"
#include "OlmLibraryFixture.h"

#include <QApplication>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The editor's key codes.
enum : quint16 { KeyTab = 9, KeyReturn = 13, KeyEscape = 27, KeyDown = 40 };

const QString Delimiters = QStringLiteral(" ,;\t\r\n");
const QStringList Members = {QStringLiteral("anna"), QStringLiteral("bob"), QStringLiteral("joanna")};

QStringList texts(const QList<int> &rows)
{
    QStringList shown;
    for (int row : rows)
        shown << Members.at(row);
    return shown;
}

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
        memo->OnKeyDown = [this](QObject *, quint16 &, Qt::KeyboardModifiers) { ++hostKeyDowns; };
        list.SetMemo(memo);
    }
    void type(const char *text)
    {
        memo->SetText(QByteArray(text));
        memo->SetCurrentPosition(qint64(strlen(text)));
    }
    QByteArray text() { return QByteArray(memo->GetTextPointer()); }
    quint16 keyDown(quint16 key)
    {
        memo->OnKeyDown(memo, key, Qt::NoModifier);
        return key;
    }

    QWidget host;
    TEEMemo *memo = nullptr;
    TCodeCompleteListBox list;
    int hostKeyDowns = 0;
};

TEST_F(CodeCompletionMemoTest, AWordPopsTheListAndAChoiceReplacesIt)
{
    EXPECT_EQ(list.PopupDelay(), 200);
    type("bob, an");
    list.PopupTimerFired();
    ASSERT_TRUE(list.isVisible());
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("anna"));
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("joanna"));
    EXPECT_EQ(keyDown(KeyDown), 0) << "the list takes the arrow";
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(keyDown(KeyTab), 0);
    EXPECT_EQ(text(), QByteArray("bob, joanna, "));
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(hostKeyDowns, 2) << "the editor's own handler still runs";
}

TEST_F(CodeCompletionMemoTest, EnterAfterAWordSeparatesItAndEscapeHidesTheList)
{
    type("bob");
    EXPECT_EQ(keyDown(KeyReturn), 0);
    EXPECT_EQ(text(), QByteArray("bob, "));
    EXPECT_EQ(keyDown(KeyReturn), quint16(KeyReturn)) << "after a delimiter Enter reaches the editor";

    type("jo");
    list.PopupTimerFired();
    ASSERT_TRUE(list.isVisible());
    EXPECT_EQ(keyDown(KeyEscape), 0);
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
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), host.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&host, &press);
    EXPECT_FALSE(list.isVisible());
}

} // namespace
