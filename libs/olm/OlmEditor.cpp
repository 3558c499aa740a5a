/*
 * Ties a QScintilla widget to the editor object the program configures. View turns widget signals
 * into notifications and completion calls; Editor::handleNotify() turns such notifications into
 * program events sent through emitEvent(). Keys pass through handleKey(), first to the completion,
 * then to placeholder stops, then to actions the program can switch off. Settings are kept in
 * Editor and pushed to the widget by applySettings() on attachment, so they can be set without a
 * window. The application callbacks and the clipboard stack are shared by every editor.
 */
#include "OlmEditor.h"

#include "OlmCompletion.h"
#include "OlmLanguages.h"

#include <Qsci/qscilexer.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

namespace olm {

namespace {

using Base = QsciScintillaBase;

// The marker numbers the breakpoint margin may draw, one bit each. With four kinds, (1 << 4) - 1
// is 15, four bits in a row, moved up to the first breakpoint marker and joined by the bit of the
// executing line.
constexpr int BreakPointMask = (((1 << BreakPointKinds) - 1) << FirstBreakPointMarker) | (1 << ExecutingLineMarker);
constexpr int LineNumberMargin = 0;
constexpr int BreakPointMargin = 1;
constexpr int FoldMargin = 2;

constexpr qsizetype ClipboardStackSize = 10;

// Scintilla key codes and modifier bits of the bindings the editor takes
// over from the widget's defaults.
constexpr int SciKeyBack = 8;
constexpr int SciKeyTab = 9;
constexpr int SciKeyAdd = 310;
constexpr int SciKeySubtract = 311;
constexpr int SciKeyDivide = 312;
constexpr int SciShift = 1;
constexpr int SciCtrl = 2;

// Virtual key codes as the program passes them.
constexpr std::int32_t VkBack = 8;
constexpr std::int32_t VkZero = 48;
// Codes 47, 111 and 191 can each arrive for a slash key, and handleKey() treats them alike when it
// toggles a comment.
constexpr std::int32_t VkSlash = 47;
constexpr std::int32_t VkNumpad0 = 96;
constexpr std::int32_t VkAdd = 107;
constexpr std::int32_t VkSubtract = 109;
constexpr std::int32_t VkDivide = 111;
constexpr std::int32_t VkOem2 = 191;

} // namespace

AppCallbacks &appCallbacks()
{
    // Created at the first call, so it is ready even for code that runs while other static objects
    // are being initialised. Callers get a reference and change the shared record.
    static AppCallbacks callbacks;
    return callbacks;
}

QList<QByteArray> &clipboardStack()
{
    // Newest text first and without duplicates; pushClipboard() keeps it to ClipboardStackSize
    // entries.
    static QList<QByteArray> stack;
    return stack;
}

// ---- View

View::View(Scintilla *owner, QWidget *parent) : QsciScintilla(parent), m_owner(owner)
{
    // Scintilla then stores UTF-8, which makes its positions byte offsets. Editor::text() and the
    // completion rely on that when they cut the text at such positions.
    setUtf8(true);
    // Fills the parent at once; later size changes arrive through the event filter installed here.
    setGeometry(parent ? parent->rect() : QRect());
    if (parent)
        parent->installEventFilter(this);

    connect(this, &QsciScintillaBase::SCN_MODIFIED,
            [this](int position, int type, const char *, int length, int, int, int, int, int, int) {
                // The signal also fires for styling and marker changes, which leave the text
                // alone. The editor notes the position before the report goes out, so a program
                // that reacts to the report finds incrementalParsePos up to date.
                if (type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)) {
                    if (m_owner && m_owner->editor)
                        m_owner->editor->noteModified(position);
                    report(OlmNotifyModified, position, length);
                }
            });
    connect(this, &QsciScintillaBase::SCN_CHARADDED, [this](int character) {
        if (m_owner && m_owner->editor)
            m_owner->editor->completion().characterAdded(character);
    });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, [this](int updated) {
        // Scrolling alone concerns neither receiver. Completion also follows content changes,
        // because text can change under a caret that stays put, while the program is told of
        // selection changes.
        if (m_owner && m_owner->editor && (updated & (QsciScintillaBase::SC_UPDATE_SELECTION |
                                                     QsciScintillaBase::SC_UPDATE_CONTENT)))
            m_owner->editor->completion().caretMoved();
        if (updated & QsciScintillaBase::SC_UPDATE_SELECTION)
            report(OlmNotifySelectionChanged);
    });
    // Hover help: the program adds its own delay before it shows anything.
    SendScintilla(SCI_SETMOUSEDWELLTIME, 150);
    connect(this, &QsciScintillaBase::SCN_DWELLSTART, [this](int position, int x, int y) {
        if (!m_owner || !m_owner->editor)
            return;
        // The character under the mouse, rather than the gap nearest to it.
        const long character = SendScintilla(SCI_CHARPOSITIONFROMPOINTCLOSE, static_cast<unsigned long>(x), long(y));
        // The close variant gives a negative value when the mouse is not near a character. The
        // position from the signal is then passed on as it is, and that may be negative as well.
        m_owner->editor->mouseDwelled(position >= 0 && character >= 0 ? character : position);
    });
    connect(this, &QsciScintillaBase::SCN_FOCUSIN, [this] { report(OlmNotifyFocusIn); });
    connect(this, &QsciScintillaBase::SCN_FOCUSOUT, [this] { report(OlmNotifyFocusOut); });
    connect(this, &QsciScintillaBase::SCN_MARGINCLICK, [this](int position, int modifiers, int margin) {
        report(OlmNotifyMarginClick, position, 0, modifiers, margin);
    });
    connect(this, &QsciScintillaBase::SCN_MARGINRIGHTCLICK, [this](int position, int modifiers, int margin) {
        report(OlmNotifyMarginRightClick, position, 0, modifiers, margin);
    });
    connect(this, &QsciScintilla::linesChanged, [this] {
        // The margin is measured in digits, so it has to be computed again when the line count
        // goes from 99 to 100.
        if (m_owner && m_owner->editor)
            m_owner->editor->updateLineNumberWidth();
    });
}

