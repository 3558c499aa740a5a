/*
 * Keeps the pages and their object trees alive and lets callers work on them through raw handles
 * that are looked up in registries before use. The change methods take an object or page already
 * resolved by the lookups, check the locking, naming or placement rules, change the tree, and
 * record what changed in the caller's Notice. That notice goes to the registered sink through
 * postNotice once the caller has let go of the store's mutex. Ownership runs down the tree through
 * unique_ptr lists, while the handle registry, parent pointers and page pointers are plain copies
 * that must be kept in step with it. Text handed to callers is tracked separately, under its own
 * lock.
 */
#include "DrawModel.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zdraw {

namespace {

// Guards only the set below, apart from the store's mutex, so texts can be handed out and freed
// without holding the store.
std::mutex handedOutLock;
std::unordered_set<char *> handedOutTexts;

// Trims first and measures afterwards, so surrounding spaces do not count towards the limit and a
// name of spaces alone is refused. The size is in UTF-16 units, so a character outside the basic
// plane counts as two. The output is overwritten even when the result is false.
bool cleanName(const QString &given, QString &name)
{
    name = given.trimmed();
    return !name.isEmpty() && name.size() <= MaxNameLength;
}

} // namespace

// ---- Notice ----------------------------------------------------------------

void Notice::add(void *page, std::uint32_t changes, void *object)
{
    // An empty change must not leave a page or object behind, since the object logic below takes
    // m_changes == 0 to mean that nothing was recorded yet.
    if (!changes)
        return;
    if (!m_page)
        m_page = page;
    // No object means the page as a whole, and that sticks: a later add with a single object
    // cannot narrow the notice again.
    if (!object) {
        m_manyObjects = true;
        m_object = nullptr;
    } else if (!m_manyObjects) {
        // The first change names its object, repeats for the same object keep it, and a second
        // object drops it. Adding A, A gives A; adding A, B gives nil, and a further A still gives
        // nil.
        if (m_changes == 0)
            m_object = object;
        else if (m_object != object) {
            m_manyObjects = true;
            m_object = nullptr;
        }
    }
    m_changes |= changes;
}

// Without a recorded change nothing is sent, so a call that succeeds but alters nothing stays
// silent.
void Notice::post(ZDrawChangeSink sink, void *userData) const
{
    if (sink && m_changes)
        sink(userData, m_page, m_changes, m_object);
}

// ---- helpers -----------------------------------------------------------------

bool holdsObjects(std::int32_t kind)
{
    return kind == ZDrawKindContainer || kind == ZDrawKindTileLayer || kind == ZDrawKindGroup;
}

// Pairs a kind with the range of its variants; createObject relies on this to refuse bad numbers
// before it builds anything. A kind that is not listed is refused whatever its variant.
bool validKind(std::int32_t kind, std::int32_t subKind)
{
    switch (kind) {
    case ZDrawKindConnector:
    case ZDrawKindTriangle:
        // Two variants: 0 and 1 pass, 2 and -1 do not.
        return subKind == 0 || subKind == 1;
    case ZDrawKindUserShape:
    case ZDrawKindTileLayer:
        return subKind >= 0 && subKind <= 2;
    case ZDrawKindLabel:
    case ZDrawKindImage:
    case ZDrawKindRectangle:
    case ZDrawKindEllipse:
    case ZDrawKindDatabase:
    case ZDrawKindCloud:
    case ZDrawKindTrigger:
    case ZDrawKindServer:
    case ZDrawKindDesktop:
    case ZDrawKindLaptop:
    case ZDrawKindMobile:
    case ZDrawKindRightArrow:
    case ZDrawKindContainer:
    case ZDrawKindGroup:
    case ZDrawKindChart:
        return subKind == 0;
    default:
        return false;
    }
}

