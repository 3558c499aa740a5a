// The connection editor's form-service entries: thin wrappers over
// connform/ConnectionFormService.h.
#include "KorEntryDecls.h"

#include "connform/ConnectionFormService.h"
#include "connform/ConnectionLinks.h"
#include "store/KorText.h"
#include "forms/FormMessages.h"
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
    std::shared_ptr<forms::FormService> service = serviceOf(context, formService);
    return service ? connform::testConnection(*service, profile,
                                              reinterpret_cast<KorPopAskConnPasswordDialogFn>(askPasswordCallback))
                   : connform::TestUnknown;
}

extern "C" ZBool kor_connFormDiscoverMembers(void *context, void *formService)
{
    std::shared_ptr<forms::FormService> service = serviceOf(context, formService);
    return service && connform::discoverMembers(*service) ? 1 : 0;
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

extern "C" void *kor_connFormDuplicateProfile(void *context, void *formService, void *profile)
{
    std::shared_ptr<forms::FormService> service = serviceOf(context, formService);
    return service ? connform::duplicateProfile(*service, profile) : nullptr;
}

extern "C" void *kor_connFormAddProfile(void *context, void *formService)
{
    std::shared_ptr<forms::FormService> service = serviceOf(context, formService);
    return service ? connform::addProfile(*service) : nullptr;
}

extern "C" ZBool kor_connFormRenameProfile(void *context, void *formService, void *profile, const char *newName)
{
    std::shared_ptr<forms::FormService> service = serviceOf(context, formService);
    return service && newName && connform::renameProfile(*service, profile, newName) ? 1 : 0;
}

extern "C" char *kor_connFormExportToZelmoraURI(void *context, void *formService, void *profile)
{
    std::shared_ptr<forms::FormService> service = serviceOf(context, formService);
    return service ? korlib::handOutText(connform::exportToZelmoraURI(*service, profile)) : nullptr;
}

extern "C" char *kor_connFormExportToURI(void *context, void *formService, void *profile)
{
    std::shared_ptr<forms::FormService> service = serviceOf(context, formService);
    return service ? korlib::handOutText(connform::exportToURI(*service, profile)) : nullptr;
}

extern "C" ZBool kor_connFormImportFromZelmoraURI(void *context, void *formService, void *profile, const char *uri)
{
    std::shared_ptr<forms::FormService> service = serviceOf(context, formService);
    return service && uri && connform::importFromZelmoraURI(*service, profile, uri) ? 1 : 0;
}

extern "C" ZBool kor_connFormImportFromURI(void *context, void *formService, void *profile, const char *uri)
{
    std::shared_ptr<forms::FormService> service = serviceOf(context, formService);
    return service && uri && connform::importFromURI(*service, profile, uri) ? 1 : 0;
}

// No connection here lists stored functions or packages: there is nothing to
// run or debug, and the user is told so.
extern "C" void kor_obtainFunctionRunSQL(void *, void *, char **sql)
{
    if (sql)
        *sql = nullptr;
    korlib::forms::showError("Stored functions and packages cannot be run here.");
}

extern "C" ZBool kor_checkFunctionIsDebuggable(void *, void *, ZBool muteError)
{
    if (!muteError)
        korlib::forms::showError("Stored functions and packages cannot be debugged here.");
    return 0;
}
