/*
 * Wraps a native text editor from the olm library in a Qt widget. The library objects are created
 * late: most methods call HandleNeeded first, which runs CreateWnd once, then forward to the
 * library through ee, so an unloaded library yields empty values. Input takes two ways in:
 * eventFilter catches the editing window's keys before it sees them, and WindowNotify finds the
 * memo for a notification through the shared registry. HandleEditorEvent turns library event codes
 * into calls of the On... handlers. RecreateWnd swaps the window but keeps the editor and its
 * saved state.
 */
#include "EEMemo.h"

#include "EELibraryCall.h"
#include "EEMemoCopyButton.h"
#include "EEMemoKeys.h"
#include "ZelmoraOptions.h"
#include "libolm.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QSet>

#include <type_traits>

namespace {

// Holds the address of each memo from constructor to destructor. As a function-local static it is
// built on first use, so it is ready whenever the first memo is constructed.
QSet<TEEMemo *> &liveMemos()
{
    static QSet<TEEMemo *> memos;
    return memos;
}

// Red sits in the lowest byte and blue in the third, the reverse of the usual RGB hex order.
// 16765590, for example, splits into red 150, green 210 and blue 255.
QColor toQColor(TColor color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// Restores the read-only state read at construction when it goes.
class ReadOnlyRestorer
{
public:
    ReadOnlyRestorer(TEEMemo *memo, bool readOnly) : m_memo(memo), m_readOnly(readOnly) {}
    // Runs on every way out of the scope, an exception included, so the callers need no cleanup of
    // their own. The memo must still be alive at that point.
    ~ReadOnlyRestorer() { m_memo->SetReadOnly(m_readOnly); }
    // A copy would restore the state a second time, possibly after someone else had changed it.
    ReadOnlyRestorer(const ReadOnlyRestorer &) = delete;
    ReadOnlyRestorer &operator=(const ReadOnlyRestorer &) = delete;

private:
    TEEMemo *m_memo;
    bool m_readOnly;
};

} // namespace

// Builds only the Qt side and the colour info; the Scintilla window and the editor wait for the
// first HandleNeeded. The copy button is made here because CreateWnd and resizeEvent use it
// without a null test.
TEEMemo::TEEMemo(TBorderStyle BorderStyle) : QWidget(nullptr), FBorderStyle(BorderStyle)
{
    liveMemos().insert(this);
    setFocusPolicy(Qt::StrongFocus); // TabStop
    // Tells Qt not to clear the background before paintEvent, which itself stops filling after two
    // paints.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FCompareTextColorInfo_Single = ee(olm::eeCreateCompareColorInfo);

    FCopyToClipboardButton = new TEEMemoCopyButton(this);
    FCopyToClipboardButton->SetRefControl(this);
    FCopyToClipboardButton->hide();
    FCopyToClipboardButton->SetUseBorder(true);
    if (ZelmoraOptions.ZelmoraTheme == themeDark) {
        FCopyToClipboardButton->SetNormalColor(0);
        FCopyToClipboardButton->SetBorderColor(7884830);
    } else {
        FCopyToClipboardButton->SetNormalColor(16777215);
        FCopyToClipboardButton->SetBorderColor(16765590);
    }
}

TEEMemo::~TEEMemo()
{
    // Leaves the set first, so FindLive no longer returns this memo while it is being torn down.
    liveMemos().remove(this);
    // The entry is removed only if it still names this memo, so another memo's registration under
    // the same handle survives.
    if (FScintillaHandle && EEMemoRegistry().value(FScintillaHandle) == this)
        EEMemoRegistry().remove(FScintillaHandle);
    // A state still held here was saved by DestroyWnd but not yet taken over by CreateWnd, which
    // otherwise frees it.
    if (FModuleSaveState)
        ee(olm::eeFreeModuleState, FModuleSaveState);
    // The callback object is freed after the editor it was registered with, so the editor does not
    // outlive it.
    ee(olm::eeFreeScintilla, FScintillaHandle);
    ee(olm::eeFreeEditor, FEEHandle);
    ee(olm::eeFreeCallback, FEECallbackHandle);
    ee(olm::eeFreeCompareColorInfo, FCompareTextColorInfo_Single);
    FScintillaHandle = FEEHandle = FEECallbackHandle = FCompareTextColorInfo_Single = nullptr;
    if (FFillParent)
        FFillParent->removeEventFilter(this);
}

// Compares addresses and never dereferences Address, so a pointer to a memo that is already gone
// may be passed in and gives null. A new memo that happens to occupy the same address does match.
TEEMemo *TEEMemo::FindLive(void *Address)
{
    for (TEEMemo *memo : liveMemos())
        if (memo == Address)
            return memo;
    return nullptr;
}

// ---- Window

void TEEMemo::InitEditor(QWidget *Parent)
{
    // A second call may bring another parent; without this, resizes of the old one would still
    // reach eventFilter.
    if (FFillParent)
        FFillParent->removeEventFilter(this);
    setParent(Parent);
    FFillParent = Parent;
    if (Parent) {
        Parent->installEventFilter(this);
        // The filter only reports later resizes, so the present size is taken over here.
        setGeometry(Parent->rect());
    }
    // Needed even for a memo that was visible before, because setParent hides the widget.
    show();
    HandleNeeded();
    // Has to follow HandleNeeded, which creates the editor that FEEHandle refers to.
    ee(olm::eeSetSyntaxHighlightingSize, FEEHandle, std::int32_t(ZelmoraOptions.SyntaxHighlightingSize));
}

void TEEMemo::HandleNeeded()
{
    if (!FHandleAllocated)
        CreateWnd();
}

QWidget *TEEMemo::EditingWindow() const
{
    // Null while there is no window or the library is not loaded, so callers test the result. The
    // library hands back an untyped pointer, and the cast relies on it being a QWidget.
    return static_cast<QWidget *>(ee(olm::eeGetWindow, FScintillaHandle));
}

void TEEMemo::CreateWnd()
{
    // Set before anything else, so that a HandleNeeded reached from the calls below returns
    // instead of entering CreateWnd again.
    FHandleAllocated = true;
    // A saved state means RecreateWnd is at work: the editor and its callback live on and only the
    // Scintilla window is new. The editor is attached to the new window before the old one is
    // freed, so it is never left on a freed window.
    if (FModuleSaveState) {
        void *scintilla = ee(olm::eeCreateScintilla, static_cast<void *>(this));
        ee(olm::eeAttachScintilla, FEEHandle, scintilla);
        ee(olm::eeFreeScintilla, FScintillaHandle);
        FScintillaHandle = scintilla;
        ee(olm::eeRestoreModuleState, FEEHandle, FModuleSaveState);
        ee(olm::eeFreeModuleState, FModuleSaveState);
        // Clearing the pointer lets the next recreation save afresh, since DestroyWnd saves only
        // when none is held, and keeps the destructor from freeing it twice.
        FModuleSaveState = nullptr;
    } else {
        FScintillaHandle = ee(olm::eeCreateScintilla, static_cast<void *>(this));
        FEEHandle = ee(olm::eeCreateEditor, FScintillaHandle);
        FEECallbackHandle = ee(olm::eeCreateCallback, &EECallbackEditorEvent, static_cast<void *>(this));
        ee(olm::eeRegisterCallback, FEEHandle, FEECallbackHandle);
        ee(olm::eeRegisterCallbackEx, FEEHandle, FEECallbackHandle);
        ee(olm::eeSetScaleFactor, FEEHandle, ScaleFactor());
    }
    // Set for both branches, because the callback belongs to the Scintilla window and the new
    // window has none yet.
    ee(olm::eeSetNotifyCallback, FScintillaHandle, &TEEMemo::WindowNotify);
    if (QWidget *window = EditingWindow()) {
        // Brings the window's keys to eventFilter, while the focus proxy passes focus given to the
        // memo on to the window.
        window->installEventFilter(this);
        setFocusProxy(window);
    }
    // From here WindowNotify can find the memo; a notification sent earlier by this window is
    // dropped there.
    if (FScintillaHandle)
        EEMemoRegistry().insert(FScintillaHandle, this);
    PlaceCopyButton();
    // The editing window is newer than the button and could otherwise cover it.
    FCopyToClipboardButton->raise();
    DoLayoutChanged(false);
}

void TEEMemo::DestroyWnd()
{
    // Saved only on the way to a new window, and before the old one is taken apart. An already
    // held state is kept rather than overwritten.
    if (FRecreating && !FModuleSaveState)
        FModuleSaveState = ee(olm::eeSaveModuleState, FEEHandle);
    if (FScintillaHandle && EEMemoRegistry().value(FScintillaHandle) == this)
        EEMemoRegistry().remove(FScintillaHandle);
    // The window goes with its notifications and keys; its handle is freed
    // once the new window has taken the editor over.
    ee(olm::eeSetNotifyCallback, FScintillaHandle, static_cast<OlmNotifyFn>(nullptr));
    if (QWidget *window = EditingWindow()) {
        window->removeEventFilter(this);
        window->hide();
    }
    setFocusProxy(nullptr);
    FHandleAllocated = false;
}

// FRecreating is up only around DestroyWnd and tells it to save the editor's state; CreateWnd then
// recognises the recreation by that state, not by the flag. With no window yet there is nothing to
// save, so this is a plain creation.
void TEEMemo::RecreateWnd()
{
    if (!FHandleAllocated) {
        CreateWnd();
        return;
    }
    FRecreating = true;
    DestroyWnd();
    FRecreating = false;
    CreateWnd();
}

// From now on WindowNotify drops the window's notifications, so the library no longer handles them
// while the owner closes.
void TEEMemo::PrepareToClose() { FIsClosing = true; }

void TEEMemo::WindowNotify(void *Scintilla, const void *Notification)
{
    // The callback receives only the Scintilla handle, so the memo is looked up in the registry.
    // The handle comparison drops a notification from a window that the memo no longer uses.
    TEEMemo *memo = EEMemoRegistry().value(Scintilla, nullptr);
    if (!memo || memo->FScintillaHandle != Scintilla || memo->FIsClosing)
        return;
    ee(olm::eeHandleNotify, Scintilla, Notification);
}

// Rounds to the nearest pixel: at a scale factor of 1.3, 24 becomes 31.2 and then 31.
int TEEMemo::Scaled(int Value) const { return qRound(Value * ScaleFactor()); }

void TEEMemo::ScaleForPPI(int NewPPI)
{
    // A zero or negative value keeps the current PPI, but the steps below still run and apply the
    // scale again.
    if (NewPPI > 0)
        FCurrentPPI = NewPPI;
    HandleNeeded();
    // Line numbers are switched off and on only if they were showing, so scaling never turns on a
    // hidden margin.
    if (GetShowLineNumber()) {
        SetShowLineNumber(false);
        SetShowLineNumber(true);
    }
    ee(olm::eeSetScaleFactor, FEEHandle, ScaleFactor());
    PlaceCopyButton();
    DoLayoutChanged(true);
}

void TEEMemo::PlaceCopyButton()
{
    const int size = Scaled(24);
    const int margin = Scaled(4);
    // Keeps the button in the top right corner. With a width of 400 and a scale factor of 1, x is
    // 400 - 24 - 4 = 372 and y is 4.
    FCopyToClipboardButton->setGeometry(width() - size - margin, Scaled(4), size, size);
}

// ---- Messages

bool TEEMemo::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == FFillParent && Event->type() == QEvent::Resize) {
        setGeometry(FFillParent->rect()); // aligned to the whole client area
        return false;
    }
    // The second test keeps a null EditingWindow from counting as a match.
    if (Watched == EditingWindow() && Watched) {
        // Ctrl+Z and Ctrl+Y undo and redo the text: the window's commands on
        // the same keys stay out while an editable editor has the focus.
        if (Event->type() == QEvent::ShortcutOverride && !GetReadOnly()) {
            auto *keyEvent = static_cast<QKeyEvent *>(Event);
            // Other modifier bits, such as the keypad's, are masked out before the exact
            // comparison. Ctrl+Z matches, while Ctrl+Shift+Z does not and stays available as a
            // shortcut.
            const Qt::KeyboardModifiers exact =
                keyEvent->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
            if (exact == Qt::ControlModifier && (keyEvent->key() == Qt::Key_Z || keyEvent->key() == Qt::Key_Y)) {
                // An accepted ShortcutOverride makes Qt deliver the key as an ordinary KeyPress,
                // which then arrives in HandleKeyDown.
                keyEvent->accept();
                return true;
            }
        }
        if (Event->type() == QEvent::KeyPress)
            return HandleKeyDown(static_cast<QKeyEvent *>(Event));
        if (Event->type() == QEvent::KeyRelease && OnKeyUp) {
            auto *keyEvent = static_cast<QKeyEvent *>(Event);
            quint16 key = static_cast<quint16>(EEVirtualKey(*keyEvent));
            // A key with no code of its own ("@", "#", "é" on most layouts)
            // is no key event: 0 would read as "handled" and the key be lost.
            if (key == 0)
                return false;
            // The handler can set the key to 0 to swallow the release; with any other value the
            // editing window still receives it.
            OnKeyUp(this, key, keyEvent->modifiers());
            return key == 0;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

// Offers the key in turn to the modal dialog, the library, OnKeyDown and OnKeyPress. True stops
// the event in eventFilter; false lets the editing window have it and insert the text.
bool TEEMemo::HandleKeyDown(QKeyEvent *Event)
{
    const std::int32_t mask = EEModifierMask(Event->modifiers());
    const bool typesCharacter = EEKeyTypesCharacter(*Event);
    std::int32_t key = EEVirtualKey(*Event);
    // Alt without Ctrl is a system key: it goes to the library as it is.
    const bool systemKey = (mask & 4) && !(mask & 2);
    if (!systemKey) {
        key = EETranslateKey(key, typesCharacter);
        // Applies to a read-only memo only, since an editable one needs Enter for its text.
        if (FEscapeModalFormFeatureEnabled && (key == VK_RETURN || key == VK_ESCAPE) && GetReadOnly()) {
            if (auto *form = qobject_cast<QDialog *>(window())) {
                // Enter ends the dialog with 1, which equals QDialog::Accepted. Escape gives 2,
                // not QDialog::Rejected, which is 0, so code that checks the result must compare
                // with 2.
                form->done(key == VK_RETURN ? 1 : 2);
                return true;
            }
        }
    }
    const bool consumed = ee(olm::eeHandleKeyDown, FScintillaHandle, key, mask) != 0;
    // Runs even when the library consumed the key, so the handler sees those keys too. Key 0 is
    // left out because 0 is the handler's way of saying "handled".
    if (OnKeyDown && key != 0) {
        quint16 changed = static_cast<quint16>(key);
        OnKeyDown(this, changed, Event->modifiers());
        if (changed == 0)
            return true;
    }
    if (consumed)
        return true;
    // A chord with Ctrl and without Alt types no character, whatever text
    // the layout gives the key; only the editor's own keys act on it.
    const QString text = Event->text();
    if ((mask & 2) && !(mask & 4) && !typesCharacter && !text.isEmpty() && text.front().unicode() >= 32)
        return true;
    // Typed characters reach the key-press event from the space upward only.
    if (OnKeyPress && !text.isEmpty() && text.front().unicode() >= 32) {
        // The handler gets a local copy: a null character drops the key, while any other
        // replacement has no effect on what the editor inserts.
        QChar typed = text.front();
        OnKeyPress(this, typed);
        if (typed.isNull())
            return true;
    }
    return false;
}

void TEEMemo::paintEvent(QPaintEvent *Event)
{
    Q_UNUSED(Event);
    // Only the first two erases paint the background; afterwards the
    // library's drawing stays untouched.
    if (FInitialEraseBkgndCount >= 2)
        return;
    ++FInitialEraseBkgndCount;
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(FColor));
}

void TEEMemo::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    PlaceCopyButton();
}