void View::report(std::int32_t code, std::int64_t position, std::int64_t length, int modifiers, int margin)
{
    // Without an owner or a notify routine the report is dropped. The record is on the stack, so
    // the receiver must copy what it wants to keep.
    if (!m_owner || !m_owner->notify)
        return;
    OlmNotification notification{code, modifiers, position, length, margin};
    m_owner->notify(m_owner, &notification);
}

void View::setPlaceholder(const QString &text)
{
    // Scintilla knows nothing of this text and would not repaint for it, hence the explicit
    // update.
    m_placeholder = text;
    viewport()->update();
}

bool View::eventFilter(QObject *watched, QEvent *event)
{
    // The window fills the program's widget.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The resize event is passed on and not consumed, so the parent still handles it itself.
    return QsciScintilla::eventFilter(watched, event);
}

void View::paintEvent(QPaintEvent *event)
{
    // The widget paints first, or it would cover the placeholder. The text is drawn only over an
    // empty document, at the point of position 0, which puts it right of the margins and on the
    // first line.
    QsciScintilla::paintEvent(event);
    if (m_placeholder.isEmpty() || SendScintilla(SCI_GETLENGTH) != 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int left = static_cast<int>(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, 0L));
    const int top = static_cast<int>(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, 0L));
    const int height = static_cast<int>(SendScintilla(SCI_TEXTHEIGHT, 0UL, 0L));
    painter.drawText(QRect(left, top, viewport()->width() - left, height), Qt::AlignLeft | Qt::AlignVCenter,
                     m_placeholder);
}

