/*
 * Runs the parser of an editor in passes on its own thread. In each pass run() queues a snapshot
 * of the text to the main thread, waits for FetchedEvent, parses under SQLLock, sets ParsedEvent
 * and sleeps until woken or a second has gone by. Results go back to the editor through the queue.
 * Everything that queued work touches lives in the reference-counted TShared, so such work may run
 * after the thread object is gone. ParserRefLock guards the context and the result, and is held
 * only to copy or replace them.
 */
#include "ParserThread.h"

#include "CCZelmora.h"
#include "EEAutoCompleteMemo.h"
#include "ZelmoraCipher.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"
#include "libolm.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>

using namespace libkorInterface;

namespace {

// The longest wait for the main thread's snapshot; after it the pass is given up and the loop goes
// on.
constexpr int FetchWaitMs = 10000;
constexpr int SleepMs = 1000;
constexpr std::int32_t VariableWordType = 20;

} // namespace

bool ParserReadsConnType(TCCConnType ConnType)
{
    // Bits 1 to 6, 12 and 13 are set, so a type of value 12 is read and one of value 7 is not. The
    // test against 32 comes first because a shift by 32 or more is undefined.
    constexpr quint32 Mask = 0x307E;
    return ConnType < 32 && (Mask & (quint32(1) << ConnType)) != 0;
}

TParserOps CoreParserOps()
{
    // Each operation checks CoreFacade when it is called, not here, so operations made early still
    // work once the facade exists and do nothing after it is gone.
    TParserOps ops;
    ops.Create = [](TCCConnType connType) { return CoreFacade ? zp2Create(connType) : nullptr; };
    ops.Delete = [](void *context) {
        if (CoreFacade)
            zp2Delete(context);
    };
    ops.ParseQuery = [](void *context, const char *sql, qint64 length, void *target, qint64 incrParsePos,
                        const TSharedParseResult &previous) {
        return CoreFacade ? zp2ParseQuery(context, sql, length, target, incrParsePos, previous)
                          : TSharedParseResult();
    };
    ops.SuggestionList = [](void *context, const char *text, qint64 length, qint64 pos, void *target, void *result,
                            bool needsFetch) {
        return CoreFacade ? zp2AutoCompleteSuggestionList(context, text, length, pos, target, result, needsFetch)
                          : nullptr;
    };
    ops.ScriptVariables = [](const QByteArray &script) {
        return CoreFacade ? ::parseScriptForVariableList(script) : QList<QByteArray>();
    };
    return ops;
}

TParserThread::TParserThread(TEEAutoCompleteMemo *EEMemo, TParserOps Ops)
    : FOps(std::move(Ops)), FEEMemo(EEMemo), FShared(std::make_shared<TShared>())
{
}

TParserThread::~TParserThread() = default;

void TParserThread::Wake() { FShared->SleepEvent.SetEvent(); }

void TParserThread::Stop()
{
    // Terminated is set before the wake-up, so the loop sees it when it comes round. The call does
    // not wait for the thread to end.
    FShared->Terminated = true;
    requestInterruption();
    Wake();
}

void TParserThread::SetPause(bool Paused)
{
    if (FPaused.load() == Paused)
        return;
    FPaused = Paused;
    // A paused thread sleeps without a time limit, so resuming must wake it. Pausing needs no
    // wake-up; the loop notices it before its next pass.
    if (!Paused)
        Wake();
}

void TParserThread::SetParserConnType(TCCConnType ConnType)
{
    if (FParserConnType.load() == ConnType)
        return;
    // The type is stored before FRecreateParser is set, so a thread that sees the flag also reads
    // the new type.
    FParserConnType = ConnType;
    FAbortCurrentPass = true;
    FRecreateParser = true;
    Wake();
}

void TParserThread::SetParserCurrentTargetRef(void *RefObject)
{
    FAbortCurrentPass = true;
    FCurrentTargetRef = RefObject;
}

void TParserThread::TakeSnapshot(TShared &Shared, TEEAutoCompleteMemo *Memo)
{
    // The thread holds this lock while it parses, so the main thread may wait here until a running
    // parse ends.
    QMutexLocker locker(&Shared.SQLLock);
    const qint64 length = Memo->GetTextLength();
    QByteArray text(length + 1, '\0');
    Memo->GetTextCopy(text.data());
    text.truncate(length);
    Shared.SQL = text;
    // ReparseFromStart is only read here and cleared when a parse begins, so a pass that does not
    // parse leaves the request standing. The editor's position is reset afterwards, so that the
    // next snapshot reports only later changes.
    Shared.IncrParsePos = Shared.ReparseFromStart.load() ? 0 : Memo->GetIncrementalParsePos();
    Memo->ResetIncrementalParsePos();
}