void TEEMemo::enterEvent(QEnterEvent *Event)
{
    QWidget::enterEvent(Event);
    // The button is refreshed before it is shown, and skipped if already showing, so a repeated
    // enter does not reset its status.
    if (FCopyFeatureEnabled && FCopyToClipboardButton->isHidden()) {
        FCopyToClipboardButton->UpdateStatus(false);
        FCopyToClipboardButton->show();
        FCopyToClipboardButton->raise();
    }
}

void TEEMemo::leaveEvent(QEvent *Event)
{
    QWidget::leaveEvent(Event);
    // A leave event can arrive while the pointer is still within the memo's rectangle; the button
    // then stays, so that it can be clicked.
    if (FCopyFeatureEnabled && !FCopyToClipboardButton->isHidden() &&
        !rect().contains(mapFromGlobal(QCursor::pos())))
        FCopyToClipboardButton->hide();
}

// ---- Editor events

void TEEMemo::HandleEditorEvent(std::int32_t Code, void *Data)
{
    // The code decides which record Data is cast to, so a new event must join the group that
    // matches its record. Events that carry a record are dropped when Data is null; focus events
    // ignore Data, and unknown codes do nothing.
    switch (Code) {
    case OlmEventBreakPointClick:
    case OlmEventBreakPointRightClick:
    case OlmEventBreakPointStateChanged: {
        if (!Data)
            return;
        const auto *record = static_cast<const OlmBreakPointEventData *>(Data);
        const auto state = static_cast<TEEBreakPointType>(record->state);
        if (Code == OlmEventBreakPointClick)
            DoBreakPointClick(record->line, state);
        else if (Code == OlmEventBreakPointRightClick)
            DoBreakPointRightClick(record->line, state);
        else
            DoBreakPointStateChanged(record->line, state);
        break;
    }
    case OlmEventSelectionChanged:
    case OlmEventTextModified: {
        if (!Data)
            return;
        const auto *record = static_cast<const OlmRangeEventData *>(Data);
        if (Code == OlmEventSelectionChanged)
            DoSelectionChanged(record->position, record->length);
        else
            DoTextModified(record->position, record->length);
        break;
    }
    case OlmEventFocused: DoFocused(); break;
    case OlmEventUnfocused: DoUnfocused(); break;
    default: break;
    }
}