void View::keyPressEvent(QKeyEvent *event)
{
    // An ignored key event goes on to the parent widget, so Return in a one-line field can reach
    // the dialog and adds no line break.
    if (m_singleLine && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->ignore();
        return;
    }
    // Escape closes what the editor has open (a list, a tip; the editor's
    // own completion took its Escape before this); with nothing open it is
    // the window's, so that a dialog's Cancel answers it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !isListActive() &&
        !isCallTipActive()) {
        event->ignore();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

QByteArray View::dragFormat() const
{
    // Asked anew for each drag, since the program may install its callback late. An empty result
    // means that there is no format of its own, and both users of this method test for that.
    const AppCallbacks &app = appCallbacks();
    const char *name = app.getDragFormat ? app.getDragFormat() : nullptr;
    return QByteArray(name ? name : "");
}

bool View::canInsertFromMimeData(const QMimeData *source) const
{
    // Lets a drag in on the program's own format even if it carries no text, which the base class
    // might refuse.
    const QByteArray format = dragFormat();
    if (!format.isEmpty() && source->hasFormat(QString::fromUtf8(format)))
        return true;
    return QsciScintilla::canInsertFromMimeData(source);
}

void View::dropEvent(QDropEvent *event)
{
    const QByteArray format = dragFormat();
    const QMimeData *mime = event->mimeData();
    const bool programObjects = !format.isEmpty() && mime && mime->hasFormat(QString::fromUtf8(format));
    // The block and the position are taken before the base class handles the drop, because the
    // insertion changes the text and with it what lies under the mouse point.
    const QByteArray block = programObjects ? mime->data(QString::fromUtf8(format)) : QByteArray();
    const QPoint at = event->position().toPoint();
    const long position = SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(at.x()), long(at.y()));
    // The dropped text goes in as any text would; the program then adds what
    // belongs to its objects.
    QsciScintilla::dropEvent(event);
    // The program gets the position of the drop as it was before the dropped text went in.
    if (programObjects && appCallbacks().insertSnippet)
        appCallbacks().insertSnippet(m_owner, block.constData(), block.size(), position);
}

// ---- Editor

Editor::Editor(Scintilla *scintilla) { attach(scintilla); }

Editor::~Editor()
{
    // The completion holds a plain pointer to this editor, so it goes first. The widget's link is
    // cleared only if it still points here, since another editor may have taken the widget over.
    m_completion.reset();
    if (m_scintilla && m_scintilla->editor == this)
        m_scintilla->editor = nullptr;
}

long Editor::send(unsigned int message, unsigned long wParam, long lParam) const
{
    // Without a window each message yields 0, so callers get position 0 or a null text pointer and
    // need no check of their own.
    View *window = view();
    return window ? window->SendScintilla(message, wParam, lParam) : 0;
}

void Editor::attach(Scintilla *scintilla)
{
    // The old widget is released before the new one is linked, and both ends of the link are kept
    // in step. Passing null leaves the editor without a widget, its settings intact for the next
    // attachment.
    if (m_scintilla && m_scintilla->editor == this)
        m_scintilla->editor = nullptr;
    m_scintilla = scintilla;
    if (!scintilla)
        return;
    scintilla->editor = this;
    applySettings();
}

Completion &Editor::completion()
{
    // Created on first use, so the reference is valid for as long as the editor lives.
    if (!m_completion)
        m_completion = std::make_unique<Completion>(this);
    return *m_completion;
}

void Editor::noteModified(std::int64_t position)
{
    // Keeps the lowest changed position; a negative value stands for no change. Edits at 40, 12
    // and 30 leave 12, the point from which the text may differ.
    if (incrementalParsePos < 0 || position < incrementalParsePos)
        incrementalParsePos = position;
}

void Editor::detach(Scintilla *scintilla)
{
    // Forgets the widget without touching it, and ignores a widget this editor has already left.
    if (m_scintilla == scintilla)
        m_scintilla = nullptr;
}

