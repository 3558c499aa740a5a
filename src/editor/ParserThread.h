// TParserThread: the background parser of an auto-complete editor. Each
// pass copies the editor's text on the main thread, parses it with the core
// library's statement parser against the editor's target, and hands the
// result back; the completion asks it for the suggestions at a position.
// For MongoDB scripts it keeps the script's variables as list 100004.
//
// The parser context and the parse result are reference-counted: the main
// thread keeps what it uses alive for the length of its call, whatever the
// thread does meanwhile.
#pragma once

#include "CCStatementParser.h"
#include "KorInterface.h"
#include "SyncObjects.h"

#include <QByteArray>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>

class TEEAutoCompleteMemo;


// The core library's statement parser as the thread uses it; tests put
// their own in place.
struct TParserOps {
    std::function<void *(libkorInterface::TCCConnType)> Create;
    std::function<void(void *)> Delete;
    std::function<TSharedParseResult(void *context, const char *sql, qint64 length, void *target,
                                     qint64 incrParsePos, const TSharedParseResult &previous)>
        ParseQuery;
    std::function<void *(void *context, const char *text, qint64 length, qint64 pos, void *target, void *result,
                         bool needsFetch)>
        SuggestionList;
    std::function<QList<QByteArray>(const QByteArray &script)> ScriptVariables;
};
// The operations over the program's core-library facade.
TParserOps CoreParserOps();
// Whether the statement parser reads the scripts of the connection type.
bool ParserReadsConnType(libkorInterface::TCCConnType ConnType);

class TParserThread : public QThread
{
    Q_OBJECT
public:
    static constexpr std::int32_t VariableListID = 100004;

    TParserThread(TEEAutoCompleteMemo *EEMemo, TParserOps Ops = CoreParserOps());
    ~TParserThread() override;

    void Wake();
    void Stop();
    bool Terminated() const { return FShared->Terminated.load(); }
    void ReparseFromStart() { FShared->ReparseFromStart = true; }
    void SetPause(bool Paused);
    bool Paused() const { return FPaused.load(); }
    void SetParserConnType(libkorInterface::TCCConnType ConnType);
    void SetParserCurrentTargetRef(void *RefObject);
    // Main thread: waits up to WaitFor_ms for a pass over the text as it is
    // now; true when it came.
    bool WaitForUpdatedParseResult(int WaitFor_ms);
    // Main thread: the suggestion list at Pos, or nil.
    void *ObtainParserResult(qint64 Pos, bool needsFetch);

    // What the passes did, for those who watch the thread.
    int ContextsCreated() const { return FContextsCreated.load(); }
    qint64 LastIncrParsePos() const { return FLastIncrParsePos.load(); }
    bool IsResultValid() const { return FIsResultValid.load(); }
    int PassesParsed() const { return FPassesParsed.load(); }
    int VariableListsInstalled() const { return FShared->VariableListsInstalled.load(); }

protected:
    void run() override;

private:
    // The state the thread and the main thread share.
    struct TShared {
        QMutex ParserRefLock;
        QMutex SQLLock;
        std::shared_ptr<void> Context;
        TSharedParseResult ParseResult;
        QByteArray SQL;
        qint64 IncrParsePos = 0;
        TEvent FetchedEvent{true, false};
        TEvent ParsedEvent{true, false};
        TEvent SleepEvent{true, false};
        QMutex PassLock;
        QWaitCondition PassStarted;
        quint64 PassNumber = 0;
        std::atomic<bool> Terminated{false};
        std::atomic<bool> ReparseFromStart{false};
        std::atomic<int> VariableListsInstalled{0};
    };

    // Main thread: copies the editor's text as the snapshot of the pass.
    static void TakeSnapshot(TShared &Shared, TEEAutoCompleteMemo *Memo);
    void VariablesStep(const QByteArray &Script);
    void EnsureParserContext(TShared &Shared);
    void BeginPass(TShared &Shared);
    void ParseSnapshot(const std::shared_ptr<TShared> &shared, const QPointer<TEEAutoCompleteMemo> &memo);

    TParserOps FOps;
    QPointer<TEEAutoCompleteMemo> FEEMemo;
    std::shared_ptr<TShared> FShared;
    std::atomic<libkorInterface::TCCConnType> FParserConnType{libkorInterface::ccUnknown};
    std::atomic<void *> FCurrentTargetRef{nullptr};
    std::atomic<bool> FRecreateParser{false};
    std::atomic<bool> FPaused{false};
    std::atomic<bool> FAbortCurrentPass{false};
    std::atomic<bool> FIsResultValid{false};
    std::atomic<int> FContextsCreated{0};
    std::atomic<qint64> FLastIncrParsePos{0};
    std::atomic<int> FPassesParsed{0};
    QByteArray FLastVariablesDigest;
};
