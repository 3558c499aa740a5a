// The editor control's find and replace, highlights, placeholders, files
// and streams, and the completion list, over the real editor library.
#include "DataSet.h"
#include "EEAutoCompleteMemo.h"
#include "EEMemo.h"
#include "ZelmoraOptions.h"
#include "OlmLibraryFixture.h"
#include "libolm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class EEMemoLanguageTest : public OlmLibraryFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(LibolmLoadStatus(), 3);
        host.resize(400, 300);
        memo = new TEEMemo(bsNone);
        memo->InitEditor(&host);
    }

    QByteArray text() { return QByteArray(memo->GetTextPointer()); }

    QWidget host;
    TEEMemo *memo = nullptr; // owned by host
};

TEST_F(EEMemoLanguageTest, ReplaceAllCountsItsReplacementsAndKeepsWholeWords)
{
    struct Case {
        const char *search;
        const char *replacement;
        bool matchCase, wholeWord, regex;
        int count;
        const char *result;
    };
    const Case cases[] = {
        {"id", "key", false, false, false, 3, "select key, key, keyx from t"},
        {"id", "key", true, false, false, 2, "select key, Id, keyx from t"},
        {"id", "key", false, true, false, 2, "select key, key, idx from t"},
        {"i[a-z]x", "n", false, false, true, 1, "select id, Id, n from t"},
        {"zzz", "n", false, false, false, 0, "select id, Id, idx from t"},
    };
    for (const Case &c : cases) {
        memo->SetText(QByteArray("select id, Id, idx from t"));
        EXPECT_EQ(memo->FindAndReplaceText(c.search, c.replacement, c.matchCase, c.wholeWord, c.regex, true, false,
                                           false),
                  c.count)
            << c.search;
        EXPECT_EQ(text(), QByteArray(c.result)) << c.search;
    }
}

TEST_F(EEMemoLanguageTest, FindSelectsTheNextMatchWrapsAndStaysInTheRange)
{
    memo->SetText(QByteArray("a b a b a"));
    memo->SetCurrentPosition(0);
    ASSERT_TRUE(memo->FindText("a", false, false, false, false, false, false, false));
    EXPECT_EQ(memo->GetSelectionStart(0), 0);
    ASSERT_TRUE(memo->FindText("a", false, false, false, false, false, false, false));
    EXPECT_EQ(memo->GetSelectionStart(0), 4);
    ASSERT_TRUE(memo->FindText("a", false, false, false, false, false, false, false));
    EXPECT_EQ(memo->GetSelectionStart(0), 8);
    EXPECT_FALSE(memo->FindText("a", false, false, false, false, false, false, false)); // no wrap
    ASSERT_TRUE(memo->FindText("a", false, false, false, false, false, false, true));
    EXPECT_EQ(memo->GetSelectionStart(0), 0);
    ASSERT_TRUE(memo->FindText("a", false, false, false, false, true, false, true)); // backwards wraps
    EXPECT_EQ(memo->GetSelectionStart(0), 8);

    // Replacing one replaces the match at the selection and selects the next.
    memo->SetSelectionStart(0, 2);
    memo->SetSelectionEnd(0, 5);
    memo->SetFindAndReplaceRange_Selection();
    EXPECT_EQ(memo->FindAndReplaceText("a", "x", false, false, false, true, true, false), 1);
    EXPECT_EQ(text(), QByteArray("a b x b a"));
}

TEST_F(EEMemoLanguageTest, FindAllAndWordHighlightsSkipLongerWords)
{
    memo->SetText(QByteArray("id idx id"));
    const QList<TEEPlaceholder> all = memo->FindAllRanges("id", 0, -1, true, false, false);
    EXPECT_EQ(all, (QList<TEEPlaceholder>{{0, 2}, {3, 2}, {7, 2}}));
    EXPECT_EQ(memo->FindAllRanges("id", 0, -1, true, true, false), (QList<TEEPlaceholder>{{0, 2}, {7, 2}}));
    EXPECT_EQ(memo->FindAllRanges("id", 1, 6, true, false, false), (QList<TEEPlaceholder>{{3, 2}}));
}

