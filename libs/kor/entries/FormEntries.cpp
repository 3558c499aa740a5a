// Form services and design forms (forms/FormService.h, forms/DesignScripts.h).
#include "KorEntryDecls.h"

#include "KorInterface.h"
#include "forms/DesignScripts.h"
#include "forms/FormMessages.h"
#include "forms/FormService.h"
#include "forms/PropertyTexts.h"
#include "pipeline/AggregationPipelineForm.h"
#include "pipeline/FindBuilderObject.h"
#include "tableview/TableViewFormRecord.h"
#include "store/Context.h"
#include "store/KorText.h"
#include "text/JsonBeautifier.h"
#include "tree/ObjectOperations.h"

#include <string>
#include <vector>

namespace forms = korlib::forms;

namespace {

// A null pointer becomes an empty string, because building std::string from null is undefined
// behaviour. The services therefore cannot tell a null argument from an empty one.
std::string textOf(const char *text) { return text ? std::string(text) : std::string(); }

// Nearly every entry below starts here: look the service up by context and handle, test the
// result, then forward the call. The shared pointer each entry holds keeps the service alive until
// that call ends, even if the call itself leads to the service being removed from the registry.
std::shared_ptr<forms::FormService> serviceOf(void *context, void *formService)
{
    return forms::services::find(context, formService);
}

// Hands out text (nil for none) through out.
void handOut(char **out, const std::optional<std::string> &text)
{
    // A null out means the caller doesn't want the text, and nothing is written. Otherwise *out is
    // always set, to nullptr when there is no text, so the caller never reads an uninitialised
    // pointer. An empty but present string is still handed out as text, which keeps "empty"
    // distinct from "none".
    if (out)
        *out = text ? korlib::handOutText(*text) : nullptr;
}

} // namespace

// ---- Life --------------------------------------------------------------------------

extern "C" void *kor_createFormService(void *context, std::uint32_t formTypeIndex)
{
    // The kinds must exist before the service is created, so this comes ahead of create(). It runs
    // for each form of this type, not only the first one.
    if (formTypeIndex == libkorInterface::FormTypeFindBuilderForm_MONGODB)
        korlib::pipeline::findbuilder::ensureKinds();
    // The same order holds for the table view's record kind: ensured first, then the service is
    // created.
    if (formTypeIndex == libkorInterface::FormTypeTableView)
        korlib::tableview::record::ensureKind();
    // The caller gets a bare pointer as its handle, while the shared pointer returned by create()
    // ends with this statement. The handle takes no share in ownership, so the service lives only
    // as long as another owner holds it, until kor_deleteFormService removes it.
    return forms::services::create(context, formTypeIndex).get();
}

// The pipeline is closed before the service is removed, so its worker is released while the
// service is still registered. Closing takes only the service handle and doesn't depend on the
// context being found. The handle must not be used after this call.
extern "C" void kor_deleteFormService(void *context, void *formService)
{
    // A pipeline's worker still asking the server lets go now.
    korlib::pipeline::closePipelineOfService(formService);
    forms::services::remove(context, formService);
}

extern "C" void kor_openFormService(void *context, void *formService)
{
    // An unknown service is ignored without any sign to the caller. The other entries here that
    // return nothing and act on a service do the same.
    if (auto service = serviceOf(context, formService))
        service->open();
}

extern "C" void kor_closeFormService(void *context, void *formService)
{
    if (auto service = serviceOf(context, formService))
        service->close();
}

extern "C" void *kor_getFormServiceUsingHolder(void *context, void *formService)
{
    auto service = serviceOf(context, formService);
    // Null has two meanings here: there is no such service, or the service has no holder. The
    // caller can't tell them apart from this answer.
    return service ? service->usingHolder() : nullptr;
}

extern "C" void kor_setFormServiceUsingHolder(void *context, void *formService, void *usingHolder)
{
    if (auto service = serviceOf(context, formService))
        service->setUsingHolder(usingHolder);
}

extern "C" void *kor_obtainFormServiceCMFormRef(void *context, void *formService)
{
    auto service = serviceOf(context, formService);
    // The object is returned as a plain pointer, and this entry takes no reference on the caller's
    // behalf.
    return service ? service->formObject() : nullptr;
}

