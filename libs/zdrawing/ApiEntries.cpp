// The exports for the charts library (ZDrawingApi.h): pages, objects,
// bounds, payload, arrange and serialisation, and the change sink.
#include "DrawJson.h"
#include "DrawModel.h"
#include "EntryGuard.h"

#include "ZDrawingApi.h"

#include <cmath>
#include <optional>

using namespace zdraw;

namespace {

// A null pointer counts as invalid here, so entries for which bounds are optional must test for
// null first. Zero width or height passes, a negative one does not: {5, 5, 0, 0} is accepted and
// {5, 5, -1, 0} refused. The finite test is needed for infinity, which would pass the >= 0
// comparison.
bool validBounds(const ZDrawRect *bounds)
{
    return bounds && std::isfinite(bounds->x) && std::isfinite(bounds->y) && std::isfinite(bounds->width) &&
           std::isfinite(bounds->height) && bounds->width >= 0 && bounds->height >= 0;
}

// Turns the result of a locked read into the C convention of a flag plus an out pointer. When
// there is no text, out is not written, which is why the callers set it to null beforehand.
ZBool handOutText(const std::optional<QByteArray> &text, char **out)
{
    // Tests whether there is a value, not whether it is empty: an object with an empty payload
    // still reaches handOut.
    if (!text)
        return 0;
    *out = handOut(*text);
    // A null from handOut is reported as failure, so a result of 1 means that the caller holds a
    // pointer.
    return *out ? 1 : 0;
}

} // namespace

extern "C" void zdraw_api_setChangeSink(ZDrawChangeSink sink, void *userData)
{
    // The caller may be C code, and an exception must not leave an extern "C" function into it.
    // With a void result, a failure here goes unreported.
    try {
        DrawStore::instance().setSink(sink, userData);
    } catch (...) {
    }
}

// ---- pages

extern "C" void *zdraw_api_createPage(const void *diagram)
{
    return readLocked<void *>(nullptr, [&](DrawStore &store) -> void * { return store.createPage(diagram); });
}

extern "C" void *zdraw_api_findPage(const void *pageOrDiagram)
{
    // Runs the same store.page lookup that the other entries apply to their page argument, so a
    // handle accepted here is accepted there too.
    return readLocked<void *>(nullptr, [&](DrawStore &store) -> void * { return store.page(pageOrDiagram); });
}

extern "C" ZBool zdraw_api_deletePage(void *page)
{
    return readLocked<ZBool>(0, [&](DrawStore &store) -> ZBool { return store.deletePage(page) ? 1 : 0; });
}

extern "C" ZBool zdraw_api_pageSetSize(void *page, double width, double height)
{
    return changeLocked<ZBool>(0, [&](DrawStore &store, Notice &notice) -> ZBool {
        DrawPage *found = store.page(page);
        // Everything is checked before the first assignment, so a refused call cannot leave a new
        // width beside an old height.
        if (!found || !std::isfinite(width) || !std::isfinite(height) || width < 0 || height < 0)
            return 0;
        // Setting the size that the page already has succeeds without a notice. After 800 x 600, a
        // second call with 800 x 600 returns 1 and adds nothing to the notice.
        if (found->width != width || found->height != height) {
            found->width = width;
            found->height = height;
            notice.add(found, ZDrawChangeGeometry);
        }
        return 1;
    });
}

extern "C" ZBool zdraw_api_pageObtainSize(void *page, double *width, double *height)
{
    return readLocked<ZBool>(0, [&](DrawStore &store) -> ZBool {
        const DrawPage *found = store.page(page);
        // Both out pointers are required. They are written together after this test, so on failure
        // neither has been touched.
        if (!found || !width || !height)
            return 0;
        *width = found->width;
        *height = found->height;
        return 1;
    });
}

// ---- objects

extern "C" void *zdraw_api_createObject(void *page, void *parent, std::int32_t index, std::int32_t kind,
                                        std::int32_t subKind, const ZDrawRect *bounds)
{
    return changeLocked<void *>(nullptr, [&](DrawStore &store, Notice &notice) -> void * {
        // Null bounds are allowed and passed on as null, unlike in objectSetBounds; bounds that
        // are given must be valid. Page, parent, index and kinds are not tested here, so refusing
        // them is left to createObject.
        if (bounds && !validBounds(bounds))
            return nullptr;
        return store.createObject(store.page(page), parent, index, kind, subKind, bounds, notice);
    });
}

