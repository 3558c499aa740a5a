// Property accessors: named values of 18 kinds kept on a context, control or
// diagram. The accessor of an object is the object itself.
#include "MeruObjects.h"

#include <cstring>
#include <type_traits>

using namespace meruimpl;

namespace {

// The kind is stored beside each value and compared on every read. Nothing is converted: a value
// written as KindInt cannot be read as KindInt64, even though it would fit.
enum Kind {
    KindBool,
    KindString,
    KindInt,
    KindUInt,
    KindInt64,
    KindUInt64,
    KindDouble,
    KindVFPoint,
    KindVFSize,
    KindVFRect,
    KindVFColor,
    KindVFRectEdge,
    KindVFTextOption,
    KindVFAlign,
    KindVFPosition,
    KindVFHintPosition,
    KindVFArrangement,
    KindVFSymbolStyle,
};

// Gives null for an accessor that is not a live object. Every caller tests for that before it
// touches the store, so calls on such an accessor do nothing and report 0 where they return a
// result.
PropertyStore *storeOf(void *accessor)
{
    Object *object = liveObject(accessor);
    return object ? &object->properties : nullptr;
}

// Values are kept as a copy of their memory, which is valid only for trivially copyable types; the
// assertion stops any other type at compile time.
template <class T> std::string bytesOf(const T &value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return std::string(reinterpret_cast<const char *>(&value), sizeof(T));
}

// Copies only when the stored length matches the type exactly. On failure the caller's value is
// left as it was.
template <class T> bool fromBytes(const std::string &bytes, T *value)
{
    if (bytes.size() != sizeof(T) || !value)
        return false;
    std::memcpy(static_cast<void *>(value), bytes.data(), sizeof(T));
    return true;
}

// Being no template, this overload wins over the one above for char **, so a string is handed out
// as text of its own and its bytes are not copied over the pointer. An empty string counts as a
// success too.
bool fromBytes(const std::string &bytes, char **value)
{
    if (!value)
        return false;
    *value = handOutText(bytes);
    return true;
}

// The three overloads split the inputs: plain values are stored by their bytes, strings by their
// characters up to the closing zero, and other pointers by the structure they point to, never by
// the address.
template <class T> std::string encode(const T &value) { return bytesOf(value); }
std::string encode(const char *value) { return value ? std::string(value) : std::string(); }
template <class T> std::string encode(const T *value) { return value ? bytesOf(*value) : std::string(); }

// Decides which inputs an update refuses. A null structure pointer has nothing to store and is
// refused, while a null string is accepted and encode stores it as an empty one.
template <class In> bool validInput(const In &) { return true; }
template <class T> bool validInput(const T *value) { return value != nullptr; }
bool validInput(const char *) { return true; }

// Returns 0 and leaves the value untouched when the accessor is not live, the name is null or
// unknown, the stored kind differs, or there is nowhere to write.
template <class Out> ZBool obtain(void *accessor, const char *name, int kind, Out *value)
{
    PropertyStore *store = storeOf(accessor);
    if (!store || !name)
        return 0;
    const auto found = store->singles.find(name);
    if (found == store->singles.end() || found->second.kind != kind)
        return 0;
    return fromBytes(found->second.bytes, value);
}

// As obtain, but for one element of a list. The index is tested for being negative before the cast
// to size_t, which would turn -1 into a huge number.
template <class Out> ZBool obtainVector(void *accessor, const char *name, int kind, std::int32_t index, Out *value)
{
    PropertyStore *store = storeOf(accessor);
    if (!store || !name)
        return 0;
    const auto found = store->vectors.find(name);
    if (found == store->vectors.end() || found->second.first != kind || index < 0 ||
        std::size_t(index) >= found->second.second.size())
        return 0;
    return fromBytes(found->second.second[std::size_t(index)], value);
}

// A result of 0 can mean an empty list, an unknown name, a list of another kind or an accessor
// that is not live; the caller cannot tell these apart.
std::int32_t vectorCount(void *accessor, const char *name, int kind)
{
    PropertyStore *store = storeOf(accessor);
    if (!store || !name)
        return 0;
    const auto found = store->vectors.find(name);
    return found == store->vectors.end() || found->second.first != kind ? 0
                                                                        : std::int32_t(found->second.second.size());
}

// Overwrites both the value and its kind, so a single property may change kind from one update to
// the next. It does not repaint; that is left to vf_propertyChanged.
template <class In> ZBool update(void *accessor, const char *name, int kind, const In &value)
{
    PropertyStore *store = storeOf(accessor);
    if (!store || !name || !validInput(value))
        return 0;
    store->singles[name] = {kind, encode(value)};
    return 1;
}

template <class In> ZBool updateVector(void *accessor, const char *name, int kind, std::int32_t index, const In &value)
{
    PropertyStore *store = storeOf(accessor);
    if (!store || !name || !validInput(value) || index < 0)
        return 0;
    auto &vector = store->vectors[name];
    if (vector.first != kind) {
        // A name takes the kind of its first value; another kind starts afresh.
        vector.first = kind;
        vector.second.clear();
    }
    // Lists grow only at their end, so they never have gaps. With 3 elements, index 2 replaces the
    // last, index 3 appends a fourth and index 4 is refused.
    if (std::size_t(index) > vector.second.size())
        return 0;
    if (std::size_t(index) == vector.second.size())
        vector.second.push_back(encode(value));
    else
        vector.second[std::size_t(index)] = encode(value);
    return 1;
}

// Empties the list but keeps its name and kind, so the next element has to go in at index 0. A
// list of another kind is left alone.
void clearVector(void *accessor, const char *name, int kind)
{
    PropertyStore *store = storeOf(accessor);
    if (!store || !name)
        return;
    const auto found = store->vectors.find(name);
    if (found != store->vectors.end() && found->second.first == kind)
        found->second.second.clear();
}

void repaintObject(Object *object)
{
    switch (object->kind) {
    case Object::DiagramKind:
        repaintDiagram(static_cast<Diagram *>(object));
        break;
    case Object::ControlKind:
        repaint(static_cast<Control *>(object));
        break;
    // A context is repainted through its controls, one after the other.
    case Object::ContextKind:
        for (Control *control : static_cast<Context *>(object)->controls)
            repaint(control);
        break;
    }
}

} // namespace