void Editor::defineMarkers()
{
    // Used without a check: applySettings() calls this after it has made sure that there is a
    // window.
    View *window = view();
    static const QColor colours[BreakPointKinds] = {QColor(220, 50, 50), QColor(60, 170, 60), QColor(230, 130, 0),
                                                    QColor(150, 150, 150)};
    for (int kind = 0; kind < BreakPointKinds; ++kind) {
        window->markerDefine(QsciScintilla::Circle, FirstBreakPointMarker + kind);
        window->setMarkerBackgroundColor(colours[kind], FirstBreakPointMarker + kind);
        window->setMarkerForegroundColor(colours[kind], FirstBreakPointMarker + kind);
    }
    window->markerDefine(QsciScintilla::RightArrow, ExecutingLineMarker);
    window->setMarkerBackgroundColor(QColor(255, 200, 0), ExecutingLineMarker);
}

void Editor::clearKeyBindings()
{
    // These keys belong to the editor's key actions (handleKey), which the
    // program may switch off one by one; the widget must not run them itself.
    static const int keys[][2] = {
        {'X', SciCtrl},          {SciKeyBack, SciCtrl},           {SciKeyBack, SciCtrl | SciShift},
        {'L', SciCtrl},          {'T', SciCtrl | SciShift},       {'L', SciCtrl | SciShift},
        {'T', SciCtrl},          {'U', SciCtrl | SciShift},       {'U', SciCtrl},
        {'/', SciCtrl},          {SciKeyDivide, SciCtrl},         {SciKeyTab, SciShift},
        {SciKeyAdd, SciCtrl},    {SciKeySubtract, SciCtrl},       {SciKeyDivide, SciCtrl},
    };
    // Scintilla takes the key in the low 16 bits and the modifiers above them: Ctrl+X is 88 + (2
    // << 16), or 131160.
    for (const auto &key : keys)
        send(Base::SCI_CLEARCMDKEY, static_cast<unsigned long>(key[0] + (key[1] << 16)));
}