TEST_F(EEMemoLanguageTest, PlaceholdersFollowEditsAndNextSelectsThemInTurn)
{
    memo->SetText(QByteArray("SELECT col FROM tab"));
    memo->SetPlaceholder(7, 3);
    memo->SetPlaceholder(16, 3);
    memo->InsertText(0, QByteArray("-- q\n"));
    QList<TEEPlaceholder> placeholders;
    memo->GetPlaceholders(placeholders);
    EXPECT_EQ(placeholders, (QList<TEEPlaceholder>{{12, 3}, {21, 3}}));

    memo->SetCurrentPosition(0);
    ASSERT_TRUE(memo->GotoPlaceholder());
    EXPECT_EQ(memo->GetSelectedText(0), QByteArray("col"));
    ASSERT_TRUE(memo->GotoPlaceholder());
    EXPECT_EQ(memo->GetSelectedText(0), QByteArray("tab"));
    ASSERT_TRUE(memo->GotoPlaceholder()); // after the last, the first
    EXPECT_EQ(memo->GetSelectedText(0), QByteArray("col"));

    memo->RemovePlaceholder(12, 3);
    memo->GetPlaceholders(placeholders);
    EXPECT_EQ(placeholders, (QList<TEEPlaceholder>{{21, 3}}));
}

TEST_F(EEMemoLanguageTest, BreakpointsAreSetReadAndRemoved)
{
    memo->SetText(QByteArray("a\nb\nc\n"));
    memo->SetDebuggingEnabled(true);
    memo->SetDebuggingBreakPoint(1, bptError);
    EXPECT_EQ(memo->GetDebuggingBreakPoint(1), bptError);
    EXPECT_EQ(memo->GetDebuggingBreakPoint(0), bptNone);
    memo->InsertText(0, QByteArray("x\n"));
    EXPECT_EQ(memo->GetDebuggingBreakPoint(2), bptError); // the marker moved with its line
    memo->RemoveAllDebuggingBreakPoints();
    EXPECT_EQ(memo->GetDebuggingBreakPoint(2), bptNone);
}

TEST_F(EEMemoLanguageTest, FilesRoundTripTheirEncodingMarkAndLineEnds)
{
    QTemporaryDir folder;
    const QString expected = QStringLiteral("SELECT 'été' AS x\r\nFROM t\r\n");
    const auto utf16 = [&](bool bigEndian) {
        QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
        for (QChar c : expected) {
            const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
            bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
        }
        return bytes;
    };
    const QList<QByteArray> files = {QByteArray("\xEF\xBB\xBF") + expected.toUtf8(), expected.toUtf8(), utf16(false),
                                     utf16(true)};
    for (const QByteArray &original : files) {
        const QString in = folder.filePath(QStringLiteral("in.sql"));
        const QString out = folder.filePath(QStringLiteral("out.sql"));
        QFile file(in);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
        file.close();
        QByteArray error;
        ASSERT_TRUE(memo->LoadFile(in, error)) << error.constData();
        EXPECT_EQ(QString::fromUtf8(text()), expected);
        EXPECT_EQ(memo->GetEOLMode(), 0); // CRLF
        ASSERT_TRUE(memo->SaveFile(out, error)) << error.constData();
        QFile saved(out);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), original);
    }
}

