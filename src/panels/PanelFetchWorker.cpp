/*
 * Fetches the lists of one or more descriptions on a worker thread and passes them to a callback;
 * the one-handle entry point is a chain of length one. Uses are begun before the thread starts and
 * ended once per handle, by the worker or, if it could not be started, by the caller. The fetched
 * lists live on the worker's stack, so a callback must copy whatever it wants to keep.
 */
#include "PanelFetchWorker.h"

#include "CCZelmora.h"
#include "CMControl.h"
#include "ControlImages.h"
#include "StringListTarget.h"
#include "ZelmoraThreadCenter.h"

#include <exception>

bool DescribesComboBox(void *handle)
{
    if (!handle)
        return false;
    TCMControlBase probe;
    probe.FCCHandle = handle;
    TCMAccessBracket bracket(probe, TCMAccessBracket::Unsafe);
    return probe.readInt(0, -1) == libkorInterface::ControlKindComboBox;
}

QStringList TextsOf(const StringObjectList &list)
{
    QStringList texts;
    for (qsizetype i = 0; i < list.Count(); ++i)
        texts.append(list.Strings(i));
    return texts;
}

void StartPanelListFetch(void *handle, quint64 liveObjectID, std::function<void(const StringObjectList &list)> apply)
{
    if (!handle)
        return;
    StartPanelChainFetch({handle}, liveObjectID,
                         [apply = std::move(apply)](const TPanelFetchedLists &lists) { apply(*lists.front()); });
}

void StartPanelChainFetch(const QList<void *> &handles, quint64 liveObjectID,
                          std::function<void(const TPanelFetchedLists &lists)> apply)
{
    TCCZelmora *facade = CoreFacade;
    TZelmoraThreadCenter *threads = ThreadCenter;
    if (!facade || !threads || handles.isEmpty() || handles.contains(nullptr))
        return;
    void *service = facade->createControlService();
    for (void *handle : handles)
        facade->controlBeginUse(service, handle);
    auto worker = [=] {
        TPanelFetchedLists lists;
        std::exception_ptr failure;
        for (void *handle : handles) {
            lists.push_back(std::make_unique<StringObjectList>());
            try {
                // After one failure the later fetches are skipped but their uses still end: if B
                // of A, B, C throws, C is not fetched, yet all three are released.
                if (!failure)
                    facade->controlFetch(service, handle, lists.back().get());
            } catch (...) {
                failure = std::current_exception();
            }
            facade->controlEndUse(service, handle);
        }
        facade->deleteControlService(service);
        if (failure)
            std::rethrow_exception(failure);
        // Capturing the local lists by reference works because this call blocks until the callback
        // has returned.
        threads->Synchronize([&] {
            if (IsControlObjectAlive(liveObjectID))
                apply(lists);
        });
    };
    try {
        threads->StartThread(worker);
    } catch (...) {
        // The worker never ran, so the uses and the service are given back here.
        for (void *handle : handles)
            facade->controlEndUse(service, handle);
        facade->deleteControlService(service);
        throw;
    }
}
