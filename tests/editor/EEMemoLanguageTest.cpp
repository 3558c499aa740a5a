// The editor control's find and replace, highlights, placeholders, files
// and streams, and the completion list, over the real editor library.
#include "DarkTheme.h"
#include "DataSet.h"
#include "EEAutoCompleteMemo.h"
#include "EEMemo.h"
#include "ZelmoraOptions.h"
#include "OlmLibraryFixture.h"
#include "libolm.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh fixture object, so text, language, markers and placeholders set on the
// editor in one test can't leak into the next. The tests drive the editor through its own methods,
// then read back text, offsets or raw Scintilla state.
class EEMemoLanguageTest : public OlmLibraryFixture {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on to use an
    // editor whose library did not reach the expected load status. The host gets its size before
    // the editor is built inside it.
    void SetUp() override
    {
        ASSERT_EQ(LibolmLoadStatus(), 3);
        host.resize(400, 300);
        memo = new TEEMemo(bsNone);
        memo->InitEditor(&host);
    }

    // Builds the array from a plain C string, so it stops at the first zero byte. That suits the
    // short texts here; a text that holds zero bytes has to be read with GetTextLength and
    // GetTextCopy, as the stream test does.
    QByteArray text() { return QByteArray(memo->GetTextPointer()); }

    // Held by value, so it goes away with the fixture and takes the editor with it; a test must
    // not delete memo itself.
    QWidget host;
    TEEMemo *memo = nullptr; // owned by host
};