TEST_F(EEMemoLanguageTest, AFailedLoadGivesItsErrorAndKeepsTheText)
{
    memo->SetText(QByteArray("kept"));
    QByteArray error;
    EXPECT_FALSE(memo->LoadFile(QDir::temp().filePath(QStringLiteral("no/such/file.sql")), error));
    EXPECT_TRUE(error.startsWith("Cannot open the file")) << error.constData();
    EXPECT_EQ(text(), QByteArray("kept"));

    QTemporaryDir folder;
    QFile big(folder.filePath(QStringLiteral("big.sql")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(100, 'x'));
    big.close();
    EXPECT_FALSE(memo->LoadFile(big.fileName(), error, 10));
    EXPECT_TRUE(error.contains("larger than 10 bytes")) << error.constData();
}

TEST_F(EEMemoLanguageTest, LoadFromStreamAppendsChunksByLengthKeepingZeroBytes)
{
    QByteArray bytes(1200000, 'a');
    bytes[10] = '\0';
    bytes[700000] = '\0';
    TMemoryStream stream(bytes);
    memo->LoadFromStream(&stream);
    ASSERT_EQ(memo->GetTextLength(), 1200000);
    QByteArray copy(1200001, '\0');
    memo->GetTextCopy(copy.data());
    copy.truncate(1200000);
    EXPECT_EQ(copy, bytes);
}

TEST_F(EEMemoLanguageTest, OdbcKeepsTheLanguageAndTheThemeColoursReachTheEditor)
{
    memo->SetLanguageWithConnType(libkorInterface::ccPGSQL);
    memo->SetLanguageWithConnType(libkorInterface::ccODBC);
    EXPECT_EQ(memo->GetLanguage(), CodePGSQL);
    memo->SetBackgroundColor(0x282828);
    memo->SetStyleColor(SyntaxColorTypeKeyword, 0x0000FF);
    memo->SetText(QByteArray("select 1"));
    auto *window = memo->EditingWindow();
    ASSERT_NE(window, nullptr);
    // Style 5 is the SQL lexer's keyword style.
    EXPECT_EQ(olm::eeSendMessage(memo->ScintillaHandle(), 2481 /* STYLEGETFORE */, 5, 0), 0x0000FF);
    EXPECT_EQ(olm::eeSendMessage(memo->ScintillaHandle(), 2482 /* STYLEGETBACK */, 5, 0), 0x282828);
}

// ---- The completion list

class AutoCompleteTest : public EEMemoLanguageTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(LibolmLoadStatus(), 3);
        host.resize(400, 300);
        auto *editor = new TEEAutoCompleteMemo(bsNone);
        editor->ScopeConnType = [](void *) { return libkorInterface::ccSQLITE; };
        editor->InitEditor(&host);
        editor->SetShowAutoCompleteComments(true);
        editor->SetUseAutoComplete(true);
        editor->SetScopeHolderHandle(this);
        editor->SetLanguage(CodeSQLITE);
        editor->SetStaticKeywordListVisibility(1, false); // the dialect's keywords
        editor->AddAutoCompleteKeywords(TEEAutoCompleteMemo::CallerListID,
                                        {word("orders", "Table of orders"), word("order_items", "Lines"),
                                         word("customers", "People")});
        memo = auto_ = editor;
    }

    static TEEAutoCompleteKeyword word(const char *name, const char *comment)
    {
        TEEAutoCompleteKeyword keyword;
        keyword.WordType = 12;
        keyword.Name = keyword.InsertString = name;
        keyword.Comment = comment;
        return keyword;
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(memo->EditingWindow(), &event);
    }

    TEEAutoCompleteMemo *auto_ = nullptr;
};

