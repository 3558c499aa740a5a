// libolm, the code-editor library: its entries and its exported entry table.
// Each entry is a thin step onto the editor (OlmEditor.h); a nil handle makes
// an entry do nothing and answer its failure value.
#include "OlmEntryDecls.h"
#include "OlmEditor.h"
#include "OlmFormat.h"
#include "OlmLanguages.h"

#include <QApplication>
#include <QClipboard>

#include <cstdlib>
#include <cstring>

using olm::entries::editorOf;
using olm::entries::w;

using olm::Editor;
using olm::Scintilla;
using Base = QsciScintillaBase;

namespace {

// A plain cast that checks nothing: a nil handle comes out as a null pointer, and each caller
// tests the result before using it.
Scintilla *scintillaOf(void *handle) { return static_cast<Scintilla *>(handle); }

// A string handed to the program, freed by eeFreeString.
char *handOut(const QByteArray &text)
{
    // The extra byte is for the zero that QByteArray keeps after its data, so "abc" takes 4 bytes
    // and arrives as a C string. It has to come from malloc because eeFreeString releases it with
    // free. A failed allocation gives null.
    char *copy = static_cast<char *>(std::malloc(static_cast<size_t>(text.size()) + 1));
    if (copy)
        std::memcpy(copy, text.constData(), static_cast<size_t>(text.size()) + 1);
    return copy;
}

// Guards the per-selection entries: with 2 selections, indexes 0 and 1 pass, while -1 and 2 are
// refused. The editor must already have been tested for null, since it is used here directly.
bool validSelection(Editor *editor, std::int32_t selection)
{
    return selection >= 0 && selection < editor->send(Base::SCI_GETSELECTIONS);
}

// Runs a change that the program makes on the editor's whole text.
template <class Change> void reformat(Editor *editor, Change change)
{
    // The change functions passed in use the same editor pointer, so this test has to come before
    // change is called. An editor the user cannot edit is left alone.
    if (!editor || !editor->editable)
        return;
    const QByteArray before = editor->text();
    const QByteArray after = change(before);
    // An unchanged result is dropped, so formatting text that is already in form leaves no undo
    // step and does not touch the caret.
    if (after != before)
        editor->replaceAll(after);
}

} // namespace

