// TEEMemo: the program's code-editor control. Its window is an editing
// window of libolm (a widget the library makes as the control's child): the
// library holds the text and draws and edits; the control creates and frees
// the library's objects, routes keys and notifications to them, turns
// library events into its own events and shows a copy button in its corner.
//
// Every operation first makes sure that the window exists (HandleNeeded),
// except IsLineStart, IsLexedAsString and DisableKeyAction, which expect the
// editor to exist. Text crosses as UTF-8 bytes; positions and lengths are
// byte offsets; lines and selections count from 0 (selection 0 is the main
// one). Main thread only.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class TEEMemoCopyButton;
class TCMSnippet;
class QKeyEvent;
class TStream;

#include "KorInterface.h"
#include "OlmAbi.h"

#include "ColorTypes.h"

enum TBorderStyle { bsNone, bsSingle };

enum TEEBreakPointType : std::int32_t { bptNone = 0, bptNormal = 1, bptSuccess = 2, bptError = 3, bptDisabled = 4 };

enum TEEKeyAction : std::int32_t {
    EEKeyActionCut = 0,
    EEKeyActionBackspaceWord = 1,
    EEKeyActionBackspaceLine = 2,
    EEKeyActionLineCut = 3,
    EEKeyActionLineCopy = 4,
    EEKeyActionLineDelete = 5,
    EEKeyActionLineTranspose = 6,
    EEKeyActionUppercase = 7,
    EEKeyActionLowercase = 8,
    EEKeyActionCommentLine = 9,
    EEKeyActionUnindent = 10,
};

enum TEECopyWithLanguage : std::int32_t {
    CopyWithLanguageOBJC = 0,
    CopyWithLanguageJAVA = 1,
    CopyWithLanguagePHP = 2,
    CopyWithLanguageC = 3,
    CopyWithLanguageDELPHI = 4,
};


enum TEESyntaxColorType : std::int32_t {
    SyntaxColorTypeDefault = 0,
    SyntaxColorTypeComment = 1,
    SyntaxColorTypeNumber = 2,
    SyntaxColorTypeString = 3,
    SyntaxColorTypeKeyword = 4,
    SyntaxColorTypeFunction = 5,
    SyntaxColorTypeIdentifier = 6,
};

struct TEEStyle {
    quint16 id = 0;
    std::int32_t foreColor = -1; // $00BBGGRR, -1 for none
    std::int32_t backColor = -1;
    bool isBold = false;
};

struct TEEPlaceholder {
    qint64 StartPos = 0;
    qint64 Length = 0;
    bool operator==(const TEEPlaceholder &) const = default;
};

using TEEBreakPointEvent = std::function<void(qint64 Line, TEEBreakPointType State)>;
using TEETextChanged = std::function<void(qint64 Position, qint64 Length)>;
using TProc = std::function<void()>;
// Key-down and key-up: the key code may be changed; 0 stops the key.
using TKeyEvent = std::function<void(QObject *Sender, quint16 &Key, Qt::KeyboardModifiers Shift)>;
// A typed character; 0 stops it.
using TKeyPressEvent = std::function<void(QObject *Sender, QChar &Key)>;

class TEEMemo : public QWidget
{
    Q_OBJECT
    // The whole text, for controls of lower layers that show or copy it.
    Q_PROPERTY(QString EEMemoText READ EEMemoText)

public:
    // No owner: the creator frees the control, or its parent does.
    explicit TEEMemo(TBorderStyle BorderStyle = bsNone);
    ~TEEMemo() override;

    // The live control at this address, or nil.
    static TEEMemo *FindLive(void *Address);
    QString EEMemoText() const;

    // Makes the control fill Parent and creates its window (and with it the
    // editor) at once; then gives the editor the syntax-highlighting size
    // option.
    virtual void InitEditor(QWidget *Parent);
    // From now on no notification of the window reaches the library.
    void PrepareToClose();
    // True while a saved editor state waits for the new window.
    bool IsRecreating() const { return FModuleSaveState != nullptr; }
    // A DPI change: the gutter is measured anew and the copy button placed.
    void ScaleForPPI(int NewPPI);
    int CurrentPPI() const { return FCurrentPPI; }

    // The window: created on demand, replaced keeping the editor.
    void HandleNeeded();
    bool HandleAllocated() const { return FHandleAllocated; }
    void RecreateWnd();
    // The library's editing window (a child widget), or nil.
    QWidget *EditingWindow() const;

    // Library events by code (see the control's events); other codes belong
    // to descendants.
    virtual void HandleEditorEvent(std::int32_t Code, void *Data);

