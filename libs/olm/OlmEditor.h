// The inside of libolm: an editing window (a QScintilla widget made as a
// child of the program's widget), the editor that owns a document's settings
// and reports events, and the state kept while a window is replaced.
#pragma once

#include "OlmAbi.h"
#include "OlmHover.h"

#include <Qsci/qscidocument.h>
#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <memory>

#include <cstdint>

namespace olm {

class Completion;
class Editor;
class View;

// A list of byte ranges (start, length), in order.
struct RangeList {
    QList<QPair<std::int64_t, std::int64_t>> ranges;
};

// The colours of a comparison, by key ("srcChar", "trgRow", "srcRowDark", ...).
struct CompareColorInfo {
    QHash<QByteArray, QColor> colors;
};

// How a loaded file was written, so that saving writes it back the same way.
enum class FileEncoding { Utf8, Utf16LE, Utf16BE, Latin1 };

// One editing window; the handle the program knows as the Scintilla handle.
struct Scintilla {
    QPointer<View> view;
    OlmNotifyFn notify = nullptr;
    Editor *editor = nullptr;
};

struct Callback {
    OlmEditorEventFn procedure = nullptr;
    void *userData = nullptr;
};

// The document and the view of an editor while its window is replaced.
struct ModuleState {
    QsciDocument document;
    std::int64_t anchor = 0;
    std::int64_t caret = 0;
    std::int64_t firstVisibleLine = 0;
    int xOffset = 0;
    int zoom = 0;
};

// The program's application callbacks, set once after loading.
struct AppCallbacks {
    OlmPopErrorFn popError = nullptr;
    OlmGetDragFormatFn getDragFormat = nullptr;
    OlmInsertSnippetFn insertSnippet = nullptr;
    OlmRunOnMainFn runOnMain = nullptr;
};
AppCallbacks &appCallbacks();

class View : public QsciScintilla
{
public:
    View(Scintilla *owner, QWidget *parent);

    Scintilla *owner() const { return m_owner; }
    void setPlaceholder(const QString &text);
    void setSingleLine(bool single) { m_singleLine = single; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void dropEvent(QDropEvent *event) override;

private:
    void report(std::int32_t code, std::int64_t position = 0, std::int64_t length = 0, int modifiers = 0,
                int margin = 0);
    QByteArray dragFormat() const;

    Scintilla *m_owner;
    QString m_placeholder;
    bool m_singleLine = false;
};

// What the editor does with a key, when it is not switched off.
enum KeyAction : std::int32_t {
    KeyActionCut = 0,
    KeyActionBackspaceWord = 1,
    KeyActionBackspaceLine = 2,
    KeyActionLineCut = 3,
    KeyActionLineCopy = 4,
    KeyActionLineDelete = 5,
    KeyActionLineTranspose = 6,
    KeyActionUppercase = 7,
    KeyActionLowercase = 8,
    KeyActionCommentLine = 9,
    KeyActionUnindent = 10,
};

class Editor
{
public:
    explicit Editor(Scintilla *scintilla);
    ~Editor();

    Scintilla *scintilla() const { return m_scintilla; }
    View *view() const { return m_scintilla ? m_scintilla->view.data() : nullptr; }
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;

    // Moves the editor to another window and gives it the editor's settings.
    void attach(Scintilla *scintilla);
    void detach(Scintilla *scintilla);

    Callback *callback = nullptr;
    Callback *callbackEx = nullptr;
    Callback *autoCompleteCallback = nullptr;
    void emitEvent(std::int32_t code, void *data);
    void handleNotify(const OlmNotification &notification);

    // Tab with a placeholder at or after the caret selects that next
    // placeholder; false (Tab indents) when none lies ahead.
    bool tabToNextPlaceholder();
    bool handleKey(std::int32_t key, std::int32_t modifiers);
    void disableKeyAction(std::int32_t action) { m_disabledActions.insert(action); }

    // Settings, kept here so that a new window gets them.
    bool editable = true;
    bool wordWrap = false;
    std::int32_t eolMode = QsciScintilla::EolUnix;
    bool singleLine = false;
    bool useTabs = false;
    std::int32_t tabWidth = 4;
    bool showLineNumber = false;
    bool useFolding = false;
    bool braceHighlight = false;
    bool syntaxHighlight = true;
    bool multipleSelection = false;
    bool debugging = false;
    std::int32_t language = 0;
    std::int64_t syntaxLimitBytes = 10LL * 1024 * 1024;
    double scale = 1.0;
    QString placeholder;

    void applySettings();
    void applyLexer();
    void updateLineNumberWidth();

    QByteArray text() const;
    std::int64_t length() const { return send(QsciScintillaBase::SCI_GETLENGTH); }
    void replaceRange(std::int64_t start, std::int64_t length, const char *text, std::int64_t textLength);
    // Replaces the whole text as one undo step, keeping the caret where it
    // can.
    void replaceAll(const QByteArray &text);

    void pushClipboard();
    void toggleLineComment(bool forceComment, bool forceUncomment);

    // Colours: by syntax colour type (0 default to 6 identifier), and the
    // background; invalid until the program sets them.
    QColor styleColors[7];
    QColor background;
    QString fontName;
    int fontSize = 0;
    void applyColors();

    // The file the text was loaded from: how to write it back.
    FileEncoding fileEncoding = FileEncoding::Utf8;
    bool fileBom = false;

    // Find: the range of the in-range options, the last search.
    std::int64_t findRangeStart = 0;
    std::int64_t findRangeEnd = -1;
    // Highlight groups: colour id to indicator and to line marker.
    QHash<std::int64_t, int> highlightIndicators;
    QHash<std::int64_t, int> highlightMarkers;
    QHash<std::int64_t, QColor> highlightColors;
    int indicatorOf(std::int64_t colorID);
    int markerOf(std::int64_t colorID);

    // The first position changed since the program last fetched the text,
    // -1 while unchanged.
    std::int64_t incrementalParsePos = 0;
    void noteModified(std::int64_t position);

    Completion &completion();

    // The program's own styles over ranges: style id to its indicators.
    QHash<std::int32_t, QList<int>> rangeStyleIndicators;
    // This editor leads a comparison: its text is the source.
    bool compareLead = false;
    // The hand shown while Ctrl rests on a name (event 16 sent).
    bool handCursor = false;
    // What the program's last parse result says, for hover help.
    HoverFacts hover;
    // The mouse rested at a position: the hover record (event 15), for an
    // editor with completion.
    void mouseDwelled(std::int64_t position);

private:
    void defineMarkers();
    void clearKeyBindings();

    Scintilla *m_scintilla = nullptr;
    QSet<std::int32_t> m_disabledActions;
    std::unique_ptr<Completion> m_completion;
};

// Indicators and markers of the editor's marks.
enum : int {
    FindIndicator = 8,
    PlaceholderIndicator = 9,
    FirstHighlightIndicator = 10,
    LastHighlightIndicator = 31,
    ExecutingLineMarker = 5,
    // Breakpoint markers, one per breakpoint kind (1 normal to 4 disabled).
    FirstBreakPointMarker = 1,
    BreakPointKinds = 4,
    FirstHighlightMarker = 6,
    LastHighlightMarker = 23,
    CompareRowMarker = 24,
    FirstRangeStyleIndicator = 0,
    LastRangeStyleIndicator = 6,
    CompareCharIndicator = 7,
};

// The last texts cut or copied in any editor, newest first.
QList<QByteArray> &clipboardStack();

} // namespace olm
