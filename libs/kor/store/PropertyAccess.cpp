/*
 * Serves typed reads and changes of an object's properties, each addressed by an accessor, a
 * property number and mostly an index. A request resolves the accessor to an object address;
 * withValue or withChange then takes the store's lock, looks the address up again and hands the
 * stored value to a small closure. The closures check type and index, so a mismatch ends as a
 * failure value or as no change. Objects need more care: elementFor keeps the lists' ownership
 * free of cycles, and release passes removed objects to a context's garbage or out past the lock.
 * Ciphers and object creation run outside the lock.
 */
#include "PropertyAccess.h"

#include "Context.h"
#include "ObjectStore.h"
#include "access/AccessScopes.h"
#include "callbacks/Callbacks.h"
#include "text/StringEncryption.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace korlib::properties {

namespace {

using access::ScopeKind;

// What an operation asks of its scope. withValue asks for Read and withChange for Change, so a new
// operation gets the right check by going through one of them.
enum class Need { Read, Change };

// The object of accessor's scope when the scope allows what is needed.
const void *scopeTarget(void *accessor, Need need)
{
    const void *object = nullptr;
    ScopeKind kind = ScopeKind::Read;
    if (!access::scopeOf(accessor, object, kind))
        return nullptr;
    // Only a Read scope is turned away here; every other kind may change. The address returned is
    // no proof that the object still lives, since no store lock is held yet. The callers that go
    // on to use the object settle that with findLocked.
    if (need == Need::Change && kind == ScopeKind::Read)
        return nullptr;
    return object;
}

// Runs work(value) on the property under the shared lock; fail when the
// scope, the object or the property is not there.
template <class R, class Work> R withValue(void *accessor, std::int32_t property, R fail, Work work)
{
    const void *target = scopeTarget(accessor, Need::Read);
    if (!target)
        return fail;
    const ObjectStore &store = ObjectStore::instance();
    // The value is guarded only while this lock is held, so work must return a copy of what it
    // needs and never a pointer into the value. The result is complete before the lock goes,
    // because locker is destroyed after the return value is built.
    std::shared_lock locker(store.lock());
    KorObject *object = store.findLocked(target);
    const StoredValue *value = object ? object->properties().find(property) : nullptr;
    return value ? work(*value) : fail;
}

// Runs work(object, value, released) on the property under the exclusive
// lock. Objects that work puts in released go after the lock is let go.
template <class Work> void withChange(void *accessor, std::int32_t property, Work work)
{
    const void *target = scopeTarget(accessor, Need::Change);
    if (!target)
        return;
    // Declared before the lock on purpose: locals are destroyed in reverse order, so even when
    // work throws, the lock is let go first and the objects in here lose their references
    // afterwards.
    ObjectElements released;
    ObjectStore &store = ObjectStore::instance();
    std::unique_lock locker(store.lock());
    KorObject *object = store.findLocked(target);
    // Asking for the value to change gives it memory of its own even if work then finds the wrong
    // type and does nothing. The closures run with the lock held, so they use the store's Locked
    // calls and do not go through withValue or withChange again.
    StoredValue *value = object ? object->properties().change(property) : nullptr;
    if (value)
        work(*object, *value, released);
    locker.unlock();
}

bool inRange(std::int32_t index, std::size_t size) { return index >= 0 && std::size_t(index) < size; }

// The list of an element type.
template <class Element> struct ListOf {
    using type = std::vector<Element>;
};
template <> struct ListOf<std::shared_ptr<KorObject>> {
    using type = ObjectElements;
};

// The element types that have a list alternative in StoredValue. For the others, such as bool, the
// list code must not even be compiled: std::get_if rejects a type that is not an alternative of
// the variant.
template <class Element> constexpr bool hasList =
    std::is_same_v<Element, std::int32_t> || std::is_same_v<Element, double> ||
    std::is_same_v<Element, StoredText> || std::is_same_v<Element, std::shared_ptr<KorObject>>;

// Tells whether T is itself an alternative of the variant. std::shared_ptr<KorObject> is not,
// because objects are stored only inside ObjectElements, so valueAt has to leave out its
// plain-value branch for that type.
template <class T, class Variant> struct IsAlternative;
template <class T, class... A> struct IsAlternative<T, std::variant<A...>> {
    static constexpr bool value = (std::is_same_v<T, A> || ...);
};

// The plain value (index -1) or the list element at index, or nullptr.
template <class Element> const Element *valueAt(const StoredValue &value, std::int32_t index)
{
    // Index -1 never reaches a list: on an Int32List, valueAt<std::int32_t> with -1 answers
    // nullptr, and it is the caller that decides whether this means an append. Other negative
    // indexes fall through to inRange and are refused there.
    if (index == -1) {
        if constexpr (IsAlternative<Element, StoredValue>::value)
            return std::get_if<Element>(&value);
        return nullptr;
    }
    if constexpr (hasList<Element>) {
        const auto *list = std::get_if<typename ListOf<Element>::type>(&value);
        if (list && inRange(index, list->size()))
            return &(*list)[std::size_t(index)];
    }
    return nullptr;
}

template <class Element> Element *valueAt(StoredValue &value, std::int32_t index)
{
    // Casting const away is sound because the value came in as non-const; the const overload only
    // does the lookup. The pointer stays good until the list is resized or the property is given
    // another value.
    return const_cast<Element *>(valueAt<Element>(const_cast<const StoredValue &>(value), index));
}

template <class Element> void insertInto(StoredValue &value, Element element, std::int32_t index)
{
    auto *list = std::get_if<typename ListOf<Element>::type>(&value);
    if (!list)
        return;
    // An index outside the list is not refused but turned into an append. In a list of 3, index 0
    // goes before the first element, 3 is the end itself, and -1 or 7 also land at the end.
    const auto at = index >= 0 && std::size_t(index) <= list->size() ? list->begin() + index : list->end();
    list->insert(at, std::move(element));
}

// Takes the first element for which match is true out of the list.
template <class Element, class Match> std::optional<Element> takeFirst(StoredValue &value, Match match)
{
    auto *list = std::get_if<typename ListOf<Element>::type>(&value);
    if (!list)
        return std::nullopt;
    const auto found = std::find_if(list->begin(), list->end(), match);
    if (found == list->end())
        return std::nullopt;
    // The element is moved out before the erase, so erasing destroys an empty shell. For an object
    // list this hands the reference to the caller, who can then let it go after the lock. Later
    // duplicates stay: taking 5 out of {5, 7, 5} leaves {7, 5}.
    Element element = std::move(*found);
    list->erase(found);
    return element;
}

// Whether holder holds target through its object lists, at any depth.
bool holds(KorObject &holder, const KorObject *target, std::unordered_set<const KorObject *> &seen)
{
    // An object already visited is not searched again. This ends the walk even if lists were to
    // form a ring, and saves repeated work where one object sits in several lists.
    if (!seen.insert(&holder).second)
        return false;
    bool found = false;
    // forEach cannot be stopped early, so once the target is found the remaining visits return at
    // once. Only object lists are followed; a Handle property owns nothing and so cannot close a
    // ring of owners.
    holder.properties().forEach([&](std::int32_t, const StoredValue &value) {
        if (found)
            return;
        if (auto *list = std::get_if<ObjectElements>(&value)) {
            for (const std::shared_ptr<KorObject> &element : *list) {
                if (element.get() == target || holds(*element, target, seen)) {
                    found = true;
                    return;
                }
            }
        }
    });
    return found;
}

// The object behind handle as a list element for owner's lists: a live
// object that the store made (held by shared pointers), neither owner
// itself nor one that holds owner. The caller holds the exclusive lock.
std::shared_ptr<KorObject> elementFor(const void *handle, KorObject &owner)
{
    KorObject *object = ObjectStore::instance().findLocked(handle);
    if (!object || object == &owner)
        return nullptr;
    // Yields nothing for an object that no shared pointer owns; putting such an object in a list
    // would give it a second, conflicting lifetime.
    std::shared_ptr<KorObject> element = object->weak_from_this().lock();
    std::unordered_set<const KorObject *> seen;
    // Lists own their elements, so a ring of them would keep itself alive for good. If A's list
    // holds B, putting A into a list of B is refused: the walk starts at A and meets B, the owner.
    // The case of an object put into itself is caught above, because holds does not compare its
    // starting object with the target.
    if (!element || holds(*element, &owner, seen))
        return nullptr;
    return element;
}

void release(const void *context, ObjectElements &&objects, bool useGarbage, ObjectElements &released)
{
    // Both ways keep the references alive while the lock is held: the garbage takes them over for
    // the context, or released carries them out to withChange. The caller must hold the exclusive
    // lock.
    if (useGarbage) {
        ObjectStore::instance().keepAsGarbageLocked(context, std::move(objects));
        return;
    }
    for (std::shared_ptr<KorObject> &object : objects)
        released.push_back(std::move(object));
}

// A write with index -1 to a list property adds one element at its end; a
// Cardinal goes into a list of Int32 elements as their bit pattern.
template <class T> void appendTo(StoredValue &value, T element)
{
    // The Cardinal case comes first because there is no list of UInt32 for hasList to find.
    // 4294967295 is appended to an Int32 list as -1, and read<std::uint32_t> turns it back. For
    // types without a list, such as bool, the function does nothing.
    if constexpr (std::is_same_v<T, std::uint32_t>) {
        if (auto *list = std::get_if<std::vector<std::int32_t>>(&value))
            list->push_back(static_cast<std::int32_t>(element));
    } else if constexpr (hasList<T>) {
        if (auto *list = std::get_if<typename ListOf<T>::type>(&value))
            list->push_back(std::move(element));
    }
}

void storeText(void *accessor, std::int32_t property, StoredText text, std::int32_t index)
{
    // The text is moved at most once, by whichever branch applies. With -1 a plain text is
    // replaced and a text list grows by one; an index past the end of a list changes nothing.
    // Bytes and the encrypted flag are replaced together, so they cannot disagree.
    withChange(accessor, property, [&](KorObject &, StoredValue &value, ObjectElements &) {
        if (StoredText *slot = valueAt<StoredText>(value, index))
            *slot = std::move(text);
        else if (index == -1)
            appendTo(value, std::move(text));
    });
}

bool liveContext(const void *context) { return Context::find(context) != nullptr; }

} // namespace