void TParserThread::run()
{
    const std::shared_ptr<TShared> shared = FShared;
    const QPointer<TEEAutoCompleteMemo> memo = FEEMemo;
    while (!shared->Terminated.load()) {
        EnsureParserContext(*shared);
        if (FPaused.load()) {
            shared->SleepEvent.WaitFor(-1);
            shared->SleepEvent.ResetEvent();
            continue;
        }
        BeginPass(*shared);
        if (ThreadCenter)
            ThreadCenter->Queue([shared, memo] {
                if (!shared->Terminated.load() && memo && !memo->IsRecreating())
                    TakeSnapshot(*shared, memo);
                // Set even when no snapshot was taken, so the thread does not sit out the full
                // wait. SQL then still holds the earlier text, or null if there was none.
                shared->FetchedEvent.SetEvent();
            });
        if (shared->FetchedEvent.WaitFor(FetchWaitMs)) {
            // The setting counts units of 1048576 bytes: 2 allows 2097152 bytes. Longer text is
            // not parsed, and ObtainParserResult returns null while the result is marked invalid.
            const qint64 limit = qint64(ZelmoraOptions.SyntaxHighlightingSize) * 1048576;
            QMutexLocker sqlLocker(&shared->SQLLock);
            if (shared->SQL.size() > limit) {
                FIsResultValid = false;
            } else {
                ParseSnapshot(shared, memo);
                FAbortCurrentPass = false;
            }
            // Unlocked before the event is set, so a caller woken by it does not run into the text
            // lock.
            sqlLocker.unlock();
            shared->ParsedEvent.SetEvent();
        }
        shared->SleepEvent.WaitFor(SleepMs);
        // Reset only after the wait: a Wake() during the pass leaves the event set, and the next
        // pass starts without a pause.
        shared->SleepEvent.ResetEvent();
    }
    QMutexLocker locker(&shared->ParserRefLock);
    shared->ParseResult = nullptr;
    shared->Context.reset();
}

// A parser context for the connection's kind, made again when asked to; the
// kinds without a parser have none.
void TParserThread::EnsureParserContext(TShared &Shared)
{
    QMutexLocker locker(&Shared.ParserRefLock);
    if (FRecreateParser.load()) {
        Shared.Context.reset();
        Shared.ParseResult = nullptr;
        // With the previous result gone there is nothing to continue from, so the next parse must
        // begin at position 0.
        Shared.ReparseFromStart = true;
        FRecreateParser = false;
    }
    const TCCConnType connType = FParserConnType.load();
    if (!Shared.Context && ParserReadsConnType(connType) && FOps.Create)
        if (void *context = FOps.Create(connType)) {
            // The deleter keeps its own copy of Delete, because the last reference may be dropped
            // after this object is gone. If Create gives null, the next pass tries again.
            const auto remove = FOps.Delete;
            Shared.Context = std::shared_ptr<void>(context, [remove](void *raw) {
                if (remove)
                    remove(raw);
            });
            ++FContextsCreated;
        }
}

void TParserThread::BeginPass(TShared &Shared)
{
    // The snapshot of the previous pass no longer counts; only then does
    // the new pass begin, so that a waiting caller takes its snapshot
    // for this one.
    Shared.FetchedEvent.ResetEvent();
    {
        // A pass that starts after a change of target or type is no
        // longer the one that change aborts.
        QMutexLocker locker(&Shared.PassLock);
        FAbortCurrentPass = false;
        ++Shared.PassNumber;
        Shared.PassStarted.wakeAll();
    }
}

// One pass over the snapshot taken: MongoDB scripts give their variables, the
// others are parsed (on from where the last pass stopped) and the result goes
// to the editor.
void TParserThread::ParseSnapshot(const std::shared_ptr<TShared> &shared, const QPointer<TEEAutoCompleteMemo> &memo)
{
    // SQL is null until a first snapshot has been taken.
    if (!shared->SQL.isNull() && !FAbortCurrentPass.load()) {
        void *target = FCurrentTargetRef.load();
        std::shared_ptr<void> context;
        TSharedParseResult previous;
        {
            // Copied under the lock and used outside it, so the main thread can fetch suggestions
            // from the earlier result while a long parse runs.
            QMutexLocker locker(&shared->ParserRefLock);
            context = shared->Context;
            previous = shared->ParseResult;
        }
        if (FParserConnType.load() == ccMONGODB) {
            VariablesStep(shared->SQL);
        } else if (context && target && !FAbortCurrentPass.load() && FOps.ParseQuery) {
            // Cleared before the parse, so a request made while it runs is kept for the next pass.
            shared->ReparseFromStart = false;
            FLastIncrParsePos = shared->IncrParsePos;
            TSharedParseResult result =
                FOps.ParseQuery(context.get(), shared->SQL.constData(), shared->SQL.size(), target,
                                shared->IncrParsePos, previous);
            {
                QMutexLocker locker(&shared->ParserRefLock);
                shared->ParseResult = result;
            }
            ++FPassesParsed;
            if (ThreadCenter)
                ThreadCenter->Queue([shared, memo] {
                    if (shared->Terminated.load() || !memo || memo->IsRecreating())
                        return;
                    // Reads the result at the time it runs, not the one of its own pass, so late
                    // work in the queue hands over the newest.
                    TSharedParseResult current;
                    {
                        QMutexLocker locker(&shared->ParserRefLock);
                        current = shared->ParseResult;
                    }
                    memo->SetParseResult(current);
                });
        }
        FIsResultValid = true;
    }
}

