/*
 * Fetches the names that completion offers on a worker thread and installs them in the editor on
 * the main thread. run() goes through ThreadCenter->Synchronize twice: first to get a preparator
 * and a callback, then to install the preparator as the identifier list. Between the two,
 * ObtainIdentifiers fills it from the cache, after a server fetch if that cache was never filled.
 * The form or the editor may go away during the fetch, so both trips check for them.
 */
#include "FetchIdentifiersThread.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "EEAutoCompleteMemo.h"
#include "ParserThread.h"
#include "PasswordPrompt.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libolm.h"

using namespace libkorInterface;

namespace {

// The holder whose cache serves the names of holder: its schema or
// database, or, for a SQL connection named alone (a stored query names only
// its connection), the connection with all it holds.
void *fetchHolderOf(void *holder)
{
    const bool sqlConnection =
        kor::objectGetConnType && ParserReadsConnType(static_cast<TCCConnType>(kor::objectGetConnType(holder)));
    // CoreFacade is not checked here, because both callers return early without it.
    return CoreFacade->idCacheObtainFetchHolder(holder, sqlConnection);
}

// Fills the holder's cache from the server when it was never filled: the
// tables and views below it and their fields.
void fillCacheWhenNeverFetched(void *holder)
{
    if (!CoreFacade || !ZelmoraOptions.AutoUpdateCodeCompletionInfo)
        return;
    void *fetchHolder = fetchHolderOf(holder);
    // An update time of -1 stands for never filled. With another value, or with too many
    // identifiers, the cache is left as it is.
    if (!fetchHolder || CoreFacade->idCacheObtainLastUpdateTime(fetchHolder) != -1 ||
        CoreFacade->idCacheHolderHasTooManyIdentifiers(fetchHolder))
        return;
    void *server = kor::objectGetServer ? kor::objectGetServer(fetchHolder) : nullptr;
    // endUseConnection below is called whether or not this succeeds.
    if (CoreFacade->beginUseConnection(server, true, AskPasswordCallback)) {
        if (CoreObjectFetcher) {
            CoreObjectFetcher->fetchTablesComplete(fetchHolder, FetchScopeAtContainer);
            CoreObjectFetcher->fetchViewsComplete(fetchHolder, FetchScopeAtContainer);
            CoreObjectFetcher->fetchTableFieldsComplete(fetchHolder, FetchScopeUnderContainer);
        }
        CoreFacade->idCacheFetchCacheObjectIdentifiers(fetchHolder, ZelmoraOptions.IdCacheFetchSystemObjects);
    }
    CoreFacade->endUseConnection(server);
}

} // namespace

TFetchIdentifiersThread::TFetchIdentifiersThread(TEEAutoCompleteMemo *EEMemo, void *ScopeHolderHandle,
                                                 quint32 FormID, std::function<void(bool)> OnFetchComplete)
    : FEEMemo(EEMemo), FScopeHolderHandle(ScopeHolderHandle), FFormID(FormID),
      FOnFetchComplete(std::move(OnFetchComplete))
{
    ObtainIdentifiers = [](void *scope, void *callback, void *preparator) {
        if (!CoreFacade)
            return;
        fillCacheWhenNeverFetched(scope);
        void *fetchHolder = fetchHolderOf(scope);
        // The scope itself is asked when no fetch holder is found for it.
        CoreFacade->idCacheObtainIdentifiers(fetchHolder ? fetchHolder : scope, 0,
                                             reinterpret_cast<TCCZelmora::IdentifierDataCallback>(callback),
                                             preparator);
    };
}

void TFetchIdentifiersThread::run()
{
    void *preparator = nullptr;
    void *callback = nullptr;
    // Without a ThreadCenter the work is dropped, so preparator stays null and nothing is fetched.
    // The work refers to locals of run(), so Synchronize must not return before it is done.
    const auto onMain = [](const std::function<void()> &work) {
        if (ThreadCenter)
            ThreadCenter->Synchronize(work);
    };
    onMain([&] {
        if (IsFormAlive(FFormID) && FEEMemo) {
            preparator = FEEMemo->CreateKeywordPreparator();
            callback = olm::eeGetIdentifierCallbackHandler
                           ? reinterpret_cast<void *>(olm::eeGetIdentifierCallbackHandler())
                           : nullptr;
        }
    });
    // Terminate() does not interrupt this call; the check after it keeps the result from being
    // installed.
    if (preparator && callback && !Terminated() && ObtainIdentifiers)
        ObtainIdentifiers(FScopeHolderHandle, callback, preparator);
    onMain([&] {
        if (IsFormAlive(FFormID) && FEEMemo && !Terminated() && preparator) {
            TEEAutoCompleteMemo *memo = FEEMemo;
            memo->DiscardDynamicKeywordList(TEEAutoCompleteMemo::IdentifierListID);
            memo->SetDynamicKeywordList(preparator, TEEAutoCompleteMemo::IdentifierListID);
            memo->SetScopeHolderHandle(FScopeHolderHandle);
            // The editor has the preparator now. Null keeps the end of run() from freeing it,
            // which it does in the other cases.
            preparator = nullptr;
        }
    });
    if (preparator && olm::eeFreeKeywordPreparator)
        olm::eeFreeKeywordPreparator(preparator);
}

// The comparison with this leaves a newer thread of the editor in place. The callback gets true
// unless Terminate() was called, and is skipped once the form is gone.
void TFetchIdentifiersThread::ThreadDone()
{
    if (FEEMemo && FEEMemo->FetchIdentifiersThread() == this)
        FEEMemo->ForgetFetchIdentifiersThread(this);
    if (FOnFetchComplete && IsFormAlive(FFormID))
        FOnFetchComplete(!Terminated());
}