    // ---- Properties
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    bool GetReadOnly();
    void SetReadOnly(bool Value);
    bool GetWordWrap();
    void SetWordWrap(bool Value);
    int GetEOLMode();
    void SetEOLMode(int Value);
    bool GetSingleLineMode();
    void SetSingleLineMode(bool Value);
    void SetUseTabCharacter(bool Value);
    void SetTabWidth(int Value);
    bool GetShowLineNumber();
    void SetShowLineNumber(bool Value);
    bool GetUseFolding();
    void SetUseFolding(bool Value);
    void SetUseBraceHighlight(bool Value);
    void SetUseSyntaxHighlight(bool Value);
    void SetUseMultipleSelection(bool Value);
    void SetDebuggingEnabled(bool Value);
    qint64 TextLength() { return GetTextLength(); }
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    bool CopyFeatureEnabled() const { return FCopyFeatureEnabled; }
    void SetCopyFeatureEnabled(bool Value) { FCopyFeatureEnabled = Value; }
    bool EscapeModalFormFeatureEnabled() const { return FEscapeModalFormFeatureEnabled; }
    void SetEscapeModalFormFeatureEnabled(bool Value) { FEscapeModalFormFeatureEnabled = Value; }
    TEEMemoCopyButton *CopyToClipboardButton() const { return FCopyToClipboardButton; }

    // ---- Text
    const char *GetTextPointer();
    void GetTextCopy(char *AllocatedBuffer);
    void GetTextInRange(char *AllocatedBuffer, qint64 StartPos, qint64 Length);
    QByteArray GetSelectedText(int Selection);
    // Runs proc over the library's own buffer while the editor cannot be
    // edited; the editor's read-only state is put back afterwards.
    void ExecuteWithDirectBuffer(const std::function<void(const char *)> &proc);
    void SetText(const QByteArray &Text);
    void SetText(const QByteArray &Text, qint64 Length);
    void SetText(const char *Text, qint64 Length);
    void InsertText(qint64 Position, const QByteArray &Text);
    void ReplaceText(qint64 StartPos, qint64 Length, const QByteArray &Text);
    void Clear();
    qint64 GetTextLength();
    QByteArray ObtainCurrentIdentParentIdent(int ParentLevel);
    bool IsLineStart(qint64 StartPos, bool IgnoreSpaceLeading);
    bool IsLexedAsString(qint64 StartPos);

    // ---- Caret, selections and geometry
    qint64 GetCaret();
    qint64 GetCurrentPosition();
    qint64 GetCurrentWordStartPosition();
    void SetCurrentPosition(qint64 Position);
    int GetSelectionCount();
    // A selection runs from its anchor (its start) to its caret (its end),
    // so one made backwards (Shift+Left, a drag to the left) ends before it
    // starts.
    qint64 GetSelectionStart(int Selection);
    qint64 GetSelectionEnd(int Selection);
    // The text a selection covers, whichever way it was made: from its
    // smaller end to its larger one.
    struct TSelectionRange {
        qint64 From = 0;
        qint64 To = 0;
        qint64 Length() const { return To - From; }
    };
    TSelectionRange GetSelectionRange(int Selection);
    void SetSelectionStart(int Selection, qint64 Position);
    void SetSelectionEnd(int Selection, qint64 Position);
    qint64 GetSelectionLength(int Selection);
    void SetSelectionFromPoint(const QPoint &Point);
    qint64 GetLineOfPos(qint64 Position);
    qint64 GetColumn(qint64 Position);
    qint64 GetWordStartPosition(qint64 Position);
    qint64 GetLineStartPos(qint64 Line);
    qint64 GetLineEndPos(qint64 Line);
    QPoint GetPixelPosFromPos(qint64 Pos);
    qint64 GetPosFromPixelPos(int X, int Y, bool eofAsPos, bool roundToGap);
    int GetLinePixelHeight(qint64 Line);
    void GotoLine(qint64 Line);
    void GotoPosition(qint64 Position);
    void GotoPositionInLine(qint64 Line, qint64 LinePosition);
    void ScrollToDocumentEnd();
    qint64 GetFirstVisibleLine();
    void SetFirstVisibleLine(qint64 Line);

    // ---- Scrolling and zoom
    int GetXOffset();
    void SetXOffset(int Offset);
    int GetScrollWidth();
    void SetScrollWidth(int PixelWidth);
    void ResetHorizontalScrollWidth();
    int GetZoom();
    void SetZoom(int Zoom);
    qint64 DocLineFromVisible(qint64 VisibleLine);
    qint64 VisibleFromDocLine(qint64 DocLine);
    void ZoomIn();
    void ZoomOut();
    void ResetZoom();