extern "C" ZBool zdraw_api_deleteObject(void *page, void *object)
{
    return changeLocked<ZBool>(0, [&](DrawStore &store, Notice &notice) -> ZBool {
        // The object is looked up together with the page, and the store acts on the pointer that
        // comes back rather than on the raw handle from the caller.
        DrawObject *found = store.objectOn(store.page(page), object);
        if (!found)
            return 0;
        store.deleteObject(found, notice);
        return 1;
    });
}

extern "C" void *zdraw_api_objectObtainPage(void *object)
{
    return readLocked<void *>(nullptr, [&](DrawStore &store) -> void * {
        const DrawObject *found = store.object(object);
        return found ? found->page : nullptr;
    });
}

extern "C" void *zdraw_api_objectObtainParent(void *object)
{
    return readLocked<void *>(nullptr, [&](DrawStore &store) -> void * {
        const DrawObject *found = store.object(object);
        // Null has two meanings for the caller: the handle was not found, or the object has no
        // parent object.
        return found ? found->parent : nullptr;
    });
}

extern "C" std::int32_t zdraw_api_objectObtainIndex(void *object)
{
    return readLocked<std::int32_t>(-1, [&](DrawStore &store) {
        DrawObject *found = store.object(object);
        // -1 stands for an object that was not found, as 0 is an ordinary index.
        return found ? DrawStore::indexOf(found) : -1;
    });
}

extern "C" std::int32_t zdraw_api_objectObtainSubKind(void *object)
{
    return readLocked<std::int32_t>(-1, [&](DrawStore &store) {
        const DrawObject *found = store.object(object);
        return found ? found->subKind : -1;
    });
}

extern "C" ZBool zdraw_api_objectSetBounds(void *page, void *object, const ZDrawRect *bounds)
{
    return changeLocked<ZBool>(0, [&](DrawStore &store, Notice &notice) -> ZBool {
        DrawObject *found = store.objectOn(store.page(page), object);
        // Bounds are mandatory here, since validBounds refuses null. The lock test comes before
        // the comparison, so a locked object gives 0 even when the bounds passed equal its present
        // ones.
        if (!found || !validBounds(bounds) || DrawStore::effectivelyLocked(found))
            return 0;
        // This is a reference into the object, not a copy: once the bounds are assigned, old shows
        // the new values. Any comparison has to come before that assignment.
        const ZDrawRect &old = found->bounds;
        // Compared exactly, without a tolerance, so even a tiny difference is stored and reported.
        if (old.x != bounds->x || old.y != bounds->y || old.width != bounds->width || old.height != bounds->height) {
            found->bounds = *bounds;
            notice.add(found->page, ZDrawChangeGeometry, found);
        }
        return 1;
    });
}

extern "C" ZBool zdraw_api_objectObtainBounds(void *object, ZDrawRect *bounds)
{
    return readLocked<ZBool>(0, [&](DrawStore &store) -> ZBool {
        const DrawObject *found = store.object(object);
        if (!found || !bounds)
            return 0;
        *bounds = found->bounds;
        return 1;
    });
}

extern "C" ZBool zdraw_api_objectSetVisible(void *page, void *object, ZBool visible)
{
    return changeLocked<ZBool>(0, [&](DrawStore &store, Notice &notice) -> ZBool {
        DrawObject *found = store.objectOn(store.page(page), object);
        if (!found)
            return 0;
        // A ZBool may carry any non-zero number for true, so it is reduced to a bool before
        // comparing. Passing 2 for an object that is already visible changes nothing and adds no
        // notice.
        if (found->visible != (visible != 0)) {
            found->visible = visible != 0;
            notice.add(found->page, ZDrawChangeObjects, found);
        }
        return 1;
    });
}

