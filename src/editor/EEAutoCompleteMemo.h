// TEEAutoCompleteMemo: the editor control of every text written against a
// database. Over TEEMemo it adds completion: the editor library opens a
// session as the user types (or on Ctrl+Space) and the control fills it,
// from the background statement parser for SQL, from MongoDB's and Redis'
// own rules, or from the keyword lists alone; the list window with its
// comment panel; the keyword lists it and its callers install (identifiers
// of the scope holder, fetched in the background, and the callers' lists).
// Main thread only, except the threads it starts.
#pragma once

#include "CCStatementParser.h"
#include "EEAutoCompleteBox.h"
#include "EEHoverEvents.h"
#include "EEMemo.h"
#include "KorInterface.h"
#include "ParserThread.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QPointer>

#include <functional>

class QTimer;
class TEEHoverInfoMainPanel;
class TFetchIdentifiersThread;

struct TEEAutoCompleteKeyword {
    std::int32_t WordType = 0;
    QByteArray Name;
    QByteArray InsertString;
    QByteArray SubInfo;
    QByteArray ParentInfo;
    QByteArray Comment;
    QList<QByteArray> Tags;
    QList<TEEPlaceholder> Placeholders;
};

class TEEAutoCompleteMemo : public TEEMemo
{
    Q_OBJECT
    // Published so that a change of theme reaches the completion list.
    Q_PROPERTY(bool DarkTheme READ DarkTheme WRITE SetDarkTheme)
public:
    static constexpr std::int32_t IdentifierListID = 100001;
    static constexpr std::int32_t DotIdentifierListID = 100002;
    static constexpr std::int32_t CallerListID = 100003;
    static constexpr std::int32_t VariableListID = 100004;

    explicit TEEAutoCompleteMemo(TBorderStyle BorderStyle = bsNone);
    ~TEEAutoCompleteMemo() override;

    void InitEditor(QWidget *Parent) override;
    void HandleEditorEvent(std::int32_t Code, void *Data) override;

    // ---- Keyword lists
    virtual void AddAutoCompleteKeywords(std::int32_t ListID, const QList<TEEAutoCompleteKeyword> &Keywords);
    void SetAutoCompleteKeywordsBecomeLexerKeyword(std::int32_t ListID, std::int32_t KeywordSet);
    void DiscardDynamicKeywordList(std::int32_t ListID);
    void SetDynamicKeywordListVisibility(std::int32_t ListID, bool Visible);
    void SetStaticKeywordListVisibility(std::int32_t ListID, bool Visible);
    void ResetKeywordListVisibility();
    void SetAutoCompleteTypePriority(std::int32_t WordType, std::int32_t Priority);
    void ResetAutoCompleteTypePriority();

    // ---- Parser
    // Tests may give the thread a statement parser of their own.
    void StartParserThread();
    void StartParserThread(TParserOps Ops);
    void PauseParserThread();
    void ResumeParserThread();
    void SetParserConnType(libkorInterface::TCCConnType ConnType);
    void SetParserCurrentTargetRef(void *SchemaOrObject);
    TParserThread *ParserThread() const { return FParserThread; }

    // ---- Identifiers
    void FetchIdentifiers_Async(void *ScopeHandle, std::function<void(bool)> OnFetchComplete = {});
    void FetchIdentifiers_Async_FormID(void *ScopeHandle, std::function<void(bool)> OnFetchComplete,
                                       quint32 parentFormID);
    void ClearIdentifiers();
    // Installs the names under the given parents (a database's collections,
    // a table's fields) as list 100002, loading them into the identifier
    // cache first when it has none (waiting up to 3 seconds); answers how
    // many the first look in the cache found.
    int FetchDotIdentifiers(const QByteArray &ParentName, const QByteArray &GrandParentName = {},
                            const QByteArray &ThirdName = {});
    void SetAutoCompleteCatalogSchema(const QString &Catalog, const QString &Schema);
    void SetShouldStartAutoCompletePredicate(std::function<bool(const QByteArray &)> PredicateFunc)
    {
        FShouldAutoCompleteStart = std::move(PredicateFunc);
    }
    void *ScopeHolderHandle() const { return FScopeHolderHandle; }
    bool IsAutoCompleteWindowShowing() const;