void *vf_getPropertyAccessor(void *object) { return liveObject(object); }

// Takes a snapshot for vf_propertyChanged to compare with, so call it before the update. A
// property that does not exist yet is marked as a default StoredValue; if it still does not exist
// at the comparison, it counts as unchanged.
void vf_markOldProperty(void *accessor, const char *name)
{
    PropertyStore *store = storeOf(accessor);
    if (!store || !name)
        return;
    const auto found = store->singles.find(name);
    store->marked[name] = found == store->singles.end() ? StoredValue{} : found->second;
}

// Compares the current value with the marked one and repaints the object if they differ. The
// expected order is mark, update, then this call. The mark stays in place, so a second call
// compares with the same snapshot until the name is marked again.
ZBool vf_propertyChanged(void *accessor, const char *name)
{
    Object *object = liveObject(accessor);
    if (!object || !name)
        return 0;
    PropertyStore &store = object->properties;
    const auto found = store.singles.find(name);
    const StoredValue now = found == store.singles.end() ? StoredValue{} : found->second;
    const auto marked = store.marked.find(name);
    // A name that was never marked counts as changed, so leaving out the mark costs a repaint but
    // never misses one.
    const bool changed = marked == store.marked.end() || !(marked->second == now);
    if (changed)
        repaintObject(object);
    return changed;
}

