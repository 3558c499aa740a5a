#include "EEAutoCompleteMemo.h"

#include "BaseForm.h"
#include "EELibraryCall.h"
#include "FetchIdentifiersThread.h"
#include "KorStatementParser.h"
#include "ParserThread.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libolm.h"

#include <QApplication>
#include <QCursor>
#include <QVBoxLayout>

using namespace libkorInterface;

namespace {

constexpr std::int32_t FieldWordType = 13;
constexpr std::int32_t ParentPriority = 170000;
constexpr std::int32_t ScopePriority = 90000;
constexpr std::int32_t MongoOperatorList = 736;

} // namespace

TEEAutoCompleteMemo::TEEAutoCompleteMemo(TBorderStyle BorderStyle) : TEEMemo(BorderStyle)
{
    FOwnFont = QApplication::font();
    FAutoCompleteFont = &FOwnFont;
    ScopeConnType = [](void *holder) {
        return holder && kor::objectGetConnType ? static_cast<TCCConnType>(kor::objectGetConnType(holder))
                                                : ccUnknown;
    };
}

TEEAutoCompleteMemo::~TEEAutoCompleteMemo()
{
    if (FParserThread) {
        FParserThread->Stop();
        FParserThread = nullptr;
    }
    if (FFetchIdentifiersThread) {
        FFetchIdentifiersThread->SetEEMemo(nullptr);
        FFetchIdentifiersThread->Terminate();
        FFetchIdentifiersThread = nullptr;
    }
    delete FAutoCompleteBoxPopup.data();
}

int TEEAutoCompleteMemo::Scaled(int Value) const { return qRound(Value * CurrentPPI() / 96.0); }

void TEEAutoCompleteMemo::InitEditor(QWidget *Parent)
{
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
    auto *layout = static_cast<QVBoxLayout *>(FAutoCompleteBoxPopup->layout());
    layout->addWidget(FAutoCompleteBox, 1);
    layout->addWidget(FAutoCompleteBoxComment, 0);
    TEEMemo::InitEditor(Parent);
    FAutoCompleteBoxPopup->resize(Scaled(400), Scaled(180));
    FAutoCompleteBoxComment->setFixedHeight(Scaled(100));
    FAutoCompleteBox->SetEEHandle(EEHandle());
}

void TEEAutoCompleteMemo::CreateWnd()
{
    TEEMemo::CreateWnd();
    if (FAutoCompleteBox)
        FAutoCompleteBox->SetEEHandle(EEHandle());
    ee(olm::eeRegisterAutoCompleteCallback, EEHandle(), EECallbackHandle());
    ee(olm::eeSetUseAutoComplete, EEHandle(), ZBool(FAutoCompleteEnabled));
}

bool TEEAutoCompleteMemo::IsAutoCompleteWindowShowing() const
{
    return FAutoCompleteBoxPopup && FAutoCompleteBoxPopup->isVisible();
}

void TEEAutoCompleteMemo::DoAutoCompleteBoxChange()
{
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
    if (Value)
        ResumeParserThread();
    else
        PauseParserThread();
}

void TEEAutoCompleteMemo::SetShowAutoCompleteComments(bool Value)
{
    if (!FAutoCompleteBoxComment || Value == !FAutoCompleteBoxComment->isHidden())
        return;
    const int height = FAutoCompleteBoxComment->height();
    FAutoCompleteBoxComment->setVisible(Value);
    FAutoCompleteBoxPopup->resize(FAutoCompleteBoxPopup->width(),
                                  FAutoCompleteBoxPopup->height() + (Value ? height : -height));
}

void TEEAutoCompleteMemo::SetAutoCompleteFont(QFont *Value)
{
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
    void *preparator = ee(olm::eeCreateKeywordPreparator);
    for (const TEEAutoCompleteKeyword &word : Keywords) {
        void *ranges = ee(olm::eeCreateRangeList);
        for (const TEEPlaceholder &placeholder : word.Placeholders)
            ee(olm::eeAddRange, ranges, std::int64_t(placeholder.StartPos), std::int64_t(placeholder.Length));
        ee(olm::eeAddKeyword, preparator, word.WordType, word.Name.constData(), word.InsertString.constData(),
           word.SubInfo.constData(), word.ParentInfo.constData(), word.Comment.constData(), std::int32_t(0), ranges);
        ee(olm::eeFreeRangeList, ranges);
    }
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
    FNP2ParseResult = Result;
    ee(olm::eeSetParseResult, EEHandle(), Result.get());
}

// ---- Parser

void TEEAutoCompleteMemo::StartParserThread()
{
    if (!FAutoCompleteEnabled || FParserThread || !ThreadCenter)
        return;
    FParserThread = new TParserThread(this);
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
    if (FParserThread)
        FParserThread->SetParserConnType(ConnType);
}

void TEEAutoCompleteMemo::SetParserCurrentTargetRef(void *SchemaOrObject)
{
    if (!FParserThread)
        return;
    FParserThread->SetParserCurrentTargetRef(SchemaOrObject);
    FParserThread->ReparseFromStart();
}

// ---- Identifiers