    // ---- Symbols
    bool CanRefactorSymbol(qint64 pos);
    // Asks for the new name and renames every use of the name at pos.
    void RefactorSymbol(qint64 pos);
    // Select where the name at pos (or the name before its ".") is
    // declared; true when the caret moved.
    bool JumpToSource(qint64 Pos);
    bool JumpToParent(qint64 Pos);
    // The new name of a rename (true: confirmed); unset, the user is asked.
    std::function<bool(QString &)> AskNewSymbolName;

    // ---- Hover help (EEAutoCompleteMemoHover.cpp)
    // The caller's handler of the hover panels' events; unset, the default
    // handler acts alone.
    TEEEventsHandler EventsHandler;
    TEEHoverInfoMainPanel *HoveredInfoPanel() const;
    bool HoveredInfoPanelDDLExpanded() const { return FHoveredInfoPanelDDLExpanded; }
    void SetHoveredInfoPanelDDLExpanded(bool Value) { FHoveredInfoPanelDDLExpanded = Value; }
    THoveredInfoPanelStyles HoveredInfoPanelStyles() const { return FHoveredInfoPanelStyles; }
    void SetHoveredInfoPanelStyles(THoveredInfoPanelStyles Value) { FHoveredInfoPanelStyles = Value; }
    QTimer *HoveredInfoPanelTimer() const { return FHoveredInfoPanelTimer; }
    bool HoveredInfoWaiting() const { return FHoveredInfoPanelData != nullptr; }
    void HideHoveredInfoPanel();
    // The handler every content panel gets: the caller's first, then the
    // default one.
    bool DispatchHoverPanelEvent(TEEAutoCompleteMemo *Sender, TEEEvent Event, void *ExtraInfo);

    // ---- Properties
    std::function<void(const QByteArray &)> OnAutoCompleteSessionStarted;
    std::function<void()> OnAutoCompleteSessionEnded;
    void SetUseAutoComplete(bool Value);
    bool UseAutoComplete() const { return FAutoCompleteEnabled; }
    void SetShowAutoCompleteComments(bool Value);
    QFont *AutoCompleteFont() const { return FAutoCompleteFont; }
    void SetAutoCompleteFont(QFont *Value);
    void SetAutoCompleteImageList(const TAutoCompleteImageList &Value);
    void SetAutoCompleteGetImageIndex(TAutoCompleteGetImageIndexEvent Value);
    QString AutoCompleteParentInfo() const { return FAutoCompleteParentInfo; }
    void SetAutoCompleteParentInfo(const QString &Value) { FAutoCompleteParentInfo = Value; }
    bool DarkTheme() const { return FDarkTheme; }
    void SetDarkTheme(bool Value);

    TEEAutoCompleteBox *AutoCompleteBox() const { return FAutoCompleteBox; }
    TEEAutoCompleteBoxComment *AutoCompleteBoxComment() const { return FAutoCompleteBoxComment; }
    TEEAutoCompleteBoxPopup *AutoCompleteBoxPopup() const { return FAutoCompleteBoxPopup; }

    // For the threads.
    void *CreateKeywordPreparator();
    void SetDynamicKeywordList(void *Preparator, std::int32_t ListID);
    qint64 GetIncrementalParsePos();
    void ResetIncrementalParsePos();
    void SetParseResult(const TSharedParseResult &Result);
    void SetScopeHolderHandle(void *Value) { FScopeHolderHandle = Value; }
    TFetchIdentifiersThread *FetchIdentifiersThread() const { return FFetchIdentifiersThread; }
    void ForgetFetchIdentifiersThread(TFetchIdentifiersThread *Thread);