void TEEMemo::DoBreakPointClick(qint64 Line, TEEBreakPointType State)
{
    // As in the other Do... methods here, an unset handler is skipped.
    if (OnBreakPointClick)
        OnBreakPointClick(Line, State);
}

void TEEMemo::DoBreakPointRightClick(qint64 Line, TEEBreakPointType State)
{
    if (OnBreakPointRightClick)
        OnBreakPointRightClick(Line, State);
}

void TEEMemo::DoBreakPointStateChanged(qint64 Line, TEEBreakPointType State)
{
    if (OnBreakPointStateChanged)
        OnBreakPointStateChanged(Line, State);
}

void TEEMemo::DoSelectionChanged(qint64 Position, qint64 Length)
{
    if (OnSelectionChanged)
        OnSelectionChanged(Position, Length);
}

void TEEMemo::DoTextModified(qint64 Position, qint64 Length)
{
    // Set before the handler runs, so the handler already finds the memo marked as modified.
    FModified = true;
    if (OnTextModified)
        OnTextModified(Position, Length);
}

void TEEMemo::DoFocused()
{
    if (OnFocused)
        OnFocused();
}

void TEEMemo::DoUnfocused()
{
    if (OnUnfocused)
        OnUnfocused();
}

// ---- Properties

void TEEMemo::SetColor(TColor Value)
{
    FColor = Value;
    update();
}