// ---- Scalars ----------------------------------------------------------------

template <class T> T read(void *accessor, std::int32_t property, std::int32_t index)
{
    // A refused read answers T{}, which looks the same as a stored 0 or false; callers cannot tell
    // the two apart from the result.
    return withValue(accessor, property, T{}, [index](const StoredValue &value) {
        if (const T *slot = valueAt<T>(value, index))
            return *slot;
        if constexpr (std::is_same_v<T, std::uint32_t>) {
            // Without this test, index -1 would let a plain Int32 property be read as a Cardinal.
            // The bit pattern rule is for list elements only, so such a read answers 0.
            if (index >= 0) {
                if (const std::int32_t *element = valueAt<std::int32_t>(value, index))
                    return static_cast<std::uint32_t>(*element);
            }
        }
        return T{};
    });
}

template <class T> void write(void *accessor, std::int32_t property, T value, std::int32_t index)
{
    withChange(accessor, property, [&](KorObject &, StoredValue &stored, ObjectElements &) {
        if (T *slot = valueAt<T>(stored, index)) {
            *slot = value;
            return;
        }
        // Reached with -1 only if the property is not a plain T. Returning here also keeps the
        // Cardinal fallback below from writing into a plain Int32 property, since valueAt would
        // accept -1 for it.
        if (index == -1) {
            appendTo(stored, value);
            return;
        }
        if constexpr (std::is_same_v<T, std::uint32_t>) {
            if (std::int32_t *element = valueAt<std::int32_t>(stored, index))
                *element = static_cast<std::int32_t>(value);
        }
    });
}