// Does not check its input: an unexpected variant falls to the last choice of its kind, and an
// unknown kind becomes "Object". The result is only a stem; freeName adds the number.
QString kindBaseName(std::int32_t kind, std::int32_t subKind)
{
    switch (kind) {
    case ZDrawKindLabel: return QStringLiteral("Label");
    case ZDrawKindImage: return QStringLiteral("Image");
    case ZDrawKindConnector: return subKind == ZDrawConnectorArrow ? QStringLiteral("Arrow") : QStringLiteral("Line");
    case ZDrawKindRectangle: return QStringLiteral("Rectangle");
    case ZDrawKindEllipse: return QStringLiteral("Ellipse");
    case ZDrawKindDatabase: return QStringLiteral("Database");
    case ZDrawKindCloud: return QStringLiteral("Cloud");
    case ZDrawKindTrigger: return QStringLiteral("Trigger");
    case ZDrawKindTriangle:
        return subKind == ZDrawTriangleRight ? QStringLiteral("Right Triangle") : QStringLiteral("Triangle");
    case ZDrawKindServer: return QStringLiteral("Server");
    case ZDrawKindDesktop: return QStringLiteral("Desktop");
    case ZDrawKindLaptop: return QStringLiteral("Laptop");
    case ZDrawKindMobile: return QStringLiteral("Mobile");
    case ZDrawKindRightArrow: return QStringLiteral("Right Arrow");
    case ZDrawKindUserShape:
        return subKind == ZDrawUserShapeMan     ? QStringLiteral("Man")
               : subKind == ZDrawUserShapeWoman ? QStringLiteral("Woman")
                                                : QStringLiteral("User");
    case ZDrawKindContainer: return QStringLiteral("Container");
    case ZDrawKindTileLayer: return QStringLiteral("Tile Layer");
    case ZDrawKindGroup: return QStringLiteral("Group");
    case ZDrawKindChart: return QStringLiteral("Chart");
    default: return QStringLiteral("Object");
    }
}

bool decodeUtf8(const char *text, std::size_t length, QString &out)
{
    if (!text)
        return false;
    // Stateless makes a sequence cut off at the end of the text an error instead of a remainder
    // kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs when the result is assigned to the string, so hasError has to be asked
    // after this line. The output is written even when decoding fails.
    out = decoder.decode(QByteArrayView(text, static_cast<qsizetype>(length)));
    return !decoder.hasError();
}

// Returns nil when either the copy or its registration runs out of memory. The caller owns the
// result and must give it back through freeHandedOut, because only that also removes it from the
// set.
char *handOut(const QByteArray &text)
{
    // The extra byte holds the terminator, so an empty text still gets one byte and a pointer that
    // is not nil.
    auto *copy = static_cast<char *>(std::malloc(static_cast<std::size_t>(text.size()) + 1));
    if (!copy)
        return nullptr;
    std::memcpy(copy, text.constData(), static_cast<std::size_t>(text.size()));
    copy[text.size()] = '\0';
    // A copy that is not in the set could not be released later, so a failed insert frees it here
    // and the exception goes no further.
    try {
        std::lock_guard<std::mutex> guard(handedOutLock);
        handedOutTexts.insert(copy);
    } catch (...) {
        std::free(copy);
        return nullptr;
    }
    return copy;
}

// Only texts this library handed out are freed: a stray pointer or a second
// free is ignored instead of corrupting the heap.
void freeHandedOut(char *text)
{
    if (!text)
        return;
    {
        std::lock_guard<std::mutex> guard(handedOutLock);
        // Erasing and testing in one step under the lock lets only one of two threads freeing the
        // same text get past here. The memory is released afterwards, so malloc cannot hand out
        // the address again while it is still listed.
        if (handedOutTexts.erase(text) == 0)
            return;
    }
    std::free(text);
}

// ---- DrawStore: handles --------------------------------------------------------

DrawStore &DrawStore::instance()
{
    static DrawStore store;
    return store;
}

void DrawStore::setSink(ZDrawChangeSink sink, void *userData)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    m_sink = sink;
    m_sinkData = userData;
}

// Copies the sink and its data as a pair under the lock, then calls outside this block. The mutex
// is recursive, so a caller that still holds it would run the sink under the lock; release it
// first.
void DrawStore::postNotice(const Notice &notice)
{
    ZDrawChangeSink sink;
    void *userData;
    {
        std::lock_guard<std::recursive_mutex> guard(m_mutex);
        sink = m_sink;
        userData = m_sinkData;
    }
    notice.post(sink, userData);
}

// Accepts either the page's handle or the key it was created with, handles first. The pointer is
// only compared, not followed, so a stale one simply finds nothing.
DrawPage *DrawStore::page(const void *pageOrKey)
{
    if (!pageOrKey)
        return nullptr;
    if (auto it = m_pages.find(pageOrKey); it != m_pages.end())
        return it->second.get();
    if (auto it = m_keys.find(pageOrKey); it != m_keys.end())
        return it->second;
    return nullptr;
}