extern "C" ZBool zdraw_api_objectSetSpotlighted(void *page, void *object, ZBool spotlighted)
{
    return changeLocked<ZBool>(0, [&](DrawStore &store, Notice &notice) -> ZBool {
        DrawObject *found = store.objectOn(store.page(page), object);
        // The condition covers the whole && expression: 0 means either that the object was not
        // found or that the store declined. The notice is handed on, so reporting the change is up
        // to setSpotlighted.
        return found && store.setSpotlighted(found, spotlighted != 0, notice) ? 1 : 0;
    });
}

extern "C" ZBool zdraw_api_objectSetPayload(void *page, void *object, const char *payload)
{
    return changeLocked<ZBool>(0, [&](DrawStore &store, Notice &notice) -> ZBool {
        DrawObject *found = store.objectOn(store.page(page), object);
        QString text;
        // textArgument serves as a check on the argument; the text it fills in is not used
        // afterwards.
        if (!found || !textArgument(payload, text))
            return 0;
        // Takes the bytes up to the terminating zero, so a payload cannot contain a zero byte.
        // These raw bytes are what is compared and stored.
        const QByteArray bytes(payload);
        if (found->payload != bytes) {
            found->payload = bytes;
            notice.add(found->page, ZDrawChangeGeometry, found);
        }
        return 1;
    });
}

extern "C" ZBool zdraw_api_objectObtainPayload(void *object, char **payload)
{
    // The out pointer is checked and cleared before the lookup, so a caller that ignores the
    // result finds null rather than a stale pointer after a failure.
    if (!payload)
        return 0;
    *payload = nullptr;
    // The lambda returns the payload by value, and handOutText runs once readLocked has returned.
    // The text handed out therefore does not depend on the object still existing.
    return handOutText(readLocked<std::optional<QByteArray>>(std::nullopt,
                                                             [&](DrawStore &store) -> std::optional<QByteArray> {
                                                                 const DrawObject *found = store.object(object);
                                                                 if (!found)
                                                                     return std::nullopt;
                                                                 return found->payload;
                                                             }),
                       payload);
}

// ---- selection and arrange

extern "C" std::int32_t zdraw_api_obtainSelectedCount(void *page)
{
    return readLocked<std::int32_t>(0, [&](DrawStore &store) {
        DrawPage *found = store.page(page);
        // 0 is returned both for an unknown page and for a page with nothing selected.
        return found ? static_cast<std::int32_t>(store.selectedObjects(found).size()) : 0;
    });
}

extern "C" void *zdraw_api_obtainSelectedObject(void *page, std::int32_t index)
{
    return readLocked<void *>(nullptr, [&](DrawStore &store) -> void * {
        DrawPage *found = store.page(page);
        if (!found || index < 0)
            return nullptr;
        // The selection is gathered anew on each call, and each call locks for itself. An index is
        // good only while the selection stays as it was when counted. With three objects selected,
        // 0 to 2 give an object and 3 gives null.
        const auto selected = store.selectedObjects(found);
        return static_cast<std::size_t>(index) < selected.size() ? selected[static_cast<std::size_t>(index)] : nullptr;
    });
}

extern "C" ZBool zdraw_api_bringSelectedObjectsTo(void *page, ZBool front)
{
    return changeLocked<ZBool>(0, [&](DrawStore &store, Notice &notice) -> ZBool {
        DrawPage *found = store.page(page);
        if (!found)
            return 0;
        store.bringSelectedTo(found, front != 0, notice);
        // Success means that the page was found; it does not tell whether anything was selected or
        // moved.
        return 1;
    });
}

// ---- serialisation

extern "C" ZBool zdraw_api_pageToJson(void *page, char **json)
{
    if (!json)
        return 0;
    *json = nullptr;
    // The whole text is built inside the locked read, so it shows one state of the page. The copy
    // for the caller is made after that.
    return handOutText(readLocked<std::optional<QByteArray>>(std::nullopt,
                                                             [&](DrawStore &store) -> std::optional<QByteArray> {
                                                                 const DrawPage *found = store.page(page);
                                                                 if (!found)
                                                                     return std::nullopt;
                                                                 return pageToJson(*found);
                                                             }),
                       json);
}

