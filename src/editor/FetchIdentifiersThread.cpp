#include "FetchIdentifiersThread.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "EEAutoCompleteMemo.h"
#include "PasswordPrompt.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libolm.h"

using namespace libkorInterface;

namespace {

// Fills the holder's cache from the server when it was never filled: the
// tables and views below it and their fields. A holder that is a connection
// itself (a stored query names only its connection) is filled with what
// the connection holds, so that its editor has names to offer too.
void fillCacheWhenNeverFetched(void *holder)
{
    if (!CoreFacade || !ZelmoraOptions.AutoUpdateCodeCompletionInfo)
        return;
    void *fetchHolder = CoreFacade->idCacheObtainFetchHolder(holder, true);
    if (!fetchHolder || CoreFacade->idCacheObtainLastUpdateTime(fetchHolder) != -1 ||
        CoreFacade->idCacheHolderHasTooManyIdentifiers(fetchHolder))
        return;
    void *server = kor::objectGetServer ? kor::objectGetServer(fetchHolder) : nullptr;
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
        void *fetchHolder = CoreFacade->idCacheObtainFetchHolder(scope, true);
        CoreFacade->idCacheObtainIdentifiers(fetchHolder ? fetchHolder : scope, 0,
                                             reinterpret_cast<TCCZelmora::IdentifierDataCallback>(callback),
                                             preparator);
    };
}

void TFetchIdentifiersThread::run()
{
    void *preparator = nullptr;
    void *callback = nullptr;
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
    if (preparator && callback && !Terminated() && ObtainIdentifiers)
        ObtainIdentifiers(FScopeHolderHandle, callback, preparator);
    onMain([&] {
        if (IsFormAlive(FFormID) && FEEMemo && !Terminated() && preparator) {
            TEEAutoCompleteMemo *memo = FEEMemo;
            memo->DiscardDynamicKeywordList(TEEAutoCompleteMemo::IdentifierListID);
            memo->SetDynamicKeywordList(preparator, TEEAutoCompleteMemo::IdentifierListID);
            memo->SetScopeHolderHandle(FScopeHolderHandle);
            preparator = nullptr;
        }
    });
    if (preparator && olm::eeFreeKeywordPreparator)
        olm::eeFreeKeywordPreparator(preparator);
}

void TFetchIdentifiersThread::ThreadDone()
{
    if (FEEMemo && FEEMemo->FetchIdentifiersThread() == this)
        FEEMemo->ForgetFetchIdentifiersThread(this);
    if (FOnFetchComplete && IsFormAlive(FFormID))
        FOnFetchComplete(!Terminated());
}