// The registry lookup comes before the cast, so the pointer is not followed unless it is
// registered. This holds only as long as adopt and forget are called for each object that enters
// or leaves a tree.
DrawObject *DrawStore::object(const void *handle)
{
    if (!handle || !m_objects.count(handle))
        return nullptr;
    return static_cast<DrawObject *>(const_cast<void *>(handle));
}

DrawObject *DrawStore::objectOn(DrawPage *page, const void *handle)
{
    DrawObject *found = object(handle);
    return found && page && found->page == page ? found : nullptr;
}

// Turns a parent handle into the list to insert into; nil means the page's top level. Fails for a
// parent that is stale, on another page or of a kind that holds nothing, and then leaves both
// outputs untouched.
bool DrawStore::parentSlot(DrawPage *page, const void *parent, ObjectList *&list, DrawObject *&parentObject)
{
    if (!page)
        return false;
    if (!parent) {
        list = &page->objects;
        parentObject = nullptr;
        return true;
    }
    DrawObject *found = objectOn(page, parent);
    if (!found || !holdsObjects(found->kind))
        return false;
    list = &found->children;
    parentObject = found;
    return true;
}

// ---- pages ---------------------------------------------------------------------------

DrawPage *DrawStore::createPage(const void *key)
{
    // A key may not equal a known key or a live handle, since page() looks both up with the same
    // pointer. A nil key is allowed; such a page is reachable by its handle only.
    if (key && (m_keys.count(key) || m_pages.count(key) || m_objects.count(key)))
        return nullptr;
    auto page = std::make_unique<DrawPage>();
    page->key = key;
    DrawPage *raw = page.get();
    m_pages.emplace(raw, std::move(page));
    if (key)
        m_keys.emplace(key, raw);
    return raw;
}

bool DrawStore::deletePage(void *pageOrKey)
{
    DrawPage *found = page(pageOrKey);
    if (!found)
        return false;
    // Handles and key are unregistered while the page still exists, because erasing it from
    // m_pages destroys the page and its whole tree, including the key read here.
    for (const auto &child : found->objects)
        forget(child.get());
    if (found->key)
        m_keys.erase(found->key);
    m_pages.erase(found);
    return true;
}

// ---- objects -------------------------------------------------------------------------

void DrawStore::adopt(DrawObject *object, DrawPage *page, DrawObject *parent)
{
    object->page = page;
    object->parent = parent;
    m_objects.insert(object);
    for (const auto &child : object->children)
        adopt(child.get(), page, object);
}

// Only unregisters; the memory stays with the owning list. It has to run before the object is
// destroyed, since it walks the children.
void DrawStore::forget(DrawObject *object)
{
    m_objects.erase(object);
    for (const auto &child : object->children)
        forget(child.get());
}

// Needs a registered object: at the top level the list is found through the page pointer, which
// adopt sets.
ObjectList &DrawStore::siblings(DrawObject *object)
{
    return object->parent ? object->parent->children : object->page->objects;
}

std::int32_t DrawStore::indexOf(DrawObject *object)
{
    const ObjectList &list = siblings(object);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == object)
            return static_cast<std::int32_t>(i);
    return -1;
}

// The object's own lock counts as well as one on any level above it. Locks are not copied down to
// children, so ask this and not the locked field alone.
bool DrawStore::effectivelyLocked(const DrawObject *object)
{
    for (const DrawObject *at = object; at; at = at->parent)
        if (at->locked)
            return true;
    return false;
}

// Starts at the parent, so the object's own selection does not count.
bool DrawStore::ancestorSelected(const DrawObject *object)
{
    for (const DrawObject *at = object->parent; at; at = at->parent)
        if (at->selected)
            return true;
    return false;
}

bool DrawStore::holdsLocked(const DrawObject *object)
{
    bool found = false;
    walk(object->children, [&](const DrawObject *child) { found = found || child->locked; });
    return found;
}

QString DrawStore::shownName(const DrawObject *object)
{
    return object->displayName.isEmpty() ? object->name : object->displayName;
}

// Compares exactly, case included, over the whole tree and not just among siblings. Passing the
// object as except lets it keep its own name when renamed to itself.
bool DrawStore::nameTaken(const DrawPage *page, const QString &name, const DrawObject *except) const
{
    bool taken = false;
    walk(page->objects, [&](const DrawObject *object) { taken = taken || (object != except && object->name == name); });
    return taken;
}