extern "C" ZBool kor_obtainFormServiceIsUsingUnderHolder(void *context, void *formService, void *holder)
{
    auto service = serviceOf(context, formService);
    // The && binds tighter than the conditional, so the whole test chooses between 1 and 0, and a
    // missing service answers 0 before isUsingUnder is reached.
    return service && service->isUsingUnder(holder) ? 1 : 0;
}

// ---- Callbacks -----------------------------------------------------------------------

extern "C" void kor_designFormSetDirtyObjectUpdatedCallback(void *context, void *formService,
                                                            void (*callback)(void *formService, void *dirtyObject))
{
    // The callback is stored through the service and is declared to receive the service handle and
    // the dirty object, so one function can serve several forms and tell them apart by the handle.
    if (auto service = serviceOf(context, formService))
        service->setDirtyObjectUpdatedCallback(callback);
}

extern "C" void kor_designFormRecoverableSetRecoveryInfo(void *context, void *formService, void *window,
                                                         std::int64_t formID, void *autoSaveCallback,
                                                         void *recoverCallback, void *jumpInfo)
{
    // The final false is the only difference from the WithKey entry below. Both fill the same
    // record in the same member order, so a member added to that record has to be added in both
    // places.
    if (auto service = serviceOf(context, formService))
        service->setRecoveryInfo({window, formID, autoSaveCallback, recoverCallback, jumpInfo, false});
}

extern "C" void kor_designFormRecoverableSetRecoveryInfoWithKey(void *context, void *formService, void *window,
                                                                std::int64_t formID, void *autoSaveCallback,
                                                                void *recoverCallback, void *jumpInfo)
{
    // True marks the recovery info as the variant with a key; everything else matches the entry
    // above.
    if (auto service = serviceOf(context, formService))
        service->setRecoveryInfo({window, formID, autoSaveCallback, recoverCallback, jumpInfo, true});
}

extern "C" void kor_designFormRecoverableSetIsFormModifiedCallback(void *context, void *formService, void *window,
                                                                   std::int64_t formID, void *callback)
{
    // The modified query has its own window, form ID and callback, set independently of the
    // recovery info above.
    if (auto service = serviceOf(context, formService))
        service->setModifiedQuery({window, formID, callback});
}

// ---- Preparing, loading and saving ------------------------------------------------------

extern "C" void kor_designFormPrepareDuplicateObject(void *context, void *formService, void *object)
{
    if (auto service = serviceOf(context, formService))
        service->prepareDuplicate(object);
}

extern "C" void kor_designFormPrepareExistingObject(void *context, void *formService, void *object)
{
    if (auto service = serviceOf(context, formService))
        service->prepareExisting(object);
}

extern "C" void kor_designFormPrepareNewObject(void *context, void *formService, void *parent,
                                               std::uint32_t objectTypeIndex)
{
    if (auto service = serviceOf(context, formService))
        service->prepareNew(parent, objectTypeIndex);
}

extern "C" void kor_designFormPrepareExternalFileSource(void *context, void *formService, const char *filePath,
                                                        void *parent)
{
    // A null path arrives at the service as an empty path, not as a refusal to prepare.
    if (auto service = serviceOf(context, formService))
        service->prepareExternalFile(textOf(filePath), parent);
}

extern "C" ZBool kor_designFormFetch(void *context, void *formService)
{
    auto service = serviceOf(context, formService);
    // 0 covers both a failed fetch and a service that wasn't found.
    return service && service->fetch() ? 1 : 0;
}

extern "C" ZBool kor_designFormIsNew(void *context, void *formService)
{
    auto service = serviceOf(context, formService);
    // An unknown service also answers 0, so 0 alone doesn't prove that the form edits an existing
    // object.
    return service && service->isNew() ? 1 : 0;
}

extern "C" ZBool kor_designFormIsUsingExternalFileSource(void *context, void *formService)
{
    auto service = serviceOf(context, formService);
    return service && service->isUsingExternalFile() ? 1 : 0;
}

extern "C" std::uint32_t kor_designFormObtainDesignFormMode(void *context, void *formService)
{
    auto service = serviceOf(context, formService);
    // A missing service is treated as mode None, and None has no case of its own. It falls to the
    // default, so the caller reads DesignFormModeEditObject for it, just as for a real edit. A new
    // design mode would also be reported as editing until it gets its own case.
    switch (service ? service->mode() : forms::DesignMode::None) {
    case forms::DesignMode::NewObject:
        return libkorInterface::DesignFormModeNewObject;
    case forms::DesignMode::DuplicateObject:
        return libkorInterface::DesignFormModeDuplicateObject;
    default:
        return libkorInterface::DesignFormModeEditObject;
    }
}

