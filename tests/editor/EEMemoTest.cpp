// The editor control over the real editor library.
#include "EEMemo.h"
#include "EEMemoCopyButton.h"
#include "EEMemoKeys.h"
#include "libolm.h"

#include "MessageDialog.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// Sends synthetic key, mouse and leave events and direct calls to a live editor control, then
// compares the bytes, selection and state it reports back. The library is loaded once for the
// suite and unloaded after the last test, while each test gets a new control inside its own host
// widget. Most tests follow one path: set a text, act through press() or a method, and read the
// buffer with text(). Positions and lengths are UTF-8 byte counts, so a character such as ü counts
// as two.
class EEMemoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        LoadLibolm();
        RegisterLibolmCallbacks();
    }
    static void TearDownTestSuite() { UnloadLibolm(); }

    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on to use
        // a memo that is still null.
        ASSERT_EQ(LibolmLoadStatus(), 3);
        host.resize(400, 300);
        memo = new TEEMemo(bsNone);
        memo->InitEditor(&host);
    }

    // A key press on the editing window, as the keyboard delivers it.
    void press(int key, Qt::KeyboardModifiers modifiers, const QString &text = {})
    {
        // sendEvent delivers synchronously, so the effect can be checked on the next line and the
        // event may live on the stack. The target is the inner editing window, not the control
        // around it.
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(memo->EditingWindow(), &event);
    }

    // QByteArray copies up to the first NUL byte, so a result that was kept does not change when
    // the editor's buffer does.
    QByteArray text() { return QByteArray(memo->GetTextPointer()); }

    QWidget host;
    TEEMemo *memo = nullptr; // owned by host
};

TEST_F(EEMemoTest, ReadingAPropertyCreatesTheWindowAndTheEditor)
{
    TEEMemo fresh;
    EXPECT_FALSE(fresh.HandleAllocated());
    EXPECT_EQ(fresh.EEHandle(), nullptr);
    // This getter is what brings the window into being. HandleAllocated and EEHandle only report,
    // which is why they are checked before it.
    EXPECT_FALSE(fresh.GetReadOnly());
    EXPECT_TRUE(fresh.HandleAllocated());
    EXPECT_NE(fresh.EEHandle(), nullptr);
    EXPECT_EQ(EEMemoRegistry().value(fresh.ScintillaHandle()), &fresh);
}

// The text a press carries matters as much as its key: Key_Equal with Ctrl and no text must arrive
// as VK_ADD, but with "=" as VK_OEM_PLUS.
struct KeyCase {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    const char *text;
    quint16 expectedKey;
};

