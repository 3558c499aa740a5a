// The 27 entries the program binds (ZDrawingEntries.inc): the page object
// list, its names, selection, locks, spotlight and restacking.
#include "DrawModel.h"
#include "EntryGuard.h"

#include "ZAbi.h"

#include <cstdint>
#include <optional>

// Each row of the entry list becomes an exported prototype here, with its position left out. The
// definitions below must agree with those prototypes in result and parameters.
#define ZNAMED(position, result, name, params) ZABI_EXPORT result name params;
#include "ZDrawingEntries.inc"
#undef ZNAMED

using namespace zdraw;

namespace {

// Answers the sub-kind only when the handle resolves and the object is of the asked kind. An
// unknown handle, another kind and an exception all give the same -1, so asking a connector for
// its triangle style gives -1.
std::int32_t subKindOf(void *handle, std::int32_t kind)
{
    return readLocked<std::int32_t>(-1, [&](DrawStore &store) {
        const DrawObject *object = store.object(handle);
        return object && object->kind == kind ? object->subKind : -1;
    });
}

// Looks the handle up and runs the reader while the lock is held. The reader is a plain function
// pointer, so the lambdas passed below must capture nothing; they get the store as an argument
// instead.
ZBool flagOf(void *handle, bool (*read)(const DrawStore &, const DrawObject &))
{
    return readLocked<ZBool>(0, [&](DrawStore &store) -> ZBool {
        const DrawObject *object = store.object(handle);
        return object && read(store, *object) ? 1 : 0;
    });
}

// Shared by both name entries; shown selects the name that DrawStore::shownName works out instead
// of the stored one.
void textOf(void *handle, char **out, bool shown)
{
    if (!out)
        return;
    *out = nullptr;
    // The optional keeps an unknown object apart from an object whose name is empty: the first
    // leaves *out null, the second still hands out a text. The UTF-8 bytes are copied under the
    // lock, so handOut can work on them after it is released.
    const std::optional<QByteArray> text =
        readLocked<std::optional<QByteArray>>(std::nullopt, [&](DrawStore &store) -> std::optional<QByteArray> {
            const DrawObject *object = store.object(handle);
            if (!object)
                return std::nullopt;
            return (shown ? DrawStore::shownName(object) : object->name).toUtf8();
        });
    if (text)
        *out = handOut(*text);
}

} // namespace

// Takes back the texts that textOf hands out through handOut; the caller owns each one until it
// passes it here.
extern "C" void zdraw_freeString(char *text) { freeHandedOut(text); }

extern "C" std::int32_t zdraw_obtainObjectListCount(void *page, void *parent)
{
    return readLocked<std::int32_t>(0, [&](DrawStore &store) {
        ObjectList *list = nullptr;
        DrawObject *parentObject = nullptr;
        // parentSlot turns the page and parent handles into the list to read, filled in through
        // its last two arguments. When it fails the answer is 0, which a caller cannot tell from
        // an empty list.
        if (!store.parentSlot(store.page(page), parent, list, parentObject))
            return 0;
        return static_cast<std::int32_t>(list->size());
    });
}

extern "C" void *zdraw_obtainObjectListObject(void *page, void *parent, std::int32_t index)
{
    return readLocked<void *>(nullptr, [&](DrawStore &store) -> void * {
        ObjectList *list = nullptr;
        DrawObject *parentObject = nullptr;
        // The order of the tests matters: list is usable only after parentSlot has succeeded, and
        // the index is known not to be negative before it is cast to an unsigned type. With three
        // objects, 0 to 2 are accepted and 3 gives null.
        if (!store.parentSlot(store.page(page), parent, list, parentObject) || index < 0 ||
            static_cast<std::size_t>(index) >= list->size())
            return nullptr;
        // The list keeps ownership. The caller gets the bare pointer as a handle, which the other
        // entries look up in the store again before they use it.
        return (*list)[static_cast<std::size_t>(index)].get();
    });
}

extern "C" std::int32_t zdraw_objectObtainObjectType(void *object)
{
    return readLocked<std::int32_t>(ZDrawKindNone, [&](DrawStore &store) {
        const DrawObject *found = store.object(object);
        return found ? found->kind : std::int32_t(ZDrawKindNone);
    });
}

extern "C" void zdraw_objectObtainName(void *object, char **name) { textOf(object, name, false); }

extern "C" void zdraw_objectObtainDisplayName(void *object, char **displayName) { textOf(object, displayName, true); }

extern "C" ZBool zdraw_objectObtainIsRenamable(void *object)
{
    // Whether an object can be renamed or locked is a question for the store, while selected,
    // spotlighted, locked and visible are read straight from the object.
    return flagOf(object, [](const DrawStore &store, const DrawObject &o) { return store.isRenamable(&o); });
}

extern "C" ZBool zdraw_objectObtainSelected(void *object)
{
    return flagOf(object, [](const DrawStore &, const DrawObject &o) { return o.selected; });
}

extern "C" ZBool zdraw_objectObtainSpotlighted(void *object)
{
    return flagOf(object, [](const DrawStore &, const DrawObject &o) { return o.spotlighted; });
}

extern "C" ZBool zdraw_objectObtainIsLocked(void *object)
{
    return flagOf(object, [](const DrawStore &, const DrawObject &o) { return o.locked; });
}

extern "C" ZBool zdraw_objectObtainIsLockable(void *object)
{
    return flagOf(object, [](const DrawStore &store, const DrawObject &o) { return store.isLockable(&o); });
}