    // The connection type of the scope holder, asked of the core library.
    // Tests may answer it themselves.
    std::function<libkorInterface::TCCConnType(void *)> ScopeConnType;
    // The identifier fetch's core-library step (scope, identifier callback,
    // preparator); unset, the fetch asks the core library.
    std::function<void(void *, void *, void *)> FetchObtainIdentifiers;
    // The core library's analysis of a MongoDB script before a "." (script,
    // position; out parent type, database name, whether the script named
    // it); runs on a worker thread.
    std::function<bool(const QByteArray &, qint64, libkorInterface::TCMJavaScriptParsedType_MONGODB &, QByteArray &,
                       bool &)>
        ParseJavaScript;
    // The identifier cache's names under parents (scope, parent,
    // grandparent, third name, identifier callback, preparator); answers
    // how many. Unset, the core library's cache answers.
    std::function<qint32(void *, const QByteArray &, const QByteArray &, const QByteArray &, void *, void *)>
        ObtainDotIdentifiers;
    // The wait for a fresh parse of changed text before a "." (in ms);
    // unset, the parser thread's. Tests keep their own clock here.
    std::function<bool(int)> WaitForUpdatedParseResult;

protected:
    void CreateWnd() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void HandleOnAutoCompleteSessionStarted(OlmSessionStartData &Data);
    void HandleOnAutoCompleteSessionStarted_SQL(OlmSessionStartData &Data);
    void HandleOnAutoCompleteSessionStarted_MONGODB(OlmSessionStartData &Data);
    void HandleOnAutoCompleteSessionStarted_REDIS(OlmSessionStartData &Data);
    void HandleOnAutoCompleteSessionEnded();
    void HandleRenameInput(OlmRenameRequest &Request);
    void HandleOnHoveredInfo(PEEHoveredInfo Info);
    void OnHoveredInfoPanelTimer();
    void HandleOnInfoLinkClicked(const TEEIdentifier &Identifier);
    void FreeHoveredInfoPanel();
    void ReleaseHoveredInfo(PEEHoveredInfo &Info);
    QWidget *MouseWindow() const;
    void DoAutoCompleteBoxChange();
    void StartFetch(void *ScopeHandle, std::function<void(bool)> OnFetchComplete, quint32 FormID);
    int Scaled(int Value) const;

    bool FDarkTheme = false;
    TParserThread *FParserThread = nullptr;
    TFetchIdentifiersThread *FFetchIdentifiersThread = nullptr;
    // The window is a child of the editor's host, which may free it first.
    QPointer<TEEAutoCompleteBox> FAutoCompleteBox;
    QPointer<TEEAutoCompleteBoxComment> FAutoCompleteBoxComment;
    QPointer<TEEAutoCompleteBoxPopup> FAutoCompleteBoxPopup;
    QFont FOwnFont;
    QFont *FAutoCompleteFont = nullptr;
    TAutoCompleteImageList FAutoCompleteImageList;
    TAutoCompleteGetImageIndexEvent FAutoCompleteGetImageIndex;
    QString FAutoCompleteParentInfo;
    bool FAutoCompleteEnabled = false;
    bool FIsAutoCompleteListFiltered = false;
    TSharedParseResult FNP2ParseResult;
    void *FScopeHolderHandle = nullptr;
    QByteArray FCatalogName;
    QByteArray FSchemaName;
    std::function<bool(const QByteArray &)> FShouldAutoCompleteStart;
    QPointer<TEEHoverInfoMainPanel> FHoveredInfoPanel;
    PEEHoveredInfo FHoveredInfoPanelData = nullptr;
    QTimer *FHoveredInfoPanelTimer = nullptr;
    bool FHoveredInfoPanelDDLExpanded = false;
    THoveredInfoPanelStyles FHoveredInfoPanelStyles = hipsPathLabelClickable;
};