TEST_F(EEMemoLanguageTest, ReplaceAllCountsItsReplacementsAndKeepsWholeWords)
{
    // One search with its three match flags, the number of replacements the call has to return,
    // and the whole text expected afterwards.
    struct Case {
        const char *search;
        const char *replacement;
        bool matchCase, wholeWord, regex;
        int count;
        const char *result;
    };
    // All rows run over "select id, Id, idx from t". Ignoring case and word ends, "id" matches
    // three times, the last inside "idx", which becomes "keyx". Matching case drops "Id" and
    // leaves 2; whole words drop "idx" and leave 2. The pattern i[a-z]x needs three characters and
    // so fits "idx" alone. A search without a match returns 0 and leaves the text as it was.
    const Case cases[] = {
        {"id", "key", false, false, false, 3, "select key, key, keyx from t"},
        {"id", "key", true, false, false, 2, "select key, Id, keyx from t"},
        {"id", "key", false, true, false, 2, "select key, key, idx from t"},
        {"i[a-z]x", "n", false, false, true, 1, "select id, Id, n from t"},
        {"zzz", "n", false, false, false, 0, "select id, Id, idx from t"},
    };
    for (const Case &c : cases) {
        // The text is set again for each row, because the row before has already replaced parts of
        // it.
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
    // The letter "a" stands at offsets 0, 4 and 8, so the selection start tells which match was
    // found.
    memo->SetText(QByteArray("a b a b a"));
    memo->SetCurrentPosition(0);
    ASSERT_TRUE(memo->FindText("a", false, false, false, false, false, false, false));
    EXPECT_EQ(memo->GetSelectionStart(0), 0);
    // The same call moves on to offset 4 because the search continues after the match that is now
    // selected, not from the same caret position.
    ASSERT_TRUE(memo->FindText("a", false, false, false, false, false, false, false));
    EXPECT_EQ(memo->GetSelectionStart(0), 4);
    ASSERT_TRUE(memo->FindText("a", false, false, false, false, false, false, false));
    EXPECT_EQ(memo->GetSelectionStart(0), 8);
    EXPECT_FALSE(memo->FindText("a", false, false, false, false, false, false, false)); // no wrap
    ASSERT_TRUE(memo->FindText("a", false, false, false, false, false, false, true));
    EXPECT_EQ(memo->GetSelectionStart(0), 0);
    // The selection is at offset 0 here, so nothing lies before it; going backwards with wrapping
    // on must come round to the last match, at 8.
    ASSERT_TRUE(memo->FindText("a", false, false, false, false, true, false, true)); // backwards wraps
    EXPECT_EQ(memo->GetSelectionStart(0), 8);

    // Replacing one replaces the match at the selection and selects the next.
    memo->SetSelectionStart(0, 2);
    // Offsets 2 to 5 cover "b a", which holds a single match at 4. The matches at 0 and 8 lie
    // outside and must survive, hence one replacement and "a b x b a".
    memo->SetSelectionEnd(0, 5);
    // Takes the range from the current selection, so the selection has to be set before this call.
    memo->SetFindAndReplaceRange_Selection();
    EXPECT_EQ(memo->FindAndReplaceText("a", "x", false, false, false, true, true, false), 1);
    EXPECT_EQ(text(), QByteArray("a b x b a"));
}

TEST_F(EEMemoLanguageTest, FindAllAndWordHighlightsSkipLongerWords)
{
    memo->SetText(QByteArray("id idx id"));
    // An end of -1 means up to the end of the text: the match at 7 is included. Results are pairs
    // of start and length, so the "id" inside "idx" comes back as {3, 2}.
    const QList<TEEPlaceholder> all = memo->FindAllRanges("id", 0, -1, true, false, false);
    EXPECT_EQ(all, (QList<TEEPlaceholder>{{0, 2}, {3, 2}, {7, 2}}));
    EXPECT_EQ(memo->FindAllRanges("id", 0, -1, true, true, false), (QList<TEEPlaceholder>{{0, 2}, {7, 2}}));
    // The range from 1 to 6 cuts off the "i" of the first word and ends before the last one, which
    // leaves the match inside "idx". The offsets returned still count from the start of the text,
    // not of the range.
    EXPECT_EQ(memo->FindAllRanges("id", 1, 6, true, false, false), (QList<TEEPlaceholder>{{3, 2}}));
}

TEST_F(EEMemoLanguageTest, PlaceholdersFollowEditsAndNextSelectsThemInTurn)
{
    memo->SetText(QByteArray("SELECT col FROM tab"));
    // Placeholders are given as start and length: "col" is at 7 and "tab" at 16.
    memo->SetPlaceholder(7, 3);
    memo->SetPlaceholder(16, 3);
    // Five bytes go in ahead of both placeholders, so 7 becomes 12 and 16 becomes 21 while the
    // lengths stay 3.
    memo->InsertText(0, QByteArray("-- q\n"));
    QList<TEEPlaceholder> placeholders;
    memo->GetPlaceholders(placeholders);
    EXPECT_EQ(placeholders, (QList<TEEPlaceholder>{{12, 3}, {21, 3}}));

    // GotoPlaceholder looks onward from the caret, so starting at 0 makes "col" the first one
    // reached.
    memo->SetCurrentPosition(0);
    ASSERT_TRUE(memo->GotoPlaceholder());
    EXPECT_EQ(memo->GetSelectedText(0), QByteArray("col"));
    ASSERT_TRUE(memo->GotoPlaceholder());
    EXPECT_EQ(memo->GetSelectedText(0), QByteArray("tab"));
    ASSERT_TRUE(memo->GotoPlaceholder()); // after the last, the first
    EXPECT_EQ(memo->GetSelectedText(0), QByteArray("col"));

    // A placeholder is removed by where it is now, not by where it was set: 12, not the original
    // 7.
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

// Loads the same text from four encodings and saves it again. The saved bytes must equal the
// original ones, so the editor has to remember both the encoding and whether there was a mark.
TEST_F(EEMemoLanguageTest, FilesRoundTripTheirEncodingMarkAndLineEnds)
{
    QTemporaryDir folder;
    // The accented letters make the encodings differ in more than their marks: each takes two
    // bytes in UTF-8 and a single 16-bit unit in UTF-16.
    const QString expected = QStringLiteral("SELECT 'été' AS x\r\nFROM t\r\n");
    // Writes the byte-order mark and then each 16-bit unit as two bytes, high byte first for big
    // endian. For "S", U+0053, that gives 00 53, and 53 00 for little endian.
    const auto utf16 = [&](bool bigEndian) {
        QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
        for (QChar c : expected) {
            const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
            bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
        }
        return bytes;
    };
    // The second entry has no mark at all. It guards against a save that adds one to a UTF-8 file
    // that came without it.
    const QList<QByteArray> files = {QByteArray("\xEF\xBB\xBF") + expected.toUtf8(), expected.toUtf8(), utf16(false),
                                     utf16(true)};
    for (const QByteArray &original : files) {
        const QString in = folder.filePath(QStringLiteral("in.sql"));
        const QString out = folder.filePath(QStringLiteral("out.sql"));
        QFile file(in);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
        // Closing flushes the buffered bytes to disk; without it LoadFile could read a file that
        // is still incomplete.
        file.close();
        QByteArray error;
        ASSERT_TRUE(memo->LoadFile(in, error)) << error.constData();
        // The editor's own text is UTF-8 whatever the file's encoding was, and the mark is not
        // part of it, so one expected string serves all four files.
        EXPECT_EQ(QString::fromUtf8(text()), expected);
        EXPECT_EQ(memo->GetEOLMode(), 0); // CRLF
        ASSERT_TRUE(memo->SaveFile(out, error)) << error.constData();
        QFile saved(out);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), original);
    }
}