TEST_F(EEMemoTest, KeysReachTheKeyDownEventTranslated)
{
    const KeyCase cases[] = {
        {Qt::Key_Equal, Qt::ControlModifier, "", VK_ADD},     // plus key typing nothing
        {Qt::Key_Minus, Qt::ControlModifier, "", VK_SUBTRACT},
        {Qt::Key_Slash, Qt::ControlModifier, "", 47},
        {Qt::Key_Equal, Qt::NoModifier, "=", VK_OEM_PLUS},   // types a character: unchanged
        {Qt::Key_Slash, Qt::ShiftModifier, "?", VK_OEM_2},
        {Qt::Key_A, Qt::NoModifier, "a", 'A'},
        {Qt::Key_Plus, Qt::KeypadModifier, "+", VK_ADD},
    };
    quint16 seen = 0;
    Qt::KeyboardModifiers seenModifiers;
    // The key comes by reference, and setting it to 0 consumes the press. That is why the buffer
    // is still empty at the end although "=", "?", "a" and "+" were sent.
    memo->OnKeyDown = [&](QObject *, quint16 &key, Qt::KeyboardModifiers shift) {
        seen = key;
        seenModifiers = shift;
        key = 0; // keep the text unchanged
    };
    for (const KeyCase &c : cases) {
        // Without this reset, a press that raised no event could pass on the code left by the
        // previous one; no case expects 0.
        seen = 0;
        press(c.qtKey, c.modifiers, QString::fromLatin1(c.text));
        EXPECT_EQ(seen, c.expectedKey) << "Qt key " << c.qtKey;
        EXPECT_EQ(seenModifiers, c.modifiers);
    }
    // The mask is a sum of bits: Ctrl is 2 and the three modifiers together 7, which leaves 5 for
    // Shift and Alt.
    EXPECT_EQ(EEModifierMask(Qt::ControlModifier), 2);
    EXPECT_EQ(EEModifierMask(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
    EXPECT_EQ(text(), QByteArray());
}

TEST_F(EEMemoTest, EveryPrintableCharacterTypesWhileTheKeyEventsAreWatched)
{
    // A handler that consumes only Escape, as the dialogs' editors do.
    memo->OnKeyDown = [](QObject *, quint16 &key, Qt::KeyboardModifiers) {
        if (key == VK_ESCAPE)
            key = 0;
    };
    // Does nothing on purpose: having it set is what puts the key-up path into the test.
    memo->OnKeyUp = [](QObject *, quint16 &, Qt::KeyboardModifiers) {};
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *text;
    } typed[] = {
        {Qt::Key_A, Qt::NoModifier, "a"},          {Qt::Key_At, Qt::ShiftModifier, "@"},
        {Qt::Key_NumberSign, Qt::ShiftModifier, "#"}, {Qt::Key_Exclam, Qt::ShiftModifier, "!"},
        {Qt::Key_Dollar, Qt::ShiftModifier, "$"},  {Qt::Key_Ampersand, Qt::ShiftModifier, "&"},
        {Qt::Key_ParenLeft, Qt::ShiftModifier, "("}, {Qt::Key_Eacute, Qt::NoModifier, "\xc3\xa9"},
        {Qt::Key_Period, Qt::NoModifier, "."},
    };
    QByteArray expected;
    for (const auto &c : typed) {
        press(c.key, c.modifiers, QString::fromUtf8(c.text));
        // A press alone would never reach OnKeyUp, so each character is sent as a full press and
        // release.
        QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers, QString::fromUtf8(c.text));
        QCoreApplication::sendEvent(memo->EditingWindow(), &release);
        expected += c.text;
        // Comparing after each character shows which one was lost or doubled. The final text has
        // nine characters but ten bytes, since é takes two.
        EXPECT_EQ(text(), expected) << "after " << c.text;
    }
    press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_EQ(text(), expected);
}