// The templates are defined in this source file and only declared in the header, so callers can
// link only against the types instantiated here. A new scalar type needs a line of its own below.
#define KOR_SCALAR(T)                                                            \
    template T read<T>(void *, std::int32_t, std::int32_t);                      \
    template void write<T>(void *, std::int32_t, T, std::int32_t);
KOR_SCALAR(bool)
KOR_SCALAR(std::uint8_t)
KOR_SCALAR(std::int32_t)
KOR_SCALAR(std::uint32_t)
KOR_SCALAR(std::int64_t)
KOR_SCALAR(std::uint64_t)
KOR_SCALAR(double)
#undef KOR_SCALAR

// ---- Texts ------------------------------------------------------------------

std::optional<std::string> readText(void *accessor, std::int32_t property, std::int32_t index)
{
    // The text is copied whole under the lock, bytes and flag together, so the decryption below
    // works on a consistent pair whatever other threads write meanwhile.
    const std::optional<StoredText> stored =
        withValue(accessor, property, std::optional<StoredText>(), [index](const StoredValue &value) {
            const StoredText *slot = valueAt<StoredText>(value, index);
            return slot ? std::optional(*slot) : std::nullopt;
        });
    if (!stored)
        return std::nullopt;
    // Decrypted after the lock: the cipher is the program's routine.
    if (!stored->encrypted)
        return stored->bytes;
    if (!registeredCallbacks().decryptStr)
        return std::nullopt;
    // A kept text that gives no secret reads as none.
    return decryptString(stored->bytes).value_or(std::string());
}

