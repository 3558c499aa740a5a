/*
 * Adds completion, symbol navigation, renaming and hover help to the plain editor by answering the
 * events of the editor library. HandleEditorEvent is the entrance: list events go to the popup
 * list, and a session start is routed by the connection type of the current scope to the SQL,
 * MongoDB or Redis handler, which offers suggestions, changes which keyword lists are visible or
 * cancels. The words come from keyword lists set by number, from a background fetch per scope and
 * from the parser thread. Both threads know the editor, so they are stopped or detached before it
 * goes away. Most calls need the library handle, hence HandleNeeded at their start.
 */
#include "EEAutoCompleteMemo.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "EEHoverInfoMainPanel.h"
#include "EELibraryCall.h"
#include "FetchIdentifiersThread.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "KorStatementParser.h"
#include "ParserThread.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libolm.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>
#include <memory>

using namespace libkorInterface;

namespace {

constexpr std::int32_t FieldWordType = 13;
constexpr std::int32_t ParentPriority = 170000;
constexpr std::int32_t ScopePriority = 90000;
constexpr std::int32_t MongoOperatorList = 736;
// The longest the user waits for the script analysis or a cache load.
constexpr int WorkerWaitMs = 3000;

// The static list of the methods of what stands before a MongoDB ".".
std::int32_t MongoListOfParentType(std::uint32_t type)
{
    // The list numbers do not simply follow the type: 4 gives 703 and 12 gives 711, but 13 gives
    // 733, and 14 goes on with 712 up to 732 for 34. A type without a list, such as 3 or 35, gives
    // 0, which the caller skips.
    if (type == 1 || type == 2 || (type >= 4 && type <= 12))
        return std::int32_t(699 + type);
    if (type == 13)
        return 733;
    if (type >= 14 && type <= 34)
        return std::int32_t(698 + type);
    if (type == 36)
        return 735;
    if (type == 37)
        return 734;
    return 0;
}

// Runs Work on a thread of the thread centre and waits for it at most
// WorkerWaitMs; the state is shared, so that a late worker writes into a
// state that is still alive. Without a thread centre it runs here.
template <class State> bool RunAndWait(const std::shared_ptr<State> &Shared, std::function<void(State &)> Work)
{
    // The event is shared for the same reason as the state: after a timeout this function has
    // returned, yet the worker still signals it.
    auto done = std::make_shared<TEvent>(true, false);
    TZelmoraThreadProc proc = [Shared, done, Work = std::move(Work)] {
        Work(*Shared);
        done->SetEvent();
    };
    if (!ThreadCenter) {
        proc();
        return true;
    }
    ThreadCenter->StartThread(proc);
    // False means that the worker may still be writing, so the caller must not read the state
    // then.
    return done->WaitFor(WorkerWaitMs);
}

// Shows the hourglass for as long as it lives.
struct WaitCursor {
    // Qt stacks override cursors, so each set needs its restore; tying both to a scope keeps them
    // paired on every way out.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TEEAutoCompleteMemo::TEEAutoCompleteMemo(TBorderStyle BorderStyle) : TEEMemo(BorderStyle)
{
    FOwnFont = QApplication::font();
    // Points to the own font until SetAutoCompleteFont names another, so it can be dereferenced at
    // any time.
    FAutoCompleteFont = &FOwnFont;
    FHoveredInfoPanelTimer = new QTimer(this);
    FHoveredInfoPanelTimer->setSingleShot(false);
    // The user's delay is a lower bound: a coarse timer may fire early.
    FHoveredInfoPanelTimer->setTimerType(Qt::PreciseTimer);
    connect(FHoveredInfoPanelTimer, &QTimer::timeout, this, &TEEAutoCompleteMemo::OnHoveredInfoPanelTimer);
    // This function and the two below are replaceable members with defaults that ask the core
    // library. When the core is not there they answer unknown, false or 0, and completion goes on
    // without them.
    ScopeConnType = [](void *holder) {
        return holder && kor::objectGetConnType ? static_cast<TCCConnType>(kor::objectGetConnType(holder))
                                                : ccUnknown;
    };
    ParseJavaScript = [](const QByteArray &script, qint64 pos, TCMJavaScriptParsedType_MONGODB &parentType,
                         QByteArray &parentDBName, bool &dbNameIdentified) {
        return CoreFacade && ::parseJavaScript(script, pos, parentType, parentDBName, dbNameIdentified);
    };
    ObtainDotIdentifiers = [](void *scope, const QByteArray &parent, const QByteArray &grandParent,
                              const QByteArray &third, void *callback, void *preparator) {
        return CoreFacade ? CoreFacade->idCacheObtainIdentifiers(scope, parent, grandParent, third, 0,
                                                                 reinterpret_cast<TCCZelmora::IdentifierDataCallback>(callback),
                                                                 preparator)
                          : 0;
    };
}

TEEAutoCompleteMemo::~TEEAutoCompleteMemo()
{
    // The parser thread was created with a pointer to this editor, so it is stopped before
    // anything it could use is taken down.
    if (FParserThread) {
        FParserThread->Stop();
        FParserThread = nullptr;
    }
    if (FFetchIdentifiersThread) {
        // The fetch thread is cut off from the editor before it is told to end, because it may
        // still be running and deliver later.
        FFetchIdentifiersThread->SetEEMemo(nullptr);
        FFetchIdentifiersThread->Terminate();
        FFetchIdentifiersThread = nullptr;
    }
    // The popup may be a child of the Parent given to InitEditor and would then outlive the
    // editor. Deleting it takes the list and the comment panel along, as they are its children.
    delete FAutoCompleteBoxPopup.data();
    FHoveredInfoPanelTimer->stop();
    ReleaseHoveredInfo(FHoveredInfoPanelData);
    delete FHoveredInfoPanel.data();
}

int TEEAutoCompleteMemo::Scaled(int Value) const { return qRound(Value * CurrentPPI() / 96.0); }

void TEEAutoCompleteMemo::InitEditor(QWidget *Parent)
{
    // Settings made before this point were only stored in fields, so each of them is applied to
    // the new widgets here. Setters called later reach the widgets directly.
    FAutoCompleteBoxPopup = new TEEAutoCompleteBoxPopup(Parent ? Parent : this);
    FAutoCompleteBoxPopup->hide();
    FAutoCompleteBoxPopup->SetDarkTheme(FDarkTheme);
    FAutoCompleteBox = new TEEAutoCompleteBox(FAutoCompleteBoxPopup);
    FAutoCompleteBox->SetDarkTheme(FDarkTheme);
    FAutoCompleteBox->Font() = *FAutoCompleteFont;
    FAutoCompleteBox->SetImageList(FAutoCompleteImageList);
    FAutoCompleteBox->SetOnGetImageIndex(FAutoCompleteGetImageIndex);
    FAutoCompleteBox->OnChange = [this] { DoAutoCompleteBoxChange(); };
    FAutoCompleteBoxComment = new TEEAutoCompleteBoxComment(FAutoCompleteBoxPopup);
    FAutoCompleteBoxComment->SetDarkTheme(FDarkTheme);
    FAutoCompleteBoxComment->hide();
    // The cast relies on the popup's constructor having installed a QVBoxLayout. The list has
    // stretch 1 and the comment panel 0, so extra height goes to the list.
    auto *layout = static_cast<QVBoxLayout *>(FAutoCompleteBoxPopup->layout());
    layout->addWidget(FAutoCompleteBox, 1);
    layout->addWidget(FAutoCompleteBoxComment, 0);
    TEEMemo::InitEditor(Parent);
    FAutoCompleteBoxPopup->resize(Scaled(400), Scaled(180));
    // The fixed height matters for SetShowAutoCompleteComments, which grows or shrinks the popup
    // by exactly this amount.
    FAutoCompleteBoxComment->setFixedHeight(Scaled(100));
    FAutoCompleteBox->SetEEHandle(EEHandle());
}

void TEEAutoCompleteMemo::CreateWnd()
{
    TEEMemo::CreateWnd();
    if (QWidget *window = MouseWindow())
        window->installEventFilter(this);
    // The handle belongs to the window just created, so the list, the callback and the on/off
    // state are all given to it again here.
    if (FAutoCompleteBox)
        FAutoCompleteBox->SetEEHandle(EEHandle());
    ee(olm::eeRegisterAutoCompleteCallback, EEHandle(), EECallbackHandle());
    ee(olm::eeSetUseAutoComplete, EEHandle(), ZBool(FAutoCompleteEnabled));
}

QWidget *TEEAutoCompleteMemo::MouseWindow() const
{
    // A scroll area receives its mouse events on the viewport, so that is where the filter has to
    // sit. Null when the editing window is not a scroll area.
    auto *area = qobject_cast<QAbstractScrollArea *>(EditingWindow());
    return area ? area->viewport() : nullptr;
}

// The mouse over the text goes to the library first: Ctrl over a name
// shows the hand, Ctrl+click jumps to its declaration.
bool TEEAutoCompleteMemo::eventFilter(QObject *Watched, QEvent *Event)
{
    // A click, a key or the context menu in the text closes hover help.
    if (Watched && (Watched == MouseWindow() || Watched == EditingWindow())) {
        if (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::KeyPress)
            HideHoveredInfoPanel();
        else if (Event->type() == QEvent::ContextMenu)
            FreeHoveredInfoPanel();
    }
    if (Watched && Watched == MouseWindow() && ScintillaHandle() &&
        (Event->type() == QEvent::MouseMove || Event->type() == QEvent::MouseButtonPress)) {
        auto *mouse = static_cast<QMouseEvent *>(Event);
        const Qt::KeyboardModifiers keys = mouse->modifiers();
        const std::int32_t modifiers = (keys & Qt::ShiftModifier ? OlmShift : 0) |
                                       (keys & Qt::ControlModifier ? OlmCtrl : 0) |
                                       (keys & Qt::AltModifier ? OlmAlt : 0);
        const QPoint at = mouse->position().toPoint();
        // A result other than 0 means that the library has used the event; returning true then
        // keeps the editor from handling it a second time, for example by moving the caret on a
        // jump.
        if (Event->type() == QEvent::MouseMove &&
            ee(olm::eeHandleMouseMove, ScintillaHandle(), std::int32_t(at.x()), std::int32_t(at.y()), modifiers))
            return true;
        if (Event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton &&
            ee(olm::eeHandleLButtonDown, ScintillaHandle(), std::int32_t(at.x()), std::int32_t(at.y()), modifiers))
            return true;
    }
    return TEEMemo::eventFilter(Watched, Event);
}

// ---- Symbols

bool TEEAutoCompleteMemo::CanRefactorSymbol(qint64 pos)
{
    HandleNeeded();
    return ee(olm::eeCanRefactorSymbol, EEHandle(), std::int64_t(pos)) != 0;
}

void TEEAutoCompleteMemo::RefactorSymbol(qint64 pos)
{
    HandleNeeded();
    ee(olm::eeRefactorSymbol, EEHandle(), std::int64_t(pos));
}

bool TEEAutoCompleteMemo::JumpToSource(qint64 Pos)
{
    HandleNeeded();
    return ee(olm::eeJumpToSource, EEHandle(), std::int64_t(Pos)) != 0;
}

bool TEEAutoCompleteMemo::JumpToParent(qint64 Pos)
{
    HandleNeeded();
    return ee(olm::eeJumpToParent, EEHandle(), std::int64_t(Pos)) != 0;
}

void TEEAutoCompleteMemo::HandleRenameInput(OlmRenameRequest &Request)
{
    // Copied first, because a cancelled dialog has to answer with the old name.
    const QByteArray current(Request.currentName ? Request.currentName : "");
    QString value = QString::fromUtf8(current);
    const bool confirmed = AskNewSymbolName
                               ? AskNewSymbolName(value)
                               : InputText(Localization::rsRenameSymbol,
                                           Localization::rsNewName + QLatin1Char(':'), value) == 1;
    QByteArray answer = confirmed ? value.toUtf8() : current;
    // At most 511 bytes, cut where a character begins.
    qsizetype size = qMin<qsizetype>(answer.size(), qsizetype(sizeof Request.answer) - 1);
    // Bytes of the form 10xxxxxx continue a character. If a longer name has a two-byte character
    // at bytes 510 and 511, answer[511] is such a byte, so size goes from 511 to 510 and the whole
    // character is left out. A name that fits is not touched.
    while (size > 0 && size < answer.size() && (static_cast<unsigned char>(answer[size]) & 0xC0) == 0x80)
        --size;
    std::memcpy(Request.answer, answer.constData(), std::size_t(size));
    Request.answer[size] = '\0';
}

bool TEEAutoCompleteMemo::IsAutoCompleteWindowShowing() const
{
    return FAutoCompleteBoxPopup && FAutoCompleteBoxPopup->isVisible();
}

void TEEAutoCompleteMemo::DoAutoCompleteBoxChange()
{
    // A hidden panel is not filled, which saves reading the entry on each move through the list.
    if (!FAutoCompleteBox || !FAutoCompleteBoxComment || FAutoCompleteBoxComment->isHidden())
        return;
    const OlmAutoCompleteEntry entry = FAutoCompleteBox->GetSelectedEntry();
    FAutoCompleteBoxComment->SetComment(QString::fromUtf8(entry.comment ? entry.comment : ""));
}

// ---- Properties

void TEEAutoCompleteMemo::SetUseAutoComplete(bool Value)
{
    HandleNeeded();
    ee(olm::eeSetUseAutoComplete, EEHandle(), ZBool(Value));
    FAutoCompleteEnabled = Value;
    // The thread is only paused, not ended. Switching on resumes an existing thread but creates
    // none: a StartParserThread call refused while completion was off has to be made again.
    if (Value)
        ResumeParserThread();
    else
        PauseParserThread();
}

void TEEAutoCompleteMemo::SetShowAutoCompleteComments(bool Value)
{
    // isHidden gives the panel's own setting even while the popup is closed, when isVisible would
    // be false in either case.
    if (!FAutoCompleteBoxComment || Value == !FAutoCompleteBoxComment->isHidden())
        return;
    // The popup changes by the panel's height so that the list keeps its own: 180 becomes 280 with
    // a panel of 100, and 180 again without it.
    const int height = FAutoCompleteBoxComment->height();
    FAutoCompleteBoxComment->setVisible(Value);
    FAutoCompleteBoxPopup->resize(FAutoCompleteBoxPopup->width(),
                                  FAutoCompleteBoxPopup->height() + (Value ? height : -height));
}

void TEEAutoCompleteMemo::SetAutoCompleteFont(QFont *Value)
{
    // Only the pointer is kept, and InitEditor reads through it, so the caller's font has to live
    // at least that long. Null goes back to the own font.
    FAutoCompleteFont = Value ? Value : &FOwnFont;
    if (FAutoCompleteBox)
        FAutoCompleteBox->Font() = *FAutoCompleteFont;
}

void TEEAutoCompleteMemo::SetAutoCompleteImageList(const TAutoCompleteImageList &Value)
{
    FAutoCompleteImageList = Value;
    if (FAutoCompleteBox)
        FAutoCompleteBox->SetImageList(Value);
}

void TEEAutoCompleteMemo::SetAutoCompleteGetImageIndex(TAutoCompleteGetImageIndexEvent Value)
{
    // Copied into the field first; the parameter may be moved from only after that.
    FAutoCompleteGetImageIndex = Value;
    if (FAutoCompleteBox)
        FAutoCompleteBox->SetOnGetImageIndex(std::move(Value));
}

void TEEAutoCompleteMemo::SetDarkTheme(bool Value)
{
    FDarkTheme = Value;
    if (FAutoCompleteBox && FAutoCompleteBoxPopup && FAutoCompleteBoxComment) {
        FAutoCompleteBoxPopup->SetDarkTheme(Value);
        FAutoCompleteBox->SetDarkTheme(Value);
        FAutoCompleteBoxComment->SetDarkTheme(Value);
    }
}

// ---- Keyword lists

void TEEAutoCompleteMemo::AddAutoCompleteKeywords(std::int32_t ListID, const QList<TEEAutoCompleteKeyword> &Keywords)
{
    HandleNeeded();
    // The preparator collects the words outside the editor, and the list is replaced in one go at
    // the end. Each range list is needed only while its word is added and is freed at once,
    // whereas the preparator is handed over with eeSetDynamicKeywordList and not freed here.
    void *preparator = ee(olm::eeCreateKeywordPreparator);
    for (const TEEAutoCompleteKeyword &word : Keywords) {
        void *ranges = ee(olm::eeCreateRangeList);
        for (const TEEPlaceholder &placeholder : word.Placeholders)
            ee(olm::eeAddRange, ranges, std::int64_t(placeholder.StartPos), std::int64_t(placeholder.Length));
        ee(olm::eeAddKeyword, preparator, word.WordType, word.Name.constData(), word.InsertString.constData(),
           word.SubInfo.constData(), word.ParentInfo.constData(), word.Comment.constData(), std::int32_t(0), ranges);
        ee(olm::eeFreeRangeList, ranges);
    }
    // Whatever was set under this number goes first, so the call replaces a list and does not add
    // to it.
    DiscardDynamicKeywordList(ListID);
    ee(olm::eeSetDynamicKeywordList, EEHandle(), preparator, ListID);
}

void TEEAutoCompleteMemo::SetAutoCompleteKeywordsBecomeLexerKeyword(std::int32_t ListID, std::int32_t KeywordSet)
{
    HandleNeeded();
    ee(olm::eeSetKeywordsBecomeLexerKeyword, EEHandle(), ListID, KeywordSet);
}

void TEEAutoCompleteMemo::DiscardDynamicKeywordList(std::int32_t ListID)
{
    HandleNeeded();
    ee(olm::eeDiscardDynamicKeywordList, EEHandle(), ListID);
}

void TEEAutoCompleteMemo::SetDynamicKeywordListVisibility(std::int32_t ListID, bool Visible)
{
    HandleNeeded();
    ee(olm::eeSetDynamicKeywordListVisibility, EEHandle(), ListID, ZBool(Visible));
}

void TEEAutoCompleteMemo::SetStaticKeywordListVisibility(std::int32_t ListID, bool Visible)
{
    HandleNeeded();
    ee(olm::eeSetStaticKeywordListVisibility, EEHandle(), ListID, ZBool(Visible));
}

void TEEAutoCompleteMemo::ResetKeywordListVisibility()
{
    HandleNeeded();
    ee(olm::eeResetKeywordListVisibility, EEHandle());
}

void TEEAutoCompleteMemo::SetAutoCompleteTypePriority(std::int32_t WordType, std::int32_t Priority)
{
    HandleNeeded();
    ee(olm::eeSetAutoCompleteTypePriority, EEHandle(), WordType, Priority);
}

void TEEAutoCompleteMemo::ResetAutoCompleteTypePriority()
{
    HandleNeeded();
    ee(olm::eeResetAutoCompleteTypePriority, EEHandle());
}

void *TEEAutoCompleteMemo::CreateKeywordPreparator() { return ee(olm::eeCreateKeywordPreparator); }

void TEEAutoCompleteMemo::SetDynamicKeywordList(void *Preparator, std::int32_t ListID)
{
    // The preparator belongs to this call in any case: it goes to the library, or is freed here
    // when there is no editor to take it. The caller must not use it afterwards.
    if (!EEHandle()) {
        ee(olm::eeFreeKeywordPreparator, Preparator);
        return;
    }
    ee(olm::eeSetDynamicKeywordList, EEHandle(), Preparator, ListID);
}

qint64 TEEAutoCompleteMemo::GetIncrementalParsePos() { return ee(olm::eeGetIncrementalParsePos, EEHandle()); }

void TEEAutoCompleteMemo::ResetIncrementalParsePos() { ee(olm::eeResetIncrementalParsePos, EEHandle()); }

void TEEAutoCompleteMemo::SetParseResult(const TSharedParseResult &Result)
{
    // The library is given only the raw pointer, so the shared result is kept in a member as well.
    FNP2ParseResult = Result;
    ee(olm::eeSetParseResult, EEHandle(), Result.GetRawObjectWithCaution());
}

// ---- Parser

void TEEAutoCompleteMemo::StartParserThread() { StartParserThread(CoreParserOps()); }

void TEEAutoCompleteMemo::StartParserThread(TParserOps Ops)
{
    // At most one parser thread per editor: a second start does nothing, nor does one while
    // completion is off or there is no thread centre.
    if (!FAutoCompleteEnabled || FParserThread || !ThreadCenter)
        return;
    FParserThread = new TParserThread(this, std::move(Ops));
    ThreadCenter->StartThread(FParserThread);
}

void TEEAutoCompleteMemo::PauseParserThread()
{
    if (FParserThread)
        FParserThread->SetPause(true);
}

void TEEAutoCompleteMemo::ResumeParserThread()
{
    if (FParserThread)
        FParserThread->SetPause(false);
}

void TEEAutoCompleteMemo::SetParserConnType(TCCConnType ConnType)
{
    // Not remembered without a thread, so the connection type has to be set after
    // StartParserThread.
    if (FParserThread)
        FParserThread->SetParserConnType(ConnType);
}

void TEEAutoCompleteMemo::SetParserCurrentTargetRef(void *SchemaOrObject)
{
    if (!FParserThread)
        return;
    FParserThread->SetParserCurrentTargetRef(SchemaOrObject);
    // What has been parsed so far was parsed for the old target, so the text has to be read again
    // from its beginning.
    FParserThread->ReparseFromStart();
}

// ---- Identifiers

void TEEAutoCompleteMemo::FetchIdentifiers_Async(void *ScopeHandle, std::function<void(bool)> OnFetchComplete)
{
    if (!FAutoCompleteEnabled)
        return;
    quint32 formID = 0;
    // The nearest form above the editor counts as the owner; the number stays 0 if there is none.
    for (QWidget *widget = parentWidget(); widget; widget = widget->parentWidget())
        if (auto *form = qobject_cast<TBaseForm *>(widget)) {
            formID = form->FormID();
            break;
        }
    StartFetch(ScopeHandle, std::move(OnFetchComplete), formID);
}

void TEEAutoCompleteMemo::FetchIdentifiers_Async_FormID(void *ScopeHandle, std::function<void(bool)> OnFetchComplete,
                                                        quint32 parentFormID)
{
    if (FAutoCompleteEnabled)
        StartFetch(ScopeHandle, std::move(OnFetchComplete), parentFormID);
}

void TEEAutoCompleteMemo::StartFetch(void *ScopeHandle, std::function<void(bool)> OnFetchComplete, quint32 FormID)
{
    // At most one fetch is attached to the editor. A fetch for another scope is cut off before it
    // is told to end, so its late result cannot replace the identifiers of the new scope.
    if (ScopeHandle != FScopeHolderHandle) {
        if (FFetchIdentifiersThread) {
            FFetchIdentifiersThread->SetEEMemo(nullptr);
            FFetchIdentifiersThread->Terminate();
            FFetchIdentifiersThread = nullptr;
        }
    } else if (FFetchIdentifiersThread) {
        return; // that fetch already serves this scope
    }
    // Set even if no thread can be started, because the session handlers use it to choose the kind
    // of completion and do nothing while it is null.
    FScopeHolderHandle = ScopeHandle;
    if (!ThreadCenter)
        return;
    auto *thread = new TFetchIdentifiersThread(this, ScopeHandle, FormID, std::move(OnFetchComplete));
    // The replacement has to be in place before the thread starts, since the thread may call it
    // right away.
    if (FetchObtainIdentifiers)
        thread->ObtainIdentifiers = FetchObtainIdentifiers;
    FFetchIdentifiersThread = thread;
    ThreadCenter->StartThread(thread, [thread](QThread *) { thread->ThreadDone(); });
}

void TEEAutoCompleteMemo::ForgetFetchIdentifiersThread(TFetchIdentifiersThread *Thread)
{
    // A fetch that was replaced may report its end late; the comparison keeps it from clearing the
    // pointer to its successor.
    if (FFetchIdentifiersThread == Thread)
        FFetchIdentifiersThread = nullptr;
}

void TEEAutoCompleteMemo::ClearIdentifiers()
{
    // Without a scope a session start offers nothing more from here; only the
    // FShouldAutoCompleteStart check still runs.
    FScopeHolderHandle = nullptr;
    DiscardDynamicKeywordList(IdentifierListID);
}

void TEEAutoCompleteMemo::SetAutoCompleteCatalogSchema(const QString &Catalog, const QString &Schema)
{
    HandleNeeded();
    // Kept as members because the schema is needed later too: it is the database assumed for
    // MongoDB and the schema in which FetchDotIdentifiers looks for a table.
    FCatalogName = Catalog.toUtf8();
    FSchemaName = Schema.toUtf8();
    // Priorities given to the previous catalog and schema must not linger, so they are reset
    // before the new ones are set.
    ee(olm::eeResetScopePriority, EEHandle());
    if (FSchemaName.isEmpty())
        ee(olm::eeSetScopeLevelPriority, EEHandle(), std::int32_t(1), ScopePriority);
    ee(olm::eeSetScopePriority, EEHandle(), FCatalogName.constData(), FSchemaName.constData(), ScopePriority);
}

// ---- Events

void TEEAutoCompleteMemo::HandleEditorEvent(std::int32_t Code, void *Data)
{
    // The code decides what Data points to, so each case makes its own cast and checks for null
    // where it dereferences. Some events are questions whose answer is written back into Data,
    // such as the selected index and the new name.
    switch (Code) {
    case OlmEventSessionStart:
        if (Data)
            HandleOnAutoCompleteSessionStarted(*static_cast<OlmSessionStartData *>(Data));
        break;
    case OlmEventSessionEnd: HandleOnAutoCompleteSessionEnded(); break;
    case OlmEventShowList:
        if (Data && FAutoCompleteBox)
            FAutoCompleteBox->ShowList(*static_cast<const OlmListRequest *>(Data));
        break;
    case OlmEventHideList:
        if (FAutoCompleteBox)
            FAutoCompleteBox->HideList();
        break;
    case OlmEventSelectPrevious:
        if (FAutoCompleteBox)
            FAutoCompleteBox->SelectPrevious();
        break;
    case OlmEventSelectNext:
        if (FAutoCompleteBox)
            FAutoCompleteBox->SelectNext();
        break;
    case OlmEventSelectedIndex:
        if (Data)
            *static_cast<std::int32_t *>(Data) = FAutoCompleteBox ? FAutoCompleteBox->GetSelectedEntryIndex() : -1;
        break;
    // Taken here without any action, so TEEMemo does not get to see it.
    case 14: break;
    case OlmEventRenameInput:
        if (Data)
            HandleRenameInput(*static_cast<OlmRenameRequest *>(Data));
        break;
    case OlmEventHoveredInfo: HandleOnHoveredInfo(static_cast<PEEHoveredInfo>(Data)); break;
    case OlmEventInfoLinkClicked:
        if (Data)
            HandleOnInfoLinkClicked(*static_cast<const TEEIdentifier *>(Data));
        break;
    case OlmEventHandCursor:
        if (Data) {
            const bool hand = *static_cast<const quint8 *>(Data) != 0;
            setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
            // Over the text itself the hand stands in for the text cursor.
            if (QWidget *window = MouseWindow())
                window->setCursor(hand ? Qt::PointingHandCursor : Qt::IBeamCursor);
        }
        break;
    default: TEEMemo::HandleEditorEvent(Code, Data); break;
    }
}

void TEEAutoCompleteMemo::HandleOnAutoCompleteSessionStarted(OlmSessionStartData &Data)
{
    const QByteArray text(Data.text ? Data.text : "");
    // The veto is asked before the scope is looked at, so it also works for an editor without a
    // connection.
    if (FShouldAutoCompleteStart && !FShouldAutoCompleteStart(text)) {
        Data.cancel = 1;
        return;
    }
    if (!FAutoCompleteEnabled || !FScopeHolderHandle)
        return;
    // An unknown connection type is treated as SQL.
    switch (ScopeConnType ? ScopeConnType(FScopeHolderHandle) : ccUnknown) {
    case ccMONGODB: HandleOnAutoCompleteSessionStarted_MONGODB(Data); break;
    case ccREDIS: HandleOnAutoCompleteSessionStarted_REDIS(Data); break;
    default: HandleOnAutoCompleteSessionStarted_SQL(Data); break;
    }
}

void TEEAutoCompleteMemo::HandleOnAutoCompleteSessionStarted_SQL(OlmSessionStartData &Data)
{
    const QByteArray text(Data.text ? Data.text : "");
    if (FParserThread) {
        qint64 position = GetCurrentPosition();
        // Without a trigger character the position moves back to the start of the typed word: with
        // the caret at 12 after "sel" it is 9. After a trigger such as "." the caret itself is
        // meant.
        if (!Data.triggerCharacter)
            position -= text.size();
        void *suggestions = nullptr;
        // What follows a dot depends on the text just typed, so a current parse is awaited, in the
        // worst case 300 + 700 + 2000 = 3000 ms. If none comes, suggestions stays null and nothing
        // is shown. Other text makes do with the result at hand.
        if (text == "." && GetIncrementalParsePos() != -1) {
            // A fast parse is used at once; a slow one gets longer waits.
            for (int wait : {300, 700, 2000})
                if (WaitForUpdatedParseResult ? WaitForUpdatedParseResult(wait)
                                              : FParserThread->WaitForUpdatedParseResult(wait)) {
                    suggestions = FParserThread->ObtainParserResult(position, true);
                    break;
                }
        } else {
            suggestions = FParserThread->ObtainParserResult(position, false);
        }
        if (suggestions) {
            ee(olm::eeShowAutoCompleteSuggestions, EEHandle(), static_cast<const void *>(suggestions));
            // The list returned by the parser belongs to the caller, so it is freed once the
            // library has taken the suggestions.
            zp2FreeSuggestionList(suggestions);
        }
    } else if (!FAutoCompleteParentInfo.isEmpty()) {
        ee(olm::eePrepareAutoCompleteSession, EEHandle(), static_cast<void *>(&Data));
        // The temporary bytes of toUtf8 live until the end of this statement, which is just long
        // enough for the call.
        ee(olm::eeSetAutoCompleteParentPriority, EEHandle(), FAutoCompleteParentInfo.toUtf8().constData(),
           ParentPriority);
        ee(olm::eeSetAutoCompleteTypePriority, EEHandle(), FieldWordType, std::int32_t(30000));
        ee(olm::eeSetAutoCompleteTypePriority, EEHandle(), std::int32_t(17), std::int32_t(20000));
        ee(olm::eeSetAutoCompleteTypePriority, EEHandle(), std::int32_t(5), std::int32_t(20000));
    }
    if (OnAutoCompleteSessionStarted)
        OnAutoCompleteSessionStarted(text);
}

void TEEAutoCompleteMemo::HandleOnAutoCompleteSessionStarted_MONGODB(OlmSessionStartData &Data)
{
    const QByteArray text(Data.text ? Data.text : "");
    if (text == ".") {
        const qint64 length = GetTextLength();
        if (length > 0) {
            struct Analysis {
                QByteArray Script;
                qint64 Position = 0;
                TCMJavaScriptParsedType_MONGODB ParentType = JavaScriptParsedType_MONGODBUnknown;
                QByteArray ParentDBName;
                bool DBNameIdentified = false;
            };
            auto analysis = std::make_shared<Analysis>();
            // One byte more than the text for the terminating zero, which truncate removes again.
            // The copy is taken here so that the worker never touches the editor.
            analysis->Script = QByteArray(length + 1, '\0');
            GetTextCopy(analysis->Script.data());
            analysis->Script.truncate(length);
            analysis->Position = GetCurrentPosition();
            // Copied out of the member, so the worker captures no pointer to this editor and can
            // finish after a timeout even if the editor is gone.
            const auto parse = ParseJavaScript;
            const bool came = RunAndWait<Analysis>(analysis, [parse](Analysis &state) {
                TCMJavaScriptParsedType_MONGODB type = JavaScriptParsedType_MONGODBUnknown;
                QByteArray name;
                bool identified = false;
                if (!parse || !parse(state.Script, state.Position, type, name, identified)) {
                    // A failed parse may have left half-set values, so they go back to unknown
                    // before they are stored.
                    type = JavaScriptParsedType_MONGODBUnknown;
                    name.clear();
                    identified = false;
                }
                state.ParentType = type;
                state.ParentDBName = name;
                state.DBNameIdentified = identified;
                state.Script.clear();
            });
            // After a timeout the worker may still be writing these fields, so they are left alone
            // and only the general lists are hidden below.
            if (came) {
                if (analysis->ParentType == JavaScriptParsedType_MONGODBDB) {
                    QByteArray database = analysis->ParentDBName;
                    // An empty name falls back to the current schema only if the parser could not
                    // tell the database. With an empty name that counts as identified, nothing is
                    // fetched.
                    if (database.isEmpty() && !analysis->DBNameIdentified)
                        database = FSchemaName;
                    if (!database.isEmpty())
                        FetchDotIdentifiers(database);
                }
                if (const std::int32_t list = MongoListOfParentType(analysis->ParentType))
                    SetStaticKeywordListVisibility(list, true);
            }
        }
    } else if (text == "$") {
        SetStaticKeywordListVisibility(MongoOperatorList, true);
    } else {
        // For ordinary words all lists stay visible, and OnAutoCompleteSessionStarted is not
        // called.
        return;
    }
    // After "." or "$" only members or operators make sense, so the general lists are hidden. The
    // flag set below makes the end of the session show them again.
    for (std::int32_t list : {1, 2})
        SetStaticKeywordListVisibility(list, false);
    for (std::int32_t list : {IdentifierListID, CallerListID, VariableListID})
        SetDynamicKeywordListVisibility(list, false);
    FIsAutoCompleteListFiltered = true;
    if (OnAutoCompleteSessionStarted)
        OnAutoCompleteSessionStarted(text);
}

// Offers what belongs to a name before a dot. The cache is asked first; if it has nothing, it is
// loaded on a worker for at most WorkerWaitMs and asked once more. Both passes fill the same
// preparator, which becomes the list DotIdentifierListID even if it is still empty.
int TEEAutoCompleteMemo::FetchDotIdentifiers(const QByteArray &ParentName, const QByteArray &GrandParentName,
                                             const QByteArray &ThirdName)
{
    if (!FScopeHolderHandle)
        return 0;
    HandleNeeded();
    WaitCursor hourglass;
    void *preparator = CreateKeywordPreparator();
    void *callback = reinterpret_cast<void *>(ee(olm::eeGetIdentifierCallbackHandler));
    const auto obtain = [&] {
        return ObtainDotIdentifiers ? ObtainDotIdentifiers(FScopeHolderHandle, ParentName, GrandParentName,
                                                           ThirdName, callback, preparator)
                                    : 0;
    };
    const qint32 found = obtain();
    if (found == 0) {
        // Nothing cached yet: the cache loads it on a worker while the user
        // waits a little; what it has by then is offered.
        struct Load {
            void *Scope;
            QByteArray Parent, GrandParent, Schema;
        };
        // The names are copied, so a load that outlasts the wait does not read the editor's
        // members. It still fills the cache for the next dot.
        auto load = std::make_shared<Load>(Load{FScopeHolderHandle, ParentName, GrandParentName, FSchemaName});
        RunAndWait<Load>(load, [](Load &state) {
            if (!CoreFacade)
                return;
            // A single name before the dot may be a schema or a table of the current schema, so
            // both are loaded. With two names, as in "sales.orders.", the first is the schema and
            // the second the table.
            if (state.GrandParent.isEmpty()) {
                CoreFacade->idCacheFetchSchemaIdentifiers(state.Scope, state.Parent);
                CoreFacade->idCacheFetchFields(state.Scope, state.Schema, state.Parent);
            } else {
                CoreFacade->idCacheFetchFields(state.Scope, state.GrandParent, state.Parent);
            }
        });
        obtain();
    }
    SetDynamicKeywordList(preparator, DotIdentifierListID);
    return found;
}

void TEEAutoCompleteMemo::HandleOnAutoCompleteSessionStarted_REDIS(OlmSessionStartData &Data)
{
    const QByteArray text(Data.text ? Data.text : "");
    // Start of the typed word. In a line beginning at 40 that holds "GET ke", the caret is at 46
    // and the position 44; the text before it is "GET ", so the session is cancelled. Blanks alone
    // in front of the word do not cancel it.
    const qint64 position = GetCaret() - text.size();
    const qint64 lineStart = GetLineStartPos(GetLineOfPos(position));
    if (position > lineStart) {
        // The extra byte leaves room for a terminating zero and is cut off again below.
        QByteArray before(position - lineStart + 1, '\0');
        GetTextInRange(before.data(), lineStart, position - lineStart);
        before.truncate(position - lineStart);
        // Only the first word of a line is completed.
        if (!before.trimmed().isEmpty())
            Data.cancel = 1;
    }
    if (OnAutoCompleteSessionStarted)
        OnAutoCompleteSessionStarted(text);
}

void TEEAutoCompleteMemo::HandleOnAutoCompleteSessionEnded()
{
    if (!FAutoCompleteEnabled)
        return;
    // Only a session that hid lists has something to undo. Its dot identifiers are discarded as
    // well, because they belong to the one name before that dot.
    if (FIsAutoCompleteListFiltered) {
        DiscardDynamicKeywordList(DotIdentifierListID);
        ResetKeywordListVisibility();
        FIsAutoCompleteListFiltered = false;
    }
    if (OnAutoCompleteSessionEnded)
        OnAutoCompleteSessionEnded();
}
