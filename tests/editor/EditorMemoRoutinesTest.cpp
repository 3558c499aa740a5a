// The routines every editor shares, over the real editor library (and, for
// the statement under a position, the real core library's splitter): text
// goes in at UTF-8 byte positions, and completion is set up for the object
// an editor works on.
#include "CCZelmora.h"
#include "EEAutoCompleteMemo.h"
#include "EditorMemoRoutines.h"
#include "libkor.h"
#include "OlmLibraryFixture.h"

#include "KorAbi.h"
#include "RuntimeLibrary.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace libkorInterface;

namespace {

// Checks the helpers that put QString text into an editor at byte positions, the lookups that
// prepare completion, and the search for the statement under a position. The editor tests get a
// new control from this fixture, with the library handled by its base class. The two lookups need
// no editor and run as plain tests. The statement tests extend this fixture with the core library
// and, while each one runs, swap the global CoreFacade for one of their own.
class EditorMemoRoutinesTest : public OlmLibraryFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(LibolmLoadStatus(), 3);
        host.resize(400, 300);
        memo = new TEEMemo(bsNone);
        memo->InitEditor(&host);
    }

    QByteArray text() { return QByteArray(memo->GetTextPointer()); }
    QByteArray selected() { return memo->GetSelectedText(0); }

    QWidget host;
    TEEMemo *memo = nullptr; // owned by host
};

TEST_F(EditorMemoRoutinesTest, AppendingPutsTheTextOnALineOfItsOwn)
{
    struct Case {
        const char *before;
        const char *after;
    };
    // A CRLF is added only when the text is neither empty nor already ended by a line break, and a
    // lone "\n" is left as it is.
    const Case cases[] = {
        {"", "SELECT 2"},
        {"SELECT 1", "SELECT 1\r\nSELECT 2"},
        {"SELECT 1\r\n", "SELECT 1\r\nSELECT 2"},
        {"SELECT 1\n", "SELECT 1\nSELECT 2"},
    };
    for (const Case &c : cases) {
        memo->SetText(QByteArray(c.before));
        AppendTextToMemo(memo, QStringLiteral("SELECT 2"), true);
        EXPECT_EQ(text(), QByteArray(c.after)) << c.before;
        // The selection covers the appended text alone, not the line break put in front of it.
        EXPECT_EQ(selected(), QByteArray("SELECT 2")) << c.before;
    }
}

TEST_F(EditorMemoRoutinesTest, SelectingInsertedTextCountsItsUtf8Bytes)
{
    memo->SetText(QByteArray("ab"));
    memo->SetCurrentPosition(1);
    InsertTextAtCaretInMemo(memo, QString::fromUtf8("é"), true);
    // The literal is split because "b" is also a hex digit and would otherwise be read as part of
    // the escape before it.
    EXPECT_EQ(text(), QByteArray("a\xC3\xA9" "b"));
    EXPECT_EQ(memo->GetSelectionStart(0), 1);
    // One QChar went in, but two bytes are selected; counting characters would cut é in half.
    EXPECT_EQ(memo->GetSelectionLength(0), 2);

    // Without select the selection is left as the editor made it.
    memo->SetCurrentPosition(0);
    InsertTextAtCaretInMemo(memo, QStringLiteral("x"), false);
    EXPECT_EQ(text(), QByteArray("xa\xC3\xA9" "b"));
    EXPECT_EQ(memo->GetSelectionLength(0), 0);
}

TEST_F(EditorMemoRoutinesTest, ReplacingTakesTheWholeTextOrTheChosenSelection)
{
    memo->SetText(QByteArray("one two"));
    ReplaceAllTextInMemo(memo, QString::fromUtf8("ünï"), true);
    EXPECT_EQ(text(), QByteArray("\xC3\xBCn\xC3\xAF"));
    EXPECT_EQ(memo->GetSelectionStart(0), 0);
    // Three characters become 2 + 1 + 2 = 5 bytes.
    EXPECT_EQ(memo->GetSelectionLength(0), 5);

    memo->SetText(QByteArray("one two"));
    memo->SetSelectionStart(0, 4);
    memo->SetSelectionEnd(0, 7);
    // With -1 the text replaces the selection made just above, bytes 4 to 7, which is "two".
    ReplaceSelectedTextInMemo(memo, QStringLiteral("three"), -1, true);
    EXPECT_EQ(text(), QByteArray("one three"));
    EXPECT_EQ(selected(), QByteArray("three"));

    // A selection made backwards (its anchor after its caret) is the same text.
    memo->SetText(QByteArray("one two"));
    // Here end minus start is -3, so the replaced range has to run from the smaller position to
    // the larger.
    memo->SetSelectionStart(0, 7);
    memo->SetSelectionEnd(0, 4);
    ReplaceSelectedTextInMemo(memo, QStringLiteral("three"), -1, true);
    EXPECT_EQ(text(), QByteArray("one three"));
}

