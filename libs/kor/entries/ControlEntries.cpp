// Control services behind the property panels: each entry finds the service
// and the description and hands the call to the description's tree.
#include "HandleVectors.h"
#include "KorEntryDecls.h"

#include "KorInterface.h"
#include "controls/ControlServices.h"
#include "controls/ControlTree.h"
#include "store/KorText.h"
#include "store/ObjectStore.h"

#include <memory>
#include <vector>

namespace c = korlib::controls;

namespace {

// What one call works on: the service, the object and its tree.
struct Target {
    std::shared_ptr<c::ControlService> service;
    korlib::KorObject *object = nullptr;
    std::shared_ptr<c::ControlTree> tree;
    explicit operator bool() const { return service && object && tree; }
};

Target targetOf(void *context, void *service, void *object)
{
    Target target;
    target.service = c::services::find(context, service);
    if (!target.service)
        return {};
    target.object = korlib::ObjectStore::instance().find(object);
    if (!target.object)
        return {};
    target.tree = c::treeOf(object);
    return target;
}

} // namespace

extern "C" void *kor_createControlService(void *context) { return c::services::create(context); }

extern "C" void kor_deleteControlService(void *context, void *service) { c::services::remove(context, service); }

extern "C" void kor_controlBeginUse(void *context, void *service, void *object)
{
    if (auto found = c::services::find(context, service); found && c::kindOf(object))
        found->beginUse(object);
}

extern "C" void kor_controlEndUse(void *context, void *service, void *object)
{
    if (auto found = c::services::find(context, service))
        found->endUse(object);
}

extern "C" void kor_controlScrollToRootScrollBoxDefaultFocusControl(void *context, void *service, void *object)
{
    if (Target t = targetOf(context, service, object))
        t.tree->scrollToDefaultFocus();
}

extern "C" void kor_controlChanged(void *context, void *service, void *object)
{
    if (Target t = targetOf(context, service, object))
        t.tree->changed(t.object);
}

extern "C" void kor_controlClicked(void *context, void *service, void *object)
{
    if (Target t = targetOf(context, service, object))
        t.tree->clicked(t.object);
}

extern "C" void kor_controlFetch(void *context, void *service, void *object, void *list,
                                 void (*addItem)(void *list, const char *text, void *object))
{
    Target t = targetOf(context, service, object);
    if (!t || !addItem)
        return;
    for (const c::FetchItem &item : t.tree->fetch(t.object))
        addItem(list, item.text.c_str(), item.object);
}

extern "C" void kor_controlPrepareMenuItems(void *context, void *service, void *object)
{
    if (Target t = targetOf(context, service, object))
        t.tree->prepareMenuItems(t.object);
}

extern "C" void kor_controlMenuItemExecute(void *context, void *service, void *object)
{
    Target t = targetOf(context, service, object);
    if (t && t.object->type() == libkorInterface::ControlMenuItem)
        t.tree->menuItemExecute(t.object);
}

extern "C" void kor_controlCellFocusChanged(void *context, void *service, void *object, std::int32_t rowIndex,
                                            std::int32_t columnIndex)
{
    if (Target t = targetOf(context, service, object))
        t.tree->cellFocusChanged(t.object, rowIndex, columnIndex);
}

extern "C" void kor_controlRowFocusChanged(void *context, void *service, void *object, std::int32_t rowIndex)
{
    if (Target t = targetOf(context, service, object))
        t.tree->rowFocusChanged(t.object, rowIndex);
}

extern "C" void *kor_controlRowAdd(void *context, void *service, void *object, std::int32_t index)
{
    Target t = targetOf(context, service, object);
    return t ? t.tree->rowAdd(t.object, index) : nullptr;
}

extern "C" void kor_controlRowBeginRemove(void *context, void *service, void *object)
{
    if (Target t = targetOf(context, service, object))
        t.tree->beginRemove(t.object);
}

extern "C" void kor_controlRowRemove(void *context, void *service, void *object, std::int32_t index)
{
    if (Target t = targetOf(context, service, object))
        t.tree->rowRemove(t.object, index);
}

extern "C" void kor_controlRowEndRemove(void *context, void *service, void *object)
{
    if (Target t = targetOf(context, service, object))
        t.tree->endRemove(t.object);
}

extern "C" void kor_controlRowMoveUp(void *context, void *service, void *object, std::int32_t index)
{
    if (Target t = targetOf(context, service, object))
        t.tree->rowMove(t.object, index, -1);
}

extern "C" void kor_controlRowMoveDown(void *context, void *service, void *object, std::int32_t index)
{
    if (Target t = targetOf(context, service, object))
        t.tree->rowMove(t.object, index, 1);
}

extern "C" ZBool kor_controlObtainGridViewClipboardText(void *context, void *service, void *object, void *rowIndexes,
                                                        char **text)
{
    Target t = targetOf(context, service, object);
    const std::optional<std::string> copied = t ? t.tree->clipboardText(t.object, integersOf(rowIndexes))
                                                : std::nullopt;
    if (text)
        *text = korlib::handOutText(copied.value_or(std::string()));
    return copied ? 1 : 0;
}

extern "C" void kor_controlObtainGridViewClipboardHandleName(void *context, void *service, void *object, char **text)
{
    Target t = targetOf(context, service, object);
    if (text)
        *text = korlib::handOutText(t ? t.tree->clipboardHandleName(t.object) : std::string());
}

extern "C" ZBool kor_controlObtainGridViewClipboardInternalData(void *context, void *service, void *object,
                                                                void *rowIndexes, std::int32_t *clipboardHandleID)
{
    Target t = targetOf(context, service, object);
    const std::optional<std::int32_t> id = t ? t.tree->keepClipboardRows(t.object, integersOf(rowIndexes))
                                             : std::nullopt;
    if (id && clipboardHandleID)
        *clipboardHandleID = *id;
    return id ? 1 : 0;
}

extern "C" ZBool kor_controlUpdateGridViewFromClipboard(void *context, void *service, void *object, void *rowIndexes,
                                                        const char *text, std::int32_t clipboardHandleID)
{
    Target t = targetOf(context, service, object);
    return t && t.tree->updateFromClipboard(t.object, integersOf(rowIndexes), text ? text : "", clipboardHandleID);
}

extern "C" ZBool kor_controlInsertIntoGridViewFromClipboard(void *context, void *service, void *object,
                                                            std::int32_t rowIndex, const char *text,
                                                            std::int32_t clipboardHandleID)
{
    Target t = targetOf(context, service, object);
    return t && t.tree->insertFromClipboard(t.object, rowIndex, text ? text : "", clipboardHandleID);
}

extern "C" void kor_controlDuplicateGridViewRows(void *context, void *service, void *object, void *rowIndexes,
                                                 std::int32_t currentRowIndex)
{
    if (Target t = targetOf(context, service, object))
        t.tree->duplicateRows(t.object, integersOf(rowIndexes), currentRowIndex);
}