void TParserThread::VariablesStep(const QByteArray &Script)
{
    const QByteArray digest = AnsiStringToMD5Hex(Script);
    // An unchanged script keeps the list it has, which spares a rebuild on every pass.
    if (digest == FLastVariablesDigest)
        return;
    FLastVariablesDigest = digest;
    const QList<QByteArray> names = FOps.ScriptVariables ? FOps.ScriptVariables(Script) : QList<QByteArray>();
    void *preparator = olm::eeCreateKeywordPreparator ? olm::eeCreateKeywordPreparator() : nullptr;
    void *ranges = olm::eeCreateRangeList ? olm::eeCreateRangeList() : nullptr;
    if (preparator && olm::eeAddKeyword)
        for (const QByteArray &name : names)
            olm::eeAddKeyword(preparator, VariableWordType, name.constData(), name.constData(), "", "", "", 0, ranges);
    if (olm::eeFreeRangeList)
        olm::eeFreeRangeList(ranges);
    // Queued, not synchronized: this thread holds the text lock, which the
    // main thread may be waiting for.
    const std::shared_ptr<TShared> shared = FShared;
    const QPointer<TEEAutoCompleteMemo> memo = FEEMemo;
    if (!ThreadCenter) {
        if (olm::eeFreeKeywordPreparator)
            olm::eeFreeKeywordPreparator(preparator);
        return;
    }
    ThreadCenter->Queue([shared, memo, preparator] {
        if (!shared->Terminated.load() && memo) {
            // The preparator goes to the editor here; when the editor is gone or the thread
            // stopped, the other branch frees it.
            memo->SetDynamicKeywordList(preparator, VariableListID);
            ++shared->VariableListsInstalled;
        } else if (olm::eeFreeKeywordPreparator) {
            olm::eeFreeKeywordPreparator(preparator);
        }
    });
}

// The main thread is blocked in here and cannot run the queued snapshot, so it takes the snapshot
// itself and sets FetchedEvent in its place. Both waits get the full WaitFor_ms: with 500, the two
// together can last about 1000 ms.
bool TParserThread::WaitForUpdatedParseResult(int WaitFor_ms)
{
    const std::shared_ptr<TShared> shared = FShared;
    if (!FEEMemo)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool updated = false;
    Wake();
    bool started = true;
    if (shared->FetchedEvent.WaitFor(0)) {
        // The thread has its snapshot of this pass: wait for the next one.
        QMutexLocker locker(&shared->PassLock);
        const quint64 pass = shared->PassNumber;
        QDeadlineTimer deadline(WaitFor_ms);
        // The wait releases PassLock so that BeginPass can count up, and the number is compared
        // again after each wake-up.
        while (shared->PassNumber == pass)
            if (!shared->PassStarted.wait(&shared->PassLock, deadline))
                break;
        started = shared->PassNumber != pass;
    }
    if (started) {
        // Must come before FetchedEvent is set; otherwise the event of an earlier pass would end
        // the wait at once, or the new one could be wiped out.
        shared->ParsedEvent.ResetEvent();
        TakeSnapshot(*shared, FEEMemo);
        shared->FetchedEvent.SetEvent();
        updated = shared->ParsedEvent.WaitFor(WaitFor_ms);
    }
    QApplication::restoreOverrideCursor();
    return updated;
}

void *TParserThread::ObtainParserResult(qint64 Pos, bool needsFetch)
{
    if (!FEEMemo || !FIsResultValid.load() || !FOps.SuggestionList)
        return nullptr;
    std::shared_ptr<void> context;
    TSharedParseResult result;
    {
        QMutexLocker locker(&FShared->ParserRefLock);
        context = FShared->Context;
        result = FShared->ParseResult;
    }
    if (!result || !context)
        return nullptr;
    // The editor's current text is passed, which may be newer than the parsed snapshot. The local
    // references keep context and result alive during the call, even if the thread replaces them.
    return FOps.SuggestionList(context.get(), FEEMemo->GetTextPointer(), FEEMemo->GetTextLength(), Pos,
                               FCurrentTargetRef.load(), result.GetRawObjectWithCaution(), needsFetch);
}