TEST_F(EEMemoTest, CtrlPlusTypingNothingZoomsIn)
{
    // Zoom is compared with its starting value, so the test does not depend on the default.
    const int before = memo->GetZoom();
    press(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(memo->GetZoom(), before + 1);
    press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(memo->GetZoom(), before);
}

// A chord with Ctrl (and no Alt) types nothing, whatever character the
// layout would give the key: Ctrl+Shift+= and Ctrl+Shift+A leave the text
// alone, as Ctrl+= zooms instead of typing.
TEST_F(EEMemoTest, ControlChordsThatNothingHandlesTypeNothing)
{
    press(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("+"));
    press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("A"));
    EXPECT_EQ(text(), QByteArray());
    // Rules out that the empty text above merely came from presses that never arrived.
    press(Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
    EXPECT_EQ(text(), QByteArray("A")) << "a plain key still types";
}

TEST_F(EEMemoTest, EnterAndEscapeCloseTheDialogOfAReadOnlyEditorWithTheFeature)
{
    // One dialog, one key, and the result the dialog must hold afterwards. Read-only and the
    // feature must both be on for the key to close it.
    struct Case {
        int key;
        bool readOnly;
        bool feature;
        int expectedResult; // -1: the dialog stays open
    };
    const Case cases[] = {
        {Qt::Key_Return, true, true, 1}, // OK
        {Qt::Key_Escape, true, true, 2}, // Cancel
        {Qt::Key_Return, false, true, -1},
        {Qt::Key_Return, true, false, -1},
    };
    for (const Case &c : cases) {
        QDialog dialog;
        auto *dialogMemo = new TEEMemo;
        dialogMemo->InitEditor(&dialog);
        dialogMemo->SetText(QByteArray("x"));
        dialogMemo->SetReadOnly(c.readOnly);
        dialogMemo->SetEscapeModalFormFeatureEnabled(c.feature);
        // A new QDialog already holds 0, its Rejected value. Starting from -1 lets an untouched
        // dialog be told from one that was closed.
        dialog.setResult(-1);
        dialog.show();
        QKeyEvent event(QEvent::KeyPress, c.key, Qt::NoModifier, c.key == Qt::Key_Return ? "\r" : "\x1b");
        const bool eaten = QCoreApplication::sendEvent(dialogMemo->EditingWindow(), &event);
        EXPECT_EQ(dialog.result(), c.expectedResult) << c.key << c.readOnly << c.feature;
        // Only the editable case looks at the text. The caret is still at 0 after SetText, so
        // Return puts the line break in front of "x".
        if (c.expectedResult == -1 && !c.readOnly) {
            EXPECT_EQ(GetEEMemoText(dialogMemo), QStringLiteral("\nx")) << "an editable editor gets the key";
        }
        Q_UNUSED(eaten);
    }
}

TEST_F(EEMemoTest, ControlCharactersRaiseNoKeyPressEvent)
{
    QString typed;
    memo->OnKeyPress = [&](QObject *, QChar &key) { typed += key; };
    press(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    press(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    EXPECT_EQ(typed, QStringLiteral("b"));
    // The tab arrives as four spaces, so the missing event does not mean that the key was
    // swallowed.
    EXPECT_EQ(text(), QByteArray("    b")) << "the tab still reaches the editor";
}

TEST_F(EEMemoTest, ReadOnlyEditorStaysReadOnlyAfterEveryTextRoutine)
{
    // The name only labels a failure; run gets the control whose read-only flag is compared before
    // and after.
    struct Routine {
        const char *name;
        std::function<void(TEEMemo *)> run;
    };
    const Routine routines[] = {
        {"InsertText", [](TEEMemo *m) { m->InsertText(0, "-- "); }},
        {"ReplaceText", [](TEEMemo *m) { m->ReplaceText(0, 6, "SELECT"); }},
        {"Clear", [](TEEMemo *m) { m->Clear(); }},
        {"Beautify", [](TEEMemo *m) { m->Beautify(20, true); }},
        {"Minify", [](TEEMemo *m) { m->Minify(true); }},
        {"AutoIndent", [](TEEMemo *m) { m->AutoIndent(); }},
        {"ExecuteWithDirectBuffer", [](TEEMemo *m) { m->ExecuteWithDirectBuffer([](const char *) {}); }},
        {"SetText", [](TEEMemo *m) { m->SetText(QByteArray("select 2")); }},
    };
    // Both values are needed: a routine that always left the editor read-only would pass with true
    // alone.
    for (bool readOnly : {true, false}) {
        for (const Routine &routine : routines) {
            // The flag is lifted for the reset and set last, so each routine starts from the same
            // text and from exactly the state it must leave behind.
            memo->SetReadOnly(false);
            memo->SetText(QByteArray("select 1 from t"));
            memo->SetReadOnly(readOnly);
            routine.run(memo);
            EXPECT_EQ(memo->GetReadOnly(), readOnly) << routine.name;
        }
    }
}

TEST_F(EEMemoTest, ProgramChangesTheTextOfAReadOnlyEditor)
{
    memo->SetText(QByteArray("b"));
    memo->SetReadOnly(true);
    memo->InsertText(0, "a");
    memo->InsertText(2, "\xC3\xBC"); // ü, two bytes
    EXPECT_EQ(text(), QByteArray("ab\xC3\xBC"));
    EXPECT_EQ(memo->TextLength(), 4);
    // Takes a start and a length in bytes: one byte at 1 is the "b", and the two bytes of ü behind
    // it move along unharmed.
    memo->ReplaceText(1, 1, "BB");
    EXPECT_EQ(text(), QByteArray("aBB\xC3\xBC"));
    memo->Clear();
    EXPECT_EQ(memo->TextLength(), 0);

    // The user cannot: a typed key changes nothing.
    memo->SetText(QByteArray("x"));
    // The flag set before the first insert still holds here, after several program edits and
    // another SetText.
    press(Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
    EXPECT_EQ(text(), QByteArray("x"));
}

TEST_F(EEMemoTest, ReversedSelectionGivesTheSameBytes)
{
    memo->SetText(QByteArray("abc \xC3\xBC\xC3\xA9 def"));
    // Bytes 2 to 8 hold "c", a space and two characters of two bytes each, six bytes in all.
    memo->SetSelectionStart(0, 2);
    memo->SetSelectionEnd(0, 8);
    const QByteArray forward = memo->GetSelectedText(0);
    // Now the start lies behind the end. The two getters must return the ends as they were set,
    // while length and text come out as for the forward selection.
    memo->SetSelectionStart(0, 8);
    memo->SetSelectionEnd(0, 2);
    EXPECT_EQ(memo->GetSelectionStart(0), 8);
    EXPECT_EQ(memo->GetSelectionEnd(0), 2);
    EXPECT_EQ(memo->GetSelectionLength(0), 6);
    EXPECT_EQ(memo->GetSelectedText(0), forward);
    EXPECT_EQ(forward, QByteArray("c \xC3\xBC\xC3\xA9"));
}

TEST_F(EEMemoTest, ScrollWidthOfZeroIsOnePixel)
{
    memo->SetScrollWidth(500);
    EXPECT_EQ(memo->GetScrollWidth(), 500);
    memo->SetScrollWidth(0);
    EXPECT_EQ(memo->GetScrollWidth(), 1);
    // A negative width meets the same floor as zero instead of being stored or refused.
    memo->SetScrollWidth(-3);
    EXPECT_EQ(memo->GetScrollWidth(), 1);
}

TEST_F(EEMemoTest, GotoPositionInLineCountsFromTheLineStart)
{
    memo->SetText(QByteArray("l0\nl1\nline two\nline three is here\nl4"));
    // Lines count from 0, so 3 is "line three is here". The lines before it take 3, 3 and 9 bytes,
    // which puts its start at 15 and the caret at 20.
    memo->GotoPositionInLine(3, 5);
    EXPECT_EQ(memo->GetCurrentPosition(), memo->GetLineStartPos(3) + 5);
    EXPECT_EQ(memo->GetLineOfPos(memo->GetCaret()), 3);
    EXPECT_EQ(memo->GetColumn(memo->GetCaret()), 5);
}

TEST_F(EEMemoTest, LoadPosRestoresPositionsByNumber)
{
    QByteArray lines;
    for (int i = 0; i < 200; ++i)
        lines += "line " + QByteArray::number(i) + "\n";
    memo->SetText(lines);
    memo->SetSelectionStart(0, 100);
    memo->SetSelectionEnd(0, 110);
    memo->SetFirstVisibleLine(20);
    // Read back rather than assumed to be 20, so the later comparison uses what the editor
    // actually settled on.
    const qint64 firstVisible = memo->GetFirstVisibleLine();
    memo->SavePos();

    memo->InsertText(0, "inserted\n"); // moves the text, not the saved numbers
    // Moves caret and view away first; otherwise LoadPos could do nothing and still pass.
    memo->GotoPosition(0);
    memo->SetFirstVisibleLine(0);
    memo->LoadPos();
    EXPECT_EQ(memo->GetSelectionStart(0), 100);
    EXPECT_EQ(memo->GetSelectionEnd(0), 110);
    EXPECT_EQ(memo->GetFirstVisibleLine(), firstVisible);
}

TEST_F(EEMemoTest, RecreatingTheWindowKeepsEditorTextAndState)
{
    memo->SetText(QByteArray("select 1"));
    // An edit made on top of SetText gives the undo history something to keep across the new
    // window.
    memo->InsertText(8, ";");
    memo->SetReadOnly(true);
    memo->SetSelectionStart(0, 2);
    memo->SetSelectionEnd(0, 5);
    void *editor = memo->EEHandle();
    // Kept only as a key to compare and look up. Once the window is recreated this pointer must
    // not be used as a window.
    void *oldWindow = memo->ScintillaHandle();

    memo->RecreateWnd();
    EXPECT_EQ(memo->EEHandle(), editor);
    EXPECT_NE(memo->ScintillaHandle(), oldWindow);
    EXPECT_FALSE(EEMemoRegistry().contains(oldWindow));
    EXPECT_EQ(EEMemoRegistry().value(memo->ScintillaHandle()), memo);
    EXPECT_FALSE(memo->IsRecreating());
    EXPECT_EQ(text(), QByteArray("select 1;"));
    EXPECT_TRUE(memo->GetReadOnly());
    EXPECT_EQ(memo->GetSelectedText(0), QByteArray("lec"));
    // Scintilla reports nothing to undo while a document is read-only, so the flag has to go
    // before CanUndo is asked.
    memo->SetReadOnly(false);
    EXPECT_TRUE(memo->CanUndo()) << "the document's history survives";
}

TEST_F(EEMemoTest, TextChangesRaiseEventsUntilTheControlCloses)
{
    QList<QPair<qint64, qint64>> changes;
    memo->OnTextModified = [&](qint64 position, qint64 length) { changes.append({position, length}); };
    memo->SetText(QByteArray("abc"));
    // Clears the mark left by SetText, so that Modified() below can only come from the insert.
    memo->SetModified(false);
    memo->InsertText(1, "XY");
    EXPECT_TRUE(memo->Modified());
    // Must be fatal, because last() on an empty list is not allowed.
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.last(), (QPair<qint64, qint64>(1, 2)));

    changes.clear();
    memo->SetModified(false);
    // From here on edits still reach the buffer, but neither the event nor the modified mark
    // follows them.
    memo->PrepareToClose();
    memo->InsertText(0, "Z");
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_FALSE(memo->Modified());
    EXPECT_EQ(text(), QByteArray("ZaXYbc"));
}

TEST_F(EEMemoTest, DisabledKeyActionLeavesTheTextAlone)
{
    memo->SetText(QByteArray("one\ntwo\n"));
    memo->GotoPosition(0);
    // Shows first that the chord deletes the caret's line, so the unchanged text after disabling
    // the action means something.
    press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(text(), QByteArray("two\n"));

    memo->DisableKeyAction(EEKeyActionLineDelete);
    press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(text(), QByteArray("two\n"));
    EXPECT_EQ(memo->GetCurrentPosition(), 0);
}

TEST_F(EEMemoTest, IdentifierAtTheCaretAndItsParents)
{
    memo->SetText(QByteArray("select s.\"my table\".col"));
    // The caret sits directly behind "col". Level 0 is that name and each higher level one
    // qualifier to the left, without its quotes; past the leftmost the result is empty.
    memo->GotoPosition(memo->TextLength());
    EXPECT_EQ(memo->ObtainCurrentIdentParentIdent(0), QByteArray("col"));
    EXPECT_EQ(memo->ObtainCurrentIdentParentIdent(1), QByteArray("my table"));
    EXPECT_EQ(memo->ObtainCurrentIdentParentIdent(2), QByteArray("s"));
    EXPECT_EQ(memo->ObtainCurrentIdentParentIdent(3), QByteArray());
}

TEST_F(EEMemoTest, SqlDialectsKnowTheirStringsAndKeywords)
{
    // Offset 9 is the "e" inside 'text' and offset 17 the "o" inside "col". Only the language
    // changes between the checks, not the text.
    memo->SetText(QByteArray("select 'text', \"col\" from t"));
    EXPECT_FALSE(memo->IsLexedAsString(9)) << "plain text has no strings";
    olm::eeSetLanguage(memo->EEHandle(), 2); // PostgreSQL
    EXPECT_EQ(olm::eeGetLanguage(memo->EEHandle()), 2);
    EXPECT_TRUE(memo->IsLexedAsString(9));
    EXPECT_FALSE(memo->IsLexedAsString(17)) << "a quoted identifier in PostgreSQL";
    olm::eeSetLanguage(memo->EEHandle(), 1); // MySQL
    EXPECT_TRUE(memo->IsLexedAsString(17));

    memo->SetText(QByteArray("select a,b from t where a=1"));
    memo->Beautify(40, true);
    EXPECT_EQ(text(), QByteArray("SELECT a, b\nFROM t\nWHERE a=1"));
    // Works on the output of Beautify, which is where the capitals come from; line breaks shrink
    // to one space and the space after the comma goes.
    memo->Minify(false);
    EXPECT_EQ(text(), QByteArray("SELECT a,b FROM t WHERE a=1"));

    olm::eeSetLanguage(memo->EEHandle(), 14); // JSON
    memo->SetText(QByteArray("{ \"a\" : [1, 2] }"));
    memo->Minify(false);
    EXPECT_EQ(text(), QByteArray("{\"a\":[1,2]}"));
}

// MongoDB text keeps its member order, quotes, calls and comments; only
// the layout changes, and text that does not balance still comes back whole.
TEST_F(EEMemoTest, BeautifyLaysOutMongoTextOneMemberALine)
{
    olm::eeSetLanguage(memo->EEHandle(), 7); // MongoDB
    // shortBraceLength decides whether a bracketed group stays on one line or gets a line for each
    // member.
    struct Case {
        const char *in;
        int shortBraceLength;
        const char *out;
    };
    // The inner group { "b" : 1, "a" : -1 } is 21 characters long: it breaks at 10 and stays whole
    // at 26, while the outer one is too long for both. Commas and brackets inside quotes split
    // nothing, a line comment forces a break even at 40, and brackets left open are not closed.
    const Case cases[] = {
        {"{ \"$sort\" : { \"b\" : 1, \"a\" : -1 } }", 10,
         "{\n    \"$sort\" : {\n        \"b\" : 1,\n        \"a\" : -1\n    }\n}"},
        {"{ \"$sort\" : { \"b\" : 1, \"a\" : -1 } }", 26, "{\n    \"$sort\" : { \"b\" : 1, \"a\" : -1 }\n}"},
        {"{$in:['a,b', \"c}\"], at:ISODate('2024-01-01'), n:[]}", 8,
         "{\n    $in : [\n        'a,b',\n        \"c}\"\n    ],\n    at : ISODate('2024-01-01'),\n    n : []\n}"},
        {"{a:1, // why\nb:{c:2}}", 40, "{\n    a : 1, // why\n    b : { c : 2 }\n}"},
        {"{a:{b:[1,2", 3, "{\n    a : {\n        b : [\n            1,\n            2"},
        {"}}]] ,", 3, "}\n}\n]\n],"},
        {"{a:'unterminated", 40, "{\n    a : 'unterminated"},
        {"", 26, ""},
    };
    for (const Case &c : cases) {
        memo->SetText(QByteArray(c.in));
        memo->Beautify(c.shortBraceLength, false);
        EXPECT_EQ(text(), QByteArray(c.out)) << c.in;
    }
    // Deep nesting is laid out without recursion.
    memo->SetText(QByteArray(20000, '[') + QByteArray(20000, ']'));
    memo->Beautify(4, false);
    // Only the brackets are counted, since the layout adds white space around them.
    EXPECT_EQ(text().count('['), 20000);
    EXPECT_EQ(text().count(']'), 20000);
}

TEST_F(EEMemoTest, CommentKeyTogglesTheLineCommentOfTheLanguage)
{
    olm::eeSetLanguage(memo->EEHandle(), 4); // SQLite
    memo->SetText(QByteArray("select 1\nselect 2"));
    memo->GotoPosition(0);
    // The press carries no text, the form in which Ctrl+/ is translated to key 47. With the caret
    // on the first line only that line changes, and the second press also removes the space after
    // the dashes.
    press(Qt::Key_Slash, Qt::ControlModifier);
    EXPECT_EQ(text(), QByteArray("-- select 1\nselect 2"));
    press(Qt::Key_Slash, Qt::ControlModifier);
    EXPECT_EQ(text(), QByteArray("select 1\nselect 2"));
}

TEST_F(EEMemoTest, CopyButtonFollowsTheMouse)
{
    memo->SetCopyFeatureEnabled(true);
    host.move(0, 0);
    host.show();
    // Parks the real pointer outside the 400 by 300 host, so that the events sent by hand decide
    // what the button does.
    QCursor::setPos(host.mapToGlobal(QPoint(1000, 1000)));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(memo, &enter);
    // isHidden reads the button's own flag, whereas isVisible would also depend on its parents
    // being shown.
    EXPECT_FALSE(memo->CopyToClipboardButton()->isHidden());
    // A 24 pixel square, 4 from the top and 4 from the right edge, hence 28 off the width.
    EXPECT_EQ(memo->CopyToClipboardButton()->geometry(), QRect(memo->width() - 28, 4, 24, 24));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(memo, &leave);
    EXPECT_TRUE(memo->CopyToClipboardButton()->isHidden());

    memo->SetText(QByteArray("copy \xC3\xBC"));
    // The text was set after the button was hidden, so it is the current one that is read, with
    // the two bytes of ü decoded to one character.
    EXPECT_EQ(memo->CopyToClipboardButton()->ReferenceText(), QStringLiteral("copy \u00FC"));
}

} // namespace