// Each use defines five functions for one kind: read, read from a list, count, write and write to
// a list. Kind is pasted into the names and also forms the constant to pass on, so Int gives
// vf_propertyAccessorUpdateInt and IntId.
#define VF_PROPERTY_KIND(Kind, Out, In)                                                                        \
    ZBool vf_propertyAccessorObtain##Kind(void *accessor, const char *name, Out *value)                        \
    {                                                                                                          \
        return obtain(accessor, name, Kind##Id, value);                                                        \
    }                                                                                                          \
    ZBool vf_propertyAccessorObtainVector##Kind(void *accessor, const char *name, std::int32_t index, Out *value) \
    {                                                                                                          \
        return obtainVector(accessor, name, Kind##Id, index, value);                                           \
    }                                                                                                          \
    std::int32_t vf_propertyAccessorObtain##Kind##VectorCount(void *accessor, const char *name)                \
    {                                                                                                          \
        return vectorCount(accessor, name, Kind##Id);                                                          \
    }                                                                                                          \
    ZBool vf_propertyAccessorUpdate##Kind(void *accessor, const char *name, In value)                          \
    {                                                                                                          \
        return update(accessor, name, Kind##Id, value);                                                        \
    }                                                                                                          \
    ZBool vf_propertyAccessorUpdateVector##Kind(void *accessor, const char *name, std::int32_t index, In value) \
    {                                                                                                          \
        return updateVector(accessor, name, Kind##Id, index, value);                                           \
    }

// Used below for the seven basic kinds only; the VF kinds get no function to clear a list.
#define VF_CLEAR_VECTOR(Kind)                                                                                  \
    void vf_propertyAccessorClearVector##Kind(void *accessor, const char *name)                                \
    {                                                                                                          \
        clearVector(accessor, name, Kind##Id);                                                                 \
    }

namespace {
// The macros can only paste onto the bare kind name, so each enumerator is repeated here as name
// plus Id. A new kind needs an enumerator, a constant here and a VF_PROPERTY_KIND line.
constexpr int BoolId = KindBool, StringId = KindString, IntId = KindInt, UIntId = KindUInt, Int64Id = KindInt64,
              UInt64Id = KindUInt64, DoubleId = KindDouble, VFPointId = KindVFPoint, VFSizeId = KindVFSize,
              VFRectId = KindVFRect, VFColorId = KindVFColor, VFRectEdgeId = KindVFRectEdge,
              VFTextOptionId = KindVFTextOption, VFAlignId = KindVFAlign, VFPositionId = KindVFPosition,
              VFHintPositionId = KindVFHintPosition, VFArrangementId = KindVFArrangement,
              VFSymbolStyleId = KindVFSymbolStyle;
} // namespace

// The second column is the type a read fills in, the third the type a write takes. Structures are
// written through a const pointer, which makes null an input to refuse; numbers and the last five
// kinds are passed by value.
VF_PROPERTY_KIND(Bool, ZBool, ZBool)
VF_PROPERTY_KIND(String, char *, const char *)
VF_PROPERTY_KIND(Int, std::int32_t, std::int32_t)
VF_PROPERTY_KIND(UInt, std::uint32_t, std::uint32_t)
VF_PROPERTY_KIND(Int64, std::int64_t, std::int64_t)
VF_PROPERTY_KIND(UInt64, std::uint64_t, std::uint64_t)
VF_PROPERTY_KIND(Double, double, double)
VF_PROPERTY_KIND(VFPoint, TVFControlPoint, const TVFControlPoint *)
VF_PROPERTY_KIND(VFSize, TVFControlSize, const TVFControlSize *)
VF_PROPERTY_KIND(VFRect, TVFControlRect, const TVFControlRect *)
VF_PROPERTY_KIND(VFColor, TVFColor, const TVFColor *)
VF_PROPERTY_KIND(VFRectEdge, TVFRectEdge, const TVFRectEdge *)
VF_PROPERTY_KIND(VFTextOption, TVFTextOption, const TVFTextOption *)
VF_PROPERTY_KIND(VFAlign, TVFAlign, TVFAlign)
VF_PROPERTY_KIND(VFPosition, TVFPosition, TVFPosition)
VF_PROPERTY_KIND(VFHintPosition, TVFHintPosition, TVFHintPosition)
VF_PROPERTY_KIND(VFArrangement, TVFArrangement, TVFArrangement)
VF_PROPERTY_KIND(VFSymbolStyle, TVFSymbolStyle, TVFSymbolStyle)

VF_CLEAR_VECTOR(Bool)
VF_CLEAR_VECTOR(String)
VF_CLEAR_VECTOR(Int)
VF_CLEAR_VECTOR(UInt)
VF_CLEAR_VECTOR(Int64)
VF_CLEAR_VECTOR(UInt64)
VF_CLEAR_VECTOR(Double)
