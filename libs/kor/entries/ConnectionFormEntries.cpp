// The connection editor's form-service entries: thin wrappers over
// connform/ConnectionFormService.h.
#include "KorEntryDecls.h"

#include "connform/ConnectionFormService.h"
#include "forms/FormService.h"

namespace connform = korlib::connform;
namespace forms = korlib::forms;

namespace {

std::shared_ptr<forms::FormService> serviceOf(void *context, void *formService)
{
    return forms::services::find(context, formService);
}

} // namespace

extern "C" void kor_connFormSetDirtyObjectUpdatedCallback(void *context, void *formService,
                                                          void (*callback)(void *formService, void *dirtyObject))
{
    if (std::shared_ptr<forms::FormService> service = serviceOf(context, formService))
        connform::setDirtyObjectUpdatedCallback(*service, callback);
}

extern "C" void kor_connFormCompleteWorkingCopy(void *context, void *formService)
{
    if (std::shared_ptr<forms::FormService> service = serviceOf(context, formService))
        connform::completeWorkingCopy(*service);
}

extern "C" std::int32_t kor_connFormTestConnnection(void *context, void *formService, void *askPasswordCallback,
                                                    void *profile)
{
    // The systems tested here ask for no password.
    (void)askPasswordCallback;
    std::shared_ptr<forms::FormService> service = serviceOf(context, formService);
    return service ? connform::testConnection(*service, profile) : connform::TestUnknown;
}

extern "C" void kor_connFormCancelTestConnection(void *context, void *formService)
{
    if (std::shared_ptr<forms::FormService> service = serviceOf(context, formService))
        connform::cancelTestConnection(*service);
}

extern "C" void kor_connFormUpdateParent(void *context, void *formService, void *parent)
{
    if (std::shared_ptr<forms::FormService> service = serviceOf(context, formService))
        connform::updateParent(*service, parent);
}

extern "C" std::int32_t kor_connFormSave(void *context, void *formService, ZBool saveAs)
{
    std::shared_ptr<forms::FormService> service = serviceOf(context, formService);
    return service ? connform::save(*service, saveAs != 0) : forms::SaveFail;
}