void Editor::applySettings()
{
    // Does nothing without a window; attach() calls this again when one arrives. The settings are
    // written from the stored fields each time, so repeated calls give the same state.
    View *window = view();
    if (!window)
        return;
    defineMarkers();
    clearKeyBindings();
    window->setReadOnly(!editable);
    window->setWrapMode(wordWrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    // eolMode holds the numeric value of QScintilla's own enumeration. It decides the line ends
    // typed from now on; those already in the text are not converted.
    window->setEolMode(static_cast<QsciScintilla::EolMode>(eolMode));
    window->setSingleLine(singleLine);
    window->setVerticalScrollBarPolicy(singleLine ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    window->setIndentationsUseTabs(useTabs);
    window->setTabWidth(tabWidth);
    window->setMarginType(LineNumberMargin, QsciScintilla::NumberMargin);
    window->setMarginLineNumbers(LineNumberMargin, showLineNumber);
    updateLineNumberWidth();
    window->setMarginType(BreakPointMargin, QsciScintilla::SymbolMargin);
    window->setMarginMarkerMask(BreakPointMargin, BreakPointMask);
    window->setMarginSensitivity(BreakPointMargin, debugging);
    // Outside debugging the margin has width 0 and takes no clicks. While debugging it is 16
    // pixels wide at scale 1 and 24 at scale 1.5.
    window->setMarginWidth(BreakPointMargin, debugging ? qRound(16 * scale) : 0);
    // setFolding() sets a margin width of its own, so the scaled width has to be set after it.
    window->setFolding(useFolding ? QsciScintilla::BoxedTreeFoldStyle : QsciScintilla::NoFoldStyle, FoldMargin);
    if (useFolding)
        window->setMarginWidth(FoldMargin, qRound(14 * scale));
    window->setBraceMatching(braceHighlight ? QsciScintilla::SloppyBraceMatch : QsciScintilla::NoBraceMatch);
    send(Base::SCI_SETMULTIPLESELECTION, multipleSelection ? 1 : 0);
    // Without this second setting several selections could exist, but typing would change just the
    // main one.
    send(Base::SCI_SETADDITIONALSELECTIONTYPING, multipleSelection ? 1 : 0);
    window->setPlaceholder(placeholder);
    applyLexer();
}

void Editor::applyLexer()
{
    View *window = view();
    if (!window)
        return;
    // The installed lexer is remembered because this method must delete it after the exchange. A
    // text exactly at the size limit is still highlighted.
    QsciLexer *previous = window->lexer();
    QsciLexer *lexer = nullptr;
    // Large texts are shown plain: lexing them would stall every edit.
    if (syntaxHighlight && length() <= syntaxLimitBytes)
        lexer = CreateLexer(language, window);
    // Plain text before and after: there is no lexer to exchange, and only the colours need to be
    // set.
    if (!lexer && !previous) {
        applyColors();
        return;
    }
    // The language number stamped on the installed lexer shows that it already fits. The new one
    // is thrown away, which spares the widget an exchange and the styling that goes with it.
    if (lexer && previous && previous->property("olmLanguage").toInt() == language)
        return delete lexer;
    if (lexer)
        lexer->setProperty("olmLanguage", language);
    // The widget must let go of the old lexer before it is deleted, or it would hold a dangling
    // pointer. A null lexer switches highlighting off. The colours follow because installing a
    // lexer brings its own styles.
    window->setLexer(lexer);
    delete previous;
    applyColors();
}

void Editor::updateLineNumberWidth()
{
    View *window = view();
    if (!window)
        return;
    if (!showLineNumber) {
        window->setMarginWidth(LineNumberMargin, 0);
        return;
    }
    // One digit more than needed serves as padding: 120 lines have three digits, so the margin is
    // as wide as "9999" in its font.
    const int digits = QString::number(qMax(1, window->lines())).size();
    window->setMarginWidth(LineNumberMargin, QString(digits + 1, QLatin1Char('9')));
}

QByteArray Editor::text() const
{
    // Scintilla's pointer holds good only until the text changes, so the whole text is copied.
    // Loops should therefore call this once and keep the result, as toggleLineComment() does.
    const auto *pointer = reinterpret_cast<const char *>(send(Base::SCI_GETCHARACTERPOINTER));
    return pointer ? QByteArray(pointer, length()) : QByteArray();
}

void Editor::replaceRange(std::int64_t start, std::int64_t count, const char *text, std::int64_t textLength)
{
    const std::int64_t size = length();
    // The start is bounded first, because the count's limit depends on it: in a text of 10 bytes,
    // start 8 with count 5 becomes 8 with 2. A negative start is moved to 0 and does not shorten
    // the count.
    start = qBound<std::int64_t>(0, start, size);
    count = qBound<std::int64_t>(0, count, size - start);
    send(Base::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), long(start + count));
    // The length is passed explicitly, so the new text may contain zero bytes. Replacing a target
    // does not set the selection, which is why callers place the caret themselves.
    if (View *window = view())
        window->SendScintilla(Base::SCI_REPLACETARGET, static_cast<unsigned long>(qMax<std::int64_t>(0, textLength)),
                              text ? text : "");
}

void Editor::replaceAll(const QByteArray &newText)
{
    // The caret is kept as a byte offset and not as a place in the content: at 50 it stays at 50,
    // or goes to the end if the new text is shorter. The replacement is a single undo step.
    const std::int64_t caret = send(Base::SCI_GETCURRENTPOS);
    send(Base::SCI_BEGINUNDOACTION);
    replaceRange(0, length(), newText.constData(), newText.size());
    send(Base::SCI_ENDUNDOACTION);
    const std::int64_t position = qMin<std::int64_t>(caret, length());
    send(Base::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(position));
}

void Editor::pushClipboard()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    // Reads the system clipboard, so callers must run the cut or copy first. An empty clipboard,
    // or one without text, leaves the stack alone.
    const QByteArray text = clipboard ? clipboard->text().toUtf8() : QByteArray();
    if (text.isEmpty())
        return;
    QList<QByteArray> &stack = clipboardStack();
    // A text that is already in the stack moves to the front and takes up no second place.
    stack.removeAll(text);
    stack.prepend(text);
    while (stack.size() > ClipboardStackSize)
        stack.removeLast();
}