// Takes the lowest free number, so gaps are filled: with "Rectangle 1" and "Rectangle 3" on the
// page the next is "Rectangle 2".
QString DrawStore::freeName(const DrawPage *page, std::int32_t kind, std::int32_t subKind) const
{
    const QString base = kindBaseName(kind, subKind);
    for (int n = 1;; ++n) {
        const QString name = base + QLatin1Char(' ') + QString::number(n);
        if (!nameTaken(page, name))
            return name;
    }
}

DrawObject *DrawStore::createObject(DrawPage *page, void *parent, std::int32_t index, std::int32_t kind,
                                    std::int32_t subKind, const ZDrawRect *bounds, Notice &notice)
{
    ObjectList *list = nullptr;
    DrawObject *parentObject = nullptr;
    // All checks come before anything is built, so a refusal leaves the page as it was.
    // externalReorderable refuses a locked parent and a bad index, and parentSlot then supplies
    // the list.
    if (!validKind(kind, subKind) || !externalReorderable(page, parent, index) ||
        !parentSlot(page, parent, list, parentObject))
        return nullptr;
    auto created = std::make_unique<DrawObject>();
    created->kind = kind;
    created->subKind = subKind;
    created->name = freeName(page, kind, subKind);
    if (bounds)
        created->bounds = *bounds;
    DrawObject *raw = created.get();
    std::vector<std::unique_ptr<DrawObject>> one;
    one.push_back(std::move(created));
    insertAt(*list, index, std::move(one), parentObject);
    // Insertion moves ownership into the list, and only then is the handle registered; raw stays
    // valid because moving a unique_ptr does not move the object.
    adopt(raw, page, parentObject);
    notice.add(page, ZDrawChangeObjects, raw);
    return raw;
}

void DrawStore::deleteObject(DrawObject *object, Notice &notice)
{
    // Page, selection state and list are read up front, because the erase below destroys the
    // object and everything inside it.
    DrawPage *page = object->page;
    bool hadSelection = object->selected;
    walk(object->children, [&](const DrawObject *child) { hadSelection = hadSelection || child->selected; });
    ObjectList &list = siblings(object);
    forget(object);
    auto it = std::find_if(list.begin(), list.end(), [&](const auto &child) { return child.get() == object; });
    if (it != list.end())
        list.erase(it);
    // The handle is stale now: the sink is told about the page only.
    notice.add(page, ZDrawChangeObjects | (hadSelection ? ZDrawChangeSelection : 0u));
}

// The old handles must be forgotten before the assignment, which destroys the old objects. The new
// tree arrives without page or parent pointers, and adopt fills them in at each level. No notice
// is recorded here; that is left to the caller.
void DrawStore::replaceObjects(DrawPage *page, ObjectList objects)
{
    for (const auto &child : page->objects)
        forget(child.get());
    page->objects = std::move(objects);
    for (const auto &child : page->objects)
        adopt(child.get(), page, nullptr);
}