extern "C" ZBool zdraw_objectObtainIsVisible(void *object)
{
    return flagOf(object, [](const DrawStore &, const DrawObject &o) { return o.visible; });
}

extern "C" void zdraw_objectSetName(void *page, void *object, const char *name)
{
    // The chain stops at the first failure, so the store is asked to rename only when the object
    // is on the given page and the name is valid UTF-8. The outcome is dropped because the entry
    // returns nothing.
    changeLocked<bool>(false, [&](DrawStore &store, Notice &notice) {
        DrawObject *found = store.objectOn(store.page(page), object);
        QString text;
        return found && textArgument(name, text) && store.setName(found, text, notice);
    });
}

extern "C" void zdraw_objectSetDisplayName(void *page, void *object, const char *displayName)
{
    changeLocked<bool>(false, [&](DrawStore &store, Notice &notice) {
        DrawObject *found = store.objectOn(store.page(page), object);
        QString text;
        return found && textArgument(displayName, text) && store.setDisplayName(found, text, notice);
    });
}

extern "C" void zdraw_objectSetSelected(void *page, void *object, ZBool *selected)
{
    if (!selected)
        return;
    // The parameter works both ways: the request is read before the lock is taken, and the answer
    // then overwrites it. The answer is 1 only when the object is on the page and setSelected
    // succeeds. A request of 1 for an object on another page therefore comes back as 0, as it does
    // after an exception.
    const bool wanted = *selected != 0;
    *selected = changeLocked<ZBool>(0, [&](DrawStore &store, Notice &notice) -> ZBool {
        DrawObject *found = store.objectOn(store.page(page), object);
        return found && store.setSelected(found, wanted, notice) ? 1 : 0;
    });
}

extern "C" void zdraw_objectSetIsLocked(void *page, void *object, ZBool locked)
{
    changeLocked<bool>(false, [&](DrawStore &store, Notice &notice) {
        DrawObject *found = store.objectOn(store.page(page), object);
        return found && store.setLocked(found, locked != 0, notice);
    });
}

extern "C" ZBool zdraw_selectedObjectsObtainIsReorderable(void *page, void *parent, std::int32_t index)
{
    return readLocked<ZBool>(0, [&](DrawStore &store) -> ZBool {
        return store.selectedReorderable(store.page(page), parent, index) ? 1 : 0;
    });
}

extern "C" ZBool zdraw_externalObjectsObtainIsReorderable(void *page, void *parent, std::int32_t index)
{
    return readLocked<ZBool>(0, [&](DrawStore &store) -> ZBool {
        return store.externalReorderable(store.page(page), parent, index) ? 1 : 0;
    });
}

extern "C" void zdraw_updateSelectedObjectsZOrder(void *page, void *parent, std::int32_t index)
{
    changeLocked<bool>(false, [&](DrawStore &store, Notice &notice) {
        store.moveSelected(store.page(page), parent, index, notice);
        return true;
    });
}

extern "C" void zdraw_focusOnObject(void *page, void *object, ZBool spotlight)
{
    changeLocked<bool>(false, [&](DrawStore &store, Notice &notice) {
        DrawPage *found = store.page(page);
        if (!found)
            return false;
        // A null object is a valid request and clears the page's spotlight if spotlight is set. A
        // non-null handle that is not on this page is a failure and leaves the present spotlight
        // alone.
        if (!object) {
            if (spotlight)
                store.clearSpotlight(found, notice);
            return true;
        }
        DrawObject *target = store.objectOn(found, object);
        if (!target)
            return false;
        if (spotlight)
            store.setSpotlighted(target, true, notice);
        // Focus is not stored on the object here; it exists only as this notice, which
        // changeLocked posts once the lock is released. It is added with or without the spotlight.
        notice.add(found, ZDrawChangeFocus, target);
        return true;
    });
}

extern "C" void zdraw_selectAllObjects(void *page)
{
    // changeLocked needs a result type other than void, hence the bool that nobody reads. A page
    // that does not resolve makes the call do nothing.
    changeLocked<bool>(false, [&](DrawStore &store, Notice &notice) {
        if (DrawPage *found = store.page(page))
            store.selectAll(found, notice);
        return true;
    });
}

extern "C" void zdraw_unselectAllObjects(void *page)
{
    changeLocked<bool>(false, [&](DrawStore &store, Notice &notice) {
        if (DrawPage *found = store.page(page))
            store.unselectAll(found, notice);
        return true;
    });
}

extern "C" void zdraw_deleteSelectedObjects(void *page, ZBool force)
{
    changeLocked<bool>(false, [&](DrawStore &store, Notice &notice) {
        if (DrawPage *found = store.page(page))
            store.deleteSelected(found, force != 0, notice);
        return true;
    });
}

// This entry and the three after it differ only in the kind they pass, which decides whose
// sub-kind may be answered.
extern "C" std::int32_t zdraw_objectConnectorObtainConnectorType(void *object)
{
    return subKindOf(object, ZDrawKindConnector);
}

extern "C" std::int32_t zdraw_obtainUserShapeStyle(void *object) { return subKindOf(object, ZDrawKindUserShape); }

extern "C" std::int32_t zdraw_obtainTriangleStyle(void *object) { return subKindOf(object, ZDrawKindTriangle); }

extern "C" std::int32_t zdraw_obtainTileLayerLayout(void *object) { return subKindOf(object, ZDrawKindTileLayer); }