void writeText(void *accessor, std::int32_t property, std::string_view value, std::int32_t index)
{
    storeText(accessor, property, StoredText{std::string(value), false}, index);
}

void writeEncryptedText(const void *context, void *accessor, std::int32_t property, std::string_view value,
                        std::int32_t index)
{
    if (!liveContext(context))
        return;
    // Encrypted before storeText takes the lock, for the same reason that readText decrypts after
    // it. When encryption fails, the property keeps its former text; the clear value is not stored
    // instead.
    std::optional<std::string> cipher = encryptString(value);
    if (!cipher)
        return;
    storeText(accessor, property, StoredText{std::move(*cipher), true}, index);
}

// ---- Pointers ---------------------------------------------------------------

void *readObject(void *accessor, std::int32_t property, std::int32_t index)
{
    // A handle is looked up anew at each read, under the lock withValue already holds, so the
    // address of an object that has gone is not handed out. A list element needs no lookup because
    // the list holds it. Either way the answer is a plain pointer that keeps nothing alive.
    return withValue(accessor, property, static_cast<void *>(nullptr), [index](const StoredValue &value) -> void * {
        if (const HandleRef *handle = valueAt<HandleRef>(value, index))
            return ObjectStore::instance().findLocked(handle->handle);
        const std::shared_ptr<KorObject> *element = valueAt<std::shared_ptr<KorObject>>(value, index);
        return element ? element->get() : nullptr;
    });
}

void writeObject(void *accessor, std::int32_t property, void *object, std::int32_t index)
{
    withChange(accessor, property, [&](KorObject &owner, StoredValue &value, ObjectElements &released) {
        // A nil object clears a handle property, while any other pointer must be that of a live
        // object or the old handle stays.
        if (HandleRef *handle = valueAt<HandleRef>(value, index)) {
            if (!object || ObjectStore::instance().findLocked(object))
                handle->handle = object;
        } else if (std::shared_ptr<KorObject> *slot = valueAt<std::shared_ptr<KorObject>>(value, index)) {
            if (std::shared_ptr<KorObject> element = elementFor(object, owner)) {
                // The old element is moved to released rather than overwritten, since assigning
                // over it could destroy the object while the lock is held. This happens only once
                // the new element has been accepted, so a refused write leaves the list as it was.
                released.push_back(std::move(*slot));
                *slot = std::move(element);
            }
        }
    });
}

void *readVariantRef(void *accessor, std::int32_t property)
{
    return withValue(accessor, property, static_cast<void *>(nullptr), [](const StoredValue &value) {
        const VariantRefValue *slot = std::get_if<VariantRefValue>(&value);
        return slot ? slot->variant : nullptr;
    });
}

void writeVariantRef(void *accessor, std::int32_t property, void *variant)
{
    withChange(accessor, property, [&](KorObject &, StoredValue &value, ObjectElements &) {
        if (VariantRefValue *slot = std::get_if<VariantRefValue>(&value))
            slot->variant = variant;
    });
}