extern "C" std::int32_t kor_designFormSave(void *context, void *formService, ZBool saveAs)
{
    auto service = serviceOf(context, formService);
    // The service's own result code is passed on unchanged. Without a service the answer is
    // SaveFail, so the caller needs no separate check. Any nonzero saveAs counts as true.
    return service ? service->save(saveAs != 0) : forms::SaveFail;
}

extern "C" void *kor_designFormGetContextObjectRef(void *context, void *formService)
{
    auto service = serviceOf(context, formService);
    return service ? service->contextObject() : nullptr;
}

extern "C" void *kor_designFormGetDirtyObjectRef(void *context, void *formService)
{
    auto service = serviceOf(context, formService);
    // The dirty object of this interface is the service's working copy. It is handed out as a
    // plain pointer, so changes made through it act on the service's own copy.
    return service ? service->workingCopy() : nullptr;
}

extern "C" void kor_designFormChangeDirtyObjectParentHolder(void *context, void *formService, void *holder)
{
    if (auto service = serviceOf(context, formService))
        service->changeWorkingCopyParent(holder);
}

extern "C" ZBool kor_designFormIsNameAvailable(void *context, void *formService, const char *name)
{
    auto service = serviceOf(context, formService);
    // No service means "not available", so a name is never approved without a service to check it.
    // A null name is checked as an empty one.
    return service && service->isNameAvailable(textOf(name)) ? 1 : 0;
}

extern "C" void *kor_designFormGetShortcutVariant(void *context, void *formService)
{
    auto service = serviceOf(context, formService);
    return service ? service->shortcutSheet() : nullptr;
}

// ---- Property sets and texts ------------------------------------------------------

extern "C" void kor_designFormObtainProperties_General(void *context, void *formService, std::uint32_t objectType,
                                                       char **numbers)
{
    // The service is looked up only as a gate: the numbers depend on the object type alone. With
    // no service, *numbers is still set, to nullptr.
    handOut(numbers, serviceOf(context, formService) ? forms::kindPropertyNumbers(objectType) : std::nullopt);
}

extern "C" void kor_designFormObtainProperties_ObjectRelated(void *context, void *formService, void *object,
                                                             char **numbers)
{
    // Here the numbers come from the object itself, not from its type, with the same gate on the
    // service.
    handOut(numbers, serviceOf(context, formService) ? forms::objectPropertyNumbers(object) : std::nullopt);
}

extern "C" void kor_designFormSetConcatedPropertiesString(void *object, const char *text, std::int32_t property,
                                                          std::int32_t)
{
    // No context or service is involved: the property is set directly on the object. The last
    // integer is accepted but not used, and a null text is set as an empty one.
    forms::setConcatenatedProperty(object, property, textOf(text));
}

extern "C" void kor_designFormObtainConcatedPropertiesString(void *object, std::int32_t property, std::int32_t,
                                                             char **text)
{
    handOut(text, forms::concatenatedProperty(object, property));
}

extern "C" ZBool kor_designFormValidateJSON(void *context, void *formService, const char *json)
{
    // The beautifier doubles as the validator: JSON counts as valid when it yields a result, and
    // the beautified text is thrown away. A missing service answers 0, the same as invalid JSON.
    return serviceOf(context, formService) && korlib::beautifyJson(textOf(json)) ? 1 : 0;
}

// ---- SQL ----------------------------------------------------------------------------

extern "C" void kor_designFormObtainSQL(void *context, void *formService, ZBool saveAs, const char *newName,
                                        char **sql)
{
    auto service = serviceOf(context, formService);
    // The new name is passed even when saveAs is 0, and a null one arrives as empty, so the
    // service decides whether it matters.
    handOut(sql, service ? service->sqlForSave(saveAs != 0, textOf(newName)) : std::nullopt);
}

extern "C" void kor_designFormObtainSQLForPreviewType(void *context, void *formService, std::int32_t previewType,
                                                      char **sql)
{
    auto service = serviceOf(context, formService);
    handOut(sql, service ? service->sqlForPreview(previewType) : std::nullopt);
}

