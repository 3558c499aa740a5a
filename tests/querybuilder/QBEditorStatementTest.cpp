// The builder's round trip with a code editor: which part of the editor's
// text is handed over, how the engine's narrowing moves it, and that only
// that part is replaced. The statement at the caret comes from the core
// library's splitter.
#include "../common/KorFacadeTest.h"
#include "EEMemo.h"
#include "QBEditorStatement.h"
#include "libolm.h"

#include <QWidget>

namespace {

// Takes a statement out of an editor's text, narrows its range and writes a replacement back,
// checking text, positions and selection after the steps. SetUp creates the core context and
// publishes it through CoreFacade before the editor is made on its host widget. takeAt then loads
// the text, places the caret and takes the range, in that order, because the range depends on
// both.
class EditorStatementTest : public ztest::KorFacadeTest {
protected:
    static void SetUpTestSuite()
    {
        KorFacadeTest::SetUpTestSuite();
        if (!LibolmHandle())
            LoadLibolm();
        RegisterLibolmCallbacks();
    }
    void SetUp() override
    {
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        CoreFacade = &facade;
        host.resize(400, 300);
        memo = new TEEMemo(bsNone);
        memo->InitEditor(&host);
    }
    void TearDown() override
    {
        // The global is cleared before its context is destroyed. The host is a member, so it and
        // the memo go later still, when CoreFacade is already null.
        CoreFacade = nullptr;
        kor::contextDestroy(facade.FCCHandle);
        facade.FCCHandle = nullptr;
    }

    QByteArray text() { return QByteArray(memo->GetTextPointer()); }
    TQBEditorStatement takeAt(const QByteArray &all, qint64 caret)
    {
        memo->SetText(all);
        memo->GotoPosition(caret);
        TQBEditorStatement statement(memo, libkorInterface::ccSQLITE);
        statement.TakeRange(TQBEditorStatement::CoreSplitter());
        return statement;
    }

    QWidget host;
    TEEMemo *memo = nullptr; // owned by host
};

TEST_F(EditorStatementTest, OnlyTheStatementAtTheCaretIsHandedOverAndReplaced)
{
    const QByteArray first = "SELECT a FROM t;";
    const QByteArray all = first + "\n\n  SELECT b FROM u ORDER BY b";
    TQBEditorStatement statement = takeAt(all, all.indexOf("FROM u"));
    EXPECT_EQ(statement.Text(), QStringLiteral("SELECT b FROM u ORDER BY b"));
    // The leading line ends and blanks stay out of the range.
    EXPECT_EQ(statement.QueryStartPos(), all.indexOf("SELECT b"));
    EXPECT_EQ(memo->GetSelectionStart(0), statement.QueryStartPos());
    EXPECT_EQ(memo->GetSelectionEnd(0), qint64(all.size()));
    statement.Replace(QStringLiteral("SELECT b, c FROM u ORDER BY b DESC"));
    EXPECT_EQ(text(), first + "\n\n  SELECT b, c FROM u ORDER BY b DESC");
}

TEST_F(EditorStatementTest, ASelectionIsTakenAsItIs)
{
    const QByteArray all = "SELECT 1; SELECT 2";
    memo->SetText(all);
    memo->SetSelectionStart(0, 0);
    // The end is exclusive: 0 to 8 covers the eight characters of "SELECT 1" and leaves out the
    // semicolon.
    memo->SetSelectionEnd(0, 8);
    TQBEditorStatement statement(memo, libkorInterface::ccSQLITE);
    statement.TakeRange(TQBEditorStatement::CoreSplitter());
    EXPECT_EQ(statement.Text(), QStringLiteral("SELECT 1"));
}

TEST_F(EditorStatementTest, TheEnginesNarrowingMovesTheRangeButNeverBeforeTheStart)
{
    const QByteArray all = "SELECT a FROM t";
    TQBEditorStatement statement = takeAt(all, 3);
    // The range starts at 0, so an offset of 3 and a length of 5 select 3 to 8. The later offset
    // of -100 would land before the text and is held at 0.
    statement.UpdateQuerySelection(3, 5);
    EXPECT_EQ(statement.QueryStartPos(), 3);
    EXPECT_EQ(statement.QueryLength(), 5);
    EXPECT_EQ(memo->GetSelectionStart(0), 3);
    EXPECT_EQ(memo->GetSelectionEnd(0), 8);
    statement.UpdateQuerySelection(-100, 4);
    EXPECT_EQ(statement.QueryStartPos(), 0);
    statement.Replace(QStringLiteral("WITH"));
    // The last range was 0 with length 4, so "SELE" gives way to "WITH" and "CT a FROM t" stays.
    EXPECT_EQ(text(), QByteArray("WITHCT a FROM t"));
}

TEST_F(EditorStatementTest, WithoutAStatementTheBuiltOneIsInsertedAtTheCaret)
{
    TQBEditorStatement statement = takeAt(QByteArray(), 0);
    EXPECT_TRUE(statement.Text().isEmpty());
    statement.Replace(QStringLiteral("SELECT 1"));
    EXPECT_EQ(text(), QByteArray("SELECT 1"));
}

} // namespace