bool TEEMemo::GetReadOnly()
{
    HandleNeeded();
    // With the entry unbound, ee answers 0 for "editable", which would read as read-only. The
    // handle test makes a memo without an editor count as not read-only.
    return FEEHandle && !ee(olm::eeGetEditable, FEEHandle);
}

void TEEMemo::SetReadOnly(bool Value)
{
    HandleNeeded();
    // The library stores "editable", the opposite of this property, hence the negation here and in
    // GetReadOnly.
    ee(olm::eeSetEditable, FEEHandle, ZBool(!Value));
}

bool TEEMemo::GetWordWrap()
{
    HandleNeeded();
    // Asked of the library each time, as in the getters below, so no copy can go stale. Without
    // the library the answer is false.
    return ee(olm::eeGetWordWrap, FEEHandle) != 0;
}

void TEEMemo::SetWordWrap(bool Value)
{
    HandleNeeded();
    ee(olm::eeSetWordWrap, FEEHandle, ZBool(Value));
    // Wrapping changes how many display lines the text takes up, so the layout change is reported
    // once the library has applied it.
    DoLayoutChanged(true);
}

int TEEMemo::GetEOLMode()
{
    HandleNeeded();
    return ee(olm::eeGetEOLMode, FEEHandle);
}

void TEEMemo::SetEOLMode(int Value)
{
    HandleNeeded();
    ee(olm::eeSetEOLMode, FEEHandle, std::int32_t(Value));
}