    // ---- Editing
    void Cut();
    void Copy();
    void Paste();
    bool CanPaste();
    void PasteFromClipboardStack();
    bool CanPasteFromClipboardStack();
    bool CanUndo();
    void Undo();
    bool CanRedo();
    void Redo();
    void ClearUndo();
    void SelectAll();
    void LowercaseSelection();
    void UppercaseSelection();
    void IndentSelectedLine();
    void UnindentSelectedLine();
    void ToggleSelectionLineComment();
    void CommentSelectedLines();
    void UncommentSelectedLines();
    void MoveLineUp();
    void MoveLineDown();
    void CutLine();
    void CopyLine();
    void DeleteLine();
    void DisableKeyAction(TEEKeyAction action);
    void SetTextPlaceholder(const QString &Placeholder);
    void Beautify(int ShortBraceLength, bool ShouldUppercaseKeyword);
    void Minify(bool ShouldUppercaseKeyword);
    void AutoIndent();
    void CopyQuotedString(TEECopyWithLanguage Language);
    void SavePos();
    void LoadPos();

    // ---- Language and styles (EEMemoLanguage.cpp)
    TEECodeLanguage GetLanguage();
    void SetLanguage(TEECodeLanguage Language);
    // The language of a connection type; ODBC and the model types keep the
    // current one.
    void SetLanguageWithConnType(libkorInterface::TCCConnType ConnType);
    void SetFontName(const QString &FontName);
    void SetFontSize(int FontSize);
    void SetStyleColor(TEESyntaxColorType ColorType, TColor Color);
    void SetBackgroundColor(TColor Color);
    // The library picks the language from the text: of all, or only of
    // those that are no database dialect.
    void AutoDetectAllLanguage();
    void AutoDetectNonDBLanguage();
    // The colour (ARGB) of a style named by its id ("keyword", "string", ...).
    void SetStyleIDColor(const QByteArray &StyleID, quint32 Color, const QString &Tag);
    // Styles of the caller's own, laid over byte ranges.
    void RegisterRangeBasedStyles(const QList<TEEStyle> &styles);
    void SetStyleForRange(qint64 StartPos, qint64 Length, int StyleID);
    void ResetStyleForRange(qint64 StartPos, qint64 Length);

    // ---- Comparison with another editor
    // This editor leads: its text is the source, the other's the target.
    void CompareText(TEEMemo *AEEMemo);
    void DisableCompareText(TEEMemo *AEEMemo);
    // Whether this editor takes part in a comparison started by CompareText.
    bool TextComparatorIsActive() const { return FCompareActive; }
    // The colour set the text comparison draws with; descendants name their
    // own colours in it.
    void *CompareTextColorInfo() const { return FCompareTextColorInfo_Single; }

    // ---- Find and replace
    void SetFindAndReplaceRange_Selection();
    bool FindText(const QString &SearchText, bool MatchCase, bool WholeWord, bool Regex, bool HighlightAll,
                  bool Backwards, bool InRangeOnly, bool WrapIfNotFound);
    int FindAndReplaceText(const QString &SearchText, const QString &NewText, bool MatchCase, bool WholeWord,
                           bool Regex, bool ReplaceAll, bool InRangeOnly, bool WrapIfNotFound);
    void ClearFindResultHighlight();
    // Every match between two positions.
    QList<TEEPlaceholder> FindAllRanges(const QString &SearchText, qint64 StartPos, qint64 EndPos, bool MatchCase,
                                        bool WholeWord, bool Regex);

    // ---- Highlights
    void SetHighlightColor(int R, int G, int B, qint64 ColorID);
    void AddHighlightingRange(qint64 StartPos, qint64 Length, qint64 ColorID);
    void SetHighlightingRange(qint64 StartPos, qint64 Length, qint64 ColorID);
    void AddHighlightingLines(qint64 StartLine, qint64 EndLine, qint64 ColorID);
    void SetHighlightingLines(qint64 StartLine, qint64 EndLine, qint64 ColorID);
    void SetHighlightingWordsInRange(const QString &SearchText, qint64 StartPos, qint64 EndPos, qint64 ColorID);
    void ClearHighlight(qint64 ColorID);

    // ---- Placeholders
    void SetPlaceholder(qint64 StartPos, qint64 Length);
    void RemovePlaceholder(qint64 StartPos, qint64 Length);
    void GetPlaceholders(QList<TEEPlaceholder> &Placeholders);
    bool GotoPlaceholder();
    // Puts a snippet at Position: its code (only when InsertText; a drop
    // has put the text in already), then each placeholder at Position plus
    // its location. With placeholders the caret goes to Position and on to
    // the first placeholder after it.
    void InsertSnippet(const QByteArray &Code, const QList<TEEPlaceholder> &Placeholders, qint64 Position,
                       bool InsertText);
    // The same from a snippet's wrapper (its code and its placeholder
    // ranges, read from the core objects).
    void InsertSnippet(TCMSnippet *Snippet, qint64 Position, bool InsertText);