TEST_F(AutoCompleteTest, CtrlSpaceListsTheMatchesWithTheCommentAndEnterInsertsTheChoice)
{
    memo->SetText(QByteArray("SELECT * FROM ord"));
    memo->SetCurrentPosition(17);
    press(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(auto_->IsAutoCompleteWindowShowing());
    TEEAutoCompleteBox *box = auto_->AutoCompleteBox();
    ASSERT_GE(box->Count(), 2);
    EXPECT_STREQ(box->EntryAt(0).displayString, "order_items");
    EXPECT_STREQ(box->EntryAt(1).displayString, "orders");
    EXPECT_EQ(auto_->AutoCompleteBoxComment()->Comment(), QStringLiteral("Lines"));
    press(Qt::Key_Down);
    EXPECT_EQ(auto_->AutoCompleteBoxComment()->Comment(), QStringLiteral("Table of orders"));
    press(Qt::Key_Return);
    EXPECT_EQ(text(), QByteArray("SELECT * FROM orders"));
    EXPECT_FALSE(auto_->IsAutoCompleteWindowShowing());
}

TEST_F(AutoCompleteTest, TheSelectStyleOutlinesTheFirstRowAndTheEdgesStayPut)
{
    const TCodeCompleteStyle saved = ZelmoraOptions.CodeCompletionStyle;
    ZelmoraOptions.CodeCompletionStyle = codeCompleteStyleSelect;
    memo->SetText(QByteArray("ord"));
    memo->SetCurrentPosition(3);
    press(Qt::Key_Space, Qt::ControlModifier);
    TEEAutoCompleteBox *box = auto_->AutoCompleteBox();
    EXPECT_EQ(box->GetSelectedEntryIndex(), -1);
    press(Qt::Key_Up); // only activates
    EXPECT_EQ(box->ItemIndex(), 0);
    EXPECT_EQ(box->GetSelectedEntryIndex(), 0);
    press(Qt::Key_Up); // the first row stays
    EXPECT_EQ(box->ItemIndex(), 0);
    press(Qt::Key_Down);
    press(Qt::Key_Down); // the last row stays
    EXPECT_EQ(box->ItemIndex(), box->Count() - 1);
    ZelmoraOptions.CodeCompletionStyle = saved;
}

TEST_F(AutoCompleteTest, AFalsePredicateCancelsTheSession)
{
    int started = 0;
    auto_->OnAutoCompleteSessionStarted = [&](const QByteArray &) { ++started; };
    auto_->SetShouldStartAutoCompletePredicate([](const QByteArray &) { return false; });
    memo->SetText(QByteArray("ord"));
    memo->SetCurrentPosition(3);
    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(auto_->IsAutoCompleteWindowShowing());
    EXPECT_EQ(started, 0);
}

TEST_F(AutoCompleteTest, RedisCompletesOnlyTheFirstWordOfALine)
{
    auto_->ScopeConnType = [](void *) { return libkorInterface::ccREDIS; };
    memo->SetLanguage(CodeREDIS);
    memo->SetText(QByteArray("GET ord"));
    memo->SetCurrentPosition(7);
    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(auto_->IsAutoCompleteWindowShowing());
    memo->SetText(QByteArray("ord"));
    memo->SetCurrentPosition(3);
    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(auto_->IsAutoCompleteWindowShowing());
}

TEST_F(AutoCompleteTest, MongoDbDollarShowsTheOperatorsAloneUntilTheSessionEnds)
{
    auto_->ScopeConnType = [](void *) { return libkorInterface::ccMONGODB; };
    memo->SetLanguage(CodeMONGODB);
    memo->SetText(QByteArray("db.c.aggregate([{"));
    memo->SetCurrentPosition(memo->GetTextLength());
    QKeyEvent dollar(QEvent::KeyPress, Qt::Key_Dollar, Qt::NoModifier, QStringLiteral("$"));
    QCoreApplication::sendEvent(memo->EditingWindow(), &dollar);
    ASSERT_TRUE(auto_->IsAutoCompleteWindowShowing());
    TEEAutoCompleteBox *box = auto_->AutoCompleteBox();
    QStringList rows;
    for (int row = 0; row < box->Count(); ++row)
        rows.append(QString::fromUtf8(box->EntryAt(row).displayString));
    EXPECT_TRUE(rows.contains(QStringLiteral("$match")));
    EXPECT_FALSE(rows.contains(QStringLiteral("orders"))); // the callers' list is hidden
    press(Qt::Key_Escape);
    // The session's end shows every list again and hides the operators.
    memo->SetText(QByteArray("ord"));
    memo->SetCurrentPosition(3);
    press(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(auto_->IsAutoCompleteWindowShowing());
    EXPECT_STREQ(box->EntryAt(0).displayString, "order_items");
}

} // namespace