bool TEEMemo::GetSingleLineMode()
{
    HandleNeeded();
    return ee(olm::eeGetSingleLineMode, FEEHandle) != 0;
}

void TEEMemo::SetSingleLineMode(bool Value)
{
    HandleNeeded();
    ee(olm::eeSetSingleLineMode, FEEHandle, ZBool(Value));
}

void TEEMemo::SetUseTabCharacter(bool Value)
{
    HandleNeeded();
    ee(olm::eeSetUseTabCharacter, FEEHandle, ZBool(Value));
}

void TEEMemo::SetTabWidth(int Value)
{
    HandleNeeded();
    ee(olm::eeSetTabWidth, FEEHandle, std::int32_t(Value));
}

bool TEEMemo::GetShowLineNumber()
{
    HandleNeeded();
    return ee(olm::eeGetShowLineNumber, FEEHandle) != 0;
}

void TEEMemo::SetShowLineNumber(bool Value)
{
    HandleNeeded();
    ee(olm::eeSetShowLineNumber, FEEHandle, ZBool(Value));
}

bool TEEMemo::GetUseFolding()
{
    HandleNeeded();
    return ee(olm::eeGetUseFolding, FEEHandle) != 0;
}

void TEEMemo::SetUseFolding(bool Value)
{
    HandleNeeded();
    ee(olm::eeSetUseFolding, FEEHandle, ZBool(Value));
}

void TEEMemo::SetUseBraceHighlight(bool Value)
{
    HandleNeeded();
    ee(olm::eeSetUseBraceHighlight, FEEHandle, ZBool(Value));
}

void TEEMemo::SetUseSyntaxHighlight(bool Value)
{
    HandleNeeded();
    ee(olm::eeSetUseSyntaxHighlight, FEEHandle, ZBool(Value));
}

void TEEMemo::SetUseMultipleSelection(bool Value)
{
    HandleNeeded();
    ee(olm::eeSetUseMultipleSelection, FEEHandle, ZBool(Value));
}

void TEEMemo::SetDebuggingEnabled(bool Value)
{
    HandleNeeded();
    FDebuggingEnabled = Value;
    ee(olm::eeSetDebuggingEnabled, FEEHandle, ZBool(Value));
}

// ---- Text

void TEEMemo::WithTextUnlocked(const std::function<void()> &Change)
{
    // The old state is read before the lock is lifted and put back when the scope ends, even if
    // Change throws. Change must not be an empty function, because it is called without a test.
    ReadOnlyRestorer restore(this, GetReadOnly());
    SetReadOnly(false);
    Change();
}

const char *TEEMemo::GetTextPointer()
{
    HandleNeeded();
    // Hands out the library's own buffer without copying; it is not the caller's to free.
    // ExecuteWithDirectBuffer keeps the text from being edited while it is read.
    return ee(olm::eeGetTextPointer, FEEHandle);
}

void TEEMemo::GetTextCopy(char *AllocatedBuffer)
{
    HandleNeeded();
    // No size is passed, so the caller must provide room for the whole text. GetEEMemoText
    // allocates the text length plus one.
    if (AllocatedBuffer)
        ee(olm::eeGetTextCopy, FEEHandle, AllocatedBuffer);
}

void TEEMemo::GetTextInRange(char *AllocatedBuffer, qint64 StartPos, qint64 Length)
{
    HandleNeeded();
    // The buffer must hold at least Length bytes; nothing here checks the range against the text.
    if (AllocatedBuffer)
        ee(olm::eeGetTextInRange, FEEHandle, AllocatedBuffer, std::int64_t(StartPos), std::int64_t(Length));
}

QByteArray TEEMemo::GetSelectedText(int Selection)
{
    const TSelectionRange range = GetSelectionRange(Selection);
    if (range.Length() == 0)
        return {};
    QByteArray bytes(range.Length(), '\0');
    GetTextInRange(bytes.data(), range.From, range.Length());
    return bytes;
}

void TEEMemo::ExecuteWithDirectBuffer(const std::function<void(const char *)> &proc)
{
    // The buffer stays valid only while nobody edits; the editor's own
    // read-only state comes back afterwards, whatever it was.
    ReadOnlyRestorer restore(this, GetReadOnly());
    // Locked before the pointer is fetched. proc must not keep the pointer, nor call InsertText or
    // another method that goes through WithTextUnlocked, as that lifts the lock.
    SetReadOnly(true);
    if (proc)
        proc(GetTextPointer());
}

void TEEMemo::SetText(const QByteArray &Text) { SetText(Text.constData(), Text.size()); }

void TEEMemo::SetText(const QByteArray &Text, qint64 Length)
{
    // Limits the length to the bytes really present: for a text of 4 bytes, 10 becomes 4 and -1
    // becomes 0.
    SetText(Text.constData(), qBound<qint64>(0, Length, Text.size()));
}