void *readInterface(void *accessor, std::int32_t property, std::int32_t index)
{
    return withValue(accessor, property, static_cast<void *>(nullptr), [index](const StoredValue &value) {
        // There is no list of interfaces, so valueAt answers nullptr for every index but -1 and
        // the read gives nil.
        const InterfaceRef *slot = valueAt<InterfaceRef>(value, index);
        return slot ? slot->pointer : nullptr;
    });
}

std::int32_t listCount(void *accessor, std::int32_t property)
{
    return withValue(accessor, property, std::int32_t(0), [](const StoredValue &value) {
        // Whatever alternative has a size() is counted, which means the four list kinds.
        // StoredText is a struct without one, so a plain text counts 0 like a number does, not its
        // length in bytes.
        return std::visit(
            [](const auto &stored) -> std::int32_t {
                if constexpr (requires { stored.size(); })
                    return static_cast<std::int32_t>(stored.size());
                else
                    return 0;
            },
            value);
    });
}

// ---- Inserting --------------------------------------------------------------

void insertInt(void *accessor, std::int32_t property, std::int32_t value, std::int32_t index)
{
    // insertInto looks for an Int32 list and ignores anything else, so a plain Int32 property is
    // left alone, unlike with write.
    withChange(accessor, property,
               [&](KorObject &, StoredValue &stored, ObjectElements &) { insertInto(stored, value, index); });
}

void insertText(void *accessor, std::int32_t property, std::string_view value, std::int32_t index)
{
    withChange(accessor, property, [&](KorObject &, StoredValue &stored, ObjectElements &) {
        insertInto(stored, StoredText{std::string(value), false}, index);
    });
}

void *insertNewObject(const void *context, void *accessor, std::int32_t property, std::uint32_t type,
                      std::int32_t index)
{
    // Checked ahead of withChange, which checks the scope again, so that no object is created for
    // a request that is sure to be refused.
    const void *owner = scopeTarget(accessor, Need::Change);
    if (!owner || !liveContext(context))
        return nullptr;
    // Made before the lock (an object enters the live set on its own); if
    // the list refuses it, it goes again right after the lock.
    std::shared_ptr<KorObject> made =
        ObjectStore::create(type, static_cast<KorObject *>(const_cast<void *>(owner)));
    void *handle = nullptr;
    withChange(accessor, property, [&](KorObject &, StoredValue &value, ObjectElements &released) {
        if (!std::holds_alternative<ObjectElements>(value)) {
            released.push_back(std::move(made));
            return;
        }
        // The address is taken before the move empties made. If withChange never runs the closure,
        // handle stays nil and made lets the new object go when the function returns, by which
        // time the lock is free.
        handle = made.get();
        insertInto(value, std::move(made), index);
    });
    return handle;
}

void insertObject(void *accessor, std::int32_t property, void *object, std::int32_t index)
{
    withChange(accessor, property, [&](KorObject &owner, StoredValue &value, ObjectElements &) {
        // Tested first to spare elementFor its search through the object's lists when the property
        // could not take an element anyway. An object already in the list is not looked for, so
        // inserting it twice gives two elements, and removeObject then takes out one of them.
        if (!std::holds_alternative<ObjectElements>(value))
            return;
        if (std::shared_ptr<KorObject> element = elementFor(object, owner))
            insertInto(value, std::move(element), index);
    });
}

// ---- Removing ---------------------------------------------------------------

void removeInt(void *accessor, std::int32_t property, std::int32_t value)
{
    withChange(accessor, property, [&](KorObject &, StoredValue &stored, ObjectElements &) {
        takeFirst<std::int32_t>(stored, [value](std::int32_t element) { return element == value; });
    });
}

void removeText(void *accessor, std::int32_t property, std::string_view value)
{
    withChange(accessor, property, [&](KorObject &, StoredValue &stored, ObjectElements &) {
        takeFirst<StoredText>(stored, [value](const StoredText &element) {
            // An encrypted element never matches, because its bytes are cipher text and comparing
            // them with a clear value would mean nothing.
            return !element.encrypted && element.bytes == value;
        });
    });
}

