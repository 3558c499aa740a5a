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
    TCCZelmora *facade = CoreFacade;
    TZelmoraThreadCenter *threads = ThreadCenter;
    if (!facade || !threads || !handle)
        return;
    void *service = facade->createControlService();
    facade->controlBeginUse(service, handle);
    auto worker = [=] {
        StringObjectList strings;
        std::exception_ptr failure;
        try {
            facade->controlFetch(service, handle, &strings);
        } catch (...) {
            failure = std::current_exception();
        }
        facade->controlEndUse(service, handle);
        facade->deleteControlService(service);
        if (failure)
            std::rethrow_exception(failure);
        threads->Synchronize([&] {
            if (IsControlObjectAlive(liveObjectID))
                apply(strings);
        });
    };
    try {
        threads->StartThread(worker);
    } catch (...) {
        facade->controlEndUse(service, handle);
        facade->deleteControlService(service);
        throw;
    }
}