void TEEMemo::SetText(const char *Text, qint64 Length)
{
    HandleNeeded();
    // A null Text clears the editor whatever Length says, so the library never gets a null pointer
    // with a positive length.
    ee(olm::eeSetText, FEEHandle, Text ? Text : "", std::int64_t(Text ? Length : 0));
    DoLayoutChanged(true);
}

void TEEMemo::InsertText(qint64 Position, const QByteArray &Text)
{
    HandleNeeded();
    WithTextUnlocked([&] {
        ee(olm::eeInsertText, FEEHandle, std::int64_t(Position), Text.constData(), std::int64_t(Text.size()));
    });
}

void TEEMemo::ReplaceText(qint64 StartPos, qint64 Length, const QByteArray &Text)
{
    HandleNeeded();
    WithTextUnlocked([&] {
        ee(olm::eeReplaceText, FEEHandle, std::int64_t(StartPos), std::int64_t(Length), Text.constData(),
           std::int64_t(Text.size()));
    });
}

void TEEMemo::Clear()
{
    HandleNeeded();
    WithTextUnlocked([&] { ee(olm::eeClearText, FEEHandle); });
    DoLayoutChanged(true);
}

qint64 TEEMemo::GetTextLength()
{
    HandleNeeded();
    return ee(olm::eeGetTextLength, FEEHandle);
}

QByteArray TEEMemo::ObtainCurrentIdentParentIdent(int ParentLevel)
{
    HandleNeeded();
    char *text = ee(olm::eeObtainCurrentIdentParentIdent, FEEHandle, std::int32_t(ParentLevel));
    if (!text)
        return {};
    // Copied first, because the string was allocated by the library and has to go back to it
    // through eeFreeString.
    const QByteArray copy(text);
    ee(olm::eeFreeString, text);
    return copy;
}

bool TEEMemo::IsLineStart(qint64 StartPos, bool IgnoreSpaceLeading)
{
    // Does not call HandleNeeded, nor does IsLexedAsString, so the editor has to exist already.
    return ee(olm::eeIsLineStart, FEEHandle, std::int64_t(StartPos), ZBool(IgnoreSpaceLeading)) != 0;
}

bool TEEMemo::IsLexedAsString(qint64 StartPos)
{
    return ee(olm::eeIsLexedAsString, FEEHandle, std::int64_t(StartPos)) != 0;
}

// ---- Caret, selections and geometry