extern "C" ZBool kor_designFormSQLtoDirtyObject(void *context, void *formService, const char *sql,
                                                ZBool uniquifyConflictingName)
{
    auto service = serviceOf(context, formService);
    // The SQL goes the other way here, from text into the working copy. A 0 can mean a missing
    // service as well as SQL that wasn't taken over.
    return service && service->sqlToWorkingCopy(textOf(sql), uniquifyConflictingName != 0) ? 1 : 0;
}

// ---- Profiles and actions -------------------------------------------------------------

extern "C" ZBool kor_formLoadProfile(void *context, void *formService, void *profile, const char *filePath)
{
    auto service = serviceOf(context, formService);
    return service && service->loadProfile(profile, textOf(filePath)) ? 1 : 0;
}

extern "C" ZBool kor_formSaveProfile(void *context, void *formService)
{
    auto service = serviceOf(context, formService);
    return service && service->saveProfile() ? 1 : 0;
}

extern "C" ZBool kor_formSaveAsNewProfile(void *context, void *formService, const char *newName)
{
    auto service = serviceOf(context, formService);
    return service && service->saveAsNewProfile(textOf(newName)) ? 1 : 0;
}

extern "C" void kor_formPerformActionWithMap(void *context, void *formService, void *map, const char *)
{
    // Only the map reaches the service; the trailing string parameter is ignored.
    if (auto service = serviceOf(context, formService))
        service->performAction(map);
}

// ---- Control services, schemas and derived scripts ---------------------------------------

extern "C" void *kor_designFormGetControlService(void *context, void *formService, std::uint32_t controlServiceKey)
{
    auto service = serviceOf(context, formService);
    return service ? service->controlService(controlServiceKey) : nullptr;
}

extern "C" ZBool kor_designFormSchemaCreate(void *context, void *server, const char *name)
{
    // There is no form service among the arguments, so the context is checked instead. An unknown
    // context returns 0 with no message, unlike a failed creation, which shows one.
    if (!korlib::Context::find(context))
        return 0;
    const korlib::drivers::Status status = korlib::dbtree::createSchema(context, server, textOf(name));
    // A Status converts to true on success. On failure its message is shown here, so the caller
    // only has to react to the 0 and should not report the error again.
    if (!status)
        forms::showError(status.message);
    return status ? 1 : 0;
}

extern "C" void kor_designFormObtainQueryScript(void *context, void *object, std::int32_t property, ZBool explain,
                                                char **script)
{
    // The context only has to exist; it isn't passed on, and the script is built from the object
    // and the property.
    handOut(script, korlib::Context::find(context) ? forms::queryScript(object, property, explain != 0) : std::nullopt);
}

extern "C" void kor_designFormGuessStageExpression(void *context, const char *stageOperator, std::uint32_t connType,
                                                   std::int32_t, char **expression)
{
    // The integer parameter between the connection type and the output is ignored.
    handOut(expression,
            korlib::Context::find(context) ? forms::stageExpression(textOf(stageOperator), connType) : std::nullopt);
}

extern "C" void kor_designFormObtainExecFunctionScript(void *context, void *object, const char *script,
                                                       char **execScript)
{
    handOut(execScript,
            korlib::Context::find(context) ? forms::execRoutineScript(object, textOf(script)) : std::nullopt);
}

extern "C" void kor_designFormObtainJSONSchemaPropertySupport(void *context, void *object, std::uint8_t flag,
                                                              char **numbers)
{
    // The flag is reduced to a bool, so 1, 2 and 255 all give the same result.
    handOut(numbers,
            korlib::Context::find(context) ? forms::jsonSchemaPropertyNumbers(object, flag != 0) : std::nullopt);
}

extern "C" void kor_designFormObtainClipboardText(void *context, void *formService, void *objects, char **text)
{
    std::vector<void *> handles;
    // A null vector counts as empty, which avoids asking for the count of nothing. With three
    // objects the loop reads items 0, 1 and 2 in order, so the clipboard text is built from the
    // handles in the caller's order.
    const std::int32_t count = objects ? kor_handleVectorCount(objects) : 0;
    for (std::int32_t i = 0; i < count; ++i)
        handles.push_back(kor_handleVectorItem(objects, i));
    // The handles are collected before the service is checked, and without a service they are
    // simply dropped and *text becomes nullptr.
    handOut(text, serviceOf(context, formService) ? forms::clipboardText(handles) : std::nullopt);
}