extern "C" {

// ---- Library

void olm_eeRegisterAppCallbacks(OlmPopErrorFn popError, OlmGetDragFormatFn getDragFormat,
                                OlmInsertSnippetFn insertSnippet, OlmRunOnMainFn runOnMain)
{
    // All four callbacks are replaced together, so a null argument clears the one set before.
    olm::appCallbacks() = {popError, getDragFormat, insertSnippet, runOnMain};
}

// Takes ownership of the task: the pointer is dead after this call and must be handed in exactly
// once.
void olm_eeRunMainThreadTask(void *task)
{
    // A task is a procedure the library queued for itself: a heap-held
    // std::function, run once and freed.
    auto *work = static_cast<std::function<void()> *>(task);
    if (!work)
        return;
    (*work)();
    delete work;
}

// The counterpart of handOut, for the strings that the entries return as char *. Null is accepted,
// because free ignores it.
void olm_eeFreeString(char *text) { std::free(text); }

// ---- Windows

void *olm_eeCreateScintilla(void *window)
{
    // The handle is a separate object from the widget. Qt may delete the view together with its
    // parent window; the QPointer then turns null while the handle itself stays valid until
    // eeFreeScintilla.
    auto *scintilla = new Scintilla;
    scintilla->view = new olm::View(scintilla, static_cast<QWidget *>(window));
    scintilla->view->show();
    return scintilla;
}

void olm_eeFreeScintilla(void *handle)
{
    Scintilla *scintilla = scintillaOf(handle);
    if (!scintilla)
        return;
    // The editor is detached first, while the view still exists, so that it does not keep a
    // pointer to a freed window. The editor itself is not deleted.
    if (scintilla->editor)
        scintilla->editor->detach(scintilla);
    // If the parent window has already destroyed the view, the QPointer yields null and this
    // delete does nothing.
    delete scintilla->view.data();
    delete scintilla;
}

void *olm_eeGetWindow(void *handle)
{
    Scintilla *scintilla = scintillaOf(handle);
    // The cast to QWidget matters because the result travels as void *: the program has to receive
    // the address of the QWidget part. Null comes back once the view is gone.
    return scintilla ? static_cast<QWidget *>(scintilla->view.data()) : nullptr;
}

void olm_eeSetNotifyCallback(void *handle, OlmNotifyFn notify)
{
    if (Scintilla *scintilla = scintillaOf(handle))
        scintilla->notify = notify;
}

void olm_eeHandleNotify(void *handle, const void *notification)
{
    Scintilla *scintilla = scintillaOf(handle);
    // The notification goes to the editor that owns the window; a window without an editor drops
    // it.
    if (scintilla && scintilla->editor && notification)
        scintilla->editor->handleNotify(*static_cast<const OlmNotification *>(notification));
}

// Answers true only if the editor dealt with the key. A window without an editor answers false.
ZBool olm_eeHandleKeyDown(void *handle, std::int32_t key, std::int32_t modifiers)
{
    Scintilla *scintilla = scintillaOf(handle);
    return scintilla && scintilla->editor && scintilla->editor->handleKey(key, modifiers);
}

std::int64_t olm_eeSendMessage(void *handle, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam)
{
    Scintilla *scintilla = scintillaOf(handle);
    // Both tests are needed, since a handle can outlive its widget. The message goes straight to
    // the view, so a setting changed this way is not recorded in the fields of Editor.
    if (!scintilla || !scintilla->view)
        return 0;
    return scintilla->view->SendScintilla(message, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
}

// ---- Editors and their life

void *olm_eeCreateEditor(void *scintilla) { return new Editor(scintillaOf(scintilla)); }

void olm_eeFreeEditor(void *editor) { delete editorOf(editor); }

// The editor keeps only the pointer to this record, so it must stay alive as long as it is
// registered. Registering null takes it out again.
void *olm_eeCreateCallback(OlmEditorEventFn procedure, void *userData)
{
    return new olm::Callback{procedure, userData};
}

void olm_eeFreeCallback(void *callback) { delete static_cast<olm::Callback *>(callback); }

void olm_eeRegisterCallback(void *editor, void *callback)
{
    if (Editor *e = editorOf(editor))
        e->callback = static_cast<olm::Callback *>(callback);
}

void olm_eeRegisterCallbackEx(void *editor, void *callback)
{
    if (Editor *e = editorOf(editor))
        e->callbackEx = static_cast<olm::Callback *>(callback);
}

void olm_eeSetScaleFactor(void *editor, double scale)
{
    if (Editor *e = editorOf(editor)) {
        // Zero, a negative number and NaN all fail the comparison and fall back to 1.0.
        e->scale = scale > 0 ? scale : 1.0;
        e->applySettings();
    }
}

// First step of moving an editor to another window: save here, attach the new window, restore,
// then free the state. Without a window there is nothing to save and the result is null.
void *olm_eeSaveModuleState(void *editor)
{
    Editor *e = editorOf(editor);
    if (!e || !e->view())
        return nullptr;
    auto *state = new olm::ModuleState;
    // This is a second reference to the same document, not a copy of its text, so text and undo
    // history outlive the old view.
    state->document = e->view()->document();
    // One anchor and one caret are kept, so additional selections are not carried over to the new
    // window.
    state->anchor = e->send(Base::SCI_GETANCHOR);
    state->caret = e->send(Base::SCI_GETCURRENTPOS);
    state->firstVisibleLine = e->send(Base::SCI_GETFIRSTVISIBLELINE);
    state->xOffset = static_cast<int>(e->send(Base::SCI_GETXOFFSET));
    state->zoom = static_cast<int>(e->send(Base::SCI_GETZOOM));
    return state;
}

void olm_eeAttachScintilla(void *editor, void *scintilla)
{
    if (Editor *e = editorOf(editor))
        e->attach(scintillaOf(scintilla));
}

void olm_eeRestoreModuleState(void *editor, void *handle)
{
    Editor *e = editorOf(editor);
    auto *state = static_cast<olm::ModuleState *>(handle);
    if (!e || !state || !e->view())
        return;
    // The document comes first, because the saved positions refer to its text and would mean
    // nothing in the new view's own empty document.
    e->view()->setDocument(state->document);
    e->applySettings();
    e->send(Base::SCI_SETZOOM, static_cast<unsigned long>(state->zoom));
    e->send(Base::SCI_SETSEL, w(state->anchor), long(state->caret));
    // Scrolling is restored after the selection, because SCI_SETSEL scrolls the caret into view
    // and would undo a position set earlier.
    e->send(Base::SCI_SETFIRSTVISIBLELINE, w(state->firstVisibleLine));
    e->send(Base::SCI_SETXOFFSET, static_cast<unsigned long>(state->xOffset));
}

// Restoring does not consume the state, so it has to be freed here afterwards, also when it was
// never restored.
void olm_eeFreeModuleState(void *state) { delete static_cast<olm::ModuleState *>(state); }

void olm_eeSetSyntaxHighlightingSize(void *editor, std::int32_t megabytes)
{
    if (Editor *e = editorOf(editor)) {
        // The value is widened before multiplying, since 2048 megabytes would already overflow 32
        // bits. 10 becomes 10485760 bytes, and a negative number counts as 0.
        e->syntaxLimitBytes = std::int64_t(qMax(0, megabytes)) * 1024 * 1024;
        e->applyLexer();
    }
}

// The colours of the comparison view live with the comparison; the info is
// an empty record until that view sets them.
void *olm_eeCreateCompareColorInfo() { return new olm::CompareColorInfo; }

void olm_eeFreeCompareColorInfo(void *info) { delete static_cast<olm::CompareColorInfo *>(info); }

std::int32_t olm_eeGetLanguage(void *editor)
{
    Editor *e = editorOf(editor);
    return e ? e->language : 0;
}

void olm_eeSetLanguage(void *editor, std::int32_t language)
{
    Editor *e = editorOf(editor);
    // An unknown language number leaves the present language and its lexer as they are.
    if (!e || !olm::IsKnownLanguage(language))
        return;
    e->language = language;
    e->applyLexer();
}

// ---- Options

#define OLM_FLAG(Name, field, apply)                                \
    ZBool olm_eeGet##Name(void *editor)                             \
    {                                                               \
        Editor *e = editorOf(editor);                               \
        return e && e->field;                                       \
    }                                                               \
    void olm_eeSet##Name(void *editor, ZBool value)                 \
    {                                                               \
        if (Editor *e = editorOf(editor)) {                         \
            e->field = value != 0;                                  \
            apply;                                                  \
        }                                                           \
    }

// The third argument is pasted in after the field is stored, where e is known to be non-null.
// Editable only needs the read-only flag of the view, and without a view the value just stays in
// the field; the other options go through applySettings.
OLM_FLAG(Editable, editable, if (e->view()) e->view()->setReadOnly(!e->editable))
OLM_FLAG(WordWrap, wordWrap, e->applySettings())
OLM_FLAG(SingleLineMode, singleLine, e->applySettings())
OLM_FLAG(ShowLineNumber, showLineNumber, e->applySettings())
OLM_FLAG(UseFolding, useFolding, e->applySettings())
#undef OLM_FLAG

std::int32_t olm_eeGetEOLMode(void *editor)
{
    Editor *e = editorOf(editor);
    return e ? e->eolMode : 0;
}

void olm_eeSetEOLMode(void *editor, std::int32_t mode)
{
    Editor *e = editorOf(editor);
    if (!e || mode < QsciScintilla::EolWindows || mode > QsciScintilla::EolMac)
        return;
    e->eolMode = mode;
    e->applySettings();
}

void olm_eeSetUseTabCharacter(void *editor, ZBool value)
{
    if (Editor *e = editorOf(editor)) {
        e->useTabs = value != 0;
        e->applySettings();
    }
}

void olm_eeSetTabWidth(void *editor, std::int32_t width)
{
    // A width of zero or less is ignored and the previous width stays.
    if (Editor *e = editorOf(editor); e && width > 0) {
        e->tabWidth = width;
        e->applySettings();
    }
}

void olm_eeSetUseBraceHighlight(void *editor, ZBool value)
{
    if (Editor *e = editorOf(editor)) {
        e->braceHighlight = value != 0;
        e->applySettings();
    }
}

void olm_eeSetUseSyntaxHighlight(void *editor, ZBool value)
{
    if (Editor *e = editorOf(editor)) {
        e->syntaxHighlight = value != 0;
        e->applyLexer();
    }
}

void olm_eeSetUseMultipleSelection(void *editor, ZBool value)
{
    if (Editor *e = editorOf(editor)) {
        e->multipleSelection = value != 0;
        e->applySettings();
    }
}

void olm_eeSetDebuggingEnabled(void *editor, ZBool value)
{
    if (Editor *e = editorOf(editor)) {
        e->debugging = value != 0;
        e->applySettings();
    }
}

// ---- Text

const char *olm_eeGetTextPointer(void *editor)
{
    Editor *e = editorOf(editor);
    // The pointer leads into the document's own buffer: it must not be freed, and it holds only
    // until the next change to the text. Use eeGetTextCopy for text that has to last.
    return e ? reinterpret_cast<const char *>(e->send(Base::SCI_GETCHARACTERPOINTER)) : nullptr;
}

void olm_eeGetTextCopy(void *editor, char *buffer)
{
    Editor *e = editorOf(editor);
    if (!buffer)
        return;
    const QByteArray text = e ? e->text() : QByteArray();
    // The buffer must have room for eeGetTextLength plus one byte, as no size is passed to check
    // against. With a nil editor the empty array still supplies its closing zero, so the buffer
    // becomes an empty string.
    std::memcpy(buffer, text.constData(), static_cast<size_t>(text.size()) + 1);
}

void olm_eeGetTextInRange(void *editor, char *buffer, std::int64_t start, std::int64_t length)
{
    Editor *e = editorOf(editor);
    if (!e || !buffer || length <= 0)
        return;
    const std::int64_t size = e->length();
    // The range is cut to the text. With 10 bytes of text, start 8 and length 5 copy 2 bytes;
    // start 12 becomes 10 and nothing is copied.
    start = qBound<std::int64_t>(0, start, size);
    length = qMin(length, size - start);
    const auto *range = reinterpret_cast<const char *>(e->send(Base::SCI_GETRANGEPOINTER, w(start), long(length)));
    // Exactly the bytes of the range are copied, with no closing zero, and the caller is not told
    // when fewer than it asked for were available.
    if (range && length > 0)
        std::memcpy(buffer, range, static_cast<size_t>(length));
}

void olm_eeSetText(void *editor, const char *text, std::int64_t length)
{
    Editor *e = editorOf(editor);
    if (!e || !e->view())
        return;
    // The program replaces the whole text also in an editor the user cannot
    // edit (previews, read-only panes).
    e->send(Base::SCI_SETREADONLY, 0);
    // Scintilla ignores changes to a read-only document, hence the flag is lifted around this
    // call. A null text counts as length 0 and empties the editor.
    e->replaceRange(0, e->length(), text, text ? length : 0);
    // Puts back what the editor's own field says, so a preview stays closed to the user after its
    // text was replaced.
    e->send(Base::SCI_SETREADONLY, e->editable ? 0 : 1);
    e->send(Base::SCI_SETEMPTYSELECTION, 0);
    e->applyLexer();
}

void olm_eeInsertText(void *editor, std::int64_t position, const char *text, std::int64_t length)
{
    // Null text does nothing here, unlike in eeReplaceText, where it deletes the range.
    if (Editor *e = editorOf(editor); e && text)
        e->replaceRange(position, 0, text, length);
}

void olm_eeReplaceText(void *editor, std::int64_t start, std::int64_t length, const char *text,
                       std::int64_t textLength)
{
    // Whatever textLength says, null text is taken as empty, so the call removes the range.
    if (Editor *e = editorOf(editor))
        e->replaceRange(start, length, text, text ? textLength : 0);
}

void olm_eeClearText(void *editor)
{
    // This does not lift the read-only flag as eeSetText does.
    if (Editor *e = editorOf(editor))
        e->replaceRange(0, e->length(), "", 0);
}

std::int64_t olm_eeGetTextLength(void *editor)
{
    Editor *e = editorOf(editor);
    return e ? e->length() : 0;
}

char *olm_eeObtainCurrentIdentParentIdent(void *editor, std::int32_t parentLevel)
{
    // The dotted name that ends at the caret, split at its dots; level 0 is
    // the identifier at the caret, level 1 its parent, and so on.
    Editor *e = editorOf(editor);
    if (!e || parentLevel < 0)
        return nullptr;
    // Caret positions in Scintilla are byte offsets, so they index this UTF-8 copy directly.
    const QByteArray all = e->text();
    qsizetype end = e->send(Base::SCI_GETCURRENTPOS);
    // Moves to the end of the identifier the caret stands in. Bytes from 0x80 up belong to
    // multi-byte UTF-8 characters and count as part of a name. A dot stops the walk, so with the
    // caret inside b of "a.b.c" level 0 is b, not c.
    while (end < all.size() && (QChar::isLetterOrNumber(uchar(all[end])) || all[end] == '_' || uchar(all[end]) >= 0x80))
        ++end;
    qsizetype start = end;
    char quote = 0;
    while (start > 0) {
        // The walk goes backwards, so a closing quote is met first and everything up to its
        // opening partner is accepted, including blanks. For ']' the partner to wait for is '[';
        // the other two quotes are their own partner.
        const char c = all[start - 1];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '`' || c == ']') {
            quote = c == ']' ? '[' : c;
        } else if (!(QChar::isLetterOrNumber(uchar(c)) || c == '_' || c == '.' || c == '$' || uchar(c) >= 0x80)) {
            break;
        }
        --start;
    }
    const QList<QByteArray> parts = all.mid(start, end - start).split('.');
    if (parentLevel >= parts.size())
        return nullptr;
    // Levels count from the right: for "db.tbl.col" the parts are 0 to 2, level 0 takes part 2
    // (col), level 1 takes tbl, and level 3 was refused above.
    QByteArray part = parts[parts.size() - 1 - parentLevel];
    // Strips one quote character from each end, so "[my col]" gives "my col".
    if (part.size() >= 2 && (part.front() == '"' || part.front() == '`' || part.front() == '['))
        part = part.mid(1, part.size() - 2);
    // An empty part, such as level 0 right after the dot of "db.", gives null, while level 1 there
    // gives db. Any other result is a copy to be released with eeFreeString.
    return part.isEmpty() ? nullptr : handOut(part);
}

ZBool olm_eeIsLineStart(void *editor, std::int64_t position, ZBool ignoreSpaceLeading)
{
    Editor *e = editorOf(editor);
    if (!e)
        return 0;
    const std::int64_t line = e->send(Base::SCI_LINEFROMPOSITION, w(position));
    const std::int64_t start = e->send(Base::SCI_POSITIONFROMLINE, w(line));
    if (position == start)
        return 1;
    // A negative position can lie before the start of the first line; it is refused here so that
    // the length taken below is never negative.
    if (!ignoreSpaceLeading || position < start)
        return 0;
    // For a line that starts at 20 with a tab and two spaces, position 23 has only blanks before
    // it and counts as the line start when leading space is ignored, but not otherwise.
    const QByteArray lead = e->text().mid(start, position - start);
    for (char c : lead)
        if (c != ' ' && c != '\t')
            return 0;
    return 1;
}

ZBool olm_eeIsLexedAsString(void *editor, std::int64_t position)
{
    Editor *e = editorOf(editor);
    // A position equal to the length has no character and therefore no style. Without a lexer no
    // text is styled, so the answer is false.
    if (!e || !e->view() || !e->view()->lexer() || position < 0 || position >= e->length())
        return 0;
    // Scintilla styles text lazily, often only as far as it has been shown. Colouring up to and
    // including this character makes sure the style read next is current.
    e->send(Base::SCI_COLOURISE, 0, long(position + 1));
    const int style = static_cast<int>(e->send(Base::SCI_GETSTYLEAT, w(position)));
    return olm::IsStringStyle(e->language, style);
}

// ---- Caret, selections and geometry

std::int64_t olm_eeGetCaret(void *editor)
{
    Editor *e = editorOf(editor);
    return e ? e->send(Base::SCI_GETCURRENTPOS) : 0;
}

std::int64_t olm_eeGetCurrentPosition(void *editor) { return olm_eeGetCaret(editor); }

std::int64_t olm_eeGetCurrentWordStartPosition(void *editor)
{
    Editor *e = editorOf(editor);
    // The 1 asks for word characters only, so the search stops at the first blank or punctuation
    // before the caret and returns the caret itself if there is no word.
    return e ? e->send(Base::SCI_WORDSTARTPOSITION, w(e->send(Base::SCI_GETCURRENTPOS)), 1) : 0;
}

void olm_eeSetCurrentPosition(void *editor, std::int64_t position)
{
    // Collapses all selections to one caret without scrolling to it; eeGotoPosition is the one
    // that brings the place into view. The length itself is allowed, as the position after the
    // last byte.
    if (Editor *e = editorOf(editor))
        e->send(Base::SCI_SETEMPTYSELECTION, w(qBound<std::int64_t>(0, position, e->length())));
}

std::int32_t olm_eeGetSelectionCount(void *editor)
{
    Editor *e = editorOf(editor);
    return e ? static_cast<std::int32_t>(e->send(Base::SCI_GETSELECTIONS)) : 0;
}

// A selection starts at its anchor and ends at its caret, so a selection
// made from right to left ends before it starts.
std::int64_t olm_eeGetSelectionStart(void *editor, std::int32_t selection)
{
    Editor *e = editorOf(editor);
    return e && validSelection(e, selection) ? e->send(Base::SCI_GETSELECTIONNANCHOR, w(selection)) : 0;
}

std::int64_t olm_eeGetSelectionEnd(void *editor, std::int32_t selection)
{
    Editor *e = editorOf(editor);
    return e && validSelection(e, selection) ? e->send(Base::SCI_GETSELECTIONNCARET, w(selection)) : 0;
}

void olm_eeSetSelectionStart(void *editor, std::int32_t selection, std::int64_t position)
{
    // Only the anchor moves and the caret stays, so the start may end up behind the end. An index
    // out of range changes nothing.
    if (Editor *e = editorOf(editor); e && validSelection(e, selection))
        e->send(Base::SCI_SETSELECTIONNANCHOR, w(selection), long(qBound<std::int64_t>(0, position, e->length())));
}

void olm_eeSetSelectionEnd(void *editor, std::int32_t selection, std::int64_t position)
{
    if (Editor *e = editorOf(editor); e && validSelection(e, selection))
        e->send(Base::SCI_SETSELECTIONNCARET, w(selection), long(qBound<std::int64_t>(0, position, e->length())));
}

void olm_eeSetSelectionFromPoint(void *editor, std::int32_t x, std::int32_t y)
{
    if (Editor *e = editorOf(editor))
        e->send(Base::SCI_SETEMPTYSELECTION, w(e->send(Base::SCI_POSITIONFROMPOINT, w(x), long(y))));
}

std::int64_t olm_eeGetLineOfPos(void *editor, std::int64_t position)
{
    Editor *e = editorOf(editor);
    return e ? e->send(Base::SCI_LINEFROMPOSITION, w(position)) : 0;
}

std::int64_t olm_eeGetColumn(void *editor, std::int64_t position)
{
    Editor *e = editorOf(editor);
    return e ? e->send(Base::SCI_GETCOLUMN, w(position)) : 0;
}

std::int64_t olm_eeGetWordStartPosition(void *editor, std::int64_t position)
{
    Editor *e = editorOf(editor);
    return e ? e->send(Base::SCI_WORDSTARTPOSITION, w(position), 1) : 0;
}

std::int64_t olm_eeGetLineStartPos(void *editor, std::int64_t line)
{
    Editor *e = editorOf(editor);
    return e ? e->send(Base::SCI_POSITIONFROMLINE, w(line)) : 0;
}

std::int64_t olm_eeGetLineEndPos(void *editor, std::int64_t line)
{
    Editor *e = editorOf(editor);
    // The end lies before the line break: for a first line "ab" closed by CR and LF the answer is
    // 2, not 4.
    return e ? e->send(Base::SCI_GETLINEENDPOSITION, w(line)) : 0;
}

std::int64_t olm_eeGetPixelPosFromPos(void *editor, std::int64_t position)
{
    Editor *e = editorOf(editor);
    if (!e)
        return 0;
    // Both coordinates pass through 32 unsigned bits, because a negative x, as for text scrolled
    // out to the left, would otherwise spread its sign over the half that holds y.
    const auto x = static_cast<std::uint32_t>(e->send(Base::SCI_POINTXFROMPOSITION, 0, long(position)));
    const auto y = static_cast<std::uint32_t>(e->send(Base::SCI_POINTYFROMPOSITION, 0, long(position)));
    // y fills the high half and x the low half: x 5 and y 2 give 8589934597. The receiver must
    // read each half back as a signed 32-bit number.
    return static_cast<std::int64_t>((std::uint64_t(y) << 32) | x);
}

std::int64_t olm_eeGetPosFromPixelPos(void *editor, std::int32_t x, std::int32_t y, ZBool eofAsPos, ZBool roundToGap)
{
    Editor *e = editorOf(editor);
    if (!e)
        return -1;
    unsigned int message;
    // Rounding to a gap finds the nearest place between two characters, otherwise the character
    // nearest the point is meant. The CLOSE messages answer -1 for a point away from any text, and
    // the others always give the nearest position.
    if (roundToGap)
        message = eofAsPos ? Base::SCI_POSITIONFROMPOINT : Base::SCI_POSITIONFROMPOINTCLOSE;
    else
        message = eofAsPos ? Base::SCI_CHARPOSITIONFROMPOINT : Base::SCI_CHARPOSITIONFROMPOINTCLOSE;
    return e->send(message, w(x), long(y));
}

std::int32_t olm_eeGetLinePixelHeight(void *editor, std::int64_t line)
{
    Editor *e = editorOf(editor);
    return e ? static_cast<std::int32_t>(e->send(Base::SCI_TEXTHEIGHT, w(line))) : 0;
}

void olm_eeGotoLine(void *editor, std::int64_t line)
{
    if (Editor *e = editorOf(editor))
        e->send(Base::SCI_GOTOLINE, w(qMax<std::int64_t>(0, line)));
}

void olm_eeGotoPosition(void *editor, std::int64_t position)
{
    if (Editor *e = editorOf(editor))
        e->send(Base::SCI_GOTOPOS, w(qBound<std::int64_t>(0, position, e->length())));
}

void olm_eeScrollToDocumentEnd(void *editor)
{
    // Only the view scrolls; the caret stays where it is.
    if (Editor *e = editorOf(editor))
        e->send(Base::SCI_SCROLLTOEND);
}

std::int64_t olm_eeGetFirstVisibleLine(void *editor)
{
    Editor *e = editorOf(editor);
    return e ? e->send(Base::SCI_GETFIRSTVISIBLELINE) : 0;
}

void olm_eeSetFirstVisibleLine(void *editor, std::int64_t line)
{
    if (Editor *e = editorOf(editor))
        e->send(Base::SCI_SETFIRSTVISIBLELINE, w(qMax<std::int64_t>(0, line)));
}

void olm_eeZoomIn(void *editor)
{
    if (Editor *e = editorOf(editor); e && e->view())
        e->view()->zoomIn();
}

void olm_eeZoomOut(void *editor)
{
    if (Editor *e = editorOf(editor); e && e->view())
        e->view()->zoomOut();
}

void olm_eeResetZoom(void *editor)
{
    if (Editor *e = editorOf(editor); e && e->view())
        e->view()->zoomTo(0);
}

// ---- Editing

void olm_eeCut(void *editor)
{
    if (Editor *e = editorOf(editor); e && e->view()) {
        e->view()->cut();
        // pushClipboard is given no text, so it has to follow the cut that fills the clipboard.
        e->pushClipboard();
    }
}

void olm_eeCopy(void *editor)
{
    if (Editor *e = editorOf(editor); e && e->view()) {
        e->view()->copy();
        e->pushClipboard();
    }
}

void olm_eePaste(void *editor)
{
    if (Editor *e = editorOf(editor); e && e->view())
        e->view()->paste();
}

ZBool olm_eeCanPaste(void *editor)
{
    Editor *e = editorOf(editor);
    return e && e->send(Base::SCI_CANPASTE) != 0;
}

void olm_eePasteFromClipboardStack(void *editor)
{
    // Pastes the newest entry and moves it to the back, so that pasting
    // again walks through the older ones.
    Editor *e = editorOf(editor);
    QList<QByteArray> &stack = olm::clipboardStack();
    // Refusal has to come before the stack is touched, or a failed paste would still rotate it.
    if (!e || !e->editable || stack.isEmpty())
        return;
    const QByteArray text = stack.takeFirst();
    // A stack of A, B, C pastes A and becomes B, C, A. The stack is shared by all editors, so
    // pasting in one moves the order for the others too.
    stack.append(text);
    const std::int64_t start = e->send(Base::SCI_GETSELECTIONSTART);
    const std::int64_t end = e->send(Base::SCI_GETSELECTIONEND);
    // The selection is replaced; with no selection the length is 0 and the text is simply
    // inserted.
    e->replaceRange(start, end - start, text.constData(), text.size());
    // The caret goes behind the pasted bytes: 4 bytes pasted at 10 leave it at 14. A repeated call
    // therefore adds the next entry after this one instead of replacing it.
    e->send(Base::SCI_SETEMPTYSELECTION, w(start + text.size()));
}

ZBool olm_eeCanPasteFromClipboardStack(void *editor)
{
    Editor *e = editorOf(editor);
    return e && e->editable && !olm::clipboardStack().isEmpty();
}

ZBool olm_eeCanUndo(void *editor)
{
    Editor *e = editorOf(editor);
    return e && e->send(Base::SCI_CANUNDO) != 0;
}

ZBool olm_eeCanRedo(void *editor)
{
    Editor *e = editorOf(editor);
    return e && e->send(Base::SCI_CANREDO) != 0;
}

#define OLM_COMMAND(Name, message)                   \
    void olm_ee##Name(void *editor)                  \
    {                                                \
        if (Editor *e = editorOf(editor))            \
            e->send(message);                        \
    }

// These messages need no arguments. After ClearUndo both eeCanUndo and eeCanRedo answer false
// until the next edit.
OLM_COMMAND(Undo, Base::SCI_UNDO)
OLM_COMMAND(Redo, Base::SCI_REDO)
OLM_COMMAND(ClearUndo, Base::SCI_EMPTYUNDOBUFFER)
OLM_COMMAND(SelectAll, Base::SCI_SELECTALL)
OLM_COMMAND(LowercaseSelection, Base::SCI_LOWERCASE)
OLM_COMMAND(UppercaseSelection, Base::SCI_UPPERCASE)
OLM_COMMAND(IndentSelectedLine, Base::SCI_TAB)
OLM_COMMAND(UnindentSelectedLine, Base::SCI_BACKTAB)
#undef OLM_COMMAND

void olm_eeToggleSelectionLineComment(void *editor)
{
    // The two flags force commenting or uncommenting; with both false the editor decides which of
    // the two to do.
    if (Editor *e = editorOf(editor))
        e->toggleLineComment(false, false);
}

void olm_eeCommentSelectedLines(void *editor)
{
    if (Editor *e = editorOf(editor))
        e->toggleLineComment(true, false);
}

void olm_eeUncommentSelectedLines(void *editor)
{
    if (Editor *e = editorOf(editor))
        e->toggleLineComment(false, true);
}

// The line operations work on the line of the given position.
#define OLM_LINE_COMMAND(Name, message, keep)                         \
    void olm_ee##Name(void *editor, std::int64_t position)            \
    {                                                                 \
        Editor *e = editorOf(editor);                                 \
        if (!e)                                                       \
            return;                                                   \
        e->send(Base::SCI_SETEMPTYSELECTION, w(position));            \
        e->send(message);                                             \
        if (keep)                                                     \
            e->pushClipboard();                                       \
    }

// Each command first collapses the selection to the position, so it acts on that one line even if
// several were selected, and the old selection is lost, also for CopyLine. Only cut and copy add
// to the clipboard stack.
OLM_LINE_COMMAND(MoveLineUp, Base::SCI_MOVESELECTEDLINESUP, false)
OLM_LINE_COMMAND(MoveLineDown, Base::SCI_MOVESELECTEDLINESDOWN, false)
OLM_LINE_COMMAND(CutLine, Base::SCI_LINECUT, true)
OLM_LINE_COMMAND(CopyLine, Base::SCI_LINECOPY, true)
OLM_LINE_COMMAND(DeleteLine, Base::SCI_LINEDELETE, false)
#undef OLM_LINE_COMMAND

void olm_eeDisableKeyAction(void *editor, std::int32_t action)
{
    // The number is a KeyAction value, for example 5 for deleting a line. Disabling the same
    // action twice has no further effect.
    if (Editor *e = editorOf(editor))
        e->disableKeyAction(action);
}

void olm_eeSetTextPlaceholder(void *editor, const char *text)
{
    if (Editor *e = editorOf(editor)) {
        // Kept in the editor as well as in the view, so the text is not lost when no window is
        // attached. Null clears the placeholder.
        e->placeholder = QString::fromUtf8(text ? text : "");
        if (e->view())
            e->view()->setPlaceholder(e->placeholder);
    }
}

void olm_eeBeautify(void *editor, std::int32_t shortBraceLength, ZBool uppercaseKeywords)
{
    Editor *e = editorOf(editor);
    // The function uses e without a test of its own; reformat calls it only after checking the
    // editor.
    reformat(e, [&](const QByteArray &text) {
        return olm::BeautifyText(text, e->language, shortBraceLength, uppercaseKeywords != 0, e->tabWidth);
    });
}

void olm_eeMinify(void *editor, ZBool uppercaseKeywords)
{
    Editor *e = editorOf(editor);
    reformat(e, [&](const QByteArray &text) { return olm::MinifyText(text, e->language, uppercaseKeywords != 0); });
}

void olm_eeAutoIndent(void *editor)
{
    Editor *e = editorOf(editor);
    reformat(e, [&](const QByteArray &text) { return olm::AutoIndentText(text, e->tabWidth, e->useTabs); });
}

char *olm_eeCopyQuotedString(void *editor, std::int32_t language)
{
    Editor *e = editorOf(editor);
    if (!e || e->length() == 0)
        return nullptr;
    // The language is the caller's choice of quoting and may differ from the editor's own. The
    // document is not changed, and the result is released with eeFreeString.
    const QByteArray quoted = olm::QuotedStringText(e->text(), language);
    return quoted.isEmpty() ? nullptr : handOut(quoted);
}

} // extern "C"

namespace {

// The include supplies one ZENTRY line per entry and the macro turns each into a table row, with
// olm_ as the prefix of the functions defined above. The table follows the list, so an entry added
// above also needs its line there.
const ZEntryRow rows[] = {
#define ZENTRY(position, ordinal, result, name, params) \
    ZABI_TABLE_ROW(olm_, position, ordinal, result, name, params)
#include "OlmEntries.inc"
#undef ZENTRY
};

} // namespace

ZABI_EXPORT_ENTRY_TABLE(rows)