    // ---- Debugging markers
    bool IsDebuggingEnabled() const { return FDebuggingEnabled; }
    void SetDebuggingExecutingLine(qint64 Line);
    void UnsetDebuggingExecutingLine();
    TEEBreakPointType GetDebuggingBreakPoint(qint64 Line);
    void SetDebuggingBreakPoint(qint64 Line, TEEBreakPointType BreakPointType);
    void RemoveDebuggingBreakPoint(qint64 Line);
    void RemoveAllDebuggingBreakPoints();

    // ---- Files and streams
    // Any thread: the first and last steps run on the main thread, which
    // the caller waits for. On failure errorMessage holds the library's
    // UTF-8 message. MaxByte -1: no limit.
    bool LoadFile(const QString &Path, QByteArray &errorMessage, int MaxByte = -1);
    bool SaveFile(const QString &Path, QByteArray &errorMessage);
    // Replaces the text with the stream's UTF-8 bytes, read in chunks.
    void LoadFromStream(TStream *Stream);
    static constexpr qint64 StreamChunkSize = 500000;

    // ---- Events
    TEEBreakPointEvent OnBreakPointClick;
    TEEBreakPointEvent OnBreakPointRightClick;
    TEEBreakPointEvent OnBreakPointStateChanged;
    TEETextChanged OnSelectionChanged;
    TEETextChanged OnTextModified;
    TProc OnFocused;
    TProc OnUnfocused;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    // The library's handles (nil before the window first exists).
    void *EEHandle() const { return FEEHandle; }
    void *ScintillaHandle() const { return FScintillaHandle; }
    void *EECallbackHandle() const { return FEECallbackHandle; }

    // A notification of an editing window, from the library.
    static void WindowNotify(void *Scintilla, const void *Notification);

protected:
    virtual void DoBreakPointClick(qint64 Line, TEEBreakPointType State);
    virtual void DoBreakPointRightClick(qint64 Line, TEEBreakPointType State);
    virtual void DoBreakPointStateChanged(qint64 Line, TEEBreakPointType State);
    virtual void DoSelectionChanged(qint64 Position, qint64 Length);
    virtual void DoTextModified(qint64 Position, qint64 Length);
    virtual void DoFocused();
    virtual void DoUnfocused();
    virtual void DoLayoutChanged(bool ResetScrollWidth) { Q_UNUSED(ResetScrollWidth); }
    virtual void DoZoomChanged() {}
    // A comparison made this editor its lead (or not): the side whose
    // layout the comparison's padding is measured from.
    virtual void DoCompareLeadChanged(bool Lead) { Q_UNUSED(Lead); }

    virtual void CreateWnd();
    virtual void DestroyWnd();

    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void paintEvent(QPaintEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void enterEvent(QEnterEvent *Event) override;
    void leaveEvent(QEvent *Event) override;

    // The key of the editing window (Keys and system keys); true when the key
    // goes no further.
    bool HandleKeyDown(QKeyEvent *Event);

private:
    void PlaceCopyButton();
    int Scaled(int Value) const;
    double ScaleFactor() const { return FCurrentPPI / 96.0; }
    // Runs a library change of the text with the editor made editable for
    // it; the read-only state is put back afterwards, also when it raises.
    void WithTextUnlocked(const std::function<void()> &Change);

    std::int32_t FInitialEraseBkgndCount = 0;
    qint64 FFirstVisibleLine = 0;
    qint64 FCurrentPosition = 0;
    bool FCompareActive = false;
    qint64 FSelStart = 0;
    qint64 FSelLength = 0;
    bool FCopyFeatureEnabled = false;
    TEEMemoCopyButton *FCopyToClipboardButton = nullptr;
    bool FEscapeModalFormFeatureEnabled = false;
    void *FEEHandle = nullptr;
    void *FScintillaHandle = nullptr;
    void *FEECallbackHandle = nullptr;
    void *FModuleSaveState = nullptr;
    bool FIsClosing = false;
    void *FCompareTextColorInfo_Single = nullptr;
    TBorderStyle FBorderStyle = bsNone;
    bool FModified = false;
    bool FDebuggingEnabled = false;

    TColor FColor = 0x00FFFFFF;
    int FCurrentPPI = 96;
    bool FHandleAllocated = false;
    bool FRecreating = false;
    QWidget *FFillParent = nullptr;
};

// The whole text of an editor as a string; empty for none.
QString GetEEMemoText(TEEMemo *Memo);