#define EE_GET(Name, Result)               \
    Result TEEMemo::Name()                 \
    {                                      \
        HandleNeeded();                    \
        return ee(olm::ee##Name, FEEHandle); \
    }

// The macro joins the method name to the prefix "ee", so GetCaret calls olm::eeGetCaret. Renaming
// a method in these lists therefore also changes the library entry it needs.
EE_GET(GetCaret, qint64)
EE_GET(GetCurrentPosition, qint64)
EE_GET(GetCurrentWordStartPosition, qint64)
EE_GET(GetSelectionCount, int)
EE_GET(GetFirstVisibleLine, qint64)
#undef EE_GET

#define EE_GET1(Name, Result, Arg)                        \
    Result TEEMemo::Name(Arg Value)                       \
    {                                                     \
        HandleNeeded();                                   \
        return ee(olm::ee##Name, FEEHandle, Value);       \
    }

EE_GET1(GetLineOfPos, qint64, qint64)
EE_GET1(GetColumn, qint64, qint64)
EE_GET1(GetWordStartPosition, qint64, qint64)
EE_GET1(GetLineStartPos, qint64, qint64)
EE_GET1(GetLineEndPos, qint64, qint64)
EE_GET1(GetLinePixelHeight, int, qint64)
EE_GET1(GetSelectionStart, qint64, int)
EE_GET1(GetSelectionEnd, qint64, int)
#undef EE_GET1

#define EE_DO1(Name, Arg)                   \
    void TEEMemo::Name(Arg Value)           \
    {                                       \
        HandleNeeded();                     \
        ee(olm::ee##Name, FEEHandle, Value); \
    }

EE_DO1(SetCurrentPosition, qint64)
EE_DO1(GotoLine, qint64)
EE_DO1(GotoPosition, qint64)
EE_DO1(SetFirstVisibleLine, qint64)
#undef EE_DO1

void TEEMemo::SetSelectionStart(int Selection, qint64 Position)
{
    HandleNeeded();
    ee(olm::eeSetSelectionStart, FEEHandle, std::int32_t(Selection), std::int64_t(Position));
}

void TEEMemo::SetSelectionEnd(int Selection, qint64 Position)
{
    HandleNeeded();
    ee(olm::eeSetSelectionEnd, FEEHandle, std::int32_t(Selection), std::int64_t(Position));
}

TEEMemo::TSelectionRange TEEMemo::GetSelectionRange(int Selection)
{
    // A selection made backwards has its start after its end, so the two are sorted: start 12 and
    // end 5 give From 5 and To 12.
    const qint64 anchor = GetSelectionStart(Selection);
    const qint64 caret = GetSelectionEnd(Selection);
    return {qMin(anchor, caret), qMax(anchor, caret)};
}

qint64 TEEMemo::GetSelectionLength(int Selection) { return GetSelectionRange(Selection).Length(); }

void TEEMemo::SetSelectionFromPoint(const QPoint &Point)
{
    HandleNeeded();
    ee(olm::eeSetSelectionFromPoint, FEEHandle, std::int32_t(Point.x()), std::int32_t(Point.y()));
}

QPoint TEEMemo::GetPixelPosFromPos(qint64 Pos)
{
    HandleNeeded();
    const auto packed = static_cast<std::uint64_t>(ee(olm::eeGetPixelPosFromPos, FEEHandle, std::int64_t(Pos)));
    // The library packs both coordinates into 64 bits, x in the low half and y in the high half:
    // 0x000000140000000A is x 10, y 20. The casts to 32-bit signed values bring negatives back, so
    // a low half of 0xFFFFFFFF is x -1.
    return QPoint(static_cast<std::int32_t>(packed & 0xFFFFFFFFu), static_cast<std::int32_t>(packed >> 32));
}

qint64 TEEMemo::GetPosFromPixelPos(int X, int Y, bool eofAsPos, bool roundToGap)
{
    HandleNeeded();
    return ee(olm::eeGetPosFromPixelPos, FEEHandle, std::int32_t(X), std::int32_t(Y), ZBool(eofAsPos),
              ZBool(roundToGap));
}

void TEEMemo::GotoPositionInLine(qint64 Line, qint64 LinePosition)
{
    // The line has to come first, since the offset is added to wherever GotoLine leaves the caret:
    // 120 and an offset of 5 lead to 125. The offset is not checked against the line's length.
    GotoLine(Line);
    GotoPosition(GetCurrentPosition() + LinePosition);
}

void TEEMemo::ScrollToDocumentEnd()
{
    HandleNeeded();
    ee(olm::eeScrollToDocumentEnd, FEEHandle);
}

// ---- Scrolling and zoom: editor messages to the window

namespace {
// Serves the messages that need at most one argument; the second is fixed at 0. The answer is 0
// when the library is not loaded.
std::int64_t sendMessage(void *scintilla, std::uint32_t message, std::uint64_t wParam)
{
    return ee(olm::eeSendMessage, scintilla, message, wParam, std::int64_t(0));
}
} // namespace

int TEEMemo::GetXOffset()
{
    HandleNeeded();
    return int(sendMessage(FScintillaHandle, OlmMsgGetXOffset, 0));
}

void TEEMemo::SetXOffset(int Offset)
{
    HandleNeeded();
    // Widened as a signed number first, so a negative offset keeps its value in the 64-bit
    // argument; SetZoom does the same.
    sendMessage(FScintillaHandle, OlmMsgSetXOffset, std::uint64_t(std::int64_t(Offset)));
}

int TEEMemo::GetScrollWidth()
{
    HandleNeeded();
    return int(sendMessage(FScintillaHandle, OlmMsgGetScrollWidth, 0));
}

void TEEMemo::SetScrollWidth(int PixelWidth)
{
    HandleNeeded();
    // Zero and negative widths are raised to 1, so -20 is sent as 1. ResetHorizontalScrollWidth
    // asks for this smallest width directly.
    sendMessage(FScintillaHandle, OlmMsgSetScrollWidth, std::uint64_t(PixelWidth <= 0 ? 1 : PixelWidth));
}

void TEEMemo::ResetHorizontalScrollWidth() { SetScrollWidth(1); }

int TEEMemo::GetZoom()
{
    HandleNeeded();
    return int(sendMessage(FScintillaHandle, OlmMsgGetZoom, 0));
}

void TEEMemo::SetZoom(int Zoom)
{
    HandleNeeded();
    sendMessage(FScintillaHandle, OlmMsgSetZoom, std::uint64_t(std::int64_t(Zoom)));
}

qint64 TEEMemo::DocLineFromVisible(qint64 VisibleLine)
{
    HandleNeeded();
    // Visible and document lines differ once lines are folded or wrapped; VisibleFromDocLine goes
    // the other way.
    return sendMessage(FScintillaHandle, OlmMsgDocLineFromVisible, std::uint64_t(VisibleLine));
}

qint64 TEEMemo::VisibleFromDocLine(qint64 DocLine)
{
    HandleNeeded();
    return sendMessage(FScintillaHandle, OlmMsgVisibleFromDocLine, std::uint64_t(DocLine));
}

void TEEMemo::ZoomIn()
{
    HandleNeeded();
    ee(olm::eeZoomIn, FEEHandle);
    // Reported after the library has changed the zoom, so GetZoom already gives the new value.
    DoZoomChanged();
}

void TEEMemo::ZoomOut()
{
    HandleNeeded();
    ee(olm::eeZoomOut, FEEHandle);
    DoZoomChanged();
}

void TEEMemo::ResetZoom()
{
    HandleNeeded();
    ee(olm::eeResetZoom, FEEHandle);
    DoZoomChanged();
}

// ---- Editing

#define EE_DO(Name)                  \
    void TEEMemo::Name()             \
    {                                \
        HandleNeeded();              \
        ee(olm::ee##Name, FEEHandle); \
    }
// The library answers with a number, and anything but 0 counts as yes. An unloaded library
// therefore means "cannot".
#define EE_CAN(Name)                          \
    bool TEEMemo::Name()                      \
    {                                         \
        HandleNeeded();                       \
        return ee(olm::ee##Name, FEEHandle) != 0; \
    }
// HandleNeeded is not called here because GetCurrentPosition does it, and it has to run before
// FEEHandle is read.
#define EE_AT_CARET(Name)                                   \
    void TEEMemo::Name()                                    \
    {                                                       \
        const qint64 position = GetCurrentPosition();       \
        ee(olm::ee##Name, FEEHandle, std::int64_t(position)); \
    }

// None of the commands in this list goes through WithTextUnlocked, so the memo's read-only state
// stays in force while they run.
EE_DO(Cut)
EE_DO(Copy)
EE_DO(Paste)
EE_CAN(CanPaste)
EE_DO(PasteFromClipboardStack)
EE_CAN(CanPasteFromClipboardStack)
EE_CAN(CanUndo)
EE_DO(Undo)
EE_CAN(CanRedo)
EE_DO(Redo)
EE_DO(ClearUndo)
EE_DO(SelectAll)
EE_DO(LowercaseSelection)
EE_DO(UppercaseSelection)
EE_DO(IndentSelectedLine)
EE_DO(UnindentSelectedLine)
EE_DO(ToggleSelectionLineComment)
EE_DO(CommentSelectedLines)
EE_DO(UncommentSelectedLines)
EE_AT_CARET(MoveLineUp)
EE_AT_CARET(MoveLineDown)
EE_AT_CARET(CutLine)
EE_AT_CARET(CopyLine)
EE_AT_CARET(DeleteLine)
#undef EE_DO
#undef EE_CAN
#undef EE_AT_CARET

void TEEMemo::DisableKeyAction(TEEKeyAction action)
{
    // Needs an editor that already exists, as HandleNeeded is not called.
    ee(olm::eeDisableKeyAction, FEEHandle, std::int32_t(action));
}

void TEEMemo::SetTextPlaceholder(const QString &Placeholder)
{
    HandleNeeded();
    // The UTF-8 bytes are a temporary that ends with this statement, so the pointer is good only
    // during the call.
    ee(olm::eeSetTextPlaceholder, FEEHandle, Placeholder.toUtf8().constData());
}

void TEEMemo::Beautify(int ShortBraceLength, bool ShouldUppercaseKeyword)
{
    HandleNeeded();
    // Rewrites the text, so the read-only state is lifted for the call; Minify and AutoIndent do
    // the same.
    WithTextUnlocked(
        [&] { ee(olm::eeBeautify, FEEHandle, std::int32_t(ShortBraceLength), ZBool(ShouldUppercaseKeyword)); });
}

void TEEMemo::Minify(bool ShouldUppercaseKeyword)
{
    HandleNeeded();
    WithTextUnlocked([&] { ee(olm::eeMinify, FEEHandle, ZBool(ShouldUppercaseKeyword)); });
}

void TEEMemo::AutoIndent()
{
    HandleNeeded();
    WithTextUnlocked([&] { ee(olm::eeAutoIndent, FEEHandle); });
}

void TEEMemo::CopyQuotedString(TEECopyWithLanguage Language)
{
    HandleNeeded();
    char *quoted = ee(olm::eeCopyQuotedString, FEEHandle, std::int32_t(Language));
    // With no quoted text the clipboard keeps what it had.
    if (!quoted)
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromUtf8(quoted));
    // Reached with or without a clipboard, so the library's string is freed either way.
    ee(olm::eeFreeString, quoted);
}

void TEEMemo::SavePos()
{
    FFirstVisibleLine = GetFirstVisibleLine();
    FCurrentPosition = GetCurrentPosition();
    // Saves the sorted range, so the direction of the selection is lost: start 12 and end 5 are
    // kept as start 5 and length 7, and LoadPos restores 5 to 12.
    const TSelectionRange selection = GetSelectionRange(0);
    FSelStart = selection.From;
    FSelLength = selection.Length();
}

void TEEMemo::LoadPos()
{
    // The caret comes first, because moving it can replace the selection and scroll the view. The
    // selection follows, and the first visible line goes last so that it has the final say on
    // scrolling.
    SetCurrentPosition(FCurrentPosition);
    GotoPosition(FCurrentPosition);
    SetSelectionStart(0, FSelStart);
    SetSelectionEnd(0, FSelStart + FSelLength);
    SetFirstVisibleLine(FFirstVisibleLine);
}

// The cast is needed because reading the text may create the editor, so the methods used are not
// const.
QString TEEMemo::EEMemoText() const { return GetEEMemoText(const_cast<TEEMemo *>(this)); }

QString GetEEMemoText(TEEMemo *Memo)
{
    if (!Memo)
        return {};
    const qint64 length = Memo->TextLength();
    if (length <= 0)
        return {};
    // The spare byte leaves room for a terminating zero and is cut off again before decoding: a
    // text of 5 bytes uses a buffer of 6.
    QByteArray buffer(length + 1, '\0');
    Memo->GetTextCopy(buffer.data());
    buffer.truncate(length);
    return QString::fromUtf8(buffer);
}