void DrawStore::insertAt(ObjectList &list, std::int32_t index, std::vector<std::unique_ptr<DrawObject>> moved,
                         DrawObject *parent)
{
    // The anchor is the first child at or after index that is not being moved;
    // the moved objects may still stand in `list` (as nil after release).
    DrawObject *anchor = nullptr;
    // With children A, B, C, D where A and C are being moved, index 2 meets the nil slot of C and
    // settles on D, giving B, A, C, D. An index of -1 or one past the end finds no anchor, and the
    // objects are appended.
    if (index >= 0)
        for (std::size_t i = static_cast<std::size_t>(index); i < list.size() && !anchor; ++i)
            anchor = list[i].get();
    // Dropping the empty slots shifts positions, so the place is found again by the anchor's
    // pointer and not by the index.
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    auto at = anchor ? std::find_if(list.begin(), list.end(), [&](const auto &child) { return child.get() == anchor; })
                     : list.end();
    for (auto &object : moved)
        object->parent = parent;
    list.insert(at, std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
}

// ---- rules ---------------------------------------------------------------------------

bool DrawStore::isRenamable(const DrawObject *object) const { return object && !effectivelyLocked(object); }

// Inside a locked object the outer lock governs.
bool DrawStore::isLockable(const DrawObject *object) const
{
    return object && !(object->parent && effectivelyLocked(object->parent));
}

// Returns whether the name is acceptable, not whether it changed: setting the current name again
// succeeds without a notice.
bool DrawStore::setName(DrawObject *object, const QString &given, Notice &notice)
{
    QString name;
    if (!isRenamable(object) || !cleanName(given, name) || nameTaken(object->page, name, object))
        return false;
    if (name != object->name) {
        object->name = name;
        notice.add(object->page, ZDrawChangeObjects, object);
    }
    return true;
}

bool DrawStore::setDisplayName(DrawObject *object, const QString &given, Notice &notice)
{
    QString name;
    if (!isRenamable(object) || !cleanName(given, name))
        return false;
    // Compared with what is shown, so giving an object its own name while it has no display name
    // stores nothing, and the shown text keeps following later renames. Unlike names, display
    // names may repeat.
    if (name != shownName(object)) {
        object->displayName = name;
        notice.add(object->page, ZDrawChangeObjects, object);
    }
    return true;
}

// Returns the resulting state, not success, so a plain deselect gives false. A request to select
// something locked or inside a selected object is turned into a deselect.
bool DrawStore::setSelected(DrawObject *object, bool wanted, Notice &notice)
{
    if (wanted && (effectivelyLocked(object) || ancestorSelected(object)))
        wanted = false;
    bool changed = object->selected != wanted;
    object->selected = wanted;
    if (wanted) // a selected object carries what is inside it
        walk(object->children, [&](DrawObject *child) {
            changed = changed || child->selected;
            child->selected = false;
        });
    if (changed)
        notice.add(object->page, ZDrawChangeSelection, object);
    return wanted;
}

bool DrawStore::setLocked(DrawObject *object, bool locked, Notice &notice)
{
    if (!isLockable(object))
        return false;
    // Already in the wanted state counts as success, but without a notice.
    if (object->locked == locked)
        return true;
    object->locked = locked;
    bool deselected = false;
    if (locked) { // a locked object cannot stay selected, nor anything inside it
        deselected = object->selected;
        object->selected = false;
        // Children lose their selection but their own locked flags are left alone, so unlocking
        // the outer object brings back the locks they had.
        walk(object->children, [&](DrawObject *child) {
            deselected = deselected || child->selected;
            child->selected = false;
        });
    }
    notice.add(object->page, ZDrawChangeObjects | (deselected ? ZDrawChangeSelection : 0u), object);
    return true;
}

// Keeps at most one spotlight on the page by clearing the others, at any depth, before setting
// this one. The notice names only this object, even when another lost its spotlight.
bool DrawStore::setSpotlighted(DrawObject *object, bool on, Notice &notice)
{
    bool changed = object->spotlighted != on;
    if (on)
        walk(object->page->objects, [&](DrawObject *other) {
            if (other != object && other->spotlighted) {
                other->spotlighted = false;
                changed = true;
            }
        });
    object->spotlighted = on;
    if (changed)
        notice.add(object->page, ZDrawChangeObjects, object);
    return true;
}

void DrawStore::clearSpotlight(DrawPage *page, Notice &notice)
{
    bool changed = false;
    walk(page->objects, [&](DrawObject *object) {
        changed = changed || object->spotlighted;
        object->spotlighted = false;
    });
    if (changed)
        notice.add(page, ZDrawChangeObjects);
}

void DrawStore::selectAll(DrawPage *page, Notice &notice)
{
    bool changed = false;
    walk(page->objects, [&](DrawObject *object) {
        // Only unlocked objects at the top level are selected. Nested ones are deselected, since
        // their parent carries them and a selected object may not lie inside another.
        const bool wanted = !object->parent && !object->locked;
        changed = changed || object->selected != wanted;
        object->selected = wanted;
    });
    if (changed)
        notice.add(page, ZDrawChangeSelection);
}

void DrawStore::unselectAll(DrawPage *page, Notice &notice)
{
    bool changed = false;
    walk(page->objects, [&](DrawObject *object) {
        changed = changed || object->selected;
        object->selected = false;
    });
    if (changed)
        notice.add(page, ZDrawChangeSelection);
}

// The result is in tree order, bottom first, and moveSelected keeps that order in the new place.
std::vector<DrawObject *> DrawStore::selectedObjects(DrawPage *page) const
{
    std::vector<DrawObject *> selected;
    walk(page->objects, [&](DrawObject *object) {
        if (object->selected)
            selected.push_back(object);
    });
    return selected;
}

bool DrawStore::externalReorderable(DrawPage *page, const void *parent, std::int32_t index)
{
    ObjectList *list = nullptr;
    DrawObject *parentObject = nullptr;
    if (!parentSlot(page, parent, list, parentObject))
        return false;
    if (parentObject && effectivelyLocked(parentObject))
        return false;
    // Range is -1 to the number of children: with three children, -1 to 3 are accepted, and both
    // ends of that range append.
    return index >= -1 && index <= static_cast<std::int32_t>(list->size());
}

bool DrawStore::selectedReorderable(DrawPage *page, const void *parent, std::int32_t index)
{
    // The placement check must come first: it refuses a nil page, which selectedObjects would
    // follow.
    if (!externalReorderable(page, parent, index) || selectedObjects(page).empty())
        return false;
    // Nothing may move into itself or into what it holds.
    for (const DrawObject *at = page ? objectOn(page, parent) : nullptr; at; at = at->parent)
        if (at->selected)
            return false;
    return true;
}

void DrawStore::moveSelected(DrawPage *page, const void *parent, std::int32_t index, Notice &notice)
{
    if (!selectedReorderable(page, parent, index))
        return;
    ObjectList *target = nullptr;
    DrawObject *parentObject = nullptr;
    // Cannot fail here, since selectedReorderable has just resolved the same page and parent.
    parentSlot(page, parent, target, parentObject);

    const std::vector<DrawObject *> selected = selectedObjects(page);
    // Old parent and index of each moved object, taken before any slot is emptied, to tell
    // afterwards whether anything really moved.
    std::vector<std::pair<DrawObject *, std::int32_t>> before;
    for (DrawObject *object : selected)
        before.emplace_back(object->parent, indexOf(object));

    // Release the moved objects in place first (their slots become nil) so
    // that the anchor is found among the children as they stood.
    std::vector<std::unique_ptr<DrawObject>> moved;
    // A list appears once for each object taken from it. Cleaning it again is harmless, but
    // skipping one would leave nil slots that walk would follow.
    std::vector<ObjectList *> touched;
    for (DrawObject *object : selected) {
        ObjectList &list = siblings(object);
        auto it = std::find_if(list.begin(), list.end(), [&](const auto &child) { return child.get() == object; });
        moved.push_back(std::move(*it));
        touched.push_back(&list);
    }
    insertAt(*target, index, std::move(moved), parentObject);
    for (ObjectList *list : touched)
        list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());

    // If each moved object is back at its old parent and index, the others kept their places too
    // and no notice is due. Moving B of A, B, C to index 1 finds C as anchor and puts B back where
    // it was.
    for (std::size_t i = 0; i < selected.size(); ++i)
        if (before[i] != std::make_pair(selected[i]->parent, indexOf(selected[i]))) {
            notice.add(page, ZDrawChangeObjects);
            break;
        }
}