void removeObject(const void *context, void *accessor, std::int32_t property, void *object, bool useGarbage)
{
    if (!liveContext(context))
        return;
    withChange(accessor, property, [&](KorObject &, StoredValue &stored, ObjectElements &released) {
        // The pointer is only compared, never followed, so one that is in no element of the list
        // simply finds nothing.
        auto taken = takeFirst<std::shared_ptr<KorObject>>(
            stored, [object](const std::shared_ptr<KorObject> &element) { return element.get() == object; });
        if (taken)
            release(context, ObjectElements{std::move(*taken)}, useGarbage, released);
    });
}

void removeObjectAt(const void *context, void *accessor, std::int32_t property, std::int32_t index, bool useGarbage)
{
    if (!liveContext(context))
        return;
    withChange(accessor, property, [&](KorObject &, StoredValue &stored, ObjectElements &released) {
        auto *list = std::get_if<ObjectElements>(&stored);
        if (!list || !inRange(index, list->size()))
            return;
        // Moved out first, so that the erase drops an empty pointer and not what may be the last
        // reference to the object while the lock is held.
        ObjectElements taken{std::move((*list)[std::size_t(index)])};
        list->erase(list->begin() + index);
        release(context, std::move(taken), useGarbage, released);
    });
}

void removeAllObjects(const void *context, void *accessor, std::int32_t property, bool useGarbage)
{
    if (!liveContext(context))
        return;
    withChange(accessor, property, [&](KorObject &, StoredValue &stored, ObjectElements &released) {
        // The exchange empties the list and takes all its references in one step; none is dropped
        // until release has passed them on.
        if (auto *list = std::get_if<ObjectElements>(&stored))
            release(context, std::exchange(*list, {}), useGarbage, released);
    });
}

template <class Element> void removeAt(void *accessor, std::int32_t property, std::int32_t index)
{
    withChange(accessor, property, [&](KorObject &, StoredValue &stored, ObjectElements &) {
        // Elements are destroyed right here under the lock, which suits numbers and texts. Object
        // lists are therefore not instantiated below; they go through removeObjectAt and
        // removeAllObjects, which hand the references to release.
        auto *list = std::get_if<std::vector<Element>>(&stored);
        if (list && inRange(index, list->size()))
            list->erase(list->begin() + index);
    });
}

template <class Element> void removeAll(void *accessor, std::int32_t property)
{
    withChange(accessor, property, [&](KorObject &, StoredValue &stored, ObjectElements &) {
        if (auto *list = std::get_if<std::vector<Element>>(&stored))
            list->clear();
    });
}

template void removeAt<std::int32_t>(void *, std::int32_t, std::int32_t);
template void removeAt<double>(void *, std::int32_t, std::int32_t);
template void removeAt<StoredText>(void *, std::int32_t, std::int32_t);
template void removeAll<std::int32_t>(void *, std::int32_t);
template void removeAll<double>(void *, std::int32_t);
template void removeAll<StoredText>(void *, std::int32_t);

// ---- Reordering -------------------------------------------------------------

template <class Element>
void reorder(void *accessor, std::int32_t property, std::int32_t itemIndex, std::int32_t newIndex)
{
    withChange(accessor, property, [&](KorObject &, StoredValue &stored, ObjectElements &) {
        auto *list = std::get_if<typename ListOf<Element>::type>(&stored);
        // Both indexes must name existing elements. Unlike an insert, a newIndex equal to the
        // list's size is refused rather than taken as the end.
        if (!list || !inRange(itemIndex, list->size()) || !inRange(newIndex, list->size()))
            return;
        const auto from = list->begin() + itemIndex;
        const auto to = list->begin() + newIndex;
        // newIndex is the place the item has afterwards, and those between shift by one. In {A, B,
        // C, D}, moving 1 to 3 gives {A, C, D, B}, and moving 3 to 1 gives {A, D, B, C}. Equal
        // indexes take the second branch, where the rotation changes nothing. No element leaves
        // the list, so nothing has to be released.
        if (itemIndex < newIndex)
            std::rotate(from, from + 1, to + 1);
        else
            std::rotate(to, from, from + 1);
    });
}

template void reorder<StoredText>(void *, std::int32_t, std::int32_t, std::int32_t);
template void reorder<std::shared_ptr<KorObject>>(void *, std::int32_t, std::int32_t, std::int32_t);

} // namespace korlib::properties