// A file whose text itself begins with the byte-order mark's character
// (a mark written twice) keeps that character: saved, the file is the same.
TEST_F(EEMemoLanguageTest, ATextThatBeginsWithTheMarksCharacterKeepsItWhenSaved)
{
    QTemporaryDir folder;
    // The UTF-16 rows pass their length, 8, because they contain zero bytes at which a plain C
    // string would end. The UTF-8 row has none and needs no length.
    const struct {
        const char *Name;
        QByteArray Bytes;
    } cases[] = {
        {"UTF-16 LE", QByteArray("\xFF\xFE\xFF\xFEx\0\n\0", 8)},
        {"UTF-16 BE", QByteArray("\xFE\xFF\xFE\xFF\0x\0\n", 8)},
        {"UTF-8", QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx\n")},
    };
    for (const auto &c : cases) {
        const QString in = folder.filePath(QStringLiteral("in.sql"));
        const QString out = folder.filePath(QStringLiteral("out.sql"));
        QFile file(in);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << c.Name;
        file.write(c.Bytes);
        file.close();
        QByteArray error;
        ASSERT_TRUE(memo->LoadFile(in, error)) << c.Name << " " << error.constData();
        // The first mark tells the encoding and is taken off. The second is text, the character
        // U+FEFF, which the editor holds as the UTF-8 bytes EF BB BF; all three files therefore
        // give the same text.
        EXPECT_EQ(text(), QByteArray("\xEF\xBB\xBFx\n")) << c.Name;
        ASSERT_TRUE(memo->SaveFile(out, error)) << c.Name << " " << error.constData();
        QFile saved(out);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << c.Name;
        // Compared as hex so that a failure prints readable bytes, including the marks and zeros.
        EXPECT_EQ(saved.readAll().toHex().toStdString(), c.Bytes.toHex().toStdString()) << c.Name;
    }
}

TEST_F(EEMemoLanguageTest, AFailedLoadGivesItsErrorAndKeepsTheText)
{
    memo->SetText(QByteArray("kept"));
    QByteArray error;
    // The folders in this path do not exist, so opening fails before there is anything to load;
    // the text set above must still be there.
    EXPECT_FALSE(memo->LoadFile(QDir::temp().filePath(QStringLiteral("no/such/file.sql")), error));
    EXPECT_TRUE(error.startsWith("Cannot open the file")) << error.constData();
    EXPECT_EQ(text(), QByteArray("kept"));

    QTemporaryDir folder;
    QFile big(folder.filePath(QStringLiteral("big.sql")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(100, 'x'));
    big.close();
    // The last argument limits the size in bytes. The file holds 100 against a limit of 10, so it
    // is refused, and the message names the limit.
    EXPECT_FALSE(memo->LoadFile(big.fileName(), error, 10));
    EXPECT_TRUE(error.contains("larger than 10 bytes")) << error.constData();
}

TEST_F(EEMemoLanguageTest, LoadFromStreamAppendsChunksByLengthKeepingZeroBytes)
{
    QByteArray bytes(1200000, 'a');
    // One zero lies near the start and one far into the data, so a load that treats its input as a
    // C string would lose text at either place.
    bytes[10] = '\0';
    bytes[700000] = '\0';
    TMemoryStream stream(bytes);
    memo->LoadFromStream(&stream);
    ASSERT_EQ(memo->GetTextLength(), 1200000);
    // One byte more than the text leaves room for a closing zero, which truncate then drops so
    // that the comparison covers exactly the 1200000 bytes.
    QByteArray copy(1200001, '\0');
    memo->GetTextCopy(copy.data());
    copy.truncate(1200000);
    EXPECT_EQ(copy, bytes);
}

TEST_F(EEMemoLanguageTest, OdbcKeepsTheLanguageAndTheThemeColoursReachTheEditor)
{
    memo->SetLanguageWithConnType(libkorInterface::ccPGSQL);
    // ODBC does not tell which SQL dialect lies behind it, so the language chosen by the
    // connection type before it has to stay.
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
    // Replaces the base SetUp without calling it, since that would put a plain TEEMemo in the
    // host.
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
        // With the dialect's own keywords hidden, the rows come from the caller's words below, and
        // the tests can rely on their order.
        editor->SetStaticKeywordListVisibility(1, false); // the dialect's keywords
        editor->AddAutoCompleteKeywords(TEEAutoCompleteMemo::CallerListID,
                                        {word("orders", "Table of orders"), word("order_items", "Lines"),
                                         word("customers", "People")});
        // Both pointers name the same object: memo lets the inherited helpers work, auto_ gives
        // access to the completion methods.
        memo = auto_ = editor;
    }

    // Name and InsertString are the same here, so the text shown in a row is also the text that
    // Enter puts into the editor.
    static TEEAutoCompleteKeyword word(const char *name, const char *comment)
    {
        TEEAutoCompleteKeyword keyword;
        keyword.WordType = 12;
        keyword.Name = keyword.InsertString = name;
        keyword.Comment = comment;
        return keyword;
    }

    // Delivers the key directly to the editing window, so its effects can be checked as soon as
    // the call returns. The event carries no text; a test that types a character, such as "$" or
    // ".", builds its own event with that text.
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
    // 17 is the end of the text, right after "ord", which makes "ord" the word to complete.
    memo->SetCurrentPosition(17);
    press(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(auto_->IsAutoCompleteWindowShowing());
    TEEAutoCompleteBox *box = auto_->AutoCompleteBox();
    ASSERT_GE(box->Count(), 2);
    // "order_items" precedes "orders" because the underscore sorts before "s". "customers" does
    // not begin with "ord".
    EXPECT_STREQ(box->EntryAt(0).displayString, "order_items");
    EXPECT_STREQ(box->EntryAt(1).displayString, "orders");
    EXPECT_EQ(auto_->AutoCompleteBoxComment()->Comment(), QStringLiteral("Lines"));
    press(Qt::Key_Down);
    EXPECT_EQ(auto_->AutoCompleteBoxComment()->Comment(), QStringLiteral("Table of orders"));
    // Enter replaces the typed "ord" with the chosen word; appending it would give "ordorders".
    press(Qt::Key_Return);
    EXPECT_EQ(text(), QByteArray("SELECT * FROM orders"));
    EXPECT_FALSE(auto_->IsAutoCompleteWindowShowing());
}

TEST_F(AutoCompleteTest, TheSelectStyleOutlinesTheFirstRowAndTheEdgesStayPut)
{
    // The style is a global option, so it is saved and put back at the end. The checks in between
    // are EXPECTs, which carry on after a failure; an ASSERT would leave the test before the
    // option is restored.
    const TCodeCompleteStyle saved = ZelmoraOptions.CodeCompletionStyle;
    ZelmoraOptions.CodeCompletionStyle = codeCompleteStyleSelect;
    memo->SetText(QByteArray("ord"));
    memo->SetCurrentPosition(3);
    press(Qt::Key_Space, Qt::ControlModifier);
    TEEAutoCompleteBox *box = auto_->AutoCompleteBox();
    // In this style the list opens with no row selected, so -1 is expected until an arrow key
    // activates the first row.
    EXPECT_EQ(box->GetSelectedEntryIndex(), -1);
    press(Qt::Key_Up); // only activates
    EXPECT_EQ(box->ItemIndex(), 0);
    EXPECT_EQ(box->GetSelectedEntryIndex(), 0);
    press(Qt::Key_Up); // the first row stays
    EXPECT_EQ(box->ItemIndex(), 0);
    press(Qt::Key_Down);
    // With "order_items" and "orders" listed, the first Down reaches row 1 and the second has
    // nowhere to go; it must neither wrap to the top nor run past the end.
    press(Qt::Key_Down); // the last row stays
    EXPECT_EQ(box->ItemIndex(), box->Count() - 1);
    ZelmoraOptions.CodeCompletionStyle = saved;
}

// The theme switch walks the windows and reaches the completion list
// through the editor.
TEST_F(AutoCompleteTest, AChangeOfThemeRecoloursTheCompletionList)
{
    TEEAutoCompleteBox *box = auto_->AutoCompleteBox();
    // Dark comes first and light second, so the switch back is tested as well as the switch away.
    // The theme is applied to the host alone and has to reach the editor, the list and its popup
    // from there.
    for (const bool dark : {true, false}) {
        ApplyThemeToControl(&host, dark);
        EXPECT_EQ(auto_->DarkTheme(), dark);
        EXPECT_EQ(box->DarkTheme(), dark);
        EXPECT_EQ(box->ColorBG(), dark ? TColor(0x383838) : TColor(0xFFFFFF));
        EXPECT_EQ(auto_->AutoCompleteBoxPopup()->DarkTheme(), dark);
    }
}

TEST_F(AutoCompleteTest, AFalsePredicateCancelsTheSession)
{
    int started = 0;
    // Counts the sessions reported as started: a refused one must not only stay hidden, it must
    // not be announced either.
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
    // The caret stands after the second word of "GET ord", where Redis takes arguments, so nothing
    // opens although "ord" matches two listed words. The same "ord" at the start of a line opens
    // the list.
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
    // Built by hand because the "$" has to arrive as typed text; it is this character, not
    // Ctrl+Space, that opens the list here.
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

namespace {

// Types a dot after "db" and answers the script analysis and the database lookup with stubs, so
// each row decides what stands before the dot. The rows then check which methods are offered and
// whether collections are fetched.
TEST_F(AutoCompleteTest, MongoDbDotShowsTheMethodsOfWhatStandsBeforeIt)
{
    using namespace libkorInterface;
    auto_->ScopeConnType = [](void *) { return ccMONGODB; };
    memo->SetLanguage(CodeMONGODB);
    // "shop" is the current database. It is used when the analysis finds a database object but
    // does not say which one, as in the first row; the second row names "hr", which takes its
    // place.
    auto_->SetAutoCompleteCatalogSchema(QString(), QStringLiteral("shop"));
    struct Case {
        bool found;
        TCMJavaScriptParsedType_MONGODB type;
        const char *database;
        bool identified;
        const char *method;  // offered from the kind's list
        const char *fetched; // the database whose collections are fetched
    };
    const Case cases[] = {
        {true, JavaScriptParsedType_MONGODBDB, "", false, "getCollection", "shop"},
        {true, JavaScriptParsedType_MONGODBDB, "hr", true, "getCollection", "hr"},
        {true, JavaScriptParsedType_MONGODBCollection, "", false, "insertOne", ""},
        {true, TCMJavaScriptParsedType_MONGODB(4), "", false, "limit", ""}, // a find's cursor
        {false, JavaScriptParsedType_MONGODBDB, "hr", true, "", ""}, // a failed analysis counts for nothing
    };
    for (const Case &c : cases) {
        QByteArray analysed;
        qint64 analysedAt = -1;
        // Records what it was asked and returns the row's answer. It refers to variables of this
        // pass, so a new one is installed for each row.
        auto_->ParseJavaScript = [&](const QByteArray &script, qint64 pos, TCMJavaScriptParsedType_MONGODB &type,
                                     QByteArray &database, bool &identified) {
            analysed = script;
            analysedAt = pos;
            type = c.type;
            database = c.database;
            identified = c.identified;
            return c.found;
        };
        QByteArray fetched;
        // Plays the database: it notes whose collections were asked for and reports a single name,
        // "archive", through the callback. The callback arrives as an untyped pointer and must be
        // cast back to its real function type before the call.
        auto_->ObtainDotIdentifiers = [&](void *, const QByteArray &parent, const QByteArray &, const QByteArray &,
                                          void *callback, void *preparator) {
            fetched = parent;
            reinterpret_cast<OlmIdentifierFn>(callback)(preparator, 2, "archive", parent.constData());
            return 1;
        };
        memo->SetText(QByteArray("x = db"));
        memo->SetCurrentPosition(6);
        QKeyEvent dot(QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, QStringLiteral("."));
        QCoreApplication::sendEvent(memo->EditingWindow(), &dot);
        // The analysis runs after the dot has gone into the text, so it sees "x = db." and the
        // position just behind the dot, 7 and not 6.
        EXPECT_EQ(analysed, QByteArray("x = db.")) << c.method;
        EXPECT_EQ(analysedAt, 7);
        EXPECT_EQ(fetched, QByteArray(c.fetched)) << c.method;
        QStringList rows;
        // The window is tested before the count, so a row for which no list opens simply gives no
        // names.
        for (int row = 0; auto_->IsAutoCompleteWindowShowing() && row < auto_->AutoCompleteBox()->Count(); ++row)
            rows.append(QString::fromUtf8(auto_->AutoCompleteBox()->EntryAt(row).displayString));
        if (*c.method)
            EXPECT_TRUE(rows.contains(QString::fromLatin1(c.method))) << c.method << rows.join(',').toStdString();
        // "archive" can come from nowhere but the lookup stub, so it has to appear exactly in
        // those rows that fetch.
        EXPECT_EQ(rows.contains(QStringLiteral("archive")), *c.fetched != '\0') << c.method;
        EXPECT_FALSE(rows.contains(QStringLiteral("orders"))); // the callers' list is hidden
        press(Qt::Key_Escape);
    }
    // The end of the session drops the fetched names and shows every list.
    memo->SetText(QByteArray("ar"));
    // "ar" is a prefix of "archive", so a fetched name left over from the last session would show
    // up in this list.
    memo->SetCurrentPosition(2);
    press(Qt::Key_Space, Qt::ControlModifier);
    QStringList rows;
    for (int row = 0; auto_->IsAutoCompleteWindowShowing() && row < auto_->AutoCompleteBox()->Count(); ++row)
        rows.append(QString::fromUtf8(auto_->AutoCompleteBox()->EntryAt(row).displayString));
    EXPECT_FALSE(rows.contains(QStringLiteral("archive")));
}

} // namespace

namespace {

// Scintilla messages the tests read the marks with.
constexpr unsigned MarkerGet = 2046;
// Returns the indicators set at a position as a bit mask, so zero means that the character carries
// no mark.
constexpr unsigned IndicatorAllOnFor = 2506;

TEST_F(EEMemoLanguageTest, TheLanguageIsPickedFromTheText)
{
    struct Case {
        const char *text;
        TEECodeLanguage all, nonDB;
    };
    // The SQL and MongoDB rows differ between the two detections: the one without databases must
    // give CodeNone for them and not settle for some other language.
    const Case cases[] = {
        {"{\"a\": [1, 2]}", CodeJSON, CodeJSON},
        {"<!DOCTYPE html><html><body></body></html>", CodeHTML, CodeHTML},
        {"<?xml version=\"1.0\"?><a/>", CodeXML, CodeXML},
        {"  select id\n  from t", CodeSQLITE, CodeNone},
        {"db.orders.find({a: 1})", CodeMONGODB, CodeNone},
        {"#include <vector>\nint main() {}", CodeCPP, CodeCPP},
        {"just some words", CodeNone, CodeNone},
    };
    for (const Case &c : cases) {
        memo->SetText(QByteArray(c.text));
        // Starts from a language that no row expects, so CodeNone has to be the detection's own
        // answer and not a leftover. The same is done before the second detection.
        memo->SetLanguage(CodeREDIS);
        memo->AutoDetectAllLanguage();
        EXPECT_EQ(memo->GetLanguage(), c.all) << c.text;
        memo->SetLanguage(CodeREDIS);
        memo->AutoDetectNonDBLanguage();
        EXPECT_EQ(memo->GetLanguage(), c.nonDB) << c.text;
    }
}

TEST_F(EEMemoLanguageTest, StylesByIdAndOverRangesColourTheText)
{
    memo->SetLanguage(CodeSQLITE);
    memo->SetText(QByteArray("select abc from t"));
    // The input is alpha, red, green, blue, while Scintilla keeps blue, green, red: 0xFF112233
    // loses its alpha, and 11 and 33 change places, giving 0x332211.
    memo->SetStyleIDColor("Keyword", 0xFF112233u, QStringLiteral("theme"));
    // Style 5 is the SQL lexer's keyword style; colours read as $00BBGGRR.
    EXPECT_EQ(olm::eeSendMessage(memo->ScintillaHandle(), 2481 /* STYLEGETFORE */, 5, 0), 0x332211);

    memo->RegisterRangeBasedStyles({{1, 0x0000FF, -1, true}, {2, -1, 0x00FF00, false}});
    // A range is a start and a length: 7 and 3 cover "abc" at offsets 7 to 9, so offset 10 must
    // stay unmarked.
    memo->SetStyleForRange(7, 3, 1);
    memo->SetStyleForRange(16, 1, 2);
    const auto styled = [&](long pos) { return olm::eeSendMessage(memo->ScintillaHandle(), IndicatorAllOnFor, pos, 0); };
    EXPECT_NE(styled(7), 0);
    EXPECT_NE(styled(9), 0);
    EXPECT_EQ(styled(10), 0);
    EXPECT_NE(styled(16), 0);
    EXPECT_NE(styled(7), styled(16)); // each style its own marks
    memo->SetStyleForRange(0, 3, 9);  // an unregistered style marks nothing
    EXPECT_EQ(styled(1), 0);
    // The range spans all 17 characters, so one call has to clear the marks of both styles.
    memo->ResetStyleForRange(0, 17);
    EXPECT_EQ(styled(8), 0);
    EXPECT_EQ(styled(16), 0);
}

TEST_F(EEMemoLanguageTest, ComparingMarksTheLinesOfOneSideAndTheChangedCharacters)
{
    // The second editor needs its own host. Both end with the test body, after DisableCompareText
    // has ended the comparison and before the fixture's editor goes.
    QWidget otherHost;
    otherHost.resize(400, 300);
    auto *other = new TEEMemo(bsNone);
    other->InitEditor(&otherHost);
    memo->SetText(QByteArray("same\nold value\nkept\ngone"));
    other->SetText(QByteArray("same\nnew value\nkept\nadded\nmore"));
    memo->CompareText(other);
    // Bit 24 of the line's marker mask is the one the comparison sets for a differing line.
    const auto rowMarked = [](TEEMemo *editor, long line) {
        return (olm::eeSendMessage(editor->ScintillaHandle(), MarkerGet, line, 0) & (1 << 24)) != 0;
    };
    const auto charMarked = [](TEEMemo *editor, long pos) {
        return olm::eeSendMessage(editor->ScintillaHandle(), IndicatorAllOnFor, pos, 0) != 0;
    };
    EXPECT_EQ(QList<bool>({rowMarked(memo, 0), rowMarked(memo, 1), rowMarked(memo, 2), rowMarked(memo, 3)}),
              QList<bool>({false, true, false, true}));
    EXPECT_EQ(QList<bool>({rowMarked(other, 0), rowMarked(other, 1), rowMarked(other, 2), rowMarked(other, 3),
                           rowMarked(other, 4)}),
              QList<bool>({false, true, false, true, true}));
    // "old" against "new": only the changed word is marked.
    EXPECT_TRUE(charMarked(memo, 5));
    EXPECT_FALSE(charMarked(memo, 9)); // " value" is the same
    EXPECT_TRUE(charMarked(other, 6));
    memo->DisableCompareText(other);
    EXPECT_FALSE(rowMarked(memo, 1));
    EXPECT_FALSE(rowMarked(other, 4));
    EXPECT_FALSE(charMarked(other, 6));
}

TEST_F(AutoCompleteTest, RenamingASymbolRenamesEveryUseAsOneStep)
{
    // The alias "o" occurs three times as a symbol, once as "O", which SQL treats as the same
    // name. The "o" in the string and the one in the comment are not symbols and must not change.
    const QByteArray sql("SELECT o.id FROM orders o WHERE O.id > 0 AND name = 'o' -- o\n");
    memo->SetText(sql);
    EXPECT_FALSE(auto_->CanRefactorSymbol(2)); // SELECT
    EXPECT_FALSE(auto_->CanRefactorSymbol(53)); // inside the string
    ASSERT_TRUE(auto_->CanRefactorSymbol(7));

    QString asked;
    // Takes the place of the name dialog: value comes in holding the present name and goes out
    // holding the new one, and the result says whether the user agreed.
    auto_->AskNewSymbolName = [&](QString &value) {
        asked = value;
        value = QStringLiteral("ord");
        return true;
    };
    auto_->RefactorSymbol(7);
    EXPECT_EQ(asked, QStringLiteral("o"));
    EXPECT_EQ(text(), QByteArray("SELECT ord.id FROM orders ord WHERE ord.id > 0 AND name = 'o' -- o\n"));
    // A single Undo must bring back all three uses, so the rename has to be grouped as one step.
    memo->Undo();
    EXPECT_EQ(text(), sql);

    // Cancelled: the name stays.
    auto_->AskNewSymbolName = [](QString &value) {
        value = QStringLiteral("x");
        // The new value is filled in, yet false is returned: the result decides, and the value
        // must be ignored.
        return false;
    };
    auto_->RefactorSymbol(7);
    EXPECT_EQ(text(), sql);
}

TEST_F(AutoCompleteTest, JumpsSelectTheDeclarationAndCtrlClickJumps)
{
    memo->SetText(QByteArray("SELECT o.id FROM orders o"));
    // Offset 7 is the "o" in "o.id"; its declaration is the alias at the end, from 24 to 25.
    EXPECT_TRUE(auto_->JumpToSource(7));
    EXPECT_EQ(memo->GetSelectionStart(0), 24);
    EXPECT_EQ(memo->GetSelectionEnd(0), 25);
    EXPECT_FALSE(auto_->JumpToSource(24)); // already there
    // Clears the selection left at 24 by the first jump; otherwise the check after JumpToParent
    // would pass even if nothing moved.
    memo->SetCurrentPosition(0);
    EXPECT_TRUE(auto_->JumpToParent(10)); // from "id" to o's declaration
    EXPECT_EQ(memo->GetSelectionStart(0), 24);
    EXPECT_FALSE(auto_->JumpToParent(20)); // "orders" has no parent

    memo->SetLanguage(CodeMONGODB);
    memo->SetText(QByteArray("var total = 1;\nprint(total)"));
    // Offset 23 is inside the "total" passed to print, and the variable is declared at offset 4.
    // Jumps therefore work for scripts as well as for SQL.
    EXPECT_TRUE(auto_->JumpToSource(23));
    EXPECT_EQ(memo->GetSelectionStart(0), 4);

    // Ctrl over a name shows the hand; Ctrl+click jumps.
    memo->SetLanguage(CodeSQLITE);
    memo->SetText(QByteArray("SELECT o.id FROM orders o"));
    host.show();
    auto *area = qobject_cast<QAbstractScrollArea *>(memo->EditingWindow());
    ASSERT_NE(area, nullptr);
    // Two pixels in from the corner of the character at 7, so the point falls on the "o" and not
    // on its edge.
    const QPoint at = memo->GetPixelPosFromPos(7) + QPoint(2, 2);
    QMouseEvent move(QEvent::MouseMove, at, area->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::ControlModifier);
    // Mouse events go to the viewport, since that is the child on which a QAbstractScrollArea
    // receives them; the key events in the other tests go to the editing window itself.
    QCoreApplication::sendEvent(area->viewport(), &move);
    EXPECT_EQ(memo->cursor().shape(), Qt::PointingHandCursor);
    QMouseEvent click(QEvent::MouseButtonPress, at, area->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(area->viewport(), &click);
    // The selection was last at 4, in the script, so finding it at 24 shows that the click made
    // the jump.
    EXPECT_EQ(memo->GetSelectionStart(0), 24);
    // The same point without Ctrl: the hand must give way to the arrow even though the mouse has
    // not moved.
    QMouseEvent plain(QEvent::MouseMove, at, area->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(area->viewport(), &plain);
    EXPECT_EQ(memo->cursor().shape(), Qt::ArrowCursor);
}

} // namespace