void Editor::toggleLineComment(bool forceComment, bool forceUncomment)
{
    // With both flags false the lines are toggled. A language without a line comment or an editor
    // that is not editable leaves the text as it is.
    const QByteArray prefix = LineCommentPrefix(language);
    View *window = view();
    if (prefix.isEmpty() || !window || !editable)
        return;
    const std::int64_t selectionStart = send(Base::SCI_GETSELECTIONSTART);
    const std::int64_t selectionEnd = send(Base::SCI_GETSELECTIONEND);
    const std::int64_t firstLine = send(Base::SCI_LINEFROMPOSITION, static_cast<unsigned long>(selectionStart));
    std::int64_t lastLine = send(Base::SCI_LINEFROMPOSITION, static_cast<unsigned long>(selectionEnd));
    if (lastLine > firstLine && selectionEnd == send(Base::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lastLine)))
        --lastLine; // a selection that ends at a line start leaves that line alone
    // One copy of the text serves both passes below. The line positions come from the widget each
    // time, so they must still agree with this copy when a line is read.
    const QByteArray all = text();
    auto lineText = [&](std::int64_t line) {
        const std::int64_t start = send(Base::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const std::int64_t end = send(Base::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        return std::pair{start, all.mid(start, end - start)};
    };
    // One line with text but without the prefix makes the toggle comment the selection. Blank
    // lines don't count, so a selection of blank lines passes as commented and stays unchanged.
    bool allCommented = true;
    for (std::int64_t line = firstLine; line <= lastLine; ++line) {
        const QByteArray body = lineText(line).second.trimmed();
        if (!body.isEmpty() && !body.startsWith(prefix))
            allCommented = false;
    }
    // forceUncomment wins if both flags are set.
    const bool uncomment = forceUncomment || (!forceComment && allCommented);
    send(Base::SCI_BEGINUNDOACTION);
    // Works from the bottom up: a change moves only the text after it, so the lines still to come
    // keep the positions they have in the copy.
    for (std::int64_t line = lastLine; line >= firstLine; --line) {
        const auto [start, body] = lineText(line);
        qsizetype indent = 0;
        while (indent < body.size() && (body[indent] == ' ' || body[indent] == '\t'))
            ++indent;
        if (uncomment) {
            if (body.mid(indent).startsWith(prefix)) {
                // One blank after the prefix goes with it, to match the one added when commenting.
                // With the prefix "--", the line "  -- x" loses three bytes at offset 2 and
                // becomes "  x".
                const qsizetype remove = prefix.size() + (body.mid(indent + prefix.size()).startsWith(' ') ? 1 : 0);
                replaceRange(start + indent, remove, "", 0);
            }
        } else if (indent < body.size() || firstLine == lastLine) {
            // The prefix goes in after the indentation. Blank lines within a larger selection are
            // skipped, but a lone blank line gets a prefix when forceComment is set.
            const QByteArray insert = prefix + ' ';
            replaceRange(start + indent, 0, insert.constData(), insert.size());
        }
    }
    send(Base::SCI_ENDUNDOACTION);
}

bool Editor::tabToNextPlaceholder()
{
    const long start = send(Base::SCI_GETSELECTIONSTART);
    const long end = send(Base::SCI_GETSELECTIONEND);
    const long length = send(Base::SCI_GETLENGTH);
    // Past a placeholder that is selected now, else from the caret.
    long at = end > start ? end : start;
    // Moves from run to run, where a run is a stretch with the indicator either on or off. With
    // placeholders at 10 to 14 and 20 to 25 and the first selected, the search starts at 14, steps
    // over the gap to 20 and selects 20 to 25.
    while (at < length) {
        const bool on = send(Base::SCI_INDICATORVALUEAT, PlaceholderIndicator, at) != 0;
        const long runEnd = send(Base::SCI_INDICATOREND, PlaceholderIndicator, at);
        // If no later end is reported, the search jumps to the end of the text, which guarantees
        // that the loop finishes.
        const long next = runEnd > at ? runEnd : length;
        // A run that began before the caret is the one being typed in.
        const bool begunBefore = at > 0 && send(Base::SCI_INDICATORVALUEAT, PlaceholderIndicator, at - 1) != 0 &&
                                 at == (end > start ? end : start);
        if (on && !begunBefore) {
            send(Base::SCI_SETSEL, static_cast<unsigned long>(at), next);
            send(Base::SCI_SCROLLCARET);
            return true;
        }
        at = next;
    }
    // The search does not go back to the start of the text. After the last placeholder the Tab key
    // is free for its ordinary use.
    return false;
}

bool Editor::handleKey(std::int32_t key, std::int32_t modifiers)
{
    // Other modifier bits are dropped, so each binding compares against an exact combination of
    // Shift, Ctrl and Alt.
    const std::int32_t mods = modifiers & (OlmShift | OlmCtrl | OlmAlt);
    auto is = [&](std::int32_t wanted, std::int32_t wantedMods) { return key == wanted && mods == wantedMods; };
    auto run = [&](std::int32_t action, auto &&work) {
        // A switched-off action reports the key as not handled. clearKeyBindings() took the listed
        // combinations from the widget, so it doesn't carry them out in the editor's place.
        if (m_disabledActions.contains(action))
            return false;
        work();
        return true;
    };
    View *window = view();
    if (!window)
        return false;
    // An open completion list comes first: its Tab accepts a row before Tab can jump to a
    // placeholder.
    if (completion().handleKey(key, mods))
        return true;
    if (is(VkTab, 0) && tabToNextPlaceholder())
        return true;
    if (is('X', OlmCtrl))
        return run(KeyActionCut, [&] {
            // The order matters, because pushClipboard() records what the cut has just put on the
            // system clipboard.
            window->cut();
            pushClipboard();
        });
    if (is(VkBack, OlmCtrl))
        return run(KeyActionBackspaceWord, [&] { send(Base::SCI_DELWORDLEFT); });
    if (is(VkBack, OlmCtrl | OlmShift))
        return run(KeyActionBackspaceLine, [&] { send(Base::SCI_DELLINELEFT); });
    if (is('L', OlmCtrl))
        return run(KeyActionLineCut, [&] {
            // Scintilla's line cut writes to the clipboard as well, so the line can be recorded
            // right after it.
            send(Base::SCI_LINECUT);
            pushClipboard();
        });
    if (is('T', OlmCtrl | OlmShift))
        return run(KeyActionLineCopy, [&] {
            send(Base::SCI_LINECOPY);
            pushClipboard();
        });
    if (is('L', OlmCtrl | OlmShift))
        return run(KeyActionLineDelete, [&] { send(Base::SCI_LINEDELETE); });
    if (is('T', OlmCtrl))
        return run(KeyActionLineTranspose, [&] { send(Base::SCI_LINETRANSPOSE); });
    if (is('U', OlmCtrl | OlmShift))
        return run(KeyActionUppercase, [&] { send(Base::SCI_UPPERCASE); });
    if (is('U', OlmCtrl))
        return run(KeyActionLowercase, [&] { send(Base::SCI_LOWERCASE); });
    if (is(VkSlash, OlmCtrl) || is(VkOem2, OlmCtrl) || is(VkDivide, OlmCtrl))
        return run(KeyActionCommentLine, [&] { toggleLineComment(false, false); });
    if (is(VkTab, OlmShift))
        return run(KeyActionUnindent, [&] { send(Base::SCI_BACKTAB); });
    // The zoom keys do not go through run(), so the list of disabled actions has no effect on
    // them.
    if (is(VkAdd, OlmCtrl)) {
        window->zoomIn();
        return true;
    }
    if (is(VkSubtract, OlmCtrl)) {
        window->zoomOut();
        return true;
    }
    if (is(VkZero, OlmCtrl) || is(VkNumpad0, OlmCtrl)) {
        // The widget's zoom is an offset to the font size, so 0 is the normal size.
        window->zoomTo(0);
        return true;
    }
    return false;
}

void Editor::emitEvent(std::int32_t code, void *data)
{
    // Codes from the breakpoint click to the loss of focus go to the plain callback. The others go
    // to the completion callback, or to callbackEx if none is set. data may also carry an answer
    // back, as the selected row does.
    const bool own = code >= OlmEventBreakPointClick && code <= OlmEventUnfocused;
    const Callback *target = own ? callback : (autoCompleteCallback ? autoCompleteCallback : callbackEx);
    if (target && target->procedure)
        target->procedure(target->userData, code, data);
}

void Editor::mouseDwelled(std::int64_t position)
{
    // Tested before the record is made: it passes to the receiver, and with none there would be
    // nobody to free it.
    if (!autoCompleteCallback || !autoCompleteCallback->procedure)
        return;
    // The record is the program's from here on (eeFreeHoveredInfo).
    emitEvent(OlmEventHoveredInfo, hover.recordAt(position));
}

void Editor::handleNotify(const OlmNotification &notification)
{
    switch (notification.code) {
    case OlmNotifyModified: {
        OlmRangeEventData data{notification.position, notification.length};
        emitEvent(OlmEventTextModified, &data);
        break;
    }
    case OlmNotifySelectionChanged: {
        const std::int64_t anchor = send(Base::SCI_GETANCHOR);
        const std::int64_t caret = send(Base::SCI_GETCURRENTPOS);
        // The anchor may lie after the caret when the user selects backwards. Anchor 20 and caret
        // 12 are reported as position 12 with length 8, and an empty selection has length 0.
        OlmRangeEventData data{qMin(anchor, caret), qAbs(caret - anchor)};
        emitEvent(OlmEventSelectionChanged, &data);
        break;
    }
    case OlmNotifyFocusIn: emitEvent(OlmEventFocused, nullptr); break;
    case OlmNotifyFocusOut: emitEvent(OlmEventUnfocused, nullptr); break;
    case OlmNotifyMarginClick:
    case OlmNotifyMarginRightClick: {
        // Clicks in the line number and fold margins, and any margin click outside debugging,
        // raise no event here.
        if (!debugging || notification.margin != BreakPointMargin)
            break;
        const std::int64_t line =
            send(Base::SCI_LINEFROMPOSITION, static_cast<unsigned long>(notification.position));
        // The markers of a line come as one bit per marker number. The state is the kind plus one,
        // and 0 means no breakpoint; if a line has several, the highest kind counts.
        const int markers = static_cast<int>(send(Base::SCI_MARKERGET, static_cast<unsigned long>(line)));
        std::int32_t state = 0;
        for (int kind = 0; kind < BreakPointKinds; ++kind)
            if (markers & (1 << (FirstBreakPointMarker + kind)))
                state = kind + 1;
        OlmBreakPointEventData data{line, state};
        // A right click reports the line and its state and changes nothing.
        if (notification.code == OlmNotifyMarginRightClick) {
            emitEvent(OlmEventBreakPointRightClick, &data);
            break;
        }
        // The click event carries the state from before the change; the event after the markers
        // are updated carries the new one.
        emitEvent(OlmEventBreakPointClick, &data);
        // A click sets a breakpoint on a line without one and removes any
        // other.
        for (int kind = 0; kind < BreakPointKinds; ++kind)
            send(Base::SCI_MARKERDELETE, static_cast<unsigned long>(line), FirstBreakPointMarker + kind);
        // Worked out from the local state, so whatever the callback wrote into the record has no
        // effect. State 0 becomes 1 and gets a marker of the first kind; state 3 becomes 0 and the
        // line stays without one.
        data.state = state == 0 ? 1 : 0;
        if (data.state)
            send(Base::SCI_MARKERADD, static_cast<unsigned long>(line), FirstBreakPointMarker);
        emitEvent(OlmEventBreakPointStateChanged, &data);
        break;
    }
    default: break;
    }
}

} // namespace olm