void TEEAutoCompleteMemo::FetchIdentifiers_Async(void *ScopeHandle, std::function<void(bool)> OnFetchComplete)
{
    if (!FAutoCompleteEnabled)
        return;
    quint32 formID = 0;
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
    if (ScopeHandle != FScopeHolderHandle) {
        if (FFetchIdentifiersThread) {
            FFetchIdentifiersThread->SetEEMemo(nullptr);
            FFetchIdentifiersThread->Terminate();
            FFetchIdentifiersThread = nullptr;
        }
    } else if (FFetchIdentifiersThread) {
        return; // that fetch already serves this scope
    }
    FScopeHolderHandle = ScopeHandle;
    if (!ThreadCenter)
        return;
    auto *thread = new TFetchIdentifiersThread(this, ScopeHandle, FormID, std::move(OnFetchComplete));
    if (FetchObtainIdentifiers)
        thread->ObtainIdentifiers = FetchObtainIdentifiers;
    FFetchIdentifiersThread = thread;
    ThreadCenter->StartThread(thread, [thread](QThread *) { thread->ThreadDone(); });
}

void TEEAutoCompleteMemo::ForgetFetchIdentifiersThread(TFetchIdentifiersThread *Thread)
{
    if (FFetchIdentifiersThread == Thread)
        FFetchIdentifiersThread = nullptr;
}

void TEEAutoCompleteMemo::ClearIdentifiers()
{
    FScopeHolderHandle = nullptr;
    DiscardDynamicKeywordList(IdentifierListID);
}

void TEEAutoCompleteMemo::SetAutoCompleteCatalogSchema(const QString &Catalog, const QString &Schema)
{
    HandleNeeded();
    FCatalogName = Catalog.toUtf8();
    FSchemaName = Schema.toUtf8();
    ee(olm::eeResetScopePriority, EEHandle());
    if (FSchemaName.isEmpty())
        ee(olm::eeSetScopeLevelPriority, EEHandle(), std::int32_t(1), ScopePriority);
    ee(olm::eeSetScopePriority, EEHandle(), FCatalogName.constData(), FSchemaName.constData(), ScopePriority);
}

// ---- Events

void TEEAutoCompleteMemo::HandleEditorEvent(std::int32_t Code, void *Data)
{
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
    case 14: break;
    case 16:
        if (Data)
            setCursor(*static_cast<const quint8 *>(Data) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        break;
    default: TEEMemo::HandleEditorEvent(Code, Data); break;
    }
}

void TEEAutoCompleteMemo::HandleOnAutoCompleteSessionStarted(OlmSessionStartData &Data)
{
    const QByteArray text(Data.text ? Data.text : "");
    if (FShouldAutoCompleteStart && !FShouldAutoCompleteStart(text)) {
        Data.cancel = 1;
        return;
    }
    if (!FAutoCompleteEnabled || !FScopeHolderHandle)
        return;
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
        if (!Data.triggerCharacter)
            position -= text.size();
        void *suggestions = nullptr;
        if (text == "." && GetIncrementalParsePos() != -1) {
            for (int wait : {300, 700, 2000})
                if (FParserThread->WaitForUpdatedParseResult(wait)) {
                    suggestions = FParserThread->ObtainParserResult(position, true);
                    break;
                }
        } else {
            suggestions = FParserThread->ObtainParserResult(position, false);
        }
        if (suggestions) {
            ee(olm::eeShowAutoCompleteSuggestions, EEHandle(), static_cast<const void *>(suggestions));
            np2FreeSuggestionList(suggestions);
        }
    } else if (!FAutoCompleteParentInfo.isEmpty()) {
        ee(olm::eePrepareAutoCompleteSession, EEHandle(), static_cast<void *>(&Data));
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
    if (text != "$" && text != ".")
        return;
    if (text == "$")
        SetStaticKeywordListVisibility(MongoOperatorList, true);
    // A dot needs the script analysis of the core library to know what
    // stands before it, which this build does not have: the operators'
    // session is the only filtered one.
    if (text == ".")
        return;
    for (std::int32_t list : {1, 2})
        SetStaticKeywordListVisibility(list, false);
    for (std::int32_t list : {IdentifierListID, CallerListID, VariableListID})
        SetDynamicKeywordListVisibility(list, false);
    FIsAutoCompleteListFiltered = true;
    if (OnAutoCompleteSessionStarted)
        OnAutoCompleteSessionStarted(text);
}

void TEEAutoCompleteMemo::HandleOnAutoCompleteSessionStarted_REDIS(OlmSessionStartData &Data)
{
    const QByteArray text(Data.text ? Data.text : "");
    const qint64 position = GetCaret() - text.size();
    const qint64 lineStart = GetLineStartPos(GetLineOfPos(position));
    if (position > lineStart) {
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
    if (FIsAutoCompleteListFiltered) {
        DiscardDynamicKeywordList(DotIdentifierListID);
        ResetKeywordListVisibility();
        FIsAutoCompleteListFiltered = false;
    }
    if (OnAutoCompleteSessionEnded)
        OnAutoCompleteSessionEnded();
}