TEST(EditorImageIndexTest, CompletionKindsHaveThePicturesOfTheirSystem)
{
    struct Case {
        int kind, plain, withSchemas;
    };
    // -1 means no picture. Kind 11 has a different one in each system, and 21 and 23 have one only
    // without schemas.
    const Case cases[] = {{4, 208, 208}, {5, 0, 0}, {11, 139, 422}, {12, 455, 455}, {13, 173, 173},
                          {21, 155, -1}, {23, 151, -1}, {1, -1, -1}, {24, -1, -1}};
    for (const Case &c : cases) {
        // No row expects 99, so the lookup must write its result even for a kind it does not know.
        int index = 99;
        ObtainAutoCompleteImageIndex(c.kind, index);
        EXPECT_EQ(index, c.plain) << c.kind;
        ObtainAutoCompleteImageIndexWithSchemas(c.kind, index);
        EXPECT_EQ(index, c.withSchemas) << c.kind;
    }
}

TEST(EditorScopeTest, CompletionLooksInTheSchemaOrElseTheDatabaseWhereSchemasSitInDatabases)
{
    // These serve only as two distinct addresses to tell the results apart.
    int catalog = 0, schema = 0;
    struct Case {
        TCCConnType connType;
        void *catalog, *schema, *scope;
    };
    // A schema wins over its database. A database alone counts for ccMSSQL and ccPGSQL but not for
    // ccMYSQL, and ccREDIS gets null even with both given.
    const Case cases[] = {
        {ccMSSQL, &catalog, nullptr, &catalog},  {ccMSSQL, &catalog, &schema, &schema},
        {ccPGSQL, &catalog, nullptr, &catalog},  {ccMYSQL, &catalog, nullptr, nullptr},
        {ccSQLITE, nullptr, &schema, &schema},   {ccREDIS, &catalog, &schema, nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AutoCompleteScopeOf(c.connType, c.catalog, c.schema), c.scope) << c.connType;
}

// The statement under a position, found by the core library's splitter.
class StatementAtPositionTest : public EditorMemoRoutinesTest {
protected:
    static void SetUpTestSuite()
    {
        // This static method hides the inherited one, so the base must be called by hand or the
        // editor library would not be loaded. Teardown runs in the reverse order.
        EditorMemoRoutinesTest::SetUpTestSuite();
        LoadLibkor();
    }
    static void TearDownTestSuite()
    {
        UnloadLibkor();
        EditorMemoRoutinesTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        EditorMemoRoutinesTest::SetUp();
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        // Comes after the load check because the call goes into the core library.
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        previous = CoreFacade;
        CoreFacade = &facade;
    }
    void TearDown() override
    {
        // The global is put back before the context is destroyed, so it never leads to a context
        // that is gone.
        CoreFacade = previous;
        kor::contextDestroy(facade.FCCHandle);
    }

    TCCZelmora facade;
    TCCZelmora *previous = nullptr;
};

TEST_F(StatementAtPositionTest, AStatementAfterBlankLinesStartsAtItsFirstNonBlankByte)
{
    const QByteArray script = "SELECT 1;\n\n\n  \tSELECT 2 FROM t;";
    memo->SetText(script);
    // -7 can be neither a position nor a length, so it shows whether the call wrote to them.
    qint64 start = -7, length = -7;
    // The position asked for is 24, inside the second statement. Its start must be 15, past three
    // line breaks, two spaces and a tab.
    ObtainSQLAtPositionInMemo(memo, script, ccSQLITE, script.indexOf("FROM"), start, length);
    EXPECT_EQ(start, script.indexOf("SELECT 2"));
    EXPECT_TRUE(script.mid(start, length).startsWith("SELECT 2 FROM t"));

    // Where there is no statement the caller's values stay.
    memo->SetText(QByteArray());
    // Set again because the first call has overwritten both.
    start = -7;
    length = -7;
    ObtainSQLAtPositionInMemo(memo, QByteArray(), ccSQLITE, 0, start, length);
    EXPECT_EQ(start, -7);
    EXPECT_EQ(length, -7);
}

} // namespace