// Reorders within each list of siblings; nothing changes its parent. With A and C selected in A,
// B, C, front gives B, A, C and back gives A, C, B.
void DrawStore::bringSelectedTo(DrawPage *page, bool front, Notice &notice)
{
    bool changed = false;
    auto restack = [&](ObjectList &list) {
        // The predicate marks what goes first in the list, which is the bottom: the unselected
        // when bringing to front, the selected when sending to back.
        auto isPicked = [&](const auto &child) { return child->selected != front; };
        // back: selected first; front: selected last; order kept within both.
        if (!std::is_partitioned(list.begin(), list.end(), isPicked)) {
            std::stable_partition(list.begin(), list.end(), isPicked);
            changed = true;
        }
    };
    restack(page->objects);
    // walk calls this before it descends into the same children, so the list being iterated is not
    // the one reordered.
    walk(page->objects, [&](DrawObject *object) { restack(object->children); });
    if (changed)
        notice.add(page, ZDrawChangeObjects);
}

void DrawStore::deleteSelected(DrawPage *page, bool force, Notice &notice)
{
    // Works on a copy of the selection, so deletions do not disturb the loop. It relies on no
    // selected object lying inside another, as setSelected and selectAll ensure; otherwise
    // deleting the outer one would leave a dangling pointer in the copy.
    for (DrawObject *object : selectedObjects(page))
        if (force || !holdsLocked(object))
            deleteObject(object, notice);
}

} // namespace zdraw