extern "C" ZBool zdraw_api_pageLoadJson(void *page, const char *json, std::int32_t length)
{
    // Parsed before the lock is taken: a large text does not hold up others.
    ParsedPage parsed;
    // This step runs outside changeLocked and so needs its own guard against exceptions. Parsing
    // fills a local value, so a text that is refused leaves the page as it was.
    try {
        if (!parsePage(json, length, parsed))
            return 0;
    } catch (...) {
        return 0;
    }
    return changeLocked<ZBool>(0, [&](DrawStore &store, Notice &notice) -> ZBool {
        DrawPage *found = store.page(page);
        if (!found)
            return 0;
        // Has to be read before replaceObjects, which puts the parsed objects in place of those
        // that hold the selection.
        const bool hadSelection = !store.selectedObjects(found).empty();
        found->width = parsed.width;
        found->height = parsed.height;
        store.replaceObjects(found, std::move(parsed.objects));
        // One notice for the page covers the whole replacement. The selection flag is added only
        // if there was a selection to lose.
        notice.add(found, ZDrawChangeObjects | ZDrawChangeGeometry | (hadSelection ? ZDrawChangeSelection : 0u));
        return 1;
    });
}

extern "C" ZBool zdraw_api_selectedObjectsToJson(void *page, char **json)
{
    if (!json)
        return 0;
    *json = nullptr;
    return handOutText(readLocked<std::optional<QByteArray>>(std::nullopt,
                                                             [&](DrawStore &store) -> std::optional<QByteArray> {
                                                                 DrawPage *found = store.page(page);
                                                                 if (!found)
                                                                     return std::nullopt;
                                                                 return objectsToJson(store.selectedObjects(found));
                                                             }),
                       json);
}

extern "C" std::int32_t zdraw_api_pasteObjectsJson(void *page, void *parent, std::int32_t index, const char *json,
                                                   std::int32_t length)
{
    ObjectList pasted;
    // Parsed ahead of the lock, as in pageLoadJson. Failure is -1 here because 0 is a valid count,
    // returned for an empty fragment.
    try {
        if (!parseObjects(json, length, pasted))
            return -1;
    } catch (...) {
        return -1;
    }
    return changeLocked<std::int32_t>(-1, [&](DrawStore &store, Notice &notice) -> std::int32_t {
        DrawPage *found = store.page(page);
        ObjectList *list = nullptr;
        DrawObject *parentObject = nullptr;
        // Both checks come before the first change to the page, so a refused paste keeps the old
        // selection. parentSlot also supplies the list and the parent object that the insertion
        // below works with.
        if (!store.externalReorderable(found, parent, index) || !store.parentSlot(found, parent, list, parentObject))
            return -1;
        // Names already on the page, or repeated in the fragment, get free ones;
        // the page keeps its one spotlight.
        walk(pasted, [&](DrawObject *object) {
            object->spotlighted = false;
            // Selection is decided afresh below, for the top objects alone, so nested objects
            // arrive unselected.
            object->selected = false;
        });
        // Must be taken before the list is moved away. It counts top objects only: one group with
        // three children gives 1.
        const auto count = static_cast<std::int32_t>(pasted.size());
        store.unselectAll(found, notice);
        // Plain pointers are kept because pasted gives up its contents in insertAt. Moving a
        // unique_ptr leaves the object at its address, so they stay valid.
        std::vector<DrawObject *> tops;
        for (auto &top : pasted)
            tops.push_back(top.get());
        store.insertAt(*list, index, std::move(pasted), parentObject);
        for (DrawObject *top : tops) {
            store.adopt(top, found, parentObject);
            // Renaming after adoption, one object at a time, keeps names unique
            // among the pasted objects too.
            std::vector<DrawObject *> all{top};
            walk(top->children, [&](DrawObject *object) { all.push_back(object); });
            for (DrawObject *object : all)
                if (store.nameTaken(found, object->name, object))
                    object->name = store.freeName(found, object->kind, object->subKind);
            // A locked object is pasted but stays unselected.
            top->selected = !top->locked;
        }
        notice.add(found, ZDrawChangeObjects | ZDrawChangeSelection);
        return count;
    });
}
